// The tank-ace run manager in a whole run of the tank-ace host on a hand-stepped world, with a game server
// of the test's own answering the saves: the round-start timeline, the waves and their targets, the
// developer's skip, the retargeting of an idle gun, the round banners, the saves and the run's result,
// server and client failures of a save, a wave set lacking a round, and the host's own draws.
#include "Room/RoomTestFixture.h"
#include "System/ServerSignIn.h"
#include "System/SystemFixture.h"

#include "Host/WebRequest.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Cooltime.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/DozadiRid/ClientDozadiRid.h"
#include "Scripts/DozadiRid/DozadiRidManager.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/UdpAddr.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/TorkaAssets.h"
#include "Scripts/System/TorkaContext.h"
#include "Server/GameServer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::DozadiRidManager;

// One id ties three tables together: the account's active mode, the challenge row and the saves
// the server receives. The run is looked up under it, so the three must agree.
constexpr const char* kChallenge = "ch_test_dozadirid";
constexpr const char* kSet = "set_t";

// One wave row of the test. The fields left out in a braced list take their defaults, which is why
// the rows below name no unit and get GE_Puma.
struct Row
{
    int32_t round;
    // A wait counted from the row before, not from the start of the round: the rows of 3 s and 4 s
    // come 3 s and 7 s after the banner of round 1.
    float phaseStart;
    int32_t unitCount;
    // Target positions as a flat list of x,y pairs, so "2,5,-2,5" means (2, 5) and (-2, 5). An
    // empty text sends the units at the ace.
    const char* deployLoc;
    const char* unitId = "GE_Puma";
};

// Rounds 1..6 of the set for US: round 1 has the rows of 3 s (three units, two target pairs) and 4 s (no
// target: the ace), every later round one unit after 1 s.
std::vector<Row> StandardRows()
{
    std::vector<Row> rows = {{1, 3, 3, "2,5,-2,5"}, {1, 4, 1, ""}};
    for (int32_t round = 2; round <= 6; ++round)
        rows.push_back({round, 1, 1, "0,8"});
    return rows;
}

class DozadiRidManagerTest : public SystemFixture
{
protected:
    void SetUp() override
    {
        SystemFixture::SetUp();
        // Reachability is a switch of the whole process, and some tests turn it off, so it is set
        // here and again in TearDown.
        Host::Network::SetReachable(true);
        server = std::make_unique<TorkaServer::GameServer>(Torka::ClientSettings{}.InitialKeyBytes());
        server->Start(0);
        // Stands in for the real save command: it keeps what arrived and answers with success. A
        // request that fails on the client's side does not get here, so the list holds just what
        // reached the server.
        server->On<Torka::C_SaveDozadiRid>(
            "SaveDozadiRid", TorkaServer::Access::Anyone,
            [this](const Torka::C_SaveDozadiRid& save, const TorkaServer::Caller&) {
                // The handler and SavedWinCounts share the list, so both take this lock.
                const std::lock_guard lock(savesMutex);
                saves.push_back(save);
                return Torka::S_SaveDozadiRid{};
            });
        world = std::make_unique<Host::World>();
        Host::SceneObject& root = world->GetScene().CreateObject("Torka");
        root.AddComponent<Torka::TorkaAssets>();
        root.AddComponent<class Torka::SceneData>();
        root.AddComponent<Torka::TorkaContext>();
        Torka::Test::SignInAt(*server);
        // An empty code means the server accepted the save; otherwise the code goes into the line,
        // as in "save failed 4". The handler captures the fixture, so its token is kept for
        // removal in TearDown.
        answered = Torka::ServerComm::OnAnswered().Add(
            [this](const std::string& command, std::optional<int32_t> code) {
                if (command == "SaveDozadiRid")
                    Log(code ? fmt::format("save failed {}", *code) : std::string("save answered"));
            });

        screens = std::make_shared<ResultScreens>();
        Torka::MatchUIHandler::SetScreens(screens);
        // A fixed seed makes the draws of a run repeatable from one execution to the next.
        OstrelLib::LRandom::Seed(5, 5);
        auto account = Torka::Test::MakeAccount();
        auto& us = *account->Factions.at(Torka::Faction::US);
        us.ChallengeInfo = std::make_shared<Torka::ChallengeInfo>();
        // The challenge has to be active for the faction the run is started with. The CostIndex
        // set here comes back in the saves, where the first test looks for it.
        us.ChallengeInfo->ActiveMode[kChallenge].BitValue = 1;
        us.ChallengeInfo->ActiveMode[kChallenge].CostIndex = 1;
        Torka::Test::SetCurrentAccount(account);
        SetRows(StandardRows());
    }
    void TearDown() override
    {
        // Taken off first, so that nothing done later in the teardown can log into a fixture that
        // is going away.
        Torka::ServerComm::OnAnswered().Remove(answered);
        // Asks for the current run instead of using the member, since a run may already have ended
        // by itself. The frame without time that follows lets the world finish the removal while
        // it still exists.
        if (Torka::ClientDozadiRid* host = Torka::GetClientDozadiRid())
            host->Clear();
        world->Frame(0);
        Torka::MatchUIHandler::SetScreens(nullptr);
        Torka::Test::SetCurrentAccount(nullptr);
        world.reset();
        server.reset();
        Host::Network::SetReachable(true);
        SystemFixture::TearDown();
    }

