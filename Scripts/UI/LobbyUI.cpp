/*
 * Builds the lobby's pages, switches between them and keeps them in step with the player's
 * account. Tab presses, swipes and the reset hook end in ChangeTab, which tells the old and the
 * new page. Account changes enter through OnAccountUpdated: it works out the current faction's
 * data, publishes the values to the lobby's node and then calls the pages, so pages read finished
 * state. Event lists are corrected locally first and confirmed with the server by a throttled
 * request, which the one-second heartbeat retries. InitAsync must add the pages in LobbyTab order
 * before a tab can open, and the heartbeat counts only after a complete account update.
 */
#include "Scripts/UI/LobbyUI.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Host/Analytics.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/Platform/LocalNotification/LocalNotificationControl.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Room/ClientLobbyRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/Events.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/Advertisement.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/ScreenHooks.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/Challenge/ChallengeLobbyUI.h"
#include "Scripts/UI/Deck/DeckCmdrUI.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/FriendlyMatchPopupUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMatchScreens.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"
#include "Scripts/UI/SelectFactionUI.h"
#include "Scripts/UI/SettingUI.h"
#include "Scripts/UI/Shop/ShopUI.h"
#include "Scripts/UI/Social/CorpsBoxPanel.h"
#include "Scripts/UI/Social/CorpsChatUI.h"
#include "Scripts/UI/Social/CorpsInfoTab.h"
#include "Scripts/UI/Social/CorpsJoinPopupUI.h"
#include "Scripts/UI/Social/CorpsRequestCardPopupUI.h"
#include "Scripts/UI/Social/SocialUI.h"
#include "Scripts/UI/TipUI.h"
#include "Scripts/UI/Tooltip/Tooltip.h"
#include "Scripts/UI/Tutorial/Tutorial.h"
#include "Scripts/UI/UIHighlight.h"
#include "Scripts/UI/UserGuide.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <utility>

namespace Torka {

namespace {

// The badges' view of the lobby's own screens: the corps home tab's chat view and crate panel, the
// lobby room's invitations and the card-request rule.
UIHighlight::LobbySources LobbyHighlightSources(LobbyUI& lobby)
{
    // The sources are callbacks, asked at each badge refresh instead of being copied once. Two of
    // them hold the lobby by reference, so the UIHighlight that keeps them must not outlive it.
    UIHighlight::LobbySources sources;
    sources.CurrentFactData = [&lobby] { return lobby.CurrentFactData(); };
    // Looks the corps tab up again at each call, since the page or its inner tab may not exist
    // yet; the users below turn a null into 0 messages or no crate grade.
    const auto infoTab = [&lobby]() -> CorpsInfoTab* {
        const SocialUI* social = lobby.GetTab<SocialUI>();
        return social != nullptr ? social->InfoTab() : nullptr;
    };
    sources.ChatNewMessageCount = [infoTab] {
        const CorpsInfoTab* tab = infoTab();
        return tab != nullptr && tab->ChatUI() != nullptr ? tab->ChatUI()->NewMessageCount() : 0;
    };
    sources.CorpsBoxRewardGrade = [infoTab]() -> std::optional<std::string> {
        const CorpsInfoTab* tab = infoTab();
        if (tab == nullptr || tab->CorpsBoxPanel() == nullptr)
            return std::nullopt;
        return tab->CorpsBoxPanel()->WaitingBoxGrade();
    };
    sources.ValidInvitationCount = [] {
        const ClientRoom* room = Room();
        const ClientLobbyRoom* lobbyRoom = room != nullptr ? room->LobbyRoom() : nullptr;
        return lobbyRoom != nullptr ? lobbyRoom->CountValidInvitation() : 0;
    };
    sources.CanRequestCard = [] { return CorpsRequestCardPopupUI::CanRequestCard(); };
    return sources;
}

}  // namespace

namespace {

using Nimbra::NimbraValue;

std::string TabName(LobbyTab tab)
{
    return std::string(OstrelLib::LEnum<LobbyTab>::ToString(tab));
}

// Takes either kind of pass. True also means the pointer is not null, which lets OnAccountUpdated
// and PublishAccount read CommanderPass without testing it again.
bool PassHeld(const auto& pass)
{
    return pass != nullptr && !pass->IsExpired();
}

}  // namespace

// ---- LobbyTabPage

void LobbyTabPage::Init(LobbyUI& /*lobby*/, Nimbra::NimbraDatayard* /*dataParent*/) {}

// A page whose Lobby() is null or of another type counts as inactive. Otherwise the lobby compares
// this page's address with that of its active page.
bool LobbyTabPage::IsActivePage() const
{
    const auto* lobby = dynamic_cast<const LobbyUI*>(Lobby());
    return lobby != nullptr && lobby->IsActivePage(*this);
}

// ---- NavBarUI

void NavBarUI::Init(int32_t panelDepth, std::function<void(LobbyTab)> onTabChange)
{
    // Stored before "SelectTab" is published, so a press always finds the callback set. The bar
    // decides nothing itself: the lobby hears the press and reports the result back through
    // SyncTabIndex.
    mOnTabChange = std::move(onTabChange);
    mDatayard = Owner().GetComponent<Nimbra::NimbraDatayard>();
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("SelectTab",
                  NimbraValue::Function([this](const std::string& index) { OnSelectTab(index); }));
    if (Host::Panel* panel = Owner().GetComponent<Host::Panel>())
        OstrelLib::Engine::LUILayerBase::NormalizeDepth(*panel, panelDepth);
    AdjustResolutionAnchor();
}

// Turns the text from the widget into a tab. The whole text must be a number: "3" gives tab 3,
// while "", "x" and "3a" fall back to Battle. The 3a case needs the test at == end, because
// from_chars would accept the leading 3.
void NavBarUI::OnSelectTab(const std::string& index)
{
    int32_t tab = static_cast<int32_t>(LobbyTab::Battle);
    int32_t parsed = 0;
    const char* end = index.data() + index.size();
    if (const auto [at, ec] = std::from_chars(index.data(), end, parsed); ec == std::errc{} && at == end)
        tab = parsed;
    if (mOnTabChange)
        mOnTabChange(static_cast<LobbyTab>(tab));
}

// Only publishes the index for the widgets and never calls mOnTabChange, so ChangeTab can call it
// without starting another tab change.
void NavBarUI::SyncTabIndex(LobbyTab tab)
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("CurrentTabIndex", static_cast<int32_t>(tab));
}

void NavBarUI::SetVisible(bool visible)
{
    Owner().SetActive(visible);
}

