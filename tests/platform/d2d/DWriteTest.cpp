// The text library: formats, layouts (lines, visible text, metrics), the
// uniform line spacing, and the GDI interop's fonts.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/d2d/DWrite.h"
#include "platform/d2d/DWriteText.h"
#include "tests/platform/d2d/D2DFixture.h"

namespace marlevo::d2d_test {
namespace {

// Checks text formats, the line layout behind them and the fonts found through GDI. Tests reach
// the layout in two ways: LayOutText gives the lines and their positions directly, and
// IDWriteTextLayout gives metrics and line records through the public interface. The fixture makes
// a factory and a plain format for each test, and a test sets up its format before laying out text
// with it. Helpers turn test strings into UTF-16 and back; this one widens byte by byte, so its
// input must be ASCII.
std::u16string U16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::string Utf8(const std::u32string& text)
{
    std::string out;
    for (char32_t c : text) {
        // The ellipsis is the one character outside ASCII that gets its proper bytes. Others are
        // cut to one byte, so expected texts must keep to these two kinds.
        if (c == U'\u2026') out += "\xE2\x80\xA6";
        else out.push_back(char(c));
    }
    return out;
}

class DWriteTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes googletest skip the test body, so tests may use both members
    // without checking them.
    void SetUp() override
    {
        ASSERT_EQ(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IID_IDWriteFactory, reinterpret_cast<IUnknown**>(&factory)),
                  S_OK);
        ASSERT_EQ(factory->CreateTextFormat(u"DejaVu Sans", nullptr, DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STYLE_NORMAL,
                                            DWRITE_FONT_STRETCH_NORMAL, 12.0f, u"en-us", &format),
                  S_OK);
    }
    // Lays the text out with the fixture's format, so whatever a test sets on that format
    // beforehand shows in the result.
    Ref<IDWriteTextLayout> Layout(const std::string& text, FLOAT width, FLOAT height)
    {
        Ref<IDWriteTextLayout> layout;
        const std::u16string wide = U16(text);
        EXPECT_EQ(factory->CreateTextLayout(wide.c_str(), UINT32(wide.size()), format.get(), width, height, &layout), S_OK);
        return layout;
    }
    void Ellipsis()
    {
        Ref<IDWriteInlineObject> sign;
        ASSERT_EQ(factory->CreateEllipsisTrimmingSign(format.get(), &sign), S_OK);
        const DWRITE_TRIMMING trimming{DWRITE_TRIMMING_GRANULARITY_CHARACTER, 0, 0};
        ASSERT_EQ(format->SetTrimming(&trimming, sign.get()), S_OK);
    }

    Ref<IDWriteFactory> factory;
    // DejaVu Sans at 12 DIPs. Tests may change it freely, since googletest builds a new fixture
    // object for each test.
    Ref<IDWriteTextFormat> format;
};

