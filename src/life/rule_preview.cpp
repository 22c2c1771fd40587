#include "life/rule_preview.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "rules/rule_choice.h"

namespace {

PreviewGrid gridOfCells(int32_t width, int32_t height, int32_t cellPixels) {
    return {std::max(width / cellPixels, LifeGrid::smallestSide), std::max(height / cellPixels, LifeGrid::smallestSide),
            cellPixels, false};
}

bool holds(const PreviewGrid& grid, int32_t columns, int32_t rows) {
    return columns <= grid.columns && rows <= grid.rows;
}

// A hole that leaves an even border, so that it sits in the middle of the cell.
int32_t holePixelsFor(int32_t cellPixels) {
    if (cellPixels < 3) return 0;
    const int32_t hole = cellPixels / 2;
    return (cellPixels - hole) % 2 == 0 ? hole : hole - 1;
}

}  // namespace

PreviewGrid previewGridFor(int32_t width, int32_t height, int32_t cellPixels, int32_t patternWidth,
                           int32_t patternHeight) {
    cellPixels = std::clamp(cellPixels, 1, CellStamp::largest);
    const PreviewGrid usual = gridOfCells(width, height, cellPixels);
    const int32_t columns = patternWidth + patternWidth / 2, rows = patternHeight + patternHeight / 2;
    for (int32_t cell = cellPixels; cell >= 1; --cell) {
        PreviewGrid grid = gridOfCells(width, height, cell);
        grid.holdsPattern = holds(grid, columns, rows);
        if (grid.holdsPattern) return grid;
    }
    return usual;
}

uint32_t pixelOf(const CellColour& colour) {
    return uint32_t(colour.red) << 16 | uint32_t(colour.green) << 8 | uint32_t(colour.blue);
}

uint32_t pixelOfColorref(int32_t colour) {
    const uint32_t bits = uint32_t(colour);
    return (bits & 0xFF) << 16 | (bits & 0xFF00) | (bits >> 16 & 0xFF);
}

void CellStamp::shape(int32_t cellPixels, bool outlined, bool rounded) {
    size_ = std::clamp(cellPixels, 1, largest);
    const int32_t holePixels = outlined ? holePixelsFor(size_) : 0;
    const float radius = float(size_) * 0.5f, holeRadius = float(holePixels) * 0.5f;
    for (int32_t y = 0; y < size_; ++y)
        for (int32_t x = 0; x < size_; ++x) {
            // From the middle of the cell to the middle of the pixel.
            const float dx = float(x) + 0.5f - radius, dy = float(y) + 0.5f - radius;
            const float squared = dx * dx + dy * dy;
            const bool inCell = !rounded || squared <= radius * radius;
            const bool inHole = rounded ? squared <= holeRadius * holeRadius
                                        : std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy) < holeRadius;
            marks_[y][x] = !inCell ? untouched : inHole ? hole : cell;
        }
}

void paintCells(const CellBatch& cells, int32_t columns, int32_t rows, const CellStamp& stamp, uint32_t background,
                PixelBuffer buffer) {
    std::fill(buffer.pixels, buffer.pixels + size_t(buffer.width) * size_t(buffer.height), background);
    const int32_t size = stamp.size();
    const int32_t left = (buffer.width - columns * size) / 2, top = (buffer.height - rows * size) / 2;
    const float* position = cells.positions();
    for (int32_t index = 0; index < cells.count(); ++index, position += 2) {
        // A hexagonal lattice's rows are shifted by half cells.
        const int32_t cellLeft = left + int32_t(position[0] * float(size) + 0.5f);
        const int32_t cellTop = top + (rows - 1 - int32_t(position[1])) * size;
        const uint32_t colour = pixelOf(cells.colours()[index]);
        for (int32_t y = 0; y < size; ++y) {
            const int32_t row = cellTop + y;
            if (row < 0 || row >= buffer.height) continue;
            for (int32_t x = 0; x < size; ++x) {
                const int32_t column = cellLeft + x;
                const CellStamp::Mark mark = stamp.at(x, y);
                if (mark == CellStamp::untouched || column < 0 || column >= buffer.width) continue;
                buffer.pixels[row * buffer.width + column] = mark == CellStamp::cell ? colour : background;
            }
        }
    }
}

void dimPixels(PixelBuffer buffer, const PixelRect& rect, float share) {
    const uint32_t kept = uint32_t(std::lround((1.0f - share) * 256.0f));
    for (int32_t y = std::max(rect.top, 0); y < std::min(rect.bottom, buffer.height); ++y)
        for (int32_t x = std::max(rect.left, 0); x < std::min(rect.right, buffer.width); ++x) {
            uint32_t& pixel = buffer.pixels[y * buffer.width + x];
            const uint32_t redBlue = (pixel & 0xFF00FF) * kept >> 8 & 0xFF00FF;
            const uint32_t green = (pixel & 0x00FF00) * kept >> 8 & 0x00FF00;
            pixel = redBlue | green;
        }
}

