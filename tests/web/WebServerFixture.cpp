#include "tests/web/WebServerFixture.h"

namespace webtest {

std::string WebServerTest::MakeTestArchive()
{
    m_dir.write("index.html", "<html><body>v<!--#embed versionstr --></body></html>");
    m_dir.write("app.js", "var plain = 1; // <!--#embed versionstr -->\n");
    m_dir.write("app.js.gz.src", "var zipped = 1; // <!--#embed versionstr -->\n");
    RunCommand("cd " + ShellQuote(m_dir.path()) + " && gzip -n -c app.js.gz.src > app.js.gz");
    m_dir.write("style.css", "/* <!--#embed versionstr --> */ body{}\n");
    m_dir.write("style.css.gz", "never served");
    m_dir.write("a b.png", std::string("\x89PNG\r\n\x1a\n", 8));
    m_dir.write("tags.html", "A<!--#embed unknown -->B<!--#embed-->C<!--#embed versionstr D");
    m_dir.write("nested.html", "<!--#embed <!--#embed versionstr -->");
    const std::string archive = m_dir.file("wcontent.dat");
    MakeArchive(m_dir, {"index.html", "app.js", "app.js.gz", "style.css", "style.css.gz", "a b.png", "tags.html",
                        "nested.html"},
                archive);
    return archive;
}

void WebServerTest::StartServer(FakeUsersStore::load_result usersResult, std::vector<http::server::WebUser> users,
                                std::string archive)
{
    auto store = std::make_unique<FakeUsersStore>();
    store->result = usersResult;
    store->users = std::move(users);
    m_saved = store->saved;
    m_server = std::make_unique<http::server::CWebServer>(std::move(store));
    m_server->SetEndpoint("127.0.0.1", "0");
    m_server->SetContentPath(archive.empty() ? MakeTestArchive() : archive);
    m_server->SetAudioLevelEngine(&m_demo.engine);
    ASSERT_TRUE(m_server->Start());
    m_port = m_server->LocalPort();
    ASSERT_NE(m_port, 0);
}

}  // namespace webtest
