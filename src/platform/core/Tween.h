#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace velmora {

class Node;
class Random;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutQuint,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
};

enum class LoopType { Restart, Yoyo };

float Evaluate(Ease ease, float t);

// One running tween. It drives a value through `apply` with an eased progress 0..1 and remembers
// its target so that it can be killed with the target.
class Tween : public Object {
  public:
    using Apply = std::function<void(float eased)>;

    Tween(const void* target, float duration, std::function<void()> captureStart, Apply apply);

    Tween& SetEase(Ease ease);
    // loops: how many times the tween plays; -1 plays for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    Tween& SetTimeScale(float scale);
    // Real time instead of game time, for things that must move while the game clock is stopped.
    Tween& SetUnscaled(bool unscaled);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);

    const void* target() const { return target_; }
    bool IsAlive() const { return !killed_; }
    bool unscaled() const { return unscaled_; }
    float timeScale() const { return timeScale_; }

    void Kill(bool complete = false);

    // Service internals.
    void Advance(double delta);
    std::uint64_t createdFrame = 0;

  private:
    void ApplyAt(float loopTime, int loopIndex);
    void Finish();

    const void* target_;
    float duration_;
    std::function<void()> captureStart_;
    Apply apply_;
    Ease ease_ = Ease::OutQuad;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    float delay_ = 0;
    float timeScale_ = 1;
    bool unscaled_ = false;
    std::function<void()> onComplete_;
    std::function<void()> onStepComplete_;
    double elapsed_ = 0;
    bool started_ = false;
    bool killed_ = false;
    int completedLoops_ = 0;
};

// The scheduler of every tween, advanced once per frame by the engine.
class TweenService {
  public:
    TweenService();
    ~TweenService();

    static TweenService& Current();
    static TweenService* TryCurrent();
    // Used when a target is freed: nothing may call into it afterwards.
    static void KillTargetIfRunning(const void* target);

    Tween& Add(const void* target, float duration, std::function<void()> captureStart,
               Tween::Apply apply);
    // Kills every tween of target; returns how many. With complete, each first jumps to its end
    // and runs its completion callback.
    int Kill(const void* target, bool complete = false);
    int CountFor(const void* target) const;
    std::size_t ActiveCount() const;
    // Capacity hint only.
    void Reserve(int tweens, int sequences);

    // Called when a frame begins; tweens made from then on first move in the next frame.
    void BeginFrame(std::uint64_t frame) { frame_ = frame; }
    void Update(double scaledDelta, double unscaledDelta);

  private:
    std::vector<std::unique_ptr<Tween>> tweens_;
    // The tweens a Kill is stopping, kept so that killing allocates nothing.
    std::vector<Tween*> killing_;
    std::uint64_t frame_ = 0;
};

// Helpers for what the game tweens. Each returns the new tween for further settings.
Tween& DOLocalMove(Node* node, Vec3 to, float duration);
Tween& DOScale(Node* node, Vec3 to, float duration);
Tween& DOFloat(const void* target, std::function<float()> get, std::function<void(float)> set,
               float to, float duration);
Tween& DOColor(const void* target, std::function<Color()> get, std::function<void(Color)> set,
               Color to, float duration);
// Random shakes around the value at the start; they always end where they started.
struct ShakeSettings {
    float duration = 0.5f;
    float strength = 1.0f;
    int vibrato = 10;
    float randomness = 90.0f;
    bool snapping = false;
    bool fadeOut = true;
};
Tween& DOShakePosition(Node* node, ShakeSettings settings);
Tween& DOShakeScale(Node* node, ShakeSettings settings);

}  // namespace velmora
