// The date-time list's input: presses on the page header, the button row
// and the columns, drags that snap to whole rows, a click that glides the
// value into the centre, the wheel, the keys, its window messages and its
// accessibility answers.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/a11y/Accessible.h"
#include "toolkit/controls/datetime/KTDateTimeList.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/frames/workspace/KTWnd.h"

namespace {

// A single animation serves two purposes: sliding the header underline after a page switch, and
// gliding a clicked value to the centre. m_bClickAnimation tells the callbacks which one is
// running, so it has to be set before each StartAnimation. A press lives in m_nDraggedColumn from
// mouse down until EndColumnPress, which for a click comes only when the glide is over. Meanwhile
// new presses, moves and wheel turns are ignored, so they cannot disturb the offset.
constexpr double kListPageSlide = 0.3;
constexpr double kListGlide = 0.5;
constexpr int kListSmoothStop = 4;
constexpr LONG kListAccRole = 33;

}  // namespace

int CKTDateTimeList::RoundedRows(double offset) const
{
    // The row height is -1 until measured, and 1 then avoids dividing by it. With rows of 20, an
    // offset of 31 gives 2 and -31 gives -2; an exact half rounds upward, so 30 gives 2 but -30
    // gives -1.
    const int r = m_nRowHeight > 0 ? m_nRowHeight : 1;
    return static_cast<int>(std::floor(offset / r + 0.5));
}

void CKTDateTimeList::RedrawColumn(int column)
{
    CRect rect;
    CRect client;
    GetClientRect(client);
    int left = client.left;
    // Columns have their own widths, so the left edge is the sum of those before it.
    for (int i = 0; i < column; ++i) left += GetColumnWidth(i);
    rect = CRect(left, client.top, left + GetColumnWidth(column), client.bottom);
    RedrawWindow(rect);
}

void CKTDateTimeList::SwitchPage(int page)
{
    // BuildColumns reads the page, so it is set first. The rebuild also moves the focus to column
    // 0. Redrawing is left to the caller.
    m_nPage = page;
    BuildColumns();
}

BOOL CKTDateTimeList::OnListMouseDown(CPoint point)
{
    // Inside a popup the list does not take the focus on a press.
    if (!IsInPopup()) SetFocus();
    if (IsAnimationRunning()) return TRUE;
    CRect client;
    GetClientRect(client);
    const int r = GetRowHeightNow();
    // In mode 3 the top row is the page header, with the date page on its left half and the time
    // page on its right.
    if (m_nMode == 3 && point.y < client.top + r) {
        const int page = point.x >= client.CenterPoint().x ? 1 : 0;
        if (page != m_nPage) {
            SwitchPage(page);
            m_nUnderlineOffset = 0;
            m_bClickAnimation = FALSE;
            StartAnimation(0, client.Width() / 2, kListPageSlide, kListSmoothStop, nullptr);
            RedrawWindow();
        }
        return TRUE;
    }
    if (IsInPopup()) {
        for (int button = 0; button < (m_bTodayButton ? 3 : 2); ++button) {
            if (GetButtonRect(button).PtInRect(point)) {
                m_nPressedButton = m_nHotButton = button;
                // The capture brings the release here even when it happens outside the window, so
                // a button press cannot be left hanging.
                SetCapture();
                RedrawWindow();
                return TRUE;
            }
        }
    }
    const int column = HitTestColumn(point.x, nullptr);
    if (column == -1) return FALSE;
    m_nDraggedColumn = column;
    m_nDragStart = point.y;
    m_dblDragOffset = 0;
    // The press counts as a click until OnListMouseMove sees it pass the drag threshold.
    m_bDragging = FALSE;
    SetCapture();
    return TRUE;
}

