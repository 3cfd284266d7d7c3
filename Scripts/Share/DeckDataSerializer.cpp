/*
 * Turns decks into bytes or Base64 text and back. The writers look up a row by its id and write
 * its `_index`; the readers go from the index to the row through DatasheetIndices. The byte
 * writers all end in the Write that takes plain ids and levels, the byte readers in the Read that
 * takes a field name, while the share code has loops of its own because it carries no levels.
 * CardLevel supplies the levels of a player's deck. The Write overloads that return a vector and
 * WriteAndRead all use the one TempStream, so its contents last only until the next such call.
 */
#include "Scripts/Share/DeckDataSerializer.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LUtilHash.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/CheckedRead.h"
#include "Scripts/Share/DatasheetIndices.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/TorkaGameData.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace Torka {

using OstrelLib::LBufferStream;

namespace {

// Size of TempStream's array and of the buffer in ToBase64. A deck record takes 3 + 3 * cards +
// skills bytes: 20 cards and 4 skills make 67.
constexpr std::size_t kStreamSize = 512;

// Only the readers need the indices, since the writers take `_index` from the row itself. Their
// absence is an InvalidOperationError and not a FormatError, because the datasheet was not set up
// and the bytes are not to blame.
const DatasheetIndices& Indices(const BattleDatasheet& datasheet)
{
    if (!datasheet.Indices)
        throw OstrelLib::InvalidOperationError("deck: the datasheet has no indices");
    return *datasheet.Indices;
}

// The reference points into the row that the table owns, so it is good only while the table keeps
// that row. An id whose row is null counts as missing.
template <class Row> const Row& RowOf(const DataTable<Row>& table, std::string_view id, const char* what)
{
    const auto it = table.find(std::string(id));
    if (it == table.end() || !it->second)
        throw OstrelLib::ArgumentError(fmt::format("deck: \"{}\" is not in {}", id, what));
    return *it->second;
}

// Takes int64_t so that element counts and int32_t indices go through the same check before they
// are narrowed for the stream. Both ends are allowed: with a max of 255, 0 and 255 pass while -1
// and 256 throw.
void CheckDeckFits(const char* field, int64_t value, int64_t max)
{
    if (value < 0 || value > max)
        throw OstrelLib::ArgumentError(fmt::format("deck: {} {} does not fit 0..{}", field, value, max));
}

// The row at a datasheet index, or a FormatError naming the field at the index's offset.
template <class Get> auto RowAt(Get get, int32_t index, int32_t at, std::string_view field, const char* what)
{
    // Takes the pointer type that the getter returns and starts out null, so an index outside the
    // array and an unused index inside it both end in the check below.
    decltype(get(0)) row;
    try {
        row = get(index);
    } catch (const OstrelLib::OutOfRangeError&) {
    }
    // `at` was taken before the index was read, so the error points at the index's own byte and
    // not at the one after it.
    if (!row)
        CheckedRead::Fail(at, field, fmt::format("index {} names no {}", index, what));
    return row;
}

// Inventories and start levels are looked up by the id without the suffix, so an ace card shares
// the level of its plain card. An id without the suffix comes back unchanged.
std::string StripAce(std::string_view cardId)
{
    if (cardId.ends_with(Const::SuffixAce))
        cardId.remove_suffix(Const::SuffixAce.size());
    return std::string(cardId);
}

// The level a newly obtained card of this card's rarity starts at; 1 without the card or the row.
int32_t StartLevel(const BattleDatasheet& datasheet, const std::string& cardId)
{
    // The rarity comes from the battle datasheet but the level from the global game data, which
    // may not be loaded; then the answer is 1 as well.
    const auto card = datasheet.CardData.find(cardId);
    const auto& gameData = GetGameData();
    if (card == datasheet.CardData.end() || !card->second || !gameData)
        return 1;
    const auto row = gameData->CardStartLevelData.find(card->second->rarity);
    return row == gameData->CardStartLevelData.end() || !row->second ? 1 : row->second->level;
}

// The first shared inventory entry of the card with a bit other than the new-card flag set.
std::optional<uint32_t> SharedEntry(std::span<const SharedCardUnitFaction> shared, const std::string& cardId)
{
    for (const SharedCardUnitFaction& faction : shared) {
        const auto it = faction.CardInven.find(cardId);
        // Masks out the 0x80 flag: an entry of 0x80 alone counts as not held and the search goes
        // on, while 0x85 is returned whole, flag included. Callers take the level out with 0x7F,
        // here 5.
        if (it != faction.CardInven.end() && (it->second & ~0x80u) != 0)
            return it->second;
    }
    return std::nullopt;
}

// A list that was never set is treated like an empty one, so such a deck is written with a count
// of 0. The result is a copy.
std::vector<std::string> Ids(const std::optional<std::vector<std::string>>& list)
{
    return list ? *list : std::vector<std::string>{};
}

}  // namespace

