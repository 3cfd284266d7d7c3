/*
 * Keeps one search query that the filter buttons edit and shows the corps that a server reply
 * brings as rows of a grid. A filter handler changes mSearchQuery and calls UpdateSearchBox, which
 * publishes the values to the page's node; the edited query goes out only when OnSearchButton
 * finds it differs from the default. Search and recommendation replies both end in ShowList, which
 * rebuilds the rows. Init has to run first: it finds the widgets, binds the actions and reads the
 * member maximum that the default query needs. Reply callbacks test a reference to the social page
 * before they touch the tab.
 */
#include "Scripts/UI/Social/CorpsSearchTab.h"
#include "Scripts/UI/Social/CorpsDetailInfoPopupUI.h"

#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LStringValidator.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Social/CorpsPickerPopups.h"
#include "Scripts/UI/Social/CorpsUtil.h"
#include "Scripts/UI/Social/FriendTab.h"
#include "Scripts/UI/Social/SocialUI.h"

#include <algorithm>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// Null when the game data or its corps part is absent; each caller then falls back to 0 for the
// value it reads. The pointer belongs to the game data, so it is fetched for each use and not
// kept.
const CorpsCommonDataT* SearchCommon()
{
    const auto& data = GetGameData();
    return data != nullptr ? data->CorpsCommonData.get() : nullptr;
}

OstrelLib::Engine::LUILayerManager* SearchManager()
{
    return UIManager();
}

// True goes with opening, searching and toggling, false with closing and clearing. Without a layer
// manager nothing is played.
void SearchSound(bool first)
{
    if (OstrelLib::Engine::LUILayerManager* manager = SearchManager())
        first ? manager->PlayUISound1() : manager->PlayUISound2();
}

}  // namespace

void CorpsSearchTab::OpenDetailInfoPopup(Nimbra::NimbraDatayard* datayard, const std::string& corpsId)
{
    CorpsDetailInfoPopupUI::Show(datayard, corpsId);
}

CorpsSearchTab::CorpsSearchTab() = default;
CorpsSearchTab::~CorpsSearchTab() = default;

void CorpsSearchTab::Init(SocialUI& socialUI, Nimbra::NimbraDatayard* datayard)
{
    mSocialUI = &socialUI;
    const CorpsCommonDataT* common = SearchCommon();
    // Read before Reset below, because DefaultQuery uses it as the upper member count. It also
    // caps the maximum filter and is the second number of each row's member text.
    mMaxCorpsMember = common != nullptr ? common->corpsMemberMaxCount : 0;
    Host::SceneObject* tabObject =
        datayard != nullptr ? Nimbra::NimbraTagFindExt::FindNimbraTag(datayard->Owner(), "CorpsSearchTab")
                            : nullptr;
    // A missing datayard ends here too, since tabObject is then null. The tab object is the one
    // required part: the scroll area, grid and input are tested for null wherever they are used.
    if (tabObject == nullptr)
        throw OstrelLib::InvalidOperationError(
            "CorpsSearchTab: the social page has no object tagged \"CorpsSearchTab\"");
    // Horizontal swipes over the list still switch lobby tabs.
    mScrollView =
        Nimbra::NimbraTagFindExt::FindNimbraTag<Host::ScrollArea>(*tabObject, "CorpsSearchScrollView");
    if (LobbyUI* lobby = socialUI.Lobby())
        if (OstrelLib::Engine::LSwipeFrame* frame = lobby->SwipeFrame())
            frame->AttachDragSource(*tabObject);
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(*tabObject, datayard);
    mDatayard = &node;
    mGrid = Nimbra::NimbraDatayardExt::FindGrid(node, "CorpsSearchUnit");
    node.Set("ShowDetailSearchInfo",
             NimbraValue::Function([this](bool isShow) { OnShowDetailSearchButton(isShow); }));
    node.Set("Search", NimbraValue::Function([this] { OnSearchButton(); }));
    node.Set("ClearSearch", NimbraValue::Function([this] { OnClearSearchButton(); }));
    node.Set("ShowSearchCountryPopup", NimbraValue::Function([this] { OnShowSearchCountryPopupButton(); }));
    node.Set("NextSearchJoinableOnly", NimbraValue::Function([this] { OnSearchJoinableOnlyButton(); }));
    // The three adjust actions pass a reverse flag to their handlers: false steps the value up,
    // true steps it down.
    node.Set("NextSearchMinMemberCount",
             NimbraValue::Function(CorpsUtil::GetAdjustButtonAction(
                 [this](bool reverse) { OnNextSearchMinMemberCountButton(reverse); })));
    node.Set("NextSearchMaxMemberCount",
             NimbraValue::Function(CorpsUtil::GetAdjustButtonAction(
                 [this](bool reverse) { OnNextSearchMaxMemberCountButton(reverse); })));
    node.Set("NextSearchRankPointButton",
             NimbraValue::Function(CorpsUtil::GetAdjustButtonAction(
                 [this](bool reverse) { OnNextSearchRankPointButton(reverse); })));
    mInputSearch =
        Nimbra::NimbraTagFindExt::FindNimbraTag<Host::InputField>(*tabObject, "CorpsSearchInputBox");
    if (Host::InputField* input = mInputSearch.Get())
        input->onChange.push_back([this] { OnInputChanged(); });
    // Comes last because it writes to the node, the input and the grid found above, and needs
    // mMaxCorpsMember.
    Reset();
}

