// The server's corps, kept by id with the join requests waiting on each. With a state folder each corps
// is a file "corps/<id>.json" there, replaced atomically at every save and read back at start; without
// one they live in memory only.
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/Corps.h"

#include <tsl/ordered_map.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace TorkaServer {

// One stored corps: its document and the join requests of an invite-only corps (account id -> game
// second of the request).
struct StoredCorps
{
    std::shared_ptr<Torka::CorpsData> Corps;
    tsl::ordered_map<std::string, int32_t> JoinRequests;
    OSTREL_RECORD(StoredCorps, (Corps)(JoinRequests))
};

class CorpsStore
{
public:
    // Reads every "*.json" of `stateDir`/corps (made when missing). A file that cannot be read or holds
    // no corps is kept as it stands: its corps (the file's name) is damaged and is never written over.
    explicit CorpsStore(std::optional<std::filesystem::path> stateDir = std::nullopt);

    // The reasons of every damaged file, in the order of their ids.
    std::vector<std::string> DamagedFiles() const;
    // A copy of the stored corps, or none.
    std::shared_ptr<StoredCorps> Find(const std::string& id) const;
    // Stores the corps (and writes its file); std::runtime_error when the file cannot be written or the
    // corps' file is damaged, or when the corps has no core record.
    void Save(const StoredCorps& corps);
    // Forgets the corps and deletes its file.
    void Remove(const std::string& id);
    // The ids of the stored corps, in order.
    std::vector<std::string> Ids() const;
    // An id no stored or damaged corps has: the faction's number and nine digits.
    std::string NewId(Torka::Faction faction) const;

private:
    std::optional<std::filesystem::path> mDir;
    mutable std::mutex mMutex;
    std::map<std::string, std::string> mCorps;    // id -> JSON text in members' own names
    std::map<std::string, std::string> mDamaged;  // id (the file's name) -> why it cannot be read
};

}  // namespace TorkaServer
