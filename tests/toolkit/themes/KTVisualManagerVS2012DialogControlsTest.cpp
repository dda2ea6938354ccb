// The 2012 studio look's dialog controls on real windows of the headless
// desktop: the check-box size at each window's DPI, expando buttons by
// state, control borders (focus inside, a dropped list, disabled), static
// frames by edge style in Dark, push-button backgrounds as a first-match
// table, the clear button, the control background brush, the spin
// buttons' halves, the calculator's keys, display and texts, the MDI
// client and the print-preview page border.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/base/SystemProfile.h"
#include "platform/display/Screen.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"

#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "toolkit/controls/KTComboBox.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTIPAddressCtrl.h"
#include "toolkit/controls/KTSpinButtonCtrl.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTClearButtonLookQueries.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_visual_manager_vs2012_dialog_controls_test {

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;
using Look = CKTVisualManagerVS2012;

namespace {

constexpr COLORREF kAccent = themetest::kStudio2012Accent;
constexpr COLORREF kLightAccent = RGB(255, 255, 0);

class KTVisualManagerVS2012DialogControlsTest : public themetest::Studio2012ControlsTest {};

// A clear button answering its button state and whether its box is active.
class ClearButton : public CWnd, public CKTClearButtonLookQueries {
public:
    // Returned unchanged as the answer to BM_GETSTATE, so a test can combine bits such as BST_HOT
    // | BST_PUSHED without moving the mouse or pressing anything.
    LRESULT state = 0;
    BOOL active = FALSE;
    BOOL IsActive() const override { return active; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The window is made from a plain registered class with no button behaviour, so the state
        // has to be answered here. Other messages take the normal route.
        if (message == BM_GETSTATE) return state;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Compares channel by channel for outlines that are blended with their surroundings. The channel
// values are promoted to int before the subtraction, so a negative difference is handled by abs:
// 100 against 104 passes, 100 against 105 does not.
bool Near(COLORREF a, COLORREF b)
{
    constexpr int kSteps = 4;
    return std::abs(GetRValue(a) - GetRValue(b)) <= kSteps && std::abs(GetGValue(a) - GetGValue(b)) <= kSteps &&
           std::abs(GetBValue(a) - GetBValue(b)) <= kSteps;
}

}  // namespace

// 13 pixels at the DPI of the window being painted, not the system's: 13,
// 20 and 26 for windows on 96, 144 and 192 DPI monitors of a 96 DPI system.
class KTVisualManagerVS2012CheckBoxDpiTest : public themetest::Studio2012DpiTest {};

TEST_F(KTVisualManagerVS2012CheckBoxDpiTest, SizeFollowsThePaintedWindow)
{
    // The rows prove something only if the system DPI differs from that of the windows on the
    // second and third monitors, so the starting point is asserted first.
    ASSERT_EQ(globalData.nSystemDpi, 96);
    Look look(TRUE);
    // The left coordinate places each 200-pixel-wide window on its own monitor. The side is 13
    // scaled by dpi / 96: at 144 that is 19.5, rounded up to 20, and at 192 it is exactly 26.
    const struct {
        int left;
        int dpi, side;
    } rows[] = {{100, 96, 13}, {700, 144, 20}, {1300, 192, 26}};
    for (const auto& row : rows) {
        CWnd window;
        ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "Box", WS_POPUP | WS_VISIBLE,
                                    CRect(row.left, 100, row.left + 200, 200), nullptr, 0));
        // Confirms that the position really landed the window on the intended monitor; otherwise a
        // wrong size could be blamed on the look.
        ASSERT_EQ(int(::GetDpiForWindow(window.GetSafeHwnd())), row.dpi);
        // GetCheckBoxSize takes no window, so the one being painted is announced through this
        // shared list. The entry is removed right after the call, before the result is checked,
        // which keeps pushes and pops balanced for the next row.
        globalData.listPaintingWindows.push_back(window.GetSafeHwnd());
        CSize size;
        look.GetCheckBoxSize(size);
        globalData.listPaintingWindows.pop_back();
        EXPECT_EQ(size, CSize(row.side, row.side)) << row.dpi;
        window.DestroyWindow();
    }
}

