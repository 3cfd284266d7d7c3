// The entrance and lane aids of the touch controller aimed by touches on the training battle (its map has
// six roads, so twelve entrances), and the entrances the hand's cards and commander skills offer.
#include "Room/RoomTestFixture.h"
#include "Tests/UI/Hud/HudTestFixture.h"
#include "Util/BattleTouchFixture.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Host/Drawable.h"
#include "Host/Material.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/BattleRender/EntranceState.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Hud/HudControl.h"
#include "Scripts/UI/Hud/HudEntrances.h"
#include "Scripts/UI/Hud/HudHands.h"
#include "Scripts/UI/Hud/HudSkill.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/Util/BattleScreen.h"
#include "Scripts/Util/ScreenRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace Torka::Test {
namespace {

using OstrelLib::fixfloat;

// A hand item offering the entrances it is given; its uses record the entrance and lane they carry.
struct EntranceItem : HudDeckItem
{
    // A Point item is used on release even when no entrance is chosen and then records -1. Tests
    // that need a road or a lane under the finger overwrite this before selecting the item.
    TouchType Type = TouchType::Point;
    DeckItemEntranceInfo Info;
    // Filled in by the fixture's Select, not by the item. Use reads through it without a check, so
    // an item handed straight to the control would dereference null on release.
    HudControl* Control = nullptr;
    std::vector<std::pair<int32_t, int32_t>> Uses;  // entrance, lane

