// The corps chat lines read by their kind's text format. A line's Message packs its fields with '|'
// separators; CreateChatItem reads them into a ChatLine, from which the chat's item of that kind is made.
// Deck and replay codes come from other members: they are decoded here, and a deck that does not decode
// makes no item (a replay that does not decode still does, without the replay).
#pragma once

#include "Scripts/Share/Corps.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

struct BattleDatasheet;
class ReplayData;
struct DeckData;

// One chat line read by its kind's format: what an item of the chat is made from.
struct ChatLine
{
    double SendTime = 0;
    CorpsChatType2 Kind = CorpsChatType2::Message;
    std::string AccountId;
    // The Message cut by the kind's format (trimmed where the format trims).
    std::vector<std::string> Parts;
    // The line's name: the sender, the applicant, the member joined or left, the buyer; for a kick its
    // target, for a role change the acting member.
    std::string Name;
    // The text shown: the message, the greeting, the description. When it is empty and TextKey is set,
    // the text under TextKey is shown instead.
    std::string Text;
    std::string TextKey;
    // System lines: {UserName1} the acting member, {UserName2} the target; {CorpsGrade} the text under
    // GradeKey ("Corps.Text." and the role).
    std::string UserName1;
    std::string UserName2;
    std::string GradeKey;
    // Invitations: the friendly-room key or the 2v2 room code (0 when it does not parse); Party for a
    // 2v2 room invitation.
    int32_t Code = 0;
    bool Party = false;
    // Replay shares: the view count the server appended to the description (0 without one).
    int32_t ViewCount = 0;
    // Featured replays: the winner's player index, 0 or 1.
    int32_t Winner = 0;
    // Shares: the code as sent, and what it decodes to (the replay null when it does not decode).
    std::string ShareCode;
    std::shared_ptr<DeckData> Deck;
    std::shared_ptr<ReplayData> Replay;
};

class ChatUtil
{
public:
    static constexpr char Separator = '|';

    // Whether a line of this kind makes an item at all (before its text is read).
    static bool MakesItem(CorpsChatType2 kind);
    // The line read by its kind's format, or none: a kind that makes no item, a share with fewer parts
    // than its format, a deck share whose deck does not decode. Codes are decoded with `datasheet`;
    // the overload without uses the loaded game data (no decoding without it).
    static std::optional<ChatLine> CreateChatItem(const CorpsChatItem& item,
                                                  const BattleDatasheet* datasheet);
    static std::optional<ChatLine> CreateChatItem(const CorpsChatItem& item);
    // Whether the lines hold a kick of the own account.
    static bool ContainsAccountUpdatedMessage(std::span<const CorpsChatItem> items,
                                              std::string_view ownAccountId);

    // The format's pieces, used by the writers of chat lines too.
    // Cut at the first `maxParts` - 1 separators (the last part keeps any further ones); 0: at every one.
    static std::vector<std::string> Split(std::string_view text, std::size_t maxParts);
    // A share's description: the text before its last '(' trimmed, and the number between that '(' and
    // the next ')' (0 when missing or no number).
    static std::string ReadDescription(std::string_view text, int32_t* viewCount);
    // Lines of kinds 0 and 1: "name|text".
    static std::string MakeMessage(std::string_view name, std::string_view text);
};

}  // namespace Torka
