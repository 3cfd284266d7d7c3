// The tank-ace touch control on the tank-ace HUD of a started run, driven by touches of the battle field:
// the touch field, the ace's steering (stop, move, reverse), the points an item is fed, the mark a touch
// leaves, touches before the battle starts, and items aimed and used through the control.
#include "Tests/UI/Hud/ShellHudFixture.h"

#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/MovingPos.h"
#include "Scripts/DozadiRid/ClientDozadiRid.h"
#include "Scripts/DozadiRid/DozadiRidManager.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/UI/Hud/DozadiRidCardEventHandler.h"
#include "Scripts/UI/Hud/DozadiRidControl.h"
#include "Scripts/UI/Hud/DozadiRidHud.h"
#include "Scripts/UI/Hud/DozadiRidMarkActor.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LVector2;
using Torka::ActorComp;
using Torka::DozadiRidControl;
using Torka::DozadiRidHud;
using Torka::HudDeckItem;
using Torka::MovingPos;
using Torka::TouchType;

// An item of a given touch type that records its selection and uses.
struct ProbeItem : HudDeckItem
{
    explicit ProbeItem(TouchType type) : type(type) {}
    bool IsSelectable() override { return selectable; }
    void Select() override { ++selects; }
    void Deselect() override { ++deselects; }
    bool Use() override
    {
        ++uses;
        if (onUse)
            onUse();
        return true;
    }
    TouchType GetTouchType() const override { return type; }

    TouchType type;
    bool selectable = true;
    int32_t selects = 0;
    int32_t deselects = 0;
    int32_t uses = 0;
    std::function<void()> onUse;
};

class DozadiRidControlTest : public ShellHudFixture
{
protected:
    void TearDown() override
    {
        Host::TouchInput::Reset();
        Torka::HudCoord::SetupCamera(nullptr, nullptr);
        if (Torka::ClientDozadiRid* run = Torka::GetClientDozadiRid())
            run->Clear();
        Frames(1);
        ShellHudFixture::TearDown();
    }

    static Torka::ClientDozadiRid* Enter()
    {
        OstrelLib::LRandom::Seed(5, 5);
        return Torka::ClientDozadiRid::StartDozadiRid(
            Torka::Test::ProjectGameData()->ArcadePlayerData.at("arcade_US_1"), 3, Torka::Faction::US,
            "dozadiRid", false);
    }
    // A run of the US ace with its HUD started and the ace on the field.
    DozadiRidControl& StartRun()
    {
        host = Enter();
        hud = host != nullptr ? StartedHud<DozadiRidHud>() : nullptr;
        if (hud == nullptr || hud->Control() == nullptr)
            throw std::runtime_error("no tank-ace HUD");
        for (int i = 0; i < 200 && !host->Manager()->PlayerLive(); ++i)
            Frames(1, 0.1f);
        if (!host->Manager()->PlayerLive())
            throw std::runtime_error("no ace");
        // The ace has driven onto the field; it stands still at (0, -6) facing the enemy's side.
        Frames(20, 0.1f);
        Ace()->SetPos(DVector2(LVector2(0, -6)), fixangle::zero);
        AceMove().SetDozadiRidMovePos(MovingPos::Stop);
        Frames(2, 0.1f);
        Torka::HudCoord::SetupCamera(view->Scene().MainCamera(), view->Scene().UICamera());
        view->Scene().MainCamera()->SetPixelSize(640, 360);
        view->Scene().UICamera()->SetPixelSize(640, 360);
        return *hud->Control();
    }
    ActorComp* Ace() const { return host->Manager()->PlayerActor(); }
    Torka::MoveComp& AceMove() const { return *Ace()->MoveComp(); }
    LVector2 AcePos() const { return LVector2(Ace()->Pos()); }
    // The first enemy of the run's waves that stands on the field, done deploying, stepping until one does.
    ActorComp* WaitForEnemy()
    {
        Torka::BattleMachine* bm = hud->BM();
        const auto filter = static_cast<Torka::TargetFilter>(
            static_cast<int32_t>(Torka::BattleExtension::Opponent(Ace()->Team())));
        for (int i = 0; i < 900; ++i) {
            std::vector<ActorComp*> list;
            bm->Field().QueryActors(filter, Torka::UnitTypeBits::all, list);
            for (ActorComp* actor : list)
                if (actor->IsAlive() && !actor->IsDeploying() && !actor->IsBaseBuilding() &&
                    DozadiRidControl::IsWithinField(LVector2(actor->Pos())) &&
                    std::abs(LVector2(actor->Pos()).Y - AcePos().Y) > 6)
                    return actor;
            Frames(1, 0.1f);
        }
        return nullptr;
    }

