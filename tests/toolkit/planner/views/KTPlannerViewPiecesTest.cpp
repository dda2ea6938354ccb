// One appointment piece painted by the views' shared painter (the week and
// month views use it) and by the day view's: the text and edit rectangles,
// the times shown and the tooltip flag over the drawing flags, the rounded
// ends of pieces of several days, and cut texts of narrow bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DayViewFixture.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/RecordingCanvas.h"
#include "toolkit/planner/KTAppointmentDrawStruct.h"

namespace kt_planner_view_pieces_test {

using day_view_test::Date;
using day_view_test::DayStage;
using marlevo::gdi::RecordedCall;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::RecordingCanvas;

constexpr int kPieceLeft = 10, kPieceTop = 10, kPieceBottom = 30;

// `piece` goes into the painter with its rectangle and flags and comes out with the text box, the
// edit box and the tooltip flag filled in. `texts` holds the non-empty strings in painting order.
struct Painted {
    CKTAppointmentDrawStructEx piece;
    std::vector<std::string> texts;
};

// The shared painter's piece of `appointment` from x = 10 to `right`.
Painted PaintShared(DayStage& day, CKTAppointment& appointment, int pieceFlags, int right)
{
    RecordingCanvas canvas(600, 60);
    Painted painted;
    painted.piece.m_rect = CRect(kPieceLeft, kPieceTop, right, kPieceBottom);
    painted.piece.m_nFlags = pieceFlags;
    // The qualified name skips the day view's own version and runs the base class's painter,
    // although the object is a day view.
    day.view().CKTPlannerView::DrawAppointment(CDC::FromHandle(canvas.dc()), &appointment, &painted.piece);
    for (const RecordedCall& call : canvas.calls()) {
        if ((call.name == "DrawText" || call.name == "ExtTextOut") && !call.text.empty()) {
            painted.texts.push_back(call.text);
        }
    }
    return painted;
}

bool Has(const std::vector<std::string>& texts, const CString& text)
{
    // Whole strings are compared, so a time drawn together with other text in one call would not
    // be found.
    for (const std::string& one : texts) {
        if (one == static_cast<const char*>(text)) return true;
    }
    return false;
}

enum Kind { kShort, kLong, kFromMidnight, kAllDay };

TEST(KTPlannerViewPiecesTest, TheSharedPainterPlacesTimesTextAndEditBoxesByTheFlags)
{
    DayStage probe;
    RecordingCanvas measure(10, 10);
    CDC* measuring = CDC::FromHandle(measure.dc());
    // The width of a time and of a blank are measured at run time, and all expected positions are
    // built from them, so the table does not depend on the font's exact size.
    const int w = day_view_test::DayProbe::GetTimeTextWidth(measuring);
    const int b = measuring->GetTextExtent(CString(" ")).cx;
    ASSERT_GT(w, 0);
    const int wide = 560;  // room for four times
    const int R = wide;
    // Take w = 30 and b = 4. Two times need 68 pixels, and from the inset start at 15 they would
    // end at 83, exactly the piece's right edge of 10 + 68 + 5. That leaves no margin, so neither
    // time is drawn.
    const int narrowShort = kPieceLeft + 2 * (w + b) + 5;  // less than two times once inset by 5
    const int narrowLong = kPieceLeft + 3 * (w + b);       // less than three times once inset by 3

    struct Row {
        const char* why;
        Kind kind;
        DWORD flags;
        DWORD times;
        BOOL selected, finishShown, icons;
        int pieceFlags, right;
        bool start, finish, tooltip;
        CRect text, edit;  // empty: not checked
    };
    // With the same numbers this is 15 + 68 = 83, and the plain short row expects its text box to
    // start one pixel further, at 84.
    const int a = 15 + 2 * (w + b);  // left after two times from 15
    // In pieceFlags 1 means the piece holds the start and 2 the finish. Mind which column a 0x4 is
    // in: in `flags` it frames the text box, 13 to 27 instead of 11 to 29, while in `times` it
    // suppresses times that fall on midnight. A time left out for lack of room, or replaced by
    // icons, asks for a tooltip; one left out because it was not wanted does not.
    const Row rows[] = {
        {"short, plain: inset 5, both times", kShort, 0, 7, FALSE, TRUE, FALSE, 3, wide, true, true, false,
         CRect(a + 1, 11, R - 1, 29), CRect(a + 1, 11, R - 1, 29)},
        {"short without finish times: cut", kShort, 0, 7, FALSE, FALSE, FALSE, 3, wide, true, false, true,
         CRect(15 + w + b + 1, 11, R - 1, 29), CRect()},
        {"short, narrower than two times: none, cut", kShort, 0, 7, FALSE, TRUE, FALSE, 3, narrowShort, false, false,
         true, CRect(), CRect()},
        {"short, no times asked: the text box reaches left", kShort, 0x4, 0x2, FALSE, TRUE, FALSE, 3, wide, false,
         false, false, CRect(15, 13, R - 5, 27), CRect(15, 13, R - 5, 27)},
        {"short with 0x4: framed inside by 2, right edge kept clear", kShort, 0x4, 7, FALSE, TRUE, FALSE, 3, wide,
         true, true, false, CRect(a + 1, 13, R - 5, 27), CRect(a + 1, 13, R - 5, 27)},
        {"short, rounded and selected", kShort, 0x2, 7, TRUE, TRUE, FALSE, 3, wide, true, true, false,
         CRect(a + 2, 11, R - 1, 29), CRect()},
        {"short in bar style: the bar, then the times", kShort, 0x80000, 7, FALSE, TRUE, FALSE, 3, wide, true, true,
         false, CRect(21 + 2 * (w + b) + 1, 11, R - 1, 29), CRect()},
        {"short, clock icons: always cut", kShort, 0, 7, FALSE, TRUE, TRUE, 3, wide, false, false, true, CRect(),
         CRect()},
        {"long, whole, rounded, times as text", kLong, 0xA, 7, FALSE, FALSE, FALSE, 3, wide, true, true, false,
         CRect(16 + w + b, 11, R - 1, 29), CRect(15, 11, R - 5, 29)},
        {"long, rounded, continued at both ends: no times", kLong, 0xA, 7, FALSE, FALSE, FALSE, 0, wide, false, false,
         false, CRect(12, 11, R - 1, 29), CRect(11, 11, R - 1, 29)},
        {"long, square, holding the start only", kLong, 0x8, 7, FALSE, FALSE, FALSE, 1, wide, true, false, false,
         CRect(15 + w + b, 11, R - 4, 29), CRect(14, 10, R - 3, 30)},
        {"long, narrower than three times: none, cut", kLong, 0xA, 7, FALSE, FALSE, FALSE, 3, narrowLong, false,
         false, true, CRect(), CRect()},
        {"long from midnight to midnight with 0x4: none", kFromMidnight, 0xA, 7, FALSE, FALSE, FALSE, 3, wide, false,
         false, false, CRect(), CRect()},
        {"long, midnights shown without 0x4", kFromMidnight, 0xA, 3, FALSE, FALSE, FALSE, 3, wide, true, true, false,
         CRect(), CRect()},
        {"all day: never times", kAllDay, 0xA, 7, FALSE, FALSE, FALSE, 3, wide, false, false, false, CRect(),
         CRect()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Every row gets its own stage, so no flag or selection carries over from the row before.
        DayStage day([&row](CKTPlannerManagerCtrl& planner) { planner.SetDrawFlags(row.flags, FALSE); });
        CKTAppointment* appointment = nullptr;
        switch (row.kind) {
        case kShort: appointment = day.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0), "Tea"); break;
        case kLong: appointment = day.Add(Date(2027, 3, 9, 9, 0), Date(2027, 3, 12, 17, 0), "Fair"); break;
        case kFromMidnight: appointment = day.Add(Date(2027, 3, 9), Date(2027, 3, 12), "Fair"); break;
        case kAllDay:
            appointment = day.Add(Date(2027, 3, 10), Date(2027, 3, 10), "Fair");
            appointment->SetAllDay(TRUE);
            break;
        }
        ASSERT_NE(nullptr, appointment);
        appointment->SetSelected(row.selected);
        // These three members are written straight into the view after it is built and just before
        // painting, which lets a row combine values freely.
        day.view().m_dwTimeFlags = row.times;
        day.view().drawTimeFinish = row.finishShown;
        day.view().drawTimeAsIcons = row.icons;
        const CString start = appointment->GetStartText(), finish = appointment->GetFinishText();
        // PaintShared drops empty strings, so an empty start text could never be found, and the
        // rows that expect no start time would pass without testing anything.
        ASSERT_FALSE(start.IsEmpty());
        const Painted painted = PaintShared(day, *appointment, row.pieceFlags, row.right);
        EXPECT_EQ(row.start, Has(painted.texts, start)) << static_cast<const char*>(start);
        EXPECT_EQ(row.finish, Has(painted.texts, finish)) << static_cast<const char*>(finish);
        EXPECT_EQ(row.tooltip, painted.piece.m_bToolTipNeeded != FALSE);
        // A rectangle of four zeros marks a value the row does not check.
        if (!row.text.IsRectNull()) EXPECT_EQ(row.text, painted.piece.m_rectText);
        if (!row.edit.IsRectNull()) EXPECT_EQ(row.edit, painted.piece.m_rectEdit);
        // Whatever the flags, the subject may not vanish silently: it is painted in full or the
        // piece asks for a tooltip.
        EXPECT_TRUE(Has(painted.texts, appointment->GetDescription()) || painted.piece.m_bToolTipNeeded);
    }
}

