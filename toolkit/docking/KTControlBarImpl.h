// The non-client part of a dockable bar: the borders of its bar style, its
// margins and its gripper, measured, painted through the visual manager and
// located. A toolbar owns one and calls it from its non-client handling.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

class CDC;
class CKTControlBar;

class CKTControlBarImpl {
public:
    explicit CKTControlBarImpl(CKTControlBar* bar) : m_pBar(bar) {}
    virtual ~CKTControlBarImpl() = default;
    CKTControlBarImpl(const CKTControlBarImpl&) = delete;
    CKTControlBarImpl& operator=(const CKTControlBarImpl&) = delete;

    // Adds the non-client borders to a rectangle (WM_NCCALCSIZE).
    void CalcNcBorders(CRect& rect) const;
    // Paints the whole non-client area; updateRegion is WM_NCPAINT's wParam.
    void PaintNonClient(HRGN updateRegion = reinterpret_cast<HRGN>(1)) const;
    // Paints the non-client area on a DC whose origin is the window's corner.
    void DrawNonClient(CDC* dc) const;
    void DrawTransparentBackground(CDC* dc) const;
    // In client coordinates, or relative to the window's top-left corner.
    void GetGripperRect(CRect& rect, BOOL client) const;

private:
    CKTControlBar* m_pBar;  // not owned
};
