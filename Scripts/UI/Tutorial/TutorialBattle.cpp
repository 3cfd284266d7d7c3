/*
 * Plays one scripted tutorial battle: it starts the local simulator, walks the sheet's steps in
 * order and reports the result. SetStep launches EachStep, a routine on the tutorial component
 * that shows each step and then waits for a flag. The flags are set from outside the routine: by
 * CheckEnableCardOrSkill when the guided card is played, and by the helper routines for timed
 * waits and unit deaths. The guide methods read the current row, so it has to be set before they
 * are called. Both ways out, the battle's end and SkipBattle, call Close first and CompletePhase
 * last.
 */
#include "Scripts/UI/Tutorial/TutorialBattle.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/SceneObject.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayStatus.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtilEntrance.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Cooltime.h"
#include "Scripts/Platform/Analytics.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Hud/HudControl.h"
#include "Scripts/UI/Hud/HudHands.h"
#include "Scripts/UI/Hud/HudSkill.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/Tutorial/Tutorial.h"
#include "Scripts/UI/Tutorial/TutorialBattleLastMission.h"
#include "Scripts/UI/Tutorial/TutorialBlockUI.h"
#include "Scripts/UI/Tutorial/TutorialHandGuide.h"
#include "Scripts/UI/Tutorial/TutorialShowDialog.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace Torka {

