// The marking and target-area aids of the touch controller on a real battle: marks under the finger, the
// tags and the outline, the area's pieces, flicker and targets, and each item's area.
#include "Tests/Battle/ActorCompAccess.h"
#include "Tests/Battle/BattleTestFixture.h"
#include "Tests/Room/RoomTestFixture.h"
#include "Tests/UI/Hud/HudTestFixture.h"

#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Battle/TileGrid.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/UI/Hud/HudControl.h"
#include "Scripts/UI/Hud/HudHands.h"
#include "Scripts/UI/Hud/HudMarkActor.h"
#include "Scripts/UI/Hud/HudSkill.h"
#include "Scripts/UI/Hud/HudTargetArea.h"
#include "Scripts/UI/Hud/HudUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace Torka::Test {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;
using OstrelLib::LVector2;

// Builds a weapon row with fifteen levels of damage. The returned row is the one held by the
// sheet, so SetUp can go on filling in splash, range and projectile count after the call, until
// the derived fields are computed.
std::shared_ptr<WeaponData> AddWeapon(BattleDatasheet& sheet, const std::string& id, bool infantryOnly)
{
    auto weapon = std::make_shared<WeaponData>();
    weapon->id = id;
    weapon->targetTeam = TargetTeam::enemy;
    for (int32_t level = 1; level <= 15; ++level) {
        weapon->infantry.push_back(10);
        // An infantry-only weapon does 0 damage to light, heavy and building targets at each
        // level; this is how the rifle comes to mark no tank.
        for (auto* atk : {&weapon->light, &weapon->heavy, &weapon->building})
            atk->push_back(infantryOnly ? 0 : 10);
        weapon->object.push_back(0);
    }
    sheet.WeaponData[id] = weapon;
    return weapon;
}

std::shared_ptr<CardData> AddCard(BattleDatasheet& sheet, const std::string& id, const std::string& unit,
                                  const std::string& cardSkill = "")
{
    auto card = std::make_shared<CardData>();
    card->id = id;
    card->unit = unit;
    card->mpCost = 1;
    if (!cardSkill.empty()) {
        card->cardType2 = CardType2::spell;
        card->cardSkillId = cardSkill;
    }
    sheet.CardData[id] = card;
    return card;
}

// value2 is the radius when the weapon brings no splash of its own: CS_Blast's 3 is the range the
// query test expects, while CS_Barrage's 2 gives way to the 1.5 of its weapon's splash.
void AddCardSkill(BattleDatasheet& sheet, const std::string& id, CmdrSkillType type, CmdrActionType action,
                  UnitTypeBits target, float value2, const std::string& weapon)
{
    auto row = std::make_shared<CardSkillData>();
    row->id = id;
    row->skillType = type;
    row->actionType = action;
    row->target = target;
    row->value2 = value2;
    row->value3 = weapon;
    sheet.CardSkillData[id] = row;
}

// An item that marks what it is told to, placed at a point.
struct MarkItem : HudDeckItem
{
    // The two fields are separate grounds for marking: this one asks for the opponent's bases,
    // MarkType for units by team and type. Tests set them before selecting the item, because the
    // control reads them through the overrides below.
    bool BaseBuilding = false;
    TeamAndType MarkType;
    bool IsSelectable() override { return true; }
    bool Use() override { return true; }
    TouchType GetTouchType() const override { return TouchType::Point; }
    bool IsShowMarkBaseBuilding() const override { return BaseBuilding; }
    TeamAndType ShowMarkUnitType() const override { return MarkType; }
};

class HudMarkTest : public HudUITest
{
public:
    RecordingHost host;
    Battle b;
    std::shared_ptr<TorkaGameData> gameData = std::make_shared<TorkaGameData>();
    std::vector<std::shared_ptr<CmdrSkillData>> skills;

