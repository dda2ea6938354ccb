/*
 * Draws a fixed set of small pictures with CKTGraphicsManager, each covering one area such as
 * lines, gradients, clips or text. Every scene is a function that takes a manager and issues
 * drawing calls; it neither creates the manager nor attaches it to a surface, which is left to the
 * caller. GraphicsScenes lists the functions with a name and the canvas size that their
 * coordinates are laid out for. Scenes that switch a mode or set a clip undo it before they
 * return, so one manager can draw several in turn.
 */
#include "GraphicsScenes.h"

#include <windows.h>

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/core/KTSplineGeometry.h"
#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/core/KTTextFormat.h"

namespace graphics_scenes {
namespace {

const CKTColor kNavy(0.1, 0.2, 0.6);
const CKTColor kOrange(1.0, 0.6, 0.1);
const CKTColor kGreen(0.1, 0.6, 0.2);
const CKTColor kWhite(1.0, 1.0, 1.0);
const CKTColor kBlack(0.0, 0.0, 0.0);

// Points arrays do not copy: this one is filled in place.
struct Points : CKTPointsArray {
    // The initializer list lets a scene write its points inline as pairs. The object is a
    // temporary in most calls, so it lives only until the end of the full drawing statement.
    Points(std::initializer_list<CKTPoint> points)
    {
        for (const CKTPoint& point : points) Add(point);
    }
};

void Lines(CKTGraphicsManager& m)
{
    const CKTBrush navy(kNavy);
    m.DrawLine(CKTPoint(5, 5), CKTPoint(75, 5), navy);               // exact: a pen
    m.DrawLine(CKTPoint(5, 12), CKTPoint(75, 30), navy);             // slanted: anti-aliased
    m.DrawLine(CKTPoint(5, 40), CKTPoint(75, 40), CKTBrush(kOrange), 4.0);
    CKTStrokeStyle dashed;
    dashed.SetDashStyle(CKTStrokeStyle::kDash);
    // The dash style is passed by address and is a local, so it has to stay alive for the call.
    m.DrawLine(CKTPoint(5, 50), CKTPoint(75, 50), CKTBrush(kGreen), 1.0, &dashed);
    m.DrawLines(Points({{5, 58}, {25, 70}, {45, 58}, {65, 70}}), CKTBrush(kBlack), 2.0);
    m.DrawCrossMarkers(Points({{72, 64}}), CKTBrush(kOrange), 4.0);
}

void Rectangles(CKTGraphicsManager& m)
{
    // CKTRect takes left, right, top, bottom, unlike the left, top, right, bottom of a CRect. This
    // one spans x from 5 to 35 and y from 5 to 30.
    m.FillRectangle(CKTRect(5, 35, 5, 30), CKTBrush(kOrange));
    m.DrawRectangle(CKTRect(5, 35, 5, 30), CKTBrush(kNavy), 2.0);
    m.FillRoundedRectangle({CKTRect(45, 75, 5, 30), 6, 6}, CKTBrush(kGreen));
    m.DrawRoundedRectangle({CKTRect(45, 75, 40, 70), 8, 5}, CKTBrush(kNavy));
    // The brush's second argument is an opacity, so this fill is a half-strength navy over
    // whatever the canvas holds.
    m.FillRectangle(CKTRect(5, 35, 40, 70), CKTBrush(kNavy, 0.5));
}

void Gradients(CKTGraphicsManager& m)
{
    // Lays the twenty gradient types out in five columns and four rows, with cells 30 x 24 and
    // tiles 28 x 22. Type 7 is in column 2, row 1, at x = 62 and y = 26. The last tile ends at 150
    // x 96, which leaves a 2-pixel margin in the 152 x 98 scene.
    for (int type = 0; type <= 19; ++type) {
        const double x = 2 + (type % 5) * 30.0, y = 2 + (type / 5) * 24.0;
        m.FillRectangle(CKTRect(x, x + 28, y, y + 22), CKTBrush(kNavy, kWhite, type));
    }
}

void AlphaGradients(CKTGraphicsManager& m)
{
    // Switches the manager to its other way of drawing gradients, then repeats the same tiles over
    // an orange ground so that the two scenes can be compared.
    m.SetBitmapGradients(TRUE);
    m.FillRectangle(CKTRect(0, 152, 0, 98), CKTBrush(kOrange));
    Gradients(m);
    // Painted last, over the tile of type 19 and the lower edge of the one above it, so that its
    // partly transparent colours have something to show through.
    m.FillRectangle(CKTRect(120, 150, 70, 96), CKTBrush(CKTColor(0.1, 0.2, 0.6, 0.5), kWhite, 8, 0.8));
    // The mode belongs to the manager and not to the scene, so leaving it on would change
    // gradients drawn afterwards.
    m.SetBitmapGradients(FALSE);
}

void Bevels(CKTGraphicsManager& m)
{
    // One bevel brush fills three different outlines, which shows how the bevel follows a
    // straight, a rounded and an elliptical edge. The plain orange shape at the end has no bevel,
    // for contrast.
    CKTBrush bevel(kNavy, kWhite, CKTBrush::kBevel);
    m.FillRectangle(CKTRect(4, 44, 4, 36), bevel);
    m.FillRoundedRectangle({CKTRect(50, 90, 4, 36), 8, 8}, bevel);
    m.FillEllipse({CKTPoint(30, 55), 24, 14}, bevel);
    m.FillEllipse({CKTPoint(75, 55), 12, 12}, CKTBrush(kOrange));
}

void EllipsesAndArcs(CKTGraphicsManager& m)
{
    m.DrawEllipse({CKTPoint(20, 20), 15, 10}, CKTBrush(kNavy));
    m.DrawEllipse({CKTPoint(60, 20), 15, 10}, CKTBrush(kGreen), 3.0);
    m.DrawArc({CKTPoint(20, 55), 15, 12}, 0, 90, FALSE, CKTBrush(kOrange));
    // Repeats the angles of the arc above with the flag reversed, on a smaller ellipse with the
    // same centre, so the two strokes do not cover each other.
    m.DrawArc({CKTPoint(20, 55), 12, 9}, 0, 90, TRUE, CKTBrush(kNavy));
    // The end angle is smaller than the start angle, so the sweep has to pass the 0/360 point
    // correctly.
    m.DrawArc({CKTPoint(60, 55), 15, 12}, 180, 0, FALSE, CKTBrush(kGreen), 3.0);
    m.DrawArc(CKTPoint(45, 75), CKTPoint(75, 75), CKTSize(15, 10), TRUE, FALSE, CKTBrush(kBlack));
}

void Polygons(CKTGraphicsManager& m)
{
    CKTPolygonGeometry closed;
    closed.SetPoints(Points({{5, 5}, {35, 10}, {20, 35}}), TRUE);
    m.FillGeometry(closed, CKTBrush(kOrange));
    m.DrawGeometry(closed, CKTBrush(kNavy));
    CKTPolygonGeometry open;
    open.SetPoints(Points({{45, 5}, {75, 10}, {60, 35}}), FALSE);
    m.DrawGeometry(open, CKTBrush(kGreen), 3.0);
    // A path that stops at its arc without radius.
    CKTComplexGeometry path(CKTPoint(5, 45), FALSE);
    path.AddLine(CKTPoint(25, 45));
    path.AddBezier(CKTPoint(30, 60), CKTPoint(40, 40), CKTPoint(45, 55));
    path.AddArc(CKTPoint(60, 55), CKTSize(8, 8), TRUE, FALSE, 0);
    path.AddArc(CKTPoint(70, 45), CKTSize(0, 0), TRUE, FALSE, 0);
    // Comes after the arc with no radius, so it is past the point where the path stops. A diagonal
    // running to (75, 75) in the picture would mean that the path had carried on.
    path.AddLine(CKTPoint(75, 75));
    m.DrawGeometry(path, CKTBrush(kNavy));
    CKTEllipseGeometry left({CKTPoint(15, 68), 8, 6});
    CKTRectangleGeometry right(CKTRect(28, 42, 62, 76));
    CKTGeometryGroup group;
    // The group is given the addresses of two locals. They are declared before it, so they are
    // destroyed after it and stay valid while it is drawn.
    group.AddGeometry(&left);
    group.AddGeometry(&right);
    m.DrawGeometry(group, CKTBrush(kBlack));
}

void Splines(CKTGraphicsManager& m)
{
    CKTSplineGeometry open;
    open.SetPoints(Points({{5, 30}, {25, 8}, {45, 30}, {70, 10}}), CKTSplineGeometry::kTensionBiasContinuity, FALSE);
    m.DrawGeometry(open, CKTBrush(kNavy), 2.0);
    CKTSplineGeometry closed;
    closed.SetPoints(Points({{10, 45}, {35, 40}, {30, 70}, {12, 66}}), CKTSplineGeometry::kDistanceWeighted, TRUE);
    m.FillGeometry(closed, CKTBrush(kOrange));
    m.DrawGeometry(closed, CKTBrush(kBlack));
    // A polygon drawn as a curve: its points are Bezier control points.
    CKTPolygonGeometry curve;
    // Four points make one cubic segment: it runs from (45, 70) to (75, 70), and the middle two
    // only pull the curve towards them.
    curve.SetPoints(Points({{45, 70}, {50, 40}, {75, 40}, {75, 70}}), TRUE, TRUE);
    m.DrawGeometry(curve, CKTBrush(kGreen), 2.0);
}

void Clips(CKTGraphicsManager& m)
{
    // The order matters here: the ellipse replaces any earlier clip, and the rectangle is then
    // intersected with it. The orange fill covers the full canvas area but shows only where both
    // shapes overlap.
    m.SetClipEllipse({CKTPoint(40, 40), 30, 30}, CKTGraphicsManager::kReplace);
    m.FillRectangle(CKTRect(0, 80, 0, 80), CKTBrush(kNavy, kWhite, CKTBrush::kTopToBottom));
    m.SetClipRect(CKTRect(20, 60, 30, 50), CKTGraphicsManager::kIntersect);
    m.FillRectangle(CKTRect(0, 80, 0, 80), CKTBrush(kOrange));
    // The clip must be released before the black frame is drawn, because a frame at the canvas
    // edge lies outside the clipped area and would be cut away.
    m.ReleaseClipArea();
    m.DrawRectangle(CKTRect(2, 78, 2, 78), CKTBrush(kBlack));
}

// A 16 x 16 picture: red, green, blue and half-transparent white quarters.
HBITMAP Quarters()
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 16;
    // The negative height makes the bitmap top-down, so y = 0 in the loop below is the top row and
    // red ends up at the upper left.
    info.bmiHeader.biHeight = -16;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<DWORD*>(bits);
    // The white quarter is 0x80808080: alpha 128 with each colour also scaled to 128, which is
    // premultiplied white at half strength. The other quarters are fully opaque.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels[y * 16 + x] = y < 8 ? (x < 8 ? 0xFFFF0000u : 0xFF00FF00u) : (x < 8 ? 0xFF0000FFu : 0x80808080u);
    return bitmap;
}

void Images(CKTGraphicsManager& m)
{
    // Puts navy under the lower half of the canvas, so the images drawn there show how their
    // transparent parts mix with a dark ground.
    m.FillRectangle(CKTRect(0, 80, 40, 80), CKTBrush(kNavy));
    CKTImage image(Quarters(), TRUE, TRUE);
    m.DrawImage(image, CKTPoint(4, 4));
    m.DrawImage(image, CKTPoint(24, 4), CKTSize(32, 32));
    m.DrawImage(image, CKTPoint(4, 44), CKTSize(), 0.5);
    // The last rectangle selects part of the image, again as left, right, top, bottom: x from 8 to
    // 16 and y from 0 to 8, the green quarter. It is stretched from 8 x 8 to 16 x 16.
    m.DrawImage(image, CKTPoint(24, 44), CKTSize(16, 16), 1.0, 0, CKTRect(8, 16, 0, 8));
    CKTBrush tiles;
    tiles.SetImage(image);
    // The area is 34 x 34 and the picture 16 x 16, so no whole number of tiles fits and some are
    // cut at the edge.
    m.FillRectangle(CKTRect(44, 78, 44, 78), tiles);
}

void Texts(CKTGraphicsManager& m)
{
    const CKTBrush ink(kBlack);
    CKTTextFormat format("DejaVu Sans", 11.0f);
    // The same index sets both alignments, so the three boxes show three of the nine combinations.
    // The box outline is drawn first, to make the text's position visible.
    for (int alignment = 0; alignment < 3; ++alignment) {
        format.SetTextAlignment(alignment);
        format.SetParagraphAlignment(alignment);
        const double y = 2 + alignment * 22.0;
        m.DrawRectangle(CKTRect(2, 92, y, y + 20), CKTBrush(kGreen));
        m.DrawText("Align", CKTRect(2, 92, y, y + 20), format, ink);
    }
    CKTTextFormat wrapped("DejaVu Sans", 10.0f);
    wrapped.SetWordWrap(TRUE);
    m.DrawText("Words wrap onto lines", CKTRect(96, 156, 2, 60), wrapped, ink);
    CKTTextFormat ellipsis("DejaVu Sans", 10.0f);
    ellipsis.SetEllipsis(TRUE);
    ellipsis.SetClipText(TRUE);
    m.DrawText("An ellipsis ends this", CKTRect(2, 70, 70, 86), ellipsis, ink);
    // Draws the word at 90, 180 and 270 degrees in boxes that start at x = 96, 116 and 136. The
    // last one ends at 156, inside the 160-pixel scene.
    for (int quarter = 1; quarter < 4; ++quarter) {
        CKTTextFormat turned("DejaVu Sans", 10.0f);
        turned.SetAngle(quarter * 90.0);
        turned.SetTextAlignment(2);
        turned.SetParagraphAlignment(2);
        const double x = 96 + (quarter - 1) * 20.0;
        m.DrawText("Turn", CKTRect(x, x + 20, 64, 110), turned, CKTBrush(kNavy));
    }
}

}  // namespace
}  // namespace graphics_scenes

// The table is a function-local static, built on the first call and kept until the program ends,
// so the returned reference stays valid. A scene whose drawing grows beyond its listed size needs
// the size changed here too.
const std::vector<GraphicsScene>& GraphicsScenes()
{
    static const std::vector<GraphicsScene> scenes = {
        {"lines", 80, 80, graphics_scenes::Lines},
        {"rectangles", 80, 80, graphics_scenes::Rectangles},
        {"gradients_direct", 152, 98, graphics_scenes::Gradients},
        {"gradients_alpha", 152, 98, graphics_scenes::AlphaGradients},
        {"bevels", 96, 72, graphics_scenes::Bevels},
        {"ellipses_arcs", 80, 80, graphics_scenes::EllipsesAndArcs},
        {"polygons", 80, 80, graphics_scenes::Polygons},
        {"splines", 80, 80, graphics_scenes::Splines},
        {"clips", 80, 80, graphics_scenes::Clips},
        {"images", 80, 80, graphics_scenes::Images},
        {"texts", 160, 112, graphics_scenes::Texts},
    };
    return scenes;
}
