/*
 * Builds grid rows from a ribbon's categories, panels and elements, and answers selection, check
 * box, keyboard, tooltip and drawing requests on them. A fill clears the grid, then adds category,
 * panel and element rows in turn; each row keeps only a pointer to its ribbon object, which later
 * calls recover by a runtime cast. Whether customisation data is present decides names, order,
 * check boxes and greying throughout. Tooltips follow row rectangles, so they are rebuilt after
 * repositioning and scrolling but held back while a fill runs.
 */
#include "toolkit/ribbon/customize/KTRibbonTreeCtrl.h"

#include <algorithm>

#include "platform/afxwin/WindowEnd.h"
#include "platform/com/Variant.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/grid/KTGridCaptionRow.h"
#include "toolkit/grid/KTGridCheckItem.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"
#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/customize/KTRibbonCommandsListBox.h"
#include "toolkit/ribbon/customize/KTRibbonCustomPanel.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizationData.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizeRibbonPage.h"

IMPLEMENT_DYNAMIC(CKTRibbonTreeCtrl, CKTGridCtrl)

namespace {

// The suffix of the names of user-defined categories and panels.
constexpr const char* kTreeCustomSuffix = CKTRibbonBar::kCustomItemSuffix;
// The image column of an element row at 96 DPI (simplified ribbon: 20).
constexpr int kTreeImageColumn = 16, kTreeSimplifiedImageColumn = 20;
// Pixels between the image column and the text.
constexpr int kTreeTextGap = 2;
// A typed character is searched from the current row, then once from the top.
constexpr int kTreeSearchTries = 2;

// The pointer is converted to CObject* before it becomes an integer, because GetRowObject casts
// the integer back to exactly that type. Storing a derived pointer directly could give a different
// address under multiple inheritance, and both the casts and FindObjectRow would then fail.
DWORD_PTR TreeObjectData(const CObject* object) { return reinterpret_cast<DWORD_PTR>(object); }

BOOL IsTreeCaptionRow(const CKTGridRow* row) { return dynamic_cast<const CKTGridCaptionRow*>(row) != nullptr; }

CKTGridCheckItem* TreeCheckItem(const CKTGridRow* row)
{
    // Only the first cell is looked at, which is where NewGroupRow puts the box. A null result is
    // how the mouse and Space handling recognise a row without a check box.
    return row != nullptr && row->GetItemCount() > 0 ? dynamic_cast<CKTGridCheckItem*>(row->GetItem(0)) : nullptr;
}

CKTGridRow* TreeTopLevelRow(const CKTGridRow* row)
{
    while (row != nullptr && row->GetParent() != nullptr) row = row->GetParent();
    return const_cast<CKTGridRow*>(row);
}

void SetTreeRowText(CKTGridRow* row, LPCSTR text)
{
    // A null row or a row without cells is left alone, so callers need not check.
    CKTGridItem* item = row != nullptr && row->GetItemCount() > 0 ? row->GetItem(0) : nullptr;
    if (item == nullptr) return;
    VARIANT value;
    VariantInit(&value);
    VariantSetUtf8(&value, text);
    item->SetValue(value, FALSE);
    VariantClear(&value);
}

// A colour moved by the percentage towards white (positive) or black.
COLORREF ShiftTreeColor(COLORREF color, int percent)
{
    auto shift = [percent](int part) {
        // Integer arithmetic on one channel: 100 moved by 20 gives 100 + 155 * 20 / 100 = 131, and
        // 200 moved by -10 gives 200 - 20 = 180. For percentages from -100 to 100 the result stays
        // within 0 to 255.
        return percent > 0 ? part + (255 - part) * percent / 100 : part + part * percent / 100;
    };
    return RGB(shift(GetRValue(color)), shift(GetGValue(color)), shift(GetBValue(color)));
}

BOOL IsDarkTreeColor(COLORREF color)
{
    // Weighted brightness with weights that add up to 1000, compared with the middle of the range
    // without dividing. Pure red gives 255 * 299 = 76245, below 128000, so it counts as dark; pure
    // green gives 149685 and counts as light.
    return GetRValue(color) * 299 + GetGValue(color) * 587 + GetBValue(color) * 114 < 128 * 1000;
}

}  // namespace

// The bar and the data are kept as plain pointers and are not deleted here, so both must outlive
// the tree's use of them. A null bar makes FillFromRibbon produce an empty tree.
CKTRibbonTreeCtrl::CKTRibbonTreeCtrl(CKTRibbonCustomizationData* data, CKTRibbonBar* bar, BOOL showHiddenCategories,
                                     int drawOption)
    : m_pRibbonBar(bar), m_pCustomizationData(data), m_bShowHiddenCategories(showHiddenCategories),
      m_nDrawOption(drawOption)
{
}

