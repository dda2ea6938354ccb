// A planner window on a split storage of three resources (Anna working
// 8:00-16:30, Boris without working times, Clara 10:00-18:00) showing the
// real schedule view (the other types keep the small test views) on the
// headless desktop, and a probe that reaches the schedule's layout fields.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "../PlannerWindowFixture.h"
#include "toolkit/planner/KTAppointmentMultiStorage.h"
#include "toolkit/planner/KTAppointmentStorage.h"
#include "toolkit/planner/KTPlannerResourceDescription.h"
#include "toolkit/planner/views/KTPlannerViewMulti.h"
#include "toolkit/planner/views/KTPlannerViewSchedule.h"

namespace schedule_view_test {

using planner_test::Date;

// Zero alone would read as midnight of 30 December 1899, day zero of COleDateTime, so the null
// status is what marks the time as absent.
inline COleDateTime NoTime()
{
    COleDateTime time(0.0);
    time.SetStatus(COleDateTime::null);
    return time;
}

// The using-declarations reopen inherited members as public, so a test reads and sets the view's
// own state, not a copy. The two overrides add a switch for finish times and a record of clip
// boxes.
class ScheduleProbe : public CKTPlannerViewSchedule {
public:
    using CKTPlannerViewSchedule::m_CaptureResource;
    using CKTPlannerViewSchedule::m_dtCaptureCurrent;
    using CKTPlannerViewSchedule::m_dtCaptureStart;
    using CKTPlannerViewSchedule::m_dtTimeLine;
    using CKTPlannerViewSchedule::m_nCaptureArea;
    using CKTPlannerViewSchedule::m_nHScrollPos;
    using CKTPlannerViewSchedule::m_nRowHeight;
    using CKTPlannerViewSchedule::m_nScrollPage;
    using CKTPlannerViewSchedule::m_nScrollPos;
    using CKTPlannerViewSchedule::m_nScrollTotal;
    using CKTPlannerViewSchedule::m_rectView;
    using CKTPlannerViewSchedule::m_Resources;

