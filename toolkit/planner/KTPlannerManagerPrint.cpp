// The planner window's printing entry: the print object of a job, made
// for the current view, filled from the view's settings, printed and
// discarded.
#include <memory>

#include "toolkit/planner/KTAppointmentBaseMultiStorage.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/print/KTPlannerPrintDay.h"
#include "toolkit/planner/print/KTPlannerPrintDual.h"
#include "toolkit/planner/print/KTPlannerPrintMonth.h"
#include "toolkit/planner/print/KTPlannerPrintWeek.h"

void CKTPlannerManagerCtrl::OnPrint(CDC* dc, CPrintInfo* info)
{
    if (m_pPrinter != nullptr) m_pPrinter->OnPrint(dc, info);
}

// Picks the print class, makes the object and lets it prepare the job. A given class counts only
// if it derives from CKTPlannerPrint; otherwise the planner's type decides.
void CKTPlannerManagerCtrl::CreatePrinter(CPrintInfo* info, CRuntimeClass* printClass)
{
    if (printClass == nullptr || !printClass->IsDerivedFrom(RUNTIME_CLASS(CKTPlannerPrint))) {
        switch (m_Type) {
        case kDay:
        case kMulti:
        case kSchedule:
            // One shown day prints with the day class, any other duration with the dual one.
            printClass = GetViewDuration() == 1 ? RUNTIME_CLASS(CKTPlannerPrintDay) : RUNTIME_CLASS(CKTPlannerPrintDual);
            break;
        case kWorkWeek:
        case kWeek:
        case kWeekDays:
            printClass = RUNTIME_CLASS(CKTPlannerPrintWeek);
            break;
        case kMonth:
            printClass = RUNTIME_CLASS(CKTPlannerPrintMonth);
            break;
        default:
            // A type without a print class leaves m_pPrinter as it was, so callers have to test
            // it.
            return;
        }
    }
    auto* made = dynamic_cast<CKTPlannerPrint*>(printClass->CreateObject());
    if (made == nullptr) return;
    // The previous object goes only once its replacement exists.
    delete m_pPrinter;
    m_pPrinter = made;
    m_pPrinter->OnPreparePrinting(info);
}

// Makes the print object if preparing the job has not done so already; printClass is ignored when
// one exists.
void CKTPlannerManagerCtrl::BeginPrinting(CDC* dc, CPrintInfo* info, CRuntimeClass* printClass)
{
    if (m_pPrinter == nullptr) CreatePrinter(info, printClass);
    if (m_pPrinter == nullptr) return;
    auto* multi = m_bMultiResourceStorage ? dynamic_cast<CKTAppointmentBaseMultiStorage*>(m_pAppsStorage) : nullptr;
    const UINT savedResource = multi != nullptr ? multi->GetCurrentResourceID() : 0;
    // The storage is switched to this planner's resource while the print object begins its job,
    // and put back afterwards.
    if (multi != nullptr) multi->SetCurrentResourceID(GetCurrentResourceID());

    const CRuntimeClass* made = m_pPrinter->GetRuntimeClass();
    // The comparison is for the exact class, so a class derived from one of these keeps -1 and
    // takes its settings from the current view. The same happens when the planner has no view of
    // the matching type.
    int type = -1;
    if (made == RUNTIME_CLASS(CKTPlannerPrintDay) || made == RUNTIME_CLASS(CKTPlannerPrintDual)) {
        type = kDay;
    } else if (made == RUNTIME_CLASS(CKTPlannerPrintWeek)) {
        type = kWeek;
    } else if (made == RUNTIME_CLASS(CKTPlannerPrintMonth)) {
        type = kMonth;
    }
    const CKTPlannerView* view = type >= 0 && GetView(type) != nullptr ? GetView(type) : m_pCurrentView;
    if (view != nullptr) {
        m_pPrinter->m_dwTimeFlags = view->m_dwTimeFlags;
        m_pPrinter->SetDrawTimeFinish(view->IsDrawTimeFinish());
        m_pPrinter->SetCompressWeekend(view->IsCompressWeekend());
        m_pPrinter->SetWeekBarType(view->GetWeekBarType());
        m_pPrinter->SetMultiDayAcrossMidnight(view->IsMultiDayAcrossMidnight());
    }
    m_pPrinter->OnBeginPrinting(dc, info, this);
    if (multi != nullptr) multi->SetCurrentResourceID(savedResource);
}

void CKTPlannerManagerCtrl::EndPrinting(CDC*, CPrintInfo*)
{
    delete m_pPrinter;
    // A null pointer makes the next job create a fresh object.
    m_pPrinter = nullptr;
    AdjustLayout(TRUE);
}
