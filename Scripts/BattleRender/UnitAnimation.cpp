/*
 * The code turns battle reports into clips on the unit's model. UpdateModel comes first: it builds
 * the clip registry that nearly every handler needs, and handlers called earlier mostly just store
 * flags or return. The flags for mounted weapon, suppression, confusion, grenade and movement are
 * shared, so one report can change which idle, move, attack or death clip a later one picks.
 * FrameStep keeps the move clip in line with the target's direction, and LateFrameStep then turns
 * the upper body by the angle found there.
 */
#include "Scripts/BattleRender/UnitAnimation.h"

#include "Externals/OstrelLib/Engine/LEmptyComponent.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LFixAngleRotation.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/DogComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/Component/SecondAttackComp.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/DeathInfo.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/ProgressGauges.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/UnitEffect.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/BattleRender/UnitRenderParts.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>
#include <cmath>

namespace Torka {

using AnimType = UnitAnimation::AnimType;

namespace {

// The numbers match the Layer list in the header. SetMoving and SetRotating fade whole layers, so
// a clip on the wrong layer would be missed or cut off.
constexpr int32_t kIdleLayer = 0;
constexpr int32_t kMoveLayer = 1;
constexpr int32_t kActionLayer = 2;

// The cast is unchecked. Callers compute kinds by offset, so they rely on the numeric order of
// AnimType.
AnimType Kind(int32_t value)
{
    return static_cast<AnimType>(value);
}

float ToSeconds(OstrelLib::fixfloat f)
{
    return static_cast<float>(f);
}

}  // namespace

UnitAnimation::UnitAnimation(UnitInstance* inst) : mInst(inst)
{
    // The attack components are looked up once and kept; either may be null, and the code that
    // uses them tests for that.
    if (ActorComp* actor = Actor()) {
        mAttackComp = actor->Get<AttackComp>();
        mSubAttackComp = actor->Get<SecondAttackComp>();
    }
}

UnitAnimation::~UnitAnimation()
{
    // The delayed call captures this, so it must not outlive the object.
    mShotAnimAfterPrepare.Stop();
}

ActorComp* UnitAnimation::Actor() const
{
    return mInst != nullptr ? mInst->Actor() : nullptr;
}

// Binds the animation to a model and can be called again for a new one. The order matters: the
// registry is built and remapped before InitLayers and HaveState query it. The state flags and the
// attack set carry over.
void UnitAnimation::UpdateModel(Host::SceneObject& model)
{
    mAnim = model.GetComponent<Host::ClipPlayer>();
    // The registry is made even when the model has no ClipPlayer, so mAnimState can be set while
    // mAnim is null; this is why several methods test both.
    mAnimState = std::make_unique<State>(mAnim, kActionLayer);
    if (const auto& gameData = GetGameData(); gameData && mInst != nullptr) {
        const auto row = gameData->AnimationMapping.find(mInst->RenderData().id);
        if (row != gameData->AnimationMapping.end())
            mAnimState->Remapping(row->second.get());
    }
    InitLayers();
    // The Back clip stands for all four directions; the other three are not tested.
    mHaveMovingShotAnim = mAnimState->HaveState(AnimType::MoveAttack_Back);
    mMovingAttackIK = nullptr;
    if (mHaveMovingShotAnim)
        if (Host::SceneObject* bone =
                OstrelLib::Engine::LExtenstionScene::SearchForName(model, MovingShotRootBoneName))
            mMovingAttackIK = &bone->GetTransform();
    mTurretMan.UpdateModel(model);
    // A model without a flight component gets one on its root, so Death() has at least one to
    // launch.
    mDeathFlyingComps = model.GetComponentsInChildren<DeathFlyingComp>();
    if (mDeathFlyingComps.empty())
        mDeathFlyingComps.push_back(&model.AddComponent<DeathFlyingComp>());
}

void UnitAnimation::InitLayers()
{
    if (mAnim == nullptr)
        return;
    // Each listed kind loops on its layer and starts at a random phase, which keeps units with the
    // same clips from moving in step. Kinds the model lacks are passed over.
    auto place = [this](std::initializer_list<AnimType> kinds, int32_t layer) {
        for (AnimType kind : kinds)
            if (const auto list = mAnimState->GetStates(kind))
                for (const auto& si : *list) {
                    si->State->layer = layer;
                    si->State->wrapMode = Host::WrapMode::Loop;
                    si->State->SetNormalizedTime(RenderServices::Random().RandFloat());
                }
    };
    place({AnimType::Idle, AnimType::Attack_Idle, AnimType::Helpless_Idle, AnimType::Confuse}, kIdleLayer);
    place({AnimType::Move, AnimType::LeaderMove, AnimType::MoveAttack_Back, AnimType::MoveAttack_Front,
           AnimType::MoveAttack_Left, AnimType::MoveAttack_Right, AnimType::Helpless_Move, AnimType::Rotate},
          kMoveLayer);
}

void UnitAnimation::Release()
{
    // Only death flights are stopped here; clips and a pending shot are left alone.
    for (DeathFlyingComp* comp : mDeathFlyingComps)
        comp->Stop();
}

void UnitAnimation::SetMoving(bool move)
{
    if (mAnim == nullptr)
        return;
    // The flag is set before UpdateMovingAnim(), which returns at once while mMoving is false.
    mMoving = move;
    if (move) {
        // Fading the action layer lets the move clip show through instead of staying covered by an
        // attack or mount clip.
        OstrelLib::Engine::LExtenstionScene::Fadeout(*mAnim, kActionLayer, 0.1f);
        UpdateMovingAnim();
    } else {
        OstrelLib::Engine::LExtenstionScene::Fadeout(*mAnim, kMoveLayer, 0.1f);
        // Forgetting the current kind makes the next start play its clip even if the kind is the
        // same; the override flag is cleared for the same reason.
        mCurrMoveType = AnimType::None;
        mCurrMoveIsMovingShot = false;
        mCurrMoveOverrided = false;
    }
}

void UnitAnimation::SetRotating(bool rotating, bool moving)
{
    if (mAnim == nullptr)
        return;
    // Rotatable buildings blend over 0.3 s, other units over 0.1 s.
    const float fade = Actor() != nullptr && Actor()->IsRotatableBuilding() ? 0.3f : 0.1f;
    // When turning ends while the unit still moves, nothing is faded, because the move clip lives
    // on the same layer.
    if (rotating)
        mAnimState->PlayClip(AnimType::Rotate, 1, fade);
    else if (!moving)
        OstrelLib::Engine::LExtenstionScene::Fadeout(*mAnim, kMoveLayer, fade);
}

UnitAnimation::State::StateInfo* UnitAnimation::PlayIdle()
{
    // The returned state tells SetMountWeapon which variant began; null means there is no registry
    // or no clip was played.
    if (!mAnimState)
        return nullptr;
    return mAnimState->PlayClip(mAnimState->GetState(GetIdleAnimType(), 0), 1, 0.1f, 0);
}

void UnitAnimation::SetMountWeapon(WeaponInst* weapon, bool mount, bool immediate)
{
    // Only the main weapon has mount clips and changes the stance; other weapon types leave
    // mWeaponMounted as it was.
    if (weapon == nullptr || weapon->type != WeaponType::main || !mAnimState)
        return;
    // This must be stored before PlayIdle(), which picks the armed or unarmed idle from it.
    mWeaponMounted = mount;
    const float duration = weapon->data != nullptr ? weapon->data->mountSec : 0.0f;
    // Prefers the suppressed variant of the current attack set and falls back to the normal one
    // when the model has none.
    auto choose = [this](AnimType helpless, AnimType normal) {
        State::StateInfo* clip = mSuppressed ? mAnimState->GetState(helpless, mAttackSetNumber) : nullptr;
        return clip != nullptr ? clip : mAnimState->GetState(normal, mAttackSetNumber);
    };
    const bool showGauge =
        Actor() != nullptr && Actor()->UnitData() != nullptr && Actor()->UnitData()->showGauge;
    if (!mount) {
        if (duration > 0 && !immediate) {
            mAnimState->PlayClipDuring(choose(AnimType::Helpless_Unmount, AnimType::Unmount), duration, false,
                                       0);
            if (showGauge)
                ProgressBarGauge::Show(mInst, ProgressBarGauge::Type::BarReverse, duration, {});
        }
        // An immediate unmount also drops a shot still waiting out its prepare time.
        if (immediate)
            mShotAnimAfterPrepare.Stop();
        PlayIdle();
        return;
    }
    // The idle starts before the mount clip because its index becomes the attack set: if variant 1
    // of the idle plays, mounting and later normal attacks ask for variant 1 too. If no idle
    // plays, the earlier set stays.
    if (State::StateInfo* si = PlayIdle())
        mAttackSetNumber = si->Index;
    if (duration > 0 && !immediate) {
        mAnimState->PlayClipDuring(choose(AnimType::Helpless_Mount, AnimType::Mount), duration, false, 0);
        if (showGauge)
            ProgressBarGauge::Show(mInst, ProgressBarGauge::Type::Bar, duration, {});
        // The base effect belongs to a timed mount only; an immediate one skips it with the clip
        // and the gauge.
        if (Actor() != nullptr && Actor()->IsMainBase() && mInst->Effect() != nullptr)
            mInst->Effect()->PlayBaseMountEffect();
    }
}

// Picks a start, shot and reload clip for the weapon, speeds them up to fit the attack interval,
// and plays them at once or after the prepare time. The target is not used.
void UnitAnimation::ExecuteAttack(ActorComp* /*target*/, WeaponInst* weapon)
{
    ActorComp* actor = Actor();
    if (weapon == nullptr || actor == nullptr || !mAnimState)
        return;
    // The value steps through the attack kinds in threes: 0 gives 18, 19, 20, 1 gives 21, 22, 23
    // and 2 gives 24, 25, 26. Values outside 0 to 2 would land on unrelated kinds.
    const auto t = static_cast<int32_t>(weapon->type);
    if (t < 0 || t > 2)
        return;
    // Infantry firing on the move already show it through the MoveAttack clips, so no action clip
    // covers them. Squad weapons and units with secondWeaponUseAction still play one. Returning
    // here also skips the gauge and the tick stored at the end.
    if (actor->UnitType() == UnitType::infantry && mMoving && mHaveMovingShotAnim &&
        weapon->type != WeaponType::squad &&
        !(actor->UnitData() != nullptr && actor->UnitData()->secondWeaponUseAction))
        return;
    const int32_t p = mAttackSetNumber;
    State::StateInfo* start = mAnimState->GetState(Kind(18 + 3 * t), p);
    State::StateInfo* shot = mAnimState->GetState(Kind(19 + 3 * t), p);
    State::StateInfo* reload = mAnimState->GetState(Kind(20 + 3 * t), p);
    // The suppressed set is chosen by its shot clip alone, so its start or reload may be null. It
    // uses variant 0 instead of the attack set.
    if (mSuppressed && mAnimState->GetState(Kind(30 + 3 * t), 0) != nullptr) {
        start = mAnimState->GetState(Kind(29 + 3 * t), 0);
        shot = mAnimState->GetState(Kind(30 + 3 * t), 0);
        reload = mAnimState->GetState(Kind(31 + 3 * t), 0);
    } else if (!mSuppressed && t == 0 && mGrenaded) {
        // The grenade set applies to weapon type 0 while not suppressed, and only if its shot clip
        // exists; otherwise the normal clips stand.
        if (State::StateInfo* cm = mAnimState->GetState(AnimType::Grenadier_Cm_Attack_Shot, 0)) {
            start = mAnimState->GetState(AnimType::Grenadier_Cm_Attack_Start, 0);
            shot = cm;
            reload = mAnimState->GetState(AnimType::Grenadier_Cm_Attack_Reload, 0);
        }
    }
    float rate = 1;
    // Clips are only sped up, not slowed down. With an attack speed of 2 s and a prepareSec of 0.5
    // s, 1.5 s remain; a 1 s shot and a 2 s reload then play at rate 2. The 0.01 limit prevents
    // division by a zero, tiny or negative interval.
    if (shot != nullptr && reload != nullptr && mAttackComp != nullptr) {
        const float prepareSec = weapon->data != nullptr ? weapon->data->prepareSec : 0.0f;
        const float interval = ToSeconds(mAttackComp->AtkSpeed()) - prepareSec;
        const float both = shot->State->Length() + reload->State->Length();
        if (both > interval && interval > 0.01f)
            rate = both / interval;
    }
    // The wait comes from the effect component, so it may differ from the weapon's own prepareSec.
    // Without that component it is 0 and the shot plays at once.
    const float prepare =
        actor->EffectComp() != nullptr ? ToSeconds(actor->EffectComp()->GetPrepareSec(weapon)) : 0.0f;
    if (prepare > 0) {
        // A start clip fills the prepare time and the shot and reload queue behind it, so no timer
        // is needed.
        if (start != nullptr) {
            mAnimState->PlayClipDuring(start, prepare, false, 0);
            mAnimState->PlayClipQueued(shot, rate);
            mAnimState->PlayClipQueued(reload, rate);
        } else {
            // With no start clip to queue behind, a routine delays the shot. The unit may fall
            // during the wait, hence the test inside the call.
            mShotAnimAfterPrepare.DelayedCall(mInst->Behaviour(), prepare, [this, shot, reload, rate] {
                if (!mInst->IsComaOrDead()) {
                    mAnimState->PlayClip(shot, rate, 0, 0);
                    mAnimState->PlayClipQueued(reload, rate);
                }
                // Leaves the routine marked as stopped, which is what ShotPending() reads.
                mShotAnimAfterPrepare.Stop();
            });
        }
        if (actor->UnitData() != nullptr && actor->UnitData()->showGauge && weapon->data != nullptr &&
            weapon->data->prepareGauge)
            ProgressBarGauge::Show(mInst, ProgressBarGauge::Type::Bar, prepare, {});
    } else {
        mAnimState->PlayClip(shot, rate, 0, 0);
        mAnimState->PlayClipQueued(reload, rate);
    }
    // CancelPreparedAttack measures from this tick. Without a battle the earlier value stays.
    if (mInst->Parent() != nullptr && mInst->Parent()->BM() != nullptr)
        mLastAttackAnimTick = mInst->Parent()->BM()->CurrentTick();
}

void UnitAnimation::CancelPreparedAttack(ActorComp* /*target*/, WeaponInst* weapon)
{
    if (weapon == nullptr || weapon->data == nullptr || !mAnimState)
        return;
    const auto t = static_cast<int32_t>(weapon->type);
    if (t < 0 || t > 2)
        return;
    const WeaponData& data = *weapon->data;
    // A weapon with several projectiles and a prepare time goes to its shot clip when cancelled.
    // The last argument is how much longer the shot is than the start, not below 0: 1.2 s against
    // 0.5 s gives 0.7. Such weapons return here even when a clip is missing.
    if (data.projectileCount > 1 && data.prepareSec > 0) {
        State::StateInfo* start = mAnimState->GetState(Kind(18 + 3 * t), mAttackSetNumber);
        State::StateInfo* shot = mAnimState->GetState(Kind(19 + 3 * t), mAttackSetNumber);
        if (start != nullptr && shot != nullptr)
            mAnimState->PlayClip(shot, 1, 0, std::max(0.0f, shot->State->Length() - start->State->Length()));
        return;
    }
    // Past this point only this one weapon reacts to a cancelled attack.
    if (data.id != "GO_Hea_15cmHowitzer")
        return;
    const int32_t now = mInst->Parent() != nullptr && mInst->Parent()->BM() != nullptr
                            ? mInst->Parent()->BM()->CurrentTick()
                            : 0;
    const float elapsed = ToSeconds(OstrelLib::fixfloat(now - mLastAttackAnimTick) * Const::SecondPerTick);
    // The reload clip plays only while the prepare time since the last attack is still running; a
    // later cancel changes nothing.
    if (elapsed < data.prepareSec)
        mAnimState->PlayClip(AnimType::Attack_Reload, 1, 0.1f);
}

void UnitAnimation::Action(float duration)
{
    // The clip is given 0.1 s more than the action itself.
    if (mAnimState)
        mAnimState->PlayClipDuring(AnimType::Action_Mine, duration + 0.1f, false, 0.1f);
}

void UnitAnimation::CancelAction()
{
    if (!mAnimState || mAnim == nullptr)
        return;
    // ClipPlayer stops a clip by name, so the state is looked up first; a model without the clip
    // needs no stop.
    if (State::StateInfo* si = mAnimState->GetState(AnimType::Action_Mine, 0))
        mAnim->Stop(si->State->Name());
}

void UnitAnimation::Rebuild(bool start)
{
    if (!mAnimState || mAnim == nullptr)
        return;
    // AnimType has no kind for rebuilding, so the clip is found by its name suffix. Models without
    // one ignore the call.
    State::StateInfo* si = mAnimState->FindSuffixState("Rebuild");
    if (si == nullptr)
        return;
    if (start)
        mAnimState->PlayClip(si, 1, 0.1f, 0);
    else
        mAnim->Stop(si->State->Name());
}

namespace {

// Returns the first clip player on the unit's extra object, or null when there is no such object
// or it has no player.
Host::ClipPlayer* AdditionalAnim(UnitInstance* inst)
{
    if (inst == nullptr || inst->AdditionalObj() == nullptr)
        return nullptr;
    const auto players = inst->AdditionalObj()->GetComponentsInChildren<Host::ClipPlayer>(true);
    return players.empty() ? nullptr : players.front();
}

}  // namespace

void UnitAnimation::Appear(float appearTime, AppearMode appearMode)
{
    if (!mAnimState)
        return;
    // The idle is started first on its lower layer, so it is there to show once the appear clip is
    // over. Only a parachute arrival uses Landing.
    mAnimState->PlayClip(AnimType::Idle, 1, 0.1f);
    mAnimState->PlayClipDuring(appearMode == AppearMode::Parachute ? AnimType::Landing : AnimType::Appear,
                               appearTime, false, 0);
    if (Host::ClipPlayer* extra = AdditionalAnim(mInst))
        AnimState::PlaySuffixClip(extra, "Start", 1, 0.1f);
}

AnimType UnitAnimation::GetDeathAnimName(KillType killType) const
{
    // Only fire and normal kills have suppressed versions; other kill types go on to the table
    // below.
    if (mSuppressed && (killType == KillType::fire || killType == KillType::normal)) {
        const AnimType helpless =
            killType == KillType::fire ? AnimType::Helpless_Death_Fire : AnimType::Helpless_Death;
        if (mAnimState->HaveState(helpless))
            return helpless;
    }
    // Kill types count on from Death at 11, so value 1 gives 12, Death_Bomb. A model without that
    // clip uses plain Death.
    const AnimType byKill = Kind(11 + static_cast<int32_t>(killType));
    return mAnimState->HaveState(byKill) ? byKill : AnimType::Death;
}

float UnitAnimation::Death(const DeathInfo* deathInfo)
{
    if (mAnim == nullptr || !mAnimState)
        return 0;
    const WeaponFXData* fx =
        UnitEffect::GetWeaponFXData(deathInfo != nullptr ? deathInfo->AttackWeapon.get() : nullptr);
    // A death without weapon effect data counts as a normal kill.
    const KillType killType = fx != nullptr ? fx->killType : KillType::normal;
    float flight = 0;
    State::StateInfo* si =
        mAnimState->PlayClip(mAnimState->GetState(GetDeathAnimName(killType), 0), 1, 0.1f, 0);
    if (si != nullptr) {
        // The last frame is held, so the body stays in its final pose instead of looping.
        si->State->wrapMode = Host::WrapMode::ClampForever;
        const auto& gameData = GetGameData();
        const DeathFlyingData* flying = nullptr;
        if (fx != nullptr && !fx->deathFlyingId.empty() && gameData) {
            const auto row = gameData->DeathFlyingData.find(fx->deathFlyingId);
            if (row != gameData->DeathFlyingData.end())
                flying = row->second.get();
        }
        // Only infantry are thrown, and only when the weapon's effect data names a row that exists
        // in the flight table.
        if (flying != nullptr && Actor() != nullptr && Actor()->UnitType() == UnitType::infantry) {
            // With no attacker known, the blast position serves as the attacker's position too.
            const OstrelLib::LVector2 bomb = deathInfo->AttackPos;
            const OstrelLib::LVector2 attacker =
                deathInfo->Attacker != nullptr ? OstrelLib::LVector2(deathInfo->Attacker->Pos()) : bomb;
            // The longest flight counts, for both the clip speed and the result. Flights of 0.4 s
            // and 0.75 s give 0.75 s and a speed of 2.
            for (DeathFlyingComp* comp : mDeathFlyingComps)
                flight = std::max(flight, comp->Boom(flying, bomb, attacker));
            // A flight of 0 s would give no finite rate: the clip keeps rate 1 and holds its last frame.
            if (flight > 0)
                si->State->speed = 1.5f / flight;
        }
    }
    if (Host::ClipPlayer* extra = AdditionalAnim(mInst))
        AnimState::PlaySuffixClip(extra, "Death", 1, 0.1f);
    return flight;
}

// Attaching and detaching share this path, with attached as the new flag value. Effects other than
// morale loss, confusion and grenade are ignored.
void UnitAnimation::OnEffectChanged(const EffectInst* inst, bool attached)
{
    if (inst == nullptr)
        return;
    const std::string& id = inst->Data().id;
    if (id == PredefinedEffect::MoraleDown)
        SetSuppressed(attached);
    if (std::find(PredefinedEffect::Confuse.begin(), PredefinedEffect::Confuse.end(), id) !=
        PredefinedEffect::Confuse.end()) {
        // The flag changes before the idle is chosen again, because GetIdleAnimType() reads it.
        // The phase is randomised on attach only.
        mConfused = attached;
        UpdateIdleAnim(attached);
    }
    if (id == PredefinedEffect::Grenade)
        mGrenaded = attached;
}

void UnitAnimation::OverrideMoveAnim(const std::optional<std::string>& animName)
{
    // FrameStep repeats the request every frame for dogs, so an unchanged name must do nothing.
    if (animName == mOverrideMoveAnim)
        return;
    mOverrideMoveAnim = animName;
    UpdateMovingAnim();
}

void UnitAnimation::SetSuppressed(bool suppressed)
{
    // The flag is kept even before a model exists, so later clip choices respect it.
    mSuppressed = suppressed;
    if (!mAnimState)
        return;
    const AnimType kind = GetIdleAnimType();
    State::StateInfo* si = mAnimState->PlayClip(mAnimState->GetState(kind, 0), 1, 0.1f, 0);
    // The attack set follows the idle variant only for Attack_Idle, the stance that attack clips
    // continue from.
    if (kind == AnimType::Attack_Idle && si != nullptr)
        mAttackSetNumber = si->Index;
    // Suppression can also swap the move clip, to Helpless_Move or back.
    UpdateMovingAnim();
}

void UnitAnimation::SetConfused(bool confused)
{
    mConfused = confused;
    UpdateIdleAnim(confused);
}

void UnitAnimation::UpdateIdleAnim(bool randomizeTime)
{
    if (!mAnimState)
        return;
    const AnimType kind = GetIdleAnimType();
    // The armed idle keeps the current attack set and its phase, so the stance still fits the next
    // attack clips.
    if (kind == AnimType::Attack_Idle) {
        mAnimState->PlayClip(mAnimState->GetState(AnimType::Attack_Idle, mAttackSetNumber), 1, 0.1f, 0);
        return;
    }
    State::StateInfo* si = mAnimState->PlayClip(mAnimState->GetState(kind, 0), 1, 0.1f, 0);
    if (randomizeTime && si != nullptr)
        si->State->SetNormalizedTime(RenderServices::Random().RandFloat());
}

// Suppression comes before confusion, and confusion before the plain stance. A special kind the
// model lacks falls through to the next; the final two are returned without a check. The registry
// must exist.
AnimType UnitAnimation::GetIdleAnimType() const
{
    if (mSuppressed) {
        if (mWeaponMounted && mAnimState->HaveState(AnimType::Helpless_Attack_Idle))
            return AnimType::Helpless_Attack_Idle;
        if (mAnimState->HaveState(AnimType::Helpless_Idle))
            return AnimType::Helpless_Idle;
    }
    if (mConfused && mAnimState->HaveState(AnimType::Confuse))
        return AnimType::Confuse;
    return mWeaponMounted ? AnimType::Attack_Idle : AnimType::Idle;
}

void UnitAnimation::UpdateMovingAnim()
{
    if (mAnim == nullptr || !mMoving)
        return;
    if (!mOverrideMoveAnim) {
        const AnimType kind = GetMoveAnimTypeAndLookDir();
        // FrameStep may call this every frame, so the clip is played only when the kind changes;
        // otherwise it would restart each time.
        if (kind != mCurrMoveType) {
            mAnimState->PlayClip(mAnimState->GetState(kind, 0), 1, 0.1f, 0);
            mCurrMoveType = kind;
        }
        return;
    }
    // Clearing the kind makes the normal move clip play again once the override ends.
    mCurrMoveType = AnimType::None;
    mCurrMoveIsMovingShot = false;
    // The override clip is started once per movement; SetMoving(false) resets the flag.
    if (mCurrMoveOverrided)
        return;
    mCurrMoveOverrided = true;
    if (State::StateInfo* si = mAnimState->FindSuffixState(*mOverrideMoveAnim)) {
        // The clip was found by name and InitLayers did not place it, so it is put on the move
        // layer here, where the fade in SetMoving(false) reaches it.
        si->State->layer = kMoveLayer;
        si->State->wrapMode = Host::WrapMode::Loop;
        mAnimState->PlayClip(si, 1, 0.1f, 0);
    }
}

// The main attack takes precedence over the second one, which must also not be disabled. The unit
// itself is excluded as a target, since it gives no direction to aim in.
ActorComp* UnitAnimation::MovingShotTarget() const
{
    ActorComp* self = Actor();
    if (mAttackComp != nullptr && mAttackComp->Target() != nullptr && mAttackComp->Target() != self &&
        mAttackComp->IsMovingShot())
        return mAttackComp->Target();
    if (mSubAttackComp != nullptr && mSubAttackComp->Target() != nullptr &&
        mSubAttackComp->Target() != self && mSubAttackComp->IsMovingShot() && !mSubAttackComp->IsDisabled())
        return mSubAttackComp->Target();
    return nullptr;
}

AnimType UnitAnimation::GetMoveAnimTypeAndLookDir()
{
    // Both values are reset first, so the returns that do not aim leave no stale angle for
    // LateFrameStep.
    mLookDegree = 0;
    mCurrMoveIsMovingShot = false;
    if (mSuppressed && mAnimState->HaveState(AnimType::Helpless_Move))
        return AnimType::Helpless_Move;
    ActorComp* actor = Actor();
    if (ActorComp* target = mHaveMovingShotAnim && actor != nullptr ? MovingShotTarget() : nullptr) {
        // The angle is relative to the unit's facing, so 0 means the target is straight ahead.
        const OstrelLib::fixangle d =
            OstrelLib::fixangle::FromVector(target->Pos() - actor->Pos()) - actor->Dir();
        mLookDegree = OstrelLib::Engine::Degrees(d);
        mCurrMoveIsMovingShot = true;
        // Angles fall into four quarters centred on front, right, back and left. 0 gives sector 0,
        // quarter 2 and kind 8, Front; 90 gives sector 2, quarter 3 and kind 9, Right; -90 gives
        // sector -2, quarter 1 and kind 7, Left. Both 180 and -180 end at kind 6, Back. Adding 5
        // keeps the dividend positive for angles down to -180.
        const auto sector = static_cast<int32_t>(std::floor(mLookDegree / 45.0f));
        const int32_t quarter = ((sector + 5) / 2) % 4;
        return Kind(6 + quarter);
    }
    if (actor != nullptr && actor->IsSquadLeader() && mAnimState->HaveState(AnimType::LeaderMove))
        return AnimType::LeaderMove;
    return AnimType::Move;
}

void UnitAnimation::FrameStep(float deltaTime)
{
    ActorComp* actor = Actor();
    // Dogs walk while their steering speed is overridden and return to the normal move clips
    // otherwise. Other units keep whatever override a caller set.
    if (actor != nullptr && actor->Get<DogComp>() != nullptr) {
        const bool walk = actor->MoveSteer() != nullptr && actor->MoveSteer()->IsMaxSpeedOverrided();
        OverrideMoveAnim(walk ? std::optional<std::string>("Walk") : std::nullopt);
    }
    // The target's direction can change with every step, so aiming units choose their clip and
    // angle anew each frame.
    if (mMoving && mHaveMovingShotAnim && actor != nullptr && actor->IsAlive())
        UpdateMovingAnim();
    mTurretMan.FrameStep(deltaTime);
}

void UnitAnimation::LateFrameStep(float /*deltaTime*/)
{
    // The bone is turned only during a moving shot; at other times its rotation is left alone.
    if (mMovingAttackIK != nullptr && mCurrMoveIsMovingShot)
        mMovingAttackIK->SetLocalRotation(Host::Quaternion::Euler(Host::Vector3(-90, mLookDegree, 0)));
}

}  // namespace Torka
