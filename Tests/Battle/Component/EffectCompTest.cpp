/*
 * Checks how an actor's effects are attached, timed, removed and combined into its stats. Most
 * tests write effect rows into the sheet, attach them by id to the fixture's actor, and then read
 * the result through the stat queries, the id dictionary, the lookup by type or the renderer's
 * event list. The plain tests at the top cover the gather arithmetic and the factories without an
 * actor. The last ones build actors from spawn data or run a whole battle tick, so effects arrive
 * as they do in play. Order matters throughout: rows must exist before their id is added, and
 * clearing the renderer events separates setup from the step under test.
 */
#include "EffectTestFixture.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleDebug.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/EffectCondition.h"
#include "Scripts/Battle/Component/EffectHealthKinds.h"
#include "Scripts/Battle/SpawnData.h"
#include "Tests/Battle/ActorCompAccess.h"

#include <gtest/gtest.h>

namespace Torka {
namespace {

using OstrelLib::fixfloat;
using namespace Torka::Test;

// Builds a value from its raw 16.16 bits, where 65536 is 1. Raw 6553 is therefore the value just
// below 0.1 that a decimal literal could not state exactly.
fixfloat Raw(int32_t raw)
{
    return fixfloat::FromValue(raw);
}

// ---- The gather context ------------------------------------------------------------------------------

struct CalcCase
{
    const char* rule;
    fixfloat pivot;
    // Appended in list order, which decides the result once more than one absolute part is
    // present.
    std::vector<std::pair<EffectMethod, fixfloat>> parts;
    // Kept as raw bits so that an error of a single fixed-point step fails the case.
    int32_t expectedRaw;
};

TEST(EffectGatherContextCalcValue, RatioPartsShareOneProductAndTheLastAbsoluteWins)
{
    // In the first case 0.2 is raw 13107, so 10 x (65536 + 13107) gives 786430, and adding 5
    // (327680) gives 1114110, two raw below 17. In the second the ratios add up to raw 13106, and
    // 1.5 x 78642 is 117963; applying them one after the other would compound to about 1.815
    // instead of 1.8.
    const CalcCase cases[] = {
        {"10 + 10 x 0.2 + 5 is 16.99997, not 17",
         fixfloat(10),
         {{EffectMethod::ratio, fixfloat::FromFloat(0.2f)}, {EffectMethod::add, fixfloat(5)}},
         1114110},
        {"two ratios 0.1 on 1.5 are one product of their sum",
         fixfloat::FromFloat(1.5f),
         {{EffectMethod::ratio, Raw(6553)}, {EffectMethod::ratio, Raw(6553)}},
         117963},
        {"the absolute part gathered last replaces everything",
         fixfloat(10),
         {{EffectMethod::ratio, fixfloat::Half},
          {EffectMethod::absolute, fixfloat(3)},
          {EffectMethod::add, fixfloat(7)},
          {EffectMethod::absolute, fixfloat(4)}},
         4 << 16},
        {"no part leaves the pivot", fixfloat(10), {}, 10 << 16},
        {"method NONE adds nothing", fixfloat(10), {{EffectMethod::NONE, fixfloat(5)}}, 10 << 16},
    };
    for (const auto& c : cases) {
        // Parts accumulate in a context, so each case needs its own.
        EffectGatherContext ctx;
        for (const auto& [method, value] : c.parts)
            ctx.Append(method, value);
        EXPECT_EQ(ctx.CalcValue(c.pivot).RawValue(), c.expectedRaw) << c.rule;
    }
}

TEST(EffectGatherContextCalcValue, OneValueForms)
{
    const fixfloat pivot(10);
    // The expectation repeats the fixed-point product because 0.2 has no exact raw form: the
    // result is raw 786430, not the 786432 of a true 12.
    EXPECT_EQ(
        EffectGatherContext::CalcValue(pivot, EffectMethod::ratio, fixfloat::FromFloat(0.2f)).RawValue(),
        (pivot * (fixfloat::One + fixfloat::FromFloat(0.2f))).RawValue());
    EXPECT_EQ(EffectGatherContext::CalcValue(pivot, EffectMethod::add, fixfloat(5)), fixfloat(15));
    EXPECT_EQ(EffectGatherContext::CalcValue(pivot, EffectMethod::absolute, fixfloat(5)), fixfloat(5));
    EXPECT_EQ(EffectGatherContext::CalcValue(pivot, EffectMethod::NONE, fixfloat(5)), pivot);
}

TEST(EffectGatherContextInput, ReadsBackByTypeAndRefusesOtherIndicesAndTypes)
{
    // Slot 0 holds a unit type and slot 1 an empty weapon. An empty slot reads as null through a
    // pointer type but throws for a value type, while a filled slot read as the wrong type is a
    // cast error. Index 2 lies past both inputs.
    EffectGatherContext ctx(UnitType::heavy, {});
    EXPECT_EQ(ctx.Input<UnitType>(0), UnitType::heavy);
    EXPECT_EQ(ctx.Input<const WeaponInst*>(1), nullptr);
    EXPECT_THROW(ctx.Input<UnitType>(2), OstrelLib::OutOfRangeError);
    EXPECT_THROW(ctx.Input<const WeaponInst*>(0), OstrelLib::InvalidCastError);
    EXPECT_THROW(ctx.Input<UnitType>(1), OstrelLib::NullReferenceError);
}

TEST(EffectInstFactory, TypeWithoutKindFailsWithItsName)
{
    // Returns the error text, or a fixed text when nothing is thrown, so a missing exception shows
    // up as a failed comparison. An exception of another type leaves the lambda and fails the
    // test.
    const auto message = [](EffectType type) {
        try {
            EffectInst::Create(type);
        } catch (const OstrelLib::ArgumentError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message(EffectType::none), "invalid effect type : none");
    // A value without an enum name is reported by its number.
    EXPECT_EQ(message(static_cast<EffectType>(200)), "invalid effect type : 200");
    EXPECT_NE(EffectInst::Create(EffectType::atkSpeedBsk), nullptr);
}

TEST(EffectConditionFactory, NoneHasNoConditionAndKindsWithoutClassFail)
{
    // Unlike the effect factory, this one accepts none: it yields null, and only kinds it cannot
    // build throw.
    EXPECT_EQ(EffectCondition::Create(EffectConditionType::none), nullptr);
    try {
        EffectCondition::Create(static_cast<EffectConditionType>(99));
        // Without this line a call that stopped throwing would let the test pass.
        ADD_FAILURE() << "no error";
    } catch (const OstrelLib::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Invalid effect condition type 99");
    }
}

// ---- Attaching and removing --------------------------------------------------------------------------

TEST_F(EffectTest, PartsAttachUntilTheFirstGap)
{
    // X## is left out on purpose. Parts are looked up by adding one # at a time, so the search
    // ends at the missing X## and X### is not reached even though its row exists.
    for (const char* id : {"X", "X#", "X###"})
        Row({.id = id});
    Add("X");
    EXPECT_EQ(AttachedIds(), (std::vector<std::string>{"X", "X#"}));
    // Each part is applied before the next one is attached.
    EXPECT_EQ(renderer.events, (std::vector<std::string>{"Attach X", "Apply X", "Attach X#", "Apply X#"}));
}

TEST_F(EffectTest, UnknownIdAndEmptyIdAttachNothing)
{
    Add("");
    // An id without a row is ignored rather than raised as an error, just like the empty one.
    Add("Missing");
    EXPECT_TRUE(Effects().EffectDic().empty());
    EXPECT_TRUE(Effects().GetAttachedEffects().empty());
}

TEST_F(EffectTest, RefreshRestartsTheTimeWithoutApplyingAgain)
{
    Row({.id = "D", .value = {1}, .duration = 10});
    // The duration in the parameter takes precedence over the row's 10 seconds.
    Add("D", EffectParam(nullptr, {}, nullptr, fixfloat(3)));
    EffectInst* inst = Effects().GetEffectInst(EffectType::moveSpeed);
    EXPECT_EQ(inst->RemainSec(), fixfloat(3));
    // 30 ticks take 30 x 6553 = 196590 raw off the 196608 of 3 seconds. The 18 raw left over keep
    // the effect alive for one more tick.
    TickEffects(30);
    EXPECT_TRUE(Effects().HaveEffect("D"));
    TickEffects(1);
    EXPECT_FALSE(Effects().HaveEffect("D"));  // 3 s take 31 ticks of raw 6553

    Add("D", EffectParam(nullptr, {}, nullptr, fixfloat(3)));
    inst = Effects().GetEffectInst(EffectType::moveSpeed);
    TickEffects(5);
    renderer.events.clear();
    // Adding an attached id again without a duration falls back to the row's 10 seconds, both as
    // time left and in the stored parameter. The instance stays the same, so pointers to it remain
    // valid and the renderer hears nothing.
    Add("D");
    EXPECT_EQ(Effects().GetEffectInst(EffectType::moveSpeed), inst);
    EXPECT_EQ(inst->RemainSec(), fixfloat(10));
    EXPECT_EQ(inst->Param().Duration, fixfloat(10));
    EXPECT_TRUE(renderer.events.empty());
}

TEST_F(EffectTest, PlayStyleMappingAttachesTheMappedIdOnly)
{
    Row({.id = "Mapped", .value = {1}});
    Row({.id = "Orig", .value = {1}});
    sheet->BattlePlayStyle.at("normal")->effectMappingDic = MappingDic{{"Orig", "Mapped"}};
    Add("Orig");
    EXPECT_EQ(AttachedIds(), (std::vector<std::string>{"Mapped"}));
    // Removal does not go through the mapping: the original id matches nothing, and the effect has
    // to be removed under the id it was attached with.
    Effects().RemoveEffect("Orig", false);
    EXPECT_TRUE(Effects().HaveEffect("Mapped"));
    Effects().RemoveEffect("Mapped", false);
    EXPECT_TRUE(Effects().EffectDic().empty());
}

TEST_F(EffectTest, ImmunityToAPartStopsThePartsAfterIt)
{
    // The id list is split at commas and the blank after the comma is dropped; otherwise X# would
    // not match.
    Row({.id = "Imm", .type = EffectType::immuneEffect, .value2 = {"Other, X#"}});
    for (const char* id : {"X", "X#", "X##"})
        Row({.id = id});
    Add("Imm");
    Add("X");
    EXPECT_EQ(AttachedIds(), (std::vector<std::string>{"Imm", "X"}));
    EXPECT_TRUE(Effects().GetImmuneEffect("Other"));
    // Immunity compares whole ids, so being immune to the part X# leaves X itself open.
    EXPECT_FALSE(Effects().GetImmuneEffect("X"));
}

TEST_F(EffectTest, RemoveClosesEveryPartAndAttachesChainsOnlyWhenAsked)
{
    // Both parts name the same chain effect, yet it attaches once, and only after both parts have
    // been detached.
    Row({.id = "R", .chainEffect = "RC"});
    Row({.id = "R#", .type = EffectType::maxHp, .chainEffect = "RC"});
    Row({.id = "RC"});
    Add("R");
    renderer.events.clear();
    Effects().RemoveEffect("R", true);
    EXPECT_EQ(renderer.events, (std::vector<std::string>{"Detach R", "Detach R#", "Attach RC", "Apply RC"}));
    EXPECT_EQ(AttachedIds(), (std::vector<std::string>{"RC"}));
    EXPECT_EQ(Effects().GetEffectInst(EffectType::maxHp), nullptr);

    Add("R");
    // RC is still attached from the first removal and has to go first. The dictionary can then be
    // empty only if removing R without chaining really left RC out.
    Effects().RemoveEffect("RC", false);
    Effects().RemoveEffect("R", false);
    EXPECT_TRUE(Effects().EffectDic().empty());
}

TEST_F(EffectTest, AttachAndDetachAreLogged)
{
    Row({.id = "L"});
    Add("L");
    Effects().RemoveEffect("L", false);
    // The log is searched for each line rather than compared whole, so other messages in it do not
    // matter.
    const std::string& log = bm.Debug().GetMsg(BattleDebug::Type::Normal);
    EXPECT_NE(log.find("[" + Actor().DebugName + "] Effect attached : L\r\n"), std::string::npos);
    EXPECT_NE(log.find("[" + Actor().DebugName + "] Effect finished : L\r\n"), std::string::npos);
}

// ---- Ticking -----------------------------------------------------------------------------------------

TEST_F(EffectTest, TickRunsByDescendingTypeLatestFirstAndChainsAfterTheWalk)
{
    // A, B and D all run out in the same tick, which makes the detach order show the order of the
    // walk. D goes before A because it was attached later, and B follows them, although it was
    // attached before D, because its type ranks lower. C appears only once the walk is over, so
    // the collection does not grow while it is being visited.
    Row({.id = "A", .type = EffectType::moveSpeed, .duration = 0.1f});
    Row({.id = "B", .type = EffectType::maxHp, .duration = 0.1f, .chainEffect = "C"});
    Row({.id = "C", .type = EffectType::trainingSpeed});
    Row({.id = "D", .type = EffectType::moveSpeed, .duration = 0.1f});
    Add("A");
    Add("B");
    Add("D");
    renderer.events.clear();
    TickEffects(1);
    EXPECT_EQ(renderer.events,
              (std::vector<std::string>{"Detach D", "Detach A", "Detach B", "Attach C", "Apply C"}));
}

TEST_F(EffectTest, GatheringVisitsEffectsOfOneTypeInAttachOrder)
{
    // Since the last absolute value wins, the result reveals which effect was visited last: 7
    // while Seven is the newest, and 5 once Five has been removed and attached again. The ratio
    // has no say in either result.
    Row({.id = "Five", .method = EffectMethod::absolute, .value = {5}});
    Row({.id = "Seven", .method = EffectMethod::absolute, .value = {7}});
    Row({.id = "Ratio", .method = EffectMethod::ratio, .value = {1}});
    Add("Ratio");
    Add("Five");
    Add("Seven");
    EXPECT_EQ(Effects().GetMoveSpeed(fixfloat(1)), fixfloat(7));
    Effects().RemoveEffect("Five", false);
    Add("Five");
    EXPECT_EQ(Effects().GetMoveSpeed(fixfloat(1)), fixfloat(5));
}

TEST_F(EffectTest, AGatherSeesATypeUntilItsLastEffectGoes)
{
    // These rows add to the pivot: 1 + 1 + 2 = 4, then 3 without One, then the bare 1. The lookup
    // by type must survive the first removal, as Two still needs it, and be gone after the second.
    Row({.id = "One", .value = {1}});
    Row({.id = "Two", .value = {2}});
    Row({.id = "Short", .value = {4}, .duration = 0.1f});
    Add("One");
    Add("Two");
    EXPECT_EQ(Effects().GetMoveSpeed(fixfloat(1)), fixfloat(4));
    Effects().RemoveEffect("One", false);
    EXPECT_EQ(Effects().GetMoveSpeed(fixfloat(1)), fixfloat(3));
    EXPECT_NE(Effects().GetEffectInst(EffectType::moveSpeed), nullptr);
    Effects().RemoveEffect("Two", false);
    EXPECT_EQ(Effects().GetMoveSpeed(fixfloat(1)), fixfloat(1));
    EXPECT_EQ(Effects().GetEffectInst(EffectType::moveSpeed), nullptr);
    Add("Short");  // expiring in the tick takes it out as well
    EXPECT_EQ(Effects().GetMoveSpeed(fixfloat(1)), fixfloat(5));
    TickEffects(1);
    EXPECT_EQ(Effects().GetMoveSpeed(fixfloat(1)), fixfloat(1));
    EXPECT_EQ(Effects().GetEffectInst(EffectType::moveSpeed), nullptr);
}

TEST_F(EffectTest, PermanentEffectStaysUntilStopped)
{
    // A row without a duration never runs out by itself. Its time left reads zero, so zero means
    // no limit here and not an effect that is due to end.
    Row({.id = "P"});
    Add("P");
    TickEffects(100);
    EffectInst* inst = Effects().GetEffectInst(EffectType::moveSpeed);
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(inst->RemainSec(), fixfloat::Zero);
    inst->Stop();
    // Stop leaves a tiny time of raw 65, about a thousandth of a second, because zero would still
    // mean permanent. The effect therefore ends in the next tick and not inside the call.
    EXPECT_EQ(inst->RemainSec().RawValue(), 65);
    TickEffects(1);
    EXPECT_FALSE(Effects().HaveEffect("P"));
}

// ---- The HP guard ------------------------------------------------------------------------------------

TEST_F(EffectTest, DeterminationKeepsTheActorAtOneHP)
{
    // The first argument is the HP after the change and the second the HP before it. With no
    // guarding effect a fatal value passes through unchanged.
    EXPECT_EQ(Effects().CheckComaState(0, 10), 0);
    Row({.id = "Det", .type = EffectType::determination, .value = {5}, .value2 = {"Boost"}});
    Row({.id = "Boost"});
    Add("Det");
    // A change that leaves HP above zero must not use up the guard.
    EXPECT_EQ(Effects().CheckComaState(50, 60), 50);
    auto* det = Effects().GetEffectInst<Effect_determination>(EffectType::determination);
    EXPECT_FALSE(det->IsActivated());
    EXPECT_EQ(Effects().CheckComaState(0, 10), 1);
    EXPECT_TRUE(det->IsActivated());
    // The 5 seconds start at the fatal change, not when the effect is attached. The effect named
    // in the second value is attached at the same moment.
    EXPECT_EQ(det->RemainSec(), fixfloat(5));
    EXPECT_TRUE(Effects().HaveEffect("Boost"));
    EXPECT_EQ(Effects().CheckComaState(-20, 1), 1);
    // 50 ticks take 327650 raw off the 327680 of 5 seconds, so it needs the 51st. After that a
    // fatal value goes through again.
    TickEffects(51);
    EXPECT_FALSE(Effects().HaveEffect("Det"));
    EXPECT_EQ(Effects().CheckComaState(-20, 1), -20);
}

TEST_F(EffectTest, ComaActivatesAtTheFatalChangeAndHoldsOneHP)
{
    Row({.id = "Coma", .type = EffectType::coma, .value = {5}});
    Add("Coma");
    EXPECT_EQ(Effects().CheckComaState(30, 50), 30);
    EXPECT_FALSE(Effects().IsComa());
    renderer.events.clear();
    EXPECT_EQ(Effects().CheckComaState(0, 30), 1);
    EXPECT_TRUE(Effects().IsComa());
    // Activation reports one renderer event, made of the event name and the effect id, with no new
    // attach or apply.
    EXPECT_EQ(renderer.events, (std::vector<std::string>{"Coma Coma"}));
    EXPECT_EQ(Effects().CheckComaState(40, 1), 1);  // without canHeal a heal leaves 1
    TickEffects(51);
    EXPECT_FALSE(Effects().HaveEffect("Coma"));
}

TEST_F(EffectTest, ComaThatCanHealKeepsTheLargerHP)
{
    Row({.id = "Coma", .type = EffectType::coma, .value = {5}, .value3 = "canHeal,showGauge"});
    Add("Coma");
    // The activating change sets HP to 1 even though it was 2 before. Only later changes keep the
    // larger of the old and new HP.
    EXPECT_EQ(Effects().CheckComaState(-3, 2), 1);
    EXPECT_EQ(Effects().CheckComaState(-5, 1), 1);   // a hit leaves the HP as it was
    EXPECT_EQ(Effects().CheckComaState(20, 1), 20);  // a heal raises it
}

// ---- Stat queries ------------------------------------------------------------------------------------

TEST_F(EffectTest, QueriesWithoutEffectsReturnTheClampedPivot)
{
    EXPECT_EQ(Effects().GetMoveSpeed(fixfloat(3)), fixfloat(3));
    EXPECT_EQ(Effects().GetMoveSpeed(fixfloat(300)), fixfloat(100));
    // The lower bounds of range and turret speed lie just above zero, at about 0.1 and 0.01, so a
    // zero pivot does not come back as zero.
    EXPECT_EQ(Effects().GetAtkRange(fixfloat::Zero, nullptr), Raw(6553));
    EXPECT_EQ(Effects().GetTurretSpeed(fixfloat::Zero), Raw(655));
    EXPECT_EQ(Effects().GetRecoveryMp(fixfloat(500)), fixfloat(100));
    EXPECT_EQ(Effects().GetLifeDuration(fixfloat(5000)), fixfloat(1000));
    EXPECT_EQ(Effects().GetMaxHp(0), 1);
    EXPECT_EQ(Effects().GetCostMp(0, UnitType::infantry), 1);
    EXPECT_EQ(Effects().GetCloakDetect(), UnitTypeBits::none);
    EXPECT_FALSE(Effects().GetAtkHold());
}

struct ClampCase
{
    const char* rule;
    // Also picks the query that the switch in the test calls.
    EffectType type;
    EffectMethod method;
    float value;
    int32_t pivot;
    int32_t expected;
};

TEST_F(EffectTest, IntegerStatsAreRoundedAndBounded)
{
    // Worked through: 3 + 0.5 = 3.5 rounds to 4, 100 x (1 - 2) = -100 is raised to 1, and 100 x
    // 1.25 = 125. The CP and shield cases go below zero to show that nothing holds them there.
    const ClampCase cases[] = {
        {"cost at least 1", EffectType::costMp, EffectMethod::add, -10, 3, 1},
        {"cost at most 100", EffectType::costMp, EffectMethod::add, 200, 3, 100},
        {"cost rounds halves up", EffectType::costMp, EffectMethod::add, 0.5f, 3, 4},
        {"max HP at least 1", EffectType::maxHp, EffectMethod::ratio, -2, 100, 1},
        {"max HP ratio", EffectType::maxHp, EffectMethod::ratio, 0.25f, 100, 125},
        {"max MP at least 1", EffectType::maxMp, EffectMethod::add, -50, 10, 1},
        {"max CP has no bound", EffectType::maxCp, EffectMethod::add, -50, 10, -40},
        {"shield has no bound", EffectType::shieldHp, EffectMethod::add, -50, 10, -40},
    };
    for (const auto& c : cases) {
        // All cases reuse the id S. On the same actor a second Add would refresh the old effect
        // instead of attaching the new row.
        NewActor();
        Row({.id = "S", .type = c.type, .method = c.method, .value = {c.value}});
        Add("S");
        int32_t result = 0;
        switch (c.type) {
        case EffectType::costMp:
            result = Effects().GetCostMp(c.pivot, UnitType::infantry);
            break;
        case EffectType::maxHp:
            result = Effects().GetMaxHp(c.pivot);
            break;
        case EffectType::maxMp:
            result = Effects().GetMaxMp(c.pivot);
            break;
        case EffectType::maxCp:
            result = Effects().GetMaxCp(c.pivot);
            break;
        // Serves the shield case. A table entry of a type without its own case would land here and
        // be measured as a shield.
        default:
            result = Effects().GetShieldHp(c.pivot);
            break;
        }
        EXPECT_EQ(result, c.expected) << c.rule;
    }
}

TEST_F(EffectTest, CostFollowsTheCardUnitTypeFilter)
{
    // The filter is matched against the unit type of the card being paid for, which the query
    // receives: 5 - 2 = 3 for a heavy unit, and the full 5 for infantry.
    Row({.id = "Cheap", .type = EffectType::costMp, .value = {-2}, .target = UnitTypeBits::armor});
    Add("Cheap");
    EXPECT_EQ(Effects().GetCostMp(5, UnitType::infantry), 5);
    EXPECT_EQ(Effects().GetCostMp(5, UnitType::heavy), 3);
}

TEST_F(EffectTest, RotateSpeedOfZeroAndPositiveHealsAreZero)
{
    Row({.id = "Rot", .type = EffectType::rotateSpeed, .method = EffectMethod::absolute, .value = {5}});
    Row({.id = "Heal", .type = EffectType::healUp, .method = EffectMethod::ratio, .value = {0.5f}});
    Add("Rot");
    Add("Heal");
    // A unit that cannot rotate stays that way: even an absolute 5 does not lift a speed of zero.
    EXPECT_EQ(Effects().GetRotateSpeed(fixfloat::Zero), fixfloat::Zero);
    EXPECT_EQ(Effects().GetRotateSpeed(fixfloat(1)), fixfloat(5));
    EXPECT_EQ(Effects().GetSyncRotateSpeed(fixfloat(1), fixfloat(2)), fixfloat(10));
    // Heals are passed as negative amounts. A positive one gives zero instead of being scaled to
    // 7.5, while -10 grows by half to -15.
    EXPECT_EQ(Effects().GetHeal(fixfloat(5), nullptr, nullptr), fixfloat::Zero);
    EXPECT_EQ(Effects().GetHeal(fixfloat(-10), nullptr, nullptr), fixfloat(-15));
}

TEST_F(EffectTest, ValueIsReadAtTheActorLevelClampedAndAnEmptyListCountsAsZero)
{
    Row({.id = "Lv", .value = {1, 2, 3}});
    Row({.id = "None", .type = EffectType::trainingSpeed, .value = {}});
    // Levels count from 1, so level 3 reads the third value: 10 + 3 = 13. Level 0 falls back to
    // the first value and level 20 to the last.
    const struct
    {
        int32_t level;
        int32_t expected;
    } cases[] = {{0, 11}, {1, 11}, {3, 13}, {20, 13}};
    for (const auto& c : cases) {
        NewActor();
        ActorCompAccess::Level(Actor()) = c.level;
        Add("Lv");
        Add("None");
        EXPECT_EQ(Effects().GetMoveSpeed(fixfloat(10)), fixfloat(c.expected)) << "level " << c.level;
        EXPECT_EQ(Effects().GetTrainingSpeed(fixfloat(10)), fixfloat(10));
    }
}

// ---- Spawn effects and the battle tick ---------------------------------------------------------------

TEST_F(EffectTest, SpawnEffectsComeInOrderAndOnce)
{
    for (const char* id : {"U1", "U2", "S1", "T1", "E1", "R1"})
        Row({.id = id});
    // Covers blanks around an id, an empty entry and a repeated id: the blanks are trimmed, the
    // empty entry is skipped, and U1 attaches once.
    sheet->UnitData.at("US_Rifle")->effectIds = "U1, U2 ,,U1";
    // The spawn belongs to player 0 and takes the first entry only, so R1 must not appear. U2 is
    // already attached by then and keeps its earlier place.
    sheet->BattlePlayStyle.at("normal")->spawnEffect = {"T1,U2", "R1"};
    auto spawn = std::make_shared<SpawnData>(bm.GetPlayer(0), sheet->UnitData.at("US_Rifle").get(), 1, 1);
    spawn->SpawnEffectId = "S1";
    spawn->EntranceEffect = "E1";
    BareboneActor actor(spawn);
    std::vector<std::string> ids;
    for (const auto& [id, inst] : actor.EffectComp()->EffectDic())
        ids.push_back(id);
    // The order is the unit's own effects, the spawn effect, the play style's and then the
    // entrance effect. The dictionary is walked in attach order, which is what makes this
    // comparison possible.
    EXPECT_EQ(ids, (std::vector<std::string>{"U1", "U2", "S1", "T1", "E1"}));
}

TEST_F(EffectTest, SpawnedActorsCarryTheirUnitEffectsFromCreation)
{
    Row({.id = "Tough", .type = EffectType::maxHp, .value = {10}});
    Row({.id = "Brief", .duration = 0.2f});
    sheet->UnitData.at("US_Scout")->effectIds = "Tough,Brief";
    bm.SetPlayStyle("normal");
    bm.SetTutorialMode(true);
    bm.StartBattle();
    ActorComp* scout = nullptr;
    // Has to be set before the tick, since the queued spawn creates the actor there.
    renderer.onActorCreated = [&](ActorComp* actor) { scout = actor; };
    auto spawn = std::make_shared<SpawnData>(bm.GetPlayer(0), sheet->UnitData.at("US_Scout").get(), 1, 1);
    spawn->SetSpawnPos(OstrelLib::DVector2(fixfloat(1), fixfloat(-10)));
    bm.Command().EnqueueSpawn(spawn);
    bm.Tick(1, {});
    ASSERT_NE(scout, nullptr);
    EXPECT_EQ(scout->MaxHP(), 51 + 10);
    // HP starts at the raised maximum of 61 and not at the unit's own 51, so the effects must be
    // in place before the starting HP is set.
    EXPECT_EQ(scout->HP(), 51 + 10);
    // 0.2 seconds outlast a single tick of about 0.1.
    EXPECT_TRUE(scout->EffectComp()->HaveEffect("Brief"));
}

TEST_F(EffectTest, AnEffectRowWithoutKindEndsTheTickInTheGuard)
{
    Row({.id = "E_None", .type = EffectType::none});
    sheet->UnitData.at("US_Scout")->effectIds = "E_None";
    bm.SetPlayStyle("normal");
    bm.SetTutorialMode(true);
    bm.StartBattle();
    auto spawn = std::make_shared<SpawnData>(bm.GetPlayer(0), sheet->UnitData.at("US_Scout").get(), 1, 1);
    spawn->SetSpawnPos(OstrelLib::DVector2(fixfloat(1), fixfloat(-10)));
    bm.Command().EnqueueSpawn(spawn);
    // The effect factory throws while the spawn is carried out. The tick catches it and writes it
    // to the battle log, so the call returns normally.
    bm.Tick(1, {});
    const std::string& log = bm.Debug().GetMsg(BattleDebug::Type::Normal);
    EXPECT_NE(log.find("BM Exception : invalid effect type : none / "), std::string::npos) << log;
    // The battle has to go on after the caught error, with the tick counter still advancing.
    bm.Tick(2, {});
    EXPECT_EQ(bm.CurrentTick(), 2);
}

}  // namespace
}  // namespace Torka
