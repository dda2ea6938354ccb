/*
 * Decides which shell items the address bar leaves out, by the shared IsHiddenShellItem test.
 */
#include "toolkit/dialogs/file/KTFileDialogShellBreadcrumb.h"

#include "toolkit/dialogs/file/KTFileDialogShellTree.h"

IMPLEMENT_DYNAMIC(CKTFileDialogShellBreadcrumb, CKTShellBreadcrumb)

BOOL CKTFileDialogShellBreadcrumb::IsItemExcluded(IShellFolder* folder, LPCITEMIDLIST relative)
{
    return IsHiddenShellItem(folder, relative, 0);
}
