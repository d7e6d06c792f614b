/*
 * Builds the connection line's node: a wide line on the root and a narrower, lighter one on the
 * child "sub", drawn one order higher so that the wide line shows on both sides of it.
 */
#include "cells/ConnectedLineTemplate.h"

#include <memory>

#include "cells/ConnectedLine.h"
#include "platform/core/Drawable.h"
#include "platform/core/Engine.h"

namespace velmora {

namespace {

constexpr int kHighlightOrder = ConnectedLine::kLineOrder + 1;

void Style(LineRenderer* line, Color32 color, float width, int order) {
    line->color = color;
    line->width = width;
    line->sortingOrder = order;
}

std::unique_ptr<Node> BuildConnectedLine() {
    auto root = std::make_unique<Node>(ConnectedLine::TEMPLATE_NAME);
    root->AddComponent<ConnectedLine>();
    Style(root->AddComponent<LineRenderer>(), ConnectedLine::kLineColor, 14.0f,
          ConnectedLine::kLineOrder);
    // ConnectedLine::Highlight() looks this child up by name; it stays off until Ani() starts.
    Node* sub = root->CreateChild("sub");
    Style(sub->AddComponent<LineRenderer>(), {255, 255, 240, 255}, 8.0f, kHighlightOrder);
    sub->SetActive(false);
    return root;
}

}  // namespace

void RegisterConnectedLineTemplate(Resources& resources) {
    resources.RegisterTemplate(ConnectedLine::TEMPLATE_NAME, BuildConnectedLine);
}

}  // namespace velmora
