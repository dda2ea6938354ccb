// The ribbon bar as a structure: category management (activation, keys,
// removal, context categories and their captions, the main category), the
// tab row, the print-preview category, lookups and command lists on the
// application's ribbon, and the idle command-update pass.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/gdi/UserDraw.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "tests/toolkit/ribbon/AppRibbon.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCaptionButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonCheckBox.h"
#include "toolkit/ribbon/KTRibbonCmdUI.h"
#include "toolkit/ribbon/KTRibbonContextCaption.h"
#include "toolkit/ribbon/KTRibbonMainButton.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/ribbon/KTRibbonMinimizeButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

namespace rf = ribbon_fixture;
using ribbon_fixture::AppRibbon;
using ribbon_fixture::BuildAppRibbon;
using ribbon_fixture::RibbonHost;

// A button that counts its redraws and its updates.
class CountingButton : public CKTRibbonButton {
    // The update test casts the toolbar's copy back to CountingButton, so a copy has to be of this
    // class and not of the base. The runtime class declared here is what lets an object of it be
    // made by type.
    DECLARE_DYNCREATE(CountingButton)
public:
    // Dynamic creation builds the object without arguments, so the default constructor has to
    // exist beside the one that takes an id.
    CountingButton() = default;
    CountingButton(UINT id, LPCSTR text) : CKTRibbonButton(id, text, 0, -1) {}
    int redraws = 0, updates = 0;
    // The base is left out on purpose: the call is counted and nothing is painted, so the count
    // also works for a button that stands on no bar.
    void Redraw() override { ++redraws; }
    void OnUpdateCmdUI(CKTRibbonCmdUI* cmdUI, CFrameWnd* target, BOOL disableIfNoHandler) override
    {
        // The count goes up before the base runs, so it tells how often the bar reached this
        // button, whatever the base then decides about enabling it.
        ++updates;
        CKTRibbonButton::OnUpdateCmdUI(cmdUI, target, disableIfNoHandler);
    }
};
IMPLEMENT_DYNCREATE(CountingButton, CKTRibbonButton)

CKTRibbonCategory* Add(CKTRibbonBar& bar, LPCSTR name) { return bar.AddCategory(name, 0, 0); }

// The names come in index order and include hidden categories; ShownNames further down is the
// variant that asks the bar what is on show.
std::vector<std::string> Names(const CKTRibbonBar& bar)
{
    std::vector<std::string> names;
    for (int i = 0; i < bar.GetCategoryCount(); ++i) names.emplace_back(bar.GetCategory(i)->GetName());
    return names;
}

// ---- category management --------------------------------------------------------------------------------------

TEST(KTRibbonBarCategories, FirstAddedIsActiveAndKeysAreNeverReused)
{
    RibbonHost host;
    CKTRibbonCategory* first = Add(host.bar, "One");
    CKTRibbonCategory* second = Add(host.bar, "Two");
    CKTRibbonCategory* third = Add(host.bar, "Three");
    EXPECT_EQ(host.bar.GetActiveCategory(), first);
    EXPECT_TRUE(first->IsActive());
    EXPECT_FALSE(second->IsActive());
    // Keys start at 1 while indices start at 0, so the category at index 2 has the key 3.
    EXPECT_EQ(std::vector<int>({first->m_nKey, second->m_nKey, third->m_nKey}), std::vector<int>({1, 2, 3}));
    // Index 2 is "Three" with the key 3. Its key is not given out again: the next category gets 4,
    // although only two are left on the bar.
    ASSERT_TRUE(host.bar.RemoveCategory(2));
    EXPECT_EQ(Add(host.bar, "Four")->m_nKey, 4);
    // One, Two and Four now hold the indices 0 to 2, so 3 is just past the end and -1 just before
    // the start. Both are refused without removing anything.
    EXPECT_FALSE(host.bar.RemoveCategory(3));
    EXPECT_FALSE(host.bar.RemoveCategory(-1));
    EXPECT_EQ(host.bar.GetCategory(3), nullptr);
    EXPECT_EQ(host.bar.GetCategoryIndex(second), 1);
    // Inserting at an index.
    host.bar.AddCategory("Zero", 0, 0, CSize(16, 16), CSize(32, 32), 0);
    // The last argument of the call above is the index. With 0 the new category goes in front and
    // the others move up by one.
    EXPECT_EQ(Names(host.bar), std::vector<std::string>({"Zero", "One", "Two", "Four"}));
}

// Deleting a category first ends every mode of the bar: no key tip stays up
// over a category that is gone.
TEST(KTRibbonBarCategories, RemovingACategoryEndsKeyTipMode)
{
    RibbonHost host;
    Add(host.bar, "One");
    Add(host.bar, "Two");
    host.bar.ShowKeyTips(nullptr, FALSE);
    // Without this check the test could pass for the wrong reason: the level is -1 when no key
    // tips are up, which is also the value expected after the removal.
    ASSERT_GE(host.bar.GetKeyTipLevel(), 0);
    ASSERT_TRUE(host.bar.RemoveCategory(1));
    EXPECT_EQ(host.bar.GetKeyTipLevel(), -1);
    EXPECT_TRUE(host.bar.GetKeyTips().empty());
}

TEST(KTRibbonBarCategories, TheCustomItemSuffixIsTheCustomisationListsOne)
{
    RibbonHost host;
    EXPECT_STREQ(host.bar.GetCustomItemSuffix(), " (Custom)");
}

