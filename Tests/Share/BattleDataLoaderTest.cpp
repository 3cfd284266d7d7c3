/*
 * Loads the battle tables, first as the project has them and then from temporary copies in which a
 * table has been changed, and compares the loader's error text word for word. DataFolderCopy holds
 * such a copy: Replace edits a file as plain text, and LoadError loads the folder and returns the
 * message, or an empty string when the load succeeds. A test therefore makes a copy, changes it,
 * and loads it last. The patterns and messages quote names, values and positions from the
 * project's own tables, so an edit of that data can break a case while the loader is unchanged.
 */
#include "OstrelLib/TempFolder.h"

#include "Scripts/Share/BattleDataLoader.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Tests run in the source root, where the project's data lives.
namespace Torka {
namespace {

namespace fs = std::filesystem;

// Source of the copies and the folder of the plain load. The tests write to copies and leave this
// folder as it is.
const fs::path kBattleDir = fs::path("Data") / "Datasheet" / "BattleDatasheet";

void WriteText(const fs::path& file, const std::string& text)
{
    // Binary mode writes the line ends as given. In text mode Windows would turn each "\n" into
    // two characters and shift the offsets that some messages contain. An existing file is
    // overwritten.
    std::ofstream out(file, std::ios::binary);
    // The stream closes when the function returns, so the whole text is on disk before the loader
    // opens the file.
    out << text;
}

// A copy of the project's data folder that a test may spoil.
struct DataFolderCopy
{
    OstrelTest::TempFolder temp;