// A page that is gone or has no lobby counts as having no corps.
bool CorpsSearchTab::HaveCorps() const
{
    const SocialUI* social = mSocialUI.Get();
    const LobbyUI* lobby = social != nullptr ? social->Lobby() : nullptr;
    return lobby != nullptr && lobby->HaveCorps();
}

C_SearchCorps CorpsSearchTab::DefaultQuery() const
{
    C_SearchCorps query;
    query.Text.clear();
    query.Region = CorpsRegionPopupUI::RegionAll;
    query.JoinableOnly = false;
    query.MemberCountFrom = 1;
    query.MemberCountTo = mMaxCorpsMember;
    query.Faction = Faction::none;
    query.MinSkillScore = 0;
    return query;
}

// The faction is left out because SendSearchQuery stores the lobby's faction in the query, while
// the default holds none. Comparing it would make a query that was sent once differ from the
// default until the box is cleared.
bool CorpsSearchTab::IsDefaultQuery() const
{
    const C_SearchCorps def = DefaultQuery();
    return mSearchQuery.Text == def.Text && mSearchQuery.Region == def.Region &&
           mSearchQuery.JoinableOnly == def.JoinableOnly &&
           mSearchQuery.MemberCountFrom == def.MemberCountFrom &&
           mSearchQuery.MemberCountTo == def.MemberCountTo && mSearchQuery.MinSkillScore == def.MinSkillScore;
}

// ClearSearchBox may list the held recommendations again, so the list is emptied after it and the
// recommendations are dropped last.
void CorpsSearchTab::Reset()
{
    ClearSearchBox();
    ShowList(nullptr, false);
    mRecommendCorps.reset();
}

// The search box is published again on each entry because DisableSearch depends on whether the
// player has a corps, which may have changed since the last visit. An empty recommendation list
// still counts as held, so it does not cause another request here.
void CorpsSearchTab::OnEnterTab()
{
    HideDetailBox();
    UpdateSearchBox();
    if (!HaveCorps() && !mRecommendCorps)
        RequestRecommendCorps();
}

void CorpsSearchTab::OnAccountUpdated()
{
    const SocialUI* social = mSocialUI.Get();
    const LobbyUI* lobby = social != nullptr ? social->Lobby() : nullptr;
    // Leaving a corps does not pass this test: the list stays as it is. If no recommendations are
    // held, the next OnEnterTab asks for them.
    if (lobby != nullptr && lobby->CorpsChanged() && lobby->HaveCorps()) {
        ShowList(nullptr, false);
        mRecommendCorps.reset();
    }
}

void CorpsSearchTab::HideDetailBox()
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("IsShowDetailSearch", false);
}

