/*
 * Hands the gauge, bubble and button work of the commander panel to the shared skill widget and
 * adds a lookup from skill id to button. Init fills the lookup, the blind and animation calls go
 * through it, and Clear empties it. The items are borrowed pointers, so they must stay alive until
 * Clear or the next Init.
 */
#include "Scripts/UI/Hud/HudDozadiRidSkillDeck.h"

#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/World.h"
#include "Scripts/Battle/CmdrSkillInst.h"
#include "Scripts/UI/Hud/DozadiRidSkillItem.h"

namespace Torka {

HudDozadiRidSkillDeck::HudDozadiRidSkillDeck(Host::SceneObject* allyObj) : mWidget(allyObj) {}

void HudDozadiRidSkillDeck::Init(BattleCmdrSkill* cmdrSkill, const std::vector<DozadiRidSkillItem*>& skills)
{
    mCmdrSkill = cmdrSkill;
    mSkills.clear();
    std::vector<HudSkillButton*> buttons;
    for (DozadiRidSkillItem* item : skills) {
        buttons.push_back(item);
        // An item without a skill instance keeps its place among the buttons, but no id leads to
        // it. Of two items with the same id the later one wins.
        if (item->SkillInst() != nullptr)
            mSkills[item->SkillInst()->Id()] = item;
    }
    mWidget.Init(cmdrSkill, std::move(buttons), skills.size());
}

void HudDozadiRidSkillDeck::SetGauge()
{
    mWidget.SetGauge();
}

void HudDozadiRidSkillDeck::SetGauge(float cp, int32_t maxCp)
{
    mWidget.SetGauge(cp, maxCp);
}

void HudDozadiRidSkillDeck::Update(float deltaTime)
{
    mWidget.Update(deltaTime);
}

void HudDozadiRidSkillDeck::Clear()
{
    mWidget.Clear();
    mCmdrSkill = nullptr;
    mSkills.clear();
}

void HudDozadiRidSkillDeck::ShowSkillName(const CmdrSkillData* skillData)
{
    mWidget.ShowSkillName(skillData);
}

void HudDozadiRidSkillDeck::UpdateRadioJammingEffect()
{
    mWidget.UpdateRadioJammingEffect();
}

void HudDozadiRidSkillDeck::SetBlind(const std::string& skillId, bool isBlind)
{
    if (DozadiRidSkillItem* item = GetSkillItem(skillId))
        item->SetBlind(isBlind);
}

DozadiRidSkillItem* HudDozadiRidSkillDeck::GetSkillItem(const std::string& skillId) const
{
    // Looked up with find, since operator[] would add a null entry for an unknown id.
    const auto it = mSkills.find(skillId);
    return it != mSkills.end() ? it->second : nullptr;
}

void HudDozadiRidSkillDeck::ShowAnimation(const std::string& skillId, const std::string& animName)
{
    DozadiRidSkillItem* item = GetSkillItem(skillId);
    Host::SceneObject* button = item != nullptr ? item->ItemObj() : nullptr;
    auto* player = button != nullptr ? button->GetComponent<Host::ClipPlayer>() : nullptr;
    Host::ClipState* state = player != nullptr ? player->GetState(animName) : nullptr;
    if (state == nullptr)
        return;
    // The clip keeps its pace while the engine's time scale pauses or slows the run.
    const float timeScale = Host::World::Current().TimeScale();
    // At a time scale of 0.5 the speed becomes 2; at 0 it is 1, which avoids a division by zero.
    state->speed = timeScale > 0 ? 1 / timeScale : 1;
    player->Play(animName);
}

void HudDozadiRidSkillDeck::SwapUsedAndBlindSkill(DozadiRidSkillItem* skill)
{
    mWidget.SwapUsedAndBlindSkill(skill);
}

}  // namespace Torka