void CKTDateTimeList::OnListMouseMove(CPoint point)
{
    if (m_nPressedButton != -1) {
        // The pressed button stays remembered while the pointer leaves it. Only the hot one
        // changes, so sliding back on before release still chooses it.
        int hot = -1;
        for (int button = 0; button < (m_bTodayButton ? 3 : 2); ++button)
            if (GetButtonRect(button).PtInRect(point)) hot = button;
        if (hot != m_nHotButton) {
            m_nHotButton = hot;
            RedrawWindow();
        }
        return;
    }
    if (m_nDraggedColumn == -1 || IsAnimationRunning()) return;
    m_dblDragOffset = point.y - m_nDragStart;
    const int threshold = globalUtils.GetSystemMetricsForWindow(GetSafeHwnd(), SM_CYDRAG);
    // The flag is not cleared when the pointer comes back, so a drag that returns to its start
    // does not turn into a click.
    if (std::abs(m_dblDragOffset) >= threshold) m_bDragging = TRUE;
    RedrawColumn(m_nDraggedColumn);
}

void CKTDateTimeList::EndColumnPress()
{
    // The index is saved because the redraw must come last, once the offset is zero, to paint the
    // column at rest.
    const int column = m_nDraggedColumn;
    m_nDraggedColumn = -1;
    m_dblDragOffset = 0;
    m_nDragStart = -1;
    m_bDragging = FALSE;
    if (column != -1) RedrawColumn(column);
}

void CKTDateTimeList::OnListMouseUp(CPoint point)
{
    if (m_nPressedButton != -1) {
        if (GetCapture() == this) ReleaseCapture();
        // The press is copied and cleared before the redraw, so the button is painted as released.
        const int button = m_nPressedButton;
        const bool chosen = button == m_nHotButton;
        m_nPressedButton = m_nHotButton = -1;
        RedrawWindow();
        if (!chosen) return;
        if (button == kButtonToday) {
            // Today only changes the value, and the popup stays open.
            SetDate(COleDateTime::GetCurrentTime(), TRUE);
            return;
        }
        // The result has to be stored before the close. Cancel goes straight to the close and
        // leaves PopupResult untouched.
        if (button == kButtonOk) CommitValue();
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_CLOSE);
        return;
    }
    const int r = GetRowHeightNow();
    if (m_nDraggedColumn == -1 || r <= 0 || IsAnimationRunning()) return;
    if (GetCapture() == this) ReleaseCapture();
    const int column = m_nDraggedColumn;
    if (m_bDragging) {
        // With rows of 20, a drag of 12 scrolls one row, while one of 10 or less springs back and
        // only moves the focus.
        if (std::abs(m_dblDragOffset) > r / 2.0) ScrollColumn(column, RoundedRows(m_dblDragOffset));
        else m_nFocusedColumn = column;
        EndColumnPress();
        return;
    }
    m_nFocusedColumn = column;
    const CRect rows = GetRowsRect();
    m_bClickAnimation = TRUE;
    // The glide runs from the click to the middle of the rows. With the middle at 50 and rows of
    // 20, a click at 90 ends with an offset of -40, or -2 rows, which makes the value two rows
    // below the centre current. If the animation cannot start, the press ends without a scroll.
    if (!StartAnimation(point.y, rows.top + rows.Height() / 2, kListGlide, kListSmoothStop, nullptr)) {
        m_bClickAnimation = FALSE;
        EndColumnPress();
    }
}

void CKTDateTimeList::OnAnimationValueChanged(double, double current)
{
    if (m_bClickAnimation) {
        // The glide feeds the same offset as a drag does, so both move the column in the same way.
        m_dblDragOffset = current - m_nDragStart;
        if (m_nDraggedColumn != -1) RedrawColumn(m_nDraggedColumn);
        return;
    }
    m_nUnderlineOffset = static_cast<int>(current);
    RedrawWindow();
}

void CKTDateTimeList::OnAnimationFinished()
{
    if (m_bClickAnimation) {
        m_bClickAnimation = FALSE;
        // The scroll must come before EndColumnPress, which clears both the column and the offset
        // it uses.
        if (m_nDraggedColumn != -1) ScrollColumn(m_nDraggedColumn, RoundedRows(m_dblDragOffset));
        EndColumnPress();
        return;
    }
    // -1 marks that no underline slide is under way.
    m_nUnderlineOffset = -1;
    if (GetSafeHwnd() != nullptr) RedrawWindow();
}