// The expando button's fill and outline by state and style.
TEST_F(KTVisualManagerVS2012DialogControlsTest, ExpandoButtonStates)
{
    // Fill and Outline are indexes into the two colour arrays built in the loop, so their order
    // must match the order of those arrays.
    enum Fill { kWhite, kFace, kHighlight, kPressed };
    enum Outline { kDkShadow, kShadow, kPressedOutline, kItemBorder };
    struct Case {
        const char* name;
        Look::VS2012Style style;
        BOOL hot, pressed, enabled;
        Fill fill;
        Outline outline;
    };
    // The rows set overlapping flags to fix which state wins. Pressed and hot together give the
    // pressed fill, and the disabled row, with both flags also set, still gives the bar face and
    // the plain shadow outline.
    const Case cases[] = {
        {"resting, light", Look::VS2012_Light, FALSE, FALSE, TRUE, kWhite, kDkShadow},
        {"resting, dark", Look::VS2012_Dark, FALSE, FALSE, TRUE, kFace, kDkShadow},
        {"pressed", Look::VS2012_Light, TRUE, TRUE, TRUE, kPressed, kDkShadow},
        {"hot", Look::VS2012_Light, TRUE, FALSE, TRUE, kHighlight, kPressedOutline},
        {"hot, blue", Look::VS2012_Blue, TRUE, FALSE, TRUE, kHighlight, kItemBorder},
        {"disabled", Look::VS2012_Light, TRUE, TRUE, FALSE, kFace, kShadow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.style);
        Look look(TRUE);
        const COLORREF fills[] = {RGB(255, 255, 255), globalData.clrBarFace, look.m_clrHighlight,
                                  look.m_clrHighlightPressed};
        const COLORREF outlines[] = {globalData.clrBarDkShadow, globalData.clrBarShadow, look.m_clrHighlightPressed,
                                     look.m_clrHighlightBorder};
        auto canvas = Canvas(24, 24);
        DcOf dc(canvas->dc());
        look.DrawExpandoButton(dc.get(), CRect(0, 0, 24, 24), FALSE, c.hot, c.pressed, c.enabled);
        // The circle's top point is at x = 12. The fill is read at y = 4, below the outline but
        // away from the centre, so that a glyph drawn there does not decide the result.
        EXPECT_EQ(ColorAt(*canvas, 12, 4), fills[c.fill]);
        // The outline is smoothed: its top pixel is within a few steps of the colour.
        EXPECT_TRUE(Near(ColorAt(*canvas, 12, 0), outlines[c.outline])) << ColorAt(*canvas, 12, 0);
        EXPECT_EQ(ColorAt(*canvas, 0, 0), kBackColor) << "a circle, not a square";
    }
}

// The border colours of an edit with the focus inside, a dropped combo, a
// disabled IP address control and another window.
TEST_F(KTVisualManagerVS2012DialogControlsTest, ControlBorders)
{
    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    CKTEdit edit, idle;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &m_parent, 1));
    ASSERT_TRUE(idle.Create(WS_CHILD | WS_VISIBLE, CRect(0, 30, 80, 50), &m_parent, 2));
    CKTComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(100, 0, 180, 120), &m_parent, 3));
    combo.AddString("one");
    CKTIPAddressCtrl address;
    // Disabled from its creation and never focused, so its row checks the disabled colour without
    // another state mixed in.
    ASSERT_TRUE(address.Create(WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(100, 150, 220, 170), &m_parent, 4));
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 60, 40, 80), &m_parent, 5));
    // The focus is set before the list is dropped, and the edit's row is the first one read, so
    // one arrangement serves the edit, the idle edit and the combo. The assertion below makes sure
    // the list really is open before a colour is expected of it.
    edit.SetFocus();
    combo.ShowDropDown(TRUE);
    ASSERT_TRUE(combo.GetDroppedState());
    const struct {
        const char* name;
        CWnd* window;
        COLORREF border;
    } rows[] = {
        {"edit with the focus", &edit, look.m_clrAccentBorder},
        {"edit without it", &idle, look.m_clrSeparatorDark},
        {"dropped combo", &combo, look.m_clrAccentBorder},
        {"disabled address", &address, look.m_clrTextDisabled},
        {"another window with the focus", &other, look.m_clrSeparatorDark},
    };
    for (const auto& row : rows) {
        // Moves the focus away from the edit, which is harmless because this row is the last.
        // Placed earlier, it would take the accent border from the edit's row. The point of the
        // row is that a window of another kind gets the separator colour even when focused.
        if (row.window == &other) other.SetFocus();
        COLORREF outer = 0, second = 0, inner = 0;
        look.GetControlBorderColors(row.window, outer, second, inner);
        // The outer and second colours are expected to be equal, making one border two pixels
        // thick in a single colour; the inner one depends on the style and not on the control's
        // state.
        EXPECT_EQ(outer, row.border) << row.name;
        EXPECT_EQ(second, outer) << row.name;
        EXPECT_EQ(inner, globalData.clrBarLight) << row.name;
    }
    // The list is closed before the style changes. The window reused below still has the focus,
    // and in Light its inner colour is the bar highlight instead of the bar light.
    combo.ShowDropDown(FALSE);
    Choose(Look::VS2012_Light);
    Look light(TRUE);
    COLORREF outer = 0, second = 0, inner = 0;
    light.GetControlBorderColors(&other, outer, second, inner);
    EXPECT_EQ(inner, globalData.clrBarHilite);
}

