/*
 * Runs the game in an SDL window: it opens the window with its renderer, sound and frame pacer,
 * and turns SDL events into the game's input. PollInput drains the event queue through
 * HandleEvent, which passes keys and mouse buttons straight on but gathers pointer positions in
 * mouse_ and touches_, handed over once the queue is empty. Injected events are pushed onto the
 * same queue, so they take the same path as real ones and show up at a later PollInput. Positions
 * given to the game are in output pixels, not window units.
 */
#include "platform/sdl/SdlPlatform.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/sdl/SdlRendererChoice.h"

namespace velmora {
namespace {

// Touches a script injects carry this device id, so their finger numbers are kept as written.
constexpr SDL_TouchID kScriptTouchId = 0x56454c4d;
// The debug console's key on a desktop.
constexpr SDL_Keycode kConsoleKey = SDLK_F12;
// A frame after a stall (a dragged window, a debugger) counts as this long at most.
constexpr double kLongestFrame = 0.1;

// Takes ownership of a string that SDL allocated: it is copied and then released with SDL_free.
// Null, SDL's sign of failure, becomes an empty string.
std::string TakeSdlString(char* text) {
    if (!text) {
        return {};
    }
    std::string copy(text);
    SDL_free(text);
    return copy;
}

// The game counts left, right, middle as 0, 1, 2, whereas SDL orders them left, middle, right.
// Other buttons give -1, which HandleEvent ignores.
int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Expects a zeroed event: the repeat field is left alone, and HandleEvent drops key presses whose
// repeat is not 0.
void SetKeyDown(SDL_Event& event, Uint32 windowId, SDL_Scancode scancode, SDL_Keycode key) {
    event.type = SDL_KEYDOWN;
    event.key.windowID = windowId;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = key;
}

// The reverse of MouseButton, except that an unknown number counts as the left button.
Uint8 SdlMouseButton(int button) {
    switch (button) {
        case 1:
            return SDL_BUTTON_RIGHT;
        case 2:
            return SDL_BUTTON_MIDDLE;
        default:
            return SDL_BUTTON_LEFT;
    }
}

// Asks the renderer what it really has, since a request for vsync may not be granted.
bool HasVsync(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

FramePacer::TimeSource SdlTime() {
    return {[] { return static_cast<std::uint64_t>(SDL_GetPerformanceCounter()); },
            static_cast<std::uint64_t>(SDL_GetPerformanceFrequency()),
            [](std::uint32_t milliseconds) { SDL_Delay(milliseconds); }};
}

// A window far larger than the display shows nothing more, and drawing it can take minutes a
// frame: it is made smaller, with the same shape, until it fits the display.
std::pair<int, int> FitToDisplay(int width, int height) {
    SDL_Rect display{};
    if (SDL_GetDisplayUsableBounds(0, &display) != 0 || display.w <= 0 || display.h <= 0 ||
        (width <= display.w && height <= display.h)) {
        return {width, height};
    }
    // The tighter side decides the scale for both. A 720x1280 window on a usable area of 1920x1040
    // has ratios 2.67 and 0.8125, so it opens at 585x1040.
    const double scale =
        std::min(static_cast<double>(display.w) / width, static_cast<double>(display.h) / height);
    // A very long, thin window could round down to 0 on one side, so each side keeps at least one
    // unit.
    const int fittedWidth = std::max(1, static_cast<int>(width * scale));
    const int fittedHeight = std::max(1, static_cast<int>(height * scale));
    Log("the window of " + std::to_string(width) + "x" + std::to_string(height) +
        " is larger than the display of " + std::to_string(display.w) + "x" +
        std::to_string(display.h) + ": it opens at " + std::to_string(fittedWidth) + "x" +
        std::to_string(fittedHeight));
    return {fittedWidth, fittedHeight};
}

}  // namespace

SdlPlatform::Session::Session() {
    // One press must arrive once: no mouse events made from touches, no touches made from the
    // mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // These hints are set before SDL_Init so that they already hold when the video subsystem and
    // the window come up.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // With the back button trapped, Android delivers it as a key event, SDLK_AC_BACK, instead of
    // closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    }
}

// SDL_Quit shuts down every subsystem, so windows, renderers and other SDL handles must be
// released before the session ends.
SdlPlatform::Session::~Session() {
    SDL_Quit();
}

SdlPlatform::SdlPlatform(const SdlWindowOptions& options) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // FitToDisplay asks SDL about display 0, so SDL's video subsystem must be running before this
    // constructor is called.
    const auto [width, height] = FitToDisplay(options.width, options.height);
    // At the top-left corner, so that X input tools and the screen agree on coordinates.
    window_.reset(SDL_CreateWindow("Velmora", 0, 0, width, height, flags));
    if (!window_) {
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    }
    renderer_ = CreateWindowRenderer(window_.get());
    drawing_ =
        std::make_unique<SdlRenderer>(renderer_.get(), options.regularFont, options.boldFont);
    audio_ = std::make_unique<SdlAudio>();
    pacer_ = std::make_unique<FramePacer>(SdlTime(), HasVsync(renderer_.get()));
    // Once the pacer gives up on vsync, presenting must stop waiting for the display too, or both
    // would hold back the frame. The callback keeps this pointer, so the platform has to stay
    // where it is.
    pacer_->onVsyncGivenUp = [this] { SDL_RenderSetVSync(renderer_.get(), 0); };
}

SdlPlatform::~SdlPlatform() = default;

// SDL's path ends with a separator but the fallback "." does not, so callers cannot count on one.
std::string SdlPlatform::BasePath() {
    std::string path = TakeSdlString(SDL_GetBasePath());
    return path.empty() ? std::string(".") : path;
}

// SDL creates the directory if it is not there yet. When it cannot, the current directory is used.
std::string SdlPlatform::PrefPath() {
    std::string path = TakeSdlString(SDL_GetPrefPath("Velmora", "Velmora"));
    return path.empty() ? std::string(".") : path;
}

Vec2 SdlPlatform::ScreenSize() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

// Window coordinates differ from output pixels on high-density screens.
Vec2 SdlPlatform::WindowToScreen(float x, float y) const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_.get(), &width, &height);
    Vec2 screen = ScreenSize();
    // With a 360x640 window and 720x1280 output, the window point (100, 50) becomes (200, 100). A
    // window without a size keeps the scale at 1 to avoid dividing by zero.
    float sx = width > 0 ? screen.x / static_cast<float>(width) : 1.0f;
    float sy = height > 0 ? screen.y / static_cast<float>(height) : 1.0f;
    return {x * sx, y * sy};
}

