/*
 * Climbs the chain starting at the window's parent, so a dialog passed in does not count itself.
 */
#include "toolkit/core/KTWindowAncestry.h"

#include "platform/afxdlg/CDialog.h"

bool KTHasDialogAncestor(const CWnd* window)
{
    if (window == nullptr) return false;
    for (const CWnd* parent = window->GetParent(); parent != nullptr; parent = parent->GetParent())
        if (parent->IsKindOf(RUNTIME_CLASS(CDialog))) return true;
    return false;
}
