// The quick access toolbar on the application's ribbon: copies of commands,
// the default state, key tips, the overflow's customise button, removing
// the copies of removed elements, and a list applied to a toolbar that was
// never given commands.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/toolkit/ribbon/AppRibbon.h"
#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonCmdUI.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"

namespace {

namespace rf = ribbon_fixture;
using ribbon_fixture::AppRibbon;
using ribbon_fixture::BuildAppRibbon;
using ribbon_fixture::RibbonHost;

// Reads what the toolbar holds now, in order, as command IDs. A separator comes back as 0, and the
// customise button at the end is left out, so a toolbar of two commands gives two IDs although
// GetCount() says three.
std::vector<UINT> Ids(const CKTRibbonQuickAccessToolbar& toolbar)
{
    std::vector<UINT> ids;
    toolbar.GetElementCommandIDs(ids);
    return ids;
}

TEST(KTRibbonQuickAccessToolbar, CommandsAreCopiesWithSeparatorsAndUnknownIdsSkipped)
{
    RibbonHost host;
    const AppRibbon app = BuildAppRibbon(host.bar);
    CKTRibbonQuickAccessToolbar* toolbar = host.bar.GetQuickAccessToolbar();
    // No element of the ribbon has the ID 4242, so it is dropped. The 0 becomes a separator, and
    // the second kAddInput is kept as an item of its own. Five items remain, and the customise
    // button brings the count below to 6.
    host.bar.SetQuickAccessCommands({rf::kAddInput, 0, 4242, rf::kLogin, rf::kAddInput, rf::kInputsPane});
    EXPECT_EQ(Ids(*toolbar), std::vector<UINT>({rf::kAddInput, 0, rf::kLogin, rf::kAddInput, rf::kInputsPane}));
    ASSERT_EQ(toolbar->GetCount(), 6);
    // The loop ends at GetCommandCount(), not GetCount(), because the customise button has no
    // counterpart in the home category to compare with.
    for (int i = 0; i < toolbar->GetCommandCount(); ++i) {
        CKTBaseRibbonElement* item = toolbar->GetButton(i);
        EXPECT_EQ(item->GetParentWnd(), &host.bar) << i;
        EXPECT_TRUE(item->IsOnQAT()) << i;
        // A separator has no command ID to look up, so only its parent and its toolbar flag are
        // checked.
        if (item->IsSeparator()) continue;
        // The two checks belong together: the item is a different object from the ribbon's
        // element, yet GetOriginal() leads back to exactly that element.
        EXPECT_NE(item, app.home->FindElementByID(item->GetID())) << i;
        EXPECT_EQ(item->GetOriginal(), app.home->FindElementByID(item->GetID())) << i;
    }
    EXPECT_NE(toolbar->GetButton(0), toolbar->GetButton(3));
    // A check box's copy is a check box.
    EXPECT_STREQ(toolbar->GetButton(4)->GetRuntimeClass()->m_lpszClassName, "CKTRibbonCheckBox");
    EXPECT_TRUE(CKTRibbonQuickAccessToolbar::IsQuickAccessCustomizeButton(toolbar->GetButton(5)));
    EXPECT_STREQ(toolbar->GetButton(5)->GetToolTipText(), "Customize Quick Access Toolbar");
    EXPECT_TRUE(toolbar->HasCommand(rf::kLogin));
    EXPECT_FALSE(toolbar->HasCommand(rf::kLogout));
}

TEST(KTRibbonQuickAccessToolbar, TheFirstListBecomesTheDefaultState)
{
    RibbonHost host;
    BuildAppRibbon(host.bar);
    CKTRibbonQuickAccessToolbar* toolbar = host.bar.GetQuickAccessToolbar();
    host.bar.SetQuickAccessCommands({rf::kAddInput, 0, 4242, rf::kLogin});
    std::vector<UINT> defaults;
    toolbar->GetCommandIDs(defaults);
    // GetCommandIDs() reports the remembered default list, not the present content, and leaves out
    // separators: {kAddInput, 0, 4242, kLogin} gives {kAddInput, kLogin}.
    EXPECT_EQ(defaults, std::vector<UINT>({rf::kAddInput, rf::kLogin}));
    toolbar->ReplaceCommands({rf::kLogout});
    // The vector still holds the two IDs of the first call, so the comparison also shows that
    // GetCommandIDs() replaces its content instead of appending to it.
    toolbar->GetCommandIDs(defaults);
    EXPECT_EQ(defaults, std::vector<UINT>({rf::kAddInput, rf::kLogin}));
    EXPECT_EQ(Ids(*toolbar), std::vector<UINT>({rf::kLogout}));
    // The customise button survives the replacement.
    EXPECT_TRUE(CKTRibbonQuickAccessToolbar::IsQuickAccessCustomizeButton(toolbar->GetButton(1)));
}

// Key tips follow the position. The first nine commands get one digit, the next nine a 0 and a
// digit counting down, so command 10 gets "09" and command 18 gets "01". Commands 19 to 44 take
// the 26 letters, "0a" to "0z". The 45th finds no tip left and stays on the toolbar with an empty
// one.
TEST(KTRibbonQuickAccessToolbar, KeyTipsCountUpThenDownThenThroughTheLetters)
{
    RibbonHost host;
    CKTRibbonCategory* category = host.bar.AddCategory("Many", 0, 0);
    CKTRibbonPanel* panel = category->AddPanel("P", nullptr);
    std::vector<UINT> ids;
    // The IDs 5000 to 5044 make 45 commands, one more than the 9 + 9 + 26 = 44 tips that can be
    // given.
    for (UINT id = 5000; id < 5045; ++id) {
        panel->Add(new CKTRibbonButton(id, "b"));
        ids.push_back(id);
    }
    // Without a layout: nothing is left out yet, so the customise button has no tip.
    host.bar.SetQuickAccessCommands(ids, FALSE);
    const CKTRibbonQuickAccessToolbar* toolbar = host.bar.GetQuickAccessToolbar();
    const struct {
        int command;  // 1-based
        const char* keys;
    } cases[] = {{1, "1"}, {9, "9"}, {10, "09"}, {18, "01"}, {19, "0a"}, {44, "0z"}, {45, ""}};
    for (const auto& c : cases) EXPECT_STREQ(toolbar->GetButton(c.command - 1)->GetKeys(), c.keys) << c.command;
    EXPECT_STREQ(toolbar->GetCustomizeButton()->GetKeys(), "");
}

TEST(KTRibbonQuickAccessToolbar, CommandsWithoutRoomGoToTheOverflow)
{
    RibbonHost host;
    BuildAppRibbon(host.bar);
    host.bar.SetQuickAccessCommands({rf::kAddInput, rf::kDeleteInput, rf::kLogin});
    CKTRibbonQuickAccessToolbar* toolbar = host.bar.GetQuickAccessToolbar();
    CKTRibbonQuickAccessCustomizeButton* button = toolbar->GetCustomizeButton();
    ASSERT_NE(button, nullptr);
    CClientDC dc(&host.bar);
    // The width is measured because it depends on the font. The cases below work from it: the full
    // width holds all three commands, and ten pixels less leaves no room for the last.
    CSize size = toolbar->GetRegularSize(&dc);
    size.cx += 2;  // the row starts two pixels in
    // Here hidden counts commands only. The glyph depends on the overflow and on the reading
    // direction: 29 with nothing left out, 31 with an overflow, 25 for the same overflow from
    // right to left. The key tip "00" is there only while there is an overflow to open.
    const struct {
        const char* name;
        int width;
        BOOL rightToLeft;
        int hidden, glyph;
        const char* keys;
        const char* tip;
    } cases[] = {
        {"everything fits", size.cx, FALSE, 0, 29, "", "Customize Quick Access Toolbar"},
        {"one has no room", size.cx - 10, FALSE, 1, 31, "00", "More Buttons"},
        {"right to left", size.cx - 10, TRUE, 1, 25, "00", "More Buttons"},
    };
    for (const auto& c : cases) {
        // The reading direction is a global flag, so each case sets it before the layout, and it
        // is put back after the loop; otherwise later tests would run from right to left.
        KTGetGlobalData().bIsRTL = c.rightToLeft;
        toolbar->SetRect(CRect(CPoint(0, 0), CSize(c.width, size.cy)));
        // SetRect() only gives the room. UpdateAfterLayout() then decides which commands fit and
        // brings the customise button's list, glyph, key tip and tooltip into line, so the checks
        // have to come after both.
        toolbar->UpdateAfterLayout(&dc);
        const auto& hidden = button->GetHiddenElements();
        // The overflow list ends with a customise button of its own.
        EXPECT_EQ(int(hidden.size()), c.hidden == 0 ? 0 : c.hidden + 1) << c.name;
        if (c.hidden > 0) {
            // The list refers to the toolbar's own items, not to further copies: its first entry
            // is the very object at index 2, kLogin, the last command of the row.
            EXPECT_EQ(hidden.front(), toolbar->GetButton(2)) << c.name;
            EXPECT_EQ(hidden.back(), button) << c.name;
        }
        EXPECT_EQ(button->GetGlyph(), c.glyph) << c.name;
        EXPECT_STREQ(button->GetKeys(), c.keys) << c.name;
        EXPECT_STREQ(button->GetToolTipText(), c.tip) << c.name;
        EXPECT_FALSE(button->GetRect().IsRectEmpty()) << c.name;
        // The commands end where the button began before it moved towards the toolbar's end.
        EXPECT_LE(toolbar->GetCommandsRect().right, button->GetRect().left) << c.name;
        EXPECT_LE(button->GetRect().right, toolbar->GetRect().right) << c.name;
    }
    KTGetGlobalData().bIsRTL = FALSE;
}

TEST(KTRibbonQuickAccessToolbar, RemovingACategoryRemovesExactlyItsCopies)
{
    RibbonHost host;
    const AppRibbon app = BuildAppRibbon(host.bar);
    CKTRibbonCategory* other = host.bar.AddCategory("Other", 0, 0);
    other->AddPanel("P", nullptr)->Add(new CKTRibbonButton(4711, "Other"));
    host.bar.SetQuickAccessCommands({rf::kAddInput, 4711, rf::kLogin, rf::kAddInput, rf::kExit});
    CKTRibbonQuickAccessToolbar* toolbar = host.bar.GetQuickAccessToolbar();
    // The result is the number of copies removed: kAddInput twice and kLogin once. 4711 comes from
    // the other category and kExit is not part of the home category, so both stay, and a second
    // call finds nothing more to remove.
    EXPECT_EQ(toolbar->RemoveCategoryCommands(app.home), 3);
    EXPECT_EQ(Ids(*toolbar), std::vector<UINT>({4711, rf::kExit}));
    EXPECT_EQ(toolbar->RemoveCategoryCommands(app.home), 0);
    // Removing the category from the bar clears its copies from the toolbar without a call to
    // RemoveCategoryCommands().
    ASSERT_TRUE(host.bar.RemoveCategory(host.bar.GetCategoryIndex(other)));
    EXPECT_EQ(Ids(*toolbar), std::vector<UINT>({rf::kExit}));
    // Key tips are given out again after a removal: kExit was fifth in the list and is now first,
    // so its tip is "1".
    EXPECT_STREQ(toolbar->GetButton(0)->GetKeys(), "1");
}

TEST(KTRibbonQuickAccessToolbar, RemovedPanelsAndElementsLeaveNoCopyBehind)
{
    RibbonHost host;
    const AppRibbon app = BuildAppRibbon(host.bar);
    host.bar.SetQuickAccessCommands({rf::kAddInput, rf::kLogin, rf::kInputsPane, rf::kPreferences});
    CKTRibbonQuickAccessToolbar* toolbar = host.bar.GetQuickAccessToolbar();
    ASSERT_TRUE(app.home->RemovePanel(rf::kInputsPanel));
    EXPECT_EQ(Ids(*toolbar), std::vector<UINT>({rf::kLogin, rf::kInputsPane, rf::kPreferences}));
    CKTRibbonPanel* window = app.home->GetPanel(rf::kWindowPanel);
    ASSERT_TRUE(window->RemoveElement(0));
    EXPECT_EQ(Ids(*toolbar), std::vector<UINT>({rf::kLogin, rf::kPreferences}));
    // A panel taken out but kept leaves its copies.
    CKTRibbonPanel* tools = app.home->GetPanel(1);
    ASSERT_TRUE(app.home->RemovePanel(1, FALSE));
    EXPECT_EQ(Ids(*toolbar), std::vector<UINT>({rf::kLogin, rf::kPreferences}));
    app.home->InsertPanel(tools);
    // What is left runs and updates without touching anything deleted.
    host.bar.OnUpdateCmdUI(host.frame, TRUE);
    EXPECT_TRUE(toolbar->GetButton(0)->ExecuteCommand(FALSE));
    // ExecuteCommand() on the copy reaches the frame with the ribbon command's ID, and the frame
    // has it without the message queue being run in between.
    EXPECT_EQ(host.frame->commands, std::vector<UINT>({rf::kLogin}));
}

TEST(KTRibbonQuickAccessToolbar, AToolbarNeverGivenCommandsTakesARestoredList)
{
    RibbonHost host;
    BuildAppRibbon(host.bar);
    CKTRibbonQuickAccessToolbar* toolbar = host.bar.GetQuickAccessToolbar();
    ASSERT_EQ(toolbar->GetCount(), 0);
    // The toolbar starts with no items at all, not even a customise button. SetCommands() has to
    // create that button as well as the copies, and it is given the bar because the copies need it
    // as their parent.
    toolbar->SetCommands(&host.bar, {rf::kStartProcessor, rf::kStopProcessor}, nullptr);
    EXPECT_EQ(Ids(*toolbar), std::vector<UINT>({rf::kStartProcessor, rf::kStopProcessor}));
    ASSERT_NE(toolbar->GetCustomizeButton(), nullptr);
    EXPECT_STREQ(toolbar->GetCustomizeButton()->GetToolTipText(), "Customize Quick Access Toolbar");

    // The customisation page's list, applied to a fresh toolbar.
    CKTRibbonBar other;
    BuildAppRibbon(other);
    // ReplaceCommands() must also work as the first call on a toolbar, on a bar that was not set
    // up through RibbonHost. The parent check shows that the copy belongs to this bar and not to
    // the host's.
    other.GetQuickAccessToolbar()->ReplaceCommands({rf::kLogin});
    EXPECT_EQ(Ids(*other.GetQuickAccessToolbar()), std::vector<UINT>({rf::kLogin}));
    EXPECT_EQ(other.GetQuickAccessToolbar()->GetButton(0)->GetParentWnd(), &other);
}

TEST(KTRibbonQuickAccessToolbar, AddAndRemoveSingleCommands)
{
    RibbonHost host;
    const AppRibbon app = BuildAppRibbon(host.bar);
    host.bar.SetQuickAccessCommands({rf::kLogin});
    CKTRibbonQuickAccessToolbar* toolbar = host.bar.GetQuickAccessToolbar();
    // Without a position the copy goes after the last command, 0 puts it first, and 99 lies beyond
    // the end and is taken as the end. Starting from {kLogin}, the three calls give kAddInput,
    // kLogin, kLogout, kDeleteInput, with the customise button still behind them.
    toolbar->AddCommand(app.home->FindElementByID(rf::kLogout));
    toolbar->AddCommand(app.home->FindElementByID(rf::kAddInput), 0);
    toolbar->AddCommand(app.home->FindElementByID(rf::kDeleteInput), 99);
    EXPECT_EQ(Ids(*toolbar), std::vector<UINT>({rf::kAddInput, rf::kLogin, rf::kLogout, rf::kDeleteInput}));
    EXPECT_STREQ(toolbar->GetButton(3)->GetKeys(), "4");
    toolbar->RemoveCommand(app.home->FindElementByID(rf::kLogin));
    // kPreferences is not on the toolbar, so this call must change nothing. The removal before it
    // moved kLogout from third to second place, which is why its key tip becomes "2".
    toolbar->RemoveCommand(app.home->FindElementByID(rf::kPreferences));
    EXPECT_EQ(Ids(*toolbar), std::vector<UINT>({rf::kAddInput, rf::kLogout, rf::kDeleteInput}));
    EXPECT_STREQ(toolbar->GetButton(1)->GetKeys(), "2");
}

}  // namespace

