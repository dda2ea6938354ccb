// The planner window's drag and drop: dragging the selected appointments
// out, the feedback of a drag over the window, and drops on the window or
// on a day of the linked calendar.
#include <memory>

#include "platform/afxole/COleDataSource.h"
#include "platform/mfc/CSharedFile.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerMessages.h"
#include "toolkit/planner/KTPlannerStartup.h"

namespace {

constexpr UINT kDragFileGrowth = 4096;
// View areas of captions, the all-day band and resource captions.
constexpr int kAreaCaption = 3;
constexpr int kAreaHeader = 4;
constexpr int kAreaResourceCaption = 5;

// Compares the whole value, so a combination of effects is turned down.
BOOL IsCopyOrMove(DROPEFFECT effect) { return effect == DROPEFFECT_COPY || effect == DROPEFFECT_MOVE; }

// Notifications off for a step, back as they were when it goes.
class QuietNotifications {
public:
    // The old setting is taken before it is changed. With quiet FALSE the setting stays as it is.
    QuietNotifications(CKTPlannerManagerCtrl& planner, BOOL quiet)
        : m_planner(planner), m_bWas(planner.IsNotifyParent())
    {
        if (quiet) planner.SetNotifyParent(FALSE);
    }
    // Runs on every way out of the scope, exceptions included, and puts the old value back even if
    // quiet was FALSE.
    ~QuietNotifications() { m_planner.SetNotifyParent(m_bWas); }
    QuietNotifications(const QuietNotifications&) = delete;
    QuietNotifications& operator=(const QuietNotifications&) = delete;

private:
    CKTPlannerManagerCtrl& m_planner;
    BOOL m_bWas;
};

}  // namespace

BOOL CKTPlannerManagerCtrl::ReadDragAppointments(COleDataObject* data, CKTAppointmentArray& appointments,
                                                 const COleDateTime& target)
{
    if (!IsDataAvailable(data)) return FALSE;
    // GetFileData returns a new file object that the caller must delete, or null when the data
    // cannot be had as a file.
    std::unique_ptr<CFile> file(data->GetFileData(static_cast<CLIPFORMAT>(KTPlannerClipboardFormat())));
    return file != nullptr && ReadAppointments(file.get(), appointments, m_Type, target, 0);
}

// ---- the dragging side ----

