/*
 * Keeps its own inner percentage and feeds it, negated, to the polygon's star settings, from which
 * the polygon's BuildPath makes the outline.
 */
#include "toolkit/core/KTShapeStarGeometry.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CKTShapeStarGeometry, CKTShapePolygonGeometry)

namespace {
constexpr double kMinInnerPercent = 1.0;
constexpr double kMaxInnerPercent = 99.0;
}  // namespace

CKTShapeStarGeometry::CKTShapeStarGeometry()
{
    SetStarParams(kEdgeRelativeStar, -kDefaultInnerPercent, 0.0);
}

void CKTShapeStarGeometry::SetInnerRadiusPercent(double percent)
{
    SetParameter(m_innerRadiusPercent, std::clamp(percent, kMinInnerPercent, kMaxInnerPercent));
}

void CKTShapeStarGeometry::ClearShape()
{
    CKTShapePolygonGeometry::ClearShape();
    m_innerRadiusPercent = kDefaultInnerPercent;
    // The base reset has just made the shape a plain polygon.
    SetStarParams(kEdgeRelativeStar, -kDefaultInnerPercent, 0.0);
}

BOOL CKTShapeStarGeometry::BuildPath()
{
    // Replaces earlier star settings: 30 is passed as -30, a factor of 0.7.
    SetStarParams(kEdgeRelativeStar, -m_innerRadiusPercent, 0.0);
    return CKTShapePolygonGeometry::BuildPath();
}
