// The particle effects of one unit view: spawn and landing puffs, moving dust, weapon preparation and
// muzzle flashes, splash and hit effects, the visuals of battle effects on the unit (loop effects shared
// per path, clips, overlay colours, extra meshes), burning while scorched, death effects and debris, the
// shield break and the main base's mount effects. Every effect is a pooled template with an FXComp on
// its root, named from the unit, weapon, effect and death rows; "[IFF]" in a path stands for "Blue" on the
// viewer's team and "Red" otherwise. In skip mode the costly one-shot effects are not made at all.
#pragma once

#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LVector.h"
#include "Host/HostMath.h"
#include "Scripts/Battle/BattleEnums.h"

#include <tsl/ordered_map.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Host {
class ClipState;
class SceneObject;
}  // namespace Host

namespace Torka {

class ActorComp;
class ClientBattleRenderer;
class DeathInfo;
class EffectInst;
class FXComp;
class Parachute;
class TrackTrailSource;
class UnitInstance;
class VehicleSuspension;
class WeaponInst;
struct EffectFXData;
struct UnitFXData;
struct WeaponFXData;

class UnitEffect
{
public:
    struct EffectFX
    {
        std::shared_ptr<const EffectFXData> Data;
        Host::SceneObject* AttachedMesh = nullptr;
        Host::ClipState* AnimState = nullptr;
    };

    explicit UnitEffect(UnitInstance* inst);
    ~UnitEffect();
    UnitEffect(const UnitEffect&) = delete;
    UnitEffect& operator=(const UnitEffect&) = delete;

    void Appear(float appearTime, AppearMode appearMode);
    void PlaySpawnEffect();
    void PlayLandingEffect();
    void PlayMovingEffect(bool moving);
    // Where the first listed part was placed; none when nothing was placed now (skip mode, no row or
    // parts, no model, or parts that start a frame later), so that shots then start at the actor.
    std::optional<Host::Vector3> PlayPrepare(WeaponInst* weapon);
    std::optional<Host::Vector3> PlayMuzzle(WeaponInst* weapon);
    void PlaySplashEffect(ActorComp* attacker, const OstrelLib::LVector2& targetPos, WeaponInst* weapon,
                          OstrelLib::fixangle atkAngle);
    void PlayHitEffect(ActorComp* attacker, WeaponInst* weapon, bool bounced);
    void PlayShieldDestroyEffect();
    void OnEffectAttach(EffectInst* inst);
    void OnEffectDetach(EffectInst* inst);
    void Tick();
    void PlayDeathEffect(const DeathInfo* deathInfo, float bodyRemainTime);
    void PlayBaseMountEffect();
    void StopBaseMountEffect();
    void UpdateCloak(bool cloaked, bool immediate);
    void InitShadowMeshes();
    void ClearLoopFX();
    void ClearEffectFX();
    void Release();
    void DisableTrack();
    void ResetMultiBoneSequence() { mMultiBoneSequence.reset(); }
    int32_t FetchMultiBoneSequence(const std::string& path);
    FXComp* AcquireFXComp(std::string_view path, bool getExistLoop, bool dontCreate);
    void OnFXCompFinished(FXComp* fx);
    // The finish handler of the effects this view starts.
    std::function<void(FXComp*)> Handler();
    const UnitFXData* GetUnitFXData() const;
    static const WeaponFXData* GetWeaponFXData(const WeaponInst* weapon);
    // A free-standing effect at a world position, facing dir; none in skip mode or without template.
    static FXComp* PlayFX(ClientBattleRenderer* renderer, std::string_view path, Host::Vector3 position,
                          OstrelLib::fixangle direction);
    FXComp* PlayFX(std::string_view path, Host::Vector3 position, OstrelLib::fixangle direction);
    static void PlaySound(std::string_view path);
    // The path with "[IFF]" replaced for a unit of the viewer's team (Blue) or not (Red).
    static std::string ReplaceIFF(std::string_view path, bool myTeam);

    UnitInstance* Inst() const { return mInst; }
    bool Cloaked() const { return mCloaked; }
    const std::vector<FXComp*>& LoopFXs() const { return mLoopFXs; }
    const std::vector<FXComp*>& BaseMountFXs() const { return mBaseMountFXs; }
    const tsl::ordered_map<const EffectInst*, EffectFX>& EffectFXs() const { return mEffectFXs; }
    Parachute* GetParachute() const { return mParachute; }

private:
    bool SkipMode() const;
    void PlayDeathParts(float bodyRemainTime, const std::string& partsAsset, float scale,
                        const std::string& flyingId);
    void PlayScorched(const EffectInst* inst);
    void SyncAnim(const EffectInst* inst, EffectFX& fx, bool force);
    std::optional<Host::Vector3> PlayParts(WeaponInst* weapon, const std::vector<std::string>& parts);
    FXComp* AttachNew(std::string_view path, int32_t turretIndex);
    FXComp* AttachForReuse(std::string_view path);

    UnitInstance* mInst = nullptr;
    bool mCloaked = false;
    std::vector<TrackTrailSource*> mTrackTrailSources;
    VehicleSuspension* mVehicleSuspension = nullptr;
    std::vector<FXComp*> mLoopFXs;
    tsl::ordered_map<const EffectInst*, EffectFX> mEffectFXs;
    std::vector<FXComp*> mBaseMountFXs;
    std::optional<tsl::ordered_map<std::string, int32_t>> mMultiBoneSequence;
    Parachute* mParachute = nullptr;
    std::shared_ptr<const int> mAlive = std::make_shared<const int>(0);
};

}  // namespace Torka
