#include "sysinfo/report_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string str(const ByteString& text) { return text.empty() ? std::string() : std::string(text.text()); }

TEST(ReportFormat, WindowsNamesWithEveryRowAndBoundary) {
    struct Case {
        uint32_t platform, major, minor, build;
        const char* name;
    };
    const Case cases[] = {
        {1, 4, 0, 949, unknownWindowsName},
        {1, 4, 0, 950, "Windows 95"},
        {1, 4, 0, 951, "Windows 95 SP1"},
        {1, 4, 0, 1080, "Windows 95 SP1"},
        {1, 4, 0, 1081, "Windows 95 OSR2"},
        {1, 4, 9, 1200, "Windows 95 OSR2"},
        {1, 4, 0, 0x04000000 | 950, "Windows 95"},  // the high word of the build does not count
        {1, 4, 10, 1997, unknownWindowsName},
        {1, 4, 10, 1998, "Windows 98"},
        {1, 4, 10, 1999, "Windows 98 SP1"},
        {1, 4, 10, 2182, "Windows 98 SP1"},
        {1, 4, 10, 2183, "Windows 98 SE"},
        {1, 4, 10, 0x040A0000 | 2222, "Windows 98 SE"},
        {1, 4, 11, 2222, unknownWindowsName},
        {1, 4, 89, 3000, unknownWindowsName},
        {1, 4, 90, 0, "Windows ME"},
        {1, 4, 90, 3000, "Windows ME"},
        {1, 4, 91, 3000, unknownWindowsName},
        {1, 3, 0, 950, unknownWindowsName},
        {1, 5, 0, 950, unknownWindowsName},
        {2, 3, 51, 1057, "Windows NT 3.51"},
        {2, 3, 50, 807, unknownWindowsName},
        {2, 4, 0, 1381, "Windows NT 4"},
        {2, 4, 1, 1381, unknownWindowsName},
        {2, 5, 0, 2195, "Windows 2000"},
        {2, 5, 1, 2600, "Windows XP"},
        {2, 5, 2, 3790, unknownWindowsName},
        {2, 6, 1, 7601, unknownWindowsName},
        {2, 10, 0, 19045, unknownWindowsName},
        {3, 0, 0, 0, "Windows CE"},
        {3, 5, 2, 1234, "Windows CE"},
        {0, 3, 10, 0, unknownWindowsName},
        {4, 4, 0, 950, unknownWindowsName},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(windowsName(c.platform, c.major, c.minor, c.build), c.name)
            << c.platform << " " << c.major << "." << c.minor << "." << c.build;
}

TEST(ReportFormat, VersionTextOnlyForTheTwoDesktopFamilies) {
    EXPECT_EQ(str(windowsVersionText(2, 6, 1, 7601, "Service Pack 1")), "6.1.7601 Service Pack 1");
    EXPECT_EQ(str(windowsVersionText(2, 5, 1, 2600, "")), "5.1.2600 ");
    EXPECT_EQ(str(windowsVersionText(1, 4, 10, 0x040A0000 | 2222, " A ")), "4.10.2222  A ");
    EXPECT_EQ(str(windowsVersionText(0, 3, 11, 0, "x")), "");
    EXPECT_EQ(str(windowsVersionText(3, 5, 0, 1, "x")), "");
}

TEST(ReportFormat, OpenGlBlockOrTheErrorLineWhenAStringIsMissing) {
    EXPECT_EQ(str(openGlBlock("V", "R", "1.1")), "GL_VENDOR:   V\r\nGL_RENDERER: R\r\nGL_VERSION:  1.1");
    EXPECT_EQ(str(openGlBlock(nullptr, "R", "1.1")), openGlErrorLine);
    EXPECT_EQ(str(openGlBlock("V", nullptr, "1.1")), openGlErrorLine);
    EXPECT_EQ(str(openGlBlock("V", "R", nullptr)), openGlErrorLine);
}

TEST(ReportFormat, SevenLabelledLines) {
    ByteString openGl = openGlBlock("Mesa", "llvmpipe", "4.5");
    SystemFacts facts;
    facts.windowsName = "Windows XP";
    facts.windowsVersion = "5.1.2600 Service Pack 3";
    facts.processor = "Intel Pentium III 733 MHz";
    facts.totalMemoryBytes = 536870912 + 1048575;
    facts.width = 1024;
    facts.height = 768;
    facts.bitsPerPixel = 32;
    facts.refreshHz = 0;
    facts.openGl = openGl.text();
    EXPECT_EQ(str(formatSystemReport(facts)),
              "Windows:     Windows XP 5.1.2600 Service Pack 3\r\n"
              "Processor:   Intel Pentium III 733 MHz\r\n"
              "Memory:      512 MB\r\n"
              "Resolution:  1024x768x32 0Hz\r\n"
              "GL_VENDOR:   Mesa\r\n"
              "GL_RENDERER: llvmpipe\r\n"
              "GL_VERSION:  4.5\r\n");
}

TEST(ReportFormat, ServerErrorsAndLargeMemory) {
    SystemFacts facts;
    facts.windowsName = "Windows 2000";
    facts.server = true;
    facts.windowsVersion = "5.0.2195 ";
    facts.totalMemoryBytes = 0xFFFFFFFF;  // what the 32-bit call reports for 4 GiB and more
    std::string report = str(formatSystemReport(facts));
    EXPECT_EQ(report,
              "Windows:     Windows 2000 Server 5.0.2195 \r\n"
              "Processor:   CPU:         There was an error getting your CPU info, please fill this in.\r\n"
              "Memory:      4095 MB\r\n"
              "Resolution:  0x0x0 0Hz\r\n"
              "OpenGL: There was an error getting your OpenGL info, please fill this in.\r\n");

    SystemFacts unknown;
    unknown.totalMemoryBytes = uint64_t(16) << 30;  // a 64-bit build sees all of it
    report = str(formatSystemReport(unknown));
    EXPECT_EQ(report.substr(0, report.find("Processor")), "Windows:     unknown Windows version \r\n");
    EXPECT_NE(report.find("Memory:      16384 MB\r\n"), std::string::npos);
}

TEST(ReportFormat, SoftwareRendererOnlyWithExactCapitalisation) {
    EXPECT_TRUE(reportShowsSoftwareRenderer("GL_VENDOR:   Microsoft Corporation\r\nGL_RENDERER: GDI Generic\r\n"));
    EXPECT_TRUE(reportShowsSoftwareRenderer("GDI Generic"));
    EXPECT_FALSE(reportShowsSoftwareRenderer("GL_RENDERER: gdi generic\r\n"));
    EXPECT_FALSE(reportShowsSoftwareRenderer("GL_RENDERER: GDI  Generic\r\n"));
    EXPECT_FALSE(reportShowsSoftwareRenderer("GL_RENDERER: llvmpipe (LLVM 15.0.6, 256 bits)\r\n"));
    EXPECT_FALSE(reportShowsSoftwareRenderer(nullptr));
}

TEST(ReportFormat, RendererCheckOnTheFirstAndEveryFourthOpening) {
    const int32_t due[] = {1, 4, 8, 12, 400};
    const int32_t skipped[] = {2, 3, 5, 6, 7, 9, 13, 401};
    for (int32_t count : due) EXPECT_TRUE(softwareRendererCheckDue(count)) << count;
    for (int32_t count : skipped) EXPECT_FALSE(softwareRendererCheckDue(count)) << count;
}

}  // namespace
