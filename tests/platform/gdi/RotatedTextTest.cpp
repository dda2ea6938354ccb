// Turned fonts: escapement and orientation, their metrics, alignment about the
// reference point, backgrounds and underlines that turn with the text, DrawText
// with a vertical font, and the curved shapes under a turning world transform.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include <windows.h>

#include "platform/testkit/PixelCanvas.h"

using marlevo::testkit::PixelCanvas;

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kSide = 160;
constexpr POINT kRef{80, 80};

HFONT MakeFont(int escapement, int orientation, const char* face = "Tahoma", int height = -14, bool underline = false)
{
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfUnderline = BYTE(underline);
    lf.lfCharSet = std::strcmp(face, "Marlett") == 0 ? SYMBOL_CHARSET : DEFAULT_CHARSET;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// A white top-down canvas with one font selected, black text.
struct FontCanvas : PixelCanvas {
    explicit FontCanvas(HFONT f, int side = kSide) : PixelCanvas(side, -side, kWhite), font(f)
    {
        old = SelectObject(dc(), font);
        SetTextColor(dc(), RGB(0, 0, 0));
        SetBkMode(dc(), TRANSPARENT);
    }
    ~FontCanvas()
    {
        SelectObject(dc(), old);
        DeleteObject(font);
    }
    RECT ink() const { return boundsExcept(kWhite); }
    HFONT font;
    HGDIOBJ old;
};

// Where an upright pixel lands when the picture turns by a quarter-turn multiple about kRef.
POINT Turned(int tenths, int x, int y)
{
    const int dx = x - kRef.x, dy = y - kRef.y;
    switch (tenths) {
    case 900: return POINT{kRef.x + dy, kRef.y - dx - 1};
    case 1800: return POINT{kRef.x - dx - 1, kRef.y - dy - 1};
    case 2700: return POINT{kRef.x - dy - 1, kRef.y + dx};
    default: return POINT{x, y};
    }
}

// Pixels of the turned canvas that differ from the upright one turned, beyond a small coverage tolerance.
int TurnMismatches(const PixelCanvas& upright, const PixelCanvas& turned, int tenths)
{
    int bad = 0;
    for (int y = 0; y < upright.height(); ++y)
        for (int x = 0; x < upright.width(); ++x) {
            const POINT p = Turned(tenths, x, y);
            if (p.x < 0 || p.y < 0 || p.x >= turned.width() || p.y >= turned.height())
                continue;
            const uint32_t a = upright.rgb(x, y), b = turned.rgb(p.x, p.y);
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8) {
                    ++bad;
                    break;
                }
        }
    return bad;
}

// Draws the same text with an upright and a turned font through one painter and compares.
void ExpectQuarterTurn(int tenths, const std::function<void(HDC)>& paint, const char* what)
{
    FontCanvas upright(MakeFont(0, 0, "Tahoma", -14, true));
    FontCanvas turned(MakeFont(tenths, tenths, "Tahoma", -14, true));
    paint(upright.dc());
    paint(turned.dc());
    ASSERT_GT(upright.count(0x0000FF), 20) << what << ": the opaque cell was drawn";
    EXPECT_EQ(TurnMismatches(upright, turned, tenths), 0) << what << " at " << tenths;
    EXPECT_EQ(upright.count(0x0000FF), turned.count(0x0000FF)) << what << ": background cells alike";
}
}  // namespace

TEST(GdiTurnedText, MetricsAndExtentsAreThoseOfTheUprightFont)
{
    FontCanvas upright(MakeFont(0, 0));
    TEXTMETRICA base{};
    ASSERT_TRUE(GetTextMetricsA(upright.dc(), &base));
    SIZE baseExtent{};
    GetTextExtentPoint32A(upright.dc(), "Vertical label", 14, &baseExtent);
    for (int tenths : {900, 2700, 450, 1800}) {
        FontCanvas turned(MakeFont(tenths, tenths));
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(turned.dc(), &tm));
        EXPECT_EQ(tm.tmHeight, base.tmHeight) << tenths;
        EXPECT_EQ(tm.tmAscent, base.tmAscent) << tenths;
        EXPECT_EQ(tm.tmMaxCharWidth, base.tmMaxCharWidth) << tenths;
        EXPECT_EQ(tm.tmAveCharWidth, base.tmAveCharWidth) << tenths;
        SIZE extent{};
        GetTextExtentPoint32A(turned.dc(), "Vertical label", 14, &extent);
        EXPECT_EQ(extent.cx, baseExtent.cx) << "measured along the baseline at " << tenths;
        EXPECT_EQ(extent.cy, baseExtent.cy) << tenths;
    }
}