    static Host::Vector3 Screen(LVector2 p)
    {
        const OstrelLib::LVector3 w = Torka::MapConvert::ToWorld(p);
        Host::Vector3 s = Torka::HudCoord::WorldCamera()->WorldToScreenPoint({w.X, w.Y, w.Z});
        s.z = 0;
        return s;
    }
    static void Press(LVector2 p)
    {
        const Host::Vector3 s = Screen(p);
        Host::TouchInput::Press(s.x, s.y);
    }
    static void Release(LVector2 p)
    {
        const Host::Vector3 s = Screen(p);
        Host::TouchInput::Release(s.x, s.y);
    }
    static void Tap(LVector2 p)
    {
        Press(p);
        Release(p);
    }
    // The point at distance d from the ace, deg degrees off its backward direction.
    LVector2 Behind(float d, float deg) const
    {
        const float back =
            static_cast<float>(Ace()->Dir().Back().RawValue()) / 32768.0f * std::numbers::pi_v<float>;
        const float a = back + deg * std::numbers::pi_v<float> / 180.0f;
        // Angles run clockwise from +Y: the direction (sin, cos).
        return {AcePos().X + d * std::sin(a), AcePos().Y + d * std::cos(a)};
    }
    // A goal the steering is not at, so that a tap that leaves it alone shows.
    void MarkGoal() const
    {
        AceMove().SetDozadiRidMovePos(MovingPos::Make(DVector2(LVector2(7, 7)), MovingPos::Flags::Move));
    }

    Torka::ClientDozadiRid* host = nullptr;
    DozadiRidHud* hud = nullptr;
};

TEST_F(DozadiRidControlTest, TheTouchFieldIsOpenAtItsFourBounds)
{
    const struct
    {
        LVector2 p;
        bool inside;
    } cases[] = {
        {{12.8f, 0}, false},       {{-12.8f, 0}, false},      {{0, 23.8f}, false}, {{0, -23.8f}, false},
        {{12.79f, -23.79f}, true}, {{-12.79f, 23.79f}, true}, {{0, 0}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DozadiRidControl::IsWithinField(c.p), c.inside) << c.p.X << "," << c.p.Y;
}

// A tap just inside a bound leaves the ace's item selected with one point; just outside it drops it.
TEST_F(DozadiRidControlTest, AFieldTapFeedsAPointOnlyInsideTheTouchField)
{
    DozadiRidControl& control = StartRun();
    const struct
    {
        LVector2 p;
        int32_t fed;
    } cases[] = {
        {{12.7f, 5}, 1}, {{12.9f, 5}, 0}, {{-12.7f, 5}, 1}, {{-12.9f, 5}, 0},
        {{3, 23.7f}, 1}, {{3, 23.9f}, 0}, {{3, -23.7f}, 1}, {{3, -23.9f}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.p.X) + "," + std::to_string(c.p.Y));
        control.Deselect();
        Tap(c.p);
        EXPECT_EQ(control.FedPoints(), c.fed);
        EXPECT_EQ(control.SelectedItem(), c.fed > 0 ? control.EmptyItem() : nullptr);
        EXPECT_EQ(control.PosIsWithinField(), c.fed > 0);
    }
}

