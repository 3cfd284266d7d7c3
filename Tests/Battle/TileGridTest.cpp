/*
 * Checks how the tile grid snaps, places, reserves and counts units on a field of 26 x 48 tiles, x
 * from -13 to 12 and y from -24 to 23, with the origin in the middle. The fixture adds a central
 * building, margins and a middle area to the field datasheet and then initializes the grid, so
 * each test starts with only the central building's tiles taken. Rectangles are half open: X and Y
 * are the first tile, Z and W lie one past the last. Placement snaps a wanted position, keeps it
 * inside a limit rectangle and, if its tiles are taken, searches outward square by square.
 */
#include "FieldTestFixture.h"

#include "Scripts/Battle/TileGrid.h"
#include "Tests/Battle/ActorCompAccess.h"

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;
using OstrelLib::LInt4;
using namespace Torka::Test;

// The type decides what x and y mean: a size for the central block, distances from the field's
// edges for the margin, and in y a reach for the middle area.
std::shared_ptr<MapDesignData> Item(MapItemType type, float x, float y)
{
    auto item = std::make_shared<MapDesignData>();
    item->type = type;
    item->x = x;
    item->y = y;
    return item;
}

// A central building of 5 x 3, building margins (1, 2), a middle area of 4 and 2 x 2 buildings.
class TileGridTest : public FieldTest
{
protected:
    static std::shared_ptr<BattleDatasheet> TileSheet()
    {
        auto s = MakeFieldDatasheet();
        // The variants of one id serve the counting test; Tower is the building that must not be
        // counted with them.
        for (const char* id : {"Bunker", "Bunker_CM", "Bunker_Ace", "Bunker_CM_Ace", "Tower"}) {
            auto unit = MakeUnit(id, UnitType::building, 800);
            unit->moveWidth = unit->moveHeight = 2.0f;
            s->UnitData[id] = unit;
        }
        // Made longer than wide so that tests can tell rounding to odd sizes from marking by the
        // smaller side.
        auto jeep = s->UnitData.at("Jeep");
        jeep->moveWidth = 1.0f;
        jeep->moveHeight = 2.0f;
        s->MapDesignData.insert(s->MapDesignData.end(),
                                {Item(MapItemType::block, 5, 3), Item(MapItemType::bldMargin, 1, 2.5f),
                                 Item(MapItemType::middleArea, 0, 4)});
        return s;
    }

    // Init runs once the base fixture holds the finished sheet, since the grid's block and margins
    // come from it.
    TileGridTest() : FieldTest(TileSheet()) { Grid().Init(); }

    TileGrid& Grid() { return bm.TileGrid(); }
    // Whether the tile (x, y) is taken.
    bool Taken(int32_t x, int32_t y) { return (Grid().OccupiedRows()[y + 24] >> (x + 13) & 1u) != 0; }
};

TEST_F(TileGridTest, CentralBuildingOfOddSizeLiesHalfATileOffTheOrigin)
{
    EXPECT_EQ(Grid().BldMargin(), OstrelLib::LInt2(1, 3));  // 2.5 rounds half up
    for (int32_t y = -24; y < 24; ++y) {
        // A width of 5 covers x -2..2 and a height of 3 covers y -1..1, so the middle is (0.5,
        // 0.5).
        for (int32_t x = -13; x < 13; ++x)
            EXPECT_EQ(Taken(x, y), x >= -2 && x <= 2 && y >= -1 && y <= 1) << x << "," << y;
    }
}

