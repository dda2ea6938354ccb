/*
 * Connects the log toolbar, the log list and the user's commands. A posted entry enters through
 * OnLogEntry, is stored and shown by the list, and the button labels are then rewritten from the
 * model's counts. The view commands change which levels the model shows and then refill the rows,
 * because setting a level does not touch the rows by itself. One setting, read through Extended(),
 * decides whether the view buttons toggle single levels or switch between exclusive views.
 */
#include "ui/log/LogBar.h"

#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "core/AppSettings.h"
#include "core/LogEntry.h"
#include "core/RegisteredWindow.h"
#include "platform/afxwin/CMenu.h"
#include "platform/afxwin/WindowDc.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "ui/log/LogTimeText.h"

namespace {

constexpr SIZE_T kLogClipboardBlockStep = 4096;
constexpr int kLogColumnCount = 7;

// Hands the text to the clipboard as CF_TEXT in a shareable block; the block
// is freed whenever the clipboard does not take it.
void PutLogTextOnClipboard(HWND owner, const std::string& text)
{
    // Rounds the text plus its NUL up to whole steps: 4095 characters need 4096 bytes and get
    // 4096, while 4096 characters need 4097 and get 8192.
    const SIZE_T size = (text.size() + 1 + kLogClipboardBlockStep - 1) / kLogClipboardBlockStep * kLogClipboardBlockStep;
    // The clipboard requires movable memory, so the block has to be locked to obtain an address
    // before the copy.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, size);
    if (block == nullptr)
        return;
    if (void* bytes = ::GlobalLock(block)) {
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        ::GlobalUnlock(block);
    }
    // After a successful SetClipboardData the system owns the block and it must not be freed here.
    // On any other path, including a clipboard that does not open, it still belongs to this
    // function.
    bool taken = false;
    if (::OpenClipboard(owner)) {
        ::EmptyClipboard();
        taken = ::SetClipboardData(CF_TEXT, block) != nullptr;
        ::CloseClipboard();
    }
    if (!taken)
        ::GlobalFree(block);
}

}  // namespace

BEGIN_MESSAGE_MAP(CLogBar, CKTDockingControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(UM_LOG_ENTRY, OnLogEntry)
    ON_MESSAGE(CLogBar::kFrameNotify, OnFrameNotify)
    ON_COMMAND(CLogBar::kCommandCopy, OnCopyToClipboard)
    ON_COMMAND(CLogBar::kCommandClear, OnClearWindow)
    ON_COMMAND(CLogBar::kCommandMessages, OnShowMessages)
    ON_COMMAND(CLogBar::kCommandErrors, OnShowErrors)
    ON_COMMAND(CLogBar::kCommandAll, OnShowAll)
    ON_COMMAND(CLogBar::kCommandExtended, OnExtendedLogBar)
    ON_UPDATE_COMMAND_UI(CLogBar::kCommandMessages, OnUpdateShowMessages)
    ON_UPDATE_COMMAND_UI(CLogBar::kCommandErrors, OnUpdateShowErrors)
    ON_UPDATE_COMMAND_UI(CLogBar::kCommandAll, OnUpdateShowAll)
    ON_UPDATE_COMMAND_UI(CLogBar::kCommandExtended, OnUpdateExtendedLogBar)
END_MESSAGE_MAP()

CLogBar::CLogBar(CAppSettings& settings, CLogSourceDirectory* directory, CLogModel::Clock clock)
    : m_settings(settings), m_list(settings, directory, std::move(clock))
{
}

// Reads the setting at each call instead of keeping a copy, so a change made by OnExtendedLogBar
// counts for the very next command.
bool CLogBar::Extended() const
{
    return m_settings.m_extendedLogBar != 0;
}

// Builds toolbar, list, model and subscriptions in that order; returning -1 makes the window
// creation fail.
int CLogBar::OnCreate(LPCREATESTRUCT create)
{
    if (CKTDockingControlBar::OnCreate(create) == -1 || !CreateToolBar())
        return -1;
    if (!m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 0, 0), this,
                       CLogListCtrl::kControlId))
        return -1;
    CLogModel& model = m_list.Model();
    model.SetCapacity(CLogModel::kDefaultCapacity);
    model.LogFile().SetPath(std::string());
    model.LogFile().SetDay(LogLocalTime(model.Now()).wDay);
    // The options must be set before Initialize, which derives the columns and the row icons from
    // them.
    model.SetOptions(CLogOptions{});
    m_list.Initialize();
    // Subscribing comes last, so the columns and the list's styles are in place before the first
    // entry is handled.
    SubscribeWindowMessage(m_hWnd, UM_LOG_ENTRY);
    SubscribeWindowMessage(m_hWnd, kFrameNotify);
    return 0;
}

