// Drag and drop of cells and rows: the drag source, the drop decision, the
// drop, and the feedback drawn while data is dragged over the grid.
#include <memory>

#include "platform/afxole/COleDataObject.h"
#include "platform/afxole/COleDataSource.h"
#include "platform/mfc/CSharedFile.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"
#include "toolkit/grid/KTGridSerializeManager.h"

// ---- the source ----

BOOL CKTGridCtrl::DoDragDrop(CPoint point)
{
    // The flag stays set for the whole modal drag loop below, so a second call that arrives while
    // a drag is running ends here.
    if (m_bInternalDrag) return FALSE;
    CKTGridItemID id;
    BOOL rows = FALSE;
    if (CKTGridRow* header = HitTestRowHeader(point)) {
        // A header hit names the row with column 0 and marks a drag of whole rows; a cell hit
        // fills in the id itself.
        id = CKTGridItemID(header->GetRowId(), 0);
        rows = TRUE;
    } else {
        CKTGridItem* item = nullptr;
        if (HitTestRowItem(point, id, item) == nullptr) return FALSE;
    }
    if (OnBeginDrag(point)) return TRUE;  // the owner drags
    if (m_pSerializeManager == nullptr || !m_pSerializeManager->PrepareCopy()) return FALSE;
    auto* source = new COleDataSource;
    BOOL ready = FALSE;
    try {
        CSharedFile file(GMEM_MOVEABLE, 4096);
        ready = m_pSerializeManager->SerializeToFile(file);
        // Detach gives up the memory block, so the file's destructor does not free it; from here
        // the data source owns the handle.
        if (ready) source->CacheGlobalData(m_pSerializeManager->GetClipboardFormat(), file.Detach());
    } catch (CException* error) {
        error->Delete();
        ready = FALSE;
    }
    if (!ready) {
        // The data source is a reference-counted COM object, so it is released and not deleted,
        // here as well as after the drag.
        source->InternalRelease();
        m_pSerializeManager->CleanUp();
        return FALSE;
    }
    EndDragDrop();
    // OnDragOver and OnDrop run inside the DoDragDrop call below when the pointer is over this
    // grid. They learn of the source through these fields alone, so the fields must be set before
    // the call and reset after it.
    m_bInternalDrag = TRUE;
    m_bDroppedInside = FALSE;
    m_bRowsDrag = rows || m_pSerializeManager->GetFormatMode() == 1;
    m_idDragSource = id;
    const DROPEFFECT effect = source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    source->InternalRelease();
    // A move into another window leaves the source to clear here; a drop
    // into this grid moved the data itself.
    if (effect == DROPEFFECT_MOVE && !m_bDroppedInside && GetSafeHwnd() != nullptr) {
        m_pSerializeManager->ClearSourceRanges(FALSE);
        RedrawWindow();
    }
    m_bInternalDrag = FALSE;
    m_bRowsDrag = FALSE;
    m_idDragSource.SetNull();
    m_pSerializeManager->CleanUp();
    if (GetSafeHwnd() != nullptr) Invalidate();
    return TRUE;
}

// ---- the target ----

CLIPFORMAT CKTGridCtrl::GetAcceptedFormat(COleDataObject& data)
{
    // Zero means that nothing can be accepted. The grid's own format wins over plain text when the
    // data offers both.
    if (m_pSerializeManager == nullptr) return 0;
    const CLIPFORMAT own = m_pSerializeManager->GetClipboardFormat();
    if (data.IsDataAvailable(own)) return own;
    return GetPlainTextFormat(data);
}

