// The commander panel of the tank-ace HUD (the object tagged "Ally"): the commander's portrait
// "Icon_Commander" with its "BlockEffect", and under "Commander_Skill" the CP gauge "Commander_Point", the
// skill-name bubble "Message_Box" and the two anchors "SkillParent_1" and "SkillParent_2" the skill buttons
// sit on. It is the main HUD's commander area with the tank-ace skills on its anchors.
#pragma once

#include "Scripts/UI/Hud/HudSkill.h"

#include <map>
#include <string>

namespace Host {
class SceneObject;
}

namespace Torka {

class BattleCmdrSkill;
class DozadiRidSkillItem;
class HudGauge;
struct CmdrSkillData;

class HudDozadiRidSkillDeck
{
public:
    // allyObj: the HUD's object tagged "Ally" (none: a panel of no objects).
    explicit HudDozadiRidSkillDeck(Host::SceneObject* allyObj);

    // The portrait of the player's commander category, the gauge from the CP pool, the anchors (the i-th
    // skill's button on "SkillParent_" + i, the lock shown for a slot past the player's tank-ace skills)
    // and the CP labels only with a CP maximum. skills: the items by skill id, in tank-ace-list order.
    void Init(BattleCmdrSkill* cmdrSkill, const std::vector<DozadiRidSkillItem*>& skills);
    // The gauge from the pool (fractional points), or to the given values.
    void SetGauge();
    void SetGauge(float cp, int32_t maxCp);
    void Update(float deltaTime);
    // The gauge reset, the bubble hidden, the skills forgotten.
    void Clear();
    void ShowSkillName(const CmdrSkillData* skillData);
    void UpdateRadioJammingEffect();
    void SetBlind(const std::string& skillId, bool isBlind);
    DozadiRidSkillItem* GetSkillItem(const std::string& skillId) const;
    // The clip at speed 1 over the engine's time scale on the skill's button.
    void ShowAnimation(const std::string& skillId, const std::string& animName);
    void SwapUsedAndBlindSkill(DozadiRidSkillItem* skill);

    HudGauge& CPGauge() { return mWidget.CPGauge(); }
    const std::vector<Host::Transform*>& SkillAnchors() const { return mWidget.SkillAnchors(); }
    Host::SceneObject* SkillNameObj() const { return mWidget.SkillNameObj(); }
    BattleCmdrSkill* CmdrSkill() const { return mCmdrSkill; }

private:
    HudSkillDeckWidget mWidget;
    BattleCmdrSkill* mCmdrSkill = nullptr;
    std::map<std::string, DozadiRidSkillItem*> mSkills;
};

}  // namespace Torka
