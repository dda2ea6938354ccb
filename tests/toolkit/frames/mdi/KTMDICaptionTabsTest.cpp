// An MDI frame whose documents show as tabs in its ribbon caption: the
// client area handing its tabs over, the fitting of the tabs into the room
// of the caption row, the documents menu, the close glyphs and the drag
// (threshold, reordering, Escape, messages arriving meanwhile, tearing off
// into a frame of its own or into another frame).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MDIFixture.h"
#include "platform/gdi/ImageList.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonFrameCaptionBar.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDIDocumentsButton.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDINewTab.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITab.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"
#include "toolkit/ribbon/elements/KTRibbonMDITabsTitle.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTMenuOptions.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using mditest::ActiveChild;
using mditest::NewChild;
using Names = std::vector<std::string>;

// Reads the labels from left to right by tab index, so comparing the result with a list checks the
// order as well as the names.
Names CaptionNames(const CKTBaseTabImpl& tabs)
{
    Names labels;
    for (int i = 0; i < tabs.GetTabsNum(); ++i) {
        CString label;
        tabs.GetTabLabel(i, label);
        labels.emplace_back(static_cast<LPCSTR>(label));
    }
    return labels;
}

// ---- the fitting, on a row of its own ---------------------------------------------------------

// A row of tabs all named alike, laid out in a rectangle of the given size.
class FittingRow {
public:
    // Each tab gets the same host window, since fitting needs no real documents. The default
    // active value of -1 matches no index and leaves every tab unchecked.
    FittingRow(CWnd& host, int count, int active = -1, BOOL newTab = FALSE) : m_host(host), m_dc(&host)
    {
        m_row.SetParentWnd(&host);
        m_row.EnableNewTabButton(newTab);
        for (int i = 0; i < count; ++i) {
            m_row.AddTab(&host, ("Doc" + std::to_string(i)).c_str(), -1, TRUE);
            m_row.GetTab(i)->m_bIsChecked = i == active;
        }
    }
    // The width a tab asks for.
    int Natural() { return m_row.GetTabsNum() > 0 ? m_row.GetTab(0)->GetIntermediateSize(&m_dc).cx : 0; }
    // The rectangle has to be set first, because OnAfterChangeRect divides the room of the
    // rectangle the row has at that moment.
    void LayOut(int width, int height)
    {
        m_row.SetRect(CRect(0, 0, width, height));
        m_row.OnAfterChangeRect(&m_dc);
    }
    // The element width that leaves `available` pixels for the tabs.
    static int WidthFor(int available, int height, BOOL newTab)
    {
        // The width of the new-document button, one and a half times the inner height: a row 24
        // high gives 22 * 3 / 2 = 33.
        const int w = (height - 2) * 3 / 2;
        // Adds back what the row takes before the tabs get their share. At height 24 without the
        // new-document button that is 8 + 48 + 1 = 57 pixels, so 115 pixels for tabs need an
        // element 172 wide.
        return available + 8 + 2 * height + 1 + (newTab ? w : 0);
    }
    std::vector<int> Widths() const
    {
        std::vector<int> widths;
        // A tab that was not placed has an empty rectangle and so counts as width 0, which is how
        // the tests tell hidden tabs from cut ones.
        for (int i = 0; i < m_row.GetTabsNum(); ++i) widths.push_back(m_row.GetTab(i)->GetRect().Width());
        return widths;
    }
    CKTRibbonCaptionMDITabs& Row() { return m_row; }

private:
    CWnd& m_host;
    CClientDC m_dc;
    CKTRibbonCaptionMDITabs m_row;
};

class CaptionTabsFittingTest : public mditest::MDITest {};

