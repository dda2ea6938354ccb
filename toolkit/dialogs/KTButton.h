// The toolkit's themed button: one class for push buttons, check boxes (two-
// and three-state), radio buttons and command links. It subclasses a
// standard button, switches it to owner drawing and paints every state
// itself, through the current look in visual-manager mode and in a classic
// three-dimensional look otherwise. It keeps its own check state, handles
// the mouse with capture (auto-repeat on timer 1), Space, Enter and the
// arrows of a radio group, carries a tooltip of the manager's button type
// and answers accessibility queries.
// Every physical click gives the parent exactly one click command.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CButton.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "toolkit/graphics/KTToolBarImages.h"

class CKTButton : public CButton {
    DECLARE_DYNCREATE(CKTButton)

public:
    static constexpr UINT kRepeatTimer = 1;

    enum FlatStyle { BUTTONSTYLE_3D = 0, BUTTONSTYLE_FLAT = 1, BUTTONSTYLE_SEMIFLAT = 2, BUTTONSTYLE_NOBORDERS = 3 };
    enum AlignStyle { ALIGN_LEFT = 0, ALIGN_RIGHT = 1, ALIGN_CENTER = 2 };

    CKTButton();
    ~CKTButton() override;
    CKTButton(const CKTButton&) = delete;
    CKTButton& operator=(const CKTButton&) = delete;

    // ---- overridable behaviour, in slot order ----
    // A push button with the default style; with checkFocus, only while no
    // other push button of the dialog has the focus.
    virtual bool IsDefaultButton(bool checkFocus = false) const;
    virtual bool IsAutoCheckBoxQuery() const { return false; }
    virtual void CleanUp();
    virtual CSize SizeToContent(BOOL calculateOnly = FALSE);
    virtual void DrawParentBackground(CDC* dc, CRect rect);
    virtual bool IsPushButton() const;
    virtual void OnDraw(CDC* dc, const CRect& rect, UINT state);
    virtual void OnFillBackground(CDC* dc, const CRect& rect);
    virtual void OnDrawBorder(CDC* dc, CRect& rect, UINT state);
    virtual void OnDrawFocusRect(CDC* dc, const CRect& rect);
    virtual void DrawContent(CDC* dc, CRect rect, UINT state);
    virtual void OnDrawText(CDC* dc, const CRect& rect, const CString& text, UINT format);
    virtual void OnDrawImage(CDC* dc, CRect rect, UINT state);
    virtual void OnDrawBadge(CDC* dc, CRect rect, int number, COLORREF color);
    virtual CFont* SelectFont(CDC* dc);
    virtual void OnFontChanged() {}
    virtual int GetImageHorzMargin() const;
    virtual int GetVertMargin() const;
    virtual bool IsClampImageTopOffset() const { return true; }
    virtual bool IsClampImageLeftOffset() const { return false; }
    virtual void ReleaseButtonCapture();
    virtual bool IsResetOnMouseLeave() const { return true; }

    // ---- accessibility (the button itself: its role, check state, action and note) ----
    HRESULT get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;

    // ---- images: a normal and a checked set of normal, hot, disabled and pressed ----
    enum ImageState { IMAGE_NORMAL = 0, IMAGE_HOT = 1, IMAGE_DISABLED = 2, IMAGE_PRESSED = 3 };
    void SetImagesFromBitmaps(HBITMAP normal, BOOL autoDestroy, HBITMAP hot = nullptr, BOOL greyKey = TRUE,
                              BOOL checkedSet = FALSE, HBITMAP disabled = nullptr, HBITMAP pressed = nullptr);
    void SetImagesFromIcons(HICON normal, BOOL autoDestroy, HICON hot = nullptr, BOOL checkedSet = FALSE,
                            HICON disabled = nullptr, BOOL alpha = FALSE, HICON pressed = nullptr);
    // Each id an SVG, else a PNG, else a bitmap resource; 0: no image for that state.
    void LoadImagesFromResource(UINT normal, UINT hot = 0, BOOL checkedSet = FALSE, UINT disabled = 0,
                                UINT pressed = 0);
    void SetImageFromResource(UINT normal, UINT hot = 0, UINT disabled = 0, UINT pressed = 0)
    {
        LoadImagesFromResource(normal, hot, FALSE, disabled, pressed);
    }
    // A menu glyph instead of images; -1 for the last four: the normal glyph or colour.
    void SetGlyphImage(int glyph, COLORREF color, int disabledGlyph = -1, COLORREF disabledColor = COLORREF(-1),
                       COLORREF hotColor = COLORREF(-1), COLORREF pressedColor = COLORREF(-1));
    void ScaleImagesForDpi();
    const CKTToolBarImages& GetImages(BOOL checkedSet, ImageState state) const
    {
        return m_images[(checkedSet ? 4 : 0) + state];
    }

