/*
 * Measures and paints buttons of an Outlook-style pane on a headless desktop, then checks the
 * resulting rectangles and pixels. The size and badge tests ask the laid-out button for its
 * geometry. The painting tests render a pane into a canvas and search it for known colours, or
 * render it twice with one state changed and compare the two. Each test builds its own panes, but
 * badges live in the shared command manager and have to be taken off again.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/panes/OutlookFixtures.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/panes/KTOutlookBarPane.h"
#include "toolkit/panes/KTOutlookButton.h"
#include "toolkit/toolbars/KTCommandManager.h"

namespace kt_outlook_button_test {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using outlooktest::PaneHost;

namespace {

// BoundsOf compares exactly, so this must be the very colour the button image is drawn with.
constexpr COLORREF kRed = RGB(200, 40, 40);

class KTOutlookButtonTest : public ::testing::Test {
protected:
    // As a fixture member the desktop exists before a test body runs and outlives the hosts and
    // canvases that the body creates as locals.
    HeadlessDesktop desktop{640, 480};
};

// The index must name an existing button of this class, because the result is cast and
// dereferenced unchecked.
CKTOutlookButton& ButtonOf(PaneHost& host, int index) { return *static_cast<CKTOutlookButton*>(host.pane->GetButton(index)); }

// Right and bottom are exclusive: a single match at (5, 7) gives {5, 7, 6, 8}. With no match the
// result stays inverted, its left and top at the canvas size and its right and bottom at 0.
RECT BoundsOf(const PixelCanvas& canvas, COLORREF colour)
{
    RECT bounds{canvas.width(), canvas.height(), 0, 0};
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.rgb(x, y) == PixelOf(colour)) {
                bounds.left = std::min<LONG>(bounds.left, x);
                bounds.top = std::min<LONG>(bounds.top, y);
                bounds.right = std::max<LONG>(bounds.right, x + 1);
                bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
            }
    return bounds;
}

// Takes full-width rows from top up to but not including bottom, so two results are equal only
// when every pixel in the band is.
std::vector<uint32_t> Rows(const PixelCanvas& canvas, int top, int bottom)
{
    std::vector<uint32_t> pixels;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < canvas.width(); ++x) pixels.push_back(canvas.rgb(x, y));
    return pixels;
}

// Differs from the plain pane only in this one answer, so a change in badge position comes from it
// alone.
class SheetPane : public CKTOutlookBarPane {
public:
    BOOL IsSheetNavigationPane() const override { return TRUE; }
};

}  // namespace

TEST_F(KTOutlookButtonTest, SizeFollowsTheLabelAndTheFullWidthOption)
{
    struct Case {
        const char* why;
        const char* label;
        int option;
        BOOL fits;
        int lines;
    } cases[] = {
        {"a short label: one line, centred", "Inbox", 0, TRUE, 1},
        {"a label wider than the pane wraps at its words", "Sent items of the last week", 0, TRUE, 2},
        {"one word wider than the pane cannot wrap: it does not fit", "Wwwwwwwwwwwwwwwwwwwwwwww", 0, FALSE, 1},
        {"full width takes Scale(5) off the label's room", "Inbox", 1, TRUE, 1},
    };
    PaneHost host(90, 400);
    CClientDC dc(host.pane);
    // The line height has to be measured in the font the labels use, or the expected heights below
    // would not match.
    dc.SelectObject(&KTGetGlobalUtils().GetRegularFont(host.pane->GetSafeHwnd()));
    const int lineHeight = dc.GetTextExtent(CString("Ag")).cy;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Emptying the pane puts each case's button at index 0.
        host.pane->RemoveAllButtons();
        host.pane->SetTriStateOption(c.option);
        host.pane->InsertImageButton(-1, c.label, 1);
        host.pane->LayoutButtons();
        CKTOutlookButton& button = ButtonOf(host, 0);
        EXPECT_EQ(button.IsLabelFits(), c.fits);
        // Height: the label's lines, the image height (0: no image list yet) and 10.
        EXPECT_EQ(button.Rect().Height(), c.lines * lineHeight + host.pane->PaneImageSize().cy + 10);
        // In the 90-pixel pane a button stays at least one pixel narrower than the pane, and only
        // the full-width option may use all 90.
        EXPECT_LE(button.Rect().Width(), c.option == 1 ? 90 : 89);
    }
}

TEST_F(KTOutlookButtonTest, APressedButtonMovesItsImageNotItsLabel)
{
    PaneHost host(120, 200);
    host.AddButtons(1);
    // The highlight is on for both paintings, which leaves the pressed style as their only
    // difference.
    host.pane->m_iHighlighted = 0;
    const CRect rect = host.ButtonRect(0);
    PixelCanvas normal(120, -200), pressed(120, -200);
    host.Paint(normal);
    host.pane->SetButtonStyle(0, CKTToolbarButton::kPressed);
    host.Paint(pressed);
    const RECT before = BoundsOf(normal, kRed), after = BoundsOf(pressed, kRed);
    EXPECT_EQ(after.left, before.left + 1);
    EXPECT_EQ(after.top, before.top + 1);
    // Comparing starts 42 pixels below the button's top: 5, the 32-pixel image, 2, and 3 more to
    // keep clear of the image that moved.
    const int labelTop = rect.top + 5 + 32 + 2 + 3;
    EXPECT_EQ(Rows(normal, labelTop, rect.bottom), Rows(pressed, labelTop, rect.bottom));
}

TEST_F(KTOutlookButtonTest, FullWidthLightsTheRowOtherwiseAFrameAroundTheImage)
{
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        PaneHost host(120, 200);
        host.AddButtons(1);
        host.pane->SetTriStateOption(option);
        const CRect rect = host.ButtonRect(0);
        PixelCanvas plain(120, -200), hot(120, -200);
        host.Paint(plain);
        host.pane->m_iHighlighted = 0;
        host.Paint(hot);
        // The first pixel the highlight changes, level with the image: the
        // row's edge with the option, the 2-pixel frame round the image without.
        const int y = rect.top + 5 + 16;
        // The image's left edge is taken as 8 pixels left of its first red pixel, measured before
        // any highlight is painted.
        const int imageLeft = BoundsOf(plain, kRed).left - 8;
        int first = -1;
        for (int x = 0; x < 120 && first < 0; ++x)
            if (plain.rgb(x, y) != hot.rgb(x, y)) first = x;
        if (option == 1)
            EXPECT_LT(first, rect.left + 5);
        else
            EXPECT_EQ(first, imageLeft - 2);
    }
}

TEST_F(KTOutlookButtonTest, ADisabledLabelOverABackgroundImageIsGrey)
{
    PaneHost host(120, 200);
    host.AddButtons(1);
    host.pane->SetButtonStyle(0, CKTToolbarButton::kDisabled);
    const CRect rect = host.ButtonRect(0);
    const int labelTop = rect.top + 5 + 32 + 2;
    // Created before the background is set by its resource id, and kept alive until the painting
    // is done.
    outlooktest::PaneResources resources;
    host.pane->SetBackgroundImage(IDB_PANES_BACK_BITMAP);
    // Without a background the test would go on to examine an ordinary pane, so it stops here.
    ASSERT_TRUE(host.pane->HasBackgroundImage());
    PixelCanvas with(120, -200);
    host.Paint(with);
    int grey = 0;
    for (int y = labelTop; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) grey += with.rgb(x, y) == PixelOf(KTGetGlobalData().clrGrayText);
    // Only a handful of exact grey pixels is required, because the number a label fills depends on
    // its glyphs.
    EXPECT_GT(grey, 5);
}

TEST_F(KTOutlookButtonTest, TheSheetPaneBadgeSitsAtTheImageRect)
{
    // Declared before the host that receives its address, so it is destroyed after that host.
    SheetPane sheet;
    PaneHost sheetHost(120, 200, &sheet);
    sheetHost.AddButtons(1);
    PaneHost plainHost(120, 200);
    plainHost.AddButtons(1);
    // The badge belongs to command 1000 and not to a button, so one call serves the first button
    // of both panes.
    TheCommandManager()->SetBadge(1000, 3);
    const CRect image = ButtonOf(sheetHost, 0).GetImageRect();
    ASSERT_FALSE(image.IsRectEmpty());
    // The image rectangle is the 32-pixel image plus 4, so 36 wide.
    EXPECT_EQ(image.Width(), 32 + 4);
    EXPECT_EQ(image.top, sheetHost.ButtonRect(0).top + 2);
    const CRect sheetBadge = ButtonOf(sheetHost, 0).GetBadgeRect();
    EXPECT_EQ(sheetBadge.right, image.right);
    EXPECT_EQ(sheetBadge.top, image.top);
    // An ordinary pane puts the badge in the top right corner of the whole button, not of the
    // image.
    const CRect plainBadge = ButtonOf(plainHost, 0).GetBadgeRect();
    EXPECT_EQ(plainBadge.right, plainHost.ButtonRect(0).right);
    EXPECT_EQ(plainBadge.top, plainHost.ButtonRect(0).top);
    // The command manager is shared, and a badge left in it would show up in later tests.
    TheCommandManager()->RemoveBadge(1000);
}

}  // namespace kt_outlook_button_test
