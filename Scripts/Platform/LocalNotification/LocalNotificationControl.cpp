/*
 * Turns the account's state and the data sheets into reminders scheduled on the device. A routine
 * calls UpdateNotification once a minute, which keeps one NotificationData per faction and runs
 * its rules. A rule typically works out when its reminder is due, does nothing when that matches
 * the recorded time, and otherwise schedules it or cancels the pending one. Records and pending
 * notifications have to change together, because a record left behind by a cancelled reminder
 * would keep it from being scheduled again. The event records are shared by all factions; the
 * other records belong to one.
 */
#include "Scripts/Platform/LocalNotification/LocalNotificationControl.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/LocalNotifications.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"

#include <chrono>
#include <cstdlib>
#include <fmt/format.h>

namespace Torka {

namespace {

using OstrelLib::LDateTime;
using OstrelLib::LMath;

// A due time within about this many seconds of the recorded one counts as unchanged, so a small
// shift does not schedule the reminder again.
constexpr int32_t kMatchMarginSec = 10;
constexpr NotiId kEventSlots[] = {NotiId::Event1, NotiId::Event2, NotiId::Event3,
                                  NotiId::Event4, NotiId::Event5, NotiId::Event6};

// Without a string table the key itself becomes the text, so the reminder still carries a message.
std::string Text(std::string_view key, const OstrelLib::IStringParam* param = nullptr)
{
    TorkaString* strings = String();
    return strings != nullptr ? strings->Get(key, param) : std::string(key);
}

// The text of the two keys joined by a dot.
std::string Text(std::string_view key1, std::string_view key2, const OstrelLib::IStringParam* param = nullptr)
{
    TorkaString* strings = String();
    return strings != nullptr ? strings->Get(key1, key2, param) : std::string(key1) + "." + std::string(key2);
}

bool Matches(int32_t recorded, int32_t time)
{
    return LMath::IsApproxEqual(recorded, time, kMatchMarginSec);
}

// "20200315_18:30": the date number before the first underscore, hour and minute around the first colon
// after it. False for a text of another form.
bool ParseEventStart(const std::string& text, int32_t timeZone, int32_t& start)
{
    const size_t underscore = text.find('_');
    const size_t colon = underscore == std::string::npos ? std::string::npos : text.find(':', underscore);
    if (colon == std::string::npos)
        return false;
    char* end = nullptr;
    const long date = std::strtol(text.c_str(), &end, 10);
    const long hour = std::strtol(text.c_str() + underscore + 1, nullptr, 10);
    const long minute = std::strtol(text.c_str() + colon + 1, nullptr, 10);
    // For "20200315_18:30" this adds 18 * 3600 + 30 * 60 = 66600 seconds to the start of 15 March
    // 2020 in the given time zone.
    start = LDateTime::DateNumToSec(static_cast<int32_t>(date), timeZone) +
            static_cast<int32_t>(hour) * 3600 + static_cast<int32_t>(minute) * 60;
    // The date number has to end exactly at the underscore. The output is already written by then,
    // so a caller may use it only when the result is true.
    return end == text.c_str() + underscore;
}

// Takes an absolute game time and hands the service the delay from now. The rules compare the time
// with the clock before calling, so the delay is not meant to be negative.
void ScheduleAt(Faction faction, NotiId id, int32_t at, const std::string& message)
{
    LocalNotificationControl::NotificationSetSchedule(NotificationData::GetNotiChannel(id),
                                                      NotificationData::GetNotiId(faction, id), message,
                                                      at - LDateTime::Now());
}

}  // namespace

// The kinds stay below 100, so two factions never share an id: a faction of value 2 gets 211 for
// ShopBoxAdsCool (11). Scheduling and cancelling both build the id here and so address the same
// notification.
int32_t NotificationData::GetNotiId(Faction faction, NotiId id)
{
    return static_cast<int32_t>(faction) * 100 + static_cast<int32_t>(id);
}

std::string NotificationData::GetNotiChannel(NotiId id)
{
    return OstrelLib::LEnum<NotiId>::ToString(id);
}

std::string NotificationData::GetFactionPrefix(Faction faction)
{
    return Text("System.Faction", OstrelLib::LEnum<Faction>::ToString(faction) + "Title") + ": ";
}

// Forgets what was scheduled without cancelling anything on the device;
// ClearAllScheduledNotification does that first. The event map is static, so resetting one faction
// clears it for all.
void NotificationData::NotificationDataReset()
{
    mQueuedRewardBox.reset();
    mRewardNotOpenScheduleSec = 0;
    mCorpReqCardScheduleSec = 0;
    mShopBoxAdsSec = 0;
    mTorkaPassSec = 0;
    mCommanderPassSec = 0;
    mSpecialDealScheduleSec = {};
    mStartEventId.clear();
}

void NotificationData::NotificationDataUpdate(const Account& account, const AccountFaction& faction)
{
    UpdateEvent(account);
    UpdateShopBoxAds(faction);
    UpdateRewardBox(faction);
    UpdateCorpsReqCard(faction);
    UpdateSpecialDeal(faction, 0);
    UpdateSpecialDeal(faction, 1);
    UpdateTorkaPass(faction);
    UpdateCommanderPass(faction);
}

void NotificationData::UpdateEvent(const Account& account)
{
    const auto& data = GameData();
    if (data == nullptr)
        return;
    const int32_t now = LDateTime::Now();
    // A slot is free unless an event scheduled under it has not started yet: reusing it would replace
    // that event's reminder.
    auto slotTaken = [](NotiId slot) {
        for (const auto& [key, taken] : mStartEventId)
            if (taken == slot)
                return true;
        return false;
    };
    // Moves only forward through the slots during one pass, so a slot handed out to one row is not
    // offered to the next.
    size_t next = 0;
    for (const auto& [key, row] : data->EventData) {
        if (row == nullptr || row->pushAlarmString.empty())
            continue;
        int32_t start = 0;
        if (!ParseEventStart(row->startTime, account.TimeZone, start))
            continue;
        // A started event gives up its slot, which a later row or a later pass can then use. One
        // starting exactly now still counts as upcoming.
        if (start < now) {
            mStartEventId.erase(row->id);
            continue;
        }
        // Also true when another faction scheduled the event earlier in the same update, which
        // keeps it to one reminder per account.
        if (mStartEventId.contains(row->id))
            continue;
        while (next < std::size(kEventSlots) && slotTaken(kEventSlots[next]))
            ++next;
        // With all six slots held by upcoming events the remaining rows wait for a later pass.
        if (next >= std::size(kEventSlots))
            break;
        const NotiId slot = kEventSlots[next++];
        // The reminder fires 10 seconds after the start, under the id of whichever faction's pass
        // reached the event first.
        LocalNotificationControl::NotificationSetSchedule(GetNotiChannel(slot), GetNotiId(mFaction, slot),
                                                          Text(row->pushAlarmString), start - now + 10);
        mStartEventId.insert_or_assign(row->id, slot);
    }
}

void NotificationData::UpdateShopBoxAds(const AccountFaction& faction)
{
    const int32_t id = GetNotiId(mFaction, NotiId::ShopBoxAdsCool);
    const int32_t now = LDateTime::Now();
    if (faction.ShopBoxAdsViewTime != 0) {
        const auto& data = GameData();
        std::shared_ptr<BoxShopData> row;
        if (data != nullptr)
            for (const auto& [key, candidate] : data->BoxShopData)
                if (candidate != nullptr && candidate->arena == faction.ArenaNum &&
                    candidate->buyToAdCoolTime > 0) {
                    // The first row for the faction's arena that has a cool-down decides; later
                    // matches are not looked at.
                    row = candidate;
                    break;
                }
        if (row == nullptr)
            return;
        // The cool-down is in hours: an ad viewed at 1000 with a cool-down of 4 is due at 1000 +
        // 14400 = 15400.
        const int32_t due = faction.ShopBoxAdsViewTime + row->buyToAdCoolTime * 3600;
        if (now < due) {
            if (Matches(mShopBoxAdsSec, due))
                return;
            mShopBoxAdsSec = due;
            OstrelLib::LStringParam param("ProductName", Text("Box.Name", row->grade));
            ScheduleAt(mFaction, NotiId::ShopBoxAdsCool, due,
                       GetFactionPrefix(mFaction) + Text(row->buyToAdPushAlarmString, &param));
            return;
        }
    }
    // Reached when no ad view is recorded or the cool-down is over. The check on the record avoids
    // a cancel call on each later pass.
    if (mShopBoxAdsSec > 0) {
        mShopBoxAdsSec = 0;
        LocalNotificationControl::ClearScheduledNotification(id);
    }
}

// Two reminders share the RewardBox id: "the opening crate is ready" and "locked crates are
// waiting". An opening crate takes precedence, and the records tell which of the two was scheduled
// last.
void NotificationData::UpdateRewardBox(const AccountFaction& faction)
{
    const int32_t id = GetNotiId(mFaction, NotiId::RewardBox);
    if (faction.RewardBoxInfo == nullptr)
        return;
    const RewardBoxInfo& boxes = *faction.RewardBoxInfo;
    if (const auto opening = boxes.GetOpeningBox()) {
        // Compares the box object and not its contents, so a box replaced by a new object is
        // scheduled again even with the same data.
        if (opening == mQueuedRewardBox)
            return;
        mQueuedRewardBox = opening;
        // Clearing the other record lets the waiting reminder be scheduled afresh once no crate is
        // opening.
        mRewardNotOpenScheduleSec = 0;
        const auto row = DataUtil::GetRewardBoxDataByKey(opening->BoxKey);
        OstrelLib::LStringParam param("Crate", Text("Box.Name", row != nullptr ? row->grade : std::string()));
        LocalNotificationControl::NotificationSetSchedule(GetNotiChannel(NotiId::RewardBox), id,
                                                          GetFactionPrefix(mFaction) +
                                                              Text("PushAlarm.Crate.Unlock", &param),
                                                          opening->GetRemainTimeForOpen() + 10);
        return;
    }
    // Nothing is opening and nothing is locked, so whichever reminder was recorded is withdrawn,
    // once.
    if (boxes.CountLockedBoxes() == 0) {
        if (mQueuedRewardBox == nullptr && mRewardNotOpenScheduleSec == 0)
            return;
        mQueuedRewardBox.reset();
        mRewardNotOpenScheduleSec = 0;
        LocalNotificationControl::ClearScheduledNotification(id);
        return;
    }
    if (!faction.HaveTorkaPass()) {
        const int32_t due = LDateTime::Now() + RewardBoxNotOpenNotiSec;
        // Moves the reminder ahead of the clock while updates keep coming. Scheduled at 1000 it is
        // due at 1300; at 1060 the new time 1360 equals 1300 + 60 and the old one stays, at 1061
        // it is moved to 1361. It therefore comes due some minutes after the updates stop.
        if (mRewardNotOpenScheduleSec + 60 >= due)
            return;
        mQueuedRewardBox.reset();
        mRewardNotOpenScheduleSec = due;
        ScheduleAt(mFaction, NotiId::RewardBox, due,
                   GetFactionPrefix(mFaction) + Text("PushAlarm.Crate.NotOpen"));
        return;
    }
    // Holders of the pass are not reminded of locked crates, so anything pending under this id is
    // withdrawn.
    LocalNotificationControl::ClearScheduledNotification(id);
}

void NotificationData::UpdateCorpsReqCard(const AccountFaction& faction)
{
    const auto& data = GameData();
    if (faction.RequestCardTime != 0 && data != nullptr && data->CorpsCommonData != nullptr) {
        // The term is in minutes: with 30 the next request is possible 1800 seconds after the last
        // one.
        const int32_t due = faction.RequestCardTime + data->CorpsCommonData->requestCardTermMin * 60;
        if (LDateTime::Now() < due) {
            if (Matches(mCorpReqCardScheduleSec, due))
                return;
            mCorpReqCardScheduleSec = due;
            ScheduleAt(mFaction, NotiId::CorpsReqCard, due,
                       GetFactionPrefix(mFaction) + Text("PushAlarm.Corps.RequestAvailable"));
            return;
        }
    }
    // The next request is already possible or there is nothing to wait for; both the record and
    // the reminder go.
    if (mCorpReqCardScheduleSec > 0) {
        mCorpReqCardScheduleSec = 0;
        LocalNotificationControl::ClearScheduledNotification(GetNotiId(mFaction, NotiId::CorpsReqCard));
    }
}

void NotificationData::UpdateSpecialDeal(const AccountFaction& faction, int32_t slot)
{
    const NotiId noti = slot == 0 ? NotiId::SpecialDeal1 : NotiId::SpecialDeal2;
    // A reference, so the assignments below update this slot's own record. Only slots 0 and 1
    // exist; at() throws for another.
    int32_t& recorded = mSpecialDealScheduleSec.at(static_cast<size_t>(slot));
    const auto& data = GameData();
    const auto& deals = faction.SpecialDealInfo4;
    std::shared_ptr<SpecialDealData> row;
    std::shared_ptr<SpecialDealInfo> deal;
    if (deals && static_cast<size_t>(slot) < deals->size())
        deal = (*deals)[static_cast<size_t>(slot)];
    if (deal != nullptr && !deal->DisplayDeal.empty() && data != nullptr)
        if (const auto it = data->SpecialDealData.find(deal->DisplayDeal); it != data->SpecialDealData.end())
            row = it->second;
    const int32_t now = LDateTime::Now();
    if (row != nullptr) {
        // A new-account deal counts from the date in its condition value, read in time zone 0;
        // other deals count from when they were displayed to this faction.
        const int32_t start = row->condition == SpecialDealCondition::newAccount
                                  ? LDateTime::DateNumToSec(std::atoi(row->conditionValue.c_str()), 0)
                                  : deal->DisplayStartTime;
        // Due two hours before the end: a deal of 24 hours gives start + 86400 - 7200, which is 22
        // hours in. A deal of two hours or less is due no later than its start, so once it has
        // started it gets no reminder.
        const int32_t due = start + row->duration * 3600 - SpecialDealNotiEndSec;
        if (now < due) {
            if (Matches(recorded, due))
                return;
            recorded = due;
            OstrelLib::LStringParam param("ProductName", Text("SpecialDeal.Title", row->titleString));
            TorkaString* strings = String();
            // The time left is the fixed two hours and not the time from now, because the player
            // reads the text when the reminder fires.
            param.Add("TimeLeft",
                      strings != nullptr ? strings->RemainTimeStr(SpecialDealNotiEndSec, true) : "");
            ScheduleAt(mFaction, noti, due,
                       GetFactionPrefix(mFaction) + Text("PushAlarm.Shop.SellEnd", &param));
            return;
        }
    }
    // The deal ended, changed or is gone: its reminder must not fire any more.
    if (recorded != 0)
        LocalNotificationControl::ClearScheduledNotification(GetNotiId(mFaction, noti));
    recorded = 0;
}

// Shared rule of both passes; the caller supplies the record, kind and text key. A renewal moves
// the end time beyond the match margin, and the new reminder goes out under the same id. A missing
// pass arrives as not held with an end time of 0.
void NotificationData::UpdatePass(bool held, int32_t endSec, int32_t& recorded, NotiId id,
                                  const char* textKey)
{
    if (held && endSec >= LDateTime::Now()) {
        if (Matches(recorded, endSec))
            return;
        recorded = endSec;
        ScheduleAt(mFaction, id, endSec, GetFactionPrefix(mFaction) + Text(textKey));
        return;
    }
    // Runs on each pass without a valid pass, whether or not something was recorded.
    recorded = 0;
    LocalNotificationControl::ClearScheduledNotification(GetNotiId(mFaction, id));
}

void NotificationData::UpdateTorkaPass(const AccountFaction& faction)
{
    UpdatePass(faction.TorkaPass != nullptr, faction.TorkaPass ? faction.TorkaPass->EndSec : 0, mTorkaPassSec,
               NotiId::ExpireTorkaPass, "PushAlarm.Shop.VipEnd");
}

void NotificationData::UpdateCommanderPass(const AccountFaction& faction)
{
    UpdatePass(faction.CommanderPass != nullptr, faction.CommanderPass ? faction.CommanderPass->EndSec : 0,
               mCommanderPassSec, NotiId::ExpireCommanderPass, "PushAlarm.Shop.Vip2End");
}

// The channels are registered before the routine starts, since its reminders are scheduled on
// them. Emptying the map drops the per-faction records, so the first update works those reminders
// out anew.
void LocalNotificationControl::OnCreate()
{
    Host::LocalNotifications::Initialize();
    Host::LocalNotifications::RemoveShown();
    RegisterNotificationChannelId();
    mFactionNotification.clear();
    StartRoutine(CheckNotification());
}

// Channel names come from GetNotiChannel, as they do when scheduling, so a new NotiId value gets
// its channel without a change here.
void LocalNotificationControl::RegisterNotificationChannelId()
{
    for (const auto& entry : OstrelLib::LEnum<NotiId>::Entries()) {
        const std::string name = NotificationData::GetNotiChannel(entry.value);
        Host::LocalNotifications::RegisterChannel({name, name, "Generic notifications", 3});
    }
}

// Updates first and waits afterwards, so reminders do not have to wait a minute after the start.
Host::Routine LocalNotificationControl::CheckNotification()
{
    while (true) {
        UpdateNotification();
        co_yield Host::Wait::Seconds(60.0f);
    }
}

void LocalNotificationControl::NotificationSetSchedule(const std::string& channel, int32_t id,
                                                       const std::string& message, int32_t afterSeconds)
{
    Host::LocalNotifications::Schedule(channel, id, Text("System.GameInfo.Title"), message,
                                       "torkaNotiIconSmall", afterSeconds);
    OstrelLib::LDebug::Log(
        fmt::format("LocalNotiCtrl | NotiSetSchedule | Schedule notification {0} on {1} seconds : {2}", id,
                    afterSeconds, message));
}

void LocalNotificationControl::ClearScheduledNotification(int32_t id)
{
    Host::LocalNotifications::Cancel(id);
    OstrelLib::LDebug::Log(fmt::format("LocalNotiCtrl | ClearScheduledNoti | Cancel notification : {0}", id));
}

// Cancels on the device and resets the records together. Without the reset the rules would find
// matching times and leave the cancelled reminders unscheduled.
void LocalNotificationControl::ClearAllScheduledNotification()
{
    OstrelLib::LDebug::Log("LocalNotiCtrl | ClearAllScheduledNoti | ClearAllNotifications");
    Host::LocalNotifications::CancelAll();
    for (const Faction faction : BattleUtil::AllFactions)
        if (const auto it = mFactionNotification.find(faction); it != mFactionNotification.end())
            it->second.NotificationDataReset();
}

void LocalNotificationControl::UpdateNotification()
{
    const auto started = std::chrono::steady_clock::now();
    const auto& account = GetAccount();
    if (account == nullptr || account->Factions.empty())
        return;
    // After a change of account the old reminders have to go before the new ones are computed, or
    // those without a counterpart would still fire. On the first update the stored id is empty and
    // nothing is cleared.
    if (!mAccountId.empty() && mAccountId != account->Id)
        ClearAllScheduledNotification();
    mAccountId = account->Id;
    for (const auto& [faction, data] : account->Factions) {
        // A faction without data or still in arena_0 is passed over, so it gets no records and no
        // reminders.
        if (data == nullptr || data->ArenaNum == ArenaType::arena_0)
            continue;
        auto it = mFactionNotification.find(faction);
        // The state is created on the faction's first update and kept, because its records are
        // what later updates compare with.
        if (it == mFactionNotification.end())
            it = mFactionNotification.emplace(faction, NotificationData(faction)).first;
        it->second.NotificationDataUpdate(*account, *data);
    }
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count();
    OstrelLib::LDebug::Log(fmt::format("LocalNotiCtrl | UpdateNoti | took: {0}", took));
}

// Uses the bare NotiId value as the id, without the faction part. With 14 kinds the delays run
// from 30 to 160 seconds.
void LocalNotificationControl::TestInit()
{
    int32_t after = 30;
    for (const auto& entry : OstrelLib::LEnum<NotiId>::Entries()) {
        const std::string name = NotificationData::GetNotiChannel(entry.value);
        Host::LocalNotifications::Schedule(name, static_cast<int32_t>(entry.value), name, name,
                                           "torkaNotiIconSmall", after);
        after += 10;
    }
}

}  // namespace Torka
