// The box reward event pop-up of the current faction: a segmented point gauge, one reward slot per step
// and a countdown to the event's end, then to the end of its claim period, when the pop-up closes itself.
// A reached step is claimed with "ClaimBoxReward" (the server decides); any other press shows the step's
// reward information.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/HostMath.h"
#include "Host/Object.h"
#include "Host/Routine.h"
#include "Scripts/Share/GameDataEnums.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class SceneObject;
}
namespace Nimbra {
class NimbraDatayard;
class NimbraGrid;
}  // namespace Nimbra

namespace Torka {

struct BoxEventRewardData;
struct S_ClaimBoxReward;

// One reward slot ("RewardSlot_N") of the pop-up, bound to its step's row; held by the pop-up in a
// shared_ptr, which the slot's "Claim" action follows weakly.
class BoxRewardEventGridItem : public std::enable_shared_from_this<BoxRewardEventGridItem>
{
public:
    void Init(Nimbra::NimbraDatayard* itemDatayard, std::shared_ptr<BoxEventRewardData> rewardData);
    // "NeedPoint", "Claimed", "CanClaim" and "GradeTitle" from the faction's event item.
    void Refresh();
    // Only the step after the claimed one, with a row at the faction's arena and its points reached.
    bool CanClaim() const;
    // The slot pressed: the claim when it can be claimed, else the reward's information pop-up.
    void OnClaim();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const BoxEventRewardData* RewardData() const { return mRewardData.get(); }
    RewardType Kind() const { return mRewardType; }
    int32_t Amount() const { return mAmount; }
    const std::string& RewardBoxId() const { return mRewardBoxId; }

private:
    void SetReward();
    static void OnClaimed(const S_ClaimBoxReward& reply, Host::Vector3 from);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::shared_ptr<BoxEventRewardData> mRewardData;
    RewardType mRewardType = RewardType::None;
    int32_t mAmount = 0;
    std::string mRewardId;
    std::string mRewardBoxId;
    Host::Ref<Host::SceneObject> mImageObj;
};

class BoxRewardEventPopupUI : public Host::Cloneable<BoxRewardEventPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(BoxRewardEventPopupUI)
    static constexpr const char* GaugePointGridName = "GaugePointGrid";
    // Each step's share of the gauge, whatever the number of steps.
    static constexpr float StepShare = 0.11111111f;
    static constexpr float GradationWidth = 58.0f;
    static constexpr float BarHalfWidth = 300.0f;

    BoxRewardEventPopupUI();
    // A copy starts unbound: its node, grid and slots belong to the layer it is opened as.
    BoxRewardEventPopupUI(const BoxRewardEventPopupUI& other);
    ~BoxRewardEventPopupUI() override;

    // Opened by the battle tab under its node (the binding root when null): the gauge and the slots of the
    // faction's valid event, and the countdown; the first opening sets the device's one-time flag.
    void Init(Nimbra::NimbraDatayard* parent);
    // Every slot refreshed; the gauge stays as drawn.
    void OnAccountUpdated() override;
    // Stops the countdown, then the layer's own close.
    void Close(bool immediate) override;

    // The fill of one step's segment: clamp((points - before) / (point - before), 0, 1); a segment of no
    // width (or fewer points than the one before) is full once its points are reached.
    static float SegmentRatio(int32_t points, int32_t before, int32_t point);
    // "GradationSize" of a gauge total.
    static float GradationSize(float total);
    // "ProgressBarPosition" of a gauge total: 600 x (total - 0.5), not clamped.
    static float ProgressBarPosition(float total);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::string& EventId() const { return mEventId; }
    const std::vector<std::shared_ptr<BoxRewardEventGridItem>>& Items() const { return mRewardItems; }
    // The slot of a step's place (1-based), or none.
    BoxRewardEventGridItem* Item(int32_t place) const;

private:
    void BuildGauge(int32_t points);
    void BuildSlots(int32_t points);
    static Host::Routine TimeRoutine(Host::Ref<BoxRewardEventPopupUI> self);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::string mEventId;
    Host::Ref<Nimbra::NimbraGrid> mGaugePointGrid;
    std::vector<std::shared_ptr<BoxRewardEventGridItem>> mRewardItems;
    std::vector<std::shared_ptr<BoxEventRewardData>> mRewardDatas;
    OstrelLib::Engine::LRoutine mTimeRoutine;
};

}  // namespace Torka
