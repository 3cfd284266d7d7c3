/*
 * Turns the packed text of a corps chat line into a ChatLine, with the cut and the meaning of each
 * part chosen by the line's kind. Kinds that end in free text are cut a limited number of times,
 * so a '|' typed by a member stays in the text; shares are cut at every separator and refused when
 * parts are lacking. Share codes pass through two decoders that turn a format error into null. No
 * state is kept between calls, so lines from the server and lines built on the client with
 * MakeMessage are read the same way.
 */
#include "Scripts/UI/Social/CorpsChat/ChatUtil.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LExtensionString.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/DeckDataSerializer.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>

namespace Torka {

namespace {

using OstrelLib::LExtenstion::ToIntSafe;
using OstrelLib::LExtenstion::Trim;

// The field at index, or an empty text when the line has fewer.
std::string ChatPartAt(const std::vector<std::string>& parts, std::size_t index)
{
    return index < parts.size() ? parts[index] : std::string();
}

// The replay of a share code; null when it does not decode (or is of a version this client does not read).
std::shared_ptr<ReplayData> ChatDecodeReplay(std::string_view code, const BattleDatasheet* datasheet)
{
    // No datasheet, an empty code and a malformed code all come out as null, so the caller has one
    // case to handle.
    if (datasheet == nullptr || code.empty())
        return nullptr;
    try {
        return ReplayData::FromBase64(code, *datasheet);
    } catch (const OstrelLib::FormatError&) {
        return nullptr;
    }
}

// Null without a datasheet or when the code is malformed. Only FormatError becomes null; another
// exception passes on through CreateChatItem. An empty code is handed to the serializer as it is.
std::shared_ptr<DeckData> ChatDecodeDeck(std::string_view code, const BattleDatasheet* datasheet)
{
    if (datasheet == nullptr)
        return nullptr;
    try {
        return DeckDataSerializer::FromBase64(code, *datasheet);
    } catch (const OstrelLib::FormatError&) {
        return nullptr;
    }
}

// A featured replay's winner: 0 or 1; anything else is player 0.
int32_t ChatWinnerIndex(std::string_view text)
{
    // "1" gives 1, while "2", "-1" and "abc" all give 0, so the result can index a pair of players
    // without a further check.
    const int32_t winner = ToIntSafe(text, 0);
    return winner == 1 ? 1 : 0;
}

// "name|text", both trimmed; without a separator the whole text is the name.
void ChatReadMessage(ChatLine& line, std::string_view message)
{
    // Cut once only, so the text keeps its own separators: "Ann | hi | all" becomes "Ann" and "hi
    // | all" after the trim.
    line.Parts = ChatUtil::Split(message, 2);
    for (std::string& part : line.Parts)
        part = Trim(part);
    line.Name = ChatPartAt(line.Parts, 0);
    line.Text = ChatPartAt(line.Parts, 1);
}

}  // namespace

// This list and the switch in CreateChatItem must agree: a kind missing here is refused before its
// text is read, and one listed here without a case there ends in that switch's default and makes
// no item. A kind cast from a byte outside the enum lands in the default here.
bool ChatUtil::MakesItem(CorpsChatType2 kind)
{
    switch (kind) {
    case CorpsChatType2::Message:
    case CorpsChatType2::RequestJoin:
    case CorpsChatType2::MemberJoin:
    case CorpsChatType2::MemberQuit:
    case CorpsChatType2::MemberKick:
    case CorpsChatType2::Promotion:
    case CorpsChatType2::Demotion:
    case CorpsChatType2::DeckShare:
    case CorpsChatType2::ReplayShare:
    case CorpsChatType2::InviteBattle:
    case CorpsChatType2::TorkaPass:
    case CorpsChatType2::InvitePartyRoom:
    case CorpsChatType2::CommanderPass:
    case CorpsChatType2::FeaturedReplayShare:
    case CorpsChatType2::FeaturedReplaySelectBoost:
        return true;
    default:
        return false;
    }
}

std::vector<std::string> ChatUtil::Split(std::string_view text, std::size_t maxParts)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Leaves room for the last part, which is added after the loop: "a|b|c|d" with maxParts 3 is
    // cut twice and gives "a", "b", "c|d". With maxParts 1 nothing is cut.
    while (maxParts == 0 || parts.size() + 1 < maxParts) {
        const std::size_t at = text.find(Separator, start);
        if (at == std::string_view::npos)
            break;
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    // Added without a test, so the result has at least one part: an empty text gives one empty
    // part, and "a|" gives "a" and an empty one.
    parts.emplace_back(text.substr(start));
    return parts;
}

// "gg (wp) (12)" gives "gg (wp)" and 12: the search runs from the end, so brackets typed earlier
// stay in the description.
std::string ChatUtil::ReadDescription(std::string_view text, int32_t* viewCount)
{
    int32_t count = 0;
    std::string_view shown = text;
    if (const std::size_t open = text.rfind('('); open != std::string_view::npos) {
        // The text is cut at the '(' even when no ')' follows: "gg (5" shows "gg" with a count of
        // 0. Whatever stands after the ')' is dropped too.
        shown = text.substr(0, open);
        const std::string_view rest = text.substr(open + 1);
        const std::size_t close = rest.find(')');
        if (close != std::string_view::npos)
            count = ToIntSafe(rest.substr(0, close), 0);
    }
    // The count is optional; featured replays pass null because they use only the description.
    if (viewCount != nullptr)
        *viewCount = count;
    return Trim(shown);
}

std::string ChatUtil::MakeMessage(std::string_view name, std::string_view text)
{
    std::string message(name);
    message += Separator;
    message += text;
    return message;
}

std::optional<ChatLine> ChatUtil::CreateChatItem(const CorpsChatItem& item)
{
    return CreateChatItem(item, LoadedBattleDatasheet());
}

std::optional<ChatLine> ChatUtil::CreateChatItem(const CorpsChatItem& item, const BattleDatasheet* datasheet)
{
    if (!MakesItem(item.ChatType))
        return std::nullopt;
    ChatLine line;
    line.SendTime = item.SendTime;
    line.Kind = item.ChatType;
    line.AccountId = item.AccountId;
    // A view into item.Message, which outlives this call; the fields of the ChatLine take their
    // own copies.
    const std::string_view message = item.Message;
    switch (item.ChatType) {
    case CorpsChatType2::Message:
        ChatReadMessage(line, message);
        break;
    case CorpsChatType2::RequestJoin:
        ChatReadMessage(line, message);
        line.TextKey = "Corps.Text.HopeToJoin";
        break;
    case CorpsChatType2::MemberJoin:
    case CorpsChatType2::MemberQuit:
    case CorpsChatType2::TorkaPass:
    case CorpsChatType2::CommanderPass:
        // The whole message is the name here, neither cut nor trimmed, so a '|' inside it stays.
        line.Parts = {std::string(message)};
        line.Name = line.Parts[0];
        break;
    case CorpsChatType2::MemberKick:
    case CorpsChatType2::Promotion:
    case CorpsChatType2::Demotion:
        // A line cut short reads its missing parts as empty.
        line.Parts = Split(message, 3);
        // The parts come as target, role, acting member. "Ann|Officer|Bob" for a promotion gives
        // UserName2 "Ann", UserName1 "Bob", Name "Bob" and GradeKey "Corps.Text.Officer"; for a
        // kick the role is ignored and Name is "Ann".
        line.UserName1 = ChatPartAt(line.Parts, 2);
        line.UserName2 = ChatPartAt(line.Parts, 0);
        if (item.ChatType == CorpsChatType2::MemberKick) {
            line.Name = line.UserName2;
        } else {
            line.Name = line.UserName1;
            line.GradeKey = "Corps.Text." + ChatPartAt(line.Parts, 1);
        }
        break;
    case CorpsChatType2::DeckShare:
        line.Parts = Split(message, 0);
        // Tested before the parts are indexed; parts beyond the third are kept in Parts but not
        // read.
        if (line.Parts.size() < 3)
            return std::nullopt;
        line.Name = line.Parts[0];
        line.Text = line.Parts[1];
        line.TextKey = "Corps.Text.DeckShareDefaultText";
        line.ShareCode = line.Parts[2];
        line.Deck = ChatDecodeDeck(line.ShareCode, datasheet);
        if (line.Deck == nullptr)
            return std::nullopt;
        break;
    case CorpsChatType2::ReplayShare:
        line.Parts = Split(message, 0);
        if (line.Parts.size() < 3)
            return std::nullopt;
        line.Name = line.Parts[0];
        line.Text = ReadDescription(line.Parts[1], &line.ViewCount);
        line.TextKey = "Replay.CorpsShare.Desc";
        line.ShareCode = line.Parts[2];
        line.Replay = ChatDecodeReplay(line.ShareCode, datasheet);
        break;
    case CorpsChatType2::InviteBattle:
    case CorpsChatType2::InvitePartyRoom:
        ChatReadMessage(line, message);
        // ChatReadMessage left the code in Text, so it is read from there and Text is emptied to
        // keep the number from being shown: "Ann|4821" gives Code 4821 and no text.
        line.Code = ToIntSafe(line.Text, 0);
        line.Text.clear();
        line.Party = item.ChatType == CorpsChatType2::InvitePartyRoom;
        break;
    case CorpsChatType2::FeaturedReplayShare:
    // Both kinds carry the same four fields in a different order: a share is name, code, winner,
    // description, a boost is name, description, code, winner. The indexes below are picked by
    // kind, so a change to either format must touch all three.
    case CorpsChatType2::FeaturedReplaySelectBoost: {
        line.Parts = Split(message, 0);
        if (line.Parts.size() < 4)
            return std::nullopt;
        const bool share = item.ChatType == CorpsChatType2::FeaturedReplayShare;
        line.Name = line.Parts[0];
        line.ShareCode = line.Parts[share ? 1 : 2];
        line.Winner = ChatWinnerIndex(line.Parts[share ? 2 : 3]);
        line.Text = ReadDescription(line.Parts[share ? 3 : 1], nullptr);
        line.TextKey = "Replay.CorpsShare.Desc";
        line.Replay = ChatDecodeReplay(line.ShareCode, datasheet);
        break;
    }
    default:
        return std::nullopt;
    }
    return line;
}

bool ChatUtil::ContainsAccountUpdatedMessage(std::span<const CorpsChatItem> items,
                                             std::string_view ownAccountId)
{
    // Lines can carry an empty account id, and without this test they would match when no account
    // is known.
    if (ownAccountId.empty())
        return false;
    return std::any_of(items.begin(), items.end(), [ownAccountId](const CorpsChatItem& item) {
        return item.ChatType == CorpsChatType2::MemberKick && item.AccountId == ownAccountId;
    });
}

}  // namespace Torka
