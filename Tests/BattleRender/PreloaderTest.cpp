// The preloader: which templates a battle lists, the progress of the loading routine, and the warm-up
// that leaves every template as one free instance in the object pool.
#include "Battle/ProjectFiles.h"
#include "BattleRender/RenderFixture.h"

#include "Externals/OstrelLib/Engine/LEmptyComponent.h"
#include "Host/Scene.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/Preloader.h"
#include "Scripts/Share/MatchInfoData.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Torka::Test {
namespace {

std::shared_ptr<CardData> Card(const std::string& unit)
{
    auto card = std::make_shared<CardData>();
    card->id = "card_" + unit;
    card->unit = unit;
    return card;
}

// The third value of a deploying skill holds the unit expression, in the same notation as a card's
// unit.
std::shared_ptr<CmdrSkillData> Skill(CmdrSkillType type, const std::string& value3)
{
    auto skill = std::make_shared<CmdrSkillData>();
    skill->skillType = type;
    skill->value3 = value3;
    return skill;
}

// Game data built by hand, so that the expected template lists depend on the rows and decks below
// and not on the project's tables. It is installed globally and has to be taken out again in the
// destructor, or a later test would still see it.
class PreloaderTest : public RenderFixture
{
public:
    std::shared_ptr<TorkaGameData> gameData = std::make_shared<TorkaGameData>();

    PreloaderTest()
    {
        // Every id has a render row whose asset is the id with "M" after it, except US_NoRow.
        for (const char* id : {"US_Base", "US_Side", "GE_Base", "GE_Side", "US_Base_1", "US_Side_1",
                               "GE_Base_1", "GE_Side_1", "US_Rifle", "US_MG", "US_Tank", "US_Para",
                               "US_Medic", "US_Ranger", "US_Sniper", "GE_Rifle", "GE_Auto", "GE_Add"}) {
            auto row = std::make_shared<UnitRenderData>();
            row->id = id;
            row->asset = std::string(id) + "M";
            gameData->UnitRenderData.emplace(id, row);
        }
        SetGameData(gameData);
    }
    ~PreloaderTest() override { SetGameData(nullptr); }

