// The store of every language's texts: the arrays built from a sheet, the two-round table hash, the
// server's side of the string delta and the sheet's faults.
#include "Scripts/Share/StringTableDepot.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LJson.h"

#include <gtest/gtest.h>

namespace {

using Torka::StringTableDepot;

TEST(StringTableDepot, TheTwoRoundHashOfIdsAndTexts)
{
    // Base64 of MD5(MD5("HelloHiByeCiao")), worked out by hand outside the code.
    EXPECT_EQ(StringTableDepot::TableHash({"Hello", "Hi", "Bye", "Ciao"}), "AzgmZfDs01x9nLWSnXtpDw==");
}

TEST(StringTableDepot, ASheetBecomesOneArrayPerLanguageWithItsHashFirst)
{
    // Each array starts with the language, a bar and the hash, then alternates id and text in
    // sheet order. The missing Korean text for Bye is kept as an empty string, so the array still
    // has five elements and the pairs stay aligned.
    const StringTableDepot depot =
        StringTableDepot::FromCsv("Id,ENG,KOR\nHello,Hi,안녕\nBye,Ciao,\n", "strings.csv");
    ASSERT_EQ(depot.GetAllLanguages(), (std::vector<std::string>{"ENG", "KOR"}));
    EXPECT_EQ(depot.Tables.at("ENG"),
              (std::vector<std::string>{"ENG|AzgmZfDs01x9nLWSnXtpDw==", "Hello", "Hi", "Bye", "Ciao"}));
    const std::vector<std::string>& kor = depot.Tables.at("KOR");
    ASSERT_EQ(kor.size(), 5u);
    EXPECT_EQ(kor[0], "KOR|" + StringTableDepot::TableHash({"Hello", "안녕", "Bye", ""}));
    EXPECT_EQ(depot.GetLangHash("ENG"), "ENG|AzgmZfDs01x9nLWSnXtpDw==");
    EXPECT_EQ(depot.GetLangHash("JPN"), "JPN");

    std::string hash;
    const auto table = depot.GetStringTable("ENG", hash);
    ASSERT_TRUE(table);
    EXPECT_EQ(hash, "ENG|AzgmZfDs01x9nLWSnXtpDw==");
    EXPECT_EQ(table->at("Bye"), "Ciao");
    // An unknown language returns null and still overwrites the hash argument, with the bare name.
    EXPECT_EQ(depot.GetStringTable("JPN", hash), nullptr);
    EXPECT_EQ(hash, "JPN");
}

TEST(StringTableDepot, IdsTravelUnderTheirSymbols)
{
    // The symbol map is global state: it must be set before the sheet is read, for the ids to be
    // stored as symbols, and cleared again so that later tests see plain ids.
    OstrelLib::LJson::SetSymbolMap(OstrelLib::LJsonSymbolMap{{"Hello", "h"}});
    const StringTableDepot depot = StringTableDepot::FromCsv("Id,ENG\nHello,Hi\nBye,Ciao\n", "strings.csv");
    EXPECT_EQ(depot.Tables.at("ENG")[1], "h");
    std::string hash;
    // Read while the map is still set, so that "h" is turned back into Hello; the hash was taken
    // over the symbol.
    const auto table = depot.GetStringTable("ENG", hash);
    OstrelLib::LJson::SetSymbolMap(std::nullopt);
    EXPECT_EQ(table->at("Hello"), "Hi");
    EXPECT_EQ(hash, "ENG|" + StringTableDepot::TableHash({"h", "Hi", "Bye", "Ciao"}));
}

TEST(StringTableDepot, TheServerSendsALanguageOnlyWhenItsHashDiffers)
{
    const StringTableDepot depot = StringTableDepot::FromCsv("Id,ENG,KOR\nHello,Hi,안녕\n", "strings.csv");
    const std::string current = depot.GetLangHash("KOR");
    struct Case
    {
        std::string hash;
        bool sent;
    };
    // A bare language name or a stale hash brings the array; the current hash, a language without
    // a table and an empty text bring nothing.
    for (const Case& c : {Case{current, false}, Case{"KOR", true}, Case{"KOR|stale", true}, Case{"ENG", true},
                          Case{"JPN", false}, Case{"", false}}) {
        const auto values = depot.GetLangValues(c.hash);
        EXPECT_EQ(values.has_value(), c.sent) << c.hash;
        if (values) {
            EXPECT_EQ((*values)[0], depot.GetLangHash(std::string(StringTableDepot::LangOf(c.hash))));
        }
    }
}

TEST(StringTableDepot, AppliedValuesReplaceTheirLanguageAndTheTotalHashFollows)
{
    StringTableDepot depot;
    // The first element names the language, and its hash is taken as given, here x. An array with
    // only that element is accepted; an empty one or one with no language is refused.
    EXPECT_TRUE(depot.ApplyLangValues({"ENG|x", "a", "b"}));
    EXPECT_TRUE(depot.ApplyLangValues({"KOR|y"}));
    EXPECT_FALSE(depot.ApplyLangValues({}));
    EXPECT_FALSE(depot.ApplyLangValues({"|z"}));
    // The same header with another text replaces the stored array; the total hash at the end runs
    // over the headers alone.
    EXPECT_TRUE(depot.ApplyLangValues({"ENG|x", "a", "c"}));
    EXPECT_EQ(depot.Tables.size(), 2u);
    EXPECT_EQ(depot.Tables.at("ENG")[2], "c");
    // Base64 of MD5("ENG|xKOR|y"), worked out by hand.
    EXPECT_EQ(depot.GetTotalHash(), "hrDGOdxmTeVg/4tASUEMSA==");
}

TEST(StringTableDepot, SheetFaultsNameTheLine)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    for (const Case& c : {Case{"Id,ENG\n", "strings.csv: the sheet holds no ids"},
                          Case{"Id,ENG\nA,a\nA,b\n", "strings.csv: line 3 repeats the id \"A\""},
                          Case{"Id,ENG\nA,a,extra\n", "strings.csv: line 2 has 3 cells, the header 2"},
                          Case{"Id,ENG\n,a\n", "strings.csv: line 2 has no id"},
                          Case{"Id,ENG\nA,\"a\"\"\nB,b\n",
                               "strings.csv: line 2: a quoted value is never closed (its quote runs to the "
                               "end of the text)"}}) {
        try {
            StringTableDepot::FromCsv(c.text, "strings.csv");
            ADD_FAILURE() << c.text;
        } catch (const OstrelLib::ArgumentError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
