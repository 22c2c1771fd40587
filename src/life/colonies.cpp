#include "life/colonies.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

bool sameLayout(const ShownColony& shown, const ColonyLayout& layout) {
    const GridLayout& own = shown.ownLayout;
    return shown.area == layout.area && own.columns == layout.grid.columns && own.rows == layout.grid.rows &&
           own.cellSize == layout.grid.cellSize && own.holeSize == layout.grid.holeSize &&
           shown.colony.grid().allocated();
}

// The point sizes of the grid that the colony runs in now: its own or one grown for a pattern.
void fitLookToGrid(ShownColony& shown) {
    const LifeGrid& grid = shown.colony.grid();
    const bool own =
        !grid.allocated() || (grid.columns() == shown.ownLayout.columns && grid.rows() == shown.ownLayout.rows);
    const GridLayout sizes =
        own ? shown.ownLayout : grownGridLayout(grid.columns(), grid.rows(), shown.area.width(), shown.area.height());
    shown.look.cellSize = sizes.cellSize;
    shown.look.holeSize = sizes.holeSize;
    // An image has no lattice of shifted rows.
    shown.look.drawnAsImage =
        !own && sizes.holeSize == 0.0f && shown.colony.rule().neighbourhood != Neighbourhood::hexagonal;
}

using ColonyList = BoundedList<std::unique_ptr<ShownColony>, maxMonitors>;

// Takes the colony laid out as given out of the list, or null when none is.
std::unique_ptr<ShownColony> takeUnchanged(ColonyList& colonies, const ColonyLayout& layout) {
    for (std::unique_ptr<ShownColony>& colony : colonies)
        if (colony != nullptr && sameLayout(*colony, layout)) return std::move(colony);
    return nullptr;
}

}  // namespace

ViewArea viewAreaOf(const ShownColony& shown) {
    const PixelRect& area = shown.area;
    const GridLayout& own = shown.ownLayout;
    const double spacing = own.columns > 0 && own.rows > 0
                               ? std::min(double(area.width()) / own.columns, double(area.height()) / own.rows)
                               : 1.0;
    return {area.width(), area.height(), spacing};
}

PixelRect windowPixelsOf(const ShownColony& shown, const CellBounds& cells) {
    const PixelRect& area = shown.area;
    if (shown.view.follows()) {
        const PixelRect inArea = viewPixelsOf(shown.view.frame(), cells);
        return {area.left + inArea.left, area.top + inArea.top, area.left + inArea.right, area.top + inArea.bottom};
    }
    const LifeGrid& grid = shown.colony.grid();
    const double cellWidth = double(area.width()) / grid.columns(), cellHeight = double(area.height()) / grid.rows();
    // A point is centred on its position; an image's pixel starts there.
    const double offset = shown.look.drawnAsImage ? 0.0 : 0.5;
    const GridPlacement placement = {area.left - offset * cellWidth, area.bottom + offset * cellHeight, cellWidth,
                                     cellHeight};
    return torusPixelsOf(shown.colony.field(), grid.columns(), grid.rows(), placement, cells);
}

void Colonies::setRules(const ColonyRules& rules) {
    wiring_.choose(rules.choice);
    secondsPerStart_ = rules.secondsPerStart;
    captions_ = rules.captions;
    objectLabels_ = rules.objectLabels;
}

