/*
 * Runs the challenge tab: it publishes the state of the challenges on a data node, feeds the entry
 * panel and owns at most one mode panel at a time. Init installs the node and hooks the lobby's
 * heartbeat, whose beats refresh the countdown and ask the server to rotate or close the challenge
 * when that is due. Replies update the account first and then refresh the entry panel from it.
 * Mode panels open on tab entry, from a mode's button or after a successful entry, and
 * ReturnToLobby takes them down. The id of the last shown challenge is kept in local data so that
 * the tab can reopen it.
 */
#include "Scripts/UI/Challenge/ChallengeLobbyUI.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Host/SceneObject.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/Advertisement.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaContext.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Challenge/ChallengeEnterUI.h"
#include "Scripts/UI/Challenge/ChallengeInfoPopupUI.h"
#include "Scripts/UI/Challenge/ChallengeUtil.h"
#include "Scripts/UI/Challenge/IChallengeMode.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/UIHighlight.h"
#include "Scripts/UI/UserGuide.h"

#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

std::string ModeName(ChallengeMode mode)
{
    return std::string(OstrelLib::LEnum<ChallengeMode>::ToString(mode));
}

// The result points into the faction's own map, so use it at once and don't keep it across an
// account update. Null means there is no faction, no challenge info or no entry for the id.
const ChallengeInfo::ModeStatus* FindStatus(const AccountFaction* faction, const std::string& challengeId)
{
    if (faction == nullptr || faction->ChallengeInfo == nullptr)
        return nullptr;
    const auto& active = faction->ChallengeInfo->ActiveMode;
    const auto found = active.find(challengeId);
    return found != active.end() ? &found->second : nullptr;
}

// The device-local interface state of the lobby's current faction, or none.
PerFactionData* CurrentLocalFaction(const LobbyUI* lobby)
{
    const std::shared_ptr<LocalData>& local = GetLocalData();
    if (local == nullptr || lobby == nullptr)
        return nullptr;
    return local->CurrFactData(lobby->CurrentFaction());
}

// Written to local data at once, so the choice outlives the session. An empty id means that no
// challenge is remembered; without local data for the faction nothing happens.
void SetLastEnteredModeId(const LobbyUI* lobby, const std::string& challengeId)
{
    if (PerFactionData* data = CurrentLocalFaction(lobby)) {
        data->LastEnteredModeId = challengeId;
        GetLocalData()->Save();
    }
}

uint32_t SessionDatasheetTag()
{
    const TorkaSession* session = Session();
    return session != nullptr ? session->DatasheetTag() : 0;
}

// Applies the reply's account; a reply without one is reported and changes nothing.
template <class S> void ApplyReplyAccount(const S& reply, std::string_view command)
{
    if (reply.Account == nullptr) {
        OstrelLib::LDebug::Log(OstrelLib::LDebug::LogLevel::Warning,
                               "ChallengeLobbyUI: the \"" + std::string(command) + "\" reply has no Account");
        return;
    }
    AccountExt::ApplyToTorkaAccount(reply.Account);
}

// One factory shared by all tabs, built on first use. While it is empty, ShowModeProcessUI falls
// back to IChallengeMode::Create.
ChallengeLobbyUI::ModeFactory& ModeMaker()
{
    static ChallengeLobbyUI::ModeFactory maker;
    return maker;
}

}  // namespace

// Affects panels shown from now on; one already open stays as it is. Passing an empty function
// restores the default creation.
void ChallengeLobbyUI::SetModeFactory(ModeFactory factory)
{
    ModeMaker() = std::move(factory);
}

ChallengeLobbyUI::ChallengeLobbyUI() = default;
// Copies the base alone, so the node, the heartbeat token and the open panel of the source are not
// shared with the copy.
ChallengeLobbyUI::ChallengeLobbyUI(const ChallengeLobbyUI& other) : Cloneable(other) {}
ChallengeLobbyUI::~ChallengeLobbyUI() = default;

