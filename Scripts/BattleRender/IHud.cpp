/*
 * Places HUD elements over points of the battlefield, converts between world, screen, UI and field
 * coordinates, records HUD calls as text, and chooses the HUD that a battle uses. Attached
 * elements are kept by world object, placed once when added and moved again on each update; their
 * positions run from world space through the screen into the local space of the UI container.
 * Those conversions read two cameras shared by the whole process, so SetupCamera has to come
 * first, and without the cameras they fall back to simpler results. Setup hides the previous HUD,
 * picks a kind from the renderer's mode and makes it through the installed hooks, or falls back to
 * the recording HUD. The current HUD is dropped on the next query once the component behind it is
 * gone.
 */
#include "Scripts/BattleRender/IHud.h"

#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/Camera.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/World.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/Share/CellParsers.h"

#include <fmt/format.h>

namespace Torka {

// ---- HudComponentContainer ----

Host::SceneObject* HudComponentContainer::RootObjOf(IHud* hud)
{
    return hud != nullptr ? hud->RootObj() : nullptr;
}

// This and the three methods below pass the call on to the components in the order the container
// holds them.
void HudComponentContainer::Begin()
{
    for (const auto& comp : mComponents)
        comp->Begin();
}

void HudComponentContainer::Update(float deltaTime)
{
    for (const auto& comp : mComponents)
        comp->Update(deltaTime);
}

void HudComponentContainer::Tick()
{
    for (const auto& comp : mComponents)
        comp->Tick();
}

void HudComponentContainer::Finish()
{
    for (const auto& comp : mComponents)
        comp->Finish();
}

// ---- HudIcon ----

void HudIcon::Init()
{
    // Old attachments go even when the container already exists, so a repeated Init starts with
    // nothing to follow.
    mAttachedUI.clear();
    if (mUIContainer != nullptr || mHudObj == nullptr)
        return;
    // A HUD object without one (its template missing) gets an empty one, so that the end of a battle
    // destroys only what was put into it.
    Host::SceneObject* container = mHudObj->Find("UIContainer");
    // An existing "UIContainer" child is reused, so what it already holds will also be destroyed
    // by Finish.
    if (container == nullptr)
        container = &mHudObj->GetScene().CreateObject("UIContainer", mHudObj);
    mUIContainer = &container->GetTransform();
}

namespace {

// WorldToUIContainer for one frame, for many points: the world camera's matrices, and the container's
// local position of a screen point, which is affine in it (the UI camera's plane at depth 0, then the
// container's inverse), taken from three screen points.
struct ContainerMapping
{
    explicit ContainerMapping(const HudIcon& icon)
    {
        world = HudCoord::WorldCamera();
        // With a camera or the container missing, fast stays false and Map takes the slower route,
        // which has its own fallbacks.
        if (world == nullptr || HudCoord::UICamera() == nullptr || icon.UIContainer() == nullptr)
            return;
        view = world->WorldToCameraMatrix();
        projection = world->ProjectionMatrix();
        const Host::Transform& container = *icon.UIContainer();
        const auto at = [&](float x, float y) {
            Host::Camera* ui = HudCoord::UICamera();
            Host::Vector3 uiWorld = ui->ScreenToWorldPoint({x, y, 0});
            // Depth is dropped before the inverse transform, as WorldToTransform does; the two
            // must stay in step, or elements would jump between their first placement and the next
            // update.
            uiWorld.z = 0;
            return container.InverseTransformPoint(uiWorld);
        };
        // alongX and alongY are the local steps for one pixel. If (0, 0) lands at local x -400 and
        // (1, 0) at -399, alongX.x is 1, and with alongY.x 0 a screen x of 500 gives -400 + 500 =
        // 100.
        origin = at(0, 0);
        alongX = at(1, 0) - origin;
        alongY = at(0, 1) - origin;
        fast = true;
    }
    Host::Vector3 Map(const HudIcon& icon, Host::Vector3 worldPosition) const
    {
        if (!fast)
            return icon.WorldToUIContainer(worldPosition);
        const Host::Vector3 v = view.MultiplyPoint3x4(worldPosition);
        const Host::Vector4 clip = projection.Multiply(Host::Vector4(v, 1));
        // A zero w would divide by zero, so such a point is projected as if w were 1.
        const float w = clip.w != 0 ? clip.w : 1;
        // Clip space -1 to 1 becomes 0 to the pixel width. With clip.x 1, w 2 and a width of 800:
        // 0.5 * 0.5 + 0.5 = 0.75, so x is 600.
        const float x = (clip.x / w * 0.5f + 0.5f) * static_cast<float>(world->PixelWidth());
        const float y = (clip.y / w * 0.5f + 0.5f) * static_cast<float>(world->PixelHeight());
        Host::Vector3 local = origin + alongX * x + alongY * y;
        local.z = 0;
        return local;
    }

