// The explorer toolbar: a toolbar laid out like a file browser's navigation
// strip. Back and forward (optionally with a history drop-down), up,
// refresh and further command buttons, a fixed gap and an address control
// (any child window, such as the shell breadcrumb) that may take all the
// remaining width. It draws its navigation buttons itself, from the look's
// bitmap strips (classic look) or from six monochrome glyphs recoloured for
// the text colour (glyph look). It can extend its frame's glass into its
// area and then lets the window be dragged or maximised through its empty
// parts. It keeps no navigation history: the history menu's one placeholder
// command goes to the owner, which fills in the rest.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/toolbars/KTToolBar.h"

class CKTExplorerToolBar : public CKTToolBar {
    DECLARE_DYNCREATE(CKTExplorerToolBar)

public:
    // Indices of the six glyphs (and of the six four-state groups of the
    // classic strip).
    enum Glyph { kGlyphBack = 0, kGlyphForward, kGlyphExtraA, kGlyphUp, kGlyphRefresh, kGlyphExtraB };
    // Which history the open menu shows.
    enum HistoryDirection { kHistoryBoth = 0, kHistoryBack = 1, kHistoryForward = 2 };
    // The text colour that means "the look's".
    static constexpr COLORREF kLookTextColor = 0xFF000000;
    static constexpr int kDefaultGap = 15;

    CKTExplorerToolBar();
    ~CKTExplorerToolBar() override;

    // Stores the ids and removes the navigation buttons at the start of the
    // button list, so that the next layout inserts them anew. A back id of 0
    // means no navigation buttons at all.
    void SetCommandIds(UINT back, UINT forward, UINT history = 0, UINT historyItem = 0, int gap = kDefaultGap,
                       UINT up = 0, BOOL glyphLook = FALSE, UINT extraA = 0, UINT refresh = 0, UINT extraB = 0);
    // A child window shown in a button of the given width after the
    // navigation buttons (stretching: the button takes the spare width);
    // null removes the window's button and hides the window.
    void SetAddressControl(UINT id, CWnd* window, BOOL stretch = TRUE, int width = 100);

    // ---- overridable behaviour, in slot order ----
    // The image-resource parameters of the base toolbar loaded as the bar's
    // own images (a missing second id of a pair repeats the first).
    virtual BOOL LoadBitmapLocked(UINT normal, UINT hot = 0, UINT disabled = 0, UINT largeNormal = 0,
                                  UINT largeHot = 0, UINT largeDisabled = 0);
    virtual BOOL LoadToolBarLocked(UINT resource, UINT normal = 0, UINT hot = 0, UINT disabled = 0,
                                   UINT largeNormal = 0, UINT largeHot = 0, UINT largeDisabled = 0);
    // (Re)loads the classic strips and the three glyph lists.
    virtual void LoadNavigationImages();
    virtual void DrawNavigationButton(CDC* dc, CKTToolbarButton& button, BOOL forward, CRect rect,
                                      BOOL highlighted);
    // The classic background strip behind back and forward.
    virtual void DrawNavigationBackground(CDC* dc);
    // The history menu (one placeholder item) at the screen point; the
    // chosen command is posted to the owner. FALSE without a history item id.
    virtual BOOL ShowHistoryMenu(CWnd* owner, CPoint point);
    // Lays the bar out again and recomputes its glass (when glass is allowed).
    virtual void UpdateGlass();
    // The colour glyphs are drawn for; kLookTextColor: the look's.
    virtual COLORREF GetNavigationTextColor() const { return kLookTextColor; }

