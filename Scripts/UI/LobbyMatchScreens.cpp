/*
 * Carries the match flow's calls to the lobby's real UI: the matching overlay, the tabs, the fade,
 * the popups, the tutorial and the reward motions. Many overrides call the HUD base first and then
 * act on the matching UI object if it is there, so the flow still works when the overlay or the
 * lobby is missing. Fade and the two layer openers choose one side instead, since the base would
 * carry out the same request itself; on the lobby's side they record the call on their own.
 * Queries read the live object, and some fall back to the base's answer.
 */
#include "Scripts/UI/LobbyMatchScreens.h"
#include "Scripts/UI/BattleHistory/BattleHistoryUI.h"
#include "Scripts/UI/FeaturedReplay/FeaturedReplayPopupUI.h"
#include "Scripts/UI/UserGuide.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/Platform.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/MatchUI.h"
#include "Scripts/UI/Social/SocialUI.h"
#include "Scripts/UI/TeamPlayIntroUI.h"
#include "Scripts/UI/TeamPlayRoomUI.h"
#include "Scripts/UI/Tutorial/Tutorial.h"

#include <fmt/format.h>

namespace Torka {

// Keeps a ref rather than ownership, so the methods below fetch the lobby anew and test it each
// time.
LobbyMatchScreens::LobbyMatchScreens(LobbyUI& lobby) : mLobby(&lobby) {}

// Must run after the battle tab exists, as the overlay is created on that tab. The handler and the
// caller both receive the shared screens object.
std::shared_ptr<LobbyMatchScreens> LobbyMatchScreens::Install(LobbyUI& lobby)
{
    auto screens = std::make_shared<LobbyMatchScreens>(lobby);
    // Without a battle tab mMatchUI stays empty, and the match calls then go no further than the
    // base.
    if (BattleUI* tab = lobby.GetTab<BattleUI>())
        screens->mMatchUI = MatchUI::Create(*tab);
    MatchUIHandler::SetScreens(screens);
    return screens;
}

void LobbyMatchScreens::MatchEnterMatch(bool teamPlay)
{
    HudMatchScreens::MatchEnterMatch(teamPlay);
    if (MatchUI* overlay = Overlay())
        overlay->EnterMatch(teamPlay);
}

// The party room is faded in even when there is no overlay, because that step does not depend on
// it.
void LobbyMatchScreens::MatchLeaveMatch()
{
    HudMatchScreens::MatchLeaveMatch();
    if (MatchUI* overlay = Overlay())
        overlay->LeaveMatch();
    // A party that left match-making is back in its room.
    TeamPlayRoomUI::FadeIn();
}

void LobbyMatchScreens::MatchWaitAIMode(bool show)
{
    HudMatchScreens::MatchWaitAIMode(show);
    if (MatchUI* overlay = Overlay())
        overlay->ShowAIModeButton(show);
}

void LobbyMatchScreens::MatchEnterBattle(const std::string& message, bool hideName)
{
    HudMatchScreens::MatchEnterBattle(message, hideName);
    if (MatchUI* overlay = Overlay())
        overlay->EnterBattle(message, hideName);
}

void LobbyMatchScreens::MatchSetLoadingGauge(float percentage)
{
    HudMatchScreens::MatchSetLoadingGauge(percentage);
    if (MatchUI* overlay = Overlay())
        overlay->SetLoadingGauge(percentage);
}

void LobbyMatchScreens::MatchReset()
{
    HudMatchScreens::MatchReset();
    if (MatchUI* overlay = Overlay())
        overlay->Reset();
}

// Gives an empty name without an overlay; the base is not asked. OpenIntroLayer passes this name
// on to the intro it opens.
std::string LobbyMatchScreens::MatchArenaName()
{
    const MatchUI* overlay = Overlay();
    return overlay != nullptr ? overlay->GetArenaName() : std::string();
}

void LobbyMatchScreens::PlayUISound(const std::string& sound)
{
    HudMatchScreens::PlayUISound(sound);
    LobbyUtil::PlayUISound(sound);
}

// Either the base or LobbyFunc runs the callbacks, not both, which is why they can be moved into
// whichever branch is taken.
void LobbyMatchScreens::Fade(float seconds, std::function<void()> middle, std::function<void()> end)
{
    // Without the fade cover (no boot layers) the fade ends at once, as the headless screens do.
    if (UIManager() == nullptr || UIManager()->GetLayer<LobbyFunc>() == nullptr) {
        HudMatchScreens::Fade(seconds, std::move(middle), std::move(end));
        return;
    }
    // The base is bypassed on this path, so the call is recorded by hand; a fade of 0.5 seconds is
    // noted as "Fade 0.5".
    Calls.Record(fmt::format("Fade {}", seconds));
    LobbyFunc::Fade(std::move(middle), std::move(end), seconds);
}

// Reduces the notch type to a yes or no: each value other than None counts as different.
bool LobbyMatchScreens::IsDiffrentFromSafeArea()
{
    return LobbyUtil::IsDiffrentFromSafeArea() != LobbyUtil::ENotchType::None;
}

void LobbyMatchScreens::SetStatusBar(bool show)
{
    HudMatchScreens::SetStatusBar(show);
    Host::Device::SetStatusBarVisible(show);
}

// Lifts the global block whoever set it, since LobbyFunc keeps a flag and not a count.
void LobbyMatchScreens::UnblockUI()
{
    HudMatchScreens::UnblockUI();
    LobbyFunc::UnblockUI();
}

void LobbyMatchScreens::CancelYesNoPopup()
{
    HudMatchScreens::CancelYesNoPopup();
    YesNoPopupUI::FindAndCancel();
}

void LobbyMatchScreens::LobbySetBattleMode(bool battle)
{
    HudMatchScreens::LobbySetBattleMode(battle);
    if (LobbyUI* lobby = mLobby.Get())
        lobby->SetBattleMode(battle);
}

// The lobby's own mode wins while the lobby exists; after that the mode known to the base is
// returned.
bool LobbyMatchScreens::LobbyBattleMode() const
{
    const LobbyUI* lobby = mLobby.Get();
    return lobby != nullptr ? lobby->IsBattleMode() : HudMatchScreens::LobbyBattleMode();
}

// The base receives the name as it came. A name that is no LobbyTab leaves the current tab as it
// is.
void LobbyMatchScreens::LobbySetTab(const std::string& tab)
{
    HudMatchScreens::LobbySetTab(tab);
    if (LobbyUI* lobby = mLobby.Get())
        if (const auto parsed = OstrelLib::LEnum<LobbyTab>::TryParse(tab))
            lobby->ChangeTab(*parsed);
}

std::string LobbyMatchScreens::LobbyActiveTab()
{
    const LobbyUI* lobby = mLobby.Get();
    // A negative index means that no tab is active, and it must not reach the enum cast below.
    if (lobby == nullptr || lobby->ActiveTab() < 0)
        return HudMatchScreens::LobbyActiveTab();
    return std::string(OstrelLib::LEnum<LobbyTab>::ToString(static_cast<LobbyTab>(lobby->ActiveTab())));
}

// False when any link of the chain is missing: the lobby, its social page or the friends tab.
bool LobbyMatchScreens::FriendTabVisible()
{
    const LobbyUI* lobby = mLobby.Get();
    SocialUI* social = lobby != nullptr ? lobby->GetTab<SocialUI>() : nullptr;
    const FriendTab* tab = social != nullptr ? social->FriendTab() : nullptr;
    return tab != nullptr && tab->IsTabVisible();
}

// Sends the request whether or not the tab is visible; a caller that cares asks FriendTabVisible
// first.
void LobbyMatchScreens::RefreshFriends()
{
    const LobbyUI* lobby = mLobby.Get();
    SocialUI* social = lobby != nullptr ? lobby->GetTab<SocialUI>() : nullptr;
    if (FriendTab* tab = social != nullptr ? social->FriendTab() : nullptr)
        tab->SendGetFriendsInfoPacket();
}

// The caller lends a const reference, while the account code takes a shared pointer, so it is
// given its own copy.
void LobbyMatchScreens::ApplyAccount(const Account& account)
{
    HudMatchScreens::ApplyAccount(account);
    AccountExt::ApplyToTorkaAccount(std::make_shared<Account>(account));
}

void LobbyMatchScreens::LobbyOnBattleFinish()
{
    HudMatchScreens::LobbyOnBattleFinish();
    if (LobbyUI* lobby = mLobby.Get())
        lobby->OnBattleFinish();
}

void LobbyMatchScreens::FadeInReplayPopups()
{
    HudMatchScreens::FadeInReplayPopups();
    BattleHistoryUI::FadeIn();
    FeaturedReplayPopupUI::FadeIn();
}

void LobbyMatchScreens::TeamPlayRoomFadeIn()
{
    HudMatchScreens::TeamPlayRoomFadeIn();
    TeamPlayRoomUI::FadeIn();
}

// Chooses the reward set by mode: a challenge plays gold, medals and its box, a normal battle
// plays the wider set, which can end with the arena popup. Without a registered motion the result
// goes to the base alone.
void LobbyMatchScreens::PlayResultMotion(bool challenge, const BattleResult& result)
{
    HudMatchScreens::PlayResultMotion(challenge, result);
    if (LobbyMotion* motion = GetLobbyMotion()) {
        if (challenge)
            motion->PlayChallengeModeResult(result);
        else
            motion->PlayBattleResult(result);
    }
}

// The three guides are checked in this order after each result; only the rating prompt looks at
// the result itself.
void LobbyMatchScreens::CheckGuides(const BattleResult& result)
{
    HudMatchScreens::CheckGuides(result);
    UserGuide::CheckFactionChoice();
    UserGuide::CheckRateUsPopup(result);
    UserGuide::CheckBattleFieldUp();
}

// Answers from the tutorial slot alone, so it turns true as soon as a tutorial is set there and
// false once the slot is empty.
bool LobbyMatchScreens::TutorialRunning()
{
    return GetTutorial() != nullptr;
}

void LobbyMatchScreens::TutorialOnReturnToLobby(const BattleResult& result, std::shared_ptr<Account> account)
{
    // The account is passed on unmoved here because the tutorial still needs it below, where it
    // can be moved.
    HudMatchScreens::TutorialOnReturnToLobby(result, account);
    if (Torka::Tutorial* tutorial = GetTutorial())
        tutorial->OnReturnToLobby(result, std::move(account));
}

void LobbyMatchScreens::ZoomCamera(bool zoomIn, bool replayMode)
{
    HudMatchScreens::ZoomCamera(zoomIn, replayMode);
    if (SceneData* scene = GetSceneData())
        scene->ZoomCamera(zoomIn, replayMode);
}

// Two layer types are opened here, the match info and the team-play intro; other types, and a run
// without a layer manager, go to the base. The callback is moved in just one of the three
// branches, since each of them returns or ends the method.
void LobbyMatchScreens::OpenIntroLayer(const std::string& layer, const std::string& templ,
                                       const BattlePlayer* player, bool fastEnter,
                                       std::function<void()> onFinish)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    const bool teamPlay = layer == TeamPlayIntroUI::LayerTypeName();
    if ((layer != "MatchInfoUI" && !teamPlay) || manager == nullptr) {
        // The tank-ace intro is the HUD screens' (also headless).
        HudMatchScreens::OpenIntroLayer(layer, templ, player, fastEnter, std::move(onFinish));
        return;
    }
    // The word "fast" is appended only for a fast entry, so the record tells the two kinds of
    // opening apart.
    Calls.Record(fmt::format("IntroLayer {} {}{}", layer, templ, fastEnter ? " fast" : ""));
    if (teamPlay) {
        MatchScreenUtil::OpenIntro<TeamPlayIntroUI>(*manager, templ, player, MatchArenaName(), fastEnter,
                                                    std::move(onFinish));
        return;
    }
    MatchScreenUtil::OpenIntro<MatchInfoUI>(*manager, templ, player, MatchArenaName(), fastEnter,
                                            std::move(onFinish));
}

