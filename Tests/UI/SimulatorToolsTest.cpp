// The developer overlay of DevTest battles: what it offers with the developer button hidden or shown,
// the field and unit menus, spawning and Q, the unit's state text, and the AI battle trace it leaves.
#include "OstrelLib/Engine/UIFixture.h"
#include "Room/RoomTestFixture.h"

#include "Externals/OstrelLib/Engine/LDevPanel.h"
#include "Host/Input.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattlePlayStatus.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Room/SimulatorTools.h"
#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/System/Torka.h"
#include "Scripts/Util/ScreenRunner.h"
#include "Scripts/Util/TouchScript.h"

#include <algorithm>

namespace Torka::Test {
namespace {

using OstrelLib::Engine::LDevPanel;

// Each test starts from static state set up here: game data, screens, account, developer panel and
// tools factory. `SetUp` fills these in and `TearDown` empties or resets them, so a new static set
// in one belongs in the other too. The helpers take the battle by reference and read it afresh on
// each call, so their results describe that moment and not a later frame.
class SimulatorToolsTest : public OstrelTest::UIFixture
{
protected:
    void SetUp() override
    {
        SetGameData(ProjectGameData());
        mScreens = std::make_shared<HeadlessMatchScreens>();
        MatchUIHandler::SetScreens(mScreens);
        // A fixed seed makes the random draws of a battle repeat from run to run, which exact
        // texts and counts below rely on.
        OstrelLib::LRandom::Seed(5, 5);
        SetCurrentAccount(MakeAccount());
        LDevPanel::Reset();
        // Menu choices are remembered and change what a menu offers first, so a choice left by one
        // test would alter the labels another expects.
        SimulatorTools::ResetSelections();
        SimulatorTools::Install();
        // The developer panel's layer, whose popups the menus are.
        Host::AssetStore::SetBuiltInRoot(std::filesystem::path(TORKA_SOURCE_DIR) / "Data/Assets");
        Init();
        manager->AddLayer<LDevPanel>(1000, "DevPanel");
        LDevPanel::Init({});
    }
    void TearDown() override
    {
        // The battle is cleared and one frame of zero length run while the factory, screens and
        // account are still set; they are taken away only afterwards.
        if (Simulator* s = GetSimulator())
            s->Clear();
        world.Frame(0);
        Simulator::SetToolsFactory({});
        MatchUIHandler::SetScreens(nullptr);
        SetCurrentAccount(nullptr);
        LDevPanel::Reset();
        Host::Input::Reset();
    }
    // A DevTest battle past its loading second, its AIs paused.
    Simulator& StartBattle()
    {
        // The two frames of 0.5 s make up the loading second. The AIs are paused before the first
        // of them, so they get no running frame in which to deploy units that a test would then
        // count.
        Simulator* s = Simulator::StartDevTest(Deck("GE_Recruit"));
        s->AIPause();
        world.Frame(0.5f);
        world.Frame(0.5f);
        // The tick is below zero while the battle loads, so zero or more shows that loading is
        // over.
        EXPECT_GE(s->BM()->CurrentTick(), 0);
        return *s;
    }
    static SimulatorTools& Tools(Simulator& s)
    {
        auto* tools = dynamic_cast<SimulatorTools*>(s.Tools());
        EXPECT_NE(tools, nullptr);
        return *tools;
    }
    static std::vector<ActorComp*> Actors(Simulator& s)
    {
        BattleField::ActorList list;
        s.BM()->Field().QueryAllActors(list);
        return list;
    }
    // Gives the first actor with that unit id, or null when there is none. Actors without unit
    // data are passed over, so the id is read only where it exists.
    static ActorComp* ActorOf(Simulator& s, const std::string& unitId)
    {
        for (ActorComp* a : Actors(s))
            if (a->UnitData() != nullptr && a->UnitData()->id == unitId)
                return a;
        return nullptr;
    }

