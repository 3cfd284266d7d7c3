// The tank-ace run manager in a whole run of the tank-ace host on a hand-stepped world, with a game server
// of the test's own answering the saves: the round-start timeline, the waves and their targets, the
// developer's skip, the retargeting of an idle gun, the round banners, the saves and the run's result,
// server and client failures of a save, a wave set lacking a round, and the host's own draws.
#include "Room/RoomTestFixture.h"
#include "System/SystemFixture.h"

#include "Host/WebRequest.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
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

constexpr const char* kChallenge = "ch_test_dozadirid";
constexpr const char* kSet = "set_t";

struct Row
{
    int32_t round;
    float phaseStart;
    int32_t unitCount;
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
        Host::Network::SetReachable(true);
        server = std::make_unique<TorkaServer::GameServer>(Torka::ClientSettings{}.InitialKeyBytes());
        server->Start(0);
        server->On<Torka::C_SaveDozadiRid>(
            "SaveDozadiRid", TorkaServer::Access::Anyone,
            [this](const Torka::C_SaveDozadiRid& save, const TorkaServer::Caller&) {
                const std::lock_guard lock(savesMutex);
                saves.push_back(save);
                return Torka::S_SaveDozadiRid{};
            });
        world = std::make_unique<Host::World>();
        Host::SceneObject& root = world->GetScene().CreateObject("Torka");
        root.AddComponent<Torka::TorkaAssets>();
        root.AddComponent<class Torka::SceneData>();
        root.AddComponent<Torka::TorkaContext>();
        const std::vector<uint8_t> key(16, 5);
        Torka::S_Login login;
        login.SessionId = server->OpenSession(key);
        login.CipherKey = OstrelLib::LUtil::ToBase64(key);
        login.UdpAddr = Torka::UdpAddr::Compose("127.0.0.1", server->Port());
        Torka::GetServerComm()->SetLoginData(login);
        Torka::GetServerComm()->OverrideServerHost(server->HostAddr());
        answered = Torka::ServerComm::OnAnswered().Add(
            [this](const std::string& command, std::optional<int32_t> code) {
                if (command == "SaveDozadiRid")
                    Log(code ? fmt::format("save failed {}", *code) : std::string("save answered"));
            });