// Runs each case in a row of its own and compares widths relative to the natural width N, so the
// table does not depend on the font.
TEST_F(CaptionTabsFittingTest, TabsShareTheRoomOfTheCaptionRow)
{
    constexpr int kHeight = 24;
    const int W = (kHeight - 2) * 3 / 2;
    struct Case {
        const char* name;
        int tabs;
        int roomOverSum;  // the available width less the sum of the natural widths
        std::vector<int> widthsOverNatural;  // expected width minus the natural width, per tab
        size_t listed;                       // tabs only in the documents menu
        BOOL truncated;
    };
    // A row with a single tab is enough to measure N, because the tabs of the other rows have
    // names of the same form.
    FittingRow probe(*frame, 1);
    const int N = probe.Natural();
    ASSERT_GT(N, W) << "the table's narrow rows cut the tabs below their width";
    // The growth is a whole-number division: 19 pixels over for five tabs give 19 / 5 = 3 each and
    // 4 stay unused. With 500 over the share would be 100, and the limit of 16 applies. Ten pixels
    // short gives (5 * N - 10) / 5, which is N - 2 for each tab.
    const Case cases[] = {
        {"a little room over: each tab grows by its share", 5, 5 * 3 + 4, {3, 3, 3, 3, 3}, 0, FALSE},
        {"much room over: at most 16 pixels each", 5, 500, {16, 16, 16, 16, 16}, 0, FALSE},
        {"exactly the room: no growth", 3, 0, {0, 0, 0}, 0, FALSE},
        {"a little short: each cut to the room / 5", 5, -10,
         std::vector<int>(5, (5 * N - 10) / 5 - N), 0, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FittingRow row(*frame, c.tabs);
        const int available = c.tabs * N + c.roomOverSum;
        row.LayOut(FittingRow::WidthFor(available, kHeight, FALSE), kHeight);
        std::vector<int> over;
        for (int width : row.Widths()) over.push_back(width - N);
        EXPECT_EQ(over, c.widthsOverNatural);
        EXPECT_EQ(row.Row().GetDocumentsButton()->m_tabs.size(), c.listed);
        EXPECT_EQ(row.Row().GetTab(0)->IsTruncated(), c.truncated);
        // The documents button takes up room just when some tab is listed in it, so an empty
        // rectangle and an empty list must go together.
        EXPECT_EQ(row.Row().GetDocumentsButton()->GetRect().IsRectEmpty(), c.listed == 0);
        EXPECT_TRUE(row.Row().GetTab(c.tabs - 1)->IsLastVisible());
    }
}

// Covers the step after cutting: once an equal share would fall below the minimum width, tabs
// leave the row for the documents menu instead of shrinking further.
TEST_F(CaptionTabsFittingTest, InATightRowTabsTakeTheMinimumWidthAndTheRestGoToTheMenu)
{
    constexpr int kHeight = 24;
    // With W = 33 the room below is 99 + 16 = 115. A fifth of that is 23, less than 33, so tabs
    // stay 33 wide and 115 / 33 lets three in; the 16 left over cannot hold a fourth.
    const int W = (kHeight - 2) * 3 / 2;
    // Room / 5 is below the minimum W: the tabs are W wide and three fit.
    const int available = 3 * W + W / 2;
    FittingRow row(*frame, 5);
    row.LayOut(FittingRow::WidthFor(available, kHeight, FALSE), kHeight);
    EXPECT_EQ(row.Widths(), (std::vector<int>{W, W, W, 0, 0}));
    ASSERT_EQ(row.Row().GetDocumentsButton()->m_tabs.size(), 2u);
    // The menu takes over from the first tab that found no place, index 3, so the list goes on
    // where the row stops.
    EXPECT_EQ(row.Row().GetDocumentsButton()->m_tabs[0], row.Row().GetTab(3));
    EXPECT_TRUE(row.Row().GetTab(2)->IsLastVisible());
    const CRect documents = row.Row().GetDocumentsButton()->GetRect();
    // The tabs start 4 pixels in, so the button begins at 4 + 99 = 103 and, being 24 wide, ends at
    // 127, where the title starts.
    EXPECT_EQ(documents.left, 4 + 3 * W) << "right after the last placed tab";
    EXPECT_EQ(documents.Width(), kHeight) << "a square of the row's height";
    EXPECT_EQ(row.Row().GetTitle()->GetRect().left, documents.right) << "the title takes the rest";

    // The active tab, last in the row, is brought to the front and placed.
    FittingRow active(*frame, 5, 4);
    active.LayOut(FittingRow::WidthFor(available, kHeight, FALSE), kHeight);
    // The row itself is reordered, not just its drawing: Doc4 moves from index 4 to 0 and the
    // others keep their order behind it. Code that holds a tab index across a layout would then
    // point at another document.
    EXPECT_EQ(CaptionNames(active.Row()), (Names{"Doc4", "Doc0", "Doc1", "Doc2", "Doc3"}));
    EXPECT_FALSE(active.Row().GetTab(0)->GetRect().IsRectEmpty());
    EXPECT_EQ(active.Row().GetActiveTab(), 0);
}

TEST_F(CaptionTabsFittingTest, ALowRowHidesEverythingAndNoTabsLeaveOnlyButtonsAndTitle)
{
    // Both heights lie on the hidden side of the limit: 12 gives an inner height of 10, the last
    // value that hides the row, and 11 gives 9. The row of height 13 further down is the first to
    // show.
    for (int height : {12, 11}) {
        SCOPED_TRACE(height);
        FittingRow row(*frame, 2, 0, TRUE);
        row.LayOut(400, height);
        // H = height - 2 <= 10: nothing shows.
        for (CKTBaseRibbonElement* item : row.Row().m_items) EXPECT_TRUE(item->GetRect().IsRectEmpty());
    }
    FittingRow shown(*frame, 2, 0, TRUE);
    shown.LayOut(400, 13);
    EXPECT_FALSE(shown.Row().GetTab(0)->GetRect().IsRectEmpty()) << "H = 11 shows the tabs";

    // No documents: no tab to divide the room by, the buttons and the title placed.
    FittingRow empty(*frame, 0, -1, TRUE);
    empty.LayOut(400, 24);
    EXPECT_EQ(empty.Row().GetTabsNum(), 0);
    const CRect newTab = empty.Row().GetNewTabButton()->GetRect();
    // The button starts at the 4 pixel margin and is (24 - 2) * 3 / 2 = 33 wide, so it ends at 37.
    // With no tabs and no documents button between them, the title runs from 37 to the row's end
    // at 400.
    EXPECT_EQ(newTab, CRect(4, 2, 4 + 33, 23)) << "the new-document button at the row's start";
    EXPECT_TRUE(empty.Row().GetDocumentsButton()->GetRect().IsRectEmpty());
    EXPECT_EQ(empty.Row().GetTitle()->GetRect(), CRect(newTab.right, 2, 400, 23));
}

// Fills the button's list by hand, without a layout, so that just the building of the menu is
// tested. The titles are out of order on purpose: sorting must not lose the link between an item
// and its tab.
TEST_F(CaptionTabsFittingTest, TheDocumentsMenuIsSortedByTitleWithTheActiveOneChecked)
{
    CKTRibbonCaptionMDITabs row;
    for (const char* title : {"Charlie", "Alpha", "Delta", "Bravo"}) row.AddTab(frame, title, -1, TRUE);
    row.GetTab(3)->m_bIsChecked = TRUE;  // Bravo
    CKTRibbonCaptionMDIDocumentsButton& documents = *row.GetDocumentsButton();
    for (int i = 0; i < 4; ++i) documents.m_tabs.push_back(row.GetTab(i));
    HMENU menu = documents.BuildMenu();
    struct Item {
        std::string text;
        int command;
        bool checked;
    };
    // The items are copied out before any check, so the menu can be destroyed first and a failing
    // assertion does not leak it.
    std::vector<Item> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        ::GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        const UINT state = ::GetMenuState(menu, UINT(i), MF_BYPOSITION);
        items.push_back({text, int(::GetMenuItemID(menu, i)), (state & MF_CHECKED) != 0});
    }
    ::DestroyMenu(menu);
    ASSERT_EQ(items.size(), 4u);
    // The command comes from the place in the list, not in the sorted menu: Alpha is shown first
    // but sits at position 1, hence -101, while Charlie at position 0 has -100 and is shown third.
    const Item expected[] = {{"Alpha", -101, false}, {"Bravo", -103, true}, {"Charlie", -100, false}, {"Delta", -102, false}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i].text, expected[i].text);
        EXPECT_EQ(items[i].command, expected[i].command) << "-100 less the position in the list";
        EXPECT_EQ(items[i].checked, expected[i].checked);
    }
}