    // The result screen's layer records the run's result.
    struct ResultScreens : Torka::HeadlessMatchScreens
    {
        void OpenResultLayer(
            const std::string& layer, const std::string& templ, const Torka::BattlePlayer* player,
            const Torka::BattleResult& result, std::shared_ptr<struct Torka::Account> account,
            std::function<void(const Torka::BattleResult&, std::shared_ptr<struct Torka::Account>)> onEnd)
            override
        {
            // Recorded before the base class is called, because the base screen leads back to the
            // lobby and ends the run. The copy outlives the run, so tests can read it after the
            // host is gone.
            results.push_back(result);
            HeadlessMatchScreens::OpenResultLayer(layer, templ, player, result, std::move(account),
                                                  std::move(onEnd));
        }
        std::vector<Torka::BattleResult> results;
    };

    // The project's battle tables with the test's wave rows, the ace "arcade_T" on US_Bulwark and the
    // run's settings.
    void SetRows(const std::vector<Row>& rows, const std::function<void(Torka::TorkaGameData&)>& edit = {})
    {
        // Works on a copy, so the rows and settings of one test don't reach the tables of the
        // next.
        auto data = Torka::Test::GameDataCopy();
        data->ArcadeRoundData.clear();
        for (const Row& r : rows) {
            auto row = std::make_shared<Torka::ArcadeRoundData>();
            row->id = kSet;
            row->round = r.round;
            row->userFaction = "US, GE";
            row->phaseStart = r.phaseStart;
            row->unitCount = r.unitCount;
            row->unitId = r.unitId;
            row->unitLv = 1;
            row->deployLoc = r.deployLoc;
            data->ArcadeRoundData.push_back(row);
        }
        // A new object copied from the first row, so changing its faction and round leaves that
        // row as it was. The rows passed in must not be empty, as front() needs one.
        auto other = std::make_shared<Torka::ArcadeRoundData>(*data->ArcadeRoundData.front());
        other->userFaction = "SU";  // another faction's row counts only for the highest round
        other->round = 6;
        data->ArcadeRoundData.push_back(other);
        // These amounts come back in the expectations: 2 MP and 1 CP as the reward after a round,
        // and 2 MP more at the start of a run entered through an ad.
        auto settings = std::make_shared<Torka::ArcadeData>();
        settings->roundClearMp = 2;
        settings->roundClearCp = 1;
        settings->adStartMp = 2;
        settings->playerMinLv = 3;
        data->ArcadeData = settings;
        // Kept in the fixture because Start passes this object to the run. Calling SetRows again
        // replaces it, so a test does that before Start.
        ace = std::make_shared<Torka::ArcadePlayerData>();
        ace->id = "arcade_T";
        ace->unitId = "US_Bulwark";
        ace->skillId = {"US_Hartley_A_Barrage", "US_Hartley_A_Mortar"};
        data->ArcadePlayerData[ace->id] = ace;
        auto challenge = std::make_shared<Torka::ChallengeData>();
        challenge->id = kChallenge;
        challenge->mode = Torka::ChallengeMode::dozadiRid;
        // Gives " set_t , ", with spaces around the id and an empty entry after the comma. The
        // manager still has to come out with plain "set_t", which the first test checks.
        challenge->setId = std::string(" ") + kSet + " , ";
        data->ChallengeData[challenge->id] = challenge;
        // Runs last, when the rows, the ace and the challenge are in place, so a test can replace
        // whatever it needs before the tables are published.
        if (edit)
            edit(*data);
        Torka::SetGameData(data);
    }

    // Stamps the world's time, not the time since the battle began; Since turns the stamps into
    // differences.
    void Log(const std::string& line) { events.push_back({world->Time(), line}); }
    static std::string Pos(const OstrelLib::DVector2& v)
    {
        return fmt::format("({}, {})", static_cast<double>(v.X), static_cast<double>(v.Y));
    }

