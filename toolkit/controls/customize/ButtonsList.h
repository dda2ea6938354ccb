// The list of button images in the customisation dialogs: an owner-drawn
// button control that shows toolbar buttons (not owned) in rows of equal
// cells with images from one image store; a click selects one and tells the
// parent (WM_COMMAND with the control's id).
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "platform/afxwin/CButton.h"

class CKTToolBarImages;
class CKTToolbarButton;

class CButtonsList : public CButton {
    DECLARE_DYNAMIC(CButtonsList)
public:
    CButtonsList() = default;
    CButtonsList(const CButtonsList&) = delete;
    CButtonsList& operator=(const CButtonsList&) = delete;

    // The store the buttons draw their images from (not owned; null: none).
    void SetImageList(CKTToolBarImages* images);
    CKTToolBarImages* ImageList() const { return m_pImages; }
    // Appends a button (not owned) and repaints.
    void AddButton(CKTToolbarButton* button);
    // Forgets every button; nothing is selected.
    void RemoveAllButtons();
    // Selects the button with this image index (-1: none); FALSE when no
    // button has it.
    BOOL SelectImageByIndex(int image);
    CKTToolbarButton* GetSelectedButton() const { return m_pSelected; }
    int GetCount() const { return int(m_buttons.size()); }
    CKTToolbarButton* GetButton(int index) const;
    // The cell of the button (client coordinates); empty for none.
    CRect ButtonRect(int index) const;
    // Selects the button (null: none) and tells the parent.
    void SelectButton(CKTToolbarButton* button);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Redraw();
    CSize CellSize() const;
    void Paint(CDC& dc);
    int HitTest(CPoint point) const;
    CKTToolBarImages* m_pImages = nullptr;  // not owned
    std::vector<CKTToolbarButton*> m_buttons;  // not owned
    CKTToolbarButton* m_pSelected = nullptr;
};
