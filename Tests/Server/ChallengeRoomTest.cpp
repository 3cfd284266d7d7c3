// The server's seat of a challenge room, driven directly on a test clock: the relay's room closes its
// frames, the seat's machine and battle AI play player 1 on them, and a client of the player's side runs a
// machine of its own from the serialised match information and the frames it is sent (played by the
// battle AI or idle). The client's trace equals the server machine's hash record, in one run and again
// in a second run with the same seed; a client whose hashes differ gets S_WrongHash and the outcome and
// S_Finished stay the server machine's; the outcome of won and lost battles comes from the seat's machine.
#include "Server/ChallengeRoom.h"

#include "Battle/ProjectFiles.h"
#include "Externals/OstrelLib/LBufferStream.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Externals/OstrelLib/ProcessClock.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayStatus.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/IBattleUserInput.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/BattleCmd.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/Share/NetworkConst.h"
#include "Scripts/Share/StateHash.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/ZetagoAI.h"
#include "Server/GameRelay.h"
#include "Server/GameServer.h"
#include "Server/MatchService.h"
#include "Server/RelayBattleRoom.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Torka;
using TorkaServer::ChallengeOutcome;
using TorkaServer::ChallengeRoom;
using TorkaServer::ChallengeRoomOrder;
using TorkaServer::RelayBattleRoom;
using udp = asio::ip::udp;

// The room takes its two secrets in player order. Header writes the first into each datagram the
// client builds, so the room reads them as player 0's; the second belongs to the server's seat.
constexpr uint16_t kSecret = 0x1111;
constexpr uint16_t kSeatSecret = 0x2222;
// This port is the client's whole address here: datagrams go into the room from it, and Battle's
// send callback keeps what is sent to it and drops the rest.
constexpr uint16_t kClientPort = 4000;
constexpr int32_t kRoomId = 100;

// Both settings are challenges, but their aiKind differs: the seat runs a battle AI for the total
// war and none for the defence, as TheOutcomeIsTheSeatMachinesOwn checks.
const char* const kTotalWar =
    "type|challenge|id|ch_totalwar_week|setId|ch_totalwar_week_set|aiKind|ch_deck_ai_SU";
const char* const kDefense =
    "type|challenge|id|ch_defense_week|setId|ch_defense_week_set|aiKind|ch_defense_ai_SU";

// The tables load at the first call and are then shared by the tests and by both machines of a
// battle, so a test must not change them.
const std::shared_ptr<TorkaGameData>& Data()
{
    static const std::shared_ptr<TorkaGameData> data = DatasheetCook::LoadGameData(Test::kDataDir);
    return data;
}

udp::endpoint At(uint16_t port)
{
    return udp::endpoint(asio::ip::address_v4::loopback(), port);
}

// The match: player 0 an SU deck (its cards at `playerLevel`), player 1 the seat's deck at level 1.
MatchInfoData Match(const std::string& setting, int32_t seed, int32_t playerLevel)
{
    const auto& decks = Data()->ChallengeDeckList;
    MatchInfoData info =
        Simulator::AIDeckMatchInfo(*Data(), {decks.at("ch_deck_user_SU"), decks.at("ch_deck_ai_SU")}, seed);
    info.Setting = setting;
    info.Players[0].FactionLevel = playerLevel;
    // assign with the list's own size sets each card to the one level and keeps the card count.
    // With MaxLevel against the seat's 1 the player is strong, with 1 against 1 even.
    info.Players[0].DeckData->CardLevels.assign(info.Players[0].DeckData->CardLevels.size(), playerLevel);
    info.Players[1].FactionLevel = 1;
    info.Players[1].DeckData->CardLevels.assign(info.Players[1].DeckData->CardLevels.size(), 1);
    return info;
}