    // Needs SetRows to have run. The check is an EXPECT because a function that returns a value
    // can't use ASSERT; callers wrap the returned pointer in ASSERT_TRUE to stop there.
    Torka::ClientDozadiRid* Start(bool isAd = false)
    {
        host = Torka::ClientDozadiRid::StartDozadiRid(ace, 1, Torka::Faction::US, kChallenge, isAd);
        EXPECT_NE(host, nullptr);
        manager = host ? host->Manager() : nullptr;
        return host;
    }
    // Back to the lobby, and a fresh log for the next run.
    void EndRun()
    {
        // Clears the run and then the log, in that order, so that lines written during the removal
        // are dropped too. The saves and the recorded results are kept from one run to the next.
        host->Clear();
        world->Frame(0);
        host = nullptr;
        manager = nullptr;
        // The next run's HUD or actors may be created at the addresses of the old ones. Without
        // forgetting them here and in the set below, Observe would take the new ones for known and
        // log nothing.
        sunk = nullptr;
        started = false;
        seen.clear();
        events.clear();
        entrances.clear();
    }
    // One frame of dt seconds, then frames without time until no request is in flight; each new HUD call,
    // spawn and save answer is logged with the seconds since the battle started.
    void Step(float dt = 0.1f)
    {
        // HUD calls and save answers are logged while the frame runs, spawns by Observe after it.
        // Lines with the same time are therefore in the order they were logged: a banner precedes
        // the enemies of its frame.
        world->Frame(dt);
        Observe();
        // Waits for the server without moving the battle's clock, so a reply carries the time of
        // the frame that sent the request, however long it really took. The count of 2000 keeps a
        // request that gets no answer from hanging the test.
        for (int i = 0; i < 2000 && Torka::GetServerComm()->InFlight() > 0; ++i) {
            Host::WebRequest::AdvanceAll(5);
            world->Frame(0);
            Observe();
        }
    }
    void Observe()
    {
        // The run can end inside a frame, which leaves the two pointers dangling. They are
        // compared and dropped before anything is read through them; tests use the null host as
        // the sign that the run is over.
        if (Torka::GetClientDozadiRid() != host) {
            host = nullptr;
            manager = nullptr;
            return;
        }
        if (!host)
            return;
        if (!started && host->GameStarted()) {
            started = true;
            startTime = world->Time();
        }
        // Remembers the HUD it attached to, so the sink is set once per HUD and again if the
        // renderer shows another one.
        if (auto* hud = dynamic_cast<Torka::RecordingBattleHud*>(host->Renderer()->Hud());
            hud && hud != sunk) {
            sunk = hud;
            hud->Calls.SetSink([this](const std::string& call) {
                // Just these three kinds of call are logged; other HUD calls would be noise in the
                // expected lists.
                if (call.starts_with("ShowNotify") || call.starts_with("MarkChangeTarget") ||
                    call.starts_with("ShowPointAcquiredEffect"))
                    Log(call);
            });
        }
        // The renderer's unit views, in the order the units were created.
        for (const auto& view : host->Renderer()->UnitInstances()) {
            // A view may be empty or have no actor yet. Such a view is not put into the set, so it
            // is looked at again in the next frame; an actor that is in the set is skipped from
            // then on.
            Torka::ActorComp* actor = view ? view->Actor() : nullptr;
            if (!actor || !seen.insert(actor).second)
                continue;
            // Hides the fixture's member of the same name: this is the deployed actor, null until
            // it is on the field.
            Torka::ActorComp* ace = manager->PlayerActor();
            if (actor == ace) {
                Log("ace");
            } else if (actor->Team() == Torka::BattleTeam::red && !actor->IsBaseBuilding() &&
                       actor->Party() && actor->Party()->Spawn()) {
                // Enemy units are told apart from the red base and from actors without spawn data,
                // since only a spawn tells the target. The target is logged as "ace" when it
                // equals the ace's position at this moment, otherwise as coordinates such as "(2,
                // 5)".
                const Torka::SpawnData& spawn = *actor->Party()->Spawn();
                const auto target = spawn.DeployMarking.Vector;
                Log("enemy -> " + (ace && target == ace->Pos() ? std::string("ace") : Pos(target)));
                entrances.push_back(Pos(spawn.EntrancePos));
            }
        }
    }
    // Steps until the predicate holds (at most `seconds` of battle); whether it did.
    bool RunUntil(const std::function<bool()>& done, float seconds = 120)
    {
        // Ten steps of 0.1 s make a second, so a limit of 5 allows 50 steps. The predicate is
        // asked before each step, so nothing moves if it already holds, and once more after the
        // last.
        for (int i = 0; i < static_cast<int>(seconds * 10); ++i) {
            if (done())
                return true;
            Step();
        }
        return done();
    }
    // The logged lines that begin with one of the prefixes, each as "SECONDS LINE" with the seconds since
    // the first line beginning with `anchor`.
    std::vector<std::string> Since(const std::string& anchor, const std::vector<std::string>& prefixes) const
    {
        // The first match sets time zero, and the anchor's own line is listed if a prefix fits it.
        // With no match a "(no ...)" line is returned, so the comparison fails with a readable
        // reason.
        const auto first = std::find_if(events.begin(), events.end(),
                                        [&](const Event& e) { return e.what.starts_with(anchor); });
        if (first == events.end())
            return {"(no " + anchor + ")"};
        std::vector<std::string> lines;
        for (auto it = first; it != events.end(); ++it)
            if (std::any_of(prefixes.begin(), prefixes.end(),
                            [&](const std::string& p) { return it->what.starts_with(p); }))
                lines.push_back(fmt::format("{:.1f} {}", it->t - first->t, it->what));
        return lines;
    }
    // Matches by prefix, so "enemy" counts the units of every target while "enemy -> ace" counts
    // those sent at the ace.
    int32_t Count(const std::string& prefix) const
    {
        return static_cast<int32_t>(std::count_if(
            events.begin(), events.end(), [&](const Event& e) { return e.what.starts_with(prefix); }));
    }
    bool Has(const std::string& prefix) const { return Count(prefix) > 0; }
    std::vector<int32_t> SavedWinCounts()
    {
        const std::lock_guard lock(savesMutex);
        std::vector<int32_t> counts;
        for (const auto& save : saves)
            counts.push_back(save.WinCount);
        return counts;
    }
    // Every enemy on the field dies.
    void KillEnemies()
    {
        // The actors are gathered before the first one dies, so a death that changes the field
        // can't disturb the query. Needs a live host; callers that may outlast the run test for
        // null first.
        std::vector<Torka::ActorComp*> actors;
        host->BM()->Field().QueryActors(Torka::TargetFilter::red, Torka::UnitTypeBits::all, actors);
        for (Torka::ActorComp* actor : actors)
            if (actor->IsAlive() && !actor->IsBaseBuilding())
                actor->MakeDeath(false);
    }