void CorpsSearchTab::ClearSearchBox()
{
    mSearchQuery = DefaultQuery();
    if (Host::InputField* input = mInputSearch.Get())
        input->SetValue({});
    HideDetailBox();
    UpdateSearchBox();
    // Held recommendations come back without a new request, and the guide goes with them only
    // while the player has no corps. With none held, the null list empties the grid.
    ShowList(mRecommendCorps ? &*mRecommendCorps : nullptr, !HaveCorps());
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("ShowNoOneSearch", false);
}

// The button is disabled only if pressing it would do nothing: empty box, default filters and a
// corps already joined. Without a corps the default search still fetches recommendations. The box
// is read directly because mSearchQuery.Text takes over the typed text only when Search is
// pressed.
void CorpsSearchTab::PublishDisableSearch()
{
    const Host::InputField* input = mInputSearch.Get();
    const bool empty = input == nullptr || input->Value().empty();
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("DisableSearch", empty && IsDefaultQuery() && HaveCorps());
}

// Also runs through LocalizeDynamic, so the region name and the on/off text are looked up again
// there. It only publishes and never changes the query, so handlers must finish their edit before
// calling it.
void CorpsSearchTab::UpdateSearchBox()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    const CorpsCommonDataT* common = SearchCommon();
    const int32_t limit = common != nullptr ? common->limitMaxRankPoint : 0;
    const C_SearchCorps& q = mSearchQuery;
    node->Set("SearchCorpsRegionName", CorpsUtil::GetRegionName(q.Region));
    node->Set("SearchMinMemberCount", q.MemberCountFrom);
    node->Set("SearchMaxMemberCount", q.MemberCountTo);
    node->Set("SearchLimitRankPoint", q.MinSkillScore);
    node->Set("SearchLimitFaction", static_cast<int32_t>(q.Faction));
    node->Set("SearchCorpsFaction", CorpsUtil::GetCorpsFaction(q.Faction));
    node->Set("SearchJoinableOnly", TextOrId(q.JoinableOnly ? "System.Setting.On" : "System.Setting.Off"));
    // The arrow states follow the clamps in the adjust handlers. With a range of 4 to 5, the
    // minimum cannot go up (4 < 4 fails) and the maximum cannot go down (4 + 1 < 5 fails), so From
    // stays below To.
    node->Set("EnableSearchMinMemberCountLeft", q.MemberCountFrom > 1);
    node->Set("EnableSearchMinMemberCountRight", q.MemberCountFrom < q.MemberCountTo - 1);
    node->Set("EnableSearchMaxMemberCountLeft", q.MemberCountFrom + 1 < q.MemberCountTo);
    node->Set("EnableSearchMaxMemberCountRight", q.MemberCountTo < mMaxCorpsMember);
    node->Set("EnableSearchLimitRankPointLeft", q.MinSkillScore > 0);
    node->Set("EnableSearchLimitRankPointRight", q.MinSkillScore < limit);
    PublishDisableSearch();
}

void CorpsSearchTab::OnInputChanged()
{
    Host::InputField* input = mInputSearch.Get();
    if (input == nullptr)
        return;
    const std::string typed = input->Value();
    // Looked for in the raw text, so the result does not depend on what the cleaning keeps.
    const bool lineFeed = typed.find('\n') != std::string::npos;
    const std::string cleaned = OstrelLib::LStringValidator::ValidateName(typed, Const::MaxCorpsNameLength);
    // Written back only when the cleaning changed something, so text that is already valid is not
    // replaced during typing. This has to precede the search below, because OnSearchButton reads
    // its text from the input.
    if (cleaned != typed)
        input->SetValue(cleaned);
    PublishDisableSearch();
    if (lineFeed) {
        OnSearchButton();
        input->HideKeyboard();
    }
}

