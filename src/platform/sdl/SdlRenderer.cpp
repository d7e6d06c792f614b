/*
 * Turns the drawing calls of a frame into SDL geometry, and a frame into a PNG file. Between
 * BeginFrame and EndFrame the calls only fill record_; Render later replays the commands in the
 * order they came. rendered_ ties the steps together: BeginFrame clears it, Render sets it, and
 * EndFrame and SaveScreenshot call Render only while it is false, so a frame is not drawn twice. A
 * screenshot is encoded into memory through a custom SDL stream and goes to disk afterwards.
 */
#include "platform/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/PictureHeader.h"

namespace velmora {
namespace {

// Plain-coloured triangles keep the default uv, since no texture is read for them.
SDL_Vertex Vertex(Vec2 position, SDL_Color color, SDL_FPoint uv = {0, 0}) {
    return {{position.x, position.y}, color, uv};
}

// Enough sides that a join of a 20-pixel line looks round.
constexpr int kJoinSides = 10;

// The direction turned by 90 degrees and scaled to halfWidth is the offset to the two long sides.
// From (0, 0) to (10, 0) with halfWidth 2 it is (0, 2), so the corners are (0, 2), (0, -2), (10,
// 2) and (10, -2), written as two triangles sharing the diagonal a0-b1.
void AppendSegment(Vec2 a, Vec2 b, float halfWidth, SDL_Color color, std::vector<SDL_Vertex>& out) {
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    float length = std::sqrt(dx * dx + dy * dy);
    // Two equal points have no direction, and the divisions below would be by zero.
    if (length <= 0.0f) {
        return;
    }
    float nx = -dy / length * halfWidth;
    float ny = dx / length * halfWidth;
    SDL_Vertex a0 = Vertex({a.x + nx, a.y + ny}, color);
    SDL_Vertex a1 = Vertex({a.x - nx, a.y - ny}, color);
    SDL_Vertex b0 = Vertex({b.x + nx, b.y + ny}, color);
    SDL_Vertex b1 = Vertex({b.x - nx, b.y - ny}, color);
    out.insert(out.end(), {a0, b0, b1, a0, b1, a1});
}

void AppendJoin(Vec2 centre, float radius, SDL_Color color, std::vector<SDL_Vertex>& out) {
    // Ten sides make steps of 36 degrees. Each step adds three vertices of its own, 30 for a join,
    // because DrawLine passes no index list.
    constexpr float kStep = 2.0f * std::numbers::pi_v<float> / kJoinSides;
    for (int i = 0; i < kJoinSides; ++i) {
        float a0 = kStep * static_cast<float>(i);
        float a1 = kStep * static_cast<float>(i + 1);
        out.push_back(Vertex(centre, color));
        out.push_back(
            Vertex({centre.x + std::cos(a0) * radius, centre.y + std::sin(a0) * radius}, color));
        out.push_back(
            Vertex({centre.x + std::cos(a1) * radius, centre.y + std::sin(a1) * radius}, color));
    }
}

// A quad per segment and a small fan at every inner point, so that bends have no notch.
void AppendPolylineTriangles(const std::vector<Vec2>& points, float width, SDL_Color color,
                             std::vector<SDL_Vertex>& out) {
    if (points.size() < 2 || width <= 0.0f) {
        return;
    }
    float halfWidth = width * 0.5f;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        AppendSegment(points[i], points[i + 1], halfWidth, color, out);
    }
    // The first and last point get no join, so the ends stay flat: four distinct points give three
    // segments and joins at points 1 and 2, which is 18 + 60 = 78 vertices.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        AppendJoin(points[i], halfWidth, color, out);
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const std::string& regularFont,
                         const std::string& boldFont)
    : renderer_(renderer), text_(renderer, regularFont, boldFont) {
    // Geometry without a texture blends by the renderer's draw mode, whose default ignores alpha;
    // translucent plain quads and lines would come out opaque without this.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

int SdlRenderer::TextureSideLimit() const {
    SDL_RendererInfo info{};
    // A renderer may report 0 when it states no limit, which must not be taken for a limit of zero
    // pixels.
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || info.max_texture_width <= 0 ||
        info.max_texture_height <= 0) {
        return UNREPORTED_TEXTURE_SIDE_LIMIT;
    }
    return std::min(info.max_texture_width, info.max_texture_height);
}

// Returns the index that DrawQuad takes as its texture, or -1 with width and height left
// untouched. textures_ only grows, so an index stays valid for as long as this object lives.
int SdlRenderer::LoadTexture(const std::string& path, int& width, int& height) {
    std::string error;
    // Comes before IMG_Load, so that a refused picture is never decoded.
    if (!CheckPicture(path, TextureSideLimit(), error)) {
        LogWarning("cannot read picture " + path + ": " + error);
        return -1;
    }
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        LogWarning("cannot read picture " + path + ": " + IMG_GetError());
        return -1;
    }
    // One known layout with straight alpha: the software renderer cannot blend premultiplied. A
    // picture decoded in that layout already (the atlas) is taken as it is, rather than copied
    // once more at start.
    SurfacePtr rgba =
        loaded->format->format == SDL_PIXELFORMAT_RGBA32
            ? std::move(loaded)
            : SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        return -1;
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, rgba.get()));
    if (!texture) {
        LogWarning("cannot make a texture of " + path + ": " + SDL_GetError());
        return -1;
    }
    // Textured geometry blends by the texture's own mode, not by the one set in the constructor.
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    width = rgba->w;
    height = rgba->h;
    textures_.push_back({std::move(texture), width, height});
    return static_cast<int>(textures_.size()) - 1;
}

