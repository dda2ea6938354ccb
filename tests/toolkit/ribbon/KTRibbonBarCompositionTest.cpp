// The application's ribbon under a composed caption: the platform's
// composition switched on within the test, the base look then answering
// that it composes. What the bar asks of the frame at creation and when
// composition comes and goes, the glass margins and the caption's right
// area, the frame's hit codes there and over the top edge, no caption
// buttons or tooltips of its own, the extension failing (the system's entry
// point refusing, a stand-in for the outside world), the window hidden, the
// saved auto-hide mode, and a golden picture (tolerance 2 per channel, the
// ribbon goldens').
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/registry/RegistryStore.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/theme/CompositionProfile.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RecordingLook.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "tests/toolkit/ribbon/RibbonGolden.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/themes/KTVisualManager.h"

namespace ribbon_composition_test {
namespace {

namespace rf = ribbon_fixture;
// A mask of several bits, compared as a whole. At creation all of them must be set, and after
// composition is switched off none may remain, so a test for any single bit would miss a half-made
// change.
constexpr DWORD kComposedStyles = 0x010B0000;

// A base look whose tab row shares the caption's glass.
class GlassTabRowLook : public CKTVisualManager {
public:
    // With TRUE the bar counts its tab row as part of the glass, so the top margin grows by the
    // height of the tabs. The base look is the contrasting case in the margins test.
    BOOL IsRibbonTabRowInCaption(CKTRibbonBar*) override { return TRUE; }
};

// The system's hit test of the composed frame: the caption buttons' corner.
CRect g_systemButtons;
// Returns TRUE only when it has answered the message itself, with the hit code in result.
// Everything else gets FALSE and a zero result, so the bar's own handling goes on. The corner is
// held in screen coordinates because that is what WM_NCHITTEST carries, and PtInRect leaves out
// the right and bottom edges.
BOOL SystemButtonsHitTest(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    // The position is read from lParam only after this check, since other messages pack something
    // else there.
    if (message != WM_NCHITTEST) return FALSE;
    if (!g_systemButtons.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))) return FALSE;
    *result = HTCLOSE;
    return TRUE;
}

// Touches no margins and only reports failure, so a bar that ignored the return value would go on
// believing it had glass.
HRESULT RefusingExtension(HWND, const MARGINS*) { return E_FAIL; }

// Composition is a setting shared by the whole process, not by one window. Each test therefore
// sets it while making its host, and the fixture takes it back afterwards.
class KTRibbonBarComposition : public testing::Test {
protected:
    // Runs even when an ASSERT has left the test body early. The hosts are locals of the test
    // bodies, so they are already gone by then.
    ~KTRibbonBarComposition() override { SetProfileDwmComposition(false); }
    // The frame and its ribbon made while composition is on (or off).
    static std::unique_ptr<rf::RibbonFrameHost> MakeHost(bool composed, int dpi = 96)
    {
        // The setting is changed from inside the host's making, through the callback, because the
        // frame and bar choose their styles at creation. The flag is captured by value, so the
        // lambda does not depend on this function's argument.
        return std::make_unique<rf::RibbonFrameHost>(dpi, 900, 500, TRUE,
                                                     [composed] { SetProfileDwmComposition(composed); });
    }
    static int TopMargin(const rf::RibbonFrameHost& host)
    {
        // Starting from -1 makes a margin that was never filled in fail the zero checks below. The
        // -1 returned on failure also stays apart from 0, which means that the margins were read
        // and the glass was taken back.
        MARGINS margins{-1, -1, -1, -1};
        if (!GetProfileFrameMargins(host.frame->GetSafeHwnd(), margins)) return -1;
        EXPECT_EQ(margins.cxLeftWidth, 0);
        EXPECT_EQ(margins.cxRightWidth, 0);
        EXPECT_EQ(margins.cyBottomHeight, 0);
        return margins.cyTopHeight;
    }
    static bool NoCaptionButtons(CKTRibbonBar& bar)
    {
        // Index 2 is the close button, as the creation test shows. A false answer means that at
        // least one button has a place, not that all three have.
        for (int i = 0; i < 3; ++i)
            if (!bar.GetCaptionButton(i).GetRect().IsRectEmpty()) return false;
        return true;
    }
};

