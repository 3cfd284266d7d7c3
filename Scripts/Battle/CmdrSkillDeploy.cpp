/*
 * Turns commander skills into spawn requests on the battle's command queue. Init reads the unit
 * expression from value3 where a kind uses one, and a timer tick or a use of the skill then draws
 * the concrete units, gives each its own SpawnData with a place and passes it to EnqueueSpawn.
 * Units, entrances, offsets and drop points come from the battle's generator, so the order of the
 * draws is part of the result and moving one changes what follows. The whole-hand deployment takes
 * its units from the cards instead and also moves the deck on.
 */
#include "Scripts/Battle/CmdrSkillDeploy.h"

#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/BattleUtilEntrance.h"
#include "Scripts/Battle/BattleUtilRandom.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/SpawnData.h"

#include <cstdlib>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

namespace {

// The defense play style sends skill-deployed units to a defense point near their entrance.
void MarkForDefense(BattleMachine& bm, SpawnData& spawn, BattleTeam team, const DVector2& entrancePos)
{
    // Without style data or without the defense flag the request keeps its marking and nothing is
    // drawn, so the generator advances here only in the defense style.
    const BattlePlayStyle* style = bm.StyleData();
    if (!style || (static_cast<int32_t>(style->flags) & static_cast<int32_t>(PlayStyleFlags::defense)) == 0)
        return;
    spawn.DeployMarking = MovingPos::Make(BattleUtil::GetTargetPosForDefense(team, entrancePos, bm.Random()),
                                          MovingPos::Flags::Move);
}

}  // namespace

// ---- deployUnit ------------------------------------------------------------------------------------

void CmdrSkill_deployUnit::Init()
{
    mUnits.emplace(mData->value3);
    // A missing unit id leaves the pointer null. The skill then counts as neither multi-deploy nor
    // deploy-anywhere and names no entrance types, but Do still queues what the expression yields.
    const auto unit = Datasheet().UnitData.find(mUnits->GetFirstUnit().Id);
    mPrimaryUnitData = unit != Datasheet().UnitData.end() ? unit->second.get() : nullptr;
}

bool CmdrSkill_deployUnit::IsMultiDeploy() const
{
    return mPrimaryUnitData && BattleExtension::IsMultiDeploy(mPrimaryUnitData->deployArea);
}

std::optional<std::vector<MapItemType>> CmdrSkill_deployUnit::VisibleEntranceType() const
{
    if (!mPrimaryUnitData)
        return std::nullopt;
    return BattleUtil::GetEntranceType(mPrimaryUnitData->deployArea);
}

bool CmdrSkill_deployUnit::Do(const DVector2& pos, fixangle /*dir*/, ActorComp* target, MapEntrance* entrance)
{
    BattleMachine& bm = BM();
    // The expression is drawn in full before any offset below, so its draws come first in the
    // generator's sequence.
    const auto units = mUnits->GetUnits(bm);
    const bool deployAnywhere = mPrimaryUnitData && BattleUtil::IsDeployAnywhere(*mPrimaryUnitData);
    DVector2 at = pos;
    std::shared_ptr<SpawnData> primary;
    for (std::size_t i = 0; i < units.size(); ++i) {
        auto spawn = std::make_shared<SpawnData>(&Player(), units[i], mLevel);
        // The offset builds on the previous unit's place, not on the aimed point. With directions
        // (1,0) and (1,0) from x = 0 the three units stand at 0, 0.5 and 1. The first unit keeps
        // the exact point and costs no draw.
        if (i > 0)
            at = at + BattleUtil::RandDirection(bm.Random()) * fixfloat::Half;
        spawn->SetSpawnPosAndMarking(at, target, entrance, deployAnywhere);
        spawn->SpawnEffectId = mData->effectId;
        // Assigned before primary is filled, so the first request has no primary, and the later
        // ones point to the first.
        spawn->PrimarySpawn = primary;
        if (!primary)
            primary = spawn;
        bm.Command().EnqueueSpawn(spawn);
    }
    return true;
}

// ---- deployUnitAuto --------------------------------------------------------------------------------

void CmdrSkill_deployUnitAuto::Init()
{
    mTimer.emplace(fixfloat::FromFloat(mData->value1), false, false);
    mUnits.emplace(mData->value3);
}

void CmdrSkill_deployUnitAuto::Tick()
{
    // Spawn is static and takes player, units, level and effect as arguments, so it can serve a
    // caller that has no skill of this kind.
    if (mTimer->Tick())
        Spawn(Player(), *mUnits, mLevel, mData->effectId);
}

