#include "Server/PartyService.h"

#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/PartyRoomData.h"
#include "Server/MatchService.h"

namespace TorkaServer {

namespace {

Reply TeamPlayRoom(const AccountStore& accounts, RelayPartyRooms& rooms, const ServedRequest& request,
                   const Session* session)
{
    const auto account = SessionAccount(accounts, session);
    Torka::C_TeamPlayRoom enter;
    try {
        enter = OstrelLib::LJson::FromJson<Torka::C_TeamPlayRoom>(request.Json);
    } catch (const std::exception& e) {
        throw RequestError(400, request.Path + ": " + e.what());
    }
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
    Reply answer;
    answer.Json = OstrelLib::LJson::ToJson(reply);
    return answer;
}

}  // namespace

void RegisterPartyService(GameServer& server, const AccountStore& accounts, RelayPartyRooms& rooms)
{
    server.SetHandler("TeamPlayRoom",
                      [&accounts, &rooms](const ServedRequest& request, const Session* session) {
                          return TeamPlayRoom(accounts, rooms, request, session);
                      });
}

}  // namespace TorkaServer
