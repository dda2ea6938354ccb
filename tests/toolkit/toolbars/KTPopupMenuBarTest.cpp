/*
 * Checks how a popup menu's bar turns a menu handle into rows, measures them, lays them out and
 * repaints them, and how its popup supplies descriptions and fonts. Most tests build a bar in a
 * frame, fill it by importing a menu or by adding items of fixed size, call the measuring step and
 * then compare buttons, sizes or rectangles with worked-out numbers. Layout relies on the column
 * edges left by the last measuring, so the order is fill, measure, resize, lay out. Options,
 * badges and the animation type live outside the bar, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/toolbars/MenuBarFixtures.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/CmdUsageCount.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

// An item that measures what it is told to, whatever the font.
class CFixedTestItem : public CKTToolbarButton {
public:
    CFixedTestItem(UINT command, CSize size, UINT style = 0) : CKTToolbarButton(command, -1, "item", FALSE, TRUE)
    {
        m_size = size;
        SetStyle(style);
    }
    // Ignores the device context, the default size and the orientation, so expected sizes in the
    // tables can be written as plain sums.
    SIZE CalcSize(CDC*, const CSize&, BOOL) override { return m_size; }

private:
    CSize m_size;
};

// A popup menu bar in a frame on the headless desktop.
struct BarInFrame : toolbartest::PopupBarInFrame {
    // The tests allocate each item and never delete it; once inserted it is left to the bar.
    void Add(CKTToolbarButton* item) { bar.InsertButtonObject(item); }
};

std::vector<UINT> Commands(const CKTToolBar& bar) { return toolbartest::CommandsOf(bar); }

// A 0 in the list stands for a separator, both here and in the lists that Commands returns.
HMENU MenuOf(const std::vector<UINT>& commands) { return toolbartest::PopupMenuOf(commands); }

class KTPopupMenuBarTest : public toolbartest::ToolbarResourcesTest {
protected:
    void TearDown() override
    {
        // The option, the list of basic commands and the usage counter are static state that
        // outlives a bar. Without this reset, a later test could find its commands hidden by what
        // an earlier one set.
        KTMenuOptions::RecentlyUsedMenus() = FALSE;
        KTToolBarClass::BasicCommands().RemoveAll();
        CKTToolBar::UsageCounter().Reset();
        toolbartest::ToolbarResourcesTest::TearDown();
    }
};

}  // namespace

// In the first row {0, 1, 0, 0, 2, 0} the leading and trailing separators go and the inner pair
// becomes one, giving {1, 0, 2}. A menu of separators alone imports successfully but leaves no
// rows, and palette mode drops even a separator between two commands.
TEST_F(KTPopupMenuBarTest, SeparatorsAreNeverLeadingTrailingOrDoubled)
{
    BarInFrame fixture;
    ASSERT_TRUE(fixture.created);
    const struct {
        std::vector<UINT> menu;
        BOOL palette;
        std::vector<UINT> shown;
    } rows[] = {
        {{0, 1, 0, 0, 2, 0}, FALSE, {1, 0, 2}},
        {{1, 0, 2, 0, 3}, FALSE, {1, 0, 2, 0, 3}},
        {{0, 0}, FALSE, {}},
        {{1, 0, 2, 0, 3}, TRUE, {1, 2, 3}},
    };
    for (const auto& row : rows) {
        // Set before the import, because the import decides which separators become buttons.
        fixture.bar.m_bPaletteMode = row.palette;
        HMENU menu = MenuOf(row.menu);
        ASSERT_TRUE(fixture.bar.ImportFromMenu(menu));
        ::DestroyMenu(menu);
        EXPECT_EQ(Commands(fixture.bar), row.shown) << row.menu.size() << (row.palette ? " palette" : "");
    }
    // The last row left three buttons in the bar, so the count of 0 shows that a null menu not
    // only fails but also empties the bar.
    EXPECT_FALSE(fixture.bar.ImportFromMenu(nullptr));
    EXPECT_EQ(fixture.bar.GetCount(), 0);
}

// Sends a menu through import, export and a second import, then compares the two bars button by
// button. What export loses or import misreads shows up as a difference in id, style or text.
TEST_F(KTPopupMenuBarTest, ImportAndExportKeepTheItems)
{
    BarInFrame fixture;
    ASSERT_TRUE(fixture.created);
    // Appended to the menu below as a popup, so destroying that menu destroys this one with it.
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenuA(sub, MF_STRING, 21, "Deep");
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING | MF_CHECKED, 11, "&Checked");
    ::AppendMenuA(menu, MF_STRING | MF_CHECKED | MFT_RADIOCHECK, 12, "&Radio");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING | MF_GRAYED, 13, "&Grayed\tCtrl+G");
    ::AppendMenuA(menu, MF_STRING | MF_MENUBREAK, 14, "&Break");
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&More");
    ::SetMenuDefaultItem(menu, 13, FALSE);
    // The bar is still examined and exported after the menu is destroyed, so the import must copy
    // what it needs instead of keeping the handle for its rows.
    ASSERT_TRUE(fixture.bar.ImportFromMenu(menu));
    ::DestroyMenu(menu);
    EXPECT_EQ(fixture.bar.GetDefaultCommand(), 13u) << "a disabled default item counts";
    ASSERT_EQ(fixture.bar.GetCount(), 6);
    // Buttons keep the menu's order with the separator counted: 0 checked, 1 radio, 2 separator, 3
    // grayed, 4 break, 5 the submenu.
    auto* radio = static_cast<CKTToolbarMenuButton*>(fixture.bar.GetButton(1));
    EXPECT_TRUE(radio->m_bIsRadio);
    EXPECT_TRUE(radio->m_bMenuMode) << "items of a popup bar paint as menu rows";

    HMENU exported = fixture.bar.ExportToMenu();
    ASSERT_NE(exported, nullptr);
    CKTPopupMenuBar again;
    ASSERT_TRUE(again.CreateToolBar(fixture.frame, WS_CHILD, 2));
    ASSERT_TRUE(again.ImportFromMenu(exported));
    ::DestroyMenu(exported);
    ASSERT_EQ(again.GetCount(), fixture.bar.GetCount());
    for (int i = 0; i < again.GetCount(); ++i) {
        const CKTToolbarButton* a = again.GetButton(i);
        const CKTToolbarButton* b = fixture.bar.GetButton(i);
        EXPECT_EQ(a->m_nID, b->m_nID) << i;
        // The style carries the checked, disabled and column-break states, so one comparison
        // covers them together.
        EXPECT_EQ(a->GetStyle(), b->GetStyle()) << i;
        EXPECT_STREQ(a->m_strText.GetString(), b->m_strText.GetString()) << i;
    }
    EXPECT_EQ(again.GetDefaultCommand(), 13u);
    const auto* more = static_cast<CKTToolbarMenuButton*>(again.GetButton(5));
    // The submenu has to survive the round trip with its single command, not just as an empty
    // opener.
    ASSERT_EQ(more->GetCommands().GetCount(), 1);
    again.DestroyWindow();
}

TEST_F(KTPopupMenuBarTest, RarelyUsedCommandsHideButTheirMnemonicsStay)
{
    BarInFrame fixture;
    ASSERT_TRUE(fixture.created);
    // Only 31 counts as basic. 32 and 33 have no recorded use, so they are the ones that hide once
    // the option is on.
    KTToolBarClass::BasicCommands().AddTail(31);
    KTMenuOptions::RecentlyUsedMenus() = TRUE;
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 31, "&Basic");
    ::AppendMenuA(menu, MF_STRING, 32, "&Rare");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, 33, "Al&so rare");

    ASSERT_TRUE(fixture.bar.ImportFromMenu(menu, FALSE));
    // Behind the separator there is only the hidden 33, so the separator would end the menu and is
    // dropped with it.
    EXPECT_EQ(Commands(fixture.bar), std::vector<UINT>{31}) << "no separator is left dangling";
    EXPECT_FALSE(fixture.bar.AreAllCommandsShown());
    // The lookup ignores case: 'r' finds "&Rare" and 'S' finds the lower-case s in "Al&so rare".
    // It answers 0 for 'B' because that row is shown, not hidden.
    EXPECT_EQ(fixture.bar.HiddenItemCommand('r'), 32u);
    EXPECT_EQ(fixture.bar.HiddenItemCommand('S'), 33u);
    EXPECT_EQ(fixture.bar.HiddenItemCommand('B'), 0u);

    // With TRUE the same menu shows its rare rows as well, and the separator returns because it
    // has a row on each side again.
    ASSERT_TRUE(fixture.bar.ImportFromMenu(menu, TRUE));
    EXPECT_EQ(Commands(fixture.bar), (std::vector<UINT>{31, 32, 0, 33}));
    EXPECT_TRUE(fixture.bar.AreAllCommandsShown());
    ::DestroyMenu(menu);
}

TEST_F(KTPopupMenuBarTest, MeasuringFollowsColumnsWidthsAndLimits)
{
    BarInFrame fixture;
    ASSERT_TRUE(fixture.created);
    EXPECT_EQ(fixture.bar.CalcSize(), CSize(52, 22)) << "an empty menu";
    fixture.bar.m_nExtraBorder = 3;
    // The extra border counts on both sides, so 3 adds 6 each way: 52 by 22 becomes 58 by 28.
    EXPECT_EQ(fixture.bar.CalcSize(), CSize(58, 28));
    fixture.bar.m_nExtraBorder = 0;

    constexpr UINT kBreak = CKTToolbarButton::kMenuColumnBreak;
    const int gap = fixture.bar.ScaledGap();
    // A limit of -1 means none. One pixel frames the rows on each side: items 40 and 60 wide and
    // 20 high give 60 + 2 by 20 + 20 + 2. With two columns the first edge is 1 + 40 = 41 and the
    // last is 41 + 50 + 2 = 93, while the height comes from the taller second column. The limits
    // apply to the framed width: 122 is cut to 100 and 22 is raised to 80.
    const struct {
        const char* name;
        std::vector<CFixedTestItem*> items;
        int maxWidth, minWidth;
        CSize size;
        std::vector<int> edges;
    } rows[] = {
        {"one column", {new CFixedTestItem(1, {40, 20}), new CFixedTestItem(2, {60, 20})}, -1, -1, {62, 42}, {62}},
        {"a separator adds its gap",
         {new CFixedTestItem(1, {40, 20}), new CFixedTestItem(0, {0, 0}, CKTToolbarButton::kSeparator),
          new CFixedTestItem(2, {40, 20})},
         -1, -1, {42, 42 + gap}, {42}},
        {"two columns",
         {new CFixedTestItem(1, {40, 20}), new CFixedTestItem(2, {30, 20}, kBreak), new CFixedTestItem(3, {50, 20})},
         -1, -1, {41 + 50 + 2, 42}, {41, 93}},
        {"a break at the top opens no empty column",
         {new CFixedTestItem(1, {40, 20}, kBreak), new CFixedTestItem(2, {30, 20})}, -1, -1, {42, 42}, {42}},
        {"maximum", {new CFixedTestItem(1, {120, 20})}, 100, -1, {100, 22}, {100}},
        {"minimum", {new CFixedTestItem(1, {20, 20})}, -1, 80, {80, 22}, {80}},
    };
    for (const auto& row : rows) {
        fixture.bar.RemoveAllButtons();
        for (CFixedTestItem* item : row.items) fixture.Add(item);
        // Both limits are written for each row, -1 included, since they stay in the bar when its
        // buttons are removed.
        fixture.bar.m_iMaxWidth = row.maxWidth;
        fixture.bar.m_iMinWidth = row.minWidth;
        EXPECT_EQ(fixture.bar.CalcSize(), row.size) << row.name;
        EXPECT_EQ(fixture.bar.ColumnEdges(), row.edges) << row.name;
    }
}

// Measuring finds the widest badge and gives every menu row that width, so
// badges line up in one column; a row's badge fills its height at its right
// end, at least as wide as the row is high.
TEST_F(KTPopupMenuBarTest, BadgesLineUpInAColumnAsWideAsTheWidest)
{
    BarInFrame fixture;
    ASSERT_TRUE(fixture.created);
    auto* plain = new CKTToolbarMenuButton(11, nullptr, -1, "Plain");
    auto* counted = new CKTToolbarMenuButton(12, nullptr, -1, "Counted");
    fixture.Add(plain);
    fixture.Add(counted);
    TheCommandManager()->SetBadge(12, 3);
    // The rectangles are set by hand before measuring because the badge width is derived from the
    // row height, here 24.
    plain->SetRect(CRect(0, 0, 120, 24));
    counted->SetRect(CRect(0, 24, 120, 48));
    fixture.bar.CalcSize();
    EXPECT_EQ(plain->m_nBadgeColumnWidth, 24) << "the counted row's badge: as wide as the row is high";
    EXPECT_EQ(counted->m_nBadgeColumnWidth, 24);
    // The badge ends at the row's right edge: 120 - 24 = 96, and with a column of 40 it starts at
    // 120 - 40 = 80.
    EXPECT_EQ(counted->GetBadgeRect(), CRect(96, 24, 120, 48));
    EXPECT_TRUE(plain->GetBadgeRect().IsRectEmpty()) << "no badge of its own";
    counted->m_nBadgeColumnWidth = 40;
    EXPECT_EQ(counted->GetBadgeRect(), CRect(80, 24, 120, 48)) << "a wider column widens the badge";
    // The command manager holds the badge by command id, so it would outlast this bar and its
    // button.
    TheCommandManager()->RemoveBadge(12);
}

// An item fits when its width plus the two frame pixels stays within the maximum: 98 + 2 = 100
// fits, 99 + 2 = 101 does not.
TEST_F(KTPopupMenuBarTest, ItemsWithinTwoPixelsOfTheMaximumWidthFit)
{
    BarInFrame fixture;
    ASSERT_TRUE(fixture.created);
    fixture.bar.m_iMaxWidth = 100;
    const struct {
        int width;
        BOOL fits;
    } rows[] = {{97, TRUE}, {98, TRUE}, {99, FALSE}, {140, FALSE}};
    for (const auto& row : rows) {
        fixture.bar.RemoveAllButtons();
        auto* item = new CFixedTestItem(1, {row.width, 20});
        fixture.Add(item);
        fixture.bar.CalcSize();
        EXPECT_EQ(fixture.bar.IsItemFitting(item), row.fits) << row.width;
    }
}

TEST_F(KTPopupMenuBarTest, AShortcutColumnAddsTenPixels)
{
    BarInFrame fixture;
    ASSERT_TRUE(fixture.created);
    CClientDC dc(&fixture.bar);
    // The item is measured directly through this context further down, so the context needs the
    // same font as the bar for the two widths to be comparable.
    CGdiObject* previous = dc.SelectObject(&KTGetGlobalUtils().GetRegularFont(fixture.bar.GetSafeHwnd()));
    const struct {
        const char* text;
        int extra;
    } rows[] = {{"Open\tCtrl+O", 10}, {"\tCtrl+O", 0}, {"Open", 0}};
    // A system command keeps the shortcut typed into its text; other commands
    // take theirs from the owning frame's accelerators.
    constexpr UINT kCloseCommand = 0xF060;
    for (const auto& row : rows) {
        fixture.bar.RemoveAllButtons();
        auto* item = new CKTToolbarMenuButton(kCloseCommand, nullptr, -1, row.text);
        fixture.Add(item);
        const int measured = fixture.bar.CalcSize().cx;
        const CSize image = fixture.bar.GetItemImageSize();
        // The default size handed to the item: the image plus 2 pixels each way, but no lower than
        // a line of text.
        const CSize itemDefault(image.cx + 2, std::max<int>(image.cy + 2, KTGetGlobalUtils().GetTextHeight(
                                                                              fixture.bar.GetSafeHwnd())));
        const int own = item->CalcSize(&dc, itemDefault, TRUE).cx;
        // What remains beyond the item's own width is the shortcut gap and the two frame pixels.
        EXPECT_EQ(measured, own + row.extra + 2) << row.text;
    }
    // The font is shared, so it is taken out of the context before the context is released.
    dc.SelectObject(previous);
}

TEST_F(KTPopupMenuBarTest, LayoutPutsRowsInTheMeasuredColumns)
{
    BarInFrame fixture;
    ASSERT_TRUE(fixture.created);
    constexpr UINT kBreak = CKTToolbarButton::kMenuColumnBreak;
    auto* first = new CFixedTestItem(1, {40, 20});
    auto* separator = new CFixedTestItem(0, {0, 0}, CKTToolbarButton::kSeparator);
    auto* second = new CFixedTestItem(2, {40, 20});
    auto* third = new CFixedTestItem(3, {50, 20}, kBreak);
    for (CKTToolbarButton* item : std::vector<CKTToolbarButton*>{first, separator, second, third}) fixture.Add(item);
    const CSize size = fixture.bar.CalcSize();
    // The window takes the measured size first, so that the layout works in the space the columns
    // were measured for.
    fixture.bar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
    fixture.bar.LayoutButtons();
    const int gap = fixture.bar.ScaledGap();
    // Rows start one pixel down and reach to their column's edge, 1 + 40 = 41. The second column
    // starts one pixel past that edge, at 42, is back at the top, and ends at 41 + 50 + 2 = 93.
    EXPECT_EQ(first->Rect(), CRect(0, 1, 41, 21));
    EXPECT_EQ(separator->Rect().top, 21);
    EXPECT_EQ(separator->Rect().Height(), gap);
    EXPECT_GT(separator->Rect().left, 0) << "separators are inset";
    EXPECT_EQ(second->Rect(), CRect(0, 21 + gap, 41, 41 + gap));
    EXPECT_EQ(third->Rect(), CRect(42, 1, 93, 21));

    // Another break without a new measure stays in the last measured column.
    auto* fourth = new CFixedTestItem(4, {30, 20}, kBreak);
    fixture.Add(fourth);
    // There are still only two measured edges, so the third column this break asks for does not
    // exist and the item goes below the third one.
    fixture.bar.LayoutButtons();
    EXPECT_LE(fourth->Rect().right, fixture.bar.ColumnEdges().back());
    EXPECT_EQ(fourth->Rect().left, third->Rect().left);

    // The offset counts rows, not pixels: 1 moves the first row up by one full row height.
    fixture.bar.m_iOffset = 1;
    fixture.bar.LayoutButtons();
    EXPECT_EQ(first->Rect().top, 1 - fixture.bar.GetRowHeight()) << "scrolled by one row";
}

TEST_F(KTPopupMenuBarTest, APaletteWrapsIntoItsRows)
{
    BarInFrame fixture;
    ASSERT_TRUE(fixture.created);
    // Mode and row count are set before the import, which already marks the wraps and picks the
    // button class; no layout is run here.
    fixture.bar.m_bPaletteMode = TRUE;
    fixture.bar.m_nPaletteRows = 3;
    HMENU menu = MenuOf({1, 2, 3, 4, 5, 6, 7});
    ASSERT_TRUE(fixture.bar.ImportFromMenu(menu));
    ::DestroyMenu(menu);
    std::vector<BOOL> wraps;
    for (int i = 0; i < fixture.bar.GetCount(); ++i) wraps.push_back(fixture.bar.GetButton(i)->m_bWrap);
    // Seven items in three rows need three to a row, so the wraps fall after indexes 2 and 5 and
    // the last row holds one item.
    EXPECT_EQ(wraps, (std::vector<BOOL>{FALSE, FALSE, TRUE, FALSE, FALSE, TRUE, FALSE})) << "three rows of three at most";
    EXPECT_FALSE(fixture.bar.GetButton(0)->IsKindOf(RUNTIME_CLASS(CKTToolbarMenuButton))) << "plain image buttons";
}

// A style change repaints what it shows: a menu item's check mark only its
// image area, a pressed item staying pressed or a change of the check-box
// kind nothing, anything else the whole row.
TEST_F(KTPopupMenuBarTest, AStyleChangeRepaintsOnlyWhatItShows)
{
    BarInFrame fixture;
    ASSERT_TRUE(fixture.created);
    auto* item = new CKTToolbarMenuButton(1, nullptr, -1, "Item");
    auto* plain = new CFixedTestItem(2, {40, 20});
    fixture.Add(item);
    fixture.Add(plain);
    // A hidden window gathers no update region, so without this each row would seem to repaint
    // nothing.
    fixture.frame->ShowWindow(SW_SHOW);
    const CSize size = fixture.bar.CalcSize();
    fixture.bar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
    fixture.bar.LayoutButtons();
    const CRect row = item->Rect();
    const int margin = CKTVisualManager::Current()->GetMenuImageMargin();
    const CSize border(2 * ::GetSystemMetrics(SM_CXBORDER), 2 * ::GetSystemMetrics(SM_CYBORDER));
    // The image area widened by two border widths on each side. With a row at 0, a margin of 3, an
    // image 16 wide and a border of 2, it runs from 3 - 2 = 1 to 6 + 16 + 2 = 24.
    const CRect imageArea(row.left + margin - border.cx, row.top - border.cy,
                          row.left + 2 * margin + fixture.bar.GetItemImageSize().cx + border.cx, row.bottom + border.cy);
    constexpr UINT kChecked = CKTToolbarButton::kChecked, kPressed = CKTToolbarButton::kPressed;
    const struct Row {
        const char* why;
        int index;
        UINT from, to;
        CRect repainted;
    } rows[] = {
        {"a menu item's check mark: its image area", 0, 0, kChecked, imageArea},
        {"pressed before and after: nothing", 0, kPressed, kPressed | kChecked, CRect()},
        {"only the check-box kind: nothing", 0, 0, 0x2, CRect()},
        {"disabled: the whole row", 0, 0, CKTToolbarButton::kDisabled, row},
        {"a plain item's check: the whole row", 1, 0, kChecked, plain->Rect()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        fixture.bar.GetButton(r.index)->SetStyle(r.from);
        // Discards what the previous row and the starting style invalidated, so the update
        // rectangle holds only the effect of the next call.
        fixture.bar.ValidateRect(nullptr);
        fixture.bar.SetButtonStyle(r.index, r.to);
        CRect update;
        ::GetUpdateRect(fixture.bar.GetSafeHwnd(), update, FALSE);
        CRect client;
        fixture.bar.GetClientRect(client);
        CRect expected;
        // The update region never leaves the client area, while the image area can reach above the
        // first row, so the expectation is clipped the same way.
        expected.IntersectRect(r.repainted, client);
        EXPECT_EQ(update, expected);
        // The style must be stored even in the rows where nothing is repainted.
        EXPECT_EQ(fixture.bar.GetButton(r.index)->GetStyle(), r.to);
    }
}

namespace {

// Describes every command by its number.
class DescribingFrame : public CFrameWnd {
public:
    // The cast to int lets a negative command, which arrives as a large unsigned id, appear with
    // its sign, as in "Described -121".
    void GetMessageString(UINT id, CString& message) const override { message.Format("Described %d", int(id)); }
};

}  // namespace

// A menu row's description is the one the frame gives the toolbar the menu
// opened from; command 0 and the reserved ids -120 .. -1 have none.
TEST_F(KTPopupMenuBarTest, DescriptionsComeThroughTheToolbarTheMenuOpenedFrom)
{
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    auto* frame = new DescribingFrame;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "Described", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
    CKTToolBar bar;
    ASSERT_TRUE(bar.CreateToolBar(frame));
    HMENU menu = MenuOf({5, 6});
    auto* opener = new CKTToolbarMenuButton(CKTToolbarButton::kSubMenuCommand, menu, -1, "Open");
    bar.InsertButtonObject(opener);
    auto* popup = new CKTPopupMenu;
    // Linked before creation: the description travels from the popup's bar through this button's
    // toolbar to the frame.
    popup->SetParentButton(opener);
    ASSERT_TRUE(popup->CreatePopup(frame, 20, 20, menu));
    const CKTPopupMenuBar* rows = popup->GetMenuBar();
    const struct Row {
        int command;
        // The table tests both ends of the reserved range: -1 and -120 have no description, while
        // -121 just outside it has one.
        const char* description;
    } table[] = {{5, "Described 5"}, {0, ""}, {-1, ""}, {-5, ""}, {-120, ""}, {-121, "Described -121"}};
    for (const Row& row : table) {
        SCOPED_TRACE(row.command);
        // Starts with old text, so a command without a description must clear the string as well
        // as answer false.
        CString description = "old";
        EXPECT_EQ(rows->ForwardToParentFrame(UINT(row.command), description), *row.description != '\0');
        EXPECT_STREQ(description, row.description);
    }
    // The popup goes first because it refers to a button of the toolbar, and the toolbar goes
    // before the frame that holds it.
    popup->DestroyWindow();
    ::DestroyMenu(menu);
    bar.DestroyWindow();
    frame->DestroyWindow();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
}

namespace {

// Draws its items in a large font.
class LargeFontPopup : public CKTPopupMenu {
public:
    // A negative height asks for characters 30 pixels high, well above the 15 from which the
    // five-pixel rule holds.
    LargeFontPopup() { m_font.CreateFont(-30, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans"); }
    HFONT GetItemFont() const override { return static_cast<HFONT>(m_font.GetSafeHandle()); }

private:
    CFont m_font;
};

}  // namespace

// The rows of a popup that draws its items in a font of its own are as high
// as that font's text row: 5 pixels over fonts of 15 pixels or more.
TEST_F(KTPopupMenuBarTest, RowsFollowTheFontThePopupDrawsItsItemsIn)
{
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    auto* frame = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "Large", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
    auto* popup = new LargeFontPopup;
    ASSERT_TRUE(popup->CreatePopup(frame, 20, 20, MenuOf({5, 6})));
    TEXTMETRIC metrics{};
    {
        CClientDC dc(popup->GetMenuBar());
        // The height is read from the font as it is really selected, since the height asked for
        // need not equal the text height.
        const HGDIOBJ previous = ::SelectObject(dc.GetSafeHdc(), popup->GetItemFont());
        ::GetTextMetrics(dc.GetSafeHdc(), &metrics);
        ::SelectObject(dc.GetSafeHdc(), previous);
    }
    // Guards the premise of the test: the sum below is only expected for fonts of at least this
    // height.
    ASSERT_GE(metrics.tmHeight, 15);
    const CKTPopupMenuBar* rows = popup->GetMenuBar();
    ASSERT_EQ(rows->GetCount(), 2);
    // Creating the popup has already laid out its rows, so they can be read at once. A text height
    // of 35, for example, gives rows of 40, each starting where the one above ends.
    EXPECT_EQ(rows->GetButton(0)->Rect().Height(), metrics.tmHeight + 5);
    EXPECT_EQ(rows->GetButton(1)->Rect().top, rows->GetButton(0)->Rect().bottom);
    popup->DestroyWindow();
    frame->DestroyWindow();
    // The animation type is static and would otherwise stay off for later popups.
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
}