void NavBarUI::AdjustResolutionAnchor()
{
    LobbyUtil::BasicAdjustResolutionAnchor(*this);
}

// ---- LobbyUI

LobbyUI::LobbyUI() = default;
// Copies the base alone. Pages, node, account data and the BGM token are not carried over, so
// destroying a copy can't remove the source's subscription, and a copy has to go through InitAsync
// itself.
LobbyUI::LobbyUI(const LobbyUI& other) : Cloneable(other) {}
// The event belongs to no lobby instance and outlives this one, so the handler added in InitAsync
// has to be taken out here.
LobbyUI::~LobbyUI()
{
    SettingUI::OnChangedBGMFlag().Remove(mBGMFlagToken);
}

std::vector<std::string> LobbyUI::GetPreloadResources()
{
    return {"Widgets/Lobby",  "Widgets/Shop",           "Widgets/Deck", "Widgets/Battle",
            "Widgets/Social", "Widgets/ChallengeLobby", "Widgets/Match"};
}

// A routine that spreads the set-up over several frames, so that creating the page templates
// doesn't fall into a single one. Between the yields the lobby is half built: GetTab returns null
// for pages not added yet, and the navigation bar and badges come only after the last page. Code
// that can run meanwhile must expect these nulls.
Host::Routine LobbyUI::InitAsync()
{
    // 1. The node, its actions, the swiped frame and the session's reset hook.
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), NimbraRoot());
    mDatayard = &node;
    // These actions hold a bare this, unlike the server and dialog callbacks further down, which
    // hold a Ref. They rely on the node not calling them once the lobby is gone.
    node.Set("ChangeFaction", NimbraValue::Function([this] { OnChangeFactionButton(); }));
    node.Set("ChangeFactionHold", NimbraValue::Function([this] { OnChangeFactionHoldButton(); }));
    node.Set("ChangeFactionFast",
             NimbraValue::Function([this](const std::string& dir) { OnChangeFactionFastButton(dir); }));
    node.Set("Setting", NimbraValue::Function([this] { OnSettingButton(); }));
    node.Set("StartTraining", NimbraValue::Function([this] { OnStartTrainingButton(); }));
    node.Set("GoToShop",
             NimbraValue::Function([this](const std::string& itemType) { OnGoToShopButton(itemType); }));
    OstrelLib::Engine::LUILayerManager* manager = Manager();
    if (const auto frames = Owner().GetComponentsInChildren<OstrelLib::Engine::LSwipeFrame>(true);
        !frames.empty())
        mSwipeFrame = frames.front();
    // A swipe reports a page index, which is cast straight to LobbyTab. This works only while the
    // frame's page order equals the enum's values. The sound stays silent when ChangeTab refuses.
    if (OstrelLib::Engine::LSwipeFrame* frame = mSwipeFrame.Get())
        frame->Init(manager != nullptr ? manager->UICamera() : nullptr, [this](int32_t page) {
            if (ChangeTab(static_cast<LobbyTab>(page)))
                PlayUISound1();
        });
    InstallResetHook();
    co_yield nullptr;

    // 2. to 6. One page a frame.
    for (const auto& [tab, templateName] :
         {std::pair{LobbyTab::Shop, "Shop"}, std::pair{LobbyTab::Deck, "Deck"},
          std::pair{LobbyTab::Battle, "Battle"}, std::pair{LobbyTab::Corps, "Social"},
          std::pair{LobbyTab::Challenge, "ChallengeLobby"}}) {
        // The order of the list above is binding: AddTab appends to mTabs and to the frame, while
        // GetTab and SlideToPage use the LobbyTab value as the index. A new tab has to go in at
        // the position its enum value names.
        AddTab(tab, templateName);
        co_yield nullptr;
    }

    // 7. The depths, the navigation bar, the badges, the first tab and account update.
    int32_t pagesMax = 0;
    for (const Host::Ref<LobbyTabPage>& page : mTabs)
        if (LobbyTabPage* p = page.Get())
            pagesMax = std::max(pagesMax, p->MaxDepth());
    // Puts the navigation bar above the deepest page. With page depths of 40, 75 and 60 the result
    // is 175; with no live page it is 100. The pages must be in place first, or the maximum misses
    // them.
    mLobbyMaxDepth = pagesMax + 100;
    if (Host::SceneObject* bar = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "NavBar")) {
        NavBarUI& navBar = OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<NavBarUI>(*bar);
        mNavBar = &navBar;
        navBar.Init(mLobbyMaxDepth, [this](LobbyTab tab) { OnTabChangeButton(tab); });
    }
    RecalcMaxDepth();
    // Created before the first ChangeTab and OnAccountUpdated, since both refresh the badges and
    // skip that while the pointer is null. The sources follow at once, ahead of the first refresh.
    mUIHighlight = std::make_shared<UIHighlight>(&node);
    mUIHighlight->SetSources(LobbyHighlightSources(*this));
    // The guide of the widget just clicked, with its anchor's own text.
    node.Set("ClickGuidePopup",
             NimbraValue::Function([] { Tooltip::ShowGuideTooltip(LobbyUtil::PressedWidgetObject()); }));
    // The lobby's action queue, once for the run, on the persistent LobbyFunc layer.
    if (LobbyMotion* motion = LobbyFunc::FindNotifyRoot(); motion != nullptr && GetLobbyMotion() != motion)
        motion->Init();
    // The tab comes before the account update, so the pages get the account's values when one is
    // already active. With no page open before, the frame moves in 0 seconds instead of sliding.
    ChangeTab(LobbyTab::Battle);
    OnAccountUpdated();
    co_yield nullptr;

    // 8. The notched top edge and the maintenance notice.
    if (const auto notch = static_cast<int32_t>(LobbyUtil::IsDiffrentFromSafeArea());
        (notch & static_cast<int32_t>(LobbyUtil::ENotchType::Top)) != 0)
        if (Host::SceneObject* top = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "iosX_Top"))
            if (auto* widget = top->GetComponent<Host::Widget>()) {
                // Reached only if the Top bit is set among the notch flags; a notch on other sides
                // alone leaves this widget where it is.
                widget->AnchorOffsets.w -= 70;
                widget->UpdateAnchors();
            }
    if (Maintenance* maintenance = GetMaintenance();
        maintenance != nullptr && maintenance->IsMaintenanceNotiTime())
        maintenance->RegisterToHeartBeat();
    // The settings screen's music switch replays (or stops) the faction's lobby music.
    SettingUI::OnChangedBGMFlag().Remove(mBGMFlagToken);
    // The old token was removed just above, so running the set-up again leaves one subscription
    // and the music isn't started twice. The Ref yields null after the lobby is destroyed, and the
    // handler then does nothing.
    mBGMFlagToken = SettingUI::OnChangedBGMFlag().Add([self = Host::Ref<LobbyUI>(this)] {
        if (LobbyUI* lobby = self.Get())
            LobbyUtil::PlayLobbyBGM(lobby->mCurrentFaction);
    });
    // The match flow's screens: the matching overlay over the battle tab and the lobby's side of a battle.
    LobbyMatchScreens::Install(*this);
    // The friendly match room's screen.
    FriendlyMatchPopupSlot::Install();
}

