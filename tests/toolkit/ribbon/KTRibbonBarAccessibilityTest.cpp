// What accessibility clients read of the ribbon bar: its fixed children in
// order, and every child id range-checked (ids past the last child answer
// S_FALSE, a child that is not a number E_INVALIDARG).
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/ribbon/KTRibbonBackstageCloseButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonContextCaption.h"
#include "toolkit/ribbon/KTRibbonDefaultPanelButton.h"
#include "toolkit/ribbon/KTRibbonMinimizeButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"
#include "toolkit/ribbon/KTRibbonTab.h"

namespace {

using ribbon_fixture::RibbonFrameHost;

// Wraps a child number as the VT_I4 variant that the IAccessible methods take: 0 stands for the
// object itself, 1 and up for its children. The variant is zeroed first and a number owns nothing,
// so callers need not clear it.
VARIANT Child(long id)
{
    VARIANT child{};
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

// The two ends of the list are pinned by number: the application button is child 1 and the caption
// buttons close the list, so with a count of 6 caption button 0 is child 4 and caption button 2 is
// child 6. The active category and the tabs group only have to be somewhere in it.
TEST(KTRibbonBarAccessibility, TheChildrenInTheirOrder)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    const int count = bar.GetAccChildCount();
    ASSERT_GE(count, 6);
    EXPECT_EQ(bar.GetAccChild(1), &host.mainButton);
    EXPECT_EQ(bar.GetAccChild(count - 2), &bar.GetCaptionButton(0));
    EXPECT_EQ(bar.GetAccChild(count), &bar.GetCaptionButton(2));
    bool hasCategory = false, hasTabs = false;
    // The flags are or-ed, so a match found early is not lost to the children that follow it.
    for (int i = 1; i <= count; ++i) {
        hasCategory |= bar.GetAccChild(i) == bar.GetActiveCategory();
        hasTabs |= bar.GetAccChild(i) == &bar.GetTabsGroup();
    }
    EXPECT_TRUE(hasCategory);
    EXPECT_TRUE(hasTabs);
    // Child numbers start at 1, so 0 and count + 1 are the nearest numbers outside the list on
    // either side.
    EXPECT_EQ(bar.GetAccChild(0), nullptr);
    EXPECT_EQ(bar.GetAccChild(count + 1), nullptr);
    // This hit test takes a point in the bar's own coordinates, the same ones the elements'
    // rectangles use. The IAccessible accHitTest used on categories and panels further down takes
    // screen coordinates.
    EXPECT_EQ(bar.AccHitTest(bar.GetCaptionButton(2).GetRect().CenterPoint()), &bar.GetCaptionButton(2));

    long reported = 0;
    EXPECT_EQ(bar.get_accChildCount(&reported), S_OK);
    EXPECT_EQ(reported, count);
    VARIANT role{};
    EXPECT_EQ(bar.get_accRole(Child(0), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_TOOLBAR);
    BSTR name = nullptr;
    // The name is a BSTR handed over to the caller, hence the SysFreeString below. The assertion
    // stops the test before a missing name would be read.
    ASSERT_EQ(bar.get_accName(Child(1), &name), S_OK);
    EXPECT_TRUE(std::u16string(name) == u"Application menu");
    ::SysFreeString(name);
    EXPECT_EQ(bar.get_accRole(Child(1), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_BUTTONDROPDOWNGRID);
}

TEST(KTRibbonBarAccessibility, ChildIdsOutsideTheListAnswerNothing)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    // Kept as long so that all the ids in the loop's braced list below have one type; a mix of int
    // and long would not compile there.
    const long count = bar.GetAccChildCount();
    IDispatch* object = nullptr;
    EXPECT_EQ(bar.get_accChild(Child(count + 1), &object), S_FALSE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(bar.get_accChild(Child(500001), &object), S_FALSE);
    VARIANT text{};
    // Here the variant's type is wrong rather than its number, which is why the answer differs
    // from the S_FALSE of an id that is merely out of range.
    text.vt = VT_BSTR;
    EXPECT_EQ(bar.get_accChild(text, &object), E_INVALIDARG);
    // Ids just past the list, well past it, in the high range (500001 and 500999) and below zero.
    // Each must leave the name null and make FillAccessibleData fail.
    for (const long id : {count + 1, count + 50, 500001L, 500000L + 999L, -3L}) {
        SCOPED_TRACE(id);
        BSTR name = nullptr;
        EXPECT_EQ(bar.get_accName(Child(id), &name), S_FALSE);
        EXPECT_EQ(name, nullptr);
        EXPECT_FALSE(bar.FillAccessibleData(id));
    }
    // A large id is the focused child's only.
    ASSERT_TRUE(bar.GetActiveCategory() != nullptr);
    CKTRibbonElementArray visible;
    bar.GetVisibleElements(visible);
    // NotifyAccFocus returns the id under which the element is announced as focused. Once that id
    // is stored as the bar's focused child, FillAccessibleData accepts it although it is not a
    // position in the list.
    const int focused = bar.NotifyAccFocus(visible.front());
    bar.m_nFocusedAccChild = focused;
    EXPECT_TRUE(bar.FillAccessibleData(focused));
    VARIANT end{};
    // Stepping on from the last child ends there without wrapping round. Stepping back from count
    // + 3 is refused too: the start id itself must be in the list, and it is not pulled back to
    // the last child.
    EXPECT_EQ(bar.accNavigate(NAVDIR_NEXT, Child(count), &end), S_FALSE);
    EXPECT_EQ(bar.accNavigate(NAVDIR_PREVIOUS, Child(count + 3), &end), S_FALSE);
    EXPECT_EQ(bar.accNavigate(NAVDIR_FIRSTCHILD, Child(0), &end), S_OK);
    EXPECT_EQ(end.lVal, 1);
    EXPECT_EQ(bar.accNavigate(NAVDIR_LASTCHILD, Child(0), &end), S_OK);
    EXPECT_EQ(end.lVal, count);
}

// The shown flag is set directly, without opening a backstage. The close button is given the
// active tab's rectangle, so that one point lies on both and the flag alone decides which of them
// is hit.
TEST(KTRibbonBarAccessibility, OverTheBackstageTheCloseButtonIsTheOnlyChild)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    CKTRibbonTab* tab = bar.GetActiveCategory()->GetTab();
    CKTRibbonBackstageCloseButton& close = bar.GetBackstageCloseButton();
    const CRect closeBefore = close.GetRect();
    close.SetRect(tab->GetRect());
    const CPoint point = tab->GetRect().CenterPoint();
    bar.m_bBackstageShown = TRUE;
    EXPECT_EQ(bar.GetAccChildCount(), 1);
    EXPECT_EQ(bar.GetAccChild(1), &close);
    EXPECT_EQ(bar.GetAccChild(2), nullptr);
    EXPECT_EQ(bar.AccHitTest(point), &close);
    // The same caption button is found by this hit test in normal mode; with the backstage shown
    // it is no longer a child, so the point over it hits nothing.
    EXPECT_EQ(bar.AccHitTest(bar.GetCaptionButton(2).GetRect().CenterPoint()), nullptr);
    EXPECT_EQ(bar.HitTest(point), &close);
    bar.m_bBackstageShown = FALSE;
    close.SetRect(closeBefore);
    // With the flag cleared the two hit tests differ in depth: the accessible one stops at the
    // bar's direct child, the tabs group, while the ordinary one goes down to the tab itself.
    EXPECT_EQ(bar.AccHitTest(point), &bar.GetTabsGroup());
    EXPECT_EQ(bar.HitTest(point), tab);
}

// The accessible interface of an object, as navigation hands it out.
IDispatch* Dispatch(CCmdTarget* target)
{
    // Stays null if the object does not offer IAccessible. The result can be returned as it is
    // because IAccessible derives from IDispatch, and the tests compare it by address.
    IAccessible* accessible = nullptr;
    target->ExternalQueryInterface(&IID_IAccessible, reinterpret_cast<void**>(&accessible));
    return accessible;
}

// Where a navigation ends: a child number, an object, or nothing (-1).
struct Reached {
    // The three outcomes stay distinct: child 2 is {2, null}, an object is {0, pointer} and no
    // result is the default {-1, null}.
    long id = -1;
    IDispatch* object = nullptr;
    bool operator==(const Reached& other) const { return id == other.id && object == other.object; }
};

// Runs one accNavigate step and folds its answer into a Reached. Every result other than S_OK
// counts as nothing, so S_FALSE and error codes look the same here; tests that care about the
// exact code call accNavigate directly.
Reached Navigate(CKTBaseAccessibleObject& from, long direction, long start)
{
    VARIANT end;
    ::VariantInit(&end);
    if (from.accNavigate(direction, Child(start), &end) != S_OK) return {};
    if (end.vt == VT_DISPATCH) return {0, end.pdispVal};
    return {end.lVal, nullptr};
}

// Two categories added under the same context id, 7, share one caption, so the caption has two
// children: Format's tab is 1 and Arrange's is 2.
TEST(KTRibbonBarAccessibility, AContextCaptionHoldsItsTabsAndLeadsToItsNeighbours)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    CKTRibbonCategory* format = bar.AddContextCategory("Format", "Picture", 7, 2, 0, 0);
    CKTRibbonCategory* arrange = bar.AddContextCategory("Arrange", "Picture", 7, 2, 0, 0);
    bar.ShowContextCategories(7, TRUE);
    bar.RecalcLayout();
    CKTRibbonContextCaption* caption = bar.FindContextCaption(7);
    ASSERT_NE(caption, nullptr);

    CKTAccessibilityData data;
    caption->FillAccessibilityData(&bar, data);
    EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_PUSHBUTTON);
    long count = 0;
    EXPECT_EQ(caption->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    IDispatch* child = nullptr;
    EXPECT_EQ(caption->get_accChild(Child(2), &child), S_OK);
    EXPECT_EQ(child, Dispatch(arrange->GetTab()));
    // The pointer still holds Arrange's tab from the call before, so the null checked next shows
    // that a refused id clears the output.
    EXPECT_EQ(caption->get_accChild(Child(3), &child), S_FALSE);
    EXPECT_EQ(child, nullptr);
    IDispatch* parent = nullptr;
    EXPECT_EQ(caption->get_accParent(&parent), S_OK);
    ASSERT_NE(parent, nullptr);
    // get_accParent hands out a counted reference, which is given back here.
    parent->Release();

    // Start 0 asks from the caption itself, 1 and 2 from its tabs. Next and right behave alike, as
    // do previous and left. A step off either end leaves the caption for the neighbouring object
    // in the bar, while an id that is no tab, or a vertical direction, leads nowhere.
    const struct {
        const char* what;
        long direction, start;
        Reached reached;
    } cases[] = {
        {"first child", NAVDIR_FIRSTCHILD, 0, {1, nullptr}},
        {"last child", NAVDIR_LASTCHILD, 0, {2, nullptr}},
        {"next tab", NAVDIR_NEXT, 1, {2, nullptr}},
        {"previous tab", NAVDIR_LEFT, 2, {1, nullptr}},
        {"past the last: the tabs group", NAVDIR_RIGHT, 2, {0, Dispatch(&bar.GetTabsGroup())}},
        // The application adds nothing to the quick access toolbar.
        {"before the first: the application button", NAVDIR_PREVIOUS, 1, {0, Dispatch(&host.mainButton)}},
        {"an id past the tabs", NAVDIR_NEXT, 3, {}},
        {"up", NAVDIR_UP, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Navigate(*caption, c.direction, c.start) == c.reached);
    }
    // With one command in the quick access toolbar, the same step back from the first tab ends at
    // the toolbar instead of the application button.
    bar.SetQuickAccessCommands({ribbon_fixture::kPreferences});
    EXPECT_TRUE(Navigate(*caption, NAVDIR_PREVIOUS, 1) == (Reached{0, Dispatch(bar.GetQuickAccessToolbar())}));

    // The default action: the k-th tab's (0: the first).
    EXPECT_EQ(caption->accDoDefaultAction(Child(2)), S_OK);
    // Arrange is activated first, so that the next action, on 0, has to change the active category
    // visibly to Format.
    EXPECT_EQ(bar.GetActiveCategory(), arrange);
    EXPECT_EQ(caption->accDoDefaultAction(Child(0)), S_OK);
    EXPECT_EQ(bar.GetActiveCategory(), format);
    EXPECT_EQ(caption->accDoDefaultAction(Child(3)), E_INVALIDARG);
    // Each index is looked up just before its removal, because removing one category can shift the
    // others. With no tab left, even 0 has no first tab to act on, and the answer is S_FALSE
    // rather than E_INVALIDARG.
    bar.RemoveCategory(bar.GetCategoryIndex(arrange));
    bar.RemoveCategory(bar.GetCategoryIndex(format));
    EXPECT_EQ(caption->accDoDefaultAction(Child(0)), S_FALSE);
}

TEST(KTRibbonBarAccessibility, TheApplicationButtonLeadsToTheToolbarOnlyWhenItHasElements)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    // The fresh host's toolbar has no elements, so the button has no next neighbour. One command
    // is enough to make the toolbar that neighbour.
    EXPECT_TRUE(Navigate(host.mainButton, NAVDIR_NEXT, 0) == Reached{});
    bar.SetQuickAccessCommands({ribbon_fixture::kPreferences});
    const Reached toolbar{0, Dispatch(bar.GetQuickAccessToolbar())};
    EXPECT_TRUE(Navigate(host.mainButton, NAVDIR_NEXT, 0) == toolbar);
    EXPECT_TRUE(Navigate(host.mainButton, NAVDIR_RIGHT, 0) == toolbar);
}

