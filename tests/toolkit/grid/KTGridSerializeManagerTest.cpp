// The serialise manager: formats and modes, the copied ranges, the text
// reader, and images any process could have put under the grid's formats,
// with counts and lengths that do not fit the bytes or the grid.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>

#include "GridSheetFixture.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"

using namespace gridtest;

namespace {

// A grid whose owner hides some rows (the filter is on).
class FilteredGrid : public CKTGridCtrl {
public:
    // Rows are hidden by their owner data, not by their row id, which changes with the display. A
    // null row is never hidden.
    BOOL IsRowFilteredOut(const CKTGridRow* row) const override
    {
        return row != nullptr && hidden.count(static_cast<int>(row->GetData())) > 0;
    }
    // Changing the set does not touch the display; the tests call AdjustLayout afterwards.
    std::set<int> hidden;
};

// The order of the members matters: the desktop is made before the spy and goes after it.
struct Desk {
    marlevo::testkit::HeadlessDesktop desktop{900, 300};
    marlevo::testkit::MessageSpy spy;
};

// `bytes` is taken by value because the file needs a writable buffer that lives until the read is
// over. The tab is passed as the separator for each format, though only text is split by it.
BOOL ReadBytes(CKTGridSerializeManager& manager, std::vector<BYTE> bytes, CLIPFORMAT format)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    return manager.ReadFromFile(file, format, '\t');
}

// A hand-made image: the header's fields, then per range its header and
// `data` bytes (or `length` when it is to lie).
struct HandImage {
    // The defaults describe a well-formed image in mode 2: one range at row 0, column 0, one cell
    // in size. A test changes one field and leaves the rest valid.
    LONG mode = 2, rowOffset = 0, columnOffset = 0, count = 1;
    LONG top = 0, left = 0, rows = 1, columns = 1;
    // Any other value is written as it is, so the announced length can disagree with the bytes
    // that follow.
    LONG length = -1;  // -1: the data's size
    std::vector<BYTE> data{1, 0, 0, 0, 0, 0};

    // Writes twelve fields of four bytes: seven for the header, then top, left, rows, columns and
    // length for the range. With the six default data bytes an image is 48 + 6 = 54 bytes long.
    std::vector<BYTE> Bytes() const
    {
        CMemFile file;
        {
            CArchive archive(&file, CArchive::store);
            archive << mode << static_cast<DWORD>(::GetCurrentProcessId()) << LONG(0) << LONG(0) << rowOffset
                    << columnOffset << count << top << left << rows << columns
                    << (length == -1 ? static_cast<LONG>(data.size()) : length);
            archive.Write(data.data(), static_cast<UINT>(data.size()));
            // Closing flushes what the archive still buffers; the file's length is right only
            // after that.
            archive.Close();
        }
        std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
        // Writing left the position at the end, so a read without this would return nothing.
        file.SeekToBegin();
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        return bytes;
    }
};

}  // namespace

TEST(GridSerializeManager, FormatsAndModes)
{
    Desk d;
    Sheet<> s(d.spy);
    CKTGridSerializeManager& m = s.Manager();
    EXPECT_STREQ(m.GetFormatName(), "DAVIGridCtrlFmt2");
    // Registering a name again returns the same number, so the two can be compared directly.
    EXPECT_EQ(m.GetClipboardFormat(), ::RegisterClipboardFormatA("DAVIGridCtrlFmt2"));
    // Changing the mode changes both the name and the clipboard format, so images of different
    // modes do not share one format.
    EXPECT_TRUE(m.SetFormatMode(1));
    EXPECT_STREQ(m.GetFormatName(), "DAVIGridCtrlFmt1");
    EXPECT_EQ(m.GetClipboardFormat(), ::RegisterClipboardFormatA("DAVIGridCtrlFmt1"));
    EXPECT_FALSE(m.SetFormatMode(4));
    EXPECT_EQ(m.GetFormatMode(), 1) << "a refused mode keeps the mode";
    EXPECT_TRUE(m.SetFormatMode(2));

    // A cells image is not read by a manager in rows mode.
    s.Select(1, 1, 2, 2);
    ASSERT_TRUE(m.PrepareCopy());
    CMemFile file;
    ASSERT_TRUE(m.SerializeToFile(file));
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    m.SetFormatMode(1);
    // The format passed in is the one for mode 1, so the refusal has to come from the mode stored
    // in the image itself.
    EXPECT_FALSE(ReadBytes(m, bytes, m.GetClipboardFormat()));
    EXPECT_EQ(m.GetRangeCount(), 0);
}