TEST(GdiTurnedText, QuarterTurnsTurnTheWholeRunAboutTheReferencePoint)
{
    // Each alignment names a different reference point on the run; opaque cells and
    // underlines must turn with the glyphs.
    for (UINT align : {UINT(TA_LEFT | TA_TOP), UINT(TA_RIGHT | TA_BOTTOM), UINT(TA_CENTER | TA_BASELINE)}) {
        for (int tenths : {900, 1800, 2700}) {
            ExpectQuarterTurn(tenths, [align](HDC dc) {
                SetTextAlign(dc, align);
                SetBkMode(dc, OPAQUE);
                SetBkColor(dc, RGB(0, 0, 255));
                TextOutA(dc, kRef.x, kRef.y, "Hxg ij", 6);
            }, ("TextOut align " + std::to_string(align)).c_str());
        }
    }
}

TEST(GdiTurnedText, DrawTextPutsEachLineOutFromItsTopLeftPoint)
{
    // A vertical label is drawn DT_SINGLELINE | DT_NOCLIP from a rectangle's top-left
    // corner: the same pixels as TextOut from that corner with TA_TOP | TA_LEFT.
    for (int tenths : {900, 2700}) {
        FontCanvas viaDrawText(MakeFont(tenths, tenths));
        FontCanvas viaTextOut(MakeFont(tenths, tenths));
        RECT r{kRef.x, kRef.y, kRef.x + 4, kRef.y + 4};
        DrawTextA(viaDrawText.dc(), "Pinned", -1, &r, DT_SINGLELINE | DT_NOCLIP);
        TextOutA(viaTextOut.dc(), kRef.x, kRef.y, "Pinned", 6);
        EXPECT_EQ(viaDrawText.maskOfColor(kWhite), viaTextOut.maskOfColor(kWhite)) << tenths;
        const RECT ink = viaDrawText.ink();
        if (tenths == 900) {
            EXPECT_LE(ink.bottom, kRef.y + 1) << "rises from the corner";
            EXPECT_GE(ink.left, kRef.x - 1) << "glyph tops face the left edge";
        } else {
            EXPECT_GE(ink.top, kRef.y - 1) << "runs down from the corner";
            EXPECT_LE(ink.right, kRef.x + 1) << "glyph tops face the right edge";
        }
        EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left)) << tenths;
    }
}

TEST(GdiTurnedText, AnyAngleRunsAlongItsBaseline)
{
    FontCanvas c(MakeFont(450, 450, "Tahoma", -14));
    SetTextAlign(c.dc(), TA_LEFT | TA_BASELINE);
    TextOutA(c.dc(), 20, 140, "MMMMMMMM", 8);
    SIZE extent{};
    GetTextExtentPoint32A(c.dc(), "MMMMMMMM", 8, &extent);
    TEXTMETRICA tm{};
    GetTextMetricsA(c.dc(), &tm);
    const RECT ink = c.ink();
    const double side = extent.cx / std::sqrt(2.0);
    EXPECT_NEAR(ink.right - 20, side, 0.25 * side + 4) << "runs up and to the right";
    EXPECT_NEAR(140 - ink.top, side, 0.25 * side + 14);
    // Glyph tops lean back by up to the ascent times sin 45 degrees.
    EXPECT_GE(ink.left, 20 - tm.tmAscent);
    EXPECT_LE(ink.bottom, 140 + tm.tmDescent);
    // The ink hugs the diagonal: its middle pixel is dark.
    const int mx = 20 + int(side / 2) + 3, my = 140 - int(side / 2) - 3;
    int dark = 0;
    for (int y = my - 3; y <= my + 3; ++y)
        for (int x = mx - 3; x <= mx + 3; ++x)
            dark += c.rgb(x, y) != kWhite;
    EXPECT_GT(dark, 0);
}

