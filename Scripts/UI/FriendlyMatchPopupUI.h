// The friendly match room screen (template "Friendly_Popup"): the two players of a friendly room with
// their factions, corps and levels, the host's settings (same level, total war), the own faction and
// deck, readiness and the host's start, sharing the key into the corps chat, the inviter's wait for the
// invited friend, and leaving. The friendly match room (ClientFriendlyMatchRoom) opens it and drives it
// with its pushes through FriendlyMatchPopupSlot, which the lobby installs as the room's pop-up. The
// host's settings are the room's truth: the guest takes them from the pushes. Main thread only.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Host/Routine.h"
#include "Scripts/Room/ClientFriendlyMatchRoom.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/GameDataEnums.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct AccountFaction;

class FriendlyMatchPopupUI : public Host::Cloneable<FriendlyMatchPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(FriendlyMatchPopupUI)

    static constexpr int32_t ShareCoolSeconds = 5;
    static constexpr float FadeSeconds = 0.3f;
    static constexpr float WaitLabelDelay = 3.0f;
    static constexpr const char* TotalWarPlayStyle = "challenge_TotalWar_01";
    static constexpr const char* NormalPlayStyle = "normal";

    FriendlyMatchPopupUI();
    // A copy starts unbound: its node belongs to the layer it is opened as.
    FriendlyMatchPopupUI(const FriendlyMatchPopupUI& other);
    ~FriendlyMatchPopupUI() override;

    // Opens the screen (an open one closes first) under the UI root, so that it outlives the entry pop-up
    // it was opened from, and initialises it; none without a layer manager.
    static FriendlyMatchPopupUI* Show(bool isHost, Faction faction);
    // The open screen that is not closing, or none.
    static FriendlyMatchPopupUI* Current();

    void Init(Nimbra::NimbraDatayard* parent, bool isHost, Faction faction);
    // Keeps the key, shows it ("FriendlyBattle.Text.EnterCode") and tells the room it entered.
    void Enter(int32_t enterKey);
    // The inviter's wait: ends silently once the friend joins, else "Social.Message.InvitationDecline"
    // after FriendData.battleInvitationTime + 5 s; the room stays open.
    void StartWaitingInvitation();

    // The room's pushes.
    void SetEnemyInfo(const std::string& name, const std::string& corpsName, int32_t enemyLevel, bool isReady,
                      Faction faction, bool haveTorkaPass, bool isSameLevel, const std::string& battleStyle);
    void ChangeEnemyFaction(Faction faction, const std::string& corpsName, int32_t lv);
    void SetEnemyReady(bool isReady);
    void ClearEnemyInfo();
    void SetSameLevelUI(bool isSameLevel);
    void ClearReady();
    void FadeOut(float seconds = FadeSeconds);
    void FadeIn();
    void CloseAll();

    void Close(bool immediate) override;
    // "Close": asks to leave; yes quits the room, then "QuitFriendlyMatch".
    void OnBackButton() override;

    // The buttons.
    void OnTotalWarModeButton();
    void OnSameLevelButton();
    void OnReadyToBattleButton();
    void OnEditMyDeck();
    void OnShareButton();
    // Posts the key into the corps chat. The corps chat is not built yet: this is the one place its
    // "ShareInviteCode" request goes; until then the share is recorded ("ShareInviteCode: <key>") and
    // counted as done.
    void ShareInviteCode();
    bool CanShareToCorps() const;
    // The notice of a friendly request's error code.
    static void HandleErrorMsg(int32_t err);

    void RefreshUI();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    int32_t EnterKey() const { return mEnterKey; }
    bool IsHost() const { return mIsHost; }
    bool IsReady() const { return mIsReady; }
    bool IsEnemyReady() const { return mIsEnemyReady; }
    bool IsEnemyJoined() const { return mIsEnemyJoined; }
    bool IsSameLevelBattle() const { return mIsSameLevelBattle; }
    int32_t BattleMode() const { return mBattleMode; }
    Faction EnemyFaction() const { return mEnemyFaction; }
    const std::string& Cmdr() const { return mCmdr; }
    int32_t Preset() const { return mPreset; }
    bool IsWaitingInvitation() const { return mWaiting; }
    // The faction the player fights with in the room (the lobby's, or the one chosen in the room).
    Faction MyFaction() const;

protected:
    void OnDestroy() override;

private:
    int32_t MyLevel() const;
    std::string MyCorpsId() const;
    bool HasMode(BattleModeBits bit) const { return (mBattleMode & static_cast<int32_t>(bit)) != 0; }
    void SetMode(BattleModeBits bit, bool on);
    // "EnemyLevel" and "FactionLevel": 10 each under same level, else the real levels.
    void PublishLevels(bool sameLevel);
    void RedrawEnemyFlags();
    void Propagate();
    // False (with its message) for a guest or while the opponent is ready.
    bool CheckHostSetting();
    void SendSetting(bool withPlayStyle, std::function<void()> revert);
    void OnFactionChosen(Faction faction);
    void SendSelectFaction(Faction faction, const std::string& cmdr, int32_t preset);
    void OnShared();
    Host::Routine WaitInvitation();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    int32_t mEnterKey = 0;
    bool mIsHost = false;
    bool mIsReady = false;
    bool mIsEnemyReady = false;
    bool mIsEnemyJoined = false;
    bool mIsSameLevelBattle = true;
    int32_t mLastShareTime = 0;
    std::string mCmdr;
    int32_t mPreset = 0;
    int32_t mEnemyLv = 0;
    int32_t mLastReadyTime = 0;
    int32_t mBattleMode = 3;
    std::shared_ptr<AccountFaction> mMyFactData;
    Faction mEnemyFaction = Faction::none;
    OstrelLib::Engine::LRoutine mWaitInvitationRoutine;
    bool mWaiting = false;
};

// The friendly match room's pop-up: opens the room screen and hands it the room's calls while it is open.
class FriendlyMatchPopupSlot : public IFriendlyMatchPopup
{
public:
    // Installs a slot as the friendly match room's pop-up.
    static void Install();

    void Open(bool createNew, Faction faction) override;
    bool IsOpen() const override;
    void Enter(int32_t enterKey) override;
    void SetEnemyInfo(const std::string& name, const std::string& corpsName, int32_t level, bool ready,
                      int32_t faction, bool pass, bool sameLevel, const std::string& battleStyle) override;
    void SetSameLevelUI(bool sameLevel) override;
    void SetEnemyReady(bool ready) override;
    void ChangeEnemyFaction(int32_t faction, const std::string& corpsName, int32_t level) override;
    void ClearEnemyInfo() override;
    void ClearReady() override;
    void FadeOut(float seconds) override;
    void FadeIn() override;
    void CloseAll() override;
};

}  // namespace Torka
