/*
 * Gives the fake element its copy step and the fake panel a layout that ignores the device
 * context. RecalcWidths installs the fixed steps as step widths, and Reposition takes over the
 * requested collapse state and places the first element.
 */
#include "tests/toolkit/ribbon/FakeRibbonElements.h"

IMPLEMENT_DYNCREATE(CFakeRibbonElement, CKTBaseRibbonElement)

void CFakeRibbonElement::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTBaseRibbonElement::CopyFrom(other);
    if (const auto* fake = dynamic_cast<const CFakeRibbonElement*>(&other)) {
        // The control pointer is left out, so a copy keeps its own.
        regular = fake->regular;
        intermediate = fake->intermediate;
        compact = fake->compact;
        largeImage = fake->largeImage;
        smallImage = fake->smallImage;
        allowsColumns = fake->allowsColumns;
    }
}

CFakeRibbonPanel::CFakeRibbonPanel(std::vector<int> steps, LPCSTR name) : CKTRibbonPanel(name), m_fixedSteps(std::move(steps))
{
}

void CFakeRibbonPanel::RecalcWidths(CDC*, int)
{
    m_nMarginX = 4;
    m_nMarginY = 2;
    m_stepWidths = m_fixedSteps;
    m_nCurrentStep = 0;
    ++recalcCount;
}

void CFakeRibbonPanel::Reposition(CDC*, const CRect& rect)
{
    m_rect = rect;
    collapsed = m_bCollapseRequested;
    // A rectangle from 0 to 100 puts the element at 76 to 96.
    if (CKTBaseRibbonElement* first = GetElement(0))
        first->m_rect = rect.IsRectEmpty() ? CRect() : CRect(rect.right - 24, rect.top + 2, rect.right - 4, rect.top + 22);
}
