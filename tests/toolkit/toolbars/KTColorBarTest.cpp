// The colour bar's model: its buttons, sizes, column choice, box fitting
// and archive.
#include <gtest/gtest.h>

#include <afx.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/toolbars/ArchiveBytes.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/toolbars/KTColorBar.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTToolBarColorButton.h"

namespace kt_color_bar_test {

using marlevo::testkit::HeadlessDesktop;

namespace {

// kRed, kGreen and kBlue serve as palette colours, kDocument goes in the document list, and
// kElsewhere is in neither, so it needs the custom box. kNone has its high byte set, which no
// RGB() value has, so it cannot be mistaken for a colour.
constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
constexpr COLORREF kDocument = RGB(1, 2, 3), kElsewhere = RGB(9, 9, 9), kNone = COLORREF(-1);

// Colour arrays and lists for the constructors (the class library's
// containers do not copy).
struct PaletteOf {
    explicit PaletteOf(const std::vector<COLORREF>& colors)
    {
        for (COLORREF c : colors) array.Add(c);
    }
    CArray<COLORREF, COLORREF> array;
};
struct ListOf {
    explicit ListOf(const std::vector<COLORREF>& colors)
    {
        for (COLORREF c : colors) list.AddTail(c);
    }
    CList<COLORREF, COLORREF> list;
};
// Variadic because the preprocessor splits {kRed, kGreen, kBlue} at its commas; __VA_ARGS__ joins
// the pieces again. The holder is a temporary that dies at the end of the full expression, so use
// this just as an argument; the bar must copy the colours it keeps.
#define Palette(...) PaletteOf(std::vector<COLORREF> __VA_ARGS__).array
#define List(...) ListOf(std::vector<COLORREF> __VA_ARGS__).list

// The bar's buttons in one line: A automatic, c box, L label, d document
// colour, O other, X custom box (x when laid out empty), | separator; *
// marks a checked one.
std::string Describe(const CKTColorBar& bar)
{
    std::string text;
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CKTToolbarButton* button = bar.GetButton(i);
        if (!text.empty()) text += ' ';
        // Separators are settled first, so that the downcast below sees just real buttons. One
        // that is not a colour button shows as ? and fails the comparison instead of crashing the
        // test.
        if (button->IsSeparator()) {
            text += '|';
            continue;
        }
        const auto* box = DYNAMIC_DOWNCAST(CKTToolBarColorButton, button);
        if (box == nullptr) {
            text += '?';
            continue;
        }
        // The first flag found set gives the letter, so the order matters for a box that carries
        // more than one. A box with none of them is a plain palette colour.
        if (box->m_bIsAutomatic) text += 'A';
        else if (box->m_bIsOther) text += 'O';
        else if (box->m_bIsLabel) text += 'L';
        else if (box->m_bIsCustom) text += box->Rect().IsRectEmpty() ? 'x' : 'X';
        else if (box->m_bIsDocument) text += 'd';
        else text += 'c';
        // The check is written apart from the kind and the layout, so x* is possible: a custom box
        // that is checked but has an empty rectangle.
        if (box->m_bChecked) text += '*';
    }
    return text;
}

// A bar that answers as docked when told, for the docked size settings.
class DockableColorBar : public CKTColorBar {
public:
    using CKTColorBar::CKTColorBar;
    // Stands in for the real docking state, so that the size table needs no dock bar.
    BOOL IsDocked() const override { return docked; }
    BOOL docked = FALSE;
};

class KTColorBarTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
    }
    void TearDown() override
    {
        // DestroyWindow also frees the frame, since CFrameWnd deletes itself in PostNcDestroy.
        // That is why it is made with new and has no delete here. The base fixture goes last, as
        // it was set up first.
        frame->DestroyWindow();
        toolbartest::ToolbarResourcesTest::TearDown();
    }

    // As a member it is built before SetUp runs and destroyed after TearDown, so the desktop
    // exists for as long as the frame has a window.
    HeadlessDesktop desktop{640, 480};
    CFrameWnd* frame = nullptr;
};

}  // namespace

