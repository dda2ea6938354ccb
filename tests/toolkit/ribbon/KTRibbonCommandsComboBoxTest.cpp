// The ribbon's command search on a small frame ribbon: the box the bar makes
// and places, the three search passes with their limit, the results popup
// kept while the results stay the same, the owner's own items, Enter on a
// result, leaving the box, and the keyboard's way into the box.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonFrameCaptionBar.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/ribbon/elements/KTCommandsMenu.h"
#include "toolkit/ribbon/elements/KTRibbonCommandsComboBox.h"
#include "toolkit/ribbon/elements/KTRibbonEditCtrl.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace commands_combo_test {
namespace {

namespace rf = ribbon_fixture;
namespace tk = marlevo::testkit;

// The ids are spaced by source: 341xx for the Home panel's buttons, 342xx for the View category,
// 343xx for the owner's item and 344xx for the toolbar of the caption tests. kLion lies between
// the two zebra ids, and its button lies between theirs, so a search for "zeb" has to step over
// it.
enum : UINT {
    kInsertTable = 34101, kInsertPicture, kTableProperties, kDeleteTable, kInsertChart, kInsertShape, kBorders,
    kRuler = 34201, kOwnItem = 34301, kZebraOne = 34401, kLion, kZebraTwo
};

// A frame ribbon with a "Home" category of table commands (Insert Table also
// on the quick access toolbar), a second category "View" and a search box.
class SearchHost {
public:
    // A smaller width leaves less of the tab row for the box. The default leaves room for the full
    // 200 pixels, while the narrow tests pass 330 and 250.
    explicit SearchHost(int width = 900) : host(96, width, 500, FALSE)
    {
        host.bar = std::make_unique<CKTRibbonBar>(TRUE);
        CKTRibbonCategory* home = host.bar->AddCategory("&Home", rf::kHomeSmallStrip, rf::kHomeLargeStrip);
        CKTRibbonPanel* table = home->AddPanel("Table", nullptr);
        const struct {
            UINT id;
            const char* label;
        } buttons[] = {{kInsertTable, "Insert &Table"}, {kInsertPicture, "Insert Picture"},
                       {kTableProperties, "Table Properties"}, {kDeleteTable, "Delete Table"},
                       {kInsertChart, "Insert Chart"}, {kInsertShape, "Insert Shape"}, {kBorders, "Borders"}};
        // The buttons are added in array order, and within one search pass the results come out in
        // that order too, so moving a row here changes the expected lists in the tests.
        for (const auto& button : buttons) table->Add(new CKTRibbonButton(button.id, button.label, 0));
        // "Frame" stands in no label, only in this description, so a search for it can succeed
        // only in the third pass.
        table->FindElementByID(kBorders)->SetDescription("Frame the cells");
        CKTRibbonCategory* view = host.bar->AddCategory("&View", rf::kHomeSmallStrip, rf::kHomeLargeStrip);
        view->AddPanel("Show", nullptr)->Add(new CKTRibbonButton(kRuler, "Ruler", 0));
        // The toolbar gets its own element for Insert Table. A search therefore finds that command
        // twice, the toolbar's copy first, and the counts of found elements in the tests include
        // both.
        host.bar->SetQuickAccessCommands({kInsertTable}, FALSE);
        host.bar->EnablePrintPreviewCategory(FALSE);
        host.bar->CreateBar(host.frame, rf::kMainRibbonStyle, rf::kMainRibbonId);
        // The animation type is set through the class, not on one menu, so it also holds for
        // popups that later tests open.
        CKTPopupMenu::SetAnimationType(0);
        host.bar->EnableCommandSearch(TRUE, "Tell me", -1, "Q");
        // The box makes its edit window at the first layout that gives it a rectangle, so both
        // layouts and the pump have to be done before Search asks for that window.
        host.frame->RecalcLayout();
        host.bar->RecalcLayout();
        Pump();
    }

