/*
 * Shows a player's profile as a layer: the signed-in player's own, gathered from the account at
 * once, or one asked from the server by account id. Both ways end in SetupProfileInfo, which
 * stores the record, builds the commander panel and the corps part and fills the node.
 * mCurrentFaction, mCategory and mPresetNum are the selection the fill methods share, so it has to
 * be settled before they run. mProfile stays null until a record has arrived, and handlers that
 * can run earlier test for it. Callbacks hold the layer through a Host::Ref, because they may run
 * after it has gone.
 */
#include "Scripts/UI/Profile/ProfileUI.h"

#include "Externals/OstrelLib/Engine/LEngineUtil.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/BattleUtilKey.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Battle/BattleUtilTables.h"
#include "Scripts/Platform/Analytics.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/League.h"
#include "Scripts/Share/ProfileInfo.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Deck/DeckHandler.h"
#include "Scripts/UI/DetailInfo/CmdrPanel2.h"
#include "Scripts/UI/DetailInfo/DetailInfoUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Profile/ProfileCorpsInfo.h"
#include "Scripts/UI/Social/FriendTab.h"
#include "Scripts/UI/Tooltip/Tooltip.h"
#include "Scripts/UI/UIHighlight.h"

#include <algorithm>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

constexpr float WaitLabelDelay = 3.0f;
// Shown as the league's minimum score when the arena table yields no league.
constexpr int32_t NoLeagueMinimumScore = 9999;

// The ribbons with a flag of their own name; CombatService shows as "TotalWar".
constexpr Ribbon NamedRibbons[] = {Ribbon::BronzeStar, Ribbon::SilverStar,     Ribbon::GoldStar,
                                   Ribbon::WarService, Ribbon::DefenseService, Ribbon::LegionOfMerit,
                                   Ribbon::Spearhead,  Ribbon::Anniversary1st};
constexpr Faction ShownFactions[] = {Faction::US, Faction::GE, Faction::SU, Faction::GO};

// The names become parts of node keys, so renaming an enum value changes the keys a template has
// to use: Faction::US gives USLocked and USLevel in FactionInfo.
template <class E> std::string EnumName(E value)
{
    return std::string(OstrelLib::LEnum<E>::ToString(value));
}

std::string SystemMessage(std::string_view key)
{
    return SystemMessageOrId(key);
}

// Null while no game data is loaded, which is why callers test it at each use. The pointer belongs
// to the game data and is not meant to be kept.
const BattleDatasheet* Sheet()
{
    const auto& data = GetGameData();
    return data != nullptr ? data->BattleDatasheet.get() : nullptr;
}

// The league level of a score: the highest league arena it reaches; none when none fits.
LeagueLevel LeagueOf(int32_t score)
{
    // FactionInfo uses this for the current score as well as for the season scores, so all of them
    // are graded by the same table.
    const std::shared_ptr<ArenaData> arena = LeagueUtil::FindLeagueArena(score);
    return arena != nullptr ? arena->leagueLevel : LeagueLevel::none;
}

}  // namespace

ProfileUI::ProfileUI() = default;
// Passes just the base on. The layer's own members start as in a new layer, so a copy shares no
// node, profile or corps part with its source.
ProfileUI::ProfileUI(const ProfileUI& other) : Cloneable(other) {}
ProfileUI::~ProfileUI() = default;

// Returns the layer while the record is still on its way; until the reply it shows the name and id
// given here. Null without a layer manager.
ProfileUI* ProfileUI::Show(Nimbra::NimbraDatayard* parent, const std::string& accountId,
                           const std::string& userName, Faction faction, bool showCorpsBtn,
                           bool showRequestFriendBtn)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return nullptr;
    ProfileUI* layer = manager->AddLayer<ProfileUI>();
    layer->Init(parent, accountId, userName, faction, showCorpsBtn, showRequestFriendBtn);
    return layer;
}

void ProfileUI::ShowProfileTooltip(Nimbra::NimbraDatayard* anchor, Nimbra::NimbraDatayard* profileParent,
                                   const std::string& accountId, const std::string& userName, Faction faction,
                                   const std::string& prefix, bool leftArrow)
{
    // The tooltip is attached to the widget being pressed, so a call from outside a press shows
    // nothing.
    Host::SceneObject* widget = LobbyUtil::PressedWidgetObject();
    if (widget == nullptr)
        return;
    // The tooltip's button is pressed later, when the parent node may be gone. The reference then
    // yields null, and Install falls back to the root node.
    Host::Ref<Nimbra::NimbraDatayard> parent = profileParent;
    Tooltip::ShowProfileButtonTooltip(
        anchor, widget, Host::Label::EscapeMarkup(userName),
        [parent, accountId, userName, faction] {
            Show(parent.Get(), accountId, userName, faction, false, true);
        },
        prefix, leftArrow);
}

