/*
 * Turns the texts of an effect row into actions on other actors. Init parses them into id lists,
 * ranges and entrance kinds, and Apply, or Tick for a redirect, uses those to attach or remove
 * effects, give assault orders or play cards. Targets are looked up afresh at each run through a
 * borrowed ScratchList, whose destructor gives the list back on early returns too. QueryTargets
 * serves the kinds that take their player filter from the row, QueryAround the ones whose side is
 * fixed by the kind.
 */
#include "Scripts/Battle/Component/EffectSpreadKinds.h"

#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtilRandom.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;

namespace {

// value3 as a float (0 when empty or not a number), truncated to fixed point.
fixfloat RangeOf(const std::string& text)
{
    // Text that does not parse lands on zero as well, and QueryTargets reads zero as no limit, so
    // such a row reaches the whole field.
    return text.empty() ? fixfloat::Zero : fixfloat::FromFloat(OstrelLib::LUtil::ParseFloat(text, 0.0f));
}

// A scratch list of the battle machine, given back when the query is done.
class ScratchList
{
public:
    explicit ScratchList(BattleMachine& bm) : mBM(bm), mList(bm.AcquireActorList()) {}
    // A copy would hand a second list back in its destructor although only one was borrowed.
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;
    ~ScratchList() { mBM.ReleaseActorList(std::move(mList)); }

    BattleMachine::ActorList& List() { return mList; }

private:
    BattleMachine& mBM;
    BattleMachine::ActorList mList;
};

// The actors of the row's player filter (one draw for randomEnemy) and unit types: the whole field for a
// range of 0, else those whose box touches the circle of that range round the actor; squads completed.
void QueryTargets(const EffectInst& effect, fixfloat range, BattleMachine::ActorList& list)
{
    ActorComp* actor = effect.Actor();
    const TargetFilter filter = actor->Player()->TargetFilter(effect.Data().targetPlayer);
    BattleField& field = actor->BM().Field();
    // The range test here takes the box into account: with range 5, an actor whose centre is 5.5
    // away and whose box reaches 1 toward the circle is caught, while QueryAround would pass it
    // over.
    if (range == fixfloat::Zero)
        field.QueryActors(filter, effect.Data().target, list);
    else
        field.QueryActorsAtPos(filter, effect.Data().target, actor->Pos(), range, true, list);
    // Comes after the range test, so a squad mate standing outside the range still joins as long
    // as one member was found.
    BattleUtil::IncludeSquadMembers(list);
}

// The actors of a filter and the row's unit types with their centre within range of the actor.
void QueryAround(const EffectInst& effect, TargetFilter filter, fixfloat range,
                 BattleMachine::ActorList& list)
{
    // A range of 0 has no special meaning here: it stays a radius of 0 and does not open the whole
    // field.
    ActorComp* actor = effect.Actor();
    actor->BM().Field().QueryActorsAtPos(filter, effect.Data().target, actor->Pos(), range, false, list);
    BattleUtil::IncludeSquadMembers(list);
}

// The actor's main attack slot when its weapon is loaded.
AttackComp* LoadedAttackComp(const ActorComp* actor)
{
    AttackComp* atk = actor->Get<AttackComp>();
    return atk && atk->WeaponData() ? atk : nullptr;
}

}  // namespace

// ---- applyEffect --------------------------------------------------------------------------------------

void Effect_applyEffect::Init()
{
    mEffectIds = OstrelLib::LExtenstion::ParseCSV(DataValue2());
    mApplyParty = OstrelLib::LExtenstion::EqualsIgnoreCase(DataValue3(), "applyParty");
}

void Effect_applyEffect::Apply()
{
    // The squad is looked for at each id, and an actor without one falls back to its own component
    // even under applyParty. The blank param carries no attacker, so a kind that follows its
    // attacker, such as syncSpeed, adds nothing when attached this way.
    for (const std::string& id : mEffectIds) {
        if (mApplyParty && mActor->Party())
            mActor->Party()->AddEffect(id, EffectParam());
        else
            mParent->AddEffect(id, EffectParam());
    }
}

// ---- assignEffect -------------------------------------------------------------------------------------

void Effect_assignEffect::Init()
{
    mEffectIds = OstrelLib::LExtenstion::ParseCSV(DataValue2());
    mQueryRange = RangeOf(DataValue3());
}

void Effect_assignEffect::Apply()
{
    ScratchList scratch(mActor->BM());
    QueryTargets(*this, mQueryRange, scratch.List());
    // Built once for all targets, with the position the actor has now. With this actor as
    // attacker, an attached syncSpeed follows it.
    const EffectParam param(mActor, mActor->Pos(), nullptr, fixfloat::Zero);
    for (ActorComp* target : scratch.List())
        if (EffectComp* effects = target->EffectComp())
            for (const std::string& id : mEffectIds)
                effects->AddEffect(id, param);
}

// ---- clearEffect --------------------------------------------------------------------------------------

void Effect_clearEffect::Init()
{
    mEffectIds = OstrelLib::LExtenstion::ParseCSV(DataValue2());
}

void Effect_clearEffect::Apply()
{
    for (const std::string& id : mEffectIds)
        mParent->RemoveEffect(id, false);
}

// ---- atkTogether --------------------------------------------------------------------------------------

void Effect_atkTogether::Init()
{
    mQueryRange = fixfloat::FromFloat(DataValue());
}

