#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Behaviour.h"
#include "platform/core/Drawable.h"
#include "platform/core/Log.h"
#include "platform/core/Running.h"

namespace velmora {
namespace {
Engine* g_engine = nullptr;

// Checked before any member is built: a refused engine must not build, and then tear down, the
// scheduler and tween service that the running engine's are registered as.
Platform& RefuseSecondEngine(Platform& platform) {
    if (g_engine) {
        throw std::logic_error("only one engine may run at a time");
    }
    return platform;
}
}  // namespace

Engine::Engine(Platform& platform)
    : platform_(RefuseSecondEngine(platform)),
      scheduler_(clock_),
      resources_(std::make_unique<Resources>(files_, platform.Renderer(), platform.Audio())),
      root_(std::make_unique<Node>("Scene")) {
    g_engine = this;
    root_->MarkAsSceneRoot(*this);
    camera_.SetScreenSize(platform_.ScreenSize());
}

Engine::~Engine() {
    // The scene goes while the modules, the scheduler and Current are still there for destructors
    // that reach for them.
    root_.reset();
    modules_.clear();
    scheduler_.FlushGraveyard();
    g_engine = nullptr;
}

Engine& Engine::Current() {
    return RunningOrThrow(g_engine, "no engine is running");
}

Engine* Engine::TryCurrent() {
    return g_engine;
}

void Engine::AddModule(std::unique_ptr<EngineModule> module) {
    modules_.push_back(std::move(module));
}

Node* Engine::Instantiate(const std::string& templateName, Node* parent) {
    auto copy = resources_->BuildTemplate(templateName);
    if (!copy) {
        LogWarning("no template named " + templateName);
        return nullptr;
    }
    // The tree owns the copy; the caller gets a plain pointer. A null parent means the scene root.
    return (parent ? parent : root_.get())->AddChild(std::move(copy));
}

void Engine::Step() {
    // The clock goes first, because the scheduler and the tweens are handed the new frame count.
    clock_.Advance(platform_.NextFrameDelta(clock_.targetFrameRate()));
    scheduler_.BeginFrame(clock_.frameCount());
    tweens_.BeginFrame(clock_.frameCount());
    camera_.SetScreenSize(platform_.ScreenSize());
    for (auto& module : modules_) {
        module->BeforeInput(*this);
    }
    // Last frame's presses are cleared before polling; the other way round, new ones would be
    // wiped before a behaviour saw them.
    input_.BeginFrame();
    platform_.PollInput(input_);
    for (auto& module : modules_) {
        module->BeforeUpdate(*this);
    }
    UpdateBehaviours();
    scheduler_.RunFrameWaits();
    tweens_.Update(clock_.deltaTime(), clock_.unscaledDeltaTime());
    Draw();
    scheduler_.FlushGraveyard();
    scheduler_.RunEndOfFrameWaits();
    if (SceneChanges::AnyDestroyPending()) {
        root_->CollectGarbage();
    }
    // End-of-frame waits and the collection ran after the previous flush, so what they left in the
    // graveyard goes now.
    scheduler_.FlushGraveyard();
}

void Engine::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        Step();
    }
}

void Engine::Run(double quitAfterSeconds) {
    while (!platform_.QuitRequested()) {
        Step();
        // Tested after the step, so a limit of 0 still allows one frame. A negative limit means
        // none.
        if (quitAfterSeconds >= 0 && clock_.Reached(quitAfterSeconds)) {
            break;
        }
    }
}

void Engine::RequestScreenshot(std::string path) {
    screenshots_.push_back(std::move(path));
}

void Engine::SendApplicationPause(bool paused) {
    for (Behaviour* behaviour : root_->GetComponentsInChildren<Behaviour>()) {
        if (behaviour->IsActiveAndEnabled()) {
            behaviour->OnApplicationPause(paused);
        }
    }
}