void CorpsSearchTab::OnSearchButton()
{
    const Host::InputField* input = mInputSearch.Get();
    // The typed text enters the query here, before the default test. An empty box with
    // joinable-only switched on is therefore sent as a search, while an empty box with untouched
    // filters goes to the recommendation branch.
    mSearchQuery.Text = input != nullptr ? input->Value() : std::string();
    SearchSound(true);
    HideDetailBox();
    if (!IsDefaultQuery())
        SendSearchQuery();
    else if (!HaveCorps())
        RequestRecommendCorps();
}

void CorpsSearchTab::OnShowDetailSearchButton(bool isShow)
{
    SearchSound(isShow);
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("IsShowDetailSearch", isShow);
}

void CorpsSearchTab::OnClearSearchButton()
{
    SearchSound(false);
    ClearSearchBox();
}

void CorpsSearchTab::OnShowSearchCountryPopupButton()
{
    SearchSound(true);
    // The popup answers later, so the callback holds a reference to the page and does nothing once
    // that is gone. The chosen region only changes the query; the player still has to press
    // Search.
    Host::Ref<SocialUI> social = mSocialUI;
    CorpsRegionPopupUI::Show(mDatayard.Get(), true, [this, social](const std::string& region) {
        if (social.Get() == nullptr)
            return;
        mSearchQuery.Region = region;
        UpdateSearchBox();
    });
}

void CorpsSearchTab::OnNextSearchMinMemberCountButton(bool reverse)
{
    C_SearchCorps& q = mSearchQuery;
    // The inner max keeps the upper bound at 1 or more, as std::clamp needs a low bound no greater
    // than the high one. With To at 5, a step up from 4 gives 5 and is clamped back to 4.
    q.MemberCountFrom =
        std::clamp(q.MemberCountFrom + (reverse ? -1 : 1), 1, std::max(1, q.MemberCountTo - 1));
    UpdateSearchBox();
}

void CorpsSearchTab::OnNextSearchMaxMemberCountButton(bool reverse)
{
    C_SearchCorps& q = mSearchQuery;
    const int32_t low = q.MemberCountFrom + 1;
    // With From at 3, low is 4, so a step down from 4 gives 3 and returns to 4. The max with low
    // keeps the bounds in order even if the member maximum is smaller.
    q.MemberCountTo = std::clamp(q.MemberCountTo + (reverse ? -1 : 1), low, std::max(low, mMaxCorpsMember));
    UpdateSearchBox();
}

void CorpsSearchTab::OnNextSearchRankPointButton(bool reverse)
{
    const CorpsCommonDataT* common = SearchCommon();
    const int32_t term = common != nullptr ? common->changeRankPointTerm : 0;
    const int32_t limit = common != nullptr ? std::max(0, common->limitMaxRankPoint) : 0;
    // The sum is formed in 64 bits so that it cannot overflow before the clamp. With a term of 200
    // and a limit of 5000, a step up from 4900 gives 5100 and stores 5000; a step down from 100
    // gives -100 and stores 0.
    const int64_t next = int64_t{mSearchQuery.MinSkillScore} + (reverse ? -int64_t{term} : int64_t{term});
    mSearchQuery.MinSkillScore = static_cast<int32_t>(std::clamp<int64_t>(next, 0, limit));
    UpdateSearchBox();
}

void CorpsSearchTab::OnSearchJoinableOnlyButton()
{
    SearchSound(true);
    mSearchQuery.JoinableOnly = !mSearchQuery.JoinableOnly;
    UpdateSearchBox();
}

void CorpsSearchTab::OnShowDetailInfoPopupButton(const CorpsBasicInfo& corps)
{
    SearchSound(true);
    OpenDetailInfoPopup(mDatayard.Get(), corps.Id);
}

