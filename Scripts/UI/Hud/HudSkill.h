// The commander-skill hand of the main HUD: the local player's two active skills as buttons beside the
// commander portrait and the CP gauge ("Commander_Skill" under the HUD object tagged "Ally"). A skill is
// picked, aimed and used through the touch controller as a card is; its cost is reserved from the shown CP
// until the simulation's result for it arrives.
#pragma once

#include "Scripts/BattleRender/IHud.h"
#include "Scripts/UI/Hud/HudControl.h"
#include "Scripts/UI/Hud/HudGauge.h"
#include "Scripts/UI/Hud/HudParts.h"
#include "Scripts/UI/Hud/HudSkillButton.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class Label;
class SceneObject;
class Sprite;
class Transform;
}  // namespace Host

namespace OstrelLib::Engine {
class LTickScaler;
}

namespace Torka {

class BattleCmdrSkill;
class CardEventHandler;
class CmdrSkillInst;
class HudSkill;
class HudSpawnInfo;
class HudUI;
struct CmdrSkillData;
enum class CardMaskMode : int32_t;

// One skill button ("Widgets/HudSkill") of the main HUD on a skill anchor.
class HudSkillItem : public HudSkillButton
{
public:
    // hudUI: none for a hand shown without input.
    HudSkillItem(HudUI* hudUI, CmdrSkillInst* skillInst);
    ~HudSkillItem() override;

    void Tick();
    void Clear();
    void SetPending(bool pending);

    bool IsSelectable() override;
    void Select() override { SetSelection(true); }
    void Deselect() override;
    bool Use() override;
    void OnTouchStart() override;
    void OnTouchMove() override;
    void OnTouchFinish() override;
    DeckItemSpawnInfo SpawnInfo() const override;
    std::string ItemId() const override;

    // How much of the button the waiting cover hides: 1 fully covered, 0 ready.
    static float CalcGaugeRatio(int32_t costCp, const CmdrSkillInst& skill);

    // The placement title; none for a button-type skill or without a HUD.
    HudSpawnInfo* SpawnTitle() const { return mSpawnInfo.get(); }

protected:
    float GaugeRatio(int32_t cost) const override;

private:
    void Init();
    void UpdateCopySkill();
    HudSkill* Owner() const;

    HudUI* mHudUI = nullptr;
    std::unique_ptr<HudSpawnInfo> mSpawnInfo;
};

// One player's commander area under its parent: the portrait "Icon_Commander", and under
// "Commander_Skill" the CP gauge "Commander_Point" (value label "Icon/CP_Num", maximum label "Max_Label",
// bar "Gauge", pulse "Icon"), the skill anchors "SkillParent_1" and "SkillParent_2" (each with the lock
// "Background/Lock") and the skill-name box "Message_Box".
class HudSkillDeckWidget
{
public:
    explicit HudSkillDeckWidget(Host::SceneObject* parentObj);

    // skillCount: how many skills the player has (the anchors past it show their lock).
    void Init(BattleCmdrSkill* cmdrSkill, std::vector<HudSkillButton*> skills, std::size_t skillCount);
    // The CP gauge to the given values, or to the pool's.
    void SetGauge(float cp, int32_t maxCp);
    void SetGauge();
    void Update(float deltaTime);
    void Clear();
    void ShowSkillName(const CmdrSkillData* skillData);
    // Shows the box with the name, pulses it and fades it out after the data sheet's skill-message time.
    static void ShowSkillName(Host::SceneObject* nameObj, const std::string& skillName);
    // The portrait greyed with its "BlockEffect" while the opponent's cost-up runs on the player.
    void UpdateRadioJammingEffect();
    static void UpdateRadioJammingEffect(Host::SceneObject* cmdrObj, const BattleCmdrSkill* cmdrSkill);
    HudSkillButton* GetSkillItem(const std::string& skillId) const;
    // A face-down skill of a spectator's hand, used: it and the item on anchor n (n the items face up,
    // clamped to the anchors; nothing past them) exchange anchors, so revealed skills fill the anchors in
    // order of first use.
    void SwapUsedAndBlindSkill(HudSkillButton* skill);

    HudGauge& CPGauge() { return mCPGauge; }
    const std::vector<Host::Transform*>& SkillAnchors() const { return mSkillAnchors; }
    Host::SceneObject* SkillNameObj() const { return mSkillNameObj; }

private:
    void SetupSkills(std::size_t skillCount);
    void ApplyPlayStyle();

    Host::SceneObject* mCmdrObj = nullptr;
    Host::SceneObject* mSkillObj = nullptr;
    Host::SceneObject* mSkillNameObj = nullptr;
    BattleCmdrSkill* mCmdrSkill = nullptr;
    std::vector<HudSkillButton*> mSkills;
    HudGauge mCPGauge;
    std::vector<Host::Transform*> mSkillAnchors;
};

class HudSkill : public HudComponent
{
public:
    void Init() override;
    void Begin() override;
    void Update(float deltaTime) override;
    void Tick() override;
    void Finish() override;

    // Whether the item's skill may be picked now; a refusal shows its notice.
    bool IsSelectable(HudSkillItem& item);
    // Sends the skill command with the touches' aim when the CP nine ticks ahead less what is reserved
    // covers it, and reserves its cost until the command's result.
    bool Use(HudSkillItem& item);
    // The pool's points `tick` ticks ahead less the reserved costs, never below 0.
    int32_t PredictDeducedCP(int32_t tick) const;
    // The pool's points less the reserved costs, never below 0.
    float GetDeducedCP() const;
    void OnUseResult(const std::string& skillId, bool succeeded);
    // The skill's sound cue (its CmdrSkillSoundData row's sound); nothing without a row or sound.
    static void PlaySkillSound(const std::string& skillId);
    void OnUseSkillNetworkFail(int32_t deckIndex);
    void ShowSkillName(const CmdrSkillData* skillData);
    // The anchor that holds the skill's button, or none.
    Host::Transform* GetSkillTm(const std::string& skillId) const;
    void SetCardMaskMode(CardMaskMode mode, const std::string& idOrRarity);
    // Hears of every use the hand refuses ("refused skill=N REASON") and of every result; torka screen
    // prints them.
    void SetUseLog(std::function<void(const std::string&)> log) { mUseLog = std::move(log); }

    // The CP gauge, or none before Init.
    HudGauge* CPGauge() const { return mDeckWidget != nullptr ? &mDeckWidget->CPGauge() : nullptr; }
    // The CP gauge's pulse, or none without the gauge.
    OstrelLib::Engine::LTickScaler* CPTickScaler() const;
    BattleCmdrSkill* PlayerCmdrSkill() const { return mCmdrSkill; }
    HudSkillDeckWidget* DeckWidget() const { return mDeckWidget.get(); }
    // The items in the order of the active skills.
    const std::vector<std::unique_ptr<HudSkillItem>>& Items() const { return mItems; }

private:
    void Log(const std::string& line) const;

    HudUI* mHudUI = nullptr;
    BattleCmdrSkill* mCmdrSkill = nullptr;
    std::vector<std::unique_ptr<HudSkillItem>> mItems;
    HudParts::ReservedCosts mDeductionCosts;
    std::unique_ptr<HudSkillDeckWidget> mDeckWidget;
    CardMaskMode mCardMaskMode{};
    std::function<void(const std::string&)> mUseLog;
};

}  // namespace Torka
