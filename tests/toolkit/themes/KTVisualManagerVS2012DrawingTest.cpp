// What the 2012 studio look paints without a frame: bar fills by bar kind,
// grippers trimmed to their pattern, docking caption texts and buttons,
// status pane texts, progress bars with their percentage, themed check
// boxes and radio buttons, spin halves, caption-button glyph variants,
// auto-hide outlines, tool box captions and planner colours.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/RecordingCanvas.h"

#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "toolkit/controls/KTSpinButtonCtrl.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace kt_visual_manager_vs2012_drawing_test {

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::RecordingCanvas;
using themetest::ColorAt;
using themetest::DcOf;
using Look = CKTVisualManagerVS2012;

namespace {

constexpr COLORREF kDefaultAccent = themetest::kStudio2012Accent;
constexpr uint32_t kBack = 0xFFFF00FFu;
constexpr COLORREF kBackColor = RGB(255, 0, 255);
constexpr UINT kTopDockBar = 0xE81B;

class KTVisualManagerVS2012DrawingTest : public themetest::Studio2012LookTest {};

// The first and last columns of a row that are not the background; -1 when none.
std::pair<int, int> PaintedSpan(const PixelCanvas& canvas, int y, int width)
{
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x) {
        if (ColorAt(canvas, x, y) == kBackColor) continue;
        if (first < 0) first = x;
        last = x;
    }
    return {first, last};
}

int CountOf(const PixelCanvas& canvas, CRect area, COLORREF color)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) count += ColorAt(canvas, x, y) == color;
    return count;
}

}  // namespace

// A frame with its menu bar docked at the top, a toolbar docked below it
// and one floating.
struct FrameWithBars {
    CKTFrameWnd* frame = new CKTFrameWnd;
    CKTToolBar docked, floating;
    FrameWithBars()
    {
        EXPECT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
        EXPECT_TRUE(frame->EnableDockSides(0xF000));
        HMENU menu = CreateMenu();
        AppendMenuA(menu, MF_STRING, 0x9100, "&File");
        ::SetMenu(frame->GetSafeHwnd(), menu);
        EXPECT_TRUE(frame->Impl().CreateMenuBar());
        CKTMenuBar* menuBar = frame->Impl().GetMenuBar();
        menuBar->EnableDocking(0xF000);
        frame->DockBarAt(menuBar, kTopDockBar);
        for (CKTToolBar* bar : {&docked, &floating}) {
            EXPECT_TRUE(bar->CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, bar == &docked ? 0xE800 : 0xE801));
            bar->EnableDocking(0xF000);
            bar->SetControlBarStyle(kBarCanFloat);
            frame->RegisterBar(bar);
            frame->DockBarAt(bar, kTopDockBar);
        }
        EXPECT_TRUE(floating.FloatBar(CRect(200, 150, 320, 190), kDockShow, TRUE));
        frame->RecalcLayout();
    }
    ~FrameWithBars()
    {
        frame->DestroyWindow();
    }
    CWnd* MenuBar() const { return frame->Impl().GetMenuBar(); }
};

