// The base look's ribbon switch, drawn in the look's switch colours.
#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/visual/KTSwitchColors.h"

namespace {

// The base size; GetRibbonSwitchSize scales it for the window being painted, while
// DrawRibbonSwitch works only from the rectangle it is given.
constexpr int kSwitchWidth = 30, kSwitchHeight = 15;  // at 96 DPI

// Mixes one part of the colour with two parts of 0xC0 gray in each channel when disabled: 0
// becomes 128 and 255 becomes 213, so contrast shrinks but dark stays darker than light.
COLORREF Faded(COLORREF color, BOOL enabled)
{
    if (enabled) return color;
    return RGB((GetRValue(color) + 2 * 0xC0) / 3, (GetGValue(color) + 2 * 0xC0) / 3, (GetBValue(color) + 2 * 0xC0) / 3);
}

}  // namespace

void CKTVisualManager::GetRibbonSwitchSize(CSize& size)
{
    size = globalUtils.ScaleSizeForWindow(CSize(kSwitchWidth, kSwitchHeight), KTPaintingWindow());
}

void CKTVisualManager::DrawRibbonSwitch(CDC* dc, CRect rect, BOOL checked, BOOL hot, BOOL pressed, BOOL enabled)
{
    if (dc == nullptr || rect.IsRectEmpty()) return;
    CKTSwitchColors colors;
    GetSwitchColors(colors);
    const COLORREF outline = Faded(colors.outlineBrush.GetColor().ToColorRef(), enabled);
    COLORREF fill = (checked ? colors.fillOnBrush : colors.fillOffBrush).GetColor().ToColorRef();
    // Hot and pressed share one fill that hides the on/off colour; a disabled switch keeps its
    // on/off fill, faded below.
    if ((hot || pressed) && enabled) fill = colors.focusBrush.GetColor().ToColorRef();
    const COLORREF thumb = Faded(colors.thumbFillBrush.GetColor().ToColorRef(), enabled);
    // A corner ellipse as wide and high as the track is tall makes both ends half circles.
    const int round = rect.Height();
    CPen trackPen(PS_SOLID, 1, outline);
    CBrush trackBrush(Faded(fill, enabled));
    CPen* oldPen = dc->SelectObject(&trackPen);
    CBrush* oldBrush = dc->SelectObject(&trackBrush);
    dc->RoundRect(rect, CPoint(round, round));
    CRect knob(rect.left, rect.top, rect.left + rect.Height(), rect.bottom);
    // The knob starts as a square at the left end. In a 30 by 15 track a checked one moves 15
    // pixels, flush with the right end.
    if (checked) knob.OffsetRect(rect.Width() - rect.Height(), 0);
    knob.DeflateRect(std::max(2, rect.Height() / 6), std::max(2, rect.Height() / 6));
    CBrush thumbBrush(thumb);
    // The track pen stays selected, so the knob gets the same outline. oldBrush still holds the
    // caller's brush, and restoring it releases the local brushes before they are destroyed.
    dc->SelectObject(&thumbBrush);
    dc->Ellipse(knob.left, knob.top, knob.right, knob.bottom);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}
