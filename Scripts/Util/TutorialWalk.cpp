#include "Scripts/Util/TutorialWalk.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/Platform.h"
#include "Host/SceneObject.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Battle/CmdrSkillInst.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Hud/HudControl.h"
#include "Scripts/UI/Hud/HudHands.h"
#include "Scripts/UI/Hud/HudSkill.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/MatchUI.h"
#include "Scripts/UI/SelectFactionUI.h"
#include "Scripts/UI/Tutorial/Tutorial.h"
#include "Scripts/UI/Tutorial/TutorialHandGuide.h"
#include "Scripts/UI/Tutorial/TutorialHighlightText.h"
#include "Scripts/UI/Tutorial/TutorialShowDialog.h"
#include "Scripts/Util/ScreenRunner.h"
#include "Scripts/Util/TouchScript.h"

#include <fmt/format.h>

namespace Torka {

namespace {

// The lobby faction's tutorial value in the current account; 0 without one.
int32_t LobbyPhaseStep()
{
    const ILobbyUI* lobby = Lobby();
    const std::shared_ptr<Account>& account = GetAccount();
    if (lobby == nullptr || account == nullptr)
        return 0;
    const AccountFaction* data = account->GetFactionData(lobby->CurrentFaction());
    return data != nullptr ? data->TutorialPhaseStep : 0;
}

// Plays one touch-script step of `json` now (a step object without its "at").
void Touch(ScreenRunner& runner, const std::string& json)
{
    const std::string script = fmt::format(R"({{"steps": [{{"at": {:.6f}, {}}}]}})", runner.Time(), json);
    TouchScript::Parse(script, "tutorial walk").Play(runner);
}

bool Active(const Host::SceneObject* object)
{
    return object != nullptr && object->ActiveInHierarchy();
}

bool IsGuide(TutorialType type)
{
    return type == TutorialType::unitDeployGuide || type == TutorialType::skillUseGuide;
}

// Where the walk touches for what a guide step names: the card or skill of that id, else the first hand
// card of the rarity it names ("hand:N" or "skill:N"), and whether a tap uses it (a button skill); none
// when the hand holds neither.
struct GuidedItem
{
    std::string Slot;
    bool Tap = false;
};

std::optional<GuidedItem> GuidedSlot(const TutorialBattleData& step)
{
    const auto* hud = dynamic_cast<HudUI*>(Hud());
    if (hud == nullptr)
        return std::nullopt;
    if (step.type == TutorialType::skillUseGuide && hud->Skill() != nullptr) {
        int32_t slot = 0;
        for (const auto& item : hud->Skill()->Items()) {
            if (item->SkillInst() != nullptr && item->SkillInst()->Id() == step.value)
                return GuidedItem{"skill:" + std::to_string(slot), item->GetTouchType() == TouchType::Button};
            ++slot;
        }
    }
    if (hud->Card() == nullptr)
        return std::nullopt;
    const auto inHand = [](const auto& item) {
        return item->Slot() >= 0 && item->Slot() < 4 && item->CardInst() != nullptr;
    };
    const auto of = [](const auto& item) {
        return GuidedItem{"hand:" + std::to_string(item->Slot()), item->GetTouchType() == TouchType::Button};
    };
    for (const auto& item : hud->Card()->Items())
        if (inHand(item) && item->CardInst()->Id() == step.value)
            return of(item);
    for (const auto& item : hud->Card()->Items())
        if (inHand(item) &&
            OstrelLib::LEnum<CardRarity>::NameOf(item->CardInst()->Data().rarity).value_or("") == step.value)
            return of(item);
    return std::nullopt;
}

// True when the walk answers `what` now: once it has been on screen for ReadingSeconds, and again each
// RetrySeconds while it stays (a touch the screen was not ready for changed nothing).
bool ReadyToAnswer(const void* what, const void*& seen, double& answeredAt, double now)
{
    if (what != seen) {
        seen = what;
        answeredAt = now - TutorialWalk::RetrySeconds + TutorialWalk::ReadingSeconds;
    }
    if (now - answeredAt < TutorialWalk::RetrySeconds)
        return false;
    answeredAt = now;
    return true;
}

}  // namespace

TutorialWalk::TutorialWalk(ScreenRunner& runner, Print print, std::string userName)
    : mRunner(runner), mPrint(std::move(print)), mUserName(std::move(userName))
{
    mSendingToken = ServerComm::OnSending().Add([this](const std::string& path, const std::any& request) {
        if (path != "Tutorial")
            return;
        if (const auto* const* sent = std::any_cast<const C_Tutorial*>(&request); sent != nullptr && *sent)
            mSentPhase = (*sent)->CompletedPhase;
        mAnswered = false;
    });
    mAnsweredToken =
        ServerComm::OnAnswered().Add([this](const std::string& path, std::optional<int32_t> error) {
            if (path != "Tutorial" || !mSentPhase)
                return;
            if (error) {
                mPrint(fmt::format("tutorial: sent Tutorial completed={} error={}", *mSentPhase, *error));
                mSentPhase.reset();
                return;
            }
            mAnswered = true;
        });
}

TutorialWalk::~TutorialWalk()
{
    ServerComm::OnSending().Remove(mSendingToken);
    ServerComm::OnAnswered().Remove(mAnsweredToken);
}

int TutorialWalk::Run()
{
    while (!Step()) {
        if (mRunner.Time() - mMovedAt > Timeout()) {
            mPrint("tutorial: stuck " + Where());
            return Stuck;
        }
        mRunner.Frame();
    }
    return Finished;
}

bool TutorialWalk::Step()
{
    if (mFinished)
        return true;
    Observe();
    if (Over()) {
        mFinished = true;
        mPrint("tutorial: finished");
        return true;
    }
    const Tutorial* tutorial = GetTutorial();
    if (tutorial != nullptr && tutorial->ActiveBattle() != nullptr)
        ActInBattle();
    else if (tutorial != nullptr && tutorial->ActiveLobby() != nullptr)
        ActInLobby();
    ActOnScreens();
    return mFinished;
}

const TutorialBattleData* TutorialWalk::RunningStep()
{
    const Tutorial* tutorial = GetTutorial();
    if (tutorial == nullptr)
        return nullptr;
    if (const TutorialBattle* battle = tutorial->ActiveBattle())
        return battle->CurrentStep();
    if (const TutorialLobby* lobby = tutorial->ActiveLobby())
        return lobby->CurrentStep();
    return nullptr;
}

void TutorialWalk::Moved()
{
    mMovedAt = mRunner.Time();
}

void TutorialWalk::Observe()
{
    const int32_t phaseStep = LobbyPhaseStep();
    if (phaseStep != mPhaseStep) {
        mPhaseStep = phaseStep;
        Moved();
        // A battle phase's answer reaches the account on the return to the lobby, a lobby phase's at once.
        if (mSentPhase && mAnswered) {
            mPrint(fmt::format("tutorial: sent Tutorial completed={} next={}", *mSentPhase, phaseStep));
            mSentPhase.reset();
            mAnswered = false;
        }
    }
    // Steps without a wait run in one frame: each of them gets its line, in the phase's order.
    const Tutorial* tutorial = GetTutorial();
    const TutorialBase* phase = nullptr;
    if (tutorial != nullptr)
        phase = tutorial->ActiveBattle() != nullptr
                    ? static_cast<const TutorialBase*>(tutorial->ActiveBattle())
                    : tutorial->ActiveLobby();
    const TutorialBattleData* step = RunningStep();
    if (phase != mPhase) {
        mPhase = phase;
        mPrinted = 0;
    }
    if (phase == nullptr || step == nullptr || step == mShownStep)
        return;
    mShownStep = step;
    Moved();
    std::size_t at = mPrinted;
    while (at < phase->StepList.size() && phase->StepList[at].get() != step)
        ++at;
    if (at == phase->StepList.size()) {
        PrintStep(*step);  // not one of the phase's rows: only its own line
        return;
    }
    for (; mPrinted <= at; ++mPrinted)
        PrintStep(*phase->StepList[mPrinted]);
}

void TutorialWalk::PrintStep(const TutorialBattleData& step) const
{
    mPrint(fmt::format("tutorial: phase={} step={} type={} value={}", step.phaseStep / 100,
                       step.phaseStep % 100, OstrelLib::LEnum<TutorialType>::NameOf(step.type).value_or("?"),
                       step.value));
}

bool TutorialWalk::Over() const
{
    // Over once the lobby's faction has no tutorial left, its completion show has ended and no
    // request is on its way.
    const auto* lobby = dynamic_cast<const LobbyUI*>(Lobby());
    return lobby != nullptr && lobby->FullyLogined() && GetAccount() != nullptr && LobbyPhaseStep() <= 0 &&
           GetTutorial() == nullptr && !mSentPhase && GetSimulator() == nullptr;
}

void TutorialWalk::ActInBattle()
{
    TutorialBattle* battle = GetTutorial()->ActiveBattle();
    const TutorialBattleData* step = battle->CurrentStep();
    Simulator* simulator = GetSimulator();
    if (battle->IsFreeBattle() && simulator != nullptr && simulator != mAIPlays.Get() &&
        simulator->GameStarted()) {
        mAIPlays = simulator;
        simulator->PlayUserByAI();
    }
    if (step == nullptr)
        return;
    if (step->type == TutorialType::showDialog) {
        const TutorialShowDialog* dialog = battle->ShowDialog();
        if (dialog != nullptr && Active(dialog->DialogObj()) &&
            ReadyToAnswer(step, mSeen, mAnsweredAt, mRunner.Time())) {
            mRunner.Do("Hide");
            Moved();
        }
        return;
    }
    if (IsGuide(step->type) && !battle->DeployFinished()) {
        const TutorialHandGuide* guide = battle->DeployGuide();
        if (guide == nullptr || !Active(guide->HandGuideObj()) ||
            !ReadyToAnswer(step, mSeen, mAnsweredAt, mRunner.Time()))
            return;
        const std::optional<GuidedItem> item = GuidedSlot(*step);
        if (!item)
            return;  // stuck: the time-out names the step
        const OstrelLib::DVector2 target = battle->GetTargetpos();
        if (item->Tap)
            Touch(mRunner, fmt::format(R"("step": "tap", "target": "{}")", item->Slot));
        else
            Touch(mRunner,
                  fmt::format(R"("step": "drag", "target": "{}", "to": "field:{},{}", "seconds": 0.4)",
                              item->Slot, static_cast<double>(target.X), static_cast<double>(target.Y)));
        Moved();
    }
}

void TutorialWalk::ActInLobby()
{
    TutorialLobby* lobby = GetTutorial()->ActiveLobby();
    const TutorialBattleData* step = lobby->CurrentStep();
    if (step == nullptr)
        return;
    if (step->type == TutorialType::renameDialog) {
        if (!mNamed) {
            try {
                mRunner.Resolve("tag:ChangeNameInputBox");
            } catch (const std::exception&) {
                return;  // the popup is not up yet
            }
            mNamed = true;
            mRunner.Type("ChangeNameInputBox", mUserName + "\n");
            Moved();
        }
        return;
    }
    if (step->type != TutorialType::highlightText)
        return;
    const TutorialHighlightText* highlight = lobby->HighlightText();
    if (highlight == nullptr || !highlight->IsShown() || highlight->Clicked() ||
        !ReadyToAnswer(step, mSeen, mAnsweredAt, mRunner.Time()))
        return;
    const Host::SceneObject* target = highlight->Target();
    if (target == nullptr)
        return;
    // A widget the layout puts past the screen's edge (the context menu of the deck's first card at
    // 640 pixels) is pressed where it is, as on a wider screen.
    Host::Vector3 at;
    try {
        at = mRunner.ScreenPoint(*target, step->value, true);
    } catch (const ScreenError&) {
        return;  // not shown yet (the lobby comes back after a full-screen show): the next frame tries
    }
    Touch(mRunner, fmt::format(R"("step": "tap", "target": "px:{:.3f},{:.3f}")", at.x, at.y));
    Moved();
}

void TutorialWalk::ActOnScreens()
{
    // The title's native dialogs (the terms of service) are agreed to.
    if (Host::AndroidBridge::OpenDialog()) {
        if (ReadyToAnswer(&mDialogSeen, mSeen, mAnsweredAt, mRunner.Time()) &&
            Host::AndroidBridge::AnswerDialog(Host::AndroidBridge::DialogAnswer::Positive)) {
            Moved();
        }
        return;
    }
    OstrelLib::Engine::LUILayerManager* layers = UIManager();
    // The first faction choice takes the first faction.
    if (SelectFactionUI* choice = layers != nullptr ? layers->GetLayer<SelectFactionUI>() : nullptr;
        choice != nullptr && choice != mFactionChosen.Get() &&
        ReadyToAnswer(&mFactionChosen, mSeen, mAnsweredAt, mRunner.Time())) {
        mFactionChosen = choice;
        choice->OnSelectFactionButton(FirstFaction);
        choice->OnClose();
        Moved();
        return;
    }
    // The battle's result screen, once its show has run and the account is there.
    MatchResultUI* result = layers != nullptr ? layers->GetLayer<MatchResultUI>() : nullptr;
    if (result != nullptr && result != mResultClosed.Get() && !result->ClipRunning() &&
        result->ResultAccount() != nullptr) {
        mResultClosed = result;
        mRunner.Do("Close");
        Moved();
    }
}

std::string TutorialWalk::Where() const
{
    const auto* lobby = dynamic_cast<const LobbyUI*>(Lobby());
    if (lobby == nullptr || !lobby->FullyLogined())
        return "before the lobby (not signed in)";
    const TutorialBattleData* step = RunningStep();
    if (step == nullptr)
        return fmt::format("in the lobby at value={} (no step runs)", mPhaseStep);
    return fmt::format("at phase={} step={} type={} value={}", step->phaseStep / 100, step->phaseStep % 100,
                       OstrelLib::LEnum<TutorialType>::NameOf(step->type).value_or("?"), step->value);
}

double TutorialWalk::Timeout() const
{
    const Tutorial* tutorial = GetTutorial();
    const TutorialBattle* battle = tutorial != nullptr ? tutorial->ActiveBattle() : nullptr;
    return battle != nullptr && battle->IsFreeBattle() ? FreeBattleTimeout : StepTimeout;
}

}  // namespace Torka
