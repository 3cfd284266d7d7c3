/*
 * Checks the deck formats against one small sheet of commanders, cards and skills: bytes read in
 * the current and the old form, decks written back from a running or an AI deck, and share codes.
 * The expected bytes, ids and messages are literals, so a change to the layout or to the sheet's
 * row indices shows up here. The level test also replaces the global game data and puts the
 * earlier tables back as its last step.
 */
#include "WireFixture.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Share/DeckDataSerializer.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Torka {
namespace {

using namespace Torka::Test;
using OstrelLib::LBufferStream;

std::vector<std::string> CardIds(const RunningDeckData& deck)
{
    std::vector<std::string> ids;
    for (const auto& card : deck.Cards)
        ids.push_back(card->id);
    return ids;
}

// A null skill becomes the text "(null)", so an empty slot in deck.Skills fails the id comparison
// instead of being dereferenced.
std::vector<std::string> SkillIds(const RunningDeckData& deck)
{
    std::vector<std::string> ids;
    for (const auto& skill : deck.Skills)
        ids.push_back(skill ? skill->id : "(null)");
    return ids;
}

TEST(DeckDataSerializer, ReadPutsTheBasicSkillFirstAndNoneWhereThereIsNone)
{
    // The current layout is a commander index, a card count, then for each card a two-byte index,
    // low byte first, and a level byte, then a skill count and one byte per skill. 0x2C, 0x01 is
    // 0x012C, which is card 300 and would not fit in one byte.
    const auto sheet = WireSheet();
    // US_Hartley; US_Rifleman at 5 and US_Tank (index 300) at 7; skills 1 and 2.
    const auto deck =
        DeckDataSerializer::Read(std::vector<uint8_t>{0, 2, 0, 0, 5, 0x2C, 0x01, 7, 2, 1, 2}, *sheet);
    EXPECT_EQ(deck->CmdrData->category, "US_Hartley");
    EXPECT_EQ(CardIds(*deck), (std::vector<std::string>{"US_Rifleman", "US_Tank"}));
    EXPECT_EQ(deck->CardLevels, (std::vector<int32_t>{5, 7}));
    EXPECT_EQ(SkillIds(*deck),
              (std::vector<std::string>{"US_Hartley_Basic", "US_Hartley_A_Barrage", "US_Hartley_P_Supply"}));

    // Commander 1 with no cards and the single skill 3. The result has exactly one entry, so no
    // placeholder is left where a basic skill would stand.
    const auto noBasic = DeckDataSerializer::Read(std::vector<uint8_t>{1, 0, 1, 3}, *sheet);
    EXPECT_EQ(SkillIds(*noBasic), (std::vector<std::string>{"GE_Vossberg_Flak"}));

    // The old form: one byte per card index.
    std::vector<uint8_t> old{0, 2, 1, 4, 3, 9, 0};
    LBufferStream stream(old);
    const auto oldDeck = DeckDataSerializer::ReadOld(stream, *sheet);
    // Commander, count, two pairs of index and level (1 at 4, 3 at 9) and a skill count of 0 make
    // 7 bytes, all consumed.
    EXPECT_EQ(stream.Pos(), 7);
    EXPECT_EQ(CardIds(*oldDeck), (std::vector<std::string>{"US_Jeep", "US_Rifleman_Ace"}));
    EXPECT_EQ(oldDeck->CardLevels, (std::vector<int32_t>{4, 9}));
}

TEST(DeckDataSerializer, WritersLeaveTheBasicSkillOutAndReadBack)
{
    const auto sheet = WireSheet();
    const auto deck =
        DeckDataSerializer::Read(std::vector<uint8_t>{0, 2, 0, 0, 5, 0x2C, 0x01, 7, 2, 1, 2}, *sheet);
    // The running deck holds three skills, yet a count of 2 is written. Read supplies the basic
    // skill itself, so the writer has to leave it out for the bytes to match.
    EXPECT_EQ(DeckDataSerializer::Write(*sheet, *deck),
              (std::vector<uint8_t>{0, 2, 0, 0, 5, 0x2C, 0x01, 7, 2, 1, 2}));

    AIDeckData ai;
    ai.category = "US_Hartley";
    // Card ids and levels are parallel lists: entry 0 of each becomes index 1, 0 and level 3 in
    // the bytes. Active and passive skills end up in one list, here 1 and then 2.
    ai.card = {"US_Jeep"};
    ai.level = {3};
    ai.cmdrActive = {"US_Hartley_A_Barrage"};
    ai.cmdrPassive = {"US_Hartley_P_Supply"};
    EXPECT_EQ(DeckDataSerializer::Write(*sheet, ai), (std::vector<uint8_t>{0, 1, 1, 0, 3, 2, 1, 2}));
    // An id that is not in the sheet has no index to write, so Write throws rather than dropping
    // the card.
    ai.card = {"US_Nothing"};
    EXPECT_THROW(DeckDataSerializer::Write(*sheet, ai), OstrelLib::ArgumentError);
}

TEST(DeckDataSerializer, ShareCodes)
{
    const auto sheet = WireSheet();
    DeckData deck;
    deck.Category = "US_Hartley";
    deck.Cards = std::vector<std::string>{"US_Rifleman", "US_Tank"};
    deck.Skills = std::vector<std::string>{"US_Hartley_A_Barrage"};
    EXPECT_EQ(DeckDataSerializer::ToBase64(*sheet, deck), "AAIAACwBAQE=");
    const auto back = DeckDataSerializer::FromBase64("AAIAACwBAQE=", *sheet);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Category, "US_Hartley");
    EXPECT_EQ(back->Cards, deck.Cards);
    EXPECT_EQ(back->Skills, deck.Skills);

