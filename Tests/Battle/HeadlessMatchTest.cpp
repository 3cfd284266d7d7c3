/*
 * Checks how JSON match files become HeadlessMatch objects, and that a bad file is refused with an
 * error giving its path, the place in the document and the reason. Small helpers build the JSON
 * text by joining strings, from deck to player to match; a test writes the text to a temporary
 * folder and loads it against the project's data sheet. One group of inputs must fail with exact
 * messages, while others must load and are checked field by field. The last test, built only when
 * TORKA_EXE is defined, runs the real program through a shell and checks its exit status and
 * output.
 */
#include "OstrelLib/TempFolder.h"

#include "ProjectFiles.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Share/BattleDataLoader.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace Torka {
namespace {

namespace fs = std::filesystem;

using Test::ProjectData;

// The stream is closed when the function returns, so the text is fully written before a caller
// loads the file. Opening also truncates, which lets one path be reused for many texts.
void WriteText(const fs::path& file, const std::string& text)
{
    // Binary mode keeps "\n" as one byte on every platform; the expected messages contain byte
    // offsets that depend on this.
    std::ofstream out(file, std::ios::binary);
    out << text;
}

// Builds the deck object as JSON text with eight cards named faction, underscore, card. The result
// has to start with "{", because callers insert further members at position 1, just behind that
// brace.
std::string Deck(const std::string& commander, const std::string& faction)
{
    // Each row needs all eight names: a shorter one would be filled with null pointers, which the
    // loop below would append as strings.
    static const char* const kCards[][8] = {
        {"Rifleman", "Gunner", "Bazooka", "Ranger", "Jeep", "Halftrack", "Bulwark", "Howitzer"},
        {"Grenadier", "MGTeam", "Faustman", "Jaeger", "Kuebel", "Puma", "Baer", "Werfer"},
        {"Strelok", "Maxim", "PTR", "Razved", "Gazik", "Bronevik", "Medved", "Gaubitsa"},
        {"Legionary", "Bersa", "Lanza", "Explorer", "Tortuga", "Carro", "Fortaleza", "Obus"},
    };
    // Any faction other than US, GE and SU takes the fourth row. Besides GO this serves an unknown
    // one such as "UK", whose first card becomes "UK_Legionary", a name the loader has to reject.
    const int f = faction == "US" ? 0 : faction == "GE" ? 1 : faction == "SU" ? 2 : 3;
    std::string cards;
    // The separator depends on whether anything has been added yet, giving "US_Rifleman",
    // "US_Gunner" and so on, each in quotes and with no trailing comma.
    for (const char* card : kCards[f])
        cards += (cards.empty() ? "\"" : ", \"") + faction + "_" + card + "\"";
    return R"({"Commander": ")" + commander + R"(", "Cards": [)" + cards + "]}";
}

// The name is put in quotes here, but the deck goes in as it is and must already be a JSON object.
// Nothing is escaped, so a name holding a quote would break the text.
std::string Player(const std::string& name, const std::string& deck)
{
    return R"({"UserName": ")" + name + R"(", "Deck": )" + deck + "}";
}

// These strings are initialized from top to bottom, and the later ones are built from the earlier
// ones, so their order matters.
const std::string kBlue = Player("A", Deck("US_Hartley", "US"));
const std::string kRed = Player("B", Deck("GE_Vossberg", "GE"));
const std::string kTwo = "[" + kBlue + ", " + kRed + "]";
const std::string kFour = "[" + kBlue + ", " + kRed + ", " + Player("C", Deck("SU_Orlov", "SU")) + ", " +
                          Player("D", Deck("GO_Caravel", "GO")) + "]";

// A match of two players with `rest` added to its members.
std::string Match(const std::string& rest, const std::string& players = kTwo)
{
    // The extra text follows the players array directly, so a non-empty one must begin with its
    // own comma, as in , "Commands": [].
    return R"({"RandSeed": 7, "Players": )" + players + rest + "}";
}
// Takes the inside of the array: one command object, several separated by commas, or an empty
// string for no commands.
std::string Commands(const std::string& command)
{
    return Match(R"(, "Commands": [)" + command + "]");
}
// Blue with the US deck and these skills against red, with the command.
std::string SkillCommands(const std::string& skills, const std::string& command)
{
    // Inserting at 1 turns {"Commander": ... into {"Skills": [...], "Commander": ..., so the added
    // text has to end with a comma.
    const std::string blue =
        Player("A", Deck("US_Hartley", "US").insert(1, R"("Skills": [)" + skills + "], "));
    return Match(R"(, "Commands": [)" + command + "]", "[" + blue + ", " + kRed + "]");
}

TEST(HeadlessMatch, ABadMatchFileIsNamedWithThePlaceAndWhatIsWrong)
{
    const std::string shortDeck =
        R"({"Commander": "US_Hartley", "Cards": ["US_Rifleman", "US_Gunner", "US_Bazooka",
        "US_Ranger", "US_Jeep", "US_Halftrack", "US_Bulwark"]})";
    const std::string longDeck =
        R"({"Commander": "GE_Vossberg", "Cards": ["GE_Grenadier", "GE_MGTeam", "GE_Faustman",
        "GE_Jaeger", "GE_Kuebel", "GE_Puma", "GE_Baer", "GE_Werfer", "GE_Grenadier"]})";
    const struct
    {
        std::string text;
        std::string message;  // after "<file>: "
    } cases[] = {
        // The text and its members.
        {"{\"RandSeed\": 1,\n \"Players\": [}",
         "malformed JSON at line 2, column 14 (offset 29): syntax error"},
        {Match("") + "\n]", "extra text after the JSON document at line 2, column 1 (offset " +
                                std::to_string(Match("").size() + 1) + ")"},
        {R"({"Comands": []})", R"($.Comands: unknown member (did you mean "Commands"?))"},
        {R"({"Randseed": 5})", R"($.Randseed: unknown member (did you mean "RandSeed"?))"},
        {R"({"Players": [{"UserName": "A", "Deck": {"Comander": "US_Hartley"}}]})",
         R"($.Players[0].Deck.Comander: unknown member (did you mean "Commander"?))"},
        {Commands(R"({"Tck": 5, "Player": 0, "Slot": 0})"),
         R"($.Commands[0].Tck: unknown member (did you mean "Tick"?))"},
        {Commands(R"({"Tick": "5", "Player": 0, "Slot": 0})"),
         "$.Commands[0].Tick: expected an integer, found a string"},
        // Players and decks.
        {Match(", \"BattlePlayStyle\": \"chaos\""), "$.BattlePlayStyle: \"chaos\" is not in BattlePlayStyle"},
        {R"({"Players": []})", "$.Players: a match needs two or four players, not 0"},
        {Match("", "[" + kBlue + "]"), "$.Players: a match needs two or four players, not 1"},
        {Match("", "[" + kBlue + ", " + kRed + ", " + kBlue + "]"),
         "$.Players: a match needs two or four players, not 3"},
        {Match("", "[" + kBlue + ", " + kRed + ", " + kBlue + ", " + kRed + ", " + kBlue + ", " + kRed + "]"),
         "$.Players: a match needs two or four players, not 6"},
        {Match("", "[" + Player("", Deck("US_Hartley", "US")) + ", " + kRed + "]"),
         "$.Players[0].UserName: a player needs a name"},
        {Match("", "[" + kBlue + R"(, {"UserName": "B", "FactionLevel": 16, "Deck": )" +
                       Deck("GE_Vossberg", "GE") + "}]"),
         "$.Players[1].FactionLevel: 16 is outside 1..15"},
        {Match("", "[" + Player("A", Deck("Nobody", "US")) + ", " + kRed + "]"),
         "$.Players[0].Deck.Commander: \"Nobody\" is not in CmdrCategoryData"},
        {Match("", "[" + kBlue + ", " + Player("B", shortDeck) + "]"),
         "$.Players[1].Deck.Cards: a deck holds 8 cards, not 7"},
        {Match("", "[" + kBlue + ", " + Player("B", longDeck) + "]"),
         "$.Players[1].Deck.Cards: a deck holds 8 cards, not 9"},
        {Match("", "[" + Player("A", Deck("US_Hartley", "UK")) + ", " + kRed + "]"),
         "$.Players[0].Deck.Cards[0]: \"UK_Legionary\" is not in CardData"},
        {Match("", "[" + kBlue + ", " +
                       Player("B", Deck("GE_Vossberg", "GE").insert(1, R"("CardLevels": [1, 2], )")) + "]"),
         "$.Players[1].Deck.CardLevels: 2 levels for 8 cards"},
        {Match("", "[" + kBlue + ", " +
                       Player("B", Deck("GE_Vossberg", "GE")
                                       .insert(1, R"("CardLevels": [1, 0, 1, 1, 1, 1, 1, 1], )")) +
                       "]"),
         "$.Players[1].Deck.CardLevels[1]: 0 is outside 1..15"},
        // Commands.
        {Commands(R"({"Tick": 0, "Player": 0, "Slot": 0})"), "$.Commands[0].Tick: 0 is outside 1..8191"},
        {Commands(R"({"Tick": 8192, "Player": 0, "Slot": 0})"),
         "$.Commands[0].Tick: 8192 is outside 1..8191"},
        {Commands(R"({"Tick": 5, "Player": 2, "Slot": 0})"), "$.Commands[0].Player: there is no player 2"},
        {Commands(R"({"Tick": 5, "Player": 1, "Slot": 0, "Entrance": 16})"),
         "$.Commands[0].Entrance: 16 is outside 0..15"},
        {Commands(R"({"Tick": 5, "Player": 1, "Slot": 1, "Y": 30.0})"),
         "$.Commands[0].Y: 30 is off the field (-24..24)"},
        {Commands(R"({"Tick": 5, "Player": 1, "Slot": 1, "X": -13.5})"),
         "$.Commands[0].X: -13.5 is off the field (-13..13)"},
        {Commands(R"({"Tick": 5, "Player": 1})"), "$.Commands[0]: give either Card or Slot"},
        {Commands(R"({"Tick": 5, "Player": 1, "Slot": 0, "Card": "GE_Puma"})"),
         "$.Commands[0]: give either Card or Slot"},
        {Commands(R"({"Tick": 5, "Player": 1, "Slot": 4})"), "$.Commands[0].Slot: 4 is outside 0..3"},
        {Commands(R"({"Tick": 5, "Player": 0, "Slot": 0}, {"Tick": 6, "Player": 1, "Card": "US_Rifleman"})"),
         "$.Commands[1].Card: \"US_Rifleman\" is not in the deck of player 1"},
        // Skills.
        {SkillCommands(R"("US_Hartley_A_Mortar", "Nope")", ""),
         "$.Players[0].Deck.Skills[1]: \"Nope\" is not in CmdrSkillData"},
        {SkillCommands(R"("US_Hartley_P_Supply")",
                       R"({"Tick": 5, "Player": 0, "Skill": "US_Hartley_P_Supply"})"),
         "$.Commands[0].Skill: \"US_Hartley_P_Supply\" is no active skill of the deck of player 0"},
        {SkillCommands(R"("US_Hartley_P_Supply")",
                       R"({"Tick": 5, "Player": 0, "Skill": "US_Hartley_A_Mortar"})"),
         "$.Commands[0].Skill: \"US_Hartley_A_Mortar\" is no active skill of the deck of player 0"},
        {SkillCommands(R"("US_Hartley_A_Mortar")",
                       R"({"Tick": 5, "Player": 0, "Skill": "US_Hartley_A_Mortar", "Card": "US_Jeep"})"),
         "$.Commands[0].Skill: give Card or Skill, not both"},
        {SkillCommands(R"("US_Hartley_A_Mortar")",
                       R"({"Tick": 5, "Player": 0, "Skill": "US_Hartley_A_Mortar", "Slot": 0})"),
         "$.Commands[0].Skill: give Skill or Slot, not both"},
        {SkillCommands(R"("US_Hartley_A_Mortar")",
                       R"({"Tick": 5, "Player": 0, "Skill": "US_Hartley_A_Mortar", "Dir": 400})"),
         "$.Commands[0].Dir: 400 is outside -360..360"},
    };
    OstrelTest::TempFolder temp;
    const fs::path file = temp.Path() / "m.json";
    // Fetched once and shared by all the cases, as only the match file changes between them.
    const auto sheet = ProjectData();
    for (const auto& c : cases) {
        WriteText(file, c.text);
        // Fresh for each case, so a text that loads without an error leaves it empty and fails the
        // comparison instead of matching an earlier message.
        std::string error;
        try {
            // The loaded match is dropped, since only the exception matters here. Another
            // exception type is not caught and would end the whole test.
            HeadlessMatch::Load(file, *sheet);
        } catch (const DataFileError& e) {
            error = e.what();
        }
        // A mismatch is recorded and the loop goes on, so one run shows every failing case along
        // with its JSON text.
        EXPECT_EQ(error, file.string() + ": " + c.message) << c.text;
    }

    // Gives the message, or an empty string if the load succeeds. Both returns are std::string
    // because a lambda without a declared return type needs them to agree.
    const auto loadError = [&](const fs::path& path) {
        try {
            HeadlessMatch::Load(path, *sheet);
        } catch (const DataFileError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    // Paths that can't be read as a file have no place in a document to report, so the message is
    // just the path and the reason.
    EXPECT_EQ(loadError(temp.Path()), temp.Path().string() + ": is a folder, not a file");
    EXPECT_EQ(loadError(temp.Path() / "none.json"), (temp.Path() / "none.json").string() + ": no such file");
}

// The active skills take the slots in deck order, passive ones none; Dir is in degrees.
TEST(HeadlessMatch, ASkillCommandIsSentAsItsSlotWithItsDirectionAndMark)
{
    OstrelTest::TempFolder temp;
    const fs::path file = temp.Path() / "m.json";
    // The passive skill stands between the two active ones on purpose: Mortar takes slot 0, Supply
    // takes none and Marksman slot 1. Counting every skill would give 2 for Marksman.
    WriteText(file,
              SkillCommands(
                  R"("US_Hartley_A_Mortar", "US_Hartley_P_Supply", "US_Hartley_A_Marksman")",
                  R"({"Tick": 5, "Player": 0, "Skill": "US_Hartley_A_Marksman", "Dir": 90, "Mark": true})"));
    const HeadlessMatch match = HeadlessMatch::Load(file, *ProjectData());
    // The passive skill still belongs to the deck, so all three are kept. The size checks are
    // ASSERTs because the lines after them index into the containers.
    ASSERT_EQ(match.Info.Players[0].DeckData->Skills.size(), 3u);
    ASSERT_EQ(match.Commands.size(), 1u);
    const HeadlessMatch::Command& c = match.Commands[0];
    EXPECT_TRUE(c.Cmd.IsSkill);
    EXPECT_EQ(c.Cmd.ItemIndex, 1);
    EXPECT_EQ(c.Cmd.Dir, OstrelLib::fixangle::D90);
    EXPECT_TRUE(c.Mark);
}

TEST(HeadlessMatch, FourPlayersMakeTwoTeamsOfTwo)
{
    OstrelTest::TempFolder temp;
    const fs::path file = temp.Path() / "four.json";
    // One command picks its card by name and the other by slot, both for players beyond the first
    // two. SU_Strelok is in the deck of player 2, as a card command requires.
    WriteText(file,
              Match(R"(, "Commands": [{"Tick": 5, "Player": 2, "Card": "SU_Strelok", "X": 7.0, "Y": -6.0},
                                            {"Tick": 9, "Player": 3, "Slot": 1, "X": 7.0, "Y": 6.0}])",
                    kFour));
    const HeadlessMatch match = HeadlessMatch::Load(file, *ProjectData());
    ASSERT_EQ(match.Info.Players.size(), 4u);
    EXPECT_EQ(match.Info.Players[3].UserName, "D");
    EXPECT_EQ(match.Info.Players[3].DeckData->CmdrData->category, "GO_Caravel");
    EXPECT_EQ(match.Info.Players[3].DeckData->Cards.size(), 8u);
    ASSERT_EQ(match.Commands.size(), 2u);
    EXPECT_EQ(match.Commands[0].CardId, "SU_Strelok");
    EXPECT_EQ(match.Commands[1].Cmd.PlayerIndex, 3);
}

#ifdef TORKA_EXE
TEST(HeadlessMatch, TheProgramExitsWithOneOnABadFile)
{
    OstrelTest::TempFolder temp;
    const fs::path file = temp.Path() / "typo.json";
    // The leading comma keeps the JSON well formed, so the misspelt member is the only thing
    // wrong.
    WriteText(file, Match(R"(, "Comands": [])"));
    // The single quotes keep paths with spaces as one shell argument. popen reads standard output
    // only, so 2>&1 is needed to catch messages written to standard error as well.
    const std::string command = std::string("'") + TORKA_EXE + "' battle --data '" +
                                Torka::Test::kDataDir.string() + "' --match '" + file.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    std::size_t n;
    // Reads until the program closes its output. Closing the pipe earlier could stop the program
    // while it is still writing and change its exit status.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code. WEXITSTATUS has a meaning only after a
    // normal exit, so a crash by signal must fail here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // Searches for the message inside the output, which may hold other text around it.
    EXPECT_NE(out.find(file.string() + ": $.Comands: unknown member (did you mean \"Commands\"?)"),
              std::string::npos)
        << out;
}
#endif

}  // namespace
}  // namespace Torka
