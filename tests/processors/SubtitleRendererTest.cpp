// Region bitmaps of the subtitle renderer, with the pinned DejaVu Sans.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <memory>
#include <random>
#include <set>

#include "FontTestSupport.h"
#include "processors/SubtitleRenderer.h"

namespace {

// Entries from here up are visible text. Entries 0 to 7 are background and outline, and 8, text of
// zero strength, must not occur in a region, as the tests below check.
constexpr int kFirstTextEntry = 9;

class SubtitleRendererTest : public testing::Test {
protected:
    void SetUp() override { Load(); }

    // Apart from SetUp so that a test can change m_settings and call it again; the renderer is
    // given the settings only through LoadFont.
    void Load()
    {
        m_renderer.SetApplicationFolder(m_fonts.ApplicationFolder());
        ASSERT_TRUE(m_renderer.LoadFont(m_settings));
    }

    // Regions own their list tail and are not copied: handed out by pointer.
    std::unique_ptr<CSubtitleRegion> Render(const std::u16string& text, bool condensed = false,
                                            CGlyphBox* box = nullptr)
    {
        // Returns a value, so it can only use EXPECT: after a failed render the caller still gets
        // a region, with whatever RenderText left in it.
        auto region = std::make_unique<CSubtitleRegion>();
        EXPECT_TRUE(m_renderer.RenderText(text, *region, box, condensed));
        return region;
    }

