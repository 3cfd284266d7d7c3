// The tank-ace mark and target area on a tank-ace run: what a field touch marks and what it refuses, the
// mark kept when the finger leaves and gone a frame after its actor's death, the outline and the ace's gun
// following the mark wherever it is moved, and the area's pieces, targets and flicker.
#include "Tests/Battle/ProjectFiles.h"
#include "Tests/Room/RoomTestFixture.h"

#include "Host/AssetStore.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/BattleRender/BattleRoomComponent.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/DozadiRid/ClientDozadiRid.h"
#include "Scripts/DozadiRid/DozadiRidManager.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaAssets.h"
#include "Scripts/System/TorkaContext.h"
#include "Scripts/UI/Hud/DozadiRidMarkActor.h"
#include "Scripts/UI/Hud/DozadiRidTargetArea.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Torka::Test {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LVector2;

// The touch as the test sets it.
struct Touch : IHudAimTouch
{
    HudDeckItem* Item = nullptr;
    LVector2 Pos;
    // Independent of Pos: a position such as (20, 30) counts as off the field only because the
    // test also clears this flag.
    bool WithinField = true;
    fixangle Dir;
    int32_t Fed = 0;

    HudDeckItem* SelectedItem() const override { return Item; }
    LVector2 TouchPos() const override { return Pos; }
    bool PosIsWithinField() const override { return WithinField; }
    // Hands out the same point as TouchPos, converted to the battle's fixed-point vector. No test
    // in this file changes Dir, so the direction stays at its default.
    void GetTouchDragPos(DVector2& pos, fixangle& dir) const override
    {
        pos = DVector2(Pos);
        dir = Dir;
    }
    int32_t FedPoints() const override { return Fed; }
};

// An item placing a unit, or standing for the ace with the ace's unit.
struct UnitItem : HudDeckItem
{
    // Borrowed: a test that copies a unit must hold the copy's shared_ptr for as long as the item
    // is in use.
    const UnitData* Unit = nullptr;
    bool BaseOnly = false;
    TeamAndType Show;
    TouchType Type = TouchType::Point;
    const UnitData* DeployUnit() const override { return Unit; }
    bool IsBaseBuildingTargetOnly() const override { return BaseOnly; }
    TeamAndType ShowMarkUnitType() const override { return Show; }
    TouchType GetTouchType() const override { return Type; }
};

