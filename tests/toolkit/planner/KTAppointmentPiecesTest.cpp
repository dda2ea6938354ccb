// An appointment's drawn pieces: how laying it out day by day joins days
// into pieces, which rectangle answers for a date, the hit tests on its
// edges and leading bar, and drawing through a view.
#include <gtest/gtest.h>

#include <vector>

#include "PlannerFixtures.h"
#include "PlannerTestView.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/planner/KTAppointment.h"
#include "toolkit/planner/KTPlannerView.h"

namespace kt_appointment_pieces_test {

using planner_test::Date;

// Monday 8 March 2027 and the days after it.
COleDateTime Day(int offset) { return Date(2027, 3, 8 + offset); }

// A row of three day columns 100 wide; rows 30 high.
CRect Cell(int column, int row = 0) { return CRect(column * 100, row * 30, column * 100 + 100, row * 30 + 20); }

// A copy of one drawn piece. In flags, 1 means that the piece holds the appointment's beginning
// and 2 that it holds its end: 3 is a piece with both, 0 one from the middle.
struct Piece {
    CRect rect;
    int flags;
};

// Copies the pieces in the order of the map, so the tests compare plain values and need not hold
// pointers into an appointment.
std::vector<Piece> PiecesOf(CKTAppointment& appointment)
{
    std::vector<Piece> pieces;
    const CKTAppointmentDSMap& map = appointment.GetDrawMap();
    for (INT_PTR index = 0; index < map.GetCount(); ++index) {
        pieces.push_back({map.GetAt(index).piece->m_rect, map.GetAt(index).piece->m_nFlags});
    }
    return pieces;
}

// Lays each appointment out one day after the other, as given in laidOut, and compares rectangles
// and flags of the resulting pieces with the expected ones.
TEST(KTAppointmentPiecesTest, DaysJoinIntoPiecesByRow)
{
    struct Row {
        const char* why;
        COleDateTime start, finish;
        BOOL concatenate;
        std::vector<CRect> laidOut;  // one per day from Monday
        std::vector<Piece> expected;
    };
    // In the first row the cells 0 to 100, 100 to 200 and 200 to 300 share the top 0 and grow into
    // one rectangle 300 wide with the flags 1 + 2 = 3. In the second the tops are 0, 30 and 60, so
    // nothing joins and the flags are spread as 1, 0 and 2. The midnight finish on the 10th makes
    // the 9th the last day; a cell offered for the 10th neither adds a piece nor stretches the one
    // before.
    const Row rows[] = {
        {"a three-day meeting in one row is one piece holding both ends", Date(2027, 3, 8, 10), Date(2027, 3, 10, 15),
         TRUE, {Cell(0), Cell(1), Cell(2)}, {{CRect(0, 0, 300, 20), 3}}},
        {"in three rows it is three pieces: the beginning, the middle, the end", Date(2027, 3, 8, 10),
         Date(2027, 3, 10, 15), TRUE, {Cell(0, 0), Cell(0, 1), Cell(0, 2)},
         {{Cell(0, 0), 1}, {Cell(0, 1), 0}, {Cell(0, 2), 2}}},
        {"without joining every day has a piece of its own", Date(2027, 3, 8, 10), Date(2027, 3, 10, 15), FALSE,
         {Cell(0), Cell(1), Cell(2)}, {{Cell(0), 1}, {Cell(1), 0}, {Cell(2), 2}}},
        {"a midnight finish ends on the day before", Date(2027, 3, 8, 22), Date(2027, 3, 10), TRUE,
         {Cell(0, 0), Cell(0, 1)}, {{Cell(0, 0), 1}, {Cell(0, 1), 2}}},
        {"its own day joins the day before instead of making a piece", Date(2027, 3, 8, 22), Date(2027, 3, 10), TRUE,
         {Cell(0, 0), Cell(0, 1), Cell(0, 2)}, {{Cell(0, 0), 1}, {Cell(0, 1), 2}}},
        {"a meeting laid out from its middle does not hold its beginning", Date(2027, 3, 7, 10), Date(2027, 3, 9, 15),
         TRUE, {Cell(0), Cell(1)}, {{CRect(0, 0, 200, 20), 2}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CKTAppointment appointment(row.start, row.finish, "Meeting");
        // The reset has to come before the switch is set, because it turns joining back on; the
        // other way round the row without joining would be laid out joined.
        appointment.ResetDraw();
        appointment.GetDrawMap().m_bConcatenate = row.concatenate;
        // The index is the number of days after Monday. The days go in from first to last, since a
        // day is joined to the piece laid out before it.
        for (size_t day = 0; day < row.laidOut.size(); ++day) appointment.SetDrawRect(row.laidOut[day], Day(int(day)));
        const std::vector<Piece> pieces = PiecesOf(appointment);
        // Stops here on a wrong count, as the loop below uses one index for both lists.
        ASSERT_EQ(row.expected.size(), pieces.size());
        for (size_t index = 0; index < pieces.size(); ++index) {
            EXPECT_EQ(row.expected[index].rect, pieces[index].rect) << index;
            EXPECT_EQ(row.expected[index].flags, pieces[index].flags) << index;
        }
    }
}

// The appointment finishes on Wednesday at 00:00, so Wednesday has no piece although a cell was
// offered for it. Asking for that day must lead to Tuesday's piece at (0, 30), not to the cell at
// (0, 60) and not to the default rectangle.
TEST(KTAppointmentPiecesTest, TheMidnightFinishsDayIsFoundInTheDayBeforesPiece)
{
    CKTAppointment appointment(Date(2027, 3, 8, 22), Date(2027, 3, 10), "Late");
    appointment.SetDrawRect(Cell(0, 0), Day(0));
    appointment.SetDrawRect(Cell(0, 1), Day(1));
    appointment.SetDrawRect(Cell(0, 2), Day(2));
    EXPECT_EQ(Cell(0, 1), appointment.GetDrawRectForDate(Day(2)));
    EXPECT_EQ(appointment.GetDrawMap().FindByDate(Day(1)), appointment.GetDrawMap().FindByDate(Day(2)));
}

// An appointment has a default rectangle besides its pieces. The first half shows that a one-day
// appointment uses nothing else, the second how a longer one falls back on it when no piece
// matches the date.
TEST(KTAppointmentPiecesTest, ADateWithoutPieceOrANullDateAnswersWithTheDefaults)
{
    CKTAppointment oneDay(Date(2027, 3, 8, 9), Date(2027, 3, 8, 10), "Short");
    // The date does not matter for a one-day appointment: the rectangle lands in the default and
    // the map stays empty.
    oneDay.SetDrawRect(Cell(1), Day(0));
    EXPECT_EQ(0, oneDay.GetDrawMap().GetCount()) << "a one-day appointment keeps the default rectangle";
    EXPECT_EQ(Cell(1), oneDay.GetDrawRectForDate(Day(0)));
    EXPECT_FALSE(oneDay.IsVisibleDraw(Day(0)));
    oneDay.SetVisibleDraw(TRUE, Day(0));
    // Date 0.0 is the null date and asks for the default. That it sees the change made through
    // Monday shows that both lead to the same flag.
    EXPECT_TRUE(oneDay.IsVisibleDraw(COleDateTime(0.0)));
    EXPECT_EQ(Cell(1), oneDay.GetBoundRect(TRUE));

    CKTAppointment long3(Date(2027, 3, 8, 10), Date(2027, 3, 10, 15), "Long");
    // The default is put at (200, 150) to (300, 170), away from the pieces, so an answer that
    // comes from it cannot be mistaken for one of theirs.
    long3.SetDrawRect(Cell(2, 5), COleDateTime(0.0));
    long3.SetDrawRect(Cell(0, 0), Day(0));
    long3.SetDrawRect(Cell(0, 1), Day(1));
    EXPECT_EQ(Cell(0, 1), long3.GetDrawRectForDate(Day(1)));
    EXPECT_EQ(Cell(2, 5), long3.GetDrawRectForDate(Day(3))) << "no piece holds Thursday";
    EXPECT_EQ(Cell(2, 5), long3.GetDrawRectForDate(COleDateTime(0.0)));
    // Reads fall back on the default for a date without a piece, but writes do not: this one is
    // dropped, or the default would turn visible by accident.
    long3.SetVisibleDraw(TRUE, Day(3));
    EXPECT_FALSE(long3.IsVisibleDraw(COleDateTime(0.0))) << "setting a date without piece changes nothing";
    EXPECT_TRUE(long3.GetBoundRect(TRUE).IsRectEmpty()) << "no piece is visible yet";
    // From here on Tuesday's is the one visible piece, so the visible bounds and the hits come
    // from it alone, though Monday's is laid out too.
    long3.SetVisibleDraw(TRUE, Day(1));
    EXPECT_EQ(Cell(0, 1), long3.GetBoundRect(TRUE));
    EXPECT_EQ(Cell(0, 1), long3.GetBoundRect(FALSE));
    EXPECT_TRUE(long3.PtInDrawRect(Cell(0, 1).CenterPoint()));
    EXPECT_FALSE(long3.PtInDrawRect(Cell(0, 0).CenterPoint())) << "Monday's piece is not visible";
    // Switched off first so that the check after the reset can tell a restored setting from one
    // that was not touched. The reset also empties the map and the default rectangle.
    long3.GetDrawMap().m_bConcatenate = FALSE;
    long3.ResetDraw();
    EXPECT_EQ(0, long3.GetDrawMap().GetCount());
    EXPECT_TRUE(long3.GetDrawMap().m_bConcatenate) << "a fresh layout joins days again";
    EXPECT_TRUE(long3.GetDrawRectForDate(COleDateTime(0.0)).IsRectEmpty());
}

// Pieces made visible, with a text rectangle 10 pixels in from the left.
void ShowPieces(CKTAppointment& appointment)
{
    // The const map still gives access to changeable pieces, because it holds pointers. The cast
    // below is unchecked and relies on the pieces being of the extended kind. The first 10 pixels
    // of each piece, left out of the text, are its leading bar. An appointment without pieces is
    // not changed, so its default has to be shown separately.
    const CKTAppointmentDSMap& map = appointment.GetDrawMap();
    for (INT_PTR index = 0; index < map.GetCount(); ++index) {
        auto& piece = static_cast<CKTAppointmentDrawStructEx&>(*map.GetAt(index).piece);
        piece.m_bVisible = TRUE;
        piece.m_rectText = piece.m_rect;
        piece.m_rectText.left += 10;
    }
}

// In the table, flags 1 asks for the top and bottom edges, 2 for the left and right ones, 3 for
// both pairs. The hits are 0 outside, 1 inside, 2 the leading bar, 3 top, 4 bottom, 5 left and 6
// right.
TEST(KTAppointmentPiecesTest, HitTestsFindEdgesOnlyWhereThePieceHoldsThem)
{
    const int edge = CKTAppointment::GetEdgeWidth();
    // The points in the table are chosen for an edge of 4 pixels, so with any other width their
    // results would mean nothing.
    ASSERT_EQ(4, edge);
    // A short appointment in its default rectangle, 100 x 20 at (0, 0).
    CKTAppointment shortOne(Date(2027, 3, 8, 9), Date(2027, 3, 8, 10), "Short");
    shortOne.SetDrawRect(CRect(0, 0, 100, 20), COleDateTime(0.0));
    shortOne.SetVisibleDraw(TRUE, COleDateTime(0.0));
    // The text starts at 10, so x from 0 to 9 is the leading bar of the short appointment.
    shortOne.SetTextRect(CRect(10, 0, 100, 20));
    // A three-day one in three rows: Monday holds its beginning, Wednesday its end.
    CKTAppointment rows(Date(2027, 3, 8, 10), Date(2027, 3, 10, 15), "Long");
    for (int day = 0; day < 3; ++day) rows.SetDrawRect(Cell(0, day), Day(day));
    ShowPieces(rows);
    struct Row {
        const char* why;
        CKTAppointment* appointment;
        CPoint point;
        DWORD flags;
        int hit;
    };
    // An edge that was asked for wins over the bar: (2, 10) lies left of the text but answers 5.
    // The point (50, 4) shows that the top zone still includes the edge width itself. An edge that
    // the piece does not hold is passed over: (1, 61) lies in the top and left zones of
    // Wednesday's piece, yet the beginning is on Monday, so the bar is left and the answer is 2.
    const Row table[] = {
        {"outside", &shortOne, CPoint(150, 10), 1, 0},
        {"inside", &shortOne, CPoint(50, 10), 1, 1},
        {"the leading bar, left of the text", &shortOne, CPoint(5, 10), 1, 2},
        {"the top edge", &shortOne, CPoint(50, edge), 1, 3},
        {"the bottom edge", &shortOne, CPoint(50, 19), 1, 4},
        {"edges not asked for", &shortOne, CPoint(50, 19), 2, 1},
        {"the left edge", &shortOne, CPoint(2, 10), 2, 5},
        {"the right edge", &shortOne, CPoint(98, 10), 2, 6},
        {"Monday's piece holds the beginning", &rows, CPoint(50, 1), 1, 3},
        {"but not the end", &rows, CPoint(50, 19), 1, 1},
        {"Tuesday's holds neither edge", &rows, CPoint(50, 31), 1, 1},
        {"nor the left one", &rows, CPoint(1, 40), 2, 2},
        {"Wednesday's holds the end", &rows, CPoint(98, 70), 2, 6},
        {"but not the beginning", &rows, CPoint(1, 61), 3, 2},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(row.hit, row.appointment->HitTestEx(row.point, row.flags));
    }
}

// Settles which edge wins when the two zones overlap. With an edge of 4 in a width of 6, x = 3 is
// within 4 pixels of both sides. The default rectangle then answers with its left edge, a piece
// from the map with its right one.
TEST(KTAppointmentPiecesTest, InANarrowRectangleAPieceAnswersItsEndAndTheDefaultItsBeginning)
{
    // 6 pixels wide: every point lies in both edge zones.
    CKTAppointment single(Date(2027, 3, 8, 9), Date(2027, 3, 8, 10), "Narrow");
    single.SetDrawRect(CRect(0, 0, 6, 20), COleDateTime(0.0));
    single.SetVisibleDraw(TRUE, COleDateTime(0.0));
    EXPECT_EQ(CKTAppointment::kHitLeft, single.HitTestEx(CPoint(3, 10), 2));
    EXPECT_EQ(CKTAppointment::kHitTop, single.HitTestEx(CPoint(3, 3), 1));

    CKTAppointment joined(Date(2027, 3, 8, 10), Date(2027, 3, 9, 15), "Narrow");
    // Two cells 3 wide touch at x = 3 and join into one piece from 0 to 6 that holds both ends. It
    // is 6 high as well, so the point (3, 3) is also in doubt between top and bottom, and there
    // the bottom wins.
    joined.SetDrawRect(CRect(0, 0, 3, 6), Day(0));
    joined.SetDrawRect(CRect(3, 0, 6, 6), Day(1));
    ShowPieces(joined);
    ASSERT_EQ(1, joined.GetDrawMap().GetCount());
    ASSERT_EQ(3, joined.GetDrawMap().GetAt(0).piece->m_nFlags);
    EXPECT_EQ(CKTAppointment::kHitRight, joined.HitTestEx(CPoint(3, 3), 2));
    EXPECT_EQ(CKTAppointment::kHitBottom, joined.HitTestEx(CPoint(3, 3), 1));
    // HitTest gets no flags and picks the pair of edges itself: for an appointment over several
    // days it gives the same answer as HitTestEx with 2.
    EXPECT_EQ(CKTAppointment::kHitRight, joined.HitTest(CPoint(3, 3))) << "a long appointment resizes sideways";
}

// With an edge of 4, the rectangle of 100 by 20 shrinks to 4 to 96 across or to 4 to 16 down. The
// first two rows pass vertical as TRUE and still lose their sides: a long or all-day appointment
// decides this before the direction is looked at.
TEST(KTAppointmentPiecesTest, EdgesAreLeftOutOfTheDrawingOnTheSidesThatResize)
{
    struct Row {
        const char* why;
        COleDateTime start, finish;
        BOOL allDay, vertical;
        CRect expected;
    };
    const Row rows[] = {
        {"a long appointment loses its left and right edges", Date(2027, 3, 8, 10), Date(2027, 3, 10, 15), FALSE, TRUE,
         CRect(4, 0, 96, 20)},
        {"an all-day one too", Date(2027, 3, 8), Date(2027, 3, 8), TRUE, TRUE, CRect(4, 0, 96, 20)},
        {"a short one drawn vertically its top and bottom", Date(2027, 3, 8, 9), Date(2027, 3, 8, 10), FALSE, TRUE,
         CRect(0, 4, 100, 16)},
        {"a short one drawn across keeps its rectangle", Date(2027, 3, 8, 9), Date(2027, 3, 8, 10), FALSE, FALSE,
         CRect(0, 0, 100, 20)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CKTAppointment appointment(row.start, row.finish, "Edges");
        appointment.SetAllDay(row.allDay);
        // DeflateEdges changes the rectangle in place, so each row starts with a new one.
        CRect rect(0, 0, 100, 20);
        appointment.DeflateEdges(rect, row.vertical, FALSE);
        EXPECT_EQ(row.expected, rect);
    }
}

// A view that records the pieces it is asked to draw and fills in their
// text and edit rectangles as a real view does.
class RecordingView : public planner_test::TestView {
public:
    // Rectangle and flags are copied at the time of the call, so a later layout does not alter the
    // record. The cast is checked here: a plain piece is recorded and gets no text or edit
    // rectangle.
    void DrawAppointment(CDC*, CKTAppointment*, CKTAppointmentDrawStruct* piece) override
    {
        drawn.push_back({piece->m_rect, piece->m_nFlags});
        if (auto* extended = dynamic_cast<CKTAppointmentDrawStructEx*>(piece)) {
            extended->m_rectText = piece->m_rect;
            extended->m_rectText.left += 8;
            extended->m_rectEdit = extended->m_rectText;
            extended->m_bToolTipNeeded = TRUE;
        }
    }
    std::vector<Piece> drawn;
};

// First the default rectangle of a one-day appointment, then the pieces of a longer one. What the
// view writes into a piece while drawing has to be readable from the appointment afterwards,
// because text hits, edit placement and tooltips depend on it.
TEST(KTAppointmentPiecesTest, DrawingHandsEveryVisiblePieceToTheView)
{
    marlevo::testkit::HeadlessDesktop desktop(200, 200);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    RecordingView view;
    CKTAppointment single(Date(2027, 3, 8, 9), Date(2027, 3, 8, 10), "Single");
    single.SetDrawRect(Cell(1), COleDateTime(0.0));
    // The two calls that must draw nothing come before the one that draws, so the count of 1 after
    // it belongs to that last call alone.
    single.OnDraw(&dc, &view);
    EXPECT_TRUE(view.drawn.empty()) << "not visible: nothing drawn";
    single.SetVisibleDraw(TRUE, COleDateTime(0.0));
    single.OnDraw(nullptr, &view);
    EXPECT_TRUE(view.drawn.empty()) << "no device context: nothing drawn";
    single.OnDraw(&dc, &view);
    ASSERT_EQ(1u, view.drawn.size());
    EXPECT_EQ(Cell(1), view.drawn[0].rect);
    EXPECT_EQ(3, view.drawn[0].flags) << "the one rectangle holds both ends";
    // The cell starts at 100 and the view leaves 8 pixels for the bar, hence 108. The view got the
    // stored piece itself, or this would not have been kept.
    EXPECT_EQ(CRect(108, 0, 200, 20), single.GetTextRectForDate(COleDateTime(0.0))) << "what the view wrote is kept";
    EXPECT_EQ(CRect(108, 0, 200, 20), single.GetEditRectForDate(COleDateTime(0.0)));
    EXPECT_TRUE(single.IsToolTipNeeded(COleDateTime(0.0)));

    view.drawn.clear();
    CKTAppointment rows(Date(2027, 3, 8, 10), Date(2027, 3, 10, 15), "Rows");
    for (int day = 0; day < 3; ++day) rows.SetDrawRect(Cell(0, day), Day(day));
    // Monday and Wednesday are shown and Tuesday is not, so the drawing has to skip a piece in the
    // middle and still reach the last one.
    rows.SetVisibleDraw(TRUE, Day(0));
    rows.SetVisibleDraw(TRUE, Day(2));
    rows.OnDraw(&dc, &view);
    ASSERT_EQ(2u, view.drawn.size()) << "Tuesday's piece is hidden";
    EXPECT_EQ(Cell(0, 0), view.drawn[0].rect);
    EXPECT_EQ(Cell(0, 2), view.drawn[1].rect);
    view.drawn.clear();
    // Draws just the piece that holds the date. Its flags are 2, the end without the beginning.
    rows.OnDrawDate(&dc, &view, Day(2));
    ASSERT_EQ(1u, view.drawn.size());
    EXPECT_EQ(2, view.drawn[0].flags);
    EXPECT_EQ(CRect(8, 60, 100, 80), rows.GetTextRectForDate(Day(2)));
    // The point (50, 70) lies in Wednesday's piece. That piece's edit rectangle becomes the
    // default one, which the null date then reads back: 0 + 8 = 8 on the left, 60 to 80 down.
    rows.SetEditRectFromPoint(Cell(0, 2).CenterPoint());
    EXPECT_EQ(CRect(8, 60, 100, 80), rows.GetEditRectForDate(COleDateTime(0.0)));
    EXPECT_TRUE(rows.PtInTextRect(CPoint(50, 70)));
    EXPECT_FALSE(rows.PtInTextRect(CPoint(4, 70))) << "the leading bar is not text";
}

}  // namespace kt_appointment_pieces_test
