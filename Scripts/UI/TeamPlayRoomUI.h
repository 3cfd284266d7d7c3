// The 2v2 party room: the player and the partner, each one's faction, commander and readiness; the room
// code shared into the corps chat; the ready toggle, whose host press starts match-making for the pair.
// The room is created or joined with "TeamPlayRoom"; after the reply the screen is the room's handler on
// the party gateway, which brings the members' updates, the leaves, the room's state and the battle start.
// While the battle runs the layer is faded out and inactive; the return to the lobby shows it again
// through the lobby's action queue (FadeIn).
//
// The gateway holds a link to the layer, not the layer itself: once the layer is gone no callback reaches
// it, and closing the layer in any way (close button, back key, an error reply) leaves the party room.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Host/Routine.h"
#include "Scripts/Room/ClientPartyGateway.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/SystemRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct S_TeamPlayRoom;

class TeamPlayRoomUI : public Host::Cloneable<TeamPlayRoomUI, OstrelLib::Engine::LUILayerBase>,
                       public IPartyRoomHandler
{
public:
    L_UI_LAYER(TeamPlayRoomUI)

    static constexpr int32_t MaxEnterPlayers = 2;
    // Seconds between two accepted ready presses, and between two ready checks while ready.
    static constexpr double ReadyPressInterval = 1.0;
    static constexpr float ReadyCheckInterval = 0.5f;
    // The wait for an invited partner runs this much longer than an invitation lives.
    static constexpr int32_t InvitationWaitExtraSec = 5;
    // Seconds after a code share before the next one.
    static constexpr int32_t ShareIntervalSec = 5;
    static constexpr float FadeOutSeconds = 0.3f;
    static constexpr float WaitLabelDelay = 3.0f;

    TeamPlayRoomUI();
    // A copy starts unbound: its node, routines and gateway link belong to the layer it is opened as.
    TeamPlayRoomUI(const TeamPlayRoomUI& other);
    ~TeamPlayRoomUI() override;

    // Opens the room layer on the normal stack (template "TeamPlayRoom"); none without a layer manager.
    static TeamPlayRoomUI* Open();
    // The room layer while it exists and is not closing, else none.
    static TeamPlayRoomUI* Current();

    // A new room (SharedConst::NewRoomCode) under the lobby's node.
    void CreateRoom();
    // The room of the code; hideOnJoin keeps the layer invisible until the reply.
    void JoinRoom(int32_t enterCode, bool hideOnJoin);
    // Binds the screen under parent (the binding root when none), shows the player, and asks for the room.
    void Init(Nimbra::NimbraDatayard* parent, int32_t enterCode);
    // Waits for an invited partner: once a second it looks for two players, and after the invitation's
    // time and five seconds more without a partner it says "Social.Message.InvitationDecline". The room
    // stays open either way.
    void StartWaitingInvitation();
    bool CanShareToCorps() const;

    // An open, active room layer fades out over 0.3 s and is then deactivated.
    static void FadeOut();
    // An existing room layer comes back through the lobby's action queue, after the actions queued before:
    // active, visible at once, and the room's full state asked for.
    static void FadeIn();

    // Stops the routines and leaves the party room when it was joined, then closes.
    void Close(bool immediate) override;
    // The party gateway's pushes.
    void OnMemberUpdate(const PartyMember& member) override;
    void OnMemberLeave(const std::string& memberId, const std::string& hostId) override;
    void OnRoomUpdate(const PartyRoomData& roomData) override;
    void OnExit(bool serverClose) override;
    void OnBattleStart(int32_t nextReadyIndex) override;
    void OnCustomPacketReceived(PartyCmd cmd, OstrelLib::LBufferStream& stream) override;
    void Update() override;
    // The back key asks and leaves as the close button does.
    void OnBackButton() override;

    // "ReadyToBattle".
    void OnReadyToBattleButton();
    // "EditMyDeck": the faction choice, then the quick deck chooser.
    void OnChangeCmdrCategoryButton();
    // The faction choice's answer and the deck chooser's.
    void OnFactionChosen(Faction faction);
    void OnDeckApplied(const std::string& category, int32_t presetIndex);
    // "ShareBattleCode".
    void OnShareBattleCode();
    // The share of the room code into the corps chat.
    void ShareInviteCode();
    // "Close": the confirm dialog; yes leaves the room and closes.
    void OnCloseButton();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const PartyRoomData& RoomData() const { return mRoomData; }
    // The members, the player first.
    const std::vector<PartyMember>& RelavantPlayers() const { return mRelavantPlayers; }
    bool IsHost() const { return mIsHost; }
    const std::string& CmdrCategory() const { return mCmdrCategory; }
    int32_t PresetIndex() const { return mPresetIndex; }
    bool ReadyRoutineRunning() const { return !mReadyRoutine.IsStopped(); }
    bool WaitingInvitation() const { return mWaitingInvitation; }
    // Registered on the party gateway under the room's code.
    bool Joined() const { return mJoinedCode != 0; }

protected:
    // A layer destroyed without closing leaves the room too.
    void OnDestroy() override;

private:
    void OnRoomReply(const S_TeamPlayRoom& reply);
    void OnRoomError(int32_t error);
    void UpdateRoomData();
    // The member block on the child node "Player<index>"; none: not joined.
    void ShowMember(int32_t index, const PartyMember* member);
    // The player's own record: the room's, else the one the account makes with the chosen commander.
    std::optional<PartyMember> OwnMember() const;
    std::string OwnCorpsName(Faction faction) const;
    void StartReadyRoutine();
    Host::Routine ReadyRoutine();
    Host::Routine WaitInvitationRoutine(int32_t waitSec);
    void LeaveParty();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    PartyRoomData mRoomData;
    std::vector<PartyMember> mRelavantPlayers;
    std::string mCmdrCategory;
    int32_t mPresetIndex = 0;
    bool mIsHost = false;
    double mLastReadySec = -1e9;
    OstrelLib::Engine::LRoutine mReadyRoutine;
    OstrelLib::Engine::LRoutine mWaitInvitationRoutine;
    bool mWaitingInvitation = false;
    int32_t mLastShareTime = 0;
    // The code the gateway link is registered under; 0 when none.
    int32_t mJoinedCode = 0;
    std::shared_ptr<IPartyRoomHandler> mLink;
};

}  // namespace Torka
