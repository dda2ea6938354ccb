// What a split menu button offers the look that paints it: it may draw the
// line between its command part and its arrow itself. The toolbar's menu
// button implements this; the looks never see the button classes.
#pragma once

#include "platform/afxgdi/Geometry.h"

class CDC;

class CKTMenuButtonLookQueries {
public:
    virtual ~CKTMenuButtonLookQueries() = default;

    // Draws the split line in the strip (state 1 highlighted, else pressed
    // or checked); FALSE leaves the line to the look.
    virtual BOOL DrawOwnSplitLine(CDC* /*dc*/, const CRect& /*strip*/, int /*state*/, BOOL /*vertical*/)
    {
        return FALSE;
    }
};
