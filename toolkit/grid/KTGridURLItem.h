// A link cell: a text value drawn in the grid's underlined font with a
// hand cursor; following the link comes with the grid's mouse handling.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/grid/KTGridItem.h"

class CKTGridURLItem : public CKTGridItem {
    DECLARE_SERIAL(CKTGridURLItem)
public:
    CKTGridURLItem();
    explicit CKTGridURLItem(LPCSTR url, DWORD_PTR data = 0);
    // The hand over a read-only link or while Ctrl is held.
    BOOL OnSetCursor() const override;
};