// The ace's item needs three points: two taps keep it selected, the third uses it and ends the selection.
TEST_F(DozadiRidControlTest, TheAcesItemIsUsedAtTheThirdTapInsideTheField)
{
    DozadiRidControl& control = StartRun();
    const LVector2 p(4, -6);
    const struct
    {
        int32_t fed;
        bool selected;
    } after[] = {{1, true}, {2, true}, {0, false}, {1, true}};
    for (const auto& a : after) {
        Tap(p);
        EXPECT_EQ(control.FedPoints(), a.fed);
        EXPECT_EQ(control.SelectedItem() != nullptr, a.selected);
        EXPECT_EQ(control.GetTouchType(), a.selected ? TouchType::SelectRoad : TouchType::Button);
    }
    // A tap off the field drops the selection at once.
    Tap({4, 23.9f});
    EXPECT_EQ(control.FedPoints(), 0);
    EXPECT_EQ(control.SelectedItem(), nullptr);
}

TEST_F(DozadiRidControlTest, AFieldTapStopsNearAnOwnUnitElseMovesUnlessAnEnemyIsNear)
{
    DozadiRidControl& control = StartRun();
    ActorComp* enemyUnit = WaitForEnemy();
    ASSERT_NE(enemyUnit, nullptr);
    const LVector2 own = AcePos();
    const LVector2 enemy(enemyUnit->Pos());
    const struct
    {
        const char* what;
        LVector2 p;
        MovingPos::Flags goal;  // None: the goal is left alone
    } cases[] = {
        {"on the ace", own, MovingPos::Flags::Stop},
        {"1.4 beside the ace", {own.X + 1.4f, own.Y}, MovingPos::Flags::Stop},
        {"1.6 beside the ace", {own.X + 1.6f, own.Y}, MovingPos::Flags::Move},
        {"1.9 from an enemy", {enemy.X, enemy.Y - 1.9f}, MovingPos::Flags::None},
        {"2.1 from an enemy", {enemy.X, enemy.Y - 2.1f}, MovingPos::Flags::Move},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        control.Deselect();
        MarkGoal();
        Tap(c.p);
        const MovingPos& goal = AceMove().AssaultingPos();
        if (c.goal == MovingPos::Flags::None) {
            EXPECT_EQ(goal.Flag, MovingPos::Flags::Move);
            EXPECT_NEAR(static_cast<float>(goal.Vector.X), 7, 1e-3);
            continue;
        }
        EXPECT_EQ(goal.Flag, c.goal);
        if (c.goal == MovingPos::Flags::Move) {
            EXPECT_NEAR(static_cast<float>(goal.Vector.X), c.p.X, 0.01);
            EXPECT_NEAR(static_cast<float>(goal.Vector.Y), c.p.Y, 0.01);
        }
    }
}

TEST_F(DozadiRidControlTest, ATapOutsideTheSteeringBandDoesNotSteer)
{
    DozadiRidControl& control = StartRun();
    auto& ace = static_cast<Torka::DozadiRidEmptyItem&>(*control.EmptyItem());
    const struct
    {
        float y;
        bool steers;
    } cases[] = {{-29, false}, {-28.9f, true}, {34, false}, {33.9f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        MarkGoal();
        ace.SteerTo({0, c.y});
        const MovingPos& goal = AceMove().AssaultingPos();
        EXPECT_NEAR(static_cast<float>(goal.Vector.Y), c.steers ? c.y : 7, 0.01);
    }
}

// backwardTouch is 6: a tap within 6 of the ace and less than 60 degrees off its back reverses it.
TEST_F(DozadiRidControlTest, ATapCloseBehindTheAceReversesIt)
{
    DozadiRidControl& control = StartRun();
    ASSERT_FLOAT_EQ(Torka::Test::ProjectGameData()->ArcadeData->backwardTouch, 6);
    const struct
    {
        float d;
        float deg;
        bool backward;
    } cases[] = {
        {4, 0, true},   {5.9f, 0, true}, {6.2f, 0, false}, {4, 55, true},
        {4, -55, true}, {4, 65, false},  {4, -65, false},  {4, 180, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.d) + " at " + std::to_string(c.deg));
        control.Deselect();
        AceMove().Steer()->SetBackwardMove(false);
        const LVector2 p = Behind(c.d, c.deg);
        ASSERT_TRUE(DozadiRidControl::IsWithinField(p));
        Tap(p);
        EXPECT_EQ(AceMove().Steer()->BackwardMove(), c.backward);
        EXPECT_EQ(AceMove().AssaultingPos().Flag, MovingPos::Flags::Move) << "the ace drives there";
    }
}

