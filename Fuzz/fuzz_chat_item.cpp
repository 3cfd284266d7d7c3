// Corps chat lines as they arrive from other members: the first byte picks the kind (every kind, and one
// value no kind has), the rest is the line's text, read by ChatUtil::CreateChatItem on the project's
// data. Nothing may escape the reader, and what it makes must keep the format: the fields of a kind split
// at its separators join back to the text, a share has its fields, a deck share its deck, a featured
// winner is 0 or 1, trimmed fields carry no blank at either end.
#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/UI/Social/CorpsChat/ChatUtil.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Torka;

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

const BattleDatasheet& FuzzChatData()
{
    static const std::shared_ptr<BattleDatasheet> sheet = BattleDataLoader::LoadFolder(
        std::filesystem::path(TORKA_SOURCE_DIR) / "Data" / "Datasheet" / "BattleDatasheet");
    return *sheet;
}

std::string JoinChatParts(const std::vector<std::string>& parts)
{
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            joined += ChatUtil::Separator;
        joined += parts[i];
    }
    return joined;
}

bool HasAsciiBlankEnd(const std::string& text)
{
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    return !text.empty() && (blank(text.front()) || blank(text.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const BattleDatasheet& sheet = FuzzChatData();
    // Kinds 0 to 21, 100 (None) and 55 (no kind).
    const int32_t pick = data[0] % 24;
    CorpsChatItem item;
    item.ChatType = static_cast<CorpsChatType2>(pick < 22 ? pick : pick == 22 ? 100 : 55);
    item.SendTime = 1.5;
    item.AccountId = "FUZZ000001";
    item.Message.assign(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::optional<ChatLine> line = ChatUtil::CreateChatItem(item, &sheet);
    if (!line) {
        Check(!ChatUtil::MakesItem(item.ChatType) || item.ChatType == CorpsChatType2::DeckShare ||
              item.ChatType == CorpsChatType2::ReplayShare ||
              item.ChatType == CorpsChatType2::FeaturedReplayShare ||
              item.ChatType == CorpsChatType2::FeaturedReplaySelectBoost);
        return 0;
    }
    Check(ChatUtil::MakesItem(line->Kind) && line->Kind == item.ChatType);
    Check(line->SendTime == item.SendTime && line->AccountId == item.AccountId);
    Check(line->Winner == 0 || line->Winner == 1);
    switch (line->Kind) {
    case CorpsChatType2::Message:
    case CorpsChatType2::RequestJoin:
    case CorpsChatType2::InviteBattle:
    case CorpsChatType2::InvitePartyRoom:
        // Trimmed parts: the Unicode trim takes at least the ASCII blanks.
        Check(line->Parts.size() <= 2 && !HasAsciiBlankEnd(line->Name));
        for (const std::string& part : line->Parts)
            Check(!HasAsciiBlankEnd(part));
        break;
    case CorpsChatType2::DeckShare:
        Check(line->Parts.size() >= 3 && line->Deck != nullptr);
        Check(JoinChatParts(line->Parts) == item.Message);
        break;
    case CorpsChatType2::ReplayShare:
        Check(line->Parts.size() >= 3 && !HasAsciiBlankEnd(line->Text));
        Check(JoinChatParts(line->Parts) == item.Message);
        break;
    case CorpsChatType2::FeaturedReplayShare:
    case CorpsChatType2::FeaturedReplaySelectBoost:
        Check(line->Parts.size() >= 4 && line->ViewCount == 0);
        Check(JoinChatParts(line->Parts) == item.Message);
        break;
    default:
        Check(JoinChatParts(line->Parts) == item.Message);
        break;
    }
    return 0;
}
