/*
 * Drives the lobby's battle tab: button presses come in as functions published on a data node, and
 * account, arena and event state goes out as values on that same node. Init has to run first,
 * since it stores the lobby, the node, the crate panel and the heartbeat token that the other
 * methods read. After that, OnAccountUpdated republishes what depends on the account, and
 * OnHeartBeat refreshes the timed events while this tab is the active one. The start buttons pass
 * through a chain of checks before the room or a pop-up is reached. Arena and map changes meet in
 * SetLobbyBgMap, which updates both the node and the scene background.
 */
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/BattleHistory/BattleHistoryUI.h"
#include "Scripts/UI/ExhibitionPopupUI.h"
#include "Scripts/UI/FeaturedReplay/FeaturedReplayPopupUI.h"
#include "Scripts/UI/Ranking/RankingUI.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Battle/BattleUtilTables.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/AccountCards.h"
#include "Scripts/Share/Attendance.h"
#include "Scripts/Share/Events.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/ShopInfo.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/AcePopupUI.h"
#include "Scripts/UI/ArenaInfoUI.h"
#include "Scripts/UI/CodePromotionUI.h"
#include "Scripts/UI/Deck/DeckHandler.h"
#include "Scripts/UI/Deck/DeckLendLeaseManager.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/DetailInfo/CmdrPanel2.h"
#include "Scripts/UI/Event/AchievementUI.h"
#include "Scripts/UI/Event/AttendanceBingoPopupUI.h"
#include "Scripts/UI/Event/BoxRewardEventPopupUI.h"
#include "Scripts/UI/Event/DailyQuestPopupUI.h"
#include "Scripts/UI/Event/WinterEventPopupUI.h"
#include "Scripts/UI/LobbyBg.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/MailBoxUI.h"
#include "Scripts/UI/NewsUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Profile/ProfileUI.h"
#include "Scripts/UI/Reward/RewardPanel.h"
#include "Scripts/UI/Shop/ResourceDescPopupUI.h"
#include "Scripts/UI/TeamPlayLaunchUI.h"
#include "Scripts/UI/Tutorial/Tutorial.h"
#include "Scripts/UI/UIHighlight.h"
#include "Scripts/UI/UserGuide.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// Seconds that SetLater waits before it writes to the node after the side menu closes.
constexpr float kMenuLagSec = 0.4f;
// Serves both as the lookup key in RefreshCrossPromotion and as the id handed to the pop-up, so
// the banner and the pop-up refer to the same row.
constexpr const char* kCrossPromotionId = "com.quorvane.hollin";

// The enum's numeric value as text, which RefreshArenaName appends to the localized word for
// arena.
std::string ArenaNumber(ArenaType arena)
{
    return std::to_string(static_cast<int32_t>(arena));
}

// The string table's text of the id; the fallback (the id when none is given) when there is none.
std::string TextOrShellTextOrId(const std::string& id, const OstrelLib::IStringParam* param = nullptr,
                                const std::string& fallback = {})
{
    // A missing string table and an empty translation are treated alike: both leave the text empty
    // and lead to the shell's text below.
    const TorkaString* strings = String();
    std::string text = strings != nullptr ? strings->Get(id, param) : std::string();
    return !text.empty() ? text : LobbyShell::Text(id, fallback.empty() ? id : fallback);
}

// The pop-ups, guides and panels of other screens the tab calls: until they exist each records its call.
void Open(const std::string& call)
{
    LobbyShell::Record(call);
}

// The scene's lobby background, when there is one.
void ShowLobbyBg(bool active)
{
    if (LobbyBg* bg = LobbyBg::Find())
        bg->SetActive(active);
}

// Does nothing when the scene has no lobby background, so SetLobbyBgMap can call it without a
// check.
void UpdateLobbyBgMap(Faction faction, int32_t mapIndex, bool noFade)
{
    if (LobbyBg* bg = LobbyBg::Find())
        bg->UpdateMap(faction, mapIndex, noFade);
}

}  // namespace

// ---- Set-up

