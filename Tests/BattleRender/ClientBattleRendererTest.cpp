// The client renderer's battle-level choices over a real machine: the view side, the map and its
// variation from the shared seed, league and tutorial maps, the players' skins, and the guard's log line.
#include "Tests/Battle/BattleTestFixture.h"

#include "Host/World.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <functional>

namespace Torka::Test {
namespace {

// Fixture that installs a small set of game data and builds machines with a chosen seed. The
// renderer's choices are then read straight from its getters, with no battle started.
class ClientBattleRendererTest : public ::testing::Test
{
public:
    Host::World world;
    std::shared_ptr<BattleDatasheet> sheet = MakeDatasheet();
    std::shared_ptr<TorkaGameData> gameData = std::make_shared<TorkaGameData>();

    ClientBattleRendererTest()
    {
        auto variation = std::make_shared<MapVariationData>();
        variation->mapIndex = 1;
        // The count excludes variation 0: a value of 2 allows 0, 1 and 2, which is why the seed is
        // taken mod 3 below.
        variation->variations = 2;
        gameData->MapVariationData[1] = variation;
        // Skins 5 and 6 belong to the same card, which shows which one wins. Skin 7 has a row but
        // is not in the player's list.
        for (const auto& [id, card] :
             std::vector<std::pair<int32_t, std::string>>{{5, "US_Tank"}, {6, "US_Tank"}, {7, "US_Rifle"}}) {
            auto skin = std::make_shared<SkinData>();
            skin->id = id;
            skin->cardId = card;
            gameData->SkinData[id] = skin;
        }
        // The global holds the same object as the member, so a test can still add rows through
        // gameData, as the league test does.
        SetGameData(gameData);
    }
    // The data is global, so it is removed before the next test.
    ~ClientBattleRendererTest() override { SetGameData(nullptr); }

