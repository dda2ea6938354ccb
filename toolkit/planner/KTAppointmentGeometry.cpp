// An appointment's drawing geometry: its pieces per laid-out date (or the
// default rectangle), hit tests on its edges and leading bar, and drawing
// through a view.
#include "toolkit/planner/KTAppointment.h"

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerView.h"
#include "toolkit/planner/print/KTPlannerPrint.h"

namespace {

constexpr int kEdgeWidth = 4;  // pixels at 96 DPI

// The valid date within half a second of 0.0: no date at all.
bool IsNullDate(const COleDateTime& date)
{
    return date.GetStatus() == COleDateTime::valid && date == COleDateTime(0.0);
}

bool OnSameDay(const COleDateTime& first, const COleDateTime& second)
{
    return PlannerDayNumber(first) == PlannerDayNumber(second);
}

COleDateTime DaysLater(const COleDateTime& date, int days) { return date + COleDateTimeSpan(days, 0, 0, 0); }

bool InBand(int value, int from, int to) { return from <= value && value <= to; }

}  // namespace

int CKTAppointment::GetEdgeWidth() { return globalUtils.ScaleIntForWindow(kEdgeWidth, nullptr); }

// ---- pieces ----

void CKTAppointment::SetPieceRect(CKTAppointmentDSMap& map, CRect& single, const CRect& rect, const COleDateTime& date)
{
    // Without a date, or with start and finish on one day, the single rectangle is enough and the
    // map stays as it is. The getters answer from the default fields as long as the map is empty.
    if (IsNullDate(date) || OnSameDay(m_dtStart, m_dtFinish)) {
        single = rect;
        return;
    }
    // Taken before any Add, since it tells the first laid-out date from later ones when the flags
    // are corrected below.
    const INT_PTR before = map.GetCount();
    const bool begins = OnSameDay(date, m_dtStart);
    bool ends = OnSameDay(date, m_dtFinish);
    CKTAppointmentDrawStruct* piece = nullptr;
    // A finish on midnight gives its own day no piece: that day joins the day before.
    const bool midnightFinish = !m_bAllDay && m_dtFinish.GetHour() == 0 && m_dtFinish.GetMinute() == 0;
    // Take a finish on day 6 at 00:00. Laying out day 5 passes the second test, as 5 plus one day
    // is the finish: day 5 is added, then day 6 with day 5's rectangle, so both dates lead to a
    // piece and day 5's takes the end bit. If day 6 is laid out as well, its own rectangle is
    // ignored in favour of day 5's.
    if (midnightFinish && (ends || m_dtFinish == DaysLater(date, 1))) {
        // With nothing laid out yet there is no earlier piece to join, so the date gets an
        // ordinary piece that holds the end.
        if (before == 0) {
            ends = true;
        } else {
            COleDateTime dayBefore = date;
            if (ends) {
                dayBefore = DaysLater(date, -1);
            } else {
                map.Add(date, rect);
            }
            CKTAppointmentDrawStruct* previous = map.FindByDate(dayBefore);
            // The rectangle passed by reference belongs to a heap-allocated piece, so it stays in
            // place even when Add grows the vector.
            map.Add(DaysLater(dayBefore, 1), previous != nullptr ? previous->m_rect : rect);
            piece = map.FindByDate(dayBefore);
            ends = true;
        }
    }
    if (piece == nullptr) {
        map.Add(date, rect);
        piece = map.FindByDate(date);
    }
    if (piece == nullptr) return;
    // Add marks the first piece of the map as holding the beginning. An appointment of days 3 to
    // 10 in a view that starts on day 5 loses that bit here, so its first piece offers no begin
    // edge to the hit test.
    if (before == 0 && !begins) piece->m_nFlags &= ~CKTAppointmentDrawStruct::kHoldsBegin;
    if (ends) {
        piece->m_nFlags |= CKTAppointmentDrawStruct::kHoldsEnd;
    } else if (before > 0) {
        // Add marks the newest piece as the end, which is premature before the finish day; the
        // first piece gets no such bit, so there is nothing to clear then.
        piece->m_nFlags &= ~CKTAppointmentDrawStruct::kHoldsEnd;
    }
}