void LobbyUI::InstallResetHook()
{
    Host::Ref<LobbyUI> self = this;
    // The hook may be called long after this lobby is gone, hence the Ref. Battle mode ends first,
    // which makes the lobby active again, then the HUD goes, and the Battle tab opens last.
    // ChangeTab still refuses if another layer lies on top.
    ScreenHooks::Set(ScreenHooks::Hook::ResetLobby, [self] {
        LobbyUI* lobby = self.Get();
        if (lobby == nullptr)
            return;
        lobby->SetBattleMode(false);
        HudContext::HideHud();
        lobby->ChangeTab(LobbyTab::Battle);
    });
}

// Chooses the page class for a tab. A component the template already carries is reused, otherwise
// one is added. A tab without its own class gets EmptyTabUI, so the caller always has a page to
// register.
LobbyTabPage& LobbyUI::AddTabPage(LobbyTab tab, Host::SceneObject& pageObj)
{
    if (tab == LobbyTab::Battle)
        return OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<BattleUI>(pageObj);
    if (tab == LobbyTab::Deck)
        return OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<DeckUI>(pageObj);
    if (tab == LobbyTab::Challenge)
        return OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<ChallengeLobbyUI>(pageObj);
    if (tab == LobbyTab::Shop)
        return OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<ShopUI>(pageObj);
    if (tab == LobbyTab::Corps)
        return OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<SocialUI>(pageObj);
    return OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<EmptyTabUI>(pageObj);
}

// Creates one page and registers it in the list and the frame. A missing frame, manager or
// template throws instead of skipping the page, because a gap would shift the index of each later
// page and GetTab would return the wrong one.
void LobbyUI::AddTab(LobbyTab tab, const std::string& templateName)
{
    OstrelLib::Engine::LUILayerManager* manager = Manager();
    OstrelLib::Engine::LSwipeFrame* frame = mSwipeFrame.Get();
    Host::Transform* container = frame != nullptr ? frame->ContainerTm() : nullptr;
    if (manager == nullptr || container == nullptr)
        throw OstrelLib::InvalidOperationError("LobbyUI: the lobby has no page frame for " + templateName);
    Host::SceneObject* object = OstrelLib::LUtil::Instantiate(manager->TemplateFolder() + templateName);
    if (object == nullptr)
        throw OstrelLib::InvalidOperationError("LobbyUI: no page template \"" + manager->TemplateFolder() +
                                               templateName + "\"");
    if (!object->ActiveSelf())
        object->SetActive(true);
    LobbyTabPage& page = AddTabPage(tab, *object);
    // Each page starts one above the lobby's own MaxDepth. The layer is set up before the page
    // goes into mTabs, so code walking the list meets only pages that have their manager and
    // depth.
    page.SetupLayer(*manager, *container, MaxDepth() + 1);
    mTabs.emplace_back(&page);
    frame->AttachDragSource(*object);
    frame->AddPage(*object);
    // Comes last: by now the page is in mTabs and in the frame, so its Init can already find
    // itself through GetTab.
    page.Init(*this, mDatayard.Get());
}

// Run once the login reply is there. The login packet is passed on by address and belongs to the
// caller, so nothing called here may keep that pointer after the call.
void LobbyUI::AfterLogin(const S_Login& loginPkt)
{
    mInitialized = true;
    LobbyFunc::UnblockUI();
    UserGuide::Init();
    CorpsJoinPopupUI::CleanJoinRequestTimer();
    if (LobbyMotion* motion = GetLobbyMotion())
        motion->CheckOnLobbyEnter(LobbyEnterReason::Login, &loginPkt);
    if (auto* battle = GetTab<BattleUI>())
        battle->RefreshEventInfo();
    RefreshLendLeaseEpicEvent();
    Advertisement::Init();
    // The notice arrives as a text key and is turned into text when shown, so it follows the
    // language in use at that moment.
    Advertisement::SetNoticeHandler(
        [](const std::string& textKey) { LobbyUtil::ShowNotify(TextOrId(textKey), false); });
}

void LobbyUI::TemporarilyOverrideLobbyBgMap(int32_t mapIndex, const std::string& arenaName)
{
    if (auto* battle = GetTab<BattleUI>())
        battle->TemporarilyOverrideLobbyBgMap(mapIndex, arenaName);
}

// Brings the lobby up to date after a battle. Corps and challenge data are refreshed before
// LobbyMotion is told of the return, so what it starts finds them renewed.
void LobbyUI::OnBattleFinish()
{
    BeatCorpsInfo();
    RefreshChallengeUI();
    if (LobbyMotion* motion = GetLobbyMotion())
        motion->CheckOnLobbyEnter(LobbyEnterReason::BattleFinish, nullptr);
}

// Runs the corps tab's own beat at once instead of waiting for its next turn. Without a corps, a
// corps page or its info tab nothing happens.
void LobbyUI::BeatCorpsInfo()
{
    if (const SocialUI* social = GetTab<SocialUI>(); HaveCorps() && social != nullptr)
        if (CorpsInfoTab* tab = social->InfoTab())
            tab->DoHeartBeat();
}

// Leaves the challenge page alone unless it is the tab on show and the challenge is open to the
// player.
void LobbyUI::RefreshChallengeUI()
{
    if (ActiveTab() != static_cast<int32_t>(LobbyTab::Challenge))
        return;
    if (auto* challenge = GetTab<ChallengeLobbyUI>();
        challenge != nullptr && !challenge->IsChallengeNotOpened())
        challenge->OnBattleFinish();
}

