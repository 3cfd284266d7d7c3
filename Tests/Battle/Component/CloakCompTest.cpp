/*
 * Checks when a cloaked unit is hidden, revealed and hidden again, by driving a battle tick by
 * tick and comparing the recorded changes with exact tick numbers. Each test attaches a cloak
 * effect to a blue rifleman, then attacks, damages it or places a detector near it, and ticks on
 * to the point of interest. Two things are followed side by side: the notices collected by the
 * renderer and the unit's untargetable counter, which has to agree with the cloak state. Tick
 * numbers matter throughout, because the cloak is re-evaluated on certain ticks only, and an event
 * placed one tick later can move the expected result.
 */
#include "../ActorTestFixture.h"
#include "EffectInstAccess.h"

#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/CloakComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/SpawnData.h"
#include "Tests/Battle/ActorCompAccess.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;
using namespace Torka::Test;

DVector2 Pt(float x, float y)
{
    return DVector2(fixfloat::FromFloat(x), fixfloat::FromFloat(y));
}

// Records the cloak changes with the tick they happened in.
class CloakRenderer : public BattleRenderer
{
public:
    // Has to be set before the first cloak change arrives, since the callback reads the current
    // tick through it.
    const BattleMachine* machine = nullptr;
    std::vector<std::string> changes;
    void OnActorCloakChanged(ActorComp* /*actor*/, bool cloaked) override
    {
        changes.push_back(fmt::format("{} {}", machine->CurrentTick(), cloaked ? "cloaked" : "visible"));
    }
};

// Leaves the field at the next tick.
void Remove(ActorComp* actor)
{
    // Setting the hit points directly bypasses the damage path, so no hit is registered. The
    // callers tick once afterwards to let the unit go before the next case spawns at the same
    // place.
    ActorCompAccess::HP(*actor) = 0;
}

// A cloaked blue rifleman (no weapon, so it stands still) and red scouts that may detect it.
class CloakTest : public ActorTest
{
protected:
    CloakRenderer cloakRenderer;
    // Last tick run through TickUntil. Tests advance the battle only through that method, so this
    // stays in step with the machine's own count.
    int32_t mTick = 0;

    CloakTest()
    {
        auto scout = MakeUnit("GE_Scout", UnitType::infantry, 50);
        // Far enough to see the rifleman from 10 away, too short from 50; the detection tests move
        // the scout between those two distances.
        scout->viewRange = 20;
        sheet->UnitData[scout->id] = scout;
        sheet->WeaponData.at("W_Rifle")->targetTypes = UnitTypeBits::infantry;
        Effect("Cloak", EffectType::cloak, {1.5f});
        // The machine is assigned before the renderer is attached, so no callback can find the
        // pointer null.
        cloakRenderer.machine = bm.get();
        bm->SetRenderer(&cloakRenderer);
    }

    // Enters a new row under the id, replacing an earlier one, and returns it so that the caller
    // can go on changing it. The value2 field keeps its default when no text is given.
    std::shared_ptr<EffectData> Effect(const std::string& id, EffectType type, std::vector<float> value,
                                       std::string value2 = {})
    {
        auto data = std::make_shared<EffectData>();
        data->id = id;
        data->type = type;
        data->value = std::move(value);
        if (!value2.empty())
            data->value2 = {value2};
        sheet->EffectData[id] = data;
        return data;
    }
    ActorComp* Unit(int32_t player, const char* unitId, DVector2 pos)
    {
        auto spawn =
            std::make_shared<SpawnData>(bm->GetPlayer(player), sheet->UnitData.at(unitId).get(), 1, 1);
        spawn->SetSpawnPos(pos);
        return bm->Command().SpawnActor(spawn);
    }
    // The position is fixed, so a test that runs several cases removes the old rifleman before
    // asking for the next one.
    ActorComp* CloakedRifle(const char* effectId = "Cloak")
    {
        ActorComp* rifle = Unit(0, "US_Rifle", Pt(1, -10));
        rifle->EffectComp()->AddEffect(effectId, EffectParam());
        return rifle;
    }
    // A red scout whose cloak-detect effect names these unit types.
    ActorComp* Detector(DVector2 pos, const std::string& types, int32_t player = 1)
    {
        // The row is created once per type list and shared by later detectors with the same list.
        if (!sheet->EffectData.contains("Detect_" + types))
            Effect("Detect_" + types, EffectType::cloakDetect, {0}, types);
        ActorComp* scout = Unit(player, "GE_Scout", pos);
        scout->EffectComp()->AddEffect("Detect_" + types, EffectParam());
        return scout;
    }
    // Counts the events of one kind that the actor's effect component passes to its conditions.
    CountingCondition* Listen(ActorComp* actor, EffectConditionType type)
    {
        // The effect is attached while its row still has no condition. The type is set afterwards
        // and the counting condition is placed into the effect instance by hand. The instance owns
        // the condition, so the returned pointer is good only as long as that effect exists; read
        // the count before removing the actor.
        const std::string id = "Listen_" + OstrelLib::LEnum<EffectConditionType>::ToString(type);
        auto data = Effect(id, EffectType::noop, {});
        actor->EffectComp()->AddEffect(id, EffectParam());
        data->condition = type;
        auto cond = std::make_unique<CountingCondition>();
        CountingCondition* counter = cond.get();
        EffectInstAccess::Cond(*actor->EffectComp()->EffectDic().at(id)) = std::move(cond);
        return counter;
    }
    void TickUntil(int32_t last)
    {
        // The argument is an absolute tick, not a number of ticks: TickUntil(5) after TickUntil(4)
        // runs one tick, and a tick already reached runs none.
        while (mTick < last)
            bm->Tick(++mTick, {});
    }
    static CloakComp& Cloak(ActorComp* actor) { return *actor->Get<CloakComp>(); }
};