    void SetUp() override
    {
        // Bases wide enough to reach past the field's sides; a bunker a hair over 12 wide.
        for (const char* faction : {"US", "GE"}) {
            Size(std::string(faction) + "_Base", 6, 4);
            Size(std::string(faction) + "_Side", 12.004f, 2.5f);
        }
        sheet->UnitData["Tank"] = MakeUnit("Tank", UnitType::heavy, 500);
        Size("Tank", 2, 3);
        Size("US_Rifle", 1, 1);
        Size("US_Scout", 1, 1);
        sheet->UnitData["US_Rifle"]->weapon = AddWeapon(*sheet, "W_Rifle", true)->id;
        sheet->UnitData["US_Tower"] = MakeUnit("US_Tower", UnitType::building, 800);
        Size("US_Tower", 2, 2);
        auto tower = AddWeapon(*sheet, "W_Tower", false);
        tower->atkRangeMax = 6;
        sheet->UnitData["US_Tower"]->weapon = tower->id;
        auto barrage = AddWeapon(*sheet, "W_Barrage", false);
        // No spread is given here, unlike for the salvo. As the card's action is ground_and_range,
        // its five pieces are set out by the drag's distance.
        barrage->projectileCount = 5;
        barrage->splashRange = {1.5f};
        barrage->splashAtkRate = {1};
        auto salvo = AddWeapon(*sheet, "W_Salvo", false);
        salvo->projectileCount = 3;
        // Three projectiles over a spread of 6 stand 6 / 3 = 2 apart, which gives the offsets 0, 2
        // and 4 that the target and query tests expect.
        salvo->projectileSpreadRadius = 6;
        salvo->splashRange = {1};
        salvo->splashAtkRate = {1};
        using T = CmdrSkillType;
        using A = CmdrActionType;
        AddWeapon(*sheet, "W_Blast", false);
        AddCardSkill(*sheet, "CS_Barrage", T::weaponAttack, A::ground_and_range, UnitTypeBits::all, 2,
                     "W_Barrage");
        AddCardSkill(*sheet, "CS_Salvo", T::weaponAttack, A::ground_and_direction, UnitTypeBits::all, 2,
                     "W_Salvo");
        AddCardSkill(*sheet, "CS_Blast", T::weaponAttack, A::ground, UnitTypeBits::all, 3, "W_Blast");
        // In deck order; the first four are in the hand.
        std::vector<std::shared_ptr<CardData>> cards = {
            AddCard(*sheet, "C_Rifle1", "US_Rifle"),
            AddCard(*sheet, "C_Barrage", "US_Rifle", "CS_Barrage"),
            AddCard(*sheet, "C_Salvo", "US_Rifle", "CS_Salvo"),
            AddCard(*sheet, "C_Blast", "US_Rifle", "CS_Blast"),
            AddCard(*sheet, "C_Tower", "US_Tower"),
            AddCard(*sheet, "C_Rifle2", "US_Rifle"),
            AddCard(*sheet, "C_Rifle3", "US_Rifle"),
            AddCard(*sheet, "C_Rifle4", "US_Rifle"),
        };
        skills = {
            Skill("Rockets", T::weaponAttack, A::ground_and_range, UnitTypeBits::none, 2, "W_Barrage"),
            Skill("Slow", T::applyEffect, A::ground, UnitTypeBits::armor, 3, ""),
            Skill("Recall", T::retreat, A::ground, UnitTypeBits::infantry, 2, ""),
            Skill("Rally", T::applyEffect, A::ground_and_direction, UnitTypeBits::all, 2, ""),
            Skill("Drop", T::deployUnit, A::ground, UnitTypeBits::all, 2, "US_Rifle"),
        };
        // Has to follow the last change to the rows: the sheet's computed fields are worked out
        // here, and the battle is started from them.
        sheet->ProcessDerivedFields();

        auto flicker = std::make_shared<UnitFlickeringData>();
        flicker->type = FlickeringType::attackRange;
        flicker->color = "FFD040";
        flicker->speed = 0.5f;
        gameData->UnitFlickeringData[FlickeringType::attackRange] = flicker;
        auto vfx = std::make_shared<CommandVFXData>();
        vfx->type = "skill";
        vfx->sourceId = "Rockets";
        vfx->targetArea = "Rockets_Area";
        // Ties the area template to the Rockets skill by type and id. No other item has such a
        // row, which the query test uses to check that the rest name no template.
        gameData->CommandVFXData[CommandVFXData::Key("skill", "Rockets")] = vfx;
        SetGameData(gameData);

        MatchInfoData match = MakeMatch(*sheet);
        for (MatchInfoData::Player& player : match.Players) {
            player.DeckData->Cards = cards;
            player.DeckData->CardLevels.assign(cards.size(), 1);
        }
        match.Players[0].DeckData->Skills = skills;
        b = Start(std::move(match));
        b.bm->SetTutorialMode(true);
        b.bm->StartBattle();
        b.bm->SetRenderer(b.renderer.get());
        hud->Show(true);
        hud->StartBattle(b.renderer.get());
        b.bm->GetPlayer(0)->CardDeck().MP().Set(10, 10, fixfloat(1));
        HudCoord::SetupCamera(view->Scene().MainCamera(), view->Scene().UICamera());
        view->Scene().MainCamera()->SetPixelSize(640, 360);
        Host::TouchInput::Reset();
        SetBattleInput(&host);
    }
    void TearDown() override
    {
        // These are all global settings. The battle input points at this fixture's host and the
        // cameras belong to its scene, so leaving them set could hand dangling pointers to the
        // next test.
        Host::TouchInput::Reset();
        SetBattleInput(nullptr);
        HudCoord::SetupCamera(nullptr, nullptr);
        SetGameData(nullptr);
    }
    std::shared_ptr<CmdrSkillData> Skill(const std::string& id, CmdrSkillType type, CmdrActionType action,
                                         UnitTypeBits target, float value2, const std::string& value3)
    {
        auto row = std::make_shared<CmdrSkillData>();
        row->id = id;
        row->category = "USCmdr";
        row->kind = CmdrSkillKind::active;
        row->skillType = type;
        row->actionType = action;
        row->target = target;
        row->value2 = value2;
        row->value3 = value3;
        sheet->CmdrSkillData[id] = row;
        return row;
    }
    void Size(const std::string& unit, float width, float height)
    {
        // at() throws for an unknown unit, so a row must be added before its size is set.
        sheet->UnitData.at(unit)->moveWidth = width;
        sheet->UnitData.at(unit)->moveHeight = height;
    }

