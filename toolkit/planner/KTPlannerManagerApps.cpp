// The planner window's appointments: adding, updating, removing, the
// shown (queried) set and the selection.
#include <algorithm>

#include "platform/afxwin/CWeakWnd.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/planner/KTAppointmentBaseMultiStorage.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerMessages.h"
#include "toolkit/planner/print/KTPlannerPrint.h"

namespace {

// Keeps the shown array, the selection and the storage in step while appointments are added,
// changed, removed or queried. A change asks the parent first, then goes to the storage, and after
// that the shown array is queried again or sorted, the view lays out, and linked calendars get new
// marks. Stored appointments belong to the storage, while recurrence clones in the shown array
// belong to the planner and are deleted through a retired list. An open QueryHold delays that
// deletion, so a method can go on using a clone after a query has replaced it. Selection entries
// are plain pointers and have to leave the list before their appointments go.
constexpr LRESULT kRefused = -1;
// The parent's answer to a removal notice that takes the whole series instead of the one
// occurrence.
constexpr LRESULT kWholeSeries = 1;

}  // namespace

// ---- holding query results ----

CKTPlannerManagerCtrl::QueryHold::QueryHold(CKTPlannerManagerCtrl& planner) : m_planner(planner)
{
    // Holds nest, since methods that open one call others that do too. In a paste the count goes
    // 1, 2, 3 and back, and the clones stay until it reaches 0.
    ++m_planner.m_nQueryHolds;
}

CKTPlannerManagerCtrl::QueryHold::~QueryHold()
{
    if (--m_planner.m_nQueryHolds == 0) m_planner.FreeRetired();
}

// Empties the array and moves its clones to the retired list. Other entries are just dropped from
// the array, because the storage still owns them.
void CKTPlannerManagerCtrl::RetireClones(CKTAppointmentArray& appointments)
{
    for (INT_PTR i = 0; i < appointments.GetSize(); ++i) {
        if (appointments[i] != nullptr && appointments[i]->IsRecurrenceClone()) m_arRetiredApps.Add(appointments[i]);
    }
    appointments.RemoveAll();
    // With no hold open the clones are deleted at once, so a caller that needs a clone after a
    // query must open a QueryHold first.
    if (m_nQueryHolds == 0) FreeRetired();
}

void CKTPlannerManagerCtrl::FreeRetired()
{
    for (INT_PTR i = 0; i < m_arRetiredApps.GetSize(); ++i) delete m_arRetiredApps[i];
    m_arRetiredApps.RemoveAll();
}

// ---- helpers ----

BOOL CKTPlannerManagerCtrl::IsCrossMidnight() const
{
    return GetSafeHwnd() != nullptr && m_pCurrentView != nullptr && m_pCurrentView->IsMultiDayAcrossMidnight();
}

BOOL CKTPlannerManagerCtrl::IsAllDayType() const
{
    return m_Type == kDay || m_Type == kWorkWeek || m_Type == kMulti || m_Type == kSchedule;
}

BOOL CKTPlannerManagerCtrl::IsInAllDayArea(const CKTAppointment* appointment) const
{
    return appointment != nullptr && appointment->IsLong(IsCrossMidnight());
}

// A complete layout is asked for when the all-day area may have changed; otherwise placing the
// appointments again is enough. The layout gets FALSE for its own redraw, so the window is painted
// once, at the end.
void CKTPlannerManagerCtrl::Relayout(BOOL complete, BOOL redraw)
{
    if (!redraw || GetSafeHwnd() == nullptr || m_pCurrentView == nullptr) return;
    if (complete) {
        m_pCurrentView->AdjustLayout(FALSE);
    } else {
        m_pCurrentView->AdjustAppointments();
    }
    RedrawNow();
}

// The slot is set to null, not removed, so the other entries keep their index. Loops over the
// shown array therefore have to test for null.
void CKTPlannerManagerCtrl::ForgetQueryEntry(const CKTAppointment* appointment)
{
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i) {
        if (m_arQueryApps[i] == appointment) m_arQueryApps[i] = nullptr;
    }
}

// ---- changes ----

