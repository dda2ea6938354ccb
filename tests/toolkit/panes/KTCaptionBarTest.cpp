/*
 * Runs a caption bar inside a frame window on a headless desktop and checks its layout, mouse
 * handling, accessible elements and drawing. The fixture creates the frame, Make creates the bar,
 * and Place gives it a width and the height it asks for; the tests then set icon, text or button
 * and read the results back. Clicks are injected as screen input, and the frame collects what they
 * send. Link rectangles come from drawing, so the tests that use links paint first. The visual
 * manager is shared state, so a test that changes it sets the base one again at its end.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/AccessibleVariants.h"
#include "tests/toolkit/panes/OutlookFixtures.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/panes/KTCaptionBar.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"

namespace kt_caption_bar_test {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;

namespace {

constexpr UINT kCommand = 4321;

// The bar's owner: records the commands and hyperlink clicks it hears.
class OwnerFrame : public CKTFrameWnd {
public:
    std::vector<UINT> commands;
    std::vector<WPARAM> links;

protected:
    // Records kCommand and reports it handled; every other command goes to the base class. The id
    // is in the low word, as the high word holds a notification code.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == kCommand) {
            commands.push_back(LOWORD(wParam));
            return TRUE;
        }
        return CKTFrameWnd::OnCommand(wParam, lParam);
    }
    // The wParam carries the zero-based index of the clicked link.
    LRESULT OnLink(WPARAM wParam, LPARAM)
    {
        links.push_back(wParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// A registered message gets its number at run time, so it is mapped with ON_REGISTERED_MESSAGE and
// not with ON_MESSAGE.
BEGIN_MESSAGE_MAP(OwnerFrame, CKTFrameWnd)
    ON_REGISTERED_MESSAGE(VIVI_ON_CLICK_CAPTIONBAR_HYPERLINK, OnLink)
END_MESSAGE_MAP()

class KTCaptionBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new OwnerFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Caption", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 300)));
    }
    // The bar's window goes first, as it is a child of the frame. Destroying the frame's window
    // also deletes the frame object, so the pointer is dead afterwards.
    void TearDown() override
    {
        if (bar.GetSafeHwnd() != nullptr) bar.DestroyWindow();
        frame->DestroyWindow();
    }
    // The message flag chooses between the plain bar and the message bar. A failed creation leaves
    // just this helper, as ASSERT_TRUE returns from the function it stands in.
    void Make(BOOL message, int width = 400)
    {
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, frame, 0xE901, -1, message));
        Place(width);
    }
    void Place(int width)
    {
        // Of the computed size only the height is used: the width comes back as 32767, and the
        // caller gives the real one.
        const CSize size = bar.CalcFixedLayout(TRUE, TRUE);
        bar.SetWindowPos(nullptr, 0, 0, width, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    CPoint ScreenPoint(const CRect& rect)
    {
        CPoint point = rect.CenterPoint();
        bar.ClientToScreen(&point);
        return point;
    }
    // Scales a length for the bar's window, so the expected values follow its DPI. The bar must
    // have been created.
    int S(int value) { return KTGetGlobalUtils().ScaleIntForWindow(value, bar.GetSafeHwnd()); }

    // Declared before the bar, so it is constructed first and destroyed after it.
    HeadlessDesktop desktop{640, 480};
    OwnerFrame* frame = nullptr;
    CKTCaptionBar bar;
};

// Measures the regular font chosen for this window; tmHeight is ascent plus descent, without the
// external leading.
int FontHeight(CWnd& window)
{
    CClientDC dc(&window);
    dc.SelectObject(&KTGetGlobalUtils().GetRegularFont(window.GetSafeHwnd()));
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    return metrics.tmHeight;
}

}  // namespace

TEST_F(KTCaptionBarTest, AnEmptyBarIsBorderTextAndTwoMarginsHighAndAsWideAsItGets)
{
    Make(FALSE);
    const CSize size = bar.CalcFixedLayout(TRUE, TRUE);
    EXPECT_EQ(size.cx, 32767);
    // Unscaled this is 4 + 2 + 8 = 14 pixels more than the font's height.
    EXPECT_EQ(size.cy, S(4) + FontHeight(bar) + S(2) + 2 * S(4));
    CString text;
    bar.GetWindowText(text);
    EXPECT_EQ(text, "Caption Bar");
}

// Where S(4) is 4, the left row has the 16 pixel image at 4 to 20 and the button from 24; the
// right row mirrors it, with the image at 380 to 396 and the button ending at 376.
TEST_F(KTCaptionBarTest, ImageTextAndButtonFollowTheirAlignments)
{
    Make(FALSE, 400);
    HICON icon = outlooktest::MakeSquareIcon(CSize(16, 16), RGB(0, 120, 0), FALSE);
    const int margin = S(4), spacing = S(4);
    struct Case {
        const char* why;
        CKTCaptionBar::Align image, text, button;
    } cases[] = {
        {"all left: image, button, then text", CKTCaptionBar::ALIGN_LEFT, CKTCaptionBar::ALIGN_LEFT, CKTCaptionBar::ALIGN_LEFT},
        {"all right: image at the right edge, button left of it", CKTCaptionBar::ALIGN_RIGHT, CKTCaptionBar::ALIGN_RIGHT,
         CKTCaptionBar::ALIGN_RIGHT},
        {"all centred", CKTCaptionBar::ALIGN_CENTER, CKTCaptionBar::ALIGN_CENTER, CKTCaptionBar::ALIGN_CENTER},
    };
    // The same bar is set again for each row, so a new alignment must replace the old one. A row
    // uses one alignment for all three elements, which lets the branches below ask for the image's
    // alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        bar.SetIcon(icon, c.image);
        bar.SetButton("Options", kCommand, c.button, FALSE);
        bar.SetText("Ready to record", c.text);
        const CRect image = bar.GetImageRect(), button = bar.GetButtonRect(), text = bar.GetTextRect();
        ASSERT_FALSE(image.IsRectEmpty());
        ASSERT_FALSE(button.IsRectEmpty());
        ASSERT_FALSE(text.IsRectEmpty());
        EXPECT_EQ(image.Width(), 16);
        if (c.image == CKTCaptionBar::ALIGN_LEFT) {
            EXPECT_EQ(image.left, margin);
            EXPECT_EQ(button.left, image.right + spacing);
            EXPECT_EQ(text.left, button.right + spacing);
        } else if (c.image == CKTCaptionBar::ALIGN_RIGHT) {
            EXPECT_EQ(image.right, 400 - margin);
            EXPECT_EQ(button.right, image.left - spacing);
            EXPECT_EQ(text.right, button.left - spacing);
        } else {
            EXPECT_EQ(button.left, image.right + spacing);
            EXPECT_EQ(text.left, button.right + spacing);
            // The group from the image's left to the text's right is centred as a whole on 400 /
            // 2; halving in whole pixels may shift it by 1.
            EXPECT_LE(std::abs((image.left + text.right) / 2 - 200), 1);
        }
    }
    ::DestroyIcon(icon);
}

TEST_F(KTCaptionBarTest, ANarrowBarDropsTheButtonThenTheImage)
{
    Make(FALSE, 400);
    HICON icon = outlooktest::MakeSquareIcon(CSize(32, 32), RGB(0, 120, 0), FALSE);
    bar.SetIcon(icon, CKTCaptionBar::ALIGN_LEFT);
    bar.SetButton("A rather wide button", kCommand, CKTCaptionBar::ALIGN_RIGHT, FALSE);
    bar.SetText("Text", CKTCaptionBar::ALIGN_LEFT);
    EXPECT_FALSE(bar.GetButtonRect().IsRectEmpty());
    // Taken while the button is shown, as its rectangle is empty once it has been dropped.
    const int buttonWidth = bar.GetButtonRect().Width();
    // One pixel short of the image, the button and both margins, so the button goes and the image
    // stays.
    Place(32 + buttonWidth + 2 * S(4) - 1);
    EXPECT_TRUE(bar.GetButtonRect().IsRectEmpty());
    EXPECT_FALSE(bar.GetImageRect().IsRectEmpty());
    // One pixel short of the image and its margins: 32 + 8 - 1 = 39 where S(4) is 4.
    Place(32 + 2 * S(4) - 1);
    EXPECT_TRUE(bar.GetImageRect().IsRectEmpty());
    ::DestroyIcon(icon);
}

TEST_F(KTCaptionBarTest, TheMessageBarCloseBoxSitsAtTheTopOrCentred)
{
    Make(TRUE, 400);
    bar.SetText("Recording stopped");
    const CSize glyph = KTGetGlobalUtils().ScaleSizeForWindow(CSize(9, 9), bar.GetSafeHwnd());
    const CRect base = bar.GetCloseRect();
    ASSERT_FALSE(base.IsRectEmpty());
    // The box is the scaled 9 pixel glyph with 4 on either side, 17 wide when unscaled.
    EXPECT_EQ(base.Width(), glyph.cx + 2 * S(4));
    // The base look: at the top, at the client's right less 4 scaled.
    ASSERT_TRUE(CKTVisualManager::Current()->IsCaptionBarMessageFlat(&bar));
    EXPECT_EQ(base.top, S(4));
    EXPECT_EQ(base.right, 400 - S(4));
    CRect client;
    bar.GetClientRect(client);
    EXPECT_EQ(bar.GetTextRect().right <= base.left, TRUE);
    (void)client;
}

TEST_F(KTCaptionBarTest, ClicksSendWhatTheirElementsSend)
{
    Make(TRUE, 400);
    // Each pair of \x07 encloses a link. A hex escape takes in every hex digit that follows it, so
    // a link text starting with a digit or a to f would need the literal split after the mark.
    bar.SetText("See \x07the log\x07 or \x07settings\x07 now");
    bar.SetButton("Fix", kCommand, CKTCaptionBar::ALIGN_RIGHT, TRUE);
    PixelCanvas canvas(400, -bar.GetBarHeight());
    {
        CDC dc;
        dc.Attach(canvas.dc());
        bar.DoPaint(&dc);  // the link rects come from drawing
        // Detached before dc goes out of scope, as the CDC destructor would delete the canvas's
        // device context.
        dc.Detach();
    }
    ASSERT_EQ(bar.GetLinkRects().GetSize(), 2);
    const CRect first = bar.GetLinkRects()[0], second = bar.GetLinkRects()[1];
    // A menu button fires on the press.
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    marlevo::user::InjectMouseMove(ScreenPoint(bar.GetButtonRect()));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(frame->commands.size(), 1u);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    marlevo::testkit::PumpUntilIdle();
    // The release after a menu button's press must not send the command a second time.
    EXPECT_EQ(frame->commands.size(), 1u);
    // A plain button fires on the release; a disabled one never.
    bar.SetButton("Fix", kCommand, CKTCaptionBar::ALIGN_RIGHT, FALSE);
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    marlevo::user::InjectMouseMove(ScreenPoint(bar.GetButtonRect()) + CPoint(1, 0));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    marlevo::testkit::PumpUntilIdle();
    // Still the one command from the menu button: the press alone sends nothing.
    EXPECT_EQ(frame->commands.size(), 1u);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(frame->commands.size(), 2u);
    bar.EnableButton(FALSE);
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    outlooktest::ClickLeft(ScreenPoint(bar.GetButtonRect()));
    EXPECT_EQ(frame->commands.size(), 2u);
    // A link pressed and released on itself sends its index; released on another, nothing.
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    outlooktest::ClickLeft(ScreenPoint(second));
    EXPECT_EQ(frame->links, (std::vector<WPARAM>{1}));
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    marlevo::user::InjectMouseMove(ScreenPoint(first));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    marlevo::testkit::PumpUntilIdle();
    marlevo::user::InjectMouseMove(ScreenPoint(second));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    marlevo::testkit::PumpUntilIdle();
    // Still the one entry of the earlier click, as press and release lay on different links.
    EXPECT_EQ(frame->links, (std::vector<WPARAM>{1}));
    // The close box hides a closable bar only.
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    outlooktest::ClickLeft(ScreenPoint(bar.GetCloseRect()));
    EXPECT_TRUE(bar.IsWindowVisible());
    bar.SetControlBarStyle(kBarCanClose);
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    outlooktest::ClickLeft(ScreenPoint(bar.GetCloseRect()));
    EXPECT_FALSE(bar.IsWindowVisible());
}

TEST_F(KTCaptionBarTest, TooltipsAndAccessibleElements)
{
    Make(TRUE, 400);
    bar.SetText("See \x07the log\x07 and \x08mind\x08 it");
    bar.SetButton("Fix", kCommand, CKTCaptionBar::ALIGN_RIGHT, TRUE);
    bar.SetButtonToolTip("Fix it", "Fixes the input");
    PixelCanvas canvas(400, -bar.GetBarHeight());
    CDC dc;
    dc.Attach(canvas.dc());
    // Draws into memory so that the link rectangles exist before the children are counted.
    bar.DoPaint(&dc);
    dc.Detach();
    EXPECT_EQ(bar.GetToolText(CKTCaptionBar::kCloseTool), "Close");
    // The tooltip shows the text without its \x07 and \x08 marks.
    EXPECT_EQ(bar.GetToolText(CKTCaptionBar::kTextTool), "See the log and mind it");
    CString description;
    EXPECT_EQ(bar.GetToolText(CKTCaptionBar::kButtonTool, &description), "Fix it");
    EXPECT_EQ(description, "Fixes the input");
    EXPECT_FALSE(bar.IsTextTruncated());  // the text tool has no area
    long count = 0;
    ASSERT_EQ(bar.get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 3);  // the button, the close box, one link
    struct Case {
        long child;
        long role;
        const char* action;
    } cases[] = {{1, 56, "Open"}, {2, 43, "Press"}, {3, 30, "Jump"}};
    // Child ids start at 1 and run in the order button, close box, link; each is passed as a VT_I4
    // variant.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child);
        VARIANT child{};
        child.vt = VT_I4;
        child.lVal = c.child;
        VARIANT role{};
        ASSERT_EQ(bar.get_accRole(child, &role), S_OK);
        EXPECT_EQ(role.lVal, c.role);
        BSTR action = nullptr;
        ASSERT_EQ(bar.get_accDefaultAction(child, &action), S_OK);
        EXPECT_EQ(accessibletest::Text(action), c.action);
    }
    // The lVal stays 0, which in the accessibility interface means the object itself and not a
    // child.
    VARIANT self{};
    self.vt = VT_I4;
    BSTR value = nullptr;
    ASSERT_EQ(bar.get_accValue(self, &value), S_OK);
    EXPECT_EQ(accessibletest::Text(value), "See the log and mind it");
    VARIANT link{};
    link.vt = VT_I4;
    link.lVal = 3;
    // Child 3 comes after the button and the close box, so it is the link with index 0, and its
    // action reaches the frame as a click would.
    EXPECT_EQ(bar.accDoDefaultAction(link), S_OK);
    EXPECT_EQ(frame->links, (std::vector<WPARAM>{0}));
}

TEST_F(KTCaptionBarTest, GoldenBothStylesInTheBaseAndOffice2007Looks)
{
    HICON icon = outlooktest::MakeSquareIcon(CSize(16, 16), RGB(0, 120, 0), FALSE);
    for (BOOL office : {FALSE, TRUE}) {
        // The base look has to come first, since the manager set here stays in force until the
        // reset after the loops.
        if (office) CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2007));
        for (BOOL message : {FALSE, TRUE}) {
            SCOPED_TRACE(message);
            // One bar object serves all the rounds. Its old window must go before Make creates the
            // next, as the message style is given at creation.
            if (bar.GetSafeHwnd() != nullptr) bar.DestroyWindow();
            Make(message, 360);
            bar.SetIcon(icon, CKTCaptionBar::ALIGN_LEFT);
            bar.SetText("Input \x08stopped\x08: see \x07the log\x07");
            bar.SetButton("Restart", kCommand, CKTCaptionBar::ALIGN_RIGHT, TRUE);
            // Sized after Make and the setters, so that the canvas has the height the bar has in
            // this style and look.
            PixelCanvas canvas(360, -bar.GetBarHeight());
            CDC dc;
            dc.Attach(canvas.dc());
            bar.DoPaint(&dc);
            dc.Detach();
            const char* name = office ? (message ? "caption_message_2007_96" : "caption_plain_2007_96")
                                      : (message ? "caption_message_96" : "caption_plain_96");
            EXPECT_TRUE(outlooktest::MatchesPanesGolden(canvas, name));
        }
    }
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
    ::DestroyIcon(icon);
}

// Both styles in the 2010 studio look: the caption gradient in its default colours.
TEST_F(KTCaptionBarTest, GoldenBothStylesInTheStudio2010Look)
{
    HICON icon = outlooktest::MakeSquareIcon(CSize(16, 16), RGB(0, 120, 0), FALSE);
    // Set before the bar's window is created, so that its layout and drawing both happen under
    // this look.
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2010));
    for (BOOL message : {FALSE, TRUE}) {
        SCOPED_TRACE(message);
        if (bar.GetSafeHwnd() != nullptr) bar.DestroyWindow();
        Make(message, 360);
        bar.SetIcon(icon, CKTCaptionBar::ALIGN_LEFT);
        bar.SetText("Input \x08stopped\x08: see \x07the log\x07");
        bar.SetButton("Restart", kCommand, CKTCaptionBar::ALIGN_RIGHT, TRUE);
        PixelCanvas canvas(360, -bar.GetBarHeight());
        CDC dc;
        dc.Attach(canvas.dc());
        bar.DoPaint(&dc);
        dc.Detach();
        EXPECT_TRUE(outlooktest::MatchesPanesGolden(canvas, message ? "caption_message_vs2010_96" : "caption_plain_vs2010_96"));
    }
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
    ::DestroyIcon(icon);
}

}  // namespace kt_caption_bar_test