// ---- the tabs in a frame's caption ----------------------------------------------------------------

class CaptionTabsTest : public mditest::MDITest {
protected:
    // The caption tabs are turned on before the documents are made, so each new child goes
    // straight to the caption. The layout and the pumping at the end give the tabs the rectangles
    // that the tests click on.
    void SetUp() override
    {
        MDITest::SetUp();
        app.m_pMainWnd = frame;
        ::SetMenu(frame->GetSafeHwnd(), nullptr);
        frame->MoveWindow(0, 0, 600, 300);
        ASSERT_TRUE(frame->Impl().EnableCaptionBar(TRUE, nullptr));
        bar = frame->Impl().GetCaptionBar();
        ASSERT_NE(bar, nullptr);
        bar->UpdateCaptionMDITabs(TRUE);
        tabs = bar->GetCaptionMDITabs();
        ASSERT_NE(tabs, nullptr);
        for (const char* title : {"One", "Two", "Three"})
            ASSERT_NE(NewChild(*frame, title, mditest::kTabManagedStyle), nullptr);
        frame->RecalcLayout();
        PumpTranslated();
    }
    void TearDown() override
    {
        // The application must let go of the frame before the base class tears the fixture down.
        app.m_pMainWnd = nullptr;
        MDITest::TearDown();
    }
    // Looks a tab up by its text each time, because indexes change with dragging and closing. The
    // first match wins, so titles have to be unique within a test, and the result is null once the
    // document has gone.
    CKTRibbonCaptionMDITab* Tab(const std::string& label) const
    {
        for (int i = 0; i < tabs->GetTabsNum(); ++i)
            if (std::string(tabs->GetTab(i)->GetText()) == label) return tabs->GetTab(i);
        return nullptr;
    }
    HWND Child(const std::string& label) const { return Tab(label) != nullptr ? Tab(label)->GetChild() : nullptr; }
    CPoint OnScreen(CPoint point) const
    {
        bar->ClientToScreen(&point);
        return point;
    }
    // Works out the point anew on each call, so after a reordering the name leads to the tab's new
    // place. The tab must exist, since a null result from Tab is not handled here.
    CPoint Centre(const std::string& label) const { return OnScreen(Tab(label)->GetRect().CenterPoint()); }
    // Presses at the point with the whole script queued behind (the drag
    // runs its own loop until the script ends it), then runs it.
    static void Script(CPoint from, const std::vector<CPoint>& moves, BYTE key = 0, BOOL release = TRUE)
    {
        using namespace marlevo::user;
        // Puts a second on the clock between this press and any earlier click.
        HeadlessDesktop::AdvanceTime(1000);
        InjectMouseMove(from);
        InjectMouseButton(MouseButton::Left, true);
        for (CPoint move : moves) InjectMouseMove(move);
        // The key is queued after the moves and before the release, so it arrives while the button
        // is still down.
        if (key != 0) {
            InjectKey(key, true);
            InjectKey(key, false);
        }
        // Without the release the button stays down after the script, and the caller has to inject
        // the release itself.
        if (release) InjectMouseButton(MouseButton::Left, false);
        PumpTranslated();
    }

    CKTRibbonFrameCaptionBar* bar = nullptr;
    CKTRibbonCaptionMDITabs* tabs = nullptr;
};

// Follows the documents through their whole stay in the caption: taken over by the client area's
// tab interface, activated by a click, removed on closing, and given up when the tabs are turned
// off.
TEST_F(CaptionTabsTest, TheClientAreaHandsItsDocumentsToTheCaption)
{
    EXPECT_EQ(Area().GetCaptionTabs(), tabs);
    EXPECT_EQ(Area().GetMDITabs(TRUE), static_cast<CKTBaseTabImpl*>(tabs));
    EXPECT_EQ(CaptionNames(*tabs), (Names{"One", "Two", "Three"})) << "each new document at the end";
    EXPECT_TRUE(bar->HasCaptionMDITabs());
    EXPECT_EQ(bar->GetCaptionMDITabCount(), 3);
    EXPECT_EQ(tabs->GetActiveTabWnd()->GetSafeHwnd(), ActiveChild(*frame)) << "the active child's tab";
    // The permanent map yields the real child object or null. A temporary wrapper would be a plain
    // CWnd, and the cast would fail on it.
    auto* one = dynamic_cast<CKTMDIChildWnd*>(CWnd::FromHandlePermanent(Child("One")));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetTabHost(), static_cast<CKTBaseTabImpl*>(tabs));
    for (int i = 0; i < tabs->GetTabsNum(); ++i) EXPECT_FALSE(tabs->GetTab(i)->GetRect().IsRectEmpty());
    EXPECT_GE(tabs->GetRect().top, bar->GetCaptionRect().top);
    EXPECT_LE(tabs->GetRect().bottom, bar->GetCaptionRect().bottom) << "in the caption row";

    marlevo::testkit::ClickAt(Centre("One"));
    PumpTranslated();
    EXPECT_EQ(ActiveChild(*frame), one->GetSafeHwnd()) << "a click on a tab activates its document";
    EXPECT_EQ(tabs->GetActiveTab(), tabs->FindTabByWnd(one));

    one->MDIDestroy();
    PumpTranslated();
    EXPECT_EQ(CaptionNames(*tabs), (Names{"Two", "Three"}));

    // From here on the tabs are asked for through the bar, which returns null; the fixture's own
    // pointer must not be used after this call.
    bar->UpdateCaptionMDITabs(FALSE);
    EXPECT_EQ(Area().GetCaptionTabs(), nullptr) << "hidden tabs leave the client area";
    EXPECT_EQ(bar->GetCaptionMDITabs(), nullptr);
}