namespace {

// Seconds the intro's HUD stays blocked after it appeared.
constexpr float kPhaseHudSettleSeconds = 2;
// Seconds before the preparation starts the battle.
constexpr float kPhasePrepareDelay = 0.5f;
// Seconds after a skip's stop before the phase is reported.
constexpr float kPhaseSkipReportSeconds = 1;

Faction PhaseFaction()
{
    const ILobbyUI* lobby = Lobby();
    return lobby != nullptr ? lobby->CurrentFaction() : Faction::none;
}

// The battle of the local simulator, else the HUD's.
BattleMachine* PhaseMachine()
{
    // During the tutorial the simulator's battle comes first; the HUD's is only asked when there
    // is no simulator or it has no battle yet.
    if (Simulator* simulator = GetSimulator(); simulator != nullptr && simulator->BM() != nullptr)
        return simulator->BM();
    HudUI* hud = TutorialWidgets::MainHud();
    return hud != nullptr ? hud->BM() : nullptr;
}

// The local battle has ended (true without one: nothing is left to wait for).
bool PhaseBattleFinished()
{
    Simulator* simulator = GetSimulator();
    return simulator == nullptr || simulator->BM() == nullptr || simulator->BM()->Finished();
}

void PausePhaseBattle(bool pause)
{
    if (Tutorial* tutorial = GetTutorial())
        tutorial->SetPause(pause);
}

void MaskPhaseHud(CardMaskMode mode, const std::string& idOrRarity)
{
    if (HudUI* hud = TutorialWidgets::MainHud())
        hud->SetMaskMode(mode, idOrRarity);
}

// A whole number, else 0.
int32_t PositionPart(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    int32_t value = 0;
    // The whole text has to be a number: " 12 " gives 12, while "3.5" stops at the point and gives
    // 0, as does an empty text.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The card belongs to the battle tables. None covers missing tables as well as an unknown id, so a
// result also proves that GameData() is set.
const CardData* PhaseCardData(const std::string& id)
{
    const std::shared_ptr<TorkaGameData>& data = GameData();
    if (data == nullptr || data->BattleDatasheet == nullptr)
        return nullptr;
    const auto found = data->BattleDatasheet->CardData.find(id);
    return found != data->BattleDatasheet->CardData.end() ? found->second.get() : nullptr;
}

}  // namespace

TutorialBattle* TutorialBattle::Active()
{
    Tutorial* tutorial = GetTutorial();
    return tutorial != nullptr ? tutorial->ActiveBattle() : nullptr;
}

TutorialBattle::TutorialBattle() = default;

// The routines run on the tutorial component, which can outlive this phase, and they use this
// object. Left running, they would resume into freed memory.
TutorialBattle::~TutorialBattle()
{
    mStepRoutine.Stop();
    mWaitRoutine.Stop();
    mCheckUnitDeath.Stop();
    mSkipRoutine.Stop();
}

// Brings the phase back to its first step. mHost has to be set before the widgets are made, since
// three of them take it in their constructor.
void TutorialBattle::Init()
{
    mStep = 1;
    mTutorialBattleData = nullptr;
    mIsFreeBattle = false;
    mDeployFinished = false;
    mIsUnitDeath = false;
    mIsWaitFinished = false;
    mPrepare = false;
    mStarted = false;
    mStepRoutine.Stop();
    mWaitRoutine.Stop();
    mCheckUnitDeath.Stop();
    mSkipRoutine.Stop();
    mHost = GetTutorial();
    mShowDialog = std::make_unique<TutorialShowDialog>();
    mDeployGuide = std::make_unique<TutorialHandGuide>(mHost);
    mBattleLastMission = std::make_unique<TutorialBattleLastMission>(mHost);
    mBlockUI = std::make_unique<TutorialBlockUI>(mHost);
}

// Has to bear repeated calls: EachStep and the skip close the phase before reporting it, and the
// machine closes it again when it replaces it. EachStep also calls this from inside mStepRoutine
// and still has the report to make, so it counts on the stop not cutting off code that is already
// executing.
void TutorialBattle::Close()
{
    mStepRoutine.Stop();
    mWaitRoutine.Stop();
    mCheckUnitDeath.Stop();
    mSkipRoutine.Stop();
    if (mShowDialog != nullptr)
        mShowDialog->Destroy();
    if (mDeployGuide != nullptr)
        mDeployGuide->Destroy();
    if (mBattleLastMission != nullptr)
        mBattleLastMission->Destroy();
    if (mBlockUI != nullptr)
        mBlockUI->Close();
    if (TutorialSkipUI* skip = mTutorialSkipUI.Get())
        skip->Close(true);
    mTutorialSkipUI = nullptr;
}

// Only the first call counts, whatever its step. A phase entered with step 1, such as value 201,
// starts its battle; entered with 203 it starts none, and a later step 1 is ignored until Init
// clears mPrepare.
void TutorialBattle::SetStep(int32_t step)
{
    // 1.
    if (mPrepare)
        return;
    mPrepare = true;
    mStarted = false;
    if (step != 1)
        return;
    if (mHost == nullptr) {
        Warn("no tutorial object to run the battle on");
        return;
    }
    mStepRoutine.Start(mHost, EachStep());
}

Host::Routine TutorialBattle::EachStep()
{
    // 2. The preparation.
    if (mBlockUI != nullptr)
        mBlockUI->Start(PrepareBlockSeconds, {});
    co_yield Host::Wait::Seconds(kPhasePrepareDelay);
    Simulator* simulator = nullptr;
    const std::string playStyle = PhaseData != nullptr ? PhaseData->playStyle : std::string();
    const std::shared_ptr<TorkaGameData>& data = GameData();
    // Exceptions end here as a warning, and the empty simulator pointer then leads to the exit
    // below, which lifts the block and leaves the phase unreported.
    try {
        // A style the battle tables lack would fail half-way into the battle's start.
        if (data == nullptr || data->BattleDatasheet == nullptr ||
            !data->BattleDatasheet->BattlePlayStyle.contains(playStyle))
            throw std::runtime_error("the battle tables have no such play style");
        simulator = Simulator::StartTutorial(playStyle);
    } catch (const std::exception& e) {
        Warn("the tutorial battle (play style \"" + playStyle + "\") did not start: " + e.what());
    }
    if (simulator == nullptr) {
        Warn("no tutorial battle runs: the phase stays where it is");
        if (mBlockUI != nullptr)
            mBlockUI->Close();
        co_return;
    }
    OstrelLib::LDebug::Log("Tutorial: the tutorial battle of phase {} starts",
                           PhaseData ? PhaseData->phase : 0);
    // The conditions fetch the simulator and the HUD anew on each check, since neither is sure to
    // exist yet or to stay the same object during the wait.
    co_yield Host::Wait::Until([] {
        const Simulator* running = GetSimulator();
        return running != nullptr && running->GameStarted();
    });
    co_yield Host::Wait::Until([] {
        const HudUI* hud = TutorialWidgets::MainHud();
        return hud != nullptr && hud->Owner().ActiveInHierarchy();
    });
    co_yield Host::Wait::Seconds(kPhaseHudSettleSeconds);
    if (mBlockUI != nullptr)
        mBlockUI->Close();
    co_yield Host::Wait::Until([this] { return mStarted; });
    // Opened only now, so the player cannot skip a battle that is still being prepared.
    OpenSkipUI();

    // 3. The steps.
    const std::size_t count = StepList.size();
    // mStep counts from 1 and the list from 0, so step 1 is StepList[0]. The loop ends after step
    // number count.
    while (mStep >= 1 && static_cast<std::size_t>(mStep) <= count) {
        mTutorialBattleData = StepList[static_cast<std::size_t>(mStep) - 1];
        if (mTutorialBattleData == nullptr) {
            ++mStep;
            continue;
        }
        const TutorialBattleData& step = *mTutorialBattleData;
        // Each step begins with the HUD's cards closed. Guide steps and freeBattleStart then set
        // their own mask over this one, so this call has to stay ahead of the switch.
        MaskPhaseHud(CardMaskMode::NotAvailable, {});
        switch (step.type) {
        case TutorialType::showDialog: {
            PausePhaseBattle(true);
            // The 1-based number of this step is also the 0-based index of the next: in step 2,
            // StepList[1] is shown and StepList[2] comes next. The dialog is told whether another
            // one follows directly.
            const std::size_t next = static_cast<std::size_t>(mStep);
            const bool nextIsDialog =
                next < count && StepList[next] != nullptr && StepList[next]->type == TutorialType::showDialog;
            mShowDialog->Show(step.value, step.string, nextIsDialog);
            co_yield Host::Wait::Until([this] { return mShowDialog->IsFinished(); });
            PausePhaseBattle(false);
            break;
        }
        case TutorialType::unitDeployAI:
            DeployAI();
            break;
        case TutorialType::unitDeployGuide:
        case TutorialType::skillUseGuide: {
            MaskPhaseHud(CardMaskMode::DeployMode, step.value);
            if (step.type == TutorialType::skillUseGuide) {
                HudUI* hud = TutorialWidgets::MainHud();
                BattleCmdrSkill* skills =
                    hud != nullptr && hud->Skill() != nullptr ? hud->Skill()->PlayerCmdrSkill() : nullptr;
                // The restart comes before the points, so that they are added to the restarted
                // counter and not wiped by it.
                if (PointCooltime* cp = skills != nullptr ? skills->CP() : nullptr) {
                    cp->Restart();
                    cp->AddPoint(SkillGuidePoints);
                }
            }
            PausePhaseBattle(true);
            // Cleared before the guide shows; a flag left over from an earlier guide step would
            // end this one at once. CheckEnableCardOrSkill sets it when the right card or skill is
            // played.
            mDeployFinished = false;
            mDeployGuide->Show(step, GetTargetpos());
            co_yield Host::Wait::Until([this] { return mDeployFinished; });
            PausePhaseBattle(false);
            break;
        }
        case TutorialType::wait:
        case TutorialType::waitAI:
            Wait(step.duration);
            co_yield Host::Wait::Until([this] { return mIsWaitFinished; });
            break;
        case TutorialType::waitDeath:
            // Cleared before the poll starts, because the poll may find the unit gone on its first
            // look.
            mIsUnitDeath = false;
            CheckDeath(step.value);
            co_yield Host::Wait::Until([this] { return mIsUnitDeath; });
            break;
        // This kind and the two below wait for nothing: the loop goes straight on to the next
        // step, and after the last one to the wait for the battle's end.
        case TutorialType::battleLastMission:
            mIsFreeBattle = true;
            mBattleLastMission->ShowImage();
            break;
        case TutorialType::battleFieldText:
            mBattleLastMission->ShowText(step.string, step.duration);
            break;
        case TutorialType::freeBattleStart:
            MaskPhaseHud(CardMaskMode::FreeBattleMode, {});
            mIsFreeBattle = true;
            break;
        default:
            // The lobby's kinds (highlights, the name) have nothing to do in a battle.
            break;
        }
        ++mStep;
        // A battle that ends early drops the remaining steps, which would have no battle to act
        // on.
        if (PhaseBattleFinished())
            break;
    }
    co_yield Host::Wait::Until([] { return PhaseBattleFinished(); });
    mBattleLastMission->HideImage();
    // Closed first: reporting may end this phase object (a lost last battle returns to the lobby, whose
    // account update replaces the phase), so nothing of it is touched after the report.
    Close();
    CompletePhase();
}

// At most one skip layer is open at a time. Without a UI manager the battle simply runs without a
// skip.
void TutorialBattle::OpenSkipUI()
{
    if (mTutorialSkipUI)
        return;
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr || manager->NormalTm() == nullptr)
        return;
    if (TutorialSkipUI* layer = manager->AddLayer<TutorialSkipUI>()) {
        layer->Init();
        mTutorialSkipUI = layer;
    }
}