// The array and the stream are static, so every caller gets the same object and the bytes of the
// previous caller are wiped here. Copy the result out, or finish reading it, before anything else
// calls this.
LBufferStream& DeckDataSerializer::TempStream()
{
    static std::array<uint8_t, kStreamSize> buffer{};
    static LBufferStream stream(buffer);
    buffer.fill(0);
    stream.ResetBuffer();
    return stream;
}

// Writes at the stream's current position and does not reset it, so a deck can follow other data.
// Commander 3, cards 300 and 5 at levels 7 and 1, and skill 12 give 3, 2, then 300 as a u16, 7, 5
// as a u16, 1, then 1, 12: ten bytes in all.
LBufferStream& DeckDataSerializer::Write(LBufferStream& stream, const BattleDatasheet& datasheet,
                                         std::string_view category, std::span<const std::string> cardIds,
                                         std::span<const int32_t> cardLevels,
                                         std::span<const std::string> skillIds)
{
    // Levels are matched to cards by position, so the two lists must be equally long. Checked
    // before the first byte, so a mismatch leaves the stream untouched.
    if (cardLevels.size() != cardIds.size())
        throw OstrelLib::ArgumentError(
            fmt::format("deck: {} levels for {} cards", cardLevels.size(), cardIds.size()));
    const auto& cmdr = RowOf(datasheet.CmdrCategoryData, category, "CmdrCategoryData");
    // The commander and both counts are checked before anything is written. The cards and skills
    // are checked one by one in the loops, so a bad one throws after part of the deck is already
    // in the stream.
    CheckDeckFits("commander category index", cmdr._index, 255);
    CheckDeckFits("card count", static_cast<int64_t>(cardIds.size()), 255);
    CheckDeckFits("skill count", static_cast<int64_t>(skillIds.size()), 255);
    stream.WriteUInt8(cmdr._index);
    stream.WriteUInt8(static_cast<int32_t>(cardIds.size()));
    for (std::size_t i = 0; i < cardIds.size(); ++i) {
        // The id is looked up as given, "_Ace" suffix included, so an ace card needs a row of its
        // own in CardData even though CardLevel works without the suffix.
        const auto& card = RowOf(datasheet.CardData, cardIds[i], "CardData");
        CheckDeckFits("card index", card._index, 0xFFFF);
        CheckDeckFits("card level", cardLevels[i], 255);
        stream.WriteUInt16(static_cast<uint16_t>(card._index));
        stream.WriteUInt8(cardLevels[i]);
    }
    stream.WriteUInt8(static_cast<int32_t>(skillIds.size()));
    for (const std::string& id : skillIds) {
        const auto& skill = RowOf(datasheet.CmdrSkillData, id, "CmdrSkillData");
        CheckDeckFits("commander skill index", skill._index, 255);
        stream.WriteUInt8(skill._index);
    }
    return stream;
}

// Works out one level per card in the order of the cards, which keeps levels[i] with cards[i] for
// the plain writer. A fixLv above 0 puts every card at that level.
LBufferStream& DeckDataSerializer::Write(LBufferStream& stream, const BattleDatasheet& datasheet,
                                         const AccountFaction& factData, const DeckData& deckData,
                                         const AccountFaction* allyFaction,
                                         std::span<const SharedCardUnitFaction> sharedCardFactions,
                                         int32_t fixLv)
{
    const std::vector<std::string> cards = Ids(deckData.Cards);
    std::vector<int32_t> levels;
    for (const std::string& card : cards)
        levels.push_back(CardLevel(datasheet, factData, card, allyFaction, sharedCardFactions, fixLv));
    return Write(stream, datasheet, deckData.Category, cards, levels, Ids(deckData.Skills));
}

std::vector<uint8_t> DeckDataSerializer::Write(const BattleDatasheet& datasheet,
                                               const AccountFaction& factData, const DeckData& deckData,
                                               const AccountFaction* allyFaction,
                                               std::span<const SharedCardUnitFaction> sharedCardFactions,
                                               int32_t fixLv)
{
    return Write(TempStream(), datasheet, factData, deckData, allyFaction, sharedCardFactions, fixLv)
        .ExtractBuffer();
}