// A look that asks for the small close glyph on the caption's document tabs.
class SmallCloseGlyphLook : public CKTVisualManager {
public:
    BOOL HasSmallRibbonMDICloseButton(CKTRibbonCaptionMDITabsButton*) override { return TRUE; }
};

// Checks that the glyph size is asked of the current look each time instead of being kept in the
// tab: it follows the change to the small look and the change back without the tab being rebuilt.
TEST_F(CaptionTabsTest, TheCloseGlyphIsTenPixelsSquareWhenTheLookAsksForSmallGlyphs)
{
    CKTRibbonCaptionMDITab* two = Tab("Two");
    const CSize regular = two->GetCloseButtonSize(FALSE);
    EXPECT_GE(regular.cx, 16) << "the text height, at least 16";
    // The current look goes first, and constructing the next one is enough to put it in force, as
    // no other call installs it. Resetting the pointer later ends its turn, and the size returns
    // to the regular one.
    CKTVisualManager::DestroyCurrent();
    auto look = std::make_unique<SmallCloseGlyphLook>();
    EXPECT_EQ(two->GetCloseButtonSize(FALSE), CSize(10, 10));
    bar->RecalcLayout();
    PumpTranslated();
    EXPECT_EQ(two->GetCloseRect().Width(), 10) << "the tab places the small glyph";
    look.reset();
    EXPECT_EQ(two->GetCloseButtonSize(FALSE), regular) << "the next look's own glyph";
}

TEST_F(CaptionTabsTest, TheCloseGlyphClosesOnlyWhenReleasedOverIt)
{
    CKTRibbonCaptionMDITab* two = Tab("Two");
    ASSERT_FALSE(two->GetCloseRect().IsRectEmpty()) << "close mode 4: a glyph on every tab";
    // The handle is kept because the tab and its document go away together, while IsWindow can
    // still be asked about the bare handle.
    const HWND window = two->GetChild();
    const CPoint glyph = OnScreen(two->GetCloseRect().CenterPoint());
    // Pressed on the glyph, released below the frame: the document stays.
    Script(glyph, {CPoint(glyph.x, glyph.y + 200)});
    // The release 200 pixels down is off the glyph, so the press alone must neither close the
    // document nor take its tab out of the row.
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_EQ(CaptionNames(*tabs).size(), 3u);
    // Pressed and released on it: closed.
    Script(OnScreen(Tab("Two")->GetCloseRect().CenterPoint()), {});
    PumpTranslated();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(CaptionNames(*tabs), (Names{"One", "Three"}));
}

// Runs three drags on the same row, each starting from the order the one before left, so the
// scripts cannot be moved around on their own.
TEST_F(CaptionTabsTest, DraggingReordersPastTheThresholdAndEscapePutsTheTabBack)
{
    // The first script moves one pixel and returns, which stays inside the drag distance, so the
    // press counts as a click and the order holds.
    const CPoint from = Centre("Three");
    // Within the drag distance nothing moves.
    Script(from, {CPoint(from.x + 1, from.y), Centre("Three")});
    EXPECT_EQ(CaptionNames(*tabs), (Names{"One", "Two", "Three"}));
    EXPECT_EQ(::GetCapture(), nullptr);

    // Over another tab the dragged one takes its place.
    Script(Centre("Three"), {Centre("Two")});
    EXPECT_EQ(CaptionNames(*tabs), (Names{"One", "Three", "Two"}));
    EXPECT_FALSE(tabs->IsDragging());
    EXPECT_EQ(::GetCapture(), nullptr) << "the capture goes with the drag";

    // Escape puts it back where it started, the button still down.
    Script(Centre("Two"), {Centre("Three"), Centre("One")}, VK_ESCAPE, FALSE);
    // Two was last in the row and was led over Three and then over One, so Escape has to restore
    // the starting place and not just undo the latest step.
    EXPECT_EQ(CaptionNames(*tabs), (Names{"One", "Three", "Two"}));
    // The release comes after the drag has been cancelled and must not be taken as a drop.
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpTranslated();
    EXPECT_EQ(CaptionNames(*tabs), (Names{"One", "Three", "Two"}));
}

TEST_F(CaptionTabsTest, RightAndMiddlePressesAndTheGlyphsTooltip)
{
    auto* one = CWnd::FromHandle(Child("One"));
    marlevo::testkit::ClickAt(Centre("One"), 1, marlevo::user::MouseButton::Right);
    PumpTranslated();
    EXPECT_EQ(ActiveChild(*frame), one->GetSafeHwnd()) << "a right press activates the tab's document";
    const HWND two = Child("Two");
    marlevo::testkit::ClickAt(Centre("Two"), 1, marlevo::user::MouseButton::Middle);
    PumpTranslated();
    EXPECT_FALSE(::IsWindow(two)) << "a middle press closes it";
    EXPECT_EQ(CaptionNames(*tabs), (Names{"One", "Three"}));

    // While the bar looks for the tip's element the glyph hits nothing.
    CKTRibbonCaptionMDITab* three = Tab("Three");
    // Taken in the bar's client coordinates, which HitTest works in; the injected clicks need
    // screen coordinates and go through OnScreen.
    const CPoint glyph = three->GetCloseRect().CenterPoint();
    EXPECT_EQ(tabs->HitTest(glyph), three);
    tabs->m_bToolTipHitTest = TRUE;
    EXPECT_EQ(tabs->HitTest(glyph), nullptr);
    // A point near the tab's corner still finds the tab, so the flag masks the glyph and not the
    // whole tab.
    EXPECT_EQ(tabs->HitTest(CPoint(three->GetRect().left + 2, three->GetRect().top + 4)), three);
    tabs->m_bToolTipHitTest = FALSE;
    EXPECT_EQ(three->GetToolTipText(), "") << "a tab shown whole has no tip";
    // Set by hand, because all tabs fit in this frame and none would be cut by the layout.
    three->m_bTruncated = TRUE;
    EXPECT_EQ(three->GetToolTipText(), "Three") << "a cut tab shows its title";
}