void BattleUI::Init(LobbyUI& lobby, Nimbra::NimbraDatayard* dataParent)
{
    mLobby = &lobby;
    // The node sits on the tab's own object, below the given parent or, without one, below the
    // root node. All keys set in this method belong to it.
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), dataParent != nullptr ? dataParent : NimbraRoot());
    // Stored before anything else uses it: ResetShowMenuButton, called near the end of this
    // method, publishes through this handle.
    mDatayard = &node;
    // The stored callbacks capture this handle instead of the raw pointer. A press or heartbeat
    // that arrives when the tab is gone gets null from Get and does nothing.
    Host::Ref<BattleUI> self = this;
    // Captures the node by reference, which holds because the helper is called within Init and is
    // not stored.
    const auto bind = [&node, this](const char* key, void (BattleUI::*action)()) {
        Nimbra::BindAction(node, key, *this, action);
    };
    // A pop-up of another screen: UI sound 1 and its recorded opening.
    const auto popup = [&node, self](const char* key, std::string call) {
        // Unlike the helper itself, the function stored here outlives Init, so it keeps its own
        // copies of the tab handle and the call text.
        node.Set(key, NimbraValue::Function([self, call] {
                     if (BattleUI* tab = self.Get()) {
                         tab->PlayUISound1();
                         Open(call);
                     }
                 }));
    };
    // Faction and corps are read at the moment of the press, so a faction change after Init is
    // picked up.
    node.Set("ShowProfile", NimbraValue::Function([self] {
                 BattleUI* tab = self.Get();
                 LobbyUI* lobby = tab != nullptr ? tab->Lobby() : nullptr;
                 if (lobby != nullptr)
                     ProfileUI::ShowMyProfile(nullptr, lobby->CurrentFaction(), lobby->CorpsId());
             }));
    bind("StartBattle", &BattleUI::OnStartBattleButton);
    bind("StartBattle_2vs2", &BattleUI::OnStartBattle2vs2Button);
    bind("OpenExhibition", &BattleUI::OnOpenExhibitionButton);
    // The category comes from the pressed button as an argument, so one published function serves
    // all the category buttons.
    node.Set("SelectCategory", NimbraValue::Function([self](const std::string& category) {
                 if (BattleUI* tab = self.Get())
                     tab->OnCmdrCategoryButton(category);
             }));
    node.Set("SelectPreset", NimbraValue::Function([self](int32_t index) {
                 if (BattleUI* tab = self.Get())
                     tab->OnCmdrPresetButton(index);
             }));
    bind("CancelMatching", &BattleUI::OnCancelMatchingButton);
    node.Set("ShowRanking", NimbraValue::Function([self] {
                 if (BattleUI* tab = self.Get()) {
                     tab->PlayUISound1();
                     RankingUI::Show(tab->Datayard());
                 }
             }));
    node.Set("ShowAttendancePopup", NimbraValue::Function([self] {
                 BattleUI* tab = self.Get();
                 OstrelLib::Engine::LUILayerManager* manager = UIManager();
                 // Checked before the sound, so a press that cannot open a layer stays silent. The
                 // other layer buttons below follow the same order.
                 if (tab == nullptr || manager == nullptr)
                     return;
                 tab->PlayUISound1();
                 manager->AddLayer<AttendanceBingoPopupUI>(AttendanceBingoPopupUI::TemplateName)
                     ->Init(tab->Datayard(), tab);
             }));
    node.Set("VisibleDailyButton", true);
    node.Set("ShowDailyQuestButton", NimbraValue::Function([self] {
                 BattleUI* tab = self.Get();
                 OstrelLib::Engine::LUILayerManager* manager = UIManager();
                 if (tab == nullptr || manager == nullptr)
                     return;
                 tab->PlayUISound1();
                 if (auto* popup = manager->AddLayer<DailyQuestPopupUI>())
                     popup->Init(tab->Datayard());
             }));
    node.Set("ShowNotice", NimbraValue::Function([self] {
                 BattleUI* tab = self.Get();
                 OstrelLib::Engine::LUILayerManager* manager = UIManager();
                 if (tab == nullptr || manager == nullptr)
                     return;
                 tab->PlayUISound1();
                 if (auto* news = manager->AddLayer<NewsUI>())
                     news->Init(tab->Datayard());
             }));
    node.Set("ShowArenaInfo", NimbraValue::Function([self] {
                 BattleUI* tab = self.Get();
                 LobbyUI* lobby = tab != nullptr ? tab->Lobby() : nullptr;
                 if (lobby == nullptr)
                     return;
                 // The guide step counts as completed by the press itself, before it is known
                 // whether a layer can be opened.
                 UserGuide::CompleteBattleFieldUp();
                 OstrelLib::Engine::LUILayerManager* manager = UIManager();
                 if (manager == nullptr)
                     return;
                 const AccountFaction* data = lobby->CurrentFactData().get();
                 // Without faction data the pop-up opens on arena_0. The same arena is passed for
                 // both arena arguments.
                 const ArenaType arena = data != nullptr ? data->ArenaNum : ArenaType::arena_0;
                 manager->AddLayer<ArenaInfoUI>("Arena_Info")
                     ->Init(lobby->Datayard(), lobby->CurrentFaction(), arena, arena, {});
             }));
    node.Set("ShowAchievement", NimbraValue::Function([self] {
                 BattleUI* tab = self.Get();
                 OstrelLib::Engine::LUILayerManager* manager = UIManager();
                 if (tab == nullptr || manager == nullptr)
                     return;
                 tab->PlayUISound1();
                 if (auto* layer = manager->AddLayer<AchievementUI>())
                     layer->Init(tab->Datayard());
             }));
    node.Set("ShowBattleHistory", NimbraValue::Function([self] {
                 if (BattleUI* tab = self.Get()) {
                     tab->PlayUISound1();
                     BattleHistoryUI::Show(tab->Datayard());
                 }
             }));
    node.Set("ShowMailBox", NimbraValue::Function([self] {
                 BattleUI* tab = self.Get();
                 OstrelLib::Engine::LUILayerManager* manager = UIManager();
                 if (tab == nullptr || manager == nullptr)
                     return;
                 tab->PlayUISound1();
                 if (auto* box = manager->AddLayer<MailBoxUI>())
                     box->Init(tab->Datayard());
             }));
    node.Set("OpenCmdrButton", NimbraValue::Function([self] {
                 BattleUI* tab = self.Get();
                 LobbyUI* lobby = tab != nullptr ? tab->Lobby() : nullptr;
                 if (lobby == nullptr)
                     return;
                 // The tab change comes first, so the commander selection opens with the deck tab
                 // already requested.
                 lobby->ChangeTab(LobbyTab::Deck);
                 if (DeckUI* deck = lobby->GetTab<DeckUI>())
                     deck->OnOpenCmdrButton();
             }));
    bind("ShowMenu", &BattleUI::OnShowMenuButton);
    popup("ShowTorkaPassPopupButton", "TorkaPassPopupUI.Init: TorkaPass_Popup");
    popup("ShowCommanderPassPopupButton", "CommanderPassPopupUI.Init: CommanderPass_Popup");
    // Gives the key a defined value before the first press of a start button, which overwrites it
    // with the result of the maintenance check.
    node.Set("ServerDownNotified", false);
    node.Set("isFriendlyBattle", false);
    node.Set("ShowFeaturedReplay", NimbraValue::Function([self] {
                 BattleUI* tab = self.Get();
                 if (tab == nullptr)
                     return;
                 // Opening the list clears the mark that RefreshFeaturedReplay sets on the first
                 // heartbeat of a new day.
                 if (Nimbra::NimbraDatayard* own = tab->Datayard())
                     own->Set("NewFeaturedRefreshed", false);
                 FeaturedReplayPopupUI::Show(tab->Datayard());
             }));
    node.Set("OnBoxRewardEventButton", NimbraValue::Function([self] {
                 BattleUI* tab = self.Get();
                 LobbyUI* lobby = tab != nullptr ? tab->Lobby() : nullptr;
                 const AccountFaction* data = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
                 // The event is tested again on the press, because the button's visibility is
                 // refreshed by the heartbeat and can lag behind the end of the event.
                 if (data == nullptr || data->BoxEventInfo == nullptr || !data->BoxEventInfo->IsEventOn())
                     return;
                 tab->PlayUISound1();
                 if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
                     if (auto* popup = manager->AddLayer<BoxRewardEventPopupUI>())
                         popup->Init(tab->Datayard());
             }));
    node.Set("OnWinterTokenEventButton", NimbraValue::Function([self] {
                 BattleUI* tab = self.Get();
                 OstrelLib::Engine::LUILayerManager* manager = UIManager();
                 if (tab == nullptr || manager == nullptr)
                     return;
                 tab->PlayUISound1();
                 if (auto* popup = manager->AddLayer<WinterEventPopupUI>(WinterEventPopupUI::TemplateName))
                     popup->Init(tab->Datayard());
             }));
    // Stays 0 when the table has no "medal" row, which publishes "+0"; a row worth 5 points
    // publishes "+5".
    int32_t medalPoint = 0;
    if (const auto& data = GetGameData())
        if (const auto row = data->BoxEventPointData.find("medal"); row != data->BoxEventPointData.end())
            medalPoint = row->second->getEventPoint;
    node.Set("MedalBoxRewardPoint", "+" + std::to_string(medalPoint));

    // The commander panel, the crate area, the background, the menu, the anchors and the heartbeat.
    mCmdrPanel = std::make_shared<CmdrPanel2>(lobby.CurrentFactData(), std::vector<SharedCardUnitFaction>{},
                                              Nimbra::NimbraTagFindExt::FindDatayard(node, "CmdrPanel"),
                                              BattleModeBits::none);
    // A scene without this tag leaves mRewardPanel empty, and the methods that use the panel test
    // for that. An existing panel component is reused, so a second one is not added to the same
    // object.
    if (Host::SceneObject* box = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "RewardBox")) {
        RewardPanel* panel = box->GetComponent<RewardPanel>();
        if (panel == nullptr)
            panel = &box->AddComponent<RewardPanel>();
        mRewardPanel = panel;
        panel->Init(&lobby);
    }
    LobbyBg::Init();
    // Needs mDatayard from above: it publishes the menu's initial state and clears HideEvents.
    ResetShowMenuButton();
    LobbyUtil::BasicAdjustResolutionAnchor(*this);
    // The token is kept because OnDestroy needs it to remove this subscription from the lobby.
    mHeartBeatToken = lobby.OnHeartBeat().Add([self](int32_t beat) {
        if (BattleUI* tab = self.Get())
            tab->OnHeartBeat(beat);
    });
}

