/*
 * Plays single cards from a chosen eight-card deck and checks what each use leaves behind: queued
 * spawns, pending timers, spent MP, the card order and the notices. A test starts the battle
 * through the fixture, uses a card by its position in the hand and reads the state at once; ticks
 * run only where a mirror's copy or a spell's timer depends on them. Sheet changes meant for a
 * deck come before the start, because the deck is built from the sheet there. Positions are
 * compared exactly in fixed point, so random offsets are replayed from a copy of the battle's
 * generator instead of being given a tolerance.
 */
#include "CardTestFixture.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LInt.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattleUtilRandom.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Battle/SpellCardInst.h"
#include "Scripts/Battle/TileGrid.h"
#include "Scripts/Battle/WeaponInst.h"

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using namespace Torka::Test;

TEST_F(CardTest, NormalCardSpawnsOneRequestPerGroupAroundTheTarget)
{
    Start({"C_Mix", "C_Jeep", "C_Tank", "C_Rifle", "C_Tank", "C_Jeep", "C_Rifle", "C_Tank"});
    // Copied by value before the card is used, so it starts from the same state as the battle's
    // generator and can replay the card's draws. The calls below must keep the card's order, or
    // every later value differs.
    OstrelLib::LRandom::Inst expected = bm.Random();
    const DVector2 target = At(-3, -12);
    ASSERT_TRUE(Use(0, target));
    // The group choices first, one draw per group, then one direction for each item after the first.
    const int32_t first = expected.RandIndex(2);
    // A group with a single choice can only yield index 0, yet it still uses up a draw; leaving
    // these two calls out would shift both directions that follow.
    expected.RandIndex(1);
    expected.RandIndex(1);
    const DVector2 second = target + BattleUtil::RandDirection(expected) * fixfloat::Half;
    const DVector2 third = target + BattleUtil::RandDirection(expected) * fixfloat::Half;

    // The size is asserted, not just expected, because the loop below indexes the queue up to 2.
    ASSERT_EQ(Queue().size(), 3u);
    const struct
    {
        const char* unit;
        int32_t count;
        DVector2 target;
    } rows[] = {
        {first == 0 ? "US_Rifle" : "US_Scout", 1, target}, {"US_Scout", 1, second}, {"US_Rifle", 2, third}};
    for (std::size_t i = 0; i < 3; ++i) {
        const SpawnData& spawn = *Queue()[i];
        EXPECT_EQ(spawn.UnitData->id, rows[i].unit) << i;
        EXPECT_EQ(spawn.UnitCount, rows[i].count) << i;
        EXPECT_EQ(spawn.UnitLevel, 1) << i;
        EXPECT_EQ(spawn.DeployMarking.Vector, rows[i].target) << i;
        EXPECT_EQ(spawn.DeployMarking.Flag, MovingPos::Flags::Move) << i;
        EXPECT_EQ(spawn.SpawnIndex, static_cast<int32_t>(i));
        // The first item of a card leads: its own PrimarySpawn is null and the later items point
        // to it.
        EXPECT_EQ(spawn.PrimarySpawn, i == 0 ? nullptr : Queue()[0]) << i;
        // No entrance was given: the blue back entrance on the target's side (left, x < 0).
        ASSERT_NE(spawn.Entrance, nullptr);
        EXPECT_EQ(spawn.Entrance->LinkTo, MapItemType::back);
        EXPECT_LT(spawn.Entrance->Pos.X, fixfloat::Zero);
        EXPECT_EQ(spawn.AppearMode, AppearMode::MoveForward);
    }
    // Comparing the next value of both generators shows that the card drew neither more nor fewer
    // numbers than the replay, which the positions alone would not reveal.
    EXPECT_EQ(bm.Random().RandUInt64(), expected.RandUInt64());  // five draws in all
}

TEST_F(CardTest, DeployAnywhereCardDropsBehindTheTargetTowardsTheMarkedActor)
{
    Start({"C_Para", "C_Jeep", "C_Tank", "C_Rifle", "C_Tank", "C_Jeep", "C_Rifle", "C_Tank"});
    // The enemy main base serves as the marked actor; it must come back unchanged in the spawn's
    // DeployMarking.
    ActorComp* mark = bm.GetPlayTeam(BattleTeam::red)->MainBase();
    const DVector2 target = At(2, -4);
    ASSERT_TRUE(Use(0, target, 0, mark));
    ASSERT_EQ(Queue().size(), 1u);
    const SpawnData& spawn = *Queue()[0];
    // The unit starts one length behind the target, measured against the D0 direction, while
    // EntrancePos holds the target itself. A deploy-anywhere unit uses no road, hence the null
    // Entrance below.
    EXPECT_EQ(spawn.SpawnPos, target - DVector2::AngleVector(fixangle::D0) * fixfloat::One);
    EXPECT_EQ(spawn.EntrancePos, target);
    EXPECT_EQ(spawn.AppearMode, AppearMode::Parachute);
    EXPECT_EQ(spawn.DeployMarking.Actor, mark);
    EXPECT_EQ(spawn.Entrance, nullptr);
}

