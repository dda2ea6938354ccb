/*
 * Shows a short list of consecutive months that is used in one press: the pointer moves over the
 * rows with the button held, and the release picks one. OnCreate captures the mouse, so
 * OnMouseMove can highlight a row or, outside the list, start the timer that scrolls it. All rows
 * derive from one stored first month and year through RowMonth, which painting, the release and
 * the accessibility methods share. The window keeps a bare pointer to its calendar, registers its
 * handle there on creation and withdraws it in its destructor, so the calendar has to outlive it.
 */
#include "toolkit/planner/calendar/KTMonthPickerWnd.h"

#include <algorithm>

#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/a11y/Accessible.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/planner/calendar/KTCalendar.h"
#include "toolkit/planner/calendar/KTUserLocaleScope.h"
#include "toolkit/toolbars/KTShadowWnd.h"

IMPLEMENT_DYNAMIC(CKTMonthPickerWnd, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CKTMonthPickerWnd, CMiniFrameWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_CREATE()
    ON_WM_MOUSEACTIVATE()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

namespace {

// Counted from 0: with seven rows, three stand above this one and three below.
constexpr int kPickerMiddleRow = 3;
constexpr int kPickerMonths = 12;
constexpr int kFastestScrollMs = 50;
constexpr int kPickerShadowDepth = 4;
constexpr LONG kPickerListRole = 33;      // ROLE_SYSTEM_LIST
constexpr LONG kPickerListItemRole = 34;  // ROLE_SYSTEM_LISTITEM

// In the accessibility methods child 0 is the list itself and the rows count from 1, so row
// numbers are the child id less 1.
bool IsPickerSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == 0; }

bool IsPickerRow(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal >= 1 && child.lVal <= CKTMonthPickerWnd::kRows;
}

// Two values mean "no colour chosen"; either one makes PickerColor use the system colour instead.
bool ColorUnset(COLORREF color) { return color == CKTCalendarColors::kDefault || color == static_cast<COLORREF>(-1); }

COLORREF PickerColor(COLORREF value, COLORREF fallback) { return ColorUnset(value) ? fallback : value; }

}  // namespace

CKTMonthPickerWnd::CKTMonthPickerWnd(CKTCalendar* calendar, int pressedIndex)
    : m_pCalendar(calendar), m_nPressedIndex(pressedIndex)
{
    // Puts the pressed month in the middle row. If the calendar starts at June and the month at
    // index 1 was pressed, this goes on to July and back three to April, so row 3 is July. The
    // limits are off because they would push the month out of the middle; rows outside the range
    // are left blank instead.
    m_nFirstMonth = calendar->GetFirstMonth();
    m_nFirstYear = calendar->GetFirstYear();
    for (int i = 0; i < pressedIndex; ++i) NextMonth(FALSE);
    for (int i = 0; i < kPickerMiddleRow; ++i) PreviousMonth(FALSE);
    if (KTGetGlobalData().bAccessibility) EnableActiveAccessibility();
}

CKTMonthPickerWnd::~CKTMonthPickerWnd()
{
    // Tells the calendar that the picker is gone, so that it does not keep a stale handle.
    if (m_pCalendar != nullptr) m_pCalendar->SetMonthPicker(nullptr);
}

BOOL CKTMonthPickerWnd::Create(CPoint point)
{
    const LPCSTR windowClass = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW), nullptr, nullptr);
    // The window starts with no size at the given point. OnCreate measures the names and then
    // centres the window on that point.
    return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE, windowClass, "", WS_POPUP | MFS_SYNCACTIVE,
                    CRect(point, CSize(0, 0)), nullptr, 0);
}

// ---- the rows ----

void CKTMonthPickerWnd::NextMonth(BOOL limit)
{
    if (++m_nFirstMonth > kPickerMonths) {
        m_nFirstMonth = 1;
        ++m_nFirstYear;
    }
    if (!limit) return;
    const COleDateTime& latest = m_pCalendar->GetMaxDate();
    // The latest first row that still leaves the maximum's month in the last row. With seven rows,
    // a maximum in October gives 10 - 7 + 1 = April, and one in March 2025 gives 3 + 7 - 1 =
    // September 2024. The second form relies on seven rows, where six months back equals six
    // months forward less a year.
    const int lastYear = latest.GetMonth() < kRows ? latest.GetYear() - 1 : latest.GetYear();
    const int lastMonth = latest.GetMonth() < kRows ? latest.GetMonth() + kRows - 1 : latest.GetMonth() - kRows + 1;
    if (m_nFirstYear > lastYear) {
        m_nFirstYear = lastYear;
        m_nFirstMonth = lastMonth;
    } else if (m_nFirstYear == lastYear) {
        m_nFirstMonth = std::min(m_nFirstMonth, lastMonth);
    }
}

