#include "Server/PartyService.h"

#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/PartyRoomData.h"

namespace TorkaServer {

namespace {

Reply TeamPlayRoom(const AccountStore& accounts, RelayPartyRooms& rooms, const Torka::C_TeamPlayRoom& enter,
                   const Caller& caller)
{
    const auto account = SessionAccount(accounts, caller.Session);
    // The party datagrams name their members in ten ASCII characters.
    bool tenAscii = account->Id.size() == 10;
    for (const char c : account->Id)
        tenAscii = tenAscii && static_cast<unsigned char>(c) < 0x80;
    if (!tenAscii)
        return ErrorCodeReply(400, static_cast<int32_t>(Torka::E_TeamPlay::Invalid));
    const std::optional<Torka::PartyMember> member =
        Torka::PartySerializer::ConvertPartyMember(*account, enter.CmdrCategory, enter.CorpsName);
    if (!member)
        return ErrorCodeReply(400, static_cast<int32_t>(Torka::E_TeamPlay::Invalid));
    const RelayPartyRooms::Entered entered = rooms.Enter(*member, enter.EnterCode);
    if (entered.Error)
        return ErrorCodeReply(400, static_cast<int32_t>(*entered.Error));
    Torka::S_TeamPlayRoom reply;
    reply.RoomData = std::make_shared<Torka::PartyRoomData>(entered.Room);
    return RecordReply(reply);
}

}  // namespace

void RegisterPartyService(GameServer& server, const AccountStore& accounts, RelayPartyRooms& rooms)
{
    server.On<Torka::C_TeamPlayRoom>(
        "TeamPlayRoom", Access::SignedIn,
        [&accounts, &rooms](const Torka::C_TeamPlayRoom& enter, const Caller& caller) {
            return TeamPlayRoom(accounts, rooms, enter, caller);
        });
}

}  // namespace TorkaServer
