// The switch's drawing: where track, thumb and label lie, and the three parts.
#include <algorithm>

#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/gauges/KTSwitchImpl.h"

namespace {

CKTRect Shrunk(const CKTRect& rect, double by)
{
    CKTRect result = rect;
    // Moves every side inwards, so width and height each lose twice the amount.
    result.Inflate(-by, -by);
    return result;
}

CKTRect Transposed(const CKTRect& rect)
{
    // The constructor takes left, right, top, bottom, so this swaps x and y. Applying it twice
    // gives back the original rectangle.
    return CKTRect(rect.top, rect.bottom, rect.left, rect.right);
}

// The brush itself, or a copy at a share of its opacity for one drawing
// (the brush keeps its own).
const CKTBrush& Faded(const CKTBrush& brush, double share, CKTBrush& copy)
{
    // At full share no copy is made. Otherwise the result refers to the caller's copy, which has
    // to live until the drawing is done.
    if (share == 1.0) return brush;
    copy = brush;
    copy.SetOpacity(brush.GetOpacity() * share);
    return copy;
}

}  // namespace

CKTRect CKTSwitchImpl::DrawingRect(CKTGraphicsManager* gm) const
{
    CKTRect rect = m_rect;
    // A sub-gauge is drawn shifted by its scroll offset, so the layout has to move with it.
    if (m_bIsSubGauge) rect.Offset(-m_ptScrollOffset.x, -m_ptScrollOffset.y);
    rect = Shrunk(rect, m_drawFocus ? 2.0 : 0.5);
    const CKTImage& image = TrackImage();
    if (m_stretchImages || image.IsEmpty()) return rect;
    // The rectangle shrinks round its centre to the picture of the present state: 49 wide with a
    // picture of 29 loses 10 on each side. A picture larger than the rectangle does not widen it,
    // and each direction is handled separately.
    const CKTSize size = image.GetSize(gm);
    if (size.cx > 0.0 && size.cx < rect.Width()) rect.Inflate(-(rect.Width() - size.cx) / 2.0, 0.0);
    if (size.cy > 0.0 && size.cy < rect.Height()) rect.Inflate(0.0, -(rect.Height() - size.cy) / 2.0);
    return rect;
}

CKTSwitchImpl::Layout CKTSwitchImpl::GetLayout(CKTGraphicsManager* gm) const
{
    return LayoutIn(DrawingRect(gm));
}

// The thumb sits at the "on" end (right or bottom) or the "off" end, and
// while a slide runs it is drawn back towards the end it left by the
// remaining share of the way. The label fills the rest beside the thumb.
// An upright switch is laid out as a lying one with x and y swapped.
CKTSwitchImpl::Layout CKTSwitchImpl::LayoutIn(const CKTRect& rect) const
{
    Layout layout;
    layout.vertical = rect.Height() > rect.Width();
    const CKTRect r = layout.vertical ? Transposed(rect) : rect;
    // Styles 4 and 5 use a thumb of the full height, the others two thirds of it. For a height of
    // 18 that is 18 with a margin of 3, or 12 with a margin of 2; the margin never falls below 2.
    const double t = m_styleKind == 4 || m_styleKind == 5 ? r.Height() : r.Height() * 2.0 / 3.0;
    const double m = std::max(2.0, t / 6.0);
    layout.thumbSize = t;
    layout.margin = m;
    layout.track = rect;
    layout.label = Shrunk(r, m);
    // The resting place, not the sliding one, bounds the label, so the text stands still during a
    // slide. With a width of 50, a thumb of 12 and a margin of 2, the label spans 2 to 37 when on
    // and 13 to 48 when off.
    const double rest = m_isOn ? r.right - t : r.left;
    if (m_isOn)
        layout.label.right = rest - 1.0;
    else
        layout.label.left = rest + t + 1.0;
    // With the same numbers the way is 38. Switching on starts at 38 - 38 = 0, passes 28.5 when a
    // quarter remains and ends at 38.
    const double back = (r.Width() - t) * GetSlide();
    const double left = m_isOn ? rest - back : rest + back;
    const double top = r.top + (r.Height() - t) / 2.0;
    layout.thumb = CKTRect(left, left + t, top, top + t);
    // The track was taken from the untransposed rectangle, so only the label and the thumb are
    // turned back.
    if (layout.vertical) {
        layout.label = Transposed(layout.label);
        layout.thumb = Transposed(layout.thumb);
    }
    return layout;
}

void CKTSwitchImpl::OnDraw(CKTGraphicsManager* gm, const CKTRect&, DWORD flags)
{
    if (gm == nullptr || m_rect.IsEmpty() || !m_bIsVisible || !DrawsInPass(flags)) return;
    const Layout layout = GetLayout(gm);
    DrawTrack(gm, layout.track, layout.margin, layout.thumbSize);
    if (m_drawLabels) {
        // Set at each drawing because a change of size can turn a lying switch into an upright
        // one.
        m_textFormat.SetAngle(layout.vertical ? 90.0 : 0.0);
        CKTRect label = Shrunk(layout.label, 1.0);
        // One more unit is taken off the side that is the bottom in the lying layout, which is the
        // right side once transposed.
        if (layout.vertical)
            label.right -= 1.0;
        else
            label.bottom -= 1.0;
        DrawLabel(gm, label);
    }
    // Drawn after the label, so a sliding thumb passes over the text. The new state decides
    // whether it is hidden, even while the slide still runs.
    if (!(m_isOn ? m_hideThumbOn : m_hideThumbOff)) DrawThumb(gm, layout.thumb, 1.5 * layout.margin);
    if (m_drawFocus && HostHasFocus()) {
        const CKTRect& r = layout.track;
        gm->DrawRectangle(CKTRect(r.left + 0.1, r.right - 0.5, r.top + 0.1, r.bottom - 0.5), m_switchColors.focusBrush,
                          1.0, &m_focusStroke);
    }
    // Clears the mark that the setters leave.
    SetDirty(FALSE, FALSE);
}