std::vector<uint8_t> Header(uint16_t third, BattleCmd cmd)
{
    // The 64 bytes are only working space. The fields take 2 + 2 + 2 + 1 = 7 bytes and the vector
    // is cut to that, which is why Ping and Send go on writing at position 7. A new header field
    // must move both.
    std::vector<uint8_t> bytes(64);
    OstrelLib::LBufferStream w(bytes);
    w.WriteUInt16(kRoomId);
    w.WriteUInt16(kSecret);
    w.WriteUInt16(third);
    w.WriteUInt8(static_cast<uint8_t>(cmd));
    bytes.resize(static_cast<std::size_t>(w.Pos()));
    return bytes;
}

// The player's client: its own machine from the match information it was sent, ticking as far as the
// frames it received and the clock allow, pinging the hash of every tenth tick and of its last; the
// battle AI plays it when asked, its commands going to the room as C_Command datagrams.
class Client : public IBattleUserInput
{
public:
    using Forge = std::function<int32_t(int32_t tick, int32_t hash)>;

    // The machine is set up in a fixed order: match information, room setting, then the start. The
    // step handler and the AI keep pointers to this object and its machine, so a Client must stay
    // at one address; Battle holds it by unique_ptr.
    Client(const std::vector<uint8_t>& matchInfo, bool withAI, RelayBattleRoom& room, Forge forge)
        : mRoom(room), mForge(std::move(forge))
    {
        const MatchInfoData info = MatchInfoSerializer::Deserialize(matchInfo, *Data()->BattleDatasheet);
        mBM = std::make_unique<BattleMachine>(Data()->BattleDatasheet, Data());
        mBM->SetMatchInfo(info);
        BattleRoomSetting::Apply(*mBM, info.Setting, info.BattlePlayStyle);
        mBM->StartBattle();
        mBM->Command().OnBattleSequence.Add([this](const BattleSequence& step) { lastStep = step.step; });
        // The AI reads this machine but never commands it directly. Its calls come back through
        // UseCard and UseSkill, go to the room, and take effect here only once they return in an
        // S_Frame.
        if (withAI)
            mAI = std::make_unique<ZetagoAI>(kRoomId, this, mBM.get(), mBM->GetPlayer(0));
    }

    void Receive(const std::vector<uint8_t>& bytes)
    {
        // The argument is const and the stream works on a mutable vector, hence the copy.
        std::vector<uint8_t> copy = bytes;
        OstrelLib::LBufferStream r(copy);
        // Datagrams from the room have a shorter head than the client's own: two bytes, skipped
        // here, then the command byte.
        r.ReadUInt16();
        const auto cmd = static_cast<BattleCmd>(r.ReadUInt8());
        if (cmd == BattleCmd::S_WrongHash) {
            ++wrongHashes;
        } else if (cmd == BattleCmd::S_Finished && r.ReadBool()) {
            // Scores are read only behind a true flag. After a false one both fields keep their
            // -1.
            finishedMine = r.ReadInt8();
            finishedYours = r.ReadInt8();
        } else if (cmd == BattleCmd::S_Frame) {
            const int32_t first = r.ReadUInt16();
            const int32_t last = r.ReadUInt16();
            while (r.HaveData()) {
                const int32_t before = r.Pos();
                // The callback tells the dispatcher which frames are already held. The frames of
                // this datagram join mFrames only after the loop; added earlier, its own commands
                // would look like repeats.
                BattleCommand::DispatchFrame(
                    r, mQueue, [this](int32_t f) { return mFrames.contains(f); },
                    [](bool, int32_t, int32_t) {});
                // A call that consumes no bytes would repeat for ever on the same data, so the
                // loop stops there.
                if (r.Pos() == before)
                    break;
            }
            // The whole range is marked, frames without commands included, because Step waits for
            // the frame and not for a command. A frame sent twice changes nothing in the set.
            for (int32_t f = first; f <= last; ++f)
                mFrames.insert(f);
        }
    }