TEST_F(CaptionTabsTest, ChoosingFromTheDocumentsMenuActivatesTheDocument)
{
    // Puts every document in the menu although all of them fit in the row; otherwise the button
    // would have an empty rectangle and nothing to click.
    tabs->ListAllDocuments(TRUE);
    bar->RecalcLayout();
    CKTRibbonCaptionMDIDocumentsButton* documents = tabs->GetDocumentsButton();
    ASSERT_FALSE(documents->GetRect().IsRectEmpty()) << "every document listed: the button shows";
    // The document to be chosen must not be active yet, or the check at the end would pass without
    // the menu doing anything.
    ASSERT_NE(ActiveChild(*frame), Child("One"));
    // The menu reads "One", "Three", "Two": the first item is chosen by the keys.
    using namespace marlevo::user;
    HeadlessDesktop::AdvanceTime(1000);
    // The click and the keys are queued together before pumping, because the open menu reads input
    // itself and the test gets control back when it has closed. Down marks the first item and
    // Return picks it.
    InjectClick(OnScreen(documents->GetRect().CenterPoint()));
    InjectKey(VK_DOWN, true);
    InjectKey(VK_DOWN, false);
    InjectKey(VK_RETURN, true);
    InjectKey(VK_RETURN, false);
    PumpTranslated();
    EXPECT_FALSE(documents->m_bMenuOpen);
    EXPECT_EQ(ActiveChild(*frame), Child("One"));
    EXPECT_EQ(tabs->GetActiveTab(), tabs->FindTabByWnd(CWnd::FromHandle(Child("One"))));
}

// Closes a document while the documents menu is open and chooses its item.
class ClosingMenuManager : public CKTContextMenuManager {
public:
    // Stands in for the user: it runs where the menu would be open, and its return value is taken
    // as the chosen command.
    std::function<UINT()> onTrack;
    UINT TrackPopupMenu(HMENU, int, int, CWnd*, BOOL) override { return onTrack(); }
};

// The menu outlives one of its documents here: the item still carries a command whose list
// position belonged to the closed window. The button must notice this when the menu returns and
// activate nothing.
TEST_F(CaptionTabsTest, ADocumentClosedWhileTheDocumentsMenuIsOpenIsNotActivated)
{
    tabs->ListAllDocuments(TRUE);
    bar->RecalcLayout();
    CKTRibbonCaptionMDIDocumentsButton* documents = tabs->GetDocumentsButton();
    ASSERT_EQ(documents->m_tabs.size(), 3u);
    const HWND active = ActiveChild(*frame);
    // Picks the first document that is not active, so that closing it gives no reason of its own
    // for the active child to change.
    int listed = 0;  // a document other than the active one
    while (documents->m_tabs[size_t(listed)]->GetChild() == active) ++listed;
    const HWND closed = documents->m_tabs[size_t(listed)]->GetChild();
    // The manager is not passed to anything; its construction is what makes the documents button
    // call it.
    ClosingMenuManager menus;
    menus.onTrack = [&] {
        ::DestroyWindow(closed);
        PumpTranslated();
        // Answers with the command BuildMenu gives this list position, kFirstCommand less the
        // position, as if the user had picked the document just closed.
        return UINT(CKTRibbonCaptionMDIDocumentsButton::kFirstCommand - listed);
    };
    documents->OnClick(documents->GetRect().CenterPoint());
    EXPECT_FALSE(::IsWindow(closed));
    EXPECT_EQ(tabs->GetTabsNum(), 2);
    EXPECT_EQ(ActiveChild(*frame), active) << "nothing else is activated in its place";
    EXPECT_FALSE(documents->m_bMenuOpen);
}

