// Pie, doughnut and ring sectors of the graphics manager, built from
// geometries and primitives so that every back end draws them alike.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTCompoundDrawing.h"
#include "toolkit/core/KTGeometryRoutines.h"
#include "toolkit/core/KTGraphicsManager.h"

using namespace kt_compound;

namespace {

constexpr double kMinRadius = 1.0;
constexpr double kFullArcTolerance = 0.1;   // degrees short of a full turn that still count as one
constexpr double kMinSweep = 0.1;           // degrees; narrower sectors draw nothing
constexpr double kLargeArcSweep = 180.0;
// Flat sectors take 4 percent of the smaller radius off both outer radii for the inner path; rings
// and 3-D tops scale each radius by 0.96 instead. With radii 100 and 50 the inner path is 98 by 48
// one way and 96 by 48 the other.
constexpr double kBevelInset = 0.04;        // of the smaller radius, for the bevel's inner path
constexpr double kBevelRingScale = 0.96;
// Added to the height before the kFlatHeight test, so a height of up to 1.5 is drawn flat and 2
// becomes a wall 2.5 high.
constexpr double kHeightBias = 0.5;
constexpr double kFlatHeight = 2.0;         // 3-D slices this thin are drawn flat
constexpr double kCutFaceMinWidth = 2.0;    // cut faces narrower than this are not drawn
constexpr double kShadeDarkening = 0.1;
constexpr double kShadePaleLightness = 0.97;
constexpr double kRimLightness = 0.8;
constexpr double kTorusFlatThickness = 2.0;
constexpr double kTorusFlatHole = 0.5;
constexpr double kTorusFineStepDeg = 1.5;
constexpr double kTorusCoarseStepDeg = 20.0;
constexpr double kTorusWholeStepDeg = 360.0;
constexpr double kTorusPieceOverlapDeg = 2.0;
constexpr double kTorusEdgeStepRad = 0.01;
constexpr double kTorusCapMinOffset = 2.0;
constexpr double kFullTurnDeg = 360.0;

bool IsBevel(const CKTBrush& brush)
{
    return brush.GetGradientType() == CKTBrush::kBevel;
}

bool IsFullCircle(double start, double finish)
{
    return IsNearlyFullArc(start, finish, TRUE, kFullArcTolerance) != FALSE;
}

CKTPoint Lowered(const CKTPoint& point, double height)
{
    return CKTPoint(point.x, point.y + height, point.z);
}

// The centre moved out along the sector's middle angle.
CKTPoint OffsetCentre(const CKTPoint& centre, double start, double finish, double offset)
{
    if (offset == 0.0) return centre;
    return PointAtAngle(centre, offset, offset, (start + finish) / 2.0);
}

// Closed outline of a flat sector around centre; no hole when the inner
// radii are 0.
void BuildSectorPath(CKTComplexGeometry& path, const CKTPoint& centre, double rx, double ry, double gx, double gy,
                     double start, double finish)
{
    const bool hole = gx > 0.0 && gy > 0.0;
    const CKTPoint innerStart = hole ? PointAtAngle(centre, gx, gy, start) : centre;
    // Angles grow counter-clockwise, so a falling pair such as 90 to 0 is drawn clockwise. Two end
    // points and two radii still leave a short and a long way round; large picks the long one from
    // 180 degrees up, as for a sector from 0 to 270.
    const BOOL clockwise = start > finish ? TRUE : FALSE;
    const BOOL large = std::fabs(finish - start) >= kLargeArcSweep ? TRUE : FALSE;
    path.Clear();
    path.SetStart(innerStart);
    path.SetClosed(TRUE);
    path.AddLine(PointAtAngle(centre, rx, ry, start));
    path.AddArc(PointAtAngle(centre, rx, ry, finish), CKTSize(rx, ry), clockwise, large, 0.0);
    if (!hole) return;
    path.AddLine(PointAtAngle(centre, gx, gy, finish));
    // The inner arc runs back from finish to start, so its direction is the opposite of the outer
    // one while the large flag stays the same.
    path.AddArc(innerStart, CKTSize(gx, gy), clockwise ? FALSE : TRUE, large, 0.0);
}

// The ring between an ellipse and its hole, filled (a bevel brush with its
// inner part 0.96 of the ellipse), the hole outlined.
void FillRing(CKTGraphicsManager& manager, const CKTEllipse& outer, const CKTEllipse& inner, const CKTBrush& fill,
              const CKTBrush& outline, double width, const CKTStrokeStyle* style)
{
    CKTEllipseGeometry outerShape(outer);
    CKTEllipseGeometry innerShape(inner);
    CKTComplexGeometry ring;
    // With the hole inside the ellipse, exclusive or leaves just the band between them.
    manager.CombineGeometry(ring, outerShape, innerShape, CKTGraphicsManager::kXor);
    if (IsBevel(fill)) {
        CKTEllipseGeometry shrunk(MakeEllipse(outer.centre, outer.radiusX * kBevelRingScale,
                                              outer.radiusY * kBevelRingScale));
        CKTComplexGeometry ringInner;
        manager.CombineGeometry(ringInner, ring, shrunk, CKTGraphicsManager::kIntersect);
        manager.FillBeveledGeometry(fill, ring, ringInner);
    } else {
        manager.FillGeometry(ring, fill);
    }
    // The outer ellipse is left to the callers, which stroke it after this returns.
    manager.DrawEllipse(inner, outline, width, style);
}

void MakeShades(const CKTColor& color, CKTColor& dark, CKTColor& pale)
{
    dark = color;
    dark.MakeDarker(kShadeDarkening);
    pale = color;
    pale.SetLightness(kShadePaleLightness);
}

// The brushes of a 3-D slice: with a bevel top, gradients made from the top
// and side colours; otherwise the given ones.
struct SliceBrushes {
    // topOuter and topInner are set just for a bevel top; check bevel before using them.
    CKTBrush topOuter;
    CKTBrush topInner;
    CKTBrush wall;
    bool bevel = false;
};

SliceBrushes MakeSliceBrushes(const CKTBrush& top, const CKTBrush& side)
{
    SliceBrushes brushes;
    brushes.bevel = IsBevel(top);
    if (!brushes.bevel) {
        brushes.wall = side;
        return brushes;
    }
    CKTColor dark, pale, sideDark, sidePale;
    MakeShades(top.GetColor(), dark, pale);
    MakeShades(side.GetColor(), sideDark, sidePale);
    brushes.topOuter = CKTBrush(dark, pale, CKTBrush::kDiagonal, top.GetOpacity());
    brushes.topInner = CKTBrush(top.GetColor(), pale, CKTBrush::kTopToBottom, top.GetOpacity());
    // The walls take their colours from side but their opacity from top, so both parts of a
    // bevelled slice are equally translucent.
    brushes.wall = CKTBrush(sideDark, sidePale, CKTBrush::kDiagonal, top.GetOpacity());
    return brushes;
}

// The geometry of one 3-D slice, around its (moved) centre.
struct Slice {
    CKTPoint centre;
    double rx = 0.0, ry = 0.0, gx = 0.0, gy = 0.0, h = 0.0;
    double start = 0.0, finish = 0.0;
    bool full = false;
    bool large = false;
    CKTPoint outerStart, outerFinish;  // S and F on the top face
};

// A wall piece from the side end of the ellipse to the cut point p.
bool BuildWallPiece(CKTComplexGeometry& path, const Slice& s, const CKTPoint& p, double from, double to)
{
    // A cut point above the centre line lies on the far side, where the wall faces away. The early
    // return leaves path untouched, which lets BuildOuterWalls offer the same object for the other
    // end.
    if (s.centre.y > p.y) return false;
    const BOOL clockwise = from > to ? TRUE : FALSE;
    // For a sector from -60 to 60 the call for its start passes from = 60 and to = -60, so the
    // piece begins at the right end of the ellipse and runs clockwise down to the cut. The call
    // for the finish has them the other way round and begins at the left end.
    const double sideX = from > to ? s.centre.x + s.rx : s.centre.x - s.rx;
    path.Clear();
    path.SetStart(CKTPoint(sideX, s.centre.y + s.h));
    path.SetClosed(TRUE);
    path.AddArc(Lowered(p, s.h), CKTSize(s.rx, s.ry), clockwise, FALSE, 0.0);
    path.AddLine(p);
    path.AddArc(CKTPoint(sideX, s.centre.y), CKTSize(s.rx, s.ry), clockwise ? FALSE : TRUE, FALSE, 0.0);
    return true;
}

// The outer walls the face flags ask for, in drawing order.
void BuildOuterWalls(std::vector<std::unique_ptr<CKTComplexGeometry>>& walls, const Slice& s, int faces)
{
    const bool wantStart = (faces & kFaceOuterWallStart) != 0;
    const bool wantFinish = (faces & kFaceOuterWallFinish) != 0;
    if (!wantStart && !wantFinish) return;
    const CKTPoint& S = s.outerStart;
    const CKTPoint& F = s.outerFinish;
    // The outer wall shows along the near half of the ellipse, below its centre line. Where the
    // two cuts lie and whether the sweep is large decide between one wall from cut to cut, pieces
    // from the cuts to the ellipse's side ends, and the whole near half.
    const bool bothBelow = S.y >= s.centre.y && F.y >= s.centre.y;
    const bool bothAbove = S.y < s.centre.y && F.y < s.centre.y;
    const CKTSize radii(s.rx, s.ry);
    // A sector within the near half, such as 200 to 340, has one wall, which the start flag stands
    // for; asked for the finish wall alone, this case adds nothing.
    if (!s.full && bothBelow && !s.large) {
        if (!wantStart) return;
        const BOOL clockwise = s.start > s.finish ? TRUE : FALSE;
        CKTComplexGeometry& wall = *walls.emplace_back(std::make_unique<CKTComplexGeometry>(Lowered(S, s.h), TRUE));
        wall.AddArc(Lowered(F, s.h), radii, clockwise, FALSE, 0.0);
        wall.AddLine(F);
        wall.AddArc(S, radii, clockwise ? FALSE : TRUE, FALSE, 0.0);
        return;
    }
    // A sector from -30 to 210 goes round the back and leaves one piece at each cut; with a single
    // cut in front there is one piece. A small sector in the far half gets here too, and
    // BuildWallPiece refuses both its ends.
    if (!s.full && !(bothAbove && s.large)) {
        auto piece = std::make_unique<CKTComplexGeometry>();
        if (wantStart && BuildWallPiece(*piece, s, S, s.finish, s.start)) {
            walls.push_back(std::move(piece));
            // The first piece was moved into walls, so the other end needs a new object.
            piece = std::make_unique<CKTComplexGeometry>();
        }
        if (wantFinish && BuildWallPiece(*piece, s, F, s.start, s.finish)) walls.push_back(std::move(piece));
        return;
    }
    // A whole ellipse, or a sector such as 150 to 390 with both cuts at the back, shows the entire
    // near half. This single wall belongs to the start flag as well.
    if (!wantStart) return;
    const CKTPoint left(s.centre.x - s.rx, s.centre.y);
    const CKTPoint right(s.centre.x + s.rx, s.centre.y);
    CKTComplexGeometry& wall = *walls.emplace_back(std::make_unique<CKTComplexGeometry>(left, TRUE));
    wall.AddArc(right, radii, FALSE, FALSE, 0.0);
    wall.AddLine(Lowered(right, s.h));
    wall.AddArc(Lowered(left, s.h), radii, TRUE, FALSE, 0.0);
}

// The hole's wall that shows through the sector: the top arc of the hole,
// lowered by the height and back. Reports the ends of its lower rim.
bool BuildInnerWall(CKTComplexGeometry& wall, const Slice& s, int faces, CKTPoint& rimFrom, CKTPoint& rimTo)
{
    if ((faces & kFaceInnerWall) == 0 || !(s.gx > 0.0 && s.gy > 0.0)) return false;
    // The hole's wall shows at the back of the ring, so a small sector with both cuts on or below
    // the centre line has none.
    if (!(s.outerStart.y < s.centre.y || s.outerFinish.y < s.centre.y || s.large)) return false;
    const double radians = std::numbers::pi / 180.0;
    // With both cuts in front the sweep must be large to have passed the test above, so the sector
    // covers the whole back of the hole. Then, and for a full turn, the wall is the far half from
    // the right end to the left.
    const bool bothFront = std::sin(s.start * radians) < 0.0 && std::sin(s.finish * radians) < 0.0;
    CKTPoint a, b;
    BOOL large = FALSE;
    if (bothFront || s.full) {
        a = CKTPoint(s.centre.x + s.gx, s.centre.y);
        b = CKTPoint(s.centre.x - s.gx, s.centre.y);
    } else {
        a = PointAtAngle(s.centre, s.gx, s.gy, s.start);
        b = PointAtAngle(s.centre, s.gx, s.gy, s.finish);
        large = s.large ? TRUE : FALSE;
    }
    const CKTSize radii(s.gx, s.gy);
    wall.Clear();
    wall.SetStart(a);
    wall.SetClosed(TRUE);
    wall.AddArc(b, radii, FALSE, large, 0.0);
    wall.AddLine(Lowered(b, s.h));
    wall.AddArc(Lowered(a, s.h), radii, TRUE, large, 0.0);
    // The path runs a, b, lowered b, lowered a, so the lower rim is handed out from b to a, the
    // direction in which the caller strokes it clockwise.
    rimFrom = Lowered(b, s.h);
    rimTo = Lowered(a, s.h);
    return true;
}

// The quadrangle of a cut at the outer point p and its inner point.
bool BuildCutFace(CKTPointsArray& face, const Slice& s, const CKTPoint& outer, double angle)
{
    // A cut near 90 or 270 degrees is seen edge-on: its two ends share nearly the same x, and the
    // face would be a sliver.
    if (!(std::fabs(outer.x - s.centre.x) > kCutFaceMinWidth)) return false;
    const bool hole = s.gx > 0.0 && s.gy > 0.0;
    const CKTPoint inner = hole ? PointAtAngle(s.centre, s.gx, s.gy, angle) : s.centre;
    face.RemoveAll();
    face.Add(inner);
    face.Add(outer);
    face.Add(Lowered(outer, s.h));
    face.Add(Lowered(inner, s.h));
    return true;
}

}  // namespace

