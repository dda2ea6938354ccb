// A colour cell: the colour and a value mirroring it as a 4-byte integer,
// shown and typed as six hexadecimal digits (red, green, blue). Its popup
// colour bar comes with the grid's editing.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/mfc/Array.h"
#include "toolkit/grid/KTGridItem.h"

class CColorPopup;

class CKTGridColorItem : public CKTGridItem {
    DECLARE_SERIAL(CKTGridColorItem)
public:
    CKTGridColorItem();
    explicit CKTGridColorItem(COLORREF color, DWORD_PTR data = 0);

    CString FormatItem() override;
    // Six hexadecimal digits, surrounding blanks allowed.
    BOOL ParseText(LPCSTR text) override;
    // ---- archive form: the item layout, then the kind's own fields ----
    void StoreToArchive(CArchive& archive) const override;
    BOOL LoadFromArchive(CArchive& archive, BOOL testMode) override;

    // Stores the colour and the value, repaints the cell.
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_Color; }
    // Six hexadecimal digits (red, green, blue), surrounding blanks allowed;
    // an empty text is the automatic colour (-1). FALSE for anything else.
    static BOOL TextToColor(const CString& text, COLORREF& color);
    void SetAutomaticColor(LPCSTR text, COLORREF color) { m_strAutoColor = text; m_clrAutomatic = color; }
    // The colours the popup offers (none: its standard colours).
    void AddColor(COLORREF color) { m_Colors.Add(color); }
    const CArray<COLORREF, COLORREF>& GetColors() const { return m_Colors; }

    // ---- drawing and editing ----
    // A square colour box at the left, the text beside it.
    void OnDrawValue(CDC* dc, CRect rect) override;
    // Draws the colour box in place of the filled and framed square; FALSE
    // (the default) leaves it to the item.
    virtual BOOL OnDrawColorBox(CDC* dc, const CRect& box, COLORREF color, BOOL automatic, BOOL selected,
                                BOOL enabled);
    void PrintValue(CDC* dc, CRect rect) override;
    BOOL CanOverflow() const override { return FALSE; }
    // A hexadecimal masked edit beside the box; no begin notification.
    BOOL OnEdit(DWORD reason) override;
    void GetEditRects(CRect& edit, CRect& spin) override;
    // Opens the colour popup under the cell, owned by the grid.
    void OnClickButton(CPoint point) override;
    // Exactly six hexadecimal digits, or none (the automatic colour);
    // any other text is refused and the editor stays open.
    BOOL OnUpdateValue() override;
    // The focus moving into the open popup keeps the edit.
    BOOL OnKillFocus(CWnd* newFocus) override;
    BOOL OnPopupKeyDown(UINT key) override;
    BOOL IsEditorPopupOpen() const override { return m_pPopup != nullptr; }
    BOOL ResetItem(BOOL /*redraw*/ = FALSE) override { return FALSE; }
    BOOL OnEndEdit() override;
    // The grid's popup closed.
    void OnPopupClosed();
    CColorPopup* GetPopup() const { return m_pPopup; }

protected:
    COLORREF m_Color = 0;
    COLORREF m_clrAutomatic = 0;
    CString m_strAutoColor;
    CString m_strOtherColor;
    int m_nColumns = 5;
    CArray<COLORREF, COLORREF> m_Colors;
    CColorPopup* m_pPopup = nullptr;  // the open popup (it deletes itself)
};
