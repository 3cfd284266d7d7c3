// The operations the challenge screens share. Static, without state.
#pragma once

#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/TorkaGameData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Host {
class ClipPlayer;
}

namespace Torka {

struct RewardBoxData;

class ChallengeUtil
{
public:
    // Plays the clip on the panel's animation, queued after the current one while another plays; when
    // given, onFinished runs once the clip's length has passed from now. Nothing at all (onFinished never
    // runs) without an animation or a clip of that name.
    static void PlayAniQueue(Host::ClipPlayer* ani, const std::string& aniName,
                             std::function<void()> onFinished);
    // The RewardBoxList row of the crate id for the arena (RewardBoxData::Key: "{arena}_{id}"); none for an
    // empty id or a crate without a row. The challenge screens pass ArenaType::none.
    static std::shared_ptr<const RewardBoxData> GetBoxData(ArenaType arenaType, const std::string& boxId);
    // The localised title of the mode ("Challenge.<Mode>Index.MainTitle"); empty for none and unknown values.
    static std::string GetChallengeModeTitle(ChallengeMode mode);
    // A crate's gold as the reward panels show it: the one amount, or "{0} - {1}" of its range.
    static std::string RewardGoldText(const RewardBoxData& box);
    // The system text "CardCount" with the count.
    static std::string CardCountText(int32_t count);
    // The smallest first entry cost over every challenge that has a cost list; INT32_MAX when none has.
    static int32_t MinEnterCost();
};

}  // namespace Torka