// The fill of each bar kind, in Light and in Blue; the top line of a menu
// bar docked at the top and Blue's border around a docked toolbar.
TEST_F(KTVisualManagerVS2012DrawingTest, BarFillsByBarKind)
{
    enum Placement { kLoose, kDockedMenuBar, kDockedToolBar, kFloatingToolBar };
    struct Case {
        const char* kind;  // null: a window of no bar kind
        Look::VS2012Style style;
        COLORREF expected;
        Placement place = kLoose;  // other than loose: a real bar of the frame
        CPoint probe{15, 6};
    };
    const Case cases[] = {
        {"CKTStatusBar", Look::VS2012_Light, kDefaultAccent},
        {"CKTRibbonStatusBar", Look::VS2012_Dark, kDefaultAccent},
        {"CKTToolBox", Look::VS2012_Light, CKTDrawManager::LightenColor(RGB(239, 239, 242), 0.028, FALSE)},
        {"CKTToolBoxEx", Look::VS2012_Blue, RGB(255, 255, 255)},
        {"CKTPopupMenuBar", Look::VS2012_Light, RGB(231, 232, 236)},
        {"CKTPopupMenuBar", Look::VS2012_Dark, RGB(27, 27, 27)},
        {"CKTCaptionBar", Look::VS2012_Light, RGB(239, 239, 242)},
        {"CKTOutlookBarPane", Look::VS2012_Dark, RGB(90, 90, 90)},
        {"CKTCalendarBar", Look::VS2012_Blue, CKTDrawManager::LightenColor(RGB(214, 219, 233), 0.06, FALSE)},
        {"CKTCalendarBar", Look::VS2012_Light, RGB(239, 239, 242)},
        {"CKTColorBar", Look::VS2012_Blue, CKTDrawManager::LightenColor(RGB(214, 219, 233), 0.06, FALSE)},
        {"CKTMenuBar", Look::VS2012_Dark, RGB(45, 45, 48)},
        {"CKTToolBar", Look::VS2012_Blue, RGB(214, 219, 233)},
        {nullptr, Look::VS2012_Light, RGB(239, 239, 242)},
        // The menu bar's top line in the shadow colour, the face below it.
        {"menu bar top", Look::VS2012_Light, RGB(204, 206, 219), kDockedMenuBar, {15, 0}},
        {"menu bar below", Look::VS2012_Light, RGB(239, 239, 242), kDockedMenuBar, {15, 1}},
        {"menu bar top", Look::VS2012_Dark, RGB(120, 120, 120), kDockedMenuBar, {15, 0}},
        // Blue frames a docked toolbar one pixel in from its sides.
        {"toolbar border", Look::VS2012_Blue, RGB(220, 224, 236), kDockedToolBar, {1, 6}},
        {"toolbar top", Look::VS2012_Blue, RGB(220, 224, 236), kDockedToolBar, {15, 0}},
        {"toolbar outside", Look::VS2012_Blue, RGB(214, 219, 233), kDockedToolBar, {0, 6}},
        {"toolbar inside", Look::VS2012_Blue, RGB(214, 219, 233), kDockedToolBar, {2, 6}},
        {"toolbar border", Look::VS2012_Light, RGB(239, 239, 242), kDockedToolBar, {1, 6}},
        {"floating toolbar", Look::VS2012_Blue, RGB(214, 219, 233), kFloatingToolBar, {1, 6}},
    };
    FrameWithBars frame;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind != nullptr ? c.kind : "plain") + " " + std::to_string(c.style));
        Choose(c.style);
        Look look(TRUE);
        themetest::WindowOfKind loose(c.kind != nullptr ? c.kind : "CWnd");
        CWnd* const bars[] = {&loose, frame.MenuBar(), &frame.docked, &frame.floating};
        PixelCanvas canvas(30, -12, kBack);
        DcOf dc(canvas.dc());
        look.FillBarBackground(dc.get(), bars[c.place], CRect(0, 0, 30, 12), CRect());
        EXPECT_EQ(ColorAt(canvas, c.probe.x, c.probe.y), c.expected);
    }
}

// The gripper's strip keeps whole cells of its 4-pixel pattern: the length
// is trimmed by (r + 3) mod 4 (r = length mod 4), unless r is 1.
TEST_F(KTVisualManagerVS2012DrawingTest, GripperStripsAreTrimmedToThePattern)
{
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    themetest::WindowOfKind pane("CKTDockingControlBar");
    for (int length = 4; length <= 11; ++length) {
        SCOPED_TRACE(length);
        PixelCanvas canvas(20, -12, kBack);
        DcOf dc(canvas.dc());
        look.DrawBarGripper(dc.get(), CRect(2, 0, 2 + length, 12), TRUE, &pane);
        const int r = length % 4;
        const int k = r == 1 ? 0 : (r + 3) % 4;
        const auto [first, last] = PaintedSpan(canvas, 5, 20);
        EXPECT_EQ(first, 2 + k / 2);
        EXPECT_EQ(last, 2 + length - (k - k / 2) - 1);
        EXPECT_EQ((last - first + 1) % 4, 1) << "whole cells and the closing dot column";
        // Dots and fill: the gripper colours of the look.
        EXPECT_GT(CountOf(canvas, CRect(0, 0, 20, 12), RGB(70, 70, 74)), 0);
    }
    for (const CRect tiny : {CRect(0, 0, 1, 12), CRect(0, 0, 12, 1)}) {
        PixelCanvas canvas(20, -12, kBack);
        DcOf dc(canvas.dc());
        look.DrawBarGripper(dc.get(), tiny, TRUE, &pane);
        EXPECT_EQ(PaintedSpan(canvas, 0, 20).first, -1) << "below 2 x 2 nothing is drawn";
    }
}

// Dots beside a docking caption's title need 11 pixels of room.
TEST_F(KTVisualManagerVS2012DrawingTest, DockingCaptionDotsNeedElevenPixels)
{
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    const CString title = "Inputs";
    PixelCanvas probe(10, -10);
    DcOf probeDc(probe.dc());
    const CSize extent = probeDc->GetTextExtent(title);
    const int titleRoom = extent.cx + extent.cy / 2;
    for (const int extra : {10, 11}) {
        SCOPED_TRACE(extra);
        PixelCanvas canvas(titleRoom + extra + 4, -20, 0xFFFFFFFFu);
        DcOf dc(canvas.dc());
        look.DrawDockingCaptionText(dc.get(), nullptr, title, CRect(0, 0, titleRoom + extra, 20));
        const int dots = CountOf(canvas, CRect(titleRoom, 0, titleRoom + extra, 20), RGB(70, 70, 74));
        if (extra < 11) EXPECT_EQ(dots, 0);
        else EXPECT_GT(dots, 0);
    }
    // Blue keeps its captions plain.
    Choose(Look::VS2012_Blue);
    Look blue(TRUE);
    PixelCanvas canvas(titleRoom + 40, -20, 0xFFFFFFFFu);
    DcOf dc(canvas.dc());
    blue.DrawDockingCaptionText(dc.get(), nullptr, title, CRect(0, 0, titleRoom + 40, 20));
    EXPECT_EQ(CountOf(canvas, CRect(titleRoom, 0, titleRoom + 40, 20), RGB(70, 70, 74)), 0);
}

