// The featured replays: the best ranked battles of the last featured cycle, asked for once per opening
// ("FeaturedReplay"). The first playable entry is the large top replay, every later one that reads is a
// grid row; the rows are added a few at a time. Watched replays are kept on the device (by replay key)
// when the popup closes, so they show as viewed with their own view counted at the next opening too.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Host/Routine.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class FeaturedReplayItem;
struct ReplayFeaturedInfo;
struct S_FeaturedReplay;

class FeaturedReplayPopupUI : public Host::Cloneable<FeaturedReplayPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(FeaturedReplayPopupUI)

    static constexpr const char* TemplateName = "FeaturedReplay";
    // Grid rows are added in runs of this many, the list shown in between.
    static constexpr int32_t AddPauseEvery = 6;
    static constexpr float AddPauseSeconds = 0.1f;

    // The watched replays by key, read from the device at each opening and written back at closing.
    static tsl::ordered_map<int64_t, bool> CacheViewed;

    FeaturedReplayPopupUI();
    // A copy starts unbound: its node belongs to the layer it is opened as.
    FeaturedReplayPopupUI(const FeaturedReplayPopupUI& other);
    ~FeaturedReplayPopupUI() override;

    // Opens the "FeaturedReplay" layer and calls Init; none without a layer manager.
    static FeaturedReplayPopupUI* Show(Nimbra::NimbraDatayard* parent);
    void Init(Nimbra::NimbraDatayard* parent);
    void Close(bool immediate) override;

    // An open, active popup fades out over 0.3 s and is then deactivated; otherwise nothing.
    static void FadeOut();
    // An existing popup is activated and shown at once.
    static void FadeIn();

    void LoadReplayList();
    void OnFeaturedReplaySuccess(const S_FeaturedReplay& reply);
    void OnFeaturedReplayError(int32_t error);
    void TriggerFilterFaction();
    // "ResetLeftTime": the time to the end of the featured cycle.
    void PublishResetLeftTime();

    // A watch has started within the last second: detail, share and another watch do nothing.
    bool IsPlayingReplay() const;
    void SetPlayingReplay();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    FeaturedReplayItem* TopItem() const { return mTopItem.get(); }
    // The grid rows' items in list order.
    std::vector<FeaturedReplayItem*> GridItems() const;
    int32_t ReplayItemCount() const { return mReplayItemCount; }
    bool NoMoreHistory() const { return mNoMoreHistory; }
    bool Loading() const { return mLoading; }
    // The list positions after which the item-adding routine paused.
    const std::vector<int32_t>& PausedAfter() const { return mPausedAfter; }
    std::map<Faction, bool>& FactionFilter() { return mFactionFilter; }

private:
    void HttpRequestDone(bool init);
    Host::Routine AddReplayList(std::vector<ReplayFeaturedInfo> list);
    Host::Routine RefreshRemainTime();
    void RepositionGrid();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Host::SceneObject> mScrollView;
    int32_t mLoadBunch = 0;
    int32_t mStartIndex = 0;
    int32_t mReplayItemCount = 0;
    bool mNoMoreHistory = false;
    bool mLoading = false;
    bool mRequest = false;
    bool mInit = false;
    double mPlayingUntil = 0;  // LDateTime::PreciseNow seconds
    std::map<Faction, bool> mFactionFilter;
    std::shared_ptr<FeaturedReplayItem> mTopItem;
    // Grid rows by item index: the item and the faction it returned.
    std::map<int32_t, std::pair<std::shared_ptr<FeaturedReplayItem>, Faction>> mItems;
    std::vector<int32_t> mPausedAfter;
    OstrelLib::Engine::LRoutine mRemainTimeRoutine;
    OstrelLib::Engine::LRoutine mAddItemRoutine;
};

}  // namespace Torka