    void Step(int32_t nowTick)
    {
        // Tick t may run once the clock has reached it and frame t / TickPerFrame - 2 is held;
        // ticks below CommandDelayTick need no frame. The division drops the remainder, so ticks 5
        // * TickPerFrame to 6 * TickPerFrame - 1 all wait for frame 3. If a frame is late the
        // client stalls, then catches up in one call.
        while (!mBM->Finished() && mTick < nowTick &&
               (mTick + 1 < Const::CommandDelayTick ||
                mFrames.contains((mTick + 1) / Const::TickPerFrame - 2))) {
            const int32_t tick = ++mTick;
            // The AI moves before the machine does, so it decides on the state the previous tick
            // left.
            if (mAI)
                mAI->Tick(tick);
            std::vector<CmdData> commands;
            // Commands due at this tick or before it are taken from the front, so one that arrives
            // behind its tick is still played.
            while (mQueue.Count() > 0 && mQueue.GetKeyAt(0) <= tick) {
                commands.push_back(mQueue.GetValueAt(0));
                mQueue.RemoveAt(0);
            }
            mBM->Tick(tick, commands);
            if (tick % 10 == 0 || mBM->Finished()) {
                const int32_t hash = mBM->StateHash().Item2;
                // The trace keeps the true hash even when a forge changes what is reported, so a
                // lying client can still be compared with the server.
                trace[tick] = hash;
                Ping(tick, mForge ? mForge(tick, hash) : hash);
            }
        }
        // A finished machine leaves the loop above, so its last hash is reported again at each
        // tenth tick until the room closes. at() relies on the final tick having been recorded in
        // that loop.
        if (mBM->Finished() && nowTick % 10 == 0)
            Ping(mTick, mForge ? mForge(mTick, trace.at(mTick)) : trace.at(mTick));
    }

    const BattleMachine& Machine() const { return *mBM; }

    void UseCard(int32_t deckIndex, OstrelLib::DVector2 pos, OstrelLib::fixangle dir, ActorComp* mark,
                 int32_t entranceIndex, int32_t extData) override
    {
        Send(false, deckIndex, pos, mark, entranceIndex, dir, extData);
    }
    void UseSkill(int32_t deckIndex, OstrelLib::DVector2 pos, OstrelLib::fixangle dir, ActorComp* mark,
                  int32_t entranceIndex) override
    {
        Send(true, deckIndex, pos, mark, entranceIndex, dir, 0);
    }
    void SendEmoticon(int32_t) override {}

    std::map<int32_t, int32_t> trace;  // tick -> state hash
    int32_t wrongHashes = 0;
    // Stays -1 until an S_Finished with scores arrives.
    int32_t finishedMine = -1;
    int32_t finishedYours = -1;
    int32_t lastStep = 0;

private:
    void Ping(int32_t tick, int32_t hash)
    {
        std::vector<uint8_t> bytes = Header(0, BattleCmd::C_Ping);
        // Six more bytes hold the tick (2) and the hash (4). The vector grows before the stream is
        // made on it, as growing may move its storage.
        bytes.resize(bytes.size() + 6);
        OstrelLib::LBufferStream w(bytes);
        w.SetPos(7);
        w.WriteInt16(static_cast<int16_t>(tick));
        w.WriteInt(hash);
        mRoom.Handle(bytes, At(kClientPort));
    }
    // Takes the mark and the entrance before the direction, unlike UseCard and UseSkill, so the
    // callers reorder their arguments.
    void Send(bool skill, int32_t item, OstrelLib::DVector2 pos, ActorComp* mark, int32_t entrance,
              OstrelLib::fixangle dir, int32_t extData)
    {
        CmdData cmd;
        cmd.IsSkill = skill;
        cmd.ItemIndex = item;
        cmd.TargetPos = pos;
        // 0 stands for no marked actor.
        cmd.MarkActorIndex = mark ? mark->FieldKey : 0;
        cmd.EntranceIndex = entrance;
        cmd.Dir = dir;
        cmd.ExtData = extData;
        // Keeps the send tick strictly rising, so that two commands of one tick get different
        // issue numbers. With 48 sent last, commands at tick 50 go out as 50, 51 and 52; one more
        // at tick 51 then becomes 53.
        mLastSendTick = mBM->CurrentTick() > mLastSendTick ? mBM->CurrentTick() : mLastSendTick + 1;
        std::vector<uint8_t> bytes =
            Header(static_cast<uint16_t>(IssueNumber::Make(mLastSendTick, 0)), BattleCmd::C_Command);
        // 32 bytes are room for the command; the datagram is cut to what was written before it is
        // sent.
        bytes.resize(bytes.size() + 32);
        OstrelLib::LBufferStream w(bytes);
        w.SetPos(7);
        LBufferStreamExt::WriteCmdData(w, cmd);
        bytes.resize(static_cast<std::size_t>(w.Pos()));
        mRoom.Handle(bytes, At(kClientPort));
    }

