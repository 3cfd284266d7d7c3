/*
 * Runs battles through a BattleMachine and checks them from outside, by the renderer's recorded
 * events, the log text, scores, clock and state hash. A battle takes match info, then a play
 * style, then StartBattle, which builds the bases; after that Tick is called with rising numbers.
 * In a tick commands run first, then queued spawns, and later the score and clock decide whether
 * the battle ends. Tests cause a score by setting a base's hit points to zero, and use renderer
 * callbacks to queue spawns or throw inside a tick.
 */
#include "BattleTestFixture.h"

#include "Externals/OstrelLib/LComponent.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattlePlayStatus.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/AttackOnDeathComp.h"
#include "Scripts/Battle/Component/CloakComp.h"
#include "Scripts/Battle/Component/DogComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/LifeDurationComp.h"
#include "Scripts/Battle/Component/MainBaseComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/SecondAttackComp.h"
#include "Scripts/Battle/Component/SpawnOnDeathComp.h"
#include "Scripts/Battle/Component/TrainingCampComp.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Tests/Battle/ActorCompAccess.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;
using OstrelLib::LComponentContainer;
using namespace Torka::Test;

class BattleMachineTest : public ::testing::Test
{
protected:
    // Declared before bm, whose initializer reads it: members are built in the order of
    // declaration.
    std::shared_ptr<BattleDatasheet> sheet = MakeDatasheet();
    BattleMachine bm{sheet};
    RecordingRenderer renderer;

    void Start(const std::string& style = "normal")
    {
        // The style has to come after the match info, because SetMatchInfo picks one itself and
        // would replace it.
        bm.SetMatchInfo(MakeMatch(*sheet));
        bm.SetPlayStyle(style);
        bm.SetTutorialMode(true);
        bm.SetRenderer(&renderer);
        bm.StartBattle();
        // The events of building the bases are dropped, so a test compares just what follows the
        // start.
        renderer.events.clear();
    }
    void Run(int32_t from, int32_t to)
    {
        // Both ends count: Run(1, 8) makes eight ticks, none of them with commands.
        for (int32_t t = from; t <= to; ++t)
            bm.Tick(t, {});
    }
    // A level 1 request of the first player. It comes back unqueued, so a test can alter it and
    // then queue it or hand it to SpawnActor.
    std::shared_ptr<SpawnData> Request(const char* unitId, int32_t count)
    {
        auto spawn = std::make_shared<SpawnData>(bm.GetPlayer(0), sheet->UnitData.at(unitId).get(), 1, count);
        spawn->SetSpawnPos(DVector2(fixfloat(1), fixfloat(-10)));
        return spawn;
    }
    BattlePlayTeam& Team(BattleTeam team) { return *bm.GetPlayTeam(team); }
};

TEST(ConstTouchComponents, BattleComponentsGetConsecutiveIdsOnce)
{
    // The first call fixes the ids in its own order; the second one below must not hand out new
    // ones.
    Const::TouchComponents();
    const int32_t ids[] = {
        LComponentContainer::GetTypeId<ActorComp>(),
        LComponentContainer::GetTypeId<EffectComp>(),
        LComponentContainer::GetTypeId<MoveComp>(),
        LComponentContainer::GetTypeId<AttackComp>(),
        LComponentContainer::GetTypeId<SecondAttackComp>(),
        LComponentContainer::GetTypeId<TrainingCampComp>(),
        LComponentContainer::GetTypeId<MainBaseComp>(),
        LComponentContainer::GetTypeId<LifeDurationComp>(),
        LComponentContainer::GetTypeId<SpawnOnDeathComp>(),
        LComponentContainer::GetTypeId<CloakComp>(),
        LComponentContainer::GetTypeId<DogComp>(),
        LComponentContainer::GetTypeId<AttackOnDeathComp>(),
    };
    for (std::size_t i = 1; i < std::size(ids); ++i)
        EXPECT_EQ(ids[i], ids[0] + static_cast<int32_t>(i));
    Const::TouchComponents();
    EXPECT_EQ(LComponentContainer::GetTypeId<ActorComp>(), ids[0]);
    EXPECT_EQ(LComponentContainer::GetTypeId<AttackOnDeathComp>(), ids[11]);
}

