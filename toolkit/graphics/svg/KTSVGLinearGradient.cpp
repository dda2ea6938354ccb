/*
 * Turns a linear gradient node into a brush. The shared gradient part is read first, then both end
 * points, and missing coordinates are settled before BuildBrush passes the result to m_brush.
 * BuildBrush works from members alone, so it has to run after they are filled.
 */
#include "toolkit/graphics/svg/KTSVGLinearGradient.h"

#include "toolkit/graphics/xml/KTXmlNode.h"

IMPLEMENT_DYNCREATE(CKTSVGLinearGradient, CKTSVGGradient)

namespace {

// Slots in m_coordinates, shared by the constructor and BuildBrush.
enum { kLinearStart = 0, kLinearEnd = 1 };
constexpr double kSvgFullWidth = 100.0;

}  // namespace

CKTSVGLinearGradient::CKTSVGLinearGradient(CKTSVGBase* parent, CKTXmlNode& node) : CKTSVGGradient(kLinear, 1)
{
    ReadGradient(parent, node);
    ReadGradientPoint(node, "x1", "y1", 0, 0, m_coordinates[kLinearStart]);
    ReadGradientPoint(node, "x2", "y2", 0, 0, m_coordinates[kLinearEnd]);
    InheritGradientPoint(kLinearStart, 0, 0);
    // Without coordinates the gradient runs along the full width.
    InheritGradientPoint(kLinearEnd, kSvgFullWidth, 0);
    BuildBrush();
}

void CKTSVGLinearGradient::BuildBrush()
{
    m_brush.SetGradientStops(m_stops, m_coordinates[kLinearStart].point, m_coordinates[kLinearEnd].point, m_transforms,
                             GetExtendMode());
    m_brush.m_userSpace = m_userSpace;
}
