#pragma once
// The rules page's live preview as a window of its own: a RulePreview stepped by
// a timer about ten times a second while the page shows, each generation painted
// into a DIB section and put on the screen with one blit. No OpenGL, so that it
// shows wherever the dialog does, remote sessions included.

#include <windows.h>

#include <memory>

#include "automaton/random_numbers.h"
#include "common/scoped_handles.h"
#include "life/life_settings.h"
#include "life/rule_preview.h"
#include "patterns/pattern_sequence.h"

class RulePreviewWindow {
public:
    RulePreviewWindow() : random_(GetTickCount()), preview_(random_) {}

    // Takes the place of the page's control of that id, a placeholder in the
    // page's template: the same area and id. False when it cannot be made.
    bool create(HWND page, int controlId);
    // The window and its bitmap are given back.
    void destroy();
    // Starts afresh from the settings and the patterns (null: soups; not owned,
    // they must outlive the run). Only a shown preview steps (see show).
    void restart(const LifeSettings& settings, PatternSequence* patterns);
    void findRulesBy(RuleNames* names) { preview_.findRulesBy(names); }  // see RulePreview
    // Steps only while shown: its timer runs only then.
    void show(bool shown);

    // What tests look at.
    HWND window() const { return window_.get(); }
    const RulePreview& preview() const { return preview_; }
    bool running() const { return running_; }

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool makeBitmap();
    void showGeneration();
    void paintLabels(double seconds);
    void blit(HDC dc);

    SeededRandom random_;
    RulePreview preview_;
    std::unique_ptr<ScopedWindowClass> windowClass_;
    ScopedWindow window_;  // after the class: it goes first
    ScopedGdiObject<HBITMAP> bitmap_;
    PixelBuffer pixels_;  // the bitmap's
    bool started_ = false;
    bool running_ = false;
};
