/*
 * Builds small scenes, runs frames and compares what the headless renderer recorded: quads with
 * texture, box, source and tint, and text draws with box and size. The records describe just the
 * last frame, so a test changes the scene, runs frames, and reads or copies the records before
 * running more. Several tests change a scene that has already been drawn, because results kept
 * from earlier frames must not hide the change. Boxes are in screen pixels from the top left.
 */
#include <memory>
#include <vector>

#include "UiFixture.h"
#include "support/BytesOf.h"

namespace velmora::testing {
namespace {

using UiDrawTest = UiFixture;
using QuadRecord = HeadlessRenderer::QuadRecord;

std::shared_ptr<Sprite> MakeSprite(int texture, Rect source, SpriteBorder border = {}) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "test";
    sprite->texture = texture;
    sprite->source = source;
    sprite->border = border;
    return sprite;
}

// Alphas of nested groups multiply, and the product scales the graphic's own alpha: 0.5 * 0.5 =
// 0.25, so the image at 0.8 is drawn at 0.2 and the label at 0.25. Red and blue must come through
// unscaled.
TEST_F(UiDrawTest, GroupOpacityMultipliesTheAlphaOfImagesAndTexts) {
    Node* outer = canvasNode->CreateChild("Outer");
    outer->AddComponent<GroupOpacity>()->alpha = 0.5f;
    Node* inner = outer->CreateChild("Inner");
    auto* innerGroup = inner->AddComponent<GroupOpacity>();
    innerGroup->alpha = 0.5f;
    Image* image = AddBox(inner, "Image", {0, 0}, {100, 100});
    image->color = Color(0.2f, 0.4f, 0.6f, 0.8f);
    auto* label = AddRect(inner, "Label", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0})
                      ->node()
                      ->AddComponent<Text>();
    label->text = "Hello";
    Frames(1);
    ASSERT_EQ(1u, renderer().quadRecordsLastFrame.size());
    const QuadRecord& quad = renderer().quadRecordsLastFrame[0];
    EXPECT_EQ(kSolidTexture, quad.texture);  // no sprite: a plain rectangle of the colour
    EXPECT_NEAR(0.2f, quad.tint.r, 1e-5);
    EXPECT_NEAR(0.6f, quad.tint.b, 1e-5);
    EXPECT_NEAR(0.8f * 0.25f, quad.tint.a, 1e-5);
    ASSERT_EQ(1u, renderer().textDrawsLastFrame.size());
    EXPECT_NEAR(0.25f, renderer().textDrawsLastFrame[0].color.a, 1e-5);

    // A group at alpha 0 draws nothing under it.
    innerGroup->alpha = 0;
    Frames(1);
    EXPECT_TRUE(renderer().quadRecordsLastFrame.empty());
    EXPECT_TRUE(renderer().textDrawsLastFrame.empty());
}

// The world's sprite falls between layers -1 and 1, so the expected order is blue, texture 9,
// green, red. Five things are created, but the hidden box must leave no quad, hence four.
TEST_F(UiDrawTest, CanvasLayersOrderUiAgainstTheWorldAndInactiveNodesDrawNothing) {
    // Created in the opposite order of their layers.
    canvas->layer = 2;
    AddBox(canvasNode, "Top", {0, 0}, {10, 10})->color = Color(1, 0, 0);
    Node* overlayNode = engine->root().CreateChild("Overlay");
    overlayNode->AddComponent<Canvas>()->layer = 1;
    AddBox(overlayNode, "Middle", {0, 0}, {10, 10})->color = Color(0, 1, 0);
    Node* backgroundNode = engine->root().CreateChild("Background");
    backgroundNode->AddComponent<Canvas>()->layer = -1;
    AddBox(backgroundNode, "Back", {0, 0}, {10, 10})->color = Color(0, 0, 1);
    auto* world = engine->root().CreateChild("World")->AddComponent<SpriteRenderer>();
    world->sprite = MakeSprite(9, {0, 0, 10, 10});
    Node* hidden = AddBox(canvasNode, "Hidden", {0, 0}, {10, 10})->node();
    hidden->SetActive(false);
    Frames(1);
    const auto& quads = renderer().quadRecordsLastFrame;
    ASSERT_EQ(4u, quads.size());
    EXPECT_EQ(1.0f, quads[0].tint.b);  // background canvas, below the world
    EXPECT_EQ(9, quads[1].texture);    // the world
    EXPECT_EQ(1.0f, quads[2].tint.g);  // layer 1
    EXPECT_EQ(1.0f, quads[3].tint.r);  // layer 2 on top
}