// Fills the layer before returning, as the own record needs no request.
ProfileUI* ProfileUI::ShowMyProfile(Nimbra::NimbraDatayard* parent, Faction faction,
                                    const std::string& corpsId)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return nullptr;
    ProfileUI* layer = manager->AddLayer<ProfileUI>();
    layer->InitMyProfile(parent, faction, corpsId);
    return layer;
}

const std::vector<CorpsCoreInfo>& ProfileUI::CorpsCoreInfos() const
{
    // Gives callers a valid reference before a profile is stored. A reference to the real list
    // lasts until SetupProfileInfo replaces it.
    static const std::vector<CorpsCoreInfo> none;
    return mCorpsCoreInfo != nullptr ? *mCorpsCoreInfo : none;
}

// Has to run before anything else that uses mDatayard, which both Init methods then read without a
// test. A null parent puts the node under the root.
void ProfileUI::Install(Nimbra::NimbraDatayard* dataParent)
{
    if (const std::shared_ptr<Analytics>& analytics = GetAnalytics())
        analytics->LogScreen("Profile");
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), dataParent != nullptr ? dataParent : NimbraRoot());
    mDatayard = &node;
    Nimbra::BindAction<LUILayerBase>(node, "Close", *this, &LUILayerBase::OnBackButton);
    // The corps part is not shown yet.
    node.Set("HaveCorps", false);
}

