/*
 * Sits between the ribbon drawing code and the base visual manager: each override notes its call
 * in a vector, then forwards the same arguments to CKTVisualManager. Noting comes first, so an
 * entry shows the state before the base drawing runs. The vectors grow in call order and nothing
 * here clears them.
 */
#include "tests/toolkit/ribbon/RecordingLook.h"

#include "toolkit/ribbon/KTRibbonDefaultPanelButton.h"

namespace ribbon_fixture {

// A null button leaves no entry. Callers still test for null themselves, because they read the
// button's rectangle before this check is reached.
void RecordingLook::Record(const char* slot, CKTRibbonButton* button, CRect rect)
{
    if (button == nullptr) return;
    calls.push_back({slot, rect, button->IsHighlighted(), button->IsPressed(), button->IsDisabled(),
                     button->IsChecked(), button->IsMenuAreaHighlighted(), button->IsCommandAreaHighlighted()});
}

COLORREF RecordingLook::FillRibbonButton(CDC* dc, CKTRibbonButton* button)
{
    Record("FillRibbonButton", button, button != nullptr ? button->GetRect() : CRect());
    return CKTVisualManager::FillRibbonButton(dc, button);
}

void RecordingLook::DrawRibbonDefaultPanelButton(CDC* dc, CKTRibbonDefaultPanelButton* button)
{
    Record("DrawRibbonDefaultPanelButton", button, button != nullptr ? button->GetRect() : CRect());
    CKTVisualManager::DrawRibbonDefaultPanelButton(dc, button);
}

void RecordingLook::DrawRibbonMenuArrow(CDC* dc, CKTBaseRibbonElement* element, int glyph, CRect rect)
{
    arrows.push_back(rect);
    CKTVisualManager::DrawRibbonMenuArrow(dc, element, glyph, rect);
}

void RecordingLook::DrawBadge(CDC* dc, CRect rect, int count, COLORREF color)
{
    badges.push_back({rect, count, color});
    CKTVisualManager::DrawBadge(dc, rect, count, color);
}

void RecordingLook::DrawIndicatorDot(CDC* dc, CRect rect, BOOL disabled)
{
    // Stores the setting's value at this moment, so a later change to m_bPlainRibbonMark does not
    // alter the entry.
    marks.push_back({rect, disabled, m_bPlainRibbonMark});
    CKTVisualManager::DrawIndicatorDot(dc, rect, disabled);
}

void RecordingLook::DrawMenuImageArea(CDC* dc, const CKTLookButtonState& button, CRect rect, BOOL highlighted,
                                      BOOL radio)
{
    menuChecks.push_back({rect, highlighted, radio});
    CKTVisualManager::DrawMenuImageArea(dc, button, rect, highlighted, radio);
}

void RecordingLook::DrawRibbonButtonBorder(CDC* dc, CKTRibbonButton* button)
{
    Record("DrawRibbonButtonBorder", button, button != nullptr ? button->GetRect() : CRect());
    CKTVisualManager::DrawRibbonButtonBorder(dc, button);
}

void RecordingLook::DrawRibbonCheckMark(CDC* dc, CKTBaseRibbonElement* element, CRect rect)
{
    // An element that is not a CKTRibbonButton casts to null and leaves no entry, but is still
    // drawn.
    Record("DrawRibbonCheckMark", dynamic_cast<CKTRibbonButton*>(element), rect);
    CKTVisualManager::DrawRibbonCheckMark(dc, element, rect);
}

COLORREF RecordingLook::DrawRibbonTab(CDC* dc, CKTRibbonTab* tab, BOOL active)
{
    // A tab does not go through Record, which takes a button. The two closing FALSE values fill
    // the menu and command area states.
    if (tab != nullptr)
        calls.push_back({"DrawRibbonTab", tab->GetRect(), tab->IsHighlighted(), tab->IsPressed(), tab->IsDisabled(),
                         active, FALSE, FALSE});
    return CKTVisualManager::DrawRibbonTab(dc, tab, active);
}

}  // namespace ribbon_fixture
