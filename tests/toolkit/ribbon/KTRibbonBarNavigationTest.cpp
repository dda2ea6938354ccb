// The ribbon's keyboard navigation over elements placed by hand: Tab in
// array order (Shift backwards) with its scroll codes, Left and Right
// through the probe strip (Ctrl jumping by panel), Up and Down probing
// around the centre, and an element outside the area that ends the scan.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/ribbon/FakeRibbonElements.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonTab.h"

namespace {

// Two stacked elements in each of the first two panels, one in the third,
// and one element out of the area below it.
class Layout {
public:
    // The order of these calls is the order Tab follows. The elements form an upper row a, c, e
    // and a lower row b, d, while the last one lies beyond the area in both directions.
    Layout()
    {
        Add("a", CRect(10, 10, 60, 30), panels[0]);
        Add("b", CRect(10, 40, 60, 60), panels[0]);
        Add("c", CRect(100, 10, 150, 30), panels[1]);
        Add("d", CRect(100, 40, 150, 60), panels[1]);
        Add("e", CRect(200, 10, 250, 30), panels[2]);
        Add("out", CRect(400, 200, 450, 220), panels[2]);
    }
    // The layout owns the elements. They point to a panel but are not added to it, so they are
    // deleted here.
    ~Layout()
    {
        for (CKTBaseRibbonElement* element : elements) delete element;
    }
    // A copy would hold the same element pointers and delete them a second time.
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    CKTBaseRibbonElement* operator[](const std::string& name) { return byName.at(name); }
    // Turns a result back into its name so that failures read well; null and an unknown element
    // both give "none".
    std::string Name(const CKTBaseRibbonElement* element) const
    {
        for (const auto& [name, known] : byName)
            if (known == element) return name;
        return "none";
    }

