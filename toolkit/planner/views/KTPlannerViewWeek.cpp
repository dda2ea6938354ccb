// The week view's range, day cells, appointment bars and painting.
#include "toolkit/planner/views/KTPlannerViewWeek.h"

#include <algorithm>

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/views/KTPlannerWeekRows.h"
#include "toolkit/themes/KTVisualManager.h"

// Shows one week as seven day rectangles and draws captions, grid lines and appointment bars into
// them. The range runs from midnight in m_DateStart to the last second six days later. AdjustRects
// turns the view rectangle into m_ViewRects, where the index is the day's offset from m_DateStart;
// AdjustAppointments and OnDrawClient use the same index and do their work only when there are
// exactly seven entries. The rectangles must therefore be laid out before the bars, and both
// before OnPaint runs.
IMPLEMENT_DYNCREATE(CKTPlannerViewWeek, CKTPlannerView)

namespace {

constexpr int kWeekDays = 7;
constexpr int kWeekCells = 6;
constexpr int kWeekPanStep = 16;
constexpr int kWeekLineGap = 3;
// Tested against GetDrawFlags in OnDrawClient: it makes the captions of today and of the first of
// a month bold, and has no effect when all captions are bold already.
constexpr DWORD kWeekFlagBoldSpecial = 0x100000;

}  // namespace

CKTPlannerViewWeek::CKTPlannerViewWeek() { m_DateEnd = m_DateStart + COleDateTimeSpan(kWeekDays - 1, 23, 59, 59); }

CKTPlannerViewWeek::~CKTPlannerViewWeek() = default;

// ---- range and options ----

COleDateTime CKTPlannerViewWeek::CalculateDateStart(const COleDateTime& date) const
{
    // A first day of 0 means Sunday and is raised to 1, Monday, so that Saturday and Sunday stay
    // next to each other in the range. GetWeekStart counts from 1 = Sunday, hence the added one: 0
    // becomes 1 and is passed as 2. AdjustRects must use the same raised value, or its split cell
    // would fall on the wrong day.
    const int first = std::max(CKTPlannerManagerCtrl::GetFirstDayOfWeek(), 1);
    return PlannerCheckedDate(GetWeekStart(PlannerMidnightOf(date), first + 1));
}

void CKTPlannerViewWeek::SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL redraw)
{
    COleDateTime first = start;
    COleDateTime last = end;
    // The ends are widened on local copies, so the caller's dates stay as they were and the base
    // receives whole days.
    PlannerWholeDaySelection(first, last);
    CKTPlannerView::SetSelection(first, last, redraw);
}

void CKTPlannerViewWeek::SetDate(const COleDateTime& date)
{
    if (PlannerCheckedDate(date).GetStatus() != COleDateTime::valid) return;  // an invalid date changes nothing
    // The range is in place before the base's SetDate runs. The end is inclusive: six days and
    // 23:59:59 after the start.
    m_DateStart = CalculateDateStart(date);
    m_DateEnd = m_DateStart + COleDateTimeSpan(kWeekDays - 1, 23, 59, 59);
    CKTPlannerView::SetDate(date);
}

void CKTPlannerViewWeek::SetDrawTimeFinish(BOOL draw)
{
    // An unchanged value returns early and spares a full layout.
    if (m_bDrawTimeFinish == draw) return;
    m_bDrawTimeFinish = draw;
    AdjustLayout(TRUE);
}

void CKTPlannerViewWeek::SetDrawTimeAsIcons(BOOL draw)
{
    if (m_bDrawTimeAsIcons == draw) return;
    m_bDrawTimeAsIcons = draw;
    AdjustLayout(TRUE);
}

void CKTPlannerViewWeek::GetCaptionFormatStrings(CStringArray& pictures)
{
    // The pictures run from longest to shortest. The line break in the wide set is what
    // OnDrawClient splits on to draw the day number and the weekday name as two lines, and both
    // places test the same flag.
    pictures.RemoveAll();
    if ((GetDrawFlags() & kFlagWideCaptions) != 0) {
        pictures.Add("d\ndddd");
        pictures.Add("d\nddd");
        pictures.Add("d");
    } else if (IsDayFirst()) {
        pictures.Add("dddd d MMMM");
        pictures.Add("dddd d MMM");
        pictures.Add("ddd d MMM");
        pictures.Add("ddd d");
    } else {
        pictures.Add("dddd MMMM d");
        pictures.Add("dddd MMM d");
        pictures.Add("ddd MMM d");
        pictures.Add("ddd d");
    }
}

BOOL CKTPlannerViewWeek::CanResizeAppointment(int hit) const
{
    return !IsReadOnly() && (hit == kHitAppointmentLeft || hit == kHitAppointmentRight);
}

// ---- layout ----

void CKTPlannerViewWeek::AdjustLayout(CDC*, const CRect&)
{
    AdjustScrollSizes();
    const HWND window = m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr;
    m_szPanStep = globalUtils.ScaleSizeForWindow(CSize(kWeekPanStep, kWeekPanStep), window);
}