bool TutorialBattle::IsGuideStep() const
{
    return mTutorialBattleData != nullptr && (mTutorialBattleData->type == TutorialType::unitDeployGuide ||
                                              mTutorialBattleData->type == TutorialType::skillUseGuide);
}

// Answers whether a card or skill may be played, but is more than a question: a yes during a guide
// step hides the guide and completes the step. It must therefore be asked only when the player
// really plays something.
bool TutorialBattle::CheckEnableCardOrSkill(const std::string& cardIdOrSkillId)
{
    // 1.
    if (cardIdOrSkillId.empty() || mTutorialBattleData == nullptr)
        return false;
    // 2.
    if (!IsGuideStep())
        return mIsFreeBattle;
    // 3.
    const TutorialBattleData& step = *mTutorialBattleData;
    // The step's value is either an id or the name of a rarity; in the second case any card of
    // that rarity fits. An id without a card row, such as a skill's, can only match exactly.
    bool guided = cardIdOrSkillId == step.value;
    if (!guided)
        if (const CardData* card = PhaseCardData(cardIdOrSkillId))
            guided = OstrelLib::LEnum<CardRarity>::NameOf(card->rarity).value_or("") == step.value;
    if (guided) {
        HudUI* hud = TutorialWidgets::MainHud();
        if (HudControl* control = hud != nullptr ? hud->Control() : nullptr) {
            // The play is directed to the guided spot, not to where the player aimed. If the
            // control refuses that point, one more is tried, moved by SecondPointOffset along Y.
            const OstrelLib::LVector2 point(GetTargetpos());
            if (!control->FeedPoint(point))
                control->FeedPoint(OstrelLib::LVector2(point.X, point.Y + SecondPointOffset));
        }
        mDeployGuide->Hide();
        // Releases the wait in EachStep, which then resumes the paused battle.
        mDeployFinished = true;
        return true;
    }
    // 4.
    if (mDeployGuide->IsClickAni())
        mDeployGuide->Show(step, GetTargetpos());
    return false;
}

