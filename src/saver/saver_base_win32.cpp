#include "saver/saver_base.h"

#include <cstdio>

#include "common/scrambled_text.h"
#include "common/scrambled_texts.h"

SaverBase* theSaver = nullptr;

void SaverBase::exchangeSettings(HWND, int32_t, HKEY, int32_t, int32_t) {}

SaverBase::~SaverBase() { musicWindow.close(); }

HRESULT SaverBase::initialize(HWND, HDC) { return S_OK; }
HRESULT SaverBase::attachWindow(HWND, HDC) { return S_OK; }
HRESULT SaverBase::renderFrame(HWND, HDC) { return S_OK; }
HRESULT SaverBase::paint(HWND, HDC) { return S_OK; }
HRESULT SaverBase::shutdown(HWND, HDC) { return S_OK; }
HRESULT SaverBase::finish() { return S_OK; }
void SaverBase::resetSettings(HWND, int32_t) {}
int32_t SaverBase::beforeDialogMessage(HWND, UINT, WPARAM, LPARAM) { return 0; }
INT_PTR SaverBase::afterDialogMessage(HWND, UINT, WPARAM, LPARAM) { return 0; }
void SaverBase::resize(HWND) {}
HRESULT SaverBase::canRun() { return S_OK; }
int32_t SaverBase::filterWindowMessage(HWND, UINT, WPARAM, LPARAM) { return 0; }
void SaverBase::displayPoweredDown() {}

ByteString SaverBase::versionText() {
    char text[32];
    std::snprintf(text, sizeof text, ScrambledText(scrambled::versionFormat).text(), 2.0);
    return ByteString(text);
}
