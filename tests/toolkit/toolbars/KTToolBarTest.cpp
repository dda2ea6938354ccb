/*
 * Checks a toolbar's buttons, images, sizes, tooltips, accessibility and text drawing, mostly on a
 * bar filled by hand or loaded from the inputs resource. Tests that need messages, layout or a
 * parent use a bar inside a frame on a headless desktop; the others work on a bar without a
 * window. Default images, large icons, menu sizes, basic commands and the visual manager are
 * shared by the bars, and so is the global data. Tests therefore put back much of what they change
 * before they end, and code added between a change and its reset must not leave the test early.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/a11y/Accessible.h"
#include "platform/controls/ToolbarMessages.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/KTGlobalData.h"
#include "tests/toolkit/WorkspaceLoadSpy.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTCustomizeButton.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"
#include "toolkit/toolbars/KTUserTool.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

namespace kt_tool_bar_test {

namespace {

// The application's input pane toolbar (six buttons in three groups) and
// the strip of its images.
constexpr UINT kInputsToolbar = 165;
constexpr UINT kPaneToolbarImages = 187;
const std::vector<UINT> kInputsIds = {32860, 32861, 0, 32911, 32912, 0, 32978, 32979};

// A toolbar created in a frame (a plain one unless given) on the headless desktop.
struct BarInFrame {
    // A constructor cannot use ASSERT, so success is kept in created and each test checks it
    // before using the bar.
    explicit BarInFrame(CFrameWnd* madeFrame = nullptr)
    {
        frame = madeFrame != nullptr ? madeFrame : new CFrameWnd;  // deletes itself with its window
        // The bar is created only if the frame was, since it needs the frame as its parent.
        created = frame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)) && bar.CreateToolBar(frame);
    }
    ~BarInFrame()
    {
        // A test may already have destroyed the bar's window, so the handle is checked first. The
        // bar goes before its parent frame, which then deletes itself.
        if (bar.GetSafeHwnd() != nullptr) bar.DestroyWindow();
        frame->DestroyWindow();
    }
    // Declared first and so destroyed last: the desktop is still there while the frame and the bar
    // go.
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    CFrameWnd* frame = nullptr;
    CKTToolBar bar;
    bool created = false;
};

class KTToolBarTest : public toolbartest::ToolbarResourcesTest {
protected:
    static std::vector<UINT> Ids(const CKTToolBar& bar)
    {
        // Separators appear as 0, and so does the chevron in the tests that show one.
        std::vector<UINT> ids;
        for (int i = 0; i < bar.GetCount(); ++i) ids.push_back(bar.GetItemID(i));
        return ids;
    }
    // Buttons with commands 1..n, none locked, each with an image.
    static void Fill(CKTToolBar& bar, const std::vector<UINT>& ids)
    {
        for (UINT id : ids) {
            // A zero in the list asks for a separator, in the same notation that Ids returns.
            if (id == 0) {
                bar.InsertSeparatorAt(-1);
            } else {
                // The image index equals the command number, so the button has an image; the bar
                // inserts a copy, so the local one may go.
                CKTToolbarButton button(id, int(id), nullptr, FALSE, TRUE);
                bar.InsertButtonCopy(button);
            }
        }
    }

};

}  // namespace

TEST_F(KTToolBarTest, TheInputsResourceLoadsItsButtonsAndImages)
{
    CKTToolBar bar;
    CKTToolBarParams params;
    params.normalId = kPaneToolbarImages;
    ASSERT_TRUE(bar.LoadFromResourceWithParams(kInputsToolbar, params));
    EXPECT_EQ(Ids(bar), kInputsIds);
    EXPECT_EQ(bar.GetResourceID(), kInputsToolbar);
    EXPECT_EQ(CKTToolBar::GetDefaultButtonSize(), CSize(22, 22));
    // The sizes come from the loaded resource; the tests without one find 23 by 22 for buttons and
    // 16 by 15 for images.
    EXPECT_EQ(CKTToolBar::GetDefaultImageSize(), CSize(16, 16));
    const CKTToolBarImages& images = CKTToolBar::SharedImages(CKTToolBar::kNormal);
    EXPECT_EQ(images.GetCount(), 6);
    EXPECT_EQ(bar.GetImagesOffset(), 0);
    EXPECT_EQ(CKTToolBar::GetDefaultImage(32911), 2) << "images count buttons, not separators";
    // The button at position 3 is the third command, as one separator stands before it, so its
    // image is number 2.
    EXPECT_EQ(bar.GetButton(3)->GetImage(), 2);
    // The originals keep the separators too: six commands and two separators.
    EXPECT_EQ(bar.OriginalButtons().GetCount(), 8);

    // A second bar of the same images finds them in place.
    CKTToolBar again;
    ASSERT_TRUE(again.LoadFromResourceWithParams(kInputsToolbar, params));
    EXPECT_EQ(images.GetCount(), 6) << "nothing appended twice";
    // Position 7 less the two separators before it gives image 5, the last of the six.
    EXPECT_EQ(again.GetButton(7)->GetImage(), 5);
}

TEST_F(KTToolBarTest, FaultyResourcesAndImagesChangeNothing)
{
    CKTToolBar bar;
    // The bar gets content first, so a failed load that cleared it would show.
    Fill(bar, {1, 2});
    CKTToolBarParams missingImages;
    missingImages.normalId = 9999;
    EXPECT_FALSE(bar.LoadFromResourceWithParams(kInputsToolbar, missingImages)) << "the images cannot be loaded";
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{1, 2}));
    // The resource id is not taken over either, so the bar does not pass for one loaded from a
    // resource.
    EXPECT_EQ(bar.GetResourceID(), 0u);
    EXPECT_FALSE(bar.LoadFromResource(9998)) << "no such resource";
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{1, 2}));

    // Four 16-bit fields come first: version 1, width 16, height 15 and a count of 2. The ids 7
    // and 0 follow, which makes 12 bytes.
    const BYTE good[] = {1, 0, 16, 0, 15, 0, 2, 0, 7, 0, 0, 0};
    // The header takes 8 bytes, so 7 cannot hold it, while 11 holds the header and the first id
    // but only half of the second.
    struct Case {
        const char* why;
        DWORD size;
        bool parsed;
    } cases[] = {
        {"whole", sizeof good, true},
        {"shorter than the header", 7, false},
        {"shorter than its count of ids", sizeof good - 1, false},
        {"empty", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Copied to a buffer of exactly the size, so reading past it shows.
        std::unique_ptr<BYTE[]> exact(new BYTE[c.size + 1]);
        std::memcpy(exact.get(), good, c.size);
        KTToolbarResource resource;
        EXPECT_EQ(ParseToolbarResource(exact.get(), c.size, resource) != FALSE, c.parsed);
        if (c.parsed) {
            EXPECT_EQ(resource.imageSize, CSize(16, 15));
            EXPECT_EQ(resource.ids, (std::vector<UINT>{7, 0}));
        }
    }
}

TEST_F(KTToolBarTest, ALeadingSeparatorIsLost)
{
    CKTToolBar bar;
    const UINT ids[] = {0, 100, 0, 101};
    ASSERT_TRUE(bar.SetButtonsFromIds(ids, 4));
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{100, 0, 101}));
    // 101 stands at position 2 but has image 1, because separators use up no image.
    EXPECT_EQ(CKTToolBar::GetDefaultImage(101), 1);
}

TEST_F(KTToolBarTest, WithoutRemappingCommandsWithoutImagesAreLeftOut)
{
    // Only 200 gets a default image; 201 has none, which decides whether a command is kept below.
    CKTToolBar::SetDefaultImage(200, 4);
    CKTToolBar bar;
    const UINT ids[] = {200, 201, 0, 200};
    // With FALSE the commands keep the images they already have instead of being numbered in
    // order. 201 is dropped, while 200 may appear twice.
    ASSERT_TRUE(bar.SetButtonsFromIds(ids, 4, FALSE));
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{200, 0, 200}));
    EXPECT_EQ(bar.GetButton(0)->GetImage(), 4);
}

TEST_F(KTToolBarTest, TheChevronStaysLast)
{
    CKTToolBar bar;
    // Five entries at 0 to 4, so the chevron shown next takes index 5.
    Fill(bar, {1, 0, 2, 0, 3});
    bar.ShowCustomizeButton(TRUE, 900, "Options");
    ASSERT_NE(bar.GetCustomizeButton(), nullptr);
    CKTToolbarButton four(4, 4, nullptr, FALSE, TRUE);
    // Appending puts the button at 5 and moves the chevron to 6.
    EXPECT_EQ(bar.InsertButtonCopy(four, -1), 5) << "before the chevron";
    CKTToolbarButton five(5, 5, nullptr, FALSE, TRUE);
    // The count is 7 here with the chevron at 6, so the button again takes the chevron's place and
    // pushes it on.
    EXPECT_EQ(bar.InsertButtonCopy(five, bar.GetCount()), 6) << "the count appends too";
    EXPECT_EQ(bar.GetButton(bar.GetCount() - 1), bar.GetCustomizeButton());
    EXPECT_FALSE(bar.RemoveButtonAt(bar.GetCount() - 1)) << "not removed by index";
    // Indexes other than -1 that lie outside the bar are refused, not moved to the nearest end.
    EXPECT_EQ(bar.InsertButtonCopy(five, 99), -1);
    EXPECT_EQ(bar.InsertButtonCopy(five, -2), -1);
    // A separator in front of the first button would separate nothing.
    EXPECT_EQ(bar.InsertSeparatorAt(0), -1);

    // 1 | 2 | 3 4 5 >>: removing 2 leaves two separators side by side.
    ASSERT_TRUE(bar.RemoveButtonAt(2));
    // One of the two neighbouring separators went with the button. The 0 at the end is the
    // chevron, not a separator.
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{1, 0, 3, 4, 5, 0}));
    // Trailing separators go: remove 3, 4, 5.
    bar.InsertSeparatorAt(5);
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{1, 0, 3, 4, 5, 0, 0}));
    // Index 4 is button 5. Without it the separator would stand right before the chevron, so it
    // goes too and the chevron moves to index 4.
    ASSERT_TRUE(bar.RemoveButtonAt(4));
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{1, 0, 3, 4, 0})) << "the separators before the chevron went";
    EXPECT_EQ(bar.GetButton(4), bar.GetCustomizeButton());
}

TEST_F(KTToolBarTest, RemovingMovesTheTrackedIndexes)
{
    CKTToolBar bar;
    Fill(bar, {1, 2, 3, 4});
    bar.m_iHighlighted = 3;
    bar.m_iButtonCapture = 1;
    bar.m_iSelected = 0;
    // The three tracked indexes cover the cases: 3 lies behind the removed button and becomes 2, 1
    // was that button and becomes -1, and 0 lies before it and stays.
    ASSERT_TRUE(bar.RemoveButtonAt(1));
    EXPECT_EQ(bar.m_iHighlighted, 2);
    EXPECT_EQ(bar.m_iButtonCapture, -1);
    EXPECT_EQ(bar.m_iSelected, 0);
    // Three buttons are left, so 3 is now one past the end.
    EXPECT_FALSE(bar.RemoveButtonAt(3));
}

TEST_F(KTToolBarTest, UnpermittedCommandsAreRefused)
{
    // The list is shared by the bars, so the refusal also applies to this bar, which is made
    // afterwards.
    CKTToolBar::UnpermittedCommands().AddTail(7);
    CKTToolBar bar;
    CKTToolbarButton seven(7, 0, nullptr, FALSE, TRUE);
    EXPECT_EQ(bar.InsertButtonCopy(seven), -1);
    EXPECT_EQ(bar.GetCount(), 0);
}

TEST_F(KTToolBarTest, LargeIconsDoubleTheSizes)
{
    CKTToolBar::SetLargeIcons(TRUE);
    // Large icons double the current sizes only: 23 by 22 becomes 46 by 44 and 16 by 15 becomes 32
    // by 30, while the defaults they are worked out from stay as they are.
    EXPECT_EQ(CKTToolBar::GetCurrentButtonSize(), CSize(46, 44));
    EXPECT_EQ(CKTToolBar::GetCurrentImageSize(), CSize(32, 30));
    EXPECT_EQ(CKTToolBar::GetDefaultButtonSize(), CSize(23, 22));
    CKTToolBar bar;
    EXPECT_EQ(bar.CurrentButtonSize(), CSize(46, 44));
    // FALSE asks for the size without the enlargement.
    EXPECT_EQ(bar.CurrentButtonSize(FALSE), CSize(23, 22));
    // The setting is shared by the bars, so it has to be switched off again here.
    CKTToolBar::SetLargeIcons(FALSE);
    EXPECT_EQ(CKTToolBar::GetCurrentImageSize(), CSize(16, 15));
}

TEST_F(KTToolBarTest, TheBarAnswersToolbarQueries)
{
    BarInFrame bars;
    CKTToolBar& bar = bars.bar;
    ASSERT_TRUE(bars.created);
    CString name;
    GetClassName(bar.GetSafeHwnd(), name.GetBuffer(64), 64);
    name.ReleaseBuffer();
    // Only the first 11 characters are compared, so the rest of the class name is free to vary.
    EXPECT_EQ(name.Left(11), CString("DAVIToolBar"));
    // Creating the window enters the bar in the shared list; destroying it takes the bar out
    // again, as the end of the test checks.
    EXPECT_EQ(CKTToolBar::GetAllToolBars().Find(&bar) != nullptr, true);
    Fill(bar, {10, 0, 11});
    bar.SetButtonText(2, "&Save");
    bar.GetButton(2)->SetRect(CRect(30, 2, 53, 24));
    bar.SetButtonStyle(2, CKTToolbarButton::kChecked | CKTToolbarButton::kPressed | CKTToolbarButton::kDisabled);
    EXPECT_EQ(bar.SendMessage(TB_BUTTONCOUNT), 3);
    RECT rect{};
    // The rectangle is asked for by index, while the text further down is asked for by command.
    EXPECT_EQ(bar.SendMessage(TB_GETITEMRECT, 2, LPARAM(&rect)), 1);
    EXPECT_EQ(CRect(rect), CRect(30, 2, 53, 24));
    TBBUTTON record{};
    EXPECT_EQ(bar.SendMessage(TB_GETBUTTON, 2, LPARAM(&record)), 1);
    EXPECT_EQ(record.idCommand, 11);
    EXPECT_EQ(record.fsState, 0x05) << "checked and disabled; pressed dropped by the disabled style";
    EXPECT_EQ(bar.SendMessage(TB_GETBUTTON, 1, LPARAM(&record)), 1);
    EXPECT_EQ(record.fsStyle, 0x01) << "separator";
    char text[16] = {};
    // The answer is the length without the closing zero; the ampersand counts, which gives 5 for
    // "&Save".
    EXPECT_EQ(bar.SendMessage(TB_GETBUTTONTEXTA, 11, LPARAM(text)), 5);
    EXPECT_STREQ(text, "&Save");
    EXPECT_EQ(bar.FindMnemonic('S'), nullptr) << "the button shows no text";
    bar.GetButton(2)->m_bText = TRUE;
    // Setting m_bText directly does not touch the mnemonic map, so it has to be rebuilt before S
    // is found.
    bar.RebuildMnemonicMap();
    EXPECT_EQ(bar.FindMnemonic('S'), bar.GetButton(2));
    bar.DestroyWindow();
    EXPECT_EQ(CKTToolBar::GetAllToolBars().Find(&bar), nullptr);
}

TEST_F(KTToolBarTest, TheWorkspaceResetsEveryBarsImages)
{
    BarInFrame bars;
    CKTToolBar& bar = bars.bar;
    ASSERT_TRUE(bars.created);
    const UINT ids[] = {300, 301};
    ASSERT_TRUE(bar.SetButtonsFromIds(ids, 2));
    // 7 is not the image this command got above, so the reset has something to correct.
    bar.GetButton(1)->SetImageIndex(7);
    {
        // LoadState with the reset flag reaches the bar although the test never hands the bar to
        // the workspace.
        CKTWorkspace workspace;
        workspace.m_forceToolbarReset = TRUE;
        workspace.LoadState("ResetImages");
    }
    EXPECT_EQ(bar.GetButton(1)->GetImage(), CKTToolBar::GetDefaultImage(301));
    EXPECT_EQ(bar.GetButton(1)->GetImage(), 1);
}

TEST_F(KTToolBarTest, ALockedBarLaysItselfOutForItsDpiAfterLoading)
{
    BarInFrame bars;
    CKTToolBar& bar = bars.bar;
    ASSERT_TRUE(bars.created);
    // Ten pixels are less than the 22 a button needs, so the bar has to grow during loading.
    bar.MoveWindow(0, 0, 280, 10);
    CKTToolBarParams params;
    params.normalId = kPaneToolbarImages;
    ASSERT_TRUE(bar.LoadFromResourceWithParams(kInputsToolbar, params, TRUE));
    EXPECT_TRUE(bar.IsLocked());
    // A locked bar keeps images of its own, so loading it leaves the sets that other bars draw
    // from unchanged.
    EXPECT_EQ(bar.OwnImages(CKTToolBar::kNormal).GetCount(), 6);
    EXPECT_EQ(CKTToolBar::SharedImages(CKTToolBar::kNormal).GetCount(), 0) << "the shared sets stay untouched";
    EXPECT_EQ(bar.CurrentButtonSize(), CSize(22, 22));
    // The second button starts at 23 and is 22 wide, so it lies 23 pixels behind the bar's left
    // edge. Nothing here asks for a layout; loading did it.
    EXPECT_EQ(bar.GetButton(1)->Rect(), CRect(23, 0, 45, 22)) << "laid out at once";
    CRect window;
    bar.GetWindowRect(window);
    EXPECT_GE(window.Height(), 22) << "as thick as its buttons";
}

TEST_F(KTToolBarTest, ReplacingButtonsAndTheirDisplay)
{
    CKTToolBar bar;
    Fill(bar, {1, 2, 0, 1});
    CKTToolbarButton nine(9, 9, "&Nine", FALSE, TRUE);
    // Only the first button with the command is replaced; the one at the end stays 1.
    EXPECT_EQ(bar.ReplaceButton(1, nine), 1);
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{9, 2, 0, 1}));
    // TRUE replaces each button with the command. The first call left one, so the count is 1, and
    // a command that is not in the bar gives 0.
    EXPECT_EQ(bar.ReplaceButton(1, nine, TRUE), 1) << "the remaining one";
    EXPECT_EQ(bar.ReplaceButton(7, nine, TRUE), 0);
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{9, 2, 0, 9}));
    // The flags are for text and image, in this order. Changing the display this way also updates
    // the mnemonics, so no rebuild is needed.
    bar.SetButtonDisplayMode(1, "T&wo", TRUE, FALSE);
    EXPECT_TRUE(bar.GetButton(1)->m_bText);
    EXPECT_FALSE(bar.GetButton(1)->m_bImage);
    EXPECT_EQ(bar.FindMnemonic('W'), bar.GetButton(1));
    // The application's "Add Input" command has a short name.
    bar.SetButtonDisplayMode(1, nullptr, FALSE, TRUE);
    EXPECT_EQ(bar.FindMnemonic('W'), nullptr) << "no text shown";
    bar.GetButton(1)->m_nID = 32860;
    // With no text of its own and none passed in, the button has to take its name from the
    // command.
    bar.GetButton(1)->m_strText.Empty();
    bar.SetButtonDisplayMode(1, nullptr, TRUE, TRUE);
    EXPECT_EQ(bar.GetButtonText(1), CString("Add Input"));
}

TEST_F(KTToolBarTest, RarelyUsedCommands)
{
    EXPECT_FALSE(CKTToolBar::IsCommandRarelyUsed(500)) << "no basic commands: nothing is hidden";
    CKTToolBar::AddToCommandSet(501);
    // Adding the same command twice leaves one entry, as the count shows.
    CKTToolBar::AddToCommandSet(501);
    EXPECT_EQ(KTToolBarClass::BasicCommands().GetCount(), 1);
    // As soon as there is a basic command, one that is neither basic nor used counts as rarely
    // used.
    EXPECT_TRUE(CKTToolBar::IsCommandRarelyUsed(500));
    EXPECT_FALSE(CKTToolBar::IsCommandRarelyUsed(501)) << "basic";
    EXPECT_FALSE(CKTToolBar::IsCommandRarelyUsed(17020)) << "always shown";
    EXPECT_FALSE(CKTToolBar::IsCommandRarelyUsed(0xE110)) << "framework";
    // Even rounds use 500 and odd ones 502, a hundred times each, which is enough for 500 to stay
    // in view.
    for (int i = 0; i < 200; ++i) CKTToolBar::RecordCommandUse(i % 2 == 0 ? 500 : 502);
    EXPECT_FALSE(CKTToolBar::IsCommandRarelyUsed(500)) << "used often";
    KTToolBarClass::SetCustomizeMode(TRUE);
    // While toolbars are being customised nothing counts as rarely used, so 503 shows although it
    // was never used.
    EXPECT_FALSE(CKTToolBar::IsCommandRarelyUsed(503));
    KTToolBarClass::SetCustomizeMode(FALSE);
    // The set is shared; a command left in it would make unused commands count as rarely used in
    // later tests.
    KTToolBarClass::BasicCommands().RemoveAll();
}

TEST_F(KTToolBarTest, ASystemColourChangeReloadsTheImages)
{
    BarInFrame bars;
    CKTToolBar& bar = bars.bar;
    ASSERT_TRUE(bars.created);
    CKTToolBarParams params;
    params.normalId = kPaneToolbarImages;
    ASSERT_TRUE(bar.LoadFromResourceWithParams(kInputsToolbar, params));
    CKTToolBarImages& images = CKTToolBar::SharedImages(CKTToolBar::kNormal);
    CKTToolBarImages loaded;
    // A copy of the pixels as loaded, to compare with after the reload.
    ASSERT_TRUE(images.CopyTo(loaded));
    // The shared images are spoiled on purpose: if the message did not reload them, the rows would
    // differ from the copy.
    images.InvertColors();
    bar.SendMessage(WM_SYSCOLORCHANGE);
    // Still six, so the reload replaced the images instead of appending them a second time.
    EXPECT_EQ(images.GetCount(), 6);
    CKTBitmapBits now, before;
    ASSERT_TRUE(now.AttachBitmap(images.GetImageWell()));
    ASSERT_TRUE(before.AttachBitmap(loaded.GetImageWell()));
    for (int y = 0; y < 16; ++y)
        ASSERT_EQ(std::memcmp(now.Row(y), before.Row(y), size_t(now.RowBytes())), 0) << "row " << y;
}

TEST_F(KTToolBarTest, MenuSizesAndTextColour)
{
    EXPECT_EQ(CKTToolBar::MenuButtonSize(), CSize(23, 22)) << "unset: the defaults";
    EXPECT_EQ(CKTToolBar::MenuImageSize(), CSize(16, 15));
    CKTToolBar bar;
    bar.SetMenuMode(TRUE);
    EXPECT_EQ(bar.ButtonSizeForLayout(), CSize(23, 22));
    // The menu sizes are shared, but only a bar in menu mode follows them.
    CKTToolBar::SetMenuSizes(CSize(30, 26), CSize(20, 20));
    EXPECT_EQ(bar.ButtonSizeForLayout(), CSize(30, 26));
    EXPECT_EQ(bar.DrawImageSize(), CSize(20, 20));
    // This setting belongs to the bar and takes precedence over the shared menu sizes.
    bar.SetMenuUsesToolbarSizes(TRUE);
    EXPECT_EQ(bar.ButtonSizeForLayout(), CSize(23, 22)) << "toolbar sizes asked for";
    EXPECT_EQ(bar.DrawImageSize(), CSize(16, 15));
    CKTToolBar::SetLargeIcons(TRUE);
    EXPECT_EQ(bar.CurrentImageSize(), CSize(16, 15)) << "menus do not grow with large icons";
    CKTToolBar::SetLargeIcons(FALSE);
    bar.SetMenuMode(FALSE);
    EXPECT_EQ(bar.ButtonSizeForLayout(), CSize(23, 22));
    // -1 marks the sizes as unset, so later tests find the defaults again.
    CKTToolBar::SetMenuSizes(CSize(-1, -1), CSize(-1, -1));

    // As long as no colour is set, the text colour follows the global data.
    EXPECT_EQ(CKTToolBar::GetButtonTextColor(), KTGetGlobalData().clrBtnText);
    CKTToolBar::SetButtonTextColor(RGB(1, 2, 3));
    EXPECT_EQ(CKTToolBar::GetButtonTextColor(), RGB(1, 2, 3));
    // -1 removes the colour again, since it is shared by the bars.
    CKTToolBar::SetButtonTextColor(COLORREF(-1));
}

TEST_F(KTToolBarTest, CommandsGoToTheFrame)
{
    BarInFrame bars;
    ASSERT_TRUE(bars.created);
    EXPECT_EQ(bars.bar.GetCommandTarget(), bars.frame) << "the parent is a frame";
    CKTToolBar owner;
    // A second toolbar serves as an owner that is a window but no frame. Its id differs from that
    // of the first bar.
    ASSERT_TRUE(owner.CreateToolBar(bars.frame, WS_CHILD | CBRS_TOP, 0xE801));
    bars.bar.SetOwner(&owner);
    EXPECT_EQ(bars.bar.GetCommandTarget(), bars.frame) << "an owner that is no frame: the nearest frame";
    // The flag decides between the nearest frame and the direct owner; the owner itself has not
    // changed since the check above.
    bars.bar.m_bRouteToFrame = FALSE;
    EXPECT_EQ(bars.bar.GetCommandTarget(), &owner) << "frames not asked for: the owner";
    // The owner is cleared before its window goes, so the bar does not point to a destroyed one.
    bars.bar.SetOwner(nullptr);
    owner.DestroyWindow();
}

TEST_F(KTToolBarTest, AccessibleChildrenAreTheVisibleButtons)
{
    BarInFrame bars;
    ASSERT_TRUE(bars.created);
    CKTToolBar& bar = bars.bar;
    Fill(bar, {11, 0, 12, 13});
    bar.GetButton(0)->SetRect(CRect(1, 1, 24, 23));
    bar.GetButton(1)->SetRect(CRect(24, 1, 32, 23));  // the separator is no child
    bar.GetButton(2)->SetRect(CRect(32, 1, 55, 23));
    bar.GetButton(3)->SetRect(CRect(0, 0, 0, 0));  // not placed: no child
    // Children are numbered from 1 and skip what is not shown as a button: child 1 is the button
    // at index 0 and child 2 the one at index 2.
    EXPECT_EQ(bar.GetAccessibleButtonCount(), 2);
    long count = -1;
    EXPECT_EQ(bar.get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(bar.AccessibleButton(2), bar.GetButton(2));
    EXPECT_EQ(bar.AccessibleButton(3), nullptr);
    // 0 says that the button is no child, which cannot be mistaken for a child since their numbers
    // start at 1.
    EXPECT_EQ(bar.AccessibleIndexOf(bar.GetButton(3)), 0);

    VARIANT self{};
    self.vt = VT_I4;
    // Child 0 stands for the bar itself.
    self.lVal = 0;
    VARIANT answer{};
    ASSERT_EQ(bar.get_accRole(self, &answer), S_OK);
    EXPECT_EQ(answer.lVal, 10) << "the bar is a client";

    CPoint point(40, 10);
    // accHitTest works in screen coordinates. x 40 lies in the button from 32 to 55, and x 28
    // further down lies on the separator from 24 to 32.
    bar.ClientToScreen(&point);
    ASSERT_EQ(bar.accHitTest(point.x, point.y, &answer), S_OK);
    EXPECT_EQ(answer.lVal, 2);
    point = CPoint(28, 10);
    bar.ClientToScreen(&point);
    bar.accHitTest(point.x, point.y, &answer);
    EXPECT_EQ(answer.lVal, 0) << "over the separator: the bar itself";

    // Next and right move forward, previous and left move back, and neither wraps at an end. Up
    // and down lead nowhere in a single row, and first and last start from the bar itself.
    struct Case {
        long direction, from;
        HRESULT result;
        long to;
    } cases[] = {
        {NAVDIR_NEXT, 1, S_OK, 2},        {NAVDIR_RIGHT, 2, S_FALSE, 0},    {NAVDIR_PREVIOUS, 2, S_OK, 1},
        {NAVDIR_LEFT, 1, S_FALSE, 0},     {NAVDIR_FIRSTCHILD, 0, S_OK, 1},  {NAVDIR_LASTCHILD, 0, S_OK, 2},
        {NAVDIR_UP, 2, S_FALSE, 0},       {NAVDIR_DOWN, 1, S_FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        VARIANT start{};
        start.vt = VT_I4;
        start.lVal = c.from;
        VARIANT end{};
        EXPECT_EQ(bar.accNavigate(c.direction, start, &end), c.result);
        // Without a neighbour there is no target to compare.
        if (c.result == S_OK) {
            EXPECT_EQ(end.lVal, c.to);
        }
    }
}

TEST_F(KTToolBarTest, TooltipsNameTheButtonAndItsShortcut)
{
    auto* frame = new toolbartest::AnsweringFrame;
    BarInFrame bars(frame);
    ASSERT_TRUE(bars.created);
    CKTToolBar& bar = bars.bar;
    // The expected tip is read from the application's resources, so the test does not depend on
    // its wording.
    const CString tip = CKTToolbarButton::CommandTip(kInputsIds[0]);
    ASSERT_FALSE(tip.IsEmpty()) << "the application names its commands";
    Fill(bar, {kInputsIds[0], 0, 11});
    // A button without a command has only its own text for a tip; "&&" stands for a literal
    // ampersand.
    CKTToolbarButton noCommand(UINT(-1), -1, "&Go && see", FALSE, TRUE);
    bar.InsertButtonCopy(noCommand);
    // The buttons are 30 pixels wide without gaps, so x / 30 gives the index: 35 is the separator
    // and 95 the button without a command.
    for (int i = 0; i < bar.GetCount(); ++i) bar.GetButton(i)->SetRect(CRect(i * 30, 0, i * 30 + 30, 22));

    // The shortcut belongs to the first command only, so no other tip may show one.
    frame->SetShortcuts({{FVIRTKEY | FCONTROL, 'S', WORD(kInputsIds[0])}});
    // The hit is the command id, 0 for a button without a command, and -1 where there is no tip.
    struct Case {
        const char* why;
        CPoint point;
        INT_PTR hit;
        CString text;
    } cases[] = {
        {"the command's tip and its shortcut", CPoint(5, 5), INT_PTR(kInputsIds[0]), tip + " (Ctrl+S)"},
        {"a separator has none", CPoint(35, 5), -1, ""},
        {"a command without a string has none", CPoint(65, 5), -1, ""},
        {"no command: the text without mnemonics, no shortcut", CPoint(95, 5), 0, "Go & see"},
        {"no button", CPoint(200, 5), -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TOOLINFO info{};
        info.cbSize = sizeof info;
        EXPECT_EQ(bar.OnToolHitTest(c.point, &info), c.hit);
        EXPECT_EQ(CString(info.lpszText != nullptr ? info.lpszText : ""), c.text);
        if (c.hit >= 0) {
            EXPECT_EQ(info.hwnd, bar.GetSafeHwnd());
            EXPECT_EQ(CRect(info.rect), bar.GetButton(int(c.point.x / 30))->Rect());
        }
        // The tip text in the record was allocated for the caller, so it is freed here, after the
        // last comparison.
        AfxFreeToolInfoText(&info);
    }
    CKTToolBar::SetShowShortcutKeys(FALSE);
    CString text, description;
    ASSERT_TRUE(bar.GetTooltipTexts(*bar.GetButton(0), text, description));
    EXPECT_EQ(text, tip) << "without shortcuts";
    CKTToolBar::SetShowShortcutKeys(TRUE);
    // A text given by the frame replaces the command's tip, and the shortcut is still added behind
    // it.
    frame->tipFormat = "From the frame";
    ASSERT_TRUE(bar.GetTooltipTexts(*bar.GetButton(0), text, description));
    EXPECT_EQ(text, "From the frame (Ctrl+S)");
    CKTToolBar::SetShowTooltips(FALSE);
    EXPECT_EQ(bar.OnToolHitTest(CPoint(5, 5), nullptr), -1) << "tooltips off";
    // Tooltips are a shared setting and must be on again for later tests.
    CKTToolBar::SetShowTooltips(TRUE);
}

TEST_F(KTToolBarTest, APairOfBarsOutsideDockRowsStaysApart)
{
    // Neither bar has a window or a dock row, so the calls below must cope with both missing.
    CKTToolBar first, second;
    EXPECT_EQ(first.GetSibling(), nullptr);
    EXPECT_FALSE(first.IsSiblingInSameRow()) << "no sibling";
    first.SetSibling(&second, TRUE);
    EXPECT_EQ(first.GetSibling(), &second);
    EXPECT_FALSE(first.IsSiblingInSameRow()) << "neither is docked: no shared row";
    EXPECT_FALSE(first.IsSiblingInSameDockBar());
    // Joining and splitting must do nothing here; the null rows below show it.
    first.JoinSiblingRow();
    first.SplitSiblingRow();
    EXPECT_EQ(first.GetDockBarRow(), nullptr) << "nothing to join or split without rows";
    EXPECT_EQ(second.GetDockBarRow(), nullptr);
    // The link is undone while both bars still exist.
    first.SetSibling(nullptr, TRUE);
    EXPECT_EQ(first.GetSibling(), nullptr);
}

TEST_F(KTToolBarTest, ButtonsFollowTheBarOntoGlass)
{
    BarInFrame bars;
    ASSERT_TRUE(bars.created);
    Fill(bars.bar, {11, 12});
    // wParam says whether the bar lies on glass, and the bar passes the value on to its buttons.
    bars.bar.SendMessage(VIVI_ONSETCONTROLAERO, 1, 0);
    EXPECT_TRUE(bars.bar.IsOnGlass());
    EXPECT_EQ(bars.bar.GetButton(0)->m_nAeroValue, 1);
    EXPECT_EQ(bars.bar.GetButton(1)->m_nAeroValue, 1);
    bars.bar.SendMessage(VIVI_ONSETCONTROLAERO, 0, 0);
    EXPECT_EQ(bars.bar.GetButton(1)->m_nAeroValue, 0);
}

// Text on glass is drawn light where the glass is dark: a maximised frame
// before Windows 7, unless the button shows a checked face.
TEST_F(KTToolBarTest, TextOnTheDarkGlassOfAMaximisedFrameIsLight)
{
    BarInFrame bars;
    ASSERT_TRUE(bars.created);
    Fill(bars.bar, {11});
    CKTToolbarButton* button = bars.bar.GetButton(0);
    KTGLOBAL_DATA& data = KTGetGlobalData();
    // The flag is global and is changed for each case, so the real value is put back at the end.
    const BOOL savedWindows7 = data.bIsWindows7;
    constexpr uint32_t kWhite = 0xFFFFFFu, kBlack = 0x000000u, kSilver = 0xC0C0C0u;
    // Light text needs three things at once: a system before Windows 7, a maximised frame and no
    // checked face. The last three rows each take one of them away.
    const struct {
        const char* why;
        BOOL windows7;
        bool maximised;
        UINT style;
        uint32_t ink;
    } cases[] = {
        {"maximised before Windows 7", FALSE, true, 0, kWhite},
        {"disabled, maximised before Windows 7", FALSE, true, CKTToolbarButton::kDisabled, kSilver},
        {"a checked button", FALSE, true, CKTToolbarButton::kChecked, kBlack},
        {"a frame that is not maximised", FALSE, false, 0, kBlack},
        {"Windows 7", TRUE, true, 0, kBlack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        data.bIsWindows7 = c.windows7;
        bars.frame->ShowWindow(c.maximised ? SW_MAXIMIZE : SW_RESTORE);
        button->SetStyle(c.style);
        // The grey ground is none of the three counted colours, so any such pixel was drawn by the
        // text. The negative height asks for a canvas with its top row first.
        marlevo::testkit::PixelCanvas canvas(40, -16, 0xFF808080u);
        {
            // Drawing counts as on glass while this object lives; the block ends it before the
            // pixels are counted.
            CKTDrawOnGlass onGlass;
            button->DrawButtonText(CDC::FromHandle(canvas.dc()), "WW", CRect(0, 0, 40, 16),
                                   DT_SINGLELINE | DT_LEFT | DT_TOP, 0, 0);
        }
        // The glow around the letters is white whatever their colour.
        EXPECT_GT(canvas.count(kWhite), 0) << "the glow";
        // For white ink this alone proves little, as the glow is white too. The loop below decides
        // it by finding neither black nor silver.
        EXPECT_GT(canvas.count(c.ink), 0);
        for (uint32_t other : {kBlack, kSilver})
            if (other != c.ink) EXPECT_EQ(canvas.count(other), 0) << std::hex << other;
    }
    data.bIsWindows7 = savedWindows7;
}

// A look that keeps text dark on every glass and records the glass texts it draws.
class CDarkGlassTextLook : public CKTVisualManager {
    DECLARE_DYNCREATE(CDarkGlassTextLook)

public:
    BOOL UseLightTextOnGlass(const CKTLookButtonState& button, int state) override
    {
        // The question is recorded before it is answered, with the button's style and the state
        // the caller passed.
        asked.push_back({button.style, state});
        return FALSE;
    }
    void DrawControlTextOnGlass(CDC* dc, const CString& text, CRect rect, UINT format, int glowSize,
                                COLORREF color) override
    {
        drawn.push_back({text, glowSize, color});
        // The base look still does the drawing; this one only notes what it was given.
        CKTVisualManager::DrawControlTextOnGlass(dc, text, rect, format, glowSize, color);
    }
    struct Question {
        UINT style;
        int state;
    };
    struct Text {
        CString text;
        int glow;
        COLORREF color;
    };
    static std::vector<Question> asked;
    static std::vector<Text> drawn;
};
IMPLEMENT_DYNCREATE(CDarkGlassTextLook, CKTVisualManager)
std::vector<CDarkGlassTextLook::Question> CDarkGlassTextLook::asked;
std::vector<CDarkGlassTextLook::Text> CDarkGlassTextLook::drawn;

// The look decides whether glass text is light and draws it: a look may keep
// it dark where the base look would make it light.
TEST_F(KTToolBarTest, TheLookDecidesAndDrawsTextOnGlass)
{
    BarInFrame bars;
    ASSERT_TRUE(bars.created);
    Fill(bars.bar, {11});
    CKTToolbarButton* button = bars.bar.GetButton(0);
    KTGLOBAL_DATA& data = KTGetGlobalData();
    const BOOL savedWindows7 = data.bIsWindows7;
    data.bIsWindows7 = FALSE;
    // Together with the flag above this is the dark glass on which the base look would draw light
    // text.
    bars.frame->ShowWindow(SW_MAXIMIZE);
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CDarkGlassTextLook));
    // The records are static and may hold entries from an earlier run.
    CDarkGlassTextLook::asked.clear();
    CDarkGlassTextLook::drawn.clear();
    for (UINT style : {0u, UINT(CKTToolbarButton::kDisabled)}) {
        button->SetStyle(style);
        marlevo::testkit::PixelCanvas canvas(40, -16, 0xFF808080u);
        // This lives until the end of the loop body, so both texts are drawn on glass.
        CKTDrawOnGlass onGlass;
        button->DrawButtonText(CDC::FromHandle(canvas.dc()), "WW", CRect(0, 0, 40, 16),
                               DT_SINGLELINE | DT_LEFT | DT_TOP, 0, 2);
    }
    button->SetStyle(0);
    {
        // The same text once more without the glass object: it must neither be asked about nor go
        // through the look's glass drawing.
        marlevo::testkit::PixelCanvas canvas(40, -16, 0xFF808080u);
        button->DrawButtonText(CDC::FromHandle(canvas.dc()), "WW", CRect(0, 0, 40, 16),
                               DT_SINGLELINE | DT_LEFT | DT_TOP, 0, 0);
    }
    // Null takes the test's look out of use before the checks, so a failing ASSERT below cannot
    // leave it in place for other tests.
    CKTVisualManager::SetDefaultManager(nullptr);
    data.bIsWindows7 = savedWindows7;
    ASSERT_EQ(CDarkGlassTextLook::asked.size(), 2u) << "asked on the dark glass only, not off glass";
    EXPECT_EQ(CDarkGlassTextLook::asked[0].style, 0u);
    EXPECT_EQ(CDarkGlassTextLook::asked[0].state, 2) << "the text's state is passed on";
    EXPECT_EQ(CDarkGlassTextLook::asked[1].style, UINT(CKTToolbarButton::kDisabled));
    ASSERT_EQ(CDarkGlassTextLook::drawn.size(), 2u) << "the look draws the glass texts only";
    EXPECT_EQ(CDarkGlassTextLook::drawn[0].text, "WW");
    // The glow size is chosen by the button and passed to the look, which could draw with another.
    EXPECT_EQ(CDarkGlassTextLook::drawn[0].glow, 10);
    EXPECT_EQ(CDarkGlassTextLook::drawn[0].color, RGB(0, 0, 0)) << "kept dark by the look";
    // Refusing light text does not make everything black: a disabled button still gets its grey.
    EXPECT_EQ(CDarkGlassTextLook::drawn[1].color, RGB(128, 128, 128)) << "disabled: grey";
}

namespace {

// A frame that counts the changes of look it is told of.
class CLookCountingFrame : public CFrameWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The test for zero keeps an empty message from being counted should the look message have
        // no number.
        if (message != 0 && message == VIVI_CHANGEVISUALMANAGER) ++lookChanges;
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    int lookChanges = 0;
};

}  // namespace

TEST_F(KTToolBarTest, LeavingHighContrastTellsTheFrame)
{
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    auto* frame = new CLookCountingFrame;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    CKTToolBar bar;
    ASSERT_TRUE(bar.CreateToolBar(frame));
    KTGLOBAL_DATA& data = KTGetGlobalData();
    const BOOL systemHighContrast = data.bIsBlackHighContrast;
    // First with the contrast unchanged: a system colour change alone must not make the frame
    // renew its look.
    bar.SendMessage(WM_SYSCOLORCHANGE);
    EXPECT_EQ(frame->lookChanges, 0) << "the same contrast: the frame keeps its look";
    data.bIsBlackHighContrast = !systemHighContrast;  // as it was before the system changed
    bar.SendMessage(WM_SYSCOLORCHANGE);
    // The bar reads the contrast anew from the system, which undoes the flipped flag, and tells
    // the frame once because the two differed.
    EXPECT_EQ(data.bIsBlackHighContrast, systemHighContrast);
    EXPECT_EQ(frame->lookChanges, 1);
    bar.DestroyWindow();
    frame->DestroyWindow();
}


// Resetting the images after the toolbar resources changed: a command takes
// its default image again; one that has none left shows its text instead of
// an empty face; user images, user tools and commandless buttons keep theirs.
TEST_F(KTToolBarTest, ResettingImagesGivesDefaultsOrTextNeverAnEmptyButton)
{
    constexpr UINT kWithDefault = 41001, kWithoutDefault = 41002, kTool = 41100;
    CKTToolBar::SetDefaultImage(kWithDefault, 3);
    // The tools get the ten commands from 41100 to 41109. The first one made takes the first
    // number, which ties the tool to the row below.
    CKTUserToolsManager tools(41099, kTool, kTool + 9);
    CKTUserTool* tool = tools.CreateNewTool();
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(tool->GetCommandId(), kTool);
    struct Row {
        const char* what;
        UINT command;
        BOOL userImage;
        int imageAfter;
        BOOL imageShownAfter, textShownAfter;
    };
    // The buttons start with image 7 and no text, so a 7 afterwards means untouched. Only the
    // button without a default loses its image, and it shows its text in exchange.
    const Row rows[] = {
        {"a default image", kWithDefault, FALSE, 3, TRUE, FALSE},
        {"no default image left", kWithoutDefault, FALSE, 7, FALSE, TRUE},
        {"a user image", kWithDefault, TRUE, 7, TRUE, FALSE},
        {"a user tool", kTool, FALSE, 7, TRUE, FALSE},
        {"no command", 0, FALSE, 7, TRUE, FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CKTToolbarButton button(row.command, 7, nullptr, row.userImage);
        button.m_bImage = TRUE;
        button.m_bText = FALSE;
        button.ResetImageToDefault();
        EXPECT_EQ(button.GetImage(), row.imageAfter);
        EXPECT_EQ(button.m_bImage, row.imageShownAfter);
        EXPECT_EQ(button.m_bText, row.textShownAfter);
    }
    // A menu button resets its items too.
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, kWithDefault, "&With");
    // The button has to take over the menu's items when it is made, because the menu is destroyed
    // right after.
    CKTToolbarMenuButton menuButton(0, menu, -1, "Menu");
    ::DestroyMenu(menu);
    // The pointer is only borrowed from the menu button's own list, so the test does not delete
    // it.
    auto* item = static_cast<CKTToolbarButton*>(menuButton.GetCommands().GetHead());
    item->SetImageIndex(5);
    menuButton.ResetImageToDefault();
    // The item's 5 gives way to the default 3 set at the top, although the menu button itself has
    // no command to reset.
    EXPECT_EQ(item->GetImage(), 3);
}

}  // namespace kt_tool_bar_test
