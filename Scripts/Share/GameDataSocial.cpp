#include "Scripts/Share/GameDataSocial.h"

#include "Externals/OstrelLib/LMath.h"
#include "Scripts/Share/TorkaGameData.h"

namespace Torka {

namespace {
float CommanderPassRate()
{
    const auto& data = GetGameData();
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

int32_t CardGiveAndTakeData::GetAdjustedLimitCount(bool hasCommanderPass, int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= giveLimit.size())
        return 0;
    const int32_t limit = giveLimit[static_cast<std::size_t>(index)];
    if (!hasCommanderPass)
        return limit;
    return OstrelLib::LMath::Round(CommanderPassRate() * static_cast<float>(limit));
}

}  // namespace Torka
