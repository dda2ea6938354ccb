/*
 * Checks fonts, text measurement and text layout by relating results to each other instead of to
 * fixed glyph shapes. A canvas owns a selected font; expected widths and heights come from its own
 * extents and metrics, and drawn text is judged by the bounds of its ink, by sampled pixels or by
 * a second canvas. Measurements follow whatever font is selected at that moment, so a test that
 * selects another font must select the canvas font again before it deletes its own. The groups run
 * from font selection through plain output to DrawText rules and tabbed text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "platform/testkit/PixelCanvas.h"

namespace text_test {

using marlevo::testkit::PixelCanvas;

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;

// The caller owns the returned font. Angles are in tenths of a degree, and the orientation is set
// equal to the escapement so that the glyphs turn with their baseline.
HFONT MakeFont(int height, const char* face, int weight = FW_NORMAL, int escapement = 0, BYTE charset = DEFAULT_CHARSET)
{
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    lf.lfCharSet = charset;
    // Copies at most LF_FACESIZE - 1 characters into a zeroed structure, so the name stays
    // terminated even when it is cut.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// A white canvas with black text and a -12 pixel "Tahoma" selected.
struct TextCanvas : PixelCanvas {
    TextCanvas(int w, int h, int height = -12, const char* face = "Tahoma") : PixelCanvas(w, -h, kWhite)
    {
        font = MakeFont(height, face);
        old = SelectObject(dc(), font);
        SetTextColor(dc(), RGB(0, 0, 0));
        SetBkMode(dc(), TRANSPARENT);
    }
    // Puts the first font back before deleting the canvas font. It does not delete other fonts a
    // test made.
    ~TextCanvas()
    {
        SelectObject(dc(), old);
        DeleteObject(font);
    }
    // Measures with the currently selected font and text settings, so character extra and
    // justification show up in the result.
    SIZE extent(const char* s) const
    {
        SIZE sz{};
        GetTextExtentPoint32A(dc(), s, int(std::strlen(s)), &sz);
        return sz;
    }
    // Describes the selected font, which need not be the member font.
    TEXTMETRICA metrics() const
    {
        TEXTMETRICA tm{};
        GetTextMetricsA(dc(), &tm);
        return tm;
    }
    // Bounding box of the pixels that are not white; empty when none.
    RECT ink() const { return boundsExcept(kWhite); }
    HFONT font;
    HGDIOBJ old;
};

// Returns the text as DrawText left it. DT_MODIFYSTRING writes the shortened string back into the
// buffer, so the input is copied and a literal can be passed.
std::string DrawModified(HDC dc, const char* text, int width, UINT flags)
{
    char buffer[128] = {};
    // At most 120 of the 128 bytes are copied. The remaining zeros terminate the string and leave
    // room for an ellipsis that makes it longer than the input.
    std::strncpy(buffer, text, sizeof buffer - 8);
    RECT r{0, 0, width, 40};
    DrawTextExA(dc, buffer, -1, &r, flags | DT_MODIFYSTRING | DT_SINGLELINE, nullptr);
    return buffer;
}
}  // namespace

TEST(GdiFonts, NegativeHeightIsTheCharacterHeightPositiveTheCell)
{
    for (int h : {8, 11, 13, 16, 24, 40}) {
        TextCanvas neg(4, 4, -h), pos(4, 4, h);
        const TEXTMETRICA a = neg.metrics(), b = pos.metrics();
        // The cell height includes the internal leading and the character height does not. A
        // request of -16 must therefore give a cell of 16 plus the leading, while 16 gives a cell
        // of exactly 16.
        EXPECT_EQ(a.tmHeight - a.tmInternalLeading, h) << h;
        EXPECT_EQ(a.tmAscent + a.tmDescent, a.tmHeight);
        EXPECT_EQ(b.tmHeight, h) << h;
        // Strictly less, so the face must have some internal leading at each of these sizes.
        EXPECT_LT(b.tmHeight - b.tmInternalLeading, h);
        EXPECT_GT(a.tmAveCharWidth, 0);
        EXPECT_GE(a.tmMaxCharWidth, a.tmAveCharWidth);
    }
}

TEST(GdiFonts, FaceNamesMapOntoTheBundledFaces)
{
    TextCanvas tahoma(4, 4, -13, "Tahoma"), segoe(4, 4, -13, "Segoe UI"), courier(4, 4, -13, "Courier New");
    EXPECT_EQ(tahoma.extent("Hello world").cx, segoe.extent("Hello world").cx) << "both are the bundled sans face";
    EXPECT_EQ(courier.extent("iiii").cx, courier.extent("WWWW").cx) << "fixed pitch";
    EXPECT_NE(tahoma.extent("iiii").cx, tahoma.extent("WWWW").cx);
    EXPECT_FALSE(courier.metrics().tmPitchAndFamily & TMPF_FIXED_PITCH) << "the bit is set for variable pitch";
    EXPECT_TRUE(tahoma.metrics().tmPitchAndFamily & TMPF_FIXED_PITCH);
    // The name read back is the one asked for, although the widths above equal those of another
    // face.
    char face[LF_FACESIZE] = {};
    GetTextFaceA(segoe.dc(), LF_FACESIZE, face);
    EXPECT_STREQ(face, "Segoe UI");
}

TEST(GdiFonts, ManyDistinctFontsOverflowTheCacheWithoutHanging)
{
    // More fonts than the realised-font cache holds: emptying it releases faces outside the engine's lock.
    PixelCanvas canvas(10, 10);
    for (int height = 1; height <= 600; ++height) {
        // Heights 1 to 300 each occur once at weight 400 and once at weight 700, so the loop asks
        // for 600 different fonts. For example, 300 gives height 1 at 400 and 301 gives height 2
        // at 700.
        HFONT font = CreateFontA(height % 300 + 1, 0, 0, 0, height > 300 ? 700 : 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                                 0, 0, "Verdana");
        HGDIOBJ old = SelectObject(canvas.dc(), font);
        TEXTMETRICA metrics{};
        ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &metrics)) << height;
        // Deselecting before deletion in each round leaves no font held by the context.
        SelectObject(canvas.dc(), old);
        DeleteObject(font);
    }
}

TEST(GdiFonts, WeightItalicAndUnderline)
{
    TextCanvas c(80, 20);
    HFONT bold = MakeFont(-12, "Tahoma", FW_BOLD);
    SelectObject(c.dc(), bold);
    EXPECT_EQ(c.metrics().tmWeight, FW_BOLD);
    const SIZE boldExtent = c.extent("Weight");
    // Measuring again with the regular font needs it selected; this also frees the bold font for
    // deletion.
    SelectObject(c.dc(), c.font);
    EXPECT_EQ(c.metrics().tmWeight, FW_NORMAL);
    EXPECT_GT(boldExtent.cx, c.extent("Weight").cx);
    DeleteObject(bold);

    LOGFONTA lf{};
    lf.lfHeight = -12;
    lf.lfUnderline = TRUE;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT underlined = CreateFontIndirectA(&lf);
    SelectObject(c.dc(), underlined);
    EXPECT_EQ(c.metrics().tmUnderlined, 0xFF);
    TextOutA(c.dc(), 2, 2, "____", 0);  // nothing to draw: no underline either
    EXPECT_EQ(c.count(kWhite), 80 * 20);
    TextOutA(c.dc(), 2, 2, "ab", 2);
    const TEXTMETRICA tm = c.metrics();
    // The text starts at y 2, so the baseline lies at 2 + tmAscent. The underline may fall on
    // either of the two rows checked below it.
    const int underlineRow = 2 + tm.tmAscent + 1;
    int dark = 0;
    const SIZE ab = c.extent("ab");
    // Counts columns instead of pixels: a column adds one if either row has ink. Reaching ab.cx
    // means the line has no gap, not even between the letters.
    for (int x = 2; x < 2 + ab.cx; ++x)
        dark += c.rgb(x, underlineRow) != kWhite || c.rgb(x, underlineRow + 1) != kWhite;
    EXPECT_EQ(dark, ab.cx) << "a full underline below the baseline";
    SelectObject(c.dc(), c.font);
    DeleteObject(underlined);
}

TEST(GdiText, TextOutAlignmentPlacesInkAroundTheReferencePoint)
{
    struct Case {
        UINT align;
        bool leftOfX, aboveY;
    };
    for (const Case& k : {Case{TA_LEFT | TA_TOP, false, false}, Case{TA_RIGHT | TA_BOTTOM, true, true},
                          Case{TA_RIGHT | TA_TOP, true, false}, Case{TA_LEFT | TA_BASELINE, false, true}}) {
        TextCanvas c(120, 60);
        SetTextAlign(c.dc(), k.align);
        TextOutA(c.dc(), 60, 30, "Hxg", 3);
        const RECT ink = c.ink();
        // An empty ink box could satisfy the comparisons below without a glyph being drawn, so it
        // is ruled out first.
        ASSERT_LT(ink.left, ink.right);
        if (k.leftOfX) {
            EXPECT_LE(ink.right, 60) << k.align;
        } else {
            EXPECT_GE(ink.left, 60) << k.align;
        }
        // TA_BASELINE contains the TA_BOTTOM bit, so the masked value is compared with the whole
        // constant. Baseline text is left out because the tail of the "g" goes below the reference
        // point.
        if (k.aboveY && (k.align & TA_BASELINE) != TA_BASELINE) {
            EXPECT_LE(ink.bottom, 30) << k.align;
        } else if (!k.aboveY) {
            EXPECT_GE(ink.top, 30) << k.align;
        }
    }
}

TEST(GdiText, OpaqueRectangleAndBackground)
{
    TextCanvas c(60, 30);
    SetBkColor(c.dc(), RGB(255, 0, 0));
    RECT r{5, 5, 40, 25};
    // The background mode is transparent here, yet ETO_OPAQUE fills the rectangle by itself. Its
    // right and bottom are exclusive, so (39, 24) is the last pixel inside and column 40 the first
    // outside.
    ExtTextOutA(c.dc(), 6, 6, ETO_OPAQUE | ETO_CLIPPED, &r, "Wide text that overflows", 24, nullptr);
    EXPECT_EQ(c.rgb(39, 24), 0xFF0000u) << "the opaque rectangle";
    EXPECT_EQ(c.rgb(40, 10), kWhite) << "clipped to the rectangle";
    EXPECT_EQ(c.rgb(4, 10), kWhite);
    TextCanvas d(60, 30);
    SetBkMode(d.dc(), OPAQUE);
    SetBkColor(d.dc(), RGB(0, 0, 255));
    TextOutA(d.dc(), 0, 0, "ab", 2);
    const SIZE ab = d.extent("ab");
    // The cell covers columns 0 to ab.cx - 1, which makes ab.cx the first column that must stay
    // white.
    EXPECT_EQ(d.rgb(ab.cx - 1, 0), 0x0000FFu) << "opaque mode fills the text cell";
    EXPECT_EQ(d.rgb(ab.cx, 0), kWhite);
}

TEST(GdiText, CharacterExtraAndJustification)
{
    TextCanvas c(10, 10);
    const SIZE plain = c.extent("a b c");
    const SIZE threeBreaks = c.extent("a b c d");
    SetTextCharacterExtra(c.dc(), 2);
    // Two pixels are added after each of the five characters, spaces and the last one included,
    // which makes 10.
    EXPECT_EQ(c.extent("a b c").cx, plain.cx + 10);
    SetTextCharacterExtra(c.dc(), 0);
    // Seven pixels over two breaks are three each with one left over. That one is handed out once,
    // so two breaks give 4 + 3 = 7 and three give 4 + 3 + 3 = 10.
    SetTextJustification(c.dc(), 7, 2);
    EXPECT_EQ(c.extent("a b c").cx, plain.cx + 7) << "seven pixels over two breaks";
    EXPECT_EQ(c.extent("a b c d").cx, threeBreaks.cx + 10) << "each break gets three, the first the seventh";
    SetTextJustification(c.dc(), 0, 0);
    EXPECT_EQ(c.extent("a b c").cx, plain.cx);
}

TEST(GdiText, ExtentExReportsFitAndPartialExtents)
{
    TextCanvas c(10, 10);
    const SIZE abc = c.extent("abc"), ab = c.extent("ab");
    int fit = -1;
    int dx[4] = {};
    SIZE total{};
    // The limit is exactly the width of "abc", so a prefix that just reaches the limit still
    // counts as fitting.
    ASSERT_TRUE(GetTextExtentExPointA(c.dc(), "abcd", 4, abc.cx, &fit, dx, &total));
    EXPECT_EQ(fit, 3);
    // Each entry is the width from the start of the string up to and including that character, not
    // the width of the character alone.
    EXPECT_EQ(dx[1], ab.cx);
    EXPECT_EQ(dx[2], abc.cx);
    // The total covers the whole string, whatever the limit.
    EXPECT_EQ(total.cx, c.extent("abcd").cx);
}

TEST(GdiText, Utf8TextMeasuresAsItsCharacters)
{
    TextCanvas c(10, 10);
    const WCHAR wide[] = {u'\u00e9', u'a', 0};
    SIZE w{};
    GetTextExtentPoint32W(c.dc(), wide, 2, &w);
    // Two bytes form the one character U+00E9, so three bytes must measure as two characters. The
    // literal is split because "a" is a hexadecimal digit and would otherwise be read as part of
    // the escape.
    EXPECT_EQ(c.extent("\xc3\xa9" "a").cx, w.cx);
    SIZE bad{};
    // The bytes FF and FE never occur in valid UTF-8.
    EXPECT_TRUE(GetTextExtentPoint32A(c.dc(), "\xff\xfe", 2, &bad)) << "a stray byte is measured, not refused";
}

TEST(GdiText, VerticalFontRunsUpwards)
{
    TextCanvas c(40, 120);
    // 900 tenths of a degree is a quarter turn counter-clockwise, so the baseline climbs from the
    // reference point at y 110.
    HFONT vertical = MakeFont(-14, "Tahoma", FW_NORMAL, 900);
    SelectObject(c.dc(), vertical);
    SetTextAlign(c.dc(), TA_LEFT | TA_BASELINE);
    TextOutA(c.dc(), 20, 110, "Vertical", 8);
    const RECT ink = c.ink();
    EXPECT_GT(ink.bottom - ink.top, 3 * (ink.right - ink.left)) << "tall and narrow";
    EXPECT_LE(ink.bottom, 111);
    EXPECT_LE(ink.right, 21) << "glyphs lie on the left of the baseline when it points up";
    SelectObject(c.dc(), c.font);
    DeleteObject(vertical);
}

TEST(GdiText, MarlettSizeGripSitsInTheCorner)
{
    TextCanvas c(40, 40);
    HFONT marlett = MakeFont(-16, "Marlett", 0, 0, SYMBOL_CHARSET);
    SelectObject(c.dc(), marlett);
    EXPECT_EQ(c.metrics().tmCharSet, SYMBOL_CHARSET);
    // The reference point is the bottom-right corner of the canvas, so a cell of 16 pixels spans
    // 24 to 40 on both axes.
    SetTextAlign(c.dc(), TA_RIGHT | TA_BOTTOM);
    RECT r{0, 0, 40, 40};
    ExtTextOutA(c.dc(), 40, 40, ETO_CLIPPED, &r, "o", 1, nullptr);
    const RECT ink = c.ink();
    EXPECT_EQ(ink.right, 40);
    EXPECT_EQ(ink.bottom, 40);
    EXPECT_GE(ink.left, 24);
    EXPECT_GE(ink.top, 24);
    EXPECT_EQ(c.rgb(24, 24), kWhite) << "the upper-left half of the cell is empty";
    // The mirrored grip "x" sits in the bottom-left of its cell.
    TextCanvas d(40, 40);
    SelectObject(d.dc(), marlett);
    SetTextAlign(d.dc(), TA_LEFT | TA_BOTTOM);
    TextOutA(d.dc(), 0, 40, "x", 1);
    EXPECT_EQ(d.ink().left, 0);
    EXPECT_LE(d.ink().right, 16);
    // Both canvases hold the same font, so each must let go of it before the one deletion.
    SelectObject(c.dc(), c.font);
    SelectObject(d.dc(), d.font);
    DeleteObject(marlett);
}

TEST(GdiText, EnumeratesTheOfferedFamilies)
{
    TextCanvas c(4, 4);
    LOGFONTA want{};
    want.lfCharSet = DEFAULT_CHARSET;
    std::string names;
    EnumFontFamiliesExA(
        c.dc(), &want,
        [](const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM param) -> int {
            *reinterpret_cast<std::string*>(param) += std::string(lf->lfFaceName) + ";";
            // A zero return ends the enumeration. A family that is not TrueType would stop it
            // there, and the names after it would be missing from the list.
            return type == TRUETYPE_FONTTYPE;
        },
        reinterpret_cast<LPARAM>(&names), 0);
    EXPECT_NE(names.find("Arial;"), std::string::npos);
    EXPECT_NE(names.find("Marlett;"), std::string::npos);
    // With a face name set, only that family is asked for. The names are joined without a
    // separator, so a second callback would make the comparison below fail.
    std::strcpy(want.lfFaceName, "Courier New");
    names.clear();
    EnumFontFamiliesExA(
        c.dc(), &want,
        [](const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM param) -> int {
            *reinterpret_cast<std::string*>(param) += lf->lfFaceName;
            return 1;
        },
        reinterpret_cast<LPARAM>(&names), 0);
    EXPECT_EQ(names, "Courier New");
}

// ---- DrawText layouts ----

TEST(GdiDrawText, SingleLineCalcRectMatchesTheExtent)
{
    TextCanvas c(10, 10);
    // Starts empty and away from the origin, which shows that the size is added to the left and
    // top given and not to zero.
    RECT r{3, 4, 3, 4};
    const int h = DrawTextA(c.dc(), "Single line", -1, &r, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(h, c.metrics().tmHeight);
    EXPECT_EQ(r.right - r.left, c.extent("Single line").cx);
    EXPECT_EQ(r.bottom - r.top, h);
    EXPECT_EQ(c.count(kWhite), 100) << "CALCRECT draws nothing";
}

TEST(GdiDrawText, WordBreakWrapsAtSpaces)
{
    TextCanvas c(10, 10);
    // Exactly the width of the first two words, so the line must accept a full fit, and "gamma"
    // goes to a second line.
    const int width = c.extent("alpha beta").cx;
    RECT r{0, 0, width, 0};
    const int h = DrawTextA(c.dc(), "alpha beta gamma", -1, &r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(h, 2 * c.metrics().tmHeight);
    EXPECT_EQ(r.right, width) << "the widest line is 'alpha beta'";
    // One pixel holds no word, so each word gets a line of its own and none is split.
    RECT narrow{0, 0, 1, 0};
    EXPECT_EQ(DrawTextA(c.dc(), "alpha beta", -1, &narrow, DT_WORDBREAK | DT_CALCRECT), 2 * c.metrics().tmHeight);
    EXPECT_EQ(narrow.right, c.extent("alpha").cx) << "a word wider than the line widens the rectangle";
    TextCanvas mono(10, 10, -12, "Courier New");
    // In a fixed-pitch font the width of "alp" holds any three characters, which makes the breaks
    // predictable: eight letters split into 3, 3 and 2.
    RECT edit{0, 0, mono.extent("alp").cx, 0};
    EXPECT_EQ(DrawTextA(mono.dc(), "alphabet", -1, &edit, DT_WORDBREAK | DT_EDITCONTROL | DT_CALCRECT),
              3 * mono.metrics().tmHeight)
        << "the edit-control rule breaks inside a word: alp|hab|et";
}

TEST(GdiDrawText, LineBreaksAndReturnedHeight)
{
    TextCanvas c(60, 60);
    RECT r{0, 0, 60, 60};
    const int tm = c.metrics().tmHeight;
    // The pair "\r\n" counts as one break, so the text has three lines and not four.
    EXPECT_EQ(DrawTextA(c.dc(), "a\r\nb\nc", -1, &r, DT_LEFT), 3 * tm);
    RECT s{0, 0, 60, 60};
    EXPECT_EQ(DrawTextA(c.dc(), "a\r\nb", -1, &s, DT_SINGLELINE | DT_CALCRECT), tm) << "single line ignores breaks";
}

TEST(GdiDrawText, VerticalCentringAndBottom)
{
    TextCanvas c(100, 60);
    RECT r{0, 0, 100, 60};
    const int tm = c.metrics().tmHeight;
    const int offset = DrawTextA(c.dc(), "Centred", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    // For a text height of 14, the top would be at (60 - 14) / 2 = 23 and the returned value 23 +
    // 14 = 37, not the height alone.
    EXPECT_EQ(offset, (60 - tm) / 2 + tm) << "offset from the top to the bottom of the text";
    const RECT ink = c.ink();
    EXPECT_GE(ink.top, (60 - tm) / 2);
    EXPECT_LE(ink.bottom, (60 - tm) / 2 + tm);
    // The cell is centred, not the ink. The spare room around the first and last glyph shifts the
    // ink a little, hence the tolerance of 3.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 50, 3);
    TextCanvas d(100, 60);
    // Drawing without DT_CALCRECT leaves the rectangle as it was, so r can be used again.
    // Bottom-aligned text ends at the bottom edge, which is why 60 is returned.
    EXPECT_EQ(DrawTextA(d.dc(), "Bottom", -1, &r, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT), 60);
    EXPECT_GE(d.ink().top, 60 - tm);
    EXPECT_GE(d.ink().right, 95);
}

TEST(GdiDrawText, EndEllipsisKeepsTheLongestPrefixThatFits)
{
    TextCanvas c(10, 10);
    // The width is taken from a shortened string, so at least that prefix is known to fit with its
    // dots.
    const int width = c.extent("Transport st...").cx;
    const std::string shown = DrawModified(c.dc(), "Transport stream analyser", width, DT_END_ELLIPSIS);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_LE(c.extent(shown.c_str()).cx, width);
    const std::string prefix = shown.substr(0, shown.size() - 3);
    // Rebuilds the next longer candidate from the source text. It must be too wide, or the cut was
    // made too early.
    const std::string longer = std::string("Transport stream analyser").substr(0, prefix.size() + 1) + "...";
    EXPECT_GT(c.extent(longer.c_str()).cx, width) << "one more character would not fit";
    EXPECT_EQ(DrawModified(c.dc(), "Fits", 200, DT_END_ELLIPSIS), "Fits") << "text that fits is not touched";
}

TEST(GdiDrawText, PathEllipsisKeepsTheFileName)
{
    TextCanvas c(10, 10);
    const char* path = "\\Korvadel\\Devices\\Input\\Plugin.dll";
    const int width = c.extent("\\Korva...\\Plugin.dll").cx;
    const std::string shown = DrawModified(c.dc(), path, width, DT_PATH_ELLIPSIS);
    EXPECT_NE(shown.find("..."), std::string::npos);
    // The last 11 characters are the backslash and the ten characters of the file name, which must
    // survive whole.
    EXPECT_EQ(shown.substr(shown.size() - 11), "\\Plugin.dll");
    EXPECT_LE(c.extent(shown.c_str()).cx, width);
}

TEST(GdiDrawText, WordEllipsisCutsAtAWord)
{
    TextCanvas c(10, 10);
    // Two spare pixels keep the expected text from depending on an exact fit.
    const int width = c.extent("alpha beta...").cx + 2;
    EXPECT_EQ(DrawModified(c.dc(), "alpha beta gamma", width, DT_WORD_ELLIPSIS), "alpha beta...");
}

TEST(GdiDrawText, PrefixIsRemovedAndUnderlined)
{
    TextCanvas c(80, 30);
    RECT r{0, 0, 80, 30};
    DrawTextA(c.dc(), "&File", -1, &r, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(r.right, c.extent("File").cx);
    RECT n{0, 0, 80, 30};
    DrawTextA(c.dc(), "&File", -1, &n, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(n.right, c.extent("&File").cx);
    RECT a{0, 0, 80, 30};
    DrawTextA(c.dc(), "A&&B", -1, &a, DT_SINGLELINE | DT_CALCRECT);
    // A doubled ampersand stands for one literal ampersand, so it counts once in the width.
    EXPECT_EQ(a.right, c.extent("A&B").cx);
    // The underline runs under "F" only.
    RECT d{0, 0, 80, 30};
    DrawTextA(c.dc(), "&File", -1, &d, DT_SINGLELINE);
    const TEXTMETRICA tm = c.metrics();
    const int fWidth = c.extent("F").cx;
    int underRow = -1;
    // The text starts at y 0, so rows after tmAscent lie below the baseline. The first row that is
    // black across the "F" is taken; the outermost columns are skipped, and -1 remains if there is
    // no such row.
    for (int y = tm.tmAscent + 1; y < tm.tmHeight && underRow < 0; ++y) {
        bool full = true;
        for (int x = 1; x < fWidth - 1; ++x)
            full = full && c.rgb(x, y) == 0;
        if (full)
            underRow = y;
    }
    ASSERT_GE(underRow, 0) << "an underline below the baseline";
    EXPECT_EQ(c.rgb(fWidth + 2, underRow), kWhite) << "not under the rest";
    TextCanvas h(80, 30);
    // The rectangle is unchanged by the drawing above, so the text lands in the same place and the
    // row found there can be tested here.
    DrawTextA(h.dc(), "&File", -1, &d, DT_SINGLELINE | DT_HIDEPREFIX);
    EXPECT_EQ(h.rgb(2, underRow), kWhite) << "hidden prefix: no underline";
}

TEST(GdiDrawText, TabsExpandToStopsOfEightAverageCharacters)
{
    TextCanvas c(10, 10);
    RECT r{0, 0, 0, 0};
    DrawTextA(c.dc(), "a\tb", -1, &r, DT_SINGLELINE | DT_CALCRECT | DT_EXPANDTABS);
    // The "b" starts at the stop itself, not at a stop's width past the "a".
    const int stop = 8 * c.metrics().tmAveCharWidth;
    EXPECT_EQ(r.right, stop + c.extent("b").cx);
    char text[] = "a\tb";
    // The second field sets the tab length to 4 average characters in place of 8; both margins are
    // zero.
    DRAWTEXTPARAMS p{sizeof(DRAWTEXTPARAMS), 4, 0, 0, 0};
    RECT t{0, 0, 0, 0};
    DrawTextExA(c.dc(), text, -1, &t, DT_SINGLELINE | DT_CALCRECT | DT_EXPANDTABS, &p);
    EXPECT_EQ(t.right, 4 * c.metrics().tmAveCharWidth + c.extent("b").cx);
    // With DT_TABSTOP the high byte of the low word is the tab size, not flags: CALCRECT is not seen.
    TextCanvas d(100, 20);
    RECT u{0, 0, 100, 20};
    // 4 << 8 is 0x400, the same bit as DT_CALCRECT. If it were taken as the flag, u.right would
    // shrink to the text width and nothing would be drawn.
    DrawTextA(d.dc(), "a\tb", -1, &u, DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (4 << 8));
    EXPECT_EQ(u.right, 100);
    EXPECT_GE(d.ink().right, 4 * d.metrics().tmAveCharWidth);
}

TEST(GdiDrawText, ClipsToTheRectangleUnlessNoClip)
{
    TextCanvas c(100, 30);
    RECT r{0, 0, 10, 30};
    DrawTextA(c.dc(), "WWWWWWWW", -1, &r, DT_SINGLELINE);
    EXPECT_LE(c.ink().right, 10);
    TextCanvas d(100, 30);
    // The same rectangle and text as above, so the difference in ink comes from DT_NOCLIP alone.
    DrawTextA(d.dc(), "WWWWWWWW", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(d.ink().right, 20);
}

TEST(GdiDrawText, MarginsAndLengthDrawn)
{
    TextCanvas c(10, 10);
    // Left margin 5 and right margin 7 together add the 12 pixels expected in the width. The last
    // field is an output and starts at zero, so the count read below was written by the call.
    DRAWTEXTPARAMS p{sizeof(DRAWTEXTPARAMS), 8, 5, 7, 0};
    char text[] = "abc";
    RECT r{0, 0, 0, 0};
    DrawTextExA(c.dc(), text, -1, &r, DT_SINGLELINE | DT_CALCRECT, &p);
    EXPECT_EQ(r.right, c.extent("abc").cx + 12);
    EXPECT_EQ(p.uiLengthDrawn, 3u);
}

TEST(GdiText, CharsetInfoReportsTheFontsCoverage)
{
    TextCanvas c(10, 10);
    FONTSIGNATURE sig{};
    EXPECT_EQ(GetTextCharsetInfo(c.dc(), &sig, 0), ANSI_CHARSET);
    EXPECT_EQ(GetTextCharset(c.dc()), ANSI_CHARSET);
    EXPECT_NE(sig.fsCsb[0] & 1u, 0u) << "the Latin 1 code page";
    EXPECT_NE(sig.fsUsb[0] & 1u, 0u) << "Basic Latin";
    HFONT marlett = MakeFont(-12, "Marlett", 0, 0, SYMBOL_CHARSET);
    SelectObject(c.dc(), marlett);
    // Reuses sig, so the call must replace the earlier coverage and not add to it.
    EXPECT_EQ(GetTextCharsetInfo(c.dc(), &sig, 0), SYMBOL_CHARSET);
    EXPECT_EQ(sig.fsCsb[0], 0x80000000u) << "symbol only";
    SelectObject(c.dc(), c.font);
    DeleteObject(marlett);
    // Without a device context there is no font to report on, and the default charset comes back.
    EXPECT_EQ(GetTextCharsetInfo(nullptr, &sig, 0), DEFAULT_CHARSET);
}

namespace {
// Runs of text put out one by one at the given offsets from x: what tabbed output must equal.
void PutRuns(HDC dc, int x, int y, const std::vector<std::pair<int, std::string>>& runs)
{
    for (const auto& [offset, text] : runs)
        TextOutA(dc, x + offset, y, text.data(), int(text.size()));
}
}  // namespace

TEST(GdiTabbedText, StopsPlaceEachRunAsSeparateTextCalls)
{
    // Measures in the default canvas font, which the canvases in the loop also use, so its widths
    // apply to them.
    TextCanvas probe(10, 10);
    const int ave = probe.metrics().tmAveCharWidth;
    const int ccc = probe.extent("ccc").cx;
    struct Case {
        const char* text;
        // In pixels from the tab origin. A single stop repeats as an interval, so 30 gives 30 and
        // 60. A negative stop is where the run ends: for -80 the "ccc" starts at 80 minus its
        // width.
        std::vector<INT> stops;
        std::vector<std::pair<int, std::string>> runs;  // offsets from x
        const char* why;
    };
    const Case cases[] = {
        {"a\tb", {}, {{0, "a"}, {8 * ave, "b"}}, "no stops: every eight average characters"},
        {"ab\tc\td", {30}, {{0, "ab"}, {30, "c"}, {60, "d"}}, "one stop: that interval"},
        {"a\tb\tccc", {25, -80}, {{0, "a"}, {25, "b"}, {80 - ccc, "ccc"}}, "a negative stop right-aligns"},
        {"a\t\tb", {20, 40}, {{0, "a"}, {40, "b"}}, "two tabs in a row skip a stop"},
    };
    for (const Case& k : cases) {
        TextCanvas tabbed(160, 20), plain(160, 20);
        // The text and the tab origin both start at x 10, so stops and run offsets count from the
        // same point.
        const LONG extent = TabbedTextOutA(tabbed.dc(), 10, 2, k.text, int(std::strlen(k.text)), int(k.stops.size()),
                                           k.stops.empty() ? nullptr : k.stops.data(), 10);
        PutRuns(plain.dc(), 10, 2, k.runs);
        EXPECT_EQ(tabbed.maskOfColor(kWhite), plain.maskOfColor(kWhite)) << k.why;
        const auto& last = k.runs.back();
        // The low word is the distance from x to the end of the last run, tab gaps included; the
        // high word is the height of the line.
        EXPECT_EQ(LOWORD(extent), last.first + probe.extent(last.second.c_str()).cx) << k.why;
        EXPECT_EQ(HIWORD(extent), probe.metrics().tmHeight) << k.why;
        // Measuring alone must give the same packed value as drawing.
        EXPECT_EQ(GetTabbedTextExtentA(tabbed.dc(), k.text, int(std::strlen(k.text)), int(k.stops.size()),
                                       k.stops.empty() ? nullptr : k.stops.data()),
                  DWORD(extent))
            << k.why;
    }
}

TEST(GdiTabbedText, OpaqueModeFillsTheTabGaps)
{
    TextCanvas c(120, 20);
    SetBkMode(c.dc(), OPAQUE);
    SetBkColor(c.dc(), RGB(0, 0, 255));
    const INT stop = 60;
    // The "a" ends well before the stop at 60, so column 40 lies in the gap. As x is 0, the low
    // word of the result is also the first column after the "b".
    const LONG extent = TabbedTextOutA(c.dc(), 0, 0, "a\tb", 3, 1, &stop, 0);
    EXPECT_EQ(c.rgb(40, 1), 0x0000FFu) << "inside the gap";
    EXPECT_EQ(c.rgb(LOWORD(extent), 1), kWhite) << "nothing past the text";
    EXPECT_EQ(GetBkMode(c.dc()), OPAQUE) << "the mode is given back";
    // A null device context gives an extent of zero.
    EXPECT_EQ(TabbedTextOutA(nullptr, 0, 0, "a", 1, 0, nullptr, 0), 0);
}

}  // namespace text_test
