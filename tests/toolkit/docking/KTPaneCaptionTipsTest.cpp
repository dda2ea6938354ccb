// A docked pane's caption-button tooltips (one tool per button, over the
// button, with the text of its place, remade when the tooltip settings
// change), the fitting of a pane into the rect its slider offers, and the
// slider's own drawing and accessible object.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FloatingFixture.h"
#include "platform/controls/CommCtrl.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/docking/KTSlider.h"

namespace dockingtest {
namespace {

// The helpers look at a pane's tooltip from both sides: ToolCount and ToolRect ask the tooltip
// window what it holds, ToolText asks the pane for the text, and ButtonInClient works out
// independently where a tool ought to lie. Tool ids count from 1 in the order of the caption
// buttons, so button 0 has tool 1.
class PaneTipsTest : public FloatingTest {
protected:
    static int ToolCount(CKTDockingControlBar* pane)
    {
        return static_cast<int>(::SendMessage(pane->GetTooltip(), TTM_GETTOOLCOUNT, 0, 0));
    }
    // A tool is looked up by the pair of owner window and id. A failed lookup gives a rect of all
    // -1, which can't be confused with the empty rect expected for a hidden button's tool.
    static CRect ToolRect(CKTDockingControlBar* pane, UINT_PTR id)
    {
        TOOLINFOA tool{};
        tool.cbSize = sizeof(tool);
        tool.hwnd = pane->GetSafeHwnd();
        tool.uId = id;
        if (!::SendMessage(pane->GetTooltip(), TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool)))
            return CRect(-1, -1, -1, -1);
        return tool.rect;
    }
    // What the pane answers when its tooltip asks for a tool's text.
    static std::string ToolText(CKTDockingControlBar* pane, UINT_PTR id)
    {
        // The text pointer starts at the structure's own zeroed buffer, so the pane may fill the
        // buffer or point elsewhere. A pane that does neither yields an empty string, as the test
        // expects for id 4.
        NMTTDISPINFOA info{};
        info.hdr.hwndFrom = pane->GetTooltip();
        info.hdr.idFrom = id;
        info.hdr.code = TTN_GETDISPINFOA;
        info.lpszText = info.szText;
        // The notification goes straight to the pane, so no tip has to be shown and no mouse
        // moved.
        pane->SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&info));
        return info.lpszText != nullptr ? info.lpszText : "";
    }
    // Where a caption button lies, in the pane's client coordinates.
    static CRect ButtonInClient(CKTDockingControlBar* pane, const CKTCaptionButton* button)
    {
        // The button's rect is taken as relative to the window's corner, so it goes through screen
        // coordinates. For example, with the window at (100, 50) and the client area at (100, 70),
        // a button at (180, 3) lies at (280, 53) on screen and at (180, -17) in the client area.
        CRect rect;
        button->GetRect(rect);
        rect.OffsetRect(WindowRect(pane).TopLeft());
        pane->ScreenToClient(rect);
        return rect;
    }
};

TEST_F(PaneTipsTest, EachCaptionButtonHasAToolOverItWithTheTextOfItsPlace)
{
    Pane* pane = MakePane("Inputs", 360, CSize(200, 200), kBarAlignLeft);
    ASSERT_NE(pane->GetTooltip(), nullptr);
    const std::vector<CKTCaptionButton*>& buttons = pane->CaptionButtons();
    ASSERT_EQ(buttons.size(), 3u) << "close, auto hide and the position menu";
    ASSERT_EQ(ToolCount(pane), 3);
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        // A hidden button keeps its tool, with an empty rect, so the ids stay in step with the
        // button positions.
        const CRect expected = buttons[i]->m_bHidden ? CRect() : ButtonInClient(pane, buttons[i]);
        EXPECT_EQ(Describe(ToolRect(pane, i + 1)), Describe(expected));
    }
    EXPECT_FALSE(buttons[0]->m_bHidden);
    EXPECT_LT(ToolRect(pane, 1).top, 0) << "in the caption, above the client area";
    EXPECT_EQ(ToolText(pane, 1), "Close");
    EXPECT_EQ(ToolText(pane, 2), "Auto Hide");
    EXPECT_EQ(ToolText(pane, 3), "Window Position");
    EXPECT_EQ(ToolText(pane, 4), "") << "not a caption button's tool";

    // With Ctrl held the pin hides the whole group, unless the pane does not
    // allow that.
    marlevo::user::InjectKey(VK_CONTROL, true);
    // The injected key has to be pumped through before the text is asked for. The same tool then
    // answers differently without being remade, since its text depends on the key and on the
    // pane's group setting at that moment.
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(ToolText(pane, 2), "Auto Hide All");
    pane->EnableGroupAutoHide(FALSE);
    EXPECT_EQ(ToolText(pane, 2), "Auto Hide");
    // Ctrl is let go again so that the held key doesn't carry over into later tests. The checks
    // above don't end the test on failure, so this release is still reached.
    marlevo::user::InjectKey(VK_CONTROL, false);
    marlevo::testkit::PumpUntilIdle();
}