    // Not owned: the room must outlive the client, which the member order in Battle ensures.
    RelayBattleRoom& mRoom;
    Forge mForge;
    std::unique_ptr<BattleMachine> mBM;
    std::unique_ptr<ZetagoAI> mAI;
    BattleCommand::CommandQueue mQueue;
    std::set<int32_t> mFrames;
    // Step raises this before it runs a tick, so -1 makes the first one tick 0.
    int32_t mTick = -1;
    int32_t mLastSendTick = 0;
};

// One battle of a room with its seat and one client, on a clock the test moves a tick at a time.
struct Battle
{
    // The order of the members matters. The room's callbacks use now and toClient, and the seat
    // and the client use the room, so each is declared after what it needs and destroyed before
    // it.
    asio::io_context io;
    // Milliseconds; one battle tick is 100 of them.
    int32_t now = 1000;
    // What the room sends waits here instead of going straight to the client, which may be in the
    // middle of Step when the room answers one of its datagrams.
    std::deque<std::vector<uint8_t>> toClient;
    RelayBattleRoom room{io,
                         kRoomId,
                         {kSecret, kSeatSecret},
                         [this] { return now; },
                         [this](std::vector<uint8_t> bytes, const udp::endpoint& to) {
                             if (to.port() == kClientPort)
                                 toClient.push_back(std::move(bytes));
                         }};
    std::unique_ptr<ChallengeRoom> seat;
    std::unique_ptr<Client> client;
    std::vector<ChallengeOutcome> outcomes;

    Battle(const std::string& setting, int32_t seed, int32_t playerLevel, bool clientAI,
           Client::Forge forge = {})
    {
        // The random source is static and keeps its state between battles, so it is seeded before
        // the match and the machines are made. Without this a second run in the same process could
        // differ.
        OstrelLib::LRandom::Seed(seed, seed);
        ChallengeRoomOrder order;
        order.AccountId = "DEMOCHAL02";
        order.Match = Match(setting, seed, playerLevel);
        order.AIDeckId = "ch_deck_ai_SU";
        order.OnOutcome = [this](const ChallengeOutcome& outcome) { outcomes.push_back(outcome); };
        // Serialised before the order is moved into the seat below; afterwards order.Match can no
        // longer be relied on.
        const std::vector<uint8_t> matchInfo =
            MatchInfoSerializer::Serialize(order.Match, *Data()->BattleDatasheet);
        seat = std::make_unique<ChallengeRoom>(room, std::move(order), Data());
        room.SetOnFinished([this] { seat->OnRoomFinished(); });
        client = std::make_unique<Client>(matchInfo, clientAI, room, std::move(forge));
    }

