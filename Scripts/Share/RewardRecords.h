// The request and response records of the commands that change cards, decks, commanders, aces and skins,
// take or open reward crates, buy in the shop and in events, and claim rewarded-ad, attendance, quest,
// achievement, league, mail and cross-promotion rewards. Member names are the JSON names (symbol-mapped
// on the wire), defaults are left out, enums travel as numbers.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/DailyQuest.h"
#include "Scripts/Share/Events.h"
#include "Scripts/Share/GameDataEnums.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/ShopInfo.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

// clang-format off
// Why the card-shop list is refreshed.
#define TORKA_REASON_REFRESH_LIST(X) X(Daily, 0) X(Button, 1)
// The numbers are the wire values, so a new reason needs an unused number and the existing ones
// must stay put. Daily is 0 and also the default of the Reason fields below, so a daily refresh is
// sent with no Reason at all.
OSTREL_ENUM(ReasonRefresh, int32_t, TORKA_REASON_REFRESH_LIST)

// The kind of attendance reward a request takes.
#define TORKA_ATTENDANCE_TYPE_LIST(X) X(Day, 0) X(Bingo, 1) X(Line, 2)
OSTREL_ENUM(AttendanceType, int32_t, TORKA_ATTENDANCE_TYPE_LIST)
// clang-format on

// The reward of one attendance step. (Its rules come with attendance.)
struct AttendanceRewardResult
{
    // A zero amount is left out like the other defaults, so a reader sees a missing gem and a gem
    // of 0 as the same thing.
    int32_t gem = 0;
    int32_t gold = 0;
    std::string pass;
    // Two separate results, so a step can fill both, either or neither. Both start null and need a
    // test before use.
    std::shared_ptr<RewardBoxTakeResult> cardBox;
    std::shared_ptr<RewardBoxTakeResult> box;
    OSTREL_RECORD(AttendanceRewardResult, (gem)(gold)(pass)(cardBox)(box))
};

// The deck is one string rather than a list of cards. PresetIndex 0 is the default, so a request
// for preset 0 sends only DeckBase64.
struct C_Deck
{
    std::string DeckBase64;
    int32_t PresetIndex = 0;
    OSTREL_RECORD(C_Deck, (DeckBase64)(PresetIndex))
};

// Has no fields: the reply brings back no Account, so it tells the client nothing about the stored
// deck.
struct S_Deck
{
    OSTREL_RECORD_EMPTY(S_Deck)
};

// Carries a deck in the same two fields as C_Deck, so a change to the deck string's format touches
// both records.
struct C_LendLease
{
    std::string DeckBase64;
    std::string LeaseCardId;
    int32_t PresetIndex = 0;
    OSTREL_RECORD(C_LendLease, (DeckBase64)(LeaseCardId)(PresetIndex))
};

struct S_LendLease
{
    // Called LeaseCardId in the request. Member names are the JSON names, so neither can be
    // renamed on one end only.
    std::string LendLeaseCardId;
    OSTREL_RECORD(S_LendLease, (LendLeaseCardId))
};

struct C_RefreshAce
{
    // The type is written with its namespace because the member has the same name: a plain Faction
    // would change its meaning within the struct, which C++ doesn't allow. The other records
    // qualify it for the same reason.
    Torka::Faction Faction = Torka::Faction::none;
    OSTREL_RECORD(C_RefreshAce, (Faction))
};

struct S_RefreshAce
{
    // The word struct makes the lookup pass over this member of the same name and find the type,
    // so the field can keep the JSON name Account. The pointer starts null, so test it before use.
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_RefreshAce, (Account))
};

// Price and PriceType are what the client believes; a server recomputes them.
struct C_ChoiceAce
{
    Torka::Faction Faction = Torka::Faction::none;
    std::string CardId;
    int32_t Season = 0;
    // The braces set the enum to 0; without them an unset PriceType would hold an indeterminate
    // value.
    ResourceType PriceType{};
    int32_t Price = 0;
    OSTREL_RECORD(C_ChoiceAce, (Faction)(CardId)(Season)(PriceType)(Price))
};

// Repeats neither the card nor the price charged, so whatever the choice changed has to be read
// from Account.
struct S_ChoiceAce
{
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_ChoiceAce, (Account))
};

