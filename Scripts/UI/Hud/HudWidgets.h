// The battle displays of the main HUD: the panels of the other players, the central messages and
// notices, the time, the score, the total-war points, the challenge step and the spectator count. Each
// finds its widgets by tag in the HUD's template; a missing widget leaves that display out.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Scripts/BattleRender/IHud.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Host {
class Label;
class SceneObject;
}  // namespace Host

namespace Torka {

// The panel of another player (the first or second opponent or the ally); the tag of its object is the
// parameter it is added with.
class HudOtherInfoWidget : public HudComponent
{
public:
    void Init(const std::any& initParam) override;
    void Finish() override;
    // Binds the panel to a player (none: the panel is hidden).
    void SetPlayer(BattlePlayer* player, bool isEnemy);
    void ShowSkillName(const CmdrSkillData* skillData);

    const std::string& Tag() const { return mTag; }
    BattlePlayer* GetPlayer() const { return mPlayer; }
    bool IsEnemy() const { return mIsEnemy; }
    // The skill shown last on the panel, or none.
    const CmdrSkillData* ShownSkill() const { return mShownSkill; }

private:
    std::string mTag;
    Host::SceneObject* mPanel = nullptr;
    BattlePlayer* mPlayer = nullptr;
    bool mIsEnemy = false;
    const CmdrSkillData* mShownSkill = nullptr;
};

// The central message, the notice near the touch and the network-trouble sign; each owns one
// restartable routine, so a new request replaces the one shown.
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

private:
    void Show(Host::Label* label, OstrelLib::Engine::LRoutine& routine, const std::string& text,
              float duration, std::function<void()> onFinish);

    Host::Label* mMessage = nullptr;
    Host::Label* mNotice = nullptr;
    Host::SceneObject* mNetworkWarning = nullptr;
    OstrelLib::Engine::LRoutine mMessageRoutine;
    OstrelLib::Engine::LRoutine mNoticeRoutine;
    OstrelLib::Engine::LRoutine mWarningRoutine;
};

// The remaining time as "m:ss", and the double-MP and sudden-death signs.
class HudTimeWidget : public HudComponent
{
public:
    void Init() override;
    // The machine's remaining play time, unless it finished with time left (the time stays as it stood).
    void Tick() override;
    void SetRemainTime(float remainSec, bool reset);
    void ShowDoubleMP(bool isShow);
    void ShowSuddenDeath(bool suddenDeath);

    bool DoubleMP() const { return mDoubleMP; }
    bool SuddenDeath() const { return mSuddenDeath; }

private:
    Host::Label* mTime = nullptr;
    int32_t mLastRemainSec = -1;  // the whole seconds shown
    bool mDoubleMP = false;
    bool mSuddenDeath = false;
};

// The scores of the local player's team ("MyScore") and of the other ("EnemyScore").
class HudScoreWidget : public HudComponent
{
public:
    void Init() override;
    void Begin() override;
    void SetScore(BattleTeam team, int32_t score);

private:
    Host::Label* mMyScore = nullptr;
    Host::Label* mEnemyScore = nullptr;
};

class HudTotalWarModeWidget : public HudComponent
{
public:
    void OnTimeRefreshAddPoint(EffectType effectType, float addPoint, float elapsed, float total);
    void ShowPointAcquiredEffect(CostType costType, int32_t point);
};

class HudChallengeModeWidget : public HudComponent
{
public:
    void Begin() override { mStep = 0; }
    void ShowDefenseStep(int32_t step) { mStep = step; }
    int32_t CurrentStep() const { return mStep; }

private:
    int32_t mStep = 0;
};

class HudWatchingCountWidget : public HudComponent
{
public:
    void Begin() override { mCount = 0; }
    void SetCount(int32_t count) { mCount = count; }
    int32_t Count() const { return mCount; }

private:
    int32_t mCount = 0;
};

}  // namespace Torka
