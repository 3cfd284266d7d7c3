#include "Server/DatasheetService.h"

#include "Externals/OstrelLib/LUtilHash.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Server/GameServer.h"

#include <string>

namespace TorkaServer {

DatasheetService::DatasheetService(const Torka::PropertyBag& bag)
    : mClientBag(Torka::DatasheetCook::ClientBag(bag))
{
    // The hashes and the tag are those of what clients get.
    ClientView::Withhold(mClientBag);
    // The tag changes whenever a table does.
    std::string hashes;
    for (const auto& [key, value] : mClientBag.Bag)
        hashes += key + ":" + value.Hash + "\n";
    mTag = static_cast<uint32_t>(OstrelLib::LUtil::Hash(hashes));
}

Torka::S_Datasheet DatasheetService::Refresh(const Torka::C_Datasheet& request) const
{
    Torka::S_Datasheet response;
    // An empty map is what a client without tables sends: it gets everything.
    response.ChangedDatasheet = mClientBag.GetDifference(
        request.DatasheetHashes.empty() ? std::nullopt
                                        : std::optional<Torka::StringMap>(request.DatasheetHashes));
    response.DatasheetTag = mTag;
    return response;
}

void DatasheetService::Register(GameServer& server) const
{
    server.On<Torka::C_Datasheet>(
        "RefreshDatasheet", Access::Anyone,
        [this](const Torka::C_Datasheet& request, const Caller&) { return Refresh(request); });
}

}  // namespace TorkaServer
