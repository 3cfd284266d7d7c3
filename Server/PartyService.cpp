#include "Server/PartyService.h"

#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/PartyRoomData.h"
#include "Scripts/Share/SharedConst.h"
#include "Server/WrongKeyLimit.h"

#include <memory>

namespace TorkaServer {

namespace {

Reply TeamPlayRoom(const AccountStore& accounts, RelayPartyRooms& rooms, WrongKeyLimit& wrongCodes,
                   const Torka::C_TeamPlayRoom& enter, const Caller& caller)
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
    // A join counts as a wrong code until its code names a room.
    const bool joining = enter.EnterCode != Torka::SharedConst::NewRoomCode;
    if (joining && !wrongCodes.Attempt(caller.Session->Id))
        return ErrorCodeReply(400, static_cast<int32_t>(Torka::E_TeamPlay::InvalidEnterCode));
    const RelayPartyRooms::Entered entered = rooms.Enter(*member, enter.EnterCode);
    if (joining && entered.Error != Torka::E_TeamPlay::InvalidEnterCode)
        wrongCodes.Right(caller.Session->Id);
    if (entered.Error)
        return ErrorCodeReply(400, static_cast<int32_t>(*entered.Error));
    Torka::S_TeamPlayRoom reply;
    reply.RoomData = std::make_shared<Torka::PartyRoomData>(entered.Room);
    return RecordReply(reply);
}

}  // namespace

void RegisterPartyService(GameServer& server, const AccountStore& accounts, RelayPartyRooms& rooms)
{
    auto wrongCodes = std::make_shared<WrongKeyLimit>([&server] { return server.Now(); });
    server.On<Torka::C_TeamPlayRoom>(
        "TeamPlayRoom", Access::SignedIn,
        [&accounts, &rooms, wrongCodes](const Torka::C_TeamPlayRoom& enter, const Caller& caller) {
            return TeamPlayRoom(accounts, rooms, *wrongCodes, enter, caller);
        });
}

}  // namespace TorkaServer