TEST_F(BattleMachineTest, ConstructionLogsAndUsesTheSharedNullRenderer)
{
    BattleMachine other(sheet);
    EXPECT_EQ(bm.Renderer(), BattleRenderer::NullRenderer());
    EXPECT_EQ(other.Renderer(), bm.Renderer());
    // A log line starts with the tick, padded to four places, which is 0 before the first tick.
    EXPECT_EQ(bm.Debug().GetMsg(BattleDebug::Type::Normal), "   0:BattleMachine Created.\r\n");
}

TEST_F(BattleMachineTest, ThreePlayersSplitOneBlueTwoRed)
{
    MatchInfoData mid = MakeMatch(*sheet);
    // Half of the players, rounded down, are blue: 3 / 2 = 1, so Alice alone is blue, and Bob and
    // Carol are red.
    mid.Players.push_back(MakePlayer(*sheet, "Carol", "GECmdr", 3));
    bm.SetMatchInfo(mid);
    ASSERT_EQ(bm.Players().size(), 3u);
    EXPECT_EQ(bm.GetPlayer(0)->Team(), BattleTeam::blue);
    EXPECT_EQ(bm.GetPlayer(1)->Team(), BattleTeam::red);
    EXPECT_EQ(bm.GetPlayer(2)->Team(), BattleTeam::red);
    EXPECT_EQ(Team(BattleTeam::red).Members().size(), 2u);
    EXPECT_TRUE(bm.IsTeamPlayMode());
    EXPECT_EQ(bm.GetPlayer(3), nullptr);
    EXPECT_EQ(bm.GetPlayer(-1), nullptr);
    EXPECT_EQ(bm.GetPrimaryPlayer(BattleTeam::red), bm.GetPlayer(1));
    // A player index out of range gives null, whereas asking for the team both throws.
    EXPECT_THROW(bm.GetPlayTeam(BattleTeam::both), OstrelLib::OutOfRangeError);

    const std::string& log = bm.Debug().GetMsg(BattleDebug::Type::Normal);
    EXPECT_NE(log.find("   0:Random Seed : 7\r\n"), std::string::npos);
    EXPECT_NE(log.find("   0:AddPlayer: Alice (team:blue)\r\n   0:AddPlayer: Bob (team:red)\r\n"
                       "   0:AddPlayer: Carol (team:red)\r\n"),
              std::string::npos);
}

TEST_F(BattleMachineTest, TotalWarModeIsCaseSensitive)
{
    bm.SetPlayStyle("ModeTotalWar2");
    EXPECT_TRUE(bm.EnableDuplicateCardMode());
    EXPECT_EQ(bm.StyleData(), sheet->BattlePlayStyle.at("ModeTotalWar2").get());
    bm.SetPlayStyle("");  // an empty name changes nothing
    EXPECT_TRUE(bm.EnableDuplicateCardMode());
    // An unknown name, unlike an empty one, does take effect: it clears the style row and switches
    // the mode off.
    bm.SetPlayStyle("modetotalwar2");
    EXPECT_FALSE(bm.EnableDuplicateCardMode());
    EXPECT_EQ(bm.StyleData(), nullptr);
}

TEST_F(BattleMachineTest, ArenaChoosesTheStyleThroughTheMachinesGameData)
{
    auto gameData = std::make_shared<TorkaGameData>();
    auto arena = std::make_shared<ArenaData>();
    arena->arena = ArenaType::arena_3;
    arena->battlePlayType = "overtime";
    gameData->ArenaData[ArenaType::arena_3] = arena;
    MatchInfoData mid = MakeMatch(*sheet);
    mid.ArenaNum = ArenaType::arena_3;

    // The arena is looked up in the game data handed to the constructor, where the row of arena_3
    // names the style overtime.
    BattleMachine given(sheet, gameData);
    given.SetMatchInfo(mid);
    EXPECT_EQ(given.Arena(), ArenaType::arena_3);
    EXPECT_EQ(given.StyleData()->type, "overtime");

    // The process's loaded game data is not the machine's: without its own the arena has no row.
    SetGameData(gameData);
    bm.SetMatchInfo(mid);
    // The process-wide data is reset at once, so that later tests do not find it.
    SetGameData(nullptr);
    EXPECT_EQ(bm.StyleData()->type, "normal");

    BattleMachine other(sheet, gameData);
    mid.ArenaNum = ArenaType::arena_4;  // not in the table: the normal style
    other.SetMatchInfo(mid);
    EXPECT_EQ(other.StyleData()->type, "normal");
}