// Compares each event's time window with the lists the account holds and corrects those lists in
// place. Since the correction is local and immediate, a second call with the same account finds
// nothing to do; a difference shows up again only when a window changes or a server update brings
// old lists back. Skipped while there is no faction data or the faction is still in arena_0.
void LobbyUI::RefreshEventInfo()
{
    // 1.
    const std::shared_ptr<Account>& account = GetAccount();
    const auto& gameData = GetGameData();
    AccountFaction* faction = mCurrentFactData.get();
    if (account == nullptr || gameData == nullptr || faction == nullptr ||
        faction->ArenaNum == ArenaType::arena_0)
        return;
    EventInfo& info = faction->EventInfo;
    // The edits made, as "-id" and "+id" in order: what this refresh would send.
    std::string edits;
    // Builds the text that identifies this set of changes. If event A closes and event B opens,
    // the result is "-A;+B;". An empty text means the lists were already right and no request is
    // needed.
    const auto edited = [&edits](char sign, const std::string& id) {
        edits += sign;
        edits += id;
        edits += ';';
    };
    // 2. The events whose window is not open now leave.
    for (const auto& [id, row] : gameData->EventData) {
        if (row == nullptr || EventInfo::IsProgress(*row, account->TimeZone, 0))
            continue;
        // Account events live in one list shared by all factions, the others in the current
        // faction's EventInfo. Here a missing account list simply means there is nothing to
        // remove; the joining pass below creates it.
        if (DataUtil::IsAccountEvent(row->type)) {
            if (!account->AccountEvent)
                continue;
            // Erasing inside the loop is allowed, because the loop walks gameData->EventData and
            // not this list.
            std::vector<std::string>& joined = *account->AccountEvent;
            const auto found = std::ranges::find(joined, id);
            if (found == joined.end())
                continue;
            joined.erase(found);
            edited('-', id);
            // A closed token event also loses its collected progress, but only when its id was
            // really in the list; events that were never joined don't reach this line.
            if (DataUtil::IsCollectTokenEvent(row->type) && account->CollectEvent != nullptr)
                account->CollectEvent->Reset();
        } else if (info.Remove(id)) {
            edited('-', id);
        }
    }
    // 3. Those open now join.
    for (const auto& [id, row] : gameData->EventData) {
        if (row == nullptr || !EventInfo::IsProgress(*row, account->TimeZone, 0))
            continue;
        if (DataUtil::IsAccountEvent(row->type)) {
            if (!account->AccountEvent)
                account->AccountEvent.emplace();
            std::vector<std::string>& joined = *account->AccountEvent;
            // An id already present is skipped before any state is built. Without this test each
            // refresh would replace the running WinterTokenEvent below with a new one and wipe its
            // progress.
            if (std::ranges::find(joined, id) != joined.end())
                continue;
            joined.push_back(id);
            if (row->type == EventModeType::winterToken) {
                // The holder may be missing on an account that never joined such an event, so it
                // is made first. The WinterTokenEvent is then always a new one, as this is the
                // moment of joining.
                if (account->CollectEvent == nullptr)
                    account->CollectEvent = CollectEvent::New();
                account->CollectEvent->WinterTokenEvent = WinterTokenEvent::New();
            }
            edited('+', id);
        } else if (info.Add(*row, faction->ArenaNum)) {
            edited('+', id);
        }
    }
    // 4.
    if (!edits.empty())
        SendEventRefresh(edits);
}

