// The calendar as a window: creation as a child or a pop-up, the Today
// button, fonts, size, focus, enabling, the border and the pop-up's end.
#include <algorithm>

#include "platform/user/SystemMetrics.h"
#include "toolkit/controls/datetime/KTDateTimeCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/core/KTWindowClass.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/calendar/KTCalendar.h"
#include "toolkit/planner/calendar/KTCalendarMonths.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTShadowWnd.h"

IMPLEMENT_SERIAL(CKTCalendar, CKTWnd, VERSIONABLE_SCHEMA | 1)

BEGIN_MESSAGE_MAP(CKTCalendar, CKTWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_ENABLE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_CANCELMODE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_GETDLGCODE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_PRINT, OnPrint)
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_REGISTERED_MESSAGE(VIVI_ONSETCONTROLVMMODE, OnSetControlVMMode)
    ON_COMMAND(CKTCalendar::kTodayButtonId, OnTodayCommand)
END_MESSAGE_MAP()

namespace {

constexpr int kTodayRowExtra = 10;  // below the Today button of a pop-up
constexpr int kPopupShadowDepth = 5;
constexpr int kDefaultCornerType = 0;
constexpr char kTodayText[] = "Today";
constexpr UINT kTodayStringId = 17104;

// The work area of the monitor nearest to the point, else the system's.
CRect WorkAreaNear(POINT point)
{
    // GetMonitorInfo requires cbSize to be filled in before the call and fails without it.
    MONITORINFO info{};
    info.cbSize = sizeof info;
    const HMONITOR monitor = ::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
    if (monitor != nullptr && ::GetMonitorInfoA(monitor, &info)) return CRect(info.rcWork);
    CRect area;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// Moves the rectangle inside the area, left and top edges first.
void FitInto(CRect& rect, const CRect& area)
{
    // At most one move is made on each axis, and the size stays as it is. In an area from 0 to
    // 1920, a rectangle from 1800 to 2000 moves 80 to the left and ends at 1720 to 1920.
    if (rect.left < area.left) {
        rect.OffsetRect(area.left - rect.left, 0);
    } else if (rect.right > area.right) {
        rect.OffsetRect(area.right - rect.right, 0);
    }
    if (rect.top < area.top) {
        rect.OffsetRect(0, area.top - rect.top);
    } else if (rect.bottom > area.bottom) {
        rect.OffsetRect(0, area.bottom - rect.bottom);
    }
}

}  // namespace

// ---- creation ----

BOOL CKTCalendar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    const LPCSTR windowClass = RegisterToolkitWindowClass("DAVICalendar");
    if ((style & WS_POPUP) != 0) {
        // This and the owner have to be set before CreateEx, because OnCreate runs inside that
        // call and chooses its path by them.
        m_bPopup = TRUE;
        // Any parent other than a date-time control gives null here, and the pop-up then places
        // and closes itself.
        m_pOwnerDateTime = dynamic_cast<CKTDateTimeCtrl*>(parent);
        DWORD extended = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE;
        // The pop-up is created without a parent window, so the right-to-left layout has to be
        // copied from the control by hand.
        if (m_pOwnerDateTime != nullptr && (m_pOwnerDateTime->GetExStyle() & WS_EX_LAYOUTRTL) != 0) {
            extended |= WS_EX_LAYOUTRTL;
        }
        return CreateEx(extended, windowClass, "", style | WS_BORDER, rect, nullptr, 0);
    }
    return CWnd::Create(windowClass, "", style, rect, parent, id);
}

CWnd* CKTCalendar::Create(CWnd* parent, UINT id, DWORD style, const CRect& rect, LPVOID)
{
    return CreateOnPlaceHolder(parent, id, style, rect);
}

CKTCalendar* CKTCalendar::CreateOnPlaceHolder(CWnd* parent, UINT id, DWORD style, const CRect& rect)
{
    return Create(style, rect, parent, id) ? this : nullptr;
}