CKTRibbonTreeCtrl::~CKTRibbonTreeCtrl()
{
    // The window goes while the tree is whole (its tooltip goes with it).
    AfxDestroyWindowInDestructor(this);
}

// ---- what rows show -----------------------------------------------------------------------------------------------

CObject* CKTRibbonTreeCtrl::GetRowObject(const CKTGridRow* row)
{
    // The row does not keep its object alive. The typed getters run dynamic_cast on this pointer,
    // so rows must be removed or refilled before the objects they show are destroyed.
    return row != nullptr ? reinterpret_cast<CObject*>(row->GetData()) : nullptr;
}

CKTRibbonCategory* CKTRibbonTreeCtrl::GetRowCategory(const CKTGridRow* row)
{
    return dynamic_cast<CKTRibbonCategory*>(GetRowObject(row));
}

CKTRibbonPanel* CKTRibbonTreeCtrl::GetRowPanel(const CKTGridRow* row)
{
    return dynamic_cast<CKTRibbonPanel*>(GetRowObject(row));
}

CKTBaseRibbonElement* CKTRibbonTreeCtrl::GetRowElement(const CKTGridRow* row)
{
    return dynamic_cast<CKTBaseRibbonElement*>(GetRowObject(row));
}

CKTGridRow* CKTRibbonTreeCtrl::FindObjectRow(const CObject* object) const
{
    if (object == nullptr) return nullptr;
    const RowList& rows = GetRows();
    for (POSITION p = rows.GetHeadPosition(); p != nullptr;) {
        CKTGridRow* row = rows.GetNext(p);
        // Compares addresses only, so the object searched for is not dereferenced. If several rows
        // carry the same object, the first in grid order wins.
        if (row->GetData() == TreeObjectData(object)) return row;
    }
    return nullptr;
}

int CKTRibbonTreeCtrl::GetCategoryContextID(const CKTRibbonCategory* category) const
{
    if (category == nullptr) return 0;
    // The working data answers first, so a context changed there counts before the category itself
    // has it.
    return m_pCustomizationData != nullptr ? m_pCustomizationData->GetCategoryContextID(category)
                                           : int(category->m_nContextId);
}

BOOL CKTRibbonTreeCtrl::IsEditableInCustomization(const CKTBaseRibbonElement* element)
{
    // An element outside any panel is never editable. A built-in panel still qualifies when its
    // category is user-defined.
    const CKTRibbonPanel* panel = element != nullptr ? element->GetParentPanel() : nullptr;
    if (panel == nullptr) return FALSE;
    const CKTRibbonCategory* category = panel->GetParentCategory();
    return panel->m_bIsCustom || (category != nullptr && category->m_bIsCustom);
}

std::vector<CKTGridRow*> CKTRibbonTreeCtrl::CategoryRows() const
{
    std::vector<CKTGridRow*> out;
    const RowList& rows = GetRows();
    for (POSITION p = rows.GetHeadPosition(); p != nullptr;) {
        CKTGridRow* row = rows.GetNext(p);
        // Caption rows are top-level too, but carry no category and drop out here. Positions in
        // the result therefore count tabs only, which the neighbour tests rely on.
        if (row->GetParent() == nullptr && GetRowCategory(row) != nullptr) out.push_back(row);
    }
    return out;
}

int CKTRibbonTreeCtrl::GetRowContextID(const CKTGridRow* row, int steps) const
{
    // The row may be a panel or command; the count starts from the category it belongs to. With
    // category contexts 0, 0, 5 and a row in the second, one step gives 5 and two steps run off
    // the end and give 0. As 0 is also the context of main tabs, the result alone does not tell
    // the two apart.
    const CKTGridRow* top = TreeTopLevelRow(row);
    if (GetRowCategory(top) == nullptr) return 0;
    const std::vector<CKTGridRow*> categories = CategoryRows();
    const auto at = std::find(categories.begin(), categories.end(), top);
    if (at == categories.end()) return 0;
    const long target = long(at - categories.begin()) + steps;
    if (target < 0 || target >= long(categories.size())) return 0;
    return GetCategoryContextID(GetRowCategory(categories[size_t(target)]));
}

// ---- filling --------------------------------------------------------------------------------------------------------

