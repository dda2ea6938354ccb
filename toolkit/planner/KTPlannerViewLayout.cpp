// The planner view's fonts, layout, scroll bars, caption pictures, the
// visibility of appointments, overflow icons and scrolling.
#include <algorithm>
#include <cstdlib>

#include "platform/afxwin/CScrollBar.h"
#include "platform/afxwin/CWnd.h"
#include "platform/afxwin/WindowDc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerView.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

constexpr int kWheelNotch = 120;
constexpr int kCaptionMargin = 6;
constexpr double kMaxSpanDays = 3615897.0;
constexpr UINT kNoScrollCode = 0xFF;

// Copies the description of an existing font and changes what the caller asks for: a weight or
// height of 0 keeps the source's value, while the escapement is set even when it is 0. When the
// source handle cannot be read, the target stays without a handle, and GetFont and GetVerticalFont
// then fall back to the global fonts.
void CreateVariant(CFont& font, HFONT from, LONG weight, LONG height, LONG escapement)
{
    LOGFONTA logFont{};
    if (::GetObjectA(from, sizeof logFont, &logFont) == 0) return;
    if (weight != 0) logFont.lfWeight = weight;
    if (height != 0) logFont.lfHeight = height;
    // Escapement counts tenths of a degree, so 900 gives text that reads upwards. Windows expects
    // the orientation to match it in the default graphics mode.
    logFont.lfEscapement = logFont.lfOrientation = escapement;
    font.CreateFontIndirect(&logFont);
}

// Keeps the sign of the LOGFONT height, where a negative value means character height. A result of
// 0 stands for failure, and CreateVariant then keeps the source's own height.
LONG FontHeight(HFONT font)
{
    LOGFONTA logFont{};
    return ::GetObjectA(font, sizeof logFont, &logFont) != 0 ? logFont.lfHeight : 0;
}

// A missing control, or one whose window has not been created, is passed over. The rectangle is
// used only when the bar is shown.
void ShowBar(CScrollBar* bar, BOOL show, const CRect& rect)
{
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return;
    if (show) {
        bar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                          SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else {
        bar->ShowWindow(SW_HIDE);
    }
}

// With a page set, Windows lets the position go up to total - page + 1, so a total of 47 and a
// page of 10 stop at 38.
void ApplyScrollState(CScrollBar* bar, int total, int page, int position)
{
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = total;
    info.nPage = static_cast<UINT>(page);
    info.nPos = position;
    bar->SetScrollInfo(&info, TRUE);
    bar->EnableScrollBar(ESB_ENABLE_BOTH);
    bar->EnableWindow(TRUE);
}

}  // namespace

// ---- fonts ----

void CKTPlannerView::MakeDerivedFonts(HFONT font)
{
    // The old handles must go before new ones are created in the same CFont objects.
    m_FontBold.DeleteObject();
    m_FontVert.DeleteObject();
    CreateVariant(m_FontBold, font, FW_BOLD, 0, 0);
    CreateVariant(m_FontVert, font, 0, 0, 900);
    m_FontLarge.DeleteObject();
    m_FontLargeBold.DeleteObject();
    // Scaling works on the signed height, so -12 becomes -15 and stays a character height.
    const LONG large = FontHeight(font) * 5 / 4;
    CreateVariant(m_FontLarge, font, 0, large, 0);
    CreateVariant(m_FontLargeBold, font, FW_BOLD, large, 0);
}

// The view's CFont takes over the handle passed in, while the former one is detached, not deleted,
// and handed back to the caller. Setting the same handle again skips the layout.
HFONT CKTPlannerView::SetFont(HFONT font)
{
    const HFONT previous = static_cast<HFONT>(m_Font.Detach());
    if (font != nullptr) {
        m_Font.Attach(font);
        MakeDerivedFonts(font);
    }
    if (previous != font) AdjustLayout(TRUE);
    return previous;
}

