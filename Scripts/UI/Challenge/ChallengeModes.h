// The progress panels of the challenge tab, one per mode that has one: defense, total war and tank ace.
// Each is a plain object holding a panel instance of its mode's template under the tab's "iosX_Top"
// anchor: the reward the outcome earned so far with its crate, how far the player got, and the reward
// button ("TakeReward"), whose reply hands the crate to the lobby's crate queue and removes the panel.
// The defense panel also shows the length of its stages; the total-war panel shows medals and gold.
#pragma once

#include "Host/Object.h"
#include "Scripts/Share/AccountRecords.h"
#include "Scripts/UI/Challenge/IChallengeMode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class ClipPlayer;
class SceneObject;
}  // namespace Host

namespace Torka {

class AnimatedFillAmount;
using AnimatedFill = AnimatedFillAmount;
class RewardBoxUI;
struct ChallengeRewardData;

// What the three panels share; a panel differs by its template, its reward display, its reward command
// and what its reply does.
class ChallengeModePanel : public IChallengeMode
{
public:
    static constexpr const char* IntroClip = "Challenge_Enter_Intro";
    static constexpr const char* OutroClip = "Challenge_Enter_Outro";
    // The outro's length as the tab waits for it.
    static constexpr float OutroSec = 0.3f;

    const std::shared_ptr<const ChallengeData>& GetChallengeData() const override { return mChallengeData; }
    // The panel of the template under the tab's "iosX_Top" anchor, one depth above the tab; the node
    // with "TakeReward"; the drag area for the lobby's swipe; the mode's own display; the intro clip.
    void Init(ChallengeLobbyUI* challengeUI, Nimbra::NimbraDatayard* datayard,
              std::shared_ptr<const ChallengeData> challengeData) override;
    void OnAccountUpdated() override;
    // Once per panel: a panel built for a completed challenge, or completed before, plays nothing.
    void ChallengeComplete() override;
    void Clear() override;
    // The first UI sound, the input blocked (message after 3 s) and the mode's reward command.
    void OnTakeReward() override;
    // 0 and nothing played while another lobby tab is active; else the outro clip and its 0.3 s.
    float OutroMotion() override;

    Host::SceneObject* ItemObject() const { return mItemObj.Get(); }
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    Host::ClipPlayer* Animation() const { return mAni.Get(); }
    RewardBoxUI* GetRewardBoxUI() const { return mRewardBoxUI.Get(); }
    bool IsCompleted() const { return mIsCompleted; }
    const std::string& RewardBoxKey() const { return mRewardBoxKey; }

    // The fill of a progress bar at stageStep of maxStageStep: clamp(stageStep / maxStageStep, 0, 1);
    // a table of one step (maxStageStep 0) is full once that step is earned.
    static float StageFill(int32_t stageStep, int32_t maxStageStep);

protected:
    virtual const char* TemplatePath() const = 0;
    // What Init shows besides the reward (the defense stage times).
    virtual void InitModeInfo() {}
    virtual void RefreshRewardInfo(bool isShowMotion) = 0;
    virtual void SendTakeReward() = 0;

    // The challenge's status in the lobby's current faction, or none.
    const ChallengeInfo::ModeStatus* Status() const;
    // The reward table of the status's entry cost step, or none.
    std::shared_ptr<const ChallengeRewardData> RewardTable(const ChallengeInfo::ModeStatus& status) const;
    // The crate of the reward id: "RewardGold", "TotalCard" and the crate model of its grade; a gold
    // amount (no crate row) shows nothing.
    void SetRewardData(const std::string& rewardBoxId);
    // The fill component tagged "animateFillAmount", or none (logged when required).
    AnimatedFill* FillOf(bool required) const;
    // "RemainTime" written and the panel's widgets refreshed at once.
    void WriteRemainTime(const std::string& text);

    Host::Ref<Host::SceneObject> mItemObj;
    std::shared_ptr<const ChallengeData> mChallengeData;
    Host::Ref<RewardBoxUI> mRewardBoxUI;
    Host::Ref<ChallengeLobbyUI> mChallengeUI;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Host::ClipPlayer> mAni;
    bool mIsCompleted = false;
    // The crate key of the reward shown; kept, not read.
    std::string mRewardBoxKey;
};

// The defense and tank-ace panels: the earned crate's position in the outcome list ("StageStep") and a
// progress fill that, after a battle, grows when the step's clip "Challenge_Enter_Win0{step}" has played.
class ChallengeStagePanel : public ChallengeModePanel
{
public:
    // "RemainTime", written only here; the tab does not call it.
    void RefreshRemainTime(const std::string& text) { WriteRemainTime(text); }

protected:
    void RefreshRewardInfo(bool isShowMotion) override;
    void PlayProgressMotion(int32_t stageStep, int32_t maxStageStep);
};

class ChallengeDefense : public ChallengeStagePanel
{
public:
    static constexpr int32_t TotalStage = 5;

    // The summed wait of the stages 1 to n of the sequences of the set and faction, in whole seconds:
    // the wait steps (action wait) whose step is at most n.
    static std::vector<int32_t> StageSeconds(const std::string& setId, Faction faction);

protected:
    const char* TemplatePath() const override { return "Widgets/Challenge_Defense"; }
    // "DefenseSeqTime_1" .. "_5" from the set the entry was paid for: viewAdSetId after an ad.
    void InitModeInfo() override;
    void SendTakeReward() override;
};

// The total-war panel: the medals won ("MedalCount"), the gold earned ("ResultRewardGold") or the crate,
// and after a battle the medal clip "Challenge_TotalWar_Win0{medals}".
class ChallengeTotalWar : public ChallengeModePanel
{
protected:
    const char* TemplatePath() const override { return "Widgets/Challenge_TotalWar"; }
    void RefreshRewardInfo(bool isShowMotion) override;
    void SendTakeReward() override;
};

class ChallengeDozadiRid : public ChallengeStagePanel
{
protected:
    const char* TemplatePath() const override { return "Widgets/Challenge_DozadiRid"; }
    void SendTakeReward() override;
};

}  // namespace Torka
