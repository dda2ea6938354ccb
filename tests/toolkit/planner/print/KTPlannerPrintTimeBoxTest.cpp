// The time texts of an appointment on paper stay inside their boxes: the
// box is as wide as the widest time the appointments keep (lower-cased,
// with the day-half designator of a 12-hour clock), so no time runs over
// the duration stripe to its left.
#include "PrintFixture.h"
#include "toolkit/planner/KTAppointmentDrawStruct.h"

using namespace print_test;

namespace {

TEST(PaperTimeBox, EveryTimeTextFitsItsBox)
{
    struct Row {
        bool twelveHours;
        COleDateTime start;
        COleDateTime finish;
    };
    const Row rows[] = {
        {true, Date(2027, 3, 10, 10), Date(2027, 3, 10, 11)},   // "10:00am" and "11:00am"
        {true, Date(2027, 3, 10, 22), Date(2027, 3, 10, 23)},   // "10:00pm" and "11:00pm"
        {true, Date(2027, 3, 10, 0), Date(2027, 3, 10, 0, 30)}, // "12:00am" and "12:30am"
        {false, Date(2027, 3, 10, 20), Date(2027, 3, 10, 23, 59)},
    };
    for (const Row& row : rows) {
        if (row.twelveHours) {
            planner_test::UseUnitedStatesLocale();
        } else {
            planner_test::UseDayFirst24HourLocale();
        }
        PrintStage stage;
        ASSERT_NE(stage.page.dc(), nullptr);
        BaseProbe print;
        stage.Run(print, stage.printer);
        CKTAppointment appointment(row.start, row.finish, "Review");
        marlevo::testkit::RecordingCanvas canvas(1240, 400);
        CDC dc;
        dc.Attach(canvas.dc());
        CFont* old = dc.SelectObject(&print.m_Font);
        CKTAppointmentDrawStruct piece;
        piece.m_rect = CRect(100, 100, 900, 140);
        piece.m_nFlags = CKTAppointmentDrawStruct::kHoldsBegin | CKTAppointmentDrawStruct::kHoldsEnd;
        piece.m_bVisible = TRUE;
        print.DrawAppointment(&dc, &appointment, &piece);
        const auto texts = canvas.named("DrawText");
        ASSERT_EQ(texts.size(), 3u) << "start, finish, description";
        for (size_t i = 0; i < 2; ++i) {
            const int box = texts[i].args[2] - texts[i].args[0];
            const int width = dc.GetTextExtent(CString(texts[i].text.c_str())).cx;
            EXPECT_GE(box, width) << texts[i].text;
        }
        dc.SelectObject(old);
        dc.Detach();
    }
    ResetLocaleOverrides();
}

}  // namespace