void CKTPlannerViewWeek::AdjustScrollSizes()
{
    // The scroll values are set only while neither page nor total holds this view's numbers. Once
    // the total is kScrollMax the block is skipped, so a later layout keeps the current position
    // instead of jumping back to the middle.
    if (m_nScrollPage != 1 && m_nScrollTotal != kScrollMax) {
        m_nScrollPage = 1;
        m_nScrollTotal = kScrollMax;
        m_nScrollPos = kScrollMiddle;
    }
    CKTPlannerView::AdjustScrollSizes();
}

// Walks six cells down the left column and then the right one, and splits the Saturday cell in two
// so that six cells yield seven rectangles. Neighbouring cells are one pixel apart, which leaves
// room for the lines OnDrawClient draws.
void CKTPlannerViewWeek::AdjustRects()
{
    const CRect& view = m_rectView;
    const int width = view.Width() / 2;
    const int height = view.Height() / 3;
    const int first = std::max(CKTPlannerManagerCtrl::GetFirstDayOfWeek(), 1);
    m_ViewRects.RemoveAll();
    CRect cell(view.left, view.top, view.left + width, view.top + height);
    for (int i = 0; i < kWeekCells; ++i) {
        // The bottom row ends at the view's edge, whatever the division by three and the gaps add
        // up to. For a view 300 high the rows are 0-100, 101-201 and 202-300, where the plain step
        // would have ended at 302.
        if (i == 2 || i == 5) cell.bottom = view.bottom;
        if (i == 3) cell.SetRect(view.left + width + 1, view.top, view.right, view.top + height);
        // Cell i holds weekday i + first until Saturday, which is 6. With Monday first (1) the
        // split falls on i = 5, the last cell; with Saturday first (6) it falls on i = 0, and the
        // later cells then hold day i + 1.
        if (i + first == kWeekCells) {
            const int middle = cell.top + cell.Height() / 2;
            m_ViewRects.Add(CRect(cell.left, cell.top, cell.right, middle));
            m_ViewRects.Add(CRect(cell.left, middle + 1, cell.right, cell.bottom));
        } else {
            m_ViewRects.Add(cell);
        }
        cell.OffsetRect(0, height + 1);
    }
}

void CKTPlannerViewWeek::AddOverflowIcons(BYTE flags, const CRect& day)
{
    // The flags only decide whether an icon is needed at all; its place is always the lower right
    // corner of the day.
    if (flags == 0 || m_pPlanner == nullptr) return;
    const CSize icon = m_pPlanner->GetImageSize();
    m_DownRects.Add(CRect(day.right - icon.cx, day.bottom - icon.cy, day.right, day.bottom));
}

void CKTPlannerViewWeek::AdjustAppointments()
{
    const CKTAppointmentArray& shown = GetQueryAppointments();
    if ((shown.IsEmpty() && m_arDragApps.IsEmpty()) || m_ViewRects.GetSize() != kWeekDays) {
        // With nothing to place, or without seven rectangles, icons left from an earlier layout
        // are still cleared.
        ClearOverflowIcons();
        return;
    }
    const BOOL copies = IsDragFeedbackShown();
    // Old draw rectangles are dropped once before the day loop, not inside it, because an
    // appointment that spans several days is given a rectangle for each of them.
    for (INT_PTR i = 0; i < shown.GetSize(); ++i) {
        if (shown[i] != nullptr) shown[i]->ResetDraw();
    }
    if (copies) {
        for (INT_PTR i = 0; i < m_arDragApps.GetSize(); ++i) {
            if (m_arDragApps[i] != nullptr) m_arDragApps[i]->ResetDraw();
        }
    }
    const int caption = GetCaptionHeight();
    const HWND window = m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr;
    // The distance from one bar's top to the next. With a row height of 18 and an unscaled gap of
    // 3 it is 20, which leaves two free pixels between bars.
    const int step = m_nRowHeight - 1 + globalUtils.ScaleIntForWindow(kWeekLineGap, window);
    for (int d = 0; d < kWeekDays; ++d) {
        const COleDateTime date = m_DateStart + COleDateTimeSpan(d, 0, 0, 0);
        CRect area = m_ViewRects[d];
        area.top += caption + 1;
        area.DeflateRect(1, 0);
        int n = 0;
        // The row counter n is captured by reference and shared by both calls below, so drag
        // copies take the top rows and the stored appointments follow beneath them. Placing does
        // not stop at the cell's bottom; CheckVisibleAppointments gets the area afterwards.
        auto place = [&](const CKTAppointmentArray& appointments) {
            for (INT_PTR i = 0; i < appointments.GetSize(); ++i) {
                CKTAppointment* appointment = appointments[i];
                if (appointment == nullptr || !IsAppointmentInDate(*appointment, date)) continue;
                const int top = area.top + n * step;
                appointment->SetDrawRect(CRect(area.left, top, area.right, top + m_nRowHeight), date);
                ++n;
            }
        };
        if (copies) place(m_arDragApps);
        place(shown);
        CheckVisibleAppointments(date, area, TRUE);
    }
    AdjustOverflowIcons(TRUE);
    m_bUpdateToolTips = TRUE;
}