// Sends the request or parks the change for the heartbeat. The text of the edits isn't part of the
// request, which carries only the faction; it serves to recognise a change that was already
// reported.
void LobbyUI::SendEventRefresh(const std::string& edits)
{
    // One request at a time, and a difference sent already waits for the next 15th beat: a server that
    // sees the windows otherwise answers with the old lists, whose account update finds it again.
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    // Parking replaces what was parked before, so only the newest difference is kept. Beat picks
    // it up at the next 15th beat.
    if (mEventRefreshInFlight || edits == mSentEventEdits) {
        mUnsentEventEdits = edits;
        return;
    }
    // Flag and text are set before Send, so a reply that comes back at once finds them in place
    // and its own refresh is recognised as a repeat.
    mEventRefreshInFlight = true;
    mSentEventEdits = edits;
    mUnsentEventEdits.clear();
    Host::Ref<LobbyUI> self = this;
    comm->Send<S_RefreshEventInfo>(
        "RefreshEventInfo", C_RefreshEventInfo{mCurrentFaction},
        [self](const S_RefreshEventInfo& reply, const std::any&) {
            // Cleared before the account is applied. Applying it leads to another
            // RefreshEventInfo, and a new difference found there could not go out while the flag
            // was still set.
            if (LobbyUI* lobby = self.Get())
                lobby->mEventRefreshInFlight = false;
            if (reply.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(reply.Account);
        },
        [self](int32_t code, const std::any&) {
            if (LobbyUI* lobby = self.Get())
                lobby->mEventRefreshInFlight = false;
            // Negative codes are passed over without a message; the player sees the generic error
            // for codes of 0 and above.
            if (code >= 0)
                LobbyUtil::ShowGenericError();
        });
}

// Starts a new round of the event once per window. Called after login, it does nothing without an
// account, an event row or the account's own record of the event.
void LobbyUI::RefreshLendLeaseEpicEvent()
{
    // 1.
    const std::shared_ptr<Account>& account = GetAccount();
    if (account == nullptr)
        return;
    const std::shared_ptr<EventData> event = BattleUtil::QueryLendLeaseEpicEvent(account->TimeZone);
    if (event == nullptr || account->LendLeaseEpicEvent == nullptr)
        return;
    // 2. An account-wide event, timed in UTC.
    const int32_t now = OstrelLib::LDateTime::Now();
    const auto window = EventInfo::GetEventStartEndTime(*event, EventInfo::AccountEventTimeZone, 0);
    // All comparisons are strict. With a window from 200 to 300, a last update at 100 and the time
    // 250, the round starts. Once the record carries a time of 200 or later, the same window no
    // longer passes, so the flags aren't cleared again.
    const int32_t start = window.Item1;
    const int32_t end = window.Item2;
    // 3.
    if (!(account->LendLeaseEpicEvent->LastUpdatedTime < start && start < now && now < end))
        return;
    if (const std::shared_ptr<LocalData>& local = GetLocalData()) {
        // Both completion marks of the previous round are taken back before the badge refresh
        // below, so that the refresh already works with the cleared flags.
        LocalBitFlagsExt::Set(*local, LocalBitFlags::Complete_EpicLendLease_Button, false);
        LocalBitFlagsExt::Set(*local, LocalBitFlags::Complete_EpicLendLease_Tab, false);
    }
    if (mUIHighlight)
        mUIHighlight->Refresh();
    if (ServerComm* comm = GetServerComm())
        comm->Send<S_UpdateLendLeaseEpicEvent>("UpdateLendLeaseEpicEvent", C_UpdateLendLeaseEpicEvent{},
                                               [](const S_UpdateLendLeaseEpicEvent& reply, const std::any&) {
                                                   // The account is replaced only if the reply has one.
                                                   // Until an update moves LastUpdatedTime past the
                                                   // start, the next login tries again.
                                                   if (reply.Account != nullptr)
                                                       AccountExt::ApplyToTorkaAccount(reply.Account);
                                               });
}

void LobbyUI::OnChangeFactionButton()
{
    OstrelLib::Engine::LUILayerManager* manager = Manager();
    if (manager == nullptr)
        return;
    // The choice comes back at any later time, when the lobby may be gone, so the callback goes
    // through a Ref. A pick of the faction already in use ends at the first test in
    // OnChangeFaction.
    Host::Ref<LobbyUI> self = this;
    if (SelectFactionUI* ui = manager->AddLayer<SelectFactionUI>())
        ui->Init(mDatayard.Get(), mCurrentFaction, [self](Faction faction) {
            if (LobbyUI* lobby = self.Get())
                lobby->OnChangeFaction(faction);
        });
    UserGuide::CompleteFactionChoice();
}

void LobbyUI::OnChangeFactionHoldButton()
{
    OstrelLib::Engine::LUILayerManager* manager = Manager();
    SelectFactionPopupUI* popup = SelectFactionPopupUI::OpenAt(manager, Owner());
    if (popup == nullptr)
        return;
    // Two callbacks are nested here, the choice and the covered moment of the fade, and both can
    // run late. The Ref is copied into each and resolved only in the inner one.
    Host::Ref<LobbyUI> self = this;
    popup->Init(
        mDatayard.Get(),
        [self](Faction faction) {
            // The switch happens while the fade covers the screen.
            LobbyFunc::Fade(
                [self, faction] {
                    if (LobbyUI* lobby = self.Get())
                        lobby->OnChangeFaction(faction);
                },
                {}, 0.3f);
        },
        true, "Sum_SelectFaction_Popup", false);
}

// Moves straight to the neighbouring faction without opening a screen. "Prev" goes backwards, any
// other text forwards.
void LobbyUI::OnChangeFactionFastButton(const std::string& dir)
{
    const std::shared_ptr<Account>& account = GetAccount();
    if (account == nullptr || mCurrentFaction == Faction::none)
        return;
    const bool prev = dir == "Prev";
    Faction next = mCurrentFaction;
    // Tries up to three neighbours and takes the first that the account has with its tutorial
    // finished. If the next one is missing and the second is still at tutorial step 2, the third
    // is chosen. Coming round to the current faction, or to none, ends the search with nothing
    // changed.
    for (int32_t step = 0; step < 3; ++step) {
        next = BattleUtil::GetNextFaction(next, prev);
        if (next == mCurrentFaction || next == Faction::none)
            return;
        const auto found = account->Factions.find(next);
        if (found == account->Factions.end() || found->second == nullptr ||
            found->second->TutorialPhaseStep != 0)
            continue;
        // Keeps further presses out while the faction is switched. The pair must enclose the call,
        // as a second press halfway through would start from a current faction that is about to
        // change.
        LobbyFunc::BlockUI(10);
        OnChangeFaction(next);
        LobbyFunc::UnblockUI();
        return;
    }
}

// Switches by choosing a commander category of the new faction; mCurrentFaction itself isn't
// touched here. OnAccountUpdated derives it from the category, so until that update has run the
// old faction still counts as current. Clearing mCurrentFactData must therefore come before
// SetCmdrCategory.
void LobbyUI::OnChangeFaction(Faction faction)
{
    // 1.
    if (faction == mCurrentFaction)
        return;
    // 2.
    if (auto* deck = GetTab<DeckUI>())
        if (DeckCmdrUI* cmdr = deck->CmdrUI())
            cmdr->InitPassiveSkilInfo();
    // 3. The coming account update counts as a faction change.
    mCurrentFactData = nullptr;
    // 4.
    const std::shared_ptr<Account>& account = GetAccount();
    // Prefers the category remembered on this device for the faction, provided the account really
    // has that commander. A remembered name that is empty or not owned falls back to the faction's
    // first category; if that is missing too, no category is set.
    if (account != nullptr) {
        std::string category;
        if (const std::shared_ptr<LocalData>& local = GetLocalData()) {
            const auto found = local->FactionCategory.find(LobbyUtil::FactionName(faction));
            if (found != local->FactionCategory.end() && !found->second.empty() &&
                account->GetCmdrData(found->second) != nullptr)
                category = found->second;
        }
        if (category.empty())
            if (const std::shared_ptr<CmdrCategoryData> first = BattleUtil::FirstCategory(faction))
                category = first->category;
        // 5.
        if (!category.empty())
            AccountExt::SetCmdrCategory(*account, category);
    }
    // 6.
    UserGuide::Hide();
    // The challenge page is led back to its lobby view before the motion checks start, since what
    // it showed belonged to the faction being left.
    if (auto* challenge = GetTab<ChallengeLobbyUI>())
        challenge->ReturnToLobby(false);
    if (LobbyMotion* motion = GetLobbyMotion())
        motion->CheckOnLobbyEnter(LobbyEnterReason::ChangeFaction, nullptr);
    if (auto* battle = GetTab<BattleUI>()) {
        battle->ResetShowMenuButton();
        battle->RefreshEventInfo();
    }
}

// The single way to change tabs. False means the lobby isn't the top normal layer, so a page can't
// change beneath an open screen. Choosing the open tab again returns true as well, which is why
// the callers play their sound for that too.
bool LobbyUI::ChangeTab(LobbyTab tab)
{
    // 1.
    const OstrelLib::Engine::LUILayerManager* manager = Manager();
    if (manager == nullptr || manager->TopLayerInNormal() != this)
        return false;
    // 2.
    const auto index = static_cast<int32_t>(tab);
    if (index == mActiveTabIndex) {
        if (LobbyTabPage* page = ActiveTabPage())
            page->OnTabReenter();
        return true;
    }
    // 3.
    LobbyTabPage* oldPage = ActiveTabPage();
    // Set before either page is called: in OnTabLeave the old page no longer counts as active, and
    // in OnTabEnter the new one already does. oldPage has to be fetched before this line, as
    // ActiveTabPage goes by this index.
    mActiveTabIndex = index;
    // Slides for 0.3 seconds from one page to another, but jumps when no page was open.
    if (OstrelLib::Engine::LSwipeFrame* frame = mSwipeFrame.Get())
        frame->SlideToPage(index, oldPage != nullptr ? 0.3f : 0.0f);
    if (NavBarUI* navBar = mNavBar.Get())
        navBar->SyncTabIndex(tab);
    if (oldPage != nullptr)
        oldPage->OnTabLeave();
    if (LobbyTabPage* page = ActiveTabPage())
        page->OnTabEnter();
    Host::Analytics::LogScreen(TabName(tab) + "Tab", std::nullopt);
    if (mUIHighlight)
        mUIHighlight->Refresh();
    return true;
}

// Uses the enum value as the position in mTabs. An index past the end gives null, so asking before
// InitAsync has added the page is allowed; callers have to test the result.
LobbyTabPage* LobbyUI::GetTab(LobbyTab tab) const
{
    const auto index = static_cast<std::size_t>(tab);
    return index < mTabs.size() ? mTabs[index].Get() : nullptr;
}

bool LobbyUI::IsActivePage(const LobbyTabPage& page) const
{
    return ActiveTabPage() == &page;
}

// A negative index stands for no tab open yet and gives null, like a page that is not there.
LobbyTabPage* LobbyUI::ActiveTabPage() const
{
    return mActiveTabIndex >= 0 ? GetTab(static_cast<LobbyTab>(mActiveTabIndex)) : nullptr;
}

// Hides or shows the whole lobby around a battle. Deactivating it stops the heartbeat and marks
// the player as away through OnDisable; activating it undoes both through OnEnable. mBattleMode is
// set first, because OnAccountUpdated reads it to keep the lobby music quiet when an update
// arrives during a battle.
void LobbyUI::SetBattleMode(bool battleMode)
{
    mBattleMode = battleMode;
    if (auto* battle = GetTab<BattleUI>())
        battle->ShowBackground(!battleMode);
    SetActive(!battleMode);
    if (!battleMode)
        LobbyUtil::PlayLobbyBGM(mCurrentFaction);
    LobbyUtil::SetScreenSleepMode(battleMode);
    if (LobbyMotion* motion = GetLobbyMotion())
        motion->Notification().SetEnable(!battleMode);
}

// Makes the previous data the same object as the current, so a comparison of the two shows no
// difference until the next account update moves them on.
void LobbyUI::OnCompleteFactionLevelUp()
{
    mPrevFactData = mCurrentFactData;
}

// Null without faction data or when the cache doesn't know the corps. The bare pointer doesn't
// keep the entry alive, so use it at once and don't store it.
const CorpsBasicInfo* LobbyUI::GetCorpsInfo() const
{
    return mCurrentFactData != nullptr ? CorpsCache::Find(mCorpsId).get() : nullptr;
}

// Changes the number shown, never the account. CurrValueId stands for the account's real amount,
// or 0 without an account; any other value is shown as given, so a counter can pass through steps
// in between.
void LobbyUI::SetGoldValue(int32_t value)
{
    const auto& account = GetAccount();
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("TotalGold", value == CurrValueId ? (account != nullptr ? account->TotalGold : 0) : value);
}

void LobbyUI::SetGemValue(int32_t value)
{
    const auto& account = GetAccount();
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("TotalGem", value == CurrValueId ? (account != nullptr ? account->TotalGem : 0) : value);
}

// Without faction data the last published score stays, whereas gold and gem fall back to 0.
void LobbyUI::SetSkillScoreValue(int32_t value)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (mCurrentFactData == nullptr || node == nullptr)
        return;
    node->Set("SkillScore", value == CurrValueId ? mCurrentFactData->SkillScore : value);
}