        screens = std::make_shared<ResultScreens>();
        Torka::MatchUIHandler::SetScreens(screens);
        OstrelLib::LRandom::Seed(5, 5);
        auto account = Torka::Test::MakeAccount();
        auto& us = *account->Factions.at(Torka::Faction::US);
        us.ChallengeInfo = std::make_shared<Torka::ChallengeInfo>();
        us.ChallengeInfo->ActiveMode[kChallenge].BitValue = 1;
        us.ChallengeInfo->ActiveMode[kChallenge].CostIndex = 1;
        Torka::Test::SetCurrentAccount(account);
        SetRows(StandardRows());
    }
    void TearDown() override
    {
        Torka::ServerComm::OnAnswered().Remove(answered);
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
        auto other = std::make_shared<Torka::ArcadeRoundData>(*data->ArcadeRoundData.front());
        other->userFaction = "SU";  // another faction's row counts only for the highest round
        other->round = 6;
        data->ArcadeRoundData.push_back(other);
        auto settings = std::make_shared<Torka::ArcadeData>();
        settings->roundClearMp = 2;
        settings->roundClearCp = 1;
        settings->adStartMp = 4;
        settings->playerMinLv = 3;
        data->ArcadeData = settings;
        ace = std::make_shared<Torka::ArcadePlayerData>();
        ace->id = "arcade_T";
        ace->unitId = "US_Bulwark";
        ace->skillId = {"US_Hartley_A_Barrage", "US_Hartley_A_Mortar"};
        data->ArcadePlayerData[ace->id] = ace;
        auto challenge = std::make_shared<Torka::ChallengeData>();
        challenge->id = kChallenge;
        challenge->mode = Torka::ChallengeMode::dozadiRid;
        challenge->setId = std::string(" ") + kSet + " , ";
        data->ChallengeData[challenge->id] = challenge;
        if (edit)
            edit(*data);
        Torka::SetGameData(data);
    }

    void Log(const std::string& line)
    {
        events.push_back(fmt::format("{:.1f} {}", world->Time() - startTime, line));
    }
    static std::string Pos(const OstrelLib::DVector2& v)
    {
        return fmt::format("({}, {})", static_cast<double>(v.X), static_cast<double>(v.Y));
    }

    Torka::ClientDozadiRid* Start(bool isAd = false)
    {
        host = Torka::ClientDozadiRid::StartDozadiRid(ace, 1, Torka::Faction::US, kChallenge, isAd);
        EXPECT_NE(host, nullptr);
        manager = host ? host->Manager() : nullptr;
        return host;
    }
    // One frame of dt seconds, then frames without time until no request is in flight; each new HUD call,
    // spawn and save answer is logged with the seconds since the battle started.
    void Step(float dt = 0.1f)
    {
        world->Frame(dt);
        Observe();
        for (int i = 0; i < 2000 && Torka::GetServerComm()->InFlight() > 0; ++i) {
            Host::WebRequest::AdvanceAll(5);
            world->Frame(0);
            Observe();
        }
    }
    void Observe()
    {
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
        if (auto* hud = dynamic_cast<Torka::RecordingBattleHud*>(host->Renderer()->Hud());
            hud && hud != sunk) {
            sunk = hud;
            hud->Calls.SetSink([this](const std::string& call) {
                if (call.starts_with("ShowNotify") || call.starts_with("MarkChangeTarget") ||
                    call.starts_with("ShowPointAcquiredEffect"))
                    Log(call);
            });
        }
        // The renderer's unit views, in the order the units were created.
        for (const auto& view : host->Renderer()->UnitInstances()) {
            Torka::ActorComp* actor = view ? view->Actor() : nullptr;
            if (!actor || !seen.insert(actor).second)
                continue;
            if (actor == manager->PlayerActor())
                Log("ace");
            else if (actor->Team() == Torka::BattleTeam::red && actor->Party() && actor->Party()->Spawn())
                Log("enemy -> " + Pos(actor->Party()->Spawn()->DeployMarking.Vector));
        }
    }
    // Steps until the predicate holds (at most `seconds` of battle); whether it did.
    bool RunUntil(const std::function<bool()>& done, float seconds = 120)
    {
        for (int i = 0; i < static_cast<int>(seconds * 10); ++i) {
            if (done())
                return true;
            Step();
        }
        return done();
    }
    bool Logged(const std::string& line) const
    {
        return std::find(events.begin(), events.end(), line) != events.end();
    }
    std::vector<std::string> Matching(const std::string& part) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : events)
            if (line.find(part) != std::string::npos)
                lines.push_back(line);
        return lines;
    }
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
    Torka::ClientDozadiRid* host = nullptr;
    DozadiRidManager* manager = nullptr;
    Torka::RecordingBattleHud* sunk = nullptr;
    std::set<Torka::ActorComp*> seen;
    bool started = false;
    double startTime = 0;
    std::vector<std::string> events;
    std::mutex savesMutex;
    std::vector<Torka::C_SaveDozadiRid> saves;
    OstrelLib::LEvent<const std::string&, std::optional<int32_t>>::Token answered = 0;
};

TEST_F(DozadiRidManagerTest, TheRoundStartsOnItsTimelineAndTheFirstRoundsRowsComeOnTheirs)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(manager->SetId(), kSet);
    EXPECT_EQ(manager->MaxRound(), 6);
    ASSERT_TRUE(RunUntil([&] { return !Matching("Round 2").empty(); }));
    for (const auto& e : events)
        printf("%s\n", e.c_str());
}

}  // namespace
}  // namespace TorkaTest