void CKTMonthPickerWnd::PreviousMonth(BOOL limit)
{
    if (--m_nFirstMonth < 1) {
        m_nFirstMonth = kPickerMonths;
        --m_nFirstYear;
    }
    if (!limit) return;
    const COleDateTime& earliest = m_pCalendar->GetMinDate();
    // Scrolling back stops when the minimum's month is in the first row.
    if (m_nFirstYear < earliest.GetYear()) {
        m_nFirstYear = earliest.GetYear();
        m_nFirstMonth = earliest.GetMonth();
    } else if (m_nFirstYear == earliest.GetYear()) {
        m_nFirstMonth = std::max(m_nFirstMonth, earliest.GetMonth());
    }
}

void CKTMonthPickerWnd::RowMonth(int row, int& month, int& year) const
{
    // Counting months from 0 makes the division carry into the year. With November 2024 first, row
    // 3 gives 10 + 3 = 13, which is month 2 of 2025.
    const int months = m_nFirstMonth - 1 + row;
    month = months % kPickerMonths + 1;
    year = m_nFirstYear + months / kPickerMonths;
}

bool CKTMonthPickerWnd::IsRowDisabled(int row) const
{
    int month = 0;
    int year = 0;
    RowMonth(row, month, year);
    const COleDateTime& earliest = m_pCalendar->GetMinDate();
    const COleDateTime& latest = m_pCalendar->GetMaxDate();
    if (year < earliest.GetYear() || (year == earliest.GetYear() && month < earliest.GetMonth())) return true;
    // An invalid maximum returns negative parts, and then there is no upper limit.
    if (latest.GetYear() > 0 && latest.GetMonth() > 0) {
        return year > latest.GetYear() || (year == latest.GetYear() && month > latest.GetMonth());
    }
    return false;
}

CString CKTMonthPickerWnd::GetRowText(int row) const
{
    int month = 0;
    int year = 0;
    RowMonth(row, month, year);
    CString text;
    // The names are filled in by MeasureNames during creation, which must have run before a row's
    // text is asked for.
    text.Format("%s %04d", m_monthNames[month - 1].GetString(), year);
    return text;
}

CRect CKTMonthPickerWnd::RowRect(int row) const
{
    CRect rect;
    GetClientRect(rect);
    // Leaves the one-pixel frame free. With rows 18 high, row 2 runs from 1 + 36 = 37 to 55.
    rect.DeflateRect(1, 1);
    rect.top += row * m_nRowHeight;
    rect.bottom = rect.top + m_nRowHeight;
    return rect;
}

// ---- creation ----

void CKTMonthPickerWnd::MeasureNames(CSize& widest)
{
    // Measures with the calendar's own font, the one OnPaint uses, and stores the month names on
    // the way so that painting need not look them up again.
    CKTClientDC dc(this);
    const HGDIOBJ former = dc.SelectObject(reinterpret_cast<HGDIOBJ>(m_pCalendar->SendMessage(WM_GETFONT)));
    const CUserLocaleScope scope(m_pCalendar->IsKeepRuntimeLocale() != FALSE);
    widest = CSize(0, 0);
    for (int month = 1; month <= kPickerMonths; ++month) {
        m_monthNames[month - 1] = scope.MonthName(month);
        const CSize extent = dc.GetTextExtent(m_monthNames[month - 1]);
        widest.cx = std::max(widest.cx, extent.cx);
        widest.cy = std::max(widest.cy, extent.cy);
    }
    // Room for the space and a four-digit year, using a wide letter in place of the digits so that
    // any year fits.
    widest.cx += dc.GetTextExtent(CString(" WWWW")).cx;
    dc.SelectObject(former);
}

int CKTMonthPickerWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CMiniFrameWnd::OnCreate(cs) == -1) return -1;
    // Registered at once: while the calendar knows of a picker, its OnKillFocus does not close a
    // pop-up calendar.
    m_pCalendar->SetMonthPicker(GetSafeHwnd());
    // The mouse button is still down from the press on the calendar. The capture brings its moves
    // and its release here, even from outside this window.
    SetCapture();
    CSize widest;
    MeasureNames(widest);
    const HWND window = GetSafeHwnd();
    m_nRowHeight = widest.cy + globalUtils.ScaleIntForWindow(4, window);
    // The 2 added pixels are the frame at top and bottom. A text height of 16 at normal scale
    // gives rows of 20 and a window of 7 * 20 + 2 = 142.
    const int height = kRows * m_nRowHeight + globalUtils.ScaleIntForWindow(2, window);
    const int width = widest.cx + globalUtils.ScaleIntForWindow(20, window);
    if (!KTGetGlobalData().ApplyWindowCornerPreference(window, KTGetGlobalData().nCornerTypeMiniFrame)) {
        auto* shadow = new CKTShadowWnd(this, globalUtils.ScaleIntForWindow(kPickerShadowDepth, window));
        if (shadow->Create()) {
            m_pShadow = shadow;
        } else {
            delete shadow;
        }
    }
    // The creation point is the centre, so half the size is taken off. Showing without activation
    // leaves the focus where it is.
    SetWindowPos(nullptr, cs->x - width / 2, cs->y - height / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Started here as well, so scrolling works even if the pointer never enters the list.
    SetTimer(kScrollTimerId, kScrollIntervalMs, nullptr);
    return 0;
}

