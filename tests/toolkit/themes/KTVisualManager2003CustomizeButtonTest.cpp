// The gradient look paints a toolbar's customise button with the bar's
// background while the bar paints its non-client area, and as the button's
// fill when the bar hands it over as a button; docked toolbars show their dock
// bar in their top corners, and the right dock area continues the others.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/afxgdi/Dc.h"

#include "PixelDiff.h"
#include "ScriptedUxTheme.h"
#include "ThemeTestSupport.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/afxwin/CWinApp.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTAutoHideButtonLookQueries.h"
#include "toolkit/themes/KTBarLookQueries.h"
#include "toolkit/themes/KTVisualManager2003.h"

namespace kt_visual_manager_2003_customize_button_test {

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;
using themetest::DifferingPixels;

namespace {

constexpr uint32_t kBackground = 0xFF808080u;
constexpr DWORD kAlignTop = 0x2000;

// A toolbar of a run-time class name that answers the look's bar queries.
class FakeBar : public themetest::WindowOfKind, public CKTBarLookQueries {
public:
    // Creates a real window, a child when a parent is given and a popup otherwise. The check is an
    // EXPECT because the ASSERT macros return from the function and cannot be used in a
    // constructor. A parent has to be declared before its bar, so that the bar is destroyed first.
    FakeBar(const char* className, DWORD style, CSize size, CWnd* parent = nullptr, CPoint at = CPoint(0, 0))
        : WindowOfKind(className)
    {
        EXPECT_TRUE(CreateEx(0, "Static", "", (parent != nullptr ? WS_CHILD : WS_POPUP) | style, CRect(at, size),
                             parent, 0));
    }
    ~FakeBar() override { DestroyWindow(); }

    BOOL IsPaintingNonClient() const override { return nonClient; }
    BOOL IsDockedInDockBar() const override { return docked; }
    CRect GetNonClientMargins() const override { return margins; }
    // Hands the button out even when the answer is FALSE, so a test can offer a rectangle that the
    // look has to disregard.
    BOOL GetNonClientCustomizeButton(CKTLookCustomizeButton& out) const override
    {
        out = button;
        return hasButton;
    }
    void SetCustomizeButtonExtra(CSize size) override { extra = size; }

