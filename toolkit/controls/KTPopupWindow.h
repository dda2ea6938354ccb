// The notification popup window: a small top-level window that shows a
// content dialog (CKTPopupDlg) under a caption strip with up to three
// caption buttons (close, pin, options menu). It places itself at the work
// area's bottom-right corner, at a point (optionally pointing at it with a
// beak) or centred over its owner; it may have rounded corners, a shadow and
// transparency, shows and hides itself with an unfold, slide or fade
// animation on its timers, closes itself after a delay unless the mouse
// rests on it or it is pinned, can be dragged, and tells its owner when it
// closes (VIVI_ON_CLOSEPOPUPWINDOW). It paints through the look unless one
// of its own colour themes or custom colours is chosen.
// A window made by Create or CreateFromResource deletes itself when it is
// destroyed: create it with new and never delete it after a successful
// creation (after a failed one the caller deletes it).
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTPopupWndButton.h"

class CKTPopupDlg;
class CKTShadowWnd;
struct CKTPopupWindowParams;

// The seven colours of a custom-coloured popup window (-1: none).
struct CKTPopupWindowColors {
    COLORREF clrFill = COLORREF(-1);
    COLORREF clrAccent = COLORREF(-1);
    COLORREF clrText = COLORREF(-1);
    COLORREF clrBorder = COLORREF(-1);
    COLORREF clrLink = COLORREF(-1);
    COLORREF clrHotLink = COLORREF(-1);
    COLORREF clrButtonHighlight = COLORREF(-1);
};

class CKTPopupWindow : public CWnd {
    DECLARE_DYNAMIC(CKTPopupWindow)

public:
    enum BeakLocation { kNoBeak = 0, kBeakLeft = 1, kBeakRight = 2, kBeakTopLeft = 3, kBeakTopCentre = 4,
                        kBeakTopRight = 5, kBeakBottomLeft = 6, kBeakBottomCentre = 7, kBeakBottomRight = 8 };
    enum Theme { kThemeLook = 0, kThemeDark = 1, kThemeWhite = 2, kThemeLightGrey = 3, kThemeToolTip = 4,
                 kThemeCustom = 999 };
    enum Animation { kAnimationNone = 0, kAnimationUnfold = 1, kAnimationSlide = 2, kAnimationFade = 3,
                     kAnimationSystem = 999 };
    enum Timer { kAutoCloseTimer = 1, kAnimationTimer = 2, kHoverTimer = 3, kOwnerTimer = 4 };
    static constexpr int kHoverPeriod = 100;
    // The requested position: the work area's bottom-right corner, or
    // centred over the owner.
    static const CPoint kCornerPosition;
    static const CPoint kCentredPosition;

    CKTPopupWindow();
    ~CKTPopupWindow() override;

    // ---- creation ----
    // Default content from the record.
    virtual BOOL Create(CWnd* owner, const CKTPopupWindowParams& params, HMENU optionsMenu = nullptr,
                        CPoint position = kCornerPosition);
    // Content: an object of the runtime class (a CKTPopupDlg) made from the
    // dialog template; the data is the content's own (GetDialogData), there
    // while the dialog initialises.
    virtual BOOL CreateFromResource(CWnd* owner, UINT dialogId, HMENU optionsMenu = nullptr,
                                    CPoint position = kCornerPosition,
                                    CRuntimeClass* dialogClass = nullptr, LPVOID data = nullptr);
    // The content dialog's client size, else its template's size at the window's DPI.
    virtual CSize GetDialogSize();
    // Called once the window is placed, before it shows (TRUE).
    virtual BOOL OnBeforeShow(CPoint& position);
    virtual void OnDraw(CDC* dc);
    // Custom-coloured drawing of a caption button (FALSE: the look draws).
    virtual BOOL DrawButtonBorder(CDC* dc, CKTPopupWndButton* button, CRect rect);
    virtual BOOL FillButtonBackground(CDC* dc, CKTPopupWndButton* button, CRect rect);
    // Custom-coloured background (FALSE: the look draws).
    virtual BOOL FillBackground(CDC* dc, CRect rect);
    virtual COLORREF GetAccentColor();
    virtual COLORREF GetTextColor(CKTPopupDlg* dialog, BOOL caption, BOOL active);
    virtual COLORREF GetLinkColor(BOOL hot);
    virtual int GetCaptionHeight();
    // A click on the content's link (TRUE: taken).
    virtual BOOL OnLinkClicked(UINT id);
    // The close button was pressed (TRUE: close).
    virtual BOOL OnCloseButton();