    CKTRibbonBar& bar() const { return *host.bar; }
    // Dereferences the bar's pointer without a check. Once the search has been switched off
    // GetSearchBox gives null, so a test must not call this after EnableCommandSearch(FALSE).
    CKTRibbonCommandsComboBox& box() const { return *host.bar->GetSearchBox(); }
    // The ids of the results, separators as 0.
    std::vector<UINT> ShownIds() const
    {
        std::vector<UINT> ids;
        for (CKTBaseRibbonElement* result : box().GetShownResults()) ids.push_back(result->GetID());
        return ids;
    }
    // Clicks into the box and types the text.
    void Search(const char* text)
    {
        CRect edit;
        box().GetEditWindow()->GetWindowRect(&edit);
        // The click is made only while the edit lacks the focus. Later calls therefore go on from
        // the text already there, "pic" and then "tu" giving "pictu", and a selection set with
        // SetSel survives to be replaced by the typing. Clicking each time would move the caret
        // and drop that selection.
        if (::GetFocus() != box().GetEditWindow()->GetSafeHwnd()) tk::ClickAt(edit.CenterPoint());
        // The click's messages have to be handled first, or the typed characters would arrive
        // before the edit has the focus.
        Pump();
        tk::TypeText(text);
        Pump();
    }
    // Static, so that the caption bar's host below can pump without a SearchHost of its own.
    static void Pump() { rf::RibbonFrameHost::PumpTranslated(); }

