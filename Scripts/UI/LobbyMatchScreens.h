// The lobby's screens of the match flow: the matching overlay over the battle tab, the lobby's battle
// mode and tabs, the battle HUD, the versus and result layers, the global fade, the camera zoom, the
// lobby's reward motions after a battle and its return. Every call is also recorded in order, as the
// headless screens do; the tank-ace intro and result open as the HUD screens open them; a tutorial
// battle's start and end reach the tutorial's phase machine. The challenge layers are the recording
// stand-ins until their screens exist.
// Installed once the lobby has built its tabs.
#pragma once

#include "Host/Object.h"
#include "Scripts/UI/Hud/HudUI.h"

#include <memory>
#include <string>

namespace Torka {

class LobbyUI;
class MatchUI;

class LobbyMatchScreens : public HudMatchScreens
{
public:
    explicit LobbyMatchScreens(LobbyUI& lobby);

    // Makes the matching overlay over the lobby's battle tab and makes these the match flow's screens.
    static std::shared_ptr<LobbyMatchScreens> Install(LobbyUI& lobby);
    MatchUI* Overlay() const { return mMatchUI.Get(); }

    void MatchEnterMatch(bool teamPlay) override;
    void MatchLeaveMatch() override;
    void MatchWaitAIMode(bool show) override;
    void MatchEnterBattle(const std::string& message, bool hideName) override;
    void MatchSetLoadingGauge(float percentage) override;
    void MatchReset() override;
    std::string MatchArenaName() override;
    void PlayUISound(const std::string& sound) override;
    void Fade(float seconds, std::function<void()> middle, std::function<void()> end) override;
    bool IsDiffrentFromSafeArea() override;
    void SetStatusBar(bool show) override;
    void UnblockUI() override;
    void CancelYesNoPopup() override;
    void LobbySetBattleMode(bool battle) override;
    bool LobbyBattleMode() const override;
    void LobbySetTab(const std::string& tab) override;
    std::string LobbyActiveTab() override;
    // The social page's friends tab is the visible sub-tab.
    bool FriendTabVisible() override;
    // Fresh friend data for the visible friends tab ("GetFriendsInfo").
    void RefreshFriends() override;
    void ApplyAccount(const Account& account) override;
    void LobbyOnBattleFinish() override;
    // The battle history a replay faded out comes back.
    void FadeInReplayPopups() override;
    // The party room comes back through the lobby's action queue.
    void TeamPlayRoomFadeIn() override;
    void PlayResultMotion(bool challenge, const BattleResult& result) override;
    // After a shown result: the faction-change and battlefield pointers and the rating prompt.
    void CheckGuides(const BattleResult& result) override;
    void ZoomCamera(bool zoomIn, bool replayMode) override;
    void OpenIntroLayer(const std::string& layer, const std::string& templ, const BattlePlayer* player,
                        bool fastEnter, std::function<void()> onFinish) override;
    void OpenResultLayer(const std::string& layer, const std::string& templ, const BattlePlayer* player,
                         const BattleResult& result, std::shared_ptr<Account> newAccount,
                         std::function<void(const BattleResult&, std::shared_ptr<Account>)> onEnd) override;
    // A tutorial runs (its machine is in the slot); its battle phase hears of the start, and the battle's
    // end with its account goes to the machine.
    bool TutorialRunning() override;
    void TutorialOnReturnToLobby(const BattleResult& result, std::shared_ptr<Account> account) override;
    std::string LobbyUserName() override;
    std::string LobbyCorpsName() override;

private:
    Host::Ref<LobbyUI> mLobby;
    Host::Ref<MatchUI> mMatchUI;
};

}  // namespace Torka