TEST(GridSerializeManager, CopiedRangesAndOffsets)
{
    Desk d;
    Sheet<> s(d.spy);
    CKTGridSerializeManager& m = s.Manager();
    // Select takes left, top, right, bottom. The offsets keep where the block stood in the grid,
    // and the ranges are counted from there, so B2:C3 has offsets 1 and 1 and a range starting at
    // 0, 0.
    s.Select(1, 1, 2, 2);  // B2:C3
    ASSERT_TRUE(m.PrepareCopy());
    EXPECT_EQ(m.GetRowOffset(), 1);
    EXPECT_EQ(m.GetColumnOffset(), 1);
    ASSERT_EQ(m.GetRangeCount(), 1);
    CKTGridRange range;
    ASSERT_TRUE(m.GetRange(0, range));
    EXPECT_EQ(range, CKTGridRange(0, 0, 1, 1)) << "top 0, left 0, two rows, two columns";
    int length = 0;
    EXPECT_NE(m.GetRangeData(0, length), nullptr);
    EXPECT_GT(length, 0);
    // An index past the end answers FALSE, which is also how a loop over the ranges knows when to
    // stop.
    EXPECT_FALSE(m.GetRange(1, range));
    // An empty manager writes nothing.
    m.CleanUp();
    CMemFile file;
    EXPECT_FALSE(m.SerializeToFile(file));
}

TEST(GridSerializeManager, UnderAFilterPiecesLandOnConsecutiveRows)
{
    Desk d;
    Sheet<FilteredGrid> s(d.spy);
    s.grid.hidden = {3};  // the row of data 3 (row id 2) is filtered out
    // The grid asks about hidden rows with the filter on, and the layout then drops them from the
    // display.
    s.grid.m_bColumnFilter = TRUE;
    s.grid.AdjustLayout();
    s.Select(0, 1, 1, 3);  // A2:B4 holds the hidden row
    CKTGridSerializeManager& m = s.Manager();
    ASSERT_TRUE(m.PrepareCopy());
    std::vector<CKTGridRange> ranges;
    CKTGridRange r;
    for (int i = 0; m.GetRange(i, r); ++i) ranges.push_back(r);
    // Of rows 1 to 3, row 2 is hidden. Rows 1 and 3 are stored as two ranges of one row each, at
    // tops 0 and 1, so a paste leaves no gap where the hidden row was.
    EXPECT_EQ(ranges, (std::vector<CKTGridRange>{{0, 0, 1, 0}, {0, 1, 1, 1}})) << "rows 2 and 4, packed";
    // The filter flag stays on. What splits the copy is a row really missing inside the selection,
    // not the flag.
    s.grid.hidden.clear();
    s.grid.AdjustLayout();
    ASSERT_TRUE(m.PrepareCopy());
    EXPECT_EQ(m.GetRangeCount(), 1) << "no gap: the range whole";
}

