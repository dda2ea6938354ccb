// The tab model: which tab is active and which windows show after
// insertions, removals and hiding, the notices the parent gets and its
// veto, automatic colours, tab orders and the saved tab state.
#include <gtest/gtest.h>

#include <functional>

#include "TabWndFixture.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTDockingStatics.h"

namespace dockingtest {
namespace {

// Exercises the tab window through a parent, the fixture's host, that records each notice it
// receives and can refuse an activation. A test builds tabs with MakeTabs and AddPages, clears the
// recorded notices with host.Take(), acts, and then compares the active index, the pages shown and
// the notices sent. Indexes count hidden tabs too, so removing or inserting a tab shifts the ones
// after it while hiding shifts nothing. BareTabs leaves out the derived window's behaviour to
// check the base class's fonts, and the accessibility test uses its own numbering, which counts
// visible tabs from 1.
class TabModelTest : public TabWndTest {};

// One row is a starting number of tabs, an action and the state afterwards. An active index of -1
// means that no tab is active, and shown is then empty.
struct ModelCase {
    const char* why;
    int pages;                                  // tabs made first (Tab0 active)
    std::function<void(CKTTabWnd*, std::vector<TabPage*>&)> act;
    int active;
    const char* shown;
    std::vector<TabNotice> notices;             // what the act alone sent
};

// Notices follow a pattern: an activation sends changing and then change, and a removal or a
// hiding that moves the active tab adds a closing change. Removing tab 1 of three puts Tab2 at
// index 1, so both the activation and the close carry 1. With tab 2 of four hidden, removing tab 1
// leaves Tab0, the hidden Tab2 and Tab3, so index 2 becomes active. Inserting a tab sends nothing
// once another is active, and hiding the only visible tab sends nothing either.
TEST_F(TabModelTest, InsertRemoveShowAndHideMoveTheActiveTab)
{
    const ModelCase cases[] = {
        {"the first tab is activated", 0,
         [](CKTTabWnd* t, auto&) {
             auto* page = new TabPage(RGB(1, 2, 3));
             page->Make(t, 300);
             t->AddTab(page, "New", -1, FALSE);
         },
         0, "New", {{"changing", 0}, {"change", 0}}},
        {"a tab inserted at the active place takes it", 2,
         [](CKTTabWnd* t, auto&) {
             auto* page = new TabPage(RGB(1, 2, 3));
             page->Make(t, 300);
             t->InsertTab(page, "New", 0);
         },
         0, "New", {}},
        {"a tab inserted before the active one leaves the same tab active", 3,
         [](CKTTabWnd* t, auto&) {
             t->ActivateTab(2);
             auto* page = new TabPage(RGB(1, 2, 3));
             page->Make(t, 300);
             t->InsertTab(page, "New", 1);
         },
         3, "Tab2", {{"changing", 2}, {"change", 2}}},
        {"removing the active tab activates the next one", 3, [](CKTTabWnd* t, auto&) { t->ActivateTab(1); t->RemoveTab(1); },
         1, "Tab2", {{"changing", 1}, {"change", 1}, {"changing", 1}, {"change", 1}, {"change", 1}}},
        {"removing the last tab while active falls back to the one before", 3,
         [](CKTTabWnd* t, auto&) { t->ActivateTab(2); t->RemoveTab(2); },
         1, "Tab1", {{"changing", 2}, {"change", 2}, {"changing", 1}, {"change", 1}, {"change", 1}}},
        {"removing a tab after the active one keeps it and still notifies", 3, [](CKTTabWnd* t, auto&) { t->RemoveTab(2); },
         0, "Tab0", {{"change", 0}}},
        {"removing the active tab skips hidden ones after it", 4,
         [](CKTTabWnd* t, auto&) { t->ShowTab(2, FALSE); t->ActivateTab(1); t->RemoveTab(1); },
         2, "Tab3", {{"changing", 1}, {"change", 1}, {"changing", 2}, {"change", 2}, {"change", 2}}},
        {"removing the only tab leaves none active", 1, [](CKTTabWnd* t, auto&) { t->RemoveTab(0); },
         -1, "", {{"change", -1}}},
        {"hiding the active tab activates the next visible one", 3, [](CKTTabWnd* t, auto&) { t->ShowTab(0, FALSE); },
         1, "Tab1", {{"changing", 1}, {"change", 1}, {"change", 1}}},
        {"hiding the active last tab activates the one before", 3,
         [](CKTTabWnd* t, auto&) { t->ActivateTab(2); t->ShowTab(2, FALSE); },
         1, "Tab1", {{"changing", 2}, {"change", 2}, {"changing", 1}, {"change", 1}, {"change", 1}}},
        {"showing a tab while none is visible activates it", 2,
         [](CKTTabWnd* t, auto&) { t->ShowTab(0, FALSE); t->ShowTab(1, FALSE); t->ShowTab(1, TRUE); },
         1, "Tab1", {{"changing", 1}, {"change", 1}, {"change", 1}, {"changing", 1}, {"change", 1}, {"change", 1}}},
        {"a vetoed activation changes nothing", 3,
         [this](CKTTabWnd* t, auto&) { host.vetoTab = 2; EXPECT_FALSE(t->ActivateTab(2)); },
         0, "Tab0", {{"changing", 2}}},
    };
    for (const ModelCase& c : cases) {
        // The row with the veto changes the shared host, so the value is reset for each row. -2 is
        // neither a tab index nor the -1 that stands for no active tab.
        host.vetoTab = -2;
        CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
        std::vector<TabPage*> pages = AddPages(tabs, c.pages);
        // Drops the notices sent while the pages were added, so that only those of the action are
        // compared.
        host.Take();
        c.act(tabs, pages);
        EXPECT_EQ(tabs->GetActiveTab(), c.active) << c.why;
        EXPECT_EQ(ShownPages(tabs), c.shown) << c.why;
        EXPECT_EQ(host.Take(), c.notices) << c.why;
        // All rows share one host, so the window goes before the next row makes its own.
        tabs->DestroyWindow();
    }
}

// The parent is asked first and the missing window is found afterwards, so a changing notice goes
// out with no change to follow it. A parent must not take changing as proof that the tab will
// switch.
TEST_F(TabModelTest, ATabWithoutAWindowIsRefusedBeforeAnythingChanges)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    AddPages(tabs, 1);
    tabs->InsertTab(nullptr, "Empty", 1);
    host.Take();
    EXPECT_FALSE(tabs->ActivateTab(1));
    EXPECT_EQ(host.Take(), (std::vector<TabNotice>{{"changing", 1}}));
    EXPECT_EQ(tabs->GetActiveTab(), 0);
    EXPECT_EQ(ShownPages(tabs), "Tab0") << "the active window stays shown";
}

// Eighteen tabs against a palette of 16 make the colours wrap: tabs 16 and 17 get entries 0 and 1
// again. Tab 3 has a colour of its own, which the automatic ones must leave alone.
TEST_F(TabModelTest, AutomaticColoursFollowTheTabAndSurviveReordering)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    AddPages(tabs, 18);
    // Set before automatic colours are switched on, so the test also shows that switching them on
    // does not overwrite it.
    tabs->SetTabBkColor(3, RGB(1, 2, 3));
    tabs->EnableAutoColor(TRUE);
    const std::vector<COLORREF>& palette = tabs->GetAutoColors();
    ASSERT_EQ(palette.size(), 16u);
    std::vector<COLORREF> before;
    for (int tab = 0; tab < 18; ++tab) {
        before.push_back(tabs->GetTabBkColor(tab));
        if (tab != 3) {
            EXPECT_EQ(before.back(), palette[tab % 16]) << "tab " << tab;
        }
    }
    EXPECT_EQ(before[3], RGB(1, 2, 3)) << "an own colour wins";
    std::vector<int> reversed;
    for (int tab = 17; tab >= 0; --tab) reversed.push_back(tab);
    // Colours belong to the tab and not to its position. After the reversal, place 0 shows the
    // colour of the former tab 17, and the own colour of tab 3 is found at place 14.
    ASSERT_TRUE(tabs->SetTabsOrder(reversed));
    for (int tab = 0; tab < 18; ++tab) EXPECT_EQ(tabs->GetTabBkColor(tab), before[17 - tab]) << "tab " << tab;
    tabs->EnableAutoColor(FALSE);
    EXPECT_EQ(tabs->GetTabBkColor(0), CKTTabInfo::kNoColour) << "switched off, the colours are dropped";
}