TEST(KTRibbonBarCategories, RemovingTheActiveCategoryActivatesByIndexThenLastThenFirstShown)
{
    // The indices are those before the removal. Taking out 1 from A, B, C, D puts C at index 1;
    // taking out 3 leaves nothing at index 3, so the last one, C, is next in line. If that
    // candidate is hidden, the search starts over from the front and takes the first one shown.
    const struct {
        const char* name;
        std::vector<bool> visible;  // of "A", "B", "C", "D"
        int active, removed;
        const char* expected;  // null: none
    } cases[] = {
        {"the one moving into its index", {true, true, true, true}, 1, 1, "C"},
        {"the last when it was last", {true, true, true, true}, 3, 3, "C"},
        {"the first shown when the one at the index is hidden", {true, true, false, true}, 1, 1, "A"},
        {"the first shown when the last is hidden", {false, true, false, true}, 3, 3, "B"},
        {"none when nothing is shown", {true, false, false, false}, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        RibbonHost host;
        for (const char* name : {"A", "B", "C", "D"}) Add(host.bar, name);
        // The wanted category is activated while all four are still visible, since
        // SetActiveCategory refuses hidden ones.
        ASSERT_TRUE(host.bar.SetActiveCategory(host.bar.GetCategory(c.active))) << c.name;
        // Writing the flags directly hides categories without telling the bar, so the choice of a
        // new active category is left to RemoveCategory. The case table speaks of bool, the member
        // is a BOOL.
        for (int i = 0; i < 4; ++i) host.bar.GetCategory(i)->m_bVisible = c.visible[size_t(i)] ? TRUE : FALSE;
        ASSERT_TRUE(host.bar.RemoveCategory(c.removed)) << c.name;
        const CKTRibbonCategory* active = host.bar.GetActiveCategory();
        if (c.expected == nullptr) {
            EXPECT_EQ(active, nullptr) << c.name;
            // A null active category is a state the bar reports on its own, so both answers have
            // to agree.
            EXPECT_TRUE(host.bar.HasNoActiveCategory()) << c.name;
        } else {
            ASSERT_NE(active, nullptr) << c.name;
            EXPECT_EQ(std::string(active->GetName()), c.expected) << c.name;
            EXPECT_TRUE(active->IsActive()) << c.name;
        }
    }
}

TEST(KTRibbonBarCategories, HiddenAndMainCategoriesAreNeverActivated)
{
    RibbonHost host;
    const AppRibbon app = BuildAppRibbon(host.bar);
    CKTRibbonCategory* other = Add(host.bar, "Other");
    other->m_bVisible = FALSE;
    // Being refused must also leave the former choice in place; the check for the home category
    // below covers both refusals.
    EXPECT_FALSE(host.bar.SetActiveCategory(other));
    EXPECT_FALSE(host.bar.SetActiveCategory(host.bar.GetMainCategory()));
    EXPECT_EQ(host.bar.GetActiveCategory(), app.home);
    other->m_bVisible = TRUE;
    // Building the ribbon may already have sent messages to the frame. Clearing the record makes
    // the count of one below belong to this activation.
    host.frame->registered.clear();
    EXPECT_TRUE(host.bar.SetActiveCategory(other));
    ASSERT_EQ(host.frame->registered.size(), 1u);
    EXPECT_EQ(host.frame->registered[0].message, VIVI_ON_CHANGE_RIBBON_CATEGORY());
    // The owner learns from lParam which bar changed. The record is read without pumping messages,
    // so the notice has to arrive before SetActiveCategory returns.
    EXPECT_EQ(host.frame->registered[0].lParam, reinterpret_cast<LPARAM>(&host.bar));
}

TEST(KTRibbonBarCategories, ContextCategoriesAreHiddenAndShareTheirContextsCaption)
{
    RibbonHost host;
    Add(host.bar, "Plain");
    CKTRibbonCategory* first = host.bar.AddContextCategory("Format", "Picture", 7, 2, 0, 0);
    // The context 7 exists already, so no second caption is made. The later call's text and colour
    // replace the first ones: "Picture" with 2 becomes "Picture Tools" with 4.
    CKTRibbonCategory* second = host.bar.AddContextCategory("Arrange", "Picture Tools", 7, 4, 0, 0);
    CKTRibbonCategory* other = host.bar.AddContextCategory("Design", "Table", 9, 3, 0, 0);
    for (const CKTRibbonCategory* category : {first, second, other}) {
        ASSERT_NE(category, nullptr);
        EXPECT_FALSE(category->m_bVisible);
    }
    EXPECT_EQ(first->m_nContextId, 7u);
    EXPECT_EQ(host.bar.GetContextCategoryCount(), 3);
    CString text;
    ASSERT_TRUE(host.bar.GetContextCaptionText(7, text));
    EXPECT_STREQ(text, "Picture Tools");
    EXPECT_EQ(host.bar.GetContextCaptionColor(7), 4);
    // Captions are compared by address: one object for a context id, however often it is looked
    // up, and another for a different id.
    EXPECT_EQ(host.bar.FindContextCaption(7), host.bar.FindContextCaption(7));
    EXPECT_NE(host.bar.FindContextCaption(7), host.bar.FindContextCaption(9));
    // The id 0 belongs to no context and 8 was not added. Both give the colour 0 and FALSE for the
    // text.
    EXPECT_EQ(host.bar.GetContextCaptionColor(0), 0);
    EXPECT_FALSE(host.bar.GetContextCaptionText(0, text));
    EXPECT_EQ(host.bar.GetContextCaptionColor(8), 0);
    EXPECT_FALSE(host.bar.GetContextCaptionText(8, text));

    EXPECT_EQ(host.bar.GetVisibleContextCount(), 0);
    host.bar.ShowContextCategories(7, TRUE);
    EXPECT_TRUE(first->m_bVisible && second->m_bVisible);
    // Contexts are counted here, not categories: two categories became visible, but they share the
    // id 7, so the count is 1 and the list of ids holds 7 once.
    EXPECT_EQ(host.bar.GetVisibleContextCount(), 1);
    std::vector<UINT> ids;
    host.bar.GetVisibleContextIDs(ids);
    EXPECT_EQ(ids, std::vector<UINT>({7}));
}

TEST(KTRibbonBarCategories, ShowingAContextActivatesItWhenNothingWasActive)
{
    RibbonHost host;
    CKTRibbonCategory* context = host.bar.AddContextCategory("Format", "Picture", 7, 2, 0, 0);
    // A first ordinary category becomes active when it is added. A context category starts hidden,
    // so the bar stays without an active one until the context is shown.
    EXPECT_EQ(host.bar.GetActiveCategory(), nullptr);
    host.bar.ShowContextCategories(7, TRUE);
    EXPECT_EQ(host.bar.GetActiveCategory(), context);
    // Hiding the context takes away the sole category, so there is nothing to fall back to and the
    // bar returns to having none active.
    host.bar.ShowContextCategories(7, FALSE);
    EXPECT_EQ(host.bar.GetActiveCategory(), nullptr);
    EXPECT_TRUE(host.bar.HasNoActiveCategory());
}

// A class whose objects are no categories.
class NotACategory : public CObject {
    // The class can be created by its runtime class like a category can, so creation succeeds and
    // it is the type of the result that has to be refused.
    DECLARE_DYNCREATE(NotACategory)
};
IMPLEMENT_DYNCREATE(NotACategory, CObject)

TEST(KTRibbonBarCategories, AClassThatMakesNoCategoryChangesNothing)
{
    RibbonHost host;
    const AppRibbon app = BuildAppRibbon(host.bar);
    CKTRibbonCategory* main = host.bar.GetMainCategory();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(app.mainPanel, nullptr);
    EXPECT_TRUE(app.mainPanel->IsMainPanel());
    EXPECT_EQ(main->GetPanel(0), app.mainPanel);
    EXPECT_EQ(main->GetMainPanel(), app.mainPanel) << "its only panel";
    EXPECT_EQ(app.home->GetMainPanel(), nullptr);
    EXPECT_STREQ(main->GetName(), "Marlevo");

    // The refusal has to come before the old main category is given up; the next check finds the
    // same object still in place.
    EXPECT_EQ(host.bar.AddMainCategory("Other", 0, 0, CSize(16, 16), CSize(32, 32), RUNTIME_CLASS(NotACategory)),
              nullptr);
    EXPECT_EQ(host.bar.GetMainCategory(), main);
    EXPECT_EQ(host.bar.AddCategory("Other", 0, 0, CSize(16, 16), CSize(32, 32), -1, RUNTIME_CLASS(NotACategory)),
              nullptr);
    EXPECT_EQ(host.bar.AddContextCategory("Other", "C", 3, 1, 0, 0, 0, CSize(16, 16), CSize(32, 32), CSize(20, 20),
                                          RUNTIME_CLASS(NotACategory)),
              nullptr);
    // A refused context category must not leave its caption behind, or the context 3 would exist
    // without a tab.
    EXPECT_EQ(host.bar.FindContextCaption(3), nullptr);
    // The main category is not part of this count, so the home category alone makes it 1.
    EXPECT_EQ(host.bar.GetCategoryCount(), 1);
    // A class that makes a category is used.
    CKTRibbonMainPanel* panel =
        host.bar.AddMainCategory("Again", 0, 0, CSize(16, 16), CSize(32, 32), RUNTIME_CLASS(CKTRibbonCategory));
    // On success the call hands back the new category's main panel, and the category named "Again"
    // takes the place of the former one.
    ASSERT_NE(panel, nullptr);
    EXPECT_STREQ(host.bar.GetMainCategory()->GetName(), "Again");
}

// Each round maximises a child with a different set of window styles, adds a button while it is
// maximised, repeats the request, restores, and puts the row back to its single first button for
// the next round.
TEST(KTRibbonBarTabRow, AMaximisedChildsWindowButtonsEndTheRowAndButtonsAddedMeanwhileGoBeforeThem)
{
    RibbonHost host;
    const auto button = [](UINT id) { return new CKTRibbonButton(id, "b"); };
    // The row is read afresh on each call, so the same lambda serves before, during and after the
    // maximised state.
    const auto ids = [&host] {
        std::vector<UINT> out;
        const CKTRibbonButtonsGroup& row = host.bar.GetTabRowGroup();
        for (int i = 0; i < row.GetCount(); ++i) out.push_back(row.GetButton(i)->GetID());
        return out;
    };
    host.bar.AddToTabRow(button(1));
    // The child's styles decide which buttons appear. Without WS_SYSMENU there are none, even
    // though the minimise and maximise boxes are set.
    const struct {
        DWORD style;
        bool closeDisabled;
        std::vector<UINT> buttons;
        const char* why;
    } rows[] = {
        {WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, false, {SC_MINIMIZE, SC_RESTORE, SC_CLOSE}, "all three"},
        {WS_SYSMENU | WS_MAXIMIZEBOX, true, {SC_RESTORE, SC_CLOSE}, "no minimise box; close greyed in its menu"},
        {WS_MINIMIZEBOX | WS_MAXIMIZEBOX, false, {}, "no system menu: none"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        CWnd child;
        // A real window is needed here, because the styles and the system menu that decide about
        // the buttons belong to the window.
        ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "child", WS_CHILD | row.style, CRect(0, 0, 50, 50),
                                   host.frame, 0));
        // Greying the entry in the child's own system menu has to happen before the bar is told of
        // the child; the close button is then present but disabled.
        if (row.closeDisabled) ::EnableMenuItem(::GetSystemMenu(child.GetSafeHwnd(), FALSE), SC_CLOSE, MF_GRAYED);
        host.bar.SetMaximizeMode(TRUE, &child);
        EXPECT_TRUE(host.bar.IsMaximizeMode());
        // The window buttons are already at the end of the row at this point, so the new button
        // has to slip in ahead of them. For the first round the row reads 1, 2, SC_MINIMIZE,
        // SC_RESTORE, SC_CLOSE.
        host.bar.AddToTabRow(button(2));
        std::vector<UINT> expected{1, 2};
        expected.insert(expected.end(), row.buttons.begin(), row.buttons.end());
        EXPECT_EQ(ids(), expected);
        const CKTRibbonButtonsGroup& tabRow = host.bar.GetTabRowGroup();
        // The two ordinary buttons hold the indices 0 and 1, so the window buttons start at 2. In
        // the round without a system menu the loop has nothing to visit.
        for (int i = 2; i < tabRow.GetCount(); ++i) {
            auto* caption = dynamic_cast<CKTRibbonCaptionButton*>(tabRow.GetButton(i));
            ASSERT_NE(caption, nullptr);
            // Each window button has to act on the maximised child and not on the frame or the
            // bar.
            EXPECT_EQ(caption->GetTargetWnd(), child.GetSafeHwnd());
            EXPECT_EQ(caption->IsDisabled() != FALSE, row.closeDisabled && caption->GetID() == SC_CLOSE);
        }
        host.bar.SetMaximizeMode(TRUE, &child);
        EXPECT_EQ(ids(), expected) << "unchanged: nothing added twice";
        host.bar.SetMaximizeMode(FALSE, nullptr);
        EXPECT_EQ(ids(), (std::vector<UINT>{1, 2})) << "restored: the window buttons go";
        // Index 1 is the button added in this round. With it gone the row again holds just the
        // button 1, which the next round's expected list starts from.
        ASSERT_TRUE(host.bar.GetTabRowGroup().RemoveElement(1));
        // The child is destroyed after the bar has left the maximised state, so no window button
        // is left that targets a dead window.
        child.DestroyWindow();
    }
}

