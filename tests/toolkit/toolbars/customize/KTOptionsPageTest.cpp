// The "Options" page: which checks show and are enabled (tooltips and
// their shortcut keys, recently used menus and full menus, the
// personalisation group without basic commands or a menu bar, the 2000
// look and large-icons flags, "Visualizations..." never), each click
// changing the toolkit's option at once, and the usage data cleared only
// on Yes.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/afxwin/CWinApp.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "tests/toolkit/toolbars/MenuBarFixtures.h"
#include "tests/toolkit/toolbars/customize/CustomizeFixtures.h"
#include "toolkit/controls/customize/KTOptionsPage.h"
#include "toolkit/dialogs/sheet/KTPropertySheet.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/CmdUsageCount.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace optionspagetest {
namespace {

namespace tk = marlevo::testkit;
using P = CKTOptionsPage;
constexpr MessageBoxAnswer kYes{IDYES, 0}, kNo{IDNO, 0};
constexpr UINT kInputsToolbar = 165, kPaneToolbarImages = 187;
constexpr UINT kUsedCommand = 33211;

// The options under test are static or belong to the current visual manager, so they outlive a
// test. SetUp saves the 2000 look, and TearDown restores it and puts the other options back. A
// test opens the page in one of two ways, and the two differ in who owns it.
class OptionsPageTest : public customizetest::CustomizeSheetTest {
protected:
    void SetUp() override
    {
        CustomizeSheetTest::SetUp();
        CreateFrame();
        look2000 = CKTVisualManager::Current()->m_bLook2000;
    }
    void TearDown() override
    {
        // The page and its sheet go first, while the frame they were created over is still there.
        CloseAlone();
        CKTToolBar::SetShowTooltips(TRUE);
        CKTToolBar::SetShowShortcutKeys(TRUE);
        KTMenuOptions::Reset();
        KTToolBarClass::BasicCommands().RemoveAll();
        CKTToolBar::UsageCounter().Reset();
        CKTVisualManager::Current()->m_bLook2000 = look2000;
        bar.DestroyWindow();
        CustomizeSheetTest::TearDown();
    }
    // The page in the customisation sheet over a frame without a menu bar.
    void OpenInSheet(UINT flags)
    {
        auto* sheet = new CKTToolbarCustomize(frame, TRUE, flags);  // deletes itself with its window
        ASSERT_TRUE(sheet->Create());
        page = sheet->OptionsPage();
        ASSERT_TRUE(sheet->SetActivePage(page));
        tk::PumpAppUntilIdle();
    }
    // The page alone in a plain sheet, told whether the frame has a menu bar.
    void OpenAlone(BOOL hasMenuBar)
    {
        // Both pointers name the same page, but own also marks that the fixture must delete it.
        // After OpenInSheet own stays null, because that page comes from the customisation sheet.
        page = own = new CKTOptionsPage(hasMenuBar);
        plain = new CKTPropertySheet("Customize", frame);
        plain->AddSheetPage(own);
        ASSERT_TRUE(plain->Create(frame));
        tk::PumpAppUntilIdle();
    }
    void CloseAlone()
    {
        // A null sheet means there is nothing to close, so TearDown can call this again after
        // Close has already done the work.
        if (plain == nullptr) return;
        // The window is destroyed before the sheet object and the page it shows are deleted;
        // clearing the pointers afterwards prevents a second delete.
        plain->DestroyWindow();
        delete plain;
        delete own;
        plain = nullptr;
        own = nullptr;
    }
    void Close()
    {
        // Destroying the window is enough here, since this sheet deletes itself with it.
        if (CKTToolbarCustomize::Active() != nullptr) CKTToolbarCustomize::Active()->DestroyWindow();
        CloseAlone();
    }
    void Click(UINT id)
    {
        CWnd* check = page->GetDlgItem(int(id));
        // BM_CLICK acts like a user's press: the button changes its check and notifies its parent
        // before SendMessage returns. The pump then handles what was posted, including painting.
        check->SendMessage(BM_CLICK);
        tk::PumpAppUntilIdle();
    }
    // IsWindowVisible also needs every parent to be visible, so this answers for a control only
    // while its page is the one showing.
    BOOL Shown(UINT id) { return page->GetDlgItem(int(id))->IsWindowVisible(); }
    BOOL Enabled(UINT id) { return page->GetDlgItem(int(id))->IsWindowEnabled(); }
    int Checked(UINT id) { return page->IsDlgButtonChecked(int(id)); }