TEST(GridSerializeManager, TheTextReader)
{
    Desk d;
    Sheet<> s(d.spy);
    // The range is the size of the text as a block, starting at 0, 0. The widest line sets the
    // columns, so "a\tb\tc\nd" is three columns by two rows. A line end closing the text adds no
    // row, and tabs or line ends inside quotes do not split.
    struct Case {
        const char* text;
        CKTGridRange range;
    } cases[] = {
        {"a\tb\r\nc\r\n", {0, 0, 1, 1}},
        {"x", {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"a\tb\tc\nd", {0, 0, 2, 1}},
        {"\"a\tb\"\tc\r\n", {0, 0, 1, 0}},
        {"\"x\r\ny\"\r\nz", {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        // The bytes stop before the terminating zero, so the reader has to go by the length.
        ASSERT_TRUE(ReadBytes(s.Manager(), std::vector<BYTE>(c.text, c.text + std::strlen(c.text)), CF_TEXT));
        CKTGridRange range;
        ASSERT_TRUE(s.Manager().GetRange(0, range));
        EXPECT_EQ(range, c.range) << c.text;
    }
    // Reading no bytes at all succeeds; it is the paste that declines.
    ASSERT_TRUE(ReadBytes(s.Manager(), {}, CF_TEXT));
    EXPECT_FALSE(s.Manager().Paste(CKTGridItemID(0, 0), FALSE)) << "an empty text pastes nothing";
}

TEST(GridSerializeManager, TextCellsCopiedQuotedArePastedWhole)
{
    // `lines` is what SplitText must return, with uneven lines left uneven. A doubled quote inside
    // a quoted cell stands for one. A quote opens a quoted cell only if the closing one is
    // followed by a separator, a line end or the end of the text. A lone line end is one line with
    // one empty cell, while an empty text has no lines.
    struct Case {
        const char* text;
        std::vector<std::vector<std::string>> lines;
    } cases[] = {
        {"a\tb\r\nc\r\n", {{"a", "b"}, {"c"}}},
        {"\"a\tb\"\tc", {{"a\tb", "c"}}},
        {"\"say \"\"hi\"\"\"\t\"\"", {{"say \"hi\"", ""}}},
        {"\"two\r\nlines\"\r\nnext", {{"two\r\nlines"}, {"next"}}},
        {"\"open\tx\ny", {{"\"open", "x"}, {"y"}}},   // no closing quote: taken as written
        {"\"a\"b\tc", {{"\"a\"b", "c"}}},            // a quote inside a cell is text
        {"a\t", {{"a", ""}}},
        {"\n", {{""}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<std::string>> lines;
        for (const auto& line : CKTGridSerializeManager::SplitText(c.text, '\t')) {
            lines.emplace_back();
            // Copied into std::string so that the nested vectors can be compared whole.
            for (const CString& cell : line) lines.back().emplace_back(cell.GetString());
        }
        EXPECT_EQ(lines, c.lines) << c.text;
    }
    Desk d;
    Sheet<> s(d.spy);
    // Two lines of two cells: a tab inside quotes, a plain word, a doubled quote and an empty last
    // cell. This takes the splitter's result through a real paste.
    const char* text = "\"x\ty\"\tplain\r\n\"q\"\"\"\t\r\n";
    ASSERT_TRUE(ReadBytes(s.Manager(), std::vector<BYTE>(text, text + std::strlen(text)), CF_TEXT));
    ASSERT_TRUE(s.Manager().Paste(CKTGridItemID(1, 1), FALSE));
    EXPECT_EQ(s.Block(1, 1, 2, 2), (std::vector<std::string>{"x\ty", "plain", "q\"", ""}));
    EXPECT_EQ(s.At(1, 3), CellName(1, 3)) << "nothing beyond the block";
}

TEST(GridSerializeManager, BadImagesFailCleanly)
{
    Desk d;
    Sheet<> s(d.spy);
    const std::vector<std::string> before = s.All();
    struct Case {
        const char* what;
        HandImage image;
        int cut = -1;  // bytes kept; -1: all
    };
    // Builds a valid image and lets the lambda spoil it, so each case fails for the one reason its
    // name gives.
    auto with = [](auto change) {
        HandImage image;
        change(image);
        return image;
    };
    // The two cuts follow from the image's 54 bytes: 50 leaves the whole 48-byte header and two
    // bytes of data, and 10 ends inside the header's third field.
    const std::vector<Case> cases = {
        {"no ranges", with([](HandImage& i) { i.count = 0; })},
        {"a huge range count", with([](HandImage& i) { i.count = INT_MAX; })},
        {"a negative range count", with([](HandImage& i) { i.count = -1; })},
        {"a negative row offset", with([](HandImage& i) { i.rowOffset = -5; })},
        {"a huge column offset", with([](HandImage& i) { i.columnOffset = INT_MAX; })},
        {"a negative top", with([](HandImage& i) { i.top = -1; })},
        {"a huge row count", with([](HandImage& i) { i.rows = INT_MAX; })},
        {"no columns", with([](HandImage& i) { i.columns = 0; })},
        {"more columns than the grid", with([](HandImage& i) { i.columns = 7; })},
        {"a length past the end", with([](HandImage& i) { i.length = 1 << 30; })},
        {"a negative length", with([](HandImage& i) { i.length = -7; })},
        {"cut inside the data", HandImage(), 50},
        {"cut inside the header", HandImage(), 10},
        {"an item count above the block's width", with([](HandImage& i) { i.data = {2, 0, 0, 0, 0, 0}; })},
        {"a huge item count", with([](HandImage& i) { i.data = {0xFF, 0xFF, 0xFF, 0x7F}; })},
        {"a negative item count", with([](HandImage& i) { i.data = {0xFF, 0xFF, 0xFF, 0xFF}; })},
        {"an object that is no item", with([](HandImage& i) { i.data = {1, 0, 0, 0, 0xFF, 0xFF, 1, 0, 1, 'Z'}; })},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = c.image.Bytes();
        if (c.cut >= 0) bytes.resize(static_cast<size_t>(c.cut));
        const BOOL read = ReadBytes(s.Manager(), bytes, s.Manager().GetClipboardFormat());
        // Some damage shows while reading and some only when the cells are unpacked, so either
        // step may refuse. If the read succeeds, CanPaste and Paste must both say no.
        if (read) {
            EXPECT_FALSE(s.Manager().CanPaste(CKTGridItemID(0, 0), FALSE)) << c.what;
            EXPECT_FALSE(s.Manager().Paste(CKTGridItemID(0, 0), FALSE)) << c.what;
        }
        // Compared for each case, including those refused on reading, so a paste that fails
        // halfway through would show here.
        EXPECT_EQ(s.All(), before) << c.what;
    }
}

namespace {

// The rows image a real copy of whole rows top..bottom writes.
std::vector<BYTE> RowsImage(Sheet<>& from, int top, int bottom)
{
    // Both the row mode and the format mode stay changed on the sheet passed in; only the copied
    // data is cleaned up at the end.
    from.grid.m_bWholeRowSel = TRUE;
    from.Manager().SetFormatMode(1);
    from.Select(0, top, from.grid.GetColumnsInfo().GetColumnCount(FALSE) - 1, bottom);
    CMemFile file;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(from.Manager().PrepareCopy());
    EXPECT_TRUE(from.Manager().SerializeToFile(file));
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    from.Manager().CleanUp();
    return bytes;
}

// The image's first range announces `rows` rows (its header's third field).
std::vector<BYTE> WithRangeRows(std::vector<BYTE> bytes, LONG was, LONG rows)
{
    // That is byte 36. The old value is checked against `was` first, so a change of the image's
    // layout fails here instead of spoiling some other field. The copies go through memcpy because
    // a byte buffer promises no alignment for a LONG.
    constexpr size_t kRowsField = 9 * sizeof(LONG);  // seven header fields, then top and left
    LONG stored = 0;
    std::memcpy(&stored, bytes.data() + kRowsField, sizeof stored);
    EXPECT_EQ(stored, was);
    std::memcpy(bytes.data() + kRowsField, &rows, sizeof rows);
    return bytes;
}

}  // namespace

// Row images written by a real copy, one of them damaged or from a grid of
// another width: a paste takes all of the rows as they were written or
// nothing at all.
TEST(GridSerializeManager, RowImagesThatDoNotFitTheGridOrTheirHeaderPasteNothing)
{
    Desk d;
    // Four rows of two columns; the source and each target have eight rows of six.
    Sheet<> narrow(d.spy, 4, 2, 420, "narrow");
    Sheet<> source(d.spy, 8, 6, 0, "source");
    const std::vector<BYTE> twoRows = RowsImage(source, 2, 3);
    // `rowsAfter` is 8 for a refused paste and 8 + 2 = 10 for the one that is taken.
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        BOOL pasted;
        size_t rowsAfter;
    };
    const Case cases[] = {
        {"two whole rows", twoRows, TRUE, 10},
        {"rows of two items in a six-column grid", RowsImage(narrow, 0, 1), FALSE, 8},
        {"a header of one row over two rows of data", WithRangeRows(twoRows, 2, 1), FALSE, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sheet<> s(d.spy, 8, 6, 0, "target");
        s.Manager().SetFormatMode(1);
        const std::vector<std::string> before = s.All();
        // Reading succeeds even for the two bad images. That their rows do not fit is found out by
        // CanPaste and Paste, which have to agree.
        ASSERT_TRUE(ReadBytes(s.Manager(), c.bytes, s.Manager().GetClipboardFormat()));
        EXPECT_EQ(s.Manager().CanPaste(CKTGridItemID(1, 0), FALSE), c.pasted);
        EXPECT_EQ(s.Manager().Paste(CKTGridItemID(1, 0), FALSE), c.pasted);
        EXPECT_EQ(static_cast<size_t>(s.grid.GetRows().GetCount()), c.rowsAfter);
        if (!c.pasted) {
            EXPECT_EQ(s.All(), before);
        } else {
            // The two rows go in at row 1 and push the target's own rows 1 and 2 down to 3 and 4.
            // The target started with the same texts as the source, so its old row 2, now row 4,
            // must equal the pasted source row 2, now row 1.
            EXPECT_EQ(s.Block(0, 1, 5, 1), s.Block(0, 4, 5, 4)) << "the first pasted row is row 3 of the source";
        }
    }
}