TEST_F(KTRibbonBarComposition, CreationKeepsTheFramesCaptionOnlyUnderComposition)
{
    // One row for each state of composition. The three expected flags move together, and each is
    // checked by a different question to the frame or the bar.
    const struct {
        bool composed;
        bool frameCaption, barStyles, glass;
        const char* why;
    } rows[] = {
        {true, true, true, true, "the system draws the frame: its caption stays, the bar takes the styles"},
        {false, false, false, false, "the bar draws the caption: the frame loses its own"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        auto host = MakeHost(row.composed);
        CKTRibbonBar& bar = *host->bar;
        // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the masked value is compared with
        // the whole constant. A frame that kept only its border would pass a plain non-zero test.
        EXPECT_EQ((host->frame->GetStyle() & WS_CAPTION) == WS_CAPTION, row.frameCaption);
        EXPECT_EQ((bar.GetStyle() & kComposedStyles) == kComposedStyles, row.barStyles);
        EXPECT_EQ(bar.IsDwmCaption() != FALSE, row.glass);
        EXPECT_EQ(NoCaptionButtons(bar), row.glass) << "the system's buttons stand in for the bar's";
        EXPECT_EQ(bar.GetCaptionRightArea().IsRectEmpty() != FALSE, !row.glass);
        if (row.glass) {
            // The margin is a height from the frame's top, while the caption's bottom is in the
            // bar's coordinates. They can be compared directly because the bar lies at the top of
            // the frame.
            EXPECT_EQ(TopMargin(*host), bar.GetCaptionRect().bottom) << "the glass ends under the caption";
            EXPECT_NE(host->frame->GetExStyle() & WS_EX_WINDOWEDGE, 0u);
        }
        // Over the caption's right end: the bar's close button with its tooltip, or nothing of the bar's.
        const CRect caption = bar.GetCaptionRect();
        // Three pixels in from the right and five down lies on the close button when the bar lays
        // one out. Under glass the check only rules that button out and does not ask for a null
        // hit.
        CKTBaseRibbonElement* hit = bar.HitTest(CPoint(caption.right - 3, caption.top + 5));
        EXPECT_EQ(hit == &bar.GetCaptionButton(2), !row.glass);
        if (!row.glass) EXPECT_EQ(bar.GetCaptionButton(2).GetToolTipText(), CString("Close"));
        // Keeps one row's setting from reaching the next, whatever order the rows stand in.
        SetProfileDwmComposition(false);
    }
}

TEST_F(KTRibbonBarComposition, TheGlassMarginsAndTheCaptionsRightAreaFollowTheFrameAndTheLook)
{
    auto host = MakeHost(true);
    CKTRibbonBar& bar = *host->bar;
    const HWND frameWindow = host->frame->GetSafeHwnd();
    const int border = globalUtils.ScaleIntForWindow(4, bar.GetSafeHwnd());
    // The larger of the two metrics plus one pixel, each asked for its own window. With 22 and 23,
    // for example, the plain caption is 24 high, and the border of 4 at 96 DPI makes it 28.
    const int plainCaption =
        std::max(globalUtils.GetSystemMetricsForWindow(frameWindow, SM_CYSIZE),
                 globalUtils.GetSystemMetricsForWindow(bar.GetSafeHwnd(), SM_CYCAPTION)) + 1;
    EXPECT_EQ(bar.GetCaptionBorderHeight(), border);
    EXPECT_EQ(bar.GetCaptionRect().Height(), plainCaption + border) << "the frame's border joins the caption";

    // The system keeps its three buttons' room and a gap of 10; the rest of the row is the frame's.
    const int reserved = globalUtils.GetCaptionButtonSize(frameWindow, SC_CLOSE).cx +
                         globalUtils.GetCaptionButtonSize(frameWindow, SC_MINIMIZE).cx +
                         globalUtils.GetCaptionButtonSize(frameWindow, SC_MAXIMIZE).cx;
    const CRect right = bar.GetCaptionRightArea();
    EXPECT_EQ(right.right, bar.GetCaptionRect().right);
    EXPECT_EQ(right.top, bar.GetCaptionRect().top);
    EXPECT_EQ(right.bottom, bar.GetCaptionRect().bottom);
    // The left edge is held to a range because the width of the caption elements is not known
    // here. With a caption ending at 900 and 138 reserved, it must be at most 752 and, by the next
    // check, greater than 552.
    EXPECT_LE(right.left, bar.GetCaptionRect().right - reserved - 10);
    EXPECT_GT(right.left, bar.GetCaptionRect().right - reserved - 10 - 200) << "only the caption elements in between";

    const struct {
        bool glassTabs;
        int extra;
        const char* why;
    } rows[] = {
        {false, 0, "the caption alone"},
        {true, 1, "a look with the tab row in the glass: the tab row too"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // Held by pointer so that only one row installs the look, yet it stays in force until that
        // row's checks are done.
        std::unique_ptr<rf::ScopedLook<GlassTabRowLook>> look;
        if (row.glassTabs) look = std::make_unique<rf::ScopedLook<GlassTabRowLook>>();
        // The changed look reaches the margins only through a new layout, which extends the frame
        // again to the new height.
        bar.RecalcLayout();
        EXPECT_EQ(bar.IsTabRowInGlass() != FALSE, row.glassTabs);
        // With a caption bottom of 28 and tabs 24 high, the rows expect 28 and 52.
        EXPECT_EQ(TopMargin(*host), bar.GetCaptionRect().bottom + row.extra * bar.GetTabsHeight());
    }
}

TEST_F(KTRibbonBarComposition, TheFrameAnswersOverItsButtonsAndTheTopEdgeResizes)
{
    auto host = MakeHost(true);
    CKTRibbonBar& bar = *host->bar;
    ASSERT_TRUE(bar.IsDwmCaption());
    const CRect right = bar.GetCaptionRightArea();
    CRect screenRight = right;
    bar.ClientToScreen(screenRight);
    // The entry point is shared by every window in the process and must be put back at the end.
    // From the swap to that point only EXPECT is used, since a failing ASSERT would return and
    // leave the replacement in place for later tests.
    FARPROC saved = globalData.pfnDwmDefWindowProc;
    // The last 100 pixels of the right area, over its full height, already converted to the
    // screen.
    g_systemButtons = CRect(screenRight.right - 100, screenRight.top, screenRight.right, screenRight.bottom);
    globalData.pfnDwmDefWindowProc = reinterpret_cast<FARPROC>(&SystemButtonsHitTest);

    // The three points are chosen to fall apart: 20 pixels inside the system's corner, one pixel
    // below the caption's top and so within its border, and near the caption's bottom just left of
    // the right area, clear of both.
    const CPoint buttons = host->ScreenPoint(CPoint(right.right - 20, right.top + 10));
    const CPoint topEdge = host->ScreenPoint(CPoint(right.left / 2, bar.GetCaptionRect().top + 1));
    const CPoint title = host->ScreenPoint(CPoint(right.left - 5, bar.GetCaptionRect().bottom - 3));
    const auto hit = [&](CPoint point) {
        return bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    };
    // HTTRANSPARENT makes the system go on to the window beneath in the same thread, here the
    // frame, which can then answer for the button.
    EXPECT_EQ(hit(buttons), HTTRANSPARENT) << "the system's button: the frame gets the message";
    EXPECT_EQ(hit(topEdge), HTTOP) << "above the title the frame's top edge resizes";
    EXPECT_EQ(hit(title), HTCLIENT);
    host->frame->ShowWindow(SW_MAXIMIZE);
    rf::RibbonFrameHost::Pump();
    // Measured again after the maximising, since the earlier points belong to the old size. The
    // corner of the system's buttons is not moved, which does no harm because this check only
    // rules out HTTOP.
    const CPoint maximizedTop = host->ScreenPoint(CPoint(bar.GetCaptionRightArea().left / 2, bar.GetCaptionRect().top));
    EXPECT_NE(hit(maximizedTop), HTTOP) << "a maximised frame has no edge to drag";
    globalData.pfnDwmDefWindowProc = saved;
}

TEST_F(KTRibbonBarComposition, SwitchingCompositionMovesTheStylesBothWays)
{
    auto host = MakeHost(true);
    CKTRibbonBar& bar = *host->bar;
    ASSERT_TRUE(bar.IsDwmCaption());

    SetProfileDwmComposition(false);
    // The profile setting alone notifies nobody, so the system's message is sent by hand. The
    // setting has to change first, because the message carries no state and the frame must find
    // the new one when it asks.
    host->frame->SendMessage(0x031E /* WM_DWMCOMPOSITIONCHANGED */);
    rf::RibbonFrameHost::Pump();
    // None of the bits may remain, which is stricter than the mask not being complete.
    EXPECT_EQ(bar.GetStyle() & kComposedStyles, 0u);
    // Only WS_DLGFRAME is tested, as the frame may keep WS_BORDER, the other half of WS_CAPTION.
    EXPECT_EQ(host->frame->GetStyle() & WS_DLGFRAME, 0u) << "the bar draws the caption now";
    EXPECT_FALSE(bar.IsDwmCaption());
    EXPECT_FALSE(NoCaptionButtons(bar)) << "with the bar's own buttons";

    SetProfileDwmComposition(true);
    // The same message serves both directions, and only the setting read behind it differs.
    host->frame->SendMessage(0x031E);
    rf::RibbonFrameHost::Pump();
    EXPECT_EQ(bar.GetStyle() & kComposedStyles, kComposedStyles);
    EXPECT_EQ(host->frame->GetStyle() & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(bar.IsDwmCaption());
    EXPECT_TRUE(NoCaptionButtons(bar));
    EXPECT_EQ(TopMargin(*host), bar.GetCaptionRect().bottom);
}

TEST_F(KTRibbonBarComposition, AFailedExtensionLeavesTheBarDrawingItsOwnButtons)
{
    auto host = MakeHost(true);
    CKTRibbonBar& bar = *host->bar;
    // Declared after the host and so destroyed before it, while the bar is still there.
    rf::ScopedLook<GlassTabRowLook> look;
    bar.RecalcLayout();
    ASSERT_TRUE(bar.IsDwmCaption());
    ASSERT_TRUE(bar.IsTabRowInGlass());

    FARPROC saved = globalData.pfnDwmExtendFrameIntoClientArea;
    globalData.pfnDwmExtendFrameIntoClientArea = reinterpret_cast<FARPROC>(&RefusingExtension);
    // Each layout pass tries the extension again, so the refusal shows at once in both caption
    // flags, and the later pass can recover without a new window.
    bar.RecalcLayout();
    EXPECT_FALSE(bar.IsDwmCaption());
    EXPECT_FALSE(bar.IsTabRowInGlass()) << "the second caption flag cleared";
    // The bar draws its own buttons: the glass is not black any more, the title area is filled by the look.
    EXPECT_NE(rf::PaintBar(bar)->rgb(2, 1), 0u) << "no glass drawn without the extension";
    globalData.pfnDwmExtendFrameIntoClientArea = saved;
    bar.RecalcLayout();
    EXPECT_TRUE(bar.IsDwmCaption()) << "extended again on the next pass";
}

TEST_F(KTRibbonBarComposition, HidingTheBarTakesTheGlassBackAndAutoHideIsNotRestored)
{
    auto host = MakeHost(true);
    CKTRibbonBar& bar = *host->bar;
    ASSERT_TRUE(bar.IsDwmCaption());
    ASSERT_GT(TopMargin(*host), 0);
    bar.ShowWindow(SW_HIDE);
    // Zero and not -1: the margins can still be read, and the glass has been taken back.
    EXPECT_EQ(TopMargin(*host), 0) << "the frame's extension reset";
    EXPECT_TRUE(bar.IsDwmCaption()) << "the flag itself stays until the next pass";
    bar.ShowWindow(SW_SHOW);
    // The margin is expected back only after a layout pass, the step that extends the frame.
    bar.RecalcLayout();
    EXPECT_EQ(TopMargin(*host), bar.GetCaptionRect().bottom);

    // A saved auto-hide mode does not come back under the composed caption.
    constexpr const char* kProfile = "SOFTWARE\\Marlevo\\RibbonCompositionTest\\";
    // Saving first creates the key, so the writer below only has to change one value in an
    // otherwise valid state. Restoring must use the same two identifiers to find it.
    ASSERT_TRUE(bar.StoreState(kProfile, -1, UINT(-1)));
    {
        // The inner block ends the writer's life before the state is read back.
        CKTRegistry writer(FALSE, FALSE);
        ASSERT_TRUE(writer.Open("SOFTWARE\\Marlevo\\RibbonCompositionTest\\RUDRibbonBar-59398"));
        ASSERT_TRUE(writer.Write("InAutoHide", 1));
    }
    // The restore as a whole still succeeds, and only the auto-hide mode is dropped.
    EXPECT_TRUE(bar.RestoreState(kProfile, -1, UINT(-1)));
    EXPECT_FALSE(bar.IsAutoHideMode());
    // The store is a single shared instance, so the saved state would otherwise be visible to
    // later tests.
    CRegistryStore::Instance().Reset();
}

TEST_F(KTRibbonBarComposition, TheComposedCaptionAsGolden)
{
    auto host = MakeHost(true);
    CKTRibbonBar& bar = *host->bar;
    // The toolbar's commands change the layout, so both the frame and the bar are laid out again
    // before painting.
    bar.SetQuickAccessCommands({rf::kPreferences, rf::kLogin, rf::kLogout});
    host->frame->RecalcLayout();
    bar.RecalcLayout();
    rf::RibbonFrameHost::Pump();
    ASSERT_TRUE(bar.IsDwmCaption());
    const auto canvas = rf::PaintBar(bar);
    EXPECT_EQ(canvas->rgb(canvas->width() - 5, 2), 0u) << "the caption is glass, the system's buttons over it";
    EXPECT_TRUE(rf::RibbonCanvasMatchesGolden(*canvas, "ribbon_composed_caption_96"));
}

TEST_F(KTRibbonBarComposition, TextWithGlowKeepsItsColourWithOrWithoutComposition)
{
    constexpr COLORREF kRed = RGB(255, 0, 0);
    // The last case passes COLORREF(-1) and expects black, not the blue selected in the DC, so
    // that value does not mean the DC's current colour.
    const struct {
        bool composed;
        COLORREF color;
        uint32_t expected;
    } cases[] = {
        {false, kRed, marlevo::testkit::PixelOf(kRed)},
        {true, kRed, marlevo::testkit::PixelOf(kRed)},
        {false, COLORREF(-1), 0x000000u},
    };
    CKTVisualManager look(TRUE);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "composed " << c.composed << ", colour " << c.color);
        SetProfileDwmComposition(c.composed);
        marlevo::testkit::PixelCanvas canvas(80, -24, 0x00FFFFFFu);
        CDC dc;
        // The canvas keeps its DC. CDC's destructor deletes whatever is attached, so the Detach
        // below must come before the end of the loop body.
        dc.Attach(canvas.dc());
        dc.SetBkMode(TRANSPARENT);
        // Blue is expected in no case, so a single blue pixel on the white canvas shows that the
        // DC's colour was used for the text.
        dc.SetTextColor(RGB(0, 0, 255));
        look.DrawTextWithGlow(&dc, "Home", CRect(0, 0, 80, 24), DT_SINGLELINE | DT_VCENTER, 0, c.color);
        EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 255)) << "the DC's colour is given back";
        dc.Detach();
        EXPECT_GT(canvas.count(c.expected), 0) << "the text is drawn in its colour";
        // The colour that would show a mix-up: black must be absent when red is expected, and red
        // when black is.
        const uint32_t other = c.expected == 0 ? marlevo::testkit::PixelOf(kRed) : 0x000000u;
        EXPECT_EQ(canvas.count(other), 0);
        EXPECT_EQ(canvas.count(marlevo::testkit::PixelOf(RGB(0, 0, 255))), 0);
    }
}

