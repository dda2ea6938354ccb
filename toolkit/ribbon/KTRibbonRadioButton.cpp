/*
 * Turns the ribbon check box into a radio button in looks and in accessibility data; state and
 * behaviour stay those of the check box. The switch style has no radio form and falls back to the
 * base drawing.
 */
#include "toolkit/ribbon/KTRibbonRadioButton.h"

#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonRadioButton, CKTRibbonCheckBox)

CKTRibbonRadioButton::CKTRibbonRadioButton(UINT id, LPCSTR text, BOOL boxOnLeft) : CKTRibbonCheckBox(id, text)
{
    m_bBoxOnLeft = boxOnLeft;
}

void CKTRibbonRadioButton::DrawCheckMark(CDC* dc, CRect rect)
{
    if (m_nCheckStyle == kSwitch) {
        CKTRibbonCheckBox::DrawCheckMark(dc, rect);
        return;
    }
    const BOOL hot = IsHot();
    const BOOL pushed = m_bIsPressed && hot;
    // While pressed under the mouse the mark already shows as set.
    CKTVisualManager::Current()->DrawRadioButton(dc, rect, m_bIsChecked || pushed, hot, pushed, !m_bIsDisabled);
}

void CKTRibbonRadioButton::DrawMenuCheckMark(CDC* dc, CRect rect)
{
    CKTVisualManager::Current()->DrawRibbonRadioMark(dc, this, rect);
}

void CKTRibbonRadioButton::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    CKTRibbonCheckBox::FillAccessibilityData(host, data);
    data.m_nAccRole = ROLE_SYSTEM_RADIOBUTTON;
    data.m_strAccDefAction = "Check";
}