// A bold request counts only when one of the bold draw flags is set; otherwise the normal weight
// is returned. The view's own font wins if it has a handle, and the global font for the planner
// window is the fallback.
HFONT CKTPlannerView::GetFont(BOOL bold, BOOL large) const
{
    constexpr DWORD kBoldFlags = kFlagBoldCaptions | 0x100000 | 0x1000000 | 0x2000000;
    const BOOL useBold = bold && (GetDrawFlags() & kBoldFlags) != 0;
    const CFont& own = useBold ? (large ? m_FontLargeBold : m_FontBold) : (large ? m_FontLarge : m_Font);
    if (own.GetSafeHandle() != nullptr) return static_cast<HFONT>(own.GetSafeHandle());
    const HWND window = m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr;
    CFont& global = useBold ? (large ? globalUtils.GetMediumBoldFont(window) : globalUtils.GetBoldFont(window))
                            : (large ? globalUtils.GetMediumFont(window) : globalUtils.GetRegularFont(window));
    return static_cast<HFONT>(global.GetSafeHandle());
}

// Returns the font that was selected before, which the caller must select again when done. Null
// means that nothing was changed.
HFONT CKTPlannerView::SelectFont(CDC* dc, BOOL bold, BOOL large) const
{
    const HFONT font = GetFont(bold, large);
    if (dc == nullptr || font == nullptr) return nullptr;
    return static_cast<HFONT>(::SelectObject(dc->GetSafeHdc(), font));
}

HFONT CKTPlannerView::GetVerticalFont() const
{
    if (m_FontVert.GetSafeHandle() != nullptr) return static_cast<HFONT>(m_FontVert.GetSafeHandle());
    const HWND window = m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr;
    // The global upright font reads upwards, as the view's own does.
    return static_cast<HFONT>(globalUtils.GetVerticalFontReversed(window).GetSafeHandle());
}

int CKTPlannerView::GetCaptionHeight() const
{
    // A row height of 20 gives 25 with tall captions.
    return (GetDrawFlags() & kFlagTallCaptions) != 0 ? m_nRowHeight * 5 / 4 : m_nRowHeight;
}

// ---- layout ----

void CKTPlannerView::AdjustLayout(BOOL redraw)
{
    CWnd* window = GetPlannerWnd();
    // An inactive view is not laid out. The steps below depend on their order: the row height
    // comes first, the scroll bars then take their strips from the view rectangle, the day
    // rectangles are rebuilt, and the caption format is chosen by measuring against those
    // rectangles.
    if (!m_bActive || window == nullptr) return;
    EndEditing();
    CClientDC dc(window);
    // The bold font stays selected until the end because both the row height and the caption
    // widths are measured with this device context. It must be swapped out before the context is
    // released.
    const HFONT previous = SelectFont(&dc, TRUE, FALSE);
    const double scale = globalUtils.GetDpiScaleForWindow(window->GetSafeHwnd());
    // The distance OnGesturePan counts as one line: 4 pixels at scale 1, 6 at scale 1.5.
    m_szPanStep = CSize(static_cast<int>(4 * scale), static_cast<int>(4 * scale));
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc.GetSafeHdc(), &metrics);
    const int text = metrics.tmHeight + 4 + CKTVisualManager::Current()->GetPlannerCaptionExtraHeight();
    const int clock = GetClockIconSize().cy + 2;
    const int images = CKTPlannerManagerCtrl::GetAppointmentImageSize().cy + 2;
    // A row must hold the tallest of text, clock icon and appointment image. Text needing 20, a
    // clock needing 16 and images needing 18 give a row of 20.
    m_nRowHeight = std::max(text, std::max(clock, images));
    CRect client;
    window->GetClientRect(client);
    m_rectView = client;
    AdjustLayout(&dc, client);
    PlaceScrollBars(client);
    // CalculateCaptionFormat and GetDayRect take these rectangles as one per day from the start
    // date, so old entries must not survive a change of the range.
    m_ViewRects.RemoveAll();
    ClearOverflowIcons();
    AdjustRects();
    CalculateCaptionFormat(&dc);
    AdjustAppointments();
    if (previous != nullptr) ::SelectObject(dc.GetSafeHdc(), previous);
    SetSelection(m_SelStart, m_SelEnd, FALSE);
    if (redraw) RedrawPlanner();
}

