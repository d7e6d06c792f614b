#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/core/Behaviour.h"
#include "support/BytesOf.h"
#include "support/EngineFixture.h"

namespace velmora {
namespace {

using testing::EngineFixture;

// Set by SceneTest for the length of a test. Note uses it unchecked, so no Lifecycle callback may
// run while it is null.
std::vector<std::string>* g_events = nullptr;

class Lifecycle : public Behaviour {
  public:
    explicit Lifecycle(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Only the first update is noted, so the expected lists do not depend on how many frames
        // run.
        if (updates_++ == 0) {
            Note("Update");
        }
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const std::string& what) { g_events->push_back(tag_ + "." + what); }
    std::string tag_;
    int updates_ = 0;
};

// Grows its node each time it is enabled, the way a lazily built view might.
class Grower : public Behaviour {
  public:
    void OnEnable() override {
        for (int i = 0; i < 8; ++i) {
            node()->AddComponent<Lifecycle>("added");
            node()->CreateChild("grown")->AddComponent<Lifecycle>("grown");
        }
        // Noted after the additions, so callbacks they trigger straight away stand before it in
        // the list.
        g_events->push_back("Grower.OnEnable");
    }
};

class SceneTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_events = &events;
    }
    void TearDown() override {
        // The engine goes down first, because callbacks run during teardown still write to the
        // list.
        EngineFixture::TearDown();
        g_events = nullptr;
    }
    std::vector<std::string> events;
};

// What hangs in the scene reaches its engine through its node; a node put together off the scene
// has none yet, and asking it says so instead of reaching some other engine.
TEST_F(SceneTest, ANodeReachesTheEngineOfTheSceneItHangsIn) {
    struct Quiet : Behaviour {};
    auto loose = std::make_unique<Node>("Loose");
    Node* child = loose->CreateChild("Child");
    auto* component = child->AddComponent<Quiet>();
    EXPECT_EQ(child->FindEngine(), nullptr);
    EXPECT_THROW(component->engine(), std::logic_error);

    engine->root().AddChild(std::move(loose));

    EXPECT_EQ(child->FindEngine(), engine.get());
    EXPECT_EQ(&component->engine(), engine.get());
    EXPECT_EQ(&engine->root().engine(), engine.get());
}

TEST_F(SceneTest, FindsByPath) {
    Node* a = engine->root().CreateChild("a");
    Node* c = a->CreateChild("b")->CreateChild("c");
    EXPECT_EQ(engine->root().Find("a/b/c"), c);
    EXPECT_EQ(a->Find("b/c"), c);
    EXPECT_EQ(engine->root().Find("a/x/c"), nullptr);
    // A path that goes on past the last node gives null, not the deepest match.
    EXPECT_EQ(engine->root().Find("a/b/c/d"), nullptr);
}

TEST_F(SceneTest, LifecycleOrderOfATreeAddedToTheScene) {
    // Built outside the scene, so that the whole tree enters in one step.
    auto tree = std::make_unique<Node>("parent");
    tree->AddComponent<Lifecycle>("p");
    tree->CreateChild("child")->AddComponent<Lifecycle>("c");
    EXPECT_TRUE(events.empty()) << "nothing wakes before it is in the scene";
    Node* parent = engine->root().AddChild(std::move(tree));
    // A node is awake and enabled before its child begins to wake.
    EXPECT_EQ(events, (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    Frames(1);
    // Every Start in the tree comes before the first Update.
    EXPECT_EQ(events, (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable",
                                                "p.Start", "c.Start", "p.Update", "c.Update"}));
    events.clear();
    // Turning off the parent reaches the child at once. The Destroy that follows adds no second
    // OnDisable.
    parent->SetActive(false);
    parent->Destroy();
    EXPECT_EQ(events, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    EXPECT_NE(engine->root().Find("parent"), nullptr)
        << "destruction waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(engine->root().Find("parent"), nullptr);
    // Destruction runs child first, the reverse of waking, so a parent still exists while its
    // children are torn down.
    EXPECT_EQ(events, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "c.OnDestroy",
                                                "p.OnDestroy"}));
}