void CKTGraphicsManager::DrawPie(const CKTEllipse& ellipse, double start, double finish, const CKTBrush& fill,
                                 const CKTBrush& outline, double offset)
{
    DrawDoughnut(ellipse, 0.0, start, finish, fill, outline, offset);
}

void CKTGraphicsManager::DrawPie(const CKTEllipse& ellipse, double start, double finish, const CKTBrush& fill,
                                 const CKTBrush& outline, double offset, double width, const CKTStrokeStyle* style)
{
    DrawDoughnut(ellipse, 0.0, start, finish, fill, outline, offset, width, style);
}

void CKTGraphicsManager::DrawDoughnut(const CKTEllipse& ellipse, double hole, double start, double finish,
                                      const CKTBrush& fill, const CKTBrush& outline, double offset)
{
    DrawDoughnut(ellipse, hole, start, finish, fill, outline, offset, 1.0, nullptr);
}

void CKTGraphicsManager::DrawDoughnut(const CKTEllipse& ellipse, double hole, double start, double finish,
                                      const CKTBrush& fill, const CKTBrush& outline, double offset, double width,
                                      const CKTStrokeStyle* style)
{
    const double rx = ellipse.radiusX;
    const double ry = ellipse.radiusY;
    if (!IsDrawablePoint(ellipse.centre) || !AreDrawable({rx, ry, hole, start, finish, offset, width})) return;
    if (rx < kMinRadius || ry < kMinRadius) return;
    const double gx = rx * hole;
    const double gy = ry * hole;
    // A full turn has no cut edges and no middle angle, so offset is ignored here.
    if (IsFullCircle(start, finish)) {
        if (gx == 0.0 || gy == 0.0)
            FillEllipse(ellipse, fill);
        else
            FillRing(*this, ellipse, MakeEllipse(ellipse.centre, gx, gy), fill, outline, width, style);
        DrawEllipse(ellipse, outline, width, style);
        return;
    }
    if (std::fabs(start - finish) < kMinSweep) return;

    const CKTPoint centre = OffsetCentre(ellipse.centre, start, finish, offset);
    CKTComplexGeometry path;
    BuildSectorPath(path, centre, rx, ry, gx, gy, start, finish);
    // The box is that of the whole unmoved ellipse, so the slices of one pie pass the same bounds
    // whatever their angles and offsets. The object is declared before the fills so that it is
    // alive during them.
    FillBoundsScope bounds(*this, fill, EllipseBounds(ellipse));
    if (IsBevel(fill)) {
        const double inset = kBevelInset * std::min(rx, ry);
        CKTComplexGeometry inner;
        BuildSectorPath(inner, centre, rx - inset, ry - inset, gx, gy, start, finish);
        FillBeveledGeometry(fill, path, inner);
    } else {
        FillGeometry(path, fill);
    }
    DrawGeometry(path, outline, width, style);
}

