/*
 * Checks how stat rows with a level-up gain are shown and counted up, and what the skill detail
 * layer shows and does when used. The first fixture builds a one-row panel from XML, lays it out
 * on a popup and hands back the row views; a test can then start the count on a view and step
 * frames until it reports completion. The second fixture puts a skill row into the game data, and
 * the opened layer is initialised with it. The tests call OpenDeck before they use these helpers.
 */
#include "UI/DetailInfo/DetailInfoFixture.h"

#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/UI/DetailInfo/DetailInfoSkillUI.h"
#include "Scripts/UI/Tutorial/Tutorial.h"
#include "UI/Tutorial/TutorialPhaseStart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TorkaTest {
namespace {

class StatViewTest : public DetailInfoFixture
{
protected:
    // One row whose value at card level 10 is 10 × gain, gaining `gain` at the next level.
    std::unique_ptr<Torka::UnitPanel> GainRow(const char* element, int gain)
    {
        // The value is an expression of the card level, so the gain follows from the factor: with
        // 12, level 10 gives 120 and level 11 gives 132, a gain of 12. The element name is a
        // parameter because the row kind changes how the same gain is shown.
        return Panel("<UnitInfo><Card id=\"US_D0\"><StatPanel><" + std::string(element) +
                         " statName=\"S\" levelType=\"CardLevel\" levelUpStat=\"True\" popupType=\"String\" "
                         "value=\"={CardLevel}*" +
                         std::to_string(gain) + "\"/></StatPanel></Card></UnitInfo>",
                     "US_D0", 10);
    }
    // The views of the panel's unit rows laid out on a popup, with the level-up gain on.
    std::vector<Torka::StatView*> LayOut(Torka::UnitPanel& panel)
    {
        Torka::DetailInfoPopup& popup = OpenPopup();
        popup.Datayard()->Set("StatCount", panel.StatPanelElement()->StatCount());
        std::vector<Torka::StatView*> views;
        Torka::DetailInfoUI::RestartAnchorIndex();
        Torka::DetailInfoUI::RefreshStat(*popup.Datayard(), panel.StatPanelElement()->StatStorage(), nullptr,
                                         true, &views, {}, false);
        return views;
    }
};

TEST_F(StatViewTest, TheCountUpLastsAFiveHundredthOfTheGainInSecondsBetweenATenthsThreeAndOne)
{
    OpenDeck();
    // The expected times fit 0.005 s a point, held between 0.3 and 1: a gain of 10 gives 0.05 and
    // is raised to 0.3, 100 gives 0.5 as it is, 400 gives 2 and is cut to 1.
    for (const auto& [gain, seconds] : {std::pair{10, 0.3f}, std::pair{100, 0.5f}, std::pair{400, 1.0f}}) {
        EXPECT_FLOAT_EQ(Torka::StatView::CalcDuration(gain), seconds);
        auto panel = GainRow("CommonStat", gain);
        ASSERT_NE(panel, nullptr);
        std::vector<Torka::StatView*> views = LayOut(*panel);
        ASSERT_EQ(views.size(), 1u);
        Torka::StatView& view = *views[0];
        ASSERT_TRUE(view.IsShowUpgrade()) << gain;
        const float dt = 0.01f;
        // The count's first step takes the frame time then current.
        Frames(1, dt);
        view.PlayCalcStat();
        float elapsed = 0;
        // The cap of 2 s is twice the longest duration, so a count that does not complete fails
        // the upper bound instead of hanging. The lower bound is set by the smallest gain:
        // round(10 × t) is 10 from t = 0.95 on, just above the 0.94 allowed.
        while (!view.IsCompleteCalc() && elapsed < 2) {
            Frames(1, dt);
            elapsed += dt;
        }
        // The shown gain reaches the whole gain once round(gain × t) does, a little before t = 1.
        EXPECT_GT(elapsed + dt, seconds * 0.94f) << gain;
        EXPECT_LE(elapsed, seconds + 2 * dt) << gain;
    }
}

TEST_F(StatViewTest, AGainOf12On120CountsUpInBlueAndEndsAsABlue132)
{
    OpenDeck();
    auto panel = GainRow("CommonStat", 12);
    ASSERT_NE(panel, nullptr);
    std::vector<Torka::StatView*> views = LayOut(*panel);
    ASSERT_EQ(views.size(), 1u);
    Host::SceneObject& widget = views[0]->Owner();
    EXPECT_EQ(StatValue(widget), "120 [c][126FB0]+12[-][/c]");
    views[0]->PlayCalcStat();
    std::vector<std::string> shown;
    // 40 frames of 0.02 s are 0.8 s, well over the 0.3 s that a gain as small as 12 takes.
    for (int i = 0; i < 40 && !views[0]->IsCompleteCalc(); ++i) {
        Frames(1, 0.02f);
        shown.push_back(StatValue(widget));
    }
    ASSERT_TRUE(views[0]->IsCompleteCalc());
    EXPECT_EQ(shown.back(), "[c][126FB0]132[-][/c]");
    // Every step before the end shows value + a with the remaining gain 12 - a, a never falling.
    int last = -1;
    // The last text is left out because it has no + part to parse. A step such as 125 with +7 must
    // add up to 132. Written as i + 1 < size, the condition also ends the loop at once for an
    // empty list, where size - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
        int value = 0, remaining = 0;
        ASSERT_EQ(std::sscanf(shown[i].c_str(), "%d [c][126FB0]+%d[-][/c]", &value, &remaining), 2)
            << shown[i];
        EXPECT_EQ(value + remaining, 132) << shown[i];
        EXPECT_GE(value, last);
        last = value;
    }
    // last starts at -1, so this also fails when no step before the end was seen.
    EXPECT_GT(last, 120) << "the count passed numbers between";
}

