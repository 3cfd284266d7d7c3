// The lobby rules the loopback server applies for local play: each command's effect on an account, kept
// apart from the session and account store so that tests can run them on an account alone. Prices and
// rewards are never taken from a request: the server works them out from its account and tables.
#pragma once

#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/ChallengeErrors.h"
#include "Scripts/Share/MatchInfoData.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Server/AccountStore.h"
#include "Server/DeviceLink.h"
#include "Server/GameServer.h"

#include <optional>

namespace TorkaServer::LobbyRules {

// "UpdateDailyQuest": every faction part's quests refreshed for the player's local date (drawn when a
// part has none yet).
Torka::S_UpdateDailyQuest UpdateDailyQuest(struct Torka::Account& account);

// The refusal codes of "TakeDailyQuestReward"; a faction the account has not opened is code 0.
enum class TakeDailyQuestError : int32_t
{
    NoQuest = 1,            // no quest of that id among the faction's quests of today
    NeedCommanderPass = 2,  // a commander-pass quest while the faction holds no valid pass
    AlreadyTaken = 3,
    NotCompleted = 4,
    Datasheet = 5,  // the quest's row or its reward row is missing, or the crate has no row
};

// "TakeDailyQuestReward": the reward of quest Id of the faction, from the server's own record and
// tables: the faction's quests first brought to the player's local date (as "UpdateDailyQuest"), then
// refused, in this order, with NoQuest, NeedCommanderPass, AlreadyTaken, NotCompleted or Datasheet.
// The reward row is the quest's jackpotRewardId when it is the day's jackpot, else its rewardId; its gold
// and gems are added and its crate (the grade before the first "*" of `box`, at the faction's arena) is
// granted by GrantBox, one crate whatever count the row shows. The quest is marked as taken. A refused
// request changes nothing.
Torka::S_TakeDailyQuestReward TakeDailyQuestReward(struct Torka::Account& account,
                                                   const Torka::C_TakeDailyQuestReward& request);

// "RefreshEventInfo": the faction's joined events lose the ended ones and gain those now in progress
// (table order); the account-wide events likewise. A faction the account has not opened changes only
// the account-wide events.
Torka::S_RefreshEventInfo RefreshEventInfo(struct Torka::Account& account,
                                           const Torka::C_RefreshEventInfo& request);

// "UpdateLendLeaseEpicEvent": the account's lend-lease epic record (made when missing) stamped with the
// game time now, so that the running epic event counts as seen. Refused (code 0) when no epic lend-lease
// event is in progress (BattleUtil::QueryLendLeaseEpicEvent in the account's zone).
Torka::S_UpdateLendLeaseEpicEvent UpdateLendLeaseEpicEvent(struct Torka::Account& account);

// "AttendanceCheck": the attendance brought to the player's local date (Attendance::UpdateAttendance with
// the faction's arena): a new date number counts a day, adds the weekday's tokens and makes the day
// rewards it reaches receivable. Refused (code 0) for a faction the account has not opened or an account
// without an attendance record.
Torka::S_AttendanceCheck AttendanceCheck(struct Torka::Account& account,
                                         const Torka::C_AttendanceCheck& request);

// "TakeAttendanceReward": one attendance reward taken on the server's own record, the request only naming
// which: a day of the account's day programme (AttendanceId its IdDay), a slot of its bingo board or a
// line reward of its bingo programme (AttendanceId its IdBingo; the board's preset is the record's
// BingoPreset, whatever PresetNum says). The reward is the first row of the programme's table for that
// day, slot (board) or lineCount, read as AttendanceReward::Of reads it: gold or gems added, a crate (box:
// the grade, one crate; card: the card crate's grade) granted by GrantBox at the arena of Faction, a
// commander or Torka pass of Faction lengthened by its days from now or from its end. A day counts as
// taken in RewardReceivedDays, a slot in RewardReceivedBingoSlots for one token, a line in
// RewardReceivedLineCount. Refused, nothing changed, with the codes of TakeAttendanceError.
enum class TakeAttendanceError : int32_t
{
    WrongProgramme = 1,  // not the account's programme, no row for the day, slot or line, or no reward in it
    NotReached = 2,      // a day past AttendCount, a line count past the board's completed lines
    AlreadyTaken = 3,
    NoBingoToken = 4,
    NoFaction = 5,  // a crate for a faction not held, at arena 0 or without that crate; a pass not held
};
Torka::S_TakeAttendanceReward TakeAttendanceReward(struct Torka::Account& account,
                                                   const Torka::C_TakeAttendanceReward& request);

// The refusal codes of "ClaimBoxReward"; nothing is changed by a refused claim.
enum class ClaimBoxRewardError : int32_t
{
    NoEvent = 1,         // the faction is not held, has no such event, or its claim period is over
    NoStep = 2,          // the event has no reward row of that step for the faction's arena
    AlreadyClaimed = 3,  // the step is at or below ClaimedRewardStep
    OutOfOrder = 4,      // a later step while the one after ClaimedRewardStep is unclaimed
    NotReached = 5,      // the event points are below the step's eventPoint
    NoCrate = 6,         // the step's crate has no RewardBoxList row at the faction's arena
};

// "ClaimBoxReward": step ClaimRewardStep of box event EventId of Faction, from the server's own record
// (BoxEventInfo::CanClaimReward on the faction's points and claimed step) while the event runs or its
// claim period lasts. The reward is the step's row for the faction's arena read as the pop-up shows it,
// the first of: gold, gems, a crate (the grade before the first "*" of `box`) granted by GrantBox, one
// crate whatever count the row shows, kept as LastBoxResult until "ConfirmReward". The step becomes the
// faction's ClaimedRewardStep. Refused with the codes of ClaimBoxRewardError.
Torka::S_ClaimBoxReward ClaimBoxReward(struct Torka::Account& account,
                                       const Torka::C_ClaimBoxReward& request);
// "Achieve": the reward of the account's next step of achievement AchievementId (the first step whose
// reward was not taken, by the AchievementData rows of that id in sheet order), when Achievement::
// GetProgress finds it completed on the server's own record. Refused, nothing changed, with E_Achieve:
// InvalidAchieve for an id without rows or a Step that is not that next step, AlreadyReceiveReward for a
// Step already rewarded (or every step rewarded), NotCompleted when the next step is not reached. The
// step's gold and gems are added; the step counts as completed and rewarded. Step only names the step
// asked for: the amounts are the table's.
Torka::S_Achieve Achieve(struct Torka::Account& account, const Torka::C_Achieve& request);
// The refusal codes of "ClaimWinterTokenCollectReward" and "BuyWinterTokenShop"; nothing is changed by a
// refusal.
enum class WinterTokenError : int32_t
{
    EventOff = 1,        // no winterToken event in progress among the account's events, or no record
    NoRow = 2,           // an Index without a reward step or shop row, or a row naming no reward it pays
    OutOfOrder = 3,      // an earlier step is not claimed yet
    NotReached = 4,      // fewer tokens collected than the step's takeTokenCount
    AlreadyClaimed = 5,  // the step is claimed
    SoldOut = 6,         // the item's buyableCount is used up
    NotEnoughToken = 7,  // fewer tokens held than the item's price
    NoFaction = 8,       // a crate for a faction not held, at arena 0 or without that crate
};

// "ClaimWinterTokenCollectReward": reward step Index of WinterTokenRewardData claimed on the server's own
// record, the request only naming which: refused, in this order, with EventOff, NoRow, AlreadyClaimed,
// OutOfOrder, NotReached, then NoFaction for a step with a crate. Each reward entry of the row is paid:
// gold, gems and ace tickets by its value, a crate (the grade before the first "*") granted by GrantBox
// at the arena of Faction, one crate whatever count the value shows. The step is marked claimed. The
// reply's Gold is all the gold the account gained (the step's and the crate's), Gem and AceTicket the
// step's, TakeResult the crate's result.
Torka::S_ClaimWinterTokenCollectReward
ClaimWinterTokenCollectReward(struct Torka::Account& account,
                              const Torka::C_ClaimWinterTokenCollectReward& request);

// "BuyWinterTokenShop": shop row Index of WinterTokenShopData bought for its price in held tokens:
// refused, in this order, with EventOff, NoRow, SoldOut (buyableCount minus the row's ShopBuyCount entry
// at 0 or less), NotEnoughToken (tokens equal to the price suffice), then NoFaction for a crate row. The
// row's gold, gems and ace tickets above 0 are paid and its crate granted as a claim's; the purchase is
// counted in ShopBuyCount. The reply carries the amounts paid and the crate's result.
Torka::S_BuyWinterTokenShop BuyWinterTokenShop(struct Torka::Account& account,
                                               const Torka::C_BuyWinterTokenShop& request);

// "FetchReward": opens the first pending crate that is neither a draft nor a choice (those are opened by
// their own selections): it leaves the queue, it is paid (PayBox) and it is kept as the last crate
// result until confirmed. A re-openable crate is answered as it waits: unpaid and still pending, until
// "ReopenBox" settles it. Refused (code 0) when no such crate is pending.
Torka::S_FetchReward FetchReward(struct Torka::Account& account);

// The settling of a crate that waits in PendingRewardBox for the player's word, on the server's own
// record of it: the first pending crate of the command's kind (the lobby opens them in order). A settled
// crate is paid (PayBox) and leaves the queue, and a LastBoxResult of the same crate goes with it, so
// that no later lobby entry plays it again; the reply carries the account. Refusals are code 0 and name
// what is wrong; a refused request changes nothing.

// "ChoiceSelect" on the first pending choice crate: SourceCard "end" settles it as it stands (the reply's
// ChoiceCount is what was left); a card id swaps that card of the crate for another card of its rarity
// that the crate can give (the faction's cards up to the crate's arena, as the crate draw takes them)
// and does not hold already, with the same copies, using one of the crate's ChoiceCount; the reply names
// the drawn card in ResultCard with the swaps left, the crate still pending. Refused without a pending
// choice crate, with no swap left, for a card the crate does not hold and when no other card of that
// rarity is left to draw.
Torka::S_ChoiceSelect ChoiceSelect(struct Torka::Account& account, const Torka::C_ChoiceSelect& request);

// "DraftSelect" on the first pending draft crate: each pair "a|b" pays b when Selection holds the key with
// true, a otherwise (a pair left out of Selection is paid as a); a key without "|" pays that card.
// Refused without a pending draft crate and for a Selection key that is no key of that crate.
Torka::S_DraftSelect DraftSelect(struct Torka::Account& account, const Torka::C_DraftSelect& request);

// "ReopenBox" on the first pending re-openable crate of BoxKey: with NoReopen it is settled as drawn;
// without, it leaves the queue unpaid and a new draw of the same crate takes its place, re-openable no
// more (FetchReward opens and pays it next). Refused when no re-openable crate of that key is pending,
// so a second re-open of one crate is refused.
Torka::S_ReopenBox ReopenBox(struct Torka::Account& account, const Torka::C_ReopenBox& request);

// "ConfirmReward": clears the last crate result of that RewardUniqueId. Refused (code 0), the last result
// kept, when the account holds none or one of another id.
Torka::S_ConfirmReward ConfirmReward(struct Torka::Account& account, const Torka::C_ConfirmReward& request);

// The crates of the battle tab. A crate is granted by one rule, GrantBox, whatever grants it; the slot,
// free-crate, medal-crate and ad commands below take no price, count or grant from the request: each
// works them out from the account and the tables. Refusals are code 0 unless said otherwise.

// The refusal code of a crate taken for gems with too few of them; any other refusal is code 0.
enum class TakeRewardError : int32_t
{
    NotEnoughGem = 8,
};

// The contents of crate `boxKey` (a RewardBoxList key) drawn for the faction with the per-thread
// generator, nothing paid yet: gold and challenge medals within the row's ranges; totalCardCount cards of
// the faction's cards up to the crate's arena (the faction's own arena for a crate of arena none), rare,
// elite and epic counts drawn within the row's fixOpen ranges (entries 0, 1, 2) and the rest common, a
// rarity without such cards counted as common, the copies spread over at most max(cardOpenCount, rarities
// drawn) cards; a draft crate's cards as pairs "a|b" of the same rarity; a choice crate's (choiceCount
// above 0, not a draft) ChoiceCount; a skin with skinProb[i] percent chance from SkinSetData[skinSet[i]], a
// skin of one of the faction's cards (the first draw that hits), its gems (SkinData.gem) as SkinGem when the
// account has it already; Reopen while the faction's Torka pass is valid, for a crate that is neither draft
// nor choice; a UniqueId that is not 0 and no id of the account's pending or last result. Refused without the
// row.
std::shared_ptr<Torka::RewardBoxTakeResult>
DrawBox(const struct Torka::Account& account, const Torka::AccountFaction& part, const std::string& boxKey);

// Pays a drawn crate to the account: gold and gems, challenge medals to the crate's faction, every card
// through PayCard (copies past a card's limit as gold, listed in OverGolds and TotalOverGold), the skin (or
// its SkinGem gems when held already).
void PayBox(struct Torka::Account& account, Torka::RewardBoxTakeResult& result);

// Copies of a card paid to the faction through AccountFaction::AddInvenCard, a card of a shared unit
// faction to that faction's record (made for its first card); the gold of the copies past the card's
// limit, already added to the account.
int32_t PayCard(struct Torka::Account& account, Torka::AccountFaction& part, const std::string& card,
                int32_t count);

// The one grant of a crate: DrawBox, then a draft, choice or re-openable crate waits in PendingRewardBox
// for its selection, any other is paid at once (PayBox); either way the result becomes LastBoxResult
// until "ConfirmReward" names it.
std::shared_ptr<Torka::RewardBoxTakeResult> GrantBox(struct Torka::Account& account,
                                                     Torka::AccountFaction& part, const std::string& boxKey);

// The crate-time event applied to the faction's slots as the client's battle tab applies it: while a
// boxOpenTime event runs, every crate shortened once (RewardBoxInfo::Box::ReduceTimeByEvent with the
// event's ratio); when it is listed but over, locked crates back to their row's unlockTime and the marks
// cleared. Every slot rule runs it first, so that the server's times and prices are those shown.
void ApplyBoxTimeEvent(const struct Torka::Account& account, Torka::AccountFaction& part);

// "TakeVictoryReward": the crate of slot BoxIndex granted and the slot emptied: a crate whose opening has
// completed; with UseGem any other crate, for GetNeededGemForImmediateOpen of its remaining time limited
// to its row's unlockTime (code 8 when the gems are short). Refused for an empty slot, a slot outside 0
// to 3 and a crate not opened without UseGem.
Torka::S_TakeReward TakeVictoryReward(struct Torka::Account& account,
                                      const Torka::C_TakeVictoryReward& request);

// "TakeVictoryRewardCommanderPass": the crate of slot BoxIndex granted for one chest key of the faction's
// valid commander pass. Refused without a valid pass or a key left, and for an empty slot.
Torka::S_TakeReward TakeVictoryRewardCommanderPass(struct Torka::Account& account,
                                                   const Torka::C_TakeVictoryRewardCommanderPass& request);

// "TakeFreeBoxReward": the free crate (FreeBoxInfo::TakeBox, the grade of BasicRewardData at the
// faction's arena) granted. Refused while no free crate is ready.
Torka::S_TakeReward TakeFreeBoxReward(struct Torka::Account& account, const Torka::C_TakeFreeReward& request);

// "TakeMedalBoxReward": the medal crate (MedalBoxInfo::TakeBox with the faction's Torka pass, the grade
// of MedalRewardData at the faction's arena) granted. Refused while no medal crate is full.
Torka::S_TakeReward TakeMedalBoxReward(struct Torka::Account& account,
                                       const Torka::C_TakeMedalReward& request);

// "OpenVictoryRewardBox": the locked crate of slot BoxIndex starts opening: it completes after its
// locked duration. Refused while another crate of the faction opens, for an empty slot and for a crate
// that is not locked. CommanderKeyUse is not used.
Torka::S_OpenVictoryRewardBox OpenVictoryRewardBox(struct Torka::Account& account,
                                                   const Torka::C_OpenVictoryRewardBox& request);

// The crate ads ("ViewAds2", "ViewAds", "ViewCommanderPassAds") count in the faction's AdsViewCount, at
// most ShopCommonData.adsCountDaily on the player's local date; a refused ad counts nothing. An ad takes
// adsUnlockHour hours off the crate of slot BoxIndex: a locked crate's duration, an opening crate's end.

// "ViewAds2" and "ViewAds": a crate with no more than adsUnlockHour hours left is granted (the slot
// emptied) and the reply carries its result; otherwise it is shortened. Refused at the daily limit and
// for an empty slot.
Torka::S_ViewAds ViewAds(struct Torka::Account& account, const Torka::C_ViewAds& request);

// "ViewCommanderPassAds": the ad of a faction with a valid commander pass: the crate is shortened, and one
// with no more than adsUnlockHour hours left is opened (its opening completed now) for
// "CommanderPassAdsPickUp" to take. Refused without a valid commander pass, at the daily limit and for an
// empty slot.
Torka::S_ViewCommanderPassAds ViewCommanderPassAds(struct Torka::Account& account,
                                                   const Torka::C_ViewCommanderPassAds& request);

// "CommanderPassAdsPickUp": the crate of slot BoxIndex whose opening has completed granted to a faction
// with a valid commander pass. Refused without the pass, for an empty slot and a crate not opened.
Torka::S_CommanderPassAdsPickUp CommanderPassAdsPickUp(struct Torka::Account& account,
                                                       const Torka::C_CommanderPassAdsPickUp& request);

// "AceRefresh": the faction's Ace season brought to the current one (AceInfo::GetSeason; a later stored
// season stays) and the banned cards (AceInfo::IsBanCard) dropped from its rotation, additional and
// chosen cards. Refused (code 0) for a faction the account has not opened.
Torka::S_RefreshAce RefreshAce(struct Torka::Account& account, const Torka::C_RefreshAce& request);

// "ViewAdsBattleWin": the medals of the account's recorded won battle paid once more to that battle's
// faction, as far as its medal box takes them; the reply's Medal is what was paid. The request's Medal
// and Faction are the client's word and are not used. Refused (code 0) without a recorded battle or for
// one that was not won.
Torka::S_ViewAdsBattleWin ViewAdsBattleWin(struct Torka::Account& account,
                                           const std::optional<FinishedBattle>& battle);

// Decks come from other players (corps chat, profiles), so neither the deck code nor the client's word on
// the cards it owns is trusted. A deck is accepted only when its code reads (DeckDataSerializer), every
// card names a card row, the commander's faction holds it (AccountFaction::IsValidDeckData: preset,
// commander, eight distinct cards, opened skills), BattleUtil::IsValidDeck holds with its last card
// counted as lent when the faction lacks it (so IsValidLendLeaseCard judges it), and the faction owns
// every card (its own or a shared unit faction's inventory) but the last, which the ally faction may own
// instead. Anything else is refused (code 0) and nothing is stored.

// "Deck": the deck stored as the commander's preset PresetIndex (the presets grow up to it, filled with
// the same deck). When the faction owns the last card, the preset's lease is returned.
Torka::S_Deck Deck(struct Torka::Account& account, const Torka::C_Deck& request);

// "LendLease": the deck stored as "Deck" stores it, and LeaseCardId, which must be its last card, a
// card the faction lacks and the ally faction owns, recorded as the preset's lease at the ally's level
// of it (replacing the preset's earlier lease).
Torka::S_LendLease LendLease(struct Torka::Account& account, const Torka::C_LendLease& request);

// "ClearNewCards": the new-card marks of the listed cards cleared in the faction's inventory and its
// shared unit factions'; ids it does not hold are passed over. Refused (code 0) for a faction the account
// has not opened.
Torka::S_ClearNewCards ClearNewCards(struct Torka::Account& account, const Torka::C_ClearNewCards& request);

// Gold prices may be paid with gems where the request says UseGem: the gold held is spent and the gems
// for the rest (DataUtil::NeedGem, GemExchangeData.goldPerGem) are taken; gold enough for the price is
// taken as gold whatever UseGem says.

// The refusal codes of "OpenCmdr", which the client maps to its notices; any other refusal is code 0.
enum class OpenCmdrError : int32_t
{
    NotInOrder = 1,  // the line or depth before it (of the same kind) is still locked
    AlreadyOpened = 2,
    NotEnoughGold = 3,    // short of gold, and UseGem not set or too few gems for the rest
    LowFactionLevel = 4,  // the faction level is below the row's openLevel
};

// "OpenCmdr": opens skill line or depth N of a commander the account holds, CmdrOpenCondition naming its
// CmdrOpenData row "activeLine_N" or "passiveDepth_N" (other conditions: code 0). Refused with 2 when it
// is open, 1 when N - 1 of the same kind is locked, 4 below the row's openLevel, 3 without the row's
// needGold; then the price is paid and CmdrData::OpenSkill(N - 1) records it.
Torka::S_OpenCmdr OpenCmdr(struct Torka::Account& account, const Torka::C_OpenCmdr& request);

// The Ace purchases, each over an opened faction whose Ace is open (BattleUtil::IsAceOpened), with the
// request's Season equal to the stored season and that season the current one (AceInfo::GetSeason:
// a faction behind it is brought up by "AceRefresh" first). Prices are recomputed (AceInfo); the
// request's Price and PriceType are the client's word and never paid. Refusals are code 0.

// "BuyAdditionalAceCard": slot SlotIndex, which must be the next one (the number of additional cards
// held) and below the slot count of AceAdditionalData[faction], paid at GetAdditionalPrice(faction,
// slot); the slot's card is drawn (DrawAdditionalCard).
Torka::S_BuyAdditionalAceCard BuyAdditionalAceCard(struct Torka::Account& account,
                                                   const Torka::C_BuyAdditionalAceCard& request);

// "ChoiceAceCard": an owned card of the faction's cards (BattleUtil::GetFactionCards) that is no Ace of
// the faction yet, neither banned nor in AceIgnoreData's choice list, added to ChoiceCards while they
// are fewer than AceChoiceData.choiceCount (0: no limit). Paid at GetChoicePrice(rarity, PriceType ==
// ticket): gold, gems or Ace tickets (AccountResource.AceTicket).
Torka::S_ChoiceAce ChoiceAceCard(struct Torka::Account& account, const Torka::C_ChoiceAce& request);

// "ReselectAceCard": every additional card drawn again (there must be one). The day's counters start
// afresh on a UTC date number after ReselectDateNum, the date of the last reselect. Ads: allowed while
// AdReselectCount is below AceReselectData.adCount (0: no limit), counted in AdReselectCount (the ad is the
// client's word: the loopback server has no ad provider to ask); else AceReselectData.gem gems. Every
// reselect counts in ReselectCount, refused at AceReselectData.count a day (0: no limit).
Torka::S_ReselectAceCard ReselectAceCard(struct Torka::Account& account,
                                         const Torka::C_ReselectAceCard& request);

// The card drawn for the faction's additional slot `slot` with the per-thread generator: one of the
// faction's cards (BattleUtil::GetFactionCards) that is no Ace of the faction yet and neither banned nor
// in AceIgnoreData's additional list, of a rarity drawn by the slot's AceSlotData chances when the table
// has that row (common, rare, elite, epic), else of any rarity; empty when none is left.
std::string DrawAdditionalCard(const Torka::AccountFaction& part, int32_t slot);

// "Upgrade": the card, of CurrentFaction's own cards or of one of its shared unit factions, raised one
// level: the CardLevelData row of its rarity and the next level (none: at its maximum) gives needCard,
// the copies taken, and needGold, the gold taken (UseGem: the gold missing in gems). A shared unit
// faction's card cannot pass the faction's level and pays the eliteCardGem of the
// SharedFactionLevelUpReward row of the new level in gems; any other card adds the row's getExp to the
// faction's experience (FactionLevel::AddExp), and FactionLevelChanged tells whether that raised the
// faction level. Refusals are code 0.
Torka::S_UpgradeCard UpgradeCard(struct Torka::Account& account, const Torka::C_UpgradeCard& request);

// "ChangeName": stores ChangeName as the account's user name. The server checks the name itself: the
// unchanged name is refused with E_ChangeName SameName; a name that is not trimmed, not 2 to 15 UTF-16
// units long, holds a character a name may not hold (LStringValidator::ValidateName would change it), two
// spaces in a row or a ForbiddenWords word (split at space, tab and line feed, case ignored) is refused
// with PacketError ServerError (a client never sends one). Naming an account without a name and the
// first change are free; the first change sets AccountFlag Renamed, and with it set every change needs
// UseGem (else AlreadyChanged) and CommonData.changeNameGem gems (else NotEnoughGem), which it takes.
// The price is the table's: the request never names it.
Torka::S_ChangeName ChangeName(struct Torka::Account& account, const Torka::C_ChangeName& request);

// Whether a word of the text (split at space, tab and line feed, trimmed) is a ForbiddenWords word, case
// ignored (ASCII letters).
bool ContainsForbiddenWord(const std::string& text);

// The refusal code of "Tutorial" for a phase after the faction's current one, or for any phase once the
// faction's tutorial is over; every other refusal is code 0.
enum class TutorialError : int32_t
{
    NotReached = 1,
};

// "Tutorial": the faction's TutorialPhaseStep (phase x 100 + step, 0 for no tutorial) moved on from the
// CompletedPhase P the client reports. P the faction's current phase: the value becomes (P + 1) x 100 + 1,
// or 0 when TutorialPhaseData has no row P + 1, and the row's rewardBox crate (a grade, at the faction's
// arena) is granted by GrantBox; RewardBoxGrade is that grade and RewardGold the crate's gold (a row
// without a rewardBox grants nothing). P an earlier phase (replayed after the last battle was lost): the
// value moves to P's successor the same way, without a reward. Refused with NotReached, nothing changed,
// for a later phase and while the tutorial is over; code 0 for a faction the account has not opened, a
// phase below 1, a phase without a TutorialPhaseData row and a crate without a RewardBoxList row at the
// faction's arena. IsfailedPhase is not read (the client always sends false).
Torka::S_Tutorial Tutorial(struct Torka::Account& account, const Torka::C_Tutorial& request);

// "TutorialSkip": the faction's TutorialPhaseStep set to 0, with no reward. Refused (code 0) for a
// faction the account has not opened.
Torka::S_TutorialSkip TutorialSkip(struct Torka::Account& account, const Torka::C_TutorialSkip& request);

// "DeleteAccount": the account marked deleted (AccountFlag DeleteAccount) and its platform ids let go;
// the login never signs in to a deleted account again (a login naming it gets a fresh account).
Torka::S_LoadAccount DeleteAccount(struct Torka::Account& account);

// "ActivateSkin": SkinInven::ActivateSkin of the unit faction's inventory (the faction's own, or the
// shared unit faction's). Refused (code 0) for an id that is no card of that unit faction, a skin that is
// no skin of the card or one the account does not own (skin 0, the default look, is always owned), and
// for a faction the account has not opened.
Torka::S_ApplySkin ActivateSkin(struct Torka::Account& account, const Torka::C_ActivateSkin& request);

// "PromotionClick": the click on the other game's button recorded (ClickCrossAppOpen of the package).
// Refused (code 0) for a package without an enabled CrossPromotionData row.
Torka::S_CrossPromotion PromotionClick(struct Torka::Account& account,
                                       const Torka::C_CrossPromotion& request);

// "PromotionReward": CodePromotionInfo::SetPromotionRewarded (one code per account, the row's
// promotionCode), then the row's reward ("Gem|N" or "Gold|N") paid from the table. Refused (code 0) for a
// package without an enabled row or without such a reward, a wrong code and a second reward.
Torka::S_CrossPromotion PromotionReward(struct Torka::Account& account,
                                        const Torka::C_CrossPromotion& request);

// "ViewAdsChallengeMode": one run's ad entry, ViewAds set on the challenge's ModeStatus of the faction.
// Refused (code 0) for a faction the account has not opened, a challenge without a ChallengeData row or
// one that is not open now (the rotation's challenge of the week, GetNextChallengeId, inside its window,
// IsNeedRotation), a run already entered and a run that has its ad entry already.
Torka::S_ViewAdsChallengeMode ViewAdsChallengeMode(struct Torka::Account& account,
                                                   const Torka::C_ViewAdsChallengeMode& request);

// The tank-ace run. Refusals carry an E_Challenge code. The client's word is not trusted: the costs,
// the ace and the window come from the account and the tables; the ad and the run's result are the
// client's word (the loopback server has no ad provider to ask and does not play the run), so the result
// is clamped to the rounds the tables have.

// "EnterDozadiRid": enters the run of ChallengeId in the faction. Refused with NoFactData for a faction
// the account has not opened; NotCorrectTime unless ChallengeId is the faction's stored rotation
// (ChallengeRotationInfo.CurrChallengeId) inside its window (OpenDate <= now < CloseDate, the player's
// wall clock) and its ChallengeData row is of mode dozadiRid; Invalid when, without WatchAd,
// UseChallengeMedal is none of the row's enterCostChallengeMedal, or when UnitId (the ace's unitId, as
// the entry popup sends it) is no card of the faction's aces (the ArcadePlayerData rows whose key holds
// the faction's name) or not owned; EnterLimit when the run is entered already (ModeStatus::TryEnter), or
// for WatchAd when the run has had its ad entry; NotEnoughChallengeMedal when the medals are not held.
// Then the cost is taken (ChallengeInfo::UseChallngeMedal), the run entered with CostIndex = the cost's
// index and ViewAds = WatchAd. WatchAd takes no medals and plays for the first cost's rewards (CostIndex
// 0). The reply carries the account and WatchAd.
Torka::S_EnterDozadiRid EnterDozadiRid(struct Torka::Account& account,
                                       const Torka::C_EnterDozadiRid& request);

// "SaveDozadiRid": the result of the entered run of ChallengeId in the faction, replacing an earlier
// save (a run saves at every round end and at its end). WinCount, clamped to 0 .. the last round (the
// highest ArcadeRoundData round), picks that step of the reward table of the run's CostIndex (the
// ChallengeRewardData row named by that entry of the row's rewardId; the request's CostIndex is not
// used): the status is completed (ModeStatus CompleteMark) with RewardValue = the step's value (empty
// past the table's values). Refused with Invalid without an entered run of a tank-ace challenge of that
// id in the faction (no faction, no row of mode dozadiRid, no entry), with Datasheet without the reward
// table. The rotation's window is not looked at: a run entered in time may end after it.
Torka::S_SaveDozadiRid SaveDozadiRid(struct Torka::Account& account, const Torka::C_SaveDozadiRid& request);

// The weekly rotation and the challenge rewards. Refusals carry an E_Challenge code; a request naming a
// faction the account has not opened is refused with NoFactData.

// The requests that carry a DatasheetTag ("RotationChallenge", "CloseChallenge", "EnterDozadiRid") are
// refused with Datasheet, before their rule runs, when it is not the tag of the server's data sheets: the
// client's tables differ from the server's and it must refresh them first.
void CheckDatasheetTag(const std::string& command, uint32_t requestTag, uint32_t serverTag);

// "RotationChallenge": opens the faction's rotation on the challenge of the player's local week
// (ChallengeRotationInfo::Rotation). Refused with AlreadyOpen while the rotation is open, NotCorrectTime
// outside this week's window (IsNeedRotation), Invalid when the rotation list offers no challenge. The run
// of the opened challenge starts afresh unless it holds a reward not taken yet.
Torka::S_RotationChallenge RotationChallenge(struct Torka::Account& account,
                                             const Torka::C_RotationChallenge& request);

// "CloseChallenge": closes the faction's rotation (ChallengeRotationInfo::Close). Refused with
// AlreadyClose while it is closed, NotCorrectTime before its CloseDate (IsNeedClose). Runs and their
// rewards stay.
Torka::S_CloseChallenge CloseChallenge(struct Torka::Account& account,
                                       const Torka::C_CloseChallenge& request);

// "TakeChallenge" (any mode but tank ace) and "TakeDozadiRid" (tank ace): pays the completed run's
// RewardValue, the server's own record, once: a crate id is granted as every crate is (GrantBox of
// RewardBoxList key "none_<id>"), a gold amount is added to the account's gold (TakeChallenge's Gold);
// then the run is cleared. Refused with NotCompleted without a completed run holding a reward, Invalid for
// a challenge without a ChallengeData row of the command's modes, Datasheet when the run's reward is not in
// the reward table of its CostIndex or its crate has no row. The window is not looked at: a run finished
// in time may be taken after the close.
Torka::S_TakeChallenge TakeChallenge(struct Torka::Account& account, const Torka::C_TakeChallenge& request);
Torka::S_TakeDozadiRid TakeDozadiRid(struct Torka::Account& account, const Torka::C_TakeDozadiRid& request);

}  // namespace TorkaServer::LobbyRules

