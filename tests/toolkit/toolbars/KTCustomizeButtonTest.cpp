// The chevron's popup: the buttons its bar had no room for, and the
// commands its items run.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Menu.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockBarRow.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "tests/toolkit/toolbars/MenuBarFixtures.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/toolbars/KTCustomizeButton.h"
#include "toolkit/toolbars/KTCustomizeMenuButton.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

// Lays out a toolbar too narrow for its buttons and checks what its chevron offers: the popup's
// items, the commands they run, the chevron's size and glyphs, and the menus for quick
// customisation. Fixed-width buttons make it predictable which of them are hidden. The fixture's
// path is to set the client width, lay out the bar, open the popup from the chevron, choose an
// item by index and read the commands the owner window received. Commands are posted, so the
// message queue has to be pumped before they are read.
constexpr UINT kCustomize = 900;

// A button 20 wide whatever it shows; separators are 8 wide.
class CWideButton : public CKTToolbarButton {
public:
    explicit CWideButton(UINT command) : CKTToolbarButton(command, -1, nullptr, FALSE, TRUE)
    {
        // Command 0 makes a separator, so one list of ids can describe a whole bar.
        if (command == 0) SetStyle(kSeparator);
        m_strText.Format("Button %u", command);
    }
    SIZE CalcSize(CDC*, const CSize& defaultSize, BOOL horizontal) override
    {
        // The fixed length runs along the bar and the other side comes from the default size. With
        // a default of 23 x 22 a button is 20 x 22 on a horizontal bar and 23 x 20 on a vertical
        // one.
        const int along = IsSeparator() ? 8 : 20;
        return horizontal ? CSize(along, defaultSize.cy) : CSize(defaultSize.cx, along);
    }
};

class KTCustomizeButtonTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        KTMenuOptions::MenuShadows() = FALSE;
        owner = spy.Create("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
        spy.SetHandler([this](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
            // The command is only noted; returning false lets the message go on to its normal
            // processing.
            if (message == WM_COMMAND) commands.push_back(UINT(LOWORD(wParam)));
            return false;
        });
        ASSERT_TRUE(bar.CreateToolBar(CWnd::FromHandle(owner)));
        // Indices 0 to 7 are 1, 2, separator, 3, separator, separator, 4, separator. Tests refer
        // to buttons by these positions.
        for (UINT id : {1u, 2u, 0u, 3u, 0u, 0u, 4u, 0u}) bar.InsertButtonObject(new CWideButton(id));
        bar.ShowCustomizeButton(TRUE, kCustomize, "Customize...");
        // The chevron exists only once ShowCustomizeButton has run, so the pointer is fetched
        // after it.
        chevron = static_cast<CCustomizeButton*>(bar.GetCustomizeButton());
        // Buttons 1 and 2 and a separator take 20 + 20 + 8 = 48. Button 3 would end at 68, which
        // leaves no room within 70 for a chevron 13 wide, so 3 and 4 are hidden.
        SetClientWidth(70);
    }
    void TearDown() override
    {
        // An open popup is closed while its bar still exists. The chevron is null if SetUp stopped
        // before fetching it.
        if (CKTPopupMenu* popup = chevron != nullptr ? chevron->GetPopupMenu() : nullptr) popup->SendMessage(WM_CLOSE);
        bar.DestroyWindow();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        KTMenuOptions::MenuShadows() = TRUE;
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    void SetClientWidth(int width)
    {
        toolbartest::SetClientSize(bar, width, 40);
        // Resizing alone is not relied on: the explicit layout decides anew which buttons are
        // hidden.
        bar.LayoutButtons();
    }
    CKTPopupMenu* Open()
    {
        // Null tells the caller that the chevron refused to open, which one test expects.
        if (!chevron->OpenPopupMenu(&bar)) return nullptr;
        return chevron->GetPopupMenu();
    }
    void Choose(CKTPopupMenu* popup, int index)
    {
        // The item is chosen as from the keyboard: make it hot, press Return. Pumping afterwards
        // delivers the posted WM_COMMAND to the owner, where the handler notes it.
        popup->GetMenuBar()->SetHot(index);
        popup->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        marlevo::testkit::PumpUntilIdle();
    }

    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    marlevo::testkit::MessageSpy spy;
    HWND owner = nullptr;
    CKTToolBar bar;
    CCustomizeButton* chevron = nullptr;
    std::vector<UINT> commands;
};

}  // namespace

