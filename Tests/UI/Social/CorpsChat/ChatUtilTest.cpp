// The text format of every chat line kind, read on a small datasheet with one deck and one replay code.
#include "Share/WireFixture.h"

#include "Externals/OstrelLib/LUtilHash.h"
#include "Scripts/Share/DeckDataSerializer.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/UI/Social/CorpsChat/ChatUtil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::ChatLine;
using Torka::ChatUtil;
using Torka::CorpsChatItem;
using Torka::CorpsChatType2;
using namespace Torka::Test;

// A replay blob of version 2: header, result block, match information of two players, frame records.
std::string ChatReplayCode()
{
    // Two runs of this list share one layout, one for "acc0" named "Bo" and one for "acc1" named
    // "Al", so a field added to one player has to be added to the other at the same place.
    const std::vector<uint8_t> blob = Bytes({{2, 45, 0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01},
                                             {2, 1, 0xFD, 4, 0xD8, 0x34, 0x02, 0x00, 5, 0, 0, 0, 0, 0, 0, 0},
                                             {7, 0x2A, 0, 0, 0, 0},
                                             Str("normal"),
                                             {2},
                                             Str("acc0"),
                                             Str("Bo"),
                                             {0},
                                             Str(""),
                                             Str(""),
                                             {0, 0, 6, 0, 0},
                                             {0},
                                             {0, 1, 0, 0, 5, 1, 1},
                                             Str("acc1"),
                                             Str("Al"),
                                             {0},
                                             Str(""),
                                             Str(""),
                                             {0, 0, 4, 0, 0},
                                             {0},
                                             {1, 0, 0},
                                             Str(""),
                                             {204},
                                             {8, 0, 0x41, 0x01, 0x10, 128, 128, 0, 0}});
    // The chat line carries the blob as text. Base64 has no "|" in its alphabet, so a message
    // split at the separators keeps the code in one piece.
    return OstrelLib::LUtil::ToBase64(blob);
}

// One row of the table: the message to read and what the resulting line has to hold. Rows fill the
// fields by position, so inserting or reordering a field shifts the meaning of the rows below. The
// defaults let a row stop after its last value that differs from empty, zero or false.
struct ChatFormatCase
{
    CorpsChatType2 kind;
    std::string message;
    // When this is false the loop compares nothing further, so such a row leaves out the remaining
    // fields.
    bool makesItem;
    // The pieces as the kind's own splitting leaves them, before a count is cut off: "Great game
    // (12)" stays whole here while the text becomes "Great game".
    std::vector<std::string> parts = {};
    std::string name = "";
    std::string text = "";
    std::string textKey = "";
    // For kicks and role changes this is the third part, the one who acted, and userName2 is the
    // first part, the one acted upon. "Tg|elder|Act" gives "Act" here and "Tg" there; a kick of
    // just "Tg" leaves this empty.
    std::string userName1 = "";
    std::string userName2 = "";
    // Built from the middle part of a role change: "elder" gives "Corps.Text.elder". A kick has a
    // middle part too, but leaves this empty.
    std::string gradeKey = "";
    // The number of an invitation. The whole second part has to be a number: "1234" gives 1234,
    // while "x12" and "77|8" give 0.
    int32_t code = 0;
    // Filled for plain replay shares: "Great game (12)" gives 12, "a (b) c (x)" gives 0. A
    // featured share also loses the parentheses from its text, but its count stays 0, as the row
    // with "Nice (3)" expects.
    int32_t viewCount = 0;
    // Read from the third part of a featured share and from the fourth part of a boost, since the
    // two kinds order their parts differently.
    int32_t winner = 0;
    // Whether a decoded deck hangs on the line. A deck share whose deck does not decode makes no
    // item, so true goes with each deck share row that makes one.
    bool deck = false;
    // Unlike the deck, this can be false on a replay share that still makes an item, as with the
    // code "zz".
    bool replay = false;
};

