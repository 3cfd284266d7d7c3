#include "Scripts/BattleRender/IHud.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Host/Camera.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/World.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"

#include <fmt/format.h>

namespace Torka {

// ---- HudIcon ----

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
    if (world == nullptr || ui == nullptr)
        return worldPosition;
    Host::Vector3 screen = world->WorldToScreenPoint(worldPosition);
    screen.z = 0;
    const Host::Vector3 uiWorld = ui->ScreenToWorldPoint(screen);
    if (mUIContainer == nullptr)
        return uiWorld;
    Host::Vector3 local = mUIContainer->InverseTransformPoint(uiWorld);
    local.z = 0;
    return local;
}

// ---- HudCoord ----

namespace HudCoord {

namespace {
struct Cameras
{
    Host::Ref<Host::Camera> world;
    Host::Ref<Host::Camera> ui;
};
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
    return world->ScreenPointToGround(screenPoint).value_or(Host::Vector3());
}

}  // namespace HudCoord

// ---- RecordingBattleHud ----

namespace {

const char* TeamName(BattleTeam team)
{
    return team == BattleTeam::blue ? "blue" : team == BattleTeam::red ? "red" : "none";
}

int32_t PlayerIndex(const BattlePlayer* player)
{
    return player != nullptr ? player->Index() : -1;
}

}  // namespace

void RecordingBattleHud::Show(bool show)
{
    Calls.push_back(show ? "Show" : "Hide");
}

void RecordingBattleHud::StartBattle(ClientBattleRenderer* /*renderer*/)
{
    Calls.push_back("StartBattle");
}

void RecordingBattleHud::FinishBattle()
{
    Calls.push_back("FinishBattle");
}

void RecordingBattleHud::ClearBattle()
{
    Calls.push_back("ClearBattle");
}

void RecordingBattleHud::Tick()
{
    ++TickCount;
}

void RecordingBattleHud::PlayIntroAnim(bool fastEnter, std::function<void()> onFinish)
{
    Calls.push_back(fmt::format("PlayIntroAnim {}", fastEnter));
    if (onFinish)
        onFinish();
}

void RecordingBattleHud::PlayOutroAnim()
{
    Calls.push_back("PlayOutroAnim");
}

void RecordingBattleHud::SetScore(BattleTeam team, int32_t score)
{
    Calls.push_back(fmt::format("SetScore {} {}", TeamName(team), score));
}

void RecordingBattleHud::ShowSystemMessage(const std::string& msg, std::function<void()> onFinish,
                                           bool isShowIcon, float duration)
{
    Calls.push_back(fmt::format("ShowSystemMessage {}{} {}", msg, isShowIcon ? " icon" : "", duration));
    if (onFinish)
        onFinish();
}

void RecordingBattleHud::ShowSystemMessage(const std::string& topMsg, const std::string& bottomMsg,
                                           float duration)
{
    Calls.push_back(fmt::format("ShowSystemMessage {} / {} {}", topMsg, bottomMsg, duration));
}

void RecordingBattleHud::ShowNotify(const std::string& msg, OstrelLib::LVector2 relavantTouchPos,
                                    float duration)
{
    Calls.push_back(
        fmt::format("ShowNotify {} ({}, {}) {}", msg, relavantTouchPos.X, relavantTouchPos.Y, duration));
}

void RecordingBattleHud::ShowNetworkWarning(float duration)
{
    Calls.push_back(fmt::format("ShowNetworkWarning {}", duration));
}

void RecordingBattleHud::ShowDoubleMP(bool show)
{
    Calls.push_back(fmt::format("ShowDoubleMP {}", show));
}

void RecordingBattleHud::ShowSuddenDeath(bool show)
{
    Calls.push_back(fmt::format("ShowSuddenDeath {}", show));
}

void RecordingBattleHud::ShowChallengeStep(int32_t step)
{
    Calls.push_back(fmt::format("ShowChallengeStep {}", step));
}

