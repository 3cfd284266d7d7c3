// The cook's refusals of the crate tables, and the project's crate tables as they are authored.
#include "Scripts/Share/RewardBoxDataCheck.h"
#include "Battle/ProjectFiles.h"
#include "OstrelLib/TempFolder.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace Torka {
namespace {

// One grade, one crate of 4 cards with 1 + 1 + 1 guaranteed.
std::shared_ptr<TorkaGameData> RewardBoxFixture()
{
    // The smallest tables that pass the check. The row's key repeats its arena and grade, the
    // grade exists in BoxGradeData, and the minimums 1 + 1 + 1 = 3 stay below the total of 4,
    // which leaves room for a case to break one rule at a time.
    auto data = std::make_shared<TorkaGameData>();
    auto grade = std::make_shared<BoxGradeData>();
    grade->grade = "rare";
    data->BoxGradeData["rare"] = grade;
    auto box = std::make_shared<RewardBoxData>();
    box->arena = ArenaType::arena_2;
    box->grade = "rare";
    box->totalCardCount = 4;
    box->fixOpen = {{1, 2}, {1, 1}, {1, 1}};
    data->RewardBoxList["arena_2_rare"] = box;
    return data;
}

TEST(RewardBoxDataCheck, EachFaultNamesTheFileRowAndField)
{
    // A case applies one change to a fresh fixture and names the start of the expected complaint
    // after the folder: file, row key and field.
    struct Case
    {
        const char* name;
        std::function<void(TorkaGameData&)> fault;
        const char* message;  // nullptr: passes
    };
    const Case cases[] = {
        {"sound", [](TorkaGameData&) {}, nullptr},
        {"minimums equal to the total",
         [](TorkaGameData& d) { d.RewardBoxList["arena_2_rare"]->totalCardCount = 3; }, nullptr},
        {"grade without a row", [](TorkaGameData& d) { d.RewardBoxList["arena_2_rare"]->grade = "legend"; },
         "RewardBoxList.json: $.arena_2_rare.grade: \"legend\" is not in BoxGradeData"},
        {"minimums above the total",
         [](TorkaGameData& d) {
             // Only the third minimum grows, so the sum becomes 1 + 1 + 3 = 5 against a total of
             // 4. With the total lowered to 3 instead, the sum is equal to it and still passes.
             d.RewardBoxList["arena_2_rare"]->fixOpen[2] = {3, 3};
         },
         "RewardBoxList.json: $.arena_2_rare.fixOpen: the minimums add up to 5, more than totalCardCount 4"},
        {"null row", [](TorkaGameData& d) { d.RewardBoxList["arena_3_rare"] = nullptr; },
         "RewardBoxList.json: $.arena_3_rare: null where a row is required"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, because the faults change rows in place through shared
        // pointers.
        const auto data = RewardBoxFixture();
        c.fault(*data);
        if (c.message == nullptr) {
            EXPECT_NO_THROW(RewardBoxDataCheck::Check("Datasheet", *data)) << c.name;
            continue;
        }
        try {
            RewardBoxDataCheck::Check("Datasheet", *data);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DataFileError& e) {
            // The folder name handed to Check comes first in the message, so the expected text is
            // put behind "Datasheet/" before the search.
            EXPECT_NE(std::string(e.what()).find(std::string("Datasheet/") + c.message), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

TEST(RewardBoxDataCheck, TheCookRefusesACrateWhoseGuaranteedCardsExceedItsTotal)
{
    OstrelTest::TempFolder temp;
    // The cook runs on a copy of the real tables, so the crate table is the one thing changed and
    // the project's own folder stays as it is.
    std::filesystem::copy(Torka::Test::kDatasheetDir, temp.Path() / "Datasheet",
                          std::filesystem::copy_options::recursive);
    {
        // Opening the stream empties the copied file, and the inner block closes it again. Without
        // that block the text could still sit in the stream's buffer when the cook reads the file.
        std::ofstream out(temp.Path() / "Datasheet" / "RewardBoxList.json");
        // The guaranteed cards add up to 2 + 1 + 0 = 3 while the crate holds 2.
        out << R"({"arena_1_rare": {"arena": "arena_1", "grade": "rare", "totalCardCount": 2,
                   "fixOpen": [{"min": 2, "max": 2}, {"min": 1, "max": 1}, {"min": 0, "max": 0}]}})";
    }
    try {
        DatasheetCook::Cook(temp.Path());
        FAIL() << "no error";
    } catch (const DataFileError& e) {
        // The text is checked as well as the type, since a DataFileError about some other table
        // would prove nothing about this rule.
        EXPECT_NE(std::string(e.what()).find(
                      "RewardBoxList.json: $.arena_1_rare.fixOpen: the minimums add up to 3"),
                  std::string::npos)
            << e.what();
    }
}

// Every arena has the crates the lobby names; draft crates carry the Epic variant from arena 8 on; the
// challenge rewards' crates of no arena exist.
TEST(RewardBoxDataCheck, TheProjectTablesHoldEveryArenasCrates)
{
    const auto data = DatasheetCook::ReadTables(Torka::Test::kDataDir);
    // An empty arena table would let the loop below pass without checking a single crate, and the
    // two reward rows are dereferenced inside it, so these stop the test first.
    ASSERT_FALSE(data->ArenaData.empty());
    ASSERT_TRUE(data->BasicRewardData);
    ASSERT_TRUE(data->MedalRewardData);
    // Six grades are looked up per arena. Two of them are read from the basic and medal reward
    // rows, so renaming a grade there without adding crates for it fails here.
    for (const auto& [arena, row] : data->ArenaData)
        for (const std::string& grade :
             {data->BasicRewardData->boxGrade, data->MedalRewardData->boxGrade, std::string("normal"),
              std::string("rare"), std::string("epic"), std::string("draft")})
            EXPECT_TRUE(data->RewardBoxList.contains(RewardBoxData::Key(arena, grade)))
                << RewardBoxData::Key(arena, grade);
    EXPECT_TRUE(data->RewardBoxList.contains("arena_1_basic")) << "the battle tab's free crates";
    for (const char* key : {"none_normal", "none_rare", "none_epic", "none_draft"})
        EXPECT_TRUE(data->RewardBoxList.contains(key)) << key;
    // The third fixOpen entry is the one that changes between arenas 7 and 8, from no guaranteed
    // card to one.
    EXPECT_EQ(data->RewardBoxList.at("arena_8_draft")->fixOpen.at(2).min, 1);
    EXPECT_EQ(data->RewardBoxList.at("arena_7_draft")->fixOpen.at(2).min, 0);
    // Crates are looked up by a key made of arena and grade, such as "arena_2_rare". A row stored
    // under a key that differs from its own fields would be found under the wrong name or not at
    // all.
    for (const auto& [key, box] : data->RewardBoxList)
        EXPECT_EQ(box->KeySelect(), key);
    ASSERT_TRUE(data->RewardBoxFxData.contains("FX_DropDust_Lobby"));
}

}  // namespace
}  // namespace Torka
