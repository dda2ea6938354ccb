// What toolbars keep in the registry: the shared options, each bar's
// buttons through the file-backed store, the merge with a changed resource
// and damaged state that never costs a bar its buttons.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/toolbars/ArchiveBytes.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "tests/toolkit/WorkspaceLoadSpy.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/CmdUsageCount.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

// An object of a class that is no button, for damaged archives.
class CForeignRecord : public CObject {
    // The archive finds the class by its stored name and makes the object with the default
    // constructor, so the record reads back as a real object that is still no button.
    DECLARE_SERIAL(CForeignRecord)
public:
    void Serialize(CArchive& archive) override
    {
        // Storing and loading move the same int, so an archive that accepts the record stands
        // right behind it afterwards and can go on with the next element.
        if (archive.IsStoring())
            archive << value;
        else
            archive >> value;
    }
    int value = 7;
};
IMPLEMENT_SERIAL(CForeignRecord, CObject, 1)

namespace {

constexpr UINT kInputsToolbar = 165;
constexpr UINT kPaneToolbarImages = 187;
// Six commands and two zeros; a zero is a separator. The tests compare whole bars with this list,
// so order and separators count as much as the commands.
const std::vector<UINT> kInputsIds = {32860, 32861, 0, 32911, 32912, 0, 32978, 32979};
constexpr const char* kProfile = "StateTest";

// MFC expects one application object at a time, so a test makes this one in a loop body and it is
// gone before the next pass makes another.
class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Marlevo") { SetRegistryKey("Korvadel"); }
};

// Tooltips, shortcut keys, menu options and the usage counter are static and shared by the bars.
// SetUp and TearDown therefore both reset them along with the registry store, and a test neither
// sees nor leaves behind the settings of another.
class KTToolBarStateTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        ToolbarResourcesTest::SetUp();
        CRegistryStore::Instance().Reset();
        KTMenuOptions::Reset();
        CKTToolBar::SetShowTooltips(TRUE);
        CKTToolBar::SetShowShortcutKeys(TRUE);
        CKTToolBar::UsageCounter().Reset();
        frame = new CFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "State", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 200)));
    }
    void TearDown() override
    {
        // The frame deletes itself here, so the pointer must not be used after this line.
        frame->DestroyWindow();
        KTMenuOptions::Reset();
        CKTToolBar::SetShowTooltips(TRUE);
        CKTToolBar::SetShowShortcutKeys(TRUE);
        CKTToolBar::UsageCounter().Reset();
        CRegistryStore::Instance().Reset();
        ToolbarResourcesTest::TearDown();
    }
    // A bar in the frame, from the inputs toolbar unless fromResource is off.
    void Make(CKTToolBar& bar, BOOL fromResource = TRUE, BOOL locked = FALSE)
    {
        // The control id 0xE800 is 59392 in decimal, the number that ends the key names below.
        // Bars made here share it, so one bar can restore what another has stored.
        ASSERT_TRUE(bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE800));
        bar.MoveWindow(0, 0, 400, 30);
        if (fromResource) {
            ASSERT_TRUE(bar.LoadFromResource(kInputsToolbar, 0, 0, locked, 0, 0, kPaneToolbarImages));
        }
    }
    static std::vector<UINT> Ids(const CKTToolBar& bar)
    {
        // The ids come in bar order with separators as 0, so one comparison covers content, order
        // and grouping.
        std::vector<UINT> ids;
        for (int i = 0; i < bar.GetCount(); ++i) ids.push_back(bar.GetItemID(i));
        return ids;
    }
    void WriteButtons(const CKTToolBar& bar, const toolbartest::Bytes& bytes)
    {
        // The second argument is FALSE for a registry that is written and TRUE in ReadButtons,
        // which only reads.
        CKTRegistry registry(FALSE, FALSE);
        // This is the key RestoreState looks under for the same bar and profile, so the bytes
        // written here take the place of a stored state.
        ASSERT_TRUE(registry.CreateKey(bar.StateKey(kProfile, -1, UINT(-1))));
        ASSERT_TRUE(registry.Write("Buttons", bytes.data(), UINT(bytes.size())));
    }
    toolbartest::Bytes ReadButtons(const CKTToolBar& bar)
    {
        CKTRegistry registry(FALSE, TRUE);
        // Null and zero stay in place if the read fails, so the vector below is then empty. The
        // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
        BYTE* data = nullptr;
        UINT size = 0;
        EXPECT_TRUE(registry.Open(bar.StateKey(kProfile, -1, UINT(-1))));
        EXPECT_TRUE(registry.Read("Buttons", data, size));
        toolbartest::Bytes bytes(data, data + size);
        // Read hands over an array that the caller has to free; the bytes have been copied by now.
        delete[] data;
        return bytes;
    }

    // As a member the desktop exists before SetUp creates the frame and outlives TearDown, which
    // destroys it.
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    CFrameWnd* frame = nullptr;
};

