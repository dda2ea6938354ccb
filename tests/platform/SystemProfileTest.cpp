// The system profile: the built-in system libraries bound by name, each
// export withheld reaching the caller as absent, the reported OS version,
// and the theme and composition calls answering "not available".
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/base/DllVersion.h"
#include "platform/base/Kernel.h"
#include "platform/base/SystemInformation.h"
#include "platform/base/SystemProfile.h"
#include "platform/base/VirtualModules.h"
#include "platform/com/ComBase.h"
#include "platform/theme/CompositionProfile.h"
#include "platform/theme/Theme.h"

namespace {

// Checks the adjustable picture of the operating system that callers see: which libraries load,
// which exports resolve, what version is reported and how theme and composition calls answer.
// These settings are process-wide, so the fixture puts them back after each test; otherwise an
// export withheld in one test would stay absent in the next. Functions are reached either directly
// or through LoadLibraryA and GetProcAddress, the way a program binds optional features at run
// time. The final test stands outside the fixture, changes no setting and expects the default
// version.
class SystemProfileTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Switching composition off also drops the window attributes and frame margins that were
        // kept, so none of them reach a later test.
        SetProfileDwmComposition(false);
        ResetSystemProfile();
    }
};

struct ExportCase {
    const char* module;
    const char* exportName;
};

// Written by hand so that an export that lost its registration fails here. The test that walks
// ListVirtualExports would not visit such an export.
const ExportCase kExports[] = {
    {"UxTheme.dll", "OpenThemeData"},         {"UxTheme.dll", "IsAppThemed"},
    {"UxTheme.dll", "GetCurrentThemeName"},   {"dwmapi.dll", "DwmIsCompositionEnabled"},
    {"dwmapi.dll", "DwmGetColorizationColor"}, {"msimg32.dll", "AlphaBlend"},
    {"msimg32.dll", "TransparentBlt"},        {"ntdll.dll", "RtlGetVersion"},
    {"user32.dll", "TrackMouseEvent"},        {"user32.dll", "UpdateLayeredWindow"},
    {"ntdll.dll", "NtQuerySystemInformation"}, {"user32.dll", "GetDpiForWindow"},
    {"user32.dll", "SetProcessDpiAwarenessContext"}, {"shcore.dll", "GetDpiForMonitor"},
    {"shcore.dll", "SetProcessDpiAwareness"},  {"shlwapi.dll", "SHCreateMemStream"},
};

