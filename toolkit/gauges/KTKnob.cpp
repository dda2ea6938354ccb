/*
 * Turns a circular gauge into an interactive knob whose marker is pointer 0. SetPointer installs
 * the marker and keeps it first, a rotate gesture turns its value into an angle and back into a
 * new value, and CreatePointerPoints supplies its outline as a dot, bar or arrow. Colour themes
 * load a circular style and then derive the marker's brushes from it. Scale labels can be frames
 * of one image strip, for which the frame width is the switch: while it is zero, the base class
 * measures and draws text.
 */
#include "toolkit/gauges/KTKnob.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/KTGesture.h"
#include "toolkit/core/KTGeometryRoutines.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTGraphicsManager.h"

IMPLEMENT_DYNCREATE(CKTKnob, CKTCircularGaugeImpl)

namespace {

constexpr double kKnobPi = 3.14159265358979323846;
constexpr int kKnobGradient = 2;
constexpr int kKnobFaceGradient = 3;

CKTColor Rgb(int r, int g, int b)
{
    return CKTColor(r / 255.0, g / 255.0, b / 255.0);
}

// Goes through a temporary brush, so the colour passed in is not altered.
CKTColor Darker(const CKTColor& color, double ratio)
{
    CKTBrush brush(color);
    brush.MakeDarker(ratio);
    return brush.GetColor();
}

}  // namespace

CKTKnob::CKTKnob()
{
    m_bIsInteractive = TRUE;
    m_nFrameSize = 2;
    m_bLabelsOutside = TRUE;
    m_bOuterScaleLayout = TRUE;
    m_dblCapSize = 0.0;
    SetColorTheme(1);
    SetPointer(CKTKnobPointer());
}

double CKTKnob::GetMeanRatio() const
{
    return m_sizeScaleRatio.cx == m_sizeScaleRatio.cy ? m_sizeScaleRatio.cx
                                                      : (m_sizeScaleRatio.cx + m_sizeScaleRatio.cy) / 2.0;
}

void CKTKnob::SetPointer(const CKTKnobPointer& pointer, BOOL redraw)
{
    const CKTGaugeScaleObject* scale = CKTGaugeImpl::GetScale(0);
    if (scale == nullptr) return;
    // Taken before the old marker is deleted, so that exchanging the marker keeps the knob's
    // value; without a pointer the scale's start is used.
    const double value = GetPointersCount() > 0 ? GetValue(0) : scale->m_dblStart;
    if (GetPointersCount() > 0) DeleteDataObjectAt(0, TRUE);
    auto* marker = new CKTKnobPointer;
    // The caller's pointer is only a template. Its scale and value come along in the copy and must
    // be overwritten after it, not before.
    marker->CopyFrom(pointer);
    marker->m_nScale = 0;
    marker->SetValue(value);
    const int index = AddData(marker);
    marker->AttachTo(this);
    // Gives the new marker as many colour themes as the knob has.
    marker->SetColorThemesCount(GetColorThemesCount());
    // Rotation and the next SetPointer both address index 0. When other pointers exist, the marker
    // is added behind them, say at 2, and its entry has to move to the front.
    if (index > 0) {
        // The marker is the first pointer.
        m_arData.RemoveAt(index);
        m_arData.InsertAt(0, marker);
    }
    SetDirty(TRUE, redraw);
}

void CKTKnob::SetColorTheme(int theme)
{
    // Must come first: it loads the style's brushes, and everything below reads or replaces them.
    m_Colors.LoadStyle(theme);
    const CKTBrush face = m_Colors.m_brFill;
    const CKTColor c1 = face.GetColor();
    const double opacity = face.GetOpacity();
    // The default marker uses the face's two colours in swapped order, with the face's opacity;
    // several of the themes below replace it.
    m_Colors.m_brPointerFill = CKTBrush(face.GetGradientColor(), c1, kKnobGradient, opacity);
    const CKTColor white(1, 1, 1);
    const CKTColor gray = Rgb(128, 128, 128);
    switch (theme) {
    case 2:
        m_Colors.m_brPointerFill = CKTBrush(white, Darker(c1, 0.05), kKnobGradient, opacity);
        m_Colors.m_brPointerOutline = m_Colors.m_brFrameOutline;
        break;
    case 3:
        m_Colors.m_brPointerFill = CKTBrush(gray, c1, kKnobGradient, opacity);
        m_Colors.m_brFill = CKTBrush(Rgb(47, 79, 79), gray, kKnobFaceGradient, 1.0);
        m_Colors.m_brText = CKTBrush(gray);
        m_Colors.m_brTickMarkOutline = CKTBrush(gray);
        break;
    case 4:
        // The face is replaced before the marker is derived, so the Darker call below works on
        // this new colour and not on c1.
        m_Colors.m_brFill = CKTBrush(Rgb(250, 235, 215), white, kKnobFaceGradient, 1.0);
        m_Colors.m_brPointerOutline = m_Colors.m_brFrameOutline;
        m_Colors.m_brPointerFill = CKTBrush(white, Darker(m_Colors.m_brFill.GetColor(), 0.05), kKnobGradient, 1.0);
        break;
    case CKTCircularGaugeColors::VisualManager:
        // The enabled state is read only at this moment, so a change of it shows in these brushes
        // after the theme is set again.
        if (m_bIsEnabled) {
            CKTBrush lighter(m_Colors.m_brPointerOutline.GetColor());
            lighter.MakeLighter(0.2);
            m_Colors.m_brPointerFill = lighter;
        } else {
            m_Colors.m_brPointerOutline.Desaturate(1.0);
        }
        break;
    default: break;
    }
    SetDirty(TRUE, FALSE);
}

