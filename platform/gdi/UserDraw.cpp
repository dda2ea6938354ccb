// 3-D edges in the system colours. Each border is one pixel: the top and left
// lines first, then the bottom and right ones over the whole side, so the
// top-right and bottom-left corners take the bottom-right colour.
#include "platform/gdi/RecordingDc.h"

using marlevo::gdi::LookupDc;
using marlevo::gdi::RecordScope;
using marlevo::gdi::Simple;
using marlevo::gdi::DeviceContext;

namespace {

// Both colours are set together or left at -1 together, so DrawRing tests topLeft alone to tell
// whether there is a ring.
struct EdgeColors {
    int topLeft = -1;  // COLOR_* index, -1 for no line
    int bottomRight = -1;
};

// Mono is tested before flat, and both before the raised and sunken bits, so the first match wins.
// For EDGE_ETCHED without style flags this ring is shadow over highlight and InnerColors gives
// highlight over shadow, which together look like a groove.
EdgeColors OuterColors(UINT edge, UINT flags)
{
    if (flags & BF_MONO)
        return {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
    if (flags & BF_FLAT)
        return {COLOR_BTNSHADOW, COLOR_BTNSHADOW};
    const bool soft = (flags & BF_SOFT) != 0;
    if (edge & BDR_RAISEDOUTER)
        return {soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW};
    if (edge & BDR_SUNKENOUTER)
        return {soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
    return {};
}

EdgeColors InnerColors(UINT edge, UINT flags)
{
    // Without an inner bit the colours stay -1, and the middle fill then reaches up to the outer
    // ring.
    if (!(edge & BDR_INNER))
        return {};
    if (flags & BF_MONO)
        return {COLOR_WINDOW, COLOR_WINDOW};
    if (flags & BF_FLAT)
        return {COLOR_BTNFACE, COLOR_BTNFACE};
    const bool soft = (flags & BF_SOFT) != 0;
    if (edge & BDR_RAISEDINNER)
        return {soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
    return {soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

void FillLine(HDC hdc, int left, int top, int right, int bottom, int colorIndex)
{
    // Boxes one pixel wide or high give empty top or left lines here, which are dropped.
    if (colorIndex < 0 || right <= left || bottom <= top)
        return;
    const RECT r{left, top, right, bottom};
    FillRect(hdc, &r, GetSysColorBrush(colorIndex));
}

// One ring of the edge on the sides in flags; returns the rectangle inside it.
RECT DrawRing(HDC hdc, RECT r, const EdgeColors& colors, UINT flags)
{
    // A missing ring takes no space: the rectangle comes back unshrunk.
    if (colors.topLeft < 0)
        return r;
    if (flags & BF_TOP)
        FillLine(hdc, r.left, r.top, r.right - 1, r.top + 1, colors.topLeft);
    if (flags & BF_LEFT)
        FillLine(hdc, r.left, r.top, r.left + 1, r.bottom - 1, colors.topLeft);
    if (flags & BF_BOTTOM)
        FillLine(hdc, r.left, r.bottom - 1, r.right, r.bottom, colors.bottomRight);
    if (flags & BF_RIGHT)
        FillLine(hdc, r.right - 1, r.top, r.right, r.bottom, colors.bottomRight);
    // Shrinking waits until all lines are drawn, since they share the original bounds. Only sides
    // in flags move: with BF_RECT, 0,0,10,10 becomes 1,1,9,9, and a second ring leaves 2,2,8,8.
    if (flags & BF_LEFT)
        ++r.left;
    if (flags & BF_TOP)
        ++r.top;
    if (flags & BF_RIGHT)
        --r.right;
    if (flags & BF_BOTTOM)
        --r.bottom;
    return r;
}

}  // namespace

BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags)
{
    if (!hdc || !qrc || (grfFlags & BF_DIAGONAL))
        return FALSE;
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    // Copied because BF_ADJUST may overwrite the caller's rectangle below. The inner lambda
    // captures by value and draws into its own box, so it keeps no reference to this call's locals
    // or to qrc.
    const RECT r = *qrc;
    RecordScope record(*dc, [&] {
        return Simple(*dc, "DrawEdge", {r.left, r.top, r.right, r.bottom, int(edge), int(grfFlags)}, [=](HDC h) {
            RECT box = r;
            DrawEdge(h, &box, edge, grfFlags);
        });
    });
    RECT inside = DrawRing(hdc, *qrc, OuterColors(edge, grfFlags), grfFlags);
    inside = DrawRing(hdc, inside, InnerColors(edge, grfFlags), grfFlags);
    // The fill covers only what both rings left over, and is skipped when they used up the whole
    // box.
    if ((grfFlags & BF_MIDDLE) && inside.right > inside.left && inside.bottom > inside.top)
        FillRect(hdc, &inside, GetSysColorBrush((grfFlags & (BF_MONO | BF_FLAT)) ? COLOR_WINDOW : COLOR_BTNFACE));
    if (grfFlags & BF_ADJUST)
        *qrc = inside;
    return TRUE;
}
