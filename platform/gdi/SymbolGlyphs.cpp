#include "platform/gdi/SymbolGlyphs.h"

#include <algorithm>
#include <cmath>

namespace marlevo::gdi {

namespace {
using Poly = std::vector<PointF>;

Poly Box(double l, double t, double r, double b)
{
    return {{l, t}, {r, t}, {r, b}, {l, b}};
}

SymbolShape Frame(double l, double t, double r, double b, double side, double top)
{
    return {Box(l, t, r, b), Box(l + side, t + top, r - side, b - side)};
}

Poly Disc(double cx, double cy, double radius)
{
    constexpr int kSides = 24;
    Poly p;
    for (int i = 0; i < kSides; ++i) {
        const double a = 2 * M_PI * i / kSides;
        p.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    return p;
}

// Diagonal stripes in a bottom corner: the size grip. mirrored puts them bottom-left.
std::vector<SymbolShape> Grip(bool mirrored)
{
    std::vector<SymbolShape> shapes;
    for (int i = 0; i < 3; ++i) {
        const double a = 0.08 + 0.3 * i, b = a + 0.14;
        if (!mirrored)
            shapes.push_back({{{1 - b, 1}, {1, 1 - b}, {1, 1 - a}, {1 - a, 1}}});
        else
            shapes.push_back({{{b, 1}, {0, 1 - b}, {0, 1 - a}, {a, 1}}});
    }
    return shapes;
}

std::vector<SymbolShape> Check()
{
    return {{{{0.15, 0.5}, {0.3, 0.36}, {0.42, 0.5}, {0.74, 0.18}, {0.88, 0.32}, {0.42, 0.78}}}};
}

std::vector<SymbolShape> Cross()
{
    return {{{{0.2, 0.27}, {0.27, 0.2}, {0.8, 0.73}, {0.73, 0.8}}}, {{{0.73, 0.2}, {0.8, 0.27}, {0.27, 0.8}, {0.2, 0.73}}}};
}

// Window glyphs have strokes that are fractions of a pixel at button sizes:
// their edges go on whole pixels and every stroke is at least one pixel wide
// (title bars two), or the glyph falls apart into stray dots.
struct PixelGrid {
    double unit;  // one device pixel in cell units; 0 when the size is unknown
    explicit PixelGrid(int pixels) : unit(pixels > 0 ? 1.0 / pixels : 0) {}
    double snap(double v) const { return unit > 0 ? std::round(v / unit) * unit : v; }
    double stroke(double v, int least) const { return unit > 0 ? std::max(snap(v), least * unit) : v; }
};

std::vector<SymbolShape> Maximise(int pixels)
{
    const PixelGrid grid(pixels);
    return {Frame(grid.snap(0.1), grid.snap(0.1), grid.snap(0.9), grid.snap(0.9), grid.stroke(0.08, 1),
                  grid.stroke(0.2, 2))};
}

// Two windows, the front one lower left. Only the edges of the back window
// that the front one leaves uncovered are drawn: its lines must not cross the
// front window's hollow.
std::vector<SymbolShape> Restore(int pixels)
{
    const PixelGrid grid(pixels);
    const double side = grid.stroke(0.08, 1), title = grid.stroke(0.16, 2);
    const double backL = grid.snap(0.3), backT = grid.snap(0.1), backR = grid.snap(0.9), backB = grid.snap(0.65);
    const double frontL = grid.snap(0.1), frontT = grid.snap(0.35), frontR = grid.snap(0.7), frontB = grid.snap(0.9);
    return {Frame(frontL, frontT, frontR, frontB, side, title),
            {Box(backL, backT, backR, backT + title)},                   // back title bar
            {Box(backR - side, backT + title, backR, backB)},            // back right edge
            {Box(backL, backT + title, backL + side, frontT)},           // back left edge above the front window
            {Box(frontR, backB - side, backR - side, backB)}};           // back bottom edge beside the front window
}

std::vector<SymbolShape> Triangle(char direction, double size)
{
    const double lo = 0.5 - size, hi = 0.5 + size, half = size / 2;
    switch (direction) {
    case 'l': return {{{{0.5 + half, lo}, {0.5 + half, hi}, {0.5 - half, 0.5}}}};
    case 'r': return {{{{0.5 - half, lo}, {0.5 - half, hi}, {0.5 + half, 0.5}}}};
    case 'u': return {{{{lo, 0.5 + half}, {hi, 0.5 + half}, {0.5, 0.5 - half}}}};
    default: return {{{{lo, 0.5 - half}, {hi, 0.5 - half}, {0.5, 0.5 + half}}}};
    }
}

std::vector<SymbolShape> Marlett(char32_t c, int pixels)
{
    switch (c) {
    case '0': return {{Box(0.2, 0.7, 0.7, 0.82)}};                        // minimise
    case '1': return Maximise(pixels);
    case '2': return Restore(pixels);
    case '3': return Triangle('l', 0.3);
    case '4': return Triangle('r', 0.3);
    case '5': return Triangle('u', 0.3);
    case '6': return Triangle('d', 0.3);
    case '7': return Triangle('l', 0.2);  // small arrows of menus and scroll buttons
    case '8': return Triangle('r', 0.2);
    case 'a':
    case 'b': return Check();
    case 'h': return {{Disc(0.5, 0.5, 0.28), Disc(0.5, 0.5, 0.18)}};     // radio ring
    case 'i':
    case 'n': return {{Disc(0.5, 0.5, 0.17)}};                          // radio dot, bullet
    case 'o': return Grip(false);
    case 'x': return Grip(true);
    case 'r': return Cross();
    case 't': return Triangle('d', 0.2);
    case 'u': return Triangle('u', 0.2);
    default: return {};
    }
}

std::vector<SymbolShape> Wingdings(char32_t c)
{
    switch (c) {
    case 0x6C: return {{Disc(0.5, 0.55, 0.32)}};   // filled circle
    case 0x6E: return {{Box(0.2, 0.25, 0.8, 0.85)}};  // filled square
    case 0x9F: return {{Disc(0.5, 0.55, 0.12)}};   // small bullet
    case 0xFB: return Cross();
    case 0xFC: return Check();
    case 0xE7: return Triangle('l', 0.3);
    case 0xE8: return Triangle('r', 0.3);
    case 0xE9: return Triangle('u', 0.3);
    case 0xEA: return Triangle('d', 0.3);
    default: return {};
    }
}
}  // namespace

std::vector<SymbolShape> SymbolGlyphShapes(SymbolFace face, char32_t c, int pixels)
{
    return face == SymbolFace::Marlett ? Marlett(c, pixels) : Wingdings(c);
}

}  // namespace marlevo::gdi