    HudControl& Control() const { return *hud->Control(); }
    HudMarkActor& Mark() const { return *Control().MarkActor(); }
    HudTargetArea& Area() const { return *Control().TargetArea(); }
    BattlePlayTeam& Red() const { return b.bm->GetPlayer(1)->PlayTeam(); }
    HudCardItem& Card(const std::string& id) const
    {
        // Items may show no card, so the data is checked before its id is read. A miss throws,
        // because the method returns a reference and has nothing to give back.
        for (const auto& item : hud->Card()->Items())
            if (item->ShownData() != nullptr && item->ShownData()->id == id)
                return *item;
        throw std::runtime_error("no card " + id);
    }

    // A red unit standing at the point, on the grid the field's queries see.
    ActorComp* Spawn(const std::string& unit, float x, float y)
    {
        auto spawn = std::make_shared<SpawnData>(b.bm->GetPlayer(1), sheet->UnitData.at(unit).get(), 1, 1);
        spawn->SetSpawnPos(DVector2(fixfloat::FromFloat(x), fixfloat::FromFloat(y)));
        ActorComp* actor = b.bm->Command().SpawnActor(spawn);
        return actor;
    }
    // Steps the battle so that the spawned units stand and the field's grid holds them.
    void Settle()
    {
        for (int32_t i = 0; i < 3; ++i)
            b.bm->Tick(b.bm->CurrentTick() + 1, {});
    }

    static Host::Vector3 Screen(float x, float y)
    {
        const OstrelLib::LVector3 w = MapConvert::ToWorld(LVector2(x, y));
        // The field point goes to world space and then through the main camera. The z that comes
        // back is depth and not part of a touch, so it is cleared.
        Host::Vector3 p = HudCoord::WorldCamera()->WorldToScreenPoint({w.X, w.Y, w.Z});
        p.z = 0;
        return p;
    }
    // Touches of the field through the input, which hands them to the HUD's field receiver.
    void Press(float x, float y)
    {
        const Host::Vector3 p = Screen(x, y);
        Host::TouchInput::Press(p.x, p.y);
    }
    void Move(float x, float y)
    {
        const Host::Vector3 p = Screen(x, y);
        Host::TouchInput::Move(p.x, p.y);
    }
    void Release(float x, float y)
    {
        const Host::Vector3 p = Screen(x, y);
        Host::TouchInput::Release(p.x, p.y);
    }
    static Host::Vector3 Field(const Host::Transform& tm, const Host::Transform& area)
    {
        // Undoes the area's own position and rotation, so pieces laid along the drag come out
        // along z whatever way the drag points. Only x and z are scaled back to field units; y
        // stays as it is.
        const Host::Vector3 local = area.InverseTransformPoint(tm.Position());
        return {local.x / MapConvert::FieldToWorldScale, local.y, local.z / MapConvert::FieldToWorldScale};
    }
};

