// The cook's refusals of the challenge tables, and the project's own challenge data.
#include "Scripts/Share/ChallengeDataCheck.h"
#include "Battle/ProjectFiles.h"
#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Share/MakeRow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace Torka {
namespace {

// The one set id goes into both setId and viewAdSetId, so a fault case can spoil one field and
// leave the other valid. The entry cost stays a single "1" even for the row with two reward
// tables; that this row passes shows that Check does not compare the lengths of the two lists.
std::shared_ptr<ChallengeData> Challenge(const std::string& id, ChallengeMode mode, const std::string& set,
                                         const std::string& reward)
{
    ChallengeData row;
    row.id = id;
    row.mode = mode;
    row.setId = set;
    row.viewAdSetId = set;
    row.enterCostChallengeMedal = "1";
    row.rewardId = reward;
    return Make(row);
}

// What values means depends on type: for "box" each entry is a crate name to look up in
// RewardBoxList, for "gold" each entry is an amount written as text.
std::shared_ptr<ChallengeRewardData> Reward(const std::string& id, const std::string& type,
                                            std::vector<std::string> values)
{
    ChallengeRewardData row;
    row.rewardId = id;
    row.rewardType = type;
    row.rewardValue = std::move(values);
    return Make(row);
}

// One challenge of each mode with its set and reward table, a crate of arena none.
std::shared_ptr<TorkaGameData> ChallengeFixture()
{
    // Built anew on each call. The tables hold shared pointers to rows that can be changed, so a
    // fixture used twice would carry the first user's changes into the second.
    auto data = std::make_shared<TorkaGameData>();
    ChallengeDeckModeData deck;
    deck.setId = "deckSet";
    deck.step = 1;
    // The key is the set id and the step joined by "_", while a challenge names the set id alone.
    // That is why "deckSet" passes and the row key "deckSet_1" is refused as a set further down.
    data->ChallengeDeckModeData["deckSet_1"] = Make(deck);
    ChallengeDefenseModeData defence;
    defence.setId = "defSet";
    data->ChallengeDefenseModeData["defSet"] = Make(defence);
    ChallengeTotalWarModeData war;
    war.setId = "warSet";
    data->ChallengeTotalWarModeData["warSet"] = Make(war);
    // A crate is looked up as arena, "_" and reward value: "none" and "rare" give "none_rare". A
    // reward value without such a row is an error.
    data->RewardBoxList["none_rare"] = Make(RewardBoxData{});
    data->ChallengeRewardData["crates"] = Reward("crates", "box", {"rare"});
    data->ChallengeRewardData["gold"] = Reward("gold", "gold", {"50", "150"});
    data->ChallengeData["deck"] = Challenge("deck", ChallengeMode::deck, "deckSet", "crates");
    // rewardId is a comma-separated list whose entries are looked up one by one, so this row also
    // covers a list with two good names.
    data->ChallengeData["def"] = Challenge("def", ChallengeMode::defense, "defSet", "crates,gold");
    data->ChallengeData["war"] = Challenge("war", ChallengeMode::totalWar, "warSet", "gold");
    // No table here holds a set "waves", and the fixture still passes: for this mode the set ids
    // are not looked up, while the reward table is.
    data->ChallengeData["dozadiRid"] = Challenge("dozadiRid", ChallengeMode::dozadiRid, "waves", "gold");
    return data;
}

TEST(ChallengeDataCheck, ASoundFixturePasses)
{
    // The base for the fault cases below: if the untouched fixture were refused, their errors
    // would say nothing about the fault put in.
    EXPECT_NO_THROW(ChallengeDataCheck::Check("Datasheet", *ChallengeFixture()));
}

// Each case puts one fault into the sound fixture; the error names the file, the row and the field.
TEST(ChallengeDataCheck, EachFaultNamesItsFileRowAndField)
{
    struct Case
    {
        const char* name;
        // Changes the fixture in place, before Check sees it. A new case should break one rule and
        // keep the others, or another error may be reported first.
        std::function<void(TorkaGameData&)> fault;
        const char* message;  // the end of "<file>: <message>"
    };
    const Case cases[] = {
        {"tank-ace row of another id",
         [](TorkaGameData& d) {
             // The row is replaced, not renamed: key and id of the new one agree, so the rule that
             // the id must equal the key holds and the tank-ace rule is what refuses it.
             d.ChallengeData.erase("dozadiRid");
             d.ChallengeData["ch_ace"] = Challenge("ch_ace", ChallengeMode::dozadiRid, "waves", "gold");
         },
         "ChallengeData.json: $.ch_ace.id: \"ch_ace\" names a tank-ace challenge: its id must be "
         "\"dozadiRid\""},
        {"row keyed by another id", [](TorkaGameData& d) { d.ChallengeData["war"]->id = "other"; },
         "ChallengeData.json: $.war.id: \"other\" is not the row's key"},
        {"deck set without steps", [](TorkaGameData& d) { d.ChallengeData["deck"]->setId = "deckSet_1"; },
         "ChallengeData.json: $.deck.setId: \"deckSet_1\" of \"deckSet_1\" is no set of "
         "ChallengeDeckModeData"},
        {"defence ad set missing",
         [](TorkaGameData& d) { d.ChallengeData["def"]->viewAdSetId = "defSet,gone"; },
         "ChallengeData.json: $.def.viewAdSetId: \"gone\" of \"defSet,gone\" is no set of "
         "ChallengeDefenseModeData"},
        {"total-war set missing", [](TorkaGameData& d) { d.ChallengeData["war"]->setId = "defSet"; },
         "ChallengeData.json: $.war.setId: \"defSet\" of \"defSet\" is no set of ChallengeTotalWarModeData"},
        {"reward table missing", [](TorkaGameData& d) { d.ChallengeData["def"]->rewardId = "crates,gone"; },
         "ChallengeData.json: $.def.rewardId: \"gone\" of \"crates,gone\" is not in ChallengeRewardData"},
        {"tank-ace reward table missing",
         [](TorkaGameData& d) { d.ChallengeData["dozadiRid"]->rewardId = "x"; },
         "ChallengeData.json: $.dozadiRid.rewardId: \"x\" of \"x\" is not in ChallengeRewardData"},
        {"crate without a row",
         [](TorkaGameData& d) {
             // The first value is still good, so the index [1] in the message shows that the error
             // points at the failing entry, counted from 0, and not at the list as a whole.
             d.ChallengeRewardData["crates"]->rewardValue = {"rare", "epic"};
         },
         "ChallengeRewardData.json: $.crates.rewardValue[1]: \"none_epic\" is not in RewardBoxList"},
        {"gold that is no number",
         [](TorkaGameData& d) { d.ChallengeRewardData["gold"]->rewardValue[0] = "50g"; },
         "ChallengeRewardData.json: $.gold.rewardValue[0]: \"50g\" is not an amount of gold"},
        {"another reward type", [](TorkaGameData& d) { d.ChallengeRewardData["gold"]->rewardType = "gem"; },
         "ChallengeRewardData.json: $.gold.rewardType: \"gem\" is neither \"box\" nor \"gold\""},
    };
    // The cases do not depend on each other or on their order, as each gets its own fixture.
    for (const Case& c : cases) {
        const auto data = ChallengeFixture();
        c.fault(*data);
        try {
            ChallengeDataCheck::Check("Datasheet", *data);
            // A non-fatal failure, so the remaining cases still run. An exception of another type
            // than DataFileError is not caught here and ends the whole test as failed.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DataFileError& e) {
            const std::string what = e.what();
            // The folder name given to Check comes back as the start of the file path. Searching
            // for the text, not comparing the whole of it, leaves room for whatever surrounds it
            // in what().
            EXPECT_NE(what.find(std::string("Datasheet/") + c.message), std::string::npos)
                << c.name << ": " << what;
        }
    }
}

// The cook refuses through the check: the tank-ace row under its former key stops it.
TEST(ChallengeDataCheck, TheCookRefusesATankAceRowOfAnotherId)
{
    OstrelTest::TempFolder temp;
    // The cook works on a copy of the real datasheets, so the other tables are complete and the
    // project's own files stay as they are.
    std::filesystem::copy(Torka::Test::kDatasheetDir, temp.Path() / "Datasheet",
                          std::filesystem::copy_options::recursive);
    {
        // Opening the stream empties the copied file, so the row below becomes the whole table.
        // The inner block matters: its end closes the stream and writes out the buffer before Cook
        // reads the file.
        std::ofstream out(temp.Path() / "Datasheet" / "ChallengeData.json");
        out << R"({"ch_dozadirid_week": {"id": "ch_dozadirid_week", "mode": "dozadiRid",
                  "setId": "dozadirid_set_a", "viewAdSetId": "dozadirid_set_a", "enterCostChallengeMedal": "5",
                  "rewardId": "ch_dozadirid_reward_5"}})";
    }
    try {
        DatasheetCook::Cook(temp.Path());
        FAIL() << "no error";
    } catch (const DataFileError& e) {
        // Just the file, row and field are compared; the full wording is covered by the case table
        // above. As key and id are equal in the row, the key rule cannot be the one that fires.
        EXPECT_NE(std::string(e.what()).find("ChallengeData.json: $.ch_dozadirid_week.id:"),
                  std::string::npos)
            << e.what();
    }
}

