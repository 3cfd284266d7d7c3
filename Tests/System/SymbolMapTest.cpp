/*
 * Pins how a symbol map is read from text and how the JSON layer uses it. The constructor turns
 * text into pairs of name and symbol, and colliding lines throw a format error that names both
 * lines. An accepted map is installed process-wide, where it changes the member names that are
 * written and read. A test that installs a map has to remove it again.
 */
#include "Scripts/System/SymbolMap.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/AccountModel.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Torka::SymbolMap;

TEST(SymbolMap, LinesSplitAtTheFirstColonUntrimmed)
{
    struct Case
    {
        const char* name;
        const char* text;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    const std::vector<Case> cases = {
        {"one entry", "UserName:u", {{"UserName", "u"}}},
        {"two colons", "a:b:c", {{"a", "b:c"}}},
        {"LF and CRLF", "a:x\r\nb:y\nc:z\r\n", {{"a", "x"}, {"b", "y"}, {"c", "z"}}},
        {"blanks kept", " a : b ", {{" a ", " b "}}},
        {"no colon: empty symbol", "Name", {{"Name", ""}}},
        {"blank lines skipped", "a:x\n\n\r\nb:y", {{"a", "x"}, {"b", "y"}}},
        {"identity", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SymbolMap map(c.text);
        // Compared as a sequence, so each case lists its entries in the map's iteration order; the
        // keys ascend in every case here.
        std::vector<std::pair<std::string, std::string>> got(map.Map().begin(), map.Map().end());
        EXPECT_EQ(got, c.entries);
    }
}

TEST(SymbolMap, CollidingLinesAreRefusedNamingBothLines)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"repeated name", "a:x\nb:y\na:z", "Map.txt line 3: name \"a\" is already mapped on line 1"},
        {"shared symbol", "a:x\r\nb:y\r\nc:x",
         "Map.txt line 3: symbol \"x\" of \"c\" is already the symbol of \"a\" on line 1"},
        {"two names without symbol", "a\nb",
         "Map.txt line 2: symbol \"\" of \"b\" is already the symbol of \"a\" on line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            SymbolMap map(c.text, "Map.txt");
            ADD_FAILURE() << "accepted";
        } catch (const OstrelLib::FormatError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(SymbolMap, InstalledMapRenamesMembersOnly)
{
    OstrelLib::LJson::SetSymbolMap(SymbolMap("UserName:u\nId:i").Map());
    Torka::Account account;
    account.Id = "acc";
    account.UserName = "Ann";
    const std::string json = OstrelLib::LJson::ToJson(account);
    EXPECT_NE(json.find("\"u\":\"Ann\""), std::string::npos) << json;
    EXPECT_EQ(json.find("UserName"), std::string::npos) << json;
    // Reading goes through the same installed map, so "u" is turned back into UserName.
    EXPECT_EQ(OstrelLib::LJson::FromJson<Torka::Account>(json).UserName, "Ann");
    // The plain-name form for people.
    EXPECT_NE(OstrelLib::LJson::ToJson(account, false, true).find("\"UserName\":\"Ann\""), std::string::npos);
    // A failed EXPECT doesn't return, so this line is still reached; a map left installed would
    // rename members in later tests.
    OstrelLib::LJson::SetSymbolMap(std::nullopt);
}

}  // namespace
