/*
 * Shows one kind of goods from a crate as a layer whose total counts up to its new value.
 * ShowGoodsMotion opens the layer and RefreshGoods calls Init, which sets the values, node and
 * effect that the later steps read. Refresh then plays the clip, runs the count in PlayValueCalc
 * and waits for the next step. Each frame of the count goes through SetMotionValue to the labels
 * and the medal gauge. Close ends the layer and gives the light effect back to the pool.
 */
#include "Scripts/UI/Reward/RewardBox_GoodsUI.h"

#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/Tween.h"
#include "Host/World.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/Render/CameraFovUtil.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Social/CorpsUtil.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// The text becomes part of the effect path and the sound key, so changing it changes which assets
// are requested.
std::string GoodsName(EGoodsType type)
{
    return OstrelLib::LEnum<EGoodsType>::ToString(type);
}

// a + b in the int range: a count past the top shows the top, never a wrapped value.
int32_t SaturatingAdd(int32_t a, int64_t b)
{
    // The sum is made in 64 bits, where two int-sized amounts cannot overflow: 2147483600 + 100 is
    // clamped to 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// medals / the last step's medals, 0..1; a last step that needs no medals is a full gauge.
float StepRatio(int32_t medals, int32_t maxMedals)
{
    if (maxMedals <= 0)
        return 1.0f;
    return std::clamp(static_cast<float>(medals) / static_cast<float>(maxMedals), 0.0f, 1.0f);
}

std::string TotalCorpsMedalText(int32_t value)
{
    const OstrelLib::LStringParam param = OstrelLib::LStringParam::Create("CorpsMedalAccumulation", value);
    return TextOrId("Corps.Text.TotalCorpsMedal", &param);
}

}  // namespace

RewardBox_GoodsUI::RewardBox_GoodsUI() = default;

// Only the base is copied. The references to node, tween, clip player and effect start empty, and
// Init fills them for the copy.
RewardBox_GoodsUI::RewardBox_GoodsUI(const RewardBox_GoodsUI& other) : Cloneable(other) {}

RewardBox_GoodsUI::~RewardBox_GoodsUI() = default;

// The total of an ordinary crate already contains the gain, while that of a special one does not.
// With total 500 and gain 120, an ordinary crate counts 380 to 500 and a special one 500 to 620.
// The gain is widened before it is negated, so the lowest int cannot overflow.
int32_t RewardBox_GoodsUI::StartValue() const
{
    return mIsSpecialBox ? mTotalValue : SaturatingAdd(mTotalValue, -static_cast<int64_t>(mAddValue));
}

int32_t RewardBox_GoodsUI::EndValue() const
{
    return mIsSpecialBox ? SaturatingAdd(mTotalValue, mAddValue) : mTotalValue;
}

// Two milliseconds per unit within limits: 50 units would take 0.1 s and get 0.2, 300 take 0.6,
// and 500 or more take the full second.
float RewardBox_GoodsUI::CountDuration(int32_t addValue)
{
    return std::clamp(static_cast<float>(addValue) * 0.002f, 0.2f, 1.0f);
}