// In Dark, the edges by frame style: the outer and inner top rows and the
// outer bottom row; elsewhere (and for other windows) the base look.
TEST_F(KTVisualManagerVS2012DialogControlsTest, StaticBordersByEdgeStyle)
{
    // Indexes into the roles array below, in the same order. The colours themselves can be read
    // once before the loop because all rows share the Dark look.
    enum Row { kShadow, kDkShadow, kHilite, kLight };
    struct Case {
        const char* name;
        bool etchedStatic;
        DWORD exStyle;
        Row outerTop, innerTop, outerBottom;
    };
    // With both edge flags set, the three sampled rows are the same as for the client edge alone.
    // The static edge does not replace it, and what tells the two cases apart is a further row,
    // checked separately below.
    const Case cases[] = {
        {"etched static", true, 0, kShadow, kHilite, kHilite},
        {"modal frame", false, WS_EX_DLGMODALFRAME, kLight, kHilite, kDkShadow},
        {"client edge", false, WS_EX_CLIENTEDGE, kShadow, kDkShadow, kHilite},
        {"client and static edge", false, WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, kShadow, kDkShadow, kHilite},
        {"static edge", false, WS_EX_STATICEDGE, kShadow, kShadow, kHilite},
    };
    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    const COLORREF roles[] = {globalData.clrBarShadow, globalData.clrBarDkShadow, globalData.clrBarHilite,
                              globalData.clrBarLight};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Held as a CWnd in both cases so that one draw call serves them all. The etched frame
        // needs a real CKTStatic created with SS_ETCHEDFRAME, while the other rows are plain
        // windows told apart by their extended style.
        std::unique_ptr<CWnd> window(c.etchedStatic ? new CKTStatic : new CWnd);
        if (c.etchedStatic)
            ASSERT_TRUE(static_cast<CKTStatic*>(window.get())
                            ->Create("", WS_CHILD | SS_ETCHEDFRAME, CRect(0, 0, 30, 18), &m_parent, 9));
        else
            ASSERT_TRUE(window->CreateEx(c.exStyle, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 30, 18),
                                         &m_parent, 9));
        auto canvas = Canvas(30, 18);
        DcOf dc(canvas->dc());
        look.DrawStaticBorder(dc.get(), window.get(), CRect(0, 0, 30, 18), FALSE);
        EXPECT_EQ(ColorAt(*canvas, 10, 0), roles[c.outerTop]);
        // A static edge is one pixel thick, so row 1 must still be the canvas colour and the
        // table's innerTop is not used for that row.
        if (c.exStyle != WS_EX_STATICEDGE) EXPECT_EQ(ColorAt(*canvas, 10, 1), roles[c.innerTop]);
        else EXPECT_EQ(ColorAt(*canvas, 10, 1), kBackColor) << "one edge only";
        EXPECT_EQ(ColorAt(*canvas, 10, 17), roles[c.outerBottom]);
        // The client edge takes up rows 0 and 1, so the next edge inwards starts at row 2. This is
        // the pixel that shows the combined style draws more than the client edge alone.
        if (c.exStyle == (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE))
            EXPECT_EQ(ColorAt(*canvas, 10, 2), roles[kDkShadow]) << "the inner sunken edge inside";
        window->DestroyWindow();
    }
    // Light draws as the base look, and so does a window of no edge style in Dark.
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 30, 18), &m_parent, 8));
    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Blue}) {
        Choose(style);
        Look other(TRUE);
        auto own = Canvas(30, 18), base = Canvas(30, 18);
        DcOf ownDc(own->dc()), baseDc(base->dc());
        other.DrawStaticBorder(ownDc.get(), &plain, CRect(0, 0, 30, 18), FALSE);
        other.CKTVisualManagerVS2010::DrawStaticBorder(baseDc.get(), &plain, CRect(0, 0, 30, 18), FALSE);
        // The same three rows as in the Dark table: outer top, inner top and, with a height of 18,
        // row 17 as the last one.
        for (int y : {0, 1, 17}) EXPECT_EQ(ColorAt(*own, 10, y), ColorAt(*base, 10, y)) << style;
    }
}