// Cuts the strips for the visible bars off m_rectView and moves the bars into them. It uses the
// planner without a check, so the view must be attached to one.
void CKTPlannerView::PlaceScrollBars(const CRect& client)
{
    CScrollBar* header = m_pPlanner->GetHeaderScrollBarCtrl(TRUE);
    CScrollBar* vertical = m_pPlanner->GetScrollBarCtrl(SB_VERT);
    CScrollBar* horizontal = m_pPlanner->GetScrollBarCtrl(SB_HORZ);
    if (!m_pPlanner->IsUseScrollBars()) {
        ShowBar(header, FALSE, CRect());
        ShowBar(vertical, FALSE, CRect());
        ShowBar(horizontal, FALSE, CRect());
        return;
    }
    const int dpi = globalUtils.GetWindowDpi(m_pPlanner->GetSafeHwnd());
    const int cv = globalData.GetSystemMetricsForDpi(SM_CXHSCROLL, dpi);
    const int ch = globalData.GetSystemMetricsForDpi(SM_CXVSCROLL, dpi);
    const BOOL headerShown = m_pPlanner->IsHeaderScrollBar() && IsHeaderScrollBarVisible();
    const BOOL verticalShown = IsScrollBarVisible(TRUE);
    // The header bar and the vertical bar share one strip at the right, so its width is taken off
    // once. This comes before the horizontal bar is placed, because that bar ends at the new right
    // edge.
    if (headerShown || verticalShown) m_rectView.right -= cv;
    const BOOL horizontalShown = IsScrollBarVisible(FALSE);
    if (horizontalShown) {
        // In a client area of 800 by 600 with strips of 17, and the right strip taken, the bar
        // spans 0 to 783 across and 583 to 600 down.
        ShowBar(horizontal, TRUE, CRect(client.left, m_rectView.bottom - ch, m_rectView.right, m_rectView.bottom));
        m_rectView.bottom -= ch;
    } else {
        ShowBar(horizontal, FALSE, CRect());
    }
    const int headerHeight = (m_rectView.top - client.top) + (client.bottom - m_rectView.bottom);
    ShowBar(header, headerShown, CRect(m_rectView.right, client.top, m_rectView.right + cv, client.top + headerHeight));
    const int verticalBottom = horizontalShown ? client.bottom - ch : client.bottom;
    // Below a header bar the vertical bar starts at the top of the view rectangle; alone it starts
    // at the top of the client area and stops above the horizontal strip.
    const CRect verticalRect = headerShown ? CRect(m_rectView.right, m_rectView.top, m_rectView.right + cv, m_rectView.bottom)
                                           : CRect(m_rectView.right, client.top, m_rectView.right + cv, verticalBottom);
    ShowBar(vertical, verticalShown, verticalRect);
}

// Copies the view's stored totals, pages and positions into the bars; nothing is computed here, so
// the members must be up to date first.
void CKTPlannerView::AdjustScrollSizes()
{
    if (m_pPlanner == nullptr) return;
    if (m_pPlanner->IsHeaderScrollBar()) {
        ApplyScrollState(m_pPlanner->GetHeaderScrollBarCtrl(TRUE), m_nHeaderScrollTotal, m_nHeaderScrollPage,
                         m_nHeaderScrollPos);
    }
    if (IsScrollBarVisible(TRUE)) {
        ApplyScrollState(m_pPlanner->GetScrollBarCtrl(SB_VERT), m_nScrollTotal, m_nScrollPage, m_nScrollPos);
    }
    if (IsScrollBarVisible(FALSE)) {
        ApplyScrollState(m_pPlanner->GetScrollBarCtrl(SB_HORZ), m_nHScrollTotal, m_nHScrollPage, m_nHScrollPos);
    }
}

void CKTPlannerView::EraseScrollBarBackground(CDC* dc, const CRect& rect)
{
    if (dc == nullptr) return;
    const COLORREF own = m_pPlanner != nullptr ? m_pPlanner->GetScrollBarBackgroundColor()
                                               : CKTPlannerManagerCtrl::kDefaultColor;
    dc->FillSolidRect(rect, own == CKTPlannerManagerCtrl::kDefaultColor ? globalData.clrBtnFace : own);
}

