#include "life/colonies.h"

#include <cmath>
#include <new>

namespace {

bool sameLayout(const Colony& colony, const ColonyLayout& layout) {
    const LifeGrid& grid = colony.grid;
    return colony.area == layout.area && grid.columns == layout.grid.columns && grid.rows == layout.grid.rows &&
           grid.cellSize == layout.grid.cellSize && grid.holeSize == layout.grid.holeSize && grid.ages != nullptr;
}

using ColonyList = BoundedList<std::unique_ptr<Colony>, maxMonitors>;

// Takes the colony laid out as given out of the list, or null when none is.
std::unique_ptr<Colony> takeUnchanged(ColonyList& colonies, const ColonyLayout& layout) {
    for (std::unique_ptr<Colony>& colony : colonies)
        if (colony != nullptr && sameLayout(*colony, layout)) return std::move(colony);
    return nullptr;
}

}  // namespace

bool Colonies::layOut(const ColonyLayoutList& layouts, LifeSettings& settings, bool keepUnchanged) {
    ColonyList laidOut;
    bool allocated = true;
    for (const ColonyLayout& layout : layouts) {
        std::unique_ptr<Colony> colony = keepUnchanged ? takeUnchanged(colonies_, layout) : nullptr;
        if (colony == nullptr) {
            // Running out of memory ends the run; it must not end the program.
            colony.reset(new (std::nothrow) Colony);
            if (colony == nullptr) {
                allocated = false;
                continue;
            }
            colony->area = layout.area;
            colony->grid.setLayout(layout.grid);
            colony->grid.stepInterval = stepIntervalFor(settings.animationSpeed);
            colony->grid.rule = rules_.rule;
            colony->grid.bursting = rules_.bursting;
            colony->grid.patterns = rules_.patterns;
            if (colony->grid.allocate()) {
                buildColours(colony->grid, settings);
                colony->grid.sowColony(random_);
            } else {
                allocated = false;
            }
        }
        colony->primary = layout.primary;
        colony->overlapsEarlier = layout.overlapsEarlier;
        laidOut.push_back(std::move(colony));
    }
    colonies_ = std::move(laidOut);
    // A layout made anew is a new run: its first frame starts the step timer.
    if (!keepUnchanged) stepTimer_.reset();
    return allocated;
}

void Colonies::fitClientArea(int32_t width, int32_t height) {
    if (!colonies_.empty()) colonies_.back()->area = {0, 0, width, height};
}

bool Colonies::stepWhenDue(LifeSettings& settings) {
    if (!stepTimer_) stepTimer_.emplace(clock_);
    if (colonies_.empty() || stepTimer_->elapsedSeconds() <= colonies_.back()->grid.stepInterval) return false;
    stepTimer_->restart();  // the interval runs from the start of one generation
    for (const std::unique_ptr<Colony>& colony : colonies_)
        if (colony->grid.computeGeneration(random_)) buildColours(colony->grid, settings);
    return true;
}

double Colonies::secondsUntilStep() {
    if (colonies_.empty()) return HUGE_VAL;
    if (!stepTimer_) return 0.0;  // the first frame starts the timer
    return double(colonies_.back()->grid.stepInterval) - stepTimer_->elapsedSeconds();
}

void Colonies::releaseArrays() {
    for (const std::unique_ptr<Colony>& colony : colonies_) {
        colony->grid.releaseArrays();
        colony->grid.placedCount = 0;
        colony->grid.cellCount = 0;
    }
}

void Colonies::buildColours(LifeGrid& grid, LifeSettings& settings) const {
    grid.buildColours(settings.youngColour, settings.midColour, settings.oldColour, settings.randomColours != 0,
                      random_);
}
