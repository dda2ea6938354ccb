/*
 * Implements the graphics manager interface by writing lines of text instead of rendering, so
 * tests can compare what was drawn. Shapes and text drawn with a brush pass through Resolve, which
 * refuses work outside BeginDraw and EndDraw, chooses the given or the shadow brush and describes
 * it; Shift then applies the shadow offset and Add stores the line. Native objects are mere
 * addresses of elements in m_natives, handed out by Native and detached by DestroyNative. A DC
 * must be bound before BeginDraw, which otherwise returns FALSE.
 */
#include "RecordingGraphicsManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/core/KTTextFormat.h"

namespace {

// %g keeps six significant digits and drops trailing zeros, so 12.0 prints as 12 and 1234567 as
// 1.23457e+06. Values that differ only beyond that look equal in the log.
std::string Num(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Alpha is added only when it is not exactly 1: opaque red reads #FF0000, half transparent red
// #FF0000/0.5.
std::string DescribeColor(const CKTColor& color)
{
    if (color.IsEmpty()) return "none";
    const COLORREF c = color.ToColorRef();
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return color.a == 1.0 ? std::string(text) : std::string(text) + "/" + Num(color.a);
}

// The order of the tests matters: an image wins over gradient stops, and stops win over the plain
// gradient type. Two stops with gradient type 1 read like stops1[#FF0000@0 #0000FF@1].
std::string DescribeFill(const CKTBrush& brush)
{
    if (!brush.GetImage().IsEmpty()) return "image";
    if (!brush.GetGradientStops().empty()) {
        std::string text = "stops" + std::to_string(brush.GetGradientType()) + "[";
        for (const CKTBrushGradientStop& stop : brush.GetGradientStops())
            text += DescribeColor(stop.color) + "@" + Num(stop.position) + " ";
        // Overwrites the space left after the last stop; the list is known to be non-empty here.
        text.back() = ']';
        return text;
    }
    if (brush.GetGradientType() == CKTBrush::kSolid) return "solid(" + DescribeColor(brush.GetColor()) + ")";
    return "gradient" + std::to_string(brush.GetGradientType()) + "(" + DescribeColor(brush.GetColor()) + "," +
           DescribeColor(brush.GetGradientColor()) + ")";
}

}  // namespace

std::string RecordingGraphicsManager::DescribeRounded(const CKTRoundedRect& rect) const
{
    return Describe(Shift(rect.rect)) + " r=" + Num(rect.radiusX) + "," + Num(rect.radiusY);
}

// Gives no text at all when no bounds are set, so the ordinary fill lines stay free of a suffix.
std::string RecordingGraphicsManager::DescribeFillBounds() const
{
    return GetFillBounds().IsNull() ? std::string() : " in" + Describe(GetFillBounds());
}

std::string RecordingGraphicsManager::DescribeEllipse(const CKTEllipse& ellipse) const
{
    return Describe(Shift(ellipse.centre)) + " r=" + Num(ellipse.radiusX) + "," + Num(ellipse.radiusY);
}

// Resources are released here because virtual calls still reach this class's overrides and the log
// still exists. In the base destructor neither would be true.
RecordingGraphicsManager::~RecordingGraphicsManager()
{
    ReleaseResources(FALSE);
}

// Shows the brush's own opacity, whereas Resolve also multiplies in the manager's.
std::string RecordingGraphicsManager::Describe(const CKTBrush& brush)
{
    return DescribeFill(brush) + " o=" + Num(brush.GetOpacity());
}

std::string RecordingGraphicsManager::Describe(const CKTPoint& point)
{
    return "(" + Num(point.x) + "," + Num(point.y) + ")";
}

// Printed as left,top right,bottom, which is not the order of the CKTRect constructor: that takes
// left, right, top, bottom.
std::string RecordingGraphicsManager::Describe(const CKTRect& rect)
{
    return "[" + Num(rect.left) + "," + Num(rect.top) + " " + Num(rect.right) + "," + Num(rect.bottom) + "]";
}

// The address of the new element serves as the native object, so m_natives must be a container
// whose push_back leaves older elements where they are.
void RecordingGraphicsManager::AttachNative(CKTGraphicsResource& resource)
{
    m_natives.push_back(static_cast<int>(m_natives.size()));
    resource.AttachToManager(this, &m_natives.back());
}

// Only the link is cut; the element stays in m_natives, so its address is not given to a later
// resource.
void RecordingGraphicsManager::DestroyNative(CKTGraphicsResource& resource, const char* what)
{
    Add(std::string("Destroy") + what);
    resource.AttachToManager(nullptr, nullptr);
}

// Keeps an existing native object if its owner is the expected manager, and attaches a new one
// otherwise. For a manager with a parent the expected owner is the parent, so objects the parent
// already made are shared, not made again.
LPVOID RecordingGraphicsManager::Native(CKTGraphicsResource& resource)
{
    if (resource.GetNativeObject() == nullptr || resource.GetManager() != (GetParentManager() ? GetParentManager() : this))
        AttachNative(resource);
    return resource.GetNativeObject();
}

// Returns the lines added since the previous call. Nothing is erased, only m_taken moves: with 5
// lines and m_taken at 3, two lines come back and m_taken becomes 5. CountOf therefore still sees
// the whole log.
std::vector<std::string> RecordingGraphicsManager::TakeLog()
{
    std::vector<std::string> taken(m_log.begin() + static_cast<std::ptrdiff_t>(m_taken), m_log.end());
    m_taken = m_log.size();
    return taken;
}

// Matches by prefix, so "DrawLine" counts DrawLines entries too; "DrawLine " with the space does
// not.
int RecordingGraphicsManager::CountOf(const std::string& prefix) const
{
    int count = 0;
    for (const std::string& line : m_log)
        if (line.starts_with(prefix)) ++count;
    return count;
}

void RecordingGraphicsManager::Add(std::string line)
{
    m_log.push_back(std::move(line));
}

// On false the description is left alone and the caller must log nothing. That happens outside
// BeginDraw and EndDraw, or when the brush in effect is empty; in shadow mode that is the shadow
// brush, whatever the caller passed.
bool RecordingGraphicsManager::Resolve(const CKTBrush& brush, std::string& description)
{
    if (!m_drawing) return false;
    const CKTBrush& used = IsShadowMode() ? GetShadowBrush() : brush;
    if (used.IsEmpty()) return false;
    // The caller's brush can be passed even in shadow mode, as CreateBrush switches to the shadow
    // brush itself. The cast is needed because attaching a native object changes the resource.
    CreateBrush(const_cast<CKTBrush&>(brush));
    // A negative manager opacity means none is set and counts as 1. A brush at 0.5 under a manager
    // at 0.5 logs o=0.25; under a manager at -1 it logs o=0.5.
    const double opacity = used.GetOpacity() * (GetOpacity() >= 0.0 ? GetOpacity() : 1.0);
    description = DescribeFill(used) + " o=" + Num(opacity);
    return true;
}

CKTPoint RecordingGraphicsManager::Shift(const CKTPoint& point) const
{
    if (!IsShadowMode()) return point;
    return CKTPoint(point.x + GetShadowOffset().x, point.y + GetShadowOffset().y, point.z);
}

// Moves the corner and rebuilds the rectangle from its width and height, so the size is kept: [0,0
// 10,20] with an offset of 3,3 becomes [3,3 13,23].
CKTRect RecordingGraphicsManager::Shift(const CKTRect& rect) const
{
    const CKTPoint topLeft = Shift(rect.TopLeft());
    return CKTRect(topLeft.x, topLeft.x + rect.Width(), topLeft.y, topLeft.y + rect.Height());
}

// The three digits after caps are the start, end and dash cap, in that order. Without a style the
// text ends in solid and no native style is created.
std::string RecordingGraphicsManager::Stroke(double width, const CKTStrokeStyle* style)
{
    std::string text = " w=" + Num(width);
    if (style == nullptr) return text + " solid";
    CreateStrokeStyle(const_cast<CKTStrokeStyle&>(*style));
    return text + " dash" + std::to_string(style->GetDashStyle()) + " caps" + std::to_string(style->GetStartCap()) +
           std::to_string(style->GetEndCap()) + std::to_string(style->GetDashCap());
}

// Names the geometry by its runtime class and shifted bounds only, so two outlines of one class
// with equal bounds read the same.
std::string RecordingGraphicsManager::DescribeGeometry(const CKTGeometry& geometry)
{
    CreateGeometry(const_cast<CKTGeometry&>(geometry));
    CKTRect bounds;
    GetGeometryBounds(geometry, bounds);
    return std::string(geometry.GetRuntimeClass()->m_lpszClassName) + Describe(Shift(bounds));
}

CKTGraphicsManager* RecordingGraphicsManager::CreateOffscreenManager(const CKTRect& rect, CKTImage* image)
{
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!(rect.Width() > 0) || !(rect.Height() > 0) || !m_bound) return nullptr;
    auto* offscreen = new RecordingGraphicsManager(rect, image);
    offscreen->SetBackEndType(GetBackEndType());
    offscreen->InheritFrom(*this);
    // Set by hand because no DC is bound to the new manager and BeginDraw would otherwise return
    // FALSE. The caller receives it already drawing.
    offscreen->m_bound = TRUE;
    offscreen->BeginDraw();
    return offscreen;
}

