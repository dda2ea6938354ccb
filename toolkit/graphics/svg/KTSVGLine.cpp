/*
 * Reads a straight line from its node and draws it with the element's stroke, without a fill. The
 * style is read before the end points because the marker tests that follow depend on it. Draw then
 * relies on the anchors and angles stored by the constructor.
 */
#include "toolkit/graphics/svg/KTSVGLine.h"

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/graphics/svg/SvgPaintScope.h"

#include "toolkit/graphics/svg/SvgPathData.h"
#include "toolkit/graphics/xml/KTXmlNode.h"

IMPLEMENT_DYNCREATE(CKTSVGLine, CKTSVGBase)

CKTRect CKTSVGLine::GetBounds()
{
    return CKTRect(m_position.x, m_end.x, m_position.y, m_end.y);
}

void CKTSVGLine::CopyFrom(const CKTSVGBase& other)
{
    CKTSVGBase::CopyFrom(other);
    const auto* line = dynamic_cast<const CKTSVGLine*>(&other);
    // Another kind of element passes on just the base part, and the end point stays as it was.
    if (line != nullptr && line != this) m_end = line->m_end;
}

CKTSVGLine::CKTSVGLine(CKTSVGBase* parent, CKTXmlNode& node)
{
    m_parent = parent;
    m_elementName = "line";
    ReadStyleAttributes(node, FALSE);
    m_position.x = ReadLength(node, "x1", TRUE, FALSE, 0);
    m_position.y = ReadLength(node, "y1", FALSE, FALSE, 0);
    m_end = CKTPoint(ReadLength(node, "x2", TRUE, FALSE, 0), ReadLength(node, "y2", FALSE, FALSE, 0), 0);
    // A line has one direction, so both markers share this angle.
    const double angle = SvgDirectionAngle(m_end.x - m_position.x, m_end.y - m_position.y);
    if (!m_startMarker.IsEmpty()) {
        m_startMarkerPoint = m_position;
        m_startMarkerAngle = angle;
    }
    if (!m_endMarker.IsEmpty()) {
        m_endMarkerPoint = m_end;
        m_endMarkerAngle = angle;
    }
}

int CKTSVGLine::Draw(CKTGraphicsManager& manager)
{
    {
        // The inner block destroys the paint scope before the markers are drawn.
        const KTSvgPaintScope scope(*this, manager);
        manager.DrawLine(m_position, m_end, scope.Stroke(), scope.Width(), scope.Style());
    }
    DrawMarkers(manager);
    return 1;
}
