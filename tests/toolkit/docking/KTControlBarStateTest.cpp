// A dockable bar's place in the registry: the values and their key, and
// values read back that are damaged or out of range.
#include <gtest/gtest.h>

#include "DockingFixture.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockBarRow.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "platform/registry/RegistryStore.h"
#include "toolkit/core/KTRegistry.h"

namespace dockingtest {
namespace {

// Stores the place of a docked or floating bar in the registry, reads it back into a second bar,
// and feeds in damaged values. Storing and restoring must use the same profile path, bar id and
// extra id, since these together form the key. Values are checked in the registry itself as well
// as in the restored bar, so an error made the same way in storing and restoring still shows. The
// last tests cover a missing key and a recorded side that has no dock bar.
constexpr const char* kProfile = "Software\\Korvadel\\Marlevo\\Test\\";

// Gives each test a frame and its bottom dock bar. The two write helpers put single values under
// the key of bar 59 without going through a bar, so a test can store what a bar itself would not
// write.
class PlaceTest : public DockingTest {
protected:
    void SetUp() override
    {
        DockingTest::SetUp();
        frame = MakeFrame(CRect(0, 0, 400, 300));
        bottom = frame->dockManager.FindDockBar(kBarAlignBottom);
    }
    FixedBar* DockNewRow(UINT id)
    {
        FixedBar* bar = MakeBar(frame, id, 79, 18);
        EXPECT_TRUE(bar->DockControlBar(bottom, nullptr, kDockNone));
        return bar;
    }
    // Writes raw values under the bar's key.
    void WriteRaw(const char* name, const std::vector<BYTE>& bytes)
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        // The key has no suffix after the bar id, which matches an extra id of -1. A restore with
        // another extra id, such as 0x1F, looks under a different key and would not find these
        // values.
        ASSERT_TRUE(registry.CreateKey(CString(kProfile) + "DAVIControlBar-59"));
        ASSERT_TRUE(registry.Write(name, bytes.data(), static_cast<UINT>(bytes.size())));
    }
    void WriteDword(const char* name, DWORD value)
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        ASSERT_TRUE(registry.CreateKey(CString(kProfile) + "DAVIControlBar-59"));
        ASSERT_TRUE(registry.Write(name, value));
    }
    TestFrame* frame = nullptr;
    CKTDockBar* bottom = nullptr;
};

// Lays out the four numbers as 32-bit values, lowest byte first: 200 becomes C8 00 00 00. The cast
// to unsigned keeps the shift well defined for negative numbers. A size of 15 cuts off the last
// byte, and a size above 16 would add zeros.
std::vector<BYTE> RectBytes(int l, int t, int r, int b, size_t size = 16)
{
    std::vector<BYTE> bytes;
    for (int v : {l, t, r, b})
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF));
    bytes.resize(size);
    return bytes;
}

// The key name is the bar id in decimal followed by the extra id in hexadecimal, so 59 and 0x1F
// give 591f. Each bar docked without a rectangle opens a new row, which puts the third bar in row
// 2.
TEST_F(PlaceTest, ADockedBarStoresItsSideRowAndRectanglesUnderItsKey)
{
    DockNewRow(60);
    DockNewRow(61);
    FixedBar* bar = DockNewRow(59);
    ASSERT_EQ(bottom->GetRowIndex(bar->GetDockBarRow()), 2);
    ASSERT_TRUE(bar->StoreState(kProfile, 59, 0x1F));

    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    ASSERT_TRUE(registry.Open(CString(kProfile) + "DAVIControlBar-591f"));
    DWORD value = 0;
    ASSERT_TRUE(registry.Read("RecentFrameAlignment", value));
    EXPECT_EQ(value, 0x8000u);
    ASSERT_TRUE(registry.Read("RecentRowIndex", value));
    EXPECT_EQ(value, 2u);
    ASSERT_TRUE(registry.Read("IsFloating", value));
    EXPECT_EQ(value, 0u);
    ASSERT_TRUE(registry.Read("ID", value));
    EXPECT_EQ(value, 59u);
    ASSERT_TRUE(registry.Read("MRUWidth", value));
    EXPECT_EQ(value, 32767u);
    CRect docked;
    ASSERT_TRUE(registry.Read("RectRecentDocked", docked));
    EXPECT_EQ(Describe(docked), Describe(RectInParent(*bar))) << "in the dock bar's client coordinates";
    // The read allocates this buffer and hands it over, so the test has to free it with delete[].
    BYTE* raw = nullptr;
    UINT size = 0;
    ASSERT_TRUE(registry.Read("RectRecentFloat", raw, size));
    EXPECT_EQ(size, 16u);
    delete[] raw;

    // This bar has not been docked, so the side, row and rectangle checked below can only come
    // from the registry.
    FixedBar* copy = MakeBar(frame, 59, 79, 18);
    ASSERT_TRUE(copy->RestoreState(kProfile, 59, 0x1F));
    EXPECT_EQ(copy->RecentDockInfo().m_dwRecentAlignmentToFrame, 0x8000u);
    EXPECT_EQ(copy->RecentDockInfo().m_nRecentRowIndex, 2);
    EXPECT_EQ(Describe(copy->RecentDockInfo().GetRecentRect(TRUE)), Describe(docked));
    EXPECT_TRUE(copy->IsRestoredFromRegistry());
}

