// Popup menus run the command-update handlers of their owner when they are
// built, tracked context menus included: a row a handler disables is drawn
// disabled and cannot be chosen.
#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using marlevo::testkit::PumpUntilIdle;

namespace {

constexpr UINT kCmdCut = 501, kCmdCopy = 502, kCmdPaste = 503;
constexpr UINT kUpdateStep = WM_APP + 9;  // runs the test's step inside the tracking loop

// The owner: its handlers disable Copy and enable Paste (greyed in the
// menu); it counts the commands that reach it.
class UpdatingFrame : public CFrameWnd {
public:
    std::vector<UINT> received;
    std::function<void()> step;

protected:
    void OnUpdateCopy(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnUpdatePaste(CCmdUI* ui) { ui->Enable(TRUE); }
    void OnCut() { received.push_back(kCmdCut); }
    void OnCopy() { received.push_back(kCmdCopy); }
    void OnPaste() { received.push_back(kCmdPaste); }
    LRESULT OnStep(WPARAM, LPARAM)
    {
        if (step) step();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(UpdatingFrame, CFrameWnd)
    ON_UPDATE_COMMAND_UI(kCmdCopy, OnUpdateCopy)
    ON_UPDATE_COMMAND_UI(kCmdPaste, OnUpdatePaste)
    ON_COMMAND(kCmdCut, OnCut)
    ON_COMMAND(kCmdCopy, OnCopy)
    ON_COMMAND(kCmdPaste, OnPaste)
    ON_MESSAGE(kUpdateStep, OnStep)
END_MESSAGE_MAP()

HMENU ThreeItemMenu()
{
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, kCmdCut, "Cu&t");
    ::AppendMenuA(menu, MF_STRING, kCmdCopy, "C&opy");
    ::AppendMenuA(menu, MF_STRING | MF_GRAYED, kCmdPaste, "&Paste");
    return menu;
}

// The centre of a row of the popup in screen coordinates.
CPoint CommandRowCentre(CKTPopupMenu& popup, int row)
{
    CKTPopupMenuBar* bar = popup.GetMenuBar();
    CRect rect = bar->GetButton(row)->Rect();
    bar->ClientToScreen(rect);
    return rect.CenterPoint();
}

class KTPopupMenuCommandUpdateTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        KTMenuOptions::MenuShadows() = FALSE;
        frame = new UpdatingFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
        menu = ThreeItemMenu();
    }
    void TearDown() override
    {
        if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        ::DestroyMenu(menu);
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        KTMenuOptions::MenuShadows() = TRUE;
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    // Tracks the menu while the action runs inside the loop; an action that
    // leaves the popup open is followed by Escape. Answers the tracking's result.
    UINT TrackWith(const std::function<void(CKTPopupMenu&)>& action, bool* stayedOpen = nullptr)
    {
        frame->step = [action, stayedOpen] {
            CKTPopupMenu* popup = CKTPopupMenu::GetActiveMenu();
            ASSERT_NE(popup, nullptr);
            const HWND window = popup->GetSafeHwnd();
            action(*popup);
            PumpUntilIdle();
            const bool open = ::IsWindow(window) != FALSE;
            if (stayedOpen != nullptr) *stayedOpen = open;
            if (open) popup->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        };
        ::PostMessage(frame->GetSafeHwnd(), kUpdateStep, 0, 0);
        return manager.TrackPopupMenu(menu, 20, 20, frame);
    }

    HeadlessDesktop desktop{320, 240};
    UpdatingFrame* frame = nullptr;
    HMENU menu = nullptr;
    CKTContextMenuManager manager;
};

}  // namespace

TEST_F(KTPopupMenuCommandUpdateTest, ATrackedMenuFollowsTheOwnersHandlers)
{
    // A disabled row's mnemonic still closes the menu, choosing nothing.
    struct Case {
        const char* why;
        std::function<void(CKTPopupMenu&)> action;
        UINT expected;
        bool staysOpen;
    } cases[] = {
        {"Enter on the row a handler disables",
         [](CKTPopupMenu& popup) {
             popup.GetMenuBar()->SetHot(1);
             popup.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
         },
         0, true},
        {"a click on it", [](CKTPopupMenu& popup) { marlevo::testkit::ClickAt(CommandRowCentre(popup, 1)); }, 0,
         true},
        {"its mnemonic", [](CKTPopupMenu& popup) { popup.SendMessage(WM_KEYDOWN, 'O', 0); }, 0, false},
        {"Enter on an enabled row",
         [](CKTPopupMenu& popup) {
             popup.GetMenuBar()->SetHot(0);
             popup.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
         },
         kCmdCut, false},
        {"a click on the row greyed in the menu that a handler enables",
         [](CKTPopupMenu& popup) { marlevo::testkit::ClickAt(CommandRowCentre(popup, 2)); }, kCmdPaste, false},
        {"the mnemonic of that row", [](CKTPopupMenu& popup) { popup.SendMessage(WM_KEYDOWN, 'P', 0); }, kCmdPaste,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        bool stayedOpen = false;
        EXPECT_EQ(TrackWith(c.action, &stayedOpen), c.expected);
        EXPECT_EQ(stayedOpen, c.staysOpen);
        EXPECT_EQ(manager.GetResult(), c.expected);
    }
    PumpUntilIdle();
    EXPECT_TRUE(frame->received.empty()) << "tracking hands the choice back instead of sending it";
}

TEST_F(KTPopupMenuCommandUpdateTest, TheDisabledRowIsDrawnDisabled)
{
    // Each row of the tracked popup painted as the bar paints it: the pixels
    // of Cut's text colour (its darkest pixel) in each.
    std::vector<int> inkPerRow;
    TrackWith([&inkPerRow](CKTPopupMenu& popup) {
        CKTPopupMenuBar* bar = popup.GetMenuBar();
        std::vector<std::unique_ptr<PixelCanvas>> rows;
        for (int row = 0; row < 3; ++row) {
            auto* item = dynamic_cast<CKTToolbarMenuButton*>(bar->GetButton(row));
            ASSERT_NE(item, nullptr);
            const CRect rect = item->Rect();
            rows.push_back(std::make_unique<PixelCanvas>(rect.Width(), -rect.Height()));
            CDC dc;
            dc.Attach(rows.back()->dc());
            item->PaintMenuItem(&dc, CRect(0, 0, rect.Width(), rect.Height()), nullptr, FALSE, FALSE, TRUE);
            dc.Detach();
        }
        const auto lightness = [](uint32_t rgb) { return int(rgb >> 16 & 0xFF) + int(rgb >> 8 & 0xFF) + int(rgb & 0xFF); };
        uint32_t ink = 0xFFFFFFu;
        for (int y = 0; y < rows[0]->height(); ++y)
            for (int x = 0; x < rows[0]->width(); ++x)
                if (lightness(rows[0]->rgb(x, y)) < lightness(ink)) ink = rows[0]->rgb(x, y);
        for (const auto& canvas : rows) inkPerRow.push_back(canvas->count(ink));
        EXPECT_NE(bar->GetButton(1)->m_nStyle & CKTToolbarButton::kDisabled, 0u);
        EXPECT_EQ(bar->GetButton(2)->m_nStyle & CKTToolbarButton::kDisabled, 0u);
    });
    ASSERT_EQ(inkPerRow.size(), 3u);
    EXPECT_GT(inkPerRow[0], 10) << "Cut in the text colour";
    EXPECT_EQ(inkPerRow[1], 0) << "Copy greyed";
    EXPECT_GT(inkPerRow[2], 10) << "Paste, enabled by its handler";
}

// A popup that is not tracked runs the same handlers; its enabled rows reach
// the owner as commands and the disabled one does not.
TEST_F(KTPopupMenuCommandUpdateTest, AnUntrackedPopupRunsTheHandlersToo)
{
    CKTPopupMenu* popup = manager.ShowPopupMenuHandle(menu, 20, 20, frame, TRUE);
    ASSERT_NE(popup, nullptr);
    CKTPopupMenuBar* bar = popup->GetMenuBar();
    EXPECT_NE(bar->GetButton(1)->m_nStyle & CKTToolbarButton::kDisabled, 0u);
    EXPECT_EQ(bar->GetButton(2)->m_nStyle & CKTToolbarButton::kDisabled, 0u);
    marlevo::testkit::ClickAt(CommandRowCentre(*popup, 1));
    PumpUntilIdle();
    EXPECT_TRUE(frame->received.empty());
    marlevo::testkit::ClickAt(CommandRowCentre(*popup, 2));
    PumpUntilIdle();
    EXPECT_EQ(frame->received, std::vector<UINT>{kCmdPaste});
}

TEST_F(KTPopupMenuCommandUpdateTest, ATrackedMenusBarHasNoCommandTargetAndAnOpenedOneSendsThroughItsPopup)
{
    CWnd* trackedTarget = frame;
    TrackWith([&trackedTarget](CKTPopupMenu& popup) { trackedTarget = popup.GetMenuBar()->GetCommandTarget(); });
    EXPECT_EQ(trackedTarget, nullptr) << "a tracked choice is handed back, never sent";

    auto* popup = new CKTPopupMenu;  // deletes itself with its window
    ASSERT_TRUE(popup->CreatePopup(frame, 20, 20, ThreeItemMenu()));
    CKTPopupMenuBar* bar = popup->GetMenuBar();
    CWnd child;
    ASSERT_TRUE(child.Create("STATIC", "", WS_CHILD, CRect(0, 0, 10, 10), frame, 1));
    // An owner that is no frame while frames are asked for: the frame that holds the bar.
    bar->SetOwner(&child);
    EXPECT_EQ(bar->GetCommandTarget(), popup);
    bar->m_bRouteToFrame = FALSE;
    EXPECT_EQ(bar->GetCommandTarget(), &child);
    // A popup with a message window of its own takes the commands itself.
    popup->SetMessageWnd(&child);
    bar->m_bRouteToFrame = TRUE;
    EXPECT_EQ(bar->GetCommandTarget(), popup);
    popup->SetMessageWnd(nullptr);
    popup->DestroyWindow();
    child.DestroyWindow();
}
