#pragma once
// LifeEffect: the concrete saver, a game of life whose cells age and colour with age.

#include <memory>
#include <optional>

#include "common/frame_timer.h"
#include "graphics/render_device.h"
#include "graphics/streamable.h"
#include "life/colony_layout.h"
#include "life/life_grid.h"
#include "life/overlays.h"
#include "life/slider_bindings.h"
#include "saver/saver_base.h"

// One monitor's colony and the part of the window it is drawn in.
struct Colony {
    LifeGrid grid;
    PixelRect area = {};           // client pixels, y downwards
    bool primary = true;           // the overlays go over this one
    bool overlapsEarlier = false;  // its area is cleared of the colonies drawn before it
};

class LifeEffect : public SaverBase {
public:
    LifeEffect();

    void exchangeSettings(HWND owner, int32_t save, HKEY key, int32_t group, int32_t firstIndex) override;
    void resetSettings(HWND owner, int32_t reserved) override;

    // The effect's settings (COLORREF colours, 0/1 switches, sliders 0 to 100).
    int32_t youngColour;
    int32_t midColour;
    int32_t oldColour;
    int32_t backgroundColour;
    int32_t drawOutlined;
    int32_t drawRounded;
    int32_t effectSize;
    int32_t animationSpeed;
    int32_t randomColours;

    // The automaton and its drawing.
    ~LifeEffect() override;
    HRESULT initialize(HWND window, HDC dc) override;
    HRESULT attachWindow(HWND window, HDC dc) override;
    HRESULT renderFrame(HWND window, HDC dc) override;
    HRESULT paint(HWND window, HDC dc) override;
    HRESULT shutdown(HWND window, HDC dc) override;
    // In the Windowed mode the one colony follows the window's size; in the
    // FullScreen mode the monitors have changed and the colonies are laid out again.
    void resize(HWND window) override;
    // New stage colours for a colony when randomColours is set, and its ramp from them.
    void buildColours(LifeGrid& colonyGrid);

    // A colony for each monitor in the FullScreen mode, one over the window in
    // the others; in drawing order, the primary last. Never empty.
    BoundedList<std::unique_ptr<Colony>, maxMonitors> colonies;
    LifeGrid& grid() { return colonies.back()->grid; }
    const LifeGrid& grid() const { return colonies.back()->grid; }
    // Lays the colonies out for the window's monitors, seeded anew or, with
    // keepUnchanged, kept where a monitor's colony would be as it is. False when
    // a colony's arrays cannot be obtained; that colony stays empty.
    bool layOutColonies(HWND window, bool keepUnchanged);
    std::optional<FrameTimer> stepTimer;  // started by the run's first frame
    HDC deviceContext = nullptr;          // where glContext was made current; null when none
    HGLRC glContext = nullptr;

    // The frame-rate and date/time overlays over the cells, with the font that
    // travels in the program's resources.
    void loadOverlayFont();
    void drawFrameRate();
    void drawDateTime();
    // The state the overlays draw text in, over whatever the cells left; false
    // (and nothing changed) when there is no font texture to draw with.
    bool beginOverlay();
    // Gives the cells of the next frame back the state they had.
    void endOverlay();
    // Deletes the font texture while the effect's context is current.
    void releaseFontTexture();
    // The frame count with its timer, started by the first frame-rate overlay drawn.
    std::optional<FrameTimer> frameRateTimer;
    FrameRateCount frameRateCount;
    Image fontImage;
    RenderDevice renderDevice;

    // The effect's page in the settings dialog (settings_page_win32.cpp).
    int32_t beforeDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR afterDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    void setUpSettingsPage(HWND page);
    void paintSwatch(HWND page, HDC dc, int controlId, int32_t colour);
    int32_t pickColour(HWND owner, int32_t colour);
    SliderBindings sliderBindings;
};