    // ---- settings ----
    void SetTooltipText(LPCSTR text, LPCSTR description = nullptr);
    CString GetTooltipText() const { return m_tooltipText; }
    CToolTipCtrl* GetToolTipCtrl() const { return m_pToolTip; }
    void SetShowText(BOOL show, BOOL redrawNow = TRUE);
    void SetHandCursor();
    void SetAutoRepeatDelay(int milliseconds) { m_nAutoRepeatDelay = milliseconds; }
    CSize GetImageSize() const;
    const CString& GetNote() const { return m_note; }

    // ---- kinds (from the style) ----
    BOOL IsCheckBox() const { return m_bCheckBox; }
    BOOL IsThreeState() const { return m_bThreeState; }
    BOOL IsRadio() const { return m_bRadio; }
    BOOL IsCommandLink() const { return m_bCommandLink; }
    BOOL IsAuto() const { return m_bAuto; }
    BOOL IsTextLeft() const { return m_bTextLeft; }
    BOOL IsShield() const { return m_bShield; }
    // A check box or radio that is not push-like: drawn as a box beside the text.
    bool IsBox() const;

    // ---- interaction state ----
    BOOL IsPushed() const { return m_bPushed; }
    // Drops the default-button state (a sheet that draws every standard button itself).
    void ClearDefaultFlag() { m_bDefault = FALSE; }
    BOOL IsHighlighted() const { return m_bHighlighted; }
    BOOL IsCaptured() const { return m_bCaptured; }
    BOOL IsChecked() const { return m_bChecked; }
    BOOL IsIndeterminate() const { return m_bIndeterminate; }

    // The class-wide theme flag: the classic look asks the look's themed push button.
    static void SetUseWinTheme(BOOL use) { s_bUseWinTheme = use; }
    static BOOL IsWinThemeUsed() { return s_bUseWinTheme; }

    // ---- options (public settings) ----
    int m_nFlatStyle = BUTTONSTYLE_3D;
    int m_nAlignStyle = ALIGN_CENTER;
    BOOL m_bRightImage = FALSE;
    BOOL m_bTopImage = FALSE;
    BOOL m_bDrawParentBackground = FALSE;
    // The button paints its face in colours of its own: the looks that
    // fill push buttons themselves leave its background to the plain look.
    BOOL m_bOwnColors = FALSE;
    BOOL m_bDrawFocus = TRUE;
    BOOL m_bHighlightChecked = TRUE;
    BOOL m_bGrayDisabled = TRUE;
    BOOL m_bClickOnPress = FALSE;
    BOOL m_bNoTheme = FALSE;
    BOOL m_bVisualManagerStyle = FALSE;
    BOOL m_bOnGlass = FALSE;
    BOOL m_bBackstageMode = FALSE;
    BOOL m_bNoImageTint = FALSE;
    BOOL m_bExpando = FALSE;
    BOOL m_bDoubleClickAsClick = TRUE;
    BOOL m_bNoRoundedCorners = FALSE;
    BOOL m_bShowText = TRUE;
    BOOL m_bAutoScaleImages = FALSE;
    BOOL m_bShowUnderlines = FALSE;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

