// The server's accounts, kept by id. With a state folder each account is a file "<id>.json" there (the
// account in its members' own names), replaced atomically at every save and read back at start; without
// one they live in memory only.
#pragma once

#include "Scripts/Share/AccountModel.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace TorkaServer {

class AccountStore
{
public:
    // Reads every "*.json" of `stateDir` (made when missing); a file that cannot be read is a
    // std::runtime_error naming it.
    explicit AccountStore(std::optional<std::filesystem::path> stateDir = std::nullopt);

    // A copy of the stored account, or none.
    std::shared_ptr<struct Torka::Account> Find(const std::string& id) const;
    // Stores the account (and writes its file); std::runtime_error when the file cannot be written.
    void Save(const struct Torka::Account& account);
    std::size_t Size() const;

private:
    std::optional<std::filesystem::path> mDir;
    mutable std::mutex mMutex;
    std::map<std::string, std::string> mAccounts;  // id -> JSON text in members' own names
};

struct Session;

// The session's stored account; RequestError 403 without a signed-in session, 404 when the account is gone.
std::shared_ptr<struct Torka::Account> SessionAccount(const AccountStore& accounts, const Session* session);

// Writes `text` over `file`: a temporary file beside it, flushed to disk, renamed over it.
void ReplaceFile(const std::filesystem::path& file, const std::string& text);

}  // namespace TorkaServer
