// The windows navigator: what it lists, its layout in columns with scroll
// arrows, the highlight moved by keys and mouse, and the activation.
#include "toolkit/frames/KTWindowsNavigator.h"

#include <algorithm>

#include "platform/afxdlg/DataExchange.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CView.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTTabbedControlBar.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/KTWindowsNavigatorItem.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTKeyboardManager.h"

IMPLEMENT_DYNCREATE(CKTWindowsNavigator, CKTPopupDlg)

namespace {

constexpr int kNavigatorRowPadding = 6;  // at 96 DPI
// These three bits have the values of FSHIFT, FCONTROL and FALT in an ACCEL record, so the result
// of ModifierState can be compared directly with modifiers read from an accelerator table.
constexpr BYTE kNavigatorShift = 4;
constexpr BYTE kNavigatorCtrl = 8;
constexpr BYTE kNavigatorAlt = 16;
// 4 + 8 + 16 = 0x1C: it keeps the three modifier bits of ACCEL::fVirt and drops flags such as
// FVIRTKEY.
constexpr BYTE kNavigatorAccelMask = 0x1C;
constexpr UINT kNavigatorMouseFirst = 0x200;
constexpr UINT kNavigatorMouseLast = 0x20E;
constexpr UINT kNavigatorKeyFirst = 0x100;
constexpr UINT kNavigatorKeyLast = 0x109;

bool NavigatorHolds(HWND outer, HWND inner) { return inner != nullptr && (outer == inner || ::IsChild(outer, inner)); }

// The bars with the panes of every tabbed pane among them right after it.
std::vector<CWnd*> WithTheirTabs(const std::vector<CWnd*>& bars)
{
    // Only the bars passed in are expanded, so a tabbed pane that is itself a tab adds its own
    // entry but not its tabs. Entries may be null or appear twice; CollectPanes filters both out.
    std::vector<CWnd*> all;
    for (CWnd* bar : bars) {
        all.push_back(bar);
        auto* tabbed = dynamic_cast<CKTBaseTabbedBar*>(bar);
        const CKTBaseTabWnd* tabs = tabbed != nullptr ? tabbed->GetTabWnd() : nullptr;
        if (tabs == nullptr) continue;
        for (int tab = 0; tab < tabs->GetTabsNum(); ++tab) all.push_back(tabs->GetTabWnd(tab));
    }
    return all;
}

bool IsNavigatorModifierKey(UINT key) { return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU; }

// The high bit means the key is down at this moment. The low bit of GetAsyncKeyState is masked off
// because it does not describe the current state.
bool IsNavigatorKeyDown(int key) { return (::GetAsyncKeyState(key) & 0x8000) != 0; }

// The shortcut of a command in the frame's table, else in the table of the frame above it.
BOOL FindNavigatorAccelerator(UINT command, CFrameWnd* frame, ACCEL& record)
{
    // The text is only there to satisfy the lookup; callers use the ACCEL record, which is
    // meaningful only when TRUE is returned.
    CString text;
    if (CKTKeyboardManager::FindShortcutText(command, text, frame, FALSE, &record)) return TRUE;
    CFrameWnd* above = frame != nullptr ? frame->GetParentFrame() : nullptr;
    return above != nullptr && CKTKeyboardManager::FindShortcutText(command, text, above, FALSE, &record);
}

}  // namespace

CKTWindowsNavigator::CKTWindowsNavigator() { SetUseToolkitResources(TRUE); }

CKTWindowsNavigator::~CKTWindowsNavigator()
{
    // The items go before the frame's implementation is told, so by the time ForgetNavigatorWindow
    // runs this object no longer holds any. The pointer is null if the dialog was never
    // initialised with a frame's implementation.
    m_panes.clear();
    m_files.clear();
    if (m_pImpl != nullptr) m_pImpl->ForgetNavigatorWindow();
}

std::vector<CKTWindowsNavigatorObject*> CKTWindowsNavigator::Raw(const Items& items)
{
    // The pointers are borrowed from the unique_ptr lists and live no longer than this navigator's
    // items.
    std::vector<CKTWindowsNavigatorObject*> raw;
    for (const auto& item : items) raw.push_back(item.get());
    return raw;
}

BYTE CKTWindowsNavigator::ModifierState(BOOL withoutShift)
{
    BYTE state = 0;
    if (IsNavigatorKeyDown(VK_CONTROL)) state |= kNavigatorCtrl;
    if (IsNavigatorKeyDown(VK_MENU)) state |= kNavigatorAlt;
    if (!withoutShift && IsNavigatorKeyDown(VK_SHIFT)) state |= kNavigatorShift;
    return state;
}

