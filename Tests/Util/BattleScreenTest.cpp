// The battle screen in a hand-stepped host world: the battle's HUD is the main HUD layer, drawn over the
// battle, and the match flow's HUD calls (show, intro, start and end messages, outro, hide) come in the
// flow's order.
#include "BattleRender/RecordedFrame.h"
#include "Room/RoomTestFixture.h"
#include "Util/BattleTouchFixture.h"

#include "Host/TouchInput.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/UnitGaugeUI.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Hud/CardEventHandler.h"
#include "Scripts/UI/Hud/HudControl.h"
#include "Scripts/UI/Hud/HudHands.h"
#include "Scripts/UI/Hud/HudMarkActor.h"
#include "Scripts/UI/Hud/HudParts.h"
#include "Scripts/UI/Hud/HudSkill.h"
#include "Scripts/UI/Hud/HudSpawnInfo.h"
#include "Scripts/UI/Hud/HudTargetArea.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/Hud/HudUtil.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Tooltip/Tooltip.h"
#include "Scripts/Util/BattleScreen.h"
#include "Scripts/Util/ScreenRunner.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Torka::Test {
namespace {

TEST(BattleScreenTest, MatchFlowsHudCallsReachTheBattlesHud)
{
    Host::World world;
    SetGameData(ProjectGameData());
    SetCurrentAccount(MakeAccount());
    std::vector<std::string> calls;
    {
        ScreenRunner runner(world, 320, 180);
        ScreenArgs args;
        args.Seed = 3;
        args.Frames.AssetRoot = std::filesystem::path(TORKA_SOURCE_DIR) / "Data" / "Assets";
        runner.Open("battle", std::make_unique<BattleScreen>(args));
        runner.RunUntil(4);
        ASSERT_NE(GetSimulator(), nullptr);
        const auto* renderer = dynamic_cast<const ClientBattleRenderer*>(GetSimulator()->BM()->Renderer());
        ASSERT_NE(renderer, nullptr);
        // The battle's HUD is the main HUD layer installed in the slot, shown once the battle started.
        auto* hud = dynamic_cast<HudUI*>(renderer->Hud());
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(static_cast<IHudUI*>(hud), Hud());
        EXPECT_TRUE(hud->GameStarted());
        EXPECT_TRUE(hud->RootObj()->ActiveSelf());
        // The HUD over the battle as the player sees it: time, scores, panels and the start message.
        const std::optional<Host::RenderTarget> frame = runner.Screen()->Draw(320, 180);
        ASSERT_TRUE(frame.has_value());
        ExpectRecordedFrame(frame->ColorBuffer(), "hud_training_4s");
        const auto screens = std::dynamic_pointer_cast<HeadlessMatchScreens>(MatchUIHandler::SharedScreens());
        ASSERT_NE(screens, nullptr);
        static_cast<BattleScreen*>(runner.Screen())->Finish();
        // Hidden by the match flow at its end.
        EXPECT_FALSE(hud->RootObj()->ActiveSelf());
        calls = screens->Calls.Calls();
    }
    // The HUD layer belongs to this test's world.
    HudContext::SetHooks({});
    SetHud(nullptr);
    SetCurrentAccount(nullptr);
    SetGameData(nullptr);

    // The match flow's HUD calls, in order.
    const std::vector<std::string> flow = {"HudShow",
                                           "HudIntro",
                                           "SystemMessage Battle.Intro.BattleStart",
                                           "HudOutro",
                                           "SystemMessage Battle.Result.BattleEnd",
                                           "HideHud"};
    std::vector<std::string> seen;
    for (const std::string& call : calls)
        if (std::find(flow.begin(), flow.end(), call) != flow.end())
            seen.push_back(call);
    EXPECT_EQ(seen, flow) << ::testing::PrintToString(calls);
}

// ---- Touches on the training battle's HUD

// A hand item of any touch type that records what its uses carry.
struct AimItem : HudDeckItem
{
    TouchType Type = TouchType::Point;
    HudControl* Control = nullptr;
    std::vector<std::pair<OstrelLib::DVector2, OstrelLib::fixangle>> Uses;