TEST_F(CardTest, MultiRoadCardSendsTheFifthItemToTheNearestEntranceAgain)
{
    Start({"C_Convoy", "C_Jeep", "C_Tank", "C_Rifle", "C_Tank", "C_Jeep", "C_Rifle", "C_Tank"});
    // One unit off in x and in y from the side road at (-8, -10), a squared distance of 2, which
    // makes that entrance the nearest.
    const DVector2 target = At(-7, -9);
    ASSERT_TRUE(Use(0, target));
    ASSERT_EQ(Queue().size(), 5u);
    std::vector<MapEntrance*> used;
    for (const auto& spawn : Queue())
        used.push_back(spawn->Entrance);
    // Five items share four entrances: items 0 to 3 take the nearest ones in order and item 4
    // starts over at the first.
    EXPECT_EQ(used[4], used[0]);
    EXPECT_EQ(used[0]->Pos, At(-8, -10));  // the left side entrance is the nearest
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_NE(used[i], used[0]);
    // Compares the pairs (1, 2) and (2, 3) only; entrance 0 is already pinned by its position
    // above. Squared lengths give the same order without a root.
    for (std::size_t i = 1; i + 1 < 4; ++i)  // sorted by distance from the target
        EXPECT_LE((used[i]->Pos - target).LengthSq(), (used[i + 1]->Pos - target).LengthSq());
    // Without a marked actor each heads for the target moved 3 towards its entrance.
    const DVector2 toEntrance = (used[1]->Pos - target).Normal();
    EXPECT_EQ(Queue()[1]->DeployMarking.Vector, target + toEntrance * fixfloat(3));
    EXPECT_EQ(Queue()[1]->DeployMarking.Actor, nullptr);
    EXPECT_EQ(Queue()[1]->SpawnIndex, 1);
}

