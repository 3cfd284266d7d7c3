// The cook's refusal of corps regions that could not be looked up by their code or would show no name.
#include "Scripts/Share/CorpsRegionDataCheck.h"
#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Torka {
namespace {

// A good row is filed under its own code and has a text id. The two refused rows each break one of
// these, so a message can be tied to its rule.
TEST(CorpsRegionDataCheck, ARowNotUnderItsCodeOrWithoutTextIsRefusedNamingTheRow)
{
    struct Case
    {
        const char* key;
        const char* code;
        const char* stringId;
        const char* message;  // null: accepted
    };
    // The second row sits under EU but says ASIA. The expected path is $.EU, so the message has to
    // name the row by its table key and not by the wrong code inside it.
    const Case cases[] = {
        {"EU", "EU", "Corps.Region.Europe", nullptr},
        {"EU", "ASIA", "Corps.Region.Europe", "CorpsRegionData.json: $.EU.regionList"},
        {"EU", "EU", "", "$.EU.stringId"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TorkaGameData data;
        auto row = std::make_shared<CorpsRegionData>();
        row->regionList = c.code;
        row->stringId = c.stringId;
        data.CorpsRegionData[c.key] = row;
        if (c.message == nullptr) {
            EXPECT_NO_THROW(CorpsRegionDataCheck::Check("Datasheet", data));
            continue;
        }
        try {
            CorpsRegionDataCheck::Check("Datasheet", data);
            // Reached only when Check returns normally. ADD_FAILURE is not fatal, so the cases
            // after it still run.
            ADD_FAILURE() << "no error";
        } catch (const DataFileError& e) {
            // Only a part of the message is compared, which leaves the rest of its wording free to
            // change.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Torka
