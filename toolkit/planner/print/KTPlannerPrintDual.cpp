/*
 * Puts two page prints side by side by steering a day print and a week print that it creates
 * itself and deletes again. Settings and appointment removals are passed on to the halves, behind
 * null checks. OnPrint first runs the base print, then lends the caller's CPrintInfo to each half
 * with m_rectDraw narrowed to its share of m_rectPage.
 */
#include "toolkit/planner/print/KTPlannerPrintDual.h"

#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxgdi/Dc.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/print/KTPlannerPrintDay.h"
#include "toolkit/planner/print/KTPlannerPrintWeek.h"

IMPLEMENT_DYNCREATE(CKTPlannerPrintDual, CKTPlannerPrint)

CKTPlannerPrintDual::CKTPlannerPrintDual()
    : m_pPrintDay(static_cast<CKTPlannerPrintDay*>(RUNTIME_CLASS(CKTPlannerPrintDay)->CreateObject())),
      m_pPrintWeek(static_cast<CKTPlannerPrintWeek*>(RUNTIME_CLASS(CKTPlannerPrintWeek)->CreateObject()))
{
}

CKTPlannerPrintDual::~CKTPlannerPrintDual()
{
    delete m_pPrintDay;
    delete m_pPrintWeek;
}

void CKTPlannerPrintDual::SetDrawTimeFinish(BOOL draw)
{
    if (m_pPrintWeek != nullptr) m_pPrintWeek->SetDrawTimeFinish(draw);
}

BOOL CKTPlannerPrintDual::IsDrawTimeFinish() const
{
    return m_pPrintWeek != nullptr ? m_pPrintWeek->IsDrawTimeFinish() : TRUE;
}

void CKTPlannerPrintDual::ForgetAppointment(const CKTAppointment* appointment)
{
    CKTPlannerPrint::ForgetAppointment(appointment);
    if (m_pPrintDay != nullptr) m_pPrintDay->ForgetAppointment(appointment);
    if (m_pPrintWeek != nullptr) m_pPrintWeek->ForgetAppointment(appointment);
}

void CKTPlannerPrintDual::SetDrawPageHeader(BOOL draw)
{
    CKTPlannerPrint::SetDrawPageHeader(draw);
    if (m_pPrintDay != nullptr) m_pPrintDay->SetDrawPageHeader(draw);
    if (m_pPrintWeek != nullptr) m_pPrintWeek->SetDrawPageHeader(draw);
}

void CKTPlannerPrintDual::CalculateHeaderRect(CDC*, CPrintInfo*)
{
    // No header band for the page as a whole: SetDrawPageHeader hands that switch to the halves.
    m_rectHeader.SetRectEmpty();
}

void CKTPlannerPrintDual::OnBeginPrinting(CDC* dc, CPrintInfo* info, CKTPlannerManagerCtrl* planner)
{
    if (planner == nullptr || planner->GetSafeHwnd() == nullptr) return;
    CKTPlannerPrint::OnBeginPrinting(dc, info, planner);
    for (CKTPlannerPrint* half : {static_cast<CKTPlannerPrint*>(m_pPrintDay), static_cast<CKTPlannerPrint*>(m_pPrintWeek)}) {
        if (half == nullptr) continue;
        // Set before the half begins printing, so the one footer across the page is not doubled by
        // the halves.
        half->SetDrawPageFooter(FALSE);
        half->OnBeginPrinting(dc, info, planner);
    }
}

void CKTPlannerPrintDual::OnPrint(CDC* dc, CPrintInfo* info)
{
    if (dc == nullptr || dc->GetSafeHdc() == nullptr || info == nullptr) return;
    const CRect saved = info->m_rectDraw;
    CKTPlannerPrint::OnPrint(dc, info);
    const int u = m_nUnitX;
    info->m_rectDraw = m_rectPage;
    // The halves end up 6 units apart. With a page from 0 to 1000 and u = 10, the day ends at 470
    // and the week starts at 530.
    info->m_rectDraw.right = m_rectPage.left + m_rectPage.Width() / 2 - 3 * u;
    const int right = info->m_rectDraw.right;
    if (m_pPrintDay != nullptr) {
        m_pPrintDay->AdjustAppointments();
        m_pPrintDay->OnPrint(dc, info);
    }
    info->m_rectDraw.left = right + 6 * u;
    info->m_rectDraw.right = m_rectPage.right;
    if (m_pPrintWeek != nullptr) {
        // Must stay after the day half is drawn, because placing the shared appointments again
        // replaces the day's places.
        m_pPrintWeek->AdjustAppointments();
        m_pPrintWeek->OnPrint(dc, info);
    }
    info->m_rectDraw = saved;
}
