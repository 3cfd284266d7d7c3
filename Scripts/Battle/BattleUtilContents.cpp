/*
 * Answers whether contents are open and which events run, from the loaded game data. The
 * Is...Opened checks fetch a row with GetContentsOpenData and let CheckContentsOpen judge it,
 * while the event queries find a row and test it with EventInfo::IsProgress. Missing game data,
 * rows or factions lead to a closed or empty answer, not an error.
 */
#include "Scripts/Battle/BattleUtilContents.h"

#include "Externals/OstrelLib/LNumberParse.h"
#include "Scripts/Battle/BattleUtilKey.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/TorkaGameData.h"

namespace Torka::BattleUtil {

namespace {

// Returns the mapped pointer by value, so a shared row stays alive for the caller. A missing key
// and a stored null look the same.
template <class Table, class Key>
auto FindRow(const Table& table, const Key& key) -> typename Table::mapped_type
{
    const auto it = table.find(key);
    return it == table.end() ? nullptr : it->second;
}

bool IsCategoryOpened(const AccountFaction* faction, ContentsOpenCategory category)
{
    // The temporary shared pointer lives until the end of the full expression, so the raw pointer
    // is valid throughout the check. Passing none selects the faction's own arena.
    return CheckContentsOpen(faction, GetContentsOpenData(category, "").get(), ArenaType::none);
}

// The first event row of the type, in table order.
std::shared_ptr<EventData> FirstEventOfType(EventModeType type)
{
    const auto& gameData = GetGameData();
    if (gameData == nullptr)
        return nullptr;
    for (const auto& [id, row] : gameData->EventData)
        if (row != nullptr && row->type == type)
            return row;
    return nullptr;
}

std::shared_ptr<EventData> QueryEventInProgress(EventModeType type, int32_t timeZone)
{
    auto row = FirstEventOfType(type);
    // The last argument is the margin in seconds; only QueryGemSaleRate passes one of its own.
    if (row != nullptr && EventInfo::IsProgress(*row, timeZone, 0))
        return row;
    return nullptr;
}

}  // namespace

std::shared_ptr<ContentsOpenData> GetContentsOpenData(ContentsOpenCategory category, std::string_view value)
{
    const auto& gameData = GetGameData();
    if (gameData == nullptr)
        return nullptr;
    return FindRow(gameData->ContentsOpenData, ContentsOpenData::Key(category, value));
}

std::shared_ptr<CmdrOpenData> GetCmdrOpenData(std::string_view prefix, int32_t number)
{
    const auto& gameData = GetGameData();
    if (gameData == nullptr)
        return nullptr;
    return FindRow(gameData->CmdrOpenData, ConcatIdLv(prefix, number));
}

bool CheckContentsOpen(const AccountFaction* faction, const ContentsOpenData* row, ArenaType checkArena)
{
    // This comes before the condition, so even a row that is open to everyone is closed without a
    // faction.
    if (faction == nullptr || row == nullptr)
        return false;
    if (checkArena == ArenaType::none)
        checkArena = faction->ArenaNum;
    switch (row->openCondition) {
    case ContentsOpenCondition::none:
    case ContentsOpenCondition::tutorialClear:
        return true;
    case ContentsOpenCondition::factionLevel:
        return faction->FactionLevel.Level >= row->openConditionValue;
    case ContentsOpenCondition::factionArena:
        // Arenas are compared by their numeric enum values, so the rule depends on the order of
        // ArenaType.
        return static_cast<int32_t>(checkArena) >= row->openConditionValue;
    }
    // Reached only by conditions the switch does not list, so a new one stays closed until it gets
    // a case.
    return false;
}

bool IsShopOpened(const AccountFaction* faction)
{
    return IsCategoryOpened(faction, ContentsOpenCategory::shop);
}

bool IsCorpsOpened(const AccountFaction* faction)
{
    return IsCategoryOpened(faction, ContentsOpenCategory::corps);
}

bool IsChallengeOpened(const AccountFaction* faction)
{
    return IsCategoryOpened(faction, ContentsOpenCategory::challenge);
}

bool IsCmdrPresetOpened(const AccountFaction* faction)
{
    return IsCategoryOpened(faction, ContentsOpenCategory::cmdrPreset);
}

bool IsLendLeaseOpened(const AccountFaction* faction)
{
    if (faction == nullptr)
        return false;
    return IsCategoryOpened(faction, ContentsOpenCategory::lendLease);
}

bool IsAceOpened(const AccountFaction* faction)
{
    // Needed here because AceInfo is read before the shared check, which has its own null test.
    if (faction == nullptr)
        return false;
    // A faction with a season stays open whatever the row says, even when there is no row.
    if (faction->AceInfo.Season != 0)
        return true;
    return IsCategoryOpened(faction, ContentsOpenCategory::ace);
}

int32_t GetCardShopSlot(const AccountFaction* faction, ArenaType highestArena)
{
    // Counting down returns the largest open count. Each row is judged alone: if the row for 6 is
    // open, 6 is returned even when the row for 5 is closed.
    for (int32_t slots = 6; slots >= 4; --slots) {
        const auto row = GetContentsOpenData(ContentsOpenCategory::cardShopSlot, std::to_string(slots));
        // When highestArena is none, the check falls back to the faction's own arena.
        if (CheckContentsOpen(faction, row.get(), highestArena))
            return slots;
    }
    return 3;
}

std::shared_ptr<EventData> GetActiveEvent(const EventInfo* eventInfo, int32_t timeZone)
{
    const auto& gameData = GetGameData();
    if (eventInfo == nullptr || eventInfo->IsEmpty() || gameData == nullptr)
        return nullptr;
    for (const auto& id : eventInfo->Events2) {
        // An id without a row is skipped, and the search goes on with the next joined event.
        auto row = FindRow(gameData->EventData, id);
        if (row != nullptr && DataUtil::IsRushEvent(row->type) && EventInfo::IsProgress(*row, timeZone, 0))
            return row;
    }
    return nullptr;
}

std::optional<std::string> QueryMedalChangeEventGrade(int32_t timeZone)
{
    if (const auto row = QueryEventInProgress(EventModeType::medalRewardChange, timeZone))
        return row->value;
    return std::nullopt;
}

std::shared_ptr<EventData> QueryTorkaPassEvent(int32_t timeZone)
{
    return QueryEventInProgress(EventModeType::torkaPass, timeZone);
}

std::shared_ptr<EventData> QueryCommanderPassEvent(int32_t timeZone)
{
    return QueryEventInProgress(EventModeType::commanderPass, timeZone);
}

std::shared_ptr<EventData> QueryLendLeaseEpicEvent(int32_t timeZone)
{
    return QueryEventInProgress(EventModeType::lendLeaseEpic, timeZone);
}

float QueryGemSaleRate(int32_t timeZone, int32_t marginSec)
{
    const auto row = FirstEventOfType(EventModeType::gemSale);
    // A result of 0 therefore stands for no running sale as well as for a value that does not
    // parse.
    if (row == nullptr || !EventInfo::IsProgress(*row, timeZone, marginSec))
        return 0;
    return OstrelLib::LNumberParse::ParseFloat(row->value).value_or(0.0f);
}

}  // namespace Torka::BattleUtil
