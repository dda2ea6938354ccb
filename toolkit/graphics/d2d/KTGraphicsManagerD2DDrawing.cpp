// Lines, rectangles, ellipses, arcs and text of the Direct2D back end, with
// the coordinate conversions every drawing operation shares.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/d2d/D2D1Helper.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGeometryRoutines.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/graphics/d2d/KTGraphicsManagerD2D.h"

namespace {

// Lines whose ends differ by less than this in x or in y count as vertical or horizontal.
constexpr double kNearlyStraight = 0.1;
constexpr double kMarkerWidthRatio = 0.25;
constexpr double kStraightAngle = 180.0;
constexpr double kFullTurn = 360.0;
// Stands for "no limit" as the width or height of a text layout.
constexpr float kLargestFloat = FLT_MAX;
// Room for the name and its terminating null. A longer family name makes GetString fail, and then
// no text format is built.
constexpr UINT32 kFamilyNameLength = 100;

// Puts a coordinate on the middle of a pixel, so that a line one unit wide fills one row instead
// of half of two. Both 10.2 and 10.9 become 10.5. Truncation goes towards zero, so -1.5 becomes
// -0.5.
float Snapped(double value)
{
    return float(std::trunc(float(value))) + 0.5f;
}

double Radians(double degrees)
{
    return degrees * std::numbers::pi / kStraightAngle;
}

// The point of an ellipse at an angle counted counter-clockwise on screen.
CKTPoint PointAtAngle(const CKTEllipse& e, double degrees)
{
    const double t = Radians(degrees), rx = e.radiusX, ry = e.radiusY;
    // The distance from the centre to the curve at the true angle, not at the ellipse's parameter.
    // Radii 20 and 10 at 45 degrees give 200 / 15.81 = 12.65, so the point lies 8.94 away on each
    // axis. Both radii must be positive, which DrawArc checks first.
    const double rho = rx * ry / std::sqrt(std::pow(ry * std::cos(t), 2) + std::pow(rx * std::sin(t), 2));
    // Screen y grows downwards, so the sine is subtracted to make angles count counter-clockwise.
    return CKTPoint(e.centre.x + rho * std::cos(t), e.centre.y - rho * std::sin(t));
}


// The LOGFONT with its face name in UTF-16 (at most 31 characters).
LOGFONTW WideLogFont(const LOGFONT& logFont, const std::u16string& face)
{
    // Zeroed first, which also supplies the null that ends the face name.
    LOGFONTW wide{};
    wide.lfHeight = logFont.lfHeight;
    wide.lfWidth = logFont.lfWidth;
    wide.lfEscapement = logFont.lfEscapement;
    wide.lfOrientation = logFont.lfOrientation;
    wide.lfWeight = logFont.lfWeight;
    wide.lfItalic = logFont.lfItalic;
    wide.lfUnderline = logFont.lfUnderline;
    wide.lfStrikeOut = logFont.lfStrikeOut;
    wide.lfCharSet = logFont.lfCharSet;
    wide.lfOutPrecision = logFont.lfOutPrecision;
    wide.lfClipPrecision = logFont.lfClipPrecision;
    wide.lfQuality = logFont.lfQuality;
    wide.lfPitchAndFamily = logFont.lfPitchAndFamily;
    // Longer names are cut to LF_FACESIZE - 1 characters, so the last element stays null. The cast
    // works because a Windows WCHAR is 16 bits wide, like char16_t.
    std::copy_n(face.begin(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1),
                reinterpret_cast<char16_t*>(wide.lfFaceName));
    return wide;
}

// A LOGFONT height as an em size: a negative one is the em already, a
// positive one a cell height, less what the font's cell adds to its em.
float EmSize(LONG height, IDWriteFont& font)
{
    // A height of -16 gives an em of 16.
    if (height <= 0) return float(-height);
    DWRITE_FONT_METRICS metrics{};
    font.GetMetrics(&metrics);
    const int cell = metrics.ascent + metrics.descent;
    // With 2000 design units per em and ascent plus descent of 2500, a cell height of 20 gives 20
    // * 2000 / 2500 = 16. Metrics without a usable cell or em give 0 and avoid the division.
    return cell > 0 && metrics.designUnitsPerEm > 0 ? float(height) * float(metrics.designUnitsPerEm) / float(cell)
                                                    : 0.0f;
}

}  // namespace

