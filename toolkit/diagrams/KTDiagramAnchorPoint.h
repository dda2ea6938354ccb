// One point of a connector: attached to a connection port of an item, or
// free at a position of its own. An attached point keeps the port position
// it was made at; its live position is the port's (the container resolves it).
#pragma once

#include "toolkit/core/KTGeometryTypes.h"
#include "toolkit/diagrams/KTDiagramItemID.h"

struct CKTDiagramAnchorPoint {
    CKTDiagramItemID m_idObject;
    UINT m_nConnectionPort = 0;
    CKTPoint m_point;

    static CKTDiagramAnchorPoint Free(const CKTPoint& point)
    {
        CKTDiagramAnchorPoint anchor;
        anchor.m_point = point;
        return anchor;
    }
    static CKTDiagramAnchorPoint Attached(const CKTDiagramItemID& id, UINT port, const CKTPoint& point)
    {
        CKTDiagramAnchorPoint anchor;
        anchor.m_idObject = id;
        anchor.m_nConnectionPort = port;
        anchor.m_point = point;
        return anchor;
    }

    BOOL IsFree() const { return m_idObject.m_nId == -1; }
    // Attached points compare by item and port; free ones by their position too.
    bool operator==(const CKTDiagramAnchorPoint& other) const
    {
        if (!(m_idObject == other.m_idObject) || m_nConnectionPort != other.m_nConnectionPort) return false;
        return !IsFree() || m_point == other.m_point;
    }
};
