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
    // Follows the owner's window rectangle.
    void UpdatePosition();
    int GetDepth() const { return m_nDepth; }
    BOOL IsRightToLeft() const { return m_bRTL; }

protected:
    void Render(int width, int height);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    int OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pOwner;  // not owned
    int m_nDepth;
    BOOL m_bRTL = FALSE;
    std::unique_ptr<CKTShadowRenderer> m_renderer;
};
