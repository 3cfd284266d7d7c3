// The data-sheet bag: its hash, the server's difference, merging, and applying tables by field name.
#include "Scripts/Share/PropertyBag.h"
#include "Battle/ProjectFiles.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Scripts/Share/DatasheetCook.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Torka {
namespace {

// Takes keys and JSON only. Tests that need an empty or foreign hash write it into the Bag entries
// or the hash map directly.
PropertyBag Bag(std::initializer_list<std::pair<std::string, std::string>> tables)
{
    PropertyBag bag;
    for (const auto& [key, json] : tables)
        bag.Set(key, json);
    return bag;
}

TEST(PropertyBag, HashIsBase64OfTheFirstNineMd5Bytes)
{
    // Nine bytes are 72 bits, which is exactly twelve Base64 characters of six bits, so a hash
    // never ends in padding.
    EXPECT_EQ(PropertyBag::GetPropertyHash("abc"), "kAFQmDzST7DW");
    EXPECT_EQ(PropertyBag::GetPropertyHash("{}").size(), 12u);
}

TEST(PropertyBag, DifferenceByHash)
{
    const PropertyBag server = Bag({{"A", "1"}, {"B", "2"}});
    // These are the hashes of a client that is fully up to date. The cases below spoil a copy of
    // them.
    const StringMap same = *server.GetPropHashes();
    // No hashes: the whole bag.
    EXPECT_EQ(server.GetDifference(std::nullopt)->Bag.size(), 2u);
    // A missing key and a different hash count as different.
    StringMap partial = same;
    partial.erase("B");
    partial["A"] = "x";
    // B is missing and A has another hash, so both tables must be sent.
    const auto diff = server.GetDifference(partial);
    ASSERT_TRUE(diff);
    EXPECT_EQ(diff->Bag.size(), 2u);
    partial = same;
    partial.erase("B");
    EXPECT_EQ(server.GetDifference(partial)->Bag.begin()->first, "B");
    // None different: none.
    EXPECT_EQ(server.GetDifference(same), nullptr);
    EXPECT_FALSE(PropertyBag().GetPropHashes());
}

TEST(PropertyBag, MergeSkipsEmptyHashOrJsonAndNeverRemoves)
{
    PropertyBag bag = Bag({{"A", "1"}, {"B", "2"}});
    PropertyBag changes;
    // The entries are written directly because Set takes no hash, and the first case needs an
    // empty one.
    changes.Bag["A"] = {"", "5"};    // no hash
    changes.Bag["B"] = {"h", ""};    // no JSON
    changes.Bag["C"] = {"hc", "3"};  // added
    // A and B must keep their values, as each change lacks one half. Tables that the changes don't
    // mention would stay as well, so merging can only add or replace. A null argument changes
    // nothing.
    bag.Merge(&changes);
    bag.Merge(nullptr);
    EXPECT_EQ(bag.Bag.at("A").Json, "1");
    EXPECT_EQ(bag.Bag.at("B").Json, "2");
    EXPECT_EQ(bag.Bag.at("C").Json, "3");
    EXPECT_EQ(bag.Bag.size(), 3u);
}

TEST(PropertyBag, ApplyReadsEachTableIntoItsFieldAndKeepsMisfitsAsTheyWere)
{
    TorkaGameData data;
    // Both lists start with a value, so the test can tell a table that was replaced from one that
    // was left alone.
    data.LanguageList = {"ko"};
    data.ForbiddenWords = {"old"};
    std::vector<std::string> warnings;
    const auto token = OstrelLib::LDebug::AddLogCallback(
        [&](OstrelLib::LDebug::LogLevel, const std::string& m) { warnings.push_back(m); });
    // The four tables take different paths: one fits, one has the wrong JSON shape, one has no
    // field of its name, and one fills an object by its member names. The unknown name is passed
    // over with neither a failure nor a warning.
    const PropertyBag bag = Bag({{"LanguageList", "[\"en\",\"de\"]"},
                                 {"ForbiddenWords", "{\"not\":\"a list\"}"},
                                 {"NoSuchTable", "[1]"},
                                 {"GemExchangeData", "{\"minutePerGem\":6}"}});
    const auto failures = bag.ApplyToObject(data);
    // The callback holds a reference to the local warnings list. It is removed before the first
    // ASSERT, which could leave the test early and let a later log message write to a list that is
    // gone.
    OstrelLib::LDebug::RemoveLogCallback(token);

    EXPECT_EQ(data.LanguageList, (std::vector<std::string>{"en", "de"}));
    EXPECT_EQ(data.ForbiddenWords, std::vector<std::string>{"old"});
    ASSERT_TRUE(data.GemExchangeData);
    EXPECT_EQ(data.GemExchangeData->minutePerGem, 6);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].Key, "ForbiddenWords");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("ForbiddenWords"), std::string::npos) << warnings[0];
}

