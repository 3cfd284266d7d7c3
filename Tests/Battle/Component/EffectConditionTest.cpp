// The condition kinds: when each gates and when it applies its effect, in a started battle where the
// ticks advance. A bare actor of the blue player carries the effects that need no field; units on the
// field carry the others.
#include "../ActorCompAccess.h"
#include "EffectTestFixture.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/EffectCondKinds.h"
#include "Scripts/Battle/Component/MoveComp.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using Test::EffectRow;

// Records the effect notices with the battle tick they came in.
class ConditionRenderer : public Torka::Test::RecordingRenderer
{
public:
    // Must point at the battle before the first notice arrives, because Record reads the current
    // tick through it without a null check. The fixture sets it before StartBattle.
    const BattleMachine* bm = nullptr;
    // Holds the same notices as entries, without their ticks, for tests that compare order and
    // wording. A test may clear one list and leave the other, so the two need not have equal
    // length.
    std::vector<std::string> log;

    void OnActorEffectApply(ActorComp*, EffectInst* effect) override { Record("Apply " + effect->Data().id); }
    void OnActorEffectRefresh(ActorComp*, EffectInst* effect) override
    {
        Record("Refresh " + effect->Data().id);
    }
    // The text gives the stack left over, then the size needed: "Stack 1/2" is one counted death
    // towards a stack of two.
    void OnShowDestroyStack(ActorComp*, int32_t stacked, int32_t required) override
    {
        Record(fmt::format("Stack {}/{}", stacked, required));
    }
    // The ticks of the applications of one effect.
    std::vector<int32_t> ApplyTicks(const std::string& id) const
    {
        // An effect that applied twice in one tick gives that tick twice, so a caller can tell two
        // applications from one.
        std::vector<int32_t> ticks;
        for (const auto& [tick, what] : entries)
            if (what == "Apply " + id)
                ticks.push_back(tick);
        return ticks;
    }
    std::vector<std::pair<int32_t, std::string>> entries;

private:
    void Record(const std::string& what)
    {
        log.push_back(what);
        entries.emplace_back(bm->CurrentTick(), what);
    }
};

// Builds a small datasheet and a started two-player battle, and keeps one bare actor beside it.
// The battle's Tick does not drive the bare actor: tests tick it themselves, which lets them
// change its state or inspect the random generator between the two ticks.
class ConditionTest : public ::testing::Test
{
protected:
    std::shared_ptr<BattleDatasheet> sheet = Torka::Test::MakeDatasheet();
    std::unique_ptr<BattleMachine> bm;
    ConditionRenderer renderer;
    // Declared after bm, so it is destroyed first and does not outlive the player it was built
    // with.
    std::unique_ptr<BareboneActor> bare;
    // The last tick given to the battle. Step increments it first, so tick + 1 is the tick the
    // next Step will run. The constructor has already used tick 1, so a test's first own Step is
    // tick 2.
    int32_t tick = 0;

    ConditionTest()
    {
        auto gun = std::make_shared<WeaponData>();
        gun->id = "W_Gun";
        // Together with the extra range below this gives a reach of 5, which the targetInAtkRng
        // test scales by 0.5 to get 2.5.
        gun->atkRangeMax = 4.0f;
        gun->extraAtkRange = 1.0f;
        for (auto* atk : {&gun->infantry, &gun->light, &gun->heavy, &gun->building, &gun->object})
            atk->push_back(10);
        sheet->WeaponData[gun->id] = gun;
        auto gunner = Torka::Test::MakeUnit("US_Gunner", UnitType::infantry, 100);
        gunner->weapon = gun->id;
        sheet->UnitData[gunner->id] = gunner;
        sheet->UnitData["GE_Tank"] = Torka::Test::MakeUnit("GE_Tank", UnitType::heavy, 500);
        // Runs once the weapon and units are in the sheet and before the battle is built on it.
        // Effect rows are added later by the tests and do not pass through this call.
        sheet->ProcessDerivedFields();

        bm = std::make_unique<BattleMachine>(sheet);
        bm->SetMatchInfo(Torka::Test::MakeMatch(*sheet));
        bm->SetRenderer(&renderer);
        // Comes before StartBattle, since a notice sent during the start would already need the
        // battle for its tick.
        renderer.bm = bm.get();
        bm->StartBattle();
        Step();  // the bases finish appearing
        bare = std::make_unique<BareboneActor>(&Alice(), nullptr, sheet->UnitData.at("US_Rifle").get(), 1);
        // Drops whatever was recorded while the battle started, so tests see just the notices they
        // cause.
        renderer.log.clear();
        renderer.entries.clear();
    }

    BattlePlayer& Alice() const { return *bm->GetPlayer(0); }
    BattlePlayer& Bob() const { return *bm->GetPlayer(1); }

    // A row with the same id is replaced. The case tables rely on this to reuse one id, removing
    // the old effect before the next row is written.
    void Row(const EffectRow& row) { sheet->EffectData[row.id] = Torka::Test::MakeEffectData(row); }
    // A moveSpeed +1 effect with the condition: its gate shows in GetMoveSpeed(5).
    void Gated(const std::string& id, EffectConditionType condition, const std::string& value)
    {
        // The effect adds 1 while its condition passes: a base speed of 5 reads as 6 with the gate
        // open and as 5 with it closed.
        Row({.id = id,
             .type = EffectType::moveSpeed,
             .value = {1},
             .condition = condition,
             .conditionValue = value});
    }

    ActorComp& Holder() const { return *bare->Actor(); }
    EffectComp& Effects() const { return *bare->EffectComp(); }
    // True when exactly one +1 effect is open on the bare actor. Two open gates would give 7 and
    // read as false, so tests that attach several effects look at a condition's CheckedResult or
    // at the notices instead.
    bool Passes() const { return Effects().GetMoveSpeed(fixfloat(5)) == fixfloat(6); }
    // The effect must be attached at the time of the call, because the lookup uses at and has no
    // fallback for an unknown id.
    EffectCondition* Cond(const std::string& id) const { return Effects().EffectDic().at(id)->Condition(); }

