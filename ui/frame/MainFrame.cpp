/*
 * Builds the main window and switches its looks. LoadFrame leads to OnCreate, which creates the
 * view, ribbon, status bar and panes in turn, gives up at the first failure, and then docks the
 * panes, applies the stored look, sets up the log file and starts the services. The log model
 * inside m_logBar serves the log file set-up, and the input and output panes share the one
 * processing queue. OnApplicationLook serves both start-up and the operator's later choice, and
 * stores the id for the next run.
 */
#include "ui/frame/MainFrame.h"

#include "app/MarlevoApp.h"
#include "app/Pinger.h"
#include "core/AppSettings.h"
#include "core/LogEntry.h"
#include "core/MessageIds.h"
#include "core/RegisteredWindow.h"
#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "toolkit/docking/KTTabbedControlBar.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/themes/KTVisualManager2010.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"
#include "toolkit/themes/KTWinXPVisualManager.h"
#include "ui/frame/ApplicationLooks.h"

namespace {

constexpr int kPaneIconSize = 16;
constexpr int kSmallIconSize = 16;
constexpr int kLargeIconSize = 32;
constexpr int kPaneIconsInitial = 4;
constexpr int kPaneIconsGrow = 4;
constexpr DWORD kPaneStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_GRIPPER;
constexpr DWORD kRegularTabs = 0x20;
constexpr DWORD kPaneAbilities = 0x0F;  // float, auto-hide, resize, close
constexpr const char* kLookValue = "ApplicationLook";

}  // namespace

CMainFrame::CMainFrame(CMarlevoApp& app) : CMainFrame(app, std::make_unique<CPinger>()) {}

// ReadStoredLook is called while the object is still being built. It may use no member declared
// after m_look, such as m_processing, because those do not exist yet.
CMainFrame::CMainFrame(CMarlevoApp& app, std::unique_ptr<CPinger> pinger, CLogModel::Clock logClock)
    : m_app(app),
      m_logBar(app.Settings(), &app, std::move(logClock)),
      m_inputBar(app),
      m_outputBar(app),
      m_pinger(std::move(pinger)),
      m_look(static_cast<UINT>(ReadStoredLook()))
{
}

CMainFrame::~CMainFrame()
{
    // The pinger is stopped first because its slot calls into this object from another thread.
    StopPinger();
    m_cpuMeter.Release();
    // The window is destroyed in the destructor's body, while the members still exist, so messages
    // sent during the destruction find them alive. IsWindow covers a handle whose window has
    // already gone.
    if (CWnd::GetSafeHwnd() != nullptr && ::IsWindow(CWnd::GetSafeHwnd()))
        DestroyWindow();
}

int CMainFrame::ReadStoredLook() const
{
    CKTWorkspace* workspace = CurrentWorkspace();
    // Without a workspace there is nowhere to read from, and the default look is used.
    const int stored = workspace != nullptr ? workspace->ReadInt(kLookValue, kDefaultLookId) : kDefaultLookId;
    // A look this program does not know (a later version's, a damaged value) gives the default.
    return LookClassFor(static_cast<UINT>(stored)) != nullptr ? stored : static_cast<int>(kDefaultLookId);
}

bool CMainFrame::LoadFrame()
{
    // A second call is refused and leaves the existing window as it is.
    if (CWnd::GetSafeHwnd() != nullptr)
        return false;
    return CKTFrameWnd::LoadFrame(kFrameResource, kFrameStyle) != FALSE;
}

// The frame owns no cursor, icon or background of its class: the view and
// the bars cover the client area.
BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CKTFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    cs.lpszClass = AfxRegisterWndClass(0);
    return TRUE;
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The view gets each command first, and the frame sees only what the view does not handle. The
    // handle is tested because commands can be routed before the view is created.
    if (m_view.GetSafeHwnd() != nullptr && m_view.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CKTFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

const std::string& CMainFrame::LogFilePath()
{
    return m_logBar.List().Model().LogFile().Path();
}

// ---- creation ----------------------------------------------------------------------------------

BOOL CMainFrame::CreateFrameBase(LPCREATESTRUCT cs)
{
    return CKTFrameWnd::OnCreate(cs) != -1;
}

BOOL CMainFrame::CreateMonitorView()
{
    return m_view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, kViewId);
}


BOOL CMainFrame::CreateStatusBar()
{
    if (!m_statusBar.Create(this, kStatusBarId))
        return FALSE;
    // The elements are added once the bar has its window, so each addition also redoes the layout.
    FillStatusBar();
    return TRUE;
}