    std::unique_ptr<TorkaServer::GameServer> server;
    std::unique_ptr<Host::World> world;
    std::shared_ptr<ResultScreens> screens;
    std::shared_ptr<Torka::ArcadePlayerData> ace;
    // Neither pointer owns anything. Observe and EndRun set them to null when the run is gone.
    Torka::ClientDozadiRid* host = nullptr;
    DozadiRidManager* manager = nullptr;
    Torka::RecordingBattleHud* sunk = nullptr;
    std::set<Torka::ActorComp*> seen;
    bool started = false;
    double startTime = 0;
    struct Event
    {
        double t;
        std::string what;
    };
    std::vector<Event> events;
    std::vector<std::string> entrances;  // where each enemy entered, in spawn order
    std::mutex savesMutex;
    // In the order of arrival, under the mutex above.
    std::vector<Torka::C_SaveDozadiRid> saves;
    OstrelLib::LEvent<const std::string&, std::optional<int32_t>>::Token answered = 0;
};

const std::string kStartNotice = "ShowNotify Battle.ArcadeMode.Start (0, 2.5) 3";
// Has no number at its end, unlike the start notice, as it is used as a prefix and not compared as
// a whole line.
const std::string kOverNotice = "ShowNotify Challenge.CompleteMode.Info (0, 2.5)";

// The full text also keeps prefixes apart: "Round 1" alone would match "Round 10" as well.
std::string Banner(int32_t round)
{
    return fmt::format("ShowNotify Round {} (0, 2.5) 3", round);
}

// Follows one round from the ace's entrance to the reward. Added up, the waits are 5 s to the
// notice, 10 s to the banner, then the rows' 3 s and 4 s, which gives 5, 15, 18 and 22.
TEST_F(DozadiRidManagerTest, TheRoundStartsOnItsTimelineAndTheFirstRoundsRowsComeOnTheirs)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(manager->SetId(), kSet);
    EXPECT_EQ(manager->MaxRound(), 6);
    ASSERT_TRUE(RunUntil([&] { return Has("ShowPointAcquiredEffect"); }));
    // The start is seen by a poll every 0.5 s; the ace comes 5 s after that.
    ASSERT_TRUE(Has("ace"));
    const double aceAt =
        std::find_if(events.begin(), events.end(), [](const Event& e) { return e.what == "ace"; })->t;
    // The upper bound is the 5 s plus a full poll of 0.5 s, with 0.05 s, half a frame, to spare.
    EXPECT_GE(aceAt - startTime, 5.0);
    EXPECT_LE(aceAt - startTime, 5.55);
    // The reward calls name the actor they belong to by this key, so the expected lines are built
    // with it.
    const std::string key = std::to_string(manager->PlayerActor()->FieldKey);
    EXPECT_EQ(Since("ace", {"ace", "ShowNotify", "enemy", "save", "ShowPointAcquiredEffect"}),
              (std::vector<std::string>{
                  "0.0 ace",
                  "5.0 " + kStartNotice,
                  "15.0 " + Banner(1),
                  // The row of 3 s: three units for the two target pairs.
                  "18.0 enemy -> (2, 5)",
                  "18.0 enemy -> (-2, 5)",
                  "18.0 enemy -> (-4, -4)",
                  // The row of 4 s ends the round: the next banner, the save, then the round's reward.
                  "22.0 " + Banner(2),
                  "22.0 enemy -> ace",
                  "22.0 save answered",
                  // The wave sequence sees the reply in the frame after it came.
                  "22.1 ShowPointAcquiredEffect " + key + " MP 2",
                  "22.1 ShowPointAcquiredEffect " + key + " CP 1",
              }));
    // The save at the end of round 1 already carries the next round's number.
    EXPECT_EQ(SavedWinCounts(), std::vector<int32_t>{2});
    EXPECT_EQ(saves.front().ChallengeId, kChallenge);
    EXPECT_EQ(saves.front().Faction, Torka::Faction::US);
    EXPECT_EQ(saves.front().CostIndex, 1);
    EXPECT_EQ(manager->Round(), 2);
}

