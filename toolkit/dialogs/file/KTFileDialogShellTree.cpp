/*
 * Decides what the tree leaves out: ExcludeItem asks IsHiddenShellItem first and otherwise falls
 * back to the base tree's own rule.
 */
#include "toolkit/dialogs/file/KTFileDialogShellTree.h"

#include "toolkit/dialogs/shell/KTShellItemHelper.h"

IMPLEMENT_DYNAMIC(CKTFileDialogShellTree, CKTShellTree)

BOOL IsHiddenShellItem(IShellFolder* folder, LPCITEMIDLIST item, int mode)
{
    CShellItemHelper* helper = g_pShellItemHelper;
    if (helper == nullptr || item == nullptr) return FALSE;
    return helper->IsControlPanel(folder, item) || helper->IsRecycleBin(folder, item) ||
           (mode != 2 && helper->IsZipFolder(folder, item)) || helper->IsLibraries(folder, item);
}

BOOL CKTFileDialogShellTree::ExcludeItem(IShellFolder* parent, LPCITEMIDLIST* relative, LPCITEMIDLIST parentList)
{
    // Mode 0 counts zip folders as hidden; a null relative pointer goes straight to the base
    // class.
    if (relative != nullptr && IsHiddenShellItem(parent, *relative, 0)) return TRUE;
    return CKTShellTree::ExcludeItem(parent, relative, parentList);
}