// Leaves invalid_ alone: a request to redraw made between frames has to last until EndFrame
// presents.
void SdlRenderer::BeginFrame(Color clear) {
    record_.Begin(clear);
    rendered_ = false;
}

void SdlRenderer::DrawQuad(int texture, Rect source, const Vec2 (&corners)[4], Color tint) {
    record_.AddQuad(texture, source, corners, tint);
}

void SdlRenderer::DrawPolyline(const std::vector<Vec2>& points, float width, Color color) {
    record_.AddLine(points, width, color);
}

void SdlRenderer::Render() {
    SDL_Color c = ToSdl(record_.clear());
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
    // The order of the commands is the layering. Two quads of one texture, a text and a third quad
    // of that texture take two geometry calls, with the text drawn between them.
    for (const FrameRecord::Command& command : record_.commands()) {
        switch (command.kind) {
            case FrameRecord::Kind::Quad:
                AddQuad(record_.quads()[command.index]);
                break;
            case FrameRecord::Kind::Line:
                // Lines and texts are drawn at once, so the quads gathered before them must go out
                // first or they would cover them.
                FlushBatch();
                DrawLine(record_.lines()[command.index]);
                break;
            case FrameRecord::Kind::Text:
                FlushBatch();
                text_.Draw(record_.texts()[command.index]);
                break;
        }
    }
    // Quads at the end of the frame have no later command to push them out.
    FlushBatch();
    rendered_ = true;
}

void SdlRenderer::AddQuad(const FrameRecord::Quad& quad) {
    SDL_Color color = ToSdl(quad.tint);
    if (color.a == 0) {
        return;
    }
    SDL_Texture* sdlTexture = nullptr;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    // A negative index means a plain quad: the texture stays null and the tint alone gives the
    // colour. An index past the end draws nothing.
    if (quad.texture >= 0) {
        if (quad.texture >= static_cast<int>(textures_.size())) {
            return;
        }
        const Texture& t = textures_[static_cast<std::size_t>(quad.texture)];
        sdlTexture = t.texture.get();
        const Rect& source = quad.source;
        // Source pixels become fractions of the texture: x 64 and w 32 in a texture 256 wide give
        // u0 = 0.25 and u1 = 0.375.
        u0 = source.x / static_cast<float>(t.width);
        v0 = source.y / static_cast<float>(t.height);
        u1 = (source.x + source.w) / static_cast<float>(t.width);
        v1 = (source.y + source.h) / static_cast<float>(t.height);
    }
    // The flush has to come before the assignment, as it draws with the old batchTexture_ and then
    // sets it to null.
    if (sdlTexture != batchTexture_) {
        FlushBatch();
        batchTexture_ = sdlTexture;
    }
    // Indices count from the start of the batch, so the second quad has first = 4 and adds 4, 5, 6
    // and 4, 6, 7. The corners must run round the quad for these two triangles to fill it.
    const int first = static_cast<int>(batchVertices_.size());
    const Vec2(&corners)[4] = quad.corners;
    batchVertices_.insert(
        batchVertices_.end(),
        {Vertex(corners[0], color, {u0, v0}), Vertex(corners[1], color, {u1, v0}),
         Vertex(corners[2], color, {u1, v1}), Vertex(corners[3], color, {u0, v1})});
    batchIndices_.insert(batchIndices_.end(),
                         {first, first + 1, first + 2, first, first + 2, first + 3});
}

void SdlRenderer::FlushBatch() {
    if (!batchVertices_.empty()) {
        SDL_RenderGeometry(renderer_, batchTexture_, batchVertices_.data(),
                           static_cast<int>(batchVertices_.size()), batchIndices_.data(),
                           static_cast<int>(batchIndices_.size()));
    }
    // clear() keeps the storage, so later batches can be gathered without allocating again.
    batchVertices_.clear();
    batchIndices_.clear();
    batchTexture_ = nullptr;
}

