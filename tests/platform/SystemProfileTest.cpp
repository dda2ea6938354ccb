// The system profile: the built-in system libraries bound by name, each
// export withheld reaching the caller as absent, the reported OS version,
// and the theme and composition calls answering "not available".
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Kernel.h"
#include "platform/base/SystemProfile.h"
#include "platform/base/VirtualModules.h"
#include "platform/theme/Theme.h"

namespace {

class SystemProfileTest : public ::testing::Test {
protected:
    void TearDown() override { ResetSystemProfile(); }
};

struct ExportCase {
    const char* module;
    const char* exportName;
};

const ExportCase kExports[] = {
    {"UxTheme.dll", "OpenThemeData"},         {"UxTheme.dll", "IsAppThemed"},
    {"UxTheme.dll", "GetCurrentThemeName"},   {"dwmapi.dll", "DwmIsCompositionEnabled"},
    {"dwmapi.dll", "DwmGetColorizationColor"}, {"msimg32.dll", "AlphaBlend"},
    {"msimg32.dll", "TransparentBlt"},        {"ntdll.dll", "RtlGetVersion"},
};

TEST_F(SystemProfileTest, EveryWithheldExportIsAbsentForTheCaller)
{
    for (const ExportCase& c : kExports) {
        SCOPED_TRACE(std::string(c.module) + "!" + c.exportName);
        HMODULE module = LoadLibraryA(c.module);
        ASSERT_NE(module, nullptr);
        EXPECT_NE(GetProcAddress(module, c.exportName), nullptr) << "present by default";
        WithholdExport(c.module, c.exportName);
        EXPECT_EQ(GetProcAddress(module, c.exportName), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
        ResetSystemProfile();
        EXPECT_NE(GetProcAddress(module, c.exportName), nullptr) << "back after the reset";
        EXPECT_TRUE(FreeLibrary(module));
    }
}

TEST_F(SystemProfileTest, AWithheldModuleDoesNotLoad)
{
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
    EXPECT_EQ(LoadLibraryA("C:\\Windows\\System32\\UXTHEME.DLL"), module);
    EXPECT_EQ(GetModuleHandleA("UxTheme.dll"), module);
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(module, path, sizeof path), 0u);
    EXPECT_STREQ(path, "\\Windows\\System32\\UxTheme.dll");
    EXPECT_EQ(GetProcAddress(module, "openthemedata"), nullptr) << "export names keep their case";
    EXPECT_EQ(LoadLibraryA("NoSuchSystemLibrary.dll"), nullptr);
}

TEST_F(SystemProfileTest, VersionFollowsTheProfile)
{
    using RtlGetVersionFunction = NTSTATUS (*)(PRTL_OSVERSIONINFOW);
    using Untyped = void (*)();
    auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(
        reinterpret_cast<Untyped>(GetProcAddress(LoadLibraryA("ntdll.dll"), "RtlGetVersion")));
    ASSERT_NE(rtlGetVersion, nullptr);
    RTL_OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_EQ(rtlGetVersion(&info), STATUS_SUCCESS);
    EXPECT_EQ(info.dwMajorVersion, 10u);
    EXPECT_EQ(info.dwMinorVersion, 0u);
    SetProfileVersion({6, 1, 7601});
    ASSERT_EQ(rtlGetVersion(&info), STATUS_SUCCESS);
    EXPECT_EQ(info.dwMajorVersion, 6u);
    EXPECT_EQ(info.dwBuildNumber, 7601u);
    OSVERSIONINFOA old{};
    old.dwOSVersionInfoSize = sizeof old;
    ASSERT_TRUE(GetVersionExA(&old));
    EXPECT_EQ(old.dwMinorVersion, 1u);
    info.dwOSVersionInfoSize = 4;
    EXPECT_NE(rtlGetVersion(&info), STATUS_SUCCESS) << "the size field is checked";
}

TEST_F(SystemProfileTest, ThemesAndCompositionAreNotAvailable)
{
    EXPECT_EQ(OpenThemeData(nullptr, u"BUTTON"), nullptr);
    EXPECT_FALSE(IsAppThemed());
    EXPECT_FALSE(IsThemeActive());
    BOOL enabled = TRUE;
    EXPECT_EQ(DwmIsCompositionEnabled(&enabled), S_OK);
    EXPECT_FALSE(enabled);
    DWORD colour = 0;
    BOOL opaque = FALSE;
    EXPECT_EQ(DwmGetColorizationColor(&colour, &opaque), DWM_E_COMPOSITIONDISABLED);
    WCHAR name[16] = {u'x'};
    EXPECT_TRUE(FAILED(GetCurrentThemeName(name, 16, nullptr, 0, nullptr, 0)));
    EXPECT_EQ(name[0], u'\0');
    HMODULE uxtheme = LoadLibraryA("UxTheme.dll");
    EXPECT_EQ(GetProcAddress(uxtheme, "BeginBufferedPaint"), nullptr) << "no buffered painting";
}

}  // namespace