// Two runs differ in the ad flag alone. Both start from the same seed and are read in the step in
// which the ace appears, so the difference of 2 is the ad's starting MP from the settings and
// nothing else.
TEST_F(DozadiRidManagerTest, ARunEnteredThroughAnAdHasTheAdsMpRightAfterTheAceIsDeployed)
{
    std::vector<int32_t> mp;
    for (const bool isAd : {false, true}) {
        SCOPED_TRACE(isAd ? "ad" : "medals");
        OstrelLib::LRandom::Seed(5, 5);
        ASSERT_TRUE(Start(isAd));
        ASSERT_TRUE(RunUntil([&] { return manager->PlayerActor() != nullptr; }));
        mp.push_back(host->Player()->CardDeck().MP().Point());
        EndRun();
    }
    EXPECT_EQ(mp.at(1) - mp.at(0), 2);
}

TEST_F(DozadiRidManagerTest, AfterTheSkipTheRoundsRowsComeOneFrameApart)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntil([&] { return Has(kStartNotice); }));
    // Asked for before round 1 is announced. The skip covers the rows of round 1, which come after
    // 0.1 s instead of 3 s and 4 s, and has worn off by round 2: reply at 0.2, seen at 0.3, a
    // frame to 0.4, then the full second to 1.4.
    manager->SkipRound();
    ASSERT_TRUE(RunUntil([&] { return Has(Banner(3)); }));
    EXPECT_EQ(Since(Banner(1), {"ShowNotify", "enemy"}),
              (std::vector<std::string>{
                  "0.0 " + Banner(1),
                  "0.1 enemy -> (2, 5)",
                  "0.1 enemy -> (-2, 5)",
                  "0.1 enemy -> (-4, -4)",
                  "0.2 " + Banner(2),
                  "0.2 enemy -> ace",
                  // The reply, a frame, then the next round waits again.
                  "1.4 " + Banner(3),
                  "1.4 enemy -> (0, 8)",
              }));
}

TEST_F(DozadiRidManagerTest, ASkipDuringARowsWaitBringsTheRowAtOnce)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntil([&] { return Has(Banner(1)); }));
    // Ten steps put the skip 1 s into the wait of 3 s, so the rows come at 1.1 and 1.2.
    for (int i = 0; i < 10; ++i)
        Step();
    manager->SkipRound();
    // The limit of 5 s matters: without the skip the second banner would be 6 s away at this
    // point, so the wait would fail.
    ASSERT_TRUE(RunUntil([&] { return Has(Banner(2)); }, 5));
    EXPECT_EQ(Since(Banner(1), {"ShowNotify", "enemy"}),
              (std::vector<std::string>{"0.0 " + Banner(1), "1.1 enemy -> (2, 5)", "1.1 enemy -> (-2, 5)",
                                        "1.1 enemy -> (-4, -4)", "1.2 " + Banner(2), "1.2 enemy -> ace"}));
}

TEST_F(DozadiRidManagerTest, AClearedRunReportsEveryRoundAndShowsTheBannersOfRoundsOneToFive)
{
    ASSERT_TRUE(Start());
    // Six saves mean that the last row of round 6 is out. Until then the enemies are left alone,
    // so the run can't have been cleared yet.
    ASSERT_TRUE(RunUntil([&] { return SavedWinCounts().size() == 6; }));
    Step();
    EXPECT_EQ(manager->Round(), 6);
    ASSERT_TRUE(manager->PlayerLive());
    ASSERT_TRUE(RunUntil(
        [&] {
            // Has to come before KillEnemies, which reads through the host. The run ends by itself
            // once the field is empty, and Observe then sets the pointer to null.
            if (!host)
                return true;
            KillEnemies();
            return false;
        },
        20));
    for (int32_t round = 1; round <= 5; ++round)
        EXPECT_EQ(Count(Banner(round)), 1) << round;
    EXPECT_FALSE(Has("ShowNotify Round 6"));
    EXPECT_FALSE(Has("ShowNotify Round 7"));
    // Round-end saves carry the next round; the final one the rounds cleared.
    EXPECT_EQ(SavedWinCounts(), (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 6}));
    ASSERT_EQ(screens->results.size(), 1u);
    EXPECT_EQ(screens->results[0].MyScore, 6);
    EXPECT_EQ(screens->results[0].YourScore, 0);
    EXPECT_EQ(Count(kOverNotice), 1);
}

