// The layered window that casts a popup's soft shadow: it lies under the
// popup, moved by the shadow depth to the right (to the left in right-to-
// left layout) and down, and never takes the activation.
// Thread contract: user-interface thread only.
#pragma once

#include <memory>

#include "platform/afxframe/CMiniFrameWnd.h"

class CKTShadowRenderer;

class CKTShadowWnd : public CMiniFrameWnd {
public:
    CKTShadowWnd(CWnd* owner, int depth);
    ~CKTShadowWnd() override;

    // FALSE without layered windows or at 8 bits per pixel or fewer.
    BOOL Create();
    // Follows the owner's window rectangle, less the insets.
    void UpdatePosition();
    // Parts of the owner's window rectangle the shadow keeps clear of
    // (left, top, right, bottom; all 0 by default): an owner whose visible
    // shape is smaller than its window.
    void SetInsets(const CRect& insets) { m_rectInsets = insets; }
    const CRect& GetInsets() const { return m_rectInsets; }
    int GetDepth() const { return m_nDepth; }
    BOOL IsRightToLeft() const { return m_bRTL; }
    // Rounded owners: the shadow keeps clear of the owner's rounded corners
    // (0: square corners).
    void SetCornerRadii(int cx, int cy);
    // Shapes the shadow by a polygon in the owner's window coordinates (a
    // beak): that area casts no shadow. The polygon is moved by the depth,
    // by 2 more across a side beak (grow) or up otherwise.
    void SetShapeFromPolygon(const POINT* points, int count, BOOL grow);
    const CRgn& GetShapeRegion() const { return m_rgnShape; }
    // The state is the alpha the shadow is drawn with; it renders again only
    // when it changes.
    void SetActive(BYTE state);
    BYTE GetActiveState() const { return m_nActiveState; }

protected:
    void Render(int width, int height);
    // The part of (0, 0, w, h) the shadow may be drawn in; FALSE: all of it.
    BOOL MakeClipRegion(int width, int height, CRgn& clip) const;
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    int OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pOwner;  // not owned
    int m_nDepth;
    BOOL m_bRTL = FALSE;
    int m_nCornerX = 0, m_nCornerY = 0;
    CRect m_rectInsets{0, 0, 0, 0};
    CRgn m_rgnShape;  // empty unless a polygon was given
    BYTE m_nActiveState = 0xFF;
    std::unique_ptr<CKTShadowRenderer> m_renderer;
};
