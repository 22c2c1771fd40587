/*
 * Words the system report from facts gathered elsewhere and makes no system calls. The Windows
 * naming functions turn version numbers into fixed strings, openGlBlock joins the driver's
 * strings, and formatSystemReport puts the finished pieces in their order. The last two functions
 * serve the slow-rendering warning: one searches a finished report, the other decides from a count
 * whether to look.
 */
#include "sysinfo/report_format.h"

#include <cstdio>
#include <cstring>

namespace {

// Expects the build already cut to 16 bits, as windowsName does. For minor 0, build 950 is the
// first release, 1000 gives SP1 and 1111 gives OSR2; a build below 950 matches nothing and falls
// through to the unknown name.
const char* windows95FamilyName(uint32_t major, uint32_t minor, uint32_t build) {
    if (major != 4) return unknownWindowsName;
    if (minor < 10) {
        if (build == 950) return "Windows 95";
        if (build > 950 && build <= 1080) return "Windows 95 SP1";
        if (build > 1080) return "Windows 95 OSR2";
    } else if (minor == 10) {
        if (build == 1998) return "Windows 98";
        if (build > 1998 && build <= 2182) return "Windows 98 SP1";
        if (build > 2182) return "Windows 98 SE";
    } else if (minor == 90) {
        return "Windows ME";
    }
    return unknownWindowsName;
}

// Only these exact pairs are known; 5.2, for example, gives the unknown name.
const char* windowsNtName(uint32_t major, uint32_t minor) {
    if (major == 3 && minor == 51) return "Windows NT 3.51";
    if (major == 4 && minor == 0) return "Windows NT 4";
    if (major == 5 && minor == 0) return "Windows 2000";
    if (major == 5 && minor == 1) return "Windows XP";
    return unknownWindowsName;
}

void appendLine(ByteString& report, const char* label, const char* value) {
    report.appendText(label);
    report.appendText(value);
    report.appendText("\r\n");
}

}  // namespace

const char* windowsName(uint32_t platformId, uint32_t major, uint32_t minor, uint32_t build) {
    switch (platformId) {
        case 1:
            // The Windows 95 family keeps the major and minor version in the upper half of the
            // build number. 0x040A08AE is build 2222 after masking, which with minor 10 names
            // Windows 98 SE.
            return windows95FamilyName(major, minor, build & 0xFFFF);
        case 2:
            return windowsNtName(major, minor);
        case 3:
            return "Windows CE";
        default:
            return unknownWindowsName;
    }
}

ByteString windowsVersionText(uint32_t platformId, uint32_t major, uint32_t minor, uint32_t build,
                              const char* servicePack) {
    if (platformId != 1 && platformId != 2) return ByteString();
    char text[192];
    // An empty service pack leaves a space at the end, as in "4.0.1381 ".
    std::snprintf(text, sizeof text, "%u.%u.%u %s", major, minor, build & 0xFFFF, servicePack);
    return ByteString(text);
}

ByteString openGlBlock(const char* vendor, const char* renderer, const char* version) {
    if (vendor == nullptr || renderer == nullptr || version == nullptr) return ByteString(openGlErrorLine);
    ByteString block;
    appendLine(block, "GL_VENDOR:   ", vendor);
    appendLine(block, "GL_RENDERER: ", renderer);
    // Not appendLine, since formatSystemReport adds the final line break itself and a second one
    // would leave an empty line.
    block.appendText("GL_VERSION:  ");
    block.appendText(version);
    return block;
}

// The text pointers in facts are only borrowed, so their owners must live until this returns.
ByteString formatSystemReport(const SystemFacts& facts) {
    ByteString report("Windows:     ");
    report.appendText(facts.windowsName);
    if (facts.server) report.appendText(" Server");
    report.appendChar(' ');
    report.appendText(facts.windowsVersion);
    report.appendText("\r\n");

    appendLine(report, "Processor:   ", facts.processor != nullptr ? facts.processor : processorErrorText);

    char line[96];
    // The shift divides by 1,048,576 and drops the remainder: 536,870,912 bytes print as 512 MB,
    // 536,000,000 as 511.
    std::snprintf(line, sizeof line, "Memory:      %u MB\r\n", uint32_t(facts.totalMemoryBytes >> 20));
    report.appendText(line);
    std::snprintf(line, sizeof line, "Resolution:  %ux%ux%u %uHz\r\n", facts.width, facts.height, facts.bitsPerPixel,
                  facts.refreshHz);
    report.appendText(line);

    report.appendText(facts.openGl);
    report.appendText("\r\n");
    return report;
}

const char softwareRendererWarning[] =
    "The screensaver is using the Microsoft OpenGL software renderer which will cause very slow rendering.  "
    "This can usually be fixed by installing the latest video card drivers.  "
    "Most video cards are made by ATI (www.ati.com) or nVidia (www.nvidia.com); "
    "please find out which graphics card your computer has and install the latest drivers from its maker's web site.";

// Searches the whole text, not just the renderer line; a null report counts as no match.
bool reportShowsSoftwareRenderer(const char* report) {
    return report != nullptr && std::strstr(report, "GDI Generic") != nullptr;
}

// Counts 1, 4, 8 and 12 are due, 2, 3 and 5 are not. A count of 0 is due as well, since its
// remainder is 0.
bool softwareRendererCheckDue(int32_t openCount) { return openCount == 1 || openCount % 4 == 0; }
