/*
 * Loads the project's own AI tables and checks them as a whole, then damages copies of them to
 * check the errors. LoadProject is the way in for both: it takes the battle tables from the source
 * tree and the AI tables from a folder of the caller's choice. The last test builds unit filters
 * straight from text and the sheet's unit groups.
 */
#include "OstrelLib/TempFolder.h"

#include "Scripts/Share/AIData.h"
#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Torka {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(TORKA_SOURCE_DIR) / "Data";

// Only the AI tables come from gameDir. The battle tables are always the project's, so a damaged
// copy can fail only in the AI loader.
std::shared_ptr<TorkaGameData> LoadProject(const fs::path& gameDir = kData / "Datasheet")
{
    auto data = std::make_shared<TorkaGameData>();
    data->BattleDatasheet = BattleDataLoader::LoadFolder(kData / "Datasheet" / "BattleDatasheet");
    AIDataLoader::LoadFolder(gameDir, *data);
    return data;
}

TEST(AIDataLoader, TheProjectsDataCoversEverySkillScoreAndResolvesEveryRule)
{
    const auto data = LoadProject();
    int32_t next = 0;  // the rows cover 0.. without a gap, in order
    for (const auto& row : data->AIControlData) {
        // Both ends of a range belong to it: after a row ending at 99 the next must start at 100.
        // A gap, an overlap or a row out of order breaks the chain.
        EXPECT_EQ(row->matchRankPointRange.min, next);
        next = row->matchRankPointRange.max + 1;
    }
    EXPECT_GE(next, 100000);
    for (const auto& [id, mapping] : data->AIConditionMappingData) {
        EXPECT_FALSE(mapping->conditionActions.empty()) << id;
        // A mapping is keyed by a card or a commander skill, and an id found in neither table
        // would never apply.
        EXPECT_TRUE(data->BattleDatasheet->CardData.contains(id) ||
                    data->BattleDatasheet->CmdrSkillData.contains(id))
            << id;
    }
    const auto& rule = *data->AIConditionActionData.at("lowOwnBunker");
    ASSERT_EQ(rule.parsedCondition.size(), 2u);
    EXPECT_EQ(rule.parsedCondition[0].conditionType, AIConditionType::bunkerCondition);
    EXPECT_EQ(rule.parsedCondition[0].conditionRelationType, TargetTeam::ally);
    EXPECT_EQ(rule.parsedCondition[1].conditionType, AIConditionType::mp);
    EXPECT_EQ(rule.parsedCondition[1].value3, AIUpDownType::up);
}

TEST(AIDataLoader, BadRowsAreErrorsNamingFileAndRow)
{
    struct Case
    {
        const char* file;
        std::string from, to;
        const char* message;
    } cases[] = {
        {"AIConditionActionData.json", "\"unitCount\"", "\"unitCounts\"",
         "AIConditionActionData.json: $.massedInfantry.conditionType[0]: \"unitCounts\" is not a value of "
         "AIConditionType"},
        {"AIConditionActionData.json", "\"enemy\"", "\"foe\"",
         "$.massedInfantry.conditionRelationType[0]: \"foe\""},
        {"AIConditionMappingData.json", "\"conditionActionId\": \"massedInfantry\"",
         "\"conditionActionId\": \"massedInfantry,nope\"",
         "$.US_Howitzer.conditionActionId: no rule \"nope\""},
        {"AIConditionMappingData.json", "\"conditionActionId\": \"enemyArmor\"",
         "\"conditionActionId\": \" , \"", "$.US_Bazooka.conditionActionId: names no rule"},
        {"AIControlData.json", "\"waitUserPlayProb\"", "\"waitUserPlayProbability\"", "AIControlData.json"},
    };
    // Each case damages a fresh copy, so one edit cannot cause or hide the error of the next.
    for (const Case& c : cases) {
        OstrelTest::TempFolder temp;
        fs::copy(kData / "Datasheet", temp.Path(), fs::copy_options::recursive);
        const fs::path file = temp.Path() / c.file;
        std::string text = BattleDataLoader::ReadTextFile(file);
        const auto at = text.find(c.from);
        // If the project's data no longer contains the text to replace, the case would test
        // nothing, so it stops here.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the loader reads it.
        std::ofstream(file) << text;
        try {
            LoadProject(temp.Path());
            ADD_FAILURE() << "no error for " << c.to;
        } catch (const DataFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(AIConditionUnitFilter, ByTypeOrByIdsWithGroupsExpanded)
{
    const auto sheet = BattleDataLoader::LoadFolder(kData / "Datasheet" / "BattleDatasheet");
    struct Case
    {
        const char* value;
        int32_t types;
        bool ids;
    } cases[] = {
        {"", 15, false}, {"armor", 6, false}, {"infantry,heavy", 5, false}, {"US_Jeep, GE_Puma", 31, true}};
    // The types are bits: "armor" gives 2 + 4, "infantry,heavy" gives 1 + 4, and empty text gives
    // all four, 15. A list of ids gives 31 and fills UnitIds, with blanks after a comma ignored.
    for (const Case& c : cases) {
        const AIConditionUnitFilter filter(c.value, sheet->UnitGroupData);
        EXPECT_EQ(static_cast<int32_t>(filter.UnitTypes), c.types) << c.value;
        EXPECT_EQ(filter.UnitIds.has_value(), c.ids) << c.value;
    }
    const AIConditionUnitFilter group("Infantry_All", sheet->UnitGroupData);
    ASSERT_TRUE(group.UnitIds);
    EXPECT_EQ(group.UnitIds->size(), 16u);
    EXPECT_TRUE(group.UnitIds->contains("GO_Explorer"));
    // The group's name is replaced by its 16 members and does not stay in the set as an id.
    EXPECT_FALSE(group.UnitIds->contains("Infantry_All"));
}

}  // namespace
}  // namespace Torka
