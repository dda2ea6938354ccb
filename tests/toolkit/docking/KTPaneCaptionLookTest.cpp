// A docking pane's caption as the look wants it: measured and drawn in the
// large font where the look has large captions, its text upper-cased where
// the look shows captions in capitals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "DockingFixture.h"
#include "FloatingFixture.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/themes/KTVisualManager.h"

namespace dockingtest {
namespace kt_pane_caption_look_test {
namespace {

// A look with its own caption answers that notes the caption texts it draws
// and the font they were drawn in.
class CaptionLook : public CKTVisualManager {
public:
    CaptionLook(BOOL large, BOOL upper) : large(large), upper(upper) {}
    BOOL IsLargeCaptionFont() override { return large; }
    BOOL IsCaptionTextUppercase(CWnd*) override { return upper; }
    void DrawDockingCaptionText(CDC* dc, CWnd* pane, const CString& text, CRect rect) override
    {
        texts.emplace_back(static_cast<const char*>(text));
        fonts.push_back(static_cast<HFONT>(::GetCurrentObject(dc->GetSafeHdc(), OBJ_FONT)));
        CKTVisualManager::DrawDockingCaptionText(dc, pane, text, rect);
    }
    BOOL large, upper;
    std::vector<std::string> texts;
    std::vector<HFONT> fonts;
};

class PaneCaptionLookTest : public DockingTest {
protected:
    void TearDown() override
    {
        DockingTest::TearDown();
        CKTVisualManager::DestroyCurrent();
    }
};

TEST_F(PaneCaptionLookTest, LargeCaptionsAndCapitalsFollowTheLook)
{
    struct Case {
        BOOL large;
        BOOL upper;
        const char* drawn;
    } cases[] = {{FALSE, FALSE, "Inputs"}, {TRUE, FALSE, "Inputs"}, {FALSE, TRUE, "INPUTS"}, {TRUE, TRUE, "INPUTS"}};
    for (const Case& c : cases) {
        CKTVisualManager::DestroyCurrent();
        auto* look = new CaptionLook(c.large, c.upper);
        TestFrame* frame = MakeFrame(CRect(0, 0, 500, 400));
        auto* pane = new Pane;  // deletes itself with its window
        DockCaptionedPane(pane, frame, "Inputs", 400, CSize(160, 120), 0x1000, 0x0F);
        const HWND window = pane->GetSafeHwnd();
        const DAVI_GLOBAL_DATA_DPI* dpi = globalData.GetDpiDataForWindow(window);
        ASSERT_NE(dpi, nullptr);
        const int text = c.large ? globalUtils.GetLargeTextHeight(window) : dpi->nTextHeight;
        const int expected = std::max(text + 2 * 2 - dpi->nTextMargin + 3,
                                      static_cast<int>(CKTCaptionButton::CalcSize(pane).cy));
        EXPECT_EQ(pane->GetCaptionHeight(), expected + look->GetDockingCaptionExtraHeight() +
                                                look->GetCaptionButtonExtraSize().cy)
            << "large " << c.large;
        look->texts.clear();
        look->fonts.clear();
        pane->SendMessage(WM_NCPAINT, 1, 0);
        ASSERT_FALSE(look->texts.empty());
        EXPECT_EQ(look->texts.back(), c.drawn);
        const HFONT font = static_cast<HFONT>((c.large ? dpi->fontLarge : dpi->fontRegular).GetSafeHandle());
        EXPECT_EQ(look->fonts.back(), font) << "large " << c.large;
        frame->DestroyWindow();  // the frame deletes itself
        frames.pop_back();
    }
}

}  // namespace
}  // namespace kt_pane_caption_look_test
}  // namespace dockingtest