TEST_F(DWriteTest, TheModuleGivesTheFactory)
{
    HMODULE module = LoadLibraryA("DWrite.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddress(module, "DWriteCreateFactory"), nullptr);
    FreeLibrary(module);
    // The name is given without its extension here and still withholds DWrite.dll.
    WithholdExport("DWrite", nullptr);
    EXPECT_EQ(LoadLibraryA("DWrite.dll"), nullptr);
    // The withheld module is state outside this fixture, so it is put back for later tests.
    ResetSystemProfile();
}

TEST_F(DWriteTest, FormatsKeepWhatTheyAreGiven)
{
    struct Case {
        FLOAT size;
        HRESULT expected;
    } cases[] = {{12, S_OK}, {0.5f, S_OK}, {0, E_INVALIDARG}, {-3, E_INVALIDARG}};
    for (const Case& c : cases) {
        Ref<IDWriteTextFormat> made;
        EXPECT_EQ(factory->CreateTextFormat(u"Arial", nullptr, DWRITE_FONT_WEIGHT_BOLD, DWRITE_FONT_STYLE_ITALIC,
                                            DWRITE_FONT_STRETCH_NORMAL, c.size, u"de-de", &made),
                  c.expected)
            << c.size;
        // The sizes 0 and -3 are refused and leave no format to question.
        if (!made) continue;
        EXPECT_EQ(made->GetFontSize(), c.size);
        EXPECT_EQ(made->GetFontWeight(), DWRITE_FONT_WEIGHT_BOLD);
        WCHAR name[32] = {};
        ASSERT_EQ(made->GetFontFamilyName(name, 32), S_OK);
        EXPECT_EQ(std::u16string(name), u"Arial");
        // "Arial" has five letters and needs a sixth place for its terminator, so a buffer of 5 is
        // just too small.
        EXPECT_EQ(made->GetFontFamilyName(name, 5), E_NOT_SUFFICIENT_BUFFER);
        ASSERT_EQ(made->GetLocaleName(name, 32), S_OK);
        EXPECT_EQ(std::u16string(name), u"de-de");
        // The outputs start with values other than the expected ones, so a call that wrote nothing
        // would be noticed.
        DWRITE_LINE_SPACING_METHOD method = DWRITE_LINE_SPACING_METHOD_UNIFORM;
        FLOAT spacing = -1, baseline = -1;
        ASSERT_EQ(made->GetLineSpacing(&method, &spacing, &baseline), S_OK);
        EXPECT_EQ(method, DWRITE_LINE_SPACING_METHOD_DEFAULT);
        EXPECT_EQ(spacing, 0);
        EXPECT_EQ(baseline, 0);
    }
}

// Widths come from the text that must just fit, in a monospaced face, so the
// breaks do not hang on single advances.
TEST_F(DWriteTest, LayoutsBreakTrimAndAlign)
{
    constexpr const char* kEllipsis = "\xE2\x80\xA6";
    // One text with the box and settings to lay it out in, and the lines that must show. The box
    // is given as sample text and a line count, so no case depends on pixel numbers.
    struct Case {
        const char* text;
        const char* fits;  // the width is this text's width and a little
        int lines;         // the height holds this many lines (0: unlimited)
        DWRITE_WORD_WRAPPING wrapping;
        bool ellipsis;
        DWRITE_TEXT_ALIGNMENT alignment;
        std::vector<std::string> shown;
    } cases[] = {
        {"alpha beta gamma delta", "alpha beta gamma delta", 0, DWRITE_WORD_WRAPPING_WRAP, false,
         DWRITE_TEXT_ALIGNMENT_LEADING, {"alpha beta gamma delta"}},
        {"alpha beta gamma delta", "gamma delta", 0, DWRITE_WORD_WRAPPING_WRAP, false, DWRITE_TEXT_ALIGNMENT_LEADING,
         {"alpha beta", "gamma delta"}},
        {"well-known words", "known", 0, DWRITE_WORD_WRAPPING_WRAP, false, DWRITE_TEXT_ALIGNMENT_CENTER,
         {"well-", "known", "words"}},
        {"abcdefghijklmnop", "abcdef", 0, DWRITE_WORD_WRAPPING_WRAP, false, DWRITE_TEXT_ALIGNMENT_LEADING,
         {"abcdef", "ghijkl", "mnop"}},
        {"alpha beta\ngamma delta", "alpha", 0, DWRITE_WORD_WRAPPING_NO_WRAP, false, DWRITE_TEXT_ALIGNMENT_TRAILING,
         {"alpha beta", "gamma delta"}},
        {"alpha beta gamma delta epsilon", "alpha beta", 2, DWRITE_WORD_WRAPPING_WRAP, true,
         DWRITE_TEXT_ALIGNMENT_LEADING, {"alpha beta", std::string("gamma") + kEllipsis}},
        {"alpha beta gamma delta", "alpha beta", 1, DWRITE_WORD_WRAPPING_WRAP, true, DWRITE_TEXT_ALIGNMENT_TRAILING,
         {std::string("alpha bet") + kEllipsis}},
        {"a long single line of text", "a long sin", 0, DWRITE_WORD_WRAPPING_NO_WRAP, true,
         DWRITE_TEXT_ALIGNMENT_LEADING, {std::string("a long si") + kEllipsis}},
        {"alpha beta gamma", "alpha beta", 5, DWRITE_WORD_WRAPPING_WRAP, true, DWRITE_TEXT_ALIGNMENT_LEADING,
         {"alpha beta", "gamma"}},
    };
    Ref<IDWriteTextFormat> mono;
    ASSERT_EQ(factory->CreateTextFormat(u"DejaVu Sans Mono", nullptr, DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STYLE_NORMAL,
                                        DWRITE_FONT_STRETCH_NORMAL, 12.0f, u"en-us", &mono),
              S_OK);
    // Measuring passes a width of 0, so wrapping is off here; a sample text must stay on one line
    // to give its full width.
    ASSERT_EQ(mono->SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP), S_OK);
    const auto widthOf = [&](const char* text) {
        const d2d::LaidOutText laid = d2d::LayOutText(*d2d::FormatStateOf(mono.get()), U16(text), 0, 0);
        return laid.metrics.width;
    };
    // The height of a single line, from which the box heights and the expected total heights are
    // worked out.
    const double lineHeight = d2d::LayOutText(*d2d::FormatStateOf(mono.get()), u"x", 0, 0).metrics.height;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A format for each case, because wrapping, alignment and trimming would otherwise carry
        // over into the next one.
        Ref<IDWriteTextFormat> own;
        ASSERT_EQ(factory->CreateTextFormat(u"DejaVu Sans Mono", nullptr, DWRITE_FONT_WEIGHT_NORMAL,
                                            DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL, 12.0f, u"en-us", &own),
                  S_OK);
        ASSERT_EQ(own->SetWordWrapping(c.wrapping), S_OK);
        ASSERT_EQ(own->SetTextAlignment(c.alignment), S_OK);
        // The sign takes up room of its own. In a one-line box as wide as the ten characters of
        // "alpha beta", nine characters and the sign remain: "alpha bet" and the ellipsis.
        if (c.ellipsis) {
            Ref<IDWriteInlineObject> sign;
            ASSERT_EQ(factory->CreateEllipsisTrimmingSign(own.get(), &sign), S_OK);
            const DWRITE_TRIMMING trimming{DWRITE_TRIMMING_GRANULARITY_CHARACTER, 0, 0};
            ASSERT_EQ(own->SetTrimming(&trimming, sign.get()), S_OK);
        }
        // The half DIP keeps rounding from breaking a text that should just fit, and is too little
        // to let one more character in.
        const FLOAT width = FLOAT(widthOf(c.fits) + 0.5);
        const FLOAT height = c.lines > 0 ? FLOAT(lineHeight * c.lines + 0.5) : 1000.0f;
        const std::u16string text = U16(c.text);
        // Called directly because the text of each line, ellipsis included, can be read from this
        // result. The public layout below gets the same text, format and box and is checked for
        // its metrics.
        const d2d::LaidOutText laid = d2d::LayOutText(*d2d::FormatStateOf(own.get()), text, width, height);
        std::vector<std::string> shown;
        for (const auto& line : laid.layout.lines) shown.push_back(Utf8(line.text));
        EXPECT_EQ(shown, c.shown);

        Ref<IDWriteTextLayout> layout;
        ASSERT_EQ(factory->CreateTextLayout(text.c_str(), UINT32(text.size()), own.get(), width, height, &layout), S_OK);
        DWRITE_TEXT_METRICS metrics{};
        ASSERT_EQ(layout->GetMetrics(&metrics), S_OK);
        EXPECT_EQ(metrics.lineCount, c.shown.size());
        EXPECT_FLOAT_EQ(metrics.layoutWidth, width);
        EXPECT_NEAR(metrics.height, lineHeight * double(c.shown.size()), 0.01);
        // The case with neither wrapping nor trimming is left out, since its lines may run past
        // the box.
        if (c.wrapping == DWRITE_WORD_WRAPPING_WRAP || c.ellipsis) {
            EXPECT_LE(metrics.width, width + 0.01);
        }
        // The widest line decides the left edge for the alignment.
        const double slack = width - metrics.width;
        // The slack can be negative. "gamma delta" in a box as wide as "alpha", aligned to the
        // trailing edge, is about six characters too wide, so its left edge lies that far before
        // the box.
        const double expectedLeft = c.alignment == DWRITE_TEXT_ALIGNMENT_CENTER     ? slack / 2
                                    : c.alignment == DWRITE_TEXT_ALIGNMENT_TRAILING ? slack
                                                                                    : 0;
        EXPECT_NEAR(metrics.left, expectedLeft, 0.01);
        std::vector<DWRITE_LINE_METRICS> lines(8);
        UINT32 count = 0;
        ASSERT_EQ(layout->GetLineMetrics(lines.data(), 8, &count), S_OK);
        EXPECT_EQ(count, c.shown.size());
        // No room for even one record is an error, yet count must still hold the number of lines:
        // the last check uses it as an index into the records of the first call.
        EXPECT_EQ(layout->GetLineMetrics(lines.data(), 0, &count), E_NOT_SUFFICIENT_BUFFER);
        // An ellipsis set on the format is not enough: "alpha beta gamma" in a box of five lines
        // fits, so its last line must not be marked as trimmed.
        const bool trimmed = c.ellipsis && shown.back().ends_with(kEllipsis);
        EXPECT_EQ(bool(lines[count - 1].isTrimmed), trimmed);
    }
}

