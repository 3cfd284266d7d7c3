// The animation of one unit view: which clips of its model play in answer to the simulation's reports
// (moving and turning, mounting, attacks, mine laying, rebuilding, suppression, confusion, appearance and
// death), on three layers (idle, move, action) through the clip registry keyed by AnimType. It aims the
// upper body of infantry that fire while moving, turns the turret bones and starts death flights.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Scripts/Battle/BattleEnums.h"
#include "Scripts/BattleRender/AnimState.h"
#include "Scripts/BattleRender/TurretRotator.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Host {
class ClipPlayer;
class SceneObject;
class Transform;
}  // namespace Host

namespace Torka {

class ActorComp;
class AttackComp;
class DeathFlyingComp;
class DeathInfo;
class EffectInst;
class SecondAttackComp;
class Turret;
class UnitInstance;
class WeaponInst;

// clang-format off
#define TORKA_UNIT_ANIM_TYPE_LIST(X) \
    X(None, 0) X(Appear, 1) X(Landing, 2) X(Idle, 3) X(Move, 4) X(LeaderMove, 5) X(MoveAttack_Back, 6) \
    X(MoveAttack_Left, 7) X(MoveAttack_Front, 8) X(MoveAttack_Right, 9) X(Rotate, 10) X(Death, 11) \
    X(Death_Bomb, 12) X(Death_Fire_Stand, 13) X(Death_Dog, 14) X(Mount, 15) X(Unmount, 16) \
    X(Attack_Idle, 17) X(Attack_Start, 18) X(Attack_Shot, 19) X(Attack_Reload, 20) X(Sub_Attack_Start, 21) \
    X(Sub_Attack_Shot, 22) X(Sub_Attack_Reload, 23) X(Sq_Attack_Start, 24) X(Sq_Attack_Shot, 25) \
    X(Sq_Attack_Reload, 26) X(Action_Mine, 27) X(Helpless_Idle, 28) X(Helpless_Attack_Start, 29) \
    X(Helpless_Attack_Shot, 30) X(Helpless_Attack_Reload, 31) X(Helpless_Sub_Attack_Start, 32) \
    X(Helpless_Sub_Attack_Shot, 33) X(Helpless_Sub_Attack_Reload, 34) X(Helpless_Sq_Attack_Start, 35) \
    X(Helpless_Sq_Attack_Shot, 36) X(Helpless_Sq_Attack_Reload, 37) X(Helpless_Attack_Idle, 38) \
    X(Helpless_Death, 39) X(Helpless_Death_Fire, 40) X(Helpless_Move, 41) X(Helpless_Mount, 42) \
    X(Helpless_Unmount, 43) X(Confuse, 44) X(Grenadier_Cm_Attack_Start, 45) X(Grenadier_Cm_Attack_Shot, 46) \
    X(Grenadier_Cm_Attack_Reload, 47) X(Helpless_Cm_Attack_Start, 48) X(Helpless_Cm_Attack_Shot, 49) \
    X(Helpless_Cm_Attack_Reload, 50)
// UnitAnimation.cpp repeats these numbers as its layer constants, so the two must agree.
#define TORKA_UNIT_ANIM_LAYER_LIST(X) X(Idle, 0) X(Move, 1) X(Action, 2)
// clang-format on

class UnitAnimation
{
public:
    // UpdateModel searches for this bone only on models with moving-shot clips; without the bone
    // those clips still play, but the upper body is not turned.
    static constexpr const char* MovingShotRootBoneName = "Dummy_root";
    // The numbers are part of the logic. ExecuteAttack adds three per weapon type to 18 and 29,
    // GetDeathAnimName adds the kill type to 11, and the moving shot adds a quarter from 0 to 3 to
    // 6. Moving or inserting a kind within those runs would pick wrong clips without a compile
    // error.
    OSTREL_ENUM_IN_CLASS(AnimType, int32_t, TORKA_UNIT_ANIM_TYPE_LIST)
    OSTREL_ENUM_IN_CLASS(Layer, int32_t, TORKA_UNIT_ANIM_LAYER_LIST)
    using State = AnimStateOf<AnimType>;

    explicit UnitAnimation(UnitInstance* inst);
    ~UnitAnimation();
    UnitAnimation(const UnitAnimation&) = delete;
    UnitAnimation& operator=(const UnitAnimation&) = delete;

    // The model's parts are kept as plain pointers, so this must be called again whenever the unit
    // gets another model.
    void UpdateModel(Host::SceneObject& model);
    void Release();
    void AppearFinish() {}
    void Dodge(float /*duration*/) {}

