// Effect, road and lane skills, and the changeCard kind.
#include "CmdrSkillTestFixture.h"

#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/CmdrSkillEffect.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/EffectInst.h"

#include <gtest/gtest.h>

namespace Torka::Test {
namespace {

using OstrelLib::fixangle;
using OstrelLib::fixfloat;

// Adds one text line to events for each effect that an actor receives, as tick, effect id and unit
// id, for example "Attach 12 Blink Tank". Tests can then compare timing, order and number of
// attachments with a single list of strings.
class EffectRenderer : public SkillRenderer
{
public:
    void OnActorEffectAttach(ActorComp* actor, EffectInst* effect) override
    {
        events.push_back(fmt::format("Attach {} {} {}", actor->BM().CurrentTick(), effect->Data().id,
                                     actor->UnitData()->id));
    }
};

bool SameState(const OstrelLib::LRandom::Inst& a, const OstrelLib::LRandom::Inst& b)
{
    // Generators with the same two state words give the same draws from then on, so equality here
    // means that both have advanced by the same draws. The drawn values need not be known.
    return a.State().s0 == b.State().s0 && a.State().s1 == b.State().s1;
}

// Runs skills against two noop effects, which do nothing but be present or absent on an actor.
// Skills given to Start sit in the deck and are used by slot through Use; those built with Make
// are driven by calling Do on the instance, outside the deck.
class EffectSkillTest : public CmdrSkillTest
{
public:
    EffectRenderer effectRenderer;

