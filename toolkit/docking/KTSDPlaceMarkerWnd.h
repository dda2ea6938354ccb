// The translucent window that previews where a dragged pane would go: a
// rectangle, a frame, a tab shape or a tab outline, filled in one colour.
// The slider's drag preview and the drag outline use their own instances.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

class CKTSDPlaceMarkerWnd : public CWnd {
public:
    enum Shape { kRectangle = 0, kFrame = 1, kTab = 2, kTabOutline = 3 };
    static constexpr COLORREF kDefaultColour = 0xFF000000;  // the toolkit's marker blue

    // A colour of kDefaultColour means RGB(47, 103, 190); with an alpha
    // other than -1 the colour is lightened.
    CKTSDPlaceMarkerWnd(int shape = kRectangle, COLORREF colour = kDefaultColour, int alpha = 100);
    ~CKTSDPlaceMarkerWnd() override = default;

    BOOL CreateMarker(const CRect& rect, CWnd* owner, BOOL selfDeleting = TRUE);
    // Moves the marker to a screen rectangle with a shape and shows it;
    // nothing for an unchanged rectangle and shape.
    void SetMarkerRect(const CRect& rect, int shape);
    void Hide();
    COLORREF GetColour() const { return m_colour; }
    int GetShape() const { return m_nShape; }
    const CRect& MarkerRect() const { return m_rectLast; }
    // The window region of a shape for a client rectangle (null: none).
    static HRGN MakeShapeRegion(int shape, const CRect& client, HWND window);

    CWnd* m_pWndToRefresh = nullptr;

protected:
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void ApplyShape();

    int m_nShape;
    int m_nAlpha;
    COLORREF m_colour;
    CBrush m_brush;
    CRect m_rectLast;
    BOOL m_bSelfDeleting = TRUE;
};
