// One column of the grid's column model: its stored width (pixels at
// zoom 1), caption, alignments, shown flag, header image and its
// filter-bar edit window.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/mfc/CString.h"
#include "platform/mfc/Object.h"

class CWnd;

class CKTGridColumnsItem : public CObject {
    DECLARE_DYNAMIC(CKTGridColumnsItem)
public:
    // A name below 0x10000 is a string resource id; the image-only flag is
    // kept only when an image is given.
    CKTGridColumnsItem(LPCSTR name, int width = -1, int image = -1, BOOL imageOnly = FALSE);
    ~CKTGridColumnsItem() override;

    BOOL m_bExplicitWidth = TRUE;  // the stored width is used as is
    int m_nDefaultSize = 0;        // the stored width
    CString m_strName;
    BOOL m_bImageOnly = FALSE;
    int m_nDataAlign = 0;    // 0 left, 1 right, 2 centre
    int m_nHeaderAlign = 0;  // bit 0 right, bit 1 centre, 0x1000 image right of the caption
    BOOL m_bVisible = TRUE;
    int m_iImage = -1;
    BOOL m_bFixedSize = FALSE;  // keeps its stored width in stretch mode
    int m_nFlag = 1;
    BOOL m_bTextWrap = FALSE;
    BOOL m_bTruncated = FALSE;  // the caption did not fit when last painted
    LONGLONG m_nValue = 0;
    LONGLONG m_nStretchedWidth = 0;
    CWnd* m_pFilterWnd = nullptr;  // owned filter-bar edit
    int m_nDrawResult = 0;         // what the header painter left for the column
};
