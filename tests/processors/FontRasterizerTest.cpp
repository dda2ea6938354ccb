// Layout and blending of the font rasterizer, with the pinned DejaVu Sans.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <random>
#include <vector>

#include "FontTestSupport.h"
#include "processors/FontRasterizer.h"

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

// Every test gets its own font folder and rasterizer. The folder is declared before the rasterizer
// and so is destroyed after it, which keeps the font file in place for as long as the rasterizer
// lives.
class FontRasterizerTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_rasterizer.SetApplicationFolder(m_fonts.ApplicationFolder());
        // A fatal failure in SetUp makes gtest skip the test body, so no test measures text
        // without a loaded font.
        ASSERT_TRUE(m_rasterizer.LoadFont());
    }

    // Lays out with a given wrap width and height limit.
    CGlyphLayout Layout(const std::u16string& text, int width = 10000, int height = 10000)
    {
        // Layout needs no pixels, so the target is null and only its size counts: the width is
        // where lines wrap and the height is where layout stops. The defaults are large enough to
        // keep both out of play for the short texts used here.
        m_rasterizer.SetTarget(nullptr, width, height, 0);
        return m_rasterizer.LayoutGlyphs(text.data(), static_cast<int>(text.size()));
    }

    // Tests derive their wrap limits from this measurement instead of fixed pixel numbers. It goes
    // through Layout and so replaces whatever target was set before.
    int64_t Width(const std::u16string& text) { return Layout(text).box.Width(); }

    CFontFolder m_fonts{"arial.ttf"};  // found case-insensitively as "Arial.TTF"
    CFontRasterizer m_rasterizer;
};

// Columns of a 32-bit target that hold any ink on the given rows.
std::pair<int, int> InkColumns(const std::vector<BYTE>& target, int width, int firstRow, int lastRow)
{
    // The range starts out empty, as left = width and right = -1. Rows without ink therefore
    // return left > right, which callers can test for.
    int left = width;
    int right = -1;
    for (int y = firstRow; y <= lastRow; ++y) {
        for (int x = 0; x < width; ++x) {
            // Byte 3 of a pixel is its alpha. With a width of 200, pixel x = 2 of row 1 has it at
            // (200 + 2) * 4 + 3 = 811.
            if (target[(static_cast<size_t>(y) * width + x) * 4 + 3] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

}  // namespace

TEST_F(FontRasterizerTest, TextWiderThanTheTargetBreaksAfterTheLastSpaceThatFits)
{
    const int64_t first = Width(u"Hello ");
    const int64_t whole = Width(u"Hello World");
    ASSERT_LT(first, whole);
    // Two spare pixels are too few for the W, so the overflow happens inside "World" and the line
    // has to go back to the space.
    const CGlyphLayout layout = Layout(u"Hello World", static_cast<int>(first + 2));
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].entries.size(), 6u) << "the space stays at the end of the first line";
    EXPECT_EQ(layout.lines[1].entries.size(), 5u);
    EXPECT_EQ(layout.lines[1].verticalOffset, layout.maxLineHeight);
}

TEST_F(FontRasterizerTest, AWordLongerThanTheTargetBreaksBeforeTheGlyphThatDoesNotFit)
{
    const int64_t three = Width(u"WWW");
    // The fourth W does not fit and there is no space to go back to, so the break must fall
    // directly before it.
    const CGlyphLayout layout = Layout(u"WWWWWWW", static_cast<int>(three + 1));
    ASSERT_GE(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].entries.size(), 3u);
    // The later lines are checked only by their width and by the sum of their glyphs, which
    // catches a glyph dropped or repeated at a break.
    size_t total = 0;
    for (const CGlyphLine& line : layout.lines) {
        total += line.entries.size();
        EXPECT_LE(line.width, three + 1);
    }
    EXPECT_EQ(total, 7u) << "no glyph is lost at a break";
}

