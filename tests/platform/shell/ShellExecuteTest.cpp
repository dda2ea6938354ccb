/*
 * Checks how command lines are split and what ShellExecuteA, ShellExecuteExA and WinExec would
 * launch. The ShellLaunching fixture switches launch recording on, and each test reads the
 * recorded argument lists with TakeShellLaunches. Documents and URLs are expected to reach
 * xdg-open as one argument, while programs are started directly with their parameters split and no
 * shell in between.
 */
#include <sys/stat.h>

#include <string>
#include <vector>

#include <shellapi.h>

#include "tests/platform/shell/ShellTree.h"

namespace marlevo::test {
namespace {

using Strings = std::vector<std::string>;
using marlevo::shell::RecordShellLaunches;
using marlevo::shell::TakeShellLaunches;

struct SplitCase {
    std::string line;
    Strings expected;
    const char* why;
};

// Backslashes matter only in front of a quote. Three and a quote give one backslash and a literal
// quote; four and a quote give two backslashes, and the quote opens a quoted part. Semicolons and
// $HOME pass through as plain text.
TEST(CommandLine, SplitsByTheDocumentedRules)
{
    const SplitCase cases[] = {
        {"prog a b", {"prog", "a", "b"}, "blanks separate"},
        {"  prog\ta  ", {"prog", "a"}, "leading, trailing and tab blanks"},
        {R"("C:\Program Files\x.exe" "a b" c)", {R"(C:\Program Files\x.exe)", "a b", "c"}, "quoted program"},
        {R"(p a\\\"b)", {"p", R"(a\"b)"}, "odd backslashes before a quote: literal quote"},
        {R"(p a\\\\"b c")", {"p", R"(a\\b c)"}, "even backslashes before a quote halve"},
        {R"(p a\\b)", {"p", R"(a\\b)"}, "backslashes not before a quote stay"},
        {R"(p "a""b")", {"p", R"(a"b)"}, "doubled quote inside quotes"},
        {R"(p "a;rm -rf x" $HOME)", {"p", "a;rm -rf x", "$HOME"}, "nothing a shell would read"},
        {R"(p "unterminated arg)", {"p", "unterminated arg"}, "an open quote runs to the end"},
        {"", {}, "empty"},
    };
    for (const SplitCase& test : cases) EXPECT_EQ(SplitCommandLine(test.line), test.expected) << test.why;
}

class ShellLaunching : public ShellTree {
protected:
    void SetUp() override
    {
        ShellTree::SetUp();
        RecordShellLaunches(true);
        MakeFile(Home("tool.sh"), "#!/bin/sh\n");
        // The mode makes the script executable, so it can be started as a program and need not go
        // to the opener.
        chmod(Home("tool.sh").c_str(), 0755);
        // The blank, semicolon, quotes and $(x) would all be altered by a shell, so an intact name
        // in the record shows that none was involved.
        MakeFile(Home("docs/odd name; $(x) 'q'.txt"));
    }
    void TearDown() override
    {
        // Recording is process-wide, so it is switched off before later tests run.
        RecordShellLaunches(false);
        ShellTree::TearDown();
    }
    // ShellExecuteA returns its result as an instance handle: a value above 32 means success,
    // otherwise it is an error code.
    static INT_PTR Open(LPCSTR verb, const std::string& file, LPCSTR parameters = nullptr, LPCSTR directory = nullptr)
    {
        return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, verb, file.c_str(), parameters, directory, SW_SHOW));
    }
};

TEST_F(ShellLaunching, DocumentsAndUrlsGoToTheOpenerAsOneArgument)
{
    const std::string odd = Home("docs/odd name; $(x) 'q'.txt");
    EXPECT_GT(Open("open", odd), 32);
    EXPECT_GT(Open(nullptr, "https://example.invalid/a b?c=1&d"), 32);
    EXPECT_GT(Open("open", "mailto:ops@example.invalid"), 32);
    EXPECT_GT(Open("explore", Home("docs")), 32);
    const auto launches = TakeShellLaunches();
    // Stops the test before launches is indexed past its end.
    ASSERT_EQ(launches.size(), 4u);
    EXPECT_EQ(launches[0].arguments, (Strings{"xdg-open", odd}));
    EXPECT_EQ(launches[1].arguments, (Strings{"xdg-open", "https://example.invalid/a b?c=1&d"}));
    EXPECT_EQ(launches[2].arguments, (Strings{"xdg-open", "mailto:ops@example.invalid"}));
    EXPECT_EQ(launches[3].arguments, (Strings{"xdg-open", Home("docs")}));
}

// The bare name tool.sh is looked up in the directory argument and recorded with its full path.
// Null parameters leave the program as the sole argument.
TEST_F(ShellLaunching, ProgramsStartDirectlyWithSplitParameters)
{
    EXPECT_GT(Open("open", "tool.sh", R"(one "two three" f\"g)", Home().c_str()), 32);
    EXPECT_GT(Open(nullptr, Home("tool.sh"), nullptr, Home("docs").c_str()), 32);
    const auto launches = TakeShellLaunches();
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0].arguments, (Strings{Home("tool.sh"), "one", "two three", "f\"g"}));
    EXPECT_EQ(launches[0].directory, Home());
    EXPECT_EQ(launches[1].arguments, (Strings{Home("tool.sh")}));
    EXPECT_EQ(launches[1].directory, Home("docs"));
}

