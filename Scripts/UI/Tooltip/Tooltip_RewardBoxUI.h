// The crate tooltip: the gold and card counts of a crate beside its slot.
#pragma once

#include "Scripts/UI/Tooltip/TooltipBase.h"

#include <functional>

namespace Torka {

struct RewardBoxData;

class Tooltip_RewardBoxUI : public Host::Cloneable<Tooltip_RewardBoxUI, TooltipBase>
{
public:
    L_UI_LAYER(Tooltip_RewardBoxUI)

    // Under the target's "AnchorRewardBoxToolTip" (else the target itself) at zero; the crate's gold and
    // card counts published on the root binding node; above the top normal layer's panels; then
    // onClick(true).
    void Init(Host::SceneObject& targetObj, const RewardBoxData& rewardBoxData,
              std::function<void(bool)> onClick);
    // Closes, then onClick(false).
    void Close(bool immediate) override;
    Host::SceneObject* Target() const { return mTarget.Get(); }

    Tooltip_RewardBoxUI() = default;
    Tooltip_RewardBoxUI(const Tooltip_RewardBoxUI& other) : Cloneable(other) {}
    Tooltip_RewardBoxUI& operator=(const Tooltip_RewardBoxUI&) = delete;

private:
    std::function<void(bool)> mOnClick;
    Host::Ref<Host::SceneObject> mTarget;
};

}  // namespace Torka