TEST_F(SceneTest, AnInactiveNodeWakesWhenFirstActivated) {
    Node* node = engine->root().CreateChild("sleeper");
    // Turned off before the component is added; otherwise the component would wake right away.
    node->SetActive(false);
    node->AddComponent<Lifecycle>("s");
    Frames(2);
    EXPECT_TRUE(events.empty());
    node->SetActive(true);
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"s.Awake", "s.OnEnable", "s.Start", "s.Update"}));
}

TEST_F(SceneTest, AnOnEnableMayAddComponentsAndChildrenWhileTheNodeTurnsOn) {
    Node* node = engine->root().CreateChild("node");
    // The node is active, so this already enables the Grower once and adds the first eight
    // components and children.
    node->AddComponent<Grower>();
    node->AddComponent<Lifecycle>("second");
    node->CreateChild("child")->AddComponent<Lifecycle>("child");
    node->SetActive(false);
    // Drops everything logged during setup, so the counts below cover only the second enable.
    events.clear();

    // The node's components and children are being turned on when the Grower adds eight more of
    // each. None may be skipped or enabled twice.
    node->SetActive(true);

    EXPECT_EQ(std::count(events.begin(), events.end(), "Grower.OnEnable"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "second.OnEnable"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "child.OnEnable"), 1);
    // The eight of the first enable turn on again, and the eight just added turn on once.
    EXPECT_EQ(std::count(events.begin(), events.end(), "added.OnEnable"), 16);
    EXPECT_EQ(std::count(events.begin(), events.end(), "grown.OnEnable"), 16);
}

// Counts its updates, to see which frames the kept list of behaviours runs it in.
class UpdateCounter : public Behaviour {
  public:
    void Update() override { ++updates; }
    int updates = 0;
};

// The frame keeps its list of behaviours between frames: switching a behaviour or its node off
// and on, and adding one, change which behaviours update from the next frame on.
TEST_F(SceneTest, TheKeptBehaviourListFollowsSwitchesAndAdditions) {
    Node* node = engine->root().CreateChild("node");
    auto* first = node->AddComponent<UpdateCounter>();
    Frames(2);
    EXPECT_EQ(first->updates, 2);

    first->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(first->updates, 2);
    first->SetEnabled(true);
    node->SetActive(false);
    Frames(2);
    EXPECT_EQ(first->updates, 2);
    node->SetActive(true);
    auto* second = node->CreateChild("child")->AddComponent<UpdateCounter>();
    Frames(3);
    EXPECT_EQ(first->updates, 5);
    EXPECT_EQ(second->updates, 3);

    second->node()->Destroy();
    Frames(2);
    EXPECT_EQ(first->updates, 7);
}

// Switches another behaviour off in its Start, before that one had its own Start.
class Switcher : public Behaviour {
  public:
    void Start() override { other->SetEnabled(false); }
    Behaviour* other = nullptr;
};

// Every behaviour starts once and then only updates. One that is switched off before its Start
// waits, through frames in which all the others have long started, and starts in the frame in
// which it is switched on again.
TEST_F(SceneTest, ABehaviourSwitchedOffBeforeItsStartStartsWhenSwitchedOn) {
    Node* node = engine->root().CreateChild("node");
    auto* switcher = node->AddComponent<Switcher>();
    auto* waiting = node->AddComponent<Lifecycle>("waiting");
    auto* counter = node->AddComponent<UpdateCounter>();
    switcher->other = waiting;
    Frames(4);
    EXPECT_EQ(events,
              (std::vector<std::string>{"waiting.Awake", "waiting.OnEnable", "waiting.OnDisable"}));
    EXPECT_FALSE(waiting->started());
    EXPECT_EQ(counter->updates, 4);

    waiting->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(events,
              (std::vector<std::string>{"waiting.Awake", "waiting.OnEnable", "waiting.OnDisable",
                                        "waiting.OnEnable", "waiting.Start", "waiting.Update"}));
    EXPECT_EQ(counter->updates, 5);

    // Added after every behaviour has started: it starts and updates in the next frame.
    auto* late = node->CreateChild("late")->AddComponent<UpdateCounter>();
    EXPECT_FALSE(late->started());
    Frames(1);
    EXPECT_TRUE(late->started());
    EXPECT_EQ(late->updates, 1);
}

