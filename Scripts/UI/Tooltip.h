// The tooltips as the battle HUD and the lobby's popups open them. A tag tooltip opens the tag layer
// ("Widgets/Tooltip_Tag") on the UI manager's normal stack; every call, the skill tooltips' too, is
// recorded, since the skill tooltips' layers come with the lobby's tooltips.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
    struct Call
    {
        std::string Kind;    // "tag", "skill", "box", "upgrade", "guide" or "deckCopy"
        std::string Target;  // the target object's name
        std::string Text;  // tag, upgrade: the text; skill: the skill's id; box: the crate's grade and arena;
                           // deckCopy: the prefix
        bool Flag = false;  // tag: the unit name shown; skill: a copied skill; guide: opened (not closed)
        std::string UnitName;
    };

    Tooltip() = delete;

    // Nothing without a target. The unit-name form closes itself after the data sheet's enemy-info
    // duration.
    static void ShowTagTooltip(Host::SceneObject* target, const std::string& text, bool isShowUnitName,
                               const std::string& unitName);
    static void ShowSkillToolTip(Host::SceneObject* target, const CmdrSkillData* skillData,
                                 bool isCopiedSkill);
    // The contents of a crate beside the pressed widget; recorded until the crate screens exist.
    static void ShowRewardBoxTooltip(Host::SceneObject* target, const RewardBoxData& box);
    // The upgrade guide ("Tooltip_Guide_Upgrade") on the target with the text; nothing without a target.
    // Recorded until the guide layer exists.
    static void ShowUpgradeToolTipGuideUI(Host::SceneObject* target, const std::string& text);

    // The guide tooltip with the text at the target; a second call on the same target closes it. Nothing
    // without a target. Recorded until the guide layer exists.
    static void ShowGuideTooltip(Host::SceneObject* target, const std::string& text);

    // The deck-copy button tooltip ("DeckCopy_Button") at the target: three choices that call
    // onSelectPreset(0), (1) and (2). A second call on the same target closes it; nothing without a target.
    // Recorded, and held open until a choice is made, until the tooltip layer exists.
    static void ShowDeckCopyButtonTooltip(Nimbra::NimbraDatayard* node, Host::SceneObject* target,
                                          std::function<void(int32_t)> onSelectPreset,
                                          const std::string& prefix);
    // The open deck-copy tooltip's choice of preset 0 to 2: its call, then the tooltip closes. False when
    // none is open or the preset is not one of its choices.
    static bool SelectDeckCopyPreset(int32_t preset);
    // A deck-copy tooltip is open.
    static bool DeckCopyTooltipOpen();

    // The calls since the last ClearCalls, oldest first.
    static const std::vector<Call>& Calls();
    static void ClearCalls();
};

}  // namespace Torka
