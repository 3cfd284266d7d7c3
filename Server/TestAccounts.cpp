/*
 * Fills the account store from a JSON list of test accounts. SeedAccounts parses the list
 * strictly, runs the Check functions over every entry, then builds the accounts one by one with
 * the Seed functions and saves each when it is complete. A Check function throws a runtime_error
 * naming the file, the account and the field; the Seed functions count on those checks and
 * dereference table rows and enum lookups without testing them again. A corps spans several
 * accounts, so it is gathered during the checks and stored last, when its members can be found in
 * the store.
 */
#include "Server/TestAccounts.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Share/Achievement.h"
#include "Scripts/Share/Corps.h"
#include "Scripts/Share/CountMath.h"
#include "Scripts/Share/Events.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/SharedConst.h"
#include "Scripts/Share/ShopInfo.h"
#include "Server/AccountStore.h"
#include "Server/CorpsService.h"
#include "Server/CorpsStore.h"
#include "Server/LobbyRules.h"
#include "Server/LoginService.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace TorkaServer {

namespace {

// False for an unknown skill, for an empty row and for a skill of another commander category.
// Without battle tables it is false for everything, so a seed that names any skill is refused
// then.
bool IsSkillOf(const Torka::TorkaGameData& data, const std::string& skill, const std::string& category)
{
    if (!data.BattleDatasheet)
        return false;
    const auto row = data.BattleDatasheet->CmdrSkillData.find(skill);
    return row != data.BattleDatasheet->CmdrSkillData.end() && row->second &&
           row->second->category == category;
}

// The inventory a card is kept in: its faction's, or its shared unit faction's (made when the account
// has none yet); null for a faction the account has not opened.
tsl::ordered_map<std::string, uint32_t>* InventoryOf(Torka::Account& account, const std::string& cardId)
{
    const Torka::UnitFaction unitFaction = Torka::BattleUtil::GetUnitFactionPrefix(cardId);
    if (unitFaction == Torka::UnitFaction::none)
        return nullptr;
    // The cast relies on a playable UnitFaction having the same number as its Faction.
    if (Torka::BattleUtil::IsPlayableFaction(unitFaction)) {
        Torka::AccountFaction* part = account.GetFactionData(static_cast<Torka::Faction>(unitFaction));
        return part ? &part->CardInven : nullptr;
    }
    // The index operator inserts an empty pointer for a new unit faction; it is filled at once, so
    // no null entry stays in the map.
    auto& shared = account.SharedUnitFactions[unitFaction];
    if (!shared)
        shared = std::make_shared<Torka::SharedCardUnitFaction>(unitFaction);
    return &shared->CardInven;
}

// The card's copies added to its inventory; a card not held yet starts at the level of its rarity's
// CardStartLevelData row (1 without one), not marked new.
void AddCopies(const Torka::TorkaGameData& data, tsl::ordered_map<std::string, uint32_t>& inven,
               const std::string& cardId, int32_t copies)
{
    // The inventory holds each card as one packed uint32_t, so an entry is unpacked, changed and
    // packed again.
    const auto held = inven.find(cardId);
    Torka::CardInvenInfo entry =
        held == inven.end() ? Torka::CardInvenInfo::Empty() : Torka::CardInvenInfo::FromUInt(held->second);
    // Only an entry at level 0 gets a starting level. A card the new account already holds keeps
    // its level and just gains copies.
    if (entry.Level == 0) {
        entry.Level = 1;
        // Neither BattleDatasheet nor the row is tested here: the Cards check in SeedAccounts has
        // refused any card that lacks them.
        const auto card = data.BattleDatasheet->CardData.find(cardId);
        if (const auto start = data.CardStartLevelData.find(card->second->rarity);
            start != data.CardStartLevelData.end() && start->second)
            entry.Level = start->second->level;
    }
    entry.CardCount += copies;
    entry.IsNewCard = false;
    inven[cardId] = entry.ToUInt();
}

// A seeded run: a challenge of the tables, an entered run without a reward or a completed one with a
// value of the reward table of its cost.
void CheckRun(const Torka::TorkaGameData& data, const std::string& what, const std::string& id,
              const TestChallengeRun& run)
{
    const auto row = data.ChallengeData.find(id);
    if (row == data.ChallengeData.end() || !row->second)
        throw std::runtime_error(what + " is no challenge");
    if (run.State != "Entered" && run.State != "Completed")
        throw std::runtime_error(what + ": State \"" + run.State + "\" is not Entered or Completed");
    // The challenge lists one reward table for each cost, separated by commas, and CostIndex picks
    // one. With two tables 0 and 1 pass, and 2 is refused as outside 0 to 1.
    const std::vector<std::string> tables = OstrelLib::LExtenstion::ParseCSV(row->second->rewardId);
    if (run.CostIndex < 0 || static_cast<std::size_t>(run.CostIndex) >= tables.size())
        throw std::runtime_error(what + ": CostIndex " + std::to_string(run.CostIndex) + " is outside 0 to " +
                                 std::to_string(static_cast<int32_t>(tables.size()) - 1));
    // An entered run ends its check here; the reward table matters only to a completed one.
    if (run.State == "Entered") {
        if (!run.RewardValue.empty())
            throw std::runtime_error(what + ": an Entered run has no RewardValue");
        return;
    }
    const auto table = data.ChallengeRewardData.find(tables[static_cast<std::size_t>(run.CostIndex)]);
    // The value must equal one entry of that table exactly, as text.
    if (table == data.ChallengeRewardData.end() || !table->second ||
        std::ranges::find(table->second->rewardValue, run.RewardValue) == table->second->rewardValue.end())
        throw std::runtime_error(what + ": RewardValue \"" + run.RewardValue +
                                 "\" is not in the reward table \"" +
                                 tables[static_cast<std::size_t>(run.CostIndex)] + "\"");
}

// The faction's medals, and with `Open` its rotation on that challenge, open around now.
void SeedChallenge(Torka::Account& account, Torka::Faction faction, const TestChallenge& challenge)
{
    Torka::AccountFaction& part = account.GetOrCreateFactionData(faction);
    // An existing record is kept, so runs of challenges the seed does not name stay as they are.
    if (!part.ChallengeInfo)
        part.ChallengeInfo = std::make_shared<Torka::ChallengeInfo>();
    part.ChallengeInfo->ChallengeMedal = challenge.Medals;
    for (const auto& [id, seeded] : challenge.Runs) {
        Torka::ChallengeInfo::ModeStatus run;
        // CheckRun has let through only two states, so whatever is not Entered here is Completed.
        run.BitValue = seeded.State == "Entered" ? 1 : Torka::ChallengeInfo::ModeStatus::CompleteMark;
        run.CostIndex = seeded.CostIndex;
        run.RewardValue = seeded.RewardValue;
        run.ViewAds = seeded.ViewAds;
        run.Options = seeded.Options;
        part.ChallengeInfo->ActiveMode[id] = run;
    }
    // Without Open just the medals and runs are seeded, and a rotation the account already has
    // stays.
    if (challenge.Open.empty())
        return;
    // The window is counted on the clock of the account's time zone, unlike the crate, deal and
    // pass times further down, which start from LDateTime::Now().
    const int64_t now =
        OstrelLib::LDateTime::DateTotalSec(OstrelLib::LDateTime::TimeZoneNow(account.TimeZone));
    auto rotation = std::make_shared<Torka::ChallengeRotationInfo>();
    rotation->CurrChallengeId = challenge.Open;
    // OpenHoursBefore 2 and OpenHoursAfter 22 give a window from now - 7200 to now + 79200. The
    // product is formed in 64 bits and then clamped, so a very large number of hours ends at the
    // limit instead of wrapping round.
    rotation->OpenDate = Torka::ClampToInt32(now - int64_t{challenge.OpenHoursBefore} * 3600);
    rotation->CloseDate = Torka::ClampToInt32(now + int64_t{challenge.OpenHoursAfter} * 3600);
    part.ChallengeRotationInfo = rotation;
}

// The faction's crates: slots, free and medal crates, the day's ads, and pending and last results drawn
// by the server's grant rule.
void SeedCrates(Torka::Account& account, Torka::Faction faction, const TestCrates& crates)
{
    Torka::AccountFaction& part = account.GetOrCreateFactionData(faction);
    // These are the global tables, while the checks ran on the tables handed to SeedAccounts. Both
    // must hold the same rows, as the `at` calls below throw for a missing key.
    const auto& data = Torka::GetGameData();
    const int64_t now = OstrelLib::LDateTime::Now();
    // Any slot list, even one of empty keys, replaces the whole crate record; with no list the
    // account keeps what it has.
    if (!crates.Slots.empty()) {
        part.RewardBoxInfo = std::make_shared<Torka::RewardBoxInfo>();
        for (std::size_t i = 0; i < crates.Slots.size(); ++i) {
            const TestCrateSlot& slot = crates.Slots[i];
            // The position in the list is the slot number, so an empty key holds a place: an empty
            // first entry and a crate second put the crate in slot 1.
            if (slot.Key.empty())
                continue;
            // RemainMinutes 30 gives 1800 seconds. At 0 the crate gets its table's full unlock
            // time instead.
            const int64_t remain = int64_t{slot.RemainMinutes} * 60;
            auto box = std::make_shared<Torka::RewardBoxInfo::Box>(
                slot.Key,
                remain > 0 ? Torka::ClampToInt32(remain) : data->RewardBoxList.at(slot.Key)->unlockTime);
            // An opening crate is due `remain` seconds from now, an opened one was due a second
            // ago. A locked crate keeps the TimeToOpen it was made with.
            if (slot.Status == "Opening")
                box->TimeToOpen = Torka::ClampToInt32(now + remain);
            else if (slot.Status == "Opened")
                box->TimeToOpen = Torka::ClampToInt32(now - 1);
            part.RewardBoxInfo->BoxList[i] = box;
        }
    }
    if (crates.FreeBoxes > 0 && data->BasicRewardData) {
        part.FreeBoxInfo = std::make_shared<Torka::FreeBoxInfo>();
        // Free crates are not stored as a number but as a start time from which they build up. It
        // is set back by one cooldown for each crate: 2 crates at a cooltimeMin of 240 put it
        // 28800 seconds before now.
        part.FreeBoxInfo->FreeBoxPivotTime =
            Torka::ClampToInt32(now - int64_t{crates.FreeBoxes} * data->BasicRewardData->cooltimeMin * 60);
    }
    if (crates.Medals > 0) {
        // A record already there is kept, so its StackCount can take part in the maximum below.
        if (!part.MedalBoxInfo)
            part.MedalBoxInfo = std::make_shared<Torka::MedalBoxInfo>(account.TimeZone);
        part.MedalBoxInfo->CollectedMedal = crates.Medals;
        const int32_t need = data->MedalRewardData ? data->MedalRewardData->needMedalCount : 0;
        // The stack is the medal count divided by the need, rounded up: 25 medals at 10 each give
        // (25 + 9) / 10 = 3. A higher stack already there stays. With no table or a need of 0 the
        // division is skipped.
        if (need > 0)
            part.MedalBoxInfo->StackCount =
                std::max(part.MedalBoxInfo->StackCount, (crates.Medals + need - 1) / need);
    }
    if (crates.AdsViewed > 0)
        Torka::DailyCounter::ConditionalIncrement(part.AdsViewCount, crates.AdsViewed,
                                                  OstrelLib::LDateTime::TimeZoneDateNum(account.TimeZone),
                                                  Torka::DailyCounter::CounterMax - 1);
    // Results are queued in a fixed order: the pending ones, then the choices, then the
    // re-openable ones. They are drawn here but not paid; PayBox is called for the last result
    // only.
    for (const std::string& key : crates.Pending)
        account.EnqueueTakeResult(LobbyRules::DrawBox(account, part, key));
    for (const auto& [key, swaps] : crates.Choice) {
        auto result = LobbyRules::DrawBox(account, part, key);
        result->IsChoice = true;
        result->ChoiceCount = swaps;
        // Set explicitly, so that a choice result is not also re-openable, whatever DrawBox put
        // there.
        result->Reopen = false;
        account.EnqueueTakeResult(result);
    }
    for (const std::string& key : crates.Reopen) {
        auto result = LobbyRules::DrawBox(account, part, key);
        result->Reopen = true;
        account.EnqueueTakeResult(result);
    }
    if (!crates.LastBoxResult.empty()) {
        auto result = LobbyRules::DrawBox(account, part, crates.LastBoxResult);
        if (crates.LastBoxSkin != 0) {
            result->SkinId = crates.LastBoxSkin;
            // A skin the account already has is worth its gem value, not below 0; a new one brings
            // no gems. This is settled before PayBox, so HaveSkin tells what the account owned
            // before this crate and the payment works from the finished result.
            result->SkinGem = account.HaveSkin(result->SkinId, faction)
                                  ? std::max(0, data->SkinData.at(result->SkinId)->gem)
                                  : 0;
        }
        // Paid and stored directly without being queued, as this result stands for a crate that
        // was already opened.
        LobbyRules::PayBox(account, *result);
        account.LastBoxResult = result;
    }
}

// The faction's shop: today's card shop, its ad refresh, the last shop-crate ad.
void SeedShop(Torka::Account& account, Torka::Faction faction, const TestShop& shop)
{
    Torka::AccountFaction& part = account.GetOrCreateFactionData(faction);
    if (!part.CardShopInfo)
        part.CardShopInfo = std::make_shared<Torka::CardShopInfo>();
    const int32_t today = OstrelLib::LDateTime::TimeZoneDateNum(account.TimeZone);
    // The slots and their date change together, so that the seeded list counts as today's. An
    // empty CardShop leaves both alone.
    if (!shop.CardShop.empty()) {
        part.CardShopInfo->Slots = shop.CardShop;
        part.CardShopInfo->DateNum = today;
    }
    if (shop.AdRefreshed)
        part.CardShopInfo->ADDateNum = today;
    // The member is optional: 0 means an ad viewed just now, while leaving it out keeps the stored
    // time.
    if (shop.BoxAdHoursAgo)
        part.ShopBoxAdsViewTime =
            Torka::ClampToInt32(int64_t{OstrelLib::LDateTime::Now()} - int64_t{*shop.BoxAdHoursAgo} * 3600);
}

// The faction of a seeded faction name; `what` names the member in the error of any other name.
Torka::Faction PlayableFaction(const std::string& name, const std::string& what)
{
    // A name that parses to none is refused like an unknown one. The checks call this for its
    // exception alone and ignore the result.
    const auto known = OstrelLib::LEnum<Torka::Faction>::FromName(name);
    if (!known || *known == Torka::Faction::none)
        throw std::runtime_error(what + " is no faction (US, GE, SU or GO)");
    return *known;
}

// A seed's deal slots and passes checked against the tables; `where` names the account.
void CheckDealsAndPasses(const Torka::TorkaGameData& data, const std::string& where, const TestAccount& seed)
{
    for (const auto& [faction, deals] : seed.Deals) {
        const std::string what = where + ": Deals: \"" + faction + "\"";
        PlayableFaction(faction, what);
        if (deals.size() > static_cast<std::size_t>(Torka::SharedConst::SpecialDealSlots))
            throw std::runtime_error(what + ": " + std::to_string(deals.size()) + " slots, more than " +
                                     std::to_string(Torka::SharedConst::SpecialDealSlots));
        for (std::size_t s = 0; s < deals.size(); ++s) {
            const TestDeal& deal = deals[s];
            const std::string field = what + ": slot " + std::to_string(s);
            // The list position is the slot number here too, so an entry without an Id is an empty
            // slot kept as a placeholder. It may carry nothing else, since its other members would
            // have no deal to apply to.
            if (deal.Id.empty()) {
                if (deal.ShownHoursAgo != 0 || deal.SecondsLeft || deal.Status != 0)
                    throw std::runtime_error(field + " has no Id but other members");
                continue;
            }
            const auto row = data.SpecialDealData.find(deal.Id);
            if (row == data.SpecialDealData.end() || !row->second)
                throw std::runtime_error(field + ": \"" + deal.Id + "\" is no deal of SpecialDealData");
            if (deal.ShownHoursAgo < 0 || deal.Status < 0)
                throw std::runtime_error(field + ": ShownHoursAgo " + std::to_string(deal.ShownHoursAgo) +
                                         " and Status " + std::to_string(deal.Status) +
                                         " may not be negative");
            // Both members fix the same start time, one by what is left and the other by what has
            // passed. A ShownHoursAgo of 0 counts as not given.
            if (deal.SecondsLeft && deal.ShownHoursAgo != 0)
                throw std::runtime_error(field + ": SecondsLeft and ShownHoursAgo exclude each other");
            if (deal.SecondsLeft && row->second->condition == Torka::SpecialDealCondition::newAccount)
                throw std::runtime_error(field + ": SecondsLeft of the newAccount deal \"" + deal.Id +
                                         "\", whose time runs from its date");
        }
    }
    for (const auto& [faction, passes] : seed.Passes) {
        const std::string what = where + ": Passes: \"" + faction + "\"";
        PlayableFaction(faction, what);
        // SeedPasses writes the card ids into the commander pass, which it makes only when
        // CommanderPassHours is given; without it the ids would be lost unnoticed.
        if (!passes.PickupCardIds.empty() && !passes.CommanderPassHours)
            throw std::runtime_error(what + ": PickupCardIds without CommanderPassHours");
        std::vector<std::string> seen;
        for (const std::string& id : OstrelLib::LExtenstion::ParseCSV(passes.PickupCardIds)) {
            if (!data.BattleDatasheet || !data.BattleDatasheet->CardData.contains(id))
                throw std::runtime_error(what + ": PickupCardIds: \"" + id + "\" is no card");
            if (std::ranges::find(seen, id) != seen.end())
                throw std::runtime_error(what + ": PickupCardIds: \"" + id + "\" is repeated");
            seen.push_back(id);
        }
    }
}

// The faction's deal slots: each deal shown since its start, with its status.
void SeedDeals(Torka::Account& account, Torka::Faction faction, const std::vector<TestDeal>& deals)
{
    Torka::AccountFaction& part = account.GetOrCreateFactionData(faction);
    const auto& data = Torka::GetGameData();
    if (!part.SpecialDealInfo4)
        part.SpecialDealInfo4.emplace();
    auto& slots = *part.SpecialDealInfo4;
    // The list grows to the full number of slots and never shrinks. The check allows no more deals
    // than that, so slots[s] below is always in range.
    slots.resize(std::max(slots.size(), static_cast<std::size_t>(Torka::SharedConst::SpecialDealSlots)));
    const int64_t now = OstrelLib::LDateTime::Now();
    for (std::size_t s = 0; s < deals.size(); ++s) {
        const TestDeal& deal = deals[s];
        // An entry without an Id also writes a fresh record, which clears a deal the slot held
        // before.
        auto info = std::make_shared<Torka::SpecialDealInfo>();
        if (!deal.Id.empty()) {
            const int64_t duration = int64_t{data->SpecialDealData.at(deal.Id)->duration} * 3600;
            // With a duration of 24 hours (86400 seconds), SecondsLeft 600 puts the start 85800
            // seconds back, so that 600 remain. ShownHoursAgo 5 puts it 18000 seconds back,
            // whatever the duration.
            const int64_t start = deal.SecondsLeft ? now - (duration - *deal.SecondsLeft)
                                                   : now - int64_t{deal.ShownHoursAgo} * 3600;
            info->DisplayDeal = deal.Id;
            info->DisplayStartTime = Torka::ClampToInt32(start);
            info->Deals2[deal.Id] = deal.Status;
        }
        slots[s] = info;
    }
}

// The faction's passes, ending the given hours after now.
void SeedPasses(Torka::Account& account, Torka::Faction faction, const TestPasses& passes)
{
    Torka::AccountFaction& part = account.GetOrCreateFactionData(faction);
    const auto& data = Torka::GetGameData();
    const int64_t now = OstrelLib::LDateTime::Now();
    // Each pass is replaced only when its hours are given; otherwise the account's own stays.
    if (passes.CommanderPassHours) {
        auto pass = std::make_shared<Torka::CommanderPass>();
        // No check limits the hours, so a negative number makes a pass that has already ended: -1
        // gives an end 3600 seconds ago.
        pass->EndSec = Torka::ClampToInt32(now + int64_t{*passes.CommanderPassHours} * 3600);
        pass->RemainedChestKeyCount = data->CommanderPassData ? data->CommanderPassData->dailyChestKey : 0;
        std::string ids;
        // The ids are parsed and joined again, so the stored text holds just the ids the check has
        // seen, with one comma between two of them.
        for (const std::string& id : OstrelLib::LExtenstion::ParseCSV(passes.PickupCardIds))
            ids += (ids.empty() ? "" : ",") + id;
        pass->PickupCardIds = ids;
        part.CommanderPass = pass;
    }
    if (passes.TorkaPassHours) {
        auto pass = std::make_shared<Torka::TorkaPass>();
        pass->EndSec = Torka::ClampToInt32(now + int64_t{*passes.TorkaPassHours} * 3600);
        part.TorkaPass = pass;
    }
}

// A seed's daily quests checked against the tables; `where` names the account.
void CheckDailyQuests(const Torka::TorkaGameData& data, const std::string& where, const TestAccount& seed)
{
    for (const auto& [faction, quests] : seed.DailyQuests) {
        const std::string what = where + ": DailyQuests: \"" + faction + "\"";
        PlayableFaction(faction, what);
        std::vector<std::string> seen;
        for (std::size_t q = 0; q < quests.size(); ++q) {
            const Torka::DailyQuestItem& quest = quests[q];
            const std::string field = what + ": quest " + std::to_string(q);
            const auto row = data.DailyQuestData.find(quest.Id);
            if (row == data.DailyQuestData.end() || !row->second)
                throw std::runtime_error(field + ": \"" + quest.Id + "\" is no quest of DailyQuestData");
            if (std::ranges::find(seen, quest.Id) != seen.end())
                throw std::runtime_error(field + ": \"" + quest.Id + "\" is repeated");
            seen.push_back(quest.Id);
            // The completion count as DailyQuestItem reads it, from these tables.
            const auto& values = row->second->conditionValue;
            // A quest without condition values gets a count of -1. As even a progress of 0 is
            // above that, such a quest cannot be seeded at all. For a count of 3 a progress of 0
            // to 3 passes, and HasReceivedReward needs 3.
            const int32_t complete = values.empty() ? -1 : OstrelLib::LExtenstion::ToIntSafe(values[0], 1);
            if (quest.CurrentProgress < 0 || quest.CurrentProgress > complete)
                throw std::runtime_error(field + ": CurrentProgress " +
                                         std::to_string(quest.CurrentProgress) + " is outside 0 to " +
                                         std::to_string(complete));
            if (quest.HasReceivedReward && quest.CurrentProgress < complete)
                throw std::runtime_error(field + ": HasReceivedReward of a quest not completed");
        }
    }
}

// The faction's quests of today on the account's zone: the seeded ones in place of those drawn.
void SeedDailyQuests(Torka::Account& account, Torka::Faction faction,
                     const std::vector<Torka::DailyQuestItem>& quests)
{
    Torka::AccountFaction& part = account.GetOrCreateFactionData(faction);
    // The new record is made from the faction's arena, so SeedAccounts must set ArenaNum before it
    // calls this.
    if (!part.DailyQuest)
        part.DailyQuest = Torka::DailyQuest::New(account.TimeZone, part.ArenaNum, part.Faction);
    part.DailyQuest->LastUpdateDateNum = OstrelLib::LDateTime::TimeZoneDateNum(account.TimeZone);
    part.DailyQuest->QuestItems.clear();
    // Stored by id: a second quest of the same id would overwrite the first, which is why the
    // check refuses repeats.
    for (const Torka::DailyQuestItem& quest : quests)
        part.DailyQuest->QuestItems[quest.Id] = quest;
}

// Each value of `list` once, within lo to hi; the fault names `what`.
void CheckAttendanceList(const std::vector<int32_t>& list, int32_t lo, int32_t hi, const std::string& what)
{
    std::vector<int32_t> seen;
    for (int32_t n : list) {
        // When hi is below lo no value fits, so only an empty list passes. That is how a seed of 0
        // attended days is kept from naming a day taken.
        if (n < lo || n > hi)
            throw std::runtime_error(what + " " + std::to_string(n) + " is outside " + std::to_string(lo) +
                                     " to " + std::to_string(hi));
        if (std::find(seen.begin(), seen.end(), n) != seen.end())
            throw std::runtime_error(what + " " + std::to_string(n) + " is repeated");
        seen.push_back(n);
    }
}

// Each limit comes from a value checked before it: the days taken may not exceed the days
// attended, and the line rewards taken may not exceed the lines the opened slots complete. With
// Days 3, DaysTaken may hold 1, 2 and 3 once each.
void CheckAttendance(const Torka::TorkaGameData& data, const std::string& where, const TestAttendance& seed)
{
    const std::string what = where + ": Attendance:";
    if (seed.Days < 0 || seed.Days > 7)
        throw std::runtime_error(what + " Days " + std::to_string(seed.Days) + " is outside 0 to 7");
    CheckAttendanceList(seed.DaysTaken, 1, seed.Days, what + " DaysTaken day");
    if (seed.Tokens < 0)
        throw std::runtime_error(what + " Tokens " + std::to_string(seed.Tokens) + " is negative");
    // Preset 0 means that the seed names no board, so it needs no rows.
    if (seed.Preset != 0 &&
        std::none_of(data.AttendanceBingoRewardData.begin(), data.AttendanceBingoRewardData.end(),
                     [&](const auto& row) { return row && row->presetNum == seed.Preset; }))
        throw std::runtime_error(what + " Preset " + std::to_string(seed.Preset) + " has no board rows");
    CheckAttendanceList(seed.SlotsOpened, 1, 25, what + " SlotsOpened slot");
    // The slots were checked just above, so GetCompletedBingoLines gets distinct numbers from 1 to
    // 25.
    CheckAttendanceList(seed.LinesTaken, 1, Torka::Attendance::GetCompletedBingoLines(seed.SlotsOpened),
                        what + " LinesTaken count");
}

// The account's attendance as it stands today: its programmes kept, the seeded counts in place.
void SeedAttendance(Torka::Account& account, const TestAttendance& seed)
{
    // Only a missing record is set up from the account's creation date and zone; one already there
    // keeps what the seed does not cover.
    if (!account.Attendance) {
        account.Attendance = Torka::Attendance::New();
        account.Attendance->Init(account.CreateDateNum, account.TimeZone);
    }
    Torka::Attendance& record = *account.Attendance;
    record.AttendCount = seed.Days;
    record.LastUpdateDateNum = OstrelLib::LDateTime::TimeZoneDateNum(account.TimeZone);
    record.RewardReceivedDays = seed.DaysTaken;
    record.BingoToken = seed.Tokens;
    // Without a Preset the account stays on the board its record already has.
    if (seed.Preset != 0)
        record.BingoPreset = seed.Preset;
    record.RewardReceivedBingoSlots = seed.SlotsOpened;
    // Worked out from the slots and not read from the seed, so that it agrees with the slot list
    // and with the limit CheckAttendance used for LinesTaken.
    record.CompletedLineCount = Torka::Attendance::GetCompletedBingoLines(seed.SlotsOpened);
    record.RewardReceivedLineCount = seed.LinesTaken;
}

// A seed's box events checked against the tables; `where` names the account.
void CheckBoxEvents(const Torka::TorkaGameData& data, const std::string& where, const TestAccount& seed)
{
    for (const auto& [faction, events] : seed.BoxEvents) {
        const std::string what = where + ": BoxEvents: \"" + faction + "\"";
        PlayableFaction(faction, what);
        std::vector<std::string> seen;
        for (const Torka::BoxEventItem& event : events) {
            const std::string field = what + ": \"" + event.Id + "\"";
            // The table is searched row by row, because the event id is a field of the row and is
            // not compared with the map's key.
            if (std::none_of(data.BoxEventCommonData.begin(), data.BoxEventCommonData.end(),
                             [&](const auto& row) { return row.second && row.second->eventId == event.Id; }))
                throw std::runtime_error(field + " is no event of BoxEventCommonData");
            if (std::ranges::find(seen, event.Id) != seen.end())
                throw std::runtime_error(field + " is repeated");
            seen.push_back(event.Id);
            if (event.EventPoints < 0)
                throw std::runtime_error(field + ": EventPoints " + std::to_string(event.EventPoints) +
                                         " is negative");
            // The highest reward step of this event is the limit: rows of steps 1, 2 and 3 allow a
            // ClaimedRewardStep of 0 to 3. An event without reward rows leaves it at 0, so nothing
            // can be claimed.
            int32_t last = 0;
            for (const auto& [key, row] : data.BoxEventRewardData)
                if (row && row->eventId == event.Id)
                    last = std::max(last, row->rewardStep);
            if (event.ClaimedRewardStep < 0 || event.ClaimedRewardStep > last)
                throw std::runtime_error(field + ": ClaimedRewardStep " +
                                         std::to_string(event.ClaimedRewardStep) + " is outside 0 to " +
                                         std::to_string(last));
        }
    }
}

// The steps of achievement `id` in sheet order.
std::vector<const Torka::AchievementData*> AchievementSteps(const Torka::TorkaGameData& data, int32_t id)
{
    // The pointers lead into the rows of `data` and are valid as long as its table is unchanged.
    // An unknown id gives an empty list, which CheckAchievements uses as its test.
    std::vector<const Torka::AchievementData*> steps;
    for (const auto& row : data.AchievementData)
        if (row && row->id == id)
            steps.push_back(row.get());
    return steps;
}

// The leading steps of achievement `id` whose progress the account reaches.
int32_t CompletedAchievementSteps(const Torka::TorkaGameData& data, const Torka::Account& account, int32_t id)
{
    int32_t completed = 0;
    for (const Torka::AchievementData* row : AchievementSteps(data, id)) {
        // Counting stops at the first step not reached: for reached, reached, not reached, reached
        // the result is 2. Steps must therefore stand in the table from the first to the last.
        if (!Torka::Achievement::GetProgress(account, *row).Completed)
            break;
        ++completed;
    }
    return completed;
}

// Tests the rewarded steps against the steps that the seeded ad count completes, so that no reward
// is marked as taken for a step not reached.
void CheckAchievements(const Torka::TorkaGameData& data, const std::string& where,
                       const TestAchievements& seed)
{
    const std::string what = where + ": Achievements:";
    if (seed.AdsViewed < 0)
        throw std::runtime_error(what + " AdsViewed " + std::to_string(seed.AdsViewed) + " is negative");
    // A scratch account that holds nothing but the ad count. Achievements that measure something
    // else are judged as for an otherwise default account, whatever the seed gives the real one.
    Torka::Account measured;
    measured.AchieveMeasure.AdsCount = seed.AdsViewed;
    for (const auto& [id, rewarded] : seed.Rewarded) {
        if (AchievementSteps(data, id).empty())
            throw std::runtime_error(what + " Rewarded id " + std::to_string(id) +
                                     " has no AchievementData rows");
        const int32_t completed = CompletedAchievementSteps(data, measured, id);
        if (rewarded < 0 || rewarded > completed)
            throw std::runtime_error(what + " Rewarded " + std::to_string(rewarded) + " of achievement " +
                                     std::to_string(id) + " is outside 0 to its " +
                                     std::to_string(completed) + " completed steps");
    }
}

// The ads counted, and each named achievement's completed and rewarded steps.
void SeedAchievements(const Torka::TorkaGameData& data, Torka::Account& account, const TestAchievements& seed)
{
    // Set before the loop, because CompletedAchievementSteps reads the count from the account.
    account.AchieveMeasure.AdsCount = seed.AdsViewed;
    if (!account.Achievements2)
        account.Achievements2.emplace();
    for (const auto& [id, rewarded] : seed.Rewarded) {
        Torka::AchievementStepInfo info;
        // Counted on the account being seeded and not taken over from the check's scratch account.
        info.CompletedStep = CompletedAchievementSteps(data, account, id);
        // Both step numbers share one packed integer in the account's map, so they are always
        // written together.
        info.RewardReceivedStep = rewarded;
        (*account.Achievements2)[id] = info.PackToInt();
    }
}

// Claimed and Bought are matched to their tables by position: entry i belongs to row i. A shorter
// list is allowed and leaves the remaining rows out; a longer one is refused before a row is read.
void CheckWinterToken(const Torka::TorkaGameData& data, const std::string& where, const TestWinterToken& seed)
{
    const std::string what = where + ": WinterToken:";
    if (seed.Held < 0 || seed.Collected < 0)
        throw std::runtime_error(what + " Held and Collected must not be negative");
    if (seed.Claimed.size() > data.WinterTokenRewardData.size())
        throw std::runtime_error(what + " Claimed has more steps than WinterTokenRewardData's " +
                                 std::to_string(data.WinterTokenRewardData.size()));
    for (std::size_t i = 0; i < seed.Claimed.size(); ++i) {
        if (!seed.Claimed[i])
            continue;
        // Claimed steps must run without a gap from step 0. True, true, false passes; true, false,
        // true is refused at step 2.
        if (i > 0 && !seed.Claimed[i - 1])
            throw std::runtime_error(what + " Claimed step " + std::to_string(i) +
                                     " follows an unclaimed one");
        const auto& row = data.WinterTokenRewardData[i];
        // Measured by the tokens collected in all and not by those still held, so an account may
        // have spent tokens and keep its claims.
        if (!row || row->takeTokenCount > seed.Collected)
            throw std::runtime_error(what + " Claimed step " + std::to_string(i) + " is not reached by " +
                                     std::to_string(seed.Collected) + " tokens");
    }
    if (seed.Bought.size() > data.WinterTokenShopData.size())
        throw std::runtime_error(what + " Bought has more rows than WinterTokenShopData's " +
                                 std::to_string(data.WinterTokenShopData.size()));
    for (std::size_t i = 0; i < seed.Bought.size(); ++i) {
        const auto& row = data.WinterTokenShopData[i];
        // The row is tested before its buyableCount is read; an empty row allows no entry, not
        // even 0.
        if (seed.Bought[i] < 0 || !row || seed.Bought[i] > row->buyableCount)
            throw std::runtime_error(what + " Bought " + std::to_string(seed.Bought[i]) + " of row " +
                                     std::to_string(i) + " is outside 0 to its buyableCount");
    }
}

// The winter token record in the running event: the account joins it when it has not yet.
void SeedWinterToken(Torka::Account& account, const TestWinterToken& seed, const std::string& where)
{
    // Refreshed first, so that the question about the event in progress is asked of an up-to-date
    // account.
    Torka::EventInfo::RefreshAccountEvent(account);
    if (!account.CollectEvent)
        account.CollectEvent = Torka::CollectEvent::New();
    // This depends on the account and on the moment of seeding, so it is tested here and not in
    // CheckWinterToken, which sees only the seed and the tables.
    if (Torka::CollectEvent::GetTokenTypeInProgress(account) != Torka::CollectTokenType::WinterToken)
        throw std::runtime_error(where + ": WinterToken: no winterToken event is in progress");
    if (!account.CollectEvent->WinterTokenEvent)
        account.CollectEvent->WinterTokenEvent = Torka::WinterTokenEvent::New();
    Torka::WinterTokenEvent& record = *account.CollectEvent->WinterTokenEvent;
    record.Token = seed.Held;
    record.CollectedToken = seed.Collected;
    // Both loops end with the shorter list, so the sizes of the record's lists are never changed
    // and entries past the seeded ones keep their values.
    for (std::size_t i = 0; i < seed.Claimed.size() && i < record.ClaimedCollectRewards.size(); ++i)
        record.ClaimedCollectRewards[i] = seed.Claimed[i];
    for (std::size_t i = 0; i < seed.Bought.size() && i < record.ShopBuyCount.size(); ++i)
        record.ShopBuyCount[i] = seed.Bought[i];
}

// A corps the test accounts name: its name, faction and members (indexes of the file's accounts).
struct SeededCorps
{
    std::string Name;
    Torka::Faction Faction = Torka::Faction::none;
    std::vector<std::size_t> Members;
};

// The corps of the file's accounts by id, every entry and every corps checked.
std::map<std::string, SeededCorps> CheckSeededCorps(const Torka::TorkaGameData& data, const std::string& name,
                                                    const std::vector<TestAccount>& seeds, bool haveStore)
{
    // Works in two passes. The first checks each account's entry and gathers the members by corps
    // id; the second checks what holds for a corps as a whole, which is known only after the last
    // account, as that one may bring the name or the leader.
    std::map<std::string, SeededCorps> corps;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        if (!seeds[i].Corps)
            continue;
        const TestCorps& seed = *seeds[i].Corps;
        const std::string what = name + ": account " + std::to_string(i) + " (" + seeds[i].Id + "): Corps";
        // Without a store the corps would not be saved, yet the account would still be given its
        // CorpsId, so the seed is refused.
        if (!haveStore)
            throw std::runtime_error(what + ": this server keeps no corps");
        // Compared by character range and tested first, so FactionFromId is asked only about ids
        // made of digits.
        const bool digits = !seed.Id.empty() && std::all_of(seed.Id.begin(), seed.Id.end(),
                                                            [](char c) { return c >= '0' && c <= '9'; });
        if (!digits || Torka::Corps::FactionFromId(seed.Id) == Torka::Faction::none)
            throw std::runtime_error(what + ": Id \"" + seed.Id +
                                     "\" is not digits beginning with a faction's number (1 to 4)");
        if (!OstrelLib::LEnum<Torka::CorpsMemberRole>::NameOf(seed.Role))
            throw std::runtime_error(what + ": Role " + std::to_string(static_cast<int32_t>(seed.Role)) +
                                     " is no role (member, elder, coLeader, leader)");
        if (seed.Medals < 0)
            throw std::runtime_error(what + ": Medals " + std::to_string(seed.Medals) + " is negative");
        // The first member creates the entry, later ones join it. The member numbers point into
        // `seeds`, which must stay unchanged until the corps are stored.
        SeededCorps& entry = corps[seed.Id];
        entry.Faction = Torka::Corps::FactionFromId(seed.Id);
        entry.Members.push_back(i);
        // One member giving the name is enough. Names of "Alpha", none and "Alpha" agree, while
        // "Alpha" and "Beta" in one corps are refused.
        if (seed.Name.empty())
            continue;
        if (!IsCorpsName(seed.Name))
            throw std::runtime_error(what + ": Name \"" + seed.Name +
                                     "\" is no corps name of 2 to 15 characters");
        if (!entry.Name.empty() && entry.Name != seed.Name)
            throw std::runtime_error(what + ": Name \"" + seed.Name + "\" differs from \"" + entry.Name +
                                     "\" that another member gives corps " + seed.Id);
        entry.Name = seed.Name;
    }
    // Without the table the limit is 0, which the test below takes as no limit.
    const int32_t maxMembers = data.CorpsCommonData ? data.CorpsCommonData->corpsMemberMaxCount : 0;
    for (const auto& [id, entry] : corps) {
        const std::string what = name + ": corps " + id;
        if (entry.Name.empty())
            throw std::runtime_error(what + " has no Name");
        // The Corps of each member can be dereferenced, since only accounts that have one were
        // added to Members.
        const auto leaders = std::count_if(entry.Members.begin(), entry.Members.end(), [&](std::size_t i) {
            return seeds[i].Corps->Role == Torka::CorpsMemberRole::leader;
        });
        if (leaders != 1)
            throw std::runtime_error(what + " has " + std::to_string(leaders) + " leaders, not exactly 1");
        if (maxMembers > 0 && static_cast<int32_t>(entry.Members.size()) > maxMembers)
            throw std::runtime_error(what + " has " + std::to_string(entry.Members.size()) +
                                     " members, more than corpsMemberMaxCount " + std::to_string(maxMembers));
    }
    return corps;
}

