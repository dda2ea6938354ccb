/*
 * Raises the base menu's measured width to the stored content width, leaving its height alone.
 */
#include "toolkit/toolbars/KTDlgPopupMenuBar.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CKTDlgPopupMenuBar, CKTPopupMenuBar)

CSize CKTDlgPopupMenuBar::CalcSize()
{
    CSize size = CKTPopupMenuBar::CalcSize();
    size.cx = std::max<LONG>(size.cx, m_nContentWidth);
    return size;
}
