// The themed dialog's background, read back from the screen: its own brush,
// the look's fill (and the default erase when the look declines), white on
// a light backstage page, the background image tiled and in each corner,
// and the two lines over an unthemed footer. Exact pixels: every fill here
// is a solid colour.
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/dialogs/dialog/DialogTestKit.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"

using namespace dlgtest;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

// These colours all differ, so a single pixel tells which of the painting paths produced it.
constexpr COLORREF kLookFill = RGB(40, 90, 200);
constexpr COLORREF kOwnBrush = RGB(20, 140, 60);
constexpr COLORREF kImage = RGB(230, 30, 30);
constexpr int kImageSide = 10;
constexpr COLORREF kBackstagePage = RGB(250, 240, 200);
constexpr COLORREF kBackstageBand = RGB(90, 20, 120);
constexpr int kBandHeight = 12;
constexpr COLORREF kFooterFill = RGB(200, 210, 90);

// A look that fills dialogs with its own colour, or declines.
class FillingLook : public CKTVisualManager {
    DECLARE_DYNCREATE(FillingLook)
public:
    // Static because the manager is given a run-time class, not an object, so the tests hold no
    // instance on which to set it.
    static bool s_decline;
    BOOL FillDialogBackground(CDC* dc, CWnd*, CRect rect) override
    {
        // Returning FALSE before painting leaves the background to the dialog's default erase.
        if (s_decline) return FALSE;
        dc->FillSolidRect(rect, kLookFill);
        return TRUE;
    }
    void FillBackstagePageBackground(CDC* dc, CWnd*, CRect rect) override { dc->FillSolidRect(rect, kBackstagePage); }
    void FillDialogBottomArea(CDC* dc, CWnd*, CRect rect) override { dc->FillSolidRect(rect, kFooterFill); }
    COLORREF FillRibbonBackstageArea(CDC* dc, CRect rect) override
    {
        dc->FillSolidRect(rect, kBackstageBand);
        return RGB(0, 0, 0);
    }
};

// A backstage page with a band at its top and its own image drawing.
class BackstagePage : public TemplateDialog {
public:
    using TemplateDialog::TemplateDialog;
    // The counter and the last rectangle let a test check that the drawing override ran and where
    // it was told to draw.
    int imageDraws = 0;
    CRect drawnIn;

protected:
    int GetBackstageBandHeight() const override { return kBandHeight; }
    void DrawBackstageImage(CDC* dc, const CRect& rect) override
    {
        ++imageDraws;
        drawnIn = rect;
        dc->FillSolidRect(rect, kImage);
    }
};
bool FillingLook::s_decline = false;
IMPLEMENT_DYNCREATE(FillingLook, CKTVisualManager)

HBITMAP SolidBitmap(COLORREF color)
{
    // The bitmap is made compatible with the screen DC because a new memory DC holds a monochrome
    // bitmap, and one compatible with that could not keep the colour.
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kImageSide, kImageSide);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    const RECT all{0, 0, kImageSide, kImageSide};
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    // The bitmap was deselected before its DC was deleted, so it can be selected into another DC.
    // It is not released here; the handle passes to the caller.
    return bitmap;
}

// Makes FillingLook the default look around each test, and a headless desktop supplies the pixels
// that are read back. The tests create a dialog, call Show and then compare pixels, in that order,
// since ClientPixel reads whatever is on the screen at that moment.
class EraseTest : public ::testing::Test {
protected:
    void SetUp() override { CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(FillingLook)); }
    void TearDown() override
    {
        // The flag outlives the fixture, so a test that ends early while declining would otherwise
        // affect the next one.
        FillingLook::s_decline = false;
        CKTVisualManager::SetDefaultManager(nullptr);
    }
    // Shows the dialog and reads a client pixel (negative: from the far edge).
    static COLORREF ClientPixel(TemplateDialog& dialog, int x, int y)
    {
        CRect client;
        dialog.GetClientRect(client);
        // In a client area 300 wide, x of -3 becomes 297, and -1 is the last column. Client
        // coordinates are then turned into screen ones, which the desktop reads.
        CPoint point(x >= 0 ? x : client.right + x, y >= 0 ? y : client.bottom + y);
        dialog.ClientToScreen(&point);
        return HeadlessDesktop::Pixel(point.x, point.y);
    }
    static void Show(TemplateDialog& dialog)
    {
        dialog.ShowWindow(SW_SHOW);
        // RDW_UPDATENOW makes the erase and paint happen before the call returns; the pump then
        // handles the messages still waiting.
        dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        PumpUntilIdle();
    }

    // As a member it exists before SetUp runs and outlasts TearDown, so the desktop is there while
    // the look is set and removed.
    HeadlessDesktop desktop{640, 480};
};

