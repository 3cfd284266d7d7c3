// The battle history: the own recent battles of the lobby's faction, one row per stored replay, loaded
// from the server ("Replay") in pages of LoadBunch as the list is scrolled to its last row. While a row's
// replay plays the popup stays open but inactive; the return to the lobby shows it again (FadeIn).
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Host/Routine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class BattleHistoryUnitUI;
class ReplayData;
struct S_Replay;

class BattleHistoryUI : public Host::Cloneable<BattleHistoryUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(BattleHistoryUI)

    static constexpr int32_t LoadBunch = 10;
    static constexpr const char* TemplateName = "BattleHistory";
    // The scroll view's bottom margin while more pages may come (room for the next page's rows).
    static constexpr int32_t LoadingBottomMargin = 40;

    BattleHistoryUI();
    // A copy starts unbound: its node belongs to the layer it is opened as.
    BattleHistoryUI(const BattleHistoryUI& other);
    ~BattleHistoryUI() override;

    // Opens the "BattleHistory" layer and calls Init; none without a layer manager.
    static BattleHistoryUI* Show(Nimbra::NimbraDatayard* dataParent);
    void Init(Nimbra::NimbraDatayard* dataParent);
    void Close(bool immediate) override;

    // An open, active history fades out over 0.3 s and is then deactivated; otherwise nothing.
    static void FadeOut();
    // An existing history is activated and shown at once.
    static void FadeIn();

    // The steps of a page: the request (nothing while one runs or when no more may come), its answer and
    // its failure.
    void LoadBattleHistory(bool blockUI);
    void OnBattleHistorySuccess(const S_Replay& reply);
    void OnBattleHistoryError(int32_t error);
    // One tick: every row's cool-down, then the next page when the last row is in view.
    void TickOnce();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    int32_t StartIndex() const { return mStartIndex; }
    bool NoMoreHistory() const { return mNoMoreHistory; }
    bool Loading() const { return mLoading; }
    int32_t BottomMargin() const { return mBottomMargin; }
    // The rows in grid order.
    std::vector<BattleHistoryUnitUI*> Rows() const;

private:
    void AddReplayList(const std::vector<std::shared_ptr<const ReplayData>>& replays);
    void CheckLoadMoreHistory(BattleHistoryUnitUI* lastUnit);
    bool InView(const BattleHistoryUnitUI& unit) const;
    Host::Routine Tick();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Host::SceneObject> mScrollView;
    int32_t mStartIndex = 0;
    bool mNoMoreHistory = false;
    bool mLoading = false;
    int32_t mBottomMargin = LoadingBottomMargin;
    OstrelLib::Engine::LRoutine mTickRoutine;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

}  // namespace Torka
