// The command tree of the ribbon customisation page: a grid that shows a
// ribbon bar's categories, panels and commands as a tree (caption rows
// before each context's categories), or a set of commands as a flat sorted
// list. Bound to customisation data it is the ribbon tree (customised
// names, order and visibility, a check box per category); without data it
// is the command source tree (the ribbon as built). Each row carries its
// category, panel or element (as a CObject) as its data; caption rows
// carry none. The tree says which rows exist and which moves are possible;
// the page decides what the moves do.
// Thread contract: user-interface thread only.
#pragma once

#include <vector>

#include "toolkit/grid/KTGridCtrl.h"

class CKTBaseRibbonElement;
class CKTRibbonBar;
class CKTRibbonCategory;
class CKTRibbonCustomizationData;
class CKTRibbonPanel;

class CKTRibbonTreeCtrl : public CKTGridCtrl {
    DECLARE_DYNAMIC(CKTRibbonTreeCtrl)
public:
    // Views of FillFromRibbon.
    enum View { kAllTabs = 0, kMainTabs = 1, kContextTabs = 2 };

    // data: the working customisation (null for the command source tree).
    CKTRibbonTreeCtrl(CKTRibbonCustomizationData* data, CKTRibbonBar* bar, BOOL showHiddenCategories = FALSE,
                      int drawOption = 0);
    ~CKTRibbonTreeCtrl() override;

    // ---- filling ----
    // The bar's categories of the view (any other value: none), a caption
    // row before each group of one context (the given caption before the
    // main categories).
    void FillFromRibbon(int view, LPCSTR mainCaption);
    // The elements as a flat list sorted by name.
    void FillCollapsed(const std::vector<CKTBaseRibbonElement*>& elements);
    // The category's row with its panels' and commands' rows (collapsed).
    void AddCategoryRow(CKTRibbonCategory* category);

    // ---- what rows show ----
    static CObject* GetRowObject(const CKTGridRow* row);
    static CKTRibbonCategory* GetRowCategory(const CKTGridRow* row);
    static CKTRibbonPanel* GetRowPanel(const CKTGridRow* row);
    static CKTBaseRibbonElement* GetRowElement(const CKTGridRow* row);
    // The row showing the object, at any level; null without one.
    CKTGridRow* FindObjectRow(const CObject* object) const;
    int GetCategoryContextID(const CKTRibbonCategory* category) const;
    // The context of the category row `steps` category rows below (above,
    // negative) the row's top-level row; 0 without one.
    int GetRowContextID(const CKTGridRow* row, int steps) const;
    // An element the customisation may rename, move and remove: one of a
    // user-defined panel or of a panel in a user-defined category.
    static BOOL IsEditableInCustomization(const CKTBaseRibbonElement* element);

    // ---- moves ----
    // The current row may not move up (down): TRUE without a current row.
    BOOL IsCurrentRowFirst() { return IsCurrentRowAtEnd(TRUE); }
    BOOL IsCurrentRowLast() { return IsCurrentRowAtEnd(FALSE); }
    // Selects the previous or next sibling (a top-level row: the previous
    // or next row of the grid); FALSE when there is none.
    BOOL SelectAdjacentRow(BOOL down);
    // The sibling row before or after the current row's parent row.
    CKTGridRow* GetAdjacentParentRow(BOOL next);
    CKTRibbonCategory* GetAdjacentCategory(BOOL next);
    CKTRibbonPanel* GetAdjacentCustomPanel(BOOL next);
    // The first command row under the panel's row whose element holds the id.
    CKTBaseRibbonElement* FindElementInPanel(CKTRibbonPanel* panel, UINT id);
    // Selects the row, scrolled into view.
    void SelectObjectRow(CKTGridRow* row);

    // ---- state ----
    BOOL IsListMode() const { return m_bListMode; }
    BOOL IsFilling() const { return m_bFilling; }
    CKTRibbonCustomizationData* GetCustomizationData() const { return m_pCustomizationData; }
    CKTRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
    // The tooltip a command row gets; empty for none.
    CString GetRowTooltipText(const CKTGridRow* row) const;
    // The rows that have a tooltip now, in tool order (tool ids 2, 3, ...).
    const std::vector<CKTGridRow*>& GetTooltipRows() const { return m_tooltipRows; }
    // The command rows with a rectangle, descending only into expanded rows.
    std::vector<CKTGridRow*> CollectElementRows() const;
    // Rebuilds the tooltips of the shown command rows (not while filling).
    void UpdateRowTooltips();
    // Inverts the boolean of the row's check box and reports the change.
    BOOL ToggleRowCheck(CKTGridRow* row);

    // ---- the grid's operations ----
    BOOL DrawRow(CDC* dc, CKTGridRow* row) override;
    int GetExpandBoxWidth() const override;
    // After a scroll down by delta pixels: the strip at the top of the rows.
    void InvalidateScrolledStrip(int delta) override;
    void RepositionRows(BOOL frozenOnly = FALSE) override;
    void ScrollRowsBy(int dx, int dy) override;

    // The image column of an element row at the window's DPI.
    int GetImageColumnWidth(const CKTBaseRibbonElement& element) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL IsCurrentRowAtEnd(BOOL first);
    void OnTreeLButtonUp(CPoint point);
    void OnTreeRButtonUp(CPoint point);
    void OnTreeChar(UINT ch);
    // Asks the parent page for its menu at the screen point.
    void AskForContextMenu(CPoint screen);
    // The first item's check box of the row in client coordinates; empty for none.
    CRect GetCheckBoxRect(const CKTGridRow* row) const;
    // Adds the panel's row and its commands under the category row.
    void AddPanelRow(CKTGridRow* categoryRow, CKTRibbonPanel* panel);
    // The element's row under the parent with its customised name.
    CKTGridRow* AddElementRow(CKTBaseRibbonElement* element, CKTGridRow* parent);
    CKTGridRow* NewGroupRow(const CString& text, const CObject* object, BOOL withCheckBox, BOOL checked);
    // The top-level rows that show a category, in order.
    std::vector<CKTGridRow*> CategoryRows() const;
    // Draws an element row: expand box, selection, the element's list drawing.
    void DrawElementRow(CDC* dc, CKTGridRow* row, CKTBaseRibbonElement& element);

    CKTRibbonBar* m_pRibbonBar;
    CKTRibbonCustomizationData* m_pCustomizationData;
    BOOL m_bShowHiddenCategories;
    int m_nDrawOption;
    BOOL m_bListMode = FALSE;
    BOOL m_bFilling = FALSE;
    std::vector<CKTGridRow*> m_tooltipRows;
};
