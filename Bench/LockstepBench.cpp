// Online lockstep on loopback: the battle relay (a thread of this program) relays the frames of the demo
// and the stress battle to one client (the room hub and battle room on a host world) while the process
// clock runs K times as fast, so that frames come every 500 / K ms. Counters: frames/s relayed while the
// battle ran, the ticks the client ran in skip mode, its late-frame requests, and its client delay at the
// end (ms), and the mean round trip of its clock samples (ms of the sped-up clock). With no request, no
// skipped tick and no delay the client kept up with the relay.
//
// The challenge room: a room of the relay with the server's seat, whose machine and battle AI play player
// 1 against an idle player 0 that reports the server's own hashes, on a clock moved a tick at a time.
// Counters, in microseconds per battle tick: the seat (its machine and AI), the AI's share of it, and the
// room's own work beside it (frames, pings, the end); and the ticks of the battle.
#include <benchmark/benchmark.h>

#include "Bench/BenchData.h"
#include "Externals/OstrelLib/ProcessClock.h"
#include "Host/World.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Room/ClientBattleRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Room/PacketManager.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Room/SimulatorRun.h"
#include "Scripts/Share/BattleCmd.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Server/BattleRelay.h"
#include "Server/ChallengeRoom.h"
#include "Server/RelayBattleRoom.h"

#include <asio.hpp>

#include <chrono>
#include <memory>
#include <string>

namespace {

using namespace Torka;

// The frames of a battle as the headless driver relayed them.
struct RecordedBattle
{
    std::vector<uint8_t> matchInfo;
    std::vector<std::vector<uint8_t>> frames;
};

RecordedBattle Record(const std::shared_ptr<TorkaGameData>& gameData, const std::string& matchFile)
{
    const auto& sheet = gameData->BattleDatasheet;
    HeadlessMatch match = HeadlessMatch::Load(Torka::Bench::DataDir() / matchFile, *sheet);
    RecordedBattle recorded;
    recorded.matchInfo = MatchInfoSerializer::Serialize(match.Info, *sheet);
    HeadlessBattle battle(sheet, std::move(match));
    battle.RunToText(false);
    recorded.frames = TorkaServer::BattleRelay::SplitFrames(battle.FrameRecords());
    return recorded;
}

// Player 1 says it is ready once, so that the relay fixes the start; it then falls silent and is gone.
void ReadyOnce(const BattleRoomInfo& info, uint16_t port)
{
    asio::io_context io;
    asio::ip::udp::socket socket(io, asio::ip::udp::endpoint(asio::ip::udp::v4(), 0));
    std::vector<uint8_t> bytes(11);
    OstrelLib::LBufferStream w(bytes);
    w.WriteUInt16(static_cast<uint16_t>(info.RoomId));
    w.WriteUInt16(info.Secret);
    w.WriteUInt16(static_cast<uint16_t>(info.PlayerIndex));
    w.WriteUInt8(2);
    w.WriteInt(1);
    socket.send_to(asio::buffer(bytes), asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), port));
}

void BM_Lockstep(benchmark::State& state, const std::string& matchFile, double speed)
{
    static const auto gameData = SimulatorRun::LoadGameData(Torka::Bench::DataDir());
    SetGameData(gameData);
    const RecordedBattle recorded = Record(gameData, matchFile);
    MatchUIHandler::SetScreens(std::make_shared<HeadlessMatchScreens>());
    double frames = 0, seconds = 0, skipped = 0, requests = 0, delay = 0, ticks = 0, rtt = 0;
    for (auto _ : state) {
        OstrelLib::ProcessClock::SetSpeed(speed);
        TorkaServer::BattleRelay relay(recorded.matchInfo, 2);
        relay.SetScriptedFrames(recorded.frames);
        relay.Start(0);
        Host::SteadyClock clock;
        Host::World world(clock);
        auto& hub = world.GetScene().CreateObject("Torka").AddComponent<ClientRoom>();
        // Before the room sends its first ready: a clock sample held up on the way would skew the clock.
        ReadyOnce(relay.RoomInfo(1), static_cast<uint16_t>(relay.Port()));
        hub.UdpSocket()->StartReceive();
        hub.StartBattleRoom(relay.RoomInfo(0), false);
        ClientBattleRoom* room = hub.BattleRoom();
        std::chrono::steady_clock::time_point first;
        bool running = false;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (room->Status() != ClientBattleRoom::RoomStatus::Resulted &&
               std::chrono::steady_clock::now() < giveUp) {
            world.Frame();
            if (!running && room->CurrentTick() >= 0) {
                running = true;
                first = std::chrono::steady_clock::now();
            }
        }
        const auto last = std::chrono::steady_clock::now();
        relay.Stop();
        seconds += std::chrono::duration<double>(last - first).count();
        frames += relay.ClosedFrames();
        ticks += room->CurrentTick();
        skipped += room->SkippedTicks();
        requests += room->Packets()->FrameRequests();
        delay += room->Timer().ClientDelay();
        rtt += room->Timer().RTT();
        if (room->Status() != ClientBattleRoom::RoomStatus::Resulted)
            state.SkipWithError("the battle did not reach its result");
    }
    OstrelLib::ProcessClock::SetSpeed(1);
    const double runs = static_cast<double>(state.iterations());
    state.counters["frames/s"] = seconds > 0 ? frames / seconds : 0;
    state.counters["ticks"] = ticks / runs;
    state.counters["skippedTicks"] = skipped / runs;
    state.counters["frameRequests"] = requests / runs;
    state.counters["clientDelay"] = delay / runs;
    state.counters["rtt"] = rtt / runs;
    MatchUIHandler::SetScreens(nullptr);
}