void CKTWindowsNavigator::DoDataExchange(CDataExchange* dx)
{
    CKTPopupDlg::DoDataExchange(dx);
    DDX_Control(dx, kPathLineId, m_wndPath);
    DDX_Control(dx, kFilesAreaId, m_wndFilesArea);
    DDX_Control(dx, kPanesAreaId, m_wndPanesArea);
}

// ---- what is listed ------------------------------------------------------------------------------------

CKTWindowsNavigatorObject* CKTWindowsNavigator::NewItem(Items& items, BOOL pane, HWND window)
{
    auto item = std::make_unique<CKTWindowsNavigatorObject>();
    item->m_bIsPane = pane;
    item->m_hWnd = window;
    // m_options and m_sizeIcon are copied into the item here, so OnInitDialog must have set both
    // before the first item is made.
    item->m_bShowIcon = pane ? m_options.paneIcons : m_options.fileIcons;
    item->m_bPathEllipsis = pane ? m_options.panePathEllipsis : m_options.filePathEllipsis;
    item->m_sizeIcon = m_sizeIcon;
    item->m_hWndNavigator = GetSafeHwnd();
    items.push_back(std::move(item));
    // The object lives on the heap, so this pointer stays good when the vector grows. m_pSelected
    // relies on that while the lists are still being filled.
    return items.back().get();
}

void CKTWindowsNavigator::CollectPanes(CKTFrameImpl& impl)
{
    CKTDockManager* manager = impl.DockManager();
    if (manager == nullptr) return;
    std::vector<CWnd*> bars;
    impl.AppendDockingPanes(bars, FALSE);
    for (CKTDockingControlBar* pane : manager->AutoHidePanes()) bars.push_back(pane);
    bars = WithTheirTabs(bars);
    // The pane with the focus comes last.
    const HWND focus = ::GetFocus();
    // The stable partition keeps the order of all other panes. With the focused pane last and
    // selected, the next key wraps to the first pane: for 4 panes, (3 + 1) % 4 = 0.
    std::stable_partition(bars.begin(), bars.end(), [&](CWnd* bar) {
        return bar == nullptr || !NavigatorHolds(bar->GetSafeHwnd(), focus);
    });
    for (CWnd* bar : bars) {
        auto* pane = dynamic_cast<CKTDockingControlBar*>(bar);
        if (pane == nullptr || pane->GetSafeHwnd() == nullptr) continue;
        // A pane in auto-hide mode may be hidden at the moment and is still listed; any other
        // hidden pane is left out.
        if (!pane->IsWindowVisible() && !pane->IsAutoHideMode()) continue;
        // The tabbed container itself is skipped because WithTheirTabs has already put its panes
        // in the list one by one.
        if (pane->IsKindOf(RUNTIME_CLASS(CKTTabbedControlBar)) || !pane->IsListedInNavigator()) continue;
        const HWND window = pane->GetSafeHwnd();
        // A pane can arrive both from the frame and as a tab of its container; the window handle
        // decides, and the first occurrence wins.
        if (std::any_of(m_panes.begin(), m_panes.end(), [&](const auto& item) { return item->m_hWnd == window; }))
            continue;
        CKTWindowsNavigatorObject* item = NewItem(m_panes, TRUE, window);
        pane->GetTabInfo(item->m_strLabel, item->m_strPath, item->m_hIcon, item->m_bOwnsIcon);
        if (!item->m_strPath.IsEmpty()) m_bHasPaths = TRUE;
        if (NavigatorHolds(window, focus)) {
            m_pSelected = item;
            m_bSelectionWasPane = TRUE;
        }
    }
}

