// The 3D crate model shown inside a UI panel: the model of a crate grade under the component's object,
// its idle or arrival clip by the crate's state, a light effect on a ready crate, and the model's
// materials kept in step with the enclosing panel (render queue, alpha, a perspective centre of its own
// around the component's place on the screen). Screens that close call Clear so the model goes with them.
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Host/Component.h"
#include "Host/HostMath.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class Camera;
class ClipPlayer;
class Drawable;
class Material;
class SceneObject;
}  // namespace Host

namespace Torka {

struct BoxGradeData;
struct RewardBoxData;

class RewardBoxUI : public Host::Cloneable<RewardBoxUI>
{
public:
    // Template placement settings.
    std::string EffectSuffix;
    float PerspectiveRange = 1;
    float PerspectiveHeight = 1;
    bool LockedBoxAsTransparent = false;
    OSTREL_RECORD(RewardBoxUI, (EffectSuffix)(PerspectiveRange)(PerspectiveHeight)(LockedBoxAsTransparent))

    // The render layer of the model and its children.
    static constexpr int32_t UILayer = 5;
    static constexpr const char* AppearClip = "RewardBox_Get_Lobby";
    static constexpr const char* DustFx = "FX_DropDust_Lobby";
    static constexpr const char* BodyBone = "Bone_Body";
    static constexpr const char* AppearSound = "getBox";

    RewardBoxUI() = default;
    // A copy starts without a model: the model belongs to the object it was made under.
    RewardBoxUI(const RewardBoxUI& other)
        : Cloneable(other), EffectSuffix(other.EffectSuffix), PerspectiveRange(other.PerspectiveRange),
          PerspectiveHeight(other.PerspectiveHeight), LockedBoxAsTransparent(other.LockedBoxAsTransparent)
    {
    }

    // The crate of a crate key (RewardBoxList row and its grade row), without the arrival clip. A key
    // without either row changes nothing.
    void SetBox(const std::string& boxKey, const std::string& status);
    // The crate of the grade in the arena, without the arrival clip.
    void SetBox(const BoxGradeData* boxGradeData, ArenaType boxArena, const std::string& status);
    // The model of the grade's asset (a draft crate whose third fixOpen minimum is at least 1 uses asset +
    // "Epic"), made anew only when the asset changes; the status applied only when it changes. Without a
    // grade row nothing changes; the crate row is needed only for the draft check.
    void SetBox(const BoxGradeData* boxGradeData, const RewardBoxData* boxData, const std::string& status,
                bool showAppearAnim);
    // Removes the model; the pending arrival clip stays.
    void Clear();
    // The light effect's local scale (f, f, f) when there is one.
    void SetEffectScale(float f);
    // Alpha 0.5 (transparent) or 1; a change refreshes the materials at the end of the frame.
    void SetAlpha(bool transparent);

    // The asset shown when the grade is `grade` with that crate row ("" without a grade).
    static std::string BoxAssetOf(const BoxGradeData& grade, const RewardBoxData* boxData);
    // clamp(0.4 / range, 0.1, 10): the strength written into the perspective centre's w (times -P22).
    static float PerspectiveFactor(float range);
    // The perspective centre of a world position seen by `camera`.
    static Host::Vector4 PerspectiveCenter(const Host::Camera& camera, Host::Vector3 worldPos, float range,
                                           float height);

    const std::string& BoxAsset() const { return mBoxAsset; }
    const std::string& OpenStatus() const { return mOpenStatus; }
    const std::string& IdleClip() const { return mIdleClip; }
    const std::string& PendingAppearClip() const { return mAppearClip; }
    float Alpha() const { return mAlpha; }
    int32_t RenderQueue() const { return mRenderQueue; }
    Host::SceneObject* BoxObject() const { return mBoxGo.Get(); }
    Host::SceneObject* LightEffect() const { return mLightEffect.Get(); }
    Host::SceneObject* DustEffect() const { return mDustEffect.Get(); }

protected:
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    void CreateBoxMesh(const std::string& asset, bool showAppearAnim);
    void UpdateOpenStatus(const std::string& status);
    void SetAnim(const std::string& appear, const std::string& idle);
    void PutDust();
    void SetEffect(bool show);
    void UpdateRenderQueue();
    // The model's bone "Bone_Body" (inactive ones included), else the model.
    Host::SceneObject* EffectParent() const;
    static bool LobbyOnTop();

    Host::Ref<Host::SceneObject> mBoxGo;
    std::string mBoxAsset;
    std::string mOpenStatus;
    Host::Ref<Host::ClipPlayer> mAnim;
    std::string mIdleClip;
    std::string mAppearClip;
    Host::Ref<Host::SceneObject> mLightEffect;
    Host::Ref<Host::SceneObject> mDustEffect;
    int32_t mRenderQueue = 0;
    float mAlpha = 1;
    std::vector<Host::Drawable*> mTempRenderers;
    // Each drawable below the component with the material of its own that it was given.
    struct OwnMaterial
    {
        Host::Ref<Host::Drawable> drawable;
        std::shared_ptr<Host::Material> material;
    };
    std::vector<OwnMaterial> mOwnMaterials;
};

// Registers RewardBoxUI for templates (once).
void RegisterRewardBoxUI();

}  // namespace Torka
