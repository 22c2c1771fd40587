// One generation and one seeding on the largest grid; the figure that matters is
// per_position.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "life/life_grid.h"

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

void generationInSteadyState(benchmark::State& state) {
    LifeGrid grid;
    startLargestGrid(grid);
    for (int generation = 0; generation < 300; ++generation) grid.computeGeneration(std::rand);
    for (auto _ : state) {
        grid.computeGeneration(std::rand);
        benchmark::DoNotOptimize(grid.ages);
    }
    perPosition(state, grid);
}
BENCHMARK(generationInSteadyState);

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
