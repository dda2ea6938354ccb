// The paste command: where clipboard data goes and when the grid refuses
// it. The serialise manager reads the data and places it.
#include "platform/afxole/COleDataObject.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridRow.h"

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

BOOL CKTGridCtrl::PasteFromDataObject(COleDataObject& data, CKTGridItemID /*target*/, BOOL /*redraw*/)
{
    if (m_pSerializeManager == nullptr || m_bReadOnly) return FALSE;
    if (GetPlainTextFormat(data) == 0) return FALSE;
    // Reading and placing the data is the serialise manager's.
    return FALSE;
}

CLIPFORMAT CKTGridCtrl::GetPlainTextFormat(COleDataObject& data)
{
    return (m_dwDropFormats & 0x1) != 0 && data.IsDataAvailable(CF_TEXT) ? static_cast<CLIPFORMAT>(CF_TEXT) : 0;
}
