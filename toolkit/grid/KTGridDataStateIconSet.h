// The icons a column shows for its cells' state values (0 to 100): the
// value picks one image of the set, counted from the last one when the set
// is reversed; the icon stands at the cell's left or right edge.
#pragma once

#include <afx.h>

#include "toolkit/graphics/KTToolBarImages.h"

class CKTGridDataStateIconSet {
public:
    CKTGridDataStateIconSet() = default;
    CKTGridDataStateIconSet(const CKTGridDataStateIconSet&) = delete;
    CKTGridDataStateIconSet& operator=(const CKTGridDataStateIconSet&) = delete;

    // The image of `count` for a state value: count x value / 100, kept
    // within 0..count - 1 (from the end when reversed); -1 without images.
    static int GetIconIndex(int count, int state, BOOL reversed);
    int GetIconIndex(int state) const { return GetIconIndex(m_Images.GetCount(), state, m_bReversed); }

    CKTToolBarImages m_Images;
    BOOL m_bReversed = FALSE;
    BOOL m_bIconAtRight = FALSE;
};
