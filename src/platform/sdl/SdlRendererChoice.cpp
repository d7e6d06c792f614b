#include "platform/sdl/SdlRendererChoice.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

// Last: it brings in Xlib's macros.
#include <SDL_syswm.h>

namespace velmora {
namespace {

bool IsSoftwareDriver(const char* name) {
    return name && SDL_strcasecmp(name, "software") == 0;
}

// The software renderer draws into memory; left to itself SDL then shows that through an OpenGL
// texture, so that the system's software OpenGL copies every frame again. The window's own
// framebuffer takes it as it is, for far less work and memory. Asked for only when the software
// renderer will draw, and never over what the user set.
void PreferPlainFramebuffer() {
    if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
}

// Whether the renderer draws through OpenGL that the CPU rasterises (Mesa's llvmpipe or softpipe,
// as on a virtual display): then SDL's own software renderer on the framebuffer does the same for
// far less.
bool IsSoftwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        SDL_strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    return name && (SDL_strstr(name, "llvmpipe") || SDL_strstr(name, "softpipe"));
}

int SoftwareDriverIndex() {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && IsSoftwareDriver(info.name)) {
            return i;
        }
    }
    return -1;
}

// OpenGL reaches a graphics card on X only through the server: Mesa is handed the card by the
// DRI3 or DRI2 extension, NVIDIA's own driver speaks NV-GLX and NV-CONTROL. A server with none of
// them (Xvfb, most VNC servers) leaves OpenGL nothing but a CPU rasteriser. Knowing this costs one
// question to the server, where making an OpenGL context to ask it costs a tenth of a second and
// tens of megabytes that stay loaded. Xlib is reached through the copy SDL has loaded, so that the
// game does not link it. False whenever it cannot tell.
bool DisplayHasNoGraphicsCard(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display) {
        return false;
    }
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib) {
        return false;
    }
    using QueryExtension = decltype(&XQueryExtension);
    auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension"));
    const auto has = [&](const char* extension) {
        int opcode = 0;
        int event = 0;
        int error = 0;
        return query(info.info.x11.display, extension, &opcode, &event, &error) != 0;
    };
    const char* const cardExtensions[] = {"DRI3", "DRI2", "NV-GLX", "NV-CONTROL"};
    const bool none =
        query && std::none_of(std::begin(cardExtensions), std::end(cardExtensions), has);
    SDL_UnloadObject(xlib);
    return none;
#else
    (void)window;
    return false;
#endif
}

}  // namespace

RendererPtr CreateWindowRenderer(SDL_Window* window) {
    const char* askedDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (IsSoftwareDriver(askedDriver)) {
        PreferPlainFramebuffer();
    }
    const int software = SoftwareDriverIndex();
    if (!askedDriver && software >= 0 && DisplayHasNoGraphicsCard(window)) {
        PreferPlainFramebuffer();
        if (RendererPtr plain{SDL_CreateRenderer(window, software, 0)}) {
            return plain;
        }
    }
    // Vertical sync when the display offers it. The dummy video driver only has the software
    // renderer, which refuses the accelerated flag.
    const Uint32 choices[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
                              SDL_RENDERER_ACCELERATED, 0};
    for (Uint32 flags : choices) {
        if (flags == 0) {
            // No accelerated renderer: what is left is the software one.
            PreferPlainFramebuffer();
        }
        if (RendererPtr renderer{SDL_CreateRenderer(window, -1, flags)}) {
            if (flags != 0 && !askedDriver && software >= 0 && IsSoftwareOpenGl(renderer.get())) {
                renderer.reset();
                PreferPlainFramebuffer();
                if (RendererPtr plain{SDL_CreateRenderer(window, software, 0)}) {
                    return plain;
                }
                renderer.reset(SDL_CreateRenderer(window, -1, flags));
            }
            if (renderer) {
                return renderer;
            }
        }
    }
    throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
}

}  // namespace velmora