void CKTRibbonTreeCtrl::FillFromRibbon(int view, LPCSTR mainCaption)
{
    // Set before the old rows go, so that UpdateRowTooltips does nothing while rows are removed
    // and added.
    m_bFilling = TRUE;
    RemoveAll();
    // FillCollapsed leaves column 0 sorted; without this the tabs would lose the ribbon order
    // after a switch back from the flat list.
    RemoveSortColumn(0);
    m_bListMode = FALSE;
    if (m_pRibbonBar != nullptr && view >= kAllTabs && view <= kContextTabs) {
        std::vector<CKTRibbonCategory*> categories;
        for (int i = 0; i < m_pRibbonBar->GetCategoryCount(); ++i)
            if (CKTRibbonCategory* category = m_pRibbonBar->GetCategory(i)) categories.push_back(category);
        if (m_pCustomizationData != nullptr) {
            std::vector<CKTRibbonCategory*> sorted;
            m_pCustomizationData->SortCategories(categories, sorted);
            categories.swap(sorted);
        }
        BOOL first = TRUE;
        int lastContext = 0;
        for (CKTRibbonCategory* category : categories) {
            const int context = GetCategoryContextID(category);
            // Context 0 marks a main tab. View 0 therefore covers both kinds, view 1 only context
            // 0, and view 2 only the other contexts.
            const BOOL covered = context == 0 ? view != kContextTabs : view != kMainTabs;
            // Custom tabs appear only when customisation data is bound. An invisible tab is still
            // listed if it has a context or if hidden categories were asked for, but the mask, the
            // system flag, the removal mark and the print preview test exclude a tab regardless of
            // that.
            if (!covered || (category->m_bIsCustom && m_pCustomizationData == nullptr) ||
                category == m_pRibbonBar->GetPrintPreviewCategory() || category->m_bIsSystem ||
                category->m_bMarkedRemoved ||
                !(category->m_bVisible || context != 0 || m_bShowHiddenCategories) || category->IsHiddenByMask())
                continue;
            // A caption starts each run of equal contexts: 0, 0, 5, 5 gives captions before the
            // first and third tab. Skipped categories do not touch first or lastContext, so no
            // caption is made for a group without a shown tab.
            if (first || context != lastContext) {
                CString caption;
                if (context != 0)
                    m_pRibbonBar->GetContextCaptionText(UINT(context), caption);
                else
                    caption = mainCaption != nullptr ? mainCaption : "";
                AppendRow(CreateCaptionRow(caption), FALSE);
            }
            first = FALSE;
            lastContext = context;
            AddCategoryRow(category);
        }
    }
    // Cleared before the layout, so that tooltip updates made during it are no longer skipped.
    m_bFilling = FALSE;
    AdjustLayout();
}

void CKTRibbonTreeCtrl::FillCollapsed(const std::vector<CKTBaseRibbonElement*>& elements)
{
    // List mode removes the expand box column and turns on search by typed character.
    m_bListMode = TRUE;
    m_bFilling = TRUE;
    RemoveAll();
    RemoveSortColumn(0);
    for (CKTBaseRibbonElement* element : elements)
        if (element != nullptr) element->AddToTree(this, nullptr);
    m_bFilling = FALSE;
    // The sort is requested once, after all elements have been added, rather than while the rows
    // are still coming in.
    SetSortColumn(0, TRUE);
    AdjustLayout();
}

CKTGridRow* CKTRibbonTreeCtrl::NewGroupRow(const CString& text, const CObject* object, BOOL withCheckBox,
                                           BOOL checked)
{
    // The row is only built here, not yet in the grid: the caller has to append it, or delete it
    // if that fails.
    if (!withCheckBox) {
        CKTGridRow* row = CreateGroupRow(text);
        row->SetData(TreeObjectData(object));
        return row;
    }
    auto* row = new CKTGridRow(LPCSTR(text), TreeObjectData(object), m_nRowBlockSize);
    row->SetOwnerList(this);
    auto* box = new CKTGridCheckItem(checked);
    box->SetCaptionText(text);
    // The tree toggles its boxes itself (a release in the box, Space).
    box->AllowEdit(FALSE);
    row->AddItem(box);
    return row;
}

