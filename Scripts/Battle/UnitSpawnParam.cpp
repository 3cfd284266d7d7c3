#include "Scripts/Battle/UnitSpawnParam.h"

#include "Scripts/Battle/BattleMachine.h"

#include "Externals/OstrelLib/LExtension.h"

#include <charconv>

namespace Torka {

namespace {

// A count text as a 32-bit integer; 1 when it is empty or not an integer.
int32_t ParseCount(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size())
        return 1;
    return value;
}

std::vector<std::string_view> Split(std::string_view s, char delimiter)
{
    std::vector<std::string_view> parts;
    while (true) {
        const auto pos = s.find(delimiter);
        parts.push_back(s.substr(0, pos));
        if (pos == std::string_view::npos)
            return parts;
        s.remove_prefix(pos + 1);
    }
}

}  // namespace

UnitSpawnParam::UnitSpawnParam(std::string_view spawnExpr)
{
    for (const auto group : Split(spawnExpr, '+')) {
        const auto alternatives = Split(group, '|');
        for (const auto alternative : alternatives) {
            const auto star = alternative.find('*');
            const auto left = OstrelLib::LExtenstion::TrimAsciiBlanks(alternative.substr(0, star));
            const int32_t count =
                star == std::string_view::npos
                    ? 1
                    : ParseCount(OstrelLib::LExtenstion::TrimAsciiBlanks(alternative.substr(star + 1)));
            const auto id = OstrelLib::LExtenstion::TrimAsciiBlanks(left.substr(0, left.find('(')));
            mUnitSpawnInfos.push_back({std::string(id), count, static_cast<int32_t>(alternatives.size())});
        }
    }
}

std::vector<UnitSpawnParam::UnitSpawnInfo> UnitSpawnParam::GetUnits(BattleMachine& machine) const
{
    std::vector<UnitSpawnInfo> units;
    std::size_t start = 0;
    while (start < mUnitSpawnInfos.size()) {
        const int32_t siblings = mUnitSpawnInfos[start].SiblingCount;
        const int32_t pick = machine.Random().RandIndex(siblings);
        units.push_back(mUnitSpawnInfos.at(start + static_cast<std::size_t>(pick)));
        start += static_cast<std::size_t>(siblings);
    }
    return units;
}

UnitSpawnParam::UnitSpawnInfo UnitSpawnParam::GetOneUnit(BattleMachine& machine) const
{
    const auto units = GetUnits(machine);
    return units.empty() ? UnitSpawnInfo{} : units.front();
}

void UnitSpawnParam::GetUnitIds(IdSet& set) const
{
    for (const auto& item : mUnitSpawnInfos)
        set.insert(item.Id);
}

UnitSpawnParam::UnitSpawnInfo UnitSpawnParam::GetFirstUnit() const
{
    return mUnitSpawnInfos.front();  // parsing always yields at least one item
}

}  // namespace Torka
