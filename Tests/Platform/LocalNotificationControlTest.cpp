// The local-notification rules over the notification stand-in: ids, channels, events, crates, card
// requests, deals and the change of account, on a hand-set clock.
#include "Scripts/Platform/LocalNotification/LocalNotificationControl.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Host/LocalNotifications.h"
#include "Host/World.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/ShopInfo.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Torka {
namespace {

using OstrelLib::LDateTime;

// Each test shapes the game data and the account, calls UpdateNotification and reads back by id
// what the host has scheduled. The clock, game data, account, host list and rule state are reached
// through static calls, so SetUp installs or clears them before the component is made and TearDown
// clears most of them again. Time moves only through Advance, so fire times can be checked to the
// second.
class LocalNotificationControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Midnight makes the event hours easy to follow: an event at 0:00 starts at this very
        // moment, and one at 1:00 starts 3600 s later.
        clock = std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2026, 1, 10, 0, 0, 0));
        LDateTime::SetTimeSource(clock);
        Host::LocalNotifications::Reset();
        // The scheduled-event list is shared by every faction's rule state: a new process for each test.
        NotificationData(Faction::US).NotificationDataReset();
        data = std::make_shared<TorkaGameData>();
        data->CorpsCommonData = std::make_shared<CorpsCommonDataT>();
        data->CorpsCommonData->requestCardTermMin = 30;
        SetGameData(data);
        // Two factions are held so that the event test can tell one reminder per event from one
        // per faction.
        account = NewAccount("acc0000001", {Faction::US, Faction::GE});
        SetAccount(account);
        auto& root = world.GetScene().CreateObject("Root");
        control = &root.AddComponent<LocalNotificationControl>();
    }
    void TearDown() override
    {
        // These globals outlive the fixture; left set, they would hand this test's account, data
        // and clock to the next test.
        SetAccount(nullptr);
        SetGameData(nullptr);
        LDateTime::SetTimeSource(nullptr);
        Host::LocalNotifications::Reset();
    }
    static std::shared_ptr<Account> NewAccount(std::string id, std::vector<Faction> factions)
    {
        auto a = std::make_shared<Account>();
        a->Id = std::move(id);
        for (Faction f : factions) {
            auto part = std::make_shared<AccountFaction>();
            part->Faction = f;
            part->ArenaNum = ArenaType::arena_1;
            // Crate tests write into BoxList through this pointer, so it must not be null even for
            // a faction without crates.
            part->RewardBoxInfo = std::make_shared<RewardBoxInfo>();
            a->Factions[f] = part;
        }
        return a;
    }
    // Throws when the account has no US part, so it can't be used once a test has switched to an
    // account with other factions.
    AccountFaction& Us() { return *account->Factions.at(Faction::US); }
    // An event with a push text starting `hours` (and `minutes`) after today's midnight.
    void AddEvent(const std::string& id, int32_t hours, int32_t minutes = 0)
    {
        auto row = std::make_shared<EventData>();
        row->id = id;
        // Hours and minutes are not zero-padded: AddEvent("rush", 2) gives a text that ends in
        // "_2:0".
        row->startTime = std::to_string(LDateTime::DateNum()) + "_" + std::to_string(hours) + ":" +
                         std::to_string(minutes);
        row->pushAlarmString = "push_" + id;
        data->EventData[id] = row;
    }
    std::vector<int32_t> ScheduledIds()
    {
        std::vector<int32_t> ids;
        for (const auto& n : Host::LocalNotifications::Scheduled())
            ids.push_back(n.id);
        return ids;
    }
    void Advance(int64_t seconds) { clock->Advance(seconds * OstrelLib::DateTime::TicksPerSecond); }
    int32_t FireIn(int32_t id)
    {
        // Gives seconds from now until the reminder fires, or -1 when the id isn't scheduled. A
        // reminder one second overdue would read -1 too, so tests of absence ask Find instead.
        const auto n = Host::LocalNotifications::Find(id);
        return n ? n->fireTime - LDateTime::LocalNow() : -1;
    }

    Host::World world;
    std::shared_ptr<OstrelLib::LFixedTimeSource> clock;
    std::shared_ptr<TorkaGameData> data;
    std::shared_ptr<Account> account;
    LocalNotificationControl* control = nullptr;
};

TEST_F(LocalNotificationControlTest, IdsAndChannelsFollowTheReminderKinds)
{
    // Ids are the faction's number times 100 plus the reminder kind, here 2 * 100 + 1, so factions
    // can't collide while the kinds stay below 100.
    EXPECT_EQ(NotificationData::GetNotiId(Faction::GE, NotiId::RewardBox), 201);
    std::vector<std::string> channels;
    for (const auto& c : Host::LocalNotifications::Channels())
        channels.push_back(c.id);
    // The whole list is compared, so a channel that is added, renamed or moved fails here.
    EXPECT_EQ(channels,
              (std::vector<std::string>{"None", "RewardBox", "SpecialDeal1", "CorpsReqCard", "SpecialDeal2",
                                        "Event1", "Event2", "Event3", "Event4", "Event5", "Event6",
                                        "ShopBoxAdsCool", "ExpireTorkaPass", "ExpireCommanderPass"}));
}