HWND CKTWindowsNavigator::CollectFiles(CKTFrameImpl& impl)
{
    CFrameWnd* owner = impl.Frame();
    HWND active = nullptr;
    CList<CKTWindowsNavigatorItem*, CKTWindowsNavigatorItem*> list;
    for (CFrameWnd* each : ToolkitFrameList()) {
        if (each == nullptr || each->GetSafeHwnd() == nullptr) continue;
        if (auto* mdi = dynamic_cast<CKTMDIFrameWnd*>(each)) {
            mdi->GetDocumentWindows(list);
            // Documents come from every frame, but only the owner's active window is reported,
            // since ChooseFirstSelection steps away from that one.
            if (mdi == owner) active = reinterpret_cast<HWND>(::SendMessageA(mdi->m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0));
        } else if (auto* sdi = dynamic_cast<CKTFrameWnd*>(each)) {
            sdi->GetDocumentWindows(list);
            if (sdi == owner) {
                CView* view = sdi->GetActiveView();
                active = view != nullptr ? view->GetSafeHwnd() : nullptr;
            }
            SetDlgItemText(kFilesCaptionId, "Active Views");
        }
    }
    while (!list.IsEmpty()) {
        // GetDocumentWindows leaves the entries for the caller to free. The unique_ptr takes each
        // one as it leaves the list, so the early continue below releases it too.
        std::unique_ptr<CKTWindowsNavigatorItem> found(list.RemoveHead());
        if (found->hWnd == nullptr) {
            // No navigator item will take over this icon, so an owned one has to be destroyed
            // here. For entries that are kept, the handle and the ownership flag move on together.
            if (found->ownsIcon && found->icon != nullptr) ::DestroyIcon(found->icon);
            continue;
        }
        CKTWindowsNavigatorObject* item = NewItem(m_files, FALSE, found->hWnd);
        item->m_strLabel = found->label;
        item->m_strPath = found->path;
        item->m_hIcon = found->icon;
        item->m_bOwnsIcon = found->ownsIcon;
        if (!item->m_strPath.IsEmpty()) m_bHasPaths = TRUE;
    }
    return active;
}

void CKTWindowsNavigator::ChooseFirstSelection(HWND activeWindow)
{
    // A focused pane already chosen by CollectPanes keeps the selection. With no files and no
    // focused pane the selection stays null, which OnKeyDown handles separately.
    if (m_pSelected != nullptr || m_files.empty()) return;
    const int count = static_cast<int>(m_files.size());
    if (count == 1) {
        m_pSelected = m_files.front().get();
    } else {
        const BOOL backwards = m_pImpl != nullptr && m_pImpl->IsNavigatorBackwards();
        // The first guess is one step in from the end of the list: with 4 files, index 1 forwards
        // or 2 backwards. If that file is the active one, the end itself is taken, 0 or 3. At
        // least two files exist here, so every index is in range.
        int index = backwards ? count - 2 : 1;
        if (m_files[index]->m_hWnd == activeWindow) index = backwards ? count - 1 : 0;
        m_pSelected = m_files[index].get();
    }
    m_bSelectionWasPane = FALSE;
}

// ---- initialisation ------------------------------------------------------------------------------------

void CKTWindowsNavigator::ApplyCaptions()
{
    const HWND self = GetSafeHwnd();
    const std::pair<UINT, const CString*> captions[] = {{kToolWindowsCaptionId, &m_options.toolWindowsCaption},
                                                        {kFilesCaptionId, &m_options.filesCaption}};
    for (const auto& [id, text] : captions) {
        CWnd* caption = GetDlgItem(id);
        if (caption == nullptr) continue;
        // The bold font is set even when the option text is empty; in that case the caption keeps
        // the text it already has.
        caption->SetFont(&KTGetGlobalUtils().GetBoldFont(self));
        if (text->IsEmpty()) continue;
        caption->SetWindowText(*text);
        caption->ModifyStyle(0, SS_ENDELLIPSIS);
    }
}

void CKTWindowsNavigator::ReadNavigatorKeys(CKTFrameImpl& impl)
{
    // Both commands must be set, or the defaults stay: Tab with Ctrl (8) for next and Tab with
    // Ctrl+Shift (8 + 4 = 12) for previous. A command without a shortcut likewise leaves its own
    // default untouched.
    if (impl.NavigatorNextCommand() == 0 || impl.NavigatorPreviousCommand() == 0) return;
    ACCEL record{};
    if (FindNavigatorAccelerator(impl.NavigatorNextCommand(), impl.Frame(), record)) {
        m_nNextKey = record.key;
        m_nNextModifiers = static_cast<BYTE>(record.fVirt & kNavigatorAccelMask);
    }
    if (FindNavigatorAccelerator(impl.NavigatorPreviousCommand(), impl.Frame(), record)) {
        m_nPreviousKey = record.key;
        m_nPreviousModifiers = static_cast<BYTE>(record.fVirt & kNavigatorAccelMask);
    }
}