TEST_F(BattleMachineTest, StartBattleFailsWithoutStyleBeforeTellingAnyone)
{
    bm.SetMatchInfo(MakeMatch(*sheet));
    // SetMatchInfo had already chosen a valid style; a name missing from the sheet replaces it
    // with none. StartBattle has to notice this before it sends BattleStart.
    bm.SetPlayStyle("missing");
    bm.SetRenderer(&renderer);
    EXPECT_THROW(bm.StartBattle(), OstrelLib::InvalidOperationError);
    EXPECT_TRUE(renderer.events.empty());
}

TEST_F(BattleMachineTest, StartBattleFailsForATeamWithoutMember)
{
    MatchInfoData mid = MakeMatch(*sheet);
    mid.Players.resize(1);  // 1 / 2 = 0: the single player goes to red, blue stays empty
    bm.SetMatchInfo(mid);
    bm.SetRenderer(&renderer);
    EXPECT_EQ(bm.GetPlayer(0)->Team(), BattleTeam::red);
    // Written as try and catch because the message is compared too; FAIL covers the case that
    // nothing is thrown.
    try {
        bm.StartBattle();
        FAIL() << "StartBattle accepted an empty team";
    } catch (const OstrelLib::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "StartBattle: team blue has no member");
    }
    EXPECT_TRUE(renderer.events.empty());
}

TEST_F(BattleMachineTest, StartBattleBuildsTheBasesBetweenStartAndInitialized)
{
    bm.SetMatchInfo(MakeMatch(*sheet));
    bm.SetRenderer(&renderer);
    bm.StartBattle();
    // Blue comes before red, and in each team the main base before its two bunkers. A party is
    // reported after its members, and PlayerInitialized once all six buildings exist.
    const std::vector<std::string> expected = {
        "BattleStart",
        "ActorCreated US_Base",
        "PartyCreated US_Base x1",
        "ActorCreated US_Side",
        "PartyCreated US_Side x1",
        "ActorCreated US_Side",
        "PartyCreated US_Side x1",
        "ActorCreated GE_Base",
        "PartyCreated GE_Base x1",
        "ActorCreated GE_Side",
        "PartyCreated GE_Side x1",
        "ActorCreated GE_Side",
        "PartyCreated GE_Side x1",
        "PlayerInitialized",
    };
    EXPECT_EQ(renderer.events, expected);

    const ActorComp* redBase = Team(BattleTeam::red).MainBase();
    ASSERT_NE(redBase, nullptr);
    EXPECT_EQ(redBase->Pos(), DVector2(fixfloat(0), fixfloat(20)));  // the blue item mirrored
    EXPECT_EQ(redBase->HP(), 3005);                                  // level 5
    EXPECT_TRUE(redBase->IsBaseBuilding());
    EXPECT_NE(redBase->Container()->Get<MainBaseComp>(), nullptr);
    EXPECT_EQ(Team(BattleTeam::red).LeftBunker()->Pos(), DVector2(fixfloat(-8), fixfloat(15)));
    EXPECT_EQ(Team(BattleTeam::red).RightBunker()->Pos(), DVector2(fixfloat(8), fixfloat(15)));
    EXPECT_EQ(bm.Stat().SpawnedActors, 6);
    EXPECT_NE(
        bm.Debug().GetMsg(BattleDebug::Type::Normal).find("   0:Spawn : Alice, US_Base, (0.00, -20.00)\r\n"),
        std::string::npos);
}

