// The account model as the game server sends it: the account, one AccountFaction per opened faction, the
// shared unit factions' inventories, and the small records they are made of (card inventory entries, decks,
// commanders, faction level, lend-lease cards, ace cards, joined events). Every field travels in the account
// JSON under its own name, in declaration order. These are rules client and server share.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LJsonOutOfLine.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Externals/OstrelLib/LTuple.h"
#include "Scripts/Share/AccountCards.h"
#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/Achievement.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/GameDataTables.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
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

    // CardCount = max(CardCount + count, 0); a first copy (above 0 at level 0) takes the start level of
    // the card's rarity and is new.
    void AddCardCount(int32_t count, std::string_view cardId);
    // The level of the CardStartLevelData row of the card's rarity; 1 for an empty id or a missing row.
    static int32_t GetCardStartLevel(std::string_view cardId);

    friend bool operator==(const CardInvenInfo&, const CardInvenInfo&) = default;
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
    // The preset, or none outside the array.
    std::shared_ptr<Torka::DeckData> GetDeckData(int32_t presetIndex) const;
    // Past the end the array grows to presetIndex + 1, every new slot holding deckData; then the slot
    // takes deckData. A negative index changes nothing.
    void SetDeckData(const std::shared_ptr<Torka::DeckData>& deckData, int32_t presetIndex);
    // Bit index & 31 of OpenedActiveLine (active) or OpenedPassiveDepth.
    bool IsOpenedSkill(int32_t index, bool isActiveSkill) const;
    void OpenSkill(int32_t index, bool isActiveSkill);

    OSTREL_RECORD(CmdrData, (DeckData)(OpenedActiveLine)(OpenedPassiveDepth))
};

// The faction level and the experience collected towards the next one.
struct FactionLevel
{
    int32_t Level = 1;
    int32_t CurrentExp = 0;

    // Level >= the number of FactionLevelData rows.
    bool IsMaxLevel() const;
    // needExp of the row keyed Level + 1 + offset; 0 without the row.
    int32_t GetNeedExpForLevelUp(int32_t offset) const;
    // False at the maximum level (the experience dropped); else CurrentExp grows and UpdateLevel runs.
    bool AddExp(int32_t exp);
    // Levels up while the next need is above 0 and reached; true when a level was gained.
    bool UpdateLevel();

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

    // "{category}_{preset}".
    static std::string MakeKey(std::string_view category, int32_t presetIndex);
    void CreateLendLeaseCard(std::string_view cmdr, int32_t preset, const std::string& cardId, int32_t level);
    void CreateLendLeaseCard(const std::string& lendLeaseKey, const std::string& cardId, int32_t level);
    // False when the key holds an entry that is not valid (it stays); else the key is removed and true.
    bool ReturnLeaseCard(std::string_view cmdr, int32_t preset);
    bool ReturnLeaseCard(const std::string& leaseKey);
    bool HaveLendLease(std::string_view currentCmdr, int32_t preset, LeaseCard& card) const;
    bool HaveCard(const std::string& lendLeaseKey, std::string_view cardId) const;
    std::optional<std::string> GetLendCardId(const std::string& key) const;
    int32_t GetLendCardLevel(std::string_view cardId) const;
    // One of the lent cards has this id.
    bool IsLendCard(std::string_view cardId) const;
    static std::optional<std::string>
    GetLendLeaseKey(std::string_view cardId, const tsl::ordered_map<std::string, LeaseCard>& leasedCards);
    // Every deck whose last card is lent gets it back, the slot refilled with a random owned card not in
    // the deck (the per-thread generator); a deck left without a spare card keeps its cards.
    static void ResetLendLease(struct AccountFaction& account);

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

    bool CheckAceCard(std::string_view cardId) const;
    // The rotation, additional and choice cards in that order.
    std::vector<std::string> GetAceCardList() const;
    bool HaveBanCard() const;
    static bool IsBanCard(std::string_view cardId);
    // The season clock in game seconds: seasons of AceData.rotationDate days from AceData.startDate at
    // 00:00 UTC. GetSeason is 0 for a length of 0.
    static int32_t GetSeason();
    static int32_t GetSeasonCurrentTime();
    static int32_t GetSeasonRemainTime();
    // (kind, price): the price falls by steps of priceDcHour over the season, LMath.Round of (1 -
    // steps / rotationDate) x base in single precision, never below gemMin (gem) or goldMin (gold).
    static std::pair<ResourceType, int32_t> GetAdditionalPrice(Torka::Faction faction, int32_t index);
    static std::pair<ResourceType, int32_t> GetChoicePrice(CardRarity rarity, bool useTicket);

