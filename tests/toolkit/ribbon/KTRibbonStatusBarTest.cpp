// The ribbon status bar in its frame: creation and registration, the height,
// the two areas' layout and the separator rules, the grip and its hit tests
// and drag, the application's sequence in each area at 96 and 144 DPI, the
// accessibility children, the configuration menu's items, and what the
// looks read of the bar while they fill it.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/StatusBarHost.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"
#include "toolkit/ribbon/KTRibbonStatusBarCustomizeButton.h"
#include "toolkit/ribbon/elements/KTRibbonLabel.h"
#include "toolkit/themes/KTBarLookQueries.h"
#include "toolkit/themes/KTVisualManager.h"

// A look that paints the frames itself.
class CStatusBarTestFrameLook : public CKTVisualManager {
    // The dynamic creation macros give the class a CRuntimeClass, which is what
    // CKTVisualManager::SetDefaultManager takes; the tests never build a look themselves.
    DECLARE_DYNCREATE(CStatusBarTestFrameLook)
public:
    // This answer is what makes the show and hide test expect one posted message; with the base
    // look it expects none.
    BOOL IsOwnerDrawnFrame() override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CStatusBarTestFrameLook, CKTVisualManager)

// A look that notes what a bar tells it while it fills the bar's background.
class CStatusBarAnswersLook : public CKTVisualManager {
    DECLARE_DYNCREATE(CStatusBarAnswersLook)
public:
    // The notes are taken before the base class fills, and the arguments are passed on unchanged,
    // so the look draws as the base look does.
    void FillBarBackground(CDC* dc, CWnd* bar, CRect client, CRect fill) override
    {
        // Of may answer null. The two further answers are then left as they were, so a reader has
        // to check answered first.
        const CKTBarLookQueries* queries = CKTBarLookQueries::Of(bar);
        answered = queries != nullptr;
        if (answered) {
            hasExtended = queries->GetStatusBarExtendedArea(extended);
            ownBottomFrame = queries->DrawsOwnBottomFrame();
        }
        CKTVisualManager::FillBarBackground(dc, bar, client, fill);
    }
    // Static because the test names the look by its runtime class and holds no pointer to the
    // object. The values outlive the look, so they stay readable after the default manager is set
    // back; they also carry over from one case to the next until a fill overwrites them.
    static BOOL answered, hasExtended, ownBottomFrame;
    static CRect extended;
};
IMPLEMENT_DYNCREATE(CStatusBarAnswersLook, CKTVisualManager)
BOOL CStatusBarAnswersLook::answered = FALSE;
BOOL CStatusBarAnswersLook::hasExtended = FALSE;
BOOL CStatusBarAnswersLook::ownBottomFrame = FALSE;
CRect CStatusBarAnswersLook::extended;