BOOL CKTDateTimeList::OnListWheel(short delta, CPoint screen)
{
    if (GetRowHeightNow() < 1 || IsAnimationRunning()) return FALSE;
    // Wheel messages carry screen coordinates, unlike the other mouse messages. The column under
    // the pointer scrolls, not the focused one.
    ScreenToClient(&screen);
    const int column = HitTestColumn(screen.x, nullptr);
    if (column == -1) return FALSE;
    // Small steps can give 0 until they add up to a whole row. The message still counts as
    // handled.
    const int notches = m_wheel.Take(delta);
    if (notches != 0 && ScrollColumn(column, notches)) RedrawWindow();
    return TRUE;
}

void CKTDateTimeList::OnListCancelMode()
{
    // The animation is stopped first because a running glide still works on the column that the
    // steps below clear. A drag cut short here scrolls nothing.
    if (IsAnimationRunning()) StopAnimation(TRUE);
    if (m_nDraggedColumn != -1) {
        if (GetCapture() == this) ReleaseCapture();
        EndColumnPress();
    }
}

BOOL CKTDateTimeList::OnListKey(UINT key)
{
    // A TRUE result makes WindowProc redraw the window, so keys that change nothing, or draw for
    // themselves, return FALSE.
    const int count = GetColumnCount();
    const bool control = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (key) {
    case VK_TAB:
        // In a popup plain Tab turns the page; in a child control that takes Ctrl+Tab, as plain
        // Tab moves to the next control, or with Shift to the previous one.
        if (m_nMode == 3 && (control || IsInPopup())) {
            SwitchPage(m_nPage == 0 ? 1 : 0);
            return TRUE;
        }
        if (!IsInPopup() && GetParent() != nullptr) {
            if (CWnd* next = GetParent()->GetNextDlgTabItem(this, shift)) next->SetFocus();
        }
        return FALSE;
    case VK_PRIOR:
    case VK_NEXT: {
        const int r = GetRowHeightNow();
        if (r <= 0) return FALSE;
        // A page is the number of whole rows in view, and at least one, so the key still moves in
        // a very low window.
        const int rows = std::max(1, GetRowsRect().Height() / r);
        m_bKeyboardFocusShown = TRUE;
        ScrollColumn(m_nFocusedColumn, key == VK_PRIOR ? rows : -rows);
        return TRUE;
    }
    case VK_HOME:
        if (m_nFocusedColumn != 0) {
            m_nFocusedColumn = 0;
            m_bKeyboardFocusShown = TRUE;
            RedrawWindow();
        }
        return FALSE;
    case VK_END:
        if (m_nFocusedColumn != count - 1) {
            m_nFocusedColumn = count - 1;
            m_bKeyboardFocusShown = TRUE;
        }
        return TRUE;
    case VK_LEFT:
    case VK_RIGHT:
        if (count == 0) return FALSE;
        // Adding count - 1 steps left without a negative remainder: with three columns, left from
        // 0 gives 2 and right from 2 gives 0.
        m_nFocusedColumn = (m_nFocusedColumn + (key == VK_LEFT ? count - 1 : 1)) % count;
        m_bKeyboardFocusShown = TRUE;
        return TRUE;
    case VK_UP:
    case VK_DOWN:
        m_bKeyboardFocusShown = TRUE;
        // Up brings the earlier value, matching the sign rule of ScrollColumn.
        ScrollColumn(m_nFocusedColumn, key == VK_UP ? 1 : -1);
        return TRUE;
    default: return FALSE;
    }
}

BOOL CKTDateTimeList::PreTranslateMessage(MSG* msg) { return CKTPopupMenuBar::PreTranslateMessage(msg); }

