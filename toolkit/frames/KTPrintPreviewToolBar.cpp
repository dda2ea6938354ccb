/*
 * Wraps the base toolbar's tip lookup in the toolkit's resources and its destruction in leaving
 * the dock manager.
 */
#include "toolkit/frames/KTPrintPreviewToolBar.h"

#include "toolkit/core/KTLocalResource.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockManagerLookup.h"

IMPLEMENT_DYNCREATE(CKTPrintPreviewToolBar, CKTToolBar)

BEGIN_MESSAGE_MAP(CKTPrintPreviewToolBar, CKTToolBar)
ON_WM_DESTROY()
END_MESSAGE_MAP()

INT_PTR CKTPrintPreviewToolBar::OnToolHitTest(CPoint point, TOOLINFO* info) const
{
    CKTLocalResource local;
    return CKTToolBar::OnToolHitTest(point, info);
}

void CKTPrintPreviewToolBar::OnDestroy()
{
    // Runs before the base's handler, while the parent can still lead to the manager.
    if (CKTDockManager* manager = KTDocking::FindDockManager(GetParent())) manager->RemoveBar(this);
    CKTToolBar::OnDestroy();
}