// Returns a shared pointer, so a caller's row stays alive even if the data sheet is replaced
// meanwhile. An empty or unknown id gives null, which the callers that take a row accept.
std::shared_ptr<const ChallengeData> ChallengeLobbyUI::FindRow(const std::string& challengeId)
{
    const auto& data = GetGameData();
    if (data == nullptr || challengeId.empty())
        return nullptr;
    const auto found = data->ChallengeData.find(challengeId);
    return found != data->ChallengeData.end() ? found->second : nullptr;
}

void ChallengeLobbyUI::Init(LobbyUI& lobby, Nimbra::NimbraDatayard* dataParent)
{
    mLobby = &lobby;
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), dataParent != nullptr ? dataParent : NimbraRoot());
    // Has to be set before PublishStaticKeys, which returns without doing anything when there is
    // no node.
    mDatayard = &node;
    PublishStaticKeys();
    mTopAnchor = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "iosX_Top");
    Host::Ref<ChallengeLobbyUI> self = this;
    // The reference yields null once the tab is gone, so a late beat does nothing. The countdown
    // is drawn before the two checks that may send a request.
    mHeartBeatToken = lobby.OnHeartBeat().Add([self](int32_t /*beat*/) {
        if (ChallengeLobbyUI* tab = self.Get()) {
            tab->CheckRemainTime();
            tab->CheckRotation();
            tab->CheckClose();
        }
    });
    LobbyUtil::BasicAdjustResolutionAnchor(*this);
}

void ChallengeLobbyUI::OnDestroy()
{
    // The token is zeroed after removal, so a second call removes nothing; zero stands for not
    // registered.
    if (LobbyUI* lobby = mLobby.Get(); lobby != nullptr && mHeartBeatToken != 0)
        lobby->OnHeartBeat().Remove(mHeartBeatToken);
    mHeartBeatToken = 0;
    LobbyTabPage::OnDestroy();
}

// Sets the keys that don't depend on the account, and finds the entry panel. Titles are set again
// by LocalizeDynamic, while the actions stay valid because they capture an id and not a row.
void ChallengeLobbyUI::PublishStaticKeys()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    Host::Ref<ChallengeLobbyUI> self = this;
    node->Set("Back", NimbraValue::Function([self] {
                  if (ChallengeLobbyUI* tab = self.Get()) {
                      tab->PlayUISound2();
                      tab->ReturnToLobby(true);
                  }
              }));
    if (const auto& data = GetGameData())
        for (const auto& [id, row] : data->ChallengeData) {
            if (row == nullptr)
                continue;
            const std::string name = ModeName(row->mode);
            // The actions look the row up when pressed, so a reloaded data sheet is what they act on.
            const std::string rowId = row->id;
            // Keys are built from the mode and not from the row's id: if two rows share a mode,
            // the one visited last supplies the title and the actions.
            node->Set(name + "_Title", ChallengeUtil::GetChallengeModeTitle(row->mode));
            node->Set(name + "_ShowChallengeInfo", NimbraValue::Function([self, rowId] {
                          if (ChallengeLobbyUI* tab = self.Get())
                              tab->OnShowChallengeInfo(FindRow(rowId));
                      }));
            node->Set(name + "_RemainTimeUntilReset", std::string());
            node->Set(name + "_OnEnterMode", NimbraValue::Function([self, rowId] {
                          if (ChallengeLobbyUI* tab = self.Get())
                              tab->OnEnterMode(FindRow(rowId));
                      }));
        }
    // The tagged object is a hard requirement of the template, so its absence throws here instead
    // of leaving a tab on which no challenge can be entered.
    Host::SceneObject* enter = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "ChallengeEnter");
    if (enter == nullptr)
        throw OstrelLib::InvalidOperationError(
            "ChallengeLobbyUI: the tab template has no object tagged \"ChallengeEnter\"");
    mChallengeEnterUI = &OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<ChallengeEnterUI>(*enter);
}

// Renews just the titles, the only static keys here that hold localized text. Safe to call before
// Init, as it returns while there is no node.
void ChallengeLobbyUI::LocalizeDynamic()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const auto& data = GetGameData();
    if (node == nullptr || data == nullptr)
        return;
    for (const auto& [id, row] : data->ChallengeData)
        if (row != nullptr)
            node->Set(ModeName(row->mode) + "_Title", ChallengeUtil::GetChallengeModeTitle(row->mode));
}