// With texts, kDocument checks the d box and the custom box as well, but the latter stays empty
// (x*). kElsewhere matches no box, so the custom box gets an area (X*). Without texts the
// automatic, document and other parts are left out, although the list still holds a document
// colour, and kElsewhere leaves nothing checked.
TEST_F(KTColorBarTest, RebuildGivesTheBoxKindsChecksAndTheCustomBox)
{
    const struct Case {
        bool texts;
        COLORREF selected;
        const char* expected;
    } cases[] = {
        {true, kGreen, "A c c* c | L d | O x"},
        {true, kDocument, "A c c c | L d* | O x*"},
        {true, kElsewhere, "A c c c | L d | O X*"},
        {true, kNone, "A* c c c | L d | O x"},
        {false, kGreen, "c c* c"},
        {false, kDocument, "c c c"},
        {false, kElsewhere, "c c c"},
        {false, kNone, "c c c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.texts ? "texts, " : "no texts, ") + std::to_string(c.selected));
        CKTColorBar bar(Palette({kRed, kGreen, kBlue}), c.selected, c.texts ? "Automatic" : nullptr,
                        c.texts ? "Other..." : nullptr, c.texts ? "Document" : nullptr, List({kDocument}), 3, -1,
                        -1, RGB(0, 0, 0), 100, nullptr);
        ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE, 1));
        // Describe tells x from X by the rectangle, so the bar needs a real area before the two
        // can differ.
        bar.MoveWindow(0, 0, 200, 200);
        EXPECT_EQ(Describe(bar), c.expected);
        bar.DestroyWindow();
    }
}

// Positions used below: 0 is automatic, 1 to 3 the palette, 4 the separator, 5 the other button
// and 6 the custom box. They hold throughout because a hidden custom box stays among the buttons;
// just its rectangle is empty.
TEST_F(KTColorBarTest, SelectingAColourMovesTheCheckAndShowsOrHidesTheCustomBox)
{
    CKTColorBar bar(Palette({kRed, kGreen, kBlue}), kRed, "Automatic", "Other...", nullptr, List({}), 3, -1, -1,
                    RGB(0, 0, 0), 100, nullptr);
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE, 1));
    bar.MoveWindow(0, 0, 200, 200);
    EXPECT_EQ(Describe(bar), "A c* c c | O x");
    // Copied while the custom box is empty, as the full extent to compare with once that box takes
    // its share of the row.
    const CRect otherFull = bar.GetButton(5)->Rect();
    bar.SelectColor(kElsewhere);
    EXPECT_EQ(Describe(bar), "A c c c | O X*") << "the custom box takes the colour";
    EXPECT_EQ(static_cast<CKTToolBarColorButton*>(bar.GetButton(6))->m_Color, kElsewhere);
    EXPECT_LT(bar.GetButton(5)->Rect().right, otherFull.right) << "the other button leaves room for it";
    bar.SelectColor(kNone);
    EXPECT_EQ(Describe(bar), "A* c c c | O x");
    EXPECT_EQ(bar.GetHot(), 0) << "the checked button is the hot one";
    bar.SelectColor(kBlue);
    EXPECT_EQ(Describe(bar), "A c c c* | O x");
    EXPECT_EQ(bar.GetHot(), 3);
    bar.DestroyWindow();
}

