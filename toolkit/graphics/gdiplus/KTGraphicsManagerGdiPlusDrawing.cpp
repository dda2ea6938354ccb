// The drawing operations and text of the GDI+ back end. Every operation with
// a brush runs in one frame: the manager opacity applied to the brush, the
// brush realised and fitted to the shape, the GDI+ call (shifted in shadow
// mode), then the brush's transform and opacity put back.
#include <cfloat>
#include <cmath>
#include <numbers>
#include <optional>

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTFlattening.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGeometryRoutines.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/graphics/gdiplus/GdiPlusRuntime.h"
#include "toolkit/graphics/gdiplus/KTGraphicsManagerGdiPlus.h"

using namespace Gdiplus;

namespace {

// A line whose ends differ by less than this in x or in y counts as vertical or horizontal, and
// DrawLine snaps it to pixel centres.
constexpr double kStraightEnough = 0.1;
// Pen width of a cross marker as a share of its half size; DrawCrossMarkers keeps the result at 1
// or more.
constexpr double kCrossPenPerHalfSize = 0.25;
// Width of a bevelled ellipse's rim as a share of its smaller radius.
constexpr double kBevelInsetShare = 0.05;

// Truncated toward zero and moved to the pixel's centre.
float Snapped(double value)
{
    // The cut is toward zero, so 10.7 gives 10.5 while -3.2 gives -2.5.
    return std::trunc(float(value)) + 0.5f;
}

// atan2 in degrees with the toolkit's convention for a zero rise.
double AngleDegrees(double rise, double run)
{
    // A zero rise is settled before atan2, so a negative zero cannot turn 180 into -180, and a
    // point lying on the centre itself gets 0.
    if (rise == 0.0) return run < 0.0 ? 180.0 : 0.0;
    return std::atan2(rise, run) * 180.0 / std::numbers::pi;
}

// The sweep from a1 to a2 in the arc's direction.
double ArcSweep(double a1, double a2, BOOL clockwise)
{
    // Angles grow counterclockwise, so a clockwise sweep is negative. From 350 to 10 the
    // difference is -340: clockwise keeps it, counterclockwise adds a turn and gets 20. Equal
    // angles give 0 in both directions. A single turn is corrected, so both angles must come from
    // the same turn.
    double sweep = a2 - a1;
    if (clockwise && sweep > 0) sweep -= 360.0;
    if (!clockwise && sweep < 0) sweep += 360.0;
    return sweep;
}

// A linear brush made over the unit line stretched from the top to the bottom of the bounds.
void FitTopToBottom(Brush* brush, const CKTRect& bounds)
{
    // Solid, textured and other brushes have no unit line to stretch and are left as they are, as
    // is a null brush.
    if (brush == nullptr || brush->GetType() != BrushTypeLinearGradient) return;
    Matrix fit;
    // The unit line from (0,0) to (1,0) is turned to point down, stretched to the height and moved
    // to the top middle. For bounds from top 20 to bottom 60 its ends land at y 20 and y 60. Each
    // step is appended, so changing the order would also turn or scale the translation.
    fit.Rotate(90.0f, MatrixOrderAppend);
    fit.Scale(float(bounds.Height()), float(bounds.Height()), MatrixOrderAppend);
    fit.Translate(float((bounds.left + bounds.right) / 2), float(bounds.top), MatrixOrderAppend);
    // The fit is added to whatever transform the brush already has, so the caller must hold a
    // SavedBrushTransform or repeated fits would pile up.
    static_cast<LinearGradientBrush*>(brush)->MultiplyTransform(&fit, MatrixOrderAppend);
}

// The rounded rectangle's path, shifted in shadow mode by the caller's offset; null without one.
std::unique_ptr<GraphicsPath> RoundedPath(const CKTRoundedRect& rect, float left, float top)
{
    return std::unique_ptr<GraphicsPath>(GdiPlusCreateRoundedRectPath(
        RectF{left, top, float(rect.rect.Width()), float(rect.rect.Height())}, float(rect.radiusX),
        float(rect.radiusY)));
}

CKTRect EllipseBounds(const CKTEllipse& e)
{
    // The CKTRect constructor takes left, right, top, bottom, not the left, top, right, bottom
    // order of a Windows RECT.
    return CKTRect(e.centre.x - e.radiusX, e.centre.x + e.radiusX, e.centre.y - e.radiusY, e.centre.y + e.radiusY);
}

}  // namespace

