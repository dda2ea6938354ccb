/*
 * Tests wildcard matching through both the UTF-8 and the UTF-16 entry point with one shared table,
 * then checks that the shell modules export their functions by name and that the matcher works
 * when called through such a lookup.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/shell/PathMatch.h"

namespace {

struct MatchCase {
    const char* path;
    const char* patterns;
    BOOL match;
};

// Patterns are separated by semicolons, blanks around them are ignored, and empty ones match
// nothing. "*.*" also accepts a name without a dot. "?" stands for one character, not one byte: ü
// takes two bytes in UTF-8. The long run of a's must fail quickly; trying every way to split it
// among the stars would stall the test.
TEST(PathMatchSpec, WildcardsCaseAndPatternLists)
{
    const MatchCase cases[] = {
        {"report.TXT", "*.txt", TRUE},
        {"report.txt", "*.doc", FALSE},
        {"abc", "a?c", TRUE},
        {"ac", "a?c", FALSE},
        {"x.h", "*.cpp;*.h", TRUE},
        {"x.h", "*.cpp; *.h ", TRUE},
        {"x.hpp", "*.cpp;*.h", FALSE},
        {"README", "*.*", TRUE},
        {"anything", "*", TRUE},
        {"", "*", TRUE},
        {"name", "", FALSE},
        {"name", ";;", FALSE},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*a*c", FALSE},
        {"Grüße.TXT", "grüße.*", TRUE},
        {"Grüße.txt", "gr?ße.txt", TRUE},
        {"C:\\logs\\day.log", "*.log", TRUE},
    };
    for (const MatchCase& test : cases) {
        // Compared with TRUE itself, so a match must return exactly 1.
        EXPECT_EQ(PathMatchSpecA(test.path, test.patterns), test.match) << test.path << " / " << test.patterns;
        const std::u16string path = Utf8ToUtf16(test.path);
        const std::u16string patterns = Utf8ToUtf16(test.patterns);
        EXPECT_EQ(PathMatchSpecW(reinterpret_cast<LPCWSTR>(path.c_str()), reinterpret_cast<LPCWSTR>(patterns.c_str())),
                  test.match)
            << test.path;
    }
    EXPECT_FALSE(PathMatchSpecA(nullptr, "*"));
    EXPECT_FALSE(PathMatchSpecA("x", nullptr));
}

TEST(ShellModules, ExportTheShellCallsByName)
{
    HMODULE shell = LoadLibraryA("shell32.dll");
    ASSERT_NE(shell, nullptr);
    for (const char* name : {"ILFindLastID", "SHChangeNotifyRegister", "SHChangeNotifyDeregister",
                             "SHChangeNotification_Lock", "SHChangeNotification_Unlock", "SHAppBarMessage",
                             "SHGetPathFromIDListA", "ShellExecuteExA"})
        EXPECT_NE(GetProcAddress(shell, name), nullptr) << name;
    using MatchProc = BOOL (*)(LPCSTR, LPCSTR);
    HMODULE light = LoadLibraryA("shlwapi.dll");
    ASSERT_NE(light, nullptr);
    // GetProcAddress returns an untyped function pointer, so MatchProc has to agree with the real
    // signature. The pointer is usable only until FreeLibrary below.
    auto match = reinterpret_cast<MatchProc>(reinterpret_cast<void (*)()>(GetProcAddress(light, "PathMatchSpecA")));
    ASSERT_NE(match, nullptr);
    EXPECT_TRUE(match("a.log", "*.LOG"));
    FreeLibrary(light);
    FreeLibrary(shell);
}

}  // namespace
