// The UI thread's time for one second of the running main window: 16 inputs
// with their programs in the panes, 100 log entries arriving in that second,
// the status bar's refresh and the panes' tree passes on the virtual clock;
// once with the window shown (painting) and once headless (never shown).
#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <vector>

#include "app/MarlevoApp.h"
#include "core/LogEntry.h"
#include "core/MessageIds.h"
#include "core/RegisteredWindow.h"
#include "engine/TSInputContainer.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/core/TempFolder.h"
#include "tests/ui/panes/PaneSections.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "ui/frame/MainFrame.h"
#include "web/WebServer.h"

HINSTANCE MarlevoResources_app();

namespace {

constexpr int kInputs = 16;
constexpr int kPrograms = 4;
constexpr int kEntriesPerSecond = 100;
constexpr int kStepMs = 10;
constexpr int kSecondMs = 1000;

class BenchWinApp : public CWinApp {
public:
    BenchWinApp() : CWinApp("Marlevo") { SetRegistryKey("Korvadel"); }
};

std::vector<panetest::CTestProgram> Programs()
{
    std::vector<panetest::CTestProgram> programs;
    for (int p = 0; p < kPrograms; ++p) {
        panetest::CTestProgram program{p + 1, 0x100 + p * 0x20, 0x101 + p * 0x20, {}};
        program.streams.push_back({0x1B, program.pmtPid + 1, {}});
        program.streams.push_back({0x03, program.pmtPid + 2, {0x0A, 4, 'd', 'e', 'u', 0}});
        programs.push_back(std::move(program));
    }
    return programs;
}

class FrameBench {
public:
    explicit FrameBench(bool shown) : m_desktop(1024, 768), m_app(m_folder.Path().string() + "/")
    {
        CRegistryStore::Instance().Reset();
        KTStartToolkitWindows();
        AfxSetResourceHandle(MarlevoResources_app());
        m_app.WebServer().SetEndpoint("127.0.0.1", "0");
        panetest::AddFedInputs(m_app, kInputs, Programs());
        m_frame = std::make_unique<CMainFrame>(m_app);
        m_frame->LoadFrame();
        m_frame->MoveWindow(0, 0, 1024, 768);
        if (shown)
            m_frame->ShowWindow(SW_SHOWNORMAL);
        marlevo::testkit::PumpUntilIdle();
    }
    ~FrameBench()
    {
        m_frame.reset();
        ClearWindowSubscriptions();
        CRegistryStore::Instance().Reset();
    }

    // One second: the entries spread over it, the clock moved on in steps.
    void RunOneSecond()
    {
        for (int passed = 0; passed < kSecondMs; passed += kStepMs) {
            const int entries = kEntriesPerSecond * kStepMs / kSecondMs;
            for (int e = 0; e < entries; ++e)
                PostLogEntry(nullptr, UM_LOG_ENTRY, e % 2, -1, 0, 0, 0, "Input: %d Bitrate %d", e, passed);
            marlevo::testkit::HeadlessDesktop::AdvanceTime(kStepMs);
            marlevo::testkit::PumpUntilIdle();
        }
    }

private:
    marlevo::testkit::HeadlessDesktop m_desktop;
    BenchWinApp m_winApp;
    TempFolder m_folder;
    CMarlevoApp m_app;
    std::unique_ptr<CMainFrame> m_frame;
};

void BM_RunningWindowSecond(benchmark::State& state)
{
    FrameBench bench(state.range(0) != 0);
    for (auto _ : state)
        bench.RunOneSecond();
    state.SetLabel(state.range(0) != 0 ? "shown" : "headless");
}
BENCHMARK(BM_RunningWindowSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
