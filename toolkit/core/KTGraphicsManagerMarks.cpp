// Bevelled rectangles, arrow caps, quadrangles and the check box and radio
// button marks of the graphics manager, built from primitives.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTCompoundDrawing.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTStrokeStyle.h"

using namespace kt_compound;

namespace {

// Limits for the automatic bevel: a shorter side of 120 gives 120 / 15 = 8 steps, one of 30 gives
// 2 and is raised to 3, and one of 300 gives 20 and is cut to 10.
constexpr int kAutoBevelDivisor = 15;
constexpr int kMinAutoBevel = 3;
constexpr int kMaxAutoBevel = 10;
constexpr double kBevelDarkening = 0.2;
constexpr double kBevelLightening = 0.23;
constexpr double kBevelBottomDarkening = 0.1;
constexpr double kBevelSideDarkening = 1.0 / 15.0;
constexpr double kNotchDepth = 0.75;
// Below this size neither mark is drawn. The limit also keeps the radio button's dot from getting
// a negative radius: at size 4 it is 2 - 2 = 0.
constexpr int kMinMarkSize = 4;
constexpr int kMarkWidthDivisor = 10;
constexpr double kCheckInsetPerWidth = 2.5;
constexpr double kRadioInsetPerWidth = 2.0;
constexpr int kRoundCap = 2;
constexpr float kMarkMiterLimit = 10.0f;

CKTColor Darker(CKTColor color, double ratio)
{
    color.MakeDarker(ratio);
    return color;
}

CKTColor Lighter(CKTColor color, double ratio)
{
    color.MakeLighter(ratio);
    return color;
}

// Takes the sides as left, top, right, bottom, while CKTRect wants left, right, top, bottom;
// mixing up the two orders still compiles.
void FillStrip(CKTGraphicsManager& manager, double left, double top, double right, double bottom,
               const CKTBrush& brush)
{
    manager.FillRectangle(CKTRect(left, right, top, bottom), brush);
}

// The tip of an arrow cap and the direction of its line.
struct CapFrame {
    CKTPoint tip;
    double direction = 0.0;
};

CapFrame MakeCapFrame(const CKTPoint& from, const CKTPoint& to, double size, int placement)
{
    CapFrame frame;
    // A level line gets exactly 0 or -pi, so the result does not hang on the sign of a zero passed
    // to atan2. Coinciding points land here too and give direction 0, a cap along the positive x
    // axis.
    if (to.y == from.y)
        frame.direction = to.x < from.x ? -std::numbers::pi : 0.0;
    else
        frame.direction = std::atan2(to.y - from.y, to.x - from.x);
    // Moves the tip past the end of the line: for a line ending at x = 100 with direction 0 and
    // size 10, placement 1 puts the tip at 105 and placement 2 at 110. Other values leave it on
    // the end point.
    double advance = 0.0;
    if (placement == 1) advance = size / 2.0;
    if (placement == 2) advance = size;
    frame.tip = CKTPoint(to.x + advance * std::cos(frame.direction), to.y + advance * std::sin(frame.direction), to.z);
    return frame;
}

// The two corners of a cap; FALSE when the angle gives the legs no length.
bool CapCorners(const CapFrame& frame, double size, double angle, CKTPoint& first, CKTPoint& second)
{
    // The leg length takes the sine of the plain quotient angle / 180, as
    // stored diagrams were drawn with it.
    const double sine = std::sin(angle / 180.0);
    if (sine == 0.0) return false;
    const double leg = size / sine;
    // angle turns the legs away from the line's direction, one to either side, so values above 90
    // put the corners behind the tip. With size 10 and angle 150 the sine is about 0.74 and the
    // leg 13.5, which places the corners 11.7 behind the tip and 6.8 to either side of the line.
    const double half = angle * std::numbers::pi / 180.0;
    first = frame.tip + CKTPoint(leg * std::cos(frame.direction - half), leg * std::sin(frame.direction - half));
    second = frame.tip + CKTPoint(leg * std::cos(frame.direction + half), leg * std::sin(frame.direction + half));
    // A sine close to 0 stretches the legs far beyond size, so checked arguments alone do not make
    // the corners drawable.
    return IsDrawablePoint(first) && IsDrawablePoint(second);
}

bool AreDrawableCapArguments(const CKTPoint& from, const CKTPoint& to, double size, double angle, double width)
{
    return IsDrawablePoint(from) && IsDrawablePoint(to) && AreDrawable({size, angle, width});
}

// The square of side size centred in rect, on whole pixels.
CKTRect CentredSquare(const CKTRect& rect, int size)
{
    // The cast cuts the fraction off: a rect 21 wide at left 10 with size 16 gives 12.5, then 12,
    // and the square runs from 12 to 28.
    const double left = static_cast<int>((rect.Width() - size) * 0.5 + rect.left);
    const double top = static_cast<int>((rect.Height() - size) * 0.5 + rect.top);
    return CKTRect(left, left + size, top, top + size);
}

int RoundHalfUp(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

}  // namespace

void CKTGraphicsManager::DrawBeveledRectangle(const CKTRect& rect, const CKTBrush& brush, int bevelSize, BOOL framed)
{
    if (brush.IsEmpty()) return;
    if (!AreDrawable({rect.left, rect.right, rect.top, rect.bottom})) return;
    const CKTRect outer(std::trunc(rect.left), std::trunc(rect.right), std::trunc(rect.top), std::trunc(rect.bottom));
    const double side = std::min(rect.Width(), rect.Height());
    // A negative bevelSize asks for the automatic bevel; 0 or more is taken as given, up to half
    // the shorter side.
    int steps = bevelSize < 0 ? std::clamp(static_cast<int>(side / kAutoBevelDivisor), kMinAutoBevel, kMaxAutoBevel)
                              : std::min(bevelSize, static_cast<int>(side * 0.5));
    CKTRect r = outer;
    // The frame takes the outermost pixel on each side, so the bevel moves in by one and gives up
    // one step. With bevelSize 0 this makes steps -1, which the clamp below brings back to 0.
    if (framed) {
        r = CKTRect(r.left + 1, r.right - 1, r.top + 1, r.bottom - 1);
        --steps;
    }
    // A rectangle too small for its bevel gets none rather than a bevel
    // growing outwards.
    steps = std::max(steps, 0);

    CKTColor color = brush.GetColor();
    color.a = 1.0;
    const double opacity = brush.GetOpacity();
    const CKTColor dark = Darker(color, kBevelDarkening);
    const CKTColor light = Lighter(color, kBevelLightening);
    const double n = steps;
    FillRectangle(CKTRect(r.left + n, r.right - n, r.top + n, r.bottom - n),
                  CKTBrush(dark, light, CKTBrush::kTopToBottom, opacity));

    const CKTBrush topBrush(Lighter(light, kBevelLightening), opacity);
    const CKTBrush bottomBrush(Darker(dark, kBevelBottomDarkening), opacity);
    const CKTBrush sideBrush(Darker(dark, kBevelSideDarkening), Darker(light, kBevelSideDarkening),
                             CKTBrush::kTopToBottom, opacity);
    // The strips start on the outermost pixel rows and columns of the centre fill, because the
    // loop moves them outwards before it paints. With r from 0 to 100 and n = 3, top starts at 3
    // to 4, is first painted at 2 to 3 and last at 0 to 1.
    CKTRect top(r.left + n, r.right - n, r.top + n, r.top + n + 1);
    CKTRect bottom(r.left + n, r.right - n, r.bottom - n - 1, r.bottom - n);
    CKTRect left(r.left + n, r.left + n + 1, r.top + n + 1, r.bottom - n - 1);
    CKTRect right(r.right - n - 1, r.right - n, r.top + n + 1, r.bottom - n - 1);
    for (int i = 0; i < steps; ++i) {
        top = CKTRect(top.left - 1, top.right + 1, top.top - 1, top.bottom - 1);
        bottom = CKTRect(bottom.left - 1, bottom.right + 1, bottom.top + 1, bottom.bottom + 1);
        FillStrip(*this, top.left, top.top, top.right, top.bottom, topBrush);
        FillStrip(*this, bottom.left, bottom.top, bottom.right, bottom.bottom, bottomBrush);
        // Grown by one pixel at both ends, the side strips reach just to the new top and bottom
        // strips without overlapping them, so a translucent brush does not paint the corners
        // twice.
        left = CKTRect(left.left - 1, left.right - 1, left.top - 1, left.bottom + 1);
        FillStrip(*this, left.left, left.top, left.right, left.bottom, sideBrush);
        right = CKTRect(right.left + 1, right.right + 1, right.top - 1, right.bottom + 1);
        FillStrip(*this, right.left, right.top, right.right, right.bottom, sideBrush);
    }
    if (!framed) return;
    CKTRect frame = rect;
    // On Direct2D the frame ends one pixel earlier at the right and bottom; other back ends get
    // the rectangle as passed in.
    if (GetBackEndType() == kDirect2D) {
        frame.right -= 1;
        frame.bottom -= 1;
    }
    DrawRectangle(frame, CKTBrush(Darker(dark, kBevelDarkening), opacity), 1.0);
}

void CKTGraphicsManager::DrawArrowCap(const CKTPoint& from, const CKTPoint& to, double size, const CKTBrush& fill,
                                      const CKTBrush& outline, double angle, int placement)
{
    DrawArrowCap(from, to, size, fill, outline, angle, placement, 1.0, nullptr);
}

void CKTGraphicsManager::DrawArrowCap(const CKTPoint& from, const CKTPoint& to, double size, const CKTBrush& fill,
                                      const CKTBrush& outline, double angle, int placement, double width,
                                      const CKTStrokeStyle* style)
{
    if (!AreDrawableCapArguments(from, to, size, angle, width)) return;
    const CapFrame frame = MakeCapFrame(from, to, size, placement);
    CKTPoint first, second;
    if (!CapCorners(frame, size, angle, first, second)) return;
    // A closed triangle from the tip over both corners. Filling before stroking keeps the fill
    // from covering the inner half of the outline.
    CKTComplexGeometry path(frame.tip, TRUE);
    path.AddLine(first);
    path.AddLine(second);
    FillGeometry(path, fill);
    DrawGeometry(path, outline, width, style);
}

void CKTGraphicsManager::DrawNotchedArrowCap(const CKTPoint& from, const CKTPoint& to, double size,
                                             const CKTBrush& fill, const CKTBrush& outline, double angle,
                                             int placement)
{
    DrawNotchedArrowCap(from, to, size, fill, outline, angle, placement, 1.0, nullptr);
}

void CKTGraphicsManager::DrawNotchedArrowCap(const CKTPoint& from, const CKTPoint& to, double size,
                                             const CKTBrush& fill, const CKTBrush& outline, double angle,
                                             int placement, double width, const CKTStrokeStyle* style)
{
    if (!AreDrawableCapArguments(from, to, size, angle, width)) return;
    const CapFrame frame = MakeCapFrame(from, to, size, placement);
    CKTPoint first, second;
    if (!CapCorners(frame, size, angle, first, second)) return;
    // The notch lies on the line's axis, three quarters of size behind the tip. With size 10 and
    // angle 150 that is 7.5, in front of the corners at 11.7, so the back edge is dented.
    const CKTPoint notch = frame.tip - CKTPoint(kNotchDepth * size * std::cos(frame.direction),
                                                kNotchDepth * size * std::sin(frame.direction));
    CKTComplexGeometry path(frame.tip, TRUE);
    path.AddLine(first);
    path.AddLine(notch);
    path.AddLine(second);
    FillGeometry(path, fill);
    DrawGeometry(path, outline, width, style);
}

// The points must follow each other round the shape, since the fill and the four edges join them
// in the order given. An empty fill or outline skips just its own part.
void CKTGraphicsManager::DrawQuadrangle(const CKTPoint& p1, const CKTPoint& p2, const CKTPoint& p3,
                                        const CKTPoint& p4, const CKTBrush& fill, const CKTBrush& outline,
                                        double width)
{
    if (!IsDrawablePoint(p1) || !IsDrawablePoint(p2) || !IsDrawablePoint(p3) || !IsDrawablePoint(p4) ||
        !AreDrawable({width}))
        return;
    if (!fill.IsEmpty()) {
        CKTComplexGeometry path(p1, TRUE);
        path.AddLine(p2);
        path.AddLine(p3);
        path.AddLine(p4);
        FillGeometry(path, fill);
    }
    if (outline.IsEmpty()) return;
    DrawLine(p1, p2, outline, width);
    DrawLine(p2, p3, outline, width);
    DrawLine(p3, p4, outline, width);
    DrawLine(p4, p1, outline, width);
}

void CKTGraphicsManager::DrawCheckBox(const CKTRect& rect, int checkState, const CKTColor& markColor,
                                      const CKTBrush& background)
{
    if (!AreDrawable({rect.left, rect.right, rect.top, rect.bottom})) return;
    const int size = static_cast<int>(std::min(rect.Width(), rect.Height()));
    if (size < kMinMarkSize) return;
    const CKTRect box = CentredSquare(rect, size);
    if (!background.IsEmpty()) FillRectangle(box, background);
    const CKTBrush mark(markColor, 1.0);
    const int lineWidth = std::max(1, size / kMarkWidthDivisor);
    // State 1 gets a tick; other values leave the box without one. For size 30 the line is 3 wide
    // and the inset 7.5, rounded to 8, so in a box from 0 to 30 the tick runs (8, 15), (15, 22),
    // (22, 8).
    if (checkState == 1) {
        const int inset = RoundHalfUp(kCheckInsetPerWidth * lineWidth);
        const CKTPoint middle = box.CenterPoint();
        CKTPointsArray tick;
        tick.Add(CKTPoint(box.left + inset, middle.y));
        tick.Add(CKTPoint(middle.x, box.bottom - inset));
        tick.Add(CKTPoint(box.right - inset, box.top + inset));
        const CKTStrokeStyle round(kRoundCap, kRoundCap, kRoundCap, kRoundCap, kMarkMiterLimit, CKTStrokeStyle::kSolid, 0.0f);
        DrawLines(tick, mark, lineWidth, &round);
    }
    DrawRectangle(box, mark, lineWidth);
}

void CKTGraphicsManager::DrawRadioButton(const CKTRect& rect, BOOL checked, const CKTColor& markColor,
                                         const CKTBrush& background)
{
    if (!AreDrawable({rect.left, rect.right, rect.top, rect.bottom})) return;
    const int size = static_cast<int>(std::min(rect.Width(), rect.Height()));
    if (size < kMinMarkSize) return;
    const CKTRect box = CentredSquare(rect, size);
    const CKTEllipse circle = MakeEllipse(box.CenterPoint(), size / 2.0, size / 2.0);
    if (!background.IsEmpty()) FillEllipse(circle, background);
    const CKTBrush mark(markColor, 1.0);
    const int lineWidth = std::max(1, size / kMarkWidthDivisor);
    if (checked) {
        // The gap between dot and ring grows with the line: size 30 gives a line of 3 and a radius
        // of 15 - 6 = 9.
        const double inner = size / 2.0 - RoundHalfUp(kRadioInsetPerWidth * lineWidth);
        FillEllipse(MakeEllipse(circle.centre, inner, inner), mark);
    }
    DrawEllipse(circle, mark, lineWidth);
}