void BattleUI::OnDestroy()
{
    // A token of 0 stands for "not subscribed", so destroying a tab that was not initialized, or
    // running this twice, removes nothing.
    if (LobbyUI* lobby = mLobby.Get(); lobby != nullptr && mHeartBeatToken != 0)
        lobby->OnHeartBeat().Remove(mHeartBeatToken);
    mHeartBeatToken = 0;
    LobbyTabPage::OnDestroy();
}

void BattleUI::LocalizeDynamic()
{
    // The corps name may be the localized "no corps" text, so it has to be fetched again from the
    // string table when the language changes.
    PublishCorpsInfo();
}

void BattleUI::OnTabEnter()
{
    ShowBackground(true);
    // A true result means that an attendance request was sent. The Ace check is then left out for
    // this entry, so it runs just when there was nothing to ask the server.
    if (!AttendanceDayCheck({}))
        AcePopupUI::CheckAceRefresh();
}

bool BattleUI::HandleBackButton()
{
    // The back press is consumed while a match search is entered, and cancels it. Otherwise false
    // is returned and the press is left to the caller.
    const ClientRoom* room = Room();
    if (room == nullptr || !room->IsMatchEntered())
        return false;
    OnCancelMatchingButton();
    return true;
}

// ---- The start buttons

void BattleUI::OnStartBattleButton()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    // 1. Maintenance.
    Maintenance* maintenance = GetMaintenance();
    // The call both informs the player and returns the state. The result is published even when it
    // is false, so a true from an earlier press is cleared.
    const bool serverDown = maintenance != nullptr && maintenance->CheckAndNotifyMaintenance();
    if (node != nullptr)
        node->Set("ServerDownNotified", serverDown);
    // The lobby keeps its own copy of the flag, set before the early return so that it agrees with
    // the node.
    if (LobbyUI* lobby = mLobby.Get())
        lobby->SetServerDownNotified(serverDown);
    if (serverDown)
        return;
    // 2. A lobby tutorial phase.
    if (const Tutorial* tutorial = GetTutorial(); tutorial != nullptr && tutorial->ActiveLobby() != nullptr)
        return;
    // 3. A stale Ace state is being refreshed.
    if (AcePopupUI::CheckAceRefresh()) {
        // The press is dropped, not queued: the player has to press again once the Ace state is
        // refreshed.
        LobbyUtil::ShowNotify(
            TextOrShellTextOrId("System.Message.TryAgain", nullptr, "Please try again in a moment."), true);
        return;
    }
    // 4. The lent card.
    if (!IsValidLastCard()) {
        // An invalid lent card is explained with a reject pop-up. The 2v2 start below returns
        // without one.
        if (LobbyUI* lobby = mLobby.Get())
            LendLeaseEpicBattleRejectPopupUI::Open(*lobby);
        return;
    }
    // 5. to 7.
    LobbyUtil::PlayUISound("enterMatch");
    // Published before the room is entered, so the matching display finds the name of the current
    // arena or league already set.
    RefreshArenaName();
    if (ClientRoom* room = Room())
        room->EnterNormalMatch();
    // The pointer to the battle button has served its purpose once the player has started.
    UserGuide::HideBattleFieldUp();
}

void BattleUI::OnStartBattle2vs2Button()
{
    Maintenance* maintenance = GetMaintenance();
    // The same maintenance step as in OnStartBattleButton, with the flag written to node and lobby
    // before the return.
    const bool serverDown = maintenance != nullptr && maintenance->CheckAndNotifyMaintenance();
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("ServerDownNotified", serverDown);
    if (LobbyUI* lobby = mLobby.Get())
        lobby->SetServerDownNotified(serverDown);
    if (serverDown)
        return;
    const auto& data = GetGameData();
    // Any null link on the way to TeamPlayData counts as closed, and so does a contentStatus of 0.
    // Any other status value opens the mode.
    const bool open = data != nullptr && data->BattleDatasheet != nullptr &&
                      data->BattleDatasheet->TeamPlayData != nullptr &&
                      static_cast<int32_t>(data->BattleDatasheet->TeamPlayData->contentStatus) != 0;
    if (!open || !IsValidLastCard())
        return;
    PlayUISound1();
    LobbyUI* lobby = mLobby.Get();
    // This button does not enter a match itself: it opens the launch pop-up, below the lobby's
    // node rather than the tab's.
    TeamPlayLaunchUI::Show(lobby != nullptr ? lobby->Datayard() : nullptr);
}