    OSTREL_RECORD(
        AceInfo,
        (Season)(RotationCards)(AdditionalCards)(ChoiceCards)(ReselectDateNum)(AdReselectCount)(ReselectCount))
};

struct Account;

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

    // Joins an event of this faction (Events.cpp): false when joined already, for account-wide types, for
    // a second rush event or a rush event without its settings row for the arena.
    bool Add(const EventData& eventData, ArenaType arena);
    // False when not joined or the id has no row; a rush event's goods counters are cleared.
    bool Remove(const std::string& id);
    // For a rush event, stores the settings row "{value}_{arena}" and zeroes the counters; false without it.
    bool InitTakeGoodsInfo(const EventData* eventData, ArenaType arena);
    void ClearTakeGoodsInfo(const EventData* eventData);
    // The first joined event of the type, in joining order, or null.
    std::shared_ptr<EventData> QueryByEventType(EventModeType type) const;
    bool HaveEventType(EventModeType type) const { return QueryByEventType(type) != nullptr; }
    // The joined event's value: the text for rush types, a ratio in 0..1 for boxOpenTime; else none.
    std::optional<std::variant<std::string, float>> GetValue(EventModeType type) const;
    // The goods of a battle's progress in the running rush event, added to TakenGoodsValue.
    int32_t TakeGoodsCount(int32_t eventProgressValue, EventModeType type);

    // The account-wide events: drops the ended ones, then joins those in progress.
    static void RefreshAccountEvent(Account& account);
    static void RemoveFinishedAccountEvent(Account& account);
    static void AddProgressAccountEvent(Account& account);
    static bool AddAccountEvent(Account& account, const EventData& eventData);

    OSTREL_RECORD(EventInfo, (Events2)(TakenGoodsValue)(ProgressCounter)(RushEventSettingData))
};

// The card and skin inventory of one shared unit faction (UK, JP, IT, GD), whose cards the friendly
// factions may put into their decks.
struct SharedCardUnitFaction
{
    Torka::UnitFaction UnitFaction = Torka::UnitFaction::none;
    tsl::ordered_map<std::string, uint32_t> CardInven;  // packed CardInvenInfo by card id
    Torka::SkinInven SkinInven;

    SharedCardUnitFaction() = default;
    explicit SharedCardUnitFaction(Torka::UnitFaction unitFaction) : UnitFaction(unitFaction) {}

    // The unpacked entry of the card (Empty when absent or for an empty id).
    CardInvenInfo GetCardInvenInfo(std::string_view cardId) const;
    bool HaveCard(std::string_view cardId) const { return GetCardInvenInfo(cardId).IsValid(); }

    OSTREL_RECORD(SharedCardUnitFaction, (UnitFaction)(CardInven)(SkinInven))
};

struct Account;
struct CardData;
struct RewardBoxData;

