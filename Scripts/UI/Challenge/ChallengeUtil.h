// The operations the challenge screens share. Static, without state.
#pragma once

#include "Scripts/Share/BattleDataEnums.h"

#include <memory>
#include <string>

namespace Torka {

struct RewardBoxData;

class ChallengeUtil
{
public:
    // The RewardBoxList row of the crate id for the arena (RewardBoxData::Key: "{arena}_{id}"); none for an
    // empty id or a crate without a row. The challenge screens pass ArenaType::none.
    static std::shared_ptr<const RewardBoxData> GetBoxData(ArenaType arenaType, const std::string& boxId);
};

}  // namespace Torka