void CKTGraphicsManager::Draw3DPie(const CKTEllipse& ellipse, double height, double start, double finish,
                                   const CKTBrush& top, const CKTBrush& side, const CKTBrush& outline, double offset,
                                   int faces)
{
    Draw3DDoughnut(ellipse, 0.0, height, start, finish, top, side, outline, offset, faces);
}

void CKTGraphicsManager::Draw3DPie(const CKTEllipse& ellipse, double height, double start, double finish,
                                   const CKTBrush& top, const CKTBrush& side, const CKTBrush& outline, double offset,
                                   int faces, double width, const CKTStrokeStyle* style)
{
    Draw3DDoughnut(ellipse, 0.0, height, start, finish, top, side, outline, offset, faces, width, style);
}

void CKTGraphicsManager::Draw3DDoughnut(const CKTEllipse& ellipse, double hole, double height, double start,
                                        double finish, const CKTBrush& top, const CKTBrush& side,
                                        const CKTBrush& outline, double offset, int faces)
{
    Draw3DDoughnut(ellipse, hole, height, start, finish, top, side, outline, offset, faces, 1.0, nullptr);
}

// Paints from back to front: the cut faces, the hole's wall with the near cuts again, the outer
// walls and last the top face. The shapes are built beforehand from one Slice, so walls, cuts and
// top share their corner points. The short forms above end up here, the pies as doughnuts with
// hole 0.
void CKTGraphicsManager::Draw3DDoughnut(const CKTEllipse& ellipse, double hole, double height, double start,
                                        double finish, const CKTBrush& top, const CKTBrush& side,
                                        const CKTBrush& outline, double offset, int faces, double width,
                                        const CKTStrokeStyle* style)
{
    if (!IsDrawablePoint(ellipse.centre) ||
        !AreDrawable({ellipse.radiusX, ellipse.radiusY, hole, height, start, finish, offset, width}))
        return;
    const SliceBrushes brushes = MakeSliceBrushes(top, side);
    Slice s;
    s.rx = ellipse.radiusX;
    s.ry = ellipse.radiusY;
    if (s.rx < kMinRadius || s.ry < kMinRadius) return;
    s.gx = s.rx * hole;
    s.gy = s.ry * hole;
    s.h = height + kHeightBias;
    if (s.h <= kFlatHeight) {
        DrawDoughnut(ellipse, hole, start, finish, top, outline, offset, width, style);
        return;
    }
    s.start = start;
    s.finish = finish;
    s.full = IsFullCircle(start, finish);
    if (!s.full && std::fabs(start - finish) < kMinSweep) return;
    s.large = std::fabs(finish - start) >= kLargeArcSweep;
    // A whole ellipse has no middle angle to move along.
    s.centre = s.full ? ellipse.centre : OffsetCentre(ellipse.centre, start, finish, offset);
    // Needs the moved centre, because these points decide which walls are in front and are the
    // outer corners of the cuts.
    s.outerStart = PointAtAngle(s.centre, s.rx, s.ry, start);
    s.outerFinish = PointAtAngle(s.centre, s.rx, s.ry, finish);

    CKTComplexGeometry topPath, topInnerPath;
    if (!s.full) {
        BuildSectorPath(topPath, s.centre, s.rx, s.ry, s.gx, s.gy, start, finish);
        if (brushes.bevel)
            BuildSectorPath(topInnerPath, s.centre, s.rx * kBevelRingScale, s.ry * kBevelRingScale, s.gx, s.gy,
                            start, finish);
    }
    std::vector<std::unique_ptr<CKTComplexGeometry>> outerWalls;
    BuildOuterWalls(outerWalls, s, faces);
    CKTComplexGeometry innerWall;
    CKTPoint rimFrom, rimTo;
    const bool hasInnerWall = BuildInnerWall(innerWall, s, faces, rimFrom, rimTo);
    // A whole ellipse has no cut.
    CKTPointsArray startFace, finishFace;
    const bool hasStartFace = !s.full && (faces & kFaceCutStart) != 0 && BuildCutFace(startFace, s, s.outerStart, start);
    const bool hasFinishFace =
        !s.full && (faces & kFaceCutFinish) != 0 && BuildCutFace(finishFace, s, s.outerFinish, finish);

    const CKTBrush& wallBrush = brushes.wall;
    // The smaller y is farther back. The face of that cut is painted first and the nearer one may
    // cover it; a face that was not built leaves a null entry.
    const bool startBehind = s.outerStart.y < s.outerFinish.y;
    const CKTPointsArray* backFirst[2] = {hasStartFace ? &startFace : nullptr, hasFinishFace ? &finishFace : nullptr};
    if (!startBehind) std::swap(backFirst[0], backFirst[1]);
    for (const CKTPointsArray* face : backFirst)
        if (face != nullptr) DrawPolygon(*face, wallBrush, outline, width, style);

    if (hasInnerWall) {
        {
            // The inner block ends this scope before the cut faces are painted again with the same
            // brush.
            FillBoundsScope bounds(*this, wallBrush, EllipseBounds(ellipse));
            FillGeometry(innerWall, wallBrush);
        }
        DrawArc(rimFrom, rimTo, CKTSize(s.gx, s.gy), TRUE, s.large ? TRUE : FALSE, outline, width, style);
        // A cut on or below the centre line stands in front of the hole's wall, which may just
        // have painted over it, so its face is drawn a second time.
        if (hasStartFace && s.outerStart.y >= s.centre.y) DrawPolygon(startFace, wallBrush, outline, width, style);
        if (hasFinishFace && s.outerFinish.y >= s.centre.y) DrawPolygon(finishFace, wallBrush, outline, width, style);
    }

    if (!outerWalls.empty()) {
        // Taken from the unmoved ellipse, so slices of equal height pass the same box. It begins
        // at the centre line and is as high as the wall.
        const CKTRect wallBounds(ellipse.centre.x - s.rx, ellipse.centre.x + s.rx, ellipse.centre.y,
                                 ellipse.centre.y + s.h);
        FillBoundsScope bounds(*this, wallBrush, wallBounds);
        for (const auto& wall : outerWalls) {
            FillGeometry(*wall, wallBrush);
            DrawGeometry(*wall, outline, width, style);
        }
    }

    if ((faces & kFaceTop) == 0) return;
    const CKTEllipse topEllipse = MakeEllipse(s.centre, s.rx, s.ry);
    if (s.full && !(s.gx > 0.0 && s.gy > 0.0)) {
        // Two ellipses make up the bevel here: the diagonal gradient shows as a rim around the
        // inner one, 4 wide for a radius of 100.
        if (brushes.bevel) {
            FillEllipse(topEllipse, brushes.topOuter);
            FillEllipse(MakeEllipse(s.centre, s.rx * kBevelRingScale, s.ry * kBevelRingScale), brushes.topInner);
        } else {
            FillEllipse(topEllipse, top);
        }
        DrawEllipse(topEllipse, outline, width, style);
        return;
    }
    if (s.full) {
        FillRing(*this, topEllipse, MakeEllipse(s.centre, s.gx, s.gy), top, outline, width, style);
        DrawEllipse(topEllipse, outline, width, style);
        return;
    }
    FillBoundsScope bounds(*this, top, EllipseBounds(ellipse));
    if (brushes.bevel)
        FillBeveledGeometry(top, topPath, topInnerPath);
    else
        FillGeometry(topPath, top);
    DrawGeometry(topPath, outline, width, style);
}

