// The paste command's refusals and where it pastes; placing the data is
// the serialise manager's and is tested with it (KTGridExchangeTest).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GridEditFixture.h"
#include "platform/afxole/COleDataObject.h"

using namespace gridtest;

namespace {

// Records where a paste would go instead of placing the data.
class PasteTarget : public CKTGridCtrl {
public:
    BOOL PasteFromDataObject(COleDataObject& data, CKTGridItemID target, BOOL /*redraw*/) override
    {
        targets.push_back(target);
        plainText = GetPlainTextFormat(data);
        return TRUE;
    }
    std::vector<CKTGridItemID> targets;
    CLIPFORMAT plainText = 0;
};

void PutText(HWND owner, const char* text)
{
    ASSERT_TRUE(::OpenClipboard(owner));
    ::EmptyClipboard();
    if (text != nullptr) {
        HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
        std::memcpy(::GlobalLock(memory), text, std::strlen(text) + 1);
        ::GlobalUnlock(memory);
        ::SetClipboardData(CF_TEXT, memory);
    }
    ::CloseClipboard();
}

// Puts these bytes on the clipboard as plain text, as they are.
void PutTextBytes(HWND owner, const std::string& bytes)
{
    ASSERT_TRUE(::OpenClipboard(owner));
    ::EmptyClipboard();
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(::GlobalLock(memory), bytes.data(), bytes.size());
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_TEXT, memory);
    ::CloseClipboard();
}

// Empties the clipboard when the test ends (its data is the clipboard's until then).
struct ClipboardEmptied {
    ~ClipboardEmptied()
    {
        if (::OpenClipboard(nullptr)) {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
    }
};

}  // namespace

TEST(GridPaste, Refusals)
{
    struct Case {
        const char* what;
        std::function<void(EditingGrid<PasteTarget>&)> pose;
    } cases[] = {
        {"read-only grid", [](EditingGrid<PasteTarget>& e) { e.grid.m_bReadOnly = TRUE; }},
        {"open editor", [](EditingGrid<PasteTarget>& e) {
             e.Current(1, 1);
             e.Key(VK_F2);
             ASSERT_NE(e.Editor(), nullptr);
         }},
    };
    for (const Case& c : cases) {
        ClipboardEmptied emptied;
        EditingGrid<PasteTarget> e;
        PutText(e.owner, "9");
        c.pose(e);
        EXPECT_FALSE(e.grid.Paste()) << c.what;
        EXPECT_TRUE(e.grid.targets.empty()) << c.what;
    }
}

// A grid whose serialise manager factory makes none.
class NoManagerGrid : public CKTGridCtrl {
public:
    BOOL CreateSerializeManager() override { return FALSE; }
};

TEST(GridPaste, WithoutAManagerOrAFormatNothingIsPasted)
{
    ClipboardEmptied emptied;
    EditingGrid<> e;
    e.Current(1, 1);
    PutText(e.owner, nullptr);
    EXPECT_FALSE(e.grid.Paste()) << "an empty clipboard";
    EditingGrid<NoManagerGrid> none;
    none.Current(1, 1);
    PutText(none.owner, "9");
    EXPECT_FALSE(none.grid.Paste()) << "no serialise manager";
    EXPECT_EQ(none.Text(1, 1), "t1");
    EXPECT_TRUE(e.grid.Paste()) << "with one, the text goes in";
    EXPECT_EQ(e.Text(1, 1), "9");
}

TEST(GridPaste, PlainTextOnlyWithTheFormatBit)
{
    ClipboardEmptied emptied;
    EditingGrid<PasteTarget> e;
    PutText(e.owner, "9");
    e.Current(1, 1);
    ASSERT_TRUE(e.grid.Paste());
    EXPECT_EQ(e.grid.plainText, CF_TEXT);
    e.grid.m_dwDropFormats &= ~0x1u;
    ASSERT_TRUE(e.grid.Paste());
    EXPECT_EQ(e.grid.plainText, 0);
}

TEST(GridPaste, Targets)
{
    struct Case {
        const char* what;
        BOOL current, wholeRows;
        CKTGridItemID expected;
    } cases[] = {
        {"the current cell", TRUE, FALSE, {2, 2}},
        {"no current item: row 0, first visible column", FALSE, FALSE, {0, 1}},
        {"whole-row mode: first visible column", TRUE, TRUE, {2, 1}},
    };
    for (const Case& c : cases) {
        ClipboardEmptied emptied;
        EditingGrid<PasteTarget> e;
        e.grid.GetColumnsInfo().SetColumnVisible(0, FALSE);
        e.grid.AdjustLayout();
        PutText(e.owner, "9");
        e.grid.m_bWholeRowSel = c.wholeRows;
        if (c.current) e.Current(2, 2);
        ASSERT_TRUE(e.grid.Paste()) << c.what;
        ASSERT_EQ(e.grid.targets.size(), 1u) << c.what;
        EXPECT_EQ(e.grid.targets[0], c.expected) << c.what;
    }
}

// Plain text ends at its first NUL: NULs after it are padding, but text after
// one is no plain text, and pasting the part before it would lose the rest.
TEST(GridPaste, TextWithANulInsideIsRefusedAsDamaged)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool pasted;
        const char* cell;  // the current cell afterwards
    } cases[] = {
        {"text and its NUL", std::string("9\0", 2), true, "9"},
        {"text and NULs of padding", std::string("9\0\0\0", 4), true, "9"},
        {"text without its NUL", std::string("9"), true, "9"},
        {"a NUL inside the text", std::string("7\08\0", 4), false, "t1"},
        {"a NUL inside a row of two cells", std::string("7\t\08\r\n", 6), false, "t1"},
    };
    for (const Case& c : cases) {
        ClipboardEmptied emptied;
        EditingGrid<> e;
        e.Current(1, 1);
        PutTextBytes(e.owner, c.bytes);
        EXPECT_EQ(e.grid.Paste() != FALSE, c.pasted) << c.what;
        EXPECT_EQ(e.Text(1, 1), c.cell) << c.what;
    }
}
