// Frames per second of the effect's drawFrame without pacing on the largest
// grid in a 1024 x 768 window, a generation every frame, next to an empty frame
// (clear and swap only), and where a frame's time goes: the generation, issuing
// the cells' arrays, the rasteriser finishing them, and presenting; for
// comparison the same cells drawn point by point, a call per point, as before
// they came from arrays. Then the same comparison for a full-screen saver over
// two 1024 x 768 monitors: two colonies in one window. Last, the frame time
// for 100,000 living cells on a grid grown for a large pattern to a pixel a
// cell. Between them, the time to place and draw the labels of objects.

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/monitors.h"
#include "common/system_calls.h"
#include "graphics/gl_context.h"
#include "life/life_effect.h"
#include "point_by_point.h"
#include "test_window.h"

namespace {

double now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return double(count.QuadPart) / double(frequency.QuadPart);
}

constexpr double secondsPerMeasurement = 3.0;

// Runs frame() repeatedly for a few seconds; returns frames per second.
template <class Frame>
double framesPerSecond(Frame frame) {
    for (int i = 0; i < 10; ++i) frame();  // warm up
    int frames = 0;
    const double start = now();
    double elapsed = 0;
    do {
        frame();
        ++frames;
        elapsed = now() - start;
    } while (elapsed < secondsPerMeasurement);
    return frames / elapsed;
}

// Splits a presented frame into the time spent before the swap, the time the
// rasteriser needs to finish, and the swap itself.
struct FrameSplit {
    double paintStart = 0;
    double issue = 0;
    double finish = 0;
    double present = 0;
    int frames = 0;
};
FrameSplit split;

BOOL WINAPI finishThenSwap(HDC dc) {
    const double issued = now();
    glFinish();
    const double finished = now();
    const BOOL swapped = SwapBuffers(dc);
    split.issue += issued - split.paintStart;
    split.finish += finished - issued;
    split.present += now() - finished;
    ++split.frames;
    return swapped;
}

ShownColony& primary(LifeEffect& effect) { return *effect.colonies().primary(); }
LifeGrid& primaryGrid(LifeEffect& effect) { return primary(effect).colony.grid(); }

// For comparison: the same cells drawn point by point, as they were before.
void paintPointByPoint(LifeEffect& effect, HDC dc) {
    const LifeSettings& settings = effect.settings();
    drawCellsPointByPoint(primaryGrid(effect), primary(effect).look, settings.drawOutlined != 0,
                          colourFromColorref(settings.backgroundColour));
    glFlush();
    glContextCalls.swapBuffers(dc);
}

void printSplit(const char* what, double fps, double stepMs) {
    const double perFrame = 1000.0 / split.frames;
    std::printf(
        "%s: %.1f fps; per frame: generation %.3f ms, issuing the cells %.3f ms, "
        "rasteriser finishing %.3f ms, presenting %.3f ms\n",
        what, fps, stepMs, split.issue * perFrame, split.finish * perFrame, split.present * perFrame);
    split = FrameSplit();
}

int liveCells(const LifeGrid& grid) {
    int live = 0;
    grid.forEachLiveCell([&](int32_t, int32_t, int32_t) { ++live; });
    return live;
}

// The monitors the effect is shown: side by side over the benchmark's window,
// which stands at 0, 0, the first one primary.
MonitorList benchMonitors;
MonitorList listBenchMonitors() { return benchMonitors; }

void monitorsSideBySide(int count, int width, int height) {
    benchMonitors.clear();
    for (int i = 0; i < count; ++i) benchMonitors.push_back({{i * width, 0, (i + 1) * width, height}, i == 0});
}

// The largest grid, a generation on every frame, in a steady state.
bool start(LifeEffect& effect, const TestWindow& window) {
    effect.settings().effectSize = 0;
    effect.settings().animationSpeed = 100;
    if (!effect.start(window.window(), window.dc(), FullScreen, SaverSettings())) return false;
    for (size_t colony = 0; colony < effect.colonies().size(); ++colony)
        for (int i = 0; i < 300; ++i) effect.colonies()[colony].colony.computeGeneration();
    return true;
}

void compareWithEmptyFrame(const char* what, LifeEffect& effect, const TestWindow& window) {
    const double emptyFps = framesPerSecond([&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SwapBuffers(window.dc());
    });
    const double renderFps = framesPerSecond([&] { effect.drawFrame(window.window(), window.dc()); });
    std::printf("%s: drawFrame %.1f fps (%.2f ms), empty frame %.1f fps (%.2f ms), ratio %.3f\n", what, renderFps,
                1000 / renderFps, emptyFps, 1000 / emptyFps, renderFps / emptyFps);
}

// A folder of one pattern file: a frame of living cells around an empty box of
// 700 x 500 cells, which grows a colony on a 1024 x 768 monitor to a pixel a cell.
std::string largePatternFolder() {
    char temporary[MAX_PATH];
    GetTempPathA(MAX_PATH, temporary);
    const std::string folder = std::string(temporary) + "vivarell-render-bench";
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string rle = "x = 700, y = 500\n700o$";
    for (int row = 1; row < 499; ++row) rle += "o698bo$";
    rle += "700o!";
    FILE* file = std::fopen((folder + "\\frame.rle").c_str(), "wb");
    if (file != nullptr) {
        std::fwrite(rle.data(), 1, rle.size(), file);
        std::fclose(file);
    }
    return folder;
}