// Price and PriceType are what the client believes; a server recomputes them.
struct C_BuyAdditionalAceCard
{
    Torka::Faction Faction = Torka::Faction::none;
    // An index that was never set and a wish for slot 0 look alike on the wire, so a server can't
    // notice a forgotten index.
    int32_t SlotIndex = 0;
    int32_t Season = 0;
    ResourceType PriceType{};
    int32_t Price = 0;
    OSTREL_RECORD(C_BuyAdditionalAceCard, (Faction)(SlotIndex)(Season)(PriceType)(Price))
};

struct S_BuyAdditionalAceCard
{
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_BuyAdditionalAceCard, (Account))
};

struct C_ReselectAceCard
{
    Torka::Faction Faction = Torka::Faction::none;
    int32_t Season = 0;
    // False is left out, so the field travels only when Ads is set.
    bool Ads = false;
    OSTREL_RECORD(C_ReselectAceCard, (Faction)(Season)(Ads))
};

struct S_ReselectAceCard
{
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_ReselectAceCard, (Account))
};

struct C_ActivateSkin
{
    // A UnitFaction, not the Faction that the other requests here use. Enums travel as numbers, so
    // a mix-up of the two would not show on the wire.
    Torka::UnitFaction Faction = Torka::UnitFaction::none;
    std::string CardId;
    int32_t SkinId = 0;
    OSTREL_RECORD(C_ActivateSkin, (Faction)(CardId)(SkinId))
};

// Stands as the answer to C_ActivateSkin although the verbs differ, so a search by the request's
// name won't find it.
struct S_ApplySkin
{
    OSTREL_RECORD_EMPTY(S_ApplySkin)
};

struct C_OpenCmdr
{
    // Category and condition are both plain strings, so the compiler won't notice if they are
    // swapped.
    std::string CmdrCategory;
    std::string CmdrOpenCondition;
    bool UseGem = false;
    OSTREL_RECORD(C_OpenCmdr, (CmdrCategory)(CmdrOpenCondition)(UseGem))
};

struct S_OpenCmdr
{
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_OpenCmdr, (Account))
};

struct C_UpgradeCard
{
    std::string CardId;
    bool UseGem = false;
    // Also the JSON name, so it can't be renamed to Faction, as in the other requests, without
    // changing both ends.
    Torka::Faction CurrentFaction = Torka::Faction::none;
    OSTREL_RECORD(C_UpgradeCard, (CardId)(UseGem)(CurrentFaction))
};

struct S_UpgradeCard
{
    std::shared_ptr<struct Account> Account;
    // Says outright what would otherwise take a comparison of the old and the new Account.
    bool FactionLevelChanged = false;
    OSTREL_RECORD(S_UpgradeCard, (Account)(FactionLevelChanged))
};

struct C_ClearNewCards
{
    Torka::Faction Faction = Torka::Faction::none;
    // An empty list is a default and is left out, so an empty list and a forgotten one look the
    // same to the server.
    std::vector<std::string> Cards;
    OSTREL_RECORD(C_ClearNewCards, (Faction)(Cards))
};

struct S_ClearNewCards
{
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_ClearNewCards, (Account))
};

struct C_PickupCard
{
    Torka::Faction Faction = Torka::Faction::none;
    // One string in spite of the plural name, unlike the list in C_ClearNewCards; both ends must
    // treat it as a string.
    std::string PickupCardIds;
    OSTREL_RECORD(C_PickupCard, (Faction)(PickupCardIds))
};

struct S_PickupCard
{
    OSTREL_RECORD_EMPTY(S_PickupCard)
};

// Opening and taking are separate commands: the reply to this one brings only the Account, while
// C_TakeVictoryReward is answered with a TakeResult as well. Both point at the crate by faction
// and index.
struct C_OpenVictoryRewardBox
{
    Torka::Faction Faction = Torka::Faction::none;
    int32_t BoxIndex = 0;
    bool CommanderKeyUse = false;
    OSTREL_RECORD(C_OpenVictoryRewardBox, (Faction)(BoxIndex)(CommanderKeyUse))
};

struct S_OpenVictoryRewardBox
{
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_OpenVictoryRewardBox, (Account))
};

struct C_TakeVictoryReward
{
    Torka::Faction Faction = Torka::Faction::none;
    int32_t BoxIndex = 0;
    bool UseGem = false;
    OSTREL_RECORD(C_TakeVictoryReward, (Faction)(BoxIndex)(UseGem))
};

// Also the reply of "TakeVictoryRewardCommanderPass", "TakeFreeBoxReward" and "TakeMedalBoxReward".
struct S_TakeReward
{
    std::shared_ptr<struct Account> Account;
    // Starts null, so the client tests it before showing any contents. Several commands share this
    // record, so a field added here reaches all their replies.
    std::shared_ptr<RewardBoxTakeResult> TakeResult;
    OSTREL_RECORD(S_TakeReward, (Account)(TakeResult))
};

