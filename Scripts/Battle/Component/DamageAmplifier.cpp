/*
 * Scales a weapon's attack by how often it has hit in a row, with tick and count packed into one
 * integer per weapon. AdjustAtk renews the entry on each ramping hit, while Entry just reads it.
 */
#include "Scripts/Battle/Component/DamageAmplifier.h"

#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <algorithm>

namespace Torka {

using OstrelLib::fixfloat;

fixfloat DamageAmplifier::AdjustAtk(fixfloat atk, const WeaponInst* weapon, int32_t currentTick)
{
    if (!weapon)
        return atk;
    const WeaponData& data = *weapon->data;
    if (data.amplifyRate == 0.0f || data.amplifySec == 0.0f)
        return atk;
    // A new entry starts as 0, so the first hit gets count 1 whichever branch is taken below.
    int32_t& entry = mAmplifies[weapon->Handle()];
    const auto packed = static_cast<uint32_t>(entry);
    const auto last = static_cast<int32_t>(packed & 0xFFFFu);
    const uint32_t count = packed >> 16;
    const int64_t elapsed = int64_t{currentTick} - last;
    const uint32_t newCount =
        elapsed > BattleUtil::SecondToTick(fixfloat::FromFloat(data.amplifySec)) ? 1u : count + 1u;
    // Tick 300 with count 3 is stored as 3 x 65536 + 300 = 196908.
    entry = static_cast<int32_t>(static_cast<uint32_t>(currentTick) | (newCount << 16));
    // The product is taken in float before the conversion: 0.1 x 3 becomes 0.3f, raw 19660.
    const float steps = static_cast<float>(std::max<int64_t>(0, int64_t{newCount} - 1));
    fixfloat bonus = fixfloat::FromFloat(data.amplifyRate * steps);
    // At rate 0.1 the fourth hit adds about 0.3, so 100 becomes about 130; with a maximum of 0.2
    // it stays near 120.
    bonus = bonus.Min(fixfloat::FromFloat(data.amplifyMax));
    return atk * (fixfloat(1) + bonus);
}

int32_t DamageAmplifier::Entry(const WeaponInst* weapon) const
{
    if (!weapon)
        return 0;
    const auto found = mAmplifies.find(weapon->weak_from_this());
    return found == mAmplifies.end() ? 0 : found->second;
}

}  // namespace Torka