    // Builds a two-player match whose decks cover the unit notation and the skill types:
    // alternatives joined by "|", a count after "*", further units after "+", an empty card slot,
    // and an id without a render row.
    std::unique_ptr<BattleMachine> Machine()
    {
        MatchInfoData info;
        auto blue = std::make_shared<RunningDeckData>();
        blue->Cards = {Card("US_Rifle|US_MG"), nullptr, Card("US_Tank*2+US_NoRow")};
        // US_Ranger and US_Sniper have render rows like the others, so their absence from the
        // expected list is due to their skill types alone.
        blue->Skills = {Skill(CmdrSkillType::deployUnit, "US_Para"),
                        Skill(CmdrSkillType::deployUnitRnd, "US_Ranger"),
                        Skill(CmdrSkillType::deployUnitAll, "US_Sniper"),
                        Skill(CmdrSkillType::deployUnitDeath, "US_Medic")};
        auto red = std::make_shared<RunningDeckData>();
        red->Cards = {Card("GE_Rifle")};
        // US_Rifle is also on a blue card; the expected list names it once, at its first place.
        red->Skills = {Skill(CmdrSkillType::deployUnitAuto, "GE_Auto"),
                       Skill(CmdrSkillType::deployUnitAdd, "GE_Add|US_Rifle")};
        for (auto deck : {blue, red}) {
            MatchInfoData::Player p;
            p.UserName = "p";
            p.DeckData = deck;
            info.Players.push_back(p);
        }
        auto bm = std::make_unique<BattleMachine>(ProjectData(), gameData);
        bm->SetMatchInfo(info);
        return bm;
    }
};

// The expected order is the background, the buildings, then deck by deck the units of the cards
// before those of the skills. The variation is appended to the background and the building ids, as
// in US_Base_1, but not to the units.
TEST_F(PreloaderTest, ListsTheBackgroundTheFixedBuildingsAndEveryUnitTheDecksCanBring)
{
    View();
    const auto bm = Machine();
    const std::vector<std::string> units = {"CH/US_RifleM", "CH/US_MGM",    "CH/US_TankM", "CH/US_ParaM",
                                            "CH/US_MedicM", "CH/GE_RifleM", "CH/GE_AutoM", "CH/GE_AddM"};
    struct Case
    {
        int32_t variation;
        std::vector<std::string> head;
    };
    const Case cases[] = {
        {0, {"BG/Battlefield03", "CH/US_BaseM", "CH/US_SideM", "CH/GE_BaseM", "CH/GE_SideM"}},
        {1, {"BG/Battlefield03_1", "CH/US_Base_1M", "CH/US_Side_1M", "CH/GE_Base_1M", "CH/GE_Side_1M"}},
        {1,
         {"BG/Battlefield03_1", "CH/US_Base_1M", "CH/US_Side_1M", "CH/GE_Base_1M",
          "CH/GE_Side_1M"}},          // again
        {2, {"BG/Battlefield03_2"}},  // the _2 buildings have no render rows
    };
    // A new preloader for each case; listing variation 1 twice shows that nothing carries over
    // from one listing to the next.
    for (const Case& c : cases) {
        std::vector<std::string> expected = c.head;
        expected.insert(expected.end(), units.begin(), units.end());
        EXPECT_EQ(Preloader(*bm, 3, c.variation).Templates(), expected) << "variation " << c.variation;
    }
}

// Progress is the share of listed paths handled so far, reported at the start and after each
// bunch. Five paths give 0, 2/5, 4/5 and 5/5, where the missing template and the repeated one
// count like the rest; an empty list reports 1 straight away.
TEST_F(PreloaderTest, ReportsProgressPerBunchOfTwoAndCompletesATenthOfASecondAfterTheLast)
{
    Write("CH/A.json", R"({"name": "A"})");
    Write("CH/B.json", R"({"name": "B"})");
    Write("CH/C.json", R"({"name": "C"})");
    ObjectPool& pool = View().Pool();
    Host::SceneObject& hostObject = world.GetScene().CreateObject("Host");
    auto& host = hostObject.AddComponent<OstrelLib::Engine::LEmptyComponent>();
    struct Case
    {
        std::vector<std::string> paths;
        std::vector<float> progress;
    };
    const Case cases[] = {
        {{}, {1.0f}},
        {{"CH/A", "CH/B", "CH/C"}, {0.0f, 2.0f / 3.0f, 1.0f}},
        {{"CH/A", "CH/Missing", "CH/B", "CH/C", "CH/A"}, {0.0f, 0.4f, 0.8f, 1.0f}},
    };
    for (const Case& c : cases) {
        std::vector<float> progress;
        // Negative means not completed yet, as the world's time doesn't go below zero.
        double completedAt = -1;
        Preloader preloader(c.paths);
        preloader.Preload(
            &host, [&](float p) { progress.push_back(p); }, [&] { completedAt = world.Time(); });
        double lastProgress = -1;
        // At most 100 frames of 0.02 s, so a routine that never completes fails the check below
        // after 2 s of world time instead of hanging the test.
        for (int frame = 0; frame < 100 && completedAt < 0; ++frame) {
            world.Frame(0.02f);
            if (!progress.empty() && progress.back() == 1.0f && lastProgress < 0)
                lastProgress = world.Time();
        }
        EXPECT_EQ(progress, c.progress);
        ASSERT_GE(completedAt, 0) << "completed";
        // A list that completes within Preload itself never enters the loop and has no such time
        // to compare.
        if (lastProgress >= 0) {
            // Time advances in steps of 0.02 s, so the wait may be off by one frame; the extra
            // 0.001 is for rounding.
            EXPECT_NEAR(completedAt - lastProgress, 0.1, 0.021);
        }
        // Every template loaded: one free instance each, parked in the pool, none handed out.
        EXPECT_EQ(pool.ObjPool().ActiveCount(), 0);
    }
    // A, B and C once each, whatever the number of listings.
    EXPECT_EQ(pool.ObjPool().Container().ChildCount(), 3);
    // Taking an object moves the parked instance out of the container, so the count falls from 3
    // to 2; a newly made one would have left it at 3.
    Host::SceneObject* a = pool.AcquireObject("CH/A", nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(pool.ObjPool().Container().ChildCount(), 2) << "the warm-up instance is reused";
}

// The routine runs on the host component, so destroying the host's object before the first frame
// must stop it without the completion call. The empty progress callback also shows that a caller
// may leave that one out.
TEST_F(PreloaderTest, TheRoutineEndsSilentlyWithItsHost)
{
    Write("CH/A.json", R"({"name": "A"})");
    View();
    Host::SceneObject& hostObject = world.GetScene().CreateObject("Host");
    auto& host = hostObject.AddComponent<OstrelLib::Engine::LEmptyComponent>();
    bool completed = false;
    Preloader preloader(std::vector<std::string>{"CH/A"});
    preloader.Preload(&host, {}, [&] { completed = true; });
    world.GetScene().Destroy(hostObject);
    // 0.4 s of world time, well beyond the tenth of a second the routine waits at its end, so a
    // surviving routine would have had time to complete.
    for (int frame = 0; frame < 20; ++frame)
        world.Frame(0.02f);
    EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace Torka::Test