    // One battle tick; then the bare actor's tick, at the same battle tick.
    void Step() { bm->Tick(++tick, {}); }
    void StepBare()
    {
        // The battle moves first so that the bare actor's conditions see the new CurrentTick, and
        // notices they send are recorded under it.
        Step();
        bare->Tick();
    }

    // Puts a level 1 squad of count members on the field through the battle's command path and
    // returns one actor. For a squad of two the tests use that actor as the leader and take
    // Members()[1] as the follower.
    ActorComp* Spawn(BattlePlayer& player, const char* unitId, DVector2 pos, int32_t count = 1)
    {
        auto spawn = std::make_shared<SpawnData>(&player, sheet->UnitData.at(unitId).get(), 1, count);
        spawn->SetSpawnPos(pos);
        return bm->Command().SpawnActor(spawn);
    }
};

// The battle generator's draws since `before` was copied (up to 100).
int32_t DrawsSince(OstrelLib::LRandom::Inst before, const OstrelLib::LRandom::Inst& now)
{
    // before is a copy, so advancing it leaves the battle's generator alone. States are compared
    // ahead of the first draw, so an untouched generator gives 0.
    for (int32_t n = 0; n <= 100; ++n) {
        if (before.State().s0 == now.State().s0 && before.State().s1 == now.State().s1)
            return n;
        before.RandUInt();
    }
    // Reached when no match turns up within 100 draws, for instance if the generator was reseeded
    // after the copy. No expected count is negative, so the comparison then fails.
    return -1;
}

// Walks the values 1 to 36 and then tries 37, so a kind added at the end of the enum makes the
// last check fail until the range here is extended.
TEST(EffectConditionFactory, EveryKindButOnDamageTakenHasItsClass)
{
    for (int32_t value = 1; value <= 36; ++value) {
        const auto type = static_cast<EffectConditionType>(value);
        // This value lies inside the enum's range but has no condition class, so HasClass must
        // deny it and Create must throw an error that names it.
        if (type == EffectConditionType::onDamageTaken) {
            EXPECT_FALSE(EffectCondition::HasClass(type));
            try {
                EffectCondition::Create(type);
                ADD_FAILURE() << "no error";
            } catch (const OstrelLib::ArgumentError& e) {
                EXPECT_STREQ(e.what(), "Invalid effect condition type onDamageTaken");
            }
            continue;
        }
        EXPECT_TRUE(EffectCondition::HasClass(type)) << value;
        EXPECT_NE(EffectCondition::Create(type), nullptr) << value;
    }
    // The class name differs from the enum name here, so the cast checks that this kind leads to
    // the intended class and not merely to some class.
    const auto engage = EffectCondition::Create(EffectConditionType::engageSpawnFinish);
    EXPECT_NE(dynamic_cast<EffectCond_completeEngageSpawn*>(engage.get()), nullptr);
    EXPECT_FALSE(EffectCondition::HasClass(static_cast<EffectConditionType>(37)));
}

// ---- Gates ---------------------------------------------------------------------------------------

TEST_F(ConditionTest, DiceDrawsOncePerTickOutsideItsCooldownAndNeverForProbabilityZero)
{
    // The value is a probability, optionally followed by "|" and a cooldown in seconds. "1|3"
    // still draws on all three ticks: an open moveSpeed gate does not start the cooldown, unlike
    // the applied reduction in the test of the "Guard" effect.
    const struct
    {
        const char* value;
        bool passes;
        int32_t draws;
    } cases[] = {{"0", false, 0}, {"0|3", false, 0}, {"1", true, 1}, {"1|3", true, 1}};
    for (const auto& c : cases) {
        Gated("Dice", EffectConditionType::dice, c.value);
        Effects().AddEffect("Dice", EffectParam());
        for (int32_t i = 0; i < 3; ++i) {
            Step();
            // Copied after the battle's own tick, so draws made there are not counted as the
            // dice's.
            const OstrelLib::LRandom::Inst before = bm->Random();
            bare->Tick();
            EXPECT_EQ(DrawsSince(before, bm->Random()), c.draws) << c.value;
            EXPECT_EQ(Passes(), c.passes) << c.value;
        }
        // The id is reused by the next case, so the old effect has to go before its row is
        // replaced.
        Effects().RemoveEffect("Dice", false);
    }
}

TEST_F(ConditionTest, DicePassesWhenTheLow16BitsOfTheDrawAreBelowTheProbability)
{
    // Seeded (1, 1), the generator's first three outputs are 65919080864, 2981660359297423327 and
    // 13616539698560781178: high words 15, 694221900 and 3170347702, whose low 16 bits are 15, 64588
    // and 43702. Each probability truncates to the raw value in its comment (the text lies half a raw
    // step above it).
    const struct
    {
        // Picks which of the three known outputs the dice will see: 0 leaves the first one, whose
        // low bits are 15, and 2 leaves the third, with 43702.
        int32_t skipped;  // outputs drawn before the tick
        const char* value;
        bool passes;
    } cases[] = {
        {0, "0.00023651", false},  // raw 15: 15 is not below 15
        {0, "0.00025177", true},   // raw 16
        {1, "0.98554230", false},  // raw 64588
        {1, "0.98555756", true},   // raw 64589
        {2, "0.66684723", false},  // raw 43702
        {2, "0.66686249", true},   // raw 43703
    };
    for (const auto& c : cases) {
        Gated("Coin", EffectConditionType::dice, c.value);
        Effects().AddEffect("Coin", EffectParam());
        Step();
        // Seeded after Step and right before the bare actor's tick. Seeding earlier would let
        // draws in the battle's tick use up outputs and shift the one the dice gets.
        bm->Random().Seed(1, 1);
        for (int32_t k = 0; k < c.skipped; ++k)
            bm->Random().RandUInt64();
        const OstrelLib::LRandom::Inst before = bm->Random();
        bare->Tick();
        // One draw is expected for a failing probability too, which shows that the result came
        // from the intended output and not from a skipped roll.
        EXPECT_EQ(DrawsSince(before, bm->Random()), 1) << c.value;
        EXPECT_EQ(Passes(), c.passes) << c.value;
        Effects().RemoveEffect("Coin", false);
    }
}

