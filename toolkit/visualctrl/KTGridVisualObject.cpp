/*
 * Hosts a grid window inside a visual container and keeps its colours on the object. CreateWnd
 * applies the stored colours and the current scale to a new grid; after that SetColors and
 * OnScaleRatioChanged pass changes on to the live window.
 */
#include "toolkit/visualctrl/KTGridVisualObject.h"

#include <algorithm>

#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/visual/KTVisualContainer.h"

IMPLEMENT_DYNCREATE(CKTGridVisualObject, CKTWndHostVisualObject)

CKTGridVisualObject::CKTGridVisualObject(CKTVisualContainer* container, CRuntimeClass* windowClass)
    : CKTWndHostVisualObject(nullptr, windowClass)
{
    if (container != nullptr) container->Add(this);
}

CKTGridCtrl* CKTGridVisualObject::GetGrid()
{
    return dynamic_cast<CKTGridCtrl*>(GetWnd());
}

double CKTGridVisualObject::ZoomForScale() const
{
    // One zoom serves both axes: ratios of 1.5 and 1.25 give 1.5.
    return std::max(GetScaleRatio().cx, GetScaleRatio().cy);
}

CWnd* CKTGridVisualObject::CreateWnd(const CRect& rect, UINT id, CWnd* parent)
{
    CKTGridCtrl* grid = NewWindowOfClass<CKTGridCtrl>(RUNTIME_CLASS(CKTGridCtrl));
    if (grid == nullptr) return nullptr;
    if (!grid->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, rect, parent, id)) {
        // A grid that failed to create is freed here, since the caller receives only null.
        delete grid;
        return nullptr;
    }
    // Bars drawn by the look, themed when the container's own bars hide
    // themselves, and the host's colours.
    grid->m_nScrollBarsStyle = CKTScrollBar::kStyleLook;
    if (CKTVisualContainer* container = GetParentContainer()) {
        // Both bars must hide themselves; if just one does, the grid's bars are not themed.
        grid->SetScrollBarsThemed(container->GetVertScrollBar().IsAutoHide() &&
                                  container->GetHorzScrollBar().IsAutoHide());
    }
    grid->SetColorTheme(*m_pColors, TRUE, TRUE);
    grid->SetZoomScale(ZoomForScale(), FALSE);
    return grid;
}

void CKTGridVisualObject::SetColors(const CKTGridColors& colors)
{
    *m_pColors = colors;
    // Never makes the window: one made later takes the colours then.
    auto* grid = dynamic_cast<CKTGridCtrl*>(m_pWnd);
    // Without a window the stored copy is enough, because CreateWnd reads it.
    if (grid != nullptr && grid->GetSafeHwnd() != nullptr) grid->SetColorTheme(colors, TRUE, TRUE);
}

void CKTGridVisualObject::OnScaleRatioChanged(const CKTSize& oldRatio)
{
    // The base handles the change first, then the grid takes its zoom from the new ratio.
    CKTWndHostVisualObject::OnScaleRatioChanged(oldRatio);
    CKTGridCtrl* grid = GetGrid();
    if (grid != nullptr && grid->GetSafeHwnd() != nullptr) grid->SetZoomScale(ZoomForScale());
}
