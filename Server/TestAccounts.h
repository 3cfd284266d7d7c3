// Test accounts that `torka serve --accounts FILE` seeds its store with: a JSON array of
//   {"Id": "...", "Name": "...", "FactionLevel": 3, "SkillScore": 1200,
//    "Decks": {"US_Hartley": [["US_Rifleman", ...], ...]}, "Skills": {"US_Hartley":
//    [["US_Hartley_A_Mortar"]]}, "Friends": ["OTHERID123", ...], "Developer": true, "BanTag": "cheat",
//    "Gold": 5000, "Gems": 100, "Cards": {"US_Rifleman": 12, "UK_PIAT": 3}}
// (decks by commander category, one card list per preset; the commander skills of those presets, by
// category and preset, each a skill of that commander; friends by account id; cards by id with the copies
// to add). Each becomes a new account of the server's rules with that id, name, faction level and skill
// score in every faction, those decks and those friends (the lists "GetFriendsInfo" answers from).
// `PrevSeasonScore` is every faction's score of the previous season (LeagueInfo.PrevSkillScore).
// `SeasonReward` is every faction's result of an ended season still to hand in ("last|best|grade",
// LeagueInfo.SeasonReward; empty: none).
// `Gold` and `Gems` replace the new account's gold and gems (left out: the DefaultAccountSetData amounts).
// Each card of `Cards` gets its copies added to the inventory of the card's faction, or of its shared
// unit faction, a card not held yet at the start level of its rarity. `Developer` marks the account
// as a developer's: only such an account's login reply carries the server's DevToken. A non-empty
// `BanTag` bans the account: its login is refused with E_Login Banned and the tag as the reply text.
// `Renamed` sets AccountFlag Renamed: the account's free name change is used, the next costs gems.
// `Challenge` seeds the challenges per faction name ("US", "GE", "SU", "GO"):
//   "Challenge": {"US": {"Medals": 20, "Open": "dozadiRid", "OpenHoursBefore": 24,
//                        "OpenHoursAfter": 168}}
// `Medals` replaces the faction's challenge medals; a non-empty `Open` (a ChallengeData id) replaces the
// faction's rotation with that challenge, its window open from OpenHoursBefore hours before the server's
// start (when the accounts are seeded) to OpenHoursAfter hours after it, on the account's wall clock.
// `Runs` seeds the faction's challenge statuses by challenge id:
//   "Runs": {"ch_defense_week": {"State": "Completed", "CostIndex": 0, "RewardValue": "rare"}}
// "Entered" is a run being played (no RewardValue); "Completed" (the default) has earned the RewardValue,
// one of the values of the reward table at CostIndex of the row's rewardId; ViewAds marks an ad entry;
// Options is the run's set (a deck challenge's step rows).
// `Arena` sets every faction's arena (0, the first, when left out).
// `Crates` seeds the battle tab's crates per faction name:
//   "Crates": {"US": {"Slots": [{"Key": "arena_1_normal"}, {"Key": "arena_1_rare", "Status": "Opening",
//                     "RemainMinutes": 90}, {"Key": "arena_1_normal", "Status": "Opened"}, {}],
//                     "FreeBoxes": 1, "Medals": 10, "AdsViewed": 2,
//                     "Pending": ["arena_1_normal"], "Choice": {"arena_1_normal": 2}, "Reopen":
//                     ["arena_1_basic"], "LastBoxResult": "arena_1_rare", "LastBoxSkin": 1}}
// `Slots` replaces the four crate slots from slot 0 (an entry without a Key, or missing, is an empty
// slot): "Locked" (the default) for its row's unlockTime or RemainMinutes, "Opening" with RemainMinutes
// left, "Opened" done. `FreeBoxes` free crates are ready (up to BasicRewardData.keepCount), `Medals`
// medals are collected (stacks enough for their crates), `AdsViewed` crate ads are watched on the
// player's local date. `Pending` crates are drawn by the server's grant rule into PendingRewardBox, in
// order (a draft crate's row makes a draft crate); after them `Choice` crates (crate key -> swaps, at
// least 1) drawn as choice crates with that ChoiceCount, then `Reopen` crates drawn as for a valid Torka
// pass, re-openable once (neither of a draft crate's row); `LastBoxResult` is a crate granted (and paid)
// whose confirmation has not come. `LastBoxSkin` (a SkinData id of one of the faction's cards) is the skin
// that crate gave: new to the account (it is added), or already held (its SkinData gems are given instead).
// `Shop` seeds the shop per faction name:
//   "Shop": {"US": {"CardShop": [{"Type": "chargedCard", "ItemId": "US_Rifleman", "Count": 20},
//                   {"Type": "freeGold", "Count": 120}, {"Type": "chargedBox", "ItemId": "rare", "Count":
//                   0}], "AdRefreshed": true, "BoxAdHoursAgo": 1}}
// `CardShop` replaces the card shop's slots (at most 6; Count as the shop keeps it: 0 sold, below 0 sold
// for gems) as today's shop on the account's zone; `AdRefreshed` marks its ad refresh as used today;
// `BoxAdHoursAgo` sets the last shop-crate ad that many hours before the start (left out: none yet).
// `Deals` seeds the special-deal slots per faction name, a list from slot 0 (at most 5):
//   "Deals": {"US": [{"Id": "deal_1A_gold", "ShownHoursAgo": 2, "Status": 2003},
//                    {"Id": "deal_2A_gem", "SecondsLeft": 30}, {}]}
// `Id` (a SpecialDealData id; an entry without one is an empty slot) is the deal shown, since
// `ShownHoursAgo` hours before the start, or so that `SecondsLeft` seconds of its duration are left at the
// start (not for a newAccount deal, whose time runs from its date); `Status` is its packed status in
// Deals2 (BuyCount x 1000 + ShowCount).
// `Passes` seeds the passes per faction name:
//   "Passes": {"US": {"CommanderPassHours": 240, "PickupCardIds": "US_Rifleman,US_Jeep,US_Howitzer",
//                     "TorkaPassHours": 72}}
// `CommanderPassHours` and `TorkaPassHours` give the faction that pass, ending that many hours after the
// start (below 0: a pass that has ended); a commander pass holds the day's CommanderPassData.dailyChestKey
// keys and `PickupCardIds` as its chosen pick-up cards (left out: none chosen).
// `DailyQuests` seeds the daily quests per faction name, as today's quests on the account's zone:
//   "DailyQuests": {"US": [{"Id": "dq_n_connect", "CurrentProgress": 1, "HasReceivedReward": true},
//                          {"Id": "dq_n_play3", "CurrentProgress": 3, "IsJackpot": true}]}
// Each entry is a DailyQuestItem (a DailyQuestData id, its progress up to its completion count, the day's
// jackpot mark, and a taken reward only for a completed quest); they replace the faction's quests.
// `Attendance` seeds the attendance record as it stands today (so the day's check changes nothing):
//   "Attendance": {"Days": 3, "DaysTaken": [1], "Tokens": 2, "Preset": 1, "SlotsOpened": [1, 2, 3],
//                  "LinesTaken": []}
// `Days` days attended in the day programme, `DaysTaken` the day rewards taken, `Tokens` the bingo tokens
// held, `Preset` the board's preset (0: the one drawn), `SlotsOpened` the board's opened slots and
// `LinesTaken` the line rewards taken (their line counts).
// `BoxEvents` seeds the box events per faction name, each a BoxEventItem (a BoxEventCommonData event id,
// its points and the highest step claimed):
//   "BoxEvents": {"US": [{"Id": "box_spring", "EventPoints": 110, "ClaimedRewardStep": 2}]}
// `Achievements` seeds the achievement record: `AdsViewed` the ads counted for the viewAD achievements,
// and per achievement id the steps whose reward was taken; its completed steps are those its progress
// reaches, in step order:
//   "Achievements": {"AdsViewed": 12, "Rewarded": {"103": 1, "120": 1}}
// `WinterToken` seeds the winter token record (the account in the running winterToken event):
//   "WinterToken": {"Held": 45, "Collected": 35, "Claimed": [true], "Bought": [0, 0, 2]}
// `Held` tokens held, `Collected` tokens collected in all, `Claimed` the reward steps claimed from the
// first (the rest unclaimed), `Bought` the purchases of each shop row from the first.
// `Corps` makes the account a member of a corps of the server's store (replacing a stored corps of that id):
//   "Corps": {"Id": "1000000001", "Name": "Alpha", "Role": "leader", "Medals": 3}
// `Id` (digits, the first the corps' faction number) names the corps, made from the entries naming it:
// `Name` its name (2 to 15 characters of a corps name; entries of one corps give the same name or none),
// open to all, badge 1, region "World", no required score; `Role` the member's CorpsMemberRole (member,
// elder, coLeader, leader; the default member), exactly one leader per corps; `Medals` the member's corps
// medals of the current season (the corps total their sum). The account's part of that faction gets the
// corps id; the members joined at the start.
// `Mails` fills the account's mail box, each a mail sent DaysAgo days before the start:
//   "Mails": [{"Id": 3, "Type": "GM", "Faction": "US", "Title": "", "Message": "Mail.Text|500", "Gold": 100,
//              "Gem": 5, "BoxKey": "arena_1_normal", "BoxCount": 1, "RewardTaken": false,
//              "PreventExpire": false, "DaysAgo": 2}]
// `Faction` empty (the default) is a mail of every faction; an Id left out is the next after the highest.
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/DailyQuest.h"
#include "Scripts/Share/Events.h"
#include "Scripts/Share/ShopInfo.h"
#include "Scripts/Share/TorkaGameData.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TorkaServer {

