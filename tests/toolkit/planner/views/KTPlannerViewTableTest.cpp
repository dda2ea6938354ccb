// The planner window's seven views: each made from its type's class, a
// wrong or missing one refused at creation, the switches between all of
// them with the selection each keeps, and the range a linked calendar
// is given by the week and month views.
#include <gtest/gtest.h>

#include <vector>

#include "WeekViewsFixture.h"
#include "toolkit/planner/KTAppointmentMultiStorage.h"
#include "toolkit/planner/KTAppointmentStorage.h"
#include "toolkit/planner/views/KTPlannerViewSchedule.h"

namespace kt_planner_view_table_test {

using planner_test::PlannerStage;
using week_views_test::Date;

// The window's own views.
class RealViewsPlanner : public planner_test::TestPlanner {
public:
    explicit RealViewsPlanner(CRuntimeClass* storage = nullptr) : planner_test::TestPlanner(storage) {}
    CKTPlannerView* CreateView(int type) override
    {
        if (type == wrongType) return new CKTPlannerViewWeek;
        if (type == missingType) return nullptr;
        return CKTPlannerManagerCtrl::CreateView(type);
    }
    int wrongType = -1;
    int missingType = -1;
};

class KTPlannerViewTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        planner_test::UseUnitedStatesLocale();
        week_views_test::UseFirstDayOfWeek(6);
    }
    void TearDown() override { ResetLocaleOverrides(); }

    // A stage whose planner has three resources and the window's own views.
    static std::unique_ptr<PlannerStage> ThreeResourceStage(int wrongType = -1, int missingType = -1)
    {
        auto stage = std::make_unique<PlannerStage>(false, RUNTIME_CLASS(CKTAppointmentMultiStorage));
        auto planner = std::make_unique<RealViewsPlanner>(RUNTIME_CLASS(CKTAppointmentMultiStorage));
        planner->wrongType = wrongType;
        planner->missingType = missingType;
        auto* storage = static_cast<CKTAppointmentMultiStorage*>(planner->GetStorage());
        for (UINT id = 1; id <= 3; ++id) storage->AddResource(id, new CKTAppointmentStorage, nullptr);
        stage->planner = std::move(planner);
        return stage;
    }
};

TEST_F(KTPlannerViewTableTest, EveryTypeHasAViewOfItsClass)
{
    auto stage = ThreeResourceStage();
    stage->Create();
    struct Row {
        int type;
        CRuntimeClass* viewClass;
    };
    const Row rows[] = {
        {CKTPlannerManagerCtrl::kDay, RUNTIME_CLASS(CKTPlannerViewDay)},
        {CKTPlannerManagerCtrl::kWorkWeek, RUNTIME_CLASS(CKTPlannerViewWorkWeek)},
        {CKTPlannerManagerCtrl::kWeek, RUNTIME_CLASS(CKTPlannerViewWeek)},
        {CKTPlannerManagerCtrl::kMonth, RUNTIME_CLASS(CKTPlannerViewMonth)},
        {CKTPlannerManagerCtrl::kMulti, RUNTIME_CLASS(CKTPlannerViewDay)},
        {CKTPlannerManagerCtrl::kSchedule, RUNTIME_CLASS(CKTPlannerViewSchedule)},
        {CKTPlannerManagerCtrl::kWeekDays, RUNTIME_CLASS(CKTPlannerViewWeekDays)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        CKTPlannerView* view = stage->planner->GetView(row.type);
        ASSERT_NE(nullptr, view);
        EXPECT_TRUE(view->IsKindOf(row.viewClass));
        if (CRuntimeClass* multi = CRuntimeClass::FromName("CKTPlannerViewMulti"); row.type == 4 && multi != nullptr) {
            EXPECT_TRUE(view->IsKindOf(multi));
        }
    }
    // The work-week and week-days views are not taken for each other.
    EXPECT_FALSE(stage->planner->GetView(CKTPlannerManagerCtrl::kWorkWeek)->IsKindOf(RUNTIME_CLASS(CKTPlannerViewWeekDays)));
    EXPECT_EQ(nullptr, stage->planner->GetView(7));
}

TEST_F(KTPlannerViewTableTest, AViewOfTheWrongClassOrNoneRefusesTheWindow)
{
    struct Row {
        const char* why;
        int wrongType, missingType;
    };
    const Row rows[] = {
        {"a week view for the month", CKTPlannerManagerCtrl::kMonth, -1},
        {"no work-week view", -1, CKTPlannerManagerCtrl::kWorkWeek},
        {"a week view for the week days", CKTPlannerManagerCtrl::kWeekDays, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        auto stage = ThreeResourceStage(row.wrongType, row.missingType);
        EXPECT_FALSE(stage->planner->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200),
                                            CWnd::FromHandle(stage->owner->window), 7));
        EXPECT_EQ(nullptr, stage->planner->GetSafeHwnd());
        EXPECT_EQ(nullptr, stage->planner->GetView(CKTPlannerManagerCtrl::kDay));
    }
}

