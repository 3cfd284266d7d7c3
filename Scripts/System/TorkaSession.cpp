/*
 * Keeps a login session alive and ends it when it grows too old. While the component is enabled, a
 * routine compares the age of mSessionUpdateTime with two limits: past the shorter it sends a
 * session request, past the longer it cleans up and shows the intro. A session reply with a new
 * tag leads to a data-sheet refresh, and callers that ask during a refresh share its result. Rooms
 * and battle are reached through hooks that may be empty, so each is tested before its call.
 */
#include "Scripts/System/TorkaSession.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/System/DatasheetSync.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ScreenHooks.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"

#include <utility>

namespace Torka {

namespace {

// One set of hooks for the whole program, outside the component, so SetRoomHooks works before or
// without an instance.
TorkaSession::RoomHooks& Hooks()
{
    static TorkaSession::RoomHooks hooks;
    return hooks;
}

}  // namespace

void TorkaSession::SetRoomHooks(RoomHooks hooks)
{
    Hooks() = std::move(hooks);
}

void TorkaSession::OnEnable()
{
    mCheckRoutine = StartRoutine(CheckRoutine());
}

void TorkaSession::OnDisable()
{
    // Zero stands for no routine; clearing the token while taking it keeps a second disable from
    // stopping it twice.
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
    // A log-out, or a login without a reply, keeps the tag already held.
    if (login && reply != nullptr)
        mDatasheetTag = reply->DatasheetTag;
}

bool TorkaSession::IsExpired() const
{
    // An age of exactly ExpireAfterSec is still live, which agrees with the test in
    // UpdateSessionTime.
    return !mLogin || static_cast<int64_t>(OstrelLib::LDateTime::Now()) - mSessionUpdateTime > ExpireAfterSec;
}

void TorkaSession::UpdateSessionTime()
{
    // A zero clock has no start time; without this test the whole clock value would count as age
    // and end the session.
    if (!mLogin || mSessionUpdateTime == 0)
        return;
    const int64_t elapsed = static_cast<int64_t>(OstrelLib::LDateTime::Now()) - mSessionUpdateTime;
    if (elapsed > ExpireAfterSec) {
        // This also logs out, so later checks return early until the next SetLogin(true).
        CleanSession();
        LobbyShell::Screens().ShowIntro();
    } else if (elapsed > RefreshAfterSec) {
        SendSessionPacket();
    }
}

void TorkaSession::SendSessionPacket()
{
    // The clock restarts first, so a slow or failed reply does not bring another request for 900 s.
    mSessionUpdateTime = OstrelLib::LDateTime::Now();
    class ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    comm->Send<S_Session>("Session", C_Session{}, [this](const S_Session& reply, const std::any&) {
        const bool inBattle = Hooks().InBattle && Hooks().InBattle();
        // The kept tag only moves with a data-sheet reply, so the next session reply after a battle
        // still sees the difference.
        if (reply.DatasheetTag != mDatasheetTag && !inBattle)
            RefreshDatasheet(nullptr, false);
    });
}

void TorkaSession::RefreshServerAddr()
{
    class ServerComm* comm = GetServerComm();
    // Calls made while a request is under way are dropped. The last callback given to Send lowers
    // the flag; without it no later refresh could start.
    if (mRefreshServerAddr || comm == nullptr)
        return;
    mRefreshServerAddr = true;
    comm->Send<S_Server>(
        ServerCommDest::Gateway, "Server", C_Server{},
        [](const S_Server& reply, const std::any&) {
            // Looked up again, since the slot may have been emptied between request and reply.
            if (class ServerComm* c = GetServerComm())
                c->SetServerHost(reply.UdpAddr, reply.PrimaryServerAddr);
            if (Hooks().SetUdpServerHost)
                Hooks().SetUdpServerHost(reply.UdpAddr, reply.PrimaryServerAddr);
        },
        {}, [this](const std::any&) { mRefreshServerAddr = false; });
}

void TorkaSession::RefreshDatasheet(ResultCallback onResult, bool blockUI)
{
    if (mRefreshDatasheet) {
        // The in-flight refresh answers this caller too.
        if (onResult)
            mRefreshCallbacks.push_back(std::move(onResult));
        // The joining caller's blockUI has no effect: the first caller's choice holds until the
        // request ends.
        return;
    }
    class ServerComm* comm = GetServerComm();
    if (comm == nullptr) {
        if (onResult)
            onResult(false);
        return;
    }
    mRefreshDatasheet = true;
    // Remembered so that the closing callback unblocks the UI only if this refresh blocked it.
    mRefreshBlocksUI = blockUI;
    if (onResult)
        mRefreshCallbacks.push_back(std::move(onResult));
    if (blockUI)
        LobbyShell::Dialogs().BlockUI(3);
    // Shared with the reply handler, which runs after this function has returned: the changes are
    // applied to the same bag whose hashes were sent.
    auto bag = std::make_shared<PropertyBag>(DatasheetSync::LoadBag());
    C_Datasheet request;
    request.DatasheetHashes = bag->GetPropHashes().value_or(StringMap{});
    comm->Send<S_Datasheet>(
        "RefreshDatasheet", request,
        [this, bag](const S_Datasheet& reply, const std::any&) {
            if (reply.ChangedDatasheet != nullptr) {
                if (const auto failure =
                        DatasheetSync::ApplyReply(*bag, reply.ChangedDatasheet.get(), false)) {
                    // The old tables stay: so does the old tag, and the next session reply asks again.
                    OstrelLib::LDebug::Error("RefreshDatasheet: {}", *failure);
                    FinishRefresh(false);
                    return;
                }
            }
            // Reached when the changes were applied or the reply carried none; in the second case
            // only the tag moves.
            mDatasheetTag = reply.DatasheetTag;
            if (ILobbyUI* lobby = Lobby())
                lobby->RefreshHighlights();
            FinishRefresh(true);
        },
        [this](int32_t, const std::any&) { FinishRefresh(false); },
        [this](const std::any&) {
            mRefreshDatasheet = false;
            if (mRefreshBlocksUI)
                LobbyShell::Dialogs().UnblockUI();
        });
}

void TorkaSession::FinishRefresh(bool result)
{
    // The list is taken out first because a callback may call RefreshDatasheet, which can append
    // to mRefreshCallbacks and would upset a loop running over it.
    std::vector<ResultCallback> callbacks = std::exchange(mRefreshCallbacks, {});
    for (ResultCallback& callback : callbacks)
        callback(result);
}

void TorkaSession::CleanSession()
{
    LobbyShell::Record("TorkaSession.CleanSession");
    // 1.
    SetLogin(false, nullptr);
    // 2. to 6.
    if (Hooks().StopRooms)
        Hooks().StopRooms();
    // 7.
    ScreenHooks::Run(ScreenHooks::Hook::CloseTutorial);
    // 8.
    LobbyShell::Screens().ClearIntro();
    // 9.
    if (ILobbyUI* lobby = Lobby()) {
        if (OstrelLib::Engine::LUILayerManager* ui = UIManager()) {
            ui->CloseOpenNormalLayers(lobby->Layer(), true);
            ui->CloseOpenOtherLayers(true);
        }
        lobby->OnResetAccount();
        ScreenHooks::Run(ScreenHooks::Hook::ResetLobby);
        if (Hooks().ResetBattleScreens)
            Hooks().ResetBattleScreens();
    }
    // 10.
    ScreenHooks::Run(ScreenHooks::Hook::HideUserGuide);
    // 11.
    LobbyShell::Dialogs().UnblockUI();
    // 12.
    ScreenHooks::Run(ScreenHooks::Hook::ResetLobbyMotion);
    // 13.
    ScreenHooks::Run(ScreenHooks::Hook::ClearAds);
}

void TorkaSession::StartLogin(bool forceLogin)
{
    // Without forceLogin, a client that is not logged in is left alone.
    if (forceLogin || mLogin) {
        CleanSession();
        LobbyShell::Screens().ShowIntro();
    }
}

void TorkaSession::SetSessionLifeTime(int32_t minute)
{
    // Sets the age of the session, not its limit: 20 puts the clock 1200 s back, and the next
    // UpdateSessionTime acts on an age of at least 1200 s.
    mSessionUpdateTime = OstrelLib::LDateTime::Now() - minute * 60;
}

void TorkaSession::OnApplicationPause(bool pause)
{
    StartRoutine(PauseRoutine(pause));
}

Host::Routine TorkaSession::PauseRoutine(bool pause)
{
    OnPause(pause);
    // The yield makes this function a coroutine, which StartRoutine needs; no work follows it.
    co_yield nullptr;
}

void TorkaSession::OnPause(bool pause)
{
    if (pause) {
        if (Hooks().OnMatchPause)
            Hooks().OnMatchPause(true);
        return;
    }
    if (Lobby() == nullptr)
        return;
    OstrelLib::LDateTime::ResetPreciseTimer();
    UpdateSessionTime();
    // Tested after UpdateSessionTime, which may just have ended an expired session; the match
    // check and the corps request are for a session that is still logged in.
    if (mLogin) {
        if (Hooks().OnMatchPause)
            Hooks().OnMatchPause(false);
        if (ILobbyUI* lobby = Lobby())
            lobby->BeatCorpsInfo();
    }
}

}  // namespace Torka
