/*
 * Keeps one flag object per side entrance and, while an entrance is blocked, an obstacle parented
 * to that flag. Add creates a flag, UpdateOwnership swaps it for the new team's, UpdateBlock
 * raises or removes the obstacle, and Clear returns the flags to the pool. Flags are keyed by
 * entrance pointer and obstacles by entrance index, and both maps hold references that can come up
 * empty, so lookups test the object as well as the entry. Removal is delayed to let the closing
 * animations play, which is why the delayed calls capture references and not raw pointers.
 */
#include "Scripts/BattleRender/EntranceFlags.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LFixAngleRotation.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Host/ClipPlayer.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/BattleRender/AnimState.h"
#include "Scripts/BattleRender/BattleRoomComponent.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SoundGroup.h"
#include "Scripts/BattleRender/UnitEffect.h"
#include "Scripts/BattleRender/UnitMaterial.h"
#include "Scripts/Share/CellParsers.h"

#include <fmt/format.h>

namespace Torka {

namespace {

constexpr std::string_view kObstacle = "CH/OB/OB_CzechHedgehog";
constexpr std::string_view kDust = "Misc/FX_Misc_SetBuilding_Dust_XL";

Host::Vector3 WorldOf(const MapEntrance& entrance)
{
    const OstrelLib::LVector3 w = MapConvert::ToWorld(entrance.Pos);
    return {w.X, w.Y, w.Z};
}

}  // namespace

// Builds the pool path from the faction of the team's primary player: a faction named A gives
// "CH/A/A_Flag_Road". Without a machine or a player the path is empty, and Add then creates no
// flag.
std::string EntranceFlags::FlagTemplate(const BattleMachine* bm, BattleTeam team)
{
    const BattlePlayer* player = bm != nullptr ? bm->GetPrimaryPlayer(team) : nullptr;
    if (player == nullptr)
        return {};
    const std::string faction(OstrelLib::LEnum<Faction>::NameOf(player->Faction()).value_or("none"));
    return fmt::format("CH/{0}/{0}_Flag_Road", faction);
}

// Clips are matched by suffix, so one short name serves models whose clip names have different
// prefixes. If the first clip is missing, nothing plays and clip2 is not queued either.
void EntranceFlags::PlayAnim(Host::SceneObject* go, std::string_view clip, std::string_view clip2,
                             bool randomTime)
{
    Host::ClipPlayer* anim = go != nullptr ? go->GetComponent<Host::ClipPlayer>() : nullptr;
    if (anim == nullptr)
        return;
    Host::ClipState* state = AnimState::FindSuffixClip(anim, clip);
    if (state == nullptr)
        return;
    anim->Play(state->Name());
    if (!clip2.empty())
        if (Host::ClipState* next = AnimState::FindSuffixClip(anim, clip2))
            anim->PlayQueued(next->Name());
    // Starts the clip at a random point, so that flags placed together do not wave in step.
    if (randomTime)
        state->SetNormalizedTime(RenderServices::Random().RandFloat(0, 1));
}

// Gives null both for an entrance without an entry and for an entry whose object is gone.
Host::SceneObject* EntranceFlags::FlagOf(const MapEntrance* entrance) const
{
    const auto it = mFlags.find(entrance);
    return it != mFlags.end() ? it->second.Get() : nullptr;
}

Host::SceneObject* EntranceFlags::ObstacleOf(int32_t entranceIndex) const
{
    const auto it = mObstacleObj.find(entranceIndex);
    return it != mObstacleObj.end() ? it->second.Get() : nullptr;
}

// Puts up a flag for an entrance linked to a side; other entrances are ignored. With
// retakeEntrance the flag appears late and with an effect, otherwise it stands there idling at
// once.
void EntranceFlags::Add(MapEntrance* entrance, bool retakeEntrance)
{
    if (entrance == nullptr || entrance->LinkTo != MapItemType::side || mRenderer == nullptr)
        return;
    ObjectPool* pool = RenderServices::Pool();
    const std::string path = FlagTemplate(mRenderer->BM(), entrance->Team);
    Host::SceneObject* flag =
        pool != nullptr && !path.empty() ? pool->AcquireObject(path, mRenderer->Container()) : nullptr;
    if (flag == nullptr)
        return;
    mFlags[entrance] = flag;
    // Team colour is relative to the viewer: the viewing player's own team gets Blue, the other
    // gets Red. Without a viewing player it is Red.
    const bool myTeam = mRenderer->Player() != nullptr && mRenderer->Player()->Team() == entrance->Team;
    Host::Transform& tm = flag->GetTransform();
    tm.SetPosition(WorldOf(*entrance));
    tm.SetRotation(OstrelLib::Engine::Quaternion(entrance->Dir));
    UnitMaterial::ApplyTeamColor(*flag, myTeam, OstrelLib::LVector2(entrance->Pos));
    if (!retakeEntrance) {
        PlayAnim(flag, "Idle", {}, true);
        return;
    }
    // The new flag stays hidden for as long as UpdateOwnership keeps the old one for its closing
    // clip, so the two are not seen together on the same spot.
    flag->SetActive(false);
    Host::Ref<Host::SceneObject> ref(flag);
    OstrelLib::Engine::LExtenstionScene::DelayedCall(mRenderer->Behaviour(), FlagEndAnimDuration, [ref] {
        if (Host::SceneObject* shown = ref.Get())
            shown->SetActive(true);
    });
    PlayAnim(flag, "Appear", "Idle", false);
    UnitEffect::PlayFX(mRenderer, std::string("Misc/Flag/FX_UI_Flag_") + (myTeam ? "Blue" : "Red"),
                       WorldOf(*entrance), BattleUtil::GetTeamDir(entrance->Team));
}

// Replaces the flag after the entrance has changed hands; entrance->Team must already be the new
// owner, because Add reads it. An entrance that had no flag yet goes straight to Add.
void EntranceFlags::UpdateOwnership(MapEntrance* entrance)
{
    if (entrance == nullptr)
        return;
    if (const auto it = mFlags.find(entrance); it != mFlags.end()) {
        Host::SceneObject* old = it->second.Get();
        // The old entry goes first, since Add stores the new flag under the same key. The object
        // itself was read out before and lives on until its closing clip is over.
        mFlags.erase(it);
        // The obstacle is a child of the old flag and goes with it.
        mObstacleObj.erase(entrance->Index);
        if (old != nullptr) {
            PlayAnim(old, "Death", {}, false);
            old->GetScene().Destroy(*old, FlagEndAnimDuration);
        }
    }
    Add(entrance, true);
    // An entrance still blocked keeps its obstacle, now on the new flag.
    if (!entrance->CanUse())
        if (Host::SceneObject* flag = FlagOf(entrance))
            AddObstacle(entrance, *flag, false);
}

// Parents the obstacle to the flag, so it takes the flag's place. announce adds the sound and the
// dust; UpdateOwnership leaves them out because the entrance was blocked before and nothing new
// happens to it.
void EntranceFlags::AddObstacle(MapEntrance* entrance, Host::SceneObject& flag, bool announce)
{
    ObjectPool* pool = RenderServices::Pool();
    Host::SceneObject* obstacle =
        pool != nullptr ? pool->AcquireObject(kObstacle, &flag.GetTransform()) : nullptr;
    if (obstacle == nullptr)
        return;
    PlayAnim(obstacle, "OB_CzechHedgehog_Appear", {}, false);
    if (announce) {
        SoundGroup::PlaySound("Art_CzechHedgehog");
        UnitEffect::PlayFX(mRenderer, kDust, obstacle->GetTransform().Position(), OstrelLib::fixangle());
    }
    mObstacleObj[entrance->Index] = obstacle;
}

// Brings flag and obstacle in line with entrance->CanUse(), so it must be called after that state
// has changed. An entrance without a flag is skipped.
void EntranceFlags::UpdateBlock(MapEntrance* entrance)
{
    Host::SceneObject* flag = entrance != nullptr ? FlagOf(entrance) : nullptr;
    if (flag == nullptr)
        return;
    if (entrance->CanUse()) {
        if (const auto it = mObstacleObj.find(entrance->Index); it != mObstacleObj.end()) {
            Host::Ref<Host::SceneObject> ref = it->second;
            if (Host::SceneObject* obstacle = ref.Get()) {
                PlayAnim(obstacle, "OB_CzechHedgehog_Death", {}, false);
                UnitEffect::PlayFX(mRenderer, kDust, obstacle->GetTransform().Position(),
                                   OstrelLib::fixangle());
            }
            const int32_t index = entrance->Index;
            // The obstacle stays until its closing clip is over. The call can outlive this object,
            // so the pool release uses just the captured reference, and the map is touched only
            // while mAlive still exists.
            OstrelLib::Engine::LExtenstionScene::DelayedCall(
                mRenderer->Behaviour(), ObstacleAnimDuration,
                [this, alive = std::weak_ptr<const int>(mAlive), index, ref] {
                    if (Host::SceneObject* obstacle = ref.Get())
                        if (ObjectPool* pool = RenderServices::Pool())
                            pool->ReleaseObject(obstacle);
                    if (alive.expired())
                        return;
                    const auto at = mObstacleObj.find(index);
                    // UpdateOwnership may have put another obstacle under this index during the
                    // delay. The entry is erased only if it still refers to the released one.
                    if (at != mObstacleObj.end() && at->second.Get() == ref.Get())
                        mObstacleObj.erase(at);
                });
        }
        PlayAnim(flag, "Appear", "Idle", false);
        return;
    }
    // A repeated call for an entrance that is still blocked adds no second obstacle, though the
    // flag's closing clip is played again.
    if (mObstacleObj.find(entrance->Index) == mObstacleObj.end())
        AddObstacle(entrance, *flag, true);
    PlayAnim(flag, "Death", {}, false);
}

void EntranceFlags::Clear()
{
    ObjectPool* pool = RenderServices::Pool();
    for (const auto& [entrance, flag] : mFlags)
        if (Host::SceneObject* go = flag.Get(); go != nullptr && pool != nullptr)
            pool->ReleaseObject(go);
    // The maps are emptied even without a pool, so no entry from the old battle is found in the
    // next one.
    mFlags.clear();
    mObstacleObj.clear();
}

}  // namespace Torka
