/*
 * Fires table weapons on behalf of a player without a unit that carries them. Init resolves the
 * weapon, and the struck side where one is needed. The commanded skills then queue their shots on
 * the player's timer from Do, while the random strike has no Do here and fires straight from Tick
 * on its own cooldown. Queued shots share ownership of their weapon and look up the team's main
 * base only when they run. A weapon that cannot be found is logged and skipped, and the command
 * still counts as done.
 */
#include "Scripts/Battle/CmdrSkillStrike.h"

#include "Externals/OstrelLib/LMath.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/BattleUtilData.h"
#include "Scripts/Battle/BattleUtilRandom.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/AttackMethod.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/WeaponInst.h"

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

namespace {

// The side a skill strikes: enemy the opposing team, ally the own team, both both, else none.
BattleTeam StruckTeam(BattleTeam own, TargetTeam areaLimit)
{
    // TargetFilter none, blue, red and all have the values of BattleTeam none, blue, red and both.
    return static_cast<BattleTeam>(BattleExtension::Target(own, areaLimit));
}

}  // namespace

// ---- weaponAttack ----------------------------------------------------------------------------------

void CmdrSkill_weaponAttack::Init()
{
    mTimer = &Player().Timer();
    mWeapon = BattleUtil::GetWeaponInst(Datasheet(), mData->value3, mLevel, WeaponType::main);
    mDesignatedTargets.reset();
    // Do dereferences this list for a button skill without a test, so Init must have run with the
    // same action type.
    if (mData->actionType == CmdrActionType::button)
        mDesignatedTargets = SpellCardInst_weaponAttack::ParseDesignatedTargets(mData->value3);
}

void CmdrSkill_weaponAttack::LogMissingWeapon(const std::string& weaponId) const
{
    BM().LogNormal("CmdrSkill : {0}, {1}, weapon \"{2}\" is not in WeaponData; nothing fires",
                   Player().UserName(), Id(), weaponId);
}

bool CmdrSkill_weaponAttack::Do(const DVector2& pos, fixangle dir, ActorComp* target,
                                MapEntrance* /*entrance*/)
{
    BattlePlayTeam* team = &Player().PlayTeam();
    const fixfloat delay = fixfloat::FromFloat(mData->value1);
    switch (mData->actionType) {
    case CmdrActionType::button: {
        const bool red = Player().Team() == BattleTeam::red;
        // The start time moves on only after a shot has been queued. With value1 1, value2 0.5 and
        // three shots of which the second has no weapon, the others fire at 1.0 s and 1.5 s, with
        // no gap left for the missing one.
        fixfloat at = delay;
        for (const DesignatedTarget& shot : *mDesignatedTargets) {
            std::shared_ptr<WeaponInst> weapon =
                BattleUtil::GetWeaponInst(Datasheet(), shot.WeaponID, mLevel, WeaponType::main);
            if (!weapon) {
                LogMissingWeapon(shot.WeaponID);
                continue;
            }
            // Designated positions are written from the blue side, so a red player's shots are
            // mirrored through the origin: (2, 5) becomes (-2, -5).
            const DVector2 point = red ? -shot.Pos : shot.Pos;
            mTimer->Add(
                at,
                [team, point, weapon] { AttackMethod::FireWeapon(team->MainBase(), point, weapon.get()); },
                Const::ActionTag::Attack);
            at += fixfloat::FromFloat(mData->value2);
        }
        break;
    }
    case CmdrActionType::ground:
    case CmdrActionType::ground_or_unit:
    case CmdrActionType::ground_or_allUnit: {
        const bool onUnit = mData->actionType != CmdrActionType::ground;
        // The point is fixed when the command is given. A marked unit that walks on during the
        // delay is not followed, and a dead or absent one falls back to pos.
        const DVector2 point = onUnit && target && target->IsAlive() ? target->Pos() : pos;
        if (!mWeapon) {
            LogMissingWeapon(mData->value3);
            break;
        }
        // The lambda copies the shared pointer, so the weapon lives until the shot even if the
        // skill is gone by then.
        mTimer->Add(
            delay,
            [team, point, weapon = mWeapon] {
                AttackMethod::FireWeapon(team->MainBase(), point, weapon.get());
            },
            Const::ActionTag::Attack);
        break;
    }
    case CmdrActionType::ground_and_direction:
        if (!mWeapon) {
            LogMissingWeapon(mData->value3);
            break;
        }
        mTimer->Add(
            delay,
            [team, pos, dir, weapon = mWeapon] {
                AttackMethod::DoDragAttack(team->MainBase(), pos, dir, weapon.get());
            },
            Const::ActionTag::Attack);
        break;
    default:
        break;
    }
    return true;
}