// The record does not mark where the active skills end and the passive ones begin; only their
// order is kept. The AI deck needs as many levels as cards, or the plain writer throws.
std::vector<uint8_t> DeckDataSerializer::Write(const BattleDatasheet& datasheet, const AIDeckData& aiData)
{
    std::vector<std::string> skills = aiData.cmdrActive;
    skills.insert(skills.end(), aiData.cmdrPassive.begin(), aiData.cmdrPassive.end());
    return Write(TempStream(), datasheet, aiData.category, aiData.card, aiData.level, skills).ExtractBuffer();
}

std::vector<uint8_t> DeckDataSerializer::Write(const BattleDatasheet& datasheet,
                                               const RunningDeckData& runDeck)
{
    if (!runDeck.CmdrData)
        throw OstrelLib::ArgumentError("deck: a running deck without a commander");
    std::vector<std::string> cards;
    for (const auto& card : runDeck.Cards) {
        // An empty card cannot be skipped as an empty skill is below, because CardLevels goes by
        // position and every later card would get its neighbour's level.
        if (!card)
            throw OstrelLib::ArgumentError("deck: a running deck with an empty card");
        cards.push_back(card->id);
    }
    std::vector<std::string> skills;
    // Read adds the basic skill itself, so writing it here would put it into the deck twice.
    for (const auto& skill : runDeck.Skills)
        if (skill && skill->kind != CmdrSkillKind::basic)
            skills.push_back(skill->id);
    return Write(TempStream(), datasheet, runDeck.CmdrData->category, cards, runDeck.CardLevels, skills)
        .ExtractBuffer();
}

// Reads in the exact order of the plain writer and advances the stream past the deck, so an
// enclosing record can go on from there. The position is saved before each value so that an error
// names the offset where that value starts. Cards and CardLevels grow together and stay the same
// length. The deck shares its rows with the datasheet and keeps nothing of the stream.
std::shared_ptr<RunningDeckData> DeckDataSerializer::Read(LBufferStream& stream,
                                                          const BattleDatasheet& datasheet, bool oldFormat,
                                                          std::string_view field)
{
    const DatasheetIndices& indices = Indices(datasheet);
    auto deck = std::make_shared<RunningDeckData>();
    const std::string cmdrField = fmt::format("{}.CmdrData", field);
    const int32_t cmdrAt = stream.Pos();
    const int32_t cmdrIndex = CheckedRead::U8(stream, cmdrField);
    deck->CmdrData = RowAt([&](int32_t i) { return indices.GetCmdrCategoryData(i); }, cmdrIndex, cmdrAt,
                           cmdrField, "commander category");

    const std::string countField = fmt::format("{}.Cards count", field);
    const int32_t countAt = stream.Pos();
    const int32_t cardCount = CheckedRead::U8(stream, countField);
    // Checked before the loop, so a wrong count is reported at the count itself and not as some
    // later card that fails to read.
    if (cardCount > Const::DeckCardCount)
        CheckedRead::Fail(countAt, countField,
                          fmt::format("{} cards, more than {}", cardCount, Const::DeckCardCount));
    for (int32_t c = 0; c < cardCount; ++c) {
        const std::string cardField = fmt::format("{}.Cards[{}]", field, c);
        const int32_t at = stream.Pos();
        // The two formats differ only here: the old one has two bytes per card, index and level,
        // the current one three. Reading with the wrong flag shifts everything after the first
        // index.
        const int32_t index =
            oldFormat ? CheckedRead::U8(stream, cardField) : CheckedRead::U16(stream, cardField);
        deck->Cards.push_back(
            RowAt([&](int32_t i) { return indices.GetCardData(i); }, index, at, cardField, "card"));
        const std::string levelField = fmt::format("{}.CardLevels[{}]", field, c);
        const int32_t levelAt = stream.Pos();
        const int32_t level = CheckedRead::U8(stream, levelField);
        if (level < 1 || level > Const::MaxLevel)
            CheckedRead::Fail(levelAt, levelField,
                              fmt::format("level {} is outside 1..{}", level, Const::MaxLevel));
        deck->CardLevels.push_back(level);
    }

    // Comes before the skills of the record so that the basic skill is first in the list. It is
    // not part of the count read below, so a deck can end up with MaxDeckSkills + 1 skills. A
    // category without a basic skill starts with the record's own.
    if (auto basic = BattleUtil::GetBasicSkill(datasheet, deck->CmdrData->category))
        deck->Skills.push_back(std::move(basic));
    const std::string skillCountField = fmt::format("{}.Skills count", field);
    const int32_t skillCountAt = stream.Pos();
    const int32_t skillCount = CheckedRead::U8(stream, skillCountField);
    if (skillCount > MaxDeckSkills)
        CheckedRead::Fail(skillCountAt, skillCountField,
                          fmt::format("{} skills, more than {}", skillCount, MaxDeckSkills));
    for (int32_t s = 0; s < skillCount; ++s) {
        const std::string skillField = fmt::format("{}.Skills[{}]", field, s);
        const int32_t at = stream.Pos();
        const int32_t index = CheckedRead::U8(stream, skillField);
        deck->Skills.push_back(RowAt([&](int32_t i) { return indices.GetCmdrSkillData(i); }, index, at,
                                     skillField, "commander skill"));
    }
    return deck;
}

