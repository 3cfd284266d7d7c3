// The goods layer of the crate opening show: one per goods kind the crate gave (challenge medals, corps
// medals, gold, gems). It lights the kind's effect, plays its entry clip and counts the player's total
// up by the amount the crate added; for corps medals it also moves the corps reward-box gauge and its
// step marks. An ordinary crate's goods are already on the account, so the count runs from total -
// added to total; a draft or choice crate's are not yet, so it runs from total to total + added.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Host/Routine.h"
#include "Scripts/UI/Reward/RewardBoxEnvironment.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Host {
class ClipPlayer;
class SceneObject;
class TweenScale;
}  // namespace Host

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class RewardBox_GoodsUI : public Host::Cloneable<RewardBox_GoodsUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(RewardBox_GoodsUI)

    static constexpr const char* GoodsAniName = "RewardBox_Goods_Get";

    RewardBox_GoodsUI();
    // A copy starts unbound: its node and effect belong to the layer it is opened as.
    RewardBox_GoodsUI(const RewardBox_GoodsUI& other);
    ~RewardBox_GoodsUI() override;

    // Installs the node under `parent` (the show's node), publishes the kind, the added amount and the
    // start value, and takes the kind's light effect from the pool; corps medals set up the gauge.
    void Init(Nimbra::NimbraDatayard* parent, bool isSpecialBox, EGoodsType goodsType, int32_t addValue,
              int32_t totalValue);
    // The entry clip (onFinished at its end), the count-up, then the wait for the next step.
    Host::Routine Refresh(std::function<void()> onFinished);
    // Counts from the start to the end value over clamp(added x 0.002, 0.2, 1.0) s; a skip shows the
    // end value at once.
    Host::Routine PlayValueCalc();
    // Publishes a counted value: the total, the corps medal text, the gauge and the step marks.
    void SetMotionValue(int32_t totalValue);
    void InitCorpsMedalInfo(int32_t totalValue);
    // The effect goes back to the pool, then the layer closes.
    void Close(bool immediate) override;
    // The show decides when the layer goes; the back key does nothing.
    void OnBackButton() override {}

    // The values the count runs between.
    int32_t StartValue() const;
    int32_t EndValue() const;
    // The count-up's length in seconds for an added amount.
    static float CountDuration(int32_t addValue);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    Host::SceneObject* GoodsFxObj() const { return mGoodsFxObj.Get(); }
    EGoodsType GoodsType() const { return mGoodsType; }

private:
    // "StepAchievedAmount" and the marks' "ClearStep" for a medal count.
    void PublishGauge(int32_t value);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::optional<std::vector<Host::Ref<Nimbra::NimbraDatayard>>> mStepDatayards;
    Host::Ref<Host::SceneObject> mGoodsFxObj;
    Host::Ref<Host::TweenScale> mValueScaleTween;
    Host::Ref<Host::ClipPlayer> mGoodsAni;
    EGoodsType mGoodsType = EGoodsType::Gold;
    std::string mGoodsAniName = GoodsAniName;
    bool mIsSpecialBox = false;
    int32_t mAddValue = 0;
    int32_t mTotalValue = 0;
};

}  // namespace Torka