// The canvas scale here is 1.5, so font size 40 becomes 60 pixels. The rectangle hangs from the
// top edge: 100 units down gives y 150, a height of 80 gives 120, and anchors from 0 to 1 span all
// 1080 pixels.
TEST_F(UiDrawTest, TextDrawsIntoItsScreenRectangleAtTheScaledSize) {
    Restart({1080, 1920}, 1);
    RectTransform* rt = AddRect(canvasNode, "Title", {0, 1}, {1, 1}, {.5f, 1}, {0, -100}, {0, 80});
    auto* text = rt->node()->AddComponent<Text>();
    text->text = "Stage 1";
    text->fontSize = 40;
    text->fontStyle = FontStyle::Bold;
    text->alignment = TextAlign::Left;
    Frames(1);
    ASSERT_EQ(1u, renderer().textDrawsLastFrame.size());
    const TextDraw& draw = renderer().textDrawsLastFrame[0];
    EXPECT_EQ("Stage 1", draw.text);
    EXPECT_FLOAT_EQ(60, draw.pixelSize);
    EXPECT_EQ(FontStyle::Bold, draw.style);
    EXPECT_EQ(TextAlign::Left, draw.align);
    EXPECT_NEAR(0, draw.box.x, 1e-3);
    EXPECT_NEAR(150, draw.box.y, 1e-3);
    EXPECT_NEAR(1080, draw.box.w, 1e-3);
    EXPECT_NEAR(120, draw.box.h, 1e-3);
}

// One image goes through three draw types in a 200 x 100 box centred on a 720 wide screen, so its
// left edge is at 360 - 100 = 260.
TEST_F(UiDrawTest, SlicedFilledAndAspectPreservingImages) {
    Image* sliced = AddBox(canvasNode, "Sliced", {0, 0}, {200, 100});
    sliced->sprite = MakeSprite(3, {0, 0, 40, 40}, {10, 10, 10, 10});
    sliced->type = ImageType::Sliced;
    Frames(1);
    auto quads = renderer().quadRecordsLastFrame;
    ASSERT_EQ(9u, quads.size());
    EXPECT_NEAR(10, quads[0].box.w, 1e-3);  // corners keep the border size
    EXPECT_NEAR(10, quads[0].box.h, 1e-3);
    // The middle part is the box less the borders on both sides: 200 - 20 = 180 by 100 - 20 = 80.
    EXPECT_NEAR(180, quads[4].box.w, 1e-3);  // the middle stretches
    EXPECT_NEAR(80, quads[4].box.h, 1e-3);

    sliced->type = ImageType::Filled;
    sliced->fillAmount = 0.25f;
    Frames(1);
    quads = renderer().quadRecordsLastFrame;
    ASSERT_EQ(1u, quads.size());
    // A quarter fill keeps the left edge and cuts box and source alike: 200 * 0.25 = 50 pixels of
    // box show 40 * 0.25 = 10 of the sprite, cropped and not squeezed.
    EXPECT_NEAR(260, quads[0].box.x, 1e-3);
    EXPECT_NEAR(50, quads[0].box.w, 1e-3);
    EXPECT_NEAR(10, quads[0].source.w, 1e-3);

    sliced->type = ImageType::Simple;
    sliced->preserveAspect = true;
    Frames(1);
    quads = renderer().quadRecordsLastFrame;
    ASSERT_EQ(1u, quads.size());
    EXPECT_NEAR(100, quads[0].box.w, 1e-3);  // square sprite in a 200 x 100 box, centred
    EXPECT_NEAR(310, quads[0].box.x, 1e-3);
}