// Each test starts a real run and waits for its ace, then builds a mark and an area of its own on
// a bare HudObj. The tests call the touch handlers directly, so neither screen coordinates nor a
// HUD's own mark and area come into the checks.
class DozadiRidMarkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Host::AssetStore::SetBuiltInRoot(kDataDir / "Assets");
        Host::SceneObject& root = world.GetScene().CreateObject("Torka");
        root.AddComponent<TorkaAssets>();
        // The elaborated name picks the type even where a function or variable called SceneData is
        // visible.
        root.AddComponent<class SceneData>();
        root.AddComponent<TorkaContext>();
        SetGameData(ProjectGameData());
        screens = std::make_shared<HeadlessMatchScreens>();
        MatchUIHandler::SetScreens(screens);
        // A fixed seed, so that whatever the battle draws from LRandom repeats from one test to
        // the next.
        OstrelLib::LRandom::Seed(5, 5);
        SetCurrentAccount(MakeAccount());
        host = ClientDozadiRid::StartDozadiRid(ProjectGameData()->ArcadePlayerData.at("arcade_US_1"), 3,
                                               Faction::US, "dozadiRid", false);
        ASSERT_NE(host, nullptr);
        // At most 400 frames of 0.05 s, 20 s of world time: a run that never starts fails the
        // assertion below instead of hanging the test.
        for (int32_t i = 0; i < 400 && !host->GameStarted(); ++i)
            world.Frame(0.05f);
        ASSERT_TRUE(host->GameStarted());
        // The ace comes 5 s after the start.
        for (int32_t i = 0; i < 100 && host->Manager()->PlayerActor() == nullptr; ++i)
            world.Frame(0.1f);
        // The loop above allows 10 s, twice the expected wait, and stops at the first frame that
        // has an ace.
        ace = host->Manager()->PlayerActor();
        ASSERT_NE(ace, nullptr);
        // Sharing the ace's own UnitData pointer is what makes this item stand for the ace.
        aceItem.Unit = ace->UnitData();
        hudObj = &world.GetScene().CreateObject("HudObj");
        // The context carries the address of touch, so a test that changes touch.Item, Pos or
        // WithinField reaches the mark and the area without rebuilding them.
        context = {host->BM(), host->Player(), &hudObj->GetTransform(), host->Renderer()->Behaviour(),
                   &touch};
        mark = std::make_unique<DozadiRidMarkActor>(context, host->Manager());
        mark->Init();
        area = std::make_unique<DozadiRidTargetArea>(context);
        area->Init();
        // The ace's item is current from the start, which is why several tests touch the field
        // without calling OnSelect first.
        touch.Item = &aceItem;
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so the mark, the area and
        // the run may not exist yet.
        if (mark)
            mark->Clear();
        if (area)
            area->Clear();
        if (ClientDozadiRid* running = GetClientDozadiRid())
            running->Clear();
        // A frame of no length lets the world run once more while the screens and the account are
        // still set.
        world.Frame(0);
        MatchUIHandler::SetScreens(nullptr);
        SetCurrentAccount(nullptr);
        SetGameData(ProjectGameData());
    }

    // An enemy standing at the point, on the grid the field's queries see.
    ActorComp* Enemy(float x, float y, const std::string& unit = "GE_Puma")
    {
        // The actor is spawned by command for player 1, the side the ace fights. The wait
        // afterwards is 30 frames of 0.1 s, so each call moves the whole battle on by 3 s, enemies
        // spawned earlier included.
        BattleMachine& bm = *host->BM();
        auto spawn =
            std::make_shared<SpawnData>(bm.GetPlayer(1), bm.Datasheet().UnitData.at(unit).get(), 1, 1);
        spawn->SetSpawnPos(DVector2(fixfloat::FromFloat(x), fixfloat::FromFloat(y)));
        ActorComp* actor = bm.Command().SpawnActor(spawn);
        // Past its appearance, when it may be targeted.
        for (int32_t i = 0; i < 30; ++i)
            world.Frame(0.1f);
        return actor;
    }
    // A touch starting dx to the right of the actor.
    void TouchNear(const ActorComp& actor, float dx)
    {
        // Reads the actor's position at the time of the touch rather than its spawn point, as
        // frames have passed since it appeared.
        TouchAt(static_cast<float>(actor.Pos().X) + dx, static_cast<float>(actor.Pos().Y));
    }
    // A touch starting at the point.
    void TouchAt(float x, float y)
    {
        // The position goes in first, because the handler takes no argument and reads the point
        // from the touch.
        touch.Pos = LVector2(x, y);
        mark->OnTouchStart();
    }
    void MoveTo(float x, float y)
    {
        touch.Pos = LVector2(x, y);
        mark->OnTouchMove();
    }
    Host::Vector3 OutlinePos() const { return mark->Outline()->GetTransform().Position(); }
    // Tests compare this with OutlinePos by exact equality, so the outline must sit on the
    // converted battle position itself, with no offset or smoothing.
    static Host::Vector3 World(const ActorComp& actor)
    {
        const OstrelLib::LVector3 w = MapConvert::ToWorld(actor.Pos());
        return {w.X, w.Y, w.Z};
    }
    // Read from the ace's own attack component, so a test sees what the gun aims at and not merely
    // what the mark reports.
    ActorComp* AceTarget() const { return ace->MoveComp()->AttackComp()->Target(); }

    // Members are destroyed in reverse order: the area and the mark go before the touch and
    // context they use, and the world goes last.
    Host::World world;
    std::shared_ptr<HeadlessMatchScreens> screens;
    // The host, the ace and the HUD object are borrowed pointers; the fixture deletes none of
    // them.
    ClientDozadiRid* host = nullptr;
    ActorComp* ace = nullptr;
    Host::SceneObject* hudObj = nullptr;
    Touch touch;
    UnitItem aceItem;
    HudAimContext context;
    std::unique_ptr<DozadiRidMarkActor> mark;
    std::unique_ptr<DozadiRidTargetArea> area;
};