namespace TorkaServer {

// Serves the lobby commands above for signed-in sessions: the session's account is read, changed by the
// rule and saved before the reply.
class LobbyService
{
public:
    // `datasheetTag`: the tag of the server's data sheets (DatasheetService::Tag), which the requests
    // carrying a DatasheetTag must name; none for a server without data sheets to serve (a test rig), which
    // checks no tag.
    LobbyService(GameServer& server, AccountStore& accounts,
                 std::optional<uint32_t> datasheetTag = std::nullopt)
        : mServer(server), mAccounts(accounts), mDeviceLinks(server, accounts), mDatasheetTag(datasheetTag)
    {
    }
    // Registers "UpdateDailyQuest", "TakeDailyQuestReward", "RefreshEventInfo", "UpdateLendLeaseEpicEvent",
    // "AttendanceCheck", "TakeAttendanceReward", "ClaimBoxReward", "Achieve",
    // "ClaimWinterTokenCollectReward", "BuyWinterTokenShop", "FetchReward", "ConfirmReward", "ChoiceSelect",
    // "DraftSelect", "ReopenBox", "AceRefresh", "ViewAdsBattleWin", "Deck", "LendLease", "ClearNewCards",
    // "OpenCmdr", "BuyAdditionalAceCard", "ChoiceAceCard", "ReselectAceCard", "Upgrade", "DeleteAccount",
    // "ChangeName", "Tutorial", "TutorialSkip",
    // "ActivateSkin", "PromotionClick", "PromotionReward", "ViewAdsChallengeMode", "EnterDozadiRid",
    // "SaveDozadiRid", "RotationChallenge", "CloseChallenge", "TakeChallenge", "TakeDozadiRid", the crate
    // commands "TakeVictoryReward", "TakeVictoryRewardCommanderPass", "TakeFreeBoxReward",
    // "TakeMedalBoxReward", "OpenVictoryRewardBox", "ViewAds2", "ViewAds", "ViewCommanderPassAds",
    // "CommanderPassAdsPickUp", the shop commands "BuyBox", "ViewAdsShopBox", "BuyGold", "RefreshShopList",
    // "BuyCardShop", "RefreshSpecialDeal", "PickupCardSetting", and "DeviceLink". A recorded battle is paid
    // by the ad once: the claim forgets it. "DeleteAccount" ends the account's other sessions.
    void Register();

private:
    // Registers `path` with a rule over the session's account, changed and saved under the store's
    // update lock.
    template <class C, class Rule> void OnAccount(const std::string& path, Rule rule);

