// Geometries, text formats and images of the GDI+ back end: native objects
// made on first use and registered with the top-most manager of the family.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "platform/res/Resource.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTFlattening.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGeometryRoutines.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTShapeGeometry.h"
#include "toolkit/core/KTSplineGeometry.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/graphics/gdiplus/GdiPlusRuntime.h"
#include "toolkit/graphics/gdiplus/KTGraphicsManagerGdiPlus.h"
#include "toolkit/graphics/svg/KTSVGImage.h"
#include "toolkit/graphics/svg/KTSVGImageList.h"

using namespace Gdiplus;

namespace {

// Weights from this value up become bold; GDI+ font styles have no steps between, so 600 is drawn
// as regular.
constexpr int kBoldWeight = 700;
constexpr INT kNoWrap = 0x1000;   // StringFormatFlagsNoWrap
constexpr INT kNoClip = 0x4000;   // StringFormatFlagsNoClip
// Integer resource ids occupy the low 16 bits of a resource name.
constexpr UINT kResourceIdMask = 0xFFFFu;
// A curve adds two control points and an end point; its start is the end of the previous curve.
constexpr int kBezierStep = 3;

PointF ToPointF(const CKTPoint& point)
{
    return {float(point.x), float(point.y)};
}

StringAlignment Alignment(int value)
{
    // Note the order of the values: 1 is the far side and 2 the centre. Others, 0 included, mean
    // the near side.
    return value == 1 ? StringAlignmentFar : value == 2 ? StringAlignmentCenter : StringAlignmentNear;
}

// Whether a resource type names "SVG" (integer types never do).
bool IsSvgType(LPCSTR type)
{
    // An integer type is a small number in a pointer's clothing, so it must be ruled out before
    // CString reads it as text.
    return type != nullptr && !IS_INTRESOURCE(type) && CString(type).CompareNoCase("SVG") == 0;
}

bool HasSvgExtension(const CString& path)
{
    // The last dot counts, and case does not: "a.b.SVG" qualifies, a name without a dot does not.
    const int dot = path.ReverseFind('.');
    return dot >= 0 && path.Mid(dot).CompareNoCase(".svg") == 0;
}

// A conversion that takes ownership of a bitmap handle it is done with.
Bitmap* ConvertAndDelete(HBITMAP bitmap, BOOL ignoreAlpha)
{
    if (bitmap == nullptr) return nullptr;
    Bitmap* converted = GdiPlusBitmapFromHBITMAP(bitmap, ignoreAlpha);
    // The handle is deleted even when the conversion failed, so callers have nothing left to free.
    DeleteObject(bitmap);
    return converted;
}

}  // namespace

// ---- geometries ----