TEST_F(KTToolBarStateTest, KeysNameTheBarAndItsSecondNumber)
{
    CKTToolBar bar;
    Make(bar, FALSE);
    // The index -1 makes the bar use its own control id, 0xE800, and a second number of -1 adds
    // nothing to the name.
    EXPECT_STREQ(bar.StateKey(kProfile, -1, UINT(-1)).GetString(), "StateTestRUDToolBar-59392") << "the control id";
    // The first number is written in decimal and the second follows in hex without a divider:
    // 59392 and 255 give "59392ff".
    EXPECT_STREQ(bar.StateKey(kProfile, 59392, 255).GetString(), "StateTestRUDToolBar-59392ff");
    EXPECT_STREQ(bar.StateKey(kProfile, 7, UINT(-1)).GetString(), "StateTestRUDToolBar-7");
}

TEST_F(KTToolBarStateTest, TheNineOptionsRoundTripThroughTheFile)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    ASSERT_NE(look, nullptr);
    const BOOL savedLook = look->m_bLook2000;
    // The commands 500, 501 and 502 take turns, so each is counted ten times.
    for (UINT i = 0; i < 30; ++i) CKTToolBar::UsageCounter().AddCommand(500 + i % 3);
    const UINT uses = CKTToolBar::UsageCounter().GetCount(501);
    ASSERT_GT(uses, 0u);
    // The lambda stores the options; what the test reads afterwards has to come out of the
    // registry file and not out of the settings still in memory.
    toolbartest::ThroughRegistryFile([&] {
        CKTToolBar::SetShowTooltips(FALSE);
        CKTToolBar::SetShowShortcutKeys(FALSE);
        KTMenuOptions::Animation() = 2;
        KTMenuOptions::RecentlyUsedMenus() = FALSE;
        KTMenuOptions::MenuShadows() = FALSE;
        KTMenuOptions::ShowAllMenusAfterDelay() = FALSE;
        look->SetLook2000(!savedLook);
        ASSERT_TRUE(CKTToolBar::SaveParameters(kProfile));
    });
    // Read back from the member instead of assumed to be the opposite of savedLook, so the check
    // below holds whatever the setter made of the request.
    const BOOL storedLook = look->m_bLook2000;
    // The options go back to values that differ from the stored ones. Without this the checks
    // below would pass even if LoadParameters did nothing.
    KTMenuOptions::Reset();
    CKTToolBar::SetShowTooltips(TRUE);
    CKTToolBar::SetShowShortcutKeys(TRUE);
    CKTToolBar::UsageCounter().Reset();
    look->SetLook2000(savedLook);

    EXPECT_TRUE(CKTToolBar::LoadParameters(kProfile));
    EXPECT_FALSE(CKTToolBar::IsShowTooltips());
    EXPECT_EQ(KTMenuOptions::Animation(), 2);
    EXPECT_FALSE(KTMenuOptions::RecentlyUsedMenus());
    EXPECT_FALSE(KTMenuOptions::MenuShadows());
    EXPECT_FALSE(KTMenuOptions::ShowAllMenusAfterDelay());
    EXPECT_FALSE(CKTToolBar::IsLargeIcons());
    EXPECT_EQ(look->m_bLook2000, storedLook);
    // The counter was reset above, so the old count can only come from the stored data.
    EXPECT_EQ(CKTToolBar::UsageCounter().GetCount(501), uses);
    // The visual manager is shared beyond this test, and the fixture does not reset its look.
    look->SetLook2000(savedLook);
}