// Returns the first actor in the field's order when several share the target's id. The actor
// belongs to the battle, so the pointer is for immediate use.
ActorComp* TutorialBattle::GetMarkActor() const
{
    if (mTutorialBattleData == nullptr || mTutorialBattleData->target.empty())
        return nullptr;
    BattleMachine* bm = PhaseMachine();
    if (bm == nullptr)
        return nullptr;
    BattleField::ActorList actors;
    bm->Field().QueryAllActors(actors);
    for (ActorComp* actor : actors)
        if (actor != nullptr && actor->UnitData() != nullptr &&
            actor->UnitData()->id == mTutorialBattleData->target)
            return actor;
    return nullptr;
}

// A living target wins over the sheet's position, so the guide follows a unit that has moved.
// Without one the text "x,y" is read: "3, -5" gives (3, -5), and "7" without a comma gives (7, 0).
OstrelLib::DVector2 TutorialBattle::GetTargetpos() const
{
    if (const ActorComp* actor = GetMarkActor())
        return actor->Pos();
    if (mTutorialBattleData == nullptr || mTutorialBattleData->position.empty())
        return {};
    const std::string_view position = mTutorialBattleData->position;
    const std::size_t comma = position.find(',');
    const int32_t x = PositionPart(position.substr(0, comma));
    const int32_t y = comma == std::string_view::npos ? 0 : PositionPart(position.substr(comma + 1));
    return {OstrelLib::fixfloat(x), OstrelLib::fixfloat(y)};
}

