// The file dialog's folder tree: a shell tree that leaves out the special
// folders a file dialog does not offer and compressed folders.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/controls/shell/KTShellTree.h"

class CKTFileDialogShellTree : public CKTShellTree {
    DECLARE_DYNAMIC(CKTFileDialogShellTree)

public:
    BOOL ExcludeItem(IShellFolder* parent, LPCITEMIDLIST* relative, LPCITEMIDLIST parentList) override;
};

// The Control Panel, the Recycle Bin, the Libraries and (except in mode 2,
// the folder view's file mode) compressed folders; FALSE without the shell
// services object.
BOOL IsHiddenShellItem(IShellFolder* folder, LPCITEMIDLIST item, int mode);
