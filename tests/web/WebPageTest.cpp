// The operator page of the built content archive in headless Chromium.
#include "tests/web/WebServerFixture.h"

using namespace webtest;

namespace {

TEST_F(WebServerTest, OperatorPageListsTheDemoAlcAndSetsItsLevel)
{
    if (RunCommand("command -v chromium").exitCode != 0)
        GTEST_SKIP() << "chromium is not installed (scripts/setup.sh installs it)";
    StartServer(FakeUsersStore::load_result::missing, {}, BuiltArchive());
    const RunResult page =
        RunCommand("timeout 90 python3 " + ShellQuote(SourceDir() + "/tests/web/page_check.py") + " " + std::to_string(Port()));
    EXPECT_EQ(page.exitCode, 0) << page.output;
    EXPECT_EQ(m_demo.alc.levels.at(101), -9);
}

}  // namespace
