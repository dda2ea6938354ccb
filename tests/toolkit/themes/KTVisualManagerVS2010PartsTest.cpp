// The 2010 studio look's parts on their inputs: menu-bar buttons joined to
// their open popup, push buttons by their first matching state, themed
// control frames, toolbar edit colours, grid selections, ribbon answers;
// and switching looks in and out of it.
#include <gtest/gtest.h>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "platform/gdi/ObjectTable.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"

#include "ThemeTestSupport.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"

namespace kt_visual_manager_vs2010_parts_test {

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;

namespace {

constexpr uint32_t kBackground = 0xFF808080u;
constexpr COLORREF kBackgroundColor = RGB(0x80, 0x80, 0x80);

class StudioPartsTest : public themetest::ModernColorsTest {};

// The bounding box of the pixels the drawing changed.
CRect Touched(const PixelCanvas& canvas)
{
    const RECT box = canvas.boundsExcept(kBackground & 0xFFFFFF);
    return CRect(box);
}

}  // namespace

// A menu-bar button with its popup open reaches towards the popup by the
// drop direction; closed, it keeps one pixel free on every side.
TEST_F(StudioPartsTest, AMenuBarButtonJoinsItsOpenPopup)
{
    static themetest::WindowOfKind menuBar("CKTMenuBar");
    CKTVisualManagerVS2010 look(TRUE);
    const CRect button(20, 20, 60, 42);
    struct Case {
        bool open;
        int direction;
        CRect face;  // the filled face before the outline moves out at the left and top
    };
    const Case cases[] = {
        {true, 1, CRect(21, 21, 60, 44)}, {true, 2, CRect(21, 18, 60, 41)}, {true, 3, CRect(21, 21, 62, 41)},
        {true, 4, CRect(18, 21, 59, 41)}, {true, 7, CRect(20, 20, 60, 42)}, {false, 1, CRect(21, 21, 59, 41)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        CKTLookButtonState state;
        state.kind = CKTLookButtonState::kToolbarMenuButton;
        state.bar = &menuBar;
        state.dropped = c.open;
        state.popupVisible = c.open;
        state.dropDirection = c.direction;
        PixelCanvas canvas(80, -64, kBackground);
        {
            DcOf dc(canvas.dc());
            CRect rect = button;
            look.DrawButtonBorder(dc.get(), state, rect, 2);
        }
        // The outline's rounded rectangle starts one pixel further left and up.
        const CRect touched = Touched(canvas);
        EXPECT_EQ(touched.left, c.face.left - 1);
        EXPECT_EQ(touched.top, c.face.top - 1);
        EXPECT_EQ(touched.right, c.face.right);
        EXPECT_EQ(touched.bottom, c.face.bottom);
        const CPoint middle = c.face.CenterPoint();
        if (c.open) EXPECT_EQ(ColorAt(canvas, middle.x, middle.y), RGB(233, 236, 238)) << "the menu's face";
        if (!c.open) EXPECT_NE(ColorAt(canvas, middle.x, middle.y), RGB(233, 236, 238)) << "the highlight";
    }
}

// Push buttons: the first matching state picks the fill (checked while
// neither focused nor hot, then focused); the text is the bar text.
TEST_F(StudioPartsTest, APushButtonsFillByItsFirstMatchingState)
{
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    CKTVisualManagerVS2010 look(TRUE);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    struct Case {
        const char* why;
        bool focused, checked;
        COLORREF fill;
    };
    const Case cases[] = {
        {"checked", false, true, RGB(255, 232, 166)},
        {"checked and focused: the focus wins", true, true, RGB(255, 239, 187)},
        {"focused", true, false, RGB(255, 239, 187)},
        {"resting", false, false, RGB(240, 240, 240)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CButton button;
        ASSERT_TRUE(button.Create("OK", WS_CHILD | WS_VISIBLE | BS_CHECKBOX | BS_PUSHLIKE, CRect(10, 10, 90, 40),
                                  &parent, 1));
        ::SendMessage(button.GetSafeHwnd(), BM_SETCHECK, c.checked ? BST_CHECKED : BST_UNCHECKED, 0);
        ::SetFocus(c.focused ? button.GetSafeHwnd() : parent.GetSafeHwnd());
        PixelCanvas canvas(80, -30, kBackground);
        COLORREF text = 0;
        {
            DcOf dc(canvas.dc());
            look.DrawButtonBackground(dc.get(), CRect(0, 0, 80, 30), &button, text);
        }
        EXPECT_EQ(ColorAt(canvas, 40, 15), c.fill);
        EXPECT_EQ(text, globalData.clrBarText);
        button.DestroyWindow();
    }
    parent.DestroyWindow();
}

// Themed control frames: pressed and hot states are filled and framed, a
// disabled window and other states draw nothing inside the one-pixel inset.
TEST_F(StudioPartsTest, ThemedControlFramesByState)
{
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    CKTVisualManagerVS2010 look(TRUE);
    CWnd enabled, disabled;
    ASSERT_TRUE(enabled.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 20, 20), nullptr, 0));
    ASSERT_TRUE(disabled.CreateEx(0, "STATIC", "", WS_POPUP | WS_DISABLED, CRect(0, 0, 20, 20), nullptr, 0));
    struct Case {
        CWnd* window;
        int state;
        bool drawn;
    };
    const Case cases[] = {{&enabled, 1, true},    {&enabled, 64, true}, {&enabled, 2048, true},
                          {&enabled, 2, false},   {&disabled, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        PixelCanvas canvas(40, -20, kBackground);
        {
            DcOf dc(canvas.dc());
            look.DrawThemedControlFrame(dc.get(), c.window, CRect(0, 0, 40, 20), c.state);
        }
        EXPECT_EQ(ColorAt(canvas, 0, 0), kBackgroundColor) << "inset by one pixel";
        EXPECT_EQ(ColorAt(canvas, 1, 1), c.drawn ? RGB(229, 195, 101) : kBackgroundColor);
    }
    enabled.DestroyWindow();
    disabled.DestroyWindow();
}

// A toolbar edit: disabled outside customise mode in the disabled colours,
// else black on white.
TEST_F(StudioPartsTest, ToolbarEditColours)
{
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    CKTVisualManagerVS2010 look(TRUE);
    CWnd edit;
    ASSERT_TRUE(edit.CreateEx(0, "EDIT", "", WS_POPUP, CRect(0, 0, 20, 20), nullptr, 0));
    COLORREF text = 0, back = 0;
    EXPECT_EQ(look.GetEditColors(&edit, text, back), look.m_brWhite.GetSafeHandle());
    EXPECT_EQ(text, RGB(0, 0, 0));
    EXPECT_EQ(back, RGB(255, 255, 255));
    edit.EnableWindow(FALSE);
    EXPECT_EQ(look.GetEditColors(&edit, text, back), look.m_brEditBkgndDisabled.GetSafeHandle());
    EXPECT_EQ(text, globalData.clrBtnDkShadow);
    EXPECT_EQ(back, RGB(213, 220, 232));
    EXPECT_EQ(look.GetEditColors(nullptr, text, back), look.m_brWhite.GetSafeHandle());
    edit.DestroyWindow();
}

// Grid items and rows: the selection brushes by focus, else the base's.
TEST_F(StudioPartsTest, GridSelectionsByFocus)
{
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    CKTVisualManagerVS2010 look(TRUE);
    CWnd grid;
    ASSERT_TRUE(grid.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 20, 20), nullptr, 0));
    struct Case {
        bool focused, selected, focusedItem;
        COLORREF fill;
    };
    const Case items[] = {{true, true, false, RGB(173, 195, 232)}, {false, true, false, RGB(202, 213, 242)}};
    for (const Case& c : items) {
        if (c.focused) ::SetFocus(grid.GetSafeHwnd());
        else ::SetFocus(nullptr);
        PixelCanvas canvas(20, -10, kBackground);
        COLORREF text = 0;
        {
            DcOf dc(canvas.dc());
            text = look.FillGridItem(dc.get(), &grid, CRect(0, 0, 20, 10), c.selected, c.focusedItem, FALSE);
        }
        EXPECT_EQ(ColorAt(canvas, 5, 5), c.fill) << c.focused;
        EXPECT_EQ(text, RGB(0, 0, 0));
    }
    ::SetFocus(grid.GetSafeHwnd());
    PixelCanvas row(20, -10, kBackground);
    {
        DcOf dc(row.dc());
        EXPECT_EQ(look.FillGridRowBackground(dc.get(), &grid, CRect(0, 0, 20, 10), TRUE), RGB(0, 0, 0));
    }
    EXPECT_EQ(ColorAt(row, 5, 5), RGB(173, 195, 232));
    ::SetFocus(nullptr);
    PixelCanvas unfocused(20, -10, kBackground);
    {
        DcOf dc(unfocused.dc());
        EXPECT_EQ(look.FillGridRowBackground(dc.get(), &grid, CRect(0, 0, 20, 10), FALSE), globalData.clrWindowText);
    }
    EXPECT_EQ(ColorAt(unfocused, 5, 5), globalData.clrBtnFace);
    EXPECT_EQ(look.GetGridLineColor(FALSE), RGB(233, 236, 238));
    EXPECT_EQ(look.GetGridGroupByLineColor(), globalData.clrBarDkShadow);
    grid.DestroyWindow();
}

