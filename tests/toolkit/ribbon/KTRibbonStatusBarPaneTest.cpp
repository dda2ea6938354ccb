// Status bar panes and the progress bar: the sample text's width and the
// tooltip of a truncated label, text alignments, static panes painted
// without states, icon panes drawn as buttons, animation stop; the progress
// bar's clamped position, its drawing and chunk, its size per monitor, its
// list sample and its accessibility record.
#include <gtest/gtest.h>

#include <afx.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RecordingLook.h"
#include "tests/toolkit/ribbon/StatusBarHost.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"

// Named so that the unity batches keep each file's helpers apart.
namespace statusbar_pane_test {
namespace {

namespace rf = ribbon_fixture;
using marlevo::testkit::PixelCanvas;
using rf::StatusBarHost;

// White as the canvas reads report it: the top byte is clear, although the fill passed to a canvas
// has it set (0xFFFFFFFF). A comparison with the fill value itself would count blank pixels as
// ink.
constexpr uint32_t kBlank = 0x00FFFFFF;

// Records the status bar slots with the states the element has at the call.
class StatusLook : public CKTVisualManager {
public:
    // A copy of the element's state taken during the call. The flags must be copied because the
    // element may put them back as soon as the painting ends, as static panes do. For a pane,
    // filled stays an empty rectangle.
    struct Call {
        std::string slot;
        CRect rect, filled;
        BOOL highlighted, pressed, disabled;
    };
    std::vector<Call> calls;
    COLORREF DrawRibbonStatusBarPane(CDC* dc, CKTRibbonStatusBar* bar, CKTRibbonButton* pane) override
    {
        calls.push_back({"pane", pane->GetRect(), CRect(), pane->m_bIsHighlighted, pane->m_bIsPressed,
                         pane->m_bIsDisabled});
        // The base look still paints after the recording, so tests that count pixels work with
        // this look in place too.
        return CKTVisualManager::DrawRibbonStatusBarPane(dc, bar, pane);
    }
    void DrawRibbonProgressBar(CDC* dc, CKTRibbonProgressBar* progress, CRect bar, CRect filled,
                               BOOL vertical) override
    {
        // The order follows the fields of Call, since the braces fill them by position. Highlight
        // and press are not read for a progress bar and are stored as FALSE.
        calls.push_back({"progress", bar, filled, FALSE, FALSE, progress->m_bIsDisabled});
        CKTVisualManager::DrawRibbonProgressBar(dc, progress, bar, filled, vertical);
    }
};

// Paints the element onto a white canvas of the bar's client size.
void PaintElement(CKTRibbonStatusBar& bar, CKTBaseRibbonElement& element, PixelCanvas& canvas)
{
    // The element is drawn directly, without a paint message, so nothing but this element reaches
    // the canvas. It draws at its place in the bar's client area, which is why callers size the
    // canvas to the whole client area.
    CDC dc;
    dc.Attach(canvas.dc());
    // A device context starts with the system's default font, so the bar's font has to be selected
    // for the text to have its usual widths.
    CFont* old = dc.SelectObject(&globalUtils.GetRegularFont(bar.GetSafeHwnd()));
    element.OnDraw(&dc);
    dc.SelectObject(old);
    // Without the detach the CDC destructor would delete the device context that it only borrowed
    // from the canvas.
    dc.Detach();
}

TEST(KTRibbonStatusBarPane, ALabelLongerThanItsSampleKeepsTheWidthAndIsTheTooltip)
{
    StatusBarHost host;
    auto* pane = static_cast<CKTRibbonStatusBarPane*>(host.Element(rf::kInputsIndex));
    const CRect before = pane->GetRect();
    // The long text comes first, so the second round also proves that the truncation flag and the
    // tooltip are cleared again once the text fits.
    const struct {
        const char* text;
        bool truncated;
    } cases[] = {{"Active Inputs: 123/456 of all the inputs there are", true}, {"Active Inputs: 3/7", false}};
    for (const auto& c : cases) {
        pane->SetText(c.text);
        // The layout runs again after the new text, so an unchanged rectangle shows that the width
        // comes from the sample and not from the current label.
        host.bar->RecalcLayout();
        EXPECT_EQ(pane->GetRect(), before) << c.text;
        EXPECT_EQ(pane->IsTextTruncated(), c.truncated) << c.text;
        EXPECT_EQ(pane->GetToolTipText(), c.truncated ? c.text : "") << c.text;
    }
    EXPECT_FALSE(pane->IsFocusable()) << "a static pane";
}

TEST(KTRibbonStatusBarPane, AlignmentsPlaceTheTextLeftRightLessTheMarginOrCentred)
{
    StatusBarHost host;
    CKTRibbonStatusBar& bar = *host.bar;
    auto* pane = static_cast<CKTRibbonStatusBarPane*>(host.Element(rf::kInputsIndex));
    pane->SetText("ab");
    const CRect rect = pane->GetRect();
    // The expected distance in pixels between the pane's edge and its text area at 96 DPI.
    const int margin = 9;
    const struct {
        int align;
        const char* where;
    } cases[] = {{CKTRibbonStatusBarPane::kAlignLeft, "left"},
                 {CKTRibbonStatusBarPane::kAlignRight, "right"},
                 {CKTRibbonStatusBarPane::kAlignCenter, "centre"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        pane->SetTextAlign(c.align);
        CRect client;
        bar.GetClientRect(client);
        PixelCanvas canvas(client.Width(), -client.Height(), 0xFFFFFFFFu);
        PaintElement(bar, *pane, canvas);
        // The smallest box around the pixels that are not white. It equals the text's extent only
        // as long as the pane's background leaves the canvas white.
        const RECT ink = canvas.boundsExcept(kBlank);
        ASSERT_LT(ink.left, ink.right);
        if (c.align == CKTRibbonStatusBarPane::kAlignLeft) {
            EXPECT_GE(ink.left, rect.left + margin);
            // Two pixels of slack, because a glyph's ink need not begin exactly at its origin.
            // With the pane's left edge at 100 the ink has to start between 109 and 111.
            EXPECT_LE(ink.left, rect.left + margin + 2);
        } else if (c.align == CKTRibbonStatusBarPane::kAlignRight) {
            // The pane's text area ends at the margin; right alignment moves it in by the margin again.
            EXPECT_LE(ink.right, rect.right - 2 * margin);
            // With the right edge at 220 the ink has to end between 200 and 202: twice the margin
            // of 9 is 18, less up to two pixels of slack.
            EXPECT_GE(ink.right, rect.right - 2 * margin - 2);
        } else {
            // The two margins cancel out, so this is the middle of the pane. A pane from 100 to
            // 220 gives (109 + 211) / 2 = 160.
            const int middle = (rect.left + margin + rect.right - margin) / 2;
            EXPECT_NEAR((ink.left + ink.right) / 2, middle, 2);
        }
    }
}

TEST(KTRibbonStatusBarPane, StaticPanesPaintWithoutStatesOthersKeepThem)
{
    StatusBarHost host;
    rf::ScopedLook<StatusLook> scoped;
    auto* pane = static_cast<CKTRibbonStatusBarPane*>(host.Element(rf::kInputsIndex));
    // The first two columns are set on the pane, the last three are what the look has to see. A
    // static pane shows no state even when disabled; for another pane, disabled suppresses
    // highlight and press.
    const struct {
        BOOL isStatic, disabled;
        BOOL highlighted, pressed, disabledSeen;
    } cases[] = {
        {TRUE, TRUE, FALSE, FALSE, FALSE},
        {FALSE, FALSE, TRUE, TRUE, FALSE},
        {FALSE, TRUE, FALSE, FALSE, TRUE},
    };
    for (const auto& c : cases) {
        pane->m_bIsStatic = c.isStatic;
        // Both flags are raised in each round, so a FALSE seen by the look can only come from the
        // drawing code.
        pane->m_bIsHighlighted = pane->m_bIsPressed = TRUE;
        pane->m_bIsDisabled = c.disabled;
        scoped.look->calls.clear();
        CRect client;
        host.bar->GetClientRect(client);
        PixelCanvas canvas(client.Width(), -client.Height());
        PaintElement(*host.bar, *pane, canvas);
        ASSERT_EQ(scoped.look->calls.size(), 1u);
        const StatusLook::Call& call = scoped.look->calls[0];
        EXPECT_EQ(call.highlighted, c.highlighted);
        EXPECT_EQ(call.pressed, c.pressed);
        EXPECT_EQ(call.disabled, c.disabledSeen);
        // The drawing may hide the states only for the length of the call. If they were lost here,
        // a paint would change how the pane behaves afterwards.
        EXPECT_TRUE(pane->m_bIsHighlighted && pane->m_bIsPressed) << "the states come back after the paint";
        EXPECT_EQ(pane->m_bIsDisabled, c.disabled);
    }
}

TEST(KTRibbonStatusBarPane, APaneWithAnIconDrawsAsAButtonWithItsImage)
{
    StatusBarHost host(96, 1100, 300, rf::StatusArea::Main, FALSE);
    CKTRibbonStatusBar& bar = *host.bar;
    // A null instance gives a shared system icon, which must not be destroyed, so the test does no
    // cleanup for it.
    HICON icon = ::LoadIcon(nullptr, IDI_INFORMATION);
    ASSERT_NE(icon, nullptr);
    auto* pane = new CKTRibbonStatusBarPane(120, "Info", TRUE, icon);
    bar.AddElement(pane, "Info");
    host.Relayout();
    ASSERT_FALSE(pane->GetRect().IsRectEmpty());
    rf::ScopedLook<StatusLook> scoped;
    CRect client;
    bar.GetClientRect(client);
    PixelCanvas canvas(client.Width(), -client.Height());
    PaintElement(bar, *pane, canvas);
    ASSERT_EQ(scoped.look->calls.size(), 1u) << "the pane's own background";
    // The small image sits at the pane's left margin, centred vertically.
    const CRect rect = pane->GetRect();
    // In a pane 22 pixels high the 16 pixel image starts (22 - 16) / 2 = 3 pixels below the top.
    const CRect image(CPoint(rect.left + 9, rect.top + (rect.Height() - 16) / 2), CSize(16, 16));
    int inked = 0;
    for (int y = image.top; y < image.bottom; ++y)
        for (int x = image.left; x < image.right; ++x) inked += canvas.rgb(x, y) != kBlank ? 1 : 0;
    // The square holds 256 pixels and more than an eighth of them must differ from white. The low
    // limit leaves room for the icon's transparent and white parts.
    EXPECT_GT(inked, 32) << "the icon is drawn";
}

TEST(KTRibbonStatusBarPane, AnImagePaneShowsItsImageFromTheRibbonBarsList)
{
    StatusBarHost host(96, 1100, 300, rf::StatusArea::Main, FALSE);
    CKTRibbonStatusBar& bar = *host.bar;
    CKTToolBarImages& images = bar.GetImages();
    // The size is set before the load so that the strip is cut into 16 by 16 images.
    images.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(images.LoadById(rf::kHomeSmallStrip, AfxGetResourceHandle()));
    auto* pane = new CKTRibbonStatusBarPane(121, "Load", TRUE);
    pane->m_nSmallImageIndex = 2;
    bar.AddElement(pane, "Load");
    host.Relayout();
    // Only the image: its size with the margins and the padding.
    const CRect rect = pane->GetRect();
    ASSERT_FALSE(rect.IsRectEmpty());
    EXPECT_EQ(rect.Width(), pane->m_szPadding.cx + 2 * pane->m_szMargin.cx + 16);
    rf::ScopedLook<StatusLook> scoped;
    CRect client;
    bar.GetClientRect(client);
    PixelCanvas canvas(client.Width(), -client.Height());
    PaintElement(bar, *pane, canvas);
    // With no text beside it the image is centred in the pane: half its size, 8 pixels, is taken
    // off the centre both ways.
    const CRect image(CPoint(rect.CenterPoint().x - 8, rect.CenterPoint().y - 8), CSize(16, 16));
    int inked = 0;
    for (int y = image.top; y < image.bottom; ++y)
        for (int x = image.left; x < image.right; ++x) inked += canvas.rgb(x, y) != kBlank ? 1 : 0;
    EXPECT_GT(inked, 32) << "the list's image is drawn";
    // An index past the list: the pane without its text, and no image.
    pane->m_nSmallImageIndex = 999;
    PixelCanvas again(client.Width(), -client.Height());
    PaintElement(bar, *pane, again);
    EXPECT_FALSE(scoped.look->calls.empty());
}

TEST(KTRibbonStatusBarPane, StoppingAnAnimationThatDoesNotRunDoesNothing)
{
    // Counts the calls of the hook, so the test can tell a real stop from a call that had nothing
    // to stop.
    struct CountingPane : CKTRibbonStatusBarPane {
        int finished = 0;
        void OnFinishAnimation() override { ++finished; }
    } pane;
    pane.StopAnimation();
    EXPECT_EQ(pane.finished, 0);
    EXPECT_EQ(pane.m_nCurrentFrame, -1);
    // A running one (its timer in the map) stops: frame -1, the map forgets it, the hook runs.
    pane.m_nAnimationTimerId = 4242;
    pane.m_nCurrentFrame = 3;
    CKTRibbonStatusBarPane::AnimationMap()[4242] = &pane;
    pane.StopAnimation();
    EXPECT_EQ(pane.finished, 1);
    EXPECT_EQ(pane.m_nCurrentFrame, -1);
    EXPECT_EQ(pane.m_nAnimationTimerId, 0u);
    // The map is shared by all panes and holds plain pointers. An entry left behind would point to
    // this local pane after the test has ended.
    EXPECT_EQ(CKTRibbonStatusBarPane::AnimationMap().count(4242), 0u);
}

TEST(KTRibbonProgressBar, SetPosClampsAndRedrawsOnlyWhenAsked)
{
    StatusBarHost host;
    auto& bar = static_cast<rf::RecordingStatusBar&>(*host.bar);
    CKTRibbonProgressBar& progress = *host.progress;
    // Any paint still pending from the set-up happens now, otherwise it could be counted in the
    // first round.
    bar.UpdateWindow();
    const struct {
        int minimum, maximum, value;
        BOOL redraw;
        int stored;
    } cases[] = {
        {0, 100, 150, TRUE, 100}, {0, 100, -5, FALSE, 0}, {0, 100, 37, TRUE, 37}, {100, 0, 50, FALSE, 0},
    };
    for (const auto& c : cases) {
        progress.SetRange(c.minimum, c.maximum);
        // Cleared after the range is set, so only a paint caused by SetPos is counted.
        bar.paints.clear();
        progress.SetPos(c.value, c.redraw);
        EXPECT_EQ(progress.GetPos(), c.stored) << c.value;
        // No messages are pumped before the count, so a requested redraw has to be finished when
        // SetPos returns.
        EXPECT_EQ(bar.paints.size(), c.redraw ? 1u : 0u) << c.value;
    }
}

TEST(KTRibbonProgressBar, DrawsTheChunkInTheRectangleLessFiveAndNothingForAnEmptyRange)
{
    StatusBarHost host;
    CKTRibbonProgressBar& progress = *host.progress;
    rf::ScopedLook<StatusLook> scoped;
    const CRect rect = progress.GetRect();
    CRect bar = rect;
    bar.DeflateRect(5, 5);
    const struct {
        int minimum, maximum, position;
        BOOL infinite;
        bool drawn;
    } cases[] = {
        {0, 100, 37, FALSE, true}, {0, 100, 100, FALSE, true}, {20, 70, 45, FALSE, true},
        {50, 50, 50, FALSE, false}, {50, 50, 50, TRUE, false},  {60, 40, 40, FALSE, false},
        // Ranges wider than an int holds: no overflow.
        {-1, INT_MAX, INT_MAX / 2, FALSE, true}, {INT_MIN, INT_MAX, 0, FALSE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " at " << c.position);
        progress.SetRange(c.minimum, c.maximum);
        // Written directly to the field, which avoids the clamping and the redraw of SetPos.
        progress.m_nPos = c.position;
        progress.SetInfiniteMode(c.infinite);
        scoped.look->calls.clear();
        CRect client;
        host.bar->GetClientRect(client);
        PixelCanvas canvas(client.Width(), -client.Height());
        PaintElement(*host.bar, progress, canvas);
        ASSERT_EQ(scoped.look->calls.size(), c.drawn ? 1u : 0u);
        if (!c.drawn) {
            EXPECT_EQ(canvas.count(kBlank), client.Width() * client.Height()) << "nothing drawn";
            continue;
        }
        const StatusLook::Call& call = scoped.look->calls[0];
        EXPECT_EQ(call.rect, bar);
        EXPECT_EQ(call.filled.left, bar.left);
        // Computed in double because INT_MAX - INT_MIN does not fit an int. For 20 to 70 at 45 the
        // share is 25 / 50, so half the bar is filled, within one pixel.
        const double share = (double(c.position) - c.minimum) / (double(c.maximum) - c.minimum);
        EXPECT_NEAR(call.filled.Width(), bar.Width() * share, 1.0);
        EXPECT_TRUE(CRect().IntersectRect(call.filled, bar) || call.filled.IsRectEmpty());
    }
}

TEST(KTRibbonProgressBar, SizeIsScaledPerMonitorWithTheThicknessGrowingByHalf)
{
    StatusBarHost host(144, 1500, 300);
    auto* vertical = new CKTRibbonProgressBar(200, 20, 100, TRUE);
    auto* horizontal = new CKTRibbonProgressBar(201, 120, 22, FALSE);
    host.bar->AddElement(vertical, "v");
    host.bar->AddElement(horizontal, "h");
    CClientDC dc(host.bar.get());
    ASSERT_TRUE(SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
    // The global data is rebuilt after each change of awareness, so that the sizes are computed
    // for the new mode and not from values read earlier.
    KTRebuildGlobalDataForTest();
    const CSize awareVertical = vertical->GetRegularSize(&dc);
    const CSize awareHorizontal = horizontal->GetRegularSize(&dc);
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
    KTRebuildGlobalDataForTest();
    // At 144 DPI the factor is 1.5. The length takes all of it, 100 to 150, while the thickness
    // takes half of the growth: 20 + 10 / 2 = 25.
    EXPECT_EQ(awareVertical, CSize(25, 150));
    // The thickness of 22 would grow to 33; half of that growth gives 27.5, expected as 28.
    EXPECT_EQ(awareHorizontal, CSize(180, 28));
    EXPECT_EQ(vertical->GetRegularSize(&dc), CSize(20, 100)) << "not per-monitor aware: as given";
    vertical->m_nPlacement = 1;
    // In this placement the bar lies flat although it was created vertical, and both sides take
    // the full factor even without per-monitor awareness: 100 to 150 and 22 to 33.
    EXPECT_EQ(vertical->GetRegularSize(&dc), CSize(150, 33)) << "a quick access copy: 100 x 22 scaled";
}

TEST(KTRibbonProgressBar, AccessibilityIsAProgressBarWithItsPosition)
{
    CKTRibbonProgressBar progress(109, 120, 22);
    progress.SetPos(64, FALSE);
    CKTAccessibilityData data;
    progress.FillAccessibilityData(nullptr, data);
    // 48 is the progress bar role of Microsoft Active Accessibility, ROLE_SYSTEM_PROGRESSBAR.
    EXPECT_EQ(data.m_nAccRole, 48);
    EXPECT_EQ(data.m_strAccValue, "64");
    EXPECT_EQ(data.m_bAccState, STATE_SYSTEM_INVISIBLE) << "no rectangle yet";
    progress.SetRect(CRect(0, 0, 120, 22));
    // The same record is filled a second time, so the state has to be written afresh; merely
    // adding flags would leave the invisible one set.
    progress.FillAccessibilityData(nullptr, data);
    EXPECT_EQ(data.m_bAccState, 0);
    EXPECT_TRUE(data.m_strAccDefAction.IsEmpty());
}

TEST(KTRibbonProgressBar, InAListASampleHalfFilledAfterTheText)
{
    rf::ScopedLook<StatusLook> scoped;
    CKTRibbonProgressBar progress(109, 120, 22);
    progress.SetPos(10, FALSE);
    progress.m_bIsDisabled = TRUE;
    PixelCanvas canvas(200, -20);
    CDC dc;
    dc.Attach(canvas.dc());
    progress.DrawOnList(&dc, "Processor load", 4, CRect(0, 0, 200, 20));
    dc.Detach();
    ASSERT_EQ(scoped.look->calls.size(), 1u);
    const StatusLook::Call& call = scoped.look->calls[0];
    // The row is 20 high and the sample keeps 5 pixels above and below, which leaves a bar of 38
    // by 10 at the right end.
    EXPECT_EQ(call.rect, CRect(161, 5, 199, 15));
    // Half of the 38 pixels is 19, which reaches from 161 to 180; one pixel less on each side
    // gives 162 to 179 and 6 to 14. The stored position of 10 plays no part.
    EXPECT_EQ(call.filled, CRect(162, 6, 179, 14));
    EXPECT_FALSE(call.disabled) << "drawn enabled";
    EXPECT_TRUE(progress.m_bIsDisabled);
    EXPECT_EQ(progress.GetPos(), 10) << "the position comes back";
}

}  // namespace
}  // namespace statusbar_pane_test