// An order lists, for each new place, the old index of the tab that goes there, so {2, 0, 1} gives
// Tab2, Tab0, Tab1. Each old index must occur exactly once; otherwise the whole order is refused
// and nothing moves.
TEST_F(TabModelTest, OnlyAPermutationReordersTheTabs)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    AddPages(tabs, 3);
    // An active tab other than the first makes a change of the active index visible, both after a
    // refusal and after the real reordering.
    tabs->ActivateTab(1);
    const struct {
        const char* why;
        std::vector<int> order;
    } refused[] = {
        {"too short", {0, 1}},
        {"too long", {0, 1, 2, 0}},
        {"a repeated index", {0, 0, 1}},
        {"an index beyond the tabs", {0, 1, 3}},
        {"a negative index", {-1, 1, 2}},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(tabs->SetTabsOrder(c.order)) << c.why;
        EXPECT_EQ(tabs->GetTabLabel(0), "Tab0") << c.why;
        EXPECT_EQ(tabs->GetActiveTab(), 1) << c.why;
    }
    ASSERT_TRUE(tabs->SetTabsOrder({2, 0, 1}));
    EXPECT_EQ(tabs->GetTabLabel(0) + tabs->GetTabLabel(1) + tabs->GetTabLabel(2), "Tab2Tab0Tab1");
    // The former tab 1 now stands at place 2, so the active index moves from 1 to 2 although the
    // same tab stays active.
    EXPECT_EQ(tabs->GetActiveTab(), 2) << "the active tab follows its record";
}