TEST_F(DozadiRidManagerTest, EnemiesDestroyedWhileWavesAreToComeEndNothing)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntil([&] { return Has("enemy -> (2, 5)"); }));
    // Kills in every step until the second row, so the field is empty between two rows. The run
    // must not take that for a victory while rows are still waiting.
    ASSERT_TRUE(RunUntil([&] {
        KillEnemies();
        return Has("enemy -> ace");
    }));
    ASSERT_TRUE(RunUntil([&] { return Has("enemy -> (0, 8)"); }));
    EXPECT_FALSE(manager->IsGameOver());
    EXPECT_FALSE(Has(kOverNotice));
    EXPECT_TRUE(screens->results.empty());
}

TEST_F(DozadiRidManagerTest, ARunClearedDuringItsWavesStopsThem)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntil([&] { return Has("enemy -> (2, 5)"); }));
    // Cleared in the wait for the row of 4 s. The 10 s that follow are longer than this wait, so a
    // wave sequence that lived on would reach the round's end and send a save.
    host->Clear();
    for (int i = 0; i < 100; ++i)
        world->Frame(0.1f);
    EXPECT_EQ(Torka::GetClientDozadiRid(), nullptr);
    EXPECT_EQ(SavedWinCounts(), std::vector<int32_t>{});
}

TEST_F(DozadiRidManagerTest, DyingInRoundThreeReportsTwoAfterTheRoundTwoSaveCarriedThree)
{
    ASSERT_TRUE(Start());
    // The banner of round 3 comes before the save is through, so both are awaited; Finish then
    // acts with round 2 fully reported.
    ASSERT_TRUE(RunUntil([&] { return Has(Banner(3)) && SavedWinCounts().size() == 2; }));
    manager->Finish();
    ASSERT_TRUE(RunUntil([&] { return !screens->results.empty(); }, 10));
    // The last save is lower than the one before it: the count goes from 3 back to 2, so the
    // numbers sent in a run don't just rise.
    EXPECT_EQ(SavedWinCounts(), (std::vector<int32_t>{2, 3, 2}));
    EXPECT_EQ(screens->results[0].MyScore, 2);
    EXPECT_EQ(screens->results[0].YourScore, 1);
    EXPECT_EQ(Count(kOverNotice), 1);
    EXPECT_EQ(Torka::GetClientDozadiRid(), nullptr);  // the result screen returned to the lobby
}

TEST_F(DozadiRidManagerTest, AServerErrorOnASaveFinishesWithTheResultSoFar)
{
    // Set before the start, so it meets the first save of the run, the one at the end of round 1.
    // The error text "4" reaches the client as code 4.
    TorkaServer::Fault fault;
    fault.Status = 400;
    fault.Error = "4";
    server->InjectFault("SaveDozadiRid", fault);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntil([&] { return !screens->results.empty(); }));
    // One failure and no second attempt: an error the server answers with is not retried, unlike
    // the client-side failure -999. The reward depends on an accepted save, so it must be absent.
    EXPECT_EQ(Count("save failed 4"), 1);
    // Round 1 was deployed and the ace lives: the round counted by the round-end save.
    EXPECT_EQ(screens->results[0].MyScore, 2);
    EXPECT_EQ(screens->results[0].YourScore, 0);
    EXPECT_FALSE(Has("ShowPointAcquiredEffect"));
}

TEST_F(DozadiRidManagerTest, AClientSideSaveFailureIsSentTwiceMoreTwoSecondsApartThenEndsTheRun)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntil([&] { return Has("enemy -> (2, 5)"); }));
    // Cut after the first row and before the round's end, so the save of round 1 is the first to
    // find the server out of reach.
    Host::Network::SetReachable(false);
    ASSERT_TRUE(RunUntil([&] { return !screens->results.empty(); }));
    // The comparison is of the whole list, so it also shows that no fourth save was answered by
    // the time the result opened.
    EXPECT_EQ(
        Since("save failed", {"save", "ShowPointAcquiredEffect"}),
        (std::vector<std::string>{"0.0 save failed -999", "2.0 save failed -999", "4.0 save failed -999"}));
    EXPECT_EQ(screens->results[0].MyScore, 2);
    EXPECT_EQ(screens->results[0].YourScore, 0);
}