TEST_F(PaneTipsTest, TheToolsFollowTheButtonsAndAreRemadeForTheirKindOnly)
{
    Pane* pane = MakePane("Inputs", 361, CSize(200, 200), kBarAlignLeft);
    const CRect before = ToolRect(pane, 1);
    // Only the width changes, and nothing is pumped afterwards, so the tools have to follow within
    // this call.
    pane->SetWindowPos(nullptr, 0, 0, 260, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(Describe(ToolRect(pane, 1)), Describe(ButtonInClient(pane, pane->CaptionButtons()[0])));
    EXPECT_NE(Describe(ToolRect(pane, 1)), Describe(before)) << "the close button moved with the right edge";

    // The window handle tells whether the tooltip was remade: it must stay the same for the tab
    // kind and differ for the docking kind, with the old window destroyed.
    const HWND first = pane->GetTooltip();
    pane->SendMessage(VIVI_UPDATETOOLTIPS, KT_TOOLTIP_TAB);
    EXPECT_EQ(pane->GetTooltip(), first) << "another kind's change leaves it";
    pane->SendMessage(VIVI_UPDATETOOLTIPS, KT_TOOLTIP_DOCKING);
    EXPECT_NE(pane->GetTooltip(), first);
    EXPECT_FALSE(::IsWindow(first));
    EXPECT_EQ(ToolCount(pane), 3);
    EXPECT_EQ(Describe(ToolRect(pane, 1)), Describe(ButtonInClient(pane, pane->CaptionButtons()[0])));

    // The handle is fetched first because the pane deletes itself with its window and can't be
    // asked afterwards.
    const HWND last = pane->GetTooltip();
    pane->DestroyWindow();
    EXPECT_FALSE(::IsWindow(last)) << "the tooltip goes with the pane";
}

TEST_F(PaneTipsTest, APaneOutsideTheRectASliderOffersIsMovedIntoItAndCutToItsSize)
{
    // The asked widths differ on purpose: fitting a pane 220 wide into a rect 150 wide must cut it
    // to min(220, 150) = 150.
    Pane* left = MakePane("Inputs", 362, CSize(150, 200), kBarAlignLeft);
    Pane* right = MakePane("Outputs", 363, CSize(220, 200), kBarAlignRight);
    CKTSlider* leftSlider = left->GetDefaultSlider();
    ASSERT_NE(leftSlider, nullptr);
    CRect offered;
    leftSlider->GetRootRect(offered);
    ASSERT_FALSE(offered.IsRectEmpty());
    // With a single pane in the group, the offered rect equals that pane's rect in its parent, so
    // it can be compared directly with the other pane's.
    EXPECT_EQ(Describe(offered), Describe(RectInParent(*left)));

    const CRect own = RectInParent(*right);
    right->FitToSliderRect(right->GetDefaultSlider());
    EXPECT_EQ(Describe(RectInParent(*right)), Describe(own)) << "inside its own group's rect: left alone";

    right->FitToSliderRect(leftSlider);
    const CRect fitted = RectInParent(*right);
    EXPECT_EQ(fitted.TopLeft(), offered.TopLeft());
    // Width and height are limited separately, and a pane smaller than the offered rect is not
    // stretched to fill it.
    EXPECT_EQ(fitted.Width(), std::min(own.Width(), offered.Width()));
    EXPECT_EQ(fitted.Height(), std::min(own.Height(), offered.Height()));
    EXPECT_LT(fitted.Width(), own.Width()) << "cut to the narrower rect";

    // A null slider is accepted and leaves the pane where the last fit put it.
    right->FitToSliderRect(nullptr);
    EXPECT_EQ(Describe(RectInParent(*right)), Describe(fitted));
}

// The slider an auto-hidden group slides out with draws a line on the edge
// it shares with its pane: light when the pane lies left or above, shadow
// when right or below; the same slider otherwise shows the bar background
// there, and in high contrast a line along its middle.
TEST_F(PaneTipsTest, AnAutoHideSliderDrawsALineOnTheEdgeItSharesWithItsPane)
{
    const struct {
        DWORD side;
        UINT id;
    } sides[] = {{kBarAlignLeft, 370}, {kBarAlignRight, 371}, {kBarAlignTop, 372}, {kBarAlignBottom, 373}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.side);
        Pane* pane = MakePane("Inputs", side.id, CSize(150, 150), side.side);
        CKTSlider* slider = pane->GetDefaultSlider();
        ASSERT_NE(slider, nullptr);
        const CRect rect = WindowRect(slider);
        const CRect paneRect = WindowRect(pane);
        const bool vertical = rect.Height() > rect.Width();
        // For a pane docked left, the slider lies to its right, so the shared edge is the slider's
        // column 0. For one docked right it is the last column, width - 1. Top and bottom work the
        // same way with rows.
        const bool paneBefore = vertical ? paneRect.right <= rect.left : paneRect.bottom <= rect.top;
        // The edge strip in the slider's own coordinates.
        const CRect edge = vertical ? (paneBefore ? CRect(0, 0, 1, rect.Height())
                                                  : CRect(rect.Width() - 1, 0, rect.Width(), rect.Height()))
                                    : (paneBefore ? CRect(0, 0, rect.Width(), 1)
                                                  : CRect(0, rect.Height() - 1, rect.Width(), rect.Height()));
        // An ASSERT in here leaves only the lambda, so the test carries on after a failed print.
        const auto paint = [&](BOOL autoHide, marlevo::testkit::PixelCanvas& canvas) {
            slider->SetAutoHideMode(autoHide);
            ASSERT_TRUE(PrintWindow(slider->GetSafeHwnd(), canvas.dc(), 0));
        };
        marlevo::testkit::PixelCanvas plain(rect.Width(), -rect.Height());
        marlevo::testkit::PixelCanvas autoHidden(rect.Width(), -rect.Height());
        paint(FALSE, plain);
        paint(TRUE, autoHidden);
        const COLORREF line = paneBefore ? globalData.clrBarHilite : globalData.clrBarShadow;
        // If the plain background already had the line's colour, the checks below would prove
        // nothing.
        ASSERT_NE(plain.rgb(edge.left, edge.top), marlevo::testkit::PixelOf(line));
        EXPECT_TRUE(plain.rectIs(edge, plain.rgb(rect.Width() / 2, rect.Height() / 2))) << "one background";
        EXPECT_TRUE(autoHidden.rectIs(edge, marlevo::testkit::PixelOf(line)));
        // The count covers the whole canvas: a slider 4 wide and 150 high must show exactly 1 *
        // 150 pixels of the line's colour.
        EXPECT_EQ(autoHidden.count(marlevo::testkit::PixelOf(line)), edge.Width() * edge.Height())
            << "only that edge";

        // In high contrast a plain slider shows one line along its middle.
        const BOOL savedContrast = globalData.bIsBlackHighContrast;
        // The flag is global, so it is set for this one drawing and put back before any check. A
        // failed print inside paint can't skip the restore.
        globalData.bIsBlackHighContrast = TRUE;
        marlevo::testkit::PixelCanvas contrast(rect.Width(), -rect.Height());
        paint(FALSE, contrast);
        globalData.bIsBlackHighContrast = savedContrast;
        // Integer division picks the line's place: column 2 for a width of 4 or 5.
        const CRect middle = vertical ? CRect(rect.Width() / 2, 0, rect.Width() / 2 + 1, rect.Height())
                                      : CRect(0, rect.Height() / 2, rect.Width(), rect.Height() / 2 + 1);
        EXPECT_TRUE(contrast.rectIs(middle, marlevo::testkit::PixelOf(globalData.clrBarShadow)));
        EXPECT_EQ(contrast.count(marlevo::testkit::PixelOf(globalData.clrBarShadow)), middle.Width() * middle.Height());
        slider->SetAutoHideMode(FALSE);
        // The pane goes before the next side's turn, so each slider is measured without the
        // earlier panes taking up room.
        pane->DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
    }
}