TEST_F(TileGridTest, SpellCardsLandOnTileCentresAndBuildingsOnCorners)
{
    // With no unit the position goes to the centre of the tile it lies in: 2.3 is in tile 2,
    // giving 2.5, and -5.8 is in tile -6, giving -5.5.
    EXPECT_EQ(Grid().AdjustPos(P(2.3f, -5.8f), nullptr, BattleTeam::blue, true, BattleTeam::none, true),
              P(2.5f, -5.5f));
    EXPECT_EQ(Grid().AdjustPos(P(2.3f, -5.8f), Unit("Tank"), BattleTeam::blue, true, BattleTeam::none, true),
              P(2.5f, -5.5f));
    const TileGrid::TileSize tile(P(2.3f, -5.8f), F(2), F(2), true, LInt4::Zero);
    // An even size has its middle on a tile corner, so 2.3 goes to 2 and -5.8 to -6.
    EXPECT_EQ(tile.AdjustedPos(), P(2, -6));
    EXPECT_EQ(tile.Bound(), LInt4(1, -7, 3, -5));  // tiles x 1..2, y -7..-6
    EXPECT_EQ(
        Grid().AdjustPos(P(2.3f, -5.8f), Unit("Bunker"), BattleTeam::blue, true, BattleTeam::none, false),
        P(2, -6));
    // A non-building is made odd: a 1 x 2 unit snaps as 1 x 3 onto a tile centre.
    const TileGrid::TileSize unit(P(2.3f, -5.8f), F(1), F(2), false, LInt4::Zero);
    EXPECT_EQ(unit.AdjustedPos(), P(2.5f, -5.5f));
    EXPECT_EQ(unit.Bound(), LInt4(2, -7, 3, -4));
    // A fraction of up to 65 raw units over a whole size is ignored.
    EXPECT_EQ(
        TileGrid::TileSize(P(0, 0), fixfloat::FromValue(2 * 65536 + 65), F(2), true, LInt4::Zero).Bound(),
        LInt4(-1, -1, 1, 1));
}

TEST_F(TileGridTest, BuildingNearTheCentreLineIsPushedBackIntoItsHalf)
{
    DVector2 pos = P(4.2f, -1);
    // Snapping alone would give (4, -1), reaching up to y 0. Blue's half ends at -2, so the 2 x 2
    // building's centre moves down to -3. The position is changed in place.
    EXPECT_TRUE(Grid().AdjustBuildingPos(pos, *Unit("Bunker"), BattleTeam::blue, false));
    EXPECT_EQ(pos, P(4, -3));
    EXPECT_EQ(TileGrid::TileSize(pos, F(2), F(2), true, LInt4::Zero).Bound().W, -2);
    pos = P(4.2f, 1);
    EXPECT_TRUE(Grid().AdjustBuildingPos(pos, *Unit("Bunker"), BattleTeam::red, false));
    EXPECT_EQ(pos, P(4, 3));
    pos = P(-13, -30);  // the corner, inside the margins
    Grid().AdjustBuildingPos(pos, *Unit("Bunker"), BattleTeam::blue, false);
    // The margins leave x from -12 and y from -21; half the building's size, 1, is added to each.
    EXPECT_EQ(pos, P(-11, -20));
    DVector2 tank = P(4.2f, -1);
    EXPECT_TRUE(Grid().AdjustBuildingPos(tank, *Unit("Tank"), BattleTeam::blue, true));
    EXPECT_EQ(tank, P(4.2f, -1));  // not a building: unchanged
}

