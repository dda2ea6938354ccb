// The MDI system-menu button of the menu bar: its popup mirrors the child's
// system menu, and a double click closes the child unless it may not.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/afxframe/CMDIChildWnd.h"
#include "platform/afxframe/CMDIFrameWnd.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/gdi/Icon.h"
#include "platform/user/Menu.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarMenuButtonsButton.h"
#include "toolkit/toolbars/KTToolbarSystemMenuButton.h"

using marlevo::testkit::PumpUntilIdle;

namespace {

// A child that counts the close requests it gets instead of closing.
class CCountingChild : public CMDIChildWnd {
public:
    // A close request is counted and answered with 0 here and never reaches the base class, so the
    // window stays alive and one test can send several requests. Other messages take the normal
    // path.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Windows uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are masked off
        // before the command is compared.
        if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
            ++closeRequests;
            return 0;
        }
        return CMDIChildWnd::WindowProc(message, wParam, lParam);
    }
    int closeRequests = 0;
};

class KTToolbarSystemMenuButtonTest : public toolbartest::ToolbarResourcesTest {
protected:
    // The order matters: the child needs the frame's MDI client, and the button needs the system
    // menu of a child that already exists. A failed ASSERT leaves SetUp at once, with the later
    // pointers still null.
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        frame = new CMDIFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
        ASSERT_NE(frame->m_hWndMDIClient, nullptr);
        child = new CCountingChild;  // deletes itself with its window
        ASSERT_TRUE(child->Create(nullptr, "Child", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100),
                                  frame));
        PumpUntilIdle();
        ASSERT_EQ(frame->MDIGetActive(), child);
        ASSERT_TRUE(bar.CreateToolBar(frame));
        // FALSE asks for the menu the child uses now, where TRUE would reset it to the default.
        // The tests grey items in that same menu and expect the button to notice.
        button = new CKTToolbarSystemMenuButton(::GetSystemMenu(child->GetSafeHwnd(), FALSE), nullptr);
        bar.InsertButtonObject(button);
    }
    // The windows go in reverse order, the bar before its parent frame. Destroying the frame also
    // destroys its child windows, so neither frame nor child may be used afterwards.
    void TearDown() override
    {
        bar.DestroyWindow();
        frame->DestroyWindow();
        toolbartest::ToolbarResourcesTest::TearDown();
    }

    // Members are built in the order of declaration and destroyed in reverse, so the desktop
    // exists before the bar and outlives it.
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    CMDIFrameWnd* frame = nullptr;
    CCountingChild* child = nullptr;
    CKTToolBar bar;
    CKTToolbarSystemMenuButton* button = nullptr;
};

}  // namespace