    EffectSkillTest()
    {
        // Fx has duration 0 and is still attached after 60 ticks in the toggle test, so only a
        // skill takes it away there. Blink lasts 0.1 s, less than the five ticks between two
        // pulses of the lane skill.
        for (const auto& [id, seconds] : {std::pair{"Fx", 0.0f}, std::pair{"Blink", 0.1f}}) {
            auto effect = std::make_shared<EffectData>();
            effect->id = id;
            effect->type = EffectType::noop;
            effect->duration = seconds;
            sheet->EffectData[id] = effect;
        }
    }
    void Start(const std::vector<std::shared_ptr<CmdrSkillData>>& skills, int32_t cp = 5)
    {
        StartWith({"C_Tank"}, skills, cp);
        // Set after StartWith, so whatever the battle reports while starting is not in
        // effectRenderer.events. Seen reads that list.
        bm.SetRenderer(&effectRenderer);
    }
    ActorComp* Unit(const char* unit, OstrelLib::DVector2 at, int32_t player = 0)
    {
        // The unit is spawned straight through the battle's commands, without a card being played:
        // level 1, one member. Player 0 stands at negative y and player 1 at positive y in these
        // tests.
        auto spawn = std::make_shared<SpawnData>(bm.GetPlayer(player), sheet->UnitData.at(unit).get(), 1, 1);
        spawn->SetSpawnPos(at);
        return bm.Command().SpawnActor(spawn);
    }
    std::vector<std::string> Seen(const std::string& prefix) const
    {
        std::vector<std::string> out;
        // rfind with position 0 can match only at the very start, so an event that merely contains
        // the prefix further on is left out.
        for (const auto& e : effectRenderer.events)
            if (e.rfind(prefix, 0) == 0)
                out.push_back(e);
        return out;
    }
    static bool Has(const ActorComp* actor, const char* id) { return actor->EffectComp()->HaveEffect(id); }
    bool Use(MapEntrance* entrance = nullptr)
    {
        return Skills().UseSkill(0, At(0, 0), fixangle(), nullptr, entrance);
    }
    std::shared_ptr<CmdrSkillData> Toggle()
    {
        // With the 5 CP that Start gives, one use leaves 3. The effect runs for 5 s and the
        // recharge takes 3 s, so the tests can tell the two times apart.
        auto row = Row("Rage", CmdrSkillType::applyEffect, CmdrSkillKind::active, CmdrActionType::toggle);
        row->cpCost = 2;
        row->coolTime = 3.0f;
        row->value1 = 5.0f;
        row->effectId = "Fx";
        return row;
    }
};

// Switched off after 2 s, while blocked: the effect goes at once, nothing is paid, the last use stays and
// the recharge starts on that tick.
TEST_F(EffectSkillTest, AToggleSwitchedOffRemovesItsEffectAndRechargesFromThen)
{
    Start({Toggle()});
    ActorComp* tank = Unit("Tank", At(0, -5));
    ASSERT_TRUE(Use());
    // Kept to show below that switching off does not count as a new use.
    const int32_t usedAt = Skills().LastSkillUseTick();
    EXPECT_TRUE(Has(tank, "Fx"));
    EXPECT_EQ(Skills().CP()->Point(), 3);
    Tick(20);
    CmdrSkillInst* skill = Skills().GetActiveSkill(0);
    // The price reads 0 while the toggle is on, which is why the second press leaves the 3 CP
    // untouched.
    EXPECT_EQ(skill->GetCpCost(), 0);
    EXPECT_EQ(skill->Cooldown().Remain(), skill->Cooldown().Duration());  // held empty while it runs
    Skills().Block(fixfloat(10));
    ASSERT_TRUE(Use());
    EXPECT_FALSE(Has(tank, "Fx"));
    EXPECT_EQ(Skills().CP()->Point(), 3);
    EXPECT_EQ(Skills().LastSkillUseTick(), usedAt);
    EXPECT_FALSE(skill->IsToggleOn());
    Tick(1);
    // One tick takes 6553 raw from the recharge: 0.1 s is 6553.6 in units of 1/65536, cut to a
    // whole number. From 3 s, 196608 raw, 190055 are left.
    EXPECT_EQ(skill->Cooldown().Remain().RawValue(), skill->Cooldown().Duration().RawValue() - 6553);
}

// Left to run out (5 s: 56 ticks of the timer) the effect stays, and the recharge starts after it.
TEST_F(EffectSkillTest, AToggleLeftToRunOutKeepsItsEffect)
{
    Start({Toggle()});
    ActorComp* tank = Unit("Tank", At(0, -5));
    ASSERT_TRUE(Use());
    CmdrSkillInst* skill = Skills().GetActiveSkill(0);
    // Sixty ticks go past the 56 of the timer and leave a few for the recharge, so it must be
    // below its full length and the price must be back at 2.
    Tick(60);
    EXPECT_FALSE(skill->IsToggleOn());
    EXPECT_TRUE(Has(tank, "Fx"));
    EXPECT_LT(skill->Cooldown().Remain(), skill->Cooldown().Duration());
    EXPECT_EQ(skill->GetCpCost(), 2);
}

// "mainSide" with a limit of 1: only the left bunker; used again, the effect is first taken from every
// matching actor.
TEST_F(EffectSkillTest, ABaseSkillMovesItsEffect)
{
    auto row = Row("Bastion", CmdrSkillType::applyEffect, CmdrSkillKind::active, CmdrActionType::base);
    row->value2 = 1.0f;
    row->value3 = "mainSide";
    row->effectId = "Fx";
    Start({});
    auto skill = Make(row);
    EXPECT_EQ(dynamic_cast<CmdrSkill_applyEffect&>(*skill).BaseFilter(), CmdrTargetBase::mainSide);
    const BattlePlayTeam& team = Alice().PlayTeam();
    ASSERT_TRUE(skill->Do(At(0, 0), fixangle(), nullptr, nullptr));
    EXPECT_TRUE(Has(team.LeftBunker(), "Fx"));
    EXPECT_FALSE(Has(team.RightBunker(), "Fx"));
    // Put on by hand, beyond the limit of 1. The limit holds for applying only: the next use has
    // to strip this bunker as well, although it gives the effect to the left one alone.
    team.RightBunker()->EffectComp()->AddEffect("Fx", EffectParam());
    ASSERT_TRUE(skill->Do(At(0, 0), fixangle(), nullptr, nullptr));
    EXPECT_TRUE(Has(team.LeftBunker(), "Fx"));
    EXPECT_FALSE(Has(team.RightBunker(), "Fx"));
}

// randomEnemy: one draw of the battle's generator when applying and one more when removing.
TEST_F(EffectSkillTest, ARandomEnemyIsDrawnWhenApplyingAndAgainWhenRemoving)
{
    auto row = Toggle();
    row->targetPlayer = TargetPlayer::randomEnemy;
    Start({});
    auto skill = Make(row);
    ActorComp* enemy = Unit("Tank", At(0, 5), 1);
    // The first pass switches the toggle on, the second switches it off on the same instance, so
    // the order of the two values matters.
    for (bool on : {true, false}) {
        // A copy of the battle's generator, so drawing from it does not advance the battle's own.
        // After one draw on the copy, the states agree only if the skill drew once too; a skill
        // that remembered its target instead of drawing again would fail the second pass.
        OstrelLib::LRandom::Inst expected = bm.Random();
        expected.SelectAny(std::vector<int>{1});
        ASSERT_TRUE(skill->Do(At(0, 0), fixangle(), nullptr, nullptr));
        EXPECT_TRUE(SameState(expected, bm.Random())) << on;
        EXPECT_EQ(Has(enemy, "Fx"), on);
    }
}

// 3 s from tick T: T, T + 5, ..., T + 30; the 31st tick of the time limit still has 18 raw left.
TEST_F(EffectSkillTest, ALaneEffectComesSevenTimesInThreeSeconds)
{
    auto row = Row("Lane", CmdrSkillType::effectLane, CmdrSkillKind::active, CmdrActionType::lane);
    row->cpCost = 1;
    // The 18 raw come from 3 s being 196608 raw: thirty ticks of 6553 take 196590. That remainder
    // keeps the limit open for the pulse at T + 30.
    row->value1 = 3.0f;
    row->target = UnitTypeBits::heavy;  // not the bunker in the lane
    row->effectId = "Blink";
    Start({row});
    Unit("Tank", At(-5, -5));
    // Both tanks would be logged with the same text, so a pulse that reached this lane too would
    // show as doubled lines.
    Unit("Tank", At(5, -5));  // the right lane
    Tick(1);
    ASSERT_TRUE(Use(bm.MapDesign().GetEntrance(0)));  // blue's left side road
    // The first pulse falls on the tick after the press, hence the + 1.
    const int32_t used = bm.CurrentTick() + 1;
    Tick(40);
    std::vector<std::string> expected;
    for (int32_t k = 0; k <= 30; k += 5)
        expected.push_back(fmt::format("Attach {} Blink Tank", used + k));
    EXPECT_EQ(Seen("Attach"), expected);
}

TEST_F(EffectSkillTest, ALaneAtXZeroIsTheRightOne)
{
    auto row = Row("Lane", CmdrSkillType::effectLane, CmdrSkillKind::active, CmdrActionType::lane);
    row->effectId = "Blink";
    Start({});
    auto skill = Make(row);
    auto& lane = dynamic_cast<CmdrSkill_effectLane&>(*skill);
    // Without an entrance there is no lane to choose, and the skill refuses.
    EXPECT_FALSE(lane.Do(At(0, 0), fixangle(), nullptr, nullptr));
    // The side follows the sign of the entrance's x: -0.5 is left, while 0 itself counts as right.
    for (const auto& [x, area] : {std::pair{0.0f, GridArea::Right}, std::pair{-0.5f, GridArea::Left}}) {
        ASSERT_TRUE(lane.Do(At(0, 0), fixangle(), nullptr, MapEntrance::Make(&bm, At(x, -10), fixangle())));
        EXPECT_EQ(lane.TargetLane(), area) << x;
    }
}

// With empty value3 and target 0 every new unit of the covered players gets the effect: the own player's
// unless limited to the enemy, the enemy's when limited to it; with ids only those units.
TEST_F(EffectSkillTest, SpawnEffectsMarkTheNewUnitsOfTheCoveredPlayers)
{
    const struct
    {
        TargetTeam area;
        const char* ids;
        bool own;
        bool jeep;
        bool enemy;
    } cases[] = {
        {TargetTeam::none, "", true, true, false},
        {TargetTeam::ally, "", true, true, false},
        {TargetTeam::enemy, "", false, false, true},
        {TargetTeam::none, "Jeep", false, true, false},
    };
    for (const auto& c : cases) {
        // Each case gets a battle of its own, so neither the passive skill nor the units of one
        // case can affect the next.
        World<EffectSkillTest> t;
        auto row = t.Row("Mark", CmdrSkillType::spawnEffect, CmdrSkillKind::passive);
        row->areaLimit = c.area;
        row->value3 = c.ids;
        row->effectId = "Fx";
        t.Start({row});
        // The ids are part of the label because the area none occurs in two cases.
        const std::string what =
            fmt::format("{} \"{}\"", OstrelLib::LEnum<TargetTeam>::ToString(c.area), c.ids);
        EXPECT_EQ(Has(t.Unit("Tank", At(0, -5)), "Fx"), c.own) << what;
        EXPECT_EQ(Has(t.Unit("Jeep", At(2, -5)), "Fx"), c.jeep) << what;
        EXPECT_EQ(Has(t.Unit("Tank", At(0, 5), 1), "Fx"), c.enemy) << what;
    }
}

TEST_F(EffectSkillTest, DisableRoadIsRefusedWhenEverySideRoadIsBlocked)
{
    auto row = Row("Close", CmdrSkillType::disableRoad, CmdrSkillKind::active, CmdrActionType::button);
    row->areaLimit = TargetTeam::enemy;
    row->value1 = 5.0f;
    Start({});
    auto skill = Make(row);
    // Blue owns the skill, so a limit to the enemy resolves to red, and red's two side roads are
    // the ones to be closed.
    EXPECT_EQ(skill->TargetBattleTeam(), BattleTeam::red);
    const auto sides = bm.MapDesign().GetEntrance(BattleTeam::red, {MapItemType::side});
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_TRUE(skill->CheckSelectable());
    ASSERT_TRUE(skill->Do(At(0, 0), fixangle(), nullptr, nullptr));
    for (const MapEntrance* side : sides)
        EXPECT_TRUE(side->Blocked());
    EXPECT_FALSE(skill->CheckSelectable());
    // Exactly one notice: the refused check sends it, while the earlier successful check and the
    // use send none.
    EXPECT_EQ(Seen("Notify"), std::vector<std::string>{"Notify Alice NoDisableRoad"});
}

// The deck holds the changed card from the start; both tables know the change.
TEST_F(EffectSkillTest, AChangeCardSkillChangesTheDeckBeforeItIsBuilt)
{
    auto row = Row("Swap", CmdrSkillType::changeCard, CmdrSkillKind::passive);
    row->value3 = "C_Tank -> C_Jeep";
    StartWith({"C_Tank", "C_Mix"}, {row});
    EXPECT_EQ(Deck().Cards()[0]->Id(), "C_Jeep");
    // The two tables answer opposite questions: CardChange leads from the old id to the new one,
    // CardChange2 from the new id back to the old.
    EXPECT_EQ(Skills().CardChange().GetChangedCard("C_Tank"), "C_Jeep");
    EXPECT_EQ(Skills().CardChange2().GetOriginCardId("C_Jeep"), "C_Tank");
    // The skill is passive and takes no active slot, so slot 0 stays empty.
    EXPECT_FALSE(Skills().GetActiveSkill(0));
}

}  // namespace
}  // namespace Torka::Test
