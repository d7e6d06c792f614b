#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlText.h"

namespace velmora {

// Draws through an SDL_Renderer: textured and plain quads as geometry with the tint as vertex
// colour, wide lines as triangles, text through SdlText.
class SdlRenderer : public RenderBackend {
  public:
    SdlRenderer(SDL_Renderer* renderer, const std::string& regularFont,
                const std::string& boldFont);

    int LoadTexture(const std::string& path, int& width, int& height) override;
    void BeginFrame(Color clear) override;
    void DrawQuad(int texture, Rect source, const Vec2 (&corners)[4], Color tint) override;
    void DrawPolyline(const std::vector<Vec2>& points, float width, Color color) override;
    void DrawText(const TextDraw& text) override;
    Vec2 MeasureText(const std::string& text, FontStyle style, float pixelSize) override;
    Vec2 MeasureWrappedText(const std::string& text, FontStyle style, float pixelSize,
                            float wrapWidth) override;
    void EndFrame() override;
    bool SaveScreenshot(const std::string& path) override;
    // The longest side a picture may have to become a texture of this renderer.
    int TextureSideLimit() const;

  private:
    struct Texture {
        TexturePtr texture;
        int width = 0;
        int height = 0;
    };

    SDL_Renderer* renderer_;
    std::vector<Texture> textures_;
    SdlText text_;
    std::vector<SDL_Vertex> lineVertices_;
};

}  // namespace velmora
