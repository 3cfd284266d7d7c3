/*
 * Shows the player's past battles as a list that loads page by page from the server. Init requests
 * the first page and starts a routine that ticks once a second, refreshing the rows' remaining
 * time and asking for the next page when the last row is in view. Replies are decoded into replays
 * and added to the grid as rows. mStartIndex, mLoading and mNoMoreHistory carry the paging state
 * between requests, so that one request runs at a time and paging stops at the end.
 */
#include "Scripts/UI/BattleHistory/BattleHistoryUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Host/UIWidgets.h"
#include "Scripts/Platform/Analytics.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/PacketStream.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/Share/SharedConst.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/BattleHistory/BattleHistoryUnitUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <cmath>

namespace Torka {

namespace {

constexpr float HistoryWaitLabelDelay = 3.0f;
constexpr float HistoryFadeOutSeconds = 0.3f;

Nimbra::NimbraGrid* HistoryGrid(Nimbra::NimbraDatayard* node)
{
    return node != nullptr ? Nimbra::NimbraDatayardExt::FindGrid(*node, "BattleHistoryGrid") : nullptr;
}

}  // namespace

BattleHistoryUI::BattleHistoryUI() = default;
// Copies the base alone. The members take their initial values, so a copy doesn't inherit the
// paging state or the node of its source.
BattleHistoryUI::BattleHistoryUI(const BattleHistoryUI& other) : Cloneable(other) {}
BattleHistoryUI::~BattleHistoryUI() = default;

BattleHistoryUI* BattleHistoryUI::Show(Nimbra::NimbraDatayard* dataParent)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return nullptr;
    BattleHistoryUI* layer = manager->AddLayer<BattleHistoryUI>(TemplateName);
    if (layer != nullptr)
        layer->Init(dataParent);
    return layer;
}

// The node and scroll view are stored before the first request, because the reply writes to the
// node and the tick tests rows against the view. The first load blocks input; later pages don't.
void BattleHistoryUI::Init(Nimbra::NimbraDatayard* dataParent)
{
    if (const std::shared_ptr<Analytics>& analytics = GetAnalytics())
        analytics->LogScreen("BattleHistory");
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), dataParent != nullptr ? dataParent : NimbraRoot());
    mDatayard = &node;
    Nimbra::BindAction<LUILayerBase>(node, "Close", *this, &LUILayerBase::OnBackButton);
    node.Set("IsEmpty", false);
    node.Set("ScrollBottomMargin", mBottomMargin);
    mScrollView = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "BattleHistoryScrollView");
    LoadBattleHistory(true);
    mTickRoutine.Start(this, Tick());
}

void BattleHistoryUI::Close(bool immediate)
{
    // Stopped before the base close, so no tick touches the rows while the layer goes away.
    mTickRoutine.Stop();
    LUILayerBase::Close(immediate);
}

// Hides the layer without closing it, so its rows and paging state remain for FadeIn. The layer is
// switched off when the fade ends, through a Ref in case it has gone by then.
void BattleHistoryUI::FadeOut()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    BattleHistoryUI* layer = manager != nullptr ? manager->GetLayer<BattleHistoryUI>() : nullptr;
    if (layer == nullptr || layer->IsClosing() || !layer->IsActive())
        return;
    Host::Ref<BattleHistoryUI> self = layer;
    layer->SetVisible(false, HistoryFadeOutSeconds, [self] {
        if (BattleHistoryUI* history = self.Get())
            history->SetActive(false);
    });
}

void BattleHistoryUI::FadeIn()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    BattleHistoryUI* layer = manager != nullptr ? manager->GetLayer<BattleHistoryUI>() : nullptr;
    if (layer == nullptr || layer->IsClosing())
        return;
    // Activated first, since FadeOut leaves the layer inactive; it then shows at once, with a fade
    // time of 0.
    layer->SetActive(true);
    layer->SetVisible(true, 0.0f, {});
}

void BattleHistoryUI::LoadBattleHistory(bool blockUI)
{
    // The tick may ask again while a reply is pending; this keeps the same page from being
    // requested twice.
    if (mNoMoreHistory || mLoading)
        return;
    ServerComm* comm = GetServerComm();
    // With no server connection object, paging is ended so that the tick doesn't keep trying.
    if (comm == nullptr) {
        mNoMoreHistory = true;
        return;
    }
    C_Replay request;
    request.Faction = LobbyUtil::LobbyFaction();
    request.Start = mStartIndex;
    request.Count = LoadBunch;
    // Set before Send, so the last callback, which clears it, can't be overtaken by this line.
    mLoading = true;
    if (blockUI)
        LobbyFunc::BlockUI(HistoryWaitLabelDelay);
    Host::Ref<BattleHistoryUI> self = this;
    comm->Send<S_Replay>(
        "Replay", request,
        [self](const S_Replay& reply, const std::any&) {
            if (BattleHistoryUI* layer = self.Get())
                layer->OnBattleHistorySuccess(reply);
        },
        [self](int32_t error, const std::any&) {
            if (BattleHistoryUI* layer = self.Get())
                layer->OnBattleHistoryError(error);
        },
        [self, blockUI](const std::any&) {
            if (BattleHistoryUI* layer = self.Get())
                layer->mLoading = false;
            // Outside the layer check on purpose: the block must be lifted even if the layer was
            // closed while the request ran.
            if (blockUI)
                LobbyFunc::UnblockUI();
        });
}