// Tries the caption pictures in order and keeps the first whose text fits for the days of the
// view. The last picture is the fallback and is taken unmeasured, so with three pictures only the
// first two are tested. An empty list leaves the former format in place. The caption font must be
// selected in the device context.
void CKTPlannerView::CalculateCaptionFormat(CDC* dc)
{
    CStringArray pictures;
    GetCaptionFormatStrings(pictures);
    const INT_PTR count = pictures.GetSize();
    if (count == 0) return;
    const DWORD flags = GetDrawFlags();
    const int days = GetViewDuration();
    for (INT_PTR candidate = 0; candidate + 1 < count; ++candidate) {
        m_strCaptionFormat = pictures[candidate];
        BOOL fits = TRUE;
        for (int day = 0; day < days && day < m_ViewRects.GetSize() && fits; ++day) {
            CString text;
            FormatCaptionText(m_DateStart + COleDateTimeSpan(day, 0, 0, 0), text, m_strCaptionFormat);
            const int room = GetCaptionTextRoom(dc->GetTextExtent(text).cx, flags);
            // One day that is too narrow rejects the picture for the whole view. With wide
            // captions a text of 60 needs 60 * 10 / 6 + 6 = 106 pixels, so a day of 105 fails.
            if (m_ViewRects.GetAt(day).Width() < room + kCaptionMargin) fits = FALSE;
        }
        if (fits) return;
    }
    m_strCaptionFormat = pictures[count - 1];
}

// The tall flag is tested first and wins when both are set: a text of 60 then counts as 75, not
// 100.
int CKTPlannerView::GetCaptionTextRoom(int textWidth, DWORD flags)
{
    if ((flags & kFlagTallCaptions) != 0) return textWidth * 5 / 4;
    if ((flags & kFlagWideCaptions) != 0) return textWidth * 10 / 6;
    return textWidth;
}

// Returns an empty rectangle for a date outside the view, and also while the number of rectangles
// differs from the number of days, since the index would then point at the wrong day.
CRect CKTPlannerView::GetDayRect(const COleDateTime& date) const
{
    if (date < m_DateStart || date > m_DateEnd || GetViewDuration() != m_ViewRects.GetSize()) return CRect();
    // The time of day is dropped before counting: in a view starting on Monday, Wednesday 14:30
    // gives index 2.
    const long day = PlannerWholeDays((PlannerMidnightOf(date) - m_DateStart).GetTotalDays());
    if (day < 0 || day >= m_ViewRects.GetSize()) return CRect();
    return m_ViewRects[day];
}

// ---- visibility and overflow icons ----

BOOL CKTPlannerView::IsDragFeedbackShown() const
{
    if (m_arDragApps.IsEmpty()) return FALSE;
    // A move whose capture is matched hides the drag copies; GetDragDraw then lets the originals
    // be drawn in their places, unselected.
    const BOOL move = IsDragDrop() && (GetDragDropEffect() & DROPEFFECT_COPY) == 0;
    return !(move && IsCaptureMatched());
}

void CKTPlannerView::CheckVisibleAppointment(CKTAppointment& appointment, const COleDateTime& date, const CRect& rect,
                                            BOOL full)
{
    const CRect piece = appointment.GetDrawRectForDate(date);
    CRect shown;
    shown.IntersectRect(piece, rect);
    // Full visibility asks for the whole height and a bottom edge strictly above that of the area:
    // a piece from 100 to 120 fails in an area ending at 120. Otherwise two visible pixel rows are
    // enough. The flag stored here is what GetOverflowBits and DrawAppointments read later.
    const BOOL visible = full ? (shown.Height() == piece.Height() && piece.bottom < rect.bottom) : shown.Height() >= 2;
    appointment.SetVisibleDraw(visible, date);
}

void CKTPlannerView::CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL full)
{
    // Date zero means that appointments are not filtered by day, and the zero date is also passed
    // on to the piece lookup.
    const BOOL anyDate = date == COleDateTime(0.0);
    auto check = [&](const CKTAppointmentArray& appointments) {
        for (INT_PTR i = 0; i < appointments.GetSize(); ++i) {
            CKTAppointment* appointment = appointments[i];
            if (appointment == nullptr || (!anyDate && !IsAppointmentInDate(*appointment, date))) continue;
            CheckVisibleAppointment(*appointment, date, rect, full);
        }
    };
    if (IsDragFeedbackShown()) check(m_arDragApps);
    check(GetQueryAppointments());
}

