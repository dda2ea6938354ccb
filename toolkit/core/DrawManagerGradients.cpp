// Gradients, solid frames, edges and check marks of CKTDrawManager.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"

namespace {
// Paints gradients, frames, bevelled edges and check marks onto the manager's target, m_dc. Plain
// areas go through FillSolid, so a gradient is a run of solid bands or rows. Painting that must
// carry alpha instead goes through a temporary 32-bit buffer, whose pixels come from OpaquePixel
// and whose rows run bottom-up. Linear gradients and check marks choose between the two routes by
// asking CKTDrawOnGlass, while PaintEdge leaves the choice to its caller. The two-part gradient
// and the right-angle cases of the angled one end in PaintLinearGradient and so follow its choice.
constexpr COLORREF kGradientsNoColor = COLORREF(-1);
// Differs from RGB black, which is 0, so a caller can still ask for real black.
constexpr COLORREF kDefaultColor = 0xFF000000;
// A power of two, tied to the shifts by 6 that divide by it; change both together.
constexpr int kBands = 64;

// Edge and side flags, as the system's edge drawing numbers them.
constexpr UINT kRaisedOuter = 0x1, kSunkenOuter = 0x2, kRaisedInner = 0x4, kSunkenInner = 0x8;
constexpr UINT kSideLeft = 0x1, kSideTop = 0x2, kSideRight = 0x4, kSideBottom = 0x8, kSideDiagonal = 0x10;
constexpr UINT kAdjust = 0x2000;

// The weights are 64 - band and band, so band 0 is exactly a, but the last band stops just short
// of b: from 0 to 255, band 32 gives 127 and band 63 gives 251.
COLORREF BandColor(COLORREF a, COLORREF b, int band)
{
    auto mix = [band](int x, int y) { return BYTE((x * (kBands - band) + y * band) >> 6); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

// Each half runs its own blend, starting again at the middle row. For rows 0 to 9, mid is 5: row 4
// is 0.8 of the way from c1 to c2, row 5 is at the start of c3, and row 9 is 0.8 of the way to c4.
// The height must not be 0, which both callers check first.
COLORREF TwoBandRowColor(const CRect& r, int y, COLORREF c1, COLORREF c2, COLORREF c3, COLORREF c4)
{
    const int mid = (r.top + r.bottom) / 2;
    const double height = r.Height();
    if (y < mid)
        return CKTDrawManager::BlendColors(c1, c2, (y - r.top) * 2 / height);
    return CKTDrawManager::BlendColors(c3, c4, (y - mid) * 2 / height);
}

COLORREF OrDefault(COLORREF color, COLORREF fallback)
{
    return color == kDefaultColor ? fallback : color;
}
}  // namespace

// COLORREF keeps red in the low byte while the buffer pixel keeps blue there, so the channels swap
// places: RGB(255, 0, 0), stored as 0x000000FF, becomes 0xFFFF0000.
DWORD CKTDrawManager::OpaquePixel(COLORREF color)
{
    return 0xFF000000u | (DWORD(GetRValue(color)) << 16) | (DWORD(GetGValue(color)) << 8) | GetBValue(color);
}

// FillRect leaves out the right and bottom edges, so neighbouring bands can share a coordinate
// without overlapping. If the brush cannot be created, nothing is painted.
void CKTDrawManager::FillSolid(const CRect& rect, COLORREF color)
{
    CBrush brush;
    if (!brush.CreateSolidBrush(color))
        return;
    m_dc.FillRect(&rect, &brush);
}

void CKTDrawManager::PaintLinearGradient(CRect rect, COLORREF start, COLORREF finish, BOOL vertical,
                                         int startPercent, int endPercent)
{
    if (!CKTDrawOnGlass::IsDrawOnGlass()) {
        PaintLinearGradientGdi(rect, start, finish, vertical, startPercent, endPercent);
        return;
    }
    // Over glass GDI leaves alpha 0: paint into a buffer, make it opaque and copy it.
    PaintThroughBufferDc(rect, 1, TRUE, [&](CDC& memory, DWORD* bits, int width, int height) {
        CKTDrawManager inner(memory);
        // The buffer has its own origin, hence a rectangle at 0, 0 instead of the caller's
        // coordinates.
        inner.PaintLinearGradientGdi(CRect(0, 0, width, height), start, finish, vertical, startPercent,
                                     endPercent);
        for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i)
            bits[i] |= 0xFF000000u;
    });
}

// A vertical gradient has start at the bottom and finish at the top; a horizontal one runs from
// start on the left to finish on the right. startPercent reserves a solid strip at the top or left
// and endPercent one at the bottom or right. Negative percentages count as 0.
void CKTDrawManager::PaintLinearGradientGdi(CRect rect, COLORREF start, COLORREF finish, BOOL vertical,
                                            int startPercent, int endPercent)
{
    if (start == finish) {
        FillSolid(rect, start);
        return;
    }
    startPercent = std::min(startPercent, 100);
    endPercent = std::min(endPercent, 100);
    if (startPercent > 0) {
        CRect band = rect;
        // The top strip takes finish, not start, because that is the colour the vertical gradient
        // reaches there.
        if (vertical) {
            band.bottom = rect.top + rect.Height() * startPercent / 100;
            FillSolid(band, finish);
            rect.top = band.bottom;
        } else {
            band.right = rect.left + startPercent * rect.Width() / 100;
            FillSolid(band, start);
            rect.left = band.right;
        }
    }
    // This percentage applies to what the first strip left over. With a height of 100 and
    // percentages of 20 and 50, the strips take 20 and 40 rows and the gradient gets the remaining
    // 40.
    if (endPercent > 0) {
        CRect band = rect;
        if (vertical) {
            band.top = rect.bottom - endPercent * rect.Height() / 100;
            FillSolid(band, start);
            rect.bottom = band.top;
        } else {
            band.left = rect.right - rect.Width() * endPercent / 100;
            FillSolid(band, finish);
            rect.right = band.left;
        }
    }
    if (std::max(startPercent, 0) + std::max(endPercent, 0) > 100)
        return;
    const int height = rect.Height(), width = rect.Width();
    for (int i = 0; i < kBands; ++i) {
        CRect band = rect;
        if (vertical) {
            // Both edges use the same rounded formula, so one band ends exactly where the next
            // begins and no row is lost to rounding.
            band.top = rect.bottom - (((i + 1) * height) >> 6);
            band.bottom = rect.bottom - ((i * height) >> 6);
        } else {
            band.left = rect.left + ((width * i) >> 6);
            band.right = rect.left + ((width * (i + 1)) >> 6);
        }
        // Areas under 64 pixels have empty bands. At a height of 10, bands 0 to 5 vanish and band
        // 6 is the first to paint a row.
        if (band.Width() <= 0 || band.Height() <= 0)
            continue;
        FillSolid(band, BandColor(start, finish, i));
    }
}

// The parts share the split coordinate, so they meet without a gap: a height of 200 split at 25
// gives 50 and 150 rows. When vertical, color1 and color3 lie at the bottom of their parts, as
// PaintLinearGradient places its start colour there.
void CKTDrawManager::PaintTwoPartGradient(CRect rect, COLORREF color1, COLORREF color2, COLORREF color3,
                                          COLORREF color4, BOOL vertical, int splitPercent)
{
    splitPercent = std::clamp(splitPercent, 0, 100);
    CRect first = rect, second = rect;
    if (vertical) {
        first.bottom = second.top = rect.top + splitPercent * rect.Height() / 100;
    } else {
        first.right = second.left = rect.left + splitPercent * rect.Width() / 100;
    }
    PaintLinearGradient(first, color1, color2, vertical, 0, 0);
    PaintLinearGradient(second, color3, color4, vertical, 0, 0);
}

void CKTDrawManager::PaintAngledGradient(CRect rect, COLORREF start, COLORREF finish, int angle)
{
    if (rect.IsRectEmpty())
        return;
    if (start == finish) {
        FillSolid(rect, start);
        return;
    }
    switch (angle) {
    case 0:
    case 360:
        PaintLinearGradient(rect, start, finish, FALSE, 0, 0);
        return;
    case 90:
        PaintLinearGradient(rect, start, finish, TRUE, 0, 0);
        return;
    case 180:
        // Swapping the colours reverses the direction, so no separate drawing code is needed.
        PaintLinearGradient(rect, finish, start, FALSE, 0, 0);
        return;
    case 270:
        PaintLinearGradient(rect, finish, start, TRUE, 0, 0);
        return;
    default:
        break;
    }
    const int width = rect.Width(), height = rect.Height();
    CDC memory;
    if (!memory.CreateCompatibleDC(&m_dc))
        return;
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(&m_dc, width, height))
        return;
    CBitmap* previousBitmap = memory.SelectObject(&bitmap);
    // A new DC holds a black pen, which would outline each band.
    CGdiObject* previousPen = memory.SelectStockObject(NULL_PEN);
    // g is how far a band's bottom edge is shifted sideways from its top edge. For 45 degrees and
    // a height of 100 it is -70.
    const int g = int(std::cos((angle + 180) * std::numbers::pi / 180) * height);
    // The bands must cover the width plus the slant, or a corner would stay bare. With a width of
    // 200 and g of -70, the top edges run from 0 to 270 and the bottom edges from -70 to 200. A
    // positive g needs the start moved left by g instead.
    const int span = std::abs(g) + width;
    const int offset = g > 0 ? -g : 0;
    bool complete = true;
    for (int i = 0; i < kBands && complete; ++i) {
        const int x0 = ((i * span) >> 6) + offset;
        const int x1 = (((i + 1) * span) >> 6) + offset;
        if (x0 == x1)
            continue;
        CBrush brush;
        // A band that cannot be painted ends the operation: a half-painted
        // bitmap is never copied to the target.
        complete = brush.CreateSolidBrush(BandColor(start, finish, i)) != FALSE;
        if (!complete)
            break;
        CBrush* previousBrush = memory.SelectObject(&brush);
        const POINT corners[4] = {{x0, 0}, {x1, 0}, {x1 + g, height}, {x0 + g, height}};
        memory.Polygon(corners, 4);
        // The brush is destroyed at the end of each pass, so it must be out of the DC by then.
        memory.SelectObject(previousBrush);
    }
    if (complete)
        m_dc.BitBlt(rect.left, rect.top, width, height, &memory, 0, 0, SRCCOPY);
    if (previousPen)
        memory.SelectObject(previousPen->GetSafeHandle());
    // The bitmap is declared after the DC and so destroyed before it; it has to be deselected
    // first.
    memory.SelectObject(previousBitmap);
}

