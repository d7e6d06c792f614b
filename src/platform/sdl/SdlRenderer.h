#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/core/FrameRecord.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlText.h"

namespace velmora {

// Draws through an SDL_Renderer: textured and plain quads as geometry with the tint as vertex
// colour, wide lines as triangles, text through SdlText. A frame is recorded and drawn at its end:
// one geometry call for each run of quads from one texture, and nothing at all when the frame
// shows exactly what the last one did, which stays on the screen.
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
    // The window lost what it showed (uncovered, resized): the next frame is drawn whatever it
    // shows.
    void Invalidate() { invalid_ = true; }
    // Whether the frame that ended last was drawn and presented; a still frame is not.
    bool PresentedLastFrame() const { return presented_; }

  private:
    struct Texture {
        TexturePtr texture;
        int width = 0;
        int height = 0;
    };

    // Draws the recorded frame into the renderer's target.
    void Render();
    void AddQuad(const FrameRecord::Quad& quad);
    void DrawLine(const FrameRecord::Line& line);
    void FlushBatch();

    SDL_Renderer* renderer_;
    std::vector<Texture> textures_;
    SdlText text_;
    FrameRecord record_;
    // The batch being gathered: quads of one texture. Kept between frames, like the line's.
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<int> batchIndices_;
    std::vector<Vec2> linePoints_;
    std::vector<SDL_Vertex> lineVertices_;
    bool rendered_ = false;
    bool invalid_ = true;
    bool presented_ = false;
};

}  // namespace velmora
