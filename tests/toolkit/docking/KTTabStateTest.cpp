// What a tabbed pane keeps of its tabs: the tab window's saved state (the
// new-tab pseudo-tab left out), the registry state of the pane and of every
// tab, the tab order recorded before a restore, the icon it shows, plain
// windows wrapped so that they become panes, and the close buttons that
// follow the hot tab.
#include <gtest/gtest.h>

#include "FloatingFixture.h"
#include "TabWndFixture.h"
#include "platform/controls/CommCtrl.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "platform/user/WinEvent.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTDockingCBWrapper.h"
#include "toolkit/docking/KTOutlookBarDockingPane.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/docking/KTTabbedControlBar.h"
#include "toolkit/core/KTRegistry.h"

namespace dockingtest {
namespace {

using marlevo::testkit::PumpUntilIdle;

// Storing and restoring must use this same prefix to meet in the same keys. The tests that use it
// reset the registry store first, so values left by an earlier case cannot satisfy a restore.
constexpr const char* kProfile = "Software\\Korvadel\\Marlevo\\Test\\";

// Rewinds twice: before reading, because saving leaves the position at the end, and after it, so
// that the caller can load from the same file straight away.
std::vector<BYTE> Bytes(CMemFile& file)
{
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    return bytes;
}

// ---- the tab window's saved state ----

class TabStateTest : public TabWndTest {};

// The same window is saved before and after the pseudo-tab is added, and the two files must match
// byte for byte. This needs no knowledge of the format beyond the count at its start.
TEST_F(TabStateTest, TheNewTabPseudoTabIsNeitherWrittenNorCounted)
{
    const struct {
        const char* why;
        int hidden;  // a tab hidden before saving (-1: none)
        int active;
    } cases[] = {
        {"two tabs", -1, 1},
        {"the first tab hidden", 0, 1},
    };
    for (const auto& c : cases) {
        CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
        AddPages(tabs, 2, {"In", "Out"});
        if (c.hidden >= 0) tabs->ShowTab(c.hidden, FALSE);
        tabs->ActivateTab(c.active);
        CMemFile plain;
        SaveTabState(tabs, plain);
        tabs->ShowNewTabButton(TRUE, "+");
        // The live count does include the pseudo-tab, at index 2 after the two real ones. Without
        // this check the equal files could simply mean that it was never added.
        ASSERT_EQ(tabs->GetTabsNum(), 3) << c.why;
        ASSERT_TRUE(tabs->IsNewTabPseudoTab(2)) << c.why;
        CMemFile withPseudo;
        SaveTabState(tabs, withPseudo);
        const std::vector<BYTE> bytes = Bytes(withPseudo);
        EXPECT_EQ(bytes, Bytes(plain)) << c.why << ": the pseudo-tab leaves no trace";
        ASSERT_GE(bytes.size(), 4u);
        // The lowest byte of the count: 2 for the real tabs, where a counted pseudo-tab would make
        // it 3.
        EXPECT_EQ(bytes[0], 2) << c.why << ": the count is the entries written";

        // Read back, the list holds the real tabs; cut anywhere, it fails.
        CKTTabWnd* other = MakeTabs(CKTTabWnd::TabStyle3D);
        // Loading fills the restored list and the restored active tab but leaves the live row
        // alone, which is why the checks below read RestoredTabs and still find no tabs in the
        // window.
        LoadTabState(other, withPseudo);
        ASSERT_EQ(other->RestoredTabs().size(), 2u) << c.why;
        EXPECT_EQ(other->RestoredTabs()[1].label, "Out") << c.why;
        EXPECT_EQ(other->RestoredActiveTab(), c.active) << c.why;
        EXPECT_EQ(CutsThatLoad(other, bytes), std::vector<size_t>()) << c.why << ": every cut fails";
        EXPECT_EQ(other->GetTabsNum(), 0) << c.why << ": reading makes no tabs";
        other->DestroyWindow();
        tabs->DestroyWindow();
    }
}

// ---- labels from resources, image lists and font options ----

constexpr UINT kCloseLabelId = 16032;  // the toolkit's "Close"
constexpr UINT kBadgesId = 17327;      // the toolkit's strip of eleven 12 x 12 badges

// Counts the fonts given to it.
class FontCountingTabs : public CKTTabWnd {
public:
    // Counts without calling the base class, so its own handling of the notification does not run
    // in these tests.
    void OnFontChanged() override { ++fontChanges; }
    int fontChanges = 0;
};

TEST_F(TabStateTest, LabelsComeFromStringResources)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    std::vector<TabPage*> pages = AddPages(tabs, 2, {"In", "Out"});
    auto* page = new TabPage(RGB(1, 2, 3));
    ASSERT_TRUE(page->Make(tabs, 300));
    // Inserted between the two pages, so the row becomes In, Close, Out.
    EXPECT_EQ(tabs->InsertTabByLabelId(page, kCloseLabelId, 1), 1);
    EXPECT_EQ(tabs->GetTabLabel(1), "Close");
    auto* later = new TabPage(RGB(1, 2, 3));
    ASSERT_TRUE(later->Make(tabs, 301));
    // Position 1 means the front of the row here: the tab added without an index gets 0, and the
    // row becomes Close, In, Close, Out.
    tabs->SetNewTabPosition(1);
    EXPECT_EQ(tabs->AddTabByLabelId(later, kCloseLabelId), 0) << "where the new-tab position says";
    EXPECT_EQ(tabs->GetTabWnd(0), later);
    auto* unnamed = new TabPage(RGB(1, 2, 3));
    // An id of -1 counts as no id. Adding and inserting both refuse the window with -1, and the
    // row stays at four tabs.
    ASSERT_TRUE(unnamed->Make(tabs, static_cast<UINT>(-1)));
    EXPECT_EQ(tabs->AddTabByLabelId(unnamed, kCloseLabelId), -1) << "a window without an id";
    EXPECT_EQ(tabs->InsertTabByLabelId(unnamed, kCloseLabelId, 0), -1);
    EXPECT_EQ(tabs->GetTabsNum(), 4);
    // The refused window never became a tab, so the test has to destroy it itself.
    unnamed->DestroyWindow();
}

TEST_F(TabStateTest, TabImagesComeFromAResourceStrip)
{
    const struct {
        const char* why;
        int style;
        UINT resource;
        int width;
        BOOL loaded;
        // The number of images expected afterwards; -1 skips the checks of the list for the flat
        // style.
        int images;
    } cases[] = {
        {"a strip of eleven 12-pixel badges", CKTTabWnd::TabStyle3D, kBadgesId, 12, TRUE, 11},
        {"no such resource", CKTTabWnd::TabStyle3D, 1, 12, FALSE, 0},
        {"no width", CKTTabWnd::TabStyle3D, kBadgesId, 0, FALSE, 0},
        {"the flat styles draw no images", CKTTabWnd::TabStyleFlat, kBadgesId, 12, FALSE, -1},
    };
    for (const auto& c : cases) {
        CKTTabWnd* tabs = MakeTabs(c.style);
        AddPages(tabs, 2);
        // Set before the load so that a failed load can be seen to drop it too: both failing cases
        // of the 3D style expect no images and a list other than this one.
        HIMAGELIST earlier = ::ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
        tabs->SetImageList(earlier);
        EXPECT_EQ(tabs->SetImageListFromResource(c.resource, c.width), c.loaded) << c.why;
        if (c.images >= 0) {
            HIMAGELIST list = tabs->GetImageList();
            // Having no list and having an empty one both count as 0 images, so either outcome of
            // a failed load passes.
            EXPECT_EQ(list != nullptr ? ::ImageList_GetImageCount(list) : 0, c.images) << c.why;
            EXPECT_NE(list, earlier) << c.why << ": the earlier list is let go";
        }
        if (c.loaded) {
            EXPECT_EQ(tabs->GetImageSize(), CSize(12, 12)) << c.why;
        }
        // The window goes before the earlier list is destroyed; the test made that list and still
        // owns it.
        tabs->DestroyWindow();
        ::ImageList_Destroy(earlier);
    }
}

TEST_F(TabStateTest, AfterADpiChangeTheImageSizeFitsTheTabsOwnIcons)
{
    const struct {
        const char* why;
        bool onImageList;  // tab 1 shows an image of the list
        CSize after;
    } cases[] = {
        {"icons only: the largest icon now", false, CSize(16, 16)},
        {"a tab on the image list keeps the size", true, CSize(32, 32)},
    };
    for (const auto& c : cases) {
        CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
        AddPages(tabs, 2);
        HICON large = MakeIcon(32, RGB(200, 0, 0));
        HICON small = MakeIcon(16, RGB(0, 0, 200));
        // The same tab gets a 32-pixel icon and then a 16-pixel one. The size stays at 32 although
        // no tab shows the large icon any more, which gives the DPI change something to correct.
        tabs->SetTabIcon(0, large);
        tabs->SetTabIcon(0, small);
        // An image index is enough to make the tab count as using the list, although no list is
        // set; it keeps the size from being worked out again from the icons.
        if (c.onImageList) tabs->SetTabImageIndex(1, 0);
        EXPECT_EQ(tabs->GetImageSize(), CSize(32, 32)) << c.why << ": a new icon only grows the size";
        // Sent straight to the tab window, with no real change of DPI. The size is then taken from
        // the icons in use: 32 drops to 16, unless a tab is on the image list.
        tabs->SendMessage(WM_DPICHANGED_AFTERPARENT);
        PumpUntilIdle();
        EXPECT_EQ(tabs->GetImageSize(), c.after) << c.why;
        tabs->DestroyWindow();
        ::DestroyIcon(large);
        ::DestroyIcon(small);
    }
}

TEST_F(TabStateTest, TheTabRowFollowsTheImageListAndTheFontOptions)
{
    // MakeTabs gives a plain tab window, so the counting subclass is created by hand on the
    // fixture's host and owned by the unique_ptr.
    auto* tabs = new FontCountingTabs;
    std::unique_ptr<CKTTabWnd> owned(tabs);
    ASSERT_TRUE(tabs->CreateTabs(CKTTabWnd::TabStyle3D, CRect(0, 0, 400, 200), &host, 1));
    AddPages(tabs, 2);
    // The height to return to: after the images are cleared and after the large font is switched
    // off, the row must measure exactly this again.
    const int plain = tabs->GetTabsHeight();
    HIMAGELIST images = ::ImageList_Create(40, 40, ILC_COLOR32, 1, 1);
    ASSERT_TRUE(tabs->SetImageList(images));
    EXPECT_GT(tabs->GetTabsHeight(), plain) << "40-pixel images heighten the row";
    // Detaches the list before the test destroys it, so the window does not keep a dead handle.
    tabs->ClearImageList();
    EXPECT_EQ(tabs->GetImageList(), nullptr);
    EXPECT_EQ(tabs->GetTabsHeight(), plain);
    ::ImageList_Destroy(images);
    tabs->SetOptionAndRelayout(TRUE);
    EXPECT_GT(tabs->GetTabsHeight(), plain) << "the large font";
    tabs->SetOptionAndRelayout(FALSE);
    EXPECT_EQ(tabs->GetTabsHeight(), plain);
    tabs->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
    // The counter is never reset, so exactly one also means that creation and the two switches of
    // the large font reported no change through this hook.
    EXPECT_EQ(tabs->fontChanges, 1);
    tabs->SetOptionAndRedraw(TRUE, TRUE);
    EXPECT_TRUE(tabs->IsLabelNoPrefix());
    tabs->DestroyWindow();
}

TEST_F(TabStateTest, AssistiveClientsHearWhichTabIsSelected)
{
    // The flag is global to the process and the cases change it, so it is put back at the end. The
    // loop uses EXPECT rather than ASSERT, since an early return would leave it changed for later
    // tests.
    const BOOL saved = KTGetGlobalData().bAccessibility;
    const struct {
        const char* why;
        BOOL accessibility;
        int hidden;  // a tab hidden first (-1: none)
        // The table cannot know the window handle, which exists only once a case has made its
        // tabs. Child ids start at 1 and count visible tabs: index 2 is child 3, or child 2 once
        // tab 0 is hidden.
        std::vector<marlevo::user::WinEventRecord> events;  // window filled in below
    } cases[] = {
        {"the third tab", TRUE, -1, {{EVENT_OBJECT_SELECTION, nullptr, OBJID_CLIENT, 3}}},
        {"a hidden tab before it is no child", TRUE, 0, {{EVENT_OBJECT_SELECTION, nullptr, OBJID_CLIENT, 2}}},
        {"accessibility off", FALSE, -1, {}},
    };
    for (const auto& c : cases) {
        KTGetGlobalData().bAccessibility = c.accessibility;
        CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
        AddPages(tabs, 3);
        tabs->ActivateTab(1);
        if (c.hidden >= 0) tabs->ShowTab(c.hidden, FALSE);
        // Drops the events of the setup, such as those from activating tab 1, so that what follows
        // comes from the one activation under test.
        marlevo::user::ResetWinEvents();
        tabs->ActivateTab(2);
        std::vector<marlevo::user::WinEventRecord> seen;
        // Activation may raise other events as well; the selection events alone are compared,
        // including how many there are.
        for (const auto& event : marlevo::user::TakeWinEvents()) {
            if (event.event == EVENT_OBJECT_SELECTION) seen.push_back(event);
        }
        auto expected = c.events;
        for (auto& event : expected) event.window = tabs->GetSafeHwnd();
        EXPECT_EQ(seen, expected) << c.why;
        tabs->DestroyWindow();
    }
    KTGetGlobalData().bAccessibility = saved;
}

// ---- tabbed panes ----

// A pane with a small icon (none unless given) whose registry store can be
// made to fail.
class StorePane : public IconPane {
public:
    BOOL failStore = FALSE;
    BOOL StoreState(LPCSTR profile, int index, UINT uid) override
    {
        // The base class really stores the state and only the answer is changed. That is why the
        // failing case can still expect both tabs to be restored afterwards.
        const BOOL stored = IconPane::StoreState(profile, index, uid);
        return failStore ? FALSE : stored;
    }
};

// A tabbed pane whose registry restore may leave its tabs alone.
class KeepingTabbedBar : public CKTTabbedControlBar {
public:
    KeepingTabbedBar() : CKTTabbedControlBar(TRUE) {}
    // Lets a case choose whether the restore reaches the tabs; set to FALSE, the pane itself is
    // still restored.
    BOOL RestoresTabStates() const override { return restoresTabs; }
    BOOL restoresTabs = TRUE;
};

// The fixture keeps the icons and the plain CWnd objects in its own lists, because the panes and
// tab windows only borrow them.
class TabbedStateTest : public FloatingTest {
protected:
    void TearDown() override
    {
        // The base goes first, so that the icons are destroyed after its teardown and not while
        // its windows might still draw them.
        FloatingTest::TearDown();
        for (HICON icon : icons) ::DestroyIcon(icon);
    }
    KeepingTabbedBar* MakeTabbed(UINT id = 500)
    {
        auto* tabbed = new KeepingTabbedBar;
        EXPECT_TRUE(tabbed->CreatePane("Tabbed", frame, CRect(0, 0, 300, 200), TRUE, id,
                                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
        return tabbed;
    }
    // The pane is created on the frame and then added to the tabbed pane. Tests rely on tabs
    // lining up in call order: the first one made is index 0, the next index 1.
    StorePane* MakeTab(KeepingTabbedBar* tabbed, const char* caption, UINT id)
    {
        auto* pane = new StorePane;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns
        // void.
        EXPECT_TRUE(pane->CreatePane(caption, frame, CRect(0, 0, 100, 100), TRUE, id,
                                     WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0x20, 0x0F));
        tabbed->AddTab(pane);
        return pane;
    }
    HICON Icon(COLORREF colour)
    {
        icons.push_back(MakeIcon(16, colour));
        return icons.back();
    }
    // Gives null if the pane's tab window is of another class; callers use the result unchecked.
    static CKTTabWnd* TabsOf(CKTBaseTabbedBar* pane) { return dynamic_cast<CKTTabWnd*>(pane->GetTabWnd()); }
    // A plain child window of the frame (the test deletes it).
    CWnd* MakePlainWindow(UINT id)
    {
        // Holding the windows by pointer keeps their addresses fixed while the list grows, so a
        // pointer returned earlier stays good after another window is made.
        plain.push_back(std::make_unique<CWnd>());
        EXPECT_TRUE(plain.back()->Create("STATIC", "Plain", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, id));
        return plain.back().get();
    }

    std::vector<HICON> icons;
    // Released with the fixture, after TearDown. The C++ objects thus outlast their windows, and a
    // test may still ask one for its handle after a wrapper has taken the window down.
    std::vector<std::unique_ptr<CWnd>> plain;
};

TEST_F(TabbedStateTest, TheRegistryStateCoversThePaneAndEveryTab)
{
    const struct {
        const char* why;
        BOOL restoresTabs;
        BOOL tabFails;
        BOOL stored;
        BOOL tabsRestored;
    } cases[] = {
        {"pane and tabs", TRUE, FALSE, TRUE, TRUE},
        {"a pane that keeps its tabs' states", FALSE, FALSE, TRUE, FALSE},
        {"a tab that fails to store", TRUE, TRUE, FALSE, TRUE},
    };
    for (const auto& c : cases) {
        // Each case starts with an empty store, so nothing the previous case wrote can be
        // restored.
        CRegistryStore::Instance().Reset();
        KeepingTabbedBar* tabbed = MakeTabbed();
        tabbed->restoresTabs = c.restoresTabs;
        StorePane* inputs = MakeTab(tabbed, "Inputs", 601);
        StorePane* outputs = MakeTab(tabbed, "Outputs", 602);
        outputs->failStore = c.tabFails;
        // The restore below passes the same profile, index and id, otherwise it would look for the
        // state elsewhere. One tab that reports failure makes the whole result FALSE, even though
        // the pane and the other tab were stored.
        EXPECT_EQ(tabbed->StoreState(kProfile, -1, static_cast<UINT>(-1)), c.stored) << c.why;
        // Clears the marks first, so that one found set at the end was set by the restore below.
        for (CKTBaseControlBar* bar : std::initializer_list<CKTBaseControlBar*>{tabbed, inputs, outputs})
            bar->SetRestoredFromRegistry(FALSE);
        // The order is the tabs' ids as they stand before the restore.
        TabsOf(tabbed)->SwapTabs(0, 1);
        // Taken after the swap, so it lists Outputs before Inputs. The recorded order has to match
        // the row at the time of the restore, not the order in which it was stored.
        const std::vector<int> order = {TabsOf(tabbed)->GetTabID(0), TabsOf(tabbed)->GetTabID(1)};
        EXPECT_TRUE(tabbed->RestoreState(kProfile, -1, static_cast<UINT>(-1))) << c.why;
        EXPECT_EQ(tabbed->GetTabOrder(), order) << c.why;
        EXPECT_TRUE(tabbed->IsRestoredFromRegistry()) << c.why;
        EXPECT_EQ(inputs->IsRestoredFromRegistry(), c.tabsRestored) << c.why;
        EXPECT_EQ(outputs->IsRestoredFromRegistry(), c.tabsRestored) << c.why;
        tabbed->DestroyWindow();
        PumpUntilIdle();
    }
}

TEST_F(TabbedStateTest, ThePaneShowsItsOwnIconElseTheActiveTabs)
{
    KeepingTabbedBar* tabbed = MakeTabbed();
    StorePane* inputs = MakeTab(tabbed, "Inputs", 601);
    StorePane* outputs = MakeTab(tabbed, "Outputs", 602);
    EXPECT_EQ(tabbed->GetBarIcon(FALSE), nullptr) << "no tab has an icon";
    // Two separate handles, so the comparisons below can tell which tab supplied the icon.
    inputs->icon = Icon(RGB(200, 0, 0));
    outputs->icon = Icon(RGB(0, 0, 200));
    TabsOf(tabbed)->ActivateTab(0);
    EXPECT_EQ(tabbed->GetBarIcon(FALSE), inputs->icon);
    TabsOf(tabbed)->ActivateTab(1);
    EXPECT_EQ(tabbed->GetBarIcon(FALSE), outputs->icon) << "it follows the active tab";
    EXPECT_EQ(inputs->GetBarIcon(FALSE), inputs->icon) << "a pane's own icon";
}

TEST_F(TabbedStateTest, ASavedTabListTakesBackAPaneThatFloatedAway)
{
    KeepingTabbedBar* tabbed = MakeTabbed();
    MakeTab(tabbed, "Inputs", 601);
    StorePane* outputs = MakeTab(tabbed, "Outputs", 602);
    MakeTab(tabbed, "Log", 603);
    // Makes Outputs the active tab of the saved state, so the restore has to bring back the active
    // index as well as the tab that leaves.
    TabsOf(tabbed)->ActivateTab(1);
    CMemFile file;
    {
        // The inner scope matters: the archive's destructor flushes its buffer into the file,
        // which must happen before the file is rewound and read.
        CArchive out(&file, CArchive::store);
        tabbed->SerializeTabWnd(out);
    }
    ASSERT_TRUE(tabbed->FloatTab(outputs, 1, 2));
    PumpUntilIdle();
    ASSERT_NE(outputs->GetParentMiniFrame(), nullptr);
    // Inputs and Log are left, with Log moved up to index 1, so putting Outputs back at the end
    // would give the wrong order.
    ASSERT_EQ(tabbed->GetTabCount(), 2);
    file.SeekToBegin();
    {
        CArchive in(&file, CArchive::load);
        // The same method loads or stores depending on the archive's mode. When loading it only
        // records the list; RestoreTabsFromList then changes the row.
        tabbed->SerializeTabWnd(in);
    }
    EXPECT_EQ(tabbed->GetTabCount(), 2) << "reading alone changes no tab";
    tabbed->RestoreTabsFromList();
    PumpUntilIdle();
    ASSERT_EQ(tabbed->GetTabCount(), 3);
    EXPECT_EQ(outputs->GetParentMiniFrame(), nullptr) << "out of its floating frame";
    EXPECT_EQ(outputs->GetParentTabbedPane(), tabbed);
    CString order;
    for (int tab = 0; tab < 3; ++tab) order += TabsOf(tabbed)->GetTabLabel(tab) + " ";
    EXPECT_EQ(order, "Inputs Outputs Log ") << "each tab in its saved place";
    EXPECT_EQ(TabsOf(tabbed)->GetActiveTab(), 1);
    // The frame that held Outputs must leave the manager's list too; an empty one would linger
    // there otherwise.
    EXPECT_EQ(frame->dockManager.MiniFrames().size(), 0u) << "the emptied frame went";
}

// The layout value under the frame's key, read or replaced.
std::vector<BYTE> ReadLayoutValue(CKTDockManager& manager)
{
    // The registry reference comes from the holder, which therefore has to stay in scope for as
    // long as the reference is used.
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    BYTE* data = nullptr;
    UINT size = 0;
    // A missing key or value gives an empty vector, which the caller must check for.
    if (!registry.Open(manager.LayoutKey(kProfile, 1)) || !registry.Read("DockingCBAndSliders", data, size)) return {};
    // Read hands over an array that the caller must free, so the bytes are copied before the
    // delete[].
    std::vector<BYTE> bytes(data, data + size);
    delete[] data;
    return bytes;
}

// Takes the length apart from the bytes, so a caller can store just the beginning of a value
// without making a shortened copy. A failed ASSERT here leaves this helper but not the calling
// test.
void WriteLayoutValue(CKTDockManager& manager, const std::vector<BYTE>& bytes, size_t length)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    ASSERT_TRUE(registry.CreateKey(manager.LayoutKey(kProfile, 1)));
    ASSERT_TRUE(registry.Write("DockingCBAndSliders", bytes.data(), static_cast<UINT>(length)));
}

TEST_F(TabbedStateTest, ATabbedPanesTabStateComesBackWithTheLayout)
{
    CRegistryStore::Instance().Reset();
    KeepingTabbedBar* tabbed = MakeTabbed();
    MakeTab(tabbed, "Inputs", 601);
    MakeTab(tabbed, "Outputs", 602);
    MakeTab(tabbed, "Log", 603);
    ASSERT_TRUE(tabbed->DockAtFrameSide(kBarAlignLeft));
    CKTTabWnd* tabs = TabsOf(tabbed);
    // The saved state differs from a fresh row in two ways, a hidden tab and an active tab other
    // than the first, so getting it back cannot be mistaken for defaults.
    tabs->ShowTab(1, FALSE);
    tabs->ActivateTab(2);
    PumpUntilIdle();
    ASSERT_TRUE(frame->dockManager.SaveState(kProfile, 1));
    const std::vector<BYTE> bytes = ReadLayoutValue(frame->dockManager);
    // A failed read gives an empty value, and the loop over the cuts would then run no pass at all
    // and check nothing.
    ASSERT_GT(bytes.size(), 20u);

    // The live tabs drift away from the saved ones.
    tabs->ShowTab(1, TRUE);
    // With the hidden tab shown again and another tab activated, the row now differs from the
    // saved one in visibility, order and active tab.
    ASSERT_TRUE(tabs->SetTabsOrder({2, 0, 1}));
    tabs->ActivateTab(1);
    PumpUntilIdle();
    // Writes the row as one string, + for a visible tab and - for a hidden one, for example
    // "Inputs+ Outputs- Log+ active 2". One comparison then covers order, visibility and the
    // active tab.
    auto describe = [&] {
        std::string text;
        for (int tab = 0; tab < tabs->GetTabsNum(); ++tab)
            text += std::string(tabs->GetTabLabel(tab)) + (tabs->IsTabVisible(tab) ? "+ " : "- ");
        return text + "active " + std::to_string(tabs->GetActiveTab());
    };
    const std::string drifted = describe();

    // Cut anywhere, the value fails to load and nothing changes (the last
    // four bytes, the hidden panes' count, are read only for later stored
    // versions).
    for (size_t length = 0; length + 4 < bytes.size(); ++length) {
        // The cuts run from length 0 to the size minus 5, so a value of 100 bytes is tried at 0 to
        // 95. Adding 4 to the length, rather than taking it from the unsigned size, avoids a
        // wrap-around for a short value.
        WriteLayoutValue(frame->dockManager, bytes, length);
        ASSERT_FALSE(frame->dockManager.LoadState(kProfile, 1)) << "cut at " << length;
        // Loading reads the layout and this call applies it. It is made after the failed load too,
        // to show that no half-read state was left behind to be applied.
        frame->dockManager.SetDockState();
        PumpUntilIdle();
        ASSERT_EQ(describe(), drifted) << "cut at " << length;
    }
    // The last pass left a shortened value in the store, so the whole one has to be written back
    // before the load that should succeed.
    WriteLayoutValue(frame->dockManager, bytes, bytes.size());
    ASSERT_TRUE(frame->dockManager.LoadState(kProfile, 1));
    frame->dockManager.SetDockState();
    PumpUntilIdle();
    EXPECT_EQ(describe(), "Inputs+ Outputs- Log+ active 2");
}

TEST_F(TabbedStateTest, ATabShowsHidesAndFloatsThroughItsTab)
{
    KeepingTabbedBar* tabbed = MakeTabbed();
    StorePane* inputs = MakeTab(tabbed, "Inputs", 601);
    StorePane* outputs = MakeTab(tabbed, "Outputs", 602);
    CKTTabWnd* tabs = TabsOf(tabbed);
    // Leaves Outputs inactive, so that the next checks tell a tab that is merely behind another
    // from one that is hidden.
    tabs->ActivateTab(0);
    EXPECT_TRUE(inputs->IsTabbed());
    EXPECT_FALSE(tabbed->IsTabbed());
    EXPECT_TRUE(outputs->IsVisible()) << "an inactive tab is still shown in the row";
    outputs->ShowBar(FALSE, FALSE, FALSE);
    EXPECT_FALSE(tabs->IsTabVisible(1)) << "hiding the pane hides its tab";
    EXPECT_FALSE(outputs->IsVisible());
    EXPECT_TRUE(tabbed->IsWindowVisible());
    // Outputs is already hidden, so this takes away the last visible tab and the tabbed pane has
    // to go with it.
    inputs->ShowBar(FALSE, FALSE, FALSE);
    EXPECT_FALSE(tabbed->IsWindowVisible()) << "the pane goes with its last visible tab";
    outputs->ShowBar(TRUE, FALSE, FALSE);
    EXPECT_TRUE(tabs->IsTabVisible(1));
    EXPECT_TRUE(tabbed->IsWindowVisible()) << "and comes back with the first";
    EXPECT_TRUE(outputs->IsVisible());

    // A tab that may not leave does not float, whatever the pane's own flags say.
    EXPECT_TRUE(outputs->CanFloat());
    // Only the tab's flag changes between the two checks; the pane's own settings stay, so the
    // switch from TRUE to FALSE comes from the tab.
    tabs->SetTabDetachable(1, FALSE);
    EXPECT_FALSE(outputs->CanFloat());
}

TEST_F(TabbedStateTest, TheRollUpBitFollowsTheActiveTab)
{
    KeepingTabbedBar* tabbed = MakeTabbed();
    StorePane* inputs = MakeTab(tabbed, "Inputs", 601);
    MakeTab(tabbed, "Outputs", 602);
    // Inputs alone carries the bit; the tabbed pane has to take it over while Inputs is active and
    // drop it for Outputs.
    inputs->SetBarStyle(inputs->GetBarStyle() | kBarAutoRollUp);
    CKTTabWnd* tabs = TabsOf(tabbed);
    // Coming back to tab 0 shows that the bit is set again after being cleared, not just removed
    // once.
    for (int tab : {0, 1, 0}) {
        tabs->ActivateTab(tab);
        EXPECT_EQ((tabbed->GetBarStyle() & kBarAutoRollUp) != 0, tab == 0) << "tab " << tab;
    }
}

// ---- plain windows in docking wrappers ----

TEST_F(TabbedStateTest, APlainWindowBecomesATabInsideADockingWrapper)
{
    KeepingTabbedBar* tabbed = MakeTabbed();
    MakeTab(tabbed, "Inputs", 601);
    CWnd* window = MakePlainWindow(701);
    // Set before the tab is added, because the tab takes its label from the window's text.
    window->SetWindowText("Meter");
    ASSERT_TRUE(tabbed->AddTab(window));
    CKTTabWnd* tabs = TabsOf(tabbed);
    ASSERT_EQ(tabs->GetTabsNum(), 2);
    // The accessors differ in what they return by default: GetTab gives the wrapper unless its
    // second argument is TRUE, while the tab window's GetTabWnd unwraps and GetTabWndNoWrapper
    // does not. FindTabByWnd accepts either window.
    auto* wrapper = dynamic_cast<CKTDockingCBWrapper*>(tabbed->GetTab(1));
    ASSERT_NE(wrapper, nullptr) << "the tab holds a wrapper";
    EXPECT_EQ(tabbed->GetTab(1, TRUE), window) << "unwrapped, the window itself";
    EXPECT_EQ(tabs->GetTabWnd(1), window);
    EXPECT_EQ(tabs->GetTabWndNoWrapper(1), wrapper);
    // The wrapper sits between the two: the plain window is its child, and it is itself the child
    // of the tab window.
    EXPECT_EQ(window->GetParent(), wrapper);
    EXPECT_EQ(wrapper->GetParent(), tabs);
    EXPECT_EQ(wrapper->GetDlgCtrlID(), 701) << "the wrapper answers to the window's id";
    EXPECT_EQ(tabs->GetTabLabel(1), "Meter");
    EXPECT_TRUE(tabs->IsTabDetachable(1));
    EXPECT_EQ(tabs->FindTabByWnd(window), 1);
    EXPECT_EQ(tabs->FindTabByWnd(wrapper), 1);
    EXPECT_EQ(tabbed->FindPaneByID(701), wrapper);
    std::vector<CKTDockingControlBar*> panes;
    tabbed->GetPaneList(panes);
    EXPECT_EQ(panes.size(), 2u) << "the wrapper is a pane among the tabs";

    // Floated out, the wrapper goes with the window inside it.
    ASSERT_TRUE(tabbed->FloatTab(wrapper, 1, 2));
    PumpUntilIdle();
    EXPECT_NE(wrapper->GetParentMiniFrame(), nullptr);
    EXPECT_EQ(window->GetParent(), wrapper);
    // Destroying the wrapper destroys its child window as well. The CWnd object belongs to the
    // fixture and is still there to be asked for its handle.
    wrapper->DestroyWindow();  // the wrapper the tab window made deletes itself
    PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(window->GetSafeHwnd()));
}

TEST_F(TabbedStateTest, TheWrapperClassTheTabWindowIsGivenIsTheOneItMakes)
{
    KeepingTabbedBar* tabbed = MakeTabbed();
    MakeTab(tabbed, "Inputs", 601);
    // Has to come before AddTab, since that is when the wrapper is made, from the class set at
    // that moment.
    tabbed->GetTabWnd()->EnableWrapping(TRUE, RUNTIME_CLASS(CKTOutlookBarDockingPane));
    CWnd* window = MakePlainWindow(703);
    ASSERT_TRUE(tabbed->AddTab(window));
    auto* wrapper = dynamic_cast<CKTOutlookBarDockingPane*>(tabbed->GetTab(1));
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(tabbed->GetTab(1, TRUE), window);
    // It deletes itself once with its window (the sanitizer watches).
    tabbed->DestroyWindow();
    PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(window->GetSafeHwnd()));
}

