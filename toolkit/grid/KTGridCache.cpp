/*
 * Stores rows in pages that cover separate runs of indexes, with the newest page at the head of
 * the list. SetRow fills a slot in the page covering the index, or has MakePage fit a new page
 * into the gap and then lets TrimPages evict from the tail. FindRow marks a page as used without
 * moving it, and that mark is what TrimPages looks at. Rows that leave the cache go through
 * FreeRow.
 */
#include "toolkit/grid/KTGridCache.h"

#include <algorithm>
#include <climits>

#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridRow.h"

IMPLEMENT_DYNAMIC(CKTGridCache, CObject)

CKTGridRow* CKTGridCache::FindRow(int index)
{
    for (POSITION p = m_lstCachePages.GetHeadPosition(); p != nullptr;) {
        CKTGridCachePageInfo* page = m_lstCachePages.GetNext(p);
        if (index >= page->nFirst && index < page->nFirst + page->nSize) {
            page->bUsed = TRUE;
            // The slot may be null inside an existing page, so callers see the same result for an
            // unfilled slot and an uncovered index.
            return page->pArrCachePage->GetAt(index - page->nFirst);
        }
    }
    return nullptr;
}

CKTGridCachePageInfo* CKTGridCache::MakePage(int index)
{
    int nextStart = INT_MAX, lastEnd = -1;  // lastEnd: one past the last page before the index
    for (POSITION p = m_lstCachePages.GetHeadPosition(); p != nullptr;) {
        const CKTGridCachePageInfo* page = m_lstCachePages.GetNext(p);
        if (page->nFirst > index) nextStart = std::min(nextStart, page->nFirst);
        if (page->nFirst + page->nSize <= index) lastEnd = std::max(lastEnd, page->nFirst + page->nSize);
    }
    if (lastEnd < 0) lastEnd = 0;
    int first = index;
    // The page runs forward from the index up to the next page, and a short run is extended
    // backwards into the free gap. With pages 0..149 and 200..349, index 190 gives 10 rows forward
    // and 40 back, so the page covers 150..199.
    int size = static_cast<int>(std::min<long long>(m_nRowsPerPage, static_cast<long long>(nextStart) - index));
    if (size < m_nRowsPerPage) {
        const int back = std::min(m_nRowsPerPage - size, index - lastEnd);
        first -= back;
        size += back;
    }
    auto* page = new CKTGridCachePageInfo;
    page->nFirst = first;
    page->nSize = size;
    page->pArrCachePage = new CArray<CKTGridRow*, CKTGridRow*>;
    page->pArrCachePage->SetSize(size);
    return page;
}

BOOL CKTGridCache::SetRow(int index, CKTGridRow* row)
{
    if (index < 0) return FALSE;
    // A cache built without a grid adopts the row's own, so that FreeRow can hand rows back to it.
    if (m_pOwnerGrid == nullptr && row != nullptr) m_pOwnerGrid = row->GetOwnerList();
    for (POSITION p = m_lstCachePages.GetHeadPosition(); p != nullptr;) {
        CKTGridCachePageInfo* page = m_lstCachePages.GetNext(p);
        if (index >= page->nFirst && index < page->nFirst + page->nSize) {
            CKTGridRow*& slot = page->pArrCachePage->ElementAt(index - page->nFirst);
            // Storing the same pointer again must not free the row that is about to stay.
            if (slot != nullptr && slot != row) FreeRow(slot);
            slot = row;
            page->bUsed = TRUE;
            return TRUE;
        }
    }
    CKTGridCachePageInfo* page = MakePage(index);
    page->bUsed = TRUE;
    page->pArrCachePage->SetAt(index - page->nFirst, row);
    m_lstCachePages.AddHead(page);
    TrimPages();
    return TRUE;
}

void CKTGridCache::TrimPages()
{
    if (m_nHolds > 0) return;
    // Each page can be given its second chance once per trim, so the loop
    // ends after at most two rounds of the list.
    while (m_lstCachePages.GetCount() > m_nPagesKept) {
        CKTGridCachePageInfo* oldest = m_lstCachePages.RemoveTail();
        // With six used pages and five kept, the first round clears all the marks and the second
        // frees the oldest page.
        if (oldest->bUsed) {
            oldest->bUsed = FALSE;
            m_lstCachePages.AddHead(oldest);
        } else {
            FreePage(oldest);
        }
    }
}

void CKTGridCache::ReleasePages()
{
    // A release without a matching hold does nothing, so the count cannot go negative.
    if (m_nHolds > 0 && --m_nHolds == 0) TrimPages();
}

void CKTGridCache::FreeRow(CKTGridRow* row)
{
    if (m_pOwnerGrid != nullptr)
        m_pOwnerGrid->FreeRow(row);
    else
        delete row;
}

void CKTGridCache::FreePage(CKTGridCachePageInfo* page)
{
    CArray<CKTGridRow*, CKTGridRow*>& rows = *page->pArrCachePage;
    for (INT_PTR i = rows.GetSize() - 1; i >= 0; --i)
        if (rows[i] != nullptr) FreeRow(rows[i]);
    rows.RemoveAll();
    delete page->pArrCachePage;
    delete page;
}

void CKTGridCache::CleanUp()
{
    while (!m_lstCachePages.IsEmpty()) FreePage(m_lstCachePages.RemoveTail());
}
