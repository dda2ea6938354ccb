// The page switcher of an Outlook bar: a tab window whose tabs are
// full-width page buttons. The buttons of the pages up to the active one
// stack at the top, the active page's window fills the room below its
// button and the later pages' buttons stack at the bottom.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <memory>
#include <vector>

#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/panes/KTOutlookBarToolBar.h"
#include "toolkit/panes/KTOutlookSrcrollButton.h"

class CKTOutlookBar;
class CKTOutlookPopupButton;
class CKTOutlookPopupWnd;

class CKTOutlookWnd : public CKTBaseTabWnd {
    DECLARE_DYNCREATE(CKTOutlookWnd)
public:
    static constexpr int kTextAlignLeft = 0;   // TA_LEFT
    static constexpr int kTextAlignRight = 2;  // TA_RIGHT
    static constexpr int kTextAlignCenter = 6; // TA_CENTER
    static constexpr UINT kArrowRepeat = 100;  // ms between repeats of a held arrow
    static constexpr int kUpGlyph = 24;
    static constexpr int kDownGlyph = 13;

    CKTOutlookWnd();
    ~CKTOutlookWnd() override;

    static constexpr UINT kShowMoreCommand = 0xF200;
    static constexpr UINT kShowFewerCommand = 0xF201;
    static constexpr UINT kOptionsCommand = 0xF202;
    static constexpr UINT kToolBarId = 0xE800;

    // ---- overridable behaviour added to the tab window's ----
    // The navigation-pane look: one page button more or fewer.
    virtual void ShowMoreButtons();
    virtual void ShowFewerButtons();
    virtual BOOL CanShowMoreButtons() const { return m_nEffectiveShown < m_nMostPageButtons; }
    virtual BOOL CanShowFewerButtons() const { return m_nEffectiveShown > 0; }
    // Runs "Navigation Pane Options" and lays out again after OK.
    virtual void ShowOptionsDialog();
    // Pages whose button has a place.
    virtual int GetShownPageButtonCount() const;
    virtual BOOL Create(const CRect& rect, CWnd* parent, UINT id);

    // ---- the tab window's behaviour ----
    BOOL ActivateTab(int tab) override;
    void RecalcTabLayout() override;
    DWORD OnTabDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
    DWORD OnTabDragEnter(COleDataObject* data, DWORD keyState, CPoint point) override;

    // ---- page buttons ----
    int GetButtonHeight() const { return m_nButtonHeight; }
    void CalcButtonHeight();
    void DrawPageButton(CDC* dc, int tab, BOOL pressedAllowed);
    const CRect& GetPageArea() const { return m_rectPages; }
    // The page-button areas in screen coordinates: the stack at the top and
    // the stack at the bottom (empty when there is none).
    void GetTabAreaRects(CRect& first, CRect& second) const;

    // ---- the classic scroll arrows ----
    void SetScrollButtons(BOOL show, BOOL upEnabled, BOOL downEnabled);
    BOOL HasScrollButtons() const { return m_bScrollButtons; }
    CKTOutlookSrcrollButton& ScrollUpArrow() { return m_btnUp; }
    CKTOutlookSrcrollButton& ScrollDownArrow() { return m_btnDown; }

    // ---- the page slide (classic look, a page chosen by a click) ----
    // Class-wide, off at start.
    static void EnableAnimation(BOOL enable) { s_bAnimation = enable; }
    static BOOL IsAnimationEnabled() { return s_bAnimation; }

    // ---- tooltips ----
    // With this option and the global mnemonic setting on, each "&&" of a
    // page label shows as "&" in its tooltip.
    void SetTooltipLabels(BOOL on);
    BOOL GetTooltipLabels() const { return m_bTooltipLabels; }
    static constexpr UINT kCollapseToolId = 0x7FA4;

    // ---- options ----
    void SetTextAlign(int align) { m_nTextAlign = align; }
    void SetDrawFrame(BOOL draw) { m_bDrawFrame = draw; }
    void SetSeparatorLine(BOOL line) { m_bSeparatorLine = line; }
    void SetBorderWidth(int width) { m_nBorderWidth = width; }
    // The page buttons of the navigation-pane look shown (-1: all), kept with the bar's pages.
    int GetShownPageButtons() const { return m_nShownPageButtons; }
    void SetShownPageButtons(int count) { m_nShownPageButtons = count; }
    // The owning Outlook bar, or null.
    CKTOutlookBar* GetOwnerBar() const;

    // ---- the navigation-pane look (the owning bar switches it on) ----
    BOOL IsNavigationLook() const;
    BOOL IsIconsOnly() const;
    BOOL IsCollapsed() const { return m_bCollapsed; }
    void SetShowCaption(BOOL show) { m_bShowCaption = show; }
    int GetMostPageButtons() const { return m_nMostPageButtons; }
    const CRect& GetCaptionRect() const { return m_rectCaption; }
    const CRect& GetSplitterRect() const { return m_rectSplitter; }
    CKTOutlookBarToolBar& GetToolBar() { return m_wndToolBar; }
    // Rebuilds the small-icon row from the pages whose button has no room.
    void RebuildToolbarButtons();
    // The small icons: a list of their own (null: the pages' icons), drawn with alpha or not.
    void SetSmallImages(HIMAGELIST images, BOOL alpha);

