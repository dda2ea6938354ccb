// The paste command: where clipboard data goes and when the grid refuses
// it. The serialise manager reads the data and places it.
#include <memory>

#include "platform/afxole/COleDataObject.h"
#include "platform/mfc/CFile.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridRow.h"
#include "toolkit/grid/KTGridSerializeManager.h"

BOOL CKTGridCtrl::Paste()
{
    if (m_bReadOnly) return FALSE;
    CKTGridItemID target;
    CKTGridRow* row = GetCurrentItemId(target);
    if (row != nullptr && IsRowInEditMode(row)) return FALSE;
    COleDataObject data;
    if (!data.AttachClipboard()) return FALSE;
    if (target.m_nRow == -1) target.m_nRow = 0;
    if (target.m_nColumn == -1 || m_bWholeRowSel) target.m_nColumn = GetColumnsInfo().GetFirstDisplayedColumn();
    const BOOL pasted = PasteFromDataObject(data, target, TRUE);
    data.Release();
    return pasted;
}

BOOL CKTGridCtrl::PasteFromDataObject(COleDataObject& data, CKTGridItemID target, BOOL redraw)
{
    if (m_pSerializeManager == nullptr || m_bReadOnly) return FALSE;
    const CLIPFORMAT format = GetAcceptedFormat(data);
    if (format == 0) return FALSE;
    std::unique_ptr<CFile> file(data.GetFileData(format));
    if (file == nullptr) return FALSE;
    CKTGridSerializeManager& manager = *m_pSerializeManager;
    BOOL pasted = FALSE;
    if (manager.ReadFromFile(*file, format, m_chSerializeSeparator)) {
        // Only this grid's own cut, pasted once, takes its cells away (its
        // rows went when it was cut).
        const BOOL cut = format != CF_TEXT && manager.GetFormatMode() == 2 && manager.IsOwnCut(m_nPendingCut);
        pasted = manager.CanPaste(target, cut, redraw) && manager.Paste(target, cut, redraw);
        if (pasted && cut) m_nPendingCut = 0;
    }
    manager.CleanUp();
    return pasted;
}

CLIPFORMAT CKTGridCtrl::GetPlainTextFormat(COleDataObject& data)
{
    return (m_dwDropFormats & 0x1) != 0 && data.IsDataAvailable(CF_TEXT) ? static_cast<CLIPFORMAT>(CF_TEXT) : 0;
}
