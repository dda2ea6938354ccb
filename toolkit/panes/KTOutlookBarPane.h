// One page of an Outlook bar: a locked toolbar whose buttons are large
// Outlook buttons stacked in one column, with two small arrow buttons that
// scroll the column when it does not fit. The property sheet's navigation
// pane derives from it.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/dialogs/KTButton.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/toolbars/KTToolBar.h"

class CKTOutlookButton;
class COleDataObject;
class CKTOutlookPopupWnd;

class CKTOutlookBarPane : public CKTToolBar {
    DECLARE_SERIAL(CKTOutlookBarPane)
public:
    static constexpr UINT kScrollUpTimer = 1;
    static constexpr UINT kScrollDownTimer = 2;
    static constexpr UINT kScrollDelay = 200;
    // The window style restored pages and the sheet's pane are made with.
    static constexpr DWORD kPageWindowStyle = 0x50402808;

    CKTOutlookBarPane();
    ~CKTOutlookBarPane() override;

    // ---- overridable behaviour added to the toolbar's ----
    virtual BOOL IsSheetNavigationPane() const { return FALSE; }
    virtual void OnPaneHook() {}
    // Moves the column by delta pixels (positive: towards the top of the
    // column); what could not be applied comes back as overscroll.
    virtual void ScrollBy(int delta, int& overscroll);
    // TRUE: the hook drew the button's image itself.
    virtual BOOL DrawButtonImage(CDC* /*dc*/, CKTOutlookButton* /*button*/, CKTToolBarImages* /*images*/)
    {
        return FALSE;
    }
    // TRUE: the hook drew the button's overlay (its badge) itself.
    virtual BOOL DrawButtonOverlay(CDC* /*dc*/, CKTOutlookButton* /*button*/, const CRect& /*rect*/) { return FALSE; }
    virtual BOOL Create(CWnd* parent, DWORD style, UINT id, DWORD controlBarStyle = 0);

    // ---- buttons ----
    BOOL AddIconButton(HICON icon, LPCSTR label, UINT command, int insertAt = -1, BOOL alpha = FALSE);
    int AddBitmapImage(HBITMAP bitmap);
    BOOL InsertImageButton(int image, LPCSTR label, UINT command, int insertAt = -1);
    void RemoveAllButtons() override;
    // The default buttons again; FALSE without any.
    virtual BOOL RestoreDefaultButtons();
    // The stored list against the defaults: TRUE when they differed and the
    // defaults came back.
    virtual BOOL ReconcileDefaultButtons(const CObList& stored);

    // ---- dragging pages between Outlook bars ----
    // The Outlook bar under the cursor (1 and the bar), else 0.
    int FindDockingSite(CPoint cursor, CKTBaseControlBar*& target) override;
    // A drag by mouse floats the page only once the cursor left its bar,
    // which it remembers as the place to go back to.
    BOOL OnBeforeFloat(CRect& rect, int method) override;
    BOOL DockByMouse(CKTBaseControlBar* target) override;
    BOOL DockToRecentPlace() override;
    // The page becomes the active last tab of the Outlook bar: the given one
    // by mouse, the remembered one on a double click; FALSE otherwise.
    virtual BOOL DockPane(CWnd* target, int method);
    HWND GetDropTarget() const { return m_hwndDropTarget; }

    // ---- toolbar buttons dragged while the bars are customised ----
    // Outlook button data held over a shown arrow scrolls the column one
    // button (the up arrow back, the down arrow forward) and is not taken;
    // anywhere else the locked pane takes nothing. The point is in client
    // coordinates.
    DWORD OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
    // The button the data holds when it is an Outlook button, else null
    // (any other button is deleted).
    CKTToolbarButton* CreateDroppedButton(COleDataObject& data) override;
    // In customise mode every look, group, reset and copy item of the
    // button menu is greyed: a pane button can only be deleted.
    BOOL PrepareButtonContextMenu(CKTToolbarButton* button, CMenu* menu) override;