void BattleUI::OnOpenExhibitionButton()
{
    // Same lent card condition as for the two start buttons; an invalid card makes the press do
    // nothing.
    if (IsValidLastCard())
        ExhibitionPopupUI::Open(mDatayard.Get());
}

void BattleUI::DailyQuesetBattleStart(EntryBattleMode mode)
{
    // Goes through the button handlers rather than to the room, so a battle started from a daily
    // quest meets the same maintenance and card checks. A mode other than these two is ignored.
    if (mode == EntryBattleMode::battle2vs2)
        OnStartBattle2vs2Button();
    else if (mode == EntryBattleMode::normalBattle)
        OnStartBattleButton();
}

bool BattleUI::IsValidLastCard()
{
    const std::shared_ptr<Account>& account = GetAccount();
    // True here means "nothing to object to": with no account there is no card to judge.
    if (account == nullptr)
        return true;
    const LobbyUtil::CurrentDeckInfo info = LobbyUtil::GetCurrentDeckInfo(*account);
    // Guards the index 7 read below. A deck of 7 cards, for example, returns true at this point
    // without being examined.
    if (info.deck == nullptr || !info.deck->Cards || info.deck->Cards->size() < 8)
        return true;
    // The eighth card, at zero-based index 7, is the one whose lending is checked.
    const std::string& lastId = (*info.deck->Cards)[7];
    // Stays null when the tables are missing or do not know the id; the validity check below then
    // receives null.
    std::shared_ptr<CardData> card;
    if (const auto& data = GetGameData(); data != nullptr && data->BattleDatasheet != nullptr)
        if (const auto found = data->BattleDatasheet->CardData.find(lastId);
            found != data->BattleDatasheet->CardData.end())
            card = found->second;
    const LobbyUI* lobby = mLobby.Get();
    // The lobby's faction has priority, with the utility's current faction as the substitute when
    // the lobby is gone.
    const Faction faction = lobby != nullptr ? lobby->CurrentFaction() : LobbyUtil::CurrentFaction();
    return BattleUtil::IsValidLendLeaseCard(*account, faction, card.get());
}

void BattleUI::OnCancelMatchingButton()
{
    // No flag is kept here: the room holds the matching state, and HandleBackButton reads it there
    // through IsMatchEntered.
    if (ClientRoom* room = Room())
        room->LeaveMatch();
}

// ---- Commander selection

void BattleUI::OnCmdrCategoryButton(const std::string& category)
{
    // The handler does the change and reports whether it took place. On a refusal the second sound
    // plays, no refresh is triggered and the guide step stays open.
    if (!DeckHandler::ChangeCmdr(category)) {
        PlayUISound2();
        return;
    }
    PlayUISound1();
    // The change itself does not redraw anything here; listeners of this event on the node are
    // told to reload the commander.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->TriggerEvent("RefreshCmdrInfo", {NimbraValue(true)});
    UserGuide::CompleteCmdrChoice();
}

void BattleUI::OnCmdrPresetButton(int32_t presetIndex)
{
    // Same pattern as the category change: refusal gives the second sound, success gives the first
    // sound and the refresh event. No guide step is tied to presets.
    if (!DeckHandler::ChangePreset(presetIndex)) {
        PlayUISound2();
        return;
    }
    PlayUISound1();
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->TriggerEvent("RefreshCmdrInfo", {NimbraValue(true)});
}

// ---- The side menu

void BattleUI::SetLater(std::string key, std::function<bool()> value)
{
    // The delayed write keeps a handle to the node, since the node can disappear during the wait;
    // the write is then dropped.
    Host::Ref<Nimbra::NimbraDatayard> node = mDatayard;
    // The value is passed as a function and evaluated when the delay ends. If the menu closes at 0
    // s and reopens at 0.2 s, the call at 0.4 s sees the open menu and writes the value that fits
    // it, not the one that was right at closing.
    OstrelLib::Engine::LExtenstionScene::DelayedCall(this, kMenuLagSec,
                                                     [node, key = std::move(key), value = std::move(value)] {
                                                         if (Nimbra::NimbraDatayard* alive = node.Get())
                                                             alive->Set(key, value());
                                                     });
}

void BattleUI::OnShowMenuButton()
{
    PlayUISound1();
    // Init and Hide both turn into Show, and Show turns into Hide, so the first press after a
    // reset opens the menu.
    mIsShowMenu = mIsShowMenu == EMenuStatus::Show ? EMenuStatus::Hide : EMenuStatus::Show;
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    const bool show = mIsShowMenu == EMenuStatus::Show;
    // The event carries the status as a number, so listeners can tell Init, Show and Hide apart,
    // not just open and closed.
    node->TriggerEvent("IsShowMenu", {NimbraValue(static_cast<int32_t>(mIsShowMenu))});
    Host::Ref<BattleUI> self = this;
    // The banner gives way at once when the menu opens and comes back after the lag when it
    // closes. mPromotionBannerActive keeps a banner that failed its conditions from being shown by
    // the menu.
    if (mPromotionBannerActive) {
        if (show)
            node->Set("CrossPromotionOpen", false);
        else
            SetLater("CrossPromotionOpen", [self] {
                // Asks for the status at the end of the delay; a menu reopened in the meantime, or
                // a tab that is gone, keeps the banner closed.
                const BattleUI* tab = self.Get();
                return tab != nullptr && tab->mIsShowMenu != EMenuStatus::Show;
            });
    }
    const LobbyUI* lobby = mLobby.Get();
    const AccountFaction* data = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    const std::shared_ptr<Account>& account = GetAccount();
    const bool boxEvent = data != nullptr && data->BoxEventInfo != nullptr && data->BoxEventInfo->IsEventOn();
    const bool tokenEvent =
        account != nullptr && account->CollectEvent != nullptr && account->CollectEvent->IsEventOn();
    // HideEvents is touched while at least one of the two events is running. It moves opposite to
    // the banner flag: true hides the event buttons, while the banner flag is true when shown.
    if (boxEvent || tokenEvent) {
        if (show)
            node->Set("HideEvents", true);
        else
            SetLater("HideEvents", [self] {
                // False for a menu that is still closed brings the event buttons back; a menu
                // reopened within the lag keeps them hidden.
                const BattleUI* tab = self.Get();
                return tab != nullptr && tab->mIsShowMenu == EMenuStatus::Show;
            });
    }
}