void CKTGraphicsManagerGdiPlus::AddArcSegment(GraphicsPath& figure, const CKTPoint& current, const CKTArcSegment& arc)
{
    const CKTPoint end = arc.GetEndPoint();
    const KTArcGeometry shape = ComputeArcGeometry(current, end, arc.GetRadiusX(), arc.GetRadiusY(), arc.IsClockwise(),
                                                   arc.IsLargeArc(), arc.GetRotation());
    // ComputeArcGeometry reports an arc it cannot build by a zero radius.
    if (shape.radiusX == 0.0 || shape.radiusY == 0.0) {
        // A degenerate arc is a straight line; the rest of the path stays.
        figure.AddLine(float(current.x), float(current.y), float(end.x), float(end.y));
        return;
    }
    // The angles are normalised at once, so the single-turn correction of the sweep below is
    // enough.
    const auto angle = [](double rise, double run) {
        if (rise == 0.0) return run < 0.0 ? 180.0 : 0.0;
        return NormalizeAngleDeg(std::atan2(rise, run) * 180.0 / std::numbers::pi);
    };
    // The rise is the centre's y minus the point's because y grows downward; angles therefore run
    // counterclockwise as seen on the screen.
    const double a1 = angle(shape.centre.y - current.y, current.x - shape.centre.x);
    const double a2 = angle(shape.centre.y - end.y, end.x - shape.centre.x);
    // A clockwise arc needs a negative sweep and a counterclockwise one a positive sweep. From 350
    // to 10 the difference is -340, which counterclockwise becomes 20.
    double sweep = a2 - a1;
    if (arc.IsClockwise() && sweep > 0) sweep -= 360.0;
    if (!arc.IsClockwise() && sweep < 0) sweep += 360.0;
    const float rx = float(shape.radiusX), ry = float(shape.radiusY);
    const double rotation = arc.GetRotation();
    if (rotation == 0.0) {
        // Start and sweep are mirrored, since GDI+ counts angles clockwise.
        figure.AddArc(float(shape.centre.x) - rx, float(shape.centre.y) - ry, 2 * rx, 2 * ry, float(360.0 - a1),
                      float(-sweep));
        return;
    }
    // GDI+ adds arcs of upright ellipses only, so a rotated one is built around the origin, then
    // turned and moved into place. The start angle gives up the rotation in advance: with a1 at 90
    // and a rotation of 30 the arc starts at 240, and the turn brings it to 270, the top.
    GraphicsPath turned;
    turned.AddArc(-rx, -ry, 2 * rx, 2 * ry, float(360.0 - (a1 + rotation)), float(-sweep));
    Matrix place;
    // The turn comes before the move. The other way round, the centre itself would swing about the
    // origin.
    place.Rotate(float(rotation), MatrixOrderPrepend);
    place.Translate(float(shape.centre.x), float(shape.centre.y), MatrixOrderAppend);
    turned.Transform(&place);
    // TRUE joins the arc to the figure in progress; otherwise it would begin a new figure and
    // break the outline.
    figure.AddPath(&turned, TRUE);
}

void CKTGraphicsManagerGdiPlus::AddComplexPath(GraphicsPath& path, const CKTComplexGeometry& geometry)
{
    // Keeps this outline from being joined to whatever the path already holds.
    path.StartFigure();
    // The GDI+ calls take explicit start points, so the end of the last segment is carried along
    // here.
    CKTPoint current = geometry.GetStart();
    for (std::size_t i = 0; i < geometry.GetSegmentCount(); ++i) {
        const CKTSegment& segment = geometry.GetSegment(i);
        if (const auto* line = dynamic_cast<const CKTLineSegment*>(&segment)) {
            const CKTPoint end = line->GetEndPoint();
            path.AddLine(float(current.x), float(current.y), float(end.x), float(end.y));
        } else if (const auto* bezier = dynamic_cast<const CKTBezierSegment*>(&segment)) {
            const CKTPoint end = bezier->GetEndPoint();
            path.AddBezier(float(current.x), float(current.y), float(bezier->GetControl1().x),
                           float(bezier->GetControl1().y), float(bezier->GetControl2().x),
                           float(bezier->GetControl2().y), float(end.x), float(end.y));
        } else if (const auto* arc = dynamic_cast<const CKTArcSegment*>(&segment)) {
            AddArcSegment(path, current, *arc);
        } else {
            // An unknown kind of segment is skipped without moving the current point, so the next
            // one starts where drawing last stopped.
            continue;
        }
        current = segment.GetEndPoint();
    }
    if (geometry.IsClosed()) path.CloseFigure();
}

