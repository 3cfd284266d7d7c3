/*
 * Keeps one announced maintenance time and acts on it from the lobby's heartbeat: notices while
 * the window is open, then log-out and the intro screen once the time has come. Setting a new time
 * subscribes CheckMaintenanceTime, and deleting or reaching it unsubscribes. The handler captures
 * this object, so the destructor unsubscribes as well.
 */
#include "Scripts/System/Maintenance.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaSession.h"

namespace Torka {

Maintenance::~Maintenance()
{
    UnregisterHeartBeat();
}

void Maintenance::SetMaintenanceTime(int32_t time)
{
    if (time == mMaintenanceTime)
        return;
    mMaintenanceTime = time;
    RegisterToHeartBeat();
}

void Maintenance::DeleteMaintenanceTime()
{
    mMaintenanceTime = 0;
    UnregisterHeartBeat();
}

bool Maintenance::IsMaintenanceNotiTime() const
{
    const int32_t start = MaintenanceNotiStartTime();
    const int32_t now = OstrelLib::LDateTime::Now();
    // For a time of 10000 the window runs from 9400 to 10000, both ends included. With no time
    // kept, start is -600 and the first test fails.
    return start > 0 && now >= start && now <= mMaintenanceTime;
}

int32_t Maintenance::RemainToMaintenance() const
{
    return mMaintenanceTime - OstrelLib::LDateTime::Now();
}

bool Maintenance::CheckAndNotifyMaintenance()
{
    if (!IsMaintenanceNotiTime())
        return false;
    LobbyShell::Dialogs().ShowNotify(
        LobbyShell::Text("System.Message.LockSystem",
                         "Due to server maintenance cannot enter the battlefield."),
        true);
    return true;
}

void Maintenance::RegisterToHeartBeat()
{
    ILobbyUI* lobby = Lobby();
    if (lobby == nullptr)
        return;
    // Dropping the earlier subscription first keeps a repeated call from leaving two handlers that
    // would each give notices.
    UnregisterHeartBeat();
    mToken = lobby->OnHeartBeat().Add([this](int32_t beat) { CheckMaintenanceTime(beat); });
    mSubscribedLobby = lobby;
    ++mSubscribeCount;
}

void Maintenance::UnregisterHeartBeat()
{
    // Only from the lobby subscribed to, and only while it is the current one (a closed lobby took its
    // handlers with it).
    if (mSubscribedLobby != nullptr && mSubscribedLobby == Lobby())
        mSubscribedLobby->OnHeartBeat().Remove(mToken);
    mSubscribedLobby = nullptr;
    mToken = 0;
}

void Maintenance::CheckMaintenanceTime(int32_t beat)
{
    if (beat % 60 == 0 && IsMaintenanceNotiTime())
        LobbyShell::Dialogs().NotifyServerDown(RemainToMaintenance());
    if (mMaintenanceTime > 0 && OstrelLib::LDateTime::Now() >= mMaintenanceTime) {
        // Cleared before the log-out steps so that a later beat does not repeat them.
        mMaintenanceTime = 0;
        UnregisterHeartBeat();
        if (ILobbyUI* lobby = Lobby())
            lobby->SetServerDownNotified(false);
        if (TorkaSession* session = Session())
            session->CleanSession();
        LobbyShell::Screens().ShowIntro();
    }
}

}  // namespace Torka