class AccountStore;
class CorpsStore;
class LoginService;

// One challenge run of a test account: "Entered" (playing, no result yet) or "Completed" with the
// RewardValue of its CostIndex's reward table that it earned, waiting to be taken.
struct TestChallengeRun
{
    std::string State = "Completed";
    int32_t CostIndex = 0;
    std::string RewardValue;
    bool ViewAds = false;
    std::string Options;

    OSTREL_RECORD(TestChallengeRun, (State)(CostIndex)(RewardValue)(ViewAds)(Options))
};

// One faction's challenges of a test account.
struct TestChallenge
{
    int32_t Medals = 0;
    std::string Open;              // empty: the rotation the new account has
    int32_t OpenHoursBefore = 24;  // hours the window has been open at the server's start
    int32_t OpenHoursAfter = 168;  // hours from the server's start to the window's close
    tsl::ordered_map<std::string, TestChallengeRun> Runs;  // challenge id -> its run

    OSTREL_RECORD(TestChallenge, (Medals)(Open)(OpenHoursBefore)(OpenHoursAfter)(Runs))
};

// One crate slot of a test account.
struct TestCrateSlot
{
    std::string Key;  // empty: an empty slot
    std::string Status = "Locked";
    int32_t RemainMinutes = 0;  // Locked: 0 for its row's unlockTime; Opening: the time left