void CKTRibbonTreeCtrl::AddCategoryRow(CKTRibbonCategory* category)
{
    if (category == nullptr || category->IsHiddenByMask()) return;
    CString text;
    // A name held by the working data wins over the category's own, so a rename shows before it
    // reaches the ribbon.
    if (m_pCustomizationData == nullptr || !m_pCustomizationData->GetCategoryName(category, text))
        text = category->GetName();
    if (category->m_bIsCustom) text += kTreeCustomSuffix;
    if (text.IsEmpty()) text = " ";
    const BOOL ribbonTree = m_pCustomizationData != nullptr;
    // In the ribbon tree a hidden category stays listed with its box cleared, so the user can
    // bring it back. The command source tree has no boxes.
    CKTGridRow* row = NewGroupRow(text, category, ribbonTree,
                                  ribbonTree && !m_pCustomizationData->IsCategoryHidden(category));
    AppendRow(row, FALSE);

    std::vector<CKTRibbonPanel*> panels;
    for (int i = 0; i < category->GetPanelCount(); ++i) panels.push_back(category->GetPanel(i));
    if (ribbonTree) {
        std::vector<CKTRibbonPanel*> sorted;
        m_pCustomizationData->SortPanels(panels, sorted);
        panels.swap(sorted);
    }
    for (CKTRibbonPanel* panel : panels) {
        // These panels are left out of both trees.
        if (panel == nullptr || panel->IsHiddenByMask() || panel->m_bCustomised) continue;
        // The two trees filter differently: the ribbon tree drops panels the working data hides
        // but shows user panels, while the source tree drops user panels and offers only built-in
        // ones.
        if (ribbonTree ? m_pCustomizationData->IsPanelHidden(panel) : panel->m_bIsCustom) continue;
        AddPanelRow(row, panel);
    }
    row->SetExpanded(FALSE);
}

void CKTRibbonTreeCtrl::AddPanelRow(CKTGridRow* categoryRow, CKTRibbonPanel* panel)
{
    CString text;
    if (m_pCustomizationData == nullptr || !m_pCustomizationData->GetPanelName(panel, text)) text = panel->GetName();
    // A panel copied from another keeps its plain name; only a user panel that is not a copy gets
    // the suffix.
    const BOOL copy = panel->m_pCopiedFrom != nullptr;
    if (panel->m_bIsCustom && !copy) text += kTreeCustomSuffix;
    if (text.IsEmpty()) text = " ";
    CKTGridRow* row = NewGroupRow(text, panel, FALSE, FALSE);
    // A refused row has no owner yet, so it is deleted here, and none of its commands are added.
    if (!categoryRow->AppendSubRow(row, FALSE)) {
        delete row;
        return;
    }
    // Without a record, even a user panel falls back to the elements it holds at the moment.
    const BOOL recorded =
        m_pCustomizationData != nullptr && panel->m_bIsCustom && m_pCustomizationData->GetCustomPanel(panel) != nullptr;
    if (recorded) {
        // A user panel shows the commands of its record, in record order.
        CKTRibbonElementArray elements;
        m_pCustomizationData->GetCustomElements(panel, elements);
        for (CKTBaseRibbonElement* element : elements) AddElementRow(element, row);
    } else {
        for (int i = 0; i < panel->GetElementCount(); ++i) AddElementRow(panel->GetElement(i), row);
    }
    CKTBaseRibbonElement* launch = panel->GetLaunchButton();
    // The launcher is listed only if its id is a command; a panel copy or a built-in panel tries
    // again below without this condition.
    if (CKTBaseRibbonElement::IsCommand(launch->GetID())) AddElementRow(launch, row);
    AddElementRow(panel->GetDefaultButton(), row);
    // A built-in panel, or a copy, offers its launcher once more (declined when listed).
    if (!panel->m_bIsCustom || copy) AddElementRow(launch, row);
    row->SetExpanded(FALSE);
}

CKTGridRow* CKTRibbonTreeCtrl::AddElementRow(CKTBaseRibbonElement* element, CKTGridRow* parent)
{
    if (element == nullptr) return nullptr;
    CKTGridRow* row = element->AddToTree(this, parent);
    if (row == nullptr || m_pCustomizationData == nullptr) return row;
    // The custom name replaces the text of the row's first cell only; the element itself keeps its
    // text. DrawElementRow reads the name back from that cell.
    if (LPCSTR name = m_pCustomizationData->GetCustomName(element)) SetTreeRowText(row, name);
    return row;
}

// ---- moves ----------------------------------------------------------------------------------------------------------

BOOL CKTRibbonTreeCtrl::IsCurrentRowAtEnd(BOOL first)
{
    const CKTGridRow* row = GetCurSel();
    if (row == nullptr) return TRUE;
    // A panel or command is compared with its siblings only, so a first command counts as first
    // even if another panel stands above its parent.
    if (const CKTGridRow* parent = row->GetParent())
        return (first ? parent->SubRows().GetHead() : parent->SubRows().GetTail()) == row;
    const CKTRibbonCategory* category = GetRowCategory(row);
    if (category == nullptr) return TRUE;
    const std::vector<CKTGridRow*> categories = CategoryRows();
    const auto at = std::find(categories.begin(), categories.end(), row);
    if (at == categories.end()) return TRUE;
    // The end iterator stands for "no neighbour" in both directions; the test for the beginning
    // prevents stepping before the first element.
    const auto neighbour = first ? (at == categories.begin() ? categories.end() : at - 1) : at + 1;
    if (neighbour == categories.end()) return TRUE;
    // A built-in tab keeps to its context group; a user tab may cross.
    return GetCategoryContextID(GetRowCategory(*neighbour)) != GetCategoryContextID(category) && !category->m_bIsCustom;
}

