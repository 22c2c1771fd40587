#include "life/rule_preview_window.h"

#include <cmath>

#include "common/window_dpi.h"
#include "common/window_owner.h"
#include "life/overlay_layout.h"

namespace {

const char previewClassName[] = "VivarellRulePreview";
constexpr UINT_PTR stepTimer = 1;
constexpr UINT stepMilliseconds = 100;  // ten generations a second
constexpr int32_t cellPixelsAtStandardDpi = 4;

double secondsNow() { return double(GetTickCount()) / 1000.0; }
// The owner is kept in the window's own extra bytes: GWLP_USERDATA holds the
// tooltip that context help raises (see dialog_tools.h).
constexpr int ownerSlot = 0;

RECT areaInParent(HWND control) {
    RECT area = {};
    GetWindowRect(control, &area);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&area), 2);
    return area;
}

}  // namespace

bool RulePreviewWindow::create(HWND page, int controlId) {
    destroy();
    HWND placeholder = GetDlgItem(page, controlId);
    if (placeholder == nullptr) return false;
    const RECT area = areaInParent(placeholder);
    const HWND before = GetWindow(placeholder, GW_HWNDPREV);  // its place in the tab order
    DestroyWindow(placeholder);
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(page, GWLP_HINSTANCE));
    if (windowClass_ == nullptr) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = windowProc;
        windowClass.cbWndExtra = sizeof(LONG_PTR);
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.lpszClassName = previewClassName;
        windowClass_ = std::make_unique<ScopedWindowClass>(windowClass);
    }
    window_.reset(CreateWindowExA(WS_EX_STATICEDGE, previewClassName, "", WS_CHILD | WS_VISIBLE, area.left, area.top,
                                  area.right - area.left, area.bottom - area.top, page,
                                  reinterpret_cast<HMENU>(INT_PTR(controlId)), instance, this));
    if (window_.get() == nullptr) return false;
    SetWindowPos(window_.get(), before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return makeBitmap();
}

void RulePreviewWindow::destroy() {
    show(false);
    window_.reset();
    bitmap_.reset();
    pixels_ = {};
    started_ = false;
}

void RulePreviewWindow::restart(const LifeSettings& settings, PatternSequence* patterns) {
    if (pixels_.pixels == nullptr) return;
    const int32_t cellPixels = scaledForDpi(cellPixelsAtStandardDpi, windowDpi(window_.get()));
    started_ = preview_.start(settings, patterns, pixels_.width, pixels_.height, cellPixels);
    showGeneration();
}

void RulePreviewWindow::show(bool shown) {
    const bool running = shown && started_ && window_.get() != nullptr;
    if (running == running_) return;
    running_ = running;
    if (running)
        SetTimer(window_.get(), stepTimer, stepMilliseconds, nullptr);
    else if (window_.get() != nullptr)
        KillTimer(window_.get(), stepTimer);
}

// A top-down 32-bit bitmap of the client area, whose pixels the preview paints.
bool RulePreviewWindow::makeBitmap() {
    RECT client = {};
    GetClientRect(window_.get(), &client);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (bitmap_.get() == nullptr || bits == nullptr) {
        bitmap_.reset();
        return false;
    }
    pixels_ = {client.right, client.bottom, static_cast<uint32_t*>(bits)};
    return true;
}

void RulePreviewWindow::showGeneration() {
    if (!started_) return;
    const double seconds = secondsNow();
    preview_.paint(pixels_, seconds);
    if (preview_.namesObjects()) paintLabels(seconds);
    GdiFlush();  // the bitmap's pixels were written directly
    InvalidateRect(window_.get(), nullptr, FALSE);
}

// In the page's own font, so that they are sized for the DPI as its text is,
// each over a backdrop that dims the cells below.
void RulePreviewWindow::paintLabels(double seconds) {
    ScopedMemoryDc memory(CreateCompatibleDC(nullptr));
    if (memory.get() == nullptr) return;
    SelectedObject bitmap(memory.get(), bitmap_.get());
    const HGDIOBJ pageFont = reinterpret_cast<HGDIOBJ>(SendMessageA(GetParent(window_.get()), WM_GETFONT, 0, 0));
    SelectedObject font(memory.get(), pageFont != nullptr ? pageFont : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA metrics = {};
    GetTextMetricsA(memory.get(), &metrics);
    SetBkMode(memory.get(), TRANSPARENT);
    for (const PlacedLabel& label : preview_.labels(metrics.tmAveCharWidth + 1, metrics.tmHeight, seconds)) {
        const PixelRect& text = label.text;
        const int32_t margin = label.margin;
        dimPixels(pixels_, {text.left - margin, text.top - margin, text.right + margin, text.bottom + margin},
                  overlay_layout::backingAlpha * label.opacity);
        GdiFlush();
        // The saver's label colour, faded toward the backdrop.
        const auto channel = [&](float value) { return BYTE(std::lround(255.0f * value * label.opacity)); };
        SetTextColor(memory.get(),
                     RGB(channel(labelColour.red), channel(labelColour.green), channel(labelColour.blue)));
        RECT box = {text.left, text.top, text.right, text.bottom};
        ExtTextOutA(memory.get(), text.left, text.top, ETO_CLIPPED, &box, label.description.c_str(),
                    UINT(label.description.size()), nullptr);
    }
}

void RulePreviewWindow::blit(HDC dc) {
    ScopedMemoryDc memory(CreateCompatibleDC(dc));
    if (memory.get() == nullptr || bitmap_.get() == nullptr) return;
    SelectedObject selected(memory.get(), bitmap_.get());
    BitBlt(dc, 0, 0, pixels_.width, pixels_.height, memory.get(), 0, 0, SRCCOPY);
}

LRESULT CALLBACK RulePreviewWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* preview = windowOwner<RulePreviewWindow>(window, message, lParam, ownerSlot);
    if (preview == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    return preview->handleMessage(window, message, wParam, lParam);
}

LRESULT RulePreviewWindow::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            if (wParam != stepTimer) break;
            preview_.step(secondsNow());
            showGeneration();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the bitmap covers the whole window
        case WM_PAINT: {
            PaintDc paint(window);
            RECT client = {};
            GetClientRect(window, &client);
            if (started_)
                blit(paint.get());
            else
                FillRect(paint.get(), &client, GetSysColorBrush(COLOR_BTNFACE));
            return 0;
        }
        case WM_NCDESTROY:
            SetWindowLongPtrA(window, ownerSlot, 0);  // no message after this one reaches the owner
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