// Through every type and back, from the day view with 9:00 selected on
// Wednesday 10 March 2027: the week and month views widen it to the day;
// leaving the week view for a day kind starts over at the working day's
// start; a day kind keeps a selection its days still show.
TEST_F(KTPlannerViewTableTest, SetTypeThroughEveryTypeAndBack)
{
    auto stage = ThreeResourceStage();
    stage->Create();
    CKTPlannerManagerCtrl& planner = *stage->planner;
    planner.SetDate(Date(2027, 3, 10), FALSE);
    planner.GetCurrentView()->SetSelection(Date(2027, 3, 10, 14, 0), Date(2027, 3, 10, 14, 59, 59), FALSE);
    stage->Told();
    struct Step {
        int type;
        COleDateTime start, end;
    };
    const COleDateTime day = Date(2027, 3, 10);
    const COleDateTime dayEnd = Date(2027, 3, 10, 23, 59, 59);
    const Step steps[] = {
        {CKTPlannerManagerCtrl::kWorkWeek, Date(2027, 3, 10, 14, 0), Date(2027, 3, 10, 14, 59, 59)},
        {CKTPlannerManagerCtrl::kWeek, day, dayEnd},
        {CKTPlannerManagerCtrl::kMonth, day, dayEnd},
        {CKTPlannerManagerCtrl::kMulti, day, dayEnd},
        {CKTPlannerManagerCtrl::kSchedule, day, dayEnd},
        {CKTPlannerManagerCtrl::kWeekDays, day, dayEnd},
        {CKTPlannerManagerCtrl::kWeek, day, dayEnd},
        {CKTPlannerManagerCtrl::kDay, Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 9, 59, 59)},
        {CKTPlannerManagerCtrl::kWeekDays, Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 9, 59, 59)},
        {CKTPlannerManagerCtrl::kMonth, day, dayEnd},
        {CKTPlannerManagerCtrl::kWorkWeek, day, dayEnd},
        {CKTPlannerManagerCtrl::kDay, day, dayEnd},
    };
    int previous = CKTPlannerManagerCtrl::kDay;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.type);
        planner.SetType(step.type, FALSE);
        EXPECT_EQ(step.type, planner.GetType());
        COleDateTime start, end;
        planner.GetSelection(start, end);
        EXPECT_EQ(step.start, start);
        EXPECT_EQ(step.end, end);
        EXPECT_EQ(day, PlannerMidnightOf(planner.GetDate()));
        const std::vector<planner_test::Heard> told = stage->Told({"TYPE_CHANGED"});
        ASSERT_EQ(1u, told.size());
        EXPECT_EQ(static_cast<WPARAM>(previous), told[0].wParam);
        EXPECT_EQ(static_cast<LPARAM>(step.type), told[0].lParam);
        previous = step.type;
    }
}

// The calendar is given the week from its Monday in a Sunday-first
// locale, and the month from its first Monday when weekends are compressed.
TEST_F(KTPlannerViewTableTest, TheCalendarRangeOfTheWeekAndMonthViews)
{
    struct Row {
        const char* why;
        int type;
        BOOL compress;
        COleDateTime first;
        int days;
    };
    const Row rows[] = {
        {"week", CKTPlannerManagerCtrl::kWeek, TRUE, Date(2027, 3, 8), 7},
        {"month, compressed weekends", CKTPlannerManagerCtrl::kMonth, TRUE, Date(2027, 3, 1), 35},
        {"month, whole weekends", CKTPlannerManagerCtrl::kMonth, FALSE, Date(2027, 2, 28), 35},
        {"week days from Sunday", CKTPlannerManagerCtrl::kWeekDays, TRUE, Date(2027, 3, 7), 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        auto stage = ThreeResourceStage();
        stage->Create();
        CKTPlannerManagerCtrl& planner = *stage->planner;
        planner.GetView(CKTPlannerManagerCtrl::kMonth)->SetCompressWeekend(row.compress);
        planner.SetDate(Date(2027, 3, 10), FALSE);
        planner.SetType(row.type, FALSE);
        COleDateTime first;
        int days = 0;
        planner.GetCalendarRange(first, days);
        EXPECT_EQ(row.first, first);
        EXPECT_EQ(row.days, days);
    }
}

// A date that is no date leaves the week, month and work-week views
// showing what they showed.
TEST_F(KTPlannerViewTableTest, AnInvalidDateChangesNoRange)
{
    auto stage = ThreeResourceStage();
    stage->Create();
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    for (const int type : {CKTPlannerManagerCtrl::kWeek, CKTPlannerManagerCtrl::kMonth, CKTPlannerManagerCtrl::kWorkWeek,
                           CKTPlannerManagerCtrl::kWeekDays}) {
        SCOPED_TRACE(type);
        stage->planner->SetType(type, FALSE);
        stage->planner->SetDate(Date(2027, 3, 10), FALSE);
        CKTPlannerView* view = stage->planner->GetCurrentView();
        const COleDateTime first = view->GetDateStart();
        const COleDateTime last = view->GetDateEnd();
        view->SetDate(invalid);
        EXPECT_EQ(first, view->GetDateStart());
        EXPECT_EQ(last, view->GetDateEnd());
        EXPECT_EQ(Date(2027, 3, 10), view->GetDate());
    }
}

}  // namespace kt_planner_view_table_test