TEST_F(KTCustomizeButtonTest, ANarrowBarListsExactlyItsHiddenButtons)
{
    // The eight inserted buttons and the chevron itself.
    ASSERT_EQ(toolbartest::CommandsOf(bar).size(), 9u);
    ASSERT_EQ(chevron->HiddenButtons().GetCount(), 2) << "3 and 4";
    // Hidden separators around and between them, as a bar with separators
    // of its own width may leave them.
    chevron->HiddenButtons().RemoveAll();
    // These are separator, 3, separator, separator, 4, separator. The last 0 expected below is not
    // one of them: it is the popup's own separator ahead of the customise item.
    for (int index : {2, 3, 4, 5, 6, 7}) chevron->HiddenButtons().AddTail(bar.GetButton(index));
    CKTPopupMenu* popup = Open();
    ASSERT_NE(popup, nullptr);
    // The separators before 3 and after 4 are dropped, the two between
    // them fall together.
    EXPECT_EQ(toolbartest::CommandsOf(*popup->GetMenuBar()), (std::vector<UINT>{3, 0, 4, 0, kCustomize}));
    EXPECT_EQ(popup->GetMenuBar()->GetButton(0)->m_strText, "Button 3");
}

TEST_F(KTCustomizeButtonTest, TheFirstItemRunsTheFirstHiddenCommand)
{
    CKTPopupMenu* popup = Open();
    ASSERT_NE(popup, nullptr);
    Choose(popup, 0);
    EXPECT_EQ(commands, (std::vector<UINT>{3}));
}

// A hidden button that consumes its release (as on the bar) sends no command.
TEST_F(KTCustomizeButtonTest, AHiddenButtonThatTakesItsReleaseSendsNoCommand)
{
    class CTakingButton : public CWideButton {
    public:
        using CWideButton::CWideButton;
        // Returning TRUE says the button has dealt with the click itself; the counter shows that
        // the popup's item passed the release on to it.
        BOOL OnClickUp() override
        {
            ++releases;
            return TRUE;
        }
        int releases = 0;
    };
    auto* taking = new CTakingButton(5);
    // At the front this button stays visible and pushes the others along, so more of them may be
    // hidden than in the other tests.
    bar.InsertButtonObject(taking, 0);
    SetClientWidth(70);
    ASSERT_GE(chevron->HiddenButtons().GetCount(), 1);
    CKTPopupMenu* popup = Open();
    ASSERT_NE(popup, nullptr);
    const std::vector<UINT> shown = toolbartest::CommandsOf(*popup->GetMenuBar());
    // The row is looked up by its command, because the extra button shifts which row 4 stands in.
    const auto at = std::find(shown.begin(), shown.end(), 4u);
    ASSERT_NE(at, shown.end());
    Choose(popup, int(at - shown.begin()));
    EXPECT_EQ(commands, (std::vector<UINT>{4})) << "an ordinary hidden button posts its command";
    commands.clear();

    bar.RemoveAllButtons();
    taking = new CTakingButton(5);
    bar.InsertButtonObject(new CWideButton(1));
    bar.InsertButtonObject(new CWideButton(2));
    bar.InsertButtonObject(taking);
    bar.ShowCustomizeButton(TRUE, kCustomize, "Customize...");
    // The chevron is shown and fetched again after the bar was emptied, so the pointer from before
    // is not used any more.
    chevron = static_cast<CCustomizeButton*>(bar.GetCustomizeButton());
    // Buttons 1 and 2 take 40 and the third would end at 60; with 13 for the chevron that makes
    // 73, more than 70, so 5 is the first hidden button.
    SetClientWidth(70);
    popup = Open();
    ASSERT_NE(popup, nullptr);
    // Making sure of the first row matters, as an empty command list would also result from
    // choosing some other row that posts nothing.
    ASSERT_EQ(toolbartest::CommandsOf(*popup->GetMenuBar()).front(), 5u);
    Choose(popup, 0);
    EXPECT_EQ(taking->releases, 1);
    EXPECT_TRUE(commands.empty()) << "the button took its release";
}

