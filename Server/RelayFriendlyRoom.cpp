/*
 * Brings two players together under a numeric key and starts their battle. The first entry of a
 * room's Members is the host and the second, if there is one, the guest; a room lives as long as
 * its host stays in it. Requests arrive as method calls with an account id, and most refusals
 * leave as a FriendlyMatchError, while Handle takes the datagrams that tell a member's endpoint
 * and keep its place. Until that endpoint is known, SendTo drops what is meant for the member, so
 * opponent and battle details are sent again from the ping path. Expire has to be called from
 * outside to remove silent members.
 */
#include "Server/RelayFriendlyRoom.h"

#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/NetworkConst.h"

#include <algorithm>

namespace TorkaServer {

namespace {

constexpr std::size_t kMaxFriendlyPush = 65536;
// Seconds to milliseconds, the unit in which Expire compares clock values.
constexpr int32_t kWaitForPingMs = Torka::NetworkConst::FriendlyMatchWaitForPing * 1000;

}  // namespace

RelayFriendlyRooms::RelayFriendlyRooms(ClockFn now, SendFn send, BattleFn battle, DrawFn draw)
    : mNow(std::move(now)), mSend(std::move(send)), mBattle(std::move(battle)), mDraw(std::move(draw))
{
}

// A member without an endpoint gets nothing, and nothing is queued for it. The body runs before
// this returns, so callers may capture references to a room or member in it.
template <class F> void RelayFriendlyRooms::SendTo(const Member& member, Cmd cmd, F&& body)
{
    if (!member.Endpoint)
        return;
    std::vector<uint8_t> out(kMaxFriendlyPush);
    OstrelLib::LBufferStream w(std::span<uint8_t>(out.data(), out.size()));
    w.WriteUInt16(static_cast<uint16_t>(Torka::StaticRoomId::FriendlyMatch));
    w.WriteUInt8(static_cast<uint8_t>(cmd));
    body(w);
    out.resize(static_cast<std::size_t>(w.Pos()));
    mSend(std::move(out), *member.Endpoint);
}

void RelayFriendlyRooms::SendCode(const Member& member, Cmd cmd, Code code)
{
    SendTo(member, cmd, [code](OstrelLib::LBufferStream& w) { w.WriteUInt8(static_cast<uint8_t>(code)); });
}

int32_t RelayFriendlyRooms::DrawKey()
{
    // Ten draws for a free key; the keys are far from used up unless something is wrong.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // The remainder keeps the key within FirstKey to FirstKey + KeyCount - 1: a draw of
        // KeyCount + 3 gives FirstKey + 3.
        const int32_t key = FirstKey + static_cast<int32_t>(mDraw() % static_cast<uint32_t>(KeyCount));
        if (!mRooms.contains(key))
            return key;
    }
    throw FriendlyMatchError(Code::Unknown, "EnterFriendlyMatch: no free enter key");
}

// Finds the room and makes sure the account sits in it. Both failures carry the code WrongKey;
// only their texts differ.
RelayFriendlyRooms::Room& RelayFriendlyRooms::RoomOf(const std::string& accountId, int32_t key)
{
    const auto room = mRooms.find(key);
    if (room == mRooms.end())
        throw FriendlyMatchError(Code::WrongKey, "no friendly room " + std::to_string(key));
    MemberOf(room->second, accountId);
    return room->second;
}

// The reference points into the Members vector and holds only until a member is added or removed.
RelayFriendlyRooms::Member& RelayFriendlyRooms::MemberOf(Room& room, const std::string& accountId)
{
    for (Member& member : room.Members)
        if (member.Player.AccountId == accountId)
            return member;
    throw FriendlyMatchError(Code::WrongKey,
                             accountId + " is no member of friendly room " + std::to_string(room.Key));
}

// Scans all rooms and returns the first match. That is enough because Enter calls Leave before it
// seats an account, so an account sits in at most one room.
std::optional<int32_t> RelayFriendlyRooms::KeyOf(const std::string& accountId) const
{
    for (const auto& [key, room] : mRooms)
        for (const Member& member : room.Members)
            if (member.Player.AccountId == accountId)
                return key;
    return std::nullopt;
}

