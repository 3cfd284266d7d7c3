/*
 * Turns the use of a spell card into delayed weapon shots. Create picks the class, hands over
 * data, parent and level, and then runs Init, which resolves the weapon, timer and designated
 * targets that Do relies on. Do chooses an attack by action type, and each attack puts a closure
 * on the card's timer through Schedule. The closures capture the team, the aim and a shared weapon
 * but not the spell itself, so a pending shot does not need the spell object to live on.
 */
#include "Scripts/Battle/SpellCardInst.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtilData.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/AttackMethod.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/WeaponInst.h"

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

SpellCardInst::~SpellCardInst() = default;

// Returns a bare instance: data and parent are still null and Init has not run, so Do must not be
// called on it yet.
std::unique_ptr<SpellCardInst> SpellCardInst::Create(CmdrSkillType type)
{
    if (type == CmdrSkillType::weaponAttack)
        return std::make_unique<SpellCardInst_weaponAttack>();
    throw OstrelLib::ArgumentError("Invalid spellCard type : " +
                                   OstrelLib::LEnum<CmdrSkillType>::ToString(type));
}

std::unique_ptr<SpellCardInst> SpellCardInst::Create(std::shared_ptr<const CardSkillData> skillData,
                                                     CardDeckInst* parent)
{
    if (!skillData || !parent)
        throw OstrelLib::NullReferenceError("SpellCardInst: no skill data or no card");
    // The type has to be read before skillData is moved into the instance. Init comes last because
    // it reads data, parent and level.
    auto inst = Create(skillData->skillType);
    inst->mData = std::move(skillData);
    inst->mParent = parent;
    inst->mLevel = parent->Level();
    inst->Init();
    return inst;
}

BattleTeam SpellCardInst::TargetBattleTeam() const
{
    return mParent->BattleCardDeck().Player().Team();
}

void SpellCardInst_weaponAttack::Init()
{
    mTimer = &mParent->Timer();
    // For a button spell value3 is a whole target list; AttackButton ignores mWeapon and looks up
    // a weapon for each target.
    mWeapon = BattleUtil::GetWeaponInst(mParent->BattleCardDeck().BM().Datasheet(), mData->value3, mLevel,
                                        WeaponType::main);
    // An unset optional marks a spell that is not a button spell, as opposed to a button spell
    // whose list yields no targets.
    mDesignatedTargets.reset();
    if (mData->actionType != CmdrActionType::button)
        return;
    mDesignatedTargets = ParseDesignatedTargets(mData->value3);
}

std::vector<SpellCardInst_weaponAttack::DesignatedTarget>
SpellCardInst_weaponAttack::ParseDesignatedTargets(const std::string& list)
{
    std::vector<DesignatedTarget> targets;
    // For example "A,3,4+B,-1" gives A at (3, 4) and B at (-1, 0), the absent y reading as 0.
    for (const std::string& item : OstrelLib::LExtenstion::ParseCSV(list, false, '+')) {
        const auto parts = OstrelLib::LExtenstion::ParseCSV(item, false, ',');
        const auto number = [&parts](std::size_t i) {
            return i < parts.size() ? fixfloat::FromFloat(OstrelLib::LUtil::ParseFloat(parts[i], 0.0f))
                                    : fixfloat::Zero;
        };
        targets.push_back({parts.empty() ? std::string() : parts[0], DVector2(number(1), number(2))});
    }
    return targets;
}

bool SpellCardInst_weaponAttack::Do(const DVector2& pos, fixangle dir, ActorComp* target,
                                    MapEntrance* /*entrance*/)
{
    switch (mData->actionType) {
    case CmdrActionType::button:
        AttackButton();
        break;
    case CmdrActionType::ground_or_unit:
    case CmdrActionType::ground_or_allUnit:
        // The position is taken now, not when the delay ends, so the shot lands where the target
        // stood at the cast even if it walks on.
        AttackGround(target && target->IsAlive() ? target->Pos() : pos);
        break;
    case CmdrActionType::ground:
        AttackGround(pos);
        break;
    case CmdrActionType::ground_and_direction:
        AttackDrag(pos, dir, false);
        break;
    case CmdrActionType::ground_and_range:
        AttackDrag(pos, dir, true);
        break;
    default:
        break;
    }
    // True does not mean that a shot was scheduled: an unknown weapon or an unhandled action type
    // ends here as well.
    return true;
}

void SpellCardInst_weaponAttack::Schedule(fixfloat delay, std::function<void()> action)
{
    mTimer->Add(delay, std::move(action), Const::ActionTag::Attack);
}

void SpellCardInst_weaponAttack::AttackButton()
{
    if (!mDesignatedTargets)
        return;
    BattlePlayer& player = mParent->BattleCardDeck().Player();
    BattlePlayTeam* team = &player.PlayTeam();
    const bool red = player.Team() == BattleTeam::red;
    // With value1 0.5, value2 0.25 and three targets of which the second has no weapon, the shots
    // come at 0.5 and 0.75: the skipped target adds no gap.
    fixfloat delay = fixfloat::FromFloat(mData->value1);
    for (const DesignatedTarget& target : *mDesignatedTargets) {
        std::shared_ptr<WeaponInst> weapon =
            BattleUtil::GetWeaponInst(player.BM().Datasheet(), target.WeaponID, mLevel, WeaponType::main);
        if (!weapon)
            continue;
        // Red sees the field mirrored through its centre, so a target written as (3, 4) becomes
        // (-3, -4).
        const DVector2 at = red ? -target.Pos : target.Pos;
        // The main base is looked up when the shot fires, not now. Holding the shared weapon keeps
        // the raw pointer given to FireWeapon valid until then.
        Schedule(delay, [team, at, weapon] { AttackMethod::FireWeapon(team->MainBase(), at, weapon.get()); });
        delay += fixfloat::FromFloat(mData->value2);
    }
}

void SpellCardInst_weaponAttack::AttackGround(const DVector2& pos)
{
    if (!mWeapon)
        return;
    BattlePlayTeam* team = &mParent->BattleCardDeck().Player().PlayTeam();
    Schedule(fixfloat::FromFloat(mData->value1), [team, pos, weapon = mWeapon] {
        AttackMethod::FireWeapon(team->MainBase(), pos, weapon.get());
    });
}

void SpellCardInst_weaponAttack::AttackDrag(const DVector2& pos, fixangle dir, bool isDirAsDist)
{
    if (!mWeapon)
        return;
    BattlePlayTeam* team = &mParent->BattleCardDeck().Player().PlayTeam();
    // dir is passed on unchanged in both cases; the flag only selects which drag attack interprets
    // it.
    Schedule(fixfloat::FromFloat(mData->value1), [team, pos, dir, isDirAsDist, weapon = mWeapon] {
        if (isDirAsDist)
            AttackMethod::DoDragAttackCenterSplash(team->MainBase(), pos, dir, weapon.get());
        else
            AttackMethod::DoDragAttack(team->MainBase(), pos, dir, weapon.get());
    });
}

}  // namespace Torka