// Ten ticks make a second and the fraction is cut off, not rounded: 1.5 s gives 15, and 0.05 s is
// half a tick and gives 0. 2.8 has no exact binary form, and being held slightly low it ends at 27
// instead of 28. Zero and negative times both give 9999.
TEST_F(CloakTest, VisibleTimeIsTheEffectValueInWholeTicks)
{
    const struct
    {
        float seconds;
        int32_t ticks;
    } cases[] = {{0.0f, 9999}, {-1.0f, 9999}, {1.5f, 15}, {2.8f, 27}, {0.05f, 0}};
    for (const auto& c : cases) {
        // An id per case gives each one its own row, so an earlier rifleman's effect is not
        // redefined.
        const std::string id = fmt::format("Cloak_{}", c.seconds);
        Effect(id, EffectType::cloak, {c.seconds});
        ActorComp* rifle = CloakedRifle(id.c_str());
        EXPECT_EQ(Cloak(rifle).VisibleCheckTick(), c.ticks) << c.seconds;
    }
}

TEST_F(CloakTest, CloakedFromAttachmentToTheOtherTeamOnly)
{
    ActorComp* rifle = Unit(0, "US_Rifle", Pt(1, -10));
    EXPECT_FALSE(rifle->IsCloakedTo(BattleTeam::red));
    rifle->EffectComp()->AddEffect("Cloak", EffectParam());
    EXPECT_TRUE(Cloak(rifle).IsEnabled());
    EXPECT_TRUE(rifle->IsCloakedTo(BattleTeam::red));
    EXPECT_FALSE(rifle->IsCloakedTo(BattleTeam::blue));
    EXPECT_EQ(ActorCompAccess::NotTargetable(*rifle), 1);
    // Checks have run by now, yet no notice came: the unit was cloaked on attachment, and the
    // checks found nothing to change.
    TickUntil(10);
    EXPECT_TRUE(cloakRenderer.changes.empty());
}

TEST_F(CloakTest, ASpawnEffectCloaksTheUnitFromCreation)
{
    // Must be set before the spawn, as the effect is to be applied while the unit is being
    // created.
    sheet->UnitData.at("US_Rifle")->effectIds = "Cloak";
    ActorComp* rifle = Unit(0, "US_Rifle", Pt(1, -10));
    ASSERT_NE(rifle->Get<CloakComp>(), nullptr);
    EXPECT_TRUE(rifle->IsCloakedTo(BattleTeam::red));
    EXPECT_EQ(ActorCompAccess::NotTargetable(*rifle), 1);  // initialised once
    TickUntil(4);
    // Tick 5 is not one of the regular checks at 1, 4 and 7, so the reveal there comes from the
    // extra check that an attack triggers.
    rifle->SetLastAttackTick();
    TickUntil(5);
    EXPECT_EQ(cloakRenderer.changes, (std::vector<std::string>{"5 visible"}));  // it ticks with the unit
}