// frame.cx is the width of one label in the strip, and 0 selects text labels. A frame.cy of 0
// means that the height is taken from the image when a label is first measured or drawn.
void CKTKnob::SetLabelImage(const CKTImage& image, const CKTSize& frame, const CKTSize& margin, BOOL scaleForDpi)
{
    m_Image = image;
    m_sizeLabelImage = frame;
    m_sizeLabelMargin = margin;
    m_bScaleLabelImage = scaleForDpi;
    SetDirty(TRUE, FALSE);
}

void CKTKnob::CopyFrom(const CKTBaseVisualObject& source)
{
    CKTCircularGaugeImpl::CopyFrom(source);
    const auto* knob = dynamic_cast<const CKTKnob*>(&source);
    if (knob == nullptr || knob == this) return;
    m_Image.Destroy(TRUE);
    m_Image = knob->m_Image;
    m_sizeLabelImage = knob->m_sizeLabelImage;
    m_sizeLabelMargin = knob->m_sizeLabelMargin;
}

BOOL CKTKnob::GetGestureConfig(CKTGestureConfig& config)
{
    config.EnableRotate(TRUE);
    config.EnablePan(FALSE, 0);
    config.EnableZoom(FALSE);
    return TRUE;
}

// The value under the turned angle, when the angle stays on the scale.
BOOL CKTKnob::OnGestureEventRotate(const CKTPoint&, double angle)
{
    // The turn is added to the marker's present angle in degrees. A turn that leaves the scale is
    // refused, not clamped, and one that yields the same value returns FALSE without setting
    // anything.
    double current = 0.0;
    if (GetPointer(0) == nullptr || !ValueToAngle(GetValue(0), current, 0)) return FALSE;
    double value = 0.0;
    if (!AngleToValue(current + angle, value, 0) || value == GetValue(0)) return FALSE;
    return SetValue(value, 0, 0, TRUE);
}

void CKTKnob::OnChangeVisualManager()
{
    // Fixed styles do not depend on the look. For the others the explicit Redraw is needed because
    // SetColorTheme only marks the knob dirty.
    if (!m_Colors.IsVisualManagerTheme()) return;
    SetColorTheme(CKTCircularGaugeColors::VisualManager);
    Redraw();
}

void CKTKnob::OnDpiChanged(UINT dpi)
{
    // Kept before the base call, which may change m_nDPI, because the factor below is new DPI over
    // old.
    const int old = m_nDPI;
    CKTCircularGaugeImpl::OnDpiChanged(dpi);
    if (m_Image.IsEmpty() || old <= 0) return;
    CKTSize size = m_Image.GetRequestedSize();
    BITMAP bitmap{};
    // Without a complete requested size the bitmap's own pixel size is the starting point.
    if ((size.cx == 0.0 || size.cy == 0.0) && m_Image.GetBitmap() != nullptr &&
        ::GetObject(m_Image.GetBitmap(), sizeof bitmap, &bitmap) != 0)
        size = CKTSize(bitmap.bmWidth, bitmap.bmHeight);
    if (size.cx == 0.0 || size.cy == 0.0) return;
    // The cast prevents an integer division, which would turn 144 / 96 into 1 instead of 1.5.
    const double factor = static_cast<double>(dpi) / old;
    m_Image.SetRequestedSize(CKTSize(size.cx * factor, size.cy * factor));
    // The frame must grow with the strip or the frame borders would drift: a strip of 200 with
    // frames of 20 becomes 300 with frames of 30, still ten labels.
    m_sizeLabelImage = CKTSize(m_sizeLabelImage.cx * factor, m_sizeLabelImage.cy * factor);
    m_sizeLabelMargin = CKTSize(m_sizeLabelMargin.cx * factor, m_sizeLabelMargin.cy * factor);
    SetDirty(TRUE, TRUE);
}