TEST_F(DozadiRidMarkTest, AFieldTouchMarksAnEnemyWithinOneAndKeepsTheMarkFartherAway)
{
    ActorComp* first = Enemy(-4, 12);
    ActorComp* second = Enemy(4, 12);
    const struct
    {
        // Offset of the touch from the second enemy. At 0.9 it lies within the limit of one and
        // takes the mark; at 1.1 it is outside, and about nine from the first enemy, so the old
        // mark must stay.
        float dx;
        ActorComp* marked;
    } cases[] = {{0.9f, second}, {1.1f, first}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        // Marking the first enemy before each touch separates a mark that was kept from one that
        // was cleared, and stops the first case from deciding the second.
        mark->ChangeTarget(first);
        TouchNear(*second, c.dx);
        EXPECT_EQ(mark->Target(), c.marked);
        mark->OnTouchFinish();
    }
}

TEST_F(DozadiRidMarkTest, BasesUntargetableActorsAndRefusingItemsAreNeverMarked)
{
    ActorComp* untargetable = Enemy(4, 12);
    untargetable->SetNotTargetable(true);
    ActorComp* enemy = Enemy(-4, 12);
    ActorComp* base = host->BM()->GetPlayer(1)->PlayTeam().MainBase();
    ASSERT_NE(base, nullptr);
    UnitItem baseOnly = aceItem;
    baseOnly.BaseOnly = true;
    // A copy, since setting nonTarget on the sheet's own unit would change it for the ace and for
    // everything else that shares the data.
    auto nonTarget = std::make_shared<UnitData>(*aceItem.Unit);
    nonTarget->nonTarget = true;
    UnitItem placesNonTarget = aceItem;
    placesNonTarget.Unit = nonTarget.get();
    // The first row is the control: the same enemy is marked with the ordinary item, so the
    // refusals in the last two rows come from the item and not from the place touched.
    const struct
    {
        const char* name;
        UnitItem* item;
        const ActorComp* at;
        bool marks;
    } cases[] = {
        {"the enemy", &aceItem, enemy, true},
        {"the base", &aceItem, base, false},
        {"an untargetable actor", &aceItem, untargetable, false},
        {"an item aiming at bases only", &baseOnly, enemy, false},
        {"an item placing an untargetable unit", &placesNonTarget, enemy, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mark->OnSelect(*c.item);
        touch.Item = c.item;
        TouchNear(*c.at, 0);
        // The first row leaves the enemy marked, yet the next expects null, so a mark must not
        // carry over from one item's turn to the next.
        EXPECT_EQ(mark->Target(), c.marks ? enemy : nullptr);
        mark->OnTouchFinish();
        mark->OnDeselect();
    }
}

TEST_F(DozadiRidMarkTest, TheMarkStaysWhenTheFingerLeavesAndFollowsTheEnemyWithTheAcesGun)
{
    ActorComp* enemy = Enemy(2, 10);
    TouchNear(*enemy, 0);
    ASSERT_EQ(mark->Target(), enemy);
    // Two ways of leaving the enemy: first to another point on the field, then off the field
    // altogether. Neither may move or clear the mark.
    MoveTo(-6, 4);
    touch.WithinField = false;
    MoveTo(20, 30);
    EXPECT_EQ(mark->Target(), enemy);
    // The outline and the gun are checked after a frame, which needs no length: they follow the
    // mark per frame, not per second.
    world.Frame(0);
    ASSERT_TRUE(mark->Outline()->ActiveSelf());
    EXPECT_EQ(OutlinePos(), World(*enemy));
    EXPECT_EQ(AceTarget(), enemy);
    // A skill's touch ends: the outline goes, the mark stays.
    mark->OnTouchFinish();
    EXPECT_FALSE(mark->Outline()->ActiveSelf());
    EXPECT_EQ(mark->Target(), enemy);
}

TEST_F(DozadiRidMarkTest, TheMarkIsGoneAFrameAfterItsActorDies)
{
    ActorComp* enemy = Enemy(2, 10);
    TouchNear(*enemy, 0);
    world.Frame(0);
    ASSERT_TRUE(mark->Outline()->ActiveSelf());
    enemy->MakeDeath(false);
    // The death shows in two steps. This frame clears the target while the outline is still up;
    // the next one finds no target and stops the outline. A change that merges or swaps the steps
    // fails here.
    world.Frame(0);
    EXPECT_EQ(mark->Target(), nullptr);
    EXPECT_TRUE(mark->Outline()->ActiveSelf());
    world.Frame(0);
    EXPECT_FALSE(mark->Outline()->ActiveSelf());
    EXPECT_FALSE(mark->OutlineRunning());
}

TEST_F(DozadiRidMarkTest, AMovedMarkTakesTheOutlineAndTheGunAlong)
{
    ActorComp* enemy = Enemy(2, 10);
    ActorComp* infantry = Enemy(-3, 11, "GE_Grenadier");
    TouchNear(*enemy, 0);
    world.Frame(0);
    const float tankScale = mark->Outline()->GetTransform().LocalScale().x;
    // The tank's outline must be larger than 0.6, the scale expected for the infantry below, so
    // the later check proves that the size is worked out again when the mark moves.
    EXPECT_GT(tankScale, 0.6f);
    // The run manager's retarget, or the renderer's hook, moves the mark.
    mark->ChangeTarget(infantry);
    world.Frame(0);
    EXPECT_EQ(OutlinePos(), World(*infantry));
    EXPECT_FLOAT_EQ(mark->Outline()->GetTransform().LocalScale().x, 0.6f);
    EXPECT_EQ(AceTarget(), infantry);
    // Without a running outline the moved mark shows nothing.
    mark->OnTouchFinish();
    // The target still changes after the touch has finished, but changing it must not start the
    // outline again.
    mark->ChangeTarget(enemy);
    world.Frame(0);
    EXPECT_FALSE(mark->Outline()->ActiveSelf());
    EXPECT_EQ(mark->Target(), enemy);
}

TEST_F(DozadiRidMarkTest, AnItemShowingAKindOfUnitTagsItsActorsAndMarksWithinTwo)
{
    ActorComp* infantry = Enemy(-3, 11, "GE_Grenadier");
    ActorComp* puma = Enemy(4, 12);
    UnitItem shows;
    // Both enemies are on the red team, so only the unit type decides which of them is tagged. The
    // item has no unit, and a null DeployUnit must not stop it from marking.
    shows.Show = TeamAndType::Make(BattleTeam::red, UnitTypeBits::infantry);
    mark->OnSelect(shows);
    touch.Item = &shows;
    world.Frame(0);
    EXPECT_TRUE(mark->Tags().contains(infantry));
    EXPECT_FALSE(mark->Tags().contains(puma));
    // At 1.9 an ordinary item would mark nothing, as its limit is one; an item that shows a kind
    // of unit reaches two.
    TouchNear(*infantry, 1.9f);
    EXPECT_EQ(mark->Target(), infantry);
    mark->OnTouchFinish();
    mark->OnDeselect();
    EXPECT_TRUE(mark->Tags().empty());
}

TEST_F(DozadiRidMarkTest, TheAreaPreviewsAGunsReachFlickersItsTargetsAndResetsThemOffTheField)
{
    ActorComp* near = Enemy(1, 10);
    // About 15.6 from the touch at (0, 10), from offsets of 10 and 12. The assertion below that
    // the reach is under 12 keeps this enemy outside the area even if the sheet's ranges change
    // somewhat.
    ActorComp* far = Enemy(10, 22);
    // A building with a gun: its attack reach at level 1 is the area.
    auto tower = std::make_shared<UnitData>(*host->BM()->Datasheet().UnitData.at("US_Side"));
    UnitItem placesTower;
    placesTower.Unit = tower.get();
    touch.Item = &placesTower;
    touch.Pos = LVector2(0, 10);
    area->OnSelect(placesTower);
    ASSERT_EQ(area->Pieces().size(), 1u);
    const TargetQuery& query = area->Query();
    ASSERT_FALSE(query.IsEmpty());
    const float r = static_cast<float>(query.QueryParam->RangeMax + query.QueryParam->ExtraRange);
    // The piece's scale is the reach itself, maximum range plus extra range, so what is drawn
    // matches what the query finds.
    EXPECT_FLOAT_EQ(area->Pieces().front()->GetTransform().LocalScale().x, r);
    ASSERT_LT(r, 12.0f);
    area->OnTouchStart();
    EXPECT_TRUE(area->Active());
    // The targets are gathered by Tick; the colour changes in Update, so Tick has to come first.
    area->Tick();
    UnitInstance* nearView = ClientBattleRenderer::ViewOf(near);
    ASSERT_NE(nearView, nullptr);
    EXPECT_TRUE(area->Targets().contains(nearView));
    EXPECT_FALSE(area->Targets().contains(ClientBattleRenderer::ViewOf(far)));
    // A quarter of the flicker's period: the full colour.
    area->Update(0.25f / 0.5f);
    const Host::Color full = nearView->Material()->OverlayColor();
    EXPECT_NEAR(full.r, 1.0f, 1e-3f);
    // 0xD0 is 208, about 0.816 of full green.
    EXPECT_NEAR(full.g, 0xD0 / 255.0f, 1e-3f);
    touch.WithinField = false;
    // The point has not moved; the flag alone takes the touch off the field.
    area->OnTouchMove();
    EXPECT_FALSE(area->Active());
    const Host::Color reset = nearView->Material()->OverlayColor();
    // The reset overlay is black at full alpha, not a transparent colour.
    EXPECT_EQ(reset.r, 0.0f);
    EXPECT_EQ(reset.a, 1.0f);
    // Leaving the field only hides the area, while deselecting also drops its pieces and its
    // query.
    area->OnDeselect();
    EXPECT_TRUE(area->Pieces().empty());
    EXPECT_TRUE(area->Query().IsEmpty());
}

TEST_F(DozadiRidMarkTest, AFinishedTouchHidesTheAreaUnlessADragAwaitsItsSecondPoint)
{
    auto tower = std::make_shared<UnitData>(*host->BM()->Datasheet().UnitData.at("US_Side"));
    // A drag needs two points, so with one fed the area stays up for the second. With two fed, or
    // one for a point item, the aim is complete and the area goes.
    const struct
    {
        TouchType type;
        int32_t fed;
        bool shown;
    } cases[] = {{TouchType::Drag, 1, true}, {TouchType::Drag, 2, false}, {TouchType::Point, 1, false}};
    for (const auto& c : cases) {
        // Packs both values into one number, the type in the tens and the fed points in the units.
        SCOPED_TRACE(static_cast<int32_t>(c.type) * 10 + c.fed);
        UnitItem item;
        item.Unit = tower.get();
        item.Type = c.type;
        touch.Item = &item;
        touch.Pos = LVector2(0, 10);
        touch.Fed = c.fed;
        area->OnSelect(item);
        area->OnTouchStart();
        area->OnTouchFinish();
        EXPECT_EQ(area->Active(), c.shown);
        // The first row leaves the area showing, so it is reset before the next row and before
        // this row's item goes out of scope.
        area->Reset();
    }
}

}  // namespace
}  // namespace Torka::Test
