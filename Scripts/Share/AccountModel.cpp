/*
 * Turns stored account values into usable ones and applies the rules for changing them: card
 * entries packed into 32 bits, opened skills as bit sets, faction experience, leased cards, event
 * windows and ace prices. Methods that need game data tables fetch them through GetGameData and
 * fall back to a neutral result when a table or row is absent. Leases are stored per commander and
 * preset, so finding one by its card means scanning them. The ace season is not stored: it is
 * worked out from the current time and the season settings, and the falling prices rest on it.
 */
#include "Scripts/Share/AccountModel.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Share/TorkaGameData.h"

#include <fmt/format.h>

#include <algorithm>

namespace Torka {

using OstrelLib::LDateTime;

// The level tops out at 100, which fits the seven bits ToUInt gives it.
CardInvenInfo::CardInvenInfo(int32_t level, int32_t count)
    : Level(std::clamp(level, 1, 100)), CardCount(std::max(count, 0)), IsNewCard(false)
{
}

// Bits 0 to 6 hold the level, bit 7 the new mark and bits 8 to 31 the count. For example 901 is 3
// * 256 + 128 + 5: three cards, new, level 5. Nothing is clamped here, so a stored 0 reads as
// level 0, which AddCardCount takes as a card not yet received.
CardInvenInfo CardInvenInfo::FromUInt(uint32_t value)
{
    CardInvenInfo info;
    info.Level = static_cast<int32_t>(value & 0x7Fu);
    info.IsNewCard = (value & 0x80u) != 0;
    info.CardCount = static_cast<int32_t>(value >> 8);
    return info;
}

// Must mirror FromUInt. The count has 24 bits, so values up to 16,777,215 survive the round trip.
uint32_t CardInvenInfo::ToUInt() const
{
    return (IsNewCard ? 0x80u : 0u) | (static_cast<uint32_t>(Level) & 0x7Fu) |
           (static_cast<uint32_t>(CardCount) << 8);
}

// Taken from the first preset's deck, so the answer is empty when that one is null, even if later
// presets hold decks.
std::string CmdrData::Category() const
{
    if (DeckData.empty() || DeckData.front() == nullptr)
        return {};
    return DeckData.front()->Category;
}

bool LendLeaseInfo::IsLendCard(std::string_view cardId) const
{
    for (const auto& [key, card] : LeasedCards)
        if (card.Id == cardId)
            return true;
    return false;
}

namespace {
CardInvenInfo InvenEntry(const tsl::ordered_map<std::string, uint32_t>& inven, std::string_view cardId)
{
    if (cardId.empty())
        return CardInvenInfo::Empty();
    const auto it = inven.find(std::string(cardId));
    return it == inven.end() ? CardInvenInfo::Empty() : CardInvenInfo::FromUInt(it->second);
}
}  // namespace

CardInvenInfo SharedCardUnitFaction::GetCardInvenInfo(std::string_view cardId) const
{
    return InvenEntry(CardInven, cardId);
}

CardInvenInfo
AccountFaction::GetCardInvenInfo(std::string_view cardId,
                                 std::span<const SharedCardUnitFaction> sharedCardUnitFactions) const
{
    if (cardId.empty())
        return CardInvenInfo::Empty();
    // The first shared inventory holding the card wins over this faction's own; an empty span asks
    // the own inventory alone.
    for (const SharedCardUnitFaction& shared : sharedCardUnitFactions)
        if (shared.HaveCard(cardId))
            return shared.GetCardInvenInfo(cardId);
    return InvenEntry(CardInven, cardId);
}

bool EventInfo::IsAccountEventType(EventModeType type)
{
    return type == EventModeType::torkaPass || type == EventModeType::commanderPass ||
           type == EventModeType::winterToken || type == EventModeType::lendLeaseEpic;
}

namespace {
// Game-second sums wrap in 32 bits, as the game time does.
int32_t WrapAdd(int32_t a, int64_t b)
{
    // Goes through unsigned because signed overflow is undefined: 2,147,483,647 + 1 becomes
    // -2,147,483,648. A negative b works as a subtraction.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(static_cast<uint64_t>(b)));
}
}  // namespace

// Reads startTime as date, underscore, hour, colon, minute. A time part of 09:30 puts the start
// 34,200 seconds after the value for the date, and durationTime, in hours, sets the end: 48 adds
// 172,800 seconds. The margin moves only the end.
OstrelLib::LTuple<int32_t, int32_t> EventInfo::GetEventStartEndTime(const EventData& eventData,
                                                                    int32_t timeZone, int32_t marginSec)
{
    namespace LExt = OstrelLib::LExtenstion;
    const auto dateAndTime = LExt::SplitWord(eventData.startTime, '_', true);
    const auto hourAndMinute = LExt::SplitWord(dateAndTime.Item2, ':', true);
    const int32_t date = LExt::ToIntSafe(dateAndTime.Item1);
    const int32_t hour = LExt::ToIntSafe(hourAndMinute.Item1);
    const int32_t minute = LExt::ToIntSafe(hourAndMinute.Item2);

    int32_t start = LDateTime::DateNumToSec(date, timeZone);
    // Widened to 64 bits before multiplying, so that a large hour count cannot overflow the
    // product.
    start = WrapAdd(start, int64_t{hour} * LDateTime::SecondsInHour);
    start = WrapAdd(start, int64_t{minute} * 60);
    int32_t end = WrapAdd(start, marginSec);
    end = WrapAdd(end, int64_t{eventData.durationTime} * LDateTime::SecondsInHour);
    return {start, end};
}

bool EventInfo::IsProgress(const EventData& eventData, int32_t timeZone, int32_t marginSec)
{
    // Replaced before the window is computed: account events ignore the passed zone, so they open
    // and close at the same moment for everyone.
    if (IsAccountEventType(eventData.type))
        timeZone = AccountEventTimeZone;
    const auto [start, end] = GetEventStartEndTime(eventData, timeZone, marginSec);
    const int32_t now = LDateTime::Now();
    // The start second is inside the window and the end second is not, so an event that starts
    // when another ends does not overlap it.
    return start <= now && now < end;
}

// A negative count takes cards away, and the total stops at 0. Level 0 marks a card not yet
// received, so the first gain sets the start level and the new mark. The level stays when the
// count falls back to 0, so later gains leave the mark alone.
void CardInvenInfo::AddCardCount(int32_t count, std::string_view cardId)
{
    CardCount = std::max(CardCount + count, 0);
    if (CardCount > 0 && Level == 0) {
        Level = GetCardStartLevel(cardId);
        IsNewCard = true;
    }
}

// The fallback is 1 and not 0, since a received card left at level 0 would be treated as a first
// gain again by the next AddCardCount.
int32_t CardInvenInfo::GetCardStartLevel(std::string_view cardId)
{
    const auto& data = GetGameData();
    if (cardId.empty() || !data || !data->BattleDatasheet)
        return 1;
    const auto card = data->BattleDatasheet->CardData.find(std::string(cardId));
    if (card == data->BattleDatasheet->CardData.end() || !card->second)
        return 1;
    const auto row = data->CardStartLevelData.find(card->second->rarity);
    return row == data->CardStartLevelData.end() || !row->second ? 1 : row->second->level;
}

std::shared_ptr<Torka::DeckData> CmdrData::GetDeckData(int32_t presetIndex) const
{
    if (presetIndex < 0 || static_cast<std::size_t>(presetIndex) >= DeckData.size())
        return nullptr;
    return DeckData[static_cast<std::size_t>(presetIndex)];
}

void CmdrData::SetDeckData(const std::shared_ptr<Torka::DeckData>& deckData, int32_t presetIndex)
{
    if (presetIndex < 0)
        return;
    const auto index = static_cast<std::size_t>(presetIndex);
    // A gap is filled with the same deck instead of null, so Category(), which reads the front
    // entry, still finds one. The filled presets share that one object until they are set on their
    // own.
    if (index >= DeckData.size())
        DeckData.resize(index + 1, deckData);
    DeckData[index] = deckData;
}

bool CmdrData::IsOpenedSkill(int32_t index, bool isActiveSkill) const
{
    const uint32_t bits = static_cast<uint32_t>(isActiveSkill ? OpenedActiveLine : OpenedPassiveDepth);
    // The mask keeps the shift within 0 to 31, as shifting a 32-bit value by 32 or more is
    // undefined; index 32 therefore reads bit 0. With a stored 5, binary 101, indices 0 and 2 are
    // open.
    return ((bits >> (static_cast<uint32_t>(index) & 31u)) & 1u) != 0;
}

void CmdrData::OpenSkill(int32_t index, bool isActiveSkill)
{
    // A reference, so that the chosen field itself changes. Opening a skill that is already open
    // has no effect.
    int32_t& bits = isActiveSkill ? OpenedActiveLine : OpenedPassiveDepth;
    bits = static_cast<int32_t>(static_cast<uint32_t>(bits) | (1u << (static_cast<uint32_t>(index) & 31u)));
}

namespace {
const tsl::ordered_map<int32_t, std::shared_ptr<FactionLevelData>>* LevelTable()
{
    const auto& data = GetGameData();
    return data ? &data->FactionLevelData : nullptr;
}
}  // namespace

// Takes the number of rows as the top level, which holds while the table has one row for each
// level from 1 up. Without game data that number is 0, so level 0 and above count as the maximum
// and AddExp does nothing.
bool FactionLevel::IsMaxLevel() const
{
    const auto* table = LevelTable();
    return Level >= static_cast<int32_t>(table ? table->size() : 0);
}

// The cost is kept in the row of the level being reached: at level 4, offset 0 reads row 5 and
// offset 1 reads row 6. A missing row or missing data gives 0, which ends the loop in UpdateLevel.
int32_t FactionLevel::GetNeedExpForLevelUp(int32_t offset) const
{
    const auto* table = LevelTable();
    if (!table)
        return 0;
    const auto row = table->find(Level + 1 + offset);
    return row == table->end() || !row->second ? 0 : row->second->needExp;
}

bool FactionLevel::AddExp(int32_t exp)
{
    // Experience gained at the maximum level is dropped, not saved up.
    if (IsMaxLevel())
        return false;
    CurrentExp += exp;
    return UpdateLevel();
}

// One gain can cross several levels. With level 1, 250 experience and costs of 100 for level 2 and
// 120 for level 3, it ends at level 3 with 30 left, provided level 4 costs more than that. The
// need > 0 test is required past the last row, where the cost is 0 and the comparison alone would
// keep holding.
bool FactionLevel::UpdateLevel()
{
    bool gained = false;
    for (int32_t need = GetNeedExpForLevelUp(0); need > 0 && CurrentExp >= need;
         need = GetNeedExpForLevelUp(0)) {
        ++Level;
        CurrentExp -= need;
        gained = true;
    }
    return gained;
}

std::string LendLeaseInfo::MakeKey(std::string_view category, int32_t presetIndex)
{
    return fmt::format("{}_{}", category, presetIndex);
}

void LendLeaseInfo::CreateLendLeaseCard(std::string_view cmdr, int32_t preset, const std::string& cardId,
                                        int32_t level)
{
    CreateLendLeaseCard(MakeKey(cmdr, preset), cardId, level);
}

void LendLeaseInfo::CreateLendLeaseCard(const std::string& lendLeaseKey, const std::string& cardId,
                                        int32_t level)
{
    // A commander's preset holds one lease at most: a second one replaces the first.
    LeasedCards.insert_or_assign(lendLeaseKey, LeaseCard{cardId, level});
}

bool LendLeaseInfo::ReturnLeaseCard(std::string_view cmdr, int32_t preset)
{
    return ReturnLeaseCard(MakeKey(cmdr, preset));
}

// Returning where nothing is leased counts as success. False comes only for an entry that is
// present but fails IsValid, and that entry stays in place.
bool LendLeaseInfo::ReturnLeaseCard(const std::string& leaseKey)
{
    const auto found = LeasedCards.find(leaseKey);
    if (found != LeasedCards.end() && !found->second.IsValid())
        return false;
    if (found != LeasedCards.end())
        LeasedCards.erase(found);
    return true;
}

bool LendLeaseInfo::HaveLendLease(std::string_view currentCmdr, int32_t preset, LeaseCard& card) const
{
    // Cleared first, so the caller does not keep an old lease when the result is false.
    card = {};
    if (currentCmdr.empty())
        return false;
    const auto found = LeasedCards.find(MakeKey(currentCmdr, preset));
    if (found == LeasedCards.end())
        return false;
    card = found->second;
    return true;
}

bool LendLeaseInfo::HaveCard(const std::string& lendLeaseKey, std::string_view cardId) const
{
    const auto found = LeasedCards.find(lendLeaseKey);
    return found != LeasedCards.end() && found->second.Id == cardId;
}

std::optional<std::string> LendLeaseInfo::GetLendCardId(const std::string& key) const
{
    const auto found = LeasedCards.find(key);
    if (found == LeasedCards.end())
        return std::nullopt;
    return found->second.Id;
}

int32_t LendLeaseInfo::GetLendCardLevel(std::string_view cardId) const
{
    for (const auto& [key, card] : LeasedCards)
        if (card.Id == cardId)
            return card.Level;
    return 0;
}

// If several leases hold the card, the first in map order is given. The key is returned as a copy,
// so it stays usable after ResetLendLease has that entry erased.
std::optional<std::string>
LendLeaseInfo::GetLendLeaseKey(std::string_view cardId,
                               const tsl::ordered_map<std::string, LeaseCard>& leasedCards)
{
    for (const auto& [key, card] : leasedCards)
        if (card.Id == cardId)
            return key;
    return std::nullopt;
}

// Looks at the last card of each deck, the place where a leased card is expected. If it is leased,
// the lease is removed and the eighth place gets a random card from the faction's own inventory. A
// lease that cannot be returned leaves the deck untouched.
void LendLeaseInfo::ResetLendLease(AccountFaction& account)
{
    LendLeaseInfo& lease = account.LendLeaseInfo;
    for (auto& [category, cmdr] : account.CmdrData) {
        if (!cmdr)
            continue;
        for (auto& deck : cmdr->DeckData) {
            if (!deck || !deck->Cards || deck->Cards->empty())
                continue;
            std::vector<std::string>& cards = *deck->Cards;
            const std::string last = cards.back();
            if (!lease.IsLendCard(last))
                continue;
            const auto key = GetLendLeaseKey(last, lease.LeasedCards);
            if (!key || !lease.ReturnLeaseCard(*key))
                continue;
            std::vector<std::string> spare;
            // Cards already in the deck are left out, so that the replacement cannot duplicate
            // one.
            for (const auto& [id, value] : account.CardInven)
                if (std::ranges::find(cards, id) == cards.end())
                    spare.push_back(id);
            // Without a spare card the deck keeps its cards.
            if (spare.empty())
                continue;
            OstrelLib::LRandom::Shuffle(spare);
            if (cards.size() < 8)
                cards.resize(8);
            cards[7] = spare.front();
        }
    }
}

bool AceInfo::CheckAceCard(std::string_view cardId) const
{
    const auto has = [&](const std::vector<std::string>& ids) {
        return std::ranges::find(ids, cardId) != ids.end();
    };
    return has(RotationCards) || has(AdditionalCards) || has(ChoiceCards);
}

// The order is rotation, additional, choice; a card that is in two of the lists appears twice.
std::vector<std::string> AceInfo::GetAceCardList() const
{
    std::vector<std::string> cards = RotationCards;
    cards.insert(cards.end(), AdditionalCards.begin(), AdditionalCards.end());
    cards.insert(cards.end(), ChoiceCards.begin(), ChoiceCards.end());
    return cards;
}

bool AceInfo::HaveBanCard() const
{
    return std::ranges::any_of(GetAceCardList(), [](const std::string& id) { return IsBanCard(id); });
}

bool AceInfo::IsBanCard(std::string_view cardId)
{
    const auto& data = GetGameData();
    if (!data || !data->AceIgnoreData)
        return false;
    const auto& ids = data->AceIgnoreData->banCardDataIds;
    return std::ranges::find(ids, cardId) != ids.end();
}

namespace {
struct SeasonClock
{
    int32_t start = 0;
    int32_t length = 0;
};
// The start date is read in time zone 0, so seasons turn at the same moment for everyone. A length
// of 0, as given when the ace data is missing, tells GetSeason not to divide by it.
SeasonClock Clock()
{
    const auto& data = GetGameData();
    if (!data || !data->AceData)
        return {};
    const int32_t start =
        data->AceData->startDate != 0 ? LDateTime::DateNumToSec(data->AceData->startDate, 0) : 0;
    return {start, data->AceData->rotationDate * LDateTime::SecondsInDay};
}
// The price after the season's decrease steps, not below the kind's floor.
std::pair<ResourceType, int32_t> FallingPrice(ResourceType kind, int32_t base)
{
    const auto& data = GetGameData();
    if (!data || !data->AceData)
        return {kind, base};
    const AceData& ace = *data->AceData;
    // Each step takes one part in rotationDate off the base price. With base 1000, priceDcHour 24
    // and rotationDate 10, three days into the season give 3 steps, a rate of 0.7 and a price of
    // 700. A step length of 0 keeps the full price.
    const int32_t step = ace.priceDcHour * LDateTime::SecondsInHour;
    const int32_t steps = step != 0 ? AceInfo::GetSeasonCurrentTime() / step : 0;
    const float rate = ace.rotationDate != 0
                           ? 1.0f - static_cast<float>(steps) / static_cast<float>(ace.rotationDate)
                           : 1.0f;
    const int32_t price = OstrelLib::LMath::Round(rate * static_cast<float>(base));
    // Gem and gold have their own minimum; other kinds may fall to 0 but not below, even where
    // many short steps turn the rate negative.
    const int32_t floor = kind == ResourceType::gem    ? ace.gemMin
                          : kind == ResourceType::gold ? ace.goldMin
                                                       : 0;
    return {kind, std::max(price, floor)};
}
// An index outside the list gives the zero value of T instead of a read past the end, so callers
// pass indices on unchecked.
template <class T> T At(const std::vector<T>& v, int32_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < v.size() ? v[static_cast<std::size_t>(index)]
                                                                    : T{};
}
}  // namespace

// Seasons count from 0. With ten-day seasons, 23 days after the start is season 2, 3 days in and 7
// days from its end, which is what the next two methods report in seconds.
int32_t AceInfo::GetSeason()
{
    const SeasonClock clock = Clock();
    return clock.length != 0 ? (LDateTime::Now() - clock.start) / clock.length : 0;
}

int32_t AceInfo::GetSeasonCurrentTime()
{
    const SeasonClock clock = Clock();
    return LDateTime::Now() - clock.start - GetSeason() * clock.length;
}

int32_t AceInfo::GetSeasonRemainTime()
{
    const SeasonClock clock = Clock();
    return clock.start + (GetSeason() + 1) * clock.length - LDateTime::Now();
}

// The index selects the kind and the amount from two parallel lists, so their entries must line
// up.
std::pair<ResourceType, int32_t> AceInfo::GetAdditionalPrice(Torka::Faction faction, int32_t index)
{
    const auto& data = GetGameData();
    if (!data)
        return {ResourceType::none, 0};
    const auto row = data->AceAdditionalData.find(faction);
    if (row == data->AceAdditionalData.end() || !row->second)
        return {ResourceType::none, 0};
    return FallingPrice(At(row->second->slotPriceType, index), At(row->second->slotPrice, index));
}

std::pair<ResourceType, int32_t> AceInfo::GetChoicePrice(CardRarity rarity, bool useTicket)
{
    const auto& data = GetGameData();
    // The lists begin with the rarity whose value is 1, so that one reads entry 0; a rarity of
    // value 0 gives -1, which At answers with zero.
    const int32_t index = static_cast<int32_t>(rarity) - 1;
    // Ticket counts are returned as listed; the seasonal decrease applies only to the other way of
    // paying.
    if (useTicket)
        return {ResourceType::ticket,
                data && data->AceTicketData ? At(data->AceTicketData->useTicketCount, index) : 0};
    if (!data || !data->AceChoiceData)
        return {ResourceType::none, 0};
    return FallingPrice(At(data->AceChoiceData->priceType, index), At(data->AceChoiceData->price, index));
}

}  // namespace Torka

OSTREL_JSON_DEFINE(Torka::Account)