namespace {

// The ring's tube: an inner and an outer ellipse around the moved centre and
// the tube's thickness; cross-sections narrow towards the back.
struct Tube {
    CKTEllipse inner;
    CKTEllipse outer;
    double thickness = 0.0;
    double ringCentreX = 0.0;
};

struct CrossSection {
    CKTPoint centre;
    double rx = 0.0;
    double ry = 0.0;
    double width = 0.0;  // |cos| of the angle times the tube's width there
    CKTPoint outerEdge;
    CKTPoint innerEdge;
};

CrossSection SectionAt(const Tube& tube, double theta)
{
    const double c = std::cos(theta);
    const double sn = std::sin(theta);
    // The tube is thinner at the back, where the sine is 1, than at the front: a thickness of 12
    // becomes 10 there and 14 at the front.
    const double t = tube.thickness - sn * tube.thickness / 6.0;
    CrossSection section;
    // theta is in radians and grows counter-clockwise on the screen, hence the minus signs at sn.
    // The centre's x lies half a tube outside the inner ellipse, its y midway between the two
    // ellipses.
    section.centre.x = tube.inner.centre.x + tube.inner.radiusX * c + t * c * 0.5;
    section.centre.y = ((tube.outer.centre.y - tube.outer.radiusY * sn) + (tube.inner.centre.y - tube.inner.radiusY * sn)) / 2.0;
    // At the sides of the ring the section is a circle of diameter t; towards the back and front
    // it turns edge-on, so rx falls to 0 and ry to three eighths of t.
    section.rx = std::fabs(c) * t / 2.0;
    section.ry = (t - std::fabs(sn) * t / 4.0) / 2.0;
    section.width = std::fabs(c) * t;
    const CKTPoint edge((section.rx + 1.0) * c, -(section.ry + 1.0) * sn);
    section.outerEdge = section.centre + edge;
    section.innerEdge = section.centre - edge;
    return section;
}

struct TubeEnd {
    CKTEllipse cap;       // radii 0 when the cap is not visible
    CKTPoint rimFrom;
    CKTPoint rimTo;
    CKTSize rimRadii;
    BOOL rimClockwise = FALSE;
};

// The outline of the tube from a to b (radians, a < b) and its two ends.
void BuildTubeSection(CKTComplexGeometry& path, const Tube& tube, double a, double b, TubeEnd& endA, TubeEnd& endB)
{
    constexpr double kSectionMinWidth = 2.0;
    const CrossSection sa = SectionAt(tube, a);
    const CrossSection sb = SectionAt(tube, b);
    path.Clear();
    path.SetStart(sa.outerEdge);
    path.SetClosed(TRUE);
    // Steps of 0.01 radians are a little over half a degree, so a quarter turn takes about 157
    // points. The end point is added on its own, since the steps need not land on b.
    for (double theta = a + kTorusEdgeStepRad; theta < b; theta += kTorusEdgeStepRad)
        path.AddLine(SectionAt(tube, theta).outerEdge);
    path.AddLine(sb.outerEdge);
    // Both direction flags send the end arcs over the upper half of the section's ellipse,
    // whichever side of the ring the end is on. At b on the right or a on the left the body
    // therefore bulges outwards; at the opposite positions it is hollowed, and the cap covers the
    // hollow.
    const BOOL clockwiseB = tube.ringCentreX < sb.innerEdge.x ? FALSE : TRUE;
    // Near the back and front of the ring the section is almost a line, so a straight edge
    // replaces an arc whose x radius is close to 0.
    if (sb.width > kSectionMinWidth)
        path.AddArc(sb.innerEdge, CKTSize(sb.rx, sb.ry), clockwiseB, FALSE, 0.0);
    else
        path.AddLine(sb.innerEdge);
    for (double theta = b - kTorusEdgeStepRad; theta > a; theta -= kTorusEdgeStepRad)
        path.AddLine(SectionAt(tube, theta).innerEdge);
    path.AddLine(sa.innerEdge);
    const BOOL clockwiseA = tube.ringCentreX < sa.innerEdge.x ? TRUE : FALSE;
    if (sa.width > kSectionMinWidth) path.AddArc(sa.outerEdge, CKTSize(sa.rx, sa.ry), clockwiseA, FALSE, 0.0);

    // Starting from a fresh TubeEnd drops a cap set by an earlier call, as callers reuse the same
    // objects in their loops.
    endA = TubeEnd();
    // The cut at a faces the viewer on the right half of the ring, the one at b on the left half.
    // Within 2 units of the middle the section is nearly edge-on and gets no cap.
    if (sa.centre.x > tube.ringCentreX + kTorusCapMinOffset) endA.cap = MakeEllipse(sa.centre, sa.rx, sa.ry);
    endA.rimFrom = sa.innerEdge;
    endA.rimTo = sa.outerEdge;
    endA.rimRadii = CKTSize(sa.rx, sa.ry);
    endA.rimClockwise = clockwiseA;
    endB = TubeEnd();
    if (sb.centre.x < tube.ringCentreX - kTorusCapMinOffset) endB.cap = MakeEllipse(sb.centre, sb.rx, sb.ry);
    endB.rimFrom = sb.outerEdge;
    endB.rimTo = sb.innerEdge;
    endB.rimRadii = CKTSize(sb.rx, sb.ry);
    endB.rimClockwise = clockwiseB;
}

CKTBrush TubeShade(const CKTBrush& brush, int type)
{
    // An image is used as it is. Otherwise the tube gets a gradient from a darker shade of the
    // brush colour to a pale one made from the gradient colour, or from the brush colour where
    // there is none.
    if (!brush.GetImage().IsEmpty()) return brush;
    CKTColor first = brush.GetColor();
    first.MakeDarker(kShadeDarkening);
    CKTColor second = brush.GetGradientColor().IsEmpty() ? brush.GetColor() : brush.GetGradientColor();
    second.SetLightness(kShadePaleLightness);
    return CKTBrush(first, second, type, 1.0);
}

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

}  // namespace