    tk::HeadlessDesktop desktop{800, 600};
    CKTOptionsPage* page = nullptr;
    CKTOptionsPage* own = nullptr;
    CKTPropertySheet* plain = nullptr;
    CKTToolBar bar;
    BOOL look2000 = FALSE;
};

TEST_F(OptionsPageTest, WhatShowsAndIsEnabled)
{
    struct Row {
        const char* why;
        BOOL inSheet;       // else alone, told of a menu bar
        UINT flags;
        BOOL basicCommands;
        BOOL tooltips, recentlyUsed;
        BOOL group, look2000, largeIcons, shortcutEnabled, fullMenusEnabled;
    };
    const UINT base = CKTToolbarCustomize::kDefaultFlags;
    // The personalisation group needs both a basic command and a menu bar. The third row takes
    // away only the commands and the fourth only the menu bar, and each alone hides it. The rows
    // opened in the sheet therefore all expect no group.
    const Row rows[] = {
        {"all on, a menu bar", FALSE, 0, TRUE, TRUE, TRUE, TRUE, FALSE, TRUE, TRUE, TRUE},
        {"tooltips and recently used off", FALSE, 0, TRUE, FALSE, FALSE, TRUE, FALSE, TRUE, FALSE, FALSE},
        {"no basic commands", FALSE, 0, FALSE, TRUE, TRUE, FALSE, FALSE, TRUE, TRUE, TRUE},
        {"no menu bar", TRUE, base, TRUE, TRUE, TRUE, FALSE, FALSE, TRUE, TRUE, TRUE},
        {"the 2000 look offered", TRUE, base | CKTToolbarCustomize::kLook2000, TRUE, TRUE, TRUE, FALSE, TRUE, TRUE, TRUE,
         TRUE},
        {"no large icons", TRUE, base | CKTToolbarCustomize::kNoLargeIcons, TRUE, TRUE, TRUE, FALSE, FALSE, FALSE, TRUE,
         TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // The list is static, so a command added for one row would otherwise still be there for
        // the next.
        KTToolBarClass::BasicCommands().RemoveAll();
        if (row.basicCommands) KTToolBarClass::BasicCommands().AddTail(ID_CUSTOMIZE_OPEN);
        // The options are set before the page is opened, because the row checks the state the page
        // starts in.
        CKTToolBar::SetShowTooltips(row.tooltips);
        KTMenuOptions::RecentlyUsedMenus() = row.recentlyUsed;
        if (row.inSheet) OpenInSheet(row.flags);
        else OpenAlone(TRUE);
        for (UINT id : {P::kRecentlyUsed, P::kResetUsage, P::kPersonalCaption, P::kPersonalLine, P::kFullMenus})
            EXPECT_EQ(Shown(id), row.group) << id;
        EXPECT_EQ(Shown(P::kLook2000), row.look2000);
        EXPECT_EQ(Shown(P::kLargeIcons), row.largeIcons);
        EXPECT_FALSE(Shown(P::kVisualizations));
        EXPECT_FALSE(Enabled(P::kVisualizations));
        EXPECT_EQ(Enabled(P::kShortcutKeys), row.shortcutEnabled);
        EXPECT_EQ(Checked(P::kShortcutKeys), 1) << "disabled, the check keeps its state";
        // The full-menus check is only compared where the group shows; in the other rows the
        // column has no effect.
        if (row.group) EXPECT_EQ(Enabled(P::kFullMenus), row.fullMenusEnabled);
        if (!row.largeIcons) EXPECT_FALSE(page->LargeIconsCopy());
        Close();
    }
}

TEST_F(OptionsPageTest, EachClickChangesTheOptionAtOnce)
{
    // Without a basic command the group with the recently used and full menus checks would be
    // hidden.
    KTToolBarClass::BasicCommands().AddTail(ID_CUSTOMIZE_OPEN);
    OpenAlone(TRUE);
    Click(P::kTooltips);
    EXPECT_FALSE(CKTToolBar::IsShowTooltips());
    EXPECT_FALSE(Enabled(P::kShortcutKeys));
    EXPECT_TRUE(CKTToolBar::IsShowShortcutKeys()) << "kept while tooltips are off";
    Click(P::kTooltips);
    EXPECT_TRUE(Enabled(P::kShortcutKeys));
    Click(P::kShortcutKeys);
    EXPECT_FALSE(CKTToolBar::IsShowShortcutKeys());
    Click(P::kRecentlyUsed);
    EXPECT_FALSE(KTMenuOptions::RecentlyUsedMenus());
    EXPECT_FALSE(Enabled(P::kFullMenus));
    // Recently used menus are switched on again first, because the full-menus check is disabled
    // while they are off.
    Click(P::kRecentlyUsed);
    Click(P::kFullMenus);
    EXPECT_FALSE(KTMenuOptions::ShowAllMenusAfterDelay());
}

TEST_F(OptionsPageTest, LargeIconsRelayoutTheToolbars)
{
    ASSERT_TRUE(bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE821));
    ASSERT_TRUE(bar.LoadFromResource(kInputsToolbar, 0, 0, FALSE, 0, 0, kPaneToolbarImages));
    bar.MoveWindow(0, 0, 400, 40);
    bar.LayoutButtons();
    OpenAlone(TRUE);
    // The rectangle is copied, so it keeps the small size after the click lays the buttons out
    // again.
    const CRect before = bar.GetButton(0)->Rect();
    // A button that was never laid out would have no width, and any later width would then pass as
    // growth.
    ASSERT_GT(before.Width(), 0);
    Click(P::kLargeIcons);
    EXPECT_TRUE(CKTToolBar::IsLargeIcons());
    const CRect after = bar.GetButton(0)->Rect();
    EXPECT_GT(after.Width(), before.Width()) << "the bar's buttons took the large size";
}

TEST_F(OptionsPageTest, Look2000RedrawsTheMainWindow)
{
    toolbartest::TemplateApp app;
    // The redraw is aimed at the application's main window, so the frame has to be registered as
    // that window.
    app.m_pMainWnd = frame;
    // A known start makes the first click turn the look on and the second turn it off.
    CKTVisualManager::Current()->m_bLook2000 = FALSE;
    OpenInSheet(CKTToolbarCustomize::kDefaultFlags | CKTToolbarCustomize::kLook2000);
    frame->ValidateRect(nullptr);
    Click(P::kLook2000);
    EXPECT_TRUE(CKTVisualManager::Current()->m_bLook2000);
    Click(P::kLook2000);
    EXPECT_FALSE(CKTVisualManager::Current()->m_bLook2000);
    // Whatever the earlier clicks left to paint is dropped, so an update region found below can
    // only come from the next click.
    frame->ValidateRect(nullptr);
    // The message is sent without Click, whose pump would let the frame paint and empty the update
    // region before it is checked.
    page->GetDlgItem(int(P::kLook2000))->SendMessage(BM_CLICK);
    RECT dirty{};
    EXPECT_TRUE(::GetUpdateRect(frame->GetSafeHwnd(), &dirty, FALSE)) << "the main window waits for a redraw";
    // The application object is local and goes before the frame does, so it gives up the pointer
    // first.
    app.m_pMainWnd = nullptr;
}

TEST_F(OptionsPageTest, UsageDataIsClearedOnYesOnly)
{
    KTToolBarClass::BasicCommands().AddTail(ID_CUSTOMIZE_OPEN);
    CKTToolBar::UsageCounter().AddCommand(kUsedCommand);
    ASSERT_EQ(CKTToolBar::UsageCounter().GetCount(kUsedCommand), 1u);
    OpenAlone(TRUE);
    // The answers are used in order, No for the first click and Yes for the second, so the count
    // must stay 1 and then fall to 0.
    tk::ScriptedMessageBoxAnswerer answers({{"record of commands you have used", kNo},
                                            {"record of commands you have used", kYes}});
    Click(P::kResetUsage);
    EXPECT_EQ(CKTToolBar::UsageCounter().GetCount(kUsedCommand), 1u);
    Click(P::kResetUsage);
    EXPECT_EQ(CKTToolBar::UsageCounter().GetCount(kUsedCommand), 0u);
    EXPECT_EQ(CKTToolBar::UsageCounter().GetTotal(), 0u);
    // Nothing left over proves that both clicks really asked; a reset without a question would
    // leave an answer unused.
    EXPECT_EQ(answers.Remaining(), 0u);
}

}  // namespace
}  // namespace optionspagetest
