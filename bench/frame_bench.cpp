#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "debug/Autoplay.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessPlatform.h"
#include "play/GameManager.h"
#include "screens/GameScene.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

namespace velmora {
namespace {

// One hour of game time at 60 frames a second.
constexpr long long kHourOfFrames = 216000;

void ReportPerFrame(benchmark::State& state, long long allocationsBefore) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(testing::AllocationCount() - allocationsBefore),
                           benchmark::Counter::kAvgIterations);
    state.counters["game_seconds"] = static_cast<double>(state.iterations()) / 60.0;
}

// The engine's own cost: a frame with an empty scene.
void BM_EmptyFrame(benchmark::State& state) {
    SetLogToStderr(false);
    HeadlessPlatform platform;
    Engine engine(platform);
    engine.StepFrames(10);
    long long before = testing::AllocationCount();
    for (auto _ : state) {
        engine.Step();
    }
    ReportPerFrame(state, before);
}

// The whole game playing itself on the headless backend, through its touch input, from the
// intro onwards: every frame of stages, clears and popups.
void BM_SelfPlayFrame(benchmark::State& state) {
    SetLogToStderr(false);
    Random::SetGlobalSeed(7);
    GameManager::CurrentWorld = 1;
    GameManager::CurrentStage = 1;
    testing::TempFolder storage;
    HeadlessPlatform platform;
    Engine engine(platform);
    engine.files().SetDataFolder(VELMORA_TEST_DATA_DIR);
    engine.files().SetResourceFolder(VELMORA_TEST_DATA_DIR);
    engine.files().SetStorageFolder(storage.path());
    engine.AddModule(std::make_unique<Autoplay>());
    BuildGameScene(engine);
    long long before = testing::AllocationCount();
    for (auto _ : state) {
        engine.Step();
    }
    ReportPerFrame(state, before);
    state.counters["world"] = GameManager::CurrentWorld;
    state.counters["stage"] = GameManager::CurrentStage;
}

// --frames=N plays N frames instead of an hour (the test suite's quick run).
long long FramesFromArguments(int& argc, char** argv) {
    long long frames = kHourOfFrames;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--frames=", 9) == 0) {
            frames = std::atoll(argv[i] + 9);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return frames > 0 ? frames : kHourOfFrames;
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    long long frames = velmora::FramesFromArguments(argc, argv);
    benchmark::RegisterBenchmark("EmptyFrame", velmora::BM_EmptyFrame)
        ->Iterations(frames)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SelfPlayFrame", velmora::BM_SelfPlayFrame)
        ->Iterations(frames)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
