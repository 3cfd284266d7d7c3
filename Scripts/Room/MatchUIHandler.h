// The match flow every battle driver calls at the same moments of a battle's life: entering (the
// loading overlay), loading progress, start, finish, result and the return to the lobby. The screens it
// drives (overlay, lobby battle mode, HUD, layers, fades, zoom, analytics, tutorial, guides, tabs) sit
// behind IMatchScreens, which the lobby shell, the HUD and the screens implement; until they exist,
// HeadlessMatchScreens records each call in order and ends fades and animations at once.
#pragma once

#include "Externals/OstrelLib/CallLog.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

class BattlePlayer;
struct Account;
struct CardData;

// How a replay was opened; passed through to the return to the lobby.
#define TORKA_REPLAY_VIEW_TYPE_LIST(X)                                                                       \
    X(None, 0) X(ReplayNormal, 1) X(FeaturedReplayPopup, 2) X(CorpsFeaturedReplay, 3)
OSTREL_ENUM(ReplayViewType, int32_t, TORKA_REPLAY_VIEW_TYPE_LIST)

// A finished battle's result as the match flow shows it (the fields a local battle fills).
struct BattleResult
{
    int32_t MyScore = 0;
    int32_t YourScore = 0;
    int32_t Gold = 0;
    int32_t Gem = 0;
    int32_t AceTicket = 0;
    int32_t Token = 0;
    std::string BoxGrade;
    int32_t MatchPoint = 0;
    int32_t Medal = 0;
    int32_t ModeValue = 0;
    // The developer's simulated result arrives as JSON text of these members.
    OSTREL_RECORD(BattleResult,
                  (MyScore)(YourScore)(Gold)(Gem)(AceTicket)(Token)(BoxGrade)(MatchPoint)(Medal)(ModeValue))

    friend bool operator==(const BattleResult&, const BattleResult&) = default;
};

// What the drivers and the match flow read of the battle view: its modes, the room setting, the map,
// and the kind of battle its machine runs.
struct BattleView
{
    bool ReplayMode = false;
    bool WatchingMode = false;
    bool SkipMode = false;
    std::string RoomSetting;
    int32_t MapIndex = 0;
    int32_t MapVariation = 0;
    bool TeamPlay = false;
    bool DozadiRid = false;
};