TEST(GdiTurnedText, UpdateCurrentPositionMovesAlongTheBaseline)
{
    FontCanvas c(MakeFont(900, 900));
    SetTextAlign(c.dc(), TA_UPDATECP);
    MoveToEx(c.dc(), 40, 120, nullptr);
    SIZE extent{};
    GetTextExtentPoint32A(c.dc(), "abc", 3, &extent);
    TextOutA(c.dc(), 0, 0, "abc", 3);
    POINT cp{};
    GetCurrentPositionEx(c.dc(), &cp);
    EXPECT_EQ(cp.x, 40);
    EXPECT_EQ(cp.y, 120 - extent.cx);
}

TEST(GdiTurnedText, AdvancedModeTurnsGlyphsByOrientationOnly)
{
    // Escapement 900 with orientation 0: upright letters stacked upwards.
    FontCanvas upright(MakeFont(0, 0));
    TextOutA(upright.dc(), 40, 40, "H", 1);
    const RECT letter = upright.ink();
    FontCanvas c(MakeFont(900, 0));
    SetGraphicsMode(c.dc(), GM_ADVANCED);
    SetTextAlign(c.dc(), TA_LEFT | TA_BASELINE);
    TextOutA(c.dc(), 40, 150, "HHHHH", 5);
    const RECT ink = c.ink();
    EXPECT_EQ(ink.right - ink.left, letter.right - letter.left) << "each letter keeps its upright width";
    EXPECT_GT(ink.bottom - ink.top, 3 * (letter.bottom - letter.top));
    // The compatible mode turns the glyphs with the baseline whatever the orientation says.
    FontCanvas compatible(MakeFont(900, 0));
    SetTextAlign(compatible.dc(), TA_LEFT | TA_BASELINE);
    TextOutA(compatible.dc(), 40, 150, "HHHH", 4);
    EXPECT_EQ(compatible.ink().right - compatible.ink().left, letter.bottom - letter.top);
}

TEST(GdiTurnedText, SymbolGlyphsTurnToo)
{
    // Marlett "4" is an arrow pointing right; turned a quarter counter-clockwise it points up.
    FontCanvas c(MakeFont(900, 900, "Marlett", -32));
    SetTextAlign(c.dc(), TA_LEFT | TA_BASELINE);
    TextOutA(c.dc(), 20, 120, "4", 1);
    const RECT ink = c.ink();
    ASSERT_LT(ink.left, ink.right);
    EXPECT_LE(ink.bottom, 121) << "the cell rises from the reference point";
    auto rowWidth = [&](int y) {
        int n = 0;
        for (int x = 0; x < c.width(); ++x)
            n += c.rgb(x, y) != kWhite;
        return n;
    };
    EXPECT_LT(rowWidth(ink.top), rowWidth(ink.bottom - 1)) << "the tip is at the top";
}

TEST(GdiTurnedShapes, CurvedShapesFollowATurningWorldTransform)
{
    // A quarter turn about the canvas centre: each shape drawn turned covers the pixels of
    // the upright shape turned, give or take the outline's rounding.
    struct Shape {
        const char* name;
        std::function<void(HDC)> draw;
    };
    const Shape shapes[] = {
        {"RoundRect", [](HDC dc) { RoundRect(dc, 50, 60, 130, 100, 20, 16); }},
        {"Pie", [](HDC dc) { Pie(dc, 50, 50, 110, 110, 110, 80, 80, 50); }},
        {"Chord", [](HDC dc) { Chord(dc, 50, 50, 110, 110, 110, 80, 50, 80); }},
        {"Arc", [](HDC dc) { Arc(dc, 50, 50, 110, 110, 110, 80, 50, 80); }},
    };
    for (const Shape& shape : shapes) {
        PixelCanvas upright(kSide, -kSide, kWhite), turned(kSide, -kSide, kWhite);
        for (PixelCanvas* c : {&upright, &turned}) {
            SelectObject(c->dc(), GetStockObject(BLACK_PEN));
            SelectObject(c->dc(), GetStockObject(BLACK_BRUSH));
        }
        shape.draw(upright.dc());
        SetGraphicsMode(turned.dc(), GM_ADVANCED);
        // x' = y, y' = 160 - x: a quarter turn counter-clockwise about (80, 80).
        const XFORM quarter{0.0f, -1.0f, 1.0f, 0.0f, 0.0f, 160.0f};
        ASSERT_TRUE(SetWorldTransform(turned.dc(), &quarter));
        shape.draw(turned.dc());
        const int inked = upright.count(0x000000);
        ASSERT_GT(inked, 20) << shape.name;
        int agree = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (upright.rgb(x, y) == 0x000000) {
                    const int tx = y, ty = kSide - x;
                    bool near = false;
                    for (int dy = -2; dy <= 2 && !near; ++dy)
                        for (int dx = -2; dx <= 2 && !near; ++dx)
                            near = tx + dx >= 0 && ty + dy >= 0 && tx + dx < kSide && ty + dy < kSide &&
                                   turned.rgb(tx + dx, ty + dy) == 0x000000;
                    agree += near;
                }
        EXPECT_GE(agree, inked * 98 / 100) << shape.name;
        EXPECT_NEAR(turned.count(0x000000), inked, inked / 8 + 8) << shape.name;
    }
}