// Holding the guided card moves the guide on to the target spot; holding another one takes it back
// to its first picture.
void TutorialBattle::ShowClickOnTargetPos(const std::string& cardIdOrSkillId)
{
    if (!IsGuideStep() || mDeployGuide == nullptr)
        return;
    if (cardIdOrSkillId == mTutorialBattleData->value)
        mDeployGuide->ShowClickOnTargetPos();
    else if (mDeployGuide->IsClickAni())
        mDeployGuide->Show(*mTutorialBattleData, GetTargetpos());
}

// Takes the guide back when a card was let go without being played. The mDeployFinished check
// matters between the play and the moment EachStep notices it, when the hidden guide would
// otherwise appear again.
void TutorialBattle::CheckFinishedDeployGuideStep()
{
    if (!IsGuideStep() || mDeployFinished || mDeployGuide == nullptr)
        return;
    if (mDeployGuide->IsClickAni())
        mDeployGuide->Show(*mTutorialBattleData, GetTargetpos());
}

// Nothing random happens here: the sheet's deck for this phase and faction decides which cards
// come first. Without a matching row the deck stays as it is.
void TutorialBattle::ShuffleDeck(std::vector<std::shared_ptr<CardData>>& cards,
                                 std::vector<int32_t>& cardLevels) const
{
    const std::shared_ptr<TorkaGameData>& data = GameData();
    if (data == nullptr || PhaseData == nullptr)
        return;
    // The key is the phase number, an underscore and the faction's name, so the keys of phase 2
    // begin with "2_".
    const std::string key = std::to_string(PhaseData->phase) + "_" +
                            std::string(OstrelLib::LEnum<Faction>::NameOf(PhaseFaction()).value_or(""));
    const auto row = data->TutorialBattleDeck.find(key);
    if (row == data->TutorialBattleDeck.end() || row->second == nullptr)
        return;
    const auto firstWhere = [&cards](auto match) {
        const auto it =
            std::find_if(cards.begin(), cards.end(),
                         [&match](const std::shared_ptr<CardData>& c) { return c != nullptr && match(*c); });
        return it == cards.end() ? cards.size() : static_cast<std::size_t>(it - cards.begin());
    };
    const std::vector<std::string>& entries = row->second->card;
    // Each entry is swapped into its own position. With entries B, C and cards A, B, C the first
    // pass gives B, A, C and the second B, C, A. Swapping keeps every card in the deck, and an
    // entry without a match leaves its position alone.
    for (std::size_t i = 0; i < entries.size() && i < cards.size(); ++i) {
        const std::string& entry = entries[i];
        std::size_t j = firstWhere([&entry](const CardData& c) { return c.id == entry; });
        if (j == cards.size()) {
            // An entry that is no card's id is tried as the name of a rarity and then takes the
            // first card of that rarity.
            const auto rarity = OstrelLib::LEnum<CardRarity>::FromName(entry);
            if (rarity.has_value() && *rarity != CardRarity::none)
                j = firstWhere([r = *rarity](const CardData& c) { return c.rarity == r; });
        }
        if (j == cards.size())
            continue;
        std::swap(cards[i], cards[j]);
        // The levels are matched to the cards by index, so they have to make the same swap.
        if (i < cardLevels.size() && j < cardLevels.size())
            std::swap(cardLevels[i], cardLevels[j]);
    }
}

