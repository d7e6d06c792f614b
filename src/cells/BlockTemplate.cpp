/*
 * Builds the node tree of a board cell: an image root with tile and picture, and three effect
 * nodes that start hidden. The effects hang beside the image root, not under it, so hiding or
 * lifting the face leaves them in place. Block looks some sprites up by child name, so "Image" and
 * "Image2" have to match the names used there. Registering only hands over the builder and builds
 * no cell.
 */
#include "cells/BlockTemplate.h"

#include <memory>

#include "cells/Block.h"
#include "cells/FrameAnimation.h"
#include "cells/ResourceManager.h"
#include "platform/core/Drawable.h"
#include "platform/core/Engine.h"

namespace velmora {

namespace {

constexpr int kClearEffectFrames = 8;

SpriteRenderer* AddSprite(Node* parent, const char* name, const char* sprite, Vec2 size,
                          int order) {
    Node* child = parent->CreateChild(name);
    auto* renderer = child->AddComponent<SpriteRenderer>();
    renderer->sprite = sprite ? ResourceManager::GetSprite(sprite) : nullptr;
    renderer->size = size;
    renderer->sortingOrder = order;
    return renderer;
}

Node* AddHiddenChild(Node* parent, const char* name) {
    Node* child = parent->CreateChild(name);
    child->SetActive(false);
    return child;
}

void AddClearAnimation(Node* clearEffect) {
    Node* fx = clearEffect->CreateChild("fx");
    auto* renderer = fx->AddComponent<SpriteRenderer>();
    renderer->size = {90, 90};
    // Above a lifted cell (16 and 17) and below the connection line (20).
    renderer->sortingOrder = 18;
    auto* animation = fx->AddComponent<FrameAnimation>();
    animation->target = renderer;
    for (int i = 0; i < kClearEffectFrames; ++i) {
        // Gives clear_fx_00 to clear_fx_07; the fixed 0 in the name suits single-digit frames
        // only.
        animation->frames.push_back(ResourceManager::GetSprite("clear_fx_0" + std::to_string(i)));
    }
}

std::unique_ptr<Node> BuildBlock() {
    auto root = std::make_unique<Node>("Block");
    auto* cell = root->AddComponent<Block>();

    cell->imageRoot = root->CreateChild("imageRoot");
    cell->background =
        AddSprite(cell->imageRoot, "background", "ingame_block_normal", {60, 60}, 11);
    // No sprite yet: the face sets the picture from the cell's value.
    cell->shape = AddSprite(cell->imageRoot, "shape", nullptr, {48, 48}, 12);

    cell->selectEffect = AddHiddenChild(root.get(), "selectEffect");
    AddSprite(cell->selectEffect, "Image", "select_frame", {66, 66}, 13);

    cell->clearEffect = AddHiddenChild(root.get(), "clearEffect");
    AddClearAnimation(cell->clearEffect);

    cell->hintEffect = AddHiddenChild(root.get(), "hintEffect");
    AddSprite(cell->hintEffect, "Image", "hint_marker", {66, 66}, 14);
    AddSprite(cell->hintEffect, "Image2", "hint_glow", {72, 72}, 15);
    return root;
}

}  // namespace

void RegisterBlockTemplate(Resources& resources) {
    resources.RegisterTemplate("Block", BuildBlock);
}

}  // namespace velmora