namespace {

void CollectActiveBehaviours(Node& node, std::vector<Ref<Behaviour>>& out) {
    // An inactive node hides its whole subtree, whatever its children say of themselves.
    if (!node.activeSelf()) {
        return;
    }
    for (const auto& component : node.components()) {
        if (auto* behaviour = AsBehaviour(component.get()); behaviour && behaviour->enabled()) {
            out.emplace_back(behaviour);
        }
    }
    for (const auto& child : node.children()) {
        CollectActiveBehaviours(*child, out);
    }
}

// Written out rather than through tuples, so that the sort and the check for order take it in
// without a call.
bool DrawsBefore(const Engine::DrawItem& a, const Engine::DrawItem& b) {
    if (a.layer != b.layer) {
        return a.layer < b.layer;
    }
    if (a.order != b.order) {
        return a.order < b.order;
    }
    return a.index < b.index;
}

void CollectDrawables(Node& node, std::vector<Engine::DrawItem>& out) {
    if (!node.activeSelf()) {
        return;
    }
    for (const auto& component : node.components()) {
        if (component->IsDrawable() && component->enabled()) {
            auto* drawable = static_cast<Drawable*>(component.get());
            out.push_back({0, 0, out.size(), drawable});
        }
    }
    for (const auto& child : node.children()) {
        CollectDrawables(*child, out);
    }
}

}  // namespace

void Engine::UpdateBehaviours() {
    // Handles, because a behaviour's Start or Update may destroy or create others. What a frame
    // adds or switches on runs from the next frame, as when the list was gathered every frame.
    std::vector<Ref<Behaviour>>& behaviours = frameBehaviours_;
    if (behavioursVersion_ != SceneChanges::ListsVersion()) {
        behavioursVersion_ = SceneChanges::ListsVersion();
        behaviours.clear();
        CollectActiveBehaviours(*root_, behaviours);
        allStarted_ = false;
    }
    // A behaviour is started once and for good, and one that is not yet started can become
    // active only through a change that gathers the list again: once every behaviour listed has
    // started, the list needs no more looking at for starts.
    if (!allStarted_) {
        allStarted_ = true;
        for (auto& handle : behaviours) {
            Behaviour* behaviour = handle.get();
            if (behaviour && behaviour->IsActiveAndEnabled() && !behaviour->started()) {
                behaviour->RunStart();
            }
            if (handle && !handle->started()) {
                allStarted_ = false;
            }
        }
    }
    // Every behaviour listed was on and enabled when the list was gathered, and any switch
    // since moves the lists version: while it has not moved they need not be asked one by one.
    for (auto& handle : behaviours) {
        Behaviour* behaviour = handle.get();
        if (behaviour && behaviour->started() &&
            (behavioursVersion_ == SceneChanges::ListsVersion() ||
             behaviour->IsActiveAndEnabled())) {
            behaviour->Update();
            if (handle) {
                behaviour->DropFinishedSequences();
            }
        }
    }
}

void Engine::Draw() {
    RenderBackend& renderer = platform_.Renderer();
    renderer.BeginFrame(Color(0.08f, 0.09f, 0.12f, 1.0f));
    std::vector<DrawItem>& items = frameDrawables_;
    if (drawablesVersion_ != SceneChanges::ListsVersion()) {
        drawablesVersion_ = SceneChanges::ListsVersion();
        items.clear();
        CollectDrawables(*root_, items);
    }
    // Layers and sorting orders may change in any frame without the scene changing; the list is
    // sorted again only when they did.
    bool sorted = true;
    for (std::size_t i = 0; i < items.size(); ++i) {
        DrawItem& item = items[i];
        item.layer = item.drawable->Layer();
        item.order = item.layer == 0 ? item.drawable->SortingOrder() : 0;
        sorted = sorted && (i == 0 || DrawsBefore(items[i - 1], item));
    }
    if (!sorted) {
        // The index makes the order total, so a plain sort keeps hierarchy order (and, unlike
        // a stable sort, needs no buffer of its own). A lambda, which the sort can inline.
        std::sort(items.begin(), items.end(),
                  [](const DrawItem& a, const DrawItem& b) { return DrawsBefore(a, b); });
    }
    DrawContext context{renderer, camera_};
    DrawPass::Begin();
    for (const DrawItem& item : items) {
        item.drawable->Draw(context);
    }
    DrawPass::End();
    for (const std::string& path : screenshots_) {
        if (!renderer.SaveScreenshot(path)) {
            ++failedScreenshots_;
            LogError("cannot write screenshot " + path);
        }
    }
    screenshots_.clear();
    renderer.EndFrame();
}

}  // namespace velmora
