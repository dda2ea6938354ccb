// A block of merged cells: the range it covers, shared by every item of
// the block (reference counted; the last release deletes a record marked
// for deletion, as every record is unless told otherwise). The first
// cell of the range is the block's main item, whose value the block shows.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxgdi/Geometry.h"
#include "toolkit/grid/KTGridDefs.h"

class CKTGridMergedCells {
public:
    explicit CKTGridMergedCells(const CKTGridRange& range) : m_range(range) {}
    CKTGridMergedCells(const CKTGridMergedCells&) = delete;
    CKTGridMergedCells& operator=(const CKTGridMergedCells&) = delete;

    void AddRef() { ++m_nRefCount; }
    // Drops one reference; a record marked for deletion goes at zero.
    void Release();

    const CKTGridRange& GetRange() const { return m_range; }
    void SetRange(const CKTGridRange& range) { m_range = range; }
    const CRect& GetRect() const { return m_rect; }
    void SetRect(const CRect& rect) { m_rect = rect; }
    // The block's first cell on screen, and whether its rectangle still
    // waits for the end of the layout pass.
    const CKTGridItemID& GetAnchor() const { return m_anchor; }
    void SetAnchor(const CKTGridItemID& anchor) { m_anchor = anchor; }
    BOOL IsRectPending() const { return m_bRectPending; }
    void SetRectPending(BOOL on) { m_bRectPending = on; }
    // The block's first item met by the painting pass (null: a new pass).
    CKTGridItem* GetFirstMet() const { return m_pFirstMet; }
    void SetFirstMet(CKTGridItem* item) { m_pFirstMet = item; }
    // Only a record marked for deletion goes with its last reference.
    void SetAutoDelete(BOOL on) { m_bAutoDelete = on; }
    int GetRefCount() const { return m_nRefCount; }

    // Records not marked for deletion are deleted by their keeper.
    ~CKTGridMergedCells() = default;

private:

    CKTGridRange m_range;
    CRect m_rect;  // the block's rectangle, kept by the layout
    CKTGridItemID m_anchor;
    BOOL m_bRectPending = FALSE;
    BOOL m_bAutoDelete = TRUE;
    CKTGridItem* m_pFirstMet = nullptr;
    int m_nRefCount = 1;
};
