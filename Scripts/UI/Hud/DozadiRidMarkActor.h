// The tank-ace control's mark: the one actor the ace is turned to. A field touch near an actor the
// touch may mark marks it, and the mark stays when the finger moves away; while the outline routine runs
// an outline sits under the marked actor and the ace's attack follows it. A selected item that shows a
// kind of unit lays a tag under every actor of that kind. The run manager and the renderer's hook move
// the mark through ChangeTarget.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Scripts/Share/TeamAndType.h"
#include "Scripts/UI/Hud/HudAim.h"
#include "Scripts/UI/Hud/HudMarkActor.h"

namespace Host {
class Routine;
class SceneObject;
}  // namespace Host

namespace Torka {

class ActorComp;
class DozadiRidManager;

class DozadiRidMarkActor
{
public:
    // manager: the run whose ace follows the mark; none: no attack is turned.
    DozadiRidMarkActor(const HudAimContext& context, DozadiRidManager* manager);
    ~DozadiRidMarkActor();
    DozadiRidMarkActor(const DozadiRidMarkActor&) = delete;
    DozadiRidMarkActor& operator=(const DozadiRidMarkActor&) = delete;

    // Makes the hidden outline under "HudObj"; Clear destroys it and forgets the battle and the mark.
    void Init();
    void Clear();

    void OnSelect(HudDeckItem& deckItem);
    void OnDeselect();
    void OnTouchStart();
    void OnTouchMove();
    void OnTouchFinish();
    // Moves the mark (the run manager's and the renderer's choice); the outline follows while it runs.
    void ChangeTarget(ActorComp* target) { mTarget = target; }

    ActorComp* Target() const { return mTarget; }
    TeamAndType ShowMarkUnitType() const { return mShowMarkUnitType; }
    TeamAndType MarkableTeamAndType() const { return mTeamAndType; }
    Host::SceneObject* Outline() const { return mOutline; }
    const std::map<ActorComp*, Host::SceneObject*>& Tags() const { return mTags.Tags(); }
    bool OutlineRunning() const { return mOutlineRunning; }

    // The routines: once per frame until stopped.
    Host::Routine UpdateMarkActor();
    Host::Routine UpdateMarkTag();

private:
    HudAimContext mContext;
    DozadiRidManager* mManager = nullptr;
    ActorComp* mTarget = nullptr;
    Host::SceneObject* mOutline = nullptr;
    TeamAndType mTeamAndType;
    OstrelLib::Engine::LRoutine mUpdateRoutine;
    OstrelLib::Engine::LRoutine mTagRoutine;
    HudMarkTags mTags;
    bool mIsBaseBuildingTargetOnly = false;
    bool mIsNontargetUnit = false;
    TeamAndType mShowMarkUnitType;
    // The outline routine runs (it ends by itself once the mark is empty).
    bool mOutlineRunning = false;
};

}  // namespace Torka
