/*
 * Takes a player from the join button to membership. HandleJoinButton applies the join rules and
 * either sends an open join at once or opens the greeting popup, whose send button uses the same
 * SendRequestJoinPacket. A request that brings back no corps is noted with its time in LocalData,
 * which blocks a repeat until the keep time has passed. CheckCorpsInvited later uses those notes
 * to decide whether asking the server about an acceptance is worthwhile. Whenever a corps comes
 * back, it is cached before the account is applied.
 */
#include "Scripts/UI/Social/CorpsJoinPopupUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LStringValidator.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Social/CorpsUtil.h"

#include <utility>

namespace Torka {

namespace {

// Widened to 64 bits before the multiplication, so a large minute count cannot overflow; 30
// minutes give 1800. Without the tables the keep time is 0.
int64_t JoinRequestKeepSeconds()
{
    const auto& data = GetGameData();
    const CorpsCommonDataT* common = data != nullptr ? data->CorpsCommonData.get() : nullptr;
    return common != nullptr ? int64_t{common->joinRequestKeepMin} * 60 : 0;
}

// Whether any faction of the account has this corps.
bool IsOwnCorps(const std::string& corpsId)
{
    const std::shared_ptr<Account>& account = GetAccount();
    // An empty id must not reach the loop: it would match any faction that has no corps, as its
    // CorpsId is empty too.
    if (account == nullptr || corpsId.empty())
        return false;
    for (const auto& [faction, part] : account->Factions)
        if (part != nullptr && part->CorpsId == corpsId)
            return true;
    return false;
}

void JoinBuzz()
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayBuzzSound();
}

void JoinSound1()
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayUISound1();
}

// The lobby's current faction has a corps.
bool LobbyHaveCorps()
{
    // The lobby's own answer is preferred; the faction data serves when no lobby UI is up.
    if (const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        return lobby->HaveCorps();
    const AccountFaction* part = LobbyUtil::CurrentFactionData();
    return part != nullptr && !part->CorpsId.empty();
}

}  // namespace

CorpsJoinPopupUI::CorpsJoinPopupUI() = default;
// Only the base is copied. The node, the corps id and the input field of a copy start empty until
// its Init sets them.
CorpsJoinPopupUI::CorpsJoinPopupUI(const CorpsJoinPopupUI& other) : Cloneable(other) {}
CorpsJoinPopupUI::~CorpsJoinPopupUI() = default;

void CorpsJoinPopupUI::HandleJoinButton(bool haveCorpsData, const CorpsCoreInfo* coreInfo,
                                        std::function<void(bool joined)> onImmediateSuccess)
{
    // 1.
    if (!haveCorpsData) {
        // The buzz takes the place of the normal button sound, which is why this check stands
        // before JoinSound1.
        JoinBuzz();
        return;
    }
    JoinSound1();
    // 2.
    if (coreInfo == nullptr) {
        ShowJoinErrorMsg(E_Corps::Invalid);
        return;
    }
    // 3.
    const std::shared_ptr<Account>& account = GetAccount();
    // CanJoin needs an account to judge, so a missing one is treated as Invalid and ends in the
    // same notice path as a refusal.
    const E_Corps code = account != nullptr ? coreInfo->CanJoin(*account, false) : E_Corps::Invalid;
    if (code != E_Corps::None) {
        ShowJoinErrorMsg(code);
        return;
    }
    switch (coreInfo->JoinType) {
    // 4.
    case CorpsJoinType::inviteOnly:
        // Checked before the popup opens, so the player does not type a greeting that could not be
        // sent yet.
        if (!CanRequestJoin(coreInfo->Id)) {
            LobbyUtil::ShowNotify(TextOrId("Corps.Error.JoinRequestKeepCoolTime"), true);
            return;
        }
        // The callback is not passed on here: it belongs to an immediate join, and a greeting only
        // files a request.
        Show(coreInfo->Id, coreInfo->Name);
        return;
    // 5.
    case CorpsJoinType::open:
        // An open join carries no greeting. The callback is moved along and runs when the server
        // replies.
        SendRequestJoinPacket(coreInfo->Id, {}, true, std::move(onImmediateSuccess));
        return;
    // 6. CanJoin refused it already.
    case CorpsJoinType::closed:
        return;
    }
}

