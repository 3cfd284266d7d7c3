// A window on the desktop that shows the drawn frames and takes the pointer and the keys as the host's
// touch screen and back key (SDL2, drawn with its software renderer so that it runs without a GPU, under
// Xvfb too). The frame is shown `scale` times its size; the left button is the finger, Escape and the
// right button the back key, the close button and Ctrl+Q close the window.
#pragma once

#include "Host/AssetTypes.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

namespace Host {

// The window could not be opened: no display, or SDL could not open one.
class NoDisplay : public std::runtime_error
{
public:
    NoDisplay() : std::runtime_error("no display for --window (set DISPLAY, or run under xvfb-run)") {}
};

// A pixel of the frame, from its bottom left (the touch input's points).
struct FramePixel
{
    int32_t x = 0;
    int32_t y = 0;
    friend constexpr bool operator==(FramePixel, FramePixel) = default;
};

// The frame pixel under a window point (pixels from the window's top left) of a window showing a frame
// of width x height at `scale`; points outside the window give the nearest edge pixel.
FramePixel WindowToFrame(int32_t windowX, int32_t windowY, int32_t scale, int32_t width, int32_t height);

class Window
{
public:
    static constexpr const char* Title = "Torka";
    static constexpr int32_t MaxScale = 4;

    // The keys that reach the battle: play speeds 1, 2 and 4, and the pause.
    enum class Key
    {
        Speed1,
        Speed2,
        Speed4,
        Pause,
    };

    // Opens a window of width x height times scale; NoDisplay when there is no display.
    Window(int32_t width, int32_t height, int32_t scale);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    int32_t Scale() const { return mScale; }

    // Called for the keys 1, 2, 4 and Space.
    void SetOnKey(std::function<void(Key)> onKey) { mOnKey = std::move(onKey); }

    // Handles the events waiting: the pointer to the touch input, the back key, the keys, the close.
    void Poll();
    // The close button or Ctrl+Q was used.
    bool Closed() const { return mClosed; }
    // Shows the frame (of the window's frame size).
    void Present(const Texture& frame);

    // The frame loop on the steady clock, after each frame of 1/fps s that the caller ran: the events
    // handled, the frame drawn by `draw` and shown when the loop is on time (else dropped: the frames
    // keep running, so no battle tick is lost), then a wait until the next frame is due.
    void AfterFrame(int32_t fps, const std::function<const Texture&()>& draw);
    // A frame loop on a clock of its own (an online battle's): the events handled, and the frame drawn
    // and shown when 1/fps s have passed since the last one shown; no wait.
    void ShowDue(int32_t fps, const std::function<const Texture&()>& draw);
    int64_t FramesShown() const { return mShown; }
    int64_t FramesDropped() const { return mDropped; }

private:
    struct Sdl;

    std::unique_ptr<Sdl> mSdl;
    int32_t mWidth;
    int32_t mHeight;
    int32_t mScale;
    std::function<void(Key)> mOnKey;
    bool mClosed = false;
    bool mPressed = false;
    int64_t mFrames = 0;
    int64_t mShown = 0;
    int64_t mDropped = 0;
    std::chrono::steady_clock::time_point mStart;
    std::chrono::steady_clock::time_point mLastShown;
};

}  // namespace Host
