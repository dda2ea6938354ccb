// The application's windows that show SVG drawings, at 144 DPI in the
// Office 2007 black look and aware of each monitor's DPI (the menu glyphs
// then come from the scalable strip, drawn at the DPI's size): the Style
// menu open under its ribbon button, and the preferences sheet. As the
// program draws them (Direct2D) they match goldens a person looked at; with
// Direct2D withheld (GDI+) they match what the GDI back end draws within a
// stated tolerance.
#include "MainFrameFixture.h"

#include <memory>
#include <string>

#include "../../toolkit/graphics/BackEndScope.h"
#include "core/AppSettings.h"
#include "platform/gdi/Surface.h"
#include "platform/display/Png.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/ribbon/KTRibbonBar.h"

namespace frametest {
namespace {

constexpr int kDpi = 144;
constexpr UINT kBlackLook = 32832;
constexpr UINT kPreferences = 32871;
// Golden pictures: 8 per channel (font edges).
constexpr int kGoldenTolerance = 8;
// GDI+ against GDI: the glyphs' anti-aliased edges differ, so up to 0.5 % of
// a picture's pixels may differ by more than 48 levels in a channel.
constexpr int kBackEndTolerance = 48;
constexpr double kBackEndShare = 0.005;

// The headless desktop's pixels of an area of the screen (cut to the screen).
std::shared_ptr<marlevo::gdi::Surface> AreaPicture(CRect rect, const CSize& screen)
{
    rect.IntersectRect(rect, CRect(CPoint(0, 0), screen));
    auto picture = marlevo::gdi::Surface::create(rect.Width(), rect.Height(), 32, true);
    for (int y = 0; y < rect.Height(); ++y) {
        uint32_t* row = picture->row32(y);
        for (int x = 0; x < rect.Width(); ++x) {
            const COLORREF pixel = marlevo::testkit::HeadlessDesktop::Pixel(rect.left + x, rect.top + y);
            row[x] = 0xFF000000u | (GetRValue(pixel) << 16) | (GetGValue(pixel) << 8) | GetBValue(pixel);
        }
    }
    return picture;
}

struct Pictures {
    std::shared_ptr<marlevo::gdi::Surface> menu;
    std::shared_ptr<marlevo::gdi::Surface> sheet;
};

class BackEndPicturesTest : public MainFrameFixture {
protected:
    BackEndPicturesTest() : MainFrameFixture(kDpi) {}
    ~BackEndPicturesTest() override
    {
        m_frame.reset();
        AppSettings() = CAppSettings();
        SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
        KTRebuildGlobalDataForTest();
        CMenuGlyphs::Reset(FALSE);
    }
    void ShowFrame()
    {
        SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
        KTRebuildGlobalDataForTest();
        AppSettings().m_saveToDisk = 0;  // a fixed log path that is never made
        AppSettings().m_outputPath = "/srv/marlevo/logs";
        ASSERT_TRUE(MakeFrameWith([this](CMarlevoApp& app) {
            auto frame = std::make_unique<ScriptedMainFrame>(app, SilentPinger());
            m_scripted = frame.get();
            return frame;
        }));
        Frame().MoveWindow(0, 0, 1200, 640);
        Frame().ShowWindow(SW_SHOWNORMAL);
        Frame().SendMessage(WM_COMMAND, kBlackLook, 0);
        Frame().UpdateWindow();
        marlevo::testkit::PumpUntilIdle();
    }
    // Both windows drawn afresh by the factory's default back end as it stands.
    Pictures Take()
    {
        CMenuGlyphs::Reset(FALSE);
        Pictures pictures;
        CKTBaseRibbonElement* style = Frame().Ribbon().GetTabRowGroup().GetButton(0);
        EXPECT_NE(style, nullptr);
        if (style == nullptr) return pictures;
        style->OnKeyTip(FALSE);
        Translated();
        Advance(1000);  // past any opening animation
        CKTPopupMenu* menu = style->GetPopupMenu();
        EXPECT_NE(menu, nullptr);
        if (menu != nullptr) {
            ::RedrawWindow(menu->GetSafeHwnd(), nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            marlevo::testkit::PumpUntilIdle();
            pictures.menu = AreaPicture(PopupScreenArea(*menu), CSize(kScreenWidth, kScreenHeight));
        }
        style->ClosePopupMenu();
        Translated();
        m_scripted->steps.push_back([&pictures](HWND sheet) {
            // Taller than the screen at this DPI: it takes the work area and scrolls its page.
            ::SetWindowPos(sheet, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            ::RedrawWindow(sheet, nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            marlevo::testkit::PumpUntilIdle();
            CRect placed;
            ::GetWindowRect(sheet, &placed);
            pictures.sheet = AreaPicture(placed, CSize(kScreenWidth, kScreenHeight));
            ::PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
        });
        Frame().SendMessage(WM_COMMAND, kPreferences, 0);
        return pictures;
    }

    ScriptedMainFrame* m_scripted = nullptr;
};

std::string GoldenPath(const std::string& name)
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/" + name + ".png";
}

::testing::AssertionResult CloseToGdi(const marlevo::gdi::Surface& actual, const marlevo::gdi::Surface& gdi,
                                      const std::string& name)
{
    const marlevo::testkit::ImageDiff diff = marlevo::testkit::CompareImages(actual, gdi, kBackEndTolerance);
    const int allowed = int(kBackEndShare * actual.width() * actual.height());
    if (diff.sameSize && diff.mismatches <= allowed) return ::testing::AssertionSuccess();
    // The pictures for a reader: the GDI+ one against the GDI one as golden.
    const std::string gdiPath = marlevo::testkit::TestOutputFolder() + "/" + name + "_gdi.png";
    marlevo::display::WritePng(gdi, gdiPath, false);
    (void)marlevo::testkit::MatchesGolden(actual, gdiPath, kBackEndTolerance, name + "_gdiplus");
    return ::testing::AssertionFailure() << name << ": " << diff.mismatches << " pixels differ (" << allowed
                                         << " allowed), largest difference " << diff.maxDelta;
}

TEST_F(BackEndPicturesTest, TheStyleMenuAndThePreferencesAt144DpiThroughEachBackEnd)
{
    ShowFrame();
    ASSERT_TRUE(globalData.IsPerMonitorDpiAware());
    const Pictures direct2D = Take();
    ASSERT_NE(direct2D.menu, nullptr);
    ASSERT_NE(direct2D.sheet, nullptr);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*direct2D.menu, GoldenPath("style_menu_o2007_black_144"),
                                                kGoldenTolerance, "style_menu_o2007_black_144"));
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*direct2D.sheet, GoldenPath("preferences_o2007_black_144"),
                                                kGoldenTolerance, "preferences_o2007_black_144"));

    Pictures gdiPlus;
    {
        const WithheldDirect2DScope noDirect2D;
        gdiPlus = Take();
    }
    Pictures gdi;
    {
        const DefaultBackEndScope onlyGdi(CKTGraphicsManager::kGdi);
        gdi = Take();
    }
    ASSERT_NE(gdiPlus.menu, nullptr);
    ASSERT_NE(gdi.menu, nullptr);
    EXPECT_TRUE(CloseToGdi(*gdiPlus.menu, *gdi.menu, "style_menu_o2007_black_144"));
    ASSERT_NE(gdiPlus.sheet, nullptr);
    ASSERT_NE(gdi.sheet, nullptr);
    EXPECT_TRUE(CloseToGdi(*gdiPlus.sheet, *gdi.sheet, "preferences_o2007_black_144"));
}

}  // namespace
}  // namespace frametest