GraphicsPath* CKTGraphicsManagerGdiPlus::GeometryToPath(const CKTGeometry& geometry)
{
    // The caller owns the path returned at the end. The geometry's fill mode is applied in the
    // branches whose outline can overlap itself: complex, polygon, spline and group.
    auto path = std::make_unique<GraphicsPath>(FillModeAlternate);
    const FillMode fill = geometry.IsWindingFill() ? FillModeWinding : FillModeAlternate;
    // A shape builds its outline on demand, which has to happen before the branches below read it.
    if (auto* shape = dynamic_cast<CKTShapeGeometry*>(const_cast<CKTGeometry*>(&geometry))) shape->BuildShape();
    if (const auto* complex = dynamic_cast<const CKTComplexGeometry*>(&geometry)) {
        path->SetFillMode(fill);
        AddComplexPath(*path, *complex);
    } else if (const auto* rect = dynamic_cast<const CKTRectangleGeometry*>(&geometry)) {
        const CKTRect& r = rect->GetRect();
        path->AddRectangle(RectF{float(r.left), float(r.top), float(r.Width()), float(r.Height())});
    } else if (const auto* ellipse = dynamic_cast<const CKTEllipseGeometry*>(&geometry)) {
        const CKTEllipse& e = ellipse->GetEllipse();
        path->AddEllipse(float(e.centre.x - e.radiusX), float(e.centre.y - e.radiusY), float(2 * e.radiusX),
                         float(2 * e.radiusY));
    } else if (const auto* rounded = dynamic_cast<const CKTRoundedRectangleGeometry*>(&geometry)) {
        const CKTRoundedRect& r = rounded->GetRoundedRect();
        const std::unique_ptr<GraphicsPath> corners(GdiPlusCreateRoundedRectPath(
            RectF{float(r.rect.left), float(r.rect.top), float(r.rect.Width()), float(r.rect.Height())},
            float(r.radiusX), float(r.radiusY)));
        // If no rounded path could be made, the result is an empty path rather than null.
        if (corners != nullptr) path->AddPath(corners.get(), FALSE);
    } else if (const auto* polygon = dynamic_cast<const CKTPolygonGeometry*>(&geometry)) {
        path->SetFillMode(fill);
        const CKTPointsArray& points = polygon->GetPoints();
        const INT_PTR n = points.GetSize();
        // The first point starts the curve and the rest are taken in threes. Missing points repeat
        // the last one: with six points the second curve uses points 4, 5 and 5.
        if (polygon->IsCurve() && n >= 2) {
            CKTPoint from = points[0];
            for (INT_PTR i = 1; i < n; i += kBezierStep) {
                const CKTPoint& c1 = points[std::min(i, n - 1)];
                const CKTPoint& c2 = points[std::min(i + 1, n - 1)];
                const CKTPoint& to = points[std::min(i + 2, n - 1)];
                path->AddBezier(float(from.x), float(from.y), float(c1.x), float(c1.y), float(c2.x), float(c2.y),
                                float(to.x), float(to.y));
                from = to;
            }
        } else if (n > 0) {
            // Also reached by a curve of a single point.
            std::vector<PointF> line;
            for (INT_PTR i = 0; i < n; ++i) line.push_back(ToPointF(points[i]));
            path->AddLines(line.data(), INT(line.size()));
        }
        if (polygon->IsClosed()) path->CloseFigure();
    } else if (const auto* spline = dynamic_cast<const CKTSplineGeometry*>(&geometry)) {
        path->SetFillMode(fill);
        path->StartFigure();
        const CKTPointsArray& points = spline->GetPoints();
        // Seven points make two curves. Surplus points are ignored, so eight also make two, unlike
        // the curved polygon above. With no points the division truncates -1/3 to 0 and nothing is
        // added.
        const INT_PTR curves = (points.GetSize() - 1) / kBezierStep;
        for (INT_PTR i = 0; i < curves; ++i) {
            // Neighbouring curves share a point: the end of one, at 3 * i + 3, is the start of the
            // next.
            const CKTPoint &p0 = points[3 * i], &p1 = points[3 * i + 1], &p2 = points[3 * i + 2],
                           &p3 = points[3 * i + 3];
            path->AddBezier(float(p0.x), float(p0.y), float(p1.x), float(p1.y), float(p2.x), float(p2.y),
                            float(p3.x), float(p3.y));
        }
        if (spline->IsClosed()) path->CloseFigure();
    } else if (const auto* group = dynamic_cast<const CKTGeometryGroup*>(&geometry)) {
        path->SetFillMode(fill);
        // Members are converted by recursion, so they arrive with their own transforms applied,
        // and groups may contain groups. FALSE in AddPath keeps their outlines as separate
        // figures.
        for (std::size_t i = 0; i < group->GetMemberCount(); ++i) {
            if (group->GetMember(i) == nullptr) continue;
            const std::unique_ptr<GraphicsPath> member(GeometryToPath(*group->GetMember(i)));
            path->AddPath(member.get(), FALSE);
        }
        return path.release();  // the members are shifted already
    }
    // The geometry's own transform goes before the shadow shift, so the offset is not scaled or
    // turned with the shape.
    if (geometry.HasTransform()) {
        Matrix own;
        TransformToMatrix(own, geometry.GetTransform());
        path->Transform(&own);
    }
    if (IsShadowMode()) {
        Matrix shift;
        shift.Translate(float(GetShadowOffset().x), float(GetShadowOffset().y));
        path->Transform(&shift);
    }
    return path.release();
}