void RecordingBattleHud::OnCardUseResult(BattlePlayer* player, const std::string& cardId, int32_t deckIndex,
                                         bool succeeded)
{
    Calls.push_back(
        fmt::format("OnCardUseResult {} {} {} {}", PlayerIndex(player), cardId, deckIndex, succeeded));
}

void RecordingBattleHud::OnSkillUseResult(BattlePlayer* player, const std::string& skillId, bool succeeded)
{
    Calls.push_back(fmt::format("OnSkillUseResult {} {} {}", PlayerIndex(player), skillId, succeeded));
}

void RecordingBattleHud::OnCardRotated(BattlePlayer* player)
{
    Calls.push_back(fmt::format("OnCardRotated {}", PlayerIndex(player)));
}

void RecordingBattleHud::OnTimeRefreshAddPoint(EffectType effectType, float addPoint, float elapsed,
                                               float total)
{
    Calls.push_back(fmt::format("OnTimeRefreshAddPoint {} {} {} {}",
                                OstrelLib::LEnum<EffectType>::ToString(effectType), addPoint, elapsed,
                                total));
}

void RecordingBattleHud::ShowPointAcquiredEffect(ActorComp* actor, CostType costType, int32_t point)
{
    Calls.push_back(fmt::format("ShowPointAcquiredEffect {} {} {}", actor != nullptr ? actor->FieldKey : 0,
                                OstrelLib::LEnum<CostType>::ToString(costType), point));
}

void RecordingBattleHud::ShowPointAcquiredEffectFromUI(CostType costType, int32_t point)
{
    Calls.push_back(fmt::format("ShowPointAcquiredEffectFromUI {} {}",
                                OstrelLib::LEnum<CostType>::ToString(costType), point));
}

void RecordingBattleHud::OnEntranceChanged(MapEntrance* /*entrance*/)
{
    Calls.push_back("OnEntranceChanged");
}

void RecordingBattleHud::ShowSkillName(BattlePlayer* player, const CmdrSkillData* /*skillData*/)
{
    Calls.push_back(fmt::format("ShowSkillName {}", PlayerIndex(player)));
}

void RecordingBattleHud::OnEffectLane(float duration, GridArea gridArea, BattleTeam battleTeam)
{
    Calls.push_back(fmt::format("OnEffectLane {} {} {}", duration,
                                OstrelLib::LEnum<GridArea>::ToString(gridArea), TeamName(battleTeam)));
}

void RecordingBattleHud::SetCurrentRound()
{
    Calls.push_back("SetCurrentRound");
}

void RecordingBattleHud::SetRoundClear()
{
    Calls.push_back("SetRoundClear");
}

void RecordingBattleHud::MarkChangeTarget(ActorComp* actor)
{
    Calls.push_back(fmt::format("MarkChangeTarget {}", actor != nullptr ? actor->FieldKey : 0));
}

// ---- HudContext ----

namespace HudContext {

namespace {
std::shared_ptr<IHud>& Current()
{
    static std::shared_ptr<IHud> hud;
    return hud;
}
}  // namespace

void HideHud()
{
    if (Current())
        Current()->Show(false);
}

std::shared_ptr<IHud> Setup(ClientBattleRenderer* renderer)
{
    HideHud();
    using Kind = RecordingBattleHud::Kind;
    Kind kind = Kind::main;
    if (renderer != nullptr && renderer->ReplayMode())
        kind = Kind::replay;
    else if (renderer != nullptr && renderer->WatchingMode())
        kind = Kind::watching;
    else if (renderer != nullptr && renderer->DozadiRidMode())
        kind = Kind::dozadiRid;
    Host::SceneObject* widgets = Host::World::Current().GetScene().Find("Widgets");
    Current() =
        std::make_shared<RecordingBattleHud>(kind, widgets != nullptr ? &widgets->GetTransform() : nullptr);
    return Current();
}

}  // namespace HudContext

}  // namespace Torka
