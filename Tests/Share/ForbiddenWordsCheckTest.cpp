// The cook's refusal of forbidden words that could never match a single word of a name, or repeat.
#include "Scripts/Share/ForbiddenWordsCheck.h"
#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Torka {
namespace {

TEST(ForbiddenWordsCheck, EmptyBlankOrRepeatedWordsAreRefusedNamingTheRow)
{
    // The message is only a part of the expected error text; the number in it is the position of
    // the refused word in the list, counted from 0.
    struct Case
    {
        std::vector<std::string> words;
        const char* message;  // null: accepted
    };
    // A space or a tab anywhere in a word is enough to refuse it. Repeats are found without regard
    // to case, and the later one is named: "badword" at 2 repeats "BadWord" at 0.
    const Case cases[] = {
        {{}, nullptr},
        {{"badword", "cheater"}, nullptr},
        {{"badword", ""}, "ForbiddenWords.json: $[1]"},
        {{"bad word"}, "$[0]"},
        {{"cheater", "badword\t"}, "$[1]"},
        {{"BadWord", "cheater", "badword"}, "$[2]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.empty() ? std::string("no words") : c.words.back());
        TorkaGameData data;
        data.ForbiddenWords = c.words;
        if (c.message == nullptr) {
            EXPECT_NO_THROW(ForbiddenWordsCheck::Check("Datasheet", data));
            continue;
        }
        // A Check that returns normally is a failure here, and so is an error that names another
        // row.
        try {
            ForbiddenWordsCheck::Check("Datasheet", data);
            ADD_FAILURE() << "no error";
        } catch (const DataFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Torka