BOOL CKTPlannerManagerCtrl::AddAppointment(CKTAppointment* appointment, BOOL query, BOOL redraw)
{
    // On FALSE the appointment still belongs to the caller, and PasteFromFile deletes it in that
    // case. On TRUE the storage has it.
    if (appointment == nullptr) return FALSE;
    const QueryHold hold(*this);
    if (m_bNotifyParent && NotifyParent(DAVI_PLANNER_ADD_APPOINTMENT, 0, reinterpret_cast<LPARAM>(appointment)) ==
                               kRefused) {
        return FALSE;
    }
    // A resource ID of 0 means not assigned yet; PasteFromFile sets 0 on purpose to get the
    // current resource here.
    if (appointment->GetResourceID() == 0) appointment->SetResourceID(GetCurrentResourceID());
    const BOOL allDay = IsInAllDayArea(appointment);
    if (!m_pAppsStorage->Add(appointment)) return FALSE;
    if (query) QueryAppointments();
    Relayout(allDay && IsAllDayType(), redraw);
    // A caller adding several appointments passes FALSE for the query and refreshes the marks once
    // itself, as Paste does.
    if (query) UpdateCalendarsMarks(nullptr, TRUE);
    return TRUE;
}

BOOL CKTPlannerManagerCtrl::UpdateAppointment(CKTAppointment* appointment, const COleDateTime& oldStart, BOOL query,
                                              BOOL redraw)
{
    if (appointment == nullptr) return FALSE;
    // The appointment may be a clone that the query below retires; the hold keeps it readable
    // until the method returns.
    const QueryHold hold(*this);
    const BOOL occurrence = appointment->IsRecurrenceClone();
    const LPARAM asParam = reinterpret_cast<LPARAM>(appointment);
    if (m_bNotifyParent && NotifyParent(DAVI_PLANNER_BEFORE_UPDATE_APPOINTMENT, 0, asParam) == kRefused) return FALSE;
    if (!m_pAppsStorage->Update(appointment, oldStart)) return FALSE;
    // An occurrence is reported as 0 when a query follows, because that query retires the clone
    // and the parent would be left with a dying pointer. Without a query the clone stays shown and
    // its pointer is passed.
    if (m_bNotifyParent) NotifyParent(DAVI_PLANNER_UPDATE_APPOINTMENT, 0, occurrence && query ? 0 : asParam);
    if (query) {
        QueryAppointments();
    } else {
        // The same entries stay shown, but a changed start or finish can alter their order, so
        // they are sorted before the view places them.
        SortShownAppointments();
        if (GetSafeHwnd() != nullptr && m_pCurrentView != nullptr) m_pCurrentView->AdjustAppointments();
    }
    if (redraw && GetSafeHwnd() != nullptr) {
        // After a query the new entries are placed only here, so a caller passing query TRUE and
        // redraw FALSE has to see to the layout itself. Without a query the view has placed them
        // above.
        if (query && m_pCurrentView != nullptr) m_pCurrentView->AdjustAppointments();
        RedrawNow();
    }
    if (m_bNotifyParent) NotifyParent(DAVI_PLANNER_UPDATED_ALL_APPOINTMENTS, 0, 0, TRUE);
    if (query) UpdateCalendarsMarks(nullptr, TRUE);
    return TRUE;
}

