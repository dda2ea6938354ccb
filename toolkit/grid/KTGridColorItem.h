// A colour cell: the colour and a value mirroring it as a 4-byte integer,
// shown and typed as six hexadecimal digits (red, green, blue). Its popup
// colour bar comes with the grid's editing.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/grid/KTGridItem.h"

class CKTGridColorItem : public CKTGridItem {
    DECLARE_DYNCREATE(CKTGridColorItem)
public:
    CKTGridColorItem();
    explicit CKTGridColorItem(COLORREF color, DWORD_PTR data = 0);

    CString FormatItem() override;
    // Six hexadecimal digits, surrounding blanks allowed.
    BOOL ParseText(LPCSTR text) override;

    // Stores the colour and the value, repaints the cell.
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_Color; }

protected:
    COLORREF m_Color = 0;
};