TEST_F(DWriteTest, TrailingSpacesCountOnlyInTheWiderWidth)
{
    auto plain = Layout("word", 1000, 100);
    auto spaced = Layout("word   ", 1000, 100);
    DWRITE_TEXT_METRICS a{}, b{};
    ASSERT_EQ(plain->GetMetrics(&a), S_OK);
    ASSERT_EQ(spaced->GetMetrics(&b), S_OK);
    // Spaces at the end of a line take no part in width. Without such spaces, the two widths are
    // the same, as the next line checks.
    EXPECT_FLOAT_EQ(a.width, b.width);
    EXPECT_FLOAT_EQ(a.width, a.widthIncludingTrailingWhitespace);
    EXPECT_GT(b.widthIncludingTrailingWhitespace, b.width + 3 * 2.0f) << "three spaces of about 4 DIPs";
    DWRITE_LINE_METRICS line{};
    UINT32 count = 0;
    ASSERT_EQ(spaced->GetLineMetrics(&line, 1, &count), S_OK);
    EXPECT_EQ(line.trailingWhitespaceLength, 3u);
    // The length counts the trailing spaces as well: four letters and three spaces.
    EXPECT_EQ(line.length, 7u);
}

TEST_F(DWriteTest, UniformSpacingPutsBaselinesApart)
{
    for (FLOAT baseline : {15.0f, 0.0f}) {
        SCOPED_TRACE(baseline);
        ASSERT_EQ(format->SetLineSpacing(DWRITE_LINE_SPACING_METHOD_UNIFORM, 20, baseline), S_OK);
        const d2d::LaidOutText laid = d2d::LayOutText(*d2d::FormatStateOf(format.get()), u"one\ntwo\nthree", 200, 200);
        ASSERT_EQ(laid.layout.lines.size(), 3u);
        // Line i has its baseline at 20 * i plus the given offset, so for 15 they lie at 15, 35
        // and 55, whatever the font's own height is.
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(laid.layout.lines[i].baseline, 20.0 * double(i) + baseline, 1e-6);
        EXPECT_FLOAT_EQ(laid.metrics.height, 60);
        auto layout = Layout("one\ntwo", 200, 200);
        DWRITE_LINE_METRICS lines[2] = {};
        UINT32 count = 0;
        ASSERT_EQ(layout->GetLineMetrics(lines, 2, &count), S_OK);
        EXPECT_FLOAT_EQ(lines[1].height, 20);
        // Line metrics count the baseline from the line's own top, so the second line gives 15
        // again and not 35 as in the layout's coordinates.
        EXPECT_FLOAT_EQ(lines[1].baseline, baseline);
        EXPECT_EQ(lines[0].newlineLength, 1u);
    }
    // Negative values are refused for the spacing and for the baseline, while 0 is valid for both.
    EXPECT_EQ(format->SetLineSpacing(DWRITE_LINE_SPACING_METHOD_UNIFORM, -1, 5), E_INVALIDARG);
    EXPECT_EQ(format->SetLineSpacing(DWRITE_LINE_SPACING_METHOD_UNIFORM, 20, -1), E_INVALIDARG);
    // A spacing of 0 at the far edge puts the baseline on the bottom edge.
    ASSERT_EQ(format->SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT_FAR), S_OK);
    ASSERT_EQ(format->SetLineSpacing(DWRITE_LINE_SPACING_METHOD_UNIFORM, 0, 0), S_OK);
    const DWRITE_TRIMMING cut{DWRITE_TRIMMING_GRANULARITY_CHARACTER, 0, 0};
    ASSERT_EQ(format->SetTrimming(&cut, nullptr), S_OK);  // trimming divides the height by the spacing
    // With a spacing of 0 the paragraph has no height, so the far edge puts its top, and with it
    // the baseline, at 100.
    const d2d::LaidOutText onBottom = d2d::LayOutText(*d2d::FormatStateOf(format.get()), u"one", 200, 100);
    ASSERT_EQ(onBottom.layout.lines.size(), 1u);
    EXPECT_NEAR(onBottom.layout.lines[0].baseline, 100, 1e-6);
    // A paragraph aligned to the far edge ends at the layout's bottom.
    ASSERT_EQ(format->SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT_FAR), S_OK);
    ASSERT_EQ(format->SetLineSpacing(DWRITE_LINE_SPACING_METHOD_UNIFORM, 20, 15), S_OK);
    const d2d::LaidOutText far = d2d::LayOutText(*d2d::FormatStateOf(format.get()), u"one\ntwo", 200, 100);
    // Two lines of 20 make 40, so the paragraph starts at 100 - 40 = 60. The second baseline then
    // lies at 60 + 20 + 15 = 95.
    EXPECT_NEAR(far.metrics.top, 60, 1e-6);
    EXPECT_NEAR(far.layout.lines[1].baseline, 95, 1e-6);
}