// The effect started on that folder, its grown grid then holding this many
// living cells scattered over it; the frames are the paints of a new
// generation: the cells' arrays made anew, then drawn and presented.
void measureGrownGrid(LifeEffect& effect, const TestWindow& window, int cells) {
    const std::string folder = largePatternFolder();
    LifeSettings& settings = effect.settings();
    settings.seeding = folderSeeding;
    std::snprintf(settings.patternFolder, sizeof settings.patternFolder, "%s", folder.c_str());
    const bool started = effect.start(window.window(), window.dc(), FullScreen, SaverSettings());
    DeleteFileA((folder + "\\frame.rle").c_str());
    RemoveDirectoryA(folder.c_str());
    LifeGrid& grid = primaryGrid(effect);
    if (!started || grid.columns() != 1024) {
        std::printf("the large pattern did not grow its colony\n");
        return;
    }
    grid.clear();
    SeededRandom random(12345);
    for (int placed = 0; placed < cells;)
        placed += grid.placeCell(random.next() % grid.columns(), random.next() % grid.rows()) ? 1 : 0;
    glContextCalls.swapBuffers = finishThenSwap;
    const double fps = framesPerSecond([&] {
        split.paintStart = now();
        effect.paint(window.window());
    });
    std::printf("grid %d x %d, cell %.0f px, drawn as %s, %d live cells: a frame %.2f ms (%.1f fps)\n", grid.columns(),
                grid.rows(), primary(effect).look.cellSize, primary(effect).look.drawnAsImage ? "an image" : "points",
                liveCells(grid), 1000 / fps, fps);
    printSplit("  of which", fps, 0.0);
}

// The labels of the objects of the largest grid, bursting on: the effect with
// its objects named, run for two seconds, its census separating every 96
// generations; then its paint (finished before the swap) with the labels and
// without them in turn, the same cells either way.
void measureLabels(const TestWindow& window) {
    LifeEffect effect;
    effect.settings().nameObjects = 1;
    if (!start(effect, window)) {
        std::printf("the effect with labels did not start\n");
        return;
    }
    // Long enough for labels to have faded in; they stay while only paints follow.
    const double began = now();
    while (now() - began < 2.0) effect.drawFrame(window.window(), window.dc());
    const int drawn = effect.overlays().drawLabels(effect.colonies(), 1024, 768, 96);
    const GlContextCalls realContext = glContextCalls;
    glContextCalls.swapBuffers = finishThenSwap;
    const auto paintFps = [&] {
        return framesPerSecond([&] {
            split.paintStart = now();
            effect.paint(window.window());
        });
    };
    // In turn, three times each, so that a change of the machine's load falls on both.
    const ObjectLabels labels = primary(effect).labels;
    double labelledMs = 0, plainMs = 0;
    for (int turn = 0; turn < 3; ++turn) {
        primary(effect).labels = labels;
        labelledMs += 1000 / paintFps() / 3;
        primary(effect).labels.clear();
        plainMs += 1000 / paintFps() / 3;
    }
    split = FrameSplit();
    std::printf("labels: %d of %zu objects; a paint with them %.3f ms, without them %.3f ms, so %.3f ms for them\n",
                drawn, primary(effect).census->objects().size(), labelledMs, plainMs, labelledMs - plainMs);
    glContextCalls = realContext;
    effect.stop();
}

}  // namespace

int main() {
    const GlContextCalls realContext = glContextCalls;
    monitorCalls.listMonitors = listBenchMonitors;
    monitorsSideBySide(1, 1024, 768);
    TestWindow window(1024, 768);
    LifeEffect effect;
    if (!start(effect, window)) {
        std::printf("start failed\n");
        return 1;
    }
    std::printf("grid %d x %d, cell %.0f px, hole %.0f px, renderer %s\n", primaryGrid(effect).columns(),
                primaryGrid(effect).rows(), primary(effect).look.cellSize, primary(effect).look.holeSize,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    int liveBefore = liveCells(primaryGrid(effect));
    compareWithEmptyFrame("one monitor, 1024 x 768", effect, window);
    int liveAfter = liveCells(primaryGrid(effect));
    std::printf("live cells: %d before, %d after\n", liveBefore, liveAfter);

    // The parts, measured one by one on the same colony.
    int generations = 0;
    const double stepStart = now();
    while (now() - stepStart < secondsPerMeasurement) {
        primary(effect).colony.computeGeneration();
        ++generations;
    }
    const double stepMs = 1000 * (now() - stepStart) / generations;

    glContextCalls.swapBuffers = finishThenSwap;
    const double paintFps = framesPerSecond([&] {
        split.paintStart = now();
        effect.paint(window.window());
    });
    printSplit("paint alone (cells from arrays), finished before the swap", paintFps, stepMs);
    const double pointsFps = framesPerSecond([&] {
        split.paintStart = now();
        paintPointByPoint(effect, window.dc());
    });
    printSplit("the same point by point, a call per point", pointsFps, stepMs);
    std::printf("(%d live cells, drawn in two passes)\n", liveCells(primaryGrid(effect)));
    effect.stop();
    glContextCalls = realContext;
    measureLabels(window);

    monitorsSideBySide(2, 1024, 768);
    TestWindow wide(2048, 768);
    LifeEffect pair;
    if (!start(pair, wide) || pair.colonies().size() != 2) {
        std::printf("two colonies did not start\n");
        return 1;
    }
    compareWithEmptyFrame("two monitors, 1024 x 768 each, in one 2048 x 768 window", pair, wide);
    std::printf("(%d + %d live cells)\n", liveCells(pair.colonies()[0].colony.grid()),
                liveCells(pair.colonies()[1].colony.grid()));
    pair.stop();

    monitorsSideBySide(1, 1024, 768);
    LifeEffect grown;
    measureGrownGrid(grown, window, 100000);
    grown.stop();
    glContextCalls = realContext;
    return 0;
}
