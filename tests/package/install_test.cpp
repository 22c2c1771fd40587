// The 64-bit installer used the way a person or an administrator's script uses
// it, msiexec in quiet mode: what an install puts on the machine, that the
// installed saver runs, that a newer package replaces the installed one, that
// the same version built again counts as installed, and that an uninstall takes
// away everything but the user's own settings.

#include <gtest/gtest.h>
#include <windows.h>

#include <msi.h>
#include <msidefs.h>
#include <msiquery.h>
#include <shlobj.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/scoped_handles.h"
#include "saver_process.h"
#include "settings_key.h"
#include "vivarell_version.h"

namespace {

constexpr char productName[] = "VLQR Vivarell";
constexpr char uninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr char userSettingsKey[] = "HKCU\\Software\\Velquor\\Vivarell";

std::string systemFolder() {
    char path[MAX_PATH] = {};
    GetSystemDirectoryA(path, MAX_PATH);
    return path;
}

std::string installedSaver() { return systemFolder() + "\\vivarell.scr"; }
std::string package() { return pathFromEnvironment("VIVARELL_PACKAGE", "vivarell-x64.msi"); }
std::string newerPackage() { return pathFromEnvironment("VIVARELL_NEWER_PACKAGE", "vivarell-newer-x64.msi"); }
std::string newerVersion() {
    const char* version = std::getenv("VIVARELL_NEWER_VERSION");
    return version != nullptr ? version : "";
}
std::string package32() { return pathFromEnvironment("VIVARELL_X86_PACKAGE", "vivarell-x86.msi"); }
// The same version's package built a second time.
std::string rebuiltPackage() { return pathFromEnvironment("VIVARELL_REBUILT_PACKAGE", "vivarell-rebuilt-x64.msi"); }

// The package code that tells one build of a package from another.
std::string packageCode(const std::string& msi) {
    MSIHANDLE summary = 0;
    if (MsiGetSummaryInformationA(0, msi.c_str(), 0, &summary) != ERROR_SUCCESS) return "";
    char code[64] = {};
    DWORD length = sizeof code;
    UINT type = 0;
    MsiSummaryInfoGetPropertyA(summary, PID_REVNUMBER, &type, nullptr, nullptr, code, &length);
    MsiCloseHandle(summary);
    return code;
}

// msiexec with the arguments given; its exit code, or -1 if it did not end in time.
DWORD msiexec(const std::string& arguments) {
    SaverProcess installer(arguments, systemFolder() + "\\msiexec.exe");
    DWORD exitCode = DWORD(-1);
    return installer.waitForExit(120000, exitCode) ? exitCode : DWORD(-1);
}
DWORD install(const std::string& msi) { return msiexec("/i \"" + msi + "\" /qn"); }
DWORD uninstall(const std::string& msiOrProductCode) { return msiexec("/x \"" + msiOrProductCode + "\" /qn"); }

using Key = ScopedKey;

// Opened in the 64-bit view, where the x64 package writes; null if absent.
Key openKey(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) return Key();
    return Key(key);
}

std::string subkeyName(HKEY key, DWORD index) {
    char name[256];
    DWORD length = sizeof name;
    return RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS
               ? std::string(name, length)
               : std::string();
}

std::string stringValue(HKEY key, const char* name) {
    char text[1024] = {};
    DWORD size = sizeof text - 1, type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return "";
    return text;
}

// An entry of Programs and Features.
struct UninstallEntry {
    std::string productCode, publisher, version;
};

std::vector<UninstallEntry> vivarellEntries() {
    std::vector<UninstallEntry> entries;
    Key uninstall = openKey(HKEY_LOCAL_MACHINE, uninstallKey);
    if (!uninstall) return entries;
    for (DWORD index = 0;; ++index) {
        std::string code = subkeyName(uninstall.get(), index);
        if (code.empty()) break;
        Key entry = openKey(uninstall.get(), code);
        if (entry && stringValue(entry.get(), "DisplayName") == productName)
            entries.push_back(
                {code, stringValue(entry.get(), "Publisher"), stringValue(entry.get(), "DisplayVersion")});
    }
    return entries;
}

std::string productInfo(const std::string& productCode, const char* property) {
    char value[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    return MsiGetProductInfoA(productCode.c_str(), property, value, &length) == ERROR_SUCCESS ? value : "";
}

std::string readFile(const std::string& path) {
    std::string content;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return content;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) content.append(buffer, read);
    CloseHandle(file);
    return content;
}

