/*
 * Gathers the facts for the system report from Windows, the registry, the processor and a
 * short-lived OpenGL context, then has formatSystemReport word them. Each source has its own
 * fallback, so a failed one costs its own entry and not the report. checkSoftwareRenderer obtains
 * a report through the replaceable systemReportCalls table and passes its text to
 * warnIfSoftwareRenderer, which shows a message box only on a match.
 */
#include "sysinfo/system_report.h"

#include <GL/gl.h>

#include "common/scoped_handles.h"
#include "common/system_calls.h"
#include "graphics/gl_context.h"
#include "sysinfo/processor_calls.h"
#include "sysinfo/report_format.h"

namespace {

// A missing key, a failed read or any other product type counts as not a server. The comparison
// ignores case.
bool isServerEdition() {
    ScopedKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\ProductOptions", 0, KEY_QUERY_VALUE,
                      key.receive()) != ERROR_SUCCESS)
        return false;
    char productType[81] = {};  // one byte more than read, so the text always ends
    DWORD size = 80;
    LONG result =
        RegQueryValueExA(key.get(), "ProductType", nullptr, nullptr, reinterpret_cast<BYTE*>(productType), &size);
    return result == ERROR_SUCCESS && lstrcmpiA(productType, "SERVERNT") == 0;
}

const char* const probeClassName = "VivarellOpenGlProbe";

// CS_OWNDC gives the window a device context of its own for as long as it exists, which suits an
// OpenGL context bound to it.
WNDCLASSA probeClass() {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = probeClassName;
    return windowClass;
}

// glGetString returns null when it fails, for instance without a current context; openGlBlock
// turns that into the error line.
const char* glText(GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); }

}  // namespace

const char* getWindowsName() {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (!systemCalls.getVersion(&version)) return unknownWindowsName;
    return windowsName(version.dwPlatformId, version.dwMajorVersion, version.dwMinorVersion, version.dwBuildNumber);
}

// Returns empty text and no server flag when both version queries fail.
WindowsVersion getWindowsVersion() {
    OSVERSIONINFOEXA version = {};
    auto* record = reinterpret_cast<OSVERSIONINFOA*>(&version);
    version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    if (!systemCalls.getVersion(record)) {
        // A system that rejects the extended size may accept the shorter record. The same memory
        // serves for both, because the extended structure begins with the fields of the short one.
        version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (!systemCalls.getVersion(record)) return {};
    }
    // Guarantees an end to the service pack text before it is formatted as a C string.
    version.szCSDVersion[sizeof version.szCSDVersion - 1] = '\0';
    WindowsVersion result;
    result.text = windowsVersionText(version.dwPlatformId, version.dwMajorVersion, version.dwMinorVersion,
                                     version.dwBuildNumber, version.szCSDVersion);
    // The registry is consulted only on the NT platform.
    result.server = version.dwPlatformId == VER_PLATFORM_WIN32_NT && isServerEdition();
    return result;
}

ByteString describeOpenGL(HWND window) {
    // A hidden window of its own for the temporary context: a window's pixel format
    // can be set only once, and the dialog's windows are drawn by GDI.
    const WNDCLASSA windowClass = probeClass();
    // The order of these locals matters: they are destroyed in reverse, so the context goes before
    // the device context, the window and finally the class, which Windows will not unregister
    // while a window of it exists.
    ScopedWindowClass registered(windowClass);
    // Without WS_VISIBLE the window stays hidden. The two clip styles are what Windows requires of
    // a window that OpenGL draws in.
    ScopedWindow probe(CreateWindowExA(0, probeClassName, "", WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 16,
                                       16, window, nullptr, windowClass.hInstance, nullptr));
    if (!probe) return ByteString(openGlErrorLine);
    WindowDc dc(probe.get());
    GlContext context;
    if (dc.get() == nullptr || !context.create(dc.get())) return ByteString(openGlErrorLine);
    return openGlBlock(glText(GL_VENDOR), glText(GL_RENDERER), glText(GL_VERSION));
}

// facts holds bare pointers into version, processorText and openGl, so these stay named locals
// that outlive the formatSystemReport call; a temporary would leave a dangling pointer.
ByteString buildSystemReport(HWND window) {
    SystemFacts facts;
    facts.windowsName = getWindowsName();
    WindowsVersion version = getWindowsVersion();
    facts.server = version.server;
    facts.windowsVersion = version.text.text();

    ProcessorInfo processor;
    ByteString processorText;
    // On failure facts.processor stays null, which makes formatSystemReport print its error text.
    if (describe(processor, processorText)) facts.processor = processorText.text();

    MEMORYSTATUS memory = {};
    memory.dwLength = sizeof memory;
    GlobalMemoryStatus(&memory);
    facts.totalMemoryBytes = memory.dwTotalPhys;

    DEVMODEA mode = {};
    // The structure's size must be filled in before the call, as with the memory and version
    // records above.
    mode.dmSize = sizeof mode;
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
    facts.width = mode.dmPelsWidth;
    facts.height = mode.dmPelsHeight;
    facts.bitsPerPixel = mode.dmBitsPerPel;
    facts.refreshHz = mode.dmDisplayFrequency;

    ByteString openGl = describeOpenGL(window);
    facts.openGl = openGl.text();
    return formatSystemReport(facts);
}

// The settings dialog reads the report through this, so that tests can hand it
// a made-up one.
SystemReportCalls systemReportCalls = {buildSystemReport};

void warnIfSoftwareRenderer(HWND owner, const char* report) {
    if (reportShowsSoftwareRenderer(report))
        messageBoxCalls.show(owner, softwareRendererWarning, softwareRendererCaption, MB_OK | MB_ICONWARNING);
}

// Builds the complete report just to search it, so with the default table the dialog also waits
// for the processor's clock measurement.
void checkSoftwareRenderer(HWND dialog) {
    ByteString report = systemReportCalls.buildReport(dialog);
    warnIfSoftwareRenderer(dialog, report.text());
}