int CKTPlannerViewWeek::HitTestArea(CPoint point) const
{
    const int area = CKTPlannerView::HitTestArea(point);
    // Only a plain client hit is refined; whatever else the base recognised takes precedence over
    // the caption.
    if (area != kHitClient) return area;
    const int caption = GetCaptionHeight();
    for (INT_PTR i = 0; i < m_ViewRects.GetSize(); ++i) {
        const CRect& cell = m_ViewRects[i];
        if (CRect(cell.left, cell.top, cell.right, cell.top + caption).PtInRect(point)) return kHitDayCaption;
    }
    return area;
}

// ---- painting ----

void CKTPlannerViewWeek::OnPaint(CDC* dc, const CRect& client)
{
    // Backgrounds come first because they would cover the bars, and the overflow icons come last
    // so that they lie on top.
    OnDrawClient(dc, client);
    DrawAppointments(dc, CRect(), COleDateTime(0.0));
    DrawOverflowIcons(dc);
    UpdateToolTips();
}

void CKTPlannerViewWeek::OnDrawClient(CDC* dc, const CRect& client)
{
    if (dc == nullptr || m_ViewRects.GetSize() != kWeekDays) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    const COleDateTime today = PlannerMidnightOf(COleDateTime::GetCurrentTime());
    {
        // The pen lives in its own block and is deselected before the block ends, since a pen must
        // not be destroyed while a device context still holds it.
        CPen pen(PS_SOLID, 0, look->GetPlannerHalfHourLineColor(m_pPlanner));
        CPen* previous = dc->SelectObject(&pen);
        dc->MoveTo(m_ViewRects[0].right, client.top);
        dc->LineTo(m_ViewRects[0].right, client.bottom);
        for (int i = 1; i < kWeekDays; ++i) {
            const CRect& cell = m_ViewRects[i];
            // Cells at the top of either column have no line above them. The others draw it in the
            // free pixel row just over the cell.
            if (cell.top == m_rectView.top) continue;
            dc->MoveTo(cell.left, cell.top - 1);
            dc->LineTo(cell.right, cell.top - 1);
        }
        dc->SelectObject(previous);
    }
    const DWORD flags = GetDrawFlags();
    const BOOL boldAll = (flags & kFlagBoldCaptions) != 0;
    const BOOL large = (flags & kFlagTallCaptions) != 0;
    const BOOL boldSpecial = !boldAll && (flags & kWeekFlagBoldSpecial) != 0;
    const BOOL twoLines = (flags & kFlagWideCaptions) != 0;
    const int caption = GetCaptionHeight();
    const HFONT before = SelectFont(dc, boldAll, large);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    for (int d = 0; d < kWeekDays; ++d) {
        const COleDateTime date = m_DateStart + COleDateTimeSpan(d, 0, 0, 0);
        const CRect cell = m_ViewRects[d];
        // Equality works because both values are midnights; a time of day in either would keep
        // today from matching.
        const BOOL isToday = date == today;
        const BOOL selected = IsDateInSelection(date);
        look->SetPlannerDayState(isToday, selected);
        FillTimeBar(dc, cell, TRUE);
        CRect captionRect(cell.left, cell.top, cell.right, cell.top + caption);
        look->SetPlannerResourceCaptionMode(FALSE);
        look->SetPlannerCaptionMode(TRUE);
        const COLORREF color = DrawCaptionFrame(dc, captionRect, selected, isToday, FALSE);
        const BOOL special = boldSpecial && (isToday || date.GetDay() == 1);
        if (special) SelectFont(dc, TRUE, large);
        const BOOL highlight = isToday && selected;
        if (!twoLines) {
            DrawCaptionForDate(dc, captionRect, date, color, 2, highlight);
        } else {
            CString text;
            FormatCaptionText(date, text, m_strCaptionFormat);
            const int split = text.Find('\n');
            if (split < 0) {
                DrawCaption(dc, captionRect, text, color, 0, highlight);
            } else {
                // When special captions are bold, the weight marks today, so the highlight is left
                // off in the two-line form.
                const BOOL mark = highlight && !boldSpecial;
                DrawCaption(dc, captionRect, text.Left(split), color, 0, mark);
                // For a first of the month that is not today, only the first line is bold. Today
                // keeps both lines bold.
                if (special && !isToday) SelectFont(dc, FALSE, large);
                DrawCaption(dc, captionRect, text.Mid(split + 1), color, 1, mark);
            }
        }
        // Puts back the common caption font so that the bold one does not carry over to the next
        // day.
        if (special) SelectFont(dc, boldAll, large);
    }
    dc->SetBkMode(oldMode);
    if (before != nullptr) ::SelectObject(dc->GetSafeHdc(), before);
}