void CorpsSearchTab::RequestRecommendCorps()
{
    // 1.
    if (mRecommending)
        return;
    const AccountFaction* faction = LobbyUtil::LobbyOrCurrentFactionData();
    ServerComm* comm = GetServerComm();
    if (faction == nullptr || comm == nullptr)
        return;
    // Set only after the checks above, so an early return does not leave the flag up and block
    // later requests. Send's last callback takes it down again.
    mRecommending = true;
    C_RecommendCorps request;
    request.Faction = LobbyUtil::LobbyFaction();
    request.Region.clear();
    request.MySkillScore = faction->SkillScore;
    Host::Ref<SocialUI> social = mSocialUI;
    comm->Send<S_RecommendCorps>(
        "RecommendCorps", request,
        [this, social](const S_RecommendCorps& reply, const std::any&) {
            if (social.Get() == nullptr)
                return;
            // The list is stored before it is shown, so ClearSearchBox can show it again later
            // without asking the server.
            mRecommendCorps = reply.CorpsList;
            ShowList(&*mRecommendCorps, true);
        },
        {},
        [this, social](const std::any&) {
            if (social.Get() != nullptr)
                mRecommending = false;
        });
}

void CorpsSearchTab::SendSearchQuery()
{
    // 2.
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    // The faction is filled in at sending time, so the search follows the lobby's current faction.
    // UpdateSearchBox then publishes it with the other filters.
    mSearchQuery.Faction = LobbyUtil::LobbyFaction();
    mSearchQuery.MySkillScore = 0;
    UpdateSearchBox();
    // Input is blocked only once the server client is known to exist, because the matching
    // UnblockUI sits in Send's last callback.
    LobbyFunc::BlockUI(WaitLabelDelay);
    Host::Ref<SocialUI> social = mSocialUI;
    comm->Send<S_SearchCorps>(
        "SearchCorps", mSearchQuery,
        [this, social](const S_SearchCorps& reply, const std::any&) {
            if (social.Get() == nullptr)
                return;
            ShowList(&reply.CorpsList, false);
            // The notice appears only for a search that found nothing; ClearSearchBox takes it
            // down.
            if (Nimbra::NimbraDatayard* node = mDatayard.Get())
                node->Set("ShowNoOneSearch", reply.CorpsList.empty());
        },
        [](int32_t error, const std::any&) {
            // Negative codes show no notice from here.
            if (error >= 0)
                LobbyUtil::ShowGenericError();
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

// Replaces all rows. A null list means nothing to show and hides the guide whatever the flag says,
// while an empty list with the flag set still shows the guide. The list is only read during the
// call, so a caller may pass one that lives in a reply.
void CorpsSearchTab::ShowList(const std::vector<CorpsBasicInfo>* list, bool guide)
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("ShowCorpsGuide", guide && list != nullptr);
    Host::ScrollArea* scroll = mScrollView.Get();
    if (scroll != nullptr)
        scroll->ResetPosition();
    Nimbra::NimbraGrid* grid = mGrid.Get();
    ClearGridRows(grid);
    mRows.clear();
    if (list != nullptr)
        for (const CorpsBasicInfo& corps : *list) {
            Nimbra::NimbraDatayard* row = grid != nullptr ? grid->AddItem() : nullptr;
            // The corps is recorded even when the grid is missing or gives no item, so Rows()
            // matches the list and may hold null nodes.
            mRows.emplace_back(corps, row);
            if (row == nullptr)
                continue;
            row->Set("CorpsName", Host::Label::EscapeMarkup(corps.Name));
            row->Set("CorpsBadge", CorpsUtil::GetBadgeImage(corps.BadgeId));
            row->Set("RankingPoint", corps.AverageSkillScore);
            // With 12 members and a maximum of 50 the text reads "12 / 50".
            row->Set("MemberCount",
                     std::to_string(corps.MemberCount) + " / " + std::to_string(mMaxCorpsMember));
            Host::Ref<SocialUI> social = mSocialUI;
            // The action captures its own copy of the corps, because the list it came from may be
            // gone when the row is pressed.
            row->Set("ShowDetailInfoPopup", NimbraValue::Function([this, social, corps] {
                         if (social.Get() != nullptr)
                             OnShowDetailInfoPopupButton(corps);
                     }));
        }
    if (grid != nullptr)
        grid->Reposition();
    // Reset once more after the new rows are laid out, so the list starts from the top of the new
    // content.
    if (scroll != nullptr)
        scroll->ResetPosition();
}

}  // namespace Torka