BOOL CLogBar::CreateToolBar()
{
    constexpr DWORD kBarStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_HIDE_INPLACE;
    if (!m_toolBar.CreateWithStyles(this, CKTToolBar::kFlatStyle, kBarStyle | CBRS_GRIPPER | CBRS_BORDER_BOTTOM,
                                    CRect(1, 1, 1, 1), kToolBarId))
        return FALSE;
    m_toolBar.LoadFromResource(kToolBarId, 0, 0, TRUE, 0, 0, kToolBarImages);
    // Takes off the gripper and bottom border that were passed at creation and adds tooltips and
    // status text.
    m_toolBar.SetBarStyle((m_toolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY) &
                          ~(CBRS_GRIPPER | CBRS_BORDER_ANY | CBRS_SIZE_DYNAMIC));
    // An MFC control bar sends its commands to its owner, so the message map above receives the
    // button clicks.
    m_toolBar.SetOwner(this);
    // The first two labels are starting texts that UpdateCounters replaces with counts; "All" has
    // no count and stays.
    SetButtonLabel(kCommandErrors, "Errors");
    SetButtonLabel(kCommandMessages, "Messages");
    SetButtonLabel(kCommandAll, "All");
    const int all = m_toolBar.CommandToIndex(kCommandAll);
    if (all >= 0)
        m_toolBar.GetButton(all)->SetImageIndex(kAllImage);
    // In extended mode OnShowAll does nothing, so its button is hidden there.
    ShowAllButton(!Extended());
    return TRUE;
}

// A command without a button on the toolbar is skipped. The new text can change the button's
// width, so callers that run after creation follow with RelayoutToolBar.
void CLogBar::SetButtonLabel(UINT command, const char* text)
{
    const int index = m_toolBar.CommandToIndex(command);
    if (index >= 0)
        m_toolBar.SetButtonDisplayMode(index, text, TRUE, TRUE);
}

// Sets just the visibility flag; the buttons move when the toolbar is next laid out.
void CLogBar::ShowAllButton(bool shown)
{
    const int index = m_toolBar.CommandToIndex(kCommandAll);
    if (index >= 0)
        m_toolBar.GetButton(index)->m_bVisible = shown ? TRUE : FALSE;
}

void CLogBar::RelayoutToolBar()
{
    if (m_toolBar.GetSafeHwnd() == nullptr)
        return;
    m_toolBar.RecalcLayout();
    m_toolBar.Invalidate();
}

void CLogBar::OnSize(UINT type, int cx, int cy)
{
    CKTDockingControlBar::OnSize(type, cx, cy);
    // WM_SIZE can arrive while the window is still being created, before both children exist.
    if (m_toolBar.GetSafeHwnd() == nullptr || m_list.GetSafeHwnd() == nullptr)
        return;
    const int barHeight = m_toolBar.CalcFixedLayout(FALSE, TRUE).cy;
    m_toolBar.SetWindowPos(nullptr, 0, 0, cx, barHeight, SWP_NOACTIVATE | SWP_NOZORDER);
    // Leaves a one-pixel margin around the list for the frame that OnPaint draws. With cx 300, cy
    // 200 and a bar 26 high, the list starts at (1, 27), is 298 by 172 and ends at 199 in both
    // directions.
    m_list.SetWindowPos(nullptr, 1, barHeight + 1, cx - 2, cy - barHeight - 2, SWP_NOACTIVATE | SWP_NOZORDER);
    // For the last column this width value makes the list view fill the remaining space. Before
    // Initialize there are no columns, last is -1 and the step is skipped.
    const int last = static_cast<int>(m_list.Model().Columns().size()) - 1;
    if (last >= 0)
        m_list.SetColumnWidth(last, LVSCW_AUTOSIZE_USEHEADER);
}

void CLogBar::OnPaint()
{
    // Must be constructed before the early return: its BeginPaint validates the window, and
    // without that WM_PAINT would keep coming.
    CPaintDC dc(this);
    if (m_list.GetSafeHwnd() == nullptr)
        return;
    CRect frame;
    m_list.GetWindowRect(frame);
    ScreenToClient(frame);
    frame.InflateRect(1, 1);
    dc.Draw3dRect(frame, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNSHADOW));
}

// Takes over the posted block and must release it with std::free. The model copies what it keeps
// into its own item, so nothing refers to the block afterwards. The counts are refreshed even when
// the entry merely resolved an earlier one.
LRESULT CLogBar::OnLogEntry(WPARAM wParam, LPARAM)
{
    auto* entry = reinterpret_cast<CLogEntry*>(wParam);
    m_list.AddEntry(entry);
    std::free(entry);
    UpdateCounters();
    return 0;
}

LRESULT CLogBar::OnFrameNotify(WPARAM, LPARAM)
{
    return 0;
}

void CLogBar::UpdateCounters()
{
    const CLogModel& model = m_list.Model();
    char errors[64];
    // Shows open errors before resolved ones: five errors of which two were resolved read "3/2
    // Errors".
    std::snprintf(errors, sizeof errors, "%d/%d Errors", model.ActiveErrors(), model.Resolutions());
    char messages[64];
    std::snprintf(messages, sizeof messages, "%d Messages", model.Messages());
    SetButtonLabel(kCommandErrors, errors);
    SetButtonLabel(kCommandMessages, messages);
    RelayoutToolBar();
}