// Converts in two passes, the first measuring and the second writing. The length excludes the
// terminator, so the size of the result is the character count DirectWrite expects. Empty text and
// a failed conversion both give an empty string.
std::u16string CKTGraphicsManagerD2D::WideText(const CString& text)
{
    const int length = text.GetLength();
    // MultiByteToWideChar treats a length of 0 as an error, so empty text never reaches it.
    if (length == 0) return {};
    const int wide = MultiByteToWideChar(CP_THREAD_ACP, 0, text.GetString(), length, nullptr, 0);
    if (wide <= 0) return {};
    std::u16string result(std::size_t(wide), u'\0');
    MultiByteToWideChar(CP_THREAD_ACP, 0, text.GetString(), length, reinterpret_cast<LPWSTR>(result.data()), wide);
    return result;
}

// ---- conversions ----

D2D1_POINT_2F CKTGraphicsManagerD2D::ToPoint(const CKTPoint& point, bool snap) const
{
    // Snapping comes before the shadow shift, so a fractional shadow offset is kept as it is.
    float x = snap ? Snapped(point.x) : float(point.x), y = snap ? Snapped(point.y) : float(point.y);
    // Native geometries are kept unshifted: the shadow pass moves them as a whole.
    if (IsShadowMode() && m_geometryDepth == 0) {
        x += float(GetShadowOffset().x);
        y += float(GetShadowOffset().y);
    }
    return {x, y};
}

// Both corners go through ToPoint, so snapping and the shadow shift apply to them alike. The
// native rectangle is ordered left, top, right, bottom, unlike the toolkit's constructor with
// left, right, top, bottom.
D2D1_RECT_F CKTGraphicsManagerD2D::ToRect(const CKTRect& rect, bool snap) const
{
    const D2D1_POINT_2F topLeft = ToPoint(CKTPoint(rect.left, rect.top), snap);
    const D2D1_POINT_2F bottomRight = ToPoint(CKTPoint(rect.right, rect.bottom), snap);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// The shadow shift moves the centre alone; the radii are the same in both passes.
D2D1_ELLIPSE CKTGraphicsManagerD2D::ToEllipse(const CKTEllipse& ellipse) const
{
    return {ToPoint(ellipse.centre), float(ellipse.radiusX), float(ellipse.radiusY)};
}

D2D1_ROUNDED_RECT CKTGraphicsManagerD2D::ToRoundedRect(const CKTRoundedRect& rect) const
{
    return {ToRect(rect.rect), float(rect.radiusX), float(rect.radiusY)};
}

// ---- lines ----

void CKTGraphicsManagerD2D::DrawLine(const CKTPoint& from, const CKTPoint& to, const CKTBrush& brush, double width,
                                     const CKTStrokeStyle* style)
{
    // Without a current target there is nothing to draw on. The other drawing methods keep the
    // same guard.
    if (m_current == nullptr || brush.IsEmpty()) return;
    // A named object, so it lasts until the method returns and spans the drawing call. As an
    // unnamed temporary it would end on this line.
    const OpacityScope opacity(*this, brush);
    // Drawing may build the native brush and store it in the toolkit brush, hence the cast.
    CKTBrush& b = const_cast<CKTBrush&>(brush);
    // The type is read through Shown so that it describes the same brush CreateBrush uses, which
    // in shadow mode is not the caller's.
    ID2D1Brush* native = PrepareLineBrush(b, from, to, Shown(b).GetGradientType());
    if (native == nullptr) return;
    // Snapping a sloped line would change its angle, so it is limited to nearly straight ones. A
    // line from (10, 5.3) to (90, 5.35) has both ends moved to y 5.5 and becomes level.
    const bool snap =
        SnapStraightLines && (std::abs(from.x - to.x) < kNearlyStraight || std::abs(from.y - to.y) < kNearlyStraight);
    m_current->DrawLine(ToPoint(from, snap), ToPoint(to, snap), native, float(width), GetNativeStrokeStyle(style, width));
}

void CKTGraphicsManagerD2D::DrawLines(const CKTPointsArray& points, const CKTBrush& brush, double width,
                                      const CKTStrokeStyle* style)
{
    if (m_current == nullptr || brush.IsEmpty() || points.GetSize() < 2) return;
    const OpacityScope opacity(*this, brush);
    auto* native = static_cast<ID2D1Brush*>(CreateBrush(const_cast<CKTBrush&>(brush)));
    if (native == nullptr) return;
    // Fetched once ahead of the loop, as brush and style are the same for the whole polyline.
    ID2D1StrokeStyle* stroke = GetNativeStrokeStyle(style, width);
    // Each pair of neighbours is a separate line, so the style's caps apply to each segment and
    // its line join finds no corner to work on.
    for (INT_PTR i = 1; i < points.GetSize(); ++i)
        m_current->DrawLine(ToPoint(points[i - 1]), ToPoint(points[i]), native, float(width), stroke);
}

void CKTGraphicsManagerD2D::DrawCrossMarkers(const CKTPointsArray& points, const CKTBrush& brush, double halfSize)
{
    if (m_current == nullptr || brush.IsEmpty() || points.GetSize() == 0) return;
    const OpacityScope opacity(*this, brush);
    auto* native = static_cast<ID2D1Brush*>(CreateBrush(const_cast<CKTBrush&>(brush)));
    if (native == nullptr) return;
    // The arms thicken with the marker: a half size of 8 gives a width of 2, and sizes of 4 or
    // less stay at 1.
    const float width = float(std::max(1.0, halfSize * kMarkerWidthRatio));
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        const CKTPoint& p = points[i];
        // The horizontal arm is drawn first, then the vertical one, each reaching halfSize to both
        // sides of the point.
        m_current->DrawLine(ToPoint(CKTPoint(p.x - halfSize, p.y)), ToPoint(CKTPoint(p.x + halfSize, p.y)), native,
                            width, nullptr);
        m_current->DrawLine(ToPoint(CKTPoint(p.x, p.y - halfSize)), ToPoint(CKTPoint(p.x, p.y + halfSize)), native,
                            width, nullptr);
    }
}

