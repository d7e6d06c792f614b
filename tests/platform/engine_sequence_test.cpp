/*
 * Checks in which frame the steps of a coroutine sequence run, and what ends a sequence early. The
 * sequences write each step's name and frame number into the log of the Recorder that runs them; a
 * test starts one, advances the engine with Frames, then compares the log. The fixture has already
 * run one frame, so whatever runs inside StartSequence itself is stamped 1. The stopping tests
 * also read the scheduler's WaitingCount, which must be zero once no sequence is suspended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "support/EngineFixture.h"

namespace velmora {
namespace {

using testing::EngineFixture;

// Records which frame each step of a sequence ran in.
class Recorder : public Behaviour {
  public:
    std::vector<std::string> log;
    std::uint64_t Frame() const { return Engine::Current().clock().frameCount(); }
    void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(Frame())); }
};

Sequence FrameSteps(Recorder* r) {
    r->Note("begin");
    co_await NextFrame();
    r->Note("next");
    co_await EndOfFrame();
    r->Note("end");
    co_await NextFrame();
    r->Note("after");
}

Sequence WaitGame(Recorder* r, double seconds) {
    co_await Seconds(seconds);
    r->Note("game");
}

Sequence WaitReal(Recorder* r, double seconds) {
    co_await RealSeconds(seconds);
    r->Note("real");
}

// With zero frames the loop body never runs, so the child ends without suspending, in the frame
// that started it.
Sequence Child(Recorder* r, int frames) {
    r->Note("child-begin");
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
    }
    r->Note("child-end");
}

Sequence Parent(Recorder* r) {
    r->Note("parent-begin");
    co_await Child(r, 2);
    r->Note("parent-after-child");
    co_await Child(r, 0);
    r->Note("parent-end");
}

// No child here suspends, so all 20000 rounds run in one go. If each finished child resumed its
// parent by a nested call, the stack would deepen with every round.
Sequence LongChainOfInstantChildren(Recorder* r) {
    for (int i = 0; i < 20000; ++i) {
        co_await Child(r, 0);
    }
    r->Note("chain-done");
}

// Has no end of its own: it logs one tick a frame, from the frame after its start, until something
// stops it.
Sequence Forever(Recorder* r) {
    for (;;) {
        co_await NextFrame();
        r->Note("tick");
    }
}

class SequenceTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        node = engine->root().CreateChild("Recorder");
        recorder = node->AddComponent<Recorder>();
        Frames(1);  // frame 1: the recorder has started
    }
    Node* node = nullptr;
    Recorder* recorder = nullptr;
};

TEST_F(SequenceTest, RunsAtOnceThenResumesInLaterFramesAndAtTheEndOfAFrame) {
    recorder->StartSequence(FrameSteps(recorder));
    Frames(3);
    // EndOfFrame awaited in frame 2 resumes in that same frame, while NextFrame awaited at the end
    // of frame 2 resumes in frame 3.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"begin@1", "next@2", "end@2", "after@3"}));
}

TEST_F(SequenceTest, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    engine->clock().SetTimeScale(0);
    recorder->StartSequence(WaitGame(recorder, 0.5));
    recorder->StartSequence(WaitReal(recorder, 0.5));
    Frames(60);
    // Half a second is 30 frames of 1/60 s, so the real wait begun in frame 1 ends in frame 31.
    // The game wait has not moved, as game time stood still for all 60 frames.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"real@31"}));
    engine->clock().SetTimeScale(1);
    // The clock is at frame 61 and the game wait still has its full 30 frames to go: 29 more reach
    // frame 90, and the next one, 91, ends it.
    Frames(29);
    EXPECT_EQ(recorder->log.size(), 1u);
    Frames(1);
    EXPECT_EQ(recorder->log.back(), "game@91");
}

TEST_F(SequenceTest, HalfASecondIsThirtyFramesOfASixtieth) {
    recorder->StartSequence(WaitGame(recorder, 0.5));
    Frames(29);
    EXPECT_TRUE(recorder->log.empty());
    Frames(1);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"game@31"}));
}

TEST_F(SequenceTest, AwaitingAnotherSequenceResumesWhenItEnds) {
    recorder->StartSequence(Parent(recorder));
    Frames(3);
    // The first child waits twice from frame 1 and ends in frame 3. The parent resumes within that
    // frame, and the second child never suspends, so the last five entries all carry 3.
    EXPECT_EQ(recorder->log,
              (std::vector<std::string>{"parent-begin@1", "child-begin@1", "child-end@3",
                                        "parent-after-child@3", "child-begin@3", "child-end@3",
                                        "parent-end@3"}));
}

TEST_F(SequenceTest, ChildrenThatEndAtOnceDoNotGrowTheStack) {
    recorder->StartSequence(LongChainOfInstantChildren(recorder));
    // No call to Frames comes before this: the whole chain must have finished inside
    // StartSequence.
    EXPECT_EQ(recorder->log.back(), "chain-done@1");
}

TEST_F(SequenceTest, StopsWhenStoppedDeactivatedOrDestroyed) {
    SequenceHandle handle = recorder->StartSequence(Forever(recorder));
    Frames(2);
    EXPECT_TRUE(recorder->IsSequenceRunning(handle));
    recorder->StopSequence(handle);
    Frames(2);
    // Both ticks come from frames 2 and 3, before the stop; the two frames after it add nothing.
    EXPECT_EQ(recorder->log.size(), 2u);
    EXPECT_FALSE(recorder->IsSequenceRunning(handle));

    recorder->StartSequence(Forever(recorder));
    node->SetActive(false);
    // Reactivating the node must not revive the sequence, so the log stays at the two ticks from
    // before.
    node->SetActive(true);
    Frames(2);
    EXPECT_EQ(recorder->log.size(), 2u) << "deactivation stops sequences for good";

    recorder->StartSequence(Forever(recorder));
    node->Destroy();
    Frames(1);
    EXPECT_EQ(engine->scheduler().WaitingCount(), 0u);
}

TEST_F(SequenceTest, StoppingAParentCancelsTheWholeChain) {
    SequenceHandle handle = recorder->StartSequence(Parent(recorder));
    // Only the innermost wait is held by the scheduler. The parent waits on its child, not on a
    // frame, so two suspended sequences count as one.
    EXPECT_EQ(engine->scheduler().WaitingCount(), 1u);
    recorder->StopSequence(handle);
    EXPECT_EQ(engine->scheduler().WaitingCount(), 0u);
    Frames(5);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"parent-begin@1", "child-begin@1"}));
}

// Stops its own sequence from inside by deactivating its node. The body still runs on to its next
// co_await, where it ends for good, so `after` reaches 1 and never 2.
class SelfStopper : public Behaviour {
  public:
    SequenceHandle handle;
    int after = 0;
    Sequence Run() {
        co_await NextFrame();
        // Stopping the sequence that is running must not free its frame under it.
        node()->SetActive(false);
        ++after;
        co_await NextFrame();
        ++after;
    }
};

// A child that stops the whole chain it runs in, at once or after a wait.
class ChainStopper : public Behaviour {
  public:
    // Raised only if control returns to Parent after the child has stopped the chain, so it must
    // stay 0.
    int parentAfterChild = 0;
    Sequence StoppingChild(int framesFirst) {
        for (int i = 0; i < framesFirst; ++i) {
            co_await NextFrame();
        }
        StopAllSequences();
    }
    Sequence Parent(int framesFirst) {
        co_await StoppingChild(framesFirst);
        ++parentAfterChild;
        co_await NextFrame();
        ++parentAfterChild;
    }
};

TEST_F(SequenceTest, AChildThatStopsItsChainDoesNotHandBackToItsParent) {
    // With 0 the stop happens while StartSequence is still running; with 2 it happens in a later
    // frame, when the chain has been suspended and resumed. Four frames are enough for either.
    for (const int framesFirst : {0, 2}) {
        Node* n = engine->root().CreateChild("ChainStopper");
        auto* stopper = n->AddComponent<ChainStopper>();
        const SequenceHandle handle = stopper->StartSequence(stopper->Parent(framesFirst));
        Frames(4);
        EXPECT_EQ(stopper->parentAfterChild, 0) << "after " << framesFirst << " frames";
        EXPECT_FALSE(stopper->IsSequenceRunning(handle));
        EXPECT_EQ(engine->scheduler().WaitingCount(), 0u);
    }
}

TEST_F(SequenceTest, ASequenceMayStopItself) {
    Node* n = engine->root().CreateChild("SelfStopper");
    auto* stopper = n->AddComponent<SelfStopper>();
    stopper->handle = stopper->StartSequence(stopper->Run());
    Frames(4);
    EXPECT_EQ(stopper->after, 1);
    EXPECT_EQ(engine->scheduler().WaitingCount(), 0u);
}

}  // namespace
}  // namespace velmora