TEST_F(KTToolBarStateTest, OnlyTheOptionsReadAreApplied)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    const BOOL initialLook = look->m_bLook2000;
    // The option left out, or written as text; it keeps its setting while
    // the others are applied.
    struct Case {
        std::string value;
        BOOL asText;
    };
    // The first two cases delete the value; the last two put a text in its place, so the value
    // exists but has the wrong type.
    const Case cases[] = {{"MenuAnimation", FALSE}, {"Look2000", FALSE}, {"Tooltips", TRUE}, {"MenuAnimation", TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CRegistryStore::Instance().Reset();
        // Each option is stored with a value that differs from the one set again before loading,
        // so an applied option can be told from a skipped one.
        CKTToolBar::SetShowTooltips(FALSE);
        KTMenuOptions::Animation() = 1;
        KTMenuOptions::RecentlyUsedMenus() = FALSE;
        look->SetLook2000(!initialLook);
        const BOOL storedLook = look->m_bLook2000;
        ASSERT_TRUE(CKTToolBar::SaveParameters(kProfile));
        {
            CKTRegistry registry(FALSE, FALSE);
            ASSERT_TRUE(registry.Open(MakeRegistryPath("RUDToolBars", kProfile) + "RUDToolbarParameters"));
            // Deleting first lets both kinds of case start from a missing value, and the text is
            // then written as a new one.
            ASSERT_TRUE(registry.DeleteValue(c.value.c_str()));
            if (c.asText) {
                ASSERT_TRUE(registry.Write(c.value.c_str(), "zero"));
            }
        }
        CKTToolBar::SetShowTooltips(TRUE);
        KTMenuOptions::Reset();
        look->SetLook2000(initialLook);
        // The setting the look must keep when Look2000 is missing, again read back from the
        // member.
        const BOOL lookBefore = look->m_bLook2000;

        // FALSE means that not everything was read, not that nothing was applied: the checks below
        // find the other options loaded.
        EXPECT_FALSE(CKTToolBar::LoadParameters(kProfile)) << "not all nine were read";
        EXPECT_FALSE(KTMenuOptions::RecentlyUsedMenus()) << "a value after the missing one is applied";
        // A stored 1 is expected unless MenuAnimation is the damaged value; then the setting from
        // KTMenuOptions::Reset stays.
        EXPECT_EQ(KTMenuOptions::Animation(), c.value == "MenuAnimation" ? KTMenuOptions::kSystemAnimation : 1);
        EXPECT_EQ(look->m_bLook2000, c.value == "Look2000" ? lookBefore : storedLook);
        // Tooltips were stored as off and switched on before loading, so they are still on only
        // where their value could not be read.
        EXPECT_EQ(CKTToolBar::IsShowTooltips(), c.value == "Tooltips");
    }
    look->SetLook2000(initialLook);
    CRegistryStore::Instance().Reset();
    EXPECT_FALSE(CKTToolBar::LoadParameters(kProfile)) << "no key";
}

TEST_F(KTToolBarStateTest, ABarsButtonsAndLabelsRoundTripThroughTheFile)
{
    std::vector<UINT> ids;
    toolbartest::ThroughRegistryFile([&] {
        // This bar lives only inside the lambda, so the bar made below cannot share buttons with
        // it and has to get them from the store.
        CKTToolBar bar;
        Make(bar);
        bar.SetWindowText("Inputs");
        // Index 1 is 32861. Seven entries remain: 32860, 0, 32911, 32912, 0, 32978, 32979.
        ASSERT_TRUE(bar.RemoveButtonAt(1));
        bar.GetButton(0)->m_bText = TRUE;
        bar.SetButtonText(0, "&Add");
        bar.SetTextLabels(TRUE);
        ids = Ids(bar);
        ASSERT_TRUE(bar.StoreState(kProfile));
        bar.DestroyWindow();
    });
    CKTToolBar bar;
    Make(bar);
    // The new bar starts with the resource's eight entries, which proves that the seven found
    // later come from RestoreState.
    ASSERT_EQ(Ids(bar), kInputsIds);
    EXPECT_TRUE(bar.RestoreState(kProfile));
    EXPECT_EQ(Ids(bar), ids);
    EXPECT_EQ(bar.GetButtonText(0), "&Add");
    EXPECT_TRUE(bar.IsTextLabels());
    CString text;
    bar.GetWindowText(text);
    EXPECT_EQ(text, "Inputs");
    EXPECT_EQ(bar.FindMnemonic('A'), bar.GetButton(0)) << "mnemonics follow the loaded buttons";
}

