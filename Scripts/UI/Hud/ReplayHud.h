// The HUD of a replayed battle ("Widgets/Hud_Replay"): both sides' hands face up, the battle displays and
// the playback controls (stop with confirmation, pause, speed x1 -> x2 -> x4 -> x½). The replay's input
// host drops every command, so nothing here acts on the battle; speed and pause act on the simulator.
// ReplayPlayer is one player's hand as the replay and spectator HUDs show it: card and skill items made
// without a main HUD, their deck widgets and the player's information block.
#pragma once

#include "Host/Component.h"
#include "Host/Object.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Host {
class SceneObject;
class Transform;
}  // namespace Host

namespace Torka {

class BattleMachine;
class HudCardDeckWidget;
class HudCardItem;
class HudChallengeModeWidget;
class HudEffect;
class HudMessageWidget;
class HudScoreWidget;
class HudSkillDeckWidget;
class HudSkillItem;
class HudTimeWidget;
class HudTotalWarModeWidget;
class HudUtil;
class Simulator;

class ReplayPlayer
{
public:
    // One item per deck card (deck array order) and per active skill, face down in watching mode, the
    // deck widgets over parentObj, then the information block.
    ReplayPlayer(BattlePlayer* player, Host::SceneObject* parentObj, bool isWatchingMode);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Under "Info": level, name, skill score, corps name (or "Corps.Text.NoCorps") and badge.
    void SetPlayerInfo(Host::SceneObject* parentObj);
    void Update(float deltaTime);
    // The items' ticks, then the MP and CP gauges to the recorded pools and the portrait's jamming.
    void Tick();
    void Finish();

    BattlePlayer* Player() const { return mPlayer; }
    HudCardDeckWidget& CardWidget() const { return *mCardWidget; }
    HudSkillDeckWidget& SkillWidget() const { return *mSkillWidget; }
    HudCardItem* Card(const std::string& cardId) const;
    HudSkillItem* Skill(const std::string& skillId) const;

private:
    BattlePlayer* mPlayer = nullptr;
    std::map<std::string, std::unique_ptr<HudCardItem>> mCards;
    std::map<std::string, std::unique_ptr<HudSkillItem>> mSkills;
    std::unique_ptr<HudCardDeckWidget> mCardWidget;
    std::unique_ptr<HudSkillDeckWidget> mSkillWidget;
};

using HandViews = std::vector<std::unique_ptr<ReplayPlayer>>;

// What the replay and spectator HUDs share: the shown battle, the hand views of its two sides, the
// display components both have and the IHud calls that only reach those components.
class HandViewHud : public Host::Component, public IHud
{
public:
    Host::SceneObject* RootObj() override { return &Owner(); }
    ClientBattleRenderer* Renderer() override { return mRenderer; }
    BattlePlayer* Player() override { return mPlayer; }
    Host::Component* Behaviour() override { return this; }
    HudIcon* Icon() override { return mIcon; }
    // Activates or deactivates the object; showing rewinds the HUD animation.
    void Show(bool show) override;
    // Not started, updates off, the battle forgotten, "HudObj" destroyed, the components and every hand view
    // finished, the layer manager's back-button handler cleared.
    void ClearBattle() override;
    // Every hand view's tick, then the components'.
    void Tick() override;
    void SetRemainTime(float remainSec) override;
    void ShowDoubleMP(bool show) override;
    void ShowSuddenDeath(bool show) override;
    void ShowSystemMessage(const std::string& msg, std::function<void()> onFinish, bool isShowIcon,
                           float duration) override;
    void ShowSystemMessage(const std::string& topMsg, const std::string& bottomMsg, float duration) override;
    void ShowNotify(const std::string& msg, OstrelLib::LVector2 relavantTouchPos, float duration) override;
    void ShowNetworkWarning(float duration) override;
    void SetScore(BattleTeam team, int32_t score) override;
    void ShowPointAcquiredEffect(ActorComp* actor, CostType costType, int32_t point) override;
    void OnEntranceChanged(MapEntrance*) override {}
    // On that player's skill widget, when the player has a hand view.
    void ShowSkillName(BattlePlayer* player, const CmdrSkillData* skillData) override;
    // The pulse of the CP gauge (skill widget) or MP gauge (card widget) of the hand view of that team;
    // none when no hand view belongs to it.
    OstrelLib::Engine::LTickScaler* GetPointTickScaler(CostType costType, BattleTeam ownerTeam) override;

