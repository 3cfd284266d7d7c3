// The account model as the game server sends it: the account, one AccountFaction per opened faction,
// and the small records they are made of (card inventory entries, decks, commanders, faction level,
// lend-lease cards, ace cards, joined events). Fields travel in the account JSON under their own names,
// in declaration order; the members that the client reads are listed here.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Externals/OstrelLib/LTuple.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/GameDataTables.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

// clang-format off
#define TORKA_ACCOUNT_VERSION_LIST(X) X(Alpha, 1) X(Beta, 2) X(GlobalRelease, 3)
OSTREL_ENUM(AccountVersion, int32_t, TORKA_ACCOUNT_VERSION_LIST)
// clang-format on

// One card-inventory entry. On the wire it is packed into 32 bits: bits 0-6 the level (0: not owned),
// bit 7 the new-card flag, bits 8-31 the copies held.
struct CardInvenInfo
{
    int32_t Level = 0;
    int32_t CardCount = 0;
    bool IsNewCard = false;

    CardInvenInfo() = default;
    // Level clamped to 1..100, count to 0 and above; not new.
    CardInvenInfo(int32_t level, int32_t count);

    static CardInvenInfo Empty() { return {}; }
    // level = value & 0x7F, new = bit 7, count = value >> 8.
    static CardInvenInfo FromUInt(uint32_t value);
    // (new << 7) | (level & 0x7F) | (count << 8), computed in 32 unsigned bits (a count above 2^24 - 1
    // loses its high bits).
    uint32_t ToUInt() const;

    bool IsValid() const { return CardCount != 0 || Level != 0; }
    bool IsEmpty() const { return CardCount == 0 && Level == 0; }
};

// A deck: the commander category it belongs to, its card ids (the lend-lease card last) and skill ids.
struct DeckData
{
    std::string Category;
    std::optional<std::vector<std::string>> Cards;  // none: no card list
    std::optional<std::vector<std::string>> Skills;

    OSTREL_RECORD(DeckData, (Category)(Cards)(Skills))
};

// A commander: its deck presets (index = preset) and the skill lines and depths opened.
struct CmdrData
{
    std::vector<std::shared_ptr<Torka::DeckData>> DeckData;
    int32_t OpenedActiveLine = 0;    // bit i: active line i + 1 opened
    int32_t OpenedPassiveDepth = 0;  // bit i: passive depth i + 1 opened

    CmdrData() = default;
    explicit CmdrData(std::shared_ptr<Torka::DeckData> firstDeck) : DeckData{std::move(firstDeck)} {}

    // The category of the first deck; empty without one.
    std::string Category() const;

    OSTREL_RECORD(CmdrData, (DeckData)(OpenedActiveLine)(OpenedPassiveDepth))
};

// The faction level and the experience collected towards the next one.
struct FactionLevel
{
    int32_t Level = 1;
    int32_t CurrentExp = 0;

    OSTREL_RECORD(FactionLevel, (Level)(CurrentExp))
};

// The card lent to one deck, at the level it is lent at.
struct LeaseCard
{
    std::string Id;
    int32_t Level = 0;

    bool IsValid() const { return !Id.empty() && Level > 0; }

    OSTREL_RECORD(LeaseCard, (Id)(Level))
};

// The lend-lease card of every deck, by "{category}_{preset}".
struct LendLeaseInfo
{
    tsl::ordered_map<std::string, LeaseCard> LeasedCards;
    std::string LeasedCard;

    // One of the lent cards has this id.
    bool IsLendCard(std::string_view cardId) const;

    OSTREL_RECORD(LendLeaseInfo, (LeasedCards)(LeasedCard))
};

// The ace cards of the season.
struct AceInfo
{
    int32_t Season = 0;  // 0 before the player's first season
    std::vector<std::string> RotationCards;
    std::vector<std::string> AdditionalCards;
    std::vector<std::string> ChoiceCards;
    int32_t ReselectDateNum = 0;
    int32_t AdReselectCount = 0;
    int32_t ReselectCount = 0;

    OSTREL_RECORD(
        AceInfo,
        (Season)(RotationCards)(AdditionalCards)(ChoiceCards)(ReselectDateNum)(AdReselectCount)(ReselectCount))
};

// The time-limited events one faction has joined.
struct EventInfo
{
    // The zone of the account-wide events (torkaPass, commanderPass, winterToken, lendLeaseEpic): UTC.
    static constexpr int32_t AccountEventTimeZone = 0;

