/*
 * Paints popup menu frames with several looks into a small canvas and reads single pixels back to
 * learn where the frame is open. A fake menu window answers the look's queries from public fields,
 * which a test sets before it calls DrawMenuBorder. An open stretch of the frame has the look's
 * m_clrToolbarFace and a closed one its m_clrMenuBorder, so the checks compare with the look's own
 * colours and not with fixed values. The native look also depends on a scripted theme that has to
 * exist before the look is made.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "ScriptedUxTheme.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTPopupMenuLookQueries.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTWinXPVisualManager.h"

namespace kt_popup_menu_joint_test {

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;

namespace {

constexpr uint32_t kBackground = 0xFF808080u;

// A popup menu dropped below a toolbar button that touches its top edge
// from x = 10 to x = 30.
class FakeMenu : public CWnd, public CKTPopupMenuLookQueries {
public:
    // The button is given in the menu's own coordinates: its bottom, y = 0, is where the menu's
    // top edge begins. When joined is off, the out parameters stay untouched and the return value
    // is the whole answer.
    BOOL GetJoinedButton(CRect& button, int& direction) const override
    {
        if (!joined) return FALSE;
        button = CRect(10, -20, 30, 0);
        direction = 1;
        return TRUE;
    }
    // The two windows share one coordinate system, while the first item is relative to the menu:
    // rows 2 to 21 of a menu 60 pixels high, so row 10 lies beside it and row 30 below it.
    BOOL GetCustomizeParent(CRect& window, CRect& parentWindow, CRect& firstItem) const override
    {
        if (!fromCustomizePopup) return FALSE;
        // The parameters hide the fields of the same name, so this-> is needed to read the fields.
        window = this->window;
        parentWindow = this->parentWindow;
        firstItem = CRect(2, 2, 58, 22);
        return TRUE;
    }
    BOOL IsTornOff() const override { return tornOff; }
    BOOL IsOpenedByCustomizeButton() const override { return customize; }
    BOOL IsOpenedFromMenuBar() const override { return menuBar; }

    // The defaults describe a menu that is joined to its button and has no reason to keep its
    // frame closed; a test changes just the fields its case is about.
    BOOL joined = TRUE, tornOff = FALSE, customize = FALSE, menuBar = FALSE;
    BOOL fromCustomizePopup = FALSE;
    CRect window, parentWindow;
};

enum LookKind { kFlat, kGradient, kNative, kNativeStyled };

// Both native kinds get the same look from the default branch. What tells them apart is the
// ScriptedUxTheme that the test creates first for kNativeStyled.
std::unique_ptr<CKTVisualManagerXP> MakeLook(LookKind kind)
{
    switch (kind) {
    case kFlat: return std::make_unique<CKTVisualManagerXP>(TRUE);
    case kGradient: return std::make_unique<CKTVisualManager2003>(TRUE);
    default: {
        auto native = std::make_unique<CKTWinXPVisualManager>(TRUE);
        native->m_bXPStyleMenus = TRUE;
        return native;
    }
    }
}

using KTPopupMenuJointTest = themetest::ModernColorsTest;

}  // namespace

// Whether a popup menu's frame opens toward the button it dropped from, by
// look and by what the menu tells of its button.
TEST_F(KTPopupMenuJointTest, FrameOpensTowardTheButtonByLookAndMenu)
{
    // Being torn off closes the frame in each look. The other columns split them: a customise
    // button closes the gradient frame but not the flat one, switching the option off closes both
    // of these but not the native one, and the native look with a scripted theme opens for a menu
    // bar item but not for a toolbar button.
    const struct {
        const char* name;
        LookKind look;
        BOOL joined, tornOff, customize, menuBar, optionOff;
        bool open;
    } cases[] = {
        {"flat", kFlat, TRUE, FALSE, FALSE, FALSE, FALSE, true},
        {"flat, no button to join", kFlat, FALSE, FALSE, FALSE, FALSE, FALSE, false},
        {"flat, torn off", kFlat, TRUE, TRUE, FALSE, FALSE, FALSE, false},
        {"flat, customise button", kFlat, TRUE, FALSE, TRUE, FALSE, FALSE, true},
        {"flat, option off", kFlat, TRUE, FALSE, FALSE, FALSE, TRUE, false},
        {"gradient", kGradient, TRUE, FALSE, FALSE, FALSE, FALSE, true},
        {"gradient, customise button", kGradient, TRUE, FALSE, TRUE, FALSE, FALSE, false},
        {"gradient, torn off", kGradient, TRUE, TRUE, FALSE, FALSE, FALSE, false},
        {"gradient, option off", kGradient, TRUE, FALSE, FALSE, FALSE, TRUE, false},
        {"native", kNative, TRUE, FALSE, FALSE, FALSE, FALSE, true},
        {"native, option off", kNative, TRUE, FALSE, FALSE, FALSE, TRUE, true},
        {"native, torn off", kNative, TRUE, TRUE, FALSE, FALSE, FALSE, false},
        {"native styled, toolbar button", kNativeStyled, TRUE, FALSE, FALSE, FALSE, FALSE, false},
        {"native styled, menu bar item", kNativeStyled, TRUE, FALSE, FALSE, TRUE, FALSE, true},
        {"native styled, torn-off menu bar popup", kNativeStyled, TRUE, TRUE, FALSE, TRUE, FALSE, false},
    };
    for (const auto& c : cases) {
        // Declared ahead of the look so that the theme is there when the look is constructed and,
        // as locals are destroyed in reverse order, is still there when the look goes away.
        std::unique_ptr<ScriptedUxTheme> theme;
        if (c.look == kNativeStyled) theme = std::make_unique<ScriptedUxTheme>();
        std::unique_ptr<CKTVisualManagerXP> look = MakeLook(c.look);
        look->m_bConnectMenuToButton = !c.optionOff;
        // With equal colours an open and a closed frame would look the same and the pixel checks
        // below would prove nothing.
        ASSERT_NE(look->m_clrToolbarFace, look->m_clrMenuBorder) << c.name;
        FakeMenu menu;
        menu.joined = c.joined;
        menu.tornOff = c.tornOff;
        menu.customize = c.customize;
        menu.menuBar = c.menuBar;
        PixelCanvas canvas(60, -60, kBackground);
        DcOf dc(canvas.dc());
        look->DrawMenuBorder(dc.get(), &menu, CRect(0, 0, 60, 60));
        const COLORREF edge = c.open ? look->m_clrToolbarFace : look->m_clrMenuBorder;
        // A CRect excludes its right side, so the button covers columns 10 to 29. The opening runs
        // from 11 to 28, its two end columns keep the frame, and 40 lies beyond the button.
        EXPECT_EQ(ColorAt(canvas, 11, 0), edge) << c.name;
        EXPECT_EQ(ColorAt(canvas, 28, 0), edge) << c.name;
        EXPECT_EQ(ColorAt(canvas, 10, 0), look->m_clrMenuBorder) << c.name << ": the button's own edge stays framed";
        EXPECT_EQ(ColorAt(canvas, 29, 0), look->m_clrMenuBorder) << c.name;
        EXPECT_EQ(ColorAt(canvas, 40, 0), look->m_clrMenuBorder) << c.name;
        EXPECT_EQ(look->m_bConnectMenuToButton, !c.optionOff) << c.name << ": the option comes back";
    }
}

// A window that tells nothing of its button keeps a closed frame.
TEST_F(KTPopupMenuJointTest, PlainWindowKeepsAClosedFrame)
{
    for (LookKind kind : {kFlat, kGradient, kNative}) {
        std::unique_ptr<CKTVisualManagerXP> look = MakeLook(kind);
        CWnd plain;
        PixelCanvas canvas(60, -60, kBackground);
        DcOf dc(canvas.dc());
        look->DrawMenuBorder(dc.get(), &plain, CRect(0, 0, 60, 60));
        // Reading the whole top row catches a gap at any column; the assertion ends the test at
        // the first wrong one.
        for (int x = 0; x < 60; ++x) ASSERT_EQ(ColorAt(canvas, x, 0), look->m_clrMenuBorder) << kind << " at " << x;
    }
}

// A menu opened from a customisation popup's "add or remove buttons" item
// opens its frame toward the popup along its first item, on the side and at
// the end that face the popup.
TEST_F(KTPopupMenuJointTest, CustomizePopupSubmenuOpensTowardItsParent)
{
    const CRect parent(200, 200, 300, 400);
    // All columns and rows are relative to the menu's window. In the last case the menu starts at
    // y = 150 and the popup at y = 200, so row 50 is the first one level with the popup and the
    // opening moves to the menu's lower end.
    const struct {
        const char* name;
        CRect window;
        int openX, closedX;  // columns of the frame
        int openY, closedY;  // rows along that side
    } cases[] = {
        {"right of the popup", CRect(300, 250, 360, 310), 0, 59, 10, 30},
        {"left of the popup", CRect(140, 250, 200, 310), 59, 0, 10, 30},
        {"right of the popup, above it", CRect(300, 150, 360, 210), 0, 59, 50, 30},
    };
    for (LookKind kind : {kFlat, kGradient}) {
        for (const auto& c : cases) {
            std::unique_ptr<CKTVisualManagerXP> look = MakeLook(kind);
            FakeMenu menu;
            // With no joined button, an opening can come only from what GetCustomizeParent tells.
            menu.joined = FALSE;
            menu.fromCustomizePopup = TRUE;
            menu.window = c.window;
            menu.parentWindow = parent;
            PixelCanvas canvas(60, -60, kBackground);
            DcOf dc(canvas.dc());
            look->DrawMenuBorder(dc.get(), &menu, CRect(0, 0, 60, 60));
            const COLORREF face = look->m_clrToolbarFace, border = look->m_clrMenuBorder;
            EXPECT_EQ(ColorAt(canvas, c.openX, c.openY), face) << kind << " " << c.name;
            EXPECT_EQ(ColorAt(canvas, c.openX, c.closedY), border) << kind << " " << c.name;
            EXPECT_EQ(ColorAt(canvas, c.closedX, c.openY), border) << kind << " " << c.name;
        }
        // The counterpart: neither query gives a button or a parent, so both sides stay framed at
        // row 10, which was open in two of the cases above.
        std::unique_ptr<CKTVisualManagerXP> look = MakeLook(kind);
        FakeMenu other;
        other.joined = FALSE;
        PixelCanvas canvas(60, -60, kBackground);
        DcOf dc(canvas.dc());
        look->DrawMenuBorder(dc.get(), &other, CRect(0, 0, 60, 60));
        EXPECT_EQ(ColorAt(canvas, 0, 10), look->m_clrMenuBorder) << kind;
        EXPECT_EQ(ColorAt(canvas, 59, 10), look->m_clrMenuBorder) << kind;
    }
}

}  // namespace kt_popup_menu_joint_test
