// The base look draws a plain and a split menu button, a link and a masked
// edit alike at 96 and 144 DPI: one picture for each DPI.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "ControlsTestSupport.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/afxwin/CMenu.h"
#include "toolkit/controls/KTMaskEdit.h"
#include "toolkit/controls/KTMenuButton.h"
#include "toolkit/controls/KTURLLinkButton.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

using controls_test::Stage;
using marlevo::testkit::PumpAppUntilIdle;

constexpr int kBaseLookTolerance = 2;  // antialiased text; fills and glyphs exact

// WM_SETFONT is sent without a redraw flag, so the control shows the new font only at the next
// repaint. The font is looked up through the parent's window handle.
void UseGuiFont(CWnd& control, CWnd& parent)
{
    control.SendMessage(WM_SETFONT, WPARAM(globalUtils.GetDefaultGuiFont(parent.GetSafeHwnd()).GetSafeHandle()));
}

}  // namespace

TEST(BaseLookPicturesTest, MenuButtonsLinkAndMaskedEditAt96And144Dpi)
{
    // A look left current by an earlier test would change both pictures, so the default is reset
    // first and the class of the current look is checked before anything is drawn.
    CKTVisualManager::SetDefaultManager(nullptr);
    ASSERT_EQ(CKTVisualManager::Current()->GetRuntimeClass(), RUNTIME_CLASS(CKTVisualManager));
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        Stage stage(dpi, 270, 110);
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, 501, "First");
        CKTMenuButton plain, split;
        int x = 8;
        // Each button is 120 wide and x steps by 128, so the two span 8 to 128 and 136 to 256
        // before scaling. The control ids follow x: 410 + 8 = 418 and 410 + 136 = 546.
        for (CKTMenuButton* button : {&plain, &split}) {
            button->m_hMenu = menu.GetSafeHmenu();
            button->m_bDefaultClick = button == &split;
            button->m_bVisualManagerStyle = TRUE;
            ASSERT_TRUE(button->Create("Options", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                       stage.ScaledRect(x, 8, x + 120, 34), &stage.Parent(), 410 + x));
            UseGuiFont(*button, stage.Parent());
            x += 128;
        }
        CKTURLLinkButton link;
        ASSERT_TRUE(link.Create("example.org", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, stage.ScaledRect(8, 42, 208, 66),
                                &stage.Parent(), 420));
        UseGuiFont(link, stage.Parent());
        link.SizeToContent(FALSE, FALSE);
        CKTMaskEdit phone;
        // Mask and template are both 14 characters long and match position by position: a D stands
        // where a digit may go, a blank where the template has a fixed character.
        phone.EnableMask(" DDD  DDD DDDD", "(___) ___-____", '_');
        ASSERT_TRUE(phone.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                                   stage.ScaledRect(8, 74, 208, 98), &stage.Parent(), 430));
        UseGuiFont(phone, stage.Parent());
        // Five digits are given and five places keep the underscore, so the picture shows a
        // half-filled mask.
        phone.SetWindowText("(555) 12_-____");
        PumpAppUntilIdle();
        stage.Parent().RedrawWindow(nullptr, nullptr,
                                    RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        auto screen = controls_test::ScreenOf(stage.Parent());
        const std::string name = dpi == 96 ? "base_look_controls" : "base_look_controls_144";
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden(name), kBaseLookTolerance, name));
        // The windows are destroyed while the stage that is their parent, and the menu the buttons
        // point to, still exist.
        for (CWnd* control : {static_cast<CWnd*>(&plain), static_cast<CWnd*>(&split), static_cast<CWnd*>(&link),
                              static_cast<CWnd*>(&phone)})
            control->DestroyWindow();
    }
    CKTVisualManager::DestroyCurrent();
}