TEST_F(BattleMachineTest, BaseLevelIsTheMembersAverageRoundedUp)
{
    MatchInfoData mid = MakeMatch(*sheet);
    mid.Players = {MakePlayer(*sheet, "A", "USCmdr", 7), MakePlayer(*sheet, "B", "USCmdr", 8),
                   MakePlayer(*sheet, "C", "GECmdr", 7), MakePlayer(*sheet, "D", "GECmdr", 7)};
    // A 2-vs-2 base averages its members' stats, which reads the bases' main weapon from the datasheet.
    bm.SetMatchInfo(mid);
    bm.StartBattle();
    // Blue averages (7 + 8) / 2 = 7.5 and gets 8; red averages exactly 7 and stays there.
    EXPECT_EQ(Team(BattleTeam::blue).MainBase()->Level(), 8);
    EXPECT_EQ(Team(BattleTeam::red).MainBase()->Level(), 7);
}

TEST_F(BattleMachineTest, TickNotifiesInStepOrder)
{
    Start();
    bm.Command().EnqueueSpawn(Request("US_Rifle", 2));  // waits for step 6
    CmdData card;
    card.ItemIndex = 0;
    // The card is executed first, but its squad joins the end of the queue. The spawn step then
    // empties the queue from the front, so the two requested rifles appear before the card's
    // three.
    bm.Tick(1, {card});
    // The card queues its squad of three behind the request queued before the tick.
    const std::vector<std::string> expected = {
        "BeforeTick 1",          "ExecuteCard 0 true",       "ActorCreated US_Rifle",
        "ActorCreated US_Rifle", "PartyCreated US_Rifle x2", "ActorCreated US_Rifle",
        "ActorCreated US_Rifle", "ActorCreated US_Rifle",    "PartyCreated US_Rifle x3",
        "AfterTick 1",
    };
    EXPECT_EQ(renderer.events, expected);
    EXPECT_EQ(bm.CurrentTick(), 1);
    EXPECT_EQ(bm.Stat().ExecutedCommands, 1);
    EXPECT_TRUE(bm.Command().SpawnQueue().empty());
    // The test map has no entrances, so the squad falls back to a back entrance, and there is none.
    EXPECT_EQ(bm.Debug().GetMsg(BattleDebug::Type::Input),
              "   1:SetSpawnPosAndMarking. Entrance was null. Alice / US_Rifle\r\n"
              "   1:ExecuteCard : Alice, C_Rifle, True\r\n");
}

TEST_F(BattleMachineTest, SpawnQueuedDuringTheSpawnStepRunsOnceAfterTheOthers)
{
    Start();
    int32_t reentries = 0;
    renderer.onActorCreated = [&](ActorComp* actor) {
        // The counter lets the first rifle alone queue a scout. The request arrives while the
        // queue is being worked through, so the spawn step has to cope with a queue that grows
        // under it.
        if (actor->UnitData()->id == "US_Rifle" && reentries++ == 0)
            bm.Command().EnqueueSpawn(Request("US_Scout", 1));  // deploys as soon as the rifle exists
    };
    bm.Command().EnqueueSpawn(Request("US_Rifle", 1));
    bm.Command().EnqueueSpawn(Request("US_Base", 1));
    // The scout goes behind the US_Base request and still spawns in this tick. Tick 2 spawns
    // nothing, which shows that the request was not kept for a second run.
    bm.Tick(1, {});
    const std::vector<std::string> expected = {
        "BeforeTick 1",
        "ActorCreated US_Rifle",
        "PartyCreated US_Rifle x1",
        "ActorCreated US_Base",
        "PartyCreated US_Base x1",
        "ActorCreated US_Scout",
        "PartyCreated US_Scout x1",
        "AfterTick 1",
    };
    EXPECT_EQ(renderer.events, expected);
    EXPECT_TRUE(bm.Command().SpawnQueue().empty());
    renderer.events.clear();
    bm.Tick(2, {});
    EXPECT_EQ(renderer.events, (std::vector<std::string>{"BeforeTick 2", "AfterTick 2"}));
}