BOOL CKTWindowsNavigator::OnInitDialog()
{
    // The base call comes first because the controls used below are attached through
    // DoDataExchange.
    CKTPopupDlg::OnInitDialog();
    const HWND self = GetSafeHwnd();
    m_sizeIcon = KTGetGlobalUtils().GetSmallIconSize(self);
    m_wndPath.SetFont(&KTGetGlobalUtils().GetRegularFont(self));
    m_wndPath.SetWindowText("");
    m_wndPath.ModifyStyle(0, SS_PATHELLIPSIS);
    CKTPopupWindow* popup = PopupWindow();
    m_pImpl = popup != nullptr ? static_cast<CKTFrameImpl*>(popup->GetDialogData()) : nullptr;
    // The options are copied before ApplyCaptions and the collecting steps, which all read them
    // from m_options.
    if (m_pImpl != nullptr) m_options = m_pImpl->m_navigatorOptions;
    ApplyCaptions();
    // Shift is left out of this snapshot because it may only choose the direction; pressing or
    // releasing it must not look like the end of the gesture to OnTimer.
    m_nOpeningModifiers = ModifierState(TRUE);

    HWND active = nullptr;
    if (m_pImpl != nullptr) {
        CollectPanes(*m_pImpl);
        active = CollectFiles(*m_pImpl);
    }
    if (IsEmpty()) {
        // The close is posted, not sent, so the popup is not torn down while this dialog is still
        // initialising. Capture and timer are not started on this path.
        if (popup != nullptr) popup->PostMessage(WM_CLOSE);
        return TRUE;
    }
    ChooseFirstSelection(active);
    // The layout needs the complete lists and m_bHasPaths, so it follows the collecting steps. It
    // also fixes the number of file columns for the life of the dialog.
    LayoutColumns();
    if (m_pImpl != nullptr) ReadNavigatorKeys(*m_pImpl);
    SelectItem(m_pSelected);
    // With the capture, clicks outside the popup arrive here too, and PreTranslateMessage can
    // close the navigator on them.
    SetCapture();
    SetTimer(kReleaseTimer, kReleasePeriod, nullptr);
    return TRUE;
}

// ---- layout --------------------------------------------------------------------------------------------

int CKTWindowsNavigator::RowHeight() const
{
    const HWND self = GetSafeHwnd();
    const int text = KTGetGlobalUtils().GetTextHeight(self);
    // The taller of text and icon sets the row: with text 15 and icon 16 at 96 DPI, a row is 16 +
    // 6 = 22 pixels.
    return std::max<int>(text, m_sizeIcon.cy) + KTGetGlobalUtils().ScaleIntForWindow(kNavigatorRowPadding, self);
}

CRect CKTWindowsNavigator::AreaRect(const CStatic& area) const
{
    // The static controls act as placeholders: their current window rectangles, in client
    // coordinates of this dialog, are the layout areas. Resizing a control therefore changes the
    // next layout.
    CRect rect;
    area.GetWindowRect(rect);
    ScreenToClient(rect);
    return rect;
}

BOOL CKTWindowsNavigator::LayoutArea(Items& items, int first, const CRect& area, int columns, int& columnsUsed,
                                     BOOL files) const
{
    const int h = RowHeight();
    // The width of the panes area is the column width of both areas, so one horizontal step in
    // MoveHorizontally is always this width.
    const int width = AreaRect(m_wndPanesArea).Width();
    for (auto& item : items) {
        // Old results are wiped first. An item that gets no row keeps an empty rectangle, and
        // HitTest can then never find it.
        item->m_nScroll = CKTWindowsNavigatorObject::kNoScroll;
        item->m_rect.SetRectEmpty();
    }
    int column = 0;
    int y = area.top;
    auto place = [&](CKTWindowsNavigatorObject& item) {
        const int left = area.left + column * width;
        item.m_rect = CRect(left, y, left + width, y + h);
        y += h;
    };
    columnsUsed = 1;
    const int count = static_cast<int>(items.size());
    // When the list is scrolled, the item just before the first one becomes the up arrow. With
    // first = 3, item 2 takes the top row as the arrow and item 3 follows it; with first = 0 there
    // is no arrow.
    for (int i = std::max(0, first - 1); i < count; ++i) {
        CKTWindowsNavigatorObject& item = *items[i];
        const bool fits = y + h <= area.bottom;
        if (i == first - 1) {
            if (!fits) return FALSE;
            item.m_nScroll = CKTWindowsNavigatorObject::kScrollUp;
            place(item);
            continue;
        }
        if (fits) {
            place(item);
            continue;
        }
        // The last file only ever takes a row left in the current column; a
        // pane that does not fit turns the one before it into the down arrow.
        if (files && i == count - 1) return FALSE;
        // A new column is opened only if the area can hold at least one row; otherwise an item
        // would be placed below the bottom edge.
        if (column + 1 < columns && area.top + h <= area.bottom) {
            ++column;
            columnsUsed = column + 1;
            y = area.top;
            place(item);
            continue;
        }
        // The down arrow takes the place of the last item shown, so that item cannot be chosen by
        // itself until the area is scrolled.
        if (i > 1 && items[i - 1]->IsShown()) items[i - 1]->m_nScroll = CKTWindowsNavigatorObject::kScrollDown;
        return FALSE;
    }
    return TRUE;
}

