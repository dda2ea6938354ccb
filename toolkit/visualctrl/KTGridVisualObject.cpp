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
    return std::max(GetScaleRatio().cx, GetScaleRatio().cy);
}

CWnd* CKTGridVisualObject::CreateWnd(const CRect& rect, UINT id, CWnd* parent)
{
    CKTGridCtrl* grid = NewWindowOfClass<CKTGridCtrl>(RUNTIME_CLASS(CKTGridCtrl));
    if (grid == nullptr) return nullptr;
    if (!grid->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, rect, parent, id)) {
        delete grid;
        return nullptr;
    }
    grid->SetZoomScale(ZoomForScale(), FALSE);
    return grid;
}

void CKTGridVisualObject::OnScaleRatioChanged(const CKTSize& oldRatio)
{
    CKTWndHostVisualObject::OnScaleRatioChanged(oldRatio);
    CKTGridCtrl* grid = GetGrid();
    if (grid != nullptr && grid->GetSafeHwnd() != nullptr) grid->SetZoomScale(ZoomForScale());
}