TEST_F(HudMarkTest, BaseBuildingItemsMarkABunkerOutsideTheFieldBounds)
{
    ActorComp* bunker = Red().LeftBunker();
    ASSERT_NE(bunker, nullptr);
    // Inside the bunker (6 to either side of its centre at |x| 8), outside the field's |x| < 12.8.
    const float x = static_cast<float>(bunker->Pos().X) > 0 ? 13.5f : -13.5f;
    const float y = static_cast<float>(bunker->Pos().Y);
    // MarkType covers every red unit in both cases, yet a point outside the field marks the bunker
    // only with BaseBuilding set. The flag alone makes the difference.
    const struct
    {
        bool baseBuilding;
        bool marked;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        MarkItem item;
        item.BaseBuilding = c.baseBuilding;
        item.MarkType = TeamAndType::Make(BattleTeam::red, UnitTypeBits::all);
        Control().Select(item);
        Press(x, y);
        EXPECT_FALSE(Control().PosIsWithinField());
        EXPECT_EQ(Control().MarkedUnit(), c.marked ? bunker : nullptr) << c.baseBuilding;
        Control().Deselect();
    }
}

TEST_F(HudMarkTest, AnInfantryOnlyWeaponMarksNoTankUnderTheFinger)
{
    ActorComp* tank = Spawn("Tank", 3, 10);
    ActorComp* scout = Spawn("US_Scout", -3, 10);
    Settle();
    HudCardItem& rifle = Card("C_Rifle1");
    // Both units stand at y 10 on opposite sides. The rifle's damage is 0 against the heavy tank
    // and 10 against the infantry scout, so only the touch at x -3 finds a mark.
    const struct
    {
        float x;
        ActorComp* marked;
    } cases[] = {{3, nullptr}, {-3, scout}};
    for (const auto& c : cases) {
        Control().Select(rifle);
        Press(c.x, 10);
        EXPECT_EQ(Control().MarkedUnit(), c.marked) << c.x;
        Control().Deselect();
    }
    // Shows that the tank was really spawned, so the missing mark at x 3 isn't just empty ground.
    EXPECT_NE(tank, nullptr);
}

TEST_F(HudMarkTest, TheTagRoutineTagsEveryMatchingActorAndHidesADeadOnesTag)
{
    ActorComp* tank = Spawn("Tank", 3, 10);
    ActorComp* scout = Spawn("US_Scout", -3, 10);
    Settle();
    MarkItem item;
    item.MarkType = TeamAndType::Make(BattleTeam::red, UnitTypeBits::armor);
    Control().Select(item);
    // The tags are kept by a routine that runs with the world's frames; a frame of zero seconds
    // runs it without moving time on.
    world.Frame(0);
    const auto& tags = Mark().Tags();
    ASSERT_TRUE(tags.contains(tank));
    EXPECT_FALSE(tags.contains(scout));
    // A unit's tag: its box, turned as the unit.
    const Host::Vector3 scale = tags.at(tank)->GetTransform().LocalScale();
    EXPECT_FLOAT_EQ(scale.x, 2);
    EXPECT_FLOAT_EQ(scale.z, 3);
    EXPECT_TRUE(tags.at(tank)->ActiveSelf());
    // Only the HP is set, with no death played out in the battle. The routine has to notice it by
    // itself on the next frame and hide the tag.
    ActorCompAccess::HP(*tank) = 0;
    world.Frame(0);
    EXPECT_FALSE(tags.at(tank)->ActiveSelf());
    Control().Deselect();
    EXPECT_TRUE(Mark().Tags().empty());

    // Base-building items tag the opponent's live bases; a building's tag is its box rounded up, but a
    // hair over a whole number.
    item.BaseBuilding = true;
    item.MarkType = TeamAndType::Empty();
    // Dead before the item is selected, so this bunker gets no tag at all, unlike the tank above,
    // whose tag was made first and hidden later.
    ActorCompAccess::HP(*Red().RightBunker()) = 0;
    // No frame follows: the bases' tags must be there as soon as the item is selected.
    Control().Select(item);
    EXPECT_TRUE(Mark().Tags().contains(Red().MainBase()));
    EXPECT_TRUE(Mark().Tags().contains(Red().LeftBunker()));
    EXPECT_FALSE(Mark().Tags().contains(Red().RightBunker()));
    const Host::Vector3 bunkerScale = Mark().Tags().at(Red().LeftBunker())->GetTransform().LocalScale();
    // The bunker's 12.004 x 2.5 box becomes 12 x 3: 2.5 is rounded up, while the 0.004 over 12 is
    // too small to push it to 13. The tank's tag, by contrast, takes its box as it is.
    EXPECT_FLOAT_EQ(bunkerScale.x, 12);
    EXPECT_FLOAT_EQ(bunkerScale.z, 3);
}