void CMainFrame::FillStatusBar()
{
    CStatusPanes& panes = m_statusBar;
    panes.AddTextPane(kStatusCpu, "CPU", "", "CPU");
    panes.AddProgressBar(kStatusCpuProgress, kCpuProgressSize, 100);
    panes.AddTextPane(kStatusCpuPercentage, "CPU Percentage", "100%", "CPU Percentage");
    panes.AddSeparator();
    // The first text is a placeholder until the status is refreshed. The width text reserves room
    // for three digits on each side, so 7/12 and 123/456 both fit without a new layout.
    panes.AddTextPane(kStatusActiveInputs, "Active Inputs: xxx/xxx", "Active Inputs: 888/888",
                      "Active Running Inputs");
    panes.AddSeparator();
    panes.AddTextPane(kStatusActiveServices, "Active Services: xxx/xxx", "Active Services: 888/888",
                      "Current Services Measurements");
    panes.AddSeparator();
    panes.AddTextPane(kStatusSelectedService, "Selected Service: ...",
                      "Selected Service:: xxx/xxx XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
                      "Current Selected Service");
}

BOOL CMainFrame::CreateInputsPane()
{
    if (!m_inputBar.CreatePane("Inputs", this, CRect(0, 0, kSidePaneSize, kSidePaneSize), TRUE, kInputsPaneId,
                               kPaneStyle | CBRS_LEFT | CBRS_FLOAT_MULTI, kRegularTabs, kPaneAbilities))
        return FALSE;
    ::SendMessage(m_inputBar.GetSafeHwnd(), WM_SETICON, ICON_SMALL,
                  reinterpret_cast<LPARAM>(m_paneIcons.ExtractIcon(0)));
    return TRUE;
}

BOOL CMainFrame::CreateOutputsPane()
{
    if (!m_outputBar.CreatePane("Outputs", this, CRect(0, 0, kSidePaneSize, kSidePaneSize), TRUE, kOutputsPaneId,
                                kPaneStyle | CBRS_RIGHT | CBRS_FLOAT_MULTI, kRegularTabs, kPaneAbilities))
        return FALSE;
    ::SendMessage(m_outputBar.GetSafeHwnd(), WM_SETICON, ICON_SMALL,
                  reinterpret_cast<LPARAM>(m_paneIcons.ExtractIcon(0)));
    return TRUE;
}

BOOL CMainFrame::CreateLogPane()
{
    return m_logBar.CreatePane("Log", this, CRect(0, 0, kLogPaneSize, kLogPaneSize), TRUE, kLogPaneId,
                               kPaneStyle | CBRS_BOTTOM, kRegularTabs, kPaneAbilities);
}

BOOL CMainFrame::CreatePanes()
{
    // The image list must be ready before the panes are created, because the input and output
    // panes take their icon from it. If the bitmap cannot be loaded the list stays empty and
    // creation goes on.
    m_paneIcons.Create(kPaneIconSize, kPaneIconSize, ILC_COLOR24 | ILC_MASK, kPaneIconsInitial, kPaneIconsGrow);
    CBitmap icons;
    // Add copies the picture into the list and makes the magenta pixels transparent, so the bitmap
    // object may delete its handle when this function ends.
    if (icons.Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(kPaneIcons))))
        m_paneIcons.Add(&icons, kPaneIconsMask);
    if (!CreateInputsPane() || !CreateOutputsPane() || !CreateLogPane())
        return FALSE;
    // Both panes get the same queue, which is how a command from either one waits for work begun
    // by the other or by the frame. This comes after all three panes exist.
    m_inputBar.SetProcessingQueue(&m_processing);
    m_outputBar.SetProcessingQueue(&m_processing);
    return TRUE;
}

void CMainFrame::DockPanes()
{
    // Docking is enabled on the frame and on each bar before any bar is docked; DockAtFrameSide
    // relies on both.
    EnableDockSides(CBRS_ALIGN_ANY);
    m_inputBar.EnableDocking(CBRS_ALIGN_ANY);
    m_outputBar.EnableDocking(CBRS_ALIGN_ANY);
    m_logBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableAutoHideSides(CBRS_ALIGN_ANY);
    m_inputBar.DockAtFrameSide(CBRS_ALIGN_LEFT);
    m_outputBar.DockAtFrameSide(CBRS_ALIGN_RIGHT);
    m_logBar.DockAtFrameSide(CBRS_ALIGN_BOTTOM);
}