// The common frame: opacity, realised brush, fitting; undone in reverse.
class CKTGraphicsManagerGdiPlus::BrushScope {
public:
    // The caller's brush is const but is changed for the lifetime of the scope: its opacity is
    // scaled and its native brush may be built. The destructor puts the opacity back, so the
    // native brush must not be used after the scope ends.
    BrushScope(CKTGraphicsManagerGdiPlus& manager, const CKTBrush& brush, const CKTRect* bounds)
        : m_brush(const_cast<CKTBrush&>(brush)), m_opacity(brush.GetOpacity())
    {
        // A negative manager opacity means there is none to apply. Otherwise the two multiply: a
        // brush at 0.8 under a manager at 0.5 paints at 0.4.
        const double factor = manager.GetOpacity();
        m_scaled = factor >= 0.0;
        if (m_scaled) m_brush.SetOpacity(m_opacity * factor);
        // The opacity has to be set before this call, because the native brush is built from the
        // brush's current state. On failure the scope stays valid with a null Native(), which
        // callers must test.
        m_native = static_cast<Brush*>(manager.CreateBrush(m_brush));
        if (m_native == nullptr) return;
        // The transform is saved before the fitting changes it. With null bounds no fitting takes
        // place here, and the caller may do its own.
        m_saved.emplace(m_native);
        if (bounds != nullptr) manager.MapBrushToBounds(m_brush, m_native, *bounds);
    }
    ~BrushScope()
    {
        // The transform goes back before the opacity rebuilds the native brush.
        m_saved.reset();
        if (m_scaled) m_brush.SetOpacity(m_opacity);
    }
    // A copy would restore the transform and the opacity a second time, so copying is ruled out.
    BrushScope(const BrushScope&) = delete;
    BrushScope& operator=(const BrushScope&) = delete;

    Brush* Native() const { return m_native; }

private:
    CKTBrush& m_brush;
    // The brush's own opacity before scaling, kept so that it is put back exactly rather than by
    // dividing, which would fail for a factor of 0.
    double m_opacity;
    bool m_scaled = false;
    // Borrowed from the brush; the scope does not delete it.
    Brush* m_native = nullptr;
    // Optional for two reasons: it stays empty when there is no native brush, and the destructor
    // can end it ahead of the opacity change.
    std::optional<SavedBrushTransform> m_saved;
};

void CKTGraphicsManagerGdiPlus::StrokeWith(const CKTBrush& brush, const CKTRect& bounds, double width,
                                           const CKTStrokeStyle* style, const std::function<void(Pen&)>& draw)
{
    // The callback runs only once the graphics, the native brush and the pen all exist, so the
    // drawing lambdas use m_graphics without a test of their own.
    if (m_graphics == nullptr || brush.IsEmpty()) return;
    BrushScope scope(*this, brush, &bounds);
    if (scope.Native() == nullptr) return;
    // The pen is made from the brush after fitting. Being declared after the scope, it is
    // destroyed before the brush's transform is put back.
    const std::unique_ptr<Pen> pen = CreatePen(scope.Native(), width, style);
    if (pen != nullptr) draw(*pen);
}

void CKTGraphicsManagerGdiPlus::FillWith(const CKTBrush& brush, const CKTRect& bounds,
                                         const std::function<void(Brush&)>& fill)
{
    // The same guards as in StrokeWith, without the pen: the callback is skipped when no native
    // brush could be made.
    if (m_graphics == nullptr || brush.IsEmpty()) return;
    BrushScope scope(*this, brush, &bounds);
    if (scope.Native() != nullptr) fill(*scope.Native());
}

