// The tab of a ribbon category on the bar's tab row: it shows the category's
// name, activates the category, toggles the minimised ribbon on a double
// click and animates its hover highlight. The bar's tab layout sizes it.
#pragma once

#include "toolkit/graphics/KTAnimationManager.h"
#include "toolkit/ribbon/KTBaseRibbonElement.h"

class CKTRibbonCategory;

class CKTRibbonTab : public CKTBaseRibbonElement, public CKTAnimationManager {
    DECLARE_DYNCREATE(CKTRibbonTab)
public:
    CKTRibbonTab() = default;

    CKTRibbonCategory* GetCategory() const { return m_pCategory; }
    // The category's bar, null without one.
    CKTRibbonBar* GetTabBar() const;
    // Active: the category is active or the tab's popup is open, never while the backstage view is shown.
    BOOL IsDrawnActive() const;
    // The bar's bold font, for a look that writes tabs in bold.
    CFont* BoldFont() const;

    // Only a truncated tab has a tooltip: the category's name without '&'.
    CString GetToolTipText() const override;
    // The bar sizes tabs itself.
    CSize GetRegularSize(CDC*) override { return CSize(0, 0); }
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    void OnDraw(CDC* dc) override;
    // The tab's rectangle, 10 pixels wider on every side, at once.
    void Redraw() override;
    void OnLButtonDown(CPoint point) override;
    // On the active tab (not just activated by the first click) toggles the minimised ribbon.
    void OnDoubleClick(CPoint point) override;
    void OnHighlight(BOOL on) override;
    BOOL DoDefaultAction() override;
    // Activates the category and, unless the ribbon is minimised, shows the key tips of its elements.
    BOOL OnKeyTip(BOOL forMenu) override;
    // The category's keys.
    CString GetKeyTipText(BOOL forMenu) const override;
    // Centred under the name, its top 2 pixels above the text's bottom.
    CRect GetKeyTipRect(CDC* dc, BOOL forMenu) override;
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;

    CKTRibbonCategory* m_pCategory = nullptr;
    BOOL m_bTruncated = FALSE;
    int m_nContextColor = 0;
    int m_nLayoutWidth = 0;
    int m_nTextWidth = 0;

protected:
    void OnAnimationValueChanged(double previous, double current) override;
    // The text rectangle the drawing uses: the tab narrowed by the inset, below the look's top offset.
    CRect TextRect(int textWidth) const;
};