// Asks the parent about the selected appointments one by one. A refusal keeps the appointment, the
// whole-series answer removes the series an occurrence comes from, and other answers remove the
// appointment itself.
void CKTPlannerManagerCtrl::RemoveSelectedAppointments(BOOL query, BOOL redraw)
{
    const QueryHold hold(*this);
    // Recurrence IDs whose series was removed as a whole. With three occurrences of one series
    // selected, a whole-series answer to the first means the parent is not asked about the other
    // two.
    CArray<DWORD, DWORD> handled;
    auto isHandled = [&handled](DWORD id) {
        for (INT_PTR i = 0; i < handled.GetSize(); ++i) {
            if (handled[i] == id) return TRUE;
        }
        return FALSE;
    };
    BOOL complete = FALSE;
    CKTAppointmentList kept;
    for (POSITION position = m_lsSelectedApps.GetHeadPosition(); position != nullptr;) {
        CKTAppointment* appointment = m_lsSelectedApps.GetNext(position);
        if (appointment == nullptr) continue;
        // Worked out before the removal, while the appointment can still be read.
        if (!complete) complete = IsInAllDayArea(appointment) && IsAllDayType();
        CKTAppointment* removed = appointment;
        const BOOL occurrence = appointment->IsRecurrenceClone();
        if (!(occurrence && isHandled(appointment->GetRecurrenceID())) && m_bNotifyParent) {
            const LRESULT answer =
                NotifyParent(DAVI_PLANNER_REMOVE_APPOINTMENT, 0, reinterpret_cast<LPARAM>(appointment));
            if (answer == kRefused) {
                kept.AddTail(appointment);
                continue;
            }
            if (answer == kWholeSeries && occurrence) {
                CKTAppointment* series = GetRecurrence(appointment->GetRecurrenceID());
                if (series != nullptr) {
                    removed = series;
                    // The series' own appointment may lie in the all-day area even if the selected
                    // occurrence does not.
                    if (!complete) complete = IsInAllDayArea(series) && IsAllDayType();
                    handled.Add(appointment->GetRecurrenceID());
                }
            }
        }
        // The shown array and the printer let go before the storage removes the appointment, so
        // neither is left pointing at it.
        ForgetQueryEntry(removed);
        if (m_pPrinter != nullptr) m_pPrinter->ForgetAppointment(removed);
        if (removed == appointment) appointment->SetSelected(FALSE);
        // SelectAppointment compares this counter before and after its notice to learn whether
        // something was removed meanwhile.
        ++m_nRemovals;
        m_pAppsStorage->Remove(removed);
    }
    // Occurrences of a removed series that were not selected are still in the shown array. If one
    // of them is in the all-day area, that area changes too and needs the complete layout.
    if (!complete && handled.GetSize() > 0) {
        for (INT_PTR i = 0; i < m_arQueryApps.GetSize() && !complete; ++i) {
            const CKTAppointment* shown = m_arQueryApps[i];
            complete = shown != nullptr && shown->IsRecurrenceClone() && isHandled(shown->GetRecurrenceID()) &&
                       IsInAllDayArea(shown) && IsAllDayType();
        }
    }
    // The list still points at removed appointments, so it is rebuilt from the refused ones before
    // the query walks it to clear the selection.
    m_lsSelectedApps.RemoveAll();
    m_lsSelectedApps.AddTail(&kept);
    if (query) {
        QueryAppointments();
        // What the owner kept stays selected.
        if (!kept.IsEmpty()) RestoreAppointmentSelection(kept, FALSE);
    }
    Relayout(complete, redraw);
    if (query) UpdateCalendarsMarks(nullptr, TRUE);
}

BOOL CKTPlannerManagerCtrl::RemoveAllAppointments(BOOL redraw)
{
    const QueryHold hold(*this);
    // Read before the storage is emptied, so that the parent is not told of a removal when there
    // was nothing to remove.
    const BOOL wasEmpty = m_pAppsStorage->IsEmpty();
    // The shown array goes first, while its entries can still be asked whether they are clones.
    ClearQuery();
    if (m_pPrinter != nullptr) m_pPrinter->ForgetAppointment(nullptr);
    ++m_nRemovals;
    if (!m_pAppsStorage->RemoveAll()) return FALSE;
    m_lsSelectedApps.RemoveAll();
    if (redraw) RedrawNow();
    if (m_bNotifyParent && !wasEmpty) NotifyParent(DAVI_PLANNER_REMOVE_ALL_APPOINTMENTS, 0, 0);
    UpdateCalendarsMarks(nullptr, TRUE);
    return TRUE;
}

// ---- the shown set ----

void CKTPlannerManagerCtrl::QueryAppointments()
{
    if (m_pCurrentView == nullptr) return;
    const QueryHold hold(*this);
    const COleDateTime first = m_pCurrentView->GetDateStart();
    const COleDateTime last = m_pCurrentView->GetDateEnd();
    // The selection is cleared before the clones are retired, so the parent gets its deselect
    // notices while the appointments are still shown.
    ClearAppointmentSelection(FALSE);
    ClearQuery();
    QueryAppointments(m_arQueryApps, first, last);
}

