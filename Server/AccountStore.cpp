/*
 * Keeps each account as JSON text in memory, mirrored to one file per account when a state folder
 * is set. Reading parses a fresh copy out of that text, so a caller's changes count only after a
 * save. One mutex guards the maps for short accesses, and a second one spans the whole read,
 * change and save of an update. Files that fail to load are remembered with their reason, and
 * saving under such an id is refused.
 */
#include "Server/AccountStore.h"

#include "Externals/OstrelLib/LJson.h"
#include "Server/GameServer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace TorkaServer {

namespace {

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One write may take only part of the text: if 4 of 10 bytes go out, the next call starts at
// offset 4 with 6 left. An interrupted call is repeated, and a result of 0 counts as failure so
// that the loop cannot spin.
void WriteAll(int fd, const std::string& text, const std::filesystem::path& file)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::system_error(errno, std::generic_category(), file.string() + ": cannot be written");
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

// The account's old entries go first, so an id it no longer has bound stops pointing to it. When
// two accounts carry the same platform id, the one indexed last owns it.
void AccountStore::IndexPlatformIds(const struct Torka::Account& account)
{
    std::erase_if(mPlatformOwners, [&](const auto& entry) { return entry.second == account.Id; });
    // Slot 0 is left out of the index, as are empty slots: with "x", "a" and "" in slots 0 to 2,
    // only "a" is entered.
    for (std::size_t slot = 1; slot < account.PlatformIds.size(); ++slot)
        if (!account.PlatformIds[slot].empty())
            mPlatformOwners[account.PlatformIds[slot]] = account.Id;
}

// The temporary file lies in the same folder, so the rename stays within one file system and a
// reader sees either the whole old text or the whole new one. Its name is fixed, so two calls for
// the same file must not overlap; Save makes its calls under mMutex.
void ReplaceFile(const std::filesystem::path& file, const std::string& text)
{
    const std::filesystem::path temp = file.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), temp.string() + ": cannot be created");
    try {
        WriteAll(fd, text, temp);
        // The contents must be on disk before the rename, or a power cut could leave the new name
        // on incomplete data.
        if (::fsync(fd) != 0)
            throw std::system_error(errno, std::generic_category(), temp.string() + ": cannot be flushed");
    } catch (...) {
        ::close(fd);
        std::filesystem::remove(temp);
        throw;
    }
    ::close(fd);
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp);
        throw std::runtime_error(file.string() + ": cannot be replaced (" + ec.message() + ")");
    }
    // The rename itself reaches the disk with the folder.
    const int dir =
        ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Runs without the lock, as no other thread can hold the object yet. One bad file does not stop
// the start: its reason is noted and the loop goes on.
AccountStore::AccountStore(std::optional<std::filesystem::path> stateDir) : mDir(std::move(stateDir))
{
    if (!mDir)
        return;
    std::filesystem::create_directories(*mDir);
    for (const auto& entry : std::filesystem::directory_iterator(*mDir)) {
        // A temporary file left by a broken-off save ends in ".json.tmp", whose extension is
        // ".tmp", so it is passed over.
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        const std::string id = entry.path().stem().string();
        try {
            const std::string text = ReadText(entry.path());
            // Parse errors do not name the file, so the inner handler adds its path. A failure of
            // ReadText already names it and goes to the outer handler as it is.
            try {
                const auto account = OstrelLib::LJson::FromJson<struct Torka::Account>(text, true);
                if (account.Id.empty())
                    throw std::runtime_error("no Id");
                mAccounts[account.Id] = text;
                IndexPlatformIds(account);
            } catch (const std::exception& e) {
                throw std::runtime_error(entry.path().string() + ": not an account (" + e.what() + ")");
            }
        } catch (const std::exception& e) {
            mDamaged[id] = e.what();
        }
    }
}

