// The base and dockable bars: alignment and style operations, visibility,
// fixed layouts, inner rectangles and non-client borders, stretching and
// moving against the minimum size, and the visible state in the registry.
#include <gtest/gtest.h>

#include "DockingFixture.h"
#include "platform/controls/CommCtrl.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace dockingtest {
namespace {

// Many checks here are rows of a table: a row sets up a bar, runs one operation and compares the
// result, and its why text names the row on failure. The BaseBarStyle tests use bars without a
// window, so they cover style bits, sizes and archive data alone. The BarTest tests build a frame
// and a child bar through the fixture, because borders, stretching, moving and owner notices need
// a real window. The restoring switch and the docking mode are state shared by the whole process,
// so a test that touches them also sees them put back.
struct StyleCase {
    const char* why;
    DWORD style;
    DWORD alignment;
    DWORD expected;
    BOOL horizontal;
};

// Setting an alignment clears the bits under 0xF000 and then puts in the new side. For the first
// row 0x2F00 loses 0x2000, leaving 0x0F00, and gains 0x8000, which makes 0x8F00. Bits outside the
// mask, such as 0x400001 in the second row, must come through untouched.
TEST(BaseBarStyle, AlignmentReplacesOnlyTheSideBits)
{
    const StyleCase cases[] = {
        {"top with all borders to bottom", 0x2F00, 0x8000, 0x8F00, TRUE},
        {"left keeps the gripper and floating bits", 0x401001, 0x4000, 0x404001, FALSE},
        {"two sides collapse to the given one", 0x3000, 0x2000, 0x2000, TRUE},
        {"no side: only the other bits stay", 0x1F00, 0, 0x0F00, FALSE},
    };
    for (const auto& c : cases) {
        CKTBaseControlBar bar;
        bar.SetBarStyle(c.style);
        bar.SetBarAlignment(c.alignment);
        EXPECT_EQ(bar.GetBarStyle(), c.expected) << c.why;
        EXPECT_EQ(bar.GetCurrentAlignment(), c.expected & 0xF000) << c.why;
        // Only 0x2000 and 0x8000 count as horizontal in these rows; 0x4000 does not, and neither
        // does a bar with no side at all.
        EXPECT_EQ(bar.IsHorizontal(), c.horizontal) << c.why;
    }
}

TEST(BaseBarStyle, CapabilityFlagsAnswerTheirQueries)
{
    CKTBaseControlBar bar;
    // Sixteen values run through every combination of the four low bits, so each query is checked
    // with the other three flags both set and clear, and a query that looks at a neighbour's bit
    // fails.
    for (DWORD flags = 0; flags < 16; ++flags) {
        bar.SetControlBarStyle(flags);
        // The right side is a bool, so a query has to answer exactly 0 or 1; a raw masked value
        // such as 8 would not compare equal.
        EXPECT_EQ(bar.CanFloat(), (flags & 1) != 0) << flags;
        EXPECT_EQ(bar.CanAutoHide(), (flags & 2) != 0) << flags;
        EXPECT_EQ(bar.CanBeResized(), (flags & 4) != 0) << flags;
        EXPECT_EQ(bar.CanBeClosed(), (flags & 8) != 0) << flags;
    }
}

TEST(BaseBarStyle, FixedLayoutStretchesAlongTheRequestedSide)
{
    CKTBaseControlBar bar;
    // The first argument asks for stretching and the second picks the direction. 32767 stands for
    // as long as possible along that direction, and without stretching a plain bar asks for no
    // room at all.
    EXPECT_EQ(bar.CalcFixedLayout(TRUE, TRUE), CSize(32767, 0));
    EXPECT_EQ(bar.CalcFixedLayout(TRUE, FALSE), CSize(0, 32767));
    EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE), CSize(0, 0));
    EXPECT_EQ(bar.CalcFixedLayout(FALSE, FALSE), CSize(0, 0));
}