    void ParseButtonStyle(DWORD style);
    // Walks the dialog group and unchecks every other themed radio; the tab
    // stop moves to this button.
    void UncheckOtherRadios();
    // Moves the check to the next visible, enabled radio of the group and
    // tells the parent; false when nothing moved.
    bool CheckNextRadio(bool forward);
    // Redraws the first default themed button of the button's dialog.
    void RedrawDefaultButton();
    // A popup menu of the toolkit is open outside this button.
    bool IsForeignPopupMenuOpen() const;
    // The arrow (recoloured to the look's text colours) or the shield of a
    // command link whose images the caller did not set.
    void LoadCommandLinkImage();
    // An SVG, PNG or bitmap resource as a bitmap the caller owns; scaled
    // tells that an SVG was drawn at the window's DPI.
    HBITMAP LoadBitmapFromResource(UINT id, BOOL autoScale, BOOL& scaled);
    // The four ids (normal, hot, disabled, pressed; 0 for none) as SVG
    // drawings, each list one whole image; FALSE when any is not SVG.
    BOOL LoadSvgImageSet(const UINT* ids, BOOL checkedSet);
    void CleanUpImageSet(BOOL checkedSet);
    // The icon BM_GETIMAGE hands out: made once, kept and destroyed by the button.
    HICON QueryIcon();

    // Auto kinds move their check as a click does.
    void AdvanceCheck();
    UINT PaintState() const;
    void RedrawNow();
    void Redraw();
    void SendClickCommand();
    void UpdateTooltipAfterClick();
    CString DrawnText() const;
    CSize BoxSize() const;

    // ---- kinds ----
    BOOL m_bCheckBox = FALSE;
    BOOL m_bThreeState = FALSE;
    BOOL m_bRadio = FALSE;
    BOOL m_bCommandLink = FALSE;
    BOOL m_bAuto = FALSE;
    BOOL m_bDefault = FALSE;
    BOOL m_bTextLeft = FALSE;
    BOOL m_bShield = FALSE;
    BOOL m_bUserImages = FALSE;

    // ---- interaction state ----
    BOOL m_bHighlighted = FALSE;
    BOOL m_bPushed = FALSE;
    BOOL m_bPressStarted = FALSE;
    BOOL m_bCaptured = FALSE;
    BOOL m_bMouseInside = FALSE;
    BOOL m_bChecked = FALSE;
    BOOL m_bIndeterminate = FALSE;
    BOOL m_bClickOwed = FALSE;  // a double click was taken as a click, sent at the release

    int m_nAutoRepeatDelay = 0;
    HCURSOR m_hCursor = nullptr;
    HFONT m_hFont = nullptr;

    CString m_note;
    CString m_tooltipText;
    CString m_tooltipDescription;
    CToolTipCtrl* m_pToolTip = nullptr;  // made and deleted only by the tooltip manager
    CSize m_sizeImage{0, 0};
    CKTToolBarImages m_images[8];  // normal set, then checked set: normal, hot, disabled, pressed
    HICON m_hQueriedIcon = nullptr;
    BOOL m_bScaledForDpi = FALSE;  // ScaleImagesForDpi has run
    int m_nGlyph = -1;
    int m_nDisabledGlyph = -1;
    COLORREF m_clrGlyph = COLORREF(-1);
    COLORREF m_clrGlyphDisabled = COLORREF(-1);
    COLORREF m_clrGlyphHot = COLORREF(-1);
    COLORREF m_clrGlyphPressed = COLORREF(-1);
    COLORREF m_clrLookText = COLORREF(-1);  // the look's text colour during a paint
    CSize m_sizePushOffset{2, 2};

private:
    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave();
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDblClk(WPARAM wParam, LPARAM lParam);
    LRESULT OnCancelMode();
    LRESULT OnKillFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnEnable(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroy();
    LRESULT OnSetCheck(WPARAM value);
    LRESULT OnGetCheck() const;
    LRESULT OnGetNote(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint(UINT message, WPARAM wParam, LPARAM lParam);
    bool HandleToolkitMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool PaintsItself() const;

    static BOOL s_bUseWinTheme;
    static BOOL s_bThemeFlagSet;
};