// Caption buttons of docking panes: the background by pushed and hot
// state on an active and an inactive caption.
TEST_F(KTVisualManagerVS2012DrawingTest, PaneCaptionButtonBackgrounds)
{
    struct Case {
        Look::VS2012Style style;
        BOOL active, pushed, hot;
        COLORREF expected;  // kBackColor: no background
    };
    const Case cases[] = {
        {Look::VS2012_Light, TRUE, TRUE, TRUE, RGB(0, 91, 153)},
        {Look::VS2012_Dark, TRUE, TRUE, TRUE, RGB(0, 91, 153)},
        {Look::VS2012_Light, FALSE, TRUE, TRUE, kDefaultAccent},
        {Look::VS2012_Light, TRUE, FALSE, TRUE, RGB(0, 170, 255)},
        {Look::VS2012_Dark, TRUE, TRUE, FALSE, RGB(0, 170, 255)},
        {Look::VS2012_Light, FALSE, FALSE, TRUE, RGB(254, 254, 254)},
        {Look::VS2012_Light, TRUE, FALSE, FALSE, kBackColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + (c.active ? " active" : " inactive") + (c.pushed ? " pushed" : "") +
                     (c.hot ? " hot" : ""));
        Choose(c.style);
        Look look(TRUE);
        CKTLookCaptionButtonState button;
        button.rect = CRect(0, 0, 16, 16);
        button.pushed = c.pushed;
        button.highlighted = c.hot;
        PixelCanvas canvas(16, -16, kBack);
        DcOf dc(canvas.dc());
        look.DrawCaptionButton(dc.get(), button, c.active, FALSE, -1);
        EXPECT_EQ(ColorAt(canvas, 0, 0), c.expected);
    }
    // The face variants.
    Choose(Look::VS2012_Light);
    Look light(TRUE);
    CKTLookCaptionButtonState button;
    EXPECT_EQ(light.GetCaptionButtonFaceVariant(button, FALSE, TRUE), CMenuGlyphs::kGray) << "disabled";
    EXPECT_EQ(light.GetCaptionButtonFaceVariant(button, FALSE, FALSE), CMenuGlyphs::kBlack) << "inactive";
    EXPECT_EQ(light.GetCaptionButtonFaceVariant(button, TRUE, FALSE), CMenuGlyphs::kWhite) << "active";
    Choose(Look::VS2012_Dark, RGB(255, 255, 0));
    Look darkLight(TRUE);
    EXPECT_EQ(darkLight.GetCaptionButtonFaceVariant(button, TRUE, FALSE), CMenuGlyphs::kBlack)
        << "a light accent on a dark active caption";
    button.highlighted = TRUE;
    EXPECT_EQ(darkLight.GetCaptionButtonFaceVariant(button, TRUE, FALSE), CMenuGlyphs::kRecolored);
}