    GameServer& mServer;
    AccountStore& mAccounts;
    DeviceLinkService mDeviceLinks;
    std::optional<uint32_t> mDatasheetTag;
};

}  // namespace TorkaServer

// ---- Challenge battles: "MatchChallenge" and the settlement of its battle

namespace TorkaServer {
struct ChallengeOutcome;
}

namespace TorkaServer::LobbyRules {

// An accepted challenge entry: the match its battle room is opened with and what undoes the entry when
// no room can be opened.
struct ChallengeMatch
{
    // Player 0 the account, player 1 the seat the server plays; Setting the room setting
    // "type|challenge|id|<id>|setId|<set>|aiKind|<kind>" as BattleRoomSetting reads it.
    Torka::MatchInfoData Match;
    std::string AIDeckId;                     // the kind of player 1's deck
    int32_t Cost = 0;                         // the medals taken
    Torka::ChallengeInfo::ModeStatus Before;  // the run as it stood before the entry
};

// "MatchChallenge": enters the run of ChallengeId in the faction for one battle. Refused, in this order,
// with NoFactData for a faction the account has not opened; Invalid for a challenge without a
// ChallengeData row of mode deck, defense or totalWar; NotCorrectTime unless it is the faction's stored
// rotation inside its window (OpenDate <= now < CloseDate, the player's wall clock); EnterLimit while the
// run is entered or completed (ModeStatus::TryEnter); Invalid when UseChallengeMedal is none of the row's
// enterCostChallengeMedal (not looked at after "ViewAdsChallengeMode" set the run's ViewAds: the ad
// entry pays nothing and plays for the first cost), or when CmdrCategory is no commander of the faction
// whose deck of PresetIndex passes AccountFaction::IsValidDeckData; Datasheet when the tables lack the
// mode's set (the row's setId, or viewAdSetId for the ad entry; of a deck challenge the step's row
// "<set>_1"), its aiKind or userKind for the faction or that deck; NotEnoughChallengeMedal when the
// medals are not held. Nothing is changed by a refusal. Then the cost is taken
// (ChallengeInfo::UseChallngeMedal) and the run entered with CostIndex the cost's index (Options the set
// of a deck challenge). The match: the faction's arena, player 0 the account with its deck at
// Const::FixedLevel (of a deck challenge the step's userKind deck instead), player 1 the mode's aiKind
// deck (ChallengeDeckList; ChallengeTotalWarAIList for total war) as the simulator fields an AI deck.
ChallengeMatch MatchChallenge(struct Torka::Account& account, const Torka::C_MatchChallenge& request,
                              int32_t randSeed);

// Undoes an accepted entry: the medals given back and the run as it stood.
void CancelChallengeEntry(struct Torka::Account& account, const Torka::C_MatchChallenge& request,
                          const ChallengeMatch& entry);

// The reward step a challenge battle earned, before clamping to its table: deck 1 for a win and 0 for a
// loss; total war the player's score; defence Const::ChallengeDefenseModeTotalStage while the main base
// stood, else the last stage reached - 1; 0 for any other mode.
int32_t ChallengeRewardStep(Torka::ChallengeMode mode, const ChallengeOutcome& outcome);

// Settles the entered run of `challengeId` in the faction from the server machine's outcome, never from
// the client's word: a win or a loss counted (ModeStatus::IncreaseWinLoss, a battle not won being a loss),
// RewardValue the value at ChallengeRewardStep clamped to the reward table of the run's CostIndex, then
// ModeStatus::UpdateStatus. The deck mode has no panel to take its reward from, so its run is paid at
// once as "TakeChallenge" pays it (the crate becomes LastBoxResult, which the lobby shows on its return
// from the battle). std::runtime_error naming what is wrong without an entered, uncompleted run of a
// challenge battle or without its reward table; nothing is changed then. The reward earned.
std::string SettleChallenge(struct Torka::Account& account, Torka::Faction faction,
                            const std::string& challengeId, const ChallengeOutcome& outcome);

}  // namespace TorkaServer::LobbyRules