// The archived value is accepted only as a whole. In the last row 0x401001 does contain the single
// side bit 0x1000, yet the other bits with it make the bar ignore the value, so 0x2F00 stays as it
// was.
TEST(BaseBarStyle, ArchivedAlignmentIsTakenOnlyWhenItIsOneSide)
{
    struct Case {
        const char* why;
        int archived;
        DWORD expected;
    } cases[] = {
        {"one side replaces the alignment", 0x8000, 0x8F00},
        {"zero is ignored", 0, 0x2F00},
        {"two sides are ignored", 0x3000, 0x2F00},
        {"other bits never come in", 0x1001 | 0x400000, 0x2F00},
    };
    for (const auto& c : cases) {
        CMemFile file;
        {
            // The inner scope matters: the storing archive buffers its output and flushes it into
            // the file when it is destroyed, which has to happen before the file is rewound and
            // read.
            CArchive out(&file, CArchive::store);
            // The order is part of the format: the alignment comes first and the visible state
            // second. The state is read even when the alignment is ignored, which the last check
            // of the loop confirms for every row.
            out << c.archived << 1;
        }
        file.SeekToBegin();
        CArchive in(&file, CArchive::load);
        CKTBaseControlBar bar;
        // The starting style differs from every archived value, so a row that is ignored can be
        // told from one that is applied.
        bar.SetBarStyle(0x2F00);
        bar.SerializeState(in);
        EXPECT_EQ(bar.GetBarStyle(), c.expected) << c.why;
        EXPECT_TRUE(bar.GetRecentVisibleState()) << c.why;
    }
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class BarTest : public DockingTest {};

// IsVisible has two sources, the window itself and the recorded state. The test makes them
// disagree, hidden window against a record of TRUE, so that the answer shows which source was
// used.
TEST_F(BarTest, VisibilityFollowsTheRecordedStateOnlyWhileALayoutIsRestored)
{
    TestFrame* frame = MakeFrame(CRect(0, 0, 300, 200));
    FixedBar* bar = MakeBar(frame, 100, 60, 20);
    bar->ShowWindow(SW_HIDE);
    bar->SetRecentVisibleState(TRUE);
    EXPECT_FALSE(bar->IsVisible());
    {
        // The switch is named by a pointer to a member of Switches; the object sets it in the
        // global state and puts the old value back at the end of the block.
        KTDocking::ScopedSwitch restoring(&KTDocking::Switches::restoringLayout, TRUE);
        EXPECT_TRUE(bar->IsVisible());
    }
    EXPECT_FALSE(KTDocking::Global().restoringLayout);
    EXPECT_FALSE(bar->IsVisible());
}

// An owner that answers a tip's text request, with a text or without one.
class TipOwner : public CWnd {
public:
    // The owner is a popup without a parent, so it depends on neither the frame nor the bar under
    // test.
    BOOL Make()
    {
        return CreateEx(0, KTDocking::WindowClass("TestTipOwner"), "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    }
    const char* text = nullptr;  // null: answered without a text
    int asked = 0;

protected:
    // Counts each request and returns 1 whether or not a text was given. The bar therefore cannot
    // go by the return value alone and has to look at what the request holds.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TTN_NEEDTEXTA) {
            ++asked;
            auto* request = reinterpret_cast<NMTTDISPINFOA*>(lParam);
            // The structure wants a writable pointer, hence the cast. It borrows the string, which
            // must live until the sender has read it; the literals used here do.
            if (text != nullptr) request->lpszText = const_cast<char*>(text);
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Child notices go to the owner; a tip's text request counts as answered
// only when the owner gave a text, else the bar's own handling answers.
TEST_F(BarTest, ATipTextRequestIsTheOwnersOnlyWhenItGivesAText)
{
    TestFrame* frame = MakeFrame(CRect(0, 0, 300, 200));
    FixedBar* bar = MakeBar(frame, 100, 60, 20);
    TipOwner owner;
    ASSERT_TRUE(owner.Make());
    bar->SetOwner(&owner);
    auto ask = [&]() {
        // Zeroed for each call, so lpszText is null until the owner fills it in and nothing is
        // left over from the request before.
        NMTTDISPINFOA request{};
        request.hdr.hwndFrom = bar->GetSafeHwnd();
        request.hdr.idFrom = 7;
        request.hdr.code = TTN_NEEDTEXTA;
        return bar->SendMessage(WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&request));
    };
    // The owner returned 1, but the result is 0: without a text the answer comes from the bar's
    // own handling. The count below shows that the owner was asked all the same.
    EXPECT_EQ(ask(), 0) << "answered without a text";
    EXPECT_EQ(owner.asked, 1);
    owner.text = "Inputs";
    EXPECT_EQ(ask(), 1) << "the owner's text";
    EXPECT_EQ(owner.asked, 2);
    // The owner is a local object, so the bar must let go of its pointer before the window and the
    // object are gone.
    bar->SetOwner(nullptr);
    owner.DestroyWindow();
}

// The old value is put back by a destructor, which stack unwinding runs on the way to the handler.
// Code that reset the flag by hand after the work would leave it set here.
TEST_F(BarTest, TheRestoringSwitchComesBackWhenAnExceptionLeavesTheScope)
{
    try {
        KTDocking::ScopedSwitch restoring(&KTDocking::Switches::restoringLayout, TRUE);
        throw 1;
    } catch (int) {
    }
    EXPECT_FALSE(KTDocking::Global().restoringLayout);
}

// The offsets add up from three parts: margins of 6 along the bar and 2 across it, 1 for each
// border, and 7 for the gripper on the leading side. So a horizontal gripper bar gets 6 + 7 = 13
// on the left, and one with all borders gets 6 + 1 = 7 and 2 + 1 = 3. Right to left moves the 7 to
// the other end, and a vertical bar swaps the axes.
TEST_F(BarTest, InnerRectTakesBordersMarginsAndTheGripper)
{
    TestFrame* frame = MakeFrame(CRect(0, 0, 300, 200));
    FixedBar* bar = MakeBar(frame, 100, 60, 20);
    struct Case {
        const char* why;
        DWORD style;
        BOOL horizontal;
        DWORD exStyle;
        CRect expected;  // offsets added to an empty rectangle
    } cases[] = {
        {"horizontal, gripper, no borders", 0x402000, TRUE, 0, CRect(13, 2, -6, -2)},
        {"horizontal, gripper, right to left", 0x402000, TRUE, WS_EX_LAYOUTRTL, CRect(6, 2, -13, -2)},
        {"horizontal, all borders, no gripper", 0x2F00, TRUE, 0, CRect(7, 3, -7, -3)},
        {"vertical, gripper: margins turn", 0x401000, FALSE, 0, CRect(2, 13, -2, -6)},
        {"floating hides gripper and borders", 0x402F01, TRUE, 0, CRect(6, 2, -6, -2)},
    };
    for (const auto& c : cases) {
        bar->SetBarStyle(c.style);
        // The first argument is removed and the second added, so a right-to-left style left by an
        // earlier row is cleared before this row's own is set.
        bar->ModifyStyleEx(WS_EX_LAYOUTRTL, c.exStyle);
        // Starting from an empty rectangle makes the result equal to the bare offsets.
        CRect rect(0, 0, 0, 0);
        bar->CalcInnerRect(rect, c.horizontal);
        EXPECT_EQ(Describe(rect), Describe(c.expected)) << c.why;
    }
}

// Left to right the borders match the inner rectangle. Right to left both edges also shift by the
// gripper's 7: the inner offsets 6 and -13 become -1 and -20.
TEST_F(BarTest, NonClientBordersOfADockedGripperBar)
{
    TestFrame* frame = MakeFrame(CRect(0, 0, 300, 200));
    FixedBar* bar = MakeBar(frame, 100, 60, 20);
    bar->SetBarStyle(0x402000);
    CRect rect(0, 0, 0, 0);
    bar->Impl().CalcNcBorders(rect);
    EXPECT_EQ(Describe(rect), Describe(CRect(13, 2, -6, -2)));
    bar->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    // Emptied again so that the numbers are the offsets of the second call alone.
    rect.SetRectEmpty();
    bar->Impl().CalcNcBorders(rect);
    EXPECT_EQ(Describe(rect), Describe(CRect(-1, 2, -20, -2))) << "the gripper offset moves left";
}

// Floating wins over the gripper bit. Without it the gripper counts as shown even though the bar
// sits in no dock bar, but there is then no rectangle to place it in.
TEST_F(BarTest, AFloatingBarHasNoGripperAndABarWithoutDockBarNoGripperRect)
{
    TestFrame* frame = MakeFrame(CRect(0, 0, 300, 200));
    FixedBar* bar = MakeBar(frame, 100, 60, 20);
    bar->SetBarStyle(kBarGripper | kBarFloating | kBarAlignTop);
    EXPECT_FALSE(bar->IsGripperShown());
    bar->SetBarStyle(kBarGripper | kBarAlignTop);
    EXPECT_TRUE(bar->IsGripperShown());
    // Deliberately not empty, so the check below passes only if the call really clears it.
    CRect gripper(1, 1, 2, 2);
    bar->Impl().GetGripperRect(gripper, TRUE);
    EXPECT_TRUE(gripper.IsRectEmpty());
}

// Growth is limited to what the bar lacks against its recorded docked width, and shrinking to what
// it has above its minimum. At a width of 82, asking for 50 gives 112 - 82 = 30, and asking for
// -50 gives 62 - 82 = -20.
TEST_F(BarTest, StretchBarIsBoundedByTheRecordAndTheMinimum)
{
    TestFrame* frame = MakeFrame(CRect(0, 0, 400, 200));
    FixedBar* bar = MakeBar(frame, 100, 100, 20);
    bar->SetBarStyle(kBarAlignTop);
    // The window is 120 wide, unlike the 112 recorded next, which shows that the record comes from
    // the fixed layout and not from the window's present size.
    bar->SetWindowPos(nullptr, 0, 0, 120, 24, SWP_NOZORDER);
    bar->RecordDockedRect();  // fixed width: 100 + 12 margins
    const int recorded = bar->DockedRect().Width();
    ASSERT_EQ(recorded, 112);
    bar->SetMinSize(CSize(62, 24));
    struct Case {
        const char* why;
        int width;
        int delta;
        int used;
    } cases[] = {
        {"grows by the 30 it lacks", 82, 50, 30},
        {"nothing lacking: no growth", 112, 50, 0},
        {"shrinks by the 20 above the minimum", 82, -50, -20},
        {"a small shrink is taken whole", 100, -10, -10},
        {"at the minimum: no shrink", 62, -5, 0},
    };
    for (const auto& c : cases) {
        // Each row starts from its own width, because the row before has already resized the bar.
        bar->SetWindowPos(nullptr, 0, 0, c.width, 24, SWP_NOZORDER | SWP_NOMOVE);
        // The return value is the part of the delta that was used, so a caller can pass the rest
        // on to other bars.
        EXPECT_EQ(bar->StretchBar(c.delta), c.used) << c.why;
        EXPECT_EQ(RectInParent(*bar).Width(), c.width + c.used) << c.why;
        // Stretching must not touch the record: it is the limit for later growth, and a shrunken
        // record would keep the bar from ever growing back.
        EXPECT_EQ(bar->DockedRect().Width(), recorded) << c.why << ": the record stays";
    }
}

// When the target is narrower than the minimum of 50, the edge that stays is the one the target
// shares with the bar's present place. A target from 10 to 30 keeps its left edge and ends at 60;
// one from 70 to 90 keeps its right edge and starts at 90 - 50 = 40.
TEST_F(BarTest, MoveToRectGrowsTooSmallExtentsToTheMinimum)
{
    TestFrame* frame = MakeFrame(CRect(0, 0, 400, 200));
    FixedBar* bar = MakeBar(frame, 100, 100, 20);
    bar->SetMinSize(CSize(50, 20));
    struct Case {
        const char* why;
        CRect target;    // frame client coordinates
        CRect expected;  // frame client coordinates
    } cases[] = {
        {"wide enough: taken as it is", CRect(10, 10, 90, 40), CRect(10, 10, 90, 40)},
        {"near edge kept: far edge follows the minimum", CRect(10, 10, 30, 40), CRect(10, 10, 60, 40)},
        {"far edge kept: near edge follows the minimum", CRect(70, 10, 90, 40), CRect(40, 10, 90, 40)},
        {"too short: grows downwards from the top", CRect(10, 10, 90, 15), CRect(10, 10, 90, 30)},
    };
    for (const auto& c : cases) {
        // Puts the bar back at 10 to 90 across and 10 to 40 down before each row. The rows rely on
        // this start, since the shared edge is found against it.
        bar->SetWindowPos(nullptr, 10, 10, 80, 30, SWP_NOZORDER);
        CRect target = c.target;
        // MoveToRect takes screen coordinates while the table is written in the frame's client
        // coordinates.
        frame->ClientToScreen(target);
        bar->MoveToRect(target, FALSE);
        EXPECT_EQ(Describe(RectInParent(*bar)), Describe(c.expected)) << c.why;
    }
}

// The key name joins the index in decimal and the unique id in hexadecimal, so 59 and 0x1F give
// the suffix 591f. Storing and restoring must be given the same pair to meet at the same key.
TEST_F(BarTest, VisibleStateRoundTripsUnderItsKey)
{
    TestFrame* frame = MakeFrame(CRect(0, 0, 300, 200));
    FixedBar* bar = MakeBar(frame, 59, 60, 20);
    EXPECT_TRUE(bar->StoreState("Software\\Korvadel\\Marlevo\\Test\\", 59, 0x1F));
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    ASSERT_TRUE(registry.Open("Software\\Korvadel\\Marlevo\\Test\\DAVIBaseControlBar-591f"));
    // Starts at 0 so that the 1 expected below can only have come from the registry.
    int visible = 0;
    ASSERT_TRUE(registry.Read("IsVisible", visible));
    EXPECT_EQ(visible, 1);

    // A second bar with the same id, so what it restores comes from the key and not from state
    // held by the first bar.
    FixedBar* other = MakeBar(frame, 59, 60, 20);
    EXPECT_FALSE(other->RestoreState("Software\\Korvadel\\Marlevo\\Test\\", 59, static_cast<UINT>(-1)))
        << "no key without the unique id";
    // The qualified name calls the base class's version directly, without virtual dispatch.
    EXPECT_TRUE(other->CKTBaseControlBar::RestoreState("Software\\Korvadel\\Marlevo\\Test\\", 59, 0x1F));
    EXPECT_TRUE(other->IsRestoredFromRegistry());
    EXPECT_TRUE(other->GetRecentVisibleState());
}

}  // namespace
}  // namespace dockingtest

namespace dockingtest {
namespace {

// A toolbar that notes the docking framework's restoring flag each time a
// workspace load restores it.
class RestoringProbe : public CKTToolBar {
public:
    // One entry for each restore, so the vector shows how often the toolbar was restored as well
    // as the flag each time.
    std::vector<BOOL> seen;
    BOOL RestoreState(LPCSTR profile, int index, UINT uid) override
    {
        // Noted before the base class runs, so the entry is the flag as the workspace left it.
        seen.push_back(KTDocking::Global().restoringLayout);
        return CKTToolBar::RestoreState(profile, index, uid);
    }
};

TEST_F(BarTest, TheWorkspaceSetsTheRestoringFlagWhileToolbarsRestore)
{
    TestFrame* frame = MakeFrame(CRect(0, 0, 300, 200));
    RestoringProbe probe;
    ASSERT_TRUE(probe.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE810));
    // The flag must be clear beforehand, else the TRUE seen by the probe would say nothing about
    // the workspace.
    ASSERT_FALSE(KTDocking::Global().restoringLayout);
    CKTWorkspace workspace;
    workspace.LoadStateFor(frame, "Restoring");
    // Comparing with a vector of one element also requires that the load restores the toolbar
    // exactly once.
    EXPECT_EQ(probe.seen, std::vector<BOOL>{TRUE});
    EXPECT_FALSE(KTDocking::Global().restoringLayout) << "put back after the toolbars";
    // The probe is a local object, so its window is destroyed while the object still exists.
    probe.DestroyWindow();
}

// Registering the same name again gives the same number, so the test can ask for the names afresh
// and compare.
TEST(DockingStatics, MessagesAreRegisteredUnderTheirNames)
{
    EXPECT_EQ(VIVI_ON_MOVE_DOCK_BAR, RegisterWindowMessageA("VIVI_ON_MOVE_DOCK_BAR"));
    EXPECT_EQ(KTMSG_CHECKEMPTYMINIFRAME, RegisterWindowMessageA("KTMSG_CHECKEMPTYMINIFRAME"));
    // Registration returns 0 on failure, and two failures would compare equal above, so zero is
    // ruled out separately.
    EXPECT_NE(VIVI_ON_MOVE_DOCK_BAR, 0u);
    EXPECT_NE(VIVI_ON_MOVE_DOCK_BAR, VIVI_ONCHANGE_ACTIVE_TAB);
    EXPECT_EQ(KTDocking::DockManagersSection(), "DAVIDockManagers");
}

// The docking mode is static and shared by all tests. Only EXPECT checks are used, so a mismatch
// does not leave the test before the saved mode is set again.
TEST(DockingStatics, SmartModeIsKeptWithTheImmediateBit)
{
    const DWORD saved = CKTDockManager::GetDockingMode();
    CKTDockManager::SetDockingMode(kDockModeSmart);
    EXPECT_EQ(CKTDockManager::GetDockingMode(), 0x81u);
    CKTDockManager::SetDockingMode(kDockModeStandard);
    EXPECT_EQ(CKTDockManager::GetDockingMode(), 0x2u);
    CKTDockManager::SetDockingMode(saved);
}

}  // namespace
}  // namespace dockingtest