void RecordingGraphicsManager::BindDC(CDC* dc, const CRect&)
{
    BindDC(dc, TRUE);
}

void RecordingGraphicsManager::BindDC(CDC* dc, BOOL)
{
    m_bound = dc != nullptr ? TRUE : FALSE;
    Add(m_bound ? "BindDC" : "BindDC none");
}

BOOL RecordingGraphicsManager::BeginDraw()
{
    if (!m_bound) return FALSE;
    m_drawing = TRUE;
    Add("BeginDraw");
    return TRUE;
}

void RecordingGraphicsManager::EndDraw()
{
    if (!m_drawing) return;
    // Drops a clip left open, so it does not carry over into the next drawing; its line comes
    // before EndDraw in the log.
    if (m_clipped) ReleaseClipArea();
    m_drawing = FALSE;
    Add("EndDraw");
    // Gives the finished offscreen image a new native object. CopyImage needs one on its source,
    // so the image can be copied from after this.
    if (GetOffscreenImage() != nullptr) AttachNative(*GetOffscreenImage());
}

void RecordingGraphicsManager::Clear(const CKTColor& color)
{
    // There is no brush to resolve, so the drawing state is checked here.
    if (m_drawing) Add("Clear " + DescribeColor(ResolveClearColor(color)));
}

