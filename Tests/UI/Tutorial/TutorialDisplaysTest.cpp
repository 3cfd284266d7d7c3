// The battle tutorial's displays over a started client's HUD in a tutorial-ordered battle: the hand
// pointer (where it starts, its caption, its drag motion and its click), the portrait dialog hiding the
// HUD, the last mission's text timer and target image following the opponent's bases, and the input
// block's timer and depth.
#include "Tests/UI/Hud/HudTestFixture.h"
#include "Tests/UI/Hud/ShellHudFixture.h"

#include "Externals/OstrelLib/Engine/LEmptyComponent.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/UI/Hud/HudHands.h"
#include "Scripts/UI/Hud/HudSkill.h"
#include "Scripts/UI/Tutorial/TutorialBattleLastMission.h"
#include "Scripts/UI/Tutorial/TutorialBlockUI.h"
#include "Scripts/UI/Tutorial/TutorialHandGuide.h"
#include "Scripts/UI/Tutorial/TutorialShowDialog.h"

#include <cmath>

namespace TorkaTest {
namespace {

using Torka::TutorialBattleData;
using Torka::TutorialType;

// A battle in deck order whose hand holds "C_Hand1" (common), "C_Hand2" (common), "C_Hand3" (rare),
// "C_Hand4" (rare) and further commons, with the commander skill "Strike"; the HUD shown, and the
// tutorial's object the displays run on.
class TutorialDisplayTest : public ShellHudFixture
{
protected:
    // Each later piece is built on an earlier one: the sheet supplies the match and the machine,
    // the machine the renderer, the renderer the HUD. The skill and the cards go into the sheet
    // before its derived fields are computed, and the machine is built only after that.
    void SetUp() override
    {
        ShellHudFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        hud = dynamic_cast<Torka::HudUI*>(Torka::Hud());
        ASSERT_NE(hud, nullptr);
        sheet = Torka::Test::MakeDatasheet();
        Torka::MatchInfoData match = Torka::Test::MakeMatch(*sheet);
        std::vector<std::shared_ptr<Torka::CardData>> cards = Torka::Test::AddHandCards(*sheet);
        // Two rares sit at indices 2 and 3, so a step that asks for "rare" has two candidates and
        // the tests can tell the first one, "C_Hand3", from the other. No card is epic, which
        // gives the case with no match.
        for (std::size_t k = 0; k < cards.size(); ++k)
            cards[k]->rarity = k == 2 || k == 3 ? Torka::CardRarity::rare : Torka::CardRarity::common;
        auto strike = std::make_shared<Torka::CmdrSkillData>();
        strike->id = "Strike";
        strike->category = "USCmdr";
        strike->skillType = Torka::CmdrSkillType::deployUnit;
        strike->kind = Torka::CmdrSkillKind::active;
        strike->actionType = Torka::CmdrActionType::ground;
        strike->cpCost = 1;
        sheet->CmdrSkillData[strike->id] = strike;
        match.Players[0].DeckData->Skills = {strike};
        // Both players share the same card list, while the skill goes to player 0 alone, the one
        // the renderer is bound to. CardLevels is sized from the list so that each card has its
        // level.
        for (Torka::MatchInfoData::Player& player : match.Players) {
            player.DeckData->Cards = cards;
            player.DeckData->CardLevels.assign(cards.size(), 1);
        }
        sheet->ProcessDerivedFields();
        bm = std::make_unique<Torka::BattleMachine>(sheet);
        // The match is moved into the machine, so nothing below may read it; further changes to
        // decks or skills belong above this line.
        bm->SetMatchInfo(std::move(match));
        // The renderer takes a raw pointer to the machine, and the HUD later takes one to the
        // renderer. TearDown therefore has to release them in the opposite order.
        renderer = std::make_unique<Torka::ClientBattleRenderer>(bm.get());
        renderer->SetPlayer(bm->GetPlayer(0));
        renderer->OnBattleStart();
        renderer->OnPlayerInitialized();
        // Tutorial mode is switched on before the battle starts, so the battle is already a
        // tutorial one when StartBattle runs.
        bm->SetTutorialMode(true);
        bm->StartBattle();
        hud->StartBattle(renderer.get());
        hud->Show(true);
        Host::SceneObject& tutorialObj = world->GetScene().CreateObject("Tutorial");
        tutorial = &tutorialObj.AddComponent<OstrelLib::Engine::LEmptyComponent>();
    }
    // Releases in reverse order of use: the HUD lets go of the battle first, then the renderer
    // goes, then the machine it points to. The base fixture comes last because hud is still used
    // here.
    void TearDown() override
    {
        hud->ClearBattle();
        renderer.reset();
        bm.reset();
        ShellHudFixture::TearDown();
    }
    // Converts a time to frames of 0.05 s. Rounding rather than truncating keeps a quotient such
    // as 0.45 / 0.05 at 9 frames even if the float division lands just below it. Use multiples of
    // 0.05: 0.02 would run no frame at all.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / 0.05f)), 0.05f); }
    // Builds a step with fixed, nonzero offsets, so that a display which ignored them would be
    // noticed. The caption test expects the tooltip offset (0, 60, 0) again as a literal, so
    // change both together.
    static TutorialBattleData Step(TutorialType type, const std::string& value, const std::string& text = {})
    {
        TutorialBattleData data;
        data.type = type;
        data.value = value;
        data.string = text;
        data.handOffset = {10, -20, 0};
        data.tooltipOffset = {0, 60, 0};
        return data;
    }
    // Marks the actor dead, then ticks the battle up to five times so that the death is processed.
    // The loop ends early once the battle is finished, which matters when the main base is killed.
    // Only the battle advances here; no UI frame runs.
    void KillAndRemove(Torka::ActorComp* actor)
    {
        actor->MakeDeath(false);
        for (int i = 0; i < 5 && !bm->Finished(); ++i)
            bm->Tick(bm->CurrentTick() + 1, {});
    }