void CorpsJoinPopupUI::SendRequestJoinPacket(const std::string& corpsId, const std::string& msg,
                                             bool openJoin,
                                             std::function<void(bool joined)> onSuccessCallback)
{
    ServerComm* comm = GetServerComm();
    // Returns before the UI is blocked, so nothing stays locked without a connection. The callback
    // is not called in this case.
    if (comm == nullptr)
        return;
    C_RequestJoinCorps request;
    request.CorpsId = corpsId;
    request.JoinHello = msg;
    request.OpenJoin = openJoin;
    // Blocked before sending, so the button cannot be pressed again while the request is under
    // way. The last handler given to Send lifts the block.
    LobbyFunc::BlockUI(WaitLabelDelay);
    comm->Send<S_RequestJoinCorps>(
        "RequestJoinCorps", request,
        [](const S_RequestJoinCorps& reply, const std::any& userData) {
            // Success alone does not mean membership: a reply without a corps stands for a request
            // that was filed and awaits an answer.
            const bool joined = reply.Corps != nullptr;
            if (joined) {
                // The record is cached before the account is applied, so views that react to the
                // new corps id can already find its name and badge.
                CorpsCache::Update(std::vector<CorpsBasicInfo>{*reply.Corps});
                if (reply.Account != nullptr)
                    AccountExt::ApplyToTorkaAccount(reply.Account);
                if (LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
                    lobby->ChangeTab(LobbyTab::Corps);
            }
            // The callback travels as the request's user data. any_cast gives null unless the
            // stored type is exactly std::function<void(bool)>, so changing the parameter's type
            // without this line would silently skip the callback. The second test covers an empty
            // function.
            if (const auto* callback = std::any_cast<std::function<void(bool)>>(&userData);
                callback && *callback)
                (*callback)(joined);
        },
        [](int32_t error, const std::any&) {
            // Only codes from 0 up are read as E_Corps values; for negative ones this handler
            // shows nothing.
            if (error >= 0)
                ShowJoinErrorMsg(static_cast<E_Corps>(error));
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); }, std::move(onSuccessCallback));
}

bool CorpsJoinPopupUI::CanRequestJoin(const std::string& corpsId)
{
    const std::shared_ptr<LocalData>& local = GetLocalData();
    if (local == nullptr)
        return true;
    const auto found = local->SubscribeInfo.find(corpsId);
    if (found == local->SubscribeInfo.end())
        return true;
    // The comparison is strict and done in 64 bits. With a request stored at 1000 and a keep time
    // of 1800 s, second 2800 is still refused and 2801 is allowed.
    return int64_t{found->second} + JoinRequestKeepSeconds() < int64_t{OstrelLib::LDateTime::Now()};
}

void CorpsJoinPopupUI::AddToJoinRequestTimer(const std::string& corpsId)
{
    const std::shared_ptr<LocalData>& local = GetLocalData();
    if (local == nullptr)
        return;
    // Overwrites an older time for the same corps, so a new request starts the full wait again.
    // Saving at once lets the wait survive a restart.
    local->SubscribeInfo[corpsId] = OstrelLib::LDateTime::Now();
    local->Save();
}

