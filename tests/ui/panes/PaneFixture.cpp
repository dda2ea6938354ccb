/*
 * Builds both panes in a real frame on a headless desktop and drives them through window messages,
 * as an operator's actions would. The add functions put containers into the application's lists
 * under its lock but leave the trees alone, so a test refreshes a tree before looking for the new
 * item. Commands return after the messages they cause are handled. A modal dialog reports its idle
 * state to the frame, which runs the next queued step, so steps must be queued before the command
 * that opens the dialog.
 */
#include "PaneFixture.h"

#include <chrono>
#include <mutex>

#include "core/RegisteredWindow.h"
#include "engine/DVBOutputContainer.h"
#include "engine/TSInputContainer.h"
#include "platform/afxwin/CCmdUI.h"
#include "platform/afxframe/AfxFrameRes.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/engine/MemorySource.h"
#include "tests/plugins/PluginTestSupport.h"

// Declared outside the namespace on purpose: inside panetest it would name a different function
// and fail to link.
HINSTANCE MarlevoResources_app();

namespace panetest {

namespace {

constexpr int kFrameWidth = 760;
constexpr int kFrameHeight = 440;
// Wide and tall enough for the widest settings dialog (the subtitle generator's).
constexpr int kDesktopWidth = 1200;
constexpr int kDesktopHeight = 540;
// Two panes of this width take 640 of the frame's 760 pixels and leave at most 120 for the view
// between them.
constexpr int kPaneWidth = 320;
constexpr UINT kInputPaneId = 32805;
constexpr UINT kOutputPaneId = 32806;
constexpr int kOpeningPackets = 50;
// An hour, far longer than a test runs, so an input that receives nothing is not declared lost.
constexpr int kNeverLostSeconds = 3600;
// Virtual time added per pass of the clock thread, which sleeps about 1 ms in between; a wait of
// 1000 ms is over after 100 passes.
constexpr DWORD kClockStepMs = 10;
constexpr DWORD kPaneStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

std::vector<uint8_t> NullPackets(int count)
{
    std::vector<uint8_t> packets;
    for (int i = 0; i < count; ++i) {
        // A transport packet on the null PID 0x1FFF, payload only, with the continuity counter in
        // the low four bits: packet 16 wraps to 0 and gets 0x10 again. The bytes not listed are
        // zero.
        const uint8_t packet[188] = {0x47, 0x1F, 0xFF, static_cast<uint8_t>(0x10 | (i & 0x0F))};
        packets.insert(packets.end(), packet, packet + sizeof packet);
    }
    return packets;
}

std::string FolderWithSeparator(const TempFolder& folder)
{
    return folder.Path().string() + "/";
}

}  // namespace

// The thread starts inside the initialiser and reads m_stop at once, so m_stop must stay declared
// before m_thread.
CClockRunner::CClockRunner()
    : m_thread([this] {
          while (!m_stop.load()) {
              marlevo::testkit::HeadlessDesktop::AdvanceTime(kClockStepMs);
              std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
      })
{
}

CClockRunner::~CClockRunner()
{
    // The flag has to be set before the join, or the join would wait forever; destroying the
    // thread unjoined would end the process.
    m_stop = true;
    m_thread.join();
}

LRESULT CScriptedFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A modal dialog sends WM_ENTERIDLE to its owner once its message queue is empty, so the
    // dialog is up and waiting when a step runs.
    if (message != WM_ENTERIDLE || wParam != MSGF_DIALOGBOX)
        return CKTFrameWnd::WindowProc(message, wParam, lParam);
    HWND dialog = reinterpret_cast<HWND>(lParam);
    // Cancelling keeps an unplanned dialog from blocking the test for good; the count lets the
    // test fail on it afterwards.
    if (steps.empty()) {
        ++unexpected;
        ::EndDialog(dialog, IDCANCEL);
        return 0;
    }
    // The step leaves the queue before it runs, because it may open another dialog or pump
    // messages. That re-enters this function, which must then find the following step and not this
    // one.
    auto step = std::move(steps.front());
    steps.pop_front();
    step(dialog);
    return 0;
}

void SetText(HWND dialog, int id, const std::string& text)
{
    ::SetDlgItemTextA(dialog, id, text.c_str());
}

// Sends the click notification straight to the dialog and returns when it has been handled. The
// button's own state is not consulted, so a disabled button would be pressed too.
void Press(HWND dialog, int id)
{
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void ExpectDialogMatchesGolden(HWND dialog, const std::string& name, int tolerance)
{
    CRect window;
    ::GetWindowRect(dialog, &window);
    ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    marlevo::testkit::PixelCanvas canvas(window.Width(), window.Height());
    // The DC of the whole screen, so the copy starts at the window's screen position: a dialog at
    // (100, 50) is read from there and lands at (0, 0) on the canvas.
    HDC screen = ::GetDC(nullptr);
    ASSERT_TRUE(::BitBlt(canvas.dc(), 0, 0, window.Width(), window.Height(), screen, window.left, window.top, SRCCOPY));
    ::ReleaseDC(nullptr, screen);
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/panes/golden/" + name + ".png", tolerance, name));
}

CPluginFolder::CPluginFolder()
{
    // The reset comes first, since it would also wipe a folder set before it.
    CRegistryStore::Instance().Reset();
    plugintest::SetCommonFilesDir(plugintest::TestPluginRoot("scripted"));
}

PaneFixture::PaneFixture() : PaneFixture(CSize(kDesktopWidth, kDesktopHeight)) {}

// The members are built in declaration order, and the application needs the folder and the plug-in
// registry entries ready before it.
PaneFixture::PaneFixture(CSize screen)
    : m_desktop(screen.cx, screen.cy), m_app(FolderWithSeparator(m_folder))
{
    // Resources are loaded through this handle, so it is set before any window is created.
    AfxSetResourceHandle(MarlevoResources_app());
    m_inputBar = std::make_unique<CInputBar>(m_app);
    m_frame = new CScriptedFrame;
    const CRect rect(0, 0, kFrameWidth, kFrameHeight);
    EXPECT_TRUE(m_frame->Create(nullptr, "Marlevo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect));
    EXPECT_TRUE(m_frame->EnableDockSides(CBRS_ALIGN_ANY));
    m_outputBar = std::make_unique<COutputBar>(m_app);
    EXPECT_TRUE(m_inputBar->CreatePaneSized("Inputs", m_frame, CSize(kPaneWidth, rect.Height()), TRUE, kInputPaneId,
                                            kPaneStyle | CBRS_LEFT));
    EXPECT_TRUE(m_outputBar->CreatePaneSized("Outputs", m_frame, CSize(kPaneWidth, rect.Height()), TRUE,
                                             kOutputPaneId, kPaneStyle | CBRS_RIGHT));
    m_inputBar->EnableDocking(CBRS_ALIGN_ANY);
    m_outputBar->EnableDocking(CBRS_ALIGN_ANY);
    // The size is a placeholder: the child with this id receives the area the docked panes leave,
    // once RecalcLayout has run.
    EXPECT_TRUE(m_view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), m_frame, AFX_IDW_PANE_FIRST));
    EXPECT_TRUE(m_inputBar->DockAtFrameSide(CBRS_ALIGN_LEFT));
    EXPECT_TRUE(m_outputBar->DockAtFrameSide(CBRS_ALIGN_RIGHT));
    m_frame->RecalcLayout();
    marlevo::testkit::PumpUntilIdle();
}

// Threads stop first, while the windows they were given still exist; then the frame goes, then the
// pane objects.
PaneFixture::~PaneFixture()
{
    m_app.StopAll();
    {
        CLockHold lock(m_app.ListsLock());
        for (auto& input : m_app.Inputs())
            if (input->HasThread())
                input->StopThread();
    }
    if (::IsWindow(m_frame->GetSafeHwnd()))
        m_frame->DestroyWindow();
    m_inputBar.reset();
    m_outputBar.reset();
    ClearWindowSubscriptions();
    // The store is a singleton that outlives the fixture, so it is emptied for the next test.
    CRegistryStore::Instance().Reset();
}

CTSInputContainer& PaneFixture::AddInput(int id, const std::string& name)
{
    CLockHold lock(m_app.ListsLock());
    auto input = std::make_unique<CTSInputContainer>(nullptr, name.c_str());
    input->m_id = id;
    // Taken before the move empties the pointer. It stays valid as the list grows, because the
    // list holds pointers and the container itself does not move.
    CTSInputContainer& added = *input;
    m_app.Inputs().push_back(std::move(input));
    return added;
}

CTSInputContainer& PaneFixture::AddPluginInput(int id, const std::string& name, const std::string& script)
{
    const std::string stream = m_folder.File("stream.ts");
    const std::vector<uint8_t> packets = NullPackets(kOpeningPackets);
    plugintest::WriteFileBytes(stream, std::vector<unsigned char>(packets.begin(), packets.end()));
    CTSInputContainer& input = AddInput(id, name);
    input.m_pluginName = "Scripted Input";
    CInputSettings settings = input.Settings();
    settings.inputLostTimeoutS = kNeverLostSeconds;
    input.SetSettings(settings);
    plugintest::SetText(input.m_deviceParameters.szLastTSFile, stream);
    // The device parameters serve as carriers for the scripted plug-in: this one holds the script,
    // and szIPAddress below holds the path of the call log.
    plugintest::SetText(input.m_deviceParameters.szLastChannel, script);
    plugintest::SetText(input.m_deviceParameters.szIPAddress, m_folder.File("calls.log"));
    return input;
}

CDVBOutputContainer& PaneFixture::AddPluginOutput(int id, const std::string& name, int sourceId)
{
    CDVBOutputContainer& output = AddOutput(id, name, 1, sourceId);
    output.m_pluginName = "Capture Output";
    // The id is part of the name, so outputs 2 and 3 capture to capture-2.ts and capture-3.ts,
    // while all share one calls.log.
    plugintest::SetText(output.m_parameters.szLastTSFile, m_folder.File("capture-" + std::to_string(id) + ".ts"));
    plugintest::SetText(output.m_parameters.szIPAddress, m_folder.File("calls.log"));
    return output;
}

void PaneFixture::Run(CTSInputContainer& input)
{
    // Null packets to open on, then a live feed that pauses; the input is not
    // declared lost while a test looks at it.
    auto source = std::make_unique<CMemorySource>(NullPackets(kOpeningPackets));
    source->SetLive(true);
    CInputSettings settings = input.Settings();
    settings.inputLostTimeoutS = kNeverLostSeconds;
    input.SetSettings(settings);
    // A failed assertion leaves just this function; the calling test goes on.
    ASSERT_EQ(input.Open(m_frame->GetSafeHwnd(), std::move(source), false), 1);
    ASSERT_TRUE(input.StartThread(m_frame->GetSafeHwnd()));
}

CDVBOutputContainer& PaneFixture::AddOutput(int id, const std::string& name, int type, int sourceId)
{
    CLockHold lock(m_app.ListsLock());
    auto output = std::make_unique<CDVBOutputContainer>(name.c_str(), id);
    output->m_outputType = type;
    output->m_sourceInputId = sourceId;
    CDVBOutputContainer& added = *output;
    m_app.Outputs().push_back(std::move(output));
    return added;
}

void PaneFixture::Command(CWnd& pane, UINT id)
{
    pane.SendMessage(WM_COMMAND, id, 0);
    marlevo::testkit::PumpUntilIdle();
}

namespace {

// Records what an update handler asks for instead of changing a menu or button.
struct CProbe : CCmdUI {
    bool enabled = false;
    int check = 0;
    void Enable(BOOL on) override { enabled = on != FALSE; }
    void SetCheck(int value) override { check = value; }
};

}  // namespace

bool PaneFixture::IsEnabled(CCmdTarget& pane, UINT id)
{
    CProbe probe;
    probe.m_nID = id;
    // FALSE means a missing handler does not touch the probe, so such a command reads as disabled
    // and unchecked.
    probe.DoUpdate(&pane, FALSE);
    return probe.enabled;
}

bool PaneFixture::IsChecked(CCmdTarget& pane, UINT id)
{
    CProbe probe;
    probe.m_nID = id;
    probe.DoUpdate(&pane, FALSE);
    return probe.check == 1;
}

std::vector<std::string> PaneFixture::ChildTexts(CTreeCtrlEx& tree, HTREEITEM item)
{
    std::vector<std::string> texts;
    for (HTREEITEM child = tree.GetChildItem(item); child != nullptr; child = tree.GetNextSiblingItem(child))
        texts.push_back(static_cast<const char*>(tree.GetItemText(child)));
    return texts;
}

std::string PaneFixture::Text(CTreeCtrlEx& tree, HTREEITEM item)
{
    return static_cast<const char*>(tree.GetItemText(item));
}

int PaneFixture::Image(CTreeCtrlEx& tree, HTREEITEM item)
{
    int image = -1;
    int selected = -1;
    tree.GetItemImage(item, image, selected);
    return image;
}

}  // namespace panetest