void BattleUI::ResetShowMenuButton()
{
    // Init counts as closed in the comparisons with Show, but listeners receive it as its own
    // status.
    mIsShowMenu = EMenuStatus::Init;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        // Unlike a normal closing, the reset writes HideEvents immediately, without SetLater.
        node->TriggerEvent("IsShowMenu", {NimbraValue(static_cast<int32_t>(EMenuStatus::Init))});
        node->Set("HideEvents", false);
    }
}

// ---- Account updates

void BattleUI::OnAccountUpdated()
{
    const std::shared_ptr<Account>& account = GetAccount();
    LobbyUI* lobby = mLobby.Get();
    // This guard also covers RefreshCmdrPanel, which uses the lobby and the node without testing
    // them. Keep the check ahead of that call.
    if (account == nullptr || lobby == nullptr || mDatayard.Get() == nullptr)
        return;
    // 1. to 3.
    RefreshCmdrPanel(*account);
    if (RewardPanel* panel = mRewardPanel.Get())
        panel->OnAccountUpdated();
    const AccountFaction* data = lobby->CurrentFactData().get();
    const ArenaType arena = data != nullptr ? data->ArenaNum : ArenaType::arena_0;
    // Left empty outside the tutorial, which makes SetLobbyBgMap publish an empty arena name.
    std::optional<std::string> name;
    if (GetTutorial() != nullptr)
        name = TextOrShellTextOrId("System.Text.TutorialArena");
    // Also ends a temporary background set through the TemporarilyOverride methods, because the
    // account's own arena is applied again.
    SetLobbyBgArena(arena, false, name);
    // 4. and 5.
    PublishCorpsInfo();
    RefreshCrossPromotion();
    UpdateVisibilityAttendanceIcon();
}

void BattleUI::RefreshCmdrPanel(const Account& account)
{
    // Precondition: the node and the lobby exist, as checked by OnAccountUpdated.
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const LobbyUI* lobby = mLobby.Get();
    const int32_t preset = AccountExt::GetCurrentPreset(account);
    const std::string category = AccountExt::GetCmdrCategory(account);
    node->Set("CmdrPresetIndex", preset);
    const AccountFaction* data = lobby->CurrentFactData().get();
    // Without faction data this is none, so just rows that are themselves marked none would match
    // below.
    const Faction faction = data != nullptr ? data->Faction : Faction::none;
    if (const auto& gameData = GetGameData(); gameData != nullptr && gameData->BattleDatasheet != nullptr) {
        std::vector<std::shared_ptr<CmdrCategoryData>> rows;
        for (const auto& [id, row] : gameData->BattleDatasheet->CmdrCategoryData)
            if (row != nullptr && row->faction == faction)
                rows.push_back(row);
        // Orders the buttons by the table's _index. The sort is stable, so rows with the same
        // _index keep the order in which the table was read.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a->_index < b->_index; });
        // Keys count from 1. Rows with _index 30, 10 and 20 are published with the 10 as
        // Category_1, the 20 as Category_2 and the 30 as Category_3. Keys above the number of rows
        // are not written.
        int32_t i = 1;
        for (const auto& row : rows) {
            const std::string n = std::to_string(i++);
            node->Set("Category_" + n, row->category);
            node->Set("Selected_" + n, row->category == category);
            // A category is locked when the account has no commander of it, or when there is no
            // faction data to ask.
            node->Set("IsLocked_" + n, data == nullptr || data->GetCmdr(row->category) == nullptr);
        }
    }
    if (mCmdrPanel != nullptr)
        mCmdrPanel->UpdateData(lobby->CurrentFactData(), category, preset, true, true);
}

void BattleUI::PublishCorpsInfo()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const LobbyUI* lobby = mLobby.Get();
    if (node == nullptr || lobby == nullptr)
        return;
    // Membership is asked first, and the info may still be null. In both cases the "no corps" text
    // and the default icon are used. With a corps, a BadgeId of 3 gives "Badge_3".
    const CorpsBasicInfo* corps = lobby->HaveCorps() ? lobby->GetCorpsInfo() : nullptr;
    node->Set("CorpsName", corps != nullptr ? corps->Name : TextOrShellTextOrId("Corps.Text.NoCorps"));
    node->Set("CorpsBadge", corps != nullptr ? "Badge_" + std::to_string(corps->BadgeId)
                                             : std::string("Background_Icon_Clan"));
}

void BattleUI::RefreshCrossPromotion()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // 1. and 2.
    node->Set("CrossPromotionOpen", false);
    // Cleared together with the node flag before any condition is tested, so each early return
    // below leaves the banner hidden and the menu code unaware of it.
    mPromotionBannerActive = false;
    const std::shared_ptr<Account>& account = GetAccount();
    const auto& data = GetGameData();
    // An account that has already taken the promotion reward does not see the banner again.
    if (account == nullptr || account->CodePromotionInfo == nullptr ||
        account->CodePromotionInfo->PromotionRewarded || data == nullptr)
        return;
    const auto found = data->CrossPromotionData.find(kCrossPromotionId);
    if (found == data->CrossPromotionData.end() || found->second == nullptr)
        return;
    // 3.
    const CrossPromotionData& row = *found->second;
    if (!row.enable)
        return;
    // 4.
    int32_t battles = 0;
    // Battles are added up over all factions, and factions without statistics are skipped. With 12
    // and 9 battles the sum is 21, which passes a completePhase of 20 even though neither faction
    // reaches it alone.
    for (const auto& [faction, factionData] : account->Factions)
        if (factionData != nullptr && factionData->BattleStat != nullptr)
            battles += factionData->BattleStat->BattleCount;
    if (battles < row.completePhase)
        return;
    // 5.
    node->Set("CrossPromotionOpen", mIsShowMenu != EMenuStatus::Show);
    // An account update can arrive while the menu is open, so the flag was set from the menu's
    // status; OnShowMenuButton restores the banner when the menu closes.
    Host::Ref<BattleUI> self = this;
    node->Set("OnShowCrossPromotionPopupUI", NimbraValue::Function([self] {
                  if (BattleUI* tab = self.Get()) {
                      tab->PlayUISound1();
                      if (CodePromotionUI* popup = CodePromotionUI::Open())
                          popup->Init(tab->Datayard(), kCrossPromotionId);
                  }
              }));
    // Set after all the conditions hold; from here on OnShowMenuButton may open and close the
    // banner.
    mPromotionBannerActive = true;
}

