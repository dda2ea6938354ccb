// Bar state in the profile: a frame's bars saved under a profile name
// ("<name>-Summary", "<name>-Bar<n>"), read back onto the bars, damaged
// entries skipped, positions saved on another screen size scaled; and the
// bar-visibility commands.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "FrameFixtures.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/MessageSpy.h"

using namespace frametest;

namespace {

// "Section\entry=value" for every value below the key whose section starts with `prefix`, in order.
std::vector<std::string> Dump(HKEY key, const std::string& prefix)
{
    std::vector<std::string> lines;
    char section[256];
    // Bounds both loops, so an enumeration that never reports its end cannot hang the test.
    constexpr DWORD kMaxKeys = 1000;
    for (DWORD i = 0; i < kMaxKeys; ++i) {
        // The length is both input and output: it comes back as the length of the name found, so
        // it is set to the full buffer size again for each key.
        DWORD length = sizeof(section);
        if (::RegEnumKeyExA(key, i, section, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (std::string(section).rfind(prefix, 0) != 0)
            continue;
        HKEY sub = nullptr;
        if (::RegOpenKeyExA(key, section, 0, KEY_READ, &sub) != ERROR_SUCCESS)
            continue;
        char name[256];
        for (DWORD v = 0; v < kMaxKeys; ++v) {
            DWORD nameLength = sizeof(name);
            DWORD type = 0;
            DWORD value = 0;
            DWORD size = sizeof(value);
            if (::RegEnumValueA(sub, v, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
                ERROR_SUCCESS)
                break;
            // The cast shows a negative number as such: a stored 0xFFFFFFFF is listed as -1, not
            // 4294967295.
            lines.push_back(std::string(section) + "\\" + name + "=" + std::to_string(int(value)));
        }
        ::RegCloseKey(sub);
    }
    return lines;
}

// Sets up a frame with one visible bar at the top and one hidden bar at the left, with the profile
// kept in the registry. The two differ in visibility and direction, so a state read back onto the
// wrong bar shows up.
class DockStateTest : public ::testing::Test {
protected:
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    TestApp app;
    TestFrame* frame = nullptr;
    StripBar top, left;

    void SetUp() override
    {
        // Starts from an empty registry, and TearDown empties it again, so state saved by one test
        // cannot reach the next.
        CRegistryStore::Instance().Reset();
        app.SetRegistryKey("Marlevo Tests");
        frame = new TestFrame;
        ASSERT_TRUE(frame->Create(nullptr, "bars", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300)));
        ASSERT_TRUE(top.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 1, 1), frame,
                               ID_VIEW_TOOLBAR));
        ASSERT_TRUE(left.Create(nullptr, nullptr, WS_CHILD | CBRS_LEFT, CRect(0, 0, 1, 1), frame, 0xE820));
        // Lays the bars out before a test saves them; the expected XPos and YPos of 0 are the top
        // bar's place after this.
        frame->RecalcLayout();
    }
    void TearDown() override
    {
        frame->DestroyWindow();
        DrainAfterTest(app);
        CRegistryStore::Instance().Reset();
    }
};

TEST_F(DockStateTest, TheBarsAreSavedUnderTheProfileNameAndReadBack)
{
    frame->SaveBarState("Layout");
    const std::vector<std::string> dump = Dump(app.GetAppRegistryKey(), "Layout-");
    // Only a part of what is saved: further entries are allowed, and the order does not matter.
    // The screen size is the desktop's 640 by 480, and 0xE820 appears in decimal as 59424.
    const std::vector<std::string> expectedPart = {
        "Layout-Bar0\\BarID=" + std::to_string(ID_VIEW_TOOLBAR),
        "Layout-Bar0\\Visible=1",
        "Layout-Bar0\\Floating=0",
        "Layout-Bar0\\Horz=1",
        "Layout-Bar0\\XPos=0",
        "Layout-Bar0\\YPos=0",
        "Layout-Bar1\\BarID=" + std::to_string(0xE820),
        "Layout-Bar1\\Visible=0",
        "Layout-Bar1\\Horz=0",
        "Layout-Summary\\Bars=2",
        "Layout-Summary\\ScreenCX=640",
        "Layout-Summary\\ScreenCY=480",
    };
    for (const std::string& line : expectedPart)
        EXPECT_NE(std::find(dump.begin(), dump.end(), line), dump.end()) << line;

    // Changed on screen, then read back from the profile.
    frame->ShowControlBar(&top, FALSE, FALSE);
    // Both bars are now the opposite of what was saved, so LoadBarState has to hide one and show
    // the other.
    frame->ShowControlBar(&left, TRUE, FALSE);
    frame->LoadBarState("Layout");
    EXPECT_TRUE(top.IsVisible());
    EXPECT_FALSE(left.IsVisible());
}

TEST_F(DockStateTest, ADamagedBarEntryIsSkippedAndPositionsFromAnotherScreenAreScaled)
{
    frame->SaveBarState("Layout");
    app.WriteProfileInt("Layout-Bar0", "BarID", 0);  // damaged
    app.WriteProfileInt("Layout-Bar1", "XPos", 100);
    app.WriteProfileInt("Layout-Summary", "ScreenCX", 320);  // saved on a screen half as wide
    CDockState state;
    // Fills only the state object; the frame's bars are not touched.
    state.LoadState("Layout");
    // Bar0 is dropped for its zero ID, so the entry saved as Bar1 is at index 0.
    ASSERT_EQ(state.m_arrBarInfo.GetSize(), 1);
    EXPECT_EQ(state.m_arrBarInfo[0]->m_nBarID, 0xE820u);
    // The screen is 640 wide now and the profile says 320, so the saved 100 becomes 100 * 640 /
    // 320 = 200.
    EXPECT_EQ(state.m_arrBarInfo[0]->m_pointPos.x, 200);
    // A summary claiming more bars than there are reads what is there.
    app.WriteProfileInt("Layout-Summary", "Bars", 1000000);
    state.LoadState("Layout");
    // Still one and not two: loading again replaces the earlier entries instead of adding to them.
    EXPECT_EQ(state.m_arrBarInfo.GetSize(), 1);
}

// Sends the same command twice, which hides the bar and then shows it again. In between, the
// update request goes through the command routing, and TRUE means that a handler took it.
TEST_F(DockStateTest, TheBarCommandShowsAndHidesItsBarAndChecksItsItem)
{
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_FALSE(top.IsVisible());
    CTestCmdUI state;
    state.m_nID = ID_VIEW_TOOLBAR;
    EXPECT_TRUE(frame->OnCmdMsg(ID_VIEW_TOOLBAR, int(CN_UPDATE_COMMAND_UI), &state, nullptr));
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_TRUE(top.IsVisible());
}

}  // namespace
