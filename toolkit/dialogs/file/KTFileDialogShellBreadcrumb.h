// The file dialog's address bar: a shell breadcrumb without the special
// folders a file dialog does not offer and without compressed folders.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/controls/shell/KTShellBreadcrumb.h"

class CKTFileDialogShellBreadcrumb : public CKTShellBreadcrumb {
    DECLARE_DYNAMIC(CKTFileDialogShellBreadcrumb)

public:
    BOOL IsItemExcluded(IShellFolder* folder, LPCITEMIDLIST relative) override;
};
