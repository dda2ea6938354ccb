/*
 * Draws a zoom button in its slider's state and hands mouse input and auto-repeat to the slider.
 * Bind must have run first: while the slider pointer is null, drawing and mouse calls do nothing
 * and the repeat queries answer FALSE.
 */
#include "toolkit/ribbon/elements/KTRibbonSliderZoomButton.h"

#include "toolkit/ribbon/elements/KTRibbonSlider.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonSliderZoomButton, CKTRibbonButton)

void CKTRibbonSliderZoomButton::OnDraw(CDC* dc)
{
    // Disabling is read from the slider, not from this button's own state, so a disabled slider
    // shows neither highlight nor press.
    if (dc == nullptr || m_rect.IsRectEmpty() || m_pSlider == nullptr) return;
    const BOOL disabled = m_pSlider->IsDisabled();
    CKTVisualManager::Current()->DrawRibbonZoomButton(dc, m_pSlider, m_rect, m_bMinus,
                                                      !disabled && m_bIsHighlighted, !disabled && m_bIsPressed,
                                                      disabled);
}

BOOL CKTRibbonSliderZoomButton::QueryAutoRepeat(int& delay)
{
    return m_pSlider != nullptr && m_pSlider->QueryAutoRepeat(delay);
}

BOOL CKTRibbonSliderZoomButton::OnAutoRepeat() { return m_pSlider != nullptr && m_pSlider->OnAutoRepeat(); }

void CKTRibbonSliderZoomButton::OnLButtonDown(CPoint point)
{
    if (m_pSlider != nullptr) m_pSlider->OnLButtonDown(point);
}

void CKTRibbonSliderZoomButton::OnLButtonUp(CPoint point)
{
    if (m_pSlider != nullptr) m_pSlider->OnLButtonUp(point);
}

void CKTRibbonSliderZoomButton::OnMouseMove(CPoint point)
{
    if (m_pSlider != nullptr) m_pSlider->OnMouseMove(point);
}
