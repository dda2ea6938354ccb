#include "toolkit/graphics/svg/KTSVGMarker.h"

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