TEST_F(PaneTipsTest, AssistiveClientsSeeTheSliderItselfAsASlider)
{
    Pane* pane = MakePane("Inputs", 380, CSize(150, 200), kBarAlignLeft);
    CKTSlider* slider = pane->GetDefaultSlider();
    ASSERT_NE(slider, nullptr);
    VARIANT self;
    self.vt = VT_I4;
    // Child id 0 stands for the object itself rather than one of its children.
    self.lVal = 0;
    BSTR name = nullptr;
    ASSERT_EQ(slider->get_accName(self, &name), S_OK);
    std::string text;
    // The string is read in 16-bit units and narrowed, which is enough for plain ASCII text. A
    // null name leaves the text empty and fails the comparison instead of crashing.
    for (const char16_t* p = reinterpret_cast<const char16_t*>(name); p != nullptr && *p != 0; ++p)
        text += static_cast<char>(*p);
    ::SysFreeString(name);
    EXPECT_EQ(text, "Slider");
    VARIANT role{};
    ASSERT_EQ(slider->get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.vt, VT_I4);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_SLIDER);
    BSTR description = nullptr;
    // The result code is left unchecked: only the null string matters here.
    slider->get_accDescription(self, &description);
    EXPECT_EQ(description, nullptr) << "no description";
    ::SysFreeString(description);
}