TEST_F(SystemProfileTest, EveryWithheldExportIsAbsentForTheCaller)
{
    for (const ExportCase& c : kExports) {
        SCOPED_TRACE(std::string(c.module) + "!" + c.exportName);
        HMODULE module = LoadLibraryA(c.module);
        ASSERT_NE(module, nullptr);
        EXPECT_NE(GetProcAddress(module, c.exportName), nullptr) << "present by default";
        // The module is already loaded at this point and the same handle is used before, during
        // and after, so the lookup has to consult the profile on each call rather than once at
        // load time.
        WithholdExport(c.module, c.exportName);
        EXPECT_EQ(GetProcAddress(module, c.exportName), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
        ResetSystemProfile();
        EXPECT_NE(GetProcAddress(module, c.exportName), nullptr) << "back after the reset";
        EXPECT_TRUE(FreeLibrary(module));
    }
}

TEST_F(SystemProfileTest, EachRegisteredExportCanBeWithheld)
{
    const auto exports = ListVirtualExports();
    // Guards the loop below: with an empty list it would pass without checking anything.
    ASSERT_GE(exports.size(), std::size(kExports));
    for (const auto& [moduleName, exportName] : exports) {
        SCOPED_TRACE(moduleName + "!" + exportName);
        HMODULE module = LoadLibraryA(moduleName.c_str());
        ASSERT_NE(module, nullptr);
        ASSERT_NE(GetProcAddress(module, exportName.c_str()), nullptr);
        WithholdExport(moduleName.c_str(), exportName.c_str());
        EXPECT_EQ(GetProcAddress(module, exportName.c_str()), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
        // Reset inside the loop, so each export is withheld on its own and earlier ones do not
        // pile up.
        ResetSystemProfile();
        FreeLibrary(module);
    }
}

TEST_F(SystemProfileTest, LibrariesWithoutTheirModuleAreMissing)
{
    // Until their modules exist, the graphics libraries are absent: callers
    // take their documented fallbacks.
    for (const char* name : {"D2D1.dll", "DWrite.dll", "opengl32.dll"}) {
        SCOPED_TRACE(name);
        if (FindVirtualModule(name) != nullptr) continue;  // provided by a module linked in
        // Cleared first, so the error checked below must come from this load and not from an
        // earlier failure.
        SetLastError(0);
        EXPECT_EQ(LoadLibraryA(name), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    }
}

TEST_F(SystemProfileTest, AWithheldModuleDoesNotLoad)
{
    // A null export name withholds the whole module. The next line leaves out the extension and
    // still has to match dwmapi.dll, while uxtheme, which was not named, must go on loading.
    WithholdExport("D2D1.dll", nullptr);
    WithholdExport("dwmapi", nullptr);
    EXPECT_EQ(LoadLibraryA("dwmapi.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_NE(LoadLibraryA("uxtheme.dll"), nullptr);
}

TEST_F(SystemProfileTest, NamesIgnoreCasePathAndExtension)
{
    HMODULE module = LoadLibraryA("uxtheme");
    ASSERT_NE(module, nullptr);
    // A bare name, a full path and another casing must all lead to the same handle, not to
    // separate copies of the module.
    EXPECT_EQ(LoadLibraryA("C:\\Windows\\System32\\UXTHEME.DLL"), module);
    EXPECT_EQ(GetModuleHandleA("UxTheme.dll"), module);
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(module, path, sizeof path), 0u);
    // The path carries the module's own spelling, not the lower-case name it was loaded by.
    EXPECT_STREQ(path, "\\Windows\\System32\\UxTheme.dll");
    EXPECT_EQ(GetProcAddress(module, "openthemedata"), nullptr) << "export names keep their case";
    EXPECT_EQ(LoadLibraryA("NoSuchSystemLibrary.dll"), nullptr);
}

TEST_F(SystemProfileTest, VersionFollowsTheProfile)
{
    using RtlGetVersionFunction = NTSTATUS (*)(PRTL_OSVERSIONINFOW);
    using Untyped = void (*)();
    // The cast passes through void (*)(), which GCC treats as a generic function type and so does
    // not warn about mismatched signatures.
    auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(
        reinterpret_cast<Untyped>(GetProcAddress(LoadLibraryA("ntdll.dll"), "RtlGetVersion")));
    ASSERT_NE(rtlGetVersion, nullptr);
    RTL_OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_EQ(rtlGetVersion(&info), STATUS_SUCCESS);
    EXPECT_EQ(info.dwMajorVersion, 10u);
    EXPECT_EQ(info.dwMinorVersion, 0u);
    // The function pointer was bound before this change and is called again after it, so the
    // version must be read at call time. The three numbers are major, minor and build.
    SetProfileVersion({6, 1, 7601});
    ASSERT_EQ(rtlGetVersion(&info), STATUS_SUCCESS);
    EXPECT_EQ(info.dwMajorVersion, 6u);
    EXPECT_EQ(info.dwBuildNumber, 7601u);
    // The older call fills a different structure but has to report the same profile.
    OSVERSIONINFOA old{};
    old.dwOSVersionInfoSize = sizeof old;
    ASSERT_TRUE(GetVersionExA(&old));
    EXPECT_EQ(old.dwMinorVersion, 1u);
    // Four bytes cannot hold the structure, so the call must refuse even though the memory behind
    // the pointer is large enough.
    info.dwOSVersionInfoSize = 4;
    EXPECT_NE(rtlGetVersion(&info), STATUS_SUCCESS) << "the size field is checked";
}

TEST_F(SystemProfileTest, VerifyVersionInfoComparesTheVersionAsOneNumber)
{
    SetProfileVersion({6, 1, 7601});
    // Asks whether the profile is at least the given version. Each VerSetConditionMask call adds
    // one field's condition to the mask it receives, so the result is passed on from call to call.
    const auto atLeast = [](DWORD major, DWORD minor, WORD servicePack) {
        OSVERSIONINFOEXA wanted{};
        wanted.dwOSVersionInfoSize = sizeof wanted;
        wanted.dwMajorVersion = major;
        wanted.dwMinorVersion = minor;
        wanted.wServicePackMajor = servicePack;
        ULONGLONG mask = 0;
        mask = VerSetConditionMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
        mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
        mask = VerSetConditionMask(mask, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
        return VerifyVersionInfoA(&wanted, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, mask);
    };
    // The rows separate comparison as one number from comparison field by field. Against 6.1, a
    // wanted 5.2 would fail field by field because minor 1 is below 2, yet it holds because major
    // 6 already decides. In the same way 6.0 with service pack 3 holds, since minor 1 decides
    // before the service pack is looked at.
    const struct {
        DWORD major, minor;
        WORD servicePack;
        BOOL holds;
        const char* why;
    } cases[] = {
        {6, 1, 0, TRUE, "equal"},
        {5, 2, 0, TRUE, "an older major with a higher minor"},
        {6, 0, 3, TRUE, "an older minor with a service pack"},
        {6, 1, 1, FALSE, "a service pack the profile does not have"},
        {6, 2, 0, FALSE, "a newer minor"},
        {10, 0, 0, FALSE, "a newer major"},
    };
    for (const auto& c : cases) EXPECT_EQ(atLeast(c.major, c.minor, c.servicePack), c.holds) << c.why;
    // The table ends with rows that do not hold, so the last error belongs to a refused
    // comparison.
    EXPECT_EQ(GetLastError(), ERROR_OLD_WIN_VERSION);
}

TEST_F(SystemProfileTest, CommonControlsReportVersionSixTen)
{
    const HMODULE comctl = LoadLibraryA("comctl32.dll");
    ASSERT_NE(comctl, nullptr);
    using Proc = HRESULT (*)(DLLVERSIONINFO*);
    auto getVersion = reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(comctl, "DllGetVersion")));
    ASSERT_NE(getVersion, nullptr);
    DLLVERSIONINFO info{};
    // The structure is still all zeros here, so its size field is 0 and the call must reject it
    // before filling in a version.
    EXPECT_EQ(getVersion(&info), E_INVALIDARG) << "the size field must be set";
    info.cbSize = sizeof info;
    ASSERT_EQ(getVersion(&info), S_OK);
    EXPECT_EQ(info.dwMajorVersion, 6u);
    EXPECT_EQ(info.dwMinorVersion, 10u);
    FreeLibrary(comctl);
    WithholdExport("comctl32", "DllGetVersion");
    EXPECT_EQ(GetProcAddress(GetModuleHandleA("COMCTL32"), "DllGetVersion"), nullptr);
}

TEST_F(SystemProfileTest, ThemesAndCompositionAreNotAvailable)
{
    EXPECT_EQ(OpenThemeData(nullptr, u"BUTTON"), nullptr);
    EXPECT_FALSE(IsAppThemed());
    EXPECT_FALSE(IsThemeActive());
    // Starts as TRUE, so a call that succeeded without writing its answer would be noticed.
    BOOL enabled = TRUE;
    EXPECT_EQ(DwmIsCompositionEnabled(&enabled), S_OK);
    EXPECT_FALSE(enabled);
    DWORD colour = 0;
    BOOL opaque = FALSE;
    EXPECT_EQ(DwmGetColorizationColor(&colour, &opaque), DWM_E_COMPOSITIONDISABLED);
    // Starts with a character in it, to show that the failing call still leaves an empty string
    // behind.
    WCHAR name[16] = {u'x'};
    EXPECT_TRUE(FAILED(GetCurrentThemeName(name, 16, nullptr, 0, nullptr, 0)));
    EXPECT_EQ(name[0], u'\0');
    HMODULE uxtheme = LoadLibraryA("UxTheme.dll");
    EXPECT_EQ(GetProcAddress(uxtheme, "BeginBufferedPaint"), nullptr) << "no buffered painting";
    EXPECT_NE(GetProcAddress(LoadLibraryA("user32.dll"), "GetComboBoxInfo"), nullptr)
        << "offered now that the combo box exists";
}

TEST_F(SystemProfileTest, CompositionTurnedOnKeepsWindowAttributesUntilItGoesOff)
{
    // The composition calls never look at the window itself.
    const HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5150));
    const DWORD policy = 2;
    DWORD read = 0;
    // With composition off the attribute is refused, not stored for later: after composition is
    // turned on below, reading it finds nothing set.
    EXPECT_EQ(DwmSetWindowAttribute(window, DWMWA_NCRENDERING_POLICY, &policy, sizeof policy),
              DWM_E_COMPOSITIONDISABLED);

    SetProfileDwmComposition(true);
    BOOL enabled = FALSE;
    EXPECT_EQ(DwmIsCompositionEnabled(&enabled), S_OK);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(DwmGetWindowAttribute(window, DWMWA_NCRENDERING_POLICY, &read, sizeof read), E_INVALIDARG)
        << "nothing set yet";
    ASSERT_EQ(DwmSetWindowAttribute(window, DWMWA_NCRENDERING_POLICY, &policy, sizeof policy), S_OK);
    EXPECT_EQ(DwmGetWindowAttribute(window, DWMWA_NCRENDERING_POLICY, &read, sizeof read), S_OK);
    EXPECT_EQ(read, policy);
    // The attribute was stored as a four-byte DWORD, so a one-byte read is refused rather than cut
    // short.
    BYTE small = 0;
    EXPECT_EQ(DwmGetWindowAttribute(window, DWMWA_NCRENDERING_POLICY, &small, sizeof small), E_INVALIDARG)
        << "read in the size it was set with";
    const BYTE huge[128] = {};
    EXPECT_EQ(DwmSetWindowAttribute(window, DWMWA_BORDER_COLOR, huge, sizeof huge), E_INVALIDARG);
    // A missing window has its own error, E_HANDLE, distinct from the E_INVALIDARG given for bad
    // data.
    EXPECT_EQ(DwmSetWindowAttribute(nullptr, DWMWA_NCRENDERING_POLICY, &policy, sizeof policy), E_HANDLE);
    // MARGINS lists left, right, top and bottom in that order, so the 30 is the top margin.
    const MARGINS margins{0, 0, 30, 0};
    MARGINS kept{};
    EXPECT_FALSE(GetProfileFrameMargins(window, kept)) << "not extended yet";
    EXPECT_EQ(DwmExtendFrameIntoClientArea(window, &margins), S_OK);
    // The refused null call must not disturb the margins set just before; the next lines still
    // expect 30 at the top.
    EXPECT_EQ(DwmExtendFrameIntoClientArea(window, nullptr), E_INVALIDARG);
    ASSERT_TRUE(GetProfileFrameMargins(window, kept));
    EXPECT_EQ(kept.cyTopHeight, 30);
    EXPECT_EQ(kept.cxLeftWidth + kept.cxRightWidth + kept.cyBottomHeight, 0);
    // Starts at 7 so that the check for 0 proves the call writes the result even when it reports
    // the message as not handled.
    LRESULT result = 7;
    EXPECT_FALSE(DwmDefWindowProc(window, 0x0084, 0, 0, &result)) << "no caption buttons of its own";
    EXPECT_EQ(result, 0);

    SetProfileDwmComposition(false);
    EXPECT_EQ(DwmExtendFrameIntoClientArea(window, &margins), DWM_E_COMPOSITIONDISABLED);
    // Composition has to be on again before looking, because while it is off the calls answer
    // "disabled" whether or not anything was kept.
    SetProfileDwmComposition(true);
    EXPECT_EQ(DwmGetWindowAttribute(window, DWMWA_NCRENDERING_POLICY, &read, sizeof read), E_INVALIDARG)
        << "forgotten when composition went off";
    EXPECT_FALSE(GetProfileFrameMargins(window, kept)) << "the margins too";
}

}  // namespace

