// Extra content a grid cell draws right of its text (a badge, a mark): the
// cell measures it before the text is drawn, keeping room for it, and has it
// draw itself after. The cell owns it.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Geometry.h"

class CDC;
class CKTGridItem;

class CKTGridItemAdornment {
public:
    virtual ~CKTGridItemAdornment() = default;
    virtual CSize Measure(CDC* dc, CKTGridItem* item) = 0;
    virtual void Draw(CDC* dc, const CRect& rect, CKTGridItem* item) = 0;
    // An adornment that is not visible keeps no room when only visible ones count.
    virtual BOOL IsVisible() const { return TRUE; }
};