// ---- painting ----

BOOL CKTMonthPickerWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CKTMonthPickerWnd::OnPaint()
{
    CKTPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    CKTMemDC memory(dc, client);
    CDC& paint = memory.GetDC();
    const CKTCalendarColors& colors = m_pCalendar->GetColors();
    paint.FillSolidRect(client, PickerColor(colors.clrBackground, globalData.clrWindow));
    CBrush frame(PickerColor(colors.clrSeparator, globalData.clrGrayText));
    paint.FrameRect(client, &frame);
    paint.SetBkMode(TRANSPARENT);
    // The calendar owns this font. It is only borrowed, and the former object is selected back at
    // the end.
    const HGDIOBJ former = paint.SelectObject(reinterpret_cast<HGDIOBJ>(m_pCalendar->SendMessage(WM_GETFONT)));
    for (int row = 0; row < kRows; ++row) {
        // A month outside the allowed range leaves an empty row, even under the pointer.
        // OnLButtonUp ignores such a row in the same way.
        if (IsRowDisabled(row)) continue;
        CRect rect = RowRect(row);
        COLORREF text = PickerColor(colors.clrText, globalData.clrWindowText);
        if (row == m_nHighlighted) {
            paint.FillSolidRect(rect, PickerColor(colors.clrSelected, globalData.clrHilite));
            text = PickerColor(colors.clrSelectedText, globalData.clrTextHilite);
        }
        paint.SetTextColor(text);
        paint.DrawText(GetRowText(row), rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    paint.SelectObject(former);
}

// ---- the pointer ----

void CKTMonthPickerWnd::OnMouseMove(UINT flags, CPoint point)
{
    CMiniFrameWnd::OnMouseMove(flags, point);
    CRect client;
    GetClientRect(client);
    if (client.PtInRect(point)) {
        // No scrolling while the pointer is over the list.
        KillTimer(kScrollTimerId);
        // The bottom pixel row belongs to the last month, not to an eighth one.
        const int row = std::clamp((point.y - 1) / std::max(1, m_nRowHeight), 0, kRows - 1);
        if (row != m_nHighlighted) {
            m_nHighlighted = row;
            RedrawWindow();
        }
        return;
    }
    // Already outside, so the timer is running. Setting it again at each move would restart its
    // wait and hold the scrolling back.
    if (m_nHighlighted < 0) return;
    m_nHighlighted = -1;
    SetTimer(kScrollTimerId, kScrollIntervalMs, nullptr);
    RedrawWindow();
}

void CKTMonthPickerWnd::OnTimer(UINT_PTR id)
{
    CMiniFrameWnd::OnTimer(id);
    if (id != kScrollTimerId) return;
    // Stopped and set again at the end, because the interval changes with the pointer's distance.
    KillTimer(kScrollTimerId);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(client);
    int interval = kScrollIntervalMs;
    if (cursor.y < client.top) {
        PreviousMonth(TRUE);
        RedrawWindow();
        // The further away the pointer, the faster the scrolling: with rows of 20, a distance of
        // 40 halves the basic interval and a distance of 5 makes it four times as long. It does
        // not fall below 50 ms. The divisor is at least 1 here because the pointer is above the
        // top.
        interval = std::max(kFastestScrollMs, m_nRowHeight * kScrollIntervalMs / (client.top - cursor.y));
    } else if (cursor.y >= client.bottom) {
        NextMonth(TRUE);
        RedrawWindow();
        // Directly on the bottom edge the distance is 0, so the divisor is raised to 1.
        interval = std::max(kFastestScrollMs, m_nRowHeight * kScrollIntervalMs / std::max(1, cursor.y - client.bottom));
    }
    SetTimer(kScrollTimerId, static_cast<UINT>(interval), nullptr);
}

void CKTMonthPickerWnd::OnLButtonUp(UINT flags, CPoint point)
{
    CMiniFrameWnd::OnLButtonUp(flags, point);
    KillTimer(kScrollTimerId);
    ReleaseCapture();
    // A release outside the list or on a blank row closes the picker without a choice.
    if (m_nHighlighted >= 0 && !IsRowDisabled(m_nHighlighted)) {
        int month = 0;
        int year = 0;
        RowMonth(m_nHighlighted, month, year);
        // The month to show first so that the chosen one stands where the pressed one stood.
        const int months = year * kPickerMonths + month - 1 - m_nPressedIndex;
        // With March 2025 chosen and index 1 pressed, the count is 2025 * 12 + 2 - 1 = 24301,
        // which gives month 2 of 2025: February comes first and March stands second, where the
        // press was.
        m_pCalendar->ShowFirstMonth(months % kPickerMonths + 1, months / kPickerMonths);
    }
    // Closing destroys the window, and a frame window deletes its object at that point, so no
    // member may be used after this line.
    SendMessage(WM_CLOSE);
}

// Ends the picker without a choice. The object is gone when this returns, so callers must leave at
// once.
void CKTMonthPickerWnd::Dismiss()
{
    KillTimer(kScrollTimerId);
    ReleaseCapture();
    SendMessage(WM_CLOSE);
}

void CKTMonthPickerWnd::OnCancelMode()
{
    // The base class has to be called first, since no object is left after Dismiss.
    CMiniFrameWnd::OnCancelMode();
    Dismiss();
}

BOOL CKTMonthPickerWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        Dismiss();
        return TRUE;
    }
    return CMiniFrameWnd::PreTranslateMessage(msg);
}