int CKTCalendar::OnCreate(LPCREATESTRUCT cs)
{
    if (CKTWnd::OnCreate(cs) == -1) return -1;
    // The text comes from the toolkit's string resources; the built-in English word stands in when
    // the resource yields nothing.
    CString text = KTLoadToolkitString(kTodayStringId);
    if (text.IsEmpty()) text = kTodayText;
    // The button starts with an empty rectangle and without WS_VISIBLE, so nothing of it shows at
    // this point.
    if (m_btnToday.Create(text, WS_CHILD, CRect(0, 0, 0, 0), this, kTodayButtonId)) {
        m_btnToday.m_bVisualManagerStyle = m_bVisualManagerStyle;
    }
    m_DropTarget.Register(this);
    if (m_bPopup) {
        // The font comes before the placement: OnSetFont derives the pop-up's margins from it and
        // recalculates the layout, and PlacePopup builds the window size from those results.
        if (m_pOwnerDateTime != nullptr) {
            const LRESULT font = m_pOwnerDateTime->SendMessage(WM_GETFONT);
            SendMessage(WM_SETFONT, static_cast<WPARAM>(font), TRUE);
        }
        // Without an owner control no font message has been sent, so the month size may still be
        // zero. PlacePopup needs it.
        if (m_grid.monthSize.cx == 0) RecalcLayout(FALSE);
        PlacePopup();
        return 0;
    }
    CWnd* parent = GetParent();
    HFONT font = nullptr;
    // A child calendar takes over its parent's font if the parent reports one. Otherwise m_hFont
    // is left alone and OnGetFont answers with the toolkit's regular font.
    if (parent != nullptr && CKTGlobalUtils::QueryWindowFont(parent->GetSafeHwnd(), font, FALSE) && font != nullptr) {
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    RecalcLayout(FALSE);
    return 0;
}

// Sizes the pop-up to one month plus margins and the Today row, then places, shows and focuses it.
// With a month of 200 by 150, margins of 4 and a button 23 high, the window becomes 208 wide and
// 23 + 10 + 8 + 150 = 191 high.
void CKTCalendar::PlacePopup()
{
    const bool todayRow = m_bShowTodayButton && m_btnToday.GetSafeHwnd() != nullptr;
    CRect button;
    if (todayRow) m_btnToday.GetClientRect(button);
    const int height = (todayRow ? button.Height() + kTodayRowExtra : 0) + 2 * m_metrics.outerMarginV +
                       m_grid.monthSize.cy;
    const int width = 2 * m_metrics.outerMarginH + m_grid.monthSize.cx;
    CRect rect;
    if (m_pOwnerDateTime != nullptr && m_pOwnerDateTime->GetSafeHwnd() != nullptr) {
        // Right-aligned under the control, moved by its drop-down offset.
        CRect owner;
        m_pOwnerDateTime->GetWindowRect(owner);
        rect = CRect(CPoint(owner.right - width, owner.bottom), CSize(width, height));
        rect.OffsetRect(m_pOwnerDateTime->GetDropDownOffset());
    } else {
        GetWindowRect(rect);
        // Without a control the corner given at creation stays, and just the size is replaced.
        rect = CRect(rect.TopLeft(), CSize(width, height));
    }
    // The monitor is chosen by the wanted top left corner, after the drop-down offset has been
    // applied.
    FitInto(rect, WorkAreaNear(rect.TopLeft()));
    // A shadow window is made when the corner preference could not be applied. m_pShadow therefore
    // stays null in many cases and is tested before each use. A shadow that was created belongs to
    // this window until OnNcDestroy deletes it.
    if (!KTGetGlobalData().ApplyWindowCornerPreference(GetSafeHwnd(), kDefaultCornerType)) {
        auto* shadow = new CKTShadowWnd(this, globalUtils.ScaleIntForWindow(kPopupShadowDepth, GetSafeHwnd()));
        if (shadow->Create()) {
            m_pShadow = shadow;
        } else {
            delete shadow;
        }
    }
    SetWindowPos(&CWnd::wndTopMost, rect.left, rect.top, rect.Width(), rect.Height(), SWP_SHOWWINDOW);
    // The shadow is aligned once the window has its final place and size.
    if (m_pShadow != nullptr) m_pShadow->UpdatePosition();
    // The pop-up needs the focus, because losing it is what makes OnKillFocus close it.
    SetFocus();
}

void CKTCalendar::OnClose()
{
    // The focus leaving a closing pop-up does not close it a second time.
    if (m_bPopup) m_bClosing = TRUE;
    CKTWnd::OnClose();
}

void CKTCalendar::OnDestroy()
{
    // The month picker keeps a bare pointer to this calendar and uses it up to its destructor, so
    // it must be gone first. SendMessage returns after the picker has handled the close.
    if (m_hMonthPicker != nullptr) {
        ::SendMessageA(m_hMonthPicker, WM_CLOSE, 0, 0);
        m_hMonthPicker = nullptr;
    }
    KillTimer(kRepeatTimerId);
    m_fontBold.DeleteObject();
    m_DropTarget.Revoke();
    // The planner holds a pointer to this calendar and has to drop it before the window goes.
    if (m_pPlanner != nullptr) m_pPlanner->SetCalendar(nullptr);
    CKTWnd::OnDestroy();
}

// The shadow was built with a pointer to this window, so it is hidden, destroyed and freed while
// the object still exists.
void CKTCalendar::OnNcDestroy()
{
    if (m_pShadow != nullptr) {
        m_pShadow->ShowWindow(SW_HIDE);
        m_pShadow->DestroyWindow();
        delete m_pShadow;
        m_pShadow = nullptr;
    }
    CKTWnd::OnNcDestroy();
}

void CKTCalendar::PostNcDestroy()
{
    // A pop-up owns itself and must therefore have been allocated with new. A child calendar
    // belongs to whoever made it.
    if (m_bPopup) delete this;
}

// ---- messages ----

void CKTCalendar::OnPaint()
{
    CKTPaintDC dc(this);
    OnDraw(&dc);
}

// Reporting the background as erased keeps the system from filling it before OnPaint draws, which
// would flicker.
BOOL CKTCalendar::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CKTCalendar::OnPrintClient(WPARAM wParam, LPARAM lParam)
{
    if ((lParam & PRF_CLIENT) == 0) return Default();
    CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    // A printed picture is the whole client area, whatever was painted last.
    const int saved = dc->SaveDC();
    // Dropping the clip region affects the caller's device context, so it is saved before and
    // restored after.
    dc->SelectClipRgn(nullptr);
    OnDraw(dc);
    dc->RestoreDC(saved);
    return 0;
}

LRESULT CKTCalendar::OnPrint(WPARAM wParam, LPARAM lParam)
{
    if ((lParam & PRF_NONCLIENT) != 0 && (GetStyle() & WS_BORDER) != 0) {
        CRect window;
        GetWindowRect(window);
        // The rectangle starts at 0, 0 because the border is drawn in window coordinates, not in
        // those of the screen. Default then carries on with the other requested parts.
        DrawBorder(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), CRect(0, 0, window.Width(), window.Height()));
    }
    return Default();
}