void Effect_atkTogether::Apply()
{
    const AttackComp* own = LoadedAttackComp(mActor);
    if (!own || !own->Target() || !own->IsTargetLocked())
        return;
    ActorComp* target = own->Target();
    ScratchList scratch(mActor->BM());
    QueryAround(*this, mActor->PlayerFilter(), mQueryRange, scratch.List());
    // Nothing here takes the actor out of the list, so it may get the order too if the row's types
    // fit it and it is not already assaulting the target.
    for (ActorComp* friendly : scratch.List()) {
        const AttackComp* atk = LoadedAttackComp(friendly);
        MoveComp* move = friendly->MoveComp();
        if (!atk || !move || !atk->IsAttackableTarget(target) || move->AssaultingPos().Actor == target)
            continue;
        move->AssaultTo(MovingPos::Make(target, MovingPos::Flags::Move), std::string(), false);
    }
}

// ---- redirectTarget -----------------------------------------------------------------------------------

void Effect_redirectTarget::Init()
{
    // Taken once: a marking replaced later in the spawn data does not move the goal that Tick
    // sends actors to.
    if (const ActorParty* party = mActor->Party(); party && party->mSpawnData)
        mRedirectPos = party->mSpawnData->DeployMarking;
    mQueryRange = RangeOf(DataValue3());
    // The handler outlives the effect (the event keeps it until it is raised): it holds the component and
    // the id, never the effect itself.
    if (MoveComp* move = mActor->MoveComp())
        move->ArriveDeployMarking.Add(
            [parent = mParent, id = Data().id] { parent->RemoveEffect(id, false); });
}

void Effect_redirectTarget::Tick()
{
    if (mActor->IsDead())
        return;
    ScratchList scratch(mActor->BM());
    QueryTargets(*this, mQueryRange, scratch.List());
    for (ActorComp* target : scratch.List()) {
        MoveComp* move = target->MoveComp();
        if (!move)
            continue;
        // Cancelled before the new order is given. The query lists whole squads, so the same party
        // is reached once per member with a move component, and cancelling must tolerate repeats.
        if (ActorParty* party = target->Party())
            party->CancelSpawn();
        move->AssaultTo(mRedirectPos, std::string(), false);
    }
}

// ---- provocation --------------------------------------------------------------------------------------

void Effect_provocation::Init()
{
    mQueryRange = fixfloat::FromFloat(DataValue());
    if (!DataValue3().empty())
        mEffectIds = OstrelLib::LExtenstion::ParseCSV(DataValue3());
}

void Effect_provocation::Apply()
{
    const BattlePlayTeam* enemies = mActor->Player()->OpponentPlayTeam();
    if (!enemies)
        return;
    ScratchList scratch(mActor->BM());
    QueryAround(*this, enemies->TeamFilter(), mQueryRange, scratch.List());
    for (ActorComp* enemy : scratch.List()) {
        const AttackComp* atk = LoadedAttackComp(enemy);
        // This test gates both the order and the effects: an enemy that cannot attack the actor
        // gets neither.
        if (!atk || !atk->IsAttackableTarget(mActor))
            continue;
        if (MoveComp* move = enemy->MoveComp(); move && move->AssaultingPos().Actor != mActor)
            move->AssaultTo(MovingPos::Make(mActor, MovingPos::Flags::Move), std::string(), false);
        // Independent of the order above: an enemy that already assaults the actor, or has no move
        // component, still takes the ids.
        if (mEffectIds && enemy->EffectComp())
            for (const std::string& id : *mEffectIds)
                enemy->EffectComp()->AddEffect(id, EffectParam());
    }
}

// ---- spawnCard ----------------------------------------------------------------------------------------

void Effect_spawnCard::Init()
{
    mCardIds = OstrelLib::LExtenstion::ParseCSV(DataValue2());
    // The kinds are appended below, so without this a second Init would keep the earlier ones too.
    mSpawnEntrances.clear();
    for (const std::string& name : OstrelLib::LExtenstion::ParseCSV(DataValue3()))
        mSpawnEntrances.push_back(OstrelLib::LEnum<MapItemType>::FromName(name).value_or(MapItemType::none));
}

void Effect_spawnCard::Apply()
{
    BattlePlayer* player = mActor->Player();
    BattleMachine& bm = mActor->BM();
    // The battle's own datasheet: the one the client's game data holds, and the only one a headless
    // battle has.
    const auto& cards = bm.Datasheet().CardData;
    for (const std::string& id : mCardIds) {
        const auto found = cards.find(id);
        if (found == cards.end() || !found->second)
            continue;
        const std::shared_ptr<CardData>& card = found->second;
        // Asked for per card and not once before the loop, so each card gets the entrance that is
        // nearest and open at its own turn.
        const auto entrances = bm.MapDesign().GetEntrance(player->Team(), mSpawnEntrances);
        MapEntrance* entrance = BattleMapDesign::GetNearestEntrance(entrances, mActor->Pos());
        if (!entrance)
            continue;
        const auto inst = CardDeckInst::Create(&player->CardDeck(), card, mActor->Level());
        fixfloat distance = fixfloat::One;
        // A unit card is placed as far in front of the entrance as the unit moves in its appear
        // time: speed 2 and appear time 1.5 give 3. A card without unit data keeps the distance of
        // 1.
        if (card->unitData)
            distance = fixfloat::FromFloat(card->unitData->moveSpeed) *
                       fixfloat::FromFloat(card->unitData->appearTime);
        inst->Do(entrance->FrontPos(distance), OstrelLib::fixangle::D0, nullptr, entrance, 0);
    }
}

}  // namespace Torka
