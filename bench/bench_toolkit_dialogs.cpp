// The toolkit's tooltip on the headless desktop: measuring, placing and
// painting 1,000 tooltips with a label, a description and an image that
// the owner window supplies.
#include <benchmark/benchmark.h>

#include <afx.h>
#include <commctrl.h>

#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/frames/KTToolkitStartup.h"

namespace {

constexpr int kTips = 1000;

// An owner that hands the tip a 32 x 32 image and fills it.
class ImageOwner : public CWnd {
protected:
    LRESULT OnImageSize(WPARAM, LPARAM size)
    {
        *reinterpret_cast<CSize*>(size) = CSize(32, 32);
        return 1;
    }
    LRESULT OnDrawImage(WPARAM dc, LPARAM rect)
    {
        CDC::FromHandle(reinterpret_cast<HDC>(dc))->FillSolidRect(reinterpret_cast<LPCRECT>(rect), RGB(30, 90, 160));
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ImageOwner, CWnd)
ON_REGISTERED_MESSAGE(VIVI_GET_TOOLTIP_IMAGE_SIZE, OnImageSize)
ON_REGISTERED_MESSAGE(VIVI_ON_DRAW_TOOLTIP_IMAGE, OnDrawImage)
END_MESSAGE_MAP()

// A tip whose label is fixed, as the tooltip class would give it on show.
class LabelledTip : public CKTToolTipCtrl {
public:
    CString GetLabel() override { return "Add Input (Ctrl+I)"; }
};

void BM_MeasureAndPaintTooltips(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{800, 600};
    ImageOwner owner;
    owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, CRect(10, 10, 200, 60), nullptr, 0);
    LabelledTip tip;
    tip.Create(&owner, TTS_ALWAYSTIP | TTS_NOPREFIX);
    CKTToolTipParams params;
    params.drawSeparator = TRUE;
    tip.ApplyParams(&params);
    NMHDR show{tip.GetSafeHwnd(), 0, TTN_SHOW};
    NMHDR pop{tip.GetSafeHwnd(), 0, TTN_POP};
    for (auto _ : state) {
        for (int i = 0; i < kTips; ++i) {
            tip.SetDescription("Adds an input of any kind to the list and starts reading it.");
            tip.SendMessage(WM_REFLECT_BASE + WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&show));
            tip.SendMessage(WM_PAINT);
            tip.SendMessage(WM_REFLECT_BASE + WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&pop));
        }
    }
    state.SetItemsProcessed(state.iterations() * kTips);
    tip.DestroyWindow();
    owner.DestroyWindow();
}
BENCHMARK(BM_MeasureAndPaintTooltips)->Unit(benchmark::kMillisecond);

}  // namespace
