/*
 * Changes values over time along easing curves. The service owns the tweens and in Update hands
 * each live one its scaled or unscaled delta; the tween waits out its delay, captures its start
 * value, then applies eased progress loop by loop until it finishes or is killed. The DO helpers
 * build such tweens from two closures that share the captured start. Killed tweens stay listed
 * until the end of Update, and one stamped with the current frame number is passed over, so
 * BeginFrame has to set a new number for it to move.
 */
#include "platform/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Clock.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Running.h"

namespace velmora {
namespace {

// The service constructed last, not owned here; null while there is none.
TweenService* g_tweens = nullptr;

// Four parabolas that meet at their ends. Since d * d equals n, the first reaches 1 at t = 1 / d;
// the second is centred on 1.5 / d and starts at 0.25 + 0.75 = 1 as well.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    constexpr float pi = std::numbers::pi_v<float>;
    constexpr float back = 1.70158f;
    // Limits the progress, not the result: the Back curves still leave 0..1. OutBack at 0.5 gives
    // about 1.088.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::OutQuint:
            return 1 - std::pow(1 - t, 5.0f);
        case Ease::InSine:
            return 1 - std::cos(t * pi / 2);
        case Ease::OutSine:
            return std::sin(t * pi / 2);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1) / 2;
        case Ease::InBack:
            return (back + 1) * t * t * t - back * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (back + 1) * u * u * u + back * u * u;
        }
        case Ease::InOutBack: {
            constexpr float c = back * 1.525f;
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
        }
        case Ease::OutBounce:
            return OutBounce(t);
    }
    return t;
}

Tween::Tween(const void* target, float duration, std::function<void()> captureStart, Apply apply)
    : target_(target),
      duration_(std::max(0.0f, duration)),
      captureStart_(std::move(captureStart)),
      apply_(std::move(apply)) {}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    // Zero loops would end no differently from one, so it is stored as one; a negative count fails
    // the loops_ >= 0 test in Advance and goes on until killed.
    loops_ = loops == 0 ? 1 : loops;
    loopType_ = type;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // Counted in the tween's own scaled time: at time scale 2 a delay of 1 second passes in half a
    // second.
    delay_ = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetTimeScale(float scale) {
    timeScale_ = std::max(0.0f, scale);
    return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
    onStepComplete_ = std::move(callback);
    return *this;
}

// A duration of zero counts as fully played, which also avoids dividing by it. With Yoyo the odd
// loops run backwards: a quarter into loop 1 evaluates the curve at 0.75, and two loops end at the
// start value.
void Tween::ApplyAt(float loopTime, int loopIndex) {
    float t = duration_ > 0 ? loopTime / duration_ : 1.0f;
    bool backwards = loopType_ == LoopType::Yoyo && loopIndex % 2 == 1;
    float eased = backwards ? Evaluate(ease_, 1.0f - t) : Evaluate(ease_, t);
    if (apply_) {
        apply_(eased);
    }
}

void Tween::Finish() {
    // Set before the callback runs, so that a Kill from inside it returns at once and completion
    // cannot run twice.
    killed_ = true;
    // Keep the callback alive while it runs even if it kills or replaces this tween's owner.
    auto callback = std::move(onComplete_);
    if (callback) {
        callback();
    }
}

void Tween::Advance(double delta) {
    if (killed_) {
        return;
    }
    double step = delta * timeScale_;
    if (!started_) {
        elapsed_ += step;
        if (!Clock::Reached(elapsed_, delay_)) {
            return;
        }
        // What the step overshot the delay by goes into the first loop: with a delay of 0.5,
        // reaching 0.6 starts the loop 0.1 seconds in.
        step = elapsed_ - delay_;
        elapsed_ = 0;
        started_ = true;
        // Captured after the delay, so that the tween sets out from the value its target has by
        // then.
        if (captureStart_) {
            captureStart_();
        }
    }
    elapsed_ += step;
    // One long step may finish several loops: with a duration of 1 and 2.5 seconds elapsed, loops
    // 0 and 1 end here and loop 2 is applied at 0.5.
    while (!killed_) {
        // Worked out from the loop count, in double, so that rounding errors do not add up over
        // many loops.
        double loopEnd = static_cast<double>(completedLoops_ + 1) * duration_;
        if (!Clock::Reached(elapsed_, loopEnd)) {
            ApplyAt(static_cast<float>(elapsed_ - completedLoops_ * static_cast<double>(duration_)),
                    completedLoops_);
            return;
        }
        // The exact end value is applied before the callbacks, so they see the loop finished.
        ApplyAt(duration_, completedLoops_);
        ++completedLoops_;
        if (onStepComplete_) {
            // Moved out for the call, so that the callback may kill its tween, and put back
            // unless the callback set another: a copy would allocate at every loop.
            std::function<void()> callback = std::move(onStepComplete_);
            callback();
            if (!onStepComplete_) {
                onStepComplete_ = std::move(callback);
            }
        }
        if (loops_ >= 0 && completedLoops_ >= loops_) {
            // The step callback may have killed the tween; its completion callback is then left
            // out.
            if (!killed_) {
                Finish();
            }
            return;
        }
        // With no duration, loopEnd stays 0 and an endless tween would never leave this loop, so
        // it plays one loop per Advance.
        if (duration_ <= 0) {
            return;
        }
    }
}