void CKTPlannerManagerCtrl::QueryAppointments(CKTAppointmentArray& appointments, const COleDateTime& from,
                                              const COleDateTime& to)
{
    // Fills the caller's array for the range without touching the shown set or the selection.
    // Clones put into it are the caller's to retire or delete.
    m_pAppsStorage->Query(appointments, from, to);
    const int mode = m_pCurrentView != nullptr ? m_pCurrentView->GetAppointmentSortMode() : 1;
    const BOOL crossMidnight = m_pCurrentView != nullptr && m_pCurrentView->IsMultiDayAcrossMidnight();
    // Mode 1 without days crossing midnight takes the storage's order as it comes; other cases are
    // sorted here.
    if (mode != 1 || crossMidnight) {
        CKTAppointment::SortAppointments(appointments, appointments.GetSize(), mode, crossMidnight);
    }
}

void CKTPlannerManagerCtrl::ClearQuery()
{
    if (m_pCurrentView != nullptr) {
        // Editing and mouse capture may refer to an appointment that is about to leave the array,
        // so both end first.
        m_pCurrentView->EndEditing();
        if (m_pCurrentView->GetCapturedAppointment() != nullptr) {
            m_pCurrentView->CancelCapture();
            // The system capture is released only if this window holds it; another window may have
            // taken it since.
            if (m_bCaptured && GetSafeHwnd() != nullptr && ::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
            m_bCaptured = FALSE;
        }
    }
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i) {
        // Clones leave the selection because they are about to be deleted. Stored appointments
        // stay selected, as their pointers remain good.
        if (m_arQueryApps[i] == nullptr || !m_arQueryApps[i]->IsRecurrenceClone()) continue;
        const POSITION selected = m_lsSelectedApps.Find(m_arQueryApps[i]);
        if (selected != nullptr) m_lsSelectedApps.RemoveAt(selected);
    }
    RetireClones(m_arQueryApps);
}

CKTAppointment* CKTPlannerManagerCtrl::GetQueryAppointment(INT_PTR index) const
{
    // The index counts from 1, like the child IDs sent to accessibility below: with 5 entries 1 to
    // 5 are accepted, while 0 and 6 give null. A slot emptied by ForgetQueryEntry gives null as
    // well.
    if (index < 1 || index > m_arQueryApps.GetSize()) return nullptr;
    return m_arQueryApps[index - 1];
}

// ---- selection ----

void CKTPlannerManagerCtrl::SelectAppointment(CKTAppointment* appointment, BOOL select, BOOL redraw)
{
    if (appointment == nullptr) return;
    const INT_PTR before = m_lsSelectedApps.GetCount();
    const POSITION position = m_lsSelectedApps.Find(appointment);
    // An appointment already in the wanted state causes no notice and no second entry in the list.
    if ((position != nullptr) == (select != FALSE)) return;
    const LPARAM asParam = reinterpret_cast<LPARAM>(appointment);
    // The owner hears of it first and may delete this planner (it stays
    // until the call ends) or remove the appointment (then nothing is selected).
    const CWndInUse inUse(this);
    const int removals = m_nRemovals;
    if (m_bNotifyParent && NotifyParent(DAVI_PLANNER_BEFORE_SELECT_APPOINTMENT, select, asParam) != 0) return;
    // The counter does not tell which appointment went, so removal of a different one stops the
    // selection too. It also protects the list position found above, which a removal could have
    // made stale.
    if (removals != m_nRemovals) return;
    appointment->SetSelected(select);
    if (select) {
        m_lsSelectedApps.AddTail(appointment);
    } else {
        m_lsSelectedApps.RemoveAt(position);
    }
    if (m_bNotifyParent) NotifyParent(DAVI_PLANNER_SELECT_APPOINTMENT, select, asParam);
    if (globalData.bAccessibility && GetSafeHwnd() != nullptr) {
        for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i) {
            if (m_arQueryApps[i] == appointment) {
                globalData.NotifyWinEvent(EVENT_OBJECT_FOCUS, GetSafeHwnd(), OBJID_CLIENT, static_cast<LONG>(i + 1));
                break;
            }
        }
    }
    if (redraw && before != m_lsSelectedApps.GetCount()) RedrawNow();
}

