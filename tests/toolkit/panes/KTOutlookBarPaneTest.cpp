/*
 * Drives a pane window on a headless desktop and checks how it scrolls, places and paints its
 * buttons, and how it answers dragged buttons and a context menu. A PaneHost sets the client size
 * and fills the column; the tests then act by direct calls, simulated mouse and wheel input, or
 * messages. Results are read back as the first visible index, the scroll offset, button rectangles
 * and painted pixels. Index, offset and rectangles have to agree: scrolling on by whole buttons
 * raises the first two and moves the rectangles up by the offset.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>

#include "platform/afxole/COleDataObject.h"
#include "platform/afxole/COleDataSource.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/panes/OutlookFixtures.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/panes/KTOutlookBarPane.h"
#include "toolkit/panes/KTOutlookButton.h"
#include "toolkit/toolbars/KTButtonMenuCommands.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace kt_outlook_bar_pane_test {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using outlooktest::PaneHost;

namespace {

// The desktop is a member, so it exists before a test body builds its PaneHost and is still there
// when that host is destroyed.
class KTOutlookBarPaneTest : public ::testing::Test {
protected:
    HeadlessDesktop desktop{640, 480};
};

// The handle is tested first because an arrow may have no window yet. IsWindowVisible also answers
// FALSE when a parent is hidden, so the host has to be showing for the positive checks to hold.
BOOL Visible(CKTButton& button) { return button.GetSafeHwnd() != nullptr && button.IsWindowVisible(); }

CPoint ScreenCentre(CWnd& window)
{
    CRect rect;
    window.GetWindowRect(rect);
    return rect.CenterPoint();
}

// The kinds of button a drag can carry.
enum class Dragged { Outlook, Plain, Menu, Nothing };

// Drag data holding a button of the kind with command 0x500 and text "Go".
void OfferButton(Dragged kind, COleDataSource& source)
{
    CKTOutlookButton outlook;
    outlook.m_nID = 0x500;
    outlook.m_strText = "Go";
    CKTToolbarButton plain(0x500, 0, "Go", FALSE, TRUE);
    CKTToolbarMenuButton menu(0x500, nullptr, 0, "Go");
    switch (kind) {
    case Dragged::Outlook: ASSERT_TRUE(outlook.ExportToOleData(source)); break;
    case Dragged::Plain: ASSERT_TRUE(plain.ExportToOleData(source)); break;
    case Dragged::Menu: ASSERT_TRUE(menu.ExportToOleData(source)); break;
    case Dragged::Nothing: break;
    }
}

// The data object a drop target is handed for the source.
void Receive(COleDataSource& source, COleDataObject& data)
{
    // FALSE turns auto-release off: the data object does not own the interface, so the source has
    // to outlive it. The callers declare the source first, so it is destroyed last.
    data.Attach(reinterpret_cast<LPDATAOBJECT>(source.GetInterface(&IID_IDataObject)), FALSE);
}

// The centre of the child in the pane's client coordinates.
CPoint ClientCentre(CWnd& pane, CWnd& child)
{
    CRect rect;
    child.GetWindowRect(rect);
    // GetWindowRect answers in screen coordinates, while OnDragOver is given client coordinates;
    // without this step the point would depend on where the host stands on the desktop.
    pane.ScreenToClient(rect);
    return rect.CenterPoint();
}

}  // namespace

TEST_F(KTOutlookBarPaneTest, ScrollButtonsFollowWhatTheColumnHides)
{
    PaneHost host(120, 400);
    host.AddButtons(5);
    // The later sizes are multiples of this measured height, so the test does not depend on the
    // font or image size behind it.
    const int buttonHeight = host.ButtonRect(0).Height();
    ASSERT_GT(buttonHeight, 32);
    // All fit: neither arrow.
    EXPECT_FALSE(host.pane->CanScrollDown());
    EXPECT_FALSE(Visible(host.pane->ScrollUpButton()));
    EXPECT_FALSE(Visible(host.pane->ScrollDownButton()));
    // The last button cut: scroll-down only.
    host.Resize(120, 5 * buttonHeight - 4);
    // The client is 4 pixels short of five buttons: at a height of 40 it is 196 for a column of
    // 200. Those few hidden pixels are enough to allow scrolling down.
    EXPECT_TRUE(host.pane->CanScrollDown());
    EXPECT_FALSE(Visible(host.pane->ScrollUpButton()));
    EXPECT_TRUE(Visible(host.pane->ScrollDownButton()));
    // Two buttons forward: both arrows, the column moved by two buttons.
    host.Resize(120, 2 * buttonHeight);
    host.pane->ScrollForwardStep();
    host.pane->ScrollForwardStep();
    EXPECT_EQ(host.pane->GetFirstVisible(), 2);
    // With buttons 40 high the two steps give an offset of 80, and button 2, laid out at 80,
    // appears at 80 - 80 = 0.
    EXPECT_EQ(host.pane->GetScrollOffset(), 2 * buttonHeight);
    EXPECT_EQ(host.ButtonRect(2).top, 0);
    EXPECT_TRUE(Visible(host.pane->ScrollUpButton()));
    // Enlarged until everything fits: back at the top, the up arrow gone.
    host.Resize(120, 400);
    // Nobody scrolls back here: the resize alone has to bring the offset from two button heights
    // down to 0, or the column would leave a gap at the bottom.
    EXPECT_EQ(host.pane->GetScrollOffset(), 0);
    EXPECT_EQ(host.pane->GetFirstVisible(), 0);
    EXPECT_EQ(host.ButtonRect(0).top, 0);
    EXPECT_FALSE(Visible(host.pane->ScrollUpButton()));
}

TEST_F(KTOutlookBarPaneTest, ScrollByReportsWhatItCannotApply)
{
    // The four buttons must exceed the 100-pixel client by at least 30, or the second row below
    // could not be applied in full.
    PaneHost host(120, 100);
    host.AddButtons(4);
    const int step = host.ButtonRect(0).Height();
    // A positive delta lowers the offset and a negative one raises it. The overscroll is the part
    // left over, with the sign of the delta: at offset 30 a delta of 50 uses 30 to reach 0 and
    // reports 20.
    struct Case {
        const char* why;
        int offsetBefore;
        int delta;
        int overscroll;
        int offsetAfter;
    } cases[] = {
        {"wheel forward (towards the top) at offset 0: nothing to move", 0, 120, 120, 0},
        {"backward moves the column down into what is hidden", 0, -30, 0, 30},
        {"forward by more than the offset clamps at 0", 30, 50, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        int over = 0;
        // Moves to the row's starting offset: from 0 to 30 the delta is 0 - 30 = -30. As the rows
        // stand, each one starts where the one before ends, so this acts only after a row has gone
        // wrong or when rows are added or reordered.
        if (host.pane->GetScrollOffset() != c.offsetBefore) host.pane->ScrollBy(host.pane->GetScrollOffset() - c.offsetBefore, over);
        ASSERT_EQ(host.pane->GetScrollOffset(), c.offsetBefore);
        host.pane->ScrollBy(c.delta, over);
        EXPECT_EQ(over, c.overscroll);
        EXPECT_EQ(host.pane->GetScrollOffset(), c.offsetAfter);
    }
    // Nothing hidden below: a backward delta is all overscroll.
    PaneHost roomy(120, 4 * step + 50);
    roomy.AddButtons(4);
    int over = 0;
    // The client is 50 pixels taller than the column, so the offset has no room to grow and the
    // whole delta comes back, still negative.
    roomy.pane->ScrollBy(-120, over);
    EXPECT_EQ(over, -120);
    EXPECT_EQ(roomy.pane->GetScrollOffset(), 0);
}

TEST_F(KTOutlookBarPaneTest, TheWheelScrollsByButtonHeightsPerNotch)
{
    PaneHost host(120, 100);
    host.AddButtons(6);
    host.pane->SetFocus();  // the wheel goes to the focus window
    outlooktest::Wheel(ScreenCentre(*host.pane), -120);
    // A delta of 120 is one wheel notch. Turned towards the user it raises the offset by one
    // default button height, not by 120 pixels.
    EXPECT_EQ(host.pane->GetScrollOffset(), CKTToolBar::GetDefaultButtonSize().cy);
    outlooktest::Wheel(ScreenCentre(*host.pane), 240);
    // Two notches forward ask for two button heights, but only one is scrolled, so the offset has
    // to stop at 0 instead of going negative.
    EXPECT_EQ(host.pane->GetScrollOffset(), 0);
}

TEST_F(KTOutlookBarPaneTest, ANarrowClientHidesBothArrows)
{
    PaneHost host(120, 60);
    host.AddButtons(4);
    // One step away from the top leaves buttons hidden on both sides, so both arrows are there to
    // be hidden by the narrow width.
    host.pane->ScrollForwardStep();
    ASSERT_TRUE(Visible(host.pane->ScrollUpButton()));
    ASSERT_TRUE(Visible(host.pane->ScrollDownButton()));
    CRect arrow;
    host.pane->ScrollDownButton().GetWindowRect(arrow);
    // One pixel too narrow at 96 DPI: an arrow 16 wide would need 21 and gets 20.
    host.Resize(arrow.Width() + 4, 60);  // Scale(5) more than the arrow is needed
    // There is still something to scroll to, which shows that the width hides the arrows and not a
    // column that fits.
    EXPECT_TRUE(host.pane->CanScrollDown());
    EXPECT_FALSE(Visible(host.pane->ScrollUpButton()));
    EXPECT_FALSE(Visible(host.pane->ScrollDownButton()));
}

// A dialog asks its children about their gestures: the pane keeps its panning.
TEST_F(KTOutlookBarPaneTest, TheGestureQueryIsAnsweredSoTheOwnPanningStays)
{
    PaneHost host(120, 200);
    // Default processing would answer an unhandled message with 0, so TRUE can only come from a
    // handler.
    EXPECT_EQ(host.pane->SendMessage(VIVI_ONGETGESTURECONFIG, 0, 0), TRUE);
}

TEST_F(KTOutlookBarPaneTest, HoldingScrollDownScrollsAtOnceThenEvery200ms)
{
    // Low enough to show about one button, so that the last of the five, index 4, can become the
    // first visible one.
    PaneHost host(120, 60);
    host.AddButtons(5);
    ASSERT_TRUE(Visible(host.pane->ScrollDownButton()));
    const CPoint arrow = ScreenCentre(host.pane->ScrollDownButton());
    // 190 ms held: the press scrolled once, no timer step yet.
    outlooktest::HoldLeft(arrow, 190);
    // The press itself moved the column from 0 to 1; the first timer step would be due at 200 ms.
    EXPECT_EQ(host.pane->GetFirstVisible(), 1);
    HeadlessDesktop::AdvanceTime(1000);  // no double click
    // 450 ms held: the press and two timer steps.
    outlooktest::HoldLeft(arrow, 450);
    // Starting from 1, the press gives 2 and the steps at 200 and 400 ms give 3 and 4.
    EXPECT_EQ(host.pane->GetFirstVisible(), 4);
    HeadlessDesktop::AdvanceTime(1000);
    // Held long past the end: the last button stays, timer 2 stopped itself.
    outlooktest::HoldLeft(ScreenCentre(host.pane->ScrollDownButton()), 2000);
    EXPECT_EQ(host.pane->GetFirstVisible(), 4);
    // KillTimer fails for a timer that does not exist, so FALSE proves that the pane had already
    // removed it.
    EXPECT_FALSE(::KillTimer(host.pane->GetSafeHwnd(), CKTOutlookBarPane::kScrollDownTimer));
}

TEST_F(KTOutlookBarPaneTest, PageScrollingMovesByAClientHeightOfButtons)
{
    PaneHost host(120, 100);
    host.AddButtons(8);
    const int step = host.ButtonRect(0).Height();
    // Two whole buttons and 5 spare pixels: a page is counted in buttons that fit completely, so
    // it is two buttons here.
    host.Resize(120, 2 * step + 5);
    host.pane->ScrollForwardPage();
    EXPECT_EQ(host.pane->GetFirstVisible(), 2);
    // From here a click on an arrow moves a page instead of one button, taking the first visible
    // index from 2 to 4 rather than to 3.
    host.pane->SetPageScrolling(TRUE);
    outlooktest::ClickLeft(ScreenCentre(host.pane->ScrollDownButton()));
    EXPECT_EQ(host.pane->GetFirstVisible(), 4);
    host.pane->ScrollBackPage();
    EXPECT_EQ(host.pane->GetFirstVisible(), 2);
}

TEST_F(KTOutlookBarPaneTest, OwnImageListModeIsFixedByTheFirstButton)
{
    // Declared before the host that is given its address, so it is destroyed after the host.
    CKTOutlookBarPane pane;
    PaneHost host(120, 200, &pane);
    host.pane->SetOwnImageListMode(FALSE);
    host.AddButtons(1, CSize(24, 24));
    EXPECT_FALSE(host.pane->IsOwnImageListMode());
    // The pane already has a button, so this request must have no effect; before the first button
    // the same call decides the mode.
    host.pane->SetOwnImageListMode(TRUE);
    EXPECT_FALSE(host.pane->IsOwnImageListMode());
    // The addresses are compared, not the contents: without its own list the pane has to use the
    // very list that panes share.
    EXPECT_EQ(&host.pane->PaneImages(), &CKTOutlookBarPane::SharedPaneImages());
}

TEST_F(KTOutlookBarPaneTest, FullWidthButtonsSpanTheClientOthersAreCentred)
{
    PaneHost host(200, 300);
    host.AddButtons(2);
    const CRect centred = host.ButtonRect(0);
    EXPECT_LT(centred.Width(), 199);
    // The centring works with a width one less than the client: a button 59 wide starts at (200 -
    // 1 - 59) / 2 = 70.
    EXPECT_EQ(centred.left, (200 - 1 - centred.Width()) / 2);
    // Option 1 is what switches this pane to full-width buttons. They then cover all 200 pixels,
    // without the one pixel left out when centring.
    host.pane->SetTriStateOption(1);
    EXPECT_EQ(host.ButtonRect(0).left, 0);
    EXPECT_EQ(host.ButtonRect(0).right, 200);
    EXPECT_EQ(host.ButtonRect(1).top, host.ButtonRect(0).bottom);  // no gap
}

}  // namespace kt_outlook_bar_pane_test

namespace kt_outlook_bar_pane_test {

TEST_F(KTOutlookBarPaneTest, IconsAreRenderedWithAlphaOrOnMagenta)
{
    PaneHost host(120, 300);
    // The test owns both icon handles and destroys them only after the pane has been painted and
    // sampled.
    HICON opaque = outlooktest::MakeSquareIcon(CSize(24, 24), RGB(0, 90, 200), FALSE);
    HICON translucent = outlooktest::MakeSquareIcon(CSize(24, 24), RGB(0, 90, 200), TRUE);
    ASSERT_TRUE(host.pane->AddIconButton(opaque, "Opaque", 1));
    ASSERT_TRUE(host.pane->AddIconButton(translucent, "Alpha", 2, -1, TRUE));
    // The size follows the icons that were added, and both icons share one list although only the
    // second is added with the alpha flag.
    EXPECT_EQ(host.pane->PaneImageSize(), CSize(24, 24));
    EXPECT_EQ(host.pane->PaneImages().GetCount(), 2);
    // Both show their square on the pane's background, never magenta.
    PixelCanvas canvas(120, -300);
    host.Paint(canvas);
    // Magenta is the mask colour behind an icon rendered without alpha. A single such pixel would
    // mean that the mask was not applied when drawing.
    EXPECT_EQ(canvas.count(PixelOf(RGB(255, 0, 255))), 0);
    const CRect first = host.ButtonRect(0), second = host.ButtonRect(1);
    // The middle of the image: 5 pixels from the top edge of the button to the image, then half of
    // its 24 pixels.
    const CPoint firstSquare(first.CenterPoint().x, first.top + 5 + 12), secondSquare(second.CenterPoint().x, second.top + 5 + 12);
    EXPECT_EQ(canvas.rgb(firstSquare.x, firstSquare.y), PixelOf(RGB(0, 90, 200)));
    const uint32_t blended = canvas.rgb(secondSquare.x, secondSquare.y);
    EXPECT_NE(blended, PixelOf(RGB(0, 90, 200)));  // half transparent over the background
    EXPECT_LT(blended & 0xFF, 0xF0u);              // but blue shows
    ::DestroyIcon(opaque);
    ::DestroyIcon(translucent);
}

TEST_F(KTOutlookBarPaneTest, BackgroundImagesTileAndAMissingPngFallsBackToTheBitmap)
{
    // Has to come before the host so that the image resources remain available for as long as the
    // pane exists.
    outlooktest::PaneResources resources;
    PaneHost host(100, 60);
    struct Case {
        const char* why;
        UINT id;
        COLORREF corner;
    } cases[] = {
        {"a PNG resource", IDB_PANES_BACK_PNG, RGB(200, 230, 200)},
        {"no PNG of that id: the bitmap", IDB_PANES_BACK_BITMAP, RGB(230, 220, 190)},
    };
    // Both rows use the same pane, so the second one also shows that a new image replaces the one
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        host.pane->SetBackgroundImage(c.id);
        ASSERT_EQ(host.pane->GetBackgroundImageId(), c.id);
        // The translucent highlight needs more than 256 colours; at 8 bits per pixel or less it
        // has to stay off even with an image set.
        EXPECT_EQ(host.pane->IsTranslucentHighlight(), KTGetGlobalData().nBitsPerPixel > 8);
        PixelCanvas canvas(100, -60);
        host.Paint(canvas);
        // Tiled every 16 pixels from the top-left corner: the same 8 x 8 checker everywhere.
        for (const CPoint at : {CPoint(0, 0), CPoint(16, 16), CPoint(96, 48), CPoint(32, 0)})
            EXPECT_EQ(canvas.rgb(at.x, at.y), PixelOf(c.corner)) << at.x << "," << at.y;
        // Both points lie 8 pixels right of a tile's corner, since 24 = 16 + 8 and 16 = 16 + 0, so
        // they show the same pixel of the image.
        EXPECT_EQ(canvas.rgb(8, 0), canvas.rgb(24, 16));
    }
    host.pane->SetBackgroundImage(9999);  // neither kind: no background
    // The bitmap from the last row was still set, so an id that cannot be loaded must also clear
    // the previous image.
    EXPECT_FALSE(host.pane->HasBackgroundImage());
}

TEST_F(KTOutlookBarPaneTest, GoldenScrolledAndFullWidthOverAnImage)
{
    outlooktest::PaneResources resources;
    {
        PaneHost host(110, 150);
        host.AddButtons(5);
        host.pane->ScrollForwardStep();
        // Set directly, so that the highlight is in the picture without a mouse position that
        // could change it.
        host.pane->m_iHighlighted = 2;
        PixelCanvas canvas(110, -150);
        host.Paint(canvas);
        // The arrows are windows of their own: painted where they sit.
        for (CKTButton* arrow : {&host.pane->ScrollUpButton(), &host.pane->ScrollDownButton()}) {
            CRect rect;
            arrow->GetWindowRect(rect);
            host.pane->ScreenToClient(rect);
            CDC dc;
            dc.Attach(canvas.dc());
            // Moving the origin lets the arrow draw itself at (0, 0) as in its own window and
            // still land at its place in the pane.
            dc.SetViewportOrg(rect.left, rect.top);
            arrow->OnDraw(&dc, CRect(CPoint(0, 0), rect.Size()), 0);
            dc.SetViewportOrg(0, 0);
            // The canvas owns this device context. Without Detach the CDC destructor would delete
            // it, and the second arrow and the comparison would have nothing to work with.
            dc.Detach();
        }
        EXPECT_TRUE(outlooktest::MatchesPanesGolden(canvas, "pane_scrolled_96"));
    }
    {
        PaneHost host(110, 150);
        host.AddButtons(2);
        // Full width, a tiled image and a highlight are combined, because the highlight is drawn
        // differently over an image.
        host.pane->SetTriStateOption(1);
        host.pane->SetBackgroundImage(IDB_PANES_BACK_PNG);
        host.pane->m_iHighlighted = 0;
        PixelCanvas canvas(110, -150);
        host.Paint(canvas);
        EXPECT_TRUE(outlooktest::MatchesPanesGolden(canvas, "pane_full_width_image_96"));
    }
}

// While the bars are customised, a pane button dragged over an arrow
// scrolls the column one button that way; nothing is ever taken, and other
// buttons or places scroll nothing.
TEST_F(KTOutlookBarPaneTest, APaneButtonDraggedOverAnArrowScrollsOneButton)
{
    PaneHost host(120, 60);
    host.AddButtons(5);
    enum class Over { Up, Down, Button };
    // The loop starts each row with button 2 first, so 3 means one step forward, 1 one step back,
    // and 2 no movement.
    const struct {
        const char* what;
        Dragged kind;
        Over over;
        int first;
    } rows[] = {
        {"pane button over the down arrow: forward", Dragged::Outlook, Over::Down, 3},
        {"pane button over the up arrow: back", Dragged::Outlook, Over::Up, 1},
        {"pane button over a button: nothing", Dragged::Outlook, Over::Button, 2},
        {"toolbar button over the down arrow: nothing", Dragged::Plain, Over::Down, 2},
        {"menu button over the up arrow: nothing", Dragged::Menu, Over::Up, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        while (host.pane->GetFirstVisible() < 2) host.pane->ScrollForwardStep();
        while (host.pane->GetFirstVisible() > 2) host.pane->ScrollBackStep();
        // Both arrows have to be showing at the start, or a row expecting no movement could pass
        // just because there was no arrow to hit.
        ASSERT_TRUE(Visible(host.pane->ScrollUpButton()));
        ASSERT_TRUE(Visible(host.pane->ScrollDownButton()));
        CPoint point = host.ButtonRect(2).CenterPoint();
        // Close to the left edge instead of the centre, so that the point is on the button and not
        // on an arrow.
        point.x = host.ButtonRect(2).left + 2;
        if (row.over == Over::Up) point = ClientCentre(*host.pane, host.pane->ScrollUpButton());
        if (row.over == Over::Down) point = ClientCentre(*host.pane, host.pane->ScrollDownButton());
        COleDataSource source;
        OfferButton(row.kind, source);
        COleDataObject data;
        Receive(source, data);
        // Scrolling is a side effect of the drag passing over: the answer is no drop even in the
        // rows where the column moves.
        EXPECT_EQ(host.pane->OnDragOver(&data, 0, point), DROPEFFECT_NONE);
        EXPECT_EQ(host.pane->GetFirstVisible(), row.first);
    }
}

// A button dropped on a pane is kept only when it is a pane button.
TEST_F(KTOutlookBarPaneTest, OnlyPaneButtonsAreMadeFromDroppedData)
{
    PaneHost host(120, 200);
    const struct {
        const char* what;
        Dragged kind;
        bool kept;
    } rows[] = {
        {"pane button", Dragged::Outlook, true},
        {"toolbar button", Dragged::Plain, false},
        {"menu button", Dragged::Menu, false},
        {"no button in the data", Dragged::Nothing, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        COleDataSource source;
        OfferButton(row.kind, source);
        COleDataObject data;
        Receive(source, data);
        // The caller owns the button that is made, so it is held in a unique_ptr; data of another
        // kind gives null.
        std::unique_ptr<CKTToolbarButton> made(host.pane->CreateDroppedButton(data));
        // An ASSERT because the lines below use the button: a null where one was expected must end
        // the test here.
        ASSERT_EQ(made != nullptr, row.kept);
        if (!row.kept) continue;
        EXPECT_NE(dynamic_cast<CKTOutlookButton*>(made.get()), nullptr);
        // The command and text were set in OfferButton and could only get here through the data
        // object.
        EXPECT_EQ(made->m_nID, 0x500u);
        EXPECT_STREQ(made->m_strText.GetString(), "Go");
    }
}

// A pane button can only be deleted while the bars are customised: every
// other item of its menu is greyed; outside customise mode none is.
TEST_F(KTOutlookBarPaneTest, TheCustomiseMenuOfAPaneButtonOffersOnlyDelete)
{
    PaneHost host(120, 200);
    host.AddButtons(1);
    const struct {
        UINT command;
        const char* text;
        bool greyed;
    } items[] = {
        {KTButtonMenu::kResetToDefault, "&Reset to Default", true},
        {KTButtonMenu::kCopyButtonImage, "&Copy Button Image", true},
        {KTButtonMenu::kDelete, "&Delete", false},
        {KTButtonMenu::kButtonAppearance, "&Button Appearance...", true},
        {KTButtonMenu::kImage, "&Image", true},
        {KTButtonMenu::kText, "&Text", true},
        {KTButtonMenu::kImageAndText, "Image &and Text", true},
        {KTButtonMenu::kStartGroup, "&Start Group", true},
    };
    for (const bool customising : {true, false}) {
        SCOPED_TRACE(customising ? "customising" : "not customising");
        // A new menu for each mode, so that items greyed in the first pass cannot carry over into
        // the second.
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        for (const auto& item : items) menu.AppendMenu(MF_STRING, item.command, item.text);
        KTToolBarClass::SetCustomizeMode(customising);
        EXPECT_TRUE(host.pane->PrepareButtonContextMenu(host.pane->GetButton(0), &menu));
        // The mode is shared by all toolbars, so it is reset before the checks. The call in
        // between uses EXPECT and not ASSERT, so a failure there cannot skip the reset.
        KTToolBarClass::SetCustomizeMode(FALSE);
        for (const auto& item : items) {
            SCOPED_TRACE(item.text);
            const bool greyed = (menu.GetMenuState(item.command, MF_BYCOMMAND) & MF_GRAYED) != 0;
            // When not customising, the expected value is false for all the items, whatever their
            // row says.
            EXPECT_EQ(greyed, customising && item.greyed);
        }
    }
}

}  // namespace kt_outlook_bar_pane_test
