// The central group of smart docking: five markers (left, right, top,
// bottom, centre) on a diamond (or the style's background image) in one
// topmost window centred over the pane under the cursor. The centre marker
// (docking as a tab) can be switched off.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <memory>

#include "toolkit/docking/KTSmartDockingMarker.h"

class CKTSDCentralGroup;
class CKTToolBarImages;

// A marker of the group: no window of its own; the group's window draws it
// at its offset and hit-tests it there.
class CKTSDCentralGroupMarker : public CKTSmartDockingMarker {
public:
    BOOL Create(int type, CWnd* dockSite) override;
    void Destroy() override {}
    void Show(BOOL) override {}
    void AdjustPos(const CRect&) override {}
    void Highlight(BOOL on) override;
    BOOL IsPtIn(CPoint screen) const override;

    // Loads the images, writes the group's size and margin for the default
    // images of the style, and places itself within the group.
    BOOL CreateInGroup(int type, CKTSDCentralGroup* group, HWND dpiWindow);
    void DestroyRegion() { DeleteRegion(); }
    // Draws itself at its offset: at the highlight's alpha in alpha mode,
    // else keyed, with the default style-1 bracket frame and shading.
    void Draw(HDC dc, BOOL alphaMode) const;
    // The marker's image rectangle in the group window's client coordinates.
    CRect GetRect() const { return CRect(CPoint(m_x, m_y), GetSize()); }
    BOOL IsEnabled() const { return m_bEnabled; }
    void SetEnabled(BOOL on) { m_bEnabled = on; }

private:
    CKTSDCentralGroup* m_pGroup = nullptr;
    int m_x = 0;
    int m_y = 0;
    int m_nInset = 0;  // styles 3 and 4 draw this much toward the group's centre
    BOOL m_bEnabled = TRUE;
};

class CKTCentralGroupWnd : public CWnd {
public:
    explicit CKTCentralGroupWnd(CKTSDCentralGroup& group) : m_group(group) {}

protected:
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint();
    void OnClose() {}
    DECLARE_MESSAGE_MAP()

private:
    CKTSDCentralGroup& m_group;
};

class CKTSDCentralGroup {
public:
    static constexpr int kDefaultSize = 93;   // the markers' area at 96 DPI without default images
    static constexpr int kDefaultMargin = 5;  // inset of the diamond, likewise
    static constexpr int kBracketShort = 7;   // a style-1 frame stops this short of the inner side

    CKTSDCentralGroup();
    virtual ~CKTSDCentralGroup();
    CKTSDCentralGroup(const CKTSDCentralGroup&) = delete;
    CKTSDCentralGroup& operator=(const CKTSDCentralGroup&) = delete;

    virtual BOOL Create(CWnd* dockSite);
    virtual void Destroy();
    virtual void Show(BOOL show);
    // Centres the window on a screen rectangle; middle 1 switches the centre
    // marker on, 0 off, -1 leaves it. True when the window moved.
    virtual BOOL AdjustPos(const CRect& paneScreen, int middle);
    // The marker of a type 4 to 8, else null.
    virtual CKTSDCentralGroupMarker* GetMarker(int type);
    void EnableMarker(int type, BOOL enable, BOOL redraw);

    BOOL IsCentreOn() const { return m_bCentreOn; }
    BOOL IsLayered() const { return m_bLayered; }
    HWND GetWindowHandle() const { return m_wnd.GetSafeHwnd(); }
    // The diamond's box (client coordinates) and the union of the markers' shapes.
    const CRect& GetDiamondBox() const { return m_diamondBox; }
    HRGN GetRegion() const { return m_region; }
    void Redraw();
    // Outside alpha mode: the key colour, the background (image or framed
    // diamond) and the enabled markers.
    void Paint(HDC dc, const CRect& client) const;

private:
    BOOL IsAlphaMode() const;
    void PaintBackground(HDC dc, const CRect& client, BYTE imageAlpha) const;
    void PaintMarkers(HDC dc, BOOL alphaMode) const;
    // The window's pixels in alpha mode.
    void RenderLayered() const;

    CKTCentralGroupWnd m_wnd;
    CKTSDCentralGroupMarker m_markers[5];
    std::unique_ptr<CKTToolBarImages> m_background;
    HRGN m_region = nullptr;
    CRect m_diamondBox;
    COLORREF m_clrFace = RGB(239, 239, 239);
    COLORREF m_clrFrame = RGB(128, 128, 128);
    BOOL m_bCreated = FALSE;
    BOOL m_bCentreOn = TRUE;
    BOOL m_bLayered = FALSE;
};
