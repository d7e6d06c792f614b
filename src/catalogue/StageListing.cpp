/*
 * Loads a stage catalogue without an engine and prints it as JSON lines. Load() drives the loading
 * coroutine with a clock and scheduler of its own, then ListStages() writes one line for each
 * stage that was read and a summary. Log output is sent to the error stream while loading, so the
 * listing itself stays parseable.
 */
#include "catalogue/StageListing.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "catalogue/StageCatalogue.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Sequence.h"

namespace velmora {

namespace {

using nlohmann::ordered_json;

constexpr double kFrameSeconds = 1.0 / 60.0;

// The map as the player sees it: rows from the top, each row from the left.
ordered_json RowsOf(const Stage& stage) {
    // MapConverted is indexed by column first, so the loops turn it round: an area with X 3 and Y
    // 2 comes out as two arrays of three values.
    ordered_json rows = ordered_json::array();
    for (std::int32_t y = 0; y < stage.Y; ++y) {
        ordered_json row = ordered_json::array();
        for (std::int32_t x = 0; x < stage.X; ++x) {
            row.push_back(
                stage.MapConverted[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

ordered_json Describe(const Stage& stage) {
    // ordered_json keeps keys in the order they are added, so the order of these lines is the
    // order in the output.
    ordered_json line;
    line["Index"] = stage.Index;
    line["WorldNo"] = stage.WorldNo;
    line["No"] = stage.No;
    line["X"] = stage.X;
    line["Y"] = stage.Y;
    line["CropX"] = stage.CropX;
    line["CropY"] = stage.CropY;
    line["Difficulty"] = stage.Difficulty;
    line["WallTop"] = stage.WallTop;
    line["WallLeft"] = stage.WallLeft;
    line["WallBottom"] = stage.WallBottom;
    line["WallRight"] = stage.WallRight;
    line["ADStage"] = stage.ADStage;
    line["GoldenTime"] = stage.GoldenTime;
    // A stage without a preset gets an explicit null, so every line carries the same keys.
    line["ColorPreset"] =
        stage.ColorPreset ? ordered_json(*stage.ColorPreset) : ordered_json(nullptr);
    line["MapConverted"] = RowsOf(stage);
    return line;
}

// Runs the loading sequence on a scheduler of its own, frame by frame, until it ends.
void Load(StageCatalogue& catalogue, const std::string& dataFolder) {
    Clock clock;
    Scheduler scheduler(clock);
    // No completion callback is given, because the loop below watches done(), which also covers a
    // load that stops without calling it.
    Sequence loading = catalogue.LoadStageData(dataFolder, nullptr);
    loading.Begin(Scheduler::NewRootId());
    for (std::uint64_t frame = 1; !loading.done(); ++frame) {
        // The real sleep gives a pending fetch time to finish; the clock then moves on by the same
        // nominal step, not by measured time.
        std::this_thread::sleep_for(std::chrono::duration<double>(kFrameSeconds));
        clock.Advance(kFrameSeconds);
        scheduler.BeginFrame(frame);
        scheduler.RunFrameWaits();
    }
}

}  // namespace

int ListStages(const std::string& dataFolder, std::ostream& out, std::ostream& err) {
    if (Scheduler::TryCurrent()) {
        throw std::logic_error("ListStages runs without an engine");
    }
    StageCatalogue catalogue;
    {
        // The inner block limits the redirected log to the loading.
        const LogToStream logToErr(err);
        Load(catalogue, dataFolder);
    }
    for (const auto& stage : catalogue.stages()) {
        out << Describe(*stage).dump() << '\n';
    }
    ordered_json summary;
    summary["MaxWorld"] = catalogue.MaxWorld();
    summary["Stages"] = catalogue.stages().size();
    out << summary.dump() << '\n';
    // A listing cut short must not pass for the whole catalogue.
    if (const char* reason = IncompleteBecause(catalogue.LastLoadEnd())) {
        // The stages that were read have been printed by now; the exit code 1 tells a calling
        // script that some may be absent.
        err << "the stage list is incomplete: " << reason << '\n';
        return 1;
    }
    return 0;
}

}  // namespace velmora