TEST_F(BattleMachineTest, SpawnActorIgnoresEmptyRequests)
{
    Start();
    // Three ways to be empty: no unit, a count of 0 and a level of 0. SpawnActor answers them with
    // null and creates nothing the renderer would hear of.
    auto noUnit = std::make_shared<SpawnData>(bm.GetPlayer(0), nullptr, 1, 1);
    auto noCount = Request("US_Rifle", 0);
    auto noLevel = Request("US_Rifle", 1);
    noLevel->UnitLevel = 0;
    for (const auto& spawn : {noUnit, noCount, noLevel})
        EXPECT_EQ(bm.Command().SpawnActor(spawn), nullptr);
    EXPECT_TRUE(renderer.events.empty());

    auto spawn = Request("US_Rifle", 3);
    ActorComp* leader = bm.Command().SpawnActor(spawn);
    ASSERT_NE(leader, nullptr);
    // The request keeps the party it produced, and handing it in again does not create a second
    // squad.
    EXPECT_EQ(spawn->SpawnedParty, leader->Party());
    EXPECT_EQ(leader->Party()->mMemberCount, 3);
    EXPECT_TRUE(leader->Party()->mIsSquad);
    EXPECT_EQ(bm.Command().SpawnActor(spawn), nullptr);  // a re-supply without a queued supply
}

TEST_F(BattleMachineTest, ExceptionEndsTheTickLogsItAndKeepsQueuedSpawns)
{
    Start();
    renderer.onBeforeTick = [&](int32_t tick) {
        // The request is queued before the throw, so tick 7 skips its spawn step with a filled
        // queue, and tick 8 carries the request out.
        if (tick == 7) {
            bm.Command().EnqueueSpawn(Request("US_Rifle", 1));
            throw std::runtime_error("boom");
        }
    };
    Run(1, 8);
    EXPECT_NE(bm.Debug()
                  .GetMsg(BattleDebug::Type::Normal)
                  .find("   7:BM Exception : boom / std::runtime_error in OnBeforeTick\r\n"),
              std::string::npos);
    ASSERT_EQ(bm.TickFailures().size(), 1u);
    EXPECT_EQ(bm.TickFailures()[0].Tick, 7);
    EXPECT_EQ(bm.TickFailures()[0].Message, "boom");
    EXPECT_EQ(bm.TickFailures()[0].Type, "std::runtime_error");
    EXPECT_EQ(bm.TickFailures()[0].Step, "OnBeforeTick");
    // An aborted tick sends no AfterTick, so a renderer cannot count on the two events coming in
    // pairs.
    const auto afterTick7 = std::find(renderer.events.begin(), renderer.events.end(), "AfterTick 7");
    EXPECT_EQ(afterTick7, renderer.events.end());
    const std::vector<std::string> tick8(
        std::find(renderer.events.begin(), renderer.events.end(), "BeforeTick 8"), renderer.events.end());
    EXPECT_EQ(tick8, (std::vector<std::string>{"BeforeTick 8", "ActorCreated US_Rifle",
                                               "PartyCreated US_Rifle x1", "AfterTick 8"}));
    EXPECT_EQ(bm.PlayStatus().RemainTick(), 1801 - 7);  // tick 7's clock step was skipped
}

TEST_F(BattleMachineTest, ExceptionOfAnyTypeIsLoggedWithItsStepAndTheBattleGoesOn)
{
    Start();
    renderer.onBeforeTick = [&](int32_t tick) {
        if (tick == 3)
            bm.Command().EnqueueSpawn(Request("US_Rifle", 1));
    };
    // An int is no std::exception and carries no message. The failure is still recorded, with a
    // fixed text and the name of the thrown type.
    renderer.onActorCreated = [](ActorComp*) { throw 42; };
    Run(1, 5);
    EXPECT_NE(
        bm.Debug()
            .GetMsg(BattleDebug::Type::Normal)
            .find("   3:BM Exception : unknown exception / int in BattleCommand.ExecuteQueuedSpawn\r\n"),
        std::string::npos);
    // One failure in five ticks: the request that threw has left the queue and is not tried again
    // in tick 4.
    ASSERT_EQ(bm.TickFailures().size(), 1u);
    EXPECT_EQ(bm.TickFailures()[0].Tick, 3);
    EXPECT_EQ(bm.TickFailures()[0].Message, "unknown exception");
    EXPECT_EQ(bm.TickFailures()[0].Type, "int");
    EXPECT_EQ(bm.TickFailures()[0].Step, "BattleCommand.ExecuteQueuedSpawn");
    EXPECT_EQ(bm.CurrentTick(), 5);
    EXPECT_EQ(bm.PlayStatus().RemainTick(), 1801 - 4);  // only tick 3's clock step was skipped
}