// Counts its timer ticks and commands; its first tick also posts a command
// to itself and lets the drag go on and end.
class Witness : public CWnd {
public:
    std::vector<std::string> seen;
    std::function<void()> onTick;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER) {
            // One tick is enough; a timer left running would add further entries to the list that
            // the test compares in full.
            KillTimer(wParam);
            seen.push_back("timer");
            // Posted and not sent, so the command has to pass through the message queue while the
            // drag's own loop is reading it.
            PostMessage(WM_COMMAND, 0x8321);
            if (onTick) onTick();
            return 0;
        }
        if (message == WM_COMMAND) {
            seen.push_back("command");
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Guards the drag's message loop: messages for other windows have to be dispatched and not
// dropped. If the timer were lost, the release would never be injected, since it comes from the
// tick.
TEST_F(CaptionTabsTest, TimersAndPostedCommandsArriveWhileATabIsPressed)
{
    Witness witness;
    ASSERT_TRUE(witness.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    const CPoint from = Centre("Three");
    const CPoint two = Centre("Two");
    // The tick delivers the rest of the drag: a move over Two and the release. The reordering
    // checked at the end therefore also proves that the tick ran during the drag.
    witness.onTick = [&] {
        using namespace marlevo::user;
        InjectMouseMove(two);
        InjectMouseButton(MouseButton::Left, false);
    };
    using namespace marlevo::user;
    HeadlessDesktop::AdvanceTime(1000);
    witness.SetTimer(1, 10, nullptr);
    InjectMouseMove(from);
    InjectMouseButton(MouseButton::Left, true);
    // One pixel is within the drag distance, so the tab is pressed but not yet moving when the
    // timer comes due.
    InjectMouseMove(CPoint(from.x + 1, from.y));
    // The timer was set for 10 ms, so 20 ms makes it due by the time the pumping starts.
    HeadlessDesktop::AdvanceTime(20);
    PumpTranslated();
    EXPECT_EQ(witness.seen, (std::vector<std::string>{"timer", "command"})) << "neither was thrown away";
    EXPECT_EQ(CaptionNames(*tabs), (Names{"One", "Three", "Two"})) << "the drag went on after them";
    // The object lives on the stack, so its window is destroyed before it goes out of scope.
    witness.DestroyWindow();
}

// The main frame covers y from 0 to 300 and the other one 320 to 620, both ending at x = 600. So
// (300, 450) lies in the other frame, while (620, 100) lies to the right of both and calls for a
// frame of its own.
TEST_F(CaptionTabsTest, ATabDroppedOutsideTearsItsDocumentOffOrMovesItToAnotherFrame)
{
    frame->SetDetachingAllowed(TRUE);
    CKTMDIFrameWnd* other = mditest::NewFrame(CRect(0, 320, 600, 620));
    ASSERT_NE(other, nullptr);
    ::SetMenu(other->GetSafeHwnd(), nullptr);
    ASSERT_TRUE(other->Impl().EnableCaptionBar(TRUE, nullptr));
    other->Impl().GetCaptionBar()->UpdateCaptionMDITabs(TRUE);
    CKTRibbonCaptionMDITabs* otherTabs = other->Impl().GetCaptionBar()->GetCaptionMDITabs();
    ASSERT_NE(NewChild(*other, "Four", mditest::kTabManagedStyle), nullptr);
    other->RecalcLayout();
    PumpTranslated();

    // Over the other frame: the document moves there.
    const HWND two = Child("Two");
    Script(Centre("Two"), {CPoint(300, 150), CPoint(300, 450)});
    EXPECT_EQ(CaptionNames(*tabs), (Names{"One", "Three"}));
    EXPECT_EQ(CaptionNames(*otherTabs), (Names{"Four", "Two"}));
    // The document's window itself changes parent; it is not closed and opened again, so its
    // handle stays valid across the move.
    EXPECT_EQ(::GetParent(two), other->m_hWndMDIClient);
    ASSERT_NE(tabs->GetActiveTabWnd(), nullptr);
    EXPECT_EQ(tabs->GetActiveTabWnd()->GetSafeHwnd(), ActiveChild(*frame)) << "a tab is active after the move";

    // Outside every frame: a detached frame of its own with the same caption tabs.
    const HWND one = Child("One");
    Script(Centre("One"), {CPoint(300, 150), CPoint(620, 100)});
    std::vector<CKTMDIFrameWnd*> detached;
    // The drop returns nothing, so the new frame is looked for among the toolkit's frames by its
    // detached mark.
    for (CFrameWnd* each : ToolkitFrameList())
        if (auto* mdi = dynamic_cast<CKTMDIFrameWnd*>(each); mdi != nullptr && mdi->IsDetached()) detached.push_back(mdi);
    ASSERT_EQ(detached.size(), 1u);
    CKTRibbonFrameCaptionBar* detachedBar = detached[0]->Impl().GetCaptionBar();
    ASSERT_NE(detachedBar, nullptr) << "the main frame's caption bar";
    ASSERT_NE(detachedBar->GetCaptionMDITabs(), nullptr) << "showing the document tabs";
    EXPECT_EQ(CaptionNames(*detachedBar->GetCaptionMDITabs()), (Names{"One"}));
    EXPECT_EQ(detached[0]->GetClientArea().GetCaptionTabs(), detachedBar->GetCaptionMDITabs());
    EXPECT_EQ(::GetParent(one), detached[0]->m_hWndMDIClient);
    EXPECT_EQ(CaptionNames(*tabs), (Names{"Three"}));
    CRect placed;
    detached[0]->GetWindowRect(placed);
    EXPECT_TRUE(placed.PtInRect(CPoint(620, 100))) << "the new frame under the cursor";

    // Both frames came into being within this test, so the test destroys them itself.
    detached[0]->DestroyWindow();
    other->DestroyWindow();
}

TEST_F(CaptionTabsTest, ADetachedFrameCopiesTheCaptionElementsAndTabsAndSyncBringsItsDocumentsHome)
{
    frame->SetDetachingAllowed(TRUE);
    // The caption bar's third option hands its elements to the copies.
    CKTCaptionBarOptions options = frame->Impl().GetCaptionBarOptions();
    options.reserved = 1;
    // The bar is turned off and on again to take the new options, which makes the fixture's bar
    // and tabs pointers stale; both are fetched again below before use.
    frame->Impl().EnableCaptionBar(FALSE);
    ASSERT_TRUE(frame->Impl().EnableCaptionBar(TRUE, &options));
    bar = frame->Impl().GetCaptionBar();
    CKTCaptionMDITabParams params;
    InitMDITabParams(params);
    // Set apart from what the tabs get without parameters, so that the copy's equal settings show
    // they were handed over and are not just the defaults.
    params.m_nCloseButtonMode = 1;
    bar->UpdateCaptionMDITabs(TRUE, &params);
    bar->AddCaptionElement(new CKTRibbonButton(0x8500, "Help"));
    tabs = bar->GetCaptionMDITabs();
    ASSERT_EQ(CaptionNames(*tabs).size(), 3u) << "the new tabs took the documents";
    PumpTranslated();

    auto* two = dynamic_cast<CKTMDIChildWnd*>(CWnd::FromHandlePermanent(Child("Two")));
    CKTMDIFrameWnd* detached = frame->CreateDetachedFrame(two, CRect(100, 100, 400, 300));
    PumpTranslated();
    ASSERT_NE(detached, nullptr) << "caption tabs let a document go";
    CKTRibbonFrameCaptionBar* copy = detached->Impl().GetCaptionBar();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetCaptionElements().size(), 1u);
    EXPECT_EQ(copy->GetCaptionElements()[0]->GetID(), 0x8500u);
    EXPECT_EQ(std::string(copy->GetCaptionElements()[0]->GetText()), "Help");
    ASSERT_NE(copy->GetCaptionMDITabsParams(), nullptr);
    EXPECT_EQ(*copy->GetCaptionMDITabsParams(), params) << "the same settings";
    EXPECT_EQ(CaptionNames(*copy->GetCaptionMDITabs()), (Names{"Two"}));
    EXPECT_EQ(CaptionNames(*tabs), (Names{"Three", "One"}));

    // The handle is kept because the detached frame object does not outlive the pumping that
    // follows the sync.
    const HWND detachedWindow = detached->GetSafeHwnd();
    frame->SyncDetachedFrames();
    // The copy is read before pumping: its tabs have already gone, while the frame closes during
    // the pumping, after which this pointer must not be used.
    EXPECT_EQ(copy->GetCaptionMDITabCount(), 0);
    PumpTranslated();
    EXPECT_EQ(CaptionNames(*tabs).size(), 3u) << "every document back in the main frame's caption";
    EXPECT_FALSE(::IsWindow(detachedWindow)) << "the emptied detached frame closes";
    if (::IsWindow(detachedWindow)) ::DestroyWindow(detachedWindow);
}

}  // namespace