void CmdrSkill_deployUnitAuto::Spawn(BattlePlayer& player, const UnitSpawnParam& units, int32_t level,
                                     const std::string& effectId)
{
    BattleMachine& bm = player.BM();
    const auto backs = bm.MapDesign().GetEntrance(player.Team(), {MapItemType::back});
    // One entrance is chosen for the whole squad, before the units are drawn. No choice gives
    // null, which ends the spawn below.
    MapEntrance* entrance = bm.Random().SelectAny(backs);
    if (!entrance) {
        // An unplaced squad would appear at the origin; the spawn is left out instead.
        bm.LogNormal("CmdrSkill : {0}, no unblocked back entrance, the spawn is skipped", player.UserName());
        return;
    }
    for (const auto& item : units.GetUnits(bm)) {
        auto spawn = std::make_shared<SpawnData>(&player, item, level);
        spawn->SetSpawnPos(entrance);
        spawn->SpawnEffectId = effectId;
        MarkForDefense(bm, *spawn, player.Team(), entrance->Pos);
        bm.Command().EnqueueSpawn(spawn);
    }
}

// ---- deployUnitRnd ---------------------------------------------------------------------------------

void CmdrSkill_deployUnitRnd::Init()
{
    mIsActiveSkill = mData->kind == CmdrSkillKind::active;
    mUnits.emplace(mData->value3);
    // areaLimit is resolved against the player's own team once here, and each later drop reuses
    // the result.
    mTargetTeam = static_cast<BattleTeam>(BattleExtension::Target(Player().Team(), mData->areaLimit));
    // Only a passive skill gets the timer. Its absence is what makes Tick return at once for an
    // active skill.
    if (!mIsActiveSkill)
        mTimer.emplace(fixfloat::FromFloat(mData->value1), false, false);
}

int32_t CmdrSkill_deployUnitRnd::DropCount() const
{
    return fixfloat::FromFloat(mData->value2).Round();
}

void CmdrSkill_deployUnitRnd::Tick()
{
    if (!mTimer || !mTimer->Tick())
        return;
    // The count is read once, and each drop draws the whole unit expression again, so drops of one
    // tick can differ in units as well as in place.
    for (int32_t i = 0, count = DropCount(); i < count; ++i)
        Drop();
}

bool CmdrSkill_deployUnitRnd::Do(const DVector2& /*pos*/, fixangle /*dir*/, ActorComp* /*target*/,
                                 MapEntrance* /*entrance*/)
{
    if (!mIsActiveSkill)
        return false;
    const int32_t count = DropCount();
    // The step divides the time by the number of drops, so the last one falls a step before the
    // end: 3 s and 3 drops give 0, 1 and 2 s.
    const fixfloat step = fixfloat::FromFloat(mData->value1) / count;
    // The callback holds a pointer to this skill, so the skill has to live until the last drop has
    // run. Units and points are drawn when a drop fires, not when the skill is used.
    for (int32_t i = 0; i < count; ++i)
        Player().Timer().Add(
            step * i, [this] { Drop(); }, 0);
    return true;
}

void CmdrSkill_deployUnitRnd::Drop()
{
    BattleMachine& bm = BM();
    for (const auto& item : mUnits->GetUnits(bm)) {
        // The point is drawn per unit, so the units of one drop do not land together.
        const DVector2 position = BattleUtil::GetRandomPosForTeam(bm.Random(), mTargetTeam, 2);
        auto spawn = std::make_shared<SpawnData>(&Player(), item, mLevel);
        spawn->SetSpawnPos(position);
        // The unit data can be absent, so it is tested before its deploy area is read. Such a unit
        // keeps the default appearance.
        if (spawn->UnitData && spawn->UnitData->deployArea == DeployArea::anywhere)
            spawn->AppearMode = AppearMode::Parachute;
        spawn->SpawnEffectId = mData->effectId;
        bm.Command().EnqueueSpawn(spawn);
    }
}

// ---- deployUnitAll ---------------------------------------------------------------------------------

CardDeckInst* CmdrSkill_deployUnitAll::CountingCard(CardDeckInst* card)
{
    // A mirror is resolved first, so the unit check below sees the card it copies. A mirror with
    // nothing to copy gives null and does not count.
    CardDeckInst* normal = CardDeckInst::GetMirroredCard(card);
    if (!normal)
        return nullptr;
    const UnitData* unit = normal->Data().unitData.get();
    return unit && unit->type != UnitType::building ? normal : nullptr;
}

// Uses the same card test and the same stop at the first empty position as Do, so both agree on
// whether something can be deployed. One counting card is enough.
bool CmdrSkill_deployUnitAll::CheckUsable()
{
    const BattleCardDeck& deck = Player().CardDeck();
    for (int32_t p = 0; p < Const::ActiveCards; ++p) {
        CardDeckInst* card = deck.GetCard(p);
        if (!card)
            break;
        if (CountingCard(card))
            return true;
    }
    BM().Renderer()->OnNotify(&Player(), BattleRenderer::Notify::NoDeployableUnit);
    return false;
}

