#include "Server/ChallengeRoom.h"

#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Share/ZetagoAI.h"
#include "Server/RelayBattleRoom.h"

#include <stdexcept>

namespace TorkaServer {

class ChallengeRoom::SeatInput
{
};

ChallengeRoom::ChallengeRoom(RelayBattleRoom& room, ChallengeRoomOrder order,
                             std::shared_ptr<const Torka::TorkaGameData> gameData, LogFn log)
    : mRoom(room), mOrder(std::move(order)), mGameData(std::move(gameData)), mLog(std::move(log))
{
}

ChallengeRoom::~ChallengeRoom() = default;

}  // namespace TorkaServer
