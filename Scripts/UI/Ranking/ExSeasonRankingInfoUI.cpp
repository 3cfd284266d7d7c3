/*
 * Shows the previous season's player ranking in a popup layer. Opening it binds the layout, then
 * sends a "Ranking2" request for the unfiltered list; each press of the filter button moves to the
 * next faction and asks again. An accepted reply replaces the whole grid, one row unit per ranker
 * in the order received. Requests carry a serial, so a reply that has been overtaken by a newer
 * request or that reaches a closing layer is dropped.
 */
#include "Scripts/UI/Ranking/ExSeasonRankingInfoUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/League.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Ranking/RankingTabs.h"
#include "Scripts/UI/Ranking/RankingUI.h"
#include "Scripts/UI/Ranking/RankingUnit.h"
#include "Scripts/UI/Social/FriendTab.h"

#include <utility>

namespace Torka {

namespace {

constexpr float ExSeasonWaitLabelDelay = 3.0f;

}  // namespace

ExSeasonRankingInfoUI::ExSeasonRankingInfoUI() = default;
// Only the base is copied: the node, grid, rows, filter and serial start at their defaults, so the
// copy has to go through Init itself.
ExSeasonRankingInfoUI::ExSeasonRankingInfoUI(const ExSeasonRankingInfoUI& other) : Cloneable(other) {}
ExSeasonRankingInfoUI::~ExSeasonRankingInfoUI() = default;

ExSeasonRankingInfoUI* ExSeasonRankingInfoUI::Show(Nimbra::NimbraDatayard* dataParent)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return nullptr;
    ExSeasonRankingInfoUI* layer = manager->AddLayer<ExSeasonRankingInfoUI>(TemplateName);
    if (layer != nullptr)
        layer->Init(dataParent);
    return layer;
}

void ExSeasonRankingInfoUI::Init(Nimbra::NimbraDatayard* dataParent)
{
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), dataParent != nullptr ? dataParent : NimbraRoot());
    mDatayard = &node;
    Nimbra::BindAction<LUILayerBase>(node, "Close", *this, &LUILayerBase::OnBackButton);
    Nimbra::BindAction(node, "RankingVisible", *this, &ExSeasonRankingInfoUI::OnRankingVisible);
    // Matches the initial value of mSelectedFaction, so the label and the first request agree.
    node.Set("VisibleFaction", RankingUI::FilterText(Faction::none));
    mRankingScrollView =
        Nimbra::NimbraTagFindExt::FindNimbraTag<Host::ScrollArea>(Owner(), "ExSeasonRankingScrollView");
    mGrid = Nimbra::NimbraDatayardExt::FindGrid(node, "ExSeasonRankingGrid");
    RequestRanking();
}

void ExSeasonRankingInfoUI::OnRankingVisible()
{
    PlayUISound2();
    mSelectedFaction = RankingUI::NextFilter(mSelectedFaction);
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("VisibleFaction", RankingUI::FilterText(mSelectedFaction));
    RequestRanking();
}

void ExSeasonRankingInfoUI::RequestRanking()
{
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    // Kept for the reply, which writes it to the "Faction" binding. It changes together with the
    // serial, so an accepted reply finds the value it was requested with.
    mUserFaction = RankingUserFaction(mSelectedFaction);
    C_Ranking2 request;
    request.UserFaction = mUserFaction;
    request.RankType = RankingUtil::RankType(false, mSelectedFaction);
    request.PrevSeason = true;
    request.Version = 45;
    LobbyFunc::BlockUI(ExSeasonWaitLabelDelay);
    // The reply may arrive after the layer is gone, so the callback holds a reference it can test
    // instead of a bare this.
    Host::Ref<ExSeasonRankingInfoUI> self = this;
    // Only the answer to the latest request is shown: an earlier one may come after it.
    const int32_t serial = ++mRequestSerial;
    comm->Send<S_Ranking2>(
        "Ranking2", request,
        [self, serial](const S_Ranking2& reply, const std::any&) {
            ExSeasonRankingInfoUI* layer = self.Get();
            if (layer != nullptr && !layer->IsClosing() && serial == layer->mRequestSerial)
                layer->OnRankingSuccess(reply);
        },
        [](int32_t error, const std::any&) {
            // Negative codes pass without a notice here.
            if (error >= 0)
                LobbyUtil::ShowGenericError();
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

void ExSeasonRankingInfoUI::OnRankingSuccess(const S_Ranking2& reply)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // Stored before the rows are built, because each row's pass mark is worked out from it.
    mTorkaPassEndSec = reply.TorkaPassEndSec;
    if (Host::ScrollArea* scroll = mRankingScrollView.Get())
        scroll->ResetPosition();
    node->Set("Faction", OstrelLib::LEnum<Faction>::ToString(mUserFaction));
    Nimbra::NimbraGrid* grid = mGrid.Get();
    ClearGridRows(grid);
    mRows.clear();
    // The old rows are already cleared here, so an empty reply leaves an empty list rather than
    // the previous filter's.
    if (grid == nullptr || reply.Rankers.empty())
        return;
    int32_t rank = 1;
    for (const RankerItem& ranker : reply.Rankers) {
        Nimbra::NimbraDatayard* item = grid->AddItem();
        if (item == nullptr)
            break;
        auto unit = std::make_shared<RankingUnit>(item);
        // Rank is the position in the reply: the first ranker gets 1, the third 3, and equal
        // scores would still get different numbers.
        unit->Init(false, ranker, rank++);
        unit->HaveTorkaPass(RankingUnit::IsTorkaPassActive(mTorkaPassEndSec, unit->AccountId()));
        mRows.push_back(std::move(unit));
    }
    grid->Reposition();
}

}  // namespace Torka