TEST_F(EraseTest, EachBackgroundPathPaintsItsColour)
{
    // The default erase colour is measured from an unthemed dialog rather than assumed. The dialog
    // is destroyed before the cases run, so it cannot cover the ones being read.
    TemplateDialog plain(MakeTemplate({}));
    ASSERT_TRUE(plain.Make());
    Show(plain);
    const COLORREF defaultErase = ClientPixel(plain, 5, 5);
    plain.DestroyWindow();

    enum Setup { kBrush, kThemed, kThemedDeclined, kLightPage, kUnthemed };
    struct Case {
        Setup setup;
        COLORREF expected;
        const char* why;
    } const cases[] = {
        {kBrush, kOwnBrush, "the dialog's own brush, themed or not"},
        {kThemed, kLookFill, "themed: the look fills"},
        {kThemedDeclined, defaultErase, "a look that declines leaves it to the default erase"},
        {kLightPage, RGB(255, 255, 255), "a light backstage page is white"},
        {kUnthemed, defaultErase, "unthemed: the default erase"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Assigned on each pass, so the declining case does not carry over into the ones after it.
        FillingLook::s_decline = c.setup == kThemedDeclined;
        TemplateDialog dialog(MakeTemplate({}));
        // The brush case also turns the themed look on, which shows that the dialog's own brush
        // takes precedence over the look's fill.
        if (c.setup != kUnthemed) dialog.EnableThemedLook(TRUE, FALSE);
        if (c.setup == kBrush) dialog.SetBackgroundColor(kOwnBrush, FALSE);
        ASSERT_TRUE(dialog.Make());
        // Set after creation but before Show, so the redraw that is measured already sees the
        // flag.
        if (c.setup == kLightPage) dialog.Impl().m_bLightBackstagePage = TRUE;
        Show(dialog);
        EXPECT_EQ(ClientPixel(dialog, 5, 5), c.expected);
        // The second probe, near the opposite corner, shows that the fill reaches across the
        // client area and not just its start.
        EXPECT_EQ(ClientPixel(dialog, -3, -3), c.expected);
    }
}

TEST_F(EraseTest, TheBackgroundImageIsTiledOrPlacedInItsCorner)
{
    // The image is 10 pixels square and the corner probes lie within 2 pixels of the edges, so
    // each falls inside an image placed in that corner. The middle lies far outside such an image
    // and is covered when tiling.
    struct Case {
        int location;
        bool topLeft, topRight, bottomLeft, bottomRight, middle;
    } const cases[] = {
        {CKTDlgImpl::BACKGR_TILE, true, true, true, true, true},
        {CKTDlgImpl::BACKGR_TOPLEFT, true, false, false, false, false},
        {CKTDlgImpl::BACKGR_TOPRIGHT, false, true, false, false, false},
        {CKTDlgImpl::BACKGR_BOTTOMLEFT, false, false, true, false, false},
        {CKTDlgImpl::BACKGR_BOTTOMRIGHT, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        TemplateDialog dialog(MakeTemplate({}));
        dialog.EnableThemedLook(TRUE, FALSE);
        dialog.SetBackgroundImage(SolidBitmap(kImage), c.location);
        ASSERT_TRUE(dialog.Make());
        Show(dialog);
        CRect client;
        dialog.GetClientRect(client);
        // Says whether the image colour is at a point, so the same five probes serve each
        // placement and are compared with the flags of the case.
        auto at = [&](int x, int y) { return ClientPixel(dialog, x, y) == kImage; };
        EXPECT_EQ(at(1, 1), c.topLeft);
        EXPECT_EQ(at(-2, 1), c.topRight);
        EXPECT_EQ(at(1, -2), c.bottomLeft);
        EXPECT_EQ(at(-2, -2), c.bottomRight);
        EXPECT_EQ(at(client.Width() / 2, client.Height() / 2), c.middle);
        // Tiling hides the look's fill, so the check for it applies to the corner placements.
        if (c.location != CKTDlgImpl::BACKGR_TILE) {
            EXPECT_EQ(ClientPixel(dialog, client.Width() / 2, client.Height() / 2), kLookFill) << "the look under it";
        }
    }
}

TEST_F(EraseTest, AnUnthemedFooterHasADarkAndALightLine)
{
    enum : UINT { kToggle = 11, kMore = 12 };
    TemplateDialog dialog(MakeTemplate({
        {"Button", kToggle, BS_AUTOCHECKBOX, {5, 5, 60, 12}, "More"},
        {"Edit", kMore, WS_BORDER, {5, 100, 60, 12}},
    }));
    ASSERT_TRUE(dialog.Make());
    CList<UINT, UINT> more;
    more.AddTail(kMore);
    // Called after Make, when the controls named by these ids exist as windows. The arguments 30
    // and 24 return in the height check below: 16 + 24 + 30 = 70 pixels.
    dialog.SetExpandableArea(more, kToggle, 30, 24, "", "");
    Show(dialog);
    const CRect footer = dialog.GetFooterRect();
    ASSERT_FALSE(footer.IsRectEmpty());
    CRect client;
    dialog.GetClientRect(client);
    EXPECT_EQ(footer.Height(), 2 * 8 + 24 + 30) << "the band, the footer and the expanded height at 96 DPI";
    EXPECT_EQ(footer.bottom, client.bottom);
    const int x = footer.left + footer.Width() / 3;
    // The dark line is the footer's first row and the light one the row right below it. Both are
    // derived from the current button face colour, so the check does not depend on a fixed system
    // colour.
    EXPECT_EQ(ClientPixel(dialog, x, footer.top), CKTDrawManager::DarkenColor(globalData.clrBtnFace, 0.1, FALSE));
    EXPECT_EQ(ClientPixel(dialog, x, footer.top + 1), CKTDrawManager::LightenColor(globalData.clrBtnFace, 0.1, FALSE));
    // No redraw is needed, because GetFooterRect already answers with an empty rectangle once the
    // flag is off.
    dialog.m_bDrawFooter = FALSE;
    EXPECT_TRUE(dialog.GetFooterRect().IsRectEmpty());
}

TEST_F(EraseTest, AThemedFooterIsTheLooksBandAndFollowsTheExpandedState)
{
    enum : UINT { kToggle = 11, kMore = 12 };
    TemplateDialog dialog(MakeTemplate({
        {"Button", kToggle, BS_AUTOCHECKBOX, {5, 5, 60, 12}, "More"},
        {"Edit", kMore, WS_BORDER, {5, 100, 60, 12}},
    }));
    dialog.EnableThemedLook(TRUE, FALSE);
    ASSERT_TRUE(dialog.Make());
    CList<UINT, UINT> more;
    more.AddTail(kMore);
    dialog.SetExpandableArea(more, kToggle, 30, 24, "", "");
    Show(dialog);
    CRect footer = dialog.GetFooterRect();
    // Column 3 keeps clear of the controls, which start 5 dialog units from the left. Probing two
    // rows below and two rows above the footer's top edge places the border between the two fills.
    EXPECT_EQ(ClientPixel(dialog, 3, footer.top + 2), kFooterFill);
    EXPECT_EQ(ClientPixel(dialog, 3, footer.top - 2), kLookFill) << "the look's dialog fill above it";
    dialog.Expand(FALSE);
    Show(dialog);
    // The rectangle is a copy and has to be fetched again after collapsing. The height drops from
    // 70 to 40 pixels, and the fill must follow the new top edge.
    footer = dialog.GetFooterRect();
    EXPECT_EQ(footer.Height(), 2 * 8 + 24) << "collapsed: without the expanded height";
    EXPECT_EQ(ClientPixel(dialog, 3, footer.top + 2), kFooterFill);
}

TEST_F(EraseTest, ABackstagePageIsFilledByTheLookWithItsBandAndImage)
{
    BackstagePage page(MakeTemplate({}));
    page.EnableThemedLook(TRUE, FALSE);
    // Backstage mode and the image rectangle are set before the window is created, so the first
    // paint already uses them.
    page.SetBackstageMode();
    page.m_rectBackstageImage = CRect(40, 40, 60, 60);
    ASSERT_TRUE(page.Make());
    Show(page);
    // The band covers rows 0 to 11, so row 11 is its last one and row 13 is already part of the
    // page.
    EXPECT_EQ(ClientPixel(page, 5, kBandHeight - 1), kBackstageBand) << "the band at the top";
    EXPECT_EQ(ClientPixel(page, 5, kBandHeight + 1), kBackstagePage) << "the look's backstage page";
    EXPECT_EQ(ClientPixel(page, -3, -3), kBackstagePage);
    // A lower bound, since showing and redrawing may paint the page more than once.
    EXPECT_GE(page.imageDraws, 1) << "no image set: the page draws its own";
    EXPECT_EQ(page.drawnIn, CRect(40, 40, 60, 60));
    // The point 50,50 is the centre of the image rectangle, so it proves that the drawing reached
    // the screen on top of the page fill.
    EXPECT_EQ(ClientPixel(page, 50, 50), kImage);
}

}  // namespace