// A missing file in an existing folder gives SE_ERR_FNF, a missing folder SE_ERR_PNF. An empty or
// null name counts as a file not found.
TEST_F(ShellLaunching, FailuresAnswerTheirCodesAndStartNothing)
{
    EXPECT_EQ(Open("open", Home("docs/missing.txt")), SE_ERR_FNF);
    EXPECT_EQ(Open("open", Home("nowhere/missing.txt")), SE_ERR_PNF);
    EXPECT_EQ(Open("print", Home("docs/A.txt")), SE_ERR_NOASSOC);
    EXPECT_EQ(Open("open", ""), SE_ERR_FNF);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", nullptr, nullptr, nullptr, 0)), SE_ERR_FNF);
    EXPECT_TRUE(TakeShellLaunches().empty());
}

// One record is reused for a success, a failure and a wrong cbSize. The final count of 1 shows
// that only the first call launched something.
TEST_F(ShellLaunching, ExtendedFormReportsThroughTheRecord)
{
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.lpFile = "https://example.invalid/manual.pdf";
    info.nShow = SW_SHOWMAXIMIZED;
    EXPECT_TRUE(ShellExecuteExA(&info));
    EXPECT_GT(reinterpret_cast<INT_PTR>(info.hInstApp), 32);
    info.lpFile = "/no/such/manual.pdf";
    // Cleared first, so the code read afterwards must come from the failing call.
    SetLastError(0);
    EXPECT_FALSE(ShellExecuteExA(&info));
    EXPECT_EQ(reinterpret_cast<INT_PTR>(info.hInstApp), SE_ERR_PNF);
    EXPECT_EQ(GetLastError(), DWORD(SE_ERR_PNF));
    info.cbSize = 0;
    EXPECT_FALSE(ShellExecuteExA(&info));
    EXPECT_FALSE(ShellExecuteExA(nullptr));
    EXPECT_EQ(TakeShellLaunches().size(), 1u);
}

// WinExec takes program and arguments in one line and reports success with a value above 31, one
// lower than the bound for ShellExecuteA.
TEST_F(ShellLaunching, WinExecStartsTheProgramWithoutAShell)
{
    const std::string line = "\"" + Home("tool.sh") + "\" a;b \"c d\" $(x)";
    EXPECT_GT(WinExec(line.c_str(), SW_HIDE), 31u);
    EXPECT_GT(WinExec("sh -c true", SW_HIDE), 31u) << "a bare name is found along PATH";
    const auto launches = TakeShellLaunches();
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0].arguments, (Strings{Home("tool.sh"), "a;b", "c d", "$(x)"}));
    ASSERT_EQ(launches[1].arguments.size(), 3u);
    // The folder that holds sh varies between systems, so only the end of the path is compared.
    EXPECT_EQ(launches[1].arguments[0].substr(launches[1].arguments[0].size() - 3), "/sh");

    EXPECT_EQ(WinExec("no-such-program-anywhere", SW_HIDE), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(WinExec((Home("nowhere") + "/tool").c_str(), SW_HIDE), ERROR_PATH_NOT_FOUND);
    // An existing text file, like the directory below, is found but is no program, so the error
    // differs from that for a missing file.
    EXPECT_EQ(WinExec(Home("docs/A.txt").c_str(), SW_HIDE), ERROR_BAD_FORMAT);
    EXPECT_EQ(WinExec(Home("docs").c_str(), SW_HIDE), ERROR_BAD_FORMAT);
    EXPECT_EQ(WinExec("", SW_HIDE), 0u);
    EXPECT_EQ(WinExec(nullptr, SW_HIDE), 0u);
    // The earlier TakeShellLaunches emptied the record, so this covers just the failed calls.
    EXPECT_TRUE(TakeShellLaunches().empty());
}

}  // namespace
}  // namespace marlevo::test
