/*
 * Holds the log text in memory, one string per type, and joins it with the counters into a report
 * that OnFinish stores in a static string, which outlives the battle and is overwritten by the
 * next one.
 */
#include "Scripts/Battle/BattleDebug.h"

#include "Externals/OstrelLib/LJson.h"

namespace Torka {

BattleDebug::BattleDebug()
{
    mLogMsg[static_cast<std::size_t>(Type::Normal)].reserve(0x40000);
    mLogMsg[static_cast<std::size_t>(Type::Input)].reserve(0x4000);
}

std::string& BattleDebug::Buffer(Type type)
{
    // The unsigned cast lets one comparison catch both ends: a type of -1 becomes 4294967295.
    const auto index = static_cast<uint32_t>(type);
    if (index >= mLogMsg.size())
        throw OstrelLib::OutOfRangeError("BattleDebug: no log of type " +
                                         OstrelLib::LEnum<Type>::ToString(type));
    return mLogMsg[index];
}

std::string BattleDebug::GetAllMsg() const
{
    std::string all;
    all += "===[ Normal Log ]===\r\n";
    all += GetMsg(Type::Normal);
    all += "\r\n";
    all += "===[ Input Log ]===\r\n";
    all += GetMsg(Type::Input);
    all += "===[ Stat ]===\r\n";
    all += OstrelLib::LJson::ToJson(mStat, true);
    return all;
}

void BattleDebug::OnFinish()
{
    LastBattleLog() = GetAllMsg();
}

std::string& BattleDebug::LastBattleLog()
{
    static std::string lastBattleLog;
    return lastBattleLog;
}

}  // namespace Torka