// A sliced image keeps its nine parts while it stands still. Whatever changes what they are
// cut from or into, it draws exactly what an image made anew for that frame draws.
TEST_F(UiDrawTest, AKeptSlicedImageDrawsWhatANewOneDrawsAfterAnyChange) {
    struct Look {
        std::shared_ptr<Sprite> sprite;
        Vec2 size;
        float pixelsPerUnit;
    };
    auto thin = MakeSprite(3, {0, 0, 40, 40}, {10, 10, 10, 10});
    auto wide = MakeSprite(3, {0, 0, 40, 40}, {16, 4, 16, 4});
    auto moved = MakeSprite(3, {8, 8, 40, 40}, {10, 10, 10, 10});
    // The steps run in order on one kept image, which carries its parts from each into the next.
    // The second repeats the first to test plain reuse, 200.3 is a change smaller than a pixel,
    // and the last alters just the canvas scale, through the screen size.
    const struct {
        const char* name;
        Look look;
        Vec2 screen;
    } steps[] = {
        {"first frame", {thin, {200, 100}, 1}, {720, 1280}},
        {"again", {thin, {200, 100}, 1}, {720, 1280}},
        {"a fraction of a pixel wider", {thin, {200.3f, 100}, 1}, {720, 1280}},
        {"other borders", {wide, {200.3f, 100}, 1}, {720, 1280}},
        {"another place in the atlas", {moved, {200.3f, 100}, 1}, {720, 1280}},
        {"borders at half size", {moved, {200.3f, 100}, 2}, {720, 1280}},
        {"a smaller screen", {moved, {200.3f, 100}, 2}, {540, 960}},
    };
    auto apply = [](Image* image, const Look& look) {
        image->sprite = look.sprite;
        image->type = ImageType::Sliced;
        image->pixelsPerUnitMultiplier = look.pixelsPerUnit;
        image->node()->GetComponent<RectTransform>()->sizeDelta = look.size;
    };
    Image* kept = AddBox(canvasNode, "Kept", {0, 0}, {200, 100});
    for (const auto& step : steps) {
        platform->SetScreenSize(step.screen);
        apply(kept, step.look);
        Frames(1);
        // This must be a copy, since the frame drawn for the new image replaces the renderer's
        // records.
        const std::vector<QuadRecord> keptQuads = renderer().quadRecordsLastFrame;
        kept->node()->SetActive(false);
        Image* fresh = AddBox(canvasNode, "Fresh", {0, 0}, {200, 100});
        apply(fresh, step.look);
        Frames(1);
        const std::vector<QuadRecord>& freshQuads = renderer().quadRecordsLastFrame;
        ASSERT_EQ(keptQuads.size(), freshQuads.size()) << step.name;
        for (std::size_t i = 0; i < keptQuads.size(); ++i) {
            EXPECT_EQ(BytesOf(keptQuads[i]), BytesOf(freshQuads[i])) << step.name << ", part " << i;
        }
        // Switched off first, so that it cannot appear in the kept image's next frame, whenever
        // the destruction takes effect.
        fresh->node()->SetActive(false);
        fresh->node()->Destroy();
        kept->node()->SetActive(true);
    }
}

