// The local-notification control: while the game is closed the device reminds the player of crates,
// card requests, special deals, the shop crate's ad cool-down, event starts and passes that end. The
// reminders are computed from the account and the data sheets every 60 s and on every account update,
// and handed to the device's notification service (Host::LocalNotifications). Main thread only.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Host/Component.h"
#include "Host/Routine.h"
#include "Scripts/Share/GameDataEnums.h"
#include "Scripts/Share/RewardBox.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

namespace Torka {

struct Account;
struct AccountFaction;

// The reminder kind: its value is the low part of the notification id, its name the channel id.
// clang-format off
#define TORKA_NOTI_ID_LIST(X) X(None, 0) X(RewardBox, 1) X(SpecialDeal1, 2) X(CorpsReqCard, 3) X(SpecialDeal2, 4) \
    X(Event1, 5) X(Event2, 6) X(Event3, 7) X(Event4, 8) X(Event5, 9) X(Event6, 10) X(ShopBoxAdsCool, 11) \
    X(ExpireTorkaPass, 12) X(ExpireCommanderPass, 13)
OSTREL_ENUM(NotiId, int32_t, TORKA_NOTI_ID_LIST)
// clang-format on

// The rule state of one faction: what has been scheduled, so that an unchanged reminder is not sent
// again. Times are game seconds; 0 means nothing is recorded.
class NotificationData
{
public:
    static constexpr int32_t RewardBoxNotOpenNotiSec = 300;
    static constexpr int32_t SpecialDealNotiEndSec = 7200;

    explicit NotificationData(Faction faction) : mFaction(faction) {}

    static int32_t GetNotiId(Faction faction, NotiId id);
    static std::string GetNotiChannel(NotiId id);
    // "System.Faction.<faction>Title" + ": ".
    static std::string GetFactionPrefix(Faction faction);

    void NotificationDataReset();
    // The rules in order: events, shop crate ad, crates, card request, deal slots 0 and 1, passes.
    void NotificationDataUpdate(const Account& account, const AccountFaction& faction);

private:
    void UpdateEvent(const Account& account);
    void UpdateShopBoxAds(const AccountFaction& faction);
    void UpdateRewardBox(const AccountFaction& faction);
    void UpdateCorpsReqCard(const AccountFaction& faction);
    void UpdateSpecialDeal(const AccountFaction& faction, int32_t slot);
    void UpdateTorkaPass(const AccountFaction& faction);
    void UpdateCommanderPass(const AccountFaction& faction);
    void UpdatePass(bool held, int32_t endSec, int32_t& recorded, NotiId id, const char* textKey);

    Faction mFaction;
    std::shared_ptr<RewardBoxInfo::Box> mQueuedRewardBox;
    int32_t mRewardNotOpenScheduleSec = 0;
    int32_t mCorpReqCardScheduleSec = 0;
    int32_t mShopBoxAdsSec = 0;
    int32_t mTorkaPassSec = 0;
    int32_t mCommanderPassSec = 0;
    std::array<int32_t, 2> mSpecialDealScheduleSec{};
    // Shared by every faction: an event is reminded of once per account. Each key keeps the EventN slot
    // it was scheduled under, so a slot is reused only once its event has started.
    static inline tsl::ordered_map<std::string, NotiId> mStartEventId;
};

class LocalNotificationControl : public Host::Cloneable<class LocalNotificationControl>
{
public:
    static void NotificationSetSchedule(const std::string& channel, int32_t id, const std::string& message,
                                        int32_t afterSeconds);
    static void ClearScheduledNotification(int32_t id);
    void ClearAllScheduledNotification();
    // Recomputes every reminder from the account (Torka::GetAccount()).
    void UpdateNotification();
    // Developer aid: one notification per NotiId, the first after 30 s, each further one 10 s later.
    static void TestInit();

protected:
    void OnCreate() override;

private:
    static void RegisterNotificationChannelId();
    Host::Routine CheckNotification();

    std::string mAccountId;
    std::map<Faction, NotificationData> mFactionNotification;
};

}  // namespace Torka