LPVOID CKTGraphicsManagerGdiPlus::CreateGeometry(CKTGeometry& geometry)
{
    // Passed up the chain, so that the manager registered as owner is the top-most one and the
    // object can be shared by the managers below it.
    if (ParentGdiPlus() != nullptr) return ParentGdiPlus()->CreateGeometry(geometry);
    // A native object already there is reused as it is. One made by a different family of managers
    // cannot be used here, and the result is null.
    if (geometry.GetNativeObject() != nullptr) return SameFamily(geometry) ? geometry.GetNativeObject() : nullptr;
    auto* native = new KTGdiPlusGeometry;
    native->path.reset(GeometryToPath(geometry));
    // From here on the geometry holds the record, and DestroyGeometry frees it.
    geometry.AttachToManager(this, native);
    return native;
}

void CKTGraphicsManagerGdiPlus::DestroyGeometry(CKTGeometry& geometry)
{
    delete static_cast<KTGdiPlusGeometry*>(geometry.GetNativeObject());
    // Clearing the pointer prevents a second delete and makes the next CreateGeometry build the
    // path again.
    geometry.AttachToManager(nullptr, nullptr);
}

void CKTGraphicsManagerGdiPlus::CombineGeometry(CKTGeometry& result, const CKTGeometry& first,
                                                const CKTGeometry& second, int combineMode)
{
    auto* one = static_cast<KTGdiPlusGeometry*>(CreateGeometry(const_cast<CKTGeometry&>(first)));
    auto* two = static_cast<KTGdiPlusGeometry*>(CreateGeometry(const_cast<CKTGeometry&>(second)));
    // Without a first operand the result geometry is left untouched.
    if (one == nullptr) return;
    // The region is a copy, because the combining calls change it in place and the original
    // belongs to the first geometry.
    std::unique_ptr<Region> region(one->isRegion ? one->region->Clone() : new Region(one->path.get()));
    // Without a second operand, or with an unknown mode, the result is the first geometry's area
    // alone.
    if (two != nullptr && region != nullptr) {
        const bool isRegion = two->isRegion != 0;
        switch (combineMode) {
        case kIntersect:
            isRegion ? region->Intersect(two->region.get()) : region->Intersect(two->path.get());
            break;
        case kUnion: isRegion ? region->Union(two->region.get()) : region->Union(two->path.get()); break;
        case kXor: isRegion ? region->Xor(two->region.get()) : region->Xor(two->path.get()); break;
        case kExclude: isRegion ? region->Exclude(two->region.get()) : region->Exclude(two->path.get()); break;
        default: break;
        }
    }
    // Destroyed only after the new region is complete, so the result may be the same object as one
    // of the operands.
    result.Destroy(TRUE);
    auto* native = new KTGdiPlusGeometry;
    native->region = std::move(region);
    // Marks the record as a region: fills use the region, and outlines are skipped.
    native->isRegion = 1;
    result.AttachToManager(this, native);
}