LRESULT CKTDateTimeList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnListMouseDown(point); return 0;
    case WM_MOUSEMOVE: OnListMouseMove(point); return 0;
    case WM_LBUTTONUP: OnListMouseUp(point); return 0;
    // The cast keeps the sign of the wheel delta; without it a backward turn would read as a large
    // forward one.
    case WM_MOUSEWHEEL: return OnListWheel(static_cast<short>(HIWORD(wParam)), point);
    case WM_CANCELMODE: {
        const LRESULT result = CKTPopupMenuBar::WindowProc(message, wParam, lParam);
        OnListCancelMode();
        return result;
    }
    case WM_KEYDOWN:
        if (OnListKey(static_cast<UINT>(wParam))) RedrawWindow();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const LRESULT result = CKTPopupMenuBar::WindowProc(message, wParam, lParam);
        RedrawWindow();
        return result;
    }
    case WM_SETFONT:
        m_hFont = reinterpret_cast<HFONT>(wParam);
        // The bold font, row height and month column width all derive from the font, so they are
        // dropped together and worked out again for the new one.
        m_fontBold.DeleteObject();
        m_nRowHeight = -1;
        m_nMonthColumnWidth = -1;
        if (LOWORD(lParam) != 0) RedrawWindow();
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_hFont);
    // Without this answer a dialog would use the arrow keys to move between its controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    // The background is reported as erased though nothing was drawn, so painting has to cover the
    // whole client area.
    case WM_ERASEBKGND: return TRUE;
    case WM_DESTROY: {
        const LRESULT result = CKTPopupMenuBar::WindowProc(message, wParam, lParam);
        // The handle came from the sender of WM_SETFONT, so it is forgotten and not deleted. The
        // bold font belongs to the list and is deleted.
        m_hFont = nullptr;
        m_fontBold.DeleteObject();
        m_nRowHeight = -1;
        return result;
    }
    default:
        if (message == VIVI_ONSETCONTROLVMMODE) {
            m_bVisualManagerStyle = static_cast<BOOL>(wParam);
            RedrawWindow();
            return 0;
        }
        if (message == VIVI_CHANGEVISUALMANAGER) {
            m_clrValueText = COLORREF(-1);
            return 0;
        }
        break;
    }
    return CKTPopupMenuBar::WindowProc(message, wParam, lParam);
}

BOOL CKTDateTimeList::CreateList(CWnd* host, const CRect& rect, UINT id)
{
    if (host == nullptr || !CreateToolBar(host, WS_CHILD | WS_VISIBLE, id)) return FALSE;
    // The list borrows the host's font handle without copying it, so the font must stay alive as
    // long as the list uses it.
    SendMessage(WM_SETFONT, static_cast<WPARAM>(host->SendMessage(WM_GETFONT)), FALSE);
    SetBarStyle(GetBarStyle() & ~(CBRS_BORDER_ANY | CBRS_GRIPPER));
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    SetOwner(host);
    return TRUE;
}

// ---- accessibility ----

HRESULT CKTDateTimeList::get_accName(VARIANT child, BSTR* name)
{
    if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) return KTAccessibleText(CString("DateTimeListControl"), name);
    return S_OK;
}

HRESULT CKTDateTimeList::get_accValue(VARIANT child, BSTR* value)
{
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return S_FALSE;
    // Reading through GetDate makes the spoken value follow the mode, for example midnight in a
    // date-only list.
    return KTAccessibleText(COleDateTime(GetDate()).Format("%c"), value);
}

HRESULT CKTDateTimeList::get_accRole(VARIANT child, VARIANT* role)
{
    if (child.vt != VT_I4 || role == nullptr) return E_INVALIDARG;
    if (child.lVal != CHILDID_SELF) return S_FALSE;
    role->vt = VT_I4;
    role->lVal = kListAccRole;
    return S_OK;
}

HRESULT CKTDateTimeList::get_accHelp(VARIANT child, BSTR* help)
{
    if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) return KTAccessibleText(CString("DateTimeList"), help);
    return S_OK;
}