// Has the fields of C_TakeVictoryReward without UseGem, and shares its reply, S_TakeReward.
struct C_TakeVictoryRewardCommanderPass
{
    Torka::Faction Faction = Torka::Faction::none;
    int32_t BoxIndex = 0;
    OSTREL_RECORD(C_TakeVictoryRewardCommanderPass, (Faction)(BoxIndex))
};

struct C_TakeFreeReward
{
    Torka::Faction Faction = Torka::Faction::none;
    OSTREL_RECORD(C_TakeFreeReward, (Faction))
};

// Has the same single field as C_TakeFreeReward, so the command name, not the content, tells the
// two apart.
struct C_TakeMedalReward
{
    Torka::Faction Faction = Torka::Faction::none;
    OSTREL_RECORD(C_TakeMedalReward, (Faction))
};

struct C_ConfirmReward
{
    // Unsigned, unlike the ids of achievements and mails, so keep it in a uint32_t: 3000000000
    // fits here but not in an int32_t.
    uint32_t RewardUniqueId = 0;
    OSTREL_RECORD(C_ConfirmReward, (RewardUniqueId))
};

struct S_ConfirmReward
{
    OSTREL_RECORD_EMPTY(S_ConfirmReward)
};

// Takes no arguments, so a server has to find the reward to return from its own state.
struct C_FetchReward
{
    OSTREL_RECORD_EMPTY(C_FetchReward)
};

// Has the same fields as S_TakeReward but is a type of its own, so a change to one doesn't reach
// the other.
struct S_FetchReward
{
    std::shared_ptr<struct Account> Account;
    std::shared_ptr<RewardBoxTakeResult> TakeResult;
    OSTREL_RECORD(S_FetchReward, (Account)(TakeResult))
};

struct C_ReopenBox
{
    std::string BoxKey;
    // Worded as a negative: a missing field reads as false, so a client that declines has to set
    // it.
    bool NoReopen = false;
    OSTREL_RECORD(C_ReopenBox, (BoxKey)(NoReopen))
};

struct S_ReopenBox
{
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_ReopenBox, (Account))
};

struct C_ChoiceSelect
{
    std::string SourceCard;
    OSTREL_RECORD(C_ChoiceSelect, (SourceCard))
};

struct S_ChoiceSelect
{
    std::shared_ptr<struct Account> Account;
    // Reads as 0 when it is missing, so 0 can't be told from a count that was not filled in.
    int32_t ChoiceCount = 0;
    std::string ResultCard;
    OSTREL_RECORD(S_ChoiceSelect, (Account)(ChoiceCount)(ResultCard))
};

struct C_DraftSelect
{
    // An ordered_map iterates in insertion order, so the entries keep the order in which they were
    // added, which an unordered_map would lose. An entry with false is still present and differs
    // from a missing key.
    tsl::ordered_map<std::string, bool> Selection;
    OSTREL_RECORD(C_DraftSelect, (Selection))
};

struct S_DraftSelect
{
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_DraftSelect, (Account))
};

// The records of both "ViewAds2" and "ViewAds".
struct C_ViewAds
{
    Torka::Faction Faction = Torka::Faction::none;
    int32_t BoxIndex = 0;
    OSTREL_RECORD(C_ViewAds, (Faction)(BoxIndex))
};

struct S_ViewAds
{
    std::shared_ptr<struct Account> Account;
    std::shared_ptr<RewardBoxTakeResult> TakeResult;
    OSTREL_RECORD(S_ViewAds, (Account)(TakeResult))
};

// Viewing and picking up are two commands here: this one's reply has no TakeResult, and
// C_CommanderPassAdsPickUp, with the same faction and index, gets it. S_ViewAds brings both parts
// in one reply.
struct C_ViewCommanderPassAds
{
    Torka::Faction Faction = Torka::Faction::none;
    int32_t BoxIndex = 0;
    OSTREL_RECORD(C_ViewCommanderPassAds, (Faction)(BoxIndex))
};

struct S_ViewCommanderPassAds
{
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_ViewCommanderPassAds, (Account))
};

struct C_CommanderPassAdsPickUp
{
    Torka::Faction Faction = Torka::Faction::none;
    int32_t BoxIndex = 0;
    OSTREL_RECORD(C_CommanderPassAdsPickUp, (Faction)(BoxIndex))
};