TEST_F(KTToolBarStateTest, TheButtonsValueHasTheArchiveLayout)
{
    // The bytes are spelled out by hand because stored states must stay readable: a change of the
    // layout has to fail here even if storing and loading still agree with each other.
    CKTToolBar bar;
    Make(bar, FALSE);
    bar.SetWindowText("Ab");
    CKTToolbarButton sample(0x101, 2, "Go", FALSE, TRUE);
    bar.InsertButtonCopy(sample);
    bar.StoreState(kProfile);

    // Numbers are little-endian: 0x00, 0x20, 0, 0 is 0x2000, the top alignment, and the next four
    // bytes are the visible flag. In the list, 0xFFFF announces a class not yet seen in this
    // archive.
    toolbartest::Bytes expected = {0x00, 0x20, 0, 0, 1, 0, 0, 0,  // docked at the top, visible
                                   1, 0,                          // one button
                                   0xFF, 0xFF, 1, 0, 16, 0};      // a new class, schema 1, its name
    // The name has 16 characters, the length given above, and is stored without a closing zero.
    const std::string name = "CKTToolbarButton";
    expected.insert(expected.end(), name.begin(), name.end());
    // The button's own bytes are taken from its SerializeButton, so this test fixes only the
    // layout around them.
    const toolbartest::Bytes button = toolbartest::Store([&](CArchive& archive) { sample.SerializeButton(archive); });
    expected.insert(expected.end(), button.begin(), button.end());
    const toolbartest::Bytes tail = {0, 0, 0, 0,         // no text labels
                                     2, 'A', 'b',        // the window text
                                     0xFF, 0x7F, 0, 0};  // the MRU length, 32767
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(ReadButtons(bar), expected);
}

TEST_F(KTToolBarStateTest, ALockedBarStoresOnlyItsControlBarPart)
{
    CKTToolBar bar;
    Make(bar, TRUE, TRUE);
    ASSERT_TRUE(bar.IsLocked());
    // The bar now differs from its resource, so a stored button list would show up in the bytes
    // below.
    ASSERT_TRUE(bar.RemoveButtonAt(0));
    bar.StoreState(kProfile);
    const toolbartest::Bytes bytes = ReadButtons(bar);
    EXPECT_EQ(bytes, (toolbartest::Bytes{0x00, 0x20, 0, 0, 1, 0, 0, 0})) << "top alignment, visible";
    CKTToolBar again;
    // The second bar starts with the full resource. Had the first one stored its seven remaining
    // entries, restoring would take 32860 away here.
    Make(again, TRUE, TRUE);
    again.RestoreState(kProfile);
    EXPECT_EQ(Ids(again), kInputsIds) << "the resource's buttons stay";
}

// The "Buttons" image of a bar docked at the top with these list bytes after it.
toolbartest::Bytes Damaged(const toolbartest::Bytes& list)
{
    // This part is sound in each case, so loading gets as far as the button list and the damage is
    // met there.
    toolbartest::Bytes bytes{0x00, 0x20, 0, 0, 1, 0, 0, 0};
    bytes.insert(bytes.end(), list.begin(), list.end());
    return bytes;
}