    // To the end, or until the client has run `silentFrom` ticks (it then falls silent).
    void Run(int32_t silentFrom = -1)
    {
        std::vector<uint8_t> ready = Header(0, BattleCmd::C_ReadyToPlay);
        ready.resize(ready.size() + 4);
        room.Handle(ready, At(kClientPort));
        const int32_t start = room.StartTime();
        // A failed ASSERT returns from Run alone, so the tests that read results afterwards check
        // HasFatalFailure first.
        ASSERT_EQ(start, now + NetworkConst::GameStartDelay * 1000);
        // The cap of 40000 steps, 4000 seconds of the test clock, turns a battle that never ends
        // into a failure instead of a hang.
        for (int32_t step = 0; step < 40000 && !room.Finished(); ++step) {
            // Returns with the room still open, past the check below that it finished. The default
            // of -1 never falls silent.
            if (silentFrom >= 0 && client->Machine().CurrentTick() >= silentFrom)
                return;
            now += 100;
            // An io_context that has run out of work counts as stopped, and poll_one would run
            // nothing until it is restarted.
            io.restart();
            io.poll_one();  // the frame timer, due at once: one run a step
            // Frames closed in this step reach the client before it ticks, and the second delivery
            // brings it the answers to what it has just sent.
            Deliver();
            // Negative during the start delay, so the client does nothing; when now equals start
            // this is 0 and tick 0 runs.
            client->Step((now - start) / 100);
            Deliver();
        }
        ASSERT_TRUE(room.Finished()) << "the battle did not end";
    }
    void Deliver()
    {
        while (!toClient.empty()) {
            const std::vector<uint8_t> bytes = std::move(toClient.front());
            toClient.pop_front();
            client->Receive(bytes);
        }
    }
};

class ChallengeRoomTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetGameData(Data());
        // The frame timer's waits shrink to nothing: the frames close as the test clock passes them.
        OstrelLib::ProcessClock::SetSpeed(1e9);
        // A fixed clock keeps real elapsed time out of the AI's decisions, which must repeat from
        // run to run.
        ZetagoAI::SetClock([] { return 0; });
    }
    void TearDown() override
    {
        // Speed and clock are static and would carry over into later tests. TearDown runs after a
        // failed assertion too.
        OstrelLib::ProcessClock::SetSpeed(1);
        ZetagoAI::SetClock(nullptr);
    }
};

TEST_F(ChallengeRoomTest, AClientFedTheRoomsFramesHashesAsTheServerMachineInOneRunAndTheNext)
{
    std::map<int32_t, int32_t> first;
    for (int run = 0; run < 2; ++run) {
        Battle battle(kTotalWar, 7, Const::MaxLevel, true);
        battle.Run();
        if (HasFatalFailure())
            return;
        // Equal maps mean the same ticks as well as the same hashes, so the client must record
        // exactly the ticks the server does: each tenth and the last.
        EXPECT_EQ(battle.client->trace, battle.room.Hashes()) << "run " << run;
        EXPECT_EQ(battle.client->wrongHashes, 0);
        EXPECT_GT(battle.seat->SeatCommands(), 0) << "the seat's AI played";
        ASSERT_EQ(battle.outcomes.size(), 1U);
        EXPECT_EQ(battle.outcomes[0].FinalTick, battle.client->Machine().CurrentTick());
        EXPECT_EQ(battle.outcomes[0].Hash, battle.client->trace.rbegin()->second);
        if (run == 0)
            first = battle.client->trace;
        else
            EXPECT_EQ(battle.client->trace, first) << "the same seed, the same battle";
    }
}