// The layout is the number of tabs, a record for each tab, then the active index and a closing 0.
// A record is a length byte, the label and five 32-bit values: visible, id, 0, text colour and -1.
// For In, Out and Log that makes 4 + 23 + 24 + 24 + 8 = 83 bytes. The test spells out the bytes
// because saved states must stay readable, so any change of order or width fails here.
TEST_F(TabModelTest, SavedTabStateIsAByteTableReadBackWithoutTouchingTheTabs)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    AddPages(tabs, 3, {"In", "Out", "Log"});
    tabs->ShowTab(1, FALSE);
    tabs->SetTabTextColor(2, RGB(0x10, 0x20, 0x30));
    tabs->ActivateTab(2);
    CMemFile file;
    SaveTabState(tabs, file);
    const ULONGLONG size = file.GetLength();
    std::vector<BYTE> bytes(static_cast<size_t>(size));
    // Saving leaves the position behind the data, so the file is rewound before the bytes are
    // read.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(size));
    // Writes a value with its lowest byte first, by shifts, so the expected bytes do not depend on
    // how the machine stores integers.
    auto int32 = [](LONG v) {
        return std::vector<BYTE>{BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
    };
    std::vector<BYTE> expected = int32(3);
    const struct {
        const char* label;
        // A text colour of -1 means that the tab has none of its own. Red is the low byte of a
        // colour value, so RGB(0x10, 0x20, 0x30) is expected as 0x302010.
        LONG visible, id, text;
    } rows[] = {{"In", 1, 200, -1}, {"Out", 0, 201, -1}, {"Log", 1, 202, 0x302010}};
    for (const auto& row : rows) {
        expected.push_back(static_cast<BYTE>(strlen(row.label)));  // short strings: one length byte
        for (const char* p = row.label; *p != 0; ++p) expected.push_back(static_cast<BYTE>(*p));
        // The third and fifth values are the same in every record, so they are written here and
        // not listed in the table.
        for (LONG v : {row.visible, row.id, LONG(0), row.text, LONG(-1)}) {
            auto b = int32(v);
            expected.insert(expected.end(), b.begin(), b.end());
        }
    }
    // The index of the active tab, here 2 for Log, and then a 0 end the data.
    for (LONG v : {LONG(2), LONG(0)}) {
        auto b = int32(v);
        expected.insert(expected.end(), b.begin(), b.end());
    }
    EXPECT_EQ(bytes, expected);

    CKTTabWnd* other = MakeTabs(CKTTabWnd::TabStyle3D);
    LoadTabState(other, file);
    // Loading only fills a list of records and a remembered active index, which the caller reads
    // through RestoredTabs and RestoredActiveTab; this window has no tabs before or after.
    EXPECT_EQ(other->GetTabsNum(), 0) << "loading makes no tabs";
    // An ASSERT, because the lines below index into the list and would read past its end if it
    // were shorter.
    ASSERT_EQ(other->RestoredTabs().size(), 3u);
    EXPECT_EQ(other->RestoredTabs()[1].label, "Out");
    EXPECT_EQ(other->RestoredTabs()[1].visible, 0);
    EXPECT_EQ(other->RestoredTabs()[2].textColour, 0x302010);
    EXPECT_EQ(other->RestoredActiveTab(), 2);

    EXPECT_EQ(CutsThatLoad(other, bytes), std::vector<size_t>()) << "every cut fails";
}

