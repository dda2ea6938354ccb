// The bar inside a ribbon popup: a popup menu bar that holds no toolbar
// buttons but one ribbon panel (copies of a button's sub-items, or a copy
// of a panel), lays it out in its client area, paints it and hands it the
// mouse and the keys. A command chosen on it closes the popup after the
// current message (a posted WM_CLOSE), so no handler resumes on a popup,
// bar or element copy that is gone.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxwin/CScrollBar.h"
#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"

class CKTRibbonBar;
class CKTRibbonCategory;
class CKTRibbonPanel;
class CKTRibbonPanelMenu;
class CKTRibbonPaletteButton;

class CKTRibbonPanelMenuBar : public CKTPopupMenuBar {
    DECLARE_DYNAMIC(CKTRibbonPanelMenuBar)
public:
    // A bar without a panel.
    CKTRibbonPanelMenuBar();
    // The whole ribbon (its auto-hide popup): no panel of its own; the ribbon
    // moves its content onto the bar until the bar goes.
    explicit CKTRibbonPanelMenuBar(CKTRibbonBar* ribbon);
    // A panel of its own filled with copies of the elements (menu mode 0 for
    // a button's sub-items); the copies run the originals' commands.
    CKTRibbonPanelMenuBar(CKTRibbonBar* ribbon, const CKTRibbonElementArray& elements, int menuMode,
                          BOOL copyTooltipAsText, BOOL simplified);
    // A copy of the panel (a collapsed panel's popup, the application menu).
    explicit CKTRibbonPanelMenuBar(CKTRibbonPanel* panel);
    // A copy of the category, of the size given (a minimised ribbon's tab).
    CKTRibbonPanelMenuBar(CKTRibbonCategory* category, CSize size);
    // A gallery's drop-down: a panel of the gallery filled with copies of the
    // items it hands out, with a vertical scroll bar of its own.
    CKTRibbonPanelMenuBar(CKTRibbonPaletteButton* gallery, const CKTRibbonElementArray& items);
    ~CKTRibbonPanelMenuBar() override;
    CKTRibbonPanelMenuBar(const CKTRibbonPanelMenuBar&) = delete;
    CKTRibbonPanelMenuBar& operator=(const CKTRibbonPanelMenuBar&) = delete;

    // A gallery menu counts as a popup menu bar for separators.
    BOOL IsGalleryMenu() const { return m_bGallery; }
    CKTRibbonPanel* GetPanel() const { return m_pPanel; }
    // The category a minimised ribbon shows in the popup (null for a panel).
    CKTRibbonCategory* GetCategory() const { return m_pCategory; }
    // The popup shows a button's sub-items.
    BOOL IsMenuMode() const { return m_bSubItemsMenu; }
    // The overflow of the quick access toolbar (its customise button opens it).
    BOOL IsQATMenu() const { return m_bQuickAccessPopup; }
    // A floating mini toolbar.
    BOOL IsFloaty() const { return m_bFloaty; }
    void SetFloaty(BOOL floaty) { m_bFloaty = floaty; }
    // Opened from an element on the quick access toolbar.
    BOOL IsFromQATElement() const { return m_bFromQATElement; }
    // Shows plain menu items (every sub-item has the menu-item look), bordered as an ordinary popup menu.
    BOOL IsPlainMenu() const { return m_bMenuImageColumn; }
    // A compact popup sits flush against what opened it: a look may draw it without a border.
    BOOL IsCompactPopup() const { return m_bCompactPopup; }
    void SetCompactPopup(BOOL on) { m_bCompactPopup = on; }

    CKTRibbonPanel* GetSourcePanel() const { return m_pSourcePanel; }
    // Where a scroll bar's code moves its position (lines of the given step),
    // clamped to 0..(max - page); -1 for a code that moves nothing.
    static int ScrollTarget(const SCROLLINFO& info, UINT code, int line);
    // The backstage view answers TRUE: a command that ran closes the view itself.
    virtual BOOL IsBackstageView() const { return FALSE; }
    // The ribbon shows its whole content on this bar.
    BOOL IsRibbonPopupBar() const;
    // The ribbon given, else the ribbon of the copied panel's category.
    CKTRibbonBar* GetParentRibbonBar() const;
    // The element under a client point; null for none.
    CKTBaseRibbonElement* HitTest(CPoint point) const;
    CKTBaseRibbonElement* GetFocusedElement() const;
    // The minimum size the opener asks for.
    void SetMinWidth(CSize size) { m_szMinSize = size; }
    CKTRibbonPanelMenu* GetPanelMenu() const;

    // An element chosen (clicked at the point, or by key): the gallery the
    // popup shows sees it first; its command is posted, and unless it keeps
    // its popup open the popup is closed by a posted WM_CLOSE; the parent
    // panel menu then closes with it. A button's own click runs the command.
    virtual void OnClickElement(CKTBaseRibbonElement* element, CPoint point = CPoint(-1, -1));
    // The button whose click this bar is running (its OnClick runs the command).
    BOOL IsRunningClickOf(const CKTBaseRibbonElement* element) const
    {
        return element != nullptr && m_pRunningClick == element;
    }