void Tween::Kill(bool complete) {
    if (killed_) {
        return;
    }
    if (!complete) {
        killed_ = true;
        return;
    }
    // A tween completed during its delay has captured nothing yet, and apply_ relies on that: a
    // shake would look into an empty list of offsets.
    if (!started_) {
        started_ = true;
        if (captureStart_) {
            captureStart_();
        }
    }
    // The index settles the direction of a Yoyo: of two loops the last is 1, which ends at the
    // start value. An endless tween ends the loop it is in. Step callbacks are not run for skipped
    // loops.
    int lastLoop = loops_ < 0 ? completedLoops_ : loops_ - 1;
    ApplyAt(duration_, lastLoop);
    Finish();
}

TweenService::TweenService() {
    g_tweens = this;
}

TweenService::~TweenService() {
    // A service constructed later may have taken the place; it must stay registered.
    if (g_tweens == this) {
        g_tweens = nullptr;
    }
}

TweenService& TweenService::Current() {
    return RunningOrThrow(g_tweens, "no tween service: tweens need a running engine");
}

TweenService* TweenService::TryCurrent() {
    return g_tweens;
}

// Kills without completing, so neither a last value nor a completion callback reaches the target.
// Does nothing when no service exists.
void TweenService::KillTargetIfRunning(const void* target) {
    if (g_tweens) {
        g_tweens->Kill(target, false);
    }
}

// The tween is held by pointer, so the returned reference survives growth of the list, but not the
// Update that erases the tween once it is dead.
Tween& TweenService::Add(const void* target, float duration, std::function<void()> captureStart,
                         Tween::Apply apply) {
    tweens_.push_back(
        std::make_unique<Tween>(target, duration, std::move(captureStart), std::move(apply)));
    tweens_.back()->createdFrame = frame_;
    return *tweens_.back();
}

int TweenService::Kill(const void* target, bool complete) {
    // On a list kept between calls, used as a stack: a completion callback may kill again.
    const std::size_t first = killing_.size();
    for (auto& tween : tweens_) {
        if (tween->target() == target && tween->IsAlive()) {
            killing_.push_back(tween.get());
        }
    }
    const std::size_t last = killing_.size();
    // Completion callbacks may add tweens; the pointers stay valid because nothing is erased here.
    for (std::size_t i = first; i < last; ++i) {
        // Indexed, because a nested Kill may push to the list and move its storage; it cuts the
        // list back to its own start, leaving these entries whole. A tween that an earlier
        // callback killed is still counted, and its Kill returns at once.
        killing_[i]->Kill(complete);
    }
    killing_.resize(first);
    return static_cast<int>(last - first);
}

int TweenService::CountFor(const void* target) const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [&](const auto& tween) {
        return tween->target() == target && tween->IsAlive();
    }));
}

std::size_t TweenService::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [](const auto& tween) { return tween->IsAlive(); }));
}

void TweenService::Reserve(int tweens, int sequences) {
    tweens_.reserve(static_cast<std::size_t>(std::max(0, tweens + sequences)));
}

void TweenService::Update(double scaledDelta, double unscaledDelta) {
    // A tween made during this frame (by a behaviour, a sequence or a callback) first moves in the
    // next one, so that its start value is the one the frame left.
    std::size_t count = tweens_.size();
    // The index and the fixed count allow callbacks to add tweens, which may move the list's
    // storage. Erasing waits until after the loop so that positions hold.
    for (std::size_t i = 0; i < count; ++i) {
        Tween* tween = tweens_[i].get();
        if (!tween->IsAlive() || tween->createdFrame >= frame_) {
            continue;
        }
        tween->Advance(tween->unscaled() ? unscaledDelta : scaledDelta);
    }
    std::erase_if(tweens_, [](const auto& tween) { return !tween->IsAlive(); });
}

