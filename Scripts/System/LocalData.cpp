/*
 * Fills in and hands out per-faction state and flips single flags of the device-local document,
 * leaving storage to LocalDataSerializer. Set and Toggle change the bit in memory first and then
 * store the whole document, so a failed save leaves memory ahead of the store. CurrFactData fills
 * gaps before its lookup, so merely asking for an entry can add some.
 */
#include "Scripts/System/LocalData.h"

#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/System/LocalDataSerializer.h"

namespace Torka {

FactionDataMap NewFactionData()
{
    FactionDataMap map;
    for (Faction faction : BattleUtil::AllFactions)
        map.emplace(faction, PerFactionData{});
    return map;
}

bool LocalData::Save() const
{
    return LocalDataSerializer::Save(*this);
}

void LocalData::EnsurePerFactionData()
{
    for (Faction faction : BattleUtil::AllFactions)
        if (FactionData.find(faction) == FactionData.end())
            FactionData.emplace(faction, PerFactionData{});
}

PerFactionData* LocalData::CurrFactData(Faction currentFaction)
{
    EnsurePerFactionData();
    auto found = FactionData.find(currentFaction);
    return found != FactionData.end() ? &found.value() : nullptr;
}

namespace LocalBitFlagsExt {

namespace {

// The runtime's 64-bit shift takes its count modulo 64.
uint64_t Bit(LocalBitFlags flag)
{
    // The one must be 64 bits wide: Guide_Start is 32 and gives 1 << 32, beyond a 32-bit integer.
    return uint64_t{1} << (static_cast<uint32_t>(flag) & 63u);
}

}  // namespace

bool Get(const LocalData& data, LocalBitFlags flag)
{
    return (data.BitFlags & Bit(flag)) != 0;
}

bool Set(LocalData& data, LocalBitFlags flag, bool value)
{
    if (value)
        data.BitFlags |= Bit(flag);
    else
        data.BitFlags &= ~Bit(flag);
    return data.Save();
}

bool Toggle(LocalData& data, LocalBitFlags flag)
{
    data.BitFlags ^= Bit(flag);
    return data.Save();
}

}  // namespace LocalBitFlagsExt

}  // namespace Torka
