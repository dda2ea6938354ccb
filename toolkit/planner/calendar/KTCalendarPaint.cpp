// The calendar's geometry measured from its fonts, and its painting: month
// captions, day names, days with their marks, week numbers, the arrows and
// the border.
#include <algorithm>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/calendar/KTCalendar.h"
#include "toolkit/planner/calendar/KTCalendarMonths.h"
#include "toolkit/planner/calendar/KTUserLocaleScope.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr int kBoldWeight = 700;
constexpr int kLightComponent = 193;  // a caption colour this light takes white arrows
constexpr int kPreviousGlyph = 17;
constexpr int kNextGlyph = 14;
constexpr int kDayCellsGrowth = 3;    // a redrawn day takes its frame along
constexpr int kWeekNumberGap = 4;

// All three components have to reach the limit, so a pure yellow does not count as light: its blue
// is 0.
bool IsLightColor(COLORREF color)
{
    return GetRValue(color) >= kLightComponent && GetGValue(color) >= kLightComponent &&
           GetBValue(color) >= kLightComponent;
}

// Two values mean that no colour was set: the default marker and -1. Both have to be tested before
// a colour is used for drawing.
bool IsUnset(COLORREF color) { return color == CKTCalendarColors::kDefault || color == static_cast<COLORREF>(-1); }

CString DayNumberText(int day)
{
    CString text;
    text.Format("%d", day);
    return text;
}

}  // namespace

// ---- fonts ----

HGDIOBJ CKTCalendar::SelectFont(CDC* dc, BOOL bold)
{
    // Either way the caller gets back the object that was selected before, and has to select it
    // again when done.
    CKTGlobalUtils::ValidateFontHandle(m_hFont);
    if (!bold) {
        const HGDIOBJ font = m_hFont != nullptr ? static_cast<HGDIOBJ>(m_hFont)
                                                : globalUtils.GetRegularFont(GetSafeHwnd()).GetSafeHandle();
        return dc->SelectObject(font);
    }
    // The bold font is derived from m_hFont once and then reused while its handle exists, so code
    // that changes m_hFont also has to drop m_fontBold. If the font cannot be read, the shared
    // bold font below takes its place.
    if (m_hFont != nullptr && m_fontBold.GetSafeHandle() == nullptr) {
        LOGFONT logFont{};
        if (::GetObjectA(m_hFont, sizeof logFont, &logFont) != 0) {
            logFont.lfWeight = kBoldWeight;
            m_fontBold.CreateFontIndirect(&logFont);
        }
    }
    const HGDIOBJ font = m_fontBold.GetSafeHandle() != nullptr ? m_fontBold.GetSafeHandle()
                                                               : globalUtils.GetBoldFont(GetSafeHwnd()).GetSafeHandle();
    return dc->SelectObject(font);
}

// ---- layout ----

