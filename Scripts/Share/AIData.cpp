/*
 * Fills the AI tables of a TorkaGameData from the JSON files of one folder and derives the fields
 * the files do not hold. LoadFolder is the way in: it reads the tables, rejects null or wrongly
 * keyed rows, and then hands over to Process, which parses the conditions and links mapping rows
 * to their rules. Process can also run alone on tables filled elsewhere. The battle datasheet has
 * to be in gameData first, because unit filters expand their group ids from it. Bad data is
 * reported as a DataFileError that names the file.
 */
#include "Scripts/Share/AIData.h"

#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Scripts/Battle/BattleUtilTables.h"
#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/Share/TorkaGameData.h"

#include <fmt/format.h>

#include <string_view>

namespace Torka {

namespace {

namespace fs = std::filesystem;

// Strips spaces and tabs only. The result points into the caller's buffer, so that text must
// outlive it.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The pieces of a comma list, trimmed, empty ones dropped.
std::vector<std::string> CommaList(std::string_view text)
{
    std::vector<std::string> out;
    // "a, ,b" gives "a" and "b": the blank middle piece is trimmed to nothing and skipped.
    for (const std::string_view part : OstrelLib::LExtenstion::Split(text, ','))
        if (const std::string_view piece = Trim(part); !piece.empty())
            out.emplace_back(piece);
    return out;
}

// The enum value of a name (empty: none); DataFileError naming file, row and field otherwise.
template <class E>
E ParseName(const fs::path& file, const std::string& row, std::string_view field, std::size_t i,
            const std::string& text, std::string_view enumName)
{
    // A blank name is allowed and yields the zero value, which is none in the AI enums of
    // AIData.h.
    if (Trim(text).empty())
        return E{};
    if (const auto value = OstrelLib::LEnum<E>::TryParse(Trim(text)))
        return *value;
    throw DataFileError(
        file, fmt::format("$.{}.{}[{}]: \"{}\" is not a value of {}", row, field, i, text, enumName));
}

template <class T> T ReadFile(const fs::path& file)
{
    const std::string text = BattleDataLoader::ReadTextFile(file);
    // Parser exceptions know nothing of the path, so they are rewrapped with it. ReadTextFile
    // stays outside the try and its own errors pass through unchanged.
    try {
        return OstrelLib::LJson::FromJson<T>(text, true, OstrelLib::LJsonRead::Strict);
    } catch (const std::exception& e) {
        throw DataFileError(file, e.what());
    }
}

}  // namespace

AIConditionUnitFilter::AIConditionUnitFilter(const std::string& value,
                                             const DataTable<UnitGroupData>& unitGroups)
{
    Parse(value, unitGroups);
}

void AIConditionUnitFilter::Parse(const std::string& value, const DataTable<UnitGroupData>& unitGroups)
{
    // A filter may be parsed again, and ids left from an earlier value would turn a type filter
    // into an id filter.
    UnitIds.reset();
    if (value.empty()) {
        UnitTypes = UnitTypeBits::all;
        return;
    }
    // The whole text is tried as unit types before it is read as ids, so a text that parses as a
    // type is not looked up as an id.
    const UnitTypeBits bits = OstrelLib::LUtil::ParseEnum<UnitTypeBits>(value);
    if (bits != UnitTypeBits::none) {
        UnitTypes = bits;
        return;
    }
    IdSet ids;
    for (std::string& id : CommaList(value))
        ids.insert(std::move(id));
    // Expansion works on the set in place, so it must run before the set is moved into UnitIds.
    BattleUtil::ExpandGroupIds(ids, &unitGroups);
    UnitIds = std::move(ids);
    // With ids present the type mask should not narrow the choice; 31 sets the five lowest bits.
    UnitTypes = static_cast<UnitTypeBits>(31);
}

namespace AIDataLoader {

const std::vector<std::string>& FileNames()
{
    // The names carry no extension, and LoadFolder spells out its own paths, so a new table has to
    // be added in both places.
    static const std::vector<std::string> names = {
        "AIPredefinedDeckList", "AIControlData",         "AIConditionActionData", "AIConditionMappingData",
        "AIDeployData",         "AICmdrSkillOffsetData", "TutorialBattleAiData"};
    return names;
}

// Expects every row pointer to be non-null, as LoadFolder has checked by then. It can be run again
// on the same tables, since both derived lists are cleared before they are filled.
void Process(const fs::path& dir, TorkaGameData& gameData)
{
    // Stands in when there is no battle datasheet; being static, it can be bound by reference like
    // the real table.
    static const DataTable<UnitGroupData> noGroups;
    const DataTable<UnitGroupData>& groups =
        gameData.BattleDatasheet ? gameData.BattleDatasheet->UnitGroupData : noGroups;

    for (auto& deck : gameData.AIPredefinedDeckList) {
        // Trailing empty entries are dropped.
        for (auto* list : {&deck->cmdrActive, &deck->cmdrPassive, &deck->card})
            while (!list->empty() && list->back().empty())
                list->pop_back();
    }

    const fs::path actionFile = dir / "AIConditionActionData.json";
    for (auto& [id, row] : gameData.AIConditionActionData) {
        auto& action = *row;
        action.parsedCondition.clear();
        // conditionType sets the number of conditions, and the first blank or none entry ends the
        // row. With {"mp", "", "unitHp"} only mp is parsed and unitHp is never reached.
        for (std::size_t i = 0; i < action.conditionType.size(); ++i) {
            if (Trim(action.conditionType[i]).empty())
                break;
            AIConditionActionData::Condition cond;
            cond.conditionType = ParseName<AIConditionType>(actionFile, id, "conditionType", i,
                                                            action.conditionType[i], "AIConditionType");
            if (cond.conditionType == AIConditionType::none)
                break;
            // The other arrays may be shorter than conditionType. A missing element reads as empty
            // text, which becomes the zero enum value, or for value1 a filter on all types.
            auto at = [i](const std::vector<std::string>& v) { return i < v.size() ? v[i] : std::string(); };
            cond.conditionLocType = ParseName<AIConditionLocType>(
                actionFile, id, "conditionLocType", i, at(action.conditionLocType), "AIConditionLocType");
            cond.conditionRelationType = ParseName<TargetTeam>(
                actionFile, id, "conditionRelationType", i, at(action.conditionRelationType), "TargetTeam");
            cond.value1 = at(action.value1);
            cond.value2 = i < action.value2.size() ? action.value2[i] : 0.0f;
            cond.value3 =
                ParseName<AIUpDownType>(actionFile, id, "value3", i, at(action.value3), "AIUpDownType");
            // value1 is parsed as a unit filter whatever the condition type is, while the raw text
            // stays available in cond.value1.
            cond.unitFilter.Parse(cond.value1, groups);
            action.parsedCondition.push_back(std::move(cond));
        }
    }

    const fs::path mappingFile = dir / "AIConditionMappingData.json";
    for (auto& [id, row] : gameData.AIConditionMappingData) {
        row->conditionActions.clear();
        for (const std::string& actionId : CommaList(row->conditionActionId)) {
            const auto found = gameData.AIConditionActionData.find(actionId);
            if (found == gameData.AIConditionActionData.end())
                throw DataFileError(mappingFile,
                                    fmt::format("$.{}.conditionActionId: no rule \"{}\"", id, actionId));
            // The rule is shared by pointer, not copied, so the mapping row sees its parsed
            // conditions. An id listed twice is added twice.
            row->conditionActions.push_back(found->second);
        }
        // Reached with an empty list when the text is blank or holds only commas and spaces.
        if (row->conditionActions.empty())
            throw DataFileError(mappingFile, fmt::format("$.{}.conditionActionId: names no rule", id));
    }
}

void LoadFolder(const fs::path& dir, TorkaGameData& gameData)
{
    // The error_code overloads report trouble through ec, so a bad path ends in a DataFileError
    // and not in a filesystem_error.
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        throw DataFileError(dir, fs::exists(dir, ec) ? "is a file, not a data folder" : "no such folder");
    gameData.AIPredefinedDeckList =
        ReadFile<std::vector<std::shared_ptr<AIDeckData>>>(dir / "AIPredefinedDeckList.json");
    gameData.AIControlData =
        ReadFile<std::vector<std::shared_ptr<Torka::AIControlData>>>(dir / "AIControlData.json");
    gameData.AIConditionActionData =
        ReadFile<DataTable<Torka::AIConditionActionData>>(dir / "AIConditionActionData.json");
    gameData.AIConditionMappingData =
        ReadFile<DataTable<Torka::AIConditionMappingData>>(dir / "AIConditionMappingData.json");
    gameData.AIDeployData = ReadFile<std::shared_ptr<Torka::AIDeployData>>(dir / "AIDeployData.json");
    gameData.AICmdrSkillOffsetData =
        ReadFile<DataTable<Torka::AICmdrSkillOffsetData>>(dir / "AICmdrSkillOffsetData.json");
    gameData.TutorialBattleAiData =
        ReadFile<DataTable<Torka::TutorialBattleAiData>>(dir / "TutorialBattleAiData.json");
    // Rows keyed by their own id.
    auto checkKeys = [&dir](const char* file, const auto& table, auto idOf) {
        // The null test comes first because idOf dereferences the row. Afterwards a row found by
        // key is known to carry that same id.
        for (const auto& [key, row] : table)
            if (!row || idOf(*row) != key)
                throw DataFileError(dir / file, fmt::format("$.{}: the row is not keyed by its own id", key));
    };
    checkKeys("AIConditionActionData.json", gameData.AIConditionActionData, [](auto& r) { return r.id; });
    checkKeys("AIConditionMappingData.json", gameData.AIConditionMappingData, [](auto& r) { return r.id; });
    checkKeys("AICmdrSkillOffsetData.json", gameData.AICmdrSkillOffsetData,
              [](auto& r) { return r.skillId; });
    checkKeys("TutorialBattleAiData.json", gameData.TutorialBattleAiData,
              [](auto& r) { return r.userFaction; });
    // This file holds a single record, not a list, so a JSON null would leave the pointer itself
    // empty.
    if (!gameData.AIDeployData)
        throw DataFileError(dir / "AIDeployData.json", "null where a record is required");
    // Lists have no keys, so the message gives the zero-based position: "$[3]" is the fourth row.
    for (std::size_t i = 0; i < gameData.AIControlData.size(); ++i)
        if (!gameData.AIControlData[i])
            throw DataFileError(dir / "AIControlData.json",
                                fmt::format("$[{}]: null where a row is required", i));
    for (std::size_t i = 0; i < gameData.AIPredefinedDeckList.size(); ++i)
        if (!gameData.AIPredefinedDeckList[i])
            throw DataFileError(dir / "AIPredefinedDeckList.json",
                                fmt::format("$[{}]: null where a row is required", i));
    // Must come last: Process dereferences rows without a null test and needs the rules and
    // mappings both loaded.
    Process(dir, gameData);
}

}  // namespace AIDataLoader
}  // namespace Torka