    // The layout steps of the window for a given client and line height
    // (the window takes the line height from its font).
    void LayOut(const CRect& client, int lineHeight)
    {
        // The line height and client rectangle go in first because the steps below work on the
        // view's fields. A height set here replaces the one the window took from its font.
        m_nRowHeight = lineHeight;
        m_rectView = client;
        AdjustLayout(nullptr, client);
        // Rectangles and overflow icons left from an earlier layout are dropped before the next
        // two steps, so LayOut can be called repeatedly with other sizes.
        m_ViewRects.RemoveAll();
        ClearOverflowIcons();
        AdjustRects();
        AdjustAppointments();
    }
    // Finish times on request (the day view keeps them off).
    BOOL m_bFinishTimes = FALSE;
    BOOL IsDrawTimeFinish() const override { return m_bFinishTimes; }
    // The clip box each time-scale pass drew in.
    std::vector<CRect> timeBarClips;
    void OnDrawTimeBar(CDC* dc, const CRect& rect, BOOL showTime) override
    {
        CRect clip;
        // A null dc or a failed GetClipBox adds no entry, while an empty clip box is still
        // recorded. The base class draws in every case, so recording leaves the painting
        // unchanged.
        if (dc != nullptr && dc->GetClipBox(&clip) != ERROR) timeBarClips.push_back(clip);
        CKTPlannerViewSchedule::OnDrawTimeBar(dc, rect, showTime);
    }
    // Gives one height per resource, in the order of m_Resources. The day is an unchecked index
    // into each row's cells, so it must be from 0 to one less than the number of days laid out.
    std::vector<int> RowHeights(int day = 0) const
    {
        std::vector<int> heights;
        for (const XResource& row : m_Resources) heights.push_back(row.m_Cells[static_cast<size_t>(day)].Height());
        return heights;
    }
};

class MultiProbe : public CKTPlannerViewMulti {
public:
    using CKTPlannerViewMulti::CountAllDayRows;
    using CKTPlannerViewMulti::GetPaintColumns;
    using CKTPlannerViewMulti::m_nRowHeight;
    using CKTPlannerViewMulti::m_rectView;
    using CKTPlannerViewMulti::m_Resources;
    using CKTPlannerViewMulti::PaintColumn;
};

class SchedulePlanner : public planner_test::TestPlanner {
public:
    // The storage class is fixed here because Multi() casts to it and AddResource relies on that
    // cast succeeding.
    SchedulePlanner() : planner_test::TestPlanner(RUNTIME_CLASS(CKTAppointmentMultiStorage)) {}
    CKTPlannerView* CreateView(int type) override
    {
        if (type == kSchedule) return new ScheduleProbe;
        if (type == kMulti) return new MultiProbe;
        return planner_test::TestPlanner::CreateView(type);
    }
    // The static casts here and in MultiView hold only because CreateView makes exactly these
    // probe classes for the two types; change them together.
    ScheduleProbe* Schedule() const { return static_cast<ScheduleProbe*>(GetView(kSchedule)); }
    MultiProbe* MultiView() const { return static_cast<MultiProbe*>(GetView(kMulti)); }
    CKTAppointmentMultiStorage* Multi() const { return dynamic_cast<CKTAppointmentMultiStorage*>(GetStorage()); }
};

struct ResourceSpec {
    UINT id;
    const char* name;
    // Times of day on day zero, so 8:00 is 8/24 of a day, about 0.333. Both are null for a
    // resource without working times.
    COleDateTime start, end;
};

inline std::vector<ResourceSpec> ThreeResources()
{
    return {{1, "Anna", Date(1899, 12, 30, 8, 0), Date(1899, 12, 30, 16, 30)},
            {2, "Boris", NoTime(), NoTime()},
            {3, "Clara", Date(1899, 12, 30, 10, 0), Date(1899, 12, 30, 18, 0)}};
}

// The stage with a schedule planner (or another type) showing 10 March
// 2027 (the wall clock's day) in a 700 x 360 client.
class ScheduleStage {
public:
    // The order matters: resources are added and prepare runs before the window exists, so prepare
    // can set options that must be in place at creation. Type and date interval are set only once
    // there is a window.
    explicit ScheduleStage(const std::vector<ResourceSpec>& resources = ThreeResources(),
                           const std::function<void(SchedulePlanner&)>& prepare = {},
                           const CRect& rect = CRect(0, 0, 700, 360), int dpi = 96, bool ole = false,
                           int type = CKTPlannerManagerCtrl::kSchedule)
        : stage(false, nullptr, dpi, ole)
    {
        stage.planner = std::make_unique<SchedulePlanner>();
        for (const ResourceSpec& spec : resources) AddResource(spec);
        if (prepare) prepare(planner());
        stage.Create(rect);
        planner().SendMessage(WM_DPICHANGED_AFTERPARENT, 0, 0);
        planner().SetType(type, FALSE);
        planner().SetDateInterval(Date(2027, 3, 10), Date(2027, 3, 10), FALSE);
        marlevo::testkit::PumpUntilIdle();
        // Pumping first lets messages queued by the set-up arrive, so that clearing afterwards
        // leaves a test with only what its own steps cause.
        stage.planner->told.clear();
    }
    void AddResource(const ResourceSpec& spec)
    {
        // A spec with a null name registers its storage with no description at all, which differs
        // from a description whose times are null.
        planner().Multi()->AddResource(spec.id, new CKTAppointmentStorage,
                                       spec.name != nullptr
                                           ? new CKTPlannerResourceDescription(spec.name, spec.start, spec.end)
                                           : nullptr);
    }
    SchedulePlanner& planner() { return static_cast<SchedulePlanner&>(*stage.planner); }
    ScheduleProbe& view() { return *planner().Schedule(); }
    MultiProbe& multi() { return *planner().MultiView(); }
    // Returns the appointment for further use by the test, or null when the planner refuses it; in
    // that case it is deleted here, so the caller never has to free it.
    CKTAppointment* Add(const COleDateTime& start, const COleDateTime& finish, UINT resource,
                        const char* text = "Meeting")
    {
        auto* appointment = new CKTAppointment(start, finish, text);
        // The resource is set before the add so that the appointment already carries it when the
        // planner receives it.
        appointment->SetResourceID(resource);
        if (!planner().AddAppointment(appointment, TRUE, FALSE)) {
            delete appointment;
            return nullptr;
        }
        return appointment;
    }
    void Show(const COleDateTime& first, const COleDateTime& last) { planner().SetDateInterval(first, last, FALSE); }

    planner_test::PlannerStage stage;
};

}  // namespace schedule_view_test