// Status pane texts on the accent: white below a luminance of 165, black
// from it; a disabled pane's colour on a dark accent, lighter unless that
// comes out very light.
TEST_F(KTVisualManagerVS2012DrawingTest, StatusPaneTextsFollowTheAccentsLuminance)
{
    const UINT disabled = 0x4000000;
    struct Case {
        COLORREF accent;
        UINT style;
        COLORREF expected;
    };
    const Case cases[] = {
        {RGB(164, 164, 164), 0, RGB(255, 255, 255)},
        {RGB(165, 165, 165), 0, RGB(0, 0, 0)},
        {RGB(165, 165, 165), disabled, RGB(162, 164, 165)},
        {RGB(164, 164, 164), disabled, CKTDrawManager::LightenColor(RGB(164, 164, 164), 0.2, FALSE)},
        {RGB(0, 0, 128), disabled, CKTDrawManager::LightenColor(RGB(0, 0, 128), 0.8, FALSE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(GetRValue(c.accent)) + " " + std::to_string(c.style));
        Choose(Look::VS2012_Light, c.accent);
        Look look(TRUE);
        EXPECT_EQ(look.GetStatusBarPaneTextColor(c.style, COLORREF(-1), COLORREF(-1)), c.expected);
        EXPECT_EQ(look.GetStatusBarPaneTextColor(c.style, RGB(1, 2, 3), RGB(4, 5, 6)),
                  c.style != 0 ? RGB(4, 5, 6) : RGB(1, 2, 3))
            << "the pane's own colours first";
    }
    EXPECT_FALSE(CKTDrawManager::IsVeryLightColor(CKTDrawManager::LightenColor(RGB(0, 0, 128), 0.8, FALSE)));
    EXPECT_TRUE(CKTDrawManager::IsVeryLightColor(CKTDrawManager::LightenColor(RGB(164, 164, 164), 0.8, FALSE)));
}

// The percentage in 64 bits with the position held to the range: empty
// ranges give 0 % and an empty chunk, a range at the top of 32 bits the
// right share; the text twice (outside and inside the chunk) or once.
TEST_F(KTVisualManagerVS2012DrawingTest, ProgressTextAndChunk)
{
    struct Case {
        int position, range;
        const char* text;
        int chunkRight;  // of a 100-pixel bar
    };
    const Case cases[] = {
        {0, 10, "0%", 0},
        {5, 10, "50%", 50},
        {10, 10, "100%", 100},
        {7, 0, "0%", 0},
        {7, -5, "0%", 0},
        {INT_MAX - 1, INT_MAX, "99%", 99},
        {INT_MAX, INT_MAX, "100%", 100},
        {25, 10, "100%", 100},
        {-3, 10, "0%", 0},
    };
    for (const Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark}) {
        Choose(style);
        Look look(TRUE);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(style) + ": " + std::to_string(c.position) + " of " + std::to_string(c.range));
            RecordingCanvas recording(100, 20);
            DcOf recordingDc(recording.dc());
            ASSERT_TRUE(look.DrawThemedProgressText(recordingDc.get(), nullptr, CRect(0, 0, 100, 20), c.position,
                                                    c.range, TRUE));
            const std::vector<std::string> texts = themetest::RecordedTexts(recording);
            const std::vector<std::string> expected(c.chunkRight > 0 ? 2 : 1, c.text);
            EXPECT_EQ(texts, expected);
            PixelCanvas canvas(100, -20, kBack);
            DcOf dc(canvas.dc());
            look.DrawThemedProgressText(dc.get(), nullptr, CRect(0, 0, 100, 20), c.position, c.range, FALSE);
            // The chunk in the accent (its text shade while text is drawn in Dark).
            const COLORREF chunk = style == Look::VS2012_Dark ? look.m_clrAccentText : kDefaultAccent;
            if (c.chunkRight > 1 && c.chunkRight < 100) EXPECT_EQ(ColorAt(canvas, c.chunkRight - 1, 10), chunk);
            if (c.chunkRight < 98) EXPECT_EQ(ColorAt(canvas, c.chunkRight + 1, 10), look.m_clrAccentHilight);
            const COLORREF frame = style == Look::VS2012_Dark ? CKTDrawManager::LightenColor(kDefaultAccent, 0.1, FALSE)
                                                              : RGB(255, 255, 255);
            EXPECT_EQ(ColorAt(canvas, 0, 0), frame) << "the frame while the text is drawn";
        }
    }
}

// The progress bar without text: framed in the button shadow over no
// background, unframed over a pale accent; on glass the same colours.
TEST_F(KTVisualManagerVS2012DrawingTest, ProgressBarsFramedUnframedAndOnGlass)
{
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    for (const BOOL glass : {FALSE, TRUE}) {
        SCOPED_TRACE(glass);
        CKTDrawOnGlass onGlass(glass);
        for (const BOOL framed : {TRUE, FALSE}) {
            SCOPED_TRACE(framed);
            look.m_bProgressFrame = framed;
            PixelCanvas canvas(40, -10, kBack);
            DcOf dc(canvas.dc());
            ASSERT_TRUE(look.DrawThemedProgressBar(dc.get(), CRect(0, 0, 40, 10), CRect(0, 0, 20, 10), FALSE, FALSE,
                                                   5, 0, 10));
            EXPECT_EQ(ColorAt(canvas, 10, 5), kDefaultAccent);
            const COLORREF pale = CKTDrawManager::ColorWithLightness(look.m_clrAccentHilight, 0.9);
            EXPECT_EQ(ColorAt(canvas, 30, 5), framed ? kBackColor : pale);
            EXPECT_EQ(ColorAt(canvas, 39, 5), framed ? globalData.clrBtnDkShadow : pale);
        }
    }
}

