/*
 * Drives two independent parts of the curtain, the input blocker with its delayed message and the
 * fader. Init has to find the children first; without them the calls only update their flags. Each
 * part keeps a flag with the last requested state, and a request that matches it returns early, so
 * repeated calls don't restart a running delay or fade.
 */
#include "Externals/OstrelLib/Engine/LUILayerCurtain.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Host/SceneObject.h"

#include <cmath>

namespace OstrelLib::Engine {

void LUILayerCurtain::Init()
{
    mBlockerObj = LExtenstionScene::FindChild(Owner(), "Blocker");
    if (Host::SceneObject* blocker = mBlockerObj.Get())
        blocker->SetActive(false);
    mFaderObj = LExtenstionScene::FindChild<Host::Widget>(Owner(), "Fader");
    if (Host::Widget* fader = mFaderObj.Get())
        fader->Owner().SetActive(false);
}

void LUILayerCurtain::BlockUI(float showWaitMsgAfter, const std::string& /*waitMsg*/, float waitMsgOffset)
{
    if (mBlocked)
        return;
    mBlocked = true;
    Host::SceneObject* blocker = mBlockerObj.Get();
    if (blocker == nullptr)
        return;
    blocker->SetActive(true);
    mWaitMsgObj = LExtenstionScene::FindChild(*blocker, "WaitMsg");
    Host::SceneObject* msg = mWaitMsgObj.Get();
    if (msg == nullptr)
        return;
    msg->SetActive(false);
    msg->GetTransform().SetLocalPosition({0, waitMsgOffset, 0});
    Host::Ref<Host::SceneObject> ref = msg;
    mBlockRoutine.DelayedCall(this, showWaitMsgAfter, [ref] {
        if (Host::SceneObject* o = ref.Get())
            o->SetActive(true);
    });
}

void LUILayerCurtain::UnblockUI()
{
    if (!mBlocked)
        return;
    mBlocked = false;
    // Stops a message still waiting for its delay; otherwise it would be activated after the
    // unblock and be showing at once on the next block.
    mBlockRoutine.Stop();
    if (Host::SceneObject* blocker = mBlockerObj.Get())
        blocker->SetActive(false);
    if (Host::SceneObject* msg = mWaitMsgObj.Get())
        msg->SetActive(false);
}

void LUILayerCurtain::SetFade(bool fade, float fadeDuration)
{
    if (fade == mFaded)
        return;
    mFaded = fade;
    Host::Widget* fader = mFaderObj.Get();
    if (fader == nullptr)
        return;
    const float target = fade ? 1.0f : 0.0f;
    const float current = fader->GetAlpha();
    // The fader is seen while it fades in and stays shown until a fade out has ended.
    if (fade)
        fader->Owner().SetActive(true);
    Host::Ref<Host::Widget> ref = fader;
    // The time shrinks with the distance left, so a fade reversed midway keeps its speed: from
    // alpha 0.25 to 1 with fadeDuration 2 it takes 1.5 s.
    mFadingRoutine.FloatLerp(
        this, current, target, std::fabs(target - current) * fadeDuration,
        [ref](float a) {
            if (Host::Widget* w = ref.Get())
                w->SetAlpha(a);
        },
        [ref, fade] {
            // Only a fade out hides the object at its end; after a fade in it has to stay active
            // to cover the screen.
            if (Host::Widget* w = ref.Get(); w != nullptr && !fade)
                w->Owner().SetActive(false);
        });
}

}  // namespace OstrelLib::Engine