void CKTCalendar::PlaceTodayButton(CDC& dc, CRect& area)
{
    // Without a button window, or with the button switched off, the area stays whole and the
    // months may use all of it.
    if (m_btnToday.GetSafeHwnd() == nullptr) return;
    if (!m_bShowTodayButton) {
        m_btnToday.ShowWindow(SW_HIDE);
        m_btnToday.EnableWindow(FALSE);
        return;
    }
    // The text extent below comes from the DC, where RecalcLayout has selected the calendar's
    // regular font, so the button is given the calendar's font too.
    m_btnToday.SendMessage(WM_SETFONT, SendMessage(WM_GETFONT), TRUE);
    CString text;
    m_btnToday.GetWindowText(text);
    const CSize extent = dc.GetTextExtent(text);
    const HWND window = GetSafeHwnd();
    const int gap = globalUtils.ScaleIntForWindow(4, window);
    const int width = 2 * m_metrics.marginX + extent.cx;
    const int height = globalUtils.ScaleIntForWindow(8, window) + extent.cy;
    const int top = area.bottom - height - gap - m_metrics.marginY / 2;
    const int left = area.left + (area.Width() - width) / 2;
    m_btnToday.SetWindowPos(nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // Takes the button and a gap above and below it off the bottom. This has to happen before the
    // months are arranged, as they would otherwise run under the button.
    area.bottom -= height + 2 * gap;
    // The button works only if the calendar is enabled and today lies in the allowed range.
    m_btnToday.EnableWindow(IsWindowEnabled() && m_selection.InRange(KTCalendarToday()));
}

// Expects the calendar's regular font in the DC. The cell is built anew from the digits on each
// call, so the stretching that KTCalendarArrange does in control mode starts from the natural size
// and does not add up over repeated layouts.
void CKTCalendar::MeasureCells(CDC& dc, const CRect& area)
{
    int digitWidth = 0;
    int digitHeight = 0;
    // Digits can differ in width, so the widest and the tallest of the ten set the size. A widest
    // digit of 7 with a marginX of 5 gives a cell 2 * 7 + 5 = 19 wide.
    for (int digit = 0; digit <= 9; ++digit) {
        const CSize extent = dc.GetTextExtent(DayNumberText(digit));
        digitWidth = std::max(digitWidth, static_cast<int>(extent.cx));
        digitHeight = std::max(digitHeight, static_cast<int>(extent.cy));
    }
    // Week numbers are drawn in the small font, so the width of their two digits is measured in
    // it; the regular font is back before the day names are measured.
    const HGDIOBJ former = dc.SelectObject(globalUtils.GetSmallFont(GetSafeHwnd()).GetSafeHandle());
    for (int column = 0; column < kCalendarDaysPerWeek; ++column) m_dayNames[column] = GetDayName(column);
    m_metrics.weekColumnWidth = digitWidth + dc.GetTextExtent(CString("99")).cx;
    m_metrics.rightInnerMargin = 2 * digitWidth + 2;
    dc.SelectObject(former);
    m_metrics.cell = SIZE{2 * digitWidth + m_metrics.marginX, m_metrics.marginY + digitHeight};
    // Short names fit the width of two digits; longer ones, and those of a popup, widen the cells
    // to the widest name.
    if (m_nDayNameLength > 2 || m_bPopup) {
        for (const CString& name : m_dayNames) {
            const int wanted = dc.GetTextExtent(name).cx + m_metrics.marginX / 4;
            m_metrics.cell.cx = std::max(static_cast<int>(m_metrics.cell.cx), wanted);
        }
    }
    m_metrics.controlMode = m_bControlMode != FALSE;
    m_grid = KTCalendarArrange(area, m_metrics);
}

void CKTCalendar::RecalcLayout(BOOL redraw)
{
    const bool exists = GetSafeHwnd() != nullptr;
    const bool visible = exists && IsWindowVisible();
    // Redrawing is switched off and on only for a visible window, because WM_SETREDRAW with TRUE
    // would make a hidden one visible.
    if (visible) SendMessage(WM_SETREDRAW, FALSE);
    if (exists) {
        CKTClientDC dc(this);
        const HGDIOBJ former = SelectFont(&dc, FALSE);
        CRect area;
        GetClientRect(area);
        PlaceTodayButton(dc, area);
        // Stored after PlaceTodayButton has shortened the area, so it holds what is left for the
        // months.
        m_rectMonths = area;
        MeasureCells(dc, area);
        dc.SelectObject(former);
        // Shown only once it is in its place, and without taking the activation.
        if (m_bShowTodayButton && m_btnToday.GetSafeHwnd() != nullptr) m_btnToday.ShowWindow(SW_SHOWNA);
    }
    // Runs after the arrangement, when the number of shown months is known, and also when there is
    // no window yet.
    SetFirstShown(KTCalendarMonthFirstDate(m_first, 0));
    FollowShownMonths();
    if (visible) {
        SendMessage(WM_SETREDRAW, TRUE);
        if (redraw) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
}

BOOL CKTCalendar::GetMonthRect(int index, CRect& rect) const
{
    CRect client;
    // Without a window the client rectangle stays empty, but the call still goes through.
    if (GetSafeHwnd() != nullptr) GetClientRect(client);
    client.bottom = m_rectMonths.bottom;
    RECT result{};
    // The maximum date makes months that start after it fail here, so a grid reaching past the
    // range leaves those places blank.
    const BOOL found = KTCalendarMonthRect(client, m_grid, m_first, index, GetMaxDate(), result);
    rect = result;
    return found;
}

int CKTCalendar::GetMonthRectByDate(int year, int month, CRect& rect) const
{
    const int index = GetMonthIndex(year, month);
    // Emptied before the checks, so that a result of -1 comes with an empty rectangle.
    rect.SetRectEmpty();
    if (index < 0 || !GetMonthRect(index, rect)) return -1;
    return index;
}

KTCalendarMonthDays CKTCalendar::LayoutMonthDays(int index, const CRect& month) const
{
    const COleDateTime first = GetMonthFirstDate(index);
    // Only the first month of the grid shows the days before it and only the last one those after
    // it, so no day appears twice between adjoining months.
    return KTCalendarLayoutMonthDays(month, m_metrics, KTCalendarMonth{first.GetMonth(), first.GetYear()},
                                     m_nFirstDayOfWeek, index == 0, index == m_grid.shownMonths - 1);
}

BOOL CKTCalendar::GetDayRect(int year, int month, int day, CRect& rect) const
{
    CRect monthRect;
    const int index = GetMonthRectByDate(year, month, monthRect);
    rect.SetRectEmpty();
    if (index < 0) return FALSE;
    const KTCalendarMonthDays days = LayoutMonthDays(index, monthRect);
    // With day 1 at position 2, day 15 is at position 16: the third row, third column.
    const int position = day + days.firstCellIndex - 1;
    // Guards the array access. A day number outside the month can still hit a hidden cell, which
    // gives TRUE with an empty rectangle, so callers that draw have to test for that.
    if (position < 0 || position >= kCalendarDayCells) return FALSE;
    rect = days.cells[position];
    return TRUE;
}

void CKTCalendar::RedrawDate(const COleDateTime& date)
{
    if (GetSafeHwnd() == nullptr || IsEmpty(date) || date.GetStatus() != COleDateTime::valid) return;
    CRect cell;
    if (!GetDayRect(date.GetYear(), date.GetMonth(), date.GetDay(), cell)) return;
    cell.InflateRect(kDayCellsGrowth, kDayCellsGrowth);
    RedrawWindow(cell, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// ---- colours ----

void CKTCalendar::RefreshColors()
{
    // Fixed colours are left alone. Otherwise the set is reset first, so that nothing from a
    // former look survives where the visual manager sets no value.
    if (m_bFixedColors) return;
    m_colors = CKTCalendarColors();
    CKTVisualManager* look = CKTVisualManager::Current();
    if (m_bVisualManagerStyle) {
        look->GetCalendarColors(this, m_colors);
    } else {
        // The qualified name calls the base class's version even if the current manager overrides
        // it, which gives the plain look.
        look->CKTVisualManager::GetCalendarColors(this, m_colors);
    }
}

COLORREF CKTCalendar::ColorOr(COLORREF value, COLORREF fallback) const { return IsUnset(value) ? fallback : value; }

COLORREF CKTCalendar::CaptionTextColor() const
{
    // Falls back in two steps: the caption's own text colour, then the general text colour, then
    // the system's window text.
    return ColorOr(m_colors.clrCaptionText, ColorOr(m_colors.clrText, globalData.clrWindowText));
}

// ---- painting ----

void CKTCalendar::OnDraw(CDC* dc)
{
    RefreshColors();
    CRect client;
    GetClientRect(client);
    CRect clip;
    // Taken from the target DC, so months outside the part being repainted are skipped.
    dc->GetClipBox(clip);
    CKTMemDC memory(*dc, client);
    CDC* paint = &memory.GetDC();
    if (IsUnset(m_colors.clrBackground)) {
        paint->FillRect(client, &globalData.brWindow);
    } else {
        paint->FillSolidRect(client, m_colors.clrBackground);
    }
    // Text must not paint its own background over captions and selected cells.
    paint->SetBkMode(TRANSPARENT);
    paint->SetTextColor(ColorOr(m_colors.clrText, globalData.clrWindowText));
    const HGDIOBJ former = SelectFont(paint, FALSE);
    for (int index = 0; index < m_grid.shownMonths; ++index) {
        CRect month;
        CRect common;
        if (GetMonthRect(index, month) && common.IntersectRect(month, clip)) DrawMonth(paint, month, index);
    }
    // Read only after the months are drawn, because DrawMonth sets a focus date if there is none
    // yet.
    const COleDateTime focus = GetFocusDate();
    CRect cell;
    if (!IsEmpty(focus) && ::GetFocus() == GetSafeHwnd() &&
        GetDayRect(focus.GetYear(), focus.GetMonth(), focus.GetDay(), cell) && !cell.IsRectEmpty()) {
        const COLORREF back = paint->SetBkColor(RGB(255, 255, 255));
        const COLORREF text = paint->SetTextColor(RGB(0, 0, 0));
        paint->DrawFocusRect(cell);
        paint->SetBkColor(back);
        paint->SetTextColor(text);
    }
    // Drawn after the months, since the caption fills would otherwise cover the arrows.
    DrawArrows(paint);
    paint->SelectObject(former);
}

void CKTCalendar::DrawArrows(CDC* dc)
{
    int variant = CMenuGlyphs::kBlack;
    // The disabled state comes before the caption colour, so a disabled calendar has grey arrows
    // on any caption.
    if (!IsWindowEnabled()) {
        const bool highContrast = globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast;
        variant = highContrast ? CMenuGlyphs::kGray : CMenuGlyphs::kLightGray;
    } else if (IsLightColor(CaptionTextColor())) {
        variant = CMenuGlyphs::kWhite;
    }
    // A right-to-left window mirrors its coordinates, so the rectangles already change sides and
    // only the glyphs have to be swapped.
    const bool rightToLeft = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    CMenuGlyphs::DrawCentered(dc, rightToLeft ? kNextGlyph : kPreviousGlyph, CRect(m_grid.previousButton), variant);
    CMenuGlyphs::DrawCentered(dc, rightToLeft ? kPreviousGlyph : kNextGlyph, CRect(m_grid.nextButton), variant);
}

void CKTCalendar::DrawCaption(CDC* dc, const CRect& month, const COleDateTime& first)
{
    CRect caption(month.left, month.top, month.right, month.top + m_metrics.marginY + m_metrics.cell.cy);
    // In control mode the caption spans the whole client width, beyond the month's own rectangle,
    // which can be narrower.
    if (m_bControlMode) {
        CRect client;
        GetClientRect(client);
        caption.left = client.left + m_metrics.outerMarginH;
        caption.right = client.right - m_metrics.outerMarginH;
        caption.top += m_metrics.outerMarginV;
    } else {
        caption.DeflateRect(1, 0);
        caption.top += 1;
    }
    if (!IsUnset(m_colors.clrCaption)) {
        if (!m_bGradientCaption) {
            dc->FillSolidRect(caption, m_colors.clrCaption);
        } else {
            CKTDrawManager draw(*dc);
            // Keeps the gradient near the chosen colour: a light one rises from 80 percent to
            // itself, a darker one from itself to 120 percent.
            const bool light = IsLightColor(m_colors.clrCaption);
            const COLORREF start = light ? CKTDrawManager::ScaleColorPercent(m_colors.clrCaption, 80) : m_colors.clrCaption;
            const COLORREF finish = light ? m_colors.clrCaption : CKTDrawManager::ScaleColorPercent(m_colors.clrCaption, 120);
            draw.PaintLinearGradient(caption, start, finish, TRUE);
        }
    }
    // Narrows only the text's rectangle; the fill above keeps the full width.
    caption.right -= m_metrics.marginY;
    dc->SetTextColor(CaptionTextColor());
    const CUserLocaleScope scope(m_bKeepRuntimeLocale != FALSE);
    CString text;
    // The year is padded to four digits, so year 850 reads 0850.
    text.Format("%s %04d", scope.MonthName(first.GetMonth()).GetString(), first.GetYear());
    dc->DrawText(text, caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Returns the height of the line under the names. DrawMonth derives the top of the day area from
// it, and DrawWeekNumbers starts its vertical line there.
int CKTCalendar::DrawDayNames(CDC* dc, const CRect& month)
{
    const int top = month.top + m_metrics.marginY + m_metrics.cell.cy;
    const int left = month.left + m_metrics.weekColumnWidth;
    const int right = month.right - m_metrics.rightInnerMargin;
    dc->SetTextColor(ColorOr(m_colors.clrSecondaryText, globalData.clrGrayText));
    const UINT flags = (m_bControlMode ? DT_CENTER : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER |
                       (m_nDayNameLength > 1 ? DT_CENTER : 0);
    for (int column = 0; column < kCalendarDaysPerWeek; ++column) {
        CRect name(left + column * m_metrics.cell.cx - 1, top, left + (column + 1) * m_metrics.cell.cx - 1,
                   top + m_metrics.cell.cy + 1);
        // Centring and right alignment exclude each other, so DT_RIGHT is taken out where
        // DT_CENTER is set. Names of one letter stay right-aligned, above the right-aligned day
        // numbers.
        dc->DrawText(m_dayNames[column], name, (flags & DT_CENTER) != 0 ? (flags & ~DT_RIGHT) : flags);
    }
    const int lineY = top + m_metrics.cell.cy;
    CPen pen(PS_SOLID, 1, ColorOr(m_colors.clrSeparator, globalData.clrBtnShadow));
    CPen* formerPen = dc->SelectObject(&pen);
    dc->MoveTo(left, lineY);
    dc->LineTo(right + 2, lineY);
    // The pen has to leave the DC before it is destroyed at the end of the method.
    dc->SelectObject(formerPen);
    return lineY;
}

bool CKTCalendar::DragRange(long& low, long& high) const
{
    if (IsEmpty(m_dragAnchor) || IsEmpty(m_dragEnd)) return false;
    // The drag may run backwards, so the two ends are put in order first.
    low = std::min(PlannerDayNumber(m_dragAnchor), PlannerDayNumber(m_dragEnd));
    high = std::max(PlannerDayNumber(m_dragAnchor), PlannerDayNumber(m_dragEnd));
    // A week drag, or with whole weeks a range of more than seven days, grows to full weeks. With
    // Monday first, Wednesday to Thursday of the next week is 8 days apart and becomes Monday to
    // the second Sunday, 14 days.
    if (m_bWeekDrag || (m_bWholeWeeks && high - low > 6)) {
        low = PlannerDayNumber(CKTGlobalUtils::GetWeekStart(PlannerDateOfDay(low), m_nFirstDayOfWeek));
        high = PlannerDayNumber(CKTGlobalUtils::GetWeekStart(PlannerDateOfDay(high), m_nFirstDayOfWeek)) + 6;
    }
    return true;
}

void CKTCalendar::DrawDays(CDC* dc, const CRect& month, int index, int& lastRowBottom)
{
    const bool controlHeld = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const UINT flags = (m_bControlMode ? DT_CENTER : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER;
    CBrush selection(ColorOr(m_colors.clrSelected, globalData.clrHilite));
    CRect clip;
    dc->GetClipBox(clip);
    const COleDateTime first = GetMonthFirstDate(index);
    const KTCalendarMonth shown{first.GetMonth(), first.GetYear()};
    const int length = CKTGlobalUtils::GetDaysInMonth(shown.month, shown.year);
    const COleDateTime today = KTCalendarToday();
    const bool lastMonth = index == m_grid.shownMonths - 1;
    // DragRange leaves these untouched when there is no drag, so the initial range is an empty
    // one.
    long dragLow = 0;
    long dragHigh = -1;
    const bool dragging = DragRange(dragLow, dragHigh);
    const KTCalendarMonthDays days = LayoutMonthDays(index, month);
    HGDIOBJ regular = nullptr;  // the font before a run of marked days
    for (int position = 0; position < kCalendarDayCells; ++position) {
        CRect cell(days.cells[position]);
        if (cell.IsRectEmpty()) continue;
        const COleDateTime date = KTCalendarCellDate(shown, days.firstCellIndex, position);
        if (IsEmpty(date) || !m_selection.InRange(date)) continue;
        CRect common;
        if (!common.IntersectRect(cell, clip)) continue;
        int day = position - days.firstCellIndex + 1;
        bool ownMonth = true;
        if (day < 1 || day > length) {
            // Positions only go up, so every later cell would lie past the month's end as well.
            if (day > length && !lastMonth) break;
            // With a previous month of 31 days, day 0 becomes 31 and day -1 becomes 30; in a month
            // of 31 days, day 32 becomes 1.
            day = day < 1 ? day + days.previousMonthLength : day - length;
            ownMonth = false;
        }
        COLORREF text = ownMonth ? ColorOr(m_colors.clrText, globalData.clrWindowText)
                                 : ColorOr(m_colors.clrSecondaryText, globalData.clrGrayText);
        bool selected = false;
        // Days of neighbouring months keep the secondary colour and are not highlighted, even if
        // their dates are selected.
        if (ownMonth) {
            selected = m_selection.IsSelected(date) != FALSE;
            const long number = PlannerDayNumber(date);
            // Shows the drag before it is applied: days in the range appear selected, but with
            // Ctrl held those already selected appear unselected.
            if (dragging && number >= dragLow && number <= dragHigh) selected = !(controlHeld && selected);
            const COLORREF own = GetDateTextColor(date);
            if (own != static_cast<COLORREF>(-1)) text = own;
        }
        CRect textRect(cell);
        if (!m_bControlMode) textRect.OffsetRect(-1, 0);
        if (selected) {
            dc->FillRect(cell, &selection);
            // Set after the date's own colour, which it overrides, so the number stays readable on
            // the selection.
            text = ColorOr(m_colors.clrSelectedText, globalData.clrTextHilite);
        }
        const bool marked = ownMonth && IsDayMarked(shown.year, shown.month, day);
        // The font changes only where a run of marked days begins or ends. The variable holds the
        // font to go back to, and being null means that the regular one is selected.
        if (marked && regular == nullptr) regular = SelectFont(dc, TRUE);
        if (!marked && regular != nullptr) {
            dc->SelectObject(regular);
            regular = nullptr;
        }
        dc->SetTextColor(text);
        textRect.DeflateRect(m_metrics.marginX / 2, 0);
        dc->DrawText(DayNumberText(day), textRect, flags);
        // Framed after the fill and the text, so the frame also shows on a selected day. The
        // comparison needs the time-free date that KTCalendarToday gives.
        if (ownMonth && date == today) {
            const COLORREF frame = ColorOr(m_colors.clrTodayBorder, globalData.clrHilite);
            dc->Draw3dRect(cell, frame, frame);
        }
        // Tells DrawMonth how far down days were drawn; week numbers and the closing line stop
        // there.
        lastRowBottom = cell.bottom;
    }
    // The last cell drawn may be a marked one, which leaves the bold font selected.
    if (regular != nullptr) dc->SelectObject(regular);
}

void CKTCalendar::DrawWeekNumbers(CDC* dc, const CRect& month, int index, int lineY, int dayAreaTop,
                                  int lastRowBottom)
{
    const HGDIOBJ former = dc->SelectObject(globalUtils.GetSmallFont(GetSafeHwnd()).GetSafeHandle());
    const int left = month.left + m_metrics.weekColumnWidth;
    CPen pen(PS_SOLID, 1, ColorOr(m_colors.clrSeparator, globalData.clrBtnShadow));
    CPen* formerPen = dc->SelectObject(&pen);
    // Sets the start of the vertical line that LineTo continues at the end of each row; drawing
    // text does not move this position.
    dc->MoveTo(left - 1, lineY);
    dc->SetTextColor(ColorOr(m_colors.clrSecondaryText, globalData.clrGrayText));
    const UINT flags = (m_bControlMode ? DT_CENTER : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER;
    const COleDateTime first = GetMonthFirstDate(index);
    const KTCalendarMonth shown{first.GetMonth(), first.GetYear()};
    // Week numbers can start over around the new year, so January and December look up each row.
    // Other months look up the first row and count on from it.
    const bool everyRow = shown.month == 1 || shown.month == 12;
    const KTCalendarMonthDays days = LayoutMonthDays(index, month);
    int week = 0;
    for (int row = 0; dayAreaTop + row * m_metrics.cell.cy < lastRowBottom; ++row) {
        CRect rowRect(left - m_metrics.cell.cx, dayAreaTop + row * m_metrics.cell.cy, left,
                      dayAreaTop + (row + 1) * m_metrics.cell.cy);
        if (row == 0 || everyRow) {
            week = 0;
            // The row's first cells can be hidden or without a date, so the first cell that has a
            // date gives the week.
            for (int column = 0; column < kCalendarDaysPerWeek && row * 7 + column < kCalendarDayCells; ++column) {
                const int position = row * kCalendarDaysPerWeek + column;
                if (CRect(days.cells[position]).IsRectEmpty()) continue;
                const COleDateTime date = KTCalendarCellDate(shown, days.firstCellIndex, position);
                if (IsEmpty(date)) continue;
                week = CKTGlobalUtils::GetWeekOfYear(date, m_nFirstDayOfWeek, m_nFirstWeekOfYear);
                break;
            }
        } else if (week != 0) {
            ++week;
        }
        if (!m_bControlMode) rowRect.right -= kWeekNumberGap;
        if (week != 0) dc->DrawText(DayNumberText(week), rowRect, flags);
        if (!m_bControlMode) dc->LineTo(left - 1, rowRect.bottom);
    }
    dc->SelectObject(formerPen);
    dc->SelectObject(former);
}

void CKTCalendar::DrawMonth(CDC* dc, CRect month, int index)
{
    const COleDateTime first = GetMonthFirstDate(index);
    // Painting changes state here: if no date has the focus, the first day of the month being
    // drawn gets it.
    if (IsEmpty(GetFocusDate())) m_selection.SetFocusDate(first, true);
    const COLORREF formerText = dc->GetTextColor();
    DrawCaption(dc, month, first);
    const int lineY = DrawDayNames(dc, month);
    const int dayAreaTop = lineY + 1 + m_metrics.marginY;
    // Starts at the top of the day area, so a month without drawn days gets no week numbers and no
    // closing line.
    int lastRowBottom = dayAreaTop;
    DrawDays(dc, month, index, lastRowBottom);
    if (m_bShowWeekNumbers) DrawWeekNumbers(dc, month, index, lineY, dayAreaTop, lastRowBottom);
    // This line sets the days off from the Today button. It is drawn only in control mode or in a
    // popup window, and only under at least one row of days.
    if (m_bShowTodayButton && lastRowBottom > dayAreaTop && (m_bControlMode || (GetStyle() & WS_POPUP) != 0)) {
        CPen pen(PS_SOLID, 1, ColorOr(m_colors.clrSeparator, globalData.clrBtnShadow));
        CPen* formerPen = dc->SelectObject(&pen);
        dc->MoveTo(month.left + m_metrics.weekColumnWidth, lastRowBottom);
        dc->LineTo(month.right - m_metrics.rightInnerMargin + 2, lastRowBottom);
        dc->SelectObject(formerPen);
    }
    dc->SetTextColor(formerText);
}

// ---- border ----

void CKTCalendar::DrawBorder(CDC* dc, const CRect& rect)
{
    // The flag picks which of the manager's two border methods draws; unlike in RefreshColors,
    // neither call is tied to the base class.
    CKTVisualManager* look = CKTVisualManager::Current();
    if (m_bVisualManagerStyle) {
        look->DrawControlBorderEx(dc, rect, this, FALSE);
    } else {
        look->DrawControlBorder(dc, rect, this, FALSE);
    }
}
