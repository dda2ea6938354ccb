// The measuring and drawing passes: sizes, line records, wrapping,
// justification, breaks, tabs and horizontal lines.
#include <algorithm>

#include <gtest/gtest.h>

#include "HtmlTestSupport.h"
#include "platform/testkit/RecordingCanvas.h"

using marlevo::gdi::RecordedCall;
using marlevo::testkit::RecordingCanvas;

namespace {

// The body font of the built-in sheet at 96 DPI, on its own DC, for expected extents.
class BodyFont {
public:
    BodyFont() : m_canvas(10, 10)
    {
        m_font = CreateFontA(13, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Verdana");
        // Keeps the object that was selected before; the destructor needs it to free the font.
        m_old = SelectObject(m_canvas.dc(), m_font);
        GetTextMetricsA(m_canvas.dc(), &m_metrics);
    }
    ~BodyFont()
    {
        // The font is taken out of the DC before it is deleted, as GDI does not delete an object
        // that is still selected. The canvas member is destroyed after this body, so its DC is
        // still valid here.
        SelectObject(m_canvas.dc(), m_old);
        DeleteObject(m_font);
    }
    // Blanks at either end count towards the width, so callers trim the text where a wrapped line
    // drops its last blank.
    int width(const std::string& text) const
    {
        SIZE size{};
        GetTextExtentPoint32A(m_canvas.dc(), text.c_str(), int(text.size()), &size);
        return size.cx;
    }
    int height() const { return m_metrics.tmHeight; }

private:
    marlevo::testkit::PixelCanvas m_canvas;
    HFONT m_font = nullptr;
    HGDIOBJ m_old = nullptr;
    TEXTMETRICA m_metrics{};
};

// Measures and draws on a recording DC; returns the text calls in order.
std::vector<RecordedCall> DrawRecorded(CHtmlDrawer& drawer, const std::string& text, int narrower = 0,
                                       SIZE* measured = nullptr)
{
    RecordingCanvas canvas(800, 600);
    SIZE size{};
    drawer.PrepareOutput(canvas.dc(), text, &size);
    // Hands out the size as measured, before "narrower" is applied to the drawing rectangle.
    if (measured)
        *measured = size;
    // Measuring and drawing are two passes over the prepared text; this switches to the second,
    // which replays the lines recorded by the first.
    drawer.SetMeasuring(0);
    // A positive value makes the rectangle narrower than measured, a negative one wider: -60 adds
    // 60 pixels.
    drawer.DrawPreparedOutput(canvas.dc(), RECT{0, 0, size.cx - narrower, size.cy});
    return canvas.named("ExtTextOut");
}

// Repeats "alpha be gamma, ". Each word is followed by one blank, so Words(40) holds 40 blanks
// with the last one at the end, and each comma offers another place to break.
std::string Words(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i % 3 == 0 ? "alpha " : i % 3 == 1 ? "be " : "gamma, ");
    return text;
}

TEST(HtmlLayout, WithoutMaximumWidthALongTextStaysOnOneLine)
{
    BodyFont font;
    htmltest::Scene scene;
    const std::string text = Words(40);
    const SIZE size = scene.measure(text);
    ASSERT_EQ(scene.drawer.lines().size(), 1u);
    // The trailing blank counts on an unwrapped line, so the whole text is measured, and the size
    // adds one pixel each way.
    EXPECT_EQ(size.cx, font.width(text) + 1);
    EXPECT_EQ(size.cy, font.height() + 1);
    EXPECT_EQ(scene.drawer.lines()[0].wrapped, 0);
    EXPECT_EQ(scene.drawer.lines()[0].spaces, 40);
}

TEST(HtmlLayout, MaximumWidthWrapsAtTheLastFittingBreak)
{
    BodyFont font;
    htmltest::Scene scene;
    scene.drawer.m_maxWidth = 400;
    const std::string text = Words(40);
    const SIZE size = scene.measure(text);
    const auto& lines = scene.drawer.lines();
    ASSERT_GT(lines.size(), 2u);
    // The first line ends at the last break whose text before it fits in 400 pixels.
    size_t lastFit = 0;
    // Tries each blank and comma in turn and keeps the last one whose preceding text fits, which
    // is the break a greedy wrap has to choose.
    for (size_t at = text.find_first_of(" ,", 1); at != std::string::npos; at = text.find_first_of(" ,", at + 1))
        if (font.width(text.substr(0, at)) <= 400)
            lastFit = at;
    // At a blank the line ends before it, while at a comma the comma itself stays: a break found
    // after "gamma" gives a line ending in "gamma,".
    const std::string firstLine = text.substr(0, text.find_last_not_of(' ', lastFit) + 1);
    EXPECT_EQ(lines[0].width, font.width(firstLine)) << "'" << firstLine << "'";
    // Leaves out the last line, which ends with the text and not with a wrap.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].wrapped, 1) << i;
        EXPECT_LE(lines[i].width, 400) << i;
        EXPECT_GT(lines[i].end, 0) << "a wrapped line records where it ends";
    }
    EXPECT_EQ(lines.back().wrapped, 0);
    EXPECT_LE(size.cx, 401);
    EXPECT_EQ(size.cy, int(lines.size()) * font.height() + 1);
}

