// The pending-crate strip of the crate opening show: the crate being opened and the crates still waiting
// after it, one grid item each. At the start of the show the crate being opened pops out of the row and
// the others shift along; the strip closes itself when no other crate is left in it.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Host/Routine.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct RewardBoxTakeResult;

class RewardBoxListUI : public Host::Cloneable<RewardBoxListUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(RewardBoxListUI)
    static constexpr const char* TemplateName = "RewardBox_List";
    static constexpr const char* GridName = "Grid";
    static constexpr const char* PopClip = "RewardBoxList_Pop";
    static constexpr const char* ShiftClip = "RewardBoxList_Shift";
    // Seconds the pop and shift are given before the strip goes on (a plain wait).
    static constexpr float MotionSec = 0.5f;

    RewardBoxListUI();
    // A copy starts unbound: its node and items belong to the layer it is opened as.
    RewardBoxListUI(const RewardBoxListUI& other);
    ~RewardBoxListUI() override;

    bool SmoothAppear() const override { return false; }
    // The back key does nothing while a crate is being shown.
    void OnBackButton() override {}

    // Fills the strip with the crate being opened and the account's pending crates, its node under
    // `parent` (the show's node).
    void Init(Nimbra::NimbraDatayard* parent, std::shared_ptr<RewardBoxTakeResult> rewardBoxTakeResult);
    // Pops the crate being opened and shifts the others, waits MotionSec, then forgets the opened crate;
    // calls onComplete only when no other crate is left in the strip.
    Host::Routine ShowMotion(std::function<void()> onComplete);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    // The items' crate ids in strip order.
    std::vector<uint32_t> ItemIds() const;
    Nimbra::NimbraDatayard* Item(uint32_t uniqueId) const;

private:
    // False without the grid "Grid".
    bool ClearBoxList();
    std::vector<std::shared_ptr<RewardBoxTakeResult>> GeneratePendingBoxList() const;
    void UpdateBoxDatayard(const std::vector<std::shared_ptr<RewardBoxTakeResult>>& pendingBoxList);
    static Host::Routine Motion(Host::Ref<RewardBoxListUI> self, std::function<void()> onComplete);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::shared_ptr<RewardBoxTakeResult> mRewardBoxTakeResult;
    tsl::ordered_map<uint32_t, Host::Ref<Nimbra::NimbraDatayard>> mPendingBoxDatayardList;
};

}  // namespace Torka