    void SetMoving(bool move);
    // The moving argument tells whether a move clip still needs the layer when the turn ends.
    void SetRotating(bool rotating, bool moving);
    void SetMountWeapon(WeaponInst* weapon, bool mount, bool immediate);
    // Call it when the attack begins, not when the shot leaves: the prepare time is waited out
    // inside.
    void ExecuteAttack(ActorComp* target, WeaponInst* weapon);
    void CancelPreparedAttack(ActorComp* target, WeaponInst* weapon);
    void OnTurretRotate(int32_t turretIndex, OstrelLib::fixangle localDir)
    {
        // The turret manager is bound to the model's bones in UpdateModel and advanced in
        // FrameStep.
        mTurretMan.RotateTo(turretIndex, localDir);
    }
    void Action(float duration);
    void CancelAction();
    void Rebuild(bool start);
    void Appear(float appearTime, AppearMode appearMode);
    // Extra seconds the body stays for a death flight.
    float Death(const DeathInfo* deathInfo);
    void OnEffectAttach(const EffectInst* inst) { OnEffectChanged(inst, true); }
    void OnEffectDetach(const EffectInst* inst) { OnEffectChanged(inst, false); }
    // A canonical-name suffix of a clip that replaces the move kinds; none returns to them.
    void OverrideMoveAnim(const std::optional<std::string>& animName);
    // Also reached through effect reports; it refreshes both the idle and the move clip.
    void SetSuppressed(bool suppressed);
    void SetConfused(bool confused);
    // Nothing plays at once: the flag is read by the next ExecuteAttack.
    void SetGrenaded(bool grenaded) { mGrenaded = grenaded; }
    void UpdateIdleAnim(bool randomizeTime);
    void FrameStep(float deltaTime);
    // Uses the angle worked out by the latest move update, so it belongs after FrameStep in the
    // same frame.
    void LateFrameStep(float deltaTime);

    Host::ClipPlayer* AnimObj() const { return mAnim; }
    // Null until UpdateModel has run.
    State* GetAnimState() const { return mAnimState.get(); }
    TurretRotatorManager& TurretMan() { return mTurretMan; }
    TurretRotatorManager& Turrets() { return mTurretMan; }
    UnitInstance* Inst() const { return mInst; }
    AnimType CurrMoveType() const { return mCurrMoveType; }
    float LookDegree() const { return mLookDegree; }
    int32_t AttackSetNumber() const { return mAttackSetNumber; }
    bool WeaponMounted() const { return mWeaponMounted; }
    bool Suppressed() const { return mSuppressed; }
    bool Confused() const { return mConfused; }
    bool Grenaded() const { return mGrenaded; }
    bool ShotPending() const { return !mShotAnimAfterPrepare.IsStopped(); }
    const std::vector<DeathFlyingComp*>& DeathFlyingComps() const { return mDeathFlyingComps; }

private:
    void InitLayers();
    void UpdateMovingAnim();
    AnimType GetMoveAnimTypeAndLookDir();
    ActorComp* MovingShotTarget() const;
    AnimType GetIdleAnimType() const;
    // Reads the registry without a null test, so the caller must have checked it, as Death() does.
    AnimType GetDeathAnimName(KillType killType) const;
    State::StateInfo* PlayIdle();
    void OnEffectChanged(const EffectInst* inst, bool attached);
    ActorComp* Actor() const;

    UnitInstance* mInst = nullptr;
    // Borrowed from the model, and null when the model has no clip player.
    Host::ClipPlayer* mAnim = nullptr;
    std::unique_ptr<State> mAnimState;
    // The variant index shared by mount, attack and armed idle clips, so that one stance runs
    // through all of them.
    int32_t mAttackSetNumber = 0;
    TurretRotatorManager mTurretMan;
    AttackComp* mAttackComp = nullptr;
    SecondAttackComp* mSubAttackComp = nullptr;
    // None while standing or while an override plays, which forces the next normal move clip to
    // start.
    AnimType mCurrMoveType = AnimType::None;
    // Null when the model has no moving-shot clips or lacks the bone.
    Host::Transform* mMovingAttackIK = nullptr;
    // Set together with mLookDegree; it decides whether that angle is applied to the bone.
    bool mCurrMoveIsMovingShot = false;
    // Degrees from the unit's facing to its target, and 0 when not aiming on the move.
    float mLookDegree = 0;
    bool mWeaponMounted = false;
    bool mMoving = false;
    bool mSuppressed = false;
    bool mConfused = false;
    bool mGrenaded = false;
    bool mHaveMovingShotAnim = false;
    std::optional<std::string> mOverrideMoveAnim;
    // True once the override clip has been requested during the current movement.
    bool mCurrMoveOverrided = false;
    // Owned by the model's objects; holds at least one entry after UpdateModel.
    std::vector<DeathFlyingComp*> mDeathFlyingComps;
    // Used only for attacks that have a prepare time but no start clip.
    OstrelLib::Engine::LRoutine mShotAnimAfterPrepare;
    // The battle tick of the last attack that got as far as playing or scheduling its clips.
    int32_t mLastAttackAnimTick = 0;
};

}  // namespace Torka
