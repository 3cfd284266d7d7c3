/*
 * Checks the binary form of the match information against payloads written out by hand, byte for
 * byte. Version1 and Version7 build the oldest and the newest layout, and the tests read them with
 * a small data sheet that turns the card, skill and commander indices into rows. From there they
 * compare fields, write the result back, or damage single bytes to see which field and offset the
 * error names. The offsets in the error test are counted from these payloads, so a change to
 * either builder moves them.
 */
#include "WireFixture.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Share/MatchInfoSerializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Torka {
namespace {

using namespace Torka::Test;

// clang-format off
// Version 1: no play style, no setting, no pass flag, no skins, a one-byte badge, old decks.
std::vector<uint8_t> Version1()
{
    // The header is the version, the seed in little-endian order, the arena and the player count
    // at byte 6. Strings carry a length byte in front. Player 0 then has badge 7, level 6 and
    // score 0x03E8 = 1000. The deck bytes 0, 1, 1, 4, 0 are commander 0, one card, card index 1 at
    // level 4, and a closing zero.
    return Bytes({{1, 0x04, 0x03, 0x02, 0x01, 3, 2},
                  Str("acc0"), Str("Bo"), Str(""), Str(""), {7, 6, 0xE8, 0x03}, {0, 1, 1, 4, 0},
                  Str("acc1"), Str("Al"), Str("c1"), Str("One"), {9, 5, 0x10, 0x00}, {1, 0, 0}});
}

// Version 7 (or any later one): every field, u16 badges and card indices.
std::vector<uint8_t> Version7(uint8_t version = 7)
{
    // Two encodings of 300 occur here. As a skin it is 0x82 0x2C, seven bits a byte with the high
    // part first: 2 * 128 + 44. As a card index it is the fixed pair 0x2C 0x01, low byte first.
    // The setting comes last, after all players.
    return Bytes({{version, 0xFF, 0xFF, 0xFF, 0xFF, 12}, Str("normal"), {2},
                  Str("acc0"), Str("Bo"), {1}, Str("c9"), Str("Nine"), {0x02, 0x01, 6, 0xE8, 0x03}, {2, 5, 0x82, 0x2C},
                  {0, 2, 0x2C, 0x01, 7, 0, 0, 4, 2, 1, 2},
                  Str("acc1"), Str("Al"), {0}, Str(""), Str(""), {0, 0, 15, 0, 0}, {0}, {1, 0, 1, 3},
                  Str("type|2vs2")});
}

// clang-format on

std::vector<std::string> Ids(const RunningDeckData& deck)
{
    // Cards come first and then skills, each in deck order, so one comparison covers both lists
    // and their order. The deck holds pointers to rows, and the ids make a failure readable.
    std::vector<std::string> ids;
    for (const auto& card : deck.Cards)
        ids.push_back(card->id);
    for (const auto& skill : deck.Skills)
        ids.push_back(skill->id);
    return ids;
}

TEST(MatchInfoSerializer, Version1HasNoStyleSettingPassOrSkinsAndOldDecks)
{
    const auto sheet = WireSheet();
    // The payload holds indices only. The names expected below come from the sheet, so the same
    // sheet must serve for reading and writing.
    const MatchInfoData info = MatchInfoSerializer::Deserialize(Version1(), *sheet);
    EXPECT_EQ(info.RandSeed, 0x01020304);
    EXPECT_EQ(info.ArenaNum, ArenaType::arena_3);
    EXPECT_EQ(info.BattlePlayStyle, "");
    EXPECT_EQ(info.Setting, "");
    ASSERT_EQ(info.Players.size(), 2u);
    const auto& p0 = info.Players[0];
    EXPECT_EQ(p0.AccountId, "acc0");
    EXPECT_EQ(p0.UserName, "Bo");
    EXPECT_FALSE(p0.HaveTorkaPass);
    EXPECT_EQ(p0.CorpsBadge, 7);
    EXPECT_EQ(p0.FactionLevel, 6);
    EXPECT_EQ(p0.SkillScore, 1000);
    EXPECT_TRUE(p0.SkinList.empty());
    // US_Hartley_Basic is in the deck although the payload lists no skill for this player.
    EXPECT_EQ(Ids(*p0.DeckData), (std::vector<std::string>{"US_Jeep", "US_Hartley_Basic"}));
    EXPECT_EQ(info.Players[1].CorpsName, "One");
    EXPECT_EQ(info.Players[1].CorpsBadge, 9);
    EXPECT_EQ(info.Players[1].DeckData->CmdrData->category, "GE_Vossberg");
}

TEST(MatchInfoSerializer, Version7HasEveryFieldAndLaterVersionsReadAs7)
{
    const auto sheet = WireSheet();
    // The two payloads differ in their first byte alone, so version 9 must give exactly the fields
    // of version 7.
    for (const uint8_t version : {7, 9}) {
        const MatchInfoData info = MatchInfoSerializer::Deserialize(Version7(version), *sheet);
        EXPECT_EQ(info.RandSeed, -1);
        EXPECT_EQ(info.ArenaNum, ArenaType::arena_12);
        EXPECT_EQ(info.BattlePlayStyle, "normal");
        EXPECT_EQ(info.Setting, "type|2vs2");
        const auto& p0 = info.Players.at(0);
        EXPECT_TRUE(p0.HaveTorkaPass);
        EXPECT_EQ(p0.CorpsId, "c9");
        EXPECT_EQ(p0.CorpsBadge, 0x0102);
        EXPECT_EQ(p0.SkinList, (std::vector<int32_t>{5, 300}));
        // Index 300 is US_Tank and index 0 is US_Rifleman. The payload lists just the skills 1 and
        // 2, yet three are expected, because the commander's basic skill is put in front of them.
        EXPECT_EQ(Ids(*p0.DeckData),
                  (std::vector<std::string>{"US_Tank", "US_Rifleman", "US_Hartley_Basic",
                                            "US_Hartley_A_Barrage", "US_Hartley_P_Supply"}));
        EXPECT_EQ(p0.DeckData->CardLevels, (std::vector<int32_t>{7, 4}));
        EXPECT_EQ(info.Players.at(1).FactionLevel, 15);
        EXPECT_EQ(Ids(*info.Players.at(1).DeckData), (std::vector<std::string>{"GE_Vossberg_Flak"}));
    }
}

// Serialize writes version 7; reading it back keeps every field, and writing what was read every byte.
TEST(MatchInfoSerializer, SerializeRoundTripsEveryByteAndField)
{
    const auto sheet = WireSheet();
    const std::vector<uint8_t> bytes = Version7();
    const MatchInfoData info = MatchInfoSerializer::Deserialize(bytes, *sheet);
    // Comparing whole buffers also catches a field written in the wrong order or width, which a
    // reader with the same mistake would hide.
    EXPECT_EQ(MatchInfoSerializer::Serialize(info, *sheet), bytes);

    // Version 1 bytes can't be compared this way, since they are written back in the version 7
    // layout. The fields are compared after a second reading instead.
    const MatchInfoData old = MatchInfoSerializer::Deserialize(Version1(), *sheet);
    const MatchInfoData again =
        MatchInfoSerializer::Deserialize(MatchInfoSerializer::Serialize(old, *sheet), *sheet);
    EXPECT_EQ(again.RandSeed, old.RandSeed);
    EXPECT_EQ(again.ArenaNum, old.ArenaNum);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& a = again.Players[i];
        const auto& b = old.Players[i];
        EXPECT_EQ(std::tie(a.AccountId, a.UserName, a.CorpsId, a.CorpsName, a.CorpsBadge, a.FactionLevel,
                           a.SkillScore, a.HaveTorkaPass, a.SkinList),
                  std::tie(b.AccountId, b.UserName, b.CorpsId, b.CorpsName, b.CorpsBadge, b.FactionLevel,
                           b.SkillScore, b.HaveTorkaPass, b.SkinList));
        // The decks are separate objects behind pointers, so they are compared by ids and levels
        // and not within the tie above.
        EXPECT_EQ(Ids(*a.DeckData), Ids(*b.DeckData));
        EXPECT_EQ(a.DeckData->CardLevels, b.DeckData->CardLevels);
    }
}