TEST_F(TabbedStateTest, OnlyDetachableTabsOfOtherWindowsAreWrapped)
{
    KeepingTabbedBar* tabbed = MakeTabbed();
    StorePane* pane = MakeTab(tabbed, "Inputs", 601);
    CWnd* fixed = MakePlainWindow(702);
    // The last argument makes the tab not detachable; a wrapper exists to let a plain window
    // float, so this window becomes the tab directly.
    ASSERT_TRUE(tabbed->AddTab(fixed, TRUE, TRUE, FALSE));
    CKTTabWnd* tabs = TabsOf(tabbed);
    EXPECT_EQ(tabs->GetTabWndNoWrapper(0), pane) << "a docking pane is a tab as it is";
    EXPECT_EQ(tabs->GetTabWndNoWrapper(1), fixed) << "not detachable: no wrapper";
    EXPECT_FALSE(tabs->IsTabDetachable(1));
    // The tab is removed first, so the row never holds a window that has already been destroyed.
    tabs->RemoveTab(1);
    fixed->DestroyWindow();
}

TEST_F(TabbedStateTest, ABarInsideAWrapperFindsItsTabbedPane)
{
    KeepingTabbedBar* tabbed = MakeTabbed();
    MakeTab(tabbed, "Inputs", 601);
    FixedBar* bar = MakeBar(frame, 61, 80, 20);
    // The bar allows two sides only, which makes it visible below that the wrapper takes over the
    // bar's alignment instead of a default of its own.
    bar->EnableDocking(kBarAlignTop | kBarAlignBottom);
    EXPECT_EQ(bar->GetParentTabbedBar(), nullptr) << "no tab yet";
    ASSERT_TRUE(tabbed->AddTab(bar));
    auto* wrapper = dynamic_cast<CKTDockingCBWrapper*>(tabbed->GetTab(1));
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetEnabledAlignment(), DWORD(kBarAlignTop | kBarAlignBottom));
    HWND standIn = nullptr;
    // Besides the tab window, the call reports which window stands in the row on the bar's behalf.
    // The bar itself is one level deeper, inside the wrapper.
    EXPECT_EQ(bar->GetParentTabWnd(&standIn), tabbed->GetTabWnd());
    EXPECT_EQ(standIn, wrapper->GetSafeHwnd()) << "the wrapper stands for the bar";
    EXPECT_EQ(bar->GetParentTabbedBar(), tabbed);
}