TEST_F(PaneTipsTest, ASliderAnswersWhereAPaneDraggedOverItsGroupWouldDock)
{
    Pane* docked = MakePane("Inputs", 390, CSize(200, 300), kBarAlignLeft);
    Pane* floating = MakePane("Outputs", 391, CSize(200, 200), kBarAlignRight);
    // The pane is floated to give it a mini frame, which the slider takes as the thing being
    // dragged.
    ASSERT_TRUE(floating->FloatBar(CRect(300, 100, 500, 300), kDockShow, TRUE));
    CKTMiniFrameWnd* mini = floating->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    CKTSlider* slider = docked->GetDefaultSlider();
    ASSERT_NE(slider, nullptr);
    const CRect target = WindowRect(docked);

    CRect rect;
    // This starts as TRUE so that the FALSE expected below must have been written by the call.
    BOOL asTab = TRUE;
    CKTDockingControlBar* found = nullptr;
    // The point lies 3 pixels inside the right edge and halfway down, where the answer is a place
    // beside the docked pane and not a tab in it.
    slider->CalcExpectedDockedRect(mini, CPoint(target.right - 3, target.CenterPoint().y), rect, asTab, found);
    EXPECT_EQ(found, docked);
    EXPECT_FALSE(asTab);
    EXPECT_FALSE(rect.IsRectEmpty()) << "the place the pane would take at the right of the docked one";
    EXPECT_GE(rect.left, target.left);
    EXPECT_LE(rect.right, target.right + 1);

    // The variables still hold the previous answer, so this also shows that a miss clears both the
    // found pane and the rect.
    slider->CalcExpectedDockedRect(mini, CPoint(target.right + 200, target.CenterPoint().y), rect, asTab, found);
    EXPECT_EQ(found, nullptr) << "away from the group";
    EXPECT_TRUE(rect.IsRectEmpty());

    // A slider without a group returns the caller's rect unchanged, unlike a miss, which empties
    // it. The values 1 to 4 make any write to it visible.
    CKTSlider lone;
    CRect untouched(1, 2, 3, 4);
    lone.CalcExpectedDockedRect(mini, target.CenterPoint(), untouched, asTab, found);
    EXPECT_EQ(Describe(untouched), Describe(CRect(1, 2, 3, 4))) << "no group, no answer";
}

}  // namespace
}  // namespace dockingtest