DROPEFFECT CKTPlannerManagerCtrl::StartDragDrop()
{
    // SetChangeOperation comes last in the test because it opens the operation: nothing may be
    // opened when there is nothing to drag, and each later way out has to close it with
    // kNoOperation.
    if (m_pCurrentView == nullptr || m_bDragDrop || m_lsSelectedApps.IsEmpty() || !SetChangeOperation(kDrag)) {
        return DROPEFFECT_NONE;
    }
    const QueryHold hold(*this);
    // A counted OLE object, which others may still hold after the drag, so it is let go with
    // InternalRelease and not deleted.
    auto* source = new COleDataSource;
    try {
        CSharedFile file(GMEM_MOVEABLE, kDragFileGrowth);
        // While this flag is set, OnDrop and DropToDate take a drop for one that began in this
        // window.
        m_bDragDrop = WriteSelectedAppointments(&file);
        // Detach hands the memory over to the data source, so the file's destructor does not free
        // it.
        if (m_bDragDrop) source->CacheGlobalData(static_cast<CLIPFORMAT>(KTPlannerClipboardFormat()), file.Detach());
    } catch (CException* error) {
        // MFC exceptions are caught by pointer and have to be released by whoever handles them.
        error->Delete();
        m_bDragDrop = FALSE;
    }
    if (!m_bDragDrop) {
        SetChangeOperation(kNoOperation, FALSE);
        source->InternalRelease();
        return DROPEFFECT_NONE;
    }
    m_pCurrentView->StopCapture();
    m_pCurrentView->StartCapture();
    m_DragEffect = DROPEFFECT_NONE;
    m_DropSource.Empty();
    // A read-only planner offers no move, since a move would take the appointments out of it.
    const DWORD allowed = m_bReadOnly ? DROPEFFECT_COPY | DROPEFFECT_SCROLL
                                      : DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_SCROLL;
    // Does not return until the drag is over. If the drop lands in this window, OnDragOver and
    // OnDrop run inside this call, which is why the view and the selection are tested afresh
    // afterwards.
    const DROPEFFECT effect = source->DoDragDrop(allowed, nullptr, &m_DropSource);
    if (m_pCurrentView != nullptr) m_pCurrentView->StopCapture();
    BOOL success = FALSE;
    StopDragDrop();
    if (effect == DROPEFFECT_COPY || effect == DROPEFFECT_MOVE) {
        success = TRUE;
        if (m_pCurrentView != nullptr) m_pCurrentView->ClearDragFeedback();
        // After a move within this window the drop has already removed the originals and cleared
        // the selection. What is still selected here was taken by another target and is removed
        // now.
        if (effect == DROPEFFECT_MOVE && !m_lsSelectedApps.IsEmpty()) {
            RemoveSelectedAppointments(FALSE, FALSE);
            ClearAppointmentSelection(FALSE);
            QueryAppointments();
            AdjustLayout(TRUE);
            UpdateCalendarsMarks(nullptr, TRUE);
        }
    } else {
        if (m_pCurrentView != nullptr) m_pCurrentView->ClearDragFeedback();
        // BeginDrop sets this when the parent refuses a drop of our own drag. OnDrop leaves the
        // new layout to this place in that case.
        if (m_bDropRefused) {
            m_bDropRefused = FALSE;
            AdjustLayout(TRUE);
        }
    }
    if (m_bNotifyParent && success) NotifyParent(DAVI_PLANNER_DRAG_APPOINTMENTS, effect, 0);
    SetChangeOperation(kNoOperation, success);
    // Goes out after the operation is closed, also for a drag that was given up.
    if (m_bNotifyParent) NotifyParent(DAVI_PLANNER_UPDATED_ALL_APPOINTMENTS, 0, 0, TRUE);
    source->InternalRelease();
    return success ? effect : DROPEFFECT_NONE;
}

void CKTPlannerManagerCtrl::StopDragDrop()
{
    if (m_pCurrentView == nullptr || !m_bDragDrop) return;
    m_DropSource.Empty();
    // Any later drop counts as coming from outside.
    m_bDragDrop = FALSE;
    m_DragEffect = DROPEFFECT_NONE;
}

// ---- the receiving side ----

DROPEFFECT CKTPlannerManagerCtrl::OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point)
{
    return OnDragOver(data, keyState, point);
}

DROPEFFECT CKTPlannerManagerCtrl::OnDragOver(COleDataObject* data, DWORD keyState, CPoint point)
{
    // A read-only planner takes no drops, though StartDragDrop still lets copies out of it.
    if (m_bReadOnly || m_pCurrentView == nullptr) return DROPEFFECT_NONE;
    const QueryHold hold(*this);
    const DROPEFFECT effect = m_pCurrentView->OnDragOver(data, keyState, point);
    const int feedback = m_pCurrentView->GetDragFeedback();
    // With no feedback from the view during a drag of our own, the last effect stands and neither
    // layout nor drawing is done again for this mouse move.
    if (m_bDragDrop && feedback == CKTPlannerView::kFeedbackNone) return m_DragEffect;
    m_DragEffect = effect;
    // The adjust feedback needs only the appointments placed again; other feedback needs a full
    // layout.
    if (feedback == CKTPlannerView::kFeedbackAdjust) {
        m_pCurrentView->AdjustAppointments();
    } else {
        m_pCurrentView->AdjustLayout(FALSE);
    }
    RedrawNow();
    return m_DragEffect;
}