void CKTPlannerView::ClearOverflowIcons()
{
    m_UpRects.RemoveAll();
    m_DownRects.RemoveAll();
}

// Bit 1 means hidden above the day's area and bit 2 hidden below it. A piece marked visible adds
// nothing.
BYTE CKTPlannerView::GetOverflowBits(const CKTAppointment& appointment, const COleDateTime& date, const CRect& day,
                                     BOOL own, BOOL allBelow) const
{
    if (appointment.IsVisibleDraw(date)) return 0;
    // The appointments being moved away are not counted where they were.
    if (own && appointment.IsSelected() && IsDragDrop() && (GetDragDropEffect() & DROPEFFECT_COPY) == 0 &&
        !IsCaptureMatched()) {
        return 0;
    }
    // The position is not looked at in this mode: a hidden piece counts as lying below.
    if (allBelow) return 2;
    if (day.IsRectNull()) return 0;
    const CRect piece = appointment.GetDrawRectForDate(date);
    BYTE bits = 0;
    // In a day from 100 to 400, a piece ending at 100 sets bit 1 and one starting at 399 sets bit
    // 2.
    if (piece.bottom <= day.top) bits |= 1;
    if (piece.top + 1 >= day.bottom) bits |= 2;
    return bits;
}

void CKTPlannerView::AdjustOverflowIcons(BOOL allBelow)
{
    ClearOverflowIcons();
    const CSize icon = m_pPlanner != nullptr ? m_pPlanner->GetImageSize() : CSize(0, 0);
    const CKTAppointmentArray& shown = GetQueryAppointments();
    if (icon == CSize(0, 0) || (shown.IsEmpty() && m_arDragApps.IsEmpty())) return;
    // The scan of a day stops once the bits it can yield are set. The loop reads one rectangle per
    // day of the view, so AdjustRects must have filled them.
    const BYTE all = allBelow ? 2 : 3;
    const int days = GetViewDuration();
    for (int i = 0; i < days; ++i) {
        const COleDateTime date = m_DateStart + COleDateTimeSpan(i, 0, 0, 0);
        const CRect day = m_ViewRects.GetAt(i);
        BYTE bits = 0;
        auto scan = [&](const CKTAppointmentArray& appointments, BOOL own) {
            for (INT_PTR k = 0; k < appointments.GetSize() && bits != all; ++k) {
                const CKTAppointment* appointment = appointments[k];
                if (appointment == nullptr || !IsAppointmentInDate(*appointment, date)) continue;
                bits |= GetOverflowBits(*appointment, date, day, own, allBelow);
            }
        };
        scan(shown, TRUE);
        if (IsDragFeedbackShown()) scan(m_arDragApps, FALSE);
        if (bits != 0) AddOverflowIcons(bits, day);
    }
}

// ---- scrolling ----

void CKTPlannerView::FollowScrollWithDragCopies()
{
    if (m_arDragApps.IsEmpty() || m_pPlanner == nullptr) return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(cursor);
    // The drag copies move by the change of the date under the resting pointer: if it read 09:00
    // before and reads 09:30 now, they shift half an hour later. The new date is stored even when
    // one of the two is invalid, so the next scroll starts from it.
    const COleDateTime previous = m_dtCaptureCurrent;
    m_dtCaptureCurrent = GetDateFromPoint(cursor);
    if (previous.GetStatus() != COleDateTime::valid || m_dtCaptureCurrent.GetStatus() != COleDateTime::valid) return;
    const double days = (m_dtCaptureCurrent - previous).GetTotalDays();
    if (std::abs(days) > kMaxSpanDays) return;
    m_pPlanner->OffsetAppointments(m_arDragApps, COleDateTimeSpan(days), TRUE);
}