void RecordingGraphicsManager::DrawLine(const CKTPoint& from, const CKTPoint& to, const CKTBrush& brush, double width,
                                        const CKTStrokeStyle* style)
{
    std::string fill;
    if (Resolve(brush, fill)) Add("DrawLine " + Describe(Shift(from)) + "-" + Describe(Shift(to)) + " " + fill + Stroke(width, style));
}

void RecordingGraphicsManager::DrawLines(const CKTPointsArray& points, const CKTBrush& brush, double width,
                                         const CKTStrokeStyle* style)
{
    std::string fill;
    // Fewer than two points make no line. They are rejected before Resolve, so no native brush is
    // created for them.
    if (points.GetSize() < 2 || !Resolve(brush, fill)) return;
    std::string line = "DrawLines";
    for (INT_PTR i = 0; i < points.GetSize(); ++i) line += " " + Describe(Shift(points[i]));
    Add(line + " " + fill + Stroke(width, style));
}

void RecordingGraphicsManager::DrawCrossMarkers(const CKTPointsArray& points, const CKTBrush& brush, double halfSize)
{
    std::string fill;
    if (!Resolve(brush, fill)) return;
    // Logs one line per point. The line width is a quarter of the half size but at least 1: a half
    // size of 8 gives 2, and 2 gives 1.
    for (INT_PTR i = 0; i < points.GetSize(); ++i)
        Add("CrossMarker " + Describe(Shift(points[i])) + " half=" + Num(halfSize) + " " + fill +
            " w=" + Num(std::max(1.0, halfSize * 0.25)));
}