void CKTGraphicsManagerGdiPlus::GetGeometryBounds(const CKTGeometry& geometry, CKTRect& bounds)
{
    // Emptied first, so that every early return reports an empty box. The geometry is not realised
    // here; without a native object the box stays empty.
    bounds = CKTRect();
    const auto* native = static_cast<const KTGdiPlusGeometry*>(geometry.GetNativeObject());
    if (m_graphics == nullptr || native == nullptr || !SameFamily(geometry)) return;
    if (native->isRegion) {
        // GetHRGN creates a GDI region that must be deleted here. Its box is in whole device
        // pixels, whereas the path's box below keeps fractions.
        HRGN gdiRegion = native->region != nullptr ? native->region->GetHRGN(m_graphics.get()) : nullptr;
        if (gdiRegion == nullptr) return;
        RECT box{};
        GetRgnBox(gdiRegion, &box);
        DeleteObject(gdiRegion);
        bounds = CKTRect(box.left, box.right, box.top, box.bottom);
        return;
    }
    RectF box;
    if (native->path == nullptr || native->path->GetBounds(&box) != Ok) return;
    bounds = CKTRect(box.X, box.X + box.Width, box.Y, box.Y + box.Height);
}

// ---- text formats ----

LPVOID CKTGraphicsManagerGdiPlus::CreateTextFormat(CKTTextFormat& format)
{
    if (ParentGdiPlus() != nullptr) return ParentGdiPlus()->CreateTextFormat(format);
    // A format counts as realised only with both objects, the string format and the font. If a
    // rebuild is pending, control falls through and both are made again.
    if (format.GetNativeObject() != nullptr && format.GetSecondNativeObject() != nullptr) {
        if (!SameFamily(format)) return nullptr;
        if (!format.IsRebuildPending()) return format.GetNativeObject();
    }
    // Frees a stale pair, or a single leftover, before new objects take its place.
    if (format.GetNativeObject() != nullptr || format.GetSecondNativeObject() != nullptr) format.Destroy(TRUE);
    format.SetRebuildPending(FALSE);
    // A format with neither size nor family takes the toolkit's regular font for the painting
    // window; one with either of them set keeps its own values.
    if (format.GetSize() == 0.0f && format.GetFamily().IsEmpty()) {
        LOGFONT logFont{};
        globalUtils.GetRegularFont(PaintingWindow()).GetLogFont(&logFont);
        format.InitFromLogFont(logFont);
    }
    INT style = FontStyleRegular;
    if (format.GetWeight() >= kBoldWeight) style |= FontStyleBold;
    if (format.GetStyle() != 0) style |= FontStyleItalic;
    if (format.IsUnderline()) style |= FontStyleUnderline;
    if (format.IsStrikeOut()) style |= FontStyleStrikeout;
    auto font = std::make_unique<KTGdiPlusFont>();
    // The sign of the size is dropped, since a LOGFONT height may be negative.
    font->font.reset(GdiPlusCreateFont(format.GetFamily(), std::abs(format.GetSize()), style, UnitWorld));
    // Wrapping and clipping are expressed by the absence of a flag. Wrapped and clipped text has
    // 0, unwrapped and unclipped text has both flags, 0x5000.
    const INT flags = format.IsClipText() ? (format.IsWordWrap() ? 0 : kNoWrap)
                                          : (format.IsWordWrap() ? kNoClip : kNoWrap | kNoClip);
    auto* stringFormat = new StringFormat(flags, 0);
    // A constructed object may still have failed inside GDI+, which shows as a null native
    // pointer. The font is freed by its unique_ptr on this return.
    if (stringFormat->Native() == nullptr) {
        delete stringFormat;
        return nullptr;
    }
    // Ownership of both objects passes to the format here, which is why the font is released.
    format.AttachToManager(this, stringFormat, font.release());
    // Must follow the attachment, since UpdateStringFormat finds the string format through the
    // format.
    UpdateStringFormat(format);
    return stringFormat;
}

