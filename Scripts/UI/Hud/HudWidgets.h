// The battle displays of the HUDs: the time with its countdown, the score panels, the panels of the other
// players, the central messages and notices, the challenge step, the total-war refill and the spectator
// count. Each finds its objects by tag in the HUD's template and by child path below them; a missing
// object leaves that display out. Timings come from the data sheet's ShowUiData.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/HostMath.h"
#include "Scripts/BattleRender/IHud.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class Label;
class SceneObject;
}  // namespace Host
namespace OstrelLib::Engine {
class LTickScaler;
}

namespace Torka {

class BattleMachine;

// The last-ten-seconds countdown: the label "Label" under the tag "Countdown".
class HudCountdownWidget
{
public:
    explicit HudCountdownWidget(Host::SceneObject* hudObj);
    // 1 to 10: shown with the number, pulsing, with the "countDown" sound; anything else hides it.
    void SetRemainTime(int32_t sec);

    Host::Label* Label() const { return mLabel; }

private:
    Host::Label* mLabel = nullptr;
    OstrelLib::Engine::LTickScaler* mTicker = nullptr;
};

// The remaining battle time (tag "Time": "Time_Label", "Title_Label", "Double_MP") and the sudden-death
// sign (tag "SuddenDeath").
class HudTimeWidget : public HudComponent
{
public:
    static constexpr Host::Color kYellow{0xEA / 255.0f, 0xD6 / 255.0f, 0, 1};
    static constexpr Host::Color kRed{0xCA / 255.0f, 0x21 / 255.0f, 0x21 / 255.0f, 1};

    HudTimeWidget();
    ~HudTimeWidget() override;

    void Init() override;
    void Begin() override;
    // The machine's remaining play time, unless it finished with ticks left (the time stays as it stood).
    void Tick() override;
    void Finish() override;
    // The whole seconds rounded up; rewritten only when they change or on reset. During double MP (and on
    // reset) the label blinks yellow on odd and red on even seconds.
    void SetRemainTime(float remainSec, bool reset);
    void ShowDoubleMP(bool isShow);
    void ShowSuddenDeath(bool suddenDeath);
    // The labels are shown only in a time-limited battle.
    void ApplyPlayStyle(const BattleMachine* bm);

    bool DoubleMP() const { return mDoubleMP; }
    bool SuddenDeath() const { return mSuddenDeath; }
    Host::Label* TimeLabel() const { return mLabel; }
    HudCountdownWidget* Countdown() const { return mCountdown.get(); }

private:
    int32_t mLastRemainSec = -1;
    Host::SceneObject* mTimeObj = nullptr;
    Host::Label* mLabel = nullptr;
    std::unique_ptr<HudCountdownWidget> mCountdown;
    Host::SceneObject* mSuddenDeathObj = nullptr;
    bool mDoubleMP = false;
    bool mSuddenDeath = false;
};

// A team's medals, shown for a while after its score changed: the panels "Forces" (own side) and
// "Enemy" of the tag "Score".
class HudScoreWidget : public HudComponent
{
public:
    void Init() override;
    // The panels of the local player and of the opponent team's primary player.
    void Begin() override;
    void Finish() override;
    void SetScore(BattleTeam team, int32_t score);
    void InitScoreObj(const BattlePlayer& player, bool isMyScore);

    // The panel of a team, or none.
    Host::SceneObject* TeamScoreObj(BattleTeam team) const;
    Host::SceneObject* EnemyObj() const { return mEnemyObj; }
    Host::SceneObject* AllyObj() const { return mAllyObj; }

private:
    Host::SceneObject* mEnemyObj = nullptr;
    Host::SceneObject* mAllyObj = nullptr;
    std::array<Host::SceneObject*, 2> mTeamScoreObj{};  // index: team - 1
};

// The panel of another player (the first or second opponent or the ally); the tag of its object is the
// parameter it is added with.
class HudOtherInfoWidget : public HudComponent
{
public:
    void Init(const std::any& initParam) override;
    void Begin() override;
    void Tick() override;
    void Finish() override;
    // Binds the panel to a player (none: the panel stays hidden).
    void SetOtherPlayer(BattlePlayer* player, bool isFriend);
    void ShowSkillName(const CmdrSkillData* skillData);
    // A member of the local player's team owns an identify skill.
    bool AllyTeamHaveIdentifySkill() const;

