/*
 * Drives the picture and the text of the final mission through references to a pooled display and
 * its two children. The display is taken on the first show call, so Init need not be called
 * beforehand. Showing the image also hooks the opponent's base and bunkers, and their death events
 * later switch parts of the picture off. A shared flag, held weakly by those handlers, ties them
 * to the display's life, so Destroy can silence them without unhooking. A later show then starts
 * with a new flag.
 */
#include "Scripts/UI/Tutorial/TutorialBattleLastMission.h"

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/Tutorial/TutorialHandGuide.h"

#include <functional>

namespace Torka {

namespace {

// The HUD's UI space is the 640 x 360 screen; the target image's edges are given on one 720 units high.
constexpr float kScreenHeight = 360;
constexpr float kEdgeScale = kScreenHeight / 720;

// Fits the widget between the edges, measured from the bottom of the screen-sized container, keeping its
// horizontal place.
void AnchorTargetImage(Host::SceneObject& image)
{
    // kEdgeScale is 360 / 720 = 0.5, and y = 0 is the container's middle. The bottom edge becomes
    // -180 + 430 * 0.5 = 35 and the top edge -180 + 630 * 0.5 = 135, which gives a height of 100
    // centred at y = 85.
    const float bottom = -kScreenHeight / 2 + TutorialBattleLastMission::TargetImageBottom * kEdgeScale;
    const float top = -kScreenHeight / 2 + TutorialBattleLastMission::TargetImageTop * kEdgeScale;
    if (Host::Widget* widget = image.GetComponent<Host::Widget>())
        widget->Height = top - bottom;
    Host::Transform& tm = image.GetTransform();
    const Host::Vector3 p = tm.LocalPosition();
    tm.SetLocalPosition({p.x, (bottom + top) / 2, p.z});
}

// The player of the local battle: the simulator's own, else the HUD's.
BattlePlayer* LocalPlayer()
{
    if (Simulator* simulator = GetSimulator(); simulator != nullptr && simulator->Player() != nullptr)
        return simulator->Player();
    HudUI* hud = TutorialWidgets::MainHud();
    return hud != nullptr ? hud->Player() : nullptr;
}

}  // namespace

// The text timer and the death handlers capture a raw this, so both must be cut off before the
// members go.
TutorialBattleLastMission::~TutorialBattleLastMission()
{
    mMissionLabeRoutine.Stop();
    if (mSubscribed)
        *mSubscribed = false;
}

void TutorialBattleLastMission::Init()
{
    HudUI* hud = TutorialWidgets::MainHud();
    HudIcon* icon = hud != nullptr ? hud->Icon() : nullptr;
    if (icon == nullptr || icon->UIContainer() == nullptr) {
        OstrelLib::LDebug::Warn("TutorialBattleLastMission: no battle HUD to show the last mission on");
        return;
    }
    Host::SceneObject* obj = TutorialWidgets::Acquire("TutorialBattleLastMission", icon->UIContainer());
    if (obj == nullptr)
        return;
    mLastMisstionObj = obj;
    mTargetImageObj = obj->Find("TargetImage");
    mMissionLabelObj = obj->Find("MissionLabel");
    // Missing children are only logged. Each user of these references checks them for null, so the
    // part that does exist keeps working.
    if (!mTargetImageObj || !mMissionLabelObj)
        OstrelLib::LDebug::Warn("TutorialBattleLastMission: \"TargetImage\" or \"MissionLabel\" is missing");
    obj->GetTransform().SetLocalPosition({});
    if (Host::SceneObject* image = mTargetImageObj.Get())
        AnchorTargetImage(*image);
    obj->SetActive(true);
    HideImage();
    HideText();
}

void TutorialBattleLastMission::Destroy()
{
    mMissionLabeRoutine.Stop();
    if (mSubscribed)
        *mSubscribed = false;
    // Dropping the flag makes the next ShowImage subscribe again with a new one. Handlers from
    // before still point at the old flag, so they stay silent and cannot act twice.
    mSubscribed = nullptr;
    TutorialWidgets::Release(mLastMisstionObj.Get());
    mLastMisstionObj = nullptr;
    mTargetImageObj = nullptr;
    mMissionLabelObj = nullptr;
}

void TutorialBattleLastMission::ShowText(const std::string& desc, float duration)
{
    if (!mLastMisstionObj)
        Init();
    // Still null when Init found no HUD or the display has no label; then no timer is started
    // either.
    Host::SceneObject* label = mMissionLabelObj.Get();
    if (label == nullptr)
        return;
    OstrelLib::Engine::LUILayerBase::SetLabel(label, "", TextOrId(desc));
    label->SetActive(true);
    mMissionLabeRoutine.DelayedCall(mRoutineHost, duration, [this] { HideText(); });
}

void TutorialBattleLastMission::HideText()
{
    if (Host::SceneObject* label = mMissionLabelObj.Get())
        label->SetActive(false);
}

void TutorialBattleLastMission::ShowImage()
{
    if (!mLastMisstionObj)
        Init();
    Host::SceneObject* image = mTargetImageObj.Get();
    if (image == nullptr)
        return;
    image->SetActive(true);
    // Both sides are switched on first because an earlier showing may have hidden them. The follow
    // calls below hide again those whose bunker is down, so this order matters.
    for (const char* side : {"LeftSide", "RightSide"})
        if (Host::SceneObject* child = image->Find(side))
            child->SetActive(true);
    BattlePlayer* player = LocalPlayer();
    BattlePlayTeam* opponent = player != nullptr ? player->OpponentPlayTeam() : nullptr;
    if (opponent == nullptr)
        return;
    // The bases are followed once per display; a side already down is hidden on every showing.
    const bool subscribe = !mSubscribed || !*mSubscribed;
    // Set only once an opponent is known. A showing that returned above leaves the flag unset, so
    // a later one can still subscribe.
    if (subscribe)
        mSubscribed = std::make_shared<bool>(true);
    const std::weak_ptr<bool> alive = mSubscribed;
    // Handles one base or bunker: a dead one runs its hide action at once, a living one gets a
    // handler on the first showing only. For example, if the left bunker fell between two
    // showings, the second turns LeftSide on, finds the actor dead and hides it again, without
    // adding handlers for the others.
    const auto follow = [subscribe, alive](ActorComp* actor, std::function<void()> onDeath) {
        if (actor == nullptr)
            return;
        if (!actor->IsAlive()) {
            onDeath();
            return;
        }
        if (subscribe)
            actor->DeathEvent.Add([alive, onDeath] {
                if (const auto live = alive.lock(); live && *live)
                    onDeath();
            });
    };
    follow(opponent->MainBase(), [this] { HideImage(); });
    follow(opponent->LeftBunker(), [this] { HideSideImage("LeftSide"); });
    follow(opponent->RightBunker(), [this] { HideSideImage("RightSide"); });
}

void TutorialBattleLastMission::HideImage()
{
    if (Host::SceneObject* image = mTargetImageObj.Get())
        image->SetActive(false);
}

void TutorialBattleLastMission::HideSideImage(const std::string& bunkerName)
{
    Host::SceneObject* image = mTargetImageObj.Get();
    if (Host::SceneObject* side = image != nullptr ? image->Find(bunkerName) : nullptr)
        side->SetActive(false);
}

// Asks the simulator's battle first and the HUD's only when there is none. Having no battle counts
// as finished, so a wait on this result cannot hang for lack of one.
bool TutorialBattleLastMission::IsFinished() const
{
    if (Simulator* simulator = GetSimulator(); simulator != nullptr && simulator->BM() != nullptr)
        return simulator->BM()->Finished();
    HudUI* hud = TutorialWidgets::MainHud();
    return hud == nullptr || hud->BM() == nullptr || hud->BM()->Finished();
}

}  // namespace Torka