// The push button's face, frame and text, first match down the table.
TEST_F(KTVisualManagerVS2012DialogControlsTest, PushButtonBackgrounds)
{
    // Fill and Pen index the arrays in the loop. The last entry of each, kBase and kBasePen,
    // stands for whatever the 2010 look painted with the same button.
    enum Fill { kControl, kChecked, kPressed, kHighlight, kBase };
    enum Pen { kAccentText, kDkShadow, kShadow, kAccent, kBasePen };
    enum Text { kBarText, kHighlightText };
    struct Case {
        const char* name;
        Look::VS2012Style style;
        // The flags are independent and several may be set at once. otherDefaultFocused concerns
        // the second button, which is made a default button and given the focus, while the others
        // describe the button being drawn.
        BOOL isDefault, pushed, hot, checked, focused, otherDefaultFocused, glass, disabled;
        Fill fill;
        Pen pen;
        Text text;
    };
    // The order of the checks shows where flags meet. A checked button that is also focused takes
    // the highlight instead of the checked fill, glass wins over default, and a default button
    // loses its accent frame while another default button has the focus.
    const Case cases[] = {
        {"default button", Look::VS2012_Light, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, kControl,
         kAccentText, kBarText},
        {"default while another default has the focus", Look::VS2012_Light, TRUE, FALSE, FALSE, FALSE, FALSE, TRUE,
         FALSE, FALSE, kControl, kDkShadow, kBarText},
        {"disabled default", Look::VS2012_Dark, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, kControl,
         kShadow, kBarText},
        {"checked", Look::VS2012_Light, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, kChecked, kAccent,
         kBarText},
        {"checked and focused", Look::VS2012_Light, FALSE, FALSE, FALSE, TRUE, TRUE, FALSE, FALSE, FALSE, kHighlight,
         kDkShadow, kBarText},
        {"pressed and highlighted", Look::VS2012_Light, FALSE, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE,
         kPressed, kDkShadow, kHighlightText},
        {"pressed only, focused", Look::VS2012_Dark, FALSE, TRUE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE,
         kHighlight, kShadow, kBarText},
        {"pressed only", Look::VS2012_Light, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, kControl,
         kDkShadow, kBarText},
        {"highlighted", Look::VS2012_Light, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, kHighlight,
         kDkShadow, kBarText},
        {"focused", Look::VS2012_Blue, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, kHighlight, kDkShadow,
         kBarText},
        {"resting, blue", Look::VS2012_Blue, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, kControl,
         kDkShadow, kBarText},
        {"glass", Look::VS2012_Light, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, kBase, kBasePen, kBarText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.style);
        Look look(TRUE);
        themetest::StatedButton button, other;
        ASSERT_TRUE(button.Create("OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 40, 20), &m_parent, 10));
        ASSERT_TRUE(other.Create("Other", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 30, 40, 50), &m_parent, 11));
        button.Set(c.isDefault, c.pushed, c.hot, c.checked);
        button.m_bOnGlass = c.glass;
        other.Set(c.otherDefaultFocused, FALSE, FALSE, FALSE);
        // Enabling, focus and state are all settled before the draw, because the look reads them
        // from the button. The chain below always puts the focus somewhere, falling back to the
        // parent, so that a resting row really is unfocused.
        if (c.disabled) button.EnableWindow(FALSE);
        if (c.focused) button.SetFocus();
        else if (c.otherDefaultFocused) other.SetFocus();
        else m_parent.SetFocus();
        auto canvas = Canvas(40, 20), base = Canvas(40, 20);
        DcOf dc(canvas->dc()), baseDc(base->dc());
        COLORREF text = 0, baseText = 0;
        look.DrawButtonBackground(dc.get(), CRect(0, 0, 40, 20), &button, text);
        look.CKTVisualManagerVS2010::DrawButtonBackground(baseDc.get(), CRect(0, 0, 40, 20), &button, baseText);
        // These arrays sample the base canvas, so they have to be built after the 2010 draw. Pixel
        // (20, 10) is the middle of the face and (20, 0) the top edge, the same two points that
        // are then compared on the look's own canvas.
        const COLORREF fills[] = {look.m_clrControlBkgnd, look.m_clrHighlightChecked, look.m_clrHighlightPressed,
                                  look.m_clrHighlight, ColorAt(*base, 20, 10)};
        const COLORREF pens[] = {look.m_clrAccentText, globalData.clrBarDkShadow, globalData.clrBarShadow,
                                 look.m_clrAccent, ColorAt(*base, 20, 0)};
        // In Blue a resting button is expected on the bar face instead of the control background,
        // so the "resting, blue" row is redirected here and the table can keep one name for a
        // plain face.
        const COLORREF fill = c.style == Look::VS2012_Blue && c.fill == kControl ? globalData.clrBarFace
                                                                                 : fills[c.fill];
        EXPECT_EQ(ColorAt(*canvas, 20, 10), fill);
        EXPECT_EQ(ColorAt(*canvas, 20, 0), pens[c.pen]);
        // On glass the text colour is also taken from the 2010 look's answer; for the other rows
        // the table decides between the bar text and the highlight text.
        EXPECT_EQ(text, c.glass ? baseText : c.text == kBarText ? globalData.clrBarText : look.m_clrHighlightText);
        button.DestroyWindow();
        other.DestroyWindow();
    }
}

// The clear button: highlighted (pressed or not) framed in the item border;
// otherwise the edit's background while its box is active and the button
// enabled, else the bar face.
TEST_F(KTVisualManagerVS2012DialogControlsTest, ClearButton)
{
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    struct Case {
        const char* name;
        LRESULT state;
        BOOL active, enabled;
        COLORREF fill, frame;
    };
    // Where the fill and frame columns are equal, no frame is expected: the edge pixel simply
    // shows the fill. Being pushed changes the fill of a hot button but not its frame, and an
    // active box counts for nothing once the button itself is disabled.
    const Case cases[] = {
        {"hot", BST_HOT, FALSE, TRUE, look.m_clrHighlight, look.m_clrHighlightBorder},
        {"hot and pushed", BST_HOT | BST_PUSHED, FALSE, TRUE, look.m_clrHighlightPressed, look.m_clrHighlightBorder},
        {"active box", 0, TRUE, TRUE, look.m_clrEditBkgnd, look.m_clrEditBkgnd},
        {"active box, disabled button", 0, TRUE, FALSE, globalData.clrBarFace, globalData.clrBarFace},
        {"idle", 0, FALSE, TRUE, globalData.clrBarFace, globalData.clrBarFace},
    };
    for (const Case& c : cases) {
        // A new button for each row, so neither the answered state nor the disabled flag of one
        // row can reach the next.
        ClearButton button;
        ASSERT_TRUE(button.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 16, 16),
                                    &m_parent, 12));
        button.state = c.state;
        button.active = c.active;
        button.EnableWindow(c.enabled);
        auto canvas = Canvas(16, 16);
        DcOf dc(canvas->dc());
        look.DrawClearButton(dc.get(), &button, CRect(0, 0, 16, 16));
        EXPECT_EQ(ColorAt(*canvas, 8, 8), c.fill) << c.name;
        EXPECT_EQ(ColorAt(*canvas, 0, 8), c.frame) << c.name;
        button.DestroyWindow();
    }
}