BOOL CKTWindowsNavigator::RecalcLayout(int& columnsUsed)
{
    int paneColumns = 1;
    LayoutArea(m_panes, m_nFirstPane, AreaRect(m_wndPanesArea), 1, paneColumns, FALSE);
    // LayoutArea reports success while this method reports overflow, hence the negation. The
    // result for the panes is ignored: their area has one column and scrolls instead of making the
    // dialog wider.
    return !LayoutArea(m_files, m_nFirstFile, AreaRect(m_wndFilesArea), m_nFileColumns, columnsUsed, TRUE);
}

void CKTWindowsNavigator::GrowByColumn(int width)
{
    // For a column 150 wide, the extra size grows by 150 across and 50 down. Both areas gain the
    // height, but only the files area gains the width, so the column width read from the panes
    // area stays the same.
    const int third = width / 3;
    m_sizeExtra.cx += width;
    m_sizeExtra.cy += third;
    const UINT sizeOnly = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    const CRect panes = AreaRect(m_wndPanesArea), files = AreaRect(m_wndFilesArea);
    m_wndPanesArea.SetWindowPos(nullptr, 0, 0, panes.Width(), panes.Height() + third, sizeOnly);
    m_wndFilesArea.SetWindowPos(nullptr, 0, 0, files.Width() + width, files.Height() + third, sizeOnly);
    if (!m_bHasPaths) return;
    const CRect path = AreaRect(m_wndPath);
    // The path line sits under the areas, so it moves down by the added height as well as growing
    // wider.
    m_wndPath.SetWindowPos(nullptr, path.left, path.top + third, path.Width() + width, path.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKTWindowsNavigator::DropColumns(int width, int count)
{
    m_sizeExtra.cx -= width * count;
    const UINT sizeOnly = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    const CRect files = AreaRect(m_wndFilesArea), path = AreaRect(m_wndPath);
    m_wndFilesArea.SetWindowPos(nullptr, 0, 0, files.Width() - width * count, files.Height(), sizeOnly);
    m_wndPath.SetWindowPos(nullptr, 0, 0, path.Width() - width * count, path.Height(), sizeOnly);
}

void CKTWindowsNavigator::LayoutColumns()
{
    const int w = AreaRect(m_wndPanesArea).Width();
    if (!m_bHasPaths) {
        m_wndPath.ShowWindow(SW_HIDE);
        // A hidden path line gives its height back, which can make the extra size negative.
        m_sizeExtra.cy -= AreaRect(m_wndPath).Height();
    }
    int used = 1;
    for (;;) {
        // Each round lays out again with one column more until the files fit or kMaxFileColumns is
        // reached. The value of w stays valid because GrowByColumn leaves the panes width alone.
        const BOOL notAllFit = RecalcLayout(used);
        if (!notAllFit || m_nFileColumns >= kMaxFileColumns) break;
        GrowByColumn(w);
        ++m_nFileColumns;
    }
    // Growing also adds height, so the files may then need fewer columns than were opened. If the
    // second round fits everything into one column, used is 1 against 2 and one column width is
    // taken off. Those columns were empty, so the rectangles already laid out remain right.
    if (used < m_nFileColumns) {
        DropColumns(w, m_nFileColumns - used);
        m_nFileColumns = used;
    }
}

void CKTWindowsNavigator::Relayout()
{
    // The count is dropped on purpose: scrolling changes which items are shown, never the number
    // of columns or the size of the dialog.
    int used = 0;
    RecalcLayout(used);
}

// ---- selection and activation --------------------------------------------------------------------------

CKTWindowsNavigatorObject* CKTWindowsNavigator::HitTest(CPoint point, int& index) const
{
    for (const Items* items : {&m_panes, &m_files}) {
        for (size_t i = 0; i < items->size(); ++i) {
            if (!(*items)[i]->m_rect.PtInRect(point)) continue;
            index = static_cast<int>(i);
            return (*items)[i].get();
        }
    }
    index = -1;
    return nullptr;
}

void CKTWindowsNavigator::SelectItem(CKTWindowsNavigatorObject* item)
{
    m_pSelected = item;
    if (m_bHasPaths) {
        const BOOL pane = item != nullptr && item->m_bIsPane;
        // ModifyStyle takes the style to remove first, then the one to add. Panes end with an
        // ellipsis at the end of the text, files with one inside the path.
        m_wndPath.ModifyStyle(pane ? SS_PATHELLIPSIS : SS_ENDELLIPSIS, pane ? SS_ENDELLIPSIS : SS_PATHELLIPSIS);
        const CString path = item != nullptr ? item->m_strPath : CString();
        CString shown;
        m_wndPath.GetWindowText(shown);
        if (shown != path) m_wndPath.SetWindowText(path);
    }
    CKTPopupWindow* popup = PopupWindow();
    if (popup == nullptr || item == nullptr) return;
    popup->SetWindowText(item->m_strLabel);
    // An item without an icon sends null, which clears the icon left by the previous selection.
    popup->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(item->m_bShowIcon ? item->m_hIcon : nullptr));
    CRect caption;
    popup->GetClientRect(caption);
    caption.bottom = caption.top + popup->GetCaptionHeight() + 1;
    // Only the caption strip is redrawn, and at once; the rows are repainted by the caller through
    // Repaint.
    popup->RedrawWindow(caption, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOFRAME);
}

void CKTWindowsNavigator::ActivateItem(CKTWindowsNavigatorObject* item)
{
    const HWND window = item != nullptr ? item->m_hWnd : nullptr;
    // The window may have been destroyed since the lists were made, so the handle is tested before
    // use. A null item skips straight to closing the popup, which is what Close relies on.
    if (window != nullptr && ::IsWindow(window)) {
        CWnd* target = CWnd::FromHandle(window);
        if (item->m_bIsPane) {
            // FromHandlePermanent yields only an object the program itself attached to the window.
            // The temporary wrapper from FromHandle would not have the pane's class.
            if (auto* pane = dynamic_cast<CKTDockingControlBar*>(CWnd::FromHandlePermanent(window))) {
                pane->ShowBar(TRUE, FALSE, TRUE);
                pane->SetFocus();
            }
        } else if (CFrameWnd* top = target->GetParentFrame()) {
            // An MDI child's parent frame is its MDI frame; a view's is its frame.
            if (top->IsIconic()) top->ShowWindow(SW_RESTORE);
            top->SetActiveWindow();
            WINDOWPLACEMENT placement{};
            placement.length = sizeof placement;
            // The frame was restored above; this is for the document window, which can be
            // minimised inside its frame on its own.
            if (target->GetWindowPlacement(&placement) && placement.showCmd == SW_SHOWMINIMIZED)
                target->ShowWindow(SW_RESTORE);
            if (auto* mdi = dynamic_cast<CKTMDIFrameWnd*>(top)) {
                if (auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(window)))
                    mdi->ActivateMDIChild(child);
            } else if (auto* sdi = dynamic_cast<CKTFrameWnd*>(top)) {
                sdi->SetFocusTo(window);
            }
        }
    }
    // The popup takes this dialog with it: nothing of it may be touched after.
    CKTPopupWindow* popup = PopupWindow();
    if (popup != nullptr && ::IsWindow(popup->GetSafeHwnd())) popup->SendMessage(WM_CLOSE);
}