void RecordingGraphicsManager::DrawRectangle(const CKTRect& rect, const CKTBrush& brush, double width,
                                             const CKTStrokeStyle* style)
{
    std::string fill;
    if (Resolve(brush, fill)) Add("DrawRectangle " + Describe(Shift(rect)) + " " + fill + Stroke(width, style));
}

void RecordingGraphicsManager::FillRectangle(const CKTRect& rect, const CKTBrush& brush)
{
    std::string fill;
    if (Resolve(brush, fill)) Add("FillRectangle " + Describe(Shift(rect)) + " " + fill);
}

void RecordingGraphicsManager::DrawRoundedRectangle(const CKTRoundedRect& rect, const CKTBrush& brush, double width,
                                                    const CKTStrokeStyle* style)
{
    std::string fill;
    if (Resolve(brush, fill))
        Add("DrawRoundedRectangle " + DescribeRounded(rect) + " " + fill + Stroke(width, style));
}

void RecordingGraphicsManager::FillRoundedRectangle(const CKTRoundedRect& rect, const CKTBrush& brush)
{
    std::string fill;
    if (Resolve(brush, fill))
        Add("FillRoundedRectangle " + DescribeRounded(rect) + " " + fill);
}

void RecordingGraphicsManager::DrawEllipse(const CKTEllipse& ellipse, const CKTBrush& brush, double width,
                                           const CKTStrokeStyle* style)
{
    std::string fill;
    if (Resolve(brush, fill))
        Add("DrawEllipse " + DescribeEllipse(ellipse) + " " + fill + Stroke(width, style));
}

void RecordingGraphicsManager::FillEllipse(const CKTEllipse& ellipse, const CKTBrush& brush)
{
    std::string fill;
    if (Resolve(brush, fill))
        Add("FillEllipse " + DescribeEllipse(ellipse) + " " + fill + DescribeFillBounds());
}

// The end points move with the shadow offset, while the radii are lengths and stay as given.
void RecordingGraphicsManager::DrawArc(const CKTPoint& from, const CKTPoint& to, const CKTSize& radii, BOOL clockwise,
                                       BOOL largeArc, const CKTBrush& brush, double width, const CKTStrokeStyle* style)
{
    std::string fill;
    if (Resolve(brush, fill))
        Add("DrawArc " + Describe(Shift(from)) + "-" + Describe(Shift(to)) + " r=" + Num(radii.cx) + "," +
            Num(radii.cy) + (clockwise ? " cw" : " ccw") + (largeArc ? " large " : " small ") + fill +
            Stroke(width, style));
}

void RecordingGraphicsManager::DrawArc(const CKTEllipse& ellipse, double startAngle, double finishAngle,
                                       BOOL clockwise, const CKTBrush& brush, double width,
                                       const CKTStrokeStyle* style)
{
    std::string fill;
    if (Resolve(brush, fill))
        Add("DrawArc " + DescribeEllipse(ellipse) + " " + Num(startAngle) + ".." + Num(finishAngle) + (clockwise ? " cw " : " ccw ") +
            fill + Stroke(width, style));
}

void RecordingGraphicsManager::DrawGeometry(const CKTGeometry& geometry, const CKTBrush& brush, double width,
                                            const CKTStrokeStyle* style)
{
    std::string fill;
    if (Resolve(brush, fill)) Add("DrawGeometry " + DescribeGeometry(geometry) + " " + fill + Stroke(width, style));
}

void RecordingGraphicsManager::FillGeometry(const CKTGeometry& geometry, const CKTBrush& brush)
{
    std::string fill;
    if (Resolve(brush, fill)) Add("FillGeometry " + DescribeGeometry(geometry) + " " + fill + DescribeFillBounds());
}