void CKTGraphicsManagerGdiPlus::DrawLine(const CKTPoint& from, const CKTPoint& to, const CKTBrush& brush,
                                         double width, const CKTStrokeStyle* style)
{
    const CKTRect bounds(from.x, to.x, from.y, to.y);
    float x1 = float(from.x), y1 = float(from.y), x2 = float(to.x), y2 = float(to.y);
    // Both ends are snapped in both directions, while slanted lines keep their exact coordinates.
    // A line from (10.2, 5.0) to (10.25, 90.7) differs by 0.05 in x and is drawn from (10.5, 5.5)
    // to (10.5, 90.5).
    if (std::abs(from.x - to.x) < kStraightEnough || std::abs(from.y - to.y) < kStraightEnough) {
        x1 = Snapped(from.x), y1 = Snapped(from.y), x2 = Snapped(to.x), y2 = Snapped(to.y);
    }
    // The shadow shift comes after the snapping, so a fractional shadow offset is kept. The brush
    // is fitted to the unsnapped bounds.
    StrokeWith(brush, bounds, width, style, [&](Pen& pen) {
        m_graphics->DrawLine(&pen, ShiftX(x1), ShiftY(y1), ShiftX(x2), ShiftY(y2));
    });
}

void CKTGraphicsManagerGdiPlus::DrawLines(const CKTPointsArray& points, const CKTBrush& brush, double width,
                                          const CKTStrokeStyle* style)
{
    // A single point makes no segment. The frame is opened here directly with null bounds, so the
    // brush is not fitted to the points.
    if (m_graphics == nullptr || brush.IsEmpty() || points.GetSize() < 2) return;
    BrushScope scope(*this, brush, nullptr);
    if (scope.Native() == nullptr) return;
    const std::unique_ptr<Pen> pen = CreatePen(scope.Native(), width, style);
    if (pen == nullptr) return;
    // One pen serves the whole run, but the segments are separate GDI+ calls: they get no line
    // joins, and the pen's caps and dashes start afresh at every point.
    for (INT_PTR i = 1; i < points.GetSize(); ++i)
        m_graphics->DrawLine(pen.get(), ShiftX(points[i - 1].x), ShiftY(points[i - 1].y), ShiftX(points[i].x),
                             ShiftY(points[i].y));
}

void CKTGraphicsManagerGdiPlus::DrawCrossMarkers(const CKTPointsArray& points, const CKTBrush& brush, double halfSize)
{
    if (m_graphics == nullptr || brush.IsEmpty() || points.GetSize() < 1) return;
    BrushScope scope(*this, brush, nullptr);
    if (scope.Native() == nullptr) return;
    // A half size of 10 gives a pen of 2.5; a half size of 2 would give 0.5 and is raised to 1 so
    // that small markers stay visible.
    const std::unique_ptr<Pen> pen = CreatePen(scope.Native(), std::max(1.0, halfSize * kCrossPenPerHalfSize), nullptr);
    if (pen == nullptr) return;
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        // The half size is measured from the centre, so both strokes are twice that long and cross
        // at the point.
        const float x = ShiftX(points[i].x), y = ShiftY(points[i].y), d = float(halfSize);
        m_graphics->DrawLine(pen.get(), x - d, y, x + d, y);
        m_graphics->DrawLine(pen.get(), x, y - d, x, y + d);
    }
}

void CKTGraphicsManagerGdiPlus::DrawRectangle(const CKTRect& rect, const CKTBrush& brush, double width,
                                              const CKTStrokeStyle* style)
{
    StrokeWith(brush, rect, width, style, [&](Pen& pen) {
        // The edges are snapped one by one and the size is taken from the snapped edges, so the
        // right and bottom sides also fall on pixel centres. Edges at 10.2 and 20.9 become 10.5
        // and 20.5, a width of 10. The shift cancels out of the differences.
        const float l = ShiftX(Snapped(rect.left)), t = ShiftY(Snapped(rect.top));
        const float r = ShiftX(Snapped(rect.right)), b = ShiftY(Snapped(rect.bottom));
        m_graphics->DrawRectangle(&pen, l, t, r - l, b - t);
    });
}

