#include "toolkit/graphics/svg/KTSVGGradient.h"

#include <algorithm>

#include "toolkit/graphics/svg/SvgValues.h"
#include "toolkit/graphics/xml/KTXmlElement.h"
#include "toolkit/graphics/xml/KTXmlNodeList.h"

IMPLEMENT_DYNAMIC(CKTSVGGradient, CKTSVGBase)

CKTSVGGradient::CKTSVGGradient(int kind, int rotationCentreMode) : m_kind(kind)
{
    m_rotationCentreMode = rotationCentreMode;
}

void CKTSVGGradient::CopyFrom(const CKTSVGBase& other)
{
    CKTSVGBase::CopyFrom(other);
    const auto* gradient = dynamic_cast<const CKTSVGGradient*>(&other);
    if (gradient == nullptr || gradient == this) return;
    m_brush.CopyPaintFrom(gradient->m_brush);
    m_stops.clear();
    m_stops = gradient->m_stops;
    m_userSpace = gradient->m_userSpace;
    m_unitsMissing = gradient->m_unitsMissing;
    m_spreadMethod = gradient->m_spreadMethod;
    m_spreadMissing = gradient->m_spreadMissing;
    m_kind = gradient->m_kind;
    m_referencedGradient = nullptr;
}

void CKTSVGGradient::VisitColorOperation(const KTSvgColorOperation& operation, std::set<CKTSVGBase*>& done, bool)
{
    if (!done.insert(this).second) return;
    operation.ApplyToBrush(m_brush);
    for (CKTBrushGradientStop& stop : m_stops) operation.ApplyToColor(stop.color);
}

int CKTSVGGradient::ReadStops(CKTXmlNodeList& children, std::vector<CKTBrushGradientStop>& stops)
{
    constexpr long kMaxStops = 4096;  // a bound on what a document can ask for
    stops.clear();
    const long count = std::min(children.GetLength(), kMaxStops);
    for (long i = 0; i < count; ++i) {
        CKTXmlNode node;
        if (!children.GetItem(i, node) || node.GetNodeType() != NODE_ELEMENT || node.GetName() != "stop") continue;
        stops.push_back(SvgParseGradientStop(node.GetAttributeText("style"), node.GetAttributeText("stop-color"),
                                             node.GetAttributeText("stop-opacity"),
                                             node.GetAttributeText("offset")));
    }
    return static_cast<int>(stops.size());
}
