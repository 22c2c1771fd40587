// One generation under each of three rules and one seeding on the largest grid;
// the figure that matters is per_position.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "life/life_grid.h"
#include "life/life_rule.h"

namespace {

void startLargestGrid(LifeGrid& grid) {
    std::srand(12345);
    grid.setLayout(gridLayout(0, 1024, false));
    if (!grid.allocate()) std::abort();
    int32_t young = 0x0000FFFF, mid = 0x000000FF, old = 0x00FF0000;
    grid.buildColours(young, mid, old, true, std::rand);
    grid.seedColony(std::rand);
}

void perPosition(benchmark::State& state, const LifeGrid& grid) {
    // Seconds per position, shown with an SI prefix ("1.2n" is 1.2 ns).
    state.counters["per_position"] = benchmark::Counter(
        double(grid.cellCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void placementsPerGeneration(benchmark::State& state, double placements) {
    state.counters["placed"] = benchmark::Counter(placements, benchmark::Counter::kAvgIterations);
}

// The colony of the saver's defaults (bursting on) under the rule given, as it
// goes on: how dense it is, and so how much each generation places, is the
// rule's own.
void generationInSteadyState(benchmark::State& state, const char* rule) {
    LifeGrid grid;
    grid.rule = parseRule(rule).rule;
    startLargestGrid(grid);
    for (int generation = 0; generation < 300; ++generation) grid.computeGeneration(std::rand);
    double placements = 0;
    for (auto _ : state) {
        grid.computeGeneration(std::rand);
        benchmark::DoNotOptimize(grid.ages);
        placements += grid.placedCount;
    }
    perPosition(state, grid);
    placementsPerGeneration(state, placements);
}

// One generation of the same cells under each rule: the colony that Conway's
// rule leaves after 300 generations, put back before each generation, so that
// the figures differ by the rule alone.
void generationOfOneColony(benchmark::State& state, const char* rule) {
    LifeGrid grid;
    startLargestGrid(grid);
    for (int generation = 0; generation < 300; ++generation) grid.computeGeneration(std::rand);
    const std::vector<int32_t> ages(grid.ages, grid.ages + grid.cellCount);
    const std::vector<int32_t> counts(grid.neighbourCounts, grid.neighbourCounts + grid.cellCount);
    grid.rule = parseRule(rule).rule;
    double placements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(grid.ages, ages.data(), ages.size() * sizeof(int32_t));
        std::memcpy(grid.neighbourCounts, counts.data(), counts.size() * sizeof(int32_t));
        state.ResumeTiming();
        grid.stepGeneration(std::rand);
        benchmark::DoNotOptimize(grid.ages);
        placements += grid.placedCount;
    }
    perPosition(state, grid);
    placementsPerGeneration(state, placements);
}

// Named by the rule as it is written.
// clang-format off
BENCHMARK_CAPTURE(generationInSteadyState, B3/S23, "B3/S23");
BENCHMARK_CAPTURE(generationInSteadyState, B36/S23, "B36/S23");
BENCHMARK_CAPTURE(generationInSteadyState, B3678/S34678, "B3678/S34678");
BENCHMARK_CAPTURE(generationOfOneColony, B3/S23, "B3/S23");
BENCHMARK_CAPTURE(generationOfOneColony, B36/S23, "B36/S23");
BENCHMARK_CAPTURE(generationOfOneColony, B3678/S34678, "B3678/S34678");
// clang-format on

// The Windows C runtime's generator (a 32-bit linear congruence, 15 bits out),
// which the saver uses there: far cheaper than glibc's locked rand.
uint32_t lcgState = 12345;
int lcgRandom() {
    lcgState = lcgState * 214013u + 2531011u;
    return int(lcgState >> 16 & 0x7FFF);
}

void seeding(benchmark::State& state, RandomNumbers random) {
    LifeGrid grid;
    startLargestGrid(grid);
    const size_t bytes = size_t(grid.cellCount) * sizeof(int32_t);
    for (auto _ : state) {
        state.PauseTiming();
        std::memset(grid.ages, 0, bytes);
        std::memset(grid.neighbourCounts, 0, bytes);
        state.ResumeTiming();
        grid.seedColony(random);
        benchmark::DoNotOptimize(grid.ages);
    }
    perPosition(state, grid);
}
BENCHMARK_CAPTURE(seeding, glibcRand, std::rand);
BENCHMARK_CAPTURE(seeding, windowsStyleRand, lcgRandom);

}  // namespace
