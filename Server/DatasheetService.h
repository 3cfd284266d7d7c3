// The server's data sheets: the bag of the project's tables, of which clients get every table but the
// ones kept on the server. "RefreshDatasheet" answers a client's hashes with the entries that differ.
#pragma once

#include "Scripts/Share/PropertyBag.h"
#include "Scripts/Share/SystemRecords.h"

#include <cstdint>

namespace TorkaServer {

class GameServer;

class DatasheetService
{
public:
    // `bag` is the whole bag; the tables marked server only never leave the server.
    explicit DatasheetService(const Torka::PropertyBag& bag);

    // The entries that differ from the client's hashes (every entry for none), and the tag of the bag.
    Torka::S_Datasheet Refresh(const Torka::C_Datasheet& request) const;
    const Torka::PropertyBag& ClientBag() const { return mClientBag; }
    uint32_t Tag() const { return mTag; }

    // Answers "RefreshDatasheet" on `server`.
    void Register(GameServer& server) const;

private:
    Torka::PropertyBag mClientBag;
    uint32_t mTag = 0;
};

}  // namespace TorkaServer