// Check boxes: fill and frame by state, the check glyph or the vector
// mark, the checkerboard of the indeterminate state, in each style.
TEST_F(KTVisualManagerVS2012DrawingTest, CheckBoxesByStateAndStyle)
{
    struct Case {
        Look::VS2012Style style;
        BOOL hot, pressed, enabled;
        COLORREF fill, frame;  // kBackColor: no fill
    };
    const Case cases[] = {
        {Look::VS2012_Light, FALSE, FALSE, TRUE, RGB(255, 255, 255), RGB(162, 164, 165)},
        {Look::VS2012_Dark, FALSE, FALSE, TRUE, kBackColor, RGB(190, 190, 190)},
        {Look::VS2012_Blue, FALSE, FALSE, TRUE, RGB(255, 255, 255), RGB(133, 145, 162)},
        {Look::VS2012_Light, TRUE, FALSE, TRUE, RGB(254, 254, 254), kDefaultAccent},
        {Look::VS2012_Light, FALSE, TRUE, TRUE, kDefaultAccent, kDefaultAccent},
        {Look::VS2012_Dark, TRUE, FALSE, TRUE, CKTDrawManager::DarkenColor(RGB(90, 90, 90), 0.1, FALSE),
         RGB(0, 170, 255)},
        {Look::VS2012_Blue, TRUE, FALSE, TRUE, RGB(255, 240, 208), RGB(229, 195, 101)},
        {Look::VS2012_Light, FALSE, FALSE, FALSE, RGB(255, 255, 255), RGB(204, 206, 219)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + (c.hot ? " hot" : "") + (c.pressed ? " pressed" : "") +
                     (c.enabled ? "" : " disabled"));
        Choose(c.style);
        Look look(TRUE);
        for (const int check : {0, 1, 2}) {
            SCOPED_TRACE(check);
            PixelCanvas canvas(20, -20, kBack);
            DcOf dc(canvas.dc());
            ASSERT_TRUE(look.DrawThemedCheckBox(dc.get(), CRect(0, 0, 18, 16), c.hot, check, c.enabled, c.pressed));
            // One pixel in and made square: (2, 1) to (15, 14).
            EXPECT_EQ(ColorAt(canvas, 2, 7), c.frame);
            EXPECT_EQ(ColorAt(canvas, 15, 7), c.frame);
            EXPECT_EQ(ColorAt(canvas, 1, 7), kBackColor);
            if (check == 0) EXPECT_EQ(ColorAt(canvas, 8, 7), c.fill);
            if (check == 2) {
                // The checkerboard in the bar face: neighbours differ.
                EXPECT_NE(ColorAt(canvas, 6, 6), ColorAt(canvas, 7, 6));
                EXPECT_EQ(CountOf(canvas, CRect(4, 3, 13, 12), globalData.clrBarFace) > 20, true);
            }
            if (check == 1) EXPECT_LT(CountOf(canvas, CRect(4, 3, 13, 12), c.fill), 81) << "a mark is drawn";
        }
    }
    // The vector check mark in the accent for a hot box.
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    look.m_bOwnCheckMark = TRUE;
    look.m_dblCheckMarkWidth = 1.5;
    PixelCanvas canvas(20, -20, kBack);
    DcOf dc(canvas.dc());
    look.DrawThemedCheckBox(dc.get(), CRect(0, 0, 18, 16), TRUE, 1, TRUE, FALSE);
    EXPECT_GT(CountOf(canvas, CRect(4, 3, 13, 12), kDefaultAccent), 3);
    // An empty box draws nothing and still answers.
    PixelCanvas empty(4, -4, kBack);
    DcOf emptyDc(empty.dc());
    EXPECT_TRUE(look.DrawThemedCheckBox(emptyDc.get(), CRect(0, 0, 2, 2), FALSE, 1, TRUE, FALSE));
    EXPECT_EQ(ColorAt(empty, 1, 1), kBackColor);
}

TEST_F(KTVisualManagerVS2012DrawingTest, RadioButtonsByStateAndStyle)
{
    struct Case {
        Look::VS2012Style style;
        BOOL hot, pressed, enabled;
        COLORREF centreChecked, ring;
    };
    const Case cases[] = {
        {Look::VS2012_Light, FALSE, FALSE, TRUE, RGB(30, 30, 30), RGB(162, 164, 165)},
        {Look::VS2012_Light, TRUE, FALSE, TRUE, RGB(0, 91, 153), kDefaultAccent},
        {Look::VS2012_Dark, FALSE, FALSE, FALSE, RGB(120, 120, 120), RGB(120, 120, 120)},
        {Look::VS2012_Light, FALSE, FALSE, FALSE,
         CKTDrawManager::DarkenColor(RGB(204, 206, 219), 0.1, FALSE),
         CKTDrawManager::DarkenColor(RGB(204, 206, 219), 0.1, FALSE)},
        {Look::VS2012_Blue, FALSE, TRUE, TRUE, RGB(27, 41, 62), RGB(229, 195, 101)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + (c.hot ? " hot" : "") + (c.pressed ? " pressed" : "") +
                     (c.enabled ? "" : " disabled"));
        Choose(c.style);
        Look look(TRUE);
        PixelCanvas canvas(20, -20, kBack);
        DcOf dc(canvas.dc());
        ASSERT_TRUE(look.DrawThemedRadioButton(dc.get(), CRect(0, 0, 18, 18), c.hot, TRUE, c.enabled, c.pressed));
        EXPECT_EQ(ColorAt(canvas, 9, 9), c.centreChecked);
        EXPECT_EQ(ColorAt(canvas, 9, 1), c.ring) << "the outline at the top";
        EXPECT_EQ(ColorAt(canvas, 1, 1), kBackColor) << "round: the corner stays";
    }
}

