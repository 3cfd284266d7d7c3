// The battle displays of the main HUD on a battle in a stepped host world: the time and its countdown,
// the messages, the other players' panels, the spectator count, the point effects and the UI that
// follows a unit.
#include "Tests/UI/Hud/HudTestFixture.h"

#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/UI/Hud/HudControl.h"
#include "Scripts/UI/Hud/HudEffect.h"
#include "Scripts/UI/Hud/HudWidgets.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <gtest/gtest.h>

namespace Torka::Test {
namespace {

// Each test starts a battle on the inherited fixture, drives the HUD through its public calls and
// steps the world with Run. The game data, the UI sound player and the text source are set outside
// the object, so the constructor installs the first two and the destructor clears all three to
// keep one test's state out of the next.
class HudWidgetsTest : public HudUITest
{
public:
    // UI sounds in the order they were played. The list grows over the whole test, so a test that
    // compares it exactly clears it just before the step it measures.
    std::vector<std::string> sounds;
    std::shared_ptr<TorkaGameData> gameData = std::make_shared<TorkaGameData>();

    HudWidgetsTest()
    {
        gameData->ShowUiData = std::make_shared<ShowUiData>();
        // The waits in the tests are worked out from these values: a system message holds 3 s, a
        // notice 1.5 s and a score 2 s. Changing one here means recounting the Run calls that
        // depend on it.
        gameData->ShowUiData->showSystemMsgDuration = 3.0f;
        gameData->ShowUiData->showNoticeMsgDuration = 1.5f;
        gameData->ShowUiData->showNoticeMsgOffsetPosY = 40.0f;
        gameData->ShowUiData->showSystemMsgScale = 1.5f;
        gameData->ShowUiData->showScoreDuration = 2.0f;
        SetGameData(gameData);
        // The lambda holds this fixture's pointer, so it must be replaced before the fixture goes;
        // the destructor does that.
        LobbyUtil::SetUISoundPlayer([this](const std::string& sound) { sounds.push_back(sound); });
    }
    ~HudWidgetsTest() override
    {
        LobbyUtil::SetUISoundPlayer({});
        // Only one test sets a text source, but it is cleared here for all, because the point
        // effect test expects the bare text id and value.
        RenderServices::SetTextSource({});
        SetGameData(nullptr);
    }
    template <class T> T& Widget() const
    {
        T* widget = hud->Components()->Get<T>();
        EXPECT_NE(widget, nullptr);
        return *widget;
    }
    Host::SceneObject* Tagged(const std::string& tag) const
    {
        return Nimbra::NimbraTagFindExt::FindNimbraTag(hud->Owner(), tag);
    }
    // A missing object, a path that is not found and a child without a label all give null, so
    // callers can check one pointer.
    static Host::Label* LabelAt(Host::SceneObject* object, std::string_view path)
    {
        Host::SceneObject* child = object != nullptr ? object->Find(path) : nullptr;
        return child != nullptr ? child->GetComponent<Host::Label>() : nullptr;
    }
    Host::Label* Message(std::string_view path) const { return LabelAt(Tagged("Messages"), path); }
    // Steps the world in frames of 1/20 s.
    void Run(float seconds)
    {
        // Adding 0.5 before the cast rounds to the nearest frame. For 1.2 s the product is about
        // 24, and 24.5 cuts to 24 frames; without it a product a hair under 24 would lose a frame.
        for (int32_t i = 0, n = static_cast<int32_t>(seconds * 20 + 0.5f); i < n; ++i)
            world.Frame(0.05f);
    }
    // Two against two (blue A and B, red C and D), the local player A and the opponent C with skills on
    // their decks, through the machine's start.
    Battle StartTeamPlay(std::vector<std::shared_ptr<CmdrSkillData>> mine,
                         std::vector<std::shared_ptr<CmdrSkillData>> opponents)
    {
        // The order of Players decides the sides: indexes 0 and 1 are blue, 2 and 3 red. The decks
        // must be filled before Start, since the match is moved into it.
        MatchInfoData match = MakeMatch(*sheet);
        match.Players = {MakePlayer(*sheet, "A", "USCmdr", 5), MakePlayer(*sheet, "B", "GECmdr", 5),
                         MakePlayer(*sheet, "C", "USCmdr", 5), MakePlayer(*sheet, "D", "GECmdr", 5)};
        match.Players[0].DeckData->Skills = std::move(mine);
        match.Players[2].DeckData->Skills = std::move(opponents);
        // Runs after Skill has put its rows into the sheet and before the battle is built from
        // them.
        sheet->ProcessDerivedFields();
        Battle b = Start(std::move(match));
        // The machine starts first, so that the HUD's own start meets a battle that is already
        // running.
        b.bm->StartBattle();
        hud->StartBattle(b.renderer.get());
        return b;
    }
    // Puts the row into the sheet under its id and returns the same shared row for a deck, so what
    // is later derived on the sheet's row is seen through the deck too. A second call with the
    // same id replaces the sheet's entry.
    std::shared_ptr<CmdrSkillData> Skill(const std::string& id, CmdrSkillType type, const char* category)
    {
        auto row = std::make_shared<CmdrSkillData>();
        row->id = id;
        row->category = category;
        row->skillType = type;
        row->kind = CmdrSkillKind::active;
        row->actionType = CmdrActionType::ground;
        row->cpCost = 2;
        sheet->CmdrSkillData[id] = row;
        return row;
    }
};

TEST_F(HudWidgetsTest, TheTimeShowsWholeSecondsRoundedUpAndTheLastTenCountDown)
{
    Battle b = Start(MakeMatch(*sheet));
    HudTimeWidget& time = Widget<HudTimeWidget>();
    Host::Label* countdown = time.Countdown()->Label();
    ASSERT_NE(time.TimeLabel(), nullptr);
    ASSERT_NE(countdown, nullptr);
    // The values stand on both sides of the limit. 10.2 rounds up to 11 and is still outside the
    // countdown, 9.7 rounds up to 10 and is its first second, and at 0 the countdown is hidden
    // again.
    const struct
    {
        float remain;
        const char* shown;
        bool counting;
        const char* count;
    } cases[] = {{10.2f, "0:11", false, ""}, {9.7f, "0:10", true, "10"}, {0.0f, "0:00", false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remain);
        // Drops the sounds of the case before, so the comparison below sees exactly one countDown
        // for this second.
        sounds.clear();
        hud->SetRemainTime(c.remain);
        EXPECT_EQ(time.TimeLabel()->Text, c.shown);
        EXPECT_EQ(countdown->Owner().ActiveSelf(), c.counting);
        if (c.counting) {
            EXPECT_EQ(countdown->Text, c.count);
            EXPECT_EQ(sounds, std::vector<std::string>{"countDown"});
        }
    }
    // The same second again changes nothing: no second sound.
    hud->SetRemainTime(9.7f);
    // The call with 9.7 comes after 0 and so is a change of second that may sound; its sound is
    // thrown away here. 9.2 rounds up to the same 10 as 9.7.
    sounds.clear();
    hud->SetRemainTime(9.2f);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(HudWidgetsTest, DoubleMPBlinksYellowOnOddAndRedOnEvenSecondsAndFinishPutsYellowBack)
{
    Battle b = Start(MakeMatch(*sheet));
    HudTimeWidget& time = Widget<HudTimeWidget>();
    Host::SceneObject* doubleMP = Tagged("Time")->Find("Double_MP");
    ASSERT_NE(doubleMP, nullptr);
    const Host::Color yellow{0xEA / 255.0f, 0xD6 / 255.0f, 0, 1};
    const Host::Color red{0xCA / 255.0f, 0x21 / 255.0f, 0x21 / 255.0f, 1};
    hud->ShowDoubleMP(true);
    EXPECT_TRUE(doubleMP->ActiveSelf());
    EXPECT_FLOAT_EQ(doubleMP->GetTransform().LocalPosition().y, 65);  // one against one
    // The colour goes by the second shown, not by the whole part of the time: 59.5 shows 60 and is
    // red, 58.5 shows 59 and is yellow, 57.1 shows 58 and is red, 56.9 shows 57 and is yellow.
    const struct
    {
        float remain;
        Host::Color color;
    } cases[] = {{59.5f, red}, {58.5f, yellow}, {57.1f, red}, {56.9f, yellow}};
    for (const auto& c : cases) {
        hud->SetRemainTime(c.remain);
        EXPECT_EQ(time.TimeLabel()->GetColor(), c.color) << c.remain;
    }
    // The last case left the label yellow. 57.5 shows 58 and turns it red, without which the check
    // after Finish would pass even if Finish did nothing to the colour.
    hud->SetRemainTime(57.5f);
    ASSERT_EQ(time.TimeLabel()->GetColor(), red);
    time.Finish();
    EXPECT_EQ(time.TimeLabel()->GetColor(), yellow);
    EXPECT_FALSE(doubleMP->ActiveSelf());
    EXPECT_FALSE(time.DoubleMP());
}

TEST_F(HudWidgetsTest, ANewScoreOfATeamKeepsItsPanelTheFullTime)
{
    Battle b = Start(MakeMatch(*sheet));
    hud->Show(true);
    HudScoreWidget& score = Widget<HudScoreWidget>();
    Host::SceneObject* forces = score.AllyObj();
    // In one against one the ally's panel also serves as blue's score panel, so the checks on
    // forces below are checks on the team's score.
    ASSERT_EQ(score.TeamScoreObj(BattleTeam::blue), forces);
    EXPECT_EQ(LabelAt(forces, "ID_Label")->Text, "Alice");
    EXPECT_FALSE(forces->ActiveSelf());
    hud->SetScore(BattleTeam::blue, 1);
    EXPECT_TRUE(forces->ActiveSelf());
    EXPECT_FALSE(score.EnemyObj()->ActiveSelf());
    // The second score comes at 1.5 s, while the first still has 0.5 s to show. Its own end is
    // then due at 1.5 + 2 = 3.5 s.
    Run(1.5f);
    hud->SetScore(BattleTeam::blue, 2);
    // The first score's hide (at 2 s) went with its medals; the sheet's 2 s run from the second.
    Run(1.0f);
    EXPECT_TRUE(forces->ActiveSelf());
    // The check above was at 2.5 s, past the first score's end; this brings the clock to 3.7 s,
    // past the second's.
    Run(1.2f);
    EXPECT_FALSE(forces->ActiveSelf());
}

TEST_F(HudWidgetsTest, AMessageWithoutDurationTakesTheSheetsTimeAndASecondReplacesTheFirst)
{
    Battle b = Start(MakeMatch(*sheet));
    hud->Show(true);
    Host::Label* middle = Message("System_Message/Middle_Label");
    ASSERT_NE(middle, nullptr);
    int32_t firstDone = 0;
    int32_t secondDone = 0;
    // A duration of 0 stands for the sheet's time. The callback is counted to tell a message that
    // ran to its end from one that was replaced.
    hud->ShowSystemMessage(
        "first", [&] { ++firstDone; }, false, 0);
    Run(1.0f);
    EXPECT_FLOAT_EQ(middle->GetAlpha(), 1);
    // The third argument is true here and false for the first message; it turns on the MP icon
    // beside the text.
    hud->ShowSystemMessage(
        "second", [&] { ++secondDone; }, true, 0);
    EXPECT_EQ(middle->Text, "second");
    EXPECT_TRUE(Tagged("Messages")->Find("System_Message/Middle_Label/Icon_Mp")->ActiveSelf());
    // 0.1 s in, the sheet's 3 s held, 0.3 s out.
    Run(3.0f);
    EXPECT_FLOAT_EQ(middle->GetAlpha(), 1);
    EXPECT_EQ(secondDone, 0);
    // At 3.0 s the second message was still inside its hold, which ends at 3.1 s. This reaches 3.5
    // s, past the end of the fade at 3.4 s.
    Run(0.5f);
    EXPECT_FLOAT_EQ(middle->GetAlpha(), 0);
    EXPECT_EQ(secondDone, 1);
    // By now 4.5 s have passed since the first message, more than its full 3.4 s, so its callback
    // was dropped on replacement and not just delayed.
    EXPECT_EQ(firstDone, 0);
    // The pop has shrunk back from the sheet's scale.
    EXPECT_FLOAT_EQ(Tagged("Messages")->Find("System_Message")->GetTransform().LocalScale().x, 1);
}

TEST_F(HudWidgetsTest, ANoticeRisesFromTheCentreLineOrFromTheTouchsHeight)
{
    Battle b = Start(MakeMatch(*sheet));
    hud->Show(true);
    Host::Label* notice = Message("NotifyMessage/Middle_Label");
    ASSERT_NE(notice, nullptr);
    Host::Transform& tm = notice->Owner().GetTransform();
    // A touch off the centre line in y. The other case passes (0, 0), for which the notice starts
    // at height 0.
    const OstrelLib::LVector2 touch(0, -10);
    const OstrelLib::LVector3 w = MapConvert::ToWorld(touch);
    // Takes the map point through the world into the space of the label's parent, the space in
    // which LocalPosition below is measured.
    const float touchY = HudCoord::WorldToTransform(*tm.Parent(), Host::Vector3(w.X, w.Y, w.Z)).y;
    // If the touch fell on height 0, both cases would expect the same start and the second would
    // prove nothing.
    ASSERT_NE(touchY, 0);
    for (const auto& [from, startY] :
         {std::pair{OstrelLib::LVector2(0, 0), 0.0f}, std::pair{touch, touchY}}) {
        SCOPED_TRACE(startY);
        hud->ShowNotify("notice", from, 0);
        EXPECT_EQ(notice->Text, "notice");
        // The routine's first step may already have moved it a frame's worth.
        EXPECT_NEAR(tm.LocalPosition().y, startY, 1.5);
        // Well inside the hold: the label is fully visible and has already left its start height,
        // so it moves while it is being read.
        Run(0.5f);
        EXPECT_FLOAT_EQ(notice->GetAlpha(), 1);
        EXPECT_GT(tm.LocalPosition().y, startY);
        // Over the sheet's 1.5 s and the fades, by the sheet's 40.
        Run(1.5f);
        EXPECT_NEAR(tm.LocalPosition().y, startY + 40, 1e-3);
        EXPECT_FLOAT_EQ(notice->GetAlpha(), 0);
    }
}

TEST_F(HudWidgetsTest, OpponentSkillsShowOnlyWithAnIdentifySkillOutsideADefenceChallengeTheAllysAlways)
{
    // The room setting in the last case names this row by its id, and the row's mode is what makes
    // that battle a defence challenge.
    auto challenge = std::make_shared<ChallengeData>();
    challenge->id = "ch_def";
    challenge->mode = ChallengeMode::defense;
    gameData->ChallengeData[challenge->id] = challenge;
    const struct
    {
        const char* name;
        bool identify;
        const char* setting;
        bool enemySkills;
    } cases[] = {
        {"no identify skill", false, "", false},
        {"an identify skill", true, "", true},
        {"an identify skill in a defence challenge", true, "type|challenge|id|ch_def", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<CmdrSkillData>> mine;
        if (c.identify)
            mine.push_back(Skill("Identify", CmdrSkillType::identifySkill, "USCmdr"));
        Battle b = StartTeamPlay(mine, {Skill("Mortar", CmdrSkillType::deployUnit, "USCmdr")});
        if (*c.setting != '\0') {
            // StartTeamPlay has already started the HUD without this setting, so the HUD is
            // started once more to work out the panels with it.
            b.renderer->SetBattleRoomSetting(std::make_shared<BattleRoomSetting>(c.setting, gameData));
            hud->StartBattle(b.renderer.get());
        }
        HudOtherInfoWidget& enemy = *hud->EnemyInfoWidget();
        HudOtherInfoWidget& ally = *hud->AllyInfoWidget();
        // Follows the local team's decks alone. In the defence challenge it stays true while the
        // skills are hidden, which shows that the two conditions are separate.
        EXPECT_EQ(enemy.AllyTeamHaveIdentifySkill(), c.identify);
        EXPECT_EQ(enemy.ShowsSkill(), c.enemySkills);
        EXPECT_EQ(enemy.Panel()->Find("Skill")->ActiveSelf(), c.enemySkills);
        EXPECT_TRUE(ally.ShowsSkill());
        EXPECT_TRUE(ally.Panel()->Find("Skill")->ActiveSelf());
        EXPECT_EQ(LabelAt(enemy.Panel(), "ID_Label")->Text, "C");
        if (c.enemySkills) {
            // One skill: its slot shown, the second locked.
            EXPECT_TRUE(enemy.Panel()->Find("Skill/SkillParent_1")->ActiveSelf());
            EXPECT_FALSE(enemy.Panel()->Find("Skill/SkillParent_2")->ActiveSelf());
            EXPECT_TRUE(enemy.Panel()->Find("Skill/Skill_Background/Lock_02")->ActiveSelf());
            EXPECT_FLOAT_EQ(enemy.Panel()->Find("Skill")->GetTransform().LocalPosition().x, -120.4f);
        }
        // Ends this case's battle before the next pass starts another one in the same fixture.
        b.renderer->OnBattleClear();
    }
}

TEST_F(HudWidgetsTest, AnOpponentSkillWithoutAnEnemyNameShowsItsNormalName)
{
    // Mortar has only an enemy text and Smoke only a normal one, so each case can be met by just
    // one of the two lookups.
    RenderServices::SetTextSource(
        [](const std::string& id, const RenderServices::TextParams&) -> std::string {
            if (id == "Commander.SkillName.Mortar_Enemy")
                return "Enemy mortar";
            if (id == "Commander.SkillName.Smoke")
                return "Smoke screen";
            return "";
        });
    Battle b = Start(MakeMatch(*sheet));
    hud->Show(true);
    HudOtherInfoWidget& enemy = *hud->EnemyInfoWidget();
    Host::Label* name = LabelAt(enemy.Panel(), "Message_Box/Label");
    ASSERT_NE(name, nullptr);
    for (const auto& [id, shown] :
         {std::pair{"Mortar", "Enemy mortar"}, std::pair{"Smoke", "Smoke screen"}}) {
        CmdrSkillData skill;
        skill.id = id;
        // Player 1 is the opponent in this match of two, so the name appears in the enemy panel's
        // message box.
        hud->ShowSkillName(b.bm->GetPlayer(1), &skill);
        EXPECT_EQ(name->Text, shown);
        EXPECT_TRUE(enemy.Panel()->Find("Message_Box")->ActiveSelf());
    }
}

TEST_F(HudWidgetsTest, TheSpectatorCountUsesTheTotalWarWidgetOnlyForAPlayerOfATotalWarBattle)
{
    // The three cases change one condition at a time: total war alone is not enough, the local
    // user must also be playing and not watching.
    const struct
    {
        const char* name;
        const char* style;
        bool watching;
        const char* widget;
    } cases[] = {
        {"a player's normal battle", "normal", false, "WatchingUsers"},
        {"a player's total war", "ModeTotalWar2", false, "WatchingUsersTotalWar"},
        {"a spectator's total war", "ModeTotalWar2", true, "WatchingUsers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Battle b = Start(MakeMatch(*sheet));
        b.bm->SetPlayStyle(c.style);
        b.renderer->SetWatchingMode(c.watching);
        // The style and the watching mode are set first, because the widget for the count is
        // chosen from them when the HUD starts.
        hud->StartBattle(b.renderer.get());
        HudWatchingCountWidget& count = Widget<HudWatchingCountWidget>();
        ASSERT_EQ(count.CountWidget(), Tagged(c.widget));
        count.SetCount(3);
        EXPECT_TRUE(count.CountWidget()->ActiveSelf());
        EXPECT_EQ(count.Label()->Text, "3");
        // A count of 0 hides the whole widget instead of showing a zero.
        count.SetCount(0);
        EXPECT_FALSE(count.CountWidget()->ActiveSelf());
        b.renderer->OnBattleClear();
    }
}

TEST_F(HudWidgetsTest, APointChangeWithoutPointsShowsNothingAndOneWithPointsEndsWithItsClip)
{
    Battle b = Start(MakeMatch(*sheet));
    hud->Show(true);
    Host::SceneObject& parent = world.GetScene().CreateObject("Item", &hud->Owner());
    int32_t done = 0;
    DeckItemSpawnInfo info;
    // Zero and a negative value both count as no points. The callback is not called for them
    // either, so a caller must not wait for it.
    for (int32_t none : {0, -2}) {
        info.MaxPoint = none;
        hud->Effect()->ShowVariationEffect(&parent.GetTransform(), info, false, [&] { ++done; });
    }
    // Twice the time in which the effect with points below is finished, so a wrongly started one
    // would have called back by now.
    Run(2);
    EXPECT_EQ(parent.ChildCount(), 0);
    EXPECT_EQ(done, 0);
    info.MaxPoint = 3;
    info.PointIcon = "Icon_MP";
    hud->Effect()->ShowVariationEffect(&parent.GetTransform(), info, false, [&] { ++done; });
    ASSERT_EQ(parent.ChildCount(), 1);
    EXPECT_EQ(hud->Effect()->LiveEffectCount(), 1u);
    // This reference is good only while the clip plays. After the next Run the effect is gone, so
    // the later checks go through the parent.
    Host::SceneObject& effect = parent.GetChild(0);
    EXPECT_NE(effect.Find("Effect/MP"), nullptr);
    // Without string tables the text's id and its value.
    EXPECT_EQ(LabelAt(&effect, "Effect/Add_Label")->Text, "System.Text.DecreaseFront Value=3");
    Run(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(parent.ChildCount(), 0);
    EXPECT_EQ(hud->Effect()->LiveEffectCount(), 0u);
}

TEST_F(HudWidgetsTest, AFlyingPointIconWithoutAGaugePulseLandsAtTheTopOfTheContainer)
{
    Battle b = Start(MakeMatch(*sheet));
    b.bm->StartBattle();
    hud->StartBattle(b.renderer.get());
    hud->Show(true);
    ActorComp* enemyBase = b.bm->GetPlayer(1)->PlayTeam().MainBase();
    ASSERT_NE(enemyBase, nullptr);
    // No pulse for the other team's points.
    ASSERT_EQ(hud->GetPointTickScaler(CostType::MP, enemyBase->Team()), nullptr);
    Host::Transform* container = hud->Icon()->UIContainer();
    // The icon is added as the last child, so the old count is also its index.
    const int32_t before = container->Owner().ChildCount();
    hud->ShowPointAcquiredEffect(enemyBase, CostType::MP, 2);
    ASSERT_EQ(container->Owner().ChildCount(), before + 1);
    // The reference turns false once the object is destroyed, which lets the test ask about the
    // icon after its landing.
    Host::Ref<Host::SceneObject> flying = &container->Owner().GetChild(before);
    const Host::Vector3 start = flying->GetTransform().LocalPosition();
    // Half the flight: a quarter of the way at the attraction's power 2.
    world.Frame(0.2f);
    // The path is checked against this point. At half the time the share covered is 0.5 squared,
    // or 0.25: from a start height of 100 the icon would be at 100 + 520 * 0.25 = 230.
    const Host::Vector3 dest(0, 620, 0);
    const Host::Vector3 at = flying->GetTransform().LocalPosition();
    EXPECT_NEAR(at.x, start.x + (dest.x - start.x) * 0.25f, 1e-3);
    EXPECT_NEAR(at.y, start.y + (dest.y - start.y) * 0.25f, 1e-3);
    // Brings the flight to 0.5 s, past its 0.4 s. The frame of zero length after it lets the
    // icon's destruction finish without moving time on.
    world.Frame(0.3f);
    world.Frame(0);
    EXPECT_FALSE(flying);
    EXPECT_TRUE(std::find(sounds.begin(), sounds.end(), "getMpCp") == sounds.end());
}

TEST_F(HudWidgetsTest, TheLaneEffectLiesBesideTheSideItemOfItsSideAndGoesAfterItsTime)
{
    Battle b = Start(MakeMatch(*sheet));
    hud->Show(true);
    Host::SceneObject& container = hud->HudObjContainer()->Owner();
    // The sheet's side item stands at x 8: the lane one inside it, on the left negated.
    for (const auto& [area, x] : {std::pair{GridArea::Left, -7.0f}, std::pair{GridArea::Right, 7.0f}}) {
        // Each side must give exactly one sound of its own, so the first side's is dropped before
        // the second.
        sounds.clear();
        hud->OnEffectLane(1.0f, area, BattleTeam::blue);
        // Found by name, which is clear only because the lane of the pass before is gone by the
        // end of that pass.
        Host::Ref<Host::SceneObject> lane = container.Find("Lane_Effect");
        ASSERT_TRUE(lane);
        const OstrelLib::LVector3 w = MapConvert::ToWorld(OstrelLib::LVector2(x, 0));
        EXPECT_NEAR(lane->GetTransform().LocalPosition().x, w.X, 1e-4);
        EXPECT_EQ(sounds, std::vector<std::string>{"laneEffect"});
        // The lane was asked for with 1 s but is still there at 1.5 s and gone by 2 s, so it
        // outlives the given time a little.
        Run(1.5f);
        EXPECT_TRUE(lane);
        Run(0.5f);
        EXPECT_FALSE(lane);
    }
}

TEST_F(HudWidgetsTest, AnAttachedUIFollowsItsUnitUntilRemovedOrGone)
{
    Battle b = Start(MakeMatch(*sheet));
    HudIcon& icon = *hud->Icon();
    ASSERT_EQ(icon.UIContainer()->Owner().Name(), "UIContainer");
    Host::Scene& scene = world.GetScene();
    Host::SceneObject& unit = scene.CreateObject("Unit");
    Host::SceneObject& gauge = scene.CreateObject("Gauge");
    unit.GetTransform().SetPosition({1, 0, 2});
    const Host::Vector3 worldOffset(0, 1, 0);
    const Host::Vector3 uiOffset(0, 10, 0);
    // Attaching moves the gauge under the UI container and places it at once; the checks below
    // need no Update first.
    icon.AddAttachedUI({&unit.GetTransform(), &gauge.GetTransform(), worldOffset, uiOffset});
    EXPECT_EQ(gauge.GetTransform().Parent(), icon.UIContainer());
    // Works from the unit's position at the time of the call, so it can be used again after each
    // move. The world offset is applied in the unit's space before the conversion, the UI offset
    // afterwards in the container's units.
    const auto expected = [&] {
        return icon.WorldToUIContainer(unit.GetTransform().TransformPoint(worldOffset)) + uiOffset;
    };
    EXPECT_EQ(gauge.GetTransform().LocalPosition(), expected());
    unit.GetTransform().SetPosition({-3, 0, 5});
    icon.Update(0.05f);
    EXPECT_EQ(gauge.GetTransform().LocalPosition(), expected());
    // Removed: it stays where it was.
    const Host::Vector3 last = gauge.GetTransform().LocalPosition();
    // Removal goes by the unit's object, though the element was added with its transform.
    icon.RemoveAttachedUI(&unit);
    unit.GetTransform().SetPosition({4, 0, -6});
    icon.Update(0.05f);
    EXPECT_EQ(gauge.GetTransform().LocalPosition(), last);
    // A unit destroyed drops its element; the battle's end destroys the container's children.
    icon.AddAttachedUI({&unit.GetTransform(), &gauge.GetTransform(), worldOffset, uiOffset});
    // The element is not removed by hand this time. The frame completes the destruction, and the
    // next Update finds the unit gone and drops the entry.
    scene.Destroy(unit);
    world.Frame(0);
    icon.Update(0.05f);
    EXPECT_EQ(icon.AttachedCount(), 0u);
    // Dropping the entry does not destroy the gauge, which is still a child of the container, so
    // clearing the battle is what ends it.
    Host::Ref<Host::SceneObject> gaugeRef = &gauge;
    b.renderer->OnBattleClear();
    world.Frame(0);
    EXPECT_FALSE(gaugeRef);
}

}  // namespace
}  // namespace Torka::Test
