// The classic frame controls: a button face from DrawEdge and a glyph of the
// "Marlett" symbol face (the built-in vector set) centred on it. Disabled
// glyphs are embossed: highlight colour one pixel down-right, shadow on top.
#include <algorithm>

#include "platform/gdi/RecordingDc.h"

namespace {

// The low byte names the control within its type, and the bits above it are state flags. Switches
// compare after this mask, since a pushed button would otherwise match no case.
constexpr UINT kStyleMask = 0x00FF;

// Has no floor at zero: an inverted rectangle gives a negative side, which DrawGlyph rejects
// before it makes a font.
int Side(const RECT& r)
{
    return std::min(r.right - r.left, r.bottom - r.top);
}

// The largest square centred in r.
RECT CentredSquare(const RECT& r)
{
    // Halving truncates, so an odd spare pixel falls to the right or bottom: a 20 by 13 rectangle
    // at the origin gives side 13 and left 3, with 4 pixels left over on the right.
    const int side = Side(r);
    const int left = r.left + (r.right - r.left - side) / 2;
    const int top = r.top + (r.bottom - r.top - side) / 2;
    return RECT{left, top, left + side, top + side};
}

// Makes a font for this one call. The shift moves the glyph but not the clip, so a pushed glyph is
// cut at the cell's edge instead of spilling onto the border.
void DrawGlyph(HDC hdc, const RECT& cell, char glyph, COLORREF color, int shift = 0)
{
    const int side = Side(cell);
    // A height of 0 would ask GDI for its default size, and negating a negative side would ask for
    // a cell height instead of nothing.
    if (side <= 0)
        return;
    // The negative height sizes the characters themselves to the side, leaving internal leading
    // out of the measure.
    HFONT font = CreateFontA(-side, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Marlett");
    if (!font)
        return;
    // The saved state covers the font, colours, alignment and clip, so the one RestoreDC below
    // undoes these changes together.
    const int saved = SaveDC(hdc);
    SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, color);
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    SIZE extent{};
    GetTextExtentPoint32A(hdc, &glyph, 1, &extent);
    // With a cell from 4 to 16 and an extent of 10, x is 4 + (12 - 10) / 2 = 5, or 6 with a shift
    // of 1.
    const int x = cell.left + (cell.right - cell.left - extent.cx) / 2 + shift;
    const int y = cell.top + (cell.bottom - cell.top - extent.cy) / 2 + shift;
    IntersectClipRect(hdc, cell.left, cell.top, cell.right, cell.bottom);
    TextOutA(hdc, x, y, &glyph, 1);
    // Restoring first takes the font out of the DC, which has to happen before the font is
    // deleted.
    RestoreDC(hdc, saved);
    DeleteObject(font);
}

// textColor is a system colour index, not a COLORREF. Inactive is tested first, so a control both
// inactive and pushed gets no shift.
void DrawStateGlyph(HDC hdc, const RECT& cell, char glyph, UINT state, int textColor)
{
    if (state & DFCS_INACTIVE) {
        // The whole cell moves, clip included, so the highlight keeps its last row and column. The
        // shadow pass must follow, as it has to cover the overlap.
        DrawGlyph(hdc, RECT{cell.left + 1, cell.top + 1, cell.right + 1, cell.bottom + 1}, glyph,
                  GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawGlyph(hdc, cell, glyph, GetSysColor(COLOR_BTNSHADOW));
        return;
    }
    DrawGlyph(hdc, cell, glyph, GetSysColor(textColor), (state & DFCS_PUSHED) ? 1 : 0);
}

// BF_ADJUST makes DrawEdge shrink the rectangle it is given, which is how DrawFace hands back the
// inside. Flat wins over mono, and soft edges go to raised faces alone.
UINT FaceFlags(UINT state)
{
    UINT flags = BF_RECT | BF_ADJUST;
    if (!(state & DFCS_TRANSPARENT))
        flags |= BF_MIDDLE;
    if (state & DFCS_FLAT)
        flags |= BF_FLAT;
    else if (state & DFCS_MONO)
        flags |= BF_MONO;
    else if (!(state & (DFCS_PUSHED | DFCS_CHECKED)))
        flags |= BF_SOFT;
    return flags;
}

// A push-button face; r becomes the area inside the edge.
void DrawFace(HDC hdc, RECT& r, UINT state)
{
    // A checked push button looks held down, so it shares the sunken edge with a pushed one.
    const UINT edge = (state & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED;
    DrawEdge(hdc, &r, edge, FaceFlags(state));
}

BOOL DrawCheckBox(HDC hdc, const RECT& rc, UINT state)
{
    RECT box = CentredSquare(rc);
    const UINT mode = (state & DFCS_FLAT) ? BF_FLAT : (state & DFCS_MONO) ? BF_MONO : 0;
    // box shrinks to the inside of the edge here, so the fill and the tick below leave the border
    // intact.
    DrawEdge(hdc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST | mode);
    const bool dimmed = (state & (DFCS_PUSHED | DFCS_INACTIVE)) != 0;
    FillRect(hdc, &box, GetSysColorBrush(dimmed ? COLOR_BTNFACE : COLOR_WINDOW));
    if (state & DFCS_CHECKED) {
        // The third state is drawn as a checked box with a grey tick, even while the control is
        // enabled.
        const bool indeterminate = (state & kStyleMask) == DFCS_BUTTON3STATE;
        const int color = (state & DFCS_INACTIVE) || indeterminate ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT;
        DrawGlyph(hdc, box, 'b', GetSysColor(color));
    }
    return TRUE;
}

BOOL DrawRadio(HDC hdc, const RECT& rc, UINT state)
{
    const RECT box = CentredSquare(rc);
    const UINT style = state & kStyleMask;
    const bool mask = style == DFCS_BUTTONRADIOMASK;
    const int saved = SaveDC(hdc);
    HPEN pen = CreatePen(PS_SOLID, 1, mask ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNSHADOW));
    const bool dimmed = (state & (DFCS_PUSHED | DFCS_INACTIVE)) != 0;
    // Both sources lend their brush, a stock one or a system one, so the pen is the sole object
    // deleted below.
    HBRUSH fill = mask ? static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))
                       : GetSysColorBrush(dimmed ? COLOR_BTNFACE : COLOR_WINDOW);
    if (mask)
        FillRect(hdc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(hdc, pen);
    SelectObject(hdc, fill);
    Ellipse(hdc, box.left, box.top, box.right, box.bottom);
    RestoreDC(hdc, saved);
    DeleteObject(pen);
    if (!mask && (state & DFCS_CHECKED))
        DrawGlyph(hdc, box, 'i', GetSysColor((state & DFCS_INACTIVE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
    return TRUE;
}

BOOL DrawButton(HDC hdc, LPRECT rc, UINT state)
{
    switch (state & kStyleMask) {
    case DFCS_BUTTONPUSH: {
        // The edge shrinks a copy; the caller's rectangle changes only when DFCS_ADJUSTRECT asks
        // for it.
        RECT inside = *rc;
        DrawFace(hdc, inside, state);
        if (state & DFCS_ADJUSTRECT)
            *rc = inside;
        return TRUE;
    }
    case DFCS_BUTTONCHECK:
    case DFCS_BUTTON3STATE: return DrawCheckBox(hdc, *rc, state);
    case DFCS_BUTTONRADIO:
    case DFCS_BUTTONRADIOIMAGE:
    case DFCS_BUTTONRADIOMASK: return DrawRadio(hdc, *rc, state);
    default: return FALSE;
    }
}

// A face with one glyph on it (caption buttons, scroll arrows).
BOOL DrawGlyphButton(HDC hdc, LPRECT rc, UINT state, char glyph)
{
    RECT inside = *rc;
    DrawFace(hdc, inside, state);
    // The glyph keeps a margin of about a sixth of the face.
    const int margin = std::max(1, Side(inside) / 6);
    const RECT cell{inside.left + margin, inside.top + margin, inside.right - margin, inside.bottom - margin};
    DrawStateGlyph(hdc, cell, glyph, state, COLOR_BTNTEXT);
    if (state & DFCS_ADJUSTRECT)
        *rc = inside;
    return TRUE;
}

BOOL DrawCaption(HDC hdc, LPRECT rc, UINT state)
{
    // Indexed by the style value, so the order matters: close, minimise, maximise, restore. A
    // style past the end returns FALSE before the face is drawn.
    static constexpr char kGlyphs[] = {'r', '0', '1', '2'};
    const UINT style = state & kStyleMask;
    if (style >= sizeof kGlyphs)
        return FALSE;
    return DrawGlyphButton(hdc, rc, state, kGlyphs[style]);
}

BOOL DrawScroll(HDC hdc, LPRECT rc, UINT state)
{
    const UINT style = state & kStyleMask;
    if (style == DFCS_SCROLLSIZEGRIP || style == DFCS_SCROLLSIZEGRIPRIGHT) {
        if (!(state & DFCS_TRANSPARENT))
            FillRect(hdc, rc, GetSysColorBrush(COLOR_BTNFACE));
        DrawGlyph(hdc, CentredSquare(*rc), style == DFCS_SCROLLSIZEGRIP ? 'o' : 'x', GetSysColor(COLOR_BTNSHADOW));
        return TRUE;
    }
    // Indexed by style: up, down, left, right, a hole at 4, then the combo box button, which
    // shares the down arrow. The size grips lie past this table and are handled above.
    static constexpr char kArrows[] = {'5', '6', '3', '4', 0, '6'};
    if (style >= sizeof kArrows || !kArrows[style])
        return FALSE;
    return DrawGlyphButton(hdc, rc, state, kArrows[style]);
}

// Menu marks are drawn black on white, as a mask the caller colours with blits.
BOOL DrawMenuMark(HDC hdc, const RECT& rc, UINT state)
{
    // The glyph is settled before the fill, so an unknown style returns with the surface
    // untouched.
    char glyph = 0;
    switch (state & kStyleMask) {
    case DFCS_MENUARROW: glyph = '8'; break;
    case DFCS_MENUCHECK: glyph = 'a'; break;
    case DFCS_MENUBULLET: glyph = 'i'; break;
    case DFCS_MENUARROWRIGHT: glyph = '7'; break;
    default: return FALSE;
    }
    FillRect(hdc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawGlyph(hdc, CentredSquare(rc), glyph, RGB(0, 0, 0));
    return TRUE;
}

}  // namespace

BOOL DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState)
{
    if (!hdc || !lprc || lprc->right <= lprc->left || lprc->bottom <= lprc->top)
        return FALSE;
    marlevo::gdi::DeviceContext* dc = marlevo::gdi::LookupDc(hdc);
    if (!dc)
        return FALSE;
    // Copied before the helpers run, because they may shrink *lprc. The replay lambda captures
    // this copy with the type and state by value and so needs nothing from the caller's memory.
    const RECT r = *lprc;
    marlevo::gdi::RecordScope record(*dc, [&] {
        return marlevo::gdi::Simple(*dc, "DrawFrameControl", {r.left, r.top, r.right, r.bottom, int(uType), int(uState)},
                                    [=](HDC h) {
                                        RECT box = r;
                                        DrawFrameControl(h, &box, uType, uState);
                                    });
    });
    switch (uType) {
    case DFC_BUTTON: return DrawButton(hdc, lprc, uState);
    case DFC_CAPTION: return DrawCaption(hdc, lprc, uState);
    case DFC_SCROLL: return DrawScroll(hdc, lprc, uState);
    case DFC_MENU:
    case DFC_POPUPMENU: return DrawMenuMark(hdc, *lprc, uState);
    default: return FALSE;
    }
}