void CKTGraphicsManagerGdiPlus::DestroyTextFormat(CKTTextFormat& format)
{
    // The format holds untyped pointers, so both objects are cast back to their own types for the
    // right destructor to run.
    delete static_cast<StringFormat*>(format.GetNativeObject());
    delete static_cast<KTGdiPlusFont*>(format.GetSecondNativeObject());
    format.AttachToManager(nullptr, nullptr);
}

void CKTGraphicsManagerGdiPlus::UpdateStringFormat(const CKTTextFormat& format)
{
    auto* stringFormat = static_cast<StringFormat*>(format.GetNativeObject());
    if (stringFormat == nullptr) return;
    // Flags are only cleared here, which turns wrapping or clipping on. Setting them, to turn
    // either off, happens when CreateTextFormat builds the string format.
    INT flags = stringFormat->GetFormatFlags();
    if (format.IsWordWrap()) flags &= ~kNoWrap;
    if (format.IsClipText()) flags &= ~kNoClip;
    stringFormat->SetFormatFlags(flags);
    stringFormat->SetAlignment(Alignment(format.GetTextAlignment()));
    const int vertical = format.GetParagraphAlignment();
    // Values outside 0 to 2 have no counterpart and leave the line alignment as it was.
    if (vertical >= 0 && vertical <= 2) stringFormat->SetLineAlignment(Alignment(vertical));
}

// ---- images ----

Bitmap* CKTGraphicsManagerGdiPlus::LoadResourceBitmap(const CKTImage& image, double& scale)
{
    HINSTANCE module = AfxGetResourceHandle();
    // The id travels as a number inside the name pointer, so it must not be read as a string.
    LPCSTR name = MAKEINTRESOURCE(image.GetResourceId() & kResourceIdMask);
    LPCSTR type = image.GetResourceType();
    if (type == nullptr) {
        // With no type given, the first type that holds the id wins, so a drawing is preferred to
        // a PNG or bitmap with the same id.
        for (LPCSTR candidate : {LPCSTR("SVG"), LPCSTR("PNG"), LPCSTR(RT_BITMAP)}) {
            if (FindResource(module, name, candidate) != nullptr) {
                type = candidate;
                break;
            }
        }
    }
    if (IsSvgType(type)) {
        CKTSVGImageList drawings;
        if (!drawings.LoadFromResource(name, module)) return nullptr;
        // The drawing is rendered at the requested scale, which keeps its edges sharp compared
        // with enlarging finished pixels.
        Bitmap* strip = ConvertAndDelete(drawings.ExportToBitmap(scale, CKTSVGImage::kAlphaBackground),
                                         image.GetBitmapFlag());
        // Tells the caller that the scaling is done; otherwise ResizeAndRecolour would apply it a
        // second time.
        scale = 1.0;
        return strip;
    }
    if (type == nullptr) return nullptr;  // none of the three types holds the id
    CKTToolBarImages list;
    list.SetTransparentColor(COLORREF(-1));
    // The image list finds "PNG" and bitmaps itself; only a named type is handed on.
    if (!list.LoadResource(name, module, FALSE, image.GetResourceType() != nullptr && !IS_INTRESOURCE(type) ? type : nullptr))
        return nullptr;
    // Treats the loaded strip as one picture instead of a row of button images.
    list.UseWholeBitmapAsOneImage();
    // The handle still belongs to the list, so it is converted without being deleted. The scale is
    // left alone on this route, and ResizeAndRecolour applies it later.
    return GdiPlusBitmapFromHBITMAP(list.GetImageWell(), FALSE);
}