void ProfileUI::Init(Nimbra::NimbraDatayard* dataParent, const std::string& accountId,
                     const std::string& userName, Faction defaultFaction, bool showCorpsBtn,
                     bool showRequestFriendBtn)
{
    Install(dataParent);
    mCurrentFaction = defaultFaction;
    mShowCorpsBtn = showCorpsBtn;
    mShowRequestFriendBtn = showRequestFriendBtn;
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    // Provisional values from the caller, so that the layer is not blank while the request runs.
    // UserInfo and FactionInfo overwrite them from the record.
    node.Set("UserName", Host::Label::EscapeMarkup(userName));
    node.Set("UserTag", "#" + accountId);
    node.Set("SkillScore", 0);

    ServerComm* comm = GetServerComm();
    if (comm == nullptr) {
        // A negative code makes OnProfileError close the layer without a notice.
        OnProfileError(-1);
        return;
    }
    // Blocked before the request and released in its last callback. That callback does not look at
    // the layer, so the lobby is freed even if the profile was closed meanwhile.
    LobbyFunc::BlockUI(WaitLabelDelay);
    C_Profile request;
    request.AccountId = accountId;
    Host::Ref<ProfileUI> self = this;
    comm->Send<S_Profile>(
        "Profile", request,
        [self](const S_Profile& reply, const std::any&) {
            if (ProfileUI* layer = self.Get())
                layer->OnProfileSuccess(reply);
        },
        [self](int32_t error, const std::any&) {
            if (ProfileUI* layer = self.Get())
                layer->OnProfileError(error);
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

void ProfileUI::InitMyProfile(Nimbra::NimbraDatayard* dataParent, Faction defaultFaction,
                              const std::string& /*corpsId*/)
{
    Install(dataParent);
    mCurrentFaction = defaultFaction;
    mShowCorpsBtn = true;
    mShowRequestFriendBtn = false;
    // Makes SetupProfileInfo hand the corps part a null core list, which is its sign to look the
    // corps up through the account.
    mOwnRecord = true;
    const std::shared_ptr<Account>& account = GetAccount();
    // The layer stays open here with mProfile null. Account updates and friend clicks then return
    // early, and HaveCorps keeps the false set by Install.
    if (account == nullptr) {
        OstrelLib::LDebug::Warn("ProfileUI: no account is signed in: the own profile shows nothing");
        return;
    }
    auto profile = std::make_shared<ProfileInfo>(ProfileInfo::GatherProfile(*account));
    std::vector<std::shared_ptr<const CorpsBasicInfo>> basics;
    // One basic record for each faction with a corps. The corps part searches them by id and skips
    // null entries, so neither their order nor a null from the cache matters.
    for (const auto& [faction, part] : account->Factions)
        if (part != nullptr && !part->CorpsId.empty())
            basics.push_back(CorpsCache::Get(part->CorpsId));
    SetupProfileInfo(std::move(profile), {}, std::move(basics));
}

void ProfileUI::OnProfileSuccess(const S_Profile& reply)
{
    // An answer without a profile counts as an unknown account: code 0 is not negative, so the
    // notice is shown and the layer closes.
    if (reply.Profile == nullptr) {
        OnProfileError(0);
        return;
    }
    std::vector<std::shared_ptr<const CorpsBasicInfo>> basics;
    // The reply is lent for this call only, so the records are copied into storage the layer can
    // share with the corps part.
    for (const CorpsBasicInfo& info : reply.CorpsBasicInfo)
        basics.push_back(std::make_shared<const CorpsBasicInfo>(info));
    SetupProfileInfo(std::make_shared<ProfileInfo>(*reply.Profile), reply.CorpsCoreInfo, std::move(basics));
}

void ProfileUI::OnProfileError(int32_t error)
{
    // A negative code is the server client's own, already shown.
    if (error >= 0)
        LobbyUtil::ShowNotify(SystemMessage("NotFoundAccount"), true);
    Close(false);
}

// The order matters. The stored record comes first because the rest reads it, and the corps part
// gets its close handler and inputs before it is asked to show a faction. InitCategory precedes
// SetDeckData, which shows the category it picks, and FactionInfo, which needs the favourite
// commander it stores.
void ProfileUI::SetupProfileInfo(std::shared_ptr<ProfileInfo> profile, std::vector<CorpsCoreInfo> coreInfo,
                                 std::vector<std::shared_ptr<const CorpsBasicInfo>> basicInfo)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr || profile == nullptr)
        return;
    // 1.
    DetailInfoUI::RestartAnchorIndex();
    mProfile = std::move(profile);
    // Shared with the corps part, which reads the same list on each change of faction.
    mCorpsCoreInfo = std::make_shared<std::vector<CorpsCoreInfo>>(std::move(coreInfo));
    mCorpsBasicInfo = std::move(basicInfo);
    // 2.
    const std::shared_ptr<ProfileInfo::FactData> fact = mProfile->GetFactionData(mCurrentFaction);
    Nimbra::NimbraDatayard* panelNode = Nimbra::NimbraTagFindExt::FindDatayard(*node, "CmdrPanel");
    if (panelNode == nullptr)
        OstrelLib::LDebug::Warn("ProfileUI: the template has no node \"CmdrPanel\": no deck is shown");
    // The panel is created even without its node or without data for the faction; in the latter
    // case it gets a null faction and an empty list of shared cards.
    mCmdrPanel = std::make_unique<CmdrPanel2>(DisplayFaction(),
                                              fact != nullptr ? fact->sharedCardUnitFactions
                                                              : std::vector<SharedCardUnitFaction>{},
                                              panelNode, BattleModeBits::none);
    // 3. "Close" is bound at the opening; a role change or kick closes the profile the same way.
    mProfileCorpsInfo = std::make_unique<ProfileCorpsInfo>();
    Host::Ref<ProfileUI> self = this;
    // A role change raises this at once and a kick raises it on its reply. IsClosing keeps a layer
    // already on its way out from handling a second back step.
    mProfileCorpsInfo->AddOnClose([self] {
        if (ProfileUI* layer = self.Get(); layer != nullptr && !layer->IsClosing())
            layer->OnBackButton();
    });
    // 4.
    const std::shared_ptr<Account>& account = GetAccount();
    // Decided by comparing ids, not by mOwnRecord: the own profile opened through Show also gets
    // the name button, although its corps data then comes from the reply.
    const bool mine = account != nullptr && account->Id == mProfile->AccountId;
    node->Set("IsMyProfile", mine);
    node->Set("EnableShowChangeNameBtn", mine);
    // 5.
    mSeasonRemainTimeRoutine.Start(this, RefreshRemainTime());
    // 6. The own profile has no core records: its corps come from the corps cache.
    mProfileCorpsInfo->Init(node, mProfile->AccountId, mOwnRecord ? nullptr : mCorpsCoreInfo, mCorpsBasicInfo,
                            mShowCorpsBtn);
    // Init only stores the inputs. This call makes the corps part visible, so it has to follow
    // Init.
    mProfileCorpsInfo->RequestCorpsInfo(mCurrentFaction);
    // 7.
    UserInfo();
    SetFriendBtn();
    RibbonInfo();
    InitCategory();
    SetDeckData();
    FactionInfo();
}

void ProfileUI::UserInfo()
{
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    Host::Ref<ProfileUI> self = this;
    // Bound on any profile; EnableShowChangeNameBtn, set from the id comparison, says whether the
    // button is offered.
    node.Set("ShowChangeNamePopup", NimbraValue::Function([self] {
                 if (ProfileUI* layer = self.Get())
                     LobbyUtil::ShowChangeNamePopup({}, true, layer->Datayard());
             }));
    node.Set("UserName", Host::Label::EscapeMarkup(mProfile->UserName));
    node.Set("UserTag", "#" + mProfile->AccountId);
    Nimbra::BindAction(node, "OnUserTagClick", *this, &ProfileUI::OnUserTagClick);
}

void ProfileUI::OnUserTagClick()
{
    if (mProfile == nullptr)
        return;
    // The copied text has the leading sign as on screen: the id 123 is copied as #123.
    OstrelLib::Engine::LEngineUtil::CopyToClipboard("#" + mProfile->AccountId);
    LobbyUtil::ShowNotify(TextOrId("Profile.Message.TagCopiedToClipboard"), true);
}

// Counts requests still pending as well as accepted friends. Without an account or friend lists
// the answer is false, so by itself that does not hide the button.
bool ProfileUI::IsFriendOrPending(const std::string& accountId) const
{
    const std::shared_ptr<Account>& account = GetAccount();
    if (account == nullptr || account->FriendsManager == nullptr)
        return false;
    const FriendsManager& friends = *account->FriendsManager;
    return std::ranges::find(friends.MyFriends, accountId) != friends.MyFriends.end() ||
           friends.PendingFriends.contains(accountId);
}

void ProfileUI::SetFriendBtn()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // The flag only goes from true to false here. Once the player is a friend or has a pending
    // request, the button stays away for the life of this layer, even if that entry is removed
    // later.
    if (mShowRequestFriendBtn && (mProfile == nullptr || IsFriendOrPending(mProfile->AccountId)))
        mShowRequestFriendBtn = false;
    node->Set("ShowRequestFriend", mShowRequestFriendBtn);
    Nimbra::BindAction(*node, "OnRequestFriend", *this, &ProfileUI::OnRequestFriend);
}