namespace {
// x' = y, y' = 160 - x: a quarter turn counter-clockwise about (80, 80).
constexpr XFORM kQuarterTurn{0.0f, -1.0f, 1.0f, 0.0f, 0.0f, 160.0f};
}  // namespace

TEST(GdiTurnedWorld, TextTurnsWithTheWorldTransform)
{
    // The same call in a turned world draws the upright picture turned, opaque and
    // clipping rectangle included.
    FontCanvas upright(MakeFont(0, 0, "Tahoma", -14, true));
    FontCanvas turned(MakeFont(0, 0, "Tahoma", -14, true));
    SetGraphicsMode(turned.dc(), GM_ADVANCED);
    ASSERT_TRUE(SetWorldTransform(turned.dc(), &kQuarterTurn));
    for (HDC dc : {upright.dc(), turned.dc()}) {
        SetBkColor(dc, RGB(0, 0, 255));
        const RECT box{kRef.x - 6, kRef.y - 4, kRef.x + 40, kRef.y + 12};
        ExtTextOutA(dc, kRef.x, kRef.y, ETO_OPAQUE | ETO_CLIPPED, &box, "Hxg clipped away", 16, nullptr);
    }
    ASSERT_GT(upright.count(0x0000FF), 100);
    EXPECT_EQ(TurnMismatches(upright, turned, 900), 0);
    EXPECT_EQ(upright.count(0x0000FF), turned.count(0x0000FF));
    EXPECT_EQ(upright.count(0x000000), turned.count(0x000000));
    TEXTMETRICA tm{};
    GetTextMetricsA(turned.dc(), &tm);
    TEXTMETRICA base{};
    GetTextMetricsA(upright.dc(), &base);
    EXPECT_EQ(tm.tmHeight, base.tmHeight) << "metrics stay those of the logical font";
}

TEST(GdiTurnedWorld, CopiesLandOnTheTurnedRectangle)
{
    // A source of distinct pixels, copied plain and stretched, upright and in a turned world.
    PixelCanvas source(16, -8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            SetPixel(source.dc(), x, y, RGB(x * 16, y * 32, 255 - x * 8));
    PixelCanvas upright(kSide, -kSide, kWhite), turned(kSide, -kSide, kWhite);
    SetGraphicsMode(turned.dc(), GM_ADVANCED);
    ASSERT_TRUE(SetWorldTransform(turned.dc(), &kQuarterTurn));
    for (HDC dc : {upright.dc(), turned.dc()}) {
        BitBlt(dc, 90, 60, 16, 8, source.dc(), 0, 0, SRCCOPY);
        StretchBlt(dc, 40, 100, 32, 16, source.dc(), 0, 0, 16, 8, SRCCOPY);
    }
    int compared = 0, wrong = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            if (upright.rgb(x, y) == kWhite)
                continue;
            const POINT p = Turned(900, x, y);
            ++compared;
            wrong += turned.rgb(p.x, p.y) != upright.rgb(x, y);
        }
    EXPECT_EQ(compared, 16 * 8 + 32 * 16);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(turned.count(kWhite), upright.count(kWhite));
}
