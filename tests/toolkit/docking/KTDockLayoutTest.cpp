// The docking layout archive: what it writes, a round trip into a frame
// laid out otherwise, and values that cannot be read leaving the live
// layout exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FloatingFixture.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "../WorkspaceLoadSpy.h"
#include "platform/testkit/MenuItems.h"
#include "platform/testkit/WindowTree.h"
#include "toolkit/docking/KTAutoHideToolBar.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTMultiMiniFrameWnd.h"
#include "toolkit/docking/KTSlider.h"

namespace dockingtest {
namespace {

using marlevo::testkit::PumpUntilIdle;

// The tests share one cycle: build a layout, take its bytes with Save, usually disturb the panes
// or make a new frame, then Load and SetDockState. Loading only parses the value and holds it as
// pending; the windows change when SetDockState applies it. A test that checks a loaded layout
// therefore has to call SetDockState and then PumpUntilIdle before it looks at any pane. The
// checks compare text (a window tree dump or Signature) taken before and after.
class LayoutTest : public FloatingTest {
protected:
    void SetUp() override
    {
        FloatingTest::SetUp();
        // MakeLayout auto-hides a pane at the bottom, so the sides have to be enabled before any
        // test body runs. RecreateFrame repeats this call for the frame it makes.
        ASSERT_TRUE(frame->dockManager.EnableAutoHideSides(0xF000));
    }
    std::vector<BYTE> Save()
    {
        // The archive buffers its writes, so it is closed and gone before the file's length is
        // taken. The file position is then at the end and must go back to the start, or Read would
        // deliver nothing.
        CMemFile file;
        {
            CArchive out(&file, CArchive::store);
            frame->dockManager.Serialize(out);
            out.Close();
        }
        std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
        file.SeekToBegin();
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        return bytes;
    }
public:
    // VersionedLoad is not derived from the fixture and cannot reach the protected Load, so it
    // comes in through this public forwarder.
    BOOL LoadFor(const std::vector<BYTE>& bytes, size_t length) { return Load(bytes, length); }

protected:
    // Parses the first `length` bytes as a layout and returns what LoadLayout returns. A shorter
    // length than bytes.size() stands for a cut value; a greater one would read past the vector.
    // Nothing is applied here: the caller follows with SetDockState.
    BOOL Load(const std::vector<BYTE>& bytes, size_t length)
    {
        CMemFile file;
        file.Write(bytes.data(), static_cast<UINT>(length));
        file.SeekToBegin();
        // Declared after the file, so it is destroyed first and never outlives the file it reads
        // from.
        CArchive in(&file, CArchive::load);
        return frame->dockManager.LoadLayout(in);
    }
    std::vector<BYTE> MakeTabbedLayout(CKTBaseTabbedBar*& tabbed);
    // Inputs left; outputs right with the log below it; alarms auto-hidden
    // at the bottom.
    void MakeLayout()
    {
        // The ids 900 to 903 are used again in RecreateFrame and in the hand-written values of the
        // tests, as the saved records name panes by id. Change them in all places together.
        inputs = MakePane("Inputs", 900, CSize(200, 300), kBarAlignLeft);
        outputs = MakePane("Outputs", 901, CSize(180, 300), kBarAlignRight);
        log = MakePane("Log", 902, CSize(180, 120), kBarAlignTop);
        alarms = MakePane("Alarms", 903, CSize(300, 100), kBarAlignBottom);
        // An ASSERT in a helper leaves only the helper. The test that called it goes on, with the
        // failure already recorded.
        ASSERT_TRUE(log->DockToPane(outputs, kBarAlignBottom));
        ASSERT_NE(alarms->SetAutoHideMode(TRUE, kBarAlignBottom, nullptr, FALSE), nullptr);
        PumpUntilIdle();
    }
    // A new frame with the four panes, each docked at the side given.
    void RecreateFrame(DWORD logSide)
    {
        // The old frame is destroyed and its messages are drained before the new one is made. From
        // here on the pane pointers of the old frame must not be used: the four members are
        // replaced below, but a pane a test made for itself has to be made again by that test.
        frame->DestroyWindow();
        frames.clear();
        PumpUntilIdle();
        frame = MakeFrame(CRect(0, 0, 640, 480));
        ASSERT_TRUE(frame->dockManager.EnableAutoHideSides(0xF000));
        inputs = MakePane("Inputs", 900, CSize(200, 300), kBarAlignLeft);
        outputs = MakePane("Outputs", 901, CSize(180, 300), kBarAlignLeft);
        log = MakePane("Log", 902, CSize(180, 120), logSide);
        alarms = MakePane("Alarms", 903, CSize(180, 100), kBarAlignLeft);
    }
    // The value cut at every offset fails and leaves the window tree as it was.
    void ExpectEveryCutFails(const std::vector<BYTE>& bytes)
    {
        // Taken once, before the loop: every cut has to leave the same tree, so a change left
        // behind by one cut is caught at that cut.
        const std::string before = marlevo::testkit::DumpWindowTree(frame->GetSafeHwnd());
        const size_t frameCount = frame->dockManager.MiniFrames().size();
        // The last four bytes are the closing hidden-pane count, which is not read here. A
        // 100-byte value is cut at 0 to 95; cut at 96 it lacks only that count and would load.
        for (size_t length = 0; length + 4 < bytes.size(); ++length) {
            ASSERT_FALSE(Load(bytes, length)) << length;
            // Applying after the failed load shows that it left nothing pending, not merely that
            // parsing changed no window.
            frame->dockManager.SetDockState();
            PumpUntilIdle();
            ASSERT_EQ(frame->dockManager.MiniFrames().size(), frameCount) << "cut at " << length;
            ASSERT_EQ(marlevo::testkit::DumpWindowTree(frame->GetSafeHwnd()), before) << "cut at " << length;
        }
    }
    // Each byte of the value flipped in turn (with `parts`, every part-th
    // byte from `part` on): a failed load leaves the window tree as it was; a
    // load that passes is applied and then checked.
    void ForEveryFlippedByte(const std::vector<BYTE>& bytes, const std::function<void(size_t)>& check, size_t part = 0,
                             size_t parts = 1)
    {
        // With 3 parts and a 20-byte value, part 1 takes bytes 1, 4, 7 and so on up to 19. Parts
        // 0, 1 and 2 together cover each byte exactly once. `part` must be less than `parts`, or
        // the bytes below it are skipped.
        for (size_t at = part; at < bytes.size(); at += parts) {
            std::vector<BYTE> flipped = bytes;
            // Inverts all eight bits, so a zero byte becomes 0xFF and 0x01 becomes 0xFE; the byte
            // is certain to differ from the saved one.
            flipped[at] ^= 0xFF;
            // Taken anew for each byte, because a flipped value that loaded earlier has been
            // applied and the frame is not put back to the first layout between rounds.
            const std::string before = marlevo::testkit::DumpWindowTree(frame->GetSafeHwnd());
            if (!Load(flipped, flipped.size())) {
                ASSERT_EQ(marlevo::testkit::DumpWindowTree(frame->GetSafeHwnd()), before) << "flipped at " << at;
                continue;
            }
            frame->dockManager.SetDockState();
            PumpUntilIdle();
            check(at);
            // A failed ASSERT inside `check` returns only from the callback, so the loop has to
            // look for it and stop by itself.
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
    // Every pane: side, auto-hide, and which panes share its group.
    std::string Signature() const
    {
        std::string text;
        for (CKTDockingControlBar* pane : {inputs, outputs, log, alarms}) {
            CString caption;
            pane->GetWindowText(caption);
            text += std::string(caption) + ":" + std::to_string(pane->GetCurrentAlignment()) +
                    (pane->IsAutoHideMode() ? " auto-hidden" : "") + " with";
            CKTSlider* slider = pane->GetDefaultSlider();
            // A pane without a default slider, such as a floating one, gets no mates listed and
            // its entry simply ends in "with".
            if (slider != nullptr && slider->GetContainerManager() != nullptr) {
                for (CKTDockingControlBar* other : slider->GetContainerManager()->Panes()) {
                    CString name;
                    other->GetWindowText(name);
                    if (other != pane) text += " " + std::string(name);
                }
            }
            text += "; ";
        }
        return text;
    }
    // The entries of the frame's bars menu with the command id.
    long BarsMenuEntries(UINT id) const
    {
        HMENU menu = ::CreatePopupMenu();
        frame->dockManager.BuildBarsMenu(menu, FALSE);
        // The items are copied out first, so the menu can be destroyed before they are counted.
        const std::vector<marlevo::testkit::MenuItem> items = marlevo::testkit::MenuItemsOf(menu);
        ::DestroyMenu(menu);
        return std::count_if(items.begin(), items.end(), [id](const auto& item) { return item.id == id; });
    }
    // The value an earlier build wrote for the layout: the same, with the
    // log (hidden inside its group) listed in the closing hidden section.
    std::vector<BYTE> SaveAsEarlierBuild()
    {
        // Drops the closing count of zero and appends two 32-bit integers, low byte first: 1
        // becomes 01 00 00 00 and 902 becomes 86 03 00 00. The result is four bytes longer than
        // Save's, and its last eight bytes are the whole hidden section, which is why callers cut
        // at size() - 8 to leave the section out.
        std::vector<BYTE> bytes = Save();
        // An EXPECT, since a function that returns a value cannot use ASSERT. It also guards the
        // cut below: if Save ever listed a hidden pane, removing four bytes would remove only part
        // of the section.
        EXPECT_EQ(std::vector<BYTE>(bytes.end() - 4, bytes.end()), std::vector<BYTE>(4, 0)) << "no pane hidden by a layout";
        bytes.resize(bytes.size() - 4);
        for (int value : {1, 902})
            for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<BYTE>(value >> shift));
        return bytes;
    }
    // Group sliders of the frame that hold no pane.
    int EmptyGroupSliders() const
    {
        int count = 0;
        // Walks only the direct children of the frame, so sliders inside floating frames are not
        // counted.
        for (HWND child = ::GetWindow(frame->GetSafeHwnd(), GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            // FromHandlePermanent gives null for a window without a permanent CWnd object and
            // creates no temporary one; dynamic_cast passes the null on.
            auto* slider = dynamic_cast<CKTSlider*>(CWnd::FromHandlePermanent(child));
            if (slider != nullptr && slider->IsDefault() && slider->GetContainerManager() != nullptr &&
                slider->GetContainerManager()->Panes().empty())
                ++count;
        }
        return count;
    }

    // Filled by MakeLayout or by the test itself and replaced by RecreateFrame. Helpers and
    // lambdas that read them through `this` therefore see the panes of the current frame.
    Pane* inputs = nullptr;
    Pane* outputs = nullptr;
    Pane* log = nullptr;
    Pane* alarms = nullptr;
};

TEST_F(LayoutTest, AnEmptyLayoutIsFiveZeroCountsAndLoadsToNothing)
{
    const std::vector<BYTE> bytes = Save();
    // Five 32-bit counts of zero make 20 bytes. A section added to the format, or a count of
    // another width, shows up here first.
    EXPECT_EQ(bytes, std::vector<BYTE>(20, 0));
    const std::string before = marlevo::testkit::DumpWindowTree(frame->GetSafeHwnd());
    ASSERT_TRUE(Load(bytes, bytes.size()));
    frame->dockManager.SetDockState();
    PumpUntilIdle();
    EXPECT_EQ(marlevo::testkit::DumpWindowTree(frame->GetSafeHwnd()), before);
}

TEST_F(LayoutTest, ALayoutComesBackInAFrameLaidOutOtherwise)
{
    MakeLayout();
    const std::string saved = Signature();
    const std::vector<BYTE> bytes = Save();

    // The same panes, each in a group of its own at the left, none hidden.
    RecreateFrame(kBarAlignLeft);
    // Without this difference a load that did nothing would pass the comparison below.
    ASSERT_NE(Signature(), saved);

    ASSERT_TRUE(Load(bytes, bytes.size()));
    frame->dockManager.SetDockState();
    PumpUntilIdle();
    EXPECT_EQ(Signature(), saved);
    EXPECT_EQ(EmptyGroupSliders(), 0) << "no slider left over";
    // Applying uses up the loaded layout, so a second SetDockState would have nothing to apply.
    EXPECT_FALSE(frame->dockManager.HasPendingLayout());
    // An auto-hidden pane is represented by its strip: the tool bar shows while the pane's own
    // window stays hidden.
    EXPECT_TRUE(alarms->GetAutoHideToolBar()->IsWindowVisible());
    EXPECT_FALSE(alarms->IsWindowVisible()) << "slid in";
}

// The groups are listed in the order the layout was saved in, not in the
// order the new frame docked its panes: a group moved outside the others
// comes back outside them.
TEST_F(LayoutTest, TheGroupsComeBackInTheOrderTheyWereSaved)
{
    inputs = MakePane("Inputs", 900, CSize(200, 300), kBarAlignLeft);
    outputs = MakePane("Outputs", 901, CSize(180, 300), kBarAlignRight);
    log = MakePane("Log", 902, CSize(180, 120), kBarAlignBottom);
    alarms = MakePane("Alarms", 903, CSize(160, 100), kBarAlignLeft);
    // The log is docked third and then moved outside the others, so the saved order differs from
    // the order of docking. That is what the new frame must not get right by chance.
    ASSERT_TRUE(log->DockAtFrameSide(kBarAlignBottom, TRUE));
    PumpUntilIdle();
    // Reads the members through `this`, so the same lambda measures the old panes now and the new
    // ones after RecreateFrame.
    const auto rects = [this] {
        std::string text;
        for (CKTDockingControlBar* pane : {inputs, outputs, log, alarms}) text += Describe(RectInParent(*pane)) + " ";
        return text;
    };
    const auto listedBefore = [this](CKTDockingControlBar* first, CKTDockingControlBar* second) {
        const auto& bars = frame->dockManager.Bars();
        const auto at = [&bars](CKTDockingControlBar* pane) {
            // A slider that is not in the list gets the index bars.size(), after all the others,
            // so a first pane without a listed slider never counts as listed before.
            return std::find(bars.begin(), bars.end(), pane->GetDefaultSlider()) - bars.begin();
        };
        return at(first) < at(second);
    };
    ASSERT_TRUE(listedBefore(log, inputs)) << "the log's group moved outside the others";
    ASSERT_TRUE(listedBefore(inputs, alarms)) << "a pane docked later stands nearer the client area";
    EXPECT_EQ(RectInParent(*log).Width(), 640) << "outside the side panes: the frame's whole width";
    const std::string saved = rects();
    const std::vector<BYTE> bytes = Save();

    RecreateFrame(kBarAlignBottom);
    PumpUntilIdle();
    // Here the log is docked after the inputs and not moved, so its group stands later in the list
    // until the load puts it back.
    ASSERT_FALSE(listedBefore(log, inputs)) << "the new frame docked the log inside the inputs";

    ASSERT_TRUE(Load(bytes, bytes.size()));
    frame->dockManager.SetDockState();
    PumpUntilIdle();
    EXPECT_TRUE(listedBefore(log, inputs));
    EXPECT_TRUE(listedBefore(inputs, alarms));
    EXPECT_EQ(rects(), saved);
}

TEST_F(LayoutTest, AValueCutAnywhereFailsAndLeavesTheLiveLayout)
{
    MakeLayout();
    const std::vector<BYTE> bytes = Save();
    // An empty layout is 20 bytes; a longer value shows that there are records to cut through.
    ASSERT_GT(bytes.size(), 20u);
    const std::string before = marlevo::testkit::DumpWindowTree(frame->GetSafeHwnd());
    const std::string signature = Signature();
    // Without a newer stored version the closing hidden-pane count is not
    // read: every cut before it fails.
    for (size_t length = 0; length + 4 < bytes.size(); ++length) {
        EXPECT_FALSE(Load(bytes, length)) << length;
        EXPECT_TRUE(frame->dockManager.IsLoadFailed()) << length;
        frame->dockManager.SetDockState();  // nothing after a failed load
        PumpUntilIdle();
        ASSERT_EQ(marlevo::testkit::DumpWindowTree(frame->GetSafeHwnd()), before) << "cut at " << length;
    }
    // The value is loaded whole only after all the cuts, so it also shows that a failed load does
    // not keep the next one from passing.
    EXPECT_EQ(Signature(), signature);
    EXPECT_TRUE(Load(bytes, bytes.size())) << "the whole value still loads";
}

// Each load of a flipped value applies a layout and paints it: the bytes are
// taken in three interleaved parts, each a test of its own, so that none runs
// long and the parts run side by side.
constexpr size_t kFlippedParts = 3;

// The parameter is the part number handed to ForEveryFlippedByte. Each part builds its own frame
// and layout in its own test, so flips applied in one part have no effect on another.
class LayoutFlipTest : public LayoutTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(LayoutFlipTest, AValueWithAFlippedByteFailsOrLoadsASoundLayout)
{
    MakeLayout();
    const std::vector<BYTE> bytes = Save();
    ForEveryFlippedByte(bytes, [this](size_t at) {
        EXPECT_EQ(EmptyGroupSliders(), 0) << "flipped at " << at;
        for (CKTDockingControlBar* pane : {inputs, outputs, log, alarms}) {
            ASSERT_TRUE(::IsWindow(pane->GetSafeHwnd())) << at;
            // Auto-hidden panes have a slider and container manager too, so one check covers
            // groups and strips. A pane that a flipped value dropped from both would fail it.
            CKTSlider* slider = pane->GetDefaultSlider();
            const BOOL placed = slider != nullptr && slider->GetContainerManager() != nullptr &&
                                slider->GetContainerManager()->IsListed(pane);
            EXPECT_TRUE(placed) << "flipped at " << at << ": every pane in a group or on a strip";
        }
    }, GetParam(), kFlippedParts);
}

TEST_F(LayoutTest, DamagedValuesFailToLoad)
{
    MakeLayout();
    const std::string before = marlevo::testkit::DumpWindowTree(frame->GetSafeHwnd());
    // Each value breaks one section, with zero counts for the sections before it. Traced: {1, 900,
    // ...} announces one tab state for 900, an ordinary pane; {0, -1, ...} has its second count
    // negative; {0, 1, 7, ...} has one entry of kind 7; the last has three empty sections, then
    // one auto-hidden pane, 903, whose side 0x3000 has two bits set.
    struct Case {
        const char* name;
        std::vector<int> values;
    } cases[] = {
        {"a tab state of no tabbed pane", {1, 900, 0, 0, 0, 0}},
        {"a negative count", {0, -1, 0, 0, 0}},
        {"an unknown entry kind", {0, 1, 7, 0, 0, 0}},
        {"an auto-hidden pane at no single side", {0, 0, 0, 1, 903, 0x3000, 1, 0, 0, 0, 10, 10, 1, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        CMemFile file;
        WriteInts(file, c.values);
        CArchive in(&file, CArchive::load);
        EXPECT_FALSE(frame->dockManager.LoadLayout(in)) << c.name;
        frame->dockManager.SetDockState();
        PumpUntilIdle();
        EXPECT_EQ(marlevo::testkit::DumpWindowTree(frame->GetSafeHwnd()), before) << c.name;
    }
}

TEST_F(LayoutTest, WithoutANewerStoredVersionLoadingStopsAfterTheAutoHiddenPanes)
{
    MakeLayout();
    log->ShowBar(FALSE, FALSE, FALSE);
    const std::vector<BYTE> bytes = SaveAsEarlierBuild();
    // The hidden pane's id closes the value: 1 hidden, then its id.
    ASSERT_GE(bytes.size(), 8u);
    // Only the two low bytes are joined, which is enough for an id below 65536: 0x86 | 0x03 << 8
    // is 134 + 768 = 902.
    const int last = bytes[bytes.size() - 4] | bytes[bytes.size() - 3] << 8;
    EXPECT_EQ(last, 902);
    // No workspace, so no stored version above the first layout's: the
    // trailing section is not read and the rest loads.
    EXPECT_TRUE(Load(bytes, bytes.size() - 8));
    EXPECT_TRUE(Load(bytes, bytes.size()));
}

TEST_F(LayoutTest, AFloatingPaneComesBackInAFrameOfItsOwn)
{
    MakeLayout();
    Pane* scopes = MakePane("Scopes", 904, CSize(200, 150), kBarAlignLeft);
    ASSERT_TRUE(scopes->FloatBar(CRect(320, 120, 520, 300), kDockShow, TRUE));
    PumpUntilIdle();
    ASSERT_NE(scopes->GetParentMiniFrame(), nullptr);
    const CRect floated = WindowRect(scopes->GetParentMiniFrame());
    // Signature covers only the four member panes; the floating one is checked through its mini
    // frame's rectangle instead.
    const std::string saved = Signature();
    const std::vector<BYTE> bytes = Save();

    // The value cut anywhere leaves no frame behind.
    ExpectEveryCutFails(bytes);
    RecreateFrame(kBarAlignLeft);
    // RecreateFrame makes only the four panes. The saved value names 904, so a pane with that id
    // has to exist again, here docked so that coming back floating is a real change.
    scopes = MakePane("Scopes", 904, CSize(200, 150), kBarAlignTop);
    ASSERT_EQ(scopes->GetParentMiniFrame(), nullptr);

    ASSERT_TRUE(Load(bytes, bytes.size()));
    frame->dockManager.SetDockState();
    PumpUntilIdle();
    EXPECT_EQ(Signature(), saved);
    CKTMiniFrameWnd* mini = scopes->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr) << "floating again";
    EXPECT_EQ(Describe(WindowRect(mini)), Describe(floated));
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_TRUE(scopes->IsWindowVisible());
    EXPECT_EQ(scopes->GetDefaultSlider(), nullptr) << "out of the group it was docked in";
    EXPECT_EQ(frame->dockManager.MiniFrames().size(), 1u);
    EXPECT_EQ(EmptyGroupSliders(), 0);
    // Only the length is compared, so a value inside a record may differ while a lost or added
    // record shows.
    EXPECT_EQ(Save().size(), bytes.size()) << "saved again: the same sections and records";
}

TEST_F(LayoutTest, AFrameWhosePaneIsGoneGoesWhenApplied)
{
    MakeLayout();
    Pane* scopes = MakePane("Scopes", 904, CSize(200, 150), kBarAlignLeft);
    ASSERT_TRUE(scopes->FloatBar(CRect(320, 120, 520, 300), kDockShow, TRUE));
    PumpUntilIdle();
    const std::vector<BYTE> bytes = Save();
    // The pane was alone in its floating frame, and the frame goes with it, as the ASSERT below
    // confirms. The saved value still has a record for that frame and for id 904.
    scopes->DestroyWindow();
    PumpUntilIdle();
    ASSERT_TRUE(frame->dockManager.MiniFrames().empty());
    // A record for a pane that no longer exists is no load failure; it is dealt with when the
    // layout is applied.
    ASSERT_TRUE(Load(bytes, bytes.size()));
    frame->dockManager.SetDockState();
    PumpUntilIdle();
    EXPECT_TRUE(frame->dockManager.MiniFrames().empty()) << "no empty frame left";
}

// Log dropped onto outputs: a tabbed pane without an id takes outputs' place.
// Returns the layout's value.
std::vector<BYTE> LayoutTest::MakeTabbedLayout(CKTBaseTabbedBar*& tabbed)
{
    MakeLayout();
    // Cleared first, so that the null check below tells whether DockAsTab really handed back a
    // tabbed pane.
    tabbed = nullptr;
    EXPECT_NE(log->DockAsTab(outputs, 0, TRUE, &tabbed), nullptr);
    if (tabbed == nullptr) {
        ADD_FAILURE() << "no tabbed pane";
        // ASSERT cannot be used in a function that returns a value, so failure is reported as an
        // empty vector, and callers must test for that before they use `tabbed`.
        return {};
    }
    // Without an id of its own the tabbed pane cannot be found by id in another frame, so it has
    // to come back from what the value itself records.
    EXPECT_EQ(tabbed->GetDlgCtrlID(), -1);
    PumpUntilIdle();
    return Save();
}

// Flipped bytes inside the inline record: a failed load changes nothing, a
// load that passes applies without losing a pane.
TEST_P(LayoutFlipTest, ATabbedLayoutWithAFlippedByteFailsOrLoadsWithEveryPane)
{
    CKTBaseTabbedBar* tabbed = nullptr;
    const std::vector<BYTE> bytes = MakeTabbedLayout(tabbed);
    ASSERT_FALSE(bytes.empty());
    ForEveryFlippedByte(bytes, [this](size_t at) {
        for (CKTDockingControlBar* pane : {inputs, outputs, log, alarms})
            ASSERT_TRUE(::IsWindow(pane->GetSafeHwnd())) << "flipped at " << at;
    }, GetParam(), kFlippedParts);
}

// The range excludes its end and so gives 0, 1 and 2. The start is a size_t because Range takes
// both bounds as one type. Both tests of LayoutFlipTest run once per part, six runs in all.
INSTANTIATE_TEST_SUITE_P(Thirds, LayoutFlipTest, ::testing::Range(size_t(0), kFlippedParts));

TEST_F(LayoutTest, TabbedPanesTheFrameMadeComeBackAsTabsInTheirGroup)
{
    CKTBaseTabbedBar* tabbed = nullptr;
    const std::vector<BYTE> bytes = MakeTabbedLayout(tabbed);
    ASSERT_FALSE(bytes.empty());
    // Kept now because `tabbed` belongs to the old frame and is gone after RecreateFrame; the
    // pointer is fetched again from outputs further down.
    const DWORD side = tabbed->GetCurrentAlignment();

    ExpectEveryCutFails(bytes);

    RecreateFrame(kBarAlignTop);
    ASSERT_EQ(outputs->GetParentTabbedPane(), nullptr);

    ASSERT_TRUE(Load(bytes, bytes.size()));
    frame->dockManager.SetDockState();
    PumpUntilIdle();
    tabbed = outputs->GetParentTabbedPane();
    ASSERT_NE(tabbed, nullptr) << "outputs is a tab again";
    EXPECT_EQ(log->GetParentTabbedPane(), tabbed) << "beside log";
    ASSERT_EQ(tabbed->GetTabCount(), 2);
    EXPECT_EQ(tabbed->GetTab(0), outputs) << "the target first";
    EXPECT_EQ(tabbed->GetTab(1), log);
    EXPECT_TRUE(tabbed->IsWindowVisible());
    EXPECT_EQ(tabbed->GetCurrentAlignment(), side);
    CKTSlider* slider = tabbed->GetDefaultSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(slider->GetContainerManager()->IsListed(tabbed)) << "in its group";
    EXPECT_EQ(EmptyGroupSliders(), 0) << "the groups the tabs left went";
    EXPECT_TRUE(alarms->IsAutoHideMode());
    EXPECT_EQ(Save().size(), bytes.size()) << "saved again: the same records";
}

// What a load inside a workspace's own loading sees, by the stored version.
struct VersionedLoad {
    static inline LayoutTest* test = nullptr;
    static inline std::vector<BYTE> bytes;
    static inline std::vector<size_t> lengths;  // loaded in this order
    static inline std::vector<BOOL> results;
    static void Run(LPCSTR)
    {
        for (size_t length : lengths) results.push_back(test->LoadFor(bytes, length));
    }
};

// A value of an earlier build lists a pane hidden inside its group in the
// hidden section: it stays in its group, hidden.
TEST_F(LayoutTest, TheHiddenPanesAreReadOnlyFromStoredStatesOfLaterVersions)
{
    struct Case {
        int major, minor;
        BOOL hiddenRead;
    } cases[] = {{9, 1, FALSE}, {9, 2, TRUE}, {10, 0, TRUE}, {8, 9, FALSE}};
    MakeLayout();
    log->ShowBar(FALSE, FALSE, FALSE);
    PumpUntilIdle();
    const std::vector<BYTE> bytes = SaveAsEarlierBuild();
    // The live log is shown again before loading, so if it is hidden afterwards, the loaded layout
    // did it.
    log->ShowBar(TRUE, FALSE, FALSE);
    PumpUntilIdle();
    ASSERT_TRUE(log->IsWindowVisible());
    for (const Case& c : cases) {
        // Each case starts from an empty store, so the version of the case before cannot be read.
        CRegistryStore::Instance().Reset();
        CKTWorkspace workspace;
        workspace.SetRegistryBase("LayoutVersions");
        {
            CKTRegistryHolder holder;
            CKTRegistry& registry = holder.Open(FALSE, FALSE);
            ASSERT_TRUE(registry.CreateKey(workspace.GetSectionPath() + "RUDControlBarVersion"));
            ASSERT_TRUE(registry.Write("Major", c.major));
            ASSERT_TRUE(registry.Write("Minor", c.minor));
        }
        VersionedLoad::test = this;
        VersionedLoad::bytes = bytes;
        // Without the hidden section, cut inside it, then whole.
        VersionedLoad::lengths = {bytes.size() - 8, bytes.size() - 2, bytes.size()};
        VersionedLoad::results.clear();
        {
            // The spy lives just as long as the LoadState call it watches. The loads have to run
            // inside that call, as the stored version counts only while the workspace is loading.
            workspacespy::LoadStepSpy spy([] { VersionedLoad::Run(nullptr); });
            workspace.LoadState("LayoutVersions");
        }
        const std::string name = std::to_string(c.major) + "." + std::to_string(c.minor);
        // Three results mean that the step ran exactly once; none would mean that the spy was
        // never reached.
        ASSERT_EQ(VersionedLoad::results.size(), 3u) << name;
        // Where the hidden section is read, a value without it or cut inside it has to fail. Where
        // it is not read, the same cuts go unnoticed and the load passes.
        EXPECT_EQ(VersionedLoad::results[0], !c.hiddenRead) << name;
        EXPECT_EQ(VersionedLoad::results[1], !c.hiddenRead) << name;
        EXPECT_TRUE(VersionedLoad::results[2]) << name;
        frame->dockManager.SetDockState();
        PumpUntilIdle();
        EXPECT_EQ(log->IsWindowVisible(), !c.hiddenRead) << name << ": the hidden pane comes back hidden";
        if (c.hiddenRead) {
            CKTSlider* slider = log->GetDefaultSlider();
            ASSERT_NE(slider, nullptr) << name;
            EXPECT_TRUE(slider->GetContainerManager()->IsListed(log)) << name << ": it keeps its place";
            EXPECT_EQ(BarsMenuEntries(902), 1) << name << ": listed in the bars menu to be shown again";
            // Shown again so that the next case starts with a visible log.
            log->ShowBar(TRUE, FALSE, FALSE);
            PumpUntilIdle();
        }
    }
}

// The load a workspace of this version runs while it loads its state.
struct WorkspaceLoad {
    static inline CKTDockManager* manager = nullptr;
    static inline const char* profile = nullptr;
    static inline BOOL loaded = FALSE;
    static void Run(LPCSTR) { loaded = manager->LoadState(profile, 3); }
};

// The application's whole layout: docked, two panes split in one group,
// tabbed, one floating, two in a multi-pane frame, one auto-hidden and one
// hidden. Saved, loaded into a new frame by a workspace of this version and
// applied, the window tree is the one saved, with every pane's own state
// (the groups' sizes, the auto-hidden pane's size, the floating frames'
// places); the hidden pane stays hidden and the bars menu offers it.
TEST_F(LayoutTest, TheApplicationsWholeLayoutComesBackThroughAWorkspaceLoad)
{
    constexpr const char* kProfile = "Software\\Korvadel\\Marlevo\\Test\\";
    // The store outlives the frame, which lets the state saved here be loaded by the new frame
    // later; it is emptied once, at the start.
    CRegistryStore::Instance().Reset();
    MakeLayout();
    Pane* events = MakePane("Events", 905, CSize(160, 200), kBarAlignTop);
    ASSERT_NE(events->DockAsTab(inputs, 0, TRUE, nullptr), nullptr);
    Pane* scopes = MakePane("Scopes", 904, CSize(200, 150), kBarAlignTop);
    ASSERT_TRUE(scopes->FloatBar(CRect(320, 120, 520, 300), kDockShow, TRUE));
    Pane* streams = MakeMultiPane("Streams", 906, CSize(200, 150), kBarAlignLeft);
    Pane* muxes = MakeMultiPane("Muxes", 907, CSize(200, 120), kBarAlignRight);
    ASSERT_TRUE(streams->FloatBar(CRect(100, 200, 300, 350), kDockShow, TRUE));
    ASSERT_TRUE(muxes->FloatBar(CRect(400, 250, 600, 370), kDockShow, TRUE));
    auto* multi = dynamic_cast<CKTMultiMiniFrameWnd*>(streams->GetParentMiniFrame());
    ASSERT_NE(multi, nullptr);
    // DockBar is given no position, so the pointer is first placed 3 pixels above the lower edge
    // of the streams pane. The rectangle is the pane's, not that of the frame around it.
    const CRect target = WindowRect(streams);
    marlevo::user::InjectMouseMove(CPoint(target.CenterPoint().x, target.bottom - 3));
    PumpUntilIdle();
    ASSERT_EQ(multi->DockBar(muxes), 0);
    Pane* probes = MakePane("Probes", 908, CSize(200, 100), kBarAlignTop);
    probes->ShowBar(FALSE, FALSE, FALSE);
    PumpUntilIdle();
    ASSERT_EQ(muxes->GetParentMiniFrame(), multi);
    // Two frames, not three: the muxes pane left its own frame when it joined the streams.
    ASSERT_EQ(frame->dockManager.MiniFrames().size(), 2u);
    const std::string dump = LayoutOfTree(frame->GetSafeHwnd());
    const CRect floated = WindowRect(scopes->GetParentMiniFrame());
    const CRect together = WindowRect(multi);
    ASSERT_TRUE(frame->dockManager.SaveState(kProfile, 3));

    RecreateFrame(kBarAlignTop);
    // These five get their saved ids but sides other than before, so that none is in the right
    // place by chance.
    events = MakePane("Events", 905, CSize(160, 200), kBarAlignBottom);
    scopes = MakePane("Scopes", 904, CSize(200, 150), kBarAlignBottom);
    streams = MakeMultiPane("Streams", 906, CSize(200, 150), kBarAlignRight);
    muxes = MakeMultiPane("Muxes", 907, CSize(200, 120), kBarAlignTop);
    probes = MakePane("Probes", 908, CSize(200, 100), kBarAlignRight);
    PumpUntilIdle();
    CKTWorkspace workspace;
    workspace.SetRegistryBase("WholeLayout");
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        ASSERT_TRUE(registry.CreateKey(workspace.GetSectionPath() + "RUDControlBarVersion"));
        // A load that runs inside LoadState goes by this stored version when it decides whether
        // the closing hidden section is read.
        ASSERT_TRUE(registry.Write("Major", CKTWorkspace::kMajorVersion));
        ASSERT_TRUE(registry.Write("Minor", CKTWorkspace::kMinorVersion));
    }
    WorkspaceLoad::manager = &frame->dockManager;
    WorkspaceLoad::profile = kProfile;
    // Reset first, so a step that never ran fails the ASSERT below instead of passing on an old
    // result.
    WorkspaceLoad::loaded = FALSE;
    {
        workspacespy::LoadStepSpy spy([] { WorkspaceLoad::Run(nullptr); });
        workspace.LoadState("WholeLayout");
    }
    ASSERT_TRUE(WorkspaceLoad::loaded);
    frame->dockManager.SetDockState();
    PumpUntilIdle();

    EXPECT_EQ(LayoutOfTree(frame->GetSafeHwnd()), dump);
    EXPECT_EQ(frame->dockManager.MiniFrames().size(), 2u);
    EXPECT_EQ(EmptyGroupSliders(), 0);
    ASSERT_NE(inputs->GetParentTabbedPane(), nullptr);
    EXPECT_EQ(events->GetParentTabbedPane(), inputs->GetParentTabbedPane());
    ASSERT_NE(scopes->GetParentMiniFrame(), nullptr);
    EXPECT_EQ(Describe(WindowRect(scopes->GetParentMiniFrame())), Describe(floated));
    ASSERT_NE(streams->GetParentMiniFrame(), nullptr);
    EXPECT_EQ(muxes->GetParentMiniFrame(), streams->GetParentMiniFrame()) << "together again";
    EXPECT_EQ(Describe(WindowRect(streams->GetParentMiniFrame())), Describe(together));
    EXPECT_TRUE(alarms->IsAutoHideMode());
    EXPECT_FALSE(probes->IsWindowVisible()) << "hidden as saved";
    EXPECT_EQ(BarsMenuEntries(908), 1) << "listed in the bars menu to be shown again";
    probes->ShowBar(TRUE, FALSE, FALSE);
    PumpUntilIdle();
    EXPECT_TRUE(probes->IsWindowVisible());
    // The new frame docked this pane at the right, so the top side can only come from the saved
    // layout.
    EXPECT_EQ(probes->GetCurrentAlignment(), static_cast<DWORD>(kBarAlignTop)) << "back at its saved side";
}

TEST_F(LayoutTest, TheLayoutGoesIntoTheFramesKeyAndComesBackFromIt)
{
    constexpr const char* kProfile = "Software\\Korvadel\\Marlevo\\Test\\";
    CRegistryStore::Instance().Reset();
    MakeLayout();
    // A missing value makes LoadState fail, and the next line shows that such a failure leaves
    // nothing pending.
    EXPECT_FALSE(frame->dockManager.LoadState(kProfile, 3)) << "nothing stored yet";
    EXPECT_FALSE(frame->dockManager.HasPendingLayout());
    const std::string saved = Signature();
    const std::vector<BYTE> bytes = Save();
    ASSERT_TRUE(frame->dockManager.SaveState(kProfile, 3));
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, TRUE);
        // The key is the profile path followed by the fixed name and the number: the number 3
        // gives the suffix "-3".
        EXPECT_EQ(frame->dockManager.LayoutKey(kProfile, 3), CString(kProfile) + "DAVIDockManager-3");
        ASSERT_TRUE(registry.Open(frame->dockManager.LayoutKey(kProfile, 3)));
        BYTE* data = nullptr;
        UINT size = 0;
        ASSERT_TRUE(registry.Read("DockingCBAndSliders", data, size));
        // The stored value is exactly what Serialize writes, with nothing before or after it.
        EXPECT_EQ(std::vector<BYTE>(data, data + size), bytes);
        // Read hands over an array that the caller owns, so it is released here with delete[].
        delete[] data;
    }
    // This test stays in the same frame: moving the log under the inputs is what makes the live
    // layout differ from the stored one.
    log->DockToPane(inputs, kBarAlignBottom);
    ASSERT_NE(Signature(), saved);
    ASSERT_TRUE(frame->dockManager.LoadState(kProfile, 3));
    // LoadState, like LoadLayout, only leaves the layout pending; the panes move with
    // SetDockState.
    EXPECT_TRUE(frame->dockManager.HasPendingLayout());
    frame->dockManager.SetDockState();
    PumpUntilIdle();
    EXPECT_EQ(Signature(), saved);
    EXPECT_EQ(EmptyGroupSliders(), 0);
}

}  // namespace
}  // namespace dockingtest
