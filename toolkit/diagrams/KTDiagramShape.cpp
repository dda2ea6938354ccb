/*
 * Draws a diagram item as one of several shapes, with optional shadow, text and connection ports.
 * Star, diamond, parallelogram, trapezoid and cloud are built as geometry by CreateShapeGeometry
 * and cached, while the simpler shapes are drawn directly from the rectangle. OnDraw rebuilds the
 * cache when the item is dirty or its rectangle has changed, then paints shadow, fill and outline
 * in that order. It finishes with the text and the ports, whichever shape was drawn.
 */
#include "toolkit/diagrams/KTDiagramShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/diagrams/KTDiagramTextDataObject.h"

IMPLEMENT_DYNCREATE(CKTDiagramShape, CKTDiagramVisualObject)

namespace {

constexpr double kCornerRadius = 5.0;
constexpr double kTextInset = 2.0;
constexpr int kStarTips = 5;
constexpr double kStarFirstTip = 90.0;
// Inner corners lie midway between two tips: 90 + 72 / 2 = 126 degrees.
constexpr double kStarInnerFirst = 126.0;
constexpr double kStarStep = 72.0;
constexpr double kCloudInnerShrink = 1.4;
constexpr double kCloudStart = 112.5;
constexpr int kCloudLobes = 8;
constexpr double kCloudControl = 5.625;
constexpr double kCloudStep = 45.0;
constexpr double kCloudWideExtra = 22.5;
constexpr double kCloudNarrowLess = 7.5;

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

CKTPoint OnEllipse(const CKTPoint& centre, double rx, double ry, double degrees)
{
    // The sine is subtracted because y grows downwards, so 90 degrees is the top: centre (50, 50)
    // with radii of 50 gives (50, 0).
    return CKTPoint(centre.x + std::cos(Radians(degrees)) * rx, centre.y - std::sin(Radians(degrees)) * ry, 0.0);
}

std::unique_ptr<CKTGeometry> Polygon(const CKTPointsArray& points)
{
    auto polygon = std::make_unique<CKTPolygonGeometry>();
    polygon->SetPoints(points, TRUE);
    return polygon;
}

std::unique_ptr<CKTGeometry> Cloud(const CKTRect& r)
{
    const CKTPoint centre = r.CenterPoint();
    const double ox = r.Width() / 2.0, oy = r.Height() / 2.0;
    // The lobes meet on this smaller ellipse, while their control points lie on the outer one,
    // which makes them bulge outwards.
    const double ix = ox / kCloudInnerShrink, iy = oy / kCloudInnerShrink;
    double t = kCloudStart;
    auto path = std::make_unique<CKTComplexGeometry>(OnEllipse(centre, ix, iy, t), TRUE);
    for (int i = 0; i < kCloudLobes; ++i) {
        // Lobes 1 and 5 span 67.5 degrees and the other six 37.5, together 2 * 67.5 + 6 * 37.5 =
        // 360, so the path ends where it began. The wide lobes, from 150 to 217.5 and from 330 to
        // 397.5 degrees, are the left and right sides. A change to one of these angles must keep
        // the total.
        const double next = i % 4 == 1 ? t + kCloudStep + kCloudWideExtra : t + kCloudStep - kCloudNarrowLess;
        path->AddBezier(OnEllipse(centre, ox, oy, t + kCloudControl), OnEllipse(centre, ox, oy, next - kCloudControl),
                        OnEllipse(centre, ix, iy, next));
        t = next;
    }
    return path;
}

std::unique_ptr<CKTGeometry> Polygon(std::initializer_list<CKTPoint> list)
{
    CKTPointsArray points;
    for (const CKTPoint& point : list) points.Add(point);
    return Polygon(points);
}

}  // namespace

CKTDiagramShape::CKTDiagramShape(CKTVisualContainer* container) : CKTDiagramVisualObject(nullptr)
{
    if (container != nullptr) container->Add(this, TRUE);
}

CKTDiagramShape::~CKTDiagramShape() = default;

void CKTDiagramShape::SetShapeType(int type)
{
    m_nShapeType = type;
    // The dirty mark makes the next OnDraw replace the geometry cached for the former type.
    SetDirty();
}