TEST_F(DWriteTest, JustifiedLinesSpreadTheirWordsOverTheWidth)
{
    Ref<IDWriteTextFormat> mono;
    ASSERT_EQ(factory->CreateTextFormat(u"DejaVu Sans Mono", nullptr, DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STYLE_NORMAL,
                                        DWRITE_FONT_STRETCH_NORMAL, 12.0f, u"en-us", &mono),
              S_OK);
    // Measured before the format is set to justify, so this is the line's width with ordinary
    // spaces.
    const double natural = d2d::LayOutText(*d2d::FormatStateOf(mono.get()), u"aa bb cc dd", 0, 0).metrics.width;
    ASSERT_EQ(mono->SetTextAlignment(DWRITE_TEXT_ALIGNMENT_JUSTIFIED), S_OK);
    // The extra 20 DIPs are room to spread the words over, but too little for a space and "ee", so
    // the line breaks before them.
    const FLOAT width = FLOAT(natural + 20);
    const std::u16string text = u"aa bb cc dd ee\nff gg";
    const d2d::LaidOutText laid = d2d::LayOutText(*d2d::FormatStateOf(mono.get()), text, width, 200);
    std::vector<std::string> shown;
    // A wrapped line may keep the space at which it broke; it is cut off to compare the words
    // alone.
    for (const auto& line : laid.layout.lines) shown.push_back(Utf8(line.text.substr(0, line.text.find_last_not_of(U' ') + 1)));
    ASSERT_EQ(shown, (std::vector<std::string>{"aa bb cc dd", "ee", "ff gg"}));
    // Only the wrapped line grows: the ends of paragraphs keep their spaces.
    ASSERT_EQ(laid.spaceGrowth.size(), 3u);
    // The line has three gaps between its four words, so each grows by a third of the extra 20
    // DIPs, about 6.67.
    EXPECT_NEAR(laid.spaceGrowth[0], (width - natural) / 3, 0.01);
    EXPECT_EQ(laid.spaceGrowth[1], 0);
    EXPECT_EQ(laid.spaceGrowth[2], 0);
    EXPECT_NEAR(laid.metrics.width, width, 0.01);

    // Drawn, the first line's last word ends at the right edge; the last line stays short.
    PixelCanvas canvas(int(width) + 10, -60);
    Ref<ID2D1Factory> d2dFactory;
    ASSERT_EQ(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), nullptr,
                                reinterpret_cast<void**>(&d2dFactory)),
              S_OK);
    // At 96 DPI one DIP is one pixel, which lets layout widths be compared with pixel columns
    // below.
    const auto properties = D2D1::RenderTargetProperties(
        D2D1_RENDER_TARGET_TYPE_DEFAULT, D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE), 96, 96);
    Ref<ID2D1DCRenderTarget> target;
    ASSERT_EQ(d2dFactory->CreateDCRenderTarget(&properties, &target), S_OK);
    const RECT all{0, 0, canvas.width(), canvas.height()};
    ASSERT_EQ(target->BindDC(canvas.dc(), &all), S_OK);
    Ref<IDWriteTextLayout> layout;
    ASSERT_EQ(factory->CreateTextLayout(text.c_str(), UINT32(text.size()), mono.get(), width, 200, &layout), S_OK);
    Ref<ID2D1SolidColorBrush> black;
    ASSERT_EQ(target->CreateSolidColorBrush(D2D1::ColorF(0x000000), &black), S_OK);
    target->BeginDraw();
    target->Clear(D2D1::ColorF(0xFFFFFF));
    target->DrawTextLayout({0, 0}, layout.get(), black.get(), D2D1_DRAW_TEXT_OPTIONS_NONE);
    ASSERT_EQ(target->EndDraw(), S_OK);
    // All three lines have the same height, so a third of the total finds each line's rows.
    const double pitch = laid.metrics.height / 3;
    // Scans the pixel rows of one line for its last dark column and gives -1 if there is no ink.
    // Black text on white makes one channel enough, and 128 skips the faint antialiased edge.
    const auto rightmostInk = [&](int line) {
        int right = -1;
        for (int y = int(pitch * line); y < int(pitch * (line + 1)); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (G(canvas.pixel(x, y)) < 128) right = std::max(right, x);
        return right;
    };
    // A glyph seldom fills its advance to the end, so the ink may stop up to 4 pixels short of the
    // edge.
    EXPECT_GT(rightmostInk(0), width - 4);
    EXPECT_LE(rightmostInk(0), width + 1);
    const double lastLine = d2d::LayOutText(*d2d::FormatStateOf(mono.get()), u"ff gg", 0, 0).metrics.width;
    // The last line ends its paragraph and is not stretched: its ink ends within its ordinary
    // width, at most about one character before the end.
    EXPECT_LE(rightmostInk(2), lastLine + 1);
    EXPECT_GT(rightmostInk(2), lastLine - 8);
}

