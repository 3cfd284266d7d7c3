// The next server maintenance as the server announces it ("qv.mtn"): minute notices in the lobby during
// the last 600 s, battle entry refused then, and the log-out when it arrives. The check runs on the
// lobby's heartbeat, subscribed at most once; a time kept before the lobby exists is subscribed when the
// lobby starts (Torka::SetLobby), so it is checked too.
#pragma once

#include "Externals/OstrelLib/LEvent.h"

#include <cstdint>

namespace Torka {

class ILobbyUI;

class Maintenance
{
public:
    static constexpr int32_t NoticeWindowSeconds = 600;

    ~Maintenance();

    // A time other than the kept one is kept and the check (re)subscribed.
    void SetMaintenanceTime(int32_t time);
    // Time 0, check unsubscribed.
    void DeleteMaintenanceTime();
    int32_t MaintenanceTime() const { return mMaintenanceTime; }

    int32_t MaintenanceNotiStartTime() const { return mMaintenanceTime - NoticeWindowSeconds; }
    // The kept time - 600 is positive and now lies in [time - 600, time].
    bool IsMaintenanceNotiTime() const;
    int32_t RemainToMaintenance() const;
    // In the notice window: the notice "System.Message.LockSystem" and true (battle entry refused).
    bool CheckAndNotifyMaintenance();

    // Removes and adds the check on the lobby's heartbeat; nothing without a lobby.
    void RegisterToHeartBeat();
    void UnregisterHeartBeat();
    void CheckMaintenanceTime(int32_t beat);
    // The heartbeat subscriptions made so far (tests).
    int32_t SubscribeCount() const { return mSubscribeCount; }
    bool IsSubscribed() const { return mSubscribedLobby != nullptr; }

private:
    int32_t mMaintenanceTime = 0;
    ILobbyUI* mSubscribedLobby = nullptr;
    OstrelLib::LEvent<int32_t>::Token mToken = 0;
    int32_t mSubscribeCount = 0;
};

}  // namespace Torka
