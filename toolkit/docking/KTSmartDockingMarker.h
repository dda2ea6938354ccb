// One smart-docking marker: an arrow image in a small topmost window near an
// edge of the frame's dock area (types 0 left, 1 right, 2 top, 3 bottom), or
// one of the five images of the central group (types 4 to 8, drawn by the
// group's window). The manager asks each which lies under the cursor.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

class CKTSmartDockingMarker;

// The window of a side marker: paints its marker's image.
class CKTMarkerBmpWnd : public CWnd {
public:
    explicit CKTMarkerBmpWnd(CKTSmartDockingMarker& marker) : m_marker(marker) {}
    void SetHighlighted(BOOL on);

protected:
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint();
    void OnClose() {}
    DECLARE_MESSAGE_MAP()

private:
    CKTSmartDockingMarker& m_marker;
};

class CKTSmartDockingMarker {
public:
    enum Type { kLeft = 0, kRight, kTop, kBottom, kCentralLeft, kCentralRight, kCentralTop, kCentralBottom, kCentre };
    enum Kind { kKindLeft, kKindRight, kKindTop, kKindBottom, kKindCentre };
    static constexpr COLORREF kHighlightFrame = RGB(65, 112, 202);
    static constexpr COLORREF kArrowColour = RGB(47, 103, 190);

    CKTSmartDockingMarker();
    virtual ~CKTSmartDockingMarker();
    CKTSmartDockingMarker(const CKTSmartDockingMarker&) = delete;
    CKTSmartDockingMarker& operator=(const CKTSmartDockingMarker&) = delete;

    virtual BOOL Create(int type, CWnd* dockSite);
    virtual void Destroy();
    virtual void Show(BOOL show);
    // Places a side marker 16 (scaled) pixels inside an edge of the screen
    // rectangle; central markers stay where their group is.
    virtual void AdjustPos(const CRect& outerScreen);
    virtual void Highlight(BOOL on);
    virtual BOOL IsPtIn(CPoint screen) const;
    // Measures the image of the marker's kind at a window's DPI.
    virtual void InitImages(HWND dpiWindow);

    int GetType() const { return m_nType; }
    BOOL IsHighlighted() const { return m_bHighlighted; }
    CSize GetSize() const { return CSize(m_cx, m_cy); }
    HWND GetWindowHandle() const { return m_wnd.GetSafeHwnd(); }

    static Kind KindOf(int type);
    // Draws the image of a kind into a rectangle: a white tile framed in the
    // frame (or highlight) colour, with an arrow toward the side it docks
    // at, or a square for the centre.
    static void DrawImage(HDC dc, const CRect& rect, Kind kind, BOOL highlighted, COLORREF frame);
    static COLORREF FrameColour();
    // Fills a polygon in one colour, outlined in another.
    static void FillPolygon(HDC dc, const POINT* points, int count, COLORREF fill, COLORREF outline);

protected:
    int m_nType = -1;
    CKTMarkerBmpWnd m_wnd;
    int m_cx = -1;
    int m_cy = -1;
    BOOL m_bHighlighted = FALSE;
    BOOL m_bLayered = FALSE;
};
