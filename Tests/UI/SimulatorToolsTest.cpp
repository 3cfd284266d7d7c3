// The developer overlay of DevTest battles: what it offers with the developer button hidden or shown,
// the field and unit menus, spawning and Q, the unit's state text, and the AI battle trace it leaves.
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

class SimulatorToolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetGameData(ProjectGameData());
        mScreens = std::make_shared<HeadlessMatchScreens>();
        MatchUIHandler::SetScreens(mScreens);
        OstrelLib::LRandom::Seed(5, 5);
        SetCurrentAccount(MakeAccount());
        LDevPanel::Reset();
        SimulatorTools::ResetSelections();
        SimulatorTools::Install();
    }
    void TearDown() override
    {
        if (Simulator* s = GetSimulator())
            s->Clear();
        mWorld.Frame(0);
        Simulator::SetToolsFactory({});
        MatchUIHandler::SetScreens(nullptr);
        SetCurrentAccount(nullptr);
        LDevPanel::Reset();
        Host::Input::Reset();
    }
    // A DevTest battle past its loading second, its AIs paused.
    Simulator& StartBattle()
    {
        Simulator* s = Simulator::StartDevTest(Deck("GE_Recruit"));
        s->AIPause();
        mWorld.Frame(0.5f);
        mWorld.Frame(0.5f);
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
    static ActorComp* ActorOf(Simulator& s, const std::string& unitId)
    {
        for (ActorComp* a : Actors(s))
            if (a->UnitData() != nullptr && a->UnitData()->id == unitId)
                return a;
        return nullptr;
    }

    Host::World mWorld;
    std::shared_ptr<HeadlessMatchScreens> mScreens;
};

TEST_F(SimulatorToolsTest, OnlyDevTestAndTeamPlayBattlesCarryTheOverlay)
{
    Simulator& dev = StartBattle();
    EXPECT_NE(dynamic_cast<SimulatorTools*>(dev.Tools()), nullptr);
    dev.Clear();
    Simulator* training = Simulator::StartTraining(Deck("GE_Recruit"));
    ASSERT_NE(training, nullptr);
    EXPECT_EQ(training->Tools(), nullptr);
}

TEST_F(SimulatorToolsTest, TheUnitInformationListsLevelHitPointsSpeedTargetWeaponsEffectsAndFlags)
{
    Simulator& s = StartBattle();
    const CardData& jeep = *GetGameData()->BattleDatasheet->CardData.at("US_Jeep");
    s.DeployAny(jeep, 1, OstrelLib::DVector2(0, -10), false, nullptr);
    // The jeep drives in over two seconds.
    for (int i = 0; i < 50; ++i)
        mWorld.Frame(0.1f);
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
    EXPECT_TRUE(SimulatorTools::GetUnitDetailInfo(*actor).ends_with("\r\n\r\ninvincible_Flag : true\r\n"));
}

TEST_F(SimulatorToolsTest, DestroyingAllSparesTheBasesAndInvincibilityCoversThemAll)
{
    Simulator& s = StartBattle();
    const CardData& jeep = *GetGameData()->BattleDatasheet->CardData.at("US_Jeep");
    s.DeployAny(jeep, 1, OstrelLib::DVector2(0, -10), false, nullptr);
    s.DeployAny(jeep, 1, OstrelLib::DVector2(0, 10), true, nullptr);
    for (int i = 0; i < 30; ++i)
        mWorld.Frame(0.1f);
    ASSERT_NE(ActorOf(s, "US_Jeep"), nullptr);
    SimulatorTools& tools = Tools(s);
    tools.NuclearLaunch();
    for (ActorComp* a : Actors(s))
        EXPECT_EQ(a->IsAlive(), a->IsBaseBuilding()) << a->DebugName;
    EXPECT_NE(std::find_if(Actors(s).begin(), Actors(s).end(), [](ActorComp* a) { return a->IsBunker(); }),
              Actors(s).end());
    tools.Invincible();
    for (ActorComp* a : Actors(s)) {
        if (a->IsAlive()) {
            EXPECT_TRUE(a->IsInvincible()) << a->DebugName;
        }
    }
    tools.AddTime();
    EXPECT_EQ(s.BM()->PlayStatus().RemainTick(), 60000);
}

TEST_F(SimulatorToolsTest, TheSpawnLevelIsThePresetsLevelOfTheCardsRarityAndAtLeastOne)
{
    auto data = GameDataCopy();
    auto preset = std::make_shared<TestSettingData>();
    preset->name = "dev";
    preset->level = {3, 5};
    data->TestSettingData.clear();
    data->TestSettingData["dev"] = preset;
    SetGameData(data);
    Simulator& s = StartBattle();
    const auto& cards = GetGameData()->BattleDatasheet->CardData;
    struct Case
    {
        const char* card;
        int32_t level;
    } cases[] = {{"US_Rifleman", 3}, {"US_Jeep", 5}, {"US_Howitzer", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(Tools(s).GetCardLevelFromSettingData(*cards.at(c.card)), c.level) << c.card;
    preset->level = {0};
    EXPECT_EQ(Tools(s).GetCardLevelFromSettingData(*cards.at("US_Rifleman")), 1);
}

TEST_F(SimulatorToolsTest, WithTheButtonHiddenClicksAndQDoNothing)
{
    Simulator& s = StartBattle();
    Host::Input::ClickMouseButton(Host::Input::SecondaryButton, 640, 360);
    Host::Input::PressKey(Host::KeyCode::Q);
    mWorld.Frame(0.1f);
    EXPECT_TRUE(LDevPanel::VisibleLabels().empty());
    EXPECT_EQ(Tools(s).LastDeployCard(), nullptr);
}

TEST_F(SimulatorToolsTest, AnUnusedOverlayLeavesTheAIBattleTraceAsRecorded)
{
    LDevPanel::ShowDevButton(true);
    const auto& data = *ProjectGameData();
    const auto blue = SimulatorRun::FindDeck(data, "", nullptr);
    const auto red = SimulatorRun::FindDeck(data, "", blue);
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
    for (const auto& c : cases) {
        try {
            const TouchScript script = TouchScript::Parse(R"({"steps": [)" + c.step + "]}", "touches.json");
            EXPECT_EQ(c.fault, "") << c.step;
            EXPECT_EQ(script.Steps()[0].Secondary, c.step.find("secondary") != std::string::npos) << c.step;
        } catch (const ScreenError& e) {
            EXPECT_EQ(e.what(), c.fault) << c.step;
        }
    }
}

}  // namespace
}  // namespace Torka::Test