struct S_CommanderPassAdsPickUp
{
    std::shared_ptr<struct Account> Account;
    std::shared_ptr<RewardBoxTakeResult> TakeResult;
    OSTREL_RECORD(S_CommanderPassAdsPickUp, (Account)(TakeResult))
};

// Medal is what the client asks for; a server recomputes it.
struct C_ViewAdsBattleWin
{
    Torka::Faction Faction = Torka::Faction::none;
    int32_t Medal = 0;
    OSTREL_RECORD(C_ViewAdsBattleWin, (Faction)(Medal))
};

struct S_ViewAdsBattleWin
{
    std::shared_ptr<struct Account> Account;
    // The amount in the reply counts, not the one asked for: a client that requested 20 and gets
    // 10 back has to show 10.
    int32_t Medal = 0;
    OSTREL_RECORD(S_ViewAdsBattleWin, (Account)(Medal))
};

struct C_ViewAdsShopBox
{
    // The crate is named by a key here, not by faction and index as the victory crates are.
    std::string BoxKey;
    Torka::Faction Faction = Torka::Faction::none;
    OSTREL_RECORD(C_ViewAdsShopBox, (BoxKey)(Faction))
};

struct S_ViewAdsShopBox
{
    std::shared_ptr<struct Account> Account;
    std::shared_ptr<RewardBoxTakeResult> TakeResult;
    OSTREL_RECORD(S_ViewAdsShopBox, (Account)(TakeResult))
};

// Has the same fields as C_ViewAdsShopBox, so only the command tells a purchase from a viewed ad.
struct C_BuyBox
{
    std::string BoxKey;
    Torka::Faction Faction = Torka::Faction::none;
    OSTREL_RECORD(C_BuyBox, (BoxKey)(Faction))
};

struct S_BuyBox
{
    std::shared_ptr<struct Account> Account;
    // Echoes the request's faction, so the reply can be handled without remembering what was
    // asked.
    Torka::Faction Faction = Torka::Faction::none;
    std::shared_ptr<RewardBoxTakeResult> TakeResult;
    OSTREL_RECORD(S_BuyBox, (Account)(Faction)(TakeResult))
};

struct C_BuyCardShop
{
    Torka::Faction Faction = Torka::Faction::none;
    int32_t Slot = 0;
    // Travels along with Slot, so a server can compare it with what the slot holds now and notice
    // a client with an outdated list.
    std::string ItemId;
    bool UseGem = false;
    OSTREL_RECORD(C_BuyCardShop, (Faction)(Slot)(ItemId)(UseGem))
};

struct S_BuyCardShop
{
    std::shared_ptr<struct Account> Account;
    // Called BoxTakeResult, not TakeResult as in the other replies, and the JSON name differs with
    // it. Null when no box result was set.
    std::shared_ptr<RewardBoxTakeResult> BoxTakeResult;
    OSTREL_RECORD(S_BuyCardShop, (Account)(BoxTakeResult))
};

struct C_BuyGold
{
    std::string GoldId;
    OSTREL_RECORD(C_BuyGold, (GoldId))
};

struct S_BuyGold
{
    std::shared_ptr<struct Account> Account;
    int32_t BuyGold = 0;
    OSTREL_RECORD(S_BuyGold, (Account)(BuyGold))
};

struct C_RefreshShop
{
    Torka::Faction Faction = Torka::Faction::none;
    ReasonRefresh Reason = ReasonRefresh::Daily;
    OSTREL_RECORD(C_RefreshShop, (Faction)(Reason))
};

struct S_RefreshShop
{
    std::shared_ptr<struct Account> Account;
    Torka::Faction Faction = Torka::Faction::none;
    ReasonRefresh Reason = ReasonRefresh::Daily;
    // Needs the namespace for the same reason as Faction. It starts null, so a reply can carry the
    // Account without a list.
    std::shared_ptr<Torka::CardShopInfo> CardShopInfo;
    OSTREL_RECORD(S_RefreshShop, (Account)(Faction)(Reason)(CardShopInfo))
};

struct C_RefreshSpecialDeal
{
    Torka::Faction Faction = Torka::Faction::none;
    int32_t Slot = 0;
    OSTREL_RECORD(C_RefreshSpecialDeal, (Faction)(Slot))
};