void CKTPlannerManagerCtrl::OnDragLeave()
{
    m_DragEffect = DROPEFFECT_NONE;
    // With no dragged appointments shown in the view there is nothing to take away, so the redraw
    // is saved.
    if (m_pCurrentView == nullptr || m_pCurrentView->GetDragAppointments().IsEmpty()) return;
    m_pCurrentView->ClearDragFeedback();
    m_pCurrentView->AdjustAppointments();
    RedrawNow();
}

DROPEFFECT CKTPlannerManagerCtrl::OnDragScroll(DWORD keyState, CPoint point)
{
    return m_pCurrentView != nullptr ? m_pCurrentView->OnDragScroll(keyState, point) : DROPEFFECT_NONE;
}

void CKTPlannerManagerCtrl::GetDragScrollRect(CRect& rect) const
{
    rect.SetRectEmpty();
    if (m_pCurrentView != nullptr) m_pCurrentView->GetDragScrollArea(rect);
}

void CKTPlannerManagerCtrl::GetDragScrollInsets(CRect& insets) const
{
    // Empty insets are the answer when drag scrolling is turned off or there is no view.
    insets.SetRectEmpty();
    if (m_bDragScroll && m_pCurrentView != nullptr) m_pCurrentView->GetDragScrollInset(insets);
}

BOOL CKTPlannerManagerCtrl::ScrollByCode(UINT code, BOOL doScroll)
{
    return m_pCurrentView != nullptr && m_pCurrentView->OnScroll(code, 0, doScroll);
}

// Opens a drop, and each TRUE has to be matched by EndDrop with the same argument. During a drag
// of our own the kDrag operation is already open, so only the parent is asked, and an answer other
// than 0 refuses. A drop from outside opens an operation of its own.
BOOL CKTPlannerManagerCtrl::BeginDrop(BOOL internal)
{
    if (internal) {
        if (m_bNotifyParent && NotifyParent(DAVI_PLANNER_BEGIN_CHANGE_OPERATION, kDrop, 0) != 0) {
            m_dtDrop = COleDateTime(0.0);
            // Read by StartDragDrop once the drag loop is over.
            m_bDropRefused = TRUE;
            return FALSE;
        }
        return TRUE;
    }
    if (SetChangeOperation(kDrop)) return TRUE;
    m_dtDrop = COleDateTime(0.0);
    return FALSE;
}

// Closes what BeginDrop opened. For a drag of our own only the parent is told, as StartDragDrop
// closes the kDrag operation itself. The drop date is cleared last because AddDroppedOne works
// with it until then.
void CKTPlannerManagerCtrl::EndDrop(BOOL internal, BOOL result)
{
    if (!internal) {
        SetChangeOperation(kNoOperation, result);
    } else if (m_bNotifyParent) {
        NotifyParent(DAVI_PLANNER_END_CHANGE_OPERATION, kDrop, result);
    }
    m_dtDrop = COleDateTime(0.0);
}

// Deselects the shown occurrences of recurring appointments that belong to this resource. On a
// move the callers run RemoveSelectedAppointments next, and it must not meet these: AddDroppedOne
// hands them to the storage still tied to their series.
void CKTPlannerManagerCtrl::TakeDraggedOccurrencesOutOfSelection(UINT resource)
{
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i) {
        CKTAppointment* shown = m_arQueryApps[i];
        if (shown == nullptr || !shown->IsRecurrenceClone() || !shown->IsSelected() ||
            shown->GetResourceID() != resource) {
            continue;
        }
        shown->SetSelected(FALSE);
        const POSITION position = m_lsSelectedApps.Find(shown);
        if (position != nullptr) m_lsSelectedApps.RemoveAt(position);
    }
}