void CKTGraphicsManager::DrawTorus(const CKTEllipse& ellipse, double thickness, double start, double finish,
                                   const CKTBrush& fill, const CKTBrush& side, const CKTBrush& outline, double offset,
                                   int faces)
{
    const double rx = ellipse.radiusX;
    const double ry = ellipse.radiusY;
    if (!IsDrawablePoint(ellipse.centre) || !AreDrawable({rx, ry, thickness, start, finish, offset})) return;
    if (rx < kMinRadius || ry < kMinRadius) return;
    if (thickness <= kTorusFlatThickness) {
        DrawDoughnut(ellipse, kTorusFlatHole, start, finish, fill, outline, offset);
        return;
    }
    const CKTBrush body = TubeShade(fill, CKTBrush::kDiagonal);
    const CKTBrush capBrush = TubeShade(side, CKTBrush::kOtherDiagonal);
    CKTBrush highlight(outline);
    highlight.SetLightness(kRimLightness);
    const bool segmented = (GetCapabilities() & kCapSegmentedTorus) != 0;
    double step = segmented ? kTorusFineStepDeg : kTorusCoarseStepDeg;
    // With this step the loop over a partial sweep makes a single piece, so the image is not
    // repeated strip by strip.
    if (!fill.GetImage().IsEmpty()) step = kTorusWholeStepDeg;

    // A sweep of a full turn either way is the whole ring, which keeps the
    // loops over the sector's angles within one turn.
    const bool full = std::fabs(finish - start) >= kFullTurnDeg - kFullArcTolerance;
    // The limits on t keep the tube from closing its own hole: the inner y radius, w - t / 2,
    // works out to ty / 2. With rx 100, ry 60 and thickness 30, ty is 60, t 30, w 45 and o 83.3,
    // which gives an inner ellipse of 67.1 by 30 and an outer one of 99.5 by 60.
    const double ty = std::min(ry, rx * 0.75);
    const double t = std::min(thickness, std::min(rx * 0.5, ty * 0.75));
    const double w = ty - (ty - t) * 0.5;
    const double o = rx - (rx - t / ty * rx) / 3.0;
    const CKTPoint centre = full ? ellipse.centre : OffsetCentre(ellipse.centre, start, finish, offset);
    Tube tube;
    tube.thickness = t;
    tube.ringCentreX = centre.x;
    tube.inner = MakeEllipse(centre, o - w * t / o, w - t / 2.0);
    tube.outer = MakeEllipse(centre, o + w * t / o, w + t / 2.0);

    TubeEnd endA, endB;
    CKTComplexGeometry path;
    if (full) {
        if (segmented) {
            for (double from = 0.0;; from += step) {
                // The extra 2 degrees make neighbouring pieces overlap, so no seam shows: with a
                // step of 1.5 they cover 0 to 3.5, 1.5 to 5 and so on. The last begins at 360 and
                // laps over the first.
                BuildTubeSection(path, tube, Radians(from), Radians(from + step + kTorusPieceOverlapDeg), endA, endB);
                FillGeometry(path, body);
                if (from + step > kFullTurnDeg) break;
            }
            return;
        }
        CKTEllipseGeometry outerShape(tube.outer);
        CKTEllipseGeometry innerShape(tube.inner);
        CKTComplexGeometry ring;
        CombineGeometry(ring, outerShape, innerShape, kXor);
        {
            const CKTRect ringBounds(ellipse.centre.x - rx, ellipse.centre.x + rx, ellipse.centre.y - 2.0 * ry,
                                     ellipse.centre.y + ry);
            FillBoundsScope bounds(*this, body, ringBounds);
            FillGeometry(ring, body);
        }
        DrawEllipse(tube.outer, highlight);
        DrawEllipse(tube.inner, highlight);
        return;
    }

    // BuildTubeSection needs a below b, so a falling pair is swapped first; endA then belongs to
    // the smaller angle.
    const double from = std::min(start, finish);
    const double to = std::max(start, finish);
    // Needed in the segmented case too, for the ends of the whole sweep; the ends of the single
    // pieces are not used.
    BuildTubeSection(path, tube, Radians(from), Radians(to), endA, endB);
    if ((faces & (kFaceOuterWallStart | kFaceOuterWallFinish)) != 0) {
        if (segmented) {
            CKTComplexGeometry piece;
            TubeEnd pieceA, pieceB;
            // Pieces are up to two steps long and start one step apart, so neighbours overlap. A
            // sweep from 0 to 90 with step 1.5 gives 0 to 3, 1.5 to 4.5 and, cut short at the end,
            // 88.5 to 90.
            for (double b = from; b < to; b += step) {
                BuildTubeSection(piece, tube, Radians(b), Radians(std::min(b + 2.0 * step, to)), pieceA, pieceB);
                FillGeometry(piece, body);
            }
        } else {
            FillGeometry(path, body);
        }
    }
    // Used after the body is filled, so that a cap lies over the hollowed end. The highlight goes
    // on last and is drawn even where no cap is visible.
    const auto drawEnd = [&](const TubeEnd& end) {
        if (end.cap.radiusX > 0.0 && end.cap.radiusY > 0.0) {
            FillEllipse(end.cap, capBrush);
            DrawEllipse(end.cap, outline, 1.0);
        }
        DrawArc(end.rimFrom, end.rimTo, end.rimRadii, end.rimClockwise, FALSE, highlight, 1.0);
    };
    if ((faces & kFaceCutStart) != 0) drawEnd(endA);
    if ((faces & kFaceCutFinish) != 0) drawEnd(endB);
}