// No window and enabled edits take the control background; disabled and
// read-only edits their dialog's background.
TEST_F(KTVisualManagerVS2012DialogControlsTest, ControlBackgroundBrush)
{
    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    CKTEdit enabled, disabled, readOnly;
    ASSERT_TRUE(enabled.Create(WS_CHILD, CRect(0, 0, 50, 20), &m_parent, 1));
    ASSERT_TRUE(disabled.Create(WS_CHILD | WS_DISABLED, CRect(0, 0, 50, 20), &m_parent, 2));
    ASSERT_TRUE(readOnly.Create(WS_CHILD | ES_READONLY, CRect(0, 0, 50, 20), &m_parent, 3));
    // Brushes are compared by handle, not by colour, so the test asks whether the look returns its
    // own shared brush object and not one that merely looks alike.
    const HBRUSH control = static_cast<HBRUSH>(look.m_brControlBkgnd.GetSafeHandle());
    const HBRUSH dialog = static_cast<HBRUSH>(look.GetDialogBackgroundBrush(&m_parent).GetSafeHandle());
    // If the two handles were equal, the four checks below would pass whichever brush came back.
    ASSERT_NE(control, dialog);
    EXPECT_EQ(look.GetControlBackgroundBrush(nullptr), control);
    EXPECT_EQ(look.GetControlBackgroundBrush(&enabled), control);
    EXPECT_EQ(look.GetControlBackgroundBrush(&disabled), dialog);
    EXPECT_EQ(look.GetControlBackgroundBrush(&readOnly), dialog);
    // The text drawn on the control background is the bar text, light in Dark.
    EXPECT_EQ(look.GetEditTextColor(&enabled), globalData.clrBarText);
    // Guards the pairing, not the exact shade: the control background is dark in this style, so
    // text that also counted as dark would be unreadable on it. The list background is tested the
    // other way round further down.
    EXPECT_FALSE(CKTDrawManager::IsDarkColor(look.GetEditTextColor(&enabled)));
    // Lists read the same text on the same control background.
    EXPECT_EQ(look.GetListTextColor(&enabled), globalData.clrBarText);
    EXPECT_EQ(look.GetControlBackColor(&enabled), look.m_clrControlBkgnd);
    EXPECT_EQ(look.GetListBoxBackColor(&enabled), look.m_clrControlBkgnd);
    EXPECT_TRUE(CKTDrawManager::IsDarkColor(look.GetListBoxBackColor(&enabled)));
}