double CKTDiagramShape::GetShadowDistance(const CKTGraphicsManager* gm) const
{
    // The distance is unscaled: OnDraw multiplies it by the scale ratio of each axis. It is zero
    // unless both the item and the graphics manager have shadows on.
    return IsShadowEnabled() && gm != nullptr && (gm->GetDrawFlags() & kShadowDrawFlag) != 0 ? kShadowOffset : 0.0;
}

std::unique_ptr<CKTGeometry> CKTDiagramShape::CreateShapeGeometry(CKTGraphicsManager* gm, BOOL shadow)
{
    const double s = gm != nullptr && (gm->GetDrawFlags() & kShadowDrawFlag) != 0 ? kShadowOffset : 0.0;
    CKTRect r = GetRect();
    if (shadow) r.Offset(s * GetScaleRatio().cx, s * GetScaleRatio().cy);
    const double w = r.Width(), h = r.Height();
    // A flat rectangle has no outline to build, and the caller receives null.
    if (w == 0.0 || h == 0.0) return nullptr;
    const CKTPoint c = r.CenterPoint();
    switch (m_nShapeType) {
    case kStar: {
        CKTPointsArray points;
        for (int k = 0; k < kStarTips; ++k) {
            points.Add(OnEllipse(c, w / 2.0, h / 2.0, kStarFirstTip + kStarStep * k));
            // Tips and inner corners alternate around the centre, the inner ones at half the
            // radius of the tips.
            points.Add(OnEllipse(c, w / 4.0, h / 4.0, kStarInnerFirst + kStarStep * k));
        }
        return Polygon(points);
    }
    case kDiamond: return Polygon({{r.left, c.y}, {c.x, r.top}, {r.right, c.y}, {c.x, r.bottom}});
    case kParallelogram: {
        // The slant is limited by the width, so the top left corner cannot pass the right edge. At
        // 100 x 60 it is 30: the top runs from 30 to 100 and the bottom from 0 to 70.
        const double m = std::min(w, h / 2.0);
        return Polygon({{r.left + m, r.top}, {r.right, r.top}, {r.right - m, r.bottom}, {r.left, r.bottom}});
    }
    case kTrapezoid: {
        // A quarter of the width at most is taken from each side, which leaves at least half for
        // the top edge. At 100 x 60 the inset is 25 and the top runs from 25 to 75.
        const double m = std::min(w / 4.0, h / 2.0);
        return Polygon({{r.left + m, r.top}, {r.right - m, r.top}, {r.right, r.bottom}, {r.left, r.bottom}});
    }
    case kCloud: return Cloud(r);
    // Null tells OnDraw to try the shapes it draws straight from the rectangle.
    default: return nullptr;
    }
}