// Brings no Account, unlike S_RefreshShop, and no Slot either, so the client has to work from
// SpecialDealInfo alone.
struct S_RefreshSpecialDeal
{
    Torka::Faction Faction = Torka::Faction::none;
    std::shared_ptr<Torka::SpecialDealInfo> SpecialDealInfo;
    OSTREL_RECORD(S_RefreshSpecialDeal, (Faction)(SpecialDealInfo))
};

struct C_RefreshEventInfo
{
    Torka::Faction Faction = Torka::Faction::none;
    OSTREL_RECORD(C_RefreshEventInfo, (Faction))
};

struct S_RefreshEventInfo
{
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_RefreshEventInfo, (Account))
};

struct C_UpdateLendLeaseEpicEvent
{
    OSTREL_RECORD_EMPTY(C_UpdateLendLeaseEpicEvent)
};

struct S_UpdateLendLeaseEpicEvent
{
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_UpdateLendLeaseEpicEvent, (Account))
};

struct C_ClaimBoxReward
{
    Torka::Faction Faction = Torka::Faction::none;
    std::string EventId;
    int32_t ClaimRewardStep = 0;
    OSTREL_RECORD(C_ClaimBoxReward, (Faction)(EventId)(ClaimRewardStep))
};

struct S_ClaimBoxReward
{
    std::shared_ptr<struct Account> Account;
    // A BoxEventRewardResult, while TakeResult in the other replies is a RewardBoxTakeResult, so
    // code written for those can't take this one.
    std::shared_ptr<BoxEventRewardResult> TakeResult;
    OSTREL_RECORD(S_ClaimBoxReward, (Account)(TakeResult))
};

struct C_ClaimWinterTokenCollectReward
{
    int32_t Index = 0;
    Torka::Faction Faction = Torka::Faction::none;
    OSTREL_RECORD(C_ClaimWinterTokenCollectReward, (Index)(Faction))
};

struct S_ClaimWinterTokenCollectReward
{
    std::shared_ptr<struct Account> Account;
    // The three amounts and the box result are independent: 0 and null stand for nothing of that
    // kind, and several can be set at once.
    int32_t Gold = 0;
    int32_t Gem = 0;
    int32_t AceTicket = 0;
    std::shared_ptr<RewardBoxTakeResult> TakeResult;
    OSTREL_RECORD(S_ClaimWinterTokenCollectReward, (Account)(Gold)(Gem)(AceTicket)(TakeResult))
};

// Has the same fields as C_ClaimWinterTokenCollectReward, but Index belongs to another command, so
// the two must not be mixed up.
struct C_BuyWinterTokenShop
{
    int32_t Index = 0;
    Torka::Faction Faction = Torka::Faction::none;
    OSTREL_RECORD(C_BuyWinterTokenShop, (Index)(Faction))
};

struct S_BuyWinterTokenShop
{
    std::shared_ptr<struct Account> Account;
    int32_t Gold = 0;
    int32_t Gem = 0;
    int32_t AceTicket = 0;
    std::shared_ptr<RewardBoxTakeResult> TakeResult;
    OSTREL_RECORD(S_BuyWinterTokenShop, (Account)(Gold)(Gem)(AceTicket)(TakeResult))
};

// Also the records of the developer commands "AttendanceCheat3" to "AttendanceCheat6".
struct C_AttendanceCheck
{
    Torka::Faction Faction = Torka::Faction::none;
    OSTREL_RECORD(C_AttendanceCheck, (Faction))
};

struct S_AttendanceCheck
{
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_AttendanceCheck, (Account))
};

// Day, SlotNum and LineCount are the client's; a server checks them against its own state.
struct C_TakeAttendanceReward
{
    std::string AttendanceId;
    Torka::Faction Faction = Torka::Faction::none;
    // Sent as a number: Day is 0 and therefore left out, Bingo goes as 1 and Line as 2.
    Torka::AttendanceType AttendanceType = Torka::AttendanceType::Day;
    int32_t Day = 0;
    int32_t PresetNum = 0;
    int32_t SlotNum = 0;
    int32_t LineCount = 0;
    OSTREL_RECORD(C_TakeAttendanceReward,
                  (AttendanceId)(Faction)(AttendanceType)(Day)(PresetNum)(SlotNum)(LineCount))
};

struct S_TakeAttendanceReward
{
    std::shared_ptr<struct Account> Account;
    // Starts null, and its cardBox and box can be null as well, so a reader has to test at both
    // levels.
    std::shared_ptr<Torka::AttendanceRewardResult> AttendanceRewardResult;
    OSTREL_RECORD(S_TakeAttendanceReward, (Account)(AttendanceRewardResult))
};

