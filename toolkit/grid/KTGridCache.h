// The virtual-mode row cache: pages of rows made on demand, newest first.
// A page covers a run of row indexes and owns their rows; at most a fixed
// number of pages is kept, and the oldest page is freed unless it was used
// since the last trim (then it gets a second chance as the newest).
// Row pointers from the cache are valid only until the next change of it,
// or, while the pages are held, until the hold ends: a handler that keeps
// several rows at once holds the pages, and the trim waits for the release.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/mfc/Array.h"
#include "platform/mfc/List.h"
#include "platform/mfc/Object.h"
#include "toolkit/grid/KTGridRow.h"

class CKTGridCtrl;

struct CKTGridCachePageInfo {
    int nFirst = 0;
    int nSize = 0;
    CArray<CKTGridRow*, CKTGridRow*>* pArrCachePage = nullptr;
    BOOL bUsed = FALSE;
};

class CKTGridCache : public CObject {
    DECLARE_DYNAMIC(CKTGridCache)
public:
    static constexpr int kRowsPerPage = 150;
    static constexpr int kPagesKept = 5;

    explicit CKTGridCache(CKTGridCtrl* grid = nullptr) : m_pOwnerGrid(grid) {}
    ~CKTGridCache() override { CleanUp(); }
    CKTGridCache(const CKTGridCache&) = delete;
    CKTGridCache& operator=(const CKTGridCache&) = delete;

    void SetOwnerGrid(CKTGridCtrl* grid) { m_pOwnerGrid = grid; }
    CKTGridRow* FindRow(int index);
    // Stores a row in the page that covers its index, else in a new page;
    // FALSE for a negative index.
    BOOL SetRow(int index, CKTGridRow* row);
    void TrimPages();
    void CleanUp();
    // Holds nest; the last release trims what piled up meanwhile.
    void HoldPages() { ++m_nHolds; }
    void ReleasePages();
    BOOL ArePagesHeld() const { return m_nHolds > 0; }

    int GetPageCount() const { return static_cast<int>(m_lstCachePages.GetCount()); }
    // Pages newest first.
    const CList<CKTGridCachePageInfo*, CKTGridCachePageInfo*>& Pages() const { return m_lstCachePages; }

protected:
    void FreePage(CKTGridCachePageInfo* page);
    void FreeRow(CKTGridRow* row);
    // A new page for the index, sized not to overlap its neighbours.
    CKTGridCachePageInfo* MakePage(int index);

    int m_nRowsPerPage = kRowsPerPage;
    int m_nPagesKept = kPagesKept;
    CList<CKTGridCachePageInfo*, CKTGridCachePageInfo*> m_lstCachePages;
    CKTGridCtrl* m_pOwnerGrid = nullptr;
    int m_nHolds = 0;
};

// Holds a cache's pages for a scope.
class CKTGridCacheHold {
public:
    explicit CKTGridCacheHold(CKTGridCache& cache) : m_cache(cache) { m_cache.HoldPages(); }
    ~CKTGridCacheHold() { m_cache.ReleasePages(); }
    CKTGridCacheHold(const CKTGridCacheHold&) = delete;
    CKTGridCacheHold& operator=(const CKTGridCacheHold&) = delete;

private:
    CKTGridCache& m_cache;
};