TEST(PropertyBag, EveryTableOfTheCatalogueIsAField)
{
    // A bag with a misfit for every member's key: each is found as a field (so it fails to read), in order.
    OstrelLib::LJsonWriter names(false, OstrelLib::LJson::SymbolMap());
    PropertyBag bag;
    // The keys go through the JSON writer's naming, so they are spelled as the tables are. The
    // text "x" is not valid JSON, so every table that is matched to a field must fail.
    OstrelLib::LRecord<TorkaGameData>::ForEachMember(
        [&](auto member) { bag.Set(std::string(names.MemberName(member.name)), "x"); });
    TorkaGameData data;
    const auto failures = bag.ApplyToObject(data);
    // A key that matched no field would be skipped silently and make this count too small.
    ASSERT_EQ(failures.size(), OstrelLib::LRecord<TorkaGameData>::Size());
    EXPECT_EQ(failures.front().Key, "CommonData");
    EXPECT_TRUE(std::ranges::any_of(
        failures, [](const PropApplyFailure& f) { return f.Key == "MailRewardPresetData"; }));
}

TEST(DatasheetCook, TheProjectsBagAppliesToWhatTheBattleLoaderReads)
{
    const PropertyBag bag = DatasheetCook::Cook(Torka::Test::kDataDir);
    EXPECT_TRUE(bag.Bag.contains("BattleDatasheet"));
    EXPECT_TRUE(bag.Bag.contains("AIPredefinedDeckList"));
    // Clients are sent tables according to these hashes, so each must belong to the text stored
    // beside it.
    for (const auto& [key, value] : bag.Bag)
        EXPECT_EQ(value.Hash, PropertyBag::GetPropertyHash(value.Json)) << key;
    const auto data = DatasheetCook::GameDataFromBag(bag);
    ASSERT_TRUE(data->BattleDatasheet);
    // The battle data that went through the bag must have the same hash as the data read directly
    // from the files.
    EXPECT_EQ(data->BattleDatasheet->Hash, Torka::Test::ProjectData()->Hash);
    // Without this check two hashes that were never computed would also compare equal.
    EXPECT_NE(data->BattleDatasheet->Hash, 0);
    EXPECT_EQ(OstrelLib::LJson::ToJson(*data->BattleDatasheet),
              OstrelLib::LJson::ToJson(*Torka::Test::ProjectData()));
    // Server-only tables never reach the client's bag.
    PropertyBag withHidden = bag;
    // The table is put in by hand, so the check doesn't depend on whether the cooked bag already
    // has it.
    withHidden.Set("DefaultCardSetData", "{}");
    EXPECT_FALSE(DatasheetCook::ClientBag(withHidden).Bag.contains("DefaultCardSetData"));
    // The asset round trip.
    const std::vector<uint8_t> key(DatasheetCook::DefaultCookedAssetKey.begin(),
                                   DatasheetCook::DefaultCookedAssetKey.end());
    // Encoding and decoding take the same key. The bags are compared as JSON text, which covers
    // every table and hash at once.
    EXPECT_EQ(OstrelLib::LJson::ToJson(DatasheetCook::DecodeAsset(DatasheetCook::EncodeAsset(bag, key), key)),
              OstrelLib::LJson::ToJson(bag));
}