// Takes over all the appointments in the array: each one ends up added or deleted, and the array
// comes back empty on every path. One that is refused does not stop the rest, but makes the result
// FALSE.
BOOL CKTPlannerManagerCtrl::AddDropped(CKTAppointmentArray& appointments, BOOL internalMove, BOOL copyMode,
                                       UINT resource, COleDateTime& start, COleDateTime& finish, BOOL dayLike,
                                       BOOL inHeader)
{
    BOOL allTaken = TRUE;
    // Declared outside the try so that the handlers know where the loop stopped.
    INT_PTR i = 0;
    try {
        for (; i < appointments.GetSize(); ++i) {
            if (!AddDroppedOne(appointments[i], internalMove, copyMode, resource, start, finish, dayLike, inHeader)) {
                allTaken = FALSE;
            }
        }
    } catch (CException* error) {
        // The storage failed on one: it and those after it are nobody's, and
        // the drop ends as one that could not take them all.
        error->Delete();
        for (; i < appointments.GetSize(); ++i) delete appointments[i];
        appointments.RemoveAll();
        return FALSE;
    } catch (...) {
        // Other exceptions get the same cleanup but are passed on, since only MFC ones count as a
        // failed drop here.
        for (; i < appointments.GetSize(); ++i) delete appointments[i];
        appointments.RemoveAll();
        throw;
    }
    // Only the pointers are dropped; by now each appointment is added or already deleted.
    appointments.RemoveAll();
    return allTaken;
}

BOOL CKTPlannerManagerCtrl::AddDroppedOne(CKTAppointment* appointment, BOOL internalMove, BOOL copyMode,
                                          UINT resource, COleDateTime& start, COleDateTime& finish, BOOL dayLike,
                                          BOOL inHeader)
{
    // An occurrence that is copied, or moved to another resource, becomes an appointment of its
    // own. A drop from another window counts as a copy here, because the callers pass copyMode for
    // everything that is not an internal move.
    if (appointment->IsRecurrenceClone() && (copyMode || (resource != 0 && appointment->GetResourceID() != resource))) {
        appointment->RemoveRecurrence();
    }
    // A drop from another window brings that window's resource ids:
    // with no resource under the cursor the appointment takes this
    // window's current one (AddAppointment gives it for 0). A drag
    // inside this window keeps its own resource there.
    if (resource != 0 || !m_bDragDrop) appointment->SetResourceID(resource);
    if (dayLike) {
        const BOOL allDayArea = IsInAllDayArea(appointment);
        // Crossing between the header and the hours changes the kind of appointment. Its old
        // length means nothing there, so it starts and ends at the drop time.
        if (allDayArea && !inHeader) {
            appointment->SetAllDay(FALSE);
            appointment->SetInterval(m_dtDrop, m_dtDrop);
        } else if (!allDayArea && inHeader) {
            appointment->SetAllDay(TRUE);
            appointment->SetInterval(m_dtDrop, m_dtDrop);
        }
    }
    const LPARAM asParam = reinterpret_cast<LPARAM>(appointment);
    // By now a move has taken the selected originals out. If the parent answers other than 0, an
    // occurrence is thrown away, while a plain appointment is still added, so that it is not lost;
    // the update message and the new selection times are skipped.
    if (internalMove && NotifyParent(DAVI_PLANNER_BEFORE_UPDATE_APPOINTMENT, 0, asParam) != 0) {
        if (appointment->IsRecurrenceClone() || !AddAppointment(appointment, FALSE, FALSE)) {
            delete appointment;
            return FALSE;
        }
        return TRUE;
    }
    // These and the occurrence flag are read before AddAppointment, while the object is surely
    // still ours. The callers' variables thus end up with the times of the last appointment that
    // got this far.
    start = appointment->GetStart();
    finish = appointment->GetFinish();
    const BOOL occurrence = appointment->IsRecurrenceClone();
    if (!AddAppointment(appointment, FALSE, FALSE)) {
        delete appointment;
        return FALSE;
    }
    // An occurrence is reported as 0, so the parent does not get a pointer to it after it was
    // handed over.
    if (internalMove) NotifyParent(DAVI_PLANNER_UPDATE_APPOINTMENT, 0, occurrence ? 0 : asParam);
    return TRUE;
}