// A click on the list must not activate it, so the focus stays with the calendar.
int CKTMonthPickerWnd::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

void CKTMonthPickerWnd::OnSize(UINT type, int cx, int cy)
{
    CMiniFrameWnd::OnSize(type, cx, cy);
    if (m_pShadow == nullptr) return;
    m_pShadow->UpdatePosition();
    // Puts the shadow directly behind this window without moving, resizing or activating it.
    m_pShadow->SetWindowPos(this, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CKTMonthPickerWnd::OnNcDestroy()
{
    if (m_pShadow != nullptr) {
        m_pShadow->ShowWindow(SW_HIDE);
        m_pShadow->DestroyWindow();
        delete m_pShadow;
        m_pShadow = nullptr;
    }
    CMiniFrameWnd::OnNcDestroy();
}

// ---- accessibility ----

HRESULT CKTMonthPickerWnd::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = kRows;
    return S_OK;
}

HRESULT CKTMonthPickerWnd::get_accChild(VARIANT, IDispatch** object)
{
    // The rows are simple elements without objects of their own. S_FALSE tells the client to ask
    // this window about them by child id.
    if (object != nullptr) *object = nullptr;
    return S_FALSE;
}

HRESULT CKTMonthPickerWnd::get_accName(VARIANT child, BSTR* name)
{
    if (name == nullptr) return E_INVALIDARG;
    if (IsPickerSelf(child)) return KTAccessibleText("MonthPicker", name);
    if (IsPickerRow(child)) return KTAccessibleText(GetRowText(child.lVal - 1), name);
    return S_OK;
}

HRESULT CKTMonthPickerWnd::get_accRole(VARIANT child, VARIANT* role)
{
    if (role == nullptr || child.vt != VT_I4) return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = child.lVal == 0 ? kPickerListRole : kPickerListItemRole;
    return S_OK;
}

HRESULT CKTMonthPickerWnd::get_accState(VARIANT child, VARIANT* state)
{
    if (state == nullptr || child.vt != VT_I4) return E_INVALIDARG;
    state->vt = VT_I4;
    state->lVal = 0;
    return S_OK;
}

HRESULT CKTMonthPickerWnd::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr || child.vt != VT_I4) {
        return E_INVALIDARG;
    }
    CRect rect;
    if (child.lVal == 0) {
        GetWindowRect(rect);
    } else if (IsPickerRow(child)) {
        // RowRect works in client coordinates, while the caller expects screen coordinates, hence
        // the conversion below.
        rect = RowRect(child.lVal - 1);
        if (rect.IsRectEmpty()) return S_OK;
        ClientToScreen(rect);
    } else {
        return S_OK;
    }
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return S_OK;
}

HRESULT CKTMonthPickerWnd::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    child->vt = VT_I4;
    // Child 0, the list itself, stays the answer when no row holds the point, as on the frame.
    child->lVal = 0;
    for (int row = 0; row < kRows; ++row) {
        CRect rect = RowRect(row);
        ClientToScreen(rect);
        // Rows do not overlap, so at most one matches and the loop can run on without a break.
        if (rect.PtInRect(CPoint(left, top))) child->lVal = row + 1;
    }
    return S_OK;
}