    const CRect area{0, 0, 300, 100};
    CKTRibbonPanel panels[3];
    CKTRibbonElementArray elements;

private:
    void Add(const std::string& name, const CRect& rect, CKTRibbonPanel& panel)
    {
        auto* element = new CFakeRibbonElement;
        element->SetRect(rect);
        // Sets the link to the panel from the element's side alone, which is what the jumps by
        // panel need to tell the groups apart.
        element->m_pParentPanel = &panel;
        elements.push_back(element);
        byName[name] = element;
    }
    std::map<std::string, CKTBaseRibbonElement*> byName;
};

// Holds the modifier keys down while it lives.
class HeldKeys {
public:
    // The function under test has no parameter for modifiers, so the keys are really pressed. The
    // pump makes the press take effect before the constructor returns; an empty list presses
    // nothing.
    explicit HeldKeys(std::vector<BYTE> keys) : m_keys(std::move(keys))
    {
        for (BYTE key : m_keys) marlevo::user::InjectKey(key, true);
        marlevo::testkit::PumpUntilIdle();
    }
    ~HeldKeys()
    {
        for (BYTE key : m_keys) marlevo::user::InjectKey(key, false);
        marlevo::testkit::PumpUntilIdle();
    }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    std::vector<BYTE> m_keys;
};

TEST(KTRibbonBarNavigation, TheNextElementByKeyModifiersAndScrollButtons)
{
    // Comes first because the held keys are injected into this desktop, and it has to outlive
    // them.
    marlevo::testkit::HeadlessDesktop desktop(640, 480);
    Layout layout;
    const struct Case {
        const char* what;
        int key;
        std::vector<BYTE> held;
        const char* from;
        // The first two say whether there is a scroll button on that side, the third whether the
        // search may wrap. From the last element Tab gives code 1 with a right button, -2 with a
        // left one alone, and wraps to "a" with neither.
        BOOL left, right, wrap;
        const char* expected;
        // 0 means no scrolling, 1 and -1 ask for a step right or left, 2 and -2 ask to go to the
        // far end. In the rows with a code other than 0 no element is returned.
        int code;
    } cases[] = {
        {"Tab goes on in array order", VK_TAB, {}, "a", FALSE, FALSE, TRUE, "b", 0},
        {"Tab wraps past the end", VK_TAB, {}, "out", FALSE, FALSE, TRUE, "a", 0},
        {"Tab past the end asks to scroll right", VK_TAB, {}, "out", FALSE, TRUE, TRUE, "none", 1},
        {"Tab past the end goes to the first", VK_TAB, {}, "out", TRUE, FALSE, TRUE, "none", -2},
        {"Tab past the end without wrapping", VK_TAB, {}, "out", FALSE, FALSE, FALSE, "none", 0},
        {"Shift+Tab goes back", VK_TAB, {VK_SHIFT}, "c", FALSE, FALSE, TRUE, "b", 0},
        {"Shift+Tab past the start asks to scroll left", VK_TAB, {VK_SHIFT}, "a", TRUE, FALSE, TRUE, "none", -1},
        {"Shift+Tab past the start goes to the last", VK_TAB, {VK_SHIFT}, "a", FALSE, TRUE, TRUE, "none", 2},
        {"Shift+Tab wraps past the start", VK_TAB, {VK_SHIFT}, "a", FALSE, FALSE, TRUE, "out", 0},
        {"Right finds the next in the row", VK_RIGHT, {}, "a", FALSE, FALSE, TRUE, "c", 0},
        {"Right wraps to the row's start", VK_RIGHT, {}, "e", FALSE, FALSE, TRUE, "a", 0},
        {"Right at the end asks to scroll right", VK_RIGHT, {}, "e", FALSE, TRUE, TRUE, "none", 1},
        {"Left finds the previous in the row", VK_LEFT, {}, "c", FALSE, FALSE, TRUE, "a", 0},
        {"Left at the start asks to scroll left", VK_LEFT, {}, "a", TRUE, FALSE, TRUE, "none", -1},
        {"Ctrl+Right lands on the next panel's first", VK_RIGHT, {VK_CONTROL}, "b", FALSE, FALSE, TRUE, "c", 0},
        {"Ctrl+Left lands on the previous panel's first", VK_LEFT, {VK_CONTROL}, "e", FALSE, FALSE, TRUE, "c", 0},
        {"Down finds the one below", VK_DOWN, {}, "a", FALSE, FALSE, TRUE, "b", 0},
        {"Up finds the one above", VK_UP, {}, "d", FALSE, FALSE, TRUE, "c", 0},
        {"Down below the last row finds nothing", VK_DOWN, {}, "b", FALSE, FALSE, TRUE, "none", 0},
        {"Right from outside the area ends after one pass", VK_RIGHT, {}, "out", FALSE, FALSE, TRUE, "none", 0},
        {"Left from outside the area ends after one pass", VK_LEFT, {}, "out", FALSE, FALSE, TRUE, "none", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives for one row, so a held Shift or Ctrl is released before the next row starts.
        HeldKeys keys(c.held);
        // Starts at a value that no row expects, so a call that leaves the code unset fails.
        int code = 99;
        CKTBaseRibbonElement* next = CKTRibbonBar::FindNextFocusElement(c.key, layout.elements, layout.area,
                                                                        layout[c.from], c.left, c.right, code, c.wrap);
        EXPECT_EQ(layout.Name(next), c.expected);
        EXPECT_EQ(code, c.code);
    }
    // An element that is not in the list has no next one.
    CFakeRibbonElement stranger;
    int code = 99;
    EXPECT_EQ(CKTRibbonBar::FindNextFocusElement(VK_TAB, layout.elements, layout.area, &stranger, FALSE, FALSE, code),
              nullptr);
    EXPECT_EQ(code, 0);
}

TEST(KTRibbonBarNavigation, KeysMoveTheFocusBetweenTheButtonTabsAndElements)
{
    ribbon_fixture::RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    CKTRibbonCategory* home = bar.GetActiveCategory();
    CKTRibbonCategory* second = bar.AddCategory("Second", ribbon_fixture::kHomeSmallStrip, ribbon_fixture::kHomeLargeStrip);
    bar.RecalcLayout();
    EXPECT_FALSE(bar.ProcessNavigationKey(VK_RIGHT)) << "nothing has the focus";

    // The focus is given by setting the flag on the button, without telling the bar; the key
    // handling has to find the focused element by itself.
    host.mainButton.m_bIsFocused = TRUE;
    EXPECT_TRUE(bar.ProcessNavigationKey(VK_RIGHT));
    EXPECT_EQ(bar.GetFocusedElement(), home->GetTab()) << "Right from the application button: the active tab";
    EXPECT_FALSE(host.mainButton.IsFocused());

    EXPECT_TRUE(bar.ProcessNavigationKey(VK_RIGHT));
    EXPECT_EQ(bar.GetActiveCategory(), second) << "Right between tabs switches at once";
    EXPECT_EQ(bar.GetFocusedElement(), second->GetTab());
    EXPECT_TRUE(bar.ProcessNavigationKey(VK_LEFT));
    EXPECT_EQ(bar.GetActiveCategory(), home);
    EXPECT_EQ(bar.GetFocusedElement(), home->GetTab());

    // Down on the tab: the category's first element, announced with its child id.
    EXPECT_TRUE(bar.ProcessNavigationKey(VK_DOWN));
    CKTBaseRibbonElement* first = bar.GetFocusedElement();
    ASSERT_NE(first, nullptr);
    // Going down from the tab enters the category at its first panel, whichever element was
    // focused earlier.
    EXPECT_EQ(first->GetParentPanel(), home->GetPanel(0));
    CKTRibbonElementArray visible;
    bar.GetVisibleElements(visible);
    const int index = int(std::find(visible.begin(), visible.end(), first) - visible.begin());
    // The child id is the position among the visible elements, counted from 1, plus 500000: the
    // element at index 3 would be announced as 500004, the one at the front as 500001.
    EXPECT_EQ(bar.GetFocusedAccChild(), index + 1 + 500000);
    EXPECT_EQ(bar.NotifyAccFocus(visible.front()), 500001);

    EXPECT_FALSE(bar.ProcessNavigationKey(VK_ESCAPE));
    EXPECT_FALSE(bar.ProcessNavigationKey('Q'));

    // Without accessibility support a move announces nothing.
    const BOOL accessibility = globalData.bAccessibility;
    globalData.bAccessibility = FALSE;
    // The last id announced is kept, so that the check below can show the focus moving while this
    // value stays the same.
    const int announced = bar.GetFocusedAccChild();
    EXPECT_TRUE(bar.ProcessNavigationKey(VK_TAB));
    EXPECT_NE(bar.GetFocusedElement(), first);
    EXPECT_EQ(bar.GetFocusedAccChild(), announced);
    // The flag is global, so its earlier value is put back for the tests that follow.
    globalData.bAccessibility = accessibility;
}

// An element of the tab row whose list closes on Tab, dropped down.
class TabClosedList : public CFakeRibbonElement {
public:
    TabClosedList()
    {
        // Gives the element a size of its own, so that the layout has something to place in the
        // tab row.
        regular = CSize(40, 20);
        m_strText = "List";
        m_bIsDroppedDown = TRUE;
    }
    BOOL ClosesPopupOnTab() const override { return closesOnTab; }
    // Counts the calls and clears the dropped state, so a test can see both that the list was
    // closed and how often.
    void ClosePopupMenu() override
    {
        ++closed;
        m_bIsDroppedDown = FALSE;
    }
    BOOL closesOnTab = TRUE;
    int closed = 0;
};

TEST(KTRibbonBarNavigation, TabClosesAnOpenListThatAsksForItAndMovesOn)
{
    // Two conditions must meet for the bar to act: the key is Tab and the list asks to be closed
    // by it. The other two rows each break one of them.
    const struct {
        const char* what;
        UINT key;
        BOOL closesOnTab;
        BOOL used;
        int closed;
    } rows[] = {{"Tab closes the list and moves on", VK_TAB, TRUE, TRUE, 1},
                {"an arrow leaves it to the list", VK_RIGHT, TRUE, FALSE, 0},
                {"Tab stays with a list that keeps it", VK_TAB, FALSE, FALSE, 0}};
    for (const auto& row : rows) {
        // A new host for each row, since a handled Tab closes the list and moves the focus away.
        ribbon_fixture::RibbonFrameHost host;
        CKTRibbonBar& bar = *host.bar;
        auto* list = new TabClosedList;
        list->closesOnTab = row.closesOnTab;
        bar.AddToTabRow(list);
        bar.RecalcLayout();
        CKTRibbonTab* tab = bar.GetActiveCategory()->GetTab();
        tab->m_bIsFocused = TRUE;
        // The bar has to see the list as open first; otherwise the row would test plain
        // navigation.
        ASSERT_EQ(bar.GetDroppedDownElement(), list) << row.what;
        EXPECT_EQ(bar.ProcessNavigationKey(row.key), row.used) << row.what;
        EXPECT_EQ(list->closed, row.closed) << row.what;
        // The focus leaves the tab exactly when the key was used; a refused key must leave it
        // where it was.
        EXPECT_EQ(bar.GetFocusedElement() != tab, row.used != FALSE) << row.what;
    }
}

// The Window panel's three stacked check boxes, keyed in and out of menu look.
TEST(KTRibbonPanelKeys, TheMenuLookKeyTable)
{
    namespace rf = ribbon_fixture;
    rf::RibbonFrameHost host;
    CKTRibbonPanel* window = host.bar->GetActiveCategory()->GetPanel(rf::kWindowPanel);
    ASSERT_NE(window, nullptr);
    // The table below names the elements by the indices 0 to 2, and its wrapping rows need the
    // first and last of them to be able to take the focus.
    ASSERT_EQ(window->GetElementCount(), 3);
    ASSERT_EQ(window->GetFirstFocusable(), window->GetElement(0));
    ASSERT_EQ(window->GetLastFocusable(), window->GetElement(2));
    const struct {
        const char* what;
        BOOL menuLook;
        int tracked;  // -1: none
        UINT key;
        BOOL handled;
        int after;
    } cases[] = {
        {"down", TRUE, 0, VK_DOWN, TRUE, 1},
        {"down wraps in menu look", TRUE, 2, VK_DOWN, TRUE, 0},
        {"up wraps in menu look", TRUE, 0, VK_UP, TRUE, 2},
        {"down at the end outside menu look", FALSE, 2, VK_DOWN, FALSE, 2},
        {"up at the start outside menu look", FALSE, 0, VK_UP, FALSE, 0},
        {"down outside menu look", FALSE, 0, VK_DOWN, TRUE, 1},
        {"home in menu look", TRUE, 2, VK_HOME, TRUE, 0},
        {"end in menu look", TRUE, 0, VK_END, TRUE, 2},
        {"home outside menu look", FALSE, 2, VK_HOME, FALSE, 2},
        {"end outside menu look", FALSE, 0, VK_END, FALSE, 0},
        {"down from nothing", FALSE, -1, VK_DOWN, TRUE, 0},
        {"up from nothing", TRUE, -1, VK_UP, TRUE, 2},
        {"a letter outside menu look", FALSE, 0, 'O', FALSE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous row tracked before the new state is set, so a row with -1
        // really starts from nothing.
        window->ClearHighlight();
        window->m_bMenuLook = c.menuLook;
        if (c.tracked >= 0) window->TrackByKey(window->GetElement(c.tracked));
        EXPECT_EQ(window->OnKey(c.key), c.handled);
        CKTBaseRibbonElement* expected = c.after >= 0 ? window->GetElement(c.after) : nullptr;
        EXPECT_EQ(window->GetHighlighted(), expected);
        // Focus and highlight must move together, on the expected element and on no other; an
        // unhandled key leaves both where they were.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(window->GetElement(i)->IsFocused(), window->GetElement(i) == expected) << i;
            EXPECT_EQ(window->GetElement(i)->IsHighlighted(), window->GetElement(i) == expected) << i;
        }
    }
}

TEST(KTRibbonPanelKeys, AMnemonicInMenuLookActivatesTheFirstEnabledMatch)
{
    namespace rf = ribbon_fixture;
    rf::RibbonFrameHost host;
    CKTRibbonPanel* window = host.bar->GetActiveCategory()->GetPanel(rf::kWindowPanel);
    window->m_bMenuLook = TRUE;
    // The ampersand marks the mnemonic, so the letters are I, O and O: the last two elements
    // compete for the same key.
    window->GetElement(0)->SetText("&Inputs");
    window->GetElement(1)->SetText("&Outputs");
    window->GetElement(2)->SetText("L&og View");
    // The first match that is enabled: "Outputs" disabled leaves "Log View".
    window->GetElement(1)->m_bIsDisabled = TRUE;
    EXPECT_TRUE(window->OnKey('O'));
    rf::RibbonFrameHost::Pump();
    // Compares the whole list, so a command from the disabled element would be noticed too.
    EXPECT_EQ(host.frame->commands, std::vector<UINT>{rf::kLogPane});
    EXPECT_EQ(window->GetHighlighted(), window->GetElement(2));
    window->GetElement(1)->m_bIsDisabled = FALSE;
    // With both candidates enabled the earlier element wins, although the later one is being
    // tracked from the last key.
    EXPECT_TRUE(window->OnKey('O'));
    rf::RibbonFrameHost::Pump();
    EXPECT_EQ(host.frame->commands, (std::vector<UINT>{rf::kLogPane, rf::kOutputsPane}));
    // Enter activates the tracked element; a letter nobody carries does nothing.
    EXPECT_TRUE(window->OnKey(VK_RETURN));
    rf::RibbonFrameHost::Pump();
    // The mnemonic also moved the tracking to the second element, so Enter sends that element's
    // command once more.
    EXPECT_EQ(host.frame->commands.back(), UINT(rf::kOutputsPane));
    EXPECT_FALSE(window->OnKey('Z'));
    // The list was not cleared on the way: one command came from each of the two letters and one
    // from Enter, and the unknown letter added none.
    EXPECT_EQ(host.frame->commands.size(), 3u);
}

}  // namespace

