// The application menu's content: the panel the application button drops
// down. A column of commands on the left, an optional element at its right
// (as a rule the recent files list), a row of bottom buttons under both
// (from the right, wrapping), and the application button painted over the
// popup's top so that it seems to stay in place; a click on it there closes
// the menu. The main category holds exactly one.
#pragma once

#include "toolkit/ribbon/KTRibbonPanel.h"

class CKTRibbonMainButton;
class CKTRibbonEdit;

class CKTRibbonMainPanel : public CKTRibbonPanel {
    DECLARE_DYNCREATE(CKTRibbonMainPanel)
public:
    // Commands on a panel in menu look open their sub-menus after the menu show delay.
    CKTRibbonMainPanel();

    // ---- elements: the commands, then the right element, then the bottom row ----
    // A command, after the commands added before it.
    void Add(CKTBaseRibbonElement* element) override;
    void AddBottomElement(CKTBaseRibbonElement* element);
    // The element at the right of the commands (one replaced is deleted);
    // width: its least width at 96 DPI.
    void AddToRight(CKTBaseRibbonElement* element, int width);
    void AddRecentFilesList(LPCSTR label, int width = 300, BOOL showPins = FALSE);
    virtual int GetCommandCount() const;
    CKTBaseRibbonElement* GetRightElement() const { return m_pRightElement; }
    int GetBottomCount() const { return m_nBottomCount; }
    // The area a command's sub-menu covers: the right element's, within its
    // frame and the menu shadow; FALSE without a right element.
    BOOL GetSubMenuArea(CRect& rect) const override;
    virtual int GetBottomExtraHeight() const { return 0; }

    // ---- the command search ----
    // Makes the search box once (at the end of the bottom row, with the key
    // tip and, when enabled, the prompt) or deletes it; options non-zero:
    // disabled commands are no results. width: the box's least width.
    void EnableCommandSearch(BOOL enable, LPCSTR prompt, LPCSTR keys, int width, int options = 0);
    CKTRibbonEdit* GetSearchBox() const { return m_pSearchBox; }
    // The box's text changed: from two characters on, the command column
    // shows copies of the ribbon's elements whose labels hold the text.
    void OnSearchTextChanged(const CString& text);
    // Enter, Up and Down of the box move through and run the results; FALSE
    // for other keys and without results shown.
    BOOL ForwardSearchKey(UINT key);
    BOOL IsSearchMode() const { return m_bSearchMode; }
    int GetSearchResultCount() const { return m_nSearchResultCount; }

    // ---- the application menu's opening ----
    // The application button that opens the panel and is painted over it.
    void SetMainButton(CKTRibbonMainButton* button) { m_pMainButton = button; }
    CKTRibbonMainButton* GetMainButton() const { return m_pMainButton; }
    void SetTopOffset(int offset) { m_nTopOffset = offset; }
    int GetTopOffset() const { return m_nTopOffset; }
    const CRect& GetCommandsRect() const { return m_rectCommands; }
    // The application button at its place on the window (drawn over the popup).
    void DrawMainButton(CDC* dc, CWnd* window);

    // ---- the panel's slots ----
    BOOL IsMainPanel() const override { return TRUE; }
    BOOL IsFixedLayoutPanel() const override { return TRUE; }
    // The whole layout at an unbounded size gives the only width.
    void RecalcWidths(CDC* dc, int height) override;
    void Reposition(CDC* dc, const CRect& rect) override;
    void OnDraw(CDC* dc) override;
    // A press on the application button's image closes the menu.
    CKTBaseRibbonElement* OnLButtonDown(CPoint point) override;
    // Also the button, offsets and widths; the right element is the copy at
    // its place, and a copied recent files list is emptied to fill itself anew.
    void CopyFrom(const CKTRibbonPanel& other) override;
    void RemoveAll() override;

    int m_nBottomCount = 0;
    CRect m_rectCommands;
    int m_nTopOffset = 0;
    CKTRibbonMainButton* m_pMainButton = nullptr;   // not owned
    CKTBaseRibbonElement* m_pRightElement = nullptr;  // owned through the element list
    int m_nSearchWidth = 0;
    CKTRibbonEdit* m_pSearchBox = nullptr;  // owned through the element list
    int m_nSearchOptions = 0;
    int m_nSearchResultCount = 0;
    BOOL m_bSearchMode = FALSE;
    BOOL m_bSearchLayoutRunning = FALSE;  // laying out the results only
    int m_nRightWidth = 0;
    int m_nContentHeight = 0;
    CRect m_rectCorner;
    // The backstage view's horizontal offset (the vertical one is the panel's scroll position).
    int m_nHorzScrollPos = 0;
    // A layout that only measures (RecalcWidths): no element finishes its layout.
    BOOL IsMeasuring() const { return m_bNoAfterLayout; }
    // A host that only measures the panel (its popup's size) marks the layout so.
    void SetMeasuring(BOOL on) { m_bNoAfterLayout = on; }

private:
    // The application button's rectangle on the popup window; empty without one.
    CRect MainButtonRectOnWindow(CWnd* window) const;
    int MeasureBackstageBottom(CDC* dc, int first, int last);
    void LayoutColumn(CDC* dc, int first, int last, int& y, int& columnWidth);
    void LayoutRightElement(CDC* dc);
    void LayoutBottomRow(CDC* dc, int& y);
    // The search box first in the bottom row; the left limit of the other bottom elements.
    int LayoutSearchBox(CDC* dc, int y, int& rowHeight);
    // Copies of the ribbon's elements that hold the text, at the end of the list.
    void AddSearchResults(const CString& text);
    void DeleteSearchResults();
    int m_nFullWidth = 0;
    BOOL m_bNoAfterLayout = FALSE;
};
