// The exports of a range (HTML table and separated text) against golden
// texts, the quoting and escaping rules, and the CF_HTML envelope.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "GridSheetFixture.h"
#include "toolkit/grid/KTGridMergedCells.h"

using namespace gridtest;

namespace {

void Put(CKTGridItem* item, const char* text)
{
    Value v;
    MakeText(v, text);
    item->SetValue(v.v, FALSE);
}

// Name, "A&B <c>", V, W and an excluded column; a 2 x 3 merged block.
struct ExportSheet {
    // The members are built in this order and destroyed in reverse: the desktop and the spy exist
    // before the sheet, which is given the spy, and both outlive it.
    marlevo::testkit::HeadlessDesktop desktop{900, 300};
    marlevo::testkit::MessageSpy spy;
    Sheet<> s{spy, 3, 5};

    ExportSheet()
    {
        CKTGridCtrl& g = s.grid;
        const char* captions[] = {"Name", "A&B <c>", "V", "W", "Hidden"};
        for (int c = 0; c < 5; ++c) g.GetColumnsInfo().GetColumn(c)->m_strName = captions[c];
        // Column 4 lies inside the exported range 0 to 4, so it is this entry that keeps "Hidden"
        // and h0 to h2 out of the expected texts.
        g.m_lstNoExportColumns.AddTail(4);
        // The texts are chosen for the rules: "&lt;" already looks escaped and must have its
        // ampersand escaped again, the quoted "hi" with a semicolon needs doubling and quoting,
        // and the empty cell becomes &nbsp; in HTML but nothing in text.
        const char* texts[3][5] = {{"AT&T", "&lt;", "1", "say \"hi\"; ok", "h0"},
                                   {"", "M", "m", "m", "h1"},
                                   {"<b>", "m", "m", "m", "h2"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c) Put(s.Item(r, c), texts[r][c]);
        s.Item(0, 0)->SetTextColor(RGB(255, 0, 0));  // COLORREF 0x0000FF
        s.Item(0, 1)->SetBackgroundColor(RGB(0, 128, 0));
        s.Item(0, 2)->SetFlags(CKTGridItem::kFlagVCenter | CKTGridItem::kFlagAlignRight);
        // The range reads left, top, right, bottom: columns 1 to 3 of rows 1 and 2, which are the
        // six cells the loops below attach. The top left cell holds "M", the other five "m", so an
        // export that took a covered cell's text would show it.
        auto* merged = new CKTGridMergedCells(CKTGridRange(1, 1, 3, 2));
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 3; ++c) s.Item(r, c)->SetMergedCells(merged);
        // The creator's reference is given up after the cells have the object, so from here on
        // they are what keeps it alive.
        merged->Release();
        g.AdjustLayout();
    }
};

// The numbers of a CF_HTML header field.
int Field(const std::string& block, const char* name)
{
    // A missing name gives -1, which no real offset can be. For a present one atoi skips leading
    // zeros and stops at the first character that is not a digit, so the rest of the block does no
    // harm.
    const size_t at = block.find(name);
    return at == std::string::npos ? -1 : std::atoi(block.c_str() + at + std::strlen(name));
}

}  // namespace

TEST(GridExport, HtmlTable)
{
    ExportSheet e;
    CString html;
    e.s.grid.ExportToHTML(html, CKTGridRange(0, 0, 4, 2), 0x2000 | 0x400 | 0x300);
    // The merged block is written once, at its first cell, with its spans; row 3 therefore has
    // just its number and column A.
    const char* expected =
        "<TABLE BORDER=1>\r\n"
        " <TR>\r\n"
        "  <TH>&nbsp;</TH>\r\n"
        "  <TH>Name</TH>\r\n"
        "  <TH>A&amp;B &lt;c&gt;</TH>\r\n"
        "  <TH>V</TH>\r\n"
        "  <TH>W</TH>\r\n"
        "</TR>\r\n"
        " <TR>\r\n"
        "  <TD>1</TD>\r\n"
        "  <TD style=\"color:#ff0000;\" align=\"left\">AT&amp;T</TD>\r\n"
        "  <TD style=\"background-color:#008000;\" align=\"left\">&amp;lt;</TD>\r\n"
        "  <TD align=\"right\">1</TD>\r\n"
        "  <TD align=\"left\">say \"hi\"; ok</TD>\r\n"
        " </TR>\r\n"
        " <TR>\r\n"
        "  <TD>2</TD>\r\n"
        "  <TD align=\"left\">&nbsp;</TD>\r\n"
        "  <TD colspan=\"3\" rowspan=\"2\" align=\"left\">M</TD>\r\n"
        " </TR>\r\n"
        " <TR>\r\n"
        "  <TD>3</TD>\r\n"
        "  <TD align=\"left\">&lt;b&gt;</TD>\r\n"
        " </TR>\r\n"
        "</TABLE>\r\n";
    EXPECT_EQ(std::string(html), expected);
}

