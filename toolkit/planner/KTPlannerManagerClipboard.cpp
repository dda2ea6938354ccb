// The planner window's clipboard: the appointments' payload (a count and
// archived appointments in the planner's format, with their descriptions
// as plain text beside it), its writer and reader, cut, copy and paste.
#include <cstring>

#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "platform/mfc/CSharedFile.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/planner/KTPlannerArchive.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerStartup.h"

namespace {

// Moves appointments between the selection and the clipboard. Copy archives the selected ones that
// allow it into a memory file and places an exact-size copy of it, with the descriptions as text;
// Cut is that copy followed by removing the selection. Paste reads the clipboard block in place,
// builds new appointments, shifts them to the target time and adds them through AddAppointment.
// While the window has the edit control with this ID, the three commands are sent to that control
// and return FALSE. Cut and Paste run between a SetChangeOperation that may refuse and a closing
// one that reports the result.
constexpr UINT kClipboardEditControlId = 2;
constexpr UINT kInternalErrorString = 16008;
constexpr UINT kClipboardFileGrowth = 4096;
// The owner-display entry placed (empty) beside the payload.
constexpr UINT kOwnerDisplayFormat = 0x0080;

void ShowInternalError()
{
    // If the string cannot be loaded, no message appears at all.
    char text[256] = {};
    if (::LoadStringA(KTGetResourceModule(), kInternalErrorString, text, static_cast<int>(sizeof text)) > 0) {
        AfxMessageBox(text, MB_OK);
    }
}

// A movable block with a copy of the bytes (GMEM_DDESHARE for the clipboard).
HGLOBAL CopyToGlobal(const void* bytes, SIZE_T size)
{
    const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    if (block == nullptr) return nullptr;
    // A block of size 0 cannot be locked, so nothing is copied and the empty block is returned.
    // The caller owns the block until the clipboard accepts it.
    if (void* target = ::GlobalLock(block)) {
        if (size != 0) std::memcpy(target, bytes, size);
        ::GlobalUnlock(block);
    }
    return block;
}

// The earliest start aligned as the view type places appointments.
COleDateTime AlignedEarliest(const CKTAppointmentArray& appointments, int type, int scaleCode)
{
    // The array must hold at least one entry and no nulls; ReadAppointments makes sure of both
    // before calling.
    COleDateTime earliest = appointments[0]->GetStart();
    for (INT_PTR i = 1; i < appointments.GetSize(); ++i) {
        if (appointments[i]->GetStart() < earliest) earliest = appointments[i]->GetStart();
    }
    const COleDateTime day = PlannerMidnightOf(earliest);
    if (CKTPlannerManagerCtrl::IsDayType(type)) {
        int minute = 0;
        if (scaleCode != 0) {
            const int step = CKTPlannerView::GetTimeDeltaInMinutes(scaleCode);
            // Rounds down to the time scale: a start at 10:47 with a step of 30 gives 47 / 30 * 30
            // = 30, so 10:30. With scale code 0 the minutes are dropped and it is 10:00.
            minute = earliest.GetMinute() / step * step;
        }
        return day + COleDateTimeSpan(0, earliest.GetHour(), minute, 0);
    }
    // Measuring from midnight keeps the time of day. An earliest start on the 3rd at 10:47 with
    // midnight of the 7th as target moves by four days, to the 7th at 10:47.
    if (type == CKTPlannerManagerCtrl::kWeek || type == CKTPlannerManagerCtrl::kMonth) return day;
    return earliest;
}

}  // namespace

BOOL CKTPlannerManagerCtrl::IsDataAvailable(COleDataObject* data)
{
    return data != nullptr && data->IsDataAvailable(static_cast<CLIPFORMAT>(KTPlannerClipboardFormat()));
}

void CKTPlannerManagerCtrl::DeleteAppointments(CKTAppointmentArray& appointments)
{
    // For arrays that own their appointments, such as freshly read ones, and not for the shown
    // array, whose stored entries belong to the storage.
    for (INT_PTR i = 0; i < appointments.GetSize(); ++i) delete appointments[i];
    appointments.RemoveAll();
}

// ---- the payload ----