std::shared_ptr<RunningDeckData> DeckDataSerializer::Read(LBufferStream& stream,
                                                          const BattleDatasheet& datasheet)
{
    return Read(stream, datasheet, false, "deck");
}

// The stream works on a private copy, so the caller's bytes stay as they are. The copy may go once
// the deck is read, because the deck points only at datasheet rows.
std::shared_ptr<RunningDeckData> DeckDataSerializer::Read(std::span<const uint8_t> bytes,
                                                          const BattleDatasheet& datasheet)
{
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    LBufferStream stream(copy);
    return Read(stream, datasheet);
}

std::shared_ptr<RunningDeckData> DeckDataSerializer::ReadOld(LBufferStream& stream,
                                                             const BattleDatasheet& datasheet)
{
    return Read(stream, datasheet, true, "deck");
}

// Going through the bytes gives a local deck the same limits as a received one: a level above
// Const::MaxLevel or too many cards fails here with a FormatError. The fixLv of 0 means that each
// level comes from the inventories.
std::shared_ptr<RunningDeckData>
DeckDataSerializer::WriteAndRead(const BattleDatasheet& datasheet, const AccountFaction& factData,
                                 const DeckData& deckData, const AccountFaction* allyFaction,
                                 std::span<const SharedCardUnitFaction> sharedCardUnitFactions)
{
    LBufferStream& stream =
        Write(TempStream(), datasheet, factData, deckData, allyFaction, sharedCardUnitFactions, 0);
    // Writing left the position behind the deck. Read uses the same stream, so it has to be set
    // back to the first byte, with the end where the writing stopped.
    stream.SetEOFAndReset();
    return Read(stream, datasheet);
}

// Uses a buffer of its own, so making a share code does not disturb a deck that is still in
// TempStream. An unknown id or an unfitting value throws, unlike in FromBase64, where every
// failure is a null.
std::string DeckDataSerializer::ToBase64(const BattleDatasheet& datasheet, const DeckData& deckData)
{
    std::vector<uint8_t> bytes(kStreamSize);
    LBufferStream stream(bytes);
    const std::vector<std::string> cards = Ids(deckData.Cards);
    const std::vector<std::string> skills = Ids(deckData.Skills);
    const auto& cmdr = RowOf(datasheet.CmdrCategoryData, deckData.Category, "CmdrCategoryData");
    CheckDeckFits("commander category index", cmdr._index, 255);
    CheckDeckFits("card count", static_cast<int64_t>(cards.size()), 255);
    CheckDeckFits("skill count", static_cast<int64_t>(skills.size()), 255);
    stream.WriteUInt8(cmdr._index);
    stream.WriteUInt8(static_cast<int32_t>(cards.size()));
    for (const std::string& id : cards) {
        const auto& card = RowOf(datasheet.CardData, id, "CardData");
        CheckDeckFits("card index", card._index, 0xFFFF);
        // No level follows, so the code takes 3 + 2 * cards + skills bytes before Base64, and Read
        // cannot be used on it.
        stream.WriteUInt16(static_cast<uint16_t>(card._index));
    }
    stream.WriteUInt8(static_cast<int32_t>(skills.size()));
    for (const std::string& id : skills) {
        const auto& skill = RowOf(datasheet.CmdrSkillData, id, "CmdrSkillData");
        CheckDeckFits("commander skill index", skill._index, 255);
        stream.WriteUInt8(skill._index);
    }
    return OstrelLib::LUtil::ToBase64(stream.ExtractBuffer());
}

