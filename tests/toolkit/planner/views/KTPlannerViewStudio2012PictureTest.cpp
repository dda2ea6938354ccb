// Pictures of the planner window under the 2012 studio look, one sheet per
// view with a row for each of its Light, Dark and Blue styles: the day view
// (overlapping boxes, an all-day bar, a selected box and slot, the
// current-time marker), the week view and the month view with its week bar
// (a conference over several days, a selected appointment, a selected day
// and today framed). The wall clock stands at Wednesday 10 March 2027,
// 12:00. Tolerance as the planner's other pictures; every golden was looked
// at when it was accepted. Also: the week view's captions are day captions
// whatever view painted before.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../PlannerGolden.h"
#include "DayViewFixture.h"
#include "WeekViewsFixture.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

// The 2012 studio look noting, for each day caption the views ask it for,
// whether its plain-caption option was on.
class CStudioCaptionModeLook : public CKTVisualManagerVS2012 {
    DECLARE_DYNCREATE(CStudioCaptionModeLook)
public:
    COLORREF DrawPlannerAppointmentFrame(CDC* dc, CWnd* view, CRect& rect, BOOL selected, BOOL hot, BOOL noLine,
                                         BOOL monthView) override
    {
        plain.push_back(m_bPlannerPlainCaptions);
        return CKTVisualManagerVS2012::DrawPlannerAppointmentFrame(dc, view, rect, selected, hot, noLine, monthView);
    }
    static std::vector<BOOL> plain;
};
IMPLEMENT_DYNCREATE(CStudioCaptionModeLook, CKTVisualManagerVS2012)
std::vector<BOOL> CStudioCaptionModeLook::plain;

namespace kt_planner_view_studio2012_picture_test {

using marlevo::testkit::PixelCanvas;
using Look = CKTVisualManagerVS2012;

constexpr int kStudioWidth = 455, kStudioHeight = 330;

std::string StudioGoldenPath(const std::string& name)
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/planner/views/golden/" + name + ".png";
}

// The look in a style for a scope; the class-wide settings come back after.
class StudioStyle {
public:
    explicit StudioStyle(Look::VS2012Style style)
    {
        Look::m_Style = style;
        Look::m_AccentColorType = Look::kKeepAccent;
        Look::m_clrAccent = RGB(0, 122, 204);
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
    }
    ~StudioStyle()
    {
        CKTVisualManager::SetDefaultManager(nullptr);
        Look::m_Style = Look::VS2012_Light;
        Look::m_AccentColorType = 0;
        Look::m_clrAccent = RGB(0, 122, 204);
    }
    StudioStyle(const StudioStyle&) = delete;
    StudioStyle& operator=(const StudioStyle&) = delete;
};

// The three styles' pictures one under the other.
void ExpectStudioSheet(const std::string& name, const std::function<std::unique_ptr<PixelCanvas>()>& picture)
{
    SCOPED_TRACE(name);
    const Look::VS2012Style styles[] = {Look::VS2012_Light, Look::VS2012_Dark, Look::VS2012_Blue};
    PixelCanvas sheet(kStudioWidth, -kStudioHeight * 3, 0xFFFFFFFFu);
    int y = 0;
    for (const Look::VS2012Style style : styles) {
        const StudioStyle scope(style);
        const std::unique_ptr<PixelCanvas> shot = picture();
        ASSERT_NE(shot, nullptr);
        ::BitBlt(sheet.dc(), 0, y, shot->width(), std::abs(shot->height()), shot->dc(), 0, 0, SRCCOPY);
        y += kStudioHeight;
    }
    EXPECT_TRUE(planner_golden::MatchesGoldenAt(sheet, StudioGoldenPath(name), name));
}