// The progress of one faction. The deprecated members are read so that Normalize can migrate them.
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
    std::shared_ptr<Torka::FreeBoxInfo> FreeBoxInfo;
    std::shared_ptr<Torka::RewardBoxInfo> RewardBoxInfo;
    std::shared_ptr<Torka::CardShopInfo> CardShopInfo;
    std::shared_ptr<Torka::MedalBoxInfo> MedalBoxInfo;
    std::optional<std::vector<std::shared_ptr<Torka::SpecialDealInfo>>> SpecialDealInfo4;  // 5 slots
    std::shared_ptr<Torka::SpecialDealSkin> SpecialDealSkin;
    std::shared_ptr<Torka::ShopCounter> ShopCounter;
    std::shared_ptr<Torka::ChallengeInfo> ChallengeInfo;
    std::shared_ptr<Torka::ChallengeRotationInfo> ChallengeRotationInfo;
    std::shared_ptr<Torka::LeagueInfo> LeagueInfo;
    Torka::EventInfo EventInfo;
    std::shared_ptr<Torka::BoxEventInfo> BoxEventInfo;
    std::shared_ptr<Torka::BattleStat> BattleStat;
    int32_t TutorialPhaseStep = 0;
    int32_t AdsViewCount = 0;
    int32_t ShopBoxAdsViewTime = 0;
    int32_t ShopCardRefreshAdsViewTime = 0;
    int32_t RequestCardTime = 0;
    int32_t RequestEliteCardDateNum = 0;
    int32_t CorpsExitTime = 0;
    tsl::ordered_map<std::string, int32_t> KickedCorps;
    tsl::ordered_map<std::string, int32_t> ExitCorps;
    std::shared_ptr<Torka::TorkaPass> TorkaPass;
    std::shared_ptr<Torka::CommanderPass> CommanderPass;
    std::shared_ptr<Torka::SkinInven> SkinInven;
    std::shared_ptr<Torka::DailyQuest> DailyQuest;
    std::optional<std::vector<std::shared_ptr<Torka::SpecialDealInfo>>> SpecialDealInfo3;  // deprecated
    std::optional<std::vector<std::shared_ptr<Torka::SpecialDealInfo>>> SpecialDealInfo2;  // deprecated
    int32_t AdsViewTime = 0;                                                               // deprecated
    std::shared_ptr<Torka::SpecialDealInfo> SpecialDealInfo;                               // deprecated
    int32_t NextRequestCardEliteTime = 0;                                                  // deprecated
    Torka::LendLeaseInfo LendLeaseInfo;
    Torka::AceInfo AceInfo;
    std::vector<std::string> mRewardPickupCards;  // GetPickupCard's work list; not on the wire

    // A new part of the faction with its defaults, normalised.
    static std::shared_ptr<AccountFaction> Create(Torka::Faction faction, int32_t timeZone);
    // Migrates the deal slots and creates what is missing (Create's order); this part.
    AccountFaction& Normalize(int32_t timeZone);

    std::shared_ptr<Torka::CmdrData> GetCmdr(std::string_view cmdr) const;
    std::shared_ptr<DeckData> GetDeck(std::string_view cmdr, int32_t presetIndex) const;
    int32_t GetOpenedCmdrCount() const { return static_cast<int32_t>(CmdrData.size()); }
    // The category's default commander data, added (the category must not be present).
    std::shared_ptr<Torka::CmdrData> CreateCmdrData(const std::string& cmdrCategory);

    // The entry of the first shared unit faction that has the card, else this faction's own entry
    // (Empty when absent or for an empty id).
    CardInvenInfo GetCardInvenInfo(std::string_view cardId,
                                   std::span<const SharedCardUnitFaction> sharedCardUnitFactions) const;
    void SetCardInvenInfo(const std::string& cardId, const CardInvenInfo& info);
    bool HaveCard(std::string_view cardId,
                  std::span<const SharedCardUnitFaction> sharedCardUnitFactions) const;
    // Adds copies; those past the card's limit become overToGold gold each, added to the account. A
    // first copy is new unless forceNotNew.
    void AddInvenCard(Account& account, const std::string& cardId, int32_t count, int32_t& overGold,
                      bool forceNotNew);
    // addCount + the held copies - RemainCardForMaxLevel; may be negative.
    static int32_t CalcOverCardCount(const CardData& cardData, const CardInvenInfo& cardInfo,
                                     const CardMaxLevelData& maxLevelData, int32_t addCount);
    // The card (its "_Ace" variant as the base card) is this faction's, the ally's own or a shared one's.
    bool IsValidCard(std::string_view cardId, std::span<const SharedCardUnitFaction> sharedCardUnitFactions,
                     const AccountFaction* allyFaction) const;
    // Preset 0..2 (1 and 2 once cmdrPreset is open), a known commander, 8 distinct valid cards, opened
    // skills of the commander, at most two actives and the faction level of their "activeSlot" row (a
    // missing row makes the deck invalid).
    bool IsValidDeckData(const DeckData& deckData, int32_t preset, const AccountFaction* allyfaction,
                         std::span<const SharedCardUnitFaction> sharedCardUnitFactions) const;
    // Outside arena_0, decks of 1 to 7 cards are filled with random owned cards they lack.
    void CorrectDeckCards();
    bool HaveTorkaPass() const;
    bool HasCommanderPass() const;
    // The commander pass's pick-up cards the box may give, joined by ','.
    std::string GetPickupCard(const Account& account, const RewardBoxData& rewardBox);

    OSTREL_RECORD(
        AccountFaction, (Faction)(CorpsId)(DailyWinGold)(TotalSupportAmount)(ArenaNum)(SkillScore)(HighestScore)(ActiveSkillSlotCount)(CmdrData)(CardInven)(FactionLevel)(FreeBoxInfo)(RewardBoxInfo)(CardShopInfo)(MedalBoxInfo)(SpecialDealInfo4)(SpecialDealSkin)(ShopCounter)(ChallengeInfo)(ChallengeRotationInfo)(LeagueInfo)(EventInfo)(BoxEventInfo)(BattleStat)(TutorialPhaseStep)(AdsViewCount)(ShopBoxAdsViewTime)(ShopCardRefreshAdsViewTime)(RequestCardTime)(RequestEliteCardDateNum)(CorpsExitTime)(KickedCorps)(ExitCorps)(TorkaPass)(CommanderPass)(SkinInven)(DailyQuest)(SpecialDealInfo3)(SpecialDealInfo2)(AdsViewTime)(SpecialDealInfo)(NextRequestCardEliteTime)(LendLeaseInfo)(AceInfo))
};