    bool GameStarted() const { return mGameStarted; }
    const HandViews& PlayerDecks() const { return mPlayerDecks; }
    // The hand view of the player, or none.
    ReplayPlayer* FindView(const BattlePlayer* player) const;
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    Host::Transform* HudObjContainer() const;

protected:
    HandViewHud();
    // A copy is a fresh HUD: its components are made by CreateComponents.
    HandViewHud(const HandViewHud& other);
    ~HandViewHud() override;

    // The container with the components both HUDs have, in their order: icon, util, effect, message, time,
    // score; the HUD adds its own after them.
    HudComponentContainer& CreateSharedComponents();
    // Started, updates on, the renderer with its player and machine, a new "HudObj"; the HUD's binding
    // node installed on its object under the binding root (a client without one, a headless screen,
    // gets a root of the HUD's own so that the keys still bind), returned.
    Nimbra::NimbraDatayard& StartShared(ClientBattleRenderer* renderer);
    // The hand views: the renderer's player's over the object tagged "Ally"; the object tagged "Enemy"
    // shown unless the room is a defence challenge, and then the opponents' primary player's over it.
    // The opponent shown, or none.
    BattlePlayer* MakeHands(bool faceDown);
    // The components' Begin; the layer manager's back button becomes onBack.
    void BeginShared(std::function<void()> onBack);
    // The spell-card sound of the player's card item: a spell card's own, a mirror's copied spell card's.
    void PlaySpellSound(const BattlePlayer* player, const std::string& cardId) const;

    // Per frame while started: the hand views' Update, then the components'.
    void OnUpdate() override;
    void OnDestroy() override;

    bool mGameStarted = false;
    BattleMachine* mBM = nullptr;
    BattlePlayer* mPlayer = nullptr;
    ClientBattleRenderer* mRenderer = nullptr;
    Host::Ref<Host::SceneObject> mHudObjContainer;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Host::SceneObject> mOwnBindingRoot;
    std::unique_ptr<HudComponentContainer> mHudComps;
    HudIcon* mIcon = nullptr;
    HudUtil* mUtil = nullptr;
    HudEffect* mEffect = nullptr;
    HudMessageWidget* mMessageWidget = nullptr;
    HudTimeWidget* mTimeWidget = nullptr;
    HudScoreWidget* mScoreWidget = nullptr;
    HandViews mPlayerDecks;
};

class ReplayHud : public Host::Cloneable<ReplayHud, HandViewHud>
{
public:
    struct SpeedStep
    {
        float speed;
        const char* label;
    };
    static constexpr std::array<SpeedStep, 4> mSpeedSteps{
        {{1.0f, "x1"}, {2.0f, "x2"}, {4.0f, "x4"}, {0.5f, "x\u00bd"}}};

    ReplayHud();
    ReplayHud(const ReplayHud& other);
    ~ReplayHud() override;

    // The HUD added to its template's object with its components; the object owns it, the returned pointer
    // does not.
    static std::shared_ptr<IHud> Make(Host::SceneObject& hudObject);
    // The components in their order, then the notched screen's edges.
    void CreateComponents();

    void StartBattle(ClientBattleRenderer* renderer) override;
    // Cancels an open stop confirmation.
    void FinishBattle() override;
    void PlayIntroAnim(bool fastEnter, std::function<void()> onFinish) override;
    void PlayOutroAnim() override;
    void OnCardUseResult(BattlePlayer* player, const std::string& cardId, int32_t deckIndex,
                         bool succeeded) override;
    void OnSkillUseResult(BattlePlayer*, const std::string&, bool) override {}
    void OnCardRotated(BattlePlayer* player) override;
    void OnTimeRefreshAddPoint(EffectType effectType, float addPoint, float elapsed, float total) override;
    void ShowPointAcquiredEffectFromUI(CostType costType, int32_t point) override;
    void ShowChallengeStep(int32_t step) override;
    int32_t GetChallengeStep() override;
    void OnEffectLane(float duration, GridArea gridArea, BattleTeam battleTeam) override;

    // Only while started: the confirmation; yes stops the local simulator at once.
    void OnStopButton();
    void OnPauseButton();
    // The next speed step.
    void OnSpeedButton();
    void UpdatePlaySpeed();

    int32_t SpeedIndex() const { return mSpeedIndex; }

private:
    Host::Ref<Simulator> mSimulator;
    HudTotalWarModeWidget* mTotalWarModeWidget = nullptr;
    HudChallengeModeWidget* mChallengeModeWidget = nullptr;
    int32_t mSpeedIndex = 0;
};

}  // namespace Torka
