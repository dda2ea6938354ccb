/*
 * Passes on what an update handler decides to the ribbon element, storing the new state before
 * calling the element's change hook and redrawing last.
 */
#include "toolkit/ribbon/KTRibbonCmdUI.h"

#include "toolkit/ribbon/KTBaseRibbonElement.h"

// Callers check the element for null first.
void CKTRibbonCmdUI::RedrawUpdated() { m_pUpdated->RedrawIn(m_pOther); }

void CKTRibbonCmdUI::Enable(BOOL on)
{
    // Recorded even without an element, since the handler did decide.
    m_bEnableChanged = TRUE;
    if (m_pUpdated == nullptr) return;
    const BOOL disabled = on ? FALSE : TRUE;
    if (m_pUpdated->m_bIsDisabled == disabled) return;
    m_pUpdated->m_bIsDisabled = disabled;
    m_pUpdated->OnEnableChanged(on ? TRUE : FALSE);
    RedrawUpdated();
}

void CKTRibbonCmdUI::SetCheck(int check)
{
    if (m_pUpdated == nullptr || m_pUpdated->m_bIsChecked == check) return;
    m_pUpdated->m_bIsChecked = check;
    m_pUpdated->OnCheckChanged(check);
    RedrawUpdated();
}

void CKTRibbonCmdUI::SetRadio(BOOL on)
{
    // Set before SetCheck, so that its redraw already sees a radio item.
    if (m_pUpdated != nullptr) m_pUpdated->m_bIsRadio = TRUE;
    SetCheck(on ? 1 : 0);
}

void CKTRibbonCmdUI::SetText(LPCSTR text)
{
    if (m_pUpdated == nullptr) return;
    // A null text counts as empty.
    const CString wanted = text != nullptr ? text : "";
    if (m_pUpdated->GetText() == wanted) return;
    m_pUpdated->SetText(wanted);
    RedrawUpdated();
}