// Both buttons are given the same parent category, so the bar's placement value alone (1 on a
// category, 0 in the tab row) accounts for the different parents.
TEST(KTRibbonBarAccessibility, TheMinimiseButtonsParentFollowsItsPlace)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    // On a category: the category.
    bar.m_nMinimizeButtonPlacement = 1;
    CKTRibbonMinimizeButton onCategory(&bar);
    onCategory.SetParentCategory(bar.GetActiveCategory());
    IDispatch* parent = nullptr;
    EXPECT_EQ(onCategory.get_accParent(&parent), S_OK);
    EXPECT_EQ(parent, Dispatch(bar.GetActiveCategory()));
    // In the tab row: the element's own answer, not the category.
    bar.m_nMinimizeButtonPlacement = 0;
    CKTRibbonMinimizeButton inRow(&bar);
    inRow.SetParentCategory(bar.GetActiveCategory());
    // Cleared because the call's result is not checked: if it wrote nothing, the category left
    // over from the first button would fail the comparison below.
    parent = nullptr;
    inRow.get_accParent(&parent);
    EXPECT_NE(parent, Dispatch(bar.GetActiveCategory()));
}

// The four panels come first and the two scroll buttons after them, six children in all: child 2
// is panel index 1, child 5 the scroll button asked for with TRUE, and 7 is out of range.
TEST(KTRibbonBarAccessibility, ACategoryIsAGroupOfItsPanelsAndScrollButtons)
{
    namespace rf = ribbon_fixture;
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    CKTRibbonCategory* home = bar.GetActiveCategory();
    const int panels = home->GetPanelCount();
    ASSERT_EQ(panels, 4);
    long count = 0;
    EXPECT_EQ(home->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, panels + 2);
    home->FillAccessibleDataForChild(0);
    EXPECT_EQ(std::string(home->m_AccData.m_strAccName), "Home");
    EXPECT_EQ(std::string(home->m_AccData.m_strDescription), "Group");
    EXPECT_EQ(home->m_AccData.m_nAccRole, ROLE_SYSTEM_TOOLBAR);
    // Elements keep their rectangles in the bar's client coordinates, while accessible locations
    // are in screen coordinates, so the expected rectangle is converted first.
    CRect screen = home->GetRect();
    bar.ClientToScreen(screen);
    EXPECT_EQ(home->m_AccData.m_rectAccLocation, screen);
    IDispatch* child = nullptr;
    EXPECT_EQ(home->get_accChild(Child(2), &child), S_OK);
    EXPECT_EQ(child, Dispatch(home->GetPanel(1)));
    EXPECT_EQ(home->get_accChild(Child(panels + 1), &child), S_OK);
    EXPECT_EQ(child, Dispatch(&home->GetScrollButton(TRUE)));
    EXPECT_EQ(home->get_accChild(Child(panels + 3), &child), E_INVALIDARG);
    IDispatch* parent = nullptr;
    EXPECT_EQ(home->get_accParent(&parent), S_OK);
    ASSERT_NE(parent, nullptr);
    parent->Release();

    CKTRibbonButtonsGroup& row = bar.GetTabRowGroup();
    // The table below reads the row's last button at index count - 1, which needs at least one.
    ASSERT_GT(row.GetCount(), 0);
    // From the category itself (start 0) the only neighbour is the last button of the tab row;
    // from a child, steps move among the panels. The scroll buttons are counted as children but
    // navigation does not reach them: the last child is 4, not 6, and nothing follows panel 4.
    const struct {
        const char* what;
        long direction, start;
        Reached reached;
    } cases[] = {
        {"first child", NAVDIR_FIRSTCHILD, 0, {1, nullptr}},
        {"last child: the last panel", NAVDIR_LASTCHILD, 0, {panels, nullptr}},
        {"back to the tab row", NAVDIR_PREVIOUS, 0, {0, Dispatch(row.GetButton(row.GetCount() - 1))}},
        {"nothing after the category", NAVDIR_NEXT, 0, {}},
        {"next panel", NAVDIR_RIGHT, 1, {2, nullptr}},
        {"not past the panels", NAVDIR_NEXT, panels, {}},
        {"previous panel", NAVDIR_LEFT, 2, {1, nullptr}},
        {"nothing before the first", NAVDIR_PREVIOUS, 1, {}},
        {"down", NAVDIR_DOWN, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Navigate(*home, c.direction, c.start) == c.reached);
    }

    // A point on the Inputs panel hits it; a point off every panel the category.
    CKTRibbonPanel* inputs = home->GetPanel(rf::kInputsPanel);
    const POINT onInputs = host.CenterOf(inputs->GetRect());
    VARIANT hit;
    EXPECT_EQ(home->accHitTest(onInputs.x, onInputs.y, &hit), S_OK);
    // The variant's type must be known before pdispVal is read, since it shares its storage with
    // lVal.
    ASSERT_EQ(hit.vt, VT_DISPATCH);
    EXPECT_EQ(hit.pdispVal, Dispatch(inputs));
    // Two pixels in from the bottom right corner is still inside the category but past its panels.
    // The answer is then the number 0, the category itself.
    const POINT away = host.ScreenPoint(CPoint(home->GetRect().right - 2, home->GetRect().bottom - 2));
    EXPECT_EQ(home->accHitTest(away.x, away.y, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 0);
}

// Unlike a category, which answers a hit with the panel's object, a panel reports its elements by
// number: the element at index 2 is child 3.
TEST(KTRibbonBarAccessibility, APanelIsAGroupOfItsShownElements)
{
    namespace rf = ribbon_fixture;
    RibbonFrameHost host;
    CKTRibbonCategory* home = host.bar->GetActiveCategory();
    CKTRibbonPanel* window = home->GetPanel(rf::kWindowPanel);
    long count = 0;
    EXPECT_EQ(window->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 3);
    window->FillAccessibleDataForChild(0);
    EXPECT_EQ(window->m_AccData.m_nAccRole, ROLE_SYSTEM_TOOLBAR);
    EXPECT_EQ(std::string(window->m_AccData.m_strAccValue), "Group");
    EXPECT_EQ(std::string(window->m_AccData.m_strAccName), std::string(window->GetName()));
    window->FillAccessibleDataForChild(2);
    EXPECT_EQ(std::string(window->m_AccData.m_strAccName), "Outputs");
    // The name still holds "Outputs" from child 2, so an empty one shows that an id past the three
    // elements resets the data instead of leaving the old values.
    window->FillAccessibleDataForChild(4);
    EXPECT_TRUE(window->m_AccData.m_strAccName.IsEmpty());

    long left = 0, top = 0, width = 0, height = 0;
    EXPECT_EQ(window->accLocation(&left, &top, &width, &height, Child(1)), S_OK);
    CRect first = window->GetElement(0)->GetRect();
    host.bar->ClientToScreen(first);
    // accLocation answers with a width and a height, so right and bottom are added up before
    // comparing.
    EXPECT_EQ(CRect(left, top, left + width, top + height), first);

    const POINT onLog = host.CenterOf(window->GetElement(2)->GetRect());
    VARIANT hit;
    EXPECT_EQ(window->accHitTest(onLog.x, onLog.y, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 3);

    // From the panel itself, next and previous move between panels, and this one is the category's
    // first. From an element they stay inside the panel and stop at the third.
    EXPECT_TRUE(Navigate(*window, NAVDIR_NEXT, 0) == (Reached{0, Dispatch(home->GetPanel(1))}));
    EXPECT_TRUE(Navigate(*window, NAVDIR_PREVIOUS, 0) == Reached{});
    EXPECT_TRUE(Navigate(*window, NAVDIR_NEXT, 2) == (Reached{3, nullptr}));
    EXPECT_TRUE(Navigate(*window, NAVDIR_NEXT, 3) == Reached{});
    EXPECT_TRUE(Navigate(*window, NAVDIR_LASTCHILD, 0) == (Reached{3, nullptr}));
    IDispatch* parent = nullptr;
    EXPECT_EQ(window->get_accParent(&parent), S_OK);
    EXPECT_EQ(parent, Dispatch(home));

    // The default action runs the element's command; the panel itself has none.
    EXPECT_EQ(window->accDoDefaultAction(Child(0)), S_FALSE);
    EXPECT_EQ(window->accDoDefaultAction(Child(4)), E_INVALIDARG);
    EXPECT_EQ(window->accDoDefaultAction(Child(2)), S_OK);
    // The messages are pumped before the recorded commands are read. Exactly one entry also shows
    // that the two refused actions ran nothing.
    RibbonFrameHost::Pump();
    EXPECT_EQ(host.frame->commands, std::vector<UINT>{rf::kOutputsPane});
}

TEST(KTRibbonBarAccessibility, APanelsDefaultButtonIsItsGroupOrADropDownAndTheLauncherOpensADialog)
{
    namespace rf = ribbon_fixture;
    RibbonFrameHost host;
    CKTRibbonPanel* inputs = host.bar->GetActiveCategory()->GetPanel(rf::kInputsPanel);
    CKTRibbonDefaultPanelButton* button = inputs->GetDefaultButton();
    // An empty rectangle marks a panel laid out in full. Its default button then speaks for the
    // whole panel, with the panel's rectangle as its location and no state bits set.
    ASSERT_TRUE(button->GetRect().IsRectEmpty()) << "shown in full";
    CKTAccessibilityData data;
    button->FillAccessibilityData(host.bar.get(), data);
    EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_TOOLBAR);
    EXPECT_EQ(std::string(data.m_strAccValue), "group");
    EXPECT_EQ(data.m_bAccState, 0);
    CRect screen = inputs->GetRect();
    host.bar->ClientToScreen(screen);
    EXPECT_EQ(data.m_rectAccLocation, screen);

    // Collapsed: a drop-down grid that opens the panel, pressed while open.
    button->SetRect(CRect(10, 10, 60, 90));
    button->FillAccessibilityData(host.bar.get(), data);
    EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_BUTTONDROPDOWNGRID);
    EXPECT_NE(data.m_bAccState & STATE_SYSTEM_HASPOPUP, 0);
    EXPECT_EQ(data.m_bAccState & STATE_SYSTEM_PRESSED, 0);
    EXPECT_EQ(std::string(data.m_strAccDefAction), "Open");
    // Only the flag is set and no panel is opened; it turns both the pressed state and the
    // action's name, from "Open" to "Close".
    button->m_bIsDroppedDown = TRUE;
    button->FillAccessibilityData(host.bar.get(), data);
    EXPECT_NE(data.m_bAccState & STATE_SYSTEM_PRESSED, 0);
    EXPECT_EQ(std::string(data.m_strAccDefAction), "Close");
    button->m_bIsDroppedDown = FALSE;
    button->SetRect(CRect());

    inputs->GetLaunchButton()->FillAccessibilityData(host.bar.get(), data);
    EXPECT_NE(data.m_bAccState & STATE_SYSTEM_HASPOPUP, 0);
}

// The first point, (110, 108), lies inside the rectangle and (10, 10) outside it. The second
// button gets the same rectangle and the same first point, so only the placement value can keep it
// from being highlighted.
TEST(KTRibbonBarAccessibility, AMinimiseButtonOnACategoryFollowsTheMouseItself)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    bar.m_nMinimizeButtonPlacement = 1;
    CKTRibbonMinimizeButton button(&bar);
    button.SetRect(CRect(100, 100, 124, 116));
    button.OnMouseMove(CPoint(110, 108));
    EXPECT_TRUE(button.IsHighlighted());
    button.OnMouseMove(CPoint(10, 10));
    EXPECT_FALSE(button.IsHighlighted());
    // In the tab row the row's own tracking decides.
    bar.m_nMinimizeButtonPlacement = 0;
    CKTRibbonMinimizeButton inRow(&bar);
    inRow.SetRect(CRect(100, 100, 124, 116));
    inRow.OnMouseMove(CPoint(110, 108));
    EXPECT_FALSE(inRow.IsHighlighted());
}

}  // namespace
