// A battle phase of the tutorial: a scripted battle against the built-in AI on the local simulator. Once
// the battle's intro has ended it walks the phase's steps in order (portrait dialogs, enemy deploys at
// scripted spots, guided card and skill uses with the hand pointer while every other item is masked,
// timed and death waits, mission texts and the final-mission target), then lets the battle run freely
// until it ends and reports the phase. A lost or drawn last battle sets the progress back locally so
// that the battle is played again after the previous phase's last step.
//
// The HUD asks it whether a card or skill may be used, the simulator has it order the player's deck and
// the match flow tells it when the intro has ended. Its routines run on the Tutorial component.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/Object.h"
#include "Host/Routine.h"
#include "Scripts/UI/Tutorial/TutorialBase.h"
#include "Scripts/UI/Tutorial/TutorialSkipUI.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class Component;
}

namespace Torka {

class ActorComp;
class TutorialBattleLastMission;
class TutorialBlockUI;
class TutorialHandGuide;
class TutorialShowDialog;
struct CardData;

class TutorialBattle : public TutorialBase
{
public:
    // Seconds the block overlay may stay before the battle is up; the preparation closes it earlier.
    static constexpr float PrepareBlockSeconds = 30;
    // The step of a timed wait and the period of the death poll.
    static constexpr float WaitStepSeconds = 0.5f;
    static constexpr float DeathPollSeconds = 1;
    // Commander points a skill guide starts with.
    static constexpr int32_t SkillGuidePoints = 3;
    // How far above the scripted spot the second point of a guided use lies.
    static constexpr int32_t SecondPointOffset = 10;

    // The running tutorial's active battle phase, or none.
    static TutorialBattle* Active();

    TutorialBattle();
    ~TutorialBattle() override;
    TutorialBattle(const TutorialBattle&) = delete;
    TutorialBattle& operator=(const TutorialBattle&) = delete;

    // Back to the first step with every flag cleared, and the four displays made.
    void Init() override;
    // Stops the routines, gives the displays back, closes the block overlay and the skip layer.
    void Close() override;
    // The first call starts the phase when it is step 1 (preparation, then the steps); any other step
    // leaves it idle. Later calls do nothing.
    void SetStep(int32_t step) override;

    // The HUD's card and skill use: false refuses it. An empty id (the points do not cover the cost) and
    // no running step refuse; outside a guide step the use is free only after the last mission or the
    // free battle started; in a guide step only its card (by id or rarity name) or skill passes, and its
    // touch is moved to the scripted spot.
    bool CheckEnableCardOrSkill(const std::string& cardIdOrSkillId);
    // The first actor on the field whose unit id is the step's target; none without a target.
    ActorComp* GetMarkActor() const;
    // The marked actor's position, else the step's "x,y" position (a part that is no integer counts 0),
    // else (0, 0); in field units.
    OstrelLib::DVector2 GetTargetpos() const;
    // A card or skill was picked: the guided one makes the pointer click on the target, another restarts
    // the pointer's drag.
    void ShowClickOnTargetPos(const std::string& cardIdOrSkillId);
    // A touch left the field: a clicking pointer of an unfinished guide drags again.
    void CheckFinishedDeployGuideStep();
    // Orders the player's deck by the phase's TutorialBattleDeck row (key "phase_faction"): entry i
    // brings the first card of that id, else of that rarity, to place i; levels move along.
    void ShuffleDeck(std::vector<std::shared_ptr<CardData>>& cards, std::vector<int32_t>& cardLevels) const;
    // The battle's intro has ended.
    void SetBattleStarted() { mStarted = true; }
    // Stops the battle and completes the phase a second later.
    void SkipBattle();
    // Deploys the step's unit for the AI at the target, through the nearest entrance its area offers.
    void DeployAI();
    // The timed wait: ends at the first multiple of 0.5 s not below the duration, or at the battle's end.
    void Wait(float duration);
    // The death poll: ends as soon as no actor on the field has the unit id (checked now, then every 1 s).
    void CheckDeath(const std::string& unitId);
    // Reports a won (or not last) battle; a lost or drawn last battle goes back to the previous phase's
    // last step locally and shows the result without a reward.
    void CompletePhase();

    // For the scripted driver and the tests.
    const TutorialBattleData* CurrentStep() const { return mTutorialBattleData.get(); }
    int32_t Step() const { return mStep; }
    bool IsFreeBattle() const { return mIsFreeBattle; }
    bool DeployFinished() const { return mDeployFinished; }
    bool WaitFinished() const { return mIsWaitFinished; }
    bool UnitDeath() const { return mIsUnitDeath; }
    bool Started() const { return mStarted; }
    TutorialShowDialog* ShowDialog() const { return mShowDialog.get(); }
    TutorialHandGuide* DeployGuide() const { return mDeployGuide.get(); }
    TutorialBattleLastMission* BattleLastMission() const { return mBattleLastMission.get(); }
    TutorialBlockUI* BlockUI() const { return mBlockUI.get(); }
    TutorialSkipUI* SkipUI() const;

private:
    Host::Routine EachStep();
    Host::Routine TimedWait(float duration);
    Host::Routine DeathPoll(std::string unitId);
    bool IsGuideStep() const;
    void OpenSkipUI();
    void Warn(const std::string& message);

    Host::Component* mHost = nullptr;
    int32_t mStep = 1;
    std::shared_ptr<const TutorialBattleData> mTutorialBattleData;
    bool mIsFreeBattle = false;
    bool mDeployFinished = false;
    bool mIsUnitDeath = false;
    bool mIsWaitFinished = false;
    bool mPrepare = false;
    bool mStarted = false;
    OstrelLib::Engine::LRoutine mStepRoutine;
    OstrelLib::Engine::LRoutine mWaitRoutine;
    OstrelLib::Engine::LRoutine mCheckUnitDeath;
    OstrelLib::Engine::LRoutine mSkipRoutine;
    std::unique_ptr<TutorialShowDialog> mShowDialog;
    std::unique_ptr<TutorialHandGuide> mDeployGuide;
    std::unique_ptr<TutorialBattleLastMission> mBattleLastMission;
    std::unique_ptr<TutorialBlockUI> mBlockUI;
    Host::Ref<TutorialSkipUI> mTutorialSkipUI;
    // What was told once: bad step data is logged the first time only.
    std::vector<std::string> mWarned;
};

}  // namespace Torka
