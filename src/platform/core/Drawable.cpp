/*
 * Turns the sprites and lines attached to nodes into screen-space calls on the render backend. A
 * sprite first refreshes its kept lists of opacity groups and ancestors; these hold pointers and
 * are rebuilt only after an invalidation, while the values behind them are read at each draw, so a
 * changing alpha or position shows without a new lookup. World positions then pass through the
 * camera, and DrawSpriteQuad splits a sliced sprite into nine quads.
 */
#include "platform/core/Drawable.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Backend.h"
#include "platform/core/Camera.h"
#include "platform/core/Node.h"

namespace velmora {

// Walks the parents on every call, where GroupChain keeps the groups it found. Nested groups
// multiply: 0.5 inside 0.5 gives 0.25.
float GroupAlpha(const Node* node) {
    float alpha = 1.0f;
    for (; node; node = node->parent()) {
        if (auto* group = node->GetComponent<GroupOpacity>()) {
            alpha *= group->alpha;
        }
    }
    return alpha;
}

void GroupChain::Find(const Node* node) {
    // Kept even when no group is found, so that Refresh takes an empty list as an answer too and
    // does not search again every frame.
    node_ = node;
    groups_.clear();
    for (; node; node = node->parent()) {
        if (auto* group = node->GetComponent<GroupOpacity>()) {
            groups_.push_back(group);
        }
    }
}

float GroupChain::Alpha() const {
    float alpha = 1.0f;
    for (const GroupOpacity* group : groups_) {
        alpha *= group->alpha;
    }
    return alpha;
}

bool GroupChain::BlocksRaycasts() const {
    // True for an empty list, so a node under no group blocks raycasts; a single group set to
    // false turns that off.
    return std::all_of(groups_.begin(), groups_.end(),
                       [](const GroupOpacity* group) { return group->blocksRaycasts; });
}

bool GroupChain::Interactable() const {
    return std::all_of(groups_.begin(), groups_.end(),
                       [](const GroupOpacity* group) { return group->interactable; });
}

void AncestorChain::Find(const Node* node) {
    node_ = node;
    count_ = 0;
    tooDeep_ = false;
    for (const Node* above = node->parent(); above; above = above->parent()) {
        // Tested before storing, so exactly 16 ancestors still fit; a 17th sets tooDeep_ and World
        // walks the parents instead.
        if (count_ == kKept) {
            tooDeep_ = true;
            return;
        }
        above_[count_++] = above;
    }
}

Node::WorldTransform AncestorChain::World() const {
    if (tooDeep_) {
        return node_->World();
    }
    // Starts from the node's local values and applies one parent at a time, nearest first, which
    // is the order Find stored them in.
    Node::WorldTransform world{node_->localPosition, node_->localScale};
    for (std::size_t i = 0; i < count_; ++i) {
        world.Above(*above_[i]);
    }
    return world;
}

namespace {

void DrawPart(RenderBackend& renderer, int texture, Rect source, Rect target, Color tint) {
    if (source.w <= 0 || source.h <= 0 || target.w <= 0 || target.h <= 0) {
        return;
    }
    renderer.DrawUprightQuad(texture, source, target, tint);
}

}  // namespace

std::array<SpritePart, 9> SliceSprite(const Sprite& sprite, Rect screen, float borderScale) {
    const SpriteBorder& b = sprite.border;
    const Rect& s = sprite.source;
    const float sx[4] = {s.x, s.x + b.left, s.x + s.w - b.right, s.x + s.w};
    const float sy[4] = {s.y, s.y + b.top, s.y + s.h - b.bottom, s.y + s.h};
    // Capped at half the target so that opposite corners cannot overlap. With left and right
    // borders of 40, a borderScale of 0.5 and a target 30 wide at x = 10, both become 15, dx is
    // 10, 25, 25, 40, and DrawPart skips the empty middle column.
    const float left = std::min(b.left * borderScale, screen.w / 2);
    const float right = std::min(b.right * borderScale, screen.w / 2);
    const float top = std::min(b.top * borderScale, screen.h / 2);
    const float bottom = std::min(b.bottom * borderScale, screen.h / 2);
    // Whole-pixel seams: parts that meet at a fraction of a pixel leave a visible gap between
    // them on the software rasteriser.
    const float dx[4] = {std::round(screen.x), std::round(screen.x + left),
                         std::round(screen.x + screen.w - right), std::round(screen.x + screen.w)};
    const float dy[4] = {std::round(screen.y), std::round(screen.y + top),
                         std::round(screen.y + screen.h - bottom), std::round(screen.y + screen.h)};
    std::array<SpritePart, 9> parts;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            parts[row * 3 + col] = {
                {sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]},
                {dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]}};
        }
    }
    return parts;
}