// Each half of a spin control: its fill, its frame and its glyph (drawn
// over the expected fill in the expected variant, compared pixel by pixel).
TEST_F(KTVisualManagerVS2012DialogControlsTest, SpinHalves)
{
    // Fill and Frame index arrays in the loop. kNone maps to the canvas marker colour, meaning the
    // half must stay unpainted, and kNoFrame maps to COLORREF(-1), which makes the check expect
    // the fill at the edge.
    enum Fill { kControl, kPressed, kAccentHilite, kHighlight, kNone };
    enum Frame { kNoFrame, kAccentBorder, kItemBorder };
    enum Form { kVertical, kHorizontal, kRightToLeft };
    struct Half {
        Fill fill;
        Frame frame;
    };
    struct Case {
        const char* name;
        Look::VS2012Style style;
        Form form;
        // A set of bits, as the rows use them: 1 and 2 for the first and second half pressed, 4
        // and 8 for the first and second half hot, 0x10 for disabled. The value 0x2 | 0x4
        // therefore has the second half pressed while the first is hot.
        int state;
        BOOL lookColors, ownColor;
        Half first, second;
    };
    const Case cases[] = {
        {"vertical, resting", Look::VS2012_Light, kVertical, 0, TRUE, FALSE, {kControl, kNoFrame}, {kControl, kNoFrame}},
        {"vertical, first pressed", Look::VS2012_Light, kVertical, 1, TRUE, FALSE, {kPressed, kAccentBorder},
         {kControl, kNoFrame}},
        {"vertical, second hot", Look::VS2012_Dark, kVertical, 0x8, TRUE, FALSE, {kControl, kNoFrame},
         {kAccentHilite, kAccentBorder}},
        {"vertical, second hot, blue", Look::VS2012_Blue, kVertical, 0x8, TRUE, FALSE, {kControl, kNoFrame},
         {kHighlight, kAccentBorder}},
        {"horizontal, second pressed, first hot", Look::VS2012_Light, kHorizontal, 0x2 | 0x4, TRUE, FALSE,
         {kAccentHilite, kAccentBorder}, {kPressed, kAccentBorder}},
        {"right to left, first hot", Look::VS2012_Light, kRightToLeft, 0x4, TRUE, FALSE,
         {kAccentHilite, kAccentBorder}, {kControl, kNoFrame}},
        {"disabled", Look::VS2012_Dark, kHorizontal, 0x10, TRUE, FALSE, {kControl, kNoFrame}, {kControl, kNoFrame}},
        {"own colour: resting halves not filled", Look::VS2012_Light, kVertical, 0x4, TRUE, TRUE,
         {kAccentHilite, kAccentBorder}, {kNone, kNoFrame}},
        {"without the look's colours, first hot", Look::VS2012_Light, kVertical, 0x4, FALSE, FALSE,
         {kHighlight, kItemBorder}, {kControl, kNoFrame}},
        {"without the look's colours, second pressed and hot", Look::VS2012_Dark, kHorizontal, 0x2 | 0x8, FALSE,
         FALSE, {kControl, kNoFrame}, {kPressed, kNoFrame}},
    };
    constexpr COLORREF kOwnColor = RGB(20, 20, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.style);
        Look look(TRUE);
        CKTSpinButtonCtrl spin;
        spin.m_bVisualManagerStyle = c.lookColors;
        // The control's own background goes with the transparent flag. In that row the resting
        // half is left unfilled, yet the hot half is still painted in the look's colour.
        spin.m_bTransparent = c.ownColor;
        spin.m_clrBackground = c.ownColor ? kOwnColor : COLORREF(-1);
        const DWORD exStyle = c.form == kRightToLeft ? WS_EX_LAYOUTRTL : 0;
        ASSERT_TRUE(spin.CreateEx(exStyle, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 40, 20), &m_parent, 13));
        const bool horizontal = c.form != kVertical;
        // The look draws in the rectangle it is given, not in the window's client area, so the
        // vertical form can use 20 by 40 although the window is 40 by 20. Either way each half
        // comes out as 20 by 20.
        const CRect rect = horizontal ? CRect(0, 0, 40, 20) : CRect(0, 0, 20, 40);
        auto canvas = Canvas(rect.Width(), rect.Height());
        DcOf dc(canvas->dc());
        look.DrawSpinButton(dc.get(), rect, c.state, horizontal, &spin);
        CRect halves[2] = {rect, rect};
        // Glyph numbers for the first and second half, starting with the vertical pair. The
        // horizontal pair is 1 and 9, and right to left swaps them.
        int glyphs[2] = {7, 0};
        if (horizontal) {
            // In the horizontal form the first half is the right one: it keeps x 20 to 39 and the
            // second gets 0 to 19. Right to left keeps these places and exchanges the glyphs
            // alone. In the vertical form below, the first half is the upper one.
            halves[0].left = halves[1].right = 20;
            glyphs[0] = c.form == kRightToLeft ? 9 : 1;
            glyphs[1] = c.form == kRightToLeft ? 1 : 9;
        } else {
            halves[0].bottom = halves[1].top = 20;
        }
        const COLORREF fills[] = {look.m_clrControlBkgnd, look.m_clrHighlightPressed, look.m_clrAccentHilight,
                                  look.m_clrHighlight, kBackColor};
        const COLORREF frames[] = {COLORREF(-1), look.m_clrAccentBorder, look.m_clrHighlightBorder};
        const Half expected[2] = {c.first, c.second};
        for (int half = 0; half < 2; ++half) {
            SCOPED_TRACE(half == 0 ? "first half" : "second half");
            const CRect& part = halves[half];
            const COLORREF fill = fills[expected[half].fill];
            const COLORREF frame = frames[expected[half].frame];
            // Two pixels in from the corner is inside any one-pixel frame and well away from the
            // centred glyph, so it shows the fill. The top row at the same x shows the frame, or
            // the fill again where none is expected.
            EXPECT_EQ(ColorAt(*canvas, part.left + 2, part.top + 2), fill);
            EXPECT_EQ(ColorAt(*canvas, part.left + 2, part.top), frame == COLORREF(-1) ? fill : frame);
            // The glyph as it reads on the half's fill (the own colour chooses it where nothing is filled).
            auto reference = Canvas(part.Width(), part.Height());
            DcOf refDc(reference->dc());
            // The glyph variant depends on how light the background is. For an unfilled half the
            // canvas marker colour would give a misleading answer, so the control's own colour is
            // used for the choice while the reference stays unfilled as well.
            const COLORREF under = expected[half].fill == kNone ? kOwnColor : fill;
            if (expected[half].fill != kNone) refDc->FillSolidRect(CRect(0, 0, part.Width(), part.Height()), fill);
            const int variant = (c.state & 0x10) ? CMenuGlyphs::kLightGray : CMenuGlyphs::VariantForBackground(under, TRUE);
            CMenuGlyphs::DrawCentered(refDc.get(), glyphs[half], CRect(0, 0, part.Width(), part.Height()), variant);
            int differing = 0;
            // The outermost ring is left out because the frame, checked above, lies there and the
            // reference has none. For a 20 by 20 half that leaves 18 by 18, or 324 pixels, which
            // must all match.
            for (int y = 1; y < part.Height() - 1; ++y)
                for (int x = 1; x < part.Width() - 1; ++x)
                    differing += ColorAt(*canvas, part.left + x, part.top + y) != ColorAt(*reference, x, y);
            EXPECT_EQ(differing, 0);
        }
        spin.DestroyWindow();
    }
}

