// Starts a CWebServer on 127.0.0.1 with a free port for one test.
#pragma once

#include <gtest/gtest.h>

#include "tests/web/WebTestSupport.h"
#include "web/WebSite.h"

namespace webtest {

class WebServerTest : public ::testing::Test {
protected:
    // A small archive: index.html with the version include, app.js with a gzip variant,
    // style.css with an include, "a b.png", and pages for the include edge cases.
    std::string MakeTestArchive();
    void StartServer(FakeUsersStore::load_result usersResult = FakeUsersStore::load_result::missing,
                     std::vector<http::server::WebUser> users = {}, std::string archive = std::string());
    unsigned short Port() const { return m_port; }

    TempDir m_dir;
    DemoEngine m_demo;
    std::shared_ptr<std::vector<std::vector<http::server::WebUser>>> m_saved;
    std::unique_ptr<http::server::CWebServer> m_server;
    unsigned short m_port = 0;
};

}  // namespace webtest