TEST(KTRibbonBarPrintPreview, TheCategoryIsHiddenWithTheCommandsSecondLabels)
{
    RibbonHost host;
    // The category can be created only while it is enabled; the last check of the test asks again
    // after disabling and gets null.
    host.bar.EnablePrintPreviewCategory(TRUE);
    Add(host.bar, "Home");
    CKTRibbonCategory* preview = host.bar.CreatePrintPreviewCategory();
    ASSERT_NE(preview, nullptr);
    // A second request returns the category already there, so the bar does not end up with two.
    EXPECT_EQ(host.bar.CreatePrintPreviewCategory(), preview);
    EXPECT_STREQ(preview->GetName(), "Print Preview");
    EXPECT_FALSE(preview->m_bVisible);
    EXPECT_TRUE(preview->m_bIsSystem);
    EXPECT_EQ(host.bar.GetCategory(1), preview);
    std::vector<std::string> labels;
    // Each panel adds its own name followed by its elements, with "|" for a separator. That is why
    // "Print" and "Zoom"-like names stand next to each other in the expected list: panel first,
    // contents after.
    for (int p = 0; p < preview->GetPanelCount(); ++p) {
        CKTRibbonPanel* panel = preview->GetPanel(p);
        labels.emplace_back(panel->GetName());
        for (int e = 0; e < panel->GetElementCount(); ++e)
            labels.emplace_back(panel->GetElement(e)->IsSeparator() ? "|" : panel->GetElement(e)->GetText());
    }
    EXPECT_EQ(labels, std::vector<std::string>({"Print", "Print", "Zoom", "Zoom In", "Zoom Out", "Two Pages",
                                                "Preview", "Next Page", "Previous Page", "|", "Close"}));
    // Disabling removes a category that was already created, so the count falls from 2 back to 1,
    // the home category.
    host.bar.EnablePrintPreviewCategory(FALSE);
    EXPECT_EQ(host.bar.GetPrintPreviewCategory(), nullptr);
    EXPECT_EQ(host.bar.GetCategoryCount(), 1);
    EXPECT_EQ(host.bar.CreatePrintPreviewCategory(), nullptr);
}

// IsCategoryShown takes the print preview into account as well, so this list can differ from one
// made of the visibility of the categories before the preview.
std::vector<std::string> ShownNames(const CKTRibbonBar& bar)
{
    std::vector<std::string> names;
    for (int i = 0; i < bar.GetCategoryCount(); ++i)
        if (bar.IsCategoryShown(bar.GetCategory(i))) names.emplace_back(bar.GetCategory(i)->GetName());
    return names;
}

TEST(KTRibbonBarPrintPreview, TheModeShowsOnlyThePreviewCategoryAndBringsTheOthersBack)
{
    RibbonHost host;
    host.bar.EnablePrintPreviewCategory(TRUE);
    Add(host.bar, "Home");
    CKTRibbonCategory* view = Add(host.bar, "View");
    // The context category is hidden before the preview begins. Leaving the preview must bring
    // back what was shown before and not this one.
    host.bar.AddContextCategory("Chart", "Tools", 7, 1, 0, 0);
    // Activating the second category matters: were the first one active, going back to it could
    // not be told from simply choosing the first shown.
    ASSERT_TRUE(host.bar.SetActiveCategory(view));

    // No category was created beforehand; entering the mode makes it when it is needed.
    host.bar.SetPrintPreviewMode(TRUE);
    CKTRibbonCategory* preview = host.bar.GetPrintPreviewCategory();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(host.bar.IsPrintPreviewMode());
    EXPECT_EQ(ShownNames(host.bar), std::vector<std::string>({"Print Preview"}));
    EXPECT_EQ(host.bar.GetActiveCategory(), preview);
    // The flag kept in the category has to follow the bar's choice, or two tabs would count as
    // active.
    EXPECT_FALSE(view->m_bActive);
    // A second request changes nothing: the preview category is not taken for a hidden one.
    host.bar.SetPrintPreviewMode(TRUE);

    std::vector<std::string> keys;
    for (int p = 0; p < preview->GetPanelCount(); ++p) {
        CKTRibbonPanel* panel = preview->GetPanel(p);
        // The panel's default button comes first, then its elements without the separator. Three
        // panels with one, three and three commands give the ten keys below.
        keys.emplace_back(panel->GetDefaultButton()->GetKeys());
        for (int e = 0; e < panel->GetElementCount(); ++e)
            if (!panel->GetElement(e)->IsSeparator()) keys.emplace_back(panel->GetElement(e)->GetKeys());
    }
    EXPECT_EQ(keys, std::vector<std::string>({"zp", "p", "zz", "qi", "qo", "1", "zv", "x", "v", "c"}));

    host.bar.SetPrintPreviewMode(FALSE);
    EXPECT_FALSE(host.bar.IsPrintPreviewMode());
    // The order is that of the tabs, the preview category is hidden again and "Chart" has stayed
    // hidden.
    EXPECT_EQ(ShownNames(host.bar), std::vector<std::string>({"Home", "View"}));
    EXPECT_EQ(host.bar.GetActiveCategory(), view);
    EXPECT_TRUE(view->m_bActive);
    EXPECT_FALSE(preview->m_bActive);
}

TEST(KTRibbonBarPrintPreview, TheModeIsIgnoredWhileDisabledAndLeftWhenDisabled)
{
    RibbonHost host;
    CKTRibbonCategory* home = Add(host.bar, "Home");
    // With the category disabled the request below does nothing at all: no mode, no category, and
    // the active one stays.
    host.bar.EnablePrintPreviewCategory(FALSE);
    host.bar.SetPrintPreviewMode(TRUE);
    EXPECT_FALSE(host.bar.IsPrintPreviewMode());
    EXPECT_EQ(host.bar.GetPrintPreviewCategory(), nullptr);
    EXPECT_EQ(host.bar.GetActiveCategory(), home);

    host.bar.EnablePrintPreviewCategory(TRUE);
    host.bar.SetPrintPreviewMode(TRUE);
    ASSERT_TRUE(host.bar.IsPrintPreviewMode());
    // Disabling in the middle of a preview has to end the mode as well, otherwise the other
    // categories would stay hidden with no preview left to close.
    host.bar.EnablePrintPreviewCategory(FALSE);
    EXPECT_FALSE(host.bar.IsPrintPreviewMode());
    EXPECT_EQ(ShownNames(host.bar), std::vector<std::string>({"Home"}));
    EXPECT_EQ(host.bar.GetActiveCategory(), home);
}

TEST(KTRibbonBarPrintPreview, ACategoryRemovedDuringThePreviewIsNotBroughtBack)
{
    RibbonHost host;
    Add(host.bar, "Home");
    Add(host.bar, "Edit");
    CKTRibbonCategory* view = Add(host.bar, "View");
    host.bar.SetPrintPreviewMode(TRUE);
    // Index 0 is the home category, which was active before the preview was asked for.
    ASSERT_TRUE(host.bar.RemoveCategory(0));
    host.bar.SetPrintPreviewMode(FALSE);
    EXPECT_EQ(ShownNames(host.bar), std::vector<std::string>({"Edit", "View"}));
    // With the home category gone, "Edit" has moved to index 0 and becomes active, being the first
    // one shown. The bar must neither return to the removed category nor pick the last.
    EXPECT_EQ(host.bar.GetActiveCategory(), host.bar.GetCategory(0));
    EXPECT_NE(host.bar.GetActiveCategory(), view);
}

