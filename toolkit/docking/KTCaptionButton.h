// Small glyph buttons inside non-client captions (close, pin, position
// menu, the floating frames' buttons) and the scroll buttons along a
// docking pane's edges. They are not windows: the owner places them, hit
// tests them, keeps their states and has them drawn through the look.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "toolkit/themes/KTLookButtonState.h"

class CDC;

// Hit codes of caption buttons.
constexpr UINT kCaptionMenu = 8;
constexpr UINT kCaptionPin = 9;
constexpr UINT kCaptionClose = 19;
constexpr UINT kCaptionCloseFrame = 20;
constexpr UINT kCaptionMiniFrameMenu = 25;
constexpr UINT kScrollUp = 29;
constexpr UINT kScrollDown = 30;
constexpr UINT kScrollLeft = 31;
constexpr UINT kScrollRight = 32;

class CKTCaptionButton : public CObject {
public:
    explicit CKTCaptionButton(CWnd* owner);
    CKTCaptionButton(UINT hitCode, BOOL leftAligned, CWnd* owner);

    virtual void GetRect(CRect& rect) const;
    virtual void Draw(CDC* dc, BOOL active, BOOL horizontal, int stateValue, BOOL disabled);
    // The button as the looks paint it, with its own glyph for the state.
    CKTLookCaptionButtonState LookState(int stateValue) const;
    // The glyph of the button's hit code (-1: none).
    virtual int GetIconId(BOOL pressedLook, int stateValue) const;
    virtual BOOL GetCustomTooltip(CString&) const { return FALSE; }

    // Glyph, look's extra size and a 4-pixel margin on each side, at the
    // owner's DPI.
    static CSize CalcSize(CWnd* owner);

    void Move(CPoint position) { m_position = position; }
    UINT GetHit() const { return m_nHit; }
    void SetHit(UINT hit) { m_nHit = hit; }

    BOOL m_bPushed = FALSE;
    BOOL m_bFocused = FALSE;  // under the cursor
    BOOL m_bHidden = FALSE;
    BOOL m_bEnabled = TRUE;
    BOOL m_bDroppedDown = FALSE;
    COLORREF m_clrForeground = static_cast<COLORREF>(-1);
    BOOL m_bLeftAlign = FALSE;
    BOOL m_bIsMiniFrameButton = FALSE;

protected:
    UINT m_nHit = 0;
    CWnd* m_pOwner;  // not owned
    CPoint m_position;
};

// A frame caption button: its rectangle is set by the owner.
class CKTFrameCaptionButton : public CKTCaptionButton {
public:
    CKTFrameCaptionButton(UINT hitCode, CWnd* owner);
    void GetRect(CRect& rect) const override { rect = m_rect; }
    void SetRect(const CRect& rect) { m_rect = rect; }

protected:
    CRect m_rect;
};

// A docking pane's scroll button; drawn only when shown with a rectangle.
class CKTDockingBarScrollButton : public CKTFrameCaptionButton {
public:
    CKTDockingBarScrollButton(UINT hitCode, CWnd* pane) : CKTFrameCaptionButton(hitCode, pane) {}
    void Draw(CDC* dc, BOOL active, BOOL horizontal, int stateValue, BOOL disabled) override;
};

// The visible button under a screen point, the buttons being placed in
// window coordinates of the window whose rectangle is given; null when none.
CKTCaptionButton* CaptionButtonAt(const std::vector<CKTCaptionButton*>& buttons, const CRect& window,
                                  CPoint screenPoint);