// ---- rectangles and ellipses ----

void CKTGraphicsManagerD2D::DrawRectangle(const CKTRect& rect, const CKTBrush& brush, double width,
                                          const CKTStrokeStyle* style)
{
    if (m_current == nullptr || brush.IsEmpty()) return;
    const OpacityScope opacity(*this, brush);
    CKTBrush& b = const_cast<CKTBrush&>(brush);
    ID2D1Brush* native = PrepareBrush(b, rect, Shown(b).GetGradientType());
    if (native == nullptr) return;
    // The outline can be snapped for crisp edges, while FillRectangle converts its rectangle
    // unsnapped.
    const D2D1_RECT_F shape = ToRect(rect, SnapRectangles != 0);
    m_current->DrawRectangle(&shape, native, float(width), GetNativeStrokeStyle(style, width));
}

void CKTGraphicsManagerD2D::FillRectangle(const CKTRect& rect, const CKTBrush& brush)
{
    if (m_current == nullptr || brush.IsEmpty()) return;
    const OpacityScope opacity(*this, brush);
    CKTBrush& b = const_cast<CKTBrush&>(brush);
    // A bevel is made of several native brushes, which a single fill call cannot show, so it takes
    // its own route. The opacity scope above stays open around that call.
    if (Shown(b).GetGradientType() == CKTBrush::kBevel) {
        DrawBeveledRectangle(rect, b, b.GetBevelWidth(), FALSE);
        return;
    }
    ID2D1Brush* native = PrepareBrush(b, rect, Shown(b).GetGradientType());
    if (native == nullptr) return;
    const D2D1_RECT_F shape = ToRect(rect);
    m_current->FillRectangle(&shape, native);
}

void CKTGraphicsManagerD2D::DrawRoundedRectangle(const CKTRoundedRect& rect, const CKTBrush& brush, double width,
                                                 const CKTStrokeStyle* style)
{
    if (m_current == nullptr || brush.IsEmpty()) return;
    const OpacityScope opacity(*this, brush);
    CKTBrush& b = const_cast<CKTBrush&>(brush);
    // The gradient is laid over the plain rectangle; the rounded corners play no part in it.
    ID2D1Brush* native = PrepareBrush(b, rect.rect, Shown(b).GetGradientType());
    if (native == nullptr) return;
    const D2D1_ROUNDED_RECT shape = ToRoundedRect(rect);
    m_current->DrawRoundedRectangle(&shape, native, float(width), GetNativeStrokeStyle(style, width));
}

