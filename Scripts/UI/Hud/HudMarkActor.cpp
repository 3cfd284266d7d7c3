/*
 * Shows on the ground what a selected hand item can be aimed at: tags under the markable actors,
 * and one outline under the actor at the touch. OnSelect copies the item's targeting traits and
 * starts the tag routine, and OnTouchStart turns those traits into a team and type filter and
 * starts the outline routine. OnTouchMove only chooses mTarget, and the outline routine compares
 * it with mLastOutlined and changes the scene. Init has to come first, since it fetches the battle
 * and player and creates the outline; Clear undoes it.
 */
#include "Scripts/UI/Hud/HudMarkActor.h"

#include "Externals/OstrelLib/Engine/LFixAngleRotation.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LMath.h"
#include "Host/Routine.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleExtensionUnit.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/QueryActorParam.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/UI/Hud/HudEntrances.h"
#include "Scripts/UI/Hud/HudUI.h"

#include <array>

namespace Torka {

using OstrelLib::fixfloat;

namespace {

// The marks and tags lie on the ground: world y = 0.
Host::Vector3 ActorWorldPos(const ActorComp& actor)
{
    const OstrelLib::LVector3 w = MapConvert::ToWorld(actor.Pos());
    return {w.X, w.Y, w.Z};
}

}  // namespace

float HudMark::OutlineScale(const ActorComp& actor)
{
    // Infantry gets the fixed size even when it has bounds. Other actors get the mean of their two
    // radii: 1.5 and 1.0 give 1.25.
    if (actor.UnitType() == UnitType::infantry || actor.Bounds() == nullptr)
        return 0.6f;
    return static_cast<float>(actor.Bounds()->BoundingRadius() + actor.Bounds()->InnerRadius()) * 0.5f;
}

// The query takes the nearest actor of any unit type, and only that one is tested against the
// wanted types. A nearer actor of another type therefore gives null, even with a fitting one
// behind it. The reach is 2 for items that show a unit type, else 1.
ActorComp* HudMark::MarkableAt(BattleMachine& bm, TeamAndType teamAndType, const OstrelLib::DVector2& pos,
                               bool showsUnitType)
{
    const fixfloat reach = fixfloat(showsUnitType ? 2 : 1);
    ActorComp* found = bm.Field().QueryNearestActor(
        static_cast<TargetFilter>(static_cast<int32_t>(teamAndType.Team())), UnitTypeBits::all, nullptr, pos,
        fixfloat::Zero, reach, QueryCondition::NotTargetable | QueryCondition::ExcludeBase);
    return found != nullptr && BattleExtension::Contains(teamAndType.UnitType(), found->UnitType()) ? found
                                                                                                    : nullptr;
}

void HudMarkTags::Add(ActorComp* actor, Host::Transform* parent)
{
    if (mTags.contains(actor))
        return;
    ObjectPool* pool = RenderServices::Pool();
    const UnitData* data = actor->UnitData();
    // Leaves no entry behind, so a later Update tries this actor again.
    if (pool == nullptr || data == nullptr)
        return;
    const bool building = actor->IsBuilding();
    Host::SceneObject* tag = pool->AcquireObject(building ? "UI/MarkUnitTag" : "UI/MarkUnitTagRect", parent);
    if (tag == nullptr)
        return;
    tag->SetActive(true);
    Host::Transform& tm = tag->GetTransform();
    tm.SetPosition(ActorWorldPos(*actor));
    if (building) {
        // A hair over a whole number (float noise of the sheet) does not make the tag a size larger.
        constexpr float excess = 0.01f;
        tm.SetLocalScale({static_cast<float>(OstrelLib::LMath::SafeCeil(data->moveWidth, excess)), 1,
                          static_cast<float>(OstrelLib::LMath::SafeCeil(data->moveHeight, excess))});
        // A building's position and rotation are set only here, as Update skips buildings. Blue's
        // tags are turned half round, those of other teams are not.
        tm.SetLocalEulerAngles({0, actor->Team() == BattleTeam::blue ? 180.0f : 0.0f, 0});
    } else {
        tm.SetLocalScale({data->moveWidth, 1, data->moveHeight});
        tm.SetLocalRotation(OstrelLib::Engine::Quaternion(actor->Dir()));
    }
    // Entered last, so the map holds only tags that were really acquired; Update and Release use
    // them without a null test.
    mTags.emplace(actor, tag);
}

// Works in two passes: the first tags newly found actors, the second refreshes each tag held. With
// an empty `show` only the second runs, which is enough for tags put in directly through Add.
// Actors are read through their map keys, so they must stay valid, even when dead, until Release.
void HudMarkTags::Update(BattleMachine* bm, const BattlePlayer* player, TeamAndType show,
                         Host::Transform* parent)
{
    if (!show.IsEmpty() && bm != nullptr) {
        BattleField::ActorList actors;
        bm->Field().QueryActors(static_cast<TargetFilter>(static_cast<int32_t>(show.Team())), show.UnitType(),
                                actors);
        const BattleTeam own = player != nullptr ? player->Team() : BattleTeam::none;
        // An actor cloaked to the player's team is passed over and gets its tag on a later pass,
        // once it can be seen.
        for (ActorComp* actor : actors)
            if (!actor->IsCloakedTo(own) && !mTags.contains(actor))
                Add(actor, parent);
    }
    for (const auto& [actor, tag] : mTags) {
        if (actor->IsDead()) {
            // The entry stays in the map, so the hidden tag still goes back to the pool in
            // Release.
            tag->SetActive(false);
            continue;
        }
        if (actor->IsBuilding())
            continue;
        // The tag follows the rendered unit, not the battle position. Local values are copied, so
        // tag and view must have parents with the same frame. Without a view the tag stays where
        // it was.
        if (const UnitInstance* view = ClientBattleRenderer::ViewOf(actor); view != nullptr && view->Tm()) {
            Host::Transform& tm = tag->GetTransform();
            tm.SetLocalPosition(view->Tm()->LocalPosition());
            tm.SetLocalRotation(view->Tm()->LocalRotation());
        }
    }
}

void HudMarkTags::Release()
{
    ObjectPool* pool = RenderServices::Pool();
    for (const auto& [actor, tag] : mTags)
        if (pool != nullptr)
            pool->ReleaseObject(tag);
    mTags.clear();
}

HudMarkActor::HudMarkActor(HudUI* hudUI, HudControl* control) : mHudUI(hudUI), mControl(control) {}

HudMarkActor::~HudMarkActor()
{
    // Both routines work on this object's members, so they must not be resumed after it is gone.
    mUpdateRoutine.Stop();
    mTagRoutine.Stop();
}

void HudMarkActor::Init()
{
    mBM = mHudUI != nullptr ? mHudUI->BM() : nullptr;
    mPlayer = mHudUI != nullptr ? mHudUI->Player() : nullptr;
    mTarget = nullptr;
    Host::Transform* parent = mHudUI != nullptr ? mHudUI->HudObjContainer() : nullptr;
    mOutline = OstrelLib::LUtil::Instantiate("UI/MarkUnitOutline", parent);
    if (mOutline != nullptr)
        mOutline->SetActive(false);
}

void HudMarkActor::Clear()
{
    // The routines stop before the pointers they use are dropped.
    mUpdateRoutine.Stop();
    mTagRoutine.Stop();
    mMarkActorTag.Release();
    mBM = nullptr;
    mPlayer = nullptr;
    mTarget = nullptr;
    if (mOutline != nullptr)
        mOutline->GetScene().Destroy(*mOutline);
    mOutline = nullptr;
}

void HudMarkActor::OnSelect(HudDeckItem& item)
{
    mTarget = nullptr;
    mTeamAndType = TeamAndType::Empty();
    mIsShowMarkBaseBuilding = item.IsShowMarkBaseBuilding();
    mIsBaseBuildingTargetOnly = item.IsBaseBuildingTargetOnly();
    mShowMarkUnitType = item.ShowMarkUnitType();
    const UnitData* unit = item.DeployUnit();
    mIsNontargetUnit = unit != nullptr && unit->nonTarget;
    mDeployUnit = unit;
    mWeapon = mBM != nullptr ? item.PrimaryWeaponData(mBM->Datasheet()) : nullptr;
    if (mIsShowMarkBaseBuilding) {
        // Living enemy bases are tagged once here, because the tag routine adds only actors that
        // match mShowMarkUnitType.
        if (const BattlePlayTeam* opponents = OpponentTeam())
            for (ActorComp* base : {opponents->MainBase(), opponents->LeftBunker(), opponents->RightBunker()})
                if (base != nullptr && base->IsAlive())
                    mMarkActorTag.Add(base, mHudUI != nullptr ? mHudUI->HudObjContainer() : nullptr);
    }
    // Needed for tagged bases too, even with no unit type to show: the routine hides the tag of a
    // base that dies.
    if (mIsShowMarkBaseBuilding || !mShowMarkUnitType.IsEmpty())
        mTagRoutine.Start(Behaviour(), TagRoutine());
}

void HudMarkActor::OnDeselect()
{
    // An outline routine still running sees the target gone and takes back the outline and path
    // colour at its next step.
    mTarget = nullptr;
    mTeamAndType = TeamAndType::Empty();
    mShowMarkUnitType = TeamAndType::Empty();
    mIsShowMarkBaseBuilding = false;
    mMarkActorTag.Release();
    mTagRoutine.Stop();
}

// Chooses the filter by precedence: enemy bases, then nothing for a building card without a shown
// type, then the weapon's targets, and last the shown type. An item with both a weapon and a shown
// type is thus filtered by the weapon.
void HudMarkActor::OnTouchStart()
{
    mTarget = nullptr;
    mTeamAndType = TeamAndType::Empty();
    const BattleTeam own = mPlayer != nullptr ? mPlayer->Team() : BattleTeam::none;
    if (mIsShowMarkBaseBuilding) {
        const BattlePlayTeam* opponents = OpponentTeam();
        mTeamAndType =
            TeamAndType::Make(opponents != nullptr ? opponents->Team() : BattleTeam::none, UnitTypeBits::all);
    } else if (mShowMarkUnitType.IsEmpty() && mDeployUnit != nullptr &&
               mDeployUnit->type == UnitType::building) {
        // A building card marks nothing.
    } else if (mWeapon != nullptr) {
        // The weapon's side as a team: the filters of blue, red and all carry the teams' values.
        const TargetFilter side = BattleExtension::Target(own, mWeapon->targetTeam);
        mTeamAndType =
            TeamAndType::Make(static_cast<BattleTeam>(static_cast<int32_t>(side)), mWeapon->targetTypes);
    } else {
        mTeamAndType = mShowMarkUnitType;
    }
    if (mTeamAndType.IsEmpty())
        return;
    // Makes the first target of this touch count as a change, even if it is the one outlined last
    // time.
    mLastOutlined = nullptr;
    mUpdateRoutine.Start(Behaviour(), OutlineRoutine());
    // Picks a target at touch-down, without waiting for the finger to move.
    OnTouchMove();
}

void HudMarkActor::OnTouchMove()
{
    if (mTeamAndType.IsEmpty() || mControl == nullptr)
        return;
    // Cleared before the tests below, so leaving the field or finding nothing also drops the old
    // target.
    mTarget = nullptr;
    const OstrelLib::DVector2 p(mControl->TouchPos());
    ActorComp* candidate = nullptr;
    if (mIsShowMarkBaseBuilding) {
        const BattlePlayTeam* opponents = OpponentTeam();
        if (opponents == nullptr)
            return;
        const auto contains = [&p](const ActorComp* actor) {
            return actor != nullptr && actor->Bounds() != nullptr && actor->Bounds()->Contains(p);
        };
        ActorComp* left = opponents->LeftBunker();
        ActorComp* right = opponents->RightBunker();
        // The first base whose bounds hold the touch wins, in the order main base, left bunker,
        // right bunker.
        if (contains(opponents->MainBase()))
            candidate = opponents->MainBase();
        else if (left != nullptr && left->IsAlive() && contains(left))
            candidate = left;
        else if (right != nullptr && right->IsAlive() && contains(right))
            candidate = right;
    } else {
        if (!mControl->PosIsWithinField() || mIsBaseBuildingTargetOnly || mBM == nullptr)
            return;
        candidate = HudMark::MarkableAt(*mBM, mTeamAndType, p, !mShowMarkUnitType.IsEmpty());
    }
    // An item that deploys a nonTarget unit never gets a target, though its tags are still shown.
    if (candidate == nullptr || mIsNontargetUnit)
        return;
    if (BattleExtension::Contains(mTeamAndType.UnitType(), candidate->UnitType()))
        mTarget = candidate;
}

// The tags stay on the ground until OnDeselect or Clear releases them, and mTarget keeps its last
// value.
void HudMarkActor::OnTouchFinish()
{
    mUpdateRoutine.Stop();
    mTagRoutine.Stop();
    if (mOutline != nullptr)
        mOutline->SetActive(false);
}

Host::Component* HudMarkActor::Behaviour() const
{
    return mHudUI != nullptr ? mHudUI->Behaviour() : nullptr;
}

const BattlePlayTeam* HudMarkActor::OpponentTeam() const
{
    return mPlayer != nullptr ? mPlayer->OpponentPlayTeam() : nullptr;
}

// Never ends by itself, only through Stop. Members are read anew on each pass, so a changed
// mShowMarkUnitType counts from the next one.
Host::Routine HudMarkActor::TagRoutine()
{
    for (;;) {
        mMarkActorTag.Update(mBM, mPlayer, mShowMarkUnitType,
                             mHudUI != nullptr ? mHudUI->HudObjContainer() : nullptr);
        co_yield nullptr;
    }
}

Host::Routine HudMarkActor::OutlineRoutine()
{
    for (;;) {
        UpdateOutline();
        co_yield nullptr;
    }
}

void HudMarkActor::UpdateOutline()
{
    // Path colour, visibility and scale are set only when the target changes: staying on one actor
    // skips this block, and moving off it hides the outline once.
    if (mTarget != mLastOutlined) {
        mLastOutlined = mTarget;
        HudEntrances* entrances = mControl != nullptr ? mControl->Entrances() : nullptr;
        if (mTarget != nullptr) {
            const bool ally = mPlayer != nullptr && mTarget->Team() == mPlayer->Team();
            if (entrances != nullptr)
                entrances->ChangePathWayColor(true, ally);
            if (mOutline != nullptr) {
                mOutline->SetActive(true);
                const float scale = HudMark::OutlineScale(*mTarget);
                mOutline->GetTransform().SetLocalScale({scale, scale, scale});
            }
        } else {
            if (entrances != nullptr)
                entrances->ChangePathWayColor(false, false);
            if (mOutline != nullptr)
                mOutline->SetActive(false);
        }
    }
    // Done on each pass, not just on a change, because the target can walk while the finger rests.
    if (mTarget != nullptr && mOutline != nullptr)
        mOutline->GetTransform().SetPosition(ActorWorldPos(*mTarget));
}

}  // namespace Torka
