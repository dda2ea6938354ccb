// Pictures of the ribbon's customisation windows in the base look at 96
// DPI, as the screen shows them: the toolkit's sheet with the quick access
// toolbar page (opened from the ribbon's context menu) and the keyboard
// dialog with a command and its keys chosen. Tolerance 2 levels per channel
// (text edges).
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/afxwin/CWinApp.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/customize/KTRibbonCustomize.h"
#include "toolkit/ribbon/customize/KTRibbonKeyboardCustomizeDlg.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTKeyboardManager.h"

namespace customize_golden_test {
namespace {

namespace rf = ribbon_fixture;
using rf::RibbonFrameHost;

constexpr int kTolerance = 2;
constexpr UINT kAccelerators = 128;

// The window as the screen shows it, against the golden picture.
::testing::AssertionResult ScreenMatchesGolden(HWND window, const std::string& name)
{
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    marlevo::testkit::PumpUntilIdle();
    CRect rect;
    ::GetWindowRect(window, &rect);
    marlevo::testkit::PixelCanvas canvas(rect.Width(), rect.Height());
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(canvas.dc(), 0, 0, rect.Width(), rect.Height(), screen, rect.left, rect.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    return marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/ribbon/golden/" + name + ".png", kTolerance, name);
}

// Answers the ribbon menu with one command.
class ChosenMenuItem : public CKTContextMenuManager {
public:
    explicit ChosenMenuItem(int choice) : m_choice(choice) {}
    UINT TrackPopupMenu(HMENU, int, int, CWnd*, BOOL) override { return UINT(m_choice); }

private:
    int m_choice;
};

class KTRibbonCustomizeGolden : public testing::Test {
protected:
    void SetUp() override
    {
        app.m_pMainWnd = host.frame;
        host.frame->m_hAccelTable = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCE(kAccelerators));
        ASSERT_NE(host.frame->m_hAccelTable, nullptr);
        host.bar->SetQuickAccessCommands({rf::kPreferences, rf::kLogin});
        host.bar->RecalcLayout();
    }
    void TearDown() override
    {
        CKTKeyboardManager::FreeAccelCache();
        app.m_pMainWnd = nullptr;
    }

    RibbonFrameHost host;
    CWinApp app{"Marlevo"};
    CKTKeyboardManager manager;
};

TEST_F(KTRibbonCustomizeGolden, TheToolbarPageInTheToolkitsSheet)
{
    ChosenMenuItem menus(CKTRibbonBar::kMenuCustomizeQAT);
    bool captured = false;
    host.frame->dialogSteps = {[&](HWND sheet) {
        EXPECT_TRUE(ScreenMatchesGolden(sheet, "ribbon_customize_qat_page_96"));
        captured = true;
        ::SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    }};
    const POINT screen = host.ScreenPoint(CPoint(5, 5));
    host.bar->ShowContextMenu(host.bar.get(), screen.x, screen.y, nullptr);
    RibbonFrameHost::Pump();
    EXPECT_TRUE(captured);
}

TEST_F(KTRibbonCustomizeGolden, TheKeyboardDialogWithACommandAndItsKeys)
{
    CKTRibbonKeyboardCustomizeDlg dialog(host.bar.get(), host.frame);
    ASSERT_TRUE(dialog.Create(17076, host.frame));
    dialog.ShowWindow(SW_SHOW);
    RibbonFrameHost::Pump();
    dialog.m_wndCategories.SetCurSel(dialog.m_wndCategories.FindStringExact(-1, "Home"));
    dialog.OnSelChangeCategory();
    dialog.m_wndCommands.SetCurSel(dialog.m_wndCommands.FindCommandIndex(rf::kLogin));
    dialog.OnSelChangeCommand();
    EXPECT_TRUE(ScreenMatchesGolden(dialog.GetSafeHwnd(), "ribbon_keyboard_dialog_96"));
    dialog.DestroyWindow();
}

}  // namespace
}  // namespace customize_golden_test
