#include "Host/Window.h"

#include "Host/TouchInput.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

// Under LeakSanitizer (the sanitizer build): what SDL and the X libraries beneath it keep until the
// process ends, and a window destroyed from outside that is left as it is, are not the program's leaks.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libSDL2\nleak:libX11\nleak:libxcb\nleak:libXi\nleak:libXext\nleak:libXcursor\n"
           "leak:libXrandr\nleak:libdbus\n";
}

namespace Host {

namespace {

// The X window of the open window, and whether something outside destroyed it (xdotool windowclose
// does): Xlib's own handler would end the program at the first request on it, this one takes the
// window's errors as its close.
std::atomic<unsigned long> gXWindow{0};
std::atomic<bool> gXWindowGone{false};

int OnXError(Display* /*display*/, XErrorEvent* error)
{
    if (error->resourceid == gXWindow.load() || error->error_code == BadWindow)
        gXWindowGone = true;
    return 0;
}

}  // namespace

FramePixel WindowToFrame(int32_t windowX, int32_t windowY, int32_t scale, int32_t width, int32_t height)
{
    const auto cell = [scale](int32_t at, int32_t size) {
        // Floor division: a point left of or above the window is outside it.
        const int32_t pixel = at >= 0 ? at / scale : -1;
        return std::clamp(pixel, 0, size - 1);
    };
    return {cell(windowX, width), height - 1 - cell(windowY, height)};
}

struct Window::Sdl
{
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;

    ~Sdl()
    {
        // A window destroyed from outside is left as it is: SDL would destroy it again, and Xlib end the
        // program on the error.
        if (gXWindowGone)
            return;
        if (texture != nullptr)
            SDL_DestroyTexture(texture);
        if (renderer != nullptr)
            SDL_DestroyRenderer(renderer);
        if (window != nullptr)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

Window::Window(int32_t width, int32_t height, int32_t scale)
    : mWidth(width), mHeight(height), mScale(std::clamp(scale, 1, MaxScale))
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        throw NoDisplay();
    // The frame is scaled by whole pixels, never smoothed.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw NoDisplay();
    mSdl = std::make_unique<Sdl>();
    mSdl->window = SDL_CreateWindow(Title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, mWidth * mScale,
                                    mHeight * mScale, SDL_WINDOW_SHOWN);
    if (mSdl->window != nullptr)
        mSdl->renderer = SDL_CreateRenderer(mSdl->window, -1, SDL_RENDERER_SOFTWARE);
    if (mSdl->renderer != nullptr)
        mSdl->texture = SDL_CreateTexture(mSdl->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                          mWidth, mHeight);
    if (mSdl->texture == nullptr) {
        mSdl.reset();
        throw NoDisplay();
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(mSdl->window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        gXWindow = info.info.x11.window;
        gXWindowGone = false;
        XSetErrorHandler(OnXError);
    }
    mStart = std::chrono::steady_clock::now();
    mLastShown = mStart;
}

Window::~Window() = default;

void Window::Poll()
{
    if (gXWindowGone)
        mClosed = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            mClosed = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                mClosed = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            const int32_t x = event.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x;
            const int32_t y = event.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y;
            const FramePixel at = WindowToFrame(x, y, mScale, mWidth, mHeight);
            const auto fx = static_cast<float>(at.x);
            const auto fy = static_cast<float>(at.y);
            if (event.type == SDL_MOUSEMOTION) {
                if (mPressed)
                    TouchInput::Move(fx, fy);
            } else if (event.button.button == SDL_BUTTON_LEFT) {
                if (event.type == SDL_MOUSEBUTTONDOWN && !mPressed) {
                    mPressed = true;
                    TouchInput::Press(fx, fy);
                } else if (event.type == SDL_MOUSEBUTTONUP && mPressed) {
                    mPressed = false;
                    TouchInput::Release(fx, fy);
                }
            } else if (event.button.button == SDL_BUTTON_RIGHT && event.type == SDL_MOUSEBUTTONDOWN) {
                TouchInput::PressBack();
            }
            break;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_q && (event.key.keysym.mod & KMOD_CTRL) != 0)
                mClosed = true;
            else if (key == SDLK_ESCAPE && event.key.repeat == 0)
                TouchInput::PressBack();
            else if (mOnKey && event.key.repeat == 0) {
                if (key == SDLK_1)
                    mOnKey(Key::Speed1);
                else if (key == SDLK_2)
                    mOnKey(Key::Speed2);
                else if (key == SDLK_4)
                    mOnKey(Key::Speed4);
                else if (key == SDLK_SPACE)
                    mOnKey(Key::Pause);
            }
            break;
        }
        default:
            break;
        }
    }
}

void Window::Present(const Texture& frame)
{
    if (mClosed || frame.width != mWidth || frame.height != mHeight || frame.pixels.empty())
        return;
    SDL_UpdateTexture(mSdl->texture, nullptr, frame.pixels.data(), mWidth * 4);
    SDL_RenderClear(mSdl->renderer);
    SDL_RenderCopy(mSdl->renderer, mSdl->texture, nullptr, nullptr);
    SDL_RenderPresent(mSdl->renderer);
}

void Window::AfterFrame(int32_t fps, const std::function<const Texture&()>& draw)
{
    using Clock = std::chrono::steady_clock;
    Poll();
    ++mFrames;
    const auto frameTime =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    const Clock::time_point due = mStart + frameTime * mFrames;
    const Clock::time_point now = Clock::now();
    // Behind by more than a frame: this frame is not shown, but one is shown at least every quarter second
    // so that a slow machine still sees the battle move.
    if (now < due + frameTime || now - mLastShown > std::chrono::milliseconds(250)) {
        Present(draw());
        mLastShown = Clock::now();
        ++mShown;
    } else {
        ++mDropped;
    }
    std::this_thread::sleep_until(due);
}

void Window::ShowDue(int32_t fps, const std::function<const Texture&()>& draw)
{
    using Clock = std::chrono::steady_clock;
    Poll();
    const Clock::time_point now = Clock::now();
    if (now - mLastShown >= std::chrono::duration<double>(1.0 / fps)) {
        Present(draw());
        mLastShown = now;
        ++mShown;
    }
}

}  // namespace Host
