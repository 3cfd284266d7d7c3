// The marking aid of the touch controller: tags every unit or base the selected item may target, picks
// the unit under the finger as the command's marked actor and outlines it, colouring the entrance arrow
// by the marked unit's side.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Scripts/Share/TeamAndType.h"
#include "Scripts/UI/Hud/HudControl.h"

#include <map>

namespace Host {
class Component;
class Routine;
class SceneObject;
}  // namespace Host

namespace Torka {

class ActorComp;
class BattleMachine;
class BattlePlayer;
class BattlePlayTeam;
class HudUI;
struct UnitData;
struct WeaponData;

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
    const std::map<ActorComp*, Host::SceneObject*>& Tags() const { return mMarkActorTag; }

private:
    Host::Component* Behaviour() const;
    const BattlePlayTeam* OpponentTeam() const;
    // Every frame until stopped: the tags, and the outline under the marked unit.
    Host::Routine TagRoutine();
    Host::Routine OutlineRoutine();
    void UpdateTags();
    void UpdateOutline();
    // Once per actor: a pooled tag on it.
    void AddMarkActorTag(ActorComp* actor);
    void ReleaseTags();

    HudUI* mHudUI = nullptr;
    HudControl* mControl = nullptr;
    BattleMachine* mBM = nullptr;
    BattlePlayer* mPlayer = nullptr;
    ActorComp* mTarget = nullptr;
    Host::SceneObject* mOutline = nullptr;
    TeamAndType mTeamAndType;
    OstrelLib::Engine::LRoutine mUpdateRoutine;
    OstrelLib::Engine::LRoutine mTagRoutine;
    std::map<ActorComp*, Host::SceneObject*> mMarkActorTag;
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
