// The toolkit's themed up-down control: in visual-manager mode it paints
// both arrow buttons through the look with hot and pressed states of its
// own tracking, fills its background and draws its buddy's border. The
// system's up-down logic (values, notifications, auto-repeat) is left
// untouched: every mouse message still reaches the system's procedure.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CSpinButtonCtrl.h"

class CKTSpinButtonCtrl : public CSpinButtonCtrl {
    DECLARE_DYNCREATE(CKTSpinButtonCtrl)

public:
    // State bits the look receives.
    enum State { kUpPressed = 1, kDownPressed = 2, kUpHot = 4, kDownHot = 8, kDisabled = 16 };

    CKTSpinButtonCtrl();

    // ---- overridable behaviour, in slot order ----
    virtual void OnDraw(CDC* dc);
    // The spin of a ribbon spin edit, and the spin of tab windows.
    virtual BOOL IsRibbonSpin() const { return FALSE; }
    virtual BOOL IsTabSpin() const { return FALSE; }

    // The look's state bits for the current flags.
    int GetState() const;

    // ---- settings (public) ----
    BOOL m_bOnGlass = FALSE;
    BOOL m_bVisualManagerStyle;
    COLORREF m_clrBackground = COLORREF(-1);  // -1: automatic
    BOOL m_bTransparent = FALSE;  // the parent's background shows under the arrows
    BOOL m_bDrawBuddyBorder = FALSE;
    BOOL m_bDisabledFace = FALSE;  // a disabled spin keeps the control face in the looks that grey it

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Whether the point lies in the "up" half (the right half of a horizontal spin).
    BOOL IsInUpHalf(CPoint point) const;
    void OnMouseMoved(WPARAM flags, CPoint point);
    void OnMouseLeft();
    void OnPaint();
    // A buddy edit makes room on its right for the spin once.
    void GiveBuddyRightMargin();
    void FillBackground(CDC* dc, const CRect& rect, BOOL glass);
    void RedrawNow();

    BOOL m_bUpPressed = FALSE;
    BOOL m_bDownPressed = FALSE;
    BOOL m_bUpHot = FALSE;
    BOOL m_bDownHot = FALSE;
    BOOL m_bLeaveTracked = FALSE;
};