TEST(KTRibbonBarFonts, RebuiltFontsKeepTheBarsFontKindAndLeaveTheOwnersFontAlone)
{
    RibbonHost host;
    Add(host.bar, "Home");
    const HWND window = host.bar.GetSafeHwnd();
    using Getter = CFont& (CKTGlobalUtils::*)(HWND) const;
    // The table holds pointers to member functions, so each kind is fetched anew after the rebuild
    // instead of relying on a reference taken before it.
    const struct {
        const char* kind;
        Getter font;
    } kinds[] = {{"regular", &CKTGlobalUtils::GetRegularFont},
                 {"large", &CKTGlobalUtils::GetLargeFont},
                 {"underlined", &CKTGlobalUtils::GetUnderlineFont},
                 {"vertical", &CKTGlobalUtils::GetVerticalFont}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        // The bar points at a font owned by the toolkit. A rebuild may replace the handle behind
        // it, so the bar has to end up on the font of the same kind, with a live handle.
        host.bar.m_pFont = &(globalUtils.*kind.font)(window);
        // The second argument asks for the fonts to be rebuilt; the first one is left off here and
        // used in the test of the hidden active category.
        host.bar.RecalcAll(FALSE, TRUE);
        EXPECT_EQ(host.bar.m_pFont, &(globalUtils.*kind.font)(window));
        EXPECT_NE(host.bar.m_pFont->GetSafeHandle(), nullptr);
    }

    CFont own;
    LOGFONT description{};
    // A negative height asks for the character height without the internal leading, here 13 units.
    description.lfHeight = -13;
    ASSERT_TRUE(own.CreateFontIndirect(&description));
    // This font is none of the toolkit's kinds, so the rebuild has nothing to replace it with and
    // has to keep the pointer.
    host.bar.m_pFont = &own;
    host.bar.RecalcAll(FALSE, TRUE);
    EXPECT_EQ(host.bar.m_pFont, &own);
    // Null means that no font was set. It has to survive the rebuild as null, while the toolkit's
    // regular font is available all the same.
    host.bar.m_pFont = nullptr;
    host.bar.RecalcAll(FALSE, TRUE);
    EXPECT_EQ(host.bar.m_pFont, nullptr);
    EXPECT_NE(globalUtils.GetRegularFont(window).GetSafeHandle(), nullptr);
}

TEST(KTRibbonBarFonts, WmSetFontGivesTheBarTheOwnersFontAndWmGetFontAnswersIt)
{
    RibbonHost host;
    Add(host.bar, "Home");
    const HWND window = host.bar.GetSafeHwnd();
    const HFONT regular = HFONT(globalUtils.GetRegularFont(window).GetSafeHandle());
    // A bar that was given no font answers with the toolkit's regular one instead of a null
    // handle.
    EXPECT_EQ(HFONT(host.bar.SendMessage(WM_GETFONT)), regular) << "without a font of its own";
    CFont own;
    LOGFONT description{};
    description.lfHeight = -24;
    ASSERT_TRUE(own.CreateFontIndirect(&description));
    EXPECT_EQ(host.bar.SendMessage(WM_SETFONT, WPARAM(own.GetSafeHandle()), TRUE), 0);
    EXPECT_EQ(HFONT(host.bar.SendMessage(WM_GETFONT)), HFONT(own.GetSafeHandle()));
    // Handles are compared and not CFont objects, because the message carries a bare handle and
    // the bar may wrap it in an object of its own.
    EXPECT_EQ(host.bar.m_pFont->GetSafeHandle(), own.GetSafeHandle()) << "the font the bar measures with";
    // A null handle takes the owner's font back out, and the answer is the regular one again.
    host.bar.SendMessage(WM_SETFONT, 0, TRUE);
    EXPECT_EQ(HFONT(host.bar.SendMessage(WM_GETFONT)), regular);
    // GetObjectType gives 0 for a handle that was deleted. A non-zero type shows that the bar let
    // go of the font without destroying it.
    EXPECT_NE(::GetObjectType(own.GetSafeHandle()), 0u) << "the owner's font is the owner's";
}

TEST(KTRibbonBarFonts, TheBarKeepsBoldAndUnderlinedVariantsOfTheOwnersFont)
{
    RibbonHost host;
    CKTRibbonCategory* home = Add(host.bar, "Home");
    // No variants exist while the bar uses the toolkit's fonts; they are made from the owner's
    // font when one arrives.
    EXPECT_EQ(host.bar.GetBoldFont(), nullptr);
    EXPECT_EQ(host.bar.GetUnderlineFont(), nullptr);
    CFont own;
    LOGFONT description{};
    description.lfHeight = -24;
    // The normal weight makes the two variants tell apart: the bold one must change just the
    // weight, the underlined one just the underline, and both keep the height of -24.
    description.lfWeight = FW_NORMAL;
    ASSERT_TRUE(own.CreateFontIndirect(&description));
    host.bar.SendMessage(WM_SETFONT, WPARAM(own.GetSafeHandle()), TRUE);
    ASSERT_NE(host.bar.GetBoldFont(), nullptr);
    ASSERT_NE(host.bar.GetUnderlineFont(), nullptr);
    LOGFONT bold{}, underlined{};
    host.bar.GetBoldFont()->GetLogFont(&bold);
    host.bar.GetUnderlineFont()->GetLogFont(&underlined);
    EXPECT_EQ(bold.lfHeight, -24);
    EXPECT_EQ(bold.lfWeight, FW_BOLD);
    EXPECT_FALSE(bold.lfUnderline);
    EXPECT_EQ(underlined.lfHeight, -24);
    EXPECT_EQ(underlined.lfWeight, FW_NORMAL);
    EXPECT_TRUE(underlined.lfUnderline);
    EXPECT_EQ(home->GetTab()->BoldFont(), host.bar.GetBoldFont()) << "a bold tab takes the bar's own";
    // The variants have to go together with the font they were made from, or bold tabs would go on
    // in a font that the bar no longer uses.
    host.bar.SendMessage(WM_SETFONT, 0, TRUE);
    EXPECT_EQ(host.bar.GetBoldFont(), nullptr);
    EXPECT_EQ(host.bar.GetUnderlineFont(), nullptr);
    EXPECT_NE(home->GetTab()->BoldFont(), nullptr) << "the toolkit's bold font again";
}

TEST(KTRibbonBarSystemChanges, ASystemColourChangeReachesTheGlobalColoursThroughTheBar)
{
    RibbonHost host;
    Add(host.bar, "Home");
    const INT element = COLOR_BTNFACE;
    // The colour belongs to the whole desktop session and not to the test, so it is kept here and
    // put back below.
    const COLORREF saved = ::GetSysColor(COLOR_BTNFACE);
    // The new colour must differ from the present one or the check would prove nothing. If the
    // system already has (10, 200, 30), the test uses (30, 200, 10).
    const COLORREF changed = saved == RGB(10, 200, 30) ? RGB(30, 200, 10) : RGB(10, 200, 30);
    ASSERT_TRUE(::SetSysColors(1, &element, &changed));
    // Windows sends this message to top-level windows after a change. The bar is a child, so the
    // test hands it the message directly.
    host.bar.SendMessage(WM_SYSCOLORCHANGE);
    // A failing EXPECT lets the test go on, so the saved colour is still restored afterwards.
    EXPECT_EQ(globalData.clrBtnFace, changed);
    ::SetSysColors(1, &element, &saved);
    // The second message brings the toolkit's global colours back too, so later tests do not see
    // the changed one.
    host.bar.SendMessage(WM_SYSCOLORCHANGE);
    EXPECT_EQ(globalData.clrBtnFace, saved);
}

TEST(KTRibbonBarSystemChanges, ExtraSpacingPadsTheTabRowOutsideTheSimplifiedRibbon)
{
    RibbonHost host;
    Add(host.bar, "Home");
    auto* button = new CKTRibbonButton(1, "b");
    host.bar.AddToTabRow(button);
    host.bar.EnableExtraSpacing(TRUE);
    EXPECT_EQ(host.bar.GetTabExtraSize(), CSize(24, 10));
    // The button was in the row before the spacing was switched on, so the switch has to reach
    // existing buttons and not just new ones.
    EXPECT_EQ(button->m_szPadding, CSize(24, 10));
    host.bar.EnableExtraSpacing(FALSE);
    EXPECT_EQ(host.bar.GetTabExtraSize(), CSize(0, 0));
    EXPECT_EQ(button->m_szPadding, CSize(0, 0));
    host.bar.SetSimplifiedMode(TRUE);
    // The value itself is not fixed here; what counts is that switching the extra spacing on
    // leaves it alone.
    const CSize simplified = host.bar.GetTabExtraSize();
    host.bar.EnableExtraSpacing(TRUE);
    EXPECT_EQ(host.bar.GetTabExtraSize(), simplified) << "the simplified ribbon keeps its own";
}

// ---- commands of child controls -------------------------------------------------------------------------------

// A button that records the control commands offered to it and handles those of its own id.
class ControlCommandButton : public CKTRibbonButton {
public:
    ControlCommandButton(UINT id, LPCSTR text) : CKTRibbonButton(id, text, 0, -1) {}
    struct Offer {
        BOOL accelerator;
        int code;
        UINT id;
        // The test compares whole lists of offers, which needs equality for each entry; the
        // default one compares all three fields.
        bool operator==(const Offer&) const = default;
    };
    std::vector<Offer> offers;
    BOOL NotifyControlCommand(BOOL accelerator, int notifyCode, WPARAM wParam, LPARAM) override
    {
        // The offer is recorded before the answer is given, so commands that this button declines
        // show up as well.
        offers.push_back({accelerator, notifyCode, LOWORD(wParam)});
        // TRUE claims the command and ends the search. The id is in the low word; the high word
        // holds the notification code.
        return LOWORD(wParam) == GetID();
    }
};