// A canvas works out its scale once in a frame's drawing; between frames, and outside drawing,
// it follows the screen at once.
TEST_F(UiDrawTest, TheCanvasScaleFollowsTheScreenBetweenFramesAndOutsideDrawing) {
    Image* image = AddBox(canvasNode, "Box", {0, 0}, {200, 100});
    Frames(1);
    EXPECT_NEAR(200, renderer().quadRecordsLastFrame.at(0).box.w, 1e-3);

    platform->SetScreenSize({360, 640});
    // Asked before a frame has run at the new size, so a scale left over from the last drawing
    // would still give 200. Half the screen gives 200 * 0.5 = 100.
    EXPECT_NEAR(100, image->ScreenRect().w, 1e-3);
    Frames(1);
    EXPECT_NEAR(100, renderer().quadRecordsLastFrame.at(0).box.w, 1e-3);

    // A smaller reference raises the scale while the screen stays the same: 360 / 180 = 2, so 200
    // units cover 400 pixels.
    scaler->referenceResolution = {180, 320};
    EXPECT_NEAR(400, image->ScreenRect().w, 1e-3);
    Frames(1);
    EXPECT_NEAR(400, renderer().quadRecordsLastFrame.at(0).box.w, 1e-3);
}

TEST_F(UiDrawTest, RectMaskClipsImagesAndHidesTextsOutsideIt) {
    RectTransform* view =
        AddRect(canvasNode, "View", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 200});
    view->node()->AddComponent<RectMask2D>();
    Image* half = AddBox(view->node(), "Half", {100, 0}, {100, 100});  // right half sticks out
    half->sprite = MakeSprite(4, {0, 0, 20, 20});
    auto* far = AddRect(view->node(), "Far", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 400}, {50, 50})
                    ->node()
                    ->AddComponent<Text>();
    far->text = "hidden";
    Frames(1);
    ASSERT_EQ(1u, renderer().quadRecordsLastFrame.size());
    const QuadRecord& quad = renderer().quadRecordsLastFrame[0];
    // The view spans x 260 to 460 and the image 410 to 510, so 50 pixels remain. The source
    // shrinks in proportion, 20 * 50 / 100 = 10, which keeps the visible half unstretched.
    EXPECT_NEAR(410, quad.box.x, 1e-3);
    EXPECT_NEAR(50, quad.box.w, 1e-3);
    EXPECT_NEAR(10, quad.source.w, 1e-3);
    EXPECT_TRUE(renderer().textDrawsLastFrame.empty());
}

// What a graphic finds above it (groups, masks, its canvas) is remembered between frames; every
// change of the hierarchy after it was first drawn must still show in the next frame.
TEST_F(UiDrawTest, ChangesAboveADrawnGraphicShowInTheNextFrame) {
    RectTransform* view =
        AddRect(canvasNode, "View", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 200});
    Image* image = AddBox(view->node(), "Image", {100, 0}, {100, 100});
    // Drawn before a group or mask exists, so what the image remembers from this frame is out of
    // date once they are added.
    Frames(1);
    ASSERT_EQ(1u, renderer().quadRecordsLastFrame.size());
    EXPECT_NEAR(100, renderer().quadRecordsLastFrame[0].box.w, 1e-3);

    auto* group = view->node()->AddComponent<GroupOpacity>();
    group->alpha = 0.5f;
    view->node()->AddComponent<RectMask2D>();
    Frames(1);
    ASSERT_EQ(1u, renderer().quadRecordsLastFrame.size());
    EXPECT_NEAR(0.5f, renderer().quadRecordsLastFrame[0].tint.a, 1e-5);
    EXPECT_NEAR(50, renderer().quadRecordsLastFrame[0].box.w, 1e-3);

    group->Destroy();
    view->node()->GetComponent<RectMask2D>()->Destroy();
    Frames(2);
    ASSERT_EQ(1u, renderer().quadRecordsLastFrame.size());
    EXPECT_NEAR(1.0f, renderer().quadRecordsLastFrame[0].tint.a, 1e-5);
    EXPECT_NEAR(100, renderer().quadRecordsLastFrame[0].box.w, 1e-3);

    // A canvas of its own in between moves the graphic to that canvas's layer, over the world.
    auto* world = engine->root().CreateChild("World")->AddComponent<SpriteRenderer>();
    world->sprite = MakeSprite(9, {0, 0, 10, 10});
    // Layer -1 puts the image under the world's sprite, so texture 9 is drawn last. The nested
    // canvas at layer 3 then reverses the order, although the outer canvas stays at -1.
    canvas->layer = -1;
    Frames(1);
    ASSERT_EQ(2u, renderer().quadRecordsLastFrame.size());
    EXPECT_EQ(9, renderer().quadRecordsLastFrame[1].texture);
    view->node()->AddComponent<Canvas>()->layer = 3;
    Frames(1);
    ASSERT_EQ(2u, renderer().quadRecordsLastFrame.size());
    EXPECT_EQ(9, renderer().quadRecordsLastFrame[0].texture);
    EXPECT_EQ(image->Layer(), 3);
}

