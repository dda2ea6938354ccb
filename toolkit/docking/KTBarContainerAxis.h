// The split axis of a group node: the near edge, far edge and extent of a
// rectangle along y for a horizontal slider (parts above and below), along
// x for a vertical one. Shared by the node's layout sources only.
#pragma once

#include <afx.h>

namespace KTContainerAxis {

struct Axis {
    BOOL horizontal;
    LONG& Near(CRect& r) const { return horizontal ? r.top : r.left; }
    LONG& Far(CRect& r) const { return horizontal ? r.bottom : r.right; }
    int Near(const CRect& r) const { return horizontal ? r.top : r.left; }
    int Far(const CRect& r) const { return horizontal ? r.bottom : r.right; }
    int Extent(const CRect& r) const { return Far(r) - Near(r); }
    int Extent(const CSize& s) const { return horizontal ? s.cy : s.cx; }
    // The rectangle with its span along the axis set to near .. near + extent.
    CRect Span(CRect r, int nearEdge, int extent) const
    {
        Near(r) = nearEdge;
        Far(r) = nearEdge + extent;
        return r;
    }
};

// A recorded share: 0 and 100 (and anything outside) mean nothing was recorded.
inline int UsableShare(int percent) { return percent <= 0 || percent >= 100 ? 50 : percent; }

}  // namespace KTContainerAxis
