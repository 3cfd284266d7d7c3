/*
 * Lets an account create or join a party room, either through the "TeamPlayRoom" command or
 * directly through PartyRoomOf. Both paths build the member with MemberOf and then ask
 * RelayPartyRooms to enter it, so they apply the same conditions to an account. Only the command
 * limits wrong codes, since only it accepts a code from a client.
 */
#include "Server/PartyService.h"

#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/PartyRoomData.h"
#include "Scripts/Share/SharedConst.h"
#include "Server/WrongKeyLimit.h"

#include <memory>

namespace TorkaServer {

namespace {

// The member the account makes in a party room; none for a commander category it cannot play or an id the
// party datagrams cannot carry (they name their members in ten ASCII characters).
std::optional<Torka::PartyMember> MemberOf(const Torka::Account& account, const std::string& cmdrCategory,
                                           const std::string& corpsName)
{
    // The size counts bytes; together with the loop's check that each byte is below 0x80, ten
    // bytes are ten characters.
    bool tenAscii = account.Id.size() == 10;
    for (const char c : account.Id)
        tenAscii = tenAscii && static_cast<unsigned char>(c) < 0x80;
    if (!tenAscii)
        return std::nullopt;
    return Torka::PartySerializer::ConvertPartyMember(account, cmdrCategory, corpsName);
}

Reply TeamPlayRoom(const AccountStore& accounts, RelayPartyRooms& rooms, WrongKeyLimit& wrongCodes,
                   const Torka::C_TeamPlayRoom& enter, const Caller& caller)
{
    const auto account = SessionAccount(accounts, caller.Session);
    const std::optional<Torka::PartyMember> member = MemberOf(*account, enter.CmdrCategory, enter.CorpsName);
    if (!member)
        return ErrorCodeReply(400, static_cast<int32_t>(Torka::E_TeamPlay::Invalid));
    // A join counts as a wrong code until its code names a room.
    const bool joining = enter.EnterCode != Torka::SharedConst::NewRoomCode;
    // The attempt is counted before the rooms are asked, so a session over its limit learns
    // nothing about whether the code exists.
    if (joining && !wrongCodes.Attempt(caller.Session->Id))
        return ErrorCodeReply(400, static_cast<int32_t>(Torka::E_TeamPlay::InvalidEnterCode));
    const RelayPartyRooms::Entered entered = rooms.Enter(*member, enter.EnterCode);
    // Any result but InvalidEnterCode means the code named a room, even if entering failed: a full
    // room answers AlreadyFull and still clears the attempt. This has to come before the error
    // return below.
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
    // Created once and shared by the handler's copies, so the counts last from one request to the
    // next.
    auto wrongCodes = std::make_shared<WrongKeyLimit>([&server] { return server.Now(); });
    server.On<Torka::C_TeamPlayRoom>(
        "TeamPlayRoom", Access::SignedIn,
        [&accounts, &rooms, wrongCodes](const Torka::C_TeamPlayRoom& enter, const Caller& caller) {
            return TeamPlayRoom(accounts, rooms, *wrongCodes, enter, caller);
        });
}

std::optional<int32_t> PartyRoomOf(RelayPartyRooms& rooms, const Torka::Account& account,
                                   const std::string& cmdrCategory, const std::string& corpsName)
{
    // An account already in a room keeps it, and the category and corps name are then not looked
    // at.
    if (const std::optional<int32_t> code = rooms.CodeOf(account.Id))
        return code;
    const std::optional<Torka::PartyMember> member = MemberOf(account, cmdrCategory, corpsName);
    if (!member)
        return std::nullopt;
    const RelayPartyRooms::Entered entered = rooms.Enter(*member, Torka::SharedConst::NewRoomCode);
    if (entered.Error)
        return std::nullopt;
    return entered.Room.EnterCode;
}

}  // namespace TorkaServer