// Screen and print layouts share the placing rules but keep separate maps and rectangles, so
// neither disturbs the other.
void CKTAppointment::SetDrawRect(const CRect& rect, const COleDateTime& date) { SetPieceRect(m_mapDraw, m_rectDraw, rect, date); }

void CKTAppointment::SetPrintRect(const CRect& rect, const COleDateTime& date)
{
    SetPieceRect(m_mapPrint, m_rectPrint, rect, date);
}

namespace {

// The piece of a date, or null when the default fields answer.
template <typename Piece>
Piece* PieceFor(const CKTAppointmentDSMap& map, const COleDateTime& date)
{
    // A date the map does not cover and a piece of another class also give null, so the getters
    // return the default field for them too.
    if (IsNullDate(date) || map.IsEmpty()) return nullptr;
    return dynamic_cast<Piece*>(map.FindByDate(date));
}

bool DefaultAnswers(const CKTAppointmentDSMap& map, const COleDateTime& date) { return IsNullDate(date) || map.IsEmpty(); }

}  // namespace

CRect CKTAppointment::GetDrawRectForDate(const COleDateTime& date) const
{
    const auto* piece = PieceFor<CKTAppointmentDrawStruct>(m_mapDraw, date);
    return piece != nullptr ? piece->m_rect : m_rectDraw;
}

CRect CKTAppointment::GetPrintRectForDate(const COleDateTime& date) const
{
    const auto* piece = PieceFor<CKTAppointmentDrawStruct>(m_mapPrint, date);
    return piece != nullptr ? piece->m_rect : m_rectPrint;
}

CRect CKTAppointment::GetEditRectForDate(const COleDateTime& date) const
{
    const auto* piece = PieceFor<CKTAppointmentDrawStructEx>(m_mapDraw, date);
    return piece != nullptr ? piece->m_rectEdit : m_rectEdit;
}

CRect CKTAppointment::GetTextRectForDate(const COleDateTime& date) const
{
    const auto* piece = PieceFor<CKTAppointmentDrawStructEx>(m_mapDraw, date);
    return piece != nullptr ? piece->m_rectText : m_rectText;
}

BOOL CKTAppointment::IsToolTipNeeded(const COleDateTime& date) const
{
    const auto* piece = PieceFor<CKTAppointmentDrawStructEx>(m_mapDraw, date);
    return piece != nullptr ? piece->m_bToolTipNeeded : m_bToolTipNeeded;
}

BOOL CKTAppointment::IsVisibleDraw(const COleDateTime& date) const
{
    const auto* piece = PieceFor<CKTAppointmentDrawStruct>(m_mapDraw, date);
    return piece != nullptr ? piece->m_bVisible : m_bVisibleDraw;
}

BOOL CKTAppointment::IsVisiblePrint(const COleDateTime& date) const
{
    const auto* piece = PieceFor<CKTAppointmentDrawStruct>(m_mapPrint, date);
    return piece != nullptr ? piece->m_bVisible : m_bVisiblePrint;
}

void CKTAppointment::SetVisibleDraw(BOOL visible, const COleDateTime& date)
{
    // Unlike the getter, a dated call on a filled map never reaches the default flag: a date
    // without a piece changes nothing.
    if (DefaultAnswers(m_mapDraw, date)) {
        m_bVisibleDraw = visible;
    } else if (CKTAppointmentDrawStruct* piece = m_mapDraw.FindByDate(date)) {
        piece->m_bVisible = visible;
    }
}

void CKTAppointment::SetVisiblePrint(BOOL visible, const COleDateTime& date)
{
    if (DefaultAnswers(m_mapPrint, date)) {
        m_bVisiblePrint = visible;
    } else if (CKTAppointmentDrawStruct* piece = m_mapPrint.FindByDate(date)) {
        piece->m_bVisible = visible;
    }
}

void CKTAppointment::ResetDraw()
{
    m_rectDraw.SetRectEmpty();
    m_rectEdit.SetRectEmpty();
    m_rectText.SetRectEmpty();
    m_bVisibleDraw = FALSE;
    m_bToolTipNeeded = FALSE;
    m_mapDraw.RemoveAll();
    // Joining comes back on with each reset, so a layout that wants separate days has to switch it
    // off afterwards.
    m_mapDraw.m_bConcatenate = TRUE;
}

