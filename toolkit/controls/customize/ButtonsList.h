// The list of button images in the customisation dialogs: an owner-drawn
// button control that shows toolbar buttons (not owned) in rows of equal
// cells with images from one image store. A click or a key (Home, End, the
// arrows by buttons and by rows) selects one and tells the parent
// (WM_COMMAND with the control's id); the button under the mouse is hot; a
// vertical scroll bar appears when the rows do not fit, and the wheel and
// the selection scroll by rows. With dragging on, a click also starts an
// OLE drag of the button.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "platform/afxwin/CButton.h"
#include "toolkit/controls/KTScrollBar.h"

class CKTToolBarImages;
class CKTToolbarButton;

class CButtonsList : public CButton {
    DECLARE_DYNAMIC(CButtonsList)
public:
    static constexpr UINT kScrollBarId = 1;

    CButtonsList() = default;
    CButtonsList(const CButtonsList&) = delete;
    CButtonsList& operator=(const CButtonsList&) = delete;

    // The store the buttons draw their images from (not owned; null: none);
    // the cells become its image size plus 8 pixels; every button goes.
    void SetImageList(CKTToolBarImages* images);
    CKTToolBarImages* ImageList() const { return m_pImages; }
    // Appends a button (not owned): the list becomes its parent window.
    void AddButton(CKTToolbarButton* button);
    // Forgets every button (detached, not deleted); nothing is selected and
    // the list scrolls back to the top.
    void RemoveAllButtons();
    // Selects the first button showing this image (negative: none); FALSE,
    // changing nothing, when no button has it.
    BOOL SelectImageByIndex(int image);
    CKTToolbarButton* GetSelectedButton() const { return m_pSelButton; }
    CKTToolbarButton* GetHotButton() const { return m_pHotButton; }
    int GetCount() const { return int(m_buttons.size()); }
    CKTToolbarButton* GetButton(int index) const;
    // The button's cell as shown (client coordinates, scrolled); empty for none.
    CRect ButtonRect(int index) const;
    // Selects the button (null: none), scrolls it into view and tells the parent.
    void SelectButton(CKTToolbarButton* button);
    // Lays the buttons out in rows again.
    void RecalcLayout();
    void EnableDragFromList(BOOL enable = TRUE) { m_bEnableDragFromList = enable; }

    int ButtonsPerRow() const { return m_nButtonsPerRow; }
    int ScrollOffset() const { return m_iScrollOffset; }
    int ScrollMaximum() const { return m_iScrollTotal; }
    CSize CellSize() const { return m_sizeButton; }
    // The vertical scroll bar, null until the rows first outgrew the list.
    CKTScrollBar* ScrollBar() { return m_bScrollBar ? &m_wndScrollBar : nullptr; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(CDC& dc);
    void EraseBackground(CDC& dc, const CRect& rect);
    int HitTest(CPoint point) const;
    int IndexOf(const CKTToolbarButton* button) const;
    void InvalidateButton(const CKTToolbarButton* button);
    // Moves by a number of pixels, clamped; TRUE when it moved.
    BOOL ScrollTo(int offset);
    void OnVScroll(UINT code, int position);
    BOOL OnKey(UINT key);
    void OnButtonDown(CPoint point);
    void OnMouseMove(CPoint point);
    void OnMouseLeave();
    void OnWheel(short delta);
    void StartDrag(CKTToolbarButton* button);

    std::vector<CKTToolbarButton*> m_buttons;  // not owned
    CKTToolBarImages* m_pImages = nullptr;     // not owned
    CSize m_sizeButton{0, 0};
    int m_nButtonsPerRow = 0;
    BOOL m_bInited = FALSE;
    CKTToolbarButton* m_pSelButton = nullptr;
    CKTToolbarButton* m_pHotButton = nullptr;
    int m_iScrollOffset = 0;
    int m_iScrollTotal = 0;
    int m_iScrollPage = 0;
    CKTScrollBar m_wndScrollBar;
    BOOL m_bScrollBar = FALSE;
    BOOL m_bEnableDragFromList = FALSE;
    BOOL m_bTracked = FALSE;
};