// The calculator's keys (pressed, hot, the equals key framed in the accent
// text), its display and its texts; Blue and the reduced modes keep the
// earlier looks'.
TEST_F(KTVisualManagerVS2012DialogControlsTest, Calculator)
{
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    struct Key {
        const char* name;
        // In these rows kind 0 is resting, 1 pressed and 2 hot; command 14 is the equals key and 7
        // a digit.
        int kind, command;
        COLORREF fill, frame;
    };
    // The equals key has the highlight fill even at rest, so being hot shows only in its frame.
    // Where fill and frame are equal, the left edge pixel is expected to carry the fill.
    const Key keys[] = {
        {"pressed digit", 1, 7, look.m_clrHighlightPressed, look.m_clrHighlightPressed},
        {"hot equals", 2, 14, look.m_clrHighlight, look.m_clrAccentText},
        {"resting equals", 0, 14, look.m_clrHighlight, look.m_clrHighlight},
        {"resting digit", 0, 7, look.m_clrMenuBkgnd, look.m_clrMenuBkgnd},
    };
    for (const Key& key : keys) {
        auto canvas = Canvas(24, 20);
        DcOf dc(canvas->dc());
        look.DrawCalculatorButton(dc.get(), CRect(0, 0, 24, 20), nullptr, key.kind, key.command);
        EXPECT_EQ(ColorAt(*canvas, 12, 10), key.fill) << key.name;
        EXPECT_EQ(ColorAt(*canvas, 0, 10), key.frame) << key.name;
    }
    auto display = Canvas(60, 20);
    DcOf displayDc(display->dc());
    EXPECT_TRUE(look.FillCalculatorDisplay(displayDc.get(), CRect(0, 0, 60, 20)));
    EXPECT_EQ(ColorAt(*display, 30, 10), look.m_clrHighlight);
    // The display does have a frame: its left edge is the bar shadow while its middle is the
    // highlight.
    EXPECT_EQ(ColorAt(*display, 0, 10), globalData.clrBarShadow);

    struct Text {
        Look::VS2012Style style;
        COLORREF accent;
        BOOL memory;
        int command;
        bool accentText;  // else the bar text (magenta for memory keys)
    };
    // Of the commands tried, 6 is the one that takes the accent, while 0 and 11 stay with the bar
    // text. The last two rows give it once in Light and once in Dark with the yellow accent,
    // because the shade is chosen differently there.
    const Text texts[] = {{Look::VS2012_Light, kAccent, TRUE, 3, false},   {Look::VS2012_Light, kAccent, FALSE, 0, false},
                          {Look::VS2012_Dark, kAccent, FALSE, 11, false},  {Look::VS2012_Light, kAccent, FALSE, 6, true},
                          {Look::VS2012_Dark, kLightAccent, FALSE, 6, true}};
    for (const Text& t : texts) {
        Choose(t.style, t.accent);
        Look l(TRUE);
        // On a dark background a light accent can be read as it is, so the accent itself is
        // expected instead of its text shade. The last row takes this branch, with the yellow
        // accent in Dark; the other rows take the text shade.
        const COLORREF accented = t.style == Look::VS2012_Dark && l.m_bLightAccent ? l.m_clrAccent : l.m_clrAccentText;
        // The memory flag is looked at first, so its magenta wins over whatever the command would
        // give. Here magenta is a returned text colour and has nothing to do with the canvas
        // marker of the same value.
        const COLORREF expected = t.memory ? RGB(255, 0, 255) : t.accentText ? accented : globalData.clrBarText;
        EXPECT_EQ(l.GetCalculatorButtonTextColor(t.memory, t.command), expected) << t.command;
        EXPECT_EQ(l.GetCalculatorDisplayTextColor(nullptr), accented);
    }
    Choose(Look::VS2012_Blue);
    Look blue(TRUE);
    // COLORREF(-1) is no valid colour; it says that Blue sets no display text colour of its own.
    EXPECT_EQ(blue.GetCalculatorDisplayTextColor(nullptr), COLORREF(-1));
    EXPECT_EQ(blue.GetCalculatorButtonTextColor(FALSE, 6), blue.CKTVisualManagerVS2010::GetCalculatorButtonTextColor(FALSE, 6));
}

