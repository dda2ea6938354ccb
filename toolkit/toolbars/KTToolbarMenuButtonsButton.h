// One of the minimise, restore and close buttons of a maximised MDI child
// at the right end of the menu bar: a system command drawn by the look at
// the size of a menu-bar button. The menu bar that holds it handles its
// clicks.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTToolbarButton.h"

class CKTToolbarMenuButtonsButton : public CKTToolbarButton {
    DECLARE_SERIAL(CKTToolbarMenuButtonsButton)
public:
    CKTToolbarMenuButtonsButton() = default;
    // SC_MINIMIZE, SC_RESTORE or SC_CLOSE, also the button's command (the
    // command UI leaves system commands alone).
    explicit CKTToolbarMenuButtonsButton(UINT systemCommand);

    UINT GetSystemCommand() const { return m_uiSystemCommand; }

    void CopyFrom(const CKTToolbarButton& other) override;
    BOOL CanBeStored() const override { return FALSE; }
    BOOL IsEditable() const override { return FALSE; }
    // SM_CXMENUSIZE x SM_CYMENUSIZE at the window's DPI.
    SIZE CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    // The look's caption glyph for the command, hot while highlighted.
    void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal = TRUE, BOOL customizing = FALSE,
               BOOL highlighted = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabledButtons = TRUE) override;

private:
    UINT m_uiSystemCommand = 0;
};