void CMainFrame::SetFrameIcons()
{
    const HINSTANCE module = AfxGetResourceHandle();
    const auto load = [module](int size) {
        return reinterpret_cast<LPARAM>(
            ::LoadImageA(module, MAKEINTRESOURCE(kIconResource), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    };
    // The window class is registered without an icon, so both sizes are set on the window itself.
    SendMessage(WM_SETICON, ICON_SMALL, load(kSmallIconSize));
    SendMessage(WM_SETICON, ICON_BIG, load(kLargeIconSize));
}

void CMainFrame::SetUpLogFile()
{
    const CAppSettings& settings = m_app.Settings();
    CLogModel& model = m_logBar.List().Model();
    // With saving to disk switched off the folder is passed as an empty string. The time comes
    // from the model's clock rather than straight from the system.
    model.LogFile().SetFolder(settings.m_saveToDisk != 0 ? settings.m_outputPath : std::string(),
                              settings.m_newFileEveryday != 0, settings.m_clearLogFilesAfterDays, model.Now());
    if (!model.LogFile().Refusal().empty())
        PostLogEntry(nullptr, UM_LOG_ENTRY, 1, -1, 0, 0, 0, "%s", model.LogFile().Refusal().c_str());
}

void CMainFrame::LogAfterClose(const std::string& text)
{
    m_logBar.List().Model().WriteUnlistedError(text);
}

void CMainFrame::PostStartUpNotes()
{
    // Each text is passed as an argument to "%s", so a percent sign in a warning or note is not
    // read as a format.
    for (const std::string& warning : m_app.Settings().LoadWarnings())
        PostLogEntry(nullptr, UM_LOG_ENTRY, 1, -1, 0, 0, 0, "%s", warning.c_str());
    for (const std::string& note : m_app.StartUpNotes())
        PostLogEntry(nullptr, UM_LOG_ENTRY, 1, -1, 0, 0, 0, "%s", note.c_str());
}

// The web interface, the frame's subscription, the mirror, the pinger's
// slot and the automatic start.
void CMainFrame::StartServices()
{
    const CAppSettings& settings = m_app.Settings();
    // A web interface that fails to start is reported, and the remaining services still start.
    if (!m_app.StartWebInterface())
        m_app.ShowStartUpMessage("Unable to start Remote Web Interface", MB_OK);
    SubscribeWindowMessage(m_hWnd, kFrameNotify);
    if (settings.m_multicastEnabled != 0)
        m_app.OpenMirror();
    // The slot is connected before StartPingerWhenConfigured runs, so the first result already has
    // a receiver.
    m_pingerConnection = m_pinger->ResultSignalOf().connect([this](CPinger* pinger) { OnPingerResult(*pinger); });
    // The automatic start is left to a timer 2000 ms later, so window creation finishes first.
    if (settings.m_autoStartInputDevice != 0)
        SetTimer(kStartTimerId, kAutoStartDelayMs, nullptr);
    StartPingerWhenConfigured();
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    // Stored before anything else, so the handle is in place long before the pinger's thread can
    // need it.
    m_postTarget = m_hWnd;
    // The steps run from left to right and stop at the first failure; returning -1 makes Windows
    // abandon the window. A new step that needs an earlier window must come after it in this
    // chain.
    if (!CreateFrameBase(cs) || !CreateMonitorView() || !CreateRibbon() || !CreateStatusBar() ||
        !CreatePanes())
        return -1;
    DockPanes();
    PostStartUpNotes();
    // Applied only now because it lays out and redraws the bars created above. It also writes the
    // id back, so an unknown stored value is replaced by the default.
    OnApplicationLook(m_look);
    SetTimer(kStatusTimerId, kStatusPeriodMs, nullptr);
    if (m_app.Settings().m_disableScreenSaverAndPowerManagment != 0)
        DisableTimeOuts();
    UpdateStatusBar();
    SetFrameIcons();
    SetUpLogFile();
    StartServices();
    return 0;
}

// ---- looks -------------------------------------------------------------------------------------

void CMainFrame::OnApplicationLook(UINT id)
{
    CRuntimeClass* look = LookClassFor(id);
    // An unknown id returns before anything is changed, so the current look and the stored id both
    // stay.
    if (look == nullptr)
        return;
    CKTDockManager::SetDockingMode(kDockModeSmart);
    m_look = id;
    CKTTabbedControlBar::s_tabStyle = 0;
    // The three style lookups give a negative value when the id does not belong to that family.
    // The styles are chosen before SetDefaultManager so that the new manager starts with the right
    // one.
    const int colorStyle = LookColorStyleFor(id);
    if (colorStyle >= 0)
        CKTVisualManager2007::SelectColorStyle(colorStyle);
    const int flatStyle = LookOffice2010StyleFor(id);
    if (flatStyle >= 0)
        CKTVisualManager2010::SelectColorStyle(static_cast<CKTVisualManager2010::Office2010Style>(flatStyle));
    const int studioStyle = LookStudio2012StyleFor(id);
    if (studioStyle >= 0)
        CKTVisualManagerVS2012::m_Style = static_cast<CKTVisualManagerVS2012::VS2012Style>(studioStyle);
    CKTVisualManager::SetDefaultManager(look);
    CKTWinXPVisualManager::m_bThemedTabs = id == kLookWindowsXP;
    CKTDockManager::SetDockingMode(kDockModeSmart);
    CKTTabbedControlBar::ResetAllTabStyles();
    RecalcLayout();
    // RDW_UPDATENOW paints the frame and its children before the call returns, so old and new
    // looks are not left mixed on screen.
    RedrawWindow(nullptr, nullptr, RDW_ALLCHILDREN | RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME | RDW_ERASE);
    // Without a workspace the look still changes, but only for this run.
    if (CKTWorkspace* workspace = CurrentWorkspace())
        workspace->WriteInt(kLookValue, static_cast<int>(id));
}

void CMainFrame::OnLook(UINT id)
{
    OnApplicationLook(id);
}