void CKTGraphicsManagerD2D::FillRoundedRectangle(const CKTRoundedRect& rect, const CKTBrush& brush)
{
    if (m_current == nullptr || brush.IsEmpty()) return;
    const OpacityScope opacity(*this, brush);
    CKTBrush& b = const_cast<CKTBrush&>(brush);
    ID2D1Brush* native = PrepareBrush(b, rect.rect, Shown(b).GetGradientType());
    if (native == nullptr) return;
    const D2D1_ROUNDED_RECT shape = ToRoundedRect(rect);
    m_current->FillRoundedRectangle(&shape, native);
    // A bevel gets a second, smaller fill on top of the first, which leaves a rim of 3 units
    // showing.
    if (Shown(b).GetGradientType() != CKTBrush::kBevel) return;
    // Read after PrepareBrush, since that call creates the native objects. When this one is
    // missing, the first fill stands alone.
    auto* third = static_cast<ID2D1Brush*>(Shown(b).GetThirdNativeObject());
    if (third == nullptr) return;
    const CKTRect inner(rect.rect.left + 3, rect.rect.right - 3, rect.rect.top + 3, rect.rect.bottom - 3);
    // The highlight was created as a diagonal brush, but any linear gradient accepts a new line,
    // so here it runs from top to bottom. The type is passed explicitly because the brush's own is
    // bevel.
    SetGradientGeometry(third, inner, CKTBrush::kTopToBottom);
    // The corner radii shrink by half the inset: an outer radius of 8 becomes 6.5.
    const D2D1_ROUNDED_RECT innerShape = ToRoundedRect({inner, rect.radiusX - 1.5, rect.radiusY - 1.5});
    m_current->FillRoundedRectangle(&innerShape, third);
}

void CKTGraphicsManagerD2D::DrawEllipse(const CKTEllipse& ellipse, const CKTBrush& brush, double width,
                                        const CKTStrokeStyle* style)
{
    // An ellipse with a zero or negative radius is skipped before any brush is touched.
    if (m_current == nullptr || brush.IsEmpty() || ellipse.radiusX <= 0 || ellipse.radiusY <= 0) return;
    const OpacityScope opacity(*this, brush);
    CKTBrush& b = const_cast<CKTBrush&>(brush);
    // The bounding box serves to place the brush; its arguments run left, right, top, bottom.
    const CKTRect bounds(ellipse.centre.x - ellipse.radiusX, ellipse.centre.x + ellipse.radiusX,
                         ellipse.centre.y - ellipse.radiusY, ellipse.centre.y + ellipse.radiusY);
    ID2D1Brush* native = PrepareBrush(b, bounds, Shown(b).GetGradientType());
    if (native == nullptr) return;
    const D2D1_ELLIPSE shape = ToEllipse(ellipse);
    m_current->DrawEllipse(&shape, native, float(width), GetNativeStrokeStyle(style, width));
}

void CKTGraphicsManagerD2D::FillEllipse(const CKTEllipse& ellipse, const CKTBrush& brush)
{
    if (m_current == nullptr || brush.IsEmpty() || ellipse.radiusX <= 0 || ellipse.radiusY <= 0) return;
    const OpacityScope opacity(*this, brush);
    CKTBrush& b = const_cast<CKTBrush&>(brush);
    const CKTRect bounds(ellipse.centre.x - ellipse.radiusX, ellipse.centre.x + ellipse.radiusX,
                         ellipse.centre.y - ellipse.radiusY, ellipse.centre.y + ellipse.radiusY);
    if (Shown(b).GetGradientType() != CKTBrush::kBevel) {
        ID2D1Brush* native = PrepareBrush(b, bounds, Shown(b).GetGradientType());
        if (native == nullptr) return;
        const D2D1_ELLIPSE shape = ToEllipse(ellipse);
        m_current->FillEllipse(&shape, native);
        return;
    }
    // This call must come before the third object is read, because it fills all three slots of a
    // bevel brush.
    auto* first = static_cast<ID2D1Brush*>(CreateBrush(b));
    auto* third = static_cast<ID2D1Brush*>(Shown(b).GetThirdNativeObject());
    if (first == nullptr || third == nullptr) return;
    SetGradientGeometry(third, bounds, CKTBrush::kTopToBottom);
    const D2D1_ELLIPSE outer = ToEllipse(ellipse);
    // The larger ellipse goes first and the smaller one covers its middle. In the other order the
    // larger would hide the inner face.
    m_current->FillEllipse(&outer, third);
    // The rim is a twentieth of the smaller radius, the same on all sides: radii of 100 and 60
    // give 3, and so an inner ellipse of 97 by 57.
    const double r = std::min(ellipse.radiusX, ellipse.radiusY) * 0.05;
    const CKTEllipse innerEllipse{ellipse.centre, ellipse.radiusX - r, ellipse.radiusY - r};
    const CKTRect innerBounds(bounds.left + r, bounds.right - r, bounds.top + r, bounds.bottom - r);
    // Placed on the inner bounds, so the gradient's full range falls within the visible face.
    SetGradientGeometry(first, innerBounds, CKTBrush::kTopToBottom);
    const D2D1_ELLIPSE inner = ToEllipse(innerEllipse);
    m_current->FillEllipse(&inner, first);
}