TEST_F(KTToolBarStateTest, DamagedButtonsNeverCostTheBarItsButtons)
{
    CKTToolbarButton sample(32860, 0, "One", FALSE, TRUE);
    // The list, then no text labels, the window text "x" and an MRU length of 100: what a bar
    // writes behind its control bar part.
    const toolbartest::Bytes good = toolbartest::Store([&](CArchive& archive) {
        // CObList holds plain pointers and does not delete them, so the sample on the stack can be
        // used for several lists.
        CObList list;
        list.AddTail(&sample);
        list.Serialize(archive);
        archive << 0 << CString("x") << 100;
    });
    const toolbartest::Bytes withNull = toolbartest::Store([&](CArchive& archive) {
        CObList list;
        list.AddTail(&sample);
        // The good button comes first, so loading has already made one button when it meets the
        // bad element.
        list.AddTail(static_cast<CObject*>(nullptr));
        list.Serialize(archive);
        archive << 0 << CString("x") << 100;
    });
    CForeignRecord foreign;
    const toolbartest::Bytes withForeign = toolbartest::Store([&](CArchive& archive) {
        CObList list;
        list.AddTail(&sample);
        list.AddTail(&foreign);
        list.Serialize(archive);
        archive << 0 << CString("x") << 100;
    });
    struct Case {
        const char* what;
        toolbartest::Bytes bytes;
    };
    // The garbage reads as a count of 5, a new class with schema 0x3713 and a name of 0xCDAB
    // characters, with one byte left to read. In the next case 0xFFFF says that a 32-bit count
    // follows, here 0x80000000.
    const Case cases[] = {
        {"truncated", Damaged(toolbartest::Bytes(good.begin(), good.begin() + good.size() / 2))},
        {"garbage", Damaged({0x05, 0x00, 0xFF, 0xFF, 0x13, 0x37, 0xAB, 0xCD, 0xEF})},
        {"a count of 2^31", Damaged({0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80})},
        {"a null element", Damaged(withNull)},
        {"a foreign class", Damaged(withForeign)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // A bar with a resource loads it again.
            CKTToolBar bar;
            Make(bar);
            // With one button gone, the full list below proves that the resource was loaded again
            // and the bar was not just left alone.
            ASSERT_TRUE(bar.RemoveButtonAt(0));
            WriteButtons(bar, c.bytes);
            bar.RestoreState(kProfile);
            EXPECT_EQ(Ids(bar), kInputsIds);
        }
        {
            // A bar without one keeps what it has.
            CKTToolBar bar;
            Make(bar, FALSE);
            // This bar has no resource to fall back on, so its one button must survive the failed
            // load itself.
            bar.InsertButtonCopy(CKTToolbarButton(77, 0, "Keep", FALSE, TRUE));
            WriteButtons(bar, c.bytes);
            bar.RestoreState(kProfile);
            EXPECT_EQ(Ids(bar), std::vector<UINT>{77});
        }
    }
    // The sound image loads.
    CKTToolBar bar;
    Make(bar, FALSE);
    // The counterpart to the cases above: the same prefix with an undamaged list does load, so the
    // failures come from the damage and not from the way the images are built.
    WriteButtons(bar, Damaged(good));
    bar.RestoreState(kProfile);
    EXPECT_EQ(Ids(bar), std::vector<UINT>{32860});
}

TEST_F(KTToolBarStateTest, StateOfAnOlderVersionKeepsTheMruLength)
{
    // An empty button list, no labels, an empty text, then an MRU length.
    const toolbartest::Bytes image = Damaged({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 150, 0, 0, 0});
    struct Case {
        int major, minor;
        int mru;
    };
    // The spy's callback captures nothing, so the bar, its bytes and the result reach it through
    // statics.
    static CKTToolBar* bar = nullptr;
    static toolbartest::Bytes loading;
    static BOOL loaded = FALSE;
    CKTToolBar own;
    Make(own, FALSE);
    bar = &own;
    loading = image;
    ASSERT_EQ(own.GetMRULength(), 32767);
    // In this order: the older state keeps the length the bar has.
    for (const Case c : {Case{6, 19, 32767}, Case{33, 40, 150}}) {
        SCOPED_TRACE(c.major);
        TestApp app;
        CKTWorkspace workspace;
        workspace.SetRegistryBase("StateVersion");
        {
            CKTRegistry registry(FALSE, FALSE);
            // The version belongs to the workspace and not to the bar: it is written under the
            // workspace's section, where LoadState finds it.
            ASSERT_TRUE(registry.CreateKey(workspace.GetSectionPath() + "RUDControlBarVersion"));
            registry.Write("Major", c.major);
            registry.Write("Minor", c.minor);
        }
        {
            // The bar is loaded from inside LoadState, while the workspace's stored version
            // applies. The bytes are the same in both passes, so only the version can make the
            // difference.
            workspacespy::LoadStepSpy spy([] {
                loaded = toolbartest::Load(loading, [](CArchive& archive) { bar->SerializeState(archive); });
            });
            workspace.LoadState();
        }
        // Both versions read the image without an error; the older one merely leaves the stored
        // 150 unused.
        EXPECT_TRUE(loaded);
        EXPECT_EQ(own.GetMRULength(), c.mru);
    }
}

