/*
 * Runs a battle machine beside a relay room, one closed frame at a time, and judges the battle
 * from that machine. The constructor checks the order, starts the machine and registers a callback
 * with the room; each closed frame then passes through OnFrameClosed, which queues its commands,
 * to RunTo, which ticks the AI, then the machine, and reports hashes to the room. The AI's
 * commands do not go straight to the machine: SeatInput hands them to the room, and they return
 * with a closed frame. OnRoomFinished turns the machine's final state into a single outcome.
 */
#include "Server/ChallengeRoom.h"

#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayStatus.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/IBattleUserInput.h"
#include "Scripts/Share/BattleCmd.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/ZetagoAI.h"
#include "Server/RelayBattleRoom.h"

#include <fmt/format.h>

#include <chrono>
#include <stdexcept>

namespace TorkaServer {

using Torka::BattleTeam;

// The AI's input: each command goes into the room's open frame under an issue number of the seat, stamped
// as a client's packet manager stamps its own (the machine's tick, or one past the last when that is not
// later).
class ChallengeRoom::SeatInput : public Torka::IBattleUserInput
{
public:
    SeatInput(ChallengeRoom& owner) : mOwner(owner) {}

    void UseCard(int32_t deckIndex, OstrelLib::DVector2 pos, OstrelLib::fixangle dir,
                 Torka::ActorComp* markActor, int32_t entranceIndex, int32_t extData) override
    {
        Send(false, deckIndex, pos, markActor, entranceIndex, dir, extData);
    }
    void UseSkill(int32_t deckIndex, OstrelLib::DVector2 pos, OstrelLib::fixangle dir,
                  Torka::ActorComp* markActor, int32_t entranceIndex) override
    {
        Send(true, deckIndex, pos, markActor, entranceIndex, dir, 0);
    }
    // The seat has no chat.
    void SendEmoticon(int32_t) override {}

private:
    void Send(bool skill, int32_t itemIndex, OstrelLib::DVector2 pos, Torka::ActorComp* markActor,
              int32_t entranceIndex, OstrelLib::fixangle dir, int32_t extData)
    {
        Torka::CmdData cmd;
        cmd.IsSkill = skill;
        cmd.PlayerIndex = 0;  // the wire carries the player in the issue number
        cmd.ItemIndex = itemIndex;
        cmd.TargetPos = pos;
        // Index 0 on the wire stands for a command without a marked actor.
        cmd.MarkActorIndex = markActor ? markActor->FieldKey : 0;
        cmd.EntranceIndex = entranceIndex;
        cmd.Dir = dir;
        cmd.ExtData = extData;
        const int32_t tick = mOwner.mBM->CurrentTick();
        // Keeps the stamps strictly rising, so that several commands of one tick get different
        // issue numbers. With 38 sent last, a command at tick 40 is stamped 40, a second one in
        // the same tick 41, and a third 42; one at tick 41 then gets 43.
        mLastSendTick = tick > mLastSendTick ? tick : mLastSendTick + 1;
        const auto issue = static_cast<uint16_t>(Torka::IssueNumber::Make(mLastSendTick, SeatIndex));
        std::vector<uint8_t> record(64);
        OstrelLib::LBufferStream w(record);
        Torka::LBufferStreamExt::WriteCmdData(w, cmd);
        // Cuts the 64-byte buffer down to what was written, so that the unused tail does not join
        // the frame as part of the record.
        record.resize(static_cast<std::size_t>(w.Pos()));
        mOwner.mRoom.JoinCommand(issue, record);
        ++mOwner.mSeatCommands;
    }