// Whether the pixels at the piece's four outer corners were painted.
struct Corners {
    // True means the corner pixel was painted, so that end is square; false means it was left
    // white by the rounding. The upper corners stand for the whole end.
    bool topLeft, topRight;
};

Corners PaintedCorners(const PixelCanvas& canvas, const CRect& outline)
{
    const uint32_t white = 0xFFFFFF;
    // A rectangle's right edge is exclusive, so the last painted column is right - 1.
    return {canvas.rgb(outline.left, outline.top) != white, canvas.rgb(outline.right - 1, outline.top) != white};
}

// A piece of several days is rounded where the appointment starts or ends
// and square where it goes on in the next piece.
TEST(KTPlannerViewPiecesTest, PiecesOfSeveralDaysAreRoundedOnlyAtTheirRealEnds)
{
    struct Row {
        const char* why;
        int pieceFlags;
        Corners square;
    };
    // A piece with flag 1 holds the start but not the finish: its left corner stays white and its
    // right one is painted. Flag 2 is the mirror image, and a middle piece with 0 is square at
    // both ends.
    const Row rows[] = {
        {"the whole appointment", 3, {false, false}},
        {"its start, going on", 1, {false, true}},
        {"its finish, begun before", 2, {true, false}},
        {"the middle", 0, {true, true}},
    };
    // Both painters must follow the same rule, so the table runs once through each.
    for (const bool shared : {true, false}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(shared ? "shared painter: " : "day view: ") + row.why);
            DayStage day([](CKTPlannerManagerCtrl& planner) { planner.SetDrawFlags(0x2, FALSE); });
            CKTAppointment* fair = day.Add(Date(2027, 3, 9, 9, 0), Date(2027, 3, 12, 17, 0), "Fair");
            // A strong colour sets the piece off from the white canvas, which the corner check
            // relies on.
            fair->SetBackgroundColor(RGB(40, 90, 200));
            PixelCanvas canvas(300, 50);
            CKTAppointmentDrawStructEx piece;
            piece.m_rect = CRect(20, 10, 220, 32);
            piece.m_nFlags = row.pieceFlags;
            CDC* dc = CDC::FromHandle(canvas.dc());
            if (shared) {
                day.view().CKTPlannerView::DrawAppointment(dc, fair, &piece);
            } else {
                day.view().DrawAppointment(dc, fair, &piece);
            }
            // The outline is taken from the painted pixels rather than from m_rect, because a
            // painter may inset the piece, and a corner of m_rect would then be white even at a
            // square end.
            const RECT bounds = canvas.boundsExcept(0xFFFFFF);
            ASSERT_LT(bounds.left, bounds.right) << "something was painted";
            const Corners corners = PaintedCorners(canvas, CRect(bounds));
            EXPECT_EQ(row.square.topLeft, corners.topLeft);
            EXPECT_EQ(row.square.topRight, corners.topRight);
        }
    }
}