TEST_F(BattleMachineTest, FailingSpawnRequestIsDroppedWithTheOnesBeforeIt)
{
    Start();
    bm.Command().EnqueueSpawn(Request("US_Rifle", 1));
    auto bad = Request("US_Scout", 1);
    bad->UnitLevel = 16;  // the unit has hit points up to level 15
    bm.Command().EnqueueSpawn(bad);
    bm.Command().EnqueueSpawn(Request("US_Base", 1));
    bm.Tick(1, {});
    EXPECT_NE(bm.Debug()
                  .GetMsg(BattleDebug::Type::Normal)
                  .find("   1:BM Exception : unit US_Scout has no hit points "
                        "for level 16 / OstrelLib::OutOfRangeError in BattleCommand.ExecuteQueuedSpawn\r\n"),
              std::string::npos);
    // The request ahead of the failing one has spawned and the failing one is dropped, so just
    // US_Base is left for tick 2.
    ASSERT_EQ(bm.Command().SpawnQueue().size(), 1u);
    renderer.events.clear();
    bm.Tick(2, {});
    EXPECT_EQ(renderer.events, (std::vector<std::string>{"BeforeTick 2", "ActorCreated US_Base",
                                                         "PartyCreated US_Base x1", "AfterTick 2"}));
}

TEST_F(BattleMachineTest, TickAfterFinishChangesNothing)
{
    Start();
    Run(1, 3);
    bm.FinishBattle();
    renderer.events.clear();
    // Taken after tick 3, so equality shows that the call for tick 4 changed neither the tick
    // number (Item1) nor the state value (Item2).
    const auto hash = bm.StateHash();
    bm.Tick(4, {});
    EXPECT_TRUE(renderer.events.empty());
    EXPECT_EQ(bm.CurrentTick(), 3);
    EXPECT_EQ(bm.StateHash().Item1, hash.Item1);
    EXPECT_EQ(bm.StateHash().Item2, hash.Item2);

    bm.Clear();
    EXPECT_EQ(renderer.events, (std::vector<std::string>{"BattleClear"}));
}

TEST_F(BattleMachineTest, TheRendererDoesNotChangeTheStateHashes)
{
    // It gets the style normal from SetMatchInfo, the same that Start sets on bm, and shares its
    // sheet, so the renderer is what tells the two machines apart.
    BattleMachine silent(sheet);  // keeps the null renderer
    silent.SetMatchInfo(MakeMatch(*sheet));
    silent.SetTutorialMode(true);
    silent.StartBattle();
    Start();
    for (int32_t t = 1; t <= 40; ++t) {
        if (t == 20) {
            // The bunker has to fall in both machines before the same tick; otherwise hit points
            // and score would differ for a reason other than the renderer.
            ActorCompAccess::HP(*Team(BattleTeam::blue).RightBunker()) = 0;
            ActorCompAccess::HP(*silent.GetPlayTeam(BattleTeam::blue)->RightBunker()) = 0;
        }
        bm.Tick(t, {});
        silent.Tick(t, {});
        EXPECT_EQ(bm.StateHash().Item2, silent.StateHash().Item2) << "tick " << t;
    }
    // The bases stand on the field: HP 2 x (3005 + 2 x 2005), less the fallen bunker; red scored it.
    EXPECT_EQ(silent.StateHash().Item2, ((14030 - 2005) << 5) | 1);
}

TEST_F(BattleMachineTest, DoubleMPAndTheThirtySecondNotice)
{
    Start();
    // The clock starts at 1801 ticks, one more than the battle's 1800, so tick n leaves 1801 - n.
    bm.Tick(1, {});
    EXPECT_EQ(bm.PlayStatus().RemainTick(), 1800);
    // A tick counts as 6553/65536 of a second, a little less than a tenth, which is why 1800 ticks
    // fall short of 180 s.
    EXPECT_EQ(bm.PlayStatus().RemainTime().RawValue(), 1800 * 6553);  // 179.98 s
    Run(2, 1200);
    // Tick 1200 leaves 601 ticks, one too many; the speed changes in the tick that reaches 600.
    EXPECT_FALSE(bm.PlayStatus().DoubleMP());
    renderer.events.clear();
    bm.Tick(1201, {});  // leaves 600 ticks
    EXPECT_EQ(renderer.events,
              (std::vector<std::string>{"BeforeTick 1201", "GameEvent DoubleMP", "AfterTick 1201"}));
    EXPECT_EQ(bm.PlayStatus().MPSpeed(), fixfloat(2));
    Run(1202, 1500);
    EXPECT_EQ(bm.PlayStatus().RemainTick(), 301);
    renderer.events.clear();
    bm.Tick(1501, {});  // leaves 300 ticks
    EXPECT_EQ(renderer.events,
              (std::vector<std::string>{"BeforeTick 1501", "GameEvent RemainThirtySec", "AfterTick 1501"}));
    EXPECT_EQ(bm.PlayStatus().RemainTime().RawValue(), 1965900);  // 29.99725 s
    EXPECT_NE(bm.Debug().GetMsg(BattleDebug::Type::Normal).find("1201:Double-MP Time\r\n"),
              std::string::npos);
}