// Takes over just the normal match result. The account and the end callback are handed to the
// layer or to the base, whichever opens the result.
void LobbyMatchScreens::OpenResultLayer(
    const std::string& layer, const std::string& templ, const BattlePlayer* player,
    const BattleResult& result, std::shared_ptr<Account> newAccount,
    std::function<void(const BattleResult&, std::shared_ptr<Account>)> onEnd)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (layer != "MatchResultUI" || manager == nullptr) {
        // The challenge results (tank ace included) are the HUD screens' (also headless).
        HudMatchScreens::OpenResultLayer(layer, templ, player, result, std::move(newAccount),
                                         std::move(onEnd));
        return;
    }
    Calls.Record(fmt::format("ResultLayer {} {}", layer, templ));
    MatchScreenUtil::OpenResult<MatchResultUI>(*manager, templ, player, result, std::move(newAccount),
                                               std::move(onEnd));
}

std::string LobbyMatchScreens::LobbyUserName()
{
    const auto& account = GetAccount();
    return account != nullptr ? account->UserName : HudMatchScreens::LobbyUserName();
}

// Empty when there is no lobby or the user has no corps; unlike the user name, it has no fallback
// to the base.
std::string LobbyMatchScreens::LobbyCorpsName()
{
    const LobbyUI* lobby = mLobby.Get();
    const CorpsBasicInfo* corps = lobby != nullptr ? lobby->GetCorpsInfo() : nullptr;
    return corps != nullptr ? corps->Name : std::string();
}

}  // namespace Torka
