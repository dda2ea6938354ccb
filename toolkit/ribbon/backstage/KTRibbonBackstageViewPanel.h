// The panel of the ribbon's backstage category, shown in the backstage
// view: the command column at the left (laid out as the application menu
// lays out its commands) and, right of it, the page of the selected item
// (a button of the column whose one sub-item is a backstage item). The
// panel selects one item at a time, gives its page the page area with
// scroll bars where the page does not fit, and switches pages with an
// animated transition when the switch came from the mouse.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/core/KTPageTransitionManager.h"
#include "toolkit/ribbon/KTRibbonMainPanel.h"

class CScrollBar;
class CKTRibbonBackstageViewItemForm;

class CKTRibbonBackstageViewPanel : public CKTRibbonMainPanel, public CKTPageTransitionManager {
    DECLARE_DYNCREATE(CKTRibbonBackstageViewPanel)
public:
    CKTRibbonBackstageViewPanel() = default;

    BOOL IsBackstageView() const override { return TRUE; }
    // Every element of the column, marked as shown in the backstage view.
    BOOL Insert(CKTBaseRibbonElement* element, int index) override;
    int GetCommandCount() const override { return GetElementCount(); }

    // ---- selection ----
    // Selects an item button (nothing for a disabled one, one already
    // selected or one that is no item); animated after a click.
    virtual void SelectItem(CKTBaseRibbonElement* element);
    BOOL HasSelectedItem() const { return m_pSelected != nullptr; }
    CKTBaseRibbonElement* GetSelectedItemButton() const { return m_pSelected; }
    CKTBaseRibbonElement* GetPendingItemButton() const { return m_pPending; }
    // Among the buttons with exactly one sub-item, the index of the checked one; -1 for none.
    int GetSelectedItemIndex() const;
    // The item (first sub-item) of an element, null when it is no item.
    static CKTRibbonBackstageViewItemForm* ItemOf(const CKTBaseRibbonElement* element);

    // ---- layout ----
    void Reposition(CDC* dc, const CRect& rect) override;
    // Gives the page of the pending (else the selected) item the page area.
    void RepositionActivePage();
    void UpdateScrollBars();
    const CRect& GetPageAreaRect() const { return m_rectPage; }
    CSize GetPageSize() const { return m_szPage; }
    void SetScrollBars(CScrollBar* vertical, CScrollBar* horizontal)
    {
        m_pScrollBar = vertical;
        m_pHorzScrollBar = horizontal;
    }
    // Scroll positions in pixels (kept between 0 and the extent less the panel's).
    int GetVertScrollPos() const { return m_nScrollPos; }
    int GetHorzScrollPos() const { return m_nHorzScrollPos; }
    const CRect& GetCornerRect() const { return m_rectCorner; }
    void HideCommandColumn(BOOL hide) { m_bHideCommandColumn = hide; }
    BOOL AreCaptionsOn() const { return m_bPageCaptions; }
    int GetTransitionEffect() const { return m_effect; }

    // ---- input and drawing ----
    // The click selects the item under it (animated), or finishes a running
    // switch at once and selects without animation.
    void OnLButtonUp(CPoint point) override;
    // FALSE when the key went on to a page.
    BOOL OnKey(UINT key) override;
    void OnDraw(CDC* dc) override;
    void CopyFrom(const CKTRibbonPanel& other) override;
    // The look changed: every item re-tints the images its page draws.
    void OnChangeVisualManager();

protected:
    void OnPageTransitionFinished() override;

private:
    CKTRibbonBar* GetRibbonBar() const;
    void StoreSelectedIndex();
    // Puts the item's page out of view and unchecks its button.
    void HidePageOf(CKTBaseRibbonElement* button);
    void RedrawHost();
    BOOL TryAnimatedSwitch(CKTBaseRibbonElement* element);

    BOOL m_bHideCommandColumn = FALSE;
    CKTBaseRibbonElement* m_pSelected = nullptr;
    CKTBaseRibbonElement* m_pPending = nullptr;
    CRect m_rectPage;
    CSize m_szPage{0, 0};
    BOOL m_bInScrollUpdate = FALSE;
    BOOL m_bTransitionRequested = FALSE;
    BOOL m_bPageCaptions = FALSE;
    CScrollBar* m_pHorzScrollBar = nullptr;
};