    DataFolderCopy()
    {
        // Copies the folder flat, by file name. copy_file throws if the target exists or the entry
        // is no regular file, so a leftover table or a new subfolder in the data stops the test
        // here instead of giving a mixed copy.
        for (const auto& entry : fs::directory_iterator(kBattleDir))
            fs::copy_file(entry.path(), temp.Path() / entry.path().filename());
    }
    // Takes the table's name without extension, the form that the case tables use.
    fs::path File(const std::string& table) const { return temp.Path() / (table + ".json"); }
    // Replaces the first `from` of the table's file by `to`. Without `from`, `to` is the whole text, or, when
    // both are objects of rows, its rows come before the table's own.
    void Replace(const std::string& table, const char* from, const std::string& to) const
    {
        // The edit works on text and not on parsed JSON, so a case can also produce what is no
        // JSON at all, such as a member without its comma.
        std::string text = BattleDataLoader::ReadTextFile(File(table));
        if (!from) {
            // Finds the first row's start, or the closing brace when the table is empty. In a text
            // without a brace find returns npos, and adding 1 wraps to 0, so the search just
            // starts at the front; the next line then rules that text out.
            const auto own = text.find_first_not_of(" \t\r\n", text.find('{') + 1);
            // Both texts have to begin with the brace itself, without space before it. The test
            // against npos also guards the index into the text on the next line.
            const bool rows = to.starts_with('{') && text.starts_with('{') && own != std::string::npos;
            // Joins the two objects by dropping the last brace of the new rows: {"A": 1} put
            // before {"B": 2} gives {"A": 1, "B": 2} with a line break after the comma. The
            // table's own rows stay, so ids that other tables take from it can still be found. An
            // empty table is replaced as a whole, because the joined text would end in a comma
            // before the brace, which is no valid JSON.
            if (rows && text[own] != '}')
                text = to.substr(0, to.rfind('}')) + ",\n" + text.substr(own);
            else
                text = to;
            WriteText(File(table), text);
            return;
        }
        // The first match counts, so a pattern that occurs in many rows changes the first of them
        // in file order. That is why "hp" and "moveSpeed" cases report US_Rifleman. A row inserted
        // or moved ahead of it in the data would shift them.
        const auto at = text.find(from);
        // A pattern that the data no longer contains must not pass in silence, as the case would
        // then run on an unspoiled table. The exception is no DataFileError and is thrown outside
        // LoadError, so it ends the test and names the pattern and the table.
        if (at == std::string::npos)
            throw std::runtime_error("no " + std::string(from) + " in " + table);
        // The length of the pattern is cut out, so the new text may be longer or shorter.
        text.replace(at, std::string_view(from).size(), to);
        WriteText(File(table), text);
    }
    // The message of the DataFileError that loading the folder throws; empty when it throws none.
    std::string LoadError() const
    {
        // Turns the exception into text that can be compared. Other exception types are not caught
        // here and fail the running test.
        try {
            BattleDataLoader::LoadFolder(temp.Path());
        } catch (const DataFileError& e) {
            return e.what();
        }
        // Empty stands for a successful load, which is what the tests of accepted data compare
        // with.
        return {};
    }
};

// An effect file of one moveSpeed effect "Burn" with the condition.
std::string Effect(const char* condition, const char* value)
{
    // fmt reads doubled braces as plain ones, so the two single pairs are the places for the
    // condition and its value. Both go in unescaped and must hold no quote or backslash. The row
    // has a matching id and a valid type, which leaves the condition as the one thing to refuse.
    return fmt::format(
        R"({{"Burn": {{"id": "Burn", "type": "moveSpeed", "condition": "{}", "conditionValue": "{}"}}}})",
        condition, value);
}

// Loads the project's folder directly, without a copy. The list of table names is compared as a
// vector, so a changed order fails as well as an added or removed table.
TEST(BattleDataLoader, TheProjectDataLoads)
{
    const auto sheet = BattleDataLoader::LoadFolder(kBattleDir);
    // The hash stored at load has to come out again when it is computed from the loaded sheet.
    EXPECT_EQ(sheet->Hash, BattleDataLoader::DataHash(*sheet));
    // Rules out the case in which the line above compares two zeros.
    EXPECT_NE(sheet->Hash, 0);
    ASSERT_TRUE(sheet->Indices);
    // One file per listed table of the datasheet, in listing order.
    EXPECT_EQ(
        BattleDataLoader::TableNames(),
        (std::vector<std::string>{"UnitData", "WeaponData", "CardData", "CardSkillData", "CmdrCategoryData",
                                  "CmdrSkillData", "EffectData", "BattlePlayStyle", "CostData",
                                  "TeamPlayData", "BattleCommonData", "MapDesignData", "UnitGroupData"}));
}

// Each case spoils one file of a fresh copy and gives the whole message after the file's path.
// A commander skill row "Rally" of US_Hartley with the members given.
std::string Skill(const std::string& members)
{
    // The id matches the key and the category exists, so a case breaks only what it passes in. The
    // members follow a comma and must not be empty, or the text would not be valid JSON.
    return R"({"Rally": {"id": "Rally", "category": "US_Hartley", )" + members + "}}";
}

// Some cases hold two faults and so fix the order of the checks. The first demolition row has no
// chance and also names the missing "Smoke"; the chance is reported, and "Smoke" comes up only
// once the value is [0.5]. The "Burn" row with the chainEffect has no type either, yet the chain
// is reported. In "Burn -> Fog" both ids are missing and the left one is named. Reordering checks
// in the loader changes these messages.
TEST(BattleDataLoader, ABadFileIsNamedWithThePlaceAndWhatIsWrong)
{
    // The place in a message is a path from the document's root, written as a dollar sign. A table
    // of rows gives the row's key and then the member, as in $.US_Rifleman.hp[0], with entries
    // counted from 0. A table that is a single record starts with the member, as in
    // $.contentStatus, and a table that is a list starts with the item's index, as in $[2].linkto.
    const struct
    {
        // Also the file that the message has to name. For an unknown id that is the table holding
        // the reference, not the one searched: a missing weapon of a unit is reported in UnitData,
        // with WeaponData mentioned in the text.
        const char* table;
        // Often a pattern such as "id": "US_Rifleman", serves as an anchor: the replacement
        // repeats it and adds one optional member, so the rest of the row stays valid. The
        // EffectData case that replaces the opening brace puts a row in front of the file's rows
        // by hand and ends in a comma for that reason. The BattlePlayStyle case that replaces
        // "normal" changes the key and leaves the id, so the two disagree.
        const char* from;  // none: the whole text
        // Unit lists are split at a comma, a plus or a bar, with a count after a star.
        // "US_Jeep|US_Ghost*2" gives US_Jeep and two US_Ghost, and the second id is refused;
        // "US_Jeep+" ends in an item without an id. Designated shots are split at the plus and
        // counted from 0. Whether an empty entry is allowed depends on the column: in a weapon's
        // effectId it is skipped and the "Burn" after it is reported, while changePrimaryWeapon
        // refuses the empty entry itself.
        std::string to;
        // Compared whole, after the path and a colon, so the wording is fixed too. A misspelt name
        // close to a known one gets a suggestion, as moveSped does; "spaceship", close to none,
        // gets the list of members. Syntax errors show up where the parser stumbles: with the
        // comma after 10 removed, that is the start of the next line's text and not the end of the
        // damaged line.
        const char* message;
    } cases[] = {
        // The text itself.
        {"CostData", "\"mpMaxPoint\": 10,", "\"mpMaxPoint\": 10",
         "malformed JSON at line 6, column 5 (offset 84): syntax error"},
        {"UnitData", "\"moveSpeed\": 1.6,", "\"moveSped\": 1.6,",
         "$.US_Rifleman.moveSped: unknown member (did you mean \"moveSpeed\"?)"},
        {"UnitData", "\"type\": \"infantry\"", "\"type\": \"spaceship\"",
         "$.US_Rifleman.type: \"spaceship\" names no member of UnitType (one of: infantry, light, heavy, "
         "building, object)"},
        {"UnitData", "\"hp\": [160,", "\"hp\": [\"many\",",
         "$.US_Rifleman.hp[0]: expected an integer, found a string"},
        {"TeamPlayData", "\"contentStatus\": \"hide\"", "\"contentStatus\": \"hidden\"",
         "$.contentStatus: \"hidden\" names no member of ContentStatus (did you mean \"hide\"?)"},
        {"MapDesignData", "\"linkTo\": \"side\"", "\"linkto\": \"side\"",
         "$[2].linkto: unknown member (did you mean \"linkTo\"?)"},
        // Rows and their keys.
        {"UnitData", "\"id\": \"US_Rifleman\"", "\"id\": \"US_Rifle\"",
         "$.US_Rifleman: the row's id is \"US_Rifle\", not its key"},
        {"UnitData", "\"_index\": 3,", "\"_index\": 2,",
         "$.US_Gunner._index: 2 is the index of US_Rifleman too"},
        {"CardData", "\"_index\": 0,", "\"_index\": -1,", "$.US_Rifleman._index: -1 is negative"},
        // Every id column.
        {"UnitData", "\"weapon\": \"US_Rifleman_Gun\"", "\"weapon\": \"US_Nothing\"",
         "$.US_Rifleman.weapon: \"US_Nothing\" is not in WeaponData"},
        {"UnitData", "\"id\": \"US_Rifleman\",", "\"id\": \"US_Rifleman\", \"secondWeapon\": \"US_Nothing\",",
         "$.US_Rifleman.secondWeapon: \"US_Nothing\" is not in WeaponData"},
        {"UnitData", "\"id\": \"US_Rifleman\",", "\"id\": \"US_Rifleman\", \"squadWeapon\": \"US_Nothing\",",
         "$.US_Rifleman.squadWeapon: \"US_Nothing\" is not in WeaponData"},
        {"UnitData", "\"id\": \"US_Rifleman\",",
         "\"id\": \"US_Rifleman\", \"weaponIdOnDeath\": \"US_Nothing\",",
         "$.US_Rifleman.weaponIdOnDeath: \"US_Nothing\" is not in WeaponData"},
        {"UnitData", "\"id\": \"US_Rifleman\",",
         "\"id\": \"US_Rifleman\", \"spawnOnDeathUnit\": \"US_Jeep|US_Ghost*2\",",
         "$.US_Rifleman.spawnOnDeathUnit: \"US_Ghost\" of \"US_Jeep|US_Ghost*2\" is not in UnitData"},
        {"UnitData", "\"id\": \"US_Rifleman\",", "\"id\": \"US_Rifleman\", \"trainingUnit\": \"US_Ghost\",",
         "$.US_Rifleman.trainingUnit: \"US_Ghost\" of \"US_Ghost\" is not in UnitData"},
        {"UnitData", "\"id\": \"US_Rifleman\",", "\"id\": \"US_Rifleman\", \"trainingUnit\": \"US_Jeep\",",
         "$.US_Rifleman.trainingSeconds: 0 is not above 0 for a training unit"},
        {"UnitData", "\"id\": \"US_Rifleman\",",
         "\"id\": \"US_Rifleman\", \"trainingUnit\": \"US_Jeep\", \"trainingSeconds\": -1.5,",
         "$.US_Rifleman.trainingSeconds: -1.5 is not above 0 for a training unit"},
        {"UnitData", "\"id\": \"US_Rifleman\",",
         "\"id\": \"US_Rifleman\", \"spawnOnArriveUnit\": \"US_Jeep*-1\",",
         "$.US_Rifleman.spawnOnArriveUnit: the count -1 of \"US_Jeep*-1\" is negative"},
        {"UnitData", "\"id\": \"US_Rifleman\",",
         "\"id\": \"US_Rifleman\", \"spawnOnEngageUnit\": \"US_Jeep+\",",
         "$.US_Rifleman.spawnOnEngageUnit: \"US_Jeep+\" has an item without a unit id"},
        {"UnitData", "\"id\": \"US_Rifleman\",", "\"id\": \"US_Rifleman\", \"effectIds\": \"Burn\",",
         "$.US_Rifleman.effectIds: \"Burn\" of \"Burn\" is not in EffectData"},
        {"WeaponData", "\"id\": \"US_Rifleman_Gun\",",
         "\"id\": \"US_Rifleman_Gun\", \"effectId\": [\"\", \"Burn\"],",
         "$.US_Rifleman_Gun.effectId[1]: \"Burn\" is not in EffectData"},
        {"WeaponData", "\"id\": \"US_Rifleman_Gun\",",
         "\"id\": \"US_Rifleman_Gun\", \"beforeEffectId\": [\"Burn\"],",
         "$.US_Rifleman_Gun.beforeEffectId[0]: \"Burn\" is not in EffectData"},
        {"WeaponData", "\"id\": \"US_Rifleman_Gun\",",
         "\"id\": \"US_Rifleman_Gun\", \"selfEffectId\": \"Burn\",",
         "$.US_Rifleman_Gun.selfEffectId: \"Burn\" is not in EffectData"},
        {"WeaponData", "\"id\": \"US_Rifleman_Gun\",",
         "\"id\": \"US_Rifleman_Gun\", \"spawnUnit\": \"US_Ghost\",",
         "$.US_Rifleman_Gun.spawnUnit: \"US_Ghost\" of \"US_Ghost\" is not in UnitData"},
        {"WeaponData", "\"id\": \"US_Rifleman_Gun\",",
         "\"id\": \"US_Rifleman_Gun\", \"supplySquad\": \"US_Rifleman,US_Ghost\",",
         "$.US_Rifleman_Gun.supplySquad: \"US_Ghost\" of \"US_Rifleman,US_Ghost\" is not in UnitData"},
        {"CardData", "\"unit\": \"US_Gunner*2\"", "\"unit\": \"US_Ghost*2\"",
         "$.US_Gunner.unit: \"US_Ghost\" of \"US_Ghost*2\" is not in UnitData"},
        {"CardData", "\"id\": \"US_Jeep\",", "\"id\": \"US_Jeep\", \"cardSkillId\": \"Storm\",",
         "$.US_Jeep.cardSkillId: \"Storm\" is not in CardSkillData"},
        {"CardData", "\"cardType2\": \"normal\",\n    \"id\": \"US_Jeep\"",
         "\"cardType2\": 7,\n    \"id\": \"US_Jeep\"",
         "$.US_Jeep.cardType2: 7 is no CardType2 (normal 0, mirror 1, spell 2)"},
        {"CardSkillData", nullptr,
         R"({"Storm": {"id": "Storm", "skillType": "weaponAttack", "actionType": "ground", "value3": "US_Nothing"}})",
         "$.Storm.value3: \"US_Nothing\" is not in WeaponData"},
        {"CardSkillData", nullptr, R"({"Storm": {"id": "Storm", "effectId": "Burn"}})",
         "$.Storm.effectId: \"Burn\" is not in EffectData"},
        {"CmdrSkillData", nullptr, R"({"Rally": {"id": "Rally", "category": "US_Nobody"}})",
         "$.Rally.category: \"US_Nobody\" is not in CmdrCategoryData"},
        {"CmdrSkillData", nullptr,
         R"({"Rally": {"id": "Rally", "category": "US_Hartley", "showMarkForUnitId": "X"}})",
         "$.Rally.showMarkForUnitId: \"X\" is not in UnitData"},
        {"CmdrSkillData", nullptr,
         R"({"Rally": {"id": "Rally", "category": "US_Hartley", "effectId": "Burn"}})",
         "$.Rally.effectId: \"Burn\" is not in EffectData"},
        // Commander skills: a class for the kind, the weapons of the strikes, the spawn expressions.
        {"CmdrSkillData", nullptr, Skill(R"("skillType": "none")"),
         "$.Rally.skillType: \"none\" has no skill class"},
        // The cards of a change pair; an item of three pieces is ignored.
        {"CmdrSkillData", nullptr,
         Skill(R"("skillType": "changeCard", "value3": "US_Jeep->US_Nope->US_Gunner, US_Jeep => US_Nope")"),
         "$.Rally.value3: \"US_Nope\" of the change \"US_Jeep\" -> \"US_Nope\" is not in CardData"},
        {"CmdrSkillData", nullptr,
         Skill(
             R"("skillType": "applyEffect", "effectId": "SU_Desant_Bandage", "value3": "Infantry_All, US_Ghost")"),
         "$.Rally.value3: \"US_Ghost\" of \"Infantry_All, US_Ghost\" is no CmdrTargetBase name and not in "
         "UnitData or UnitGroupData"},
        {"CmdrSkillData", nullptr,
         Skill(R"("skillType": "spawnEffect", "effectId": "SU_Desant_Bandage", "value3": "mainSide")"),
         "$.Rally.value3: \"mainSide\" of \"mainSide\" is not in UnitData or UnitGroupData"},
        {"CmdrSkillData", nullptr, Skill(R"("skillType": "effectLane")"),
         "$.Rally.effectId: the kind hands out an effect and names none"},
        {"CmdrSkillData", nullptr,
         Skill(R"("skillType": "weaponAttack", "actionType": "ground", "value3": "W_None")"),
         "$.Rally.value3: \"W_None\" is not in WeaponData"},
        {"CmdrSkillData", nullptr,
         Skill(
             R"("skillType": "weaponAttack", "actionType": "button", "value3": "US_Strike_Shell,1+US_Strike_Shell,1,2")"),
         "$.Rally.value3: designated shot 0 (\"US_Strike_Shell,1\") has 2 items, not \"weapon id, x, y\""},
        {"CmdrSkillData", nullptr,
         Skill(
             R"("skillType": "weaponAttack", "actionType": "button", "value3": "US_Strike_Shell,1,2+Nope,3,4")"),
         "$.Rally.value3: designated shot 1: \"Nope\" is not in WeaponData"},
        {"CmdrSkillData", nullptr, Skill(R"("skillType": "weaponAttackRnd", "value1": 5.0)"),
         "$.Rally.value3: \"\" is not in WeaponData"},
        {"CmdrSkillData", nullptr, Skill(R"("skillType": "weaponAttackTarget", "value3": "US_Nothing")"),
         "$.Rally.value3: \"US_Nothing\" is not in WeaponData"},
        {"CmdrSkillData", nullptr, Skill(R"("skillType": "deployUnitAdd", "value3": "US_Jeep+US_Ghost*2")"),
         "$.Rally.value3: \"US_Ghost\" of \"US_Jeep+US_Ghost*2\" is not in UnitData"},
        {"CmdrSkillData", nullptr,
         Skill(R"("skillType": "deployUnitMp", "value1": 0.4, "value3": "US_Jeep")"),
         "$.Rally.value1: 0.4 MP per spawn rounds below 1"},
        {"EffectData", "{", R"({"Burn": {"id": "Burn", "duration": 2.0, "chainEffect": "Smoke"}, )",
         "$.Burn.chainEffect: \"Smoke\" is not in EffectData"},
        // Effects: a kind for the type, a class for the condition, and what the condition value names.
        {"EffectData", nullptr, R"({"Burn": {"id": "Burn", "duration": 2.0}})",
         "$.Burn.type: \"none\" has no effect kind"},
        {"EffectData", nullptr, R"({"Burn": {"id": "Burn", "type": 200}})",
         "$.Burn.type: \"200\" has no effect kind"},
        {"EffectData", nullptr,
         R"({"Burn": {"id": "Burn", "type": "moveSpeed", "condition": "onDamageTaken"}})",
         "$.Burn.condition: \"onDamageTaken\" has no condition class"},
        {"EffectData", nullptr, R"({"Burn": {"id": "Burn", "type": "moveSpeed", "condition": 99}})",
         "$.Burn.condition: \"99\" has no condition class"},
        {"EffectData", nullptr, R"({"Burn": {"id": "Burn", "type": "moveSpeed", "condition": "hpRatee"}})",
         "$.Burn.condition: \"hpRatee\" names no member of EffectConditionType (did you mean \"hpRate\"?)"},
        {"EffectData", nullptr, Effect("deployArea", "roda"),
         "$.Burn.conditionValue: \"roda\" names no member of DeployArea"},
        {"EffectData", nullptr, Effect("unitType", "infantri"),
         "$.Burn.conditionValue: \"infantri\" names no member of UnitTypeBits"},
        {"EffectData", nullptr, Effect("enemyDeployUnit", "Armor"),
         "$.Burn.conditionValue: \"Armor\" names no member of UnitTypeBits"},
        {"EffectData", nullptr, Effect("area", "enemies"),
         "$.Burn.conditionValue: \"enemies\" names no member of TargetTeam"},
        {"EffectData", nullptr, Effect("weaponUsage", "3~3, secondWepon"),
         "$.Burn.conditionValue: \"secondWepon\" names no member of WeaponTypeBits"},
        {"EffectData", nullptr, Effect("withFriendly", "3, 1~2, US_Rifleman, US_Ghost"),
         "$.Burn.conditionValue: \"US_Ghost\" names no member of UnitTypeBits and no unit"},
        {"EffectData", nullptr, Effect("withFriendly", "3, 1~2, Infantry_All"),
         "$.Burn.conditionValue: \"Infantry_All\" names no member of UnitTypeBits and no unit"},
        {"EffectData", nullptr, Effect("destroy", "foe, squad, 3, infantry"),
         "$.Burn.conditionValue: \"foe\" names no member of TargetTeam"},
        {"EffectData", nullptr, Effect("destroy", "enemy,,3,infantry|hevy"),
         "$.Burn.conditionValue: \"hevy\" names no member of UnitTypeBits"},
        {"EffectData", nullptr, Effect("destroy", "me,squad,1,Infantry_All|US_Ghost,5"),
         "$.Burn.conditionValue: \"US_Ghost\" names no member of UnitTypeBits and no unit or unit group"},
        {"EffectData", nullptr, Effect("attackDestroy", "ally,,2,US_Rifleman,US_Ghost"),
         "$.Burn.conditionValue: \"US_Ghost\" names no member of UnitTypeBits and no unit or unit group"},
        {"EffectData", nullptr, Effect("haveNotEffect", "Burn, Smoke"),
         "$.Burn.conditionValue: \"Smoke\" of \"Burn, Smoke\" is not in EffectData"},
        // Effects that kinds name, and a demolition's chance.
        {"EffectData", nullptr,
         R"({"Sleep": {"id": "Sleep", "type": "coma", "value2": ["Sleep", null, "Smoke"]}})",
         "$.Sleep.value2[2]: \"Smoke\" of \"Smoke\" is not in EffectData"},
        {"EffectData", nullptr, R"({"Fix": {"id": "Fix", "type": "rebuild", "value2": ["Fix, Smoke"]}})",
         "$.Fix.value2[0]: \"Smoke\" is not in EffectData"},
        {"EffectData", nullptr, R"({"Fix": {"id": "Fix", "type": "rebuild", "value2": ["Fix, Fix, Smoke"]}})",
         "$.Fix.value2[0]: \"Smoke\" is not in EffectData"},
        {"EffectData", nullptr, R"({"Back": {"id": "Back", "type": "retreat", "value2": ["Back", "Smoke"]}})",
         "$.Back.value2[1]: \"Smoke\" is not in EffectData"},
        {"EffectData", nullptr,
         R"({"Ace": {"id": "Ace", "type": "vordalAce", "value2": ["5, 2, 1"], "value3": "Smoke"}})",
         "$.Ace.value3: \"Smoke\" is not in EffectData"},
        {"EffectData", nullptr,
         R"({"Ace": {"id": "Ace", "type": "vordalAce2", "value2": ["3, 4, 0 | 3, 6, 1 | Smoke"]}})",
         "$.Ace.value2[0]: \"Smoke\" is not in EffectData"},
        {"EffectData", nullptr, R"({"Ace": {"id": "Ace", "type": "vordalAce2", "value3": "Smoke"}})",
         "$.Ace.value3: \"Smoke\" is not in EffectData"},
        {"EffectData", nullptr, R"({"Boom": {"id": "Boom", "type": "demolition", "value3": "Boom,Smoke"}})",
         "$.Boom.value: a demolition effect needs a chance above 0 for some level"},
        {"EffectData", nullptr,
         R"({"Boom": {"id": "Boom", "type": "demolition", "value": [0.5], "value3": "Boom,Smoke"}})",
         "$.Boom.value3: \"Smoke\" of \"Boom,Smoke\" is not in EffectData"},
        // The weapons, cards and entrance kinds of the weapon and card kinds, and the overheat limit.
        {"EffectData", nullptr, R"({"Shot": {"id": "Shot", "type": "useWeapon", "value2": ["US_Nothing"]}})",
         "$.Shot.value2[0]: \"US_Nothing\" is not in WeaponData"},
        {"EffectData", nullptr, R"({"Ram": {"id": "Ram", "type": "deathBlow", "value": [2]}})",
         "$.Ram.value2: the kind names the weapon it uses"},
        {"EffectData", nullptr,
         R"({"Swap": {"id": "Swap", "type": "changePrimaryWeapon", "value2": ["US_Rifleman_Gun", "", "US_Gunner_Gun"]}})",
         "$.Swap.value2[1]: the kind names the weapon it uses"},
        {"EffectData", nullptr,
         R"({"Swap": {"id": "Swap", "type": "changeWeapon", "value2": ["US_Nothing"]}})",
         "$.Swap.value2[0]: \"US_Nothing\" is not in WeaponData"},
        {"EffectData", nullptr,
         R"({"AP": {"id": "AP", "type": "coolTimeWeapon", "value": [6], "value2": ["US_AP"], "value3": "weapon"}})",
         "$.AP.value2[0]: \"US_AP\" is not in WeaponData"},
        {"EffectData", nullptr,
         R"({"Loot": {"id": "Loot", "type": "captureWeapon", "value2": ["US_Rifleman_Gun, US_Nothing"]}})",
         "$.Loot.value2[0]: \"US_Nothing\" of \"US_Rifleman_Gun, US_Nothing\" is not in WeaponData"},
        {"EffectData", nullptr,
         R"({"Call": {"id": "Call", "type": "spawnCard", "value2": ["US_Rifleman, US_Nothing"], "value3": "side"}})",
         "$.Call.value2[0]: \"US_Nothing\" of \"US_Rifleman, US_Nothing\" is not in CardData"},
        {"EffectData", nullptr,
         R"({"Call": {"id": "Call", "type": "spawnCard", "value2": ["US_Rifleman"], "value3": "side, Back"}})",
         "$.Call.value3: \"Back\" of \"side, Back\" names no member of MapItemType"},
        {"EffectData", nullptr, R"({"Heat": {"id": "Heat", "type": "overHeat", "value": [4]}})",
         "$.Heat.value2: an overHeat effect needs its maximum heat above 0"},
        {"EffectData", nullptr,
         R"({"Heat": {"id": "Heat", "type": "overHeat", "value": [4], "value2": ["10, 1, 2, 3", " 0 , 1, 2, 3"]}})",
         "$.Heat.value2[1]: the maximum heat of \" 0 , 1, 2, 3\" is not above 0"},
        {"EffectData", nullptr,
         R"({"Heat": {"id": "Heat", "type": "overHeat", "value": [4], "value2": ["10"], "value3": "Jam"}})",
         "$.Heat.value3: \"Jam\" of \"Jam\" is not in EffectData"},
        {"EffectData", nullptr,
         R"({"Buff": {"id": "Buff", "type": "applyEffect", "value2": ["Buff, Cheer"]}})",
         "$.Buff.value2[0]: \"Cheer\" of \"Buff, Cheer\" is not in EffectData"},
        {"EffectData", nullptr,
         R"({"Taunt": {"id": "Taunt", "type": "provocation", "value": [6], "value3": "Marked"}})",
         "$.Taunt.value3: \"Marked\" of \"Marked\" is not in EffectData"},
        {"BattlePlayStyle", "\"costId\": \"normal\"", "\"costId\": \"free\"",
         "$.normal.costId: \"free\" is not in CostData"},
        {"BattlePlayStyle", "\"costId\": \"normal\"",
         "\"costId\": \"normal\", \"spawnEffect\": [\"\", \"Fog, Burn\"]",
         "$.normal.spawnEffect[1]: \"Fog\" of \"Fog, Burn\" is not in EffectData"},
        {"BattlePlayStyle", "\"costId\": \"normal\"", "\"costId\": \"normal\", \"mainBaseEffect\": \"Burn\"",
         "$.normal.mainBaseEffect: \"Burn\" is not in EffectData"},
        {"BattlePlayStyle", "\"costId\": \"normal\"", "\"costId\": \"normal\", \"bunkerEffect\": \"Burn\"",
         "$.normal.bunkerEffect: \"Burn\" is not in EffectData"},
        {"BattlePlayStyle", "\"costId\": \"normal\"",
         "\"costId\": \"normal\", \"effectMapping\": \"Burn -> Fog\"",
         "$.normal.effectMapping: \"Burn\" is not in EffectData"},
        {"BattlePlayStyle", "\"costId\": \"normal\"",
         "\"costId\": \"normal\", \"skillMapping\": \"Rally => Cry\"",
         "$.normal.skillMapping: \"Rally\" is not in CmdrSkillData"},
        {"BattlePlayStyle", "\"costId\": \"normal\"",
         "\"costId\": \"normal\", \"cardSkillMapping\": \"US_Jeep -> US_Tank\"",
         "$.normal.cardSkillMapping: \"US_Tank\" is not in CardData"},
        {"TeamPlayData", "\"playStyle\": \"normal\"", "\"playStyle\": \"duel\"",
         "$.playStyle: \"duel\" is not in BattlePlayStyle"},
        {"UnitGroupData", "\"unitId\": \"US_Rifleman,", "\"unitId\": \"US_Ghost,",
         "$.Infantry_All.unitId: \"US_Ghost\" of "
         "\"US_Ghost,US_Gunner,US_Bazooka,US_Ranger,GE_Grenadier,GE_MGTeam,"
         "GE_Faustman,GE_Jaeger,SU_Strelok,SU_Maxim,SU_PTR,SU_Razved,GO_Legionary,GO_Bersa,GO_Lanza,GO_"
         "Explorer\" "
         "is not in UnitData"},
        // Levels, speeds, ranges and counts.
        {"UnitData", "\"hp\": [160, 173, 186, 198, 211, 224, 237, 250, 262, 275, 288, 301, 314, 326, 339]",
         "\"hp\": [160]", "$.US_Rifleman.hp: 1 entries, levels 1 to 15 need 15"},
        {"WeaponData", "\"light\": [6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13]", "\"light\": []",
         "$.US_Rifleman_Gun.light: 0 entries, levels 1 to 15 need 15"},
        {"UnitData", "\"hp\": [160, 173,", "\"hp\": [-160, 173,", "$.US_Rifleman.hp[0]: -160 is not above 0"},
        {"UnitData", "\"hp\": [160, 173,", "\"hp\": [160, 0,", "$.US_Rifleman.hp[1]: 0 is not above 0"},
        {"UnitData", "\"moveSpeed\": 1.6,", "\"moveSpeed\": -1.6,",
         "$.US_Rifleman.moveSpeed: -1.6 is negative"},
        {"UnitData", "\"viewRange\": 6.5,", "\"viewRange\": -6.5,",
         "$.US_Rifleman.viewRange: -6.5 is negative"},
        {"WeaponData", "\"atkRangeMax\": 4.5,", "\"atkRangeMax\": -4.5,",
         "$.US_Rifleman_Gun.atkRangeMax: -4.5 is negative"},
        {"WeaponData", "\"atkSpeed\": 1.2,", "\"atkSpeed\": 1.2, \"projectileSpreadGuarantee\": -2,",
         "$.US_Rifleman_Gun.projectileSpreadGuarantee: -2 is negative"},
        {"CostData", "\"mpRecoverySpeed\": 2.8,", "\"mpRecoverySpeed\": -2.8,",
         "$.normal.mpRecoverySpeed: -2.8 is negative"},
        {"CostData", "\"mpMaxPoint\": 10,", "\"mpMaxPoint\": -10,", "$.normal.mpMaxPoint: -10 is negative"},
        // What a battle cannot do without.
        {"BattlePlayStyle", "\"normal\": {", "\"usual\": {",
         "$.usual: the row's id is \"normal\", not its key"},
        {"BattleCommonData", nullptr, "null", "$: the record is missing"},
        {"MapDesignData", "[", "[null, ", "$[0]: null where an item is required"},
    };
    // Runs through the whole list even if a case fails, since EXPECT_EQ does not stop the test. An
    // exception from Replace does stop it, and the cases behind it are not run.
    for (const auto& c : cases) {
        // Declared inside the loop so that a case does not see the damage of the one before. The
        // price is a full copy of the folder for each case.
        DataFolderCopy copy;
        copy.Replace(c.table, c.from, c.to);
        // The expected path is built from the copy, because the temporary folder is not known
        // beforehand. The table and the replacement are printed on a failure, as the cases have no
        // names. An empty result here means that the spoiled data was accepted.
        EXPECT_EQ(copy.LoadError(), copy.File(c.table).string() + ": " + c.message)
            << c.table << " / " << c.to;
    }
}

// The counts that size a battle's work stop at their bounds (100 each): a count at the bound loads, one
// above it is refused, naming the file, the row and the field.
TEST(BattleDataLoader, CountsThatSizeWorkAreBounded)
{
    // Spans two lines because "value2": 2.5, alone occurs earlier, in US_Hartley_A_Marksman, as
    // the case with 101 shows. The value3 line makes the pattern reach GE_Vossberg_A_Fallschirm.
    // It depends on the line break and the indentation of the data file.
    const char* const fallschirm = "\"value2\": 2.5,\n    \"value3\": \"GE_Jaeger*2\"";
    // Each bounded field is tried above 100, and the unit count, the drops and the projectiles
    // also at 100 itself. The drops come from a column with fractions: 100.5 is refused as it
    // stands and not cut down to 100 first. The unit count is checked in a card as well as in a
    // skill, since both hold spawn expressions.
    const struct
    {
        const char* table;
        const char* from;
        // The replacement for the two-line pattern has to repeat the line it does not change, or
        // the row would lose that member and fail for another reason.
        std::string to;
        const char* message;  // empty: loads
    } cases[] = {
        // A squad's unit count, in a card and in a skill's spawn expression.
        {"CardData", "\"unit\": \"US_Rifleman*4\"", "\"unit\": \"US_Rifleman*100\"", ""},
        {"CardData", "\"unit\": \"US_Rifleman*4\"", "\"unit\": \"US_Rifleman*101\"",
         "$.US_Rifleman.unit: the count 101 of \"US_Rifleman*101\" is above the bound 100"},
        {"CmdrSkillData", fallschirm, "\"value2\": 2.5,\n    \"value3\": \"GE_Jaeger*20000\"",
         "$.GE_Vossberg_A_Fallschirm.value3: the count 20000 of \"GE_Jaeger*20000\" is above the bound 100"},
        // The drops of deployUnitRnd and the shots of weaponAttackTarget.
        {"CmdrSkillData", fallschirm, "\"value2\": 100,\n    \"value3\": \"GE_Jaeger*2\"", ""},
        {"CmdrSkillData", fallschirm, "\"value2\": 100.5,\n    \"value3\": \"GE_Jaeger*2\"",
         "$.GE_Vossberg_A_Fallschirm.value2: 100.5 is above the bound 100"},
        {"CmdrSkillData", "\"value2\": 2.5,", "\"value2\": 101,",
         "$.US_Hartley_A_Marksman.value2: 101 is above the bound 100"},
        // A weapon's projectiles a shot.
        {"WeaponData", "\"atkSpeed\": 1.2,", "\"atkSpeed\": 1.2, \"projectileCount\": 100,", ""},
        {"WeaponData", "\"atkSpeed\": 1.2,", "\"atkSpeed\": 1.2, \"projectileCount\": 101,",
         "$.US_Rifleman_Gun.projectileCount: 101 is above the bound 100"},
    };
    for (const auto& c : cases) {
        DataFolderCopy copy;
        copy.Replace(c.table, c.from, c.to);
        // Looks at the first character: an empty literal begins with its end mark, so the expected
        // text stays empty, without the path, and equals what LoadError returns for a successful
        // load.
        const std::string message = *c.message ? copy.File(c.table).string() + ": " + c.message : "";
        EXPECT_EQ(copy.LoadError(), message) << c.table << " / " << c.to;
    }
}

// What the effect checks accept: every form the condition kinds read.
TEST(BattleDataLoader, EffectsWithEveryFormOfConditionValueLoad)
{
    // A single copy is enough, as the forms are all accepted and load together. One refused row
    // fails the test, and the message names it.
    DataFolderCopy copy;
    // The rows join the project's effects and refer to one another, so "Mark" and "Road" must keep
    // their names. The values cover spaces around a name, a condition given as a number, an empty
    // second part as in "both,,3,infantry|heavy", names of units beside unit types, and a null in
    // a list of effects. The group Infantry_All is accepted by destroy and attackDestroy, while
    // withFriendly refuses it in the list of bad files above.
    copy.Replace("EffectData", nullptr, R"({
        "Mark": {"id": "Mark", "type": "moveSpeed"},
        "Road": {"id": "Road", "type": "moveSpeed", "condition": "deployArea", "conditionValue": "road"},
        "Foot": {"id": "Foot", "type": "moveSpeed", "condition": "unitType", "conditionValue": " infantry "},
        "Half": {"id": "Half", "type": "moveSpeed", "condition": "area", "conditionValue": "enemy"},
        "Sub": {"id": "Sub", "type": "moveSpeed", "condition": "weaponUsage", "conditionValue": "3~3, secondWeapon"},
        "Main": {"id": "Main", "type": "moveSpeed", "condition": 29, "conditionValue": "3"},
        "Pals": {"id": "Pals", "type": "moveSpeed", "condition": "withFriendly",
                 "conditionValue": "3, 1~2, US_Rifleman, US_Gunner"},
        "Tanks": {"id": "Tanks", "type": "moveSpeed", "condition": "withFriendly", "conditionValue": "3,1,armor"},
        "Wipe": {"id": "Wipe", "type": "moveSpeed", "condition": "destroy",
                 "conditionValue": "me, squad, 1, Infantry_All|US_Jeep, 5"},
        "Tally": {"id": "Tally", "type": "moveSpeed", "condition": "destroy", "conditionValue": "both,,3,infantry|heavy"},
        "Kills": {"id": "Kills", "type": "moveSpeed", "condition": "attackDestroy",
                  "conditionValue": "enemy,,2,US_Rifleman,Infantry_All"},
        "Any": {"id": "Any", "type": "moveSpeed", "condition": "haveEffect", "conditionValue": "Mark, Road"},
        "Sleep": {"id": "Sleep", "type": "coma", "value": [5], "value2": ["Mark", null], "chainEffect": "Mark"}
    })");
    // Compared with the empty text instead of a plain yes or no, so a failure prints which row and
    // member were refused.
    EXPECT_EQ(copy.LoadError(), "");
}

// The steps build on one copy and do not undo their damage, so their order matters. From the
// second step on CostData stays blank, yet the last two table errors name UnitData: the loader has
// to reach UnitData before CostData, in line with the order of TableNames.
TEST(BattleDataLoader, AFileThatIsNoDocumentIsNamed)
{
    DataFolderCopy copy;
    // Two complete documents in one file. The first takes offsets 0 and 1 and the line break
    // offset 2, so the second starts at offset 3. Lines and columns are counted from 1, offsets
    // from 0.
    WriteText(copy.File("CostData"), "{}\n{}\n");
    EXPECT_EQ(copy.LoadError(), copy.File("CostData").string() +
                                    ": extra text after the JSON document at line 2, column 1 (offset 3)");

    // A file with nothing but white space counts as empty and gets a message without a position.
    WriteText(copy.File("CostData"), "\n");
    EXPECT_EQ(copy.LoadError(), copy.File("CostData").string() + ": no JSON document: the text is empty");

    // The file has to go first, because a folder cannot be created under a name that a file holds.
    fs::remove(copy.File("UnitData"));
    // A folder with a table's name exists but cannot be read as text, so it needs a message of its
    // own, different from that for an absent file.
    fs::create_directory(copy.File("UnitData"));
    EXPECT_EQ(copy.LoadError(), copy.File("UnitData").string() + ": is a folder, not a file");

    // Removes the folder, which works because it is empty, and leaves nothing under the name.
    fs::remove(copy.File("UnitData"));
    EXPECT_EQ(copy.LoadError(), copy.File("UnitData").string() + ": no such file");

    // A path inside the temporary folder that is never created, so it is absent on any machine.
    const fs::path none = copy.temp.Path() / "none";
    // The inner handler checks the text and the macro checks the type. If the load returned
    // normally, the inner check would not run and the macro would report the missing exception.
    EXPECT_THROW(
        {
            try {
                BattleDataLoader::LoadFolder(none);
            } catch (const DataFileError& e) {
                // The message names the folder itself and not the first table that could not be
                // found in it.
                EXPECT_EQ(std::string(e.what()), none.string() + ": no such folder");
                // Passes the exception on to the macro, which would otherwise see none and fail.
                throw;
            }
        },
        DataFileError);
}

}  // namespace
}  // namespace Torka
