// The tank-ace HUD ("Widgets/Hud_DozadiRid"): the ace's touch control, its skills, the upgrade shop and the
// shared icon, util, effect and message components, in that order. It turns presses and drags on the field
// into the control's touches while the battle runs, publishes "CurrentRound" and answers every IHud call;
// most of them have nothing to show in this mode and do nothing.
// Control() is the touch control itself; ControlInterface() is the same object as the presentation sees it.
#pragma once

#include "Host/Component.h"
#include "Host/Object.h"
#include "Host/UIWidgets.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Host {
class SceneObject;
class Transform;
}  // namespace Host

namespace Torka {

class BattleMachine;
class ClientDozadiRid;
class DozadiRidCard;
class DozadiRidControl;
class DozadiRidManager;
class DozadiRidSkill;
class EntranceState;
class HudEffect;
class HudMessageWidget;
class HudUtil;

class DozadiRidHud : public Host::Cloneable<DozadiRidHud>, public IDozadiRidHud, public Host::TouchReceiver
{
public:
    // The field point the entrance marker stands on.
    static constexpr float EntranceFieldX = 0;
    static constexpr float EntranceFieldY = 24;

    DozadiRidHud();
    // A copy is a fresh HUD: its components are made by CreateComponents.
    DozadiRidHud(const DozadiRidHud& other);
    ~DozadiRidHud() override;

    // The HUD added to its template's object with its components; the object owns it, the returned pointer
    // does not.
    static std::shared_ptr<IHud> Make(Host::SceneObject& hudObject);
    // The tank-ace host and the binding node, the seven components in their order, then the notched
    // screen's edges.
    void CreateComponents();

    // ---- IHud ----
    Host::SceneObject* RootObj() override { return &Owner(); }
    ClientBattleRenderer* Renderer() override { return mRenderer; }
    BattlePlayer* Player() override { return mPlayer; }
    Host::Component* Behaviour() override { return this; }
    HudIcon* Icon() override { return mIcon; }
    // Activates or deactivates the object; showing rewinds the HUD animations.
    void Show(bool show) override;
    // Started, updates on, the renderer with its player and machine, a new "HudObj", the components
    // begun, "CurrentRound" 1, the hidden entrance marker.
    void StartBattle(ClientBattleRenderer* renderer) override;
    // Drops the control's selection and cancels an open confirmation.
    void FinishBattle() override;
    // Not started, updates off, the player and machine forgotten, "HudObj" destroyed, the components
    // finished, the layer manager's back-button handler cleared; the renderer is kept.
    void ClearBattle() override;
    void Tick() override;
    void PlayIntroAnim(bool fastEnter, std::function<void()> onFinish) override;
    void PlayOutroAnim() override;
    void OnCardUseResult(BattlePlayer*, const std::string&, int32_t, bool) override {}
    // The own player's result goes to the skills; another player's skill plays its sound cue.
    void OnSkillUseResult(BattlePlayer* player, const std::string& skillId, bool succeeded) override;
    void OnCardRotated(BattlePlayer*) override {}
    void OnTimeRefreshAddPoint(EffectType, float, float, float) override {}
    void SetRemainTime(float) override {}
    void ShowDoubleMP(bool) override {}
    void ShowSuddenDeath(bool) override {}
    // No system messages in this mode: onFinish is never called.
    void ShowSystemMessage(const std::string&, std::function<void()>, bool, float) override {}
    void ShowSystemMessage(const std::string&, const std::string&, float) override {}
    void ShowNotify(const std::string& msg, OstrelLib::LVector2 relavantTouchPos, float duration) override;
    void ShowNetworkWarning(float) override {}
    void SetScore(BattleTeam, int32_t) override {}
    // The point effect over the actor; the amount is not shown.
    void ShowPointAcquiredEffect(ActorComp* actor, CostType costType, int32_t point) override;
    void ShowPointAcquiredEffectFromUI(CostType, int32_t) override {}
    void OnEntranceChanged(MapEntrance*) override {}
    // The own player's skill name in the skill deck's bubble.
    void ShowSkillName(BattlePlayer* player, const CmdrSkillData* skillData) override;
    // None for another team than the player's; CP: the skill deck's gauge, MP: the shop deck's.
    OstrelLib::Engine::LTickScaler* GetPointTickScaler(CostType costType, BattleTeam ownerTeam) override;
    void ShowChallengeStep(int32_t) override {}
    // Not supported in this mode: throws std::logic_error.
    int32_t GetChallengeStep() override;
    void OnEffectLane(float duration, GridArea gridArea, BattleTeam battleTeam) override;

    // ---- IDozadiRidHud ----
    // "CurrentRound" = the run manager's round; nothing without a manager.
    void SetCurrentRound() override;
    // Nothing to show for a cleared round.
    void SetRoundClear() override {}
    IDozadiRidControl* ControlInterface() override;

    // Touches on the field outside any button, while started: down starts, up finishes, a drag moves.
    void OnPress(bool down) override;
    void OnDrag(Host::Vector3 delta) override;

    // The entrance marker's selected look with its arrow animation; nothing calls them in this mode.
    void ShowEntrance();
    void HideEntrance();

    bool GameStarted() const { return mGameStarted; }
    Host::Transform* HudObjContainer() const;
    Host::SceneObject* GameObj() { return &Owner(); }
    BattleMachine* BM() const { return mBM; }
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    ClientDozadiRid* DozadiRid() const { return mDozadiRid; }
    // The host's run manager, or none.
    DozadiRidManager* Manager() const;
    HudUtil* Util() const { return mUtil; }
    HudEffect* Effect() const { return mEffect; }
    DozadiRidControl* Control() const { return mDozadiRidControl; }
    DozadiRidSkill* Skill() const { return mSkill; }
    DozadiRidCard* Card() const { return mCard; }
    HudMessageWidget* MessageWidget() const { return mMessageWidget; }
    HudComponentContainer* Components() const { return mHudComps.get(); }
    EntranceState* EnterObj() const { return mEnterObj.Get(); }

protected:
    // Per frame while started: the components' Update; else the component disables itself.
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool mGameStarted = false;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Host::SceneObject> mOwnBindingRoot;
    ClientBattleRenderer* mRenderer = nullptr;
    BattleMachine* mBM = nullptr;
    BattlePlayer* mPlayer = nullptr;
    Host::Ref<Host::SceneObject> mHudObjContainer;
    std::unique_ptr<HudComponentContainer> mHudComps;
    ClientDozadiRid* mDozadiRid = nullptr;
    DozadiRidControl* mDozadiRidControl = nullptr;
    DozadiRidSkill* mSkill = nullptr;
    DozadiRidCard* mCard = nullptr;
    HudIcon* mIcon = nullptr;
    HudUtil* mUtil = nullptr;
    HudEffect* mEffect = nullptr;
    HudMessageWidget* mMessageWidget = nullptr;
    Host::Ref<EntranceState> mEnterObj;
};

}  // namespace Torka
