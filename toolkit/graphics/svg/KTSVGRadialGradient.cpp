/*
 * Builds a radial gradient brush from centre, focus and radius. The order matters: the focus falls
 * back on the centre, and the radius looks at the units of both before it settles its own. Each
 * point carries a unit mask in which bit 1 marks x as absolute and bit 2 marks y. BuildBrush comes
 * last and hands the finished members to the brush.
 */
#include "toolkit/graphics/svg/KTSVGRadialGradient.h"

#include "toolkit/graphics/xml/KTXmlNode.h"

IMPLEMENT_DYNCREATE(CKTSVGRadialGradient, CKTSVGGradient)

namespace {

// Slots in m_coordinates; the focus comes before the radius here, while the brush call takes the
// radius first.
enum { kRadialCentre = 0, kRadialFocus = 1, kRadialRadius = 2 };
constexpr double kSvgRadialHalf = 50.0;
constexpr double kSvgRadiusPercent = 100.0;

}  // namespace

CKTSVGRadialGradient::CKTSVGRadialGradient(CKTSVGBase* parent, CKTXmlNode& node) : CKTSVGGradient(kRadial, 0)
{
    ReadGradient(parent, node);
    KTSvgGradientCoordinate& centre = m_coordinates[kRadialCentre];
    int xAbsolute = 0;
    int yAbsolute = 0;
    centre.point.x = node.ReadNumber("cx", kSvgRadialHalf, &xAbsolute, 1);
    centre.point.y = node.ReadNumber("cy", kSvgRadialHalf, &yAbsolute, 1);
    centre.xMissing = centre.yMissing = 0;
    // A zero centre coordinate is not marked absolute: an absolute cx of 20 with an absolute cy of
    // 0 gives units 1. The focus below has no such test.
    centre.point.units = (xAbsolute != 0 && centre.point.x != 0 ? 1 : 0) | (yAbsolute != 0 && centre.point.y != 0 ? 2 : 0);

    KTSvgGradientCoordinate& focus = m_coordinates[kRadialFocus];
    // Missing is judged by the attribute text, because the number read falls back on the centre
    // and could not be told from a focus written there.
    focus.xMissing = node.GetAttributeText("fx").IsEmpty() ? 1 : 0;
    focus.yMissing = node.GetAttributeText("fy").IsEmpty() ? 1 : 0;
    focus.point.x = node.ReadNumber("fx", centre.point.x, &xAbsolute, 1);
    focus.point.y = node.ReadNumber("fy", centre.point.y, &yAbsolute, 1);
    focus.point.units = (xAbsolute != 0 ? 1 : 0) | (yAbsolute != 0 ? 2 : 0);
    InheritGradientPoint(kRadialFocus, centre.point.x, centre.point.y);
    ReadRadius(node);
    BuildBrush();
}

void CKTSVGRadialGradient::ReadRadius(CKTXmlNode& node)
{
    KTSvgGradientCoordinate& radius = m_coordinates[kRadialRadius];
    if (node.GetAttributeText("r").IsEmpty()) {
        radius.xMissing = radius.yMissing = 1;
        InheritGradientPoint(kRadialRadius, kSvgRadialHalf, kSvgRadialHalf);
        return;
    }
    int absolute = 0;
    double r = node.ReadNumber("r", kSvgRadialHalf, &absolute);
    int mask = absolute != 0 ? 3 : 0;
    const bool centreAndFocusAbsolute =
        (m_coordinates[kRadialCentre].point.units & 1) != 0 && (m_coordinates[kRadialFocus].point.units & 1) != 0;
    // An absolute radius outside user space becomes a percentage unless centre and focus both have
    // an absolute x: 0.5 turns into 50 and the mask is cleared. Otherwise r is kept, with mask 3
    // when it is absolute.
    if (absolute != 0 && m_userSpace == 0 && !centreAndFocusAbsolute) {
        r *= kSvgRadiusPercent;
        mask = 0;
    }
    radius.xMissing = radius.yMissing = 0;
    // One radius serves both axes.
    radius.point.x = radius.point.y = r;
    radius.point.units = mask;
}

void CKTSVGRadialGradient::BuildBrush()
{
    m_brush.SetRadialGradientStops(m_stops, m_coordinates[kRadialCentre].point, m_coordinates[kRadialRadius].point,
                                   m_coordinates[kRadialFocus].point, m_transforms, GetExtendMode());
    m_brush.m_userSpace = m_userSpace;
}
