#include "MainFrameFixture.h"

#include <chrono>

#include "app/Pinger.h"
#include "core/AppSettings.h"
#include "core/RegisteredWindow.h"
#include "platform/registry/RegistryStore.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "web/WebServer.h"

HINSTANCE MarlevoResources_app();

namespace frametest {

namespace {

constexpr int kClockStepMs = 10;
constexpr auto kPingPeriod = std::chrono::milliseconds(10);

std::string FolderWithSeparator(const TempFolder& folder)
{
    return folder.Path().string() + "/";
}

void CollectWindows(HWND parent, HWND frame, std::multimap<int, WindowRow>& rows)
{
    for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        WindowRow row;
        if (CWnd* object = CWnd::FromHandlePermanent(child))
            row.className = object->GetRuntimeClass()->m_lpszClassName;
        char text[256] = {};
        ::GetWindowTextA(child, text, sizeof text);
        row.caption = text;
        ::GetWindowRect(child, row.rect);
        ::MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(static_cast<RECT*>(&row.rect)), 2);
        row.visible = (::GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) != 0;
        rows.emplace(::GetDlgCtrlID(child), row);
        CollectWindows(child, frame, rows);
    }
}

}  // namespace

MainFrameFixture::MainFrameFixture()
{
    CRegistryStore::Instance().Reset();
    ClearWindowSubscriptions();
    KTInstallFrameHooks();
    AfxSetResourceHandle(MarlevoResources_app());
    m_workspace = std::make_unique<CKTWorkspace>();
    m_workspace->SetRegistryBase("Settings");
    CAppSettings& settings = AppSettings();
    settings.m_saveToDisk = 1;
    settings.m_outputPath = m_folder.Path().string();
    settings.m_autoStartInputDevice = 0;
    settings.m_multicastEnabled = 0;
    settings.m_backupUsePING = 0;
    settings.m_backupPingHosts.clear();
    m_app = std::make_unique<CMarlevoApp>(FolderWithSeparator(m_folder));
    m_app->WebServer().SetEndpoint("127.0.0.1", "0");
    m_app->WebServer().SetContentPath(m_folder.File("absent-wcontent.dat"));
}

MainFrameFixture::~MainFrameFixture()
{
    if (m_app)
        m_app->StopAll();
    m_frame.reset();
    m_winApp.m_pMainWnd = nullptr;
    ClearWindowSubscriptions();
    m_app.reset();
    m_workspace.reset();
    AppSettings().m_saveToDisk = 0;
    AppSettings().m_backupUsePING = 0;
    MSG stale;  // the closed window's quit message must not reach the next test
    while (::PeekMessageA(&stale, nullptr, 0, 0, PM_REMOVE)) {
    }
    CRegistryStore::Instance().Reset();
}

std::unique_ptr<CPinger> MainFrameFixture::SilentPinger()
{
    return std::make_unique<CPinger>(std::make_unique<SilentHosts>(), kPingPeriod);
}

void MainFrameFixture::MakeFrame()
{
    ASSERT_TRUE(MakeFrameWith([this](CMarlevoApp& app) { return std::make_unique<CMainFrame>(app, SilentPinger()); }));
}

bool MainFrameFixture::MakeFrameWith(const std::function<std::unique_ptr<CMainFrame>(CMarlevoApp&)>& make)
{
    m_frame = make(*m_app);
    if (!m_frame->LoadFrame())
        return false;
    m_winApp.m_pMainWnd = m_frame.get();
    m_frame->MoveWindow(0, 0, kScreenWidth, kScreenHeight);
    m_frame->RecalcLayout();
    marlevo::testkit::PumpUntilIdle();
    return true;
}

void MainFrameFixture::Advance(int milliseconds)
{
    for (int passed = 0; passed < milliseconds; passed += kClockStepMs) {
        marlevo::testkit::HeadlessDesktop::AdvanceTime(kClockStepMs);
        marlevo::testkit::PumpUntilIdle();
    }
}

std::multimap<int, WindowRow> MainFrameFixture::WindowTree() const
{
    std::multimap<int, WindowRow> rows;
    CollectWindows(m_frame->GetSafeHwnd(), m_frame->GetSafeHwnd(), rows);
    return rows;
}

}  // namespace frametest
