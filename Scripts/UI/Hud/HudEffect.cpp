/*
 * Spawns short-lived widgets for point changes, flying point icons and lane highlights, and
 * arranges for each to be removed when its animation or flight ends. Point-change effects are
 * tracked in a list so that Finish can remove them early; flying icons and lanes are not in it and
 * end through their own callbacks. Callbacks that may outlive their objects hold weak references
 * and test them before use. Both ShowPointAcquiredEffect overloads only work out a start point and
 * a clip, then share FlyPointIcon.
 */
#include "Scripts/UI/Hud/HudEffect.h"

#include "Externals/OstrelLib/Engine/LEmptyComponent.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LFixAngleRotation.h"
#include "Externals/OstrelLib/Engine/LTickScaler.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/UI/Hud/HudControl.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/PointMotion.h"

#include <cmath>

namespace Torka {

namespace Scene = OstrelLib::Engine::LExtenstionScene;

namespace {

// The player's state of a clip, added from its clip list when missing.
Host::ClipState* ClipStateOf(Host::ClipPlayer& player, const std::string& clip)
{
    // A state that already exists is returned as it is. Only when there is none is the clip list
    // searched by name, and a copy of the clip is added to the player. An empty or unknown name
    // gives null.
    if (clip.empty())
        return nullptr;
    if (Host::ClipState* state = player.GetState(clip))
        return state;
    for (const Host::Clip& c : player.Clips)
        if (c.name == clip)
            return &player.AddClip(std::make_shared<const Host::Clip>(c));
    return nullptr;
}

// Goes through ClipStateOf first, so a clip that is only in the list gets its state before it is
// played. A null player or unknown clip gives false, which lets callers pass optional players
// unchecked.
bool PlayStateClip(Host::ClipPlayer* player, const std::string& clip, bool crossFade = false)
{
    if (player == nullptr || ClipStateOf(*player, clip) == nullptr)
        return false;
    return crossFade ? player->CrossFade(clip) : player->Play(clip);
}

Host::ClipPlayer* AnimOf(Host::SceneObject* object, std::string_view path = {})
{
    Host::SceneObject* child = object != nullptr ? Scene::FindChild(*object, path) : nullptr;
    return child != nullptr ? child->GetComponent<Host::ClipPlayer>() : nullptr;
}

std::string IconPath(CostType costType)
{
    return "UI/Icon/" + OstrelLib::LEnum<CostType>::ToString(costType);
}

// The icon under parent with identity rotation at its origin.
Host::SceneObject* PutIcon(const std::string& path, Host::SceneObject& parent, bool animated)
{
    Host::SceneObject* icon = OstrelLib::LUtil::Instantiate(path);
    if (icon == nullptr)
        return nullptr;
    // The parent is set first, because the local rotation and position written next are relative
    // to it and replace whatever the move left there.
    icon->SetParent(&parent, true);
    icon->GetTransform().SetLocalRotation(Host::Quaternion::Identity());
    icon->GetTransform().SetLocalPosition({});
    // Point-change effects pass false to hold the icon still; flying icons pass true.
    if (Host::ClipPlayer* anim = icon->GetComponent<Host::ClipPlayer>())
        anim->SetEnabled(animated);
    return icon;
}

void DestroyLive(const Host::Ref<Host::SceneObject>& object)
{
    // The reference is empty once its object is gone, so a second call for the same object does
    // nothing.
    if (Host::SceneObject* o = object.Get())
        Scene::Destroy(*o);
}

}  // namespace

void HudEffect::Begin()
{
    mGainEffectList.clear();
    mBegun = true;
}

void HudEffect::Finish()
{
    for (const auto& effect : mGainEffectList)
        DestroyLive(effect);
    mGainEffectList.clear();
    mBegun = false;
}

std::size_t HudEffect::LiveEffectCount() const
{
    std::size_t count = 0;
    // An effect destroyed from elsewhere stays in the list until its delayed call erases it, so
    // the list size alone could be too high.
    for (const auto& effect : mGainEffectList)
        count += effect ? 1 : 0;
    return count;
}

void HudEffect::ShowVariationEffect(Host::Transform* parentTrans, const DeckItemSpawnInfo& spawnInfo,
                                    bool isAdd, std::function<void()> onFinish)
{
    if (spawnInfo.MaxPoint <= 0)
        return;
    Host::SceneObject* effect = OstrelLib::LUtil::Instantiate("Widgets/VariationEffect", parentTrans);
    // As with the point check above, onFinish is not called when the widget cannot be made.
    if (effect == nullptr)
        return;
    effect->GetTransform().SetLocalPosition({});
    effect->GetTransform().SetLocalScale({1, 1, 1});
    mGainEffectList.emplace_back(effect);
    Host::SceneObject* effectChild = Scene::FindChild(*effect, "Effect");
    // Any icon name containing "MP" selects the MP icon; every other name, an empty one included,
    // selects CP.
    const bool mp = spawnInfo.PointIcon.find("MP") != std::string::npos;
    Host::SceneObject* icon = effectChild != nullptr
                                  ? PutIcon(std::string("UI/Icon/") + (mp ? "MP" : "CP"), *effectChild, false)
                                  : nullptr;
    if (Host::Label* label = Scene::FindChild<Host::Label>(*effect, "Effect/Add_Label")) {
        label->Text =
            RenderServices::GetText(isAdd ? "System.Text.IncreaseFront" : "System.Text.DecreaseFront",
                                    {{"Value", std::to_string(spawnInfo.MaxPoint)}});
        label->SetColor(spawnInfo.PointColor);
    }
    // The first clip's length is the effect's lifetime. Without a player or clips it stays 0, and
    // the delayed call still does the cleanup and runs onFinish.
    float length = 0;
    if (Host::ClipPlayer* anim = AnimOf(effectChild); anim != nullptr && !anim->Clips.empty())
        length = anim->Clips.front().length;
    // Finish may destroy the effect before the delay is over, so the callback holds references
    // that can be tested, not raw pointers.
    Host::Ref<Host::SceneObject> liveEffect = effect;
    Host::Ref<Host::SceneObject> liveIcon = icon;
    Scene::DelayedCall(mHud != nullptr ? mHud->Behaviour() : nullptr, length,
                       [this, liveEffect, liveIcon, onFinish = std::move(onFinish)] {
                           DestroyLive(liveIcon);
                           DestroyLive(liveEffect);
                           std::erase(mGainEffectList, liveEffect);
                           // Runs last, when the old effect is already off the list, so the
                           // callback may start a new one.
                           if (onFinish)
                               onFinish();
                       });
}

Host::SceneObject* HudEffect::FlyPointIcon(IHud& hud, CostType costType, BattleTeam team, bool firstClip,
                                           Host::Vector3 start)
{
    HudIcon* hudIcon = hud.Icon();
    Host::Transform* container = hudIcon != nullptr ? hudIcon->UIContainer() : nullptr;
    Host::SceneObject* effect = OstrelLib::LUtil::Instantiate("Widgets/VariationEffectFlying", container);
    if (effect == nullptr)
        return nullptr;
    if (Host::SceneObject* item = Scene::FindChild(*effect, "Item"))
        PutIcon(IconPath(costType), *item, true);
    if (Host::ClipPlayer* anim = effect->GetComponent<Host::ClipPlayer>()) {
        // Index 0 or 1 of the widget's clip list. If the widget has only one clip, asking for the
        // second plays nothing and the icon still flies.
        const std::size_t clip = firstClip ? 0 : 1;
        if (clip < anim->Clips.size())
            PlayStateClip(anim, anim->Clips[clip].name);
    }
    OstrelLib::Engine::LTickScaler* scaler = hud.GetPointTickScaler(costType, team);
    // Used when either the gauge pulse or the container is missing, since the gauge position can
    // only be converted with both. A non-null container also proves that hudIcon is not null.
    Host::Vector3 dest(0, 620, 0);
    if (scaler != nullptr && container != nullptr)
        dest = hudIcon->UIToUIContainer(scaler->Owner().GetTransform().Position());
    effect->GetTransform().SetLocalPosition(start);
    auto& particle = Scene::GetOrAddComponent<AttractParticle>(*effect);
    particle.Visible = true;
    particle.StartAttract = true;
    Host::Ref<Host::SceneObject> liveEffect = effect;
    Host::Ref<OstrelLib::Engine::LTickScaler> liveScaler = scaler;
    // Remembered apart from the weak reference, which cannot tell a pulse that never existed from
    // one destroyed during the flight. In the first case the arrival is silent; in the second the
    // sound still plays, without a tick.
    const bool hadScaler = scaler != nullptr;
    particle.Init(dest, false, [liveEffect, liveScaler, hadScaler] {
        DestroyLive(liveEffect);
        if (!hadScaler)
            return;
        if (OstrelLib::Engine::LTickScaler* pulse = liveScaler.Get())
            pulse->Tick();
        LobbyUtil::PlayUISound("getMpCp", "getMpCp");
    });
    return effect;
}

void HudEffect::ShowPointAcquiredEffect(ActorComp* actor, CostType costType, int32_t /*point*/)
{
    if (mHud == nullptr || actor == nullptr)
        return;
    const BattlePlayer* player = mHud->Player();
    // Units of the player's team use the first clip, others the second. With no player, every unit
    // counts as another team's.
    const bool ownTeam = player != nullptr && actor->Team() == player->Team();
    HudIcon* icon = mHud->Icon();
    const OstrelLib::LVector3 w = MapConvert::ToWorld(actor->Pos());
    Host::Vector3 start(w.X, w.Y, w.Z);
    // Without the icon helper the world position is used unconverted.
    if (icon != nullptr)
        start = icon->WorldToUIContainer(start);
    // A converted z of 0 becomes -50, the depth the fixed start of the other overload has.
    start.z -= 50;
    FlyPointIcon(*mHud, costType, actor->Team(), ownTeam, start);
}

void HudEffect::ShowPointAcquiredEffect(ActorComp* actor, CostType costType)
{
    if (mHud == nullptr)
        return;
    // Unlike the overload above, a null actor is accepted here and flies the icon for team none.
    FlyPointIcon(*mHud, costType, actor != nullptr ? actor->Team() : BattleTeam::none, true, {4, 4, -50});
}

void HudEffect::ShowEffectLane(float duration, GridArea gridArea, BattleTeam battleTeam,
                               Host::Transform* parent)
{
    Host::SceneObject* lane = OstrelLib::LUtil::Instantiate("UI/Lane_Effect", parent);
    if (lane == nullptr)
        return;
    LobbyUtil::PlayUISound("laneEffect", "laneEffect");
    Host::ClipPlayer* direction = AnimOf(lane, "Effect_Direction_Ani");
    if (direction == nullptr)
        return;
    Host::ClipPlayer* flow = AnimOf(lane, "Effect_Flow");
    PlayStateClip(direction, "Lane_Effect_Intro");
    const ClientBattleRenderer* renderer = mHud != nullptr ? mHud->Renderer() : nullptr;
    const BattleMachine* bm = renderer != nullptr ? renderer->BM() : nullptr;
    float x = 0;
    // The lane lies one unit inside the side item. With the item at X 8 or -8 this gives 7, which
    // the left area turns into -7. Without a battle machine x stays 0, the middle of the field.
    if (bm != nullptr)
        x = std::abs(static_cast<float>(bm->MapDesign().GetMapDesignItemVector(MapItemType::side).X)) - 1;
    if (gridArea == GridArea::Left)
        x = -x;
    const OstrelLib::LVector3 w = MapConvert::ToWorld(OstrelLib::LVector2(x, 0));
    lane->GetTransform().SetLocalPosition({w.X, w.Y, w.Z});
    lane->GetTransform().SetLocalRotation(OstrelLib::Engine::Quaternion(BattleUtil::GetTeamDir(battleTeam)));
    // The timers hang on a component of the lane itself. Their callbacks keep raw pointers to the
    // lane and its players, so they must not run after the lane is gone.
    auto& behaviour = lane->AddComponent<OstrelLib::Engine::LEmptyComponent>();
    Scene::DelayedCall(&behaviour, 0.5f, [direction, flow] {
        PlayStateClip(direction, "Effect_Direction");
        PlayStateClip(flow, "Lane_Effect_Selected_Flow");
    });
    // The duration counts from this call, not from the end of the intro. With 3 seconds the intro
    // starts at 0, the steady clips at 0.5, the finish clips fade in at 3 and the lane is
    // destroyed at 3.75.
    Scene::DelayedCall(&behaviour, duration, [lane, direction, flow] {
        PlayStateClip(direction, "Lane_Effect_Finish", true);
        PlayStateClip(flow, "Lane_Effect_Selected_Flow_Finish", true);
        Scene::Destroy(*lane, 0.75f);
    });
}

}  // namespace Torka