TEST_F(TileGridTest, SearchTakesTheNearestFreePlacementOfTheFirstSquareThatHasOne)
{
    // Takes the very tile that the 1 x 1 search below starts from.
    Grid().SetOccupied(LInt4(0, -11, 1, -10));
    const LInt4 limit = Grid().GetLimitBound(BattleTeam::blue, true, BattleTeam::none);
    const TileGrid::TileSize tile(P(0.5f, -10.5f), F(1), F(1), false, limit);
    const auto found = Grid().FindNotOccupiedTile(tile, limit);
    // The start tile is taken, so the search returns all eight placements one step around it and
    // goes no farther out.
    ASSERT_EQ(found.size(), 8u);
    EXPECT_EQ(found.front(), P(-0.5f, -11.5f));  // row by row from the bottom, column by column
    EXPECT_EQ(found.back(), P(1.5f, -9.5f));
    const UnitData* jeep = Unit("Jeep");  // 1 x 2, snapped as 1 x 3
    // Snapped at (0.5, -10.5) the jeep covers the taken tile, and one step up or down still does.
    // Distance counts from the asked position, not the snapped one: x 1.5 is 0.6 from 0.9, while x
    // -0.5 is 1.4 away.
    EXPECT_EQ(Grid().AdjustPos(P(0.9f, -10.2f), jeep, BattleTeam::blue, true, BattleTeam::none, false),
              P(1.5f, -10.5f));
    // Four equally near: the first found wins.
    UnitData small = *jeep;
    // Changes a copy, so the sheet's jeep stays 1 x 2.
    small.moveHeight = 1.0f;
    EXPECT_EQ(Grid().AdjustPos(P(0.5f, -10.5f), &small, BattleTeam::blue, true, BattleTeam::none, false),
              P(0.5f, -11.5f));

    Grid().SetOccupied(LInt4(-13, -24, 13, 24));
    EXPECT_TRUE(Grid().FindNotOccupiedTile(tile, limit).empty());
    // With nothing free AdjustPos still returns the snapped position and gives no sign of it;
    // AdjustBuildingPos reports it by returning false.
    EXPECT_EQ(Grid().AdjustPos(P(0.9f, -10.2f), &small, BattleTeam::blue, true, BattleTeam::none, false),
              P(0.5f, -10.5f));
    DVector2 pos = P(2.3f, -5.8f);
    EXPECT_FALSE(Grid().AdjustBuildingPos(pos, *Unit("Bunker"), BattleTeam::blue, true));
}

TEST_F(TileGridTest, ReservationKeepsASecondCardOfTheTickOffTheTiles)
{
    DVector2 first = P(2.3f, -5.8f);
    ASSERT_TRUE(Grid().AdjustBuildingPos(first, *Unit("Bunker"), BattleTeam::blue, true));
    EXPECT_EQ(first, P(2, -6));
    // The tiles count as taken although no building has been made yet: the successful call above
    // reserved them.
    EXPECT_TRUE(Grid().IsOccupied(first, *Unit("Bunker"), BattleTeam::blue));
    DVector2 second = P(2.3f, -5.8f);
    ASSERT_TRUE(Grid().AdjustBuildingPos(second, *Unit("Tower"), BattleTeam::blue, true));
    // From the asked (2.3, -5.8), (4, -6) is 1.7 off in x and 0.2 in y, nearer than (2, -4), which
    // is 1.8 off in y.
    EXPECT_EQ(second, P(4, -6));  // every shift by one tile still overlaps; the nearest of the next square
    // The next rebuild drops reservations; registered buildings keep their tiles.
    ActorComp* tower = Make("Tower", 0, second);
    // Adding the tower rebuilds the grid. The bunker was only reserved, so its tile (1, -7) comes
    // free, while the tower holds x 3..4, y -7..-6.
    Grid().AddActor(tower, true);
    EXPECT_FALSE(Taken(1, -7));
    EXPECT_TRUE(Taken(3, -7));
    EXPECT_TRUE(Taken(4, -6));
    Grid().RemoveActor(tower, true);
    EXPECT_FALSE(Taken(4, -6));
}

TEST_F(TileGridTest, TileOccupyingUnitsMarkASquareOfTheirSmallerSide)
{
    ActorComp* jeep = Make("Jeep", 0, P(-5.7f, -10.2f));
    Grid().AddActor(jeep, false);
    EXPECT_TRUE(Taken(-6, -11));  // 1 x 1: the tile under its position
    EXPECT_FALSE(Taken(-6, -10));
    // Moves the unit behind the grid's back; the marks do not follow until Refresh.
    ActorCompAccess::Pos(*jeep) = P(6, 6);
    EXPECT_TRUE(Taken(-6, -11));  // kept until the next rebuild
    Grid().Refresh();
    EXPECT_FALSE(Taken(-6, -11));
    // Clear wipes the marks, even the central building's, but keeps the registered units; Refresh
    // then marks the field anew.
    Grid().Clear();
    EXPECT_FALSE(Taken(0, 0));
    Grid().Refresh();
    EXPECT_TRUE(Taken(0, 0));
    EXPECT_EQ(Grid().Units().size(), 1u);
}