TEST_F(DozadiRidControlTest, TheMarkOfAFieldTouchStaysWhenTheFingerLeaves)
{
    DozadiRidControl& control = StartRun();
    ActorComp* enemy = WaitForEnemy();
    ASSERT_NE(enemy, nullptr);
    const LVector2 at(enemy->Pos());
    Press({at.X + 0.9f, at.Y});
    EXPECT_EQ(control.MarkActor(), enemy);
    const Host::Vector3 away = Screen({at.X + 5, at.Y - 5});
    Host::TouchInput::Move(away.x, away.y);
    Host::TouchInput::Release(away.x, away.y);
    Frames(2, 0.1f);
    EXPECT_EQ(control.MarkActor(), enemy);
    EXPECT_TRUE(control.Mark()->OutlineRunning()) << "the outline keeps following the mark";
    // The renderer's report of the ace's own choice (and the run manager's retarget) moves the mark.
    control.MarkChangeTarget(nullptr);
    EXPECT_EQ(control.MarkActor(), nullptr);
    hud->Renderer()->ShowTargetMark(enemy);
    EXPECT_EQ(control.MarkActor(), enemy);
}

// The HUD as its maker returns it, before its battle starts: a selection and a touch do nothing.
TEST_F(DozadiRidControlTest, TouchesBeforeTheBattleStartsAreIgnored)
{
    Torka::HudContext::Hooks hooks = Torka::HudContext::GetHooks();
    ASSERT_TRUE(hooks.MakeDozadiRidHud);
    ProbeItem item(TouchType::Point);
    struct Seen
    {
        bool started = true;
        HudDeckItem* selected = nullptr;
        int32_t fed = -1;
    } seen;
    seen.selected = &item;
    hooks.MakeDozadiRidHud = [&, make = hooks.MakeDozadiRidHud](Host::SceneObject& object) {
        std::shared_ptr<Torka::IHud> made = make(object);
        auto* early = dynamic_cast<DozadiRidHud*>(made.get());
        if (early != nullptr && early->Control() != nullptr) {
            DozadiRidControl& control = *early->Control();
            seen.started = early->GameStarted();
            control.Select(item);
            control.OnTouchStart();
            control.OnTouchFinish();
            seen.selected = control.SelectedItem();
            seen.fed = control.FedPoints();
        }
        return made;
    };
    Torka::HudContext::SetHooks(hooks);
    StartRun();
    EXPECT_FALSE(seen.started);
    EXPECT_EQ(seen.selected, nullptr);
    EXPECT_EQ(seen.fed, 0);
    EXPECT_EQ(item.selects, 0);
    // Once started, the same touch selects the ace's item.
    Tap({2, 2});
    EXPECT_EQ(hud->Control()->SelectedItem(), hud->Control()->EmptyItem());
}

