// The server's accounts, kept by id. With a state folder each account is a file "<id>.json" there (the
// account in its members' own names), replaced atomically at every save and read back at start; without
// one they live in memory only.
#pragma once

#include "Scripts/Share/AccountModel.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace TorkaServer {

// The last finished ranked battle of an account, as the server paid it: what a rewarded advertisement
// after the battle may pay again.
struct FinishedBattle
{
    Torka::Faction Faction = Torka::Faction::none;
    int32_t Medal = 0;  // the medals the battle paid
    bool Won = false;
};

class AccountStore
{
public:
    // Reads every "*.json" of `stateDir` (made when missing). A file that cannot be read or holds no
    // account is kept as it stands: its account (the file's name) is damaged and is never written over.
    explicit AccountStore(std::optional<std::filesystem::path> stateDir = std::nullopt);

    // Why the file of account `id` could not be read (naming the file), or none when it could.
    std::optional<std::string> Damaged(const std::string& id) const;
    // The reasons of every damaged file, in the order of their ids.
    std::vector<std::string> DamagedFiles() const;

    // A copy of the stored account, or none.
    std::shared_ptr<struct Torka::Account> Find(const std::string& id) const;
    // Stores the account (and writes its file); std::runtime_error when the file cannot be written or
    // the account's file is damaged.
    void Save(const struct Torka::Account& account);
    std::size_t Size() const;
    // The ids of the stored accounts, in order.
    std::vector<std::string> Ids() const;
    // The id of the stored account that has `platformId` bound (Account::PlatformIds), or empty.
    std::string PlatformOwner(const std::string& platformId) const;

    // Changes the stored account under one lock with every other Update, so that changes from the
    // lobby's requests and the relay's battles never overwrite each other, and saves it unless `change`
    // throws. False when the account is not stored.
    bool Update(const std::string& id, const std::function<void(struct Torka::Account&)>& change);

    // The account's last finished ranked battle (kept in memory only; a new one replaces it). Read and
    // changed inside Update's `change` so that a claim and a battle's end take turns.
    void RecordBattle(const std::string& id, FinishedBattle battle);
    std::optional<FinishedBattle> FindBattle(const std::string& id) const;
    void ForgetBattle(const std::string& id);

private:
    // Keeps mPlatformOwners to the account's bound platform ids (under mMutex).
    void IndexPlatformIds(const struct Torka::Account& account);

    std::optional<std::filesystem::path> mDir;
    std::mutex mUpdateMutex;
    mutable std::mutex mMutex;
    std::map<std::string, std::string> mAccounts;  // id -> JSON text in members' own names
    std::map<std::string, std::string> mDamaged;   // id (the file's name) -> why it cannot be read
    std::map<std::string, FinishedBattle> mBattles;
    std::map<std::string, std::string> mPlatformOwners;  // bound platform id -> account id
};

struct Session;

// The session's stored account; RequestError 401 ("qv.err: -998") without a signed-in session, 404 (code 0)
// when the account is gone.
std::shared_ptr<struct Torka::Account> SessionAccount(const AccountStore& accounts, const Session* session);

// Writes `text` over `file`: a temporary file beside it, flushed to disk, renamed over it.
void ReplaceFile(const std::filesystem::path& file, const std::string& text);

}  // namespace TorkaServer