void ProfileUI::OnRequestFriend()
{
    // The same test as in SetFriendBtn, made again because the friend lists may have changed since
    // the button was drawn.
    if (!mShowRequestFriendBtn || mProfile == nullptr || IsFriendOrPending(mProfile->AccountId))
        return;
    const std::shared_ptr<Account>& account = GetAccount();
    if (account != nullptr && account->FriendsManager != nullptr &&
        account->FriendsManager->IsMyFriendFull()) {
        // A full friend list is refused on the device with a sound and a notice; no request is
        // sent.
        PlayBuzzSound();
        LobbyUtil::ShowNotify(TextOrId("Social.Friend.AcceptError"), true);
        return;
    }
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    PlayUISound1();
    LobbyFunc::BlockUI(WaitLabelDelay);
    C_Friends request;
    request.FriendAccountId = mProfile->AccountId;
    Host::Ref<ProfileUI> self = this;
    comm->Send<S_Friends>(
        "RequestFriend", request,
        [self](const S_Friends& reply, const std::any&) {
            if (ProfileUI* layer = self.Get())
                layer->OnRequestFriendSuccess(reply);
        },
        [self](int32_t error, const std::any&) {
            if (ProfileUI* layer = self.Get())
                layer->OnRequestFriendError(error);
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

void ProfileUI::OnRequestFriendSuccess(const S_Friends& reply)
{
    const OstrelLib::LStringParam param("Name", Host::Label::EscapeMarkup(reply.UserName));
    LobbyUtil::ShowNotify(TextOrId("Social.Friend.RequestSystem", &param), true);
    // The new lists have to be in the account before SetFriendBtn below, which reads them to find
    // the pending request and hide the button. A reply without lists leaves the present ones in
    // place.
    if (const std::shared_ptr<Account>& account = GetAccount(); account != nullptr && reply.FriendsManager)
        account->FriendsManager = reply.FriendsManager;
    AccountEvents::FireLocalUpdate();
    SetFriendBtn();
}

void ProfileUI::OnRequestFriendError(int32_t error)
{
    FriendTab::PrintOnRequestError(error);
}

// Sets a flag for each ribbon of the shown player. For the own profile it also announces ribbons
// not yet shown on this device, going by the value kept in LocalData.
void ProfileUI::RibbonInfo()
{
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    Nimbra::BindAction(node, "OnClickRibbon", *this, &ProfileUI::OnClickRibbon);
    mNewRibbons.clear();
    const std::shared_ptr<Account>& account = GetAccount();
    const std::shared_ptr<LocalData>& local = GetLocalData();
    if (account != nullptr && account->Id == mProfile->AccountId && local != nullptr) {
        // New ribbons are those in the account but not in the saved value. On another player's
        // profile this step is skipped, so mNewRibbons stays empty and the saved value untouched.
        const auto owned = static_cast<int32_t>(account->Ribbons);
        for (Ribbon ribbon : LobbyUtil::GetNewRibbons(local->AnimShowedRibbons, owned)) {
            mNewRibbons.push_back(ribbon);
            node.TriggerEvent("Get_Ribbon_" + EnumName(ribbon), {NimbraValue(true)});
        }
        // Stored after the events, so each new ribbon is announced once: opening the profile again
        // finds nothing new unless another ribbon was earned. The lobby highlight is refreshed
        // after the saving.
        local->AnimShowedRibbons = owned;
        local->Save();
        if (LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
            lobby != nullptr && lobby->GetUIHighlight() != nullptr)
            lobby->GetUIHighlight()->Refresh();
    }
    for (Ribbon ribbon : NamedRibbons)
        node.Set(EnumName(ribbon), mProfile->HaveRibbon(ribbon));
    node.Set("TotalWar", mProfile->HaveRibbon(Ribbon::CombatService));
}

void ProfileUI::OnClickRibbon()
{
    Host::SceneObject* widget = LobbyUtil::PressedWidgetObject();
    // Falls back to the layer's own object when no widget is pressed, so the tooltip has something
    // to point at.
    Host::SceneObject* target = widget != nullptr ? widget : &Owner();
    Tooltip::ShowGuideTooltip(target, "Tooltip_Guide_Bottom", target);
}

// Chooses the commander and preset to show first: the most recent one if it is known and has
// cards, otherwise the faction's default commander with preset 0.
void ProfileUI::InitCategory()
{
    mOffenUseCategory.clear();
    const std::shared_ptr<ProfileInfo::FactData> fact = mProfile->GetFactionData(mCurrentFaction);
    std::string category;
    int32_t preset = 0;
    if (fact != nullptr && !fact->RecentCmdr.empty()) {
        // Taken over only together with a recent commander. Without one it stays empty, and
        // FactionInfo shows the text for no value.
        mOffenUseCategory = fact->FavoriteCmdr;
        // RecentCmdr holds a commander id and a preset number in one string. If it cannot be
        // split, the category becomes empty and the default is used further down.
        category = BattleUtil::SplitIdLv(std::optional<std::string>(fact->RecentCmdr), preset).value_or("");
        const auto cmdr = fact->CmdrData.find(category);
        const std::size_t decks =
            cmdr != fact->CmdrData.end() && cmdr->second != nullptr ? cmdr->second->DeckData.size() : 0;
        // With 3 stored decks the presets 0 to 2 are kept, and a 4 falls back to 0. Without any
        // deck the preset is 0 as well.
        if (preset < 0 || static_cast<std::size_t>(preset) >= decks)
            preset = 0;
    }
    const BattleDatasheet* sheet = Sheet();
    // The commander has to exist in the datasheet too, since the record may name one this device
    // does not know.
    const bool valid = !category.empty() && sheet != nullptr && sheet->CmdrCategoryData.contains(category);
    std::shared_ptr<DeckData> deck;
    if (valid && fact != nullptr)
        if (const auto cmdr = fact->CmdrData.find(category); cmdr != fact->CmdrData.end() && cmdr->second)
            deck = cmdr->second->GetDeckData(preset);
    // A deck without cards counts as no deck. The default commander may lack one as well, which is
    // why SetDeckData looks the deck up again and copes with null.
    if (deck != nullptr && deck->Cards && !deck->Cards->empty()) {
        mCategory = category;
        mPresetNum = preset;
    } else {
        mCategory = LobbyUtil::GetFactionDefaultCategory(mCurrentFaction);
        mPresetNum = 0;
    }
}

// Redraws what depends on the chosen commander. It runs after InitCategory, after a click on a
// commander and after an account update, and takes its input from mCategory and mPresetNum.
void ProfileUI::SetDeckData()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr || mProfile == nullptr)
        return;
    node->Set("Selection", BattleUtil::GetCmdrOrder(mCategory));
    RefreshCmdrPanel();
    std::shared_ptr<DeckData> deck;
    if (const std::shared_ptr<ProfileInfo::FactData> fact = mProfile->GetFactionData(mCurrentFaction))
        if (const auto cmdr = fact->CmdrData.find(mCategory); cmdr != fact->CmdrData.end() && cmdr->second)
            deck = cmdr->second->GetDeckData(mPresetNum);
    std::vector<std::shared_ptr<CmdrSkillData>> skills;
    const BattleDatasheet* sheet = Sheet();
    if (deck != nullptr && deck->Skills)
        for (const std::string& id : *deck->Skills) {
            // The default iterator merely gives both branches one type. It must not be compared
            // with end(), so the next statement tests sheet again first.
            const auto found =
                sheet != nullptr ? sheet->CmdrSkillData.find(id) : decltype(sheet->CmdrSkillData.end()){};
            // An unknown skill leaves a null in its place instead of being dropped, so the other
            // skills keep their positions.
            skills.push_back(sheet != nullptr && found != sheet->CmdrSkillData.end() ? found->second
                                                                                     : nullptr);
        }
    mCardChange = CmdrCardChange::CreateFromSkills(skills);
    RefreshDeckShare(deck);
}

void ProfileUI::RefreshCmdrPanel()
{
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    if (const BattleDatasheet* sheet = Sheet()) {
        int32_t i = 0;
        for (const auto& [id, row] : sheet->CmdrCategoryData) {
            if (row == nullptr || row->faction != mCurrentFaction)
                continue;
            // Counted over the rows of this faction alone, so the keys have no gaps: if the second
            // of three rows belongs to another faction, the others become Category_1 and
            // Category_2. The order is that of the datasheet.
            const std::string n = std::to_string(++i);
            node.Set("Category_" + n, id);
            node.Set("Selected_" + n, id == mCategory);
            node.Set("IsLocked_" + n, IsLockedCmdrCategory(id));
        }
    }
    // The faction data is extracted anew for each update, so the panel follows mCurrentFaction.
    if (mCmdrPanel != nullptr)
        mCmdrPanel->UpdateData(DisplayFaction(), mCategory, mPresetNum, false, false);
}

void ProfileUI::RefreshDeckShare(const std::shared_ptr<DeckData>& deck)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr || deck == nullptr)
        return;
    // Compared with the faction the viewer has open in the lobby, not with the one selected in the
    // profile, because the deck would be copied there.
    const Faction current = LobbyUtil::LobbyFaction();
    const bool same = current == BattleUtil::GetCmdrFaction(deck->Category);
    node->Set("IsSameFaction", same);
    if (!same) {
        // No copy of the deck shown before stays behind.
        node->Set("EnableDeckCopy", false);
        node->Set("DeckCopy", NimbraValue());
        return;
    }
    const std::shared_ptr<Account>& account = GetAccount();
    const AccountFaction* own = account != nullptr ? account->GetFactionData(current) : nullptr;
    // Checked against the viewer's own cards, including the allied faction and shared units, not
    // those of the shown player. own being non-null implies that account is too, so the later
    // arguments may use it.
    const bool enabled =
        own != nullptr && own->IsValidDeckData(*deck, 0, account->GetAllyFactionData(current),
                                               account->GetSharedCardUnitFactions(current));
    node->Set("EnableDeckCopy", enabled);
    // The function keeps the deck alive through its shared pointer but fixes enabled as it is now.
    // After an account update SetDeckData comes back here and binds it with a fresh result.
    Host::Ref<Nimbra::NimbraDatayard> ref = node;
    node->Set("DeckCopy",
              NimbraValue::Function([ref, enabled, deck] { OnDeckCopyButton(ref.Get(), enabled, deck); }));
}

