/*
 * Opens the tooltip layers on the UI manager and picks the layer that suits each request. The
 * guide, button and crate forms first pass through CheckPrevTooltip, which remembers one target
 * for all of them and turns a second press on it into a close; then they click and open their
 * layer. The skill, damage, tag and upgrade forms skip that step and open at once. OpenLayer is
 * the common way to a layer and gives none on failure, so callers test its result before Init.
 */
#include "Scripts/UI/Tooltip/Tooltip.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Host/Object.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/BattleRender/Tooltip_TagUI.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Tooltip/Tooltip_ButtonUI.h"
#include "Scripts/UI/Tooltip/Tooltip_DamageUI.h"
#include "Scripts/UI/Tooltip/Tooltip_GuideUI.h"
#include "Scripts/UI/Tooltip/Tooltip_RewardBoxUI.h"

#include <utility>

namespace Torka {

namespace {

// One remembered target for all tooltip kinds that toggle: a guide opened on B after a button
// tooltip on A makes the program forget A.
Host::Ref<Host::SceneObject>& PrevTarget()
{
    static Host::Ref<Host::SceneObject> prev;
    return prev;
}

// The layer of class T from the named template (the class's default with an empty name), or none with
// the reason logged.
template <class T> T* OpenLayer(std::string_view caller, const std::string& templateName = {})
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    // AddLayer runs only when both the manager and its normal stack exist; a missing one is logged
    // under the caller's name.
    if (manager == nullptr || manager->NormalTm() == nullptr) {
        OstrelLib::LDebug::Warn("Tooltip.{}: no UI manager", caller);
        return nullptr;
    }
    RegisterTooltipSetting();
    // An exception from AddLayer is logged and becomes a null result, which callers treat as no
    // tooltip.
    try {
        return manager->AddLayer<T>(templateName);
    } catch (const std::exception& e) {
        OstrelLib::LDebug::Warn("Tooltip.{}: {}", caller, e.what());
        return nullptr;
    }
}

void PlayClick()
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayUISound1();
}

// Without a string table the result is empty, the same value ShowToolTipGuideUI takes as a missing
// text.
std::string SkillDesc(const std::string& id)
{
    TorkaString* strings = String();
    return strings != nullptr ? strings->CmdrSkillDesc(id, nullptr) : std::string();
}

void OpenGuide(Host::SceneObject& target, Host::Vector3 position, const std::optional<std::string>& text,
               const std::string& templateName, std::string_view caller)
{
    if (Tooltip_GuideUI* guide = OpenLayer<Tooltip_GuideUI>(caller, templateName))
        guide->Init(target, position, text);
}

}  // namespace

// Both a test and a change of state, so call it once per press. Presses on A, A, A give false,
// true, false; presses on A, B give false twice and leave B remembered. True means the press was a
// closing one and the caller must open nothing. A null target gives false and clears the memory.
bool Tooltip::CheckPrevTooltip(Host::SceneObject* target)
{
    if (target != nullptr && PrevTarget().Get() == target) {
        PrevTarget() = nullptr;
        return true;
    }
    PrevTarget() = target;
    return false;
}

bool Tooltip::IsPrevTooltipTarget(const Host::SceneObject* pressed)
{
    const Host::SceneObject* prev = PrevTarget().Get();
    // The collider hit is often a child of the widget the caller named.
    for (const Host::SceneObject* o = pressed; prev != nullptr && o != nullptr; o = o->Parent())
        if (o == prev)
            return true;
    return false;
}

// After this, a press on the former target opens its tooltip again instead of counting as the
// closing press.
void Tooltip::ForgetPrevTooltip()
{
    PrevTarget() = nullptr;
}

Host::SceneObject* Tooltip::PrevTooltipParentObj()
{
    return PrevTarget().Get();
}

// The angle is about z, with Bottom as the unturned direction: Top is a half turn, Left and Right
// are quarter turns of opposite sign.
Host::Vector3 Tooltip::GetArrowDir(ArrowDir dir)
{
    switch (dir) {
    case ArrowDir::Top:
        return {0, 0, 180};
    case ArrowDir::Left:
        return {0, 0, -90};
    case ArrowDir::Right:
        return {0, 0, 90};
    case ArrowDir::Bottom:
        break;
    }
    return {};
}

