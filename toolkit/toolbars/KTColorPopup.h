// The popup of a colour button or a grid's colour item: a popup menu whose
// bar is a colour bar.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTColorBar.h"
#include "toolkit/toolbars/KTPopupMenu.h"

class CColorPopup : public CKTPopupMenu {
    DECLARE_DYNAMIC(CColorPopup)
public:
    // The bar's arguments, as the colour bar's full constructor takes them.
    CColorPopup(const CArray<COLORREF, COLORREF>& colors, COLORREF selected, LPCSTR automaticText, LPCSTR otherText,
                LPCSTR documentText, const CList<COLORREF, COLORREF>& documentColors, int columns,
                int horzDockRows, int vertDockColumns, COLORREF automaticColor, UINT commandId,
                CKTColorButton* owner);
    ~CColorPopup() override;

    CKTPopupMenuBar* GetMenuBar() override { return &m_wndColorBar; }
    CKTColorBar& ColorBar() { return m_wndColorBar; }
    // The owning colour button's client rectangle, else the base answer.
    CWnd* GetParentArea(CRect& rect) const override;
    // A docking colour bar made from this popup's bar, only for the popup of
    // a colour menu button; null otherwise or when it cannot be made.
    CKTToolBar* CreateTearOffBar(CFrameWnd* frame, UINT id, LPCSTR title) override;

    // Copied from the button's alternative popup flag.
    BOOL m_bAltPopup = FALSE;

protected:
    int OnCreate(LPCREATESTRUCT create);
    DECLARE_MESSAGE_MAP()

    CKTColorBar m_wndColorBar;
};
