// The print base: printer units, the header and footer bands, the
// one-page job, the choice of caption pictures and two-part captions.
#include "PrintFixture.h"

using namespace print_test;

namespace {

// The unit is the device's DPI over the screen's 96, rounded to the nearest whole number: 150 / 96
// = 1.5625 gives 2, while 600 / 96 = 6.25 gives 6. Plain truncation would fail the first row and
// rounding up would fail the last.
TEST(PlannerPrint, UnitsFollowThePrinterAgainstTheScreen)
{
    PrintStage stage;
    ASSERT_NE(stage.page.dc(), nullptr);
    struct Case {
        const char* name;
        bool printer;
        int dpi;  // the recording DC's
        int unit;
    };
    for (const Case& c : {Case{"PDF printer at 150 DPI (1.5625)", true, 0, 2},
                          Case{"recording DC at the screen's 96", false, 96, 1},
                          Case{"recording DC at 600 DPI (6.25)", false, 600, 6}}) {
        marlevo::testkit::RecordingCanvas canvas(800, 600, c.dpi);
        CDC recording;
        recording.Attach(canvas.dc());
        BaseProbe print;
        stage.Run(print, c.printer ? stage.printer : recording);
        EXPECT_EQ(print.GetUnitX(), c.unit) << c.name;
        EXPECT_EQ(print.GetUnitY(), c.unit) << c.name;
        // An MFC CDC deletes the handle it still holds when it is destroyed. The handle belongs to
        // the canvas, so it is given back before either object goes.
        recording.Detach();
    }
}

TEST(PlannerPrint, BandsAreSixUnitsFromTheBody)
{
    PrintStage stage;
    ASSERT_NE(stage.page.dc(), nullptr);
    const CRect draw = A4Page();
    BaseProbe both;
    stage.Run(both, stage.printer, draw);
    const int u = both.GetUnitX(), v = both.GetUnitY();
    ASSERT_FALSE(both.GetHeaderRect().IsRectEmpty());
    ASSERT_FALSE(both.GetFooterRect().IsRectEmpty());
    EXPECT_EQ(both.GetHeaderRect().top, draw.top);
    EXPECT_EQ(both.GetFooterRect().bottom, draw.bottom);
    // Two distances add up here: the gap of six units under the header and the one unit by which
    // the body is deflated on every side. With the PDF printer's unit of 2 that is 12 + 2 = 14
    // pixels.
    EXPECT_EQ(both.GetPageRect().top, both.GetHeaderRect().bottom + 6 * v + v);
    EXPECT_EQ(both.GetPageRect().bottom, both.GetFooterRect().top - 6 * v - v);

    BaseProbe none;
    none.SetDrawPageHeader(FALSE);
    none.SetDrawPageFooter(FALSE);
    stage.Run(none, stage.printer, draw);
    CRect expected = draw;
    // With both bands off only the deflation is left: 0, 0, 1240, 1754 becomes 2, 2, 1238, 1752 at
    // a unit of 2. The units of the first print serve again because both jobs run on the same
    // printer.
    expected.DeflateRect(u, v);
    EXPECT_EQ(none.GetPageRect(), expected) << "both bands off: the drawing rectangle less one unit";
    EXPECT_TRUE(none.GetHeaderRect().IsRectEmpty());
}

TEST(PlannerPrint, AJobIsOnePageWithoutSelectionOrPageNumbers)
{
    CPrintInfo info;
    BaseProbe print;
    print.OnPreparePrinting(&info);
    EXPECT_EQ(info.GetMinPage(), 1u);
    EXPECT_EQ(info.GetMaxPage(), 1u);
    EXPECT_NE(info.m_pPD->m_pd.Flags & PD_NOSELECTION, 0u);
    EXPECT_NE(info.m_pPD->m_pd.Flags & PD_NOPAGENUMS, 0u);
    print.OnPreparePrinting(nullptr);  // nothing to limit
}

TEST(PlannerPrint, TheLastCaptionPictureIsTakenEvenWhenTooWide)
{
    PrintStage stage;
    ASSERT_NE(stage.page.dc(), nullptr);
    struct Case {
        int width;
        const char* picture;
    };
    // The pictures are tried in the order given. Days of 900 pixels hold the first, days of 150
    // only the second, and days of 3 hold none, so the last one is used anyway.
    for (const Case& c : {Case{900, "dddd d MMMM yyyy"}, Case{150, "d MMM"}, Case{3, "dddd"}}) {
        BaseProbe print;
        print.pictures = {"dddd d MMMM yyyy", "d MMM", "dddd"};
        // These widths have to be set before Run, because the probe's AdjustRects turns them into
        // day rectangles during the job.
        print.dayWidths = {c.width, c.width, c.width};
        stage.Run(print, stage.printer);
        EXPECT_EQ(std::string(print.GetCaptionFormat()), c.picture) << c.width;
    }
}

TEST(PlannerPrint, TwoPartCaptionsSplitAtTheLineFeed)
{
    PrintStage stage;
    marlevo::testkit::RecordingCanvas canvas(400, 100);
    CDC dc;
    dc.Attach(canvas.dc());
    BaseProbe print;
    stage.Run(print, dc, CRect(0, 0, 400, 300));
    // Run has already drawn the footer on this canvas. Its calls are counted before the captions
    // are drawn, so that they can be cut from the front of the recording below.
    const size_t footer = canvas.named("DrawText").size();  // the footer's time and page number
    print.m_dwDrawFlags = 0x800;
    print.DrawCaption(&dc, CRect(10, 10, 210, 30), "5\nMonday", FALSE, FALSE, nullptr);
    print.m_dwDrawFlags = 0;
    print.DrawCaption(&dc, CRect(10, 10, 210, 30), "Monday 5", FALSE, FALSE, nullptr);
    auto calls = canvas.named("DrawText");
    dc.Detach();
    EXPECT_EQ(footer, 2u);
    calls.erase(calls.begin(), calls.begin() + static_cast<long>(footer));
    // The caption with a line feed gives two calls, one for each part, and the caption without one
    // gives a single call.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].text, "5");
    EXPECT_EQ(calls[0].args[4], int(DT_LEFT | DT_VCENTER | DT_SINGLELINE));
    EXPECT_EQ(calls[1].text, "Monday");
    EXPECT_EQ(calls[1].args[4], int(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
    EXPECT_EQ(calls[2].text, "Monday 5");
    EXPECT_EQ(calls[2].args[4], int(DT_RIGHT | DT_VCENTER | DT_SINGLELINE)) << "without 0x800 right-aligned";
    EXPECT_EQ(calls[0].args[0], 10 + 2 * print.GetUnitX()) << "inset by two units";
}

}  // namespace

namespace {

TEST(PlannerPrint, AppointmentsDeletedWhileAJobRunsAreLetGo)
{
    // A preview keeps its job open while the planner goes on: appointments
    // deleted meanwhile are neither drawn on the next page nor touched when
    // the job ends.
    struct Case {
        const char* why;
        void (*remove)(CKTPlannerManagerCtrl& planner, CKTAppointment* review);
        INT_PTR left;
    };
    const Case cases[] = {
        {"every appointment removed", [](CKTPlannerManagerCtrl& planner, CKTAppointment*) {
             planner.RemoveAllAppointments(FALSE);
         }, 0},
        {"the selected one removed", [](CKTPlannerManagerCtrl& planner, CKTAppointment* review) {
             planner.SelectAppointment(review, TRUE, FALSE);
             planner.RemoveSelectedAppointments(TRUE, FALSE);
         }, 1},
        {"the storage replaced", [](CKTPlannerManagerCtrl& planner, CKTAppointment*) {
             planner.SetStorageRTC(nullptr, TRUE);
         }, 0},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh stage, since the removal before it emptied or replaced the
        // planner's storage.
        PrintStage stage;
        ASSERT_NE(stage.page.dc(), nullptr);
        stage.Add(Date(2027, 3, 10, 9), Date(2027, 3, 10, 10), "Standup");
        CKTAppointment* review = stage.Add(Date(2027, 3, 10, 14), Date(2027, 3, 10, 15), "Review");
        CPrintInfo info;
        info.m_rectDraw = A4Page();
        auto& planner = stage.planner();
        // The job is opened through the planner and not through stage.Run, because the planner has
        // to know its printer to tell it about removed appointments.
        planner.BeginPrinting(&stage.printer, &info, nullptr);
        ASSERT_NE(planner.GetPrinter(), nullptr) << c.why;
        ASSERT_EQ(planner.GetPrinter()->GetAppointments().GetSize(), 2) << c.why;
        // From here on the review pointer may refer to a deleted appointment, so the rest of the
        // loop looks only at the printer's own array.
        c.remove(planner, review);
        EXPECT_EQ(planner.GetPrinter()->GetAppointments().GetSize(), c.left) << c.why;
        // Nothing is asserted about the drawing itself. A pointer kept to a deleted appointment
        // would be used in these two calls and show as a crash or a sanitizer report.
        planner.OnPrint(&stage.printer, &info);
        planner.EndPrinting(&stage.printer, &info);
        EXPECT_EQ(planner.GetPrinter(), nullptr) << c.why;
    }
}

}  // namespace