TEST_F(HudMarkTest, TheOutlineScalesByTheMarkedUnitsKind)
{
    ActorComp* tank = Spawn("Tank", 3, 10);
    ActorComp* scout = Spawn("US_Scout", -3, 10);
    Settle();
    MarkItem item;
    item.MarkType = TeamAndType::Make(BattleTeam::red, UnitTypeBits::all);
    // Infantry 0.6; a 2 x 3 tank: (outer radius sqrt(1 + 2.25) + inner radius 1) x 0.5.
    const struct
    {
        float x;
        ActorComp* marked;
        float scale;
    } cases[] = {{-3, scout, 0.6f}, {3, tank, (std::sqrt(3.25f) + 1) * 0.5f}};
    for (const auto& c : cases) {
        Control().Select(item);
        Press(c.x, 10);
        world.Frame(0);
        ASSERT_EQ(Control().MarkedUnit(), c.marked);
        ASSERT_NE(Mark().Outline(), nullptr);
        EXPECT_TRUE(Mark().Outline()->ActiveSelf());
        // For the 2 x 3 tank, half sides of 1 and 1.5 give an outer radius of about 1.803; with
        // the inner radius 1 that is 2.803, and half of it about 1.401.
        EXPECT_NEAR(Mark().Outline()->GetTransform().LocalScale().x, c.scale, 1e-3) << c.x;
        // Off the unit: no mark, no outline.
        Move(0, 0);
        world.Frame(0);
        EXPECT_EQ(Control().MarkedUnit(), nullptr);
        EXPECT_FALSE(Mark().Outline()->ActiveSelf());
        Control().Deselect();
    }
}

TEST_F(HudMarkTest, AMarkedUnitIsClampedOnlyToTheMarginAndCarriedByTheCommand)
{
    ActorComp* scout = Spawn("US_Scout", 2, 10);
    Settle();
    HudCardItem& rifle = Card("C_Rifle1");
    Control().Select(rifle);
    Press(2, 10);
    ASSERT_EQ(Control().MarkedUnit(), scout);
    Release(2, 10);
    ASSERT_EQ(host.Uses.size(), 1u);
    EXPECT_EQ(host.Uses[0].Mark, scout);
    // Not pulled back to the own half: only the margin applies.
    const LVector2 margin = b.bm->TileGrid().LimitMargin(Control().TouchPos().X, Control().TouchPos().Y);
    EXPECT_NEAR(static_cast<float>(host.Uses[0].Pos.Y), margin.Y, 1e-3);
    // The scout stands at about y 10 in the red half. A position above 5 rules out that the touch
    // was clamped to the area where the player may normally place units.
    EXPECT_GT(static_cast<float>(host.Uses[0].Pos.Y), 5);
}

TEST_F(HudMarkTest, FiveDistancePiecesStandAlongTheLineInPieceOrder)
{
    HudCardItem& barrage = Card("C_Barrage");
    Control().Select(barrage);
    ASSERT_TRUE(Area().Query().IsDirAsDist);
    ASSERT_EQ(Area().Pieces().size(), 5u);
    // A drag of 2.55: the raw distance 25, spacing 2.5.
    Press(0, 4);
    Move(0, 6.55f);
    EXPECT_TRUE(Area().Active());
    // The pieces aren't in order along the line: piece 0 stands in the middle and the rest go out
    // in pairs, the negative side first. Piece 3 is two spacings out, 2 x 2.5 = 5, on the negative
    // side.
    const float expected[] = {0, -2.5f, 2.5f, -5, 5};
    for (std::size_t i = 0; i < 5; ++i) {
        const Host::Vector3 p = Field(Area().Pieces()[i]->GetTransform(), *Area().AreaTm());
        EXPECT_NEAR(p.z, expected[i], 1e-3) << i;
        EXPECT_NEAR(p.x, 0, 1e-3) << i;
    }
    // A distance query marks no units.
    Spawn("US_Scout", 0, 4);
    // The scout stands right at the pressed point, where a query that marks units would be sure to
    // find it.
    Settle();
    Area().Tick();
    EXPECT_TRUE(Area().Targets().empty());
}

