// The file dialog's view-style button: a menu button with the view styles
// that marks the current view in its menu. On the file dialog's toolbar its
// image is the current view's, drawn from the toolbar's own view-style list
// (the toolbar hands that list to the button's drawing pass).
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTToolbarMenuButton.h"

class CKTFileDialogViewStyleMenuButton : public CKTToolbarMenuButton {
    DECLARE_SERIAL(CKTFileDialogViewStyleMenuButton)

public:
    CKTFileDialogViewStyleMenuButton() = default;
    CKTFileDialogViewStyleMenuButton(UINT command, HMENU menu);

    BOOL OpenPopupMenu(CWnd* window = nullptr) override;
    BOOL IsRecentlyUsedFilterAllowed() const override { return FALSE; }
};