    // ---- options (before Create) ----
    void SetTheme(int theme);
    int GetTheme() const { return m_nTheme; }
    void SetCustomColors(const CKTPopupWindowColors& colors);
    CKTPopupWindowColors GetColors() const;
    // A positive size turns the automatic beak size off.
    void SetBeakLocation(int location, int size = -1, int offset = 0);
    void SetCloseOnOwnerMove(BOOL close) { m_bCloseOnOwnerMove = close; }
    void SetAnimationType(int type) { m_nAnimationType = type; }
    void SetAnimationPeriod(int milliseconds) { m_nAnimationPeriod = milliseconds; }
    void SetAutoCloseTime(int milliseconds) { m_nAutoCloseTime = milliseconds; }
    int GetAutoCloseTime() const { return m_nAutoCloseTime; }
    void SetShadow(BOOL shadow) { m_bHasShadow = shadow; }
    // Depth of the shadow in pixels; 0: the corner radius, else 5.
    void SetShadowSize(int size) { m_nShadowSize = size; }
    int GetShadowSize() const { return m_nShadowSize; }
    void SetRoundedCorners(int radius) { m_nCornerRadius = radius; }
    void SetTransparency(BYTE alpha) { m_nTransparency = alpha; }
    void SetCloseButton(BOOL show) { m_bHasCloseButton = show; }
    void SetPinButton(BOOL show) { m_bHasPinButton = show; }
    void SetSmallCaption(BOOL small) { m_bSmallCaption = small; }
    void SetCaptionGripper(BOOL gripper) { m_bCaptionGripper = gripper; }
    void SetLargeCaptionFont(BOOL large) { m_bLargeCaptionFont = large; }
    void SetTopMost(BOOL topMost) { m_bTopMost = topMost; }

    // ---- while shown ----
    // Refills default content and lays the window out again at the position.
    BOOL UpdateContent(const CString& text, CPoint position, const CString& title = CString(),
                       HICON icon = nullptr);
    // The same for a popup anchored at a point (the beak points there when
    // it has one); the anchor data is the content's own, unused by default
    // content. FALSE when the content refuses the text.
    BOOL ShowAtContentAnchor(const CString& text, const CPoint& point, const CString& caption, LPVOID anchor);
    void StartMoving();
    // The content dialog's commands come here first (TRUE: handled).
    BOOL HandleCommand(WPARAM wParam, LPARAM lParam);

    // ---- queries ----
    CKTPopupDlg* GetDialog() const { return m_pDialog; }
    LPVOID GetDialogData() const { return m_pDialogData; }
    CWnd* GetOwner() const { return m_pWndOwner; }
    BOOL IsBeakAtLeft() const { return m_nBeakLocation == kBeakLeft; }
    BOOL IsBeakAtTop() const { return m_nBeakLocation >= kBeakTopLeft && m_nBeakLocation <= kBeakTopRight; }
    BOOL IsSideBeak() const { return m_nBeakLocation == kBeakLeft || m_nBeakLocation == kBeakRight; }
    BOOL HasBeak() const { return m_nBeakLocation > kNoBeak && m_nBeakLocation <= kBeakBottomRight; }
    BOOL IsShown() const { return m_bShown; }
    BOOL IsPinned() const { return m_bPinned; }
    BOOL IsHovered() const { return m_bHovered; }
    BOOL IsMoving() const { return m_bMoving; }
    BOOL AreButtonsInCaption() const { return m_bButtonsInCaption; }
    // Custom colours are painted (a theme other than the look's and the
    // tooltip's, outside high contrast).
    BOOL UsesCustomColors() const;
    CSize GetFinalSize() const { return m_sizeFinal; }
    CSize GetCurrentSize() const { return m_sizeCurrent; }
    int GetFadePercent() const { return m_nFadePercent; }
    int GetEffectiveAnimation() const;
    CKTPopupWndButton* GetCloseButton() { return ButtonIfMade(m_btnClose); }
    CKTPopupWndButton* GetPinButton() { return ButtonIfMade(m_btnPin); }
    CKTPopupWndButton* GetOptionsButton() { return ButtonIfMade(m_btnOptions); }
    CKTShadowWnd* GetShadow() const { return m_pShadow; }
    // Top-left corner of the window for a point the beak points at.
    CPoint AdjustPositionForBeak(CPoint point, int offset) const;
    // The beak's three points and the insets it takes from the body.
    void GetBeakPoints(CRect& insets, POINT points[3], BOOL forDrawing) const;

    // ---- accessibility ----
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;

    int m_nBeakLocation = kNoBeak;
    int m_nBeakSize = 15;
    // A thin caption strip without icon and text, and its row of dots.
    BOOL m_bSmallCaption = TRUE;
    BOOL m_bCaptionGripper = TRUE;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    BOOL CreateCommon(CWnd* owner, CPoint position, UINT dialogId, CRuntimeClass* dialogClass,
                      const CKTPopupWindowParams* params);
    BOOL CreateContent(UINT dialogId, CRuntimeClass* dialogClass, const CKTPopupWindowParams* params, CSize& size);
    CSize ButtonSize() const;
    int ShownButtonsWidth() const;
    void CreateButtons();
    void CreateButton(CKTPopupWndButton& button, LPCSTR name, int glyph, BOOL close, BOOL pin);
    CRect WorkAreaFor(CPoint position) const;
    CSize FinalSizeFor(CSize content) const;
    CPoint PlaceAt(CPoint position, CSize size, const CRect& work) const;
    int SetRegion();
    void SetDialogRegion();
    void PositionButtons();
    void Relayout(CSize content, CPoint position);
    void CreateShadow();
    void ShowShadow();
    // Gives the shadow the beak's outline (no beak: nothing).
    void ShapeShadow();
    BOOL CanBeTransparent() const;
    void ApplyAlpha(BYTE alpha);
    // The window's alpha, and the shadow drawn with the same.
    void ApplyAlphaWithShadow(BYTE alpha);

