// The 2v2 ally preview over a real relay: `torka relay` with four AI decks, three `torka client`s played
// by the AI and the first player in this process with the main HUD, whose aim reaches its ally's HUD.
#include "OstrelLib/TempFolder.h"
#include "Room/RoomTestFixture.h"
#include "Server/ChildProcess.h"

#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/ProcessClock.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Room/ClientBattleRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/ClientSocket.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Hud/HudControl.h"
#include "Scripts/UI/Hud/HudSpawnInfo.h"
#include "Scripts/UI/Hud/HudUI.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;
using TorkaTest::ChildProcess;
using Clock = std::chrono::steady_clock;

constexpr const char* kSpeed = "20";

TEST(TeamPreviewRelayTest, AHeldAimReachesTheAllyAsShowsThenHideAndTheBattleStaysInStep)
{
    OstrelTest::TempFolder temp;
    const fs::path dir = temp.Path();
    ChildProcess relay({TORKA_EXE, "relay", "--port", "0", "--ai-decks",
                        "US_Recruit,SU_Recruit,GE_Recruit,GO_Recruit", "--room-info-dir", dir.string(),
                        "--speed", kSpeed},
                       (dir / "relay.err").string());
    const auto listening = relay.ReadLine();
    ASSERT_TRUE(listening);
    ASSERT_EQ(listening->rfind("torka relay: listening on 127.0.0.1:", 0), 0u) << *listening;

    // Player 0 here, with the main HUD in the HUD slot.
    SetGameData(ProjectGameData());
    OstrelLib::ProcessClock::SetSpeed(20);
    std::ifstream infoFile(dir / "player0.json");
    const std::string infoText((std::istreambuf_iterator<char>(infoFile)), std::istreambuf_iterator<char>());
    const auto info = OstrelLib::LJson::FromJson<BattleRoomInfo>(infoText, true);
    Host::SteadyClock clock;
    Host::World world(clock);
    MatchUIHandler::SetScreens(std::make_shared<HudMatchScreens>());
    auto& hub = world.GetScene().CreateObject("Torka").AddComponent<ClientRoom>();
    HudUI::Install();
    hub.UdpSocket()->StartReceive();
    hub.StartBattleRoom(info, false);
    ASSERT_NE(hub.BattleRoom(), nullptr);

    std::vector<std::unique_ptr<ChildProcess>> clients;
    for (int32_t i = 1; i < 4; ++i) {
        clients.push_back(std::make_unique<ChildProcess>(
            std::vector<std::string>{TORKA_EXE, "client", "--room-info",
                                     (dir / ("player" + std::to_string(i) + ".json")).string(), "--speed",
                                     kSpeed, "--hashes", "--timeout", "5", "--ai"},
            (dir / ("client" + std::to_string(i) + ".err")).string()));
        ASSERT_TRUE(clients.back()->ReadLine());
    }
    const auto frameFor = [&](double seconds, const std::function<void()>& each) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            world.Frame();
            if (each)
                each();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    };
    // Until the battle runs.
    const auto startBy = Clock::now() + std::chrono::seconds(30);
    while (hub.BattleRoom()->Status() != ClientBattleRoom::RoomStatus::Started && Clock::now() < startBy)
        frameFor(0.01, {});
    ASSERT_EQ(hub.BattleRoom()->Status(), ClientBattleRoom::RoomStatus::Started);
    ASSERT_TRUE(hub.BattleRoom()->BM()->IsTeamPlayMode());
    const BattlePlayer* ally = hub.BattleRoom()->BM()->GetPlayer(info.PlayerIndex)->AllyPlayer();
    ASSERT_NE(ally, nullptr);
    const int32_t allyClient = ally->Index() - 1;
    ASSERT_GE(allyClient, 0);

    // Aimed for a second (reports at 0.3, 0.6 and 0.9 s), then let go. The headless room draws nothing,
    // so the HUD's battle does not start: the reporting preview is one of its own, reporting through this
    // player's battle room (the room hub's slot is filled only by the client's start).
    HudTeamPreview preview(nullptr);
    ClientBattleRoom& room = *hub.BattleRoom();
    preview.SetReportSink([&room](TeamPreviewCmd cmd, int32_t unitIndex, OstrelLib::DVector2 pos,
                                  int32_t ent) { room.SendTeamPreview(cmd, unitIndex, pos, ent); });
    const UnitData* unit = ProjectGameData()->BattleDatasheet->UnitData.begin()->second.get();
    auto last = Clock::now();
    frameFor(1.0, [&] {
        const auto now = Clock::now();
        preview.Send(true, unit);
        preview.Update(std::chrono::duration<float>(now - last).count());
        last = now;
    });
    preview.Hide();
    frameFor(1.0, {});
    const int32_t wrongHashes = hub.BattleRoom()->WrongHashCount();

    std::vector<std::vector<std::string>> outputs;
    for (auto& client : clients) {
        client->Signal(SIGTERM);
        outputs.push_back(client->ReadLines(20000));
        client->Wait(10000);
    }
    relay.Signal(SIGTERM);
    relay.Wait(10000);
    hub.BattleRoom()->Clear();
    MatchUIHandler::SetScreens(nullptr);
    SetHud(nullptr);
    OstrelLib::ProcessClock::SetSpeed(1);
    SetGameData(nullptr);

    static const std::regex previewLine(R"(torka client: ally preview (\w+) at tick (-?\d+))");
    std::vector<std::string> cmds;
    std::vector<int32_t> ticks;
    for (const std::string& line : outputs[static_cast<std::size_t>(allyClient)]) {
        std::smatch m;
        if (std::regex_match(line, m, previewLine)) {
            cmds.push_back(m[1]);
            ticks.push_back(std::stoi(m[2]));
        }
    }
    EXPECT_EQ(cmds, (std::vector<std::string>{"Show", "Show", "Show", "Hide"}));
    // The opponents hear nothing of it.
    for (std::size_t c = 0; c < outputs.size(); ++c) {
        if (static_cast<int32_t>(c) == allyClient)
            continue;
        for (const std::string& line : outputs[c]) {
            EXPECT_FALSE(std::regex_match(line, previewLine)) << "client " << c + 1 << ": " << line;
        }
    }
    // 0.3 s apart at clock speed 20: six battle seconds, 60 ticks (the network's jitter allowed).
    for (std::size_t i = 1; i + 1 < ticks.size(); ++i)
        EXPECT_NEAR(ticks[i] - ticks[i - 1], 60, 25) << i;

    // The previews are no battle commands: the three played clients agree at every tick two printed, and
    // this player's hashes matched the relay's.
    std::vector<std::map<int32_t, int32_t>> traces;
    static const std::regex hashLine(R"((\d+) (-?\d+))");
    for (const auto& lines : outputs) {
        std::map<int32_t, int32_t>& trace = traces.emplace_back();
        for (const std::string& line : lines) {
            std::smatch m;
            if (std::regex_match(line, m, hashLine))
                trace[std::stoi(m[1])] = std::stoi(m[2]);
        }
        EXPECT_FALSE(trace.empty());
    }
    for (std::size_t i = 1; i < traces.size(); ++i)
        for (const auto& [tick, hash] : traces[i]) {
            const auto it = traces[0].find(tick);
            if (it != traces[0].end()) {
                EXPECT_EQ(it->second, hash) << "client " << i + 1 << " at tick " << tick;
            }
        }
    EXPECT_EQ(wrongHashes, 0);
}

}  // namespace
}  // namespace Torka::Test