void CKTDrawManager::FillTwoBandGradient(CRect rect, COLORREF color1, COLORREF color2, COLORREF color3,
                                         COLORREF color4)
{
    if (rect.Height() <= 0)
        return;
    for (int y = rect.top; y < rect.bottom; ++y)
        FillSolid(CRect(rect.left, y, rect.right, y + 1), TwoBandRowColor(rect, y, color1, color2, color3, color4));
}

void CKTDrawManager::DrawTwoBandGradientFrame(CRect rect, COLORREF color1, COLORREF color2, COLORREF color3,
                                              COLORREF color4)
{
    if (rect.Height() <= 0)
        return;
    FillSolid(CRect(rect.left, rect.top, rect.right, rect.top + 1), color1);
    // Set directly, since the row blend never quite reaches color4. In a frame one row high this
    // line covers the top one.
    FillSolid(CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), color4);
    for (int y = rect.top + 1; y <= rect.bottom - 2; ++y) {
        const COLORREF c = TwoBandRowColor(rect, y, color1, color2, color3, color4);
        FillSolid(CRect(rect.left, y, rect.left + 1, y + 1), c);
        FillSolid(CRect(rect.right - 1, y, rect.right, y + 1), c);
    }
}

void CKTDrawManager::PaintFrameRect(CRect rect, COLORREF fill, COLORREF frame)
{
    if (fill == kGradientsNoColor && frame == kGradientsNoColor)
        return;
    // With a fill colour the loop writes every pixel; without one, the interior keeps what the
    // buffer held.
    PaintThroughBuffer(rect, 1, fill != kGradientsNoColor, [&](DWORD* bits, int width, int height) {
        const DWORD framePixel = OpaquePixel(frame), fillPixel = OpaquePixel(fill);
        for (int row = 0; row < height; ++row) {
            DWORD* line = bits + size_t(row) * size_t(width);
            const bool edgeRow = row == 0 || row == height - 1;
            for (int x = 0; x < width; ++x) {
                const bool edge = edgeRow || x == 0 || x == width - 1;
                // The frame takes precedence on the border. Without a frame colour, the fill
                // extends over the border too.
                if (frame != kGradientsNoColor && edge)
                    line[x] = framePixel;
                else if (fill != kGradientsNoColor)
                    line[x] = fillPixel;
            }
        }
    });
}