    const std::string& Tag() const { return mTag; }
    Host::SceneObject* Panel() const { return mOtherInfo; }
    BattlePlayer* GetPlayer() const { return mOtherPlayer; }
    bool IsFriend() const { return mIsFriend; }
    bool ShowsSkill() const { return mShowSkill; }
    // The skill shown last on the panel, or none.
    const CmdrSkillData* ShownSkill() const { return mShownSkill; }

private:
    void FillSkills();

    std::string mTag;
    Host::SceneObject* mOtherInfo = nullptr;
    Host::SceneObject* mSkillNameObj = nullptr;
    Host::SceneObject* mCmdrObj = nullptr;
    BattlePlayer* mOtherPlayer = nullptr;
    bool mIsFriend = false;
    bool mShowSkill = false;
    const CmdrSkillData* mShownSkill = nullptr;
};

// The central system message (one or two lines), the rising notice and the network warning of the tag
// "Messages"; each runs on one restartable routine, so a new request replaces the one shown (no queue).
class HudMessageWidget : public HudComponent
{
public:
    void Init() override;
    void Finish() override;
    void ShowSystemMessage(const std::string& msg, std::function<void()> onFinish, bool isShowIcon,
                           float duration);
    void ShowSystemMessage(const std::string& topMsg, const std::string& bottomMsg, float duration);
    void ShowNotify(const std::string& msg, OstrelLib::LVector2 relavantTouchPos, float duration);
    void ShowNetworkWarning(float duration);

    Host::SceneObject* SysMsg() const { return mSysMsg; }
    Host::SceneObject* NotiMsg() const { return mNotiMsg; }
    Host::SceneObject* NetworkWarning() const { return mNetworkWarning; }

private:
    Host::Component* Behaviour() const;
    // The scale pop of the message and the three-phase fade of its labels.
    void PlaySystemMessage(std::vector<Host::Label*> labels, float duration, std::function<void()> onFinish);

    Host::SceneObject* mMsgObj = nullptr;
    Host::SceneObject* mSysMsg = nullptr;
    Host::Label* mMiddleLabel = nullptr;
    Host::Label* mBigLabel = nullptr;
    Host::Label* mSmallLabel = nullptr;
    Host::SceneObject* mMpIcon = nullptr;
    Host::SceneObject* mNotiMsg = nullptr;
    Host::Label* mNotiLabel = nullptr;
    Host::SceneObject* mNetworkWarning = nullptr;
    OstrelLib::Engine::LRoutine mSysMsgRoutine;
    OstrelLib::Engine::LRoutine mNotiMsgRoutine;
    OstrelLib::Engine::LRoutine mNetworkWarningRoutine;
};

// The defence step of a challenge battle (tag "ChallengeStep", sprite "Deck_Icon").
class HudChallengeModeWidget : public HudComponent
{
public:
    void Init() override;
    void Begin() override;
    void ShowDefenseStep(int32_t step);
    int32_t GetDefenseStep() const { return mStep; }

    Host::SceneObject* ChallengeStepObj() const { return mChallengeStepObj; }

private:
    Host::SceneObject* mChallengeStepObj = nullptr;
    int32_t mStep = 0;
};

// The timed point refill of the total-war mode (tag "AddPoint", gauge tagged "AddPointGauge") and its
// flying point icons.
class HudTotalWarModeWidget : public HudComponent
{
public:
    void Init() override;
    void Begin() override;
    void OnTimeRefreshAddPoint(EffectType effectType, float addPoint, float elapsed, float total);
    void ShowPointAcquiredEffect(CostType costType, int32_t point);

    Host::SceneObject* AddPointObj() const { return mAddPointObj; }

private:
    Host::SceneObject* mAddPointObj = nullptr;
    Host::SceneObject* mAddPointGaugeObj = nullptr;
};

// The number of spectators: "WatchingUsersTotalWar" in a total-war battle seen by a player, else
// "WatchingUsers".
class HudWatchingCountWidget : public HudComponent
{
public:
    void Init() override;
    void Begin() override;
    void Finish() override;
    // Shown exactly while count > 0.
    void SetCount(int32_t count);

    Host::SceneObject* CountWidget() const { return mCountWidget; }
    Host::Label* Label() const { return mLabel; }

private:
    Host::SceneObject* mCountWidget = nullptr;
    Host::Label* mLabel = nullptr;
};

}  // namespace Torka
