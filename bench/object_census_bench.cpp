// What the census costs the saver: a minute of its default speed (1,200
// generations, 20 a second) of the largest colony, a 200 x 150 torus of
// settled soup, stepped as the saver steps it (reseeding, and bursting on or
// off), the census observing every generation and separating every 32. The
// time is the census's processor time over the minute; beside it the step's,
// measured the same way, per generation, and the census's share of it. Beside
// the census, the labels that name its objects on a 1024 x 768 monitor: renewed
// at each separation and placed for a frame a generation, as the saver does.

#include <benchmark/benchmark.h>

#include <ctime>

#include "automaton/colony.h"
#include "automaton/random_numbers.h"
#include "census/object_census.h"
#include "life/object_labels.h"

namespace {

double processorSeconds() {
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

constexpr int32_t generationsAMinute = 60 * 20;
constexpr int32_t settlingGenerations = 1000;
constexpr double secondsPerGeneration = 0.05;

// The saver's drawing of a torus over a 1024 x 768 monitor: a point centred on each position.
LabelPlacing monitorPlacing(const Colony& colony, ColonySize size) {
    const double width = 1024.0 / size.columns, height = 768.0 / size.rows;
    return {{0, 0, 1024, 768}, {}, 8, 12, [&colony, size, width, height](const CellBounds& cells) {
                return torusPixelsOf(colony.field(), size.columns, size.rows,
                                     {-0.5 * width, 768 + 0.5 * height, width, height}, cells);
            }};
}

void censusOfAMinute(benchmark::State& state) {
    const bool bursting = state.range(0) != 0;
    SeededRandom random(12345);
    Colony colony(random);
    colony.setBursting(bursting);
    const ColonySize size = largestColony();
    if (!colony.allocate(size.columns, size.rows)) state.SkipWithError("no memory");
    colony.sow();
    for (int32_t generation = 0; generation < settlingGenerations; ++generation) colony.computeGeneration();
    ObjectCensus census;
    ObjectLabels labels;
    const LabelPlacing placing = monitorPlacing(colony, size);
    double stepping = 0, observing = 0, separating = 0, labelling = 0, cells = 0, objects = 0, placed = 0;
    int64_t separations = 0, generations = 0;
    for (auto _ : state) {
        for (int32_t generation = 0; generation < generationsAMinute; ++generation) {
            const double start = processorSeconds();
            colony.computeGeneration();
            const double stepped = processorSeconds();
            const bool separated = census.observe(colony);
            const double observed = processorSeconds();
            const double seconds = double(generations) * secondsPerGeneration;
            if (separated) labels.separated(census.objects(), generations, seconds);
            placed += double(labels.place(placing, double(generations), seconds).size());
            const double labelled = processorSeconds();
            stepping += stepped - start;
            (separated ? separating : observing) += observed - stepped;
            labelling += labelled - observed;
            if (separated) ++separations, objects += census.tally().objects;
            cells += double(colony.field().cellCount());
            ++generations;
        }
    }
    const double censusTime = observing + separating;
    state.counters["census_per_generation"] = censusTime / double(generations);
    state.counters["step_per_generation"] = stepping / double(generations);
    state.counters["census_over_step"] = censusTime / stepping;
    state.counters["labels_per_generation"] = labelling / double(generations);
    state.counters["labels_shown"] = placed / double(generations);
    state.counters["separation"] = separations > 0 ? separating / double(separations) : 0;
    state.counters["cells"] = cells / double(generations);
    state.counters["objects"] = separations > 0 ? objects / double(separations) : 0;
    state.counters["shapes_analysed"] = double(census.shapesAnalysed());
}
BENCHMARK(censusOfAMinute)->ArgName("bursting")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
