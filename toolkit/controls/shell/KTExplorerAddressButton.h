// The explorer toolbar's address button: a place on the bar for a child
// window of the owner's (the shell breadcrumb, an edit, a combo box). The
// window is kept inside the button's rectangle, shown and hidden with the
// button, and enabled and disabled with it. Archives hold only the base
// button's fields: a restored button has no window until the owner gives one.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTToolbarButton.h"

class CKTExplorerAddressButton : public CKTToolbarButton {
    DECLARE_SERIAL(CKTExplorerAddressButton)

public:
    CKTExplorerAddressButton() = default;
    CKTExplorerAddressButton(UINT command, HWND window, int width);

    int GetWidth() const { return m_nWidth; }

    void CopyFrom(const CKTToolbarButton& other) override;
    SIZE CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    // The window draws itself.
    void Paint(CDC*, const CRect&, CKTToolBarImages*, BOOL = TRUE, BOOL = FALSE, BOOL = FALSE, BOOL = TRUE,
               BOOL = TRUE) override
    {
    }
    HWND GetHwnd() const override { return m_hwndWindow; }
    void OnMove() override { PlaceWindow(); }
    // The right edge becomes left + width.
    void OnSize(int width) override;
    void SetRect(const CRect& rect) override;
    void Show(BOOL show) override;
    // The disabled bit enables or disables the window to match.
    void SetStyle(UINT style) override;
    BOOL CanBeStretched() const override { return TRUE; }
    BOOL HasBorder() const override { return FALSE; }

    // The button's rectangle inset by 1 left and right and 2 at the top, in
    // the client co-ordinates of the window's parent; nothing without a
    // window, a rectangle or a bar.
    void PlaceWindow();

private:
    HWND m_hwndWindow = nullptr;
    int m_nWidth = 0;
};