// The screens the match flow drives. Callbacks run on the main thread when the fade or animation gets
// there.
class IMatchScreens
{
public:
    virtual ~IMatchScreens() = default;
    // Match overlay.
    virtual void MatchEnterBattle(const std::string& message, bool hideName) = 0;
    virtual void MatchSetLoadingGauge(float percentage) = 0;
    virtual void MatchReset() = 0;
    virtual std::string MatchArenaName() = 0;
    virtual void PlayUISound(const std::string& sound) = 0;
    // A fade of `seconds`: middle with the screen covered, end when it is uncovered.
    virtual void Fade(float seconds, std::function<void()> middle, std::function<void()> end) = 0;
    virtual bool IsDiffrentFromSafeArea() = 0;
    virtual void SetStatusBar(bool show) = 0;
    virtual void UnblockUI() = 0;
    virtual void CancelYesNoPopup() = 0;
    // Lobby.
    virtual void LobbySetBattleMode(bool battle) = 0;
    // Whether the lobby shows the battle (the online rooms tick only then); true without a lobby.
    virtual bool LobbyBattleMode() const { return true; }
    virtual void LobbySetTab(const std::string& tab) = 0;
    virtual std::string LobbyActiveTab() = 0;
    virtual bool FriendTabVisible() = 0;
    virtual void RefreshFriends() = 0;
    virtual void ApplyAccount(const Account& account) = 0;
    virtual void LobbyOnBattleFinish() = 0;
    virtual void FadeInReplayPopups() = 0;
    virtual void TeamPlayRoomFadeIn() = 0;
    // Result motion and guides after a battle.
    virtual void PlayResultMotion(bool challenge, const BattleResult& result) = 0;
    virtual void CheckGuides(const BattleResult& result) = 0;
    // HUD and camera.
    virtual void HudShow(bool show) = 0;
    virtual void HideHud() = 0;
    virtual void HudPlayIntroAnim(bool fastEnter, std::function<void()> onEnd) = 0;
    virtual void HudPlayOutroAnim() = 0;
    // One HUD tick (a paused tutorial battle keeps its guides running).
    virtual void HudTick() = 0;
    virtual void HudSystemMessage(const std::string& textKey) = 0;
    virtual void OpenChat() = 0;
    virtual void ClearChat() = 0;
    // A player's emoticon (-1 hides the player's bubble) on the battle's chat layer when it is open.
    virtual void ShowEmoticon(int32_t playerIndex, int32_t emoticonIndex) = 0;
    // The spectator count and the network warning of a watched battle, on the battle's own HUD.
    virtual void HudWatchingCount(int32_t count) = 0;
    virtual void HudNetworkWarning(double seconds) = 0;
    virtual void ZoomCamera(bool zoomIn, bool replayMode) = 0;
    // Layers: the intro layer and template of the local player's battle, played with fastEnter; the result
    // layer and template, given the account the battle's end sent (may be none), whose animation hands over
    // the result to return with and the account to apply (may be none).
    virtual void OpenIntroLayer(const std::string& layer, const std::string& templ,
                                const BattlePlayer* player, bool fastEnter,
                                std::function<void()> onFinish) = 0;
    virtual void
    OpenResultLayer(const std::string& layer, const std::string& templ, const BattlePlayer* player,
                    const BattleResult& result, std::shared_ptr<Account> newAccount,
                    std::function<void(const BattleResult&, std::shared_ptr<Account>)> onEnd) = 0;
    virtual void Analytics(const std::string& event,
                           const std::vector<std::pair<std::string, std::string>>& params) = 0;
    // Tutorial.
    virtual bool TutorialRunning() = 0;
    // The battle's end goes to the tutorial with the account it brought (may be none).
    virtual void TutorialOnReturnToLobby(const BattleResult& result, std::shared_ptr<Account> account) = 0;
    virtual void TutorialSetBattleStarted() = 0;
    // A tutorial battle's user player: its deck in the tutorial's order (the order as built without a
    // battle phase), and the spawn effect of the red team's bases (empty: the play style's own).
    virtual void TutorialShuffleDeck(std::vector<std::shared_ptr<CardData>>& /*cards*/,
                                     std::vector<int32_t>& /*cardLevels*/)
    {
    }
    virtual std::string TutorialBaseBuildingEffect() { return {}; }
    // The match-making overlay: opened at registration, closed when match-making stops; the AI-mode
    // button shown or hidden.
    virtual void MatchEnterMatch(bool /*teamPlay*/) {}
    virtual void MatchLeaveMatch() {}
    virtual void MatchWaitAIMode(bool /*show*/) {}
    // What the lobby publishes for the local simulator's user player.
    virtual std::string LobbyUserName() = 0;
    virtual std::string LobbyCorpsName() = 0;
};

