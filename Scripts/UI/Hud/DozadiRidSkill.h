// The tank-ace HUD's commander skills: the ace's two skill buttons and their deck widget. Until the
// buttons exist the component shows nothing: a use result, a skill name and the CP gauge's pulse have no
// item or gauge to reach.
#pragma once

#include "Scripts/BattleRender/IHud.h"

#include <string>

namespace OstrelLib::Engine {
class LTickScaler;
}

namespace Torka {

struct CmdrSkillData;

class DozadiRidSkill : public HudComponent
{
public:
    // The result of the own player's skill use (the success flag is not used).
    void OnUseResult(const std::string& /*skillId*/) {}
    // The skill's name in the skill deck's bubble.
    void ShowSkillName(const CmdrSkillData* /*skillData*/) {}
    // The pulse of the skill deck's CP gauge; none without the deck.
    OstrelLib::Engine::LTickScaler* CPTickScaler() const { return nullptr; }
};

}  // namespace Torka