void RewardBox_GoodsUI::Init(Nimbra::NimbraDatayard* parent, bool isSpecialBox, EGoodsType goodsType,
                             int32_t addValue, int32_t totalValue)
{
    // 1.
    Nimbra::NimbraDatayard* under = parent != nullptr ? parent : NimbraRoot();
    // Without a parent or root nothing is set, so the node reference of a new layer stays empty
    // and the publishing methods return early.
    if (under == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    mIsSpecialBox = isSpecialBox;
    mGoodsType = goodsType;
    mAddValue = addValue;
    mTotalValue = totalValue;
    mGoodsAniName = GoodsAniName;

    // 2.
    node.Set("Faction", NimbraValue(LobbyUtil::LobbyFaction()));
    node.Set("GoodsType", NimbraValue(goodsType));
    const OstrelLib::LStringParam param = OstrelLib::LStringParam::Create("Value", addValue);
    node.Set("Value", NimbraValue(TextOrId("System.Text.IncreaseFront", &param)));
    // The label shows the total before the gain until the count moves it.
    node.Set("TotalValue", NimbraValue(StartValue()));

    // 3.
    mValueScaleTween = Nimbra::NimbraTagFindExt::FindNimbraTag<Host::TweenScale>(Owner(), "ValueScaleTween");
    // The pulse rests until the count starts.
    if (Host::TweenScale* tween = mValueScaleTween.Get()) {
        tween->SetEnabled(false);
        tween->SetTweenFactor(0);
    }
    mGoodsAni = Owner().GetComponent<Host::ClipPlayer>();

    // 4.
    if (Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "RewardGoodsFxAnchor")) {
        const std::string path =
            fmt::format("{0}FX_{1}Light", RewardBoxEnvironment::FxFolder, GoodsName(goodsType));
        // Without a pool the effect is instantiated directly under the same anchor.
        ObjectPool* pool = RenderServices::Pool();
        mGoodsFxObj = pool != nullptr ? pool->AcquireObject(path, &anchor->GetTransform())
                                      : OstrelLib::LUtil::Instantiate(path, &anchor->GetTransform());
    }

    // 5.
    if (goodsType == EGoodsType::CorpsMedal)
        InitCorpsMedalInfo(totalValue);
}

void RewardBox_GoodsUI::InitCorpsMedalInfo(int32_t totalValue)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    node->Set("MaxUserMedalCount", NimbraValue(CorpsUtil::GetMedalByStep(CorpsUtil::StepCount())));
    node->Set("TotalCorpsMedal", NimbraValue(TotalCorpsMedalText(StartValue())));
    // Marks from an earlier call are dropped first. If no marks come back the list stays unset,
    // and PublishGauge then updates the gauge alone.
    mStepDatayards.reset();
    if (const auto marks = CorpsUtil::InitStepLineTemplates(*node, EndValue())) {
        mStepDatayards.emplace();
        for (Nimbra::NimbraDatayard* mark : *marks)
            mStepDatayards->emplace_back(mark);
    }
    // The gauge starts from the total as passed in: for an ordinary crate that is already the end state.
    PublishGauge(totalValue);
}

// The gauge moves in jumps, because the value is first mapped to a step and that step's medals are
// divided by the last step's. If the mapped step needs 300 medals and the last 1000, the gauge
// shows 0.3 even for a value of 350.
void RewardBox_GoodsUI::PublishGauge(int32_t value)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    const int32_t step = CorpsUtil::GetCorpsRewardBoxStepInfo(value);
    const int32_t maxMedals = CorpsUtil::GetMedalByStep(CorpsUtil::StepCount());
    node->Set("StepAchievedAmount", NimbraValue(StepRatio(CorpsUtil::GetMedalByStep(step), maxMedals)));
    if (!mStepDatayards)
        return;
    // List positions start at 0 but steps at 1: for step 2 the marks at 0 and 1 are set true and
    // the one at 2 false. Marks that no longer exist are passed over.
    for (std::size_t i = 0; i < mStepDatayards->size(); ++i)
        if (Nimbra::NimbraDatayard* mark = (*mStepDatayards)[i].Get())
            mark->Set("ClearStep", NimbraValue(step >= static_cast<int32_t>(i + 1)));
}

// The medal text and gauge are published for every goods type. The step marks follow only when
// InitCorpsMedalInfo has filled them.
void RewardBox_GoodsUI::SetMotionValue(int32_t totalValue)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    node->Set("TotalValue", NimbraValue(totalValue));
    node->Set("TotalCorpsMedal", NimbraValue(TotalCorpsMedalText(totalValue)));
    PublishGauge(totalValue);
}

Host::Routine RewardBox_GoodsUI::Refresh(std::function<void()> onFinished)
{
    // 1.
    if (Host::SceneObject* fx = mGoodsFxObj.Get())
        CameraFovUtil::AdjustScale(fx->GetTransform());
    // 2.
    if (Host::ClipPlayer* ani = mGoodsAni.Get()) {
        ani->Play(mGoodsAniName);
        co_yield RewardBoxEnvironment::AniLoop(ani, mGoodsAniName, {}, std::move(onFinished));
    } else if (onFinished) {
        // With no clip player there is nothing to wait for, so the callback runs at once and the
        // caller's follow-up is not lost.
        onFinished();
    }
    // 3.
    co_yield PlayValueCalc();
    // 4.
    co_yield RewardBoxEnvironment::WaitNextStep(true);
}

