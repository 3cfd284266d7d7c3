#include "Server/CorpsStore.h"

#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Server/AccountStore.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace TorkaServer {

namespace {

std::string ReadCorpsFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

CorpsStore::CorpsStore(std::optional<std::filesystem::path> stateDir)
{
    if (!stateDir)
        return;
    mDir = *stateDir / "corps";
    std::filesystem::create_directories(*mDir);
    for (const auto& entry : std::filesystem::directory_iterator(*mDir)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        const std::string id = entry.path().stem().string();
        try {
            const std::string text = ReadCorpsFile(entry.path());
            try {
                const auto stored = OstrelLib::LJson::FromJson<StoredCorps>(text, true);
                if (!stored.Corps || !stored.Corps->CoreInfo || stored.Corps->CoreInfo->Id != id)
                    throw std::runtime_error("no core record of id " + id);
                mCorps[id] = text;
            } catch (const std::exception& e) {
                throw std::runtime_error(entry.path().string() + ": not a corps (" + e.what() + ")");
            }
        } catch (const std::exception& e) {
            mDamaged[id] = e.what();
        }
    }
}

std::vector<std::string> CorpsStore::DamagedFiles() const
{
    std::lock_guard lock(mMutex);
    std::vector<std::string> reasons;
    for (const auto& [id, reason] : mDamaged)
        reasons.push_back(reason);
    return reasons;
}

std::shared_ptr<StoredCorps> CorpsStore::Find(const std::string& id) const
{
    std::lock_guard lock(mMutex);
    const auto found = mCorps.find(id);
    if (found == mCorps.end())
        return nullptr;
    return std::make_shared<StoredCorps>(OstrelLib::LJson::FromJson<StoredCorps>(found->second, true));
}

void CorpsStore::Save(const StoredCorps& corps)
{
    if (!corps.Corps || !corps.Corps->CoreInfo || corps.Corps->CoreInfo->Id.empty())
        throw std::runtime_error("a corps without core record or id cannot be stored");
    const std::string& id = corps.Corps->CoreInfo->Id;
    const std::string text = OstrelLib::LJson::ToJson(corps, false, true);
    std::lock_guard lock(mMutex);
    if (const auto damaged = mDamaged.find(id); damaged != mDamaged.end())
        throw std::runtime_error("corps " + id + " is not saved: " + damaged->second);
    if (mDir)
        ReplaceFile(*mDir / (id + ".json"), text);
    mCorps[id] = text;
}

void CorpsStore::Remove(const std::string& id)
{
    std::lock_guard lock(mMutex);
    if (mCorps.erase(id) == 0)
        return;
    if (mDir) {
        std::error_code ec;
        std::filesystem::remove(*mDir / (id + ".json"), ec);
    }
}

std::vector<std::string> CorpsStore::Ids() const
{
    std::lock_guard lock(mMutex);
    std::vector<std::string> ids;
    for (const auto& [id, text] : mCorps)
        ids.push_back(id);
    return ids;
}

std::string CorpsStore::NewId(Torka::Faction faction) const
{
    std::lock_guard lock(mMutex);
    for (;;) {
        const std::string digits = std::to_string(OstrelLib::LRandom::RandInt(100000000, 999999999));
        const std::string id = Torka::Corps::GetIdPrefix(faction) + digits;
        if (!mCorps.contains(id) && !mDamaged.contains(id))
            return id;
    }
}

}  // namespace TorkaServer
