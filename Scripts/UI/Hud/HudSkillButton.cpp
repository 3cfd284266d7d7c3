/*
 * Builds and refreshes the widget of one commander skill and answers how that skill is aimed.
 * CreateButton has to run first: it finds the widgets and makes the gauge lerp that Update and
 * UpdateSkillContent use without a check. UpdateSkillContent reads cost, block and cool-down from
 * the skill and gives the gauge its next target, and Update moves the gauge there between
 * refreshes. The mask flag cuts across both, holding the gauge full and hiding the cost. The
 * aiming queries read the skill or its data and need no widget.
 */
#include "Scripts/UI/Hud/HudSkillButton.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LTickScaler.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/Tween.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/CmdrSkillDeploy.h"
#include "Scripts/Battle/CmdrSkillInst.h"
#include "Scripts/Battle/CmdrSkillInterfere.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Hud/CardEventHandler.h"
#include "Scripts/UI/Hud/HudParts.h"
#include "Scripts/UI/Hud/HudUtil.h"

#include <fmt/format.h>

namespace Torka {

using HudParts::PartOf;
using HudParts::Rgb;
using HudParts::ShowChild;
using OstrelLib::fixfloat;

// A null skill leaves the data null as well, and the queries then fall back to neutral answers
// such as TouchType::Button and DeployLimit::None.
HudSkillButton::HudSkillButton(CmdrSkillInst* skillInst)
    : mSkillInst(skillInst), mSkillData(skillInst != nullptr ? &skillInst->Data() : nullptr)
{
}

// The button belongs to the scene: the owner's Clear destroys it while the battle's HUD is torn down.
HudSkillButton::~HudSkillButton() = default;

// A part that the prefab lacks stays null, which the later refreshes check widget by widget, so a
// reduced prefab still works.
void HudSkillButton::CreateButton()
{
    mItemObj = OstrelLib::LUtil::Instantiate("Widgets/HudSkill");
    mUntouchableMask = false;
    mAvailable = true;
    mSkillImage = PartOf<Host::Sprite>(mItemObj, "Skill_Icon");
    mGauge = PartOf<Host::Sprite>(mItemObj, "Skill_Icon/Shadow");
    mCostBg = PartOf<Host::Sprite>(mItemObj, "CP/Background");
    mCostLabel = PartOf<Host::Label>(mItemObj, "CP/Label");
    mSelectEffect = mItemObj != nullptr ? mItemObj->Find("Effect") : nullptr;
    mNameObj = mItemObj != nullptr ? mItemObj->Find("Name") : nullptr;
    mCooltime = mItemObj != nullptr ? mItemObj->Find("CoolTime") : nullptr;
    mBlocked = mItemObj != nullptr ? mItemObj->Find("Blocked") : nullptr;
    mToggleEffect = mItemObj != nullptr ? mItemObj->Find("Toggle") : nullptr;
    // The callback captures this and looks at mGauge when it runs, not now, so it does nothing
    // once DestroyButton has cleared the pointer.
    mGaugeLerp = std::make_unique<OstrelLib::LFloatLerp>([this](float v) {
        if (mGauge != nullptr)
            mGauge->FillAmount = v;
    });
}

// The child pointers lie inside the destroyed object, so they are cleared together with it. The
// lerp and the skill stay, and a second call finds nothing to destroy.
void HudSkillButton::DestroyButton()
{
    if (mItemObj != nullptr)
        mItemObj->GetScene().Destroy(*mItemObj);
    mItemObj = nullptr;
    mSkillImage = nullptr;
    mGauge = nullptr;
    mCostBg = nullptr;
    mCostLabel = nullptr;
    mSelectEffect = nullptr;
    mNameObj = nullptr;
    mCooltime = nullptr;
    mBlocked = nullptr;
    mToggleEffect = nullptr;
    mEventHandler = nullptr;
}

// The parent holds what the player's skills share: the block, the global cool-down and the CP that
// UpdateSkillContent weighs.
BattleCmdrSkill* HudSkillButton::PlayerSkills() const
{
    return mSkillInst != nullptr ? &mSkillInst->Parent() : nullptr;
}

Host::Transform* HudSkillButton::SkillTm() const
{
    return mItemObj != nullptr ? &mItemObj->GetTransform() : nullptr;
}

// Needs a non-null mSkillInst, which callers check first. A copy skill that holds no copy yet
// answers for itself.
const CmdrSkillInst& HudSkillButton::AimedSkill() const
{
    const auto* copy = dynamic_cast<const CmdrSkill_copySkill*>(mSkillInst);
    return copy != nullptr && copy->CopiedSkill() != nullptr ? *copy->CopiedSkill() : *mSkillInst;
}

void HudSkillButton::Update(float deltaTime)
{
    // While masked, the value is set again on each call, so a lerp started before the mask cannot
    // lower the cover.
    if (mUntouchableMask)
        mGaugeLerp->SetValue(1.0f);
    else
        mGaugeLerp->Tick(deltaTime);
}

void HudSkillButton::SetAnchor(Host::Transform* anchor)
{
    if (mItemObj != nullptr && anchor != nullptr)
        mItemObj->SetParent(&anchor->Owner(), false);
}

void HudSkillButton::SetBlind(bool isBlind)
{
    // Without a "Blind" child the call returns before either flag changes, so such a button stays
    // selectable.
    Host::SceneObject* blind = mItemObj != nullptr ? mItemObj->Find("Blind") : nullptr;
    if (blind == nullptr)
        return;
    blind->SetActive(isBlind);
    mIsBlind = isBlind;
    // This writes the same flag as SetMask, so lifting the cover also lifts a mask that was set
    // separately.
    mUntouchableMask = isBlind;
}

void HudSkillButton::SetSelection(bool selection)
{
    if (mEventHandler != nullptr)
        mEventHandler->SetSelection(selection);
    if (mSelectEffect != nullptr)
        mSelectEffect->SetActive(selection);
    if (mNameObj != nullptr)
        mNameObj->SetActive(selection);
}

// The clip state is looked up before anything is played, so an unknown name leaves a running
// animation alone.
void HudSkillButton::ShowAnimation(const std::string& animName)
{
    Host::ClipPlayer* player = mItemObj != nullptr ? mItemObj->GetComponent<Host::ClipPlayer>() : nullptr;
    Host::ClipState* state = player != nullptr ? player->GetState(animName) : nullptr;
    if (state == nullptr)
        return;
    state->speed = 1;
    player->Play(animName);
}

// Goes through AimedSkill, so a copy skill holding a deploy skill yields that skill's unit. Null
// means there is no unit to show as a ghost.
const UnitData* HudSkillButton::DeployUnit() const
{
    if (mSkillInst == nullptr)
        return nullptr;
    const auto* deploy = dynamic_cast<const CmdrSkill_deployUnit*>(&AimedSkill());
    return deploy != nullptr ? deploy->PrimaryUnitData() : nullptr;
}

// Sorts actions by the input they need: one point on the ground, a drag for a point and a
// direction, the choice of a road, base or lane, or a plain press.
TouchType HudSkillButton::TouchTypeOf(const CmdrSkillData& data)
{
    switch (data.actionType) {
    case CmdrActionType::ground:
    case CmdrActionType::ground_or_unit:
    case CmdrActionType::ground_or_allUnit:
        return TouchType::Point;
    case CmdrActionType::ground_and_direction:
        return TouchType::Drag;
    case CmdrActionType::road:
        return TouchType::SelectRoad;
    case CmdrActionType::base:
        return TouchType::SelectBase;
    case CmdrActionType::lane:
        return TouchType::SelectLane;
    default:
        // NONE, button, ground_and_range, special, toggle and any other.
        return TouchType::Button;
    }
}

// Returns DeployLimit values combined as bits. An ally-area skill cast on the ground gives
// AllyOnly | Margin, while a weaponAttack with the same area gives AllyOnly alone.
int32_t HudSkillButton::DeployLimitOf(const CmdrSkillData& data)
{
    constexpr auto bit = [](DeployLimit limit) { return static_cast<int32_t>(limit); };
    // Road and lane effects and base actions drop the area limit too, whatever areaLimit says.
    if (data.skillType == CmdrSkillType::effectRoad || data.skillType == CmdrSkillType::effectLane ||
        data.actionType == CmdrActionType::base)
        return bit(DeployLimit::None);
    const int32_t area = data.areaLimit == TargetTeam::ally            ? bit(DeployLimit::AllyOnly)
                         : data.areaLimit == TargetTeam::allyAndMiddle ? bit(DeployLimit::AllyAndMiddle)
                                                                       : bit(DeployLimit::None);
    if (BattleExtension::IsButtonType(data) || data.skillType == CmdrSkillType::weaponAttack)
        return area;
    return area | bit(DeployLimit::Margin);
}

TouchType HudSkillButton::GetTouchType() const
{
    return mSkillData != nullptr ? TouchTypeOf(*mSkillData) : TouchType::Button;
}

int32_t HudSkillButton::GetDeployLimit() const
{
    return mSkillData != nullptr ? DeployLimitOf(*mSkillData) : static_cast<int32_t>(DeployLimit::None);
}

DeckItemEntranceInfo HudSkillButton::EntranceInfo() const
{
    DeckItemEntranceInfo info;
    if (mSkillInst == nullptr)
        return info;
    // The entrance facts come from the aimed skill, but SelectOnly below follows mSkillData
    // through GetTouchType.
    const CmdrSkillInst& skill = AimedSkill();
    info.EntTypes = skill.VisibleEntranceType();
    info.MultiDeployUnit = skill.IsMultiDeploy();
    info.SelectOnly = GetTouchType() == TouchType::SelectRoad;
    info.BattleTeam = skill.TargetBattleTeam();
    return info;
}

// This and the next two marking queries ask the held skill itself, not the copy that AimedSkill
// would give.
bool HudSkillButton::IsShowMarkBaseBuilding() const
{
    return mSkillInst != nullptr && mSkillInst->IsShowMarkBaseBuilding();
}

bool HudSkillButton::IsBaseBuildingTargetOnly() const
{
    return mSkillInst != nullptr && mSkillInst->IsBaseBuildingTargetOnly();
}

TeamAndType HudSkillButton::ShowMarkUnitType() const
{
    return mSkillInst != nullptr ? mSkillInst->ShowMarkUnitType() : TeamAndType::Empty();
}

DeckItemSpawnInfo HudSkillButton::SkillSpawnInfo(int32_t level, int32_t currPoint, TouchDragState dragState,
                                                 bool pending) const
{
    DeckItemSpawnInfo info;
    if (mSkillData != nullptr)
        info.Name = CmdrSkillNameOrId(mSkillData->id);
    info.Level = level;
    info.CurrPoint = currPoint;
    info.MaxPoint = mSkillInst != nullptr ? mSkillInst->GetCpCost() : 0;
    info.PointColor = Rgb(0x7A, 0xE4, 0xFF);
    info.PointIcon = "Icon_CP";
    // The hint stays unset for a pending item and for drag states other than the two that wait for
    // a point.
    const char* key = nullptr;
    if (!pending && dragState == TouchDragState::NeedFirst)
        key = "SkillStartPointSelect";
    else if (!pending && dragState == TouchDragState::NeedSecond)
        key = "SkillDirectionSelect";
    // Without a string table the key itself is shown.
    if (key != nullptr)
        info.Description = String() != nullptr ? String()->SystemMessage(key) : key;
    return info;
}

void HudSkillButton::SetupSkillContent()
{
    if (mSkillData == nullptr || mNameObj == nullptr)
        return;
    if (Host::Label* name = mNameObj->GetComponent<Host::Label>())
        name->Text = CmdrSkillNameOrId(mSkillData->id);
    if (Host::Label* level = PartOf<Host::Label>(mNameObj, "Level_Label")) {
        const std::string word = String() != nullptr ? String()->Get("Unit.Info.Level") : "Lv";
        // The level shown is the player's user level, or 0 without a skill, not a level of the
        // skill.
        level->Text =
            fmt::format("{} {}", word, mSkillInst != nullptr ? mSkillInst->Player().UserLevel() : 0);
    }
}

void HudSkillButton::UpdateSkillContent(bool withHud)
{
    BattleCmdrSkill* skills = PlayerSkills();
    if (mSkillInst == nullptr || skills == nullptr)
        return;
    // 1. to 3.
    const bool blocked = skills->Blocked().IsEnabled();
    if (mBlocked != nullptr)
        mBlocked->SetActive(blocked);
    // Either the shared cool-down or the skill's own is enough to make the button unavailable.
    const bool cooling = skills->GlobalCooldown().Remain() > fixfloat::Zero || mSkillInst->IsCoolRemain();
    const float cp = skills->CP() != nullptr ? static_cast<float>(skills->CP()->PointF()) : 0.0f;
    const int32_t cost = mSkillInst->GetCpCost();
    // Compared as floats so that partly regained CP does not count early: 4.9 CP against a cost of
    // 5 is not available.
    const bool available = cp >= static_cast<float>(cost) && !mPending && !blocked && !cooling;
    // 4. and 5.
    const bool toggledOn = mSkillInst->IsToggleOn();
    // A skill that is switched on keeps its colours even when it could not be used again now.
    const bool grey = !available && !toggledOn;
    if (mCostLabel != nullptr) {
        mCostLabel->Text = std::to_string(cost);
        // A raised cost wins over greying, so the number turns red even on a grey button.
        mCostLabel->SetColor(skills->CostAdded() ? Rgb(0xFF, 0x2D, 0x2D)
                             : grey              ? Rgb(0x8D, 0x8D, 0x8D)
                                                 : Rgb(0xFF, 0xFF, 0xFF));
    }
    if (mSkillImage != nullptr) {
        // Data without an icon name leaves the sprite as it was.
        if (mSkillData != nullptr && !mSkillData->icon.empty())
            mSkillImage->SpriteName = mSkillData->icon;
        mSkillImage->Gray = grey;
    }
    if (mCostBg != nullptr)
        mCostBg->Gray = grey;
    // 6.
    if (mUntouchableMask) {
        // Under the mask the cover is shown without seconds. The gauge gets no target here because
        // Update holds it at 1.
        if (mCooltime != nullptr) {
            mCooltime->SetActive(true);
            ShowChild(mCooltime, "CoolTime_Label", false);
        }
    } else {
        // The lerp lasts one battle tick, so with one refresh per tick the gauge glides from
        // target to target instead of jumping.
        mGaugeLerp->LerpTo(GaugeRatio(cost), static_cast<float>(Const::TickDeltaTime));
        ShowCoolTimeLabel(blocked);
    }
    // 7. The ready effect, once per turn to available.
    if (available && !mAvailable && mItemObj != nullptr) {
        // Runs only on the change from unavailable to available. CreateButton starts mAvailable as
        // true, so a button that is ready at its first refresh plays nothing.
        OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<OstrelLib::Engine::LTickScaler>(*mItemObj)
            .Tick();
        if (Host::SceneObject* active = mItemObj->Find("Active")) {
            active->SetActive(true);
            for (Host::Tween* tween : active->GetComponents<Host::Tween>()) {
                // Rewound first, as a tween left at its end by the last run would have nothing to
                // play.
                tween->SetTweenFactor(0);
                tween->PlayForward();
            }
        }
    }
    // Has to follow the check above, which needs the value of the previous refresh.
    mAvailable = available;
    // 8.
    if (mCostLabel != nullptr)
        mCostLabel->Owner().SetActive(!mUntouchableMask);
    if (mCostBg != nullptr)
        mCostBg->Owner().SetActive(!mUntouchableMask);
    if (mToggleEffect != nullptr)
        mToggleEffect->SetActive(toggledOn);
    // 9.
    if (withHud && mItemObj != nullptr && skills->CP() != nullptr)
        HudUtil::ObjSwing(mItemObj->GetComponent<Host::Tween>(),
                          skills->CP()->IsFull() && available && !mUntouchableMask);
}

// A block takes precedence over the skill's own cool-down for both the seconds and the colour: red
// while blocked, amber otherwise.
void HudSkillButton::ShowCoolTimeLabel(bool blocked)
{
    if (mCooltime == nullptr || mSkillInst == nullptr)
        return;
    fixfloat remain = fixfloat::Zero;
    // A skill that is switched on, or a one-shot already used, keeps zero here, and the cover is
    // hidden even during a block.
    if (!mSkillInst->IsToggleOn() && !mSkillInst->IsOneShotUsed())
        remain = blocked ? mSkillInst->Parent().Blocked().Remain() : mSkillInst->Cooldown().RemainForActive();
    const bool shown = remain > fixfloat::Zero;
    mCooltime->SetActive(shown);
    if (!shown)
        return;
    Host::SceneObject* labelObj = mCooltime->Find("CoolTime_Label");
    Host::Label* label = labelObj != nullptr ? labelObj->GetComponent<Host::Label>() : nullptr;
    if (label == nullptr)
        return;
    // The masked branch of UpdateSkillContent switches this label off, so it has to be switched on
    // again.
    labelObj->SetActive(true);
    // One decimal: 2.34 becomes "2.3", and 0.04 still shows as "0.0" because the test above uses
    // the unrounded value.
    std::string seconds = fmt::format("{:.1f}", static_cast<float>(remain));
    if (String() != nullptr) {
        OstrelLib::LStringParam param("S", String()->ApplyDecimalSeparator(seconds));
        label->Text = String()->SystemMessage("SecondAfterOpen", &param);
    } else {
        label->Text = seconds;
    }
    label->SetColor(blocked ? Rgb(0xFF, 0x00, 0x00) : Rgb(0xFF, 0xC3, 0x00));
}

}  // namespace Torka