void CKTAppointment::ResetPrint()
{
    m_rectPrint.SetRectEmpty();
    m_bVisiblePrint = FALSE;
    m_mapPrint.RemoveAll();
}

CRect CKTAppointment::GetBoundRect(BOOL first) const
{
    const CRect bound = m_mapDraw.GetBoundRect(first);
    // Covers an appointment without pieces, and also one whose pieces are all hidden while the
    // default flag is set.
    if (bound.IsRectEmpty() && m_bVisibleDraw) return m_rectDraw;
    return bound;
}

BOOL CKTAppointment::PtInDrawRect(CPoint point) const
{
    if (!m_mapDraw.IsEmpty()) return m_mapDraw.PtInRect(point);
    return m_bVisibleDraw && m_rectDraw.PtInRect(point);
}

BOOL CKTAppointment::PtInTextRect(CPoint point) const
{
    if (!m_mapDraw.IsEmpty()) return m_mapDraw.PtInTextRect(point);
    return m_bVisibleDraw && m_rectText.PtInRect(point);
}

void CKTAppointment::SetEditRectFromPoint(CPoint point)
{
    // A point outside the visible pieces leaves the previous edit rectangle in place.
    if (const auto* piece = dynamic_cast<const CKTAppointmentDrawStructEx*>(m_mapDraw.FindByPoint(point))) {
        m_rectEdit = piece->m_rectEdit;
    }
}

void CKTAppointment::SetEditRectFromFirst()
{
    for (INT_PTR index = 0; index < m_mapDraw.GetCount(); ++index) {
        const auto* piece = dynamic_cast<const CKTAppointmentDrawStructEx*>(m_mapDraw.GetAt(index).piece.get());
        if (piece != nullptr && piece->m_bVisible) {
            m_rectEdit = piece->m_rectEdit;
            return;
        }
    }
}

void CKTAppointment::DeflateEdges(CRect& rect, BOOL vertical, BOOL crossMidnight) const
{
    const int edge = GetEdgeWidth();
    // All-day and multi-day appointments give way at left and right whatever vertical says: with
    // an edge of 4, a width of 100 becomes 92. Others shrink only at top and bottom, and only on
    // request.
    if (m_bAllDay || IsMultiDay(crossMidnight)) {
        rect.DeflateRect(edge, 0);
    } else if (vertical) {
        rect.DeflateRect(0, edge);
    }
}

// ---- hit tests ----

int CKTAppointment::HitTestPiece(const CKTAppointmentDrawStruct& piece, CPoint point, DWORD flags) const
{
    const int edge = GetEdgeWidth();
    const CRect& rect = piece.m_rect;
    const bool begins = (piece.m_nFlags & CKTAppointmentDrawStruct::kHoldsBegin) != 0;
    const bool ends = (piece.m_nFlags & CKTAppointmentDrawStruct::kHoldsEnd) != 0;
    if ((flags & kHitVerticalEdges) != 0) {
        // The end edge is tested first, so it wins where the bands overlap: with top 40, bottom 46
        // and an edge of 4, y 43 lies in both and gives kHitBottom.
        if (ends && InBand(point.y, rect.bottom - edge, rect.bottom)) return kHitBottom;
        if (begins && InBand(point.y, rect.top, rect.top + edge)) return kHitTop;
    }
    if ((flags & kHitHorizontalEdges) != 0) {
        if (ends && InBand(point.x, rect.right - edge, rect.right)) return kHitRight;
        if (begins && InBand(point.x, rect.left, rect.left + edge)) return kHitLeft;
    }
    const auto* extended = dynamic_cast<const CKTAppointmentDrawStructEx*>(&piece);
    // A plain piece has no text rectangle; the empty one has left 0, so only a negative x counts
    // as the leading bar.
    const CRect text = extended != nullptr ? extended->m_rectText : CRect();
    return point.x < text.left ? kHitLeadingBar : kHitInside;
}