void CKTDrawManager::PaintDottedFrame(CRect rect, COLORREF color)
{
    PaintThroughBuffer(rect, 1, FALSE, [&](DWORD* bits, int width, int height) {
        const DWORD pixel = OpaquePixel(color);
        DWORD* bottom = bits;
        DWORD* top = bits + size_t(height - 1) * size_t(width);
        // Dots sit on odd columns in both rows, so top and bottom line up. The side loop stops
        // before the top row, which is already done.
        for (int x = 1; x < width; x += 2)
            bottom[x] = top[x] = pixel;
        for (int row = 1; row < height - 1; row += 2) {
            DWORD* line = bits + size_t(row) * size_t(width);
            line[0] = line[width - 1] = pixel;
        }
    });
}

// Draws up to two nested rings, outer first. Returns FALSE with nothing drawn for diagonal sides
// or when no edge flag is set.
BOOL CKTDrawManager::PaintEdge(CRect& rect, UINT edge, UINT sides, BOOL alpha, COLORREF highlight,
                               COLORREF shadow, COLORREF light, COLORREF darkShadow)
{
    highlight = OrDefault(highlight, globalData.clrBarHilite);
    shadow = OrDefault(shadow, globalData.clrBarShadow);
    light = OrDefault(light, globalData.clrBarLight);
    darkShadow = OrDefault(darkShadow, globalData.clrBarDkShadow);
    if (sides & kSideDiagonal)
        return FALSE;
    struct Pass {
        bool raised;
        COLORREF dark, bright;
    };
    Pass passes[2];
    int passCount = 0;
    if (edge & (kRaisedOuter | kSunkenOuter)) {
        const bool raised = edge & kRaisedOuter;
        // Raised wins if both flags are given. The inner ring below uses the opposite colour
        // pairs.
        passes[passCount++] = raised ? Pass{true, darkShadow, light} : Pass{false, shadow, highlight};
    }
    if (edge & (kRaisedInner | kSunkenInner)) {
        const bool raised = edge & kRaisedInner;
        passes[passCount++] = raised ? Pass{true, shadow, highlight} : Pass{false, darkShadow, light};
    }
    if (passCount == 0)
        return FALSE;
    CRect r = rect;
    for (int p = 0; p < passCount; ++p) {
        const Pass& pass = passes[p];
        const COLORREF lowerRight = pass.raised ? pass.dark : pass.bright;
        const COLORREF upperLeft = pass.raised ? pass.bright : pass.dark;
        if (sides & kSideRight) {
            // Each side drawn shrinks r, so the second pass lands just inside the first.
            --r.right;
            DrawEdgeLine(r.right, r.top, r.right, r.bottom, lowerRight, PS_SOLID, alpha);
        }
        if (sides & kSideBottom) {
            --r.bottom;
            DrawEdgeLine(r.left, r.bottom, r.right, r.bottom, lowerRight, PS_SOLID, alpha);
        }
        if (sides & kSideLeft) {
            DrawEdgeLine(r.left, r.top, r.left, r.bottom, upperLeft, PS_SOLID, alpha);
            ++r.left;
        }
        if (sides & kSideTop) {
            DrawEdgeLine(r.left, r.top, r.right, r.top, upperLeft, PS_SOLID, alpha);
            ++r.top;
        }
    }
    // The caller's rectangle changes only on request: two rings on four sides turn 0, 0, 100, 20
    // into 2, 2, 98, 18.
    if (sides & kAdjust)
        rect = r;
    return TRUE;
}

