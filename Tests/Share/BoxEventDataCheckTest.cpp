// The cook's refusal of box-event steps whose points do not rise, naming the row and its field.
#include "Scripts/Share/BoxEventDataCheck.h"
#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Torka {
namespace {

// Rows built with the default maxArena share the arena range 0 to 16, so rows of one event are
// compared with each other unless a case passes another maximum.
std::shared_ptr<BoxEventRewardData> Row(const char* id, int32_t step, int32_t points, int32_t maxArena = 16)
{
    auto row = std::make_shared<BoxEventRewardData>();
    row->eventId = id;
    row->arena.min = 0;
    row->arena.max = maxArena;
    row->rewardStep = step;
    row->eventPoint = points;
    return row;
}

TEST(BoxEventDataCheck, StepsWhosePointsDoNotRiseAreRefusedNamingTheRowAndField)
{
    struct Case
    {
        const char* name;
        std::function<void(TorkaGameData&)> change;
        // Searched for as a part of the error text, so a case may leave out the leading file name.
        const char* message;  // null: accepted
    };
    // Points must rise strictly with rewardStep inside one event and arena range, whatever the row
    // keys are. In the second case e_3 becomes step 0 with 5 points, and 5, 10, 30 still rises.
    // Equal points (10 after 10) are refused. A repeated step is reported on rewardStep even
    // though its 60 points lie above 30.
    const Case cases[] = {
        {"rising steps", [](TorkaGameData&) {}, nullptr},
        {"steps listed out of order", [](TorkaGameData& d) { d.BoxEventRewardData["e_3"] = Row("e", 0, 5); },
         nullptr},
        {"another arena range counts on its own",
         [](TorkaGameData& d) { d.BoxEventRewardData["e_1_hi"] = Row("e", 1, 50, 20); }, nullptr},
        {"another event counts on its own",
         [](TorkaGameData& d) { d.BoxEventRewardData["f_1"] = Row("f", 1, 5); }, nullptr},
        {"a step needing as many points as the one before",
         [](TorkaGameData& d) { d.BoxEventRewardData["e_2"]->eventPoint = 10; },
         "BoxEventRewardData.json: $.e_2.eventPoint: 10 points for step 2 of \"e\" do not rise above step "
         "1's 10"},
        {"a step needing fewer points",
         [](TorkaGameData& d) { d.BoxEventRewardData["e_3"]->eventPoint = 20; },
         "$.e_3.eventPoint: 20 points for step 3 of \"e\" do not rise above step 2's 30"},
        {"a repeated step", [](TorkaGameData& d) { d.BoxEventRewardData["e_3"]->rewardStep = 2; },
         "$.e_3.rewardStep: step 2 of \"e\" is repeated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case because change edits the rows in place; a shared table would
        // carry one case's edit into the next.
        TorkaGameData data;
        data.BoxEventRewardData["e_1"] = Row("e", 1, 10);
        data.BoxEventRewardData["e_2"] = Row("e", 2, 30);
        data.BoxEventRewardData["e_3"] = Row("e", 3, 60);
        c.change(data);
        if (c.message == nullptr) {
            EXPECT_NO_THROW(BoxEventDataCheck::Check("Datasheet", data));
            continue;
        }
        try {
            BoxEventDataCheck::Check("Datasheet", data);
            // Reached only if Check returns normally. It records a failure without throwing, so
            // the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const DataFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Torka
