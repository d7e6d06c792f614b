#pragma once

#include "platform/sdl/SdlHandles.h"

namespace velmora {

// Makes the window's renderer. SDL left to itself takes OpenGL; where that OpenGL can only be
// rasterised by the CPU (a virtual display, a VNC server, a machine without a graphics card) the
// software renderer presenting through the window's framebuffer draws the same picture for far
// less CPU and memory. Where the display shows that no graphics card can draw for it, that
// renderer is made first, so that OpenGL is never loaded; otherwise OpenGL is made and given up
// when it names a CPU rasteriser. A render driver or framebuffer setting of the user's is never
// overridden. Throws std::runtime_error with the reason when no renderer can be made.
RendererPtr CreateWindowRenderer(SDL_Window* window);

}  // namespace velmora
