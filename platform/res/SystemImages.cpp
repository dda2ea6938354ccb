// The system's icons and cursors, drawn with the platform's own GDI from
// outlines on a 32-unit grid, at whatever size is asked for. Cursors are
// white with a black outline; the icons are the usual message-box symbols.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "platform/base/Kernel.h"
#include "platform/gdi/Gdi.h"
#include "platform/res/IconImage.h"

namespace marlevo::res {
namespace {

constexpr int kGrid = 32;
constexpr COLORREF kKey = RGB(255, 0, 255);  // never used by a drawing: marks what stays transparent
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Icon and cursor ids overlap: 32512 is both kApplication and kArrow, so an id means nothing
// without the icon flag that DrawSystemImage gets. The eight drag ids must stay consecutive, as
// DrawDragCursor does arithmetic on them.
enum SystemId : WORD {
    kApplication = 32512, kHand = 32513, kQuestion = 32514, kExclamation = 32515, kAsterisk = 32516,
    kWinLogo = 32517, kShield = 32518,
    kArrow = 32512, kIBeam = 32513, kWait = 32514, kCross = 32515, kUpArrow = 32516, kSizeNwse = 32642,
    kSizeNesw = 32643, kSizeWe = 32644, kSizeNs = 32645, kSizeAll = 32646, kNo = 32648, kHandCursor = 32649,
    kAppStarting = 32650, kHelp = 32651,
    // The drag-and-drop cursors (no drop, copy, move, link; then the same with scrolling).
    kDragNone = 32760, kDragCopy, kDragMove, kDragLink, kDragScrollNone, kDragScrollCopy, kDragScrollMove,
    kDragScrollLink,
};

// Draws on a 32-bit section through grid coordinates scaled to the size.
class Painter {
public:
    explicit Painter(int size) : m_size(size)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = size;
        // A negative height stores the rows top-down, so m_bits[0] is the top left pixel and Take
        // can copy in plain order.
        info.bmiHeader.biHeight = -size;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        // Leaving early keeps m_old null, which is what ok() reports; the destructor still frees
        // whatever was created.
        if (m_dc == nullptr || m_bitmap == nullptr || m_bits == nullptr) return;
        m_old = SelectObject(m_dc, m_bitmap);
        // Everything starts as the key colour, so pixels no shape touches end up transparent.
        HBRUSH key = CreateSolidBrush(kKey);
        RECT all{0, 0, size, size};
        FillRect(m_dc, &all, key);
        DeleteObject(key);
    }
    ~Painter()
    {
        // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
        // first.
        if (m_old != nullptr) SelectObject(m_dc, m_old);
        if (m_bitmap != nullptr) DeleteObject(m_bitmap);
        if (m_dc != nullptr) DeleteDC(m_dc);
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    bool ok() const { return m_old != nullptr; }
    // MulDiv rounds to the nearest pixel instead of truncating: at size 48, grid 5 is 7.5 and
    // becomes 8.
    int Scale(int v) const { return MulDiv(v, m_size, kGrid); }
    POINT At(int x, int y) const { return POINT{Scale(x), Scale(y)}; }

    void Polygon(std::initializer_list<POINT> grid, COLORREF fill, COLORREF outline)
    {
        std::vector<POINT> points;
        for (const POINT& p : grid) points.push_back(At(p.x, p.y));
        Use(fill, outline, 1, [&] { ::Polygon(m_dc, points.data(), int(points.size())); });
    }
    void Ellipse(int left, int top, int right, int bottom, COLORREF fill, COLORREF outline, int width = 1)
    {
        Use(fill, outline, width, [&] { ::Ellipse(m_dc, Scale(left), Scale(top), Scale(right), Scale(bottom)); });
    }
    void Box(int left, int top, int right, int bottom, COLORREF fill)
    {
        // FillRect leaves out the right and bottom edges, so a thin box could vanish at small
        // sizes. At size 8, top 4 and bottom 5 both scale to 1; the bottom is raised to 2 and one
        // row remains.
        RECT r{Scale(left), Scale(top), std::max(Scale(right), Scale(left) + 1), std::max(Scale(bottom), Scale(top) + 1)};
        HBRUSH brush = CreateSolidBrush(fill);
        FillRect(m_dc, &r, brush);
        DeleteObject(brush);
    }
    void Line(int x0, int y0, int x1, int y1, COLORREF colour, int width)
    {
        Use(kKey, colour, width, [&] {
            MoveToEx(m_dc, Scale(x0), Scale(y0), nullptr);
            LineTo(m_dc, Scale(x1), Scale(y1));
        });
    }
    void Arc(int left, int top, int right, int bottom, POINT from, POINT to, COLORREF colour, int width)
    {
        Use(kKey, colour, width, [&] {
            ::Arc(m_dc, Scale(left), Scale(top), Scale(right), Scale(bottom), Scale(from.x), Scale(from.y),
                  Scale(to.x), Scale(to.y));
        });
    }

    void Take(IconImage* image) const
    {
        image->width = image->height = m_size;
        image->bitCount = 32;
        image->hasAlpha = false;
        image->pixels.resize(size_t(m_size) * size_t(m_size));
        image->mask.resize(image->pixels.size());
        // A COLORREF keeps red in the low byte, a 32-bit DIB pixel keeps blue there, so the key is
        // reordered before it is compared with pixels.
        const COLORREF key = (GetRValue(kKey) << 16) | (GetGValue(kKey) << 8) | GetBValue(kKey);
        for (size_t i = 0; i < image->pixels.size(); ++i) {
            // The high byte of a pixel carries no colour here and must not upset the comparison.
            const uint32_t p = m_bits[i] & 0x00FFFFFFu;
            // Mask 1 with colour 0 is the usual AND/XOR pair that leaves the background as it is.
            // Key-coloured pixels inside a shape turn transparent too.
            image->mask[i] = p == key ? 1 : 0;
            image->pixels[i] = p == key ? 0 : p;
        }
    }

private:
    // Runs draw with a temporary pen and brush, then selects the old objects again before deleting
    // its own, because GDI objects must not be deleted while selected. A fill of kKey is not
    // painted: it selects the null brush, so only the outline is drawn and whatever lies inside
    // stays. The pen width scales with the image but stays at least one pixel.
    template <class Draw>
    void Use(COLORREF fill, COLORREF outline, int width, Draw draw)
    {
        HPEN pen = CreatePen(PS_SOLID, std::max(1, Scale(width)), outline);
        HBRUSH brush = fill == kKey ? nullptr : CreateSolidBrush(fill);
        HGDIOBJ oldPen = SelectObject(m_dc, pen);
        HGDIOBJ oldBrush = SelectObject(m_dc, brush != nullptr ? brush : GetStockObject(NULL_BRUSH));
        draw();
        SelectObject(m_dc, oldPen);
        SelectObject(m_dc, oldBrush);
        DeleteObject(pen);
        if (brush != nullptr) DeleteObject(brush);
    }

    int m_size;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
};

// The tip lies at grid 0, 0, and the cursors built on this shape set their hot spot there; moving
// the outline means moving those too.
void Arrow(Painter& p)
{
    p.Polygon({{0, 0}, {0, 16}, {4, 12}, {7, 19}, {9, 18}, {6, 11}, {11, 11}}, kWhite, kBlack);
}

void Hourglass(Painter& p, int left, int top, int width, int height)
{
    // For the wait cursor (8, 2, 16, 28) this gives right 24, bottom 30 and the middle at 16, 16,
    // so the waist runs from x 15 to 17.
    const int right = left + width, bottom = top + height, middle = left + width / 2, centre = top + height / 2;
    p.Polygon({{left, top}, {right, top}, {right, top + 2}, {middle + 1, centre}, {right, bottom - 2}, {right, bottom},
               {left, bottom}, {left, bottom - 2}, {middle - 1, centre}, {left, top + 2}},
              kWhite, kBlack);
}

// A two-headed arrow through the centre, turned by a multiple of 45 degrees.
void DoubleArrow(Painter& p, int eighths)
{
    // Offsets from the centre for an arrow lying along the x axis, listed in order round the
    // outline.
    static const POINT kArms[] = {{-11, 0}, {-6, -5}, {-6, -2}, {6, -2}, {6, -5}, {11, 0}, {6, 5}, {6, 2}, {-6, 2}, {-6, 5}};
    // cos and sin of the angle times 1000.
    static const int kCos[] = {1000, 707, 0, -707};
    // Four entries are enough, as the shape looks the same after half a turn; eighths must be 0 to
    // 3.
    static const int kSin[] = {0, 707, 1000, 707};
    std::vector<POINT> turned;
    for (const POINT& a : kArms) {
        // The y axis points down, so a positive angle turns clockwise on screen. With eighths 1
        // the tip {11, 0} becomes {7, 7}, drawn at 23, 23, and the opposite tip lands at 9, 9: the
        // north-west to south-east arrow.
        const int x = (a.x * kCos[eighths] - a.y * kSin[eighths]) / 1000;
        const int y = (a.x * kSin[eighths] + a.y * kCos[eighths]) / 1000;
        turned.push_back({16 + x, 16 + y});
    }
    // Painter::Polygon takes an initializer list, which cannot be made from a vector, so the
    // points are spelled out; a change in the number of kArms must be made here too.
    p.Polygon({turned[0], turned[1], turned[2], turned[3], turned[4], turned[5], turned[6], turned[7], turned[8], turned[9]},
              kWhite, kBlack);
}

void QuestionMark(Painter& p, int left, int top, int height, COLORREF colour)
{
    // A hook on a half ring, a stem, and the dot, on a box height units tall.
    const int unit = height / 8 > 0 ? height / 8 : 1;
    // GDI arcs run counterclockwise by default, so going from the right end to the left end draws
    // the upper half. For the help cursor (18, 4, 16) unit is 2 and the arc goes from 26, 8 over
    // the top to 18, 8.
    p.Arc(left, top, left + 4 * unit, top + 4 * unit, {left + 4 * unit, top + 2 * unit}, {left, top + 2 * unit},
          colour, unit);
    p.Line(left + 4 * unit, top + 2 * unit, left + 2 * unit, top + 4 * unit, colour, unit);
    // With the same numbers the stem covers x 21 to 24 and y 12 to 16, and the dot y 18 to 20. A
    // height of 18 also gives unit 2, so the icon's mark is 16 units tall.
    p.Box(left + 2 * unit - unit / 2, top + 4 * unit, left + 2 * unit + unit / 2 + 1, top + 6 * unit, colour);
    p.Box(left + 2 * unit - unit / 2, top + 7 * unit, left + 2 * unit + unit / 2 + 1, top + 8 * unit, colour);
}

// An arrow with a small sheet under it (the dragged data) and a mark for
// the effect; the scroll forms add a four-way arrow at the top right.
bool DrawDragCursor(WORD id, Painter& p)
{
    // Other ids leave the canvas untouched, so DrawCursor can go on to its own shapes.
    if (id < kDragNone || id > kDragScrollLink)
        return false;
    // The scroll forms repeat the four effects in the same order: 32766 is offset 6, so effect 2
    // (move) with scroll set.
    const int effect = (id - kDragNone) % 4;
    const bool scroll = id >= kDragScrollNone;
    // The ring comes before the arrow so that the arrow stays whole where they overlap.
    if (effect == 0) {
        p.Ellipse(8, 8, 28, 28, kKey, kBlack, 3);
        p.Line(12, 12, 24, 24, kBlack, 3);
    }
    Arrow(p);
    if (effect != 0) {
        // A black box with a white one a unit smaller on each side makes a bordered sheet.
        p.Box(14, 20, 26, 30, kBlack);
        p.Box(15, 21, 25, 29, kWhite);
    }
    // Copy gets a plus sign and link a slanted line with a small block at its end; move shows the
    // bare sheet.
    if (effect == 1) {
        p.Box(19, 22, 21, 28, kBlack);
        p.Box(17, 24, 23, 26, kBlack);
    } else if (effect == 3) {
        p.Line(17, 27, 22, 22, kBlack, 2);
        p.Box(19, 22, 23, 24, kBlack);
    }
    if (scroll) {
        p.Polygon({{26, 0}, {29, 4}, {23, 4}}, kBlack, kBlack);
        p.Polygon({{26, 14}, {29, 10}, {23, 10}}, kBlack, kBlack);
        p.Polygon({{19, 7}, {23, 4}, {23, 10}}, kBlack, kBlack);
        p.Polygon({{32, 7}, {29, 4}, {29, 10}}, kBlack, kBlack);
        p.Box(25, 4, 27, 10, kBlack);
    }
    return true;
}

// Draws one cursor and gives its hot spot in grid units, which DrawSystemImage scales to pixels.
// The centre is the default, and shapes that point with another spot overwrite it. An unknown id
// returns false with nothing drawn.
bool DrawCursor(WORD id, Painter& p, POINT* hotspot)
{
    *hotspot = {16, 16};
    if (DrawDragCursor(id, p)) {
        *hotspot = {0, 0};
        return true;
    }
    switch (id) {
    case kArrow: Arrow(p); *hotspot = {0, 0}; return true;
    case kIBeam:
        // The serifs stop at x 15 and start again at 17, leaving a notch above the stem; the lower
        // pair mirrors this.
        p.Box(12, 4, 15, 5, kBlack);
        p.Box(17, 4, 20, 5, kBlack);
        p.Box(15, 5, 17, 27, kBlack);
        p.Box(12, 27, 15, 28, kBlack);
        p.Box(17, 27, 20, 28, kBlack);
        return true;
    case kWait: Hourglass(p, 8, 2, 16, 28); return true;
    case kCross:
        p.Box(4, 15, 28, 17, kBlack);
        p.Box(15, 4, 17, 28, kBlack);
        return true;
    case kUpArrow:
        p.Polygon({{16, 2}, {24, 12}, {19, 12}, {19, 30}, {13, 30}, {13, 12}, {8, 12}}, kWhite, kBlack);
        *hotspot = {16, 2};
        return true;
    case kSizeWe: DoubleArrow(p, 0); return true;
    case kSizeNwse: DoubleArrow(p, 1); return true;
    case kSizeNs: DoubleArrow(p, 2); return true;
    case kSizeNesw: DoubleArrow(p, 3); return true;
    case kSizeAll:
        // The outline runs clockwise from the top tip and mirrors about 16, 16; a moved point
        // needs its counterparts moved as well.
        p.Polygon({{16, 3},  {21, 8},  {18, 8},  {18, 14}, {24, 14}, {24, 11}, {29, 16}, {24, 21},
                   {24, 18}, {18, 18}, {18, 24}, {21, 24}, {16, 29}, {11, 24}, {14, 24}, {14, 18},
                   {8, 18},  {8, 21},  {3, 16},  {8, 11},  {8, 14},  {14, 14}, {14, 8},  {11, 8}},
                  kWhite, kBlack);
        return true;
    case kNo:
        // The kKey fill keeps the inside of the ring transparent, so the target shows through.
        p.Ellipse(5, 5, 27, 27, kKey, kBlack, 3);
        p.Line(9, 9, 23, 23, kBlack, 3);
        return true;
    case kHandCursor:
        // The finger's top edge runs from x 11 to 15 at y 1, which is why the hot spot is 13, 1.
        p.Polygon({{11, 1}, {15, 1}, {15, 10}, {24, 11}, {26, 13}, {26, 22}, {23, 28}, {13, 28}, {6, 19}, {6, 16},
                   {8, 15}, {11, 18}},
                  kWhite, kBlack);
        *hotspot = {13, 1};
        return true;
    case kAppStarting:
        Arrow(p);
        // Placed from x 16 and y 14, clear of the arrow, which reaches only x 11.
        Hourglass(p, 16, 14, 10, 16);
        *hotspot = {0, 0};
        return true;
    case kHelp:
        Arrow(p);
        QuestionMark(p, 18, 4, 16, kBlack);
        *hotspot = {0, 0};
        return true;
    default: return false;
    }
}

// Paints one icon from back to front: each shape covers the ones before it, so backgrounds must
// come first.
bool DrawIcon(WORD id, Painter& p)
{
    switch (id) {
    case kApplication:
    case kWinLogo:
        p.Box(2, 4, 30, 28, kBlack);
        p.Box(3, 5, 29, 27, kWhite);
        // Covers the top four units of the white area as a title bar.
        p.Box(3, 5, 29, 9, RGB(0, 64, 160));
        return true;
    case kHand:
        p.Ellipse(2, 2, 30, 30, RGB(200, 0, 0), RGB(128, 0, 0));
        p.Line(10, 10, 22, 22, kWhite, 3);
        p.Line(22, 10, 10, 22, kWhite, 3);
        return true;
    case kQuestion:
        p.Ellipse(2, 2, 30, 30, RGB(0, 80, 200), RGB(0, 40, 120));
        QuestionMark(p, 12, 7, 18, kWhite);
        return true;
    case kExclamation:
        p.Polygon({{16, 2}, {30, 28}, {2, 28}}, RGB(255, 210, 0), kBlack);
        p.Box(15, 10, 18, 20, kBlack);
        p.Box(15, 22, 18, 25, kBlack);
        return true;
    case kAsterisk:
        p.Ellipse(2, 2, 30, 30, RGB(0, 80, 200), RGB(0, 40, 120));
        p.Box(14, 7, 18, 11, kWhite);
        p.Box(14, 13, 18, 25, kWhite);
        return true;
    case kShield:
        p.Polygon({{16, 2}, {28, 6}, {27, 18}, {16, 30}, {5, 18}, {4, 6}}, RGB(0, 80, 200), kBlack);
        // The outline has the fill's colour, so no dark edge shows between the gold patch and the
        // blue.
        p.Polygon({{16, 4}, {26, 7}, {25, 16}, {16, 16}}, RGB(255, 210, 0), RGB(255, 210, 0));
        return true;
    default: return false;
    }
}

}  // namespace

// Draws the shape on a key-coloured canvas, then splits it into pixels and mask. The image and hot
// spot are written only on success; a bad size, a GDI failure or an unknown id leaves both as they
// were.
bool DrawSystemImage(WORD id, bool icon, int size, IconImage* image, POINT* hotspot)
{
    if (size <= 0 || size > 256) return false;
    Painter painter(size);
    if (!painter.ok()) return false;
    // DrawIcon sets no hot spot, so icons report this centre.
    POINT grid{kGrid / 2, kGrid / 2};
    if (!(icon ? DrawIcon(id, painter) : DrawCursor(id, painter, &grid))) return false;
    // The hot spot goes through the same scaling as the outline, so the two stay together: at size
    // 48 the up arrow's 16, 2 becomes 24, 3.
    painter.Take(image);
    *hotspot = painter.At(grid.x, grid.y);
    return true;
}

}  // namespace marlevo::res