void PoseStudioWeeks(week_views_test::ViewsStage& stage)
{
    using week_views_test::Date;
    CKTAppointment* conference = stage.Add(Date(2027, 3, 9), Date(2027, 3, 11), "Conference");
    conference->SetAllDay(TRUE);
    stage.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 30), "Planning");
    stage.Add(Date(2027, 3, 10, 11, 0), Date(2027, 3, 10, 12, 0), "Review");
    CKTAppointment* lunch = stage.Add(Date(2027, 3, 12, 12, 0), Date(2027, 3, 12, 13, 0), "Lunch");
    stage.Add(Date(2027, 3, 13, 10, 0), Date(2027, 3, 13, 11, 0), "Market");
    stage.planner().SetDate(Date(2027, 3, 10), FALSE);
    stage.planner().QueryAppointments();
    stage.planner().AdjustLayout(FALSE);
    stage.planner().SelectAppointment(lunch, TRUE, FALSE);
    stage.planner().GetCurrentView()->SetSelection(Date(2027, 3, 11), Date(2027, 3, 11), FALSE);
}

TEST(KTPlannerViewStudio2012PictureTest, DayViewInTheThreeStyles)
{
    using day_view_test::Date;
    planner_test::UseDayFirst24HourLocale();
    ExpectStudioSheet("studio2012_day", [] {
        day_view_test::DayStage day({}, CRect(0, 0, kStudioWidth, kStudioHeight));
        day.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 11, 0), "Planning");
        day.Add(Date(2027, 3, 10, 10, 0), Date(2027, 3, 10, 12, 0), "Review");
        CKTAppointment* call = day.Add(Date(2027, 3, 10, 13, 0), Date(2027, 3, 10, 13, 30), "Call");
        CKTAppointment* holiday = day.Add(Date(2027, 3, 10), Date(2027, 3, 10), "Holiday");
        holiday->SetAllDay(TRUE);
        day.planner().SetDate(Date(2027, 3, 10), FALSE);
        day.view().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
        day.planner().SelectAppointment(call, TRUE, FALSE);
        day.view().SetSelection(Date(2027, 3, 10, 14, 0), Date(2027, 3, 10, 14, 59, 59), FALSE);
        EXPECT_TRUE(day.view().IsCurrentTimeVisible());
        return planner_golden::WindowPicture(day.planner());
    });
    planner_test::UseUnitedStatesLocale();
}

TEST(KTPlannerViewStudio2012PictureTest, WeekAndMonthViewsInTheThreeStyles)
{
    planner_test::UseUnitedStatesLocale();
    for (const int type : {int(CKTPlannerManagerCtrl::kWeek), int(CKTPlannerManagerCtrl::kMonth)}) {
        const bool month = type == CKTPlannerManagerCtrl::kMonth;
        ExpectStudioSheet(month ? "studio2012_month" : "studio2012_week", [type, month] {
            week_views_test::ViewsStage stage(
                type,
                [month](week_views_test::ViewsPlanner& planner) {
                    if (month) planner.SetDrawFlags(planner.GetDrawFlags() | CKTPlannerViewMonth::kFlagWeekBar, FALSE);
                },
                CRect(0, 0, kStudioWidth, kStudioHeight), 96);
            PoseStudioWeeks(stage);
            return planner_golden::WindowPicture(stage.planner());
        });
    }
}

// The week view tells the look that its captions are day captions, so they
// are filled whatever view painted before (the month view leaves the look
// with plain captions).
TEST(KTPlannerViewStudio2012PictureTest, WeekViewCaptionsAreNeverPlain)
{
    planner_test::UseUnitedStatesLocale();
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CStudioCaptionModeLook));
    {
        week_views_test::ViewsStage stage(CKTPlannerManagerCtrl::kWeek, {}, CRect(0, 0, kStudioWidth, kStudioHeight), 96);
        PoseStudioWeeks(stage);
        CKTVisualManager::Current()->SetPlannerCaptionMode(FALSE);
        CStudioCaptionModeLook::plain.clear();
        planner_golden::WindowPicture(stage.planner());
        ASSERT_EQ(CStudioCaptionModeLook::plain.size(), 7u);
        for (const BOOL plain : CStudioCaptionModeLook::plain) EXPECT_FALSE(plain);
    }
    CKTVisualManager::SetDefaultManager(nullptr);
}

}  // namespace kt_planner_view_studio2012_picture_test