std::optional<std::string> AccountStore::Damaged(const std::string& id) const
{
    std::lock_guard lock(mMutex);
    const auto found = mDamaged.find(id);
    if (found == mDamaged.end())
        return std::nullopt;
    return found->second;
}

std::vector<std::string> AccountStore::DamagedFiles() const
{
    std::lock_guard lock(mMutex);
    std::vector<std::string> reasons;
    for (const auto& [id, reason] : mDamaged)
        reasons.push_back(reason);
    return reasons;
}

// Only the copy of the text is made under the lock. Parsing comes after it, so a large account
// does not hold up other threads.
std::shared_ptr<struct Torka::Account> AccountStore::Find(const std::string& id) const
{
    std::string text;
    {
        std::lock_guard lock(mMutex);
        const auto found = mAccounts.find(id);
        if (found == mAccounts.end())
            return nullptr;
        text = found->second;
    }
    return std::make_shared<struct Torka::Account>(
        OstrelLib::LJson::FromJson<struct Torka::Account>(text, true));
}

void AccountStore::Save(const struct Torka::Account& account)
{
    // The id becomes the file name, so separators and dots are refused: "player1" gives
    // player1.json, while "../x" throws.
    if (account.Id.empty() || account.Id.find_first_of("/\\.") != std::string::npos)
        throw std::runtime_error("an account id must be a plain name, not \"" + account.Id + "\"");
    const std::string text = OstrelLib::LJson::ToJson(account, false, true);
    std::lock_guard lock(mMutex);
    if (mDamaged.contains(account.Id))
        throw std::runtime_error("account " + account.Id + ": its file is damaged and is kept as it is");
    // The file is written before the maps change, so when it cannot be replaced the exception
    // leaves the account in memory as it was.
    if (mDir)
        ReplaceFile(*mDir / (account.Id + ".json"), text);
    mAccounts[account.Id] = text;
    IndexPlatformIds(account);
}

std::size_t AccountStore::Size() const
{
    std::lock_guard lock(mMutex);
    return mAccounts.size();
}

std::vector<std::string> AccountStore::Ids() const
{
    std::lock_guard lock(mMutex);
    std::vector<std::string> ids;
    ids.reserve(mAccounts.size());
    for (const auto& [id, text] : mAccounts)
        ids.push_back(id);
    return ids;
}

std::string AccountStore::PlatformOwner(const std::string& platformId) const
{
    std::lock_guard lock(mMutex);
    const auto found = mPlatformOwners.find(platformId);
    return found == mPlatformOwners.end() ? std::string() : found->second;
}

// Find and Save take mMutex only for themselves, so `change` may call the battle methods or Find.
// It must not call Update, since mUpdateMutex is not recursive. An exception from `change` skips
// the save and drops the altered copy. A Save made outside Update does not wait for this lock.
bool AccountStore::Update(const std::string& id, const std::function<void(struct Torka::Account&)>& change)
{
    std::lock_guard update(mUpdateMutex);
    const auto account = Find(id);
    if (!account)
        return false;
    change(*account);
    Save(*account);
    return true;
}

// The id is not checked against the stored accounts, and nothing here reaches the disk.
void AccountStore::RecordBattle(const std::string& id, FinishedBattle battle)
{
    std::lock_guard lock(mMutex);
    mBattles[id] = battle;
}

std::optional<FinishedBattle> AccountStore::FindBattle(const std::string& id) const
{
    std::lock_guard lock(mMutex);
    const auto found = mBattles.find(id);
    if (found == mBattles.end())
        return std::nullopt;
    return found->second;
}

void AccountStore::ForgetBattle(const std::string& id)
{
    std::lock_guard lock(mMutex);
    mBattles.erase(id);
}

std::shared_ptr<struct Torka::Account> SessionAccount(const AccountStore& accounts, const Session* session)
{
    auto account = accounts.Find(SignedInAccountId(session));
    if (!account)
        throw RequestError(404, "the session's account is gone", InvalidRequestCode);
    return account;
}

}  // namespace TorkaServer
