/*
 * Keeps the process's single game-data pointer in a function-local static, which the getters read
 * and SetGameData replaces. It also holds the list of server-only tables and builds deck step
 * keys.
 */
#include "Scripts/Share/TorkaGameData.h"

#include <fmt/format.h>

#include <algorithm>

namespace Torka {

const std::vector<std::string_view>& HideOnClientTables()
{
    static const std::vector<std::string_view> tables = {
        "DefaultAccountSetData", "DefaultCardSetData", "RewardBoxCycle",
        "BonusBoxCycle",         "AdjustCardData",     "CorpsRankPointData",
        "CardShopData",          "FreeRewardCycle",    "CardShopSimulationData",
        "RunSimulatorData",      "BoxSimulationData",  "MatchPoolData",
        "RankPointReduceData",   "AIPoolData",         "AINickNameData",
        "ChallengeAiNickData",   "NoticeMail"};
    return tables;
}

bool IsHideOnClient(std::string_view table)
{
    return std::ranges::find(HideOnClientTables(), table) != HideOnClientTables().end();
}

std::string ChallengeDeckModeData::Key(std::string_view _id, int32_t _step)
{
    return fmt::format("{}_{}", _id, _step);
}

namespace {
std::shared_ptr<TorkaGameData>& GameDataSlot()
{
    static std::shared_ptr<TorkaGameData> slot;
    return slot;
}
}  // namespace

const std::shared_ptr<TorkaGameData>& GetGameData()
{
    return GameDataSlot();
}

const BattleDatasheet* LoadedBattleDatasheet()
{
    // The result is a non-owning pointer: it stays valid only while something still holds the
    // sheet, so don't keep it across SetGameData.
    const auto& data = GetGameData();
    return data ? data->BattleDatasheet.get() : nullptr;
}

void SetGameData(std::shared_ptr<TorkaGameData> gameData)
{
    // References returned earlier by GetGameData see the new pointer; a caller that needs the old
    // data must hold its own shared_ptr copy.
    GameDataSlot() = std::move(gameData);
}

TorkaGameData::TorkaGameData() = default;
TorkaGameData::~TorkaGameData() = default;
// Copying shares the tables held by shared_ptr instead of cloning them.
TorkaGameData::TorkaGameData(const TorkaGameData&) = default;
TorkaGameData::TorkaGameData(TorkaGameData&&) noexcept = default;
TorkaGameData& TorkaGameData::operator=(const TorkaGameData&) = default;
TorkaGameData& TorkaGameData::operator=(TorkaGameData&&) noexcept = default;

}  // namespace Torka
