#pragma once
// The effect's settings as the registry holds them: COLORREF colours, 0/1
// switches, sliders from 0 to 100 and texts (damaged values are clamped or
// replaced where used).

#include <cstdint>

// Where a colony's fresh starts come from.
enum Seeding : int32_t {
    soupSeeding = 0,     // a random soup
    gallerySeeding = 1,  // the built-in gallery: one pattern, or each in turn
    folderSeeding = 2,   // the pattern files of a folder, each in turn
};

struct LifeSettings {
    int32_t youngColour = 0x0000FFFF;  // yellow
    int32_t midColour = 0x000000FF;    // red
    int32_t oldColour = 0x00FF0000;    // blue
    int32_t randomColours = 1;         // new stage colours at every start and reseeding
    int32_t effectSize = 50;
    int32_t animationSpeed = 50;
    int32_t drawOutlined = 1;
    int32_t drawRounded = 0;
    int32_t backgroundColour = 0x00000000;  // black
    // The automaton: its rule in B/S notation (a damaged one runs as Conway's),
    // whether that rule also replaces the ones patterns name, the fifth rule.
    char rule[112] = "B3/S23";
    int32_t ruleForPatterns = 0;
    int32_t bursting = 1;
    int32_t seeding = soupSeeding;
    char galleryPattern[64] = {};  // a gallery pattern's name; empty: each in turn
    char patternFolder[260] = {};  // MAX_PATH
    // Where rule files are looked for: the rule's above, after the built-in
    // ones; a pattern's, after the pattern file's own folder and its Rules folder.
    char ruleFolder[260] = {};
    // With patterns in turn, the minutes before the next is sown (1 to 30).
    int32_t minutesPerPattern = 3;
    int32_t showPatternNames = 1;  // a caption when a colony starts from a pattern
    int32_t patternsBurst = 0;     // colonies sown from patterns burst too, while bursting is on
    int32_t nameObjects = 0;       // labels name the objects that appear in a colony
};

constexpr int32_t fewestMinutesPerPattern = 1;
constexpr int32_t mostMinutesPerPattern = 30;