TEST(KTRibbonBarCommands, ChildControlCommandsGoToTheActiveCategorysElements)
{
    RibbonHost host;
    CKTRibbonCategory* home = Add(host.bar, "Home");
    CKTRibbonCategory* view = Add(host.bar, "View");
    auto* first = new ControlCommandButton(10, "First");
    auto* second = new ControlCommandButton(20, "Second");
    // It has the same id as the second button but lies in the inactive category, so a search that
    // went beyond the active one would show here.
    auto* elsewhere = new ControlCommandButton(20, "Elsewhere");
    home->AddPanel("One", nullptr)->Add(first);
    home->AddPanel("Two", nullptr)->Add(second);
    view->AddPanel("Three", nullptr)->Add(elsewhere);
    // A window handle in lParam marks a command as coming from a control. The bar's own handle
    // serves, since the tests need no particular control.
    const LPARAM control = reinterpret_cast<LPARAM>(host.bar.GetSafeHwnd());
    using Offer = ControlCommandButton::Offer;

    struct Case {
        const char* what;
        WPARAM wParam;
        LPARAM lParam;
        bool focus;
        BOOL handled;
        std::vector<Offer> toFirst, toSecond;
    };
    // MAKEWPARAM(20, 5) is the id 20 with the code 5. The first button declines it, the second
    // claims it, so both lists hold one offer. OK without a control reaches the buttons as an
    // accelerator with the code 0, and only while a window has the focus.
    const Case cases[] = {
        {"a control's command reaches the panels in turn", MAKEWPARAM(20, 5), control, false, TRUE,
         {{FALSE, 5, 20}}, {{FALSE, 5, 20}}},
        {"a control's command nobody handles", MAKEWPARAM(30, 1), control, false, FALSE, {{FALSE, 1, 30}},
         {{FALSE, 1, 30}}},
        {"Cancel without a control is swallowed", IDCANCEL, 0, true, TRUE, {}, {}},
        {"OK without a control while a window has the focus", IDOK, 0, true, FALSE, {{TRUE, 0, IDOK}},
         {{TRUE, 0, IDOK}}},
        {"OK without a control and without focus", IDOK, 0, false, FALSE, {}, {}},
        {"any other command without a control", 10, 0, true, FALSE, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        first->offers.clear();
        second->offers.clear();
        // The focus is set or taken away for each case, because the handling of OK depends on it
        // and the previous case would otherwise leak into the next.
        if (c.focus)
            host.bar.SetFocus();
        else
            ::SetFocus(nullptr);
        // The handler is called directly, since its return value, whether the command was dealt
        // with, is what the table states.
        EXPECT_EQ(host.bar.OnCommand(c.wParam, c.lParam), c.handled);
        EXPECT_EQ(first->offers, c.toFirst);
        EXPECT_EQ(second->offers, c.toSecond);
    }
    // The id 20 was sent in the first case, yet the button in the inactive category was not asked.
    EXPECT_TRUE(elsewhere->offers.empty());
}

// ---- lookups ----------------------------------------------------------------------------------------------------

TEST(KTRibbonBarLookup, TheQuickAccessCopyIsFoundFirstUnlessSkipped)
{
    RibbonHost host;
    const AppRibbon app = BuildAppRibbon(host.bar);
    CKTBaseRibbonElement* inPanel = app.home->FindElementByID(rf::kAddInput);
    ASSERT_NE(inPanel, nullptr);
    // While the toolbar is empty the search ends at the element in the panel. Once the command is
    // on the toolbar, the same call finds the copy.
    EXPECT_EQ(host.bar.FindElementByID(rf::kAddInput), inPanel);
    host.bar.SetQuickAccessCommands({rf::kAddInput});
    CKTBaseRibbonElement* onToolbar = host.bar.FindElementByID(rf::kAddInput);
    ASSERT_NE(onToolbar, nullptr);
    EXPECT_NE(onToolbar, inPanel);
    // The copy keeps a link to the element it was made from, which is how the two can be matched.
    EXPECT_EQ(onToolbar->GetOriginal(), inPanel);
    // The third argument skips the quick access toolbar, so the search goes on to the panel again.
    EXPECT_EQ(host.bar.FindElementByID(rf::kAddInput, TRUE, TRUE), inPanel);
    CKTRibbonElementArray all;
    host.bar.GetElementsByID(rf::kAddInput, all);
    // Unlike the single lookup, this one does not stop at the first match: the toolbar's copy and
    // the original both count.
    EXPECT_EQ(all.size(), 2u);
    // The main category, the tab row.
    EXPECT_EQ(host.bar.FindElementByID(rf::kExit), app.mainPanel->GetElement(0));
    EXPECT_EQ(host.bar.FindElementByID(rf::kAbout), host.bar.GetTabRowGroup().GetButton(2));
    // This command sits inside the menu of the second button in the row, so the search has to go
    // down into a button's own elements.
    EXPECT_EQ(host.bar.FindElementByID(32879), host.bar.GetTabRowGroup().GetButton(1)->FindByID(32879));
    EXPECT_EQ(host.bar.FindElementByID(4242), nullptr);
}

TEST(KTRibbonBarLookup, VisibleOnlyAndModeFilters)
{
    RibbonHost host;
    const AppRibbon app = BuildAppRibbon(host.bar);
    CKTRibbonCategory* hidden = Add(host.bar, "Hidden");
    auto* extra = new CKTRibbonButton(4711, "Extra");
    hidden->AddPanel("P", nullptr)->Add(extra);
    hidden->m_bVisible = FALSE;
    // The second argument limits the search to visible categories. With FALSE the same element is
    // found although its category is hidden.
    EXPECT_EQ(host.bar.FindElementByID(4711, TRUE), nullptr);
    EXPECT_EQ(host.bar.FindElementByID(4711, FALSE), extra);
    // An element the normal ribbon hides is skipped by the mode filter only.
    CKTBaseRibbonElement* login = app.home->FindElementByID(rf::kLogin);
    login->m_bHiddenInNormalMode = TRUE;
    // The arguments after the id are visible categories only, skip the toolbar, alternative
    // search, mode filter. Just the last one differs between these two calls.
    EXPECT_EQ(host.bar.FindElementByID(rf::kLogin, TRUE, FALSE, FALSE, FALSE), login);
    EXPECT_EQ(host.bar.FindElementByID(rf::kLogin, TRUE, FALSE, FALSE, TRUE), nullptr);
    // Elements kept out of finds are skipped by the alternative search only.
    login->m_bHiddenInNormalMode = FALSE;
    login->MarkExcludedFromFind();
    // The flag from before was cleared, so the element is missed here because of its exclusion
    // alone.
    EXPECT_EQ(host.bar.FindElementByID(rf::kLogin, TRUE, FALSE, TRUE), nullptr);
    EXPECT_EQ(host.bar.FindElementByID(rf::kLogin, TRUE, FALSE, FALSE), login);
}

TEST(KTRibbonBarLookup, CommandListsOfTheOptionsDialog)
{
    RibbonHost host;
    host.bar.EnablePrintPreviewCategory(TRUE);
    const AppRibbon app = BuildAppRibbon(host.bar);
    host.bar.CreatePrintPreviewCategory();
    // The collapsed panels' buttons carry commands of their own.
    std::vector<UINT> defaults;
    // The ids are read from the panels and not written down, in the order main category first,
    // then home. The main panel gives defaults[0], the four home panels give defaults[1] to
    // defaults[4].
    for (CKTRibbonCategory* category : {host.bar.GetMainCategory(), app.home}) {
        for (int p = 0; p < category->GetPanelCount(); ++p)
            defaults.push_back(category->GetPanel(p)->GetDefaultButton()->GetID());
    }
    // The order is part of the check: each panel lists its elements first and its default button
    // after them.
    const std::vector<UINT> ribbon = {rf::kExit,          defaults[0],     rf::kInputsPane,    rf::kOutputsPane, rf::kLogPane,
                                      defaults[1],    rf::kPreferences,    defaults[2],    rf::kAddInput,    rf::kDeleteInput,
                                      rf::kConfigureInput, rf::kStartProcessor, rf::kStopProcessor, defaults[3],  rf::kLogin,
                                      rf::kLogout,        defaults[4]};
    std::vector<UINT> notInRibbon;
    // With TRUE as the second argument the list stops at the categories, the print preview's
    // included; FALSE below adds five commands, among them the about box from the tab row.
    host.bar.CollectCommandIDs(notInRibbon, TRUE, TRUE, FALSE);
    std::vector<UINT> withPreview = ribbon;
    CKTRibbonCategory* preview = host.bar.GetPrintPreviewCategory();
    // The ids are appended to what the list already holds, so it becomes the ribbon's commands
    // followed by the preview's.
    preview->CollectCommandIDs(withPreview);
    EXPECT_EQ(notInRibbon, withPreview);

    std::vector<UINT> all;
    host.bar.CollectCommandIDs(all, FALSE, TRUE, FALSE);
    std::vector<UINT> expected = withPreview;
    for (UINT id : std::vector<UINT>{32831u, 32832u, 32877u, 32879u, rf::kAbout}) expected.push_back(id);
    EXPECT_EQ(all, expected);

    // Without the system categories the print preview's commands are left out.
    std::vector<UINT> noSystem;
    host.bar.CollectCommandIDs(noSystem, TRUE, FALSE, FALSE);
    EXPECT_EQ(noSystem, ribbon);
}

// ---- command update ---------------------------------------------------------------------------------------------

TEST(KTRibbonBarUpdate, OnlyTheShownPartsAreUpdated)
{
    RibbonHost host;
    BuildAppRibbon(host.bar);
    // The rows run parallel to the array of buttons built further down; the loop pairs them by
    // index, so both have to keep the same order.
    const struct {
        const char* name;
        bool updated;
    } places[] = {{"application button", true}, {"active category", true}, {"inactive category", false},
                  {"main category", false},      {"quick access toolbar", true}, {"tab row", true},
                  {"caption element", true}};
    auto* applicationButton = new CountingButton(4001, "App");
    host.bar.SetApplicationButton(applicationButton, TRUE);
    auto* active = new CountingButton(4002, "Active");
    host.bar.GetActiveCategory()->GetPanel(0)->Add(active);
    auto* inactive = new CountingButton(4003, "Inactive");
    Add(host.bar, "Inactive")->AddPanel("P", nullptr)->Add(inactive);
    auto* main = new CountingButton(4004, "Main");
    host.bar.GetMainCategory()->GetPanel(0)->Add(main);
    // The toolbar's button is made from the element 4003 of the inactive category. The copy has
    // its own counter, so the copy can be updated while the original is not.
    host.bar.SetQuickAccessCommands({4003});
    auto* onToolbar = dynamic_cast<CountingButton*>(host.bar.GetQuickAccessToolbar()->GetButton(0));
    // A null here would mean that the copy is not a CountingButton and could not be counted.
    ASSERT_NE(onToolbar, nullptr);
    auto* tabRow = new CountingButton(4005, "Row");
    host.bar.AddToTabRow(tabRow);
    auto* caption = new CountingButton(4006, "Caption");
    host.bar.AddCaptionElement(caption);

    // A single pass: each place that is on show has to count exactly 1, the hidden ones 0.
    host.bar.OnUpdateCmdUI(host.frame, TRUE);
    const CountingButton* counted[] = {applicationButton, active, inactive, main, onToolbar, tabRow, caption};
    for (size_t i = 0; i < std::size(places); ++i)
        EXPECT_EQ(counted[i]->updates, places[i].updated ? 1 : 0) << places[i].name;

    // While the backstage view is shown the toolbar and the tab row wait.
    host.bar.m_bBackstageShown = TRUE;
    host.bar.OnUpdateCmdUI(host.frame, TRUE);
    // The counters are not reset between the passes. 1 therefore means skipped this time, and 2
    // for the caption element means updated again.
    EXPECT_EQ(onToolbar->updates, 1);
    EXPECT_EQ(tabRow->updates, 1);
    EXPECT_EQ(caption->updates, 2);
}

TEST(KTRibbonBarUpdate, HandlersSetChecksAndEnablesAsTheApplicationSays)
{
    RibbonHost host;
    BuildAppRibbon(host.bar);
    // Each row gives the state of the application and the ids expected to be checked or disabled;
    // an id that is not listed must be neither. In the locked row the log out command is disabled
    // because nobody is logged in, and log in stays enabled.
    const struct {
        const char* name;
        BOOL inputs, log, locked, loggedIn, selected;
        std::vector<UINT> checked, disabled;
    } cases[] = {
        {"nothing shown, unlocked, nothing selected", FALSE, FALSE, FALSE, FALSE, FALSE, {},
         {rf::kDeleteInput, rf::kConfigureInput, rf::kLogout}},
        {"inputs and log shown, logged in, selected", TRUE, TRUE, FALSE, TRUE, TRUE, {rf::kInputsPane, rf::kLogPane},
         {rf::kLogin}},
        {"locked", FALSE, TRUE, TRUE, FALSE, TRUE, {rf::kLogPane},
         {rf::kPreferences, rf::kAddInput, rf::kDeleteInput, rf::kConfigureInput, rf::kLogout}},
    };
    // The rows run on the same ribbon, so a pass also has to undo what the previous state set,
    // such as the check of the inputs pane in the third row.
    for (const auto& c : cases) {
        host.frame->inputsVisible = c.inputs;
        host.frame->logVisible = c.log;
        host.frame->locked = c.locked;
        host.frame->loggedIn = c.loggedIn;
        host.frame->inputSelected = c.selected;
        host.bar.OnUpdateCmdUI(host.frame, TRUE);
        for (UINT id : std::vector<UINT>{rf::kInputsPane, rf::kOutputsPane, rf::kLogPane, rf::kPreferences, rf::kAddInput, rf::kDeleteInput, rf::kConfigureInput,
                        rf::kStartProcessor, rf::kStopProcessor, rf::kLogin, rf::kLogout}) {
            const CKTBaseRibbonElement* element = host.bar.FindElementByID(id);
            ASSERT_NE(element, nullptr) << id;
            const bool checked = std::count(c.checked.begin(), c.checked.end(), id) > 0;
            const bool disabled = std::count(c.disabled.begin(), c.disabled.end(), id) > 0;
            EXPECT_EQ(element->IsChecked() != FALSE, checked) << c.name << ": " << id;
            EXPECT_EQ(element->IsDisabled() != FALSE, disabled) << c.name << ": " << id;
        }
    }
}

TEST(KTRibbonBarUpdate, TheApplicationButtonAndMenuButtonsWithoutHandlersStayEnabled)
{
    RibbonHost host;
    BuildAppRibbon(host.bar);
    auto* applicationButton = new CKTRibbonButton(4001, "App");
    host.bar.SetApplicationButton(applicationButton, TRUE);
    // TRUE asks for commands without a handler to be disabled. Nothing handles 4001, yet the
    // application button is exempt, as are the row's menu buttons.
    host.bar.OnUpdateCmdUI(host.frame, TRUE);
    EXPECT_FALSE(applicationButton->IsDisabled());
    const CKTRibbonButtonsGroup& row = host.bar.GetTabRowGroup();
    EXPECT_FALSE(row.GetButton(0)->IsDisabled());  // "Style": no command of its own
    EXPECT_FALSE(row.GetButton(1)->IsDisabled());  // "Help"
    EXPECT_TRUE(row.GetButton(2)->IsDisabled());   // the about box has no handler on this frame
}

TEST(KTRibbonCmdUI, ChangesAndRedrawsOnlyOnADifference)
{
    RibbonHost host;
    CountingButton button(4010, "Label");
    CKTRibbonCmdUI update;
    // The update object is tied to the button by hand, as the button is on no bar and no update
    // pass would reach it.
    update.m_pUpdated = &button;
    update.m_pOther = &host.bar;
    // The steps build on each other: the button keeps its state from one to the next, so "disable
    // again" is a repeat and "radio off" finds the element checked.
    const struct {
        const char* name;
        void (*apply)(CKTRibbonCmdUI&);
        int redraws;
    } steps[] = {
        {"enable while enabled", [](CKTRibbonCmdUI& u) { u.Enable(TRUE); }, 0},
        {"disable", [](CKTRibbonCmdUI& u) { u.Enable(FALSE); }, 1},
        {"disable again", [](CKTRibbonCmdUI& u) { u.Enable(FALSE); }, 0},
        {"check", [](CKTRibbonCmdUI& u) { u.SetCheck(1); }, 1},
        {"check again", [](CKTRibbonCmdUI& u) { u.SetCheck(1); }, 0},
        {"same text", [](CKTRibbonCmdUI& u) { u.SetText("Label"); }, 0},
        {"text differing in case", [](CKTRibbonCmdUI& u) { u.SetText("label"); }, 1},
        {"radio on a checked element", [](CKTRibbonCmdUI& u) { u.SetRadio(TRUE); }, 0},
        {"radio off", [](CKTRibbonCmdUI& u) { u.SetRadio(FALSE); }, 1},
    };
    for (const auto& step : steps) {
        // The counter is reset before each step, so the table gives the redraws of that step
        // alone.
        button.redraws = 0;
        step.apply(update);
        EXPECT_EQ(button.redraws, step.redraws) << step.name;
    }
    EXPECT_TRUE(button.IsDisabled());
    EXPECT_FALSE(button.IsChecked());
    // Switching the radio off cleared the check, but the element stays marked as a radio one.
    EXPECT_TRUE(button.m_bIsRadio);
    EXPECT_STREQ(button.GetText(), "label");
    EXPECT_TRUE(update.m_bEnableChanged);
}

TEST(KTRibbonCmdUI, FrameAndReservedIdsAreNotUpdated)
{
    RibbonHost host;
    // The preferences have a handler, which disables them while the frame is locked. That way an
    // updated button ends up disabled in every row, with or without a handler.
    host.frame->locked = TRUE;
    // The ids stand on the edges of the ranges left out: 0xF1EF is still skipped and 0xF1F0 is
    // updated, while 0xFF00 and 0xFFFF are both skipped.
    const struct {
        UINT id;
        bool updated;
    } cases[] = {{0, false},       {0xF000, false}, {0xF1EF, false}, {0xF1F0, true},
                 {0xFF00, false},  {0xFFFF, false}, {rf::kPreferences, true}};
    for (const auto& c : cases) {
        // A new button starts out enabled, so finding it disabled shows that the update went
        // through.
        CKTRibbonButton button(c.id, "x");
        CKTRibbonCmdUI update;
        update.m_pOther = &host.bar;
        // Without a handler every updated command is disabled.
        button.OnUpdateCmdUI(&update, host.frame, TRUE);
        EXPECT_EQ(button.IsDisabled() != FALSE, c.updated) << std::hex << c.id;
    }
}

// A button that records the rectangle of every image it draws.
class ImageRecordingButton : public CKTRibbonButton {
public:
    ImageRecordingButton(UINT id) : CKTRibbonButton(id, "Copy", 0, -1) {}
    struct Drawn {
        CRect rect;
        BOOL disabled, checked, forMenu;
    };
    std::vector<Drawn> drawn;
    void DrawImage(CDC*, BOOL, CRect rect) override
    {
        // The state is copied at the moment of drawing, because the bar changes it for the image
        // and puts it back afterwards; the test could not read it later.
        drawn.push_back({rect, m_bIsDisabled, m_bIsChecked, m_bDrawingImageForMenu});
    }
};

TEST(KTRibbonBarMenuImages, TheEditMenusCopyItemDrawsTheCopyCommandsImage)
{
    RibbonHost host;
    const AppRibbon app = BuildAppRibbon(host.bar);
    auto* copy = new ImageRecordingButton(rf::kCopy);
    app.home->GetPanel(rf::kToolsPanel)->Add(copy);
    CClientDC dc(&host.bar);
    // The item's id is not the id of the copy button; the bar has to translate it to the command
    // on the ribbon. The button itself is enabled, so the disabled image comes from the state
    // passed here.
    EXPECT_TRUE(host.bar.DrawCommandImageForMenu(&dc, static_cast<UINT>(-10003), 0x40000, CRect(0, 0, 20, 20)));
    ASSERT_EQ(copy->drawn.size(), 1u);
    // The image is centred: 16 pixels in a side of 20 leave (20 - 16) / 2 = 2 at each edge.
    EXPECT_EQ(copy->drawn[0].rect, CRect(2, 2, 18, 18));
    EXPECT_TRUE(copy->drawn[0].disabled);
    EXPECT_FALSE(copy->drawn[0].checked);
    EXPECT_TRUE(copy->drawn[0].forMenu);
    // The states come back; a rectangle too small draws nothing.
    EXPECT_FALSE(copy->IsDisabled());
    EXPECT_FALSE(copy->m_bDrawingImageForMenu);
    // A side of 10 cannot hold the image of 16, so nothing is drawn and the answer is FALSE. The
    // count below confirms that the button was not called.
    EXPECT_FALSE(host.bar.DrawCommandImageForMenu(&dc, static_cast<UINT>(-10003), 0, CRect(0, 0, 10, 10)));
    EXPECT_FALSE(host.bar.DrawCommandImageForMenu(&dc, static_cast<UINT>(-10002), 0, CRect(0, 0, 20, 20)));
    EXPECT_EQ(copy->drawn.size(), 1u);
}

TEST(KTRibbonBarClick, AClickedBarElementSendsItsCommandToTheOwner)
{
    RibbonHost host;
    BuildAppRibbon(host.bar);
    CKTBaseRibbonElement* about = host.bar.GetTabRowGroup().GetButton(2);
    // The flags imitate a mouse button held down on the element; the click has to clear both.
    about->m_bIsPressed = about->m_bIsHighlighted = TRUE;
    host.bar.OnClickElement(about);
    EXPECT_FALSE(about->IsPressed() || about->IsHighlighted());
    EXPECT_EQ(host.frame->commands, std::vector<UINT>({rf::kAbout}));
    host.bar.OnClickElement(host.bar.GetTabRowGroup().GetButton(0));  // "Style" has no command
    // The count is still the one from the about box, so an element without a command sent nothing.
    EXPECT_EQ(host.frame->commands.size(), 1u);
}

}  // namespace