BOOL CKTPlannerManagerCtrl::WriteSelectedAppointments(CFile* file) const
{
    if (file == nullptr) return FALSE;
    // Gathered first because the count is written ahead of the appointments.
    CKTAppointmentArray copied;
    for (POSITION position = m_lsSelectedApps.GetHeadPosition(); position != nullptr;) {
        CKTAppointment* appointment = m_lsSelectedApps.GetNext(position);
        if (appointment != nullptr && appointment->CanCopy()) copied.Add(appointment);
    }
    try {
        CArchive archive(file, CArchive::store);
        // With nothing to copy the file stays empty, without even a count, and the method returns
        // FALSE.
        if (!copied.IsEmpty()) {
            archive << static_cast<LONG>(copied.GetSize());
            for (INT_PTR i = 0; i < copied.GetSize(); ++i) archive.WriteObject(copied[i]);
        }
        // Closing flushes the archive's buffer, so a write that fails this late is still caught
        // below.
        archive.Close();
    } catch (CException* error) {
        error->Delete();
        return FALSE;
    }
    return copied.IsEmpty() ? FALSE : TRUE;
}

BOOL CKTPlannerManagerCtrl::ReadAppointments(CFile* file, CKTAppointmentArray& appointments, int type,
                                             const COleDateTime& target, int scaleCode)
{
    // Reads everything or nothing. On TRUE the array's old pointers are replaced by new
    // appointments that the caller must store or delete; the old ones are not deleted here.
    if (file == nullptr) return FALSE;
    CKTAppointmentArray read;
    try {
        CArchive archive(file, CArchive::load);
        LONG count = 0;
        archive >> count;
        if (count <= 0) return FALSE;
        for (LONG i = 0; i < count; ++i) {
            // Only new objects: a reference back to one read already would
            // hand the same appointment over twice. A null entry inside the
            // count means the payload is not what its writer wrote.
            CObject* object = archive.ReadNewObject(RUNTIME_CLASS(CKTAppointment));
            auto* appointment = dynamic_cast<CKTAppointment*>(object);
            if (appointment == nullptr) {
                // An object of another class is not in the array yet, so it is deleted here; the
                // catch below frees just the appointments already gathered.
                delete object;
                PlannerThrowBadArchive();
            }
            read.Add(appointment);
        }
        // The writer ends with the last appointment: bytes after it are damage.
        if (archive.GetBytesLeft() != 0) PlannerThrowBadArchive();
        archive.Close();
    } catch (CException* error) {
        error->Delete();
        DeleteAppointments(read);
        appointments.RemoveAll();
        return FALSE;
    }
    appointments.RemoveAll();
    // Only pointers are copied, and the local array does not delete its objects when it goes, so
    // ownership passes to the caller's array.
    appointments.Append(read);
    if (appointments.IsEmpty()) return FALSE;
    // An invalid or zero target keeps the times as they were written.
    if (target.GetStatus() == COleDateTime::valid && target != COleDateTime(0.0)) {
        // One span moves them all, so the gaps between them stay. With an earliest start of 10:47
        // aligned to 10:30 and a target of 14:00, everything moves by 3:30 and the first starts at
        // 14:17.
        OffsetAppointments(appointments, target - AlignedEarliest(appointments, type, scaleCode), TRUE);
    }
    return TRUE;
}

// ---- clipboard commands ----

BOOL CKTPlannerManagerCtrl::IsCopyEnabled() const
{
    if (GetSafeHwnd() != nullptr && ::GetDlgItem(GetSafeHwnd(), kClipboardEditControlId) != nullptr) return TRUE;
    // A selection is enough to enable the command, even if no entry in it allows copying; Copy
    // then returns FALSE.
    return KTPlannerClipboardFormat() != 0 && !m_lsSelectedApps.IsEmpty();
}

BOOL CKTPlannerManagerCtrl::IsCutEnabled() const { return IsCopyEnabled() && !m_bReadOnly; }

BOOL CKTPlannerManagerCtrl::IsPasteEnabled() const
{
    if (m_bReadOnly) return FALSE;
    if (GetSafeHwnd() != nullptr && ::GetDlgItem(GetSafeHwnd(), kClipboardEditControlId) != nullptr) {
        // The edit control takes plain text, while the planner takes its own format.
        return ::IsClipboardFormatAvailable(CF_TEXT);
    }
    return ::IsClipboardFormatAvailable(KTPlannerClipboardFormat());
}