TEST(ChatUtil, EveryKindReadsItsFormat)
{
    const auto sheet = WireSheet();
    // US_Hartley with US_Rifleman and US_Tank and its active skill.
    const std::string deck = "AAIAACwBAQE=";
    // Built once and used both inside messages and as an expected part, so a row also checks that
    // the code comes through unchanged.
    const std::string replay = ChatReplayCode();
    using K = CorpsChatType2;
    // clang-format off
    const std::vector<ChatFormatCase> cases = {
        // Messages: split at the first separator, both parts trimmed; no separator: all is the name.
        {K::Message, " Bo | hi | there ", true, {"Bo", "hi | there"}, "Bo", "hi | there"},
        {K::Message, " Bo ", true, {"Bo"}, "Bo", ""},
        {K::Message, "", true, {""}, "", ""},
        {K::RequestJoin, "Al| let me in", true, {"Al", "let me in"}, "Al", "let me in", "Corps.Text.HopeToJoin"},
        {K::RequestJoin, "Al|  ", true, {"Al", ""}, "Al", "", "Corps.Text.HopeToJoin"},
        // The whole text is the name.
        {K::MemberJoin, " Al|x ", true, {" Al|x "}, " Al|x "},
        {K::MemberQuit, "Al", true, {"Al"}, "Al"},
        {K::TorkaPass, "Bo", true, {"Bo"}, "Bo"},
        {K::CommanderPass, "Bo|", true, {"Bo|"}, "Bo|"},
        // Kicks and role changes: split at the first two separators, not trimmed.
        {K::MemberKick, "Tg | mid|Act|or", true, {"Tg ", " mid", "Act|or"}, "Tg ", "", "", "Act|or", "Tg "},
        {K::MemberKick, "Tg", true, {"Tg"}, "Tg", "", "", "", "Tg"},
        {K::Promotion, "Tg|elder|Act", true, {"Tg", "elder", "Act"}, "Act", "", "", "Act", "Tg", "Corps.Text.elder"},
        {K::Demotion, "Tg|member|Act", true, {"Tg", "member", "Act"}, "Act", "", "", "Act", "Tg", "Corps.Text.member"},
        // Deck shares: split at every separator; no deck, no item.
        {K::DeckShare, "Bo|my deck|" + deck, true, {"Bo", "my deck", deck}, "Bo", "my deck", "Corps.Text.DeckShareDefaultText", "", "", "", 0, 0, 0, true},
        {K::DeckShare, "Bo||" + deck + "|extra", true, {"Bo", "", deck, "extra"}, "Bo", "", "Corps.Text.DeckShareDefaultText", "", "", "", 0, 0, 0, true},
        {K::DeckShare, "Bo|" + deck, false},
        {K::DeckShare, "Bo|d|!!not base64", false},
        {K::DeckShare, "Bo|d|AAIAAAIB", false},  // card index 2 names no card
        // Replay shares: the view count in parentheses; a code that does not decode still makes an item.
        {K::ReplayShare, "Bo|Great game (12)|" + replay, true, {"Bo", "Great game (12)", replay}, "Bo", "Great game", "Replay.CorpsShare.Desc", "", "", "", 0, 12, 0, false, true},
        {K::ReplayShare, "Bo|a (b) c (x)|zz", true, {"Bo", "a (b) c (x)", "zz"}, "Bo", "a (b) c", "Replay.CorpsShare.Desc"},
        {K::ReplayShare, "Bo| (7|", true, {"Bo", " (7", ""}, "Bo", "", "Replay.CorpsShare.Desc"},
        {K::ReplayShare, "Bo|plain|AAAA", true, {"Bo", "plain", "AAAA"}, "Bo", "plain", "Replay.CorpsShare.Desc"},
        {K::ReplayShare, "Bo|desc (3)", false},
        // Invitations: split at the first separator, trimmed; the code 0 when it does not parse.
        {K::InviteBattle, " Bo | 1234 ", true, {"Bo", "1234"}, "Bo", "", "", "", "", "", 1234},
        {K::InviteBattle, "Bo", true, {"Bo"}, "Bo"},
        {K::InvitePartyRoom, "Bo|x12", true, {"Bo", "x12"}, "Bo"},
        {K::InvitePartyRoom, "Bo|77|8", true, {"Bo", "77|8"}, "Bo"},
        // Featured replays: four parts; a winner other than 0 or 1, or no number, is player 0.
        {K::FeaturedReplayShare, "Bo|" + replay + "|1|Nice (3)", true, {"Bo", replay, "1", "Nice (3)"}, "Bo", "Nice", "Replay.CorpsShare.Desc", "", "", "", 0, 0, 1, false, true},
        {K::FeaturedReplayShare, "Bo|zz|7|", true, {"Bo", "zz", "7", ""}, "Bo", "", "Replay.CorpsShare.Desc"},
        {K::FeaturedReplayShare, "Bo|zz|-1|d", true, {"Bo", "zz", "-1", "d"}, "Bo", "d", "Replay.CorpsShare.Desc"},
        {K::FeaturedReplayShare, "Bo|zz|one|d", true, {"Bo", "zz", "one", "d"}, "Bo", "d", "Replay.CorpsShare.Desc"},
        {K::FeaturedReplayShare, "Bo|zz|1", false},
        {K::FeaturedReplaySelectBoost, "Bo|Boost me|" + replay + "|1", true, {"Bo", "Boost me", replay, "1"}, "Bo", "Boost me", "Replay.CorpsShare.Desc", "", "", "", 0, 0, 1, false, true},
        {K::FeaturedReplaySelectBoost, "Bo|d|zz", false},
        // Kinds without an item.
        {K::__Deprecated_RequestCard, "Bo|x", false},
        {K::__Deprecated_GiveCard, "Bo|x", false},
        {K::__Deprecated_ScoreChanged, "Bo", false},
        {K::__Deprecated_InfoChanged, "Bo", false},
        {K::RejectJoin, "Bo", false},
        {K::CorpsCreated, "Bo", false},
        {K::RemoveInviteBattle, "Bo|1", false},
        {K::None, "Bo", false},
        {static_cast<K>(55), "Bo|x", false},
    };
    // clang-format on
    for (const ChatFormatCase& c : cases) {
        // The rows share the same assertions, so the kind and message are what tell in a failure
        // report which row it was.
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " " + c.message);
        CorpsChatItem item;
        // 12.5 is exact in binary, so comparing it with plain equality below is sound.
        item.SendTime = 12.5;
        item.ChatType = c.kind;
        item.AccountId = "ACCOUNT001";
        item.Message = c.message;
        const std::optional<ChatLine> line = ChatUtil::CreateChatItem(item, sheet.get());
        // A mismatch here ends the whole test and later rows do not run; the expectations below
        // report a difference and carry on.
        ASSERT_EQ(line.has_value(), c.makesItem);
        // For a row that expects no item the check is complete, and reading through the empty
        // optional would be undefined.
        if (!line)
            continue;
        EXPECT_EQ(line->SendTime, 12.5);
        EXPECT_EQ(line->Kind, c.kind);
        EXPECT_EQ(line->AccountId, "ACCOUNT001");
        EXPECT_EQ(line->Parts, c.parts);
        EXPECT_EQ(line->Name, c.name);
        EXPECT_EQ(line->Text, c.text);
        EXPECT_EQ(line->TextKey, c.textKey);
        EXPECT_EQ(line->UserName1, c.userName1);
        EXPECT_EQ(line->UserName2, c.userName2);
        EXPECT_EQ(line->GradeKey, c.gradeKey);
        EXPECT_EQ(line->Code, c.code);
        // The flag follows from the kind alone and has no column: "Bo|x12" as a party room
        // invitation expects it set even though the code is 0.
        EXPECT_EQ(line->Party, c.kind == K::InvitePartyRoom);
        EXPECT_EQ(line->ViewCount, c.viewCount);
        EXPECT_EQ(line->Winner, c.winner);
        // The table records just whether a deck is present; the next test looks at its contents.
        EXPECT_EQ(line->Deck != nullptr, c.deck);
        EXPECT_EQ(line->Replay != nullptr, c.replay);
    }
}