// The project's challenges cook: every mode's sets and reward tables are there, the entry costs and the
// reward tables run in parallel, and the rotation lists every challenge.
TEST(ChallengeDataCheck, TheProjectsChallengesReachTheClient)
{
    const auto data = DatasheetCook::LoadGameData(Torka::Test::kDataDir);
    // Fatal on purpose, since the next line dereferences the row.
    ASSERT_TRUE(data->ChallengeRotationData);
    // Compared as one string, so the order counts too: the weekly rotation walks the ids in this
    // order.
    EXPECT_EQ(data->ChallengeRotationData->id, "ch_deck_week,ch_defense_week,ch_totalwar_week,dozadiRid");
    for (const char* id : {"ch_deck_week", "ch_defense_week", "ch_totalwar_week", "dozadiRid"}) {
        const auto row = data->ChallengeData.find(id);
        ASSERT_NE(row, data->ChallengeData.end()) << id;
        const auto costs = OstrelLib::LExtenstion::ParseCSV(row->second->enterCostChallengeMedal);
        // Cost and reward table belong together by position: with costs "5,10" the row needs
        // exactly two reward ids, or an entry step would have no reward of its own.
        EXPECT_EQ(OstrelLib::LExtenstion::ParseCSV(row->second->rewardId).size(), costs.size()) << id;
    }
    EXPECT_EQ(data->ChallengeData.at("dozadiRid")->mode, ChallengeMode::dozadiRid);
    // Defence: five stages of 30 s waits for each faction, five crates to earn.
    for (const Faction faction : {Faction::US, Faction::GE, Faction::SU, Faction::GO}) {
        // Sums the wait steps of one faction; durations of other actions are left out, as they
        // would inflate the total. 5 stages of 30 s give 150, and such small whole numbers add up
        // exactly in a float, so comparing with == is sound.
        float waits = 0;
        for (const auto& row : data->ChallengeDefenseSequenceData)
            if (row->setId == "ch_defense_week_set" && row->faction == faction &&
                row->sequence->action == SequenceActionType::wait)
                waits += row->sequence->duration;
        EXPECT_EQ(waits, 150.0f);
    }
    EXPECT_EQ(data->ChallengeRewardData.at("ch_defense_week_reward_0")->rewardValue.size(), 5u);
    EXPECT_EQ(data->ChallengeRewardData.at("ch_totalwar_week_reward_5")->rewardType, "gold");
    // Compared with zero only, so no hash value has to be kept up to date here when the sequences
    // change.
    EXPECT_NE(data->ChallengeDefenseModeData.at("ch_defense_week_set")->sequenceHash, 0);
}

}  // namespace
}  // namespace Torka