    std::shared_ptr<HeadlessMatchScreens> mScreens;
};

TEST_F(SimulatorToolsTest, OnlyDevTestAndTeamPlayBattlesCarryTheOverlay)
{
    Simulator& dev = StartBattle();
    EXPECT_NE(dynamic_cast<SimulatorTools*>(dev.Tools()), nullptr);
    dev.Clear();
    Simulator* training = Simulator::StartTraining(Deck("GE_Recruit"));
    ASSERT_NE(training, nullptr);
    // The same installed factory serves both battles, so null here comes from the kind of battle
    // and not from a missing installation.
    EXPECT_EQ(training->Tools(), nullptr);
}

TEST_F(SimulatorToolsTest, TheUnitInformationListsLevelHitPointsSpeedTargetWeaponsEffectsAndFlags)
{
    Simulator& s = StartBattle();
    const CardData& jeep = *GetGameData()->BattleDatasheet->CardData.at("US_Jeep");
    // The `false` puts the jeep on the blue side, which is why the expected text names it
    // `blue_US_Jeep_7`. The text also holds its heading and number, so another deployment before
    // this one, or a different position or waiting time, can change it.
    s.DeployAny(jeep, 1, OstrelLib::DVector2(0, -10), false, nullptr);
    // The jeep drives in over two seconds.
    for (int i = 0; i < 50; ++i)
        world.Frame(0.1f);
    // Fifty frames of 0.1 s are 5 s, well past the drive-in.
    ActorComp* actor = ActorOf(s, "US_Jeep");
    ASSERT_NE(actor, nullptr);
    // The jeep's level-1 row: 500 HP, speed 3.2; its gun 14/8/3/10 at 0.6 s, no turret, no effects.
    EXPECT_EQ(SimulatorTools::GetUnitDetailInfo(*actor), "Lv.1    blue_US_Jeep_7\r\n"
                                                         "HP : 500 / 500      \r\n"
                                                         "Move Spd: 3.2   Dir: -18 \r\n"
                                                         "Target : \r\n\r\n"
                                                         "Main Weapon: US_Jeep_Gun\r\n"
                                                         "MainAtk : 14  8  3  10\r\n"
                                                         "MainSpd : 0.6\r\n"
                                                         "LocalDir:  WorldDir:  ParentDir: \r\n"
                                                         "[ Weapon_Effects ]\r\n"
                                                         "[ Weapon_beforeEffects ]\r\n"
                                                         "[ Weapon_selfEffect ]\r\n\r\n"
                                                         "[ Effects ]\r\n\r\n\r\n");
    actor->SetInvincible(true);
    // A flag gets a line only while it is set: the full text above has none. The suffix begins
    // with the last two line breaks of that text, so it also pins where the flag is appended,
    // after the effects.
    EXPECT_TRUE(SimulatorTools::GetUnitDetailInfo(*actor).ends_with("\r\n\r\ninvincible_Flag : true\r\n"));
}

// One jeep is deployed for each side, so the destruction has to reach both teams. The thirty
// frames of 0.1 s give them 3 s to arrive.
TEST_F(SimulatorToolsTest, DestroyingAllSparesTheBasesAndInvincibilityCoversThemAll)
{
    Simulator& s = StartBattle();
    const CardData& jeep = *GetGameData()->BattleDatasheet->CardData.at("US_Jeep");
    s.DeployAny(jeep, 1, OstrelLib::DVector2(0, -10), false, nullptr);
    s.DeployAny(jeep, 1, OstrelLib::DVector2(0, 10), true, nullptr);
    for (int i = 0; i < 30; ++i)
        world.Frame(0.1f);
    // Without a jeep on the field the loop below could pass with nothing but bases to look at.
    ASSERT_NE(ActorOf(s, "US_Jeep"), nullptr);
    SimulatorTools& tools = Tools(s);
    tools.NuclearLaunch();
    // The comparison works both ways: a base that died fails it, and so does any other actor that
    // survived.
    for (ActorComp* a : Actors(s))
        EXPECT_EQ(a->IsAlive(), a->IsBaseBuilding()) << a->DebugName;
    EXPECT_NE(std::find_if(Actors(s).begin(), Actors(s).end(), [](ActorComp* a) { return a->IsBunker(); }),
              Actors(s).end());
    tools.Invincible();
    for (ActorComp* a : Actors(s)) {
        // Destroyed actors can still be in the queried list, and invincibility is asked only of
        // the living.
        if (a->IsAlive()) {
            EXPECT_TRUE(a->IsInvincible()) << a->DebugName;
        }
    }
    tools.AddTime();
    // Read straight after the call, with no frame between, since a running battle uses up its
    // remaining ticks.
    EXPECT_EQ(s.BM()->PlayStatus().RemainTick(), 60000);
}

TEST_F(SimulatorToolsTest, TheSpawnLevelIsThePresetsLevelOfTheCardsRarityAndAtLeastOne)
{
    // A copy is changed, because the project's data is shared with the other tests.
    auto data = GameDataCopy();
    auto preset = std::make_shared<TestSettingData>();
    preset->name = "dev";
    preset->level = {3, 5};
    // With the other presets removed, "dev" is the only one the tools can take levels from.
    data->TestSettingData.clear();
    data->TestSettingData["dev"] = preset;
    SetGameData(data);
    Simulator& s = StartBattle();
    const auto& cards = GetGameData()->BattleDatasheet->CardData;
    struct Case
    {
        // The preset's list is indexed by rarity: the Rifleman takes the first entry, 3, and the
        // Jeep the second, 5. The Howitzer's rarity lies past the two entries, so it gets the
        // lowest level, 1.
        const char* card;
        int32_t level;
    } cases[] = {{"US_Rifleman", 3}, {"US_Jeep", 5}, {"US_Howitzer", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(Tools(s).GetCardLevelFromSettingData(*cards.at(c.card)), c.level) << c.card;
    // The map holds the same shared object, so this edit reaches the running battle without
    // setting the data again. The entry 0 exists this time, and is raised to 1.
    preset->level = {0};
    EXPECT_EQ(Tools(s).GetCardLevelFromSettingData(*cards.at("US_Rifleman")), 1);
}

TEST_F(SimulatorToolsTest, WithTheButtonHiddenClicksAndQDoNothing)
{
    Simulator& s = StartBattle();
    // The click and the key go in through the host's input, and the frame after them is what
    // handles them. The other tests call the menu methods directly and so pass by this route.
    Host::Input::ClickMouseButton(Host::Input::SecondaryButton, 640, 360);
    Host::Input::PressKey(Host::KeyCode::Q);
    world.Frame(0.1f);
    EXPECT_TRUE(LDevPanel::VisibleLabels().empty());
    EXPECT_EQ(Tools(s).LastDeployCard(), nullptr);
}

TEST_F(SimulatorToolsTest, AGroundMenuSpawnChoosesSideFactionKindAndCardAndQRepeatsItAtLevelOne)
{
    Simulator& s = StartBattle();
    SimulatorTools& tools = Tools(s);
    LDevPanel::ShowDevButton(true);
    // The button is shown, yet a click at y 25 opens nothing while one at 24 does: the pair fixes
    // the edge of the area that takes clicks.
    tools.OnSecondaryClick({0, 25});
    EXPECT_TRUE(LDevPanel::VisibleLabels().empty());
    tools.OnSecondaryClick({0, 24});
    // The popup's first page (it pages like the grid).
    const std::vector<std::string> menu = {
        "시뮬레이터",     "적군 유닛 배치", "아군 유닛 배치", "모든 유닛 무적",
        "모든 유닛 파괴", "AI 일시정지",    "시간추가",       "종료"};
    const std::vector<std::string> shown = LDevPanel::VisibleLabels();
    // How many labels fit on a page depends on the layout, so just the visible start of the menu
    // is compared. Three is the least that includes both deploy entries.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown, std::vector<std::string>(menu.begin(),
                                              menu.begin() + static_cast<std::ptrdiff_t>(shown.size())));
    // The presses go down one list at a time: side, faction, kind, card. Each is asserted, since
    // the next label exists only in the list that the press before it opened.
    ASSERT_TRUE(LDevPanel::Press("적군 유닛 배치"));
    EXPECT_EQ(LDevPanel::VisibleLabels(), (std::vector<std::string>{"US", "GE", "SU", "GO"}));
    ASSERT_TRUE(LDevPanel::Press("US"));
    ASSERT_TRUE(LDevPanel::Press("차량"));
    const std::vector<std::string> cards = LDevPanel::VisibleLabels();
    ASSERT_GE(cards.size(), 2u);
    EXPECT_EQ(cards[0], "US_Jeep");
    EXPECT_EQ(cards[1], "US_Halftrack");
    ASSERT_TRUE(LDevPanel::Press("US_Jeep"));
    ASSERT_NE(tools.LastDeployCard(), nullptr);
    EXPECT_EQ(tools.LastDeployCard()->id, "US_Jeep");
    // The enemy entry was chosen, so the remembered side is the AI's, and both jeeps must turn out
    // red below.
    EXPECT_TRUE(tools.LastDeployAI());
    // Q at the pointer: the same card for the same side, at level 1.
    Host::Input::PressKey(Host::KeyCode::Q);
    for (int i = 0; i < 50; ++i)
        world.Frame(0.1f);
    // Two red jeeps are expected, one from the menu and one from Q. Their order among the actors
    // does not matter, so the levels are sorted before the comparison.
    std::vector<int32_t> levels;
    for (ActorComp* a : Actors(s))
        if (a->UnitData() != nullptr && a->UnitData()->id == "US_Jeep") {
            levels.push_back(a->Level());
            EXPECT_EQ(a->Team(), BattleTeam::red);
        }
    std::sort(levels.begin(), levels.end());
    const int32_t preset = tools.GetCardLevelFromSettingData(*tools.LastDeployCard());
    // If the preset's level were 1, the result would be {1, 1} and could not show that Q ignores
    // the preset.
    ASSERT_GT(preset, 1) << "the preset's level of a rare card";
    EXPECT_EQ(levels, (std::vector<int32_t>{1, preset}));
    // The next choice under that name offers the card first.
    tools.OnSecondaryClick({0, 24});
    ASSERT_TRUE(LDevPanel::Press("적군 유닛 배치"));
    // The same press listed the factions earlier, with "US" in front; now the remembered card
    // stands before them.
    EXPECT_EQ(LDevPanel::VisibleLabels().front(), "US_Jeep");
}

TEST_F(SimulatorToolsTest, TheUnitMenuDestroysABunkerAndTogglesInvincibility)
{
    Simulator& s = StartBattle();
    SimulatorTools& tools = Tools(s);
    LDevPanel::ShowDevButton(true);
    ActorComp* bunker = nullptr;
    // The loop runs on to the last bunker found; which one it is does not matter to the checks.
    for (ActorComp* a : Actors(s))
        if (a->IsBunker())
            bunker = a;
    ASSERT_NE(bunker, nullptr);
    tools.ShowMenuOnActor(bunker);
    EXPECT_EQ(LDevPanel::VisibleLabels(),
              (std::vector<std::string>{bunker->UnitData()->id, "무적", "유닛 정보", "HP +10000", "파괴"}));
    ASSERT_TRUE(LDevPanel::Press("무적"));
    EXPECT_TRUE(bunker->IsInvincible());
    // The menu is built anew for each step, because its labels follow the unit's state: the
    // invincibility entry now reads as its removal.
    tools.ShowMenuOnActor(bunker);
    ASSERT_TRUE(LDevPanel::Press("무적 해제"));
    EXPECT_FALSE(bunker->IsInvincible());
    tools.ShowMenuOnActor(bunker);
    ASSERT_TRUE(LDevPanel::Press("HP +10000"));
    // Despite the plus in the label, hit points and maximum both end at exactly 10000, not at the
    // old value plus 10000.
    EXPECT_EQ(bunker->HP(), 10000);
    EXPECT_EQ(bunker->MaxHP(), 10000);
    tools.ShowMenuOnActor(bunker);
    ASSERT_TRUE(LDevPanel::Press("파괴"));
    EXPECT_TRUE(bunker->IsDead());
}

// The overlay is installed by `SetUp` and the button shown, but nothing is clicked. The whole text
// is compared, so one extra random draw or changed tick that alters the battle shows up as a
// difference.
TEST_F(SimulatorToolsTest, AnUnusedOverlayLeavesTheAIBattleTraceAsRecorded)
{
    LDevPanel::ShowDevButton(true);
    const auto& data = *ProjectGameData();
    // Blue is found first because the search for red takes it as an argument.
    const auto blue = SimulatorRun::FindDeck(data, "", nullptr);
    const auto red = SimulatorRun::FindDeck(data, "", blue);
    // The recording depends on the battle rules, the game data and the decks found, so an intended
    // change to any of these can call for a new one.
    const std::string trace = BattleDataLoader::ReadTextFile(std::filesystem::path(TORKA_SOURCE_DIR) /
                                                             "Tests" / "Data" / "ai_battle_trace.txt");
    EXPECT_EQ(SimulatorRun::RunAIBattle(blue, red, 1, true).Text, trace);
}

TEST_F(SimulatorToolsTest, TouchScriptsPressKeysAndClickWithTheSecondaryButton)
{
    const struct
    {
        std::string step;
        std::string fault;  // empty: it loads
    } cases[] = {
        {R"({"step": "key", "value": "Q"})", ""},
        {R"({"step": "key", "value": "Escape"})", ""},
        {R"({"step": "key", "value": "W"})", "touches.json: step 0 (key): \"value\" is \"Q\" or \"Escape\""},
        {R"({"step": "key", "target": "px:1,1", "value": "Q"})",
         "touches.json: step 0 (key): takes no \"target\""},
        {R"({"step": "tap", "target": "px:1,1", "button": "secondary"})", ""},
        {R"({"step": "tap", "target": "px:1,1", "button": "middle"})",
         "touches.json: step 0 (tap): \"button\" is \"primary\" or \"secondary\""},
        {R"({"step": "press", "target": "px:1,1", "button": "secondary"})",
         "touches.json: step 0 (press): takes no \"button\" (a tap does)"},
    };
    // A step that loads must have an empty fault, and one that throws must give exactly the listed
    // text. The `try` sits inside the loop, so one refused step does not end the others.
    for (const auto& c : cases) {
        try {
            // Each step is wrapped as the only one in its script, hence "step 0" in the faults;
            // the second argument is the name they begin with.
            const TouchScript script = TouchScript::Parse(R"({"steps": [)" + c.step + "]}", "touches.json");
            EXPECT_EQ(c.fault, "") << c.step;
            // The expected button is read from the step's own text: of the steps that load, only
            // the secondary tap contains that word, so the key steps must give false.
            EXPECT_EQ(script.Steps()[0].Secondary, c.step.find("secondary") != std::string::npos) << c.step;
        } catch (const ScreenError& e) {
            EXPECT_EQ(e.what(), c.fault) << c.step;
        }
    }
}

}  // namespace
}  // namespace Torka::Test