void CKTGraphicsManagerGdiPlus::FillRectangle(const CKTRect& rect, const CKTBrush& brush)
{
    // Tested here as well as in FillWith, because the bevel branch below does not go through
    // FillWith.
    if (m_graphics == nullptr || brush.IsEmpty()) return;
    // A bevel brush that carries an image takes the ordinary route; without one, the bevel is
    // drawn with the brush's own bevel width.
    if (brush.GetGradientType() == CKTBrush::kBevel && brush.GetImage().IsEmpty()) {
        DrawBeveledRectangle(rect, brush, brush.GetBevelWidth(), FALSE);
        return;
    }
    // Fills keep the exact edges; the snapping of DrawRectangle applies to outlines.
    FillWith(brush, rect, [&](Brush& native) {
        m_graphics->FillRectangle(&native, ShiftX(rect.left), ShiftY(rect.top), float(rect.Width()),
                                  float(rect.Height()));
    });
}

void CKTGraphicsManagerGdiPlus::DrawRoundedRectangle(const CKTRoundedRect& rect, const CKTBrush& brush, double width,
                                                     const CKTStrokeStyle* style)
{
    // The shadow shift is already in the path, so the lambda below must draw it unshifted or the
    // offset would count twice.
    const std::unique_ptr<GraphicsPath> path = RoundedPath(rect, ShiftX(rect.rect.left), ShiftY(rect.rect.top));
    if (path == nullptr) return;
    StrokeWith(brush, rect.rect, width, style, [&](Pen& pen) { m_graphics->DrawPath(&pen, path.get()); });
}

void CKTGraphicsManagerGdiPlus::FillRoundedRectangle(const CKTRoundedRect& rect, const CKTBrush& brush)
{
    const std::unique_ptr<GraphicsPath> path = RoundedPath(rect, ShiftX(rect.rect.left), ShiftY(rect.rect.top));
    if (path == nullptr) return;
    // The brush is fitted to the unshifted rectangle, although the path it fills may carry the
    // shadow offset.
    FillWith(brush, rect.rect, [&](Brush& native) { m_graphics->FillPath(&native, path.get()); });
}

void CKTGraphicsManagerGdiPlus::DrawEllipse(const CKTEllipse& ellipse, const CKTBrush& brush, double width,
                                            const CKTStrokeStyle* style)
{
    // Both radii must be positive; a flat ellipse draws nothing, not even a line.
    if (ellipse.radiusX <= 0 || ellipse.radiusY <= 0) return;
    const CKTRect bounds = EllipseBounds(ellipse);
    StrokeWith(brush, bounds, width, style, [&](Pen& pen) {
        m_graphics->DrawEllipse(&pen, ShiftX(bounds.left), ShiftY(bounds.top), float(2 * ellipse.radiusX),
                                float(2 * ellipse.radiusY));
    });
}