    CFontFolder m_fonts{"Arial.ttf", "DejaVuSans.ttf"};
    CSubProcessorSettings m_settings;
    CSubtitleRenderer m_renderer;
};

std::set<int> Entries(const CSubtitleRegion& region)
{
    return std::set<int>(region.pixels.begin(), region.pixels.end());
}

BYTE At(const CSubtitleRegion& region, int x, int y)
{
    // at() throws beyond the end of the buffer, but an x past the row's end would silently read
    // the next row, so callers keep x below the width.
    return region.pixels.at(static_cast<size_t>(y) * region.stride + x);
}

// Leftmost and rightmost text columns on rows [first, last).
std::pair<int, int> TextColumns(const CSubtitleRegion& region, int first, int last)
{
    // Starts with left at the width and right at -1. Rows without text return that pair, in which
    // left is greater than right, and callers can test for it.
    int left = region.width;
    int right = -1;
    // Rows outside the region are cut off, so a caller may pass a range that reaches over its
    // edges.
    for (int y = std::max(first, 0); y < std::min(last, region.height); ++y) {
        for (int x = 0; x < region.width; ++x) {
            if (At(region, x, y) >= kFirstTextEntry) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

}  // namespace

TEST_F(SubtitleRendererTest, ASingleLineFillsARegionOfItsBoxPlusFour)
{
    CGlyphBox box;
    const auto owned = Render(u"Hello", false, &box);
    const CSubtitleRegion& region = *owned;
    ASSERT_TRUE(box.HasWidth() && box.HasHeight());
    // The box measures the glyphs alone; the region adds 4 pixels in each direction.
    EXPECT_EQ(region.width, box.Width() + 4);
    EXPECT_EQ(region.height, box.Height() + 4);
    EXPECT_EQ(region.stride, region.width);
    EXPECT_EQ(region.x, 0);
    EXPECT_EQ(region.y, 0);
    ASSERT_EQ(region.pixels.size(), static_cast<size_t>(region.width) * region.height);
    EXPECT_EQ(At(region, region.width - 1, region.height - 1), 0) << "uncovered pixels keep entry 0";
    for (int entry : Entries(region)) {
        EXPECT_NE(entry, 8);
        EXPECT_LE(entry, 15);
    }
    EXPECT_TRUE(Entries(region).count(15)) << "full text coverage";
    EXPECT_TRUE(Entries(region).count(7)) << "full outline coverage";
}

TEST_F(SubtitleRendererTest, LongTextWrapsAndEveryLineIsCentredOnItsOwn)
{
    m_settings.m_width = 300;
    Load();
    const std::u16string text = u"A much longer subtitle line that cannot fit in three hundred pixels";
    const CGlyphLayout layout = m_renderer.LayoutGlyphs(text, false);
    ASSERT_GE(layout.lines.size(), 2u);
    const auto owned = Render(text);
    const CSubtitleRegion& region = *owned;
    // The width limit holds for the text, and the region's 4 extra pixels come on top.
    EXPECT_LE(region.width, 300 + 4);
    // A wrapped line keeps its trailing space, which counts in its width.
    const int64_t space = m_renderer.LayoutGlyphs(u"a ", false).lines[0].width -
                          m_renderer.LayoutGlyphs(u"a", false).lines[0].width;
    for (size_t k = 0; k < layout.lines.size(); ++k) {
        const int top = layout.lines[k].verticalOffset;
        // Leaves out four rows at the top and bottom of the line, so that glyph parts reaching
        // over from neighbouring lines don't widen the measured span.
        const auto [left, right] = TextColumns(region, top + 4, top + layout.maxLineHeight - 4);
        ASSERT_LE(left, right) << "line " << k;
        const bool last = k + 1 == layout.lines.size();
        // Centred text has left + right = width - 1. A trailing space widens the line without ink
        // and pushes the ink left by half its width, which lowers the sum by the whole space. In a
        // region 304 wide with a space of 10, ink from 52 to 241 gives 293 + 10 = 303.
        EXPECT_NEAR(left + right + (last ? 0 : space), region.width - 1, 6)
            << "line " << k << " from " << left << " to " << right;
    }
}

TEST_F(SubtitleRendererTest, CondensedTextIsAboutThreeQuartersAsWide)
{
    CGlyphBox normal;
    CGlyphBox condensed;
    Render(u"Condensed subtitles", false, &normal);
    Render(u"Condensed subtitles", true, &condensed);
    const double ratio = static_cast<double>(condensed.Width()) / static_cast<double>(normal.Width());
    // Accepts ratios from 0.71 to 0.79, which leaves room for rounding to whole pixels.
    EXPECT_NEAR(ratio, 0.75, 0.04);
}

TEST_F(SubtitleRendererTest, LetterSpacingWidensTheBoxAndShiftsEachGlyph)
{
    CGlyphBox plain;
    const auto tightOwned = Render(u"IIIII", false, &plain);
    const CSubtitleRegion& tight = *tightOwned;
    m_settings.m_spacingX = 10;
    Load();
    CGlyphBox spaced;
    const auto wideOwned = Render(u"IIIII", false, &spaced);
    const CSubtitleRegion& wide = *wideOwned;
    // Five glyphs at 10 pixels each: the spacing is added after the last glyph too, otherwise it
    // would be 40.
    EXPECT_EQ(spaced.Width(), plain.Width() + 50);
    // Stems of the I: the text columns of the middle row, grouped in runs.
    auto stems = [](const CSubtitleRegion& r) {
        std::vector<int> starts;
        const int y = r.height / 2;
        for (int x = 0; x < r.width; ++x) {
            // A stem starts where a text pixel has none to its left; column 0 has no left
            // neighbour and counts by itself.
            if (At(r, x, y) >= kFirstTextEntry && (x == 0 || At(r, x - 1, y) < kFirstTextEntry)) {
                starts.push_back(x);
            }
        }
        return starts;
    };
    const auto a = stems(tight);
    const auto b = stems(wide);
    ASSERT_EQ(a.size(), 5u);
    ASSERT_EQ(b.size(), 5u);
    for (size_t i = 1; i < 5; ++i) {
        // Measured from the first stem of each region, so a different left margin cancels out.
        // Glyph 3 must have moved 30 pixels further than it did without spacing, give or take one.
        EXPECT_NEAR((b[i] - b[0]) - (a[i] - a[0]), 10 * static_cast<int>(i), 1) << "glyph " << i;
    }
}

TEST_F(SubtitleRendererTest, BackgroundModesCombineWithTheOutline)
{
    m_settings.m_backgroundMode = 2;  // solid box
    Load();
    for (int entry : Entries(*Render(u"Solid box"))) {
        // Entry 0 is missing from the list: a solid box leaves no transparent pixel, and no
        // lighter outline shade either.
        EXPECT_TRUE(entry == 7 || entry >= kFirstTextEntry) << "entry " << entry;
    }
    m_settings.m_backgroundMode = 1;  // ghost box
    Load();
    for (int entry : Entries(*Render(u"Ghost box"))) {
        // Here 3 is the fill behind the text, and 7 is the only outline shade allowed besides it.
        EXPECT_TRUE(entry == 3 || entry == 7 || entry >= kFirstTextEntry) << "entry " << entry;
    }
    // Back to no box, so that only the outline setting decides which entries below 8 remain.
    m_settings.m_backgroundMode = 0;
    m_settings.m_outlineThickness = 0;
    Load();
    for (int entry : Entries(*Render(u"No outline"))) {
        EXPECT_TRUE(entry == 0 || entry >= kFirstTextEntry) << "entry " << entry;
    }
}

TEST_F(SubtitleRendererTest, EmptyTextLeavesTheRegionAlone)
{
    // Filled with values RenderText would not produce for an empty text, so that even a reset of
    // the region would be noticed.
    CSubtitleRegion region;
    region.width = 3;
    region.pixels = {1, 2, 3};
    EXPECT_FALSE(m_renderer.RenderText(u"", region, nullptr, false));
    EXPECT_EQ(region.width, 3);
    EXPECT_EQ(region.pixels, (std::vector<BYTE>{1, 2, 3}));
}

TEST(SubtitleRendererFonts, FontFilesComeFromTheFontsFolderAndAMissingOneIsReported)
{
    CFontFolder fonts{"Subtitle.TTF"};
    CSubtitleRenderer renderer;
    renderer.SetApplicationFolder(fonts.ApplicationFolder());
    CSubProcessorSettings settings;
    settings.m_fontFile = "subtitle.ttf";
    EXPECT_TRUE(renderer.LoadFont(settings)) << "found whatever the case of its name";
    EXPECT_TRUE(renderer.HasFaces());

    settings.m_fontFile.clear();  // Arial.ttf, which this folder lacks
    // The capture has to begin before LoadFont and runs until GetCapturedStderr, which also ends
    // it.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(renderer.LoadFont(settings));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error loading Font!"), std::string::npos);
    // A failed load also drops the faces of the earlier, successful one, so old glyphs are not
    // drawn under new settings.
    EXPECT_FALSE(renderer.HasFaces());
    CSubtitleRegion region;
    // True does not promise pixels: without faces the call succeeds and leaves the region empty,
    // whereas an empty text returns false. Callers have to check the pixels as well.
    EXPECT_TRUE(renderer.RenderText(u"Text", region, nullptr, false));
    EXPECT_TRUE(region.pixels.empty()) << "no region for a text without a font";
}

// Random text, font sizes, spacings, outlines and display sizes: every
// glyph stays inside its region (ASan watches the pixel buffer).
TEST_F(SubtitleRendererTest, RandomTextAndSettingsStayInsideTheRegion)
{
    // A fixed seed makes each run draw the same rounds, so the round number in a failure message
    // is enough to find the case again. An extra draw anywhere in the loop changes all that come
    // after it.
    std::mt19937 random(133);
    // Mixes wide and narrow letters, descenders, blanks, control characters and accented capitals,
    // which stretch a glyph's box in different directions.
    const std::u16string alphabet = u"AaWwIiQqgjy_ ,.\t\n\u00A0\u00E9\u0141\u20AC\u00C5";
    for (int round = 0; round < 100; ++round) {
        m_settings.m_fontSize = 1 + static_cast<int>(random() % 120);
        // Gives -30 to 30. The cast comes before the subtraction, as the generator's unsigned
        // result would otherwise wrap around. Negative spacing makes glyphs overlap or run
        // backwards.
        m_settings.m_spacingX = static_cast<int>(random() % 61) - 30;
        m_settings.m_outlineThickness = static_cast<float>(random() % 40) / 100.0f;
        // Widths from 1 pixel on include displays narrower than a single glyph, where wrapping
        // can't make the text fit.
        m_settings.m_width = 1 + static_cast<int>(random() % 400);
        m_settings.m_height = 1 + static_cast<int>(random() % 300);
        m_settings.m_bold = random() & 1;
        m_settings.m_italic = random() & 1;
        m_settings.m_backgroundMode = static_cast<int>(random() % 3);
        Load();
        std::u16string text;
        const size_t length = 1 + random() % 30;
        for (size_t i = 0; i < length; ++i) {
            text.push_back(alphabet[random() % alphabet.size()]);
        }
        CSubtitleRegion region;
        ASSERT_TRUE(m_renderer.RenderText(text, region, nullptr, random() & 1));
        // Also requires rows without padding: the buffer holds exactly width * height entries.
        ASSERT_EQ(region.pixels.size(), static_cast<size_t>(region.width) * region.height) << "round " << round;
        for (int entry : Entries(region)) {
            ASSERT_TRUE(entry <= 15 && entry != 8) << "round " << round << " entry " << entry;
        }
    }
}
