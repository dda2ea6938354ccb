// Files of the content archive through curl: types, gzip variants, include codes, paths.
#include <mutex>

#include "tests/processors/LogCapture.h"
#include "tests/web/WebServerFixture.h"

using namespace webtest;

namespace {

bool HasHeader(const HttpAnswer& a, const std::string& line)
{
    return a.headers.find(line + "\r\n") != std::string::npos;
}

TEST_F(WebServerTest, RootServesIndexWithVersionInsertedBeforeTheTag)
{
    StartServer();
    const HttpAnswer a = Curl(Port(), "/");
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, "<html><body>v2.1.18.1<!--#embed versionstr --></body></html>");
    EXPECT_TRUE(HasHeader(a, "Content-Type: text/html;charset=UTF-8"));
    EXPECT_TRUE(HasHeader(a, "Content-Length: " + std::to_string(a.body.size())));
    EXPECT_EQ(a.headers.rfind("HTTP/1.0 200 OK\r\n", 0), 0u);
}

TEST_F(WebServerTest, GzipVariantServedUnexpandedWhenAccepted)
{
    StartServer();
    const HttpAnswer zipped = Curl(Port(), "/app.js", "--compressed");
    EXPECT_EQ(zipped.status, 200);
    EXPECT_EQ(zipped.body, "var zipped = 1; // <!--#embed versionstr -->\n");  // curl inflated it
    EXPECT_TRUE(HasHeader(zipped, "Content-Encoding: gzip"));
    EXPECT_TRUE(HasHeader(zipped, "Content-Type: text/javascript;charset=UTF-8"));
    const HttpAnswer plain = Curl(Port(), "/app.js");
    EXPECT_EQ(plain.body, "var plain = 1; // 2.1.18.1<!--#embed versionstr -->\n");
    EXPECT_EQ(plain.headers.find("Content-Encoding"), std::string::npos);
}

TEST_F(WebServerTest, StyleSheetNeverUsesGzipVariant)
{
    StartServer();
    const HttpAnswer a = Curl(Port(), "/style.css", "--compressed");
    EXPECT_EQ(a.body, "/* 2.1.18.1<!--#embed versionstr --> */ body{}\n");
    EXPECT_TRUE(HasHeader(a, "Content-Type: text/css;charset=UTF-8"));
}

TEST_F(WebServerTest, NamesMatchInAnyCaseButTypesDoNot)
{
    StartServer();
    const HttpAnswer upper = Curl(Port(), "/INDEX.HTML");
    EXPECT_EQ(upper.status, 200);
    EXPECT_TRUE(HasHeader(upper, "Content-Type: text/plain;charset=UTF-8"));
    const HttpAnswer png = Curl(Port(), "/a%20b.png?x=1");
    EXPECT_EQ(png.status, 200);
    EXPECT_TRUE(HasHeader(png, "Content-Type: image/png"));
    EXPECT_EQ(png.body.size(), 8u);
    EXPECT_EQ(Curl(Port(), "/missing.html").status, 404);
}

TEST_F(WebServerTest, MalformedAndUnknownIncludeTagsStayAsTheyAre)
{
    StartServer();
    EXPECT_EQ(Curl(Port(), "/tags.html").body, "A<!--#embed unknown -->B<!--#embed-->C<!--#embed versionstr D");
    EXPECT_EQ(Curl(Port(), "/nested.html").body, "<!--#embed 2.1.18.1<!--#embed versionstr -->");
}

struct PathCase {
    const char* name;
    const char* target;
    int status;
};