TEST_F(ConditionTest, AReductionThatAppliedStartsTheCooldownOfItsDice)
{
    // 0.5 s is 5 ticks: after the reduction at tick t the dice draws again at t + 5.
    Row({.id = "Guard",
         .type = EffectType::reduceDamage,
         .method = EffectMethod::add,
         .value = {-4},
         .condition = EffectConditionType::dice,
         .conditionValue = "1 | 0.5"});
    Effects().AddEffect("Guard", EffectParam());
    std::vector<int32_t> draws;
    std::vector<fixfloat> damage;
    for (int32_t i = 0; i < 7; ++i) {
        Step();
        const OstrelLib::LRandom::Inst before = bm->Random();
        bare->Tick();
        draws.push_back(DrawsSince(before, bm->Random()));
        // Asking for the reduced damage is what applies the effect and starts the cooldown, so it
        // has to follow the draw within the same tick. The open gate turns 10 into 10 - 4 = 6.
        damage.push_back(Effects().GetReduceDamage(fixfloat(10), nullptr, nullptr, fixangle::D0));
    }
    // The first draw passes and its reduction starts the cooldown, so the four ticks after it draw
    // nothing and leave the damage at 10. The sixth tick draws, passes and reduces again, which
    // closes the gate for the seventh.
    EXPECT_EQ(draws, (std::vector<int32_t>{1, 0, 0, 0, 0, 1, 0}));
    const fixfloat reduced(6);
    const fixfloat full(10);
    EXPECT_EQ(damage, (std::vector<fixfloat>{reduced, full, full, full, full, reduced, full}));
}

TEST_F(ConditionTest, HpRateIsAnOffsetFromFullHealth)
{
    // The gate opens strictly below (1 + value) of full health. For "-0.5" the limit is 50 of 100,
    // so 50 fails and 49 passes. For "0" the limit is full health itself, so 99 passes.
    const struct
    {
        const char* value;
        int32_t hp;  // of 100
        bool passes;
    } cases[] = {{"-0.5", 100, false}, {"-0.5", 50, false}, {"-0.5", 49, true},
                 {"0", 100, false},    {"0", 99, true},     {"-0.3", 69, true}};
    ActorCompAccess::MaxHP(Holder()) = 100;
    for (const auto& c : cases) {
        Gated("Rate", EffectConditionType::hpRate, c.value);
        Effects().AddEffect("Rate", EffectParam());
        // Set before the tick, because the gate is evaluated there and the speed read afterwards
        // shows that result.
        ActorCompAccess::HP(Holder()) = c.hp;
        StepBare();
        EXPECT_EQ(Passes(), c.passes) << c.value << " at " << c.hp;
        Effects().RemoveEffect("Rate", false);
    }
}

TEST_F(ConditionTest, AttackedAngleLetsHitsFromTheFrontThrough)
{
    Row({.id = "Plate",
         .type = EffectType::reduceDamage,
         .method = EffectMethod::add,
         .value = {-4},
         .condition = EffectConditionType::attackedAngle,
         .conditionValue = "30"});
    Effects().AddEffect("Plate", EffectParam());
    // The shot is compared with the direction opposite to its travel, and the difference must be
    // below 30 degrees. Facing 0, a shot travelling at 160 is 20 degrees off head-on and is
    // reduced, while one at 150 is exactly 30 off and is not. Facing 90, a shot at -90 comes from
    // dead ahead.
    const struct
    {
        int32_t facing;  // degrees
        int32_t fired;   // degrees of the shot's travel
        bool reduced;
    } cases[] = {{0, 180, true}, {0, 160, true}, {0, -155, true}, {0, 150, false},
                 {0, 0, false},  {0, 90, false}, {90, -90, true}, {90, 90, false}};
    for (const auto& c : cases) {
        ActorCompAccess::Dir(Holder()) = fixangle::degree(c.facing);
        const fixfloat damage =
            Effects().GetReduceDamage(fixfloat(10), nullptr, nullptr, fixangle::degree(c.fired));
        EXPECT_EQ(damage, fixfloat(c.reduced ? 6 : 10)) << c.facing << " / " << c.fired;
        // No tick runs inside this loop, so the result must have been renewed by the
        // GetReduceDamage call itself, from the angle of that one shot.
        EXPECT_EQ(Cond("Plate")->CheckedResult(), c.reduced);
    }
}

TEST_F(ConditionTest, TargetInAttackRangeAndTargetChangeNeedAMainAttack)
{
    // The bare actor has neither a movement nor an attack: both stay false and apply nothing.
    Gated("InRange", EffectConditionType::targetInAtkRng, "1");
    Gated("Change", EffectConditionType::targetChange, "");
    Effects().AddEffect("InRange", EffectParam());
    Effects().AddEffect("Change", EffectParam());
    // Several ticks are run so that a change between two ticks would also show, not just the state
    // on the first.
    for (int32_t i = 0; i < 3; ++i)
        StepBare();
    EXPECT_FALSE(Cond("InRange")->CheckedResult());
    EXPECT_FALSE(Passes());
    EXPECT_TRUE(renderer.ApplyTicks("Change").empty());
}

TEST_F(ConditionTest, FixedAndAreaGatesReadTheHolder)
{
    // Area values are seen from the holder's side: at y = -4 the blue actor stands in "ally"
    // ground. The bare actor counts as deployed in "none".
    const struct
    {
        EffectConditionType condition;
        const char* value;
        bool passes;
    } cases[] = {
        {EffectConditionType::unitType, "infantry", true},
        {EffectConditionType::unitType, "armor", false},
        {EffectConditionType::unitType, "Infantry", false},  // names are case-sensitive
        {EffectConditionType::deployArea, "none", true},
        {EffectConditionType::deployArea, "normal", false},
        {EffectConditionType::area, "ally", true},
        {EffectConditionType::area, "enemy", false},
    };
    // Placed before any effect is attached, so the area gate reads this position from its first
    // check.
    ActorCompAccess::Pos(Holder()) = DVector2(fixfloat(3), fixfloat(-4));  // the blue half
    for (const auto& c : cases) {
        Gated("Fixed", c.condition, c.value);
        Effects().AddEffect("Fixed", EffectParam());
        StepBare();
        EXPECT_EQ(Passes(), c.passes)
            << OstrelLib::LEnum<EffectConditionType>::ToString(c.condition) << " " << c.value;
        Effects().RemoveEffect("Fixed", false);
    }
}