// The player's account.
struct Account
{
    AccountVersion Version = AccountVersion::GlobalRelease;
    std::string Id;
    std::string UserName;
    std::vector<std::string> PlatformIds;  // by platform type; slot 0 empty
    std::vector<std::string> SubPlatformIds;
    int32_t TotalGold = 0;
    int32_t TotalGem = 0;
    std::shared_ptr<Torka::AccountResource> AccountResource;
    std::shared_ptr<Torka::CollectEvent> CollectEvent;
    std::shared_ptr<Torka::LendLeaseEpicEvent> LendLeaseEpicEvent;
    tsl::ordered_map<Torka::Faction, std::shared_ptr<AccountFaction>> Factions;  // opened factions only
    tsl::ordered_map<Torka::UnitFaction, std::shared_ptr<SharedCardUnitFaction>> SharedUnitFactions;
    int32_t TimeZone = 0;                                                               // hours ahead of UTC
    std::optional<std::vector<std::shared_ptr<RewardBoxTakeResult>>> PendingRewardBox;  // a queue
    std::optional<tsl::ordered_map<AchievementType, int32_t>> Achievements;             // migrated
    std::optional<tsl::ordered_map<int32_t, int32_t>> Achievements2;
    Torka::AchieveMeasure AchieveMeasure;
    uint64_t AccountFlags = 0;
    int32_t CreateDateNum = 0;
    int32_t LastLoginDateNum = 0;
    Ribbon Ribbons = Ribbon::None;
    std::shared_ptr<Torka::MailBox> MailBox;
    std::shared_ptr<RewardBoxTakeResult> LastBoxResult;
    std::shared_ptr<Torka::CodePromotionInfo> CodePromotionInfo;
    std::shared_ptr<Torka::FriendsManager> FriendsManager;
    std::optional<std::vector<std::string>> AccountEvent;  // joined account-wide EventData ids
    tsl::ordered_map<std::string, bool> EventMailRewardIds;
    std::shared_ptr<Torka::Attendance> Attendance;
    std::shared_ptr<RewardBoxTakeResult> ActiveOpeningBox;  // deprecated: moved by Normalize
    std::string PushTokenOfAccount;
    std::string LangCode;

    Account() = default;
    // A fresh account keeping the previous one's Id, UserName, TimeZone and CreateDateNum.
    static Account Renewed(const Account& prevAccount);
    // Brings a stored document to the current shape.
    void Normalize();

    // The record of the faction, or none.
    AccountFaction* GetFactionData(Torka::Faction faction) const;
    AccountFaction* GetFactionData(std::string_view cmdrCategory) const;
    AccountFaction* GetAllyFactionData(Torka::Faction faction) const;
    AccountFaction& GetOrCreateFactionData(Torka::Faction faction);

    SharedCardUnitFaction* GetSharedCardUnitFactionOrNull(Torka::UnitFaction unitFaction) const;
    SharedCardUnitFaction* GetSharedCardUnitFactionOrNull(std::string_view id) const;
    // The entries the faction may field, in the order of its SharedUnitFactionData row.
    std::vector<SharedCardUnitFaction> GetSharedCardUnitFactions(Torka::Faction faction) const;
    SharedCardUnitFaction* GetSharedCardUnitFaction(Torka::Faction faction,
                                                    Torka::UnitFaction unitFaction) const;

    std::shared_ptr<Torka::CmdrData> GetCmdrData(std::string_view cmdrCategory) const;
    std::shared_ptr<DeckData> GetDeckData(std::string_view cmdrCategory, int32_t presetIndex) const;
    void SetCmdrData(const std::shared_ptr<Torka::CmdrData>& cmdrData);
    void SetDeckData(const std::shared_ptr<DeckData>& deckData, int32_t presetIndex);