// ---- arcs ----

// A temporary open path of one arc, stroked with the brush.
void CKTGraphicsManagerD2D::DrawArcPath(const D2D1_POINT_2F& from, const D2D1_POINT_2F& to, const CKTSize& radii,
                                        BOOL clockwise, BOOL largeArc, const CKTBrush& brush, double width,
                                        const CKTStrokeStyle* style)
{
    // The points arrive already converted, with any shadow shift in them. The factory is needed
    // here because Direct2D has no arc call on the target, so a path must be built.
    if (m_current == nullptr || brush.IsEmpty() || GetFactory() == nullptr) return;
    ID2D1PathGeometry* path = nullptr;
    if (GetFactory()->CreatePathGeometry(&path) < 0 || path == nullptr) return;
    ID2D1GeometrySink* sink = nullptr;
    if (path->Open(&sink) >= 0 && sink != nullptr) {
        sink->BeginFigure(from, D2D1_FIGURE_BEGIN_FILLED);
        // Two points and two radii allow up to four arcs; the direction and the size flag together
        // choose one. The 0 is the rotation of the ellipse's axes.
        const D2D1_ARC_SEGMENT arc{to, {float(radii.cx), float(radii.cy)}, 0.0f,
                                   clockwise ? D2D1_SWEEP_DIRECTION_CLOCKWISE : D2D1_SWEEP_DIRECTION_COUNTER_CLOCKWISE,
                                   largeArc ? D2D1_ARC_SIZE_LARGE : D2D1_ARC_SIZE_SMALL};
        sink->AddArc(&arc);
        // An open end keeps the chord between the two points from being stroked.
        sink->EndFigure(D2D1_FIGURE_END_OPEN);
        // A path can be measured and drawn once its sink is closed, so this has to precede
        // GetBounds and DrawGeometry.
        sink->Close();
        sink->Release();
        const OpacityScope opacity(*this, brush);
        CKTBrush& b = const_cast<CKTBrush&>(brush);
        D2D1_RECT_F box{};
        // The box is that of the arc itself, without the stroke's width. The brush is placed on it
        // rather than on the whole ellipse.
        path->GetBounds(nullptr, &box);
        ID2D1Brush* native = PrepareBrush(b, CKTRect(box.left, box.right, box.top, box.bottom), Shown(b).GetGradientType());
        if (native != nullptr) m_current->DrawGeometry(path, native, float(width), GetNativeStrokeStyle(style, width));
    }
    // Reached also when the sink could not be opened, so the path is released on both routes.
    path->Release();
}

void CKTGraphicsManagerD2D::DrawArc(const CKTPoint& from, const CKTPoint& to, const CKTSize& radii, BOOL clockwise,
                                    BOOL largeArc, const CKTBrush& brush, double width, const CKTStrokeStyle* style)
{
    DrawArcPath(ToPoint(from), ToPoint(to), radii, clockwise, largeArc, brush, width, style);
}

void CKTGraphicsManagerD2D::DrawArc(const CKTEllipse& ellipse, double startAngle, double finishAngle, BOOL clockwise,
                                    const CKTBrush& brush, double width, const CKTStrokeStyle* style)
{
    if (ellipse.radiusX <= 0 || ellipse.radiusY <= 0 || brush.IsEmpty()) return;
    // Both angles are brought to a common range first, as the sweep below assumes that they differ
    // by less than a full turn.
    const double a = NormalizeAngleDeg(startAngle), b = NormalizeAngleDeg(finishAngle);
    // Angles grow counter-clockwise, so a clockwise arc runs towards smaller ones. From 10 to 350
    // degrees the clockwise sweep is 360 - 340 = 20, and the counter-clockwise one is 340.
    const double sweep = clockwise ? (a >= b ? a - b : kFullTurn - (b - a)) : (b > a ? b - a : kFullTurn - (a - b));
    // A sweep above 180 degrees needs the large arc. At exactly 180 both sizes are half an
    // ellipse, and the direction alone decides.
    DrawArcPath(ToPoint(PointAtAngle(ellipse, a)), ToPoint(PointAtAngle(ellipse, b)),
                CKTSize(ellipse.radiusX, ellipse.radiusY), clockwise, sweep > kStraightAngle ? TRUE : FALSE, brush,
                width, style);
}

// ---- text ----

