/*
 * Checks the commander skill kinds one by one: cooldown and target rules of the instances, then
 * strikes, deployments and passive skills. A test fills a data row and starts the battle with
 * StartWith. It then either puts the row in the deck and goes through Skills(), or builds an
 * instance with Make and calls it directly, outside the deck's slots and payment. Make comes after
 * StartWith in every test. Results are read from the renderer's event strings, from the spawn
 * requests in Queue() and from the point pools; a tick stands for 0.1 s.
 */
#include "ActorCompAccess.h"
#include "CmdrSkillTestFixture.h"

#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/CmdrSkillDeploy.h"
#include "Scripts/Battle/CmdrSkillPassive.h"
#include "Scripts/Battle/CmdrSkillStrike.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/Const.h"

#include <gtest/gtest.h>

namespace Torka::Test {
namespace {

using OstrelLib::fixangle;
using OstrelLib::fixfloat;

using SkillKindTest = CmdrSkillTest;

// ---- Instances ----

TEST_F(SkillKindTest, TheCooldownPoolFollowsCoolTimeCostAndStackCount)
{
    StartWith({"C_Tank"}, {});
    // No coolTime is set here, yet the pool still gets a duration of one tick, 0.1 s. A skill that
    // costs CP starts with its charge ready.
    auto quick = Row("Quick", CmdrSkillType::deployUnit, CmdrSkillKind::active, CmdrActionType::ground);
    quick->cpCost = 1;
    const auto q = Make(quick);
    EXPECT_EQ(q->Cooldown().Duration().RawValue(), 6553);  // 0.1 s
    EXPECT_EQ(q->Cooldown().Point(), 1);
    EXPECT_EQ(q->Cooldown().MaxPoint(), 1);

    // Without a CP cost the recharge is the only limit, so the pool starts empty and the first use
    // has to wait.
    auto charges = Row("Charges", CmdrSkillType::deployUnit, CmdrSkillKind::active, CmdrActionType::ground);
    charges->coolTime = 1.0f;
    charges->stackCount = 3;
    const auto c = Make(charges);
    EXPECT_TRUE(c->NoCostSkill());
    EXPECT_EQ(c->Cooldown().Point(), 0);
    EXPECT_TRUE(c->IsCoolRemain());
    // Fifty ticks are 5 s, more than three charges of 1 s need, so this also shows that the pool
    // stops at 3.
    for (int i = 0; i < 50; ++i)
        c->Cooldown().Tick();
    EXPECT_EQ(c->Cooldown().Point(), 3);
}

TEST_F(SkillKindTest, TargetZeroMatchesEveryTypeAndEightOnlyBuildings)
{
    StartWith({"C_Tank"}, {});
    // A row without a target means no filter. Read as a plain set of bits it would match nothing.
    const auto any = Make(Row("Any", CmdrSkillType::deployUnitDeath, CmdrSkillKind::passive));
    auto row = Row("Buildings", CmdrSkillType::deployUnitDeath, CmdrSkillKind::passive);
    row->target = UnitTypeBits::building;
    const auto buildings = Make(row);
    for (const UnitType type :
         {UnitType::infantry, UnitType::light, UnitType::heavy, UnitType::building, UnitType::object}) {
        EXPECT_TRUE(any->CheckUnitType(type));
        EXPECT_EQ(buildings->CheckUnitType(type), type == UnitType::building);
    }
}

TEST(CmdrSkillInstKinds, KindNoneFailsWithItsName)
{
    try {
        CmdrSkillInst::Create(CmdrSkillType::none);
        // Reached only if Create returns normally; without this line the test would pass when no
        // error is raised at all.
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Invalid skill type : none");
    }
    // Every kind of the 27 has its class.
    for (int32_t kind = 1; kind <= 27; ++kind)
        EXPECT_TRUE(CmdrSkillInst::HasKind(static_cast<CmdrSkillType>(kind))) << kind;
}

// ---- Strikes ----

// A at (1, 2), B at (3, 4), value2 0.5: A inside the command, B five ticks later; red's are mirrored.
TEST_F(SkillKindTest, DesignatedShotsFireInListOrderAndMirrorForRed)
{
    auto row = Row("Barrage", CmdrSkillType::weaponAttack, CmdrSkillKind::active, CmdrActionType::button);
    row->value2 = 0.5f;
    // Shots are separated by "+", and each is a weapon followed by its x and y. The point passed
    // to Do plays no part in where these land.
    row->value3 = "W_A,1,2+W_B,3,4";
    StartWith({"C_Tank"}, {});
    // Moves the clock to tick 2, so the expected times show that the delay counts from the command
    // and not from the start of the battle: 2 + 5 = 7.
    Tick(2);
    const auto blue = Make(row, 0);
    const auto red = Make(row, 1);
    ASSERT_TRUE(blue->Do(At(0, 0), fixangle(), nullptr, nullptr));
    ASSERT_TRUE(red->Do(At(0, 0), fixangle(), nullptr, nullptr));
    Tick(5);
    EXPECT_EQ(Events("Splash"), (std::vector<std::string>{"Splash 2 W_A 1 2", "Splash 2 W_A -1 -2",
                                                          "Splash 7 W_B 3 4", "Splash 7 W_B -3 -4"}));
}

TEST_F(SkillKindTest, AMarkDeadBeforeTheCommandLeavesTheShotAtTheCommandsPoint)
{
    auto row =
        Row("Mortar", CmdrSkillType::weaponAttack, CmdrSkillKind::active, CmdrActionType::ground_or_unit);
    row->value3 = "W_A";
    StartWith({"C_Tank"}, {});
    ActorComp* mark = bm.GetPlayTeam(BattleTeam::red)->LeftBunker();
    const auto skill = Make(row);
    ASSERT_TRUE(skill->Do(At(2, 3), fixangle(), mark, nullptr));
    // Set directly and with no tick in between, so the mark is dead by its hit points while still
    // standing in the battle when the second command names it.
    ActorCompAccess::HP(*mark) = 0;
    ASSERT_TRUE(skill->Do(At(2, 3), fixangle(), mark, nullptr));
    // The first shot goes to the living bunker at (-8, 15). The second finds the mark dead and
    // falls back to (2, 3), the point given with the command; it is not refused.
    EXPECT_EQ(Events("Splash"), (std::vector<std::string>{"Splash 0 W_A -8 15", "Splash 0 W_A 2 3"}));
}

// Shots of weaponAttackTarget: value2 rounds halves to even; each aim is 0.5 s (W_A's atkSpeed) after
// the one before, each hit 1 s after its aim.
TEST_F(SkillKindTest, TargetShotsRoundHalvesToEvenAndAHitLandsWhereItsTargetDied)
{
    // The two values together pin the rule: 2.5 would give 3 if halves went up, and 3.5 would give
    // 3 if the fraction were cut off.
    for (const auto& [value2, shots] : {std::pair{2.5f, 2u}, std::pair{3.5f, 4u}}) {
        World<CmdrSkillTest> t;
        auto row = t.Row("Sniper", CmdrSkillType::weaponAttackTarget, CmdrSkillKind::active,
                         CmdrActionType::ground_or_unit);
        row->value1 = 1.0f;
        row->value2 = value2;
        row->value3 = "W_A";
        t.StartWith({"C_Tank"}, {});
        const auto skill = t.Make(row);
        EXPECT_FALSE(skill->Do(At(0, 0), fixangle(), nullptr, nullptr));  // nothing marked
        ActorComp* mark = t.bm.GetPlayTeam(BattleTeam::red)->RightBunker();
        ASSERT_TRUE(skill->Do(At(0, 0), fixangle(), mark, nullptr));
        // Long enough for the longest case: four aims, five ticks apart, end near tick 15, and the
        // last hit follows ten ticks later.
        t.Tick(40);
        EXPECT_EQ(t.Events("Aim").size(), shots) << value2;
        EXPECT_EQ(t.Events("Aim").front(), "Aim 0");
    }
    // The target dies after the first aim: its hit still lands where it stood, and no later shot aims.
    auto row = Row("Sniper", CmdrSkillType::weaponAttackTarget, CmdrSkillKind::active,
                   CmdrActionType::ground_or_unit);
    row->value1 = 1.0f;
    row->value2 = 3.0f;
    row->value3 = "W_A";
    StartWith({"C_Tank"}, {});
    ActorComp* mark = bm.GetPlayTeam(BattleTeam::red)->RightBunker();
    const auto skill = Make(row);
    ASSERT_TRUE(skill->Do(At(0, 0), fixangle(), mark, nullptr));
    // Two ticks put the death between the first aim at tick 0 and the second, due at tick 5.
    Tick(2);
    ActorCompAccess::HP(*mark) = 0;
    Tick(40);
    EXPECT_EQ(Events("Aim"), std::vector<std::string>{"Aim 0"});
    // The aim at tick 0 plus 1 s gives tick 10. The place is that of the right bunker, (8, 15),
    // not the command's point (0, 0).
    EXPECT_EQ(Events("Splash"), std::vector<std::string>{"Splash 10 W_A 8 15"});
}

TEST_F(SkillKindTest, RandomStrikesComeOnTheEleventhTickThenEveryTen)
{
    auto row = Row("Rnd", CmdrSkillType::weaponAttackRnd, CmdrSkillKind::passive);
    row->value1 = 1.0f;
    row->value3 = "W_A";
    row->areaLimit = TargetTeam::enemy;
    StartWith({"C_Tank"}, {});
    // This instance is outside the deck, so only the loop below advances it. The battle itself is
    // not ticked, which is why the loop's own counter is recorded.
    const auto skill = Make(row);
    std::vector<int32_t> strikes;
    for (int32_t tick = 1; tick <= 31; ++tick) {
        const std::size_t before = Events("Splash").size();
        skill->Tick();
        if (Events("Splash").size() > before)
            strikes.push_back(tick);
    }
    // Ten ticks of 6553 raw make 65530, which is 6 short of 1 s, so the first strike needs an
    // eleventh. If each interval began again from zero, the second would come at 22, not at 21.
    EXPECT_EQ(strikes, (std::vector<int32_t>{11, 21, 31}));
}

// ---- Deployments ----

TEST_F(SkillKindTest, DeployUnitMakesARequestPerGroupEachHalfAUnitFurther)
{
    auto row = Row("Drop", CmdrSkillType::deployUnit, CmdrSkillKind::active, CmdrActionType::ground);
    // Three groups give three requests, not five: the number after "*" becomes the UnitCount of
    // its own request.
    row->value3 = "US_Rifle*3+Jeep+Tank";
    StartWith({"C_Tank"}, {});
    const auto skill = Make(row);
    ASSERT_TRUE(skill->Do(At(-6, -4), fixangle(), nullptr, nullptr));
    ASSERT_EQ(Queue().size(), 3u);
    EXPECT_EQ(Queue()[0]->UnitCount, 3);
    EXPECT_EQ(Queue()[0]->DeployMarking.Vector, At(-6, -4));
    for (std::size_t i = 1; i < 3; ++i) {
        const fixfloat step =
            (Queue()[i]->DeployMarking.Vector - Queue()[i - 1]->DeployMarking.Vector).Length();
        // Half a unit is 32768 raw. The margin of 64 raw allows for rounding in the fixed-point
        // length.
        EXPECT_NEAR(step.RawValue(), 32768, 64) << i;
        // The later groups all point to the first request, not to the one just before them.
        EXPECT_EQ(Queue()[i]->PrimarySpawn, Queue()[0]);
    }
}

// value2 2.5 rounds halves up to 3 drops over value1 2 s: at once, after 6 and after 13 ticks.
TEST_F(SkillKindTest, ActiveRandomDropsRoundHalvesUpAndSpreadOverTheTime)
{
    auto row = Row("Para", CmdrSkillType::deployUnitRnd, CmdrSkillKind::active, CmdrActionType::button);
    row->value1 = 2.0f;
    // The gap is 2 s / 3, about 6.67 ticks. Multiples of it are cut to whole ticks: 6.67 gives 6
    // and 13.3 gives 13.
    row->value2 = 2.5f;
    row->value3 = "US_Rifle*2";
    row->areaLimit = TargetTeam::ally;
    StartWith({"C_Tank"}, {});
    std::vector<int32_t> drops;
    skillRenderer.onActorCreated = [&](ActorComp* actor) {
        // The callback runs for each actor, and a drop brings two, so a tick equal to the last one
        // noted is skipped.
        if (actor->UnitData()->id == "US_Rifle" && (drops.empty() || drops.back() != bm.CurrentTick()))
            drops.push_back(bm.CurrentTick());
    };
    const auto skill = Make(row);
    ASSERT_TRUE(skill->Do(At(0, 0), fixangle(), nullptr, nullptr));
    // Only the first drop is requested by the command itself; the later ones are made as their
    // times come.
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_LT(Queue()[0]->SpawnPos.Y, fixfloat::Zero);  // the own side
    Tick(20);
    // The first drop is queued at tick 0 and its actors appear when tick 1 runs, while the others
    // appear at 6 and 13.
    EXPECT_EQ(drops, (std::vector<int32_t>{1, 6, 13}));
}

// A hand of a tank (4 MP), a building, a mirror holding an infantry card (2 MP) and a spell: the tank and
// the mirror's copy deploy, their 6 MP give the effect and the cooldown 1.5 s x 6, and only their
// positions change.
TEST_F(SkillKindTest, DeployUnitAllDeploysTheUnitCardsOfTheHandAndSumsTheirCosts)
{
    auto row = Row("All", CmdrSkillType::deployUnitAll, CmdrSkillKind::active, CmdrActionType::button);
    // Seconds of cooldown per MP deployed, so the length is known only after the hand has been
    // gone through: (4 + 2) x 1.5 = 9.
    row->value1 = 1.5f;
    row->effectId = "Fx";
    auto effect = std::make_shared<EffectData>();
    effect->id = "Fx";
    effect->type = EffectType::noop;
    sheet->EffectData["Fx"] = effect;
    StartWith({"C_Tank", "C_Bunker", "C_Mirror", "C_Bomb", "C_Mix", "C_Jeep", "C_Dear", "C_Rain"}, {row});
    // The mirror copies the card used last, so one has to be named before the hand is deployed.
    Deck().SetLastUsedCard(sheet->CardData.at("C_Para"));
    Tick(1);
    // Guards the setup: the mirror must really hold a card here, or the second request expected
    // below would have no source.
    ASSERT_NE(CardDeckInst::GetMirroredCard(Deck().GetCard(2)), nullptr);
    CmdrSkillInst* skill = Skills().GetActiveSkill(0);
    ASSERT_TRUE(skill->CheckUsable());
    ASSERT_TRUE(skill->Do(At(0, 0), fixangle(), nullptr, nullptr));
    std::vector<std::string> hand;
    for (int32_t p = 0; p < 4; ++p)
        hand.push_back(Deck().GetCard(p)->Id());
    // Positions 0 and 2 take the next cards of the deck, C_Mix and C_Jeep. The building and the
    // spell stay where they were.
    EXPECT_EQ(hand, (std::vector<std::string>{"C_Mix", "C_Bunker", "C_Jeep", "C_Bomb"}));
    ASSERT_EQ(Queue().size(), 2u);
    EXPECT_EQ(Queue()[0]->UnitData->id, "Tank");
    EXPECT_EQ(Queue()[1]->UnitData->id, "Para");
    EXPECT_EQ(skill->Cooldown().Duration(), fixfloat::FromFloat(9.0f));
    // Deploying the hand this way does not count as playing cards, so what a mirror would copy
    // next is unchanged.
    EXPECT_EQ(Deck().LastUsedCard()->id, "C_Para");
    std::vector<std::string> effects;
    for (const EffectInst* e : Alice().EffectComp()->GetAttachedEffects())
        effects.push_back(e->Data().id);
    // Searched for rather than compared as a whole list, so other effects on the player do not
    // matter.
    EXPECT_NE(std::find(effects.begin(), effects.end(), "Fx"), effects.end());
}

// Blue's glider from hand position 3 with only red's left bunker standing lands above it at x = -side.
TEST_F(SkillKindTest, TheGliderLandsByTheStandingEnemyBunker)
{
    StartWith({"C_Tank"}, {});
    ActorCompAccess::HP(*bm.GetPlayTeam(BattleTeam::red)->RightBunker()) = 0;
    // side 8, bldMargin y 2.5: y = 24 - 2.5 - 1.
    EXPECT_EQ(CmdrSkill_deployUnitAll::GliderEntrance(Alice(), 3)->Pos, At(-8, 20.5f));
    // The hand position is only a preference: with one bunker standing, positions 0 and 3 lead to
    // the same place.
    EXPECT_EQ(CmdrSkill_deployUnitAll::GliderEntrance(Alice(), 0)->Pos, At(-8, 20.5f));
    ActorCompAccess::HP(*bm.GetPlayTeam(BattleTeam::red)->LeftBunker()) = 0;
    // With both bunkers down there is no side to choose, and the glider comes in on the centre
    // line at the same height.
    EXPECT_EQ(CmdrSkill_deployUnitAll::GliderEntrance(Alice(), 3)->Pos, At(0, 20.5f));
    // Red's from position 0 prefers blue's right bunker, seen from red its left: x = +side, mirrored.
    EXPECT_EQ(CmdrSkill_deployUnitAll::GliderEntrance(*bm.GetPlayer(1), 0)->Pos, At(8, -20.5f));
}

TEST_F(SkillKindTest, AutoDeployWithoutAnUnblockedBackEntranceSkipsTheSpawn)
{
    StartWith({"C_Tank"}, {});
    // Parsed once and used for both spawns, so the two calls differ only in the state of the
    // entrances.
    const UnitSpawnParam units("US_Rifle*2");
    CmdrSkill_deployUnitAuto::Spawn(Alice(), units, 1, "");
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(Queue()[0]->Entrance->LinkTo, MapItemType::back);
    for (MapEntrance* back : bm.MapDesign().GetEntrance(BattleTeam::blue, {MapItemType::back}))
        back->Block(fixfloat(10));
    CmdrSkill_deployUnitAuto::Spawn(Alice(), units, 1, "");
    // The size stays at 1: the spawn is dropped, and no other kind of entrance is taken in place
    // of the back one.
    EXPECT_EQ(Queue().size(), 1u);
}

// ---- Passive skills ----

// Armed at press: two unit cards within 50 ticks get the extras, a third none; a card at press + 50 none.
TEST_F(SkillKindTest, AnArmedAddServesTwoCardsWithinItsWindow)
{
    auto row = Row("Add", CmdrSkillType::deployUnitAdd, CmdrSkillKind::active, CmdrActionType::button);
    row->cpCost = 1;
    row->value1 = 5.0f;
    row->value2 = 2.0f;
    row->value3 = "US_Scout";
    StartWith({"C_Tank"}, {row});
    const UnitData* tank = sheet->UnitData.at("Tank").get();
    // Gives the number of requests that one card adds. The card's own unit is not queued by
    // AdditionalDeploy, so the growth is the extras alone.
    const auto deployCard = [&] {
        const std::size_t before = Queue().size();
        Skills().AdditionalDeploy(tank, At(0, -5), nullptr, bm.MapDesign().GetEntrance(8), 0.0f);
        return Queue().size() - before;
    };
    ASSERT_TRUE(Skills().UseSkill(0, At(0, 0), fixangle(), nullptr, nullptr));
    EXPECT_EQ(deployCard(), 1u);
    // The window of 5 s is 50 ticks, so 49 is the last step that is still inside it.
    Tick(49);
    EXPECT_EQ(deployCard(), 1u);
    // The time has not run out yet; this card gets nothing because both units of value2 have been
    // served.
    EXPECT_EQ(deployCard(), 0u);

    auto* add = dynamic_cast<CmdrSkill_deployUnitAdd*>(Skills().GetActiveSkill(0));
    ASSERT_NE(add, nullptr);
    // Arms the deck's own instance again by calling it directly, so the slot's recharge and price
    // do not stand in the way.
    ASSERT_TRUE(add->Do(At(0, 0), fixangle(), nullptr, nullptr));
    Tick(50);
    EXPECT_EQ(deployCard(), 0u);
    // The end of the window leaves the count at 2. A positive count alone therefore does not mean
    // that the skill is still armed.
    EXPECT_EQ(add->RemainUnit(), 2);
}

TEST_F(SkillKindTest, APassiveAddWithACostLimitIgnoresCheaperCards)
{
    auto row = Row("Escort", CmdrSkillType::deployUnitAdd, CmdrSkillKind::passive);
    // For this passive row value2 is the lowest card cost that brings extras, while the armed kind
    // above reads the same field as a number of units.
    row->value2 = 4.0f;
    row->value3 = "US_Scout*2";
    // The cost is looked up through the unit's card, so both units get one with a known price. The
    // limit is inclusive: 3 is below 4 and brings nothing, 4 brings the extras.
    AddCard(*sheet, "Jeep", CardType2::normal, "Jeep", 3);
    AddCard(*sheet, "Tank", CardType2::normal, "Tank", 4);
    StartWith({"C_Tank"}, {row});
    for (const auto& [unit, extras] : {std::pair{"Jeep", 0u}, std::pair{"Tank", 1u}}) {
        const std::size_t before = Queue().size();
        Skills().AdditionalDeploy(sheet->UnitData.at(unit).get(), At(0, -5), nullptr,
                                  bm.MapDesign().GetEntrance(8), 0.0f);
        EXPECT_EQ(Queue().size() - before, extras) << unit;
    }
    EXPECT_TRUE(Queue().back()->HideActivateTimer);
    // "US_Scout*2" is a single group, so the two scouts share one request.
    EXPECT_EQ(Queue().back()->UnitCount, 2);
}

// SafeCeil: 0.5 x 3 = 1.5 gives 2; 0.34 x 3 = 1.0199... gives 2.
TEST_F(SkillKindTest, CpToMpRoundsTheRefundUp)
{
    // The second ratio is the telling one: 0.34 is stored as 22282 raw, times 3 is 66846, just
    // above 65536. Rounding to the nearest would give 1, while 0.5 gives 2 either way.
    for (const auto& [ratio, mp] : {std::pair{0.5f, 2}, std::pair{0.34f, 2}}) {
        World<CmdrSkillTest> t;
        auto row = t.Row("Refund", CmdrSkillType::cpToMp, CmdrSkillKind::passive);
        row->value1 = ratio;
        t.StartWith({"C_Tank"}, {row});
        // Emptied first, so the points read afterwards are the refund alone.
        t.Deck().MP().SetPoint(0);
        t.Skills().CpToMp(3);
        EXPECT_EQ(t.Deck().MP().Point(), mp) << ratio;
        EXPECT_EQ(t.Events("Point"), std::vector<std::string>{fmt::format("Point MP {}", mp)}) << ratio;
    }
}

TEST_F(SkillKindTest, MpSpawnsCountTheMpOfCardsAndAStepBelowOneNeverSpawns)
{
    auto row = Row("Levy", CmdrSkillType::deployUnitMp, CmdrSkillKind::passive);
    row->value1 = 3.0f;
    row->value3 = "US_Rifle";
    StartWith({"C_Tank"}, {row});
    Skills().SpawnOnMp(2);
    EXPECT_TRUE(Queue().empty());
    // 2 + 2 = 4 reaches the step of 3 once, which gives one spawn and carries 1 over to the next
    // cards.
    Skills().SpawnOnMp(2);
    EXPECT_EQ(Queue().size(), 1u);
    EXPECT_EQ(
        dynamic_cast<CmdrSkill_deployUnitMp*>(Skills().FindSkill(CmdrSkillType::deployUnitMp))->UsedMp(), 1);

    row->value1 = 0.4f;  // rounds to 0
    const auto never = Make(row);
    // Seven MP would pass any small step many times. A step of 0 has to be caught before counting,
    // since every amount reaches it.
    dynamic_cast<CmdrSkill_deployUnitMp&>(*never).SpawnOnMp(7);
    EXPECT_EQ(Queue().size(), 1u);
}

TEST_F(SkillKindTest, DeathSpawnsComeWhereTheActorFellFacingItsWay)
{
    auto row = Row("Revenge", CmdrSkillType::deployUnitDeath, CmdrSkillKind::passive);
    row->value3 = "US_Scout*2";
    row->target = UnitTypeBits::heavy;
    StartWith({"C_Tank"}, {row});
    auto spawn = std::make_shared<SpawnData>(&Alice(), sheet->UnitData.at("Tank").get(), 1, 1);
    // An uneven position and a turned direction, so a request that fell back to the centre or to a
    // default facing would be noticed.
    spawn->SetSpawnPos(At(3, -7), fixangle::D90);
    ActorComp* tank = bm.Command().SpawnActor(spawn);
    ActorComp* base = Alice().PlayTeam().MainBase();
    Skills().OnActorDeath(base);  // a building: not the skill's type
    EXPECT_TRUE(Queue().empty());
    // The hook is called by hand and the tank's hit points are not touched, so the request can
    // come only from this call.
    Skills().OnActorDeath(tank);
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(Queue()[0]->SpawnPos, At(3, -7));
    EXPECT_EQ(Queue()[0]->SpawnDir, fixangle::D90);
    EXPECT_EQ(Queue()[0]->UnitCount, 2);
}

// A strike whose weapon is missing is paid like any other, fires nothing and names the weapon in the log.
TEST_F(SkillKindTest, AStrikeWithoutItsWeaponIsPaidAndNamesTheWeapon)
{
    auto row = Row("Dud", CmdrSkillType::weaponAttack, CmdrSkillKind::active, CmdrActionType::ground);
    row->cpCost = 2;
    row->value3 = "W_Gone";
    // Starts with 3 CP; the cost of 2 leaves the 1 checked below.
    StartWith({"C_Tank"}, {row}, 3);
    // Success is asserted here because the missing weapon does not make the skill refuse: it shows
    // only when the shot is due to fire.
    ASSERT_TRUE(Skills().UseSkill(0, At(0, 5), fixangle(), nullptr, nullptr));
    EXPECT_EQ(Skills().CP()->Point(), 1);
    // Gives a shot that came late time to show up before the list is checked for being empty.
    Tick(5);
    EXPECT_TRUE(Events("Splash").empty());
    EXPECT_NE(bm.Debug().GetMsg(BattleDebug::Type::Normal).find("weapon \"W_Gone\" is not in WeaponData"),
              std::string::npos);
}

}  // namespace
}  // namespace Torka::Test