TEST_F(SceneTest, ASecondEngineIsRefusedAndTheRunningOneKeepsItsServices) {
    HeadlessPlatform other;
    // The constructor must throw before it replaces any current service, which the three checks
    // below confirm.
    EXPECT_THROW(Engine second(other), std::logic_error);

    EXPECT_EQ(Engine::TryCurrent(), engine.get());
    EXPECT_EQ(TweenService::TryCurrent(), &engine->tweens());
    EXPECT_EQ(Scheduler::TryCurrent(), &engine->scheduler());
}

TEST_F(SceneTest, HandlesTurnNullWhenTheObjectIsFreed) {
    Node* node = engine->root().CreateChild("cell");
    auto* behaviour = node->AddComponent<Lifecycle>("x");
    Ref<Lifecycle> handle(behaviour);
    Ref<Node> nodeHandle(node);
    behaviour->Destroy();
    // Destroy only marks the component, so the handle stays valid until the frame ends.
    EXPECT_TRUE(handle);
    Frames(1);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(nodeHandle) << "destroying a component leaves its node";
    node->Destroy();
    Frames(1);
    EXPECT_FALSE(nodeHandle);
}

// A handle converts by itself only to a base; a handle of the wrong type would point at garbage.
static_assert(std::is_constructible_v<Ref<Behaviour>, Ref<Lifecycle>>);
static_assert(!std::is_constructible_v<Ref<Lifecycle>, Ref<Behaviour>>);
static_assert(!std::is_constructible_v<Ref<Node>, Ref<Lifecycle>>);

TEST_F(SceneTest, AHandleCastChecksTheTypeAndTheLife) {
    Node* node = engine->root().CreateChild("cell");
    auto* behaviour = node->AddComponent<Lifecycle>("x");
    Ref<Behaviour> asBase(behaviour);
    EXPECT_EQ(RefCast<Lifecycle>(asBase).get(), behaviour);
    EXPECT_FALSE(RefCast<Node>(Ref<Object>(asBase))) << "a behaviour is not a node";
    behaviour->Destroy();
    Frames(1);
    EXPECT_FALSE(RefCast<Lifecycle>(asBase));
}

TEST_F(SceneTest, TemplatesMakeIndependentCopies) {
    engine->resources().RegisterTemplate("Marker", [] {
        auto root = std::make_unique<Node>("Marker");
        root->CreateChild("Down");
        root->CreateChild("Up")->SetActive(false);
        return root;
    });
    Node* first = engine->Instantiate("Marker", &engine->root());
    Node* second = engine->Instantiate("Marker", &engine->root());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Changes the first copy only; the second must keep its inactive child and the template's
    // name.
    first->Find("Up")->SetActive(true);
    first->SetName("0");
    EXPECT_FALSE(second->Find("Up")->activeSelf());
    EXPECT_EQ(second->name(), "Marker");
    EXPECT_EQ(engine->Instantiate("Missing", &engine->root()), nullptr);
}

TEST_F(SceneTest, SiblingOrderAndWorldPositions) {
    Node* parent = engine->root().CreateChild("p");
    parent->localPosition = {100, 50, 0};
    parent->localScale = {2, 2, 1};
    Node* a = parent->CreateChild("a");
    Node* b = parent->CreateChild("b");
    a->localPosition = {10, -5, 0};
    // Parent position plus scaled local position: 100 + 2 * 10 = 120 and 50 + 2 * -5 = 40.
    EXPECT_EQ(a->WorldPosition(), (Vec3{120, 40, 0}));
    b->SetSiblingIndex(0);
    EXPECT_EQ(parent->Child(0), b);
    a->SetSiblingIndex(0);
    EXPECT_EQ(parent->Child(0), a);
    b->SetWorldPosition({0, 0, 0});
    // The inverse of the sum above: (0 - 100) / 2 = -50 and (0 - 50) / 2 = -25.
    EXPECT_EQ(b->localPosition, (Vec3{-50, -25, 0}));
}