// ---- the animated tab image, the redraw lock, the keyboard, ampersands -------------------------

// An image list of 16 x 16 squares, one per colour.
HIMAGELIST CaptionColourImages(const std::vector<COLORREF>& colours)
{
    const int count = int(colours.size());
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24, count, 0);
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    // Made to match the screen and not the memory context, which starts out with a monochrome
    // bitmap and would give a strip without colours.
    HBITMAP strip = ::CreateCompatibleBitmap(screen, 16 * count, 16);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(memory, strip);
    for (int i = 0; i < count; ++i) CDC::FromHandle(memory)->FillSolidRect(16 * i, 0, 16, 16, colours[size_t(i)]);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    // The list copies the pixels and splits the strip into 16 pixel wide images, so three colours
    // make a strip of 48 and three images. The strip has to be out of the memory context by now
    // and can be deleted afterwards.
    ImageList_Add(list, strip, nullptr);
    ::DeleteObject(strip);
    // The caller owns the list and destroys it with ImageList_Destroy.
    return list;
}

// Checks each step twice, by the number the tab reports and by the colour it paints, so a frame
// that advances without being drawn is caught as well.
TEST_F(CaptionTabsTest, ATabImageRunsThroughTheTabImagesOnTheClockAndStopsWhenAsked)
{
    const std::vector<COLORREF> colours = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 220)};
    EXPECT_FALSE(tabs->StartTabAnimation(1, TRUE)) << "no tab images: nothing to animate";
    HIMAGELIST images = CaptionColourImages(colours);
    ASSERT_EQ(ImageList_GetImageCount(images), 3);
    tabs->SetImageList(images);
    CKTBaseTabImpl& impl = *tabs;  // the client area's way in
    CKTRibbonCaptionMDITab* two = tabs->GetTab(1);
    EXPECT_FALSE(impl.StartTabAnimation(7, TRUE)) << "no such tab";
    ASSERT_TRUE(impl.StartTabAnimation(1, TRUE));
    EXPECT_FALSE(impl.StartTabAnimation(1, TRUE)) << "already animating";
    // The frame shown in the tab, read from its painting.
    auto shownFrame = [&]() {
        CRect client;
        bar->GetClientRect(client);
        marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
        two->OnDraw(CDC::FromHandle(canvas.dc()));
        int shown = -1;
        for (size_t i = 0; i < colours.size(); ++i) {
            const COLORREF c = colours[i];
            // COLORREF keeps red in the low byte, while the canvas counts colours with red on top,
            // so the bytes are put in the other order: RGB(200, 0, 0) becomes 0xC80000.
            const uint32_t rgb = (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
            const int pixels = canvas.count(rgb);
            // A whole image is 16 * 16 = 256 pixels. Any count other than 256 or 0 means that a
            // frame was clipped or painted over, and -1 is returned when none of the colours
            // shows.
            if (pixels == 256) shown = int(i);
            else EXPECT_EQ(pixels, 0) << "frame " << i << " partly drawn";
        }
        return shown;
    };
    struct Step {
        UINT advance;  // milliseconds on the clock
        int frame;
    };
    // A frame lasts 150 ms. The clock stands at 0, 100, 150, 300, 450 and 600 after the steps,
    // which gives frames 0, 0, 1, 2, then 0 again after the third image, and 1.
    const Step steps[] = {{0, 0}, {100, 0}, {50, 1}, {150, 2}, {150, 0} /* wraps */, {150, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.advance);
        if (step.advance > 0) HeadlessDesktop::AdvanceTime(step.advance);
        PumpTranslated();
        EXPECT_EQ(two->GetAnimatedImage(), step.frame);
        EXPECT_EQ(shownFrame(), step.frame);
    }
    EXPECT_EQ(tabs->GetTab(0)->GetAnimatedImage(), -1) << "only the tab asked for";
    impl.StopTabAnimation(1, TRUE);
    EXPECT_EQ(two->GetAnimatedImage(), -1);
    EXPECT_FALSE(two->IsAnimationRunning());
    // Long enough for four frames, so a timer that had kept running would show.
    HeadlessDesktop::AdvanceTime(600);
    PumpTranslated();
    EXPECT_EQ(two->GetAnimatedImage(), -1);
    EXPECT_EQ(shownFrame(), -1) << "the tab has no image of its own";
    // A slower frame time for the next start.
    impl.SetTabAnimationTime(400);
    ASSERT_TRUE(impl.StartTabAnimation(1, FALSE));
    // With 400 ms a frame, 300 ms leaves the first image in place and the next 100 ms bring the
    // second. At the earlier 150 ms the image would already have changed twice.
    HeadlessDesktop::AdvanceTime(300);
    PumpTranslated();
    EXPECT_EQ(two->GetAnimatedImage(), 0);
    HeadlessDesktop::AdvanceTime(100);
    PumpTranslated();
    EXPECT_EQ(two->GetAnimatedImage(), 1);
    impl.StopTabAnimation(1, FALSE);
    // The tabs let go of the list before it is destroyed, as they do not own it.
    tabs->ClearImageList();
    ImageList_Destroy(images);
}

