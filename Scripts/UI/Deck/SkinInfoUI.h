// The skin popup: the looks a card's unit can wear, the chosen look as a slowly turning model on the
// lobby background "Misc/SkinBg", and the use button that makes it the card's active skin (at once on the
// account, then by the fire-and-forget "ActivateSkin"). SkinPreview is the model's touch component: drags
// turn it, a tap plays the unit's attack with its muzzle flashes and weapon sound.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Externals/OstrelLib/LVector.h"
#include "Host/Component.h"
#include "Host/Object.h"
#include "Scripts/BattleRender/UnitAnimation.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class ClipPlayer;
class SceneObject;
class Transform;
}  // namespace Host
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class DetailInfoUnitUI;
class SkinPreview;
struct SkinInven;
struct UnitData;
struct UnitRenderData;
struct UnitSoundData;
struct WeaponData;
struct WeaponFXData;

class SkinInfoUI : public Host::Cloneable<SkinInfoUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(SkinInfoUI)
    static constexpr float RotateSpeed = 25;            // degrees per second
    static constexpr float PreviewScaleFactor = 1.65f;  // times the render data's scale
    static constexpr float HolderAngleRad = 2.268928f;  // 130 degrees about the vertical axis
    static constexpr const char* BackgroundPath = "Misc/SkinBg";

    SkinInfoUI();
    // A copy starts unbound: its node, background and model belong to the layer it is opened as.
    SkinInfoUI(const SkinInfoUI& other);
    ~SkinInfoUI() override;

    // The background shows through: the layers below are hidden while it is open.
    bool FullScreenUI() const override { return true; }
    // A skin or render asset carries a three-character prefix ("US_"); its icon is named after the rest,
    // + "_Icon1".
    static std::string SkinIconOf(const std::string& asset);
    // Adds the layer with its default template and calls Init; none without a UI manager.
    static SkinInfoUI* Open(const std::string& cardId, DetailInfoUnitUI* detailInfoUnitUI,
                            UnitFaction faction, std::function<void()> onClose);
    // cardId: the card's unchanged id; detail: the unit detail below, if any; faction: the unit faction
    // of the card's prefix, sent with the activation; onClose runs when the popup closes.
    void Init(const std::string& cardId, DetailInfoUnitUI* detailInfoUnitUI, UnitFaction faction,
              std::function<void()> onClose);
    void Close(bool immediate) override;
    void OnBackButton() override;

    void ObjectStop();
    void ObjectStart();
    // Turns the holder by -frame time x y degrees about the vertical axis.
    void ObjectTurn(float y);

    // The mark whose object is named clickId + "_Select" becomes the current look.
    void OnSkinSelected(const std::string& clickId);
    void OnUseButton();
    void OnTooltipButton();

    // State for tests and screens.
    const std::string& CardId() const { return mCardId; }
    const std::vector<int32_t>& SkinIds() const { return mSkinIds; }
    int32_t CurrentSkinId() const { return mCurrentSkinId; }
    const std::vector<Host::Ref<Host::SceneObject>>& SelectMarks() const { return mSkinSelects; }
    Host::SceneObject* PreviewObject() const { return mPreviewObj.Get(); }
    Host::SceneObject* ShieldObject() const { return mShieldObj.Get(); }
    Host::Transform* Holder() const;
    Host::SceneObject* Background() const { return mBackground.Get(); }
    SkinPreview* Preview() const { return mSkinPreview.Get(); }
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    bool IsRotating() const { return !mRoutine.IsStopped(); }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void InitSkinList();
    void RefreshSkinPreview();
    void DestroyPreview();
    void ReleaseBackground();
    void ActivateSkin();
    void PublishNewFlag(std::size_t index);
    void RefreshSkinIcons();
    Host::Routine Rotate();

    std::string mCardId;
    UnitFaction mUnitFaction = UnitFaction::none;
    std::shared_ptr<UnitRenderData> mRenderData;
    float mPreviewScale = PreviewScaleFactor;
    std::vector<int32_t> mSkinIds;
    std::vector<Host::Ref<Host::SceneObject>> mSkinSelects;
    int32_t mCurrentSkinId = 0;
    Host::Ref<Host::SceneObject> mBackground;
    Host::Ref<Host::SceneObject> mHolder;
    Host::Ref<Host::SceneObject> mPreviewObj;
    Host::Ref<Host::SceneObject> mShieldObj;
    OstrelLib::Engine::LRoutine mRoutine;
    Host::Ref<SkinPreview> mSkinPreview;
    std::function<void()> mOnClose;
    Host::Ref<DetailInfoUnitUI> mDetailInfoUnitUI;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Host::SceneObject> mActiveTooltip;
};

// On the popup's object tagged "SkinPreview" (its collider takes the touches).
class SkinPreview : public Host::Cloneable<SkinPreview>
{
public:
    using AnimType = UnitAnimation::AnimType;
    static constexpr float DragTurnFactor = 15;
    static constexpr float StopTimerSec = 1;

    SkinPreview();
    SkinPreview(const SkinPreview& other);
    ~SkinPreview() override;

    void Init(SkinInfoUI* skinInfoUI, const std::string& cardId, Host::SceneObject* previewObject);
    // The model shown now: attack step 0, its animations, its default clip started.
    void RefreshPreview(Host::SceneObject* previewObject);
    void ReleaseSound();
    void PlayAttack();
    void PlayMuzzle();
    void PlaySound();

    // The touch actions (the collider's receiver calls these).
    void OnDragStart();
    void OnDrag();
    void OnDragEnd();
    void OnPress(bool down);

    int32_t AttackStep() const { return mAttackStep; }
    bool IsDragging() const { return mIsDragging; }
    // The effect paths of the last muzzle flashes, "[IFF]" replaced, in the order they were taken.
    const std::vector<std::string>& LastMuzzles() const { return mLastMuzzles; }

private:
    OstrelLib::LVector2 TouchPos() const;
    bool IsAttackPlaying() const;
    Host::Routine StopTimer();

    SkinInfoUI* mSkinInfoUI = nullptr;
    std::string mCardId;
    Host::Ref<Host::SceneObject> mPreviewObject;
    Host::ClipPlayer* mAnim = nullptr;
    std::unique_ptr<UnitAnimation::State> mAnimState;
    AnimState::StateInfo* mAttackStart = nullptr;
    AnimState::StateInfo* mAttackShot = nullptr;
    AnimState::StateInfo* mAttackReload = nullptr;
    int32_t mAttackStep = 0;
    std::shared_ptr<UnitData> mUnitData;
    const WeaponData* mWeaponData = nullptr;
    std::shared_ptr<WeaponFXData> mWeaponFXData;
    std::vector<std::string> mMuzzles;
    std::shared_ptr<UnitSoundData> mSoundData;
    std::string mLoadedSound;  // the model's sound group, loaded while it is shown
    bool mIsDragging = false;
    OstrelLib::LVector2 mPrevPos;
    OstrelLib::LVector2 mCurrPos;
    OstrelLib::Engine::LRoutine mStopTimer;
    std::vector<std::string> mLastMuzzles;
};

}  // namespace Torka
