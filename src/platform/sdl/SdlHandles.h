/*
 * Converts colours to SDL's byte form and gives SDL objects owning pointers that free them with
 * the matching call. The owner still decides the order: a renderer must outlive its textures, and
 * a window its renderer.
 */
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <memory>

#include "platform/core/Math.h"

namespace velmora {

inline SDL_Color ToSdl(Color color) {
    Color32 bytes = color.ToBytes();
    return {bytes.r, bytes.g, bytes.b, bytes.a};
}

// SDL objects owned through unique_ptr, each with the function that frees it.
struct SdlDeleter {
    // The pointer's type picks the overload. A unique_ptr does not call its deleter for null, so
    // none of these check for it.
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    void operator()(SDL_Haptic* haptic) const { SDL_HapticClose(haptic); }
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using HapticPtr = std::unique_ptr<SDL_Haptic, SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, SdlDeleter>;

}  // namespace velmora
