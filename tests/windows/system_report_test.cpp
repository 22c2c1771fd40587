/*
 * Checks the system report line by line, first against what Windows itself answers and then with
 * calls replaced by stubs that refuse or pretend. The code under test reaches the system through
 * three tables of function pointers; a test overwrites single entries, and the fixture puts the
 * tables back afterwards. The stubs share globals such as calls, timeStampReads, offeredSizes and
 * contextsDeleted, which a test must clear before each run it measures. The last tests cover
 * failing OpenGL contexts and the warning for a software renderer.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/system_calls.h"
#include "graphics/gl_context.h"
#include "message_box_recorder.h"
#include "replaced.h"
#include "sysinfo/processor_calls.h"
#include "sysinfo/report_format.h"
#include "sysinfo/system_report.h"
#include "test_window.h"

namespace {

// Cuts the report at each CR LF and drops the breaks, so a, CR LF, b, CR LF gives the lines a and
// b. start then stands at the end of the text; anything left over lacks its line break and fails
// the test.
std::vector<std::string> linesOf(const std::string& report) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(report.substr(start, end - start));
    EXPECT_EQ(start, report.size()) << "the report does not end in CR LF";
    return lines;
}

std::string reportFor(HWND window) { return buildSystemReport(window).text(); }

// Puts back every table that a test replaces.
class SystemReportTest : public testing::Test {
protected:
    Replaced<ProcessorCalls> processor_{processorCalls};
    Replaced<SystemCalls> system_{systemCalls};
    Replaced<GlContextCalls> glContext_{glContextCalls};
    TestWindow window_{64, 48};
    MessageBoxRecorder messages_;
};

TEST_F(SystemReportTest, SevenLabelledLinesDescribeThisMachine) {
    std::vector<std::string> lines = linesOf(reportFor(window_.window()));
    ASSERT_EQ(lines.size(), 7u);
    const char* labels[] = {"Windows:     ", "Processor:   ", "Memory:      ", "Resolution:  ",
                            "GL_VENDOR:   ", "GL_RENDERER: ", "GL_VERSION:  "};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(lines[i].compare(0, 13, labels[i]), 0) << lines[i];
        EXPECT_GT(lines[i].size(), 13u) << lines[i];
    }
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_TRUE(GetVersionExA(&version));
    // The build number is cut to its low 16 bits, and the space before the service pack stays even
    // when that text is empty.
    EXPECT_EQ(lines[0], "Windows:     unknown Windows version " + std::to_string(version.dwMajorVersion) + "." +
                            std::to_string(version.dwMinorVersion) + "." +
                            std::to_string(version.dwBuildNumber & 0xFFFF) + " " + version.szCSDVersion);
    EXPECT_EQ(lines[3], "Resolution:  1024x768x32 0Hz");
    EXPECT_EQ(lines[5].compare(0, 21, "GL_RENDERER: llvmpipe"), 0) << lines[5];

    size_t mhz = lines[1].rfind(" MHz");
    // The line must end in the unit; the digits start after the last space before it, so a line
    // ending in 2400 MHz yields 2400.
    ASSERT_EQ(mhz, lines[1].size() - 4) << lines[1];
    size_t number = lines[1].rfind(' ', mhz - 1) + 1;
    EXPECT_GT(std::atoi(lines[1].substr(number, mhz - number).c_str()), 100) << lines[1];

    MEMORYSTATUS memory = {};
    memory.dwLength = sizeof memory;
    GlobalMemoryStatus(&memory);
    // Shifting by 20 turns bytes into whole megabytes, rounding down: 536870912 becomes 512.
    EXPECT_EQ(lines[2], "Memory:      " + std::to_string(uint64_t(memory.dwTotalPhys) >> 20) + " MB");

    EXPECT_TRUE(messages_.boxes().empty());
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

bool refuseCpuid(uint32_t, CpuidRegisters*) { return false; }
bool refuseTimeStamp(uint64_t*) { return false; }

TEST_F(SystemReportTest, ARefusedProcessorQueryGivesTheErrorBehindTheLabel) {
    // The plus turns each lambda into a plain function pointer; without it the two would have
    // different types and could not share one list.
    for (auto refuse : {+[](ProcessorCalls& calls) { calls.cpuid = refuseCpuid; },
                        +[](ProcessorCalls& calls) { calls.readTimeStamp = refuseTimeStamp; }}) {
        // Starts from the real table, so that only one call refuses in each round.
        processorCalls = processor_.original();
        refuse(processorCalls);
        std::vector<std::string> lines = linesOf(reportFor(window_.window()));
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[1], "Processor:   CPU:         There was an error getting your CPU info, please fill this in.");
    }
}

bool noCpuid() { return false; }

TEST_F(SystemReportTest, WithoutCpuidTheNameIsEmptyAndTheClockZero) {
    // Without CPUID there is neither a name nor a clock, yet describe succeeds: the text is the
    // empty name, a space and 0 MHz.
    processorCalls.hasCpuid = noCpuid;
    ProcessorInfo info;
    ByteString description;
    ASSERT_TRUE(describe(info, description));
    EXPECT_STREQ(description.text(), " 0 MHz");
}

// Records the scheduling calls in order.
std::vector<std::string> calls;
// The class and thread getters record and then ask Windows for the real value; the setters only
// record and claim success, so the test process keeps its priorities. push_back returns nothing,
// so the comma passes on the second operand.
DWORD WINAPI recordGetClass(HANDLE process) { return calls.push_back("get class"), GetPriorityClass(process); }
BOOL WINAPI recordSetClass(HANDLE, DWORD value) { return calls.push_back("class " + std::to_string(value)), TRUE; }
int WINAPI recordGetThread(HANDLE thread) { return calls.push_back("get thread"), GetThreadPriority(thread); }
BOOL WINAPI recordSetThread(HANDLE, int value) { return calls.push_back("thread " + std::to_string(value)), TRUE; }
// Invents a process mask of 6, processors 1 and 2 counted from 0. It differs from the 1 that the
// measurement sets, so a restored mask is recognisable.
BOOL WINAPI recordGetAffinity(HANDLE, PDWORD_PTR mask, PDWORD_PTR system) {
    calls.push_back("get affinity");
    *mask = 6;
    *system = 7;
    return TRUE;
}
BOOL WINAPI recordSetAffinity(HANDLE, DWORD_PTR mask) {
    return calls.push_back("affinity " + std::to_string(mask)), TRUE;
}
int timeStampReads = 0;
// The first read succeeds and the second fails, so the measurement breaks off after it has changed
// priorities and affinity.
bool refuseSecondTimeStamp(uint64_t* ticks) {
    *ticks = 0;
    return ++timeStampReads < 2;
}
BOOL WINAPI refuseGetAffinity(HANDLE, PDWORD_PTR, PDWORD_PTR) { return calls.push_back("get affinity"), FALSE; }

TEST_F(SystemReportTest, PrioritiesAndAffinityAreRestoredInTheirOrderWhenTheMeasurementFails) {
    processorCalls.getPriorityClass = recordGetClass;
    processorCalls.setPriorityClass = recordSetClass;
    processorCalls.getThreadPriority = recordGetThread;
    processorCalls.setThreadPriority = recordSetThread;
    processorCalls.getProcessAffinityMask = recordGetAffinity;
    processorCalls.setProcessAffinityMask = recordSetAffinity;
    processorCalls.readTimeStamp = refuseSecondTimeStamp;
    calls.clear();
    timeStampReads = 0;
    // What the recording getters will hand to the code under test, and so what it must put back.
    const std::string classBefore = "class " + std::to_string(GetPriorityClass(GetCurrentProcess()));
    const std::string threadBefore = "thread " + std::to_string(GetThreadPriority(GetCurrentThread()));

    ProcessorInfo info;
    EXPECT_FALSE(measureClock(info, 10));
    // 256 is the real-time class and 15 the time-critical thread priority. The changes are undone
    // in reverse: affinity, thread, class.
    const std::vector<std::string> expected = {"get class",  "get thread", "get affinity", "class 256", "thread 15",
                                               "affinity 1", "affinity 6", threadBefore,   classBefore};
    EXPECT_EQ(calls, expected);

    // What cannot be read is neither changed nor "restored".
    processorCalls.getProcessAffinityMask = refuseGetAffinity;
    calls.clear();
    // Without this reset the count would already be past 1 and the first read would fail too.
    timeStampReads = 0;
    EXPECT_FALSE(measureClock(info, 10));
    const std::vector<std::string> withoutAffinity = {"get class", "get thread", "get affinity", "class 256",
                                                      "thread 15", threadBefore, classBefore};
    EXPECT_EQ(calls, withoutAffinity);
}

TEST_F(SystemReportTest, ARealMeasurementLeavesPrioritiesAndAffinityAsItFoundThem) {
    HANDLE process = GetCurrentProcess();
    DWORD_PTR maskBefore = 0, system = 0, maskAfter = 0;
    ASSERT_TRUE(GetProcessAffinityMask(process, &maskBefore, &system));
    DWORD classBefore = GetPriorityClass(process);
    int threadBefore = GetThreadPriority(GetCurrentThread());

    ProcessorInfo info;
    // Nothing is replaced here: the real calls change and restore the state of this process, which
    // Windows is asked about before and after.
    ASSERT_TRUE(measureClock(info, 50));
    EXPECT_GT(info.clockHz, 100000000);
    EXPECT_EQ(GetPriorityClass(process), classBefore);
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), threadBefore);
    ASSERT_TRUE(GetProcessAffinityMask(process, &maskAfter, &system));
    EXPECT_EQ(maskAfter, maskBefore);
}

// Windows versions as other systems report them; sizes record which records were offered.
std::vector<DWORD> offeredSizes;
BOOL WINAPI windowsXpServicePack2(OSVERSIONINFOA* version) {
    offeredSizes.push_back(version->dwOSVersionInfoSize);
    version->dwPlatformId = VER_PLATFORM_WIN32_NT;
    version->dwMajorVersion = 5;
    version->dwMinorVersion = 1;
    version->dwBuildNumber = 2600;
    lstrcpyA(version->szCSDVersion, "Service Pack 2");
    return TRUE;
}
BOOL WINAPI windows98OnlyBasicRecord(OSVERSIONINFOA* version) {
    offeredSizes.push_back(version->dwOSVersionInfoSize);
    if (version->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) return FALSE;
    version->dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
    version->dwMajorVersion = 4;
    version->dwMinorVersion = 10;
    version->dwBuildNumber = 0x040A0000 | 2222;
    lstrcpyA(version->szCSDVersion, " A ");
    return TRUE;
}
// Fails for each size, so the line ends after the word version with no numbers.
BOOL WINAPI noVersion(OSVERSIONINFOA* version) {
    offeredSizes.push_back(version->dwOSVersionInfoSize);
    return FALSE;
}

TEST_F(SystemReportTest, WindowsLineFromTheVersionRecords) {
    struct Case {
        BOOL(WINAPI* getVersion)(OSVERSIONINFOA*);
        const char* line;
        std::vector<DWORD> sizes;
    };
    // 148 is the size of OSVERSIONINFOA and 156 that of OSVERSIONINFOEXA. The larger one is
    // offered second; a refusal leads to a third query with 148 again.
    const Case cases[] = {
        {windowsXpServicePack2, "Windows:     Windows XP 5.1.2600 Service Pack 2", {148, 156}},
        {windows98OnlyBasicRecord, "Windows:     Windows 98 SE 4.10.2222  A ", {148, 156, 148}},
        {noVersion, "Windows:     unknown Windows version ", {148, 156, 148}},
    };
    for (const Case& c : cases) {
        systemCalls.getVersion = c.getVersion;
        offeredSizes.clear();
        std::vector<std::string> lines = linesOf(reportFor(window_.window()));
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[0], c.line);
        EXPECT_EQ(offeredSizes, c.sizes) << c.line;
    }
}

// Sends the machine-wide key of the server test to a scratch key of the user's for
// the life of the test.
class ProductOptionsTest : public SystemReportTest {
protected:
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, scratchPath);
        ASSERT_EQ(
            RegCreateKeyExA(HKEY_CURRENT_USER, scratchPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &scratch_, nullptr),
            ERROR_SUCCESS);
        // From here on this process sees the scratch key as HKEY_LOCAL_MACHINE, so setProductType
        // writes below it and the machine's own settings stay untouched.
        ASSERT_EQ(RegOverridePredefKey(HKEY_LOCAL_MACHINE, scratch_), ERROR_SUCCESS);
    }
    void TearDown() override {
        // A null key ends the redirection; this comes first, so that HKEY_LOCAL_MACHINE does not
        // point at a key that is closed and deleted.
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        RegCloseKey(scratch_);
        RegDeleteTreeA(HKEY_CURRENT_USER, scratchPath);
        SystemReportTest::TearDown();
    }
    void setProductType(const char* text) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\ProductOptions", 0, nullptr,
                                  0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, "ProductType", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), lstrlenA(text) + 1);
        RegCloseKey(key);
    }

    static constexpr const char* scratchPath = "Software\\Velquor\\VivarellTestMachine";
    HKEY scratch_ = nullptr;
};

TEST_F(ProductOptionsTest, OnlyAServerNtProductTypeMakesAServer) {
    systemCalls.getVersion = windowsXpServicePack2;
    EXPECT_FALSE(getWindowsVersion().server);  // no key at all
    struct Case {
        const char* productType;
        bool server;
    };
    // Case does not matter, but the whole text must match: a trailing space is enough to fail.
    const Case cases[] = {{"ServerNT", true},  {"SERVERNT", true}, {"servernt", true},
                          {"LanmanNT", false}, {"WinNT", false},   {"ServerNT ", false}};
    for (const Case& c : cases) {
        setProductType(c.productType);
        EXPECT_EQ(getWindowsVersion().server, c.server) << c.productType;
    }
    setProductType("ServerNT");
    EXPECT_EQ(linesOf(reportFor(window_.window()))[0], "Windows:     Windows XP Server 5.1.2600 Service Pack 2");
    // The key still says ServerNT, so false can only come from the platform.
    systemCalls.getVersion = windows98OnlyBasicRecord;  // only NT asks the registry
    EXPECT_FALSE(getWindowsVersion().server);
}

HGLRC WINAPI noContext(HDC) { return nullptr; }
// Refuses to make a context current but lets the release through, so cleaning up works as usual.
BOOL WINAPI refuseToMakeCurrent(HDC dc, HGLRC context) {
    return context == nullptr ? wglMakeCurrent(dc, nullptr) : FALSE;
}
// The reverse: making current works, releasing fails.
BOOL WINAPI refuseToRelease(HDC dc, HGLRC context) { return context != nullptr ? wglMakeCurrent(dc, context) : FALSE; }
int contextsDeleted = 0;
BOOL WINAPI countDeletedContext(HGLRC context) {
    ++contextsDeleted;
    return wglDeleteContext(context);
}

TEST_F(SystemReportTest, AContextThatFailsGivesTheOpenGlErrorLineAndIsReleased) {
    glContextCalls.deleteContext = countDeletedContext;
    for (auto breakDriver : {+[](GlContextCalls& f) { f.createContext = noContext; },
                             +[](GlContextCalls& f) { f.makeCurrent = refuseToMakeCurrent; }}) {
        contextsDeleted = 0;
        // The table still holds the previous round's stub, so both entries are put back;
        // deleteContext stays the counting one.
        glContextCalls.createContext = glContext_.original().createContext;
        glContextCalls.makeCurrent = glContext_.original().makeCurrent;
        breakDriver(glContextCalls);
        EXPECT_STREQ(describeOpenGL(window_.window()).text(), openGlErrorLine);
        // Checked before the report below, which probes OpenGL again. Where no context was created
        // there is none to delete; one that could not be made current must still be deleted.
        EXPECT_EQ(contextsDeleted, glContextCalls.createContext == noContext ? 0 : 1);
        std::vector<std::string> lines = linesOf(reportFor(window_.window()));
        // Four lines about the system and one error line in place of the three OpenGL lines.
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[4], openGlErrorLine);
    }
    // A context that cannot be made not current is deleted all the same.
    contextsDeleted = 0;
    glContextCalls.makeCurrent = refuseToRelease;
    // A G opens the GL_VENDOR line: the strings were read before the release failed.
    EXPECT_EQ(describeOpenGL(window_.window()).text()[0], 'G');
    EXPECT_EQ(contextsDeleted, 1);
    // The probe window is gone each time, so a sound driver works again at once.
    glContextCalls = glContext_.original();
    EXPECT_EQ(describeOpenGL(window_.window()).text()[0], 'G');
    EXPECT_EQ(FindWindowA("VivarellOpenGlProbe", nullptr), nullptr);
}

TEST_F(SystemReportTest, TheWarningAppearsOnlyForTheGenericSoftwareRenderer) {
    const char* software = "GL_VENDOR:   Microsoft Corporation\r\nGL_RENDERER: GDI Generic\r\nGL_VERSION:  1.1.0\r\n";
    // The match respects case, so gdi generic in small letters gives no warning, and neither does
    // the line for a failed context.
    const char* others[] = {"GL_RENDERER: gdi generic\r\n", "GL_RENDERER: llvmpipe (LLVM 15.0.6, 256 bits)\r\n",
                            openGlErrorLine};
    for (const char* report : others) warnIfSoftwareRenderer(window_.window(), report);
    EXPECT_TRUE(messages_.boxes().empty());

    warnIfSoftwareRenderer(window_.window(), software);
    ASSERT_EQ(messages_.boxes().size(), 1u);
    const RecordedMessageBox& box = messages_.boxes()[0];
    EXPECT_EQ(box.owner, window_.window());
    EXPECT_EQ(box.caption, "Slow performance detected");
    EXPECT_EQ(box.style, UINT(MB_OK | MB_ICONWARNING));
    const std::string opening =
        "The screensaver is using the Microsoft OpenGL software renderer which will cause very slow rendering.  "
        "This can usually be fixed by installing the latest video card drivers.";
    EXPECT_EQ(box.text.compare(0, opening.size(), opening), 0) << box.text;
    EXPECT_NE(box.text.find("ATI ("), std::string::npos);
    EXPECT_NE(box.text.find("nVidia ("), std::string::npos);

    // This machine's renderer is not the generic one.
    checkSoftwareRenderer(window_.window());
    EXPECT_EQ(messages_.boxes().size(), 1u);
}

}  // namespace
