/*
 * Small stateless lookups and text builders for the challenge screens, plus one helper that plays
 * a clip and schedules a callback after it. The text builders and the cost query read the global
 * string table and game data on each call. When those are absent they fall back to something
 * displayable or comparable, such as a key, a bare number or INT32_MAX, so callers need no null
 * check of their own.
 */
#include "Scripts/UI/Challenge/ChallengeUtil.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/ClipPlayer.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaContext.h"
#include "Scripts/System/TorkaString.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

namespace Torka {

void ChallengeUtil::PlayAniQueue(Host::ClipPlayer* ani, const std::string& aniName,
                                 std::function<void()> onFinished)
{
    const Host::ClipState* state = ani != nullptr ? ani->GetState(aniName) : nullptr;
    if (state == nullptr)
        return;
    if (ani->IsPlaying())
        ani->PlayQueued(aniName);
    else
        ani->Play(aniName);
    if (!onFinished)
        return;
    // The application's context outlives the panel; without one (a bare scene) the animation hosts it.
    Host::Component* host = Context();
    if (host == nullptr)
        host = ani;
    OstrelLib::Engine::LExtenstionScene::DelayedCall(host, state->Length(), std::move(onFinished));
}

std::shared_ptr<const RewardBoxData> ChallengeUtil::GetBoxData(ArenaType arenaType, const std::string& boxId)
{
    if (boxId.empty())
        return nullptr;
    return DataUtil::GetRewardBoxDataOrNull(boxId, arenaType);
}

std::string ChallengeUtil::RewardGoldText(const RewardBoxData& box)
{
    // A fixed amount is shown once: 50 and 50 give "50", while 50 and 80 give "50 - 80".
    if (box.gold.min == box.gold.max)
        return std::to_string(box.gold.min);
    return fmt::format("{0} - {1}", box.gold.min, box.gold.max);
}

std::string ChallengeUtil::CardCountText(int32_t count)
{
    const OstrelLib::LStringParam param = OstrelLib::LStringParam::Create("CardCount", count);
    TorkaString* strings = String();
    // A missing string table or an empty text both fall back to the bare number, so the count
    // still shows.
    std::string text = strings != nullptr ? strings->SystemText("CardCount", &param) : std::string();
    return !text.empty() ? text : std::to_string(count);
}

std::string ChallengeUtil::GetChallengeModeTitle(ChallengeMode mode)
{
    const char* key = nullptr;
    switch (mode) {
    case ChallengeMode::deck:
        key = "Challenge.DeckIndex.MainTitle";
        break;
    case ChallengeMode::defense:
        key = "Challenge.DefenseIndex.MainTitle";
        break;
    case ChallengeMode::totalWar:
        key = "Challenge.TotalWarIndex.MainTitle";
        break;
    case ChallengeMode::dozadiRid:
        key = "Challenge.DozadiRidIndex.MainTitle";
        break;
    default:
        return {};
    }
    const TorkaString* strings = String();
    // Without a string table the key itself is returned, so an empty result only ever stands for a
    // mode with no case above.
    return strings != nullptr ? strings->Get(key) : std::string(key);
}

int32_t ChallengeUtil::MinEnterCost()
{
    int32_t minCost = INT32_MAX;
    const auto& data = GetGameData();
    // INT32_MAX also comes back when the game data is not loaded, so a caller comparing a medal
    // count with it finds nothing affordable.
    if (data == nullptr)
        return minCost;
    for (const auto& [id, row] : data->ChallengeData) {
        if (row == nullptr || row->enterCostChallengeMedal.empty())
            continue;
        const std::vector<std::string> costs = OstrelLib::LExtenstion::ParseCSV(row->enterCostChallengeMedal);
        if (costs.empty())
            continue;
        // Only the first cost of each row counts: rows starting with 30 and 20 give 20. A first
        // entry that does not parse counts as 0 and so pulls the minimum down to 0.
        minCost = std::min(minCost, OstrelLib::LNumberParse::ParseInt<int32_t>(costs.front()).value_or(0));
    }
    return minCost;
}

}  // namespace Torka
