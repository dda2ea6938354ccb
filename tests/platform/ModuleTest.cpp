/*
 * Loads a small test library through the Win32 module calls, looks up and calls its exports, and
 * checks how failures and path queries are reported. Paths go in and come out in Windows form, so
 * WindowsPath and HostPath translate at the border.
 */
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "platform/base/Path.h"

namespace {

TEST(Modules, LoadsAModuleAndFindsItsExports)
{
    // The plug-in manager passes Win32-style paths.
    const std::string path = WindowsPath(MARLEVO_TEST_MODULE);
    HMODULE module = LoadLibraryA(path.c_str());
    ASSERT_NE(module, nullptr) << GetLastLoadErrorText();
    // The cast passes through void* because the general function pointer type differs from the
    // real signature, which has to match the export exactly.
    auto getType = reinterpret_cast<int (*)()>(reinterpret_cast<void*>(GetProcAddress(module, "GetDllType")));
    ASSERT_NE(getType, nullptr);
    EXPECT_EQ(getType(), 4);
    auto add = reinterpret_cast<int (*)(int, int)>(reinterpret_cast<void*>(GetProcAddress(module, "AddNumbers")));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);

    EXPECT_EQ(GetProcAddress(module, "GetDllVersion"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);

    char name[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(module, name, sizeof name), 0u);
    EXPECT_EQ(HostPath(name), std::string(MARLEVO_TEST_MODULE));
    // The function pointers obtained above must not be called after this.
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(Modules, MissingModuleFailsWithModNotFound)
{
    EXPECT_EQ(LoadLibraryA("\\nowhere\\Missing.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_NE(std::string(GetLastLoadErrorText()), "");
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
}

TEST(Modules, ExecutablePathIsReportedWithBackslashes)
{
    char name[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, name, sizeof name);
    ASSERT_GT(length, 0u);
    const std::string path(name, length);
    EXPECT_EQ(path.find('/'), std::string::npos);
    EXPECT_EQ(path.substr(path.rfind('\\') + 1), "test_platform");
    // A failed query returns all bits set, including the directory bit, so this also proves that
    // the path exists.
    EXPECT_EQ(GetFileAttributesA(name) & FILE_ATTRIBUTE_DIRECTORY, 0u);

    char small[8];
    // A short buffer is filled with 7 characters and a terminator, and the result equals the
    // buffer size.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), DWORD(sizeof small));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(small), path.substr(0, sizeof small - 1));
}

}  // namespace