BOOL CKTGridCtrl::OnDragOver(COleDataObject* data, DWORD keyState, CPoint point)
{
    if (m_bReadOnly || m_pSerializeManager == nullptr || data == nullptr) return FALSE;
    const CLIPFORMAT format = GetAcceptedFormat(*data);
    if (format == 0) return FALSE;
    CKTGridItemID id;
    CKTGridItem* item = nullptr;
    const BOOL rows = m_bRowsDrag || (format != CF_TEXT && m_pSerializeManager->GetFormatMode() == 1);
    CKTGridRow* row = HitTestRowItem(point, id, item, nullptr, rows);
    if (row == nullptr) return FALSE;
    const int firstColumn = GetColumnsInfo().GetFirstDisplayedColumn();
    // A drop of whole rows has no column of its own, so the id is moved to the first displayed
    // column whichever cell is hit.
    if (rows || m_bWholeRowSel) id = CKTGridItemID(row->GetRowId(), firstColumn);
    const int kind = GetDropRowHalf(point, row);
    const DROPEFFECT keyEffect = (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    // While the pointer stays on the same cell and the same half of the row, the earlier verdict
    // stands. An accepted drop only switches between copy and move with the Ctrl key, and the data
    // is not read again.
    if (id.m_nRow == m_idDropTarget.m_nRow && id.m_nColumn == m_idDropTarget.m_nColumn && kind == m_nDropKind) {
        if (m_dropEffect != DROPEFFECT_NONE) m_dropEffect = keyEffect;
        return m_dropEffect != DROPEFFECT_NONE;
    }
    m_idDropTarget = id;
    m_nDropKind = kind;
    // Refusal is stored first, so each failing return below leaves a state that the shortcut above
    // repeats as a refusal.
    m_dropEffect = DROPEFFECT_NONE;
    // GetFileData allocates the file and leaves it to the caller to delete.
    std::unique_ptr<CFile> file(data->GetFileData(format));
    if (file == nullptr) return FALSE;
    // The id (-1, -1) stands for a source outside this grid.
    const CKTGridItemID source = m_bInternalDrag ? m_idDragSource : CKTGridItemID(-1, -1);
    // Data from another window counts as a copy here even without Ctrl, since the other source
    // removes its own cells.
    const BOOL move = (keyState & MK_CONTROL) == 0 && m_bInternalDrag;
    if (!m_pSerializeManager->ReadFromFile(*file, format, m_chSerializeSeparator) ||
        !m_pSerializeManager->CanDrop(id, source, move, kind == 1))
        return FALSE;
    m_dropEffect = keyEffect;
    return TRUE;
}

// Uses the target cell and row half that the last OnDragOver stored, so the drop lands where the
// feedback was shown. The data itself is read again.
BOOL CKTGridCtrl::OnDrop(COleDataObject* data, DROPEFFECT effect)
{
    if (m_bReadOnly || m_pSerializeManager == nullptr || data == nullptr) return FALSE;
    const CLIPFORMAT format = GetAcceptedFormat(*data);
    if (format == 0 || (effect != DROPEFFECT_COPY && effect != DROPEFFECT_MOVE)) return FALSE;
    if (GetSafeHwnd() != nullptr) {
        // The old selection is invalidated before Drop runs, while the frame and the list still
        // describe it.
        InvalidateRect(m_rectSelFrame);
        for (POSITION p = m_lstSel.GetHeadPosition(); p != nullptr;) InvalidateRect(GetRangeRect(*m_lstSel.GetNext(p), FALSE));
    }
    std::unique_ptr<CFile> file(data->GetFileData(format));
    if (file == nullptr || !m_pSerializeManager->ReadFromFile(*file, format, m_chSerializeSeparator)) return FALSE;
    const CKTGridItemID source = m_bInternalDrag ? m_idDragSource : CKTGridItemID(-1, -1);
    // Set whatever Drop returns, so that DoDragDrop does not clear the source ranges after a drop
    // on this grid.
    if (m_bInternalDrag) m_bDroppedInside = TRUE;
    const BOOL dropped =
        m_pSerializeManager->Drop(m_idDropTarget, source, effect == DROPEFFECT_MOVE && m_bInternalDrag, m_nDropKind == 1);
    // In an internal drag DoDragDrop still needs the manager for its last steps and cleans up
    // itself.
    if (!m_bInternalDrag) m_pSerializeManager->CleanUp();
    return dropped;
}

// ---- the feedback ----

void CKTGridCtrl::UpdateDropFeedback()
{
    // Rows read (not text) go between rows.
    int length = 0;
    if (m_pSerializeManager != nullptr && m_pSerializeManager->GetFormatMode() == 1 &&
        m_pSerializeManager->GetRangeData(0, length) != nullptr)
        UpdateDropMarkerRect();
    else
        UpdateDropRangeRect();
}

void CKTGridCtrl::UpdateDropRangeRect()
{
    CKTGridRange range;
    const CKTGridItemID source = m_bInternalDrag ? m_idDragSource : CKTGridItemID(-1, -1);
    if (m_pSerializeManager == nullptr || !m_pSerializeManager->GetDropRange(m_idDropTarget, source, range)) return;
    const CRect rect = GetRangeRect(range, FALSE);
    // An unchanged frame causes no repaint, which matters because this can run on each mouse move;
    // otherwise both the old and the new place are invalidated.
    if (rect == m_rectDropFrame) return;
    if (GetSafeHwnd() != nullptr) {
        InvalidateRect(m_rectDropFrame);
        InvalidateRect(rect);
    }
    m_rectDropFrame = rect;
}

void CKTGridCtrl::UpdateDropMarkerRect()
{
    // This line along the top of the list is the fallback for an empty grid and for a target row
    // that has no rectangle on screen.
    CRect line(m_rectList.left, m_rectList.top, m_rectList.right, m_rectList.top + 1);
    CKTGridRow* row = GetDisplayRows().IsEmpty() ? nullptr : GetRowById(m_idDropTarget.m_nRow);
    if (row != nullptr && !row->GetRect().IsRectEmpty()) {
        const CRect& r = row->GetRect();
        // For a row from 40 to 60, kind 0 gives y = 40 and a marker from 38 to 43 after the
        // inflation below; other kinds give y = 60 and 58 to 63.
        const int y = m_nDropKind == 0 ? r.top : r.bottom;
        line = CRect(r.left, y, r.right, y + 1);
    }
    line.InflateRect(0, 2);
    if (line == m_rectDropMarker) return;
    if (GetSafeHwnd() != nullptr) {
        InvalidateRect(m_rectDropMarker);
        InvalidateRect(line);
    }
    m_rectDropMarker = line;
}
