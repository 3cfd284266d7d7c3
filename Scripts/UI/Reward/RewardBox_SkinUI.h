// The skin layer of the crate opening show: a crate result's unit skin as the skinned model turning
// slowly on its own background ("Misc/SkinBg"), with the unit's name and the skin's icon. When the player
// already had the skin, the gems given instead are counted into the gem total.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Host/Routine.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Host {
class SceneObject;
class TweenAlpha;
class TweenScale;
}  // namespace Host
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct RewardBoxTakeResult;
struct UnitRenderData;

class RewardBox_SkinUI : public Host::Cloneable<RewardBox_SkinUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(RewardBox_SkinUI)
    static constexpr const char* TemplateName = "RewardBox_SkinUI";
    static constexpr const char* SkinBgPath = "Misc/SkinBg";
    static constexpr float RotateSpeed = 25;        // degrees per second
    static constexpr float HolderAngle = 130;       // degrees about the up axis
    static constexpr float PreviewScaleFactor = 2;  // times the render row's scale
    // The preview's plain wait: a new skin turns this long, an owned one's gems count after it, GemStep a
    // frame.
    static constexpr float PreviewSec = 1.5f;
    static constexpr int32_t GemStep = 5;

    RewardBox_SkinUI();
    // A copy starts unbound: its node, background and model belong to the layer it is opened as.
    RewardBox_SkinUI(const RewardBox_SkinUI& other);
    ~RewardBox_SkinUI() override;

    // Shows the result's skin, its node installed under `parent` (the show's node).
    void Init(Nimbra::NimbraDatayard* parent, std::shared_ptr<RewardBoxTakeResult> rewardBoxTakeResult);
    // Counts the result's SkinGem into the shown gem total, GemStep a frame after PreviewSec; ends on
    // the account's total. The routine ends early when the layer goes.
    Host::Routine ShowGemAnimation();
    bool IsPlay() const { return mIsPlay; }
    // The model and the background go, then the layer closes.
    void Close(bool immediate) override;

    // The skin's icon: its SkinData asset without the three-character prefix, + "_Icon1"; "" without
    // the row.
    static std::string GetSkinImage(int32_t skinId);
    // The items revealed once the skin is shown: the result's card entries that are not epic, + 1.
    static int32_t RemainCount(const RewardBoxTakeResult& rewardBoxTakeResult);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    int32_t SkinId() const { return mSkinId; }
    const std::string& CardId() const { return mCardId; }
    Host::SceneObject* SkinBg() const { return mSkinBg.Get(); }
    Host::SceneObject* PreviewObject() const { return mPreviewObject.Get(); }
    Host::SceneObject* ShieldObject() const { return mShieldObject.Get(); }

protected:
    // Each frame: the background's merged shadows, the model's own-unit colour.
    void OnUpdate() override;
    // A layer torn down without closing (the world going) still gives its background back.
    void OnDestroy() override;

private:
    void InitRenderData();
    void InitSkinPreview();
    void CreateShieldObject(const std::string& asset);
    Host::Routine RotateObject();
    static Host::Routine GemAnimation(Host::Ref<RewardBox_SkinUI> self);
    void PublishGems(int32_t totalGem, int32_t skinGem);
    void ReleasePreview();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::shared_ptr<UnitRenderData> mUnitRenderData;
    int32_t mSkinId = 0;
    std::string mCardId;
    Host::Ref<Host::SceneObject> mSkinBg;
    Host::Ref<Host::SceneObject> mPreviewObject;
    Host::Ref<Host::SceneObject> mShieldObject;
    float mPreviewScale = PreviewScaleFactor;
    float mRotateSpeed = RotateSpeed;
    bool mIsPlay = false;
    std::shared_ptr<RewardBoxTakeResult> mRewardBoxTakeResult;
    Host::Ref<Host::TweenScale> mValueScaleTween;
    Host::Ref<Host::TweenAlpha> mFadeInTween;
    OstrelLib::Engine::LRoutine mRoutine;
};

}  // namespace Torka
