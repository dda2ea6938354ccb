// The web interface object: reads the users, builds the site with its pages and include
// code, and runs the one I/O thread on which all network work and request handling run.
// Thread contract: Start, Stop and destruction on the UI thread; everything else on the
// I/O thread. The running flag is the only state both touch while the thread runs.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "web/JsonApi.h"
#include "web/WebUser.h"
#include "web/WebUsersStore.h"

namespace http::server {

class cWebSite;
class IAudioLevelEngine;

class CWebServer {
public:
    explicit CWebServer(std::unique_ptr<IWebUsersStore> usersStore);
    ~CWebServer();
    CWebServer(const CWebServer&) = delete;
    CWebServer& operator=(const CWebServer&) = delete;

    BOOL Start();
    BOOL Stop();

    void LoadUsers();
    void SaveUsers();
    void FreeUsers();

    const char* IncludeVersion();
    const char* PageJson();
    const char* PageExportXls();

    // Set before Start. The product listens where the settings say and serves the
    // archive beside the executable; tests point these elsewhere.
    void SetEndpoint(const std::string& address, const std::string& port);
    void SetContentPath(const std::string& path);
    void SetAudioLevelEngine(IAudioLevelEngine* engine) { m_engine = engine; }

    unsigned short LocalPort() const;
    cWebSite* Site() { return m_site.get(); }
    const std::vector<WebUser>& Users() const { return m_users; }

private:
    static unsigned __stdcall IoThread(void* self);
    void StopAndWait();

    HANDLE m_ioThread = nullptr;
    std::atomic<int> m_running{0};
    std::unique_ptr<cWebSite> m_site;
    std::vector<WebUser> m_users;
    std::string m_pageResult;
    alc_setup_cache m_setupCache;  // I/O thread; emptied with each start

    std::unique_ptr<IWebUsersStore> m_usersStore;
    bool m_usersRead = false;
    bool m_usersUnreadable = false;
    bool m_usersMissing = false;  // no users file when they were last read
    IAudioLevelEngine* m_engine = nullptr;
    std::string m_address;
    std::string m_port;
    std::string m_contentPath;
};


}  // namespace http::server