TEST_F(ConditionTest, EventConditionsApplyOnTheirOwnEventOnly)
{
    ActorComp* leader = Spawn(Alice(), "US_Rifle", DVector2(fixfloat(0), fixfloat(-10)), 2);
    // Index 1 is the squad's second member. It belongs to the same squad but is no leader, which
    // the "isLeader" case depends on.
    ActorComp* follower = leader->Party()->Members()[1];
    const struct
    {
        const char* id;
        EffectConditionType condition;
        const char* value;
    } kinds[] = {
        {"Shadow", EffectConditionType::cloakAttack, ""},
        {"ShadowLead", EffectConditionType::cloakAttack, "isLeader"},
        {"Seen", EffectConditionType::cloakDetected, ""},
        {"First", EffectConditionType::firstAttack, ""},
        {"Shot", EffectConditionType::onAttack, ""},
        {"Landed", EffectConditionType::arriveSpawnFinish, ""},
    };
    for (const auto& k : kinds) {
        Gated(k.id, k.condition, k.value);
        // Leader and follower both get all six effects, so a log with one entry also proves that
        // the other five stayed quiet on that event.
        leader->EffectComp()->AddEffect(k.id, EffectParam());
        follower->EffectComp()->AddEffect(k.id, EffectParam());
    }
    // Clears the log, raises one event through a pointer to member and returns a copy of the log,
    // so a later call cannot change an earlier result.
    const auto raise = [&](ActorComp* actor, void (EffectComp::*event)()) {
        renderer.log.clear();
        (actor->EffectComp()->*event)();
        return renderer.log;
    };
    using V = std::vector<std::string>;
    // The leader meets both cloakAttack rows, and they apply in the order they were attached. The
    // follower below fails "isLeader" and is left with the plain row.
    EXPECT_EQ(raise(leader, &EffectComp::ActivateCloakAttack), (V{"Apply Shadow", "Apply ShadowLead"}));
    EXPECT_EQ(raise(follower, &EffectComp::ActivateCloakAttack), (V{"Apply Shadow"}));
    EXPECT_EQ(raise(follower, &EffectComp::ActivateCloakDetected), (V{"Apply Seen"}));
    EXPECT_EQ(raise(follower, &EffectComp::ActivateFirstAttack), (V{"Apply First"}));
    EXPECT_EQ(raise(follower, &EffectComp::OnAttack), (V{"Apply Shot"}));
    EXPECT_EQ(raise(follower, &EffectComp::ActivateArriveSpawnFinish), (V{"Apply Landed"}));
}

// ---- Applications --------------------------------------------------------------------------------

TEST_F(ConditionTest, HpChangeAppliesOnceWhenTheRatioFallsThroughTheThreshold)
{
    // An application needs a health ratio above the limit on one tick and at or below it on the
    // next. In the first case 60 to 50 crosses 0.5 on tick 3. The fall from 100 to 40 crosses it
    // again, but the condition has already been spent.
    const struct
    {
        std::vector<int32_t> hp;  // of 100, one per tick
        std::vector<int32_t> appliesAt;
    } cases[] = {
        {{100, 60, 50, 100, 40}, {3}},  // at the threshold counts; a second fall does not
        {{40, 40, 30}, {}},             // below from the first tick: no fall between two ticks
        {{30, 80, 100}, {}},            // rising never applies
        {{51, 49}, {2}},
    };
    ActorCompAccess::MaxHP(Holder()) = 100;
    for (const auto& c : cases) {
        Row({.id = "Fall",
             .type = EffectType::moveSpeed,
             .condition = EffectConditionType::hpChange,
             .conditionValue = "-0.5"});
        Effects().AddEffect("Fall", EffectParam());
        renderer.entries.clear();
        // Turns battle ticks into positions in the case's list: the first StepBare below is
        // position 1.
        const int32_t first = tick + 1;
        for (int32_t hp : c.hp) {
            ActorCompAccess::HP(Holder()) = hp;
            StepBare();
        }
        std::vector<int32_t> applied;
        for (int32_t at : renderer.ApplyTicks("Fall"))
            applied.push_back(at - first + 1);
        EXPECT_EQ(applied, c.appliesAt) << ::testing::PrintToString(c.hp);
        Effects().RemoveEffect("Fall", false);
    }
}