// The first closure writes the start value and the second reads it, hence the shared storage. Both
// keep the bare node pointer, so the tween must be killed before the node is freed.
Tween& DOLocalMove(Node* node, Vec3 to, float duration) {
    auto from = std::make_shared<Vec3>();
    return TweenService::Current().Add(
        node, duration, [node, from] { *from = node->localPosition; },
        [node, from, to](float t) { node->localPosition = Vec3::Lerp(*from, to, t); });
}

Tween& DOScale(Node* node, Vec3 to, float duration) {
    auto from = std::make_shared<Vec3>();
    return TweenService::Current().Add(
        node, duration, [node, from] { *from = node->localScale; },
        [node, from, to](float t) { node->localScale = Vec3::Lerp(*from, to, t); });
}

// The target serves as the key for Kill and CountFor; the value goes through get and set. From 2
// to 10, eased progress 0.25 sets 4.
Tween& DOFloat(const void* target, std::function<float()> get, std::function<void(float)> set,
               float to, float duration) {
    auto from = std::make_shared<float>();
    return TweenService::Current().Add(
        target, duration, [get, from] { *from = get(); },
        [set, from, to](float t) { set(*from + (to - *from) * t); });
}

Tween& DOColor(const void* target, std::function<Color()> get, std::function<void(Color)> set,
               Color to, float duration) {
    auto from = std::make_shared<Color>();
    return TweenService::Current().Add(
        target, duration, [get, from] { *from = get(); },
        [set, from, to](float t) { set(Color::Lerp(*from, to, t)); });
}

namespace {

// Offsets of a shake: each turns by up to `randomness` degrees from the previous direction and,
// with fade-out, shrinks toward the end; the last is zero so that the shake ends where it began.
std::vector<Vec3> ShakeOffsets(const ShakeSettings& settings) {
    // At least one offset besides the closing zero. Vibrato 10 over 0.5 seconds gives 5 steps,
    // whose fades run 1, 0.8, 0.6, 0.4 before the zero.
    int steps = std::max(2, static_cast<int>(settings.vibrato * settings.duration));
    Random random;
    std::vector<Vec3> offsets;
    float angle = random.Value01() * 360.0f;
    for (int i = 0; i < steps - 1; ++i) {
        float fade = settings.fadeOut ? static_cast<float>(steps - i) / steps : 1.0f;
        float length = settings.strength * fade;
        float turn = (random.Value01() * 2 - 1) * settings.randomness;
        // The half turn throws each offset to roughly the opposite side of the one before.
        angle = angle + 180.0f + turn;
        float radians = angle * std::numbers::pi_v<float> / 180.0f;
        offsets.push_back({std::cos(radians) * length, std::sin(radians) * length, 0});
    }
    offsets.push_back({});
    return offsets;
}

Vec3 ShakeOffsetAt(const std::vector<Vec3>& offsets, float t) {
    float position = t * static_cast<float>(offsets.size());
    auto index =
        static_cast<std::size_t>(std::min(position, static_cast<float>(offsets.size()) - 1e-4f));
    float local = Evaluate(Ease::OutQuad, position - static_cast<float>(index));
    Vec3 previous = index == 0 ? Vec3{} : offsets[index - 1];
    return Vec3::Lerp(previous, offsets[index], local);
}

Vec3 Snap(Vec3 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}

// Shared by both shakes through a member pointer. The offsets are drawn at the start along with
// the captured value. Easing is linear because ShakeOffsetAt eases each step; the default OutQuad
// would crowd the steps toward the beginning.
Tween& Shake(Node* node, ShakeSettings settings, Vec3 Node::*field) {
    auto start = std::make_shared<Vec3>();
    auto offsets = std::make_shared<std::vector<Vec3>>();
    return TweenService::Current()
        .Add(
            node, settings.duration,
            [node, start, offsets, settings, field] {
                *start = node->*field;
                *offsets = ShakeOffsets(settings);
            },
            [node, start, offsets, settings, field](float t) {
                Vec3 value = *start + ShakeOffsetAt(*offsets, t);
                node->*field = settings.snapping ? Snap(value) : value;
            })
        .SetEase(Ease::Linear);
}

}  // namespace

Tween& DOShakePosition(Node* node, ShakeSettings settings) {
    return Shake(node, settings, &Node::localPosition);
}

Tween& DOShakeScale(Node* node, ShakeSettings settings) {
    return Shake(node, settings, &Node::localScale);
}

}  // namespace velmora
