// Smart-docking markers as they show: the style's bitmaps and their shapes
// (colour-keyed in style 1, hit only on their opaque pixels), the frame in
// the highlight colour, the central group's diamond and markers, and the
// alpha styles blending with what lies below (dimmer unless under the
// cursor).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "DockingFixture.h"
#include "FloatingFixture.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Layered.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTSDCentralGroup.h"
#include "toolkit/docking/KTSmartDockingDraw.h"
#include "toolkit/docking/KTSmartDockingManager.h"
#include "toolkit/docking/KTSmartDockingMarker.h"
#include "toolkit/docking/KTSmartDockingParams.h"
#include "toolkit/themes/KTVisualManager.h"

namespace dockingtest {
namespace {

using marlevo::testkit::HeadlessDesktop;
using Marker = CKTSmartDockingMarker;

// The arrow's colour in the style-1 bitmaps. The re-tinting test also uses it as the colour to
// replace, so it must match the bitmap exactly.
constexpr COLORREF kArrow = RGB(47, 103, 190);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Sets up smart docking with fresh parameters, a current look and a frame, and puts the shared
// docking state back afterwards. Its helpers show a marker or a group at a fixed screen position,
// so tests can read single pixels relative to the window's corner.
class MarkerTest : public DockingTest {
protected:
    void SetUp() override
    {
        DockingTest::SetUp();
        CKTSmartDockingParams::Reset();
        savedMode = CKTDockManager::GetDockingMode();
        CKTDockManager::SetDockingMode(kDockModeSmart);
        // The base look draws the markers (whatever test ran before).
        if (CKTVisualManager::CurrentOrNull() == nullptr) look = std::make_unique<CKTVisualManager>();
        frame = MakeFrame(CRect(0, 0, 640, 480));
        marlevo::testkit::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The parameters and the docking mode are shared by the whole process, so custom images,
        // colours or a style set by one test would leak into the next. The saved mode goes back
        // last because the call before it sets smart mode.
        CKTSmartDockingParams::Reset();
        CKTDockManager::SetDockingMode(kDockModeSmart, 0);  // the look's style again
        CKTDockManager::SetDockingMode(savedMode);
        DockingTest::TearDown();
    }
    // A side marker shown with its top-left corner at (100, 100).
    void ShowAt100(Marker& marker)
    {
        // Read before the marker covers the spot. Tests also use this value as the background of
        // other pixels in the marker, which works only while the frame is one plain colour there.
        below = HeadlessDesktop::Pixel(100, 100);
        ::SetWindowPos(marker.GetWindowHandle(), HWND_TOPMOST, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        marker.Show(TRUE);
        ::UpdateWindow(marker.GetWindowHandle());
        marlevo::testkit::PumpUntilIdle();
    }
    static COLORREF At(CPoint origin, int x, int y) { return HeadlessDesktop::Pixel(origin.x + x, origin.y + y); }
    // The central group shown with its top-left corner at (200, 150).
    CPoint ShowGroup(CKTSDCentralGroup& group, int middle)
    {
        CRect window;
        ::GetWindowRect(group.GetWindowHandle(), &window);
        below = HeadlessDesktop::Pixel(202, 152);
        // The rectangle has exactly the group's own size, so centring the group in it puts its
        // corner at (200, 150). A nonzero middle switches the centre marker on.
        group.AdjustPos(CRect(CPoint(200, 150), window.Size()), middle);
        group.Show(TRUE);
        group.Redraw();
        marlevo::testkit::PumpUntilIdle();
        return CPoint(200, 150);
    }

    TestFrame* frame = nullptr;
    COLORREF below = 0;
    DWORD savedMode = 0;
    // Filled only when no look was current at SetUp, and then the fixture owns that look. A test
    // that destroys the current look must release this pointer first, or the look would be deleted
    // twice.
    std::unique_ptr<CKTVisualManager> look;
};

::testing::AssertionResult Near(COLORREF actual, COLORREF expected)
{
    // The channel that differs most decides. (100, 50, 20) is near (102, 50, 19) with a difference
    // of 2, while a red of 103 would already fail.
    const int d = std::max({std::abs(GetRValue(actual) - GetRValue(expected)),
                            std::abs(GetGValue(actual) - GetGValue(expected)),
                            std::abs(GetBValue(actual) - GetBValue(expected))});
    if (d <= 2) return ::testing::AssertionSuccess();
    // A COLORREF holds blue in its high byte, so the printed hex reads as blue, green, red.
    return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
}

// What a source pixel of an opaque colour gives at a constant alpha over a background.
COLORREF Blend(COLORREF source, COLORREF background, int alpha)
{
    // Integer division drops the fraction: 255 over 100 at alpha 192 gives (48960 + 6300) / 255 =
    // 216. Results are compared through Near because another rounding may differ by one.
    auto mix = [alpha](int s, int b) { return (s * alpha + b * (255 - alpha)) / 255; };
    return RGB(mix(GetRValue(source), GetRValue(background)), mix(GetGValue(source), GetGValue(background)),
               mix(GetBValue(source), GetBValue(background)));
}

// A look that names its marker styles: the studio answer (3 or 4 for the
// studio looks' own alpha styles) and the office answer (2 on a display fit
// for alpha images).
class StyledLook : public CKTVisualManager {
public:
    // Callers construct a look without keeping the pointer. They count on construction to make it
    // the current one and on DestroyCurrent to delete it.
    StyledLook(int studio, int office) : m_studio(studio), m_office(office) {}
    // BOOL is an int, and the style number 3 or 4 travels through it. Turning the value into a
    // plain TRUE or FALSE would lose which studio style is meant.
    BOOL IsSmartDockingThemed() override { return m_studio; }
    int GetSmartDockingTheme() override { return m_office; }

private:
    int m_studio;
    int m_office;
};

TEST_F(MarkerTest, WithoutAStyleOfItsOwnTheApplicationGetsTheLooksStyle)
{
    // The rows show an order of precedence: a studio answer of 3 or 4 comes first, then an office
    // answer of 2 if the display has enough colours and no high contrast, and otherwise style 1.
    // In the last row the studio's 4 gives way at 8 bits and the office answer 1 counts.
    struct Case {
        const char* why;
        int studio, office, depth;
        BOOL highContrast;
        int style;
    } cases[] = {
        {"the base look: keyed images", 1, 1, 32, FALSE, 1},
        {"an office look on a colour display: alpha images", 1, 2, 32, FALSE, 2},
        {"an office look on 256 colours: keyed images", 1, 2, 8, FALSE, 1},
        {"an office look in high contrast: keyed images", 1, 2, 32, TRUE, 1},
        {"the studio 2010 look", 3, 2, 32, FALSE, 3},
        {"the studio 2012 look", 4, 2, 32, FALSE, 4},
        {"the studio 2012 look on 256 colours: as the office look", 4, 1, 8, FALSE, 1},
    };
    const int depth = globalData.nBitsPerPixel;
    const BOOL contrast = globalData.bIsBlackHighContrast;
    (void)look.release();  // the current look goes with the first change below
    for (const Case& c : cases) {
        CKTVisualManager::DestroyCurrent();
        new StyledLook(c.studio, c.office);
        globalData.nBitsPerPixel = c.depth;
        globalData.bIsBlackHighContrast = c.highContrast;
        // EXPECT rather than ASSERT, because an early return would skip the lines that restore the
        // colour depth and contrast for later tests.
        EXPECT_EQ(CKTSmartDockingParams::Get().MarkerStyle(), c.style) << c.why;
    }
    globalData.nBitsPerPixel = depth;
    globalData.bIsBlackHighContrast = contrast;
    CKTVisualManager::DestroyCurrent();
    // The style set here is 2 while the look below answers 4, so the result tells which of them
    // was asked first.
    CKTDockManager::SetDockingMode(kDockModeSmart, 2);
    new StyledLook(4, 2);
    EXPECT_EQ(CKTSmartDockingParams::Get().MarkerStyle(), 2) << "the style the application set comes first";
    CKTVisualManager::DestroyCurrent();
}

TEST_F(MarkerTest, TheStyleTellsWhichImagesAreUsed)
{
    CKTSmartDockingParams& params = CKTSmartDockingParams::Get();
    EXPECT_EQ(params.MarkerStyle(), 1) << "every look here draws style 1";
    CKTDockManager::SetDockingMode(kDockModeSmart, 3);
    EXPECT_EQ(params.MarkerStyle(), 3) << "as smart mode was set";
    // One custom image is enough to turn the style to 0, even over the style 3 just set with the
    // docking mode. The number is never loaded here; it only has to be nonzero.
    params.customImages[CKTSmartDockingParams::kLeft] = 1234;
    EXPECT_EQ(params.MarkerStyle(), 0) << "the application's own images";
    EXPECT_FALSE(params.IsAlphaMode(1));
    EXPECT_TRUE(params.IsAlphaMode(2));
    params.alphaMarkers = TRUE;
    EXPECT_TRUE(params.IsAlphaMode(1));
    // An id of 0 means there is no such image. Style 1 has none for the highlighted state, since
    // only its frame changes colour, and style 0 has no defaults because the application supplies
    // the images.
    struct Case {
        int style, kind;
        BOOL hot;
        UINT id;
    } cases[] = {{1, CKTSmartDockingParams::kLeft, FALSE, 17035}, {1, CKTSmartDockingParams::kTop, FALSE, 17033},
                 {1, CKTSmartDockingParams::kCentre, FALSE, 17036}, {1, CKTSmartDockingParams::kLeft, TRUE, 0},
                 {2, CKTSmartDockingParams::kRight, TRUE, 17134}, {3, CKTSmartDockingParams::kBottom, FALSE, 17142},
                 {4, CKTSmartDockingParams::kCentre, FALSE, 17291}, {0, CKTSmartDockingParams::kLeft, FALSE, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CKTSmartDockingParams::DefaultImageId(c.style, c.kind, c.hot), c.id) << c.style << " " << c.kind;
}

TEST_F(MarkerTest, StyleOneSideMarkersShowTheirKeyedBitmapFramedAndHitOnlyOnTheTile)
{
    // The tile is 29 pixels wide, so 14 is its middle. The arrow pixels lie five to either side of
    // it, at 9 or 19, along the direction of the marker; the shading pixel is one pixel in from
    // the top or left edge.
    struct Case {
        int type;
        CPoint arrow;    // a pixel of the arrow
        CPoint shading;  // a pixel of the outer shading line
    } cases[] = {{Marker::kLeft, CPoint(9, 14), CPoint(14, 1)},
                 {Marker::kRight, CPoint(19, 14), CPoint(14, 1)},
                 {Marker::kTop, CPoint(14, 9), CPoint(1, 14)},
                 {Marker::kBottom, CPoint(14, 19), CPoint(1, 14)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Marker marker;
        ASSERT_TRUE(marker.Create(c.type, frame));
        EXPECT_EQ(marker.GetSize(), CSize(29, 29));
        EXPECT_TRUE(marker.HasDefaultImages());
        ASSERT_TRUE(marker.IsLayered());
        COLORREF key = 0;
        BYTE alpha = 0;
        DWORD flags = 0;
        // This call succeeds only for a window set up with SetLayeredWindowAttributes. One fed by
        // UpdateLayeredWindow would fail here, so success already shows that the marker is keyed
        // rather than blended per pixel.
        ASSERT_TRUE(::GetLayeredWindowAttributes(marker.GetWindowHandle(), &key, &alpha, &flags));
        EXPECT_EQ(key, RGB(255, 0, 255));
        EXPECT_EQ(flags & LWA_COLORKEY, LWA_COLORKEY);
        ShowAt100(marker);
        const CPoint o(100, 100);
        EXPECT_EQ(At(o, 0, 0), below) << "the rounded corner is keyed out";
        EXPECT_EQ(At(o, 0, 14), Marker::FrameColour());
        EXPECT_EQ(At(o, c.shading.x, c.shading.y), KTSmartDockingDraw::kShadeOuter);
        EXPECT_EQ(At(o, c.arrow.x, c.arrow.y), kArrow);
        EXPECT_FALSE(marker.IsPtIn(o)) << "the corner is not the marker";
        EXPECT_TRUE(marker.IsPtIn(CPoint(o.x, o.y + 14)));
        EXPECT_TRUE(marker.IsPtIn(CPoint(o.x + 14, o.y + 14)));
        // The tile covers columns 0 to 28, so column 29 is the first one outside.
        EXPECT_FALSE(marker.IsPtIn(CPoint(o.x + 29, o.y + 14)));
        marker.Highlight(TRUE);
        marlevo::testkit::PumpUntilIdle();
        EXPECT_EQ(At(o, 0, 14), Marker::kHighlightFrame);
        EXPECT_EQ(At(o, 0, 0), below) << "the frame stays within the tile's shape";
        marker.Show(FALSE);
        EXPECT_FALSE(marker.IsPtIn(CPoint(o.x + 14, o.y + 14))) << "a hidden marker is never hit";
    }
}

TEST_F(MarkerTest, TheStyleOneCentralGroupIsADiamondWithFiveMarkers)
{
    CKTSDCentralGroup group;
    ASSERT_TRUE(group.Create(frame));
    CRect window;
    ::GetWindowRect(group.GetWindowHandle(), &window);
    EXPECT_EQ(window.Size(), CSize(88, 88)) << "the size the style-1 images ask for";
    EXPECT_EQ(CKTSmartDockingParams::Get().centralGroupMargin, 9);
    // The right and bottom markers start at 59 and end at 59 + 29 = 88, the group's edge. The
    // centre covers 29 to 57, which leaves a single free column and row at 58.
    struct Case {
        int type;
        CPoint at;
    } cases[] = {{Marker::kCentralLeft, CPoint(0, 29)}, {Marker::kCentralRight, CPoint(59, 29)},
                 {Marker::kCentralTop, CPoint(29, 0)}, {Marker::kCentralBottom, CPoint(29, 59)},
                 {Marker::kCentre, CPoint(29, 29)}};
    for (const Case& c : cases) EXPECT_EQ(group.GetMarker(c.type)->GetRect().TopLeft(), c.at) << c.type;

    const CPoint o = ShowGroup(group, 1);
    EXPECT_EQ(At(o, 2, 2), below) << "outside the diamond the group is keyed out";
    COLORREF face = 0, shadow = 0;
    CKTVisualManager::CurrentOrNull()->GetSmartDockingCentralGroupColors(face, shadow);
    // Point (27, 27) belongs to no marker: it is above the left one, which starts at row 29, and
    // left of the top one, which starts at column 29. Only the group's own background can show
    // there.
    EXPECT_EQ(At(o, 27, 27), face) << "the diamond between the markers";
    EXPECT_EQ(At(o, 29 + 14, 29 + 14), kWhite) << "the centre marker's tile";
    // The centre marker is hit on its tile, not on its keyed corner.
    CKTSDCentralGroupMarker* centre = group.GetMarker(Marker::kCentre);
    EXPECT_TRUE(centre->IsPtIn(CPoint(o.x + 43, o.y + 43)));
    EXPECT_FALSE(centre->IsPtIn(CPoint(o.x + 29, o.y + 29)));
    // Switched off, it is neither drawn nor hit.
    group.AdjustPos(CRect(o, window.Size()), 0);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(At(o, 29 + 14, 29 + 14), face);
    // The pixel above checks what AdjustPos alone does to the drawing. The hit check follows only
    // after the marker itself is disabled as well.
    group.EnableMarker(Marker::kCentre, FALSE, TRUE);
    EXPECT_FALSE(centre->IsPtIn(CPoint(o.x + 43, o.y + 43)));
}

TEST_F(MarkerTest, GoldenStyleOneGroupWithTheCentreHighlightedAndASideMarker)
{
    CKTSDCentralGroup group;
    ASSERT_TRUE(group.Create(frame));
    const CPoint o = ShowGroup(group, 1);
    // The markers are highlighted directly, without a manager, which is why two in the group can
    // be lit at once for the picture.
    group.GetMarker(Marker::kCentre)->Highlight(TRUE);
    group.GetMarker(Marker::kCentralLeft)->Highlight(TRUE);
    Marker left;
    ASSERT_TRUE(left.Create(Marker::kLeft, frame));
    ::SetWindowPos(left.GetWindowHandle(), HWND_TOPMOST, o.x + 100, o.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    left.Show(TRUE);
    left.Highlight(TRUE);
    marlevo::testkit::PumpUntilIdle();
    // The side marker starts 100 pixels to the right of the group's corner and is 29 wide, so it
    // ends at 129 and a width of 130 takes in both windows.
    marlevo::testkit::PixelCanvas canvas(130, -88);
    CopyScreen(CRect(o, CSize(130, 88)), canvas);
    EXPECT_TRUE(MatchesDockingGolden(canvas, "smart_markers_style1"));
}

TEST_F(MarkerTest, InAlphaModeAMarkerIsDimmedUnlessUnderTheCursor)
{
    CKTSmartDockingParams::Get().alphaMarkers = TRUE;
    Marker marker;
    ASSERT_TRUE(marker.Create(Marker::kLeft, frame));
    ASSERT_TRUE(marker.IsAlphaMode());
    ShowAt100(marker);
    const CPoint o(100, 100);
    // Column 3 is on the white tile beside the arrow. Dimmed, it mixes with the background and is
    // compared with a tolerance; highlighted, nothing shows through and it must be exactly white.
    EXPECT_TRUE(Near(At(o, 3, 14), Blend(kWhite, below, Marker::kDimAlpha))) << "192 of 255";
    EXPECT_EQ(At(o, 0, 0), below) << "clear pixels stay clear";
    marker.Highlight(TRUE);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(At(o, 3, 14), kWhite) << "fully opaque under the cursor";
    EXPECT_TRUE(marker.IsPtIn(CPoint(o.x + 14, o.y + 14)));
    EXPECT_FALSE(marker.IsPtIn(o));
}

TEST_F(MarkerTest, StyleTwoMarkersSwapToTheirHighlightedImages)
{
    CKTDockManager::SetDockingMode(kDockModeSmart, 2);
    Marker marker;
    ASSERT_TRUE(marker.Create(Marker::kTop, frame));
    EXPECT_EQ(marker.GetStyle(), 2);
    EXPECT_EQ(marker.GetSize(), CSize(36, 36));
    ShowAt100(marker);
    const CPoint o(100, 100);
    const COLORREF dim = At(o, 4, 18);
    marker.Highlight(TRUE);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(At(o, 4, 18), RGB(0xdd, 0xe8, 0xfb)) << "the highlighted tile, opaque";
    EXPECT_NE(dim, At(o, 4, 18));
    // Two alphas multiply here, the image's own 0xe6 and the dimming: 230 * 192 / 255 = 173. The
    // tile is therefore fainter than in the style-1 alpha test.
    EXPECT_TRUE(Near(dim, Blend(RGB(0xfb, 0xfc, 0xfe), below, 0xe6 * Marker::kDimAlpha / 255)));

    CKTSDCentralGroup group;
    ASSERT_TRUE(group.Create(frame));
    CRect window;
    ::GetWindowRect(group.GetWindowHandle(), &window);
    EXPECT_EQ(window.Size(), CSize(110, 110)) << "the style's background";
    // With 36-pixel tiles the right marker ends at 74 + 36 = 110, the group's edge, and (110 - 36)
    // / 2 = 37 centres it vertically.
    EXPECT_EQ(group.GetMarker(Marker::kCentralRight)->GetRect().TopLeft(), CPoint(74, 37));
}

TEST(SmartDockingMarkerDpi, StyleOneImagesFollowTheDpi)
{
    CSize size;
    {
        // The 144 DPI desktop lives only in this block, so it is gone before the 96 DPI one is
        // made. The global data is rebuilt after each desktop, because it would otherwise keep the
        // values of the previous one.
        marlevo::testkit::HeadlessDesktop desktop(320, 240, 144);
        KTRebuildGlobalDataForTest();
        CKTSmartDockingParams::Reset();
        CWnd owner;
        owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0);
        Marker marker;
        ASSERT_TRUE(marker.Create(Marker::kBottom, &owner));
        size = marker.GetSize();
        // Marker first, then owner, and both before the block ends and takes the desktop with it.
        marker.Destroy();
        owner.DestroyWindow();
    }
    marlevo::testkit::HeadlessDesktop standard(320, 240, 96);
    KTRebuildGlobalDataForTest();
    CKTSmartDockingParams::Reset();
    // 29 * 144 / 96 = 43.5, which is rounded up to 44.
    EXPECT_EQ(size, CSize(44, 44)) << "29 at 150 %";
}

}  // namespace
}  // namespace dockingtest

namespace dockingtest {
namespace {

TEST_F(MarkerTest, ALookChangeRebuildsTheMarkersBetweenDrags)
{
    CKTSmartDockingManager* smart = frame->dockManager.GetSmartDockingManagerPermanent();
    ASSERT_NE(smart, nullptr);
    // The raw handle is kept because IsWindow can still be asked about it after the marker object
    // is gone.
    const HWND before = smart->GetMarker(Marker::kLeft)->GetWindowHandle();
    ASSERT_TRUE(::IsWindow(before));
    smart->Start(frame);
    CKTVisualManager::s_bRebuildSmartDocking = TRUE;
    // The request made during the drag is not lost: the flag stays set, and the first call after
    // Stop carries out the rebuild and clears it.
    EXPECT_EQ(frame->dockManager.GetSmartDockingManagerPermanent(), smart) << "never during a drag";
    EXPECT_TRUE(::IsWindow(before));
    smart->Stop();
    // The pointer is fetched again because the rebuild may replace the manager; the old one must
    // not be used after this call.
    smart = frame->dockManager.GetSmartDockingManagerPermanent();
    ASSERT_NE(smart, nullptr);
    EXPECT_FALSE(::IsWindow(before)) << "the old markers are gone";
    EXPECT_TRUE(::IsWindow(smart->GetMarker(Marker::kLeft)->GetWindowHandle()));
    EXPECT_FALSE(CKTVisualManager::s_bRebuildSmartDocking);
}

}  // namespace
}  // namespace dockingtest

namespace dockingtest {
namespace {

TEST_F(MarkerTest, TheApplicationsOwnImagesAreNeitherFramedNorShadedAndSwapWhenHighlighted)
{
    // The application names its images (here: bitmaps the toolkit has).
    CKTSmartDockingParams& params = CKTSmartDockingParams::Get();
    // Both arrays are indexed by image kind, so their order must follow the kind constants. For
    // example, 17134, the highlighted right image of style 2, stands at index 1.
    const UINT normal[] = {17127, 17129, 17125, 17126, 17128};
    const UINT hot[] = {17132, 17134, 17130, 17131, 17133};
    for (int kind = 0; kind < CKTSmartDockingParams::kKinds; ++kind) {
        params.customImages[kind] = normal[kind];
        params.customHotImages[kind] = hot[kind];
    }
    Marker marker;
    ASSERT_TRUE(marker.Create(Marker::kLeft, frame));
    EXPECT_EQ(marker.GetStyle(), 0);
    EXPECT_FALSE(marker.HasDefaultImages());
    EXPECT_FALSE(marker.IsAlphaMode()) << "keyed, as style 1";
    EXPECT_EQ(marker.GetSize(), CSize(36, 36));
    ShowAt100(marker);
    const CPoint o(100, 100);
    const COLORREF plain = At(o, 4, 18);
    EXPECT_NE(At(o, 0, 18), Marker::FrameColour()) << "no frame drawn over the application's image";
    marker.Highlight(TRUE);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(At(o, 4, 18), RGB(0xdd, 0xe8, 0xfb)) << "the highlighted image";
    EXPECT_NE(At(o, 4, 18), plain);

    // An image that cannot be found leaves a marker without a window: never shown, never hit.
    params.customImages[CKTSmartDockingParams::kRight] = 9;
    // Create fails for the missing image, but the object stays usable: Show and IsPtIn must cope
    // with a null window.
    Marker missing;
    EXPECT_FALSE(missing.Create(Marker::kRight, frame));
    EXPECT_EQ(missing.GetWindowHandle(), nullptr);
    missing.Show(TRUE);
    EXPECT_FALSE(missing.IsPtIn(CPoint(0, 0)));
}

}  // namespace
}  // namespace dockingtest

namespace dockingtest {
namespace {

TEST_F(MarkerTest, TheApplicationsImagesAreReTintedWhenBothColoursAreGiven)
{
    CKTSmartDockingParams& params = CKTSmartDockingParams::Get();
    params.customImages[CKTSmartDockingParams::kLeft] = 17035;  // the blue style-1 tile
    struct Case {
        COLORREF from, to;
        bool tinted;
    } cases[] = {{CKTSmartDockingParams::kNone, CKTSmartDockingParams::kNone, false},
                 {kArrow, CKTSmartDockingParams::kNone, false},
                 {kArrow, RGB(190, 47, 47), true}};
    for (const Case& c : cases) {
        // Both colours are needed for a tint. The second row gives only the source colour and must
        // leave the arrow as it was.
        params.toneFrom = c.from;
        params.toneTo = c.to;
        Marker marker;
        ASSERT_TRUE(marker.Create(Marker::kLeft, frame));
        ShowAt100(marker);
        const COLORREF arrow = At(CPoint(100, 100), 9, 14);
        if (c.tinted) {
            // The arrow starts with more blue than red, 190 against 47. Only the reversed order is
            // checked, so the exact result of the tinting is left open.
            EXPECT_GT(GetRValue(arrow), GetBValue(arrow)) << "the blue arrow turned red";
        } else {
            EXPECT_EQ(arrow, kArrow);
        }
        marker.Destroy();
    }
}

}  // namespace
}  // namespace dockingtest