namespace {

using ribbon_fixture::RibbonHost;

TEST(KTRibbonBarTabRow, TheMinimizeButtonIsTheTabRowsFirstElementWhileShown)
{
    RibbonHost host;
    BuildAppRibbon(host.bar);
    host.bar.EnableMinimizeButton(TRUE);
    CKTRibbonMinimizeButton* button = host.bar.GetMinimizeButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(host.bar.GetTabRowGroup().GetButton(0), button);
    // The fixture's row has three buttons, so the new one in front makes four.
    EXPECT_EQ(host.bar.GetTabRowGroup().GetCount(), 4);
    host.bar.EnableMinimizeButton(TRUE);  // no second one
    EXPECT_EQ(host.bar.GetTabRowGroup().GetCount(), 4);
    host.bar.EnableMinimizeButton(FALSE);
    EXPECT_EQ(host.bar.GetMinimizeButton(), nullptr);
    EXPECT_EQ(host.bar.GetTabRowGroup().GetCount(), 3);
    // A bar in a dialog offers none.
    host.bar.m_bInDialog = TRUE;
    host.bar.EnableMinimizeButton(TRUE);
    EXPECT_EQ(host.bar.GetMinimizeButton(), nullptr);
}

TEST(KTRibbonBarCaption, CaptionElementsAreCopiedWithTheirSide)
{
    RibbonHost host;
    CKTRibbonBar other;
    // TRUE puts the element on the left; without the argument it goes to the other side.
    other.AddCaptionElement(new CKTRibbonButton(10, "Left"), TRUE);
    other.AddCaptionElement(new CKTRibbonButton(11, "Right"));
    other.m_searchOptions[0] = 1;
    // This element has to be gone after the copying: the bar ends up with the two copied ones and
    // not with three.
    host.bar.AddCaptionElement(new CKTRibbonButton(12, "Old"));
    EXPECT_EQ(host.bar.CopyCaptionElementsFrom(other), 2);
    ASSERT_EQ(host.bar.GetCaptionElements().size(), 2u);
    EXPECT_EQ(host.bar.GetCaptionElements()[0]->GetID(), 10u);
    // The copies are objects of their own. Sharing the pointers would give two bars the same
    // elements.
    EXPECT_NE(host.bar.GetCaptionElements()[0], other.GetCaptionElements()[0]);
    // A copy belongs to the bar that received it, otherwise its redraws and commands would go to
    // the other one.
    EXPECT_EQ(host.bar.GetCaptionElements()[1]->GetParentWnd(), &host.bar);
    EXPECT_EQ(host.bar.m_searchOptions[0], 1);
    EXPECT_EQ(host.bar.FindElementByID(11, FALSE), host.bar.GetCaptionElements()[1]);
}

// A bar that records the registered messages posted to it.
class PostedBar : public CKTRibbonBar {
public:
    std::vector<UINT> registered;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // RegisterWindowMessage hands out numbers from 0xC000 to 0xFFFF, so this range leaves out
        // ordinary window messages without knowing any single one.
        if (message >= 0xC000 && message <= 0xFFFF) registered.push_back(message);
        return CKTRibbonBar::WindowProc(message, wParam, lParam);
    }
};

