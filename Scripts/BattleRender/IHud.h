// What the battle presentation asks of the battle HUD: the battle's life, scores, messages and notices,
// card and skill results, point effects and lanes, and the world-anchored UI container (HudIcon). A HUD
// is built of HudComponents held by a HudComponentContainer, which fans every lifecycle call out to them.
// HudContext::Setup picks the HUD of a battle: the screens install the main HUD and the makers of the
// other kinds; without them a RecordingBattleHud stands in for every kind and records each call in order.
#pragma once

#include "Externals/OstrelLib/CallLog.h"
#include "Externals/OstrelLib/LVector.h"
#include "Host/HostMath.h"
#include "Host/Object.h"
#include "Scripts/Battle/BattleEnums.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Host {
class Camera;
class Component;
class SceneObject;
class Transform;
}  // namespace Host
namespace OstrelLib::Engine {
class LTickScaler;
}

namespace Torka {

class ActorComp;
class BattlePlayer;
class ClientBattleRenderer;
class MapEntrance;
struct CmdrSkillData;

class IHud;

// The base of every HUD component: its HUD and the HUD's root object, set by the container that adds it. Each
// lifecycle operation does nothing unless the component overrides it.
class HudComponent
{
public:
    virtual ~HudComponent() = default;

    virtual void Init() {}
    virtual void Init(const std::any& /*initParam*/) {}
    virtual void Begin() {}
    virtual void Update(float /*deltaTime*/) {}
    virtual void Tick() {}
    virtual void Finish() {}

    IHud* mHud = nullptr;
    Host::SceneObject* mHudObj = nullptr;
};

// The components of one HUD, owned for the HUD's whole life, in the order they were added; each fan-out runs
// them in that order, and a component that throws stops it and reaches the caller.
class HudComponentContainer
{
public:
    explicit HudComponentContainer(IHud* hud) : mHud(hud) {}

    // A new component, appended, bound to the HUD and its root object, then Init() run.
    template <class T> T& Add()
    {
        T& comp = Append<T>();
        comp.Init();
        return comp;
    }
    // The same with Init(initParam) in place of Init().
    template <class T> T& Add(std::any initParam)
    {
        T& comp = Append<T>();
        comp.Init(initParam);
        return comp;
    }
    // The first component that is a T, or none.
    template <class T> T* Get() const
    {
        for (const auto& comp : mComponents)
            if (T* t = dynamic_cast<T*>(comp.get()))
                return t;
        return nullptr;
    }
    void Begin();
    void Update(float deltaTime);
    void Tick();
    void Finish();

    const std::vector<std::unique_ptr<HudComponent>>& Components() const { return mComponents; }

private:
    template <class T> T& Append()
    {
        static_assert(std::is_base_of_v<HudComponent, T>);
        auto comp = std::make_unique<T>();
        T& ref = *comp;
        mComponents.push_back(std::move(comp));
        ref.mHud = mHud;
        ref.mHudObj = RootObjOf(mHud);
        return ref;
    }
    static Host::SceneObject* RootObjOf(IHud* hud);

    IHud* mHud;
    std::vector<std::unique_ptr<HudComponent>> mComponents;
};

// A UI element placed over a point that follows a transform: the point WorldOffset in the followed
// transform's space, put into the container, plus UIOffset.
struct AttachedUI
{
    Host::Transform* WorldTm = nullptr;
    Host::Transform* UITm = nullptr;
    Host::Vector3 WorldOffset;
    Host::Vector3 UIOffset;
};

// The world-anchored UI container: UI objects that follow a point of the battlefield live under it (the
// child "UIContainer" of the HUD's root object, when a HUD adds it without one). Attached elements are
// moved with their followed transforms every frame.
class HudIcon : public HudComponent
{
public:
    explicit HudIcon(Host::Transform* uiContainer = nullptr) : mUIContainer(uiContainer) {}

    void Init() override;
    void Update(float deltaTime) override;
    // Forgets the attached elements and destroys every child of the container.
    void Finish() override;

    // Reparents ui into the container and places it at the world position, converted into the
    // container, plus the offset.
    void AlignToUI(Host::Transform& ui, Host::Vector3 worldPosition, Host::Vector3 uiOffset) const;
    // The world position in the container's local space (the world position itself without cameras).
    Host::Vector3 WorldToUIContainer(Host::Vector3 worldPosition) const;
    // A UI world position in the container's local space.
    Host::Vector3 UIToUIContainer(Host::Vector3 uiPosition) const;
    // Reparents the element under the container, places it at once and keeps it following; a new element
    // of the same followed object replaces the older one.
    void AddAttachedUI(const AttachedUI& ui);
    // Stops the element that follows the object (nothing for none).
    void RemoveAttachedUI(const Host::SceneObject* worldObj);
    Host::Transform* UIContainer() const { return mUIContainer; }
    std::size_t AttachedCount() const { return mAttachedUI.size(); }