TEST_F(LocalNotificationControlTest, AnEventIsScheduledOnceUnderTheFirstFactionAndStartNowFiresIn10s)
{
    AddEvent("rush", 0);  // starts now
    control->UpdateNotification();
    // The second pass sees the same event again and must not add another reminder.
    control->UpdateNotification();
    const int32_t us = static_cast<int32_t>(Faction::US) * 100;
    // Comparing the full list also shows that the second faction, GE, got no copy. Kind 5 is the
    // first event slot.
    EXPECT_EQ(ScheduledIds(), std::vector<int32_t>{us + 5});
    EXPECT_EQ(FireIn(us + 5), 10);
}

TEST_F(LocalNotificationControlTest, ASeventhEventWaitsForAFreeSlotInsteadOfReplacingTheFirst)
{
    // The events start at 1:00 to 7:00, one more than the six event slots, so e7 is left over.
    for (int i = 1; i <= 7; ++i)
        AddEvent(fmt::format("e{}", i), i);
    control->UpdateNotification();
    const int32_t us = static_cast<int32_t>(Faction::US) * 100;
    EXPECT_EQ(ScheduledIds().size(), 6u);
    // The first pass filled every slot; this one has only e7 to place, which is when an occupied
    // slot could be overwritten.
    control->UpdateNotification();
    EXPECT_EQ(Host::LocalNotifications::Find(us + 5)->body, "push_e1")
        << "the first event keeps its reminder";
    Advance(3600 + 1);  // e1 has started: its slot is free
    control->UpdateNotification();
    EXPECT_EQ(Host::LocalNotifications::Find(us + 5)->body, "push_e7");
}

TEST_F(LocalNotificationControlTest, CratesUnlockingOnceLockedWithoutAPassKeptThenMoved)
{
    const int32_t id = static_cast<int32_t>(Faction::US) * 100 + 1;
    Us().RewardBoxInfo->BoxList[0] = std::make_shared<RewardBoxInfo::Box>("box", 600);  // locked
    control->UpdateNotification();
    EXPECT_EQ(FireIn(id), 300);
    Advance(60);
    control->UpdateNotification();
    // A fresh reminder would now fire 60 s later than the one scheduled. That shift is too small
    // to act on, so the old time stands: 300 - 60 = 240.
    EXPECT_EQ(FireIn(id), 240) << "kept 60 s later";
    Advance(60);
    control->UpdateNotification();
    // After 120 s the shift has grown to 120 s, and the reminder moves to a full 300 s ahead
    // again.
    EXPECT_EQ(FireIn(id), 300) << "moved on the next";

    Us().RewardBoxInfo->BoxList[0]->TimeToOpen = LDateTime::Now() + 1000;  // unlocking
    control->UpdateNotification();
    // Once a crate is unlocking, the reminder follows its opening time plus 10 s: 1000 + 10.
    EXPECT_EQ(FireIn(id), 1010);
    Advance(30);
    // Only the host's list is wiped, not what the control remembers, so a reminder scheduled again
    // would show up here.
    Host::LocalNotifications::Reset();
    control->UpdateNotification();
    EXPECT_FALSE(Host::LocalNotifications::Find(id).has_value()) << "the same crate is scheduled once";
}

TEST_F(LocalNotificationControlTest, ACardRequestChangeUnder10sIsNotRescheduled)
{
    const int32_t id = static_cast<int32_t>(Faction::US) * 100 + 3;
    Us().RequestCardTime = LDateTime::Now();
    control->UpdateNotification();
    // The wait of 30 minutes set in SetUp, counted from the request: 30 * 60 = 1800.
    EXPECT_EQ(FireIn(id), 1800);
    // This would move the fire time from 1800 s to 1809 s ahead, just under the 10 s that count as
    // a change.
    Us().RequestCardTime += 9;
    Host::LocalNotifications::Reset();
    control->UpdateNotification();
    EXPECT_FALSE(Host::LocalNotifications::Find(id).has_value());
}

TEST_F(LocalNotificationControlTest, AnEndedDealsReminderIsCancelled)
{
    auto row = std::make_shared<SpecialDealData>();
    row->id = "deal";
    row->duration = 24;
    data->SpecialDealData["deal"] = row;
    auto slot = std::make_shared<SpecialDealInfo>();
    slot->DisplayDeal = "deal";
    slot->DisplayStartTime = LDateTime::Now();
    // The account shares this slot with the test, so clearing DisplayDeal below changes the
    // account's deal without storing it again.
    Us().SpecialDealInfo4 = std::vector<std::shared_ptr<SpecialDealInfo>>{slot};
    const int32_t id = static_cast<int32_t>(Faction::US) * 100 + 2;
    control->UpdateNotification();
    // The reminder comes two hours before the deal ends: 86400 - 7200 = 79200 s from now.
    EXPECT_EQ(FireIn(id), 24 * 3600 - 7200);
    slot->DisplayDeal.clear();  // the deal ended
    control->UpdateNotification();
    EXPECT_FALSE(Host::LocalNotifications::Find(id).has_value());
}

TEST_F(LocalNotificationControlTest, AnotherAccountCancelsEverything)
{
    AddEvent("rush", 2);
    control->UpdateNotification();
    ASSERT_FALSE(ScheduledIds().empty());
    account = NewAccount("acc0000002", {Faction::SU});
    // The event row is still in the game data, so an empty list proves the cancelling only if this
    // account schedules nothing itself.
    account->Factions.at(Faction::SU)->ArenaNum = ArenaType::arena_0;  // nothing new to schedule
    SetAccount(account);
    control->UpdateNotification();
    EXPECT_TRUE(ScheduledIds().empty());
}

}  // namespace
}  // namespace Torka
