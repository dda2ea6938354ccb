// The users file of the web interface, read and written by the real server: users
// and permissions survive a run, a file that was read is kept as written, a missing
// file opens the interface and is created at shut-down, a file that can't be used
// closes the interface and is kept.
#include <gtest/gtest.h>

#include "tests/web/WebServerFixture.h"
#include "tests/web/WebTestSupport.h"
#include "web/WebServer.h"
#include "web/WebUsersFile.h"

namespace webtest {
namespace {

using http::server::CWebUsersFile;
using http::server::IWebUsersStore;
using http::server::WebUser;

std::string ReadText(const std::string& path)
{
    return RunCommand("cat " + ShellQuote(path)).output;
}

std::string Xpath(const std::string& path, const std::string& expression)
{
    std::string value =
        RunCommand("xmllint --xpath " + ShellQuote(expression) + " " + ShellQuote(path) + " 2>/dev/null").output;
    if (!value.empty() && value.back() == '\n')
        value.pop_back();
    return value;
}

class WebUsersFileTest : public ::testing::Test {
protected:
    std::string UsersPath() const { return m_dir.file("Config/webserver.xml"); }

    unsigned short StartServer()
    {
        m_server = std::make_unique<http::server::CWebServer>(std::make_unique<CWebUsersFile>(UsersPath()));
        m_server->SetEndpoint("127.0.0.1", "0");
        m_server->SetContentPath(m_dir.file("absent-wcontent.dat"));
        m_server->SetAudioLevelEngine(&m_demo.engine);
        EXPECT_TRUE(m_server->Start());
        return m_server->LocalPort();
    }

    TempDir m_dir;
    DemoEngine m_demo;
    std::unique_ptr<http::server::CWebServer> m_server;
};

TEST_F(WebUsersFileTest, UsersAndPermissionsReadAsWritten)
{
    RunCommand("mkdir -p " + ShellQuote(m_dir.file("Config")));
    m_dir.write("Config/webserver.xml",
                "<ReredivaRirazidoz><Users>"
                "<User><Username>operator</Username><Password>se cr&amp;et</Password>"
                "<Permission><SourceID>1</SourceID><PID>256</PID></Permission>"
                "<Permission><PID>300</PID><SourceID>2</SourceID></Permission>"
                "<Permission><SourceID>3</SourceID></Permission></User>"
                "<User><Password>nameless</Password></User>"
                "<User><Username>guest</Username></User>"
                "</Users><User><Username>outside</Username></User></ReredivaRirazidoz>");
    CWebUsersFile file(UsersPath());
    std::vector<WebUser> users;
    std::string why;
    ASSERT_EQ(file.Load(users, why), IWebUsersStore::load_result::read);
    ASSERT_EQ(users.size(), 2u) << "a user without name and one outside Users are not read";
    EXPECT_EQ(users[0].username, "operator");
    EXPECT_EQ(users[0].password, "se cr&et");
    ASSERT_EQ(users[0].permissions.size(), 2u) << "a permission without PID is dropped";
    EXPECT_EQ(users[0].permissions[1].source_id, 2);
    EXPECT_EQ(users[0].permissions[1].pid, 300);
    EXPECT_EQ(users[1].username, "guest");
    EXPECT_EQ(users[1].password, "") << "no Password element: empty";

    ASSERT_TRUE(file.Save(users));
    EXPECT_EQ(Xpath(UsersPath(), "string(/ReredivaRirazidoz/Users/User[1]/Password)"), "se cr&et");
    EXPECT_EQ(Xpath(UsersPath(), "count(//Permission)"), "2");
    EXPECT_EQ(Xpath(UsersPath(), "string(/ReredivaRirazidoz/Users/User[2]/Password)"), "");
    std::vector<WebUser> again;
    ASSERT_EQ(file.Load(again, why), IWebUsersStore::load_result::read);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].permissions.size(), 2u);
}