// The check runs on ticks 1, 4, 7 ... after the cloak is enabled, and on the tick after an attack while
// cloaked. A visible time of 1.5 s is 15 ticks: a check at t + 15 or later after the attack or hit at
// tick t cloaks again; attrition never reveals.
TEST_F(CloakTest, AttacksAndHitsRevealForTheVisibleTime)
{
    enum class Reveal
    {
        Attack,
        Hit,
        Attrition
    };
    const struct
    {
        Reveal reveal;
        float seconds;
        std::vector<std::string> changes;
        int32_t detectedEvents;
    } cases[] = {
        {Reveal::Attack, 1.5f, {"5 visible", "20 cloaked"}, 0},
        {Reveal::Hit, 1.5f, {"7 visible", "19 cloaked"}, 1},
        {Reveal::Attack, 0.0f, {"5 visible"}, 0},
        {Reveal::Hit, 0.0f, {"7 visible"}, 1},
        {Reveal::Attrition, 1.5f, {}, 0},
    };
    for (const auto& c : cases) {
        const std::string id = fmt::format("Cloak_{}", c.seconds);
        Effect(id, EffectType::cloak, {c.seconds});
        ActorComp* rifle = CloakedRifle(id.c_str());
        CountingCondition* detected = Listen(rifle, EffectConditionType::cloakDetected);
        cloakRenderer.changes.clear();
        // Ticks run on from case to case, so the expected numbers are relative to the tick after
        // which this rifleman was cloaked.
        const int32_t start = mTick;
        TickUntil(start + 4);
        // The damage uses the rifleman as its own attacker, so no enemy that could detect it is
        // needed. Hit and attrition differ only in the flag passed to the call.
        if (c.reveal == Reveal::Attack)
            rifle->SetLastAttackTick();
        else
            rifle->AddDamageDirect(1, rifle, nullptr, rifle->Pos(), c.reveal == Reveal::Attrition, true);
        TickUntil(start + 60);
        std::vector<std::string> relative;
        // Subtracts the start from the number before the space: with start 61, "66 visible"
        // becomes "5 visible".
        for (const std::string& change : cloakRenderer.changes) {
            const auto space = change.find(' ');
            relative.push_back(
                fmt::format("{}{}", std::stoi(change.substr(0, space)) - start, change.substr(space)));
        }
        EXPECT_EQ(relative, c.changes) << static_cast<int>(c.reveal) << " " << c.seconds;
        EXPECT_EQ(detected->count, c.detectedEvents) << static_cast<int>(c.reveal) << " " << c.seconds;
        // The counter has to match the state the case ended in: 1 while cloaked, 0 if the unit is
        // still visible.
        EXPECT_EQ(ActorCompAccess::NotTargetable(*rifle), Cloak(rifle).IsCloaked() ? 1 : 0);
        Remove(rifle);
        TickUntil(mTick + 1);
    }
}

TEST_F(CloakTest, AnAttackRaisesCloakAttackOnlyWhileCloaked)
{
    ActorComp* rifle = CloakedRifle();
    CountingCondition* cloakAttack = Listen(rifle, EffectConditionType::cloakAttack);
    TickUntil(4);
    rifle->SetLastAttackTick();
    // The event is raised within SetLastAttackTick itself, before any further tick runs.
    EXPECT_EQ(cloakAttack->count, 1);
    EXPECT_EQ(rifle->LastAttackTick(), 4);
    // The attack at tick 4 revealed the unit at 5, so the second attack is made by a visible unit
    // and must leave the count at 1.
    TickUntil(6);
    EXPECT_FALSE(Cloak(rifle).IsCloaked());
    rifle->SetLastAttackTick();
    EXPECT_EQ(cloakAttack->count, 1);
}

// A detector counts when its cloak-detect types hold the rifleman's type, the rifleman lies within the
// detector's own view range, and the two stand at most 100 apart.
TEST_F(CloakTest, DetectorsRevealWithinTheirViewRangeUpToOneHundred)
{
    const struct
    {
        float distance;
        float viewRange;
        const char* types;
        int32_t player;
        bool detected;
    } cases[] = {
        {10, 20, "infantry", 1, true},  {10, 10, "infantry", 1, true},    {10, 9.9f, "infantry", 1, false},
        {99, 120, "infantry", 1, true}, {101, 120, "infantry", 1, false}, {10, 20, "heavy,light", 1, false},
        {10, 20, "", 1, true},          {10, 20, "infantry", 0, false},
    };
    for (const auto& c : cases) {
        sheet->UnitData.at("GE_Scout")->viewRange = c.viewRange;
        ActorComp* rifle = CloakedRifle();
        ActorComp* scout = Detector(rifle->Pos() + Pt(0, c.distance), c.types, c.player);
        cloakRenderer.changes.clear();
        // Checks are three ticks apart, so three ticks are sure to contain one.
        TickUntil(mTick + 3);
        EXPECT_EQ(Cloak(rifle).IsCloaked(), !c.detected)
            << c.distance << " " << c.viewRange << " " << c.types << " " << c.player;
        // Guards the case itself: had either unit walked, the distance under test would no longer
        // be the one in the table.
        EXPECT_EQ(scout->Pos(), rifle->Pos() + Pt(0, c.distance));
        Remove(scout);
        Remove(rifle);
        TickUntil(mTick + 1);
    }
}

