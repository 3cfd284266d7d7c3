#include "Scripts/Util/PartyClient.h"

#include "Scripts/Room/ClientLobbyRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/SharedConst.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"

#include <stdexcept>

namespace Torka {

PartyClient::PartyClient(std::string cmdrCategory, int32_t presetIndex, const Host::IClock& clock,
                         HeadlessSay say, std::string invite)
    : mCmdrCategory(std::move(cmdrCategory)), mPresetIndex(presetIndex), mClock(clock), mSay(std::move(say)),
      mInvite(std::move(invite))
{
}

// The words are matched exactly and by count, so "create" with a second word is refused like an
// unknown word.
std::optional<int32_t> PartyClient::EnterCodeOf(const std::vector<std::string>& words)
{
    if (words.size() == 1 && words[0] == "create")
        return SharedConst::NewRoomCode;
    if (words.size() == 1 && words[0] == "accept")
        return std::nullopt;
    if (words.size() != 2 || words[0] != "join")
        throw std::runtime_error("must be \"create\", \"join KEY\" or \"accept\"");
    std::size_t end = 0;
    int32_t key = 0;
    // std::stoi throws both for text without a number and for one that overflows; key then stays
    // 0, so the range check below refuses even an empty word, whose size equals the reset end.
    try {
        key = std::stoi(words[1], &end);
    } catch (const std::exception&) {
        end = 0;
    }
    // Comparing end with the size refuses trailing text: "12a45" parses as 12 with end 2 of 5.
    if (end != words[1].size() || key < 10000 || key > 99999)
        throw std::runtime_error("the key of join must be a number of 10000 to 99999, not \"" + words[1] +
                                 "\"");
    return key;
}

void PartyClient::Start(const std::vector<std::string>& words)
{
    const std::optional<int32_t> code = EnterCodeOf(words);
    if (code) {
        JoinRoom(*code);
        return;
    }
    // Beat 0 goes out at once; Step sends beat 1 when the clock has moved on by a second.
    ClientLobbyRoom& lobby = *Torka::Room()->LobbyRoom();
    lobby.SetActive(true);
    lobby.OnHeartBeat(0);
    mAccepting = true;
    mNextBeat = mClock.Now() + 1;
    mSay("torka client: waiting for a team-play invitation");
}

void PartyClient::Step()
{
    if (!mAccepting)
        return;
    ClientLobbyRoom& lobby = *Torka::Room()->LobbyRoom();
    // The due time moves by one second from the last due time, not from now, so late beats are
    // caught up one per call: with beat 1 due and the clock 2.2 seconds past it, this call and the
    // next two each send one.
    if (mClock.Now() >= mNextBeat) {
        lobby.OnHeartBeat(++mBeat);
        mNextBeat += 1;
    }
    const auto& stored = lobby.StoredInvitations();
    if (!stored)
        return;
    for (const FriendBattleInvitation& invitation : *stored)
        if (!invitation.IsFriendlyBattle) {
            mSay("torka client: invited by " + invitation.HostId + " to party room " +
                 std::to_string(invitation.EnterKey));
            // Accepting ends before the request goes out, so a later Step cannot join a second
            // room.
            mAccepting = false;
            lobby.SetActive(false);
            JoinRoom(invitation.EnterKey);
            return;
        }
}

void PartyClient::Invite()
{
    const auto& account = GetAccount();
    C_FriendInviteBattle invite;
    invite.AccountId = account->Id;
    // Without faction data for the commander the request keeps its default faction.
    if (const AccountFaction* part = account->GetFactionData(mCmdrCategory))
        invite.Faction = part->Faction;
    invite.DatasheetHash = GameData()->BattleDatasheet->Hash;
    invite.CmdrCategory = mCmdrCategory;
    invite.InviteFriendId = mInvite;
    GetServerComm()->Send<S_FriendInviteBattle>(
        "InviteTeamPlayBattle", invite,
        [this](const S_FriendInviteBattle& reply, const std::any&) {
            mSay("torka client: invited " + mInvite + " to party room " + std::to_string(reply.EnterKey));
        },
        [this](int32_t code, const std::any&) {
            mSay("torka client: InviteTeamPlayBattle failed with " + GetServerComm()->DescribeError(code));
            mFailed = true;
        });
}

void PartyClient::JoinRoom(int32_t enterCode)
{
    C_TeamPlayRoom request;
    request.EnterCode = enterCode;
    request.CmdrCategory = mCmdrCategory;
    // The reply carries the room's real code, so whether the room is new must be remembered from
    // the code asked for.
    const bool create = enterCode == SharedConst::NewRoomCode;
    GetServerComm()->Send<S_TeamPlayRoom>(
        "TeamPlayRoom", request,
        [this, create](const S_TeamPlayRoom& reply, const std::any&) {
            // The gateway and account are looked up when the reply arrives, as they may have gone
            // since the request.
            ClientPartyGateway* gateway = Torka::Room() ? Torka::Room()->PartyGateway() : nullptr;
            const auto& account = GetAccount();
            if (!reply.RoomData || !gateway || !account) {
                mSay("torka client: the party room reply has no room");
                mFailed = true;
                return;
            }
            const int32_t code = reply.RoomData->EnterCode;
            mSay("torka client: party room " + std::to_string(code) + (create ? " created" : " joined"));
            mRoom = std::make_shared<HeadlessPartyRoom>(*gateway, *reply.RoomData, account->Id, mCmdrCategory,
                                                        mPresetIndex);
            // The room may outlive this client on the gateway: its sink holds its own copy of the output.
            mRoom->Log().SetSink(
                [say = mSay](const std::string& call) { say("torka client: party " + call); });
            gateway->RegisterHandler(code, mRoom);
            gateway->SendPingNow();
            if (create && !mInvite.empty())
                Invite();
        },
        [this](int32_t code, const std::any&) {
            mSay("torka client: party room failed with " + GetServerComm()->DescribeError(code));
            mFailed = true;
        });
}

}  // namespace Torka