TEST(DatasheetCook, AFaultyTableNamesItsFileLineAndColumn)
{
    // The sheets are copied to a temporary folder, so the broken file never touches the project's
    // own data.
    OstrelTest::TempFolder temp;
    std::filesystem::copy(Torka::Test::kDatasheetDir, temp.Path() / "Datasheet",
                          std::filesystem::copy_options::recursive);
    {
        // The inner block closes the stream, so the text is on disk before Cook reads it.
        std::ofstream out(temp.Path() / "Datasheet" / "LanguageList.json");
        // The first line is well-formed and the stray word stands on the second, so reporting the
        // start of the file would not pass.
        out << "[\"ko\",\n  oops]";
    }
    try {
        DatasheetCook::Cook(temp.Path());
        FAIL() << "no error";
    } catch (const DataFileError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("LanguageList.json"), std::string::npos) << what;
        EXPECT_NE(what.find("line 2"), std::string::npos) << what;
    }
}

// The unit-info documents are kept as their text once well-formed; a fault names the file and its place.
TEST(DatasheetCook, TheUnitInfoDocumentsAreReadAsTextAndAFaultNamesItsPlace)
{
    struct Case
    {
        std::string file;
        std::string text;
        std::string where;  // empty: the text lands in its field
    };
    const Case cases[] = {
        {"UnitInfoXml.xml", "<UnitInfo>\n  <Card id=\"US_Rifleman\"><StatPanel/></Card>\n</UnitInfo>\n", ""},
        {"AceUnitInfoXml.xml",
         "<AceUnitInfo>\n  <ACard id=\"A_Ace\">\n    <StatPanel>\n  </ACard>\n</AceUnitInfo>",
         "line 4, column 5"},
        {"CmdrSkillInfoXml.xml",
         "<CmdrSkillInfo>\n<CmdrSkill id=\"S\" unitId=US_Rifleman/>\n</CmdrSkillInfo>", "line 2, column 26"},
        {"UnitInfoXml.xml", "  \n", "line 2, column 1"},
    };
    for (const Case& c : cases) {
        // Every case gets a fresh copy, so a fault from one case can't be the one reported in the
        // next.
        OstrelTest::TempFolder temp;
        std::filesystem::copy(Torka::Test::kDatasheetDir, temp.Path() / "Datasheet",
                              std::filesystem::copy_options::recursive);
        {
            // Binary mode keeps the line ends as written. The good document is compared character
            // for character, and a translated line end would break that.
            std::ofstream out(temp.Path() / "Datasheet" / c.file, std::ios::binary);
            out << c.text;
        }
        if (c.where.empty()) {
            const auto data = DatasheetCook::ReadTables(temp.Path());
            // The text must be kept exactly, with its indentation and final line end, and not be
            // rebuilt from the parsed document.
            EXPECT_EQ(data->UnitInfoXml, c.text);
            // The document reaches a client through the bag, and leaves the battle data's hash alone.
            const auto client = DatasheetCook::GameDataFromBag(DatasheetCook::MakeBag(*data));
            EXPECT_EQ(client->UnitInfoXml, c.text);
            ASSERT_TRUE(client->BattleDatasheet);
            // The hash equals that of the project's untouched tables, so editing these texts does
            // not make the battle data count as changed.
            EXPECT_EQ(client->BattleDatasheet->Hash, Torka::Test::ProjectData()->Hash);
            continue;
        }
        try {
            DatasheetCook::Cook(temp.Path());
            // Unlike FAIL this doesn't leave the test, so the remaining documents are still tried.
            ADD_FAILURE() << c.file << ": no error";
        } catch (const DataFileError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.file), std::string::npos) << what;
            EXPECT_NE(what.find(c.where), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace Torka
