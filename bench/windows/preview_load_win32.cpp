// The processor time that the rules page's live preview costs: this process's
// time over 10 s of the real settings dialog on its Settings tab (the preview
// hidden, its timer stopped), then over 10 s on its Rules tab (the preview
// running), as a share of one core, and the generations the preview showed.

#include <windows.h>

#include <cstdio>

#include "life/rules_page.h"
#include "saver_process.h"
#include "settings_dialog_run.h"

namespace {

constexpr DWORD warmupMilliseconds = 2000;
constexpr DWORD measuredMilliseconds = 10000;

double processSeconds() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto seconds = [](const FILETIME& time) {
        return double(ULONGLONG(time.dwHighDateTime) << 32 | time.dwLowDateTime) * 1e-7;
    };
    return seconds(kernel) + seconds(user);
}

// The share of a core used while the tab shows.
double loadOn(SettingsDialogRun& run, int tab) {
    run.clickTab(tab);
    pumpFor(warmupMilliseconds);
    const double before = processSeconds();
    const DWORD start = GetTickCount();
    pumpFor(measuredMilliseconds);
    const double wall = double(GetTickCount() - start) * 1e-3;
    return (processSeconds() - before) / wall;
}

}  // namespace

int main() {
    SettingsDialogRun run;
    const RulePreviewWindow& preview = static_cast<LifeRulesPage*>(run.saver.effect.pages()[rulesPage])->preview();
    double hidden = 0, shown = 0;
    int32_t generations = 0;
    run.run([&] {
        hidden = loadOn(run, effectPage);
        shown = loadOn(run, rulesPage);
        generations = preview.preview().generation();
    });
    std::printf("settings dialog on the Settings tab (preview hidden): %.2f%% of a core\n", hidden * 100.0);
    std::printf("settings dialog on the Rules tab (preview running):   %.2f%% of a core\n", shown * 100.0);
    std::printf("the preview's share: %.2f%% of a core; %d generations in %.0f s (%dx%d pixels, %d-pixel cells)\n",
                (shown - hidden) * 100.0, int(generations), (warmupMilliseconds + measuredMilliseconds) * 1e-3,
                int(preview.preview().colony().grid().columns() * preview.preview().cellPixels()),
                int(preview.preview().colony().grid().rows() * preview.preview().cellPixels()),
                int(preview.preview().cellPixels()));
    return 0;
}