    // The highlight moved (menu look only): the open sub-menu of another
    // element closes after the menu show delay less 1 ms (at once for a key),
    // an element with a menu opens it after the delay, and coming back to the
    // element whose sub-menu is closing keeps it open.
    virtual void OnChangeHighlighted(CKTBaseRibbonElement* highlighted, BOOL byKey = FALSE);
    CKTBaseRibbonElement* GetPendingOpen() const { return m_pPendingOpen; }
    CKTBaseRibbonElement* GetPendingClose() const { return m_pPendingClose; }

    // ---- the popup menu bar's slots ----
    // The idle update reaches what the popup shows: the category's or the
    // panel's elements ask the frame for their commands' state.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    CSize CalcSize() override;
    void LayoutButtons() override;
    void DoPaint(CDC* dc) override;
    // Shift+F10 and the menu key open the context menu, the ribbon's key
    // tips take their letters, then the category or the panel shown uses
    // the key (moving the focus, opening and closing sub-menus, choosing).
    BOOL ProcessKey(UINT key) override;
    // The sub-menu waiting for the hover delay does not open.
    void CancelPendingSubMenu();
    // The sub-menu waiting for its close delay stays open after all.
    void CancelSubMenuClose();

    // ---- accessibility: the visible elements are the children, from 1 ----
    CKTRibbonElementArray AccChildren() const;
    int GetAccessibleButtonCount() const override { return int(AccChildren().size()); }
    BOOL FillAccessibleData(LPARAM child) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;
    HRESULT accDoDefaultAction(VARIANT child) override;

    // ---- tooltips ----
    // The tip of the element under the pointer: its tooltip text (none for
    // an element with a menu on the application menu); on a collapsed
    // panel's popup a panel element's tip stands below the popup.
    BOOL OnNeedToolTipText(NMTTDISPINFOA* display);
    CToolTipCtrl* GetToolTipCtrl() const { return m_pToolTip; }
    void PopToolTip();
    // The panel's highlight moved: the popup hears the highlighted element's index.
    void NotifyHighlightedIndex(int index);

    BOOL m_bGallery = FALSE;
    // Made for the whole ribbon (whether or not the ribbon still shows on it).
    BOOL m_bWholeRibbon = FALSE;
    CKTRibbonCategory* m_pCategory = nullptr;  // owned
    CSize m_szCategory{0, 0};
    BOOL m_bFloaty = FALSE, m_bFromQATElement = FALSE;
    CKTRibbonPanel* m_pPanel = nullptr;  // owned
    CKTRibbonPanel* m_pSourcePanel = nullptr;
    CKTRibbonBar* m_pRibbonBar = nullptr;
    BOOL m_bBuiltFromElements = FALSE;
    BOOL m_bSubItemsMenu = FALSE;
    BOOL m_bMenuImageColumn = FALSE;
    BOOL m_bCompactPopup = FALSE;
    CSize m_szMinSize{0, 0};
    // Sized by the bounding box of its elements (copies of elements laid out
    // as a ribbon panel): the rectangle they were laid out in, which the
    // layout keeps; empty otherwise.
    CRect m_rectElementsLayout;
    BOOL m_bQuickAccessPopup = FALSE;
    // The opener may forbid the ribbon's context menu on the popup.
    BOOL m_bContextMenuAllowed = TRUE;
    BOOL m_bCopyTooltipAsText = FALSE;
    // Where the cursor rested as the popup opened: moves of under 10 pixels from it are ignored.
    CPoint m_ptLastCursor{-1, -1};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR id);
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

    // The ribbon's font for sizing and painting; the menu font without a ribbon.
    CFont* GetMenuFont();
    void FillFromElements(const CKTRibbonElementArray& elements, int menuMode, BOOL simplified);
    BOOL m_bMouseTracked = FALSE;
    CScrollBar m_wndScrollVert;
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    CSize CalcGallerySize();
    // The whole ribbon: its full height at its window's width.
    CSize CalcRibbonSize();
    // An element of the shown panel (outside menu look) or of the category
    // holds an open popup: the pointer belongs to that popup.
    BOOL HasOpenElementPopup() const;
    // The ribbon's context menu for the element under the point, or at the
    // focused element for (-1, -1).
    void OnContextMenu(CWnd* window, CPoint point);
    CToolTipCtrl* m_pToolTip = nullptr;
    // The pressed element that repeats its action while held (timer 3).
    static constexpr UINT kAutoRepeatTimer = 3;
    static constexpr int kAutoRepeatPeriod = 100;
    CKTBaseRibbonElement* m_pAutoRepeat = nullptr;
    // The accessibility focus event of the element the pointer rests on (timer 20, 500 ms).
    static constexpr UINT kAccFocusTimer = 20;
    static constexpr int kAccFocusDelay = 500;
    // Restarts the focus event's timer when the pointer moved onto another element (accessibility events on).
    void ScheduleAccFocus(CPoint point);
    // The element under a resting pointer inside the client area raises EVENT_OBJECT_FOCUS.
    void RaiseAccFocus();
    int m_nAccFocusIndex = -1;  // the element's index among the visible ones, -1 for none
    // The pointer rests on the element whose sub-menu waits to close.
    BOOL PointerOnPendingClose() const;
    CKTBaseRibbonElement* m_pPendingOpen = nullptr;   // an element of the panel
    CKTBaseRibbonElement* m_pPendingClose = nullptr;  // an element of the panel
    CKTBaseRibbonElement* m_pRunningClick = nullptr;  // a button clicked through OnClickElement
};
