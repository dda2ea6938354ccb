// A month calendar on a headless desktop: a spied parent window that counts
// the calendar's notifications, a fixed wall clock in UTC (today is
// Wednesday 10 March 2027 unless a test moves it), injected input at day
// cells, and pictures compared with goldens beside the tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Locale.h"
#include "platform/base/VirtualClock.h"
#include "../PlannerGolden.h"
#include "platform/display/Png.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/ScopedTimeZone.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/planner/calendar/KTCalendar.h"
#include "toolkit/planner/calendar/KTCalendarMessages.h"
#include "toolkit/planner/calendar/KTMonthPickerWnd.h"
#include "tests/toolkit/DateTimeProfiles.h"

namespace calendartest {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PixelCanvas;

inline COleDateTime CalendarDay(int year, int month, int day) { return COleDateTime(year, month, day, 0, 0, 0); }

// The days first..last of a month.
inline std::vector<COleDateTime> CalendarDays(int year, int month, int first, int last)
{
    std::vector<COleDateTime> days;
    for (int day = first; day <= last; ++day) days.push_back(CalendarDay(year, month, day));
    return days;
}

inline std::string GoldenPath(const std::string& name)
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/planner/calendar/golden/" + name + ".png";
}

// The picture against the calendar's golden of that name (PlannerGolden.h).
inline ::testing::AssertionResult MatchesCalendarGolden(const PixelCanvas& canvas, const std::string& name)
{
    return planner_golden::MatchesGoldenAt(canvas, GoldenPath(name), name);
}

// The middle of a month's caption, in screen coordinates.
inline POINT CaptionPoint(const CKTCalendar& calendar, int monthIndex)
{
    CRect month;
    EXPECT_TRUE(calendar.GetMonthRect(monthIndex, month));
    CPoint caption(month.CenterPoint().x, month.top + calendar.GetMetrics().cell.cy / 2 + 1);
    calendar.ClientToScreen(&caption);
    return caption;
}

// The centre of a month picker's row, in screen coordinates.
inline POINT RowPoint(const CKTMonthPickerWnd& picker, int row)
{
    CRect client;
    picker.GetClientRect(client);
    CPoint point(client.CenterPoint().x, 1 + row * picker.GetRowHeight() + picker.GetRowHeight() / 2);
    picker.ClientToScreen(&point);
    return point;
}

// The calendar class with the pop-up's closing recorded where it outlives
// a pop-up that deletes itself.
class RecordingCalendar : public CKTCalendar {
public:
    void ClosePopup(const COleDateTime& date) override
    {
        ++s_closed;
        s_closedWith = date;
        CKTCalendar::ClosePopup(date);
    }
    static inline int s_closed = 0;
    static inline COleDateTime s_closedWith;
};

// The desktop, the clock, a spied parent and a calendar in it.
class Stage {
public:
    explicit Stage(int width = 200, int height = 200, int dpi = 96, DWORD style = WS_CHILD | WS_VISIBLE,
                   bool todayButton = false)
        : m_zone("UTC"), m_desktop(std::make_unique<HeadlessDesktop>(800, 600, dpi))
    {
        // Names and the first day of the week as the platform answers by
        // default, whatever a test before changed.
        ResetLocaleOverrides();
        SetVirtualUtcTime(2027, 3, 10, 12, 0, 0);
        KTRebuildGlobalDataForTest();
        parent = m_spy.Create("parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, ::MulDiv(width, dpi, 96) + 40,
                              ::MulDiv(height, dpi, 96) + 40);
        calendar = new RecordingCalendar;
        if (todayButton) calendar->ShowTodayButton(TRUE);
        const CRect rect(0, 0, ::MulDiv(width, dpi, 96), ::MulDiv(height, dpi, 96));
        m_popup = (style & WS_POPUP) != 0;
        EXPECT_TRUE(calendar->Create(style, rect, CWnd::FromHandle(parent), kCalendarId));
        m_window = calendar->GetSafeHwnd();
        marlevo::testkit::PumpUntilIdle();
        m_spy.Clear();
    }
    ~Stage()
    {
        if (::IsWindow(m_window)) ::DestroyWindow(m_window);
        if (!m_popup) delete calendar;
        ::DestroyWindow(parent);
        m_desktop.reset();
        ResetLocaleOverrides();
        KTRebuildGlobalDataForTest();
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    static constexpr UINT kCalendarId = 7;

    // Stays readable after a pop-up deleted itself.
    HWND calendarWindow() const { return m_window; }
    int SelChanged() const { return m_spy.Count("parent", VIVI_CALENDAR_ON_SELCHANGED); }
    int MonthChanged() const { return m_spy.Count("parent", VIVI_CALENDAR_ON_MONTHCHANGED); }
    void ClearCounts() { m_spy.Clear(); }

    // The centre of a day's cell in screen coordinates.
    POINT DayPoint(int year, int month, int day) const
    {
        CRect cell;
        EXPECT_TRUE(calendar->GetDayRect(year, month, day, cell)) << year << "-" << month << "-" << day;
        CPoint centre = cell.CenterPoint();
        calendar->ClientToScreen(&centre);
        return centre;
    }
    POINT ClientPoint(CPoint point) const
    {
        calendar->ClientToScreen(&point);
        return point;
    }

    std::unique_ptr<PixelCanvas> Picture() const { return PictureOf(calendarWindow()); }
    static std::unique_ptr<PixelCanvas> PictureOf(HWND window)
    {
        marlevo::testkit::PumpUntilIdle();
        CRect rect;
        ::GetWindowRect(window, rect);
        auto canvas = std::make_unique<PixelCanvas>(rect.Width(), -rect.Height());
        ::PrintWindow(window, canvas->dc(), PW_RENDERFULLCONTENT);
        return canvas;
    }

    HWND parent = nullptr;
    RecordingCalendar* calendar = nullptr;  // pop-ups delete themselves

private:
    marlevo::testkit::ScopedTimeZone m_zone;
    std::unique_ptr<HeadlessDesktop> m_desktop;
    MessageSpy m_spy;
    HWND m_window = nullptr;
    bool m_popup = false;
};

}  // namespace calendartest
