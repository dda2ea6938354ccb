/*
 * Drops shared references to a block record; its creator holds the first.
 */
#include "toolkit/grid/KTGridMergedCells.h"

void CKTGridMergedCells::Release()
{
    if (--m_nRefCount <= 0 && m_bAutoDelete) delete this;
}