TEST_F(CardTest, BuildingOnOccupiedGroundFailsAndCostsNothing)
{
    Start({"C_Bunker", "C_Bunker", "C_Tank", "C_Rifle", "C_Tank", "C_Jeep", "C_Rifle", "C_Tank"});
    // Fills the grid around the target beforehand, so the building finds no free tiles and the use
    // fails at the reservation.
    bm.TileGrid().SetOccupied(OstrelLib::LInt4(-13, -24, 13, 24));
    // A copy of the rows, taken after the fill, to show that the failed use reserves nothing of
    // its own.
    const auto rows = bm.TileGrid().OccupiedRows();
    EXPECT_FALSE(Use(0, At(2.3f, -5.8f)));
    EXPECT_EQ(renderer.events, std::vector<std::string>{"Notify Alice AlreadyOccupied"});
    EXPECT_EQ(bm.TileGrid().OccupiedRows(), rows);
    // The starting 5 MP are untouched although the card costs 2, and the card keeps its place in
    // the hand: a refused use must not pay or rotate.
    EXPECT_EQ(Deck().MP().Point(), 5);
    EXPECT_EQ(Deck().DeckIndices(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(Queue().empty());
}

TEST_F(CardTest, BuildingLimitRefusesButKeepsTheTilesItTook)
{
    // Has to be set before Start, so that the battle is set up with the changed area.
    sheet->UnitData.at("Bunker")->deployArea = DeployArea::allyArea;
    Start({"C_Bunker", "C_Bunker", "C_Tank", "C_Rifle", "C_Tank", "C_Jeep", "C_Rifle", "C_Tank"});
    ASSERT_TRUE(Use(0, At(2.3f, -5.8f)));
    ASSERT_EQ(Queue().size(), 1u);
    // The bunker is 2 by 2 tiles, so its centre settles on whole coordinates: (2.3, -5.8) becomes
    // (2, -6).
    EXPECT_EQ(Queue()[0]->SpawnPos, At(2, -6));  // moved onto the tiles it reserved
    EXPECT_EQ(Queue()[0]->AppearMode, AppearMode::None);
    // Run by hand instead of through a tick, so no time passes and MP stays at 5 - 2 = 3 for the
    // check further down. Until the spawn is executed the limit has no registered building to
    // count.
    bm.Command().ExecuteQueuedSpawn();  // the building registers on the grid
    ASSERT_EQ(bm.TileGrid().GetBldCount(BattleTeam::blue, "Bunker"), 1);
    // Drops what the successful use reported, so that the comparison below sees the refusal alone.
    renderer.events.clear();

    const auto rows = bm.TileGrid().OccupiedRows();
    const auto order = Deck().DeckIndices();
    DVector2 second = At(-4.3f, -8.8f);
    // Position 1 still holds the second C_Bunker, since a use replaces only the position it
    // played. Its bldSpawnLimit of 1 is already reached by the first bunker.
    EXPECT_FALSE(Use(1, second));
    EXPECT_EQ(renderer.events, std::vector<std::string>{"Notify Alice SpawnLimit"});
    EXPECT_EQ(Deck().MP().Point(), 3);
    EXPECT_EQ(Deck().DeckIndices(), order);
    EXPECT_TRUE(Queue().empty());
    // The refused building's tiles stay reserved, as on every client, until the grid is next rebuilt.
    EXPECT_NE(bm.TileGrid().OccupiedRows(), rows);
    // The tiles asked about are the settled ones: (-4.3, -8.8) was moved to (-4, -9) before the
    // limit refused the card.
    EXPECT_TRUE(bm.TileGrid().IsOccupied(At(-4, -9), *sheet->UnitData.at("Bunker"), BattleTeam::blue));
}

TEST_F(CardTest, MirrorInTheQueueHoldsNoCopy)
{
    Start({"X_Ace", "C_Jeep", "C_Tank", "C_Rifle", "C_Mix", "C_Mirror", "C_Tank", "C_Jeep"});
    ASSERT_TRUE(Use(0));
    // One tick gives the mirror the chance to pick up the card just used; it must not do so while
    // it waits outside the hand.
    Run(1, 1);
    // Cards() keeps the order of the deck data, so C_Mirror stays at index 5 there, while its
    // place in the playing order has moved up to 4 because X_Ace left position 0 and C_Mix filled
    // it.
    auto* mirror = dynamic_cast<CardDeck_mirror*>(Deck().Cards()[5].get());
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(Deck().GetDeckIndex("C_Mirror"), 4);  // the next card, not in the hand
    EXPECT_EQ(mirror->CopiedCard(), nullptr);
    // Without a copy there is no card to take a cost from, and both costs read -1.
    EXPECT_EQ(mirror->AdjustedCost(), -1);
    EXPECT_EQ(mirror->OriginalCost(), -1);
}

TEST_F(CardTest, MirrorCopiesTheNormalCardOfAnAceCard)
{
    // The usual 5 points would leave 1 after X_Ace, too few for the mirror's 4. With 10 the sums
    // are 10 - 4 = 6, then 6 - 4 = 2.
    sheet->CostData.at("cost")->mpStartPoint = 10;
    Start({"X_Ace", "C_Mirror", "C_Jeep", "C_Tank", "C_Rifle", "C_Mix", "C_Tank", "C_Jeep"});
    ASSERT_TRUE(Use(0));
    // The mirror takes its copy during a tick, not at the moment the other card is used.
    Run(1, 1);
    auto* mirror = dynamic_cast<CardDeck_mirror*>(Deck().GetCard(1));
    ASSERT_NE(mirror, nullptr);
    ASSERT_NE(mirror->CopiedCard(), nullptr);
    // X_Ace deploys a Tank for 4 and X a Jeep for 3, so both the cost here and the unit queued
    // below tell which of the two was copied.
    EXPECT_EQ(mirror->CopiedCard()->Id(), "X");
    EXPECT_EQ(mirror->AdjustedCost(), 3 + 1);
    EXPECT_EQ(CardDeckInst::GetMirroredCard(mirror), mirror->CopiedCard());

    // The command must carry the card index of X_Ace (0) or of X; another index is refused.
    renderer.events.clear();
    // The last argument is the index of the copied card in the deck data; 2 is C_Jeep, which was
    // not the last card used.
    EXPECT_FALSE(Use(1, At(1, -8), 2));
    EXPECT_EQ(renderer.events, std::vector<std::string>{"Notify Alice NoCopyCard"});
    EXPECT_EQ(Deck().MP().Point(), 6);
    ASSERT_TRUE(Use(1, At(1, -8), 0));
    EXPECT_EQ(Deck().MP().Point(), 2);
    ASSERT_FALSE(Queue().empty());
    EXPECT_EQ(Queue().back()->UnitData->id, "Jeep");
    // The mirror itself is recorded as last used, not the card it stood for.
    EXPECT_EQ(Deck().LastUsedCard()->id, "C_Mirror");
    // The last card used is now a mirror: no copy from the next tick on.
    Run(2, 2);
    EXPECT_EQ(mirror->CopiedCard(), nullptr);
}

TEST_F(CardTest, SpellFiresAfterItsDelayAndPaysLikeAnyCard)
{
    Start({"C_Bomb", "C_Jeep", "C_Tank", "C_Rifle", "C_Mix", "C_Tank", "C_Jeep", "C_Rifle"});
    auto& spell = dynamic_cast<CardDeck_spell&>(*Deck().GetCard(0));
    // Casting to a reference throws std::bad_cast on a wrong type, so a different spell class ends
    // the test here instead of leading to a null pointer.
    auto& weaponAttack = dynamic_cast<SpellCardInst_weaponAttack&>(spell.SpellInst());
    ASSERT_NE(weaponAttack.Weapon(), nullptr);
    EXPECT_EQ(weaponAttack.TargetBattleTeam(), BattleTeam::blue);
    // S_Bomb names a bare weapon id, so there is no list of fixed positions and the spell relies
    // on the point given by the player.
    EXPECT_FALSE(weaponAttack.DesignatedTargets().has_value());
    ASSERT_TRUE(Use(0, At(0, 5)));
    EXPECT_EQ(Deck().MP().Point(), 3);
    // The played card 0 goes to the back, card 4 takes its position in the hand, and the remaining
    // cards move up by one.
    EXPECT_EQ(Deck().DeckIndices(), (std::vector<int32_t>{4, 1, 2, 3, 5, 6, 7, 0}));
    EXPECT_EQ(Alice().Timer().Count(), 1);  // 0.5 s: five ticks
    // Stops one tick short of the delay: 0.5 s at ten ticks a second is due on tick 5, so the
    // timer must still be pending after tick 4.
    Run(1, 4);
    EXPECT_EQ(Alice().Timer().Count(), 1);
    Run(5, 5);
    EXPECT_EQ(Alice().Timer().Count(), 0);
}

TEST_F(CardTest, DesignatedTargetsFireInTurnAndSkipUnknownWeapons)
{
    Start({"C_Rain", "C_Jeep", "C_Tank", "C_Rifle", "C_Mix", "C_Tank", "C_Jeep", "C_Rifle"});
    auto& spell = dynamic_cast<CardDeck_spell&>(*Deck().GetCard(0));
    const auto& targets = dynamic_cast<SpellCardInst_weaponAttack&>(spell.SpellInst()).DesignatedTargets();
    ASSERT_TRUE(targets.has_value());
    // The entry for W9 is kept in the parsed list although the sheet has no such weapon; it is
    // passed over only when the timers are set.
    ASSERT_EQ(targets->size(), 3u);
    EXPECT_EQ((*targets)[0].WeaponID, "W1");
    EXPECT_EQ((*targets)[0].Pos, At(1, 2));
    EXPECT_EQ((*targets)[2].WeaponID, "W2");
    EXPECT_EQ((*targets)[2].Pos, At(-3, 4));
    // No target is passed, as every impact point comes from the skill's own text.
    ASSERT_TRUE(Use(0));
    // W1 after 1.0 s (10 ticks); W9 is unknown and takes no time; W2 0.5 s later (15 ticks).
    EXPECT_EQ(Alice().Timer().Count(), 2);
    // Ticks 9 and 14 are the last ones before each shot. Had W9 taken its 0.5 s, W2 would be due
    // on tick 20 and the final count would still be 1.
    Run(1, 9);
    EXPECT_EQ(Alice().Timer().Count(), 2);
    Run(10, 10);
    EXPECT_EQ(Alice().Timer().Count(), 1);
    Run(11, 14);
    EXPECT_EQ(Alice().Timer().Count(), 1);
    Run(15, 15);
    EXPECT_EQ(Alice().Timer().Count(), 0);
}

TEST_F(CardTest, SpellWithAnUnknownWeaponPlaysAndFiresNothing)
{
    Start({"C_Dud", "C_Jeep", "C_Tank", "C_Rifle", "C_Mix", "C_Tank", "C_Jeep", "C_Rifle"});
    ASSERT_TRUE(Use(0));
    // The card is accepted, paid (5 - 2 = 3) and replaced in the hand like any other, but an
    // unknown weapon starts no timer.
    EXPECT_EQ(Deck().MP().Point(), 3);
    EXPECT_EQ(Deck().DeckIndices()[0], 4);
    EXPECT_EQ(Alice().Timer().Count(), 0);
    EXPECT_EQ(CardDeckInst::GetMirroredCard(Deck().Cards()[0].get()), nullptr);  // a spell
    // For a normal card the result is the card itself when it has no separate normal version,
    // unlike X_Ace, which leads to X.
    EXPECT_EQ(CardDeckInst::GetMirroredCard(Deck().Cards()[1].get()), Deck().Cards()[1].get());
}

TEST_F(CardTest, SpellOfAnotherSkillTypeCannotBeBuilt)
{
    try {
        // Caught by hand instead of with EXPECT_THROW because the message is checked too; FAIL
        // returns from the test if nothing is thrown.
        SpellCardInst::Create(CmdrSkillType::deployUnit);
        FAIL() << "a deployUnit spell was made";
    } catch (const OstrelLib::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Invalid spellCard type : deployUnit");
    }
    // The same refusal reached through the deck: the spell is created while Start builds the
    // cards, so the error comes out of Start.
    sheet->CardSkillData.at("S_Bomb")->skillType = CmdrSkillType::retreat;
    EXPECT_THROW(Start({"C_Bomb", "C_Jeep", "C_Tank", "C_Rifle", "C_Mix", "C_Tank", "C_Jeep", "C_Rifle"}),
                 OstrelLib::ArgumentError);
}

// Records where each splash of a spell lands.
class SplashRenderer : public CardRenderer
{
public:
    std::vector<std::pair<std::string, DVector2>> splashes;  // weapon id, point

    void OnActorAttackSplash(ActorComp*, const DVector2& targetPos, WeaponInst* weapon, fixangle,
                             const DVector2&, fixangle, fixangle) override
    {
        splashes.emplace_back(weapon->data->id, targetPos);
    }
};

TEST_F(CardTest, SpellActionTypesAimAtTheUnitThePointOrALine)
{
    // W_Blast is one splash; W_Line and W_Row are drag weapons of three impacts that land at once (no
    // flight time, no fire interval). W_Line spaces them 3 / 3 = 1 along the drag direction; W_Row has
    // no spread, so its impacts sit exactly on the centred steps.
    auto blast = AddWeapon(*sheet, "W_Blast");
    // The raw pointers outlive the temporaries they come from because AddWeapon also stores each
    // weapon in the sheet.
    for (auto* weapon : {AddWeapon(*sheet, "W_Line").get(), AddWeapon(*sheet, "W_Row").get(), blast.get()}) {
        weapon->splashRange = {1.0f};
        weapon->splashAtkRate = {1.0f};
        if (weapon != blast.get())
            weapon->projectileCount = 3;
    }
    sheet->WeaponData.at("W_Line")->projectileSpreadRadius = 3.0f;
    const struct
    {
        const char* id;
        CmdrActionType action;
        const char* weapon;
    } spells[] = {
        {"Unit", CmdrActionType::ground_or_unit, "W_Blast"},
        {"AllUnit", CmdrActionType::ground_or_allUnit, "W_Blast"},
        {"Direction", CmdrActionType::ground_and_direction, "W_Line"},
        {"Range", CmdrActionType::ground_and_range, "W_Row"},
    };
    std::vector<std::string> deck;
    for (const auto& spell : spells) {
        // Both delays are 0, so the impacts land inside the UseCard call and can be read straight
        // after it. The card cost of 0 below lets seven uses follow each other without running out
        // of MP.
        AddCardSkill(*sheet, std::string("S_") + spell.id, spell.action, 0.0f, 0.0f, spell.weapon);
        AddCard(*sheet, std::string("C_") + spell.id, CardType2::spell, "US_Rifle", 0)->cardSkillId =
            std::string("S_") + spell.id;
        deck.push_back(std::string("C_") + spell.id);
    }
    // The fixture already did this for its own entries; it is repeated for the cards, skills and
    // weapons added since.
    sheet->ProcessDerivedFields();
    // A separate copy, because inserting a vector's own range into itself is not allowed.
    const std::vector<std::string> once = deck;
    deck.insert(deck.end(), once.begin(), once.end());  // eight cards: each spell twice
    Start(deck);
    SplashRenderer splashes;
    // Start installs the fixture's renderer, so this one can only take over afterwards.
    bm.SetRenderer(&splashes);

    // Spawns a level 1 tank for the red player directly, bypassing the queue. No tick follows, so
    // the tanks stay exactly where they are put.
    const auto spawnTank = [this](const DVector2& pos) {
        auto spawn = std::make_shared<SpawnData>(bm.GetPlayer(1), sheet->UnitData.at("Tank").get(), 1, 1);
        spawn->SetSpawnPos(pos);
        return bm.Command().SpawnActor(spawn);
    };
    ActorComp* alive = spawnTank(At(3, 4));
    ActorComp* dead = spawnTank(At(-3, 4));
    dead->MakeDeath(false);

    const DVector2 p = At(1, 6);
    // Builds offsets from raw fixed-point values: the expected steps are multiples of the table's
    // 65535 and must match to the last bit.
    const auto raw = [](int32_t x, int32_t y) {
        return DVector2(fixfloat::FromValue(x), fixfloat::FromValue(y));
    };
    const struct
    {
        const char* card;
        // For C_Direction this is an angle, for C_Range it carries a length. A value of 20 gives
        // 20 / 10 = 2 and steps of 2 * 65535 = 131070; 80 gives 8, capped to 5, so 327675.
        int16_t dir;  // raw
        ActorComp* target;
        std::vector<DVector2> landed;
    } cases[] = {
        // A living target's position replaces the point; a dead or missing one leaves the point.
        {"C_Unit", 0, alive, {At(3, 4)}},
        {"C_Unit", 0, dead, {p}},
        {"C_AllUnit", 0, alive, {At(3, 4)}},
        {"C_AllUnit", 0, nullptr, {p}},
        // Along the direction (+X, whose table sine is 65535 raw): impacts at p + (65535 i, 0).
        {"C_Direction", 0x4000, nullptr, {p, p + raw(65535, 0), p + raw(131070, 0)}},
        // Centred on p along blue's facing (0, 65535 raw) at steps 0, -1, +1; the direction's raw value
        // / 10 is the step length, at most 5.
        {"C_Range", 20, nullptr, {p, p - raw(0, 131070), p + raw(0, 131070)}},
        {"C_Range", 80, nullptr, {p, p - raw(0, 327675), p + raw(0, 327675)}},
    };
    for (const auto& c : cases) {
        int32_t position = 0;
        // Looks the card up anew for each case, since every use changes the hand: after both
        // C_Unit cards are played, position 0 holds C_AllUnit.
        while (position < 4 && Deck().GetCard(position)->Id() != c.card)
            ++position;
        ASSERT_LT(position, 4) << c.card << " is not in the hand";
        splashes.splashes.clear();
        // Calls the deck directly because the fixture's Use passes a fixed zero angle.
        EXPECT_TRUE(Deck().UseCard(position, p, fixangle(c.dir), c.target, nullptr, 0)) << c.card;
        ASSERT_EQ(splashes.splashes.size(), c.landed.size()) << c.card << " " << c.dir;
        for (std::size_t i = 0; i < c.landed.size(); ++i) {
            EXPECT_EQ(splashes.splashes[i].first,
                      sheet->CardSkillData.at(sheet->CardData.at(c.card)->cardSkillId)->value3);
            EXPECT_EQ(splashes.splashes[i].second, c.landed[i]) << c.card << " " << c.dir << " impact " << i;
        }
    }
}

TEST_F(CardTest, CardBehavioursFollowCardType2)
{
    // The card names a skill that the sheet lacks, so building the deck fails instead of leaving a
    // spell without a skill.
    sheet->CardData.at("C_Bomb")->cardSkillId = "S_Missing";
    EXPECT_THROW(Start({"C_Bomb", "C_Jeep", "C_Tank", "C_Rifle", "C_Mix", "C_Tank", "C_Jeep", "C_Rifle"}),
                 OstrelLib::KeyNotFoundError);
    // The value 3 stands for a card type that has no behaviour class; Create must throw and not
    // fall back to a normal card.
    auto odd = AddCard(*sheet, "C_Odd", static_cast<CardType2>(3), "Jeep", 1);
    EXPECT_THROW(CardDeckInst::Create(&Deck(), odd, 1), OstrelLib::ArgumentError);
}

}  // namespace
}  // namespace Torka
