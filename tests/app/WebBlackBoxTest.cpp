// The built program's web interface as a black box: the program runs on the demo
// configuration in a folder of its own, with the content archive beside it as an
// installation has it, and a browser loads its operator page with Digest credentials.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "AppTestSupport.h"
#include "tests/TestFiles.h"
#include "tests/core/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using apptest::DailyLog;
using apptest::Quote;
using apptest::RunShell;

// One run serves every test of the suite: starting the program and a browser is slow.
class WebBlackBoxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const fs::path bin = plugintest::ProjectPluginRoot();
        if (!fs::exists(bin / "marlevo") || !fs::exists(bin / "wcontent.dat")) {
            s_skipReason = "the program or its content archive is not built";
            return;
        }
        if (RunShell("command -v chromium").empty()) {
            s_skipReason = "chromium is not installed (scripts/setup.sh installs it)";
            return;
        }
        s_folder = std::make_unique<TempFolder>();
        marlevo::testfiles::PlaceProgram(bin / "marlevo", s_folder->Path() / "marlevo");
        fs::copy_file(bin / "wcontent.dat", s_folder->Path() / "wcontent.dat");
        s_setUp = RunShell("python3 " + Quote(std::string(MARLEVO_SOURCE_DIR) + "/scripts/demo_config.py") + " " +
                           Quote(s_folder->Path().string()) + " " + Quote(Data().string()) +
                           " --seconds 6 --udp-port 5004 2>&1");
        s_settingsBefore = s_folder->Read("settings.ini");
        const std::string environment = "MARLEVO_COMMON_FILES=" + Quote(bin.string()) +
                                        " XDG_RUNTIME_DIR=" + Quote(s_folder->Path().string()) + " ";
        RunShell(environment + "bash " + Quote(std::string(MARLEVO_SOURCE_DIR) + "/tests/app/web_blackbox_run.sh") +
                 " " + Quote(s_folder->Path().string()));
    }

    static void TearDownTestSuite() { s_folder.reset(); }

    void SetUp() override
    {
        if (!s_skipReason.empty())
            GTEST_SKIP() << s_skipReason;
        ASSERT_TRUE(s_folder);
        ASSERT_TRUE(fs::exists(Data() / "stream.ts")) << s_setUp;
    }

    static fs::path Data() { return s_folder->Path() / "data"; }
    static std::string Read(const std::string& name) { return s_folder->Read(name); }
    static std::string Diagnostics()
    {
        return "\nstderr:\n" + Read("stderr.txt").substr(0, 4000) + "\nconsole:\n" + Read("console.txt").substr(0, 4000);
    }

    static inline std::unique_ptr<TempFolder> s_folder;
    static inline std::string s_skipReason;
    static inline std::string s_setUp;
    static inline std::string s_settingsBefore;
};

TEST_F(WebBlackBoxTest, TheOperatorPageLoadsWithDigestCredentialsAndDrivesTheJsonApi)
{
    const std::string verdict = Read("page-check.txt");
    EXPECT_NE(verdict.find("ok=True"), std::string::npos) << verdict << Diagnostics();
    EXPECT_EQ(verdict.find("digest_requests=0"), std::string::npos) << verdict;
    EXPECT_EQ(Read("exit-code.txt"), "0\n") << Diagnostics();
}

TEST_F(WebBlackBoxTest, ExportAnswersTheLevelTableAsASheet)
{
    EXPECT_EQ(Read("export-status.txt").rfind("200 application/vnd.ms-excel", 0), 0u) << Read("export-status.txt");
    const std::string sheet = Read("export.xls");
    EXPECT_EQ(sheet.rfind("Output ID\tOutput\tOutput Device\tPID\tName\tLanguage\tLevel (dB)\r\n", 0), 0u) << sheet;
    // The page set the MP2 track to -2; the AC-3 track keeps the configured +3.
    EXPECT_NE(sheet.find("\t258\tMarlevo Demo eng\teng\t-2\r\n"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("\t259\tMarlevo Demo deu AC3\tdeu\t3\r\n"), std::string::npos) << sheet;
}

TEST_F(WebBlackBoxTest, PathsKeepTheFormThePersonWroteThroughARun)
{
    // The program saves its settings when it stops; the log folder stays as written.
    const std::string settings = Read("settings.ini");
    EXPECT_NE(settings.find("OutputPath=" + (Data() / "Logs").string() + "\r\n"), std::string::npos) << settings;
    EXPECT_EQ(settings.find('\\'), std::string::npos) << settings;
    for (const char* file : {"Config/Inputs.xml", "Config/Outputs.xml"})
        EXPECT_EQ(Read(file).find('\\'), std::string::npos) << file << ":\n" << Read(file);
    // Log lines name files the way the host does.
    const std::string log = DailyLog((Data() / "Logs").string());
    EXPECT_NE(log.find((Data() / "Recordings").string() + "/demo-"), std::string::npos) << log;
    EXPECT_EQ(log.find('\\'), std::string::npos) << log;
}

}  // namespace