// The ribbon: the button extra answer by the element's state, the status
// bar's texts and the slider's colours.
TEST_F(StudioPartsTest, RibbonAnswers)
{
    CKTVisualManagerVS2010 look(TRUE);
    EXPECT_EQ(look.GetRibbonButtonExtra5(nullptr), 1);
    struct Case {
        bool dropped, pressed, highlighted, focused;
        int expected;
    };
    const Case cases[] = {{false, false, false, false, 1}, {true, false, false, false, 0},
                          {false, true, false, false, 0},  {false, false, true, false, 0},
                          {false, false, true, true, 1}};
    for (const Case& c : cases) {
        CKTRibbonButton button;
        button.m_bIsDroppedDown = c.dropped;
        button.m_bIsPressed = c.pressed;
        button.m_bIsHighlighted = c.highlighted;
        button.m_bIsFocused = c.focused;
        EXPECT_EQ(look.GetRibbonButtonExtra5(&button), c.expected)
            << c.dropped << c.pressed << c.highlighted << c.focused;
    }
    EXPECT_EQ(look.GetRibbonStatusBarTextColor(nullptr), RGB(255, 255, 255));
    EXPECT_EQ(look.GetStatusBarPaneTextColor(0, COLORREF(-1), COLORREF(-1)), RGB(255, 255, 255));
    EXPECT_EQ(look.GetStatusBarPaneTextColor(0x04000000, COLORREF(-1), COLORREF(-1)), globalData.clrGrayText);
    EXPECT_EQ(look.GetStatusBarPaneTextColor(0, RGB(1, 2, 3), COLORREF(-1)), RGB(1, 2, 3));
    COLORREF line = 0, fill = 0;
    look.GetRibbonSliderColors(nullptr, TRUE, TRUE, FALSE, line, fill);
    EXPECT_EQ(line, globalData.clrBarDkShadow);
    EXPECT_EQ(fill, RGB(255, 232, 166));
    look.GetRibbonSliderColors(nullptr, TRUE, FALSE, FALSE, line, fill);
    EXPECT_EQ(fill, RGB(255, 239, 187));
    look.GetRibbonSliderColors(nullptr, FALSE, FALSE, FALSE, line, fill);
    EXPECT_EQ(fill, globalData.clrBarFace);
    look.GetRibbonSliderColors(nullptr, FALSE, FALSE, TRUE, line, fill);
    EXPECT_EQ(line, globalData.clrBarShadow);
}

