// The HUD of a replayed battle ("Widgets/Hud_Replay"): both sides' hands face up, the battle displays and
// the playback controls (stop with confirmation, pause, speed x1 -> x2 -> x4 -> x½). The replay's input
// host drops every command, so nothing here acts on the battle; speed and pause act on the simulator.
// ReplayPlayer is one player's hand as the replay and spectator HUDs show it: card and skill items made
// without a main HUD, their deck widgets and the player's information block.
#pragma once

#include "Host/Component.h"
#include "Host/Object.h"
#include "Scripts/BattleRender/IHud.h"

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
namespace Nimbra {
class NimbraDatayard;
}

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

// What the replay and spectator HUDs share: the hand views of the shown players.
namespace ReplayHands {

using Views = std::vector<std::unique_ptr<ReplayPlayer>>;

ReplayPlayer* Find(const Views& views, const BattlePlayer* player);
// The pulse of the CP gauge (skill widget) or MP gauge (card widget) of the hand view of that team.
OstrelLib::Engine::LTickScaler* PointTickScaler(const Views& views, CostType costType, BattleTeam ownerTeam);
// The spell-card sound of the player's card item: a spell card's own, a mirror's copied spell card's.
void PlaySpellSound(const Views& views, const BattlePlayer* player, const std::string& cardId);
// Whether the renderer's room setting is a defence challenge (the opponents' hand is not shown).
bool IsDefenseChallenge(const ClientBattleRenderer* renderer);
// The HUD's binding node on its object, under the binding root; a client without one (a headless screen)
// gets a root of the HUD's own on a new object kept in ownRoot, so that the HUD's keys still bind.
Nimbra::NimbraDatayard& InstallNode(Host::SceneObject& hudObject, Host::Ref<Host::SceneObject>& ownRoot);
void DestroyOwnRoot(Host::Ref<Host::SceneObject>& ownRoot);

}  // namespace ReplayHands

class ReplayHud : public Host::Cloneable<ReplayHud>, public IHud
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
    // A copy is a fresh HUD: its parts are made by CreateComponents.
    ReplayHud(const ReplayHud& other);
    ~ReplayHud() override;

    // The HUD added to its template's object with its parts; the object owns it, the returned pointer
    // does not.
    static std::shared_ptr<IHud> Make(Host::SceneObject& hudObject);
    // The parts in their order, then the notched screen's edges.
    void CreateComponents();

    Host::SceneObject* RootObj() override { return &Owner(); }
    ClientBattleRenderer* Renderer() override { return mRenderer; }
    BattlePlayer* Player() override { return mPlayer; }
    Host::Component* Behaviour() override { return this; }
    HudIcon* Icon() override { return mIcon; }
    void Show(bool show) override;
    void StartBattle(ClientBattleRenderer* renderer) override;
    // Cancels an open stop confirmation.
    void FinishBattle() override;
    void ClearBattle() override;
    void Tick() override;
    void PlayIntroAnim(bool fastEnter, std::function<void()> onFinish) override;
    void PlayOutroAnim() override;
    void OnCardUseResult(BattlePlayer* player, const std::string& cardId, int32_t deckIndex,
                         bool succeeded) override;
    void OnSkillUseResult(BattlePlayer*, const std::string&, bool) override {}
    void OnCardRotated(BattlePlayer* player) override;
    void OnTimeRefreshAddPoint(EffectType effectType, float addPoint, float elapsed, float total) override;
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
    void ShowPointAcquiredEffectFromUI(CostType costType, int32_t point) override;
    void OnEntranceChanged(MapEntrance*) override {}
    void ShowSkillName(BattlePlayer* player, const CmdrSkillData* skillData) override;
    OstrelLib::Engine::LTickScaler* GetPointTickScaler(CostType costType, BattleTeam ownerTeam) override;
    void ShowChallengeStep(int32_t step) override;
    int32_t GetChallengeStep() override;
    void OnEffectLane(float duration, GridArea gridArea, BattleTeam battleTeam) override;

    // Only while started: the confirmation; yes stops the local simulator at once.
    void OnStopButton();
    void OnPauseButton();
    // The next speed step.
    void OnSpeedButton();
    void UpdatePlaySpeed();

    bool GameStarted() const { return mGameStarted; }
    int32_t SpeedIndex() const { return mSpeedIndex; }
    const ReplayHands::Views& PlayerDecks() const { return mPlayerDecks; }
    Nimbra::NimbraDatayard* Datayard() const;
    Host::Transform* HudObjContainer() const;

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool mGameStarted = false;
    BattleMachine* mBM = nullptr;
    BattlePlayer* mPlayer = nullptr;
    ClientBattleRenderer* mRenderer = nullptr;
    Host::Ref<Host::SceneObject> mHudObjContainer;
    Host::Ref<Simulator> mSimulator;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Host::SceneObject> mOwnBindingRoot;
    std::unique_ptr<HudComponentContainer> mHudComps;
    HudIcon* mIcon = nullptr;
    HudUtil* mUtil = nullptr;
    HudEffect* mEffect = nullptr;
    HudMessageWidget* mMessageWidget = nullptr;
    HudTimeWidget* mTimeWidget = nullptr;
    HudScoreWidget* mScoreWidget = nullptr;
    HudTotalWarModeWidget* mTotalWarModeWidget = nullptr;
    HudChallengeModeWidget* mChallengeModeWidget = nullptr;
    ReplayHands::Views mPlayerDecks;
    int32_t mSpeedIndex = 0;
};

}  // namespace Torka