void BattleUI::UpdateVisibilityAttendanceIcon()
{
    const std::shared_ptr<Account>& account = GetAccount();
    // Both ids have to be filled: with either the day id or the bingo id empty the icon is hidden.
    const bool visible = account != nullptr && account->Attendance != nullptr &&
                         !account->Attendance->IdDay.empty() && !account->Attendance->IdBingo.empty();
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("IsVisibleAttendance", visible);
}

// ---- Heartbeat refreshes

void BattleUI::OnHeartBeat(int32_t /*beat*/)
{
    const LobbyUI* lobby = mLobby.Get();
    // While another tab is active nothing is refreshed, so timers and event flags keep their last
    // values until the first heartbeat after the return.
    if (lobby == nullptr || lobby->ActiveTab() != static_cast<int32_t>(LobbyTab::Battle))
        return;
    RefreshEventInfo();
    RefreshAccountEvent();
    RefreshTorkaPass();
    RefreshCommanderPass();
    RefreshFeaturedReplay();
    RefreshBoxRewardEvent();
}

void BattleUI::RefreshEventInfo()
{
    const LobbyUI* lobby = mLobby.Get();
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (lobby == nullptr || node == nullptr || !lobby->Initialized())
        return;
    // Hidden first, so each return below leaves the event button off without having to write the
    // flag again.
    node->Set("IsShowGoodsEvent", false);
    const std::shared_ptr<AccountFaction>& data = lobby->CurrentFactData();
    const std::shared_ptr<Account>& account = GetAccount();
    // An account still in arena_0 is not shown a rush event, even when one is active.
    if (data == nullptr || account == nullptr || data->ArenaNum == ArenaType::arena_0)
        return;
    const EventInfo& info = data->EventInfo;
    // Event times depend on the account's time zone, which is why it is passed to this lookup and
    // to the progress and end time calls below.
    const std::shared_ptr<EventData> event = BattleUtil::GetActiveEvent(&info, account->TimeZone);
    if (event == nullptr) {
        UserGuide::ClearShowEventGuide();
        return;
    }
    // An active event can still be outside its progress time or lack settings. The button then
    // stays hidden, but the guide mark is left as it is.
    if (!EventInfo::IsProgress(*event, account->TimeZone, 0) || info.RushEventSettingData == nullptr)
        return;
    const RushEventSettingData& setting = *info.RushEventSettingData;
    node->Set("IsShowGoodsEvent", true);
    // The ticket icon covers the ace rush and any type other than the gem and gold rush.
    node->Set("Icon", event->type == EventModeType::gemRush    ? "Icon_Gem"
                      : event->type == EventModeType::goldRush ? "Icon_Gold_1"
                                                               : "Icon_AceTicket");
    // The event pointer waits for the first progress of a rush event; progress clears its mark.
    if (info.TakenGoodsValue > 0)
        UserGuide::ClearShowEventGuide();
    else
        UserGuide::CheckShowEventGuide();
    const bool aceRush = event->type == EventModeType::aceRush;
    // Reaching the maximum is enough: 10 taken of 10 is complete, and so is a value above it.
    const bool complete = info.TakenGoodsValue >= setting.maxTakeGoods;
    if (aceRush) {
        // An ace rush has two levels of progress. The bar follows ProgressCounter towards the
        // threshold, while ProgressCount shows the goods taken against the maximum. A counter of 3
        // with a threshold of 5, and 2 taken of 10, gives a bar of 0.6 and the text "2/10".
        node->Set("TakenEventGoodsValue", info.ProgressCounter);
        node->Set("MaxTakeEventGoods", setting.takeProgressThreshold);
        // The test for a positive threshold prevents a division by zero; the bar is empty in that
        // case.
        const float ratio =
            setting.takeProgressThreshold > 0
                ? static_cast<float>(info.ProgressCounter) / static_cast<float>(setting.takeProgressThreshold)
                : 0.0f;
        // A completed event shows a full bar whatever the counter holds. Otherwise the clamp stops
        // a counter above the threshold from overfilling it.
        node->Set("RushProgressAmount", complete ? 1.0f : std::clamp(ratio, 0.0f, 1.0f));
        node->Set("ProgressCount",
                  std::to_string(info.TakenGoodsValue) + "/" + std::to_string(setting.maxTakeGoods));
        node->Set("ShowResourceDesc", true);
        Host::Ref<BattleUI> self = this;
        // Published again on each refresh of a running ace rush, replacing the earlier function
        // with an equal one.
        node->Set("OnShowResourceDesc", NimbraValue::Function([self] {
                      if (BattleUI* tab = self.Get()) {
                          tab->PlayUISound1();
                          if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
                              manager->AddLayer<ResourceDescPopupUI>(ResourceDescPopupUI::TemplateName)
                                  ->Init(tab->Datayard(), ResourceType::ticket);
                      }
                  }));
    } else {
        // The other rush types have one level: goods taken against the maximum fill the bar
        // directly, so 150 of 600 gives 0.25.
        node->Set("TakenEventGoodsValue", info.TakenGoodsValue);
        node->Set("MaxTakeEventGoods", setting.maxTakeGoods);
        // Covers both a start without goods and a maximum of 0, which would otherwise be a
        // divisor.
        const bool counted = info.TakenGoodsValue > 0 && setting.maxTakeGoods > 0;
        node->Set("RushProgressAmount", counted ? std::clamp(static_cast<float>(info.TakenGoodsValue) /
                                                                 static_cast<float>(setting.maxTakeGoods),
                                                             0.0f, 1.0f)
                                                : 0.0f);
        // Emptied, together with the description button below, so that nothing from an earlier ace
        // rush remains on the node.
        node->Set("ProgressCount", std::string());
        node->Set("ShowResourceDesc", false);
    }
    node->Set("IsCompleteEvent", complete);
    // Item2 of the pair is the end of the event, in the same seconds as Now, so the difference is
    // the time left.
    const int32_t end = EventInfo::GetEventStartEndTime(*event, account->TimeZone, 0).Item2;
    // The formatted time is handed over as the named parameter RemainTime, which lets a
    // translation place it anywhere in its sentence.
    const OstrelLib::LStringParam remain("RemainTime", RemainTimeText(end - OstrelLib::LDateTime::Now()));
    node->Set("RemainRushTime", TextOrShellTextOrId("Event.Text.RemainTime", &remain));
    const bool taken = info.TakenGoodsValue > 0 || (aceRush && info.ProgressCounter > 0);
    Open(taken ? "UserGuide.ClearShowEventGuide" : "UserGuide.CheckShowEventGuide");
}

