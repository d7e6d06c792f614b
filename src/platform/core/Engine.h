#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/core/Camera.h"
#include "platform/core/Clock.h"
#include "platform/core/Files.h"
#include "platform/core/FirstOfType.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/core/Resources.h"
#include "platform/core/Sequence.h"
#include "platform/core/Tween.h"

namespace velmora {

class Behaviour;
class Drawable;
class Engine;

// A part of the engine that hooks into the frame (the UI's pointer handling, for example).
class EngineModule {
  public:
    virtual ~EngineModule() = default;
    // After the clock advanced, before the platform's events are read: the place to feed input in.
    virtual void BeforeInput(Engine& /*engine*/) {}
    // After input is read, before behaviours update.
    virtual void BeforeUpdate(Engine& /*engine*/) {}
};

// Owns the frame loop and everything the game runs in. Exactly one exists while the game (or a
// test) runs; Engine::Current() reaches it.
class Engine {
  public:
    explicit Engine(Platform& platform);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    Platform& platform() { return platform_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Input& input() { return input_; }
    Camera& camera() { return camera_; }
    Files& files() { return files_; }
    Resources& resources() { return *resources_; }
    TweenService& tweens() { return tweens_; }
    Scheduler& scheduler() { return scheduler_; }
    Node& root() { return *root_; }

    void AddModule(std::unique_ptr<EngineModule> module);
    template <class T>
    T* GetModule() const {
        return FirstOfType<T>(modules_);
    }

    // Copies a template (by name) under parent; nothing when the name is unknown.
    Node* Instantiate(const std::string& templateName, Node* parent);

    // One whole frame: input, updates, sequences, tweens, drawing, end of frame, destruction.
    void Step();
    void StepFrames(int frames);
    // Runs until the platform asks to quit or, when given, until game time reaches the limit.
    void Run(double quitAfterSeconds = -1);
    // Writes a PNG of the next drawn frame.
    void RequestScreenshot(std::string path);
    // Screenshots asked for that could not be written, so that the run can end as a failure.
    int failedScreenshots() const { return failedScreenshots_; }

    void SendApplicationPause(bool paused);

    struct DrawItem {
        int layer;
        int order;
        std::size_t index;
        Drawable* drawable;
    };

  private:
    void UpdateBehaviours();
    void Draw();

    Platform& platform_;
    Clock clock_;
    Input input_;
    Camera camera_;
    Files files_;
    Scheduler scheduler_;
    TweenService tweens_;
    std::unique_ptr<Resources> resources_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::vector<std::string> screenshots_;
    int failedScreenshots_ = 0;
    // Kept between frames and gathered again only when the scene's lists version moved.
    std::vector<Ref<Behaviour>> frameBehaviours_;
    std::vector<DrawItem> frameDrawables_;
    std::uint64_t behavioursVersion_ = 0;
    bool allStarted_ = false;
    std::uint64_t drawablesVersion_ = 0;
    // Declared last so that the scene (and every sequence and tween in it) goes first.
    std::unique_ptr<Node> root_;
};

}  // namespace velmora