void CKTCalendar::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params)
{
    // Copied first because the base class overwrites rgrc[0]. A window from 100 to 300 gets a
    // client area from 101 to 299; with WS_EX_CLIENTEDGE the base class's result stands.
    const RECT window = params->rgrc[0];
    CKTWnd::OnNcCalcSize(calcValidRects, params);
    if ((GetStyle() & WS_BORDER) != 0 && (GetExStyle() & WS_EX_CLIENTEDGE) == 0) {
        params->rgrc[0] = window;  // the border is ours alone: one pixel
        ::InflateRect(&params->rgrc[0], -1, -1);
    }
}

void CKTCalendar::OnNcPaint()
{
    if ((GetStyle() & WS_BORDER) == 0) {
        Default();
        return;
    }
    CKTVisualManager* look = CKTVisualManager::Current();
    if (m_bVisualManagerStyle) {
        look->DrawControlFrameEx(this);
    } else {
        look->DrawControlFrameNC(this);
    }
}

LRESULT CKTCalendar::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    // The handle is kept but not owned: as usual with WM_SETFONT, the sender has to keep the font
    // alive while the calendar uses it.
    m_hFont = reinterpret_cast<HFONT>(wParam);
    // Deleted at each font change so that no bold font made for the former one stays in use.
    m_fontBold.DeleteObject();
    if (m_bPopup && m_hFont != nullptr) {
        CKTClientDC dc(this);
        const HGDIOBJ former = dc.SelectObject(m_hFont);
        TEXTMETRIC metrics{};
        dc.GetTextMetrics(&metrics);
        // The former font goes back before the device context is released at the end of the block.
        dc.SelectObject(former);
        // The margins are a third of the font's measures and at least 1: a height of 16 gives 5.
        m_metrics.marginX = std::max(1, static_cast<int>(metrics.tmMaxCharWidth) / 3);
        m_metrics.marginY = std::max(1, static_cast<int>(metrics.tmHeight) / 3);
    }
    // The low word of lParam is the redraw flag of WM_SETFONT.
    RecalcLayout(LOWORD(lParam) != 0);
    return 0;
}