    Host::Transform* mUIContainer = nullptr;

private:
    struct Attached
    {
        AttachedUI ui;
        Host::Ref<Host::SceneObject> world;  // the followed transform's object
        Host::Ref<Host::SceneObject> element;
    };
    void Place(const AttachedUI& ui) const;

    std::unordered_map<const Host::SceneObject*, Attached> mAttachedUI;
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
// The field position under a screen point: ScreenToFloor, then into field units.
OstrelLib::LVector2 ScreenToField(Host::Vector3 screenPoint);
// The screen point on the UI camera's plane (depth 0), in the transform's local space.
Host::Vector3 ScreenToTransform(const Host::Transform& target, Host::Vector3 screenPoint);
// A world position seen by the world camera, put on the UI camera's plane (z 0) in the transform's space.
Host::Vector3 WorldToTransform(const Host::Transform& target, Host::Vector3 worldPosition);
// The field point under a widget of the HUD's container: its local position on screen, down to the
// ground, into field units.
OstrelLib::LVector2 FieldUnder(const HudIcon& hud, const Host::Transform& widget);

}  // namespace HudCoord

class IHud
{
public:
    virtual ~IHud() = default;

    // The HUD's root object (its components live under it), the battle's renderer and local player (from
    // StartBattle on) and the component its components run delayed calls and routines on.
    virtual Host::SceneObject* RootObj() = 0;
    virtual ClientBattleRenderer* Renderer() = 0;
    virtual BattlePlayer* Player() = 0;
    virtual Host::Component* Behaviour() = 0;
    virtual HudIcon* Icon() = 0;
    virtual void Show(bool show) = 0;
    virtual void StartBattle(ClientBattleRenderer* renderer) = 0;
    virtual void FinishBattle() = 0;
    virtual void ClearBattle() = 0;
    virtual void Tick() = 0;
    virtual void PlayIntroAnim(bool fastEnter, std::function<void()> onFinish) = 0;
    virtual void PlayOutroAnim() = 0;
    virtual void OnCardUseResult(BattlePlayer* player, const std::string& cardId, int32_t deckIndex,
                                 bool succeeded) = 0;
    virtual void OnSkillUseResult(BattlePlayer* player, const std::string& skillId, bool succeeded) = 0;
    virtual void OnCardRotated(BattlePlayer* player) = 0;
    virtual void OnTimeRefreshAddPoint(EffectType effectType, float addPoint, float elapsed, float total) = 0;
    virtual void SetRemainTime(float remainSec) = 0;
    virtual void ShowDoubleMP(bool show) = 0;
    virtual void ShowSuddenDeath(bool show) = 0;
    // A duration of 0 or less leaves the display time to the HUD.
    virtual void ShowSystemMessage(const std::string& msg, std::function<void()> onFinish, bool isShowIcon,
                                   float duration) = 0;
    virtual void ShowSystemMessage(const std::string& topMsg, const std::string& bottomMsg,
                                   float duration) = 0;
    virtual void ShowNotify(const std::string& msg, OstrelLib::LVector2 relavantTouchPos, float duration) = 0;
    virtual void ShowNetworkWarning(float duration) = 0;
    virtual void SetScore(BattleTeam team, int32_t score) = 0;
    virtual void ShowPointAcquiredEffect(ActorComp* actor, CostType costType, int32_t point) = 0;
    virtual void ShowPointAcquiredEffectFromUI(CostType costType, int32_t point) = 0;
    virtual void OnEntranceChanged(MapEntrance* entrance) = 0;
    virtual void ShowSkillName(BattlePlayer* player, const CmdrSkillData* skillData) = 0;
    // The pulse of the point gauge of that cost for the local player's team; none for another team or
    // a HUD without such a gauge.
    virtual OstrelLib::Engine::LTickScaler* GetPointTickScaler(CostType costType, BattleTeam ownerTeam) = 0;
    virtual void ShowChallengeStep(int32_t step) = 0;
    // The step shown last.
    virtual int32_t GetChallengeStep() = 0;
    virtual void OnEffectLane(float duration, GridArea gridArea, BattleTeam battleTeam) = 0;
};

// The tank-ace HUD's control: its target mark.
class IDozadiRidControl
{
public:
    virtual ~IDozadiRidControl() = default;
    virtual void MarkChangeTarget(ActorComp* actor) = 0;
    // The actor the mark holds, or none.
    virtual ActorComp* MarkedActor() const = 0;
};

// The tank-ace HUD: the HUD with the current round and its control.
class IDozadiRidHud : public IHud
{
public:
    virtual void SetCurrentRound() = 0;
    virtual void SetRoundClear() = 0;
    virtual IDozadiRidControl* ControlInterface() = 0;
};

// What the presentation asks of the main HUD's touch control: drop the selected card or skill.
class IHudTouchControl
{
public:
    virtual ~IHudTouchControl() = default;
    virtual void Deselect() = 0;
};

// The main HUD of a player in battle (not the replay, spectator or tank-ace HUD): its touch control,
// none on the other kinds.
class IMainHud
{
public:
    virtual ~IMainHud() = default;
    virtual IHudTouchControl* TouchControl() = 0;
};

// Every HUD kind until the HUD exists: each call recorded as one line, in order. A system message's
// finish action runs at once (the message is shown and over), so a chain of messages is recorded whole.
class RecordingBattleHud : public IDozadiRidHud,
                           public IDozadiRidControl,
                           public IMainHud,
                           public IHudTouchControl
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

