// The cook's refusals of the tank-ace tables, and the project's own tank-ace data as the client gets it.
#include "Scripts/Share/ArcadeDataCheck.h"
#include "Battle/ProjectFiles.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Share/MakeRow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <tuple>

namespace Torka {
namespace {

// Builds one wave row whose card is C_Foe, which ArcadeFixture registers in CardData. The factions
// are a comma-separated list, so one row can serve several of them.
std::shared_ptr<ArcadeRoundData> Wave(const std::string& set, int32_t round, const std::string& factions)
{
    ArcadeRoundData row;
    row.id = set;
    row.round = round;
    row.userFaction = factions;
    row.unitId = "C_Foe";
    row.unitCount = 1;
    return Make(row);
}

// A sound tank-ace data set: one ace, one set of two rounds for every faction, one upgrade card.
std::shared_ptr<TorkaGameData> ArcadeFixture()
{
    auto data = std::make_shared<TorkaGameData>();
    data->BattleDatasheet = std::make_shared<BattleDatasheet>();
    auto& battle = *data->BattleDatasheet;
    // C_Tank is the ace's card and C_Foe the card of the waves. Both must exist, since the check
    // looks up each unitId in CardData.
    for (const char* id : {"C_Tank", "C_Foe"}) {
        CardData card;
        card.id = id;
        battle.CardData[id] = Make(card);
    }
    // These two effects are the only ones the fixture knows, so a case can use any other id as a
    // missing effect.
    for (const char* id : {"E_Guard", "E_Rage"}) {
        EffectData effect;
        effect.id = id;
        battle.EffectData[id] = Make(effect);
    }
    for (const char* id : {"S_Strike", "S_Buff"}) {
        CmdrSkillData skill;
        skill.id = id;
        battle.CmdrSkillData[id] = Make(skill);
    }
    ArcadePlayerData ace;
    ace.id = "ace";
    ace.unitId = "C_Tank";
    // The space after the comma is deliberate input: the sound fixture has to pass, so list
    // entries must be matched without surrounding blanks. The factions "SU, GO" below do the same.
    ace.spawnEffectId = "E_Guard, E_Rage";
    // Exactly two skills are required, and both are in CmdrSkillData above.
    ace.skillId = {"S_Strike", "S_Buff"};
    data->ArcadePlayerData["ace"] = Make(ace);
    // Round 1 is split over two rows that together cover the four factions, while round 2 needs
    // one row. The cases below address these rows by position, 0 to 2, so their order matters.
    data->ArcadeRoundData = {Wave("set", 1, "US,GE"), Wave("set", 1, "SU, GO"),
                             Wave("set", 2, "US,GE,SU,GO")};
    data->ArcadeRoundData[1]->spawnEffectId = "E_Rage";
    ArcadeCardData card;
    card.id = "up";
    card.effectId = "E_Guard";
    card.appearEffectId = "E_Rage";
    data->ArcadeCardData = {Make(card)};
    data->ArcadeData = std::make_shared<ArcadeData>();
    // Only the player effect is set. The enemy effect keeps its default, which the check accepts.
    data->ArcadeData->playerEffectId = "E_Guard";
    ChallengeData challenge;
    challenge.id = "ch";
    challenge.mode = ChallengeMode::dozadiRid;
    // Both fields name the one wave set above; the check requires each name listed here to occur
    // as an id in ArcadeRoundData.
    challenge.setId = "set";
    challenge.viewAdSetId = "set";
    // Costs and rewards are matched by count: two costs, 5 and 10, need two reward ids.
    challenge.enterCostChallengeMedal = "5,10";
    challenge.rewardId = "r5,r10";
    for (const char* id : {"r5", "r10"}) {
        ChallengeRewardData reward;
        reward.rewardId = id;
        reward.rewardType = "gold";
        // One value for each number of rounds reached, counting none: the largest round is 2, so
        // 0, 1 and 2 need three values.
        reward.rewardValue = {"10", "20", "30"};
        data->ChallengeRewardData[id] = Make(reward);
    }
    data->ChallengeData["ch"] = Make(challenge);
    return data;
}

TEST(ArcadeDataCheck, ASoundFixturePasses)
{
    // The baseline for the fault cases: if the fixture itself were refused, their errors would not
    // show that the injected fault was the cause.
    EXPECT_NO_THROW(ArcadeDataCheck::Check("Datasheet", *ArcadeFixture()));
}

// Each case puts one fault into the sound fixture; the error names the file, the row and the field.
TEST(ArcadeDataCheck, EachFaultNamesItsFileRowAndField)
{
    // A case is a label for the failure output, a change made to a fresh fixture, and the error
    // text that change must cause.
    struct Case
    {
        const char* name;
        std::function<void(TorkaGameData&)> fault;
        const char* message;  // the end of "<file>: <message>"
    };
    // Rows of keyed tables are named by key, as in $.ace, and rows of lists by position from 0, as
    // in $[2]. For a comma-separated field the message quotes the bad entry and then the whole
    // text. Where a set lacks a round, the missing faction is named: cutting row 1 from "SU, GO"
    // to "SU" leaves round 1 with US, GE and SU, so GO is reported.
    const Case cases[] = {
        {"ace without card", [](TorkaGameData& d) { d.ArcadePlayerData["ace"]->unitId = "C_Gone"; },
         "ArcadePlayerData.json: $.ace.unitId: \"C_Gone\" is not in CardData"},
        {"ace with an empty card", [](TorkaGameData& d) { d.ArcadePlayerData["ace"]->unitId.clear(); },
         "ArcadePlayerData.json: $.ace.unitId: empty: an ace needs a card"},
        {"ace with one skill", [](TorkaGameData& d) { d.ArcadePlayerData["ace"]->skillId = {"S_Strike"}; },
         "ArcadePlayerData.json: $.ace.skillId: 1 entries: an ace needs exactly 2 skills"},
        {"ace with three skills",
         [](TorkaGameData& d) { d.ArcadePlayerData["ace"]->skillId.push_back("S_Strike"); },
         "ArcadePlayerData.json: $.ace.skillId: 3 entries: an ace needs exactly 2 skills"},
        {"ace with a missing skill",
         [](TorkaGameData& d) { d.ArcadePlayerData["ace"]->skillId[1] = "S_Gone"; },
         "ArcadePlayerData.json: $.ace.skillId[1]: \"S_Gone\" is not in CmdrSkillData: an ace needs exactly "
         "2 "
         "skills"},
        {"ace with a missing spawn effect",
         [](TorkaGameData& d) { d.ArcadePlayerData["ace"]->spawnEffectId = "E_Guard,E_Gone"; },
         "ArcadePlayerData.json: $.ace.spawnEffectId: \"E_Gone\" of \"E_Guard,E_Gone\" is not in EffectData"},
        {"ace keyed by another id", [](TorkaGameData& d) { d.ArcadePlayerData["ace"]->id = "other"; },
         "ArcadePlayerData.json: $.ace: the row's id is \"other\", not its key"},
        {"wave without card", [](TorkaGameData& d) { d.ArcadeRoundData[2]->unitId = "C_Gone"; },
         "ArcadeRoundData.json: $[2].unitId: \"C_Gone\" is not in CardData"},
        {"wave with a missing effect",
         [](TorkaGameData& d) { d.ArcadeRoundData[1]->spawnEffectId = "E_Gone"; },
         "ArcadeRoundData.json: $[1].spawnEffectId: \"E_Gone\" of \"E_Gone\" is not in EffectData"},
        {"wave for no faction", [](TorkaGameData& d) { d.ArcadeRoundData[0]->userFaction = "US,UK"; },
         "ArcadeRoundData.json: $[0].userFaction: \"UK\" of \"US,UK\" is not a faction"},
        {"wave of round 0", [](TorkaGameData& d) { d.ArcadeRoundData[0]->round = 0; },
         "ArcadeRoundData.json: $[0].round: 0 is not a round: rounds count from 1"},
        {"set lacking a round for a faction",
         [](TorkaGameData& d) { d.ArcadeRoundData[1]->userFaction = "SU"; },
         "ArcadeRoundData.json: $: the wave set \"set\" has no row of round 1 for the userFaction GO"},
        // The largest round of all rows counts for every set: "late" has only round 1.
        {"set lacking the last round",
         [](TorkaGameData& d) { d.ArcadeRoundData.push_back(Wave("late", 1, "US,GE,SU,GO")); },
         "ArcadeRoundData.json: $: the wave set \"late\" has no row of round 2 for the userFaction US"},
        // A set serves every faction, also one that none of its rows lists.
        {"set for some factions only",
         [](TorkaGameData& d) {
             // US has rounds 1 and 2, GE only round 2, SU and GO none. The expected error is GE in
             // round 1, the first gap when rounds are walked in order and factions as US, GE, SU,
             // GO.
             d.ArcadeRoundData = {Wave("set", 1, "US"), Wave("set", 2, "US"), Wave("set", 2, "GE")};
         },
         "ArcadeRoundData.json: $: the wave set \"set\" has no row of round 1 for the userFaction GE"},
        {"challenge naming no set", [](TorkaGameData& d) { d.ChallengeData["ch"]->viewAdSetId = "set,gone"; },
         "ChallengeData.json: $.ch.viewAdSetId: \"gone\" of \"set,gone\" is not a wave set of "
         "ArcadeRoundData"},
        {"challenge with a reward less", [](TorkaGameData& d) { d.ChallengeData["ch"]->rewardId = "r5"; },
         "ChallengeData.json: $.ch.rewardId: 1 entries for 2 entry costs (enterCostChallengeMedal)"},
        {"challenge naming no reward", [](TorkaGameData& d) { d.ChallengeData["ch"]->rewardId = "r5,gone"; },
         "ChallengeData.json: $.ch.rewardId: \"gone\" is not in ChallengeRewardData"},
        {"reward without a step per round",
         [](TorkaGameData& d) { d.ChallengeRewardData["r10"]->rewardValue.pop_back(); },
         "ChallengeRewardData.json: $.r10.rewardValue: 2 entries: a tank-ace reward needs one per round "
         "reached, 0 to 2 (3)"},
        {"player effect missing", [](TorkaGameData& d) { d.ArcadeData->playerEffectId = "E_Gone"; },
         "ArcadeData.json: $.playerEffectId: \"E_Gone\" is not in EffectData"},
        {"enemy effect missing", [](TorkaGameData& d) { d.ArcadeData->enemyEffectId = "E_Gone"; },
         "ArcadeData.json: $.enemyEffectId: \"E_Gone\" is not in EffectData"},
        {"upgrade effect missing", [](TorkaGameData& d) { d.ArcadeCardData[0]->effectId = "E_Gone"; },
         "ArcadeCardData.json: $[0].effectId: \"E_Gone\" is not in EffectData"},
        {"upgrade without effect", [](TorkaGameData& d) { d.ArcadeCardData[0]->effectId.clear(); },
         "ArcadeCardData.json: $[0].effectId: empty: an upgrade card needs an effect"},
        {"upgrade gated by a missing effect",
         [](TorkaGameData& d) { d.ArcadeCardData[0]->appearEffectId = "E"; },
         "ArcadeCardData.json: $[0].appearEffectId: \"E\" is not in EffectData"},
        {"upgrade row null", [](TorkaGameData& d) { d.ArcadeCardData.push_back(nullptr); },
         "ArcadeCardData.json: $[1]: null where a row is required"},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps one fault from showing up in the next.
        const auto data = ArcadeFixture();
        c.fault(*data);
        try {
            ArcadeDataCheck::Check("Datasheet", *data);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DataFileError& e) {
            const std::string what = e.what();
            // Searches for the text instead of comparing the whole message, so whatever stands
            // before the folder name or after the expected part does not matter. The folder name
            // is the first argument given to Check.
            EXPECT_NE(what.find(std::string("Datasheet/") + c.message), std::string::npos)
                << c.name << ": " << what;
        }
    }
}

// The cook refuses through the check: a fault in the authored files stops it.
TEST(ArcadeDataCheck, TheCookRefusesAFaultyAce)
{
    OstrelTest::TempFolder temp;
    // Works on a copy of the authored tables, so that overwriting one of them leaves the project's
    // files as they are.
    std::filesystem::copy(Torka::Test::kDatasheetDir, temp.Path() / "Datasheet",
                          std::filesystem::copy_options::recursive);
    {
        // Opening the stream empties the copied file, so the table then holds just this one ace
        // with a single skill. The enclosing block closes the stream, and thereby flushes it,
        // before Cook reads the file.
        std::ofstream out(temp.Path() / "Datasheet" / "ArcadePlayerData.json");
        out << R"({"arcade_US_1": {"id": "arcade_US_1", "unitId": "US_Bulwark", "skillId": ["US_Hartley_A_Barrage"]}})";
    }
    try {
        // Cook gets the folder that contains Datasheet, not Datasheet itself. If it returns
        // normally, FAIL ends the test.
        DatasheetCook::Cook(temp.Path());
        FAIL() << "no error";
    } catch (const DataFileError& e) {
        // Matches only the start of the message, up to the count of entries, which is enough to
        // show that the refusal comes from the ace's skill list.
        EXPECT_NE(std::string(e.what()).find("ArcadePlayerData.json: $.arcade_US_1.skillId: 1 entries"),
                  std::string::npos)
            << e.what();
    }
}

// The project's data cooks, and the client gets three aces a faction on vehicle cards of the faction,
// each with two skills, and both wave sets with rounds 1 to 6 for all four factions.
TEST(ArcadeDataCheck, TheProjectsTankAceDataReachesTheClient)
{
    const auto data = DatasheetCook::LoadGameData(Torka::Test::kDataDir);
    // Stops here if the battle tables are absent, because the next line dereferences the pointer.
    ASSERT_TRUE(data->BattleDatasheet);
    const BattleDatasheet& battle = *data->BattleDatasheet;
    // Four factions with three aces each. Together with the lookups by id below, this count rules
    // out extra aces.
    EXPECT_EQ(data->ArcadePlayerData.size(), 12u);
    for (const char* faction : {"US", "GE", "SU", "GO"})
        for (int n = 1; n <= 3; ++n) {
            // Gives ids from arcade_US_1 to arcade_GO_3.
            const std::string id = std::string("arcade_") + faction + "_" + std::to_string(n);
            const auto ace = data->ArcadePlayerData.find(id);
            // An ASSERT, since the iterator is dereferenced right after; the same holds for the
            // card lookup that follows.
            ASSERT_NE(ace, data->ArcadePlayerData.end()) << id;
            const auto card = battle.CardData.find(ace->second->unitId);
            ASSERT_NE(card, battle.CardData.end()) << id;
            // A card belongs to a faction by the prefix of its id, as US_Bulwark does for
            // arcade_US_1. The underscore is part of the comparison, so the whole faction code has
            // to match.
            EXPECT_TRUE(ace->second->unitId.starts_with(std::string(faction) + "_")) << id;
            EXPECT_TRUE(card->second->cardType == CardType::light ||
                        card->second->cardType == CardType::heavy)
                << id;
            // Checks the count first, as the loop over the skills would pass without a single
            // check on an empty list.
            ASSERT_EQ(ace->second->skillId.size(), 2u) << id;
            for (const std::string& skill : ace->second->skillId)
                EXPECT_TRUE(battle.CmdrSkillData.contains(skill)) << id << " " << skill;
        }
    EXPECT_EQ(data->ArcadePlayerData.at("arcade_US_1")->unitId, "US_Bulwark");

    // Collects every combination of set, round and faction that some row serves. A row for "US,GE"
    // adds two entries, and further rows for the same round and faction add nothing, so a round
    // may consist of several rows.
    std::set<std::tuple<std::string, int32_t, std::string>> covered;
    int32_t maxRound = 0;
    for (const auto& row : data->ArcadeRoundData) {
        ASSERT_TRUE(row);
        // A plain substring search is enough here, because none of the four codes occurs inside
        // another and commas separate them in the list.
        for (const char* faction : {"US", "GE", "SU", "GO"})
            if (row->userFaction.find(faction) != std::string::npos)
                covered.emplace(row->id, row->round, faction);
        maxRound = std::max(maxRound, row->round);
    }
    // The largest round over all rows, so no set may go beyond round 6. The loops below check the
    // other direction, that no round up to 6 is missing.
    EXPECT_EQ(maxRound, 6);
    // Checks 2 * 6 * 4 = 48 combinations and prints the one that is missing.
    for (const char* set : {"dozadirid_set_a", "dozadirid_set_b"})
        for (int32_t round = 1; round <= 6; ++round)
            for (const char* faction : {"US", "GE", "SU", "GO"})
                EXPECT_TRUE(covered.contains({set, round, faction})) << set << " " << round << " " << faction;

    // The key differs in case from the play style "DozadiRid" looked up further down; both lookups
    // are case-sensitive.
    const auto challenge = data->ChallengeData.find("dozadiRid");
    ASSERT_NE(challenge, data->ChallengeData.end());
    EXPECT_EQ(challenge->second->mode, ChallengeMode::dozadiRid);
    for (const char* reward : {"ch_dozadirid_reward_5", "ch_dozadirid_reward_10"}) {
        const auto row = data->ChallengeRewardData.find(reward);
        ASSERT_NE(row, data->ChallengeRewardData.end()) << reward;
        EXPECT_EQ(row->second->rewardType, "box") << "the result screen shows the crate";
        // One value for each number of rounds reached, 0 to 6, which makes seven. Adding a round
        // to the waves therefore also means lengthening these lists.
        EXPECT_EQ(row->second->rewardValue.size(), 7u) << reward;
    }
    const auto style = battle.BattlePlayStyle.find("DozadiRid");
    ASSERT_NE(style, battle.BattlePlayStyle.end());
    // These are bounds, not exact values, so the play time can be raised in the table without
    // touching this test, while the overtime must not become positive.
    EXPECT_GE(style->second->playTime, 100000);
    EXPECT_LE(style->second->overTime, 0);
}

}  // namespace
}  // namespace Torka