    const Host::Camera* world = nullptr;
    bool fast = false;
    Host::Matrix4x4 view;
    Host::Matrix4x4 projection;
    Host::Vector3 origin;
    Host::Vector3 alongX;
    Host::Vector3 alongY;
};

}  // namespace

void HudIcon::Update(float /*deltaTime*/)
{
    // With nothing attached, the cameras and matrices are not touched at all.
    if (mAttachedUI.empty())
        return;
    // Built once per update and shared by all entries, so the matrices and the three sample points
    // are not computed again for each element.
    const ContainerMapping mapping(*this);
    for (auto it = mAttachedUI.begin(); it != mAttachedUI.end();) {
        // Either object may have been destroyed since it was attached. This test must come before
        // the raw transform pointers in ui are used, since they do not tell when their object is
        // gone.
        if (!it->second.world || !it->second.element) {
            it = mAttachedUI.erase(it);
            continue;
        }
        const AttachedUI& ui = it->second.ui;
        // WorldOffset is in the world object's own space, so it turns and scales with it, while
        // UIOffset is added in container space. The mapped z is 0, so the element's depth comes
        // from UIOffset.z.
        ui.UITm->SetLocalPosition(mapping.Map(*this, ui.WorldTm->TransformPoint(ui.WorldOffset)) +
                                  ui.UIOffset);
        ++it;
    }
}

void HudIcon::Finish()
{
    // Entries are cleared before their elements are destroyed, so a later Update has nothing left
    // to follow.
    mAttachedUI.clear();
    if (mUIContainer == nullptr)
        return;
    Host::SceneObject& container = mUIContainer->Owner();
    // Counting down keeps the remaining indices valid even if a destroyed child leaves the list at
    // once.
    for (int32_t i = container.ChildCount() - 1; i >= 0; --i) {
        Host::SceneObject& child = container.GetChild(i);
        child.GetScene().Destroy(child);
    }
}

// Places one element through WorldToUIContainer, without building a ContainerMapping, which pays
// off for many points.
void HudIcon::Place(const AttachedUI& ui) const
{
    ui.UITm->SetLocalPosition(WorldToUIContainer(ui.WorldTm->TransformPoint(ui.WorldOffset)) + ui.UIOffset);
}

void HudIcon::AddAttachedUI(const AttachedUI& ui)
{
    if (ui.WorldTm == nullptr || ui.UITm == nullptr)
        return;
    // The parent is set before placing, because the position written next is local to the
    // container.
    if (mUIContainer != nullptr)
        ui.UITm->Owner().SetParent(&mUIContainer->Owner(), false);
    // Placed at once, so the element does not wait at its old position for the next Update.
    Place(ui);
    const Host::SceneObject* key = &ui.WorldTm->Owner();
    // The world object is the key, so attaching a second element to it replaces the first entry.
    // The first element is then no longer moved, but it stays in the container until Finish
    // destroys its children.
    mAttachedUI.insert_or_assign(key, Attached{ui, &ui.WorldTm->Owner(), &ui.UITm->Owner()});
}

// Ends the following only: the UI element is not destroyed and keeps its last position.
void HudIcon::RemoveAttachedUI(const Host::SceneObject* worldObj)
{
    mAttachedUI.erase(worldObj);
}

Host::Vector3 HudIcon::UIToUIContainer(Host::Vector3 uiPosition) const
{
    return mUIContainer != nullptr ? mUIContainer->InverseTransformPoint(uiPosition) : uiPosition;
}

// A single alignment: nothing is stored, so Update will not move this element when the world point
// moves on screen.
void HudIcon::AlignToUI(Host::Transform& ui, Host::Vector3 worldPosition, Host::Vector3 uiOffset) const
{
    if (mUIContainer != nullptr)
        ui.Owner().SetParent(&mUIContainer->Owner(), false);
    ui.SetLocalPosition(WorldToUIContainer(worldPosition) + uiOffset);
}

Host::Vector3 HudIcon::WorldToUIContainer(Host::Vector3 worldPosition) const
{
    Host::Camera* world = HudCoord::WorldCamera();
    Host::Camera* ui = HudCoord::UICamera();
    // Without both cameras there is no screen to go through, so the world position comes back
    // unchanged.
    if (world == nullptr || ui == nullptr)
        return worldPosition;
    if (mUIContainer != nullptr) {
        Host::Vector3 local = HudCoord::WorldToTransform(*mUIContainer, worldPosition);
        local.z = 0;
        return local;
    }
    // With no container to be local to, the result is a position in the UI's world space.
    Host::Vector3 screen = world->WorldToScreenPoint(worldPosition);
    screen.z = 0;
    return ui->ScreenToWorldPoint(screen);
}

// ---- HudCoord ----

namespace HudCoord {

namespace {
struct Cameras
{
    Host::Ref<Host::Camera> world;
    Host::Ref<Host::Camera> ui;
};
// Built on first use and shared by the process, so a new SetupCamera call changes the conversions
// of every HUD at once.
Cameras& C()
{
    static Cameras cameras;
    return cameras;
}
}  // namespace

void SetupCamera(Host::Camera* worldCamera, Host::Camera* uiCamera)
{
    C().world = Host::Ref<Host::Camera>(worldCamera);
    C().ui = Host::Ref<Host::Camera>(uiCamera);
}

Host::Camera* WorldCamera()
{
    return C().world.Get();
}

Host::Camera* UICamera()
{
    return C().ui.Get();
}

// Goes through the UI camera, so the transform must belong to the UI; without that camera the
// world position is returned in place of a screen point.
Host::Vector3 TransformToScreen(const Host::Transform& transform, Host::Vector3 localPosition)
{
    const Host::Vector3 world = transform.TransformPoint(localPosition);
    Host::Camera* ui = UICamera();
    return ui != nullptr ? ui->WorldToScreenPoint(world) : world;
}

Host::Vector3 ScreenToFloor(Host::Vector3 screenPoint)
{
    Host::Camera* world = WorldCamera();
    if (world == nullptr)
        return {};
    // A screen point that meets no ground gives the origin, the same result as a missing camera,
    // so callers cannot tell either from a real hit at the origin.
    return world->ScreenPointToGround(screenPoint).value_or(Host::Vector3());
}

// The floor point of ScreenToFloor in field coordinates; a miss therefore yields the field
// position of the world origin.
OstrelLib::LVector2 ScreenToField(Host::Vector3 screenPoint)
{
    const Host::Vector3 floor = ScreenToFloor(screenPoint);
    return OstrelLib::LVector2(MapConvert::ToField(OstrelLib::LVector3(floor.x, floor.y, floor.z)));
}

Host::Vector3 ScreenToTransform(const Host::Transform& target, Host::Vector3 screenPoint)
{
    Host::Camera* ui = UICamera();
    screenPoint.z = 0;
    const Host::Vector3 world = ui != nullptr ? ui->ScreenToWorldPoint(screenPoint) : screenPoint;
    return target.InverseTransformPoint(world);
}

Host::Vector3 WorldToTransform(const Host::Transform& target, Host::Vector3 worldPosition)
{
    Host::Camera* world = WorldCamera();
    Host::Camera* ui = UICamera();
    // Without both cameras the position is taken as already being in the target's world and is
    // only made local.
    if (world == nullptr || ui == nullptr)
        return target.InverseTransformPoint(worldPosition);
    Host::Vector3 screen = world->WorldToScreenPoint(worldPosition);
    // The screen depth measures distance from the world camera and means nothing to the UI camera,
    // so it is cleared before the second conversion.
    screen.z = 0;
    Host::Vector3 uiWorld = ui->ScreenToWorldPoint(screen);
    uiWorld.z = 0;
    return target.InverseTransformPoint(uiWorld);
}

// The widget's local position is read as local to the HUD's container, so the widget must be its
// direct child. Without a container that position is taken as a screen point.
OstrelLib::LVector2 FieldUnder(const HudIcon& hud, const Host::Transform& widget)
{
    const Host::Vector3 local = widget.LocalPosition();
    return ScreenToField(hud.mUIContainer != nullptr ? TransformToScreen(*hud.mUIContainer, local) : local);
}

}  // namespace HudCoord

// ---- RecordingBattleHud ----

namespace {

const char* TeamName(BattleTeam team)
{
    return team == BattleTeam::blue ? "blue" : team == BattleTeam::red ? "red" : "none";
}

// -1 stands for no player in the recorded lines.
int32_t PlayerIndex(const BattlePlayer* player)
{
    return player != nullptr ? player->Index() : -1;
}

}  // namespace

// The root is the icon's container object, so it is null while the icon has no container.
Host::SceneObject* RecordingBattleHud::RootObj()
{
    return mIcon.mUIContainer != nullptr ? &mIcon.mUIContainer->Owner() : nullptr;
}

BattlePlayer* RecordingBattleHud::Player()
{
    return mRenderer != nullptr ? mRenderer->Player() : nullptr;
}

void RecordingBattleHud::Show(bool show)
{
    Calls.Record(show ? "Show" : "Hide");
}

void RecordingBattleHud::StartBattle(ClientBattleRenderer* renderer)
{
    mRenderer = renderer;
    Calls.Record("StartBattle");
}

void RecordingBattleHud::FinishBattle()
{
    Calls.Record("FinishBattle");
}

void RecordingBattleHud::ClearBattle()
{
    Calls.Record("ClearBattle");
}

// Ticks are counted rather than recorded, which keeps the call list from growing with battle
// length.
void RecordingBattleHud::Tick()
{
    ++TickCount;
}

void RecordingBattleHud::PlayIntroAnim(bool fastEnter, std::function<void()> onFinish)
{
    Calls.Record(fmt::format("PlayIntroAnim {}", fastEnter));
    // There is no animation to wait for, so the callback runs before this method returns. The call
    // is recorded first, so whatever the callback records comes after it.
    if (onFinish)
        onFinish();
}

void RecordingBattleHud::PlayOutroAnim()
{
    Calls.Record("PlayOutroAnim");
}

void RecordingBattleHud::SetRemainTime(float remainSec)
{
    Calls.Record(fmt::format("SetRemainTime {}", remainSec));
}

// Blue with a score of 2 is recorded as "SetScore blue 2".
void RecordingBattleHud::SetScore(BattleTeam team, int32_t score)
{
    Calls.Record(fmt::format("SetScore {} {}", TeamName(team), score));
}

void RecordingBattleHud::ShowSystemMessage(const std::string& msg, std::function<void()> onFinish,
                                           bool isShowIcon, float duration)
{
    Calls.Record(fmt::format("ShowSystemMessage {}{} {}", msg, isShowIcon ? " icon" : "", duration));
    // Called at once whatever the duration, so code waiting for the message to end goes on within
    // the same call.
    if (onFinish)
        onFinish();
}

void RecordingBattleHud::ShowSystemMessage(const std::string& topMsg, const std::string& bottomMsg,
                                           float duration)
{
    Calls.Record(fmt::format("ShowSystemMessage {} / {} {}", topMsg, bottomMsg, duration));
}

void RecordingBattleHud::ShowNotify(const std::string& msg, OstrelLib::LVector2 relavantTouchPos,
                                    float duration)
{
    Calls.Record(
        fmt::format("ShowNotify {} ({}, {}) {}", msg, relavantTouchPos.X, relavantTouchPos.Y, duration));
}

void RecordingBattleHud::ShowNetworkWarning(float duration)
{
    Calls.Record(fmt::format("ShowNetworkWarning {}", duration));
}

void RecordingBattleHud::ShowDoubleMP(bool show)
{
    Calls.Record(fmt::format("ShowDoubleMP {}", show));
}

void RecordingBattleHud::ShowSuddenDeath(bool show)
{
    Calls.Record(fmt::format("ShowSuddenDeath {}", show));
}

void RecordingBattleHud::ShowChallengeStep(int32_t step)
{
    mChallengeStep = step;
    Calls.Record(fmt::format("ShowChallengeStep {}", step));
}

void RecordingBattleHud::OnCardUseResult(BattlePlayer* player, const std::string& cardId, int32_t deckIndex,
                                         bool succeeded)
{
    Calls.Record(
        fmt::format("OnCardUseResult {} {} {} {}", PlayerIndex(player), cardId, deckIndex, succeeded));
}

void RecordingBattleHud::OnSkillUseResult(BattlePlayer* player, const std::string& skillId, bool succeeded)
{
    Calls.Record(fmt::format("OnSkillUseResult {} {} {}", PlayerIndex(player), skillId, succeeded));
}

void RecordingBattleHud::OnCardRotated(BattlePlayer* player)
{
    Calls.Record(fmt::format("OnCardRotated {}", PlayerIndex(player)));
}

void RecordingBattleHud::OnTimeRefreshAddPoint(EffectType effectType, float addPoint, float elapsed,
                                               float total)
{
    Calls.Record(fmt::format("OnTimeRefreshAddPoint {} {} {} {}",
                             OstrelLib::LEnum<EffectType>::ToString(effectType), addPoint, elapsed, total));
}

void RecordingBattleHud::ShowPointAcquiredEffect(ActorComp* actor, CostType costType, int32_t point)
{
    // A missing actor is recorded with key 0.
    Calls.Record(fmt::format("ShowPointAcquiredEffect {} {} {}", actor != nullptr ? actor->FieldKey : 0,
                             OstrelLib::LEnum<CostType>::ToString(costType), point));
}

void RecordingBattleHud::ShowPointAcquiredEffectFromUI(CostType costType, int32_t point)
{
    Calls.Record(fmt::format("ShowPointAcquiredEffectFromUI {} {}",
                             OstrelLib::LEnum<CostType>::ToString(costType), point));
}

void RecordingBattleHud::OnEntranceChanged(MapEntrance* /*entrance*/)
{
    Calls.Record("OnEntranceChanged");
}

void RecordingBattleHud::ShowSkillName(BattlePlayer* player, const CmdrSkillData* /*skillData*/)
{
    Calls.Record(fmt::format("ShowSkillName {}", PlayerIndex(player)));
}

void RecordingBattleHud::OnEffectLane(float duration, GridArea gridArea, BattleTeam battleTeam)
{
    Calls.Record(fmt::format("OnEffectLane {} {} {}", duration,
                             OstrelLib::LEnum<GridArea>::ToString(gridArea), TeamName(battleTeam)));
}

void RecordingBattleHud::SetCurrentRound()
{
    Calls.Record("SetCurrentRound");
}

void RecordingBattleHud::SetRoundClear()
{
    Calls.Record("SetRoundClear");
}

void RecordingBattleHud::MarkChangeTarget(ActorComp* actor)
{
    Calls.Record(fmt::format("MarkChangeTarget {}", actor != nullptr ? actor->FieldKey : 0));
}

void RecordingBattleHud::Deselect()
{
    Calls.Record("Deselect");
}

// ---- HudContext ----

namespace HudContext {

namespace {
struct State
{
    Hooks hooks;
    std::shared_ptr<IHud> current;
    Host::Ref<Host::Component> behaviour;  // the current HUD's component, when it is one
    // An empty behaviour reference has two meanings: the HUD never was a component, or its
    // component was destroyed. This flag, set when the HUD became current, tells them apart.
    bool isComponent = false;
    Host::Ref<Host::SceneObject> held;  // the replay, spectator or tank-ace HUD's object
};
State& St()
{
    static State state;
    return state;
}

const std::shared_ptr<IHud>& SetCurrent(std::shared_ptr<IHud> hud)
{
    State& st = St();
    st.current = std::move(hud);
    // Read from st.current because the parameter has been moved from. A null HUD clears the
    // reference and the flag as well.
    st.behaviour = st.current ? st.current->Behaviour() : nullptr;
    st.isComponent = st.behaviour.Get() != nullptr;
    return st.current;
}

// The current HUD, let go once it was a component destroyed with its object (its world gone).
IHud* LiveCurrent()
{
    State& st = St();
    // A HUD that is no component is never dropped here; it stays until another one is set.
    if (st.isComponent && !st.behaviour)
        SetCurrent(nullptr);
    return st.current.get();
}

// The template of a kind under the UI root ("Widgets"), inactive; an empty object of its name when the
// template is missing, so that the maker still gets an object.
Host::SceneObject& MakeHudObject(const std::string& name)
{
    Host::Scene& scene = Host::World::Current().GetScene();
    Host::SceneObject* widgets = scene.Find("Widgets");
    Host::Transform* parent = widgets != nullptr ? &widgets->GetTransform() : nullptr;
    Host::SceneObject* object = OstrelLib::LUtil::Instantiate("Widgets/" + name, parent);
    if (object == nullptr) {
        object = &scene.CreateObject(name, parent != nullptr ? &parent->Owner() : nullptr);
    }
    object->SetActive(false);
    return *object;
}
}  // namespace

// Replaces the whole set of hooks. The current HUD is not rebuilt; the next Setup or HideHud reads
// the new ones.
void SetHooks(Hooks hooks)
{
    St().hooks = std::move(hooks);
}

const Hooks& GetHooks()
{
    return St().hooks;
}

IHud* Current()
{
    return LiveCurrent();
}

Host::SceneObject* HeldHudObject()
{
    return St().held.Get();
}

void HideHud()
{
    State& st = St();
    // When the main hook is set, the HUD it returns is hidden and the current one gets no Show
    // call; a current replay or watching HUD disappears because its held object is destroyed
    // below.
    if (st.hooks.MainHud) {
        if (const std::shared_ptr<IHud> main = st.hooks.MainHud())
            main->Show(false);
    } else if (IHud* current = LiveCurrent()) {
        current->Show(false);
    }
    if (Host::SceneObject* held = st.held.Get())
        held->GetScene().Destroy(*held);
    // The current HUD itself is not reset here, so Current can still return it until Setup
    // replaces it or its component is found gone.
    st.held = nullptr;
}

std::shared_ptr<IHud> Setup(ClientBattleRenderer* renderer)
{
    // Must run before a new object is held: storing the new one would lose the reference to the
    // old object, which would then never be destroyed here.
    HideHud();
    State& st = St();
    using Kind = RecordingBattleHud::Kind;
    // A null renderer gives the main HUD. If several modes are set, replay wins over watching, and
    // watching over dozadiRid.
    Kind kind = Kind::main;
    if (renderer != nullptr && renderer->ReplayMode())
        kind = Kind::replay;
    else if (renderer != nullptr && renderer->WatchingMode())
        kind = Kind::watching;
    else if (renderer != nullptr && renderer->DozadiRidMode())
        kind = Kind::dozadiRid;
    struct Maker
    {
        const char* templ;
        // Points at the hook in the static state, so nothing is copied; it is null for the main
        // kind.
        const std::function<std::shared_ptr<IHud>(Host::SceneObject&)>* make;
    };
    const Maker maker = kind == Kind::replay      ? Maker{"Hud_Replay", &st.hooks.MakeReplayHud}
                        : kind == Kind::watching  ? Maker{"Hud_Watch", &st.hooks.MakeWatchingHud}
                        : kind == Kind::dozadiRid ? Maker{"Hud_DozadiRid", &st.hooks.MakeDozadiRidHud}
                                                  : Maker{nullptr, nullptr};
    if (maker.make != nullptr && *maker.make) {
        Host::SceneObject& object = MakeHudObject(maker.templ);
        // Held before the maker runs, so the next HideHud destroys the object even if the maker
        // returns no HUD.
        st.held = &object;
        return SetCurrent((*maker.make)(object));
    }
    // The main HUD's object is not held, so HideHud hides it and leaves it alive for the next
    // battle. If the hook returns null, there is no current HUD.
    if (kind == Kind::main && st.hooks.MainHud)
        return SetCurrent(st.hooks.MainHud());
    Host::SceneObject* widgets = Host::World::Current().GetScene().Find("Widgets");
    // Reached when the hook for the chosen kind is not set: the battle still gets a HUD, which
    // records its calls under that kind.
    return SetCurrent(
        std::make_shared<RecordingBattleHud>(kind, widgets != nullptr ? &widgets->GetTransform() : nullptr));
}

}  // namespace HudContext

}  // namespace Torka
