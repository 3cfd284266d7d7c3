// The server's seat of a challenge battle: a battle machine of the relay's own, built from the room's match
// information over the server's tables and set up as a client sets its machine up (the room setting, the
// challenge's mode), fed each closed frame of the room as a client is. In deck and total-war rooms the
// battle AI plays player 1 on that machine and its commands join the room's open frame as a player's
// C_Command does; in defence rooms player 1 is the machine's scripted sequence. The machine's hashes are
// the room's record: a player's ping that differs gets S_WrongHash. When the battle ends, the outcome
// comes from this machine alone and is handed once to the order's callback.
#pragma once

#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Share/MatchInfoData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Torka {
class BattleMachine;
class BattleRoomSetting;
class ZetagoAI;
struct TorkaGameData;
}  // namespace Torka

namespace TorkaServer {

class RelayBattleRoom;

// How a challenge battle ended, from the server's machine; the player's side is player index 0.
struct ChallengeOutcome
{
    bool Win = false;
    int32_t MyScore = 0;
    int32_t YourScore = 0;
    int32_t StageReached = 0;  // the step of the last scripted sequence run (defence), 0 for none
    bool MainBaseStanding = false;
    int32_t FinalTick = 0;
    int32_t Hash = 0;
};

struct ChallengeRoomOrder
{
    std::string AccountId;
    // Player 0 the account, player 1 the seat the server plays; Setting the room setting string.
    Torka::MatchInfoData Match;
    std::string AIDeckId;
    // On the relay's thread, once.
    std::function<void(const ChallengeOutcome&)> OnOutcome;
};

class ChallengeRoom
{
public:
    static constexpr int32_t SeatIndex = 1;
    using LogFn = std::function<void(const std::string& line)>;

    // Checks the order against the tables (two players with decks, a challenge setting of a known
    // challenge and mode set); std::invalid_argument naming what is wrong. Attaches itself to `room`,
    // which must outlive it.
    ChallengeRoom(RelayBattleRoom& room, ChallengeRoomOrder order,
                  std::shared_ptr<const Torka::TorkaGameData> gameData, LogFn log = {});
    ~ChallengeRoom();
    ChallengeRoom(const ChallengeRoom&) = delete;
    ChallengeRoom& operator=(const ChallengeRoom&) = delete;

    // Called by the relay once the room's battle has ended: works the outcome out and hands it on.
    void OnRoomFinished();

    const Torka::BattleMachine& Machine() const { return *mBM; }
    // Whether the battle AI plays the seat (deck and total war), or the scripted sequence does (defence).
    bool UsesAI() const { return mUsesAI; }
    bool HasOutcome() const { return mHasOutcome; }
    const ChallengeOutcome& Outcome() const { return mOutcome; }
    // The seat's work so far: the last tick run, the seconds spent running the ticks (machine and AI, and
    // the AI's share), and the commands the AI issued.
    int32_t LastTick() const { return mTick; }
    double SeatSeconds() const { return mSeatSeconds; }
    double AISeconds() const { return mAISeconds; }
    int32_t SeatCommands() const { return mSeatCommands; }

private:
    class SeatInput;

    void OnFrameClosed(int32_t frame, const std::vector<uint8_t>& records);
    void RunTo(int32_t lastTick);
    ChallengeOutcome MakeOutcome() const;

    RelayBattleRoom& mRoom;
    ChallengeRoomOrder mOrder;
    std::shared_ptr<const Torka::TorkaGameData> mGameData;
    LogFn mLog;
    std::unique_ptr<Torka::BattleRoomSetting> mSetting;
    std::unique_ptr<Torka::BattleMachine> mBM;
    Torka::BattleCommand::CommandQueue mQueue;
    std::unique_ptr<SeatInput> mInput;
    std::unique_ptr<Torka::ZetagoAI> mAI;
    bool mUsesAI = false;
    int32_t mTick = -1;  // the last tick run; a client's machine also starts at tick 0
    int32_t mLastStep = 0;
    int32_t mSeatCommands = 0;
    double mSeatSeconds = 0;
    double mAISeconds = 0;
    bool mHasOutcome = false;
    ChallengeOutcome mOutcome;
};

}  // namespace TorkaServer