// ---- The shop

namespace TorkaServer::LobbyRules {

// The shop's commands take no price, grant or slot from the request: the crate, gold and gem prices come
// from BoxShopData, GoldShopData and the card shop's own slots (CardShopInfo::CalcuatePrice), and every
// crate is granted by GrantBox. Refusals are code 0 and name what is wrong; a refused request changes
// nothing. Days are date numbers in the account's zone (Account.TimeZone).

// "BuyBox": the shop crate BoxKey of the faction's arena (a BoxShopData row whose arena is the faction's
// ArenaNum) granted for its needGem gems. Refused for a key without a row, a crate of another arena and
// too few gems.
Torka::S_BuyBox BuyBox(struct Torka::Account& account, const Torka::C_BuyBox& request);

// "ViewAdsShopBox": the shop crate BoxKey of the faction's arena granted for a watched ad, once its
// buyToAdCoolTime hours have passed since ShopBoxAdsViewTime (CoolCounter::IsAvailable), which becomes
// now. Refused for a key without a row, a crate of another arena, a crate without an ad offer
// (buyToAdCoolTime 0 or less) and before the cool-down has run out. The ad itself is the client's word.
Torka::S_ViewAdsShopBox ViewAdsShopBox(struct Torka::Account& account,
                                       const Torka::C_ViewAdsShopBox& request);

// "BuyGold": the GoldShopData pack GoldId's gold for its needGem gems; the reply's BuyGold is the gold
// added. Refused for an id without a row and too few gems.
Torka::S_BuyGold BuyGold(struct Torka::Account& account, const Torka::C_BuyGold& request);

// A day's card shop of the faction, filled by FillCardShop for `dateNum`: slot 0 a common card, slot 1 a
// rare card, slot 2 the free slot, slot 3 an elite card, slot 4 a crate of the "rare" grade, slot 5 an
// epic card; the slots past GetCardShopSlot (the cardShopSlot rows against the highest arena the faction
// has reached) are locked. A card slot takes the first card of its rarity in CardCycle, which is refilled
// with the rarity's cards up to the faction's arena, shuffled, once it holds none; its copies are drawn
// within CardShopData.count[rarity] (min, max), sold for gems with the chance probSellInGem, else for
// gold. The crate is one, sold for gems (its price rows have no gold). The free slot is the free Sunday
// card (ItemId the freeSundayCard rarity, one copy) on a Sunday, else the FreeRewardCycle entry at
// FreeRewardIndex: freeGold and freeGem with their value, or CardShopData's freeGold and freeGem when the
// value is empty; freeBox with the value as the grade, one crate. An entry stays interval days (at least
// one), counted in FreeRewardDay, before the index moves on. Refused without the arena's CardShopData row.
void FillCardShop(struct Torka::Account& account, Torka::AccountFaction& part, int32_t dateNum);

// "RefreshShopList": the faction's card shop filled anew for today (FillCardShop). Reason Daily only once
// the shop's DateNum is not today; Button once a day, recorded in ADDateNum (the ad is the client's word).
// The reply carries the account, the faction, the reason and the new card shop.
Torka::S_RefreshShop RefreshShop(struct Torka::Account& account, const Torka::C_RefreshShop& request);

// "BuyCardShop": slot Slot of the faction's card shop taken. Refused when the shop's DateNum is not today
// (the client shows another day's slots), for a slot outside the list or locked, an ItemId that is not the
// slot's, and a sold slot. A charged slot costs CardShopInfo::CalcuatePrice: a gem slot in gems; a gold
// slot in gold, a shortfall made up with gems (DataUtil::NeedGem, the gold held spent) when UseGem is set;
// refused when they are short. Free gold and gems are added; a card's copies go to the inventory, those
// past its maximum as gold (PayCard); a crate slot is granted (GrantBox of the crate of the grade at the
// faction's arena) and the reply carries its result; the free Sunday card becomes one of the faction's
// cards of its rarity up to the arena, its id kept in the sold slot. The slot is then sold (Count 0).
Torka::S_BuyCardShop BuyCardShop(struct Torka::Account& account, const Torka::C_BuyCardShop& request);

}  // namespace TorkaServer::LobbyRules

