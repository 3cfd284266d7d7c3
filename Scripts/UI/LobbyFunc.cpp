/*
 * Keeps one process-wide input block and one full-screen fade behind static calls, and plays
 * single clips that can be skipped. The static methods work on a shared state holding the blocker,
 * the fade tween and the current layer; Init fills it from the layer's children and Reset replaces
 * it. A fade blocks input, runs the cover's tween there and back, then unblocks before its final
 * callback. The wait label depends on time: the current layer's OnUpdate passes the frame time to
 * the blocker, which counts its delay down.
 */
#include "Scripts/UI/LobbyFunc.h"

#include "Externals/OstrelLib/Engine/LClickable.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/Tween.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUtil.h"

#include <algorithm>
#include <utility>

namespace Torka {

namespace {

// Shared by the static methods of LobbyFunc. Assigning a fresh one, as Reset does, destroys the
// old blocker and empties both refs.
struct FuncState
{
    // Filled from the start, so the static calls can dereference it before Init has run; without a
    // wait object the blocker still keeps its flag.
    std::unique_ptr<Waiting> waiting = std::make_unique<Waiting>();
    Host::Ref<Host::Tween> tweenAlpha;
    Host::Ref<LobbyFunc> layer;
};

// The function-local static is built on the first call, so the state does not depend on the
// initialisation order of other globals.
FuncState& LobbyFuncState()
{
    static FuncState state;
    return state;
}

// Takes the string table's text when the table is there, and otherwise looks up the shell text by
// key with an English default.
std::string WaitText()
{
    if (const TorkaString* strings = String())
        return strings->WaitMessage();
    return LobbyShell::Text("System.Message.SystemWaiting", "Processing... Please wait.");
}

void SetDisableBackButton(bool disable)
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->SetDisableBackButton(disable);
}

}  // namespace

// Without a wait object both refs stay empty, and the later calls test them before use, so
// blocking still works as a plain flag.
Waiting::Waiting(Host::SceneObject* waitObj) : mWaitObj(waitObj)
{
    if (waitObj == nullptr)
        return;
    mLoading = waitObj->Find("Loading");
    Localize();
    // The action reads mBlockTouchAction at the time of the click, so it is set once here while
    // each accepted Block brings its own callback.
    OstrelLib::Engine::LClickable::SetAction(*waitObj, "", [this] {
        if (mBlockTouchAction)
            mBlockTouchAction();
    });
    waitObj->SetActive(false);
    if (mLoading)
        mLoading.Get()->SetActive(false);
}

void Waiting::Localize()
{
    if (mLoading)
        if (Host::SceneObject* label = mLoading.Get()->Find("Label"))
            if (auto* text = label->GetComponent<Host::Label>())
                text->Text = WaitText();
}

void Waiting::SetSpriteAlpha(float alpha)
{
    if (mWaitObj)
        if (auto* sprite = mWaitObj.Get()->GetComponent<Host::Sprite>())
            sprite->WidgetColor = Host::Color{1, 1, 1, alpha};
}

// Shows the wait object almost clear at first, so input is held without a visible change until
// Tick reaches the end of the delay. The back button is disabled for the same span and comes back
// in Unblock.
void Waiting::Block(float msgDelay, std::function<void()> onTouch)
{
    // 1.
    if (mBlocked)
        return;
    // 2.
    mBlockTouchAction = std::move(onTouch);
    mBlocked = true;
    mLoadingShown = false;
    // An alpha of 0.004 is about one step of 255, practically invisible; Tick raises it to 0.5
    // together with the label.
    SetSpriteAlpha(0.004f);
    if (mWaitObj) {
        mWaitObj.Get()->SetActive(true);
        mWaitObj.Get()->GetTransform().SetLocalPosition({0, 0, 0});
    }
    if (mLoading)
        mLoading.Get()->SetActive(false);
    // 3.
    mLoadingMsgTime = std::max(msgDelay, 0.01f);
    // 4.
    SetDisableBackButton(true);
}

// The early return also leaves the back button alone when nothing is blocked. The touch action is
// dropped here, so it cannot outlive its block.
void Waiting::Unblock()
{
    if (!mBlocked)
        return;
    mBlockTouchAction = {};
    mBlocked = false;
    mLoadingShown = false;
    if (mWaitObj)
        mWaitObj.Get()->SetActive(false);
    if (mLoading)
        mLoading.Get()->SetActive(false);
    // Stops a countdown still under way; otherwise Tick would show the label after the block was
    // lifted.
    mLoadingMsgTime = 0;
    SetDisableBackButton(false);
}

// A time of 0 means no countdown, so the label is shown once per block. With a delay of 3 and
// frames of 0.5, the sixth tick reaches 0 and shows it.
void Waiting::Tick(float deltaTime)
{
    if (mLoadingMsgTime <= 0)
        return;
    mLoadingMsgTime -= deltaTime;
    if (mLoadingMsgTime > 0)
        return;
    mLoadingMsgTime = 0;
    mLoadingShown = true;
    SetSpriteAlpha(0.5f);
    if (mLoading)
        mLoading.Get()->SetActive(true);
}