void CKTRibbonTreeCtrl::SelectObjectRow(CKTGridRow* row)
{
    if (row == nullptr) return;
    SelectRow(row, GetSafeHwnd() != nullptr);
    EnsureVisible(row, TRUE);
}

BOOL CKTRibbonTreeCtrl::SelectAdjacentRow(BOOL down)
{
    CKTGridRow* row = GetCurSel();
    if (row == nullptr) return FALSE;
    CKTGridRow* target = nullptr;
    if (const CKTGridRow* parent = row->GetParent()) {
        const CList<CKTGridRow*, CKTGridRow*>& siblings = parent->SubRows();
        POSITION at = siblings.Find(row);
        // From here a null position means that the step ran past the first or last sibling, and
        // nothing is selected.
        if (at == nullptr) return FALSE;
        if (down)
            siblings.GetNext(at);
        else
            siblings.GetPrev(at);
        target = at != nullptr ? siblings.GetAt(at) : nullptr;
    } else {
        const RowList& rows = GetRows();
        POSITION at = rows.Find(row);
        if (at == nullptr) return FALSE;
        if (down) {
            // Past the row and its descendants.
            rows.GetNext(at);
            // The grid's list holds descendants directly after their row, collapsed or not. A
            // category with 2 panels of 3 commands has 8 descendants: one step enters them and 8
            // more reach the row after the last.
            for (int skip = row->GetSubRowCount(TRUE); skip > 0 && at != nullptr; --skip) rows.GetNext(at);
        } else {
            rows.GetPrev(at);
        }
        target = at != nullptr ? rows.GetAt(at) : nullptr;
    }
    if (target == nullptr) return FALSE;
    SelectObjectRow(target);
    return TRUE;
}

CKTGridRow* CKTRibbonTreeCtrl::GetAdjacentParentRow(BOOL next)
{
    const CKTGridRow* row = GetCurSel();
    const CKTGridRow* parent = row != nullptr ? row->GetParent() : nullptr;
    if (parent == nullptr) return nullptr;
    const RowList& rows = GetRows();
    POSITION at = rows.Find(const_cast<CKTGridRow*>(parent));
    if (at == nullptr) return nullptr;
    if (next) {
        rows.GetNext(at);
        for (int skip = parent->GetSubRowCount(TRUE); skip > 0 && at != nullptr; --skip) rows.GetNext(at);
    } else {
        // Going up lands on the row directly before the parent, often a deep descendant of the
        // previous sibling, so the climb below is needed to reach that sibling.
        rows.GetPrev(at);
    }
    CKTGridRow* found = at != nullptr ? rows.GetAt(at) : nullptr;
    // Up to the sibling of the parent row (null when the climb leaves its level).
    while (found != nullptr && found->GetParent() != parent->GetParent()) found = found->GetParent();
    return found;
}

CKTRibbonCategory* CKTRibbonTreeCtrl::GetAdjacentCategory(BOOL next)
{
    return GetRowCategory(GetAdjacentParentRow(next));
}

CKTRibbonPanel* CKTRibbonTreeCtrl::GetAdjacentCustomPanel(BOOL next)
{
    CKTRibbonPanel* panel = GetRowPanel(GetAdjacentParentRow(next));
    // A built-in neighbour gives null rather than a search for the next user panel further on.
    return panel != nullptr && panel->m_bIsCustom ? panel : nullptr;
}

CKTBaseRibbonElement* CKTRibbonTreeCtrl::FindElementInPanel(CKTRibbonPanel* panel, UINT id)
{
    const CKTGridRow* row = FindObjectRow(panel);
    if (row == nullptr) return nullptr;
    CList<CKTGridRow*, CKTGridRow*> rows;
    row->GetSubRows(rows, TRUE);
    for (POSITION p = rows.GetHeadPosition(); p != nullptr;) {
        CKTBaseRibbonElement* element = GetRowElement(rows.GetNext(p));
        // FindByID is asked of each element, so a match nested inside one is returned itself and
        // not the element of the row.
        if (CKTBaseRibbonElement* found = element != nullptr ? element->FindByID(id) : nullptr) return found;
    }
    return nullptr;
}

// ---- check boxes, keys and the mouse --------------------------------------------------------------------------------