TEST_F(ConditionTest, StateConditionsApplyWhenTheyTurnTrueAlsoOnTheFirstTick)
{
    Row({.id = "Mark"});
    // The "Other" effect is never attached, so these two lists depend on "Mark" alone. One has a
    // space after the comma and the other has none, and both must parse.
    Gated("None", EffectConditionType::haveNotEffect, "Mark, Other");
    Gated("Any", EffectConditionType::haveEffect, "Other,Mark");
    Gated("After", EffectConditionType::afterAppear, "");
    Gated("While", EffectConditionType::whileAppear, "");
    // Kept so that the appearing bit can be taken away later without disturbing the actor's other
    // flags.
    const UnitFlag flags = ActorCompAccess::UnitFlag(Holder());
    ActorCompAccess::UnitFlag(Holder()) = flags | UnitFlag::appearing;
    for (const char* id : {"None", "Any", "After", "While"})
        Effects().AddEffect(id, EffectParam());
    const int32_t first = tick + 1;
    StepBare();  // 1: no Mark; appearing
    EXPECT_TRUE(Cond("While")->CheckedResult());
    // Attached between two ticks, so the conditions first notice it on tick 2: "Any" turns true
    // there and "None" turns false.
    Effects().AddEffect("Mark", EffectParam());
    ActorCompAccess::UnitFlag(Holder()) = flags;
    StepBare();  // 2: Mark; appeared
    EXPECT_FALSE(Cond("While")->CheckedResult());
    Effects().RemoveEffect("Mark", false);
    StepBare();  // 3: no Mark again
    StepBare();  // 4
    const auto ticks = [&](const char* id) {
        std::vector<int32_t> at;
        for (int32_t t : renderer.ApplyTicks(id))
            at.push_back(t - first + 1);
        return at;
    };
    // "None" is true on ticks 1, 3 and 4 but applies on 1 and 3: staying true on tick 4 is no new
    // turn. Being true on the very first tick counts as turning true.
    EXPECT_EQ(ticks("None"), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(ticks("Any"), (std::vector<int32_t>{2}));
    EXPECT_EQ(ticks("After"), (std::vector<int32_t>{2}));
    // This condition was true on tick 1, as checked above, yet it sent no application: it serves
    // purely as a gate.
    EXPECT_TRUE(ticks("While").empty());
}

TEST_F(ConditionTest, TimerAppliesAtTheEndOfEachPeriodCarryingTheOvershoot)
{
    // For 1.5 s the limit is raw 98304. Fifteen ticks of 6553 give 98295, just short, so tick 16
    // applies and carries 6544 over. With that, fifteen more ticks are enough, giving 31 and 46. A
    // period of 0 never applies.
    const struct
    {
        const char* value;
        std::vector<int32_t> appliesAt;
    } cases[] = {
        {"1.5", {16, 31, 46}},  // the first period is one tick longer: 0.1 s is raw 6553
        {"1", {11, 21, 31, 41}},
        {"0", {}},
    };
    for (const auto& c : cases) {
        Row({.id = "Clock",
             .type = EffectType::moveSpeed,
             .condition = EffectConditionType::timer,
             .conditionValue = c.value});
        Effects().AddEffect("Clock", EffectParam());
        renderer.entries.clear();
        const int32_t first = tick + 1;
        // Fifty ticks cover several periods, so a lost overshoot would show as a later application
        // in the lists above.
        for (int32_t i = 0; i < 50; ++i)
            StepBare();
        std::vector<int32_t> applied;
        for (int32_t at : renderer.ApplyTicks("Clock"))
            applied.push_back(at - first + 1);
        EXPECT_EQ(applied, c.appliesAt) << c.value;
        Effects().RemoveEffect("Clock", false);
    }
}

TEST_F(ConditionTest, DuringAppliesOnceWhenItsTimeRunsOut)
{
    Row({.id = "Later",
         .type = EffectType::moveSpeed,
         .condition = EffectConditionType::during,
         .conditionValue = "0.5"});
    Effects().AddEffect("Later", EffectParam());
    const int32_t first = tick + 1;
    for (int32_t i = 0; i < 20; ++i)
        StepBare();
    // Half a second is raw 32768 and five ticks of 6553 reach 32765, so the sixth tick, first + 5,
    // is the one that applies. The remaining ticks show that it does not repeat.
    EXPECT_EQ(renderer.ApplyTicks("Later"), (std::vector<int32_t>{first + 5}));
}

TEST_F(ConditionTest, WeaponUsageCountsTheShotsOfItsWeaponTypes)
{
    // This weapon is not put in the datasheet. The two instances below are built from its raw
    // pointer, so this owner is declared first and outlives them.
    auto weapon = std::make_shared<WeaponData>();
    weapon->id = "W_Any";
    for (auto* atk : {&weapon->infantry, &weapon->light, &weapon->heavy, &weapon->building, &weapon->object})
        atk->push_back(1);
    const auto main = std::make_shared<WeaponInst>(WeaponType::main, weapon.get(), 1);
    const auto sub = std::make_shared<WeaponInst>(WeaponType::sub, weapon.get(), 1);
    // The value is a shot number or a range of them, then the weapons that count, with the main
    // weapon as default. For "3" the sub shot is skipped, so the third main shot is the fourth in
    // the list. For "2~3, secondWeapon" the second and third sub shots apply and the fourth is
    // past the range.
    const struct
    {
        const char* value;
        std::vector<WeaponInst*> shots;
        std::vector<bool> applies;  // after each shot
    } cases[] = {
        {"3~3", {main.get(), main.get(), main.get(), main.get()}, {false, false, true, false}},
        {"3", {main.get(), sub.get(), main.get(), main.get()}, {false, false, false, true}},
        {"2~3, secondWeapon",
         {main.get(), sub.get(), sub.get(), sub.get(), sub.get()},
         {false, false, true, true, false}},
        {"1~9, all", {sub.get(), nullptr, main.get()}, {true, false, true}},
    };
    for (const auto& c : cases) {
        Row({.id = "Usage",
             .type = EffectType::moveSpeed,
             .condition = EffectConditionType::weaponUsage,
             .conditionValue = c.value});
        Effects().AddEffect("Usage", EffectParam());
        std::vector<bool> applied;
        for (WeaponInst* shot : c.shots) {
            const size_t before = renderer.log.size();
            if (shot)
                Effects().UpdateWeaponUsage(shot);
            else
                Effects().TriggerEvent(EffectConditionType::weaponUsage, EffectParam());
            // The size check is needed because the log is not cleared between shots: without it an
            // older "Apply Usage" at the end would pass for a new one.
            applied.push_back(renderer.log.size() > before && renderer.log.back() == "Apply Usage");
        }
        EXPECT_EQ(applied, c.applies) << c.value;
        Effects().RemoveEffect("Usage", false);
    }
}

TEST_F(ConditionTest, CommanderSkillUsesStackUpToTheCount)
{
    Row({.id = "Orders",
         .type = EffectType::moveSpeed,
         .condition = EffectConditionType::cmdrSkillUse,
         .conditionValue = "1.5"});  // rounds to 2
    Effects().AddEffect("Orders", EffectParam());
    const int32_t first = tick + 1;
    for (int32_t i = 1; i <= 8; ++i) {
        Step();
        // Imitates a skill use by writing its tick directly. This comes before the bare actor's
        // tick, so the condition sees a use dated to the current tick.
        if (i % 2 == 1)  // a skill in ticks 1, 3, 5, 7
            Alice().Skill().mLastSkillUseTick = bm->CurrentTick();
        bare->Tick();
    }
    // The uses fall on positions 1, 3, 5 and 7. The second fills the stack at position 3, counting
    // starts over, and the fourth fills it again at position 7.
    EXPECT_EQ(renderer.ApplyTicks("Orders"), (std::vector<int32_t>{first + 2, first + 6}));
}

// ---- Conditions of units on the field ------------------------------------------------------------

TEST_F(ConditionTest, WithFriendlyCountsEveryThirdTick)
{
    ActorComp* holder = Spawn(Alice(), "US_Rifle", DVector2(fixfloat(0), fixfloat(-10)));
    Spawn(Alice(), "US_Rifle", DVector2(fixfloat(1), fixfloat(-10)));
    Spawn(Bob(), "US_Rifle", DVector2(fixfloat(-1), fixfloat(-10)));  // not the holder's player
    Spawn(Alice(), "US_Gunner", DVector2(fixfloat(0), fixfloat(-9)));
    Spawn(Alice(), "US_Rifle", DVector2(fixfloat(5), fixfloat(-10)));  // too far
    // The value lists a distance, a count or range, and then unit types or unit ids. Here two or
    // three friendly infantry must stand within 3 of the holder, and in the next row one gunner or
    // tank.
    Gated("Pair", EffectConditionType::withFriendly, "3, 2~3, infantry");
    Gated("Named", EffectConditionType::withFriendly, "3,1,US_Gunner,GE_Tank");
    holder->EffectComp()->AddEffect("Pair", EffectParam());
    holder->EffectComp()->AddEffect("Named", EffectParam());
    std::vector<std::string> seen;
    // Spawning ahead of the tick puts the new unit on the field for ticks 4 and 7, so it is first
    // counted on 6 and 9.
    renderer.onBeforeTick = [&](int32_t t) {
        if (t == 4)  // a third infantry within reach
            Spawn(Alice(), "US_Rifle", DVector2(fixfloat(0), fixfloat(-11)));
        if (t == 7)  // and a fourth
            Spawn(Alice(), "US_Rifle", DVector2(fixfloat(0), fixfloat(-12)));
    };
    renderer.entries.clear();
    while (tick < 10)
        Step();
    // A refresh comes when a gate's result changes. "Pair" opens at tick 3 with two friends, says
    // nothing at 6 because three is still in range, and closes at 9 with four.
    for (const auto& [t, what] : renderer.entries)
        if (what.starts_with("Refresh"))
            seen.push_back(fmt::format("{} {}", t, what));
    // Counted at ticks 3, 6 and 9: two friends, then three (holder not counted), then four. The later
    // attached effect ticks first.
    EXPECT_EQ(seen, (std::vector<std::string>{"3 Refresh Named", "3 Refresh Pair", "9 Refresh Pair"}));
}

TEST_F(ConditionTest, DestroyAppliesOncePerFullStackAndKeepsTheRest)
{
    // The value lists the side, the kind, the stack size and the unit types or ids. In the first
    // case five deaths make 5 of 3, so the effect applies and 2 remain. One more death fills the
    // stack again and leaves 0. The last tick has no new death and shows just the count.
    const struct
    {
        const char* value;
        std::vector<int32_t> deaths;   // matching foes removed per tick
        std::vector<std::string> log;  // from the tick after the first removal
    } cases[] = {
        {"enemy, unit, 3, infantry|heavy",
         {5, 1, 0},
         {"Apply Tally", "Stack 2/3", "Apply Tally", "Stack 0/3", "Stack 0/3"}},
        {"enemy,,2,heavy|infantry",
         {5, 0, 0},  // once per tick, however full the stack
         {"Apply Tally", "Stack 3/2", "Apply Tally", "Stack 1/2", "Stack 1/2"}},
        // A stack of 0 applies on every tick; the fallen friend counts for both teams.
        {"both,,0,infantry", {0, 0}, {"Apply Tally", "Stack 1/0", "Apply Tally", "Stack 1/0"}},
        {"ally,,1,infantry", {3}, {"Stack 0/1"}},  // foes are no allies
        {"enemy,,1,light", {3}, {"Stack 0/1"}},
        {"enemy,,1,US_Rifle|GE_Tank", {2, 0}, {"Apply Tally", "Stack 1/1", "Apply Tally", "Stack 0/1"}},
    };
    for (const auto& c : cases) {
        ActorComp* holder = Spawn(Alice(), "US_Rifle", DVector2(fixfloat(0), fixfloat(-10)));
        Gated("Tally", EffectConditionType::destroy, c.value);
        holder->EffectComp()->AddEffect("Tally", EffectParam());
        std::vector<std::vector<ActorComp*>> foes;
        // All waves are spawned before any of them dies, alternating rifles and tanks, so a wave
        // of two or more holds both unit types.
        for (int32_t count : c.deaths) {
            foes.emplace_back();
            for (int32_t i = 0; i < count; ++i)
                foes.back().push_back(
                    Spawn(Bob(), i % 2 ? "GE_Tank" : "US_Rifle", DVector2(fixfloat(i), fixfloat(5))));
        }
        // One friend dies in each case ahead of the foes. It keeps the "both" stack at 1 and shows
        // that an "enemy" condition ignores it.
        ActorComp* friendDead = Spawn(Alice(), "US_Rifle", DVector2(fixfloat(2), fixfloat(-10)));
        friendDead->MakeDeath(false);
        Step();
        for (const auto& wave : foes) {
            for (ActorComp* foe : wave)
                foe->MakeDeath(false);
            Step();  // the holder counts the previous removal; then this wave is removed
            // Clearing after the first wave's tick drops the notices about the fallen friend, so
            // the expected logs begin where the first wave is counted.
            if (&wave == &foes.front())
                renderer.log.clear();
        }
        Step();
        EXPECT_EQ(renderer.log, c.log) << c.value;
        holder->EffectComp()->RemoveEffect("Tally", false);
    }
}

TEST_F(ConditionTest, AWipedSquadIsJudgedByTheMemberWhoseDeathEmptiedIt)
{
    // Within 3 of the holder only; the leader dies first, the last member empties the squad.
    const struct
    {
        int32_t leaderY;
        int32_t lastY;
        bool counts;
    } cases[] = {{20, -9, true}, {-9, 20, false}};
    // The holder stands at y = -10. With the last member at -9 the distance is 1 and the squad
    // counts. With the last member at 20 it does not, although the leader died within reach.
    for (const auto& c : cases) {
        ActorComp* holder = Spawn(Alice(), "US_Rifle", DVector2(fixfloat(0), fixfloat(-10)));
        Gated("WipeAny", EffectConditionType::destroy, "enemy,SQUAD,1,infantry,3");
        holder->EffectComp()->AddEffect("WipeAny", EffectParam());
        ActorComp* leader = Spawn(Bob(), "US_Rifle", DVector2(fixfloat(0), fixfloat(0)), 2);
        ActorComp* last = leader->Party()->Members()[1];
        ActorCompAccess::Pos(*leader) = DVector2(fixfloat(0), fixfloat(c.leaderY));
        ActorCompAccess::Pos(*last) = DVector2(fixfloat(0), fixfloat(c.lastY));
        // The order of the two deaths is the point of the test: the second one empties the squad,
        // and its position decides.
        leader->MakeDeath(false);
        last->MakeDeath(false);
        renderer.log.clear();
        // Two ticks are needed, because a death is counted on the tick after the unit's removal.
        Step();  // removes the squad
        Step();  // the holder counts it
        const bool applied =
            std::find(renderer.log.begin(), renderer.log.end(), "Apply WipeAny") != renderer.log.end();
        EXPECT_EQ(applied, c.counts) << c.leaderY << " / " << c.lastY;
        holder->EffectComp()->RemoveEffect("WipeAny", false);
    }
}

TEST_F(ConditionTest, AttackDestroyCountsTheHoldersOwnKills)
{
    ActorComp* holder = Spawn(Alice(), "US_Rifle", DVector2(fixfloat(0), fixfloat(-10)));
    ActorComp* other = Spawn(Alice(), "US_Rifle", DVector2(fixfloat(1), fixfloat(-10)));
    Gated("Kills", EffectConditionType::attackDestroy, "enemy,,2,US_Rifle");
    holder->EffectComp()->AddEffect("Kills", EffectParam());
    ActorComp* a = Spawn(Bob(), "US_Rifle", DVector2(fixfloat(0), fixfloat(5)));
    ActorComp* b = Spawn(Bob(), "US_Rifle", DVector2(fixfloat(1), fixfloat(5)));
    ActorComp* c = Spawn(Bob(), "GE_Tank", DVector2(fixfloat(2), fixfloat(5)));
    ActorComp* d = Spawn(Bob(), "US_Rifle", DVector2(fixfloat(3), fixfloat(5)));
    a->AddDamageDirect(1000, holder, nullptr, holder->Pos(), false, false);
    b->AddDamageDirect(1000, other, nullptr, other->Pos(), false, false);    // not the holder's
    c->AddDamageDirect(1000, holder, nullptr, holder->Pos(), false, false);  // not a listed unit
    // Removes the first three victims. The holder's one valid kill among them is counted on the
    // next tick, after the log has been cleared.
    Step();
    d->AddDamageDirect(1000, holder, nullptr, holder->Pos(), false, false);
    renderer.log.clear();
    Step();
    // The kill of a is now counted, making 1 of 2, while d is removed in this same tick. One tick
    // later d fills the stack, the effect applies and 0 remain.
    EXPECT_EQ(renderer.log, (std::vector<std::string>{"Stack 1/2"}));
    Step();
    EXPECT_EQ(renderer.log, (std::vector<std::string>{"Stack 1/2", "Apply Kills", "Stack 0/2"}));
}

TEST_F(ConditionTest, EnemyDeployUnitAppliesForEachEnemySpawnOfItsTypes)
{
    ActorComp* holder = Spawn(Alice(), "US_Rifle", DVector2(fixfloat(0), fixfloat(-10)));
    Gated("Alarm", EffectConditionType::enemyDeployUnit, "armor");
    holder->EffectComp()->AddEffect("Alarm", EffectParam());
    renderer.onBeforeTick = [&](int32_t t) {
        // The hook runs ahead of every tick, so this check keeps the spawns to one single tick.
        if (t != 3)
            return;
        Spawn(Bob(), "GE_Tank", DVector2(fixfloat(0), fixfloat(10)));
        Spawn(Bob(), "GE_Tank", DVector2(fixfloat(2), fixfloat(10)));
        Spawn(Bob(), "US_Rifle", DVector2(fixfloat(4), fixfloat(10)));    // not armour
        Spawn(Alice(), "GE_Tank", DVector2(fixfloat(0), fixfloat(-12)));  // not an enemy
    };
    while (tick < 5)
        Step();
    // The same tick appears twice: each of the two enemy tanks applies the effect by itself, with
    // no merging within a tick. Running on to tick 5 shows that neither is reported again.
    EXPECT_EQ(renderer.ApplyTicks("Alarm"), (std::vector<int32_t>{3, 3}));
}

TEST_F(ConditionTest, TargetChangeAppliesOnAnotherSquadAndOnLossButNotOnTheFirstTarget)
{
    ActorComp* holder = Spawn(Alice(), "US_Gunner", DVector2(fixfloat(0), fixfloat(-10)));
    ActorComp* squadA = Spawn(Bob(), "US_Rifle", DVector2(fixfloat(0), fixfloat(-5)), 2);
    ActorComp* squadB = Spawn(Bob(), "US_Rifle", DVector2(fixfloat(3), fixfloat(-5)));
    Gated("Switch", EffectConditionType::targetChange, "");
    holder->EffectComp()->AddEffect("Switch", EffectParam());
    AttackComp* attack = holder->Get<AttackComp>();
    ASSERT_NE(attack, nullptr);
    // The steps build on each other, since the condition compares a target with the one before.
    // Squads are compared, not actors, so moving to another member of squadA is no change. After a
    // loss the next target counts as a first one again.
    const struct
    {
        ActorComp* target;
        bool applies;
    } steps[] = {
        {nullptr, false},
        {squadA, false},                         // the first target
        {squadA->Party()->Members()[1], false},  // the same squad
        {squadB, true},
        {squadB, false},
        {nullptr, true},  // lost
        {nullptr, false},
        {squadA, false},  // first again
    };
    for (const auto& s : steps) {
        // The target is written directly and then just the effect component is ticked, so the
        // battle's own targeting cannot replace it between steps.
        attack->mTarget = s.target;
        renderer.log.clear();
        holder->EffectComp()->Tick(0.1f);
        EXPECT_EQ(!renderer.log.empty() && renderer.log.back() == "Apply Switch", s.applies);
    }
}

TEST_F(ConditionTest, TargetInAttackRangeScalesTheMainAttackReach)
{
    sheet->UnitData.at("US_Gunner")->steerWeight2 = SteerWeight::human;  // a steering that takes goals
    ActorComp* holder = Spawn(Alice(), "US_Gunner", DVector2(fixfloat(0), fixfloat(-10)));
    ActorComp* foe = Spawn(Bob(), "US_Rifle", DVector2(fixfloat(0), fixfloat(0)));
    Gated("Near", EffectConditionType::targetInAtkRng, "0.5");
    holder->EffectComp()->AddEffect("Near", EffectParam());
    // With the holder at y = -10, a foe at -8 or -12 is 2 away and within 2.5, while one at -7 is
    // 3 away and outside. A goal that is merely a point fails even at distance 2, because it names
    // no target.
    const struct
    {
        bool toActor;  // the movement goal is the foe, else the foe's point
        int32_t y;     // of the foe; the reach is (4 + 1) x 0.5 = 2.5
        bool passes;
    } cases[] = {
        {true, 0, false}, {true, -8, true}, {true, -7, false}, {true, -12, true}, {false, -8, false}};
    for (const auto& c : cases) {
        ActorCompAccess::Pos(*foe) = DVector2(fixfloat(0), fixfloat(c.y));
        // Set after the foe was moved, so a point goal takes the new position. Each case replaces
        // the goal left by the one before.
        holder->MoveSteer()->SetDestination(c.toActor ? MovingPos::Make(foe, MovingPos::Flags::Move)
                                                      : MovingPos::Make(foe->Pos(), MovingPos::Flags::Move),
                                            nullptr);
        // Ticks the effects alone: a full battle tick could move the units away from the distances
        // under test.
        holder->EffectComp()->Tick(0.1f);
        EXPECT_EQ(holder->EffectComp()->GetMoveSpeed(fixfloat(5)) == fixfloat(6), c.passes) << c.y;
    }
}

// ---- Subscriptions for the holder's life ---------------------------------------------------------

TEST_F(ConditionTest, AnEndedDeathEffectStillAppliesWhenItsHolderIsRemoved)
{
    ActorComp* holder = Spawn(Alice(), "US_Rifle", DVector2(fixfloat(0), fixfloat(-10)));
    Row({.id = "LastWord",
         .type = EffectType::moveSpeed,
         .duration = 0.2f,
         .condition = EffectConditionType::death});
    holder->EffectComp()->AddEffect("LastWord", EffectParam());
    // Runs until the 0.2 s are over and the effect is no longer listed, so the death below finds
    // an effect that has already ended.
    while (holder->EffectComp()->HaveEffect("LastWord"))
        Step();
    for (int32_t i = 0; i < 3; ++i)
        Step();  // long after its end, past the effect component's clean-up
    // The log is cleared before the death, so the one expected entry can only come from it or from
    // the removal in the following tick.
    renderer.log.clear();
    holder->MakeDeath(false);
    Step();
    EXPECT_EQ(renderer.log, (std::vector<std::string>{"Apply LastWord"}));
}

TEST_F(ConditionTest, HolderEventsApplyAlsoAfterTheEffectEndedButNotAfterItsComponentIsGone)
{
    ActorComp* holder = Spawn(Alice(), "US_Rifle", DVector2(fixfloat(0), fixfloat(-10)));
    Gated("Arrived", EffectConditionType::arrive, "");
    Gated("Moved", EffectConditionType::moveArrive, "");
    Gated("Called", EffectConditionType::engageSpawnFinish, "");
    Gated("Fallen", EffectConditionType::death, "");
    for (const char* id : {"Arrived", "Moved", "Called", "Fallen"})
        holder->EffectComp()->AddEffect(id, EffectParam());
    // Raises the four events directly on the holder, without a real arrival or death, so the same
    // sequence can be repeated in each stage of the test.
    const auto raiseAll = [&] {
        renderer.log.clear();
        holder->MoveComp()->ArriveDeployMarking.Raise();
        holder->MoveComp()->DozadiRidArrive.Raise();
        holder->InvokeCompleteSpawnOnEngageEvent();
        holder->DeathEvent.Raise();
        return renderer.log;
    };
    const std::vector<std::string> all = {"Apply Arrived", "Apply Moved", "Apply Called", "Apply Fallen"};
    EXPECT_EQ(raiseAll(), all);
    // The base 5 gains 1 from "Arrived" and 1 from "Moved". The other two effects applied as well,
    // but their gates stay closed and add nothing.
    EXPECT_EQ(holder->EffectComp()->GetMoveSpeed(fixfloat(5)), fixfloat(7));  // both arrivals pass the gate
    for (const char* id : {"Arrived", "Moved", "Called", "Fallen"})
        holder->EffectComp()->RemoveEffect(id, false);
    // Two ticks give the component time to clean up the removed effects, so the next check does
    // not rest on leftovers from the same tick.
    Step();
    Step();
    EXPECT_EQ(raiseAll(), all);
    // The holder's own component goes; its effects with it, and the subscriptions reach nothing.
    holder->OverrideEffectComp(bare->EffectComp());
    // Unlike removing the effects, replacing the component ends the reactions. The holder now uses
    // the bare actor's component, which has none of these four effects attached.
    EXPECT_TRUE(raiseAll().empty());
}

}  // namespace
}  // namespace Torka
