// The printed PDF's text layer, read back with poppler-utils: the texts a page
// drew come back as text, in the order of their places, while the page looks
// exactly as the printer's page files show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/display/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/print/Printer.h"
#include "tests/platform/print/CommandOutput.h"

namespace text_layer_test {

using print_read_back::Capture;

bool HavePoppler()
{
    return print_read_back::HaveTool("pdftotext") && print_read_back::HaveTool("pdftoppm");
}

class PdfTextLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HavePoppler())
            GTEST_SKIP() << "poppler-utils (pdftotext, pdftoppm) not installed";
        m_dir = std::filesystem::temp_directory_path() /
                ("marlevo-print-text-" + std::to_string(GetCurrentProcessId()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir, ignored);
    }

    std::string File(const std::string& name) const { return (m_dir / name).string(); }

    // Prints one document whose pages each draw with the given function
    // (on the page's DC, in a 14-point sans font, black on white).
    void Print(const std::string& output, const std::vector<std::function<void(HDC)>>& pages,
               const std::function<void(HDC)>& beforePage = {})
    {
        HDC dc = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
        ASSERT_NE(dc, nullptr);
        HFONT font = CreateFontA(-MulDiv(14, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                                 DEFAULT_CHARSET, 0, 0, 0, 0, "Sans");
        HGDIOBJ old = SelectObject(dc, font);
        DOCINFOA info{sizeof(DOCINFOA), "Texts", output.c_str(), nullptr, 0};
        ASSERT_GT(StartDocA(dc, &info), 0);
        for (const auto& draw : pages) {
            if (beforePage)
                beforePage(dc);
            ASSERT_GT(StartPage(dc), 0);
            draw(dc);
            ASSERT_GT(EndPage(dc), 0);
        }
        EXPECT_GT(EndDoc(dc), 0);
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteDC(dc);
    }

    static std::string Text(const std::string& pdf, const std::string& options = "-layout")
    {
        return Capture("pdftotext " + options + " '" + pdf + "' - 2>/dev/null");
    }

    // The lines of a text, trailing spaces and empty lines dropped, each line's runs of spaces made one.
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::string line;
        auto flush = [&] {
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            const size_t start = line.find_first_not_of(' ');
            if (start != std::string::npos)
                lines.push_back(line.substr(start));
            line.clear();
        };
        for (char c : text) {
            if (c == '\n' || c == '\f')
                flush();
            else if (c != ' ' || (!line.empty() && line.back() != ' '))
                line.push_back(c);
        }
        flush();
        return lines;
    }

    // The words of the first page with their boxes in points, as pdftotext -bbox gives them.
    struct Word {
        std::string text;
        double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    };
    static std::vector<Word> PlacedWords(const std::string& pdf)
    {
        std::vector<Word> words;
        const std::string html = Capture("pdftotext -bbox -f 1 -l 1 '" + pdf + "' - 2>/dev/null");
        const auto number = [&html](size_t from, const char* key) {
            const size_t at = html.find(key, from);
            return at == std::string::npos ? 0.0 : std::atof(html.c_str() + at + std::strlen(key));
        };
        for (size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
            const size_t open = html.find('>', at), close = html.find("</word>", at);
            if (open == std::string::npos || close == std::string::npos)
                break;
            words.push_back(Word{html.substr(open + 1, close - open - 1), number(at, "xMin=\""), number(at, "yMin=\""),
                                 number(at, "xMax=\""), number(at, "yMax=\"")});
        }
        return words;
    }

    std::filesystem::path m_dir;
};

TEST_F(PdfTextLayer, KnownTextsReadBackInTheOrderOfTheirPlaces)
{
    // Drawn out of reading order, through each of the text calls; the A calls take UTF-8.
    const std::string pdf = File("texts.pdf");
    Print(pdf, {[](HDC dc) {
              TextOutA(dc, 150, 900, "Bottom line", 11);
              const WCHAR right[] = u"Right half";
              TextOutW(dc, 700, 300, right, 10);
              ExtTextOutA(dc, 150, 300, 0, nullptr, "Left half", 9, nullptr);
              RECT box{150, 600, 1100, 700};
              DrawTextA(dc, "Gr\xC3\xB6\xC3\x9F" "e Stra\xC3\x9F" "e \xE2\x82\xAC 12", -1, &box, DT_SINGLELINE);
              TextOutA(dc, 150, 100, "First line", 10);
          }});
    const std::vector<std::string> expected{"First line", "Left half Right half",
                                            "Gr\xC3\xB6\xC3\x9F" "e Stra\xC3\x9F" "e \xE2\x82\xAC 12", "Bottom line"};
    EXPECT_EQ(Lines(Text(pdf)), expected) << Text(pdf);
}