// A missing lobby counts as not opened. Callers rely on this: after a false result they may use
// mLobby without checking it again.
bool ChallengeLobbyUI::IsChallengeNotOpened() const
{
    const LobbyUI* lobby = mLobby.Get();
    return lobby == nullptr || !BattleUtil::IsChallengeOpened(lobby->CurrentFactData().get());
}

ChallengeEnterUI* ChallengeLobbyUI::GetChallengeEnterUI() const
{
    return mChallengeEnterUI.Get();
}

void ChallengeLobbyUI::OnAccountUpdated()
{
    if (IsChallengeNotOpened())
        return;
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    AccountFaction* faction = mLobby->CurrentFactData().get();
    if (node == nullptr || faction == nullptr)
        return;
    // 1.
    node->Set("ChallengeMedalCount",
              faction->ChallengeInfo != nullptr ? faction->ChallengeInfo->ChallengeMedal : 0);
    // 2.
    if (const auto& data = GetGameData())
        for (const auto& [id, row] : data->ChallengeData) {
            if (row == nullptr)
                continue;
            ChallengeInfo::ModeStatus* status = nullptr;
            if (faction->ChallengeInfo != nullptr)
                if (auto found = faction->ChallengeInfo->ActiveMode.find(row->id);
                    found != faction->ChallengeInfo->ActiveMode.end())
                    status = &found.value();
            // The status is brought up to date before it is read, otherwise the two flags below
            // could show an outdated state.
            if (status != nullptr)
                status->UpdateStatus();
            const std::string name = ModeName(row->mode);
            node->Set(name + "_Completed", status != nullptr && status->Completed());
            // The two flags exclude each other: a challenge that is both entered and completed
            // gives Completed true and Progress false. Without a status both are false.
            node->Set(name + "_Progress", status != nullptr && status->Entered() && !status->Completed());
        }
    // 3.
    if (mActiveMode != nullptr)
        mActiveMode->OnAccountUpdated();
}

void ChallengeLobbyUI::OnTabEnter()
{
    LobbyUI* lobby = mLobby.Get();
    if (lobby != nullptr && !IsChallengeNotOpened()) {
        const AccountFaction* faction = lobby->CurrentFactData().get();
        if (const std::shared_ptr<LocalData>& local = GetLocalData()) {
            // The flag is set on the first visit with challenges opened, so the highlight is
            // refreshed once for it and not on later visits.
            if (LocalBitFlagsExt::IsOff(*local, LocalBitFlags::Complete_ChallengeModeHighlight)) {
                LocalBitFlagsExt::Set(*local, LocalBitFlags::Complete_ChallengeModeHighlight, true);
                if (UIHighlight* highlight = lobby->GetUIHighlight())
                    highlight->Refresh();
            }
            const int32_t medals = faction != nullptr && faction->ChallengeInfo != nullptr
                                       ? faction->ChallengeInfo->ChallengeMedal
                                       : 0;
            // Compares the medals with the lowest entry cost, so the guide step completes as soon
            // as the cheapest entry can be paid. Missing challenge info counts as 0 medals.
            if (LocalBitFlagsExt::IsOff(*local, LocalBitFlags::Complete_EnoughHaveChallengeMedal) &&
                medals >= ChallengeUtil::MinEnterCost())
                UserGuide::CompleteEnoughHaveChallengeMedal();
        }
        // The ad is requested ahead of use, and only while a challenge is open.
        if (faction != nullptr && faction->ChallengeRotationInfo != nullptr &&
            faction->ChallengeRotationInfo->IsOpen())
            Advertisement::LoadAd(AdvertiseZone::torkaads_challenge_mode);
    }
    // Both calls check for a missing faction themselves, so they can stand outside the condition
    // above. AutoEnter does nothing visible if a panel is already open, because ShowModeProcessUI
    // refuses a second one.
    AutoEnter();
    RefreshChallengeEnterUI();
}