TEST(HtmlLayout, AWordWiderThanTheLineIsCutByCharacters)
{
    BodyFont font;
    htmltest::Scene scene;
    scene.drawer.m_maxWidth = 100;
    const std::string word(60, 'w');
    scene.measure("ab " + word);
    const auto& lines = scene.drawer.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].width, font.width("ab")) << "the word first moves to a line of its own";
    EXPECT_LE(lines[1].width, 100);
    // Dividing the line's width by that of one w gives the number of characters taken. One more
    // must exceed 100: were a w 11 pixels wide, nine would make 99 and ten 110.
    EXPECT_GT(font.width(std::string(size_t(lines[1].width / font.width("w") + 1), 'w')), 100)
        << "the cut takes as many characters as fit";
}

TEST(HtmlLayout, CuttingByCharactersNeverSplitsAUtf8Sequence)
{
    htmltest::Scene scene;
    scene.drawer.m_maxWidth = 30;
    std::string word;
    for (int i = 0; i < 20; ++i)
        word += "\xC3\xA9";  // é
    auto calls = DrawRecorded(scene.drawer, word);
    ASSERT_GT(calls.size(), 1u);
    std::string joined;
    for (const RecordedCall& call : calls) {
        // Each character here is two bytes, so a piece of odd length would mean a cut through the
        // middle of one.
        EXPECT_EQ(call.text.size() % 2, 0u) << "'" << call.text << "'";
        joined += call.text;
    }
    // The joined pieces must give back the word, so that no character is lost or drawn twice at a
    // cut.
    EXPECT_EQ(joined, word);
}

// A long unbroken word is cut line by line, each line taking the longest
// start that fits, and drawing replays the same cuts.
TEST(HtmlLayout, ALongWordIsCutIntoTheLongestFittingLines)
{
    BodyFont font;
    htmltest::Scene scene;
    scene.drawer.m_maxWidth = 40;
    std::string word;
    for (int i = 0; i < 3000; ++i)
        word += char('a' + i % 26);
    auto calls = DrawRecorded(scene.drawer, word);
    const auto& lines = scene.drawer.lines();
    size_t at = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Starts at one, so that a character wider than the line would still be taken and the
        // search would move on.
        size_t taken = 1;  // the greedy cut by this font's own widths
        while (at + taken < word.size() && font.width(word.substr(at, taken + 1)) <= 40)
            ++taken;
        // Stops at the first wrong line, because "at" would no longer match the drawer's position
        // and the later lines would fail without telling more.
        ASSERT_EQ(lines[i].width, font.width(word.substr(at, taken))) << "line " << i;
        at += taken;
    }
    EXPECT_EQ(at, word.size());
    std::string joined;
    for (const RecordedCall& call : calls)
        joined += call.text;
    EXPECT_EQ(joined, word);
}