void SdlRenderer::DrawLine(const FrameRecord::Line& line) {
    // The points of the recorded lines share one list, of which a line holds a start and a count.
    const auto first = record_.points().begin() + line.firstPoint;
    linePoints_.assign(first, first + line.pointCount);
    lineVertices_.clear();
    AppendPolylineTriangles(linePoints_, line.width, ToSdl(line.color), lineVertices_);
    if (!lineVertices_.empty()) {
        SDL_RenderGeometry(renderer_, nullptr, lineVertices_.data(),
                           static_cast<int>(lineVertices_.size()), nullptr, 0);
    }
}

void SdlRenderer::DrawText(const TextDraw& text) {
    record_.AddText(text);
}

Vec2 SdlRenderer::MeasureText(const std::string& text, FontStyle style, float pixelSize) {
    return text_.Measure(text, style, pixelSize);
}

Vec2 SdlRenderer::MeasureWrappedText(const std::string& text, FontStyle style, float pixelSize,
                                     float wrapWidth) {
    // The line breaks do not depend on the alignment.
    return text_.MeasureWrapped(text, style, pixelSize, wrapWidth, TextAlign::Center);
}

void SdlRenderer::EndFrame() {
    // Three things force drawing: a screenshot has already redrawn the target, the window lost its
    // content, or the record differs from the last one.
    if (!rendered_ && !invalid_ && record_.SameAsLast()) {
        presented_ = false;
        return;
    }
    if (!rendered_) {
        Render();
    }
    SDL_RenderPresent(renderer_);
    // The text cache counts presented frames only, so a still picture does not age its textures.
    text_.EndFrame();
    invalid_ = false;
    presented_ = true;
}

namespace {

// The PNG's bytes as SDL_image writes them, so that the file itself is written here and a write
// that fails part-way (a full disk, a device that takes nothing) is seen rather than passed over.
struct PngBytes {
    std::string bytes;
    std::size_t position = 0;
};

// data1 points at the PngBytes local to SaveScreenshot, which outlives the stream.
PngBytes& BytesOf(SDL_RWops* stream) {
    return *static_cast<PngBytes*>(stream->hidden.unknown.data1);
}

Sint64 SDLCALL PngSize(SDL_RWops* stream) {
    return static_cast<Sint64>(BytesOf(stream).bytes.size());
}

Sint64 SDLCALL PngSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    PngBytes& png = BytesOf(stream);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(png.position)
                                                : static_cast<Sint64>(png.bytes.size());
    // A seek before the start fails and leaves the position alone. One past the end is allowed;
    // the next write fills the gap with zeros.
    if (base + offset < 0) {
        return -1;
    }
    png.position = static_cast<std::size_t>(base + offset);
    return base + offset;
}

size_t SDLCALL PngRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t SDLCALL PngWrite(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    PngBytes& png = BytesOf(stream);
    const std::size_t length = size * count;
    // Grows only by what is lacking: 8 bytes at position 96 of 100 make 104, while 4 bytes at
    // position 10 overwrite in place.
    if (png.bytes.size() < png.position + length) {
        png.bytes.resize(png.position + length);
    }
    std::memcpy(png.bytes.data() + png.position, data, length);
    png.position += length;
    // SDL expects the number of objects written, not of bytes.
    return count;
}

int SDLCALL PngClose(SDL_RWops* stream) {
    // Frees the stream alone; the bytes are still needed for WriteWhole.
    SDL_FreeRW(stream);
    return 0;
}

// Every byte written, flushed and closed, or false.
bool WriteWhole(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The call stands left of && so that it runs even after a short write; the same holds for
    // fclose, which must release the file in any case.
    written = std::fflush(file) == 0 && written;
    return std::fclose(file) == 0 && written;
}

}  // namespace

bool SdlRenderer::SaveScreenshot(const std::string& path) {
    // The picture is read from the renderer's target, which a still frame would not have drawn.
    if (!rendered_) {
        Render();
    }
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
        return false;
    }
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24));
    if (!shot) {
        return false;
    }
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                             shot->pitch) != 0) {
        LogWarning(std::string("cannot read the frame: ") + SDL_GetError());
        return false;
    }
    PngBytes png;
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        return false;
    }
    stream->hidden.unknown.data1 = &png;
    stream->size = PngSize;
    stream->seek = PngSeek;
    stream->read = PngRead;
    stream->write = PngWrite;
    stream->close = PngClose;
    // Closes the stream whatever happens.
    if (IMG_SavePNG_RW(shot.get(), stream, 1) != 0) {
        return false;
    }
    // The file is opened only now, so a failed encoding leaves an existing file at path as it was.
    return WriteWhole(path, png.bytes);
}

}  // namespace velmora