// Spin halves: the control face and a frame in the highlight, the bar face
// when disabled (unless the control keeps its face), nothing over the
// parent's background, and the same without a control.
TEST_F(KTVisualManagerVS2012DrawingTest, SpinHalves)
{
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    const COLORREF control = look.m_clrControlBkgnd;
    CKTSpinButtonCtrl spin;
    struct Case {
        CKTSpinButtonCtrl* spin;
        BOOL transparent, keepFace, disabled;
        COLORREF inside, edge;
    };
    const Case cases[] = {
        {nullptr, FALSE, FALSE, FALSE, control, RGB(255, 255, 255)},
        {nullptr, FALSE, FALSE, TRUE, RGB(239, 239, 242), RGB(239, 239, 242)},
        {&spin, FALSE, TRUE, TRUE, control, control},
        {&spin, TRUE, FALSE, FALSE, control, RGB(255, 255, 255)},  // no window: the flag does not apply
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.spin != nullptr) + std::to_string(c.transparent) + std::to_string(c.keepFace) +
                     std::to_string(c.disabled));
        spin.m_bTransparent = c.transparent;
        spin.m_bDisabledFace = c.keepFace;
        PixelCanvas canvas(12, -10, kBack);
        DcOf dc(canvas.dc());
        look.FillSpinButton(dc.get(), c.spin, CRect(0, 0, 12, 10), c.disabled);
        EXPECT_EQ(ColorAt(canvas, 6, 5), c.inside);
        EXPECT_EQ(ColorAt(canvas, 0, 5), c.edge);
    }
}

// The variant of a frame caption button's glyph by state, active state,
// enabled state, style and accent.
TEST_F(KTVisualManagerVS2012DrawingTest, CaptionButtonGlyphVariants)
{
    struct Case {
        Look::VS2012Style style;
        COLORREF accent;
        int state;
        BOOL active, enabled;
        int variant;
    };
    const COLORREF light = RGB(255, 255, 0);
    const Case cases[] = {
        {Look::VS2012_Light, kDefaultAccent, 2, TRUE, TRUE, CMenuGlyphs::kRecolored},
        {Look::VS2012_Blue, kDefaultAccent, 2, FALSE, FALSE, CMenuGlyphs::kRecolored},
        {Look::VS2012_Dark, kDefaultAccent, 2, TRUE, TRUE, CMenuGlyphs::kWhite},
        {Look::VS2012_Light, light, 1, TRUE, TRUE, CMenuGlyphs::kDarkGray},
        {Look::VS2012_Light, kDefaultAccent, 0, FALSE, TRUE, CMenuGlyphs::kLightGray},
        {Look::VS2012_Dark, kDefaultAccent, 0, TRUE, FALSE, CMenuGlyphs::kDarkGray},
        {Look::VS2012_Dark, kDefaultAccent, 0, TRUE, TRUE, CMenuGlyphs::kWhite},
        {Look::VS2012_Light, kDefaultAccent, 1, TRUE, TRUE, CMenuGlyphs::kWhite},
        {Look::VS2012_Blue, kDefaultAccent, 1, TRUE, TRUE, CMenuGlyphs::kBlack},
        {Look::VS2012_Light, kDefaultAccent, 0, TRUE, TRUE, CMenuGlyphs::kBlack},
    };
    for (const Case& c : cases) {
        Choose(c.style, c.accent);
        Look look(TRUE);
        EXPECT_EQ(look.GetCaptionButtonGlyphVariant(c.state, c.active, c.enabled), c.variant)
            << c.style << " " << c.state << " " << c.active << c.enabled << " light " << (c.accent == light);
    }
}

