#include "Scripts/UI/Hud/HudWidgets.h"

#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayStatus.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Torka {

namespace {

Host::SceneObject* Tagged(Host::SceneObject* hudObj, const std::string& tag)
{
    return hudObj != nullptr ? Nimbra::NimbraTagFindExt::FindNimbraTag(*hudObj, tag) : nullptr;
}

Host::Label* TaggedLabel(Host::SceneObject* hudObj, const std::string& tag)
{
    Host::SceneObject* object = Tagged(hudObj, tag);
    return object != nullptr ? object->GetComponent<Host::Label>() : nullptr;
}

// The display time of a message: the given duration, else the data sheet's, else 2 s.
float MessageDuration(float duration, bool notice)
{
    if (duration > 0)
        return duration;
    const auto& data = GetGameData();
    if (data != nullptr && data->ShowUiData != nullptr) {
        const float d =
            notice ? data->ShowUiData->showNoticeMsgDuration : data->ShowUiData->showSystemMsgDuration;
        if (d > 0)
            return d;
    }
    return 2.0f;
}

}  // namespace

// ---- HudOtherInfoWidget ----

void HudOtherInfoWidget::Init(const std::any& initParam)
{
    if (const auto* tag = std::any_cast<std::string>(&initParam))
        mTag = *tag;
    else if (const auto* text = std::any_cast<const char*>(&initParam))
        mTag = *text;
    mPanel = Tagged(mHudObj, mTag);
    SetPlayer(nullptr, false);
}

void HudOtherInfoWidget::Finish()
{
    SetPlayer(nullptr, false);
}

void HudOtherInfoWidget::SetPlayer(BattlePlayer* player, bool isEnemy)
{
    mPlayer = player;
    mIsEnemy = isEnemy;
    mShownSkill = nullptr;
    if (mPanel != nullptr)
        mPanel->SetActive(player != nullptr);
}

void HudOtherInfoWidget::ShowSkillName(const CmdrSkillData* skillData)
{
    mShownSkill = skillData;
}

// ---- HudMessageWidget ----

void HudMessageWidget::Init()
{
    mMessage = TaggedLabel(mHudObj, "SystemMessage");
    mNotice = TaggedLabel(mHudObj, "Notice");
    mNetworkWarning = Tagged(mHudObj, "NetworkWarning");
    Finish();
}

void HudMessageWidget::Finish()
{
    mMessageRoutine.Stop();
    mNoticeRoutine.Stop();
    mWarningRoutine.Stop();
    for (Host::Label* label : {mMessage, mNotice})
        if (label != nullptr)
            label->Owner().SetActive(false);
    if (mNetworkWarning != nullptr)
        mNetworkWarning->SetActive(false);
}

void HudMessageWidget::Show(Host::Label* label, OstrelLib::Engine::LRoutine& routine, const std::string& text,
                            float duration, std::function<void()> onFinish)
{
    if (label != nullptr) {
        label->Text = text;
        label->Owner().SetActive(true);
    }
    routine.DelayedCall(mHud != nullptr ? mHud->Behaviour() : nullptr, duration,
                        [label, onFinish = std::move(onFinish)] {
                            if (label != nullptr)
                                label->Owner().SetActive(false);
                            if (onFinish)
                                onFinish();
                        });
}

void HudMessageWidget::ShowSystemMessage(const std::string& msg, std::function<void()> onFinish,
                                         bool /*isShowIcon*/, float duration)
{
    Show(mMessage, mMessageRoutine, msg, MessageDuration(duration, false), std::move(onFinish));
}

void HudMessageWidget::ShowSystemMessage(const std::string& topMsg, const std::string& bottomMsg,
                                         float duration)
{
    Show(mMessage, mMessageRoutine, topMsg + "\n" + bottomMsg, MessageDuration(duration, false), {});
}

void HudMessageWidget::ShowNotify(const std::string& msg, OstrelLib::LVector2 /*relavantTouchPos*/,
                                  float duration)
{
    Show(mNotice, mNoticeRoutine, msg, MessageDuration(duration, true), {});
}

void HudMessageWidget::ShowNetworkWarning(float duration)
{
    if (mNetworkWarning != nullptr)
        mNetworkWarning->SetActive(true);
    Host::SceneObject* warning = mNetworkWarning;
    mWarningRoutine.DelayedCall(mHud != nullptr ? mHud->Behaviour() : nullptr, duration, [warning] {
        if (warning != nullptr)
            warning->SetActive(false);
    });
}

// ---- HudTimeWidget ----

void HudTimeWidget::Init()
{
    mTime = TaggedLabel(mHudObj, "Time");
}

void HudTimeWidget::Tick()
{
    const ClientBattleRenderer* renderer = mHud != nullptr ? mHud->Renderer() : nullptr;
    const BattleMachine* bm = renderer != nullptr ? renderer->BM() : nullptr;
    if (bm == nullptr)
        return;
    const BattlePlayStatus& status = bm->PlayStatus();
    if (bm->Finished() && status.RemainTick() > 0)
        return;
    SetRemainTime(static_cast<float>(status.RemainTime()), false);
}

void HudTimeWidget::SetRemainTime(float remainSec, bool reset)
{
    if (reset) {
        mDoubleMP = false;
        mSuddenDeath = false;
    }
    if (mTime == nullptr)
        return;
    // Whole seconds, rounded up, so that "0:00" shows only when the time is over.
    const int32_t seconds = static_cast<int32_t>(std::clamp(std::ceil(remainSec), 0.0f, 5999.0f));
    if (seconds == mLastRemainSec && !reset)
        return;
    mLastRemainSec = seconds;
    mTime->Text = fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

void HudTimeWidget::ShowDoubleMP(bool isShow)
{
    mDoubleMP = isShow;
}

void HudTimeWidget::ShowSuddenDeath(bool suddenDeath)
{
    mSuddenDeath = suddenDeath;
}

// ---- HudScoreWidget ----

void HudScoreWidget::Init()
{
    mMyScore = TaggedLabel(mHudObj, "MyScore");
    mEnemyScore = TaggedLabel(mHudObj, "EnemyScore");
}

void HudScoreWidget::Begin()
{
    for (Host::Label* label : {mMyScore, mEnemyScore})
        if (label != nullptr)
            label->Text = "0";
}

void HudScoreWidget::SetScore(BattleTeam team, int32_t score)
{
    BattlePlayer* player = mHud != nullptr ? mHud->Player() : nullptr;
    const bool mine = player != nullptr && player->Team() == team;
    if (Host::Label* label = mine ? mMyScore : mEnemyScore)
        label->Text = std::to_string(score);
}

// ---- HudTotalWarModeWidget ----

void HudTotalWarModeWidget::OnTimeRefreshAddPoint(EffectType /*effectType*/, float /*addPoint*/,
                                                  float /*elapsed*/, float /*total*/)
{
}

void HudTotalWarModeWidget::ShowPointAcquiredEffect(CostType /*costType*/, int32_t /*point*/) {}

}  // namespace Torka
