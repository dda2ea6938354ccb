// The operator page of the built content archive in headless Chromium.
#include <mutex>

#include "tests/web/WebServerFixture.h"

using namespace webtest;
using http::server::WebUser;

namespace {

struct PageCase {
    const char* name;
    bool withUsers;
    const char* options;  // of page_check.py
    const char* why;
};

const PageCase kPageCases[] = {
    {"OpenSite", false, "", "no users file: the site asks no credentials"},
    {"BrowserLogin", true, " --user operator --password 'pa:ss word'",
     "the browser answers the server's challenge itself"},
    {"CredentialsInTheUrl", true, " --user operator --password 'pa:ss word' --in-url",
     "opened as http://operator:...@host/, as kiosks are set up: requests go to the page's origin"},
};

class OperatorPageTest : public WebServerTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(OperatorPageTest, ListsTheDemoAlcAndSetsItsLevel)
{
    if (RunCommand("command -v chromium").exitCode != 0)
        GTEST_SKIP() << "chromium is not installed (scripts/setup.sh installs it)";
    const PageCase& page = GetParam();
    if (page.withUsers)
        StartServer(FakeUsersStore::load_result::read, {WebUser{"operator", "pa:ss word", {}}}, BuiltArchive());
    else
        StartServer(FakeUsersStore::load_result::missing, {}, BuiltArchive());
    const RunResult run = RunCommand("timeout 90 python3 " + ShellQuote(SourceDir() + "/tests/web/page_check.py") +
                                     " " + std::to_string(Port()) + page.options);
    EXPECT_EQ(run.exitCode, 0) << page.why << "\n" << run.output;
    std::lock_guard guard(m_demo.engine.lock);  // the I/O thread wrote it under this lock
    EXPECT_EQ(m_demo.alc.levels.at(101), -9) << page.why;
}

INSTANTIATE_TEST_SUITE_P(Forms, OperatorPageTest, ::testing::ValuesIn(kPageCases),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

}  // namespace