TEST_F(WebUsersFileTest, TheServerAsksTheFilesUsersForCredentials)
{
    CWebUsersFile seed(UsersPath());
    ASSERT_TRUE(seed.Save({WebUser{"operator", "pa:ss", {}}, WebUser{"guest", "", {}}}));
    const unsigned short port = StartServer();
    EXPECT_EQ(Curl(port, "/json.htm").status, 401);
    EXPECT_EQ(Curl(port, "/json.htm", "-u 'operator:pa:ss'").status, 200);
    EXPECT_EQ(Curl(port, "/json.htm", "-u operator:wrong").status, 401);
    EXPECT_EQ(Curl(port, "/json.htm", "-u guest:").status, 200) << "an empty stored password";
    EXPECT_EQ(Curl(port, "/json.htm", "--digest -u 'operator:pa:ss'").status, 200);
}

TEST_F(WebUsersFileTest, NoFileOpensTheInterfaceAndIsCreatedAtShutDown)
{
    const unsigned short port = StartServer();
    EXPECT_EQ(Curl(port, "/json.htm").status, 200);
    m_server.reset();
    EXPECT_EQ(Xpath(UsersPath(), "count(/ReredivaRirazidoz/Users)"), "1");
    EXPECT_EQ(Xpath(UsersPath(), "count(//User)"), "0");
}

TEST_F(WebUsersFileTest, AFileThatWasReadIsKeptAsTheOperatorWroteIt)
{
    RunCommand("mkdir -p " + ShellQuote(m_dir.file("Config")));
    const std::string text =
        "<ReredivaRirazidoz>\r\n<!-- the night shift -->\r\n<Users>\r\n"
        "<User><Username>operator</Username><Password>pa:ss</Password>"
        "<Permission><SourceID>3</SourceID></Permission></User>\r\n"
        "<User><Password>name still to come</Password></User>\r\n"
        "</Users>\r\n</ReredivaRirazidoz>\r\n";
    m_dir.write("Config/webserver.xml", text);
    const unsigned short port = StartServer();
    EXPECT_EQ(Curl(port, "/json.htm").status, 401);
    EXPECT_EQ(Curl(port, "/json.htm", "-u 'operator:pa:ss'").status, 200);
    m_server.reset();
    EXPECT_EQ(ReadText(UsersPath()), text) << "comment, nameless user and PID-less permission kept";
}

TEST_F(WebUsersFileTest, AFilePutThereWhileRunningIsKept)
{
    const unsigned short port = StartServer();
    EXPECT_EQ(Curl(port, "/json.htm").status, 200);
    RunCommand("mkdir -p " + ShellQuote(m_dir.file("Config")));
    const std::string text = "<ReredivaRirazidoz><Users><User><Username>new</Username></User></Users></ReredivaRirazidoz>";
    m_dir.write("Config/webserver.xml", text);
    m_server.reset();
    EXPECT_EQ(ReadText(UsersPath()), text);
}

TEST_F(WebUsersFileTest, AFileThatCannotBeUsedClosesTheInterfaceAndIsKept)
{
    const std::string broken[] = {
        "<ReredivaRirazidoz><Users><User><Username>x</Username></Users>",  // not well-formed
        "<Other><Users/></Other>",                                          // another root
        "<ReredivaRirazidoz><User/></ReredivaRirazidoz>",                  // no Users
    };
    RunCommand("mkdir -p " + ShellQuote(m_dir.file("Config")));
    for (const std::string& text : broken) {
        m_dir.write("Config/webserver.xml", text);
        std::vector<WebUser> users;
        std::string why;
        EXPECT_EQ(CWebUsersFile(UsersPath()).Load(users, why), IWebUsersStore::load_result::unreadable) << text;
        EXPECT_NE(why.find("webserver.xml"), std::string::npos) << why;
        const unsigned short port = StartServer();
        EXPECT_EQ(Curl(port, "/json.htm").status, 401) << text;
        m_server.reset();
        EXPECT_EQ(ReadText(UsersPath()), text) << "left for the operator to mend";
    }
}

}  // namespace
}  // namespace webtest