void RecordingGraphicsManager::DrawImage(const CKTImage& image, const CKTPoint& topLeft, const CKTSize& size,
                                         double opacity, int interpolation, const CKTRect& source)
{
    // An image has no brush, so Resolve is not used: shadow mode moves the image but does not
    // change the logged opacity, and the manager's opacity is not multiplied in.
    if (!m_drawing || image.IsEmpty()) return;
    CreateImage(const_cast<CKTImage&>(image));
    const CKTSize own = GetImageSize(image);
    // A zero in either dimension selects the image's own size for both: asking for 0x20 with a
    // 16x16 image logs 16x16.
    const CKTSize drawn(size.cx == 0 || size.cy == 0 ? own : size);
    // The source rectangle is not shifted, as it lies in the image and not on the drawing surface.
    Add("DrawImage " + Describe(Shift(topLeft)) + " " + Num(drawn.cx) + "x" + Num(drawn.cy) + " o=" + Num(opacity) +
        " i=" + std::to_string(interpolation) + " src=" + (source.IsNull() ? "all" : Describe(source)));
}

void RecordingGraphicsManager::DrawText(const CString& text, const CKTRect& rect, const CKTTextFormat& format,
                                        const CKTBrush& brush)
{
    std::string fill;
    if (!Resolve(brush, fill)) return;
    CreateTextFormat(const_cast<CKTTextFormat&>(format));
    Add("DrawText \"" + std::string(static_cast<LPCSTR>(text)) + "\" " + Describe(Shift(rect)) + " " +
        std::string(static_cast<LPCSTR>(format.GetFamily())) + " " + Num(format.GetSize()) + " " + fill);
}

CKTSize RecordingGraphicsManager::GetTextSize(const CString& text, const CKTTextFormat& format, double wrapWidth,
                                              BOOL ignoreRotation)
{
    // Every character is half the font size wide, lines are the size tall.
    constexpr double kDefaultSize = 12.0;
    // Wrapping at width 0 gives an empty size; going on would divide by zero below.
    if (format.IsWordWrap() && wrapWidth == 0.0) return CKTSize();
    // Sizes taken from a LOGFONT may be negative, so the magnitude is used; 0 stands for the
    // default of 12.
    const double height = format.GetSize() != 0.0f ? std::fabs(format.GetSize()) : kDefaultSize;
    double width = text.GetLength() * height / 2.0;
    double lines = 1.0;
    // Lines are estimated from the total width, without looking for word breaks. Five characters
    // at size 12 are 30 wide; with a wrap width of 20 that is ceil(1.5) = 2 lines, so the result
    // is 20 by 24.
    if (format.IsWordWrap() && width > wrapWidth) {
        lines = std::ceil(width / wrapWidth);
        width = wrapWidth;
    }
    const CKTSize size(width, lines * height);
    return ignoreRotation ? size : GetRotatedBoundsSize(format.GetAngle(), size);
}

void RecordingGraphicsManager::SetClipArea(const CKTGeometry& geometry, int combineMode)
{
    // A flag and not a depth: one ReleaseClipArea clears it however many areas were set.
    m_clipped = TRUE;
    Add("SetClipArea " + DescribeGeometry(geometry) + " mode=" + std::to_string(combineMode));
}

void RecordingGraphicsManager::ReleaseClipArea()
{
    m_clipped = FALSE;
    Add("ReleaseClipArea");
}

// The transform is not recorded, so a test cannot see it in the log.
void RecordingGraphicsManager::PushLayer(const CKTGeometry& mask, double opacity, const CKTTransformMatrix&)
{
    Add("PushLayer " + DescribeGeometry(mask) + " o=" + Num(opacity));
}

void RecordingGraphicsManager::PushLayer(const CKTGeometry& mask, const CKTBrush& opacityBrush,
                                         const CKTTransformMatrix&)
{
    Add("PushLayer " + DescribeGeometry(mask) + " " + Describe(opacityBrush));
}

void RecordingGraphicsManager::PopLayer()
{
    Add("PopLayer");
}