// Stores the checked corps of the stored accounts, joined now, replacing stored corps of their ids.
void StoreSeededCorps(const std::map<std::string, SeededCorps>& seeded, const std::vector<TestAccount>& seeds,
                      const AccountStore& accounts, CorpsStore& store)
{
    // Runs after the accounts are saved, because the members are looked up in the store. The one
    // time taken here is the join time of all members.
    const int32_t now = OstrelLib::LDateTime::Now();
    for (const auto& [id, entry] : seeded) {
        StoredCorps stored;
        stored.Corps = std::make_shared<Torka::CorpsData>();
        auto core = std::make_shared<Torka::CorpsCoreInfo>();
        core->Id = id;
        core->Name = entry.Name;
        core->BadgeId = 1;
        core->Faction = entry.Faction;
        core->Region = "World";
        auto medals = std::make_shared<Torka::CorpsMedalInfo>();
        // The medals are filed under the season that is current at seeding.
        medals->SeasonNum = Torka::CorpsMedalUtil::GetSeasonNum();
        for (const std::size_t i : entry.Members) {
            const TestCorps& member = *seeds[i].Corps;
            const auto account = accounts.Find(seeds[i].Id);
            if (!account)
                continue;
            // AddMember comes first, because the next line expects the member's entry to exist:
            // `at` throws when it does not.
            core->AddMember(*account, member.Role);
            core->Members.at(account->Id)->RegisterTime = now;
            // The check has made sure of exactly one leader in each corps, so this is set once.
            if (member.Role == Torka::CorpsMemberRole::leader)
                core->LeaderId = account->Id;
            medals->AddMedal(account->Id, member.Medals);
        }
        // All five parts are filled in. Score, support and session records start empty, so no part
        // is left null.
        stored.Corps->CoreInfo = core;
        stored.Corps->ScoreInfo = std::make_shared<Torka::CorpsScoreInfo>();
        stored.Corps->MedalInfo = medals;
        stored.Corps->SupportInfo = std::make_shared<Torka::CorpsSupportInfo>();
        stored.Corps->SessionInfo = std::make_shared<Torka::CorpsSessionInfo>();
        store.Save(stored);
    }
}

