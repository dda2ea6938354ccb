/*
 * Starts and stops the web interface and supplies the content of its generated pages. Start reads
 * the users, builds a fresh site, fills it with users, pages and the include code, and last
 * creates the thread that sits in the listener's run loop. Stopping posts a stop to that loop and
 * waits for the thread, but leaves the site object in place until the next Start or the
 * destructor. A failure to listen is logged and leaves no site behind.
 */
#include "web/WebServer.h"

#include <exception>

#include "core/AppSettings.h"
#include "core/ExecutableFolder.h"
#include "core/LogEntry.h"
#include "web/ArchivePassword.h"
#include "web/JsonApi.h"
#include "web/WebSite.h"

namespace http::server {

namespace {

constexpr char kVersion[] = "2.1.18.1";
constexpr char kRealm[] = "Marlevo Remote Interface";
// 30 polls of 100 ms give about 3 seconds of polling before StopAndWait falls back to a wait
// without limit.
constexpr int kStopPolls = 30;
constexpr DWORD kStopPollMs = 100;

// `detail` follows `text` with nothing between them, so a text that takes one ends in ": ".
void LogWeb(int level, const char* text, const std::string& detail = std::string())
{
    PostLogEntry(nullptr, UM_LOG_ENTRY, level, -1, -1, 0, 0, "Web interface: %s%s", text, detail.c_str());
}

}  // namespace

CWebServer::CWebServer(std::unique_ptr<IWebUsersStore> usersStore) : m_usersStore(std::move(usersStore))
{
}

CWebServer::~CWebServer()
{
    // The thread has to end before the site goes, because its handlers work on the site and on
    // members of this object.
    Stop();
    m_site.reset();
    if (m_usersRead)
        SaveUsers();
    FreeUsers();
}

void CWebServer::SetEndpoint(const std::string& address, const std::string& port)
{
    m_address = address;
    m_port = port;
}

void CWebServer::SetContentPath(const std::string& path)
{
    m_contentPath = path;
}

unsigned short CWebServer::LocalPort() const
{
    return m_site ? m_site->Listener().local_port() : 0;
}

void CWebServer::LoadUsers()
{
    FreeUsers();
    m_usersRead = true;
    m_usersUnreadable = false;
    m_usersMissing = false;
    if (!m_usersStore)
        return;
    std::string why;
    switch (m_usersStore->Load(m_users, why)) {
    case IWebUsersStore::load_result::read:
        if (m_users.empty())
            LogWeb(0, "the users file lists no user; no credentials are asked");
        break;
    case IWebUsersStore::load_result::missing:
        m_usersMissing = true;
        LogWeb(0, "no users file; no credentials are asked");
        break;
    case IWebUsersStore::load_result::unreadable:
        // A store may have filled part of the list before it failed; none of those entries may
        // count.
        m_users.clear();
        m_usersUnreadable = true;
        LogWeb(1, "the users file can't be used, every request is refused: ", why);
        break;
    }
}

// Nothing changes the list while the system runs, so a file that was read
// already holds it, together with what reading passed over (comments, a user
// without a name, a permission without its PID): it is left as the operator
// wrote it, and so is a file that could not be used. Only a missing file is
// created, unless one was put there meanwhile.
void CWebServer::SaveUsers()
{
    if (!m_usersStore || !m_usersMissing)
        return;
    // The second look reads into a list of its own, so m_users still holds what is to be written.
    std::vector<WebUser> present;
    std::string why;
    if (m_usersStore->Load(present, why) == IWebUsersStore::load_result::missing)
        m_usersStore->Save(m_users);
}

void CWebServer::FreeUsers()
{
    m_users.clear();
}

BOOL CWebServer::Start()
{
    // A restart ends the old thread first: the resets below destroy the site and empty the cache
    // that its handlers use.
    if (m_site)
        StopAndWait();
    LoadUsers();
    m_site.reset();
    m_setupCache = alc_setup_cache{};  // another engine may be attached by now
    const std::string address = m_address.empty() ? AppSettings().m_webServerAddress : m_address;
    const std::string port = m_port.empty() ? AppSettings().m_webServerPort : m_port;
    const std::string content = m_contentPath.empty() ? ExecutableFolder() + "wcontent.dat" : m_contentPath;
    try {
        m_site = std::make_unique<cWebSite>(address, port, content);
    } catch (const std::exception& error) {
        LogWeb(1, "can't listen: ", error.what());
        return FALSE;
    }
    // Not fatal: registered pages are answered before the archive is consulted, so they work
    // without it.
    if (!m_site->Handler().has_archive())
        LogWeb(1, "content archive cannot be opened, pages are not served: ",
               m_site->Handler().archive_path() + ": " + m_site->Handler().archive_error());
    m_site->SetRealm(kRealm);
    m_site->SetClosed(m_usersUnreadable);
    for (const WebUser& user : m_users)
        m_site->AddUser(user.username, user.password);
    m_site->SetArchivePassword(WebArchivePassword());
    m_site->AddInclude("versionstr", [this] { return IncludeVersion(); });
    m_site->AddPage("/json.htm", [this] { return PageJson(); });
    m_site->AddPage("/export.xls", [this] { return PageExportXls(); });

    // Set before the thread exists. Set afterwards, it could overwrite the 0 of a thread that has
    // already ended, and StopAndWait would poll its full time for nothing.
    m_running = 1;
    m_ioThread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &CWebServer::IoThread, this, 0, nullptr));
    if (!m_ioThread)
        m_running = 0;
    return m_ioThread != nullptr;
}

BOOL CWebServer::Stop()
{
    // The site outlives a stop, so a second Stop also returns TRUE; FALSE means that there is no
    // site.
    if (!m_site)
        return FALSE;
    StopAndWait();
    return TRUE;
}

void CWebServer::StopAndWait()
{
    m_site->Listener().post_stop();
    for (int i = 0; i < kStopPolls && m_running; ++i)
        Sleep(kStopPollMs);
    if (m_ioThread) {
        // The site is destroyed after this; a handler still running must finish first.
        if (m_running)
            WaitForSingleObject(m_ioThread, INFINITE);
        CloseHandle(m_ioThread);
        m_ioThread = nullptr;
    }
}

unsigned __stdcall CWebServer::IoThread(void* self)
{
    auto* server = static_cast<CWebServer*>(self);
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    // A normal return of run() ends the loop. A standard exception is logged and run() is entered
    // again, so one failed request does not end the service.
    for (;;) {
        try {
            server->m_site->Listener().run();
            break;
        } catch (const std::exception& error) {
            LogWeb(1, "request processing failed: ", error.what());
        }
    }
    // The last use of `server`: once the flag reads 0, StopAndWait no longer waits and the object
    // may be destroyed.
    server->m_running = 0;
    return 0;
}

const char* CWebServer::IncludeVersion()
{
    // The member keeps the text alive after the return; the pointer holds until the next page or
    // include function overwrites it.
    m_pageResult = kVersion;
    return m_pageResult.c_str();
}

const char* CWebServer::PageJson()
{
    m_pageResult = RunJsonCommand(m_engine, *m_site, &m_setupCache);
    return m_pageResult.c_str();
}

const char* CWebServer::PageExportXls()
{
    m_pageResult = ExportLevelSheet(m_engine);
    return m_pageResult.c_str();
}

}  // namespace http::server