void CKTSwitchImpl::DrawPicture(CKTGraphicsManager* gm, const CKTImage& image, const CKTRect& rect,
                                double opacity) const
{
    if (m_stretchImages) {
        gm->DrawImage(image, rect.TopLeft(), rect.Size(), opacity);
        return;
    }
    const CKTSize size = image.GetSize(gm);
    // A picture larger than the rectangle gets a negative offset and overhangs equally on both
    // sides: 20 in 12 starts 4 before the edge.
    const CKTPoint at(rect.left + (rect.Width() - size.cx) / 2.0, rect.top + (rect.Height() - size.cy) / 2.0);
    gm->DrawImage(image, at, size, opacity);
}

void CKTSwitchImpl::DrawTrack(CKTGraphicsManager* gm, const CKTRect& rect, double m, double t)
{
    const double opacity = PartOpacity();
    // A picture replaces the shape for its state alone; the other state can still be drawn as a
    // shape.
    if (!TrackImage().IsEmpty()) {
        DrawPicture(gm, TrackImage(), rect, opacity);
        return;
    }
    // Declared for the whole method because the references below may point into them.
    CKTBrush fillCopy, outlineCopy, backgroundCopy;
    const CKTBrush& fill = Faded(m_isOn ? m_switchColors.fillOnBrush : m_switchColors.fillOffBrush, opacity, fillCopy);
    const CKTBrush& outline = Faded(m_switchColors.outlineBrush, opacity, outlineCopy);
    const auto rounded = [&](const CKTRect& r, double radius) {
        const CKTRoundedRect shape{r, radius, radius};
        gm->FillRoundedRectangle(shape, fill);
        gm->DrawRoundedRectangle(shape, outline, 1.0);
    };
    switch (m_styleKind) {
    case 0:
        gm->FillRectangle(rect, Faded(m_switchColors.backgroundBrush, opacity, backgroundCopy));
        gm->DrawRectangle(rect, outline, 1.0);
        gm->FillRectangle(Shrunk(rect, m), fill);
        break;
    case 1:
        // With a height of 18 and a margin of 2 this takes 3 off each side, leaving a bar of 12,
        // as high as the thumb. Style 3 uses the same inset with rounded corners.
        gm->FillRectangle(Shrunk(rect, 1.5 * m), fill);
        gm->DrawRectangle(Shrunk(rect, 1.5 * m), outline, 1.0);
        break;
    case 2: rounded(rect, 2.0 * m); break;
    case 3: rounded(Shrunk(rect, 1.5 * m), 1.5 * m); break;
    // The thumb is as high as the track here, so half of it rounds the ends into semicircles.
    case 4: rounded(rect, t / 2.0); break;
    // Style 5: the bar is lower than the thumb, which stands out by the margin on both sides.
    default: rounded(Shrunk(rect, m), t / 4.0); break;
    }
}

// The new state's text fades in while the thumb slides; the fade is
// drawn with a copy, so the brush keeps its own opacity.
void CKTSwitchImpl::DrawLabel(CKTGraphicsManager* gm, const CKTRect& rect)
{
    const CKTBrush& brush = m_isOn ? m_switchColors.labelOnBrush : m_switchColors.labelOffBrush;
    CKTBrush copy;
    // The share is 0 when a slide starts and full at rest. On a disabled switch with a quarter of
    // the way left it is 0.4 * 0.75 = 0.3.
    gm->DrawText(m_isOn ? m_labelOn : m_labelOff, rect, m_textFormat,
                 Faded(brush, PartOpacity() * (1.0 - GetSlide()), copy));
}

void CKTSwitchImpl::DrawThumb(CKTGraphicsManager* gm, const CKTRect& rect, double radius)
{
    const double opacity = PartOpacity();
    if (!m_thumbImage.IsEmpty()) {
        DrawPicture(gm, m_thumbImage, rect, opacity);
        return;
    }
    CKTBrush fillCopy, outlineCopy;
    const CKTBrush& fill = Faded(m_switchColors.thumbFillBrush, opacity, fillCopy);
    const CKTBrush& outline = Faded(m_switchColors.thumbOutlineBrush, opacity, outlineCopy);
    // The grouping follows the track styles: rounded, round, then square. The radius argument is
    // used only in this branch.
    if (m_styleKind == 2 || m_styleKind == 3) {
        const CKTRoundedRect shape{rect, radius, radius};
        gm->FillRoundedRectangle(shape, fill);
        gm->DrawRoundedRectangle(shape, outline, 1.0);
    } else if (m_styleKind == 4 || m_styleKind == 5) {
        // The layout makes the thumb square, so the ellipse comes out as a circle.
        const CKTEllipse shape{rect.CenterPoint(), rect.Width() / 2.0, rect.Height() / 2.0};
        gm->FillEllipse(shape, fill);
        gm->DrawEllipse(shape, outline, 1.0);
    } else {
        gm->FillRectangle(rect, fill);
        gm->DrawRectangle(rect, outline, 1.0);
    }
}