void ProfileUI::OnDeckCopyButton(Nimbra::NimbraDatayard* node, bool enabled,
                                 const std::shared_ptr<DeckData>& deck)
{
    Host::SceneObject* widget = LobbyUtil::PressedWidgetObject();
    // The button works when disabled too: the handler gets the flag and decides. Without a pressed
    // widget the node's object stands in, and without a node null is passed.
    DeckHandler::OnDeckCopyButton(
        node, widget != nullptr ? widget : (node != nullptr ? &node->Owner() : nullptr), enabled, deck);
}

// Writes the figures of the selected faction and binds the two selection actions. Without data for
// the faction the numbers become 0 and the arena arena_0, so no figures of the faction shown
// before remain.
void ProfileUI::FactionInfo()
{
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    const std::shared_ptr<ProfileInfo::FactData> fact = mProfile->GetFactionData(mCurrentFaction);
    // 1.
    const ArenaType arena = fact != nullptr ? fact->Arena : ArenaType::arena_0;
    const int32_t score = fact != nullptr ? fact->SkillScore : 0;
    node.Set("HaveTorkaPass", fact != nullptr && fact->HaveTorkaPass);
    node.Set("ArenaNum", static_cast<int32_t>(arena));
    node.Set("MapIndex", BattleUtil::GetArenaMapIndex(arena));
    node.Set("SkillScore", score);
    // 2.
    const LeagueLevel league = LeagueOf(score);
    node.Set("IsLeague", league != LeagueLevel::none);
    node.Set("LeagueLevel", EnumName(league));
    // Name and grade are written just for a real league; otherwise IsLeague is false and they are
    // left as they were.
    if (league != LeagueLevel::none) {
        const auto [name, grade] = LobbyUtil::SplitLeagueLevel(EnumName(league));
        node.Set("LeagueName", name);
        node.Set("LeagueGrade", grade);
    }
    // 3.
    for (Faction faction : ShownFactions) {
        const std::string name = EnumName(faction);
        const std::shared_ptr<ProfileInfo::FactData> part = mProfile->GetFactionData(faction);
        node.Set(name + "Locked", IsLockedFaction(faction));
        node.Set(name + "Level", part != nullptr ? part->Level : 0);
    }
    // 4.
    const auto stat = [&node](const std::string& key, const char* id) {
        // Writes a caption beside its value: TotalWinCountKey gets the text of
        // Profile.StatName.sumVictoryCount, while TotalWinCountValue holds the number.
        node.Set(key + "Key", TextOrId(std::string("Profile.StatName.") + id));
    };
    stat("TotalWinCount", "sumVictoryCount");
    stat("TotalPerfectWinCount", "sumPerfectVictoryCount");
    stat("OffenCommander", "oftenCommander");
    stat("FoundUnitCount", "findUnitCount");
    stat("MaxPoint", "maxPoint");
    stat("TotalSupportUnit", "sumGiveUnitCount");
    node.Set("TotalWinCountValue", fact != nullptr ? fact->WinCount : 0);
    node.Set("TotalPerfectWinCountValue", fact != nullptr ? fact->PerfectCount : 0);
    node.Set("OffenCommanderValue", !mOffenUseCategory.empty()
                                        ? TextOrId("Commander.CategoryName." + mOffenUseCategory)
                                        : TextOrId("Card.StatValue.noDamage"));
    node.Set("MaxPointValue", fact != nullptr ? fact->HighestScore : 0);
    node.Set("TotalSupportUnitValue", fact != nullptr ? fact->TotalSupportAmount : 0);
    // 5.
    const std::vector<std::shared_ptr<ArenaData>> leagues = LeagueUtil::LeagueArena();
    // The first league arena is taken as the entry to the leagues, so this relies on the list
    // starting with the lowest one.
    const OstrelLib::LStringParam minimum(
        "Value", std::to_string(!leagues.empty() && leagues.front() != nullptr ? leagues.front()->needPoint
                                                                               : NoLeagueMinimumScore));
    node.Set("LeagueMinimumScore", SystemTextOrId("IncreaseBack", &minimum));
    // 6.
    const std::shared_ptr<LeagueInfo> season = fact != nullptr ? fact->LeagueInfo : nullptr;
    // The season keys below are written only if there is a season record; HaveLeagueInfo tells
    // whether they count.
    node.Set("HaveLeagueInfo", season != nullptr);
    if (season != nullptr) {
        const LeagueLevel top = LeagueOf(season->HighestScore);
        node.Set("TopScoreInCurrentSeason", season->HighestScore);
        node.Set("LeagueLevelInCurrentSeason", EnumName(top));
        if (top != LeagueLevel::none) {
            const auto [name, grade] = LobbyUtil::SplitLeagueLevel(EnumName(top));
            node.Set("HighestLeagueName", name);
            node.Set("HighestLeagueGrade", grade);
        }
        node.Set("LeagueLevelInPrevSeason", EnumName(LeagueOf(season->PrevSkillScore)));
        node.Set("ScoreInPrevSeason", season->PrevSkillScore);
        node.Set("BestLeagueLevelInAllSeason", EnumName(LeagueOf(season->BestSkillScore)));
        node.Set("BestScoreInAllSeason", season->BestSkillScore);
    }
    // 7.
    int32_t total = 0;
    if (const BattleDatasheet* sheet = Sheet()) {
        // The total covers cards usable in decks, of this faction or of units shared with it. One
        // condition joins both tests, so a card that meets both is counted once.
        const std::vector<UnitFaction> shared = BattleUtil::GetFriendlySharedUnitFactions(mCurrentFaction);
        for (const auto& [id, card] : sheet->CardData) {
            if (card == nullptr || !card->showInDeck)
                continue;
            if (BattleUtil::GetFactionPrefix(id) == mCurrentFaction ||
                std::ranges::find(shared, BattleUtil::GetUnitFactionPrefix(id)) != shared.end())
                ++total;
        }
    }
    // Cards found in the faction itself plus the inventories of the shared unit factions, to match
    // what the total covers.
    int32_t found = fact != nullptr ? fact->FoundCardCount : 0;
    if (fact != nullptr)
        for (const SharedCardUnitFaction& part : fact->sharedCardUnitFactions)
            found += static_cast<int32_t>(part.CardInven.size());
    // The found number is capped because the two sums come from different sources: 205 found of
    // 200 reads 200 / 200. Without a datasheet it reads 0 / 0.
    node.Set("FoundUnitCountValue", std::to_string(std::min(found, total)) + " / " + std::to_string(total));
    // 8.
    node.Set("Faction", EnumName(mCurrentFaction));
    // A zero-based index made from the enum value: a faction of value 1 selects entry 0.
    node.Set("SelectedFaction", static_cast<int32_t>(mCurrentFaction) - 1);
    Host::Ref<ProfileUI> self = this;
    node.Set("ClickFaction", NimbraValue::Function([self](const std::string& name) {
                 if (ProfileUI* layer = self.Get())
                     layer->OnSelectFaction(name);
             }));
    node.Set("SelectCategory", NimbraValue::Function([self](const std::string& category) {
                 if (ProfileUI* layer = self.Get())
                     layer->OnCmdrCategoryButton(category);
             }));
}