// ---- weaponAttackRnd -------------------------------------------------------------------------------

void CmdrSkill_weaponAttackRnd::Init()
{
    mTimer.emplace(fixfloat::FromFloat(mData->value1), false, false);
    mWeapon = BattleUtil::GetWeaponInst(Datasheet(), mData->value3, mLevel, WeaponType::main);
    mTargetTeam = StruckTeam(Player().Team(), mData->areaLimit);
}

void CmdrSkill_weaponAttackRnd::Tick()
{
    if (!mTimer->Tick())
        return;
    BattleMachine& bm = BM();
    // The position is drawn before the weapon is checked, so a missing weapon uses up the same
    // random numbers as a present one and later draws of the battle do not shift.
    const DVector2 position = BattleUtil::GetRandomPosForTeam(bm.Random(), mTargetTeam, 2);
    if (!mWeapon) {
        bm.LogNormal("CmdrSkill : {0}, {1}, weapon \"{2}\" is not in WeaponData; nothing fires",
                     Player().UserName(), Id(), mData->value3);
        return;
    }
    AttackMethod::DoSplashAttack(Player().PlayTeam().MainBase(), position, mWeapon.get());
}

// ---- weaponAttackTarget ----------------------------------------------------------------------------

void CmdrSkill_weaponAttackTarget::Init()
{
    mWeapon = BattleUtil::GetWeaponInst(Datasheet(), mData->value3, mLevel, WeaponType::main);
    mTargetTeam = StruckTeam(Player().Team(), mData->areaLimit);
}

TeamAndType CmdrSkill_weaponAttackTarget::ShowMarkUnitType() const
{
    return TeamAndType::Make(mTargetTeam, mData->target);
}

bool CmdrSkill_weaponAttackTarget::Do(const DVector2& /*pos*/, fixangle /*dir*/, ActorComp* target,
                                      MapEntrance* /*entrance*/)
{
    // Refusing here is the one case in these skills where the command fails; a missing weapon
    // below still returns true.
    if (!target)
        return false;
    if (!mWeapon) {
        BM().LogNormal("CmdrSkill : {0}, {1}, weapon \"{2}\" is not in WeaponData; nothing fires",
                       Player().UserName(), Id(), mData->value3);
        return true;
    }
    const int32_t count = OstrelLib::LMath::Round(mData->value2);
    const fixfloat interval = fixfloat::FromFloat(mWeapon->data->atkSpeed);
    const fixfloat hitDelay = fixfloat::FromFloat(mData->value1);
    BattlePlayer* player = &Player();
    Torka::Timer* timer = &player->Timer();
    // Shot i is queued at i times the interval: three shots at an atkSpeed of 0.5 start at 0, 0.5
    // and 1.0 s. A count of zero or less queues nothing and still returns true.
    for (int32_t i = 0; i < count; ++i) {
        timer->Add(
            interval * i,
            [this, player, timer, target, hitDelay] {
                // Life is tested when the aim begins. Once the target is dead the remaining shots
                // of the series drop out one by one, but a hit already under way still lands.
                if (target->HP() <= 0)
                    return;
                BM().Renderer()->OnCmdrSkillVFX(player, this, target->Pos(),
                                                BattleUtil::GetTeamDir(player->Team()));
                // The hit is added from inside a running timer action, so the timer has to accept
                // new entries while it ticks. The target is held as a plain pointer, so the actor
                // object must stay readable until the hit, even after its death.
                timer->Add(
                    hitDelay,
                    [player, target, weapon = mWeapon] {
                        AttackMethod::FireWeapon(player->PlayTeam().MainBase(), target->Pos(), weapon.get());
                    },
                    Const::ActionTag::Attack);
            },
            Const::ActionTag::Attack);
    }
    return true;
}

}  // namespace Torka