    ChallengeRoom& mOwner;
    int32_t mLastSendTick = 0;
};

ChallengeRoom::ChallengeRoom(RelayBattleRoom& room, ChallengeRoomOrder order,
                             std::shared_ptr<const Torka::TorkaGameData> gameData, LogFn log)
    : mRoom(room), mOrder(std::move(order)), mGameData(std::move(gameData)), mLog(std::move(log))
{
    if (!mGameData || !mGameData->BattleDatasheet)
        throw std::invalid_argument("challenge room: no game data to run the battle over");
    const Torka::MatchInfoData& match = mOrder.Match;
    if (match.Players.size() != 2)
        throw std::invalid_argument(
            fmt::format("challenge room: the match has {} players, not 2", match.Players.size()));
    for (std::size_t i = 0; i < match.Players.size(); ++i)
        if (!match.Players[i].DeckData || !match.Players[i].DeckData->CmdrData)
            throw std::invalid_argument(fmt::format("challenge room: player {} has no deck", i));
    mSetting = std::make_unique<Torka::BattleRoomSetting>(match.Setting, mGameData);
    const auto challenge = mSetting->ChallengeData();
    if (!mSetting->IsChallenge() || !challenge)
        throw std::invalid_argument("challenge room: the room setting \"" + match.Setting +
                                    "\" names no challenge of the tables");
    // Decides who plays the seat. In the defence mode mUsesAI stays false, so neither the input
    // nor the AI is created and this object issues no commands.
    switch (challenge->mode) {
    case Torka::ChallengeMode::deck:
    case Torka::ChallengeMode::totalWar:
        mUsesAI = true;
        break;
    case Torka::ChallengeMode::defense:
        break;
    default:
        throw std::invalid_argument("challenge room: challenge \"" + challenge->id +
                                    "\" is of no mode a battle room plays");
    }

    // Set up as a client sets its machine up from the same match information.
    mBM = std::make_unique<Torka::BattleMachine>(mGameData->BattleDatasheet, mGameData);
    mBM->SetMatchInfo(match);
    // A battle that fails to set up is reported with the same exception type as a bad order, so
    // the caller handles both in one way.
    try {
        Torka::BattleRoomSetting::Apply(*mBM, match.Setting, match.BattlePlayStyle);
        mBM->StartBattle();
    } catch (const std::exception& e) {
        throw std::invalid_argument("challenge room: the battle of \"" + match.Setting +
                                    "\" cannot start: " + e.what());
    }
    // Keeps only the newest step; MakeOutcome reports it as StageReached, and it stays 0 when no
    // sequence runs.
    mBM->Command().OnBattleSequence.Add([this](const Torka::BattleSequence& step) { mLastStep = step.step; });
    if (mUsesAI) {
        // The AI holds raw pointers to the input and the machine. Both members are declared before
        // mAI in the class, so they are destroyed after it; keep that order.
        mInput = std::make_unique<SeatInput>(*this);
        // Not marked as an AI: the clients could not know it, and the mark changes the simulation.
        mAI = std::make_unique<Torka::ZetagoAI>(mRoom.RoomId(), mInput.get(), mBM.get(),
                                                mBM->GetPlayer(SeatIndex));
    }
    if (mLog)
        mLog(fmt::format("challenge room {}: {} against {}", mRoom.RoomId(), mOrder.AccountId,
                         mUsesAI ? "the battle AI with deck " + mOrder.AIDeckId : "the scripted defence"));
    // Registered last, so that a throw anywhere above leaves no callback in the room that points
    // to an object whose construction failed.
    mRoom.SetServerSeat(SeatIndex, [this](int32_t frame, const std::vector<uint8_t>& records) {
        OnFrameClosed(frame, records);
    });
}

// Defined here because the header only forward-declares the types its unique_ptr members own, and
// destroying them needs the complete types.
ChallengeRoom::~ChallengeRoom() = default;

void ChallengeRoom::OnFrameClosed(int32_t frame, const std::vector<uint8_t>& records)
{
    // Frames closed after the end are ignored, so the finishing tick and its hash stay the
    // machine's last word.
    if (mBM->Finished())
        return;
    const auto started = std::chrono::steady_clock::now();
    std::vector<uint8_t> copy = records;
    OstrelLib::LBufferStream stream(copy);
    while (stream.HaveData()) {
        const int32_t before = stream.Pos();
        Torka::BattleCommand::DispatchFrame(
            stream, mQueue, [](int32_t) { return false; }, [](bool, int32_t, int32_t) {});
        // A dispatch that consumed nothing would repeat forever on the same bytes, so the rest of
        // the frame is given up.
        if (stream.Pos() == before)
            break;
    }
    // With frames 0 to f closed a client may run up to tick 5f + 14; the seat keeps to the clock's pace,
    // the last tick of the frame that opens now, so that its commands are issued when a client's would be.
    RunTo((frame + 1) * Torka::Const::TickPerFrame + Torka::Const::TickPerFrame - 1);
    // Covers the decoding as well as the ticks, and includes the AI time that RunTo also sums on
    // its own.
    mSeatSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// Runs the ticks after mTick up to and including `lastTick`, stopping early when the battle ends.
// With 5 ticks to a frame, closing frame 0 runs ticks 0 to 9, and closing frame 1 runs 10 to 14.
void ChallengeRoom::RunTo(int32_t lastTick)
{
    std::vector<Torka::CmdData> commands;
    while (mTick < lastTick && !mBM->Finished()) {
        const int32_t tick = mTick + 1;
        // The AI goes first and so decides on the state the previous tick left. What it issues
        // goes to the room, not into `commands`, so it cannot act in this same tick.
        if (mAI) {
            const auto started = std::chrono::steady_clock::now();
            mAI->Tick(tick);
            mAISeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        }
        commands.clear();
        // Takes entries from the front up to this tick: at tick 12, keys 11 and 12 are taken and
        // 13 waits. Comparing with <= lets a command whose tick has already passed run now instead
        // of blocking those behind it.
        while (mQueue.Count() > 0 && mQueue.GetKeyAt(0) <= tick) {
            commands.push_back(mQueue.GetValueAt(0));
            mQueue.RemoveAt(0);
        }
        mTick = tick;
        mBM->Tick(tick, commands);
        const int32_t hash = mBM->StateHash().Item2;
        // The final tick is reported whatever its number, and in place of the regular hash. A
        // battle ending at tick 123 reports hashes at 0, 10 and so on to 120, then the finish at
        // 123.
        if (mBM->Finished()) {
            mRoom.ServerFinished(tick, hash);
            return;
        }
        if (tick % 10 == 0)
            mRoom.ServerHash(tick, hash);
    }
}

void ChallengeRoom::OnRoomFinished()
{
    if (mHasOutcome)
        return;
    mOutcome = MakeOutcome();
    // Set before the callback runs, so a repeated call cannot hand the outcome on twice, even
    // after a callback that threw.
    mHasOutcome = true;
    if (mLog)
        mLog(fmt::format("challenge room {}: {} for {} ({}:{}, stage {}, tick {})", mRoom.RoomId(),
                         mOutcome.Win ? "won" : "lost", mOrder.AccountId, mOutcome.MyScore,
                         mOutcome.YourScore, mOutcome.StageReached, mOutcome.FinalTick));
    if (!mOrder.OnOutcome)
        return;
    // A failing callback is logged and goes no further, so it does not unwind into the relay that
    // called; the outcome stays readable through Outcome().
    try {
        mOrder.OnOutcome(mOutcome);
    } catch (const std::exception& e) {
        if (mLog)
            mLog(fmt::format("challenge room {}: the outcome was not settled: {}", mRoom.RoomId(), e.what()));
    }
}

// A battle the player left before the machine finished is lost as it stands, whatever its score: leaving
// early cannot keep a base standing.
ChallengeOutcome ChallengeRoom::MakeOutcome() const
{
    ChallengeOutcome out;
    const Torka::BattlePlayStatus& status = mBM->PlayStatus();
    const bool finished = mBM->Finished();
    out.MyScore = status.GetScore(BattleTeam::blue);
    out.YourScore = status.GetScore(BattleTeam::red);
    out.StageReached = mLastStep;
    // Testing `finished` first means that a battle broken off counts as no base standing, even if
    // blue was undefeated at that moment.
    out.MainBaseStanding = finished && !mBM->GetPlayTeam(BattleTeam::blue)->IsDefeated();
    const bool defense = mSetting->ChallengeMode() == Torka::ChallengeMode::defense;
    // Defence ignores the score: a finished battle at 1:3 with blue undefeated is a win. In the
    // other modes the machine's winning team decides, so any result other than blue counts as
    // lost.
    out.Win = finished && (defense ? out.MainBaseStanding : status.GetWinningTeam() == BattleTeam::blue);
    out.FinalTick = mBM->CurrentTick();
    out.Hash = mBM->StateHash().Item2;
    return out;
}

}  // namespace TorkaServer