void CKTGraphicsManagerD2D::DrawText(const CString& text, const CKTRect& rect, const CKTTextFormat& given,
                                     const CKTBrush& givenBrush)
{
    if (m_current == nullptr || text.IsEmpty()) return;
    CKTTextFormat& format = const_cast<CKTTextFormat&>(given);
    // The native format is kept in the toolkit format and shared between calls, so alignment and
    // wrapping are set anew for each drawing, and a temporary change to it must be undone.
    auto* native = static_cast<IDWriteTextFormat*>(CreateTextFormat(format));
    if (native == nullptr) return;
    // An empty brush becomes a fully transparent one, so the rest of the method has a brush to
    // work with.
    CKTBrush transparent(CKTColor(0, 0, 0, 0), 0.0);
    CKTBrush& brush = givenBrush.IsEmpty() ? transparent : const_cast<CKTBrush&>(givenBrush);
    const OpacityScope opacity(*this, brush);
    // The anchor is the point a turned text rotates about. It starts in the middle, and each
    // alignment below moves it to the matching edge, so text aligned left and bottom turns about
    // the lower left corner.
    D2D1_POINT_2F anchor{float((rect.left + rect.right) / 2), float((rect.top + rect.bottom) / 2)};
    switch (format.GetTextAlignment()) {
    case 0: native->SetTextAlignment(DWRITE_TEXT_ALIGNMENT_LEADING), anchor.x = float(rect.left); break;
    case 1: native->SetTextAlignment(DWRITE_TEXT_ALIGNMENT_TRAILING), anchor.x = float(rect.right); break;
    case 2: native->SetTextAlignment(DWRITE_TEXT_ALIGNMENT_CENTER); break;
    // An unknown value leaves the native alignment as the last use set it.
    default: break;
    }
    bool spacingChanged = false;
    DWRITE_LINE_SPACING_METHOD method = DWRITE_LINE_SPACING_METHOD_DEFAULT;
    FLOAT spacing = 0, baseline = 0;
    switch (format.GetParagraphAlignment()) {
    case 1:
        // To sit on the baseline, a line's own height must not lift the text off the bottom edge,
        // so uniform spacing of zero height is used. That would lay wrapped lines on top of each
        // other, hence the condition on word wrap.
        if (!format.IsWordWrap() && format.GetAngle() == 0.0 && format.IsBottomOnBaseline()) {
            // The old spacing is saved here and put back at the end, as the format outlives this
            // call.
            native->GetLineSpacing(&method, &spacing, &baseline);
            native->SetLineSpacing(DWRITE_LINE_SPACING_METHOD_UNIFORM, 0.0f, baseline);
            spacingChanged = true;
        }
        native->SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT_FAR);
        anchor.y = float(rect.bottom);
        break;
    case 2: native->SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT_CENTER); break;
    case 0: native->SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT_NEAR), anchor.y = float(rect.top); break;
    default: break;
    }
    native->SetWordWrapping(format.IsWordWrap() ? DWRITE_WORD_WRAPPING_WRAP : DWRITE_WORD_WRAPPING_NO_WRAP);
    // A null result does not end the method: the drawing is skipped, but the transform and spacing
    // below are still restored.
    ID2D1Brush* nativeBrush = PrepareBrush(brush, rect, Shown(brush).GetGradientType());
    D2D1_DRAW_TEXT_OPTIONS options = format.IsClipText() ? D2D1_DRAW_TEXT_OPTIONS_CLIP : D2D1_DRAW_TEXT_OPTIONS_NONE;
    D2D1_MATRIX_3X2_F saved{};
    const bool turned = format.GetAngle() != 0.0;
    if (turned) {
        // The turn acts inside the transform in force (a view box, a DPI scale).
        m_current->GetTransform(&saved);
        const D2D1_MATRIX_3X2_F combined = Multiply(MakeRotationMatrix(float(Radians(-format.GetAngle())), anchor), saved);
        m_current->SetTransform(&combined);
        // Turned text is drawn without clipping, whatever the format asks for.
        options = D2D1_DRAW_TEXT_OPTIONS_NONE;
    }
    // Held in a local variable, because the calls below use pointers into it.
    const std::u16string wide = WideText(text);
    if (nativeBrush != nullptr) {
        const D2D1_RECT_F box = ToRect(rect);
        // Plain text takes the direct call. Underline, strikeout and the ellipsis can be set on a
        // text layout alone, so they take the longer route.
        if (!format.IsUnderline() && !format.IsStrikeOut() && !format.HasEllipsis()) {
            m_current->DrawText(reinterpret_cast<const WCHAR*>(wide.c_str()), UINT32(wide.size()), native, &box,
                                nativeBrush, options, DWRITE_MEASURING_MODE_NATURAL);
        } else if (GetWriteFactory() != nullptr) {
            IDWriteTextLayout* layout = nullptr;
            if (GetWriteFactory()->CreateTextLayout(reinterpret_cast<const WCHAR*>(wide.c_str()), UINT32(wide.size()),
                                                    native, float(rect.Width()), float(rect.Height()), &layout) >= 0 &&
                layout != nullptr) {
                // The range covers the whole text, so the decorations apply from the first
                // character to the last.
                const DWRITE_TEXT_RANGE all{0, UINT32(wide.size())};
                layout->SetUnderline(format.IsUnderline(), all);
                layout->SetStrikethrough(format.IsStrikeOut(), all);
                IDWriteInlineObject* sign = nullptr;
                if (format.HasEllipsis() && GetWriteFactory()->CreateEllipsisTrimmingSign(layout, &sign) >= 0) {
                    // Trimming happens at any character, and the two zeros mean that no delimiter
                    // is looked for.
                    const DWRITE_TRIMMING trimming{DWRITE_TRIMMING_GRANULARITY_CHARACTER, 0, 0};
                    layout->SetTrimming(&trimming, sign);
                }
                // The origin comes from the converted box, so the text includes the shadow shift.
                m_current->DrawTextLayout({box.left, box.top}, layout, nativeBrush, options);
                // The layout keeps its own reference to the sign. The pointer is still null when
                // no ellipsis was asked for.
                if (sign != nullptr) sign->Release();
                layout->Release();
            }
        }
    }
    // Put back after the drawing, or whatever is drawn next would be turned as well.
    if (turned) m_current->SetTransform(&saved);
    if (spacingChanged) native->SetLineSpacing(method, spacing, baseline);
}