// A seed's mails checked against the tables; `where` names the account.
void CheckMails(const Torka::TorkaGameData& data, const std::string& where,
                const std::vector<TestMail>& mails)
{
    // Maps each explicit mail id to its position in the list, so that the message about a repeat
    // can name the earlier mail.
    std::unordered_map<int32_t, std::size_t> ids;
    for (std::size_t m = 0; m < mails.size(); ++m) {
        const TestMail& mail = mails[m];
        const std::string what = where + ": Mails " + std::to_string(m);
        if (mail.Id < 0)
            throw std::runtime_error(what + ": Id " + std::to_string(mail.Id) + " is negative");
        // Id 0 asks for an id to be assigned and may occur many times; only positive ids must
        // differ.
        if (mail.Id > 0)
            if (const auto [at, fresh] = ids.emplace(mail.Id, m); !fresh)
                throw std::runtime_error(what + ": Id " + std::to_string(mail.Id) +
                                         " repeats that of Mails " + std::to_string(at->second));
        if (!OstrelLib::LEnum<Torka::MailType>::FromName(mail.Type))
            throw std::runtime_error(what + ": Type \"" + mail.Type +
                                     "\" is no mail type (General, Corps, GM, Vip, DailyQuest, MailEvent)");
        if (!mail.Faction.empty())
            PlayableFaction(mail.Faction, what + ": Faction \"" + mail.Faction + "\"");
        for (const auto& [field, amount] :
             {std::pair{"Gold", mail.Gold}, std::pair{"Gem", mail.Gem}, std::pair{"BoxCount", mail.BoxCount},
              std::pair{"DaysAgo", mail.DaysAgo}})
            if (amount < 0)
                throw std::runtime_error(what + ": " + field + " " + std::to_string(amount) + " is negative");
        // The key must be present and its row must not be empty, as either may be lacking.
        if (!mail.BoxKey.empty() &&
            (!data.RewardBoxList.contains(mail.BoxKey) || !data.RewardBoxList.find(mail.BoxKey)->second))
            throw std::runtime_error(what + ": BoxKey \"" + mail.BoxKey + "\" is no crate of RewardBoxList");
        // A BoxCount alone is no reward: gold, gems or a crate key must be there for one to have
        // been taken.
        if (mail.RewardTaken && mail.Gold == 0 && mail.Gem == 0 && mail.BoxKey.empty())
            throw std::runtime_error(what + ": RewardTaken of a mail without a reward");
    }
}

