// Planner appointments read from arbitrary archive bytes, as a paste or a
// drop hands them over: every object read goes into a storage, which is then
// queried for a month and emptied; the same bytes also go through the
// planner window's payload reader (a count, then the appointments, moved
// onto a target). A damaged archive must end in the archive exception, with
// nothing leaked and no rule running away.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "toolkit/planner/KTAppointment.h"
#include "toolkit/planner/KTAppointmentStorage.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"

namespace {

constexpr int kMaxObjects = 32;

void ReadInto(CKTAppointmentStorage& storage, CArchive& archive)
{
    for (int i = 0; i < kMaxObjects && archive.GetBytesLeft() > 0; ++i) {
        std::unique_ptr<CObject> object(archive.ReadNewObject(RUNTIME_CLASS(CKTAppointment)));
        auto* appointment = static_cast<CKTAppointment*>(object.get());
        if (appointment == nullptr) continue;
        if (storage.Add(appointment)) object.release();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile file;
    file.Write(data, static_cast<UINT>(size));
    file.SeekToBegin();
    CKTAppointmentStorage storage;
    try {
        CArchive archive(&file, CArchive::load);
        ReadInto(storage, archive);
    } catch (CException* error) {
        error->Delete();
    }
    CKTAppointmentArray found;
    storage.Query(found, COleDateTime(2026, 6, 1, 0, 0, 0), COleDateTime(2026, 6, 30, 23, 59, 0));
    for (INT_PTR i = 0; i < found.GetSize(); ++i) {
        if (found[i]->IsRecurrenceClone()) delete found[i];
    }
    storage.RemoveAll();

    static CKTPlannerManagerCtrl planner;
    CMemFile payload;
    payload.Write(data, static_cast<UINT>(size));
    payload.SeekToBegin();
    CKTAppointmentArray pasted;
    if (planner.ReadAppointments(&payload, pasted, CKTPlannerManagerCtrl::kDay, COleDateTime(2026, 6, 3, 10, 0, 0), 3)) {
        for (INT_PTR i = 0; i < pasted.GetSize(); ++i) delete pasted[i];
    }
    return 0;
}