// However much the markup asks for, neither side of the measured size
// passes 16384 pixels, so an owner never makes a bitmap of millions of rows.
TEST(HtmlLayout, TheMeasuredSizeIsCapped)
{
    // The breaks alone ask for 500 * 255 = 127500 lines, far more than 16384 pixels can hold.
    std::string breaks;
    for (int i = 0; i < 500; ++i)
        breaks += "<br=255>";
    struct Case {
        const char* why;
        std::string text;
        int maxWidth;
    } const cases[] = {
        {"many lines", "a" + breaks + "b", 0},
        {"one very wide line", std::string(20000, 'w'), 0},
        {"a long word wrapped narrow", std::string(20000, 'w'), 20},
    };
    for (const Case& c : cases) {
        htmltest::Scene scene;
        scene.drawer.m_maxWidth = c.maxWidth;
        const SIZE size = scene.measure(c.text);
        EXPECT_GT(size.cx, 0) << c.why;
        EXPECT_LE(size.cx, 16384) << c.why;
        // The larger side must be the cap itself and not merely stay below it: the height in the
        // first and third case, the width in the second.
        EXPECT_EQ(std::max(size.cx, size.cy), 16384) << c.why;
    }
}

// A word cut into more lines than the cap holds is laid out only down to the
// cap: the lines past it are neither measured nor drawn, and what is drawn
// is the word's start, line by line as measured.
TEST(HtmlLayout, LinesPastTheCapAreNeitherMeasuredNorDrawn)
{
    BodyFont font;
    htmltest::Scene scene;
    scene.drawer.m_maxWidth = 20;
    std::string word;
    for (int i = 0; i < 32000; ++i)
        word += char('a' + i % 26);
    SIZE measured{};
    const auto calls = DrawRecorded(scene.drawer, word, 0, &measured);
    EXPECT_EQ(measured.cy, 16384);
    const auto& lines = scene.drawer.lines();
    ASSERT_FALSE(lines.empty());
    // The division gives the whole lines that fit under the cap; the 2 leaves room for a line that
    // crosses it.
    EXPECT_LE(lines.size(), size_t(16384 / font.height() + 2)) << "no line starts far below the cap";
    std::string joined;
    for (const RecordedCall& call : calls)
        joined += call.text;
    EXPECT_GT(joined.size(), lines.size()) << "more than a character a line";
    EXPECT_LT(joined.size(), word.size() / 2);
    // The drawn text must be the beginning of the word, which rules out both gaps between lines
    // and pieces from further down.
    EXPECT_EQ(joined, word.substr(0, joined.size()));
}

