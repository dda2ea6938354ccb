// The list of ribbon commands the customisation pages and the keyboard
// dialog show: each entry is a ribbon element (kept as the entry's item
// data, not owned) drawn by the element itself, image and text; the entry's
// description names where the command lives ("context | category | panel |
// text").
#pragma once

#include <vector>

#include "toolkit/controls/KTListBox.h"

class CKTBaseRibbonElement;
class CKTRibbonBar;
class CKTRibbonCategory;
class CKTRibbonSeparator;

class CKTRibbonCommandsListBox : public CKTListBox {
    DECLARE_DYNAMIC(CKTRibbonCommandsListBox)
public:
    // withSeparator: the list owns a separator the pages may add as an
    // entry; sizeMode is lent to each element while it draws;
    // oneEntryPerId refuses every element whose id is listed already.
    CKTRibbonCommandsListBox(CKTRibbonBar* bar, BOOL withSeparator = FALSE, int sizeMode = 0,
                             BOOL oneEntryPerId = FALSE);
    ~CKTRibbonCommandsListBox() override;

    // Every element of the category (none for null), separators left out,
    // then the list's separator when it has one.
    void FillFromCategory(CKTRibbonCategory* category, BOOL skipPanelButtons = FALSE);
    // The bar's first element for each id (0: the list's separator).
    void FillFromIDList(const std::vector<UINT>& ids, BOOL menusAllowed, BOOL skipPanelButtons = FALSE);
    void FillFromElements(const std::vector<CKTBaseRibbonElement*>& elements, BOOL menusAllowed,
                          BOOL skipSeparators = TRUE, BOOL skipPanelButtons = FALSE);
    // FALSE when an entry has the element's (non-zero) id already.
    BOOL AddCommand(CKTBaseRibbonElement* element, BOOL select = TRUE);
    // Adds one entry for the element, after the selection (at the end
    // without one); -1 for ids 0 and -1, recent files, and ids listed
    // already (unless the listed element has sub-items and the list allows
    // more than one entry per id).
    int AddElement(CKTBaseRibbonElement* element);
    int FindCommandIndex(UINT id) const;
    CKTBaseRibbonElement* GetCommand(int index) const;
    CKTBaseRibbonElement* GetSelectedCommand() const;
    // The entries' descriptions and tooltips from their elements.
    void UpdateItemTexts();
    CKTRibbonSeparator* GetSeparator() const { return m_pSeparator; }
    CKTRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }

    // Entries as plain text (the keyboard dialog).
    void SetTextOnly(BOOL on) { m_bTextOnly = on; }
    // Only customisable commands and button groups, drawn as on the toolbar.
    void SetQATMode(BOOL on) { m_bQATMode = on; }
    // Only elements that may go on the quick access toolbar (or have sub-items, with menus allowed).
    void SetCapableOnly(BOOL on) { m_bCapableOnly = on; }
    BOOL IsTextOnly() const { return m_bTextOnly; }
    BOOL IsQATMode() const { return m_bQATMode; }
    BOOL IsOneEntryPerId() const { return m_bOneEntryPerId; }

    // The row height: 16 scaled (24 with the bar's large icons), or the text, plus 4 scaled.
    void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;
    void DrawItem(CDC* dc, CRect rect, int index) override;
    using CKTListBox::DrawItem;

    // The description of an element as the list shows it.
    static CString DescribeElement(const CKTRibbonBar* bar, const CKTBaseRibbonElement& element);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int RowHeight();

    CKTRibbonBar* m_pRibbonBar;
    CKTRibbonSeparator* m_pSeparator = nullptr;
    int m_nSizeMode;
    BOOL m_bOneEntryPerId;
    BOOL m_bTextOnly = FALSE;
    BOOL m_bQATMode = FALSE;
    BOOL m_bCapableOnly = FALSE;
};