TEST(GridExport, AColourScaleCellShowsItsScaleColourBehindAContrastingText)
{
    ExportSheet e;
    e.s.Item(0, 3)->SetColorScale(100);  // the top of the scale, as an unselected cell shows it
    CString html;
    e.s.grid.ExportToHTML(html, CKTGridRange(3, 0, 3, 0), 0x300);
    EXPECT_NE(std::string(html).find("  <TD style=\"color:#808080;background-color:#85ffa5;\">say"), std::string::npos)
        << html.GetString();
}

TEST(GridExport, SeparatedText)
{
    ExportSheet e;
    CString text;
    // Unlike the HTML table, the text repeats "M" in each of the six places of the merged block,
    // so the rows keep the same number of fields. The cell "&lt;" is quoted because of its
    // semicolon, not escaped.
    e.s.grid.ExportToText(text, CKTGridRange(0, 0, 4, 2), 0x1 | 0x1000 | 0x2000);
    EXPECT_EQ(std::string(text),
              ";Name;A&B <c>;V;W\r\n"
              "1;AT&T;\"&lt;\";1;\"say \"\"hi\"\"; ok\"\r\n"
              "2;;M;M;M\r\n"
              "3;<b>;M;M;M");
}

TEST(GridExport, TabTextAndTheQuotingOfEveryBreakingCharacter)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    Sheet<> s(spy, 2, 2);
    const char* cells[2][2] = {{"a", "b"}, {"c", "d"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) Put(s.Item(r, c), cells[r][c]);
    CString text;
    s.grid.ExportToText(text, CKTGridRange(0, 0, 1, 1), 0x2);
    EXPECT_EQ(std::string(text), "a\tb\r\nc\td") << "no final line end";

    // The flags decide which characters break a field: "x\ty" is quoted under 0x2 and left alone
    // under 0x1, and "5,3" is quoted under 0x1 but not under 0x0. Inner quotes are doubled.
    struct Case {
        const char* cell;
        DWORD flags;
        const char* written;
    } cases[] = {
        {"x\ty", 0x2, "\"x\ty\""},        {"p\rq", 0x2, "\"p\rq\""},      {"p\nq", 0x2, "\"p\nq\""},
        {"say \"hi\"", 0x2, "\"say \"\"hi\"\"\""}, {"5,3", 0x1, "\"5,3\""}, {"a;b", 0x1, "\"a;b\""},
        {"x\ty", 0x1, "x\ty"},            {"abc", 0x1, "abc"},           {"5,3", 0x0, "5,3"},
        {"", 0x1, ""},
    };
    for (const Case& c : cases) {
        // QuoteText rewrites its argument in place, so each case works on a copy.
        CString t = c.cell;
        s.grid.QuoteText(t, c.flags);
        EXPECT_EQ(std::string(t), c.written) << c.cell << " with " << c.flags;
    }
    s.grid.m_strListSeparator = "|";
    CString piped = "a|b";
    s.grid.QuoteText(piped, 0x1);
    EXPECT_EQ(std::string(piped), "\"a|b\"") << "the separator in use";
}

TEST(GridExport, TheHtmlEnvelopeIsExactForEveryFragmentSize)
{
    // Running through every size crosses each point where an offset gains a digit, such as 9999 to
    // 10000, where a header of varying length would shift the offsets it states.
    for (int size = 0; size <= 20000; ++size) {
        const std::string fragment(static_cast<size_t>(size), 'x');
        const std::string block(CKTGridCtrl::BuildClipboardHtml(CString(fragment.c_str())));
        const int start = Field(block, "StartHTML:"), end = Field(block, "EndHTML:");
        const int fragmentStart = Field(block, "StartFragment:"), fragmentEnd = Field(block, "EndFragment:");
        ASSERT_EQ(block.compare(static_cast<size_t>(start), 6, "<HTML>"), 0) << size;
        // 23 is the length of the marker with its line end: 21 characters and CR LF. The fragment
        // must start directly behind it.
        ASSERT_EQ(block.find("<!--StartFragment -->\r\n") + 23, static_cast<size_t>(fragmentStart)) << size;
        ASSERT_EQ(fragmentEnd - fragmentStart, size) << size;
        ASSERT_EQ(block.compare(static_cast<size_t>(fragmentEnd), 19, "<!--EndFragment -->"), 0) << size;
        // EndHTML equals the length of the block, so nothing may follow the closing markup and no
        // terminating zero is counted.
        ASSERT_EQ(static_cast<size_t>(end), block.size()) << size;
        // The first "<HTML>" must be the one StartHTML points at. The fragment consists of x
        // characters, so it cannot supply a match of its own.
        ASSERT_EQ(block.find("<HTML>"), static_cast<size_t>(start)) << size << ": the header alone";
    }
}