void CKTGraphicsManagerGdiPlus::FillEllipse(const CKTEllipse& ellipse, const CKTBrush& brush)
{
    if (ellipse.radiusX <= 0 || ellipse.radiusY <= 0) return;
    const CKTRect bounds = EllipseBounds(ellipse);
    // Shared by the plain and the bevel route; the box comes in unshifted and is shifted here.
    const auto fill = [this](Brush* native, const CKTRect& box) {
        if (native != nullptr)
            m_graphics->FillEllipse(native, ShiftX(box.left), ShiftY(box.top), float(box.Width()),
                                    float(box.Height()));
    };
    // Anything but an imageless bevel is one fill in the common frame.
    if (brush.GetGradientType() != CKTBrush::kBevel || !brush.GetImage().IsEmpty()) {
        FillWith(brush, bounds, [&](Brush& native) { fill(&native, bounds); });
        return;
    }
    // The bevel route opens its own frame, so it repeats the guards that FillWith would have made.
    if (m_graphics == nullptr || brush.IsEmpty()) return;
    // Null bounds, because the rim and the inner ellipse need the gradient fitted to two different
    // boxes, which is done by hand below.
    BrushScope scope(*this, brush, nullptr);
    if (scope.Native() == nullptr) return;
    const CKTBrush& realised = IsShadowMode() ? GetShadowBrush() : brush;
    // The rim's brush is read after the scope has realised the brush; it may be null, which the
    // fill below allows for.
    auto* outer = static_cast<Brush*>(realised.GetThirdNativeObject());
    // The same inset comes off both radii. Radii of 40 and 20 give an inset of 1 and an inner
    // ellipse of 39 by 19.
    const double inset = std::min(ellipse.radiusX, ellipse.radiusY) * kBevelInsetShare;
    const CKTRect inner = EllipseBounds({ellipse.centre, ellipse.radiusX - inset, ellipse.radiusY - inset});
    {
        const SavedBrushTransform saved(outer);
        // In shadow mode neither part is fitted to a box.
        if (!IsShadowMode()) FitTopToBottom(outer, bounds);
        // The full ellipse is painted first and the inner one over it, so what remains visible of
        // this fill is the rim. Without a rim brush the main brush paints both.
        fill(outer != nullptr ? outer : scope.Native(), bounds);
    }
    // A second save on top of the scope's own: this one undoes the inner fit before the scope
    // restores the transform it found.
    const SavedBrushTransform saved(scope.Native());
    if (!IsShadowMode()) FitTopToBottom(scope.Native(), inner);
    fill(scope.Native(), inner);
}

void CKTGraphicsManagerGdiPlus::DrawArc(const CKTEllipse& ellipse, double startAngle, double finishAngle,
                                        BOOL clockwise, const CKTBrush& brush, double width,
                                        const CKTStrokeStyle* style)
{
    if (ellipse.radiusX <= 0 || ellipse.radiusY <= 0) return;
    // Both angles are brought into the same turn, since ArcSweep corrects by one turn at most.
    const double a1 = NormalizeAngleDeg(startAngle), a2 = NormalizeAngleDeg(finishAngle);
    const double sweep = ArcSweep(a1, a2, clockwise);
    const CKTRect bounds = EllipseBounds(ellipse);
    StrokeWith(brush, bounds, width, style, [&](Pen& pen) {
        // GDI+ measures angles clockwise and the toolkit counterclockwise, so start and sweep are
        // mirrored. A clockwise quarter from 90 to 0 has a sweep of -90 and is passed as start
        // 270, sweep 90: from the top to the right.
        m_graphics->DrawArc(&pen, ShiftX(bounds.left), ShiftY(bounds.top), float(2 * ellipse.radiusX),
                            float(2 * ellipse.radiusY), float(360.0 - a1), float(-sweep));
    });
}

void CKTGraphicsManagerGdiPlus::DrawArc(const CKTPoint& from, const CKTPoint& to, const CKTSize& radii,
                                        BOOL clockwise, BOOL largeArc, const CKTBrush& brush, double width,
                                        const CKTStrokeStyle* style)
{
    const KTArcGeometry arc = ComputeArcGeometry(from, to, radii.cx, radii.cy, clockwise, largeArc, 0.0);
    // Radii of zero mean that no arc fits the two points, and nothing is drawn.
    if (arc.radiusX == 0.0 || arc.radiusY == 0.0) return;
    // Y grows downward on the device, so the rise is the centre's y minus the point's: a point
    // straight above the centre gets 90. Negative results are brought into range by the overload
    // called below, and the large-arc choice is already contained in the centre.
    const double start = AngleDegrees(arc.centre.y - from.y, from.x - arc.centre.x);
    const double finish = AngleDegrees(arc.centre.y - to.y, to.x - arc.centre.x);
    DrawArc(CKTEllipse{arc.centre, arc.radiusX, arc.radiusY}, start, finish, clockwise, brush, width, style);
}

