// CPrintInfo: one print job (or preview) of a view: the print record with
// the printer DC, the page range and the page being printed, the area to
// draw in, whether printing goes on, and for a preview the number of
// pages shown and the page description ("Page %u\nPages %u-%u\n").
#pragma once

#include "platform/afxgdi/Geometry.h"
#include "platform/mfc/CString.h"

class CPrintDialog;

struct CPrintInfo {
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    CPrintDialog* m_pPD;           // owned
    BOOL m_bDocObject = FALSE;
    DWORD m_dwFlags = 0;
    int m_nOffsetPage = 0;
    UINT m_nJobNumber = 0;
    BOOL m_bDirect = FALSE;        // no dialog: the default printer
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 0;   // 0: as the preview decides
    CString m_strPageDesc;
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw;              // the page's printable area, in logical units
    // Where the document goes when printed to a file (the print dialog's
    // file name); empty: the printer's own output.
    CString m_strOutput;

    void SetMinPage(UINT page);
    void SetMaxPage(UINT page);
    UINT GetMinPage() const;
    UINT GetMaxPage() const;
    UINT GetFromPage() const;
    UINT GetToPage() const;
    UINT GetOffsetPage() const { return UINT(m_nOffsetPage); }
};