// A tab window of the base class alone, in the strip style or in none.
class BareTabs : public CKTBaseTabWnd {
public:
    // The style is fixed when the object is made, since it is the one thing that the tests vary.
    explicit BareTabs(BOOL strip) : m_strip(strip) {}
    BOOL Make(CWnd* parent)
    {
        return CWnd::Create(KTDocking::WindowClass("DAVITabWnd"), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100),
                            parent, 41);
    }
    // The stubs for activation and layout do nothing, so what the tests observe comes from the
    // base class.
    BOOL ActivateTab(int) override { return FALSE; }
    void RecalcTabLayout() override {}
    BOOL IsStripStyle() const override { return m_strip; }

private:
    BOOL m_strip;
};

// The base class picks its default font by the strip style, turned for a strip and regular
// otherwise. A font received through WM_SETFONT comes before either.
TEST_F(TabModelTest, StripTabsOfTheBaseReadTheTurnedFontUnlessTheirOwnIsSet)
{
    const HFONT turned = static_cast<HFONT>(globalUtils.GetVerticalFontReversed(nullptr).GetSafeHandle());
    const HFONT regular = static_cast<HFONT>(globalUtils.GetRegularFont(nullptr).GetSafeHandle());
    // If both handles were the same, the checks in the loop could not tell a right choice from a
    // wrong one.
    ASSERT_NE(turned, regular);
    for (const BOOL strip : {TRUE, FALSE}) {
        SCOPED_TRACE(strip ? "strip" : "plain");
        BareTabs tabs(strip);
        ASSERT_TRUE(tabs.Make(&host));
        EXPECT_EQ(tabs.GetTabFont(), strip ? turned : regular);
        // The font belongs to the fixture and is only lent to the window. FALSE asks for no
        // redraw.
        tabs.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), FALSE);
        EXPECT_EQ(tabs.GetTabFont(), static_cast<HFONT>(font.GetSafeHandle())) << "a font of its own wins";
        tabs.DestroyWindow();
    }
}

// The height follows the same choice of font as above. For the default fonts the margin is taken
// off the text height, while for a font of the window's own the full tmHeight counts, plus 7 in
// both cases.
TEST_F(TabModelTest, StripTabsOfTheBaseMeasureTheirTabAreaWithTheTurnedFont)
{
    // The tab area: the text height less its margin, and 7 pixels.
    const auto area = [](int height, int margin) { return height - margin + 7; };
    // The second argument selects the font to measure: FALSE for the turned one and TRUE for the
    // regular one.
    const int turned = area(globalUtils.GetTextHeight(nullptr, FALSE), globalUtils.GetTextMargin(nullptr, FALSE));
    const int regular = area(globalUtils.GetTextHeight(nullptr, TRUE), globalUtils.GetTextMargin(nullptr, TRUE));
    ASSERT_NE(turned, regular) << "the two fonts measure apart";
    TEXTMETRICA own{};
    CClientDC screen(nullptr);
    // The metrics are those of the font selected at the time, so the font goes in before the
    // measuring. The old one is put back before the device context is released, as GDI requires.
    CFont* old = screen.SelectObject(&font);
    screen.GetTextMetrics(&own);
    screen.SelectObject(old);
    for (const BOOL strip : {TRUE, FALSE}) {
        SCOPED_TRACE(strip ? "strip" : "plain");
        BareTabs tabs(strip);
        ASSERT_TRUE(tabs.Make(&host));
        tabs.CalcTabAreaHeight();
        EXPECT_EQ(tabs.GetTabsHeight(), strip ? turned : regular);
        tabs.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), FALSE);
        // Called by hand after the font change, because this class's RecalcTabLayout does nothing.
        tabs.CalcTabAreaHeight();
        EXPECT_EQ(tabs.GetTabsHeight(), int(own.tmHeight) + 7) << "a font of its own wins";
        tabs.DestroyWindow();
    }
}

}  // namespace
}  // namespace dockingtest

