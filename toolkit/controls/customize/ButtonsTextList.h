// The commands list of the customisation sheet: an owner-drawn list box
// whose entries carry toolbar buttons (owned by the page) and show each
// button's image and the entry's text. A button dragged out of it goes to
// the toolbars in the toolbar-button format.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CListBox.h"
#include "toolkit/controls/KTInternalScrollBarWrapper.h"

class CKTToolbarButton;

class CButtonsTextList : public TKTInternalScrollBarWrapperWnd<CListBox> {
    DECLARE_DYNAMIC(CButtonsTextList)
    using Base = TKTInternalScrollBarWrapperWnd<CListBox>;

public:
    static constexpr UINT kDragCursor = 16133;

    CButtonsTextList() = default;
    CButtonsTextList(const CButtonsTextList&) = delete;
    CButtonsTextList& operator=(const CButtonsTextList&) = delete;

    // Item size from the menu images at the window's DPI and the text height.
    void UpdateItemSize();
    CSize ItemSize() const { return m_sizeButton; }
    CKTToolbarButton* ButtonAt(int index) const;

    BOOL IsThemedScrollBarsEnabled() const override;
    BOOL EraseCompactScrollBarBackground(CDC* dc, CRect rect, BOOL horizontal, COLORREF& color) override;

protected:
    void PreSubclassWindow() override;
    void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // A drag past the system distance from the press starts the button's drag; TRUE when it did.
    BOOL DragSelectedButton(CPoint point);
    void OnButtonDown(WPARAM flags, CPoint point);

    CSize m_sizeButton{0, 0};
    CPoint m_ptDragStart{-1, -1};
};