    // ---- what the bar's buttons read ----
    UINT GetBackId() const { return m_nBackId; }
    UINT GetForwardId() const { return m_nForwardId; }
    UINT GetHistoryId() const { return m_nHistoryId; }
    UINT GetUpId() const { return m_nUpId; }
    UINT GetExtraAId() const { return m_nExtraAId; }
    UINT GetRefreshId() const { return m_nRefreshId; }
    UINT GetExtraBId() const { return m_nExtraBId; }
    UINT GetHistoryItemId() const { return m_nHistoryItemId; }
    UINT GetStretchId() const { return m_nStretchId; }
    UINT GetAddressId() const { return m_nAddressId; }
    HWND GetAddressWindow() const { return m_hwndAddress; }
    BOOL IsGlyphLook() const { return m_bGlyphLook; }
    int GetGap() const { return m_nGap; }
    // A history button is made only after a forward button.
    BOOL HasHistoryButton() const { return m_nHistoryId != 0 && m_nForwardId != 0; }
    BOOL IsHistoryMenuOpen() const { return m_bHistoryMenuOpen; }
    int GetHistoryDirection() const { return m_nHistoryDirection; }
    void SetHistoryMenuOpen(BOOL open, int direction)
    {
        m_bHistoryMenuOpen = open;
        m_nHistoryDirection = direction;
    }
    BOOL IsGlassAllowed() const { return m_bGlassAllowed; }
    void AllowGlass(BOOL allow) { m_bGlassAllowed = allow; }
    BOOL IsHidden() const { return m_bHidden; }
    const CKTToolBarImages& NavigationImages() const { return m_navImages; }
    const CKTToolBarImages& NavigationBackgroundImages() const { return m_navBackgroundImages; }
    const CKTToolBarImages& GlyphImages() const { return m_glyphImages; }
    const CKTToolBarImages& LightGlyphImages() const { return m_lightGlyphImages; }
    const CKTToolBarImages& DisabledGlyphImages() const { return m_disabledGlyphImages; }
    const CRect& NavigationPairRect() const { return m_rectNavigationPair; }
    const CRect& NavigationButtonsRect() const { return m_rectNavigationButtons; }
    const CRect& HistoryButtonRect() const { return m_rectHistoryButton; }
    // The glyph a command's button shows: extra B, refresh, up, extra A,
    // forward, else back.
    int GlyphOf(UINT command) const;
    // The list a glyph-look button draws from for its state and text colour.
    const CKTToolBarImages& GlyphListFor(BOOL disabled, COLORREF textColor) const;
    // The text colour of the glyphs for the button in the state (0 normal,
    // 1 pressed, 2 highlighted).
    COLORREF GlyphTextColor(const CKTToolbarButton& button, int state) const;
    // The classic strip's image for the command in the state (0 disabled,
    // 1 normal, 2 highlighted, 3 pressed).
    int ClassicImageOf(UINT command, int state) const;
    // The background strip's image: 0 without an enabled history button,
    // 3 with its menu open, 2 while it is highlighted, else 1.
    int NavigationBackgroundIndex() const;
    // Either high-contrast scheme is on: the history button then draws its
    // arrow in the classic look too.
    static BOOL IsHighContrast();

    // ---- the base toolbar's hooks ----
    BOOL CreateToolBar(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                       UINT id = AFX_IDW_TOOLBAR) override;
    int CalcMaxButtonExtent() override;
    void LayoutButtons() override;
    CSize CalcDynamicSize(DWORD mode, int length) override;
    void RecalcLayout() override;
    void ShowBar(BOOL show, BOOL delay, BOOL activate) override;
    // The buttons are made from the ids: nothing is stored.
    BOOL RestoreState(LPCSTR, int = -1, UINT = UINT(-1)) override { return TRUE; }
    BOOL StoreState(LPCSTR, int = -1, UINT = UINT(-1)) override { return TRUE; }
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;
    void OnVisualManagerChanged() override;
    void OnFillBackground(CDC* dc) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Inserts the missing navigation buttons and the address button; TRUE
    // when anything was inserted.
    BOOL InsertNavigationButtons();
    // The number of navigation buttons at the start of the list.
    int LeadingNavigationButtons() const;
    void LayoutStretched(const CRect& client);
    void CentreButtonsVertically(const CRect& client);
    void NoteNavigationRects();
    // Glass after a layout; forced also tells the buttons when nothing changed.
    void RecalcGlass(BOOL forced);
    void OnShowWindowMessage(BOOL show);
    // A click on the empty area while the bar acts as the caption goes to
    // the parent as the non-client message; TRUE when it did.
    BOOL ForwardCaptionClick(UINT message, CPoint point);
    BOOL OnContextMenuMessage(CPoint screen);
    void OnWindowPosChangedMessage(const WINDOWPOS& position);
    void LoadGlyphLists(BOOL large);
    void DrawGlyphButton(CDC* dc, CKTToolbarButton& button, CRect rect, BOOL highlighted, int state);
    void DrawClassicButton(CDC* dc, CKTToolbarButton& button, CRect rect, BOOL highlighted, int state);

    UINT m_nBackId = 0;
    UINT m_nForwardId = 0;
    UINT m_nHistoryId = 0;
    UINT m_nUpId = 0;
    UINT m_nExtraAId = 0;
    UINT m_nRefreshId = 0;
    UINT m_nExtraBId = 0;
    UINT m_nHistoryItemId = 0;
    BOOL m_bGlyphLook = FALSE;
    CKTToolBarImages m_navImages;
    CKTToolBarImages m_navBackgroundImages;
    CKTToolBarImages m_glyphImages;
    CKTToolBarImages m_lightGlyphImages;
    CKTToolBarImages m_disabledGlyphImages;
    int m_nGap = kDefaultGap;
    CRect m_rectNavigationPair{0, 0, 0, 0};
    CRect m_rectNavigationButtons{0, 0, 0, 0};
    CRect m_rectHistoryButton{0, 0, 0, 0};
    BOOL m_bHistoryMenuOpen = FALSE;
    BOOL m_bGlassAllowed = TRUE;
    UINT m_nStretchId = 0;
    UINT m_nAddressId = 0;
    BOOL m_bHidden = FALSE;
    HWND m_hwndAddress = nullptr;
    int m_nAddressWidth = 0;
    BOOL m_bFrameHasRibbon = FALSE;
    int m_nHistoryDirection = kHistoryBoth;
};