CMenu* CLogBar::PrepareContextMenu(CMenu& menu)
{
    if (!menu.LoadMenu(kContextMenu))
        return nullptr;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr)
        return nullptr;
    // Walks the popup by hand and sends each command item through this pane's update handlers,
    // which set the check marks.
    CCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndexMax = static_cast<UINT>(popup->GetMenuItemCount());
    for (UINT index = 0; index < state.m_nIndexMax; ++index) {
        state.m_nIndex = index;
        state.m_nID = popup->GetMenuItemID(static_cast<int>(index));
        // Separators report ID 0 and submenus report -1; neither is a command to update.
        if (state.m_nID != 0 && state.m_nID != UINT(-1))
            state.DoUpdate(this, FALSE);
    }
    return popup;
}

void CLogBar::OnContextMenu(CWnd*, CPoint point)
{
    // Has to outlive the tracking call below, since the popup belongs to it.
    CMenu menu;
    if (CMenu* popup = PrepareContextMenu(menu))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

std::string CLogBar::SelectedRowsText() const
{
    if (m_list.GetSelectedCount() == 0)
        return std::string();
    std::string text = kClipboardHeader;
    POSITION at = m_list.GetFirstSelectedItemPosition();
    // The position turns null after the last selected row; the row count is a second bound that
    // ends the loop in any case.
    for (int rows = 0; at != nullptr && rows < m_list.GetItemCount(); ++rows) {
        const int row = m_list.GetNextSelectedItem(at);
        for (int column = 0; column < kLogColumnCount; ++column) {
            text += static_cast<const char*>(m_list.GetItemText(row, column));
            // Tabs separate the seven cells and the last one ends the line, matching the layout of
            // kClipboardHeader.
            text += column + 1 < kLogColumnCount ? "\t" : "\r\n";
        }
    }
    return text;
}

void CLogBar::OnCopyToClipboard()
{
    const std::string text = SelectedRowsText();
    // With no selection the clipboard keeps its previous content.
    if (!text.empty())
        PutLogTextOnClipboard(m_hWnd, text);
}

void CLogBar::OnClearWindow()
{
    {
        // ClearEntries takes this lock again, which works because the mutex is recursive. It
        // removes the items but not the rows, so the refill below is what empties the list.
        std::lock_guard<std::recursive_mutex> guard(m_list.Model().Lock());
        m_list.ClearEntries();
    }
    m_list.RefillRows();
    UpdateCounters();
}

// In extended mode this flips level 0 and leaves the other levels alone; otherwise it shows level
// 0 exclusively.
void CLogBar::OnShowMessages()
{
    CLogModel& model = m_list.Model();
    if (Extended()) {
        model.ShowLevel(0, !model.IsLevelShown(0));
    } else {
        model.SetView(false, true, false);
        model.ShowLevel(0, true);
        model.ShowLevel(1, false);
        model.ShowLevel(2, false);
    }
    m_list.RefillRows();
}

void CLogBar::OnShowErrors()
{
    CLogModel& model = m_list.Model();
    if (Extended()) {
        model.ShowLevel(1, !model.IsLevelShown(1));
    } else {
        // The errors view also changes the model's behaviour: RefillRows may then sort resolved
        // errors first, and a resolution leads to a full refill.
        model.SetView(false, false, true);
        model.ShowLevel(0, false);
        model.ShowLevel(1, true);
        model.ShowLevel(2, false);
    }
    m_list.RefillRows();
}

void CLogBar::OnShowAll()
{
    if (Extended())
        return;
    CLogModel& model = m_list.Model();
    model.SetView(true, false, false);
    for (int level = 0; level <= 2; ++level)
        model.ShowLevel(level, true);
    m_list.RefillRows();
}

// The choice of shown levels is kept across the switch; what changes is how the view buttons act
// from now on and whether "All" is visible.
void CLogBar::OnExtendedLogBar()
{
    m_settings.m_extendedLogBar = Extended() ? 0 : 1;
    ShowAllButton(!Extended());
    RelayoutToolBar();
    m_list.RefillRows();
}

void CLogBar::OnUpdateShowMessages(CCmdUI* state)
{
    state->Enable(TRUE);
    state->SetCheck(m_list.Model().IsLevelShown(0) ? 1 : 0);
}

void CLogBar::OnUpdateShowErrors(CCmdUI* state)
{
    state->Enable(TRUE);
    state->SetCheck(m_list.Model().IsLevelShown(1) ? 1 : 0);
}

void CLogBar::OnUpdateShowAll(CCmdUI* state)
{
    state->Enable(TRUE);
    // Outside extended mode the Messages and Errors views both switch level 2 off, so levels 2 and
    // 0 together tell the full view from them.
    state->SetCheck(m_list.Model().IsLevelShown(2) && m_list.Model().IsLevelShown(0) ? 1 : 0);
}

void CLogBar::OnUpdateExtendedLogBar(CCmdUI* state)
{
    state->Enable(TRUE);
    state->SetCheck(Extended() ? 1 : 0);
}