TEST(ChatUtil, ADeckShareCarriesTheDecodedDeck)
{
    const auto sheet = WireSheet();
    CorpsChatItem item;
    item.ChatType = CorpsChatType2::DeckShare;
    item.AccountId = "ACCOUNT001";
    item.Message = "Bo|d|AAIAACwBAQE=";
    const std::optional<ChatLine> line = ChatUtil::CreateChatItem(item, sheet.get());
    // Tests the optional before the pointer inside it, and stops the test if either is empty,
    // because the following lines dereference both.
    ASSERT_TRUE(line && line->Deck);
    EXPECT_EQ(line->Deck->Category, "US_Hartley");
    // The order counts in this comparison: the same two cards the other way round would fail.
    EXPECT_EQ(line->Deck->Cards, (std::vector<std::string>{"US_Rifleman", "US_Tank"}));
    // The line keeps the code as it was sent beside the decoded deck.
    EXPECT_EQ(line->ShareCode, "AAIAACwBAQE=");
    // Without a datasheet nothing decodes: the deck share makes no item.
    EXPECT_FALSE(ChatUtil::CreateChatItem(item, nullptr));
}

TEST(ChatUtil, OnlyAKickOfTheOwnAccountAsksForAnAccountUpdate)
{
    // The third item keeps its default values until after the first check, which therefore runs
    // over it as well.
    std::vector<CorpsChatItem> items(3);
    items[0].ChatType = CorpsChatType2::MemberKick;
    items[0].AccountId = "OTHER00001";
    items[1].ChatType = CorpsChatType2::MemberQuit;
    items[1].AccountId = "OWN0000001";
    // A kick of another account and a quit of the own one are both present, so neither the kind
    // nor the account id is enough by itself; one item has to match on both.
    EXPECT_FALSE(ChatUtil::ContainsAccountUpdatedMessage(items, "OWN0000001"));
    items[2].ChatType = CorpsChatType2::MemberKick;
    items[2].AccountId = "OWN0000001";
    EXPECT_TRUE(ChatUtil::ContainsAccountUpdatedMessage(items, "OWN0000001"));
    // The list still holds the kick that answered true a line earlier. An empty own id matches
    // none of the three accounts, so the answer turns false.
    EXPECT_FALSE(ChatUtil::ContainsAccountUpdatedMessage(items, ""));
}

}  // namespace
}  // namespace TorkaTest