    bool IsSelectable() override { return true; }
    bool Use() override
    {
        Uses.emplace_back(Control->EntranceIndex(), Control->LaneIndex());
        return true;
    }
    TouchType GetTouchType() const override { return Type; }
    DeckItemEntranceInfo EntranceInfo() const override { return Info; }
};

const std::vector<MapItemType> kEveryRoad = {MapItemType::side, MapItemType::base, MapItemType::center,
                                             MapItemType::back};

class EntranceTouchTest : public BattleTouchFixture
{
public:
    void SetUp() override
    {
        // The base fixture has to come first, since the run and the check below use what it
        // builds. A failed assertion in SetUp makes gtest skip the test body, so no test touches a
        // HUD whose battle has not started.
        BattleTouchFixture::SetUp();
        RunUntil(4);
        ASSERT_TRUE(hud->GameStarted());
    }
    HudControl& Control() const { return *hud->Control(); }
    HudEntrances& Entrances() const { return *Control().Entrances(); }
    BattleMapDesign& MapDesign() const { return GetSimulator()->BM()->MapDesign(); }
    void Select(EntranceItem& item)
    {
        item.Control = &Control();
        Control().Select(item);
        ASSERT_EQ(Control().SelectedItem(), &item);
    }
    // A press at the first target and moves frame by frame through the others; the finger stays down.
    void Press(const std::vector<std::string>& path)
    {
        // The path must hold at least one target, as front() on an empty vector is undefined. A
        // single target gives a plain press with no move.
        const Host::Vector3 p = runner->Resolve(path.front());
        Host::TouchInput::Press(p.x, p.y);
        for (std::size_t k = 1; k < path.size(); ++k) {
            // Every position gets a frame of its own: for three targets the order is press, frame,
            // move, frame, move, frame. Without the frames in between, the control could miss an
            // entrance the finger only passes over. Each later target is resolved after the frame,
            // against the scene as it then stands.
            runner->Frame();
            const Host::Vector3 q = runner->Resolve(path[k]);
            Host::TouchInput::Move(q.x, q.y);
        }
        runner->Frame();
    }
    void Release()
    {
        // Lifts the finger where it last was, so the test's path alone decides the release point.
        // The frame afterwards lets the HUD finish with the release before the test checks its
        // effects.
        const Host::Vector3 p = Host::TouchInput::CurrentTouch().pos;
        Host::TouchInput::Release(p.x, p.y);
        runner->Frame();
    }
    int32_t ShownMarkers() const
    {
        int32_t n = 0;
        for (int32_t i = 0; i < HudEntrances::MaxEntranceCount; ++i)
            n += Entrances().Marker(i) != nullptr && Entrances().Marker(i)->Owner().ActiveSelf() ? 1 : 0;
        return n;
    }
    int32_t ShownArrows() const
    {
        int32_t n = 0;
        for (int32_t i = 0; i < HudEntrances::MaxPathwayCount; ++i)
            n += Entrances().Pathway(i) != nullptr && Entrances().Pathway(i)->ActiveSelf() ? 1 : 0;
        return n;
    }
    // The index of the player's (blue) entrance of that kind on that side of the field.
    int32_t BlueEntrance(MapItemType kind, bool left) const
    {
        // The first match in map order wins. An entrance exactly on the middle line (X of 0)
        // counts as right, since only X below 0 is left.
        for (const auto& e : MapDesign().Entrances())
            if (e->LinkTo == kind && e->SourceTeam == BattleTeam::blue && (e->Pos.X < fixfloat::Zero) == left)
                return e->Index;
        // Differs from -1, the index the control reports for no entrance, so a lookup that found
        // nothing can't pass for an expected missing entrance.
        return -2;
    }
    std::string EntranceTarget(MapItemType kind, bool left) const
    {
        return "entrance:" + std::to_string(BlueEntrance(kind, left));
    }
};

// Each case empties the offer through a different filter: the first through the kind, the second
// through the team. A Point item is used all the same when the finger lifts, and it then carries
// entrance -1.
TEST_F(EntranceTouchTest, KindsThatMatchNothingShowNoMarkerAndNoArrow)
{
    const struct
    {
        const char* name;
        std::vector<MapItemType> kinds;
        BattleTeam team;
    } cases[] = {
        {"a kind no road links to", {MapItemType::block}, BattleTeam::blue},
        {"side entrances of no team", {MapItemType::side}, BattleTeam::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EntranceItem item;
        item.Info.EntTypes = c.kinds;
        item.Info.BattleTeam = c.team;
        Select(item);
        Press({"field:0,-10", "field:2,-12"});
        EXPECT_EQ(ShownMarkers(), 0);
        EXPECT_EQ(ShownArrows(), 0);
        EXPECT_EQ(Entrances().PathwayEntrance(), nullptr);
        Release();
        ASSERT_EQ(item.Uses.size(), 1u);
        EXPECT_EQ(item.Uses[0].first, -1);
    }
}

TEST_F(EntranceTouchTest, OnlyTheFirstTenOfferedEntrancesAreMarked)
{
    EntranceItem item;
    item.Info.EntTypes = kEveryRoad;
    item.Info.BattleTeam = BattleTeam::both;
    Select(item);
    ASSERT_TRUE(Entrances().Offered().has_value());
    // A reference into the control's optional, valid only while the item stays selected: the
    // Deselect at the end empties it.
    const std::vector<MapEntrance*>& offered = *Entrances().Offered();
    ASSERT_EQ(offered.size(), 12u);
    // Slot i shows offered[i], so the markers follow the order of the offer. The loop ends at the
    // number of slots; offered entries past it get no marker but are still part of the offer,
    // which is why its size is 12.
    for (int32_t i = 0; i < HudEntrances::MaxEntranceCount; ++i) {
        ASSERT_NE(Entrances().Marker(i), nullptr);
        EXPECT_TRUE(Entrances().Marker(i)->Owner().ActiveSelf()) << i;
        EXPECT_EQ(Entrances().Marker(i)->Entrance(), offered[static_cast<std::size_t>(i)]) << i;
    }
    // Deselecting hides them all.
    Control().Deselect();
    EXPECT_EQ(ShownMarkers(), 0);
    EXPECT_FALSE(Entrances().Offered().has_value());
}

TEST_F(EntranceTouchTest, ABlockedEntranceLeavesTheOfferAndComesBackWhenFreed)
{
    EntranceItem item;
    item.Info.EntTypes = std::vector<MapItemType>{MapItemType::back};
    item.Info.BattleTeam = BattleTeam::blue;
    Select(item);
    MapEntrance* left = MapDesign().GetEntrance(BlueEntrance(MapItemType::back, true));
    ASSERT_NE(left, nullptr);
    ASSERT_EQ(ShownMarkers(), 2);
    // No frame runs between blocking and the checks, so the offer and the markers must already be
    // up to date when read. Only the two blue back entrances are offered here: blocking one takes
    // both counts from 2 to 1, and freeing it takes them back to 2.
    left->Block(fixfloat(60));
    ASSERT_TRUE(Entrances().Offered().has_value());
    EXPECT_EQ(Entrances().Offered()->size(), 1u);
    EXPECT_EQ(ShownMarkers(), 1);
    EXPECT_NE(Entrances().Marker(0)->Entrance(), left);
    left->Unblock();
    EXPECT_EQ(Entrances().Offered()->size(), 2u);
    EXPECT_EQ(ShownMarkers(), 2);
}

// The chosen entrance is decided in two steps: the last area the finger went over wins wherever
// the finger goes next, and only a finger that never entered one falls back to distance. The arrow
// has to announce the same entrance that the use later carries.
TEST_F(EntranceTouchTest, AFingerOutsideEveryAreaKeepsTheLastEntranceItPassedElseTheNearestIsChosen)
{
    const std::string left = EntranceTarget(MapItemType::back, true);
    const std::string right = EntranceTarget(MapItemType::back, false);
    const int32_t leftIndex = BlueEntrance(MapItemType::back, true);
    const int32_t rightIndex = BlueEntrance(MapItemType::back, false);
    // In the second case the path goes left, right, then back to the left half, and the right
    // entrance is expected: passing a new area replaces the remembered one, and ending on the
    // other side doesn't undo that.
    const struct
    {
        const char* name;
        std::vector<std::string> path;
        int32_t chosen;
    } cases[] = {
        // The right entrance is the nearer one to (3, -10); the left one stays selected.
        {"from the left entrance to the right half", {left, "field:3,-10"}, leftIndex},
        {"over the left, then the right entrance, to the left half",
         {left, right, "field:-3,-10"},
         rightIndex},
        {"never over an entrance", {"field:3,-10"}, rightIndex},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EntranceItem item;
        item.Info.EntTypes = std::vector<MapItemType>{MapItemType::back};
        item.Info.BattleTeam = BattleTeam::blue;
        Select(item);
        EXPECT_EQ(ShownMarkers(), 2);
        Press(c.path);
        // The single arrow comes from the entrance that will be chosen.
        ASSERT_NE(Entrances().PathwayEntrance(), nullptr);
        EXPECT_EQ(Entrances().PathwayEntrance()->Index, c.chosen);
        EXPECT_EQ(ShownArrows(), 1);
        Release();
        ASSERT_EQ(item.Uses.size(), 1u);
        EXPECT_EQ(item.Uses[0].first, c.chosen);
        EXPECT_EQ(ShownArrows(), 0);
    }
}

// With SelectOnly there is no fallback to distance or to the last area passed. The entrance under
// the finger at release is the only one that counts, so dragging off it cancels the choice without
// using the item.
TEST_F(EntranceTouchTest, ASelectOnlyItemIsUsedOnlyWhenReleasedInsideAnEntranceArea)
{
    const std::string left = EntranceTarget(MapItemType::side, true);
    const std::string right = EntranceTarget(MapItemType::side, false);
    const struct
    {
        const char* name;
        std::vector<std::string> path;
        int32_t used;  // -1: not used
    } cases[] = {
        {"released on the left entrance", {left}, BlueEntrance(MapItemType::side, true)},
        {"moved from the left onto the right entrance",
         {left, right},
         BlueEntrance(MapItemType::side, false)},
        // The move out of the area drops the selection.
        {"moved from the left entrance off every area", {left, "field:0,-5"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EntranceItem item;
        item.Type = TouchType::SelectRoad;
        item.Info.EntTypes = std::vector<MapItemType>{MapItemType::side};
        item.Info.SelectOnly = true;
        item.Info.BattleTeam = BattleTeam::blue;
        Select(item);
        Press(c.path);
        // No arrow for a select-only item.
        EXPECT_EQ(ShownArrows(), 0);
        Release();
        if (c.used < 0) {
            EXPECT_TRUE(item.Uses.empty());
            EXPECT_EQ(Control().SelectedItem(), &item);
        } else {
            ASSERT_EQ(item.Uses.size(), 1u);
            EXPECT_EQ(item.Uses[0].first, c.used);
        }
        // Needed above all after the unused case: the item lives only for this iteration, and the
        // control would otherwise still have it selected.
        Control().Deselect();
    }
}

// MultiDeployUnit changes the offer as well as the arrows. BattleTeam::both and every kind would
// give twelve entrances, but only the blue six remain, and no single one gets selected.
TEST_F(EntranceTouchTest, ASeveralAtOnceItemDrawsFourArrowsFromThePlayersOwnEntrances)
{
    EntranceItem item;
    item.Info.EntTypes = kEveryRoad;
    item.Info.BattleTeam = BattleTeam::both;
    item.Info.MultiDeployUnit = true;
    Select(item);
    ASSERT_TRUE(Entrances().Offered().has_value());
    const std::vector<MapEntrance*> offered = *Entrances().Offered();
    // Of the twelve, the six made for the player's team.
    ASSERT_EQ(offered.size(), 6u);
    for (const MapEntrance* e : offered)
        EXPECT_EQ(e->SourceTeam, BattleTeam::blue);
    Press({EntranceTarget(MapItemType::back, true), "field:0,-8"});
    // Never one selected, even over an entrance's area.
    EXPECT_EQ(Entrances().Selected(), nullptr);
    ASSERT_EQ(ShownArrows(), 4);
    for (int32_t i = 0; i < HudEntrances::MaxPathwayCount; ++i) {
        SCOPED_TRACE(i);
        // The arrow starts over the entrance.
        const Host::Transform* start = Entrances().Pathway(i)->GetTransform().Find("Spline/Plane001/B0");
        ASSERT_NE(start, nullptr);
        const OstrelLib::LVector3 w = MapConvert::ToWorld(offered[static_cast<std::size_t>(i)]->Pos);
        EXPECT_NEAR(start->Position().x, w.X, 0.05);
        EXPECT_NEAR(start->Position().z, w.Z, 0.05);
    }
    // A marked enemy turns the four arrows red; an unmarked unit back to the normal colour.
    const auto materialOf = [&](int32_t i) {
        return Entrances()
            .Pathway(i)
            ->Find("Spline/Plane001")
            ->GetComponent<Host::Drawable>()
            ->SharedMaterial();
    };
    // The arrows' materials are compared with these by identity, which works as long as loading
    // the same path gives the very object the arrows use.
    const auto red = OstrelLib::Engine::LAssetBundle::Load<Host::Material>("UI/Materials/AimLineRed");
    const auto normal = OstrelLib::Engine::LAssetBundle::Load<Host::Material>("UI/Materials/AimLine5");
    ASSERT_NE(red, nullptr);
    Entrances().ChangePathWayColor(true, false);
    for (int32_t i = 0; i < HudEntrances::MaxPathwayCount; ++i)
        EXPECT_EQ(materialOf(i), red) << i;
    Entrances().ChangePathWayColor(false, false);
    for (int32_t i = 0; i < HudEntrances::MaxPathwayCount; ++i)
        EXPECT_EQ(materialOf(i), normal) << i;
    Release();
    EXPECT_EQ(ShownArrows(), 0);
    // Four arrows still make one use: the item is used once per release, not once per entrance.
    ASSERT_EQ(item.Uses.size(), 1u);
}

// A lane is an entrance-like point on the middle line of the field, at y 0 and one unit in from
// the side. Its index is borrowed from the unblocked back entrance on its side, so blocking that
// entrance turns off just the one lane.
TEST_F(EntranceTouchTest, LanesLieInsideTheSidesAndCarryTheIndexOfTheirSidesBackEntrance)
{
    HudLane& lanes = *Control().Lane();
    // Abs makes the result independent of which side the map design reports. With a side at 10,
    // say, the lanes would be expected at x -9 and 9.
    const fixfloat side = MapDesign().GetMapDesignItemVector(MapItemType::side).X.Abs();
    const int32_t leftBack = BlueEntrance(MapItemType::back, true);
    const int32_t rightBack = BlueEntrance(MapItemType::back, false);
    MapEntrance* leftEntrance = MapDesign().GetEntrance(leftBack);
    ASSERT_NE(leftEntrance, nullptr);
    const struct
    {
        const char* name;
        bool blockLeftBack;
        const char* target;
        int32_t used;  // -1: not used
    } cases[] = {
        {"the right lane", false, "field:5,-5", rightBack},
        {"the left lane", false, "field:-5,-5", leftBack},
        // A side without an unblocked back entrance: index -1, never ready.
        {"the left lane without its back entrance", true, "field:-5,-5", -1},
        {"the right lane while the left back entrance is blocked", true, "field:5,-5", rightBack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.blockLeftBack)
            leftEntrance->Block(fixfloat(60));
        EntranceItem item;
        item.Type = TouchType::SelectLane;
        Select(item);
        ASSERT_TRUE(lanes.Lanes().has_value());
        const std::vector<MapEntrance*>& pair = *lanes.Lanes();
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_EQ(pair[0]->Pos, OstrelLib::DVector2(-(side - fixfloat(1)), fixfloat::Zero));
        EXPECT_EQ(pair[1]->Pos, OstrelLib::DVector2(side - fixfloat(1), fixfloat::Zero));
        EXPECT_EQ(pair[0]->Index, c.blockLeftBack ? -1 : leftBack);
        EXPECT_EQ(pair[1]->Index, rightBack);
        for (int32_t i = 0; i < HudLane::MaxLaneCount; ++i)
            EXPECT_TRUE(lanes.Marker(i)->Owner().ActiveSelf()) << i;
        // No entrance is offered for the lane item.
        EXPECT_EQ(ShownMarkers(), 0);
        Press({c.target});
        Release();
        if (c.used < 0) {
            EXPECT_TRUE(item.Uses.empty());
        } else {
            ASSERT_EQ(item.Uses.size(), 1u);
            EXPECT_EQ(item.Uses[0].second, c.used);
        }
        Control().Deselect();
        EXPECT_FALSE(lanes.Marker(0)->Owner().ActiveSelf());
        // Runs in every round, blocked or not, so that each case starts with the left back
        // entrance free.
        leftEntrance->Unblock();
    }
}

TEST_F(EntranceTouchTest, AnEntranceTargetIsTheScreenPointOfThatEntranceOfTheMap)
{
    const auto& entrances = MapDesign().Entrances();
    for (const auto& e : entrances) {
        SCOPED_TRACE(e->Index);
        // A round trip: the runner takes the entrance from the map to the screen, and HudCoord
        // brings the screen point back to the field. Both have to agree on the camera, and the
        // result must land on the position it started from.
        const OstrelLib::LVector2 at =
            HudCoord::ScreenToField(runner->Resolve("entrance:" + std::to_string(e->Index)));
        // Within a pixel of 320 x 180.
        EXPECT_NEAR(at.X, static_cast<float>(e->Pos.X), 0.5);
        EXPECT_NEAR(at.Y, static_cast<float>(e->Pos.Y), 0.5);
    }
    // For the map's twelve entrances this reads 0 to 11, so 12 is the first index past the end.
    // The other two inputs are a negative number and no number; all three must be refused with the
    // same hint.
    const std::string range = "the map's entrances are 0 to " + std::to_string(entrances.size() - 1);
    for (const std::string& bad : {std::to_string(entrances.size()), std::string("-1"), std::string("x")}) {
        SCOPED_TRACE(bad);
        try {
            runner->Resolve("entrance:" + bad);
            ADD_FAILURE() << "resolved";
        } catch (const ScreenError& e) {
            EXPECT_NE(std::string(e.what()).find(range), std::string::npos) << e.what();
        }
    }
}

// ---- The entrances of the hand's items

std::set<MapItemType> Kinds(const DeckItemEntranceInfo& info)
{
    // As sets, the kinds compare without regard to order or repeats. A missing list and an empty
    // one both give an empty set, so the tests check has_value separately.
    return info.EntTypes.has_value() ? std::set<MapItemType>(info.EntTypes->begin(), info.EntTypes->end())
                                     : std::set<MapItemType>{};
}

class HudEntranceInfoTest : public HudUITest
{
public:
    Battle b;

    void TearDown() override { SetBattleInput(nullptr); }
    void AddUnit(const std::string& id, DeployArea area)
    {
        // Has to run before Begin, which derives the sheet's computed fields and builds the battle
        // from the rows present by then.
        auto unit = MakeUnit(id, UnitType::infantry, 100);
        unit->deployArea = area;
        sheet->UnitData[id] = unit;
    }
    void Begin(MatchInfoData match)
    {
        sheet->ProcessDerivedFields();
        b = Start(std::move(match));
        b.bm->SetTutorialMode(true);
        b.bm->StartBattle();
        hud->StartBattle(b.renderer.get());
    }
};

TEST_F(HudEntranceInfoTest, AUnitCardOffersTheEntrancesOfItsDeployAreaAndASpellCardThoseOfItsSpell)
{
    const MapItemType side = MapItemType::side;
    const MapItemType back = MapItemType::back;
    const struct
    {
        DeployArea area;
        bool offers;
        std::set<MapItemType> kinds;
        bool multi;
    } cases[] = {
        {DeployArea::normal, true, {back}, false},
        {DeployArea::multiNormal, true, {back}, true},
        {DeployArea::center, true, {MapItemType::center}, false},
        {DeployArea::road, true, {side, back}, false},
        {DeployArea::multiRoad, true, {side, back}, true},
        {DeployArea::anywhere, false, {}, false},
    };
    std::vector<std::shared_ptr<CardData>> cards;
    // Eight cards, of which 0 to 5 take the deploy areas of the cases. Cards 6 and 7 fall back to
    // the normal area so the lookup never runs past the table; card 6 is turned into the spell
    // below.
    for (std::size_t k = 0; k < 8; ++k) {
        auto card = std::make_shared<CardData>();
        card->id = "C_Area" + std::to_string(k);
        card->unit = "U_Area" + std::to_string(k);
        card->mpCost = 1;
        AddUnit(card->unit, k < std::size(cases) ? cases[k].area : DeployArea::normal);
        sheet->CardData[card->id] = card;
        cards.push_back(card);
    }
    // A spell picked on a road: its spell names no entrance kinds.
    auto road = std::make_shared<CardSkillData>();
    road->id = "SK_Road";
    road->skillType = CmdrSkillType::weaponAttack;
    road->actionType = CmdrActionType::road;
    road->value3 = "W_Base";
    sheet->CardSkillData[road->id] = road;
    // Index 6, the first card without a case. The card is changed in place, so the sheet and the
    // deck see the spell too. It keeps its unit with the normal area, which would offer back
    // entrances: the empty offer checked at the end can only come from the spell.
    const std::shared_ptr<CardData>& spell = cards[std::size(cases)];
    spell->cardType2 = CardType2::spell;
    spell->cardSkillId = road->id;
    MatchInfoData match = MakeMatch(*sheet);
    for (MatchInfoData::Player& player : match.Players) {
        player.DeckData->Cards = cards;
        player.DeckData->CardLevels.assign(cards.size(), 1);
    }
    Begin(std::move(match));
    const auto infoOf = [&](std::size_t k) {
        for (const auto& i : hud->Card()->Items())
            if (i->CardInst()->Id() == cards[k]->id)
                return i->EntranceInfo();
        ADD_FAILURE() << "no item of " << cards[k]->id;
        return DeckItemEntranceInfo{};
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(static_cast<int>(c.area));
        const DeckItemEntranceInfo info = infoOf(k);
        EXPECT_EQ(info.EntTypes.has_value(), c.offers);
        EXPECT_EQ(Kinds(info), c.kinds);
        EXPECT_EQ(info.MultiDeployUnit, c.multi);
        EXPECT_FALSE(info.SelectOnly);
        if (c.offers) {
            EXPECT_EQ(info.BattleTeam, BattleTeam::blue);
        }
    }
    const DeckItemEntranceInfo info = infoOf(std::size(cases));
    EXPECT_FALSE(info.EntTypes.has_value());
    EXPECT_FALSE(info.MultiDeployUnit);
    EXPECT_TRUE(info.SelectOnly);
    EXPECT_EQ(info.BattleTeam, BattleTeam::blue);
}

TEST_F(HudEntranceInfoTest, ASkillOffersTheEntrancesOfItsKind)
{
    AddUnit("U_Multi", DeployArea::multiRoad);
    // Adds the row to the sheet and returns it, so filling the cases table below also registers
    // the skills. That has to happen before Begin derives the computed fields.
    const auto row = [&](const std::string& id, CmdrSkillType type, CmdrActionType action, TargetTeam area) {
        auto r = std::make_shared<CmdrSkillData>();
        r->id = id;
        r->category = "USCmdr";
        r->skillType = type;
        r->kind = CmdrSkillKind::active;
        r->actionType = action;
        r->areaLimit = area;
        // Every row names the same unit, but only S_Deploy takes its offer from it: multiRoad
        // gives side and back entrances and the several-at-once flag. The two road skills are
        // expected without that flag.
        r->value3 = "U_Multi*1";
        r->cpCost = 1;
        sheet->CmdrSkillData[id] = r;
        return r;
    };
    const struct
    {
        std::shared_ptr<CmdrSkillData> data;
        bool offers;
        std::set<MapItemType> kinds;
        bool multi;
        bool selectOnly;
        BattleTeam team;
    } cases[] = {
        // Its unit's deploy area.
        {row("S_Deploy", CmdrSkillType::deployUnit, CmdrActionType::ground, TargetTeam::none),
         true,
         {MapItemType::side, MapItemType::back},
         true,
         false,
         BattleTeam::blue},
        // The side entrances of the team its area limit names, picked by touch.
        {row("S_Block", CmdrSkillType::disableRoad, CmdrActionType::road, TargetTeam::enemy),
         true,
         {MapItemType::side},
         false,
         true,
         BattleTeam::red},
        {row("S_EffectRoad", CmdrSkillType::effectRoad, CmdrActionType::road, TargetTeam::ally),
         true,
         {MapItemType::back, MapItemType::side},
         false,
         true,
         BattleTeam::blue},
    };
    MatchInfoData match = MakeMatch(*sheet);
    // Pushed in the order of the table, so item k of the HUD can be compared with case k.
    for (const auto& c : cases)
        match.Players[0].DeckData->Skills.push_back(c.data);
    Begin(std::move(match));
    ASSERT_EQ(hud->Skill()->Items().size(), std::size(cases));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(c.data->id);
        const DeckItemEntranceInfo info = hud->Skill()->Items()[k]->EntranceInfo();
        EXPECT_EQ(info.EntTypes.has_value(), c.offers);
        EXPECT_EQ(Kinds(info), c.kinds);
        EXPECT_EQ(info.MultiDeployUnit, c.multi);
        EXPECT_EQ(info.SelectOnly, c.selectOnly);
        EXPECT_EQ(info.BattleTeam, c.team);
    }
}

}  // namespace
}  // namespace Torka::Test