namespace {

// Gives the target's accessible object for comparing identities only. The reference from
// ExternalQueryInterface() is released at once, so the caller owns nothing and must not use the
// pointer after the target is gone. A target without the interface gives null.
IUnknown* AccessibleObjectOf(CCmdTarget* target)
{
    IAccessible* accessible = nullptr;
    target->ExternalQueryInterface(&IID_IAccessible, reinterpret_cast<void**>(&accessible));
    if (accessible != nullptr) accessible->Release();
    return accessible;
}

TEST(KTRibbonQuickAccessToolbar, AccessibilityNavigatesTheVisibleCommands)
{
    RibbonHost host;
    BuildAppRibbon(host.bar);
    auto* applicationButton = new CKTRibbonButton(4001, "App");
    host.bar.SetApplicationButton(applicationButton, TRUE);
    host.bar.SetQuickAccessCommands({rf::kAddInput, rf::kLogin});
    CKTRibbonQuickAccessToolbar* toolbar = host.bar.GetQuickAccessToolbar();
    CClientDC dc(&host.bar);
    const CSize size = toolbar->GetRegularSize(&dc);
    toolbar->SetRect(CRect(CPoint(0, 0), CSize(size.cx + 2, size.cy)));
    toolbar->UpdateAfterLayout(&dc);
    long count = 0;
    ASSERT_EQ(toolbar->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 3);  // two commands and the customise button
    // Returns the child number, or -1 if the answer was not a number, together with the object, or
    // null if there was none. The object's reference is released here, so the pointer serves only
    // for comparison. The HRESULT goes to the caller's variable and is checked in a statement
    // after the call.
    const auto navigate = [toolbar](long direction, LONG from, HRESULT& result) {
        VARIANT start;
        start.vt = VT_I4;
        start.lVal = from;
        VARIANT end;
        result = toolbar->accNavigate(direction, start, &end);
        IUnknown* object = nullptr;
        if (end.vt == VT_DISPATCH) {
            object = end.pdispVal;
            end.pdispVal->Release();
        }
        return std::make_pair(end.vt == VT_I4 ? end.lVal : -1, object);
    };
    HRESULT result = S_OK;
    // Starting from the toolbar itself, navigation leaves it for its neighbours on the bar, the
    // application button before it and the tabs after it. Starting from a child, it stays among
    // the children, numbered from 1.
    EXPECT_EQ(navigate(NAVDIR_PREVIOUS, CHILDID_SELF, result).second, AccessibleObjectOf(applicationButton));
    EXPECT_EQ(navigate(NAVDIR_NEXT, CHILDID_SELF, result).second, AccessibleObjectOf(&host.bar.GetTabsGroup()));
    EXPECT_EQ(navigate(NAVDIR_NEXT, 1, result).first, 2);
    // Child 3 is the customise button, the last one, so there is no next child and the answer is
    // S_FALSE.
    EXPECT_EQ(navigate(NAVDIR_NEXT, 3, result).first, -1);
    EXPECT_EQ(result, S_FALSE);
    EXPECT_EQ(navigate(NAVDIR_LASTCHILD, CHILDID_SELF, result).first, 3);
    EXPECT_EQ(navigate(NAVDIR_UP, CHILDID_SELF, result).first, -1);
    EXPECT_EQ(result, S_FALSE);
    VARIANT bad;
    // A child is named by a VT_I4 number. Any other variant type must be refused as an argument
    // error, which is a different answer from the S_FALSE for a direction that leads nowhere.
    bad.vt = VT_BSTR;
    bad.bstrVal = nullptr;
    VARIANT end;
    EXPECT_EQ(toolbar->accNavigate(NAVDIR_NEXT, bad, &end), E_INVALIDARG);
    EXPECT_EQ(toolbar->accDoDefaultAction(bad), E_INVALIDARG);
    // The first child's default action posts its command.
    VARIANT first;
    first.vt = VT_I4;
    first.lVal = 1;
    EXPECT_EQ(toolbar->accDoDefaultAction(first), S_OK);
    RibbonHost::Pump();
    EXPECT_EQ(host.frame->commands, std::vector<UINT>({rf::kAddInput}));
    CKTAccessibilityData data;
    toolbar->FillAccessibilityData(&host.bar, data);
    EXPECT_STREQ(data.m_strAccName, "Quick Access Toolbar");
    EXPECT_EQ(data.m_nAccRole, 22);
}

TEST(KTRibbonQuickAccessToolbar, AccessibilityHitTestsLocatesAndNamesItsParent)
{
    RibbonHost host;
    BuildAppRibbon(host.bar);
    host.bar.SetQuickAccessCommands({rf::kAddInput, rf::kLogin});
    CKTRibbonQuickAccessToolbar* toolbar = host.bar.GetQuickAccessToolbar();
    CClientDC dc(&host.bar);
    const CSize size = toolbar->GetRegularSize(&dc);
    // The toolbar is placed away from the bar's corner, so a mix-up of toolbar, bar and screen
    // coordinates would show in the rectangles compared below.
    toolbar->SetRect(CRect(CPoint(4, 2), CSize(size.cx + 2, size.cy)));
    toolbar->UpdateAfterLayout(&dc);
    CKTBaseRibbonElement* login = toolbar->GetButton(1);
    ASSERT_EQ(login->GetID(), rf::kLogin);
    CKTAccessibilityData expected;
    login->FillAccessibilityData(&host.bar, expected);
    CRect screen = login->GetRect();
    host.bar.ClientToScreen(&screen);

    VARIANT hit;
    ASSERT_EQ(toolbar->accHitTest(screen.CenterPoint().x, screen.CenterPoint().y, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    // Children count from 1, so the item at index 1 is child 2. The hit test also leaves that
    // item's data in m_AccData, which is compared with what the item reports about itself.
    EXPECT_EQ(hit.lVal, 2);
    EXPECT_STREQ(toolbar->m_AccData.m_strAccName, expected.m_strAccName);
    // A point 500 pixels to the left hits no item. The call still succeeds and names the toolbar
    // itself.
    ASSERT_EQ(toolbar->accHitTest(screen.left - 500, screen.top, &hit), S_OK);
    EXPECT_EQ(hit.lVal, CHILDID_SELF);
    EXPECT_EQ(toolbar->accHitTest(0, 0, nullptr), E_INVALIDARG);

    long left = 0, top = 0, width = 0, height = 0;
    VARIANT second;
    second.vt = VT_I4;
    second.lVal = 2;
    ASSERT_EQ(toolbar->accLocation(&left, &top, &width, &height, second), S_OK);
    // accLocation() gives a width and a height, not a right and a bottom edge, so the rectangle is
    // put together before comparing.
    EXPECT_EQ(CRect(left, top, left + width, top + height), screen);
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    CRect bounds = toolbar->GetRect();
    host.bar.ClientToScreen(&bounds);
    ASSERT_EQ(toolbar->accLocation(&left, &top, &width, &height, self), S_OK);
    EXPECT_EQ(CRect(left, top, left + width, top + height), bounds);
    // There are only three children, so number 9 is answered with S_FALSE, not with an argument
    // error.
    second.lVal = 9;
    EXPECT_EQ(toolbar->accLocation(&left, &top, &width, &height, second), S_FALSE);

    IDispatch* parent = nullptr;
    ASSERT_EQ(toolbar->get_accParent(&parent), S_OK);
    ASSERT_NE(parent, nullptr);
    parent->Release();

    // Without the bar's window there is no answer.
    CKTRibbonQuickAccessToolbar alone;
    // The variable still holds the pointer released above, so the null check after this call shows
    // that get_accParent() clears its output even when it has no answer.
    EXPECT_EQ(alone.get_accParent(&parent), S_FALSE);
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(alone.accHitTest(0, 0, &hit), S_FALSE);
    EXPECT_EQ(alone.accLocation(&left, &top, &width, &height, self), S_FALSE);
}

}  // namespace