void DrawSpriteQuad(RenderBackend& renderer, const Sprite& sprite, Rect screen, Color tint,
                    bool sliced, float borderScale) {
    // A mirrored rectangle (negative scale) is drawn the right way round; nothing here mirrors.
    screen = screen.Normalized();
    // A single quad keeps its fractional edges; only sliced parts are rounded to whole pixels.
    if (!sliced || !sprite.border.Any()) {
        DrawPart(renderer, sprite.texture, sprite.source, screen, tint);
        return;
    }
    for (const SpritePart& part : SliceSprite(sprite, screen, borderScale)) {
        DrawPart(renderer, sprite.texture, part.source, part.target, tint);
    }
}

void SpriteRenderer::Draw(DrawContext& context) {
    if (!sprite) {
        return;
    }
    Color tint = color;
    // Applied to the local copy: multiplied into color itself, the group alpha would fade the
    // sprite further with every frame.
    tint.a *= Groups().Alpha();
    if (tint.a <= 0.0f) {
        return;
    }
    ancestors_.Refresh(node());
    const Node::WorldTransform world = ancestors_.World();
    Vec3 center = context.camera.WorldToScreen(world.position);
    const Vec3& scale = world.scale;
    float ppu = context.camera.PixelsPerUnit();
    float w = size.x * scale.x * ppu;
    float h = size.y * scale.y * ppu;
    // The size keeps the sign of the scale: 60 units at scale -2 and 1 pixel per unit, centred on
    // 360, give w = -120 and x = 420, which DrawSpriteQuad turns into 300 to 420. The border scale
    // must stay positive, hence the abs.
    DrawSpriteQuad(context.renderer, *sprite, {center.x - w / 2, center.y - h / 2, w, h}, tint,
                   sliced, std::abs(scale.x) * ppu * 0.5f);
}

void LineRenderer::SetPosition(int index, Vec3 point) {
    // The sign is tested before the cast, since -1 would become a huge index.
    if (index >= 0 && index < positionCount()) {
        points[static_cast<std::size_t>(index)] = point;
    }
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index >= 0 && index < positionCount()) {
        return points[static_cast<std::size_t>(index)];
    }
    return {};
}

void LineRenderer::Draw(DrawContext& context) {
    if (points.size() < 2) {
        return;
    }
    const Node::WorldTransform world = node()->World();
    const Vec3& origin = world.position;
    const Vec3& scale = world.scale;
    std::vector<Vec2>& screen = screen_;
    screen.clear();
    for (Vec3 point : points) {
        Vec3 world = origin + Vec3::Scale(point, scale);
        Vec3 s = context.camera.WorldToScreen(world);
        screen.push_back({s.x, s.y});
    }
    Color tint = color;
    tint.a *= Groups().Alpha();
    // A line has one thickness, so only scale.x counts, without its sign: width 10 at scale -2 and
    // 0.5 pixels per unit is 10 pixels.
    context.renderer.DrawPolyline(screen,
                                  width * std::abs(scale.x) * context.camera.PixelsPerUnit(), tint);
}

}  // namespace velmora