Bitmap* CKTGraphicsManagerGdiPlus::LoadSourceBitmap(const CKTImage& image, double& scale)
{
    // The sources are tried in a fixed order: file, icon, bitmap handle, resource. A path that
    // fails to load gives null and does not fall through to the others.
    if (!image.GetPath().IsEmpty()) {
        if (HasSvgExtension(image.GetPath())) {
            CKTSVGImage drawing;
            if (!drawing.LoadFromFile(image.GetPath())) return nullptr;
            Bitmap* bitmap = ConvertAndDelete(
                drawing.ExportToBitmapScaled(scale, CKTSVGImage::kAlphaBackground, 0.0, FALSE), FALSE);
            // As with drawings from resources, the scale is used up by the rendering.
            scale = 1.0;
            return bitmap;
        }
        const std::u16string path = GdiPlusWideText(image.GetPath().GetString());
        auto* bitmap = Bitmap::FromFile(reinterpret_cast<const WCHAR*>(path.c_str()));
        // FromFile can return an object for a file it could not decode; the null native pointer
        // tells the two apart.
        if (bitmap->Native() != nullptr) return bitmap;
        delete bitmap;
        return nullptr;
    }
    if (image.GetIcon() != nullptr) return GdiPlusBitmapFromIcon(image.GetIcon(), TRUE);
    // The handle stays with the image, so it is converted without ConvertAndDelete.
    if (image.GetBitmap() != nullptr) return GdiPlusBitmapFromHBITMAP(image.GetBitmap(), image.GetBitmapFlag());
    return LoadResourceBitmap(image, scale);
}