TEST_F(DWriteTest, UnderlinesAndStrikesCoverTheirRanges)
{
    auto layout = Layout("underlined text", 200, 50);
    // A range is a start and a length, so {2, 5} covers positions 2 to 6 and position 7 is the
    // first without a line.
    ASSERT_EQ(layout->SetUnderline(TRUE, {2, 5}), S_OK);
    ASSERT_EQ(layout->SetStrikethrough(TRUE, {0, 3}), S_OK);
    // Clears a single position in the middle of the range; the underline must go on at both sides
    // of it. The strike covers 0 to 2 and is not affected.
    ASSERT_EQ(layout->SetUnderline(FALSE, {4, 1}), S_OK);
    struct Case {
        UINT32 position;
        BOOL underline, strike;
    } cases[] = {{0, FALSE, TRUE}, {2, TRUE, TRUE}, {4, FALSE, FALSE}, {6, TRUE, FALSE}, {7, FALSE, FALSE}};
    for (const Case& c : cases) {
        // -1 is neither TRUE nor FALSE, so a getter that leaves its output alone cannot pass.
        BOOL underline = -1, strike = -1;
        ASSERT_EQ(layout->GetUnderline(c.position, &underline, nullptr), S_OK);
        ASSERT_EQ(layout->GetStrikethrough(c.position, &strike, nullptr), S_OK);
        EXPECT_EQ(underline, c.underline) << c.position;
        EXPECT_EQ(strike, c.strike) << c.position;
    }
}