void ProfileUI::OnSelectFaction(const std::string& factionName)
{
    if (mProfile == nullptr || mDatayard.Get() == nullptr)
        return;
    // A name that does not parse becomes none, which IsLockedFaction treats as locked, so it ends
    // in the notice and changes nothing.
    const Faction faction = OstrelLib::LEnum<Faction>::TryParse(factionName).value_or(Faction::none);
    if (IsLockedFaction(faction)) {
        LobbyUtil::ShowNotify(SystemMessage("LockFaction"), true);
        return;
    }
    PlayUISound2();
    // Set before the calls below, since they read it to find the faction's record. InitCategory
    // then has to replace the old faction's commander before SetDeckData draws.
    mCurrentFaction = faction;
    mDatayard->Set("Faction", EnumName(faction));
    mDatayard->Set("SelectedFaction", static_cast<int32_t>(faction) - 1);
    InitCategory();
    SetDeckData();
    if (mProfileCorpsInfo != nullptr)
        mProfileCorpsInfo->RequestCorpsInfo(faction);
    FactionInfo();
}

void ProfileUI::OnCmdrCategoryButton(const std::string& category)
{
    if (category.empty() || mProfile == nullptr)
        return;
    // Asks whether the shown player has a deck for this commander; the viewer's own commanders
    // play no part.
    if (IsLockedCmdrCategory(category)) {
        LobbyUtil::ShowNotify(SystemMessage("LockCmdrCategory"), true);
        return;
    }
    PlayUISound2();
    mCategory = category;
    // The corps part and the faction figures do not depend on the chosen commander, so they are
    // not redrawn.
    SetDeckData();
}

