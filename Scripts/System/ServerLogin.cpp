/*
 * Runs one login from platform sign-in to the applied reply. StartLogin places the instance in the
 * single active slot, Start signs in to the platform or skips that, and SendLoginPacket describes
 * the client to the gateway. The reply then ends in OnLoginSuccess, which applies it step by step,
 * or in OnLoginError. The slot and the callbacks' captured shared pointers keep the instance alive
 * while it waits, and both endings empty the slot only if it still holds this login. Account-bound
 * local data is settled before the reply's ranks and levels are written into it, because a change
 * of account replaces the whole local data object.
 */
#include "Scripts/System/ServerLogin.h"

#include "Externals/OstrelLib/Engine/Android/LSystemInfo.h"
#include "Externals/OstrelLib/Engine/LDevPanel.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Platform/Analytics.h"
#include "Scripts/Platform/AttributionManager.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Platform/PushMessaging.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/DatasheetSync.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/LocalDataSerializer.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"

#include <algorithm>
#include <utility>

namespace Torka {

namespace {

std::shared_ptr<ServerLogin>& ActiveSlot()
{
    static std::shared_ptr<ServerLogin> active;
    return active;
}

std::vector<std::string>& Steps()
{
    static std::vector<std::string> steps;
    return steps;
}

// The device type crosses between the two enums by its number, so both must keep the same numeric
// values.
LDeviceInfo DeviceInfo()
{
    const OstrelLib::LDeviceInfo host = OstrelLib::LSystemInfo::DeviceInfo();
    LDeviceInfo info;
    info.OSName = host.OSName;
    info.DeviceModel = host.DeviceModel;
    info.Memory = host.Memory;
    info.DeviceType = static_cast<LDeviceType>(static_cast<int32_t>(host.DeviceType));
    return info;
}

}  // namespace

// An instance must be owned by a shared_ptr before it is started, because Start, SendLoginPacket
// and OnLoginError call shared_from_this; StartLogin takes care of that.
ServerLogin::ServerLogin(SuccessCallback onSuccess, ErrorCallback onError, bool confirmOverride)
    : mOnSuccess(std::move(onSuccess)), mOnError(std::move(onError)), mConfirmOverride(confirmOverride)
{
}

bool ServerLogin::StartLogin(SuccessCallback onSuccess, ErrorCallback onError, bool confirmOverride)
{
    if (ActiveSlot()) {
        if (onError)
            onError(0, std::any());
        return false;
    }
    auto login = std::make_shared<ServerLogin>(std::move(onSuccess), std::move(onError), confirmOverride);
    // The slot is filled before Start because a login can fail inside Start, for example when
    // there is no ServerComm. Filled afterwards, it would keep a finished login and refuse the
    // next ones. True therefore means started, not succeeded.
    ActiveSlot() = login;
    login->Start();
    return true;
}

const std::shared_ptr<ServerLogin>& ServerLogin::ActiveLogin()
{
    return ActiveSlot();
}

const std::vector<std::string>& ServerLogin::StepLog()
{
    return Steps();
}

// This cancels nothing: a request already sent holds its login through the callbacks and still
// applies its reply.
void ServerLogin::Reset()
{
    ActiveSlot().reset();
    Steps().clear();
}

bool ServerLogin::IsDeveloperToken(int32_t token)
{
    const int32_t code = ClientSettings::Current().DevToken;
    // Without the zero test, a reply whose Token is 0 would match an unset DevToken.
    return code != 0 && token == code;
}

void ServerLogin::Start()
{
    const auto& local = GetLocalData();
    const std::shared_ptr<class Platform>& platform = GetPlatform();
    // Without local data the bypass question is asked with false, as if the last sign-in had not
    // failed.
    if (!platform || platform->ShouldBypassLogin(local && local->LastPlatformLoginFailed)) {
        SendLoginPacket({}, {});
        return;
    }
    auto self = shared_from_this();
    platform->Login([self, platform](bool success) {
        // The outcome is saved before the login goes on, so the next Start can hand it to
        // ShouldBypassLogin even if the server never answers.
        if (const auto& data = GetLocalData()) {
            data->LastPlatformLoginFailed = !success;
            data->Save();
        }
        if (success) {
            const PlatformUserInfo user = platform->UserInfo();
            // A successful sign-in sends the platform's ids. After a failure, OnLoginFailure
            // decides: false continues with empty ids, true ends the login here by emptying the
            // slot, and no Login command is sent.
            self->SendLoginPacket(user.Id, user.SubId);
        } else if (!platform->OnLoginFailure()) {
            self->SendLoginPacket({}, {});
        } else if (ActiveSlot() == self) {
            ActiveSlot().reset();
        }
    });
}

void ServerLogin::SendLoginPacket(const std::string& platformId, const std::string& subPlatformId)
{
    // The bag is kept in the member because ApplyDatasheet applies the reply's changes to the very
    // bag whose hashes are sent here.
    mDatasheetBag = DatasheetSync::LoadBag();
    C_Login request;
    request.PlatformId = platformId;
    request.SubPlatformId = subPlatformId;
    request.Country = OstrelLib::LSystemInfo::Country();
    request.DeviceLanguage = OstrelLib::LSystemInfo::Language();
    request.TimeZone = OstrelLib::LSystemInfo::TimeZone();
    request.DeviceInfo = DeviceInfo();
    if (const auto& local = GetLocalData())
        request.AccountId = local->AccountId;
    request.ClientVersion = Version().Build;
    request.DatasheetHashes = mDatasheetBag.GetPropHashes().value_or(StringMap{});
    if (TorkaString* strings = String()) {
        request.StringHash = strings->LangHash();
        request.Lang = strings->LangCode();
    }
    request.ConfirmOverride = mConfirmOverride;

    class ServerComm* comm = GetServerComm();
    if (comm == nullptr) {
        OnLoginError(static_cast<int32_t>(PacketError::NoNetwork), std::any());
        return;
    }
    // The Login command must go out under the initial key, so the old session is dropped before
    // Send enciphers the body.
    comm->ResetSession();
    auto self = shared_from_this();
    comm->Send<S_Login>(
        ServerCommDest::Gateway, "Login", request,
        [self](const S_Login& reply, const std::any&) { self->OnLoginSuccess(reply); },
        [self](int32_t code, const std::any& userData) { self->OnLoginError(code, userData); });
}

// Applies the reply under one guard. A step is logged only after it has finished, so the log's
// length tells how far a failed reply got; steps already applied are not undone.
void ServerLogin::OnLoginSuccess(const S_Login& reply)
{
    std::vector<std::string>& steps = Steps();
    steps.clear();
    try {
        OstrelLib::LDateTime::SyncTo(reply.ServerNow);
        steps.push_back("1 SyncTo");
        // From here on, requests are enciphered with the new session key, including those that
        // mOnSuccess sends.
        GetServerComm()->SetLoginData(reply);
        steps.push_back("2 SetLoginData");
        if (ClientRoom* room = Room())
            room->OnLogin(reply);
        steps.push_back("3 ClientRoom.OnLogin");
        ApplyDatasheet(reply);
        steps.push_back("4 Datasheet");
        if (TorkaString* strings = String())
            strings->ApplyChanges(&reply.StringTable);
        steps.push_back("5 StringTable");
        // Later steps dereference Account unchecked. A reply without one stops here with five
        // steps logged.
        if (!reply.Account)
            throw OstrelLib::NullReferenceError("the login reply carries no account");
        SetAccountId(*reply.Account);
        steps.push_back("6 SetAccountId");
        AccountExt::ApplyToTorkaAccount(reply.Account);
        steps.push_back("7 ApplyToTorkaAccount");
        UpdateLocalData(reply);
        steps.push_back("8 UpdateLocalData");
        ApplyLoginData(reply);
        steps.push_back("9 ApplyLoginData");
        if (const auto& analytics = GetAnalytics())
            analytics->Init(reply.Account->Id);
        PushMessaging::Init(reply.Account->Id);
        steps.push_back("10 Analytics, PushMessaging");
        // The slot is still taken during this callback, so a StartLogin made inside it is refused
        // with code 0.
        if (mOnSuccess)
            mOnSuccess(reply);
        steps.push_back("11 onSuccess");
        if (ActiveSlot().get() == this)
            ActiveSlot().reset();
        steps.push_back("12 ClearActiveLogin");
        class AttributionManager& attribution = AttributionManager::Instance().Init();
        SetAttributionManager(&attribution);
        attribution.TrackEvent(AttributionEvent::ServerLogin);
        steps.push_back("13 AttributionManager");
    } catch (const std::exception& e) {
        OstrelLib::LDebug::Error("Login: applying the reply failed after {} steps: {}", steps.size(),
                                 e.what());
        OnLoginError(static_cast<int32_t>(PacketError::ProcessLoginError), std::any());
    }
}

void ServerLogin::OnLoginError(int32_t code, const std::any& userData)
{
    // Keeps this login alive through its own callback.
    const auto self = shared_from_this();
    // Emptied before the callback, unlike on success, so mOnError may start a new login at once.
    if (ActiveSlot() == self)
        ActiveSlot().reset();
    if (mOnError)
        mOnError(code, userData);
}

void ServerLogin::ApplyDatasheet(const S_Login& reply)
{
    // The cached bag applies even when nothing changed.
    if (const auto failure = DatasheetSync::ApplyReply(mDatasheetBag, reply.ChangedDatasheet.get(), true))
        throw std::runtime_error("data sheets: " + *failure);
}

void ServerLogin::SetAccountId(const struct Account& account)
{
    const auto& local = GetLocalData();
    // Local data of another account, or of another version of the same one, is discarded. An empty
    // stored id with an equal version is kept: that data has had no account yet.
    if (local && ((!local->AccountId.empty() && local->AccountId != account.Id) ||
                  local->AccountVersion != account.Version))
        LocalDataSerializer::ResetLocalData();
    // The slot is read again because the reset put a new object in it. Nothing is saved here;
    // UpdateLocalData saves at its end.
    if (const auto& data = GetLocalData()) {
        data->AccountId = account.Id;
        data->AccountVersion = account.Version;
    }
}

void ServerLogin::UpdateLocalData(const S_Login& reply)
{
    const auto& local = GetLocalData();
    if (!local)
        return;
    const struct Account& account = *reply.Account;
    if (!account.Factions.empty()) {
        // Levels 3 and 7 with a null part between them give 7; if all parts are null the result is
        // 0. An empty Factions leaves the stored maximum alone.
        int32_t maxLevel = 0;
        for (const auto& [faction, part] : account.Factions)
            if (part)
                maxLevel = std::max(maxLevel, part->FactionLevel.Level);
        local->MaxFactionLevel = maxLevel;
    }
    LobbyShell::Dialogs().ValidateCmdrLocalData();
    const int32_t today = OstrelLib::LDateTime::DateNum();
    for (std::size_t i = 0; i < reply.MyRanks.size(); ++i) {
        // Ranks are listed by position and factions count from 1, so MyRanks[0] belongs to faction
        // 1. Factions without local data are skipped.
        auto found = local->FactionData.find(static_cast<Faction>(static_cast<int32_t>(i) + 1));
        if (found == local->FactionData.end())
            continue;
        PerFactionData& data = found.value();
        // The highlight is set only for a changed rank not yet looked at today. MyRank keeps its
        // old value here, and the flag is never cleared here.
        if (data.LastCheckMyRankDateNum < today && data.MyRank != reply.MyRanks[i])
            data.IsShowMyRankHighlight = true;
    }
    local->Save();
}

void ServerLogin::ApplyLoginData(const S_Login& reply)
{
    OstrelLib::Engine::LDevPanel::ShowDevButton(IsDeveloperToken(reply.Token));
    // An empty list leaves the cache as it was.
    if (!reply.CorpsBasicInfo.empty())
        CorpsCache::Update(reply.CorpsBasicInfo);
}

}  // namespace Torka