TEST_F(TileGridTest, LimitRectanglesFollowTeamMarginAndMiddleArea)
{
    struct Row
    {
        BattleTeam limit;
        bool margin;
        BattleTeam player;
        LInt4 expected;
    };
    // Margins (1, 3) shrink the 13 x 24 half field to 12 x 21. A team limit stops 2 short of the
    // centre line. With "both" and no margin, the player's own half is extended by the middle area
    // to 4 beyond the line.
    for (const Row& r : {Row{BattleTeam::blue, true, BattleTeam::none, LInt4(-12, -21, 12, -2)},
                         Row{BattleTeam::red, true, BattleTeam::none, LInt4(-12, 2, 12, 21)},
                         Row{BattleTeam::both, true, BattleTeam::blue, LInt4(-12, -21, 12, 21)},
                         Row{BattleTeam::none, true, BattleTeam::none, LInt4(-12, -21, 12, 21)},
                         Row{BattleTeam::blue, false, BattleTeam::red, LInt4(-13, -24, 13, -2)},
                         Row{BattleTeam::red, false, BattleTeam::none, LInt4(-13, 2, 13, 24)},
                         Row{BattleTeam::none, false, BattleTeam::blue, LInt4(-13, -24, 13, 24)},
                         Row{BattleTeam::both, false, BattleTeam::blue, LInt4(-13, -24, 13, 4)},
                         Row{BattleTeam::both, false, BattleTeam::red, LInt4(-13, -4, 13, 24)},
                         Row{BattleTeam::both, false, BattleTeam::both, LInt4(-13, -24, 13, 24)}})
        EXPECT_EQ(Grid().GetLimitBound(r.limit, r.margin, r.player), r.expected)
            << static_cast<int>(r.limit) << r.margin << static_cast<int>(r.player);
    // Here the value is a tile row, not an exclusive edge: blue's half ends at -2, so its last row
    // is -3. Rows already inside the team's half stay as they are.
    EXPECT_EQ(TileGrid::LimitTeamArea(BattleTeam::blue, 0), -3);
    EXPECT_EQ(TileGrid::LimitTeamArea(BattleTeam::blue, -7), -7);
    EXPECT_EQ(TileGrid::LimitTeamArea(BattleTeam::red, 1), 2);
    EXPECT_EQ(TileGrid::LimitTeamArea(BattleTeam::none, 1), 1);
    const auto m = Grid().LimitMargin(20.0f, -30.0f);
    EXPECT_EQ(m.X, 12.0f);
    EXPECT_EQ(m.Y, -21.0f);
    DVector2 out;
    EXPECT_TRUE(TileGrid::AdjustWaypointPos(P(-0.2f, 3.9f), F(5), out));
    EXPECT_EQ(out, P(-0.5f, 3.5f));
}