std::shared_ptr<DeckData> DeckDataSerializer::FromBase64(std::string_view base64,
                                                         const BattleDatasheet& datasheet)
{
    try {
        // Inside the try together with the index lookup, so bad text and a datasheet without
        // indices both give null. The field names passed below therefore never reach the caller.
        std::vector<uint8_t> bytes = OstrelLib::LUtil::FromBase64(base64);
        LBufferStream stream(bytes);
        const DatasheetIndices& indices = Indices(datasheet);
        auto deck = std::make_shared<DeckData>();
        const int32_t cmdrAt = stream.Pos();
        deck->Category = RowAt([&](int32_t i) { return indices.GetCmdrCategoryData(i); },
                               CheckedRead::U8(stream, "Category"), cmdrAt, "Category", "commander category")
                             ->category;
        const int32_t cardCount = CheckedRead::U8(stream, "Cards count");
        // The limit is on the count as sent, before duplicates are dropped, so a code that lists
        // one card too often can still be refused.
        if (cardCount > Const::DeckCardCount)
            return nullptr;
        std::vector<std::string> cards;
        for (int32_t c = 0; c < cardCount; ++c) {
            const int32_t at = stream.Pos();
            const auto card = RowAt([&](int32_t i) { return indices.GetCardData(i); },
                                    CheckedRead::U16(stream, "Cards"), at, "Cards", "card");
            // Keeps the first occurrence and its place: the cards A, B, A become A, B.
            if (std::find(cards.begin(), cards.end(), card->id) == cards.end())
                cards.push_back(card->id);
        }
        const int32_t skillCount = CheckedRead::U8(stream, "Skills count");
        if (skillCount > MaxDeckSkills)
            return nullptr;
        std::vector<std::string> skills;
        for (int32_t s = 0; s < skillCount; ++s) {
            const int32_t at = stream.Pos();
            const auto skill = RowAt([&](int32_t i) { return indices.GetCmdrSkillData(i); },
                                     CheckedRead::U8(stream, "Skills"), at, "Skills", "commander skill");
            // Drops a basic skill as well as repeats, since a stored deck lists only the skills
            // chosen on top of it; Read adds the basic one later.
            if (skill->kind != CmdrSkillKind::basic &&
                std::find(skills.begin(), skills.end(), skill->id) == skills.end())
                skills.push_back(skill->id);
        }
        // The lists are always set, even when empty, so a decoded deck has an empty list where a
        // stored one may have none.
        deck->Cards = std::move(cards);
        deck->Skills = std::move(skills);
        return deck;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The cases are tried in order and the first that fits decides: fixed level, shared faction,
// leased card, own card, shared inventory. The faction level caps only the shared faction's cards
// and the leased ones.
int32_t DeckDataSerializer::CardLevel(const BattleDatasheet& datasheet, const AccountFaction& factData,
                                      std::string_view cardId, const AccountFaction* allyFaction,
                                      std::span<const SharedCardUnitFaction> sharedCardFactions,
                                      int32_t fixLv)
{
    // A fixed level is returned as it is, with no start level or faction level applied to it.
    if (fixLv > 0)
        return fixLv;
    const std::string id = StripAce(cardId);
    const int32_t cap = factData.FactionLevel.Level;
    if (BattleUtil::IsSharedFaction(BattleUtil::GetUnitFactionPrefix(id))) {
        const int32_t start = StartLevel(datasheet, id);
        const auto entry = SharedEntry(sharedCardFactions, id);
        const int32_t owned = entry ? static_cast<int32_t>(*entry & 0x7Fu) : 1;
        // The cap is applied first and the start level last, so the start level wins if it is
        // above the faction level. With start 3 and faction level 10, an entry of 5 gives 5, one
        // of 12 gives 10 and a missing one gives 3.
        return std::max(start, std::min(cap, owned));
    }
    if (factData.LendLeaseInfo.IsLendCard(id)) {
        const int32_t start = StartLevel(datasheet, id);
        const int32_t lent = allyFaction ? allyFaction->GetCardInvenInfo(id, sharedCardFactions).Level : 0;
        // Here the cap comes last, so the faction level wins even over the start level. With start
        // 4 and faction level 9, a lent level of 12 gives 9; without an ally the lent level is 0
        // and the result is 4.
        return std::min(std::max(lent, start), cap);
    }
    const CardInvenInfo own = factData.GetCardInvenInfo(id, sharedCardFactions);
    if (own.Level != 0 || own.CardCount != 0)
        return own.Level;
    // Reached only when the faction's own entry has neither a level nor cards. The level of the
    // shared entry is taken without a cap.
    const auto entry = SharedEntry(sharedCardFactions, id);
    return entry ? static_cast<int32_t>(*entry & 0x7Fu) : 1;
}

}  // namespace Torka