namespace dockingtest {
namespace {

// Accessibility calls name a child by an integer variant. 0 means the object itself, and its
// children count from 1.
VARIANT Child(LONG id)
{
    VARIANT child;
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

// Takes over the string and frees it, so a caller must not use it again. A null string gives an
// empty result. Each unit is cut to one char, which is enough for the ASCII labels used here.
std::string Text(BSTR text)
{
    std::string out;
    for (const char16_t* p = reinterpret_cast<const char16_t*>(text); p != nullptr && *p != 0; ++p) {
        out += static_cast<char>(*p);
    }
    ::SysFreeString(text);
    return out;
}

// Hidden tabs have no child number. With Out hidden, child 1 is In, child 2 is Log and child 3,
// one past the visible tabs, is the window of the active tab. Log is at index 2 in the tab window
// as well, so the two numberings happen to agree on it while still being separate.
TEST_F(TabModelTest, AssistiveClientsSeeTheVisibleTabsAndTheActiveWindow)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    AddPages(tabs, 3, {"In", "Out", "Log"});
    tabs->ShowTab(1, FALSE);
    long count = 0;
    ASSERT_EQ(tabs->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 3) << "two visible tabs and the active window";
    VARIANT role, state, end;
    tabs->get_accRole(Child(0), &role);
    EXPECT_EQ(role.lVal, 60) << "a page tab list";
    tabs->get_accRole(Child(2), &role);
    EXPECT_EQ(role.lVal, 37) << "a page tab";
    tabs->get_accRole(Child(3), &role);
    EXPECT_EQ(role.lVal, 16) << "the active window is a pane";
    IDispatch* window = nullptr;
    ASSERT_EQ(tabs->get_accChild(Child(3), &window), S_OK) << "the active window's own object";
    ASSERT_NE(window, nullptr);
    // The call hands out a reference that the caller has to release. The pointer itself keeps its
    // old value, so the null check after the next call shows that a refused request clears it.
    window->Release();
    EXPECT_NE(tabs->get_accChild(Child(1), &window), S_OK) << "a tab is an element, not an object";
    EXPECT_EQ(window, nullptr);
    BSTR name = nullptr;
    tabs->get_accName(Child(2), &name);
    EXPECT_EQ(Text(name), "Log") << "the second visible tab";
    tabs->get_accState(Child(1), &state);
    EXPECT_EQ(state.lVal, 2) << "the active tab is selected";
    BSTR value = nullptr;
    // Asked of the list itself, the value is the label of the active tab.
    tabs->get_accValue(Child(0), &value);
    EXPECT_EQ(Text(value), "In");

    const struct {
        const char* why;
        long direction;
        LONG from;
        LONG to;  // 0: nothing
    } moves[] = {
        {"previous from the first tab", NAVDIR_PREVIOUS, 1, 0},
        {"next from the last tab", NAVDIR_NEXT, 2, 0},
        {"next", NAVDIR_NEXT, 1, 2},
        {"left", NAVDIR_LEFT, 2, 1},
        {"first child of the list", NAVDIR_FIRSTCHILD, 0, 1},
        {"last child of the list", NAVDIR_LASTCHILD, 0, 2},
        {"first child of a tab", NAVDIR_FIRSTCHILD, 1, 0},
        {"up", NAVDIR_UP, 1, 0},
    };
    // Moving past either end does not wrap round, up from a tab leads nowhere, and a tab has no
    // children. The last child of the list is the last visible tab, 2, and not the window numbered
    // 3.
    for (const auto& m : moves) {
        tabs->accNavigate(m.direction, Child(m.from), &end);
        // Finding nothing must be reported through the variant's type. The variant is reused from
        // row to row, so a result left untouched would show the number of an earlier move.
        EXPECT_EQ(end.vt == VT_I4 ? end.lVal : 0, m.to) << m.why;
    }

    CRect log;
    tabs->GetTabRect(2, log);
    VARIANT hit;
    tabs->accHitTest(log.CenterPoint().x, log.CenterPoint().y, &hit);
    EXPECT_EQ(hit.lVal, 2);
    // Clears the notices so that the last one below must come from the default action, which
    // activates the tab as a click would.
    host.Take();
    EXPECT_EQ(tabs->accDoDefaultAction(Child(2)), S_OK);
    EXPECT_EQ(tabs->GetActiveTab(), 2);
    EXPECT_EQ(host.Take().back(), (TabNotice{"change", 2}));
}

}  // namespace
}  // namespace dockingtest

namespace dockingtest {
namespace {

// Width and height are maximised separately, so they may come from different pages: 500 from the
// hidden one, which is only 40 high, and the height from the visible pages that the layout has
// sized.
TEST_F(TabModelTest, TheLargestWindowSizeSpansEveryTab)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    std::vector<TabPage*> pages = AddPages(tabs, 3);
    tabs->ShowTab(2, FALSE);
    // Hidden tabs keep the size they had; the layout sizes the visible ones.
    pages[2]->SetWindowPos(nullptr, 0, 0, 500, 40, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    const CRect windows = tabs->GetWindowsAreaRect();
    EXPECT_EQ(tabs->GetMaxTabWindowSize(), CSize(500, windows.Height()));
}

}  // namespace
}  // namespace dockingtest