TEST_F(KTCustomizeButtonTest, ARelayoutWhileOpenChangesNoItemsCommand)
{
    CKTPopupMenu* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Button 3 ends at 68 and the chevron brings that to 81, within 100. Button 4 would end at 20
    // + 20 + 8 + 20 + 8 + 8 + 20 = 104 and stays hidden.
    SetClientWidth(100);  // now 3 fits and 4 is the first hidden button
    ASSERT_NE(chevron->HiddenButtons().GetCount(), 5);
    // Row 0 was built for button 3. Were the row resolved through the current hidden list, it
    // would now run 4.
    Choose(popup, 0);
    EXPECT_EQ(commands, (std::vector<UINT>{3})) << "the item runs what it showed";
}

TEST_F(KTCustomizeButtonTest, TheCustomizeItemPostsItsCommand)
{
    CKTPopupMenu* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(toolbartest::CommandsOf(*popup->GetMenuBar()), (std::vector<UINT>{3, 4, 0, kCustomize}));
    // Row 3 is the customise item; the separator takes up row 2.
    Choose(popup, 3);
    EXPECT_EQ(commands, (std::vector<UINT>{kCustomize}));
}

TEST_F(KTCustomizeButtonTest, NoPopupWhileTheBarsAreCustomised)
{
    KTToolBarClass::SetCustomizeMode(TRUE);
    EXPECT_EQ(Open(), nullptr);
}

namespace {

constexpr int kGlyph = 9;   // the menu glyphs at 96 DPI
constexpr int kMargin = 2;  // the base look's customise-button margin

}  // namespace

TEST_F(KTCustomizeButtonTest, SizeTable)
{
    // The default size passed in. Its height counts on a horizontal bar and its width on a
    // vertical one.
    const CSize bar22(23, 22);
    const struct {
        const char* why;
        BOOL horizontal, collapsed, floatingStyle, floatingFrame, largeIcons;
        CSize expected;
    } cases[] = {
        {"horizontal: margins around one glyph, the bar's height", TRUE, FALSE, FALSE, FALSE, FALSE,
         CSize(2 * kMargin + kGlyph, 22)},
        {"vertical: the bar's width, margins around one glyph", FALSE, FALSE, FALSE, FALSE, FALSE,
         CSize(23, 2 * kMargin + kGlyph)},
        {"large icons double the glyph", TRUE, FALSE, FALSE, FALSE, TRUE, CSize(2 * kMargin + 2 * kGlyph, 22)},
        {"large icons, vertical", FALSE, FALSE, FALSE, FALSE, TRUE, CSize(23, 2 * kMargin + 2 * kGlyph)},
        {"collapsed", TRUE, TRUE, FALSE, FALSE, FALSE, CSize(0, 0)},
        {"a floating bar by its style", TRUE, FALSE, TRUE, FALSE, FALSE, CSize(0, 0)},
        {"a bar in a mini frame", FALSE, FALSE, FALSE, TRUE, FALSE, CSize(0, 0)},
    };
    // Each case starts from this style and puts it back, so the cases do not depend on their
    // order.
    const DWORD style = bar.GetBarStyle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // This setting is shared by all toolbars, not held by this bar, so it is switched off
        // again after the loop.
        CKTToolBar::SetLargeIcons(c.largeIcons);
        chevron->m_bSuppressed = c.collapsed;
        bar.SetBarStyle(c.floatingStyle ? style | kBarFloating : style);
        bar.SetFloating(c.floatingFrame);
        // A normal glyph gives 2 * 2 + 9 = 13 along the bar, a doubled one 2 * 2 + 18 = 22. No
        // device context is needed to work the size out.
        EXPECT_EQ(CSize(chevron->CalcSize(nullptr, bar22, c.horizontal)), c.expected);
        bar.SetBarStyle(style);
        bar.SetFloating(FALSE);
        chevron->m_bSuppressed = FALSE;
    }
    CKTToolBar::SetLargeIcons(FALSE);
    // This chevron is attached to no bar and given no text, which covers both fallbacks at once.
    CCustomizeButton loose(kCustomize, nullptr);
    EXPECT_EQ(CSize(loose.CalcSize(nullptr, bar22, TRUE)), CSize(2 * kMargin + kGlyph, 22)) << "no bar: as docked";
    EXPECT_EQ(loose.m_strText, "Toolbar Options") << "an empty text takes the toolkit's name";
}

