// The battle tutorial's final mission ("TutorialBattleLastMission" of the UI pool, under the HUD's UI
// container): the target image of the opponent's base with its two bunker sides, each side hidden when
// its bunker falls and the whole image when the main base falls, and a mission text shown for a while.
// Its text timer runs on the tutorial's own object.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/Object.h"

#include <memory>
#include <string>

namespace Host {
class Component;
class SceneObject;
}  // namespace Host

namespace Torka {

class TutorialBattleLastMission
{
public:
    // routineHost: the object the text timer runs on (the tutorial's own component).
    explicit TutorialBattleLastMission(Host::Component* routineHost) : mRoutineHost(routineHost) {}
    ~TutorialBattleLastMission();
    TutorialBattleLastMission(const TutorialBattleLastMission&) = delete;
    TutorialBattleLastMission& operator=(const TutorialBattleLastMission&) = delete;

    // Takes the display under the HUD's UI container and places the target image; the root shown, the
    // image and the label hidden. Nothing without a HUD.
    void Init();
    // Stops the text timer, forgets the base subscriptions and gives the display back.
    void Destroy();
    // Shows the localised text; hides it `duration` seconds later (a new text restarts the timer).
    void ShowText(const std::string& desc, float duration);
    void HideText();
    // Shows the target image and follows the opponent's main base and bunkers; a bunker already down
    // hides its side at once.
    void ShowImage();
    void HideImage();
    // Hides the image's child of that name ("LeftSide", "RightSide").
    void HideSideImage(const std::string& bunkerName);
    // The local battle has finished (true without one).
    bool IsFinished() const;

    Host::SceneObject* LastMissionObj() const { return mLastMisstionObj.Get(); }
    Host::SceneObject* TargetImageObj() const { return mTargetImageObj.Get(); }
    Host::SceneObject* MissionLabelObj() const { return mMissionLabelObj.Get(); }

    // The target image's bottom and top edges above the container's bottom, on a screen 720 units high.
    static constexpr float TargetImageBottom = 430;
    static constexpr float TargetImageTop = 630;

private:
    Host::Component* mRoutineHost;
    Host::Ref<Host::SceneObject> mLastMisstionObj;
    Host::Ref<Host::SceneObject> mTargetImageObj;
    Host::Ref<Host::SceneObject> mMissionLabelObj;
    OstrelLib::Engine::LRoutine mMissionLabeRoutine;
    // Cleared by Destroy: the base handlers that outlive the display then do nothing.
    std::shared_ptr<bool> mSubscribed;
};

}  // namespace Torka