// The auto-hide button's outline: four corners, turned for the side it is
// docked at; the cut corners with the rounded option.
TEST_F(KTVisualManagerVS2012DrawingTest, AutoHideOutlines)
{
    Look look(TRUE);
    const CRect rect(10, 20, 60, 40);
    struct Case {
        DWORD alignment;
        std::vector<POINT> points;
    };
    const Case cases[] = {
        {0x2000, {{10, 20}, {10, 39}, {59, 39}, {59, 20}}},
        {0x8000, {{10, 40}, {10, 20}, {59, 20}, {59, 40}}},
        {0x1000, {{10, 20}, {60, 20}, {60, 38}, {10, 38}}},
        {0x4000, {{60, 20}, {10, 20}, {10, 39}, {60, 39}}},
    };
    for (const Case& c : cases) {
        const std::vector<POINT> points = look.CreateAutoHideButtonPolygon(rect, c.alignment);
        ASSERT_EQ(points.size(), 4u) << std::hex << c.alignment;
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(points[i].x, c.points[i].x) << std::hex << c.alignment << " point " << i;
            EXPECT_EQ(points[i].y, c.points[i].y) << std::hex << c.alignment << " point " << i;
        }
    }
    CKTVisualManagerVS2005::m_bRoundedAutohideButtons = TRUE;
    EXPECT_EQ(look.CreateAutoHideButtonPolygon(rect, 0x2000).size(), 6u);
    CKTVisualManagerVS2005::m_bRoundedAutohideButtons = FALSE;
}

// Tool box group captions: fill and text colour by selected, focused and hot.
TEST_F(KTVisualManagerVS2012DrawingTest, ToolBoxGroupCaptions)
{
    struct Case {
        Look::VS2012Style style;
        BOOL hot, selected, focused;
        COLORREF fill, text;  // fill kBackColor: none
    };
    // Black or white text, whichever stands out on the fill.
    const auto contrast = [](COLORREF fill) { return CKTDrawManager::ContrastGray(fill, COLORREF(-1), 0); };
    const Case cases[] = {
        {Look::VS2012_Light, FALSE, TRUE, TRUE, RGB(0, 170, 255), contrast(RGB(0, 170, 255))},
        {Look::VS2012_Blue, FALSE, TRUE, TRUE, RGB(229, 195, 101), RGB(27, 41, 62)},
        {Look::VS2012_Light, FALSE, TRUE, FALSE, RGB(204, 206, 219), RGB(0, 0, 0)},
        {Look::VS2012_Dark, FALSE, TRUE, FALSE, RGB(90, 90, 90), RGB(255, 255, 255)},
        {Look::VS2012_Light, FALSE, FALSE, FALSE, kBackColor, RGB(30, 30, 30)},
        {Look::VS2012_Light, TRUE, FALSE, FALSE, RGB(254, 254, 254), RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + std::to_string(c.hot) + std::to_string(c.selected) +
                     std::to_string(c.focused));
        Choose(c.style);
        Look look(TRUE);
        PixelCanvas canvas(20, -10, kBack);
        DcOf dc(canvas.dc());
        EXPECT_EQ(look.FillTasksPaneGroupCaption(dc.get(), CRect(0, 0, 20, 10), c.hot, c.selected, c.focused), c.text);
        EXPECT_EQ(ColorAt(canvas, 0, 0), c.fill);
    }
}

// The planner's working colour mixed with the highlight: half in Dark,
// 15 % otherwise; other colours go to the 2003 look.
TEST_F(KTVisualManagerVS2012DrawingTest, PlannerViewColours)
{
    for (const Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark}) {
        Choose(style);
        Look look(TRUE);
        const COLORREF face = globalData.clrBarFace, hilite = globalData.clrBarHilite;
        const int p = style == Look::VS2012_Dark ? 50 : 15;
        auto mix = [p](int a, int b) { return (p * a + (100 - p) * b) / 100; };
        const COLORREF work = look.m_clrPlannerWork;
        ASSERT_EQ(work, face);
        EXPECT_EQ(look.GetPlannerViewColorMixed(work),
                  RGB(mix(GetRValue(hilite), GetRValue(face)), mix(GetGValue(hilite), GetGValue(face)),
                      mix(GetBValue(hilite), GetBValue(face))))
            << style;
        EXPECT_EQ(look.GetPlannerViewColorUnchanged(work), hilite) << style;
        // A view of another colour: the 2003 look's answers.
        CKTVisualManager2003 gradient(TRUE);
        EXPECT_EQ(look.GetPlannerViewColorUnchanged(RGB(200, 100, 50)), RGB(200, 100, 50)) << style;
        const COLORREF other = RGB(200, 100, 50);
        EXPECT_EQ(look.GetPlannerViewColorMixed(other), gradient.GetPlannerViewColorMixed(other)) << style;
    }
}

// Dialog texts: the look's colours, or the custom ones with the disabled
// custom colour falling back to the enabled one.
TEST_F(KTVisualManagerVS2012DrawingTest, DialogTextColours)
{
    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    EXPECT_EQ(look.GetDialogTextColorFor(TRUE), RGB(241, 241, 241));
    EXPECT_EQ(look.GetDialogTextColorFor(FALSE), RGB(190, 190, 190));
    EXPECT_EQ(look.GetMessageBoxBackgroundColor(), look.m_clrAccentText);
    Look::m_clrDlgTextCustom = RGB(1, 2, 3);
    EXPECT_EQ(look.GetDialogTextColorFor(TRUE), RGB(1, 2, 3));
    EXPECT_EQ(look.GetDialogTextColorFor(FALSE), RGB(1, 2, 3));
    Look::m_clrDlgTextDisabledCustom = RGB(4, 5, 6);
    EXPECT_EQ(look.GetDialogTextColorFor(FALSE), RGB(4, 5, 6));
    Look::m_clrDlgTextCustom = Look::m_clrDlgTextDisabledCustom = COLORREF(-1);
}