TEST_F(PdfTextLayer, WordsStandWhereTheyWereDrawn)
{
    // Page pixels at 150 DPI are 0.48 points. Each row: the word, where its
    // reference point was, and which of its box's edges that point gives.
    enum Edge { LeftTop, RightTop, LeftBaseline };
    struct Case {
        const char* word;
        int x, y;
        UINT align;
        Edge edge;
    };
    const Case cases[] = {
        {"Left", 150, 100, TA_LEFT | TA_TOP, LeftTop},
        {"Right", 1000, 400, TA_RIGHT | TA_TOP, RightTop},
        {"Baseline", 600, 800, TA_LEFT | TA_BASELINE, LeftBaseline},
    };
    const std::string pdf = File("placed.pdf");
    Print(pdf, {[&cases](HDC dc) {
              for (const Case& c : cases) {
                  SetTextAlign(dc, c.align);
                  TextOutA(dc, c.x, c.y, c.word, int(std::strlen(c.word)));
              }
          }});
    const std::vector<Word> words = PlacedWords(pdf);
    ASSERT_EQ(words.size(), std::size(cases));
    constexpr double kPoints = 72.0 / 150;
    for (const Case& c : cases) {
        const auto word = std::find_if(words.begin(), words.end(), [&c](const Word& w) { return w.text == c.word; });
        ASSERT_NE(word, words.end()) << c.word;
        switch (c.edge) {
        case LeftTop:
            EXPECT_NEAR(word->xMin, c.x * kPoints, 0.5) << c.word;
            EXPECT_NEAR(word->yMin, c.y * kPoints, 1.0) << c.word;
            break;
        case RightTop:
            EXPECT_NEAR(word->xMax, c.x * kPoints, 1.0) << c.word;
            EXPECT_NEAR(word->yMin, c.y * kPoints, 1.0) << c.word;
            break;
        case LeftBaseline:
            EXPECT_NEAR(word->xMin, c.x * kPoints, 0.5) << c.word;
            EXPECT_LT(word->yMin, c.y * kPoints) << c.word;
            EXPECT_GT(word->yMax, c.y * kPoints) << c.word;
            break;
        }
    }
}

TEST_F(PdfTextLayer, ClippingKeepsEveryTextThatCanBeSeenWhole)
{
    // Each row: a text cut by its call's box or by the clip region, and whether it is on the page at all.
    const std::string pdf = File("clipped.pdf");
    Print(pdf, {[](HDC dc) {
              RECT half{150, 100, 230, 160};  // shows only the first letters
              ExtTextOutA(dc, 150, 100, ETO_CLIPPED, &half, "Clipped", 7, nullptr);
              RECT narrow{150, 300, 210, 360};
              DrawTextA(dc, "Narrow", -1, &narrow, DT_SINGLELINE);
              HRGN region = CreateRectRgn(0, 500, 1240, 700);
              SelectClipRgn(dc, region);
              TextOutA(dc, 150, 480, "Straddling", 10);  // its lower part lies inside the region
              TextOutA(dc, 150, 900, "Hidden", 6);        // wholly outside: not on the page
              SelectClipRgn(dc, nullptr);
              DeleteObject(region);
              TextOutA(dc, 150, 2000, "Offpage", 7);  // below the page
          }});
    const std::vector<std::string> expected{"Clipped", "Narrow", "Straddling"};
    EXPECT_EQ(Lines(Text(pdf)), expected) << Text(pdf);
}

TEST_F(PdfTextLayer, EachPageHoldsOnlyItsOwnTexts)
{
    // Text drawn between pages is wiped with the new page, so it is not read either.
    const std::string pdf = File("pages.pdf");
    Print(pdf,
          {[](HDC dc) { TextOutA(dc, 150, 100, "Page one", 8); },
           [](HDC) {},
           [](HDC dc) { TextOutA(dc, 150, 100, "Page three", 10); }},
          [](HDC dc) { TextOutA(dc, 150, 500, "Between", 7); });
    const std::vector<std::pair<int, std::vector<std::string>>> cases{
        {1, {"Page one"}}, {2, {}}, {3, {"Page three"}}};
    for (const auto& [page, lines] : cases) {
        const std::string range = "-layout -f " + std::to_string(page) + " -l " + std::to_string(page);
        EXPECT_EQ(Lines(Text(pdf, range)), lines) << "page " << page;
    }
}

