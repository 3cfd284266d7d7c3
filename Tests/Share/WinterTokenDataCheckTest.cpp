// The cook's refusal of winter steps whose token thresholds do not rise.
#include "Scripts/Share/WinterTokenDataCheck.h"

#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Torka {
namespace {

// Thresholds have to rise strictly in table order. An equal value is refused like a lower one, and
// an empty table passes.
TEST(WinterTokenDataCheck, StepsWhoseThresholdDoesNotRiseAreRefusedNamingTheRowAndField)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> thresholds;
        const char* message;  // nullptr: passes
    };
    // Both faults sit in the third row, so the message names index 2. In the falling case 20 is
    // still above the first threshold of 10; it fails against the 30 just before it.
    const Case cases[] = {
        {"rising", {0, 10, 30, 60}, nullptr},
        {"none", {}, nullptr},
        {"equal",
         {10, 30, 30},
         "Datasheet/WinterTokenRewardData.json: $[2].takeTokenCount: 30 does not rise above"},
        {"falling",
         {10, 30, 20},
         "Datasheet/WinterTokenRewardData.json: $[2].takeTokenCount: 20 does not rise above"},
    };
    for (const Case& c : cases) {
        // Adds the case's name to every failure reported in this round of the loop, including the
        // one below that has no name of its own.
        SCOPED_TRACE(c.name);
        TorkaGameData data;
        for (const int32_t need : c.thresholds) {
            auto row = std::make_shared<WinterTokenRewardData>();
            row->takeTokenCount = need;
            data.WinterTokenRewardData.push_back(row);
        }
        if (c.message == nullptr) {
            EXPECT_NO_THROW(WinterTokenDataCheck::Check("Datasheet", data));
            continue;
        }
        try {
            WinterTokenDataCheck::Check("Datasheet", data);
            ADD_FAILURE() << "not refused";
        } catch (const DataFileError& e) {
            // Looks for a part of the message, so the text that follows "above" is left open.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Torka