    // ---- look ----
    void SetBackgroundImage(UINT resourceId);
    UINT GetBackgroundImageId() const { return m_uiBackImageId; }
    BOOL HasBackgroundImage() const { return m_uiBackImageId != 0; }
    void SetBackgroundColor(COLORREF colour);
    void SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return m_clrText; }
    void SetTransparentColor(COLORREF colour) { m_clrTransparent = colour; }
    // 0 off, 1 on, 2 the look decides; relays out at once.
    void SetTriStateOption(int option);
    int GetTriStateOption() const { return m_nTriState; }
    BOOL ResolveTriStateOption() const;
    // Ignored once the pane has a button.
    void SetOwnImageListMode(BOOL own);
    BOOL IsOwnImageListMode() const { return m_bOwnImages; }
    BOOL IsTranslucentHighlight() const { return m_bTranslucent; }
    CKTToolBarImages& PaneImages() { return m_bOwnImages ? m_ownImageList : SharedPaneImages(); }
    CSize PaneImageSize() const { return m_bOwnImages ? m_ownImageSize : s_sharedImageSize; }
    static CKTToolBarImages& SharedPaneImages();

    // ---- scrolling ----
    void ScrollForwardStep();
    void ScrollBackStep();
    void ScrollForwardPage();
    void ScrollBackPage();
    void SetPageScrolling(BOOL on) { m_bPageScrolling = on; }
    BOOL IsPageScrolling() const { return m_bPageScrolling; }
    int GetScrollOffset() const { return m_nScrollOffset; }
    int GetFirstVisible() const { return m_nFirstVisible; }
    BOOL CanScrollDown() const { return m_bCanScrollDown; }
    CKTButton& ScrollUpButton() { return m_btnUp; }
    CKTButton& ScrollDownButton() { return m_btnDown; }
    // Set by the Outlook tab window while it sizes the pane itself.
    void SetHostedLayout(BOOL hosted) { m_bHostedLayout = hosted; }

    // ---- toolbar behaviour ----
    void LayoutButtons() override;
    // The pane keeps the size its parent gives: only the column is laid out again.
    void RecalcLayout() override;
    void DoPaint(CDC* dc) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnGesturePan(POINT previous, POINT current, SIZE& overscroll) override;
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accChild(VARIANT child, IDispatch** dispatch) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;
    BOOL IsLocked() const override { return TRUE; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreatePane(LPCREATESTRUCT create);
    void OnSizePane();
    void OnTimerPane(UINT id);
    void OnMouseWheelPane(short delta);
    void OnSysColorChangePane();
    void PaintBackground(CDC* dc, const CRect& client);
    void PaintButtons(CDC* dc, const CRect& client);
    void PlaceScrollButton(CKTButton& button, BOOL show, const CRect& client, BOOL atTop);
    BOOL ScrollButtonFits(const CRect& client, CSize size) const;
    // Whether the arrow is shown and holds the client point.
    BOOL ScrollButtonHolds(CKTButton& button, CPoint point) const;
    // Repeats the step n times, n the client height over the first visible button's height.
    void ScrollPage(BOOL forward);
    void Relayout();
    void RefreshScrollButtonLook(CKTButton& button);
    int ButtonHeightAt(int index) const;
    // Handles the press and release of a held scroll button (timer id, step direction).
    void TrackScrollButton(const MSG& msg, CKTButton& button, UINT timer, BOOL forward);
    // The collapsed bar's popup showing this pane, or null.
    CKTOutlookPopupWnd* EnclosingPopup() const;

    COLORREF m_clrText = COLORREF(-1);
    COLORREF m_clrTransparent = RGB(255, 0, 255);
    COLORREF m_clrBack = COLORREF(-1);
    CKTToolBarImages m_backImages;
    UINT m_uiBackImageId = 0;
    CKTButton m_btnUp;
    CKTButton m_btnDown;
    int m_nScrollOffset = 0;
    int m_nFirstVisible = 0;
    BOOL m_bCanScrollDown = FALSE;
    BOOL m_bOwnImages = FALSE;
    CSize m_ownImageSize{0, 0};
    CKTToolBarImages m_ownImageList;
    BOOL m_bTranslucent = FALSE;
    HWND m_hwndDropTarget = nullptr;
    BOOL m_bHostedLayout = FALSE;
    BOOL m_bPageScrolling = FALSE;
    int m_nTriState = 0;

    static CSize s_sharedImageSize;
};