// The frame keeps its list of drawables between frames: every way the scene can change what is
// drawn, or in which order, shows in the next frame.
TEST_F(UiDrawTest, TheKeptDrawListFollowsEveryChangeOfTheScene) {
    auto addSprite = [](Node* node, int texture) {
        auto* sprite = node->AddComponent<SpriteRenderer>();
        sprite->sprite = MakeSprite(texture, {0, 0, 10, 10});
        return sprite;
    };
    // Runs a frame itself and returns its textures in draw order, so checks of the records after a
    // call read the frame that call drew.
    auto drawn = [this] {
        Frames(1);
        std::vector<int> textures;
        for (const QuadRecord& quad : renderer().quadRecordsLastFrame) {
            textures.push_back(quad.texture);
        }
        return textures;
    };
    Node* a = engine->root().CreateChild("A");
    SpriteRenderer* spriteA = addSprite(a, 1);
    Node* b = engine->root().CreateChild("B");
    addSprite(b, 2);
    EXPECT_EQ(drawn(), (std::vector<int>{1, 2}));

    b->SetSiblingIndex(0);
    EXPECT_EQ(drawn(), (std::vector<int>{2, 1}));
    spriteA->SetEnabled(false);
    EXPECT_EQ(drawn(), (std::vector<int>{2}));
    spriteA->SetEnabled(true);
    b->SetActive(false);
    EXPECT_EQ(drawn(), (std::vector<int>{1}));
    b->SetActive(true);
    // Sorting order goes before sibling order: at -1 A is drawn first though B is the earlier
    // sibling, and back at 0 the siblings decide again.
    spriteA->sortingOrder = -1;
    EXPECT_EQ(drawn(), (std::vector<int>{1, 2}));
    spriteA->sortingOrder = 0;
    EXPECT_EQ(drawn(), (std::vector<int>{2, 1}));

    // A tree built apart and then added under a group takes the group's alpha.
    a->AddComponent<GroupOpacity>()->alpha = 0.25f;
    auto tree = std::make_unique<Node>("C");
    addSprite(tree->CreateChild("D"), 3);
    Node* c = a->AddChild(std::move(tree));
    EXPECT_EQ(drawn(), (std::vector<int>{2, 1, 3}));
    EXPECT_NEAR(0.25f, renderer().quadRecordsLastFrame[2].tint.a, 1e-5);
    EXPECT_NEAR(0.25f, renderer().quadRecordsLastFrame[1].tint.a, 1e-5);

    c->Destroy();
    Frames(1);
    EXPECT_EQ(drawn(), (std::vector<int>{2, 1}));
}