// Records every call as one line, in order; fades run middle then end at once, animations end at once;
// no tutorial runs; the lobby's tab is "Battle" with no friend tab.
class HeadlessMatchScreens : public IMatchScreens
{
public:
    void MatchEnterBattle(const std::string& message, bool hideName) override;
    void MatchSetLoadingGauge(float percentage) override;
    void MatchReset() override { Record("MatchReset"); }
    std::string MatchArenaName() override { return ArenaName; }
    void PlayUISound(const std::string& sound) override { Record("Sound " + sound); }
    void Fade(float seconds, std::function<void()> middle, std::function<void()> end) override;
    bool IsDiffrentFromSafeArea() override { return false; }
    void SetStatusBar(bool show) override { Record(show ? "StatusBar show" : "StatusBar hide"); }
    void UnblockUI() override { Record("UnblockUI"); }
    void CancelYesNoPopup() override { Record("CancelYesNoPopup"); }
    void LobbySetBattleMode(bool battle) override
    {
        BattleMode = battle;
        Record(battle ? "BattleMode on" : "BattleMode off");
    }
    bool LobbyBattleMode() const override { return BattleMode; }
    void LobbySetTab(const std::string& tab) override;
    std::string LobbyActiveTab() override { return ActiveTab; }
    bool FriendTabVisible() override { return FriendTabShown; }
    void RefreshFriends() override { Record("RefreshFriends"); }
    void ApplyAccount(const Account& account) override;
    void LobbyOnBattleFinish() override { Record("LobbyOnBattleFinish"); }
    void FadeInReplayPopups() override { Record("FadeInReplayPopups"); }
    void TeamPlayRoomFadeIn() override { Record("TeamPlayRoomFadeIn"); }
    void PlayResultMotion(bool challenge, const BattleResult&) override
    {
        Record(challenge ? "ResultMotion challenge" : "ResultMotion battle");
    }
    void CheckGuides(const BattleResult&) override { Record("CheckGuides"); }
    void HudShow(bool show) override { Record(show ? "HudShow" : "HudHide"); }
    void HideHud() override { Record("HideHud"); }
    void HudPlayIntroAnim(bool fastEnter, std::function<void()> onEnd) override;
    void HudPlayOutroAnim() override { Record("HudOutro"); }
    void HudTick() override { Record("HudTick"); }
    void HudSystemMessage(const std::string& textKey) override { Record("SystemMessage " + textKey); }
    void OpenChat() override { Record("OpenChat"); }
    void ClearChat() override { Record("ClearChat"); }
    void ShowEmoticon(int32_t playerIndex, int32_t emoticonIndex) override
    {
        Record("Emoticon " + std::to_string(playerIndex) + " " + std::to_string(emoticonIndex));
    }
    void HudWatchingCount(int32_t count) override { Record("WatchingCount " + std::to_string(count)); }
    void HudNetworkWarning(double seconds) override;
    void ZoomCamera(bool zoomIn, bool replayMode) override;
    void OpenIntroLayer(const std::string& layer, const std::string& templ, const BattlePlayer* player,
                        bool fastEnter, std::function<void()> onFinish) override;
    void OpenResultLayer(const std::string& layer, const std::string& templ, const BattlePlayer* player,
                         const BattleResult& result, std::shared_ptr<Account> newAccount,
                         std::function<void(const BattleResult&, std::shared_ptr<Account>)> onEnd) override;
    void Analytics(const std::string& event,
                   const std::vector<std::pair<std::string, std::string>>& params) override;
    bool TutorialRunning() override { return Tutorial; }
    void TutorialOnReturnToLobby(const BattleResult&, std::shared_ptr<Account>) override
    {
        Record("TutorialOnReturnToLobby");
    }
    void TutorialSetBattleStarted() override { Record("TutorialSetBattleStarted"); }
    std::string LobbyUserName() override { return UserName; }
    std::string LobbyCorpsName() override { return CorpsName; }
    void MatchEnterMatch(bool teamPlay) override { Record(teamPlay ? "EnterMatch teamPlay" : "EnterMatch"); }
    void MatchLeaveMatch() override { Record("LeaveMatch"); }
    void MatchWaitAIMode(bool show) override { Record(show ? "WaitAIMode on" : "WaitAIMode off"); }

    OstrelLib::CallLog Calls;
    std::string ArenaName = "Arena";
    std::string ActiveTab = "Battle";
    bool FriendTabShown = false;
    bool BattleMode = false;
    bool Tutorial = false;
    std::string UserName = "Player";
    std::string CorpsName;
    std::shared_ptr<Account> ResultAccount;  // what the result layer hands over

private:
    void Record(std::string call) { Calls.Record(std::move(call)); }
};

namespace MatchUIHandler {

// The screens the flow drives; none: every call does nothing. Headless runs install a HeadlessMatchScreens.
void SetScreens(std::shared_ptr<IMatchScreens> screens);
IMatchScreens* Screens();
const std::shared_ptr<IMatchScreens>& SharedScreens();

// The match-making overlay that the match room drives.
void EnterMatch(bool teamPlay);
void LeaveMatch();
void WaitAIMode(bool show);

void EnterBattle(const std::string& enterMessage, bool hideName);
void LoadingBattle(float percentage);
// `tutorialRun`: the local simulator runs the tutorial.
void StartBattle(const BattleView& view, const BattlePlayer* player, bool fastEnter,
                 bool tutorialRun = false);
void FinishBattle(const BattleView& view);
void ResultBattle(const BattleView& view, const BattlePlayer* player, const BattleResult& result,
                  std::shared_ptr<Account> newAccount);
void ReturnToLobby(const BattleView& view, const BattleResult& result, std::shared_ptr<Account> account,
                   ReplayViewType viewType);
// Clears the tank-ace host during the return to the lobby when one exists; installed by the host, which
// sits above the rooms (none: nothing to clear).
std::function<void()>& ClearDozadiRidHook();

}  // namespace MatchUIHandler
}  // namespace Torka
