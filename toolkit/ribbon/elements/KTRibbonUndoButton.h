// The ribbon's undo list: a split button whose drop-down lists the actions
// to undo as text rows, top row first, with a label under them. Moving down
// the rows highlights every row from the top to the one under the mouse and
// the label counts them; a row click sends the command and the application
// reads the chosen count. The button part sends the command for one action.
#pragma once

#include <vector>

#include "toolkit/ribbon/KTRibbonPaletteButton.h"

class CKTRibbonUndoButton : public CKTRibbonPaletteButton {
    DECLARE_DYNCREATE(CKTRibbonUndoButton)
public:
    CKTRibbonUndoButton();
    CKTRibbonUndoButton(UINT id, LPCSTR text, int smallImageIndex = -1, int largeImageIndex = -1,
                        LPCSTR cancelText = nullptr, LPCSTR oneActionText = nullptr, LPCSTR actionsFormat = nullptr,
                        int simplifiedStyle = 1, BOOL hiddenInNormalMode = FALSE);

    // The actions, top row first: the item count follows, the row size is
    // measured again and the rows are made again.
    void AddUndoAction(LPCSTR text);
    void CleanUpUndoList();
    int GetActionCount() const { return int(m_actions.size()); }
    const CString& GetAction(int index) const { return m_actions[size_t(index)]; }
    // Rows from the top to the one chosen; -1 or 0: none.
    int GetActionNumber() const { return m_nChosenCount; }
    void SetChosenCount(int count);
    // The label's text for the chosen count.
    CString GetLabelText() const;
    CSize GetTextSize() const { return m_sizeText; }

    BOOL HasMenu() const override { return TRUE; }
    LRESULT ShowPopupMenu() override;
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    LRESULT NotifyParent(int index) override;
    void OnClick(CPoint point) override;
    void SetMenuListMode(BOOL on, BOOL highlightImageOnly = FALSE) override;
    CSize GetItemImageSize() const override { return m_sizeText; }
    BOOL OnClickSubItem(CKTBaseRibbonElement* element) override;
    void DrawItem(CDC* dc, CRect rect, int imageIndex, CKTRibbonPaletteIcon* icon, COLORREF textColor) override;
    CString GetItemName(const CKTRibbonPaletteIcon* icon) const override;
    BOOL IsUndoList() const override { return TRUE; }

protected:
    void CommonInit(LPCSTR cancelText, LPCSTR oneActionText, LPCSTR actionsFormat);
    void MeasureTexts();

    CString m_strCancel, m_strOneAction, m_strActionsFormat;
    int m_nChosenCount = -1;
    std::vector<CString> m_actions;
    CSize m_sizeText{0, 0};
};