// Where the glyphs land: painted on white with the base look, the dark
// pixels of each glyph lie in its own part of the button.
TEST_F(KTCustomizeButtonTest, GlyphPlacementTable)
{
    constexpr uint32_t kWhite = 0xFFFFFF;
    const int full = 2 * kMargin + kGlyph;  // 13
    // The expected boxes are bounds, not exact glyph shapes. In the first case the glyph must stay
    // in rows 9 to 21, since 22 - 13 = 9; in the last it must stay in columns 10 to 22, since 23 -
    // 13 = 10.
    const struct {
        const char* why;
        BOOL horizontal, command, hidden;
        CRect size, expectedBounds;  // the button, then the box the glyph pixels stay in
    } cases[] = {
        // 13 x 22: the customise glyph alone sits in the lower 13 pixels.
        {"customise alone, full size below", TRUE, TRUE, FALSE, CRect(0, 0, full, 22), CRect(0, 22 - full, full, 22)},
        // Both: each takes half, hidden above, customise below.
        {"hidden half above", TRUE, FALSE, TRUE, CRect(0, 0, full, 22), CRect(1, 0, full - 1, full)},
        {"vertical customise alone, at the left", FALSE, TRUE, FALSE, CRect(0, 0, 23, full), CRect(0, 0, full, full)},
        {"vertical hidden alone, at the right", FALSE, FALSE, TRUE, CRect(0, 0, 23, full),
         CRect(23 - full, 1, 23, full - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The two glyphs are switched on separately: a command other than 0 brings the customise
        // glyph, a list that is not empty brings the hidden-buttons glyph.
        CCustomizeButton button(c.command ? kCustomize : 0, "Customize...");
        button.OnAttachToParent(&bar);
        CWideButton stand(5);
        if (c.hidden) button.HiddenButtons().AddTail(&stand);
        marlevo::testkit::PixelCanvas canvas(c.size.Width(), -c.size.Height());
        CDC dc;
        dc.Attach(canvas.dc());
        button.Paint(&dc, c.size, nullptr, c.horizontal);
        // The canvas owns the device context. Without the detach, the CDC would delete it on
        // leaving the scope.
        dc.Detach();
        const CRect drawn(canvas.boundsExcept(kWhite));
        // An empty rectangle would pass the containment check below, so a button that painted
        // nothing has to be caught here.
        ASSERT_FALSE(drawn.IsRectEmpty());
        CRect inside;
        // The intersection equals the drawn box only if nothing was painted outside the expected
        // one.
        inside.IntersectRect(drawn, c.expectedBounds);
        EXPECT_EQ(inside, drawn) << "drawn " << drawn.left << "," << drawn.top << "," << drawn.right << "," << drawn.bottom;
    }
}

TEST_F(KTCustomizeButtonTest, WithBothGlyphsEachTakesHalfTheButton)
{
    constexpr uint32_t kWhite = 0xFFFFFF;
    // At 30 high each half has 15 rows, enough for one glyph with its margins, which needs 13.
    const CRect rect(0, 0, 2 * kMargin + kGlyph, 30);
    // Each call paints a new button with the chosen glyphs, so the two canvases differ only in
    // what was switched on.
    const auto paint = [&](BOOL command, BOOL hidden, marlevo::testkit::PixelCanvas& canvas) {
        CCustomizeButton button(command ? kCustomize : 0, "Customize...");
        button.OnAttachToParent(&bar);
        CWideButton stand(5);
        if (hidden) button.HiddenButtons().AddTail(&stand);
        CDC dc;
        dc.Attach(canvas.dc());
        button.Paint(&dc, rect, nullptr, TRUE);
        dc.Detach();
    };
    marlevo::testkit::PixelCanvas both(rect.Width(), -rect.Height());
    paint(TRUE, TRUE, both);
    const int middle = rect.Height() / 2;
    // One box encloses both glyphs, so its top edge belongs to the upper glyph and its bottom edge
    // to the lower one.
    const CRect upper(both.boundsExcept(kWhite));
    ASSERT_FALSE(upper.IsRectEmpty());
    EXPECT_LT(upper.top, middle) << "the hidden-buttons glyph is in the upper half";
    EXPECT_GT(upper.bottom, middle) << "the customise glyph is in the lower half";
    // Each half holds exactly the glyph it holds alone, centred in that half.
    marlevo::testkit::PixelCanvas customize(rect.Width(), -rect.Height());
    paint(TRUE, FALSE, customize);
    const CRect alone(customize.boundsExcept(kWhite));
    // Alone, the glyph has the lowest 13 rows, from 30 - 13 = 17 on, which lies below the middle
    // at 15.
    EXPECT_GT(alone.top, middle) << "alone at the bottom: lower than in its half";
    // Rows 0 to 14 must be blank when no buttons are hidden.
    for (int y = 0; y < middle; ++y)
        for (int x = 0; x < rect.Width(); ++x) ASSERT_EQ(customize.rgb(x, y), kWhite) << x << "," << y;
}

TEST_F(KTCustomizeButtonTest, APressedOrOpenChevronMovesItsGlyphOnePixel)
{
    const CRect rect(0, 0, 2 * kMargin + kGlyph, 22);
    CRect bounds[2];
    // The first pass paints the normal state and the second the pressed one, each on its own
    // canvas.
    for (int pressed = 0; pressed < 2; ++pressed) {
        CCustomizeButton button(kCustomize, "Customize...");
        button.OnAttachToParent(&bar);
        if (pressed != 0) button.SetStyle(CKTToolbarButton::kPressed);
        marlevo::testkit::PixelCanvas canvas(rect.Width(), -rect.Height());
        CDC dc;
        dc.Attach(canvas.dc());
        button.Paint(&dc, rect, nullptr, TRUE);
        dc.Detach();
        // The pressed state may fill the interior: look only for the glyph's dark pixels.
        const auto dark = canvas.mask([](uint32_t pixel) { return (pixel & 0xFFFFFF) == 0; });
        // The box starts inside out, so the first dark pixel sets all four edges. If there is
        // none, left stays at 100 and right at -1, which the check after the loop catches.
        CRect found(100, 100, -1, -1);
        for (int y = 0; y < int(dark.size()); ++y)
            for (int x = 0; x < int(dark[y].size()); ++x)
                if (dark[y][x] != '.' && dark[y][x] != ' ') {
                    found.left = std::min<LONG>(found.left, x);
                    found.top = std::min<LONG>(found.top, y);
                    // Right and bottom lie one past the last dark pixel, as usual for a rectangle.
                    found.right = std::max<LONG>(found.right, x + 1);
                    found.bottom = std::max<LONG>(found.bottom, y + 1);
                }
        bounds[pressed] = found;
    }
    ASSERT_LT(bounds[0].left, bounds[0].right) << "the glyph is black";
    // Only the top-left corners are compared: the pressed glyph sits one pixel further right and
    // one further down.
    EXPECT_EQ(bounds[1].TopLeft(), bounds[0].TopLeft() + CPoint(1, 1));
}

namespace {

struct MenuEntry {
    std::string text;
    UINT command;  // 0 for a sub-menu
    std::vector<MenuEntry> items;
    bool operator==(const MenuEntry& other) const
    {
        // Comparing the items compares whole sub-trees, so one EXPECT_EQ covers a menu at any
        // depth.
        return text == other.text && command == other.command && items == other.items;
    }
};

// Reads a menu into a tree, calling itself for each sub-menu. An item's text is fetched by
// position, because sub-menus have no command id to look them up by.
std::vector<MenuEntry> EntriesOf(HMENU menu)
{
    std::vector<MenuEntry> entries;
    for (int position = 0; position < ::GetMenuItemCount(menu); ++position) {
        char text[128] = {};
        ::GetMenuStringA(menu, UINT(position), text, int(sizeof text), MF_BYPOSITION);
        MenuEntry entry{text, 0, {}};
        // GetMenuItemID gives -1 for an item that opens a sub-menu, so the command stays 0 there
        // and the nested items are read instead.
        if (HMENU sub = ::GetSubMenu(menu, position))
            entry.items = EntriesOf(sub);
        else
            entry.command = ::GetMenuItemID(menu, position);
        entries.push_back(entry);
    }
    return entries;
}

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. Printing the
// nested items comes back here for each level.
void PrintTo(const MenuEntry& entry, std::ostream* out)
{
    *out << "{\"" << entry.text << "\", " << entry.command << ", " << ::testing::PrintToString(entry.items) << "}";
}

}  // namespace

// With quick customisation the customise command moves into an "Add or
// Remove Buttons" sub-menu with a placeholder per bar of the dock row that
// shows a chevron (the frame fills them); without, it stands alone.
TEST_F(KTCustomizeButtonTest, QuickCustomisationListsTheBarsOfTheRow)
{
    auto* frame = new toolbartest::DockFrame;
    ASSERT_TRUE(toolbartest::MakeDockFrame(frame, CRect(0, 0, 600, 300)));
    CKTToolBar bars[3];
    // The first name has blanks around it that must be trimmed, and the empty one must be listed
    // as "<Untitled>".
    const char* names[] = {"  Inputs ", "", "Outputs"};
    const UINT ids[] = {0xE800, 0xE801, 0xE802};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(bars[i].CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, ids[i]));
        bars[i].SetWindowText(names[i]);
        bars[i].InsertButtonObject(new CWideButton(10 + UINT(i)));
        bars[i].SetControlBarStyle(kBarCanFloat);  // as the frame makes its toolbars
        bars[i].EnableDocking(kBarAlignAny);
        frame->dockManager.DockBarAt(&bars[i], kDockBarIdTop, nullptr);
        ASSERT_NE(bars[i].GetDockBarRow(), nullptr);
    }
    bars[0].ShowCustomizeButton(TRUE, kCustomize, "Customize...");
    bars[1].ShowCustomizeButton(TRUE, kCustomize, "Customize...");
    // The partner has to be set before the bar can join its row. The checks below confirm that all
    // three bars ended up in one row, without which the listing would prove little.
    bars[1].SetSibling(&bars[0], FALSE);
    bars[1].JoinSiblingRow();
    bars[2].SetSibling(&bars[0], FALSE);
    bars[2].JoinSiblingRow();  // no chevron: not listed
    ASSERT_NE(bars[0].GetDockBarRow(), nullptr);
    ASSERT_EQ(bars[0].GetDockBarRow(), bars[1].GetDockBarRow());
    ASSERT_EQ(bars[0].GetDockBarRow(), bars[2].GetDockBarRow());
    auto* first = static_cast<CCustomizeButton*>(bars[0].GetCustomizeButton());

    // CreateMenu hands the menu to its caller, so the test destroys each one after reading it.
    HMENU plain = first->CreateMenu();
    EXPECT_EQ(EntriesOf(plain), (std::vector<MenuEntry>{{"Customize...", kCustomize, {}}}));
    ::DestroyMenu(plain);

    first->SetQuickCustomize(TRUE);
    HMENU quick = first->CreateMenu();
    // Each listed bar gets a sub-menu with a single item of id 1, whose text is the bar's control
    // id in decimal: 0xE800 reads "59392". The third bar shares the row but has no chevron, so it
    // does not appear.
    const std::vector<MenuEntry> expected = {
        {"&Add or Remove Buttons", 0,
         {{"Inputs", 0, {{std::to_string(0xE800), 1, {}}}},
          {"<Untitled>", 0, {{std::to_string(0xE801), 1, {}}}},
          {"Customize...", kCustomize, {}}}}};
    EXPECT_EQ(EntriesOf(quick), expected);
    ::DestroyMenu(quick);

    bars[1].ShowWindow(SW_HIDE);  // a hidden bar is not offered
    // The menu is built from the row's state at the time of the call, so a new one is needed to
    // see the change.
    quick = first->CreateMenu();
    ASSERT_EQ(EntriesOf(quick).size(), 1u);
    // What remains is the entry for the first bar and the customise item.
    EXPECT_EQ(EntriesOf(quick)[0].items.size(), 2u);
    ::DestroyMenu(quick);

    // The bars are local objects whose windows are children of the frame, so they are destroyed
    // first.
    for (CKTToolBar& bar : bars) bar.DestroyWindow();
    frame->DestroyWindow();
}