    std::vector<std::string> Events2;  // EventData ids, in joining order
    int32_t TakenGoodsValue = 0;
    int32_t ProgressCounter = 0;
    std::shared_ptr<Torka::RushEventSettingData> RushEventSettingData;

    bool IsEmpty() const { return Events2.empty(); }

    // The account-wide event types, timed in UTC whatever the player's zone.
    static bool IsAccountEventType(EventModeType type);
    // (start, end) in game seconds. startTime "yyyymmdd_hh:mm" is split at its first '_' and the time at
    // its first ':' (parts trimmed, unreadable numbers 0); start = 00:00 of the date in the zone + hours
    // and minutes; end = start + marginSec + durationTime hours. Sums wrap in 32 bits. A date number
    // that is no date is an ArgumentError.
    static OstrelLib::LTuple<int32_t, int32_t> GetEventStartEndTime(const EventData& eventData,
                                                                    int32_t timeZone, int32_t marginSec);
    // start <= now < end, the zone replaced by AccountEventTimeZone for account-wide types.
    static bool IsProgress(const EventData& eventData, int32_t timeZone, int32_t marginSec);

    OSTREL_RECORD(EventInfo, (Events2)(TakenGoodsValue)(ProgressCounter)(RushEventSettingData))
};

// The card inventory of one shared unit faction (UK, JP, IT, GD), whose cards the friendly factions may
// put into their decks.
struct SharedCardUnitFaction
{
    Torka::UnitFaction UnitFaction = Torka::UnitFaction::none;
    tsl::ordered_map<std::string, uint32_t> CardInven;  // packed CardInvenInfo by card id

    SharedCardUnitFaction() = default;
    explicit SharedCardUnitFaction(Torka::UnitFaction unitFaction) : UnitFaction(unitFaction) {}

    // The unpacked entry of the card (Empty when absent or for an empty id).
    CardInvenInfo GetCardInvenInfo(std::string_view cardId) const;
    bool HaveCard(std::string_view cardId) const { return GetCardInvenInfo(cardId).IsValid(); }

    OSTREL_RECORD(SharedCardUnitFaction, (UnitFaction)(CardInven))
};

// The progress of one faction.
struct AccountFaction
{
    Torka::Faction Faction = Torka::Faction::none;
    std::string CorpsId;
    int32_t DailyWinGold = 0;
    int32_t TotalSupportAmount = 0;
    ArenaType ArenaNum = ArenaType::arena_0;
    int32_t SkillScore = 0;
    int32_t HighestScore = 0;
    int32_t ActiveSkillSlotCount = 0;
    tsl::ordered_map<std::string, std::shared_ptr<Torka::CmdrData>> CmdrData;  // by commander category
    tsl::ordered_map<std::string, uint32_t> CardInven;  // packed CardInvenInfo by card id
    Torka::FactionLevel FactionLevel;
    Torka::EventInfo EventInfo;
    int32_t TutorialPhaseStep = 0;
    Torka::LendLeaseInfo LendLeaseInfo;
    Torka::AceInfo AceInfo;

    // The entry of the first shared unit faction that has the card, else this faction's own entry
    // (Empty when absent or for an empty id).
    CardInvenInfo GetCardInvenInfo(std::string_view cardId,
                                   std::span<const SharedCardUnitFaction> sharedCardUnitFactions) const;

    OSTREL_RECORD(
        AccountFaction,
        (Faction)(CorpsId)(DailyWinGold)(TotalSupportAmount)(ArenaNum)(SkillScore)(HighestScore)(ActiveSkillSlotCount)(CmdrData)(CardInven)(FactionLevel)(EventInfo)(TutorialPhaseStep)(LendLeaseInfo)(AceInfo))
};

// The player's account.
struct Account
{
    AccountVersion Version = AccountVersion::GlobalRelease;
    std::string Id;
    std::string UserName;
    int32_t TotalGold = 0;
    int32_t TotalGem = 0;
    tsl::ordered_map<Torka::Faction, std::shared_ptr<AccountFaction>> Factions;  // opened factions only
    int32_t TimeZone = 0;                                                        // hours ahead of UTC
    std::vector<std::string> AccountEvent;  // joined account-wide EventData ids

    // The record of the faction, or none.
    AccountFaction* GetFactionData(Torka::Faction faction) const;

    OSTREL_RECORD(Account, (Version)(Id)(UserName)(TotalGold)(TotalGem)(Factions)(TimeZone)(AccountEvent))
};

}  // namespace Torka