bool RulePreview::start(const LifeSettings& settings, PatternSequence* patterns, int32_t width, int32_t height,
                        int32_t cellPixels) {
    const LifeRule rule =
        ruleNames_ != nullptr ? storedRuleOrConway(settings.rule, *ruleNames_) : storedRuleOrConway(settings.rule);
    wiring_.choose(
        {{rule, settings.ruleForPatterns != 0}, settings.bursting != 0, patterns, settings.patternsBurst != 0});
    wiring_.wire(colony_);
    PreviewGrid grid = previewGridFor(width, height, cellPixels, 0, 0);
    if (patterns != nullptr) {
        int32_t first = 0;
        for (; first < patterns->size(); ++first) {
            const Pattern& pattern = (*patterns)[first];
            grid = previewGridFor(width, height, cellPixels, pattern.width, pattern.height);
            if (grid.holdsPattern) break;
        }
        patterns->rewindTo(first);
    }
    stamp_.shape(grid.cellPixels, settings.drawOutlined != 0, settings.drawRounded != 0);
    const double cell = grid.cellPixels;
    shares_ = cellSharesOf(cell, cell, settings.drawOutlined != 0 ? holePixelsFor(grid.cellPixels) : 0);
    rounded_ = settings.drawRounded != 0;
    viewArea_ = {width, height, cell};
    stageColours_[0] = settings.youngColour;
    stageColours_[1] = settings.midColour;
    stageColours_[2] = settings.oldColour;
    randomColours_ = settings.randomColours != 0;
    background_ = settings.backgroundColour;
    generation_ = 0;
    if (settings.nameObjects == 0) census_.reset();
    if (settings.nameObjects != 0 && census_ == nullptr) census_.reset(new (std::nothrow) ObjectCensus());
    if (!colony_.allocate(grid.columns, grid.rows)) return false;
    colony_.sow();
    sownAfresh();
    return true;
}

void RulePreview::step(double seconds) {
    if (colony_.computeGeneration()) {
        sownAfresh();
    } else {
        view_.stepped(colony_);
        if (census_ != nullptr && census_->observe(colony_))
            labels_.separated(census_->objects(), view_.generation(), seconds);
    }
    ++generation_;
}

void RulePreview::sownAfresh() {
    buildColours();
    view_.sown(colony_, viewArea_);
    labels_.clear();
    if (census_ != nullptr) census_->restart();
}

std::vector<PlacedLabel> RulePreview::labels(int32_t characterWidth, int32_t characterHeight, double seconds) {
    const LabelPlacing placing = {{0, 0, viewArea_.width, viewArea_.height},
                                  {},
                                  characterWidth,
                                  characterHeight,
                                  [this](const CellBounds& cells) { return pixelsOf(cells); }};
    return labels_.place(placing, double(view_.generation()), seconds);
}

// As paintCells and paintView paint them.
PixelRect RulePreview::pixelsOf(const CellBounds& cells) const {
    if (view_.follows()) return viewPixelsOf(view_.frame(), cells);
    const int32_t size = stamp_.size(), columns = colony_.grid().columns(), rows = colony_.grid().rows();
    const double left = (viewArea_.width - columns * size) / 2, top = (viewArea_.height - rows * size) / 2;
    return torusPixelsOf(colony_.field(), columns, rows, {left, top + rows * size, double(size), double(size)}, cells);
}

void RulePreview::paint(PixelBuffer buffer, double seconds) {
    if (view_.follows()) {
        view_.advance(0, seconds);
        paintView(buffer);
        return;
    }
    cells_.build(colony_.grid(), colony_.rule(), look_, colourFromColorref(background_));
    paintCells(cells_, colony_.grid().columns(), colony_.grid().rows(), stamp_, pixelOfColorref(background_), buffer);
}

// The cells the view shows, in the whole pixels of their boxes, as the saver draws them.
void RulePreview::paintView(PixelBuffer buffer) const {
    const uint32_t background = pixelOfColorref(background_);
    std::fill(buffer.pixels, buffer.pixels + size_t(buffer.width) * size_t(buffer.height), background);
    const CellShades shades(colony_.rule(), look_, colourFromColorref(background_));
    const ViewFrame& frame = view_.frame();
    const CellInsets insets = insetsAt(shares_, frame.pixelsPerCell);
    const bool hexagonal = colony_.rule().neighbourhood == Neighbourhood::hexagonal;
    forEachShownCell(colony_.field(), hexagonal, frame, [&](const CellBox& box, int32_t age) {
        paintCell(buffer, box, insets, rounded_, pixelOf(shades.of(age)), background);
    });
}

// The saver's colonies take new colours at every fresh start when the
// settings ask for random ones; so does the preview.
void RulePreview::buildColours() {
    int32_t young = stageColours_[0], mid = stageColours_[1], old = stageColours_[2];
    look_.buildColours(young, mid, old, randomColours_, random_);
}