void CKTPlannerManagerCtrl::ClearAppointmentSelection(BOOL redraw)
{
    if (m_lsSelectedApps.IsEmpty()) return;
    while (!m_lsSelectedApps.IsEmpty()) {
        // The entry leaves the list before the parent is told, and the loop looks at the list
        // afresh every round, so a parent that changes the selection in its handler does not upset
        // the walk.
        CKTAppointment* appointment = m_lsSelectedApps.RemoveTail();
        if (appointment == nullptr) continue;
        appointment->SetSelected(FALSE);
        if (m_bNotifyParent) NotifyParent(DAVI_PLANNER_SELECT_APPOINTMENT, 0, reinterpret_cast<LPARAM>(appointment));
    }
    if (redraw) RedrawNow();
}

void CKTPlannerManagerCtrl::RestoreAppointmentSelection(const CKTAppointmentList& appointments, BOOL redraw)
{
    // The list passed in must not be the planner's own selection, which is emptied here before the
    // list is read.
    ClearAppointmentSelection(FALSE);
    if (appointments.IsEmpty()) return;
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i) {
        CKTAppointment* shown = m_arQueryApps[i];
        // Entries are matched by pointer against the shown array, so what is no longer shown is
        // not selected. The new selection follows the shown order, and the parent is asked and
        // told as for a fresh selection.
        if (shown != nullptr && appointments.Find(shown) != nullptr) SelectAppointment(shown, TRUE, FALSE);
    }
    if (redraw && !m_lsSelectedApps.IsEmpty()) RedrawNow();
}

CKTAppointment* CKTPlannerManagerCtrl::GetNextSelectedAppointment(POSITION& position) const
{
    // The position must not be null on entry; it moves on to the next entry and becomes null after
    // the last.
    return m_lsSelectedApps.GetNext(position);
}

BOOL CKTPlannerManagerCtrl::EnsureVisible(const CKTAppointment* appointment, BOOL redraw)
{
    if (appointment == nullptr || m_pCurrentView == nullptr) return FALSE;
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i) {
        if (m_arQueryApps[i] == appointment) return m_pCurrentView->EnsureVisible(appointment, redraw);
    }
    return FALSE;
}

void CKTPlannerManagerCtrl::SortShownAppointments()
{
    CKTAppointment** first = m_arQueryApps.GetData();
    CKTAppointment** end = first + m_arQueryApps.GetSize();
    // Empty slots go to the end and only the part before them is sorted. For example A, null, B
    // becomes A, B, null, and two entries are sorted.
    CKTAppointment** nulls =
        std::stable_partition(first, end, [](const CKTAppointment* appointment) { return appointment != nullptr; });
    const int mode = m_pCurrentView != nullptr ? m_pCurrentView->GetAppointmentSortMode() : 1;
    CKTAppointment::SortAppointments(m_arQueryApps, nulls - first, mode, IsCrossMidnight());
}

CKTAppointment* CKTPlannerManagerCtrl::GetRecurrence(DWORD recurrenceID) const
{
    if (!m_bMultiResourceStorage) return m_pAppsStorage->GetRecurrence(recurrenceID);
    auto* storage = static_cast<CKTAppointmentBaseMultiStorage*>(m_pAppsStorage);
    const UINT current = storage->GetCurrentResourceID();
    if (current != 0) return storage->GetRecurrence(recurrenceID);
    // A storage with no current resource borrows the planner's for the lookup and gets its 0 back
    // afterwards, so the caller sees no change in it.
    storage->SetCurrentResourceID(GetCurrentResourceID());
    CKTAppointment* series = storage->GetRecurrence(recurrenceID);
    storage->SetCurrentResourceID(current);
    return series;
}

void CKTPlannerManagerCtrl::OffsetAppointments(CKTAppointmentArray& appointments, const COleDateTimeSpan& span,
                                               BOOL add)
{
    // An invalid span changes nothing. Otherwise start and finish move together, which keeps the
    // duration.
    if (appointments.IsEmpty() || span.GetStatus() != COleDateTimeSpan::valid) return;
    for (INT_PTR i = 0; i < appointments.GetSize(); ++i) {
        CKTAppointment* appointment = appointments[i];
        if (appointment == nullptr) continue;
        if (add) {
            appointment->SetInterval(appointment->GetStart() + span, appointment->GetFinish() + span);
        } else {
            appointment->SetInterval(appointment->GetStart() - span, appointment->GetFinish() - span);
        }
    }
}