// The sizes follow from 10 x 12 boxes with 4 pixels of margin on each side. Six colours in 3
// columns take 2 rows: 3 * 10 + 8 = 38 wide and 2 * 12 + 8 = 32 high. Three document colours in 2
// columns add 2 rows, 24 pixels, besides the label's 18 and two gaps of 4. An empty palette keeps
// the width of one column, 10 + 8 = 18, but has no row.
TEST_F(KTColorBarTest, SizeTable)
{
    const CSize box(10, 12);  // text buttons 18 high
    const struct Case {
        const char* why;
        // A column count of 0 asks for automatic columns, and -1 in horzRows or vertColumns leaves
        // that docked setting unset. A row count is turned into columns: 6 colours in 2 rows make
        // 3 columns.
        int colors, columns, horzRows, vertColumns;
        bool automatic, other, documents, docked, vertical;
        CSize expected;
    } cases[] = {
        {"no colours, automatic columns: one column", 0, 0, -1, -1, false, false, false, false, true, {18, 8}},
        {"no colours, no columns", 0, -3, -1, -1, false, false, false, false, true, {18, 8}},
        {"20 colours: (int)sqrt(20) + 1 = 5 columns", 20, 0, -1, -1, false, false, false, false, true, {58, 56}},
        {"140 colours in 14 columns", 140, 14, -1, -1, false, false, false, false, true, {148, 128}},
        {"automatic text", 6, 3, -1, -1, true, false, false, false, true, {38, 32 + 18}},
        {"automatic and other texts", 6, 3, -1, -1, true, true, false, false, true, {38, 32 + 36}},
        {"other text only", 6, 3, -1, -1, false, true, false, false, true, {38, 32 + 18 + 4}},
        {"three document colours in 2 columns", 6, 2, -1, -1, false, false, true, false, true,
         {28, 44 + 2 * 12 + 4 + 18 + 4}},
        {"docked vertically: its column setting", 6, 3, 2, 1, false, false, false, true, true, {18, 80}},
        {"docked horizontally: its row setting", 6, 3, 2, 1, false, false, false, true, false, {38, 32}},
        {"docked horizontally without rows: the vertical setting", 6, 3, -1, 2, false, false, false, true, false,
         {28, 44}},
        {"not docked: the settings do not apply", 6, 3, 2, 1, false, false, false, false, false, {38, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<COLORREF> colors;
        for (int i = 0; i < c.colors; ++i) colors.push_back(RGB(i, 0, 0));
        // The list holds three document colours in each row of the table, yet without the Document
        // text they add nothing to the size.
        DockableColorBar bar(PaletteOf(colors).array, kNone, c.automatic ? "Automatic" : nullptr,
                             c.other ? "Other" : nullptr, c.documents ? "Document" : nullptr,
                             List({RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3)}), c.columns, c.horzRows, c.vertColumns,
                             kNone, 100, nullptr);
        bar.SetBoxSize(box);
        bar.docked = c.docked;
        // The docked settings apply in toolbar mode: to a copy standing as a toolbar.
        CKTColorBar* measured = &bar;
        DockableColorBar toolbar(bar, 100);
        if (c.docked) {
            // The copy's docked member starts FALSE whatever bar.docked says, because the
            // inherited constructor leaves it to its initializer. It is therefore set here, along
            // with the box size.
            toolbar.SetBoxSize(box);
            toolbar.docked = TRUE;
            measured = &toolbar;
        }
        EXPECT_EQ(measured->CalcColorBarSize(c.vertical), c.expected);
    }
}

TEST_F(KTColorBarTest, ControlColumnChoice)
{
    const struct Case {
        int count;
        CSize rect;
        int expected;
    } cases[] = {
        {20, {100, 60}, 6},    // 5 columns of 18 give 4 rows of 72 > 52
        {20, {400, 20}, 21},   // one row of 19 is already too high
        {20, {4, 100}, 0},     // no box fits across: automatic
        {1, {50, 50}, 0},      // one box of 42 fits: automatic
        {0, {50, 50}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " in " + std::to_string(c.rect.cx) + "x" + std::to_string(c.rect.cy));
        // The margins of 4 come off each side first. 100 x 60 leaves 92 x 52, and 92 / 5 gives the
        // boxes of 18. 400 x 20 leaves 392 x 12, where 20 columns give 392 / 20 = 19, more than
        // 12, so one column more is asked for. The answer 0 stands for automatic columns.
        EXPECT_EQ(CKTColorBar::ColumnsForControl(c.count, c.rect, 4, 4), c.expected);
    }
}

TEST_F(KTColorBarTest, AControlTakesTheDefaultPaletteAndFitsItsBoxesSquareAndCentred)
{
    CKTColorBar bar;
    ASSERT_TRUE(bar.CreateControl(frame, CRect(10, 10, 110, 70), 42));
    EXPECT_EQ(bar.Colors().GetSize(), 20) << "the default palette";
    EXPECT_EQ(bar.GetCommandID(), 42u);
    EXPECT_EQ(bar.GetOwner(), frame);
    const CSize box = bar.GetBoxSize();
    EXPECT_EQ(box.cx, box.cy) << "square";
    CRect client;
    bar.GetClientRect(client);
    // Measured with the box size the control chose for itself, so the checks below test the
    // resulting fit and not the way it was found.
    const CSize size = bar.CalcColorBarSize(TRUE);
    EXPECT_LE(size.cx, client.Width());
    EXPECT_LE(size.cy, client.Height());
    // The halves are integer divisions, so an odd pixel left over falls to the right or the
    // bottom.
    EXPECT_EQ(bar.CentringOffset(), CPoint((client.Width() - size.cx) / 2, (client.Height() - size.cy) / 2));
    // The first box sits at the margins plus the centring offset.
    EXPECT_EQ(bar.GetButton(0)->Rect().TopLeft(), CPoint(4, 4) + bar.CentringOffset());
    bar.DestroyWindow();
}

TEST_F(KTColorBarTest, FittingTheBoxesEndsWithBoxesOfAtLeastOnePixel)
{
    const struct Case {
        const char* why;
        int colors;
        CSize client;
        CSize expected;  // (0, 0): only bounded
    } cases[] = {
        {"no colours and no texts", 0, {100, 100}, {0, 0}},
        // (int)sqrt(1) + 1 = 2 columns: (100 - 8) / 2 across, one pixel less, square
        {"one colour", 1, {100, 100}, {45, 45}},
        {"a client smaller than one box", 20, {5, 5}, {1, 1}},
        {"a huge client", 20, {3000, 2000}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<COLORREF> colors;
        for (int i = 0; i < c.colors; ++i) colors.push_back(RGB(i, 0, 0));
        CKTColorBar bar(PaletteOf(colors).array, kNone, nullptr, nullptr, nullptr, List({}), 0, -1, -1, kNone, 100, nullptr);
        ASSERT_TRUE(bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE, 1));
        toolbartest::SetClientSize(bar, c.client.cx, c.client.cy);
        const int steps = bar.AdjustColumnsToHeight(TRUE, TRUE);
        // The bound grows with the client: 12 steps for 5 x 5, 5002 for 3000 x 2000. It catches a
        // search that needs more than about one step per pixel.
        EXPECT_LE(steps, c.client.cx + c.client.cy + 2);
        // A 5 x 5 client is smaller than the 8 pixels the margins take, so the room left for boxes
        // is negative. The size must still stop at one pixel and not follow it to zero or below.
        EXPECT_GE(bar.GetBoxSize().cx, 1);
        EXPECT_GE(bar.GetBoxSize().cy, 1);
        // (0, 0) can never be a real expectation, since the checks above demand at least one
        // pixel, so it is free to mean that no exact size is given.
        if (c.expected != CSize(0, 0)) {
            EXPECT_EQ(bar.GetBoxSize(), c.expected);
        }
        // Picks the huge client, as the other row with 20 colours is 5 x 5. Fewer than 10 pixels
        // of height may stay unused: for 2000 the bar must come to at least 1991.
        if (c.colors == 20 && c.client.cx > 100) {
            const CSize size = bar.CalcColorBarSize(TRUE);
            EXPECT_LE(size.cy, c.client.cy) << "the boxes fill the height";
            EXPECT_GT(size.cy + 5 * 2, c.client.cy) << "one more pixel per row would not fit";
        }
        bar.DestroyWindow();
    }
}

TEST_F(KTColorBarTest, ArchiveRoundTripAndBytes)
{
    // The selected kRed and the document colour are given here but have no place in the tail
    // below, so the exact comparison also shows that they are left out. The text Doc is stored.
    CKTColorBar source(Palette({kRed, kGreen}), kRed, "Auto", "More", "Doc", List({kDocument}), 7, 2, 3,
                       RGB(0, 0, 0), 55, nullptr);
    const toolbartest::Bytes bytes = toolbartest::Store([&](CArchive& archive) { source.SerializeState(archive); });
    CKTColorBar plain;
    // The base class part is taken from a default bar, so the test need not spell out those bytes.
    // This relies on both bars having the same base state.
    const toolbartest::Bytes base =
        toolbartest::Store([&](CArchive& archive) { plain.CKTBaseControlBar::SerializeState(archive); });
    // Integers are little-endian in four bytes, and each text is a length byte followed by its
    // characters. A colour has red in its lowest byte, so kGreen, 0x0000FF00, is written 0, 0xFF,
    // 0, 0.
    const toolbartest::Bytes tail = {
        7, 0, 0, 0,  2, 0, 0, 0,  3, 0, 0, 0,         // columns, rows docked horizontally, columns docked vertically
        0, 0, 0, 0,                                   // automatic colour
        4, 'A', 'u', 't', 'o', 4, 'M', 'o', 'r', 'e', 3, 'D', 'o', 'c',
        0, 0, 0, 0,  55, 0, 0, 0,  0, 0, 0, 0,        // toolbar mode, command, system dialog
        2, 0, 0, 0,  0xFF, 0, 0, 0,  0, 0xFF, 0, 0,   // two colours
    };
    toolbartest::Bytes expected = base;
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(bytes, expected);

    CKTColorBar loaded;
    BOOL answer = FALSE;
    ASSERT_TRUE(toolbartest::Load(bytes, [&](CArchive& archive) { answer = loaded.SerializeState(archive); }));
    EXPECT_TRUE(answer);
    ASSERT_EQ(loaded.Colors().GetSize(), 2);
    EXPECT_EQ(loaded.Colors()[0], kRed);
    EXPECT_EQ(loaded.Colors()[1], kGreen);
    EXPECT_EQ(loaded.GetCommandID(), 55u);
    EXPECT_EQ(loaded.GetAutomaticColor(), RGB(0, 0, 0));
    EXPECT_FALSE(loaded.IsToolbarMode());
    EXPECT_EQ(loaded.GetColor(), kNone) << "the selected colour is not stored";
    // Stored again, the same bytes: texts and settings all came back.
    EXPECT_EQ(toolbartest::Store([&](CArchive& archive) { loaded.SerializeState(archive); }), bytes);
}

TEST_F(KTColorBarTest, AColourCountBeyondTheBytesLeftFailsTheLoadAndKeepsTheBar)
{
    CKTColorBar source(Palette({kRed, kGreen}), kNone, nullptr, nullptr, nullptr, List({}), 7, 2, 3, kNone, 55,
                       nullptr);
    toolbartest::Bytes bytes = toolbartest::Store([&](CArchive& archive) { source.SerializeState(archive); });
    // The count sits before the last two colours.
    const size_t countAt = bytes.size() - 12;
    // Makes the count 0x7FFFFFFF, low byte first. It is positive, so a check for negative counts
    // would let it through; it has to be measured against the 8 bytes that follow.
    bytes[countAt] = 0xFF;
    bytes[countAt + 1] = 0xFF;
    bytes[countAt + 2] = 0xFF;
    bytes[countAt + 3] = 0x7F;
    CKTColorBar kept(Palette({kBlue}), kNone, nullptr, nullptr, nullptr, List({}), 1, -1, -1, kNone, 9, nullptr);
    // Starts as the opposite of the expected answer, so that FALSE can come just from
    // SerializeState. Load itself still has to succeed: the bar's refusal is a separate result.
    BOOL answer = TRUE;
    ASSERT_TRUE(toolbartest::Load(bytes, [&](CArchive& archive) { answer = kept.SerializeState(archive); }));
    EXPECT_FALSE(answer);
    ASSERT_EQ(kept.Colors().GetSize(), 1);
    EXPECT_EQ(kept.Colors()[0], kBlue);
    // The command comes before the count in the archive, so 55 has been passed by the time the
    // count is refused. Keeping 9 means that values are held back until the colours are known to
    // be good.
    EXPECT_EQ(kept.GetCommandID(), 9u) << "nothing read is applied";
}

// A saved row or column count beyond any palette would overflow the bar's
// size: it loads as automatic, and the rest of the bar loads.
TEST_F(KTColorBarTest, ArchivedCountsNoPaletteNeedsLoadAsAutomatic)
{
    CKTColorBar source(Palette({kRed, kGreen, kBlue}), kNone, nullptr, nullptr, nullptr, List({}), 7, 2, 3, kNone, 55,
                       nullptr);
    const toolbartest::Bytes bytes = toolbartest::Store([&](CArchive& archive) { source.SerializeState(archive); });
    CKTColorBar plain;
    // The three counts come right after the base class part, so the size of that part is their
    // offset.
    const size_t countsAt =
        toolbartest::Store([&](CArchive& archive) { plain.CKTBaseControlBar::SerializeState(archive); }).size();
    auto countsOf = [&](const toolbartest::Bytes& stored) {
        std::vector<int> counts(3);
        std::memcpy(counts.data(), stored.data() + countsAt, 3 * sizeof(int));
        return counts;
    };
    ASSERT_EQ(countsOf(bytes), (std::vector<int>{7, 2, 3}));
    // Slots 0, 1 and 2 are the columns, the rows docked horizontally and the columns docked
    // vertically. For the columns, 1024 is the largest count kept and 1025 the first to become -1.
    const struct Row {
        int slot, value;
        bool kept;
    } rows[] = {{0, INT_MAX, false}, {0, 1025, false}, {0, 1024, true}, {1, INT_MAX, false}, {2, 0x40000000, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "slot " << row.slot << " = " << row.value);
        toolbartest::Bytes damaged = bytes;
        std::memcpy(damaged.data() + countsAt + 4 * size_t(row.slot), &row.value, sizeof row.value);
        CKTColorBar loaded;
        BOOL answer = FALSE;
        ASSERT_TRUE(toolbartest::Load(damaged, [&](CArchive& archive) { answer = loaded.SerializeState(archive); }));
        EXPECT_TRUE(answer);
        EXPECT_EQ(loaded.Colors().GetSize(), 3);
        EXPECT_EQ(loaded.GetCommandID(), 55u);
        std::vector<int> expected{7, 2, 3};
        // Just the damaged slot changes. The two others must come back as stored, so one bad count
        // does not reset its neighbours.
        expected[size_t(row.slot)] = row.kept ? row.value : -1;
        EXPECT_EQ(countsOf(toolbartest::Store([&](CArchive& archive) { loaded.SerializeState(archive); })), expected);
        const CSize size = loaded.CalcColorBarSize(FALSE);
        EXPECT_GT(size.cx, 0);
        // The 1024 columns that are kept get a limit of 1024 * 17 + 100 = 17508. The limit of 1000
        // also covers the rows for slots 1 and 2, where the column count is still 7.
        EXPECT_LT(size.cx, row.kept ? 1024 * 17 + 100 : 1000) << "automatic columns for three colours";
    }
}

}  // namespace kt_color_bar_test