void CKTWindowsNavigator::Close() { ActivateItem(nullptr); }

// ---- keys ----------------------------------------------------------------------------------------------

CKTWindowsNavigator::Items& CKTWindowsNavigator::ListOf(const CKTWindowsNavigatorObject* item)
{
    return item != nullptr && item->m_bIsPane ? m_panes : m_files;
}

int CKTWindowsNavigator::IndexOf(const CKTWindowsNavigatorObject* item) const
{
    const Items& items = item != nullptr && item->m_bIsPane ? m_panes : m_files;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].get() == item) return static_cast<int>(i);
    }
    return -1;
}

CKTWindowsNavigatorObject* CKTWindowsNavigator::MoveHorizontally(BOOL right)
{
    // In a mirrored dialog the x axis runs the other way, so the key's direction is flipped before
    // any arithmetic.
    if ((GetExStyle() & WS_EX_LAYOUTRTL) != 0) right = !right;
    const CRect panes = AreaRect(m_wndPanesArea), files = AreaRect(m_wndFilesArea);
    const int w = panes.Width();
    CPoint point = m_pSelected->m_rect.CenterPoint();
    point.x += right ? w : -w;
    // Moving past the right edge wraps to the panes, and moving past the left edge wraps to the
    // last file column. With files.left 170, width 150 and 3 columns, the new x is 170 + 300 + 75
    // = 545, the middle of that column.
    if (right && point.x > files.right) point.x = panes.CenterPoint().x;
    if (!right && point.x < panes.left) point.x = files.left + (m_nFileColumns - 1) * w + w / 2;
    const int h = RowHeight();
    // The target column may be shorter than the current one, so the point climbs a row at a time
    // until it meets an item. An empty column gives null and the selection stays.
    for (; point.y >= files.top; point.y -= h) {
        int index = -1;
        if (CKTWindowsNavigatorObject* hit = HitTest(point, index)) return hit;
    }
    return nullptr;
}