// The font's metrics are those of the face GDI picks for the same LOGFONT at one pixel per design unit.
TEST_F(DWriteTest, GdiInteropGivesTheFaceGdiPicks)
{
    Ref<IDWriteGdiInterop> interop;
    ASSERT_EQ(factory->GetGdiInterop(&interop), S_OK);
    for (const char16_t* face : {u"Arial", u"Times New Roman", u"DejaVu Sans Mono"}) {
        const std::u16string faceName(face);
        SCOPED_TRACE(std::string(faceName.begin(), faceName.end()));
        LOGFONTW logFont{};
        logFont.lfWeight = FW_BOLD;
        // copy writes no terminator. The structure was zeroed and one place is kept free, so the
        // name still ends properly.
        std::u16string(face).copy(reinterpret_cast<char16_t*>(logFont.lfFaceName), LF_FACESIZE - 1);
        Ref<IDWriteFont> font;
        ASSERT_EQ(interop->CreateFontFromLOGFONT(&logFont, &font), S_OK);
        EXPECT_EQ(font->GetWeight(), DWRITE_FONT_WEIGHT_BOLD);
        Ref<IDWriteFontFamily> family;
        ASSERT_EQ(font->GetFontFamily(&family), S_OK);
        Ref<IDWriteLocalizedStrings> names;
        ASSERT_EQ(family->GetFamilyNames(&names), S_OK);
        ASSERT_EQ(names->GetCount(), 1u);
        WCHAR name[64] = {};
        ASSERT_EQ(names->GetString(0, name, 64), S_OK);
        // The family must come back under the name that was asked for, for each of the three
        // faces.
        EXPECT_EQ(std::u16string(name), face);

        DWRITE_FONT_METRICS metrics{};
        font->GetMetrics(&metrics);
        ASSERT_GT(metrics.designUnitsPerEm, 0);
        // GDI's own metrics of the face at one design unit per pixel.
        LOGFONTW sized = logFont;
        // A negative height asks GDI for an em of that many pixels. With the em equal to the
        // design units, GDI's pixel metrics can be compared directly with the font's design units.
        sized.lfHeight = -LONG(metrics.designUnitsPerEm);
        HFONT gdiFont = CreateFontIndirectW(&sized);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ previous = SelectObject(dc, gdiFont);
        TEXTMETRICA gdi{};
        ASSERT_TRUE(GetTextMetricsA(dc, &gdi));
        // GDI cannot delete a font while it is selected into a device context, so the old one goes
        // back in first.
        SelectObject(dc, previous);
        DeleteObject(gdiFont);
        DeleteDC(dc);
        EXPECT_EQ(metrics.ascent, gdi.tmAscent);
        EXPECT_EQ(metrics.descent, gdi.tmDescent);
        // A wide check against nonsense values that happen to agree: ascent and descent together
        // must lie between 0.6 and 1.4 em.
        EXPECT_NEAR(double(metrics.ascent + metrics.descent), double(metrics.designUnitsPerEm), metrics.designUnitsPerEm * 0.4)
            << "a plausible cell for the em";
    }
    Ref<IDWriteFont> none;
    EXPECT_EQ(interop->CreateFontFromLOGFONT(nullptr, &none), E_INVALIDARG);
}

}  // namespace
}  // namespace marlevo::d2d_test
