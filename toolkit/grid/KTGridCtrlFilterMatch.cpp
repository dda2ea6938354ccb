// Which rows the filter bar lets through: one cell against one filter
// text, a row against every text, ancestors and group rows, then the
// owner's own row filter; and the distinct values of a column.
#include <map>
#include <new>
#include <string>
#include <vector>

#include "platform/mfc/Exception.h"
#include "platform/user/Keyboard.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridFilter.h"

namespace {

// The text lower-cased for matching; a text that cannot be converted is
// matched as it stands (this runs while rows are placed and painted).
CString LowerForFilter(const CString& text)
{
    try {
        CString copy = text;
        CharLowerA(copy.GetBuffer());
        copy.ReleaseBuffer();
        return copy;
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    return text;
}

}  // namespace

int CKTGridCtrl::MatchFilterText(CKTGridItem* item, int /*column*/, const CString& filter) const
{
    if (item == nullptr) return 1;
    const CString label = item->GetLabel();
    const int at = m_bFilterCaseInsensitive ? LowerForFilter(label).Find(filter) : label.Find(filter);
    if (at < 0) return 1;
    if (m_clrFilterHighlight != CKTGridColorData::kNoColor)
        item->SetFilterMatch(MAKELONG(static_cast<WORD>(at), static_cast<WORD>(filter.GetLength())));
    return 0;
}

BOOL CKTGridCtrl::IsRowFilteredOutByBar(const CKTGridRow* row) const
{
    BOOL unmatched = FALSE;
    for (POSITION p = m_lstFilterParams.GetHeadPosition(); p != nullptr;) {
        const DAVI_GRID_FILTER_PARAM& param = m_lstFilterParams.GetNext(p);
        if (param.nColumn < 0 || param.strFilter.IsEmpty()) continue;
        CKTGridItem* item = row->GetItem(param.nColumn);
        if (item == nullptr) {
            unmatched = TRUE;
            continue;
        }
        item->SetFilterMatch(0);
        if (MatchFilterText(item, param.nColumn, param.strFilter) != 0) return TRUE;
    }
    return unmatched && row->IsGroup() && m_bFilterByParents;
}

BOOL CKTGridCtrl::IsRowFilteredOut(const CKTGridRow* row) const
{
    if (row == nullptr) return FALSE;
    if (m_bFilterBar) {
        BOOL kept = FALSE;
        if (m_bFilterByParents)
            for (const CKTGridRow* parent = row->GetParent(); parent != nullptr; parent = parent->GetParent()) {
                if (IsRowFilteredOutByBar(parent)) continue;
                if (m_clrFilterHighlight == CKTGridColorData::kNoColor) return FALSE;
                kept = TRUE;
            }
        BOOL out = FALSE;
        if (row->IsGroup() && (!m_bFilterByParents || row->HasShownChild()))
            out = !row->HasShownChild();
        else
            out = IsRowFilteredOutByBar(row) && !kept;
        if (out) return TRUE;
    }
    if (!m_bColumnFilter) return FALSE;
    if (m_pFilter != nullptr && m_pFilter->IsRowFilteredOutByAny(const_cast<CKTGridRow*>(row))) return TRUE;
    return m_pfnFilterCallback != nullptr && m_pfnFilterCallback(reinterpret_cast<WPARAM>(row), m_lFilterCallbackParam);
}

CKTGridFilter* CKTGridCtrl::CreateFilter() { return new CKTGridFilter; }

CKTGridFilter* CKTGridCtrl::GetFilter()
{
    if (m_pFilter == nullptr) {
        m_pFilter = CreateFilter();
        if (m_pFilter != nullptr) m_pFilter->m_pGrid = this;
    }
    return m_pFilter;
}

int CKTGridCtrl::GetColumnValues(int column, CStringList& values, BOOL sorted, BOOL shownOnly)
{
    values.RemoveAll();
    if (m_bVirtualMode) return 0;
    // Each text once, in byte order when sorted (the list's position of
    // every text kept beside it, so a new one finds its place at once).
    std::map<std::string, POSITION> seen;
    // Every row in id order: the display list, then the group rows.
    std::vector<const CKTGridRow*> rows;
    rows.reserve(static_cast<size_t>(GetRowCount(TRUE)));
    for (const RowList* list : {&GetDisplayRows(), &GetGroupRows()})
        for (POSITION p = list->GetHeadPosition(); p != nullptr;) rows.push_back(list->GetNext(p));
    for (const CKTGridRow* row : rows) {
        if ((shownOnly && !row->IsShown()) || row->IsGeneratedGroup()) continue;
        CKTGridItem* item = row->GetItem(column);
        if (item == nullptr) continue;
        const CString text = item->GetLabel();
        std::string key(text.GetString(), static_cast<size_t>(text.GetLength()));
        if (seen.count(key) != 0) continue;
        const auto next = sorted ? seen.upper_bound(key) : seen.end();
        const POSITION at = next != seen.end() ? values.InsertBefore(next->second, text) : values.AddTail(text);
        seen.emplace(std::move(key), at);
    }
    return static_cast<int>(values.GetCount());
}