// An all-day bar of the day view narrower than its times and subject shows
// what fits and asks for a tooltip.
TEST(KTPlannerViewPiecesTest, NarrowBarsOfSeveralDaysCutTheirTextsAndAskForATooltip)
{
    struct Row {
        const char* why;
        int right;
        const char* subject;
        bool tooltip;
    };
    // The bars are 290 and 50 pixels wide. The third row shows that a subject too long for a wide
    // bar asks for a tooltip too, though its times still fit and are drawn.
    const Row rows[] = {
        {"wide, short subject", 300, "Fair", false},
        {"narrow, short subject", 60, "Fair", true},
        {"wide, subject longer than the bar", 300,
         "A trade fair with a subject far longer than any bar of one planner day could hold", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        DayStage day([](CKTPlannerManagerCtrl& planner) { planner.SetDrawFlags(0x8, FALSE); });
        CKTAppointment* fair = day.Add(Date(2027, 3, 9, 9, 0), Date(2027, 3, 12, 17, 0), row.subject);
        RecordingCanvas canvas(400, 60);
        CKTAppointmentDrawStructEx piece;
        piece.m_rect = CRect(10, 10, row.right, 30);
        // 3 says that the piece holds both the start and the finish, so only a lack of width can
        // keep the times away.
        piece.m_nFlags = 3;
        day.view().DrawAppointment(CDC::FromHandle(canvas.dc()), fair, &piece);
        EXPECT_EQ(row.tooltip, piece.m_bToolTipNeeded != FALSE);
        bool timesShown = false;
        for (const RecordedCall& call : canvas.calls()) {
            // Finding the start time is enough here; the finish time is not looked for.
            if (call.text == static_cast<const char*>(fair->GetStartText())) timesShown = true;
        }
        // The width 300 doubles as the mark of a wide bar, so a new row with another width needs
        // this expectation changed as well.
        EXPECT_EQ(row.right == 300, timesShown) << "times only where three fit";
    }
}

}  // namespace kt_planner_view_pieces_test
