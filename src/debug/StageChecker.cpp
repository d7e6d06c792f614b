/*
 * Loads a stage catalogue on an engine of its own, plays each stage with seeded runs of a bot and
 * of a human model, and reports how the stages hold up. CheckStages drives the load to its end and
 * hands the catalogue to CheckCatalogue. There, CheckStage gathers the plays of one stage into a
 * StageReport, LineOf prints it and Add folds it into the Totals. The summary, the verdict and the
 * exit code come from those totals after the last stage. Within CheckStage the plays must be
 * collected first, since the golden time and the re-deal limits are judged from them.
 */
#include "debug/StageChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "board/Board.h"
#include "catalogue/StageCatalogue.h"
#include "cells/Block.h"
#include "debug/HumanPace.h"
#include "debug/HumanPlayer.h"
#include "debug/StageBot.h"
#include "debug/StageCensus.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace velmora {

namespace {

// The stride between the seed ranges of neighbouring stages: up to this many runs, no two stages
// share a seed.
constexpr std::uint64_t kSeedsPerStage = 1000;
// A re-deal stops the clock's meaning for two or three seconds and says nothing about skill, so a
// stage may lean on them only now and then: a typical play at most this often, the worst one at
// most that often, over as many plays as the golden times come from. A median of fewer plays
// says too little to fail a stage on.
constexpr int kMedianRedealsAllowed = 2;
constexpr int kWorstRedealsAllowed = 5;
// JudgeGold uses this limit too: below it, the gold rates are printed but cannot fail a stage.
constexpr std::size_t kPlaysForRedealLimits = 15;
// The medal is fair when, over as many plays: from world 2 on a good player earns it about every
// other time; in world 1, where people learn the game, a casual player earns it most times, yet
// with a golden time no more than this much above what a good player needs.
constexpr double kFewestGoodGolds = 1.0 / 3;
constexpr double kMostGoodGolds = 2.0 / 3;
constexpr double kFewestCasualGoldsInWorld1 = 2.0 / 3;
constexpr double kMostGoldenOverGoodInWorld1 = 1.6;
// World 1's golden time aims at this share of casual plays; later worlds' at the good median.
constexpr double kCasualShareAimedAtInWorld1 = 0.8;

// How the plays of one pace went against the stage's golden time.
struct PaceFigures {
    std::vector<double> seconds;  // sorted
    int golds = 0;
    double median() const { return Median(seconds); }
    // The time within which this share of the plays ends.
    double Quantile(double share) const {
        // Must come before the clamp below, whose bounds would be 1 and 0 without plays, which
        // std::clamp does not allow.
        if (seconds.empty()) {
            return 0;
        }
        // The rank counted from 1, rounded up so that at least the asked share is covered: 0.8 of
        // 15 plays gives rank 12, read at index 11. The clamp keeps a share of 0 at the first
        // play.
        const auto at = static_cast<std::size_t>(std::ceil(share * seconds.size()));
        return seconds[std::clamp<std::size_t>(at, 1, seconds.size()) - 1];
    }
};

// Turns the same plays into seconds for one pace, so good and casual figures differ by pace alone
// and not by the boards dealt. The sort at the end is what Quantile and NearestToEveryOtherPlay
// rely on when they read positions, front and back.
PaceFigures FiguresOf(const std::vector<PersonPlay>& plays, const HumanPace& pace,
                      std::int64_t goldenTime) {
    PaceFigures figures;
    for (const PersonPlay& play : plays) {
        const double seconds = PersonSeconds(play, pace);
        figures.seconds.push_back(seconds);
        figures.golds += EarnsGold(seconds, goldenTime) ? 1 : 0;
    }
    std::sort(figures.seconds.begin(), figures.seconds.end());
    return figures;
}

// All that is known of one stage, filled by CheckStage. The entries at one index of plays and
// persons come from the same seed.
struct StageReport {
    StageCensus census;
    std::vector<std::string> problems;
    std::vector<BotPlay> plays;
    std::vector<PersonPlay> persons;
    PaceFigures good;
    PaceFigures casual;
    // The golden time the figures ask for.
    int fairGolden = 0;
    // Kept apart from problems, so a golden time that is off fails the run without making the
    // stage count as illegal.
    std::vector<std::string> goldProblems;
    int medianRedeals = 0;
    int worstRedeals = 0;
    bool legal() const { return problems.empty(); }
    // Both limits are still allowed values: a median of 2 with a worst of 5 passes, while a median
    // of 3 or a worst of 6 does not.
    bool OftenStuck() const {
        return plays.size() >= kPlaysForRedealLimits &&
               (medianRedeals > kMedianRedealsAllowed || worstRedeals > kWorstRedealsAllowed);
    }
    int Finished() const {
        return static_cast<int>(std::count_if(plays.begin(), plays.end(),
                                              [](const BotPlay& play) { return play.finished; }));
    }
    int PersonsUnfinished() const {
        return static_cast<int>(std::count_if(
            persons.begin(), persons.end(), [](const PersonPlay& play) { return !play.finished; }));
    }
};

// Running sums over the stages, fed by Add. The two lists keep one entry per deal and per bot
// play.
struct Totals {
    int stages = 0;
    int legal = 0;
    int plays = 0;
    int finished = 0;
    int redeals = 0;
    int forcedHints = 0;
    int shuffles = 0;
    // Counts stages, not single gold problems; oftenStuck does the same for re-deals.
    int goldOff = 0;
    int personsUnfinished = 0;
    int oftenStuck = 0;
    int highestMedianRedeals = 0;
    int worstRedeals = 0;
    std::vector<int> dealtPairs;
    std::vector<double> botSeconds;
};

// Holds at most 199 characters and cuts off the rest, which is why LineOf and SummaryOf join
// several shorter pieces. The values go straight to snprintf, so their types must match the
// format: 64-bit numbers are cast to long long and sizes to int by the callers.
std::string Format(const char* format, auto... values) {
    char text[200];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// Begins the load as a root sequence and steps the engine here until it is done, as no other loop
// is running it. How the load ended is read only after that.
CatalogueLoadEnd LoadCatalogue(Engine& engine, StageCatalogue& catalogue,
                               const std::string& dataFolder) {
    Sequence loading = catalogue.LoadStageData(dataFolder, nullptr);
    loading.Begin(Scheduler::NewRootId());
    while (!loading.done()) {
        engine.Step();
    }
    return catalogue.LastLoadEnd();
}

int WholeSeconds(double seconds) {
    return static_cast<int>(std::floor(seconds));
}

// The golden time at which the plays earn gold closest to every other time; the clock counts
// whole seconds, so several plays may end within the median's second.
int NearestToEveryOtherPlay(const PaceFigures& figures) {
    if (figures.seconds.empty()) {
        return 0;
    }
    const double half = static_cast<double>(figures.seconds.size()) / 2;
    int best = 0;
    // Larger than any real distance, which is at most half, so the first candidate is always
    // taken. With 15 plays half is 7.5: times that give 7 and 8 golds are both 0.5 off, and the
    // later one stays.
    double bestOff = half + 1;
    for (int golden = WholeSeconds(figures.seconds.front());
         golden <= WholeSeconds(figures.seconds.back()); ++golden) {
        const auto golds = std::count_if(figures.seconds.begin(), figures.seconds.end(),
                                         [golden](double s) { return EarnsGold(s, golden); });
        // On a tie the more generous time wins.
        if (const double off = std::abs(static_cast<double>(golds) - half); off <= bestOff) {
            best = golden;
            bestOff = off;
        }
    }
    return best;
}

// The golden time the rates ask for, and what is wrong with the one the stage has.
void JudgeGold(const Stage& stage, StageReport& report) {
    report.good = FiguresOf(report.persons, kGoodPace, stage.GoldenTime);
    report.casual = FiguresOf(report.persons, kCasualPace, stage.GoldenTime);
    const double goodMedian = report.good.median();
    const bool firstWorld = stage.WorldNo <= 1;
    // World 1 takes the lower of two times, both rounded down so that the result keeps within the
    // cap checked below. With a good median of 31.0 s the cap is 49.6, so 49; if 80 % of the
    // casual plays end within 52.7 s, that gives 52, and the fair time is 49.
    report.fairGolden =
        firstWorld ? std::min(WholeSeconds(kMostGoldenOverGoodInWorld1 * goodMedian),
                              WholeSeconds(report.casual.Quantile(kCasualShareAimedAtInWorld1)))
                   : NearestToEveryOtherPlay(report.good);
    const std::size_t plays = report.persons.size();
    // The fair time is already set here, so LineOf can show it even when there are too few plays
    // to judge the stage's own.
    if (plays < kPlaysForRedealLimits) {
        return;
    }
    const auto share = [plays](int golds) { return static_cast<double>(golds) / plays; };
    const int n = static_cast<int>(plays);
    // The limits themselves pass. With 15 plays, world 1 needs at least 10 casual golds, and later
    // worlds need 5 to 10 good ones; 4 or 11 is reported.
    if (firstWorld) {
        if (share(report.casual.golds) < kFewestCasualGoldsInWorld1) {
            report.goldProblems.push_back(Format("casual gold %d/%d, fewer than %.0f %%",
                                                 report.casual.golds, n,
                                                 100 * kFewestCasualGoldsInWorld1));
        }
        if (static_cast<double>(stage.GoldenTime) > kMostGoldenOverGoodInWorld1 * goodMedian) {
            report.goldProblems.push_back(Format(
                "golden %llds more than %.1f x the good median %.1fs",
                static_cast<long long>(stage.GoldenTime), kMostGoldenOverGoodInWorld1, goodMedian));
        }
    } else if (share(report.good.golds) < kFewestGoodGolds ||
               share(report.good.golds) > kMostGoodGolds) {
        report.goldProblems.push_back(Format("good gold %d/%d, outside %.0f to %.0f %%",
                                             report.good.golds, n, 100 * kFewestGoodGolds,
                                             100 * kMostGoodGolds));
    }
    if (!report.goldProblems.empty()) {
        // Added only behind a real complaint, because a non-empty list is what marks the stage as
        // off in Add.
        report.goldProblems.push_back(Format("fair golden %ds", report.fairGolden));
    }
}

// Measures one stage with the given number of runs. With no runs only the map is judged, since the
// checks on plays have nothing to look at.
StageReport CheckStage(const Stage& stage, int runs) {
    StageReport report;
    report.census = CountStage(stage);
    report.problems = MapProblems(report.census);
    for (int run = 0; run < runs; ++run) {
        // The seed depends only on the stage's index and the run, so a result can be repeated:
        // index 12, run 0 gives 12001. The bot and the human model both play this seed.
        const auto seed = static_cast<std::uint64_t>(stage.Index) * kSeedsPerStage +
                          static_cast<std::uint64_t>(run) + 1;
        report.plays.push_back(PlayStage(stage, seed));
        report.persons.push_back(PlayAsPerson(stage, seed));
    }
    // Looks at the first run's deal alone. The entry joins the map problems, so such a stage is
    // reported as illegal.
    if (!report.plays.empty() && !report.plays.front().pairPossible) {
        report.problems.push_back("no pair can ever be removed");
    }
    JudgeGold(stage, report);
    std::vector<int> redeals;
    for (const BotPlay& play : report.plays) {
        redeals.push_back(play.redeals);
    }
    report.medianRedeals = Median(redeals);
    report.worstRedeals = redeals.empty() ? 0 : *std::max_element(redeals.begin(), redeals.end());
    return report;
}

// Pools the deals of all plays, set-ups as well as re-deals and shuffles, so a play with many
// deals weighs more in the median.
std::vector<int> DealtPairsOf(const std::vector<BotPlay>& plays) {
    std::vector<int> pairs;
    for (const BotPlay& play : plays) {
        pairs.insert(pairs.end(), play.dealtPairs.begin(), play.dealtPairs.end());
    }
    return pairs;
}

// Takes a pointer to an int member, such as &BotPlay::redeals, so one loop serves every counter.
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

// Builds the tail of a stage's line: empty when nothing is wrong, otherwise " -- first; second".
// It works on a copy of the map problems, so adding the re-deal and human model entries leaves
// legal() unchanged.
std::string Problems(const StageReport& report) {
    std::vector<std::string> problems = report.problems;
    if (report.OftenStuck()) {
        problems.push_back(Format("re-deals median %d, worst %d: more than %d and %d",
                                  report.medianRedeals, report.worstRedeals, kMedianRedealsAllowed,
                                  kWorstRedealsAllowed));
    }
    if (const int unfinished = report.PersonsUnfinished()) {
        problems.push_back(Format("%d of the human model's plays unfinished", unfinished));
    }
    problems.insert(problems.end(), report.goldProblems.begin(), report.goldProblems.end());
    std::string text;
    for (const std::string& problem : problems) {
        text += (text.empty() ? " -- " : "; ") + problem;
    }
    return text;
}

std::string LineOf(const Stage& stage, const StageReport& report) {
    const StageCensus& c = report.census;
    const std::vector<int> pairs = DealtPairsOf(report.plays);
    // The poorest single deal of any play, shown before the median of all deals.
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
           Format("bot %5.1fs golden %3lld ", MedianBotSeconds(report.plays),
                  static_cast<long long>(stage.GoldenTime)) +
           Format("good %5.1fs gold %2d/%d casual %5.1fs gold %2d/%d fair %3d",
                  report.good.median(), report.good.golds, static_cast<int>(report.persons.size()),
                  report.casual.median(), report.casual.golds,
                  static_cast<int>(report.persons.size()), report.fairGolden) +
           Problems(report);
}

void Add(Totals& totals, const StageReport& report) {
    ++totals.stages;
    totals.legal += report.legal() ? 1 : 0;
    totals.plays += static_cast<int>(report.plays.size());
    totals.personsUnfinished += report.PersonsUnfinished();
    totals.finished += report.Finished();
    totals.redeals += SumOf(report.plays, &BotPlay::redeals);
    totals.forcedHints += SumOf(report.plays, &BotPlay::forcedHints);
    totals.shuffles += SumOf(report.plays, &BotPlay::shuffles);
    totals.goldOff += report.goldProblems.empty() ? 0 : 1;
    totals.oftenStuck += report.OftenStuck() ? 1 : 0;
    // The summary's "med" is the highest of the stage medians, not a median over all plays: stages
    // with 0, 1 and 3 give 3.
    totals.highestMedianRedeals = std::max(totals.highestMedianRedeals, report.medianRedeals);
    totals.worstRedeals = std::max(totals.worstRedeals, report.worstRedeals);
    const std::vector<int> pairs = DealtPairsOf(report.plays);
    totals.dealtPairs.insert(totals.dealtPairs.end(), pairs.begin(), pairs.end());
    for (const BotPlay& play : report.plays) {
        totals.botSeconds.push_back(play.gameSeconds);
    }
}

// The bot time here is the sum over all plays, unlike the median in a stage's line.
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
           Format("pairs median %d bot %.0fs gold rates off %d", Median(totals.dealtPairs),
                  botSeconds, totals.goldOff);
}

// The order matters: a load that broke off fails first, even if the stages that did arrive are
// fine, and an empty catalogue must be caught before the counts, which would all be 0 and read as
// OK.
std::string VerdictOf(const Totals& totals, CatalogueLoadEnd loadEnd) {
    if (const char* reason = IncompleteBecause(loadEnd)) {
        return std::string("FAILED: ") + reason;
    }
    if (totals.stages == 0) {
        return "FAILED: no stages";
    }
    const int illegal = totals.stages - totals.legal;
    const int unfinished = totals.plays - totals.finished;
    if (illegal == 0 && unfinished == 0 && totals.personsUnfinished == 0 &&
        totals.oftenStuck == 0 && totals.goldOff == 0) {
        return "OK";
    }
    // These two counts are written even when both are 0 and only a later part is the cause.
    std::string verdict = Format("FAILED: %d illegal, %d unfinished", illegal, unfinished);
    if (totals.personsUnfinished > 0) {
        verdict += Format(", %d human model's plays unfinished", totals.personsUnfinished);
    }
    if (totals.oftenStuck > 0) {
        verdict += Format(", %d re-dealt too often", totals.oftenStuck);
    }
    if (totals.goldOff > 0) {
        verdict += Format(", %d with gold rates off", totals.goldOff);
    }
    return verdict;
}

// Writes each line as soon as its stage is done, so a long run shows progress. The exit code hangs
// on the exact text "OK" from VerdictOf; changing that word there means changing it here.
int CheckCatalogue(const StageCatalogue& catalogue, CatalogueLoadEnd loadEnd, int runs,
                   std::ostream& out) {
    Totals totals;
    for (const auto& stage : catalogue.stages()) {
        const StageReport report = CheckStage(*stage, runs);
        out << LineOf(*stage, report) << '\n';
        Add(totals, report);
    }
    const std::string verdict = VerdictOf(totals, loadEnd);
    out << SummaryOf(totals) << '\n' << verdict << '\n';
    return verdict == "OK" ? 0 : 1;
}

}  // namespace

int CheckStages(Platform& platform, const std::string& dataFolder, int runs, std::ostream& out,
                std::ostream& err) {
    // Checked before anything is set up, so a wrong call leaves the running engine as it was.
    if (Engine::TryCurrent()) {
        throw std::logic_error("CheckStages runs its own engine");
    }
    // Declared before the engine and so destroyed after it, which keeps it in place while the
    // engine shuts down. The catalogue, declared last, goes first.
    const LogToStream logToErr(err);
    Engine engine(platform);
    engine.files().SetDataFolder(dataFolder);
    // A URL serves only as the data folder; a local folder is used for resources as well.
    if (!Files::IsUrl(dataFolder)) {
        engine.files().SetResourceFolder(dataFolder);
    }
    StageCatalogue catalogue;
    const CatalogueLoadEnd loadEnd = LoadCatalogue(engine, catalogue, dataFolder);
    return CheckCatalogue(catalogue, loadEnd, runs, out);
}

}  // namespace velmora