int32_t RelayFriendlyRooms::Enter(const FriendlyPlayer& player, const Torka::C_EnterFriendlyMatch& request)
{
    // Checked first, so a player with another data sheet is refused before any room changes.
    if (request.DatasheetHash != mDatasheetHash)
        throw FriendlyMatchError(Code::Datasheet, "EnterFriendlyMatch: another battle data sheet");
    Member member;
    member.Player = player;
    // Entering counts as being heard, which gives the client the full waiting time to send its
    // first ping.
    member.LastHeard = mNow();
    if (request.CreateNew) {
        // Creating a room gives up the account's present one; if it was host there, its guest is
        // told that the room was removed.
        Leave(player.AccountId, Code::RoomRemoved);
        const int32_t key = DrawKey();
        Room room;
        room.Key = key;
        room.Members.push_back(std::move(member));
        mRooms.emplace(key, std::move(room));
        return key;
    }
    const auto found = mRooms.find(request.EnterKey);
    if (found == mRooms.end())
        throw FriendlyMatchError(Code::WrongKey,
                                 "EnterFriendlyMatch: no room " + std::to_string(request.EnterKey));
    Room& room = found->second;
    // Has to come before the check for a full room, or a member entering again would be refused by
    // its own room of two. The existing entry stays as it is, with its endpoint and ready state.
    for (const Member& present : room.Members)
        if (present.Player.AccountId == player.AccountId)
            return room.Key;  // entered again
    if (room.Members.size() >= 2)
        throw FriendlyMatchError(Code::AlreadyFull,
                                 "EnterFriendlyMatch: room " + std::to_string(room.Key) + " is full");
    // Comes after all refusals, so a failed entry leaves the account where it was. It can only
    // erase a different room, since the loop above returned for members of this one, and erasing
    // another map element leaves the reference `room` valid.
    Leave(player.AccountId, Code::RoomRemoved);
    room.Members.push_back(std::move(member));
    // The new member has no endpoint yet, so at this point only the host can be told; the guest
    // learns its opponent at its first ping.
    Inform(room);
    return room.Key;
}

// Tells each member with a known endpoint who its opponent is, once per opponent.
void RelayFriendlyRooms::Inform(Room& room)
{
    if (room.Members.size() < 2)
        return;
    // With two members, 1 - i is the other one: 0 gives 1 and 1 gives 0.
    for (std::size_t i = 0; i < 2; ++i) {
        Member& member = room.Members[i];
        const Member& other = room.Members[1 - i];
        // InformedOf holds the account id last announced to this member, so repeated calls send
        // nothing new until the opponent changes or Leave clears it.
        if (!member.Endpoint || member.InformedOf == other.Player.AccountId)
            continue;
        member.InformedOf = other.Player.AccountId;
        SendTo(member, Cmd::S_MatchInfo, [&room, &other](OstrelLib::LBufferStream& w) {
            w.WriteString(other.Player.Name);
            w.WriteString(other.Player.CorpsName);
            w.WriteInt(other.Player.Level);
            w.WriteBool(other.Ready);
            w.WriteUInt8(static_cast<int32_t>(other.Player.Faction));
            w.WriteBool(room.SameLevel);
            w.WriteString(room.PlayStyle);
            w.WriteBool(other.Player.HavePass);
        });
    }
}

void RelayFriendlyRooms::Ready(const std::string& accountId, const Torka::C_ReadyFriendlyMatch& request)
{
    Room& room = RoomOf(accountId, request.EnterKey);
    Member& member = MemberOf(room, accountId);
    member.Ready = request.IsReady;
    member.CmdrCategory = request.CmdrCategory;
    member.PresetIndex = request.PresetIndex;
    // Both references come from the same vector, so comparing addresses is enough to skip the
    // sender.
    for (const Member& other : room.Members)
        if (&other != &member)
            SendTo(other, Cmd::S_BattleReady,
                   [&member](OstrelLib::LBufferStream& w) { w.WriteBool(member.Ready); });
}

void RelayFriendlyRooms::Modify(const std::string& accountId, const Torka::C_ModifyFriendlyMatch& request)
{
    Room& room = RoomOf(accountId, request.EnterKey);
    // All three refusals come before the first write, so a refused change leaves the room
    // untouched.
    if (room.Members.front().Player.AccountId != accountId)
        throw FriendlyMatchError(Code::Unknown, "ModifyFriendlyMatchSetting: only the host changes room " +
                                                    std::to_string(room.Key));
    if (room.Members.size() > 1 && room.Members[1].Ready)
        throw FriendlyMatchError(Code::Unknown, "ModifyFriendlyMatchSetting: the guest of room " +
                                                    std::to_string(room.Key) + " is ready");
    if (request.BattlePlayStyle.size() > MaxPlayStyle)
        throw FriendlyMatchError(Code::Unknown,
                                 "ModifyFriendlyMatchSetting: BattlePlayStyle is longer than " +
                                     std::to_string(MaxPlayStyle) + " bytes");
    room.SameLevel = request.SetEqualLevel;
    // The same-level button sends no style: the room keeps its own.
    if (!request.BattlePlayStyle.empty())
        room.PlayStyle = request.BattlePlayStyle;
    // The guest is told the same-level flag only; the style goes out with S_MatchInfo.
    if (room.Members.size() > 1)
        SendTo(room.Members[1], Cmd::S_ChangeSetting,
               [&room](OstrelLib::LBufferStream& w) { w.WriteBool(room.SameLevel); });
}