// The scroll code and position are not used here. The bar is set to the position already stored in
// the view, so that must be changed before this runs. The copies follow before the layout places
// them.
BOOL CKTPlannerView::OnVScroll(UINT, UINT, CScrollBar* scrollBar)
{
    EndEditing();
    if (m_pPlanner != nullptr) {
        CScrollBar* header = m_pPlanner->GetHeaderScrollBarCtrl(TRUE);
        // Wheel, pan and OnScroll pass no bar, which selects the vertical one.
        if (scrollBar != nullptr && scrollBar == header) {
            header->SetScrollPos(m_nHeaderScrollPos, TRUE);
        } else if (CScrollBar* vertical = m_pPlanner->GetScrollBarCtrl(SB_VERT)) {
            vertical->SetScrollPos(m_nScrollPos, TRUE);
        }
    }
    FollowScrollWithDragCopies();
    AdjustLayout(TRUE);
    return TRUE;
}

BOOL CKTPlannerView::OnHScroll(UINT, UINT, CScrollBar*)
{
    EndEditing();
    if (m_pPlanner != nullptr) {
        if (CScrollBar* horizontal = m_pPlanner->GetScrollBarCtrl(SB_HORZ)) horizontal->SetScrollPos(m_nHScrollPos, TRUE);
    }
    AdjustLayout(TRUE);
    return TRUE;
}

BOOL CKTPlannerView::OnMouseWheel(UINT flags, short delta)
{
    if (m_pCapturedApp != nullptr || CKTPopupMenu::GetActiveMenu() != nullptr) return FALSE;
    // Rounds down to whole notches but counts at least one: a delta of 50 gives 1, 240 gives 2,
    // 300 also 2.
    const int notches = std::max(std::abs(static_cast<int>(delta)), kWheelNotch) / kWheelNotch;
    // Shift turns the wheel sideways only if the view can scroll that way; otherwise the vertical
    // branch is tried.
    if ((flags & MK_SHIFT) != 0 && IsScrollBarVisible(FALSE) && m_nHScrollTotal > 0) {
        for (int i = 0; i < notches; ++i) OnHScroll(delta >= 0 ? SB_LINERIGHT : SB_LINELEFT, 0, nullptr);
    } else if (IsScrollBarVisible(TRUE) && m_nScrollTotal > 0) {
        for (int i = 0; i < notches; ++i) OnVScroll(delta < 0 ? SB_LINEDOWN : SB_LINEUP, 0, nullptr);
    }
    return TRUE;
}

BOOL CKTPlannerView::OnScroll(UINT code, UINT position, BOOL doScroll)
{
    // The low byte holds the horizontal code and the next byte the vertical one; 0xFF in the low
    // byte selects vertical, so 0x01FF is one line down. Without doScroll the call merely tells
    // whether there is something to scroll.
    const UINT horizontal = code & 0xFF;
    const UINT vertical = (code >> 8) & 0xFF;
    if (!doScroll) return horizontal != kNoScrollCode ? m_nHScrollTotal != 0 : m_nScrollTotal != 0;
    if (horizontal != kNoScrollCode) {
        OnHScroll(horizontal, position, nullptr);
    } else {
        OnVScroll(vertical, position, nullptr);
    }
    return TRUE;
}

int CKTPlannerView::GetDragScrollInset(CRect& inset) const
{
    inset.SetRectEmpty();
    return 0;
}

BOOL CKTPlannerView::OnGesturePan(CPoint from, CPoint to)
{
    // Any difference in height makes the pan vertical; the horizontal branch needs equal heights.
    if (from.y == to.y) {
        if (from.x == to.x || !IsScrollBarVisible(FALSE) || m_nHScrollTotal <= 0 || m_szPanStep.cx <= 0) return FALSE;
        const int steps = (to.x - from.x) / m_szPanStep.cx;
        if (steps == 0) return FALSE;
        for (int i = 0; i < std::abs(steps); ++i) OnHScroll(steps < 0 ? SB_LINERIGHT : SB_LINELEFT, 0, nullptr);
        return TRUE;
    }
    if (!IsScrollBarVisible(TRUE) || m_nScrollTotal <= 0 || m_szPanStep.cy <= 0) return FALSE;
    // With a step of 4, a pan of 10 pixels gives two lines and one of 3 gives none. Moving down
    // scrolls up, so the content follows the finger.
    const int steps = (to.y - from.y) / m_szPanStep.cy;
    if (steps == 0) return FALSE;
    for (int i = 0; i < std::abs(steps); ++i) OnVScroll(steps < 0 ? SB_LINEDOWN : SB_LINEUP, 0, nullptr);
    return TRUE;
}