void CKTGraphicsManagerGdiPlus::DrawGeometry(const CKTGeometry& geometry, const CKTBrush& brush, double width,
                                             const CKTStrokeStyle* style)
{
    if (m_graphics == nullptr || brush.IsEmpty()) return;
    // The native path is kept on the geometry itself, so even drawing a const geometry may change
    // it.
    auto& target = const_cast<CKTGeometry&>(geometry);
    auto* native = static_cast<KTGdiPlusGeometry*>(CreateGeometry(target));
    if (native == nullptr) return;
    // Fill bounds set on the manager take precedence, which lets several geometries share one
    // gradient. If they have no area, the geometry's own box is used; that lookup reads the native
    // object, so it must follow CreateGeometry.
    CKTRect bounds = GetFillBounds();
    if (bounds.Width() == 0.0 || bounds.Height() == 0.0) GetGeometryBounds(geometry, bounds);
    // A combined geometry is held as a region, which has no path to stroke, so its outline is not
    // drawn.
    if (!native->isRegion)
        StrokeWith(brush, bounds, width, style, [&](Pen& pen) { m_graphics->DrawPath(&pen, native->path.get()); });
    // GeometryToPath puts the shadow offset into the path it builds. Dropping that path makes the
    // next use build a fresh one.
    if (IsShadowMode()) DestroyGeometry(target);
}

void CKTGraphicsManagerGdiPlus::FillGeometry(const CKTGeometry& geometry, const CKTBrush& brush)
{
    if (m_graphics == nullptr || brush.IsEmpty()) return;
    auto& target = const_cast<CKTGeometry&>(geometry);
    auto* native = static_cast<KTGdiPlusGeometry*>(CreateGeometry(target));
    if (native == nullptr) return;
    CKTRect bounds = GetFillBounds();
    if (bounds.Width() == 0.0 || bounds.Height() == 0.0) GetGeometryBounds(geometry, bounds);
    // Unlike the outline, a fill works for both forms of a geometry, the region and the path.
    FillWith(brush, bounds, [&](Brush& fill) {
        if (native->isRegion) m_graphics->FillRegion(&fill, native->region.get());
        else m_graphics->FillPath(&fill, native->path.get());
    });
    // As in DrawGeometry, a path built with the shadow offset must not stay on the geometry.
    if (IsShadowMode()) DestroyGeometry(target);
}

void CKTGraphicsManagerGdiPlus::DrawImage(const CKTImage& image, const CKTPoint& topLeft, const CKTSize& size,
                                          double opacity, int interpolation, const CKTRect& source)
{
    if (m_graphics == nullptr || size.cx < 0 || size.cy < 0) return;
    auto* bitmap = static_cast<Bitmap*>(CreateImage(const_cast<CKTImage&>(image)));
    if (bitmap == nullptr) return;
    const double width = bitmap->GetWidth(), height = bitmap->GetHeight();
    CKTRect from(0, width, 0, height);
    // A source rectangle without area stands for the whole bitmap. Otherwise it is cut to the
    // bitmap: in one 100 wide, a source from 80 to 120 becomes 80 to 100, and that part is
    // stretched over the full target size.
    if (source.Width() != 0.0 && source.Height() != 0.0) {
        from = CKTRect(std::max(0.0, source.left), std::min(width, source.right), std::max(0.0, source.top),
                       std::min(height, source.bottom));
        if (from.IsEmpty()) return;
    }
    // If either side of the size is 0, both sides are taken from the source part.
    const CKTSize to = size.cx != 0.0 && size.cy != 0.0 ? size : from.Size();
    // Every operation scales by a manager opacity of 0 or more.
    if (GetOpacity() >= 0.0) opacity *= GetOpacity();
    opacity = std::clamp(opacity, 0.0, 1.0);
    // Attributes are made only for a translucent image; a null pointer draws the pixels unaltered.
    const std::unique_ptr<ImageAttributes> attributes = opacity < 1.0 ? GdiPlusAlphaAttributes(float(opacity)) : nullptr;
    // Both modes belong to the shared graphics object and are put back at the end, so later
    // operations are not affected.
    const InterpolationMode oldInterpolation = m_graphics->GetInterpolationMode();
    const CompositingMode oldCompositing = m_graphics->GetCompositingMode();
    // Only the value 1 selects smooth scaling; other values fall back to the nearest pixel.
    m_graphics->SetInterpolationMode(interpolation == 1 ? InterpolationModeHighQualityBilinear
                                                        : InterpolationModeNearestNeighbor);
    // With the flag set, the image's pixels replace those underneath, alpha included, instead of
    // being blended with them.
    if (image.GetBitmapFlag()) m_graphics->SetCompositingMode(CompositingModeSourceCopy);
    m_graphics->DrawImage(bitmap, RectF{ShiftX(topLeft.x), ShiftY(topLeft.y), float(to.cx), float(to.cy)},
                          float(from.left), float(from.top), float(from.Width()), float(from.Height()), UnitPixel,
                          attributes.get());
    m_graphics->SetInterpolationMode(oldInterpolation);
    m_graphics->SetCompositingMode(oldCompositing);
}

