// The marking aid of the touch controller: tags every unit or base the selected item may target, picks
// the unit under the finger as the command's marked actor and outlines it, colouring the entrance arrow
// by the marked unit's side.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Scripts/Share/TeamAndType.h"
#include "Scripts/UI/Hud/HudControl.h"

#include <map>

namespace Host {
class Component;
class Routine;
class SceneObject;
class Transform;
}  // namespace Host

namespace Torka {

class ActorComp;
class BattleMachine;
class BattlePlayer;
class BattlePlayTeam;
class HudUI;
struct UnitData;
struct WeaponData;

// The pieces every HUD's marking aid shares.
namespace HudMark {

// The outline's uniform scale under an actor: 0.6 for infantry, else the mean of its bounds' two radii.
float OutlineScale(const ActorComp& actor);
// The actor a touch at pos marks: the nearest of teamAndType's team within 1 (within 2 when the item
// shows a kind of unit), never an untargetable actor or a base, and only of teamAndType's unit types.
ActorComp* MarkableAt(BattleMachine& bm, TeamAndType teamAndType, const OstrelLib::DVector2& pos,
                      bool showsUnitType);

}  // namespace HudMark

// The tags laid under the actors an item shows, one pooled object per actor, under a HUD's object.
class HudMarkTags
{
public:
    // Once per actor: "UI/MarkUnitTag" on a building (its footprint, facing its side), else
    // "UI/MarkUnitTagRect" at the unit's size and heading.
    void Add(ActorComp* actor, Host::Transform* parent);
    // A tag for every actor of show's kind not cloaked to the player's team (none when show is empty);
    // then each tag hides with its dead actor or follows its unit's view.
    void Update(BattleMachine* bm, const BattlePlayer* player, TeamAndType show, Host::Transform* parent);
    // Every tag back to the pool.
    void Release();
    const std::map<ActorComp*, Host::SceneObject*>& Tags() const { return mTags; }

private:
    std::map<ActorComp*, Host::SceneObject*> mTags;
};

class HudMarkActor
{
public:
    HudMarkActor(HudUI* hudUI, HudControl* control);
    ~HudMarkActor();
    HudMarkActor(const HudMarkActor&) = delete;
    HudMarkActor& operator=(const HudMarkActor&) = delete;

    // Makes the outline under the HUD's object; Clear destroys it and forgets the battle.
    void Init();
    void Clear();

    void OnSelect(HudDeckItem& item);
    void OnDeselect();
    void OnTouchStart();
    void OnTouchMove();
    void OnTouchFinish();

    // The marked unit, or none.
    ActorComp* Target() const { return mTarget; }
    TeamAndType ShowMarkUnitType() const { return mShowMarkUnitType; }
    // What may be marked during this touch; empty: nothing.
    TeamAndType MarkableTeamAndType() const { return mTeamAndType; }
    Host::SceneObject* Outline() const { return mOutline; }
    const std::map<ActorComp*, Host::SceneObject*>& Tags() const { return mMarkActorTag.Tags(); }

private:
    Host::Component* Behaviour() const;
    const BattlePlayTeam* OpponentTeam() const;
    // Every frame until stopped: the tags, and the outline under the marked unit.
    Host::Routine TagRoutine();
    Host::Routine OutlineRoutine();
    void UpdateOutline();

    HudUI* mHudUI = nullptr;
    HudControl* mControl = nullptr;
    BattleMachine* mBM = nullptr;
    BattlePlayer* mPlayer = nullptr;
    ActorComp* mTarget = nullptr;
    Host::SceneObject* mOutline = nullptr;
    TeamAndType mTeamAndType;
    OstrelLib::Engine::LRoutine mUpdateRoutine;
    OstrelLib::Engine::LRoutine mTagRoutine;
    HudMarkTags mMarkActorTag;
    bool mIsShowMarkBaseBuilding = false;
    bool mIsBaseBuildingTargetOnly = false;
    bool mIsNontargetUnit = false;
    TeamAndType mShowMarkUnitType;
    const UnitData* mDeployUnit = nullptr;
    const WeaponData* mWeapon = nullptr;
    // The target the outline routine showed last frame.
    ActorComp* mLastOutlined = nullptr;
};

}  // namespace Torka
