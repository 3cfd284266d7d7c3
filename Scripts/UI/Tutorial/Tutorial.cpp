/*
 * Turns the account's single progress value into one running tutorial phase with its progress bar,
 * and ends the tutorial with a timed show. The value enters through SetPhaseStep, which finds or
 * creates the machine in the global slot; UpdatePhaseStep then keeps or replaces the phase object
 * that CreatePhase builds. CompletePhase reports a finished phase, and the account in the reply is
 * either applied or handed to the simulator until the battle returns to the lobby. OnReturnToLobby
 * applies that account or starts ShowCompleteMotion. The slot does not own the machine, so the
 * machine has to empty it when it ends.
 */
#include "Scripts/UI/Tutorial/Tutorial.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/ClipPlayer.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Scripts/Platform/Analytics.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ScreenHooks.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaContext.h"
#include "Scripts/UI/ArenaInfoUI.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMatchScreens.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/MatchUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Reward/RewardPanel.h"

#include <string>
#include <utility>

namespace Torka {

namespace {

// Seconds before the wait label shows: while "Tutorial" runs, and through the completion show (which
// never shows it).
constexpr float kRequestLabelDelay = 3;
// The waits of the full show add up to 3.7 seconds (1.2 + 0.5 + 0.5 + 1.5), far below this delay.
constexpr float kShowLabelDelay = 100;

// None both without a lobby and when the lobby is another implementation of the interface; callers
// have to handle that.
LobbyUI* TutorialLobbyUI()
{
    return dynamic_cast<LobbyUI*>(Lobby());
}

Faction LobbyFaction()
{
    const ILobbyUI* lobby = Lobby();
    return lobby != nullptr ? lobby->CurrentFaction() : Faction::none;
}

// The current account's data of the lobby's faction, or none.
const AccountFaction* LobbyFactionData()
{
    // The result points into the current account, so it is used at once and not kept across a call
    // that applies another account.
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr ? account->GetFactionData(LobbyFaction()) : nullptr;
}

void LogWarning(const std::string& message)
{
    OstrelLib::LDebug::Warn("Tutorial: " + message);
}

}  // namespace

// The slot holds a pointer without ownership, so it would dangle if the machine died while still
// in it. The comparison protects a newer machine that has taken the slot in the meantime.
Tutorial::~Tutorial()
{
    if (GetTutorial() == this)
        SetTutorial(nullptr);
}

void Tutorial::OnDestroy()
{
    if (GetTutorial() == this)
        SetTutorial(nullptr);
}

// Missing data counts as 0, and 0 closes a running machine: losing the lobby or the account's
// faction data ends the tutorial on this device just as the server's own 0 does.
void Tutorial::UpdatePhaseStep()
{
    const AccountFaction* data = LobbyFactionData();
    SetPhaseStep(data != nullptr ? data->TutorialPhaseStep : 0);
}

void Tutorial::SetPhaseStep(int32_t phaseStep)
{
    // 1.
    if (phaseStep > 0) {
        Tutorial* tutorial = GetTutorial();
        if (tutorial == nullptr) {
            TorkaContext* context = Context();
            if (context == nullptr) {
                LogWarning("no application root object to run on");
                return;
            }
            tutorial = &Create(context->Owner());
        }
        // For example 203 becomes phase 2, step 3. A step therefore has to stay below 100, or it
        // would spill into the phase number.
        tutorial->UpdatePhaseStep(phaseStep / 100, phaseStep % 100);
        return;
    }
    // 2.
    if (Tutorial* tutorial = GetTutorial())
        tutorial->Close();
}

// The slot is filled before a phase is created, because a battle phase takes its host from
// GetTutorial() in its Init.
Tutorial& Tutorial::Create(Host::SceneObject& root)
{
    Tutorial& tutorial = root.AddComponent<Tutorial>();
    // The component belongs to its object; the slot only points at it.
    SetTutorial(std::shared_ptr<Tutorial>(std::shared_ptr<void>(), &tutorial));
    // The hook looks the machine up when it is called and captures nothing, so it stays valid
    // after this machine is gone and closes whichever one runs then.
    ScreenHooks::Set(ScreenHooks::Hook::CloseTutorial, [] {
        if (Tutorial* running = GetTutorial())
            running->Close();
    });
    tutorial.CreateProgressUI();
    return tutorial;
}

// Each missing part only costs the bar: the machine runs on without it, and later uses of
// mProgressUI check for none. This is tried once, at creation, so a machine made without a lobby
// stays without a bar.
void Tutorial::CreateProgressUI()
{
    LobbyUI* lobby = TutorialLobbyUI();
    if (lobby == nullptr)
        return;
    Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(lobby->Owner(), ProgressAnchorTag);
    if (anchor == nullptr) {
        LogWarning(std::string("the lobby has no \"") + ProgressAnchorTag + "\" for the progress bar");
        return;
    }
    // A missing template is logged by the asset store.
    Host::SceneObject* made = OstrelLib::LUtil::Instantiate(ProgressTemplate, &anchor->GetTransform());
    if (made == nullptr)
        return;
    Nimbra::NimbraDatayard* parent = lobby->Datayard() != nullptr ? lobby->Datayard() : NimbraRoot();
    mProgressUI = &Nimbra::NimbraDatayard::Install(*made, parent);
}

void Tutorial::UpdatePhaseStep(int32_t phase, int32_t step)
{
    // 1.
    if (mActivePhase != nullptr && mActivePhase->PhaseData != nullptr &&
        mActivePhase->PhaseData->phase == phase) {
        mActivePhase->SetStep(step);
        UpdateProgress();
        return;
    }
    // 2. The old phase is gone before it closes, so that what its Close calls sees no active phase.
    if (std::unique_ptr<TutorialBase> old = std::move(mActivePhase))
        old->Close();
    mActivePhase = CreatePhase(phase);
    if (mActivePhase != nullptr)
        mActivePhase->SetStep(step);
    UpdateProgress();
}

std::unique_ptr<TutorialBase> Tutorial::CreatePhase(int32_t phase)
{
    // Shared exit for a phase that cannot run. UpdatePhaseStep comes back here with every account
    // update while the phase is missing, so the remembered number keeps the same warning from
    // repeating. A phase that is found resets it, and a later miss is logged again.
    const auto missing = [this, phase](const std::string& why) {
        if (mMissingPhase != phase)
            LogWarning("phase " + std::to_string(phase) + " " + why + ": no phase runs");
        mMissingPhase = phase;
        return std::unique_ptr<TutorialBase>();
    };
    const std::shared_ptr<TorkaGameData>& data = GameData();
    if (data == nullptr)
        return missing("without data sheets");
    const auto found = data->TutorialPhaseData.find(phase);
    if (found == data->TutorialPhaseData.end() || found->second == nullptr)
        return missing("has no row in TutorialPhaseData");
    std::unique_ptr<TutorialBase> made;
    switch (found->second->type) {
    case TutorialPhaseType::lobby:
        made = std::make_unique<TutorialLobby>();
        break;
    case TutorialPhaseType::battle:
        made = std::make_unique<TutorialBattle>();
        break;
    default:
        return missing("is of type " +
                       std::string(OstrelLib::LEnum<TutorialPhaseType>::ToString(found->second->type)));
    }
    mMissingPhase = 0;
    made->PhaseData = found->second;
    // Rows are picked by faction and by the hundreds of their phaseStep: 203 belongs to phase 2.
    // The list keeps the sheet's order, and a battle phase plays it by position, not by the number
    // in the row.
    const Faction faction = LobbyFaction();
    for (const std::shared_ptr<TutorialBattleData>& row : data->TutorialBattleData)
        if (row != nullptr && row->faction == faction && row->phaseStep / 100 == phase)
            made->StepList.push_back(row);
    // Last, because Init may rely on the row and the steps being in place.
    made->Init();
    return made;
}

void Tutorial::UpdateProgress()
{
    Nimbra::NimbraDatayard* node = mProgressUI.Get();
    if (node == nullptr || mActivePhase == nullptr || mActivePhase->PhaseData == nullptr)
        return;
    const TutorialPhaseData& row = *mActivePhase->PhaseData;
    node->Set("TutorialTotal", TutorialPhases);
    node->Set("TutorialProgress", row.phaseCount);
    node->Set("TutorialPhaseName", LobbyShell::Text(row.phaseName, row.phaseName));
}

void Tutorial::HideProgressUI()
{
    if (Nimbra::NimbraDatayard* node = mProgressUI.Get())
        node->Owner().SetActive(false);
}

void Tutorial::CompletePhase(int32_t phase)
{
    // 1. No phase, nothing to report.
    if (phase <= 0)
        return;
    // 2.
    const AccountFaction* data = LobbyFactionData();
    // Checked before the input is blocked: returning after BlockUI without sending would leave
    // nobody to unblock it.
    ServerComm* comm = GetServerComm();
    if (data == nullptr || comm == nullptr) {
        LogWarning("phase " + std::to_string(phase) +
                   " finished without a lobby faction or server: not sent");
        return;
    }
    C_Tutorial request;
    request.Faction = data->Faction;
    request.CompletedPhase = phase;
    request.IsfailedPhase = false;
    // 3. and 4.
    LobbyFunc::BlockUI(kRequestLabelDelay);
    if (const std::shared_ptr<Analytics>& analytics = GetAnalytics())
        analytics->LogTutorial(phase, true);
    // 5. No error callback: a failure leaves the phase where it is, to be finished again.
    Host::Ref<Tutorial> self = this;
    comm->Send<S_Tutorial>(
        "Tutorial", request,
        [self](const S_Tutorial& response, const std::any&) {
            // The reply can arrive after the machine was destroyed or closed, hence the weak
            // reference and the comparison with the slot. The account is still applied in that
            // case, so the server's progress is not lost.
            if (Tutorial* tutorial = self.Get(); tutorial != nullptr && GetTutorial() == tutorial) {
                tutorial->OnTutorialResponse(response);
                return;
            }
            if (response.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(response.Account);
        },
        {}, [](const std::any&) { LobbyFunc::UnblockUI(); });
}

void Tutorial::OnTutorialResponse(const S_Tutorial& response)
{
    // 6. During a battle the simulator shows the result with the new account; the lobby takes it on the
    // return. Without a simulator there is no result to wait for: the account is applied now.
    if (ActiveBattle() != nullptr)
        if (Simulator* simulator = GetSimulator()) {
            simulator->SetBattleReward(response.RewardGold, response.RewardBoxGrade, response.Account);
            return;
        }
    // The lobby's account update then moves the machine to the server's next phase.
    if (response.Account != nullptr)
        AccountExt::ApplyToTorkaAccount(response.Account);
}

void Tutorial::OnReturnToLobby(const BattleResult& result, std::shared_ptr<Account> account)
{
    if (account == nullptr)
        return;  // the battle's end brought no account (its request failed): the phase stays
    // 1. and 2. A received account without the lobby's faction cannot end its tutorial.
    const Faction faction = LobbyFaction();
    // For example 301 means that phase 3 is to come, so the account is simply applied and the
    // lobby's update moves the machine on. Only a known faction with 0 or less goes on to the
    // show.
    const AccountFaction* data = account->GetFactionData(faction);
    if (data == nullptr || data->TutorialPhaseStep > 0) {
        AccountExt::ApplyToTorkaAccount(std::move(account));
        return;
    }
    // 3.
    if (const std::shared_ptr<Analytics>& analytics = GetAnalytics()) {
        analytics->LogEnterArena1();
        analytics->SendTutoFinished(faction);
    }
    // The routine gets its own copy of the pointer, so the account is still at hand here when the
    // start fails.
    if (StartRoutine(ShowCompleteMotion(result.Gold, account)) == 0) {
        // The root object is inactive: no show, the tutorial still ends with the account.
        AccountExt::ApplyToTorkaAccount(std::move(account));
        Close();
    }
}

// Both parameters are taken by value because they have to live in the routine across its waits;
// the battle result of the caller may be gone by then.
Host::Routine Tutorial::ShowCompleteMotion(int32_t gold, std::shared_ptr<Account> account)
{
    // 1.
    if (std::unique_ptr<TutorialBase> old = std::move(mActivePhase))
        old->Close();
    LobbyUI* lobby = TutorialLobbyUI();
    const BattleUI* battleTab = lobby != nullptr ? lobby->GetTab<BattleUI>() : nullptr;
    // Screen objects may be destroyed during the waits, so the routine keeps references and asks
    // them again after each wait instead of holding raw pointers.
    const Host::Ref<RewardPanel> panel = battleTab != nullptr ? battleTab->GetRewardPanel() : nullptr;
    Host::Ref<Host::ClipPlayer> gauge;
    if (Nimbra::NimbraDatayard* node = mProgressUI.Get())
        for (Host::ClipPlayer* clip : node->Owner().GetComponentsInChildren<Host::ClipPlayer>(true))
            if (clip->GetState(GaugeAnimation) != nullptr) {
                gauge = clip;
                break;
            }
    LobbyFunc::BlockUI(kShowLabelDelay);
    // A skipped tutorial goes straight to applying the account, which shortens the waits from 3.7
    // to 1.5 seconds.
    if (!mIsOmissionOfSteps) {
        // 2.
        if (const std::shared_ptr<Account>& current = GetAccount())
            current->TotalGold = account->TotalGold;
        if (LobbyMotion* motion = GetLobbyMotion())
            motion->PlayGoldMotion(gold);
        if (RewardPanel* crates = panel.Get()) {
            crates->OverrideRewardInfo(account);
            crates->RefreshBoxList(false);
        }
        co_yield Host::Wait::Seconds(1.2f);
        if (Host::ClipPlayer* clip = gauge.Get())
            clip->Play(GaugeAnimation);
        co_yield Host::Wait::Seconds(0.5f);
        if (Nimbra::NimbraDatayard* node = mProgressUI.Get())
            node->Set("TutorialProgress", TutorialPhases);
        // The override is dropped before the account is applied, so the panel does not keep
        // showing the temporary one.
        co_yield Host::Wait::Seconds(0.5f);
        if (RewardPanel* crates = panel.Get())
            crates->OverrideRewardInfo(nullptr);
    }
    // 2. and 3. Applying the account usually closes the machine already (its faction's value is 0).
    AccountExt::ApplyToTorkaAccount(account);
    if (auto* screens = dynamic_cast<LobbyMatchScreens*>(MatchUIHandler::Screens()))
        if (MatchUI* match = screens->Overlay())
            match->PlayTutorialEnd();
    co_yield Host::Wait::Seconds(1.5f);
    // 4.
    LobbyFunc::UnblockUI();
    // Needed when applying the account did not close the machine, and without effect when it did.
    // The input was released just before, ahead of the early return below, which would otherwise
    // leave it blocked.
    Close();
    // Looked up again because the pointer from the start of the routine is older than the waits.
    lobby = TutorialLobbyUI();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (lobby == nullptr || manager == nullptr)
        co_return;
    // Read from the account that was just applied, so the ladder opens on the arena it holds;
    // arena_0 stands in when the faction's data is missing.
    const AccountFaction* data = LobbyFactionData();
    const ArenaType arena = data != nullptr ? data->ArenaNum : ArenaType::arena_0;
    if (ArenaInfoUI* ladder = manager->AddLayer<ArenaInfoUI>("Arena_Info"))
        ladder->Init(lobby->Datayard(), lobby->CurrentFaction(), arena, ArenaType::arena_0, [] {
            if (LobbyMotion* motion = GetLobbyMotion()) {
                motion->CheckUserName();
                motion->CheckContentIntroduce(LobbyEnterReason::TutorialComplete);
                motion->CheckOnLobbyInappMessaging();
            }
        });
}

void Tutorial::SetPause(bool pause)
{
    if (Simulator* simulator = GetSimulator())
        simulator->Pause(pause);
}

// The phase is moved out before its own Close runs, so a nested call to this method finds nothing
// left to close. The routine of the completion show is not stopped here: it calls this method
// itself and still has the ladder to open.
void Tutorial::Close()
{
    if (std::unique_ptr<TutorialBase> old = std::move(mActivePhase))
        old->Close();
    if (Nimbra::NimbraDatayard* node = mProgressUI.Get())
        node->Owner().GetScene().Destroy(node->Owner());
    mProgressUI = nullptr;
    if (GetTutorial() == this)
        SetTutorial(nullptr);
}

TutorialBattle* Tutorial::ActiveBattle() const
{
    // The cast of an empty pointer gives none, so no separate check for a missing phase is needed.
    return dynamic_cast<TutorialBattle*>(mActivePhase.get());
}

TutorialLobby* Tutorial::ActiveLobby() const
{
    return dynamic_cast<TutorialLobby*>(mActivePhase.get());
}

int32_t Tutorial::ActivePhase() const
{
    return mActivePhase != nullptr && mActivePhase->PhaseData != nullptr ? mActivePhase->PhaseData->phase : 0;
}

Nimbra::NimbraDatayard* Tutorial::ProgressUI() const
{
    return mProgressUI.Get();
}

}  // namespace Torka