void CKTGraphicsManagerGdiPlus::DrawText(const CString& text, const CKTRect& rect, const CKTTextFormat& format,
                                         const CKTBrush& brush)
{
    if (m_graphics == nullptr || text.IsEmpty()) return;
    // An empty brush would stop CreateBrush's callers early; here it is replaced by a fully
    // transparent one and the text takes the normal route. It is declared ahead of the scope,
    // which holds a reference to it.
    const CKTBrush transparent(CKTColor(0, 0, 0, 0));
    const CKTBrush& paint = brush.IsEmpty() ? transparent : brush;
    auto& textFormat = const_cast<CKTTextFormat&>(format);
    auto* stringFormat = static_cast<StringFormat*>(CreateTextFormat(textFormat));
    // The font is the format's second native object and exists only after CreateTextFormat has
    // run.
    auto* font = static_cast<KTGdiPlusFont*>(textFormat.GetSecondNativeObject());
    if (stringFormat == nullptr || font == nullptr || font->font == nullptr) return;
    // A cached string format may hold older alignments, so the current ones are copied in before
    // drawing.
    UpdateStringFormat(textFormat);
    // Picks the start, the middle or the end of a side; an unknown alignment counts as the start.
    const auto along = [](int alignment, double first, double last) {
        return alignment == CKTTextFormat::kTrailing ? last
               : alignment == CKTTextFormat::kCentreText ? (first + last) / 2
                                                         : first;
    };
    // The point that stays fixed when the text turns: for centred text the middle of the
    // rectangle, for leading and top alignment its top left corner.
    const CKTPoint anchor(ShiftX(along(format.GetTextAlignment(), rect.left, rect.right)),
                          ShiftY(along(format.GetParagraphAlignment(), rect.top, rect.bottom)));
    BrushScope scope(*this, paint, &rect);
    if (scope.Native() == nullptr) return;
    CKTRect layout = rect;
    layout.Offset(IsShadowMode() ? GetShadowOffset().x : 0.0, IsShadowMode() ? GetShadowOffset().y : 0.0);
    // Moves the layout down by the font's descent, so that the baseline and not the descenders
    // meets the bottom edge. With size 12, 96 dpi, descent 434 and em 2048 this is 3.39, rounded
    // to 3.
    if (format.IsBottomOnBaseline()) {
        FontFamily family;
        font->font->GetFamily(&family);
        const INT style = font->font->GetStyle();
        const UINT16 em = family.GetEmHeight(style);
        // Guards the division when the family reports no em height.
        if (em != 0)
            layout.Offset(0, int(font->font->GetSize() * m_graphics->GetDpiY() * family.GetCellDescent(style) /
                                     (em * 72.0) +
                                 0.5));
    }
    // Saved here and set back after the text is drawn; a return added in between would leave the
    // context turned.
    Matrix world;
    m_graphics->GetTransform(&world);
    const double angle = format.GetAngle();
    if (angle != 0.0) {
        // The turn is prepended: text keeps the scale and place of the context in force.
        m_graphics->TranslateTransform(float(anchor.x), float(anchor.y), MatrixOrderPrepend);
        // The format's angle is counterclockwise and GDI+ turns clockwise, hence the minus sign.
        m_graphics->RotateTransform(float(-angle), MatrixOrderPrepend);
        m_graphics->TranslateTransform(float(-anchor.x), float(-anchor.y), MatrixOrderPrepend);
        // The opposite turn is applied to the layout's corners, and their enclosing box becomes
        // the layout in the turned axes. At 90 degrees a rectangle of 100 by 20 becomes a layout
        // 20 wide and 100 high, so the text gets the room it has along its own direction.
        Matrix turn;
        turn.Translate(float(anchor.x), float(anchor.y), MatrixOrderPrepend);
        turn.Rotate(float(angle), MatrixOrderPrepend);
        turn.Translate(float(-anchor.x), float(-anchor.y), MatrixOrderPrepend);
        PointF corners[4] = {{float(layout.left), float(layout.top)},
                             {float(layout.right), float(layout.top)},
                             {float(layout.right), float(layout.bottom)},
                             {float(layout.left), float(layout.bottom)}};
        turn.TransformPoints(corners, 4);
        // Starts inside out, so that the first corner replaces all four sides.
        layout = CKTRect(DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX);
        for (const PointF& corner : corners) {
            layout.left = std::min(layout.left, double(corner.X));
            layout.right = std::max(layout.right, double(corner.X));
            layout.top = std::min(layout.top, double(corner.Y));
            layout.bottom = std::max(layout.bottom, double(corner.Y));
        }
    }
    // Kept in a local because DrawString reads from its buffer.
    const std::u16string wide = GdiPlusWideText(text.GetString(), text.GetLength());
    m_graphics->DrawString(reinterpret_cast<const WCHAR*>(wide.c_str()), INT(wide.size()), font->font.get(),
                           RectF{float(layout.left), float(layout.top), float(layout.Width()), float(layout.Height())},
                           stringFormat, scope.Native());
    m_graphics->SetTransform(&world);
}

