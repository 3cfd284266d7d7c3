// The tooltips that lobby screens and the battle HUD open next to the widget the player touched. Each
// kind is a layer on the UI manager's normal stack that re-parents itself into the widget. A toggling
// call on the target of the previous one closes instead of reopening (the press of that touch already
// closed the tooltip); any press elsewhere makes the next call on any target open again.
#pragma once

#include "Host/HostMath.h"
#include "Scripts/UI/Tooltip/TooltipSetting.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Host {
class SceneObject;
}

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct CmdrSkillData;
struct RewardBoxData;

class Tooltip
{
public:
    Tooltip() = delete;

    // The guide tooltip of the named template on parentObj, at activeWidget's height; the toggle target is
    // activeWidget, or parentObj without one (then at the anchor's own position). Without a text the
    // anchor's TooltipDesc is shown.
    static void ShowGuideTooltip(Host::SceneObject* parentObj, Host::SceneObject* activeWidget = nullptr,
                                 const std::optional<std::string>& text = std::nullopt,
                                 const std::string& templateName = "Tooltip_Guide");
    // The same without text: the template carries its own.
    static void ShowGuideTooltip(Host::SceneObject* parentObj, const std::string& templateName,
                                 Host::SceneObject* activeWidget);

    // A commander skill's tooltip by its type: guide, damage table, tag or none.
    static void ShowSkillToolTip(Host::SceneObject* target, const CmdrSkillData* skillData,
                                 bool isCopiedSkill);
    // The guide "Tooltip_Guide_HUD" with the skill's description ("_C" first for a copied skill).
    static void ShowToolTipGuideUI(Host::SceneObject* target, const CmdrSkillData* skillData,
                                   bool isCopiedSkill);
    // The damage table of the weapon first in the skill's value3.
    static void ShowToolTipDamageUI(Host::SceneObject* target, const CmdrSkillData* skillData);
    // The guide "Tooltip_Guide_Upgrade" with the text.
    static void ShowUpgradeToolTipGuideUI(Host::SceneObject* target, const std::string& text);
    // The tag tooltip; nothing without a target. The unit-name form closes itself after the data sheet's
    // enemy-info duration.
    static void ShowTagTooltip(Host::SceneObject* target, const std::string& text, bool isShowUnitName,
                               const std::string& unitName);

    // The "Profile_Button" bubble under node's anchor with the profile action as its only button; the
    // arrow is forced Left with leftArrow, else Right.
    static void ShowProfileButtonTooltip(Nimbra::NimbraDatayard* node, Host::SceneObject* target,
                                         const std::string& title, std::function<void()> onProfile,
                                         const std::string& prefix, bool leftArrow);
    // The "DeckCopy_Button" bubble: the anchor's title and three buttons calling onSelectPreset(0), (1)
    // and (2).
    static void ShowDeckCopyButtonTooltip(Nimbra::NimbraDatayard* node, Host::SceneObject* target,
                                          std::function<void(int32_t)> onSelectPreset,
                                          const std::string& prefix);
    // The crate's contents beside the target; onClick(true) when it opens, (false) when it closes.
    static void ShowRewardBoxTooltip(Host::SceneObject* target, const RewardBoxData& box,
                                     std::function<void(bool)> onClick = {});

    // True (and the target forgotten) when target is the last toggled one; else it is remembered.
    static bool CheckPrevTooltip(Host::SceneObject* target);
    // The arrow's rotation about the view axis: Top 180, Left -90, Right 90, Bottom 0 degrees.
    static Host::Vector3 GetArrowDir(ArrowDir dir);

    // The close-on-press handlers' test: the pressed object is the last toggled target or inside it.
    static bool IsPrevTooltipTarget(const Host::SceneObject* pressed);
    static void ForgetPrevTooltip();
    static Host::SceneObject* PrevTooltipParentObj();
};

}  // namespace Torka
