/*
 * Works out card donation limits from a row's own numbers and the commander pass rate, which is
 * fetched from the shared game data on each call that needs it. The daily point limit never falls
 * below its unscaled value, while the limits per index take the scaled result as it is, even for a
 * rate under 1.
 */
#include "Scripts/Share/GameDataSocial.h"

#include "Externals/OstrelLib/LMath.h"
#include "Scripts/Share/TorkaGameData.h"

namespace Torka {

namespace {
float CommanderPassRate()
{
    const auto& data = GetGameData();
    // With no game data or no pass row loaded, 1 leaves the limits unscaled.
    return data && data->CommanderPassData ? data->CommanderPassData->giveUnitCountAdjustRate : 1.0f;
}
}  // namespace

int32_t CardGiveAndTakeData::GetDailyGiveMaxPoint(bool hasCommanderPass) const
{
    if (!hasCommanderPass)
        return dailyGiveMaxPoint;
    const int32_t scaled =
        OstrelLib::LMath::Round(CommanderPassRate() * static_cast<float>(dailyGiveMaxPoint));
    return std::max(dailyGiveMaxPoint, scaled);
}

namespace {

int32_t CardGiveAndTakeAdjusted(const std::vector<int32_t>& limits, bool hasCommanderPass, int32_t index,
                                float rate)
{
    // An index outside the list yields 0 with or without a pass.
    if (index < 0 || static_cast<std::size_t>(index) >= limits.size())
        return 0;
    const int32_t limit = limits[static_cast<std::size_t>(index)];
    if (!hasCommanderPass)
        return limit;
    return OstrelLib::LMath::Round(rate * static_cast<float>(limit));
}

}  // namespace

int32_t CardGiveAndTakeData::GetAdjustedLimitCount(bool hasCommanderPass, int32_t index) const
{
    return CardGiveAndTakeAdjusted(giveLimit, hasCommanderPass, index,
                                   hasCommanderPass ? CommanderPassRate() : 1.0f);
}

int32_t CardGiveAndTakeData::GetAdjustedTakeLimitCount(bool hasCommanderPass, int32_t index) const
{
    return CardGiveAndTakeAdjusted(takeLimit, hasCommanderPass, index,
                                   hasCommanderPass ? CommanderPassRate() : 1.0f);
}

}  // namespace Torka