    OSTREL_RECORD(TestCrateSlot, (Key)(Status)(RemainMinutes))
};

// One faction's crates of a test account.
struct TestCrates
{
    std::vector<TestCrateSlot> Slots;
    int32_t FreeBoxes = 0;
    int32_t Medals = 0;
    int32_t AdsViewed = 0;
    std::vector<std::string> Pending;
    tsl::ordered_map<std::string, int32_t> Choice;  // crate key -> its swaps
    std::vector<std::string> Reopen;
    std::string LastBoxResult;
    int32_t LastBoxSkin = 0;  // 0: the skin the grant rule draws

    OSTREL_RECORD(TestCrates,
                  (Slots)(FreeBoxes)(Medals)(AdsViewed)(Pending)(Choice)(Reopen)(LastBoxResult)(LastBoxSkin))
};

// One faction's shop of a test account.
struct TestShop
{
    std::vector<Torka::CardShopInfo::Slot> CardShop;
    bool AdRefreshed = false;
    std::optional<int32_t> BoxAdHoursAgo;

    OSTREL_RECORD(TestShop, (CardShop)(AdRefreshed)(BoxAdHoursAgo))
};

// One special-deal slot of a test account.
struct TestDeal
{
    std::string Id;  // empty: no deal shown
    int32_t ShownHoursAgo = 0;
    std::optional<int32_t> SecondsLeft;  // instead of ShownHoursAgo: the time left at the start
    int32_t Status = 0;                  // packed SpecialDealInfo::DealStatus

    OSTREL_RECORD(TestDeal, (Id)(ShownHoursAgo)(SecondsLeft)(Status))
};

// One faction's passes of a test account; hours left at the start, none: no such pass.
struct TestPasses
{
    std::optional<int32_t> CommanderPassHours;
    std::string PickupCardIds;
    std::optional<int32_t> TorkaPassHours;

    OSTREL_RECORD(TestPasses, (CommanderPassHours)(PickupCardIds)(TorkaPassHours))
};