BOOL CKTPlannerManagerCtrl::Copy()
{
    if (GetSafeHwnd() != nullptr) {
        if (const HWND edit = ::GetDlgItem(GetSafeHwnd(), kClipboardEditControlId)) {
            ::SendMessageA(edit, WM_COPY, 0, 0);
            // FALSE here means that no appointments were copied, whatever the edit control did.
            return FALSE;
        }
    }
    if (!IsCopyEnabled()) return FALSE;
    CWnd* main = AfxGetMainWnd();
    // Emptying the clipboard makes the window given here its owner; placing data needs one, so the
    // planner's window stands in when there is no main window.
    if (!::OpenClipboard(main != nullptr ? main->GetSafeHwnd() : GetSafeHwnd())) return FALSE;
    if (!::EmptyClipboard()) {
        ::CloseClipboard();
        return FALSE;
    }
    BOOL placed = FALSE;
    BOOL written = FALSE;
    try {
        CSharedFile file(GMEM_MOVEABLE, kClipboardFileGrowth);
        written = WriteSelectedAppointments(&file);
        CString text;
        for (POSITION position = m_lsSelectedApps.GetHeadPosition(); position != nullptr;) {
            const CKTAppointment* appointment = m_lsSelectedApps.GetNext(position);
            if (appointment == nullptr || !appointment->CanCopy()) continue;
            const CString description = appointment->GetClipboardText();
            // The line break goes between texts that are not empty: A, an empty one and B give A,
            // a break, B.
            if (!text.IsEmpty() && !description.IsEmpty()) text += "\r\n";
            text += description;
        }
        // The length is taken before the memory is detached from the file. The file's block grows
        // in steps and may be larger than what was written, so just this many bytes are copied.
        const SIZE_T size = static_cast<SIZE_T>(file.GetLength());
        const HGLOBAL memory = file.Detach();
        const void* bytes = memory != nullptr ? ::GlobalLock(memory) : nullptr;
        const HGLOBAL payload = CopyToGlobal(bytes, bytes != nullptr ? size : 0);
        if (memory != nullptr) {
            ::GlobalUnlock(memory);
            ::GlobalFree(memory);
        }
        // Once accepted, the block belongs to the system and must not be freed; it is freed below
        // only if the clipboard refused it.
        if (payload != nullptr && ::SetClipboardData(KTPlannerClipboardFormat(), payload) != nullptr) {
            placed = TRUE;
            ::SetClipboardData(kOwnerDisplayFormat, nullptr);
            // One byte more than the length takes the closing zero that CF_TEXT requires.
            const HGLOBAL plain = text.IsEmpty() ? nullptr : CopyToGlobal(text.GetString(), text.GetLength() + 1);
            ::SetClipboardData(CF_TEXT, plain);
        } else if (payload != nullptr) {
            ::GlobalFree(payload);
        }
    } catch (CException* error) {
        error->Delete();
        ShowInternalError();
        placed = FALSE;
    }
    ::CloseClipboard();
    // An empty payload is placed all the same, but nothing was copied.
    return placed && written;
}

BOOL CKTPlannerManagerCtrl::Cut()
{
    if (GetSafeHwnd() != nullptr) {
        if (const HWND edit = ::GetDlgItem(GetSafeHwnd(), kClipboardEditControlId)) {
            ::SendMessageA(edit, WM_CUT, 0, 0);
            return FALSE;
        }
    }
    // After SetChangeOperation agrees there is no return before the closing call below, so the
    // operation does not stay open.
    if (!IsCutEnabled() || !SetChangeOperation(kCut)) return FALSE;
    const QueryHold hold(*this);
    const BOOL copied = Copy();
    if (copied) {
        // Only what the copy wrote goes.
        CKTAppointmentList kept;
        // Collected in a list of their own first, because deselecting changes the list being
        // walked.
        for (POSITION position = m_lsSelectedApps.GetHeadPosition(); position != nullptr;) {
            CKTAppointment* appointment = m_lsSelectedApps.GetNext(position);
            if (appointment != nullptr && !appointment->CanCopy()) kept.AddTail(appointment);
        }
        for (POSITION position = kept.GetHeadPosition(); position != nullptr;) {
            SelectAppointment(kept.GetNext(position), FALSE, FALSE);
        }
        // The parent is still asked about each removal and may refuse, so a cut that returns TRUE
        // can leave some copied appointments in place.
        RemoveSelectedAppointments(TRUE, TRUE);
    }
    SetChangeOperation(kNoOperation, copied);
    return copied;
}

