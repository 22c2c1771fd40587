#pragma once
// SaverBase: the one saver object's host half. It holds the host's settings and
// run-time state, and sixteen virtual operations through which the host drives
// whatever is drawn. The operations below are in their slot order; the
// destructor is slot 1. Results follow the HRESULT convention.
// The non-virtual operations, like those of PageSet and MciPlayback, are defined by
// the subsystem that does the work: settings and pages in config/, music in
// music/, the window procedure in host/. This folder only declares them.

#include <windows.h>

#include <cstdint>

#include "common/byte_string.h"
#include "common/scoped_handles.h"
#include "saver/mci_playback.h"
#include "saver/music_run.h"
#include "saver/page_set.h"

class SaverBase {
public:
    SaverBase() = default;
    SaverBase(const SaverBase&) = delete;
    SaverBase& operator=(const SaverBase&) = delete;

    virtual void exchangeSettings(HWND owner, int32_t save, HKEY key, int32_t group, int32_t firstIndex);
    virtual ~SaverBase();
    virtual HRESULT initialize(HWND window, HDC dc);
    virtual HRESULT attachWindow(HWND window, HDC dc);
    virtual HRESULT renderFrame(HWND window, HDC dc);
    virtual HRESULT paint(HWND window, HDC dc);
    virtual HRESULT shutdown(HWND window, HDC dc);
    virtual HRESULT finish();
    virtual void resetSettings(HWND owner, int32_t reserved);
    virtual int32_t beforeDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR afterDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    virtual void resize(HWND window);
    virtual HRESULT canRun();
    virtual int32_t filterWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual void displayPoweredDown();
    virtual ByteString versionText();

    // Loads (resetting the effect's settings first) or saves every setting.
    bool exchangeAllSettings(HWND window, bool write, int32_t group);
    // The saver window procedure.
    LRESULT handleWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Music while the saver runs: a start step every frame, the MCI window's error
    // notification, display power-down, and the exit step.
    void startMusic();
    void onMusicError(LPARAM errorCode);
    void stopMusicForPowerDown();
    void finishMusic();
    // The settings dialog's own handling of every message of its windows.
    INT_PTR handleSettingsMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    bool notReady = true;
    bool suspended = false;
    int32_t inertSetting0 = 1;
    int32_t inertSetting3 = 1;
    int32_t showFrameRate = 0;
    int32_t supportPowerDown = 1;
    int32_t inertSetting12 = 0;
    int32_t inertSetting4 = 0;
    int32_t showDateTime = 0;
    int32_t frameRateIndex = 3;
    int32_t useDisplayMode = 0;
    int32_t displayWidth = 0;
    int32_t displayHeight = 0;
    int32_t displayBits = 0;
    int32_t displayRefresh = 0;
    int32_t blendOnOpen = 0;
    int32_t blendOnClose = 0;
    int32_t escapeOnly = 0;
    bool playerWasRunning = false;
    uint32_t savedPlayerValue = 0;
    float inertScale = 1.0f;
    char inertText75[32] = {};
    char inertText76[32] = {};
    HDC dialogPaintDc = nullptr;
    int32_t runCount = 0;
    int32_t layerAlpha = 0;
    char musicPath[MAX_PATH] = {};
    MciPlayback musicWindow;
    MusicRun musicRun;
    PageSet pageSet;
};

// The product's name: the window title, message-box captions and the about text.
constexpr const char* productName = "Vivarell";

// The process-wide pointer to the one saver object.
extern SaverBase* theSaver;