    bool IsSelectable() override { return true; }
    bool Use() override
    {
        OstrelLib::DVector2 pos;
        OstrelLib::fixangle dir;
        Control->GetTouchDragPos(pos, dir);
        Uses.emplace_back(pos, dir);
        return true;
    }
    TouchType GetTouchType() const override { return Type; }
};

class BattleTouchTest : public BattleTouchFixture
{
};

// Off the field: the screen's top right corner.
const char* const kOffField = "px:318,178";

TEST_F(BattleTouchTest, EachTouchTypeTakesWhatItNeedsFromTheTouchesOnTheField)
{
    using Angle = OstrelLib::fixangle;
    const struct
    {
        const char* name;
        TouchType type;
        std::vector<std::pair<std::string, std::string>> touches;  // drags; a tap when both are one target
        std::size_t uses;
        float x, y;  // the use's position
        int32_t dir;
    } cases[] = {
        {"a point released inside the field", TouchType::Point, {{"field:0,-10", "field:2,-8"}}, 1, 2, -8, 0},
        {"a point released outside", TouchType::Point, {{"field:0,-10", kOffField}}, 0, 0, 0, 0},
        {"a drag over two touches",
         TouchType::Drag,
         {{kOffField, "field:0,-10"}, {"field:3,-6", "field:3,-6"}},
         1,
         0,
         -10,
         static_cast<int16_t>(Angle::FromVector(OstrelLib::DVector2(OstrelLib::LVector2(3, 4))))},
        {"a drag under the square root of 0.1 faces the team",
         TouchType::Drag,
         {{kOffField, "field:0,-10"}, {"field:0.2,-10", "field:0.2,-10"}},
         1,
         0,
         -10,
         static_cast<int16_t>(BattleUtil::GetTeamDir(BattleTeam::blue))},
        {"a drag across the field in one touch",
         TouchType::Drag,
         {{"field:0,-10", "field:-4,-10"}},
         1,
         0,
         -10,
         static_cast<int16_t>(Angle::D_90)},
        {"a distance of 2.5 is 25 tenths",
         TouchType::DragDist,
         {{kOffField, "field:0,-10"}, {"field:0,-7.5", "field:0,-7.5"}},
         1,
         0,
         -10,
         25},
        {"a button is used by its click only",
         TouchType::Button,
         {{"field:0,-10", "field:2,-8"}},
         0,
         0,
         0,
         0},
    };
    RunUntil(4);
    ASSERT_TRUE(hud->GameStarted());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AimItem item;
        item.Type = c.type;
        item.Control = hud->Control();
        hud->Control()->Select(item);
        ASSERT_EQ(hud->Control()->SelectedItem(), &item);
        for (const auto& [from, to] : c.touches) {
            if (from == to)
                Tap(from);
            else
                Drag(from, to);
        }
        ASSERT_EQ(item.Uses.size(), c.uses);
        if (c.uses == 0) {
            // Kept selected, without a point.
            EXPECT_EQ(hud->Control()->SelectedItem(), &item);
            EXPECT_EQ(hud->Control()->FedPoints(), 0);
            if (c.type == TouchType::Button) {
                hud->Control()->Click(item);
                EXPECT_EQ(item.Uses.size(), 1u);
            }
        } else {
            EXPECT_NEAR(static_cast<float>(item.Uses[0].first.X), c.x, 0.02);
            EXPECT_NEAR(static_cast<float>(item.Uses[0].first.Y), c.y, 0.02);
            EXPECT_NEAR(static_cast<int16_t>(item.Uses[0].second), c.dir, 40);
            // A use ends the selection.
            EXPECT_EQ(hud->Control()->SelectedItem(), nullptr);
        }
        hud->Control()->Deselect();
    }
}