void RecordingGraphicsManager::CombineGeometry(CKTGeometry& result, const CKTGeometry& first,
                                               const CKTGeometry& second, int combineMode)
{
    // No combined outline is worked out. The log names the operands and mode, and result merely
    // receives a native object.
    Add("CombineGeometry " + DescribeGeometry(first) + " " + DescribeGeometry(second) + " mode=" +
        std::to_string(combineMode));
    CreateGeometry(result);
}

void RecordingGraphicsManager::GetGeometryBounds(const CKTGeometry& geometry, CKTRect& bounds)
{
    // Reset first, so a geometry without points leaves empty bounds and not the caller's old
    // values.
    bounds = CKTRect();
    KTFlattenedOutline outline;
    if (!geometry.GetFlattenedPoints(outline) || outline.points.empty()) return;
    // Starts from the first point; starting from zeros would stretch the bounds of (10,10) and
    // (20,30) to the origin.
    bounds = CKTRect(outline.points[0].x, outline.points[0].x, outline.points[0].y, outline.points[0].y);
    for (const POINT& p : outline.points) {
        bounds.left = std::min<double>(bounds.left, p.x);
        bounds.right = std::max<double>(bounds.right, p.x);
        bounds.top = std::min<double>(bounds.top, p.y);
        bounds.bottom = std::max<double>(bounds.bottom, p.y);
    }
}

LPVOID RecordingGraphicsManager::CreateGeometry(CKTGeometry& geometry)
{
    return Native(geometry);
}

void RecordingGraphicsManager::DestroyGeometry(CKTGeometry& geometry)
{
    DestroyNative(geometry, "Geometry");
}

LPVOID RecordingGraphicsManager::CreateTextFormat(CKTTextFormat& format)
{
    return Native(format);
}

void RecordingGraphicsManager::DestroyTextFormat(CKTTextFormat& format)
{
    DestroyNative(format, "TextFormat");
}

// In shadow mode the argument is ignored and the shadow brush's native object is returned, which
// is what lets Resolve pass either brush.
LPVOID RecordingGraphicsManager::CreateBrush(CKTBrush& brush)
{
    if (IsShadowMode()) return Native(const_cast<CKTBrush&>(GetShadowBrush()));
    return Native(brush);
}

void RecordingGraphicsManager::DestroyBrush(CKTBrush& brush)
{
    DestroyNative(brush, "Brush");
}

BOOL RecordingGraphicsManager::SetBrushOpacity(CKTBrush& brush)
{
    Add("SetBrushOpacity " + Num(brush.GetOpacity()));
    return TRUE;
}

LPVOID RecordingGraphicsManager::CreateImage(CKTImage& image)
{
    return Native(image);
}

void RecordingGraphicsManager::DestroyImage(CKTImage& image)
{
    DestroyNative(image, "Image");
}

// The icon is asked first, then the bitmap. The requested size is the fallback when there is
// neither, or when GetObject cannot read the bitmap.
CKTSize RecordingGraphicsManager::GetImageSize(const CKTImage& image)
{
    if (image.GetIcon() != nullptr) return CKTSize(image.GetIconSize().cx, image.GetIconSize().cy);
    BITMAP bm{};
    if (image.GetBitmap() != nullptr && GetObject(image.GetBitmap(), sizeof bm, &bm) != 0)
        return CKTSize(bm.bmWidth, bm.bmHeight);
    return image.GetRequestedSize();
}

BOOL RecordingGraphicsManager::CopyImage(const CKTImage& source, CKTImage& destination, const CKTRect& sourceRect)
{
    // A source without a native object has nothing to copy; FALSE is returned and no line is
    // logged.
    if (source.GetNativeObject() == nullptr) return FALSE;
    Add("CopyImage " + std::string(sourceRect.IsNull() ? "all" : Describe(sourceRect)));
    AttachNative(destination);
    return TRUE;
}

LPVOID RecordingGraphicsManager::CreateStrokeStyle(CKTStrokeStyle& style)
{
    return Native(style);
}

void RecordingGraphicsManager::DestroyStrokeStyle(CKTStrokeStyle& style)
{
    DestroyNative(style, "StrokeStyle");
}