    // The icon container's object; the renderer and its player from StartBattle on; no behaviour.
    Host::SceneObject* RootObj() override;
    ClientBattleRenderer* Renderer() override { return mRenderer; }
    BattlePlayer* Player() override;
    Host::Component* Behaviour() override { return nullptr; }
    void Show(bool show) override;
    void StartBattle(ClientBattleRenderer* renderer) override;
    void FinishBattle() override;
    void ClearBattle() override;
    void Tick() override;
    void PlayIntroAnim(bool fastEnter, std::function<void()> onFinish) override;
    void PlayOutroAnim() override;
    void SetRemainTime(float remainSec) override;
    // No gauges: none.
    OstrelLib::Engine::LTickScaler* GetPointTickScaler(CostType, BattleTeam) override { return nullptr; }
    int32_t GetChallengeStep() override { return mChallengeStep; }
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
    IDozadiRidControl* ControlInterface() override { return this; }
    void MarkChangeTarget(ActorComp* actor) override;
    // A recording has no mark: the run's retarget sees only the ace's own target.
    ActorComp* MarkedActor() const override { return nullptr; }
    // The touch control of the main kind only.
    IHudTouchControl* TouchControl() override { return mKind == Kind::main ? this : nullptr; }
    void Deselect() override;

    Kind GetKind() const { return mKind; }
    // The calls other than Tick (one a tick would drown the rest); TickCount counts those.
    OstrelLib::CallLog Calls;
    int32_t TickCount = 0;

private:
    Kind mKind;
    HudIcon mIcon;
    ClientBattleRenderer* mRenderer = nullptr;
    int32_t mChallengeStep = 0;
};

namespace HudContext {

// What the screens give the presentation (which cannot include them): the main HUD layer and the makers
// of the replay, spectator and tank-ace HUDs, each given its fresh template object. A hook left empty
// makes a RecordingBattleHud of that kind.
struct Hooks
{
    std::function<std::shared_ptr<IHud>()> MainHud;
    std::function<std::shared_ptr<IHud>(Host::SceneObject& hudObject)> MakeReplayHud;
    std::function<std::shared_ptr<IHud>(Host::SceneObject& hudObject)> MakeWatchingHud;
    std::function<std::shared_ptr<IHud>(Host::SceneObject& hudObject)> MakeDozadiRidHud;
};
void SetHooks(Hooks hooks);
const Hooks& GetHooks();

// Hides the previous battle's HUD and gives this battle's: a replay HUD in replay mode, else a
// spectator HUD in watching mode, else a tank-ace HUD in tank-ace mode, else the main HUD. The order of
// the tests decides when several modes are set.
std::shared_ptr<IHud> Setup(ClientBattleRenderer* renderer);
// Hides the main HUD and destroys the replay, spectator or tank-ace HUD object still held.
void HideHud();
// The HUD the last Setup gave, or none; none once a HUD that is a component has been destroyed with
// its object.
IHud* Current();
// The object of the replay, spectator or tank-ace HUD of the current battle, or none.
Host::SceneObject* HeldHudObject();

}  // namespace HudContext

}  // namespace Torka