    rf::RibbonFrameHost host;
};

TEST(KTRibbonCommandsComboBox, TheBarMakesOneBoxAndPlacesItAfterTheTabs)
{
    SearchHost h;
    CKTRibbonCommandsComboBox* box = h.bar().GetSearchBox();
    ASSERT_NE(box, nullptr);
    // Id 0 means that the box stands for no command, which is why Enter without a result sends
    // nothing to the frame.
    EXPECT_EQ(box->GetID(), 0u);
    EXPECT_EQ(box->GetPrompt(), CString("Tell me"));
    EXPECT_EQ(box->GetKeys(), CString("Q"));
    EXPECT_EQ(box->GetWidth(), 200) << "a negative width is 200 pixels scaled";
    // The pointer is compared because callers may hold on to the box. Enabling again must not
    // replace the object under them.
    h.bar().EnableCommandSearch(TRUE, "Other");
    EXPECT_EQ(h.bar().GetSearchBox(), box) << "enabling again keeps the box";

    // Category 1 is "View", the second and last one added, so its tab marks the end of the tabs.
    const CRect lastTab = h.bar().GetCategory(1)->GetTab()->GetRect();
    const CRect rect = box->GetRect();
    EXPECT_GT(rect.left, lastTab.right) << "after the last tab and its margin";
    EXPECT_LE(rect.right, h.bar().GetTabRowGroup().GetRect().left);
    EXPECT_EQ(rect.top, lastTab.top + 3);
    ASSERT_NE(box->GetEditWindow(), nullptr) << "the first layout with a rectangle makes the edit window";
    EXPECT_TRUE(box->GetEditWindow()->IsWindowVisible());

    // In the caption row instead: right-aligned before the caption buttons.
    int options[CKTRibbonBar::kSearchOptionCount] = {0, 5, -1, int(0xFF000000u), 1, 0, 1, 0};
    // The entry at index 6 is 1 here and 0 in the tests that stay in the tab row, and it comes
    // back as the display mode. No layout is asked for before the rectangle is read, so setting
    // the options has to move the box by itself.
    h.bar().SetCommandSearchOptions(options);
    EXPECT_EQ(box->GetDisplayMode(), 1);
    EXPECT_LE(box->GetRect().bottom, h.bar().GetCategory(1)->GetTab()->GetRect().top) << "within the caption";
    // Needed beside the check above: an empty rectangle at the origin has its bottom at 0 and
    // would also count as lying above the tabs.
    EXPECT_FALSE(box->GetRect().IsRectEmpty());

    // Neither the saved pointer nor h.box() may be used after this.
    h.bar().EnableCommandSearch(FALSE);
    EXPECT_EQ(h.bar().GetSearchBox(), nullptr);
}

TEST(KTRibbonCommandsComboBox, TheBoxTakesTheRowLeftAndNoneWhenFiftyPixelsOrLessAreLeft)
{
    // At 330 pixels the row still has more than fifty to give but fewer than the 200 asked for, so
    // the box is cut at the group on its right instead of being dropped.
    SearchHost roomy(330);
    const CRect rect = roomy.box().GetRect();
    EXPECT_FALSE(rect.IsRectEmpty());
    EXPECT_EQ(rect.right, roomy.bar().GetTabRowGroup().GetRect().left) << "up to the tab row's group";
    EXPECT_LT(rect.Width(), 200) << "narrower than asked";

    // Eighty pixels less than the roomy bar brings the space left down to fifty or under, and the
    // box gives up its rectangle altogether.
    SearchHost narrow(250);
    EXPECT_TRUE(narrow.box().GetRect().IsRectEmpty());
    // A box that never had a rectangle may have no edit window at all, so the window is checked
    // only if it exists.
    if (CKTRibbonEditCtrl* edit = narrow.box().GetEditWindow()) EXPECT_FALSE(edit->IsWindowVisible());
}

// For "picture insert" the first pass, which wants both words, finds Insert Picture. The second
// pass, content with either word, adds Insert Table from the toolbar and from the panel, then
// Insert Chart and Insert Shape. That makes five found elements, the default limit, but four rows
// in the popup, as Insert Table is shown once.
TEST(KTRibbonCommandsComboBox, ThePassesFillTheResultsInOrderUpToTheLimit)
{
    const struct Row {
        const char* why;
        const char* text;
        // What the popup shows, with one entry for each command id.
        std::vector<UINT> shown;
        // The number of elements found before repeated ids are merged. "TAB" finds four but shows
        // three, since Insert Table is also on the toolbar.
        size_t found;
    } rows[] = {
        {"all words first, then any word until five are found; Insert Table once though found twice",
         "picture insert", {kInsertPicture, kInsertTable, kInsertChart, kInsertShape}, 5},
        {"a word begins an element's word, whatever the case", "TAB",
         {kInsertTable, kTableProperties, kDeleteTable}, 4},
        {"the third pass reads the descriptions", "frame", {kBorders}, 1},
        {"the other categories are searched too", "rul", {kRuler}, 1},
        {"nothing matches", "zebra", {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // A new host for each row, because Search appends to the text already in the box.
        SearchHost h;
        h.Search(row.text);
        EXPECT_EQ(h.ShownIds(), row.shown);
        EXPECT_EQ(h.box().GetFoundElements().size(), row.found);
        CKTCommandsMenu* menu = h.box().GetCommandsMenu();
        EXPECT_EQ(menu != nullptr, !row.shown.empty());
        EXPECT_EQ(h.box().IsDroppedDown(), !row.shown.empty());
        // The row that finds nothing has no popup to look into. The checks above have already
        // covered it.
        if (menu == nullptr) continue;
        CKTRibbonPanel* panel = menu->GetPanelMenuBar().GetPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->GetElementCount(), int(row.shown.size()));
        // Enter runs the highlighted result, so this is what lets a user type and press Enter
        // without any arrow key.
        EXPECT_EQ(menu->GetPanelMenuBar().GetFocusedElement(), panel->GetElement(0)) << "the first result is highlighted";
        EXPECT_TRUE(panel->GetElement(0)->m_bSearchResult);
        // The "TAB" row is the one that proves this: its first result comes from "Insert &Table",
        // so the mark has to be taken out. The first results of the other rows have no mark in
        // their labels.
        EXPECT_EQ(panel->GetElement(0)->GetText().Find('&'), -1);
        EXPECT_TRUE(menu->IsOwnerEditing());
    }
}

TEST(KTRibbonCommandsComboBox, TheLimitAndTheSkippedDisabledCommandsComeFromTheOptions)
{
    SearchHost h;
    // Index 0 set to 1 makes the search skip disabled commands, and index 1 lowers the limit from
    // five to two.
    int options[CKTRibbonBar::kSearchOptionCount] = {1, 2, -1, int(0xFF000000u), 1, 0, 0, 0};
    h.bar().GetCategory(0)->GetPanel(0)->FindElementByID(kInsertPicture)->m_bIsDisabled = TRUE;
    h.bar().SetCommandSearchOptions(options);
    // The limit counts found elements, not rows. The two elements of Insert Table use it up, so a
    // limit of two shows a single entry.
    h.Search("insert");
    EXPECT_EQ(h.ShownIds(), (std::vector<UINT>{kInsertTable})) << "the toolbar's copy and its original fill two";
    // The text is now "insert p". Only Insert Picture has a word for each part, and it is skipped
    // as disabled, so the second pass fills both places with the two Insert Table elements again.
    h.Search(" p");
    EXPECT_EQ(h.ShownIds(), (std::vector<UINT>{kInsertTable}))
        << "Insert Picture, the one match of both words, is disabled";
}

TEST(KTRibbonCommandsComboBox, TheSameResultsKeepTheOpenPopupAndChangeOnlyTheWords)
{
    SearchHost h;
    // Index 2 is the colour of the highlighted words and index 3 their background: red on yellow,
    // read back below through the popup class.
    int options[CKTRibbonBar::kSearchOptionCount] = {0, 5, int(RGB(255, 0, 0)), int(RGB(255, 255, 0)), 1, 0, 0, 0};
    h.bar().SetCommandSearchOptions(options);
    h.Search("pic");
    CKTCommandsMenu* menu = h.box().GetCommandsMenu();
    ASSERT_NE(menu, nullptr);
    // The handle is kept apart from the menu pointer because it can still be asked about after the
    // menu object is gone.
    const HWND window = menu->GetSafeHwnd();
    ASSERT_TRUE(CKTPopupMenu::HasHighlightWords());
    // The words are held by the popup class and not by one menu, so a popup that stays open can
    // take over new words without being built again.
    EXPECT_EQ(CKTPopupMenu::HighlightWords().GetHead(), CString("pic"));
    EXPECT_EQ(CKTPopupMenu::HighlightBackground(), RGB(255, 255, 0));
    EXPECT_EQ(CKTPopupMenu::HighlightText(), RGB(255, 0, 0));

    // The text becomes "pictu", which still finds only Insert Picture. The popup has to stay while
    // its highlighted word changes.
    h.Search("tu");
    EXPECT_EQ(h.box().GetCommandsMenu(), menu) << "Insert Picture again: the same popup";
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_EQ(CKTPopupMenu::HighlightWords().GetHead(), CString("pictu"));
    EXPECT_EQ(h.ShownIds(), (std::vector<UINT>{kInsertPicture}));

    h.Search(" ");
    EXPECT_EQ(h.box().GetCommandsMenu(), menu) << "a trailing space: the same words, the same results";

    // The always-rebuild option makes a new popup for the same results.
    options[5] = 1;
    // The options have to be handed over again, as changing the local array alone does not reach
    // the bar.
    h.bar().SetCommandSearchOptions(options);
    // The text is now "pictu e". No label or description has a word that begins with "e", so the
    // second pass again brings only Insert Picture, and just the option at index 5 can be the
    // cause of a new popup.
    h.Search("e");
    EXPECT_EQ(h.ShownIds(), (std::vector<UINT>{kInsertPicture}));
    ASSERT_NE(h.box().GetCommandsMenu(), nullptr);
    // The old window is tested rather than the pointer, since a new menu object could be given the
    // address of the old one.
    EXPECT_FALSE(::IsWindow(window));
}

TEST(KTRibbonCommandsComboBox, ATextOfSpacesClosesThePopup)
{
    SearchHost h;
    h.Search("table");
    ASSERT_NE(h.box().GetCommandsMenu(), nullptr);
    const HWND window = h.box().GetCommandsMenu()->GetSafeHwnd();
    // Selects the whole text so that the first space typed replaces "table". The edit already has
    // the focus, so Search does not click and the selection stays.
    h.box().GetEditWindow()->SetSel(0, -1);
    h.Search("   ");
    // The spaces themselves stay in the edit. They only count as no words to search for.
    EXPECT_EQ(h.box().GetEditText(), CString("   "));
    EXPECT_EQ(h.box().GetCommandsMenu(), nullptr);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_TRUE(h.box().GetShownResults().empty());
    EXPECT_TRUE(h.box().GetFoundElements().empty());
    EXPECT_FALSE(h.box().IsDroppedDown());
    EXPECT_FALSE(CKTPopupMenu::HasHighlightWords()) << "the popup took its words with it";
}

TEST(KTRibbonCommandsComboBox, TheOwnersItemsFollowASeparatorAndTheBoxDeletesThem)
{
    SearchHost h;
    std::vector<std::pair<CString, CString>> asked;
    h.host.frame->onRegistered = [&asked](UINT message, WPARAM, LPARAM lParam) {
        // The hook is called with the frame's registered messages, and lParam points to the custom
        // items only for this one, so the message must be checked before the cast.
        if (message != VIVI_ON_GET_RIBBON_COMMANDS_MENU_CUSTOM_ITEMS()) return;
        auto* custom = reinterpret_cast<CKTRibbonCommandsCustomItems*>(lParam);
        asked.emplace_back(custom->text, custom->previousText);
        // Each search gets a new button. The box becomes its owner and deletes it with the
        // results, so handing out the same button twice would delete it twice.
        custom->items.push_back(new CKTRibbonButton(kOwnItem, "Search the help", -1));
    };
    h.Search("ch");
    // Only Insert Chart has a word beginning with "ch". The separator, with id 0, divides the
    // bar's own results from the owner's.
    EXPECT_EQ(h.ShownIds(), (std::vector<UINT>{kInsertChart, 0, kOwnItem}));
    EXPECT_NE(dynamic_cast<CKTRibbonSeparator*>(h.box().GetShownResults()[1]), nullptr);
    EXPECT_TRUE(h.box().GetShownResults()[2]->m_bCustomSearchItem);
    h.Search("x");
    EXPECT_EQ(h.ShownIds(), (std::vector<UINT>{kOwnItem})) << "alone: no separator";
    // The owner is asked once for each character typed and is given the text before it as well.
    // The click into the empty box asks nothing, as the first entry is already for "c".
    EXPECT_EQ(asked, (std::vector<std::pair<CString, CString>>{{"c", ""}, {"ch", "c"}, {"chx", "ch"}}));
    // The items of each search are deleted by the box (LeakSanitizer watches).
}

TEST(KTRibbonCommandsComboBox, EnterRunsTheHighlightedResultAndLeavingEmptiesTheBox)
{
    SearchHost h;
    h.Search("insert");
    ASSERT_NE(h.box().GetCommandsMenu(), nullptr);
    // "insert" shows Insert Table, Insert Picture, Insert Chart and Insert Shape with the first
    // highlighted, so one Down leads to Insert Picture.
    tk::PressKey(VK_DOWN);
    SearchHost::Pump();
    h.host.frame->commands.clear();
    tk::PressKey(VK_RETURN);
    SearchHost::Pump();
    EXPECT_EQ(h.host.frame->commands, (std::vector<UINT>{kInsertPicture})) << "Down moved to the second result";
    EXPECT_EQ(h.box().GetCommandsMenu(), nullptr);

    // Enter without results runs nothing: the box has no command of its own.
    h.host.frame->commands.clear();
    tk::PressKey(VK_RETURN);
    SearchHost::Pump();
    EXPECT_TRUE(h.host.frame->commands.empty());

    // "x" finds nothing, which leaves plain text in the box with no popup that could take part in
    // the leaving.
    h.Search("x");
    h.host.frame->SetFocus();
    SearchHost::Pump();
    EXPECT_EQ(h.box().GetEditText(), CString(""));
    EXPECT_FALSE(h.box().IsEditing());
    // The list was last cleared before the second Enter, so this also shows that neither the
    // typing nor the loss of focus ran a command.
    EXPECT_TRUE(h.host.frame->commands.empty());
}

// A found command whose button keeps its popup open still ends the search:
// the frame takes the keys back, and the results go with the box's focus.
TEST(KTRibbonCommandsComboBox, AResultThatKeepsItsPopupOpenStillEndsTheSearch)
{
    SearchHost h;
    auto* borders = dynamic_cast<CKTRibbonButton*>(h.bar().GetCategory(0)->FindElementByID(kBorders));
    ASSERT_NE(borders, nullptr);
    // The flag is put on the ribbon's own button, while the Enter below is pressed on its search
    // result. A normal result closes the popup when it runs. This one does not, so the popup has
    // to go by another way.
    borders->SetDontCloseParentPopup();
    h.Search("borders");
    ASSERT_NE(h.box().GetCommandsMenu(), nullptr);
    h.host.frame->commands.clear();
    tk::PressKey(VK_RETURN);
    SearchHost::Pump();
    EXPECT_EQ(h.host.frame->commands, (std::vector<UINT>{kBorders}));
    // The popup's end depends on this. Running the command gives the focus back to the frame, and
    // the box then closes its results and empties its text as it does whenever it is left.
    EXPECT_EQ(::GetFocus(), h.host.frame->GetSafeHwnd());
    EXPECT_EQ(h.box().GetCommandsMenu(), nullptr) << "the results went with the box's focus";
    EXPECT_EQ(h.box().GetEditText(), CString(""));
}

TEST(KTRibbonCommandsComboBox, TabReachesTheBoxFromTheTabsAndItsKeysDriveTheResults)
{
    SearchHost h;
    CKTRibbonTab* tab = h.bar().GetActiveCategory()->GetTab();
    // The flag is set by hand to start the navigation on the active tab without the key presses
    // that would lead there.
    tab->m_bIsFocused = TRUE;
    ASSERT_TRUE(h.bar().ProcessNavigationKey(VK_TAB));
    EXPECT_EQ(h.bar().GetFocusedElement(), &h.box()) << "the tabs are skipped; the box comes after them";
    SearchHost::Pump();
    ASSERT_NE(h.box().GetEditWindow(), nullptr);
    EXPECT_EQ(::GetFocus(), h.box().GetEditWindow()->GetSafeHwnd()) << "the box is being edited";
    // Editing alone does not count as dropped down. Only open results do, as the same check after
    // the typing shows.
    EXPECT_EQ(h.bar().GetDroppedDownElement(), nullptr);
    tk::TypeText("table");
    SearchHost::Pump();
    EXPECT_EQ(h.bar().GetDroppedDownElement(), &h.box()) << "the results count as the box's popup";
    // FALSE means that the bar leaves the key alone. If it handled Down itself, the focus would
    // move about the ribbon instead of through the results.
    EXPECT_FALSE(h.bar().ProcessNavigationKey(VK_DOWN)) << "the open results take the navigation keys";
    tk::PressKey(VK_ESCAPE);
    SearchHost::Pump();
    EXPECT_EQ(h.box().GetCommandsMenu(), nullptr);
    // The focus stays in the edit, so the user can go on typing after closing the results.
    EXPECT_EQ(::GetFocus(), h.box().GetEditWindow()->GetSafeHwnd()) << "Escape closes only the results";
}

// A frame without a ribbon: its caption bar holds the search box, and a
// toolbar of the frame holds the commands the search finds.
class CaptionSearchHost {
public:
    CaptionSearchHost() : host(96, 900, 500, FALSE)
    {
        // EXPECT is used because the fatal ASSERT macros cannot be used in a constructor. The test
        // itself has to check what it cannot do without.
        EXPECT_TRUE(tools.CreateToolBar(host.frame, WS_CHILD | WS_VISIBLE | 0x2000, 610));
        // The mark in "Zebra &one" is there to be removed: the test expects the result's text
        // without it.
        tools.InsertButtonObject(new CKTToolbarButton(kZebraOne, -1, "Zebra &one"));
        tools.InsertButtonObject(new CKTToolbarButton(kLion, -1, "Lion"));
        tools.InsertButtonObject(new CKTToolbarButton(kZebraTwo, -1, "Zebra two"));
        EXPECT_TRUE(host.frame->Impl().EnableCaptionBar(TRUE));
        bar = host.frame->Impl().GetCaptionBar();
        CKTPopupMenu::SetAnimationType(0);
        // As on the ribbon, the box needs a layout before it has an edit window, so the frame and
        // then the bar are laid out after this.
        bar->EnableCommandSearch(TRUE, "Search");
        host.frame->RecalcLayout();
        bar->RecalcLayout();
        SearchHost::Pump();
    }
    // The toolbar's window goes first, while both the toolbar object and the frame that is its
    // parent still exist.
    ~CaptionSearchHost() { tools.DestroyWindow(); }

    CKTRibbonCommandsComboBox& box() const { return *bar->GetSearchBox(); }
    std::vector<UINT> ShownIds() const
    {
        std::vector<UINT> ids;
        for (CKTBaseRibbonElement* result : box().GetShownResults()) ids.push_back(result->GetID());
        return ids;
    }
    // Types on after the text already there, like the Search of the ribbon's host.
    void Search(const char* text)
    {
        CRect edit;
        box().GetEditWindow()->GetWindowRect(&edit);
        if (::GetFocus() != box().GetEditWindow()->GetSafeHwnd()) tk::ClickAt(edit.CenterPoint());
        SearchHost::Pump();
        tk::TypeText(text);
        SearchHost::Pump();
    }

    rf::RibbonFrameHost host;
    // Declared after the host, so it is destroyed before the frame it belongs to.
    CKTToolBar tools;
    CKTRibbonFrameCaptionBar* bar = nullptr;
};

TEST(KTRibbonCommandsComboBox, InACaptionBarTheFramesCommandsBecomeTheResults)
{
    CaptionSearchHost h;
    ASSERT_NE(h.bar, nullptr);
    ASSERT_NE(h.bar->GetSearchBox(), nullptr);
    EXPECT_EQ(h.box().GetDisplayMode(), int(CKTRibbonCommandsComboBox::kInCaption));
    ASSERT_NE(h.box().GetEditWindow(), nullptr) << "the caption places the box";

    h.Search("zeb");
    EXPECT_EQ(h.ShownIds(), (std::vector<UINT>{kZebraOne, kZebraTwo}));
    // Kept in an array of its own, to be compared with the box's elements after the next search.
    const CKTRibbonElementArray found = h.box().GetFoundElements();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->GetText(), CString("Zebra one")) << "the label the frame's search gives";
    EXPECT_EQ(found[0]->GetOwnerRibbonBar(), static_cast<CKTRibbonBar*>(h.bar));
    EXPECT_NE(dynamic_cast<CKTRibbonButton*>(found[0]), nullptr) << "a ribbon button for the command";
    // The ribbon's popup and the caption's take the same kind of button, but here it must not be
    // switched to the look of a menu item.
    EXPECT_FALSE(h.box().GetShownResults()[0]->m_bMenuItemMode) << "not in menu mode in a caption bar";
    CKTCommandsMenu* menu = h.box().GetCommandsMenu();
    ASSERT_NE(menu, nullptr);
    const HWND window = menu->GetSafeHwnd();

    // New buttons for the same commands and labels count as the same results.
    h.Search("ra");
    // "zebra" makes the frame hand over new buttons. They match the old ones by command and label,
    // so the box throws the new ones away and the popup's buttons stay valid.
    EXPECT_EQ(h.box().GetCommandsMenu(), menu);
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_EQ(h.box().GetFoundElements(), found) << "the new buttons were dropped, the kept ones stay";
    EXPECT_EQ(CKTPopupMenu::HighlightWords().GetHead(), CString("zebra"));

    // The limit of the options reaches the frame's search.
    int options[CKTRibbonBar::kSearchOptionCount] = {0, 1, -1, int(0xFF000000u), 1, 0, 1, 0};
    h.bar->SetCommandSearchOptions(options);
    // The text is now "zebra t", and both words fit Zebra two. The one result is still Zebra one,
    // the first button that fits a word, so with a limit of one the frame's search does not put
    // the fuller match in front.
    h.Search(" t");
    EXPECT_EQ(h.ShownIds(), (std::vector<UINT>{kZebraOne})) << "one result at most";
    EXPECT_FALSE(::IsWindow(window)) << "other results: a new popup";

    // Nothing found: the popup closes and the box keeps no buttons (LeakSanitizer watches).
    h.box().GetEditWindow()->SetSel(0, -1);
    // This replaces the selected text and closes the popup, so the search for "lion" below starts
    // with no results to compare with.
    h.Search("qq");
    EXPECT_EQ(h.box().GetCommandsMenu(), nullptr);
    EXPECT_TRUE(h.box().GetFoundElements().empty());
    EXPECT_TRUE(h.box().GetShownResults().empty());

    // Enter on a result runs the frame's command.
    h.box().GetEditWindow()->SetSel(0, -1);
    h.Search("lion");
    EXPECT_EQ(h.ShownIds(), (std::vector<UINT>{kLion}));
    h.host.frame->commands.clear();
    tk::PressKey(VK_RETURN);
    SearchHost::Pump();
    EXPECT_EQ(h.host.frame->commands, (std::vector<UINT>{kLion}));
    EXPECT_EQ(h.box().GetCommandsMenu(), nullptr);
}

TEST(KTRibbonCommandsComboBox, TheBoxNamesItselfAndShowsItsPromptWhenEmpty)
{
    SearchHost h;
    CKTAccessibilityData data;
    // The same data object is filled twice, so the second call also has to overwrite the prompt
    // left by the first.
    h.box().FillAccessibilityData(&h.bar(), data);
    EXPECT_EQ(data.m_strAccName, CString("RibbonSearchComboBox"));
    EXPECT_EQ(data.m_strAccValue, CString("Tell me"));
    h.box().SetEditText("chart");
    h.box().FillAccessibilityData(&h.bar(), data);
    EXPECT_EQ(data.m_strAccValue, CString("chart"));
    // FALSE says that nothing was run, in keeping with the box's id of 0.
    EXPECT_FALSE(h.box().ExecuteCommand(TRUE));
}

// The bar's window printed, cut to the box and a few pixels round it.
::testing::AssertionResult BoxPrintsAsGolden(CKTRibbonBar& bar, const CKTRibbonCommandsComboBox& box,
                                             const std::string& name)
{
    CRect client;
    bar.GetClientRect(client);
    marlevo::testkit::PixelCanvas whole(client.Width(), -client.Height());
    // The whole bar is printed because the box is drawn by the bar and has no window for its whole
    // area. The box's rectangle is used on this print as it is, so the print and the client area
    // must share their origin.
    if (!::PrintWindow(bar.GetSafeHwnd(), whole.dc(), PW_RENDERFULLCONTENT))
        return ::testing::AssertionFailure() << "the bar did not print";
    CRect area = box.GetRect();
    area.InflateRect(4, 2);
    // Near an edge the widened rectangle could reach past the bar. Cutting it to the client area
    // keeps the copy within what was printed.
    area &= client;
    marlevo::testkit::PixelCanvas canvas(area.Width(), -area.Height());
    ::BitBlt(canvas.dc(), 0, 0, area.Width(), area.Height(), whole.dc(), area.left, area.top, SRCCOPY);
    return marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/ribbon/golden/" + name + ".png", 2, name);
}

// The brightest pixel the box's search image leaves on black.
COLORREF BrightestSearchPixel(CKTRibbonCommandsComboBox& box)
{
    constexpr int kSide = 24;
    marlevo::testkit::PixelCanvas canvas(kSide, -kSide, 0xFF000000u);
    // Black gives the image a known ground: pixels at its soft edges mix with black and come out
    // darker, so the brightest one is the closest to the pure tint.
    CDC dc;
    dc.Attach(canvas.dc());
    box.DrawSearchImage(&dc, CRect(0, 0, kSide, kSide));
    // The canvas owns the device context. Without the detach, the CDC's destructor would delete it
    // under the canvas.
    dc.Detach();
    // Starting below zero lets the first pixel count even when it is black, so the result is a
    // real pixel on an empty canvas too.
    int brightest = -1;
    COLORREF found = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const uint32_t p = canvas.rgb(x, y);
            const int level = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
            // The canvas has red in the high byte of the three and COLORREF has it in the low one,
            // so the colour is put together again instead of copied. Only a brighter pixel
            // replaces the last, so the first of equal ones is kept.
            if (level > brightest) brightest = level, found = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        }
    return found;
}