struct C_UpdateDailyQuest
{
    OSTREL_RECORD_EMPTY(C_UpdateDailyQuest)
};

struct S_UpdateDailyQuest
{
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_UpdateDailyQuest, (Account))
};

struct C_TakeDailyQuestReward
{
    std::string Id;
    Torka::Faction Faction = Torka::Faction::none;
    OSTREL_RECORD(C_TakeDailyQuestReward, (Id)(Faction))
};

struct S_TakeDailyQuestReward
{
    std::shared_ptr<struct Account> Account;
    std::shared_ptr<Torka::DailyQuestRewardResult> DailyQuestRewardResult;
    // The request calls its field Id; the two JSON names differ, so code can't read both records
    // by one name.
    std::string DailyQuestId;
    OSTREL_RECORD(S_TakeDailyQuestReward, (Account)(DailyQuestRewardResult)(DailyQuestId))
};

// Step is the client's; a server checks it against its own measures.
struct C_Achieve
{
    int32_t AchievementId = 0;
    int32_t Step = 0;
    OSTREL_RECORD(C_Achieve, (AchievementId)(Step))
};

struct S_Achieve
{
    std::shared_ptr<struct Account> Account;
    int32_t RewardGold = 0;
    int32_t RewardGem = 0;
    OSTREL_RECORD(S_Achieve, (Account)(RewardGold)(RewardGem))
};

struct C_LeagueReward
{
    Torka::Faction Faction = Torka::Faction::none;
    OSTREL_RECORD(C_LeagueReward, (Faction))
};

struct S_LeagueReward
{
    std::shared_ptr<struct Account> Account;
    std::shared_ptr<RewardBoxTakeResult> TakeResult;
    OSTREL_RECORD(S_LeagueReward, (Account)(TakeResult))
};

struct C_TakeMail
{
    int32_t Id = 0;
    Torka::Faction Faction = Torka::Faction::none;
    OSTREL_RECORD(C_TakeMail, (Id)(Faction))
};

struct S_TakeMail
{
    std::shared_ptr<struct Account> Account;
    int32_t Gold = 0;
    int32_t Gem = 0;
    std::shared_ptr<RewardBoxTakeResult> TakeResult;
    // False is left out, so a reply without the field means that the mail was not deleted.
    bool Deleted = false;
    OSTREL_RECORD(S_TakeMail, (Account)(Gold)(Gem)(TakeResult)(Deleted))
};

struct C_DeleteMail
{
    int32_t Id = 0;
    OSTREL_RECORD(C_DeleteMail, (Id))
};

// Brings no Account, unlike S_TakeMail, so the reply doesn't show which mails remain.
struct S_DeleteMail
{
    OSTREL_RECORD_EMPTY(S_DeleteMail)
};

// The records of both "PromotionClick" and "PromotionReward".
struct C_CrossPromotion
{
    std::string AppPackageName;
    std::string PromotionCode;
    OSTREL_RECORD(C_CrossPromotion, (AppPackageName)(PromotionCode))
};

struct S_CrossPromotion
{
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_CrossPromotion, (Account))
};

// Declared; no client code sends it.
struct C_GetVictoryRewardBox
{
    Torka::Faction Faction = Torka::Faction::none;
    ArenaType TODO_BattleArena = ArenaType::arena_0;
    std::string TODO_CmdrCategory;
    int32_t TODO_CmdrPreset = 0;
    bool TODO_Draw = false;
    bool TODO_Lose = false;
    bool TODO_Perfect = false;
    int32_t TODO_GetMedalCount = 0;
    OSTREL_RECORD(
        C_GetVictoryRewardBox,
        (Faction)(TODO_BattleArena)(TODO_CmdrCategory)(TODO_CmdrPreset)(TODO_Draw)(TODO_Lose)(TODO_Perfect)(TODO_GetMedalCount))
};

// Gives the crate's grade as a string and has no TakeResult, so it says which crate was won but
// not what is in it.
struct S_GetVictoryRewardBox
{
    std::string RewardBoxGrade;
    int32_t RewardGold = 0;
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_GetVictoryRewardBox, (RewardBoxGrade)(RewardGold)(Account))
};

// Declared; no client code sends it.
struct C_Gem
{
    int32_t SkinGem = 0;
    OSTREL_RECORD(C_Gem, (SkinGem))
};

// Doesn't repeat SkinGem, so the new balance has to come from Account.
struct S_Gem
{
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_Gem, (Account))
};

}  // namespace Torka