CRect CKTRibbonTreeCtrl::GetCheckBoxRect(const CKTGridRow* row) const
{
    const CKTGridCheckItem* box = TreeCheckItem(row);
    if (box == nullptr) return CRect();
    const CRect& item = box->GetRect();
    // The box is taken as a square at the left of the cell, as wide as the cell is high: a cell
    // starting at 20 with height 18 reacts from 20 up to 38.
    return CRect(item.left, item.top, item.left + item.Height(), item.bottom);
}

BOOL CKTRibbonTreeCtrl::ToggleRowCheck(CKTGridRow* row)
{
    CKTGridCheckItem* box = TreeCheckItem(row);
    if (box == nullptr) return FALSE;
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BOOL;
    // Any state other than 0 is cleared, so the only outcomes are checked and unchecked.
    value.boolVal = box->GetCheckState() == 0 ? VARIANT_TRUE : VARIANT_FALSE;
    box->SetValue(value, GetSafeHwnd() != nullptr);
    // Reported after the new value is set, so whoever handles the change reads the new state.
    box->OnItemChanged();
    return TRUE;
}

void CKTRibbonTreeCtrl::OnTreeLButtonUp(CPoint point)
{
    CKTGridRow* row = GetCurSel();
    if (GetCheckBoxRect(row).PtInRect(point)) ToggleRowCheck(row);
}

void CKTRibbonTreeCtrl::OnTreeChar(UINT ch)
{
    // Only the flat list searches by character; control characters such as Backspace and Enter are
    // ignored.
    if (!m_bListMode || ch < ' ') return;
    const char typed[2] = {char(ch), '\0'};
    DAVI_GRID_FINDREPLACE_PARAM request;
    request.lpszFind = typed;
    request.bCase = 0;
    request.bStart = 1;
    request.bWholeCell = 0;
    request.nColumn = 0;
    CKTGridItemID start = GetCurSelItemID();
    // From the current row's first cell: the search begins after it.
    if (start.m_nRow >= 0) start.m_nColumn = 0;
    for (int attempt = 0; attempt < kTreeSearchTries; ++attempt) {
        CKTGridItemID found;
        if (Find(found, start, request)) {
            if (CKTGridRow* row = GetRowById(found.m_nRow)) SelectObjectRow(row);
            return;
        }
        // Again from the top row.
        start = CKTGridItemID(0, 0);
        // The second pass must include the top row itself; otherwise a match in row 0 would be
        // skipped.
        request.bStartHere = 1;
    }
}

void CKTRibbonTreeCtrl::AskForContextMenu(CPoint screen)
{
    // Under any other kind of parent the request is dropped silently.
    if (auto* page = dynamic_cast<CKTRibbonCustomizeRibbonPage*>(GetParent())) page->ShowTreeContextMenu(this, screen);
}

LRESULT CKTRibbonTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The macros keep the sign, so the -1, -1 sent for a keyboard menu request compares correctly
    // below. For key messages the point means nothing and is not used.
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_LBUTTONDOWN: {
        // Only a row that is not a caption takes a press.
        CKTGridItemID id;
        CKTGridItem* item = nullptr;
        const CKTGridRow* row = HitTestRowItem(point, id, item);
        // The press is swallowed before the grid sees it, so a click on a caption or on empty
        // space does not change the current row.
        if (row == nullptr || IsTreeCaptionRow(row)) return 0;
        break;
    }
    case WM_LBUTTONUP:
        if (GetCheckBoxRect(GetCurSel()).PtInRect(point)) {
            // The grid finishes its own release handling before the box toggles. OnTreeLButtonUp
            // then tests the current row again, as the grid may have changed it.
            const LRESULT result = CKTGridCtrl::WindowProc(message, wParam, lParam);
            OnTreeLButtonUp(point);
            return result;
        }
        break;
    case WM_RBUTTONUP: {
        const LRESULT result = CKTGridCtrl::WindowProc(message, wParam, lParam);
        CPoint screen = point;
        ClientToScreen(&screen);
        AskForContextMenu(screen);
        return result;
    }
    case WM_CONTEXTMENU:
        // A real point came with the right-button release, handled there.
        if (point.x == -1 && point.y == -1) AskForContextMenu(point);
        return 0;
    case WM_KEYDOWN:
        // Space on a row with a box is consumed here; on other rows the grid gets the key.
        if (wParam == VK_SPACE && TreeCheckItem(GetCurSel()) != nullptr) {
            ToggleRowCheck(GetCurSel());
            return 0;
        }
        break;
    case WM_CHAR: {
        const LRESULT result = CKTGridCtrl::WindowProc(message, wParam, lParam);
        OnTreeChar(UINT(wParam));
        return result;
    }
    default: break;
    }
    return CKTGridCtrl::WindowProc(message, wParam, lParam);
}