namespace {

using QueryFunction = NTSTATUS (*)(SYSTEM_INFORMATION_CLASS, LPVOID, ULONG, ULONG*);

// Binds the query by name, as a program would. The result is null when the export is absent, so
// callers check it before calling.
QueryFunction BoundQuery()
{
    using Untyped = void (*)();
    return reinterpret_cast<QueryFunction>(
        reinterpret_cast<Untyped>(GetProcAddress(LoadLibraryA("ntdll.dll"), "NtQuerySystemInformation")));
}

TEST(SystemInformation, ProcessorTimesPerProcessor)
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    ASSERT_GE(info.dwNumberOfProcessors, 1u);
    ASSERT_LE(info.dwNumberOfProcessors, 64u);
    EXPECT_GT(info.dwPageSize, 0u);
    EXPECT_EQ(GetVersion() & 0x80000000u, 0u) << "the NT family";
    // The low byte of GetVersion is the major version, here the default profile's 10.
    EXPECT_EQ(GetVersion() & 0xFFu, 10u);

    QueryFunction query = BoundQuery();
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(sizeof(SYSTEM_PROCESSOR_PERFORMANCE_INFORMATION), 48u);
    // One entry more than the 64 processors allowed above, so the buffer is never exactly full and
    // the returned length must come from the processor count: four processors give 4 * 48 = 192
    // bytes.
    std::vector<SYSTEM_PROCESSOR_PERFORMANCE_INFORMATION> first(65);
    ULONG length = 0;
    ASSERT_EQ(query(SystemProcessorPerformanceInformation, first.data(),
                    static_cast<ULONG>(first.size() * sizeof first[0]), &length),
              STATUS_SUCCESS);
    EXPECT_EQ(length, info.dwNumberOfProcessors * 48u);
    for (DWORD i = 0; i < info.dwNumberOfProcessors; ++i) {
        EXPECT_GE(first[i].KernelTime.QuadPart, first[i].IdleTime.QuadPart) << "kernel time includes idle time";
    }
    // Keep a processor busy for a while: user time grows somewhere.
    const DWORD start = GetTickCount();
    // Being volatile keeps the compiler from removing the loop. The unsigned subtraction in its
    // condition stays right even if the tick count wraps past zero.
    volatile uint64_t spin = 0;
    while (GetTickCount() - start < 120) spin = spin + 1;
    std::vector<SYSTEM_PROCESSOR_PERFORMANCE_INFORMATION> second(65);
    ASSERT_EQ(query(SystemProcessorPerformanceInformation, second.data(),
                    static_cast<ULONG>(second.size() * sizeof second[0]), &length),
              STATUS_SUCCESS);
    // Times are summed over all processors because the scheduler may run the loop on any of them,
    // or move it between them.
    LONGLONG before = 0;
    LONGLONG after = 0;
    for (DWORD i = 0; i < info.dwNumberOfProcessors; ++i) {
        before += first[i].UserTime.QuadPart + first[i].KernelTime.QuadPart;
        after += second[i].UserTime.QuadPart + second[i].KernelTime.QuadPart;
    }
    EXPECT_GT(after, before);

    ULONG needed = 0;
    // 47 bytes is one short of a single 48-byte record. The call must fail and still report the
    // size needed for all processors, so that a caller can allocate and try again.
    EXPECT_EQ(query(SystemProcessorPerformanceInformation, first.data(), 47, &needed), STATUS_INFO_LENGTH_MISMATCH);
    EXPECT_EQ(needed, info.dwNumberOfProcessors * 48u);
    EXPECT_EQ(query(SystemBasicInformation, first.data(), 4800, &needed), STATUS_INVALID_INFO_CLASS);
}

}  // namespace