    // ---- the collapsed strip (navigation-pane look with a caption) ----
    // Collapses (collapsed FALSE) or expands (TRUE) a bar docked against a
    // left or right slider; FALSE and nothing changes otherwise.
    BOOL ToggleCollapsed(BOOL collapsed);
    int GetCollapsedWidth() const;
    void SetCollapsible(BOOL collapsible);
    BOOL IsCollapsible() const { return m_bCollapsible; }
    int GetExpandedWidth() const { return m_nExpandedWidth; }
    // The width expanding goes back to and the popup takes: the last wide
    // width, or a usable one for a bar that was never wider than its strip.
    int GetExpandTargetWidth() const;
    // The collapse button (kind 0) or strip button (kind 1); null before the first layout that needs them.
    CKTOutlookPopupButton* GetPopupButton(int kind) const;
    const CString& GetCollapseTooltip() const { return m_bCollapsed ? m_strExpand : m_strMinimize; }
    BOOL IsPopupOpen() const { return m_bPopupOpen; }
    CKTOutlookPopupWnd* GetPopup() const { return m_pPopup; }
    CWnd* GetPopupSource() const { return m_pPopupSource; }
    // Opens the active page in a popup beside the strip (collapsed, not already open).
    BOOL OpenPopup();
    // Gives the page back and destroys the popup at once (no menu check).
    void ClosePopupNow();
    // The popup gave the page back.
    void OnPopupClosed(CKTOutlookPopupWnd* popup);

protected:
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnCancelMode();
    // Another window took the mouse: a splitter drag or a caption-button press ends.
    void OnCaptureChanged(CWnd* gaining);
    void OnDestroy();
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    LRESULT OnDpiChangedAfterParent(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    LRESULT OnUpdateToolTips(WPARAM types, LPARAM);
    void AddCollapseTool();
    // The collapse button's tool follows the button's rect and state.
    void UpdateCollapseTool();
    void ApplyTooltipLabels();
    BOOL ShouldSlide() const;
    void FocusPage(int tab);
    // Moves the old page away step by step; the number of steps.
    int SlidePage(CWnd* previous, int from, int to);

    void PaintAll(CDC* dc, BOOL printing);
    void PaintUnderLastPageArrow(CDC* dc, const CRect& inner);
    void LayoutNavigation(const CRect& inner);
    void PaintNavigation(CDC* dc);
    CSize SmallImageSize() const;
    int ToolbarHeight() const;
    void DragSplitter(CPoint point);
    void EndSplitterDrag();
    void OnShowMore() { ShowMoreButtons(); }
    void OnShowFewer() { ShowFewerButtons(); }
    void OnOptions() { ShowOptionsDialog(); }
    void OnUpdateShowMore(CCmdUI* ui);
    void OnUpdateShowFewer(CCmdUI* ui);
    void PlacePageWindows();
    void PlaceScrollArrows(const CRect& inner, int visibleCount);
    // The page button under the point that a press may activate, -1 for none.
    int PageButtonAt(CPoint point) const;
    BOOL IsSinglePageHidden() const;
    void LayoutPopupButtons(const CRect& inner);
    void PaintPopupButtons(CDC* dc);
    int PopupButtonAt(CPoint point) const;
    BOOL PopupButtonDown(CPoint point);
    BOOL PopupButtonUp(CPoint point);
    void PopupButtonHover(UINT flags, CPoint point);
    void ClearPopupButtonsHot();
    // The alignment of the bar's default slider, 0 without one.
    DWORD SliderAlignment() const;

    CRect m_rectPages;
    int m_nButtonHeight = 0;
    BOOL m_bDrawFrame = TRUE;
    BOOL m_bSeparatorLine = FALSE;
    int m_nBorderWidth = 0;
    int m_nShownPageButtons = -1;
    BOOL m_bScrollButtons = FALSE;
    CKTOutlookSrcrollButton m_btnUp;
    CKTOutlookSrcrollButton m_btnDown;
    int m_nTextAlign = kTextAlignCenter;
    int m_nHotTab = -1;
    int m_nPressedTab = -1;
    BOOL m_bMouseTracking = FALSE;
    CRect m_rectCaption;
    BOOL m_bShowCaption = TRUE;
    BOOL m_bCollapsed = FALSE;
    CRect m_rectSplitter;
    BOOL m_bSplitterDrag = FALSE;
    CKTOutlookBarToolBar m_wndToolBar;
    int m_nMostPageButtons = 0;
    int m_nEffectiveShown = 0;  // the page buttons the last layout showed
    BOOL m_bSplitterRelayout = FALSE;
    HIMAGELIST m_hSmallImages = nullptr;  // not owned
    BOOL m_bSmallAlpha = FALSE;
    BOOL m_bToolbarChevron = TRUE;
    BOOL m_bCollapsible = FALSE;
    CWnd* m_pPopupSource = nullptr;  // not owned
    BOOL m_bPopupOpen = FALSE;
    int m_nExpandedWidth = 0;
    CString m_strMinimize = "Minimize";
    CString m_strExpand = "Expand";
    std::vector<std::unique_ptr<CKTOutlookPopupButton>> m_popupButtons;
    CKTOutlookPopupWnd* m_pPopup = nullptr;  // owns itself
    BOOL m_bTooltipLabels = FALSE;

    static BOOL s_bAnimation;
};