// A datagram of player 0 of room 100: the header, then what `write` writes.
template <class F> std::vector<uint8_t> PlayerDatagram(BattleCmd cmd, F&& write)
{
    std::vector<uint8_t> bytes(32);
    OstrelLib::LBufferStream w(bytes);
    w.WriteUInt16(100);
    w.WriteUInt16(0x1111);
    w.WriteUInt16(0);
    w.WriteUInt8(static_cast<uint8_t>(cmd));
    write(w);
    bytes.resize(static_cast<std::size_t>(w.Pos()));
    return bytes;
}

void BM_ChallengeSeat(benchmark::State& state, const std::string& setting)
{
    static const auto gameData = SimulatorRun::LoadGameData(Torka::Bench::DataDir());
    SetGameData(gameData);
    const auto& decks = gameData->ChallengeDeckList;
    const asio::ip::udp::endpoint player(asio::ip::address_v4::loopback(), 4000);
    double ticks = 0, seat = 0, ai = 0, room = 0;
    for (auto _ : state) {
        // The frame timer's waits shrink to nothing: frames close as the clock passes them.
        OstrelLib::ProcessClock::SetSpeed(1e9);
        asio::io_context io;
        int32_t now = 1000;
        TorkaServer::RelayBattleRoom relayRoom(
            io, 100, {0x1111, 0x2222}, [&now] { return now; },
            [](std::vector<uint8_t>, const asio::ip::udp::endpoint&) {});
        TorkaServer::ChallengeRoomOrder order;
        order.AccountId = "BENCH00001";
        order.Match = Simulator::AIDeckMatchInfo(*gameData,
                                                 {decks.at("ch_deck_user_SU"), decks.at("ch_deck_ai_SU")}, 7);
        order.Match.Setting = setting;
        TorkaServer::ChallengeRoom challenge(relayRoom, std::move(order), gameData);
        relayRoom.SetOnFinished([&challenge] { challenge.OnRoomFinished(); });
        const auto started = std::chrono::steady_clock::now();
        relayRoom.Handle(
            PlayerDatagram(BattleCmd::C_ReadyToPlay, [](OstrelLib::LBufferStream& w) { w.WriteInt(1); }),
            player);
        for (int32_t step = 0; step < 40000 && !relayRoom.Finished(); ++step) {
            now += 100;
            io.restart();
            io.poll_one();
            if (step % 10 == 0 && !relayRoom.Hashes().empty()) {
                const auto [tick, hash] = *relayRoom.Hashes().rbegin();
                relayRoom.Handle(PlayerDatagram(BattleCmd::C_Ping,
                                                [&](OstrelLib::LBufferStream& w) {
                                                    w.WriteInt16(static_cast<int16_t>(tick));
                                                    w.WriteInt(hash);
                                                }),
                                 player);
            }
        }
        const double total =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        relayRoom.Stop();
        OstrelLib::ProcessClock::SetSpeed(1);
        if (!challenge.HasOutcome()) {
            state.SkipWithError("the challenge battle did not end");
            break;
        }
        ticks += challenge.LastTick() + 1;
        seat += challenge.SeatSeconds();
        ai += challenge.AISeconds();
        room += total - challenge.SeatSeconds();
    }
    const double perTick = ticks > 0 ? 1e6 / ticks : 0;
    state.counters["ticks"] = ticks / static_cast<double>(state.iterations());
    state.counters["seatUs/tick"] = seat * perTick;
    state.counters["aiUs/tick"] = ai * perTick;
    state.counters["roomUs/tick"] = room * perTick;
}

BENCHMARK_CAPTURE(
    BM_ChallengeSeat, TotalWar,
    std::string("type|challenge|id|ch_totalwar_week|setId|ch_totalwar_week_set|aiKind|ch_deck_ai_SU"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_ChallengeSeat, Deck,
                  std::string("type|challenge|id|ch_deck_week|setId|ch_deck_week_set_1|aiKind|ch_deck_ai_SU"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK_CAPTURE(BM_Lockstep, DemoK1000, std::string("demo_match.json"), 1000.0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Lockstep, StressK100, std::string("stress_match.json"), 100.0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