TEST_F(KTRibbonBarComposition, UnderTheGlassASystemCommandRunsInTheFrameAndMaximiseRestoresAMaximisedOne)
{
    auto host = MakeHost(true);
    CKTRibbonBar& bar = *host->bar;
    host->frame->ShowWindow(SW_MAXIMIZE);
    rf::RibbonFrameHost::Pump();
    ASSERT_TRUE(bar.IsDwmCaption());
    // Drops anything recorded while the frame was being maximised, so the list holds only what the
    // bar passes on.
    host->frame->systemCommands.clear();
    // On a frame already maximised the command reaches the frame as SC_RESTORE. Sent again below
    // to the restored frame, it passes unchanged, and the list, not cleared in between, shows both
    // in order.
    bar.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    rf::RibbonFrameHost::Pump();
    EXPECT_EQ(host->frame->systemCommands, std::vector<UINT>{SC_RESTORE});
    EXPECT_FALSE(host->frame->IsZoomed());
    bar.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    rf::RibbonFrameHost::Pump();
    EXPECT_EQ(host->frame->systemCommands, (std::vector<UINT>{SC_RESTORE, SC_MAXIMIZE}));
    EXPECT_TRUE(host->frame->IsZoomed());
}

TEST_F(KTRibbonBarComposition, ALookChangeLaysCaptionElementsOnGlassOutAfterItsMessage)
{
    const struct {
        bool composed, element, posted;
        const char* why;
    } rows[] = {
        {true, true, true, "a caption element on glass waits for the composed frame"},
        {true, false, false, "nothing in the caption: laid out at once"},
        {false, true, false, "no glass: laid out at once"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        auto host = MakeHost(row.composed);
        CKTRibbonBar& bar = *host->bar;
        if (row.element) bar.AddCaptionElement(new CKTRibbonButton(4711, "Share"));
        bar.RecalcLayout();
        // Empties the queue of anything posted by the making and the layout, so a message found
        // below can only come from the look change.
        rf::RibbonFrameHost::Pump();
        bar.OnChangeVisualManager();
        MSG message{};
        const UINT recalc = VIVI_POSTRECALCLAYOUT();
        // The filter admits this one message for the bar's window alone. PM_NOREMOVE leaves it in
        // the queue, so the Pump below still delivers it while the host is alive.
        const bool posted = ::PeekMessageA(&message, bar.GetSafeHwnd(), recalc, recalc, PM_NOREMOVE) != FALSE;
        EXPECT_EQ(posted, row.posted);
        if (posted) EXPECT_EQ(message.wParam, WPARAM(1)) << "the whole bar";
        rf::RibbonFrameHost::Pump();
        SetProfileDwmComposition(false);
    }
}

}  // namespace
}  // namespace ribbon_composition_test
