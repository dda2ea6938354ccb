// The "ReBarWindow32" control: bands kept in order with their records,
// records of every size read and written only as far as they reach, and
// bad requests refused without a change.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "ControlParent.h"
#include "platform/controls/ReBar.h"

using marlevo::testkit::ControlParent;
using marlevo::testkit::HeadlessDesktop;

namespace {

// Builds a desktop, a parent and an empty rebar, in that order, and wraps the band messages the
// tests repeat. Insert and Text fill a full-size record on the stack, which is enough because
// SendMessageA returns after the control has handled it. Tests that need short or faulty records
// build their own and use Send.
struct ReBarFixture {
    ReBarFixture() { rebar = parent.Child(REBARCLASSNAMEA, WS_CHILD | WS_VISIBLE, 0, 0, 300, 40, 7); }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageA(rebar, message, wParam, lParam); }
    int Count() { return int(Send(RB_GETBANDCOUNT)); }
    // A child of the test window (not yet of the rebar).
    HWND Button(const char* text)
    {
        // The button starts under the test window so that a later change of parent can be put down
        // to the band insertion.
        return CreateWindowExA(0, "Button", text, WS_CHILD, 0, 0, 50, 20, parent.window(), nullptr, nullptr, nullptr);
    }
    BOOL Insert(int index, UINT id, const char* text, HWND child)
    {
        REBARBANDINFOA band{};
        band.cbSize = sizeof band;
        // Child is in the mask even when the handle is null, so a band without a child is also
        // inserted through that field.
        band.fMask = RBBIM_ID | RBBIM_TEXT | RBBIM_CHILD;
        band.wID = id;
        band.lpText = const_cast<LPSTR>(text);
        band.hwndChild = child;
        // An index of -1 appends the band; other values are the place it takes.
        return BOOL(Send(RB_INSERTBANDA, WPARAM(index), LPARAM(&band)));
    }
    std::string Text(int index)
    {
        char text[32] = {};
        REBARBANDINFOA band{};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_TEXT;
        band.lpText = text;
        // The size passed in cch bounds what the control may write, and it includes the
        // terminator.
        band.cch = sizeof text;
        EXPECT_TRUE(Send(RB_GETBANDINFOA, WPARAM(index), LPARAM(&band)));
        return text;
    }
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < Count(); ++i) texts.push_back(Text(i));
        return texts;
    }

    HeadlessDesktop desktop{400, 300};
    ControlParent parent{320, 240};
    HWND rebar = nullptr;
};

TEST(ReBarControlTest, BandsKeepTheirRecordsInOrder)
{
    ReBarFixture f;
    ASSERT_NE(f.rebar, nullptr);
    EXPECT_EQ(f.Count(), 0);
    HWND first = f.Button("first");
    // Two bands are appended and the third goes in at index 1, between them, so order of insertion
    // and order of place differ. Ids are unlike the indexes, which keeps a lookup by id from
    // passing by chance.
    ASSERT_TRUE(f.Insert(-1, 11, "One", first));
    ASSERT_TRUE(f.Insert(-1, 33, "Three", nullptr));
    ASSERT_TRUE(f.Insert(1, 22, "Two", nullptr));
    EXPECT_EQ(f.Texts(), (std::vector<std::string>{"One", "Two", "Three"}));
    EXPECT_EQ(GetParent(first), f.rebar) << "a band's child is the rebar's";
    EXPECT_EQ(f.Send(RB_IDTOINDEX, 33), 2);
    EXPECT_EQ(f.Send(RB_IDTOINDEX, 44), -1);

    REBARBANDINFOA band{};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_CHILD | RBBIM_ID;
    ASSERT_TRUE(f.Send(RB_GETBANDINFOA, 0, LPARAM(&band)));
    EXPECT_EQ(band.hwndChild, first);
    EXPECT_EQ(band.wID, 11u);

    // Band 0 is taken out and ends up at index 2, so the two behind it move down by one.
    ASSERT_TRUE(f.Send(RB_MOVEBAND, 0, 2));
    EXPECT_EQ(f.Texts(), (std::vector<std::string>{"Two", "Three", "One"}));
    // Index 2 is now "One", the band that owns the button, which is what makes the IsWindow check
    // below meaningful.
    ASSERT_TRUE(f.Send(RB_DELETEBAND, 2));
    EXPECT_EQ(f.Texts(), (std::vector<std::string>{"Two", "Three"}));
    EXPECT_TRUE(IsWindow(first)) << "deleting a band leaves its child";
}