    BOOL nonClient = TRUE, hasButton = TRUE, docked = FALSE;
    CRect margins;
    CKTLookCustomizeButton button;
    // The starting value of -1, -1 means that SetCustomizeButtonExtra was never called, which
    // keeps that apart from a stored size of 0.
    CSize extra{-1, -1};
};

// Paints the bar's background over its client rectangle into the canvas.
void PaintBar(CKTVisualManager2003& look, CWnd* bar, PixelCanvas& canvas, const CRect& client)
{
    DcOf dc(canvas.dc());
    look.FillBarBackground(dc.get(), bar, client, client);
}

// The bar's plain background with its customise button painted over it.
void PaintPlainBarWithButton(CKTVisualManager2003& look, FakeBar& bar, PixelCanvas& canvas, const CRect& client,
                             BOOL horizontal, int state)
{
    // The flag stays off after the call. Callers therefore paint the bar with its button first and
    // build this expected picture afterwards; in the other order both pictures would lack the
    // bar's own button painting.
    bar.nonClient = FALSE;
    PaintBar(look, &bar, canvas, client);
    DcOf dc(canvas.dc());
    look.DrawCustomizeButton(dc.get(), bar.button.rect, horizontal, state, bar.button.customizeCommand,
                             bar.button.hiddenButtons);
}

using KTVisualManager2003CustomizeButtonTest = themetest::ModernColorsTest;

}  // namespace

TEST_F(KTVisualManager2003CustomizeButtonTest, BarBackgroundPaintsTheButtonInItsStateWhilePaintingNonClient)
{
    CKTVisualManager2003 look(TRUE);
    const CRect client(0, 0, 100, 24), rect(82, 0, 96, 24);
    // The expected state follows from the first two columns: either style bit alone gives 1, no
    // bit gives 0, and a highlighted button gives 2 even with a style bit set. The customize and
    // hidden flags do not affect the state and are handed on to the button drawing as they are.
    const struct {
        BOOL highlighted;
        UINT style;
        BOOL customize, hidden;
        int state;
    } cases[] = {
        {FALSE, 0, TRUE, FALSE, 0},
        {FALSE, 0x10000, TRUE, TRUE, 1},
        {FALSE, 0x20000, FALSE, TRUE, 1},
        {TRUE, 0x10000, TRUE, TRUE, 2},
    };
    for (const auto& c : cases) {
        FakeBar bar("CKTToolBar", kAlignTop, client.Size());
        bar.button.rect = rect;
        bar.button.highlighted = c.highlighted;
        bar.button.style = c.style;
        bar.button.customizeCommand = c.customize;
        bar.button.hiddenButtons = c.hidden;
        PixelCanvas actual(100, -24, kBackground), expected(100, -24, kBackground);
        PaintBar(look, &bar, actual, client);
        PaintPlainBarWithButton(look, bar, expected, client, TRUE, c.state);
        SCOPED_TRACE(testing::Message() << c.highlighted << c.style << c.customize << c.hidden);
        EXPECT_EQ(DifferingPixels(actual, expected), 0);
        // The window is 100 wide and the button ends at 96, so 4 columns are stored; the other
        // direction stays 0 for a horizontal bar.
        EXPECT_EQ(bar.extra, CSize(100 - 96, 0)) << "the room up to the window's right edge";
    }
}

TEST_F(KTVisualManager2003CustomizeButtonTest, NoButtonWithoutNonClientPaintingOrOnOtherBars)
{
    CKTVisualManager2003 look(TRUE);
    const CRect client(0, 0, 100, 24);
    // Each row breaks one condition for the button: the bar is not painting its non-client area,
    // it reports no button, the button's rectangle is empty, or the window is of another class.
    const struct {
        const char* className;
        BOOL nonClient, hasButton;
        CRect rect;
    } cases[] = {
        {"CKTToolBar", FALSE, TRUE, CRect(82, 0, 96, 24)},
        {"CKTToolBar", TRUE, FALSE, CRect(82, 0, 96, 24)},  // the last button is no customise button
        {"CKTToolBar", TRUE, TRUE, CRect()},
        {"CKTDropDownToolBar", TRUE, TRUE, CRect(82, 0, 96, 24)},
    };
    for (const auto& c : cases) {
        FakeBar bar(c.className, kAlignTop, client.Size());
        bar.nonClient = c.nonClient;
        bar.hasButton = c.hasButton;
        bar.button.rect = c.rect;
        bar.button.customizeCommand = TRUE;
        PixelCanvas actual(100, -24, kBackground), plain(100, -24, kBackground);
        PaintBar(look, &bar, actual, client);
        // The reference window has the same class name but does not implement CKTBarLookQueries,
        // so the look can learn of no button from it and paints the bare background for that kind
        // of bar.
        themetest::WindowOfKind other(c.className);
        PaintBar(look, &other, plain, client);
        SCOPED_TRACE(testing::Message() << c.className << c.nonClient << c.hasButton);
        EXPECT_EQ(DifferingPixels(actual, plain), 0);
        EXPECT_EQ(bar.extra, CSize(-1, -1)) << "nothing stored";
    }
}

TEST_F(KTVisualManager2003CustomizeButtonTest, VerticalBarStoresTheRoomBelowTheButton)
{
    CKTVisualManager2003 look(TRUE);
    const CRect client(0, 0, 24, 100);
    // Style 0 in place of kAlignTop makes the bar vertical, which is why the expected button is
    // drawn with horizontal FALSE.
    FakeBar bar("CKTToolBar", 0, client.Size());
    // The button ends at row 94 of 100, so the 6 rows below it are stored as the height and the
    // width stays 0.
    bar.button.rect = CRect(0, 80, 24, 94);
    PixelCanvas actual(24, -100, kBackground), expected(24, -100, kBackground);
    PaintBar(look, &bar, actual, client);
    PaintPlainBarWithButton(look, bar, expected, client, FALSE, 0);
    EXPECT_EQ(DifferingPixels(actual, expected), 0);
    EXPECT_EQ(bar.extra, CSize(0, 100 - 94));
}

TEST_F(KTVisualManager2003CustomizeButtonTest, ButtonFillReachesTheWindowEdgeAndHasNoBorder)
{
    CKTVisualManager2003 look(TRUE);
    FakeBar bar("CKTToolBar", kAlignTop, CSize(100, 24));
    // Describes the customise button as a bar hands it over for drawing like its other buttons.
    // The extra of one row is the part by which the fill has to grow beyond the button's
    // rectangle.
    CKTLookButtonState button;
    button.customizeInNonClient = TRUE;
    button.customizeCommand = TRUE;
    button.customizeHidden = TRUE;
    button.bar = &bar;
    button.customizeExtra = CSize(0, 1);
    for (int state : {0, 2}) {
        PixelCanvas actual(100, -24, kBackground), expected(100, -24, kBackground);
        {
            DcOf dc(actual.dc());
            CRect rect(80, 2, 94, 22);
            look.FillButtonInterior(dc.get(), button, rect, state);
            // The border is drawn as well, although the expected picture has none: a single border
            // pixel would show up as a difference.
            look.DrawButtonBorder(dc.get(), button, rect, state);
        }
        {
            DcOf dc(expected.dc());
            // The fill for the button at 80, 2, 94, 22 grows by the extra row above and below, to
            // 1 and 23, and its right side moves from 94 to the window's edge at 100.
            look.DrawCustomizeButton(dc.get(), CRect(80, 1, 100, 23), TRUE, state, TRUE, TRUE);
        }
        EXPECT_EQ(DifferingPixels(actual, expected), 0) << state;
    }
    // Any other button keeps the flat look's fill.
    button.customizeInNonClient = FALSE;
    PixelCanvas flat(100, -24, kBackground), gradient(100, -24, kBackground);
    {
        DcOf dc(flat.dc());
        CRect rect(80, 2, 94, 22);
        // The qualified call bypasses the override and runs the base class's fill on the same
        // object, so both pictures use the same colours and settings.
        look.CKTVisualManagerXP::FillButtonInterior(dc.get(), button, rect, 2);
    }
    {
        DcOf dc(gradient.dc());
        CRect rect(80, 2, 94, 22);
        look.FillButtonInterior(dc.get(), button, rect, 2);
    }
    EXPECT_EQ(DifferingPixels(flat, gradient), 0);
}

TEST_F(KTVisualManager2003CustomizeButtonTest, DockedToolbarPaintingNonClientShowsItsDockBarInTheTopCorners)
{
    CKTVisualManager2003 look(TRUE);
    // The dock bar is the toolbar's parent and the toolbar sits at 30, 8 in it, so pixel 0, 0 of
    // the toolbar lies over pixel 30, 8 of the dock bar. Both are painted into canvases of their
    // own and compared with that offset.
    FakeBar dock("CKTDockBar", kAlignTop, CSize(300, 40));
    FakeBar bar("CKTToolBar", kAlignTop, CSize(100, 24), &dock, CPoint(30, 8));
    bar.docked = TRUE;
    bar.button.rect = CRect(86, 0, 100, 24);
    const CRect client(0, 0, 100, 24);
    PixelCanvas canvas(100, -24, kBackground), behind(300, -40, kBackground);
    PaintBar(look, &bar, canvas, client);
    PaintBar(look, &dock, behind, CRect(0, 0, 300, 40));
    EXPECT_EQ(canvas.pixel(0, 0), behind.pixel(30, 8)) << "the dock bar at the corner";
    // Column 99 - 14 = 85 is the last one left of the button, which starts at 86, and lies over
    // column 30 + 85 = 115 of the dock bar. The dock bar must not show there, as it is not a
    // corner.
    EXPECT_EQ(canvas.pixel(99 - 14, 0) == behind.pixel(30 + 85, 8), false) << "the bar's own gradient";
    EXPECT_NE(canvas.pixel(0, 1), behind.pixel(30, 9)) << "the column starts one pixel down";
    // The shadow line is on the bar's last row, 23, and starts at column 2; column 1 must still be
    // free of it.
    EXPECT_EQ(ColorAt(canvas, 2, 23), look.m_clrToolbarBottomLine) << "the shadow line";
    EXPECT_EQ(ColorAt(canvas, 70, 23), look.m_clrToolbarBottomLine);
    EXPECT_NE(ColorAt(canvas, 1, 23), look.m_clrToolbarBottomLine);

    // Not painting the non-client area: one plain gradient, corners included.
    bar.nonClient = FALSE;
    PixelCanvas plain(100, -24, kBackground);
    PaintBar(look, &bar, plain, client);
    EXPECT_NE(plain.pixel(0, 0), behind.pixel(30, 8));
    EXPECT_NE(ColorAt(plain, 2, 23), look.m_clrToolbarBottomLine);
}

TEST_F(KTVisualManager2003CustomizeButtonTest, DockedToolbarGradientCoversItsNonClientMargins)
{
    CKTVisualManager2003 look(TRUE);
    const CRect client(0, 0, 100, 24);
    FakeBar bar("CKTToolBar", kAlignTop, client.Size());
    bar.nonClient = FALSE;
    // The rectangle holds four widths and not two corners: 6 rows above the client and 6 below.
    bar.margins = CRect(0, 6, 0, 6);
    PixelCanvas loose(100, -24, kBackground), docked(100, -24, kBackground);
    // The margins are already set for this painting too. Only docked differs between the two, so
    // the change in the gradient comes from docking and not from the margins alone.
    PaintBar(look, &bar, loose, client);
    bar.docked = TRUE;
    PaintBar(look, &bar, docked, client);
    // The vertical gradient now runs over 36 rows from 6 above the client: its last row is not yet the end colour.
    EXPECT_NE(loose.pixel(50, 23), docked.pixel(50, 23));
    PixelCanvas expected(100, -24, kBackground);
    {
        DcOf dc(expected.dc());
        // The client's rows 0 to 24 become -6 to 30 with the margins. The canvas shows just the
        // middle 24 of these 36 rows, so the gradient is already under way at its first row.
        CKTDrawManager(*dc.get()).PaintLinearGradient(CRect(0, -6, 100, 30), look.m_clrToolbarGradientDark,
                                                      look.m_clrToolbarGradientLight, TRUE, 25, 0);
    }
    EXPECT_EQ(DifferingPixels(docked, expected), 0);
}

TEST_F(KTVisualManager2003CustomizeButtonTest, RightDockAreaContinuesTheTopOneAtEqualScreenX)
{
    CKTVisualManager2003 look(TRUE);
    // If both colours were equal the dock areas would be flat, and the pixels would match wherever
    // the gradient began.
    ASSERT_NE(look.m_clrDockAreaDark, look.m_clrDockAreaLight);
    themetest::WindowOfKind frame("CKTFrameWnd");
    ASSERT_TRUE(frame.CreateEx(0, "Static", "", WS_POPUP, CRect(100, 100, 500, 400), nullptr, 0));
    CWinThread* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    // The frame serves as the application's main window while the bars are painted. The previous
    // pointer is kept and put back before the frame is destroyed, so that later tests do not find
    // a pointer to a dead window.
    CWnd* previous = app->m_pMainWnd;
    app->m_pMainWnd = &frame;
    const DWORD kAlignRight = 0x4000;
    {
        // The bars are children of the frame, and their block ends before the frame is destroyed,
        // so each one still has its own window to destroy.
        FakeBar top("CKTDockBar", kAlignTop, CSize(400, 30), &frame, CPoint(0, 0));
        FakeBar right("CKTDockBar", kAlignRight, CSize(30, 270), &frame, CPoint(370, 30));
        FakeBar toolBar("CKTToolBar", kAlignRight, CSize(30, 270), &frame, CPoint(370, 30));
        PixelCanvas topCanvas(400, -30, kBackground), rightCanvas(30, -270, kBackground);
        PaintBar(look, &top, topCanvas, CRect(0, 0, 400, 30));
        PaintBar(look, &right, rightCanvas, CRect(0, 0, 30, 270));
        // The right area starts at x = 370 of the frame, so its columns 0, 15 and 29 continue
        // columns 370, 385 and 399 of the top area. The compared rows, 100 and 10, differ on
        // purpose: the colour has to depend on x alone.
        for (int x : {0, 15, 29}) EXPECT_EQ(rightCanvas.pixel(x, 100), topCanvas.pixel(370 + x, 10)) << x;
    }
    app->m_pMainWnd = previous;
    frame.DestroyWindow();
}

TEST_F(KTVisualManager2003CustomizeButtonTest, AutoHideButtonInTheHighlightGradientWhenItsPaneIsActive)
{
    // A window that answers the look's two questions about an auto-hide button from plain fields,
    // so the loops below can try all four combinations.
    class Button : public CWnd, public CKTAutoHideButtonLookQueries {
    public:
        BOOL IsPaneActive() const override { return active; }
        BOOL IsVertical() const override { return vertical; }
        BOOL active = FALSE, vertical = FALSE;
    };
    CKTVisualManager2003 look(TRUE);
    const CRect rect(0, 0, 40, 20);
    for (BOOL active : {FALSE, TRUE}) {
        for (BOOL vertical : {FALSE, TRUE}) {
            Button button;
            button.active = active;
            button.vertical = vertical;
            PixelCanvas actual(40, -20, kBackground), expected(40, -20, kBackground);
            {
                DcOf dc(actual.dc());
                look.FillAutoHideButton(dc.get(), rect, &button);
            }
            {
                DcOf dc(expected.dc());
                // Activity changes the order as well as the pair of colours: an active pane runs
                // from the dark highlight colour to the light one, an inactive one from the light
                // dock area colour to the dark one. The button's vertical answer goes straight
                // into the gradient's direction argument.
                const COLORREF start = active ? look.m_clrHighlightGradientDark : look.m_clrDockAreaLight;
                const COLORREF finish = active ? look.m_clrHighlightGradientLight : look.m_clrDockAreaDark;
                CKTDrawManager(*dc.get()).PaintLinearGradient(rect, start, finish, vertical, 0, 0);
            }
            EXPECT_EQ(DifferingPixels(actual, expected), 0) << active << vertical;
        }
    }
    // In high contrast the button is filled with the plain bar face colour and no gradient. The
    // null button shows that this fill does without the button's answers.
    themetest::UseHighContrast();
    CKTVisualManager2003 basic(TRUE);
    PixelCanvas canvas(40, -20, kBackground);
    DcOf dc(canvas.dc());
    basic.FillAutoHideButton(dc.get(), rect, nullptr);
    EXPECT_EQ(ColorAt(canvas, 20, 10), globalData.clrBarFace);
}

TEST_F(KTVisualManager2003CustomizeButtonTest, DockedToolbarMatchesItsGoldens)
{
    // In both directions the button takes the last 14 pixels of the bar, 106 to 120, and the dock
    // bar leaves room around the toolbar so that its background can show in the corners.
    const struct {
        const char* name;
        DWORD style;
        CSize dock, bar;
        CPoint at;
        CRect button;
    } cases[] = {
        {"horz", kAlignTop, CSize(160, 40), CSize(120, 26), CPoint(10, 6), CRect(106, 0, 120, 26)},
        {"vert", 0, CSize(40, 160), CSize(26, 120), CPoint(6, 10), CRect(0, 106, 26, 120)},
    };
    for (bool scheme : {false, true}) {
        // The theme gets its blue scheme before the look is constructed and, being declared first,
        // outlives it. Without a scheme the pointer stays null and the look is made with no
        // scripted theme.
        std::unique_ptr<ScriptedUxTheme> theme;
        if (scheme) {
            theme = std::make_unique<ScriptedUxTheme>();
            ScriptBlueScheme(*theme);
        }
        CKTVisualManager2003 look(TRUE);
        for (const auto& c : cases) {
            FakeBar dock("CKTDockBar", c.style, c.dock);
            FakeBar bar("CKTToolBar", c.style, c.bar, &dock, c.at);
            bar.docked = TRUE;
            bar.button.rect = c.button;
            bar.button.customizeCommand = TRUE;
            bar.button.hiddenButtons = TRUE;
            PixelCanvas canvas(c.bar.cx, -c.bar.cy, kBackground);
            PaintBar(look, &bar, canvas, CRect(CPoint(0, 0), c.bar));
            // The name joins the scheme and the direction, for example
            // o2003_blue96_docked_toolbar_vert, which makes four images for the two loops.
            // Changing a case's name also changes the file that it is compared with.
            const std::string name = std::string("o2003_") + (scheme ? "blue96" : "none96") + "_docked_toolbar_" + c.name;
            const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/themes/golden/" + name + ".png";
            EXPECT_TRUE(marlevo::testkit::MatchesGolden(*marlevo::gdi::BitmapSurface(canvas.bitmap()), golden, 0, name));
        }
    }
}

}  // namespace kt_visual_manager_2003_customize_button_test
