// The arrow at one end of a connector: its kind (0 none, 1..8), length along
// the line, width to each side, and brushes (empty: the connector's line
// brush). The line offset is what the last drawing of the arrow pulled the
// line's end back by; a copy starts without one.
#pragma once

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometryTypes.h"

struct CKTDiagramArrow {
    static constexpr int kMaxType = 8;

    int m_nType = 0;
    double m_dblLength = 11.0;
    double m_dblWidth = 3.0;
    CKTBrush m_brFill;
    CKTBrush m_brOutline;
    CKTPoint m_ptLineOffset;

    CKTDiagramArrow() = default;
    CKTDiagramArrow(const CKTDiagramArrow& other)
        : m_nType(other.m_nType),
          m_dblLength(other.m_dblLength),
          m_dblWidth(other.m_dblWidth),
          m_brFill(other.m_brFill),
          m_brOutline(other.m_brOutline)
    {
    }
    CKTDiagramArrow& operator=(const CKTDiagramArrow& other)
    {
        if (this == &other) return *this;
        m_nType = other.m_nType;
        m_dblLength = other.m_dblLength;
        m_dblWidth = other.m_dblWidth;
        m_brFill.CopyFrom(other.m_brFill);
        m_brOutline.CopyFrom(other.m_brOutline);
        m_ptLineOffset = CKTPoint();
        return *this;
    }
    // Whether the arrow is drawn at all.
    BOOL IsDrawn() const { return m_nType != 0 && m_dblLength > 0.0 && m_dblWidth > 0.0; }
};