class PathChecks : public WebServerTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathChecks, AnswerOnTheDecodedPath)
{
    StartServer();
    EXPECT_EQ(Curl(Port(), GetParam().target).status, GetParam().status) << GetParam().target;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathChecks,
    ::testing::Values(PathCase{"BadEscape", "/a%2", 400}, PathCase{"BadHexEscape", "/a%zz.png", 400},
                      PathCase{"DotDot", "/x/../index.html", 400}, PathCase{"EncodedDotDot", "/x/%2e%2e/index.html", 400},
                      PathCase{"Htpasswd", "/.htpasswd", 400}, PathCase{"HtpasswdUpper", "/.HTPASSWD", 400},
                      PathCase{"EncodedHtpasswd", "/%2EHtPasswd", 400},
                      PathCase{"HtpasswdInsideAName", "/site.htpasswd", 400},
                      PathCase{"HtpasswdInsideANameUpper", "/sub/Backup.HTPASSWD", 400}, PathCase{"DotSegment", "/sub/.git/config", 400},
                      PathCase{"EncodedNul", "/index.html%00.png", 400}, PathCase{"EncodedNewline", "/a%0ab", 400},
                      PathCase{"DotDotInQueryIsFine", "/index.html?x=../y", 200},
                      PathCase{"DotInQueryIsFine", "/index.html?f=.htpasswd", 200},
                      PathCase{"EncodedQuestionMarkStaysInPath", "/index.html%3Fx=1", 404},
                      PathCase{"JsonUpperCaseIsNoPage", "/JSON.HTM", 404}, PathCase{"ExportPage", "/export.xls", 200}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebServerTest, ExportPageAnswersTheLevelTableAsASheet)
{
    StartServer();
    {
        std::lock_guard guard(m_demo.engine.lock);  // the I/O thread reads it under this lock
        m_demo.alc.levels[101] = -4;
    }
    const HttpAnswer a = Curl(Port(), "/export.xls");
    EXPECT_EQ(a.status, 200);
    // Names from the broadcast go in as they are; a tab in one would split its cell.
    EXPECT_EQ(a.body, "Output ID\tOutput\tOutput Device\tPID\tName\tLanguage\tLevel (dB)\r\n"
                      "5\tStudio out\tUDP\t101\tNews <b>24</b>\tunk\t-4\r\n"
                      "5\tStudio out\tUDP\t102\tNews <b>24</b> deu AC3\tdeu\t3\r\n");
    EXPECT_TRUE(HasHeader(a, "Content-Type: application/vnd.ms-excel;charset=ISO-8859-1"));
    EXPECT_TRUE(HasHeader(a, "Cache-Control: no-cache"));
    EXPECT_TRUE(HasHeader(a, "Pragma: no-cache"));
}

TEST_F(WebServerTest, MissingArchiveAnswers404ButPagesWork)
{
    StartServer(FakeUsersStore::load_result::missing, {}, m_dir.file("nothing.dat"));
    EXPECT_EQ(Curl(Port(), "/index.html").status, 404);
    EXPECT_EQ(Curl(Port(), "/export.xls").status, 200);
}

struct UnopenableCase {
    const char* name;
    const char* file;     // written into the folder when not empty
    const char* content;
    const char* reason;
};

class UnopenableArchive : public WebServerTest, public ::testing::WithParamInterface<UnopenableCase> {};

// The operator learns at start which archive failed and why, once, not per request.
TEST_P(UnopenableArchive, IsLoggedOnceWithItsPathAndReason)
{
    const std::string path = m_dir.file("wcontent.dat");
    if (*GetParam().file != 0)
        m_dir.write(GetParam().file, GetParam().content);
    CLogCapture log;
    StartServer(FakeUsersStore::load_result::missing, {}, path);
    EXPECT_EQ(Curl(Port(), "/").status, 404);
    EXPECT_EQ(Curl(Port(), "/app.js").status, 404);
    int mentions = 0;
    for (const std::string& entry : log.Entries()) {
        if (entry.find("content archive cannot be opened") == std::string::npos)
            continue;
        ++mentions;
        EXPECT_NE(entry.find(path + ": " + GetParam().reason), std::string::npos) << entry;
    }
    EXPECT_EQ(mentions, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Archive, UnopenableArchive,
    ::testing::Values(UnopenableCase{"Missing", "", "", "No such file or directory"},
                      UnopenableCase{"NotAZip", "wcontent.dat", "plain text, no archive", "not a zip archive"},
                      UnopenableCase{"AFolder", "wcontent.dat/inside", "x", "a folder, not a file"}),
    [](const auto& info) { return std::string(info.param.name); });

// The server is handed its archive's path in the platform's backslash form; the zip
// library only understands the host's.
TEST_F(WebServerTest, ArchivePathInBackslashFormServesPages)
{
    std::string archive = MakeTestArchive();
    for (char& c : archive) {
        if (c == '/')
            c = '\\';
    }
    CLogCapture log;
    StartServer(FakeUsersStore::load_result::missing, {}, archive);
    EXPECT_EQ(Curl(Port(), "/").status, 200);
    for (const std::string& entry : log.Entries())
        EXPECT_EQ(entry.find("content archive"), std::string::npos) << entry;
}

TEST_F(WebServerTest, WrongArchivePasswordAnswers404)
{
    m_dir.write("index.html", "secret page");
    RunCommand("cd " + ShellQuote(m_dir.path()) + " && zip -q -P other-password other.dat index.html");
    StartServer(FakeUsersStore::load_result::missing, {}, m_dir.file("other.dat"));
    EXPECT_EQ(Curl(Port(), "/index.html").status, 404);
}

TEST_F(WebServerTest, BuiltContentArchiveOpensWithTheServersPassword)
{
    StartServer(FakeUsersStore::load_result::missing, {}, BuiltArchive());
    const HttpAnswer page = Curl(Port(), "/", "--compressed");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("2.1.18.1<!--#embed versionstr -->"), std::string::npos);
    const HttpAnswer script = Curl(Port(), "/app.js", "--compressed");
    EXPECT_EQ(script.status, 200);
    EXPECT_TRUE(HasHeader(script, "Content-Encoding: gzip"));
    EXPECT_NE(script.body.find("getALCSetup"), std::string::npos);
}

}  // namespace