// ---- the grid's operations ------------------------------------------------------------------------------------------

int CKTRibbonTreeCtrl::GetExpandBoxWidth() const { return m_bListMode ? 0 : CKTGridCtrl::GetExpandBoxWidth(); }

void CKTRibbonTreeCtrl::InvalidateScrolledStrip(int delta)
{
    if (delta <= 0 || GetSafeHwnd() == nullptr) return;
    // Only a positive delta is handled. A scroll by 20 invalidates 22 pixels, two more than the
    // distance moved.
    InvalidateRect(CRect(m_rectList.left, m_rectList.top, m_rectList.right, m_rectList.top + delta + 2));
}

void CKTRibbonTreeCtrl::RepositionRows(BOOL frozenOnly)
{
    CKTGridCtrl::RepositionRows(frozenOnly);
    // Tooltip areas are fixed rectangles, so they have to be registered again once the base class
    // has given the rows their new places.
    UpdateRowTooltips();
}

void CKTRibbonTreeCtrl::ScrollRowsBy(int dx, int dy)
{
    CKTGridCtrl::ScrollRowsBy(dx, dy);
    UpdateRowTooltips();
}

CString CKTRibbonTreeCtrl::GetRowTooltipText(const CKTGridRow* row) const
{
    const CKTBaseRibbonElement* element = GetRowElement(row);
    if (element == nullptr) return CString();
    CString base = element->GetToolTipText();
    // An element with neither tooltip nor text gets no tooltip in either tree, even if it has a
    // description.
    if (base.IsEmpty()) base = element->GetText();
    if (base.IsEmpty()) return CString();
    CString text;
    if (m_pCustomizationData != nullptr) {
        text = base;
        const CString description = element->GetDescription();
        // A tooltip "Copy" with the description "Copies the selection" becomes "Copy (Copies the
        // selection)"; a description equal to the tooltip is not shown twice.
        if (!description.IsEmpty() && description != base) text += " (" + description + ")";
    } else {
        text = CKTRibbonCommandsListBox::DescribeElement(m_pRibbonBar, *element);
    }
    globalUtils.RemoveMnemonicAmpersands(text, TRUE);
    text.Trim();
    return text;
}

// The command rows shown now, descending only into expanded rows.
std::vector<CKTGridRow*> CKTRibbonTreeCtrl::CollectElementRows() const
{
    std::vector<CKTGridRow*> shown;
    const RowList& rows = GetRows();
    for (POSITION p = rows.GetHeadPosition(); p != nullptr;) {
        CKTGridRow* row = rows.GetNext(p);
        // The walk covers the whole flat list, so the expansion test is what keeps out rows inside
        // collapsed parents.
        if (GetRowElement(row) != nullptr && !row->GetRect().IsRectEmpty() && row->AreAncestorsExpanded())
            shown.push_back(row);
    }
    return shown;
}

void CKTRibbonTreeCtrl::UpdateRowTooltips()
{
    if (m_bFilling) return;
    std::vector<CKTGridRow*> shown = CollectElementRows();
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [this](const CKTGridRow* row) { return GetRowTooltipText(row).IsEmpty(); }),
                shown.end());
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) {
        // Every tool but the first (the header's) goes; the rows' follow from id 2.
        for (UINT_PTR id = 2; id < 2 + std::max<size_t>(m_tooltipRows.size(), 1); ++id) m_pToolTip->DelTool(this, id);
        UINT_PTR id = 2;
        for (CKTGridRow* row : shown) {
            const CRect rect = row->GetRect();
            m_pToolTip->AddTool(this, GetRowTooltipText(row), &rect, id++);
        }
    }
    // Kept even without a tooltip window, so GetTooltipRows still tells which rows qualify.
    m_tooltipRows.swap(shown);
}

int CKTRibbonTreeCtrl::GetImageColumnWidth(const CKTBaseRibbonElement& element) const
{
    const int width = ScaleForWindow(element.m_bSimplifiedMode ? kTreeSimplifiedImageColumn : kTreeImageColumn);
    // The column never cuts the image: at 96 DPI a 24 pixel image gets 24, while a 16 pixel image
    // in simplified mode still gets 20.
    return std::max(width, element.GetImageSize(TRUE).cx);
}