// Publishes level, bar and text for an experience value that may still lie before the last
// level-up. CurrValueId is exchanged for the real experience first, so the marker itself never
// reaches the sign test.
void LobbyUI::SetFactionLevelValue(int32_t value)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (mCurrentFactData == nullptr || node == nullptr)
        return;
    const FactionLevel& level = mCurrentFactData->FactionLevel;
    if (value == CurrValueId)
        value = level.CurrentExp;
    int32_t shownLevel = level.Level;
    int32_t shownExp = value;
    int32_t need = 0;
    if (value < 0) {
        // Still counting inside the previous level.
        shownLevel = level.Level - 1;
        // A negative value counts up to the level-up at 0. At level 5, with 100 needed for the
        // step from 4 to 5, a value of -20 shows level 4, "80 / 100" and a bar at 0.8.
        need = level.GetNeedExpForLevelUp(-1);
        shownExp = value + need;
    } else {
        need = level.GetNeedExpForLevelUp(0);
    }
    // The maximum text waits until the value reaches 0. While the count is still in the previous
    // level, the normal numbers are shown, so the last climb stays visible.
    if (level.IsMaxLevel() && value >= 0) {
        node->Set("FactionExpStr", TextOrShellText("System.Text.FactionLevelMax", "FactionLevelMax"));
        node->Set("FactionExp", 0.0f);
    } else {
        node->Set("FactionExpStr", std::to_string(shownExp) + " / " + std::to_string(need));
        // A need of 0 gives an empty bar instead of a division by zero. Both sides are cast, since
        // whole-number division would give 0 for each partly filled bar.
        node->Set("FactionExp", need > 0 ? static_cast<float>(shownExp) / static_cast<float>(need) : 0.0f);
    }
    node->Set("FactionLevel", shownLevel);
}

void LobbyUI::OnTabChangeButton(LobbyTab tab)
{
    if (ChangeTab(tab))
        PlayUISound1();
}

void LobbyUI::OnSettingButton()
{
    PlayUISound1();
    SettingUI::Open(mDatayard.Get());
}

// The tab is opened first so that the shop has had its OnTabEnter before it scrolls. When the shop
// is already open, ChangeTab re-enters it and the scroll follows just the same.
void LobbyUI::OnGoToShopButton(const std::string& itemType)
{
    ChangeTab(LobbyTab::Shop);
    if (auto* shop = GetTab<ShopUI>())
        shop->ScrollTo(itemType);
}

void LobbyUI::OnStartTrainingButton()
{
    const auto text = [](const char* key) {
        return TextOrShellText(std::string("System.Message.") + key, key);
    };
    Host::Ref<LobbyUI> self = this;
    // The dialog keeps its default close type, CloseBeforeCallback, so it is closed by the time
    // this runs. The answer can come late, so faction and level are read here and not when the
    // button was pressed.
    YesNoPopupUI::Show(text("TrainingConfirmTitle"), text("TrainingConfirmPopUp"), [self] {
        LobbyUI* lobby = self.Get();
        if (lobby == nullptr)
            return;
        LobbyFunc::BlockUI(3);
        const AccountFaction* data = lobby->mCurrentFactData.get();
        const Faction opponent = BattleExtension::RandomOpponent(lobby->mCurrentFaction);
        // Without faction data the opponent is looked up for level 1. If no deck is found, the
        // block set above has to be lifted here, as no battle follows that would take over.
        auto aiDeck = BattleUtil::FindTrainingAI(opponent, data != nullptr ? data->FactionLevel.Level : 1);
        if (aiDeck == nullptr) {
            LobbyFunc::UnblockUI();
            return;
        }
        Simulator::StartTraining(std::move(aiDeck));
    });
}