using testing::BytesOf;

// A drawable's place and scale in one walk up are those of the two separate walks, to the bit,
// whichever nodes above it are scaled: none, one axis only, mirrored or all of them.
TEST_F(SceneTest, WorldPlaceAndScaleInOneWalkAreThoseOfTheSeparateWalks) {
    const std::vector<std::vector<Vec3>> chains = {
        {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
        {{1, 1, 1}, {1, 1, 1.5f}, {1, 1, 1}},
        {{1, 0.3f, 1}, {1, 1, 1}, {0.7f, 1, 1}},
        {{-1, 1, 1}, {1.1f, 0.9f, 1}, {1, 1, 1}},
        {{0.37f, 1.9f, 3}, {0.21f, 1.3f, 0.5f}, {1.7f, 0.33f, 2}},
    };
    for (std::size_t c = 0; c < chains.size(); ++c) {
        Node* node = &engine->root();
        float offset = 0.1f;
        for (const Vec3& scale : chains[c]) {
            node = node->CreateChild("level");
            node->localScale = scale;
            node->localPosition = {offset * 13.7f, -offset * 3.1f, offset};
            offset += 0.37f;
        }
        const Node::WorldTransform world = node->World();
        const Vec3 position = node->WorldPosition();
        const Vec3 scale = node->WorldScale();
        EXPECT_EQ(BytesOf(world.position), BytesOf(position)) << "chain " << c;
        EXPECT_EQ(BytesOf(world.scale), BytesOf(scale)) << "chain " << c;
    }
}

TEST_F(SceneTest, CameraConvertsBothWaysAtAnyScreenSize) {
    struct Case {
        Vec2 screen;
        float pixelsPerUnit;
    };
    // The scale is the smaller of width / 720 and height / 1280, so the whole reference area stays
    // visible. At 1080 x 2400 the width decides, 1.5 against 1.875; at 1536 x 2048 the height
    // does, 1.6 against 2.13.
    for (Case c : {Case{{720, 1280}, 1.0f}, Case{{1080, 1920}, 1.5f}, Case{{1080, 2400}, 1.5f},
                   Case{{1536, 2048}, 1.6f}, Case{{450, 800}, 0.625f}}) {
        RestartWithScreen(c.screen);
        // Fetched anew in each round, after the restart.
        Camera& camera = engine->camera();
        EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), c.pixelsPerUnit);
        Vec3 screen = camera.WorldToScreen({100, 200, 0});
        // World origin is the screen centre and y changes direction, so at 720 x 1280 the point
        // (100, 200) lands on (460, 440).
        EXPECT_FLOAT_EQ(screen.x, c.screen.x / 2 + 100 * c.pixelsPerUnit);
        EXPECT_FLOAT_EQ(screen.y, c.screen.y / 2 - 200 * c.pixelsPerUnit);
        Vec3 back = camera.ScreenToWorld(screen);
        EXPECT_NEAR(back.x, 100, 1e-3);
        EXPECT_NEAR(back.y, 200, 1e-3);
    }
}

TEST_F(SceneTest, LogListenersHearEveryLineFromAnyThread) {
    testing::LogCapture capture;
    std::thread worker([] { LogWarning("from a worker"); });
    // Waiting for the thread makes sure its line has been logged before the capture is read.
    worker.join();
    LogError("from main");
    EXPECT_EQ(capture.Lines(LogType::Warning), (std::vector<std::string>{"from a worker"}));
    EXPECT_EQ(capture.Lines(LogType::Error), (std::vector<std::string>{"from main"}));
}

}  // namespace
}  // namespace velmora
