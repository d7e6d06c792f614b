#include "platform/sdl/SdlPlatform.h"

#include <algorithm>
#include <stdexcept>

namespace velmora {
namespace {

// Touches a script injects carry this device id, so their finger numbers are kept as written.
constexpr SDL_TouchID kScriptTouchId = 0x56454c4d;
// The debug console's key on a desktop.
constexpr SDL_Keycode kConsoleKey = SDLK_F12;
// A frame after a stall (a dragged window, a debugger) counts as this long at most.
constexpr double kLongestFrame = 0.1;

std::string TakeSdlString(char* text) {
    if (!text) {
        return {};
    }
    std::string copy(text);
    SDL_free(text);
    return copy;
}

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

RendererPtr CreateRenderer(SDL_Window* window) {
    // The dummy video driver only has the software renderer, which refuses the accelerated flag.
    RendererPtr renderer(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED));
    if (!renderer) {
        renderer.reset(SDL_CreateRenderer(window, -1, 0));
    }
    if (!renderer) {
        throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
    }
    return renderer;
}

}  // namespace

SdlPlatform::Session::Session() {
    // One press must arrive once: no mouse events made from touches, no touches made from the
    // mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    }
}

SdlPlatform::Session::~Session() {
    SDL_Quit();
}

SdlPlatform::SdlPlatform(const SdlWindowOptions& options) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // At the top-left corner, so that X input tools and the screen agree on coordinates.
    window_.reset(SDL_CreateWindow("Velmora", 0, 0, options.width, options.height, flags));
    if (!window_) {
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    }
    renderer_ = CreateRenderer(window_.get());
    drawing_ =
        std::make_unique<SdlRenderer>(renderer_.get(), options.regularFont, options.boldFont);
    audio_ = std::make_unique<SdlAudio>();
    lastFrame_ = SDL_GetPerformanceCounter();
    nextFrame_ = lastFrame_;
}

SdlPlatform::~SdlPlatform() = default;

std::string SdlPlatform::BasePath() {
    std::string path = TakeSdlString(SDL_GetBasePath());
    return path.empty() ? std::string(".") : path;
}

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
    float sx = width > 0 ? screen.x / static_cast<float>(width) : 1.0f;
    float sy = height > 0 ? screen.y / static_cast<float>(height) : 1.0f;
    return {x * sx, y * sy};
}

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
            if (event.button.which != SDL_TOUCH_MOUSEID && MouseButton(event.button.button) >= 0) {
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
            event.button.button = SdlMouseButton(injected.finger);
            event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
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
            event.type = SDL_KEYDOWN;
            event.key.windowID = windowId;
            event.key.state = SDL_PRESSED;
            event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            event.key.keysym.sym = SDLK_ESCAPE;
            break;
        case InputEvent::Type::ConsoleKey:
            event.type = SDL_KEYDOWN;
            event.key.windowID = windowId;
            event.key.state = SDL_PRESSED;
            event.key.keysym.scancode = SDL_GetScancodeFromKey(kConsoleKey);
            event.key.keysym.sym = kConsoleKey;
            break;
    }
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

double SdlPlatform::NextFrameDelta(int targetFrameRate) {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 period = frequency / static_cast<Uint64>(std::max(1, targetFrameRate));
    Uint64 now = SDL_GetPerformanceCounter();
    // Sleep most of the wait and spin the last millisecond, which sleeping cannot hit exactly.
    if (now < nextFrame_) {
        Uint64 waitMs = (nextFrame_ - now) * 1000 / frequency;
        if (waitMs > 1) {
            SDL_Delay(static_cast<Uint32>(waitMs - 1));
        }
        while ((now = SDL_GetPerformanceCounter()) < nextFrame_) {
        }
    }
    double delta = static_cast<double>(now - lastFrame_) / static_cast<double>(frequency);
    lastFrame_ = now;
    // Keep a steady beat; after falling behind, start counting again from now.
    nextFrame_ += period;
    if (nextFrame_ < now) {
        nextFrame_ = now + period;
    }
    return std::min(delta, kLongestFrame);
}

void SdlPlatform::SetKeepScreenOn(bool on) {
    if (on) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

bool SdlPlatform::OpenURL(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

void SdlPlatform::OpenHaptic() {
    hapticTried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() <= 0) {
        return;
    }
    haptic_.reset(SDL_HapticOpen(0));
    if (haptic_ && SDL_HapticRumbleInit(haptic_.get()) != 0) {
        haptic_.reset();
    }
}

void SdlPlatform::Vibrate(int milliseconds) {
    if (!hapticTried_) {
        OpenHaptic();
    }
    if (haptic_) {
        SDL_HapticRumblePlay(haptic_.get(), 0.75f, static_cast<Uint32>(std::max(0, milliseconds)));
    }
}

std::string SdlPlatform::OperatingSystem() const {
    return SDL_GetPlatform();
}

}  // namespace velmora