// The print-preview page border (pages get it instead of the shadow frame)
// and the MDI client's colour.
TEST_F(KTVisualManagerVS2012DialogControlsTest, PreviewBorderAndClientColour)
{
    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark, Look::VS2012_Blue}) {
        Choose(style);
        Look look(TRUE);
        EXPECT_FALSE(look.IsPrintPreviewPageShadowed());
        // The same two answers hold in all three styles, Blue included, which elsewhere often
        // falls back to the 2010 look. Here the fallback comes with the 8-bit screen set after the
        // loop.
        EXPECT_EQ(look.GetPrintPreviewPageBorderColor(TRUE), look.m_clrAccent);
        EXPECT_EQ(look.GetPrintPreviewPageBorderColor(FALSE), globalData.clrBarDkShadow);
        EXPECT_EQ(look.GetMDIClientBackColor(), globalData.clrBarFace);
    }
    themetest::UseScreen(96, 8);
    Look reduced(TRUE);
    EXPECT_EQ(reduced.GetMDIClientBackColor(), reduced.CKTVisualManagerVS2010::GetMDIClientBackColor());
    EXPECT_EQ(reduced.GetPrintPreviewPageBorderColor(TRUE),
              reduced.CKTVisualManagerVS2010::GetPrintPreviewPageBorderColor(TRUE));
}

// The expando button is twice the menu glyph each way; the MDI client is
// filled with the bar face when the program's main window is an MDI frame,
// except in Blue; otherwise, and outside normal colour mode, the 2010
// studio look answers both.
TEST_F(KTVisualManagerVS2012DialogControlsTest, ExpandoSizeAndMdiClientFill)
{
    auto* mdi = new CKTMDIFrameWnd;  // deleted with its window
    ASSERT_TRUE(mdi->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    // The main window belongs to the application object that all tests share, so it is remembered
    // here and put back at the end.
    CWnd* const savedMain = app->m_pMainWnd;
    // The client area's fill and answer, drawn by this look or by the 2010 one.
    const auto fill = [](Look& look, bool base) {
        // A new canvas for each call, so an area that was not filled reads as the marker colour
        // and not as the result of the previous draw.
        PixelCanvas canvas(20, -20, kBack);
        BOOL drawn = FALSE;
        {
            DcOf dc(canvas.dc());
            drawn = base ? look.CKTVisualManagerVS2010::FillMDIClientArea(dc.get(), CRect(0, 0, 20, 20))
                         : look.FillMDIClientArea(dc.get(), CRect(0, 0, 20, 20));
        }
        // The answer and the pixel travel as one pair, so a single comparison with the 2010 look
        // covers both what was returned and what was painted.
        return std::make_pair(drawn, ColorAt(canvas, 10, 10));
    };
    struct Case {
        const char* name;
        Look::VS2012Style style;
        bool mdiMain;
        bool ownFill;  // false: as the 2010 look
    };
    const Case cases[] = {
        {"light, MDI main window", Look::VS2012_Light, true, true},
        {"dark, MDI main window", Look::VS2012_Dark, true, true},
        {"blue keeps the 2010 fill", Look::VS2012_Blue, true, false},
        {"no MDI main window", Look::VS2012_Dark, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.style);
        Look look(TRUE);
        // The look takes no frame as an argument; it finds out about the MDI frame through the
        // application's main window, so this has to be set before the fill. The "no MDI main
        // window" row clears it.
        app->m_pMainWnd = c.mdiMain ? mdi : nullptr;
        CSize size;
        look.GetExpandoButtonSize(size);
        const CSize glyph = CMenuGlyphs::GlyphSize();
        // Checked in every row, since the size is expected to depend neither on the style nor on
        // the main window.
        EXPECT_EQ(size, CSize(2 * glyph.cx, 2 * glyph.cy));
        const auto own = fill(look, false);
        if (c.ownFill) {
            EXPECT_TRUE(own.first);
            EXPECT_EQ(own.second, globalData.clrBarFace);
        } else {
            // The 2010 look is asked under the same style and main window, so the pair may hold
            // any answer as long as both agree.
            EXPECT_EQ(own, fill(look, true));
        }
    }
    // The last row left the main window null. Without an MDI frame the look falls back anyway, so
    // it is set again to make the 8-bit screen the one reason for the fallback checked below.
    app->m_pMainWnd = mdi;
    themetest::UseScreen(96, 8);
    Look reduced(TRUE);
    CSize size, baseSize;
    reduced.GetExpandoButtonSize(size);
    reduced.CKTVisualManagerVS2010::GetExpandoButtonSize(baseSize);
    EXPECT_EQ(size, baseSize);
    EXPECT_EQ(fill(reduced, false), fill(reduced, true));
    // Restored before the frame is destroyed, because the frame object is deleted along with its
    // window and the application would otherwise keep a pointer to freed memory.
    app->m_pMainWnd = savedMain;
    mdi->DestroyWindow();
}

}  // namespace kt_visual_manager_vs2012_dialog_controls_test