// Picks at most one panel to open, in falling order of urgency, and stops at the first step that
// applies.
void ChallengeLobbyUI::AutoEnter()
{
    const LobbyUI* lobby = mLobby.Get();
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    if (faction == nullptr || faction->ChallengeInfo == nullptr)
        return;
    // 1. A finished challenge waits for its reward: its panel comes first.
    for (const auto& [id, status] : faction->ChallengeInfo->ActiveMode)
        if (status.Completed()) {
            ShowModeProcessUI(FindRow(id));
            return;
        }
    // 2. The challenge last shown, when it is still entered; otherwise none.
    if (const PerFactionData* local = CurrentLocalFaction(lobby);
        local != nullptr && !local->LastEnteredModeId.empty()) {
        if (const ChallengeInfo::ModeStatus* status = FindStatus(faction, local->LastEnteredModeId);
            status != nullptr && status->Entered())
            ShowModeProcessUI(FindRow(local->LastEnteredModeId));
        // Returns even if nothing was shown: a remembered id that is no longer entered ends the
        // search, and step 3 runs only when no id is remembered.
        return;
    }
    // 3. The first entered challenge of the data sheet.
    if (const auto& data = GetGameData())
        for (const auto& [id, row] : data->ChallengeData)
            if (const ChallengeInfo::ModeStatus* status =
                    row != nullptr ? FindStatus(faction, row->id) : nullptr;
                status != nullptr && status->Entered()) {
                ShowModeProcessUI(row);
                return;
            }
}

// Gives the entry panel the current challenge while the rotation is open, and otherwise the next
// one, so that the player sees what is coming. Init starts the panel over, so a cost the player
// had chosen goes back to the first.
void ChallengeLobbyUI::RefreshChallengeEnterUI()
{
    ChallengeEnterUI* enter = mChallengeEnterUI.Get();
    const LobbyUI* lobby = mLobby.Get();
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    if (enter == nullptr || faction == nullptr || faction->ChallengeRotationInfo == nullptr)
        return;
    const ChallengeRotationInfo& rotation = *faction->ChallengeRotationInfo;
    const std::string challengeId = rotation.IsOpen()
                                        ? rotation.CurrChallengeId
                                        : rotation.GetNextChallengeId(LobbyUtil::AccountTimeZone());
    const std::shared_ptr<const ChallengeData> row = FindRow(challengeId);
    if (row == nullptr)
        return;
    Host::Ref<ChallengeLobbyUI> self = this;
    // Captures the id, so the row is looked up when the entry succeeds and not taken from the time
    // of this refresh.
    enter->Init(mDatayard.Get(), row, [self, challengeId] {
        if (ChallengeLobbyUI* tab = self.Get())
            tab->ShowModeProcessUI(FindRow(challengeId));
    });
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("CurrMode", ModeName(row->mode));
}

// Opens the panel unless one is already open; the present one must be cleared through
// ReturnToLobby first. A null row or a mode without a panel changes nothing, and the remembered id
// is kept too.
void ChallengeLobbyUI::ShowModeProcessUI(const std::shared_ptr<const ChallengeData>& challengeData)
{
    if (challengeData == nullptr || mActiveMode != nullptr)
        return;
    std::unique_ptr<IChallengeMode> panel =
        ModeMaker() ? ModeMaker()(challengeData->mode) : IChallengeMode::Create(challengeData->mode);
    if (panel == nullptr)
        return;
    // The panel becomes the active one only after its Init, so calls that reach the tab during
    // Init still find mActiveMode as null.
    panel->Init(this, mDatayard.Get(), challengeData);
    mActiveMode = std::move(panel);
    // Gives this panel its own number, by which a delayed ReturnToLobby can tell it from one shown
    // later.
    ++mActiveModeSerial;
    SetLastEnteredModeId(mLobby.Get(), challengeData->id);
}

void ChallengeLobbyUI::OnEnterMode(const std::shared_ptr<const ChallengeData>& challengeData)
{
    PlayUISound1();
    // Checked before the row, so during maintenance the player gets the notice and no panel opens.
    if (Maintenance* maintenance = GetMaintenance();
        maintenance != nullptr && maintenance->CheckAndNotifyMaintenance())
        return;
    if (challengeData == nullptr)
        return;
    const LobbyUI* lobby = mLobby.Get();
    const ChallengeInfo::ModeStatus* status =
        FindStatus(lobby != nullptr ? lobby->CurrentFactData().get() : nullptr, challengeData->id);
    // A completed challenge opens as well, since its panel is where the reward waits. One that was
    // not entered does nothing here; entering goes through the entry panel.
    if (status != nullptr && (status->Completed() || status->Entered()))
        ShowModeProcessUI(challengeData);
}