Bitmap* CKTGraphicsManagerGdiPlus::ResizeAndRecolour(Bitmap* bitmap, const CKTImage& image, double scale)
{
    // Takes over the bitmap and returns either the same one or a replacement, having deleted the
    // original. When a step fails the original comes back, so the result is usable in either case.
    const int width = int(bitmap->GetWidth()), height = int(bitmap->GetHeight());
    CKTSize requested = image.GetRequestedSize();
    // An explicit size takes precedence over the scale. Without one, a 16 by 16 bitmap at scale
    // 1.5 asks for 24 by 24.
    if ((requested.cx == 0.0 || requested.cy == 0.0) && scale != 1.0) requested = CKTSize(width * scale, height * scale);
    const bool sized = requested.cx != 0.0 && requested.cy != 0.0;
    const bool effect = image.GetEffectValue() != CKTImage::kNeutralEffect || !image.GetColorTheme().IsEmpty();
    // Nothing to do when there is no colour effect and the size is absent or already right once
    // fractions are cut.
    if (!effect && (!sized || (int(requested.cx) == width && int(requested.cy) == height))) return bitmap;
    const CSize size = sized ? CSize(int(requested.cx), int(requested.cy)) : CSize(width, height);
    // A requested size below one pixel truncates to 0, and the bitmap is kept as it is.
    if (size.cx <= 0 || size.cy <= 0) return bitmap;
    HBITMAP dib = CKTDrawManager::CreateDibSection32(size, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    // Either of the two may have failed, so the one that succeeded is freed.
    if (dib == nullptr || dc == nullptr) {
        if (dib != nullptr) DeleteObject(dib);
        if (dc != nullptr) DeleteDC(dc);
        return bitmap;
    }
    HGDIOBJ previous = SelectObject(dc, dib);
    {
        // The inner block ends the Graphics object before the bitmap is deselected and the context
        // deleted.
        Graphics graphics(dc);
        graphics.SetPixelOffsetMode(PixelOffsetModeHighQuality);
        // Starts from fully transparent pixels, so the translucent parts of the bitmap are not
        // blended with leftovers.
        graphics.Clear(Color(0));
        // Without a size the copy is one to one, and smoothing could only blur it.
        graphics.SetInterpolationMode(sized ? InterpolationModeHighQualityBilinear : InterpolationModeNearestNeighbor);
        graphics.DrawImage(bitmap, RectF{0, 0, float(size.cx), float(size.cy)}, 0, 0, float(width), float(height),
                           UnitPixel);
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    // The recolouring works on the pixels of the new bitmap in place. If it fails, the resized
    // copy is given up as well.
    if (effect && !ImageFromBitmap(image, dib)) {
        DeleteObject(dib);
        return bitmap;
    }
    Bitmap* resized = GdiPlusBitmapFromHBITMAP(dib, image.GetBitmapFlag());
    DeleteObject(dib);
    if (resized == nullptr) return bitmap;
    // The original goes only now that its replacement exists.
    delete bitmap;
    return resized;
}

LPVOID CKTGraphicsManagerGdiPlus::CreateImage(CKTImage& image)
{
    if (ParentGdiPlus() != nullptr) return ParentGdiPlus()->CreateImage(image);
    if (image.GetNativeObject() != nullptr) return SameFamily(image) ? image.GetNativeObject() : nullptr;
    // An image with no source at all is not an error; it simply has no native object.
    if (image.GetPath().IsEmpty() && image.GetResourceId() == 0 && image.GetIcon() == nullptr &&
        image.GetBitmap() == nullptr)
        return nullptr;
    // The scale is passed by reference to the loader, which resets it to 1 when it has rendered a
    // drawing at that scale. What is left of it goes to ResizeAndRecolour, so the two calls must
    // stay in this order.
    double scale = image.IsScaledWithDpi() ? globalUtils.GetDpiScaleForWindow(PaintingWindow()) : 1.0;
    Bitmap* bitmap = LoadSourceBitmap(image, scale);
    if (bitmap == nullptr) return nullptr;
    bitmap = ResizeAndRecolour(bitmap, image, scale);
    // Stored as an Image pointer, because DestroyImage and GetImageSize cast the untyped pointer
    // back to Image.
    image.AttachToManager(this, static_cast<Image*>(bitmap));
    return static_cast<Image*>(bitmap);
}

void CKTGraphicsManagerGdiPlus::DestroyImage(CKTImage& image)
{
    // Image has a virtual destructor, so deleting a Bitmap through it is complete.
    delete static_cast<Image*>(image.GetNativeObject());
    image.AttachToManager(nullptr, nullptr);
}

CKTSize CKTGraphicsManagerGdiPlus::GetImageSize(const CKTImage& image)
{
    // Realises the image if needed, so the size returned is the one after DPI scaling and any
    // requested size, not that of the source file.
    auto* bitmap = static_cast<Image*>(CreateImage(const_cast<CKTImage&>(image)));
    if (bitmap == nullptr) return CKTSize();
    return CKTSize(bitmap->GetWidth(), bitmap->GetHeight());
}

BOOL CKTGraphicsManagerGdiPlus::CopyImage(const CKTImage& source, CKTImage& destination, const CKTRect& sourceRect)
{
    auto* bitmap = static_cast<Bitmap*>(static_cast<Image*>(CreateImage(const_cast<CKTImage&>(source))));
    if (bitmap == nullptr) return FALSE;
    const double width = bitmap->GetWidth(), height = bitmap->GetHeight();
    CKTRect area(0, width, 0, height);
    // A rectangle without positive width and height stands for the whole image; others are cut to
    // the bitmap, and one that lies wholly outside makes the copy fail.
    if (sourceRect.Width() > 0 && sourceRect.Height() > 0) {
        area = CKTRect(std::max(0.0, sourceRect.left), std::min(width, sourceRect.right),
                       std::max(0.0, sourceRect.top), std::min(height, sourceRect.bottom));
        if (area.IsEmpty()) return FALSE;
    }
    if (IsShadowMode()) area.Offset(GetShadowOffset().x, GetShadowOffset().y);
    Bitmap* copy = bitmap->Clone(RectF{float(area.left), float(area.top), float(area.Width()), float(area.Height())},
                                 bitmap->GetPixelFormat());
    if (copy == nullptr) return FALSE;
    // The destination is emptied only after the clone has succeeded. A failed copy leaves it
    // unchanged, and source and destination may be the same image.
    destination.Destroy(TRUE);
    destination.AttachToManager(this, static_cast<Image*>(copy));
    return TRUE;
}