// The mails become the account's mail box, sent DaysAgo days before now; a mail without an Id gets the
// next id after the highest so far.
void SeedMails(Torka::Account& account, const std::vector<TestMail>& mails, int32_t now)
{
    // An existing mail box keeps its mails, apart from those whose id a seeded mail also has.
    if (!account.MailBox)
        account.MailBox = std::make_shared<Torka::MailBox>();
    Torka::MailBox& box = *account.MailBox;
    // All explicit ids are taken into account before any id is assigned. For mails with Ids 0 and
    // 7 LastMailId is 7 first, so the first mail gets 8; in a single pass it could be given an id
    // that a later mail names.
    for (const TestMail& mail : mails)
        box.LastMailId = std::max(box.LastMailId, mail.Id);
    for (const TestMail& seed : mails) {
        Torka::MailItem mail;
        mail.Id = seed.Id > 0 ? seed.Id : box.AssignNewId();
        // Dereferenced directly, because CheckMails has refused every unknown type and faction
        // name.
        mail.Type = *OstrelLib::LEnum<Torka::MailType>::FromName(seed.Type);
        mail.SendTime =
            Torka::ClampToInt32(int64_t{now} - int64_t{seed.DaysAgo} * OstrelLib::LDateTime::SecondsInDay);
        mail.Faction = seed.Faction.empty() ? Torka::Faction::none
                                            : *OstrelLib::LEnum<Torka::Faction>::FromName(seed.Faction);
        mail.Title = seed.Title;
        mail.Message = seed.Message;
        mail.Gold = seed.Gold;
        mail.Gem = seed.Gem;
        mail.BoxKey = seed.BoxKey;
        mail.BoxCount = seed.BoxCount;
        mail.RewardTaken = seed.RewardTaken;
        mail.PreventExpire = seed.PreventExpire;
        box.Items[mail.Id] = mail;
    }
}

}  // namespace