// The Start-menu shortcut: in the shared Start menu on Windows; Wine's installer
// puts the shortcuts of machine-wide packages in the user's.
std::string settingsShortcut() {
    for (int folder : {CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS}) {
        char path[MAX_PATH] = {};
        if (SHGetFolderPathA(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) continue;
        std::string link = std::string(path) + "\\Vivarell Settings.lnk";
        if (fileExists(link)) return link;
    }
    return "";
}

struct Releaser {
    void operator()(IUnknown* object) const { object->Release(); }
};

struct ShortcutTarget {
    std::string path, arguments;
};

ShortcutTarget readShortcut(const std::string& link) {
    ShortcutTarget target;
    IShellLinkA* rawLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&rawLink))))
        return target;
    std::unique_ptr<IShellLinkA, Releaser> shellLink(rawLink);
    IPersistFile* rawFile = nullptr;
    if (FAILED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&rawFile)))) return target;
    std::unique_ptr<IPersistFile, Releaser> file(rawFile);
    std::wstring widePath(link.begin(), link.end());
    if (FAILED(file->Load(widePath.c_str(), STGM_READ))) return target;
    char text[MAX_PATH] = {};
    if (SUCCEEDED(shellLink->GetPath(text, MAX_PATH, nullptr, 0))) target.path = text;
    if (SUCCEEDED(shellLink->GetArguments(text, MAX_PATH))) target.arguments = text;
    return target;
}

// What a package could change on the machine: every registry key and value of
// the machine and the user, and every file in the folders where packages put
// files. Keys map to "", values to their type and data, files to their size.
using MachineState = std::map<std::string, std::string>;

void addRegistry(HKEY key, const std::string& path, MachineState& state) {
    state[path + "\\"] = "";
    std::vector<char> name(16384), data(1 << 16);
    for (DWORD index = 0;; ++index) {
        DWORD nameLength = DWORD(name.size()), dataSize = DWORD(data.size()), type = 0;
        LONG result = RegEnumValueA(key, index, name.data(), &nameLength, nullptr, &type,
                                    reinterpret_cast<BYTE*>(data.data()), &dataSize);
        // Wine's performance-data keys answer with other errors at every index.
        if (result == ERROR_MORE_DATA) continue;
        if (result != ERROR_SUCCESS) break;
        state[path + "\\" + std::string(name.data(), nameLength)] =
            std::to_string(type) + ":" + std::string(data.data(), dataSize);
    }
    for (DWORD index = 0;; ++index) {
        std::string subkey = subkeyName(key, index);
        if (subkey.empty()) break;
        if (Key child = openKey(key, subkey)) addRegistry(child.get(), path + "\\" + subkey, state);
    }
}

// Temporary folders are left out: other programs come and go there.
void addFiles(const std::string& folder, MachineState& state) {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        std::string name = entry.cFileName;
        if (name == "." || name == ".." || lstrcmpiA(name.c_str(), "Temp") == 0) continue;
        std::string path = folder + "\\" + name;
        state[path] = std::to_string(entry.nFileSizeLow);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) addFiles(path, state);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
}

