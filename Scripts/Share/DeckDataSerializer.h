// The deck formats: the deck inside the match information (u8 commander category index, u8 card count,
// per card a u16 card index and a u8 level, u8 skill count, a u8 index per skill), its older form with
// one-byte card indices, and the Base64 deck share code (the same without levels). Rows travel as their
// datasheet `_index`. The skills written never include the category's basic skill; the readers put it
// first.
//
// Decks come from other players, so the readers check everything and fail with a FormatError naming the
// field and its byte offset: a record cut off, more than Const::DeckCardCount cards or MaxDeckSkills
// skills, an index that names no row, a card level outside 1..Const::MaxLevel. The writers fail with an
// ArgumentError for an id that names no row or a value that does not fit its byte.
#pragma once

#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/MatchInfoData.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

struct AIDeckData;

class DeckDataSerializer
{
public:
    // The most skills a deck record may carry.
    static constexpr int32_t MaxDeckSkills = 8;

    // One shared stream over a 512-byte array, reset (whole array, position 0) on every call; results
    // are copied out of it. Main thread only.
    static OstrelLib::LBufferStream& TempStream();

    static OstrelLib::LBufferStream& Write(OstrelLib::LBufferStream& stream, const BattleDatasheet& datasheet,
                                           std::string_view category, std::span<const std::string> cardIds,
                                           std::span<const int32_t> cardLevels,
                                           std::span<const std::string> skillIds);
    // The deck's category, cards and skills as stored, each card at its effective level (CardLevel).
    static OstrelLib::LBufferStream& Write(OstrelLib::LBufferStream& stream, const BattleDatasheet& datasheet,
                                           const AccountFaction& factData, const DeckData& deckData,
                                           const AccountFaction* allyFaction,
                                           std::span<const SharedCardUnitFaction> sharedCardFactions,
                                           int32_t fixLv);
    static std::vector<uint8_t> Write(const BattleDatasheet& datasheet, const AccountFaction& factData,
                                      const DeckData& deckData, const AccountFaction* allyFaction,
                                      std::span<const SharedCardUnitFaction> sharedCardFactions,
                                      int32_t fixLv = 0);
    // An AI deck: its cards at its levels, its active then its passive skills.
    static std::vector<uint8_t> Write(const BattleDatasheet& datasheet, const AIDeckData& aiData);
    // A running deck back to bytes, leaving out its basic skill.
    static std::vector<uint8_t> Write(const BattleDatasheet& datasheet, const RunningDeckData& runDeck);

    static std::shared_ptr<RunningDeckData> Read(OstrelLib::LBufferStream& stream,
                                                 const BattleDatasheet& datasheet);
    static std::shared_ptr<RunningDeckData> Read(std::span<const uint8_t> bytes,
                                                 const BattleDatasheet& datasheet);
    // The old form: one byte per card index.
    static std::shared_ptr<RunningDeckData> ReadOld(OstrelLib::LBufferStream& stream,
                                                    const BattleDatasheet& datasheet);
    // The reading with the field names of an enclosing record ("Players[1].DeckData").
    static std::shared_ptr<RunningDeckData> Read(OstrelLib::LBufferStream& stream,
                                                 const BattleDatasheet& datasheet, bool oldFormat,
                                                 std::string_view field);

    // Writes the deck at its effective levels into TempStream and reads it back: the running deck the
    // local battles build for the player.
    static std::shared_ptr<RunningDeckData>
    WriteAndRead(const BattleDatasheet& datasheet, const AccountFaction& factData, const DeckData& deckData,
                 const AccountFaction* allyFaction,
                 std::span<const SharedCardUnitFaction> sharedCardUnitFactions);

    // The deck share code: standard Base64 of the category, card and skill indices.
    static std::string ToBase64(const BattleDatasheet& datasheet, const DeckData& deckData);
    // The deck of a share code, each card and skill once and without the basic skill; null on any
    // failure (text that is not Base64, a code cut short, an index naming no row, too many cards).
    static std::shared_ptr<DeckData> FromBase64(std::string_view base64, const BattleDatasheet& datasheet);

    // The effective level of a card in a deck of `factData`: fixLv when above 0; else, for the card
    // without its "_Ace" suffix, a shared unit faction's card from the first shared inventory that holds
    // it (between the rarity's start level and the faction level), a leased card at the ally's level
    // (the same bounds), or the faction's own level of it (the shared inventories', else 1).
    static int32_t CardLevel(const BattleDatasheet& datasheet, const AccountFaction& factData,
                             std::string_view cardId, const AccountFaction* allyFaction,
                             std::span<const SharedCardUnitFaction> sharedCardFactions, int32_t fixLv);
};

}  // namespace Torka
