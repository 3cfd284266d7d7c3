// What the battle presentation asks of the battle HUD: the battle's life, scores, messages and notices,
// card and skill results, point effects and lanes, and the world-anchored UI container (HudIcon).
// HudContext::Setup picks the HUD of a battle; until the HUD exists a RecordingBattleHud stands in for
// every kind and records each call in order.
#pragma once

#include "Externals/OstrelLib/LVector.h"
#include "Host/HostMath.h"
#include "Scripts/Battle/BattleEnums.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class Camera;
class Transform;
}  // namespace Host

namespace Torka {

class ActorComp;
class BattlePlayer;
class ClientBattleRenderer;
class MapEntrance;
struct CmdrSkillData;

// The world-anchored UI container: UI objects that follow a point of the battlefield live under it.
class HudIcon
{
public:
    explicit HudIcon(Host::Transform* uiContainer = nullptr) : mUIContainer(uiContainer) {}

    // Reparents ui into the container and places it at the world position, converted into the
    // container, plus the offset.
    void AlignToUI(Host::Transform& ui, Host::Vector3 worldPosition, Host::Vector3 uiOffset) const;
    // The world position in the container's local space (the world position itself without cameras).
    Host::Vector3 WorldToUIContainer(Host::Vector3 worldPosition) const;

    Host::Transform* mUIContainer = nullptr;
};

// The cameras of every HUD coordinate conversion.
namespace HudCoord {

void SetupCamera(Host::Camera* worldCamera, Host::Camera* uiCamera);
Host::Camera* WorldCamera();
Host::Camera* UICamera();
// The screen point of a point given in a transform's space, through the UI camera.
Host::Vector3 TransformToScreen(const Host::Transform& transform, Host::Vector3 localPosition);
// Where the world camera's ray through the screen point meets the ground plane y = 0 (the origin when
// it does not).
Host::Vector3 ScreenToFloor(Host::Vector3 screenPoint);

}  // namespace HudCoord

class IHud
{
public:
    virtual ~IHud() = default;

    virtual void Show(bool show) = 0;
    virtual void StartBattle(ClientBattleRenderer* renderer) = 0;
    virtual void FinishBattle() = 0;
    virtual void ClearBattle() = 0;
    virtual void Tick() = 0;
    virtual void PlayIntroAnim(bool fastEnter, std::function<void()> onFinish) = 0;
    virtual void PlayOutroAnim() = 0;
    virtual void SetScore(BattleTeam team, int32_t score) = 0;
    // A duration of 0 or less leaves the display time to the HUD.
    virtual void ShowSystemMessage(const std::string& msg, std::function<void()> onFinish, bool isShowIcon,
                                   float duration) = 0;
    virtual void ShowSystemMessage(const std::string& topMsg, const std::string& bottomMsg,
                                   float duration) = 0;
    virtual void ShowNotify(const std::string& msg, OstrelLib::LVector2 relavantTouchPos, float duration) = 0;
    virtual void ShowNetworkWarning(float duration) = 0;
    virtual void ShowDoubleMP(bool show) = 0;
    virtual void ShowSuddenDeath(bool show) = 0;
    virtual void ShowChallengeStep(int32_t step) = 0;
    virtual void OnCardUseResult(BattlePlayer* player, const std::string& cardId, int32_t deckIndex,
                                 bool succeeded) = 0;
    virtual void OnSkillUseResult(BattlePlayer* player, const std::string& skillId, bool succeeded) = 0;
    virtual void OnCardRotated(BattlePlayer* player) = 0;
    virtual void OnTimeRefreshAddPoint(EffectType effectType, float addPoint, float elapsed, float total) = 0;
    virtual void ShowPointAcquiredEffect(ActorComp* actor, CostType costType, int32_t point) = 0;
    virtual void ShowPointAcquiredEffectFromUI(CostType costType, int32_t point) = 0;
    virtual void OnEntranceChanged(MapEntrance* entrance) = 0;
    virtual void ShowSkillName(BattlePlayer* player, const CmdrSkillData* skillData) = 0;
    virtual void OnEffectLane(float duration, GridArea gridArea, BattleTeam battleTeam) = 0;
    virtual HudIcon* Icon() = 0;
};

// The tank-ace HUD's control: its target mark.
class DozadiRidControl
{
public:
    virtual ~DozadiRidControl() = default;
    virtual void MarkChangeTarget(ActorComp* actor) = 0;
};

// The tank-ace HUD: the HUD with the current round and its control.
class DozadiRidHud : public IHud
{
public:
    virtual void SetCurrentRound() = 0;
    virtual void SetRoundClear() = 0;
    virtual DozadiRidControl* Control() = 0;
};

// Every HUD kind until the HUD exists: each call recorded as one line, in order. A system message's
// finish action runs at once (the message is shown and over), so a chain of messages is recorded whole.
class RecordingBattleHud : public DozadiRidHud, public DozadiRidControl
{
public:
    enum class Kind
    {
        main,
        replay,
        watching,
        dozadiRid,
    };
    explicit RecordingBattleHud(Kind kind = Kind::main, Host::Transform* uiContainer = nullptr)
        : mKind(kind), mIcon(uiContainer)
    {
    }

