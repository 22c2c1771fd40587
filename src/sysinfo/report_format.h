#pragma once
// The system report's text: seven lines, each a label padded to 13 characters and
// a value, ending in CR LF. The shell gathers the facts; this file words them.

#include <cstdint>

#include "common/byte_string.h"

constexpr char unknownWindowsName[] = "unknown Windows version";
constexpr char processorErrorText[] = "CPU:         There was an error getting your CPU info, please fill this in.";
constexpr char openGlErrorLine[] = "OpenGL: There was an error getting your OpenGL info, please fill this in.";

// The name of a Windows from the fields of its version record (platform id 1 is
// the Windows 95 family, 2 NT, 3 CE); only the low 16 bits of build count.
const char* windowsName(uint32_t platformId, uint32_t major, uint32_t minor, uint32_t build);

// "major.minor.build servicePack" for platforms 1 and 2, empty for every other.
ByteString windowsVersionText(uint32_t platformId, uint32_t major, uint32_t minor, uint32_t build,
                              const char* servicePack);

// The three OpenGL lines without a final CR LF, or the error line when any of
// the strings is missing.
ByteString openGlBlock(const char* vendor, const char* renderer, const char* version);

struct SystemFacts {
    const char* windowsName = unknownWindowsName;
    bool server = false;
    const char* windowsVersion = "";
    const char* processor = nullptr;  // null when the processor could not be described
    uint64_t totalMemoryBytes = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bitsPerPixel = 0;
    uint32_t refreshHz = 0;
    const char* openGl = openGlErrorLine;
};

ByteString formatSystemReport(const SystemFacts& facts);

// The warning about the system's generic software renderer.
constexpr char softwareRendererCaption[] = "Slow performance detected";
extern const char softwareRendererWarning[];

// Whether the report names the generic software renderer (exact capitalisation).
bool reportShowsSoftwareRenderer(const char* report);

// Whether the settings dialog's opening with this count (the present opening
// counted) runs the renderer check: the first and every fourth.
bool softwareRendererCheckDue(int32_t openCount);