// The popup ends at the chevron's right edge unless told otherwise.
TEST_F(KTCustomizeButtonTest, ThePopupIsRightAlignedWithTheChevron)
{
    ::MoveWindow(owner, 300, 0, 300, 300, TRUE);  // room on both sides of the chevron
    // The rectangle is in the bar's client coordinates and the popup's is in screen coordinates,
    // so it is converted. This has to come after the owner was moved.
    CRect button = chevron->Rect();
    bar.ClientToScreen(button);
    for (BOOL rightAligned : {TRUE, FALSE}) {
        SCOPED_TRACE(rightAligned);
        chevron->m_bRightAlignedPopup = rightAligned;
        CKTPopupMenu* popup = Open();
        ASSERT_NE(popup, nullptr);
        CRect window;
        popup->GetWindowRect(window);
        if (rightAligned)
            EXPECT_EQ(window.right, button.right);
        else
            EXPECT_EQ(window.left, button.left);
        // The popup is closed and the queue drained, so the second alignment is tested on a newly
        // opened one.
        popup->SendMessage(WM_CLOSE);
        marlevo::testkit::PumpUntilIdle();
    }
}

// Two paired bars on the top dock with quick customisation: the popup
// offers to show them on two rows while they share one, and on one row
// once they have two; choosing the item moves them.
TEST_F(KTCustomizeButtonTest, APairedBarOffersToShowTheButtonsOnOneRowOrTwo)
{
    auto* frame = new toolbartest::DockFrame;
    ASSERT_TRUE(toolbartest::MakeDockFrame(frame, CRect(0, 0, 600, 300)));
    CKTToolBar pair[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(pair[i].CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE800 + UINT(i)));
        pair[i].InsertButtonObject(new CWideButton(10 + UINT(i)));
        pair[i].SetControlBarStyle(kBarCanFloat);
        pair[i].EnableDocking(kBarAlignAny);
        frame->dockManager.DockBarAt(&pair[i], kDockBarIdTop, nullptr);
        pair[i].ShowCustomizeButton(TRUE, kCustomize, "Customize...");
    }
    auto* first = static_cast<CCustomizeButton*>(pair[0].GetCustomizeButton());
    // Set on the first bar's chevron only, as that is the one whose popup is opened throughout.
    first->SetQuickCustomize(TRUE);
    // The items of the popup, by class: the toggle's text, or "" for others.
    const auto open = [&]() -> std::vector<std::string> {
        std::vector<std::string> texts;
        if (!first->OpenPopupMenu(&pair[0])) return texts;
        const CKTPopupMenuBar* items = first->GetPopupMenu()->GetMenuBar();
        for (int index = 0; index < items->GetCount(); ++index) {
            // The toggle is recognised by its class, so the check does not depend on which command
            // id it carries.
            const auto* toggle = dynamic_cast<const CKTCustomizeMenuButton*>(items->GetButton(index));
            texts.push_back(toggle != nullptr ? std::string(toggle->m_strText) : std::string());
        }
        return texts;
    };
    const auto choose = [&](int index) {
        CKTPopupMenu* popup = first->GetPopupMenu();
        popup->GetMenuBar()->SetHot(index);
        popup->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        marlevo::testkit::PumpUntilIdle();
    };
    const auto close = [&] {
        // The popup may be gone already after a choice, so its absence is accepted.
        if (CKTPopupMenu* popup = first->GetPopupMenu()) popup->SendMessage(WM_CLOSE);
        marlevo::testkit::PumpUntilIdle();
    };

    EXPECT_EQ(open(), (std::vector<std::string>{""})) << "no partner: only the add-or-remove item";
    close();

    pair[0].SetSibling(&pair[1], FALSE);
    // Setting the partner alone is not enough for this test: the bars must also share a row, which
    // is the state the first toggle text belongs to.
    pair[0].JoinSiblingRow();
    ASSERT_TRUE(pair[0].IsSiblingInSameRow());
    // The toggle comes first and the add-or-remove item second, which is why choose(0) picks the
    // toggle.
    EXPECT_EQ(open(), (std::vector<std::string>{"S&how Buttons on Two Rows", ""}));
    choose(0);
    EXPECT_FALSE(pair[0].IsSiblingInSameRow());
    // The bars part into two rows but stay on the same dock bar, so the partner is still there to
    // be joined again.
    EXPECT_TRUE(pair[0].IsSiblingInSameDockBar());
    EXPECT_TRUE(commands.empty()) << "the item runs no command";
    close();

    // The popup is built anew on opening, so its text follows the present arrangement.
    EXPECT_EQ(open(), (std::vector<std::string>{"S&how Buttons on One Row", ""}));
    choose(0);
    EXPECT_TRUE(pair[0].IsSiblingInSameRow());
    close();

    for (CKTToolBar& bar : pair) bar.DestroyWindow();
    frame->DestroyWindow();
}

