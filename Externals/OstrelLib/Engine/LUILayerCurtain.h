// A full-screen layer with an input blocker, whose wait message shows after a delay, and a fader. The
// fader's object is shown when a fade towards 1 starts and hidden when a fade to 0 ends, so that its
// alpha is seen.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"

#include <string>

namespace OstrelLib::Engine {

class LUILayerCurtain : public Host::Cloneable<LUILayerCurtain, LUILayerBase>
{
public:
    L_UI_LAYER(LUILayerCurtain)

    bool FullScreenUI() const override { return true; }

    // Finds the child "Blocker" and the child widget "Fader" and deactivates both.
    void Init();
    void BlockUI() { BlockUI(2, {}, 0); }
    // Shows the blocker at once and its child "WaitMsg" at local (0, waitMsgOffset, 0) after
    // showWaitMsgAfter seconds of scaled time (at once for 0 or less); nothing when already blocked.
    void BlockUI(float showWaitMsgAfter, const std::string& waitMsg, float waitMsgOffset);
    void UnblockUI();
    // Fades the fader's alpha to 1 or 0 over |target - current| x fadeDuration seconds of scaled time.
    void SetFade(bool fade, float fadeDuration);

    bool Blocked() const { return mBlocked; }
    bool Faded() const { return mFaded; }

private:
    bool mBlocked = false;
    Host::Ref<Host::SceneObject> mBlockerObj;
    Host::Ref<Host::SceneObject> mWaitMsgObj;
    LRoutine mBlockRoutine;
    bool mFaded = false;
    Host::Ref<Host::Widget> mFaderObj;
    LRoutine mFadingRoutine;
};

}  // namespace OstrelLib::Engine