    void Show(bool show) override;
    void StartBattle(ClientBattleRenderer* renderer) override;
    void FinishBattle() override;
    void ClearBattle() override;
    void Tick() override;
    void PlayIntroAnim(bool fastEnter, std::function<void()> onFinish) override;
    void PlayOutroAnim() override;
    void SetScore(BattleTeam team, int32_t score) override;
    void ShowSystemMessage(const std::string& msg, std::function<void()> onFinish, bool isShowIcon,
                           float duration) override;
    void ShowSystemMessage(const std::string& topMsg, const std::string& bottomMsg, float duration) override;
    void ShowNotify(const std::string& msg, OstrelLib::LVector2 relavantTouchPos, float duration) override;
    void ShowNetworkWarning(float duration) override;
    void ShowDoubleMP(bool show) override;
    void ShowSuddenDeath(bool show) override;
    void ShowChallengeStep(int32_t step) override;
    void OnCardUseResult(BattlePlayer* player, const std::string& cardId, int32_t deckIndex,
                         bool succeeded) override;
    void OnSkillUseResult(BattlePlayer* player, const std::string& skillId, bool succeeded) override;
    void OnCardRotated(BattlePlayer* player) override;
    void OnTimeRefreshAddPoint(EffectType effectType, float addPoint, float elapsed, float total) override;
    void ShowPointAcquiredEffect(ActorComp* actor, CostType costType, int32_t point) override;
    void ShowPointAcquiredEffectFromUI(CostType costType, int32_t point) override;
    void OnEntranceChanged(MapEntrance* entrance) override;
    void ShowSkillName(BattlePlayer* player, const CmdrSkillData* skillData) override;
    void OnEffectLane(float duration, GridArea gridArea, BattleTeam battleTeam) override;
    HudIcon* Icon() override { return &mIcon; }
    void SetCurrentRound() override;
    void SetRoundClear() override;
    DozadiRidControl* Control() override { return this; }
    void MarkChangeTarget(ActorComp* actor) override;

    Kind GetKind() const { return mKind; }
    // The calls other than Tick (one a tick would drown the rest); TickCount counts those.
    std::vector<std::string> Calls;
    int32_t TickCount = 0;

private:
    Kind mKind;
    HudIcon mIcon;
};

namespace HudContext {

// Hides the previous battle's HUD and gives this battle's: a replay HUD in replay mode, else a
// spectator HUD in watching mode, else a tank-ace HUD in tank-ace mode, else the main HUD.
std::shared_ptr<IHud> Setup(ClientBattleRenderer* renderer);
void HideHud();

}  // namespace HudContext

}  // namespace Torka