TEST_F(TileGridTest, MarkingKeepsToTheGridAndOccupancyToTheLimit)
{
    // Reaches past the right and upper edges; only x 10..12 and y 22..23 get marked.
    Grid().SetOccupied(LInt4(10, 22, 20, 30));
    EXPECT_TRUE(Taken(12, 23));
    EXPECT_TRUE(Taken(10, 22));
    Grid().SetOccupied(LInt4(13, 0, 15, 2));  // wholly off the grid: nothing
    Grid().SetOccupied(LInt4(-20, -30, -13, -20));
    EXPECT_EQ(Grid().OccupiedRows()[0], 0u);
    const LInt4 limit(-12, -21, 12, -2);
    // Leaving the limit counts as occupied even where the tiles themselves are free.
    EXPECT_TRUE(Grid().CheckOccupied(LInt4(-13, -10, -11, -8), limit));  // leaves the limit
    EXPECT_FALSE(Grid().CheckOccupied(LInt4(-12, -10, -10, -8), limit));
    EXPECT_FALSE(Grid().CheckOccupied(LInt4(-12, -10, -10, -10), limit));             // no rows: free
    EXPECT_TRUE(Grid().CheckOccupied(LInt4(-3, -2, 3, 0), LInt4(-13, -24, 13, 24)));  // the central building
}

TEST_F(TileGridTest, CentralBuildingPushesPositionsPastItsNearestEdge)
{
    struct Row
    {
        DVector2 pos;
        DVector2 expected;
    };
    // Half sizes 2 (5 rounded up, halved) by 1 (3 rounded up, halved).
    for (const Row& r : {Row{P(0.3f, 0.8f), P(0.3f, 1.5f)}, Row{P(-1, -0.9f), P(-1, -1.5f)},
                         Row{P(-1.9f, 0), P(-2.5f, 0)}, Row{P(1.95f, 0.1f), P(2.5f, 0.1f)},
                         Row{P(0.3f, 1), P(0.3f, 1)}, Row{P(3, 0), P(3, 0)}, Row{P(0, 0), P(0, 1.5f)}})
        EXPECT_EQ(Grid().AvoidCenterBuilding(r.pos), r.expected) << r.pos.ToString();
}

TEST_F(TileGridTest, BuildingCountsCompareIdsWithoutTheirVariantEndings)
{
    // All four stand on one spot, as registering does not ask whether the tiles are free.
    for (const char* id : {"Bunker", "Bunker_CM", "Bunker_Ace", "Tower"})
        Grid().AddActor(Make(id, 0, P(-10, -10)), true);
    Grid().AddActor(Make("Bunker", 1, P(10, 10)), true);
    // The id asked for is shortened like the registered ones, so each variant finds Bunker,
    // Bunker_CM and Bunker_Ace. Tower and the other team's bunker stay out.
    EXPECT_EQ(Grid().GetBldCount(BattleTeam::blue, "Bunker_Ace"), 3);
    EXPECT_EQ(Grid().GetBldCount(BattleTeam::blue, "Bunker_CM_Ace"), 3);
    EXPECT_EQ(Grid().GetBldCount(BattleTeam::red, "Bunker"), 1);
    // Over the same buildings this count is 1 where GetBldCount gives 3.
    EXPECT_EQ(Grid().GetBuildingSpawnCount(BattleTeam::blue, "Bunker"), 1);
    EXPECT_EQ(Grid().GetBuildingSpawnCount(BattleTeam::blue, "Bunker_Ace"), 1);
    struct Row
    {
        const char* id;
        const char* normalized;
    };
    // One ending is removed, once: A_CM_CM keeps its first _CM. A compound ending such as _CM_Ace
    // goes as a whole, and an id that is nothing but an ending becomes empty.
    for (const Row& r : {Row{"A_Quick_Ace", "A"}, Row{"A_CM_Ace", "A"}, Row{"A_Ace", "A"},
                         Row{"A_Spawn", "A"}, Row{"A_Long_CM", "A_Long"}, Row{"A_CM_CM", "A_CM"},
                         Row{"A_Ace_CM", "A_Ace"}, Row{"A", "A"}, Row{"_Ace", ""}})
        EXPECT_EQ(Grid().GetNormalizedId(r.id), r.normalized) << r.id;
    EXPECT_EQ(TileGrid::ValidSuffixes().size(), 13u);
    EXPECT_EQ(TileGrid::ValidSuffixes().front(), "_Ace");
}

}  // namespace
}  // namespace Torka