// A record carries the fields up to its size: the older short records
// neither set nor receive the fields they lack.
TEST(ReBarControlTest, RecordsOfEverySizeReachOnlyTheirFields)
{
    // The flags say whether a record of that size reaches cxIdeal and uChevronState. The 112 row
    // is not one of the named sizes; it must be accepted and treated by its length, reaching the
    // first field but not the second.
    const struct {
        const char* what;
        size_t size;
        bool ideal, chevron;
    } cases[] = {
        {"first version", REBARBANDINFOA_V3_SIZE, false, false},
        {"up to the header width", REBARBANDINFOA_V6_SIZE, true, false},
        {"padded", 112, true, false},
        {"whole", sizeof(REBARBANDINFOA), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rebar per size keeps values set through a longer record from showing up in a
        // shorter one's case.
        ReBarFixture f;
        ASSERT_TRUE(f.Insert(-1, 1, "Band", nullptr));
        REBARBANDINFOA set{};
        set.cbSize = UINT(c.size);
        // The mask names all the fields whatever the size. For a short record the size must win
        // over the mask, or the control would read beyond the part the caller declared.
        set.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE | RBBIM_CHEVRONSTATE | RBBIM_SIZE;
        set.cxMinChild = 23;
        set.cyMinChild = 26;
        set.cx = 150;
        set.cxIdeal = 180;
        set.uChevronState = 5;
        ASSERT_TRUE(f.Send(RB_SETBANDINFOA, 0, LPARAM(&set)));

        // Reading back through a full record shows what was really stored: a field the short
        // record could not carry is still 0, for example cxIdeal after the first version's size.
        REBARBANDINFOA whole{};
        whole.cbSize = sizeof whole;
        whole.fMask = set.fMask;
        ASSERT_TRUE(f.Send(RB_GETBANDINFOA, 0, LPARAM(&whole)));
        EXPECT_EQ(whole.cxMinChild, 23u);
        EXPECT_EQ(whole.cyMinChild, 26u);
        EXPECT_EQ(whole.cx, 150u);
        EXPECT_EQ(whole.cxIdeal, c.ideal ? 180u : 0u);
        EXPECT_EQ(whole.uChevronState, c.chevron ? 5u : 0u);

        // An answer never writes past the caller's record.
        std::vector<unsigned char> buffer(sizeof(REBARBANDINFOA) + 8, 0xAB);
        REBARBANDINFOA asked{};
        asked.cbSize = UINT(c.size);
        asked.fMask = whole.fMask;
        // Copies just the declared part of the question, so the bytes after it keep the 0xAB
        // marker. The 8 extra bytes extend the check beyond the largest record too.
        std::memcpy(buffer.data(), &asked, c.size);
        ASSERT_TRUE(f.Send(RB_GETBANDINFOA, 0, LPARAM(buffer.data())));
        for (size_t i = c.size; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xAB) << "byte " << i;
        REBARBANDINFOA answered{};
        // The answer is read from the declared part alone; the rest of answered stays zero. cx
        // lies within the shortest record, so it can be checked for all sizes.
        std::memcpy(&answered, buffer.data(), c.size);
        EXPECT_EQ(answered.cx, 150u);
    }
}

TEST(ReBarControlTest, BadRequestsAreRefusedAndChangeNothing)
{
    ReBarFixture f;
    ASSERT_TRUE(f.Insert(-1, 1, "Band", nullptr));
    REBARBANDINFOA tooShort{};
    // Four bytes below the smallest accepted size. The record is otherwise well formed, so its
    // size is the one ground for refusal.
    tooShort.cbSize = UINT(REBARBANDINFOA_V3_SIZE - 4);
    tooShort.fMask = RBBIM_ID;
    tooShort.wID = 9;
    REBARBANDINFOA fine{};
    fine.cbSize = sizeof fine;
    fine.fMask = RBBIM_ID;
    // The band has id 1. If a refused request were applied after all, id 9 would replace it or a
    // second band would appear, and the checks in the loop would catch either.
    fine.wID = 9;
    // With one band, index 0 exists and 1 is where an append would go, so inserting at 2 is past
    // the end, while setting or deleting at 1 is already out of range.
    const struct {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } cases[] = {
        {"insert without a record", RB_INSERTBANDA, WPARAM(-1), 0},
        {"insert a record too short", RB_INSERTBANDA, WPARAM(-1), LPARAM(&tooShort)},
        {"insert past the end", RB_INSERTBANDA, 2, LPARAM(&fine)},
        {"set a band that is not there", RB_SETBANDINFOA, 1, LPARAM(&fine)},
        {"set a record too short", RB_SETBANDINFOA, 0, LPARAM(&tooShort)},
        {"get into no record", RB_GETBANDINFOA, 0, 0},
        {"get a band that is not there", RB_GETBANDINFOA, 5, LPARAM(&fine)},
        {"delete a band that is not there", RB_DELETEBAND, 1, 0},
        {"move to nowhere", RB_MOVEBAND, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(f.Send(c.message, c.wParam, c.lParam));
        EXPECT_EQ(f.Count(), 1);
        EXPECT_EQ(f.Send(RB_IDTOINDEX, 1), 0) << "the band keeps its id";
    }
    // A text buffer too small takes what fits, ended.
    char text[3] = {'x', 'x', 'x'};
    // The buffer holds three characters: "Band" is cut to "Ba" and the third place takes the
    // terminator. It was filled with x beforehand, so a missing terminator would not go unnoticed.
    REBARBANDINFOA band{};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_TEXT;
    band.lpText = text;
    band.cch = sizeof text;
    ASSERT_TRUE(f.Send(RB_GETBANDINFOA, 0, LPARAM(&band)));
    EXPECT_STREQ(text, "Ba");
}

}  // namespace