MapEntrance* CmdrSkill_deployUnitAll::GliderEntrance(BattlePlayer& player, int32_t handPosition)
{
    BattleMachine& bm = player.BM();
    const fixfloat side = bm.MapDesign().GetMapDesignItemVector(MapItemType::side).X.Abs();
    // The position is worked out as blue sees it and turned round at the end for the other team.
    // With a margin of 3 the height is 24 - 3 - 1 = 20.
    const fixfloat y =
        fixfloat(24) - bm.MapDesign().GetMapDesignItemVector(MapItemType::bldMargin).Y - fixfloat::One;
    const BattlePlayTeam* opponent = player.OpponentPlayTeam();
    const bool blue = player.Team() == BattleTeam::blue;
    // Seen from blue, hand positions 0 and 1 prefer the opposing left bunker, 2 and 3 the right one.
    const bool preferLeft = handPosition < 2;
    // A missing opponent or a missing bunker counts as not standing.
    const auto alive = [opponent](bool left) {
        const ActorComp* bunker =
            opponent ? (left ? opponent->LeftBunker() : opponent->RightBunker()) : nullptr;
        return bunker && bunker->IsAlive();
    };
    // Left and right bunker go by the map, so the other team has to swap them. Hand position 0
    // tests the left bunker for blue and yields -side; for red it tests the right bunker, and
    // -side becomes +side once the position is negated.
    const bool firstLeft = blue ? preferLeft : !preferLeft;
    const fixfloat firstX = preferLeft ? -side : side;
    fixfloat x;
    // When neither bunker stands, x is not assigned and keeps its default, the middle.
    if (alive(firstLeft))
        x = firstX;
    else if (alive(!firstLeft))
        x = -firstX;
    DVector2 pos(x, y);
    if (!blue)
        pos = -pos;
    return MapEntrance::Make(&bm, pos, BattleUtil::GetTeamDir(player.Team()));
}

bool CmdrSkill_deployUnitAll::Do(const DVector2& /*pos*/, fixangle /*dir*/, ActorComp* /*target*/,
                                 MapEntrance* /*entrance*/)
{
    BattlePlayer& player = Player();
    BattleMachine& bm = BM();
    BattleCardDeck& deck = player.CardDeck();
    // Indexed by hand position, not by number of deployed cards: if position 1 holds a building,
    // position 2 still uses entrance 2. The glider case below overwrites its slot in this local
    // list only.
    auto entrances = BattleUtil::GetDeployMultiEntrances(player, false);
    int32_t total = 0;
    int32_t deployed = 0;
    std::shared_ptr<CardData> last;
    for (int32_t p = 0; p < Const::ActiveCards; ++p) {
        CardDeckInst* card = deck.GetCard(p);
        if (!card)
            break;
        CardDeckInst* normal = CountingCard(card);
        if (!normal)
            continue;
        const UnitData* unit = normal->Data().unitData.get();
        const auto slot = static_cast<std::size_t>(p);
        if (unit->id == "GE_Glider")
            entrances[slot] = GliderEntrance(player, p);
        MapEntrance* entrance = entrances[slot];
        // The cast is unchecked and relies on CountingCard handing out normal cards only. Units
        // and level come from that card, not from the mirror in the hand.
        for (const auto& item : static_cast<CardDeck_normal*>(normal)->Units().GetUnits(bm)) {
            auto spawn = std::make_shared<SpawnData>(&player, item, normal->Level());
            spawn->SetSpawnPos(entrance);
            // At 0 or below the request keeps its own deploy time.
            if (mData->value2 > 0)
                spawn->OverrideDeployTime = fixfloat::FromFloat(mData->value2);
            MarkForDefense(bm, *spawn, player.Team(), entrance->Pos);
            bm.Command().EnqueueSpawn(spawn);
        }
        // Called once per card, not once per unit of its squad, and with value2 as it stands, also
        // when it is 0.
        player.Skill().AdditionalDeploy(unit, entrance->Pos, nullptr, entrance, mData->value2);
        total += normal->AdjustedCost();
        last = normal->DataPtr();
        ++deployed;
        // The skip comes after the last use of the card, so cost, data and units are read before
        // the hand changes.
        deck.SkipCard(p);
    }
    if (deployed == 0) {
        bm.Renderer()->OnNotify(&player, BattleRenderer::Notify::NoDeployableUnit);
        return false;
    }
    // The time grows with the adjusted cost of what was deployed: value1 0.5 and costs 3, 4 and 2
    // give 4.5 s.
    const fixfloat duration = fixfloat::FromFloat(mData->value1 * static_cast<float>(total));
    if (!mData->effectId.empty()) {
        EffectParam param;
        param.Duration = duration;
        player.EffectComp()->AddEffect(mData->effectId, param);
    }
    // A time of 0 leaves the cooldown untouched instead of restarting it with an empty duration.
    if (duration > fixfloat::Zero)
        Cooldown().Restart(duration);
    // The deployed card with the highest hand position becomes the last used one. It is set here
    // because at least one card was deployed.
    deck.SetLastUsedCard(last);
    return true;
}

}  // namespace Torka