TEST_F(BattleTouchTest, AFailingItemDoesNotStopTheDeselection)
{
    struct FailingItem : AimItem
    {
        void OnTouchFinish() override { throw std::runtime_error("broken touch"); }
        void Deselect() override { throw std::runtime_error("broken item"); }
        int32_t GetDeployLimit() const override { return static_cast<int32_t>(DeployLimit::Margin); }
    };
    RunUntil(4);
    FailingItem item;
    item.Control = hud->Control();
    hud->Control()->Select(item);
    ASSERT_NE(hud->Util()->DeployLimitMask(), nullptr);
    const Host::Vector3 p = At("field:0,-10");
    Host::TouchInput::Press(p.x, p.y);
    ASSERT_TRUE(hud->Control()->Touching());
    hud->Control()->Deselect();
    EXPECT_EQ(hud->Control()->SelectedItem(), nullptr);
    EXPECT_FALSE(hud->Control()->Touching());
    EXPECT_EQ(hud->Util()->DeployLimitMask(), nullptr);
    Host::TouchInput::Release(p.x, p.y);
}

TEST_F(BattleTouchTest, TheFieldEndsStrictlyWithin12Point8)
{
    RunUntil(4);
    const struct
    {
        const char* target;
        bool inside;
    } cases[] = {{"field:12.79,-10", true},
                 {"field:12.81,-10", false},
                 {"field:-12.79,-10", true},
                 {"field:0,-23.79", true},
                 {"field:0,-23.81", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        AimItem item;
        item.Control = hud->Control();
        hud->Control()->Select(item);
        Tap(c.target);
        EXPECT_EQ(item.Uses.size(), c.inside ? 1u : 0u);
        hud->Control()->Deselect();
    }
}

TEST_F(BattleTouchTest, ACardDraggedFromTheHandIsUsedWhereItIsReleased)
{
    RunUntil(5);
    HudCardItem& first = InSlot(0);
    Drag("hand:0", "field:0,-10");
    ASSERT_EQ(host.Uses.size(), 1u);
    EXPECT_FALSE(host.Uses[0].Skill);
    EXPECT_EQ(host.Uses[0].Index, 0);
    // On the centre of the tile under the finger.
    EXPECT_NEAR(static_cast<float>(host.Uses[0].Pos.X), 0, 1);
    EXPECT_NEAR(static_cast<float>(host.Uses[0].Pos.Y), -10, 1);
    EXPECT_EQ(host.Uses[0].Mark, nullptr);
    // The way up from the hand's first slot crosses the area of the player's left back entrance, which
    // stays chosen.
    const MapEntrance* leftBack = nullptr;
    for (const auto& e : GetSimulator()->BM()->MapDesign().Entrances())
        if (leftBack == nullptr && e->LinkTo == MapItemType::back && e->SourceTeam == BattleTeam::blue &&
            e->Pos.X < OstrelLib::fixfloat::Zero)
            leftBack = e.get();
    ASSERT_NE(leftBack, nullptr);
    EXPECT_EQ(host.Uses[0].Entrance, leftBack->Index);
    EXPECT_TRUE(first.Pending());
    EXPECT_EQ(hud->Control()->SelectedItem(), nullptr);
    // Back on its anchor, whole and opaque.
    EXPECT_EQ(first.CardTm()->LocalPosition().y, 0);
    EXPECT_EQ(first.CardTm()->LocalScale().x, 1);
}

TEST_F(BattleTouchTest, ACardDraggedOverTheFieldShowsItsDeployMask)
{
    RunUntil(5);
    const Host::Vector3 a = At("hand:3");
    const Host::Vector3 b = At("field:2,-14");
    Host::TouchInput::Press(a.x, a.y);
    for (int32_t k = 1; k <= 6; ++k) {
        runner->Frame();
        const float t = static_cast<float>(k) / 6;
        Host::TouchInput::Move(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    }
    runner->Frame();
    ASSERT_EQ(hud->Control()->SelectedItem(), &InSlot(3));
    ASSERT_TRUE(hud->Control()->Touching());
    ASSERT_NE(hud->Util()->DeployLimitMask(), nullptr);
    const std::optional<Host::RenderTarget> frame = runner->Screen()->Draw(320, 180);
    ASSERT_TRUE(frame.has_value());
    ExpectRecordedFrame(frame->ColorBuffer(), "hud_card_dragged");
    Host::TouchInput::Release(b.x, b.y);
}

TEST_F(BattleTouchTest, AHoldShowsTheCardsTagWithoutAClickAndKeepsItSelected)
{
    RunUntil(5);
    HudCardItem& second = InSlot(1);
    const Host::Vector3 p = At("hand:1");
    Host::TouchInput::Press(p.x, p.y);
    EXPECT_TRUE(second.EventHandler()->Pressed());
    for (int32_t i = 0; i < 10; ++i)
        runner->Frame();
    // The headless battle has no UI layers, so the tag tooltip itself is not opened here (the tooltip
    // tests cover it); the hold neither uses the card nor drops its selection.
    Host::TouchInput::Release(p.x, p.y);
    runner->Frame();
    EXPECT_EQ(hud->Control()->SelectedItem(), &second);
    EXPECT_TRUE(host.Uses.empty());
    hud->Control()->Deselect();
    Tooltip::ForgetPrevTooltip();
    Tap("hand:2");
    EXPECT_EQ(hud->Control()->SelectedItem(), &InSlot(2));
}

TEST_F(BattleTouchTest, AnEmptyPressShowsTheTagOfAnEnemyUnderItElseTheNoCardNotice)
{
    RunUntil(4);
    Tap("field:0,-10");
    // Without the client's string tables the key stands for the text.
    EXPECT_EQ(Notice(), "NotChoiceCard");
    // Wait for an enemy squad on the field.
    const BattleMachine* bm = GetSimulator()->BM();
    const ActorComp* enemy = WaitForEnemy();
    ASSERT_NE(enemy, nullptr) << bm->CurrentTick() << " " << runner->Time();
    runner->RunUntil(runner->Time() + 3);  // the notice is gone
    ASSERT_EQ(Notice(), "");
    // A press on the enemy shows its tag, which needs the client's UI layers, and no notice.
    Tap(FieldTarget(*enemy, 0.5f));
    EXPECT_EQ(Notice(), "");
}

TEST_F(BattleTouchTest, TouchesBeforeTheStartAndAfterTheFinishDoNothing)
{
    RunUntil(0.5);
    ASSERT_FALSE(hud->GameStarted());
    AimItem item;
    item.Control = hud->Control();
    hud->Control()->Select(item);
    EXPECT_EQ(hud->Control()->SelectedItem(), nullptr);
    hud->OnPress(true);
    hud->OnPress(false);
    EXPECT_FALSE(hud->Control()->Touching());
    EXPECT_EQ(Notice(), "");

    runner->RunUntil(5);
    ASSERT_TRUE(hud->GameStarted());
    hud->Control()->Select(InSlot(0));
    hud->FinishBattle();
    EXPECT_EQ(hud->Control()->SelectedItem(), nullptr);
    Drag("hand:0", "field:0,-10");
    EXPECT_TRUE(host.Uses.empty());
    EXPECT_EQ(hud->Control()->SelectedItem(), nullptr);
}

TEST_F(BattleTouchTest, TheHudShowsTheTimeAScoreAndASystemMessageLegibly)
{
    RunUntil(4);
    hud->SetScore(BattleTeam::blue, 1);
    hud->ShowSystemMessage("Base destroyed!", nullptr, false, 0);
    runner->RunUntil(runner->Time() + 0.5);
    const boost::json::object displays =
        static_cast<BattleScreen*>(runner->Screen())->Values().at("displays").as_object();
    EXPECT_EQ(displays.at("message").as_string(), "Base destroyed!");
    EXPECT_FALSE(displays.at("time").as_string().empty());
    EXPECT_FALSE(displays.at("score").as_object().at("forces").as_string().empty());
    EXPECT_EQ(displays.at("score").as_object().at("enemy").as_string(), "");
    const std::optional<Host::RenderTarget> frame = runner->Screen()->Draw(320, 180);
    ASSERT_TRUE(frame.has_value());
    ExpectRecordedFrame(frame->ColorBuffer(), "hud_time_score_message");
}

// The player's commander with an area strike and a strike on a marked unit.
class BattleSkillTouchTest : public BattleTouchTest
{
public:
    std::shared_ptr<Account> PlayersAccount() const override
    {
        auto account = MakeAccount();
        account->GetFactionData(Faction::US)->GetDeck("US_Hartley", 0)->Skills =
            std::vector<std::string>{"US_Hartley_A_Mortar", "US_Hartley_A_Marksman"};
        return account;
    }
    // Presses the skill's button and moves the finger onto the target over a few frames, then holds it
    // there for a few more, as a player aiming does.
    void Aim(const std::string& skill, const std::string& target)
    {
        const Host::Vector3 a = At(skill);
        const Host::Vector3 b = At(target);
        Host::TouchInput::Press(a.x, a.y);
        for (int32_t k = 1; k <= 6; ++k) {
            runner->Frame();
            const float t = static_cast<float>(k) / 6;
            Host::TouchInput::Move(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        }
        for (int32_t k = 0; k < 4; ++k)
            runner->Frame();
    }
    void ExpectFrame(const std::string& name)
    {
        const std::optional<Host::RenderTarget> frame = runner->Screen()->Draw(320, 180);
        ASSERT_TRUE(frame.has_value());
        ExpectRecordedFrame(frame->ColorBuffer(), name);
    }
};

TEST_F(BattleSkillTouchTest, AnAreaStrikeAimedOverAnEnemyShowsItsAreaFlickeringItAndItsTitle)
{
    RunUntil(4);
    const ActorComp* enemy = WaitForEnemy();
    ASSERT_NE(enemy, nullptr);
    Aim("skill:0", FieldTarget(*enemy));
    HudControl& control = *hud->Control();
    HudSkillItem& mortar = *hud->Skill()->Items().at(0);
    ASSERT_EQ(control.SelectedItem(), &mortar);
    ASSERT_TRUE(control.TargetArea()->Active());
    EXPECT_TRUE(control.TargetArea()->Targets().contains(ClientBattleRenderer::ViewOf(enemy)));
    ASSERT_NE(mortar.SpawnTitle(), nullptr);
    EXPECT_TRUE(mortar.SpawnTitle()->Visible());
    EXPECT_EQ(control.MarkedUnit(), nullptr);
    ExpectFrame("hud_skill_aimed_area");
    // Let go off the field: nothing is used.
    const Host::Vector3 off = At(kOffField);
    Host::TouchInput::Move(off.x, off.y);
    Host::TouchInput::Release(off.x, off.y);
    runner->Frame();
    EXPECT_TRUE(host.Uses.empty());
}

TEST_F(BattleSkillTouchTest, AStrikeOnAUnitAimedAtAnEnemyOutlinesItAndNamesItInTheTitle)
{
    RunUntil(4);
    const ActorComp* enemy = WaitForEnemy(UnitTypeBits::armor);  // what the strike may hit
    ASSERT_NE(enemy, nullptr);
    Aim("skill:1", FieldTarget(*enemy));
    HudControl& control = *hud->Control();
    HudSkillItem& marksman = *hud->Skill()->Items().at(1);
    ASSERT_EQ(control.SelectedItem(), &marksman);
    ASSERT_NE(control.MarkedUnit(), nullptr);
    EXPECT_EQ(control.MarkedUnit()->Team(), BattleTeam::red);
    ASSERT_NE(control.MarkActor()->Outline(), nullptr);
    EXPECT_TRUE(control.MarkActor()->Outline()->ActiveSelf());
    EXPECT_FALSE(control.MarkActor()->Tags().empty());
    ASSERT_NE(marksman.SpawnTitle(), nullptr);
    EXPECT_TRUE(marksman.SpawnTitle()->Visible());
    // The ghost gives way to the marked unit, which the title names (without string tables its id stands
    // for its name) in the enemy's red, pulsing towards white.
    EXPECT_FALSE(marksman.SpawnTitle()->Model()->Visible());
    const auto* name = HudParts::PartOf<Host::Label>(marksman.SpawnTitle()->ItemObj(), "Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Text, control.MarkedUnit()->UnitData()->id);
    const Host::Color c = name->GetColor();
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_GE(c.g, 0x4F / 255.0f - 1e-4f);
    EXPECT_LT(c.g, 1);
    ExpectFrame("hud_skill_aimed_mark");
    Host::TouchInput::Release(At(kOffField).x, At(kOffField).y);
}

}  // namespace
}  // namespace Torka::Test