void CKTKnob::LoadLabelImageSize(CKTGraphicsManager* gm)
{
    if (gm == nullptr) return;
    CKTSize size = gm->GetImageSize(m_Image);
    if (m_bScaleLabelImage) {
        size = CKTSize(std::trunc(size.cx), std::trunc(size.cy));
        size = CKTSize(ScaleForDpi(size.cx), ScaleForDpi(size.cy));
        m_Image.SetRequestedSize(size);
        // With per-monitor awareness this scaling is done once, and OnDpiChanged carries the size
        // through later changes.
        if (globalData.IsPerMonitorDpiAware()) m_bScaleLabelImage = FALSE;
    }
    // Only the height is taken, as the image's width spans all the frames. Once it is nonzero the
    // callers do not load it again.
    m_sizeLabelImage.cy = size.cy;
}

CKTSize CKTKnob::GetTickMarkLabelSize(CKTGraphicsManager* gm, const CString& text, const CKTTextFormat& format)
{
    if (m_sizeLabelImage.cx == 0.0) return CKTCircularGaugeImpl::GetTickMarkLabelSize(gm, text, format);
    if (m_sizeLabelImage.cy == 0.0) LoadLabelImageSize(gm);
    const double s = GetMeanRatio();
    // The margin counts on both sides: a frame of 20 with margin 2 at ratio 1.5 needs (4 + 20) *
    // 1.5 = 36.
    return CKTSize((2.0 * m_sizeLabelMargin.cx + m_sizeLabelImage.cx) * s,
                   (2.0 * m_sizeLabelMargin.cy + m_sizeLabelImage.cy) * s);
}

// Frame i of the strip is label i; a frame beyond the strip draws nothing.
void CKTKnob::OnDrawTickMarkTextLabel(CKTGraphicsManager* gm, const CKTTextFormat& format, const CKTRect& rect,
                                      const CString& text, double value, int scale, const CKTBrush& brush)
{
    if (m_sizeLabelImage.cx == 0.0) {
        CKTCircularGaugeImpl::OnDrawTickMarkTextLabel(gm, format, rect, text, value, scale, brush);
        return;
    }
    if (gm == nullptr) return;
    if (m_sizeLabelImage.cy == 0.0) LoadLabelImageSize(gm);
    const CKTSize strip = gm->GetImageSize(m_Image);
    const double sourceLeft = m_nLabelCounter * m_sizeLabelImage.cx;
    // With a strip of 100 and frames of 20, counters 0 to 4 are drawn; counter 5 would need 120
    // and is skipped.
    if (m_nLabelCounter < 0 || sourceLeft + m_sizeLabelImage.cx > strip.cx) return;
    const CKTSize drawn(m_sizeLabelImage.cx * m_sizeScaleRatio.cx, m_sizeLabelImage.cy * m_sizeScaleRatio.cy);
    double angle = 0.0;
    // Moves the label outwards by up to half its width: fully to the right at 0 degrees, not at
    // all at 90, fully to the left at 180. A value without an angle gets no shift.
    const double shift = ValueToAngle(value, angle, scale) ? std::cos(angle * kKnobPi / 180.0) * drawn.cx * 0.5 : 0.0;
    // Centres the frame in the rectangle; a frame larger than the rectangle starts at its left or
    // top edge instead of before it.
    const CKTPoint topLeft(rect.left + std::max(0.0, (rect.Width() - drawn.cx) / 2.0) + shift,
                           rect.top + std::max(0.0, (rect.Height() - drawn.cy) / 2.0));
    gm->DrawImage(m_Image, topLeft, drawn, 1.0, 1,
                  CKTRect(sourceLeft, sourceLeft + m_sizeLabelImage.cx, 0.0, m_sizeLabelImage.cy));
}