MachineState machineState() {
    MachineState state;
    addRegistry(HKEY_LOCAL_MACHINE, "HKLM", state);
    addRegistry(HKEY_CURRENT_USER, "HKCU", state);
    // Not the whole drive nor the whole profile: under Wine, Documents, Desktop
    // and Templates are links to the Linux home folder, which holds the prefix.
    for (int folder : {CSIDL_WINDOWS, CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86, CSIDL_COMMON_APPDATA,
                       CSIDL_STARTMENU, CSIDL_LOCAL_APPDATA}) {
        char path[MAX_PATH] = {};
        if (SHGetFolderPathA(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK) addFiles(path, state);
    }
    return state;
}

// The first install on a machine makes the Windows Installer's own registration
// keys and cache folder, which stay, empty, after every uninstall. Only those
// empty containers are passed over: whatever a package leaves inside them counts.
bool isInstallerContainer(const std::string& entry) {
    static const char* const keys[] = {
        "HKLM\\Software\\Classes\\Installer\\",
        "HKLM\\Software\\Classes\\Installer\\Features\\",
        "HKLM\\Software\\Classes\\Installer\\Products\\",
        "HKLM\\Software\\Classes\\Installer\\UpgradeCodes\\",
        "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UpgradeCodes\\",
        "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\",
        "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\",
        "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Components\\",
        "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Products\\",
    };
    for (const char* key : keys)
        if (entry == key) return true;
    char windows[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_WINDOWS, nullptr, SHGFP_TYPE_CURRENT, windows);
    return lstrcmpiA(entry.c_str(), (std::string(windows) + "\\Installer").c_str()) == 0;
}

// One line for each entry added, removed or changed, leaving out the user's
// settings, which a run of the saver writes.
std::string changes(const MachineState& before, const MachineState& after) {
    std::string lines;
    auto note = [&](const char* sign, const std::string& entry) {
        if (entry.rfind(userSettingsKey, 0) != 0) lines += std::string(sign) + " " + entry + "\n";
    };
    for (const auto& [entry, value] : before) {
        auto found = after.find(entry);
        if (found == after.end())
            note("-", entry);
        else if (found->second != value)
            note("*", entry);
    }
    for (const auto& [entry, value] : after)
        if (before.count(entry) == 0 && !isInstallerContainer(entry)) note("+", entry);
    return lines;
}

class InstallTest : public testing::Test {
protected:
    static void SetUpTestSuite() { CoInitialize(nullptr); }
    static void TearDownTestSuite() { CoUninitialize(); }
    // No test starts or leaves with the product installed, whatever failed.
    void SetUp() override { removeEveryVersion(); }
    void TearDown() override { removeEveryVersion(); }

    static void removeEveryVersion() {
        for (const UninstallEntry& entry : vivarellEntries()) uninstall(entry.productCode);
    }

    FreshSettingsKey settings_;
};

TEST_F(InstallTest, InstallsTheSaverWithEntryAndShortcutAndUninstallLeavesOnlyTheUserSettings) {
    const MachineState before = machineState();
    ASSERT_EQ(install(package()), DWORD(ERROR_SUCCESS));

    EXPECT_EQ(readFile(installedSaver()), readFile(saverPath())) << installedSaver() << " is not the built saver";
    std::vector<UninstallEntry> entries = vivarellEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].publisher, "Velquor");
    EXPECT_EQ(entries[0].version, VIVARELL_VERSION_TEXT);
    std::string icon = productInfo(entries[0].productCode, INSTALLPROPERTY_PRODUCTICON);
    EXPECT_TRUE(fileExists(icon)) << "the entry's icon \"" << icon << "\"";
    std::string shortcut = settingsShortcut();
    ASSERT_FALSE(shortcut.empty()) << "no \"Vivarell Settings\" in the Start menu";
    ShortcutTarget target = readShortcut(shortcut);
    EXPECT_EQ(lstrcmpiA(target.path.c_str(), installedSaver().c_str()), 0) << target.path;
    EXPECT_EQ(target.arguments, "/c");

    EXPECT_TRUE(runWindowedFor(500, "/w 320x240", installedSaver()))
        << "the installed saver did not run and end on Escape";
    EXPECT_TRUE(FreshSettingsKey::valueNames().count("000_080")) << "the run left no run counter";

    ASSERT_EQ(uninstall(package()), DWORD(ERROR_SUCCESS));
    EXPECT_FALSE(fileExists(installedSaver()));
    EXPECT_TRUE(vivarellEntries().empty());
    EXPECT_EQ(settingsShortcut(), "");
    EXPECT_EQ(changes(before, machineState()), "");
    EXPECT_TRUE(FreshSettingsKey::valueNames().count("000_080")) << "the uninstall took the user's settings";
}

TEST_F(InstallTest, ANewerVersionReplacesTheInstalledOneAndAnOlderOneIsRefused) {
    ASSERT_FALSE(newerVersion().empty()) << "VIVARELL_NEWER_VERSION is not set";
    ASSERT_EQ(install(package()), DWORD(ERROR_SUCCESS));
    ASSERT_EQ(install(newerPackage()), DWORD(ERROR_SUCCESS));
    std::vector<UninstallEntry> entries = vivarellEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].version, newerVersion());
    EXPECT_TRUE(fileExists(installedSaver()));
    EXPECT_NE(settingsShortcut(), "");

    EXPECT_EQ(install(package()), DWORD(ERROR_INSTALL_FAILURE));
    entries = vivarellEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].version, newerVersion());

    ASSERT_EQ(uninstall(newerPackage()), DWORD(ERROR_SUCCESS));
    EXPECT_TRUE(vivarellEntries().empty());
    EXPECT_FALSE(fileExists(installedSaver()));
    EXPECT_EQ(settingsShortcut(), "");
}

TEST_F(InstallTest, APackageOfTheInstalledVersionBuiltAgainIsKnownAsInstalled) {
    ASSERT_NE(packageCode(package()), "");
    ASSERT_NE(packageCode(package()), packageCode(rebuiltPackage())) << "not another build";
    ASSERT_EQ(install(package()), DWORD(ERROR_SUCCESS));
    // Windows refuses another package of an installed product; Wine's installer
    // takes it for the installed one. Either way the product is installed once.
    const DWORD again = install(rebuiltPackage());
    EXPECT_TRUE(again == ERROR_PRODUCT_VERSION || again == ERROR_SUCCESS) << again;
    std::vector<UninstallEntry> entries = vivarellEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].version, VIVARELL_VERSION_TEXT);
    EXPECT_TRUE(fileExists(installedSaver()));

    ASSERT_EQ(uninstall(rebuiltPackage()), DWORD(ERROR_SUCCESS));
    EXPECT_TRUE(vivarellEntries().empty());
    EXPECT_FALSE(fileExists(installedSaver()));
    EXPECT_EQ(settingsShortcut(), "");
}

TEST_F(InstallTest, The32BitPackageRefusesA64BitWindowsAndChangesNothing) {
    const MachineState before = machineState();
    EXPECT_EQ(install(package32()), DWORD(ERROR_INSTALL_FAILURE));
    EXPECT_EQ(changes(before, machineState()), "");
}

}  // namespace