LRESULT CKTCalendar::OnGetFont(WPARAM, LPARAM)
{
    // Falling back to the regular font means the month picker, which asks for this font to measure
    // and draw, has one even if none was ever set.
    if (m_hFont != nullptr) return reinterpret_cast<LRESULT>(m_hFont);
    return reinterpret_cast<LRESULT>(globalUtils.GetRegularFont(GetSafeHwnd()).GetSafeHandle());
}

LRESULT CKTCalendar::OnSetControlVMMode(WPARAM wParam, LPARAM)
{
    SetVisualManagerStyle(static_cast<BOOL>(wParam));
    return 0;
}

void CKTCalendar::OnSize(UINT type, int cx, int cy)
{
    CKTWnd::OnSize(type, cx, cy);
    RecalcLayout(TRUE);
    if (m_pShadow != nullptr) m_pShadow->UpdatePosition();
}

void CKTCalendar::OnEnable(BOOL enable)
{
    CKTWnd::OnEnable(enable);
    if (m_btnToday.GetSafeHwnd() != nullptr) m_btnToday.EnableWindow(enable);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

void CKTCalendar::OnSetFocus(CWnd* old)
{
    CKTWnd::OnSetFocus(old);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

void CKTCalendar::OnKillFocus(CWnd* next)
{
    CKTWnd::OnKillFocus(next);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    // Focus going to the Today button must not close the pop-up, or the button would vanish before
    // its click arrived. An open month picker keeps it open too.
    const bool toTodayButton = next != nullptr && next->GetSafeHwnd() == m_btnToday.GetSafeHwnd();
    // The empty date means closing without a choice. The call may delete this object, so it has to
    // stay the last statement.
    if (!toTodayButton && m_hMonthPicker == nullptr && !m_bClosing) ClosePopup(COleDateTime(0.0));
}

void CKTCalendar::OnCancelMode()
{
    // When the system cancels the mode, a held button's capture and repeat timer must end, as the
    // release may not arrive here.
    if (GetCapture() == this) ReleaseCapture();
    KillTimer(kRepeatTimerId);
    CKTWnd::OnCancelMode();
}

// Inside a dialog, this sends the arrow keys to the calendar instead of letting them move the
// focus between controls.
UINT CKTCalendar::OnGetDlgCode() { return DLGC_WANTARROWS; }

// ---- Today and the pop-up's end ----

void CKTCalendar::OnTodayCommand() { OnToday(); }

void CKTCalendar::OnToday()
{
    const COleDateTime today = KTCalendarToday();
    // A click on the Today button has moved the focus there, so it is brought back before anything
    // else.
    if (GetSafeHwnd() != nullptr) SetFocus();
    // With multiple selection the pop-up stays open for further days. ClosePopup comes last since
    // it may delete this object.
    if (EnsureVisible(today, TRUE) && !m_bMultipleSelection) ClosePopup(today);
}

void CKTCalendar::ClosePopup(const COleDateTime& date)
{
    // The control that dropped the pop-up down takes the date and closes it;
    // without one a pop-up closes itself. Either way the window is gone (and
    // the object deleted) when this returns.
    if (!m_bPopup || GetSafeHwnd() == nullptr || m_bClosing) return;
    if (m_pOwnerDateTime != nullptr && m_pOwnerDateTime->GetOpenCalendar() == this) {
        // Set before the control is called: closing takes the focus away, and OnKillFocus would
        // otherwise start a second close.
        m_bClosing = TRUE;
        m_pOwnerDateTime->CloseCalendar(date);
        return;
    }
    m_bClosing = TRUE;
    DestroyWindow();
}