bool Colonies::layOut(const ColonyLayoutList& layouts, LifeSettings& settings, bool keepUnchanged) {
    ColonyList laidOut;
    bool allocated = true;
    stepInterval_ = stepIntervalFor(settings.animationSpeed);
    if (!keepUnchanged || !runTimer_) runTimer_.emplace(clock_);
    for (const ColonyLayout& layout : layouts) {
        std::unique_ptr<ShownColony> colony = keepUnchanged ? takeUnchanged(colonies_, layout) : nullptr;
        if (colony == nullptr) {
            // Running out of memory ends the run; it must not end the program.
            colony.reset(new (std::nothrow) ShownColony(random_));
            if (colony == nullptr) {
                allocated = false;
                continue;
            }
            colony->area = layout.area;
            colony->ownLayout = layout.grid;
            wiring_.wire(colony->colony);
            colony->colony.setRoom(layout.room);
            if (colony->colony.allocate(layout.grid.columns, layout.grid.rows)) {
                buildColours(*colony, settings);
                colony->colony.sow();
                captionNewSowing(*colony);
            } else {
                allocated = false;
            }
            startedAfresh(*colony);
        }
        if (!objectLabels_) colony->census.reset();
        // Without memory for it, the colony runs unnamed.
        if (objectLabels_ && colony->census == nullptr) colony->census.reset(new (std::nothrow) ObjectCensus());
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
    if (colonies_.empty()) return;
    ShownColony& shown = *colonies_.back();
    shown.area = {0, 0, width, height};
    shown.view.resize(shown.colony, viewAreaOf(shown));
}

bool Colonies::stepWhenDue(LifeSettings& settings) {
    if (!stepTimer_) stepTimer_.emplace(clock_);
    if (colonies_.empty() || stepTimer_->elapsedSeconds() <= stepInterval_) return false;
    stepTimer_->restart();  // the interval runs from the start of one generation
    for (const std::unique_ptr<ShownColony>& shown : colonies_) {
        const bool timeIsUp = isTimeUp(*shown);
        if (timeIsUp) shown->colony.sow();
        if (timeIsUp || shown->colony.computeGeneration()) {
            buildColours(*shown, settings);
            startedAfresh(*shown);
        } else {
            shown->view.stepped(shown->colony);
            observeObjects(*shown);
        }
        captionNewSowing(*shown);
    }
    return true;
}

double Colonies::secondsUntilStep() {
    if (colonies_.empty()) return HUGE_VAL;
    if (!stepTimer_) return 0.0;  // the first frame starts the timer
    return double(stepInterval_) - stepTimer_->elapsedSeconds();
}

void Colonies::advanceViews() {
    const double elapsed = stepTimer_ ? stepTimer_->elapsedSeconds() : 0.0;
    const double fraction = stepInterval_ > 0 ? std::clamp(elapsed / double(stepInterval_), 0.0, 1.0) : 0.0;
    const double seconds = runTimer_ ? runTimer_->elapsedSeconds() : 0.0;
    for (const std::unique_ptr<ShownColony>& shown : colonies_) {
        shown->view.advance(fraction, seconds);
        shown->shownGeneration = double(shown->view.generation()) + fraction;
    }
}

bool Colonies::viewsMoving() const {
    for (const std::unique_ptr<ShownColony>& shown : colonies_)
        if (shown->view.moving()) return true;
    return false;
}

void Colonies::releaseArrays() {
    for (const std::unique_ptr<ShownColony>& shown : colonies_) shown->colony.release();
}

void Colonies::startedAfresh(ShownColony& shown) {
    fitLookToGrid(shown);
    shown.view.sown(shown.colony, viewAreaOf(shown));
    shown.sownAt = runTimer_->elapsedSeconds();
    shown.labels.clear();
    if (shown.census != nullptr) shown.census->restart();
}

void Colonies::observeObjects(ShownColony& shown) {
    if (shown.census == nullptr || !shown.census->observe(shown.colony)) return;
    shown.labels.separated(shown.census->objects(), shown.view.generation(), runTimer_->elapsedSeconds());
}

bool Colonies::isTimeUp(const ShownColony& shown) {
    return secondsPerStart_ > 0 && shown.colony.sower() != nullptr &&
           runTimer_->elapsedSeconds() - shown.sownAt >= secondsPerStart_;
}

double Colonies::secondsUntilCaptionChange() {
    double until = HUGE_VAL;
    for (const std::unique_ptr<ShownColony>& shown : colonies_) {
        const double colonyUntil = shown->caption.secondsUntilChange();
        if (colonyUntil < until) until = colonyUntil;
    }
    return until;
}

void Colonies::captionNewSowing(ShownColony& shown) const {
    if (shown.colony.sowingCount() == shown.captionedSowing) return;
    shown.captionedSowing = shown.colony.sowingCount();
    const PatternSequence* patterns = wiring_.choice().patterns;
    if (captions_ && patterns != nullptr)
        shown.caption.show(captionFor(patterns->lastSowing(), shown.colony.rule()));
    else
        shown.caption.hide();
}

void Colonies::buildColours(ShownColony& shown, LifeSettings& settings) const {
    shown.look.buildColours(settings.youngColour, settings.midColour, settings.oldColour, settings.randomColours != 0,
                            random_);
}
