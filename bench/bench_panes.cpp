// The inputs pane's tree pass over 64 inputs of 20 programs with 8 streams
// each: a pass that rebuilds every input's programs (after a PSI change) and
// the pass every two seconds that only updates the input items in place.
#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <vector>

#include "app/MarlevoApp.h"
#include "engine/TSInputContainer.h"
#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/core/TempFolder.h"
#include "tests/ui/panes/PaneSections.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "ui/frame/MonitorView.h"
#include "ui/panes/InputBar.h"

// Builds a docked pane over generated inputs and times its tree refresh in two ways, with and
// without a rebuild requested before each pass. Both benchmarks construct the same fixture outside
// the timed loop: it fills the application with inputs, creates the frame and the pane, and pumps
// the pending messages, so that the loop measures the refresh and not the setup. The fixture's
// parts depend on one another, so their order of construction and teardown matters.
HINSTANCE MarlevoResources_app();

namespace {

constexpr int kInputs = 64;
constexpr int kPrograms = 20;
constexpr int kStreams = 8;

class BenchWinApp : public CWinApp {
public:
    BenchWinApp() : CWinApp("Marlevo") {}
};

std::vector<panetest::CTestProgram> ManyPrograms()
{
    std::vector<panetest::CTestProgram> programs;
    for (int p = 0; p < kPrograms; ++p) {
        // PIDs step by 0x20 per program, which leaves room for the PMT and the 8 streams: program
        // 1 has 0x100 and 0x101 to 0x108, program 2 starts at 0x120. The third value equals the
        // PID of the first stream.
        panetest::CTestProgram program{p + 1, 0x100 + p * 0x20, 0x101 + p * 0x20, {}};
        for (int s = 0; s < kStreams; ++s) {
            const int pid = program.pmtPid + 1 + s;
            if (s == 0)
                program.streams.push_back({0x1B, pid, {}});
            else if (s < 5)
                program.streams.push_back({0x03, pid, {0x0A, 4, 'd', 'e', 'u', 0}});
            else
                program.streams.push_back({0x06, pid, {0x0A, 4, 'e', 'n', 'g', 0, s == 5 ? uint8_t(0x6A) : uint8_t(0x59), 0}});
        }
        programs.push_back(std::move(program));
    }
    return programs;
}

// The pane docked in a frame on a headless desktop, over 64 filled inputs.
class PaneBench {
public:
    PaneBench() : m_desktop(800, 600), m_app(m_folder.Path().string() + "/")
    {
        CRegistryStore::Instance().Reset();
        AfxSetResourceHandle(MarlevoResources_app());
        panetest::AddFedInputs(m_app, kInputs, ManyPrograms());
        m_bar = std::make_unique<CInputBar>(m_app);
        m_frame = new CKTFrameWnd;
        m_frame->Create(nullptr, "Marlevo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 500));
        m_frame->EnableDockSides(CBRS_ALIGN_ANY);
        m_bar->CreatePaneSized("Inputs", m_frame, CSize(300, 500), TRUE, 32805,
                               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_LEFT);
        m_bar->EnableDocking(CBRS_ALIGN_ANY);
        m_view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), m_frame, AFX_IDW_PANE_FIRST);
        m_bar->DockAtFrameSide(CBRS_ALIGN_LEFT);
        m_frame->RecalcLayout();
        marlevo::testkit::PumpUntilIdle();
    }
    ~PaneBench()
    {
        // The frame's window goes first, while the pane object docked in it still exists; the pane
        // is released after it.
        if (::IsWindow(m_frame->GetSafeHwnd()))
            m_frame->DestroyWindow();
        m_bar.reset();
        CRegistryStore::Instance().Reset();
    }
    CInputBar& Bar() { return *m_bar; }

private:
    // Members are built in this order and destroyed in reverse: the desktop outlasts the others,
    // and the folder must exist before m_app takes its path.
    marlevo::testkit::HeadlessDesktop m_desktop;
    BenchWinApp m_winApp;
    TempFolder m_folder;
    CMarlevoApp m_app;
    std::unique_ptr<CInputBar> m_bar;
    CMonitorView m_view;
    CKTFrameWnd* m_frame = nullptr;
};

void BM_InputTreePassRebuilding(benchmark::State& state)
{
    PaneBench bench;
    for (auto _ : state) {
        bench.Bar().RequestRebuild();
        bench.Bar().RefreshTree();
    }
    // Counts programs, 64 * 20 = 1280 a pass, where the in-place benchmark counts inputs.
    state.SetItemsProcessed(state.iterations() * kInputs * kPrograms);
}
BENCHMARK(BM_InputTreePassRebuilding)->Unit(benchmark::kMillisecond);

void BM_InputTreePassInPlace(benchmark::State& state)
{
    PaneBench bench;
    // The requested rebuild is done here, untimed, so the loop measures only passes without one.
    bench.Bar().RequestRebuild();
    bench.Bar().RefreshTree();
    for (auto _ : state)
        bench.Bar().RefreshTree();
    state.SetItemsProcessed(state.iterations() * kInputs);
}
BENCHMARK(BM_InputTreePassInPlace)->Unit(benchmark::kMicrosecond);

}  // namespace
