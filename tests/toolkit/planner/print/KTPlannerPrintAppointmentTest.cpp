// One appointment piece on paper: default colours, the times of a piece
// across midnight, times left out, a narrow piece and a continued piece.
#include <utility>

#include "PrintFixture.h"
#include "toolkit/planner/KTAppointmentDrawStruct.h"

using namespace print_test;

namespace {

// Runs a whole print once in SetUp, then lets each test draw single pieces with that same print
// object. Draw needs the print's font, so the run has to come first.
class PaperAppointment : public ::testing::Test {
protected:
    void SetUp() override
    {
        planner_test::UseUnitedStatesLocale();
        stage = std::make_unique<PrintStage>();
        // A fatal failure here leaves SetUp before Run, and gtest then skips the test body but
        // still calls TearDown.
        ASSERT_NE(stage->page.dc(), nullptr);
        stage->Run(print, stage->printer);
    }
    void TearDown() override
    {
        // The stage goes first, while the locale overrides are still in force; print is a plain
        // member and outlives it.
        stage.reset();
        ResetLocaleOverrides();
    }
    // Draws one piece on a recording DC in the print's font.
    std::unique_ptr<marlevo::testkit::RecordingCanvas> Draw(CKTAppointment& appointment, const CRect& rect, int flags)
    {
        // The canvas is on the heap and handed to the caller, so its recorded calls can be read
        // after the local CDC is gone.
        auto canvas = std::make_unique<marlevo::testkit::RecordingCanvas>(1240, 400);
        CDC dc;
        dc.Attach(canvas->dc());
        CFont* old = dc.SelectObject(&print.m_Font);
        CKTAppointmentDrawStruct piece;
        piece.m_rect = rect;
        piece.m_nFlags = flags;
        piece.m_bVisible = TRUE;
        print.DrawAppointment(&dc, &appointment, &piece);
        // The old font goes back before the handle is released. Detach then keeps the CDC
        // destructor from deleting a device context that belongs to the canvas.
        dc.SelectObject(old);
        dc.Detach();
        return canvas;
    }
    // A time as appointments keep it ("10:00pm").
    static CString Time(const COleDateTime& date)
    {
        CString text = CKTAppointment::FormatTime(date, TIME_NOSECONDS, FALSE, LOCALE_USER_DEFAULT);
        // The expected text is lowered to match the form appointments keep, as the comparisons are
        // case-sensitive.
        text.MakeLower();
        return text;
    }