TEST_F(BattleMachineTest, TieWithoutOvertimeIsADrawAtTimeUp)
{
    Start();
    Run(1, 1800);
    EXPECT_FALSE(bm.Finished());
    renderer.events.clear();
    bm.Tick(1801, {});
    EXPECT_TRUE(bm.Finished());
    EXPECT_FALSE(bm.PlayStatus().SuddenDeath());
    EXPECT_EQ(bm.PlayStatus().GetWinningTeam(), BattleTeam::none);
    // The finishing tick still runs to its end, so AfterTick follows BattleFinish.
    EXPECT_EQ(renderer.events,
              (std::vector<std::string>{"BeforeTick 1801", "BattleFinish", "AfterTick 1801"}));
    // The state value holds the summed hit points from bit 5 up, the finished flag in bit 4,
    // blue's score from bit 2 and red's from bit 0. A score of 3 still fits in its two bits.
    EXPECT_EQ(bm.PlayStatus().StateHashValue(), (14030 << 5) | 16);  // the six bases' HP, finished, 0 : 0
    EXPECT_EQ(bm.StateHash().Item1, 1801);
    EXPECT_EQ(bm.PlayStatus().RemainTime(), fixfloat::Zero);
    EXPECT_NE(bm.Debug().GetMsg(BattleDebug::Type::Normal).find("1801:Game Finished. Blue:0 vs Red:0\r\n"),
              std::string::npos);
    // When the battle ends, its full log is also kept where it can be read without the machine.
    EXPECT_EQ(BattleDebug::LastBattleLog(), bm.Debug().GetAllMsg());
}

TEST_F(BattleMachineTest, TieWithOvertimeGoesToSuddenDeathUntilAScoreChanges)
{
    Start("overtime");
    Run(1, 1801);
    EXPECT_FALSE(bm.Finished());
    EXPECT_TRUE(bm.PlayStatus().SuddenDeath());
    // The tie at time up reloads the clock with 600 ticks in place of finishing the battle.
    EXPECT_EQ(bm.PlayStatus().RemainTick(), 600);
    Run(1802, 1850);
    ActorCompAccess::HP(*Team(BattleTeam::red).LeftBunker()) = 0;
    renderer.events.clear();
    // In normal time one fallen bunker does not end the battle; in sudden death the first change
    // of score does, long before the 600 ticks are used up.
    bm.Tick(1851, {});
    EXPECT_TRUE(bm.Finished());
    EXPECT_EQ(bm.PlayStatus().GetWinningTeam(), BattleTeam::blue);
    EXPECT_EQ(renderer.events, (std::vector<std::string>{"BeforeTick 1851", "Score blue 1", "BattleFinish",
                                                         "AfterTick 1851"}));
    EXPECT_EQ(bm.PlayStatus().StateHashValue(), ((14030 - 2005) << 5) | 16 | (1 << 2));
}