TEST_F(HudMarkTest, TheFlickerSwingsWithPeriodOneOverSpeedBetweenNoneAndTheFullColour)
{
    ActorComp* tank = Spawn("Tank", 0, 10);
    Settle();
    Control().Select(Card("C_Blast"));
    Press(0, 10);
    ASSERT_TRUE(Area().Active());
    // Tick collects the targets and Update below moves the flicker on, so the tick has to come
    // first for the tank to be lit.
    Control().Tick();
    // Hides the fixture's member of the same name: in this test view is the tank's drawn unit, not
    // the view whose scene holds the cameras.
    UnitInstance* view = ClientBattleRenderer::ViewOf(tank);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Area().Targets().contains(view));
    // FFD040 at speed 0.5: a period of 2 s; from the phase 0 (half) to the top and the bottom.
    const Host::Color full{1, 0xD0 / 255.0f, 0x40 / 255.0f, 1};
    // The times add up to 0.5, 1.5, 2 and 2.5 s. With a period of 2 s these are the top, the
    // bottom, the middle and the top again, so the last step shows that the swing repeats.
    const struct
    {
        float dt;
        float level;
    } steps[] = {{0.5f, 1}, {1, 0}, {0.5f, 0.5f}, {0.5f, 1}};
    for (const auto& s : steps) {
        Control().Update(s.dt);
        const Host::Color c = view->Material()->OverlayColor();
        EXPECT_NEAR(c.r, full.r * s.level, 1e-3);
        EXPECT_NEAR(c.g, full.g * s.level, 1e-3);
        EXPECT_NEAR(c.b, full.b * s.level, 1e-3);
        // Alpha swings with the colour, so at the bottom the overlay is all zero. That isn't the
        // cleared state checked at the end, which is black with alpha 1.
        EXPECT_NEAR(c.a, full.a * s.level, 1e-3);
    }
    // Hiding clears it.
    Control().Deselect();
    EXPECT_EQ(view->Material()->OverlayColor(), (Host::Color{0, 0, 0, 1}));
}

TEST_F(HudMarkTest, TargetsAreFoundAtEveryOffsetAlongTheDrag)
{
    // Offsets 0, 2 and 4 (spread 6 over three projectiles), splash 1, along +y.
    ActorComp* atStart = Spawn("US_Scout", 0, 4);
    ActorComp* atSecond = Spawn("US_Scout", 0, 6);
    ActorComp* atThird = Spawn("US_Scout", 0, 8);
    ActorComp* beyond = Spawn("US_Scout", 0, 11);
    ActorComp* aside = Spawn("US_Scout", 3, 6);
    Settle();
    Control().Select(Card("C_Salvo"));
    Press(0, 4);
    // The drag gives only the direction. The third centre lies at 4 + 4 = 8, past the finger at 7,
    // and its unit is still found. The scout at 11 is 3 from that centre and the one aside is 3
    // from the second, both too far for a splash of 1 plus their own half width of 0.5.
    Move(0, 7);
    Control().Tick();
    for (const auto& [actor, found] :
         {std::pair{atStart, true}, std::pair{atSecond, true}, std::pair{atThird, true},
          std::pair{beyond, false}, std::pair{aside, false}})
        EXPECT_EQ(Area().Targets().contains(ClientBattleRenderer::ViewOf(actor)), found)
            << actor->Pos().ToString();
}