// A document that notes whether the client area drew while it was activated.
class RedrawWitnessChild : public CKTMDIChildWnd {
public:
    int activations = 0;
    BOOL areaDrawingOff = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Both the child losing activation and the one gaining it receive this message. The lParam
        // names the one gaining it, so comparing it with the own handle counts activations alone.
        if (message == WM_MDIACTIVATE && reinterpret_cast<HWND>(lParam) == GetSafeHwnd()) {
            ++activations;
            // WM_SETREDRAW FALSE takes the visible bit off a window.
            areaDrawingOff = !::IsWindowVisible(::GetParent(GetSafeHwnd()));
        }
        return CKTMDIChildWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(CaptionTabsTest, SwitchingTabsTurnsTheClientAreasDrawingOffOnlyWhenTheFrameDoesNotSuppressIt)
{
    auto* four = NewChild<RedrawWitnessChild>(*frame, "Four", mditest::kTabManagedStyle);
    ASSERT_NE(four, nullptr);
    frame->RecalcLayout();
    PumpTranslated();
    // The flag is static and holds for every client area in the process, so its value is put back
    // at the end.
    const BOOL saved = CKTMainClientAreaWnd::s_noRedrawLock;
    for (BOOL suppressed : {TRUE, FALSE}) {
        SCOPED_TRACE(suppressed ? "suppressed" : "locked");
        CKTMainClientAreaWnd::s_noRedrawLock = suppressed;
        EXPECT_EQ(frame->IsRedrawLockSuppressed(), suppressed);
        // Another document has to be active first, or activating Four would be no switch and the
        // count would stay at 0.
        ASSERT_TRUE(tabs->ActivateTab(tabs->FindTabByWnd(CWnd::FromHandle(Child("One")))));
        // Clears what creating the document and earlier rounds have counted, so that exactly one
        // activation can be expected.
        four->activations = 0;
        ASSERT_TRUE(tabs->ActivateTab(tabs->FindTabByWnd(four)));
        EXPECT_EQ(four->activations, 1);
        EXPECT_EQ(four->areaDrawingOff, !suppressed);
        EXPECT_TRUE(Area().IsWindowVisible()) << "drawing back on afterwards";
    }
    CKTMainClientAreaWnd::s_noRedrawLock = saved;
}

// Drives the bar's key handling directly, without key messages: the focus flag is set on one tab,
// and the bar must find that tab again among its visible elements for each key.
TEST_F(CaptionTabsTest, TheKeyboardWalksIntoTheCaptionTabsAndEnterActivatesTheDocument)
{
    CKTRibbonElementArray visible;
    bar->GetVisibleElements(visible);
    for (const char* label : {"One", "Two", "Three"})
        EXPECT_NE(std::find(visible.begin(), visible.end(), Tab(label)), visible.end()) << label << " in the Tab order";
    // One must not be active beforehand, so that Enter has a visible effect.
    ASSERT_NE(ActiveChild(*frame), Child("One"));
    Tab("One")->m_bIsFocused = TRUE;
    ASSERT_EQ(bar->GetFocusedElement(), Tab("One"));
    EXPECT_TRUE(bar->ProcessNavigationKey(VK_RIGHT));
    EXPECT_EQ(bar->GetFocusedElement(), Tab("Two")) << "a focused tab is found again for the next key";
    EXPECT_TRUE(bar->ProcessNavigationKey(VK_LEFT));
    EXPECT_EQ(bar->GetFocusedElement(), Tab("One"));
    EXPECT_TRUE(bar->ProcessNavigationKey(VK_RETURN));
    PumpTranslated();
    EXPECT_EQ(ActiveChild(*frame), Child("One")) << "Enter activates the focused tab's document";
    EXPECT_EQ(tabs->GetActiveTab(), tabs->FindTabByWnd(CWnd::FromHandle(Child("One"))));
    Tab("One")->m_bIsFocused = FALSE;
}

TEST_F(CaptionTabsFittingTest, TheDocumentsMenuDoublesAmpersandsOnlyWhileMenusShowThemLiterally)
{
    struct Case {
        BOOL literal;
        Names expected;
    };
    // Doubling turns "R&D notes" into "R&&D notes", because a menu takes a single ampersand as the
    // mark of a mnemonic. A pair that is already doubled, as in "Fish && Chips", stays as it is in
    // both modes.
    const Case cases[] = {
        {FALSE, {"Fish && Chips", "R&D notes", "Rock & roll"}},
        {TRUE, {"Fish && Chips", "R&&D notes", "Rock && roll"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal ? "literal" : "mnemonics");
        KTMenuOptions::ShowAmpersands() = c.literal;
        CKTRibbonCaptionMDITabs row;
        for (const char* title : {"Rock & roll", "R&D notes", "Fish && Chips"}) row.AddTab(frame, title, -1, TRUE);
        CKTRibbonCaptionMDIDocumentsButton& documents = *row.GetDocumentsButton();
        for (int i = 0; i < 3; ++i) documents.m_tabs.push_back(row.GetTab(i));
        HMENU menu = documents.BuildMenu();
        Names texts;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            ::GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
            texts.emplace_back(text);
        }
        ::DestroyMenu(menu);
        EXPECT_EQ(texts, c.expected) << "sorted by the titles as they are";
    }
    // The setting is reached by reference and outlives the test, so it is put back for the tests
    // that follow.
    KTMenuOptions::ShowAmpersands() = FALSE;
}