TEST_F(StatViewTest, APopupRowWithALevelUpMarkShowsAGainOfOneWhateverItsGain)
{
    OpenDeck();
    // Same level, value and gain as the CommonStat row that shows +12; only the element name
    // differs.
    auto panel = GainRow("PopupStat", 12);
    ASSERT_NE(panel, nullptr);
    std::vector<Torka::StatView*> views = LayOut(*panel);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(StatValue(views[0]->Owner()), "120 [c][126FB0]+1[-][/c]");
}

class SkillDetailTest : public DetailInfoFixture
{
protected:
    std::shared_ptr<Torka::CmdrSkillData> Skill(const std::string& id, bool exception)
    {
        auto skill = std::make_shared<Torka::CmdrSkillData>();
        skill->id = id;
        skill->keyPoint = "KP_Test";
        skill->category = "US_Cmdr";
        skill->kind = Torka::CmdrSkillKind::active;
        skill->detailInfoException = exception;
        // The table and the caller share one object, and a second call with the same id replaces
        // the earlier row.
        Torka::GetGameData()->BattleDatasheet->CmdrSkillData[id] = skill;
        return skill;
    }
};

TEST_F(SkillDetailTest, ASkillMarkedAsAnExceptionShowsOnlyItsHeaderAndKeyPoint)
{
    OpenDeck();
    // Both skills carry the same two rows and the same unit, so the flag alone accounts for 0
    // widgets against 2.
    Torka::GetGameData()->CmdrSkillInfoXml =
        "<CmdrSkillInfo><CmdrSkill id=\"S_Drop\" unitId=\"US_D0\"><StatPanel>"
        "<CommonStat statName=\"A\" value=\"5\"/><CommonStat statName=\"B\" "
        "value=\"6\"/></StatPanel></CmdrSkill>"
        "<CmdrSkill id=\"S_Plain\" unitId=\"US_D0\"><StatPanel>"
        "<CommonStat statName=\"A\" value=\"5\"/><CommonStat statName=\"B\" "
        "value=\"6\"/></StatPanel></CmdrSkill>"
        "</CmdrSkillInfo>";
    struct Case
    {
        const char* id;
        bool exception;
        int widgets;
    };
    for (const Case& c : {Case{"S_Drop", true, 0}, Case{"S_Plain", false, 2}}) {
        Torka::DetailInfoSkillUI* layer = Torka::DetailInfoSkillUI::Open();
        ASSERT_NE(layer, nullptr);
        layer->Init(Skill(c.id, c.exception), 3, {}, false, false, true, false);
        Nimbra::NimbraDatayard& node = *layer->Datayard();
        EXPECT_EQ(node.Get("SkillId").Value(), Of(std::string(c.id)));
        EXPECT_EQ(node.Get("HaveKeyPoint").Value(), Of(true));
        Host::SceneObject* anchor = Tag(layer->Owner(), "DetailInfoActiveSkillEffectiveAnchor");
        ASSERT_NE(anchor, nullptr);
        ASSERT_EQ(anchor->ChildCount(), 1);
        auto* keyPoint = anchor->GetChild(0).GetComponent<Nimbra::NimbraDatayard>();
        ASSERT_NE(keyPoint, nullptr);
        EXPECT_EQ(keyPoint->Get("KeyPoint").Value(), Of(std::string("Hold the line")));
        EXPECT_EQ(layer->IsDeployUnit(), !c.exception) << c.id;
        int widgets = 0;
        // Anchors are named 01 to 06 with two digits; one that is absent counts as having no
        // widgets.
        for (int i = 1; i <= 6; ++i)
            if (Host::SceneObject* a = Tag(layer->Owner(), fmt::format("AnchorStatInfo_{:02}", i)))
                widgets += a->ChildCount();
        EXPECT_EQ(widgets, c.widgets) << c.id;
        layer->Close(true);
        Frames(1);
    }
}

TEST_F(SkillDetailTest, AUsePressRunsTheActionAndClosesTheLayerOutsideALobbyTutorialOnly)
{
    OpenDeck();
    for (bool tutorial : {true, false}) {
        if (tutorial) {
            StartTutorialPhase(Torka::Context()->Owner(), Torka::TutorialPhaseType::lobby);
        } else {
            StopTutorial();
        }
        Torka::DetailInfoSkillUI* layer = Torka::DetailInfoSkillUI::Open();
        ASSERT_NE(layer, nullptr);
        int used = 0;
        // The action captures used by reference, so the layer is closed within the same pass,
        // while used is still alive.
        layer->Init(
            Skill("S_Use", true), 3, [&used] { ++used; }, false, true, true, false);
        const Nimbra::NimbraValue use = layer->Datayard()->Get("Use");
        // The press is simulated by invoking the callable published under Use, with no arguments;
        // no button is touched.
        ASSERT_NE(use.AsCallable(), nullptr);
        std::vector<Nimbra::NimbraValue> none;
        use.AsCallable()->Invoke(none);
        EXPECT_EQ(used, 1) << tutorial;
        EXPECT_EQ(layer->IsClosing(), !tutorial) << tutorial;
        layer->Close(true);
        Frames(1);
    }
    StopTutorial();
}

}  // namespace
}  // namespace TorkaTest