// Named so that the unity batches keep each file's helpers apart.
namespace statusbar_test {
namespace {

namespace rf = ribbon_fixture;
using rf::StatusArea;
using rf::StatusBarHost;

// It leaves out WS_THICKFRAME, so the frame has no sizing border and the bar no grip. Layout tests
// use it so that placement from the right starts at the client edge itself.
constexpr DWORD kFixedFrame = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;

// A fixed-size element: a progress bar is neither stretched nor stretchable.
CKTRibbonProgressBar* Block(int width, int height = 16) { return new CKTRibbonProgressBar(0, width, height); }

// Sizes the bar's window (the frame lays nothing out meanwhile) and lays it out.
void SizeBar(CKTRibbonStatusBar& bar, int width)
{
    CRect window;
    bar.GetWindowRect(window);
    // SWP_NOMOVE makes the two zeros meaningless and the height is handed back as it was, so the
    // width is all that changes.
    bar.SetWindowPos(nullptr, 0, 0, width, window.Height(), SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    bar.RecalcLayout();
}

// Measures a text as a pane is expected to: in the regular font the toolkit gives for this bar's
// window, so the result follows the DPI the host runs at.
int TextWidth(CKTRibbonStatusBar& bar, const char* text)
{
    CClientDC dc(&bar);
    CFont* old = dc.SelectObject(&globalUtils.GetRegularFont(bar.GetSafeHwnd()));
    const int width = dc.GetTextExtent(text).cx;
    // The old font goes back before the device context is released, so the shared font is not left
    // selected in it.
    dc.SelectObject(old);
    return width;
}

TEST(KTRibbonStatusBar, MadeOnAFrameItRegistersAsTheFramesStatusBarWithTheGripStyle)
{
    // WS_OVERLAPPEDWINDOW contains WS_THICKFRAME and kFixedFrame does not; the grip style is
    // expected to follow that difference.
    const struct {
        DWORD frameStyle;
        bool grip;
    } cases[] = {{WS_OVERLAPPEDWINDOW | WS_VISIBLE, true}, {kFixedFrame, false}};
    for (const auto& c : cases) {
        StatusBarHost host(96, 900, 300, StatusArea::Main, FALSE, c.frameStyle);
        CKTRibbonStatusBar& bar = *host.bar;
        ASSERT_NE(bar.GetSafeHwnd(), nullptr);
        EXPECT_EQ((bar.GetStyle() & CKTRibbonStatusBar::kSizeGripStyle) != 0, c.grip);
        EXPECT_EQ(host.frame->GetRibbonStatusBar(), &bar);
        EXPECT_EQ(host.frame->GetRibbonBar(), nullptr) << "the status bar is not the frame's ribbon";
        EXPECT_EQ(bar.GetBarStyle() & 0x0F80u, 0u) << "a bottom bar with a top border loses its border bits";
        EXPECT_EQ(bar.GetDlgCtrlID(), int(rf::kStatusBarId));
        char className[64] = {};
        ::GetClassNameA(bar.GetSafeHwnd(), className, sizeof className);
        EXPECT_NE(std::string(className).find("DAVIRibbonStatusBar"), std::string::npos) << className;
        // Docked at the bottom of the frame's client area.
        CRect client, barRect;
        host.frame->GetClientRect(client);
        bar.GetWindowRect(barRect);
        // The window rectangle comes in screen coordinates and has to be brought into the frame's
        // client area before the two bottoms can be compared.
        host.frame->ScreenToClient(barRect);
        EXPECT_EQ(barRect.bottom, client.bottom);
        EXPECT_EQ(barRect.Width(), client.Width());
    }
}

TEST(KTRibbonStatusBar, OnAParentThatIsNoToolkitFrameTheWindowGoesAgain)
{
    StatusBarHost host(96, 600, 300, StatusArea::Main, FALSE);
    auto* plain = new CFrameWnd;
    ASSERT_TRUE(plain->Create(nullptr, "Plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 10, 300, 200)));
    // The smart pointer keeps the bar object alive past the failed creation, so its empty window
    // handle can still be read below.
    auto bar = std::make_unique<CKTRibbonStatusBar>();
    EXPECT_FALSE(bar->CreateStatusBar(plain, rf::kStatusBarStyle, rf::kStatusBarId));
    EXPECT_EQ(bar->GetSafeHwnd(), nullptr);
    // GW_CHILD asks for the frame's first child window; null shows that the window made during the
    // attempt was destroyed, not merely detached from the object.
    EXPECT_EQ(::GetWindow(plain->GetSafeHwnd(), GW_CHILD), nullptr) << "no orphan window is left";
    bar.reset();  // the caller deletes the object on the failure
    // The frame was made with new and goes with its window, as MFC frames do, so it is not deleted
    // here.
    plain->DestroyWindow();
    StatusBarHost::Pump();
}

TEST(KTRibbonStatusBar, HeightIsTheTallestElementPlusOneAtLeast24ScaledAndTheTextHeight)
{
    // Worked through: 24 scaled to 144 DPI is 24 * 144 / 96 = 36; a block of 40 gives 40 + 1 = 41;
    // a block of 10 gives 11, which the minimum of 24 overrides.
    const struct {
        int dpi;
        int blockHeight;  // 0: no element
        int expected;
    } cases[] = {{96, 0, 24}, {144, 0, 36}, {96, 40, 41}, {96, 10, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, element " << c.blockHeight);
        StatusBarHost host(c.dpi, 600, 300, StatusArea::Main, FALSE, kFixedFrame);
        if (c.blockHeight != 0) host.bar->AddElement(Block(30, c.blockHeight), "block");
        // 32767 is the width a horizontally stretched control bar reports, so the height is the
        // part that varies between the cases.
        EXPECT_EQ(host.bar->CalcFixedLayout(TRUE, TRUE), CSize(32767, c.expected));
    }
}

TEST(KTRibbonStatusBar, ExtendedAreaFillsFromTheRightAndTheMainAreaFromTheLeftUpToTenShort)
{
    // On the fixed frame no grip takes room on the right, which is why c can end at exactly 400.
    StatusBarHost host(96, 600, 300, StatusArea::Main, FALSE, kFixedFrame);
    CKTRibbonStatusBar& bar = *host.bar;
    // Extended: c (80) at the right edge, b (350) does not fit, a (100) still does.
    bar.AddExtendedElement(Block(100), "a");
    bar.AddExtendedElement(Block(350), "b");
    bar.AddExtendedElement(Block(80), "c");
    // Main up to 400 - 180 - 10 = 210: 100, then 200 does not fit, then 50 and 60 do, 20 does not.
    for (int width : {100, 200, 50, 60, 20}) bar.AddElement(Block(width), "m");
    // An element that does not fit is passed over and the next one is still tried. In the main
    // area 100 ends at 100, 200 would end at 300 and is skipped, 50 ends at 150, 60 ends at
    // exactly 210 and still fits, and 20 would end at 230. In the extended area b would start at
    // 320 - 350 = -30.
    SizeBar(bar, 400);
    const struct {
        CKTBaseRibbonElement* element;
        int left, right;  // 0, 0: no rectangle
    } expected[] = {
        {bar.GetExtendedElement(2), 320, 400}, {bar.GetExtendedElement(1), 0, 0}, {bar.GetExtendedElement(0), 220, 320},
        {bar.GetElement(0), 0, 100},           {bar.GetElement(1), 0, 0},         {bar.GetElement(2), 100, 150},
        {bar.GetElement(3), 150, 210},         {bar.GetElement(4), 0, 0},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const CRect rect = expected[i].element->GetRect();
        // A right edge of 0 can serve as the mark for "not placed", because a placed element here
        // ends further right than that.
        if (expected[i].right == 0) {
            EXPECT_TRUE(rect.IsRectEmpty()) << i;
        } else {
            EXPECT_EQ(rect.left, expected[i].left) << i;
            EXPECT_EQ(rect.right, expected[i].right) << i;
        }
    }
    CRect area;
    ASSERT_TRUE(bar.GetExtendedArea(area));
    // The area begins 5 pixels left of its leftmost placed element: a starts at 220, so 220 - 5 =
    // 215. The skipped b has no say in it.
    EXPECT_EQ(area.left, 215);
    // Non-stretching elements are centred in the client less 2 pixels above and below.
    CRect client;
    bar.GetClientRect(client);
    const CRect first = bar.GetElement(0)->GetRect();
    EXPECT_EQ(first.Height(), 16);
    // With a client 24 high this is 2 + (24 - 4 - 16) / 2 = 4.
    EXPECT_EQ(first.top, 2 + (client.Height() - 4 - 16) / 2);
}

// Hidden elements count as absent when separators are judged. In EShSE the first separator stays
// and the second would then directly follow it, so it goes: 11001. In hSE the separator would come
// first, and in ESh last, so it goes in both.
TEST(KTRibbonStatusBar, SeparatorsNeverStartEndOrDoubleTheVisibleMainArea)
{
    // E an element, S a separator, h an element the user hid; 1 shown, 0 not.
    const struct {
        const char* pattern;
        const char* shown;
    } cases[] = {
        {"SESES", "01110"}, {"ESSE", "1101"}, {"EShSE", "11001"}, {"ESh", "100"},
        {"ESEhh", "11100"}, {"hSE", "001"},   {"ESESE", "11111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        StatusBarHost host(96, 600, 300, StatusArea::Main, FALSE, kFixedFrame);
        CKTRibbonStatusBar& bar = *host.bar;
        for (const char* p = c.pattern; *p != '\0'; ++p) {
            // The third argument carries the visibility: h is added as a hidden block and E as a
            // shown one.
            if (*p == 'S')
                bar.AddSeparator();
            else
                bar.AddElement(Block(30), "e", *p == 'E');
        }
        // The longest pattern has five elements with blocks of 30, far below 500, so a missing
        // rectangle comes from the separator rules or the hiding and not from lack of room.
        SizeBar(bar, 500);
        std::string shown;
        // An empty rectangle is the sign that layout left the element out; the visibility flag
        // would not do, since a dropped separator was never hidden by the user.
        for (int i = 0; i < bar.GetCount(); ++i) shown += bar.GetElement(i)->GetRect().IsRectEmpty() ? '0' : '1';
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(KTRibbonStatusBar, TheGripShowsOnlyOnASizableFrameNotMaximisedWithTheGripStyle)
{
    // The first case meets the three conditions; each of the others breaks one: maximised, style
    // removed, frame not sizable.
    const struct {
        DWORD frameStyle;
        bool maximise, dropGripStyle, grip;
    } cases[] = {
        {WS_OVERLAPPEDWINDOW | WS_VISIBLE, false, false, true},
        {WS_OVERLAPPEDWINDOW | WS_VISIBLE, true, false, false},
        {WS_OVERLAPPEDWINDOW | WS_VISIBLE, false, true, false},
        {kFixedFrame, false, false, false},
    };
    for (const auto& c : cases) {
        StatusBarHost host(96, 700, 300, StatusArea::Main, TRUE, c.frameStyle);
        CKTRibbonStatusBar& bar = *host.bar;
        if (c.maximise) host.frame->ShowWindow(SW_MAXIMIZE);
        if (c.dropGripStyle) bar.ModifyStyle(CKTRibbonStatusBar::kSizeGripStyle, 0);
        // The grip rectangle is worked out during layout, so the changed window state or style has
        // to be laid out again before it is read.
        host.Relayout();
        bar.RecalcLayout();
        CRect client;
        bar.GetClientRect(client);
        EXPECT_EQ(!bar.GetGripRect().IsRectEmpty(), c.grip);
        // WM_NCHITTEST carries screen coordinates, so the point 3 pixels inside the bottom right
        // corner is converted first.
        const POINT gripCorner = host.ScreenPoint(CPoint(client.right - 3, client.bottom - 3));
        const LRESULT hit = bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(gripCorner.x, gripCorner.y));
        EXPECT_EQ(hit, c.grip ? HTBOTTOMRIGHT : HTCLIENT) << "without a grip the bar answers as any child";
        if (!c.grip) continue;
        // The grip is as wide as a vertical scroll bar at the window's DPI, plus one pixel, and
        // runs the full height of the client area.
        const int width = globalUtils.GetSystemMetricsForWindow(bar.GetSafeHwnd(), SM_CXVSCROLL) + 1;
        EXPECT_EQ(bar.GetGripRect(), CRect(client.right - width, 0, client.right, client.bottom));
        // Right to left the grip is the bottom-left corner.
        bar.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
        // The same screen point is sent again; the style alone turns the answer from bottom right
        // to bottom left.
        EXPECT_EQ(bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(gripCorner.x, gripCorner.y)), HTBOTTOMLEFT);
        bar.ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
    }
}

// A child frame that notes the system commands it is sent and runs none.
class StatusBarSizeCommandFrame : public CKTFrameWnd {
public:
    std::vector<UINT> systemCommands;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_SYSCOMMAND) return CKTFrameWnd::WindowProc(message, wParam, lParam);
        // Windows uses the low four bits of the WM_SYSCOMMAND parameter for itself. Masking them
        // off records SC_SIZE | 8 as plain SC_SIZE, which the test compares with.
        systemCommands.push_back(UINT(wParam & 0xFFF0));
        // The base class is not called for a system command: default handling of SC_SIZE would
        // enter the modal sizing loop, and the test sends no mouse input to end it.
        return 0;
    }
};

// A bar on a sizable child frame inside a fixed main frame: the grip is the
// child frame's, shown because that frame can be sized, and its size
// command goes to that frame.
TEST(KTRibbonStatusBar, TheGripBelongsToTheFrameThatHoldsTheBarNotTheOutermost)
{
    StatusBarHost host(96, 700, 400, StatusArea::Main, FALSE, kFixedFrame);
    auto* inner = new StatusBarSizeCommandFrame;  // deletes itself with its window
    // The thick border is on the child frame while the frame around it is fixed. Looking at the
    // outermost frame would therefore give the opposite answer about the grip.
    ASSERT_TRUE(inner->Create(nullptr, "Inner", WS_CHILD | WS_VISIBLE | WS_THICKFRAME | WS_CAPTION,
                              CRect(10, 10, 410, 310), host.frame));
    CKTRibbonStatusBar bar;
    // The id differs from that of the host's own bar, which exists at the same time.
    ASSERT_TRUE(bar.CreateStatusBar(inner, rf::kStatusBarStyle, rf::kStatusBarId + 1));
    // The bar is placed by hand inside the child frame, so the check does not depend on that
    // frame's own docking layout.
    bar.MoveWindow(0, 200, 380, 24);
    bar.RecalcLayout();
    EXPECT_FALSE(bar.GetGripRect().IsRectEmpty());
    EXPECT_TRUE(host.bar->GetGripRect().IsRectEmpty()) << "the main frame cannot be sized";
    // Commands noted while the windows were set up are dropped, so that an empty list below speaks
    // for this one message.
    host.frame->systemCommands.clear();
    bar.SendMessage(WM_SYSCOMMAND, SC_SIZE | 8, 0);
    EXPECT_EQ(inner->systemCommands, std::vector<UINT>{UINT(SC_SIZE)});
    EXPECT_TRUE(host.frame->systemCommands.empty());
    // The bar lives on the stack, so its window is destroyed before the frame that holds it and
    // before the object goes out of scope.
    bar.DestroyWindow();
    inner->DestroyWindow();
}

TEST(KTRibbonStatusBar, InBottomFrameModeTheBandResizesDownwardAndTheGripSitsTwoHigher)
{
    StatusBarHost host(96, 700, 300);
    CKTRibbonStatusBar& bar = *host.bar;
    // Taken before the mode changes, as the reference for the shift of two pixels. SetBottomFrame
    // updates the rectangles itself: no layout call follows it here.
    const CRect grip = bar.GetGripRect();
    bar.SetBottomFrame(TRUE);
    EXPECT_EQ(bar.GetGripRect(), CRect(grip.left, grip.top - 2, grip.right, grip.bottom - 2));
    CRect client;
    bar.GetClientRect(client);
    const int band = globalUtils.GetSystemMetricsForWindow(bar.GetSafeHwnd(), SM_CYFRAME);
    // The band is as thick as the system's sizing border at this DPI and stops where the grip
    // begins, so the two do not overlap.
    EXPECT_EQ(bar.GetBottomFrameRect(), CRect(0, client.bottom - band, grip.left, client.bottom));
    // x = 40 keeps both points well left of the grip. The lower one lies on the client's last row,
    // inside the band; the upper one at y = 1 lies above it and must still answer as plain client
    // area.
    const POINT low = host.ScreenPoint(CPoint(40, client.bottom - 1));
    EXPECT_EQ(bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(low.x, low.y)), HTBOTTOM);
    const POINT high = host.ScreenPoint(CPoint(40, 1));
    EXPECT_EQ(bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(high.x, high.y)), HTCLIENT);
    bar.SetBottomFrame(FALSE);
    EXPECT_TRUE(bar.GetBottomFrameRect().IsRectEmpty());
}

TEST(KTRibbonStatusBar, DraggingTheGripResizesTheFrameThroughItsSizeLoop)
{
    StatusBarHost host(96, 700, 300);
    CKTRibbonStatusBar& bar = *host.bar;
    CRect before;
    host.frame->GetWindowRect(before);
    const CPoint grip = bar.GetGripRect().CenterPoint();
    const POINT from = host.ScreenPoint(grip);
    // The positions are absolute and the last one decides: the pointer ends 60 right of and 40
    // below its start, so the frame grows by 60 x 40, not by the sum of both steps.
    marlevo::testkit::Drag(from, {POINT{from.x + 30, from.y + 20}, POINT{from.x + 60, from.y + 40}});
    StatusBarHost::Pump();
    CRect after;
    host.frame->GetWindowRect(after);
    // Sizing from the bottom right corner must leave the top left corner where it was; a moved
    // frame would show here.
    EXPECT_EQ(after.TopLeft(), before.TopLeft());
    EXPECT_EQ(after.Size(), before.Size() + CSize(60, 40));
    // The list must not be empty before front is called on it, hence the assertion that stops the
    // test.
    ASSERT_FALSE(host.frame->systemCommands.empty());
    EXPECT_EQ(host.frame->systemCommands.front(), UINT(SC_SIZE));
}

// The application's sequence at 96 and 144 DPI, in the main and in the extended area.
TEST(KTRibbonStatusBar, TheApplicationsSequenceInEachAreaAtBothDpis)
{
    for (const StatusArea area : {StatusArea::Main, StatusArea::Extended}) {
        for (const int dpi : {96, 144}) {
            SCOPED_TRACE(testing::Message() << (area == StatusArea::Main ? "main" : "extended") << " " << dpi);
            // The frame's width grows with the DPI, from 1150 to 1725 at 144, so that the panes,
            // which grow too, still find room in both runs.
            StatusBarHost host(dpi, globalUtils.ScaleIntBetweenDpis(1150, 96, dpi), 300, area);
            CKTRibbonStatusBar& bar = *host.bar;
            const int count = area == StatusArea::Main ? bar.GetCount() : bar.GetExtendedCount();
            ASSERT_EQ(count, 9);
            EXPECT_EQ(host.Element(rf::kProgressIndex), host.progress);
            EXPECT_EQ(host.Element(rf::kPercentIndex)->GetID(), rf::kCpuPercent);
            EXPECT_EQ(host.Element(rf::kInputsIndex)->GetID(), rf::kStatusInputsPane);
            EXPECT_EQ(host.Element(rf::kServicesIndex)->GetID(), rf::kServicesPane);
            EXPECT_EQ(host.Element(rf::kSelectedIndex)->GetID(), rf::kSelectedPane);
            // One below the first index and one past the last: both areas must answer null rather
            // than read outside their arrays.
            for (int index : {-1, 9}) {
                EXPECT_EQ(bar.GetElement(index), nullptr);
                EXPECT_EQ(bar.GetExtendedElement(index), nullptr);
            }
            EXPECT_EQ(area == StatusArea::Main ? bar.GetExtendedElement(0) : bar.GetElement(0), nullptr);
            EXPECT_EQ(bar.IsExtendedElement(host.progress), area == StatusArea::Extended);
            EXPECT_EQ(static_cast<CKTRibbonStatusBarPane*>(host.Element(rf::kInputsIndex))->IsExtended(),
                      area == StatusArea::Extended);

            // Pane widths: the sample's width and the margins of 9 scaled pixels.
            const int margin = globalUtils.ScaleIntBetweenDpis(9, 96, dpi);
            const struct {
                int index;
                const char* sample;
            } panes[] = {{rf::kPercentIndex, "100%"},
                         {rf::kInputsIndex, "Active Inputs: 888/888"},
                         {rf::kServicesIndex, "Active Services: 888/888"},
                         {rf::kSelectedIndex, rf::kSelectedSample}};
            for (const auto& pane : panes) {
                const CRect rect = host.Element(pane.index)->GetRect();
                ASSERT_FALSE(rect.IsRectEmpty()) << pane.sample;
                // The width comes from the sample, the widest text the pane is meant to hold, not
                // from the text it shows at the moment.
                EXPECT_EQ(rect.Width(), TextWidth(bar, pane.sample) + 2 * margin) << pane.sample;
            }
            // The progress bar: 120 x 22, scaled per monitor (thickness by half) when the process is so aware.
            CSize progress(120, 22);
            // In such a process the expected width becomes 120 * 144 / 96 = 180 at 144 DPI;
            // otherwise it stays 120 at both.
            if (globalData.IsPerMonitorDpiAware()) {
                const int height = globalUtils.ScaleIntBetweenDpis(22, 96, dpi);
                progress = CSize(globalUtils.ScaleIntBetweenDpis(120, 96, dpi), height - (height - 22) / 2);
            }
            EXPECT_EQ(host.progress->GetRect().Width(), progress.cx);
            CRect client;
            bar.GetClientRect(client);
            const int room = client.Height() - 4;
            // In the main area the height is limited to the client less 2 pixels above and below,
            // so a client 24 high leaves 20. In the extended area the progress bar keeps its 22.
            EXPECT_EQ(host.progress->GetRect().Height(), area == StatusArea::Main ? std::min(22, room) : 22);

            // A new text keeps the sample's width.
            CKTBaseRibbonElement* inputs = host.Element(rf::kInputsIndex);
            const CRect before = inputs->GetRect();
            inputs->SetText("Active Inputs: 3/7");
            // The layout is forced, so an unchanged rectangle proves that the sample decides and
            // not merely that nothing was laid out.
            bar.RecalcLayout();
            EXPECT_EQ(inputs->GetRect(), before);
            host.progress->SetPos(37, TRUE);
            EXPECT_EQ(host.progress->GetPos(), 37);
        }
    }
}

TEST(KTRibbonStatusBar, TheRefreshRepaintsOnlyThePaneItChanges)
{
    StatusBarHost host;
    // The cast is unchecked and relies on the host making its bar a RecordingStatusBar.
    auto& bar = static_cast<rf::RecordingStatusBar&>(*host.bar);
    // Painting still pending from the creation is carried out now, so that it does not mix with
    // the repaints recorded below.
    bar.UpdateWindow();
    CRect client;
    bar.GetClientRect(client);
    const struct {
        int index;
        const char* text;
    } refresh[] = {{rf::kInputsIndex, "Active Inputs: 3/7"}, {rf::kPercentIndex, "37%"}};
    for (const auto& r : refresh) {
        bar.paints.clear();
        CKTBaseRibbonElement* pane = host.Element(r.index);
        pane->SetText(r.text);
        pane->Redraw();
        CRect expected = pane->GetRect();
        // The repainted area is the pane grown by 2 pixels on each side, then cut to the client
        // area, since nothing outside it is painted.
        expected.InflateRect(2, 2);
        expected.IntersectRect(expected, client);
        // No messages are pumped between Redraw and this check, so the repaint has to happen
        // within the call itself.
        ASSERT_EQ(bar.paints.size(), 1u) << r.text;
        EXPECT_EQ(bar.paints[0], expected) << r.text;
    }
    // The progress bar's move with a redraw repaints the bar; without one nothing.
    bar.paints.clear();
    host.progress->SetPos(55, FALSE);
    EXPECT_TRUE(bar.paints.empty());
    // The position goes from 55 to 37, a real change, so the repaint cannot be missing just
    // because the value stayed the same.
    host.progress->SetPos(37, TRUE);
    ASSERT_EQ(bar.paints.size(), 1u);
    EXPECT_TRUE(bar.paints[0].PtInRect(host.progress->GetRect().CenterPoint()));
    EXPECT_EQ(host.progress->GetPos(), 37);
}

TEST(KTRibbonStatusBar, AccessibilityListsTheVisibleElementsAndChecksEveryChildId)
{
    StatusBarHost host;
    CKTRibbonStatusBar& bar = *host.bar;
    CKTRibbonElementArray visible;
    bar.GetVisibleElements(visible);
    ASSERT_EQ(visible.size(), 6u) << "five panes and the progress bar; separators are no children";
    long count = 0;
    ASSERT_EQ(bar.get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 6);
    // Child ids count from 1 through the visible elements. 0 names the bar itself in the
    // accessibility interfaces and 7 is one past the six children, so neither gives an element.
    EXPECT_EQ(bar.GetAccChild(1), bar.GetElement(0));
    EXPECT_EQ(bar.GetAccChild(0), nullptr);
    EXPECT_EQ(bar.GetAccChild(7), nullptr);
    VARIANT child{};
    child.vt = VT_I4;
    // The ids arrive from outside the program as signed numbers, so one past the end and a
    // negative one are both tried; each must be refused as an invalid argument.
    child.lVal = 7;
    EXPECT_EQ(bar.accDoDefaultAction(child), E_INVALIDARG);
    child.lVal = -3;
    EXPECT_EQ(bar.accDoDefaultAction(child), E_INVALIDARG);
    // The progress bar's record: role 48 and its position as the value.
    host.progress->SetPos(37, FALSE);
    // The second child is the progress bar. Its value is read back as text, so the position 37
    // becomes "37".
    ASSERT_TRUE(bar.FillAccessibleData(2));
    EXPECT_EQ(bar.m_AccData.m_nAccRole, ROLE_SYSTEM_PROGRESSBAR);
    EXPECT_EQ(bar.m_AccData.m_strAccValue, "37");
    EXPECT_TRUE(bar.m_AccData.m_strAccDefAction.IsEmpty());
    // The point is given in the bar's client coordinates, the ones GetRect uses, without a
    // conversion to the screen.
    EXPECT_EQ(bar.AccHitTest(bar.GetElement(0)->GetRect().CenterPoint()), bar.GetElement(0));
    EXPECT_FALSE(bar.CanFocus()) << "static panes and a progress bar take no focus";
}

TEST(KTRibbonStatusBar, AnInformationTextTakesTheMainAreasPlace)
{
    StatusBarHost host(96, 900, 300, StatusArea::Main, TRUE, kFixedFrame);
    CKTRibbonStatusBar& bar = *host.bar;
    bar.AddExtendedElement(Block(100), "right");
    bar.SetInformation("Loading the inputs");
    CRect client;
    bar.GetClientRect(client);
    // The text runs from the left edge to 10 pixels before the extended element, the same gap the
    // main area keeps. With a client 880 wide it would end at 880 - 100 - 10 = 770.
    EXPECT_EQ(bar.GetInformationRect(), CRect(0, 2, client.right - 100 - 10, client.bottom - 2));
    for (int i = 0; i < bar.GetCount(); ++i) EXPECT_TRUE(bar.GetElement(i)->GetRect().IsRectEmpty()) << i;
    EXPECT_FALSE(bar.GetExtendedElement(0)->GetRect().IsRectEmpty());
    // An empty text ends the information mode. SetInformation lays the bar out itself, so the main
    // elements have their rectangles back without a further call.
    bar.SetInformation("");
    EXPECT_TRUE(bar.GetInformationRect().IsRectEmpty());
    EXPECT_FALSE(bar.GetElement(0)->GetRect().IsRectEmpty());
}

TEST(KTRibbonStatusBar, ExtraSpacingPadsEveryElement)
{
    // The wide frame leaves room for 24 more pixels on each element, so none drops out when the
    // spacing is turned on.
    StatusBarHost host(96, 1300, 300, StatusArea::Main, TRUE, kFixedFrame);
    CKTRibbonStatusBar& bar = *host.bar;
    bar.AddExtendedElement(rf::MakePane(120, "Right"), "Right");
    host.Relayout();
    const int inputs = host.Element(rf::kInputsIndex)->GetRect().Width();
    const int right = bar.GetExtendedElement(0)->GetRect().Width();
    bar.EnableExtraSpacing(TRUE);
    // EnableExtraSpacing lays the bar out in the same call: the new widths are read without a
    // layout in between.
    EXPECT_EQ(host.Element(rf::kInputsIndex)->GetRect().Width(), inputs + 24);
    EXPECT_EQ(bar.GetExtendedElement(0)->GetRect().Width(), right + 24);
    bar.EnableExtraSpacing(FALSE);
    EXPECT_EQ(host.Element(rf::kInputsIndex)->GetRect().Width(), inputs);
}

TEST(KTRibbonStatusBar, TheFocusGoesToTheFirstFocusableVisibleElement)
{
    StatusBarHost host;
    CKTRibbonStatusBar& bar = *host.bar;
    auto* inputs = static_cast<CKTRibbonStatusBarPane*>(host.Element(rf::kInputsIndex));
    // The host's panes are static and refuse the focus; clearing the flag on one makes it the
    // single candidate.
    inputs->m_bIsStatic = FALSE;
    EXPECT_TRUE(bar.CanFocus());
    bar.SetFocus();
    StatusBarHost::Pump();
    EXPECT_TRUE(inputs->IsFocused());
    EXPECT_EQ(bar.GetFocusedElement(), inputs);
}

TEST(KTRibbonStatusBar, TheConfigurationMenuTogglesElementsAndStaysOpen)
{
    StatusBarHost host;
    // Popups show at once: no animation waits for the clock.
    const auto savedAnimation = CKTPopupMenu::GetAnimationType();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    host.frame->SetFocus();
    CKTRibbonStatusBar& bar = *host.bar;
    CKTBaseRibbonElement* inputs = host.Element(rf::kInputsIndex);
    const POINT inside = host.ScreenPoint(CPoint(5, 5));

    // No menu while the left button is held.
    marlevo::user::InjectMouseMove(inside);
    // The press has to be pumped through before the menu is asked for, and released again
    // afterwards, or the right click below would meet a button still held.
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    StatusBarHost::Pump();
    EXPECT_FALSE(bar.ShowBarsContextMenu(host.frame, CPoint(inside)));
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    StatusBarHost::Pump();

    // A right click opens the panel menu: the title and one item per element but the dynamic one.
    marlevo::testkit::RightClickAt(inside);
    StatusBarHost::Pump();
    // The cast gives null both when no menu is open and when the open one is of another kind, so
    // the one assertion covers both.
    auto* menu = dynamic_cast<CKTRibbonPanelMenu*>(CKTPopupMenu::GetActiveMenu());
    ASSERT_NE(menu, nullptr);
    CKTRibbonPanel* panel = menu->GetPanelMenuBar().GetPanel();
    ASSERT_NE(panel, nullptr);
    // The title plus eight items: the main area's nine elements without the dynamic progress bar.
    ASSERT_EQ(panel->GetElementCount(), 9);
    EXPECT_EQ(panel->GetElement(0)->GetText(), "Status Bar Configuration");
    auto* item = dynamic_cast<CKTRibbonStatusBarCustomizeButton*>(panel->GetElement(4));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetTargetElement(), inputs);
    ASSERT_FALSE(item->GetRect().IsRectEmpty());

    // A click on the item hides the pane, lays the bar out, and the menu stays.
    CPoint centre = item->GetRect().CenterPoint();
    // Item rectangles are in the menu bar's client coordinates while the injected clicks take
    // screen positions.
    menu->GetPanelMenuBar().ClientToScreen(&centre);
    marlevo::testkit::ClickAt(centre);
    StatusBarHost::Pump();
    EXPECT_FALSE(inputs->m_bVisible);
    EXPECT_TRUE(inputs->GetRect().IsRectEmpty());
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), menu) << "the menu stays open";
    // Off the item and back, as a hand would, then a second click shows it again.
    CPoint other = panel->GetElement(1)->GetRect().CenterPoint();
    menu->GetPanelMenuBar().ClientToScreen(&other);
    marlevo::user::InjectMouseMove(other);
    StatusBarHost::Pump();
    // Past the double-click time: a second click, not a double click.
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    marlevo::testkit::ClickAt(centre);
    StatusBarHost::Pump();
    EXPECT_TRUE(inputs->m_bVisible);
    EXPECT_FALSE(inputs->GetRect().IsRectEmpty());
    // The close is pumped through so that the menu is gone before the host and its bar are
    // destroyed.
    menu->SendMessage(WM_CLOSE);
    StatusBarHost::Pump();
    CKTPopupMenu::SetAnimationType(savedAnimation);
}

