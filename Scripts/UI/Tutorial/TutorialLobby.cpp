/*
 * Walks through StepList one row at a time. SetStep moves mStep forward and hands the row to
 * ProcessStep, which starts a rename pop-up, a highlight or a timed block; each of these calls
 * back into SetStep when it is done, so the phase drives itself until it runs past the last row.
 * The highlight and block objects are created at first use and shared by later steps.
 */
#include "Scripts/UI/Tutorial/TutorialLobby.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Tutorial/Tutorial.h"
#include "Scripts/UI/Tutorial/TutorialBlockUI.h"
#include "Scripts/UI/Tutorial/TutorialHighlightText.h"

#include <string>
#include <utility>

namespace Torka {

TutorialLobby::TutorialLobby() : mSelf(std::make_shared<TutorialLobby*>(this)) {}

TutorialLobby::~TutorialLobby()
{
    mRoutine.Stop();
}

void TutorialLobby::Init()
{
    mStep = 0;
}

void TutorialLobby::Close()
{
    mRoutine.Stop();
    if (mHighlightText != nullptr)
        mHighlightText->Close();
    if (mBlockUI != nullptr)
        mBlockUI->Close();
}

void TutorialLobby::SetStep(int32_t step)
{
    if (mStep >= step)
        return;
    // Stored before the row runs, because ProcessStep can call SetStep again at once, as a rename
    // step does for an account that has a name.
    mStep = step;
    // Steps count from 1 and mStep is at least 0, so step is at least 1 here: with three rows,
    // step 3 reads index 2 and step 4 completes the phase.
    if (step > static_cast<int32_t>(StepList.size())) {
        if (Tutorial* tutorial = GetTutorial())
            tutorial->CompletePhase(PhaseData != nullptr ? PhaseData->phase : 0);
        return;
    }
    if (const std::shared_ptr<const TutorialBattleData>& row = StepList[static_cast<std::size_t>(step - 1)])
        ProcessStep(*row);
}

const TutorialBattleData* TutorialLobby::CurrentStep() const
{
    if (mStep < 1 || mStep > static_cast<int32_t>(StepList.size()))
        return nullptr;
    return StepList[static_cast<std::size_t>(mStep - 1)].get();
}

void TutorialLobby::ProcessStep(const TutorialBattleData& stepData)
{
    switch (stepData.type) {
    case TutorialType::renameDialog: {
        const std::shared_ptr<Account>& account = GetAccount();
        if (account != nullptr && !account->UserName.empty()) {
            SetStep(mStep + 1);
            return;
        }
        mRoutine.Start(GetTutorial(), WaitAndRename());
        return;
    }
    case TutorialType::highlightText:
        ShowHighlightText(stepData);
        return;
    case TutorialType::wait:
        BlockAndWait(stepData.duration, [this] { GoNextStep(); });
        return;
    default:
        // The phase stays on this step.
        OstrelLib::LDebug::Warn("TutorialLobby: step " + std::to_string(mStep) + " of kind " +
                                std::string(OstrelLib::LEnum<TutorialType>::ToString(stepData.type)) +
                                " has no lobby behaviour: the phase waits");
        return;
    }
}

Host::Routine TutorialLobby::WaitAndRename()
{
    co_yield Host::Wait::Until([] { return WaitForStableUI(); });
    // The callback captures this weak pointer and not the phase itself; either value of its
    // argument moves the phase on.
    const std::weak_ptr<TutorialLobby*> self = mSelf;
    LobbyUtil::ShowChangeNamePopup(
        [self](bool) {
            if (const std::shared_ptr<TutorialLobby*> phase = self.lock())
                (*phase)->GoNextStep();
        },
        false);
}

void TutorialLobby::BlockAndWait(float duration, std::function<void()> callback)
{
    if (mBlockUI == nullptr)
        mBlockUI = std::make_unique<TutorialBlockUI>(GetTutorial());
    mBlockUI->Start(duration, std::move(callback));
}

void TutorialLobby::ShowHighlightText(const TutorialBattleData& stepData)
{
    if (mHighlightText == nullptr)
        mHighlightText = std::make_unique<TutorialHighlightText>(GetTutorial());
    std::string caption;
    if (!stepData.string.empty()) {
        const TorkaString* strings = String();
        // Without a string table the raw key is shown.
        caption = strings != nullptr ? strings->GetForFaction(stepData.string) : stepData.string;
    }
    mHighlightText->Start(stepData.value, caption, {stepData.tooltipOffset.X, stepData.tooltipOffset.Y},
                          {stepData.handOffset.X, stepData.handOffset.Y},
                          stepData.syncType != TutorialSyncType::none, [this] {
                              // The block starts before the step changes: a following wait step
                              // uses the same block overlay, so its duration and callback are the
                              // last ones handed over.
                              BlockAndWait(HighlightEndBlock, {});
                              SetStep(mStep + 1);
                          });
}

bool TutorialLobby::WaitForStableUI()
{
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    // No lobby counts as not stable, so the routines polling this wait through its absence.
    return lobby != nullptr && !lobby->IsBattleMode() && !LobbyFunc::IsUIBlocked();
}

void TutorialLobby::OnPacketSuccess()
{
    LobbyShell::Record("TutorialLobby.OnPacketSuccess");
    // A report counts for the current highlight only, as the next Start sets the flag anew.
    if (mHighlightText != nullptr)
        mHighlightText->OnPacketSuccess();
}

bool TutorialLobby::IsHighlightShown() const
{
    return mHighlightText != nullptr && mHighlightText->IsShown();
}

}  // namespace Torka