// Returns the number of accounts stored and throws a runtime_error for the first fault it meets.
// `corps` may be null as long as no seed names a corps. Some Seed functions read the global game
// data, so that must be loaded and match `data`.
int32_t SeedAccounts(const std::string& json, const std::string& name, const Torka::TorkaGameData& data,
                     LoginService& logins, AccountStore& accounts, CorpsStore* corps)
{
    std::vector<TestAccount> seeds;
    try {
        // A strict read; whatever exception it throws comes out as a runtime_error that begins
        // with the file's name.
        seeds =
            OstrelLib::LJson::FromJson<std::vector<TestAccount>>(json, true, OstrelLib::LJsonRead::Strict);
    } catch (const std::exception& e) {
        throw std::runtime_error(name + ": " + e.what());
    }
    // The whole file is checked before any account is stored: ids, levels and friends.
    const int32_t maxLevel = static_cast<int32_t>(data.FactionLevelData.size());
    // Maps each id to its position in the list. It finds repeats here and tells the friend check
    // later which ids the file defines.
    std::unordered_map<std::string, std::size_t> ids;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const TestAccount& seed = seeds[i];
        const std::string where = name + ": account " + std::to_string(i);
        // Slashes, backslashes and dots are refused, so an id cannot spell a path such as "../x".
        if (seed.Id.empty() || seed.Id.find_first_of("/\\.") != std::string::npos)
            throw std::runtime_error(where + " needs a plain Id, not \"" + seed.Id + "\"");
        if (const auto [at, fresh] = ids.emplace(seed.Id, i); !fresh)
            throw std::runtime_error(where + " repeats the Id \"" + seed.Id + "\" of account " +
                                     std::to_string(at->second));
        // Arena 0 is accepted without a row in ArenaData; any higher number needs one.
        if (seed.Arena < 0 ||
            (seed.Arena > 0 && !data.ArenaData.contains(static_cast<Torka::ArenaType>(seed.Arena))))
            throw std::runtime_error(where + " (" + seed.Id + "): Arena " + std::to_string(seed.Arena) +
                                     " is no arena of ArenaData");
        // The number of level rows is the highest level. With an empty table only the lower limit
        // holds.
        if (seed.FactionLevel < 1 || (maxLevel > 0 && seed.FactionLevel > maxLevel))
            throw std::runtime_error(where + " (" + seed.Id + "): FactionLevel " +
                                     std::to_string(seed.FactionLevel) + " is outside 1 to " +
                                     std::to_string(maxLevel));
        for (const auto& [category, presets] : seed.Skills) {
            // Skills belong to decks by category and position. A category with 2 decks may have up
            // to 2 skill lists; a third would have no deck to go with.
            const auto deck = seed.Decks.find(category);
            if (deck == seed.Decks.end() || presets.size() > deck->second.size())
                throw std::runtime_error(where + " (" + seed.Id + "): Skills of \"" + category +
                                         "\" name a preset without a deck");
            for (const auto& skills : presets)
                for (const std::string& skill : skills)
                    if (!IsSkillOf(data, skill, category))
                        throw std::runtime_error(where + " (" + seed.Id + "): \"" + skill +
                                                 "\" is no commander skill of \"" + category + "\"");
        }
        for (const auto& [field, amount] : {std::pair{"Gold", seed.Gold}, std::pair{"Gems", seed.Gems}})
            if (amount && *amount < 0)
                throw std::runtime_error(where + " (" + seed.Id + "): " + field + " " +
                                         std::to_string(*amount) + " is negative");
        for (const auto& [card, copies] : seed.Cards) {
            const std::string what = where + " (" + seed.Id + "): Cards: \"" + card + "\"";
            const bool known = data.BattleDatasheet && data.BattleDatasheet->CardData.contains(card) &&
                               data.BattleDatasheet->CardData.find(card)->second;
            if (!known)
                throw std::runtime_error(what + " is no card");
            // The variant is found by its name, anywhere in the id.
            if (card.find("_Ace") != std::string::npos)
                throw std::runtime_error(what + " is an Ace variant, not a card of the inventory");
            if (copies < 1)
                throw std::runtime_error(what + " needs at least 1 copy, not " + std::to_string(copies));
        }
        for (const auto& [faction, value] : seed.Tutorial) {
            const std::string what = where + " (" + seed.Id + "): Tutorial: \"" + faction + "\"";
            PlayableFaction(faction, what);
            if (value < 0)
                throw std::runtime_error(what + ": " + std::to_string(value) + " is negative");
            // The value is phase * 100 + step. 203 is step 3 of phase 2; 200 is refused because
            // its step is 0. A plain 0 skips this test and is always allowed.
            if (value > 0 && (value % 100 < 1 || !data.TutorialPhaseData.contains(value / 100)))
                throw std::runtime_error(what + ": " + std::to_string(value) +
                                         " names no step of a TutorialPhaseData phase");
        }
        for (const auto& [faction, challenge] : seed.Challenge) {
            const std::string what = where + " (" + seed.Id + "): Challenge: \"" + faction + "\"";
            const auto known = OstrelLib::LEnum<Torka::Faction>::FromName(faction);
            if (!known || *known == Torka::Faction::none)
                throw std::runtime_error(what + " is no faction (US, GE, SU or GO)");
            if (challenge.Medals < 0)
                throw std::runtime_error(what + ": Medals " + std::to_string(challenge.Medals) +
                                         " is negative");
            // Runs are checked before the test for Open, because a seed may have runs without a
            // rotation.
            for (const auto& [id, run] : challenge.Runs)
                CheckRun(data, what + ": Runs: \"" + id + "\"", id, run);
            if (challenge.Open.empty())
                continue;
            if (!data.ChallengeData.contains(challenge.Open) ||
                !data.ChallengeData.find(challenge.Open)->second)
                throw std::runtime_error(what + ": Open \"" + challenge.Open + "\" is no challenge");
            // At least 0 hours before and 1 hour after keep the moment of seeding inside the
            // window.
            if (challenge.OpenHoursBefore < 0 || challenge.OpenHoursAfter < 1)
                throw std::runtime_error(what + ": the window from " +
                                         std::to_string(challenge.OpenHoursBefore) + " hours before to " +
                                         std::to_string(challenge.OpenHoursAfter) +
                                         " hours after the start is not open at the start");
        }
        // Without BasicRewardData the limit is 0, so a seed can then have no free crates.
        // SeedCrates skips them in that case too.
        const int32_t keep = data.BasicRewardData ? data.BasicRewardData->keepCount : 0;
        for (const auto& [faction, crates] : seed.Crates) {
            const std::string what = where + " (" + seed.Id + "): Crates: \"" + faction + "\"";
            const auto known = OstrelLib::LEnum<Torka::Faction>::FromName(faction);
            if (!known || *known == Torka::Faction::none)
                throw std::runtime_error(what + " is no faction (US, GE, SU or GO)");
            // Shared by all crate fields below; `field` tells in the message which one named the
            // unknown key.
            const auto crate = [&](const std::string& key, const std::string& field) {
                if (!data.RewardBoxList.contains(key) || !data.RewardBoxList.find(key)->second)
                    throw std::runtime_error(what + ": " + field + " \"" + key +
                                             "\" is no crate of RewardBoxList");
            };
            // SeedCrates uses the position as the index into BoxList, so the number of slots has
            // to be limited here.
            if (crates.Slots.size() > static_cast<std::size_t>(Torka::RewardBoxInfo::MaxBoxCount))
                throw std::runtime_error(what + ": " + std::to_string(crates.Slots.size()) +
                                         " Slots, more than " +
                                         std::to_string(Torka::RewardBoxInfo::MaxBoxCount));
            for (std::size_t s = 0; s < crates.Slots.size(); ++s) {
                const TestCrateSlot& slot = crates.Slots[s];
                const std::string field = "Slots " + std::to_string(s);
                if (slot.Key.empty())
                    continue;
                crate(slot.Key, field);
                if (slot.Status != "Locked" && slot.Status != "Opening" && slot.Status != "Opened")
                    throw std::runtime_error(what + ": " + field + ": Status \"" + slot.Status +
                                             "\" is not Locked, Opening or Opened");
                // 0 minutes are fine for a locked crate, which then takes its full unlock time,
                // and for an opened one. An opening crate needs time left, or it would be due at
                // once.
                if (slot.RemainMinutes < 0 || (slot.Status == "Opening" && slot.RemainMinutes == 0))
                    throw std::runtime_error(what + ": " + field + ": RemainMinutes " +
                                             std::to_string(slot.RemainMinutes) + " is no time left");
            }
            if (crates.FreeBoxes < 0 || crates.FreeBoxes > keep)
                throw std::runtime_error(what + ": FreeBoxes " + std::to_string(crates.FreeBoxes) +
                                         " is outside 0 to " + std::to_string(keep));
            for (const auto& [field, amount] :
                 {std::pair{"Medals", crates.Medals}, std::pair{"AdsViewed", crates.AdsViewed}})
                if (amount < 0)
                    throw std::runtime_error(what + ": " + field + " " + std::to_string(amount) +
                                             " is negative");
            for (const std::string& key : crates.Pending)
                crate(key, "Pending");
            // A choice or re-openable crate is no draft: the draft picks settle that one.
            const auto noDraft = [&](const std::string& key, const std::string& field) {
                // Must come first: it makes sure of the key and its row before `at` reads isDraft
                // from it.
                crate(key, field);
                if (data.RewardBoxList.at(key)->isDraft)
                    throw std::runtime_error(what + ": " + field + ": \"" + key + "\" is a draft crate");
            };
            for (const auto& [key, swaps] : crates.Choice) {
                noDraft(key, "Choice");
                if (swaps < 1)
                    throw std::runtime_error(what + ": Choice \"" + key + "\": " + std::to_string(swaps) +
                                             " swaps, fewer than 1");
            }
            for (const std::string& key : crates.Reopen)
                noDraft(key, "Reopen");
            if (!crates.LastBoxResult.empty())
                crate(crates.LastBoxResult, "LastBoxResult");
            if (crates.LastBoxSkin != 0) {
                const std::string skin = what + ": LastBoxSkin " + std::to_string(crates.LastBoxSkin);
                // The skin is written into the last crate result, so without one it would have no
                // place.
                if (crates.LastBoxResult.empty())
                    throw std::runtime_error(skin + " needs a LastBoxResult");
                const auto row = data.SkinData.find(crates.LastBoxSkin);
                if (row == data.SkinData.end() || !row->second)
                    throw std::runtime_error(skin + " is no skin of SkinData");
                // The skin's faction is that of its card, compared by number with the faction the
                // crates are seeded for.
                if (Torka::BattleUtil::GetUnitFactionPrefix(row->second->cardId) !=
                    static_cast<Torka::UnitFaction>(*known))
                    throw std::runtime_error(skin + " is a skin of \"" + row->second->cardId +
                                             "\", no card of " + faction);
            }
        }
    }
    // A second pass over the seeds for the remaining records; it too finishes for all of them
    // before the first account is built.
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const TestAccount& seed = seeds[i];
        const std::string where = name + ": account " + std::to_string(i);
        for (const auto& [faction, shop] : seed.Shop) {
            const std::string what = where + " (" + seed.Id + "): Shop: \"" + faction + "\"";
            const auto known = OstrelLib::LEnum<Torka::Faction>::FromName(faction);
            if (!known || *known == Torka::Faction::none)
                throw std::runtime_error(what + " is no faction (US, GE, SU or GO)");
            if (shop.CardShop.size() > 6)
                throw std::runtime_error(what + ": " + std::to_string(shop.CardShop.size()) +
                                         " CardShop slots, more than 6");
            for (std::size_t s = 0; s < shop.CardShop.size(); ++s) {
                const Torka::CardShopInfo::Slot& slot = shop.CardShop[s];
                const std::string field = what + ": CardShop " + std::to_string(s);
                using Torka::CardShopType;
                // Only for this type is ItemId looked up as a card; the crate types below read the
                // same field as part of a crate key.
                if ((slot.Type == CardShopType::chargedCard) &&
                    (!data.BattleDatasheet || !data.BattleDatasheet->CardData.contains(slot.ItemId)))
                    throw std::runtime_error(field + ": \"" + slot.ItemId + "\" is no card");
                if (slot.Type == CardShopType::chargedBox || slot.Type == CardShopType::freeBox) {
                    // The crate key is built from the arena and the item, so the same ItemId can
                    // be valid for one seeded arena and unknown for another.
                    const std::string key =
                        Torka::RewardBoxData::Key(static_cast<Torka::ArenaType>(seed.Arena), slot.ItemId);
                    if (!data.RewardBoxList.contains(key))
                        throw std::runtime_error(field + ": \"" + key + "\" is no crate of RewardBoxList");
                }
                // Compares by the order of the enum: freeBox and every type after it count as
                // free. A type added to CardShopType must be placed with that in mind.
                if (slot.Type >= CardShopType::freeBox && slot.Count < 0)
                    throw std::runtime_error(field + ": a free slot's Count " + std::to_string(slot.Count) +
                                             " is negative");
            }
            if (shop.BoxAdHoursAgo && *shop.BoxAdHoursAgo < 0)
                throw std::runtime_error(what + ": BoxAdHoursAgo " + std::to_string(*shop.BoxAdHoursAgo) +
                                         " is negative");
        }
        CheckDealsAndPasses(data, where + " (" + seed.Id + ")", seed);
        CheckDailyQuests(data, where + " (" + seed.Id + ")", seed);
        if (seed.Attendance)
            CheckAttendance(data, where + " (" + seed.Id + ")", *seed.Attendance);
        CheckBoxEvents(data, where + " (" + seed.Id + ")", seed);
        if (seed.Achievements)
            CheckAchievements(data, where + " (" + seed.Id + ")", *seed.Achievements);
        if (seed.WinterToken)
            CheckWinterToken(data, where + " (" + seed.Id + ")", *seed.WinterToken);
        CheckMails(data, where + " (" + seed.Id + ")", seed.Mails);
    }
    // Needs all seeds at once, as the members of a corps may stand anywhere in the file. The
    // result is kept until the accounts are stored.
    const std::map<std::string, SeededCorps> seededCorps =
        CheckSeededCorps(data, name, seeds, corps != nullptr);
    // A loop of its own, because a friend may stand further down the file and `ids` is complete
    // only now. An account already in the store will do as well.
    for (std::size_t i = 0; i < seeds.size(); ++i)
        for (const std::string& id : seeds[i].Friends)
            if (!id.empty() && id != seeds[i].Id && !ids.contains(id) && !accounts.Find(id))
                throw std::runtime_error(name + ": account " + std::to_string(i) + " (" + seeds[i].Id +
                                         "): friend \"" + id + "\" is no account");
    int32_t stored = 0;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const TestAccount& seed = seeds[i];
        const std::string where = name + ": account " + std::to_string(i);
        // Each test account starts as the login service's ordinary new account; the seed then
        // overwrites its id and the fields below.
        auto account = logins.NewAccount(0);
        account->Id = seed.Id;
        account->UserName = seed.Name;
        account->SetAccountFlag(Torka::AccountFlag::Renamed, seed.Renamed);
        // Every faction the new account has gets the same level, score and arena. This comes
        // before the other steps because quests and crates are drawn from a faction that should
        // already have its arena.
        for (auto& [faction, part] : account->Factions) {
            part->FactionLevel.Level = seed.FactionLevel;
            part->SkillScore = seed.SkillScore;
            part->ArenaNum = static_cast<Torka::ArenaType>(seed.Arena);
            // League data is made only when one of these two members is given, so a plain seed
            // leaves LeagueInfo as the new account has it.
            if (seed.PrevSeasonScore > 0) {
                if (!part->LeagueInfo)
                    part->LeagueInfo = std::make_shared<Torka::LeagueInfo>();
                part->LeagueInfo->PrevSkillScore = seed.PrevSeasonScore;
            }
            if (!seed.SeasonReward.empty()) {
                if (!part->LeagueInfo)
                    part->LeagueInfo = std::make_shared<Torka::LeagueInfo>();
                part->LeagueInfo->SeasonReward = seed.SeasonReward;
            }
        }
        for (const auto& [category, presets] : seed.Decks) {
            // The commander's faction is looked up by category. With no match, or no battle
            // tables, it stays none and the seed is refused below.
            Torka::Faction faction = Torka::Faction::none;
            if (data.BattleDatasheet)
                for (const auto& [key, row] : data.BattleDatasheet->CmdrCategoryData)
                    if (row && row->category == category)
                        faction = row->faction;
            const auto part = account->Factions.find(faction);
            if (part == account->Factions.end())
                throw std::runtime_error(where + " (" + seed.Id + "): \"" + category +
                                         "\" names no commander");
            auto cmdr = part->second->GetCmdr(category);
            // A commander the account does not have yet is added, so a seed can give decks to any
            // commander of an opened faction.
            if (!cmdr) {
                cmdr = std::make_shared<Torka::CmdrData>();
                part->second->CmdrData.emplace(category, cmdr);
            }
            // The list only grows: with 5 presets there and 2 seeded, presets 2 to 4 keep their
            // decks.
            cmdr->DeckData.resize(std::max(cmdr->DeckData.size(), presets.size()));
            for (std::size_t preset = 0; preset < presets.size(); ++preset) {
                auto deck = std::make_shared<Torka::DeckData>();
                deck->Category = category;
                deck->Cards = presets[preset];
                // A preset without a skill list of its own keeps the Skills a new deck starts
                // with.
                if (const auto skills = seed.Skills.find(category);
                    skills != seed.Skills.end() && preset < skills->second.size())
                    deck->Skills = skills->second[preset];
                cmdr->DeckData[preset] = deck;
            }
        }
        // Set before SeedCrates, which pays its last crate result out to the account, so the final
        // totals can differ from the seeded ones.
        if (seed.Gold)
            account->TotalGold = *seed.Gold;
        if (seed.Gems)
            account->TotalGem = *seed.Gems;
        for (const auto& [card, copies] : seed.Cards) {
            // Null when the card's unit faction is none or its faction is not opened, so the
            // outcome depends on the account and not on the tables alone.
            auto* inven = InventoryOf(*account, card);
            if (!inven)
                throw std::runtime_error(where + " (" + seed.Id + "): Cards: \"" + card +
                                         "\" belongs to no inventory of the account");
            AddCopies(data, *inven, card, copies);
        }
        // In these loops `name` is a faction's name and hides the file name of the parameter;
        // `where` was put together beforehand and still holds the file's. The enum lookups need no
        // test, as the checks have passed each name.
        for (const auto& [name, challenge] : seed.Challenge)
            SeedChallenge(*account, *OstrelLib::LEnum<Torka::Faction>::FromName(name), challenge);
        for (const auto& [name, crates] : seed.Crates)
            SeedCrates(*account, *OstrelLib::LEnum<Torka::Faction>::FromName(name), crates);
        // A faction the account has not opened is passed over here, while the Seed functions
        // around it create the faction's data when it is missing.
        for (const auto& [name, value] : seed.Tutorial)
            if (Torka::AccountFaction* part =
                    account->GetFactionData(*OstrelLib::LEnum<Torka::Faction>::FromName(name)))
                part->TutorialPhaseStep = value;
        for (const auto& [name, shop] : seed.Shop)
            SeedShop(*account, *OstrelLib::LEnum<Torka::Faction>::FromName(name), shop);
        for (const auto& [name, deals] : seed.Deals)
            SeedDeals(*account, *OstrelLib::LEnum<Torka::Faction>::FromName(name), deals);
        for (const auto& [name, passes] : seed.Passes)
            SeedPasses(*account, *OstrelLib::LEnum<Torka::Faction>::FromName(name), passes);
        for (const auto& [name, quests] : seed.DailyQuests)
            SeedDailyQuests(*account, *OstrelLib::LEnum<Torka::Faction>::FromName(name), quests);
        if (seed.Attendance)
            SeedAttendance(*account, *seed.Attendance);
        for (const auto& [name, events] : seed.BoxEvents) {
            Torka::AccountFaction& part =
                account->GetOrCreateFactionData(*OstrelLib::LEnum<Torka::Faction>::FromName(name));
            if (!part.BoxEventInfo)
                part.BoxEventInfo = std::make_shared<Torka::BoxEventInfo>();
            // Replaces an event of the same id and leaves others in place.
            for (const Torka::BoxEventItem& event : events)
                part.BoxEventInfo->BoxEvents[event.Id] = event;
        }
        if (seed.Achievements)
            SeedAchievements(data, *account, *seed.Achievements);
        if (seed.WinterToken)
            SeedWinterToken(*account, *seed.WinterToken, where + " (" + seed.Id + ")");
        // The tie goes one way: only this account's list is changed, so two test accounts are
        // friends of each other only when both name the other.
        for (const std::string& id : seed.Friends) {
            if (id.empty() || id == seed.Id)
                throw std::runtime_error(where + " (" + seed.Id + "): friend \"" + id +
                                         "\" must be another account");
            if (!account->FriendsManager)
                account->FriendsManager = Torka::FriendsManager::New();
            auto& friends = account->FriendsManager->MyFriends;
            // A friend named twice is kept once, as is one the account already has.
            if (std::find(friends.begin(), friends.end(), id) == friends.end())
                friends.push_back(id);
        }
        if (!seed.Mails.empty())
            SeedMails(*account, seed.Mails, static_cast<int32_t>(OstrelLib::LDateTime::Now()));
        // This is the account's side of the membership; the corps record with its member list
        // follows after the loop. The faction comes from the corps id, so the link lands in the
        // matching faction.
        if (seed.Corps)
            account->GetOrCreateFactionData(Torka::Corps::FactionFromId(seed.Corps->Id)).CorpsId =
                seed.Corps->Id;
        // Saved once, after every step that changes the account. The developer mark and ban tag go
        // to the login service by id and are not set on the account.
        accounts.Save(*account);
        logins.MarkDeveloper(seed.Id, seed.Developer);
        logins.SetBanTag(seed.Id, seed.BanTag);
        ++stored;
    }
    // Has to follow the loop, since a member missing from the store is left out of its corps.
    if (corps)
        StoreSeededCorps(seededCorps, seeds, accounts, *corps);
    return stored;
}

}  // namespace TorkaServer