// A floating bar stores where its frame is at the time of storing, also
// after the frame was moved without a drag.
TEST_F(PlaceTest, AFloatingBarStoresItsFramesRectangle)
{
    FixedBar* bar = MakeBar(frame, 59, 79, 18);
    ASSERT_TRUE(bar->FloatBar(CRect(100, 100, 250, 160), kDockShow, TRUE));
    CKTMiniFrameWnd* mini = bar->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    // The rectangle given when the bar was floated is now out of date, so storing it would fail
    // the comparison below.
    mini->MoveWindow(CRect(220, 140, 380, 210));
    ASSERT_TRUE(bar->StoreState(kProfile, 59, static_cast<UINT>(-1)));

    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    ASSERT_TRUE(registry.Open(CString(kProfile) + "DAVIControlBar-59"));
    DWORD floating = 0;
    ASSERT_TRUE(registry.Read("IsFloating", floating));
    EXPECT_EQ(floating, 1u);
    CRect stored;
    ASSERT_TRUE(registry.Read("RectRecentFloat", stored));
    EXPECT_EQ(Describe(stored), Describe(CRect(220, 140, 380, 210)));
}

// Each case stores one value and expects the rest to keep the defaults of a new bar: a floating
// rectangle of (10, 10, 110, 110) and the side 0x1000. A side must be a single bit, so 0x3000 is
// refused and 0x4000 is taken. On the 640 by 480 screen, (600, 400, 700, 500) is cut to (600, 400,
// 640, 480), while a rectangle at 5000 is dropped altogether.
TEST_F(PlaceTest, DamagedOrOutOfRangeValuesAreNotTaken)
{
    struct Case {
        const char* why;
        const char* name;
        std::vector<BYTE> bytes;
        bool dword;
        DWORD value;
        CRect expectedFloat;
        DWORD expectedAlignment;
    } cases[] = {
        {"alignment 0 is ignored", "RecentFrameAlignment", {}, true, 0, CRect(10, 10, 110, 110), 0x1000},
        {"two sides are ignored", "RecentFrameAlignment", {}, true, 0x3000, CRect(10, 10, 110, 110), 0x1000},
        {"one side is taken", "RecentFrameAlignment", {}, true, 0x4000, CRect(10, 10, 110, 110), 0x4000},
        {"a 15-byte rectangle is unreadable", "RectRecentFloat", RectBytes(20, 20, 120, 90, 15), false, 0,
         CRect(10, 10, 110, 110), 0x1000},
        {"an inverted rectangle is normalised", "RectRecentFloat", RectBytes(200, 150, 100, 50), false, 0,
         CRect(100, 50, 200, 150), 0x1000},
        {"a rectangle on no screen is ignored", "RectRecentFloat", RectBytes(5000, 5000, 5100, 5100), false, 0,
         CRect(10, 10, 110, 110), 0x1000},
        {"a rectangle half off the screen is cut to it", "RectRecentFloat", RectBytes(600, 400, 700, 500), false, 0,
         CRect(600, 400, 640, 480), 0x1000},
    };
    for (const auto& c : cases) {
        // Empties the store, so that a value written for an earlier case cannot reach this one.
        CRegistryStore::Instance().Reset();
        if (c.dword)
            WriteDword(c.name, c.value);
        else
            WriteRaw(c.name, c.bytes);
        FixedBar* bar = MakeBar(frame, 59, 79, 18);
        // The result is false even in the cases where the value is taken, so it says nothing about
        // which values were read; the bar's record has to be checked for that.
        EXPECT_FALSE(bar->RestoreState(kProfile, 59, static_cast<UINT>(-1))) << c.why << ": no visible state stored";
        EXPECT_EQ(Describe(bar->RecentDockInfo().m_rectRecentFloatingRect), Describe(c.expectedFloat)) << c.why;
        EXPECT_EQ(bar->RecentDockInfo().m_dwRecentAlignmentToFrame, c.expectedAlignment) << c.why;
        bar->DestroyWindow();
    }
}

TEST_F(PlaceTest, RestoringWithoutAKeyChangesNothing)
{
    FixedBar* bar = MakeBar(frame, 59, 79, 18);
    // A value set by hand, so that a restore that resets the record would be noticed.
    bar->RecentDockInfo().m_nRecentRowIndex = 3;
    EXPECT_FALSE(bar->RestoreState(kProfile, 59, static_cast<UINT>(-1)));
    EXPECT_EQ(bar->RecentDockInfo().m_nRecentRowIndex, 3);
    EXPECT_FALSE(bar->IsRestoredFromRegistry());
}

// The frame is made with a dock bar on the top only, and the record is then pointed at the left
// side. Applying it finds no dock bar there and has to leave the bar docked at the top, not
// undocked.
TEST_F(PlaceTest, ARecordedPlaceWithoutItsDockBarLeavesTheBarWhereItIs)
{
    TestFrame* topOnly = MakeFrame(CRect(0, 0, 300, 200), kBarAlignTop);
    FixedBar* bar = MakeBar(topOnly, 59, 79, 18);
    topOnly->dockManager.DockBarAt(bar, kDockBarIdTop, nullptr);
    CKTDockBar* top = bar->GetParentDockBar();
    ASSERT_NE(top, nullptr);
    bar->RecentDockInfo().m_dwRecentAlignmentToFrame = kBarAlignLeft;
    bar->ApplyRecordedDockState(&topOnly->dockManager);
    EXPECT_EQ(bar->GetParentDockBar(), top);
}

}  // namespace
}  // namespace dockingtest