TEST_F(DozadiRidManagerTest, ASaveThatGoesThroughOnItsRetryLetsTheRunGoOn)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntil([&] { return Has("enemy -> (2, 5)"); }));
    Host::Network::SetReachable(false);
    ASSERT_TRUE(RunUntil([&] { return Has("save failed"); }));
    // Restored within the 2 s before the second attempt, so one failure is all the run sees.
    Host::Network::SetReachable(true);
    ASSERT_TRUE(RunUntil([&] { return Has("enemy -> (0, 8)"); }));
    const std::string key = std::to_string(manager->PlayerActor()->FieldKey);
    // Here the failure precedes "enemy -> ace", the reverse of the normal run: an unreachable
    // server is reported inside the frame, before Observe logs the spawn. The delay moves the next
    // round along: 2.1 for the reward, a frame, then 1 s gives 3.2.
    EXPECT_EQ(Since("save failed", {"save", "ShowPointAcquiredEffect", "enemy"}),
              (std::vector<std::string>{"0.0 save failed -999", "0.0 enemy -> ace", "2.0 save answered",
                                        "2.1 ShowPointAcquiredEffect " + key + " MP 2",
                                        "2.1 ShowPointAcquiredEffect " + key + " CP 1", "3.2 enemy -> (0, 8)",
                                        "3.2 save answered"}));
    // The failed attempt left no entry; the 2 is from the retry and the 3 from the end of round 2.
    EXPECT_EQ(SavedWinCounts(), (std::vector<int32_t>{2, 3}));
    EXPECT_TRUE(screens->results.empty());
}

TEST_F(DozadiRidManagerTest, ARoundWithoutRowsEndsTheWavesAndTheRunClearsOnceTheEnemiesAreGone)
{
    std::vector<Row> rows = StandardRows();
    // Leaves a gap between rounds 1 and 3, while the highest round is still 6. The waves must stop
    // at the gap and not jump over it.
    std::erase_if(rows, [](const Row& r) { return r.round == 2; });
    SetRows(rows);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntil([&] { return Has("save answered"); }));
    // The reply, the reward, a frame, then the round without rows.
    ASSERT_TRUE(RunUntil([&] { return manager->Round() == 1; }, 1));
    // Taken after the waves have ended, so that the same count at the end proves that rounds 3 to
    // 6 stayed away.
    const int32_t enemies = Count("enemy");
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!host)
                return true;
            KillEnemies();
            return false;
        },
        20));
    EXPECT_EQ(Count("enemy"), enemies);  // no further wave came
    EXPECT_EQ(SavedWinCounts(), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(screens->results[0].MyScore, 1);
    EXPECT_EQ(screens->results[0].YourScore, 0);
    EXPECT_EQ(Count(kOverNotice), 1);
}

TEST_F(DozadiRidManagerTest, GameOverActsOnceAlsoWhenTheHostCallsItAgain)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntil([&] { return manager->PlayerActor() != nullptr; }));
    // Called in round 1 before a wave has come, so the one save carries 1 and no enemy is logged.
    manager->GameOver();
    manager->GameOver();
    EXPECT_TRUE(manager->IsGameOver());
    ASSERT_TRUE(RunUntil([&] { return !screens->results.empty(); }, 10));
    // One more step after the result, to give a second save or result from the second call the
    // chance to show up.
    Step();
    EXPECT_EQ(SavedWinCounts(), std::vector<int32_t>{1});
    EXPECT_EQ(Count(kOverNotice), 1);
    EXPECT_EQ(screens->results.size(), 1u);
    EXPECT_FALSE(Has("enemy"));
}

TEST_F(DozadiRidManagerTest, AnAceThatHoldsATargetWithoutFiringGetsANewTargetEveryThreeSeconds)
{
    // The ace's gun fires once and then not for a long while.
    SetRows(StandardRows(), [](Torka::TorkaGameData& data) {
        // The sheet and the weapon are copied before the change and put back as new objects, since
        // the copied tables may still share them with the originals.
        auto sheet = std::make_shared<Torka::BattleDatasheet>(*data.BattleDatasheet);
        auto gun = std::make_shared<Torka::WeaponData>(*sheet->WeaponData.at("US_Bulwark_Gun"));
        gun->atkSpeed = 1000;
        sheet->WeaponData[gun->id] = gun;
        data.BattleDatasheet = sheet;
    });
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntil([&] { return Has("MarkChangeTarget 3"); }));
    // Another 10 s, enough for three more changes at 3 to 3.1 s each; with the one already seen
    // that makes the four asked for below.
    for (int i = 0; i < 100; ++i)
        Step();
    // The battle marks the first target it takes; with the target alive, every later mark is a forced
    // change, one per 3 s of play (counted down by whole frames of 0.1 s).
    std::vector<double> marks;
    for (const Event& e : events)
        if (e.what.starts_with("MarkChangeTarget ") && e.what != "MarkChangeTarget 0")
            marks.push_back(e.t);
    ASSERT_GE(marks.size(), 4u);
    for (std::size_t i = 1; i < marks.size(); ++i) {
        // Thirty frames of 0.1 s may sum to slightly less than 3 s, so the countdown can need a
        // 31st. The bounds allow for both, with 0.01 s for rounding.
        EXPECT_GE(marks[i] - marks[i - 1], 2.99) << i;
        EXPECT_LE(marks[i] - marks[i - 1], 3.11) << i;
    }
}