// ---- Special deals and the commander pass's pick-up cards

namespace TorkaServer::LobbyRules {

// "RefreshSpecialDeal": slot Slot (0 to SharedConst::SpecialDealSlots - 1) of the faction's special deals
// gets its next deal, stored and answered with the faction. A deal fits the slot when its row's dealSlot is
// the slot, showFactions is empty or holds the faction, its condition holds (SpecialDealFits), its
// buyableCount exceeds its BuyCount, and its time left at now (DataUtil::GetSpecialDealRemainSec with
// DisplayStartTime now) is above 0. Of the fitting deals, in table order, the first after the slot's
// DisplayDeal is taken, wrapping round, so the deal just shown comes again only when nothing else fits:
// DisplayDeal its id, DisplayStartTime now, its ShowCount + 1 (kept at most 999, so that it never carries
// into the packed BuyCount). Without a fitting deal DisplayDeal is empty and DisplayStartTime now; the
// shows and buys counted stay. Refused (code 0) for a faction the account has not opened and a slot
// outside the range.
Torka::S_RefreshSpecialDeal RefreshSpecialDeal(struct Torka::Account& account,
                                               const Torka::C_RefreshSpecialDeal& request);

// Whether the condition of deal `row` holds for the faction of the account now, by its conditionValue:
// none always; achieveArena (an ArenaType name or number) when the faction's ArenaNum has reached it;
// limitedTime ("yyyymmdd~yyyymmdd") while the account's local date lies within both days; isPayUser
// never, as the server takes and records no store payment; spentGold (an amount) when the account's
// AchieveMeasure.SpentGold reaches it; newAccount (a date yyyymmdd, from whose 00:00 UTC the deal's time
// runs) when the account was created on or after that date (CreateDateNum). A value that does not read
// fits nothing.
bool SpecialDealFits(const struct Torka::Account& account, const Torka::AccountFaction& part,
                     const Torka::SpecialDealData& row);

// "PickupCardSetting": PickupCardIds (ids joined by commas, each trimmed) stored, in that order and
// joined by commas, as the PickupCardIds of the faction's commander pass. Refused (code 0), nothing
// stored, for a faction the account has not opened, without a commander pass that is valid
// (AccountFaction::HasCommanderPass), for other than CommanderPassData.pickUpCardCount ids, an empty or
// repeated id, and an id that is no card or that the pick-up popup does not offer
// (PickUpCardFilter::Check: an epic card, a card of another faction or of an unshared unit faction, a card
// above the faction's arena).
Torka::S_PickupCard PickupCardSetting(struct Torka::Account& account, const Torka::C_PickupCard& request);

}  // namespace TorkaServer::LobbyRules
