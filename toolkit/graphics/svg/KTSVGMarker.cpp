#include "toolkit/graphics/svg/KTSVGMarker.h"

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/graphics/svg/SvgValues.h"
#include "toolkit/graphics/xml/KTXmlNode.h"

IMPLEMENT_DYNCREATE(CKTSVGMarker, CKTSVGViewBox)

void CKTSVGMarker::CopyFrom(const CKTSVGBase& other)
{
    CKTSVGViewBox::CopyFrom(other);
    const auto* marker = dynamic_cast<const CKTSVGMarker*>(&other);
    if (marker == nullptr || marker == this) return;
    m_markerWidth = marker->m_markerWidth;
    m_markerHeight = marker->m_markerHeight;
}

CKTSVGMarker::CKTSVGMarker(CKTSVGBase* parent, CKTXmlNode& node) : CKTSVGViewBox(parent, node)
{
    m_elementName = "marker";
    m_position.x = ReadLength(node, "refX", TRUE, FALSE, 0);
    m_position.y = ReadLength(node, "refY", FALSE, FALSE, 0);
    m_markerWidth = ReadLength(node, "markerWidth", TRUE, TRUE, 0);
    m_markerHeight = ReadLength(node, "markerHeight", FALSE, TRUE, 0);
}

void CKTSVGMarker::DrawAt(CKTGraphicsManager& manager, const CKTPoint& point, double angle)
{
    // The placement goes on the manager, so the marker's own list stays as
    // read and every drawing places it alike.
    std::vector<CKTTransformMatrix> placement;
    CString text;
    text.Format("translate(%.17g,%.17g) rotate(%.17g) translate(%.17g,%.17g)", point.x - m_position.x,
                point.y - m_position.y, angle, -m_markerWidth, -m_markerHeight);
    SvgParseTransformList(text, 1, placement);
    manager.PushTransform();
    const BOOL own = ApplyTransforms(manager);
    for (const CKTTransformMatrix& matrix : placement) manager.MultiplyTransform(matrix);
    Draw(manager);
    if (own) manager.PopTransform();
    manager.PopTransform();
}