// A tank-ace HUD whose mark holds the given actor.
struct MarkingHud : Torka::RecordingBattleHud
{
    // Takes the address of the test's pointer, so the test can change the marked actor while the
    // HUD is already in use. The pointer must outlive the HUD.
    explicit MarkingHud(Torka::ActorComp** marked) : RecordingBattleHud(Kind::dozadiRid), Marked(marked) {}
    Torka::ActorComp* MarkedActor() const override { return *Marked; }
    Torka::ActorComp** Marked;
};

TEST_F(DozadiRidManagerTest, AnIdleGunWithoutATargetCountsDownOnlyWhileTheHudsMarkHoldsALivingActor)
{
    // The hooks are shared by the whole process. The old ones are kept and put back at the end,
    // and the changed copy differs in the tank-ace HUD alone.
    const Torka::HudContext::Hooks hooks = Torka::HudContext::GetHooks();
    Torka::ActorComp* marked = nullptr;
    Torka::HudContext::Hooks marking = hooks;
    marking.MakeDozadiRidHud = [&](Host::SceneObject&) { return std::make_shared<MarkingHud>(&marked); };
    Torka::HudContext::SetHooks(marking);
    enum class Mark
    {
        none,
        living,
        dead,
    };
    // No enemy comes in the first 18 s: the ace's gun has no target of its own.
    const struct
    {
        Mark mark;
        float left;  // seconds of the countdown left after 1 s
    } cases[] = {{Mark::none, 3}, {Mark::living, 2}, {Mark::dead, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mark));
        ASSERT_TRUE(Start());
        ASSERT_TRUE(RunUntil([&] { return Has("ace"); }));
        // The ace itself serves as the living actor, so no enemy has to be added that the gun
        // could aim at.
        if (c.mark == Mark::living)
            marked = manager->PlayerActor();
        // Makes a mark that is not null but dead, to show that the countdown asks for life and not
        // just for a pointer. The unit is killed before a frame runs, so the gun doesn't get it as
        // a target.
        if (c.mark == Mark::dead) {
            Torka::BattleMachine& bm = *host->BM();
            auto spawn = std::make_shared<Torka::SpawnData>(
                bm.GetPlayer(1), bm.Datasheet().UnitData.at("GE_Puma").get(), 1, 1);
            spawn->SetSpawnPos({OstrelLib::fixfloat(0), OstrelLib::fixfloat(20)});
            marked = bm.Command().SpawnActor(spawn);
            ASSERT_NE(marked, nullptr);
            marked->MakeDeath(false);
        }
        for (int i = 0; i < 10; ++i)
            Step();
        ASSERT_EQ(manager->PlayerActor()->MoveComp()->AttackComp()->Target(), nullptr);
        // The countdown starts at 3: ten frames of 0.1 s leave 2 if it runs and 3 if it stands
        // still. The tolerance is about half a frame, so a count one frame off fails.
        EXPECT_NEAR(manager->TargetResetTime(), c.left, 0.051);
        // Emptied before the run is cleared, so the HUD can't hand out an actor that is being
        // removed.
        marked = nullptr;
        EndRun();
    }
    Torka::HudContext::SetHooks(hooks);
}

TEST_F(DozadiRidManagerTest, DrawsOfTheSharedGeneratorDuringARunMoveNoWave)
{
    std::vector<std::vector<std::string>> runs;
    for (const bool drawMore : {false, true}) {
        SCOPED_TRACE(drawMore ? "shared draws" : "no shared draws");
        OstrelLib::LRandom::Seed(7, 7);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(RunUntil([&] {
            // One extra draw per check, so the shared generator is at another place in the second
            // run whenever a wave is made. Equal entrances then mean that the waves don't depend
            // on it.
            if (drawMore)
                OstrelLib::LRandom::RandInt();
            return Has(Banner(3));
        }));
        runs.push_back(entrances);
        runs.back().push_back(manager->SetId());
        EndRun();
    }
    // Five entrances, three and one from round 1 and one from round 2, plus the set's id. It
    // guards against two empty lists comparing equal.
    EXPECT_EQ(runs.at(0).size(), 6u);
    EXPECT_EQ(runs.at(0), runs.at(1));
}

}  // namespace
}  // namespace TorkaTest
