// The battle tutorial's hand pointer: a hand that drags, over and over, from a hand card or commander
// skill to the field spot where the step wants it used, with an optional caption; once the player picks
// the guided item it clicks on the target. It lives under the HUD's UI container (template "HandGuide"
// of the UI pool); its motion runs on the HUD, its fades on the tutorial's own object.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/HostMath.h"
#include "Host/Object.h"
#include "Host/Routine.h"
#include "Scripts/Share/GameDataContent.h"

#include <functional>
#include <string_view>

namespace Host {
class Component;
class Panel;
class SceneObject;
class Transform;
}  // namespace Host

namespace Torka {

class HudUI;

// The widget templates of the tutorial displays: an instance from the UI pool ("Widgets/" + name) when
// the pool exists, else a fresh copy of the template; none (logged by the asset store) without one.
namespace TutorialWidgets {
Host::SceneObject* Acquire(std::string_view name, Host::Transform* parent);
// Gives an instance back to the pool, or destroys it without one; none is ignored.
void Release(Host::SceneObject* object);
// The battle's HUD when it is the main HUD layer, else none.
HudUI* MainHud();
}  // namespace TutorialWidgets

class TutorialHandGuide
{
public:
    // routineHost: the object the fades run on (the tutorial's own component); it must outlive the pointer.
    explicit TutorialHandGuide(Host::Component* routineHost) : mRoutineHost(routineHost) {}
    ~TutorialHandGuide();
    TutorialHandGuide(const TutorialHandGuide&) = delete;
    TutorialHandGuide& operator=(const TutorialHandGuide&) = delete;

    // Creates the pointer object under the HUD's UI container, inactive; nothing without a HUD.
    void Init();
    // Stops the fade and the motion and gives the pointer object back.
    void Destroy();
    // From the hand card whose id is the step's value, else the commander skill of that id, else (a
    // rarity name other than none) the first card of that rarity in the deck's card array, to the field
    // position; nothing is shown without such an item.
    void Show(const TutorialBattleData& data, OstrelLib::DVector2 fieldPos);
    // From a UI world position to a world position: starts dragging (again).
    void Show(Host::Vector3 uiStartPos, Host::Vector3 worldTargetPos, const TutorialBattleData& data);
    // Fades the pointer out, then stops the motion and deactivates it.
    void Hide();
    // The hand stops on the target and clicks; the caption fades out.
    void ShowClickOnTargetPos();
    // The alpha of the panel and of every panel below it from 0 to 1 (visible) or 1 to 0 over 0.2 s on the
    // routine host; onFinish at the end. Without a host able to run it, the end state at once.
    void FadeInOut(Host::Panel* panel, bool visible, std::function<void()> onFinish);
    bool IsClickAni() const { return mIsClickAni; }

    Host::SceneObject* HandGuideObj() const { return mHandGuideObj.Get(); }
    Host::SceneObject* HandObj() const { return mHandObj.Get(); }
    Host::SceneObject* TooltipObj() const { return mTooltipObj.Get(); }
    Host::SceneObject* SelectBoxObj() const { return mSelectBoxObj.Get(); }
    Host::Vector3 StartPos() const { return mStartPos; }
    Host::Vector3 EndPos() const { return mEndPos; }
    Host::Vector3 HandOffset() const { return mHandOffset; }

    // The seconds the hand takes from the item to the target.
    static constexpr float MoveSeconds = 1.5f;
    static constexpr float FadeSeconds = 0.2f;

private:
    Host::Routine HandMotion(bool skill);
    // Plays the clip on the hand's clip player; its length, 0 when it or the player is missing.
    float PlayHandClip(std::string_view clip) const;

    Host::Component* mRoutineHost;
    Host::Ref<Host::Component> mHud;
    Host::Ref<Host::SceneObject> mHandGuideObj;
    Host::Ref<Host::SceneObject> mHandObj;
    Host::Ref<Host::SceneObject> mTooltipObj;
    Host::Ref<Host::SceneObject> mSelectBoxObj;
    Host::Vector3 mStartPos;
    Host::Vector3 mEndPos;
    Host::Vector3 mHandOffset;
    bool mIsClickAni = false;
    OstrelLib::Engine::LRoutine mFadeRoutine;
    OstrelLib::Engine::LRoutine mAniRoutine;
};

}  // namespace Torka