void CorpsJoinPopupUI::CleanJoinRequestTimer()
{
    const std::shared_ptr<LocalData>& local = GetLocalData();
    if (local == nullptr || local->SubscribeInfo.empty())
        return;
    bool removed = false;
    for (auto it = local->SubscribeInfo.begin(); it != local->SubscribeInfo.end();) {
        // CanRequestJoin looks the id up in this same map but only reads it, so the iterator stays
        // valid. The second test removes a request that has become a membership, even within its
        // keep time.
        if (CanRequestJoin(it->first) || IsOwnCorps(it->first)) {
            // Erasing invalidates the current iterator, so the loop goes on from the one erase
            // returns and advances by hand only when an entry is kept.
            it = local->SubscribeInfo.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    // Saved once after the loop, and not at all when nothing was dropped.
    if (removed)
        local->Save();
}

void CorpsJoinPopupUI::CheckCorpsInvited()
{
    // 5.
    if (LobbyHaveCorps())
        return;
    // Cleaned first, so that only requests still within their keep time can cause a server call.
    CleanJoinRequestTimer();
    const std::shared_ptr<LocalData>& local = GetLocalData();
    if (local == nullptr || local->SubscribeInfo.empty())
        return;
    const Faction faction = LobbyUtil::LobbyFaction();
    bool ofFaction = false;
    // The faction is read out of the corps id itself. Requests made for another faction do not
    // count, since the server is asked about the lobby's faction alone.
    for (const auto& [corpsId, time] : local->SubscribeInfo)
        if (!corpsId.empty() && Corps::FactionFromId(corpsId) == faction)
            ofFaction = true;
    ServerComm* comm = GetServerComm();
    if (!ofFaction || comm == nullptr)
        return;
    C_CheckInvite request;
    request.Faction = faction;
    comm->Send<S_CheckInvite>("CheckInvite", request, [](const S_CheckInvite& reply, const std::any&) {
        // No account in the reply means there is nothing to apply. The stored requests are left as
        // they are either way; removing them is the job of CleanJoinRequestTimer.
        if (reply.Account == nullptr)
            return;
        if (reply.Corps != nullptr)
            CorpsCache::Update(std::vector<CorpsBasicInfo>{*reply.Corps});
        AccountExt::ApplyToTorkaAccount(reply.Account);
    });
}

void CorpsJoinPopupUI::ShowJoinErrorMsg(E_Corps error)
{
    // None names no reason to show, so it gets the generic notice instead of a join message.
    if (error == E_Corps::None) {
        LobbyUtil::ShowGenericError();
        return;
    }
    CorpsUtil::ShowError(error, CorpsErrorPlace::Join);
}

CorpsJoinPopupUI* CorpsJoinPopupUI::Show(const std::string& corpsId, const std::string& corpsName)
{
    // The popup is created by the layer manager, so without one the result is null and callers
    // must allow for that.
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return nullptr;
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    CorpsJoinPopupUI* popup = manager->AddLayer<CorpsJoinPopupUI>();
    // Init has to follow AddLayer directly: until then the popup has no corps id, no node and no
    // bound buttons.
    popup->Init(lobby != nullptr ? lobby->Datayard() : nullptr, corpsId, corpsName);
    return popup;
}

void CorpsJoinPopupUI::Init(Nimbra::NimbraDatayard* datayard, const std::string& corpsId,
                            const std::string& corpsName)
{
    mCorpsId = corpsId;
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), datayard != nullptr ? datayard : NimbraRoot());
    mDatayard = &node;
    mHelloInput = Nimbra::NimbraTagFindExt::FindNimbraTag<Host::InputField>(Owner(), "CorpsJoinInputBox");
    if (Host::InputField* input = mHelloInput.Get()) {
        input->Placeholder = TextOrId("Corps.Text.HopeToJoin");
        // The listener is stored in the input field, so it holds a Ref that is tested on each
        // change instead of a bare this.
        Host::Ref<CorpsJoinPopupUI> self = this;
        input->onChange.push_back([self] {
            if (CorpsJoinPopupUI* popup = self.Get())
                popup->OnHelloInputChanged();
        });
    }
    // The base class is named explicitly because OnBackButton is bound as a member of
    // LUILayerBase: the close button takes the same path as the back button.
    Nimbra::BindAction<LUILayerBase>(node, "PopupClose", *this, &LUILayerBase::OnBackButton);
    node.Set("CorpsName", Host::Label::EscapeMarkup(corpsName));
    Nimbra::BindAction(node, "SendButton", *this, &CorpsJoinPopupUI::OnSendButton);
}

void CorpsJoinPopupUI::OnHelloInputChanged()
{
    Host::InputField* input = mHelloInput.Get();
    if (input == nullptr)
        return;
    const std::string typed = input->Value();
    // Looked for in the raw text, because the cleaning below may remove the line feed that signals
    // sending.
    const bool lineFeed = typed.find('\n') != std::string::npos;
    const std::string cleaned =
        OstrelLib::LStringValidator::ValidateExceptName(typed, Const::MaxCorpsDescLength);
    // Written back only when the cleaning changed something, so ordinary typing leaves the field
    // alone.
    if (cleaned != typed)
        input->SetValue(cleaned);
    if (lineFeed) {
        input->HideKeyboard();
        // Sent after the cleaned text is back in the field, since OnSendButton reads the field
        // again.
        OnSendButton();
    }
}

void CorpsJoinPopupUI::OnSendButton()
{
    // A line feed and a tap on the button can both lead here; once the popup is closing, the
    // second one must not send another request.
    if (IsClosing())
        return;
    const Host::InputField* input = mHelloInput.Get();
    // Cleaned again at sending, so the request does not depend on the change listener having run.
    // A missing field gives an empty greeting.
    const std::string hello = OstrelLib::LStringValidator::ValidateExceptName(
        input != nullptr ? input->Value() : std::string(), Const::MaxCorpsDescLength);
    if (LobbyUtil::HaveBanWord(hello)) {
        // The popup stays open here, so the player can change the greeting and try again.
        LobbyUtil::ShowNotify(SystemTextOrId("HaveBanWord"), true);
        return;
    }
    // The success notice waits for the server's answer: a refused request shows only its refusal.
    const std::string corpsId = mCorpsId;
    // The id is captured by value and the popup is not captured at all, because it closes below,
    // before the reply arrives.
    SendRequestJoinPacket(corpsId, hello, false, [corpsId](bool joined) {
        // Only a filed request starts the wait. If the server made the player a member straight
        // away, there is nothing to remember.
        if (!joined)
            AddToJoinRequestTimer(corpsId);
        LobbyUtil::ShowNotify(TextOrId("Corps.Text.JoinRequestSuccess"), false);
    });
    Close(false);
}

}  // namespace Torka