void ChallengeLobbyUI::OnShowChallengeInfo(const std::shared_ptr<const ChallengeData>& challengeData)
{
    PlayUISound1();
    ChallengeInfoPopupUI::Open(mDatayard.Get(), challengeData);
}

void ChallengeLobbyUI::CheckRemainTime()
{
    const LobbyUI* lobby = mLobby.Get();
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    TorkaString* strings = String();
    if (node == nullptr || faction == nullptr || faction->ChallengeRotationInfo == nullptr)
        return;
    const ChallengeRotationInfo& rotation = *faction->ChallengeRotationInfo;
    const int32_t tz = LobbyUtil::AccountTimeZone();
    const bool open = rotation.IsOpen();
    // Counts down to the closing while the challenge is open, and to the next opening while it is
    // locked.
    const int32_t remain = open ? rotation.GetCloseRemainTime(tz) : rotation.GetOpenRemainTime(tz);
    node->Set("IsLock", !open);
    node->Set("RemainTime",
              strings != nullptr ? strings->RemainTimeStr(remain, remain >= 60) : std::string());
    // The display switches below one minute: 60 left gives false here and true for the flag passed
    // to RemainTimeStr, 59 gives the reverse.
    node->Set("IsShowSec", remain < 60);
}

// Asks the server for the next challenge once the current one is closed and a rotation is due.
// Runs on each beat, so mNextRefreshTime holds back repeated requests: a beat returns while it
// lies after the present time.
void ChallengeLobbyUI::CheckRotation()
{
    LobbyUI* lobby = mLobby.Get();
    if (lobby == nullptr || IsChallengeNotOpened())
        return;
    const AccountFaction* faction = lobby->CurrentFactData().get();
    // Rotation is requested only while this tab is the active one, unlike closing, which
    // CheckClose does from any tab.
    if (faction == nullptr || faction->ArenaNum == ArenaType::arena_0 ||
        lobby->ActiveTab() != static_cast<int32_t>(LobbyTab::Challenge) ||
        faction->ChallengeRotationInfo == nullptr)
        return;
    const ChallengeRotationInfo& rotation = *faction->ChallengeRotationInfo;
    const int64_t now = OstrelLib::LDateTime::Now();
    if (!rotation.IsClose() || !rotation.IsNeedRotation(LobbyUtil::AccountTimeZone()) ||
        mNextRefreshTime > now)
        return;
    ServerComm* comm = GetServerComm();
    // Has to come before BlockUI: returning later would leave the interface blocked with no reply
    // to unblock it.
    if (comm == nullptr)
        return;
    C_RotationChallenge request;
    request.Faction = lobby->CurrentFaction();
    request.DatasheetTag = SessionDatasheetTag();
    LobbyFunc::BlockUI(3);
    // Set before Send, so that a callback run within Send would have its own value kept and not
    // overwritten.
    mNextRefreshTime = WaitingForReply;
    Host::Ref<ChallengeLobbyUI> self = this;
    comm->Send<S_RotationChallenge>(
        "RotationChallenge", request,
        [self](const S_RotationChallenge& reply, const std::any&) {
            // The account is applied even if the tab is gone by now, and before
            // OnRotationAnswered, which reads the new rotation from it.
            ApplyReplyAccount(reply, "RotationChallenge");
            if (ChallengeLobbyUI* tab = self.Get())
                tab->OnRotationAnswered();
        },
        [self](int32_t /*code*/, const std::any&) {
            // The time is widened to 64 bits before the delay is added, so the sum cannot overflow
            // a narrower type. Later beats try again once it has passed.
            if (ChallengeLobbyUI* tab = self.Get())
                tab->mNextRefreshTime = int64_t{OstrelLib::LDateTime::Now()} + RetryDelaySec;
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

// Shared by the rotation and close replies. Clearing the time also after a close lets a following
// beat request the rotation without waiting out an earlier retry delay.
void ChallengeLobbyUI::OnRotationAnswered()
{
    mNextRefreshTime = 0;
    RefreshChallengeEnterUI();
    if (LobbyUI* owner = mLobby.Get(); owner != nullptr && owner->GetUIHighlight() != nullptr)
        owner->GetUIHighlight()->Refresh();
}

// Tells the server that the open challenge has run out. Has its own time mark, so a pending
// rotation request does not hold it back, and it leaves the interface unblocked because the player
// did not ask for it.
void ChallengeLobbyUI::CheckClose()
{
    LobbyUI* lobby = mLobby.Get();
    if (lobby == nullptr || IsChallengeNotOpened())
        return;
    const AccountFaction* faction = lobby->CurrentFactData().get();
    if (faction == nullptr || faction->ArenaNum == ArenaType::arena_0 ||
        faction->ChallengeRotationInfo == nullptr)
        return;
    const ChallengeRotationInfo& rotation = *faction->ChallengeRotationInfo;
    const int64_t now = OstrelLib::LDateTime::Now();
    if (!rotation.IsOpen() || !rotation.IsNeedClose(LobbyUtil::AccountTimeZone()) || mNextCloseTime > now)
        return;
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    C_CloseChallenge request;
    request.Faction = lobby->CurrentFaction();
    request.DatasheetTag = SessionDatasheetTag();
    mNextCloseTime = WaitingForReply;
    Host::Ref<ChallengeLobbyUI> self = this;
    comm->Send<S_CloseChallenge>(
        "CloseChallenge", request,
        [self](const S_CloseChallenge& reply, const std::any&) {
            ApplyReplyAccount(reply, "CloseChallenge");
            if (ChallengeLobbyUI* tab = self.Get()) {
                // Cleared here because OnRotationAnswered resets only the time of the rotation
                // request.
                tab->mNextCloseTime = 0;
                tab->OnRotationAnswered();
            }
        },
        [self](int32_t /*code*/, const std::any&) {
            if (ChallengeLobbyUI* tab = self.Get())
                tab->mNextCloseTime = int64_t{OstrelLib::LDateTime::Now()} + RetryDelaySec;
        });
}

// Takes the open panel down, after its outro if motion is wanted, and forgets the remembered
// challenge at once without waiting for the outro. With no panel open only the second part
// happens.
void ChallengeLobbyUI::ReturnToLobby(bool isShowMotion)
{
    // 1.
    if (IChallengeMode* panel = mActiveMode.get()) {
        LobbyFunc::BlockUI(3);
        const float delay = isShowMotion ? panel->OutroMotion() : 0.0f;
        Host::Ref<ChallengeLobbyUI> self = this;
        // Carries the serial of the panel being left. If Back is pressed twice on panel 4, the
        // first call clears it and the second finds none; if panel 5 has opened by then, the
        // numbers differ and it stays.
        const auto leave = [self, serial = mActiveModeSerial] {
            // Comes before the checks, so that each BlockUI gets its UnblockUI even when the panel
            // or the tab is already gone.
            LobbyFunc::UnblockUI();
            ChallengeLobbyUI* tab = self.Get();
            // A panel already left (a second return during the outro) is not cleared twice, nor one shown
            // since.
            if (tab == nullptr || tab->mActiveMode == nullptr || tab->mActiveModeSerial != serial)
                return;
            // The panel gets to clean up while it is still the active one, and is destroyed after
            // that.
            tab->mActiveMode->Clear();
            tab->mActiveMode.reset();
        };
        // Without a delay or a context to run it on, the panel is left immediately.
        if (delay > 0 && Context() != nullptr)
            OstrelLib::Engine::LExtenstionScene::DelayedCall(Context(), delay, leave);
        else
            leave();
    }
    // 2.
    SetLastEnteredModeId(mLobby.Get(), {});
}

// Matters only while a mode panel is open. The panel handles the result first; then the entry
// panel is released, so that it accepts a deck again and checks the medals anew.
void ChallengeLobbyUI::OnBattleFinish()
{
    if (mActiveMode == nullptr)
        return;
    mActiveMode->ChallengeComplete();
    if (ChallengeEnterUI* enter = mChallengeEnterUI.Get())
        enter->RefreshBattleStart();
}

}  // namespace Torka