    // Animation (KTPopupWindowAnimation.cpp).
    BOOL StartAnimation(BOOL show);
    void AnimationStep();
    void FinishAnimation();
    void PaintAnimation(CDC* dc);
    void MakeSnapshots(CDC* dc);
    void DeleteSnapshots();

    // Painting (KTPopupWindowPaint.cpp).
    void PaintWindow();
    void FillArea(CDC* dc, const CRect& rect);
    void DrawCaptionText(CDC* dc, const CRect& caption, COLORREF color);

    void OnTimerTick(UINT_PTR id);
    void OnMouseMoveWhileMoving(CPoint cursor);
    void StopMoving();
    void ShowOptionsMenu();
    void OnDpiChanged(WPARAM wParam, LPARAM lParam);
    BOOL IsCursorInside() const;
    CKTPopupWndButton* ButtonIfMade(CKTPopupWndButton& button)
    {
        return button.GetSafeHwnd() != nullptr ? &button : nullptr;
    }

    int m_nTheme = kThemeLook;
    BOOL m_bBeakSizeAuto = TRUE;
    int m_nBeakOffset = 0;
    COLORREF m_clrFill = COLORREF(-1);
    COLORREF m_clrAccent = COLORREF(-1);
    COLORREF m_clrText = COLORREF(-1);
    COLORREF m_clrBorder = COLORREF(-1);
    COLORREF m_clrLink = COLORREF(-1);
    COLORREF m_clrHotLink = COLORREF(-1);
    COLORREF m_clrButtonHighlight = COLORREF(-1);
    CWnd* m_pWndOwner = nullptr;
    BOOL m_bHovered = FALSE;
    BOOL m_bCreating = FALSE;
    UINT m_nDialogResId = 0;
    CKTPopupDlg* m_pDialog = nullptr;  // owned
    LPVOID m_pDialogData = nullptr;
    BOOL m_bHasCloseButton = TRUE;
    BOOL m_bHasPinButton = FALSE;
    HMENU m_hMenu = nullptr;
    int m_nAutoCloseTime = 3000;
    BOOL m_bCloseOnOwnerMove = FALSE;
    CRect m_rectOwner;
    BOOL m_bLargeCaptionFont = FALSE;
    BYTE m_nTransparency = 255;
    int m_nCornerRadius = 0;
    int m_nShadowSize = 0;
    BOOL m_bPinned = FALSE;
    BOOL m_bTopMost = TRUE;
    CKTPopupWndButton m_btnClose, m_btnPin, m_btnOptions;
    int m_nCaptionMargin = 2;
    int m_nButtonMargin = 2;
    CPoint m_ptPosition{-1, -1};
    BOOL m_bMoving = FALSE;
    CPoint m_ptLastCursor{-1, -1};
    int m_nGlyphVariant = 0;
    int m_nAnimationType = kAnimationNone;
    int m_nAnimationPeriod = 30;
    BOOL m_bShown = FALSE;
    CSize m_sizeCurrent{0, 0};
    CSize m_sizeFinal{0, 0};
    BOOL m_bAnchorLeft = FALSE;
    BOOL m_bAnchorTop = FALSE;
    BOOL m_bSlideVertical = FALSE;
    int m_nFadePercent = 0;
    int m_nFadeStep = 0;
    int m_nStepX = 0;
    int m_nStepY = 0;
    BOOL m_bHiding = FALSE;
    int m_nCaptionHeight = 0;
    int m_nButtonsTop = 0;
    BOOL m_bButtonsInCaption = FALSE;
    HBITMAP m_bmpBackground = nullptr, m_bmpWindow = nullptr, m_bmpBlend = nullptr;
    void* m_pBitsBackground = nullptr;
    void* m_pBitsWindow = nullptr;
    void* m_pBitsBlend = nullptr;
    BOOL m_bHasShadow = FALSE;
    CKTShadowWnd* m_pShadow = nullptr;  // owned
    BOOL m_bShadowShown = FALSE;
    BOOL m_bMenuShown = FALSE;
    BOOL m_bDeleteOnDestroy = FALSE;
    // The tick of the last animation step, shared by every popup window.
    static DWORD s_dwLastAnimationTick;
};
