// A thin bar along the top of a frame showing one line of an image, a text
// (with hyperlink and bold parts) and a button, each aligned left, right or
// centred. In message-bar style it looks like an information bar with a
// close box. The button's command and the hyperlinks' message
// (VIVI_ON_CLICK_CAPTIONBAR_HYPERLINK) go to the owner.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/mfc/Map.h"
#include "toolkit/core/KTRegisteredMessage.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/themes/KTCaptionBarLookQueries.h"

class CToolTipCtrl;

// To the caption bar's owner when a hyperlink is clicked: wParam the link's
// index among the hyperlink parts, lParam the bar.
extern KTRegisteredMessage VIVI_ON_CLICK_CAPTIONBAR_HYPERLINK;

class CKTCaptionBar : public CKTControlBar, public CKTCaptionBarLookQueries {
    DECLARE_DYNCREATE(CKTCaptionBar)
public:
    enum Align { ALIGN_LEFT = 1, ALIGN_RIGHT = 2, ALIGN_CENTER = 3 };
    enum PartType { PART_PLAIN = 0, PART_LINK = 1, PART_BOLD = 2 };
    // In the message text: 0x07 opens and closes a hyperlink part, 0x08 a bold part.
    static constexpr char kLinkMarker = '\x07';
    static constexpr char kBoldMarker = '\x08';
    static constexpr int kCloseTool = 1, kTextTool = 2, kImageTool = 3, kButtonTool = 4;
    static constexpr UINT kTooltipType = 0x400;

    CKTCaptionBar();
    ~CKTCaptionBar() override;

    // A bar at the top of the parent; height -1 computes it.
    BOOL Create(DWORD style, CWnd* parent, UINT id, int height = -1, BOOL messageBarStyle = FALSE);

    // ---- content (each relays out and redraws) ----
    void SetText(const CString& text, Align align = ALIGN_LEFT);
    void SetIcon(HICON icon, Align align = ALIGN_LEFT);
    void SetBitmap(HBITMAP bitmap, COLORREF transparent, BOOL stretch = FALSE, Align align = ALIGN_LEFT);
    void RemoveImage();
    void SetButton(LPCSTR label, UINT command, Align align = ALIGN_LEFT, BOOL menuButton = TRUE);
    void RemoveButton();
    void EnableButton(BOOL enable = TRUE);
    void SetButtonPressed(BOOL pressed = TRUE);
    void SetImageToolTip(LPCSTR tooltip, LPCSTR description = nullptr);
    void SetButtonToolTip(LPCSTR tooltip, LPCSTR description = nullptr);
    void SetFlatBorder(BOOL flat = TRUE);
    void SetBorderSize(int size);
    void SetMargin(int margin);
    void SetLargeFont(BOOL large);
    void SetTextColor(COLORREF colour) { m_clrBarText = colour; Invalidate(); }
    void SetHyperlinkColor(COLORREF colour) { m_clrHyperlink = colour; Invalidate(); }
    void SetBackgroundColor(COLORREF colour) { m_clrBarBackground = colour; Invalidate(); }
    void SetBorderColor(COLORREF colour) { m_clrBarBorder = colour; Invalidate(); }

    // ---- what the looks read ----
    BOOL IsFlatMode() const override { return m_bFlatBorder; }
    BOOL IsMessageBarMode() const override { return m_bIsMessageBarMode; }
    COLORREF GetBackgroundColor() const override { return m_clrBarBackground; }

    // ---- laid out ----
    int GetBarHeight() const { return m_nCurrentHeight; }
    const CRect& GetImageRect() const { return m_rectImage; }
    const CRect& GetTextRect() const { return m_rectDrawText; }
    const CRect& GetButtonRect() const { return m_rectButton; }
    const CRect& GetCloseRect() const { return m_rectClose; }
    const CArray<CRect, CRect&>& GetLinkRects() const { return m_arLinkRects; }
    BOOL IsTextTruncated() const { return m_bTextIsTruncated; }
    const CStringArray& GetTextParts() const { return m_arTextParts; }
    CToolTipCtrl* GetToolTip() const { return m_pToolTip; }
    // The text without its part markers.
    static CString PlainText(const CString& text);
    // The tooltip text of a tool (1 to 4), as TTN_NEEDTEXT gives it.
    CString GetToolText(UINT tool, CString* description = nullptr) const;