TEST_F(PdfTextLayer, TurnedTextReadsAlongItsBaseline)
{
    const std::string pdf = File("turned.pdf");
    Print(pdf, {[](HDC dc) {
              HFONT turned = CreateFontA(-29, 0, 900, 900, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans");
              HGDIOBJ old = SelectObject(dc, turned);
              TextOutA(dc, 300, 800, "Upwards", 7);
              SelectObject(dc, old);
              DeleteObject(turned);
          }});
    EXPECT_EQ(Lines(Text(pdf, "-raw")), std::vector<std::string>{"Upwards"}) << Text(pdf, "-raw");
}

TEST_F(PdfTextLayer, TheTextsChangeNothingOfThePagesLook)
{
    // Page 1 draws on the printer's DC, so its texts are kept; page 2 shows the
    // same picture drawn on a memory DC and copied onto the page, so it has no
    // texts. Rasterised at the printer's resolution the two pages are the same.
    const auto draw = [](HDC dc) {
        HBRUSH brush = CreateSolidBrush(RGB(40, 90, 200));
        const RECT band{100, 200, 1100, 420};
        FillRect(dc, &band, brush);
        DeleteObject(brush);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        TextOutA(dc, 150, 260, "White on blue", 13);
        SetTextColor(dc, RGB(0, 0, 0));
        RECT box{150, 600, 1100, 900};
        DrawTextA(dc, "A paragraph broken over lines by the box it is drawn in.", -1, &box, DT_WORDBREAK);
    };
    const auto copied = [&draw](HDC dc) {
        const int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
        HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
        HGDIOBJ oldFont = SelectObject(memory, GetCurrentObject(dc, OBJ_FONT));
        PatBlt(memory, 0, 0, width, height, WHITENESS);
        draw(memory);
        BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
        SelectObject(memory, oldFont);
        SelectObject(memory, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(memory);
    };
    const std::string pdf = File("page.pdf");
    Print(pdf, {draw, copied});
    EXPECT_NE(Text(pdf, "-f 1 -l 1").find("White on blue"), std::string::npos);
    EXPECT_TRUE(Lines(Text(pdf, "-f 2 -l 2")).empty()) << "a copied picture carries no text";
    std::vector<std::shared_ptr<marlevo::gdi::Surface>> rasters;
    for (int page = 1; page <= 2; ++page) {
        const std::string stem = File("raster-" + std::to_string(page));
        Capture("pdftoppm -png -r 150 -singlefile -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
                pdf + "' '" + stem + "' 2>/dev/null");
        rasters.push_back(marlevo::display::ReadPng(stem + ".png"));
        ASSERT_NE(rasters.back(), nullptr) << page;
    }
    ASSERT_EQ(rasters[0]->width(), rasters[1]->width());
    ASSERT_EQ(rasters[0]->height(), rasters[1]->height());
    int differing = 0, inked = 0;
    for (int y = 0; y < rasters[0]->height(); ++y) {
        for (int x = 0; x < rasters[0]->width(); ++x) {
            const uint32_t a = rasters[0]->getPixel(x, y) & 0xFFFFFF, b = rasters[1]->getPixel(x, y) & 0xFFFFFF;
            differing += a != b;
            inked += a == 0;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inked, 100) << "the paragraph is drawn";
}

TEST_F(PdfTextLayer, CharactersNoTextCanHoldStillLeaveThePagePrinted)
{
    // UTF-8 text that names a surrogate half (as text stored by a UTF-16
    // program that split a pair reads back) draws one replacement character
    // per byte, as every reader of the layer takes such bytes; the page's
    // text must still be written and the page printed.
    struct Case {
        const char* why;
        const char* text;
    } cases[] = {
        {"a high surrogate half", "Before\xED\xA0\x80" "After"},
        {"a low surrogate half", "Before\xED\xBF\xBF" "After"},
    };
    for (const Case& c : cases) {
        const std::string pdf = File(std::string("odd-") + std::to_string(&c - cases) + ".pdf");
        Print(pdf, {[&c](HDC dc) {
                  TextOutA(dc, 150, 100, "First line", 10);
                  TextOutA(dc, 150, 300, c.text, int(std::strlen(c.text)));
              }});
        ASSERT_TRUE(std::filesystem::exists(pdf)) << c.why;
        const std::vector<std::string> lines = Lines(Text(pdf));
        ASSERT_EQ(lines.size(), 2u) << c.why << ": " << Text(pdf);
        EXPECT_EQ(lines[0], "First line") << c.why;
        EXPECT_EQ(lines[1], "Before\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "After") << c.why;
    }
}

TEST_F(PdfTextLayer, AnEmptyPageGivesNoText)
{
    const std::string pdf = File("empty.pdf");
    Print(pdf, {[](HDC dc) {
              HBRUSH brush = CreateSolidBrush(RGB(200, 0, 0));
              const RECT box{100, 100, 600, 400};
              FillRect(dc, &box, brush);
              DeleteObject(brush);
          }});
    const std::string text = Text(pdf);
    EXPECT_EQ(text.find_first_not_of(" \n\f"), std::string::npos) << text;
}

}  // namespace text_layer_test