void ProfileUI::OnAccountUpdated()
{
    if (mProfile == nullptr)
        return;
    // The stored profile is not gathered again. These two parts are redrawn because they also
    // depend on the viewer's account, through the deck copy check and the friend lists.
    SetDeckData();
    SetFriendBtn();
}

bool ProfileUI::IsLockedFaction(Faction faction) const
{
    if (faction == Faction::none || mProfile == nullptr)
        return true;
    const std::shared_ptr<ProfileInfo::FactData> part = mProfile->GetFactionData(faction);
    // Judged by the shown player's progress: a faction still at arena_0 counts as locked, even
    // though it has a record.
    return part == nullptr || part->Arena == ArenaType::arena_0;
}

bool ProfileUI::IsLockedCmdrCategory(const std::string& category) const
{
    if (mProfile == nullptr)
        return true;
    // Uses the commander's own faction rather than the selected one, so the answer does not depend
    // on mCurrentFaction.
    const std::shared_ptr<ProfileInfo::FactData> part =
        mProfile->GetFactionData(BattleUtil::GetCmdrFaction(category));
    if (part == nullptr)
        return true;
    const auto cmdr = part->CmdrData.find(category);
    if (cmdr == part->CmdrData.end() || cmdr->second == nullptr)
        return true;
    // Preset 0 decides alone: a commander with cards in a later preset but none in the first
    // counts as locked.
    const std::shared_ptr<DeckData> first = cmdr->second->GetDeckData(0);
    return first == nullptr || !first->Cards || first->Cards->empty();
}

// Turns the profile's record into the account form that the commander panel takes; null if the
// player has no data for the selected faction.
std::shared_ptr<AccountFaction> ProfileUI::DisplayFaction() const
{
    const std::shared_ptr<ProfileInfo::FactData> fact =
        mProfile != nullptr ? mProfile->GetFactionData(mCurrentFaction) : nullptr;
    return fact != nullptr ? ProfileInfo::ExtractFactData(*fact) : nullptr;
}

Host::Routine ProfileUI::RefreshRemainTime()
{
    for (;;) {
        // Waits before the first write, so RemainTime appears about a second after the profile is
        // filled. The node is fetched anew after each wait because it may have gone in between;
        // the loop itself has no end.
        co_yield Host::Wait::Seconds(1.0f);
        if (Nimbra::NimbraDatayard* node = mDatayard.Get())
            node->Set("RemainTime",
                      RemainTimeText(LeagueTime::GetSeasonEndSec() - OstrelLib::LDateTime::Now()));
    }
}

}  // namespace Torka
