#pragma once
// The effect's colonies: one per monitor in the FullScreen mode, one over the
// window in the others, in drawing order with the primary last. They step
// together on one timer and are reseeded each on its own.

#include <memory>
#include <optional>

#include "automaton/colony.h"
#include "automaton/random_numbers.h"
#include "census/object_census.h"
#include "common/bounded_list.h"
#include "common/frame_timer.h"
#include "life/caption.h"
#include "life/cell_look.h"
#include "life/colony_layout.h"
#include "life/colony_view.h"
#include "life/life_settings.h"
#include "life/object_labels.h"
#include "patterns/colony_wiring.h"
#include "rules/life_rule.h"

// How new colonies live: what the user chose for them, and whether a start
// from the patterns gets a caption.
struct ColonyRules {
    ColonyChoice choice;
    // With patterns in turn, the longest a colony runs before the next is
    // sown (0: until it thins out or stalls, as a soup).
    double secondsPerStart = 0;
    bool captions = false;
    bool objectLabels = false;  // each colony names the objects that appear in it
};

// One monitor's colony, how its cells look and the part of the window it is drawn in.
struct ShownColony {
    explicit ShownColony(RandomNumbers& random) : colony(random) {}

    Colony colony;
    CellLook look;
    GridLayout ownLayout = {};             // the colony's own grid and its point sizes
    double sownAt = 0;                     // when the colony was last sown, in seconds of the run
    PixelRect area = {};                   // client pixels, y downwards
    bool primary = true;                   // the overlays go over this one
    bool overlapsEarlier = false;          // its area is cleared of the colonies drawn before it
    Caption caption;                       // of its last fresh start
    uint32_t captionedSowing = 0;          // the colony's sowing count that the caption is for
    ColonyView view;                       // for a colony on the plane, what part of it the area shows
    std::unique_ptr<ObjectCensus> census;  // only while objects are named
    ObjectLabels labels;
    double shownGeneration = 0;  // of the last frame: fractional between steps
};

// The pixels of the window that a colony's cells are drawn in.
PixelRect windowPixelsOf(const ShownColony& shown, const CellBounds& cells);

// The area of a colony's view: its pixels, and its own grid's spacing as the largest cells.
ViewArea viewAreaOf(const ShownColony& shown);

class Colonies {
public:
    Colonies(const ClockCalls& clock, RandomNumbers& random) : clock_(clock), random_(random) {}

    // For the colonies laid out from now on.
    void setRules(const ColonyRules& rules);

    // A colony for each layout: seeded anew or, with keepUnchanged, kept where a
    // colony is laid out as before. False when a colony or its arrays cannot be
    // obtained: that colony stays out or empty. A layout made anew starts the
    // step timer again.
    bool layOut(const ColonyLayoutList& layouts, LifeSettings& settings, bool keepUnchanged);
    // The one colony of a window that is not full screen follows its client area.
    void fitClientArea(int32_t width, int32_t height);
    // Steps every colony once more than the step interval has passed since the
    // last step, or since the timer's start at the first call; a colony that has
    // run its time (see ColonyRules) is sown afresh instead. True when they stepped.
    bool stepWhenDue(LifeSettings& settings);
    // Seconds from now until stepWhenDue steps (0 or less: it would now;
    // HUGE_VAL without a colony).
    double secondsUntilStep();
    // Moves every colony's view on to now, between the last step and the next,
    // for the frame about to be drawn.
    void advanceViews();
    // Whether a view moved at the last frame, so that the next frame differs too.
    bool viewsMoving() const;
    // Gives back every colony's arrays.
    void releaseArrays();
    // Seconds from now until a caption would be drawn differently (see Caption).
    double secondsUntilCaptionChange();
    // Seconds since the layout was made anew, by which labels fade.
    double runSeconds() { return runTimer_ ? runTimer_->elapsedSeconds() : 0.0; }

    size_t size() const { return colonies_.size(); }
    ShownColony& operator[](size_t index) { return *colonies_[index]; }
    const ShownColony& operator[](size_t index) const { return *colonies_[index]; }
    // The primary's colony; there is none before the first layout.
    ShownColony* primary() { return colonies_.empty() ? nullptr : colonies_.back().get(); }
    // Seconds between generations, from the speed setting at the last layout.
    float stepInterval() const { return stepInterval_; }
    void setStepInterval(float seconds) { stepInterval_ = seconds; }

private:
    // New stage colours for a colony when randomColours is set, and its ramp from them.
    void buildColours(ShownColony& shown, LifeSettings& settings) const;
    // After a fresh start: the point sizes for the grid it was sown in, and
    // the start of its time.
    void startedAfresh(ShownColony& shown);
    bool isTimeUp(const ShownColony& shown);
    // After a fresh start, the caption of what the sower sowed (none for a plain soup).
    void captionNewSowing(ShownColony& shown) const;
    // After a generation: the census reads it, and a separation renews the labels.
    void observeObjects(ShownColony& shown);

    const ClockCalls& clock_;
    RandomNumbers& random_;
    ColonyWiring wiring_;  // every colony's sower, when they sow patterns
    double secondsPerStart_ = 0;
    bool captions_ = false;
    bool objectLabels_ = false;
    float stepInterval_ = stepIntervalFor(50);
    BoundedList<std::unique_ptr<ShownColony>, maxMonitors> colonies_;
    std::optional<FrameTimer> stepTimer_;
    std::optional<FrameTimer> runTimer_;  // from the layout made anew
};
