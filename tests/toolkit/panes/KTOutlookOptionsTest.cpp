/*
 * These tests drive the navigation-pane options dialog and the chevron menu of an Outlook bar. The
 * fixture builds a bar, sends the options command to its tab window and lets a test step act on
 * the dialog from the frame's idle callback, while the command is still being handled. The step
 * sees the dialog's own list, and once the dialog has closed the tab window shows whether the
 * changes were taken over. The later tests read the chevron's menu, run one of its commands and
 * compare the dialog's pixels with a stored picture.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/panes/OutlookBarFixture.h"
#include "tests/toolkit/panes/OutlookFixtures.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookBarToolBar.h"
#include "toolkit/panes/KTOutlookCustomizeButton.h"
#include "toolkit/panes/KTOutlookOptionsDlg.h"
#include "toolkit/panes/KTOutlookWnd.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace kt_outlook_options_test {

using outlooktest::OutlookBarTest;
using Dialog = CKTOutlookOptionsDlg;

namespace {

class KTOutlookOptionsTest : public OutlookBarTest {
protected:
    void MakeNavigation(int pages, int width = 160, int height = 400)
    {
        MakeBar(width, height);
        bar->SetNavigationPaneLook(TRUE);
        AddPages(pages);
        Tabs().ActivateTab(0);
    }
    // Opens the dialog the chevron's "Navigation Pane Options..." opens and
    // runs the step on it once it waits for input; the dialog's result.
    void RunOptions(const std::function<void(Dialog&)>& step)
    {
        // Without this flag a dialog that never opened would pass, because the checks inside the
        // step would simply not run.
        bool ran = false;
        frame->onDialogIdle = [&](HWND window) {
            // Only a C++ object already attached to the handle is found this way, never a
            // temporary wrapper, so the cast can tell the options dialog from another window. The
            // assertion leaves just this callback; ran then stays false and the check at the end
            // fails too.
            auto* dialog = dynamic_cast<Dialog*>(CWnd::FromHandlePermanent(window));
            ASSERT_NE(dialog, nullptr);
            // The step has to end the dialog itself, with IDOK or IDCANCEL, or the dialog goes on
            // waiting for input.
            step(*dialog);
            ran = true;
        };
        // Sent, not posted: the call comes back after the command is handled, so callers can look
        // at the tabs right after RunOptions.
        Tabs().SendMessage(WM_COMMAND, CKTOutlookWnd::kOptionsCommand, 0);
        EXPECT_TRUE(ran) << "the options dialog never waited for input";
    }
    // Gives the list from top to bottom, with the check state as a suffix: "Page 4-" is an
    // unchecked Page 4.
    static std::vector<std::string> Items(Dialog& dialog)
    {
        std::vector<std::string> items;
        for (int item = 0; item < dialog.m_wndList.GetCount(); ++item) {
            CString text;
            dialog.m_wndList.GetText(item, text);
            items.push_back(std::string(text) + (dialog.m_wndList.GetCheck(item) ? "+" : "-"));
        }
        return items;
    }
    // Uses the same suffixes as Items, here for visible and hidden tabs, so the dialog's list and
    // the applied result compare against the same strings.
    std::vector<std::string> Labels()
    {
        std::vector<std::string> labels;
        for (int tab = 0; tab < Tabs().GetTabsNum(); ++tab) {
            CString label;
            Tabs().GetTabLabel(tab, label);
            labels.push_back(std::string(label) + (Tabs().IsTabVisible(tab) ? "+" : "-"));
        }
        return labels;
    }
    static BOOL Enabled(Dialog& dialog, UINT id) { return dialog.GetDlgItem(int(id))->IsWindowEnabled(); }
    static void Select(Dialog& dialog, int item)
    {
        // Setting the selection from code sends no LBN_SELCHANGE, so the handler is called by
        // hand; otherwise the buttons would keep the state of the earlier selection.
        dialog.m_wndList.SetCurSel(item);
        dialog.OnSelChange();
    }
    // Goes through the dialog's command routing, so it also covers the link from the button's id
    // to its handler, which a direct call such as OnMoveUp skips.
    static void Press(Dialog& dialog, UINT id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(KTOutlookOptionsTest, ReorderAndHidePagesAppliedOnOk)
{
    MakeNavigation(4);
    RunOptions([&](Dialog& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_STREQ(caption, "Navigation Pane Options");
        EXPECT_EQ(Items(d), (Strings{"Page 1+", "Page 2+", "Page 3+", "Page 4+"}));
        EXPECT_EQ(d.m_wndList.GetCurSel(), 0);
        EXPECT_FALSE(Enabled(d, Dialog::kMoveUp)) << "the first item cannot move up";
        EXPECT_TRUE(Enabled(d, Dialog::kMoveDown));
        // Calls the handler directly although its button is disabled, to show that the handler
        // itself stops at the top of the list.
        d.OnMoveUp();
        EXPECT_EQ(Items(d)[0], "Page 1+") << "moving the first item up changes nothing";
        // Page 3 moves from index 2 to 1, giving 1, 3, 2, 4. Page 1 later moves down from index 0,
        // which gives 3, 1, 2, 4 with Page 4 unchecked.
        Select(d, 2);
        Press(d, Dialog::kMoveUp);
        EXPECT_EQ(d.m_wndList.GetCurSel(), 1) << "the moved item stays selected";
        Select(d, 3);
        EXPECT_FALSE(Enabled(d, Dialog::kMoveDown)) << "the last item cannot move down";
        d.m_wndList.SetCheck(3, 0);
        Select(d, 0);
        Press(d, Dialog::kMoveDown);
        EXPECT_EQ(Items(d), (Strings{"Page 3+", "Page 1+", "Page 2+", "Page 4-"}));
        Press(d, IDOK);
    });
    // Read after the dialog closed: OK has carried both the order and the unchecked Page 4 over to
    // the tabs.
    EXPECT_EQ(Labels(), (Strings{"Page 3+", "Page 1+", "Page 2+", "Page 4-"}));
}

TEST_F(KTOutlookOptionsTest, UncheckingEveryPageDisablesOkAndCancelChangesNothing)
{
    MakeNavigation(3);
    RunOptions([&](Dialog& d) {
        for (int item = 0; item < 3; ++item) {
            // Checked before the toggle, so it holds with three, two and one page still checked;
            // only the last toggle disables OK.
            EXPECT_TRUE(Enabled(d, IDOK)) << item;
            Select(d, item);
            // A list box notification carries the list's handle in LPARAM, and the double click
            // toggles the check of the selected item.
            d.SendMessage(WM_COMMAND, MAKEWPARAM(Dialog::kPageList, LBN_DBLCLK), LPARAM(d.m_wndList.GetSafeHwnd()));
        }
        EXPECT_EQ(Items(d), (Strings{"Page 1-", "Page 2-", "Page 3-"}));
        EXPECT_FALSE(Enabled(d, IDOK)) << "one page must stay visible";
        // The selection is still on the last item, so this checks Page 3 again and one visible
        // page is enough for OK.
        d.OnDoubleClick();
        EXPECT_TRUE(Enabled(d, IDOK));
        // The order is changed as well, so Cancel has both a new order and two cleared checks to
        // throw away.
        Select(d, 0);
        Press(d, Dialog::kMoveDown);
        Press(d, IDCANCEL);
    });
    EXPECT_EQ(Labels(), (Strings{"Page 1+", "Page 2+", "Page 3+"}));
}

TEST_F(KTOutlookOptionsTest, ResetGoesBackToTheFirstOrderUnlessAPageIsGone)
{
    MakeNavigation(3);
    // Recorded while the pages still stand 1, 2, 3. Opening the dialog later does not replace this
    // record: Reset returns to it although the tabs are 3, 1, 2 by then.
    bar->SaveTabOrder();
    // Each entry is the old index of the page for that place, so {2, 0, 1} gives Page 3, Page 1,
    // Page 2, and hiding tab 0 then hides Page 3.
    ASSERT_TRUE(Tabs().SetTabsOrder({2, 0, 1}));
    Tabs().ShowTab(0, FALSE);
    RunOptions([&](Dialog& d) {
        EXPECT_EQ(Items(d), (Strings{"Page 3-", "Page 1+", "Page 2+"}));
        Select(d, 2);
        Press(d, Dialog::kReset);
        // Reset restores the order and also checks the hidden Page 3 again; the selection goes
        // from the last item back to the first.
        EXPECT_EQ(Items(d), (Strings{"Page 1+", "Page 2+", "Page 3+"}));
        EXPECT_EQ(d.m_wndList.GetCurSel(), 0);
        Press(d, IDOK);
    });
    EXPECT_EQ(Labels(), (Strings{"Page 1+", "Page 2+", "Page 3+"}));

    ASSERT_TRUE(Tabs().RemoveTab(2));  // "Page 3" of the recorded order is gone
    // Puts Page 2 before Page 1, unlike the recorded order, so a reset that sorted just the
    // remaining pages would be noticed.
    ASSERT_TRUE(Tabs().SetTabsOrder({1, 0}));
    RunOptions([&](Dialog& d) {
        Press(d, Dialog::kReset);
        EXPECT_EQ(Items(d), (Strings{"Page 2+", "Page 1+"})) << "a missing page leaves the list as it was";
        Press(d, IDCANCEL);
    });
}

TEST_F(KTOutlookOptionsTest, OptionsRecordTheFirstOrderBeforeTheDialogOpens)
{
    MakeNavigation(3);
    // Nothing may be recorded before the command, or the size checked below would prove nothing.
    ASSERT_TRUE(bar->GetTabOrder().empty());
    RunOptions([&](Dialog& d) { Press(d, IDCANCEL); });
    // One entry for each of the three pages, kept although the dialog was cancelled.
    EXPECT_EQ(bar->GetTabOrder().size(), 3u);
}

// The chevron's menu: the page icons that did not fit, then the pane's own
// commands; the icons-only look has no more or fewer buttons.
TEST_F(KTOutlookOptionsTest, ChevronMenuTable)
{
    const struct {
        const char* name;
        BOOL iconsOnly;
        int width;
        int hidden;  // page icons in the menu
    } rows[] = {
        {"all icons fit", FALSE, 200, 0},
        {"narrow: icons go into the menu", FALSE, 70, 2},
        {"icons only, wide", TRUE, 260, 0},
        {"icons only, narrow: no icon beside the chevron", TRUE, 70, 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MakeNavigation(5, row.width, 160);
        bar->SetIconsOnlyLook(row.iconsOnly);
        // Lays the tabs out again after the change of look, before the menu is built from the
        // icons that found no room.
        Tabs().RecalcTabLayout();
        auto* chevron = dynamic_cast<CKTOutlookCustomizeButton*>(Tabs().GetToolBar().GetCustomizeButton());
        ASSERT_NE(chevron, nullptr);
        EXPECT_EQ(chevron->IsIconsOnly(), row.iconsOnly);
        HMENU menu = chevron->CreateMenu();
        ASSERT_NE(menu, nullptr);
        std::vector<UINT> ids;
        for (int item = 0; item < ::GetMenuItemCount(menu); ++item) ids.push_back(::GetMenuItemID(menu, item));
        std::vector<UINT> expected;
        // The ids of the page icons are taken from the menu itself, so the comparison fixes their
        // number and place, and the range check below covers their values. at() throws if the menu
        // is shorter than that.
        for (int n = 0; n < row.hidden; ++n) expected.push_back(ids.at(size_t(n)));
        // A separator has the id 0. The narrow row thus expects two page ids, 0, 0xF200, 0xF201
        // and 0xF202, while the wide icons-only row expects 0xF202 alone.
        if (row.hidden > 0) expected.push_back(0);
        if (!row.iconsOnly) expected.insert(expected.end(), {0xF200u, 0xF201u});
        expected.push_back(0xF202u);
        EXPECT_EQ(ids, expected);
        for (int n = 0; n < row.hidden; ++n) EXPECT_GE(ids[size_t(n)], CKTOutlookBarToolBar::kFirstPageCommand);
        char text[64] = {};
        ::GetMenuStringA(menu, 0xF202, text, sizeof text, MF_BYCOMMAND);
        EXPECT_STREQ(text, "Navigation Pane Options...");
        if (!row.iconsOnly) {
            ::GetMenuStringA(menu, 0xF201, text, sizeof text, MF_BYCOMMAND);
            EXPECT_STREQ(text, "Show Fewer Buttons");
        }
        ::DestroyMenu(menu);
        // MakeNavigation makes a new bar for the next row, so this one goes first and the
        // fixture's pointer is cleared.
        bar->DestroyWindow();
        delete bar;
        bar = nullptr;
    }
}

TEST_F(KTOutlookOptionsTest, ChosenChevronCommandsReachTheTabWindow)
{
    MakeNavigation(5, 160, 400);
    const int shown = Tabs().GetShownPageButtonCount();
    // With more than one button showing, taking one away still leaves a button, and the difference
    // of one can be seen.
    ASSERT_GT(shown, 1);
    auto* chevron = dynamic_cast<CKTOutlookCustomizeButton*>(Tabs().GetToolBar().GetCustomizeButton());
    ASSERT_NE(chevron, nullptr);
    CKTToolbarButton fewer(CKTOutlookWnd::kShowFewerCommand, -1, "Show Fewer Buttons");
    EXPECT_TRUE(chevron->OnMenuItemChosen(nullptr, &fewer));
    // The count is read after the queue has run empty, so a command that was posted has arrived as
    // well.
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_EQ(Tabs().GetShownPageButtonCount(), shown - 1);
}

TEST_F(KTOutlookOptionsTest, GoldenOptionsDialog)
{
    MakeNavigation(4);
    // Page 3 is hidden so that the picture contains an unchecked item beside the checked ones.
    Tabs().ShowTab(2, FALSE);
    RunOptions([&](Dialog& d) {
        Select(d, 1);
        marlevo::testkit::PumpAppUntilIdle();
        // The pixels are copied from the desktop in screen coordinates, so the window's corner is
        // added to each canvas position: for a window at (100, 50), canvas pixel (0, 0) is desktop
        // pixel (100, 50). This has to happen inside the step, while the dialog is still on the
        // screen.
        CRect window;
        d.GetWindowRect(window);
        marlevo::testkit::PixelCanvas canvas(window.Width(), window.Height());
        for (int y = 0; y < window.Height(); ++y)
            for (int x = 0; x < window.Width(); ++x)
                ::SetPixel(canvas.dc(), x, y, marlevo::testkit::HeadlessDesktop::Pixel(window.left + x, window.top + y));
        // Tolerance 16 per channel, for the anti-aliased text of the labels and buttons.
        EXPECT_TRUE(outlooktest::MatchesPanesGolden(canvas, "outlook_options_dialog", 16));
        Press(d, IDCANCEL);
    });
}

}  // namespace kt_outlook_options_test
