// One tank-ace skill button: the hand item the tank-ace touch control selects, aims and uses. Its press,
// drag and hold reach the control through the button's DozadiRidCardEventHandler; a skill that acts on
// the field has a placement title (DozadiRidSpawnInfo). The owner, DozadiRidSkill, decides selection and
// use and sends the command.
#pragma once

#include "Scripts/UI/Hud/HudSkillButton.h"

#include <memory>

namespace Torka {

class DozadiRidCardEventHandler;
class DozadiRidHud;
class DozadiRidSkill;
class DozadiRidSpawnInfo;

class DozadiRidSkillItem : public HudSkillButton
{
public:
    // hudUI: none leaves the item without receiver owner and title.
    DozadiRidSkillItem(DozadiRidHud* hudUI, CmdrSkillInst* skillInst);
    ~DozadiRidSkillItem() override;

    // Each battle tick: the look in step with the skill, then the title's content.
    void Tick();
    // Destroys the button and clears the title.
    void Clear();
    // Sets the flag and the title's pending mode.
    void SetPending(bool pending);

    // False while pending or covered; else the owner decides.
    bool IsSelectable() override;
    void Select() override { SetSelection(true); }
    // The selection look off; the title hidden unless it is pending.
    void Deselect() override;
    // The owner's use; a button-type skill then shows the cost effect on its button.
    bool Use() override;
    void OnTouchStart() override;
    void OnTouchMove() override;
    void OnTouchFinish() override;
    // Name and level, whole CP against the cost, the CP colour and icon, and the hint of a Drag skill.
    DeckItemSpawnInfo SpawnInfo() const override;

    // The cover's ratio: 0 for a used one-shot skill, 1 - r while the toggle remains r, else the skill's
    // cool-down left of its duration (0 while a cool-down point is held).
    static float CalcGaugeRatio(const CmdrSkillInst& skill);

    // The placement title; none for a button-type skill or without a HUD.
    DozadiRidSpawnInfo* SpawnTitle() const { return mSpawnInfo.get(); }
    DozadiRidCardEventHandler* Handler() const { return mHandler; }

protected:
    float GaugeRatio(int32_t cost) const override;

private:
    DozadiRidSkill* Owner() const;

    DozadiRidHud* mDozadiRidHud = nullptr;
    DozadiRidCardEventHandler* mHandler = nullptr;
    std::unique_ptr<DozadiRidSpawnInfo> mSpawnInfo;
};

}  // namespace Torka