// A sprite keeps the list of the nodes above it; it draws where its world place says, however
// deep it hangs, and follows any of them moving or scaling.
TEST_F(UiDrawTest, ASpriteDrawsAtItsWorldPlaceAtAnyDepthAndFollowsTheNodesAbove) {
    const Camera& camera = engine->camera();
    // Every level is offset and some are scaled, so a node left out on the way up would shift or
    // resize the sprite. At depth 6, levels 1 and 5 are scaled, which makes the width factor 1.05
    // * 1.05 = 1.1025.
    for (int depth : {1, 6, 16, 17, 40}) {
        Node* holder = engine->root().CreateChild("holder");
        Node* node = holder;
        std::vector<Node*> levels;
        for (int i = 0; i < depth; ++i) {
            node = node->CreateChild("level");
            node->localPosition = {3.0f + static_cast<float>(i % 5), -2.0f, 0};
            node->localScale = i % 4 == 1 ? Vec3{1.05f, 0.97f, 1} : Vec3{1, 1, 1};
            levels.push_back(node);
        }
        auto* sprite = node->AddComponent<SpriteRenderer>();
        sprite->sprite = MakeSprite(1, {0, 0, 10, 10});
        // The expected box is worked out from the node's world place and scale through the camera.
        // A failed ASSERT_EQ leaves just this lambda, so the rest of the test still runs.
        auto expectAtItsPlace = [&](const char* when) {
            Frames(1);
            ASSERT_EQ(1u, renderer().quadRecordsLastFrame.size()) << depth << " " << when;
            const Rect box = renderer().quadRecordsLastFrame[0].box;
            const Vec3 centre = camera.WorldToScreen(node->WorldPosition());
            const float ppu = camera.PixelsPerUnit();
            EXPECT_NEAR(centre.x, box.x + box.w / 2, 1e-2) << depth << " " << when;
            EXPECT_NEAR(centre.y, box.y + box.h / 2, 1e-2) << depth << " " << when;
            EXPECT_NEAR(sprite->size.x * node->WorldScale().x * ppu, box.w, 1e-2)
                << depth << " " << when;
        };
        expectAtItsPlace("placed");
        levels.front()->localPosition.x += 25;
        // At depth 1 this is the same node as the front one, as 1 / 2 is 0. The level chosen had
        // scale 1 at each depth, so no earlier scaling is lost.
        levels[levels.size() / 2]->localScale = {1.5f, 1.25f, 1};
        expectAtItsPlace("moved and scaled above");
        holder->SetActive(false);
        holder->Destroy();
    }
}

// Half way through one second of linear easing the values are half way too: image alpha 1 to 0
// gives 0.5, group alpha 1 to 0.5 gives 0.75, and x 0 to 100 gives 50.
TEST_F(UiDrawTest, TweenHelpersDriveUiValuesAndDieWithTheirComponent) {
    Image* image = AddBox(canvasNode, "Image", {0, 0}, {10, 10});
    auto* group = canvasNode->AddComponent<GroupOpacity>();
    auto* rt = image->node()->GetComponent<RectTransform>();
    DOFade(image, 0.0f, 1.0f).SetEase(Ease::Linear);
    DOFade(group, 0.5f, 1.0f).SetEase(Ease::Linear);
    DOAnchorPos(rt, {100, -50}, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5);
    EXPECT_NEAR(0.5f, image->color.a, 0.02f);
    EXPECT_NEAR(0.75f, group->alpha, 0.02f);
    EXPECT_NEAR(50, rt->anchoredPosition.x, 2.0f);
    // Tweens are found by the object they drive: this stops one, and the tween of the
    // RectTransform on the same node runs on.
    EXPECT_EQ(1, engine->tweens().Kill(image));
    // By now 1.1 seconds have passed, more than the tweens' length, so the two left running must
    // stand exactly on their end values.
    Seconds(0.6);
    EXPECT_NEAR(0.5f, image->color.a, 0.02f);  // stopped where it was
    EXPECT_FLOAT_EQ(0.5f, group->alpha);
    EXPECT_FLOAT_EQ(-50, rt->anchoredPosition.y);

    DOColor(image, Color(1, 0, 0, 1), 0.2f);
    // Destroying the component while its node stays must also end the tween, or it would go on
    // writing to an image that is gone.
    image->Destroy();
    Frames(2);
    EXPECT_EQ(0u, engine->tweens().ActiveCount());
}

}  // namespace
}  // namespace velmora::testing