BOOL CKTPlannerManagerCtrl::OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point)
{
    if (!IsCopyOrMove(effect) || m_pCurrentView == nullptr || m_bReadOnly) return FALSE;
    // Tested before BeginDrop, so such a move opens no operation and sends no messages. A copy
    // goes on.
    if (effect == DROPEFFECT_MOVE && m_bDragDrop && m_pCurrentView->IsCaptureMatched()) return FALSE;
    const QueryHold hold(*this);
    const BOOL internal = m_bDragDrop;
    m_bDropIncomplete = FALSE;
    m_dtDrop = m_pCurrentView->GetCaptureCurrent();
    if (!BeginDrop(internal)) {
        // For a drag of our own StartDragDrop does the layout when it sees m_bDropRefused.
        if (!internal) AdjustLayout(TRUE);
        return FALSE;
    }
    BOOL result = FALSE;
    m_pCurrentView->ClearDragFeedback();
    CKTAppointmentArray read;
    // Appointments dragged within the window are shifted by a distance further down, so they are
    // read without a target date; those from outside are placed by the date under the cursor.
    const COleDateTime target = internal ? COleDateTime(0.0) : m_pCurrentView->GetDateFromPoint(point);
    const UINT resource = m_pCurrentView->GetResourceIDFromPoint(point);
    const UINT current = m_pCurrentView->GetCurrentResourceID();
    if (ReadDragAppointments(data, read, target)) {
        const int area = m_pCurrentView->HitTestArea(point);
        const BOOL dayLike = m_Type == kDay || m_Type == kWorkWeek || m_Type == kMulti;
        const BOOL inHeader = area == kAreaCaption || area == kAreaHeader || area == kAreaResourceCaption;
        // Dropped at an hour of the schedule, all-day appointments become timed ones. The extra
        // day keeps the last day covered: from the 5th 0:00 to the 5th 0:00 becomes the 5th 0:00
        // to the 6th 0:00.
        if (m_Type == kSchedule && area != kAreaResourceCaption && m_dtDrop != PlannerMidnightOf(m_dtDrop)) {
            for (INT_PTR i = 0; i < read.GetSize(); ++i) {
                if (!read[i]->IsAllDay()) continue;
                read[i]->SetAllDay(FALSE);
                read[i]->SetInterval(read[i]->GetStart(), read[i]->GetFinish() + COleDateTimeSpan(1, 0, 0, 0));
            }
        }
        // All are moved by the distance of the drag, which keeps their spacing: picked up at 9:00
        // and dropped at 11:00, each goes two hours later. On a resource caption of the schedule
        // only the resource changes.
        if (internal && !(m_Type == kSchedule && area == kAreaResourceCaption)) {
            OffsetAppointments(read, m_dtDrop - m_pCurrentView->GetCaptureStart(), TRUE);
        }
        const BOOL internalMove = internal && effect == DROPEFFECT_MOVE;
        // Has to be read before QuietNotifications turns the flag off; AddDropped uses it to
        // decide whether the parent hears about each appointment.
        const BOOL told = m_bNotifyParent;
        COleDateTime start, finish;
        // The present selection stays as the fallback if no appointment gets as far as setting its
        // times.
        start = m_pCurrentView->GetSelectionStart();
        finish = m_pCurrentView->GetSelectionEnd();
        {
            // The block ends before the closing messages, so those go out under the parent's old
            // setting.
            const QuietNotifications quiet(*this, internalMove);
            if (internal) {
                // The order matters: occurrences leave the selection first, then the originals are
                // removed, and only then are the appointments read from the drag data added.
                TakeDraggedOccurrencesOutOfSelection(resource);
                if (internalMove) RemoveSelectedAppointments(FALSE, FALSE);
            }
            m_bDropIncomplete =
                !AddDropped(read, internalMove && told, !internalMove, resource, start, finish, dayLike, inHeader);
            if (m_Type == kWeek || m_Type == kMonth || m_Type == kWeekDays) {
                start = PlannerMidnightOf(start);
                finish = PlannerMidnightOf(finish);
            } else {
                // The end of an appointment is the start of the next slot, so a second is taken
                // off: 9:00 to 10:00 selects up to 9:59:59. One without length first gets the
                // view's minimum span.
                if (finish == start) finish = start + m_pCurrentView->GetMinimumSpan();
                finish -= COleDateTimeSpan(0, 0, 0, 1);
            }
            m_pCurrentView->SetCurrentResourceID(resource, FALSE, FALSE);
            m_pCurrentView->SetSelection(start, finish, FALSE);
            ClearAppointmentSelection(FALSE);
            QueryAppointments();
            AdjustLayout(TRUE);
            UpdateCalendarsMarks(nullptr, TRUE);
        }
        // TRUE means that the data could be read and the drop was carried out; appointments that
        // were not taken show in m_bDropIncomplete alone.
        result = TRUE;
        if (m_bNotifyParent) {
            NotifyParent(DAVI_PLANNER_UPDATED_ALL_APPOINTMENTS, 0, 0, TRUE);
            NotifyParent(DAVI_PLANNER_DROP_APPOINTMENTS, 0, 0);
            if (m_pCurrentView->GetCurrentResourceID() != current) NotifyParent(DAVI_PLANNER_RESOURCEID_CHANGED, 0, 0);
        }
    }
    // Reached also when nothing could be read, since BeginDrop has succeeded by then.
    EndDrop(internal, result);
    return result;
}