TEST(MatchInfoSerializer, BadMatchInformationNamesTheFieldAndOffset)
{
    const auto sheet = WireSheet();
    std::vector<uint8_t> many = Version7();
    // Version 1 byte, seed 4, arena 1 and "normal" with its length byte 7 add up to 13.
    many[13] = 200;  // the player count, after version, seed, arena and "normal"
    std::vector<uint8_t> one = Version1();
    one[6] = 1;
    const std::vector<uint8_t> v1 = Version1();
    std::vector<uint8_t> level = Version1();
    // The header takes 7 bytes, the four strings 5 + 3 + 1 + 1, and badge, level and score 4, so
    // the deck starts at byte 21. Its fourth byte, 24, is the card's level.
    level[24] = 0;  // player 0's card level
    const struct
    {
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {many, "player count at byte 13: 200 players, not 2 to 4"},
        {one, "player count at byte 6: 1 players, not 2 to 4"},
        {level, "Players[0].DeckData.CardLevels[0] at byte 24: level 0 is outside 1..15"},
        {std::vector<uint8_t>(v1.begin(), v1.begin() + 9), "Players[0].AccountId at byte 7: cut off"},
    };
    // An offset names where the field begins, not where the data ran out: the payload of 9 bytes
    // breaks off inside the account id, which starts at byte 7.
    for (const auto& c : cases) {
        try {
            MatchInfoSerializer::Deserialize(c.bytes, *sheet);
            ADD_FAILURE() << c.message;
        } catch (const OstrelLib::FormatError& e) {
            // Only the beginning of the message is compared, so the error may add more text after
            // it.
            EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.message).size()), c.message);
        }
    }
    const std::vector<uint8_t> good = Version7();
    // Every shorter length is tried, from no bytes at all to one byte short. Since the setting is
    // the last field, even the longest cut leaves a string unfinished.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_THROW(
            MatchInfoSerializer::Deserialize(std::vector<uint8_t>(good.begin(), good.begin() + cut), *sheet),
            OstrelLib::FormatError)
            << cut;

    MatchInfoData three = MatchInfoSerializer::Deserialize(good, *sheet);
    // Five players are one more than the format allows. The writer has to refuse them as a bad
    // argument, because its own reader would reject the result.
    three.Players.resize(5, three.Players[0]);
    EXPECT_THROW(MatchInfoSerializer::Serialize(three, *sheet), OstrelLib::ArgumentError);
}

}  // namespace
}  // namespace Torka