TEST(HtmlLayout, JustifiedLinesStretchExceptTheLastAndBeforeABreak)
{
    BodyFont font;
    CHtmlDrawer drawer;
    drawer.m_maxWidth = 220;
    // Every word is its own piece (an unknown tag ends each run), so their positions show the stretch.
    std::string paragraph;
    for (int i = 0; i < 18; ++i)
        paragraph += std::string(i % 2 ? "ab " : "wxyz ") + "<x>";
    SIZE size{};
    auto calls = DrawRecorded(drawer, "<justify>" + paragraph + "end<br>after break", 0, &size);
    const auto& lines = drawer.lines();
    ASSERT_GE(lines.size(), 4u);
    // The map sorts by y, so walking it goes down the page in the order of the line records. It
    // points into "calls", which must stay unchanged meanwhile.
    std::map<int, std::vector<const RecordedCall*>> byLine;  // by y
    for (const RecordedCall& call : calls)
        byLine[call.args[1]].push_back(&call);
    // One y position for each line record is what lets the loop below pair the two by counting.
    ASSERT_EQ(byLine.size(), lines.size());
    int line = 0;
    for (auto& [y, pieces] : byLine) {
        const RecordedCall& last = *pieces.back();
        // The blank at the end of a piece is drawn but does not count for the line's right edge,
        // so it is cut off before measuring.
        const std::string shown = last.text.substr(0, last.text.find_last_not_of(' ') + 1);
        const int right = last.args[0] + font.width(shown);
        EXPECT_EQ(lines[size_t(line)].align, 3);
        // The line before the break and the last line do not end in a wrap, so they keep their
        // natural width.
        if (lines[size_t(line)].wrapped) {
            EXPECT_EQ(right, size.cx) << "wrapped line " << line << " reaches the full width";
        } else {
            EXPECT_EQ(right, lines[size_t(line)].width) << "line " << line << " stays left-aligned";
            // Measures from the first piece to the last, so a stretched gap would show even if the
            // line did not start at 0.
            EXPECT_EQ(last.args[0] - pieces.front()->args[0] + font.width(shown), lines[size_t(line)].width);
        }
        ++line;
    }
}

TEST(HtmlLayout, BreaksAndEmptyLines)
{
    BodyFont font;
    const int h = font.height();
    // The count moves down that many line heights and the text after it adds one: br=2 gives 3. A
    // count of 0 or one that is no number acts as 1, and 99999 is held to 256, which gives 257.
    struct Case {
        const char* text;
        int height;  // in lines
    } const cases[] = {
        {"a<br=2>b", 3}, {"a<br>b", 2}, {"a<br><br>b", 3}, {"a</br>b", 2}, {"a<br=0>b", 2}, {"a\nb", 2},
        {"a<br=x>b", 2}, {"a<br=99999>b", 257},
    };
    for (const Case& c : cases) {
        htmltest::Scene scene;
        EXPECT_EQ(scene.measure(c.text).cy, c.height * h + 1) << c.text;
    }
    CHtmlDrawer drawer;
    auto calls = DrawRecorded(drawer, "a<br=2>b");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].args[1], 2 * h) << "br=2 moves down by twice the line's height";
}

TEST(HtmlLayout, TabsMoveToTheNextStop)
{
    BodyFont font;
    const std::string text = "mmmm";
    const int width = font.width(text);
    // The text has to end between the first stop at 32 and the second at 64. The next stop is then
    // 64, and two stops on is 96.
    ASSERT_GT(width, 32);
    ASSERT_LT(width, 64);
    // A count of 0 acts as 1, and a tab character in the text acts as the tag does.
    struct Case {
        std::string markup;
        int x;
    } const cases[] = {
        {"<t>x", 32}, {"<t=2>x", 64}, {text + "<t>x", 64}, {text + "<t=2>x", 96}, {"\tx", 32}, {"<t=0>x", 32},
    };
    for (const Case& c : cases) {
        CHtmlDrawer drawer;
        auto calls = DrawRecorded(drawer, c.markup);
        ASSERT_FALSE(calls.empty());
        // The x after the tab is the last piece drawn, so its left edge is the stop that was
        // reached.
        EXPECT_EQ(calls.back().args[0], c.x) << c.markup;
    }
}

TEST(HtmlLayout, PercentHorizontalLineIsHalfTheWidestLine)
{
    BodyFont font;
    htmltest::Scene scene(400, 100, 0xFFFFFFFFu);
    const std::string wide = "a line of text for the width";
    scene.draw(wide + "<br><hr width=50% size=1 color=red>");
    EXPECT_EQ(scene.size.cx, font.width(wide) + 1) << "the percentage line needs half the widest line plus 1";
    const auto& lines = scene.drawer.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].percent, 50);
    EXPECT_EQ(lines[1].height, 9) << "a 1-pixel line takes its width + 8";
    // The line is one pixel high, so the number of red pixels is its length. MulDiv rounds to the
    // nearest whole number: a width of 181 gives 91.
    EXPECT_EQ(scene.canvas.count(0xFF0000u), MulDiv(scene.size.cx, 50, 100));
    // The second line starts below the first and is 9 pixels high, so its middle is row 4.
    EXPECT_EQ(scene.canvas.rgb(0, lines[0].height + 4), 0xFF0000u) << "drawn across the middle of its line";
}