    Torka::HudUI* hud = nullptr;
    std::shared_ptr<Torka::BattleDatasheet> sheet;
    // Declared before the renderer, so that even plain member destruction removes the renderer
    // first.
    std::unique_ptr<Torka::BattleMachine> bm;
    std::unique_ptr<Torka::ClientBattleRenderer> renderer;
    // Owned by the scene object created in SetUp; the displays only borrow it.
    Host::Component* tutorial = nullptr;
};

// A null object or one without a clip player counts as not playing, so a missing piece fails the
// expectation instead of crashing the test.
bool DisplayClipPlaying(Host::SceneObject* object, const char* clip)
{
    auto* player = object != nullptr ? object->GetComponent<Host::ClipPlayer>() : nullptr;
    return player != nullptr && player->IsPlaying(clip);
}

// Compares each axis on its own, with a tolerance of 0.001.
bool DisplayNear(Host::Vector3 a, Host::Vector3 b)
{
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f && std::abs(a.z - b.z) < 1e-3f;
}

TEST_F(TutorialDisplayTest, APointerStartsOnTheItemItsStepNamesAndWithoutOneShowsNothing)
{
    const struct
    {
        TutorialType type;
        // Either the id of a card or skill, or the name of a rarity.
        const char* value;
        const char* item;  // the card or skill it starts on; none: nothing shown
        bool skill;
    } cases[] = {
        {TutorialType::unitDeployGuide, "C_Hand4", "C_Hand4", false},
        {TutorialType::unitDeployGuide, "rare", "C_Hand3", false},  // the first card of the rarity
        {TutorialType::skillUseGuide, "Strike", "Strike", true},
        {TutorialType::unitDeployGuide, "epic", nullptr, false},  // no card of the rarity
        {TutorialType::unitDeployGuide, "none", nullptr, false},
        {TutorialType::unitDeployGuide, "C_Missing", nullptr, false},
    };
    for (const auto& c : cases) {
        // A new guide for each case, so a pointer left by an earlier case can't make a case that
        // expects nothing look wrong, or the reverse.
        Torka::TutorialHandGuide guide(tutorial);
        const OstrelLib::DVector2 target{OstrelLib::fixfloat(3), OstrelLib::fixfloat(12)};
        guide.Show(Step(c.type, c.value), target);
        if (c.item == nullptr) {
            EXPECT_TRUE(guide.HandGuideObj() == nullptr || !guide.HandGuideObj()->ActiveSelf()) << c.value;
            continue;
        }
        Host::Transform* itemTm = c.skill ? hud->Skill()->GetSkillTm(c.item) : hud->Card()->GetCardTm(c.item);
        ASSERT_NE(itemTm, nullptr) << c.item;
        ASSERT_NE(guide.HandGuideObj(), nullptr) << c.value;
        EXPECT_TRUE(guide.HandGuideObj()->ActiveInHierarchy()) << c.value;
        EXPECT_EQ(guide.HandGuideObj()->Parent(), &hud->Icon()->UIContainer()->Owner()) << c.value;
        // On the item, heading for the target in the container's space.
        const Host::Vector3 at = guide.HandGuideObj()->GetTransform().Position();
        EXPECT_NEAR(at.x, itemTm->Position().x, 1e-3f) << c.value;
        EXPECT_NEAR(at.y, itemTm->Position().y, 1e-3f) << c.value;
        // Hides the fixture's world for the rest of the loop body; here it is the target's
        // position on the map.
        const OstrelLib::LVector3 world = Torka::MapConvert::ToWorld(target);
        EXPECT_TRUE(DisplayNear(guide.EndPos(), hud->Icon()->WorldToUIContainer({world.X, world.Y, world.Z})))
            << c.value;
        // The select box of its kind and the drag of its kind.
        Host::SceneObject* hand = guide.HandObj();
        EXPECT_EQ(guide.SelectBoxObj(), hand->Find(c.skill ? "SelectBox_Skill" : "SelectBox")) << c.value;
        EXPECT_TRUE(guide.SelectBoxObj()->ActiveSelf()) << c.value;
        EXPECT_FALSE(hand->Find(c.skill ? "SelectBox" : "SelectBox_Skill")->ActiveSelf()) << c.value;
        EXPECT_TRUE(DisplayClipPlaying(hand, c.skill ? "Hand_Drag_Skill" : "Hand_Drag")) << c.value;
        EXPECT_FALSE(guide.IsClickAni());
        guide.Destroy();
    }
}

TEST_F(TutorialDisplayTest, ACaptionShowsOnlyWithAText)
{
    const struct
    {
        const char* text;
        bool shown;
    } cases[] = {{"", false}, {"Tutorial.Enemy.Name", true}};
    // One guide serves both cases, so the second Show has to turn on a caption that the first one
    // left off.
    Torka::TutorialHandGuide guide(tutorial);
    for (const auto& c : cases) {
        guide.Show(Step(TutorialType::unitDeployGuide, "C_Hand1", c.text), {});
        ASSERT_NE(guide.TooltipObj(), nullptr);
        EXPECT_EQ(guide.TooltipObj()->ActiveSelf(), c.shown) << c.text;
        if (c.shown) {
            EXPECT_TRUE(DisplayNear(guide.TooltipObj()->GetTransform().LocalPosition(), {0, 60, 0}));
            EXPECT_FALSE(
                guide.TooltipObj()->Find("Description_Label")->GetComponent<Host::Label>()->Text.empty());
        }
    }
}

TEST_F(TutorialDisplayTest, TheHandDragsFromItsOffsetToTheTargetAndStartsAgain)
{
    Torka::TutorialHandGuide guide(tutorial);
    guide.Show(Step(TutorialType::unitDeployGuide, "C_Hand2"),
               {OstrelLib::fixfloat(-4), OstrelLib::fixfloat(20)});
    Host::SceneObject* hand = guide.HandObj();
    const Host::Vector3 offset = guide.HandOffset();
    const Host::Vector3 way = guide.EndPos() - guide.StartPos();
    // The loop below divides by the larger component of the way. A sum above 1 guarantees that
    // this component is above 0.5.
    ASSERT_GT(std::abs(way.x) + std::abs(way.y), 1.0f);
    // The hand at its offset and the select box under the item while the drag clip plays (0.3 s).
    EXPECT_TRUE(DisplayNear(hand->GetTransform().LocalPosition(), offset));
    // The select box is found under the hand, so its local position of minus the offset cancels
    // the hand's own offset and leaves it on the item.
    EXPECT_TRUE(DisplayNear(guide.SelectBoxObj()->GetTransform().LocalPosition(), -offset));
    Seconds(0.2f);
    EXPECT_TRUE(DisplayNear(hand->GetTransform().LocalPosition(), offset));
    // Then along (end - start) x t + offset, t growing to 1 over 1.5 s.
    float lastT = 0;
    bool moved = false;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        const Host::Vector3 p = hand->GetTransform().LocalPosition() - offset;
        // Recovers t from the axis with the longer way, which avoids dividing by a component near
        // zero. The next check then demands that the same t fits all axes, so the path must be
        // straight.
        const float t = std::abs(way.x) > std::abs(way.y) ? p.x / way.x : p.y / way.y;
        EXPECT_TRUE(DisplayNear(p, way * t)) << i;
        EXPECT_GE(t, lastT - 1e-5f) << i;
        EXPECT_LE(t, 1.0f + 1e-5f) << i;
        moved = moved || (t > 0.2f && t < 0.8f);
        lastT = t;
    }
    // A hand that never left its start would give t = 0 on each pass and satisfy the checks in the
    // loop; this one requires that it was seen midway.
    EXPECT_TRUE(moved);
    // At 1.95 s it rests on the target (t clamped) while the release clip plays; then it starts again.
    Seconds(0.25f);
    EXPECT_TRUE(DisplayNear(hand->GetTransform().LocalPosition(), way + offset));
    EXPECT_TRUE(DisplayClipPlaying(hand, "Hand_UnClick"));
    Seconds(0.3f);
    EXPECT_TRUE(DisplayNear(hand->GetTransform().LocalPosition(), offset));
    EXPECT_TRUE(DisplayClipPlaying(hand, "Hand_Drag"));
}

TEST_F(TutorialDisplayTest, AClickStopsTheHandOnTheTargetUntilTheNextShowAndAHideFadesItOut)
{
    Torka::TutorialHandGuide guide(tutorial);
    const TutorialBattleData step = Step(TutorialType::unitDeployGuide, "C_Hand1", "Tutorial.Enemy.Name");
    guide.Show(step, {OstrelLib::fixfloat(2), OstrelLib::fixfloat(15)});
    Seconds(0.5f);
    // At 0.5 s the drag clip is over and the hand is on its way, so the click has to interrupt a
    // running motion. No frame runs before the position check: the hand must jump to the target at
    // once.
    guide.ShowClickOnTargetPos();
    Host::SceneObject* hand = guide.HandObj();
    const Host::Vector3 onTarget = guide.EndPos() - guide.StartPos() + guide.HandOffset();
    EXPECT_TRUE(guide.IsClickAni());
    EXPECT_TRUE(DisplayClipPlaying(hand, "Hand_Click"));
    EXPECT_TRUE(DisplayNear(hand->GetTransform().LocalPosition(), onTarget));
    // Goes well past 1.8 s, where the uninterrupted motion would have ended, so a motion still
    // running would have started over by now.
    Seconds(2.0f);
    EXPECT_TRUE(DisplayNear(hand->GetTransform().LocalPosition(), onTarget));  // the motion stopped
    EXPECT_FLOAT_EQ(Host::Panel::Find(*guide.TooltipObj())->Alpha, 0.0f);      // the caption faded out
    // Showing again drags from the start, the caption back.
    guide.Show(step, {OstrelLib::fixfloat(2), OstrelLib::fixfloat(15)});
    EXPECT_FALSE(guide.IsClickAni());
    EXPECT_TRUE(DisplayNear(hand->GetTransform().LocalPosition(), guide.HandOffset()));
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(Host::Panel::Find(*guide.TooltipObj())->Alpha, 1.0f);
    // Hiding fades the pointer out over 0.2 s, then deactivates it.
    guide.Hide();
    // Halfway through the fade: the pointer is still active but already partly transparent. The
    // next wait brings the total to 0.25 s, just past its end.
    Seconds(0.1f);
    EXPECT_TRUE(guide.HandGuideObj()->ActiveSelf());
    EXPECT_LT(Host::Panel::Find(*guide.HandGuideObj())->Alpha, 1.0f);
    Seconds(0.15f);
    EXPECT_FALSE(guide.HandGuideObj()->ActiveSelf());
}

TEST_F(TutorialDisplayTest, ADialogShowsThePortraitOverTheHiddenHudAndAFollowOnKeepsTheHudHidden)
{
    Torka::TutorialShowDialog dialog;
    EXPECT_TRUE(dialog.IsFinished());
    // The last argument tells that another dialog follows; it decides whether the tap brings the
    // HUD back.
    dialog.Show("US_Cmdr1", "Tutorial.Text.TempName", true);
    ASSERT_NE(dialog.Datayard(), nullptr);
    EXPECT_FALSE(dialog.IsFinished());
    EXPECT_EQ(dialog.DialogObj()->Parent(), &manager->RootTm()->Owner());
    EXPECT_EQ(Published(*dialog.Datayard(), "Image"), "Faction/US_Cmdr1");
    EXPECT_EQ(Published(*dialog.Datayard(), "Desc"), "Commander");
    EXPECT_LT(hud->Panel()->Alpha, 0.5f);  // hidden at once
    // Tapped: a dialog follows, so the HUD stays hidden.
    Press(*dialog.Datayard(), "Hide");
    EXPECT_TRUE(dialog.IsFinished());
    EXPECT_LT(hud->Panel()->Alpha, 0.5f);
    // The last dialog of the run shows the HUD again when tapped.
    dialog.Show("GE_Cmdr1", "Tutorial.Text.TempName", false);
    EXPECT_EQ(Published(*dialog.Datayard(), "Image"), "Faction/GE_Cmdr1");
    EXPECT_LT(hud->Panel()->Alpha, 0.5f);
    Press(*dialog.Datayard(), "Hide");
    EXPECT_TRUE(dialog.IsFinished());
    EXPECT_FLOAT_EQ(hud->Panel()->Alpha, 1.0f);
    dialog.Destroy();
}

TEST_F(TutorialDisplayTest, ASecondMissionTextRestartsItsTimer)
{
    Torka::TutorialBattleLastMission mission(tutorial);
    mission.ShowText("Tutorial.Enemy.CorpsName", 3);
    ASSERT_NE(mission.MissionLabelObj(), nullptr);
    EXPECT_TRUE(mission.MissionLabelObj()->ActiveSelf());
    EXPECT_EQ(mission.MissionLabelObj()->GetComponent<Host::Label>()->Text, "Training Corps");
    EXPECT_FALSE(mission.TargetImageObj()->ActiveSelf());
    Seconds(1.0f);
    mission.ShowText("Tutorial.Enemy.CorpsName", 3);
    // A timer left from the first call would fire 3 s after it, which is 2 s into this wait, and
    // the label would already be gone.
    Seconds(2.9f);  // 3.9 s after the first
    EXPECT_TRUE(mission.MissionLabelObj()->ActiveSelf());
    Seconds(0.2f);  // 3.1 s after the second
    EXPECT_FALSE(mission.MissionLabelObj()->ActiveSelf());
    mission.Destroy();
}

TEST_F(TutorialDisplayTest, TheTargetImageLosesTheSidesAndTheBaseThatFall)
{
    Torka::BattlePlayTeam* opponent = bm->GetPlayer(0)->OpponentPlayTeam();
    ASSERT_NE(opponent, nullptr);
    ASSERT_NE(opponent->LeftBunker(), nullptr);
    // The bunker falls before the mission display exists, so ShowImage has to read the present
    // state of the bases and can't rely on being told of the loss.
    KillAndRemove(opponent->LeftBunker());
    Torka::TutorialBattleLastMission mission(tutorial);
    mission.ShowImage();
    Host::SceneObject* image = mission.TargetImageObj();
    ASSERT_NE(image, nullptr);
    // Between 430 and 630 of a 720-unit screen: 35 to 135 above the centre of the 360-unit one.
    EXPECT_FLOAT_EQ(image->GetComponent<Host::Widget>()->Height, 100.0f);
    // The centre of that span: (35 + 135) / 2 = 85.
    EXPECT_FLOAT_EQ(image->GetTransform().LocalPosition().y, 85.0f);
    EXPECT_TRUE(image->ActiveSelf());
    EXPECT_FALSE(image->Find("LeftSide")->ActiveSelf());  // at once
    EXPECT_TRUE(image->Find("RightSide")->ActiveSelf());
    EXPECT_FALSE(mission.IsFinished());
    // The right side is still standing, so the fall of the main base alone must hide the image and
    // finish the mission. No frames run in between; the change has to come with the battle's
    // ticks.
    KillAndRemove(opponent->MainBase());
    EXPECT_FALSE(image->ActiveSelf());
    EXPECT_TRUE(mission.IsFinished());
    mission.Destroy();
}

TEST_F(TutorialDisplayTest, TheBlockOverlayCoversTheTopLayerAndCallsBackOnceWhenItsTimeIsUp)
{
    Torka::TutorialBlockUI block(tutorial);
    int called = 0;
    block.Start(0.5f, [&called] { ++called; });
    ASSERT_NE(block.BlockObj(), nullptr);
    const OstrelLib::Engine::LUILayerBase* top = manager->TopLayerInNormal();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(block.BlockObj()->GetComponent<Host::Panel>()->Depth, top->MaxDepth() + 10);
    EXPECT_TRUE(block.BlockObj()->ActiveSelf());
    // The two waits end at 0.45 s and 0.55 s, one frame either side of the 0.5 s limit, so the
    // result doesn't hang on float rounding at the limit itself.
    Seconds(0.45f);
    EXPECT_EQ(called, 0);
    Seconds(0.1f);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(block.BlockObj()->ActiveSelf());
    Seconds(1.0f);
    EXPECT_EQ(called, 1);
    // Running out of time only deactivates the overlay; Close also drops the object.
    block.Close();
    EXPECT_EQ(block.BlockObj(), nullptr);
}

}  // namespace
}  // namespace TorkaTest
