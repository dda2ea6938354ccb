/*
 * Builds a frame window with the log pane docked in it and drives the pane by window messages. The
 * constructor resets the registry store and the toolkit's metrics before it creates a window, then
 * docks the pane, lays out the frame and pumps until idle, so a test starts from a settled screen.
 * Post and Command use SendMessage, so the pane has handled them on return. The button queries
 * look a command up in the toolbar and report false or an empty text when it has no button.
 */
#include "LogPaneFixture.h"

#include <cstdlib>

#include "core/RegisteredWindow.h"
#include "toolkit/core/KTGlobalData.h"
#include "platform/afxframe/AfxFrameRes.h"
#include "platform/registry/RegistryStore.h"
#include "platform/res/Resource.h"
#include "toolkit/toolbars/KTToolbarButton.h"

HINSTANCE MarlevoResources_app();

namespace logtest {

namespace {

// Wide enough for every column of the log at 96 DPI.
constexpr int kFrameWidth = 1240;
constexpr int kFrameHeight = 400;
constexpr int kPaneHeight = 250;

}  // namespace

// Sizes are given at 96 DPI and scaled: at 144 DPI the frame is 1240 * 144 / 96 = 1860 wide, on a
// desktop 40 pixels wider.
LogPaneFixture::LogPaneFixture(int dpi, int roomBelow)
    : m_desktop(kFrameWidth * dpi / 96 + 40, kFrameHeight * dpi / 96 + 40 + roomBelow, dpi)
{
    CRegistryStore::Instance().Reset();
    // the toolkit reads its fonts and metrics once; a screen of another DPI
    // made earlier in this process would otherwise size the caption and toolbar
    KTRebuildGlobalDataForTest();
    AfxSetResourceHandle(MarlevoResources_app());
    m_inputs.Add(7, 1, "Studio A");
    m_inputs.SetService(7, 0x100, "Channel One");
    m_bar = std::make_unique<CLogBar>(m_settings, &m_inputs, [this] { return now; });
    m_bar->List().Model().SetConsole(nullptr);
    m_frame = new CKTFrameWnd;
    const CRect rect(0, 0, kFrameWidth * dpi / 96, kFrameHeight * dpi / 96);
    EXPECT_TRUE(m_frame->Create(nullptr, "Marlevo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect));
    EXPECT_TRUE(m_frame->EnableDockSides(CBRS_ALIGN_ANY));
    EXPECT_TRUE(m_bar->CreatePaneSized("Log", m_frame, CSize(rect.Width(), kPaneHeight * dpi / 96), TRUE,
                                       CLogBar::kPaneId,
                                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_BOTTOM));
    m_bar->EnableDocking(CBRS_ALIGN_ANY);
    EXPECT_TRUE(m_view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), m_frame, AFX_IDW_PANE_FIRST));
    EXPECT_TRUE(m_bar->DockAtFrameSide(CBRS_ALIGN_BOTTOM));
    m_frame->RecalcLayout();
    marlevo::testkit::PumpUntilIdle();
}

LogPaneFixture::~LogPaneFixture()
{
    if (::IsWindow(m_frame->GetSafeHwnd()))
        m_frame->DestroyWindow();
    // The pane goes after the frame's window, which is its parent.
    m_bar.reset();
    // Subscriptions and registry are shared by the whole process, so what this pane left there
    // would reach the next test.
    ClearWindowSubscriptions();
    CRegistryStore::Instance().Reset();
}

void LogPaneFixture::Post(const CLogEntry& entry)
{
    // Allocated with malloc because the handler of UM_LOG_ENTRY owns the record and releases it
    // with free; nothing is freed here.
    auto* record = static_cast<CLogEntry*>(std::malloc(sizeof(CLogEntry)));
    *record = entry;
    m_bar->SendMessage(UM_LOG_ENTRY, reinterpret_cast<WPARAM>(record), 0);
}

void LogPaneFixture::Command(UINT id)
{
    m_bar->SendMessage(WM_COMMAND, id, 0);
}

void LogPaneFixture::UpdateButtons()
{
    m_bar->ToolBar().OnUpdateCmdUI(nullptr, FALSE);
}

bool LogPaneFixture::IsChecked(UINT command)
{
    const int index = m_bar->ToolBar().CommandToIndex(command);
    // The index is tested first, as it is negative for a command without a button.
    return index >= 0 && (m_bar->ToolBar().GetButtonStyle(index) & CKTToolbarButton::kChecked) != 0;
}

bool LogPaneFixture::IsShown(UINT command)
{
    const int index = m_bar->ToolBar().CommandToIndex(command);
    return index >= 0 && m_bar->ToolBar().GetButton(index)->m_bVisible;
}

std::string LogPaneFixture::ButtonText(UINT command)
{
    const int index = m_bar->ToolBar().CommandToIndex(command);
    return index >= 0 ? std::string(m_bar->ToolBar().GetButton(index)->m_strText) : std::string();
}

}  // namespace logtest
