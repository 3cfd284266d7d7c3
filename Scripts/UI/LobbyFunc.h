// The permanent layer at depth 900 that owns the global input block and the global full-screen fade,
// the blocker itself (`Waiting`), the layer manager's UI sound handler and a skippable animation clip.
// The block is one flag, not a count: a second block is ignored and one unblock lifts it. Without the
// layer (a headless program) the block is still kept, and the fade does nothing.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace Host {
class ClipPlayer;
class ClipState;
class SceneObject;
class Tween;
}  // namespace Host

namespace Torka {

// The full-screen object that swallows every touch while blocked, with its wait label shown after the
// delay.
class Waiting
{
public:
    static constexpr float LoadingMsgSec = 3.0f;

    // Over the wait object and its child "Loading" (none headless); starts unblocked.
    explicit Waiting(Host::SceneObject* waitObj = nullptr);
    // The wait object's click action holds the blocker.
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

    // Ignored while blocked (the first block's delay and touch action stay).
    void Block(float msgDelay, std::function<void()> onTouch = {});
    // Nothing when not blocked.
    void Unblock();
    // Counts the delay down by the frame time; at 0 the screen dims to alpha 0.5 and the label shows.
    void Tick(float deltaTime);
    bool IsBlocked() const { return mBlocked; }
    bool LoadingShown() const { return mLoadingShown; }
    // Rewrites the wait text (a language change).
    void Localize();

private:
    void SetSpriteAlpha(float alpha);

    Host::Ref<Host::SceneObject> mWaitObj;
    Host::Ref<Host::SceneObject> mLoading;
    float mLoadingMsgTime = 0;
    bool mBlocked = false;
    bool mLoadingShown = false;
    std::function<void()> mBlockTouchAction;
};

class LobbyFunc : public Host::Cloneable<LobbyFunc, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(LobbyFunc)

    bool FullScreenUI() const override { return true; }

    // Once, by the boot, on the new layer: its fade cover "Fade" and its blocker "Waiting".
    void Init();
    // The lobby's action queue: the LobbyMotion on the layer's child "Direction" (added on first use);
    // none without the layer or that child.
    static class LobbyMotion* FindNotifyRoot();

    static void BlockUI(float showMsgDelay, std::function<void()> onTouch = {});
    // The argument of a request's finally callback is ignored.
    static void UnblockUI();
    static bool IsUIBlocked();
    static const Waiting& GetWaiting();
    // The global fade: blocked, the cover fades in over fadeDuration, onMiddelFinished, fades out, then
    // unblocked and onFinished. Nothing (neither callback) without the layer's fade cover.
    static void Fade(std::function<void()> onMiddelFinished, std::function<void()> onFinished,
                     float fadeDuration);
    // Back to a fresh process: unblocked, no layer.
    static void Reset();

    void LocalizeDynamic() override;

protected:
    void OnUpdate() override;
};

// The layer manager's UI sounds: both button sounds play "button", the buzz "fail".
class LobbySoundHandler : public OstrelLib::Engine::IUISoundHandler
{
public:
    void PlaySound1() override;
    void PlaySound2() override;
    void PlayBuzzSound() override;
};

// A clip played to its end once, which can be skipped forward.
class SkippableAnimation
{
public:
    // Starts the clip on behaviour; without such a clip it is finished at once and onFinish runs.
    static std::shared_ptr<SkippableAnimation> Play(Host::ClipPlayer& animation, const std::string& clipName,
                                                    Host::Component& behaviour,
                                                    std::function<void()> onFinish);
    // Jumps to the normalised position at the next frame; only while the clip runs.
    void Skip(float animPos);
    void SetSpeed(float speed);
    // The running clip's normalised time, 0 when none.
    float AnimPositionRatio() const;
    bool Finished() const { return mFinished; }

private:
    static Host::Routine ClipRoutine(std::shared_ptr<SkippableAnimation> self,
                                     Host::Ref<Host::ClipPlayer> animation, std::string clipName,
                                     std::function<void()> onFinish);

    float mSkipAnimPos = 0;
    bool mFinished = false;
    OstrelLib::Engine::LRoutine mRoutine;
    Host::ClipState* mState = nullptr;
};

}  // namespace Torka
