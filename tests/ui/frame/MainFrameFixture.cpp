/*
 * Builds and takes down the surroundings of a main-window test and gives the tests their means of
 * driving it. The constructor empties the process-wide state, replaces the processor query and
 * makes the workspace and the application; MakeFrame then creates the window on top of them, and
 * the destructor undoes it all in an order that respects who refers to whom. Tests move time with
 * Advance, which dispatches messages after each small step. A load set with SetMachineLoad reaches
 * the frame through the replaced query, and WindowTree turns the live windows into rows a test can
 * compare.
 */
#include "MainFrameFixture.h"

#include <chrono>

#include "app/Pinger.h"
#include "core/AppSettings.h"
#include "core/RegisteredWindow.h"
#include "engine/DVBOutputContainer.h"
#include "tests/plugins/PluginTestSupport.h"
#include "platform/base/SystemProfile.h"
#include "platform/base/VirtualModules.h"
#include "platform/com/ComBase.h"
#include "platform/registry/RegistryStore.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTShadowWnd.h"
#include "web/WebServer.h"

HINSTANCE MarlevoResources_app();

namespace frametest {

namespace {

constexpr int kClockStepMs = 10;
constexpr auto kPingPeriod = std::chrono::milliseconds(10);

using PerformanceRecord = SYSTEM_PROCESSOR_PERFORMANCE_INFORMATION;

// The replaced processor query: every call, each processor spends 100 units,
// the set percentage of them busy in user time and the rest idle (kernel
// time includes idle time, as the system reports it).
std::atomic<int> g_loadPercent{0};
// Running totals that carry on from test to test. A load is worked out from the growth between two
// calls, so the starting values do not matter, but the percentage must stay within 0 to 100 or a
// total would run backwards.
std::atomic<int64_t> g_idleSum{0};
std::atomic<int64_t> g_userSum{0};

NTSTATUS PinnedNtQuery(SYSTEM_INFORMATION_CLASS informationClass, LPVOID information, ULONG length,
                       ULONG* returnLength)
{
    // Other kinds of information are refused, since this function stands in for the whole export
    // while a test runs.
    if (informationClass != SystemProcessorPerformanceInformation)
        return STATUS_INVALID_INFO_CLASS;
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    const auto bytes = static_cast<ULONG>(system.dwNumberOfProcessors * sizeof(PerformanceRecord));
    // A buffer too small for every processor is refused before the totals move.
    if (bytes > length)
        return STATUS_INFO_LENGTH_MISMATCH;
    const int percent = g_loadPercent.load();
    // The atomic += yields the new total. At 37 percent a call adds 63 idle and 37 user units;
    // kernel time repeats the idle 63, so kernel plus user grows by 100, of which 37 is busy.
    const int64_t idle = g_idleSum += 100 - percent;
    const int64_t user = g_userSum += percent;
    auto* records = static_cast<PerformanceRecord*>(information);
    for (DWORD i = 0; i < system.dwNumberOfProcessors; ++i) {
        records[i] = PerformanceRecord{};
        records[i].IdleTime.QuadPart = idle;
        records[i].KernelTime.QuadPart = idle;
        records[i].UserTime.QuadPart = user;
    }
    *returnLength = bytes;
    return STATUS_SUCCESS;
}

FARPROC AsQueryExport(CCpuMeter::QueryFunction function)
{
    using Untyped = void (*)();
    // The cast goes by way of void (*)(), which GCC's function-cast warning accepts. The pointer
    // must be cast back to its real signature before it is called.
    return reinterpret_cast<FARPROC>(reinterpret_cast<Untyped>(function));
}

std::string FolderWithSeparator(const TempFolder& folder)
{
    return folder.Path().string() + "/";
}

// Walks the tree depth first, filing each window before its children, so among equal ids the outer
// window precedes those inside it. MapWindowPoints treats the rectangle as two points and moves
// both corners from screen to frame coordinates.
void CollectWindows(HWND parent, HWND frame, std::multimap<int, WindowRow>& rows)
{
    for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        WindowRow row;
        // Looks only at the permanent map, so no temporary object is made; a window without an
        // object keeps an empty class name.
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

MainFrameFixture::MainFrameFixture(int dpi, CSize screen)
    : m_screen(screen), m_desktop(screen.cx, screen.cy, dpi), m_settingsBefore(AppSettings())
{
    // Emptied before the workspace is made, so no look or layout from an earlier test is found.
    CRegistryStore::Instance().Reset();
    // The window starts from the toolkit's own look, as the program does: a
    // look an earlier test left current would lay out its ribbon and panes.
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager::DestroyCurrent(FALSE);
    ClearWindowSubscriptions();
    AfxSetResourceHandle(MarlevoResources_app());
    plugintest::SetCommonFilesDir(plugintest::TestPluginRoot("scripted"));
    // The load is a global that outlives the fixture, so each test starts it from zero.
    SetMachineLoad(0);
    RegisterVirtualExport("ntdll.dll", "NtQuerySystemInformation", AsQueryExport(&PinnedNtQuery));
    m_workspace = std::make_unique<CountingShell>();
    EXPECT_TRUE(m_workspace->PrepareUserInterface());
    CAppSettings& settings = AppSettings();
    settings.m_saveToDisk = 1;
    settings.m_outputPath = m_folder.Path().string();
    // Automatic start and the backup pings are off here; a test that wants them sets them before
    // MakeFrame.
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
    // The application is stopped while the frame still exists. The frame was constructed with a
    // reference to the application, so it is destroyed first, and the workspace's pointer to it is
    // cleared straight after.
    if (m_app)
        m_app->StopAll();
    m_frame.reset();
    m_workspace->m_pMainWnd = nullptr;
    ClearWindowSubscriptions();
    m_app.reset();
    m_workspace.reset();
    // Restored after the application and the workspace are gone, so a change they make while
    // closing does not last.
    AppSettings() = m_settingsBefore;
    RegisterVirtualExport("ntdll.dll", "NtQuerySystemInformation", AsQueryExport(&NtQuerySystemInformation));
    ::OleUninitialize();  // the shell's OLE of this test
    MSG stale;  // the closed window's quit message must not reach the next test
    while (::PeekMessageA(&stale, nullptr, 0, 0, PM_REMOVE)) {
    }
    CRegistryStore::Instance().Reset();
}

void MainFrameFixture::AddPluginOutput(int id, const std::string& name)
{
    // The output is completed before the lock is taken, which then covers only the append. Id 3
    // writes to capture-3.ts, while all outputs of a test share calls.log.
    auto output = std::make_unique<CDVBOutputContainer>(name.c_str(), id);
    output->m_outputType = 1;
    output->m_sourceInputId = -1;
    output->m_pluginName = "Capture Output";
    plugintest::SetText(output->m_parameters.szLastTSFile, m_folder.File("capture-" + std::to_string(id) + ".ts"));
    plugintest::SetText(output->m_parameters.szIPAddress, m_folder.File("calls.log"));
    CLockHold lock(m_app->ListsLock());
    m_app->Outputs().push_back(std::move(output));
}

std::unique_ptr<CPinger> MainFrameFixture::SilentPinger()
{
    return std::make_unique<CPinger>(std::make_unique<SilentHosts>(), kPingPeriod);
}

void MainFrameFixture::MakeFrame()
{
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(MakeFrameWith([this](CMarlevoApp& app) { return std::make_unique<CMainFrame>(app, SilentPinger()); }));
}

bool MainFrameFixture::MakeFrameWith(const std::function<std::unique_ptr<CMainFrame>(CMarlevoApp&)>& make)
{
    // Stored before loading, so that after a false return the test can still inspect the frame.
    m_frame = make(*m_app);
    if (!m_frame->LoadFrame())
        return false;
    m_frame->MoveWindow(0, 0, m_screen.cx, m_screen.cy);
    m_workspace->PresentMainWindow(*m_frame);
    marlevo::testkit::PumpUntilIdle();
    return true;
}

void MainFrameFixture::SetMachineLoad(int percent)
{
    g_loadPercent = percent;
}

void Translated()
{
    MSG message;
    // The limit ends the loop even if handlers keep posting new messages. A message taken by the
    // pre-translation is not dispatched again.
    for (int count = 0; count < 10000 && ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count) {
        if (AfxPreTranslateMessage(&message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    marlevo::testkit::PumpUntilIdle();
}

CRect PopupScreenArea(const CKTPopupMenu& popup)
{
    CRect area;
    popup.GetWindowRect(area);
    if (CKTShadowWnd* shadow = popup.GetShadowWindow(); shadow != nullptr && shadow->GetSafeHwnd() != nullptr &&
                                                        shadow->IsWindowVisible()) {
        CRect cast;
        shadow->GetWindowRect(cast);
        // The union spans both windows: a popup from 100 to 300 with a shadow from 104 to 304
        // gives 100 to 304.
        area.UnionRect(area, cast);
    }
    return area;
}

void MainFrameFixture::Advance(int milliseconds)
{
    // Time moves in whole steps, so 15 ms becomes 20. Pumping after each step lets timers fire
    // near their due time instead of all at the end.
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