void BattleUI::RefreshAccountEvent()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const std::shared_ptr<Account>& account = GetAccount();
    if (node == nullptr || account == nullptr)
        return;
    const bool on = account->CollectEvent != nullptr && account->CollectEvent->IsEventOn();
    // Written before the return below, so the button disappears on the next heartbeat after the
    // event ends.
    node->Set("ShowWinterTokenEvent", on);
    const auto& data = GetGameData();
    if (!on || data == nullptr || !account->AccountEvent)
        return;
    for (const std::string& id : *account->AccountEvent) {
        // Ids without a table row and events of another type are passed over; the first
        // winterToken event supplies the time and ends the search.
        const auto found = data->EventData.find(id);
        if (found == data->EventData.end() || found->second == nullptr ||
            found->second->type != EventModeType::winterToken)
            continue;
        // Account events run on their own fixed time zone, not on the account's as the rush events
        // do.
        const int32_t end =
            EventInfo::GetEventStartEndTime(*found->second, EventInfo::AccountEventTimeZone, 0).Item2;
        const int32_t remain = end - OstrelLib::LDateTime::Now();
        // At exactly 0 seconds left the "ended" text is already used, so a time of zero or less is
        // not formatted.
        node->Set("RemainedWinterEventTime", remain <= 0
                                                 ? TextOrShellTextOrId("Event.BoxGetEvent.RewardEnd_Out")
                                                 : RemainTimeText(remain));
        return;
    }
}

void BattleUI::RefreshTorkaPass()
{
    const LobbyUI* lobby = mLobby.Get();
    const AccountFaction* data = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    // The lobby reports a pass while the faction data reports none. A local update makes the
    // listeners rebuild, and this is repeated on each heartbeat until the two agree. The lobby
    // needs no test of its own, because data is null without it.
    if (data != nullptr && lobby->HaveTorkaPass() && !data->HaveTorkaPass())
        AccountEvents::FireLocalUpdate();
}

void BattleUI::RefreshCommanderPass()
{
    const LobbyUI* lobby = mLobby.Get();
    const AccountFaction* data = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    // Works like RefreshTorkaPass, for the commander pass.
    if (data != nullptr && lobby->HaveCommanderPass() && !data->HasCommanderPass())
        AccountEvents::FireLocalUpdate();
}

void BattleUI::RefreshFeaturedReplay()
{
    const std::shared_ptr<LocalData>& local = GetLocalData();
    const std::shared_ptr<Account>& account = GetAccount();
    if (local == nullptr)
        return;
    // The day changes by the account's time zone; without an account, zone 0 is used.
    const int32_t today = OstrelLib::LDateTime::TimeZoneDateNum(account != nullptr ? account->TimeZone : 0);
    // Limits the mark to one time per day, although the heartbeat calls this often.
    if (local->FeaturedReplayRefreshDateNum == today)
        return;
    // Remembered and saved before the mark is set, so a restart on the same day does not mark the
    // list as new again. Opening the list clears the mark.
    local->FeaturedReplayRefreshDateNum = today;
    local->Save();
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("NewFeaturedRefreshed", true);
}

void BattleUI::RefreshBoxRewardEvent()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const LobbyUI* lobby = mLobby.Get();
    const AccountFaction* data = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    if (node == nullptr)
        return;
    // Null when there is no faction data, no event info or no valid item; both flags below then
    // become false.
    const BoxEventItem* item =
        data != nullptr && data->BoxEventInfo != nullptr ? data->BoxEventInfo->GetValidItemOrNull() : nullptr;
    const bool shown = item != nullptr && item->IsOnProgress(true);
    node->Set("ShowBoxRewardEvent", shown);
    // The two flags put different questions to the item, so the mark on the medal box can differ
    // from the visibility of the event button.
    node->Set("ShowBoxEventOnMedalBox", item != nullptr && item->IsOnProgress(false));
    if (!shown)
        return;
    // Stays 0 when the common table has no row for the item, and the text below then says that the
    // event has ended.
    int32_t remain = 0;
    if (const auto& gameData = GetGameData())
        if (const auto row = gameData->BoxEventCommonData.find(item->Id);
            row != gameData->BoxEventCommonData.end() && row->second != nullptr)
            remain =
                OstrelLib::LDateTime::DateNumToSec(row->second->endDate, 0) - OstrelLib::LDateTime::Now();
    node->Set("RemainedBoxEventTime",
              remain <= 0 ? TextOrShellTextOrId("Event.BoxGetEvent.RewardEnd_Out") : RemainTimeText(remain));
    // Reached for a shown event, so this flag keeps its last value while the button is hidden.
    node->Set("HasBoxEventReward", item->HasClaimableRewards());
}

void BattleUI::RefreshArenaName()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const LobbyUI* lobby = mLobby.Get();
    const AccountFaction* data = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    if (node == nullptr)
        return;
    // No faction data or no table row leaves the name empty, and the empty name is still published
    // so that an older one does not stay.
    const std::shared_ptr<ArenaData> row = data != nullptr ? LobbyUtil::FindArena(data->ArenaNum) : nullptr;
    std::string name;
    // An arena with a league level is named by its season rank title, found under "SeasonRank.",
    // the level's name and ".Title". Other arenas get the word for arena and their number, so
    // arena value 5 ends in " 5".
    if (row != nullptr && row->leagueLevel != LeagueLevel::none)
        name = TextOrShellTextOrId("SeasonRank." +
                                   std::string(OstrelLib::LEnum<LeagueLevel>::ToString(row->leagueLevel)) +
                                   ".Title");
    else if (row != nullptr)
        name = TextOrShellTextOrId("System.Text.Arena") + " " + ArenaNumber(row->arena);
    node->Set("ArenaName", name);
}

// ---- The background and the names

void BattleUI::ShowBackground(bool enable)
{
    ShowLobbyBg(enable);
    if (enable)
        return;
    // Hiding also puts the account's own arena back, so a temporarily overridden arena or map does
    // not reappear when the background is shown again.
    const LobbyUI* lobby = mLobby.Get();
    const AccountFaction* data = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    SetLobbyBgArena(data != nullptr ? data->ArenaNum : ArenaType::arena_0, false, std::nullopt);
}