// The guide tooltips' common start: a press on the open tooltip's own target closes it instead; else the
// click sounds and the bubble's position is the active widget's (none: the parent's own place).
namespace {
// An empty result means that nothing is to be opened, either for want of a parent or because the
// press was a closing one. A zero vector is a real result and stands for no active widget, so
// callers must test the optional and not the position.
std::optional<Host::Vector3> StartGuide(Host::SceneObject* parentObj, Host::SceneObject* activeWidget,
                                        const std::string& templateName)
{
    if (parentObj == nullptr) {
        OstrelLib::LDebug::Warn("Tooltip.ShowGuideTooltip: no parent object for \"{}\"", templateName);
        return std::nullopt;
    }
    // The widget is the key when there is one. Two widgets under the same parent therefore toggle
    // apart, and moving from one to the other opens the second guide at once.
    if (Tooltip::CheckPrevTooltip(activeWidget != nullptr ? activeWidget : parentObj))
        return std::nullopt;
    // Comes after the toggle test, so a closing press makes no click here.
    PlayClick();
    return activeWidget != nullptr ? activeWidget->GetTransform().Position() : Host::Vector3();
}
}  // namespace

void Tooltip::ShowGuideTooltip(Host::SceneObject* parentObj, Host::SceneObject* activeWidget,
                               const std::optional<std::string>& text, const std::string& templateName)
{
    if (const std::optional<Host::Vector3> position = StartGuide(parentObj, activeWidget, templateName))
        OpenGuide(*parentObj, *position, text, templateName, "ShowGuideTooltip");
}

// Differs from the form above in giving Init no text, which leaves the text to Init's own default.
void Tooltip::ShowGuideTooltip(Host::SceneObject* parentObj, const std::string& templateName,
                               Host::SceneObject* activeWidget)
{
    if (const std::optional<Host::Vector3> position = StartGuide(parentObj, activeWidget, templateName))
        if (Tooltip_GuideUI* guide = OpenLayer<Tooltip_GuideUI>("ShowGuideTooltip", templateName))
            guide->Init(*parentObj, *position);
}

// The skill type chooses the layer: weapon attacks go to the damage layer, deployments to a tag,
// and the listed remaining types to a text guide. Types not listed show nothing. The copied flag
// matters only on the text guide path.
void Tooltip::ShowSkillToolTip(Host::SceneObject* target, const CmdrSkillData* skillData, bool isCopiedSkill)
{
    if (target == nullptr || skillData == nullptr)
        return;
    switch (skillData->skillType) {
    case CmdrSkillType::weaponAttack:
        // A weapon attack fired by a button gets its description as a guide; with any other action
        // type it goes on to the damage layer.
        if (skillData->actionType == CmdrActionType::button) {
            // The copied variant's text is not consulted here.
            OpenGuide(*target, Host::Vector3(), SkillDesc(skillData->id), "Tooltip_Guide_HUD",
                      "ShowSkillToolTip");
            return;
        }
        ShowToolTipDamageUI(target, skillData);
        return;
    case CmdrSkillType::weaponAttackTarget:
        ShowToolTipDamageUI(target, skillData);
        return;
    case CmdrSkillType::deployUnit:
    case CmdrSkillType::deployUnitRnd: {
        TorkaString* strings = String();
        // Without a string table the raw keyPoint stands in as the tag's text.
        ShowTagTooltip(target,
                       strings != nullptr ? strings->KeyPoint(skillData->keyPoint) : skillData->keyPoint,
                       false, {});
        return;
    }
    case CmdrSkillType::deployUnitAdd:
    case CmdrSkillType::deployUnitAll:
    case CmdrSkillType::blockSkill:
    case CmdrSkillType::copySkill:
    case CmdrSkillType::retreat:
    case CmdrSkillType::respawn:
    case CmdrSkillType::delayedRespawn:
    case CmdrSkillType::applyEffect:
    case CmdrSkillType::moveImmediate:
    case CmdrSkillType::enemySkillCostUp:
    case CmdrSkillType::moveBackward:
    case CmdrSkillType::disableRoad:
    case CmdrSkillType::effectRoad:
    case CmdrSkillType::effectLane:
        ShowToolTipGuideUI(target, skillData, isCopiedSkill);
        return;
    default:
        return;
    }
}