BOOL CKTRibbonTreeCtrl::DrawRow(CDC* dc, CKTGridRow* row)
{
    CKTBaseRibbonElement* element = GetRowElement(row);
    // Captions, categories and panels are drawn by the base grid.
    if (element == nullptr || row->GetItemCount() == 0) return CKTGridCtrl::DrawRow(dc, row);
    const CRect rect = row->GetRect();
    if (rect.IsRectEmpty()) return TRUE;
    // FALSE is returned only for a row that starts at or below the list's bottom; a row above the
    // list or with an empty rectangle counts as handled.
    if (rect.top >= m_rectList.bottom) return FALSE;
    if (rect.bottom < m_rectList.top) return TRUE;
    DrawElementRow(dc, row, *element);
    return TRUE;
}

void CKTRibbonTreeCtrl::DrawElementRow(CDC* dc, CKTGridRow* row, CKTBaseRibbonElement& element)
{
    // The clip region, background mode and text colour changed below are all undone by RestoreDC
    // at the end, so the method must not return in between.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(m_rectList);
    const int indent = GetRowIndent(row);
    if (row->HasExpandBox()) {
        CRect box;
        row->GetExpandBoxRect(box, indent);
        row->DrawExpandBox(dc, box);
    }
    CKTGridItem* item = row->GetItem(0);
    CRect area = item->GetRect();
    // Widened to the list's right edge, so the selection bar and long names are not cut at the
    // cell.
    area.right = std::max(area.right, m_rectList.right);
    const BOOL selected = row == GetCurSel();
    const BOOL scheme = m_ColorData.selColors.fillColor != CKTGridColorData::kNoColor;
    COLORREF text = m_ColorData.textColor != CKTGridColorData::kNoColor ? m_ColorData.textColor : globalData.clrWindowText;
    if (selected) {
        COLORREF fill = 0;
        if (scheme) {
            const CKTGridColorData::ColorData& part =
                m_bFocused || m_ColorData.selInactiveColors.fillColor == CKTGridColorData::kNoColor
                    ? m_ColorData.selColors
                    : m_ColorData.selInactiveColors;
            fill = part.fillColor;
            if (part.textColor != CKTGridColorData::kNoColor) text = part.textColor;
        } else {
            fill = m_bFocused ? globalData.clrHilite : globalData.clrBtnFace;
            text = m_bFocused ? globalData.clrTextHilite : globalData.clrBtnText;
        }
        dc->FillSolidRect(area, fill);
    }
    // Greying marks commands the user cannot change here. The source tree has no customisation
    // data, so nothing in it is greyed.
    const BOOL greyed = m_pCustomizationData != nullptr && !IsEditableInCustomization(&element);
    if (greyed) {
        if (selected)
            text = scheme ? ShiftTreeColor(text, IsDarkTreeColor(text) ? 10 : -10) : globalData.clrGrayText;
        else
            text = scheme ? ShiftTreeColor(globalData.clrGrayText, 20) : globalData.clrGrayText;
    }
    const int column = GetImageColumnWidth(element);
    CRect list = area;
    list.right -= ScaleForWindow(kTreeTextGap);
    // The element draws itself as a list entry, told how for this drawing only.
    const int listDisabled = element.m_nListDisabled;
    const int listMode = element.m_nListDrawMode;
    const BOOL listMark = element.m_bDrawListMark;
    const BOOL mnemonics = element.m_bProcessMnemonics;
    element.m_nListDisabled = greyed ? 1 : 0;
    element.m_bProcessMnemonics = m_nDrawOption != 0 ? TRUE : FALSE;
    element.m_nListDrawMode = 1;
    element.m_bDrawListMark = m_pCustomizationData != nullptr;
    // The ribbon tree shows the image the working data gives an editable command.
    const int customImage = element.m_nCustomImageIndex;
    // The source tree clears any custom image. A greyed command in the ribbon tree matches neither
    // branch and keeps the index it has.
    if (m_pCustomizationData == nullptr) element.m_nCustomImageIndex = -1;
    else if (!greyed) element.m_nCustomImageIndex = m_pCustomizationData->GetCustomImageIndex(&element);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(text);
    const HFONT font = SelectGridFont(dc);
    CRect entry = list;
    // In a very narrow list the entry still covers the image column and the gap: with left 10,
    // column 16 and gap 2, the right edge is at least 28.
    entry.right = std::max(entry.left + column + ScaleForWindow(kTreeTextGap), entry.right);
    // The text comes from the cell and not from the element, which is how a customised name gets
    // drawn.
    element.DrawOnList(dc, item->FormatItem(), column + ScaleForWindow(kTreeTextGap), entry);
    if (font != nullptr) dc->SelectObject(font);
    element.m_nListDisabled = listDisabled;
    element.m_nListDrawMode = listMode;
    element.m_bDrawListMark = listMark;
    element.m_bProcessMnemonics = mnemonics;
    element.m_nCustomImageIndex = customImage;
    dc->RestoreDC(saved);
}