TEST_F(FontRasterizerTest, ANoBreakSpaceBreaksOnlyALineWithoutSpaces)
{
    const int64_t upToNbsp = Width(u"aaaa\u00A0");
    // The first b overflows with only the no-break space behind it, so the first line keeps four
    // letters and that space, 5 entries.
    const CGlyphLayout alone = Layout(u"aaaa\u00A0bbbb", static_cast<int>(upToNbsp + 2));
    ASSERT_EQ(alone.lines.size(), 2u);
    EXPECT_EQ(alone.lines[0].entries.size(), 5u);

    const int64_t upToSpace = Width(u"aa bb\u00A0");
    // Here the overflow comes at the first c, with both kinds of space already on the line.
    // Breaking at the later no-break space would leave 6 entries; going back to the plain space
    // leaves "aa ", which is 3.
    const CGlyphLayout mixed = Layout(u"aa bb\u00A0cc", static_cast<int>(upToSpace + 2));
    ASSERT_EQ(mixed.lines.size(), 2u);
    EXPECT_EQ(mixed.lines[0].entries.size(), 3u) << "the space wins over the no-break space";
}

TEST_F(FontRasterizerTest, LineFeedsStartLinesOneLineHeightApartAndEmptyLinesKeepTheirPlace)
{
    const CGlyphLayout two = Layout(u"ab\ncd");
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_GT(two.maxLineHeight, 0);
    EXPECT_EQ(two.lines[1].verticalOffset, two.maxLineHeight);

    const CGlyphLayout gap = Layout(u"ab\n\ncd");
    ASSERT_EQ(gap.lines.size(), 3u);
    // The line feed itself adds no entry, yet the empty line still takes up a full line height, so
    // "cd" starts at twice that height.
    EXPECT_TRUE(gap.lines[1].entries.empty());
    EXPECT_EQ(gap.lines[2].verticalOffset, 2 * gap.maxLineHeight);
}

TEST_F(FontRasterizerTest, LinesBeyondTheHeightLimitAreNotLaidOut)
{
    const CGlyphLayout all = Layout(u"1\n2\n3\n4\n5\n6");
    ASSERT_EQ(all.lines.size(), 6u);
    // The limit is taken from the unlimited layout, so it is exactly two lines high whatever the
    // font size is.
    const CGlyphLayout limited = Layout(u"1\n2\n3\n4\n5\n6", 10000, 2 * all.maxLineHeight);
    // Both lines that fit must be there and layout must stop before the sixth. Where exactly it
    // stops in between is left open.
    EXPECT_GE(limited.lines.size(), 2u);
    EXPECT_LT(limited.lines.size(), 6u);
    EXPECT_EQ(Layout(u"1\n2", 10000, 1).lines.size(), 1u) << "the first line is always laid out";
}