// The children are looked up by name and may be missing: without "Fade" the tween ref stays empty
// and Fade does nothing, without "Waiting" the blocker has no object to show.
void LobbyFunc::Init()
{
    FuncState& s = LobbyFuncState();
    s.layer = this;
    Host::SceneObject* fade = Owner().Find("Fade");
    s.tweenAlpha = fade != nullptr ? fade->GetComponent<Host::Tween>() : nullptr;
    // The cover waits, clear, for the first fade.
    if (Host::Tween* tween = s.tweenAlpha.Get()) {
        tween->SetTweenFactor(0);
        tween->SetEnabled(false);
    }
    s.waiting = std::make_unique<Waiting>(Owner().Find("Waiting"));
}

void LobbyFunc::BlockUI(float showMsgDelay, std::function<void()> onTouch)
{
    LobbyFuncState().waiting->Block(showMsgDelay, std::move(onTouch));
}

void LobbyFunc::UnblockUI()
{
    LobbyFuncState().waiting->Unblock();
}

LobbyMotion* LobbyFunc::FindNotifyRoot()
{
    LobbyFunc* layer = LobbyFuncState().layer.Get();
    Host::SceneObject* direction = layer != nullptr ? layer->Owner().Find("Direction") : nullptr;
    if (direction == nullptr)
        return nullptr;
    return &OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<LobbyMotion>(*direction);
}

bool LobbyFunc::IsUIBlocked()
{
    return LobbyFuncState().waiting->IsBlocked();
}

const Waiting& LobbyFunc::GetWaiting()
{
    return *LobbyFuncState().waiting;
}

// The block asks for its label after 10 seconds, so a shorter fade shows none. If input was
// already blocked, that earlier block keeps its own delay and touch action, but the end of the
// fade lifts it.
void LobbyFunc::Fade(std::function<void()> onMiddelFinished, std::function<void()> onFinished,
                     float fadeDuration)
{
    // 1.
    Host::Tween* tween = LobbyFuncState().tweenAlpha.Get();
    if (tween == nullptr)
        return;
    // 2.
    BlockUI(10);
    tween->SetDuration(fadeDuration);
    // 3.
    OstrelLib::LUtil::PingPongTweenOnce(*tween, std::move(onMiddelFinished),
                                        [onFinished = std::move(onFinished)] {
                                            // Unblocks before the callback, so a block that
                                            // onFinished sets stays in force.
                                            UnblockUI();
                                            if (onFinished)
                                                onFinished();
                                        });
}

void LobbyFunc::Reset()
{
    LobbyFuncState() = FuncState{};
}

void LobbyFunc::LocalizeDynamic()
{
    LobbyFuncState().waiting->Localize();
}

void LobbyFunc::OnUpdate()
{
    // Just the layer registered by Init advances the countdown; a second instance would otherwise
    // shorten the delay by ticking it twice a frame.
    if (LobbyFuncState().layer.Get() == this)
        LobbyFuncState().waiting->Tick(GetWorld().DeltaTime());
}

void LobbySoundHandler::PlaySound1()
{
    LobbyUtil::PlayUISound("button", "button");
}
void LobbySoundHandler::PlaySound2()
{
    LobbyUtil::PlayUISound("button", "button");
}
void LobbySoundHandler::PlayBuzzSound()
{
    LobbyUtil::PlayUISound("fail", "fail");
}

std::shared_ptr<SkippableAnimation> SkippableAnimation::Play(Host::ClipPlayer& animation,
                                                             const std::string& clipName,
                                                             Host::Component& behaviour,
                                                             std::function<void()> onFinish)
{
    auto handle = std::make_shared<SkippableAnimation>();
    // The routine receives the handle as a shared pointer, so the handle lives while the clip runs
    // even if the caller drops the result.
    handle->mRoutine.Start(&behaviour, ClipRoutine(handle, &animation, clipName, std::move(onFinish)));
    return handle;
}

// The parameters are held by value because the coroutine goes on after Play has returned. A
// missing player or clip skips the loop and goes straight to the finish.
Host::Routine SkippableAnimation::ClipRoutine(std::shared_ptr<SkippableAnimation> self,
                                              Host::Ref<Host::ClipPlayer> animation, std::string clipName,
                                              std::function<void()> onFinish)
{
    // 1.
    self->mFinished = false;
    Host::ClipState* state = animation ? animation.Get()->GetState(clipName) : nullptr;
    if (state != nullptr) {
        // 2.
        self->mState = state;
        animation.Get()->Play(clipName);
        // 3.
        while (animation && state->enabled && state->NormalizedTime() < 1) {
            // A position of 0 means no skip was asked for. With a skip to 0.8 at time 0.3 the clip
            // jumps to 0.8; at 0.9 it is left alone, so a skip never rewinds.
            if (self->mSkipAnimPos != 0 && state->NormalizedTime() < self->mSkipAnimPos)
                state->SetNormalizedTime(self->mSkipAnimPos);
            co_yield nullptr;
        }
    }
    // 4.
    self->mState = nullptr;
    self->mFinished = true;
    if (onFinish)
        onFinish();
}

void SkippableAnimation::Skip(float animPos)
{
    if (!mFinished)
        mSkipAnimPos = animPos;
}

void SkippableAnimation::SetSpeed(float speed)
{
    if (mState != nullptr)
        mState->speed = speed;
}

float SkippableAnimation::AnimPositionRatio() const
{
    return mState != nullptr ? mState->NormalizedTime() : 0.0f;
}

}  // namespace Torka