void BattleUI::SetLobbyBgArena(ArenaType arena, bool noFade, const std::optional<std::string>& arenaName)
{
    mArenaNum = arena;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        // League facts come from the arena's row. With no row the arena is not a league and the
        // level is 0.
        const std::shared_ptr<ArenaData> row = LobbyUtil::FindArena(arena);
        node->Set("ArenaNum", static_cast<int32_t>(arena));
        node->Set("IsLeague", row != nullptr && row->leagueLevel != LeagueLevel::none);
        node->Set("LeagueLevel", row != nullptr ? static_cast<int32_t>(row->leagueLevel) : 0);
    }
    // A positive override replaces the arena's own map: with an override of 4, any arena shows map
    // 4. A value of 0 or below means no override.
    const int32_t mapIndex = mOverrideMapIndex > 0 ? mOverrideMapIndex : BattleUtil::GetArenaMapIndex(arena);
    SetLobbyBgMap(mapIndex, noFade, arenaName);
}

void BattleUI::SetLobbyBgMap(int32_t mapIndex, bool noFade, const std::optional<std::string>& arenaName)
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        // Written even without a name, as an empty string, so the name of the previous arena does
        // not stay on the new map.
        node->Set("ArenaName", arenaName.value_or(std::string()));
        node->Set("MapIndex", mapIndex);
        // The map name is shown up to index 8 and hidden from 9 on.
        node->Set("HideMapName", mapIndex > 8);
    }
    const LobbyUI* lobby = mLobby.Get();
    UpdateLobbyBgMap(lobby != nullptr ? lobby->CurrentFaction() : Faction::none, mapIndex, noFade);
}

void BattleUI::TemporarilyOverrideLobbyBgArena(ArenaType arena, const std::string& arenaName)
{
    // Goes through the full arena path, so ArenaNum and the league keys change too, and an
    // override set by OverrideMapIndex still decides the map. The change is made without a fade.
    SetLobbyBgArena(arena, true, arenaName);
}

void BattleUI::TemporarilyOverrideLobbyBgMap(int32_t mapIndex, const std::string& arenaName)
{
    // Sets just the map and the name: the arena and league keys stay as they were, and the stored
    // override index is bypassed.
    SetLobbyBgMap(mapIndex, false, arenaName);
}

void BattleUI::SetLobbyMapName(const std::string& arenaName)
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        // Replaces the text without touching the map or the background. The next SetLobbyBgMap
        // overwrites both keys.
        node->Set("ArenaName", arenaName);
        node->Set("HideMapName", true);
    }
}

void BattleUI::OverrideMapIndex(int32_t mapIndex)
{
    // Stays in force for later arena changes until this is called again; a value of 0 switches the
    // override off.
    mOverrideMapIndex = mapIndex;
    // Applies the new index right away. The arena published here is arena_0, which lasts until the
    // next call with the account's arena, such as the one in OnAccountUpdated. With the override
    // switched off, the map shown meanwhile is that of arena_0.
    SetLobbyBgArena(ArenaType::arena_0, false, std::nullopt);
}

// ---- The crate area, the attendance and the anchors

void BattleUI::ActivateRewardBox(bool active)
{
    // Found by its tag on each call, so the whole crate area is switched and not just the panel
    // component.
    if (Host::SceneObject* box = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "RewardBox"))
        box->SetActive(active);
}

std::function<void(int32_t)> BattleUI::GetMedalBoxValueSetter()
{
    // The returned function can be kept by its caller for longer than the panel exists, so it
    // holds a handle and ignores values once the panel or its medal box is gone.
    Host::Ref<RewardPanel> panel = mRewardPanel;
    return [panel](int32_t value) {
        if (RewardPanel* own = panel.Get(); own != nullptr && own->GetMedalBoxPanel() != nullptr)
            own->GetMedalBoxPanel()->SetMedalValue(value);
    };
}

bool BattleUI::AttendanceDayCheck(std::function<void()> onFinish)
{
    const std::shared_ptr<Account>& account = GetAccount();
    ServerComm* comm = GetServerComm();
    const LobbyUI* lobby = mLobby.Get();
    // The lobby enters its first tab before it knows its faction: a check then names no faction, which
    // the server refuses; the lobby's start-up queue checks again once the faction is known.
    const bool noFaction = lobby == nullptr || lobby->CurrentFaction() == Faction::none;
    // Any of these conditions means that no request is sent, including an attendance already
    // updated on today's date in the account's time zone. noFaction also covers a missing lobby,
    // which makes the later use of the lobby valid.
    if (account == nullptr || account->Attendance == nullptr || comm == nullptr || noFaction ||
        OstrelLib::LDateTime::TimeZoneDateNum(account->TimeZone) == account->Attendance->LastUpdateDateNum) {
        // Run at once, so a queue waiting for the check moves on even though nothing was sent.
        if (onFinish)
            onFinish();
        return false;
    }
    // Shared because the success and the failure callback both need the function and either one
    // may be the one that runs.
    auto finish = std::make_shared<std::function<void()>>(std::move(onFinish));
    // onFinish runs once the answer is applied (or the request failed), after the finally callback, so
    // the next queued action sees the new account.
    comm->Send<S_AttendanceCheck>(
        "AttendanceCheck", C_AttendanceCheck{lobby->CurrentFaction()},
        [finish](const S_AttendanceCheck& reply, const std::any&) {
            // The account is applied before the finish function runs. A reply without an account
            // leaves the current one unchanged and still finishes.
            if (reply.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(reply.Account);
            if (*finish)
                (*finish)();
        },
        [finish](int32_t /*code*/, const std::any&) {
            // A failed request also finishes; otherwise the actions queued behind the check would
            // wait for good.
            if (*finish)
                (*finish)();
        });
    // True tells the caller that the answer is still to come and that onFinish runs later, not
    // during this call.
    return true;
}

void BattleUI::InitAnchor()
{
    // The four edge anchors are looked up by tag, and a layout that lacks some of them has those
    // skipped.
    for (const char* tag : {"Top_Anchor", "Bottom_Anchor", "Left_Anchor", "Right_Anchor"})
        if (auto* widget = Nimbra::NimbraTagFindExt::FindNimbraTag<Host::Widget>(Owner(), tag)) {
            widget->UpdateAnchors();
        }
}

}  // namespace Torka