// Takes over a changed account. The order carries the meaning: the old data is kept, the new
// derived, the events corrected, the differences noted, the values published, and only then do the
// pages hear of it. A page called earlier would read flags and values of the previous account
// state. It may run again from inside, when a server reply applies an account.
void LobbyUI::OnAccountUpdated()
{
    // 1.
    mPrevFactData = mCurrentFactData;
    // 2.
    const std::shared_ptr<Account> account = GetAccount();
    // The local shared_ptr is a copy, not a reference as in other methods, so this account lives
    // to the end of the method even if a step below puts another in its place.
    if (account == nullptr)
        return;
    const std::string category = AccountExt::GetCmdrCategory(*account);
    if (category.empty())
        return;
    // 3.
    mCurrentCategory = category;
    mCurrentFaction = BattleUtil::GetCmdrFaction(category);
    // A faction the account doesn't hold leaves the data and commander null while mCurrentFaction
    // is already set. The steps below therefore test the data, not the faction.
    const auto found = account->Factions.find(mCurrentFaction);
    mCurrentFactData = found != account->Factions.end() ? found->second : nullptr;
    mCurrentCmdrData = mCurrentFactData != nullptr ? mCurrentFactData->GetCmdr(category) : nullptr;
    // 4.
    RefreshEventInfo();
    // 5.
    mFactionChanged = mPrevFactData == nullptr || mCurrentFactData == nullptr ||
                      mPrevFactData->Faction != mCurrentFactData->Faction;
    // Needs both sides. After a faction switch the previous data is null, so the switch reports a
    // changed faction but not a changed arena, even if the two factions stand in different ones.
    mArenaChanged = mPrevFactData != nullptr && mCurrentFactData != nullptr &&
                    mPrevFactData->ArenaNum != mCurrentFactData->ArenaNum;
    const std::string corpsId = mCurrentFactData != nullptr ? mCurrentFactData->CorpsId : std::string();
    // Compares with the old mCorpsId, so it must come before the assignment below. A faction
    // change counts as a corps change even when both ids are the same or both are empty.
    mCorpsChanged = corpsId != mCorpsId || mFactionChanged;
    mCorpsId = corpsId;
    // 6.
    const AccountFaction* data = mCurrentFactData.get();
    mHaveTorkaPass = data != nullptr && PassHeld(data->TorkaPass);
    mHaveCommanderPass = data != nullptr && PassHeld(data->CommanderPass);
    // Reading through data is allowed because mHaveCommanderPass is true only if data and the pass
    // both exist. An expired pass counts as having no keys.
    mCommanderPassChestKey = mHaveCommanderPass ? data->CommanderPass->RemainedChestKeyCount : 0;
    // 7. The republished values end with the tutorial's value of the current faction.
    PublishAccount(*account);
    Tutorial::UpdatePhaseStep();
    // 8.
    for (const Host::Ref<LobbyTabPage>& page : mTabs)
        if (LobbyTabPage* p = page.Get())
            p->OnAccountUpdated();
    // 9.
    if (const std::shared_ptr<LocalData>& local = GetLocalData()) {
        // Announces only ribbons not yet noted on this device. The full set is stored and saved
        // afterwards, so the next update doesn't repeat them; storing it first would leave nothing
        // new to find.
        for (Ribbon ribbon :
             LobbyUtil::GetNewRibbons(local->NotifiedRibbons, static_cast<int32_t>(account->Ribbons)))
            LobbyUtil::NotifyGetNewRibbon(ribbon);
        local->NotifiedRibbons = static_cast<int32_t>(account->Ribbons);
        local->Save();
    }
    // 10.
    if (mUIHighlight)
        mUIHighlight->Refresh();
    if (!mBattleMode)
        LobbyUtil::PlayLobbyBGM(mCurrentFaction);
    // Comes after the pages have updated. The steps from here on don't change the fields the pages
    // have just read.
    if (GetUserGuide() != nullptr)
        UserGuide::CheckEnoughHaveChallengeMedal();
    if (LocalNotificationControl* notifications = GetLocalNotificationControl())
        notifications->UpdateNotification();
    // 11.
    mFullyLogined = true;
}

// Copies the current fields to the node the widgets read. It relies on OnAccountUpdated having set
// them, and it puts a default for each missing piece, so nothing of the previous faction stays
// behind unless a flag says it is not valid.
void LobbyUI::PublishAccount(const Account& account)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    const AccountFaction* data = mCurrentFactData.get();
    node->Set("UserName", !account.UserName.empty()
                              ? account.UserName
                              : TextOrShellText("Tutorial.Text.TempName", "Tutorial.Text.TempName"));
    node->Set("Faction", LobbyUtil::FactionName(mCurrentFaction));
    node->Set("CurrentCategory", mCurrentCategory);
    node->Set("Selection", BattleUtil::GetCmdrOrder(mCurrentCategory));
    node->Set("LockedCmdr", mCurrentCmdrData == nullptr);
    SetSkillScoreValue(CurrValueId);
    node->Set("ArenaNum", data != nullptr ? static_cast<int32_t>(data->ArenaNum) : 0);
    node->Set("HaveTorkaPass", mHaveTorkaPass);
    node->Set("HaveCommanderPass", mHaveCommanderPass);
    // The mark shows for a held pass whose card choice is still empty. The order of the test
    // matters: the flag guards the access through data.
    node->Set("CommanderPassRedDot", mHaveCommanderPass && data->CommanderPass->PickupCardIds.empty());
    node->Set("HasCommanderPassKey", mCommanderPassChestKey > 0);
    const auto& gameData = GetGameData();
    std::shared_ptr<ArenaData> arena;
    if (gameData != nullptr && data != nullptr)
        if (const auto row = gameData->ArenaData.find(data->ArenaNum); row != gameData->ArenaData.end())
            arena = row->second;
    const bool isLeague = arena != nullptr && arena->leagueLevel != LeagueLevel::none;
    node->Set("IsLeague", isLeague);
    // Name and grade are published only in a league. Outside one the old texts remain in the node,
    // so a widget has to look at "IsLeague" before it shows them.
    if (isLeague) {
        const auto [name, grade] =
            LobbyUtil::SplitLeagueLevel(OstrelLib::LEnum<LeagueLevel>::ToString(arena->leagueLevel));
        node->Set("LeagueName", name);
        node->Set("LeagueGrade", grade);
    }
    node->Set("HaveTutorial", data != nullptr && data->TutorialPhaseStep > 0);
    // Starts at hide and is replaced only if the battle sheet has a team-play row, so missing data
    // keeps the mode out of sight.
    ContentStatus teamPlay = ContentStatus::hide;
    if (gameData != nullptr && gameData->BattleDatasheet != nullptr &&
        gameData->BattleDatasheet->TeamPlayData != nullptr)
        teamPlay = gameData->BattleDatasheet->TeamPlayData->contentStatus;
    node->Set("2v2ContentStatus", std::string(OstrelLib::LEnum<ContentStatus>::ToString(teamPlay)));
    SetGoldValue(CurrValueId);
    SetGemValue(CurrValueId);
    SetFactionLevelValue(CurrValueId);
    node->Set("ShopOpened", BattleUtil::IsShopOpened(data));
    node->Set("ChallengeOpened", BattleUtil::IsChallengeOpened(data));
    node->Set("PresetOpened", BattleUtil::IsCmdrPresetOpened(data));
}

