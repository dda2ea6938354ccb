// A floating frame's caption-button tooltips (one tool per button, over the
// button, with the button's text) and its drop shadow through the frames'
// shadow service (made when shown, coloured by the active state, placed as
// the frame moves, gone when hidden or destroyed).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FloatingFixture.h"
#include "platform/controls/CommCtrl.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/frames/KTShadowManager.h"
#include "toolkit/frames/KTShadowSideWnd.h"
#include "toolkit/themes/KTVisualManager.h"

namespace dockingtest {
namespace {

class FrameTipsTest : public FloatingTest {
protected:
    CKTMiniFrameWnd* Float(UINT id)
    {
        Pane* pane = MakePane("Inputs", id, CSize(200, 200), kBarAlignLeft);
        EXPECT_TRUE(pane->FloatBar(CRect(300, 100, 500, 300), kDockShow, TRUE));
        return pane->GetParentMiniFrame();
    }
    static int ToolCount(CKTMiniFrameWnd* mini)
    {
        return static_cast<int>(::SendMessage(mini->GetTooltip(), TTM_GETTOOLCOUNT, 0, 0));
    }
    static CRect ToolRect(CKTMiniFrameWnd* mini, UINT_PTR id)
    {
        TOOLINFOA tool{};
        tool.cbSize = sizeof(tool);
        tool.hwnd = mini->GetSafeHwnd();
        tool.uId = id;
        if (!::SendMessage(mini->GetTooltip(), TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool)))
            return CRect(-1, -1, -1, -1);
        return tool.rect;
    }
    // What the frame answers when the tooltip asks for a tool's text.
    static std::string ToolText(CKTMiniFrameWnd* mini, UINT_PTR id, HWND from)
    {
        NMTTDISPINFOA info{};
        info.hdr.hwndFrom = from;
        info.hdr.idFrom = id;
        info.hdr.code = TTN_GETDISPINFOA;
        info.lpszText = info.szText;
        mini->SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&info));
        return info.lpszText != nullptr ? info.lpszText : "";
    }
    // Where a caption button lies, in the frame's client coordinates.
    static CRect ButtonInClient(CKTMiniFrameWnd* mini, const CKTCaptionButton* button)
    {
        CRect rect;
        button->GetRect(rect);
        rect.OffsetRect(WindowRect(mini).TopLeft());
        mini->ScreenToClient(rect);
        return rect;
    }
};

TEST_F(FrameTipsTest, EachCaptionButtonHasAToolOverItWithItsText)
{
    frame->dockManager.m_bFloatingPanesMaximize = TRUE;
    frame->dockManager.m_bFloatingPositionMenu = TRUE;
    CKTMiniFrameWnd* mini = Float(350);
    ASSERT_NE(mini, nullptr);
    ASSERT_NE(mini->GetTooltip(), nullptr);
    const std::vector<CKTCaptionButton*>& buttons = mini->CaptionButtons();
    ASSERT_EQ(buttons.size(), 3u) << "close, maximise and the position menu";
    ASSERT_EQ(ToolCount(mini), 3);
    const char* texts[] = {"Close", "Maximize", "Window Position"};
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        const CRect rect = ButtonInClient(mini, buttons[i]);
        EXPECT_EQ(Describe(ToolRect(mini, i + 1)), Describe(rect));
        EXPECT_LT(rect.top, 0) << "in the caption, above the client area";
        EXPECT_EQ(ToolText(mini, i + 1, mini->GetTooltip()), texts[i]);
    }
    // Maximised, the button turns into restore and its text follows.
    ClickButton(mini, kCaptionMaximize);
    ASSERT_TRUE(mini->IsMaximized());
    EXPECT_EQ(ToolText(mini, 2, mini->GetTooltip()), "Restore Down");
    EXPECT_EQ(Describe(ToolRect(mini, 1)), Describe(ButtonInClient(mini, mini->CaptionButtons()[0])))
        << "the tools follow the buttons to their new places";
    // Only the frame's own tooltip is answered.
    EXPECT_EQ(ToolText(mini, 1, frame->GetSafeHwnd()), "");
    EXPECT_EQ(ToolText(mini, 9, mini->GetTooltip()), "") << "no such button";
}

TEST_F(FrameTipsTest, ToolsAreMadeAgainWhenTheButtonsChange)
{
    CKTMiniFrameWnd* mini = Float(351);
    ASSERT_NE(mini, nullptr);
    ASSERT_EQ(ToolCount(mini), static_cast<int>(mini->CaptionButtons().size()));
    mini->SetCaptionButtons(kMiniFrameClose | kMiniFramePin | kMiniFramePinAlt);
    ASSERT_EQ(mini->CaptionButtons().size(), 3u);
    EXPECT_EQ(ToolCount(mini), 3);
    EXPECT_EQ(ToolText(mini, 2, mini->GetTooltip()), "Auto Hide");
    mini->SetCaptionButtons(0);
    EXPECT_EQ(ToolCount(mini), 0);
}

