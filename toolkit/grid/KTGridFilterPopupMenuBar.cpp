// The filter popup's bar: its width.
#include "toolkit/grid/KTGridFilterPopupMenuBar.h"

#include <algorithm>

CSize CKTGridFilterPopupMenuBar::CalcSize()
{
    CSize size = CKTPopupMenuBar::CalcSize();
    size.cx = std::max<LONG>(size.cx, m_nMinWidth);
    return size;
}