// The active page gets the key first and may use it up, for example for an inner view. Only if it
// declines does the exit question appear; before any page is open the key does nothing.
void LobbyUI::OnBackButton()
{
    // 1.
    LobbyTabPage* page = ActiveTabPage();
    if (page == nullptr || page->HandleBackButton())
        return;
    // 2.
    PlayUISound2();
    const std::string title = TextOrShellText("System.Text.ExitTitle", "ExitTitle");
    const std::string message = TextOrShellText("System.Text.ExitDesc", "ExitDesc");
    // Without a faction the form with a depth is used. That form closes an open confirm dialog
    // instead of adding one, so pressing the key again takes the question away.
    if (mCurrentFaction != Faction::none)
        YesNoPopupUI::Show(title, message, [] { ExitGame(); });
    else
        YesNoPopupUI::Show(
            title, message, [] { ExitGame(); }, 800);
}

void LobbyUI::LocalizeDynamic()
{
    for (const Host::Ref<LobbyTabPage>& page : mTabs)
        if (LobbyTabPage* p = page.Get())
            p->LocalizeDynamic();
    UserGuide::LocalizeDynamic();
    TipUI::RefreshTips();
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->ReservePropagate(true);
}

// Returns the lobby to its state before login. With both data pointers null the next account
// counts as a faction change, and mFullyLogined set to false holds the heartbeat until that
// account has been taken over completely.
void LobbyUI::OnResetAccount()
{
    mCurrentFaction = Faction::none;
    mPrevFactData = nullptr;
    mCurrentFactData = nullptr;
    mCurrentCategory.clear();
    mCurrentCmdrData = nullptr;
    mFullyLogined = false;
    mInitialized = false;
    mCorpsId.clear();
    if (SocialUI* social = GetTab<SocialUI>())
        social->Reset();
    // Forgets both texts. A parked change of the old account would otherwise go out for the next
    // one, and an equal change of the new account would pass as already sent.
    mSentEventEdits.clear();
    mUnsentEventEdits.clear();
}

// Starts the beat anew each time the lobby becomes active. The count lives in the routine, so it
// begins at 0 again after each battle.
void LobbyUI::OnEnable()
{
    mHeartBeatRoutine.Start(this, HeartBeat(this));
    // The friends see the player in the lobby while it shows (not in battle mode).
    if (ClientRoom* hub = Room())
        if (ClientLobbyRoom* room = hub->LobbyRoom())
            room->SetActive(true);
}

// Stops the beat, so neither event checks nor subscribers run while the lobby is hidden. Changes
// parked by SendEventRefresh stay in their field and go out after the return.
void LobbyUI::OnDisable()
{
    mHeartBeatRoutine.Stop();
    if (ClientRoom* hub = Room())
        if (ClientLobbyRoom* room = hub->LobbyRoom())
            room->SetActive(false);
}

// Gets a Ref by value, which the routine keeps across its waits, and resolves it anew each second.
// A destroyed lobby thus ends the loop instead of being used.
Host::Routine LobbyUI::HeartBeat(Host::Ref<LobbyUI> self)
{
    // The beat handed to the subscribers and the event-check beat are one count.
    co_yield Host::Wait::Seconds(1);
    int32_t beat = 0;
    for (;;) {
        LobbyUI* lobby = self.Get();
        if (lobby == nullptr)
            co_return;
        // Seconds before the account is complete aren't counted. With a complete account from the
        // start, beat 0 comes after 1 second and beat 15, the first event check, after 16.
        if (lobby->mFullyLogined) {
            try {
                lobby->Beat(beat);
            } catch (...) {
                // A failing step skips the rest of this beat only.
            }
            // Stands outside the try, so a beat that failed is counted too. Otherwise the same
            // number would be raised again, and a failure at beat 15 would bring that check back
            // each second.
            ++beat;
        }
        co_yield Host::Wait::Seconds(1);
    }
}

// Does the work of one second: subscribers first, the event check on each 15th beat, then the
// lobby room. An exception in one step leaves out those after it until the next beat.
void LobbyUI::Beat(int32_t beat)
{
    mOnHeartBeat.Raise(beat);
    if (beat > 0 && beat % 15 == 0) {
        // A difference held back since the last 15th beat goes out now, unless a fresh one does.
        mSentEventEdits.clear();
        // Taken out before the refresh, because SendEventRefresh clears or overwrites this field.
        // The saved text is needed: if "-A;" was parked, A is already gone from the local list, so
        // the refresh finds no difference and only this text still tells that the server has to be
        // asked.
        const std::string unsent = std::exchange(mUnsentEventEdits, {});
        RefreshEventInfo();
        // Goes out only if the refresh above sent nothing, as one request already covers the whole
        // faction. Without faction data there is no faction to ask for.
        if (!unsent.empty() && !mEventRefreshInFlight && mCurrentFactData != nullptr)
            SendEventRefresh(unsent);
    }
    if (ClientRoom* hub = Room())
        if (ClientLobbyRoom* room = hub->LobbyRoom())
            room->OnHeartBeat(beat);
}

void LobbyUI::RefreshHighlights()
{
    if (mUIHighlight)
        mUIHighlight->Refresh();
}

}  // namespace Torka