void RelayFriendlyRooms::SelectFaction(const FriendlyPlayer& player, int32_t enterKey)
{
    Room& room = RoomOf(player.AccountId, enterKey);
    Member& member = MemberOf(room, player.AccountId);
    // Replaces the whole player record, not just the faction. The member was found by this same
    // account id, so its identity in the room does not change.
    member.Player = player;
    for (const Member& other : room.Members)
        if (&other != &member)
            SendTo(other, Cmd::S_SelectFaction, [&member](OstrelLib::LBufferStream& w) {
                w.WriteUInt8(static_cast<int32_t>(member.Player.Faction));
                w.WriteString(member.Player.CorpsName);
                w.WriteInt(member.Player.Level);
            });
}

void RelayFriendlyRooms::Start(const std::string& accountId, const Torka::C_StartFriendlyMatch& request)
{
    Room& room = RoomOf(accountId, request.EnterKey);
    Member& host = room.Members.front();
    if (host.Player.AccountId != accountId)
        throw FriendlyMatchError(Code::Unknown,
                                 "StartFriendlyMatch: only the host starts room " + std::to_string(room.Key));
    // Stored before the readiness check, so the host's choice is kept even when the start is
    // turned down.
    host.CmdrCategory = request.CmdrCategory;
    host.PresetIndex = request.PresetIndex;
    // The host's start is its readiness: only the guest readies.
    if (room.Members.size() < 2 || !room.Members[1].Ready) {
        // Reported by datagram, not by an exception: the request itself returns normally.
        SendCode(host, Cmd::S_BattleError, Code::NotAllReady);
        return;
    }
    // Built in the order of Members, host first, because the answers are matched to the members by
    // index below.
    std::vector<WaitingPlayer> players;
    for (const Member& member : room.Members) {
        WaitingPlayer player;
        player.AccountId = member.Player.AccountId;
        player.Entry.CmdrCategory = member.CmdrCategory;
        player.Entry.PresetIndex = member.PresetIndex;
        player.Entry.CorpsName = member.Player.CorpsName;
        players.push_back(std::move(player));
    }
    std::vector<Torka::BattleRoomInfo> infos;
    try {
        // When this throws, the room stays as it was, ready flags included, and both members get
        // the error.
        infos = mBattle(players);
    } catch (const std::exception&) {
        // Most often a member without a deck of its category and preset.
        for (const Member& member : room.Members)
            SendCode(member, Cmd::S_BattleError, Code::InvalidDeck);
        return;
    }
    // 0 stands for no running battle, the value OnBattleFinished sets again.
    room.BattleRoomId = infos.empty() ? 0 : infos.front().RoomId;
    for (std::size_t i = 0; i < room.Members.size() && i < infos.size(); ++i) {
        Member& member = room.Members[i];
        // Cleared so that the guest has to ready again before the next start from this room.
        member.Ready = false;
        // Kept after the send so that each later ping can repeat S_BattleStart until the client
        // confirms it.
        member.Battle = infos[i];
        SendTo(member, Cmd::S_BattleStart, [&member](OstrelLib::LBufferStream& w) {
            Torka::LBufferStreamExt::WriteBattleRoomInfo(w, *member.Battle);
        });
    }
}

// Unlike the requests that go through RoomOf, an unknown key or an account outside the room is
// ignored without an error.
void RelayFriendlyRooms::Quit(const std::string& accountId, const Torka::C_QuitFriendlyMatch& request)
{
    const auto room = mRooms.find(request.EnterKey);
    if (room == mRooms.end())
        return;
    for (const Member& member : room->second.Members)
        if (member.Player.AccountId == accountId) {
            Leave(accountId, Code::RoomRemoved);
            // Leaving at once is required: Leave has changed or destroyed the vector this loop
            // runs over.
            return;
        }
}

