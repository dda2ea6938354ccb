// One smart-docking marker: an image in a small topmost window near an edge
// of the frame's dock area (types 0 left, 1 right, 2 top, 3 bottom), or one
// of the five images of the central group (types 4 to 8, drawn by the
// group's window). The images are the toolkit's bitmaps of the marker style
// (or the application's own); the marker's shape is the image's opaque
// pixels. The manager asks each which lies under the cursor.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <memory>

class CKTSmartDockingMarker;
class CKTToolBarImages;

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
    static constexpr COLORREF kStyle3Frame = RGB(99, 104, 113);
    static constexpr BYTE kDimAlpha = 192;  // a marker not under the cursor, in alpha mode

    CKTSmartDockingMarker();
    virtual ~CKTSmartDockingMarker();
    CKTSmartDockingMarker(const CKTSmartDockingMarker&) = delete;
    CKTSmartDockingMarker& operator=(const CKTSmartDockingMarker&) = delete;

    // Loads the images and makes the window over the image's shape (owned by
    // the dock site). Without a window the marker is never shown or hit.
    virtual BOOL Create(int type, CWnd* dockSite);
    virtual void Destroy();
    virtual void Show(BOOL show);
    // Places a side marker 16 (scaled) pixels inside an edge of the screen
    // rectangle; central markers stay where their group is.
    virtual void AdjustPos(const CRect& outerScreen);
    virtual void Highlight(BOOL on);
    // Within the marker's shape (its opaque pixels), while it is shown.
    virtual BOOL IsPtIn(CPoint screen) const;
    // Loads the images of the marker's kind in the current style at a
    // window's DPI (the application's own when it gave any) and measures them.
    virtual void InitImages(HWND dpiWindow);

    int GetType() const { return m_nType; }
    BOOL IsHighlighted() const { return m_bHighlighted; }
    CSize GetSize() const { return CSize(m_cx, m_cy); }
    HWND GetWindowHandle() const { return m_wnd.GetSafeHwnd(); }
    int GetStyle() const { return m_nStyle; }
    BOOL HasDefaultImages() const { return m_bDefaultImages; }
    BOOL IsAlphaMode() const;
    BOOL IsLayered() const { return m_bLayered; }
    // The shape in the marker's own coordinates (owned by the marker).
    HRGN GetRegion() const { return m_region; }
    // The image shown now: the highlighted one while highlighted, when there is one.
    const CKTToolBarImages& CurrentImages() const;

    static Kind KindOf(int type);
    // The look's frame colour for markers.
    static COLORREF FrameColour();
    // Fills a polygon in one colour, outlined in another.
    static void FillPolygon(HDC dc, const POINT* points, int count, COLORREF fill, COLORREF outline);
    // The marker's whole picture at the origin of the DC: the image and,
    // with the default style-1 images, the frame and the shading lines.
    void PaintInto(HDC dc) const;

protected:
    void DeleteRegion();
    // The window's pixels in alpha mode (the image at the highlight's alpha).
    void RenderLayered() const;

    int m_nType = -1;
    CKTMarkerBmpWnd m_wnd;
    std::unique_ptr<CKTToolBarImages> m_images;
    std::unique_ptr<CKTToolBarImages> m_imagesHot;
    HRGN m_region = nullptr;
    int m_cx = -1;
    int m_cy = -1;
    int m_nExtraSize = 0;
    int m_nStyle = 1;
    BOOL m_bHighlighted = FALSE;
    BOOL m_bLayered = FALSE;
    BOOL m_bDefaultImages = TRUE;
};