CKTSize CKTGraphicsManagerD2D::GetTextSize(const CString& text, const CKTTextFormat& given, double wrapWidth,
                                           BOOL ignoreRotation)
{
    CKTTextFormat& format = const_cast<CKTTextFormat&>(given);
    // Wrapping at a width of zero has no meaningful result, so it gives an empty size, as do empty
    // text and a missing factory.
    if (GetWriteFactory() == nullptr || text.IsEmpty() || (format.IsWordWrap() && wrapWidth == 0.0)) return {};
    auto* native = static_cast<IDWriteTextFormat*>(CreateTextFormat(format));
    if (native == nullptr) return {};
    const std::u16string wide = WideText(text);
    IDWriteTextLayout* layout = nullptr;
    // Unwrapped text is measured with no limit on its width, so wrapWidth has no effect on it.
    if (GetWriteFactory()->CreateTextLayout(reinterpret_cast<const WCHAR*>(wide.c_str()), UINT32(wide.size()), native,
                                            format.IsWordWrap() ? float(wrapWidth) : kLargestFloat, kLargestFloat,
                                            &layout) < 0 ||
        layout == nullptr)
        return {};
    DWRITE_TEXT_METRICS metrics{};
    layout->GetMetrics(&metrics);
    // The metrics are a copy, so the layout can go before they are read.
    layout->Release();
    // DirectWrite reports the width with and without trailing spaces; the setting chooses which
    // one callers see.
    CKTSize size(MeasureTrailingWhitespace ? metrics.widthIncludingTrailingWhitespace : metrics.width, metrics.height);
    // For a turned text the size is that of the upright box around it, unless the caller wants the
    // unturned size.
    if (!ignoreRotation) size = GetRotatedBoundsSize(format.GetAngle(), size);
    return size;
}

