// A dialog shown inside the application's main frame instead of as a window
// of its own: a translucent layer dims the frame's client area and disables
// its children, and the dialog sits centred on the layer or docked to one of
// its sides, with its own one-line caption and close button, optional show
// and hide animations, and scroll bars while the frame is smaller than the
// dialog. The frame holds it as its close handler: it is asked to close
// before the frame closes, kept above the frame while the user moves it,
// and laid out again when the frame moves or sizes.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/controls/KTInternalScrollBarWrapper.h"
#include "toolkit/dialogs/KTLightBoxParams.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/graphics/KTAnimationManager.h"

class CKTFrameImpl;
class CKTLightBoxShadow;

class CKTLightBoxDialog : public TKTInternalScrollBarWrapperWnd<CKTDialog>, public CKTAnimationManager {
    DECLARE_DYNAMIC(CKTLightBoxDialog)

public:
    // Template 0: the toolkit's empty template. Without parameters the defaults apply.
    explicit CKTLightBoxDialog(UINT templateId, CWnd* parent = nullptr, const DAVI_LIGHTBOXPARAMS* params = nullptr);
    // A frame that still holds this dialog as its close handler forgets it.
    ~CKTLightBoxDialog() override;

    // Layer, dialog, set-up and a modal loop; IDCANCEL when the layer or
    // the dialog cannot be made (no main frame, for one).
    INT_PTR RunModal();
    INT_PTR DoModal() override { return RunModal(); }

    // ---- overridable behaviour, in slot order ----
    // Lays the layer and the dialog out over the frame (and repaints the layer when asked).
    virtual void Reposition(BOOL redrawLayer);
    // Whether the screen point lies on a ribbon element of the window other
    // than the ribbon's own caption buttons.
    virtual BOOL IsOverRibbonElement(CWnd* window, CPoint point);
    // The same set-up as RunModal without a modal loop; FALSE on failure.
    virtual BOOL CreateLightBox();
    // One scroll code per axis (low byte horizontal, high byte vertical,
    // 0xFF none); position for a dragged thumb.
    virtual void OnScroll(UINT codes, int position, BOOL scroll = TRUE);
    virtual void ScrollBy(CSize delta, BOOL scroll = TRUE);
    // Runs the hide animation to its end, pumping messages meanwhile.
    virtual void AnimateHide();
    // FALSE while an animation runs: the frame neither closes nor takes
    // another close handler meanwhile.
    virtual BOOL CanCloseNow();
    virtual int GetCaptionHeight();
    virtual void DrawCaption(CDC* dc, CRect caption, CRect close, COLORREF textColor);
    virtual void DrawCloseButton(CDC* dc, CRect rect, BOOL hot, BOOL pressed);
    // The dialog's rectangle on the layer for a size.
    virtual void CalcDialogRect(CRect& result, const CRect& layer, CSize size);
    // The frame closes while this dialog is its close handler. A modal
    // dialog ends with the result through its cancel step, which may
    // refuse: FALSE then, and the dialog stays open. A modeless one is
    // destroyed. TRUE otherwise.
    virtual BOOL CloseOnFrameRequest(int result, BOOL leaveRegistration);
    // The caption's close button follows the dialog's place.
    virtual void UpdateCloseButtonRect();
    BOOL IsFramelessLook() const override { return TRUE; }
    // The scroll bars' background under the themed look without a
    // background of the dialog's own: white with a grey thumb on a light
    // backstage page, else the look's dialog background.
    BOOL EraseCompactScrollBarBackground(CDC* dc, CRect rect, BOOL horizontal, COLORREF& color) override;