CKTWindowsNavigatorObject* CKTWindowsNavigator::MoveFrom(UINT key, BOOL backwards)
{
    // The caller guarantees a selection, so its list is not empty and front and back are valid.
    Items& list = ListOf(m_pSelected);
    Items& other = &list == &m_panes ? m_files : m_panes;
    const int count = static_cast<int>(list.size());
    const int index = IndexOf(m_pSelected);
    switch (key) {
    case VK_HOME:
        return list.front().get();
    case VK_END:
        return list.back().get();
    case VK_LEFT:
    case VK_RIGHT:
        return MoveHorizontally(key == VK_RIGHT);
    case VK_UP:
        // At the end of one list, up and down cross into the other one, entering it from the
        // nearer end.
        if (index > 0) return list[index - 1].get();
        return other.empty() ? nullptr : other.back().get();
    case VK_DOWN:
        if (index + 1 < count) return list[index + 1].get();
        return other.empty() ? nullptr : other.front().get();
    default:
        if (count < 2) return nullptr;
        // Adding count - 1 is a step back that never goes negative: with 5 items, index 0
        // backwards gives (0 + 4) % 5 = 4.
        return list[(index + (backwards ? count - 1 : 1)) % count].get();
    }
}

void CKTWindowsNavigator::OnKeyDown(UINT key)
{
    const bool next = key == m_nNextKey, previous = key == m_nPreviousKey;
    BOOL backwards = FALSE;
    if (next)
        backwards = m_nNextKey == m_nPreviousKey && ModifierState(FALSE) == m_nPreviousModifiers;
    else if (previous)
        backwards = TRUE;
    const bool moving = key == VK_HOME || key == VK_END || key == VK_LEFT || key == VK_RIGHT || key == VK_UP ||
                        key == VK_DOWN || key == VK_F6 || next || previous;
    // A modifier arriving as a key of its own must be ignored here, or pressing Shift to go
    // backwards would count as an unknown key and close the navigator.
    if (IsNavigatorModifierKey(key)) return;
    if (m_pSelected == nullptr) {
        if (!moving) {
            Close();
            return;
        }
        if (!m_panes.empty()) {
            SelectItem(m_panes.front().get());
            Repaint(CRect(), TRUE);
        }
        return;
    }
    if (key == VK_RETURN) {
        ActivateItem(m_pSelected);
        return;
    }
    if (!moving) {
        Close();
        return;
    }
    // F6 always moves forwards, whatever modifiers are held.
    CKTWindowsNavigatorObject* chosen = MoveFrom(key, key == VK_F6 ? FALSE : backwards);
    if (chosen == nullptr || chosen == m_pSelected) return;
    // The old rectangle is saved now because scrolling lays the items out again and overwrites it.
    const CRect old = m_pSelected->m_rect;
    BOOL relaid = FALSE;
    // One row would not be enough. With 10 items in 5 rows and first = 0, item 4 is the down
    // arrow; at first = 1 it still would be. At first = 2, item 1 is the up arrow and item 4 gets
    // an ordinary row.
    if (chosen->IsScrollItem()) relaid = Scroll(chosen, 2);
    m_pSelected = chosen;
    // BringIntoView reads m_pSelected, so the assignment above has to come first. It also stands
    // on the left of the || so that it runs even when Scroll has already laid out.
    if (!chosen->IsShown()) relaid = BringIntoView() || relaid;
    SelectItem(chosen);
    Repaint(old, relaid);
}

BOOL CKTWindowsNavigator::Scroll(const CKTWindowsNavigatorObject* arrow, int rows)
{
    int& first = arrow->m_bIsPane ? m_nFirstPane : m_nFirstFile;
    const int count = static_cast<int>(ListOf(arrow).size());
    // m_nScroll gives the direction, and the clamp keeps the first index between 0 and the last
    // item.
    first = std::clamp(first + arrow->m_nScroll * rows, 0, std::max(0, count - 1));
    Relayout();
    return TRUE;
}

BOOL CKTWindowsNavigator::BringIntoView()
{
    int& first = m_pSelected->m_bIsPane ? m_nFirstPane : m_nFirstFile;
    const int count = static_cast<int>(ListOf(m_pSelected).size());
    // One pass at most: an area that cannot hold a row never shows it.
    for (first = 0; first < count; ++first) {
        Relayout();
        if (m_pSelected->IsShown() && !m_pSelected->IsScrollItem()) return TRUE;
    }
    first = 0;
    Relayout();
    return TRUE;
}

