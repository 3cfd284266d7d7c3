// The main battle HUD layer ("Widgets/Hud"): made once, kept in the slot Torka::Hud() and rebound for
// every battle the local player plays with a hand. It hands every IHud call to the component that does the
// work (fifteen components, fanned out in the order they are added), turns presses and drags on the field
// into the touch controller's touches, and answers the battle rooms (IHudUI).
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/UIWidgets.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/Room/HudUI.h"
#include "Scripts/Room/MatchUIHandler.h"

#include <functional>
#include <memory>

namespace Host {
class Transform;
}

namespace Torka {

class BattleMachine;
class HudCard;
class HudChallengeModeWidget;
class HudControl;
class HudEffect;
class HudMessageWidget;
class HudOtherInfoWidget;
class HudScoreWidget;
class HudSkill;
class HudTimeWidget;
class HudTotalWarModeWidget;
class HudUtil;
class HudWatchingCountWidget;
enum class CardMaskMode : int32_t;

class HudUI : public Host::Cloneable<HudUI, OstrelLib::Engine::LUILayerBase>,
              public IHud,
              public IHudUI,
              public IMainHud,
              public Host::TouchReceiver
{
public:
    L_UI_LAYER(HudUI)

    HudUI();
    // A copy is a fresh layer: its components are made by CreateComponents.
    HudUI(const HudUI& other);
    ~HudUI() override;

    // Instantiates "Widgets/Hud" under the parent (an empty "Hud" object when the template is missing),
    // adds the layer, makes its components and leaves it inactive.
    static HudUI& Create(Host::Transform* parent);
    // What the slot Torka::Hud() holds for the layer: the layer itself unless a headless program wraps it
    // to report what the battle rooms tell the HUD.
    using SlotMaker = std::function<std::shared_ptr<IHudUI>(const std::shared_ptr<HudUI>&)>;
    // Opens the layer on the UI manager's normal stack once the manager has its UI root, else creates it
    // under the current scene's "Widgets" object or at the root, and leaves it inactive. Installs it in
    // Torka::Hud() (through `slot` when given) and as the main HUD of HudContext, and the tutorial's close
    // on the log-out.
    static HudUI& Install(const SlotMaker& slot = {});
    // Makes the container and its fifteen components, then fits the notched screen's edges.
    void CreateComponents();

    bool FullScreenUI() const override { return true; }
    bool SmoothAppear() const override { return false; }
    // Ignored while a tutorial runs a battle phase or without a local simulator (online); else the
    // simulator stops at once.
    void OnBackButton() override;

    // Touches on the field behind the hand (the layer's full-screen collider).
    void OnPress(bool down) override;
    void OnDrag(Host::Vector3 delta) override;
    std::string GetItemDebugName(bool isSkill, int32_t deckIndex) override;
    void OnUseItemNetworkFail(bool isSkill, int32_t deckIndex) override;
    void ShowNetworkWarning(double seconds) override { ShowNetworkWarning(static_cast<float>(seconds)); }
    void ShowWatchingCount(int32_t count) override;
    // Hands the ally's aim to the touch controller's ally preview (none outside a 2v2 battle).
    void OnTeamPreview(TeamPreviewCmd cmd, const UnitData* unit, OstrelLib::DVector2 pos,
                       MapEntrance* entrance) override;
    void SetMaskMode(CardMaskMode cardMaskMode, const std::string& idOrRarity);

    // IHud.
    Host::SceneObject* RootObj() override { return &Owner(); }
    ClientBattleRenderer* Renderer() override { return mRenderer; }
    BattlePlayer* Player() override { return mPlayer; }
    Host::Component* Behaviour() override { return this; }
    HudIcon* Icon() override { return mIcon; }
    void Show(bool show) override;
    void StartBattle(ClientBattleRenderer* renderer) override;
    void FinishBattle() override;
    void ClearBattle() override;
    void Tick() override;
    void PlayIntroAnim(bool fastEnter, std::function<void()> onFinish) override;
    void PlayOutroAnim() override;
    void OnCardUseResult(BattlePlayer* player, const std::string& cardId, int32_t deckIndex,
                         bool succeeded) override;
    void OnSkillUseResult(BattlePlayer* player, const std::string& skillId, bool succeeded) override;
    void OnCardRotated(BattlePlayer* player) override;
    void OnTimeRefreshAddPoint(EffectType effectType, float addPoint, float elapsed, float total) override;
    void SetRemainTime(float remainSec) override;
    void ShowDoubleMP(bool isShow) override;
    void ShowSuddenDeath(bool suddenDeath) override;
    void ShowSystemMessage(const std::string& msg, std::function<void()> onFinish, bool isShowIcon,
                           float duration) override;
    void ShowSystemMessage(const std::string& topMsg, const std::string& bottomMsg, float duration) override;
    void ShowNotify(const std::string& msg, OstrelLib::LVector2 relavantTouchPos, float duration) override;
    void ShowNetworkWarning(float duration) override;
    void SetScore(BattleTeam team, int32_t score) override;
    void ShowPointAcquiredEffect(ActorComp* actor, CostType costType, int32_t point) override;
    void ShowPointAcquiredEffectFromUI(CostType costType, int32_t point) override;
    void OnEntranceChanged(MapEntrance* entrance) override;
    void ShowSkillName(BattlePlayer* player, const CmdrSkillData* skillData) override;
    OstrelLib::Engine::LTickScaler* GetPointTickScaler(CostType costType, BattleTeam ownerTeam) override;
    void ShowChallengeStep(int32_t step) override;
    int32_t GetChallengeStep() override;
    void OnEffectLane(float duration, GridArea gridArea, BattleTeam battleTeam) override;
    // IMainHud.
    IHudTouchControl* TouchControl() override;

    BattleMachine* BM() const { return mBM; }
    Host::Transform* HudObjContainer() const;
    HudControl* Control() const { return mControl; }
    HudCard* Card() const { return mCard; }
    HudSkill* Skill() const { return mSkill; }
    HudUtil* Util() const { return mUtil; }
    HudEffect* Effect() const { return mEffect; }
    HudOtherInfoWidget* EnemyInfoWidget() const { return mEnemyInfoWidget; }
    HudOtherInfoWidget* EnemyInfoWidget2() const { return mEnemyInfoWidget2; }
    HudOtherInfoWidget* AllyInfoWidget() const { return mAllyInfoWidget; }
    HudComponentContainer* Components() const { return mHudComps.get(); }
    bool GameStarted() const { return mGameStarted; }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void PlayOtherPlayerSpellSound(const std::string& cardId) const;

    bool mGameStarted = false;
    // What Install put in Torka::Hud() for this layer (the layer or its wrapper).
    const IHudUI* mInSlot = nullptr;
    BattleMachine* mBM = nullptr;
    BattlePlayer* mPlayer = nullptr;
    ClientBattleRenderer* mRenderer = nullptr;
    Host::Ref<Host::SceneObject> mHudObjContainer;
    std::unique_ptr<HudComponentContainer> mHudComps;
    HudControl* mControl = nullptr;
    HudCard* mCard = nullptr;
    HudSkill* mSkill = nullptr;
    HudIcon* mIcon = nullptr;
    HudUtil* mUtil = nullptr;
    HudEffect* mEffect = nullptr;
    HudOtherInfoWidget* mEnemyInfoWidget = nullptr;
    HudOtherInfoWidget* mEnemyInfoWidget2 = nullptr;
    HudOtherInfoWidget* mAllyInfoWidget = nullptr;
    HudMessageWidget* mMessageWidget = nullptr;
    HudTimeWidget* mTimeWidget = nullptr;
    HudScoreWidget* mScoreWidget = nullptr;
    HudTotalWarModeWidget* mTotalWarModeWidget = nullptr;
    HudChallengeModeWidget* mChallengeModeWidget = nullptr;
    HudWatchingCountWidget* mWatchingCountWidget = nullptr;
};

// The match screens of a headless run whose HUD calls reach the battle's HUD (HudContext's), each still
// recorded; with a layer manager the battle's chat and the tank-ace intro and result open as layers too;
// every other call stays recorded only.
class HudMatchScreens : public HeadlessMatchScreens
{
public:
    void OpenIntroLayer(const std::string& layer, const std::string& templ, const BattlePlayer* player,
                        bool fastEnter, std::function<void()> onFinish) override;
    void OpenResultLayer(const std::string& layer, const std::string& templ, const BattlePlayer* player,
                         const BattleResult& result, std::shared_ptr<Account> newAccount,
                         std::function<void(const BattleResult&, std::shared_ptr<Account>)> onEnd) override;
    void HudShow(bool show) override;
    void HideHud() override;
    void HudPlayIntroAnim(bool fastEnter, std::function<void()> onEnd) override;
    void HudPlayOutroAnim() override;
    void HudTick() override;
    void HudSystemMessage(const std::string& textKey) override;
    void OpenChat() override;
    void ClearChat() override;
    void ShowEmoticon(int32_t playerIndex, int32_t emoticonIndex) override;
    void HudWatchingCount(int32_t count) override;
    void HudNetworkWarning(double seconds) override;
    // The running tutorial's battle phase hears of the intro's end, orders the deck and names the red
    // bases' spawn effect.
    void TutorialSetBattleStarted() override;
    void TutorialShuffleDeck(std::vector<std::shared_ptr<CardData>>& cards,
                             std::vector<int32_t>& cardLevels) override;
    std::string TutorialBaseBuildingEffect() override;
};

}  // namespace Torka