TEST_F(HudMarkTest, EachItemKindHasItsQuery)
{
    // Weapon attacks are expected to add the exact bounding test, while the effect and retreat
    // skills go by the hit radius without it.
    const auto conditionOf = [](bool exact) {
        return exact ? QueryCondition::IncludeHitRadius | QueryCondition::ExactBounding
                     : QueryCondition::IncludeHitRadius;
    };
    // Rockets is built with target none and still expects all types, while Slow and Recall keep
    // the narrower types of their rows. Rally and Drop have a value2 of 2 but aim at nothing, so a
    // radius alone doesn't make an area.
    const struct
    {
        const char* item;  // a card, or a skill by its row id
        bool empty;
        TargetFilter team;
        UnitTypeBits types;
        float range;
        bool exact;
        std::vector<float> offsets;
        bool distance;
    } cases[] = {
        // Splash 1 for three projectiles spread over 6.
        {"C_Salvo", false, TargetFilter::red, UnitTypeBits::all, 1, true, {0, 2, 4}, false},
        // Splash 1.5, five projectiles 5 apart, a distance query.
        {"C_Barrage", false, TargetFilter::red, UnitTypeBits::all, 1.5f, true, {0, 5, 10, 15, 20}, true},
        {"C_Blast", false, TargetFilter::red, UnitTypeBits::all, 3, true, {0}, false},
        // A unit neither a building nor listed.
        {"C_Rifle1", true, {}, {}, 0, false, {}, false},
        // A skill's ground_and_range is no distance query.
        {"Rockets", false, TargetFilter::red, UnitTypeBits::all, 2, true, {0}, false},
        {"Slow", false, TargetFilter::red, UnitTypeBits::armor, 3, false, {0}, false},
        {"Recall", false, TargetFilter::red, UnitTypeBits::infantry, 2, false, {0}, false},
        {"Rally", true, {}, {}, 0, false, {}, false},
        {"Drop", true, {}, {}, 0, false, {}, false},
    };
    const auto itemOf = [this](const std::string& id) -> HudDeckItem& {
        // Skills are searched first and cards second, so a card would be shadowed by a skill with
        // the same id. An id found in neither makes Card throw.
        for (const auto& item : hud->Skill()->Items())
            if (item->SkillData() != nullptr && item->SkillData()->id == id)
                return *item;
        return Card(id);
    };
    for (const auto& c : cases) {
        const TargetQuery q = HudTargetArea::QueryOf(*hud, itemOf(c.item));
        // Stops the test on a mismatch, since the checks below read through QueryParam, which an
        // empty query need not have.
        ASSERT_EQ(q.IsEmpty(), c.empty) << c.item;
        if (c.empty)
            continue;
        EXPECT_EQ(q.QueryParam->TargetFilter, c.team) << c.item;
        EXPECT_EQ(q.QueryParam->TypeBits, c.types) << c.item;
        EXPECT_NEAR(static_cast<float>(q.QueryParam->RangeMax), c.range, 1e-3) << c.item;
        EXPECT_EQ(q.QueryParam->Condition, conditionOf(c.exact)) << c.item;
        EXPECT_EQ(q.Offset, c.offsets) << c.item;
        EXPECT_EQ(q.IsDirAsDist, c.distance) << c.item;
        // Only the skill with an effect row names an area template.
        EXPECT_EQ(q.AreaUI.has_value(), std::string(c.item) == "Rockets") << c.item;
    }
    EXPECT_EQ(HudTargetArea::QueryOf(*hud, itemOf("Rockets")).AreaUI,
              std::optional<std::string>("Rockets_Area"));
    // A building's reach at level 1.
    const TargetQuery tower = HudTargetArea::QueryOf(*hud, Card("C_Tower"));
    ASSERT_FALSE(tower.IsEmpty());
    EXPECT_EQ(static_cast<float>(tower.QueryParam->RangeMax), 6);
    EXPECT_EQ(tower.QueryParam->TargetFilter, TargetFilter::red);
    // Anything else aims at nothing.
    MarkItem other;
    EXPECT_TRUE(HudTargetArea::QueryOf(*hud, other).IsEmpty());
}

TEST_F(HudMarkTest, TheProjectDataLoadsAnEmptyDeployRangeList)
{
    // Loads the project's own tables and not the fixture's small gameData. The list may hold no
    // rows, but the load itself must succeed.
    const auto project = ProjectGameData();
    ASSERT_NE(project, nullptr);
    EXPECT_TRUE(project->UnitDeployRangeData.empty());
}

}  // namespace
}  // namespace Torka::Test