void CKTWindowsNavigator::Repaint(const CRect& old, BOOL all)
{
    if (all) {
        Invalidate();
    } else {
        InvalidateRect(old);
        if (m_pSelected != nullptr) InvalidateRect(m_pSelected->m_rect);
    }
    UpdateWindow();
}

void CKTWindowsNavigator::OnTimer(UINT_PTR id)
{
    if (id != kReleaseTimer) return;
    // Any change counts, not just a release: opened with Ctrl (8), the navigator activates at 0
    // and also at 24, when Alt is added.
    if (ModifierState(TRUE) == m_nOpeningModifiers) return;
    ActivateItem(m_pSelected);
}

// ---- messages ------------------------------------------------------------------------------------------

BOOL CKTWindowsNavigator::PreTranslateMessage(MSG* msg)
{
    const UINT message = msg->message;
    // These three messages are handled here and not passed on. The point arrives relative to the
    // window that got the message and must be mapped to this dialog before HitTest.
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_MOUSEMOVE) {
        CPoint point(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
        ::MapWindowPoints(msg->hwnd, GetSafeHwnd(), &point, 1);
        int index = -1;
        CKTWindowsNavigatorObject* hit = HitTest(point, index);
        if (message == WM_MOUSEMOVE) {
            ::SetCursor(hit != nullptr ? GetHandCursor(globalData) : ::LoadCursor(nullptr, IDC_ARROW));
        } else if (message == WM_LBUTTONUP) {
            // Button down selects and button up activates, so releasing the button over a
            // different item activates nothing. ActivateItem may end this dialog, so no member is
            // used after it.
            if (hit != nullptr && hit == m_pSelected) ActivateItem(m_pSelected);
        } else {
            CPoint screen = point;
            ClientToScreen(&screen);
            CRect popupRect;
            if (CKTPopupWindow* popup = PopupWindow()) popup->GetWindowRect(popupRect);
            // The test uses the whole popup rectangle, so a click on the popup's own caption or
            // border does not close it.
            if (!popupRect.PtInRect(screen)) {
                Close();
                return TRUE;
            }
            if (hit != nullptr) {
                // A click on an arrow scrolls one row and leaves the selection alone, whereas the
                // keys scroll by two.
                if (hit->IsScrollItem())
                    Scroll(hit, 1);
                else
                    SelectItem(hit);
                Repaint(CRect(), TRUE);
            }
        }
        return TRUE;
    }
    // Other mouse and keyboard messages are swallowed here; OnKeyDown runs for a WM_KEYDOWN that
    // reaches WindowProc without passing this filter.
    if ((message >= kNavigatorMouseFirst && message <= kNavigatorMouseLast) || (message >= kNavigatorKeyFirst && message <= kNavigatorKeyLast)) return TRUE;
    return CKTPopupDlg::PreTranslateMessage(msg);
}

void CKTWindowsNavigator::PaintBackground(CDC* dc, const CRect& rect)
{
    CKTPopupDlg::PaintBackground(dc, rect);
    const HWND self = GetSafeHwnd();
    CGdiObject* oldFont = dc->SelectObject(&KTGetGlobalUtils().GetRegularFont(self));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CKTPopupWindow* popup = PopupWindow();
    COLORREF color = popup != nullptr ? popup->GetTextColor(this, FALSE, TRUE) : COLORREF(-1);
    // COLORREF(-1) means the popup has no colour of its own, and the current visual manager
    // supplies one.
    if (color == COLORREF(-1)) color = CKTVisualManager::Current()->GetPopupWindowTextColor(GetParent());
    const COLORREF oldColor = dc->SetTextColor(color);
    for (const Items* items : {&m_panes, &m_files}) {
        for (const auto& item : *items) item->Draw(dc, item.get() == m_pSelected);
    }
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    // The shared font must be out of the device context again when painting ends, so the previous
    // one is put back.
    dc->SelectObject(oldFont);
}

LRESULT CKTWindowsNavigator::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        if (wParam != kReleaseTimer) break;
        OnTimer(static_cast<UINT_PTR>(wParam));
        // The base class is not called after OnTimer or OnKeyDown, since either may have closed
        // the popup and this dialog with it.
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_DESTROY:
        // The timer and the capture from OnInitDialog are released while the window handle still
        // exists; the capture is let go only if this window still holds it.
        KillTimer(kReleaseTimer);
        if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
        break;
    default:
        break;
    }
    return CKTPopupDlg::WindowProc(message, wParam, lParam);
}
