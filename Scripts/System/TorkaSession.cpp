#include "Scripts/System/TorkaSession.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Scripts/Room/ClientFriendlyMatchRoom.h"
#include "Scripts/Room/ClientMatchRoom.h"
#include "Scripts/Room/ClientPartyGateway.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/System/DatasheetSync.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"

#include <utility>

namespace Torka {

void TorkaSession::OnEnable()
{
    mCheckRoutine = StartRoutine(CheckRoutine());
}

void TorkaSession::OnDisable()
{
    if (mCheckRoutine != 0)
        StopRoutine(std::exchange(mCheckRoutine, 0));
}

Host::Routine TorkaSession::CheckRoutine()
{
    for (;;) {
        UpdateSessionTime();
        co_yield Host::Wait::Seconds(static_cast<float>(CheckIntervalSec));
    }
}

void TorkaSession::SetLogin(bool login, const S_Login* reply)
{
    mLogin = login;
    mSessionUpdateTime = OstrelLib::LDateTime::Now();
    if (login && reply != nullptr)
        mDatasheetTag = reply->DatasheetTag;
}

bool TorkaSession::IsExpired() const
{
    return !mLogin ||
           static_cast<int64_t>(OstrelLib::LDateTime::Now()) - mSessionUpdateTime > ExpireAfterSec;
}

void TorkaSession::UpdateSessionTime()
{
    if (!mLogin || mSessionUpdateTime == 0)
        return;
    const int64_t elapsed = static_cast<int64_t>(OstrelLib::LDateTime::Now()) - mSessionUpdateTime;
    if (elapsed > ExpireAfterSec) {
        CleanSession();
        IntroUI::Show();
    } else if (elapsed > RefreshAfterSec) {
        SendSessionPacket();
    }
}

void TorkaSession::SendSessionPacket()
{
    // The clock restarts first, so a slow or failed reply does not bring another request for 900 s.
    mSessionUpdateTime = OstrelLib::LDateTime::Now();
    class ServerComm* comm = ServerComm();
    if (comm == nullptr)
        return;
    comm->Send<S_Session>("Session", C_Session{}, [this](const S_Session& reply, const std::any&) {
        ClientRoom* room = Room();
        const bool inBattle = room != nullptr && room->BattleRoom() != nullptr;
        // The kept tag only moves with a data-sheet reply, so the next session reply after a battle
        // still sees the difference.
        if (reply.DatasheetTag != mDatasheetTag && !inBattle)
            RefreshDatasheet(nullptr, false);
    });
}

void TorkaSession::RefreshServerAddr()
{
    class ServerComm* comm = ServerComm();
    if (mRefreshServerAddr || comm == nullptr)
        return;
    mRefreshServerAddr = true;
    comm->Send<S_Server>(
        ServerCommDest::Gateway, "Server", C_Server{},
        [](const S_Server& reply, const std::any&) {
            if (class ServerComm* c = ServerComm())
                c->SetServerHost(reply.UdpAddr, reply.PrimaryServerAddr);
            if (ClientRoom* room = Room(); room != nullptr && room->UdpSocket() != nullptr)
                room->UdpSocket()->SetServerHost(reply.UdpAddr, reply.PrimaryServerAddr);
        },
        {}, [this](const std::any&) { mRefreshServerAddr = false; });
}

void TorkaSession::RefreshDatasheet(ResultCallback onResult, bool blockUI)
{
    if (mRefreshDatasheet) {
        // The in-flight refresh answers this caller too.
        if (onResult)
            mRefreshCallbacks.push_back(std::move(onResult));
        return;
    }
    class ServerComm* comm = ServerComm();
    if (comm == nullptr) {
        if (onResult)
            onResult(false);
        return;
    }
    mRefreshDatasheet = true;
    mRefreshBlocksUI = blockUI;
    if (onResult)
        mRefreshCallbacks.push_back(std::move(onResult));
    if (blockUI)
        LobbyFunc::BlockUI(3);
    auto bag = std::make_shared<PropertyBag>(DatasheetSync::LoadBag());
    C_Datasheet request;
    request.DatasheetHashes = bag->GetPropHashes().value_or(StringMap{});
    comm->Send<S_Datasheet>(
        "RefreshDatasheet", request,
        [this, bag](const S_Datasheet& reply, const std::any&) {
            if (reply.ChangedDatasheet != nullptr) {
                if (const auto failure = DatasheetSync::ApplyReply(*bag, reply.ChangedDatasheet.get(), false)) {
                    // The old tables stay: so does the old tag, and the next session reply asks again.
                    OstrelLib::LDebug::Error("RefreshDatasheet: {}", *failure);
                    FinishRefresh(false);
                    return;
                }
            }
            mDatasheetTag = reply.DatasheetTag;
            if (Lobby() != nullptr)
                LobbyShell::Record("UIHighlight.Refresh");
            FinishRefresh(true);
        },
        [this](int32_t, const std::any&) { FinishRefresh(false); },
        [this](const std::any&) {
            mRefreshDatasheet = false;
            if (mRefreshBlocksUI)
                LobbyFunc::UnblockUI();
        });
}

void TorkaSession::FinishRefresh(bool result)
{
    std::vector<ResultCallback> callbacks = std::exchange(mRefreshCallbacks, {});
    for (ResultCallback& callback : callbacks)
        callback(result);
}

void TorkaSession::CleanSession()
{
    mCleanSteps.clear();
    const auto step = [this](std::string name) { mCleanSteps.push_back(std::move(name)); };
    LobbyShell::Record("TorkaSession.CleanSession");
    // 1.
    SetLogin(false, nullptr);
    step("SetLogin(false)");
    ClientRoom* room = Room();
    // 2.
    if (room != nullptr && room->MatchRoom() != nullptr)
        room->MatchRoom()->ForceStop();
    step("ClientMatchRoom.ForceStop");
    // 3.
    if (room != nullptr && room->BattleRoom() != nullptr)
        room->BattleRoom()->Clear();
    step("ClientBattleRoom.Clear");
    // 4.
    if (room != nullptr && room->FriendlyMatchRoom() != nullptr)
        room->FriendlyMatchRoom()->OnQuit();
    step("ClientFriendlyMatchRoom.OnQuit");
    // 5.
    if (room != nullptr && room->PartyGateway() != nullptr)
        room->PartyGateway()->ExitAllRooms();
    step("ClientPartyGateway.ExitAllRooms");
    // 6.
    if (Simulator* simulator = GetSimulator())
        simulator->Clear();
    step("Simulator.Clear");
    // 7. No tutorial runs headless.
    step("Tutorial.Close");
    // 8.
    IntroUI::Clear();
    step("IntroUI.Clear");
    // 9. The lobby's layers, account state, battle mode, HUD and tab come with its screens.
    step(Lobby() != nullptr ? "Lobby reset" : "no lobby");
    // 10. No user guide exists headless.
    step("UserGuide.Hide");
    // 11.
    LobbyFunc::UnblockUI();
    step("LobbyFunc.UnblockUI");
    // 12. The lobby motion comes with the lobby.
    step("LobbyMotion.Reset");
    // 13. No rewarded ad runs headless.
    step("Advertisement.Clear");
}

void TorkaSession::StartLogin(bool forceLogin)
{
    if (forceLogin || mLogin) {
        CleanSession();
        IntroUI::Show();
    }
}

void TorkaSession::SetSessionLifeTime(int32_t minute)
{
    mSessionUpdateTime = OstrelLib::LDateTime::Now() - minute * 60;
}

void TorkaSession::OnApplicationPause(bool pause)
{
    StartRoutine(PauseRoutine(pause));
}

Host::Routine TorkaSession::PauseRoutine(bool pause)
{
    OnPause(pause);
    co_yield nullptr;
}

void TorkaSession::OnPause(bool pause)
{
    ClientRoom* room = Room();
    if (pause) {
        if (room != nullptr && room->MatchRoom() != nullptr)
            room->MatchRoom()->TryLeavePacket();
        return;
    }
    if (Lobby() == nullptr)
        return;
    OstrelLib::LDateTime::ResetPreciseTimer();
    UpdateSessionTime();
    if (mLogin) {
        if (room != nullptr && room->MatchRoom() != nullptr)
            room->MatchRoom()->SendCheckMatch();
        LobbyShell::Record("LobbyUI.BeatCorpsInfo");
    }
}

}  // namespace Torka