void CKTDrawManager::DrawEdgeLine(int x1, int y1, int x2, int y2, COLORREF color, int penStyle, BOOL alpha)
{
    if (alpha) {
        PaintLine(x1, y1, x2, y2, color, penStyle);
        return;
    }
    CPen pen;
    if (!pen.CreatePen(penStyle, 1, color))
        return;
    CPen* previous = m_dc.SelectObject(&pen);
    m_dc.MoveTo(x1, y1);
    m_dc.LineTo(x2, y2);
    m_dc.SelectObject(previous);
}

void CKTDrawManager::PaintCheckMark(CRect rect, COLORREF color, int width)
{
    if (!CKTDrawOnGlass::IsDrawOnGlass()) {
        LOGBRUSH brush{BS_SOLID, color, 0};
        CPen pen;
        if (!pen.CreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_ROUND, width, &brush))
            return;
        CPen* previous = m_dc.SelectObject(&pen);
        // The stroke goes from the middle of the left side to the bottom centre, then up to the
        // top right corner: in a 12 by 12 box at the origin, (0,6), (6,12), (12,0).
        const POINT points[3] = {{rect.left, (rect.top + rect.bottom) / 2},
                                 {(rect.left + rect.right) / 2, rect.bottom},
                                 {rect.right, rect.top}};
        m_dc.Polyline(points, 3);
        m_dc.SelectObject(previous);
        return;
    }
    // Over glass the strokes are pixel lines with opaque alpha. They are clipped to the
    // rectangle: the wider strokes step down and right and would otherwise leave it.
    const CRect bounds = rect;
    PaintThroughBuffer(bounds, 1, FALSE, [&](DWORD* bits, int w, int h) {
        const DWORD pixel = OpaquePixel(color);
        auto plot = [&](int x, int y) {
            const int bx = x - bounds.left, by = y - bounds.top;
            if (bx >= 0 && bx < w && by >= 0 && by < h)
                bits[size_t(h - 1 - by) * size_t(w) + size_t(bx)] = pixel;
        };
        CRect r = bounds;
        // After that many shifts both strokes lie outside the bounds, so a huge width costs no
        // extra passes.
        for (int i = 0; i < width && i < bounds.Width() + bounds.Height(); ++i) {
            // Together with the offset of r, the i terms move this stroke two pixels right per
            // pass at a constant height, while the long stroke moves one right and one down.
            WalkLine(r.left + i, (r.top + r.bottom) / 2 - i, (r.left + r.right) / 2 - 1 + i, r.bottom - 1 - i,
                     PS_SOLID, plot);
            WalkLine((r.left + r.right) / 2, r.bottom, r.right, r.top, PS_SOLID, plot);
            r.OffsetRect(1, 1);
        }
    });
}