void TutorialBattle::SkipBattle()
{
    // The steps stop here, so that the phase is reported once, by the delayed call.
    mStepRoutine.Stop();
    if (Simulator* simulator = GetSimulator())
        simulator->Stop(false);
    // The delayed call uses this object, so it has to be stopped when the phase closes or dies;
    // Close and the destructor do that.
    mSkipRoutine.DelayedCall(mHost, kPhaseSkipReportSeconds, [this] {
        Close();
        CompletePhase();
    });
}

// Deploys the step's unit for the opponent. The same id has to exist as a unit, which gives the
// deploy area, and as a card, which is what gets deployed and whose rarity gives the level.
void TutorialBattle::DeployAI()
{
    // 4.
    if (mTutorialBattleData == nullptr)
        return;
    const std::string& id = mTutorialBattleData->value;
    const std::shared_ptr<TorkaGameData>& data = GameData();
    const BattleDatasheet* sheet = data != nullptr ? data->BattleDatasheet.get() : nullptr;
    const UnitData* unit = nullptr;
    if (sheet != nullptr)
        if (const auto found = sheet->UnitData.find(id); found != sheet->UnitData.end())
            unit = found->second.get();
    const CardData* card = PhaseCardData(id);
    if (unit == nullptr || card == nullptr) {
        Warn("step " + std::to_string(mStep) + " deploys \"" + id +
             "\", which is not both a unit and a card of the battle data: nothing deployed");
        return;
    }
    Simulator* simulator = GetSimulator();
    if (simulator == nullptr || simulator->BM() == nullptr || simulator->Player() == nullptr)
        return;
    const OstrelLib::DVector2 target = GetTargetpos();
    MapEntrance* entrance = nullptr;
    // The entrance is the opponent's nearest one to the target. A deploy area without an entrance
    // kind leaves it at none, and the unit is deployed without one.
    if (const auto kinds = BattleUtil::GetEntranceType(unit->deployArea)) {
        const std::vector<MapEntrance*> entrances =
            simulator->BM()->MapDesign().GetEntrance(simulator->Player()->OpponentTeam(), *kinds);
        entrance = BattleMapDesign::GetNearestEntrance(entrances, target);
    }
    // Level 1 applies when the card's rarity has no start level row. data needs no check here,
    // because the card could not have been found without it.
    int32_t level = 1;
    if (const auto start = data->CardStartLevelData.find(card->rarity);
        start != data->CardStartLevelData.end() && start->second != nullptr)
        level = start->second->level;
    simulator->DeployAny(*card, level, target, true, entrance);
}

// The flag is cleared before the routine starts; the other way round, a wait of 0 seconds could
// finish first and have its result erased, and EachStep would never go on.
void TutorialBattle::Wait(float duration)
{
    // 6.
    mIsWaitFinished = false;
    mWaitRoutine.Start(mHost, TimedWait(duration));
}

// Waits in slices so that the end of the battle cuts the wait short. The duration is rounded up to
// whole slices: two and a half of them take three.
Host::Routine TutorialBattle::TimedWait(float duration)
{
    float remaining = duration;
    for (;;) {
        if (remaining <= 0 || PhaseBattleFinished()) {
            mIsWaitFinished = true;
            co_return;
        }
        remaining -= WaitStepSeconds;
        co_yield Host::Wait::Seconds(WaitStepSeconds);
    }
}