// The inverse of WindowToScreen, needed because injected positions are in output pixels while
// SDL's mouse events use window units.
Vec2 SdlPlatform::ScreenToWindow(Vec2 screen) const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_.get(), &width, &height);
    Vec2 size = ScreenSize();
    float sx = size.x > 0 ? static_cast<float>(width) / size.x : 1.0f;
    float sy = size.y > 0 ? static_cast<float>(height) / size.y : 1.0f;
    return {screen.x * sx, screen.y * sy};
}

void SdlPlatform::PollInput(Input& input) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleEvent(event, input);
    }
    // Several moves may arrive in one frame; only the last mouse position reaches the game.
    input.SetMousePosition(mouse_);
    input.SetTouches(touches_.Frame());
}

void SdlPlatform::HandleEvent(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quit_ = true;
            break;
        case SDL_KEYDOWN:
            // Holding a key down makes SDL send repeats, which would otherwise count as further
            // presses.
            if (!event.key.repeat &&
                (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
                input.PressBackKey();
            }
            if (!event.key.repeat && event.key.keysym.sym == kConsoleKey) {
                input.PressConsoleKey();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL made from a touch are skipped, since the finger events already
            // report that press.
            if (event.button.which != SDL_TOUCH_MOUSEID && MouseButton(event.button.button) >= 0) {
                // The position is updated along with the button, so a click counts at its own
                // place even when no motion event came before it.
                mouse_ = WindowToScreen(static_cast<float>(event.button.x),
                                        static_cast<float>(event.button.y));
                input.SetMouseButton(MouseButton(event.button.button),
                                     event.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                mouse_ = WindowToScreen(static_cast<float>(event.motion.x),
                                        static_cast<float>(event.motion.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event.tfinger);
            break;
        case SDL_WINDOWEVENT:
            // What the window shows may be gone (uncovered, resized, restored): draw it again.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_SHOWN ||
                event.window.event == SDL_WINDOWEVENT_RESTORED) {
                drawing_->Invalidate();
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // After a reset the renderer's contents are lost, so the next frame must be drawn even
            // if nothing on it changed.
            drawing_->Invalidate();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            TellPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            TellPause(false);
            break;
        default:
            break;
    }
}

void SdlPlatform::HandleFinger(const SDL_TouchFingerEvent& finger) {
    // Finger positions are fractions of the window.
    Vec2 screen = ScreenSize();
    // On a 720 pixel wide output, x = 0.25 lands at pixel 180.
    Vec2 position{finger.x * screen.x, finger.y * screen.y};
    bool releasing = finger.type == SDL_FINGERUP;
    int index = FingerIndex(finger.touchId, finger.fingerId, releasing);
    if (finger.type == SDL_FINGERDOWN) {
        touches_.Press(index, position);
    } else if (finger.type == SDL_FINGERMOTION) {
        touches_.Move(index, position);
    } else {
        touches_.Release(index, position);
    }
}

// The game numbers fingers from 0 like a phone does; SDL's ids can be any number.
int SdlPlatform::FingerIndex(SDL_TouchID touch, SDL_FingerID finger, bool releasing) {
    // Script touches bypass fingers_, so they neither take up a number there nor need releasing
    // from it.
    if (touch == kScriptTouchId) {
        return static_cast<int>(finger);
    }
    auto key = std::make_pair(touch, finger);
    auto found = fingers_.find(key);
    int index = 0;
    if (found != fingers_.end()) {
        index = found->second;
    } else {
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [index](const auto& entry) { return entry.second == index; })) {
            ++index;
        }
        fingers_[key] = index;
    }
    // The entry goes only after its number was read, so the release is still reported under the
    // number of its press.
    if (releasing) {
        fingers_.erase(key);
    }
    return index;
}

void SdlPlatform::TellPause(bool paused) {
    if (pauseListener_) {
        pauseListener_(paused);
    }
}

void SdlPlatform::InjectEvent(const InputEvent& injected) {
    // Zeroing matters beyond tidiness: it leaves the mouse's device id at 0, which is not
    // SDL_TOUCH_MOUSEID, so HandleEvent accepts the injected mouse events.
    SDL_Event event{};
    Uint32 windowId = SDL_GetWindowID(window_.get());
    Vec2 screen = ScreenSize();
    Vec2 window = ScreenToWindow(injected.position);
    switch (injected.type) {
        case InputEvent::Type::Press:
        case InputEvent::Type::Release:
        case InputEvent::Type::Move:
            event.type = injected.type == InputEvent::Type::Press     ? SDL_FINGERDOWN
                         : injected.type == InputEvent::Type::Release ? SDL_FINGERUP
                                                                      : SDL_FINGERMOTION;
            event.tfinger.touchId = kScriptTouchId;
            event.tfinger.fingerId = injected.finger;
            // HandleFinger multiplies by the screen size again: 180 of 720 goes out as 0.25 and
            // comes back as 180. An output without a size gives 0.
            event.tfinger.x = screen.x > 0 ? injected.position.x / screen.x : 0;
            event.tfinger.y = screen.y > 0 ? injected.position.y / screen.y : 0;
            event.tfinger.pressure = injected.type == InputEvent::Type::Release ? 0.0f : 1.0f;
            event.tfinger.windowID = windowId;
            break;
        case InputEvent::Type::MousePress:
        case InputEvent::Type::MouseRelease: {
            bool down = injected.type == InputEvent::Type::MousePress;
            event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.windowID = windowId;
            // For mouse events the finger field carries the game's button number.
            event.button.button = SdlMouseButton(injected.finger);
            event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            // SDL's mouse coordinates are whole window units, so fractions are cut off: on an
            // output twice the window's width, pixel 101 becomes 50 and is read back as 100.
            event.button.x = static_cast<Sint32>(window.x);
            event.button.y = static_cast<Sint32>(window.y);
            break;
        }
        case InputEvent::Type::MouseMove:
            event.type = SDL_MOUSEMOTION;
            event.motion.windowID = windowId;
            event.motion.x = static_cast<Sint32>(window.x);
            event.motion.y = static_cast<Sint32>(window.y);
            break;
        case InputEvent::Type::Back:
            // HandleEvent treats Escape and Android's back key alike, so Escape can stand for
            // both.
            SetKeyDown(event, windowId, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
            break;
        case InputEvent::Type::ConsoleKey:
            SetKeyDown(event, windowId, SDL_GetScancodeFromKey(kConsoleKey), kConsoleKey);
            break;
    }
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

double SdlPlatform::NextFrameDelta(int targetFrameRate) {
    // A frame that was not presented cannot have waited for vsync, so the pacer is told whether
    // the last one was.
    return pacer_->NextFrame(targetFrameRate, kLongestFrame, drawing_->PresentedLastFrame());
}

void SdlPlatform::SetKeepScreenOn(bool on) {
    if (on) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

bool SdlPlatform::OpenURL(const std::string& url) {
    // Success means that the system accepted the request, not that the page has opened.
    return SDL_OpenURL(url.c_str()) == 0;
}

bool SdlPlatform::ShareText(const std::string& text) {
    // Sharing here means copying to the clipboard; true says only that the text got there.
    return SDL_SetClipboardText(text.c_str()) == 0;
}

void SdlPlatform::OpenHaptic() {
    // Set before the first attempt, so that a machine without a haptic device is not searched
    // again at each Vibrate.
    hapticTried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() <= 0) {
        return;
    }
    haptic_.reset(SDL_HapticOpen(0));
    // Rumble has to be initialised before it can play. A device that cannot do it is closed again,
    // and Vibrate then does nothing.
    if (haptic_ && SDL_HapticRumbleInit(haptic_.get()) != 0) {
        haptic_.reset();
    }
}

void SdlPlatform::Vibrate(int milliseconds) {
    if (!hapticTried_) {
        OpenHaptic();
    }
    if (haptic_) {
        // A negative length is raised to 0, since the cast to unsigned would turn -1 into
        // 4294967295, which SDL takes as endless. The strength is 0.75 on a scale of 0 to 1.
        SDL_HapticRumblePlay(haptic_.get(), 0.75f, static_cast<Uint32>(std::max(0, milliseconds)));
    }
}

std::string SdlPlatform::OperatingSystem() const {
    // SDL names the system it runs on, for example "Linux", "Windows" or "Android".
    return SDL_GetPlatform();
}

}  // namespace velmora