TEST_F(KTToolBarStateTest, ApplyingTheStoredOriginalsFollowsTheResource)
{
    using Ids_ = std::vector<UINT>;
    // The stored originals are compared with the resource as it is now, and the differences are
    // carried over to the customised bar.
    struct Case {
        const char* what;
        Ids_ stored;    // the originals saved with the customised bar
        Ids_ bar;       // the customised bar before the merge
        BOOL changed;
        Ids_ after;
    };
    const Ids_& now = kInputsIds;  // the resource as it is
    // A gained button goes to its position in the resource, counted in the bar: 32912 is at index
    // 4 there, so it lands between 32978 and 32979. 32979 is at index 7, past a bar of one button,
    // and is appended. A new order alone counts as a change but moves nothing in the bar.
    const Case cases[] = {
        {"unchanged", now, {32861, 32860}, FALSE, {32861, 32860}},
        {"the resource dropped 555", {32860, 32861, 0, 555, 32911, 32912, 0, 32978, 32979}, {555, 32860}, TRUE, {32860}},
        {"the resource gained 32912", {32860, 32861, 0, 32911, 0, 32978, 32979},
         {32860, 32861, 32911, 32978, 32979}, TRUE, {32860, 32861, 32911, 32978, 32912, 32979}},
        {"gained at a position past a short bar", {32860, 32861, 0, 32911, 32912, 0, 32978}, {32861}, TRUE,
         {32861, 32979}},
        {"the same commands reordered", {32861, 32860, 0, 32911, 32912, 0, 32978, 32979}, {32860}, TRUE, {32860}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKTToolBar bar;
        Make(bar);
        bar.RemoveAllButtons();
        for (UINT id : c.bar) bar.InsertButtonCopy(CKTToolbarButton(id, -1, nullptr, FALSE, TRUE));
        CObList stored;
        for (UINT id : c.stored) {
            // The list does not own its buttons, so the test deletes them after the merge and
            // ApplyOriginalItems has to leave them in it.
            auto* button = new CKTToolbarButton(id, -1, nullptr, FALSE, TRUE);
            // The id 0 alone does not make a separator; the style does.
            if (id == 0) button->SetStyle(CKTToolbarButton::kSeparator);
            stored.AddTail(button);
        }
        EXPECT_EQ(bar.ApplyOriginalItems(stored), c.changed);
        EXPECT_EQ(bar.IsResourceChanged(), c.changed);
        EXPECT_EQ(Ids(bar), c.after);
        while (!stored.IsEmpty()) delete stored.RemoveHead();
    }
}

// A chevron shown for resets keeps the reset list in step with a changed
// resource: what the resource dropped leaves it, what it gained joins it.
TEST_F(KTToolBarStateTest, AChevronShownForResetsKeepsTheResetListInStepWithTheResource)
{
    const auto resetIds = [](const CKTToolBar& bar) {
        std::vector<UINT> ids;
        for (POSITION at = bar.ResetButtons().GetHeadPosition(); at != nullptr;) {
            const auto* button = static_cast<const CKTToolbarButton*>(bar.ResetButtons().GetNext(at));
            // Separators are left out, since the checks count commands only.
            if (!button->IsSeparator()) ids.push_back(button->m_nID);
        }
        return ids;
    };
    // Without the reset flag the list stays as the older resource left it, with 555 once and 32912
    // not at all; with the flag it is the other way round.
    for (const BOOL inReset : {FALSE, TRUE}) {
        SCOPED_TRACE(inReset ? "in reset" : "not in reset");
        CKTToolBar bar;
        Make(bar);
        bar.ShowCustomizeButton(TRUE, 0xE810, "More", inReset);
        // The reset list as the older resource left it: 555 where 32912 is now.
        ASSERT_TRUE(bar.RemoveResetButton(32912));
        bar.InsertResetButton(CKTToolbarButton(555, -1, nullptr, FALSE, TRUE), -1);
        CObList stored;
        // The originals name 555 and lack 32912, so the merge sees one button dropped and one
        // gained.
        for (UINT id : {32860u, 32861u, 0u, 555u, 32911u, 0u, 32978u, 32979u}) {
            auto* button = new CKTToolbarButton(id, -1, nullptr, FALSE, TRUE);
            if (id == 0) button->SetStyle(CKTToolbarButton::kSeparator);
            stored.AddTail(button);
        }
        EXPECT_TRUE(bar.ApplyOriginalItems(stored));
        const std::vector<UINT> after = resetIds(bar);
        EXPECT_EQ(std::count(after.begin(), after.end(), 555u), inReset ? 0 : 1);
        EXPECT_EQ(std::count(after.begin(), after.end(), 32912u), inReset ? 1 : 0);
        while (!stored.IsEmpty()) delete stored.RemoveHead();
    }
}

}  // namespace
