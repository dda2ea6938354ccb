// A small concrete planner view for the window's tests: N day columns
// under one caption row, each appointment a row of its own in the columns
// of its days, and a planner window that makes such views for its seven
// types (1, 5, 7, 35, 1, 1 and 7 days; the week kinds start on Monday,
// the month on the Monday of the first week).
#pragma once

#include <afx.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

#include "toolkit/planner/KTAppointmentDrawStruct.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerView.h"

inline void PrintTo(const CRect& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

namespace planner_test {

class TestView : public CKTPlannerView {
public:
    explicit TestView(int days = 1, BOOL fromMonday = FALSE, int slotMinutes = 0)
        : m_nDays(days), m_bFromMonday(fromMonday), m_nSlotMinutes(slotMinutes)
    {
    }

    COleDateTime CalculateDateStart(const COleDateTime& date) const override
    {
        COleDateTime start = PlannerMidnightOf(date);
        if (m_bFromMonday) {
            while (start.GetDayOfWeek() != 2) start -= COleDateTimeSpan(1, 0, 0, 0);
        }
        return start;
    }
    void SetDate(const COleDateTime& date) override
    {
        m_DateStart = CalculateDateStart(date);
        m_DateEnd = m_DateStart + COleDateTimeSpan(m_nDays - 1, 23, 59, 59);
        CKTPlannerView::SetDate(date);
    }
    void SetDateInterval(const COleDateTime& start, const COleDateTime& end) override
    {
        m_nDays = static_cast<int>(PlannerWholeDays((PlannerMidnightOf(end) - PlannerMidnightOf(start)).GetTotalDays())) + 1;
        m_bFromMonday = FALSE;
        SetDate(start);
    }
    // Takes the previous view's date and selection, as the real views do.
    void OnActivate(CKTPlannerManagerCtrl* planner, const CKTPlannerView* oldView) override
    {
        if (oldView != nullptr && !IsActive()) {
            m_Date = oldView->GetDate();
            m_DateStart = CalculateDateStart(m_Date);
            m_DateEnd = m_DateStart + COleDateTimeSpan(m_nDays - 1, 23, 59, 59);
            m_SelStart = oldView->GetSelectionStart();
            m_SelEnd = oldView->GetSelectionEnd();
        }
        CKTPlannerView::OnActivate(planner, oldView);
    }
    CRuntimeClass* GetRuntimeClass() const override
    {
        return m_pKind != nullptr ? m_pKind : CKTPlannerView::GetRuntimeClass();
    }
    CRuntimeClass* m_pKind = nullptr;
    COleDateTimeSpan GetMinimumSpan() const override
    {
        return m_nSlotMinutes > 0 ? COleDateTimeSpan(0, 0, m_nSlotMinutes, 0) : CKTPlannerView::GetMinimumSpan();
    }
    void GetCaptionFormatStrings(CStringArray& pictures) override
    {
        for (const char* picture : m_pictures) pictures.Add(picture);
    }
    void AdjustLayout(CDC*, const CRect&) override
    {
        m_rectView.top += m_nRowHeight;
        m_nScrollTotal = m_nScrollTotalWanted;
        m_nScrollPage = 1;
        m_nHScrollTotal = m_nHScrollTotalWanted;
        m_nHScrollPage = 1;
        ++layouts;
    }
    void AdjustRects() override
    {
        const int width = m_nDays > 0 ? m_rectView.Width() / m_nDays : 0;
        for (int i = 0; i < m_nDays; ++i) {
            m_ViewRects.Add(CRect(m_rectView.left + i * width, m_rectView.top, m_rectView.left + (i + 1) * width,
                                  m_rectView.bottom));
        }
    }
    void AdjustAppointments() override
    {
        const CKTAppointmentArray& shown = GetQueryAppointments();
        for (INT_PTR i = 0; i < shown.GetSize(); ++i) {
            CKTAppointment* appointment = shown[i];
            if (appointment == nullptr) continue;
            appointment->ResetDraw();
            int top = m_rectView.top + static_cast<int>(i) * m_nRowHeight;
            int bottom = top + m_nRowHeight;
            if (m_nPixelsPerHour > 0 && !appointment->IsLong()) {
                top = m_rectView.top + HoursOf(appointment->GetStart());
                bottom = std::max(top + 4, m_rectView.top + HoursOf(appointment->GetFinish(), TRUE));
            }
            for (int day = 0; day < m_nDays && day < m_ViewRects.GetSize(); ++day) {
                const COleDateTime date = m_DateStart + COleDateTimeSpan(day, 0, 0, 0);
                if (!IsAppointmentInDate(*appointment, date)) continue;
                const CRect cell = m_ViewRects[day];
                appointment->SetDrawRect(CRect(cell.left + 2, top, cell.right - 2, bottom), date);
                appointment->SetVisibleDraw(TRUE, date);
            }
        }
        m_bUpdateToolTips = TRUE;
        ++appointmentLayouts;
    }
    // With hours on the vertical axis, the hour under a point too.
    COleDateTime GetDateFromPoint(CPoint point) const override
    {
        const COleDateTime day = CKTPlannerView::GetDateFromPoint(point);
        if (m_nPixelsPerHour <= 0 || day == COleDateTime(0.0)) return day;
        return day + COleDateTimeSpan(0, (point.y - m_rectView.top) / m_nPixelsPerHour, 0, 0);
    }
    // The pixel offset of a time of day (24:00 for a midnight finish).
    int HoursOf(const COleDateTime& time, BOOL finish = FALSE) const
    {
        int hours = time.GetHour();
        if (finish && hours == 0 && time.GetMinute() == 0) hours = 24;
        return (hours * 60 + time.GetMinute()) * m_nPixelsPerHour / 60;
    }
    void OnPaint(CDC* dc, const CRect& client) override
    {
        OnDrawClient(dc, client);
        const CKTAppointmentArray& shown = GetQueryAppointments();
        for (INT_PTR i = 0; i < shown.GetSize(); ++i) {
            if (shown[i] != nullptr) shown[i]->OnDraw(dc, this);
        }
        UpdateToolTips();
    }
    // Text from 8 pixels in, as a real view leaves room for its bar.
    void DrawAppointment(CDC*, CKTAppointment*, CKTAppointmentDrawStruct* piece) override
    {
        if (auto* extended = dynamic_cast<CKTAppointmentDrawStructEx*>(piece)) {
            extended->m_rectText = piece->m_rect;
            extended->m_rectText.left += 8;
            extended->m_rectEdit = extended->m_rectText;
        }
    }
    void OnDrawClient(CDC* dc, const CRect& client) override
    {
        if (dc != nullptr) dc->FillSolidRect(client, RGB(255, 255, 255));
    }
    BOOL OnKeyDown(UINT, UINT, UINT) override { return FALSE; }
    // One position a line, as the real views step.
    BOOL OnVScroll(UINT code, UINT position, CScrollBar* bar) override
    {
        if (code == SB_LINEDOWN) ++m_nScrollPos;
        if (code == SB_LINEUP) --m_nScrollPos;
        return CKTPlannerView::OnVScroll(code, position, bar);
    }
    BOOL OnHScroll(UINT code, UINT position, CScrollBar* bar) override
    {
        if (code == SB_LINERIGHT) ++m_nHScrollPos;
        if (code == SB_LINELEFT) --m_nHScrollPos;
        return CKTPlannerView::OnHScroll(code, position, bar);
    }
    // The feedback a test wants a drag step to report (the day views ask
    // for a full layout when the all-day band changes).
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override
    {
        const DROPEFFECT effect = CKTPlannerView::OnDragOver(data, keyState, point);
        if (m_nFeedbackWanted >= 0) m_nDragFeedback = m_nFeedbackWanted;
        return effect;
    }
    // Resources as the multi-resource views keep them, when a test asks.
    UINT GetCurrentResourceID() const override { return m_nResource; }
    BOOL SetCurrentResourceID(UINT id, BOOL, BOOL) override
    {
        if (m_nResourceAtPoint == 0) return FALSE;
        m_nResource = id;
        return TRUE;
    }
    UINT GetResourceIDFromPoint(CPoint point) const override
    {
        return m_nResourceAtPoint != 0 ? m_nResourceAtPoint : CKTPlannerView::GetResourceIDFromPoint(point);
    }
    // A resource caption where a test puts one (the schedule view's area 5).
    int HitTestArea(CPoint point) const override
    {
        if (m_rectResourceCaption.PtInRect(point)) return 5;
        return CKTPlannerView::HitTestArea(point);
    }
    BOOL IsScrollBarVisible(BOOL vertical) const override { return vertical ? TRUE : m_bHorizontalBar; }
    BOOL IsHeaderScrollBarVisible() const override { return m_bHeaderBar; }
    // Half a row at the top and the bottom scrolls a drag, as the day views do.
    DROPEFFECT OnDragScroll(DWORD, CPoint) override { return m_bDragScrolls ? DROPEFFECT_SCROLL : DROPEFFECT_NONE; }
    int GetDragScrollInset(CRect& inset) const override
    {
        inset.SetRect(0, m_nRowHeight / 2, 0, m_nRowHeight / 2);
        return m_nRowHeight / 2;
    }
    void AddOverflowIcons(BYTE bits, const CRect& day) override
    {
        if ((bits & 1) != 0) m_UpRects.Add(CRect(day.right - 14, day.top, day.right, day.top + 9));
        if ((bits & 2) != 0) m_DownRects.Add(CRect(day.right - 14, day.bottom - 9, day.right, day.bottom));
    }

    // What the tests set and read.
    int m_nDays;
    BOOL m_bFromMonday;
    int m_nSlotMinutes;
    BOOL m_bHorizontalBar = FALSE;
    int m_nPixelsPerHour = 0;
    BOOL m_bDragScrolls = TRUE;
    BOOL m_bHeaderBar = FALSE;
    CRect m_rectResourceCaption;
    int m_nFeedbackWanted = -1;
    UINT m_nResource = 0;
    UINT m_nResourceAtPoint = 0;  // 0: the owner's current resource everywhere
    int m_nScrollTotalWanted = 0;
    int m_nHScrollTotalWanted = 0;
    std::vector<const char*> m_pictures{"dddd d MMMM", "d MMM", "d"};
    int layouts = 0;
    int appointmentLayouts = 0;

    using CKTPlannerView::m_nScrollPos;
    using CKTPlannerView::m_nHScrollPos;
    using CKTPlannerView::m_szPanStep;
};

// A planner window whose seven views are test views.
class TestPlanner : public CKTPlannerManagerCtrl {
public:
    explicit TestPlanner(CRuntimeClass* storageClass = nullptr) : CKTPlannerManagerCtrl(storageClass) {}

    CKTPlannerView* CreateView(int type) override
    {
        static const int kDays[kViewCount] = {1, 5, 7, 35, 1, 1, 7};
        static const BOOL kFromMonday[kViewCount] = {FALSE, TRUE, TRUE, TRUE, FALSE, FALSE, TRUE};
        if (type < 0 || type >= kViewCount) return nullptr;
        auto* view = new TestView(kDays[type], kFromMonday[type], IsDayType(type) ? 60 : 0);
        view->m_pKind = KindOf(type);
        return view;
    }
    // A class record derived from the real view class of a type, once that
    // class exists, so that a test view passes the window's kind check.
    static CRuntimeClass* KindOf(int type)
    {
        static const char* const kClasses[kViewCount] = {
            "CKTPlannerViewDay",   "CKTPlannerViewWorkWeek", "CKTPlannerViewWeek",     "CKTPlannerViewMonth",
            "CKTPlannerViewMulti", "CKTPlannerViewSchedule", "CKTPlannerViewWeekDays",
        };
        static CRuntimeClass kinds[kViewCount];
        CRuntimeClass* real = CRuntimeClass::FromName(kClasses[type]);
        if (real == nullptr) return nullptr;
        kinds[type] = CRuntimeClass{"TestView", static_cast<int>(sizeof(TestView)), 0xFFFF, nullptr, real};
        return &kinds[type];
    }
    // Every notification as the window gave it, in order.
    LRESULT NotifyParent(UINT message, WPARAM wParam, LPARAM lParam, BOOL post = FALSE) override
    {
        told.push_back({message, wParam, lParam, post});
        return CKTPlannerManagerCtrl::NotifyParent(message, wParam, lParam, post);
    }
    struct Told {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        BOOL posted;
    };
    std::vector<Told> told;
    // The keys the window received.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN) keys.push_back(wParam);
        return CKTPlannerManagerCtrl::WindowProc(message, wParam, lParam);
    }
    std::vector<WPARAM> keys;
    // Runs once at the first drag over the window (a test moves on there).
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override
    {
        const DROPEFFECT effect = CKTPlannerManagerCtrl::OnDragOver(data, keyState, point);
        if (duringDrag) {
            const std::function<void()> step = std::move(duringDrag);
            duringDrag = nullptr;
            step();
        }
        return effect;
    }
    std::function<void()> duringDrag;

    // The owner's working times, when a test gives them.
    int GetIntervalType(UINT resourceId, const COleDateTime& start, const COleDateTime& finish,
                        CKTPlannerTimeIntervalInfo& info) override
    {
        if (intervalAnswer) return intervalAnswer(resourceId, start, finish, info);
        return CKTPlannerManagerCtrl::GetIntervalType(resourceId, start, finish, info);
    }
    std::function<int(UINT, const COleDateTime&, const COleDateTime&, CKTPlannerTimeIntervalInfo&)> intervalAnswer;

    TestView* View(int type) const { return static_cast<TestView*>(GetView(type)); }
    TestView* Current() const { return static_cast<TestView*>(GetCurrentView()); }
};

}  // namespace planner_test