CKTSize CKTGraphicsManagerGdiPlus::GetTextSize(const CString& text, const CKTTextFormat& format, double wrapWidth,
                                               BOOL ignoreRotation)
{
    // Wrapping into a width of 0 has no meaningful size, so it returns an empty size, as empty
    // text does.
    if (m_graphics == nullptr || text.IsEmpty() || (format.IsWordWrap() && wrapWidth == 0.0)) return CKTSize();
    auto& textFormat = const_cast<CKTTextFormat&>(format);
    auto* stringFormat = static_cast<StringFormat*>(CreateTextFormat(textFormat));
    auto* font = static_cast<KTGdiPlusFont*>(textFormat.GetSecondNativeObject());
    if (stringFormat == nullptr || font == nullptr || font->font == nullptr) return CKTSize();
    UpdateStringFormat(textFormat);
    const std::u16string wide = GdiPlusWideText(text.GetString(), text.GetLength());
    // The height is left open, and the width too unless the text wraps, so the measured box is not
    // cut by the layout.
    const RectF layout{0, 0, format.IsWordWrap() ? float(wrapWidth) : FLT_MAX, FLT_MAX};
    RectF box;
    if (m_graphics->MeasureString(reinterpret_cast<const WCHAR*>(wide.c_str()), INT(wide.size()), font->font.get(),
                                  layout, stringFormat, &box) != Ok)
        return CKTSize();
    const CKTSize size(box.Width, box.Height);
    // The measured size is that of the unturned text; unless the caller asks for it, the size of
    // the box around the turned text is returned.
    return ignoreRotation ? size : GetRotatedBoundsSize(format.GetAngle(), size);
}