    std::unique_ptr<BattleMachine> Machine(int32_t seed, bool tutorial = false)
    {
        auto bm = std::make_unique<BattleMachine>(sheet);
        // The match is edited as a local copy, and the seed and skins are put in before it is
        // handed to the machine.
        MatchInfoData mid = MakeMatch(*sheet);
        mid.RandSeed = seed;
        mid.Players[0].SkinList = {5, 6, 99};  // 99 has no row
        bm->SetMatchInfo(mid);
        bm->SetTutorialMode(tutorial);
        return bm;
    }
};

TEST_F(ClientBattleRendererTest, TheRedViewerSeesTheFieldFromTheTopSide)
{
    auto bm = Machine(13);
    for (int32_t index : {0, 1}) {
        ClientBattleRenderer renderer(bm.get());
        renderer.SetPlayer(bm->GetPlayer(index));
        // The expectation is read from the player's team, so the test does not assume which index
        // plays red.
        EXPECT_EQ(renderer.TopSideView(), bm->GetPlayer(index)->Team() == BattleTeam::red);
    }
}

TEST_F(ClientBattleRendererTest, MapVariationComesFromTheSeedTakenAsUnsigned)
{
    struct Case
    {
        // Signed remainders would be -1 for seed -1 and -2 for seed -2, which are no variations.
        // Taken as unsigned they give 4294967295 mod 3 = 0 and 4294967294 mod 3 = 2.
        int32_t seed;
        bool tutorial;
        int32_t variation;
    };
    // 13 mod 3; 0xFFFFFFFF mod 3; 0xFFFFFFFE mod 3; a US tutorial player always 0.
    for (const Case& c : {Case{13, false, 1}, Case{-1, false, 0}, Case{-2, false, 2}, Case{13, true, 0}}) {
        auto bm = Machine(c.seed, c.tutorial);
        ClientBattleRenderer renderer(bm.get());
        // The viewer must be set before the map is asked for, since the tutorial case depends on
        // that player.
        renderer.SetPlayer(bm->GetPlayer(0));
        EXPECT_EQ(renderer.MapIndex(), 1) << c.seed;
        EXPECT_EQ(renderer.MapVariation(), c.variation) << c.seed << c.tutorial;
    }
}

TEST_F(ClientBattleRendererTest, ALeagueArenaAndARandomMapEventPickFromTheSeed)
{
    // With a row for this arena that has a league level, the map comes from the seed; without one
    // the test above gets map 1 for the same seed.
    auto arena = std::make_shared<ArenaData>();
    arena->arena = ArenaType::arena_0;
    arena->leagueLevel = static_cast<LeagueLevel>(1);
    gameData->ArenaData[ArenaType::arena_0] = arena;
    auto bm = Machine(13);
    ClientBattleRenderer renderer(bm.get());
    renderer.SetPlayer(bm->GetPlayer(0));
    // 13 & 7 keeps the low three bits, 5, and adding 1 gives map 6; the result can only lie in 1
    // to 8.
    EXPECT_EQ(renderer.MapIndex(), (13 & 7) + 1);

    // An int32_t payload overrides the pick from the seed.
    renderer.OnRenderEvent(BattleRenderer::RenderEvent::CustomMapIndex, std::any(int32_t{3}));
    EXPECT_EQ(renderer.MapIndex(), 3);
    // A payload of another type is ignored: it neither throws out of the call nor drops the map
    // set before.
    renderer.OnRenderEvent(BattleRenderer::RenderEvent::CustomMapIndex, std::any(std::string("x")));
    EXPECT_EQ(renderer.MapIndex(), 3);
    // An empty payload ends the override, and the seed gives map 6 again.
    renderer.OnRenderEvent(BattleRenderer::RenderEvent::CustomMapIndex, std::any());
    EXPECT_EQ(renderer.MapIndex(), 6);
}

TEST_F(ClientBattleRendererTest, SkinsByPlayerAndCardAceCardsShareTheirBaseCardsSkin)
{
    auto bm = Machine(13);
    ClientBattleRenderer renderer(bm.get());
    renderer.SetPlayer(bm->GetPlayer(0));
    // The list is 5, 6, 99: skin 6 replaces 5 for the card, and 99, which has no row, is skipped
    // without spoiling the others.
    EXPECT_EQ(renderer.GetSkinIdForCard(0, "US_Tank"), 6);  // the later skin of a card wins
    EXPECT_EQ(renderer.GetSkinIdForCard(0, "US_Tank_Ace"), 6);
    // Skin 7 would fit this card, but the player does not own it, so the answer is 0, the value
    // for no skin.
    EXPECT_EQ(renderer.GetSkinIdForCard(0, "US_Rifle"), 0);
    EXPECT_EQ(renderer.GetSkinIdForCard(1, "US_Tank"), 0);
    // Player indices 2 and -1 also give 0 instead of reading outside the players.
    EXPECT_EQ(renderer.GetSkinIdForCard(2, "US_Tank"), 0);
    EXPECT_EQ(renderer.GetSkinIdForCard(-1, "US_Tank"), 0);
}

TEST_F(ClientBattleRendererTest, AFailingReportOfAnyKindWritesOneLineToTheNormalLog)
{
    struct Case
    {
        std::function<void()> fail;
        const char* line;
    };
    // The second case throws an int, which a handler for std::exception does not catch, so the
    // guard needs a branch for everything else and a fixed text in place of the message.
    for (const Case& c :
         {Case{[] { throw std::runtime_error("no view"); },
               "ClientBattleRenderer Exception : no view / OnActorMove"},
          Case{[] { throw 42; }, "ClientBattleRenderer Exception : unknown exception / OnActorMove"}}) {
        auto bm = Machine(13);
        ClientBattleRenderer renderer(bm.get());
        // Runs the callback and catches what it throws; an exception getting out would end the
        // test here. The name passed in becomes the end of the log line.
        renderer.ProcessException("OnActorMove", c.fail);
        const std::string& log = bm->Debug().GetMsg(BattleDebug::Type::Normal);
        // Searches within the log, so other lines in it do not matter. A new machine for each case
        // keeps the first case's line out of the second's log.
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        EXPECT_TRUE(renderer.ExceptionOccurred());
    }
}

}  // namespace
}  // namespace Torka::Test