// In the tab row the box shows the light bulb; in a caption, or when the
// options ask for it, the magnifier, both re-tinted to the prompt's colour
// (the magnifier from its own blue, the bulb from black).
TEST(KTRibbonCommandsComboBox, TheTabRowShowsTheLightBulbAndACaptionTheMagnifierInThePromptsColour)
{
    const COLORREF prompt = CKTVisualManager::Current()->GetRibbonEditColorForward();
    {
        SearchHost h;
        // Compared before the image mode is changed below, as the golden picture shows the bulb
        // that the tab row starts with.
        EXPECT_TRUE(BoxPrintsAsGolden(h.bar(), h.box(), "ribbon_search_box_tab_row_96"));
        const COLORREF bulb = BrightestSearchPixel(h.box());
        h.box().SetImageMode(CKTRibbonCommandsComboBox::kImageMagnifier);
        const COLORREF magnifier = BrightestSearchPixel(h.box());
        h.box().SetImageMode(CKTRibbonCommandsComboBox::kImageBulb);
        // Going back has to give exactly the first colour, which fails if the tint made for the
        // magnifier were used for the bulb.
        EXPECT_EQ(BrightestSearchPixel(h.box()), bulb) << "the bulb again";
        for (const COLORREF drawn : {bulb, magnifier}) {
            // Each channel may be off by up to 3, which leaves room for rounding in the tinting
            // and blending.
            EXPECT_NEAR(GetRValue(drawn), GetRValue(prompt), 3);
            EXPECT_NEAR(GetGValue(drawn), GetGValue(prompt), 3);
            EXPECT_NEAR(GetBValue(drawn), GetBValue(prompt), 3);
        }
    }
    // The tab row's host went with its block, so the two frames are not open at the same time.
    CaptionSearchHost h;
    EXPECT_TRUE(BoxPrintsAsGolden(*h.bar, h.box(), "ribbon_search_box_caption_96"));
    const COLORREF magnifier = BrightestSearchPixel(h.box());
    EXPECT_NEAR(GetRValue(magnifier), GetRValue(prompt), 3);
    EXPECT_NEAR(GetGValue(magnifier), GetGValue(prompt), 3);
    EXPECT_NEAR(GetBValue(magnifier), GetBValue(prompt), 3);
}

}  // namespace
}  // namespace commands_combo_test
