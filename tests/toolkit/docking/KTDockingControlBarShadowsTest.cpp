// A right click on a docking pane takes the focus and, while a toolkit popup
// menu is open, has every open popup refresh its shadow: the frame repaints
// the strips under the shadow, so the pane repaints exactly the part of the
// strips over its client area.
#include <gtest/gtest.h>

#include <vector>

#include "DockingFixture.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace dockingtest {
namespace {

// A pane that notes the rectangle of every paint it is asked for.
class PaintNotingPane : public CKTDockingControlBar {
public:
    std::vector<CRect> paints;
    void PostNcDestroy() override { delete this; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            CRect update;
            if (::GetUpdateRect(GetSafeHwnd(), &update, FALSE)) paints.push_back(update);
        }
        return CKTDockingControlBar::WindowProc(message, wParam, lParam);
    }
};

HMENU TwoItems()
{
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 100, "First");
    ::AppendMenuA(menu, MF_STRING, 101, "Second");
    return menu;
}

// The parts of the popup's shadow strips over the pane's client area, in its client coordinates.
std::vector<CRect> StripsOverClient(CKTPopupMenu* popup, CWnd* pane)
{
    CRect window, client;
    popup->GetWindowRect(window);
    pane->GetClientRect(client);
    pane->ClientToScreen(client);
    const int depth = popup->GetShadowDepth();
    const CRect strips[] = {CRect(window.right - depth - 1, window.top, window.right, window.bottom),
                            CRect(window.left, window.bottom - depth - 1, window.right, window.bottom)};
    std::vector<CRect> parts;
    for (const CRect& strip : strips) {
        CRect part;
        if (!part.IntersectRect(strip, client)) continue;
        pane->ScreenToClient(part);
        parts.push_back(part);
    }
    return parts;
}

class PaneShadowsTest : public DockingTest {
protected:
    void SetUp() override
    {
        DockingTest::SetUp();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        KTMenuOptions::MenuShadows() = TRUE;
        frame = MakeFrame(CRect(0, 0, 640, 480));
        pane = new PaintNotingPane;
        DockCaptionedPane(pane, frame, "Inputs", 300, CSize(300, 200), kBarAlignLeft, 0x0F);
        marlevo::testkit::PumpUntilIdle();
    }
    void TearDown() override
    {
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        DockingTest::TearDown();
    }
    TestFrame* frame = nullptr;
    PaintNotingPane* pane = nullptr;
};

}  // namespace

TEST_F(PaneShadowsTest, ARightClickRefreshesTheShadowsOfOpenPopupsOverThePane)
{
    for (const bool popupOpen : {true, false}) {
        SCOPED_TRACE(popupOpen ? "a popup open" : "no popup");
        CRect client;
        pane->GetClientRect(client);
        pane->ClientToScreen(client);
        CKTPopupMenu* popup = nullptr;
        std::vector<CRect> expected;
        if (popupOpen) {
            popup = new CKTPopupMenu;
            ASSERT_TRUE(popup->CreatePopup(frame, client.left + 20, client.top + 40, TwoItems()));
            marlevo::testkit::PumpUntilIdle();
            ASSERT_EQ(CKTPopupMenu::ActivePopup(), popup);
            ASSERT_GT(popup->GetShadowDepth(), 0);
            expected = StripsOverClient(popup, pane);
            ASSERT_EQ(expected.size(), 2u);
        }
        ::SetFocus(nullptr);
        pane->paints.clear();
        pane->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        EXPECT_EQ(::GetFocus(), pane->GetSafeHwnd());
        EXPECT_EQ(pane->paints, expected);
        if (popup != nullptr) popup->DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
    }
}

}  // namespace dockingtest