// A bar that keeps its own images: the popup's rows show the hidden
// buttons' images from the bar's own set, not the menus' shared one.
TEST_F(KTCustomizeButtonTest, ALockedBarsPopupDrawsTheBarsOwnImages)
{
    constexpr UINT kInputsToolbar = 165, kPaneToolbarImages = 187;
    CKTToolBar locked;
    ASSERT_TRUE(locked.CreateToolBar(CWnd::FromHandle(owner), WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE820));
    CKTToolBarParams params;
    params.normalId = kPaneToolbarImages;
    ASSERT_TRUE(locked.LoadFromResourceWithParams(kInputsToolbar, params, TRUE));
    locked.ShowCustomizeButton(TRUE, kCustomize, "Customize...");
    // The bar is narrowed to 60 so that at least two buttons are hidden; fewer would leave too few
    // rows to compare.
    locked.MoveWindow(0, 50, 60, 30);
    locked.LayoutButtons();
    auto* lockedChevron = static_cast<CCustomizeButton*>(locked.GetCustomizeButton());
    ASSERT_GE(lockedChevron->HiddenButtons().GetCount(), 2);

    ASSERT_TRUE(lockedChevron->OpenPopupMenu(&locked));
    CKTPopupMenuBar* items = lockedChevron->GetPopupMenu()->GetMenuBar();
    EXPECT_EQ(items->ImagesSource(), &locked);
    int withImages = 0;
    for (int index = 0; index < items->GetCount(); ++index) {
        CKTToolbarButton* item = items->GetButton(index);
        // Separators and the customise item have no hidden button behind them to compare with.
        if (item->IsSeparator() || item->m_nID == kCustomize) continue;
        SCOPED_TRACE(item->m_nID);
        // The row and the button on the bar are matched by command, because their indices differ.
        const CKTToolbarButton* hidden = locked.GetButton(locked.CommandToIndex(item->m_nID));
        ASSERT_NE(hidden, nullptr);
        EXPECT_EQ(item->GetImage(), hidden->GetImage());
        // An equal image index is not enough, since the same index means another picture in
        // another set; the row must also draw from the bar's own set.
        EXPECT_EQ(items->OverrideButtonImages(*item, nullptr), &locked.OwnImages(CKTToolBar::kNormal));
        // Rows without an image would also pass the comparison above, with a negative index on
        // both sides, so those with a real image are counted.
        withImages += item->GetImage() >= 0 ? 1 : 0;
    }
    EXPECT_GE(withImages, 2);
    lockedChevron->GetPopupMenu()->SendMessage(WM_CLOSE);
    marlevo::testkit::PumpUntilIdle();

    // A bar that is no longer there lends nothing.
    CKTPopupMenuBar alone;
    alone.SetImagesSource(&locked);
    // Only the window goes here; the bar object is still in scope. The popup bar must notice the
    // missing window and report no source.
    locked.DestroyWindow();
    EXPECT_EQ(alone.ImagesSource(), nullptr);
    CKTToolbarButton row(1, 0, "row");
    // With no source there is no override, even for a button with a valid image index.
    EXPECT_EQ(alone.OverrideButtonImages(row, nullptr), nullptr);
}
