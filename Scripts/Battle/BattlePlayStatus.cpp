/*
 * Keeps the battle clock and the two scores and decides when the battle ends. Init must run first,
 * since the time limit comes from the play style. Each tick lowers the clock, rescores both teams,
 * fires the one-time events, judges victory and hashes the outcome, in that order, so every
 * decision rests on the scores of the same tick.
 */
#include "Scripts/Battle/BattlePlayStatus.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/StateHash.h"

#include <any>

namespace Torka {

using OstrelLib::fixfloat;

namespace {
// seconds x 10 in 32 bits, wrapping like the data's own integers.
int32_t TicksOf(int32_t seconds)
{
    return static_cast<int32_t>(static_cast<uint32_t>(seconds) * static_cast<uint32_t>(Const::TickPerSecond));
}

int32_t AddWrap(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

std::size_t TeamSlot(BattleTeam team)
{
    if (team != BattleTeam::blue && team != BattleTeam::red)
        throw OstrelLib::OutOfRangeError("play status: no score for team " +
                                         OstrelLib::LEnum<BattleTeam>::ToString(team));
    // Blue is 1 and red 2 in the enum, giving slots 0 and 1.
    return static_cast<std::size_t>(team) - 1;
}
}  // namespace

void BattlePlayStatus::Init()
{
    const BattlePlayStyle* style = mBM->StyleData();
    if (!style)
        throw OstrelLib::InvalidOperationError("BattlePlayStatus.Init: the battle has no play style");
    mTimeLimited = style->playTime > 0;
    // One extra tick, because Tick lowers the clock before checking it: 180 s start at 1801 and
    // the first Tick leaves 1800.
    mRemainTick = AddWrap(TicksOf(style->playTime), 1);
    mMPSpeed = fixfloat::One;
    mRemainThirtySec = false;
    mDoubleMP = false;
    mSuddenDeath = false;
    mScore = {0, 0};
    mHistoryBlue = CandidateHistory{};
    mHistoryRed = CandidateHistory{};
}

void BattlePlayStatus::Tick()
{
    if (mTimeLimited)
        mRemainTick = AddWrap(mRemainTick, -1);
    UpdateScoreForTeam(BattleTeam::blue);
    UpdateScoreForTeam(BattleTeam::red);
    CheckDoubleMP();
    CheckRemainThirtySec();
    CheckVictory();
    UpdateStateHash();
}

void BattlePlayStatus::SetRemainTime(int32_t seconds)
{
    // Adds no extra tick, and events that have already fired stay fired even if the time goes up
    // again.
    if (mTimeLimited)
        mRemainTick = TicksOf(seconds);
}

void BattlePlayStatus::UpdateScore()
{
    UpdateScoreForTeam(BattleTeam::blue);
    UpdateScoreForTeam(BattleTeam::red);
}

int32_t BattlePlayStatus::GetScore(BattleTeam team) const
{
    return mScore[TeamSlot(team)];
}

int32_t& BattlePlayStatus::GetScoreRef(BattleTeam team)
{
    return mScore[TeamSlot(team)];
}

CandidateHistory& BattlePlayStatus::GetHistoryRef(BattleTeam team)
{
    return TeamSlot(team) == 0 ? mHistoryBlue : mHistoryRed;
}

BattleTeam BattlePlayStatus::GetWinningTeam() const
{
    if (mScore[0] > mScore[1])
        return BattleTeam::blue;
    if (mScore[1] > mScore[0])
        return BattleTeam::red;
    return BattleTeam::none;
}

void BattlePlayStatus::FinishGame()
{
    mBM->FinishBattle();
}

fixfloat BattlePlayStatus::RemainSeconds() const
{
    return Const::SecondPerTick * mRemainTick;
}

fixfloat BattlePlayStatus::RemainTime() const
{
    if (!mTimeLimited || mBM->Finished())
        return fixfloat::Zero;
    return RemainSeconds();
}

void BattlePlayStatus::UpdateScoreForTeam(BattleTeam team)
{
    // A team scores by what its opponent has lost.
    const BattlePlayTeam& opponent = *mBM->GetPlayTeam(team)->OpponentPlayTeam();
    CandidateHistory& history = GetHistoryRef(team);
    int32_t& score = GetScoreRef(team);
    int32_t newScore = 0;
    if (opponent.IsDefeated()) {
        // Must precede the score update, as it compares the score from before the win: 0 against 2
        // is a reversal, 1 against 2 is not.
        history.Reversal = GetScore(opponent.Team()) - score > 1;
        const fixfloat t = RemainSeconds();
        history.RemainTimeFinished = t;
        // Zero means no earlier score was recorded, so the winning moment counts as the last score
        // too.
        if (history.RemainTimeLastScore.IsZero())
            history.RemainTimeLastScore = t;
        newScore = Const::MaxTowerScore;
    } else {
        newScore = opponent.DeadBunkerCount();
    }
    if (newScore == score)
        return;
    // The winning score does not overwrite the time of an earlier bunker.
    if (newScore != Const::MaxTowerScore)
        history.RemainTimeLastScore = RemainSeconds();
    score = newScore;
    mBM->Renderer()->OnPlayerScoreChanged(team, score);
}

void BattlePlayStatus::CheckDoubleMP()
{
    // The flag lets this fire once. A doubleTime of 60 triggers when 600 ticks remain, not at 601.
    if (!mTimeLimited || mDoubleMP || mRemainTick > TicksOf(mBM->StyleData()->doubleTime))
        return;
    mDoubleMP = true;
    mMPSpeed = fixfloat::FromFloat(mBM->StyleData()->doubleSpeed);
    mBM->Renderer()->OnGameEvent(BattlePlayEvent::DoubleMP, std::any(mMPSpeed));
    mBM->LogNormal("Double-MP Time");
}

void BattlePlayStatus::CheckRemainThirtySec()
{
    // 300 ticks are 30 s at ten ticks a second.
    if (!mTimeLimited || mRemainThirtySec || mRemainTick > 300)
        return;
    mRemainThirtySec = true;
    mBM->Renderer()->OnGameEvent(BattlePlayEvent::RemainThirtySec, std::any());
}

void BattlePlayStatus::CheckVictory()
{
    // A defeated team ends the battle whatever the clock says, even without a time limit.
    if (mBM->GetPlayTeam(BattleTeam::blue)->IsDefeated() || mBM->GetPlayTeam(BattleTeam::red)->IsDefeated()) {
        FinishGame();
        return;
    }
    // In sudden death the first lead decides, without waiting for the overtime to run out.
    if (mSuddenDeath && mScore[0] != mScore[1]) {
        FinishGame();
        return;
    }
    if (!mTimeLimited || mRemainTick > 0)
        return;
    const int32_t overTime = mBM->StyleData()->overTime;
    // Only a tie enters overtime, and the flag allows it once; a second tie at zero falls through
    // to FinishGame.
    if (mScore[0] == mScore[1] && !mSuddenDeath && overTime > 0) {
        mSuddenDeath = true;
        // Added to what is left, normally 0, so 60 s of overtime gives 600 ticks.
        mRemainTick = AddWrap(mRemainTick, TicksOf(overTime));
        mBM->Renderer()->OnGameEvent(BattlePlayEvent::SuddenDeath, std::any());
        mBM->LogNormal("Sudden-Death Time");
        return;
    }
    FinishGame();
}

void BattlePlayStatus::UpdateStateHash()
{
    // Taken after CheckVictory, so Finished is read after any FinishGame call of this tick.
    mStateHash = StateHash::Encode(mBM->Field().HPSum(), mBM->Finished(), mScore[0], mScore[1]);
}

}  // namespace Torka