void Tooltip::ShowToolTipGuideUI(Host::SceneObject* target, const CmdrSkillData* skillData,
                                 bool isCopiedSkill)
{
    if (target == nullptr || skillData == nullptr)
        return;
    // A copied skill with the id "X7" looks for "X7_C" first and falls back to "X7" when that text
    // is empty. A skill that is not copied goes straight to "X7".
    std::string desc = isCopiedSkill ? SkillDesc(skillData->id + "_C") : std::string();
    if (desc.empty())
        desc = SkillDesc(skillData->id);
    OpenGuide(*target, Host::Vector3(), desc, "Tooltip_Guide_HUD", "ShowToolTipGuideUI");
}

void Tooltip::ShowToolTipDamageUI(Host::SceneObject* target, const CmdrSkillData* skillData)
{
    if (target == nullptr || skillData == nullptr)
        return;
    // The weapon id is the part of value3 before the first comma: "W1,3" gives "W1". Without a
    // comma, find gives npos and the whole value is the id.
    const std::string weaponId = skillData->value3.substr(0, skillData->value3.find(','));
    if (Tooltip_DamageUI* damage = OpenLayer<Tooltip_DamageUI>("ShowToolTipDamageUI"))
        damage->Init(*target, weaponId);
}

void Tooltip::ShowUpgradeToolTipGuideUI(Host::SceneObject* target, const std::string& text)
{
    if (target == nullptr)
        return;
    OpenGuide(*target, Host::Vector3(), text, "Tooltip_Guide_Upgrade", "ShowUpgradeToolTipGuideUI");
}

void Tooltip::ShowTagTooltip(Host::SceneObject* target, const std::string& text, bool isShowUnitName,
                             const std::string& unitName)
{
    if (target == nullptr)
        return;
    const auto& gameData = GetGameData();
    // Without game data or its UI sheet the duration passed on is 0.
    const float closeAfter = gameData != nullptr && gameData->ShowUiData != nullptr
                                 ? gameData->ShowUiData->showEnemyInfoDuration
                                 : 0;
    if (Tooltip_TagUI* tag = OpenLayer<Tooltip_TagUI>("ShowTagTooltip"))
        tag->Init(*target, text, isShowUnitName, unitName, closeAfter);
}

void Tooltip::ShowProfileButtonTooltip(Nimbra::NimbraDatayard* node, Host::SceneObject* target,
                                       const std::string& title, std::function<void()> onProfile,
                                       const std::string& prefix, bool leftArrow)
{
    if (target == nullptr || CheckPrevTooltip(target))
        return;
    PlayClick();
    // One action is given and the other two are left empty. The position is read at the time of
    // the press.
    if (Tooltip_ButtonUI* button = OpenLayer<Tooltip_ButtonUI>("ShowProfileButtonTooltip"))
        button->Init(node, "Profile_Button", prefix, title, std::move(onProfile), {}, {},
                     target->GetTransform().Position(), leftArrow ? ArrowDir::Left : ArrowDir::Right);
}

void Tooltip::ShowDeckCopyButtonTooltip(Nimbra::NimbraDatayard* node, Host::SceneObject* target,
                                        std::function<void(int32_t)> onSelectPreset,
                                        const std::string& prefix)
{
    if (target == nullptr || CheckPrevTooltip(target))
        return;
    PlayClick();
    // Makes one action per index, each with its own copy of onSelectPreset, so they stay callable
    // after this method has returned. The inner test keeps a press with an empty callback from
    // throwing.
    const auto preset = [onSelectPreset](int32_t index) -> std::function<void()> {
        return [onSelectPreset, index] {
            if (onSelectPreset)
                onSelectPreset(index);
        };
    };
    if (Tooltip_ButtonUI* button = OpenLayer<Tooltip_ButtonUI>("ShowDeckCopyButtonTooltip"))
        button->Init(node, "DeckCopy_Button", prefix, {}, preset(0), preset(1), preset(2),
                     target->GetTransform().Position(), std::nullopt);
}

void Tooltip::ShowRewardBoxTooltip(Host::SceneObject* target, const RewardBoxData& box,
                                   std::function<void(bool)> onClick)
{
    // The null test must come first: CheckPrevTooltip with a null target would clear the
    // remembered one.
    if (target == nullptr || CheckPrevTooltip(target))
        return;
    PlayClick();
    if (Tooltip_RewardBoxUI* crate = OpenLayer<Tooltip_RewardBoxUI>("ShowRewardBoxTooltip"))
        crate->Init(*target, box, std::move(onClick));
}

}  // namespace Torka