TEST_F(DozadiRidControlTest, ItemsAreAimedAndUsedByTheirTouchType)
{
    DozadiRidControl& control = StartRun();
    const fixangle teamDir = Torka::BattleUtil::GetTeamDir(hud->Player()->Team());
    const struct
    {
        const char* what;
        TouchType type;
        LVector2 press;
        LVector2 release;
        int32_t uses;
        LVector2 pos;
        fixangle dir;
    } cases[] = {
        {"a point tapped inside", TouchType::Point, {3, 4}, {3, 4}, 1, {3, 4}, fixangle()},
        {"a point released off the field", TouchType::Point, {3, 4}, {3, 24.5f}, 0, {}, fixangle()},
        {"a drag from A to B", TouchType::Drag, {0, 0}, {4, 0}, 1, {0, 0}, fixangle::D90},
        {"a drag shorter than 0.316", TouchType::Drag, {2, 2}, {2.2f, 2}, 1, {2, 2}, teamDir},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeItem item(c.type);
        LVector2 usedAt;
        fixangle usedDir;
        item.onUse = [&] { usedAt = control.GetTouchDragPos(usedDir); };
        control.Select(item);
        ASSERT_EQ(control.SelectedItem(), &item);
        EXPECT_EQ(item.selects, 1);
        const Host::Vector3 a = Screen(c.press);
        const Host::Vector3 b = Screen(c.release);
        Host::TouchInput::Press(a.x, a.y);
        Host::TouchInput::Move(b.x, b.y);
        Host::TouchInput::Release(b.x, b.y);
        EXPECT_EQ(item.uses, c.uses);
        EXPECT_EQ(control.SelectedItem(), nullptr);
        EXPECT_EQ(item.deselects, 1);
        if (c.uses == 0)
            continue;
        EXPECT_NEAR(usedAt.X, c.pos.X, 0.01);
        EXPECT_NEAR(usedAt.Y, c.pos.Y, 0.01);
        EXPECT_LE(std::abs(int32_t{(usedDir - c.dir).RawValue()}), 2) << usedDir.RawValue();
    }
}

// A Button item is used by its click and by nothing else; an item that cannot be picked leaves the control
// idle.
TEST_F(DozadiRidControlTest, AButtonItemIsUsedByAClickAndAnUnselectableItemIsNotSelected)
{
    DozadiRidControl& control = StartRun();
    ProbeItem button(TouchType::Button);
    control.Select(button);
    ASSERT_EQ(control.SelectedItem(), &button);
    Tap({3, 4});
    EXPECT_EQ(button.uses, 0) << "a field touch does not use a Button item";
    EXPECT_EQ(control.SelectedItem(), &button);
    control.Click(button);
    EXPECT_EQ(button.uses, 1);
    EXPECT_EQ(control.SelectedItem(), nullptr);
    ProbeItem refused(TouchType::Point);
    refused.selectable = false;
    control.Select(refused);
    EXPECT_EQ(control.SelectedItem(), nullptr);
    EXPECT_EQ(refused.selects, 0);
    EXPECT_EQ(control.GetTouchType(), TouchType::Button);
}

// The skill button's receiver: a press selects, and unlike the main hand's, the release after a hold and
// the end of a drag both drop the selection; a click uses a Button item.
TEST_F(DozadiRidControlTest, TheButtonReceiverSelectsAndDropsTheSelectionAfterAHoldOrADrag)
{
    DozadiRidControl& control = StartRun();
    Host::SceneObject& button = world->GetScene().CreateObject("Button", &hud->Owner());
    auto& handler = button.AddComponent<Torka::DozadiRidCardEventHandler>();
    ProbeItem point(TouchType::Point);
    handler.Init(hud, &point, 0);
    // A short press leaves the item selected for a later field touch.
    handler.OnPress(true);
    EXPECT_EQ(control.SelectedItem(), &point);
    Frames(1, 0.1f);
    handler.OnPress(false);
    EXPECT_EQ(control.SelectedItem(), &point);
    // A hold of 0.3 s: the release drops it.
    handler.OnPress(true);
    Frames(4, 0.1f);
    handler.OnPress(false);
    EXPECT_EQ(control.SelectedItem(), nullptr);
    EXPECT_EQ(point.uses, 0);
    // A drag from the button: its end drops the selection whatever the touch gave.
    handler.OnPress(true);
    handler.OnDragStart();
    handler.OnDragEnd();
    EXPECT_EQ(control.SelectedItem(), nullptr);
    // A Button item is used by the click that follows its press.
    ProbeItem skill(TouchType::Button);
    handler.Init(hud, &skill, 0);
    handler.OnPress(true);
    handler.OnPress(false);
    handler.OnClick();
    EXPECT_EQ(skill.uses, 1);
    EXPECT_EQ(control.SelectedItem(), nullptr);
}

}  // namespace
}  // namespace TorkaTest