TEST_F(ChallengeRoomTest, AClientClaimingAWinItDidNotHaveGetsWrongHashAndTheServersResult)
{
    // An idle player loses; its client reports a wrong hash at tick 100 and a won end.
    const Client::Forge forge = [](int32_t tick, int32_t hash) {
        if (tick == 100)
            return hash + 32;
        // The final hash keeps its true hpSum and changes only the result, to a 3 to 0 win. Other
        // ticks are reported truthfully.
        const StateHash::Parts decoded = StateHash::Decode(hash);
        return decoded.finished ? StateHash::Encode(decoded.hpSum, true, 3, 0) : hash;
    };
    // The control run: same setting, seed and levels, so the two battles differ only in what the
    // client reports.
    Battle honest(kTotalWar, 11, 1, false);
    honest.Run();
    Battle lying(kTotalWar, 11, 1, false, forge);
    lying.Run();
    if (HasFatalFailure())
        return;
    // At least two, as the forged end is reported again while the room stays open.
    EXPECT_GE(lying.client->wrongHashes, 2) << "tick 100 and the end";
    ASSERT_EQ(lying.outcomes.size(), 1U);
    const ChallengeOutcome& outcome = lying.outcomes[0];
    EXPECT_FALSE(outcome.Win);
    EXPECT_LT(outcome.MyScore, outcome.YourScore);
    EXPECT_EQ(outcome.Hash, honest.outcomes.at(0).Hash);
    EXPECT_EQ(lying.room.FinalHash(), honest.room.FinalHash());
    EXPECT_EQ(lying.client->finishedMine, outcome.MyScore) << "S_Finished carries the server's score";
    EXPECT_EQ(lying.client->finishedYours, outcome.YourScore);
}