Host::Routine RewardBox_GoodsUI::PlayValueCalc()
{
    const float duration = CountDuration(mAddValue);
    const int32_t from = StartValue();
    const int32_t to = EndValue();
    LobbyShell::Record(fmt::format("count {0} {1} -> {2}", GoodsName(mGoodsType), from, to));
    // There is nothing to count when the gain is zero or when both ends were clamped to the same
    // limit. The end value is still published, without the pulse.
    if (from >= to) {
        SetMotionValue(to);
        co_return;
    }
    if (Host::TweenScale* tween = mValueScaleTween.Get())
        tween->PlayForward();
    float elapsed = 0;
    // A skip leaves the loop at once, and the lines after it still stop the pulse and publish the
    // end.
    while (elapsed < duration && !RewardBoxEnvironment::Skip()) {
        elapsed += Host::World::Current().DeltaTime();
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        // Linear between the ends: from 380 to 500 the duration is 0.24 s, so after 0.12 s t is
        // 0.5 and 440 is shown.
        SetMotionValue(OstrelLib::LMath::Round(static_cast<float>(from) + static_cast<float>(to - from) * t));
        co_yield nullptr;
    }
    // Fetched from the reference again, since the tween may have been destroyed during the yielded
    // frames.
    if (Host::TweenScale* tween = mValueScaleTween.Get()) {
        tween->SetEnabled(false);
        tween->SetTweenFactor(0);
    }
    // Publishes the exact integer, which the loop may miss after a skip or because a float cannot
    // hold every integer above 16777216.
    SetMotionValue(to);
}

void RewardBox_GoodsUI::Close(bool immediate)
{
    // The effect sits under the layer's anchor: back to the pool before the layer goes, or it would be
    // destroyed with it and the pool would lose it.
    if (Host::SceneObject* fx = mGoodsFxObj.Get())
        if (ObjectPool* pool = RenderServices::Pool())
            pool->ReleaseObject(fx);
    // Emptying the reference keeps a second Close from releasing the same effect twice.
    mGoodsFxObj = nullptr;
    LUILayerBase::Close(immediate);
}

// --- The show's goods step ---

Host::Routine RewardBoxEnvironment::ShowGoodsMotion(EGoodsType goodsType, int32_t addValue,
                                                    int32_t totalValue)
{
    // 1.
    if (addValue <= 0)
        co_return;
    // 2.
    Host::Ref<RewardBox_GoodsUI> layer = OpenLayer<RewardBox_GoodsUI>("RewardBox_GoodsUI", GoodsUIDepth);
    if (!layer)
        co_return;
    // 3.
    co_yield RefreshGoods(
        layer.Get(), [this] { SkipAni(RewardBoxAnimation(), ReOpenClip); }, goodsType, addValue, totalValue);
    // 4.
    if (RewardBox_GoodsUI* open = layer.Get(); open != nullptr && !open->IsClosing())
        open->Close(true);
}

// The skip state is reset on both paths, with or without a display, so a skip that cut this count
// short does not carry over to the next step.
Host::Routine RewardBoxEnvironment::RefreshGoods(RewardBox_GoodsUI* goodsUI, std::function<void()> onFinished,
                                                 EGoodsType goodsType, int32_t addValue, int32_t totalValue)
{
    // 1.
    if (addValue > 0 && goodsUI != nullptr) {
        const std::string sound = "boxAppear" + GoodsName(goodsType);
        LobbyUtil::PlayUISound(sound, sound);
        const RewardBoxTakeResult* result = TakeResult().get();
        // Without a result the crate counts as ordinary, meaning totalValue is taken to include
        // the gain.
        const bool isSpecialBox = result != nullptr && (result->IsChoice || result->IsDraft);
        // Has to come before Refresh, which reads the clip name, effect and values stored here.
        goodsUI->Init(Datayard(), isSpecialBox, goodsType, addValue, totalValue);
        co_yield goodsUI->Refresh(std::move(onFinished));
    }
    // 2.
    ResetSkip();
}

}  // namespace Torka