TEST(KTRibbonBarPinnedFiles, APinnedFileIsPostedToTheBar)
{
    RibbonHost host;
    PostedBar bar;
    ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), "Ribbon", WS_CHILD, CRect(0, 0, 100, 50), host.frame, 2));
    bar.OpenPinnedFile("C:\\Streams\\news.ts");
    EXPECT_STREQ(bar.GetPinnedFileToOpen(), "C:\\Streams\\news.ts");
    // The path is stored at once but the message is posted, so the bar has not seen it until the
    // queue is pumped.
    EXPECT_TRUE(bar.registered.empty());
    RibbonHost::Pump();
    EXPECT_EQ(bar.registered, std::vector<UINT>({VIVI_OPEN_PINNED_FILE()}));
    bar.DestroyWindow();
}

TEST(KTDisableMenuAnimation, PopupsOpenWithoutAnimationWhileItLives)
{
    // The animation type is shared by all popup menus, so the value found here is put back at the
    // end for the tests that follow.
    const int saved = CKTPopupMenu::GetAnimationType();
    for (int type : {int(CKTPopupMenu::kSlide), int(CKTPopupMenu::kFade), int(CKTPopupMenu::kSystemAnimation)}) {
        CKTPopupMenu::SetAnimationType(type);
        // The system type resolves to a concrete one. It is asked for here, before the scope below
        // sets the type to none.
        const int expected = type == CKTPopupMenu::kSystemAnimation ? CKTPopupMenu::EffectiveAnimationType() : type;
        {
            // The constructor switches the animation off and the destructor brings it back, so the
            // inner braces mark how long it is off.
            CKTDisableMenuAnimation scope;
            EXPECT_EQ(CKTPopupMenu::GetAnimationType(), CKTPopupMenu::kNoAnimation) << type;
        }
        EXPECT_EQ(CKTPopupMenu::GetAnimationType(), expected) << type;
    }
    CKTPopupMenu::SetAnimationType(saved);
}

}  // namespace

