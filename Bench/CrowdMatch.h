// A lasting crowd for the field-size bench and the way-point search tests: the stress match's decks on a
// copy of the project's tables in which nothing dies (every unit's hit points x 1000) and MP never runs
// out, one card every tick, the players taking turns, each lane in turn.
#pragma once

#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Share/BattleDataLoader.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace Torka::CrowdMatch {

// The battle tables of battleDataDir, changed so that nothing dies and MP never runs out.
inline std::shared_ptr<BattleDatasheet> DurableData(const std::filesystem::path& battleDataDir)
{
    auto sheet = BattleDataLoader::LoadFolder(battleDataDir);
    for (auto& [id, unit] : sheet->UnitData)
        for (int32_t& hp : unit->hp)
            hp = std::min(hp, 1000000) * 1000;
    for (auto& [id, cost] : sheet->CostData) {
        cost->mpStartPoint = cost->mpMaxPoint = 1000000;
        cost->mpRecoverySpeed = 0.1f;
    }
    return sheet;
}

// The stress match (dataDir's "stress_match.json") with one card on every tick up to lastTick.
inline HeadlessMatch LaneMatch(const BattleDatasheet& sheet, const std::filesystem::path& dataDir,
                               int32_t lastTick, const std::string& name)
{
    MatchFileData data = OstrelLib::LJson::FromJson<MatchFileData>(
        BattleDataLoader::ReadTextFile(dataDir / "stress_match.json"), true, OstrelLib::LJsonRead::Strict);
    data.Commands.clear();
    for (int32_t tick = 1; tick <= lastTick; ++tick) {
        MatchFileCommand c;
        c.Tick = tick;
        c.Player = tick % 2;
        c.Slot = (tick / 2) % 4;
        const bool left = (tick / 2) % 2 == 0;
        c.X = left ? -7.0f : 7.0f;
        c.Y = c.Player == 0 ? -6.0f : 6.0f;
        // The stress match's entrances of each side and lane.
        c.Entrance = c.Player == 0 ? (left ? 8 : 10) : (left ? 11 : 9);
        data.Commands.push_back(c);
    }
    return HeadlessMatch::FromData(data, sheet, name);
}

}  // namespace Torka::CrowdMatch
