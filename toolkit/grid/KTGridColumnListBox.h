// The column chooser's list of hidden columns: captions drawn as raised
// header buttons (or by the look when themed); a press on an entry drags
// that column back towards the header, Esc cancels the drag.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxwin/CListBox.h"

class CKTGridColumnsInfo;
class CKTGridCtrl;

class CKTGridColumnListBox : public CListBox {
public:
    explicit CKTGridColumnListBox(CKTGridColumnsInfo& columns);
    void SetGrid(CKTGridCtrl* grid) { m_pGrid = grid; }
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;
    // The entry's height: the font's line height and the extra height.
    int GetLineHeight();
    BOOL m_bThemed = FALSE;
    int m_nExtraHeight = 6;
    COLORREF m_clrText = static_cast<COLORREF>(-1);

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    CFont* GridFont() const;
    CKTGridColumnsInfo& m_Columns;
    CKTGridCtrl* m_pGrid = nullptr;
};
