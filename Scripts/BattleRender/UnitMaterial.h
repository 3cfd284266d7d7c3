// The material of a unit view's body or of its additional mesh: team colour, overlay colours (hit flicker,
// effect tints), the probe light at the unit's place and an alpha made of three factors (fade, cloak,
// appearance). All renderers share one property block, written once a frame after a change; they switch
// between opaque and transparent blending only when the final alpha crosses 0.999, and are disabled while
// it is at most 0.001. The static operations colour and blend other models the same way.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Externals/OstrelLib/LVector.h"
#include "Host/Component.h"
#include "Host/Drawable.h"
#include "Host/HostMath.h"
#include "Host/Material.h"
#include "Scripts/BattleRender/ProbeLightMap.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Host {
class SceneObject;
}

namespace Torka {

class UnitInstance;

class UnitMaterial
{
public:
    UnitMaterial(UnitInstance* inst, bool forAdditionalMesh);
    ~UnitMaterial();
    UnitMaterial(const UnitMaterial&) = delete;
    UnitMaterial& operator=(const UnitMaterial&) = delete;

    void UpdateModel();
    void UpdateRendererList();
    // Writes the block and blending when something changed; the view calls it after every frame update.
    void UpdateVariables();
    void Appear();
    void AppearFinish();
    void UpdateCloak(bool cloaked, bool immediate);
    void SetAlpha(float alpha);
    void SetAlpha(float alpha, float duration);
    void SetAlpha(float alpha, float duration, float delay);
    void Fadeout(float delay, float duration) { SetAlpha(0, duration, delay); }
    void SetOverlayColor(Host::Color color);
    void SetOverlayColor(Host::Color color, float duration);
    void LoopOverlayColor(Host::Color color);
    void LoopOverlayColor(Host::Color color, float duration, int32_t maxCount, bool pingPong);
    void FlickerOverlayColor(Host::Color color, float duration);
    void StopLoopColorRoutine() { mLoopColorRoutine.Stop(); }
    void StopFlickerColorRoutine() { mFlickerColorRoutine.Stop(); }
    void Release();

    // The appearance factor, for a view that ends the appearance itself.
    void StopAppear() { mAppearRoutine.Stop(); }
    void SetAppearAlpha(float alpha) { mAppearAlpha = alpha; }
    void SetNeedUpdate() { mNeedUpdate = true; }

    float Alpha() const { return mFinalAlpha; }
    float FadeAlpha() const { return mAlpha; }
    float CloakAlpha() const { return mCloakAlpha; }
    float AppearAlpha() const { return mAppearAlpha; }
    bool TransparentMode() const { return mTransparentMode; }
    Host::Color TeamColor() const { return mTeamColor; }
    Host::Color OverlayColor() const { return mOverlayColor; }
    Host::Color LoopColor() const { return mLoopOverlayColor; }
    const Host::PropertyBlock& PropBlock() const { return mPropBlock; }
    const std::vector<Host::Drawable*>& Renderers() const { return mRenderers; }
    bool ForAdditionalMesh() const { return mForAdditionalMesh; }
    UnitInstance* Inst() const { return mInst; }

    // ---- For any model
    static Host::Color GetTeamColor(bool myTeam, bool myUnit);
    static Host::PropertyBlock MakePropertyBlock(bool myTeam, bool myUnit, float finalAlpha,
                                                 const OstrelLib::LVector2& pos);
    static Host::PropertyBlock MakePropertyBlock(bool myTeam, bool myUnit, float finalAlpha);
    static void ApplyPropertyBlock(Host::SceneObject& go, const Host::PropertyBlock& block);
    // Own-unit colour for isMyUnit, else the enemy colour (never the ally colour).
    static void ApplyTeamColor(Host::SceneObject& go, bool isMyUnit, const OstrelLib::LVector2& actorPos);
    // Gives the renderer its own copy of its material with the blend factors and queue of the mode;
    // "_ForceTransparent" > 0 on the material keeps it transparent.
    static void SetTransparentMode(Host::Drawable& renderer, bool transparent);
    static void SetTransparentMode(Host::SceneObject& go, bool transparent);
    static void MakeTransparent(Host::SceneObject& go, const Host::PropertyBlock* block, bool transparent);
    static void MakeTransparent(Host::SceneObject& go) { MakeTransparent(go, nullptr, true); }
    static void MakeTransparent(Host::SceneObject& go, float alpha);
    static void MakeTransparent(Host::SceneObject& go, const UnitMaterial& materialSource)
    {
        MakeTransparent(go, &materialSource.mPropBlock, true);
    }

private:
    void SetDefaultValues();
    void SetDefaultValues(Host::Color teamColor);
    Host::Routine AppearRoutine();
    Host::Routine ProbeRoutine();
    bool ChangeCloakMaterial(bool enter);
    Host::Component* Host() const;

    UnitInstance* mInst = nullptr;
    bool mForAdditionalMesh = false;
    Host::SceneObject* mGo = nullptr;
    Host::SceneObject* mAdditionalObj = nullptr;
    std::vector<Host::Drawable*> mRenderers;
    Host::PropertyBlock mPropBlock;
    bool mTransparentMode = false;
    Host::Color mTeamColor;
    Host::Color mOverlayColor{0, 0, 0, 1};
    Host::Color mLoopOverlayColor{0, 0, 0, 1};
    ProbeLightMap::ProbeData mProbeData;
    float mAlpha = 1;
    float mCloakAlpha = 1;
    float mAppearAlpha = 1;
    float mFinalAlpha = 1;
    OstrelLib::Engine::LRoutine mAlphaRoutine;
    OstrelLib::Engine::LRoutine mCloakRoutine;
    OstrelLib::Engine::LRoutine mAppearRoutine;
    OstrelLib::Engine::LRoutine mFlickerColorRoutine;
    OstrelLib::Engine::LRoutine mLoopColorRoutine;
    OstrelLib::Engine::LRoutine mProbeRoutine;
    bool mNeedUpdate = true;
};

// On a renderer's object: swaps in the cloak material while its unit is shown cloaked.
class CloakMaterial : public Host::Cloneable<CloakMaterial>
{
public:
    std::string Material;  // asset name of the cloak material
    OSTREL_RECORD(CloakMaterial, (Material))

    void UpdateCloak(bool enter);

protected:
    void OnCreate() override;

private:
    std::shared_ptr<const Host::Material> mBackupMat;
    Host::Drawable* mRenderer = nullptr;
};

}  // namespace Torka