BOOL CKTPlannerManagerCtrl::Paste(const COleDateTime& date)
{
    if (GetSafeHwnd() != nullptr) {
        if (const HWND edit = ::GetDlgItem(GetSafeHwnd(), kClipboardEditControlId)) {
            ::SendMessageA(edit, WM_PASTE, 0, 0);
            return FALSE;
        }
    }
    if (!IsPasteEnabled() || !SetChangeOperation(kPaste)) return FALSE;
    const QueryHold hold(*this);
    BOOL pasted = FALSE;
    CWnd* main = AfxGetMainWnd();
    if (::OpenClipboard(main != nullptr ? main->GetSafeHwnd() : GetSafeHwnd())) {
        try {
            const HGLOBAL data = ::GetClipboardData(KTPlannerClipboardFormat());
            auto* bytes = data != nullptr ? static_cast<BYTE*>(::GlobalLock(data)) : nullptr;
            if (bytes != nullptr) {
                // The file reads straight from the locked block without a copy, so the block stays
                // locked until the paste is over. It belongs to the clipboard and is not freed.
                CMemFile file(bytes, static_cast<UINT>(::GlobalSize(data)));
                COleDateTime target = date;
                // A date of zero stands for the start of the view's selection.
                if (target == COleDateTime(0.0) && m_pCurrentView != nullptr) {
                    target = m_pCurrentView->GetSelectionStart();
                }
                try {
                    pasted = PasteFromFile(&file, target);
                } catch (...) {
                    // The block stays the clipboard's: it leaves unlocked.
                    ::GlobalUnlock(data);
                    throw;
                }
                ::GlobalUnlock(data);
                // Refreshed once for the whole paste, since the appointments are added without a
                // query.
                if (pasted) UpdateCalendarsMarks(nullptr, TRUE);
            }
        } catch (CException* error) {
            error->Delete();
            ShowInternalError();
        }
        ::CloseClipboard();
    }
    SetChangeOperation(kNoOperation, pasted);
    return pasted;
}

BOOL CKTPlannerManagerCtrl::PasteFromFile(CFile* file, const COleDateTime& target)
{
    if (m_pCurrentView == nullptr) return FALSE;
    const QueryHold hold(*this);
    const BOOL dayKind = IsDayType(m_Type);
    CKTAppointmentArray read;
    // The time scale matters to the day kinds alone; the others pass 0.
    if (!ReadAppointments(file, read, m_Type, target, dayKind ? GetTimeDelta() : 0)) return FALSE;
    BOOL allDay = FALSE;
    INT_PTR next = 0;
    try {
        for (; next < read.GetSize(); ++next) {
            CKTAppointment* appointment = read[next];
            // A pasted occurrence becomes an appointment of its own. If it still counted as a
            // clone, RetireClones would take it for a query result and delete it.
            if (appointment->IsRecurrenceClone()) appointment->RemoveRecurrence();
            appointment->SetResourceID(0);
            // A refused appointment is deleted and the rest go on, so TRUE says that the payload
            // was read, not that every appointment was added.
            if (!AddAppointment(appointment, FALSE, FALSE)) {
                delete appointment;
                continue;
            }
            if (dayKind && IsInAllDayArea(appointment)) allDay = TRUE;
        }
    } catch (...) {
        // The storage failed on one: it and those after it are nobody's.
        for (INT_PTR i = next; i < read.GetSize(); ++i) delete read[i];
        throw;
    }
    // During a drag and drop the selection, the shown set and the layout are left as they are
    // here.
    if (!m_bDragDrop) {
        ClearAppointmentSelection(FALSE);
        QueryAppointments();
        Relayout(dayKind && allDay, TRUE);
    }
    return TRUE;
}