// 50 rounds through five looks: the GDI objects come back to their count,
// and the light glyph variant is the look's only while it is current.
TEST_F(StudioPartsTest, SwitchingInAndOutLeavesNothingBehind)
{
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
    CKTVisualManager::Current();
    const size_t live = marlevo::gdi::ObjectTable::instance().liveCount();
    CRuntimeClass* const looks[] = {RUNTIME_CLASS(CKTVisualManager), RUNTIME_CLASS(CKTVisualManagerVS2008),
                                    RUNTIME_CLASS(CKTVisualManagerVS2010), RUNTIME_CLASS(CKTVisualManager2007),
                                    RUNTIME_CLASS(CKTVisualManager2003)};
    for (int round = 0; round < 50; ++round) {
        for (CRuntimeClass* kind : looks) {
            CKTVisualManager::SetDefaultManager(kind);
            CKTVisualManager::Current();
            const bool studio = kind == RUNTIME_CLASS(CKTVisualManagerVS2010);
            ASSERT_EQ(CMenuGlyphs::VariantColor(3) == RGB(206, 212, 221), studio) << round << " " << kind->m_lpszClassName;
        }
    }
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
    CKTVisualManager::Current();
    EXPECT_EQ(marlevo::gdi::ObjectTable::instance().liveCount(), live);
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager::DestroyCurrent(FALSE);
}

// A group box: a rounded frame in the dark separator colour whose top edge
// runs at half the height of an "A", left open where the caption stands;
// the corners are cut.
TEST_F(StudioPartsTest, GroupBoxCornersAndTheCaptionGap)
{
    CKTVisualManagerVS2010 look(TRUE);
    PixelCanvas canvas(60, -40, kBackground);
    int top = 0;
    {
        DcOf dc(canvas.dc());
        top = dc.get()->GetTextExtent(CString("A")).cy / 2;
        look.DrawGroupBox(dc.get(), nullptr, CRect(0, 0, 60, 40), CString(" "), CRect(10, 0, 40, 2 * top + 2));
    }
    ASSERT_GT(top, 2);
    const COLORREF edge = look.m_clrSeparatorDark;
    EXPECT_EQ(ColorAt(canvas, 50, top), edge) << "the top edge beside the caption";
    EXPECT_EQ(ColorAt(canvas, 50, top - 1), kBackgroundColor) << "nothing above it";
    EXPECT_EQ(ColorAt(canvas, 25, top), kBackgroundColor) << "open under the caption";
    EXPECT_EQ(ColorAt(canvas, 0, 25), edge) << "the left edge";
    EXPECT_EQ(ColorAt(canvas, 59, 25), edge) << "the right edge";
    EXPECT_EQ(ColorAt(canvas, 30, 39), edge) << "the bottom edge";
    for (const CPoint corner : {CPoint(0, top), CPoint(59, top), CPoint(0, 39), CPoint(59, 39)})
        EXPECT_EQ(ColorAt(canvas, corner.x, corner.y), kBackgroundColor) << corner.x << "," << corner.y;
}

}  // namespace kt_visual_manager_vs2010_parts_test