TEST(HtmlLayout, TextOfNonDrawingTagsMeasuresNothingAndIsNeverDrawn)
{
    htmltest::Scene scene(50, 20);
    const SIZE size = scene.measure("<b></b><i><font color=red></font><unknown>");
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
    EXPECT_TRUE(scene.drawer.preparedText().empty());
    scene.redraw();
    // All 50 * 20 = 1000 pixels must still be white after the drawing pass.
    EXPECT_EQ(scene.canvas.count(0xFFFFFFu), 50 * 20);
    EXPECT_EQ(scene.measure("").cx, 0);
}

TEST(HtmlLayout, DrawingNarrowerOrWiderThanMeasuredReplaysTheSameLines)
{
    // Mixes centred words that can wrap with a right-aligned run of 80 letters that has no place
    // to break, so both kinds of cut have to be replayed.
    const std::string text = "<center>" + Words(30) + "<br><right>" + std::string(80, 'x') + "</right>";
    for (int maxWidth : {0, 150}) {
        std::vector<std::string> reference;
        // The measured width comes first, because its pieces are the reference for the other
        // three.
        for (int narrower : {0, 1, 50, -60}) {
            CHtmlDrawer drawer;
            drawer.m_maxWidth = maxWidth;
            std::vector<std::string> pieces;
            for (const RecordedCall& call : DrawRecorded(drawer, text, narrower))
                pieces.push_back(call.text);
            if (narrower == 0)
                reference = pieces;
            EXPECT_EQ(pieces, reference) << "max width " << maxWidth << ", " << narrower << " narrower";
        }
    }
}

TEST(HtmlLayout, DrawingAfterTheStylesChangedStaysSafe)
{
    CHtmlDrawer drawer;
    drawer.m_maxWidth = 120;
    RecordingCanvas canvas(800, 600);
    SIZE size{};
    drawer.PrepareOutput(canvas.dc(), Words(20), &size);
    // Wider text than measured and more lines than recorded: the pass replays what exists and ends.
    drawer.SetCssStyles("body {font-size:40px}");
    drawer.SetMeasuring(0);
    drawer.DrawPreparedOutput(canvas.dc(), RECT{0, 0, size.cx, size.cy});
    std::string drawn;
    for (const RecordedCall& call : canvas.named("ExtTextOut"))
        drawn += call.text;
    EXPECT_GT(drawn.size(), 0u);
}

TEST(HtmlLayout, TextTransforms)
{
    // Upper case reaches beyond ASCII: the bytes C3 A9 become C3 89. Capitalising also lowers the
    // rest of each word, "wORLD" to "World", and keeps the double blank.
    struct Case {
        const char* markup;
        const char* drawn;
    } const cases[] = {
        {"<span class=up>mixed Case \xC3\xA9</span>", "MIXED CASE \xC3\x89"},
        {"<span class=low>MIXED Case</span>", "mixed case"},
        {"<span class=cap>hello wORLD  again</span>", "Hello World  Again"},
    };
    for (const Case& c : cases) {
        CHtmlDrawer drawer;
        drawer.SetCssStyles(".up {text-transform:uppercase} .low {text-transform:lowercase} "
                            ".cap {text-transform:capitalize}");
        auto calls = DrawRecorded(drawer, c.markup);
        // The span is one run and must be drawn in one call; more or fewer would make the
        // comparison of the first call meaningless.
        ASSERT_EQ(calls.size(), 1u) << c.markup;
        EXPECT_EQ(calls[0].text, c.drawn);
    }
}

}  // namespace