TEST(KTRibbonStatusBar, ConfigurationItemsOnePerElementExceptDynamicOnesWithTexts)
{
    StatusBarHost host;
    CKTRibbonStatusBar& bar = *host.bar;
    const CKTRibbonElementArray& items = bar.GetCustomizeItems();
    // The title, then the eight main elements but the dynamic progress bar.
    ASSERT_EQ(items.size(), 9u);
    auto* title = dynamic_cast<CKTRibbonLabel*>(items[0]);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "Status Bar Configuration");
    std::string kinds;
    // Spells the items after the title as letters, S for a separator and B for the rest, so that
    // order and kind are compared in one string.
    for (size_t i = 1; i < items.size(); ++i) kinds += dynamic_cast<CKTRibbonSeparator*>(items[i]) ? 'S' : 'B';
    EXPECT_EQ(kinds, "BBSBSBSB");
    auto* inputs = dynamic_cast<CKTRibbonStatusBarCustomizeButton*>(items[4]);
    ASSERT_NE(inputs, nullptr);
    EXPECT_EQ(inputs->GetTargetElement(), host.Element(rf::kInputsIndex));
    // The item holds two texts divided by a tab: the description first, then the element's own
    // text.
    EXPECT_EQ(inputs->ItemText(), "Active Running Inputs\tActive Inputs: xxx/xxx");
    EXPECT_TRUE(inputs->m_bMenuItemMode);

    // Texts of 60 characters show 49, of 50 all of them.
    const struct {
        // The limit is 50: a longer text is cut to its first 49, so 51 characters show fewer than
        // 50 do.
        int length, shown;
    } texts[] = {{60, 49}, {50, 50}, {51, 49}, {3, 3}};
    for (const auto& t : texts) {
        host.Element(rf::kInputsIndex)->SetText(std::string(size_t(t.length), 'a').c_str());
        EXPECT_EQ(inputs->ShownElementText().GetLength(), t.shown) << t.length;
    }

    // A click hides the element and lays the bar out again; a second shows it.
    CKTBaseRibbonElement* target = host.Element(rf::kInputsIndex);
    // The handler is called directly, without an open menu, so the toggling and the layout are
    // checked apart from the mouse handling.
    inputs->OnClick(CPoint());
    EXPECT_FALSE(target->m_bVisible);
    EXPECT_TRUE(target->GetRect().IsRectEmpty());
    inputs->OnClick(CPoint());
    EXPECT_TRUE(target->m_bVisible);
    EXPECT_FALSE(target->GetRect().IsRectEmpty());

    // Adding an element makes the items anew.
    bar.AddExtendedElement(rf::MakePane(120, "Right"), "Right side");
    // The list is fetched again because the items were remade; pointers taken from the earlier
    // list, such as inputs, are not used past this point.
    const CKTRibbonElementArray& again = bar.GetCustomizeItems();
    // The nine items from before, one separator and the new pane's item: 9 + 1 + 1 = 11, with the
    // separator at index 9.
    ASSERT_EQ(again.size(), 11u) << "a separator before the extended area's items";
    EXPECT_NE(dynamic_cast<CKTRibbonSeparator*>(again[9]), nullptr);
    EXPECT_FALSE(again[10]->m_bMenuItemMode);
}