// The counter is never reset, so a value that stays at 1 means that the later double clicks sent
// nothing.
TEST_F(KTToolbarSystemMenuButtonTest, ADoubleClickClosesTheChildUnlessItsCloseIsGreyed)
{
    // The count is read without pumping messages, so the request has to arrive before OnDblClk
    // returns.
    button->OnDblClk(&bar);
    EXPECT_EQ(child->closeRequests, 1);

    ::EnableMenuItem(::GetSystemMenu(child->GetSafeHwnd(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    button->OnDblClk(&bar);
    EXPECT_EQ(child->closeRequests, 1) << "greyed: nothing";

    ::EnableMenuItem(::GetSystemMenu(child->GetSafeHwnd(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
    // Close has just been enabled again, so only customise mode can hold this third double click
    // back.
    KTToolBarClass::SetCustomizeMode(TRUE);
    button->OnDblClk(&bar);
    EXPECT_EQ(child->closeRequests, 1) << "not while customising";
}

// The item is greyed after SetUp built the button, so CreateMenu has to read the states when it is
// called, not when the button is made.
TEST_F(KTToolbarSystemMenuButtonTest, ThePopupMenuMirrorsTheSystemMenuStates)
{
    HMENU system = ::GetSystemMenu(child->GetSafeHwnd(), FALSE);
    ASSERT_NE(system, nullptr);
    ::EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    // The caller owns the returned menu and destroys it at the end of the test.
    HMENU mirrored = button->CreateMenu();
    ASSERT_NE(mirrored, nullptr);
    EXPECT_EQ(::GetMenuItemCount(mirrored), ::GetMenuItemCount(system));
    EXPECT_NE(::GetMenuState(mirrored, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // GetMenuState returns all bits set for an item that does not exist, so this check fails as
    // well if the move item was not mirrored.
    EXPECT_EQ(::GetMenuState(mirrored, SC_MOVE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    ::DestroyMenu(mirrored);
}

// The maximised child's minimise, restore and close buttons: the size of a
// menu-bar button and the look's caption glyphs, in the base look and, hot
// and pressed, in the flat look.
TEST_F(KTToolbarSystemMenuButtonTest, TheCaptionButtonsMeasureAndDrawAsTheLookSays)
{
    // The position in this array is also the column in the drawing, and buttons[2] below relies on
    // close being the last.
    const UINT commands[] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};
    std::vector<CKTToolbarMenuButtonsButton*> buttons;
    for (UINT command : commands) {
        buttons.push_back(new CKTToolbarMenuButtonsButton(command));
        bar.InsertButtonObject(buttons.back());
    }
    const CSize size(::GetSystemMetrics(SM_CXMENUSIZE), ::GetSystemMetrics(SM_CYMENUSIZE));
    // The default size passed in, 23 by 40, must have no influence: the system's menu-button size
    // is expected whatever the bar offers.
    for (CKTToolbarMenuButtonsButton* button : buttons) EXPECT_EQ(CSize(button->CalcSize(nullptr, CSize(23, 40), TRUE)), size);
    CKTToolbarMenuButtonsButton copy;
    copy.CopyFrom(*buttons[2]);
    EXPECT_EQ(copy.GetSystemCommand(), UINT(SC_CLOSE));

    // Rows: base look normal and disabled; flat look normal, hot, hot and pressed.
    const struct {
        bool flat;
        UINT style;
        BOOL highlighted;
    } rows[] = {{false, 0, FALSE},
                {false, CKTToolbarButton::kDisabled, FALSE},
                {true, 0, FALSE},
                {true, 0, TRUE},
                {true, CKTToolbarButton::kPressed, TRUE}};
    const int rowCount = int(sizeof rows / sizeof rows[0]);
    // Each cell is a button plus a gap of 2 pixels. With buttons of 18 by 18 the canvas measures 3
    // * 20 = 60 by 5 * 20 = 100 pixels.
    marlevo::testkit::PixelCanvas canvas(3 * (size.cx + 2), -rowCount * (size.cy + 2), 0xFFFFFFFFu);
    CDC dc;
    dc.Attach(canvas.dc());
    for (int row = 0; row < rowCount; ++row) {
        CKTVisualManager::SetDefaultManager(rows[row].flat ? RUNTIME_CLASS(CKTVisualManagerXP) : nullptr);
        for (int column = 0; column < 3; ++column) {
            CKTToolbarMenuButtonsButton& button = *buttons[size_t(column)];
            // The same three buttons serve all rows, so the style is set anew each time and
            // replaces that of the row before.
            button.SetStyle(rows[row].style);
            const CRect rect(CPoint(column * (size.cx + 2), row * (size.cy + 2)), size);
            button.Paint(&dc, rect, nullptr, TRUE, FALSE, rows[row].highlighted);
        }
    }
    // The canvas keeps its device context. Without Detach the CDC destructor would delete it as
    // well.
    dc.Detach();
    // The default look is global state, so it is put back before the comparison, which needs only
    // the finished pixels.
    CKTVisualManager::SetDefaultManager(nullptr);
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/toolbars/golden/mdi_caption_buttons.png", 0,
        "mdi_caption_buttons"));
}

// A system command chosen in the popup goes to the active child.
TEST_F(KTToolbarSystemMenuButtonTest, ACommandChosenInThePopupReachesTheActiveChild)
{
    // The bar gets a size and its buttons their places before the popup is opened from one of
    // them.
    bar.MoveWindow(0, 0, 200, 30);
    bar.LayoutButtons();
    ASSERT_TRUE(button->OpenPopupMenu(&bar));
    CKTPopupMenu* popup = button->GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMessageWnd(), child);
    CKTPopupMenuBar* items = popup->GetMenuBar();
    // The item is looked up by its command, so the test does not depend on the order of the system
    // menu.
    const int close = items->CommandToIndex(SC_CLOSE);
    ASSERT_GE(close, 0);
    items->SetHot(close);
    // The key goes straight to the popup window, so the test needs no keyboard focus. Enter runs
    // the item that was made hot just before.
    popup->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    PumpUntilIdle();
    EXPECT_EQ(child->closeRequests, 1);
}

// With an icon the button draws it at its left edge, centred from top to
// bottom, at the smaller of the small-icon and menu-button sizes.
TEST_F(KTToolbarSystemMenuButtonTest, TheIconSitsAtTheLeftEdgeCentred)
{
    constexpr int kIcon = 32;
    std::vector<uint32_t> red(kIcon * kIcon, 0xFFFF0000u);
    BITMAPINFO info{};
    // The negative height makes the bitmap top-down. At 32 bits a pixel the rows have no padding,
    // so the 32 * 32 words can be copied in one run.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kIcon, -kIcon, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP colour = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(colour, nullptr);
    std::copy(red.begin(), red.end(), static_cast<uint32_t*>(bits));
    HBITMAP mask = ::CreateBitmap(kIcon, kIcon, 1, 1, nullptr);
    ICONINFO parts{TRUE, 0, 0, mask, colour};
    // The icon gets its own copies of both bitmaps, so the originals are deleted right after this
    // call.
    HICON icon = ::CreateIconIndirect(&parts);
    ::DeleteObject(colour);
    ::DeleteObject(mask);
    ASSERT_NE(icon, nullptr);

    CKTToolbarSystemMenuButton withIcon(nullptr, icon);
    withIcon.OnAttachToParent(&bar);
    const CRect rect(0, 0, 40, 30);
    marlevo::testkit::PixelCanvas canvas(rect.Width(), -rect.Height(), 0xFFFFFFFFu);
    CDC dc;
    dc.Attach(canvas.dc());
    withIcon.Paint(&dc, rect, nullptr, TRUE);
    dc.Detach();
    ::DestroyIcon(icon);
    const int width = std::min(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CXMENUSIZE));
    const int height = std::min(::GetSystemMetrics(SM_CYSMICON), ::GetSystemMetrics(SM_CYMENUSIZE));
    const int top = (rect.Height() - height) / 2;
    // The bounds of everything not white are the icon's rectangle. With a 16 by 16 small icon and
    // an 18 by 18 menu button, top is (30 - 16) / 2 = 7 and the rectangle is (0, 7, 16, 23).
    EXPECT_EQ(CRect(canvas.boundsExcept(0xFFFFFF)), CRect(0, top, width, top + height));
    EXPECT_EQ(canvas.rgb(width / 2, top + height / 2), 0xFF0000u);
}