    // ---- control bar ----
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void DoPaint(CDC* dc) override;
    // The parent frame lays itself out, then the bar.
    void AdjustLayout();
    BOOL PreTranslateMessage(MSG* msg) override;

    // ---- accessibility: the button (1), the close box (2), hyperlink k (k + 3) ----
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT accDoDefaultAction(VARIANT child) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;

protected:
    virtual void OnDrawBackground(CDC* dc, CRect rect);
    virtual void OnDrawBorder(CDC* dc, CRect rect);
    virtual void OnDrawText(CDC* dc, CRect rect, const CString& text);
    virtual void OnDrawImage(CDC* dc, CRect rect);
    virtual void OnDrawButton(CDC* dc, CRect rect, const CString& text, BOOL enabled);
    virtual CSize GetTextSize(CDC* dc, const CString& text);

    int OnCreate(LPCREATESTRUCT cs);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnSize(UINT type, int cx, int cy);
    void OnSysColorChange() {}
    void OnNcCalcSize(BOOL calcValid, NCCALCSIZE_PARAMS* params);
    void OnNcPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnDestroy();
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM lParam);
    BOOL OnNeedText(UINT id, NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

    // The parts between the markers of the message text.
    void SplitText();
    void RecalcLayout();
    void LayoutCloseBox(CRect& area);
    void PlaceCentred(const CRect& area, int spacing);
    void RemoveOverlaps(const CRect& area);
    void UpdateToolRects();
    void CreateTools();
    CFont* GetFont() const;
    CSize GetImageSize() const;
    int HyperlinkAt(CPoint point) const;
    int HyperlinkCount() const;
    CString HyperlinkText(int index) const;
    void SendToOwner(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL CloseBoxAtTop();
    int Scaled(int value) const;
    // Hides the bar when it may be closed.
    void CloseBar();
    // The element an accessible child id names: 1 button, 2 close box, k + 3 hyperlink k; 0 none.
    int ElementOf(const VARIANT& child) const;
    CRect ElementRect(int element) const;

    COLORREF m_clrBarText = COLORREF(-1);
    COLORREF m_clrHyperlink = COLORREF(-1);
    COLORREF m_clrBarBackground = COLORREF(-1);
    COLORREF m_clrBarBorder = COLORREF(-1);
    CMap<int, int, int, int> m_mapChildIds{10};
    BOOL m_bIsMessageBarMode = FALSE;
    CToolTipCtrl* m_pToolTip = nullptr;
    HICON m_hIcon = nullptr;
    CKTToolBarImages m_Bitmap;
    BOOL m_bStretchImage = FALSE;
    int m_nBmpAlignStyle = ALIGN_LEFT;
    CRect m_rectImage;
    CString m_strImageToolTip, m_strImageDescription;
    BOOL m_bIsLargeFont = FALSE;
    HFONT m_hFont = nullptr;
    mutable CFont m_fontSet;  // wraps m_hFont, never owns it
    CString m_strText;
    CStringArray m_arTextParts;
    CArray<int, int> m_arTextPartTypes;
    CArray<CRect, CRect&> m_arLinkRects;
    int m_nTextAlignStyle = ALIGN_LEFT;
    CRect m_rectText, m_rectDrawText;
    BOOL m_bTextIsTruncated = FALSE;
    int m_nHoverLink = -1, m_nPressedLink = -1;
    CString m_strBtnText, m_strButtonToolTip, m_strButtonDescription;
    UINT m_uiBtnID = 0;
    int m_nBtnAlignStyle = ALIGN_LEFT;
    CRect m_rectButton;
    BOOL m_bIsBtnPressed = FALSE, m_bIsBtnHighlighted = FALSE, m_bIsBtnForcePressed = FALSE;
    BOOL m_bTracked = FALSE;
    BOOL m_bBtnEnabled = TRUE;
    BOOL m_bBtnHasDropDownArrow = TRUE;
    int m_nBorderSize = 0, m_nMargin = 0, m_nHorzElementOffset = 0;
    int m_nDefaultHeight = -1;
    int m_nCurrentHeight = 0;
    BOOL m_bFlatBorder = FALSE;
    BOOL m_bIsCloseBtnPressed = FALSE, m_bIsCloseBtnHighlighted = FALSE, m_bCloseTracking = FALSE;
    CRect m_rectClose;
};