TEST_F(BattleMachineTest, ScoresFromBunkersAndMainBase)
{
    Start("endless");
    ActorCompAccess::HP(*Team(BattleTeam::red).LeftBunker()) = 0;
    // Hit points below zero count as fallen, just like exactly 0.
    ActorCompAccess::HP(*Team(BattleTeam::red).RightBunker()) = -5;
    bm.Tick(1, {});
    EXPECT_EQ(bm.PlayStatus().GetScore(BattleTeam::blue), 2);
    EXPECT_FALSE(bm.Finished());
    // Without a time limit the clock stays at its one extra tick.
    EXPECT_EQ(bm.PlayStatus().HistoryBlue().RemainTimeLastScore.RawValue(), 6553);
    // A fallen main base brings the score to 3: here from 2, and straight from 0 where both
    // bunkers still stand.
    ActorCompAccess::HP(*Team(BattleTeam::red).MainBase()) = 0;
    bm.Tick(2, {});
    EXPECT_EQ(bm.PlayStatus().GetScore(BattleTeam::blue), 3);
    EXPECT_TRUE(bm.Finished());
    EXPECT_FALSE(bm.PlayStatus().HistoryBlue().Reversal);
}

TEST_F(BattleMachineTest, ComebackFromTwoDownIsAReversal)
{
    Start();
    ActorCompAccess::HP(*Team(BattleTeam::blue).LeftBunker()) = 0;
    ActorCompAccess::HP(*Team(BattleTeam::blue).RightBunker()) = 0;
    bm.Tick(1, {});
    EXPECT_EQ(bm.PlayStatus().GetScore(BattleTeam::red), 2);
    EXPECT_EQ(bm.PlayStatus().HistoryRed().RemainTimeLastScore.RawValue(), 1800 * 6553);
    // Blue is 0 : 2 down when the main base lifts it to 3, so it wins from behind, and that counts
    // as a reversal.
    ActorCompAccess::HP(*Team(BattleTeam::red).MainBase()) = 0;
    bm.Tick(2, {});
    EXPECT_TRUE(bm.PlayStatus().HistoryBlue().Reversal);
    // Tick 1 left 1800 ticks and tick 2 leaves 1799, so the finish is one tick after red's last
    // score.
    EXPECT_EQ(bm.PlayStatus().HistoryBlue().RemainTimeFinished.RawValue(), 1799 * 6553);
    EXPECT_EQ(bm.PlayStatus().GetWinningTeam(), BattleTeam::blue);
}

TEST_F(BattleMachineTest, BothMainBasesFallingTogetherIsADraw)
{
    Start();
    ActorCompAccess::HP(*Team(BattleTeam::blue).MainBase()) = 0;
    ActorCompAccess::HP(*Team(BattleTeam::red).MainBase()) = 0;
    // Both bases are down when the tick starts, so both sides have to be scored before the battle
    // is closed. Closing it after the first would hand one side the win.
    bm.Tick(1, {});
    EXPECT_TRUE(bm.Finished());
    EXPECT_EQ(bm.PlayStatus().GetScore(BattleTeam::blue), 3);
    EXPECT_EQ(bm.PlayStatus().GetScore(BattleTeam::red), 3);
    EXPECT_EQ(bm.PlayStatus().GetWinningTeam(), BattleTeam::none);
}

TEST_F(BattleMachineTest, ScratchListsComeBackEmpty)
{
    auto list = bm.AcquireActorList();
    EXPECT_TRUE(list.empty());
    EXPECT_GE(list.capacity(), 32u);
    // The list goes back with an entry in it, so an empty one afterwards shows that the contents
    // are cleared in between.
    list.push_back(nullptr);
    bm.ReleaseActorList(std::move(list));
    const auto again = bm.AcquireActorList();
    EXPECT_TRUE(again.empty());
}

TEST_F(BattleMachineTest, AllMessagesJoinBothLogsAndTheCounters)
{
    // Sets the number that log lines start with; no tick is run.
    bm.SetTick(3);
    bm.LogInput("cmd {0}", 1);
    bm.Stat().ExecutedCommands = 2;
    const std::string all = bm.Debug().GetAllMsg();
    // rfind with position 0 can match at the very start alone, so this checks that the text begins
    // with these parts in this order.
    EXPECT_EQ(all.rfind("===[ Normal Log ]===\r\n   0:BattleMachine Created.\r\n\r\n===[ Input Log ]===\r\n"
                        "   3:cmd 1\r\n===[ Stat ]===\r\n",
                        0),
              0u);
    EXPECT_NE(all.find("\"ExecutedCommands\": 2"), std::string::npos);
}

}  // namespace
}  // namespace Torka
