#include "sysinfo/system_info_dialog.h"

#include <cstring>
#include <utility>

#include "common/byte_string.h"
#include "common/resource_ids.h"
#include "common/scoped_handles.h"
#include "common/window_dpi.h"
#include "sysinfo/system_report.h"

namespace {

// An in-memory dialog template: a header, then each control on a 4-byte boundary.
// Texts are UTF-16 even for the ANSI dialog functions; these are plain ASCII.
class DialogTemplate {
public:
    void header(DWORD style, WORD controlCount, short width, short height, const char* title) {
        DLGTEMPLATE dialog = {};
        dialog.style = style;
        dialog.cdit = controlCount;
        dialog.cx = width;
        dialog.cy = height;
        record(dialog);
        word(0);  // no menu
        word(0);  // the standard dialog class
        text(title);
        word(8);  // font size of DS_SETFONT
        text("MS Shell Dlg");
    }

    void control(WORD classAtom, DWORD style, short x, short y, short width, short height, WORD id, const char* title) {
        align();
        DLGITEMTEMPLATE item = {};
        item.style = style | WS_CHILD | WS_VISIBLE;
        item.x = x;
        item.y = y;
        item.cx = width;
        item.cy = height;
        item.id = id;
        record(item);
        word(0xFFFF);
        word(classAtom);
        text(title);
        word(0);  // no creation data
    }

    const DLGTEMPLATE* data() const { return reinterpret_cast<const DLGTEMPLATE*>(words_); }

private:
    template <typename Record>
    void record(const Record& value) {
        std::memcpy(words_ + used_, &value, sizeof value);
        used_ += (sizeof value + 1) / 2;
    }
    void word(WORD value) { words_[used_++] = value; }
    void text(const char* ascii) {
        while (*ascii != '\0') word(WORD(static_cast<unsigned char>(*ascii++)));
        word(0);
    }
    void align() {
        if (used_ % 2 != 0) word(0);
    }

    alignas(4) WORD words_[256] = {};
    unsigned used_ = 0;
};

constexpr WORD buttonClass = 0x0080;
constexpr WORD editClass = 0x0081;
// Posted on a DPI change, so that the font is set after the dialog manager has
// given every control the dialog's own font for the new DPI.
constexpr UINT fitReportFont = WM_APP + 1;

// The report's fixed-pitch font (which keeps the padded labels in one column),
// made for the box's DPI: the stock fixed font is a bitmap font of one size.
class ReportFont {
public:
    ReportFont() = default;
    ReportFont(const ReportFont&) = delete;
    ReportFont& operator=(const ReportFont&) = delete;

    void applyTo(HWND dialog) {
        LOGFONTA shape = {};
        shape.lfHeight = scaledForDpi(13, windowDpi(dialog));  // the cell height of the stock fixed font
        shape.lfCharSet = ANSI_CHARSET;
        shape.lfOutPrecision = OUT_TT_PRECIS;
        shape.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        std::strcpy(shape.lfFaceName, "Courier New");
        ScopedGdiObject<HFONT> made(CreateFontIndirectA(&shape));
        HGDIOBJ font = made ? HGDIOBJ(made.get()) : GetStockObject(ANSI_FIXED_FONT);
        SendDlgItemMessageA(dialog, IDC_SYSTEM_REPORT, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        font_ = std::move(made);  // the one it replaces is no longer in use
    }

private:
    ScopedGdiObject<HFONT> font_;
};

struct SystemInfoBox {
    const char* report = nullptr;
    ReportFont font;
};

INT_PTR CALLBACK systemInfoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* box = reinterpret_cast<SystemInfoBox*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            box = reinterpret_cast<SystemInfoBox*>(lParam);
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            box->font.applyTo(dialog);
            SetDlgItemTextA(dialog, IDC_SYSTEM_REPORT, box->report);
            return TRUE;
        case WM_DPICHANGED:
            PostMessageA(dialog, fitReportFont, 0, 0);
            break;
        case fitReportFont:
            if (box != nullptr) box->font.applyTo(dialog);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            break;
    }
    return FALSE;
}

}  // namespace

INT_PTR showSystemInfo(HWND owner) {
    ByteString report = systemReportCalls.buildReport(owner);

    DialogTemplate layout;
    // The text is tall enough for the seven lines and the scroll bar of a long one,
    // so that selecting it all does not scroll its first lines out of view.
    layout.header(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 2, 390, 122,
                  "System Info");
    layout.control(
        editClass,
        WS_BORDER | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL,
        7, 7, 376, 88, IDC_SYSTEM_REPORT, "");
    layout.control(buttonClass, WS_TABSTOP | BS_DEFPUSHBUTTON, 333, 101, 50, 14, IDOK, "Close");
    SystemInfoBox box;
    box.report = report.text();
    return DialogBoxIndirectParamA(GetModuleHandleA(nullptr), layout.data(), owner, systemInfoProc,
                                   reinterpret_cast<LPARAM>(&box));
}