    std::unique_ptr<PrintStage> stage;
    BaseProbe print;
};

TEST_F(PaperAppointment, WithoutColoursItPrintsWhiteWithFrameAndTextColours)
{
    CKTAppointment appointment(Date(2027, 3, 10, 9), Date(2027, 3, 10, 10), "Review");
    const auto canvas = Draw(appointment, CRect(100, 100, 900, 140), 3);
    const auto fills = canvas->named("FillRect");
    ASSERT_GE(fills.size(), 2u) << "the stripe white, then in the duration colour";
    // With no colours set the duration colour is white as well, so every fill must be white, not
    // just the first.
    for (const auto& fill : fills) EXPECT_EQ(fill.brushColor, RGB(255, 255, 255));
    const auto frames = canvas->named("Rectangle");
    ASSERT_EQ(frames.size(), 1u) << "the stripe's outline";
    EXPECT_EQ(frames[0].penColor, RGB(0, 0, 0));
    const auto texts = canvas->named("DrawText");
    ASSERT_FALSE(texts.empty());
    for (const auto& text : texts) EXPECT_EQ(text.textColor, RGB(0, 0, 0)) << text.text;
    // The description is drawn last, after any times, which is why back() finds it.
    EXPECT_EQ(texts.back().text, "Review");
}

TEST_F(PaperAppointment, AcrossMidnightEachDayShowsMidnightAtItsCut)
{
    CKTAppointment appointment(Date(2027, 3, 10, 22), Date(2027, 3, 11, 2), "Night shift");
    // Midnight is 0:00 on the 11th. The same text ends the first day's piece and begins the
    // second's.
    const std::string midnight(Time(Date(2027, 3, 11)));
    struct Case {
        int flags;
        std::string start;
        std::string finish;
    };
    // The night from 22:00 to 2:00 is cut in two: the piece holding the begin reads 22:00 to
    // midnight, the one holding the end reads midnight to 2:00.
    for (const Case& c : {Case{CKTAppointmentDrawStruct::kHoldsBegin, std::string(Time(Date(2027, 3, 10, 22))), midnight},
                          Case{CKTAppointmentDrawStruct::kHoldsEnd, midnight, std::string(Time(Date(2027, 3, 11, 2)))}}) {
        const auto texts = DrawnTexts(*Draw(appointment, CRect(100, 100, 900, 140), c.flags));
        // Start, finish and description, in that order; the count is asserted first because the
        // checks below index into the list.
        ASSERT_EQ(texts.size(), 3u) << c.flags;
        EXPECT_EQ(texts[0], c.start) << c.flags;
        EXPECT_EQ(texts[1], c.finish) << c.flags;
        EXPECT_EQ(texts[2], "Night shift");
    }
}

TEST_F(PaperAppointment, LongMidnightToMidnightShowsNoTimesWithBitFour)
{
    CKTAppointment appointment(Date(2027, 3, 10), Date(2027, 3, 11), "Offsite");
    ASSERT_TRUE(print.IsLongAppointment(&appointment));
    // 7 is 4 + 2 + 1 and 3 is 2 + 1, so the two draws differ in bit 4 alone. With it a
    // midnight-to-midnight piece prints just its description; without it both times come back.
    print.m_dwTimeFlags = 7;
    EXPECT_EQ(DrawnTexts(*Draw(appointment, CRect(100, 100, 900, 140), 3)), std::vector<std::string>{"Offsite"});
    print.m_dwTimeFlags = 3;
    EXPECT_EQ(DrawnTexts(*Draw(appointment, CRect(100, 100, 900, 140), 3)).size(), 3u) << "without bit 4 both times";
}

TEST_F(PaperAppointment, ANarrowPieceShowsOnlyItsDescription)
{
    CKTAppointment appointment(Date(2027, 3, 10, 9), Date(2027, 3, 10, 10), "Call");
    // The piece is 60 wide here and 800 in the next check, with the same appointment and flags, so
    // width alone decides whether the times appear. The exact limit between the two is not pinned
    // down.
    EXPECT_EQ(DrawnTexts(*Draw(appointment, CRect(100, 100, 160, 140), 3)), std::vector<std::string>{"Call"});
    EXPECT_EQ(DrawnTexts(*Draw(appointment, CRect(100, 100, 900, 140), 3)).size(), 3u) << "a wide one: both times";
}

// The x of every vertical line a recording drew.
std::vector<int> VerticalLines(const marlevo::testkit::RecordingCanvas& canvas)
{
    // The i-th MoveToEx is paired with the i-th LineTo, which holds as long as each line is drawn
    // as one move and one line. Several LineTo calls after a single move would shift the pairs.
    const auto moves = canvas.named("MoveToEx");
    const auto lines = canvas.named("LineTo");
    std::vector<int> xs;
    for (size_t i = 0; i < std::min(moves.size(), lines.size()); ++i) {
        // Equal x at both ends means vertical; horizontal edges have different x values and drop
        // out.
        if (moves[i].args[0] == lines[i].args[0]) xs.push_back(moves[i].args[0]);
    }
    return xs;
}

TEST_F(PaperAppointment, AContinuedLongPieceIsOpenOnItsContinuedSide)
{
    CKTAppointment appointment(Date(2027, 3, 10, 9), Date(2027, 3, 12, 10), "Conference");
    ASSERT_TRUE(print.IsLongAppointment(&appointment));
    const int u = print.GetUnitX();
    const CRect rect(100, 100, 900, 140);
    // The edges sit inside the rectangle: left comes to rect.left + 2u and rightLine to rect.right
    // - 4u. With u = 5 that is 110 and 880 for this 100 to 900 piece.
    const int left = rect.left - u + 3 * u, rightLine = rect.right - 3 * u - u;
    // Comparing the whole list proves two things at once: the closed side has its line at the
    // right x, and the open side has none.
    EXPECT_EQ(VerticalLines(*Draw(appointment, rect, CKTAppointmentDrawStruct::kHoldsBegin)), std::vector<int>{left})
        << "first day: no right edge";
    EXPECT_EQ(VerticalLines(*Draw(appointment, rect, CKTAppointmentDrawStruct::kHoldsEnd)), std::vector<int>{rightLine})
        << "next day: no left edge";
    const auto whole = Draw(appointment, rect, 3);
    // A whole piece gets its outline from one Rectangle call, so no separate vertical lines are
    // recorded.
    EXPECT_TRUE(VerticalLines(*whole).empty());
    EXPECT_EQ(whole->named("Rectangle").size(), 1u) << "a whole piece is outlined";
}

}  // namespace
