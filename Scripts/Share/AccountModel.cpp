#include "Scripts/Share/AccountModel.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LExtension.h"

#include <algorithm>

namespace Torka {

using OstrelLib::LDateTime;

CardInvenInfo::CardInvenInfo(int32_t level, int32_t count)
    : Level(std::clamp(level, 1, 100)), CardCount(std::max(count, 0)), IsNewCard(false)
{
}

CardInvenInfo CardInvenInfo::FromUInt(uint32_t value)
{
    CardInvenInfo info;
    info.Level = static_cast<int32_t>(value & 0x7Fu);
    info.IsNewCard = (value & 0x80u) != 0;
    info.CardCount = static_cast<int32_t>(value >> 8);
    return info;
}

uint32_t CardInvenInfo::ToUInt() const
{
    return (IsNewCard ? 0x80u : 0u) | (static_cast<uint32_t>(Level) & 0x7Fu) |
           (static_cast<uint32_t>(CardCount) << 8);
}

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

CardInvenInfo AccountFaction::GetCardInvenInfo(std::string_view cardId,
                                               std::span<const SharedCardUnitFaction> sharedCardUnitFactions) const
{
    if (cardId.empty())
        return CardInvenInfo::Empty();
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
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(static_cast<uint64_t>(b)));
}
}  // namespace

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
    start = WrapAdd(start, int64_t{hour} * LDateTime::SecondsInHour);
    start = WrapAdd(start, int64_t{minute} * 60);
    int32_t end = WrapAdd(start, marginSec);
    end = WrapAdd(end, int64_t{eventData.durationTime} * LDateTime::SecondsInHour);
    return {start, end};
}

bool EventInfo::IsProgress(const EventData& eventData, int32_t timeZone, int32_t marginSec)
{
    if (IsAccountEventType(eventData.type))
        timeZone = AccountEventTimeZone;
    const auto [start, end] = GetEventStartEndTime(eventData, timeZone, marginSec);
    const int32_t now = LDateTime::Now();
    return start <= now && now < end;
}

AccountFaction* Account::GetFactionData(Torka::Faction faction) const
{
    const auto it = Factions.find(faction);
    return it == Factions.end() ? nullptr : it->second.get();
}

}  // namespace Torka