BOOL CKTPlannerManagerCtrl::DropToDate(COleDataObject* data, DROPEFFECT effect, const COleDateTime& date)
{
    if (m_bReadOnly || !IsCopyOrMove(effect) || m_pCurrentView == nullptr) return FALSE;
    const QueryHold hold(*this);
    const BOOL internal = m_bDragDrop;
    m_bDropIncomplete = FALSE;
    m_dtDrop = date;
    // A refusal of a drop on the calendar only clears the drop date: the
    // planner's own view was never changed, so it needs no new layout.
    const BOOL refusedBefore = m_bDropRefused;
    if (!BeginDrop(internal)) {
        m_bDropRefused = refusedBefore;
        return FALSE;
    }
    BOOL result = FALSE;
    m_pCurrentView->ClearDragFeedback();
    CKTAppointmentArray read;
    if (IsDataAvailable(data)) {
        std::unique_ptr<CFile> file(data->GetFileData(static_cast<CLIPFORMAT>(KTPlannerClipboardFormat())));
        // Read as for a week view whatever view is shown, because the target is a whole day
        // without an hour.
        result = file != nullptr && ReadAppointments(file.get(), read, kWeek, date, 0);
    }
    if (result) {
        const BOOL internalMove = internal && effect == DROPEFFECT_MOVE;
        const BOOL told = m_bNotifyParent;
        {
            const QuietNotifications quiet(*this, internalMove);
            if (internal) {
                // A calendar day names no resource, so the current one stands in.
                TakeDraggedOccurrencesOutOfSelection(GetCurrentResourceID());
                if (internalMove) RemoveSelectedAppointments(FALSE, FALSE);
            }
            COleDateTime start, finish;
            // Resource 0 lets our own appointments keep theirs, while those from outside get the
            // window's current one. Without day areas or a header, all-day appointments stay
            // all-day. The times handed back are not used: SetDate sees to the selection.
            m_bDropIncomplete = !AddDropped(read, internalMove && told, !internalMove, 0, start, finish, FALSE, FALSE);
            ClearAppointmentSelection(FALSE);
            QueryAppointments();
            // Takes the view to the day of the drop, so the user sees where the appointments went.
            SetDate(date, FALSE);
            AdjustLayout(TRUE);
            UpdateCalendarsMarks(nullptr, TRUE);
        }
        if (m_bNotifyParent) {
            NotifyParent(DAVI_PLANNER_UPDATED_ALL_APPOINTMENTS, 0, 0);
            NotifyParent(DAVI_PLANNER_DROP_APPOINTMENTS, 0, 0);
        }
    }
    // Closes the operation with FALSE if the data was missing or could not be read.
    EndDrop(internal, result);
    return result;
}