    // ---- state, for the layer, the frames and the tests ----
    const DAVI_LIGHTBOXPARAMS& GetLightBoxParams() const { return m_params; }
    CKTLightBoxShadow* GetLayer() const { return m_pLayer; }
    // The layer went (it tells the dialog as it is destroyed).
    void ForgetLayer() { m_pLayer = nullptr; }
    BOOL IsModal() const { return m_bModal; }
    BOOL IsShowAnimationRunning() const { return m_bShowAnimation; }
    int GetAnimationKind() const { return m_nAnimationKind; }
    CSize GetNaturalSize() const { return m_sizeNatural; }
    CSize GetPageSize() const { return m_sizePage; }
    BOOL HasCloseButton() const { return m_bCloseButton; }
    CRect GetCloseButtonRect() const { return m_rectCloseButton; }
    CRect GetCaptionRect() const { return m_rectCaption; }
    const CString& GetCaptionBandText() const { return m_strCaptionBand; }
    int GetClosingResult() const { return m_nClosingResult; }
    BOOL IsCloseButtonHot() const { return m_bCloseHot; }
    BOOL IsCloseButtonPressed() const { return m_bClosePressed; }

    // The frame implementation that holds this dialog as its close handler.
    CKTFrameImpl* m_pCloseHandlerOf = nullptr;

    // The hit-test code of the caption's close button.
    static constexpr int kHitClose = 19;
    // How far a sliding dialog starts from its place (scaled).
    static constexpr int kSlideDistance = 40;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    void OnAnimationValueChanged(double previous, double current) override;
    void OnAnimationFinished() override;

    // The window after creation: styles, natural size, caption, animation, first layout.
    void SetUpWindow();
    // The layer and the dialog window; FALSE (and nothing left) on failure.
    BOOL CreateLayerAndWindow();
    // OK and Cancel: the hide animation, then the dialog ends.
    void Close(BOOL ok);
    void SetScrollPage(int bar, int available, int natural);
    // What the caption band and the border take of the window's size.
    CSize NonClientExtent() const;

    CKTLightBoxShadow* m_pLayer = nullptr;
    UINT m_nTemplateId = 0;
    CSize m_sizeNatural{0, 0};
    CPoint m_ptAnimationOffset{0, 0};
    CSize m_sizeAnimated{-1, -1};
    CSize m_sizePage{0, 0};
    BOOL m_bActive = FALSE;
    DAVI_LIGHTBOXPARAMS m_params;
    BOOL m_bVertScroll = FALSE;
    BOOL m_bHorzScroll = FALSE;
    BOOL m_bModal = FALSE;
    CString m_strCaptionBand;
    int m_nCaptionHeight = 0;
    BOOL m_bCloseButton = FALSE;
    CRect m_rectCloseButton;  // screen
    CRect m_rectCaption;      // screen
    BOOL m_bCloseHotPressed = FALSE;
    BOOL m_bCloseHot = FALSE;
    BOOL m_bClosePressed = FALSE;
    int m_nAnimationKind = 0;  // 2 grow, 3 slide
    int m_nClosingResult = 1;
    BOOL m_bShowAnimation = FALSE;
    BOOL m_bClosed = FALSE;
    double m_dblNaturalAtCreation[2] = {0, 0};
    int m_nDpi = 0;

private:
    // The non-client side (KTLightBoxDialogFrame.cpp).
    bool HandleFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
    void PaintNonClient();
    LRESULT OnNcHitTest(LPARAM lParam);
    bool OnCloseButtonMouse(UINT message, LPARAM lParam);
    void ClearCloseButtonStates();
    LRESULT OnFloatStatus(WPARAM status);
    int BorderSides() const;  // which sides lose a pixel to the border (bits: 1 left, 2 top, 4 right, 8 bottom)
    COLORREF BorderColor() const;
    // The scrolling side (KTLightBoxDialogLayout.cpp).
    bool HandleScrollMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    BOOL OnWheel(WPARAM wParam);
    void OnDpiChange(int newDpi);
    int ScrollLimit(int bar) const;
    // Starts an animation of the kind chosen for showing (TRUE) or hiding.
    BOOL StartShowHide(BOOL show);
    // The animation kind for a parameter (automatic: grow when docked, else slide).
    int EffectiveKind(int parameter) const;
    int Scale(int value) const;

    BOOL m_bDeleteWhenDestroyed = FALSE;  // a modeless light box deletes itself
};