TEST_F(ChallengeRoomTest, TheOutcomeIsTheSeatMachinesOwn)
{
    struct Case
    {
        const char* name;
        const char* setting;
        int32_t playerLevel;
        bool clientAI;
        bool win;
    };
    const Case cases[] = {
        {"a strong player wins a total war", kTotalWar, Const::MaxLevel, true, true},
        {"an idle player loses a total war", kTotalWar, 1, false, false},
        {"an idle defender loses its base", kDefense, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battle battle(c.setting, 3, c.playerLevel, c.clientAI);
        battle.Run();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(battle.outcomes.size(), 1U) << "handed on once";
        const ChallengeOutcome& outcome = battle.outcomes[0];
        const BattleMachine& machine = battle.client->Machine();
        EXPECT_TRUE(machine.Finished());
        EXPECT_EQ(outcome.Win, c.win);
        // The outcome is compared with the client's machine, which stands in for the seat's
        // because both play the same frames. Player 0 is the blue team.
        EXPECT_EQ(outcome.MyScore, machine.PlayStatus().GetScore(BattleTeam::blue));
        EXPECT_EQ(outcome.YourScore, machine.PlayStatus().GetScore(BattleTeam::red));
        EXPECT_EQ(outcome.MainBaseStanding, !machine.GetPlayTeam(BattleTeam::blue)->IsDefeated());
        EXPECT_EQ(outcome.StageReached, battle.client->lastStep);
        // The order names an AI deck in each case, so it is the setting that decides whether the
        // seat uses one.
        EXPECT_EQ(battle.seat->UsesAI(), std::string(c.setting) == kTotalWar);
    }
}

TEST_F(ChallengeRoomTest, APlayerWhoLeavesLosesTheBattleAsItStands)
{
    // A strong defender whose base stands at tick 300 leaves: no standing base, no win.
    Battle battle(kDefense, 3, Const::MaxLevel, true);
    battle.Run(300);
    ASSERT_FALSE(battle.room.Finished());
    // The base still stands here, so the false MainBaseStanding below comes from leaving and not
    // from the fight.
    EXPECT_FALSE(battle.client->Machine().GetPlayTeam(BattleTeam::blue)->IsDefeated());
    // Gone for 10 s of the clock and of real time: at the real clock's speed, one jump of the test clock.
    OstrelLib::ProcessClock::SetSpeed(1);
    battle.now += 11000;
    battle.io.restart();
    battle.io.poll_one();
    ASSERT_TRUE(battle.room.Finished());
    ASSERT_EQ(battle.outcomes.size(), 1U);
    const ChallengeOutcome& outcome = battle.outcomes[0];
    EXPECT_FALSE(outcome.Win);
    EXPECT_FALSE(outcome.MainBaseStanding);
    // The seat's machine never reached an end, so the loss was decided by the room closing.
    EXPECT_FALSE(battle.seat->Machine().Finished());
    // Two different ends: the outcome has the last tick the seat ran, the room the last tick it
    // holds a hash for, which may be earlier.
    EXPECT_EQ(outcome.FinalTick, battle.seat->LastTick());
    EXPECT_EQ(battle.room.FinalTick(), battle.room.Hashes().rbegin()->first) << "the server's last hash";
}

TEST_F(ChallengeRoomTest, AnOrderTheTablesDoNotKnowIsRefused)
{
    asio::io_context io;
    RelayBattleRoom room{io, kRoomId, {kSecret, kSeatSecret}, [] { return 0; }, [](auto, const auto&) {}};
    const std::string settings[] = {"type|friendlyBattle", "type|challenge|id|ch_none",
                                    "type|challenge|id|dozadiRid|setId|dozadirid_set_a"};
    for (const std::string& setting : settings) {
        ChallengeRoomOrder order;
        order.AccountId = "DEMOCHAL02";
        order.Match = Match(setting, 1, 1);
        // One room serves all three settings, since each constructor is expected to throw and
        // leave no seat behind.
        EXPECT_THROW(ChallengeRoom(room, std::move(order), Data()), std::invalid_argument) << setting;
    }
    ChallengeRoomOrder single;
    // The setting is a known one this time, but with player 1 removed the order has no place for
    // the server's seat.
    single.Match = Match(kTotalWar, 1, 1);
    single.Match.Players.pop_back();
    EXPECT_THROW(ChallengeRoom(room, std::move(single), Data()), std::invalid_argument);
}

TEST_F(ChallengeRoomTest, TheRelayOpensAChallengeRoomOnlyWhileItRunsWithItsTables)
{
    TorkaServer::GameServer server(std::vector<uint8_t>(16, 7));
    TorkaServer::MatchService matches(server);
    TorkaServer::GameRelay relay(
        matches, [](const std::vector<TorkaServer::WaitingPlayer>&) -> MatchInfoData { return {}; },
        [](const MatchInfoData& info) {
            return MatchInfoSerializer::Serialize(info, *Data()->BattleDatasheet);
        });
    // Builds a fresh order for each call, since an order is handed over whole. The same seed gives
    // the same match, so a new one can also be compared with the match information in the reply.
    const auto order = [] {
        ChallengeRoomOrder made;
        made.AccountId = "DEMOCHAL02";
        made.Match = Match(kTotalWar, 5, 1);
        return made;
    };
    EXPECT_THROW(relay.OpenChallengeRoom(order()), std::runtime_error) << "not started";
    relay.Start(0);
    // Started but still without tables: starting alone is not enough.
    EXPECT_THROW(relay.OpenChallengeRoom(order()), std::runtime_error) << "no tables";
    relay.SetGameData(Data());
    const BattleRoomInfo info = relay.OpenChallengeRoom(order());
    // The first id is still free, so the two refused calls above used none up.
    EXPECT_EQ(info.RoomId, TorkaServer::GameRelay::FirstBattleRoomId);
    EXPECT_EQ(info.PlayerIndex, 0);
    EXPECT_NE(info.Secret, 0);
    EXPECT_EQ(info.MatchInfo.Data, MatchInfoSerializer::Serialize(order().Match, *Data()->BattleDatasheet));
    ChallengeRoomOrder unknown = order();
    unknown.Match.Setting = "type|challenge|id|ch_none";
    // A bad order throws invalid_argument, which is not a runtime_error, so a caller can tell it
    // from a relay that is not ready.
    EXPECT_THROW(relay.OpenChallengeRoom(std::move(unknown)), std::invalid_argument);
    relay.Stop();
    // The tables are still set, so this refusal comes from the stop.
    EXPECT_THROW(relay.OpenChallengeRoom(order()), std::runtime_error) << "stopped";
}

}  // namespace