void BattleHistoryUI::OnBattleHistorySuccess(const S_Replay& reply)
{
    mStartIndex = reply.NextStart;
    // A page shorter than LoadBunch is the last one, and so is one whose next start reaches the
    // number of replays kept. An empty page counts as short.
    mNoMoreHistory = static_cast<int32_t>(reply.ReplayList.size()) < LoadBunch ||
                     reply.NextStart >= SharedConst::ReplayKeepCount;
    if (mNoMoreHistory) {
        mBottomMargin = 0;
        if (Nimbra::NimbraDatayard* node = mDatayard.Get())
            node->Set("ScrollBottomMargin", 0);
    }
    const auto& data = GetGameData();
    const BattleDatasheet* sheet = data != nullptr ? data->BattleDatasheet.get() : nullptr;
    std::vector<std::shared_ptr<const ReplayData>> replays;
    for (std::size_t i = 0; i < reply.ReplayList.size(); ++i) {
        // Replays can't be decoded without the datasheet, so the page then adds no rows.
        if (sheet == nullptr)
            break;
        // A blob of a version this client does not read, or one that does not read at all, is left out;
        // the rest of the page shows.
        try {
            if (auto replay = PacketStream::ReadReplayData(reply.ReplayList[i].Data, *sheet))
                replays.push_back(std::move(replay));
        } catch (const std::exception& e) {
            // The page's first index is worked back from the reply: a next start of 30 with 10
            // replays gives 20.
            OstrelLib::LDebug::Log(
                OstrelLib::LDebug::LogLevel::Warning,
                "BattleHistoryUI: replay " + std::to_string(i) + " of the page from " +
                    std::to_string(reply.NextStart - static_cast<int32_t>(reply.ReplayList.size())) +
                    " is left out: " + e.what());
        }
    }
    AddReplayList(replays);
}

// A negative code shows no message. Either way paging ends for this layer, so a failed page isn't
// requested again.
void BattleHistoryUI::OnBattleHistoryError(int32_t error)
{
    if (error >= 0)
        LobbyUtil::ShowGenericError();
    mNoMoreHistory = true;
}

void BattleHistoryUI::AddReplayList(const std::vector<std::shared_ptr<const ReplayData>>& replays)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    node->Set("IsEmpty", replays.empty());
    node->ReservePropagate(false);
    Nimbra::NimbraGrid* grid = HistoryGrid(node);
    if (replays.empty() || grid == nullptr)
        return;
    Host::Ref<BattleHistoryUI> self = this;
    for (const auto& replay : replays) {
        // Selects the grid's item template: 1 for team play, 0 for other replays.
        Nimbra::NimbraDatayard* item = grid->AddItem(BattleHistoryUnitUI::IsTeamPlayReplay(*replay) ? 1 : 0);
        if (item == nullptr)
            break;
        auto& unit = item->Owner().AddComponent<BattleHistoryUnitUI>();
        // The row gets a way to close the whole history layer, held through a Ref so the row
        // doesn't depend on the layer's lifetime.
        unit.Init(replay, [self] {
            if (BattleHistoryUI* layer = self.Get())
                layer->Close(false);
        });
    }
    grid->Reposition();
}

// Read afresh from the grid on each call, in the order the items were added; items that no longer
// resolve are skipped.
std::vector<BattleHistoryUnitUI*> BattleHistoryUI::Rows() const
{
    std::vector<BattleHistoryUnitUI*> rows;
    if (Nimbra::NimbraGrid* grid = HistoryGrid(mDatayard.Get()))
        for (const auto& item : grid->AddedItems())
            if (Nimbra::NimbraDatayard* node = item.Get())
                if (auto* unit = node->Owner().GetComponent<BattleHistoryUnitUI>())
                    rows.push_back(unit);
    return rows;
}

// After the loop, last is the row added most recently, or null for an empty list, and that row
// decides whether to load more.
void BattleHistoryUI::TickOnce()
{
    BattleHistoryUnitUI* last = nullptr;
    for (BattleHistoryUnitUI* unit : Rows()) {
        unit->RefreshRemainTime();
        last = unit;
    }
    CheckLoadMoreHistory(last);
}

void BattleHistoryUI::CheckLoadMoreHistory(BattleHistoryUnitUI* lastUnit)
{
    // No rows means no further request from here. The load passes false, so scrolling on isn't
    // interrupted by an input block.
    if (lastUnit != nullptr && !mLoading && !mNoMoreHistory && InView(*lastUnit))
        LoadBattleHistory(false);
}

// The row's centre lies within the scroll view's rectangle (its widget's size about its position); a
// scroll view without a widget shows everything.
bool BattleHistoryUI::InView(const BattleHistoryUnitUI& unit) const
{
    Host::SceneObject* view = mScrollView.Get();
    if (view == nullptr)
        return true;
    const auto* widget = view->GetComponent<Host::Widget>();
    if (widget == nullptr)
        return true;
    const Host::Vector3 at = unit.Owner().GetTransform().Position();
    const Host::Vector3 centre = view->GetTransform().Position();
    return std::abs(at.x - centre.x) <= widget->Width / 2 && std::abs(at.y - centre.y) <= widget->Height / 2;
}

// Ends at once if the grid is missing. Otherwise the first pass comes without a wait, and the loop
// has no exit of its own: it runs until Close stops the routine.
Host::Routine BattleHistoryUI::Tick()
{
    if (HistoryGrid(mDatayard.Get()) == nullptr)
        co_return;
    for (;;) {
        TickOnce();
        co_yield Host::Wait::Seconds(1.0f);
    }
}

}  // namespace Torka