// The floating frame's shadow windows: the side windows of its shadow
// manager that are windows, and how many of them show.
int ShadowWindows(CKTMiniFrameWnd* mini, bool visibleOnly)
{
    CKTShadowManager* shadow = mini->GetShadow();
    int count = 0;
    for (int side = 0; shadow != nullptr && side < 4; ++side) {
        CKTShadowSideWnd* window = shadow->GetSide(side);
        if (window == nullptr || !::IsWindow(window->GetSafeHwnd())) continue;
        if (!visibleOnly || window->IsWindowVisible()) ++count;
    }
    return count;
}

// A look with frame shadows (the base look draws none).
class ShadowingLook : public CKTVisualManager {
public:
    BOOL IsFrameShadowAllowed() override { return TRUE; }
};

// A look that notes the border colours it is asked for.
class ShadowlessLook : public CKTVisualManager {
public:
    BOOL IsFrameShadowAllowed() override { return FALSE; }
    void UpdateFrameBorderColor(CWnd* window, int active) override { borders.emplace_back(window, active); }
    std::vector<std::pair<CWnd*, int>> borders;
};

// While it lives the look is the current one; the base look comes back after.
template <class Look>
class LookScope {
public:
    LookScope()
    {
        CKTVisualManager::DestroyCurrent();
        look = new Look;
    }
    ~LookScope() { CKTVisualManager::SetDefaultManager(nullptr); }
    Look* look = nullptr;
};

// The look hears of a floating frame's border colour when the frame shows
// and when its active state changes.
TEST_F(FrameTipsTest, TheLookHearsOfTheBorderColour)
{
    LookScope<ShadowlessLook> scope;
    ShadowlessLook* look = scope.look;
    CKTMiniFrameWnd* mini = Float(353);
    ASSERT_NE(mini, nullptr);
    auto heard = [&](int active) {
        return std::count(look->borders.begin(), look->borders.end(), std::make_pair<CWnd*, int>(mini, int(active)));
    };
    EXPECT_GE(heard(-1), 1) << "the colour looked up when shown";
    look->borders.clear();
    mini->SetActive(TRUE);
    mini->SetActive(FALSE);
    mini->SetActive(TRUE);
    EXPECT_GE(heard(1), 1);
    EXPECT_GE(heard(0), 1);
    mini->DestroyWindow();
}

TEST_F(FrameTipsTest, AShownFrameCastsAShadowThatFollowsItUntilHidden)
{
    LookScope<ShadowingLook> scope;
    CKTMiniFrameWnd* mini = Float(352);
    ASSERT_NE(mini, nullptr);
    ASSERT_TRUE(mini->HasShadow());
    CKTShadowManager* shadow = mini->GetShadow();
    EXPECT_EQ(shadow->GetTarget(), mini);
    EXPECT_EQ(shadow->GetShadowSize(), CSize(6, 6));
    EXPECT_EQ(shadow->GetMaximumPercent(), 100) << "255 is outside the range";
    EXPECT_EQ(ShadowWindows(mini, true), 4) << "four side windows around the frame";
    EXPECT_EQ(::GetWindow(shadow->GetSide(0)->GetSafeHwnd(), GW_OWNER), mini->GetSafeHwnd());
    const COLORREF expected = mini->IsActive() ? static_cast<COLORREF>(-1) : RGB(192, 192, 192);
    EXPECT_EQ(shadow->GetRequestedColor(), expected);
    mini->SetActive(!mini->IsActive());
    EXPECT_EQ(shadow->GetRequestedColor(), mini->IsActive() ? static_cast<COLORREF>(-1) : RGB(192, 192, 192))
        << "the active state repaints it";
    mini->SetWindowPos(nullptr, 320, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect frame, right;
    mini->GetWindowRect(frame);
    shadow->GetSide(CKTShadowSideWnd::kRight)->GetWindowRect(right);
    EXPECT_EQ(right, CRect(frame.right, frame.top, frame.right + 6, frame.bottom)) << "placed again after the move";
    const HWND side = shadow->GetSide(0)->GetSafeHwnd();
    mini->ShowWindow(SW_HIDE);
    EXPECT_FALSE(mini->HasShadow());
    EXPECT_FALSE(::IsWindow(side)) << "hiding the frame deletes its shadow";
    mini->ShowWindow(SW_SHOWNA);
    EXPECT_EQ(ShadowWindows(mini, true), 4) << "shown again, a new shadow";
    const HWND again = mini->GetShadow()->GetSide(0)->GetSafeHwnd();
    mini->DestroyWindow();
    EXPECT_FALSE(::IsWindow(again)) << "destroyed with the frame";
}

TEST_F(FrameTipsTest, NoShadowWhenShadowsAreOff)
{
    LookScope<ShadowingLook> scope;
    const BOOL saved = globalData.bShadowsAllowed;
    globalData.bShadowsAllowed = FALSE;
    CKTMiniFrameWnd* mini = Float(354);
    globalData.bShadowsAllowed = saved;
    ASSERT_NE(mini, nullptr);
    EXPECT_FALSE(mini->HasShadow());
    CKTMiniFrameWnd* shadowed = Float(353);
    ASSERT_NE(shadowed, nullptr);
    EXPECT_TRUE(shadowed->HasShadow()) << "with shadows on every floating frame of a shadowing look has one";
}

}  // namespace
}  // namespace dockingtest
