// A battle's clock and score: remaining play time, double-MP time, the 30-second notice, the
// sudden-death extension after a tie, each team's score from destroyed bunkers and main bases, the
// finish decision and the state hash of every tick. It is ticked as the last step of the battle tick.
#pragma once

#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <array>
#include <cstdint>

namespace Torka {

class BattleMachine;

// When a team's score last changed and whether it came back from behind.
struct CandidateHistory
{
    OstrelLib::fixfloat RemainTimeLastScore;  // remaining play time at the last score change; 0 until then
    OstrelLib::fixfloat RemainTimeFinished;   // remaining play time when the team destroyed the main base
    bool Reversal = false;                    // it destroyed the main base while trailing by more than one
};

class BattlePlayStatus
{
public:
    explicit BattlePlayStatus(BattleMachine* machine) : mBM(machine) {}

    // From StartBattle: the clock from the style's play time (playTime x 10 + 1 ticks), speed 1, scores 0.
    // InvalidOperationError without a play style.
    void Init();
    // Clock, scores, double-MP, the 30-second notice, victory, state hash; the battle may finish here.
    void Tick();
    // For a time-limited battle sets the remaining ticks to seconds x 10.
    void SetRemainTime(int32_t seconds);
    void UpdateScore();
    // The score of blue or red; OutOfRangeError for another team.
    int32_t GetScore(BattleTeam team) const;
    int32_t& GetScoreRef(BattleTeam team);
    CandidateHistory& GetHistoryRef(BattleTeam team);
    // The team with the higher score, none on a tie.
    BattleTeam GetWinningTeam() const;
    void FinishGame();

    bool TimeLimited() const { return mTimeLimited; }
    int32_t RemainTick() const { return mRemainTick; }
    bool DoubleMP() const { return mDoubleMP; }
    bool SuddenDeath() const { return mSuddenDeath; }
    OstrelLib::fixfloat MPSpeed() const { return mMPSpeed; }
    int32_t StateHashValue() const { return mStateHash; }
    const CandidateHistory& HistoryBlue() const { return mHistoryBlue; }
    const CandidateHistory& HistoryRed() const { return mHistoryRed; }
    // Remaining ticks x SecondPerTick (300 ticks read as 29.99725 s); 0 without a time limit or once
    // the battle is finished.
    OstrelLib::fixfloat RemainTime() const;

private:
    void UpdateScoreForTeam(BattleTeam team);
    void CheckDoubleMP();
    void CheckRemainThirtySec();
    void CheckVictory();
    void UpdateStateHash();
    // Remaining ticks x SecondPerTick.
    OstrelLib::fixfloat RemainSeconds() const;

    BattleMachine* mBM;
    bool mTimeLimited = false;
    int32_t mRemainTick = 0;
    bool mRemainThirtySec = false;
    bool mDoubleMP = false;
    bool mSuddenDeath = false;
    OstrelLib::fixfloat mMPSpeed = OstrelLib::fixfloat::One;
    std::array<int32_t, 2> mScore{};  // blue, red
    int32_t mStateHash = 0;
    CandidateHistory mHistoryBlue;
    CandidateHistory mHistoryRed;
};

}  // namespace Torka
