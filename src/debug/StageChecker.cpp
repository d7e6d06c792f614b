/*
 * Loads the stage catalogue, judges each stage by its map and by seeded bot plays, and prints the
 * findings with a final verdict. CheckStages sets up the engine and steps it until the load is
 * done; from then on the work is plain synchronous calls. For each stage CheckStage builds a
 * report, LineOf prints it and Add folds it into the running totals. The verdict is drawn from
 * those totals and from how the load ended, and it decides the return code.
 */
#include "debug/StageChecker.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "board/Board.h"
#include "catalogue/StageCatalogue.h"
#include "cells/Block.h"
#include "debug/HumanPace.h"
#include "debug/StageBot.h"
#include "debug/StageCensus.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace velmora {

namespace {

constexpr std::uint64_t kSeedsPerStage = 1000;
// A re-deal stops the clock's meaning for two or three seconds and says nothing about skill, so a
// stage may lean on them only now and then: a typical play at most this often, the worst one at
// most that often, over as many plays as the golden times come from. A median of fewer plays
// says too little to fail a stage on.
constexpr int kMedianRedealsAllowed = 2;
constexpr int kWorstRedealsAllowed = 5;
constexpr std::size_t kPlaysForRedealLimits = 15;

struct StageReport {
    StageCensus census;
    std::vector<std::string> problems;
    std::vector<BotPlay> plays;
    int paceGolden = 0;
    int medianRedeals = 0;
    int worstRedeals = 0;
    bool legal() const { return problems.empty(); }
    // Both limits are inclusive: with 15 plays, median 2 and worst 5 pass, while a worst of 6
    // fails. With 14 plays or fewer the answer is false whatever the numbers are.
    bool OftenStuck() const {
        return plays.size() >= kPlaysForRedealLimits &&
               (medianRedeals > kMedianRedealsAllowed || worstRedeals > kWorstRedealsAllowed);
    }
    int Finished() const {
        return static_cast<int>(std::count_if(plays.begin(), plays.end(),
                                              [](const BotPlay& play) { return play.finished; }));
    }
};

struct Totals {
    int stages = 0;
    int legal = 0;
    int plays = 0;
    int finished = 0;
    int redeals = 0;
    int forcedHints = 0;
    int shuffles = 0;
    int goldBelowPace = 0;
    int oftenStuck = 0;
    // The largest of the stages' own medians, not a median taken over all plays; the summary
    // prints it as "med".
    int highestMedianRedeals = 0;
    int worstRedeals = 0;
    std::vector<int> dealtPairs;
    std::vector<double> botSeconds;
};

// The values go through C varargs, so they must match the format exactly and a string must be
// passed as const char*. Text beyond 159 characters is cut off, which is why long lines are joined
// from several calls.
std::string Format(const char* format, auto... values) {
    char text[160];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

CatalogueLoadEnd LoadCatalogue(Engine& engine, StageCatalogue& catalogue,
                               const std::string& dataFolder) {
    Sequence loading = catalogue.LoadStageData(dataFolder, nullptr);
    loading.Begin(Scheduler::NewRootId());
    // The load is a sequence that moves on as the engine steps, so this loop blocks until it is
    // done. Its end state can be asked for only after that.
    while (!loading.done()) {
        engine.Step();
    }
    return catalogue.LastLoadEnd();
}

StageReport CheckStage(const Stage& stage, int runs) {
    StageReport report;
    report.census = CountStage(stage);
    report.problems = MapProblems(report.census);
    for (int run = 0; run < runs; ++run) {
        // Each stage has its own block of 1000 seeds, so a play can be repeated from stage index
        // and run alone: stage 3 uses 3001 for its first run and 3002 for its second. Up to 1000
        // runs, no two stages share a seed.
        const auto seed = static_cast<std::uint64_t>(stage.Index) * kSeedsPerStage +
                          static_cast<std::uint64_t>(run) + 1;
        report.plays.push_back(PlayStage(stage, seed));
    }
    // The first play speaks for all of them, since whether cells can reach each other does not
    // depend on the pictures dealt. Being added to the report's problems, this makes the stage
    // illegal. Without plays the question stays open and nothing is added.
    if (!report.plays.empty() && !report.plays.front().pairPossible) {
        report.problems.push_back("no pair can ever be removed");
    }
    report.paceGolden = PaceGoldenTime(report.plays);
    std::vector<int> redeals;
    for (const BotPlay& play : report.plays) {
        redeals.push_back(play.redeals);
    }
    report.medianRedeals = Median(redeals);
    // With no plays max_element would return the end iterator, which must not be dereferenced.
    report.worstRedeals = redeals.empty() ? 0 : *std::max_element(redeals.begin(), redeals.end());
    return report;
}

std::vector<int> DealtPairsOf(const std::vector<BotPlay>& plays) {
    std::vector<int> pairs;
    for (const BotPlay& play : plays) {
        pairs.insert(pairs.end(), play.dealtPairs.begin(), play.dealtPairs.end());
    }
    return pairs;
}

// Field is a pointer to an int member of BotPlay, such as &BotPlay::redeals, so one function
// serves all the counters.
template <typename Field>
int SumOf(const std::vector<BotPlay>& plays, Field field) {
    int sum = 0;
    for (const BotPlay& play : plays) {
        sum += play.*field;
    }
    return sum;
}

double MedianBotSeconds(const std::vector<BotPlay>& plays) {
    std::vector<double> seconds;
    for (const BotPlay& play : plays) {
        seconds.push_back(play.gameSeconds);
    }
    return Median(seconds);
}

// Works on a copy, so the re-deal complaint shows in the printed line without making the stage
// illegal; the totals count it separately. Two problems come out as " -- first; second", none as
// empty text.
std::string Problems(const StageReport& report) {
    std::vector<std::string> problems = report.problems;
    if (report.OftenStuck()) {
        problems.push_back(Format("re-deals median %d, worst %d: more than %d and %d",
                                  report.medianRedeals, report.worstRedeals, kMedianRedealsAllowed,
                                  kWorstRedealsAllowed));
    }
    std::string text;
    for (const std::string& problem : problems) {
        text += (text.empty() ? " -- " : "; ") + problem;
    }
    return text;
}

std::string LineOf(const Stage& stage, const StageReport& report) {
    const StageCensus& c = report.census;
    // The deals of all plays are pooled, so the line shows the poorest single deal of the stage
    // and the median over every deal.
    const std::vector<int> pairs = DealtPairsOf(report.plays);
    const int minPairs = pairs.empty() ? 0 : *std::min_element(pairs.begin(), pairs.end());
    const float tile = Board::GetBoardScale(c.gridX, c.gridY) * Board::BLOCK_ORIGINAL_SIZE;
    return Format("%4d w%02d-%02d map %2dx%-2d grid %2dx%-2d tile %3.0f ", stage.Index,
                  stage.WorldNo, stage.No, stage.X, stage.Y, c.gridX, c.gridY, tile) +
           Format("pics %3d num %2d q %2d obs %2d  %-7s ", c.pictures, c.numbered, c.questions,
                  c.obstacles, report.legal() ? "legal" : "ILLEGAL") +
           Format("diff %2d pairs %2d/%-2d finished %d/%d ", stage.Difficulty, minPairs,
                  Median(pairs), report.Finished(), static_cast<int>(report.plays.size())) +
           Format("redeals %2d med %d max %d forced %d shuffles %d ",
                  SumOf(report.plays, &BotPlay::redeals), report.medianRedeals, report.worstRedeals,
                  SumOf(report.plays, &BotPlay::forcedHints),
                  SumOf(report.plays, &BotPlay::shuffles)) +
           Format("bot %5.1fs golden %3lld pace %3d", MedianBotSeconds(report.plays),
                  static_cast<long long>(stage.GoldenTime), report.paceGolden) +
           Problems(report);
}

void Add(Totals& totals, const Stage& stage, const StageReport& report) {
    ++totals.stages;
    totals.legal += report.legal() ? 1 : 0;
    totals.plays += static_cast<int>(report.plays.size());
    totals.finished += report.Finished();
    totals.redeals += SumOf(report.plays, &BotPlay::redeals);
    totals.forcedHints += SumOf(report.plays, &BotPlay::forcedHints);
    totals.shuffles += SumOf(report.plays, &BotPlay::shuffles);
    // Counted for the summary only: a golden time below the pace does not fail the check. Equal
    // times are not counted.
    totals.goldBelowPace += stage.GoldenTime < report.paceGolden ? 1 : 0;
    totals.oftenStuck += report.OftenStuck() ? 1 : 0;
    // Medians and worst cases are kept as maxima because adding them up over stages would mean
    // nothing.
    totals.highestMedianRedeals = std::max(totals.highestMedianRedeals, report.medianRedeals);
    totals.worstRedeals = std::max(totals.worstRedeals, report.worstRedeals);
    const std::vector<int> pairs = DealtPairsOf(report.plays);
    totals.dealtPairs.insert(totals.dealtPairs.end(), pairs.begin(), pairs.end());
    for (const BotPlay& play : report.plays) {
        totals.botSeconds.push_back(play.gameSeconds);
    }
}

std::string SummaryOf(const Totals& totals) {
    double botSeconds = 0;
    for (double seconds : totals.botSeconds) {
        botSeconds += seconds;
    }
    return Format("stages %d legal %d plays %d finished %d ", totals.stages, totals.legal,
                  totals.plays, totals.finished) +
           Format("redeals %d med %d max %d forced %d shuffles %d ", totals.redeals,
                  totals.highestMedianRedeals, totals.worstRedeals, totals.forcedHints,
                  totals.shuffles) +
           Format("pairs median %d bot %.0fs golden below pace %d", Median(totals.dealtPairs),
                  botSeconds, totals.goldBelowPace);
}

std::string VerdictOf(const Totals& totals, CatalogueLoadEnd loadEnd) {
    // The load comes first, because the totals cover just the stages that were loaded, and those
    // could all pass although the catalogue is incomplete.
    if (const char* reason = IncompleteBecause(loadEnd)) {
        return std::string("FAILED: ") + reason;
    }
    if (totals.stages == 0) {
        return "FAILED: no stages";
    }
    const int illegal = totals.stages - totals.legal;
    // Plays of illegal stages count here too, so one bad stage can raise both numbers. With no
    // runs this is 0 and the maps alone decide.
    const int unfinished = totals.plays - totals.finished;
    if (illegal == 0 && unfinished == 0 && totals.oftenStuck == 0) {
        return "OK";
    }
    std::string verdict = Format("FAILED: %d illegal, %d unfinished", illegal, unfinished);
    if (totals.oftenStuck > 0) {
        verdict += Format(", %d re-dealt too often", totals.oftenStuck);
    }
    return verdict;
}

int CheckCatalogue(const StageCatalogue& catalogue, CatalogueLoadEnd loadEnd, int runs,
                   std::ostream& out) {
    Totals totals;
    for (const auto& stage : catalogue.stages()) {
        const StageReport report = CheckStage(*stage, runs);
        out << LineOf(*stage, report) << '\n';
        Add(totals, *stage, report);
    }
    const std::string verdict = VerdictOf(totals, loadEnd);
    out << SummaryOf(totals) << '\n' << verdict << '\n';
    // The exit code hangs on this exact text, so the success verdict in VerdictOf must stay the
    // same word.
    return verdict == "OK" ? 0 : 1;
}

}  // namespace

int CheckStages(Platform& platform, const std::string& dataFolder, int runs, std::ostream& out,
                std::ostream& err) {
    if (Engine::TryCurrent()) {
        throw std::logic_error("CheckStages runs its own engine");
    }
    // Declared before the engine and therefore destroyed after it, so messages logged while the
    // engine is set up or torn down still go to err.
    const LogToStream logToErr(err);
    Engine engine(platform);
    engine.files().SetDataFolder(dataFolder);
    // A URL supplies the stage data only; it is not a place to read resources from, so the
    // resource folder is left as it is.
    if (!Files::IsUrl(dataFolder)) {
        engine.files().SetResourceFolder(dataFolder);
    }
    StageCatalogue catalogue;
    const CatalogueLoadEnd loadEnd = LoadCatalogue(engine, catalogue, dataFolder);
    return CheckCatalogue(catalogue, loadEnd, runs, out);
}

}  // namespace velmora
