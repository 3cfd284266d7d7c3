// The cook's refusals of the tutorial tables, and the project's tutorial tables as they are authored:
// every faction's steps for every phase, a deck for every battle phase, and lobby highlights that name
// tags the widget templates carry.
#include "Scripts/Share/TutorialDataCheck.h"
#include "Battle/ProjectFiles.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/TorkaGameData.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

namespace Torka {
namespace {

// A battle phase 1 and a lobby phase 2 of US, the deck of phase 1, over one card of each side, a
// commander skill, an effect, the play style "normal" and the crate grade "normal".
std::shared_ptr<TorkaGameData> TutorialFixture()
{
    auto data = std::make_shared<TorkaGameData>();
    auto battle = std::make_shared<BattleDatasheet>();
    // Each id goes into both tables because an enemy deploy step must name something that is both
    // a card and a unit.
    for (const char* id : {"US_Rifleman", "GE_Grenadier"}) {
        battle->CardData[id] = std::make_shared<CardData>();
        battle->UnitData[id] = std::make_shared<UnitData>();
    }
    battle->CmdrSkillData["US_Hartley_A_Barrage"] = std::make_shared<CmdrSkillData>();
    battle->EffectData["GO_Marca_Marked"] = std::make_shared<EffectData>();
    battle->BattlePlayStyle["normal"] = std::make_shared<BattlePlayStyle>();
    data->BattleDatasheet = battle;
    data->BoxGradeData["normal"] = std::make_shared<BoxGradeData>();
    // Files the row under the same number it carries, a match the check insists on.
    const auto phase = [&](int32_t n, TutorialPhaseType type, const char* style, const char* effect,
                           const char* box) {
        auto row = std::make_shared<TutorialPhaseData>();
        row->type = type;
        row->phase = n;
        row->playStyle = style;
        row->baseBuildingEffect = effect;
        row->rewardBox = box;
        data->TutorialPhaseData[n] = row;
    };
    phase(1, TutorialPhaseType::battle, "normal", "GO_Marca_Marked", "normal");
    phase(2, TutorialPhaseType::lobby, "", "", "");
    // The phase and the step share one number, phase * 100 + step: 201 is the first step of phase
    // 2. Rows are appended, so a step's position in the table is the order of these calls.
    const auto step = [&](int32_t phaseStep, TutorialType type, const char* value, const char* target = "") {
        auto row = std::make_shared<TutorialBattleData>();
        row->faction = Faction::US;
        row->phaseStep = phaseStep;
        row->type = type;
        row->value = value;
        row->target = target;
        data->TutorialBattleData.push_back(row);
    };
    // The cases below reach these steps by position, 0 to 5, and the expected messages contain
    // that index. Inserting or reordering a step here means adjusting both.
    step(101, TutorialType::showDialog, "US_Hartley");
    step(102, TutorialType::unitDeployAI, "GE_Grenadier");
    step(103, TutorialType::unitDeployGuide, "US_Rifleman", "GE_Grenadier");
    step(104, TutorialType::waitDeath, "GE_Grenadier");
    step(105, TutorialType::skillUseGuide, "US_Hartley_A_Barrage");
    step(201, TutorialType::highlightText, "Menu_Deck");
    auto deck = std::make_shared<TutorialBattleDeck>();
    deck->phaseFaction = "1_US";
    // One entry is a card id and the other a card rarity, the two kinds a deck may hold.
    deck->card = {"US_Rifleman", "rare"};
    data->TutorialBattleDeck["1_US"] = deck;
    return data;
}

// Starts each case from the valid fixture and changes one thing, then looks for the file, row and
// field in the message. The first two cases change nothing or something permitted, which shows
// that the fixture itself passes.
TEST(TutorialDataCheck, EachFaultNamesTheFileRowAndField)
{
    struct Case
    {
        const char* name;
        std::function<void(TorkaGameData&)> fault;
        // The text is only a part of the message, without the directory in front, so some cases
        // give just its beginning.
        const char* message;  // nullptr: passes
    };
    // The return type has to be spelled out as a reference. Without it the lambda would return a
    // copy, and the faults would never reach the table.
    const auto stepAt = [](TorkaGameData& d, std::size_t i) -> TutorialBattleData& {
        return *d.TutorialBattleData.at(i);
    };
    // List rows are named by index, as in $[5], and keyed rows by key, as in $.1_US. Step 301
    // fails because 301 / 100 is phase 3, which the fixture lacks. The rarity "rare" can stand in
    // for a card in a guide step, but "none" cannot. The three deck key cases file the same deck
    // under a second key: 2_US belongs to a lobby phase, 1_XX names no faction and US has no
    // phase.
    const Case cases[] = {
        {"sound", [](TorkaGameData&) {}, nullptr},
        {"a guide step naming a rarity", [&](TorkaGameData& d) { stepAt(d, 2).value = "rare"; }, nullptr},
        {"a step of no faction", [&](TorkaGameData& d) { stepAt(d, 0).faction = Faction::none; },
         "TutorialBattleData.json: $[0].faction: none is not a faction"},
        {"a step of a phase without a row", [&](TorkaGameData& d) { stepAt(d, 5).phaseStep = 301; },
         "TutorialBattleData.json: $[5].phaseStep: 301: phase 3 has no TutorialPhaseData row"},
        {"an enemy deploy of no card", [&](TorkaGameData& d) { stepAt(d, 1).value = "GE_Tiger"; },
         "TutorialBattleData.json: $[1].value: \"GE_Tiger\" of a unitDeployAI step is not both a card and a "
         "unit"},
        {"an enemy deploy without a value", [&](TorkaGameData& d) { stepAt(d, 1).value.clear(); },
         "TutorialBattleData.json: $[1].value: \"\" of a unitDeployAI step"},
        {"a guide step of neither card nor rarity",
         [&](TorkaGameData& d) { stepAt(d, 2).value = "legendary"; },
         "TutorialBattleData.json: $[2].value: \"legendary\" of a unitDeployGuide step is neither a card nor "
         "a "
         "card rarity"},
        {"a guide step of rarity none", [&](TorkaGameData& d) { stepAt(d, 2).value = "none"; },
         "TutorialBattleData.json: $[2].value: \"none\" of a unitDeployGuide step"},
        {"a guide target of no unit", [&](TorkaGameData& d) { stepAt(d, 2).target = "GE_Tiger"; },
         "TutorialBattleData.json: $[2].target: \"GE_Tiger\" is not in UnitData"},
        {"a death wait for no unit", [&](TorkaGameData& d) { stepAt(d, 3).value = "GE_Tiger"; },
         "TutorialBattleData.json: $[3].value: \"GE_Tiger\" of a waitDeath step is not in UnitData"},
        {"a skill step of no skill", [&](TorkaGameData& d) { stepAt(d, 4).value = "US_Hartley_A_Nuke"; },
         "TutorialBattleData.json: $[4].value: \"US_Hartley_A_Nuke\" of a skillUseGuide step is not in "
         "CmdrSkillData"},
        {"a highlight without a tag", [&](TorkaGameData& d) { stepAt(d, 5).value.clear(); },
         "TutorialBattleData.json: $[5].value: \"\" of a highlightText step is empty"},
        {"a phase under another key", [](TorkaGameData& d) { d.TutorialPhaseData.at(2)->phase = 3; },
         "TutorialPhaseData.json: $.2.phase: 3 is not the row's key 2"},
        {"a phase of type none",
         [](TorkaGameData& d) { d.TutorialPhaseData.at(2)->type = TutorialPhaseType::none; },
         "TutorialPhaseData.json: $.2.type: none"},
        {"a phase of an unknown play style",
         [](TorkaGameData& d) { d.TutorialPhaseData.at(1)->playStyle = "calm"; },
         "TutorialPhaseData.json: $.1.playStyle: \"calm\" is not in BattlePlayStyle"},
        {"a base effect that is not there",
         [](TorkaGameData& d) { d.TutorialPhaseData.at(1)->baseBuildingEffect = "GO_Nothing"; },
         "TutorialPhaseData.json: $.1.baseBuildingEffect: \"GO_Nothing\" of \"GO_Nothing\" is not in "
         "EffectData"},
        {"a crate of no grade", [](TorkaGameData& d) { d.TutorialPhaseData.at(1)->rewardBox = "golden"; },
         "TutorialPhaseData.json: $.1.rewardBox: \"golden\" is not in BoxGradeData"},
        {"a deck of a lobby phase",
         [](TorkaGameData& d) { d.TutorialBattleDeck["2_US"] = d.TutorialBattleDeck.at("1_US"); },
         "TutorialBattleDeck.json: $.2_US: the key is not \"{phase}_{faction}\" of a battle phase"},
        {"a deck of no faction",
         [](TorkaGameData& d) { d.TutorialBattleDeck["1_XX"] = d.TutorialBattleDeck.at("1_US"); },
         "TutorialBattleDeck.json: $.1_XX: the key is not"},
        {"a deck key without a phase",
         [](TorkaGameData& d) { d.TutorialBattleDeck["US"] = d.TutorialBattleDeck.at("1_US"); },
         "TutorialBattleDeck.json: $.US: the key is not"},
        {"a deck entry of neither card nor rarity",
         [](TorkaGameData& d) { d.TutorialBattleDeck.at("1_US")->card.push_back("US_Tank"); },
         "TutorialBattleDeck.json: $.1_US.card[2]: \"US_Tank\" is neither a card nor a card rarity"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, since the faults edit the shared rows in place.
        const auto data = TutorialFixture();
        c.fault(*data);
        // Cases without a message must pass; they end here and never reach the search for a text.
        if (c.message == nullptr) {
            EXPECT_NO_THROW(TutorialDataCheck::Check("Datasheet", *data)) << c.name;
            continue;
        }
        try {
            TutorialDataCheck::Check("Datasheet", *data);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DataFileError& e) {
            // The directory given to Check comes back in front of the file name, so the search is
            // for that prefix and the case's text together. Only DataFileError is caught; another
            // exception type would end the test as a failure.
            EXPECT_NE(std::string(e.what()).find(std::string("Datasheet/") + c.message), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

// The names of every binding tag and binding node of the widget templates.
std::set<std::string> TemplateTagNames()
{
    // A set, because the same tag may occur in several templates and only its presence matters.
    std::set<std::string> names;
    // Held in a std::function so that the lambda can call itself by name. It captures itself and
    // the set by reference, which is sound only because it is not used after this function
    // returns.
    const std::function<void(const boost::json::value&)> walk = [&](const boost::json::value& v) {
        if (const auto* object = v.if_object()) {
            if (const auto* type = object->if_contains("type"); type && type->is_string()) {
                const auto* name = object->if_contains("Name");
                // A node counts only if its Name is present and is a string; the pointer is tested
                // before it is dereferenced.
                if ((type->as_string() == "NimbraTag" || type->as_string() == "NimbraDatayard") && name &&
                    name->is_string())
                    names.insert(std::string(name->as_string()));
            }
            // Children are visited even below a node that matched, so tags nested inside other
            // tags are found as well.
            for (const auto& [key, child] : *object)
                walk(child);
        } else if (const auto* array = v.if_array()) {
            for (const auto& child : *array)
                walk(child);
        }
    };
    // Walks all subdirectories. A missing widget directory makes the iterator throw, so it cannot
    // pass for an empty set of tags.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(Torka::Test::kDataDir / "Assets" / "Widgets")) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // Parsing throws on malformed JSON, so one broken template fails the test instead of being
        // skipped.
        walk(boost::json::parse(text.str()));
    }
    return names;
}

// Reads the authored tables, not the fixture, so an edit to the project's data alone can make this
// test fail.
TEST(TutorialDataCheck, TheProjectTablesLeadEveryFactionThroughSevenPhases)
{
    const auto data = DatasheetCook::ReadTables(Torka::Test::kDataDir);
    // Stops at a wrong number of phases; the loop below reads the keys 1 to 7 with at, which
    // throws on a missing one.
    ASSERT_EQ(data->TutorialPhaseData.size(), 7u);
    // Battle and lobby phases alternate, and a battle comes both first and last. Phases count from
    // 1 and the array from 0, hence phase - 1 below.
    const TutorialPhaseType order[] = {TutorialPhaseType::battle, TutorialPhaseType::lobby,
                                       TutorialPhaseType::battle, TutorialPhaseType::lobby,
                                       TutorialPhaseType::battle, TutorialPhaseType::lobby,
                                       TutorialPhaseType::battle};
    const std::set<std::string> tags = TemplateTagNames();
    for (int32_t phase = 1; phase <= 7; ++phase) {
        const auto& row = data->TutorialPhaseData.at(phase);
        EXPECT_EQ(row->type, order[phase - 1]) << phase;
        EXPECT_FALSE(row->phaseName.empty()) << phase;
        const bool battle = row->type == TutorialPhaseType::battle;
        // Comparing two booleans checks both directions: a battle phase must have a play style and
        // a lobby phase must not. The crate check below works the same way.
        EXPECT_EQ(!row->playStyle.empty(), battle) << phase;
        EXPECT_EQ(!row->rewardBox.empty(), battle) << "a battle phase pays a crate: " << phase;
        // The factions are listed by hand, so another playable faction has to be added here before
        // its steps are checked.
        for (const Faction faction : {Faction::US, Faction::GE, Faction::SU, Faction::GO}) {
            const std::string name(OstrelLib::LEnum<Faction>::ToString(faction));
            int32_t steps = 0;
            for (const auto& step : data->TutorialBattleData) {
                // Integer division recovers the phase from the step number: 301 to 399 all give 3.
                if (step->faction != faction || step->phaseStep / 100 != phase)
                    continue;
                ++steps;
                if (step->type == TutorialType::highlightText) {
                    EXPECT_TRUE(tags.contains(step->value)) << "no template carries the tag " << step->value;
                }
                // A guided card is the faction's own.
                if (step->type == TutorialType::unitDeployGuide &&
                    data->BattleDatasheet->CardData.contains(step->value)) {
                    // A search backwards from position 0 can only match at the very start, so this
                    // tests for the prefix, such as "US_".
                    EXPECT_EQ(step->value.rfind(name + "_", 0), 0u) << step->value;
                }
            }
            // Without this count a faction with no steps at all would pass, as the loop above
            // would have nothing to check.
            EXPECT_GT(steps, 0) << name << " phase " << phase;
            // The deck must exist for a battle phase and must be missing for a lobby phase, under
            // a key such as 1_US.
            EXPECT_EQ(data->TutorialBattleDeck.contains(std::to_string(phase) + "_" + name), battle)
                << name << " phase " << phase;
        }
    }
}

}  // namespace
}  // namespace Torka