// The account leaves its room, if any: a host's room goes (the guest gets S_InvalidRoom
// `reasonToGuest`), a guest's host gets S_GuestLeave.
void RelayFriendlyRooms::Leave(const std::string& accountId, Code reasonToGuest)
{
    const std::optional<int32_t> key = KeyOf(accountId);
    if (!key)
        return;
    Room& room = mRooms.at(*key);
    if (room.Members.front().Player.AccountId == accountId) {
        // The guest is told before the erase, as its endpoint goes with the room.
        for (std::size_t i = 1; i < room.Members.size(); ++i)
            SendCode(room.Members[i], Cmd::S_InvalidRoom, reasonToGuest);
        mRooms.erase(*key);
        return;
    }
    std::erase_if(room.Members, [&accountId](const Member& m) { return m.Player.AccountId == accountId; });
    // The host is still there, since its case returned above, so front() is valid.
    Member& host = room.Members.front();
    // Without this, a guest who leaves and comes back would not be announced to the host again,
    // because the stored id would still match.
    host.InformedOf.clear();
    SendTo(host, Cmd::S_GuestLeave, [](OstrelLib::LBufferStream&) {});
}

void RelayFriendlyRooms::Handle(const std::vector<uint8_t>& bytes, const udp::endpoint& peer)
{
    std::vector<uint8_t> copy = bytes;
    OstrelLib::LBufferStream stream(std::span<uint8_t>(copy.data(), copy.size()));
    // The room id is read only to step over it. There is no try block here, so an error of the
    // reader goes on to the caller.
    stream.ReadUInt16();
    const int32_t key = stream.ReadInt();
    const std::string account = Torka::LBufferStreamExt::ReadAccountId(stream);
    const auto cmd = static_cast<Cmd>(stream.ReadUInt8());
    const auto room = mRooms.find(key);
    if (room == mRooms.end()) {
        ++mDropped;
        return;
    }
    const auto member = std::find_if(room->second.Members.begin(), room->second.Members.end(),
                                     [&account](const Member& m) { return m.Player.AccountId == account; });
    // Once a member has an endpoint, datagrams in its name from any other one are dropped; before
    // that, the first accepted command sets it.
    if (member == room->second.Members.end() || (member->Endpoint && *member->Endpoint != peer)) {
        ++mDropped;
        return;
    }
    switch (cmd) {
    case Cmd::C_Ping: {
        // Read before anything is stored, so a ping cut short here changes nothing.
        stream.ReadBool();  // in the room or in its battle: either keeps the place
        member->LastHeard = mNow();
        // Must be taken before the next line fills the endpoint. Inform then runs after that line,
        // since SendTo needs the endpoint.
        const bool first = !member->Endpoint;
        member->Endpoint = peer;
        if (first)
            Inform(room->second);
        // A datagram can get lost, so the battle details are repeated at every ping until
        // C_BattleStarted clears them.
        if (member->Battle)
            SendTo(*member, Cmd::S_BattleStart, [&member](OstrelLib::LBufferStream& w) {
                Torka::LBufferStreamExt::WriteBattleRoomInfo(w, *member->Battle);
            });
        break;
    }
    case Cmd::C_BattleStarted:
        member->LastHeard = mNow();
        member->Endpoint = peer;
        // The client has its battle details, which ends the repeats.
        member->Battle.reset();
        break;
    default:
        // An unknown command does not renew LastHeard, so it does not keep the member's place.
        ++mDropped;
        break;
    }
}

void RelayFriendlyRooms::Expire()
{
    const int32_t now = mNow();
    // Silent members are collected first and removed in a second pass, because Leave erases from
    // mRooms and Members. The account ids are copied, so they outlive the entries they came from.
    std::vector<std::pair<std::string, bool>> silent;  // account, host
    for (const auto& [key, room] : mRooms)
        for (std::size_t i = 0; i < room.Members.size(); ++i)
            if (now - room.Members[i].LastHeard > kWaitForPingMs)
                silent.emplace_back(room.Members[i].Player.AccountId, i == 0);
    for (const auto& [account, host] : silent) {
        // If both members of a room are silent, the host comes first in the list and its Leave
        // removes the room; the guest's lookup then finds no key.
        const std::optional<int32_t> key = KeyOf(account);
        if (!key)
            continue;  // its room went with its silent host
        // It may still hear, with its own pings lost.
        SendCode(MemberOf(mRooms.at(*key), account), Cmd::S_InvalidRoom,
                 host ? Code::RoomRemoved : Code::DisConnected);
        // Comes after the notice above, which still needs the member's endpoint. The other player
        // is told by Leave itself: S_InvalidRoom to a guest, S_GuestLeave to a host.
        Leave(account, Code::RoomRemoved);
    }
}

// The room and its members stay, so the same two can start again. Battle details not yet confirmed
// by a client are left alone.
void RelayFriendlyRooms::OnBattleFinished(int32_t battleRoomId)
{
    for (auto& [key, room] : mRooms)
        if (room.BattleRoomId == battleRoomId)
            room.BattleRoomId = 0;
}

}  // namespace TorkaServer
