// The colour picker: an owner-drawn button that shows one picture to choose
// a colour from (a new/old preview, a luminance bar, a hue/saturation
// spectrum, a hexagon of colour cells, a strip of grey cells or a hue bar)
// and keeps the colour as RGB and as hue, luminance and saturation (each
// 0.0 to 1.0). Every change by mouse or key reaches the parent as
// BN_CLICKED. It draws through the palette its owner gives it, and draws
// nothing without one.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <memory>
#include <vector>

#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CButton.h"
#include "toolkit/controls/KTCellObj.h"

class CKTColorPickerCtrl : public CButton {
    DECLARE_DYNAMIC(CKTColorPickerCtrl)

public:
    enum Type {
        kPreview = 0,       // the new colour over the old one
        kLuminanceBar = 1,  // luminance of the hue and saturation
        kSpectrum = 2,      // hue across, saturation up
        kColorHexagon = 3,  // 127 colour cells
        kGreyHexagons = 4,  // white, fifteen greys, black
        kHueBar = 5,        // hue across
    };
    // The standard colour page's pickers, between which the keys hand the focus over.
    static constexpr UINT kHexagonId = 16974;
    static constexpr UINT kGreyId = 16972;

    CKTColorPickerCtrl();
    ~CKTColorPickerCtrl() override;

    // ---- overridable behaviour ----
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    virtual void DrawCursor(CDC* dc, const CRect& rect);

    // Set before the first paint.
    void SetType(int type) { m_nType = type; }
    int GetType() const { return m_nType; }
    // The owner keeps the palette; the spectrum is drawn again through it.
    void SetPalette(CPalette* palette);
    CPalette* GetPalette() const { return m_pPalette; }

    void SetColor(COLORREF color);
    void SetColorAndRedraw(COLORREF color);
    void SetColorRGB(BYTE red, BYTE green, BYTE blue);
    COLORREF GetColor() const { return m_Color; }
    void SetOldColor(COLORREF color);
    COLORREF GetOldColor() const { return m_OldColor; }
    // Each value other than -1 replaces the stored one; the colour follows.
    void SetHLS(double hue, double luminance, double saturation, BOOL redraw = TRUE);
    void GetHLS(double* hue, double* luminance, double* saturation) const;
    double GetHue() const { return m_dblHue; }
    double GetLuminance() const { return m_dblLum; }
    double GetSaturation() const { return m_dblSat; }
    // At most three quarters of the client width.
    void SetLuminanceBarWidth(int width);
    int GetLuminanceBarWidth() const;

    // The hexagon cells (built on the first paint of types 3 and 4).
    int GetCellCount() const { return static_cast<int>(m_cells.size()); }
    const CKTCellObj* GetCell(int index) const;
    // The cell that shows the current colour (the last that matches), -1 none.
    int GetCurrentCell() const;
    // Builds the cells or the spectrum for the client size now.
    void BuildCells();
    void BuildSpectrum(CDC* dc);
    // Where the cursor is drawn (empty for the preview and the hexagons).
    CRect GetCursorRect() const;

    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;

    BOOL m_bVisualManagerStyle;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;

    void DrawPicture(CDC* dc, const CRect& rect);
    void DrawPreview(CDC* dc, const CRect& rect);
    void DrawLuminanceBar(CDC* dc);
    void DrawSpectrum(CDC* dc, const CRect& rect);
    void DrawHexagons(CDC* dc);
    void BuildColorHexagon(const CRect& client);
    void BuildGreyHexagons(const CRect& client);
    void AddCell(int x, int y, int size, COLORREF color);

    void OnMouseAt(CPoint point);
    BOOL OnKey(UINT key);
    BOOL MoveHexagonCell(UINT key);
    BOOL MoveGreyCell(UINT key);
    // Takes the cell's colour, redraws and tells the parent.
    void SelectCell(int index);
    // Hands the focus to the page's other picker and takes its cell's colour.
    BOOL HandOverTo(UINT id, int type, int cell, int minimumCells);
    // Moves the cursor of types 1, 2 and 5 to the values; FALSE when nothing changed.
    BOOL MoveCursor(double hue, double luminance, double saturation);
    void NotifyParent(UINT code);
    void DropPictures(BOOL cellsToo);
    CRect LuminanceBarRect() const;
    int Scaled(int value) const;
    int FindCellAt(CPoint point) const;

    int m_nType = kSpectrum;
    double m_dblLum = 0.5;
    double m_dblSat = 0.0;
    double m_dblHue = 0.0;
    COLORREF m_Color = 0;
    COLORREF m_OldColor = 0;
    int m_nLumBarWidth = 0;  // 0: 20 scaled for the window's DPI
    CPalette* m_pPalette = nullptr;
    CBitmap m_bmpSpectrum;
    CSize m_sizeSpectrum;
    std::vector<std::unique_ptr<CKTCellObj>> m_cells;
};