// Returns the native format kept in the toolkit format, building it on first use or after a change
// marked it for rebuilding. The toolkit format owns the reference.
LPVOID CKTGraphicsManagerD2D::CreateTextFormat(CKTTextFormat& format)
{
    if (CKTGraphicsManagerD2D* parent = ParentD2D()) return parent->CreateTextFormat(format);
    if (format.GetNativeObject() != nullptr) {
        // Checked before the rebuild flag, so a format attached under another root is left alone
        // even when it is out of date.
        if (!IsSameRootManager(format.GetManager())) return nullptr;
        if (!format.IsRebuildPending()) return format.GetNativeObject();
        // The old native object must go before a new one is attached, or its reference would be
        // lost.
        format.Destroy(TRUE);
    }
    // Cleared before building, so the next call can return the kept object instead of making
    // another.
    format.SetRebuildPending(FALSE);
    // Both must be missing for the regular font to step in; a format with just a size or just a
    // family keeps what it has.
    const bool unset = format.GetSize() == 0.0f && format.GetFamily().IsEmpty();
    if (UseGdiFontFamily) {
        // The family GDI would pick for the format (or the regular font).
        LOGFONT logFont{};
        if (unset) globalUtils.GetRegularFont(PaintingWindow()).GetLogFont(&logFont);
        else format.ToLogFont(logFont);
        IDWriteTextFormat* native = CreateTextFormatFromLogFont(logFont, format.GetLocale());
        // A failed build attaches null, so a later call tries again.
        format.AttachToManager(this, native);
        return native;
    }
    if (GetWriteFactory() == nullptr) return nullptr;
    if (unset) {
        LOGFONT logFont{};
        globalUtils.GetRegularFont(PaintingWindow()).GetLogFont(&logFont);
        // Here the regular font is written into the format itself, whereas the branch above passes
        // it on in a local record.
        format.InitFromLogFont(logFont);
    }
    const std::u16string family = WideText(format.GetFamily()), locale = WideText(format.GetLocale());
    // Style 1 is oblique and 2 italic; any other number gives the upright face.
    const DWRITE_FONT_STYLE style = format.GetStyle() == 1   ? DWRITE_FONT_STYLE_OBLIQUE
                                    : format.GetStyle() == 2 ? DWRITE_FONT_STYLE_ITALIC
                                                             : DWRITE_FONT_STYLE_NORMAL;
    IDWriteTextFormat* native = nullptr;
    // The null selects the system font collection. A negative size is used by its magnitude, since
    // DirectWrite needs a positive one.
    if (GetWriteFactory()->CreateTextFormat(reinterpret_cast<const WCHAR*>(family.c_str()), nullptr,
                                            DWRITE_FONT_WEIGHT(format.GetWeight()), style, DWRITE_FONT_STRETCH_NORMAL,
                                            std::abs(format.GetSize()), reinterpret_cast<const WCHAR*>(locale.c_str()),
                                            &native) < 0)
        native = nullptr;
    format.AttachToManager(this, native);
    return native;
}

// Asks GDI's rules for the font that matches the LOGFONT, then builds a text format from that
// font's family, weight and style. The caller receives the reference, and null if any step fails.
IDWriteTextFormat* CKTGraphicsManagerD2D::CreateTextFormatFromLogFont(const LOGFONT& logFont, const CString& locale)
{
    IDWriteFactory* write = GetWriteFactory();
    // A reference to the manager's own pointer, so the object fetched below is kept for later
    // calls.
    IDWriteGdiInterop*& interop = GdiInterop();
    if (write == nullptr || (interop == nullptr && (write->GetGdiInterop(&interop) < 0 || interop == nullptr))) {
        // Resets the kept pointer, so the next call asks for it again.
        interop = nullptr;
        return nullptr;
    }
    const LOGFONTW wide = WideLogFont(logFont, WideText(CString(logFont.lfFaceName)));
    IDWriteFont* font = nullptr;
    IDWriteFontFamily* family = nullptr;
    IDWriteLocalizedStrings* names = nullptr;
    IDWriteTextFormat* native = nullptr;
    WCHAR name[kFamilyNameLength] = {};
    // Each step needs the object from the one before, and the chain stops at the first failure.
    // The releases below then free whatever was obtained by that point.
    if (interop->CreateFontFromLOGFONT(&wide, &font) >= 0 && font != nullptr && font->GetFontFamily(&family) >= 0 &&
        family != nullptr && family->GetFamilyNames(&names) >= 0 && names != nullptr &&
        names->GetString(0, name, kFamilyNameLength) >= 0) {
        const std::u16string wideLocale = WideText(locale);
        // Weight and style come from the font that was found, which may differ from those
        // requested.
        if (write->CreateTextFormat(name, nullptr, font->GetWeight(), font->GetStyle(), DWRITE_FONT_STRETCH_NORMAL,
                                    EmSize(logFont.lfHeight, *font), reinterpret_cast<const WCHAR*>(wideLocale.c_str()),
                                    &native) < 0)
            native = nullptr;
    }
    // The text format keeps the name and not these objects, so they are released on success and
    // failure alike.
    if (names != nullptr) names->Release();
    if (family != nullptr) family->Release();
    if (font != nullptr) font->Release();
    return native;
}

// Counterpart of CreateTextFormat, also used when a format is rebuilt. The links are cleared even
// if there was no native object.
void CKTGraphicsManagerD2D::DestroyTextFormat(CKTTextFormat& format)
{
    if (GetWriteFactory() != nullptr && format.GetNativeObject() != nullptr)
        static_cast<IDWriteTextFormat*>(format.GetNativeObject())->Release();
    format.AttachToManager(nullptr, nullptr);
}
