// The robot that plays one player of an online battle room without a person: before each room tick it
// ticks a battle AI (ZetagoAI) whose commands go out through the room's packet manager, or issues that
// player's commands of a match file at their ticks. When the packet manager gives a command up, the AI's
// pending card is cleared, so that it goes on choosing.
#pragma once

#include "Scripts/Battle/HeadlessBattle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Torka {

class ClientBattleRoom;
class LockstepRoom;
class ZetagoAI;

class BattleRobot
{
public:
    // An AI for the room's local player.
    static std::unique_ptr<BattleRobot> WithAI(ClientBattleRoom& room);
    // The room's player's commands of a match (in issue order).
    static std::unique_ptr<BattleRobot> WithScript(ClientBattleRoom& room, const HeadlessMatch& match);
    ~BattleRobot();

    // Commands the script could not issue (a card not in the hand).
    int32_t Skipped() const { return mSkipped; }

private:
    explicit BattleRobot(ClientBattleRoom& room);
    void BeforeTick(int32_t tick);
    void IssueScript(int32_t tick);

    ClientBattleRoom& mRoom;
    std::weak_ptr<LockstepRoom> mRoomLife;  // the hub may clear the room before the robot goes
    std::unique_ptr<ZetagoAI> mAI;
    bool mUseAI = false;
    std::vector<HeadlessMatch::Command> mScript;
    std::size_t mNext = 0;
    int32_t mSkipped = 0;
};

}  // namespace Torka