// Calls the free LayoutGlyphs with a face opened here, so that the result can be compared with the
// kerning FreeType itself reports.
TEST(GlyphLayoutKerning, KerningMovesTheSecondGlyphOfAPair)
{
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, kPinnedFont, 0, &face), 0);
    // At 100 pixels the kerning of this pair is larger than a pixel and cannot be mistaken for
    // rounding.
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 100), 0);
    ASSERT_TRUE(FT_HAS_KERNING(face));
    FT_Vector kern{0, 0};
    FT_Get_Kerning(face, FT_Get_Char_Index(face, 'T'), FT_Get_Char_Index(face, 'o'), FT_KERNING_DEFAULT, &kern);
    // FreeType gives distances in 1/64 pixel, so -64 is one pixel to the left.
    ASSERT_LT(kern.x, -64) << "the pinned font kerns T and o by more than a pixel";
    ASSERT_EQ(FT_Load_Char(face, 'T', FT_LOAD_NO_BITMAP), 0);
    // The advance is copied at once because a face has a single glyph slot, which the next glyph
    // load overwrites.
    const FT_Pos advanceT = face->glyph->advance.x;

    CGlyphLayoutParams params;
    params.face = face;
    params.wrapWidth = 100000;
    params.heightLimit = 100000;
    {
        // The inner scope destroys both layouts before the face and the library are released, so
        // nothing they hold outlives FreeType.
        const CGlyphLayout pair = LayoutGlyphs(params, u"To", 2);
        const CGlyphLayout alone = LayoutGlyphs(params, u"o", 1);
        ASSERT_EQ(pair.lines.at(0).entries.size(), 2u);
        // Alone, the o starts at its own left bearing. Adding the advance of T in whole pixels (>>
        // 6 divides by 64) gives its place without kerning, and the distance from there must match
        // kern.x / 64 to within one pixel of rounding.
        const int unkerned = alone.lines.at(0).entries.at(0).fill->left + static_cast<int>(advanceT >> 6);
        EXPECT_NEAR(pair.lines[0].entries[1].fill->left - unkerned, kern.x / 64, 1);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST_F(FontRasterizerTest, BoldWidensAndObliqueSlantsTheGlyphs)
{
    const int64_t regular = Width(u"lll");
    m_rasterizer.SetBold(true);
    EXPECT_GT(Width(u"lll"), regular);
    // Bold goes off again before italic goes on, so that the slant is the only difference between
    // the two layouts below.
    m_rasterizer.SetBold(false);
    m_rasterizer.SetItalic(true);
    const CGlyphLayout slanted = Layout(u"l");
    m_rasterizer.SetItalic(false);
    const CGlyphLayout upright = Layout(u"l");
    EXPECT_GT(slanted.box.xMax, upright.box.xMax) << "the top of an oblique stem leans right";
}

TEST_F(FontRasterizerTest, CentredLinesAreCentredEachOnItsOwn)
{
    const int width = 200;
    const int height = 80;
    std::vector<BYTE> target(static_cast<size_t>(width) * height * 4, 0);
    CGlyphBox box;
    // An x of -1 asks for centring; 0 or more is a position.
    ASSERT_TRUE(m_rasterizer.RenderText(u"iiii\nWWWWWW", target.data(), width, height, -1, 0, &box, kOpaqueWhite));
    const int lineHeight = Layout(u"x").maxLineHeight;
    // Each pair is the row range of one line. A few rows around the boundary are left out, so that
    // ink of one line is not counted for the other.
    for (auto [first, last] : {std::pair{0, lineHeight - 4}, std::pair{lineHeight + 2, height - 1}}) {
        const auto [left, right] = InkColumns(target, width, first, last);
        ASSERT_LE(left, right);
        // left + right is twice the centre of the ink. Ink from column 90 to 109 gives 199, which
        // is width - 1, and the tolerance of 6 allows the centre to be 3 pixels off.
        EXPECT_NEAR(left + right, width - 1, 6) << "ink centred between " << left << " and " << right;
    }
}

TEST_F(FontRasterizerTest, ALineWiderThanTheTargetStartsAtTheLeftEdge)
{
    const int width = 8;  // narrower than one W
    ASSERT_GT(Width(u"W"), width);
    std::vector<BYTE> centred(static_cast<size_t>(width) * 40 * 4, 0);
    std::vector<BYTE> left(centred.size(), 0);
    ASSERT_TRUE(m_rasterizer.RenderText(u"W", centred.data(), width, 40, -1, 0, nullptr, kOpaqueWhite));
    ASSERT_TRUE(m_rasterizer.RenderText(u"W", left.data(), width, 40, 0, 0, nullptr, kOpaqueWhite));
    // Plain centring would start the W at a negative x and cut off its left side. Equality with
    // the render at x = 0 shows that the start is held at the edge.
    EXPECT_EQ(centred, left);
    // A buffer without ink would give 8 here, so this also proves that something was drawn.
    EXPECT_LE(InkColumns(centred, width, 0, 39).first, 1);
}

TEST_F(FontRasterizerTest, BlendingOntoTransparentGivesBlackWithCoverageAndOntoOpaqueGivesTheColour)
{
    const int size = 30;
    std::vector<BYTE> clear(static_cast<size_t>(size) * size * 4, 0);
    std::vector<BYTE> opaque(clear.size(), 0);
    // Sets only the alpha bytes, which makes every pixel opaque black.
    for (size_t i = 3; i < opaque.size(); i += 4) {
        opaque[i] = 255;
    }
    // Both renders put the same glyph at the same place, so a pixel has the same coverage in both
    // buffers and one can predict the other.
    ASSERT_TRUE(m_rasterizer.RenderText(u"I", clear.data(), size, size, 10, 0, nullptr, 0xFF2040C0));
    ASSERT_TRUE(m_rasterizer.RenderText(u"I", opaque.data(), size, size, 10, 0, nullptr, 0xFF2040C0));
    int covered = 0;
    for (size_t i = 0; i < clear.size(); i += 4) {
        EXPECT_EQ(clear[i] | clear[i + 1] | clear[i + 2], 0) << "black on a transparent pixel";
        // On a transparent pixel the alpha ends up as the coverage itself. For a coverage of 128
        // the opaque buffer must then hold 32 * 128 / 255 = 16, 64 * 128 / 255 = 32 and 192 * 128
        // / 255 = 96, each rounded down.
        const int coverage = clear[i + 3];
        covered += coverage > 0;
        // Over opaque black the colour comes in by the coverage.
        EXPECT_EQ(opaque[i], 0x20 * coverage / 255);
        EXPECT_EQ(opaque[i + 1], 0x40 * coverage / 255);
        EXPECT_EQ(opaque[i + 2], 0xC0 * coverage / 255);
        EXPECT_EQ(opaque[i + 3], 255);
    }
    EXPECT_GT(covered, 15) << "the I left ink";
}

TEST_F(FontRasterizerTest, EmptyTextDrawsNothing)
{
    std::vector<BYTE> target(16, 0);
    EXPECT_FALSE(m_rasterizer.RenderText(u"", target.data(), 2, 2, 0, 0, nullptr, kOpaqueWhite));
}

TEST(FontRasterizerFiles, AMissingFontIsReportedAndLeavesLayoutsEmpty)
{
    // The folder exists but holds no file with the name the rasterizer looks for.
    CFontFolder fonts{"Other.ttf"};
    CFontRasterizer rasterizer;
    rasterizer.SetApplicationFolder(fonts.ApplicationFolder());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(rasterizer.LoadFont());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error loading Font!"), std::string::npos);
    std::vector<BYTE> target(64 * 64 * 4, 0);
    CGlyphBox box;
    // Without a font the call still returns true, unlike the call with empty text, so only the box
    // and the untouched buffer show that nothing was drawn.
    EXPECT_TRUE(rasterizer.RenderText(u"Text", target.data(), 64, 64, -1, 0, &box, kOpaqueWhite));
    EXPECT_FALSE(box.HasWidth());
    EXPECT_EQ(std::count(target.begin(), target.end(), 0), static_cast<long>(target.size()));
}

// Random text, target sizes and positions: nothing is written outside the
// target (ASan watches the buffer; guard bytes around it must stay intact).
TEST_F(FontRasterizerTest, RandomTextSizesAndPositionsStayInsideTheTarget)
{
    // The fixed seed makes a failing round come back on every run, and the round number in the
    // message identifies it.
    std::mt19937 random(130);
    const std::u16string alphabet = u"AaWwIiQqgjy ,.\t\n\u00A0\u00E9\u0141\u20AC\u4E2D";
    constexpr size_t kGuard = 64;
    constexpr BYTE kGuardByte = 0xA5;
    for (int round = 0; round < 300; ++round) {
        const int width = 1 + static_cast<int>(random() % 120);
        const int height = 1 + static_cast<int>(random() % 60);
        std::u16string text;
        // The length runs from 0 to 39. Empty text is possible, so the result of RenderText is not
        // checked below.
        const size_t length = random() % 40;
        for (size_t i = 0; i < length; ++i) {
            text.push_back(alphabet[random() % alphabet.size()]);
        }
        // x runs from -200 to 199, which puts text partly or wholly outside on both sides and can
        // also hit -1, the value for centring.
        const int x = static_cast<int>(random() % 400) - 200;
        const int offset = static_cast<int>(random() % 200) - 100;
        std::vector<BYTE> buffer(kGuard + static_cast<size_t>(width) * height * 4 + kGuard, kGuardByte);
        // Only the target between the two guards is cleared; the guards keep their pattern.
        std::fill(buffer.begin() + kGuard, buffer.end() - kGuard, 0);
        m_rasterizer.RenderText(text, buffer.data() + kGuard, width, height, x, offset, nullptr,
                                0x80000000u | (random() & 0xFFFFFF));
        for (size_t i = 0; i < kGuard; ++i) {
            ASSERT_EQ(buffer[i], kGuardByte) << "round " << round;
            ASSERT_EQ(buffer[buffer.size() - 1 - i], kGuardByte) << "round " << round;
        }
    }
}