// ---- close buttons and the hot tab ----

class HotTabTest : public TabWndTest {
protected:
    // One character per tab, "x" where the close button has a rectangle and "-" where it is empty.
    // The hot and pressed results are required by the call and ignored.
    static std::string WithButtons(CKTTabWnd* tabs)
    {
        std::string seen;
        for (int tab = 0; tab < tabs->GetTabsNum(); ++tab) {
            BOOL hot = FALSE, pressed = FALSE;
            seen += tabs->GetTabCloseRect(tab, hot, pressed).IsRectEmpty() ? "-" : "x";
        }
        return seen;
    }
};

TEST_F(HotTabTest, CloseButtonsFollowTheHotTabWhereTheModeSaysSo)
{
    const struct {
        int style;
        int mode;
        // With tab 0 hot and tab 1 active, "-x-" means the active tab alone, "xx-" the active and
        // the hot one, and "xxx" every tab. The flat style in mode 2 does not add the hot tab.
        const char* overFirst;  // tabs with a button while tab 0 is hot (tab 1 active)
        const char* away;       // after the cursor went to a tab's window
    } cases[] = {
        {CKTTabWnd::TabStyle3DScroll, 1, "-x-", "-x-"},
        {CKTTabWnd::TabStyle3DScroll, 2, "xx-", "-x-"},
        {CKTTabWnd::TabStyle3DScroll, 3, "xx-", "-x-"},
        {CKTTabWnd::TabStyle3DScroll, 4, "xxx", "xxx"},
        {CKTTabWnd::TabStyleFlat, 2, "-x-", "-x-"},
    };
    for (const auto& c : cases) {
        CKTTabWnd* tabs = MakeTabs(c.style);
        AddPages(tabs, 3);
        // The active tab is not the one the cursor goes to, so a button for being active can be
        // told from one for being hot.
        tabs->ActivateTab(1);
        tabs->SetTabCloseButtonMode(c.mode);
        marlevo::user::InjectMouseMove(TabScreenCentre(tabs, 0));
        PumpUntilIdle();
        EXPECT_EQ(WithButtons(tabs), c.overFirst) << "style " << c.style << " mode " << c.mode;
        // With the capture the tab window also receives mouse moves outside itself, and so learns
        // that the cursor has left the tab.
        EXPECT_EQ(::GetCapture(), tabs->GetSafeHwnd()) << "held while a tab is hot";
        CRect windows = tabs->GetWindowsAreaRect();
        // The area is in client coordinates, while injected mouse moves take screen coordinates.
        tabs->ClientToScreen(&windows);
        marlevo::user::InjectMouseMove(windows.CenterPoint());
        PumpUntilIdle();
        EXPECT_EQ(WithButtons(tabs), c.away) << "style " << c.style << " mode " << c.mode;
        // The capture must end with the hot tab, or the page below would get no mouse input.
        EXPECT_EQ(::GetCapture(), nullptr) << "style " << c.style << " mode " << c.mode;
        tabs->DestroyWindow();
    }
}

TEST_F(HotTabTest, CancelModeLetsTheHotTabGo)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3DScroll);
    AddPages(tabs, 3);
    // Tab 1 is active and tab 2 becomes hot, hence "-xx" in mode 2.
    tabs->ActivateTab(1);
    tabs->SetTabCloseButtonMode(2);
    marlevo::user::InjectMouseMove(TabScreenCentre(tabs, 2));
    PumpUntilIdle();
    ASSERT_EQ(WithButtons(tabs), "-xx");
    // The cursor stays over tab 2 and nothing is pumped before the checks, so the hot tab and the
    // capture must be given up by this message alone.
    tabs->SendMessage(WM_CANCELMODE);
    EXPECT_EQ(WithButtons(tabs), "-x-");
    EXPECT_EQ(::GetCapture(), nullptr);
}

}  // namespace
}  // namespace dockingtest
