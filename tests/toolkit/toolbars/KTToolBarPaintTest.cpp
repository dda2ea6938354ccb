/*
 * Checks what a toolbar puts on screen: which images it draws, how it marks hot, disabled and
 * selected buttons, and how borders, badges, clipping and DPI change the result. Most tests set up
 * a desktop of known DPI, build a loaded bar in a frame, paint it into an off-screen canvas, then
 * read pixels or compare with a stored picture. Others call the image-choosing, highlighting or
 * invalidating methods directly, with the inputs in a table. Image sets, customise mode, the
 * current look and the global metrics are shared beyond a single bar. The desktop therefore has to
 * exist before the global data is rebuilt or a bar is made, and a test that changes shared state
 * puts it back for the next one.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Layered.h"
#include "tests/toolkit/toolbars/ImageFixtures.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTCustomizeMenuButton.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTUserImages.h"

namespace kt_tool_bar_paint_test {

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;

namespace {

constexpr UINT kPaintInputsToolbar = 165;
constexpr UINT kPaintPaneToolbarImages = 187;
// kAlignAny is the mask of the whole alignment field and kAlignLeft one bit within it. A change of
// side clears the field with the mask before it sets the bit.
constexpr DWORD kAlignLeft = 0x1000, kAlignAny = 0xF000;

::testing::AssertionResult MatchesToolbarGolden(const PixelCanvas& canvas, const char* name)
{
    // The golden pictures are found from the source directory compiled into the test, so the
    // working directory of the run does not matter.
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/toolbars/golden/" + name + ".png";
    return marlevo::testkit::CanvasMatchesGolden(canvas, golden, 0, name);
}

// The inputs toolbar of the application in a frame: buttons 0 hot, 3
// pressed, 4 checked, 7 disabled; 2 and 5 are separators.
class ToolbarPicture {
public:
    // Builds the bar in the order the later steps need: window, buttons, alignment, button states,
    // size, layout. The states are set straight on the bar and its buttons, so no mouse or command
    // routing is needed to reach them.
    explicit ToolbarPicture(BOOL vertical)
    {
        frame = new CFrameWnd;  // deletes itself with its window
        frame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300));
        bar.CreateToolBar(frame);
        CKTToolBarParams params;
        params.normalId = kPaintPaneToolbarImages;
        // The result is stored because a constructor cannot use the fatal ASSERT_ macros, which
        // return from the function. Tests check it before they paint.
        loaded = bar.LoadFromResourceWithParams(kPaintInputsToolbar, params);
        // Without clearing the old side first, two alignment bits could be set together: 0x2000
        // would become 0x3000 instead of 0x1000.
        if (vertical) bar.SetBarStyle((bar.GetBarStyle() & ~kAlignAny) | kAlignLeft);
        bar.SetButtonStyle(3, CKTToolbarButton::kPressed);
        bar.SetButtonStyle(4, CKTToolbarButton::kChecked);
        bar.SetButtonStyle(7, CKTToolbarButton::kDisabled);
        // The hot index is written by hand in place of a mouse move, so button 0 paints as hot
        // wherever the cursor is.
        bar.m_iHighlighted = 0;
        const CSize size = bar.CalcLayoutSize(vertical);
        // The client area takes the buttons; the borders and gripper lie around it.
        bar.MoveWindow(0, 0, 200, 200);
        // The 200 by 200 window serves to measure the non-client part. If its client area came out
        // as 190 by 196, the borders would take 10 and 4, and a layout of 300 by 22 would get a
        // window of 312 by 28. The two extra pixels leave a strip beyond the layout size at the
        // right and the bottom.
        CRect window, client;
        bar.GetWindowRect(window);
        bar.GetClientRect(client);
        bar.MoveWindow(0, 0, size.cx + 2 + window.Width() - client.Width(), size.cy + 2 + window.Height() - client.Height());
        // The button rectangles are worked out last, once the window has its final size. Painting
        // and the tests that read Rect() depend on them.
        bar.LayoutButtons();
    }
    // The bar is a child of the frame, so its window goes first. The frame object is gone after
    // its DestroyWindow, so there is no delete here and the pointer must not be used afterwards.
    ~ToolbarPicture()
    {
        bar.DestroyWindow();
        frame->DestroyWindow();
    }
    void Paint(PixelCanvas& canvas)
    {
        CDC dc;
        dc.Attach(canvas.dc());
        bar.DoPaint(&dc);
        // A CDC deletes the device context it still holds when it is destroyed. Detaching leaves
        // the context with the canvas, which is read after the paint.
        dc.Detach();
    }
    // The size of the canvas for DoPaint, which draws in client coordinates. The docked tests
    // print the whole window and use its window rectangle instead.
    CSize ClientSize()
    {
        CRect client;
        bar.GetClientRect(client);
        return client.Size();
    }

    CFrameWnd* frame = nullptr;
    CKTToolBar bar;
    BOOL loaded = FALSE;
};

class KTToolBarPaintTest : public toolbartest::ToolbarResourcesTest {};

}  // namespace

TEST_F(KTToolBarPaintTest, HorizontalAndVerticalBarsAt96Dpi)
{
    // The desktop is declared before the picture, so the windows are created under its DPI and are
    // destroyed while it still exists.
    marlevo::testkit::HeadlessDesktop desktop(640, 480, 96);
    // A fresh picture is built for each direction, because the direction is fixed in the
    // constructor before the layout size is calculated.
    for (BOOL vertical : {FALSE, TRUE}) {
        ToolbarPicture picture(vertical);
        ASSERT_TRUE(picture.loaded);
        const CSize size = picture.ClientSize();
        // As in a DIB header, the negative height stands for rows stored from the top down.
        PixelCanvas canvas(size.cx, -size.cy);
        picture.Paint(canvas);
        EXPECT_TRUE(MatchesToolbarGolden(canvas, vertical ? "inputs_vertical_96" : "inputs_horizontal_96"));
    }
}

// Scaling is 144 / 96 = 1.5, so the 16 pixel images of the resource are drawn at 24. The inner
// block ends the picture and its desktop before the standard one is set up.
TEST_F(KTToolBarPaintTest, ASystemAwareBarAt144DpiDrawsLargerImages)
{
    {
        marlevo::testkit::HeadlessDesktop desktop(640, 480, 144);
        // The global data holds metrics that depend on the DPI, so it is rebuilt after the desktop
        // changes and before the bar reads it.
        KTRebuildGlobalDataForTest();
        ToolbarPicture picture(FALSE);
        ASSERT_TRUE(picture.loaded);
        EXPECT_EQ(picture.bar.DrawImageSize(), CSize(24, 24));
        const CSize size = picture.ClientSize();
        PixelCanvas canvas(size.cx, -size.cy);
        picture.Paint(canvas);
        EXPECT_TRUE(MatchesToolbarGolden(canvas, "inputs_horizontal_144"));
    }
    // Back to 96 DPI, with the global data rebuilt under it. Otherwise later tests would run with
    // metrics made for 144.
    marlevo::testkit::HeadlessDesktop standard(640, 480, 96);
    KTRebuildGlobalDataForTest();
}

TEST_F(KTToolBarPaintTest, ImageSetTable)
{
    // Choosing images and testing the highlight need no window, so the bar is never created on
    // screen.
    CKTToolBar bar;
    CKTToolBarImages& normal = CKTToolBar::SharedImages(CKTToolBar::kNormal);
    CKTToolBarImages& cold = CKTToolBar::SharedImages(CKTToolBar::kCold);
    CKTToolBarImages& disabled = CKTToolBar::SharedImages(CKTToolBar::kDisabled);
    for (CKTToolBarImages* set : {&normal, &cold, &disabled})
        ASSERT_TRUE(set->LoadById(kPaintPaneToolbarImages, MarlevoResources_toolbartests()));
    // A row describes the button and which optional sets are loaded, then the set expected and
    // whether it counts as the disabled one. In the last row a disabled button is treated as
    // enabled because of customise mode, and with the cold set cleared the choice falls to the
    // normal set.
    struct Case {
        const char* why;
        UINT style;
        BOOL highlighted, customizing, withCold, withDisabled;
        CKTToolBarImages* expected;
        BOOL usesDisabled;
    } cases[] = {
        {"a cold button", 0, FALSE, FALSE, TRUE, TRUE, &cold, FALSE},
        {"hot buttons are never cold", 0, TRUE, FALSE, TRUE, TRUE, &normal, FALSE},
        {"pressed buttons are never cold", CKTToolbarButton::kPressed, FALSE, FALSE, TRUE, TRUE, &normal, FALSE},
        {"no cold set", 0, FALSE, FALSE, FALSE, TRUE, &normal, FALSE},
        {"disabled", CKTToolbarButton::kDisabled, FALSE, FALSE, TRUE, TRUE, &disabled, TRUE},
        {"disabled without a disabled set: greyed by the button", CKTToolbarButton::kDisabled, FALSE, FALSE, FALSE,
         FALSE, &normal, FALSE},
        {"disabled while customising", CKTToolbarButton::kDisabled, FALSE, TRUE, FALSE, TRUE, &normal, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A row starts with all three sets loaded and clears those it wants absent. An empty set
        // counts as not there, which is what sends the choice on to the normal set.
        if (!c.withCold) cold.Clear();
        if (!c.withDisabled) disabled.Clear();
        KTToolBarClass::SetCustomizeMode(c.customizing);
        CKTToolbarButton button(10, 0, nullptr, FALSE, TRUE);
        button.SetStyle(c.style);
        // The value -1 is neither TRUE nor FALSE, so the check below also fails if the method
        // leaves the output unwritten.
        BOOL usesDisabled = -1;
        EXPECT_EQ(bar.ChooseButtonImages(button, c.highlighted, usesDisabled), c.expected);
        EXPECT_EQ(usesDisabled, c.usesDisabled);
        // The sets cleared for this row are loaded again, so the order of the rows does not
        // matter.
        cold.LoadById(kPaintPaneToolbarImages, MarlevoResources_toolbartests());
        disabled.LoadById(kPaintPaneToolbarImages, MarlevoResources_toolbartests());
    }
    // The item that moves a bar's partner draws from the sets of an enabled
    // button (here the cold one) when disabled.
    CKTCustomizeMenuButton partnerItem(10, nullptr, 0);
    partnerItem.SetStyle(CKTToolbarButton::kDisabled);
    BOOL partnerUsesDisabled = -1;
    EXPECT_EQ(bar.ChooseButtonImages(partnerItem, FALSE, partnerUsesDisabled), &cold);
    EXPECT_FALSE(partnerUsesDisabled);
    KTToolBarClass::SetCustomizeMode(TRUE);
    // The highlight is judged by index alone here: the bar holds no buttons, and the hot index
    // stays 0 through the next checks while the mode and the captured button change.
    bar.m_iHighlighted = 0;
    EXPECT_FALSE(bar.IsButtonHighlighted(0)) << "no hot state while customising";
    KTToolBarClass::SetCustomizeMode(FALSE);
    EXPECT_TRUE(bar.IsButtonHighlighted(0));
    // While a button is captured the highlight goes to that one. With hot index 0 and capture 1,
    // button 0 goes dark and button 1 lights up.
    bar.m_iButtonCapture = 1;
    EXPECT_FALSE(bar.IsButtonHighlighted(0)) << "another button is pressed";
    EXPECT_TRUE(bar.IsButtonHighlighted(1));
}

TEST_F(KTToolBarPaintTest, TheDragMarkerIsATwoPixelIBeam)
{
    marlevo::testkit::HeadlessDesktop desktop(640, 480, 96);
    ToolbarPicture picture(FALSE);
    // An opaque white canvas makes a pixel outside the marker easy to tell from ink.
    PixelCanvas canvas(40, -30, 0xFFFFFFFFu);
    // The rectangle is set by hand and the marker drawn directly, without a drag. It is 6 wide
    // from x = 10, so its middle is 13 and the stem takes columns 12 and 13. The bottom, 22, is
    // exclusive, so the last row of the marker is 21.
    picture.bar.m_rectDrag = CRect(10, 2, 16, 22);
    CDC dc;
    dc.Attach(canvas.dc());
    picture.bar.DrawDragMarker(&dc);
    dc.Detach();
    // PixelOf turns a COLORREF into the pixel layout of the canvas. The mask drops the top byte,
    // which rgb() leaves out of its result.
    const DWORD ink = PixelOf(KTGetGlobalData().clrBtnText) & 0xFFFFFF;
    for (int y : {2, 12, 21}) {
        EXPECT_EQ(canvas.rgb(12, y), ink) << y;
        EXPECT_EQ(canvas.rgb(13, y), ink) << y;
    }
    EXPECT_EQ(canvas.rgb(14, 12), 0xFFFFFFu) << "the stem is two pixels wide";
    EXPECT_EQ(canvas.rgb(10, 2), ink) << "top bar";
    // In row 3 the ink may run from x = 11 to 14. Pixel 14 must be ink, while 10 and 15, the two
    // ends of the 6 pixel width, must still be white.
    EXPECT_EQ(canvas.rgb(14, 3), ink) << "its second line, one shorter at each end";
    EXPECT_EQ(canvas.rgb(15, 3), 0xFFFFFFu);
    EXPECT_EQ(canvas.rgb(10, 3), 0xFFFFFFu);
    EXPECT_EQ(canvas.rgb(10, 21), ink) << "bottom bar";
}

TEST_F(KTToolBarPaintTest, ATransparentDockedBarPaintsNoBackground)
{
    marlevo::testkit::HeadlessDesktop desktop(640, 480, 96);
    ToolbarPicture picture(FALSE);
    const CSize size = picture.ClientSize();
    // The canvas starts in a marker colour. Whether the far corner still has it after the paint
    // tells whether the bar filled its background there; that corner lies in the spare strip
    // beyond the layout size.
    PixelCanvas opaque(size.cx, -size.cy, 0xFF102030u);
    picture.Paint(opaque);
    EXPECT_NE(opaque.rgb(size.cx - 1, size.cy - 1), 0x102030u) << "the look fills the background";
    // The style is added to the same window, so size, buttons and look are equal in both paints
    // and the background is what differs.
    picture.bar.ModifyStyle(0, CKTToolBar::kTransparentStyle);
    PixelCanvas transparent(size.cx, -size.cy, 0xFF102030u);
    picture.Paint(transparent);
    EXPECT_EQ(transparent.rgb(size.cx - 1, size.cy - 1), 0x102030u) << "what lies behind shows";
}

TEST_F(KTToolBarPaintTest, MenuModeImageSetsAndHighlight)
{
    CKTToolBar bar;
    bar.SetMenuMode(TRUE);
    CKTToolBarImages& normal = CKTToolBar::SharedImages(CKTToolBar::kNormal);
    CKTToolBarImages& cold = CKTToolBar::SharedImages(CKTToolBar::kCold);
    CKTToolBarImages& disabled = CKTToolBar::SharedImages(CKTToolBar::kDisabled);
    CKTToolBarImages& menu = CKTToolBar::SharedImages(CKTToolBar::kMenu);
    CKTToolBarImages& disabledMenu = CKTToolBar::SharedImages(CKTToolBar::kDisabledMenu);
    // A row lists the sets that are loaded; the others stay empty. The rows fix the order of
    // choice in a menu: the disabled menu set for a disabled button, then the menu set, then the
    // disabled set, then the normal one. In the third row the plain disabled set is loaded too,
    // yet the menu set wins and usesDisabled is FALSE.
    struct Case {
        const char* why;
        UINT style;
        std::vector<CKTToolBarImages*> loaded;
        CKTToolBarImages* expected;
        BOOL usesDisabled;
    } cases[] = {
        {"the menu set, never cold", 0, {&normal, &cold, &menu}, &menu, FALSE},
        {"disabled: the disabled menu set", CKTToolbarButton::kDisabled, {&normal, &menu, &disabledMenu},
         &disabledMenu, TRUE},
        {"disabled without a disabled menu set: the menu set", CKTToolbarButton::kDisabled,
         {&normal, &disabled, &menu}, &menu, FALSE},
        {"no menu set: the disabled set", CKTToolbarButton::kDisabled, {&normal, &disabled}, &disabled, TRUE},
        {"no menu set: the normal set", 0, {&normal, &cold, &disabled}, &normal, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Empties the shared sets before the row loads its own. The references taken above stay
        // good because the sets are cleared, not replaced.
        CKTToolBar::CleanUpGlobals();
        for (CKTToolBarImages* set : c.loaded) ASSERT_TRUE(set->LoadById(kPaintPaneToolbarImages, MarlevoResources_toolbartests()));
        CKTToolbarButton button(10, 0, nullptr, FALSE, TRUE);
        button.SetStyle(c.style);
        BOOL usesDisabled = -1;
        EXPECT_EQ(bar.ChooseButtonImages(button, FALSE, usesDisabled), c.expected);
        EXPECT_EQ(usesDisabled, c.usesDisabled);
    }
    // The same indices as in the bar test above give the opposite answer in menu mode: the capture
    // on button 1 is ignored and the hot index 0 decides.
    bar.m_iHighlighted = 0;
    bar.m_iButtonCapture = 1;
    EXPECT_TRUE(bar.IsButtonHighlighted(0)) << "in a menu only the hot button lights up";
    EXPECT_FALSE(bar.IsButtonHighlighted(1)) << "even while another is pressed";
}

TEST_F(KTToolBarPaintTest, InvalidatingButtonsCoversTheLooksExtraSize)
{
    marlevo::testkit::HeadlessDesktop desktop(640, 480, 96);
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    CKTToolBar bar;
    ASSERT_TRUE(bar.CreateToolBar(frame));
    CKTToolbarButton button(10, 0, nullptr, FALSE, TRUE);
    bar.InsertButtonCopy(button);
    // The customise button comes after the one ordinary button, so it has index 1 in the calls
    // below and index 2 is past the end.
    bar.ShowCustomizeButton(TRUE, 0);
    // Fixed rectangles replace the layout, so the expected values can be written as plain numbers.
    bar.GetButton(0)->SetRect(CRect(2, 2, 25, 24));
    bar.GetCustomizeButton()->SetRect(CRect(30, 2, 42, 24));
    // The margin is asked of the look in force, not written as a number, so the test holds for a
    // look with another extra size.
    const CSize extra = CKTVisualManager::Current()->GetButtonExtraSize();
    CRect expected(2, 2, 25, 24);
    expected.InflateRect(extra.cx, extra.cy);
    EXPECT_EQ(bar.GetInvalidateRect(0), expected);
    // The customise button is set to (30, 2, 42, 24). Its right and bottom edges move out by 10,
    // to 52 and 34, before the look's margin is added on all sides.
    CRect chevron(30, 2, 52, 34);
    chevron.InflateRect(extra.cx, extra.cy);
    EXPECT_EQ(bar.GetInvalidateRect(1), chevron) << "the chevron reaches 10 further";
    EXPECT_TRUE(bar.GetInvalidateRect(2).IsRectEmpty());
    EXPECT_EQ(bar.InvalidateButton(0), bar.GetButton(0));
    // An index before the first button or after the last gives null instead of reading outside the
    // list.
    EXPECT_EQ(bar.InvalidateButton(-1), nullptr);
    EXPECT_EQ(bar.InvalidateButton(2), nullptr);
    // A nonzero answer to WM_ERASEBKGND tells Windows that the background needs no further
    // erasing, which avoids flicker before the paint.
    EXPECT_EQ(bar.SendMessage(WM_ERASEBKGND, 0, 0), 1) << "painting draws the whole background";
    bar.DestroyWindow();
    frame->DestroyWindow();
}

TEST_F(KTToolBarPaintTest, BadgesAreDrawnOutsideCustomiseModeOnly)
{
    marlevo::testkit::HeadlessDesktop desktop(640, 480, 96);
    ToolbarPicture picture(FALSE);
    ASSERT_TRUE(picture.loaded);
    CKTToolbarButton& button = *picture.bar.GetButton(1);
    CKTCommandManager& commands = *TheCommandManager();
    const CSize size = picture.ClientSize();
    // A paint without a badge comes first, as the picture to compare with.
    PixelCanvas plain(size.cx, -size.cy);
    picture.Paint(plain);
    commands.SetBadge(button.m_nID, 3);
    const CRect badge = button.GetBadgeRect();
    // With an empty rectangle the centre would say nothing about the badge, so the test stops
    // here.
    ASSERT_FALSE(badge.IsRectEmpty());
    PixelCanvas badged(size.cx, -size.cy);
    picture.Paint(badged);
    const CPoint centre = badge.CenterPoint();
    EXPECT_NE(badged.rgb(centre.x, centre.y), plain.rgb(centre.x, centre.y)) << "the badge shows";
    // Customise mode may change other parts of the picture, so the badged paint is compared with
    // another paint in the same mode, not with the first one.
    KTToolBarClass::SetCustomizeMode(TRUE);
    PixelCanvas customising(size.cx, -size.cy);
    picture.Paint(customising);
    PixelCanvas customisingPlain(size.cx, -size.cy);
    // The badge belongs to the command manager and not to the button, so removing it serves the
    // last paint and also leaves the manager as it was for later tests.
    commands.RemoveBadge(button.m_nID);
    picture.Paint(customisingPlain);
    EXPECT_EQ(customising.rgb(centre.x, centre.y), customisingPlain.rgb(centre.x, centre.y))
        << "no badge while customising";
    KTToolBarClass::SetCustomizeMode(FALSE);
}

namespace {

// A look that asks for rounded toolbars.
class CRoundedLook : public CKTVisualManager {
public:
    BOOL IsToolbarRounded(CWnd*) override { return TRUE; }
};

}  // namespace

TEST_F(KTToolBarPaintTest, OnlyDockedBarsTakeTheLooksRoundedRegion)
{
    marlevo::testkit::HeadlessDesktop desktop(640, 480, 96);
    ToolbarPicture picture(FALSE);
    ASSERT_TRUE(picture.loaded);
    // The current look is destroyed before another is made. Nothing here installs the new one: the
    // test relies on a look being in force from its construction, and the bar is then told of the
    // change by hand.
    CKTVisualManager::DestroyCurrent();
    auto* look = new CRoundedLook;
    picture.bar.OnVisualManagerChanged();
    // GetWindowRgn copies into a region that must already exist, so an empty one is made first. It
    // returns ERROR when the window has no region, which is the state expected here.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(picture.bar.GetSafeHwnd(), region), ERROR) << "a bar outside a dock bar stays square";
    DeleteObject(region);
    EXPECT_GT(CKTToolBar::SharedImages(CKTToolBar::kNormal).GetCount(), 0) << "the images came back from their source";
    delete look;
}

// A docked bar: its borders and gripper lie around the client area, where
// the buttons are; a printed copy of the window shows them all.
TEST_F(KTToolBarPaintTest, ADockedBarShowsItsGripperAndBordersAroundTheButtons)
{
    marlevo::testkit::HeadlessDesktop desktop(640, 480, 96);
    auto* frame = new toolbartest::DockFrame;
    ASSERT_TRUE(toolbartest::MakeDockFrame(frame, CRect(0, 0, 400, 200)));
    {
        // The block ends the bar before the frame that holds it is destroyed.
        CKTToolBar bar;
        ASSERT_TRUE(bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | 0x2000 | 0x0F00));
        CKTToolBarParams params;
        params.normalId = kPaintPaneToolbarImages;
        ASSERT_TRUE(bar.LoadFromResourceWithParams(kPaintInputsToolbar, params));
        // Docking is enabled before the bar is handed to the dock manager, and the frame lays out
        // its bars before anything is measured. Measured earlier, the window would not yet have
        // its docked place and size.
        bar.EnableDocking(kAlignAny);
        EXPECT_EQ(bar.GetControlBarStyle(), kBarCanFloat) << "a docking toolbar may float, nothing more";
        frame->dockManager.DockBarAt(&bar, kDockBarIdTop, nullptr);
        ASSERT_NE(bar.GetParentDockBar(), nullptr);
        frame->RecalcLayout();
        CRect window, client;
        bar.GetWindowRect(window);
        bar.GetClientRect(client);
        // GetClientRect answers in client coordinates and GetWindowRect in screen ones. After the
        // conversion the differences below are the widths of the borders.
        bar.ClientToScreen(client);
        EXPECT_GT(client.left - window.left, client.top - window.top) << "the gripper is on the left";
        // The point is one pixel inside the window corner, in the border area, and WM_NCHITTEST
        // takes it in screen coordinates. The answer HTCLIENT makes Windows send ordinary client
        // mouse messages there.
        EXPECT_EQ(bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(window.left + 1, window.top + 1)), LRESULT(HTCLIENT));
        // PrintWindow with no flags copies the whole window with its non-client part, so the
        // canvas takes the window size and not the client size.
        PixelCanvas canvas(window.Width(), -window.Height());
        ASSERT_TRUE(PrintWindow(bar.GetSafeHwnd(), canvas.dc(), 0));
        EXPECT_TRUE(MatchesToolbarGolden(canvas, "inputs_docked_96"));
        bar.DestroyWindow();
    }
    frame->DestroyWindow();
}

// A look that records the widest fill of a toolbar: the non-client one, over
// what the bar border left of the window.
template <class Look>
class FillRecordingLook : public Look {
public:
    // The widest client rectangle seen so far. It grows until someone empties it, so it must be
    // reset before the paint that is to be measured. A later fill of equal width does not replace
    // it.
    CRect filled;
    void FillBarBackground(CDC* dc, CWnd* bar, CRect client, CRect fill) override
    {
        // The bar's own fills only (a look may fill the dock bar behind it too).
        if (dynamic_cast<CKTToolBar*>(bar) != nullptr && client.Width() > filled.Width()) filled = client;
        // The fill goes on to the real look, so the picture printed is the one that look would
        // give.
        Look::FillBarBackground(dc, bar, client, fill);
    }
};

// The looks' bar-border operation reaches a docked toolkit bar: the base and
// XP looks take a pixel from each side for their edges (3-D, bar face), the
// 2003 look draws none and its fill takes the whole window.
template <class Look>
void ExpectDockedBarBorder(const char* why, BOOL bordered, COLORREF leftEdge)
{
    // Makes the look, docks a bar with one button under it, prints the window and compares the
    // widest recorded fill with the window rectangle. The look is made before the frame and the
    // bar, and deleted after both have gone.
    marlevo::testkit::HeadlessDesktop desktop(640, 480, 96);
    CKTVisualManager::DestroyCurrent();
    auto* look = new FillRecordingLook<Look>;
    auto* frame = new toolbartest::DockFrame;
    ASSERT_TRUE(toolbartest::MakeDockFrame(frame, CRect(0, 0, 400, 200)));
    {
        CKTToolBar bar;
        // The border bits 0x0F00 are left out on purpose of this style: the check after docking
        // then shows that docking added them.
        ASSERT_TRUE(bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | 0x2000));
        bar.InsertButtonCopy(CKTToolbarButton(0x8001, 0, "Run"));
        bar.EnableDocking(kAlignAny);
        frame->dockManager.DockBarAt(&bar, kDockBarIdTop, nullptr);
        ASSERT_NE(bar.GetParentDockBar(), nullptr) << why;
        ASSERT_EQ(bar.GetBarStyle() & 0x0F00, DWORD(0x0F00)) << "a docked bar asks for all four borders: " << why;
        frame->RecalcLayout();
        CRect window;
        bar.GetWindowRect(window);
        PixelCanvas canvas(window.Width(), -window.Height());
        // Layout and docking may already have filled the bar, so the record is emptied just before
        // the print.
        look->filled.SetRectEmpty();
        ASSERT_TRUE(PrintWindow(bar.GetSafeHwnd(), canvas.dc(), 0));
        const CRect whole(0, 0, window.Width(), window.Height());
        // For a window of 100 by 28 the whole is (0, 0, 100, 28) and the inside is (1, 1, 99, 27),
        // one pixel less on each side.
        const CRect inside(1, 1, window.Width() - 1, window.Height() - 1);
        EXPECT_EQ(look->filled, bordered ? inside : whole) << why;
        // The left edge is sampled at half height, away from the corners where the edges meet. A
        // look without a border has no edge colour to check.
        if (bordered) EXPECT_EQ(canvas.rgb(0, window.Height() / 2), PixelOf(leftEdge)) << why;
        bar.DestroyWindow();
    }
    frame->DestroyWindow();
    delete look;
}

TEST_F(KTToolBarPaintTest, EachLookDrawsTheBordersOfADockedBarItsOwnWay)
{
    ExpectDockedBarBorder<CKTVisualManager>("base: 3-D edges", TRUE, globalData.clrBarHilite);
    ExpectDockedBarBorder<CKTVisualManagerXP>("XP: edges in the bar face", TRUE, globalData.clrBarFace);
    // The last argument is not read when no border is expected.
    ExpectDockedBarBorder<CKTVisualManager2003>("2003: no border", FALSE, 0);
}

// A button showing user image 1 draws it from the user-image store, not the
// standard image 1 that a neighbour shows; without a store it draws none.
TEST_F(KTToolBarPaintTest, AUserImageComesFromTheUserImageStore)
{
    marlevo::testkit::HeadlessDesktop desktop(640, 480, 96);
    // The colour is written in canvas order, as rgb() returns it, so it can be compared without
    // PixelOf.
    constexpr uint32_t kUserInk = 0x7A2BC4u;  // no colour of the standard images
    CKTToolBarImages user;
    user.SetImageSize(CSize(16, 16));
    // The strip holds two 16 by 16 images. The ink covers x 20 to 27 and y 4 to 11, an 8 by 8
    // square within image 1; the rest, with image 0, is fully transparent.
    HBITMAP strip = toolbartest::Dib(32, 16, [](int x, int y) {
        return x > 19 && x < 28 && y > 3 && y < 12 ? 0xFF000000u | kUserInk : 0u;
    });
    ASSERT_GE(user.AddImage(strip), 0);
    DeleteObject(strip);
    ToolbarPicture picture(FALSE);
    ASSERT_TRUE(picture.loaded);
    CKTToolbarButton* standard = picture.bar.GetButton(1);
    CKTToolbarButton* own = picture.bar.GetButton(6);
    standard->SetImageIndex(1);
    own->SetUserImageFlag(TRUE);
    own->SetImageIndex(1);
    // Both buttons must show the same index, or the test could not tell a wrong list from a wrong
    // index.
    ASSERT_EQ(standard->GetImage(), own->GetImage());
    const CSize size = picture.ClientSize();
    // Pixels of the user ink, and of anything but the corner's colour, in a button.
    const auto inButton = [](const PixelCanvas& canvas, const CKTToolbarButton* button, auto&& counted) {
        // The outer three pixels on each side are left out, so that button edges and borders are
        // not counted as image.
        const CRect rect = button->Rect();
        int count = 0;
        for (int y = rect.top + 3; y < rect.bottom - 3; ++y)
            for (int x = rect.left + 3; x < rect.right - 3; ++x) count += counted(canvas, x, y) ? 1 : 0;
        return count;
    };
    const auto isUserInk = [](const PixelCanvas& canvas, int x, int y) { return canvas.rgb(x, y) == kUserInk; };
    // The reference is the inner corner of the user-image button, and it serves for the neighbour
    // as well. A pixel counts as drawn when it differs from that background.
    const auto isDrawn = [own](const PixelCanvas& canvas, int x, int y) {
        return canvas.rgb(x, y) != canvas.rgb(own->Rect().left + 3, own->Rect().top + 3);
    };

    // The store is held by address and is a local of this test, so it has to be taken away again
    // before the test ends. The second call does that and sets up the paint without a store.
    KTSetUserImages(&user);
    PixelCanvas withStore(size.cx, -size.cy);
    picture.Paint(withStore);
    KTSetUserImages(nullptr);
    PixelCanvas withoutStore(size.cx, -size.cy);
    picture.Paint(withoutStore);

    // All 64 ink pixels appear unchanged, so at 96 DPI the image is neither scaled nor blended.
    EXPECT_EQ(inButton(withStore, own, isUserInk), 8 * 8) << "the user image";
    EXPECT_EQ(inButton(withStore, standard, isUserInk), 0) << "the standard image of the same index";
    // Guards the zero above: the neighbour does draw an image, it just has no user ink in it.
    EXPECT_GT(inButton(withStore, standard, isDrawn), 20);
    EXPECT_EQ(inButton(withoutStore, own, isDrawn), 0) << "no store, no image";
}

// In a system-aware process at 144 DPI the toolbars' size setting scales a
// copy of the user images, which user-image buttons then draw from; a new
// store drops the copy.
TEST_F(KTToolBarPaintTest, UserImagesAreDrawnFromACopyScaledToTheSystemDpi)
{
    {
        marlevo::testkit::HeadlessDesktop desktop(640, 480, 144);
        KTRebuildGlobalDataForTest();
        CKTToolBarImages user;
        user.SetImageSize(CSize(16, 16));
        HBITMAP strip = toolbartest::Dib(16, 16, [](int, int) { return 0xFF7A2BC4u; });
        ASSERT_GE(user.AddImage(strip), 0);
        DeleteObject(strip);
        // The store is set before the sizes, because the call to SetSizes is what fills the scaled
        // copy. The 16 pixel images become 16 * 144 / 96 = 24.
        KTSetUserImages(&user);
        CKTToolBar::SetSizes(CSize(23, 22), CSize(16, 16));
        CKTToolBarImages& scaled = KTScaledUserImages();
        EXPECT_EQ(scaled.GetCount(), 1);
        EXPECT_EQ(scaled.GetImageSize(), CSize(24, 24));
        EXPECT_EQ(user.GetImageSize(), CSize(16, 16)) << "the store keeps its size";
        CKTToolBar bar;
        // The normal set gets an image 0 of its own, so the button could draw from either list and
        // its user-image flag has to decide.
        CKTToolBar::SharedImages(CKTToolBar::kNormal).SetImageSize(CSize(16, 16));
        HBITMAP standard = toolbartest::Dib(16, 16, [](int, int) { return 0xFF000000u; });
        ASSERT_GE(CKTToolBar::SharedImages(CKTToolBar::kNormal).AddImage(standard), 0);
        DeleteObject(standard);
        CKTToolbarButton button(0x8150, 0, "User");
        button.SetUserImageFlag(TRUE);
        button.SetImageIndex(0);
        BOOL usesDisabled = FALSE;
        EXPECT_EQ(bar.ChooseButtonImages(button, FALSE, usesDisabled), &scaled);
        // An empty list replaces the store. The reference taken earlier still names the same copy,
        // which must now hold nothing.
        CKTToolBarImages other;
        KTSetUserImages(&other);
        EXPECT_EQ(scaled.GetCount(), 0) << "another store drops the copy";
        // The store is taken away while both local lists still exist, and the shared normal set is
        // emptied of the image added here.
        KTSetUserImages(nullptr);
        CKTToolBar::SharedImages(CKTToolBar::kNormal).Clear();
    }
    marlevo::testkit::HeadlessDesktop standard(640, 480, 96);
    KTRebuildGlobalDataForTest();
}

namespace {

// A button that counts its paints.
class CountingButton : public CKTToolbarButton {
public:
    using CKTToolbarButton::CKTToolbarButton;
    void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal, BOOL customizing,
               BOOL highlighted, BOOL drawBorder, BOOL grayDisabledButtons) override
    {
        // Counted before the normal paint, which still runs, so the bar behaves as with an
        // ordinary button.
        ++painted;
        CKTToolbarButton::Paint(dc, rect, images, horizontal, customizing, highlighted, drawBorder,
                                grayDisabledButtons);
    }
    int painted = 0;
};

}  // namespace

// With a clip region of two buttons, the button between them (inside the
// clip box, outside the region) is not painted.
TEST_F(KTToolBarPaintTest, OnlyButtonsInTheVisibleRegionArePainted)
{
    marlevo::testkit::HeadlessDesktop desktop(640, 480, 96);
    CFrameWnd* frame = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    CKTToolBar bar;
    ASSERT_TRUE(bar.CreateToolBar(frame));
    // The bar takes over the buttons it is given, so the test deletes none of them and keeps the
    // pointers just to read the counters while the bar lives.
    CountingButton* buttons[3] = {};
    for (int i = 0; i < 3; ++i) {
        // The image index -1 gives a button without an image; its text alone sets its width.
        buttons[i] = new CountingButton(UINT(700 + i), -1, "Go", FALSE, TRUE);
        buttons[i]->m_bText = TRUE;
        bar.InsertButtonObject(buttons[i]);
    }
    bar.MoveWindow(0, 0, 300, 30);
    // The regions below are made from the button rectangles, so the layout has to come first.
    bar.LayoutButtons();
    CRect client;
    bar.GetClientRect(client);
    PixelCanvas canvas(client.Width(), -client.Height());
    // Two separate rectangles are joined into one region. Its bounding box still covers the middle
    // button, so a bar that tested the box alone would paint all three.
    HRGN visible = ::CreateRectRgnIndirect(&buttons[0]->Rect());
    HRGN last = ::CreateRectRgnIndirect(&buttons[2]->Rect());
    ::CombineRgn(visible, visible, last, RGN_OR);
    ::SelectClipRgn(canvas.dc(), visible);
    // The clip region is already selected into the canvas context, and the bar sees it through the
    // attached CDC. GDI works with its own copy of the region, so the handles can be deleted
    // later.
    CDC dc;
    dc.Attach(canvas.dc());
    bar.DoPaint(&dc);
    dc.Detach();
    ::DeleteObject(visible);
    ::DeleteObject(last);
    EXPECT_EQ(buttons[0]->painted, 1);
    EXPECT_EQ(buttons[1]->painted, 0) << "outside the visible region";
    EXPECT_EQ(buttons[2]->painted, 1);
    bar.DestroyWindow();
    frame->DestroyWindow();
}

// The class-level switch leaves an unlocked bar's images at their own size
// whatever the window's DPI.
TEST_F(KTToolBarPaintTest, TheNoDpiScalingSwitchKeepsUnlockedImagesUnscaled)
{
    marlevo::testkit::HeadlessDesktop desktop(640, 480, 144);
    KTRebuildGlobalDataForTest();
    {
        ToolbarPicture picture(FALSE);
        ASSERT_TRUE(picture.loaded);
        EXPECT_EQ(picture.bar.DrawImageSize(), CSize(24, 24));
        // The switch takes effect at the next question about the size: the same bar answers 24
        // before it and 16 after, with no reload or new layout.
        KTToolBarClass::SetNoDpiScaling(TRUE);
        EXPECT_EQ(picture.bar.DrawImageSize(), CSize(16, 16)) << "the pane images' own size";
        // The switch belongs to the class and would reach bars of later tests, so it is turned off
        // again.
        KTToolBarClass::SetNoDpiScaling(FALSE);
    }
    marlevo::testkit::HeadlessDesktop standard(640, 480, 96);
    KTRebuildGlobalDataForTest();
}

namespace {

// A button that records what its paint was given and what the look said.
class RecordingPaintButton : public CKTToolbarButton {
public:
    using CKTToolbarButton::CKTToolbarButton;
    void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal, BOOL customizing,
               BOOL highlighted, BOOL drawBorder, BOOL grayDisabledButtons) override
    {
        grayed = grayDisabledButtons;
        // The look's switch is read while the button paints, because the bar changes it for the
        // length of its paint and a look at it afterwards would show the restored value.
        embossed = CKTVisualManager::Current()->m_bEmbossDisabledImages;
        CKTToolbarButton::Paint(dc, rect, images, horizontal, customizing, highlighted, drawBorder,
                                grayDisabledButtons);
    }
    // The value -1 means no paint has been recorded, so a button that was skipped matches no row
    // of the table.
    BOOL grayed = -1, embossed = -1;
};

}  // namespace

// Greying of disabled buttons: the bar's switch, unless the disabled set
// draws them (then only with automatic greying); the look embosses disabled
// images only while the bar has no cold images, and gets its switch back.
TEST_F(KTToolBarPaintTest, GreyingAndEmbossingOfDisabledButtons)
{
    marlevo::testkit::HeadlessDesktop desktop(640, 480, 96);
    ToolbarPicture picture(FALSE);
    ASSERT_TRUE(picture.loaded);
    auto* button = new RecordingPaintButton(900, 0, nullptr, FALSE, TRUE);
    button->SetStyle(CKTToolbarButton::kDisabled);
    // Put in front of the loaded buttons, it stays within the width the bar already has. The bar
    // takes it over, and the layout is done again to give it a rectangle.
    picture.bar.InsertButtonObject(button, 0);
    picture.bar.LayoutButtons();
    CKTToolBarImages& cold = CKTToolBar::SharedImages(CKTToolBar::kCold);
    CKTToolBarImages& disabled = CKTToolBar::SharedImages(CKTToolBar::kDisabled);
    CKTVisualManager* look = CKTVisualManager::Current();
    // The look must emboss by default, or the embossed column of the table would not show that
    // cold images turn it off.
    ASSERT_TRUE(look->m_bEmbossDisabledImages);
    struct Case {
        // Grayed comes out as grayDisabled and (no disabled set or autoGray), embossed as no cold
        // set. In the second row the disabled set is there and autoGray is off, so the button is
        // not greyed; the third row turns autoGray on and it is.
        BOOL grayDisabled, disabledSet, autoGray, coldSet;
        BOOL grayed, embossed;
    } cases[] = {
        {TRUE, FALSE, FALSE, FALSE, TRUE, TRUE},  {TRUE, TRUE, FALSE, FALSE, FALSE, TRUE},
        {TRUE, TRUE, TRUE, FALSE, TRUE, TRUE},    {FALSE, FALSE, TRUE, FALSE, FALSE, TRUE},
        {FALSE, TRUE, TRUE, FALSE, FALSE, TRUE},  {TRUE, FALSE, FALSE, TRUE, TRUE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.grayDisabled << c.disabledSet << c.autoGray << c.coldSet);
        // Both optional sets are emptied first, so a row gets what it names and nothing from the
        // row before.
        cold.Clear();
        disabled.Clear();
        if (c.disabledSet) ASSERT_TRUE(disabled.LoadById(kPaintPaneToolbarImages, MarlevoResources_toolbartests()));
        if (c.coldSet) ASSERT_TRUE(cold.LoadById(kPaintPaneToolbarImages, MarlevoResources_toolbartests()));
        picture.bar.m_bGrayDisabledButtons = c.grayDisabled;
        KTToolBarClass::SetAutoGrayDisabled(c.autoGray);
        const CSize size = picture.ClientSize();
        PixelCanvas canvas(size.cx, -size.cy);
        picture.Paint(canvas);
        EXPECT_EQ(button->grayed, c.grayed);
        EXPECT_EQ(button->embossed, c.embossed);
        EXPECT_TRUE(look->m_bEmbossDisabledImages) << "the look's switch is back after the paint";
    }
    KTToolBarClass::SetAutoGrayDisabled(FALSE);
}

// The normal set follows a new button face: its light and shadow strips
// are built again in the new colour at the next paint.
TEST_F(KTToolBarPaintTest, TheNormalSetTakesANewButtonFace)
{
    marlevo::testkit::HeadlessDesktop desktop(640, 480, 96);
    ToolbarPicture picture(FALSE);
    ASSERT_TRUE(picture.loaded);
    CKTToolBarImages& normal = CKTToolBar::SharedImages(CKTToolBar::kNormal);
    // The strip is built once in the old colour, so that there is something out of date to replace
    // at the next paint.
    ASSERT_TRUE(normal.BuildDerivedBitmap(CKTToolBarImages::kShadowStrip));
    KTGLOBAL_DATA& data = KTGetGlobalData();
    const COLORREF savedFace = data.clrBtnFace;
    EXPECT_EQ(normal.GetFaceColor(), savedFace);
    // Returns the colour of the first fully opaque pixel, searching row by row over the images
    // side by side. Pixels that are partly transparent are passed over because their colour may be
    // blended.
    const auto shadowInk = [&normal]() {
        // The first opaque pixel of the shadow strip.
        HBITMAP shadow = normal.GetDerivedBitmap(CKTToolBarImages::kShadowStrip);
        const CSize cell = normal.GetImageSize();
        for (int y = 0; y < cell.cy; ++y)
            for (int x = 0; x < cell.cx * normal.GetCount(); ++x)
                if (const DWORD pixel = toolbartest::PixelAt(shadow, x, y); (pixel >> 24) == 0xFF)
                    return pixel & 0xFFFFFF;
        // Returned when no opaque pixel is found. It has a nonzero top byte, unlike any masked
        // colour, so it cannot pass for a real one.
        return DWORD(0xDEADBEEF);
    };
    const DWORD before = shadowInk();
    // A change of system colours gives the bar face the new button face too.
    const COLORREF savedBarFace = data.clrBarFace;
    data.clrBtnFace = data.clrBarFace = RGB(0, 120, 240);
    const CSize size = picture.ClientSize();
    PixelCanvas canvas(size.cx, -size.cy);
    picture.Paint(canvas);
    const DWORD after = shadowInk();
    // The global colours are put back as soon as the new strip has been sampled. The checks below
    // use values already taken.
    data.clrBtnFace = savedFace;
    data.clrBarFace = savedBarFace;
    EXPECT_EQ(normal.GetFaceColor(), RGB(0, 120, 240));
    EXPECT_NE(after, before);
    // The face RGB(0, 120, 240) at 67 percent gives green 80 and blue 160, rounded down. Blue is
    // the lowest byte of a pixel, so the value is 160 | 80 << 8 = 0x50A0, with red 0.
    EXPECT_EQ(after, DWORD(240 * 67 / 100 | (120 * 67 / 100) << 8)) << "blue-green-red of two thirds of the face";
}

namespace {

// A look that shadows hot images, in a colour the test chooses.
class CShadowColourLook : public CKTVisualManager {
    // The toolkit makes this look itself from its runtime class, which needs the dynamic-creation
    // macros and a constructor without arguments.
    DECLARE_DYNCREATE(CShadowColourLook)

public:
    CShadowColourLook() { m_bShadowHotImages = TRUE; }
    COLORREF GetFadedImageBaseColor() override { return base; }
    // The test has no pointer to the look the toolkit creates, so the colour is shared by the
    // class and can be changed between paints.
    static COLORREF base;
};
IMPLEMENT_DYNCREATE(CShadowColourLook, CKTVisualManager)
COLORREF CShadowColourLook::base = RGB(0, 0, 0);

}  // namespace

// The bar's look names the colour its image shadows are made from, for its
// paint only; the shadows are made again when the look names another.
TEST_F(KTToolBarPaintTest, TheLookNamesTheColourOfTheImageShadows)
{
    marlevo::testkit::HeadlessDesktop desktop(640, 480, 96);
    // Set before the picture is built, so that the bar is created and painted under this look.
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CShadowColourLook));
    ToolbarPicture picture(FALSE);
    ASSERT_TRUE(picture.loaded);
    CKTToolBarImages& normal = CKTToolBar::SharedImages(CKTToolBar::kNormal);
    // The first colour shows that the look is asked, the second that a strip already built is made
    // again. RGB(240, 60, 0) must give shadows of (160, 40, 0), and RGB(0, 150, 30) gives (0, 100,
    // 20).
    for (COLORREF base : {RGB(0, 150, 30), RGB(240, 60, 0)}) {
        SCOPED_TRACE(base);
        CShadowColourLook::base = base;
        const CSize size = picture.ClientSize();
        PixelCanvas canvas(size.cx, -size.cy);
        picture.Paint(canvas);
        // The handle is fetched after each paint, since a rebuilt strip may have another one.
        HBITMAP shadow = normal.GetDerivedBitmap(CKTToolBarImages::kShadowStrip);
        ASSERT_NE(shadow, nullptr);
        int opaque = 0;
        const CSize cell = normal.GetImageSize();
        for (int y = 0; y < cell.cy; ++y)
            for (int x = 0; x < cell.cx * normal.GetCount(); ++x)
                if (const DWORD pixel = toolbartest::PixelAt(shadow, x, y); (pixel >> 24) == 0xFF) {
                    ++opaque;
                    // A fatal check, so one wrong colour ends the test with one message rather
                    // than one for each pixel.
                    ASSERT_EQ(pixel & 0xFFFFFF, PixelOf(RGB(GetRValue(base) * 67 / 100, GetGValue(base) * 67 / 100,
                                                            GetBValue(base) * 67 / 100)) & 0xFFFFFF);
                }
        // With no opaque pixel the loop would have checked nothing, so the count must be above
        // zero.
        EXPECT_GT(opaque, 0);
    }
    // Takes the test's look out of use as the default before the options are read, and before
    // later tests run.
    CKTVisualManager::SetDefaultManager(nullptr);
    EXPECT_EQ(CKTToolBarImages::LookOptions().shadowBase, CKTToolBarImages::kNoColor) << "the paint's choice only";
}

// The selection frame: only in customise mode (or an Alt customisation),
// only on the unlocked bar that holds the selection, only round a button
// that may be edited.
TEST_F(KTToolBarPaintTest, TheSelectionFrameTable)
{
    marlevo::testkit::HeadlessDesktop desktop(640, 480, 96);
    ToolbarPicture picture(FALSE);
    ASSERT_TRUE(picture.loaded);
    // Protection goes by command ID in a list shared by the buttons, so button 1 cannot be edited
    // while button 0 can.
    CKTToolbarButton::ProtectedCommands().AddTail(picture.bar.GetButton(1)->m_nID);
    struct Case {
        const char* why;
        BOOL customizing, altCustomizing, holdsSelection;
        int selected;
        BOOL framed;
    } cases[] = {
        {"customising, selected here", TRUE, FALSE, TRUE, 0, TRUE},
        {"an Alt customisation", FALSE, TRUE, TRUE, 0, TRUE},
        {"not customising", FALSE, FALSE, TRUE, 0, FALSE},
        {"the selection is on another bar", TRUE, FALSE, FALSE, 0, FALSE},
        {"a protected button takes no selection", TRUE, FALSE, TRUE, 1, FALSE},
        {"beyond the list", TRUE, FALSE, TRUE, 40, FALSE},
    };
    // Stands for another bar that holds the selection. Just its address is compared, so it needs
    // no window.
    CKTToolBar other;
    const DWORD ink = PixelOf(KTGetGlobalData().clrBtnText) & 0xFFFFFF;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        KTToolBarClass::SetCustomizeMode(c.customizing);
        KTToolBarClass::SetAltCustomizing(c.altCustomizing);
        KTToolBarClass::SetCustomizeSelection(c.holdsSelection ? static_cast<CWnd*>(&picture.bar) : &other);
        picture.bar.m_iSelected = c.selected;
        const CSize size = picture.ClientSize();
        PixelCanvas canvas(size.cx, -size.cy);
        picture.Paint(canvas);
        // The index 40 has no button, so the rectangle of button 1 is looked at instead; no frame
        // may show there.
        const CRect rect = picture.bar.GetButton(std::min(c.selected, 1))->Rect();
        const int mid = rect.left + rect.Width() / 2;
        // Four samples must all be ink: the two top rows at mid width, and two pixels stepping in
        // from the bottom left corner. Asking for both lines keeps a one pixel edge or a stray bit
        // of text from passing as the frame.
        const bool framed = canvas.rgb(mid, rect.top) == ink && canvas.rgb(mid, rect.top + 1) == ink &&
                            canvas.rgb(rect.left, rect.bottom - 1) == ink && canvas.rgb(rect.left + 1, rect.bottom - 2) == ink;
        EXPECT_EQ(framed, bool(c.framed));
        // Painting drops a selection past the end of the list: 40 becomes -1.
        if (c.selected >= picture.bar.GetCount()) EXPECT_EQ(picture.bar.m_iSelected, -1);
    }
    // The Alt state, the selection and the protected commands are shared with other bars. The
    // selection points at a bar that ends with this test, so it is cleared here.
    KTToolBarClass::SetAltCustomizing(FALSE);
    KTToolBarClass::SetCustomizeSelection(nullptr);
    CKTToolbarButton::ProtectedCommands().RemoveAll();
}

}  // namespace kt_tool_bar_paint_test