// The attendance record of a test account.
struct TestAttendance
{
    int32_t Days = 0;
    std::vector<int32_t> DaysTaken;
    int32_t Tokens = 0;
    int32_t Preset = 0;
    std::vector<int32_t> SlotsOpened;
    std::vector<int32_t> LinesTaken;

    OSTREL_RECORD(TestAttendance, (Days)(DaysTaken)(Tokens)(Preset)(SlotsOpened)(LinesTaken))
};

// The achievement record of a test account.
struct TestAchievements
{
    int32_t AdsViewed = 0;
    tsl::ordered_map<int32_t, int32_t> Rewarded;  // achievement id -> steps rewarded

    OSTREL_RECORD(TestAchievements, (AdsViewed)(Rewarded))
};

// The winter token record of a test account.
struct TestWinterToken
{
    int32_t Held = 0;
    int32_t Collected = 0;
    std::vector<bool> Claimed;
    std::vector<int32_t> Bought;

    OSTREL_RECORD(TestWinterToken, (Held)(Collected)(Claimed)(Bought))
};

// The corps of a test account.
struct TestCorps
{
    std::string Id;
    std::string Name;
    Torka::CorpsMemberRole Role = Torka::CorpsMemberRole::member;
    int32_t Medals = 0;

    OSTREL_RECORD(TestCorps, (Id)(Name)(Role)(Medals))
};

// One mail of a test account's mail box.
struct TestMail
{
    int32_t Id = 0;           // 0: the next id of the box
    std::string Type = "GM";  // a MailType name
    std::string Faction;      // empty: every faction
    std::string Title;        // a string id, empty for the type's title
    std::string Message;
    int32_t Gold = 0;
    int32_t Gem = 0;
    std::string BoxKey;  // a RewardBoxList key, empty: no crate
    int32_t BoxCount = 0;
    bool RewardTaken = false;
    bool PreventExpire = false;
    int32_t DaysAgo = 0;  // sent that many days before the start

    OSTREL_RECORD(
        TestMail,
        (Id)(Type)(Faction)(Title)(Message)(Gold)(Gem)(BoxKey)(BoxCount)(RewardTaken)(PreventExpire)(DaysAgo))
};

struct TestAccount
{
    std::string Id;
    std::string Name;
    int32_t FactionLevel = 1;
    int32_t SkillScore = 0;
    int32_t Arena = 0;            // every faction's arena (ArenaType number)
    int32_t PrevSeasonScore = 0;  // every faction's score of the previous season (0: not played)
    std::string SeasonReward;     // every faction's ended season still to hand in (empty: none)
    tsl::ordered_map<std::string, std::vector<std::vector<std::string>>> Decks;
    tsl::ordered_map<std::string, std::vector<std::vector<std::string>>> Skills;
    std::vector<std::string> Friends;
    bool Developer = false;
    std::string BanTag;
    bool Renamed = false;                                        // the free change is used
    std::optional<int32_t> Gold;                                 // none: the new account's gold
    std::optional<int32_t> Gems;                                 // none: the new account's gems
    tsl::ordered_map<std::string, int32_t> Cards;                // card id -> copies added
    tsl::ordered_map<std::string, TestChallenge> Challenge;      // faction name -> its challenges
    tsl::ordered_map<std::string, TestCrates> Crates;            // faction name -> its crates
    tsl::ordered_map<std::string, TestShop> Shop;                // faction name -> its shop
    tsl::ordered_map<std::string, std::vector<TestDeal>> Deals;  // faction name -> its deal slots
    tsl::ordered_map<std::string, TestPasses> Passes;            // faction name -> its passes
    tsl::ordered_map<std::string, std::vector<Torka::DailyQuestItem>> DailyQuests;  // faction name -> quests
    std::optional<TestAttendance> Attendance;  // none: the new account's record
    tsl::ordered_map<std::string, std::vector<Torka::BoxEventItem>> BoxEvents;  // faction name -> events
    std::optional<TestAchievements> Achievements;     // none: no achievement progress
    std::optional<TestWinterToken> WinterToken;       // none: the new account's record
    tsl::ordered_map<std::string, int32_t> Tutorial;  // faction name -> its TutorialPhaseStep (none: as new)
    std::optional<TestCorps> Corps;                   // none: no corps
    std::vector<TestMail> Mails;                      // the mail box (none: empty)