    // Rifleman, Jeep, Rifleman again; the basic skill and Barrage.
    const auto twice = DeckDataSerializer::FromBase64("AAMAAAEAAAACAAE=", *sheet);
    ASSERT_TRUE(twice);
    // Of a repeated card the first entry is kept, in its place, and the basic skill is dropped as
    // it is when writing.
    EXPECT_EQ(twice->Cards, (std::vector<std::string>{"US_Rifleman", "US_Jeep"}));
    EXPECT_EQ(twice->Skills, (std::vector<std::string>{"US_Hartley_A_Barrage"}));

    // A bad code gives an empty result, not an exception as Read does for bad bytes. The empty
    // text counts as bad too.
    for (const char* bad : {"abc", "", "AAIAACwB", "AAEC", "AAnnnn==", "AP8=", "not base64!"})
        EXPECT_FALSE(DeckDataSerializer::FromBase64(bad, *sheet)) << bad;
}

// Bad decks: each fails with the field and the byte where it starts.
TEST(DeckDataSerializer, BadDecksNameTheFieldAndOffset)
{
    const auto sheet = WireSheet();
    // The offset is where the failing field starts: with one card its index is at byte 2 and its
    // level at byte 4. Index 2 is refused although card 3 exists (US_Rifleman_Ace above), so
    // comparing with the highest index would not be enough.
    const struct
    {
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {{200, 0, 0}, "deck.CmdrData at byte 0: index 200 names no commander category"},
        {{0, 9}, "deck.Cards count at byte 1: 9 cards, more than 8"},
        {{0, 1, 0xE7, 0x03, 5, 0}, "deck.Cards[0] at byte 2: index 999 names no card"},
        {{0, 1, 2, 0, 5, 0}, "deck.Cards[0] at byte 2: index 2 names no card"},
        {{0, 1, 0, 0, 0, 0}, "deck.CardLevels[0] at byte 4: level 0 is outside 1..15"},
        {{0, 1, 0, 0, 16, 0}, "deck.CardLevels[0] at byte 4: level 16 is outside 1..15"},
        {{0, 0, 9}, "deck.Skills count at byte 2: 9 skills, more than 8"},
        {{0, 0, 1, 7}, "deck.Skills[0] at byte 3: index 7 names no commander skill"},
        {{0, 1, 0, 0}, "deck.CardLevels[0] at byte 4: cut off: 1 byte needed, 0 left"},
    };
    for (const auto& c : cases) {
        try {
            DeckDataSerializer::Read(c.bytes, *sheet);
            ADD_FAILURE() << c.message;
        } catch (const OstrelLib::FormatError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Cut at every offset of a good deck.
    const std::vector<uint8_t> good{0, 2, 0, 0, 5, 0x2C, 0x01, 7, 2, 1, 2};
    // The good deck has 11 bytes, so cuts of 0 to 10 are tried. Even a cut that falls between two
    // fields must fail, because the counts and the skill list are still owed.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_THROW(DeckDataSerializer::Read(std::vector<uint8_t>(good.begin(), good.begin() + cut), *sheet),
                     OstrelLib::FormatError)
            << cut;
}

// The effective level: a fixed level; a shared faction's card between the rarity's start level and the
// faction level; a leased card at the ally's level within the same bounds; the faction's own level; an
// ace card at its plain card's level.
TEST(DeckDataSerializer, EffectiveCardLevels)
{
    const auto sheet = WireSheet();
    auto gameData = std::make_shared<TorkaGameData>();
    auto rare = std::make_shared<CardStartLevelData>();
    rare->rarity = CardRarity::rare;
    rare->level = 3;
    gameData->CardStartLevelData.emplace(CardRarity::rare, rare);
    // CardLevel is not handed these tables, so they are swapped in globally and the previous ones
    // kept for the end. The checks in between are EXPECTs, which do not leave the test when they
    // fail.
    const auto previous = GetGameData();
    SetGameData(gameData);

    AccountFaction own;
    // Level 10 is the ceiling for shared and leased cards below: 14 and 12 both come out as 10.
    own.FactionLevel.Level = 10;
    own.CardInven["US_Rifleman"] = CardInvenInfo(9, 3).ToUInt();
    own.LendLeaseInfo.LeasedCards["US_Hartley_0"] = LeaseCard{"US_Jeep", 5};
    AccountFaction ally;
    ally.CardInven["US_Jeep"] = CardInvenInfo(12, 1).ToUInt();
    // Both entries are for the same faction. The first must be passed over for the second, with
    // level 14, to be found.
    std::vector<SharedCardUnitFaction> shared{SharedCardUnitFaction(UnitFaction::UK),
                                              SharedCardUnitFaction(UnitFaction::UK)};
    shared[0].CardInven["UK_Commando"] = 0x80;  // only the new-card flag: not owned here
    shared[1].CardInven["UK_Commando"] = CardInvenInfo(14, 2).ToUInt();

    const struct
    {
        const char* card;
        // Zero means no fixed level; a 4 wins over the owned level 9.
        int32_t fixLv;
        bool withShared;
        int32_t level;
    } cases[] = {
        {"US_Rifleman", 4, true, 4},     {"US_Rifleman", 0, true, 9},
        {"US_Rifleman_Ace", 0, true, 9}, {"UK_Commando", 0, true, 10},  // 14 capped at the faction level
        {"UK_Commando", 0, false, 3},                                   // not owned: the rare start level
        {"US_Jeep", 0, true, 10},                                       // leased: the ally's 12, capped
        {"US_Tank", 0, true, 1},                                        // not owned anywhere
    };
    for (const auto& c : cases) {
        // The empty span means nobody shares cards, which turns UK_Commando's 10 into 3.
        const std::span<const SharedCardUnitFaction> factions =
            c.withShared ? std::span<const SharedCardUnitFaction>(shared)
                         : std::span<const SharedCardUnitFaction>();
        EXPECT_EQ(DeckDataSerializer::CardLevel(*sheet, own, c.card, &ally, factions, c.fixLv), c.level)
            << c.card;
    }

    DeckData deck;
    deck.Category = "US_Hartley";
    deck.Cards = std::vector<std::string>{"US_Rifleman_Ace", "US_Jeep"};
    deck.Skills = std::vector<std::string>{"US_Hartley_P_Supply"};
    // The levels are worked out on the way, with the same 9 and 10 as in the table, and the basic
    // skill appears although the deck does not list it.
    const auto running = DeckDataSerializer::WriteAndRead(*sheet, own, deck, &ally, shared);
    EXPECT_EQ(CardIds(*running), (std::vector<std::string>{"US_Rifleman_Ace", "US_Jeep"}));
    EXPECT_EQ(running->CardLevels, (std::vector<int32_t>{9, 10}));
    EXPECT_EQ(SkillIds(*running), (std::vector<std::string>{"US_Hartley_Basic", "US_Hartley_P_Supply"}));
    SetGameData(previous);
}

}  // namespace
}  // namespace Torka