    void SetCardShopInfo(Torka::Faction faction, std::shared_ptr<Torka::CardShopInfo> info);
    void SetSpecialDealInfo(Torka::Faction faction, int32_t slot,
                            std::shared_ptr<Torka::SpecialDealInfo> info);

    // Searched where the card's unit faction keeps it; Empty when not found.
    CardInvenInfo GetCardInfo(std::string_view cardId) const;
    bool HasCard(std::string_view cardId) const { return GetCardInfo(cardId).IsValid(); }
    // Distinct cards owned outside arena_0 factions, plus every shared unit faction's.
    void RefreshCardCollectCount();

    Torka::SkinInven* GetSkinInvenOrNull(std::string_view cardId) const;
    Torka::SkinInven* GetSkinInvenOrNull(Torka::UnitFaction unitFaction) const;
    std::vector<int32_t> GetActiveSkins(const std::vector<std::string>& skinIds, Torka::Faction faction,
                                        std::string_view lastCardId) const;
    bool HaveSkin(int32_t skinId, Torka::Faction faction) const;
    void AddSkin(int32_t skinId);

    // The packed steps of Achievements2[achievementId]; both 0 without the map or the entry.
    AchievementStepInfo GetAchievementStepInfo(int32_t achievementId) const;
    void SetAccountFlag(AccountFlag flag, bool value);
    bool GetAccountFlag(AccountFlag flag) const;
    // Every bit of r is held (0 gives true).
    bool HaveRibbon(Ribbon r) const;

    // False for an empty id or one of no platform; the ids grow to 4 slots; with failIfAlreadyBound a
    // bound slot is kept and false returned.
    bool AddPlatformId(const std::string& platformId, bool failIfAlreadyBound);
    int32_t CountBoundPlatform() const;
    bool IsBoundPlatformId(const std::string& platformId) const;

    bool HavePendingBox() const { return FirstPendingBox() != nullptr; }
    std::shared_ptr<RewardBoxTakeResult> FirstPendingBox() const;
    void PopPendingBox();
    void EnqueueTakeResult(std::shared_ptr<RewardBoxTakeResult> result);

    ArenaType GetMaxArena() const;
    ArenaType GetMinArena() const;
    int32_t GetMaxFactionLevel() const;
    int32_t GetMinFactionLevel() const;
    int32_t GetMaxScore() const;
    // (faction, score) of the best skill score; a tie with another faction goes to the later one with
    // chance one half (the per-thread generator).
    std::pair<Torka::Faction, int32_t> GetMaxScoreAndFaction() const;

    OSTREL_RECORD(
        Account, (Version)(Id)(UserName)(PlatformIds)(SubPlatformIds)(TotalGold)(TotalGem)(AccountResource)(CollectEvent)(LendLeaseEpicEvent)(Factions)(SharedUnitFactions)(TimeZone)(PendingRewardBox)(Achievements)(Achievements2)(AchieveMeasure)(AccountFlags)(CreateDateNum)(LastLoginDateNum)(Ribbons)(MailBox)(LastBoxResult)(CodePromotionInfo)(FriendsManager)(AccountEvent)(EventMailRewardIds)(Attendance)(ActiveOpeningBox)(PushTokenOfAccount)(LangCode))
};

// The sign-in platform of an id: its type is the slot it takes in Account::PlatformIds.
namespace PlatformId {
// clang-format off
#define TORKA_PLATFORM_ID_TYPE_LIST(X) X(Invalid, 0) X(Google, 1) X(AppleLegacy, 2) X(AppleNew, 3)
OSTREL_ENUM(Type, int32_t, TORKA_PLATFORM_ID_TYPE_LIST)
// clang-format on
constexpr int32_t Count = 4;
// By the three-character prefix ("GG_", "AP_", "NA_", case-sensitive); Invalid for any other, an empty or a
// shorter id.
Type GetPlatformType(std::string_view platformId);
bool IsValid(std::string_view platformId);
// The stored forms of a service's raw id.
std::string Google(std::string_view rawId);
std::string AppleLegacy(std::string_view rawId);
std::string AppleNew(std::string_view rawId);
}  // namespace PlatformId

}  // namespace Torka

// Most requests' answers carry the account: its JSON is compiled once, in AccountModel.cpp.
OSTREL_JSON_OUT_OF_LINE(Torka::Account)