// The look-change messages waiting for the frame, taken from its queue.
int TakeLookChanges(CWnd* frame)
{
    int count = 0;
    MSG message;
    // Used as both ends of the message filter, so other messages stay in the queue. Taking the
    // messages out also means that two calls in a row never count the same one twice.
    const UINT id = VIVI_CHANGEVISUALMANAGER;
    while (::PeekMessage(&message, frame->GetSafeHwnd(), id, id, PM_REMOVE)) ++count;
    return count;
}

TEST(KTRibbonStatusBar, ShownOrHiddenItAsksAFrameDrawingLookToRedrawTheFrame)
{
    const struct {
        const char* name;
        CRuntimeClass* look;
        BOOL backstageHiding;
        int posts;
    } cases[] = {
        {"a look that paints the frame", RUNTIME_CLASS(CStatusBarTestFrameLook), FALSE, 1},
        {"hidden by the backstage view", RUNTIME_CLASS(CStatusBarTestFrameLook), TRUE, 0},
        {"the base look", nullptr, FALSE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StatusBarHost host;
        host.Pump();
        CKTVisualManager::SetDefaultManager(c.look);
        // Throws away what the change of look itself may have posted, so that the counts below
        // belong to the hiding and the showing.
        TakeLookChanges(host.frame);
        host.bar->m_bBackstageHiding = c.backstageHiding;
        host.bar->ShowWindow(SW_HIDE);
        // The count empties the queue again, so the showing is judged by its own messages: one for
        // each change with the frame-drawing look, not two at the end.
        EXPECT_EQ(TakeLookChanges(host.frame), c.posts);
        host.bar->ShowWindow(SW_SHOW);
        EXPECT_EQ(TakeLookChanges(host.frame), c.posts);
        CKTVisualManager::SetDefaultManager(nullptr);
        // The look made for this case is destroyed, so the next case starts from a newly made one.
        CKTVisualManager::DestroyCurrent(FALSE);
    }
}

TEST(KTRibbonStatusBar, TheLooksSeeTheExtendedAreaAndTheBottomFrameWhileTheyFillTheBar)
{
    const struct {
        StatusArea area;
        BOOL bottomFrame;
    } cases[] = {{StatusArea::Main, FALSE}, {StatusArea::Extended, FALSE}, {StatusArea::Extended, TRUE}};
    for (const auto& c : cases) {
        const bool extendedArea = c.area == StatusArea::Extended;
        SCOPED_TRACE(std::string(extendedArea ? "extended" : "main") + (c.bottomFrame ? ", bottom frame" : ""));
        StatusBarHost host(96, 1100, 300, c.area);
        CKTRibbonStatusBar& bar = *host.bar;
        host.Relayout();
        bar.SetBottomFrame(c.bottomFrame);
        CRect client;
        bar.GetClientRect(client);
        // The extended area starts 5 pixels left of its leftmost placed element.
        int leftmost = client.right;
        for (int i = 0; i < bar.GetExtendedCount(); ++i) {
            const CRect rect = bar.GetExtendedElement(i)->GetRect();
            if (!rect.IsRectEmpty()) leftmost = std::min(leftmost, int(rect.left));
        }
        ASSERT_EQ(leftmost < client.right, extendedArea);

        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CStatusBarAnswersLook));
        // Cleared after the look is changed and right before drawing, so that TRUE can only come
        // from the fill below.
        CStatusBarAnswersLook::answered = FALSE;
        marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
        CDC dc;
        dc.Attach(canvas.dc());
        bar.DrawContent(&dc);
        // A CDC deletes the context it still holds when it is destroyed; detaching leaves the
        // context to the canvas that owns it.
        dc.Detach();
        // Set back before the checks, because a failing ASSERT leaves the test at once and would
        // otherwise keep this look for later tests.
        CKTVisualManager::SetDefaultManager(nullptr);

        ASSERT_TRUE(CStatusBarAnswersLook::answered);
        EXPECT_EQ(CStatusBarAnswersLook::hasExtended, BOOL(extendedArea));
        // Without an extended area the rectangle has no meaning and may still hold an earlier
        // case's values, so it is not compared.
        if (extendedArea) {
            EXPECT_EQ(CStatusBarAnswersLook::extended, CRect(leftmost - 5, client.top, client.right, client.bottom));
        }
        EXPECT_EQ(CStatusBarAnswersLook::ownBottomFrame, c.bottomFrame);
    }
}

}  // namespace
}  // namespace statusbar_test
