// The magnified pixel canvas of the button image editor: one small bitmap
// (not owned) shown as a grid of enlarged cells, changed pixel by pixel
// with six tools: pencil, flood fill, line, rectangle, ellipse and colour
// picker. Changes go straight into the bitmap; the parent's preview area is
// invalidated after each one.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CButton.h"

class CBitmap;
class CKTImageEditDlg;

class CImagePaintArea : public CButton {
    DECLARE_DYNAMIC(CImagePaintArea)
public:
    enum Mode { kPencil = 0, kFill = 1, kLine = 2, kRectangle = 3, kEllipse = 4, kPickColor = 5 };

    explicit CImagePaintArea(CKTImageEditDlg* owner = nullptr);
    ~CImagePaintArea() override;
    CImagePaintArea(const CImagePaintArea&) = delete;
    CImagePaintArea& operator=(const CImagePaintArea&) = delete;

    // The edited bitmap (null: none; answers FALSE then).
    BOOL SetBitmap(CBitmap* bitmap);
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_rgbColor; }

    // The pixel a client point lies on, clamped to the image.
    CPoint PixelFromPoint(CPoint point) const;
    // The cells' rectangle in client coordinates.
    CRect DrawingArea() const;
    CSize CellSize() const { return m_sizeCell; }
    HCURSOR ModeCursor(int mode) const;

    CRect m_rectParentPreviewArea;  // the parent's preview, in its client coordinates
    int m_Mode = kPencil;
    BOOL m_bMapColors = TRUE;  // the pencil writes system colours for the standard ones

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void LoadCursors();
    void UpdateCellSize();
    void Paint(CDC& dc);
    CRect CellRect(CPoint pixel) const;
    void SetPixelAt(CPoint point);
    void FloodFillAt(CPoint pixel);
    // Draws the current shape into the bitmap with the drawing pen.
    void DrawShapeIntoBitmap();
    // The tracking outline on the screen (inverting).
    void InvertShape();
    void Changed(BOOL redrawCanvas);
    void OnButtonDown(CPoint point);
    void OnMove(CPoint point);
    void OnButtonUp(CPoint point);

    CKTImageEditDlg* m_pOwner;  // not owned
    COLORREF m_rgbColor = 0;
    CDC m_memDC;
    CSize m_sizeImage{0, 0};
    CBitmap* m_pBitmap = nullptr;  // not owned
    HCURSOR m_cursors[6] = {};
    CSize m_sizeCell{0, 0};
    CPen m_pen;
    CPen m_penTrack;
    CRect m_rectDraw{0, 0, 0, 0};  // start (left, top) and end (right, bottom) pixels
    BOOL m_bShape = FALSE;
};