// A scale without extent keeps its start angle: no point is ever NaN.
void CKTKnob::CreatePointerPoints(double radius, CKTPointsArray& points, int index, BOOL shadow)
{
    // Other kinds of pointer, and an index without an object, fall through to the base class's
    // shapes.
    const auto* marker = dynamic_cast<const CKTKnobPointer*>(GetDataObject(index));
    if (marker == nullptr) {
        CKTCircularGaugeImpl::CreatePointerPoints(radius, points, index, shadow);
        return;
    }
    const CKTCircularGaugeScale* scale = GetScale(marker->m_nScale);
    if (scale == nullptr || m_rect.Width() == 0.0 || m_rect.Height() == 0.0) return;
    // Only the arrow has a shadow; for the dot and the bar the array is left as it came.
    if (shadow && marker->m_nStyle != CKTKnobPointer::kArrow) return;
    const double f = GetMeanRatio();
    const double v = marker->GetDrawnValue();
    const double span = scale->m_dblFinish - scale->m_dblStart;
    double degrees = scale->m_dblStartAngle;
    // Linear between the two angles: for a scale of 0 to 100 running from 210 to -30 degrees, the
    // value 25 gives 210 - 240 * 0.25 = 150.
    if (span != 0.0) degrees -= (scale->m_dblStartAngle - scale->m_dblFinishAngle) * (v - scale->m_dblStart) / span;
    const double t = NormalizeAngleRad(degrees * kKnobPi / 180.0);
    CKTPoint centre = m_rect.CenterPoint();
    if (shadow) centre += CKTPoint(2.0 * m_sizeScaleRatio.cx, 2.0 * m_sizeScaleRatio.cy);
    // d points from the centre towards the value; the sine is negated because y grows downwards on
    // the screen. p is d turned a quarter clockwise: at 90 degrees d points up and p points right.
    const CKTPoint d(std::cos(t), -std::sin(t));
    const CKTPoint p(std::cos(t - kKnobPi / 2.0), -std::sin(t - kKnobPi / 2.0));
    // Used as a fraction of the radius, held between 0.5 and 1.
    double inner = std::min(ScaleForDpi(marker->m_dblOffsetFromCenter), 1.0);
    if (inner < 0.5) inner = 0.5;
    // Limited to a tenth of the radius, so 10 at radius 100. A result of 0 asks for the default of
    // the style below. The inner max keeps the upper bound from falling below 0, which std::clamp
    // does not allow.
    double half = std::clamp(ScaleForDpi(marker->m_dblWidth), 0.0, std::max(0.0, radius / 10.0));
    switch (marker->m_nStyle) {
    case CKTKnobPointer::kDot:
        // At radius 100 and ratio 1 the default is 12.5, which puts the dot's centre 81.5 from the
        // knob's centre.
        if (half == 0.0) half = std::max(2.0 * f, radius * 0.125);
        points.Add(centre + d * (radius - 6.0 * f - half));
        // This second point is not a position; it carries the dot's radius in both coordinates.
        points.Add(CKTPoint(half, half));
        return;
    case CKTKnobPointer::kBar: {
        if (half == 0.0) half = 2.0 * f;
        const CKTPoint in = centre + d * (inner * radius);
        const CKTPoint out = centre + d * (radius - 4.0 * f);
        points.Add(in - p * half);
        // The corners follow the outline in order, along the inner edge and back along the outer
        // one; another order would cross the sides.
        points.Add(in + p * half);
        points.Add(out + p * half);
        points.Add(out - p * half);
        return;
    }
    case CKTKnobPointer::kArrow: {
        const double reach = radius - 0.2 * f;
        // The arrow runs through the centre: its tail lies 0.9 of reach behind it and, at a length
        // of 1.9, its tip lies exactly reach in front.
        const CKTPoint tail = centre - d * (0.9 * reach);
        if (half == 0.0) half = reach / 3.0;
        // For the arrow the width so far is the full shaft, so it is halved here: at reach 99.8
        // the default of about 33.3 becomes 16.6 on each side.
        half /= 2.0;
        const CKTPoint tip = tail + d * (1.9 * reach);
        // A shaft this thin is given as a line of two points instead of an outline of five.
        if (half < 1.0) {
            points.Add(tail);
            points.Add(tip);
            return;
        }
        // The tapering end is as long as the shaft is wide, but at least 10 units times the ratio:
        // half 5 gives 10, half 16.6 gives 33.2.
        const double head = std::max(2.0 * half, 10.0 * f);
        const CKTPoint neck = tail + d * (1.9 * reach - head);
        points.Add(tail + p * half);
        points.Add(tail - p * half);
        points.Add(neck - p * half);
        points.Add(neck + p * half);
        points.Add(tip);
        return;
    }
    // An unknown style adds no points.
    default: return;
    }
}