namespace {

TEST(KTRibbonBarMenuImages, AMenuButtonWithoutImageDrawsItsCommandsElement)
{
    RibbonHost host;
    const AppRibbon app = BuildAppRibbon(host.bar);
    // This button is made with the text "Copy", which is how the text check below tells the
    // element's label from the item's own "Item".
    auto* recording = new ImageRecordingButton(4730);
    app.home->GetPanel(rf::kToolsPanel)->Add(recording);
    // The image index -1 means that the item has no picture, so the bar has to find the ribbon
    // element with the same id, 4730.
    CKTToolbarMenuButton item(4730, nullptr, -1, "Item");
    // The ribbon element is enabled; the disabled look has to be taken from the menu item for the
    // drawing and given back afterwards.
    item.m_nStyle = CKTToolbarButton::kDisabled;
    CClientDC dc(&host.bar);
    host.bar.DrawMenuImage(&dc, &item, FALSE, CRect(0, 0, 16, 16));
    ASSERT_EQ(recording->drawn.size(), 1u);
    EXPECT_TRUE(recording->drawn[0].disabled);
    EXPECT_TRUE(recording->drawn[0].forMenu);
    EXPECT_FALSE(recording->IsDisabled());
    EXPECT_EQ(host.bar.GetMenuImageSize(&item, FALSE), recording->GetImageSize(TRUE));
    CString text;
    ASSERT_TRUE(host.bar.GetElementTextForMenuItem(&item, text));
    EXPECT_STREQ(text, "Copy");
    // No element has the id 4731, so there is no text, and the size is (0, 0).
    CKTToolbarMenuButton unknown(4731, nullptr, -1, "Unknown");
    EXPECT_FALSE(host.bar.GetElementTextForMenuItem(&unknown, text));
    EXPECT_EQ(host.bar.GetMenuImageSize(&unknown, FALSE), CSize(0, 0));
}

TEST(KTRibbonBarCategories, VisibleContextCaptionsFollowTheTabOrder)
{
    RibbonHost host;
    host.bar.AddCategory("Plain", 0, 0);
    host.bar.AddContextCategory("Format", "Picture", 7, 2, 0, 0);
    host.bar.AddContextCategory("Design", "Table", 9, 3, 0, 0);
    // The contexts are shown in the opposite order to their tabs. The captions still come out as
    // 7, then 9, which rules out the order of showing.
    host.bar.ShowContextCategories(9, TRUE);
    host.bar.ShowContextCategories(7, TRUE);
    std::vector<CKTRibbonContextCaption*> captions;
    host.bar.GetVisibleContextCaptions(captions);
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0], host.bar.FindContextCaption(7));
    EXPECT_EQ(captions[1], host.bar.FindContextCaption(9));
}

}  // namespace

namespace {

TEST(KTRibbonBarCategories, RecalcAllActivatesTheFirstShownWhenTheActiveOneWasHidden)
{
    RibbonHost host;
    CKTRibbonCategory* first = Add(host.bar, "First");
    CKTRibbonCategory* second = Add(host.bar, "Second");
    // Any width other than -1 will do here; it stands for an earlier layout that RecalcAll has to
    // discard.
    first->m_nLastLayoutWidth = 300;
    // The flag is written directly, so the active category is hidden behind the bar's back and
    // stays active until RecalcAll looks at it.
    first->m_bVisible = FALSE;
    host.bar.RecalcAll(TRUE);
    EXPECT_EQ(host.bar.GetActiveCategory(), second);
    EXPECT_TRUE(second->IsActive());
    EXPECT_FALSE(first->IsActive());
    // Every category lays itself out again.
    EXPECT_EQ(first->m_nLastLayoutWidth, -1);
    EXPECT_TRUE(host.bar.m_bRecalcTabs);
}

// The application button's picture takes an alpha channel only when the
// toolkit draws with one.
TEST(KTRibbonMainButtonImage, MadeThirtyTwoBitOnlyWhenAlphaIsWanted)
{
    rf::RibbonFrameHost host;
    CKTRibbonMainButton button;
    button.SetParentWnd(host.bar.get());
    // The flag is global to the toolkit, so its value is kept and put back before the second load.
    const BOOL savedAlpha = globalData.bUseAlphaIcons;
    globalData.bUseAlphaIcons = FALSE;
    ASSERT_TRUE(button.SetImage(rf::kAppButtonBitmap));
    // The depth is taken while alpha is off. It shows what the resource itself has, and the
    // comparison at the end needs it.
    const int loaded = button.GetImages().GetBitsPerPixel();
    globalData.bUseAlphaIcons = savedAlpha;
    ASSERT_TRUE(button.SetImage(rf::kAppButtonBitmap));
    EXPECT_EQ(button.GetImages().GetBitsPerPixel(), 32);
    // A picture that is 32-bit from the start looks the same either way, so the last check would
    // say nothing about the conversion.
    if (loaded == 32) GTEST_SKIP() << "the picture is 32-bit already";
    EXPECT_LT(loaded, 32) << "kept as loaded";
}

// Counts the TTM_POP messages that reach the tooltip windows it watches.
struct TipPops {
    // A window procedure is a plain function without an object behind it, so the counts and the
    // former procedures have to be static and are looked up by window.
    static inline std::map<HWND, int> counts;
    static inline std::map<HWND, WNDPROC> previous;
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == TTM_POP) ++counts[window];
        // Every message goes on to the former procedure, the counted ones too, so the tooltip
        // behaves as before.
        return ::CallWindowProcA(previous[window], window, message, wParam, lParam);
    }
    explicit TipPops(std::vector<HWND> windows) : m_windows(std::move(windows))
    {
        // The counts are shared by all objects of this type, so each new one starts them from
        // nothing.
        counts.clear();
        for (HWND window : m_windows)
            previous[window] =
                reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
    }
    ~TipPops()
    {
        // The former procedures are put back while the windows still exist, so the object must not
        // outlive the tooltips.
        for (HWND window : m_windows) ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous[window]));
    }
    // A copy's destructor would put the old procedures back while the original is still counting.
    TipPops(const TipPops&) = delete;
    TipPops& operator=(const TipPops&) = delete;

private:
    std::vector<HWND> m_windows;
};

// A minimise button outside the tab row pops the tip of the window that
// holds it: the popup's when it stands on one, else the bar's.
TEST(KTRibbonMinimizeButtonTip, OutsideTheTabRowItPopsTheTipOfTheWindowHoldingIt)
{
    // Declared first, so it lives longest: the popup opens and closes without animation during the
    // whole test.
    CKTDisableMenuAnimation noAnimation;
    rf::RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    bar.SetAutoHideMode(TRUE);
    // The bar reacts to the change of mode and to the popup through posted messages as well, so
    // the queue is emptied after each step before the next one relies on it.
    rf::RibbonFrameHost::Pump();
    bar.ShowRibbonPopup(TRUE);
    rf::RibbonFrameHost::Pump();
    CKTRibbonPanelMenuBar* popupBar = bar.GetRibbonPopupBar();
    ASSERT_NE(popupBar, nullptr);
    ASSERT_NE(popupBar->GetToolTipCtrl(), nullptr);
    // Both tooltips have to exist, since their windows are watched below and a missing one would
    // have no handle to count for.
    ASSERT_NE(bar.GetToolTipCtrl(), nullptr);
    const HWND popupTip = popupBar->GetToolTipCtrl()->GetSafeHwnd();
    const HWND barTip = bar.GetToolTipCtrl()->GetSafeHwnd();
    bar.m_nMinimizeButtonPlacement = 1;
    {
        // The inner braces end the watching and remove the button before the popup is closed,
        // while both tooltip windows are still there.
        CKTRibbonMinimizeButton button(&bar);
        button.SetRect(CRect(10, 10, 30, 30));
        TipPops pops({popupTip, barTip});
        button.SetParentMenuBar(popupBar);
        // The point lies inside the rectangle from 10 to 30, so the highlight goes from off to on,
        // and it is this change that pops the tip.
        button.OnMouseMove(CPoint(20, 20));
        EXPECT_TRUE(button.IsHighlighted());
        EXPECT_EQ(TipPops::counts[popupTip], 1);
        EXPECT_EQ(TipPops::counts[barTip], 0);
        // Without a menu bar the button counts as standing on the ribbon bar, so the next change
        // has to pop the other tooltip.
        button.SetParentMenuBar(nullptr);
        // This point is outside the rectangle: the highlight goes off again, which pops a tip just
        // as switching it on did.
        button.OnMouseMove(CPoint(50, 50));
        EXPECT_FALSE(button.IsHighlighted());
        EXPECT_EQ(TipPops::counts[barTip], 1);
    }
    bar.m_nMinimizeButtonPlacement = 0;
    bar.ShowRibbonPopup(FALSE);
    rf::RibbonFrameHost::Pump();
}

}  // namespace
