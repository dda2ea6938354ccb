// One side of a frame shadow: a layered popup (window class
// "DAVIShadowSideWnd") that never takes the activation, shows its part of
// the shadow image and hands presses on it to the target as non-client
// presses, so the target is resized from its shadow.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CWnd.h"

class CKTShadowManager;

class CKTShadowSideWnd : public CWnd {
public:
    enum Side { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };
    static constexpr const char* kClassName = "DAVIShadowSideWnd";

    CKTShadowSideWnd(CKTShadowManager& manager, int side);
    ~CKTShadowSideWnd() override;

    // The window, owned by the target; FALSE without layered windows or at
    // 8 bits per pixel or fewer.
    virtual BOOL CreateSide();
    // The side's place around the target's window rectangle.
    CRect PlaceAround(const CRect& target, CSize shadow) const;
    // Draws this side's part of the shadow into the bitmap.
    void RebuildBitmap();
    // Pushes the bitmap to the layered window when the size changed (or always with force).
    void UpdateLayered(BOOL force);
    // The hit code of the screen point: 0 outside or hidden; HTBORDER for a
    // target that cannot be resized; else the edge or corner it resizes.
    UINT HitTest(CPoint point) const;
    int GetSide() const { return m_nSide; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override {}

private:
    BOOL OnSetCursorHere();
    void PassPressToTarget(UINT message, LPARAM lParam);

    CKTShadowManager& m_manager;
    int m_nSide;
    CSize m_size{0, 0};
    HBITMAP m_bitmap = nullptr;
    CSize m_bitmapSize{0, 0};
    BOOL m_bUpdating = FALSE;
};