int CKTAppointment::HitTestEx(CPoint point, DWORD flags) const
{
    if (!m_mapDraw.IsEmpty()) {
        const CKTAppointmentDrawStruct* piece = m_mapDraw.FindByPoint(point);
        return piece != nullptr ? HitTestPiece(*piece, point, flags) : kHitNowhere;
    }
    if (!m_bVisibleDraw || !m_rectDraw.PtInRect(point)) return kHitNowhere;
    // The default rectangle stands for the whole appointment, so both ends answer without looking
    // at piece flags. The start edge is tested first here, so y 43 in a rectangle from 40 to 46
    // gives kHitTop.
    const int edge = GetEdgeWidth();
    if ((flags & kHitVerticalEdges) != 0) {
        if (InBand(point.y, m_rectDraw.top, m_rectDraw.top + edge)) return kHitTop;
        if (InBand(point.y, m_rectDraw.bottom - edge, m_rectDraw.bottom)) return kHitBottom;
    }
    if ((flags & kHitHorizontalEdges) != 0) {
        if (InBand(point.x, m_rectDraw.left, m_rectDraw.left + edge)) return kHitLeft;
        if (InBand(point.x, m_rectDraw.right - edge, m_rectDraw.right)) return kHitRight;
    }
    return point.x < m_rectText.left ? kHitLeadingBar : kHitInside;
}

int CKTAppointment::HitTest(CPoint point) const
{
    return HitTestEx(point, IsLong(FALSE) ? kHitHorizontalEdges : kHitVerticalEdges);
}

// ---- drawing ----

void CKTAppointment::DrawSingle(CDC* dc, CKTPlannerView* view)
{
    if (m_rectDraw.IsRectEmpty() || !m_bVisibleDraw) return;
    CKTAppointmentDrawStructEx piece;
    piece.m_rect = m_rectDraw;
    piece.m_nFlags = CKTAppointmentDrawStruct::kHoldsBoth;
    piece.m_bVisible = TRUE;
    piece.m_bToolTipNeeded = m_bToolTipNeeded;
    view->DrawAppointment(dc, this, &piece);
    // The temporary piece dies with this call, so what the view filled in is copied back;
    // PtInTextRect, the leading-bar test and IsToolTipNeeded read these fields later.
    m_bToolTipNeeded = piece.m_bToolTipNeeded;
    m_rectEdit = piece.m_rectEdit;
    m_rectText = piece.m_rectText;
}

void CKTAppointment::OnDraw(CDC* dc, CKTPlannerView* view)
{
    if (dc == nullptr || dc->GetSafeHdc() == nullptr || view == nullptr) return;
    if (m_mapDraw.IsEmpty()) {
        DrawSingle(dc, view);
        return;
    }
    for (INT_PTR index = 0; index < m_mapDraw.GetCount(); ++index) {
        CKTAppointmentDrawStruct* piece = m_mapDraw.GetAt(index).piece.get();
        // The map's own piece is passed, so whatever the view writes into it stays for later hit
        // tests without copying back.
        if (piece->m_bVisible) view->DrawAppointment(dc, this, piece);
    }
}

void CKTAppointment::OnDrawDate(CDC* dc, CKTPlannerView* view, const COleDateTime& date)
{
    if (DefaultAnswers(m_mapDraw, date)) {
        OnDraw(dc, view);
        return;
    }
    if (dc == nullptr || dc->GetSafeHdc() == nullptr || view == nullptr) return;
    CKTAppointmentDrawStruct* piece = m_mapDraw.FindByDate(date);
    // A joined piece is drawn whole for whichever of its dates is asked, so a caller going through
    // the days draws it once per date.
    if (piece != nullptr && piece->m_bVisible) view->DrawAppointment(dc, this, piece);
}

void CKTAppointment::OnPrint(CDC* dc)
{
    if (dc == nullptr || dc->GetSafeHdc() == nullptr || m_pPrinter == nullptr) return;
    if (m_mapPrint.IsEmpty()) {
        if (m_rectPrint.IsRectEmpty() || !m_bVisiblePrint) return;
        // A plain piece is enough, as nothing is copied back after printing.
        CKTAppointmentDrawStruct piece;
        piece.m_rect = m_rectPrint;
        piece.m_nFlags = CKTAppointmentDrawStruct::kHoldsBoth;
        piece.m_bVisible = TRUE;
        m_pPrinter->DrawAppointment(dc, this, &piece);
        return;
    }
    for (INT_PTR index = 0; index < m_mapPrint.GetCount(); ++index) {
        CKTAppointmentDrawStruct* piece = m_mapPrint.GetAt(index).piece.get();
        if (piece->m_bVisible) m_pPrinter->DrawAppointment(dc, this, piece);
    }
}
