// A look switch made the way the application makes it (the toolkit's
// default look changed) reaches the gauges on a dialog that is the main
// window: through the dialog, the container control and the container to
// a progress indicator and a linear gauge, and through a progress
// indicator's own control to its indicator. The look paints the pointers
// and the progress bar orange; the pictures are probed for that colour.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "platform/afxwin/CWinApp.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/gauges/KTCircularGaugeColors.h"
#include "toolkit/gauges/KTCircularProgressIndicatorImpl.h"
#include "toolkit/gauges/KTLinearGaugeColors.h"
#include "toolkit/gauges/KTLinearGaugeImpl.h"
#include "toolkit/gauges/KTLinearGaugePointer.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visualctrl/KTCircularProgressIndicatorCtrl.h"
#include "toolkit/visualctrl/KTVisualContainerCtrl.h"

namespace {

// Counts the pixels of one exact colour in painted controls before a change of the default look,
// during it and after it is undone. OrangeGaugeLook puts the colour into the gauges' colour
// records, and OrangePixels repaints a control, prints it to a canvas and counts matches per
// rectangle. The test keeps one set of windows alive through all three counts, so a gauge holding
// on to old colours shows up as a wrong number.
constexpr COLORREF kOrange = RGB(255, 128, 0);

// The base look with orange pointers and progress bars.
class OrangeGaugeLook : public CKTVisualManager {
    DECLARE_DYNCREATE(OrangeGaugeLook)

public:
    void GetCircularGaugeColors(CKTCircularGaugeColors& colors) override
    {
        // The base runs first so that the orange set afterwards has the last word.
        CKTVisualManager::GetCircularGaugeColors(colors);
        colors.m_brPointerOutline.SetColor(CKTColor::FromColorRef(kOrange));
    }
    void GetLinearGaugeColors(CKTLinearGaugeColors& colors) override
    {
        CKTVisualManager::GetLinearGaugeColors(colors);
        colors.m_brPointerFill.SetColor(CKTColor::FromColorRef(kOrange));
    }
};
IMPLEMENT_DYNCREATE(OrangeGaugeLook, CKTVisualManager)

// The orange pixels of a window's picture in each of the given client rectangles.
std::vector<int> OrangePixels(CWnd& window, const std::vector<CRect>& parts)
{
    window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    CRect rect;
    window.GetWindowRect(&rect);
    // The canvas has the size of the whole window, while the parts are client rectangles. The two
    // agree only for a window without a border or caption, as the client origin must be the
    // window's corner.
    marlevo::testkit::PixelCanvas canvas(rect.Width(), rect.Height());
    EXPECT_TRUE(PrintWindow(window.GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT));
    // A COLORREF keeps red in its low byte, but the canvas is compared as 0xRRGGBB, so the bytes
    // are swapped: RGB(255, 128, 0) becomes 0xFF8000. The match is exact, so blended edge pixels
    // do not count.
    const uint32_t orange = uint32_t(GetRValue(kOrange)) << 16 | uint32_t(GetGValue(kOrange)) << 8 | GetBValue(kOrange);
    std::vector<int> counts;
    for (const CRect& part : parts) {
        int n = 0;
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x)
                if (canvas.rgb(x, y) == orange) ++n;
        counts.push_back(n);
    }
    return counts;
}

}  // namespace

TEST(KTGaugeLookSwitch, TheDefaultLookChangedReachesTheGaugesOnTheMainDialog)
{
    marlevo::testkit::HeadlessDesktop desktop(400, 200, 96);
    KTRebuildGlobalDataForTest();
    CKTVisualManager::SetDefaultManager(nullptr);
    CWinApp app("Gauge Looks");
    // The three zero words after the header stand for no menu, the default dialog class and an
    // empty title; the zeroed item count means no controls.
    std::vector<BYTE> bytes(sizeof(DLGTEMPLATE) + 3 * sizeof(WORD), 0);
    auto* header = reinterpret_cast<DLGTEMPLATE*>(bytes.data());
    header->style = WS_POPUP | WS_VISIBLE;
    CKTDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), nullptr));
    // The template's size is zero, so the dialog is given room here for both controls, which reach
    // x = 330.
    dialog.SetWindowPos(nullptr, 0, 0, 340, 120, SWP_NOZORDER | SWP_NOACTIVATE);
    app.m_pMainWnd = &dialog;

    CKTVisualContainerCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(CRect(0, 0, 220, 100), &dialog, 100));
    ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
    auto* progress = new CKTCircularProgressIndicatorImpl;
    progress->SetRect(CKTRect(0, 100, 0, 100));
    progress->SetProgressValue(100);
    ctrl.GetVisualContainer()->Add(progress);
    auto* linear = new CKTLinearGaugeImpl;
    // Ties this gauge's colours to the current look; the progress indicators are given no such
    // call.
    linear->GetColors().LoadStyle(CKTLinearGaugeColors::VisualManager);
    linear->SetRect(CKTRect(110, 210, 30, 70));
    linear->SetValue(50, linear->AddPointer(CKTLinearGaugePointer(CKTLinearGaugePointer::Rect, 0, 8)));
    ctrl.GetVisualContainer()->Add(linear);

    CKTCircularProgressIndicatorCtrl own;
    ASSERT_TRUE(own.Create(CRect(230, 0, 330, 100), &dialog, 101));
    own.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
    // Same rectangle and value as the indicator in the container, so that the two orange counts
    // can be compared for equality.
    own.GetIndicator()->SetRect(CKTRect(0, 100, 0, 100));
    own.GetIndicator()->SetProgressValue(100);

    // CRect takes left, top, right, bottom, but CKTRect takes left, right, top, bottom: the linear
    // gauge's (110, 210, 30, 70) is (110, 30, 210, 70) here.
    const std::vector<CRect> inContainer{CRect(0, 0, 100, 100), CRect(110, 30, 210, 70)};
    const std::vector<CRect> whole{CRect(0, 0, 100, 100)};
    // Gives the counts in the order container ring, linear pointer, ring in its own control.
    const auto orangeNow = [&] {
        std::vector<int> counts = OrangePixels(ctrl, inContainer);
        counts.push_back(OrangePixels(own, whole)[0]);
        return counts;
    };
    EXPECT_EQ(orangeNow(), (std::vector<int>{0, 0, 0})) << "the base look has no orange";

    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(OrangeGaugeLook));
    const std::vector<int> switched = orangeNow();
    EXPECT_GT(switched[0], 200) << "the whole ring of the progress indicator in the container";
    EXPECT_GT(switched[1], 40) << "the linear gauge's pointer";
    EXPECT_EQ(switched[2], switched[0]) << "the indicator in its own control, alike";

    CKTVisualManager::SetDefaultManager(nullptr);
    EXPECT_EQ(orangeNow(), (std::vector<int>{0, 0, 0})) << "back in the base look";

    // Cleared before the dialog goes, since destroying the thread's main window makes MFC post a
    // quit message.
    app.m_pMainWnd = nullptr;
    own.DestroyWindow();
    ctrl.DestroyWindow();
    dialog.DestroyWindow();
}
