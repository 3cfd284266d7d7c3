// One commander-skill button ("Widgets/HudSkill") as a hand item: its widgets, its look in step with the
// skill (cost, greying, cool-down seconds and cover, block, toggle, ready effect, swing), and how the skill
// is aimed (touch type, placement limit, deployed unit, marking). The main HUD's skill hand and the
// tank-ace HUD's skills build their items on it; each adds its own owner, touch receiver, placement title
// and cover ratio.
#pragma once

#include "Externals/OstrelLib/LFloatLerp.h"
#include "Scripts/UI/Hud/HudControl.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Host {
class Label;
class SceneObject;
class Sprite;
class Transform;
}  // namespace Host

namespace Torka {

class BattleCmdrSkill;
class CardEventHandler;
class CmdrSkillInst;
struct CmdrSkillData;

class HudSkillButton : public HudDeckItem
{
public:
    ~HudSkillButton() override;
    HudSkillButton(const HudSkillButton&) = delete;
    HudSkillButton& operator=(const HudSkillButton&) = delete;

    // Each frame: the cover moves toward its ratio (held full while covered).
    void Update(float deltaTime);
    // Under the anchor, keeping its local placement.
    void SetAnchor(Host::Transform* anchor);
    // The "Blind" cover, which also makes the button unselectable; nothing without the cover.
    void SetBlind(bool isBlind);
    void SetMask(bool untouchableMask) { mUntouchableMask = untouchableMask; }
    // The selected look: the receiver's rise, "Effect" and "Name".
    void SetSelection(bool selection);
    // The named clip of the button's animation at speed 1, when both exist.
    void ShowAnimation(const std::string& animName);

    const UnitData* DeployUnit() const override;
    TouchType GetTouchType() const override;
    int32_t GetDeployLimit() const override;
    DeckItemEntranceInfo EntranceInfo() const override;
    bool IsShowMarkBaseBuilding() const override;
    bool IsBaseBuildingTargetOnly() const override;
    TeamAndType ShowMarkUnitType() const override;

    // A skill's touch type by its action type, and where it may be placed.
    static TouchType TouchTypeOf(const CmdrSkillData& data);
    static int32_t DeployLimitOf(const CmdrSkillData& data);

    CmdrSkillInst* SkillInst() const { return mSkillInst; }
    // The data shown: a copy skill's copy once it holds one (main HUD), else the skill's own.
    const CmdrSkillData* SkillData() const { return mSkillData; }
    Host::SceneObject* ItemObj() const { return mItemObj; }
    Host::Transform* SkillTm() const;
    CardEventHandler* EventHandler() const { return mEventHandler; }
    bool IsBlind() const { return mIsBlind; }
    bool Available() const { return mAvailable; }
    bool Pending() const { return mPending; }
    bool IsPending() const { return mPending; }
    bool Masked() const { return mUntouchableMask; }
    Host::Label* CostLabel() const { return mCostLabel; }
    Host::Sprite* GaugeSprite() const { return mGauge; }

protected:
    explicit HudSkillButton(CmdrSkillInst* skillInst);

    // Instantiates "Widgets/HudSkill" without a parent and finds its widgets; uncovered and available.
    void CreateButton();
    // The name label and "Name/Level_Label" of the shown data.
    void SetupSkillContent();
    // The look in step with the skill; withHud: the swing may run (a hand shown without input has none).
    void UpdateSkillContent(bool withHud);
    // What the placement title shows: the skill's name, the level, currPoint CP against the cost in the CP
    // colour and icon, and, unless pending, the hint for a Drag skill's next point.
    DeckItemSpawnInfo SkillSpawnInfo(int32_t level, int32_t currPoint, TouchDragState dragState,
                                     bool pending) const;
    // The cover's target ratio: 1 fully covered, 0 ready.
    virtual float GaugeRatio(int32_t cost) const = 0;
    // Destroys the button; the widgets are forgotten.
    void DestroyButton();
    // The skill asked for what it aims: a copy skill's copy once it holds one.
    const CmdrSkillInst& AimedSkill() const;
    BattleCmdrSkill* PlayerSkills() const;

    Host::SceneObject* mItemObj = nullptr;
    Host::Sprite* mSkillImage = nullptr;
    Host::Sprite* mGauge = nullptr;
    Host::Sprite* mCostBg = nullptr;
    Host::Label* mCostLabel = nullptr;
    Host::SceneObject* mSelectEffect = nullptr;
    Host::SceneObject* mNameObj = nullptr;
    Host::SceneObject* mCooltime = nullptr;
    Host::SceneObject* mBlocked = nullptr;
    Host::SceneObject* mToggleEffect = nullptr;
    std::unique_ptr<OstrelLib::LFloatLerp> mGaugeLerp;
    CardEventHandler* mEventHandler = nullptr;
    CmdrSkillInst* mSkillInst = nullptr;
    const CmdrSkillData* mSkillData = nullptr;
    bool mAvailable = true;
    bool mPending = false;
    bool mUntouchableMask = false;
    bool mIsBlind = false;

private:
    void ShowCoolTimeLabel(bool blocked);
};

}  // namespace Torka
