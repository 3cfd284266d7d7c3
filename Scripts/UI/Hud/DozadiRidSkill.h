// The tank-ace HUD's commander skills: one button per skill of the ace (at most two, in the order of the
// player's tank-ace skill list) on the commander panel, kept in step with the simulation each tick. A
// selection is refused with its notice while the skills are blocked, the skill cools down or a copy skill
// holds no copy; a use needs the CP and sends the command through the battle input
// (Torka::GetBattleInput()), which the simulation executes ten ticks later.
#pragma once

#include "Scripts/BattleRender/IHud.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace OstrelLib::Engine {
class LTickScaler;
}

namespace Torka {

class BattleCmdrSkill;
class DozadiRidHud;
class DozadiRidSkillItem;
class HudDozadiRidSkillDeck;
class HudGauge;
struct CmdrSkillData;

class DozadiRidSkill : public HudComponent
{
public:
    // How many of the tank-ace skills have a button.
    static constexpr int32_t SkillSlots = 2;

    DozadiRidSkill();
    ~DozadiRidSkill() override;

    // Keeps the owning HUD (none on a HUD of another kind) and makes the panel on its "Ally" object.
    void Init() override;
    // The HUD player's skills, one item per tank-ace skill, the panel set up with them.
    void Begin() override;
    void Update(float deltaTime) override;
    // The items, the CP gauge to the pool's whole points and the jamming display.
    void Tick() override;
    void Finish() override;

    // Whether the item's skill may be picked now; a refusal shows its notice (CP is not looked at).
    bool IsSelectable(DozadiRidSkillItem* skillItem);
    // Sends the skill command with the control's aim when the whole CP covers the cost; the item is
    // then pending until its use result.
    bool Use(DozadiRidSkillItem* skillItem);
    // The skill's place in the tank-ace skill list; -1 when absent or without a list.
    int32_t GetDeckIndex(const std::string& skillId) const;
    // The CP pool's whole points (0 without a pool).
    int32_t GetCurrentCP() const;
    // The result of the own player's skill use: the item no longer pending, its sound cue (the success
    // flag is not used).
    void OnUseResult(const std::string& skillId, bool succeeded = true);
    // The skill's name in the panel's bubble.
    void ShowSkillName(const CmdrSkillData* skillData);
    void OnSelect() {}
    void OnDeselect() {}

    // The CP gauge's pulse; none without the panel.
    OstrelLib::Engine::LTickScaler* CPTickScaler() const;
    HudGauge* CPGauge() const;
    BattleCmdrSkill* PlayerCmdrSkill() const { return mCmdrSkill; }
    HudDozadiRidSkillDeck* Deck() const { return mDeckWidget.get(); }
    // The items in tank-ace-list order (index = deck index).
    const std::vector<std::unique_ptr<DozadiRidSkillItem>>& Items() const { return mItems; }
    DozadiRidSkillItem* Item(const std::string& skillId) const;
    // The CP cost of each command in flight, by skill id.
    const std::map<std::string, int32_t>& DeductionCosts() const { return mDeductionCosts; }

private:
    DozadiRidHud* mDozadiRidHud = nullptr;
    std::unique_ptr<HudDozadiRidSkillDeck> mDeckWidget;
    BattleCmdrSkill* mCmdrSkill = nullptr;
    std::vector<std::unique_ptr<DozadiRidSkillItem>> mItems;
    std::map<std::string, int32_t> mDeductionCosts;
};

}  // namespace Torka
