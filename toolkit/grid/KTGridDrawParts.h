// A rectangle split at a point into the quarters that painting draws apart
// (frozen and scrolled parts of a selection). Each part carries a mask of
// the quarters it covers: 1 top-left, 2 top-right, 4 bottom-left, 8
// bottom-right.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxgdi/Geometry.h"
#include "platform/mfc/Array.h"

class CKTGridDrawParts {
public:
    struct Part {
        CRect rect;
        DWORD mask = 15;
    };

    // Splits at (x, y); a coordinate on or outside an edge does not split.
    // Answers the number of parts (1, 2 or 4).
    int SplitRect(const CRect& rect, int x, int y);

    int GetCount() const { return static_cast<int>(m_arrParts.GetSize()); }
    const Part& GetAt(int index) const { return m_arrParts[index]; }

private:
    void Add(int left, int top, int right, int bottom, DWORD mask);

    CArray<Part, const Part&> m_arrParts;
};
