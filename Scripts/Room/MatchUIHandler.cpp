/*
 * Turns the moments of a battle into ordered calls on the one installed IMatchScreens, and
 * supplies a recording implementation that runs its callbacks at once. While no screens are
 * installed, the flow functions return without doing anything. Start and return do their work
 * inside a fade's middle callback, and the result layer's end callback leads from ResultBattle to
 * ReturnToLobby, which also clears the rooms and the simulator. Those callbacks may run later, so
 * they carry copies of the view and a plain pointer to the screens, which have to stay installed
 * until then.
 */
#include "Scripts/Room/MatchUIHandler.h"

#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Platform/Analytics.h"
#include "Scripts/Room/ClientFriendlyMatchRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"

#include <fmt/format.h>

namespace Torka {

// ---- HeadlessMatchScreens ----

void HeadlessMatchScreens::MatchEnterBattle(const std::string& message, bool hideName)
{
    Record(fmt::format("MatchEnterBattle \"{}\" {}", message, hideName ? "hidden" : "shown"));
}

void HeadlessMatchScreens::MatchSetLoadingGauge(float percentage)
{
    Record(fmt::format("LoadingGauge {}", percentage));
}

// Both callbacks finish before Fade returns, so whatever they record follows the fade's own line.
void HeadlessMatchScreens::Fade(float seconds, std::function<void()> middle, std::function<void()> end)
{
    Record(fmt::format("Fade {}", seconds));
    if (middle)
        middle();
    if (end)
        end();
}

// The tab is kept as well as recorded, because ReturnToLobby asks for the active tab when it
// decides what to refresh.
void HeadlessMatchScreens::LobbySetTab(const std::string& tab)
{
    ActiveTab = tab;
    Record("LobbyTab " + tab);
}

void HeadlessMatchScreens::ApplyAccount(const struct Account&)
{
    Record("ApplyAccount");
}

// The end callback runs inside this call. In StartBattle that puts the OpenChat line ahead of the
// battle-start message, which is issued after the animation call returns.
void HeadlessMatchScreens::HudPlayIntroAnim(bool fastEnter, std::function<void()> onEnd)
{
    Record(fastEnter ? "HudIntro fast" : "HudIntro");
    if (onEnd)
        onEnd();
}

void HeadlessMatchScreens::HudNetworkWarning(double seconds)
{
    Record(fmt::format("NetworkWarning {:.1f}", seconds));
}

void HeadlessMatchScreens::ZoomCamera(bool zoomIn, bool replayMode)
{
    Record(fmt::format("Zoom {}{}", zoomIn ? "in" : "out", replayMode ? " replay" : ""));
}

void HeadlessMatchScreens::OpenIntroLayer(const std::string& layer, const std::string& templ,
                                          const BattlePlayer* /*player*/, bool fastEnter,
                                          std::function<void()> onFinish)
{
    Record(fmt::format("IntroLayer {} {}{}", layer, templ, fastEnter ? " fast" : ""));
    if (onFinish)
        onFinish();
}

// Hands the result back unchanged together with ResultAccount, not the account passed in.
// ReturnToLobby therefore runs inside ResultBattle, and the lobby's lines come before the
// analytics line.
void HeadlessMatchScreens::OpenResultLayer(
    const std::string& layer, const std::string& templ, const BattlePlayer* /*player*/,
    const BattleResult& result, std::shared_ptr<struct Account> /*newAccount*/,
    std::function<void(const BattleResult&, std::shared_ptr<struct Account>)> onEnd)
{
    Record(fmt::format("ResultLayer {} {}", layer, templ));
    if (onEnd)
        onEnd(result, ResultAccount);
}

void HeadlessMatchScreens::Analytics(const std::string& event,
                                     const std::vector<std::pair<std::string, std::string>>& params)
{
    // The event goes to the real analytics service when there is one, and is recorded either way.
    if (const auto& analytics = GetAnalytics())
        analytics->LogEvent(event, params);
    std::string line = "Analytics " + event;
    for (const auto& [key, value] : params)
        line += fmt::format(" {}={}", key, value);
    Record(std::move(line));
}

// ---- MatchUIHandler ----

namespace MatchUIHandler {

namespace {

std::shared_ptr<IMatchScreens>& MatchScreensSlot()
{
    static std::shared_ptr<IMatchScreens> screens;
    return screens;
}

// An empty string stands for a battle without a room setting, which callers treat as neither
// challenge nor friendly.
std::optional<BattleRoomSetting> RoomSetting(const BattleView& view)
{
    if (view.RoomSetting.empty())
        return std::nullopt;
    return BattleRoomSetting(view.RoomSetting, GetGameData());
}

}  // namespace

void SetScreens(std::shared_ptr<IMatchScreens> screens)
{
    MatchScreensSlot() = std::move(screens);
}

IMatchScreens* Screens()
{
    return MatchScreensSlot().get();
}

// Gives the owning pointer to callers that need to share ownership. It refers to the slot itself,
// so it shows later SetScreens calls too.
const std::shared_ptr<IMatchScreens>& SharedScreens()
{
    return MatchScreensSlot();
}

void EnterMatch(bool teamPlay)
{
    if (IMatchScreens* s = Screens())
        s->MatchEnterMatch(teamPlay);
}

void LeaveMatch()
{
    if (IMatchScreens* s = Screens())
        s->MatchLeaveMatch();
}

void WaitAIMode(bool show)
{
    if (IMatchScreens* s = Screens())
        s->MatchWaitAIMode(show);
}

void EnterBattle(const std::string& enterMessage, bool hideName)
{
    if (IMatchScreens* s = Screens()) {
        s->MatchEnterBattle(enterMessage, hideName);
        s->PlayUISound("matchSuccess");
    }
}

void LoadingBattle(float percentage)
{
    if (IMatchScreens* s = Screens())
        s->MatchSetLoadingGauge(percentage);
}

void StartBattle(const BattleView& view, const BattlePlayer* player, bool fastEnter, bool tutorialRun)
{
    IMatchScreens* s = Screens();
    if (!s)
        return;
    // For the camera, a watched battle counts as a replay.
    const bool replayMode = view.ReplayMode || view.WatchingMode;
    // The view is copied since the middle may run after the caller has gone on. The player is only
    // a pointer and has to be valid still when the intro layer opens.
    s->Fade(1.0f,
            [s, view, player, fastEnter, tutorialRun, replayMode] {
                if (s->IsDiffrentFromSafeArea())
                    s->SetStatusBar(false);
                s->MatchReset();
                const std::string arenaName = s->MatchArenaName();
                (void)arenaName;  // shown by the intro layer
                const auto setting = RoomSetting(view);
                const bool challenge = setting && setting->IsChallenge();
                // This is also what lets an online room tick, as LockstepRoom::Tick returns while
                // the lobby is not in battle mode.
                s->LobbySetBattleMode(true);
                s->HudShow(true);
                // Team play wins if both flags are set. Only the ordinary layer has a template;
                // the other two pass an empty one.
                const char* layer = view.TeamPlay    ? "TeamPlayIntroUI"
                                    : view.DozadiRid ? "DozadiRidIntroUI"
                                                     : "MatchInfoUI";
                const char* templ = view.TeamPlay || view.DozadiRid ? "" : "Opposition_Info";
                // The steps are chained: the layer's end starts the HUD animation, and that
                // animation's end opens the chat. The message and sound go out as the HUD
                // animation starts, without waiting for it.
                s->OpenIntroLayer(layer, templ, player, fastEnter,
                                  [s, fastEnter, tutorialRun, challenge, view] {
                                      s->HudPlayIntroAnim(fastEnter, [s, tutorialRun, challenge, view] {
                                          // A tutorial run is told that the battle has started and
                                          // gets no chat. Otherwise chat opens only for a battle
                                          // that is not a replay, a challenge or a watched one.
                                          if (tutorialRun)
                                              s->TutorialSetBattleStarted();
                                          else if (!view.ReplayMode && !challenge && !view.WatchingMode)
                                              s->OpenChat();
                                      });
                                      s->HudSystemMessage("Battle.Intro.BattleStart");
                                      s->PlayUISound("battleStart");
                                  });
                s->ZoomCamera(true, replayMode);
                s->UnblockUI();
            },
            {});
}

void FinishBattle(const BattleView& view)
{
    if (IMatchScreens* s = Screens()) {
        s->ZoomCamera(false, view.ReplayMode);
        s->HudPlayOutroAnim();
        s->HudSystemMessage("Battle.Result.BattleEnd");
        s->PlayUISound("battleEnd");
    }
}

void ResultBattle(const BattleView& view, const BattlePlayer* player, const BattleResult& result,
                  std::shared_ptr<struct Account> newAccount)
{
    IMatchScreens* s = Screens();
    if (!s)
        return;
    s->CancelYesNoPopup();
    // Read again from the view's string, which decides the layer and also whether the battle is
    // logged.
    const auto setting = RoomSetting(view);
    std::string layer = "MatchResultUI";
    std::string templ = view.TeamPlay ? "TeamPlayResult" : "Opposition_Info";
    // A challenge overrides the team-play choice made above.
    if (setting && setting->IsChallenge()) {
        const bool dozadi = setting->ChallengeMode() == ChallengeMode::dozadiRid;
        layer = dozadi ? "DozadiRid_ResultUI" : "Challenge_ResultUI";
        templ = dozadi ? "" : "Challenge_Result";
    }
    // The layer may change the result before handing it over, so the lobby gets that one and not
    // the result passed in here. The new account is moved away and cannot be used below.
    s->OpenResultLayer(layer, templ, player, result, std::move(newAccount),
                       [view](const BattleResult& upgraded, std::shared_ptr<struct Account> account) {
                           ReturnToLobby(view, upgraded, std::move(account), ReplayViewType::None);
                       });
    // Only battles without a room setting are logged. Scores of 3 to 2 give BattleWin, 2 to 2
    // BattleDraw and 1 to 2 BattleLose.
    if (!setting) {
        const char* event = result.MyScore > result.YourScore    ? "BattleWin"
                            : result.MyScore == result.YourScore ? "BattleDraw"
                                                                 : "BattleLose";
        std::vector<std::pair<std::string, std::string>> params;
        // Without a player the event goes out with no parameters. A faction or alliance value that
        // has no name is sent as an empty string.
        if (player) {
            const Faction faction = player->Faction();
            params = {
                {"Cmdr", player->Category()},
                {"Faction", std::string(OstrelLib::LEnum<Faction>::NameOf(faction).value_or(""))},
                {"Alliance",
                 std::string(
                     OstrelLib::LEnum<Alliance>::NameOf(BattleExtension::Alliance(faction)).value_or(""))}};
        }
        s->Analytics(event, params);
    }
}

// Returns the slot by reference, so the same function serves to install the hook, test it and call
// it.
std::function<void()>& ClearDozadiRidHook()
{
    static std::function<void()> hook;
    return hook;
}

void ReturnToLobby(const BattleView& view, const BattleResult& result,
                   std::shared_ptr<struct Account> account, ReplayViewType viewType)
{
    IMatchScreens* s = Screens();
    if (!s)
        return;
    // The setting and the simulator's modes are read before the fade, because the fade's middle
    // clears the simulator while its end still needs the answers.
    const auto setting = RoomSetting(view);
    const bool challengeMode = setting && setting->ChallengeMode() != ChallengeMode::none;
    const bool friendly = setting && setting->IsFriendlyBattle();
    Simulator* simulator = GetSimulator();
    // Training, replays and watched battles bring no result motion or guides.
    const bool skipResult =
        (simulator && (simulator->IsTrainingMode() || simulator->IsReplayMode())) || view.WatchingMode;
    const bool watching = view.WatchingMode;
    s->Fade(
        1.0f,
        [s, challengeMode, simulator, viewType, friendly, watching] {
            if (s->IsDiffrentFromSafeArea())
                s->SetStatusBar(true);
            s->ClearChat();
            s->LobbySetBattleMode(false);
            // The captured simulator pointer is only compared with null in this callback. A
            // challenge run by the local simulator leaves the tab as it is.
            if (challengeMode && !simulator)
                s->LobbySetTab("Challenge");
            s->HideHud();
            s->FadeInReplayPopups();
            // Comes after the challenge tab, so it has the last word on the tab when both apply.
            if (viewType == ReplayViewType::CorpsFeaturedReplay)
                s->LobbySetTab("Corps");
            // A friendly battle this client played: its room is open for the next one.
            if (friendly && !watching && !simulator)
                if (ClientRoom* hub = Room(); hub && hub->FriendlyMatchRoom())
                    hub->FriendlyMatchRoom()->Rematch();
            s->MatchReset();
            // The battle that ends lets go of its room, so that the hub takes the next one; a spectator
            // tells the server it left. The tank-ace host is cleared here.
            if (ClientRoom* hub = Room()) {
                if (ClientBattleRoom* battle = hub->BattleRoom())
                    battle->Clear();
                if (ClientWatchRoom* watch = hub->WatchRoom())
                    watch->Clear();
            }
            // Fetched anew, as the simulator may have changed between the start of the fade and
            // this point.
            if (Simulator* current = GetSimulator())
                current->Clear();
            if (ClearDozadiRidHook())
                ClearDozadiRidHook()();
        },
        [s, result, account, skipResult, watching, challengeMode] {
            // A running tutorial takes over the return, with the result and the account, so none
            // of the lobby steps below happen.
            if (s->TutorialRunning()) {
                s->TutorialOnReturnToLobby(result, account);
                return;
            }
            if (account) {
                // A spectator back on the Corps tab with the friend list visible gets that list
                // refreshed instead of the account applied.
                if (watching && s->LobbyActiveTab() == "Corps" && s->FriendTabVisible())
                    s->RefreshFriends();
                else
                    s->ApplyAccount(*account);
            }
            if (!skipResult) {
                s->PlayResultMotion(challengeMode, result);
                s->CheckGuides(result);
            }
            // Runs for skipped results too, so the lobby learns of the end of every battle outside
            // the tutorial.
            s->LobbyOnBattleFinish();
            s->TeamPlayRoomFadeIn();
        });
}

}  // namespace MatchUIHandler
}  // namespace Torka
