// The crash report, in a forked child that makes the application object (which
// installs the report) and then meets a fatal signal: one report file in the
// configuration folder's "Log" with name, version, message, signal and stack,
// and the child still ends as the signal ends it (or, where a sanitizer
// handled the signal before, with the sanitizer's report); a report folder
// that cannot be written leaves no file and changes nothing else.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/MarlevoApp.h"
#include "tests/core/TempFolder.h"

namespace crash_report_test {

namespace {

namespace fs = std::filesystem;

struct CCrashCase {
    const char* name;
    int signal;
    bool writableFolder;
};

const CCrashCase kCases[] = {
    {"SegmentationFault", SIGSEGV, true},
    {"Abort", SIGABRT, true},
    {"SegmentationFaultFolderNotWritable", SIGSEGV, false},
    {"AbortFolderNotWritable", SIGABRT, false},
};

// Whether a handler (a sanitizer's) met the signal before the report was installed.
bool HandledBefore(int signal)
{
    struct sigaction current = {};
    sigaction(signal, nullptr, &current);
    if ((current.sa_flags & SA_SIGINFO) != 0)
        return current.sa_sigaction != nullptr;
    return current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN;
}

std::vector<fs::path> ReportsUnder(const fs::path& folder)
{
    std::vector<fs::path> reports;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().rfind("crash-", 0) == 0)
            reports.push_back(entry.path());
    return reports;
}

class CrashReportTest : public ::testing::TestWithParam<CCrashCase> {};

TEST_P(CrashReportTest, LeavesOneReportAndEndsAsTheSignalEndsIt)
{
    const CCrashCase& test = GetParam();
    TempFolder folder;
    if (!test.writableFolder)
        folder.Write("Log", "a file where the report folder would be");
    const std::string errors = folder.File("stderr.txt");
    const bool chained = HandledBefore(test.signal);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDERR_FILENO);
        CMarlevoApp app(folder.Folder());
        raise(test.signal);
        _exit(0);  // the signal did not end the child
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    if (chained) {
        EXPECT_NE(folder.Read("stderr.txt").find("Sanitizer"), std::string::npos)
            << "the sanitizer's report as before:\n" << folder.Read("stderr.txt");
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    } else {
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), test.signal);
    }

    const std::vector<fs::path> reports = ReportsUnder(folder.Path());
    if (!test.writableFolder) {
        EXPECT_TRUE(reports.empty());
        EXPECT_EQ(folder.Read("Log"), "a file where the report folder would be");
        return;
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].parent_path(), folder.Path() / "Log");
    std::ifstream in(reports[0]);
    const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string signalLine = "Signal: " + std::to_string(test.signal) + " (" +
                                   (test.signal == SIGSEGV ? "SIGSEGV" : "SIGABRT") + ")\n";
    for (const std::string& line : {std::string("Marlevo 2.1.18.1\n"),
                                    std::string("Marlevo has encountered a problem and needs to close.\n"), signalLine,
                                    "Process: " + std::to_string(child) + "\n"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "in:\n" << report;
    const size_t stack = report.find("Stack:\n");
    ASSERT_NE(stack, std::string::npos) << report;
    EXPECT_GT(report.size(), stack + 8) << "at least one stack line:\n" << report;
    EXPECT_EQ(report.find("http"), std::string::npos) << "no web site to send it to";
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashReportTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace crash_report_test
