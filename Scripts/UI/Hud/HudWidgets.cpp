/*
 * Fills and animates the HUD's panels for the clock, scores, other players, messages, challenge
 * steps, total war points and the watcher count. Init looks up the tagged objects and keeps their
 * pointers, Begin fills them from the current battle, Tick refreshes those that change constantly,
 * and Finish hides or resets them; several widgets also call Finish to set their starting state.
 * The lookup and setter helpers at the top pass null through, so a template without some panel
 * simply shows nothing there. The clock drives the countdown once per changed second, and the
 * score panels take their medals from HudUtil. Messages fade on routines that run on a component
 * of the HUD.
 */
#include "Scripts/UI/Hud/HudWidgets.h"

#include "Externals/OstrelLib/Engine/LClickable.h"
#include "Externals/OstrelLib/Engine/LEmptyComponent.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LTickScaler.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/Tween.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayStatus.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Battle/CmdrSkillInst.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/UI/Hud/HudEffect.h"
#include "Scripts/UI/Hud/HudSkill.h"
#include "Scripts/UI/Hud/HudUtil.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Tooltip/Tooltip.h"

#include <algorithm>
#include <cmath>

namespace Torka {

namespace Scene = OstrelLib::Engine::LExtenstionScene;
using OstrelLib::Engine::LUILayerBase;

namespace {

// Also searches below a single panel, not just the HUD's root. A null object gives null, so
// lookups can be chained without a check at each step.
Host::SceneObject* TaggedInHud(Host::SceneObject* hudObj, const std::string& tag)
{
    return hudObj != nullptr ? Nimbra::NimbraTagFindExt::FindNimbraTag(*hudObj, tag) : nullptr;
}

Host::SceneObject* SceneChild(Host::SceneObject* object, std::string_view path)
{
    return object != nullptr ? Scene::FindChild(*object, path) : nullptr;
}

template <class T> T* ChildOf(Host::SceneObject* object, std::string_view path)
{
    return object != nullptr ? Scene::FindChild<T>(*object, path) : nullptr;
}

void SetActive(Host::SceneObject* object, bool active)
{
    if (object != nullptr)
        object->SetActive(active);
}

void SetAlpha(Host::Label* label, float alpha)
{
    if (label != nullptr)
        label->SetAlpha(alpha);
}

// A label's text, written only when it changes.
void SetText(Host::SceneObject* baseObj, std::string_view path, const std::string& text)
{
    Host::Label* label = ChildOf<Host::Label>(baseObj, path);
    if (label != nullptr && label->Text != text)
        label->Text = text;
}

// The sprite's name when the atlas has it; else the sprite keeps the template's.
void SetSprite(Host::SceneObject* baseObj, std::string_view path, const std::string& name)
{
    if (Host::Sprite* sprite = ChildOf<Host::Sprite>(baseObj, path))
        LUILayerBase::SetSprite(baseObj, path, name, sprite->SpriteName);
}

// The text of an id, or empty when there is none.
std::string FindText(const std::string& id)
{
    // GetText hands the id back when it has no text, so an answer equal to the id is treated as
    // missing. A text that happens to match its id would be read the same way.
    std::string text = RenderServices::GetText(id);
    return text == id ? std::string() : text;
}

// The text of an id; the id itself without one, so that a HUD without tables still shows something.
std::string RenderTextOrId(const std::string& id)
{
    std::string text = FindText(id);
    return text.empty() ? id : text;
}

std::string RenderSkillName(const std::string& skillId)
{
    // The fallback is the bare skill id, not the longer key that was looked up.
    std::string name = FindText("Commander.SkillName." + skillId);
    return name.empty() ? skillId : name;
}

const ShowUiData* UiData()
{
    // The pointer is borrowed from the game data, so callers fetch it anew each time and do not
    // keep it.
    const auto& data = GetGameData();
    return data != nullptr ? data->ShowUiData.get() : nullptr;
}

// The given duration, else the data sheet's, else 2 s.
float DisplayDuration(float duration, float ShowUiData::*field)
{
    // The member pointer lets one function serve the score, system message and notice durations. A
    // duration of 0 asks for the sheet's value: 1.5 there gives 1.5 s, while 0 there or no sheet
    // gives 2 s.
    if (duration > 0)
        return duration;
    const ShowUiData* data = UiData();
    return data != nullptr && data->*field > 0 ? data->*field : 2.0f;
}

const BattleMachine* MachineOf(IHud* hud)
{
    const ClientBattleRenderer* renderer = hud != nullptr ? hud->Renderer() : nullptr;
    return renderer != nullptr ? renderer->BM() : nullptr;
}

// A pass holder's name colour tween plays forward; anyone else's is put back and disabled.
void ApplyNameTween(Host::SceneObject* object, bool passHolder)
{
    Host::TweenColor* tween = object != nullptr ? object->GetComponent<Host::TweenColor>() : nullptr;
    if (tween == nullptr)
        return;
    if (passHolder) {
        tween->PlayForward();
        return;
    }
    // Factor 0 puts back the tween's starting colour before it is switched off, so a name that was
    // animated for an earlier player does not keep a colour from the middle of the tween.
    tween->SetTweenFactor(0);
    tween->SetEnabled(false);
}

}  // namespace

// ---- HudCountdownWidget ----

HudCountdownWidget::HudCountdownWidget(Host::SceneObject* hudObj)
{
    mLabel = ChildOf<Host::Label>(TaggedInHud(hudObj, "Countdown"), "Label");
    if (mLabel != nullptr)
        mTicker = &Scene::GetOrAddComponent<OstrelLib::Engine::LTickScaler>(mLabel->Owner());
}

void HudCountdownWidget::SetRemainTime(int32_t sec)
{
    if (mLabel == nullptr)
        return;
    // Only the last ten seconds are counted down: 11 and 0 both hide the label and make no sound.
    const bool show = sec >= 1 && sec <= 10;
    mLabel->Owner().SetActive(show);
    if (!show)
        return;
    mLabel->Text = std::to_string(sec);
    if (mTicker != nullptr)
        mTicker->Tick();
    // Sounds on every call within the range, so the caller must pass each second once.
    // HudTimeWidget::SetRemainTime does so by dropping repeated seconds.
    LobbyUtil::PlayUISound("countDown", "countDown");
}

// ---- HudTimeWidget ----

HudTimeWidget::HudTimeWidget() = default;

HudTimeWidget::~HudTimeWidget() = default;

void HudTimeWidget::Init()
{
    mTimeObj = TaggedInHud(mHudObj, "Time");
    mLabel = ChildOf<Host::Label>(mTimeObj, "Time_Label");
    // Created even when the HUD has no countdown object, because SetRemainTime uses it without a
    // null check. Init must therefore run before Begin, Tick or Finish.
    mCountdown = std::make_unique<HudCountdownWidget>(mHudObj);
    mSuddenDeathObj = TaggedInHud(mHudObj, "SuddenDeath");
}

void HudTimeWidget::Begin()
{
    SetText(mTimeObj, "Title_Label", RenderTextOrId("System.Battle.PlayTime"));
    ApplyPlayStyle(MachineOf(mHud));
    // Finish doubles as the reset at the start, which clears the double MP and sudden death states
    // of an earlier battle.
    Finish();
}

void HudTimeWidget::Tick()
{
    const BattleMachine* bm = MachineOf(mHud);
    if (bm == nullptr)
        return;
    const BattlePlayStatus& status = bm->PlayStatus();
    // A battle decided before its time is up freezes the clock at the last shown second. One that
    // ran out of time goes on, so that the clock still reaches 0.
    if (bm->Finished() && status.RemainTick() > 0)
        return;
    SetRemainTime(static_cast<float>(status.RemainTime()), false);
}

void HudTimeWidget::Finish()
{
    ShowDoubleMP(false);
    ShowSuddenDeath(false);
    // The forced reset writes the label even when 0 was already the last second, turns it yellow
    // and hides the countdown.
    SetRemainTime(0, true);
}

void HudTimeWidget::SetRemainTime(float remainSec, bool reset)
{
    // Rounding up keeps 0 off the clock until the time is really gone: 9.2 s shows as 10. The
    // upper bound equals 99:59:59, and clamping before the cast keeps a huge time within the
    // integer's range.
    const int32_t second = static_cast<int32_t>(std::clamp(std::ceil(remainSec), 0.0f, 359999.0f));
    if (second == mLastRemainSec && !reset)
        return;
    mLastRemainSec = second;
    if (mLabel != nullptr) {
        mLabel->Text = OstrelLib::LDateTime::TimeStr(second);
        // During double MP the colour alternates with the seconds: 31 is yellow, 30 red. Otherwise
        // the label keeps the colour it has, normally the yellow of the last reset.
        if (reset || mDoubleMP)
            mLabel->SetColor(reset || second % 2 == 1 ? kYellow : kRed);
    }
    mCountdown->SetRemainTime(second);
}

void HudTimeWidget::ShowDoubleMP(bool isShow)
{
    mDoubleMP = isShow;
    Host::SceneObject* doubleMP = SceneChild(mTimeObj, "Double_MP");
    if (doubleMP == nullptr)
        return;
    doubleMP->SetActive(isShow);
    const BattleMachine* bm = MachineOf(mHud);
    // The sign sits at a height of 165 in team play and 65 in other modes; when hidden it goes
    // back to 65.
    Scene::SetLocalY(doubleMP->GetTransform(),
                     isShow && bm != nullptr && bm->IsTeamPlayMode() ? 165.0f : 65.0f);
}

void HudTimeWidget::ShowSuddenDeath(bool suddenDeath)
{
    // Compared before the flag is overwritten, so the sound plays only on the change from off to
    // on, while the title and the object are updated on every call.
    const bool turnedOn = suddenDeath && !mSuddenDeath;
    mSuddenDeath = suddenDeath;
    SetText(mTimeObj, "Title_Label",
            RenderTextOrId(suddenDeath ? "System.Battle.GoldenGoalTime" : "System.Battle.PlayTime"));
    SetActive(mSuddenDeathObj, suddenDeath);
    if (turnedOn)
        LobbyUtil::PlayUISound("battleSuddenDeath", "battleSuddenDeath");
}

void HudTimeWidget::ApplyPlayStyle(const BattleMachine* bm)
{
    // A battle without a time limit, or no battle at all, shows neither the title nor the clock.
    const bool limited = bm != nullptr && bm->PlayStatus().TimeLimited();
    SetActive(SceneChild(mTimeObj, "Title_Label"), limited);
    SetActive(SceneChild(mTimeObj, "Time_Label"), limited);
}

// ---- HudScoreWidget ----

void HudScoreWidget::Init()
{
    Host::SceneObject* score = TaggedInHud(mHudObj, "Score");
    mEnemyObj = SceneChild(score, "Enemy");
    mAllyObj = SceneChild(score, "Forces");
    Finish();
}

void HudScoreWidget::Begin()
{
    BattlePlayer* player = mHud != nullptr ? mHud->Player() : nullptr;
    if (player == nullptr)
        return;
    InitScoreObj(*player, true);
    // The opposing side is represented by its primary player alone, whatever the size of the team.
    if (const BattlePlayTeam* opponents = player->OpponentPlayTeam())
        if (const BattlePlayer* enemy = opponents->PrimaryPlayer())
            InitScoreObj(*enemy, false);
}

void HudScoreWidget::Finish()
{
    SetActive(mEnemyObj, false);
    SetActive(mAllyObj, false);
}

void HudScoreWidget::InitScoreObj(const BattlePlayer& player, bool isMyScore)
{
    Host::SceneObject* panel = isMyScore ? mAllyObj : mEnemyObj;
    if (panel == nullptr)
        return;
    ApplyNameTween(TaggedInHud(panel, isMyScore ? "ScoreMyName" : "ScoreEnemyName"), player.HaveTorkaPass());
    SetSprite(panel, "Background",
              "Background_Score_" + OstrelLib::LEnum<Faction>::ToString(player.Faction()));
    SetText(panel, "ID_Label", player.UserName());
    // Teams 1 and 2 map to slots 0 and 1; any other value gets no slot, and SetScore then ignores
    // it. The own panel can land in either slot, depending on the player's team, which is why
    // SetScore looks panels up by team and not by side.
    const int32_t slot = static_cast<int32_t>(player.Team()) - 1;
    if (slot >= 0 && slot < 2)
        mTeamScoreObj[slot] = panel;
    // The panel is filled in but stays hidden until SetScore brings it up.
    panel->SetActive(false);
}

Host::SceneObject* HudScoreWidget::TeamScoreObj(BattleTeam team) const
{
    const int32_t slot = static_cast<int32_t>(team) - 1;
    return slot >= 0 && slot < 2 ? mTeamScoreObj[slot] : nullptr;
}

void HudScoreWidget::SetScore(BattleTeam team, int32_t score)
{
    Host::SceneObject* panel = TeamScoreObj(team);
    if (panel == nullptr)
        return;
    panel->SetActive(true);
    Host::SceneObject* stars = SceneChild(panel, "Stars");
    Host::SceneObject* medal = stars != nullptr ? HudUtil::ShowMedalAni(score, *stars, false) : nullptr;
    if (medal == nullptr)
        return;
    // The hide runs on the medal: a newer score destroys this medal and its pending hide with it.
    auto& behaviour = medal->AddComponent<OstrelLib::Engine::LEmptyComponent>();
    // The duration of 0 leaves the choice to the data sheet. The callback captures the two objects
    // and not the widget, as it runs long after this call has returned.
    Scene::DelayedCall(&behaviour, DisplayDuration(0, &ShowUiData::showScoreDuration), [panel, medal] {
        panel->SetActive(false);
        Scene::Destroy(*medal);
    });
}

// ---- HudOtherInfoWidget ----

void HudOtherInfoWidget::Init(const std::any& initParam)
{
    // any_cast matches the stored type exactly. A plain string literal is stored as const char*,
    // so both forms are tried; any other type leaves mTag unchanged.
    if (const auto* tag = std::any_cast<std::string>(&initParam))
        mTag = *tag;
    else if (const auto* text = std::any_cast<const char*>(&initParam))
        mTag = *text;
    mOtherInfo = TaggedInHud(mHudObj, mTag);
    mSkillNameObj = SceneChild(mOtherInfo, "Message_Box");
    mCmdrObj = SceneChild(mOtherInfo, "Icon_Commander");
    Finish();
}

void HudOtherInfoWidget::SetOtherPlayer(BattlePlayer* player, bool isFriend)
{
    // Has to come before Begin, which hides the panel when no player is set, and again after each
    // Finish, which forgets the player.
    mOtherPlayer = player;
    mIsFriend = isFriend;
    mShownSkill = nullptr;
}

bool HudOtherInfoWidget::AllyTeamHaveIdentifySkill() const
{
    const BattlePlayer* player = mHud != nullptr ? mHud->Player() : nullptr;
    if (player == nullptr)
        return false;
    const auto& members = player->PlayTeam().Members();
    // One member with an identify skill is enough to reveal the opponents' skills to the whole
    // team.
    return std::any_of(members.begin(), members.end(),
                       [](const BattlePlayer* m) { return m != nullptr && m->Skill().HaveIdentifySkill(); });
}

void HudOtherInfoWidget::Begin()
{
    SetActive(mOtherInfo, mOtherPlayer != nullptr);
    if (mOtherInfo == nullptr || mOtherPlayer == nullptr)
        return;
    const ClientBattleRenderer* renderer = mHud != nullptr ? mHud->Renderer() : nullptr;
    const auto& setting = renderer != nullptr ? renderer->RoomSetting() : nullptr;
    const bool defense = setting != nullptr && setting->ChallengeMode() == ChallengeMode::defense;
    // A friend's skills are always shown. An opponent's need an identify skill on the own team and
    // stay hidden in the defense challenge even then. Tick reuses this result, so a change of
    // skills during the battle does not alter it.
    mShowSkill = mIsFriend || (!defense && AllyTeamHaveIdentifySkill());
    SetText(mOtherInfo, "ID_Label", mOtherPlayer->UserName());
    SetText(mOtherInfo, "Guild_Label",
            mOtherPlayer->CorpsName().empty() ? RenderTextOrId("Corps.Text.NoCorps")
                                              : mOtherPlayer->CorpsName());
    SetText(mOtherInfo, "Level/Label", std::to_string(mOtherPlayer->UserLevel()));
    SetSprite(mOtherInfo, "Icon_Commander", "Icon_Commander_" + mOtherPlayer->Category());
    FillSkills();
    ApplyNameTween(SceneChild(mOtherInfo, "ID_Label"), mOtherPlayer->HaveTorkaPass());
}

void HudOtherInfoWidget::FillSkills()
{
    Host::SceneObject* skill = SceneChild(mOtherInfo, "Skill");
    SetActive(skill, mShowSkill);
    if (skill == nullptr || !mShowSkill)
        return;
    const BattlePlayer* me = mHud != nullptr ? mHud->Player() : nullptr;
    const BattlePlayTeam* opponents = me != nullptr ? me->OpponentPlayTeam() : nullptr;
    // Only the primary opponent's skill row is moved, to a position that depends on the mode;
    // friends and further opponents keep the template's.
    if (!mIsFriend && opponents != nullptr && opponents->PrimaryPlayer() == mOtherPlayer) {
        const bool teamPlay = mOtherPlayer->BM().IsTeamPlayMode();
        Scene::SetLocalX(skill->GetTransform(), teamPlay ? -120.4f : 235.0f);
    }
    const auto& skills = mOtherPlayer->Skill().GetActiveSkills();
    // The panel has two fixed slots whose object names count from 1. With one active skill, slot 1
    // shows its icon and name and slot 2 its lock; a null entry in the list counts as an empty
    // slot.
    for (int32_t n = 1; n <= 2; ++n) {
        const CmdrSkillInst* inst = n <= static_cast<int32_t>(skills.size()) ? skills[n - 1] : nullptr;
        SetActive(SceneChild(skill, fmt::format("Skill_Background/Lock_0{}", n)), inst == nullptr);
        Host::SceneObject* parent = SceneChild(skill, fmt::format("SkillParent_{}", n));
        SetActive(parent, inst != nullptr);
        if (inst == nullptr)
            continue;
        SetSprite(parent, "Skill/Skill_Icon", inst->Data().icon);
        SetText(parent, "Skill/Skill_Icon/SkillName_Label", RenderSkillName(inst->Id()));
    }
}

void HudOtherInfoWidget::Tick()
{
    if (mOtherPlayer == nullptr || mOtherInfo == nullptr)
        return;
    const PointCooltime* cp = mOtherPlayer->Skill().CP();
    // Runs on every tick, but SetText writes a label only when its number has changed. A player
    // without command points shows 0.
    SetText(mOtherInfo, "Point/CP_Icon/Label", std::to_string(cp != nullptr ? cp->Point() : 0));
    SetText(mOtherInfo, "Point/MP_Icon/Label", std::to_string(mOtherPlayer->CardDeck().MP().Point()));
    if (mShowSkill) {
        const auto& skills = mOtherPlayer->Skill().GetActiveSkills();
        for (int32_t n = 1; n <= 2 && n <= static_cast<int32_t>(skills.size()); ++n) {
            const CmdrSkillInst* inst = skills[n - 1];
            Host::Sprite* shadow =
                inst != nullptr
                    ? ChildOf<Host::Sprite>(mOtherInfo,
                                            fmt::format("Skill/SkillParent_{}/Skill/Skill_Icon/Shadow", n))
                    : nullptr;
            // The shadow covers what is still missing, the reverse of the gauge: a ratio of 0.75
            // leaves a quarter of the icon dark.
            if (shadow != nullptr)
                shadow->FillAmount = 1 - HudSkillItem::CalcGaugeRatio(inst->Data().cpCost, *inst);
        }
    }
    // Outside the mShowSkill branch, so the effect on the commander's icon is updated even when
    // the skills themselves are hidden.
    HudSkillDeckWidget::UpdateRadioJammingEffect(mCmdrObj, &mOtherPlayer->Skill());
}

void HudOtherInfoWidget::ShowSkillName(const CmdrSkillData* skillData)
{
    // Stored even when null, so passing null forgets the last skill without showing anything.
    mShownSkill = skillData;
    if (skillData == nullptr)
        return;
    // The variant ending in _Enemy is tried first, for a friend too, and then the skill's ordinary
    // name. FindText returns an empty string for a missing text, which makes this chain possible.
    std::string name = FindText("Commander.SkillName." + skillData->id + "_Enemy");
    if (name.empty())
        name = RenderSkillName(skillData->id);
    HudSkillDeckWidget::ShowSkillName(mSkillNameObj, name);
}

void HudOtherInfoWidget::Finish()
{
    SetActive(mSkillNameObj, false);
    // Overwrites the name, so the last player's does not stay on the label for the next use of the
    // panel.
    SetText(mOtherInfo, "ID_Label", "SomeId");
    SetActive(mOtherInfo, false);
    mOtherPlayer = nullptr;
    mShownSkill = nullptr;
}

// ---- HudMessageWidget ----

void HudMessageWidget::Init()
{
    mMsgObj = TaggedInHud(mHudObj, "Messages");
    mSysMsg = SceneChild(mMsgObj, "System_Message");
    mMiddleLabel = ChildOf<Host::Label>(mSysMsg, "Middle_Label");
    mBigLabel = ChildOf<Host::Label>(mSysMsg, "Big_Label");
    mSmallLabel = ChildOf<Host::Label>(mSysMsg, "Small_Label");
    mMpIcon = SceneChild(mSysMsg, "Middle_Label/Icon_Mp");
    mNotiMsg = SceneChild(mMsgObj, "NotifyMessage");
    mNotiLabel = ChildOf<Host::Label>(mNotiMsg, "Middle_Label");
    mNetworkWarning = SceneChild(mMsgObj, "Network");
    Finish();
}

void HudMessageWidget::Finish()
{
    // The routines stop first; one still running would raise the alpha of its labels again after
    // they are set to 0.
    mSysMsgRoutine.Stop();
    mNotiMsgRoutine.Stop();
    mNetworkWarningRoutine.Stop();
    for (Host::Label* label : {mMiddleLabel, mBigLabel, mSmallLabel, mNotiLabel})
        SetAlpha(label, 0);
    SetActive(mNetworkWarning, false);
}

Host::Component* HudMessageWidget::Behaviour() const
{
    // The component is added on first use and found again later. Without the Messages object there
    // is nothing to run a routine on, and the messages are not animated.
    return mMsgObj != nullptr ? &Scene::GetOrAddComponent<OstrelLib::Engine::LEmptyComponent>(*mMsgObj)
                              : nullptr;
}

void HudMessageWidget::PlaySystemMessage(std::vector<Host::Label*> labels, float duration,
                                         std::function<void()> onFinish)
{
    const ShowUiData* data = UiData();
    const float fromScale = data != nullptr && data->showSystemMsgScale > 0 ? data->showSystemMsgScale : 1.0f;
    Host::Transform* tm = mSysMsg != nullptr ? &mSysMsg->GetTransform() : nullptr;
    // The scale runs evenly from the sheet's value to 1 over the whole display, where 0.4 is the
    // 0.1 s fade in plus the 0.3 s fade out. From 1.5 with a duration of 2 s, it has reached 1.25
    // after 1.2 s.
    const auto scaleAt = [tm, fromScale, total = duration + 0.4f](float elapsed) {
        if (tm == nullptr)
            return;
        const float s = fromScale + (1 - fromScale) * std::clamp(elapsed / total, 0.0f, 1.0f);
        tm->SetLocalScale({s, s, s});
    };
    // Scale and alpha are put at their starting values right away, so the new text does not flash
    // at the previous message's size or opacity before the routine begins.
    scaleAt(0);
    for (Host::Label* label : labels)
        SetAlpha(label, 0);
    Host::Component* behaviour = Behaviour();
    if (behaviour == nullptr)
        return;
    // Fade in, hold and fade out, in seconds; the callback below receives the phase's index and
    // its progress from 0 to 1.
    const std::vector<float> phases = {0.1f, duration, 0.3f};
    mSysMsgRoutine.FloatLerp(
        behaviour, phases,
        [labels, scaleAt, phases](int32_t phase, float t) {
            const float alpha = phase == 0 ? t : phase == 1 ? 1.0f : 1.0f - t;
            for (Host::Label* label : labels)
                SetAlpha(label, alpha);
            // The time since the start is the finished phases plus the current one's share:
            // halfway through a hold of 2 s it is 0.1 + 1.0 = 1.1 s. The scale needs it because it
            // runs across all three phases.
            float elapsed = phases[phase] * t;
            for (int32_t i = 0; i < phase; ++i)
                elapsed += phases[i];
            scaleAt(elapsed);
        },
        std::move(onFinish));
}

void HudMessageWidget::ShowSystemMessage(const std::string& msg, std::function<void()> onFinish,
                                         bool isShowIcon, float duration)
{
    // Set for each message, as the icon belongs to the middle label and would otherwise remain
    // from the previous one.
    SetActive(mMpIcon, isShowIcon);
    if (mMiddleLabel != nullptr)
        mMiddleLabel->Text = msg;
    PlaySystemMessage({mMiddleLabel}, DisplayDuration(duration, &ShowUiData::showSystemMsgDuration),
                      std::move(onFinish));
}

void HudMessageWidget::ShowSystemMessage(const std::string& topMsg, const std::string& bottomMsg,
                                         float duration)
{
    if (mBigLabel != nullptr)
        mBigLabel->Text = topMsg;
    if (mSmallLabel != nullptr)
        mSmallLabel->Text = bottomMsg;
    // Both labels share one routine and fade together. The empty function means that nobody is
    // told of the end, unlike in the one-line form.
    PlaySystemMessage({mBigLabel, mSmallLabel}, DisplayDuration(duration, &ShowUiData::showSystemMsgDuration),
                      {});
}

void HudMessageWidget::ShowNotify(const std::string& msg, OstrelLib::LVector2 relavantTouchPos,
                                  float duration)
{
    if (mNotiLabel == nullptr)
        return;
    Host::Transform& tm = mNotiLabel->Owner().GetTransform();
    float y = 0;
    // A touch position of exactly (0, 0) stands for no position and leaves the notice at height 0.
    // Otherwise only the height follows the touch; x stays 0.
    if (relavantTouchPos.X != 0 || relavantTouchPos.Y != 0) {
        const Host::Vector3 world = HudUtil::ToHostVector(MapConvert::ToWorld(relavantTouchPos));
        // The label is placed in its parent's coordinates, so the world point is converted into
        // those first.
        y = tm.Parent() != nullptr ? HudCoord::WorldToTransform(*tm.Parent(), world).y : world.y;
    }
    tm.SetLocalPosition({0, y, 0});
    mNotiLabel->Text = msg;
    SetAlpha(mNotiLabel, 0);
    const float shown = DisplayDuration(duration, &ShowUiData::showNoticeMsgDuration);
    const ShowUiData* data = UiData();
    // The distance the notice drifts over its whole display, fades included. With an offset of 40
    // and 1.6 s shown, the total is 2 s and the label is 10 higher after 0.5 s. Without the sheet
    // it stands still.
    const float rise = data != nullptr ? data->showNoticeMsgOffsetPosY : 0.0f;
    Host::Component* behaviour = Behaviour();
    if (behaviour == nullptr)
        return;
    const std::vector<float> phases = {0.1f, shown, 0.3f};
    Host::Label* label = mNotiLabel;
    Host::Transform* labelTm = &tm;
    mNotiMsgRoutine.FloatLerp(
        behaviour, phases, [label, labelTm, y, rise, phases, total = shown + 0.4f](int32_t phase, float t) {
            label->SetAlpha(phase == 0 ? t : phase == 1 ? 1.0f : 1.0f - t);
            float elapsed = phases[phase] * t;
            for (int32_t i = 0; i < phase; ++i)
                elapsed += phases[i];
            labelTm->SetLocalPosition({0, y + rise * std::clamp(elapsed / total, 0.0f, 1.0f), 0});
        });
}

void HudMessageWidget::ShowNetworkWarning(float duration)
{
    if (mNetworkWarning == nullptr)
        return;
    mNetworkWarning->SetActive(true);
    Host::SceneObject* warning = mNetworkWarning;
    // The duration is used as given, with no fallback to the data sheet, and the call runs on the
    // HUD's own behaviour and not on the Messages object.
    mNetworkWarningRoutine.DelayedCall(mHud != nullptr ? mHud->Behaviour() : nullptr, duration,
                                       [warning] { warning->SetActive(false); });
}

// ---- HudChallengeModeWidget ----

void HudChallengeModeWidget::Init()
{
    mChallengeStepObj = TaggedInHud(mHudObj, "ChallengeStep");
    SetActive(mChallengeStepObj, false);
}

void HudChallengeModeWidget::Begin()
{
    SetActive(mChallengeStepObj, false);
    // The picture of step 0 is set while the panel is hidden, so an earlier battle's step is gone
    // before ShowDefenseStep reveals it.
    SetSprite(mChallengeStepObj, "Deck_Icon", "Challenge_Stage_00");
}

void HudChallengeModeWidget::ShowDefenseStep(int32_t step)
{
    mStep = step;
    SetActive(mChallengeStepObj, true);
    // The step follows a fixed 0: step 3 gives Challenge_Stage_03. When the atlas lacks the name,
    // the sprite keeps its current picture.
    SetSprite(mChallengeStepObj, "Deck_Icon", fmt::format("Challenge_Stage_0{}", step));
}

// ---- HudTotalWarModeWidget ----

void HudTotalWarModeWidget::Init()
{
    mAddPointObj = TaggedInHud(mHudObj, "AddPoint");
    // Searched within the AddPoint object; without that object the gauge is null as well.
    mAddPointGaugeObj = TaggedInHud(mAddPointObj, "AddPointGauge");
    if (mAddPointObj == nullptr)
        return;
    // A local copy of the pointer, so the tooltip action does not capture the widget itself.
    Host::SceneObject* target = mAddPointObj;
    OstrelLib::Engine::LClickable::SetHoldAction(*mAddPointObj, {}, 0.3f, [target] {
        Tooltip::ShowTagTooltip(target, RenderTextOrId("Challenge.TotalWarIndex.Desc_2"), false, {});
    });
}

void HudTotalWarModeWidget::Begin()
{
    SetActive(mAddPointObj, false);
    if (Host::Sprite* gauge =
            mAddPointGaugeObj != nullptr ? mAddPointGaugeObj->GetComponent<Host::Sprite>() : nullptr)
        gauge->FillAmount = 0;
}

void HudTotalWarModeWidget::OnTimeRefreshAddPoint(EffectType /*effectType*/, float addPoint, float elapsed,
                                                  float total)
{
    if (mAddPointObj == nullptr)
        return;
    mAddPointObj->SetActive(true);
    // A total of 0 or less counts as complete, which also avoids the division by zero.
    const float fill = total > 0 ? std::clamp(elapsed / total, 0.0f, 1.0f) : 1.0f;
    if (Host::Sprite* gauge =
            mAddPointGaugeObj != nullptr ? mAddPointGaugeObj->GetComponent<Host::Sprite>() : nullptr)
        gauge->FillAmount = fill;
    // The label shows the share of points gathered so far, cut to a whole number: 1 of 4 seconds
    // with 50 points is a fill of 0.25 and shows 12.
    SetText(mAddPointObj, "Label", std::to_string(static_cast<int32_t>(fill * addPoint)));
}

void HudTotalWarModeWidget::ShowPointAcquiredEffect(CostType costType, int32_t /*point*/)
{
    HudIcon* icon = mHud != nullptr ? mHud->Icon() : nullptr;
    if (icon == nullptr || mAddPointObj == nullptr)
        return;
    const Host::Transform* container = icon->UIContainer();
    // The flying icon starts at the panel, expressed in the coordinates of the icon container;
    // without a container the world position is passed on.
    const Host::Vector3 start =
        container != nullptr ? container->InverseTransformPoint(mAddPointObj->GetTransform().Position())
                             : mAddPointObj->GetTransform().Position();
    // mHud needs no check here, as a non-null icon was obtained through it above.
    const BattlePlayer* player = mHud->Player();
    HudEffect::FlyPointIcon(*mHud, costType, player != nullptr ? player->Team() : BattleTeam::none, true,
                            start);
}

// ---- HudWatchingCountWidget ----

void HudWatchingCountWidget::Init()
{
    Finish();
}

void HudWatchingCountWidget::Begin()
{
    Host::SceneObject* normal = TaggedInHud(mHudObj, "WatchingUsers");
    Host::SceneObject* totalWar = TaggedInHud(mHudObj, "WatchingUsersTotalWar");
    // Both variants are hidden before one is picked, because the choice can differ from the
    // previous battle's and the old one would stay visible.
    SetActive(normal, false);
    SetActive(totalWar, false);
    const ClientBattleRenderer* renderer = mHud != nullptr ? mHud->Renderer() : nullptr;
    const BattleMachine* bm = renderer != nullptr ? renderer->BM() : nullptr;
    // The total war variant needs a machine in duplicate card mode and a client that is not merely
    // watching. In all other cases, a missing renderer included, the normal one is used.
    const bool useTotalWar =
        renderer != nullptr && !renderer->WatchingMode() && bm != nullptr && bm->EnableDuplicateCardMode();
    mCountWidget = useTotalWar ? totalWar : normal;
    mLabel = ChildOf<Host::Label>(mCountWidget, "Label");
}

void HudWatchingCountWidget::Finish()
{
    SetActive(mCountWidget, false);
    if (mLabel != nullptr)
        mLabel->Text = "0";
}

void HudWatchingCountWidget::SetCount(int32_t count)
{
    if (mCountWidget == nullptr || mLabel == nullptr)
        return;
    mLabel->Text = std::to_string(count);
    // The chosen panel appears only now, with the first count above 0, and disappears again when
    // the count falls back to 0.
    mCountWidget->SetActive(count > 0);
}

}  // namespace Torka