void TutorialBattle::CheckDeath(const std::string& unitId)
{
    mCheckUnitDeath.Start(mHost, DeathPoll(unitId));
}

// The id is taken by value because the routine outlives the call that started it.
Host::Routine TutorialBattle::DeathPoll(std::string unitId)
{
    for (;;) {
        // A unit that is not on the field counts as dead, even if it was never deployed, and so
        // does any unit once there is no battle. Actors of both teams are looked at, and one with
        // this id keeps the wait going.
        bool present = false;
        if (BattleMachine* bm = PhaseMachine()) {
            BattleField::ActorList actors;
            bm->Field().QueryAllActors(actors);
            present = std::any_of(actors.begin(), actors.end(), [&unitId](const ActorComp* actor) {
                return actor != nullptr && actor->UnitData() != nullptr && actor->UnitData()->id == unitId;
            });
        }
        if (!present) {
            mIsUnitDeath = true;
            co_return;
        }
        co_yield Host::Wait::Seconds(DeathPollSeconds);
    }
}

void TutorialBattle::CompletePhase()
{
    // 7. Everything is read before the report, which may end this object.
    const int32_t phase = PhaseData != nullptr ? PhaseData->phase : 0;
    Simulator* simulator = GetSimulator();
    const BattleMachine* bm = simulator != nullptr ? simulator->BM() : nullptr;
    // A draw and a missing battle both give none here. The test below excludes none explicitly,
    // since without a player both sides would be none and compare as a win.
    const BattleTeam winner = bm != nullptr ? bm->PlayStatus().GetWinningTeam() : BattleTeam::none;
    const BattleTeam mine = simulator != nullptr && simulator->Player() != nullptr
                                ? simulator->Player()->Team()
                                : BattleTeam::none;
    const std::shared_ptr<TorkaGameData>& data = GameData();
    // The number of rows serves as the last phase's number, which holds as long as the phases are
    // numbered from 1 without gaps. With four rows, a lost phase 2 is still reported as completed;
    // only phase 4 has to be won.
    const int32_t lastPhase = data != nullptr ? static_cast<int32_t>(data->TutorialPhaseData.size()) : 0;
    // 1.
    if ((winner != BattleTeam::none && winner == mine) || phase != lastPhase) {
        if (Tutorial* tutorial = GetTutorial())
            tutorial->CompletePhase(phase);
        return;
    }
    // 2. The last battle lost or drawn: back to the previous phase's last step, on this device only.
    if (const std::shared_ptr<Analytics>& analytics = GetAnalytics())
        analytics->LogTutorial(phase, false);
    const Faction faction = PhaseFaction();
    int32_t lastStep = 0;
    if (data != nullptr)
        for (const std::shared_ptr<TutorialBattleData>& row : data->TutorialBattleData)
            if (row != nullptr && row->faction == faction && row->phaseStep / 100 == phase - 1)
                ++lastStep;
    const std::shared_ptr<Account>& account = GetAccount();
    // With phase 4 lost and five rows for phase 3, the value becomes 3 * 100 + 5 = 305. It is
    // written into the current account itself, and the simulator is given that account with no
    // gold, so the return to the lobby finds a positive value and does not start the completion
    // show.
    if (AccountFaction* factionData = account != nullptr ? account->GetFactionData(faction) : nullptr)
        factionData->TutorialPhaseStep = (phase - 1) * 100 + lastStep;
    if (simulator != nullptr && bm != nullptr)
        simulator->SetBattleReward(0, {}, account);
}

TutorialSkipUI* TutorialBattle::SkipUI() const
{
    return mTutorialSkipUI.Get();
}

// Each different text is logged once per phase object. Messages that contain the step number count
// as different for each step.
void TutorialBattle::Warn(const std::string& message)
{
    if (std::find(mWarned.begin(), mWarned.end(), message) != mWarned.end())
        return;
    mWarned.push_back(message);
    OstrelLib::LDebug::Warn("TutorialBattle: " + message);
}

}  // namespace Torka