TEST_F(CloakTest, ADetectionRaisesCloakDetectedOncePerTransition)
{
    ActorComp* rifle = CloakedRifle();
    CountingCondition* detected = Listen(rifle, EffectConditionType::cloakDetected);
    ActorComp* scout = Detector(rifle->Pos() + Pt(0, 10), "infantry");
    TickUntil(30);  // detected on every check from tick 1
    EXPECT_EQ(detected->count, 1);
    // Checks fall on 1, 4, 7 and so on, which makes 28 the last one before tick 30. Each renews
    // the detection tick, while the event count stays at 1.
    EXPECT_EQ(Cloak(rifle).LastDetectedTick(), 28);
    scout->SetPos(rifle->Pos() + Pt(0, 50), scout->Dir());
    TickUntil(45);  // checks 31 to 40 are within 15 ticks of the detection at 28
    scout->SetPos(rifle->Pos() + Pt(0, 10), scout->Dir());
    TickUntil(50);
    // 28 + 15 = 43, which is also a check, so the cloak returns there. The scout is back in range
    // after tick 45 and the next check is 46.
    EXPECT_EQ(cloakRenderer.changes, (std::vector<std::string>{"1 visible", "43 cloaked", "46 visible"}));
    EXPECT_EQ(detected->count, 2);
}

TEST_F(CloakTest, TheUntargetableCountEndsWhereItBegan)
{
    ActorComp* rifle = CloakedRifle();
    // One of the two is the cloak's own share. Adding and removing exactly one, instead of writing
    // 0 or 1, is what keeps the other holder's share intact.
    ActorCompAccess::NotTargetable(*rifle) = 2;  // held by something else as well
    TickUntil(4);
    rifle->SetLastAttackTick();
    TickUntil(5);
    EXPECT_EQ(ActorCompAccess::NotTargetable(*rifle), 1);
    TickUntil(20);
    EXPECT_EQ(ActorCompAccess::NotTargetable(*rifle), 2);

    rifle->EffectComp()->RemoveEffect("Cloak", false);
    EXPECT_FALSE(Cloak(rifle).IsEnabled());
    EXPECT_TRUE(rifle->IsCloakedTo(BattleTeam::red));  // until the next check, on the next tick
    TickUntil(21);
    EXPECT_FALSE(rifle->IsCloakedTo(BattleTeam::red));
    EXPECT_EQ(ActorCompAccess::NotTargetable(*rifle), 1);

    // A new cloak effect enables the same component again.
    rifle->EffectComp()->AddEffect("Cloak", EffectParam());
    // Unlike a first attachment, which hides the unit at once without a notice, enabling the
    // component again shows up as a change during the next tick.
    TickUntil(22);
    EXPECT_EQ(ActorCompAccess::NotTargetable(*rifle), 2);
    rifle->EffectComp()->RemoveEffect("Cloak", false);
    TickUntil(23);
    EXPECT_EQ(ActorCompAccess::NotTargetable(*rifle), 1);
    EXPECT_EQ(cloakRenderer.changes, (std::vector<std::string>{"5 visible", "20 cloaked", "21 visible",
                                                               "22 cloaked", "23 visible"}));
}

TEST_F(CloakTest, AnAssaultOnATargetThatCloaksEnds)
{
    // The uncloaked run is the control: it shows that the same assault would otherwise still be
    // going on after one tick.
    for (const bool cloaked : {false, true}) {
        ActorComp* rifle = cloaked ? CloakedRifle() : Unit(0, "US_Rifle", Pt(1, -10));
        auto spawn =
            std::make_shared<SpawnData>(bm->GetPlayer(1), sheet->UnitData.at("US_Squad").get(), 1, 1);
        spawn->SetSpawnPos(Pt(1, 5));
        ActorComp* attacker = bm->Command().SpawnActor(spawn);
        TickUntil(mTick + 15);
        ASSERT_FALSE(attacker->IsBusy());  // produced and appeared
        MoveComp& move = *attacker->MoveComp();
        move.AssaultTo(MovingPos::Make(rifle, MovingPos::Flags::Move), "", false);
        // The order is accepted even for a cloaked target; it is the following tick that ends it.
        ASSERT_TRUE(move.IsAssaulting()) << cloaked;
        TickUntil(mTick + 1);
        EXPECT_EQ(move.IsAssaulting(), !cloaked) << cloaked;
        Remove(attacker);
        Remove(rifle);
        TickUntil(mTick + 1);
    }
}

}  // namespace
}  // namespace Torka