    // clang-format off
    OSTREL_RECORD(
        TestAccount,
        (Id)(Name)(FactionLevel)(SkillScore)(Arena)(PrevSeasonScore)(SeasonReward)(Decks)(Skills)(Friends)(Developer)(BanTag)(Renamed)(Gold)(Gems)(Cards)(Challenge)(Crates)(Shop)(Deals)(Passes)(DailyQuests)(Attendance)(BoxEvents)(Achievements)(WinterToken)(Tutorial)(Corps)(Mails))
    // clang-format on
};

// Reads the file's accounts strictly and stores them (replacing accounts of the same id); the number
// stored. A fault is a std::runtime_error naming `name` and what is wrong (an unknown member, an empty or
// repeated id, a faction level outside 1 to the FactionLevelData levels, a category no commander has,
// skills of a preset without a deck or that are no skills of its commander, a friend that is the account
// itself or no account of the file or the store, negative Gold or Gems, a card the battle data sheet
// lacks, an Ace variant or fewer than one copy, a Challenge faction that is no playable faction, negative
// Medals, an Open id without a ChallengeData row, OpenHoursBefore below 0 or OpenHoursAfter below 1, a
// Runs id without a ChallengeData row, a State other than Entered and Completed, a CostIndex outside the
// row's rewardId list, a Completed RewardValue that its reward table lacks or an Entered one that is set,
// an Arena that is no ArenaData arena, a
// Crates faction that is no playable faction, more than 4 Slots, a crate key without a RewardBoxList row,
// a Status other than Locked, Opening and Opened, negative RemainMinutes or an Opening slot without them,
// FreeBoxes outside 0 to keepCount, negative Medals or AdsViewed, Choice swaps below 1, a Choice or
// Reopen key of a draft crate, a LastBoxSkin without LastBoxResult,
// without a SkinData row or of a card of another faction, a Shop faction that is no playable faction,
// more than 6 CardShop slots, a card slot whose ItemId is no card, a crate slot whose grade has no crate
// at the account's arena, a negative free amount, a negative BoxAdHoursAgo, a Deals or Passes faction
// that is no playable faction, more than 5 Deals slots, a deal Id without a SpecialDealData row, an empty
// slot with other members, a negative ShownHoursAgo or Status, SecondsLeft with ShownHoursAgo or for a
// newAccount deal, PickupCardIds without CommanderPassHours, a pick-up id that is no card or is repeated,
// a DailyQuests faction that is no playable faction, a quest id without a DailyQuestData row or repeated,
// a CurrentProgress outside 0 to the quest's completion count, a taken reward of a quest not completed,
// attendance Days outside 0 to 7, a DaysTaken day outside 1 to Days, negative Tokens, a Preset without
// board rows, a SlotsOpened slot outside 1 to 25, a LinesTaken count outside 1 to the lines SlotsOpened
// completes, a repeated day, slot or line count, a BoxEvents faction that is no playable faction, an
// event id without a BoxEventCommonData row or repeated, negative EventPoints and a ClaimedRewardStep
// outside 0 to the event's last step, negative AdsViewed, a Rewarded id without AchievementData rows or a
// Rewarded count outside 0 to the steps the progress completes, negative winter Held or Collected, more
// Claimed steps or Bought rows than the winter tables hold, a claimed step after an unclaimed one or one
// whose takeTokenCount Collected does not reach, Bought outside 0 to the row's buyableCount, and
// WinterToken while no winterToken event is in progress, a Tutorial faction that is no playable faction,
// a negative Tutorial value and a positive one whose phase has no TutorialPhaseData row or whose step
// is below 1, a Corps Id that is not digits beginning with a playable faction's number, a corps without
// a name or with two, a name that is no corps name, a corps without exactly one leader or with more
// members than corpsMemberMaxCount, negative Medals, Corps without a corps store, a negative or repeated
// mail Id, a mail Type that is no MailType, a mail Faction that is no playable faction, negative Gold,
// Gem, BoxCount or DaysAgo, a BoxKey without a RewardBoxList row and RewardTaken without a reward);
// nothing is stored then unless the fault is in a deck.
int32_t SeedAccounts(const std::string& json, const std::string& name, const Torka::TorkaGameData& data,
                     LoginService& logins, AccountStore& accounts, CorpsStore* corps = nullptr);

}  // namespace TorkaServer