// The ribbon's accent buttons: the fill by state and accent, the text colour
// answered, and the colours of the main button and of disabled accent buttons.
TEST_F(KTVisualManagerVS2012DrawingTest, RibbonAccentButtons)
{
    constexpr COLORREF kLight = RGB(255, 255, 0), kSecond = RGB(200, 60, 40);
    using Fill = COLORREF (*)(const Look&);
    const Fill none = [](const Look&) { return kBackColor; };
    const Fill text = [](const Look& l) { return l.m_clrAccentText; };
    const Fill hilight = [](const Look& l) { return l.m_clrAccentHilight; };
    const Fill light = [](const Look& l) { return l.m_clrAccentLight; };
    struct Case {
        const char* why;
        COLORREF accent, second;
        BOOL pressed, highlighted, disabled, backstage;
        Fill fill;            // the member the button is filled with
        COLORREF answer;      // the text colour FillRibbonAccentButton answers
        COLORREF accentText;  // GetRibbonAccentButtonColor
    };
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0), nearBlack = RGB(10, 10, 10);
    const Fill darkenedSecond = [](const Look&) { return CKTDrawManager::DarkenColor(kSecond, 0.1, FALSE); };
    const Fill lightenedSecond = [](const Look&) { return CKTDrawManager::LightenColor(kLight, 0.2, FALSE); };
    const Case cases[] = {
        {"hot, default accent", kDefaultAccent, COLORREF(-1), FALSE, TRUE, FALSE, FALSE, text, white, white},
        {"pressed, default accent", kDefaultAccent, COLORREF(-1), TRUE, TRUE, FALSE, FALSE, light, white, white},
        {"hot, light accent", kLight, COLORREF(-1), FALSE, TRUE, FALSE, FALSE, hilight, black, nearBlack},
        {"hot, second accent", kDefaultAccent, kSecond, FALSE, TRUE, FALSE, FALSE, darkenedSecond, white, white},
        {"pressed, light second accent", kDefaultAccent, kLight, TRUE, FALSE, FALSE, FALSE, lightenedSecond, black,
         white},
        {"pressed but disabled", kDefaultAccent, COLORREF(-1), TRUE, FALSE, TRUE, FALSE, text, white,
         CKTDrawManager::LightenColor(kDefaultAccent, 0.4, FALSE)},
        {"disabled, light accent", kLight, COLORREF(-1), FALSE, FALSE, TRUE, FALSE, none, nearBlack,
         CKTDrawManager::DarkenColor(kLight, 0.4, FALSE)},
        {"idle", kDefaultAccent, COLORREF(-1), FALSE, FALSE, FALSE, FALSE, none, nearBlack, white},
        {"idle in backstage mode", kDefaultAccent, COLORREF(-1), FALSE, FALSE, FALSE, TRUE, none, white, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Choose(Look::VS2012_Light, c.accent);
        Look::m_clrAccent2 = c.second;
        Look look(TRUE);
        CKTRibbonBar ribbon;
        ribbon.SetBackstageMode(c.backstage);
        CKTRibbonButton button;
        button.SetParentWnd(&ribbon);
        button.m_rect = CRect(2, 2, 20, 10);
        button.m_bIsPressed = c.pressed;
        button.m_bIsHighlighted = c.highlighted;
        button.m_bIsDisabled = c.disabled;
        PixelCanvas canvas(24, -12, kBack);
        DcOf dc(canvas.dc());
        EXPECT_EQ(look.FillRibbonAccentButton(dc.get(), &button), c.answer);
        EXPECT_EQ(ColorAt(canvas, 10, 6), c.fill(look));
        EXPECT_EQ(ColorAt(canvas, 1, 1), kBackColor) << "only the button's rectangle";
        EXPECT_EQ(look.GetRibbonAccentButtonColor(&button), c.accentText);
        EXPECT_EQ(look.GetRibbonMainButtonTextColor(&button), c.disabled ? RGB(128, 128, 128) : RGB(253, 253, 253));
    }
    Look::m_clrAccent2 = COLORREF(-1);
    Look look(TRUE);
    EXPECT_FALSE(look.IsRibbonCaptionLine());
    EXPECT_TRUE(look.IsRibbonMainButtonFlat());
    EXPECT_EQ(look.GetRibbonCaptionFillColor(), COLORREF(-1));
    EXPECT_EQ(look.GetRibbonContextDefaultColor(), RGB(239, 239, 242));
}

}  // namespace kt_visual_manager_vs2012_drawing_test
