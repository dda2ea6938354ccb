// A planner (its day type the real day view) on the headless desktop,
// printing to the platform's "PDF" printer or to a recording DC, and
// probes that reach the print objects' layout fields.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../PlannerFixtures.h"
#include "../views/DayViewFixture.h"
#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxframe/CPrintDialog.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PrinterPage.h"
#include "platform/testkit/RecordingCanvas.h"
#include "toolkit/planner/print/KTPlannerPrint.h"
#include "toolkit/planner/print/KTPlannerPrintDay.h"

namespace print_test {

using planner_test::Date;

// The A4 page of the 150-DPI printer.
inline CRect A4Page() { return CRect(0, 0, 1240, 1754); }

class BaseProbe : public CKTPlannerPrint {
public:
    using CKTPlannerPrint::CalculateCaptionFormat;
    using CKTPlannerPrint::DrawCaption;
    using CKTPlannerPrint::m_arDayRects;
    using CKTPlannerPrint::m_dwDrawFlags;
    using CKTPlannerPrint::m_Font;
    using CKTPlannerPrint::m_nRowHeight;
    using CKTPlannerPrint::m_nUnitX;
    using CKTPlannerPrint::m_nUnitY;
    using CKTPlannerPrint::m_clrText;
    using CKTPlannerPrint::m_dwTimeFlags;
    std::vector<CString> pictures;
    std::vector<int> dayWidths;
    void GetCaptionFormatStrings(CStringArray& out) override
    {
        for (const CString& picture : pictures) out.Add(picture);
    }
    void AdjustRects() override
    {
        int left = m_rectPage.left;
        for (int width : dayWidths) {
            m_arDayRects.Add(CRect(left, m_rectPage.top, left + width, m_rectPage.top + 50));
            left += width;
        }
    }
};

class DayProbe : public CKTPlannerPrintDay {
public:
    using CKTPlannerPrintDay::DrawPageBody;
    using CKTPlannerPrintDay::DrawTimeBar;
    using CKTPlannerPrintDay::m_dwDrawFlags;
    using CKTPlannerPrintDay::m_Font;
};

// A planner showing Wednesday 10 March 2027 and a printer DC.
class PrintStage {
public:
    PrintStage() : day([](day_view_test::DayPlanner&) {})
    {
        if (page.dc() != nullptr) printer.Attach(page.dc());
        planner().SetDate(Date(2027, 3, 10), FALSE);
    }
    ~PrintStage() { printer.Detach(); }
    day_view_test::DayPlanner& planner() { return day.planner(); }
    CKTAppointment* Add(const COleDateTime& start, const COleDateTime& finish, const char* text = "Meeting")
    {
        return day.Add(start, finish, text);
    }
    // Begins the job on the DC and lays the page out in the drawing rectangle.
    void Run(CKTPlannerPrint& print, CDC& dc, const CRect& draw = A4Page())
    {
        info.m_rectDraw = draw;
        print.OnBeginPrinting(&dc, &info, &planner());
        print.OnPrint(&dc, &info);
    }

    day_view_test::DayStage day;
    marlevo::testkit::PrinterPage page;
    CDC printer;
    CPrintInfo info;
};

// The texts of the DrawText calls of a recording, in order.
inline std::vector<std::string> DrawnTexts(const marlevo::testkit::RecordingCanvas& canvas)
{
    std::vector<std::string> texts;
    for (const auto& call : canvas.named("DrawText")) texts.push_back(call.text);
    return texts;
}

}  // namespace print_test

namespace print_test {

// The weekday of each day rectangle's date, from the first printed day
// (1 = Sunday ... 7 = Saturday), with the rectangles.
inline std::vector<int> Weekdays(const CKTPlannerPrint& print)
{
    std::vector<int> days;
    COleDateTime day = print.GetStart();
    for (INT_PTR i = 0; i < print.GetDayRects().GetSize(); ++i, day += COleDateTimeSpan(1, 0, 0, 0)) {
        days.push_back(day.GetDayOfWeek());
    }
    return days;
}

}  // namespace print_test