void CKTDiagramShape::OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags)
{
    if (gm == nullptr || (flags & kDrawStatic) == 0) return;
    const double e = GetAverageScaleRatio();
    const double d = GetShadowDistance(gm);
    const CKTRect& r = GetRect();
    // The rectangle is compared as well as the dirty mark because the geometry holds absolute
    // coordinates and is stale after a move.
    if (IsDirty() || !(m_rectGeometry == r)) {
        m_pGeometry = CreateShapeGeometry(gm, FALSE);
        m_pShadowGeometry = d != 0.0 ? CreateShapeGeometry(gm, TRUE) : nullptr;
        m_rectGeometry = r;
        SetDirty(FALSE, FALSE);
    }
    const double sx = GetScaleRatio().cx, sy = GetScaleRatio().cy;
    CKTRect shadowRect = r;
    shadowRect.Offset(d * sx, d * sy);
    const double width = e * m_dblThickness;
    if (m_pGeometry != nullptr) {
        // The shadow goes first so that the shape covers the part they share.
        if (m_pShadowGeometry != nullptr && d != 0.0) gm->FillGeometry(*m_pShadowGeometry, m_brShadow);
        gm->FillGeometry(*m_pGeometry, m_brFill);
        gm->DrawGeometry(*m_pGeometry, m_brOutline, width, &m_strokeStyle);
    } else if (m_nShapeType == kRoundedRectangle || m_nShapeType == kCapsule) {
        // Half the shorter side rounds the ends of a capsule completely: 100 x 40 gives a radius
        // of 20. The absolute values allow for a rectangle with swapped edges.
        const double rx = m_nShapeType == kCapsule ? std::min(std::fabs(r.Width()), std::fabs(r.Height())) / 2.0
                                                   : kCornerRadius * sx;
        const double ry = m_nShapeType == kCapsule ? rx : kCornerRadius * sy;
        if (d != 0.0) gm->FillRoundedRectangle(CKTRoundedRect{shadowRect, rx, ry}, m_brShadow);
        gm->FillRoundedRectangle(CKTRoundedRect{r, rx, ry}, m_brFill);
        gm->DrawRoundedRectangle(CKTRoundedRect{r, rx, ry}, m_brOutline, width, &m_strokeStyle);
    } else if (m_nShapeType == kEllipse) {
        const auto inscribed = [](const CKTRect& box) {
            return CKTEllipse{box.CenterPoint(), box.Width() / 2.0, box.Height() / 2.0};
        };
        if (d != 0.0) gm->FillEllipse(inscribed(shadowRect), m_brShadow);
        gm->FillEllipse(inscribed(r), m_brFill);
        gm->DrawEllipse(inscribed(r), m_brOutline, width, &m_strokeStyle);
    } else if (m_nShapeType == kRectangle) {
        if (d != 0.0) gm->FillRectangle(shadowRect, m_brShadow);
        gm->FillRectangle(r, m_brFill);
        gm->DrawRectangle(r, m_brOutline, width, &m_strokeStyle);
    }
    DrawTextData(gm, clip);
    UpdateConnectionPorts();
}

void CKTDiagramShape::DrawTextData(CKTGraphicsManager* gm, const CKTRect& clip)
{
    CKTRect area = GetRect();
    // Edges are put in order before the inset, since shrinking a rectangle with swapped edges
    // would move them the wrong way.
    area.Normalize();
    area.Inflate(-kTextInset, -kTextInset);
    CKTRect clipped(std::max(area.left, clip.left), std::min(area.right, clip.right), std::max(area.top, clip.top),
                    std::min(area.bottom, clip.bottom));
    // With nothing of the text area inside the clip, the texts are neither measured nor drawn.
    if (clipped.IsEmpty()) return;
    for (int i = 0;; ++i) {
        CKTDiagramTextDataObject* text = GetTextData(i);
        // The first null marks the end of the texts.
        if (text == nullptr) break;
        // The size is measured anew on each draw, before Draw runs.
        text->SetMeasuredSize(text->GetTextSize(gm, this));
        text->Draw(gm, area, clipped);
    }
}

void CKTDiagramShape::UpdateConnectionPorts()
{
    // A diamond sets its ports itself, at its centre and its four corners, which are the midpoints
    // of the rectangle's sides.
    if (m_nShapeType != kDiamond) {
        CKTDiagramVisualObject::UpdateConnectionPorts();
        return;
    }
    CKTRect r = GetRect();
    r.Normalize();
    // A rectangle below the minimum size leaves the ports where they were.
    if (IsBelowMinSize(r)) return;
    // Ports are stored without the draw offset, so it is taken out of the rectangle first.
    r.Offset(-GetDrawOffset().x, -GetDrawOffset().y);
    const CKTPoint c = r.CenterPoint();
    SetPort(kPortCentre, c);
    SetPort(kPortLeft, {r.left, c.y});
    SetPort(kPortRight, {r.right, c.y});
    SetPort(kPortTop, {c.x, r.top});
    SetPort(kPortBottom, {c.x, r.bottom});
}

void CKTDiagramShape::CopyFrom(const CKTBaseVisualObject& source)
{
    CKTDiagramVisualObject::CopyFrom(source);
    if (&source == this || !source.IsKindOf(RUNTIME_CLASS(CKTDiagramShape))) return;
    const auto& other = static_cast<const CKTDiagramShape&>(source);
    // The cached geometry is not copied: it is owned through unique pointers, and OnDraw builds
    // this item's own.
    m_nShapeType = other.m_nShapeType;
}
