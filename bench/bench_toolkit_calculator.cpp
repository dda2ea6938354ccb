// The calculator on the headless desktop: 100,000 keys through its
// arithmetic and display, and painting its popup 1,000 times.
#include <benchmark/benchmark.h>

#include <afx.h>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/controls/KTCalculator.h"
#include "toolkit/controls/KTCalculatorButton.h"
#include "toolkit/controls/KTCalculatorPopup.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

// Both benchmarks start the toolkit, set up a headless desktop and put their controls on a plain
// host window. The first sends key commands straight to a calculator control, without mouse or
// message queue. The second opens the popup as a user would, by a click on the button of an edit
// field, and then repaints it. Windows are destroyed before the desktop object goes out of scope.
constexpr int kKeys = 100000;
constexpr int kPaints = 1000;

void BM_CalculatorKeys(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{800, 600};
    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 400), nullptr, 0);
    CKTCalculator calculator;
    calculator.Create(&host, CRect(10, 10, 210, 250), 500);
    // 1 2 + 3 = M+ 4 * . 5 = <- CE, over and over.
    const int keys[] = {
        calculator.FindKey(0, 1),  calculator.FindKey(0, 2),
        calculator.FindKey(CKTCalculator::kAdd), calculator.FindKey(0, 3),
        calculator.FindKey(CKTCalculator::kEquals), calculator.FindKey(CKTCalculator::kMemoryAdd),
        calculator.FindKey(0, 4),  calculator.FindKey(CKTCalculator::kMultiply),
        calculator.FindKey(CKTCalculator::kPoint), calculator.FindKey(0, 5),
        calculator.FindKey(CKTCalculator::kEquals), calculator.FindKey(CKTCalculator::kBackspace),
        calculator.FindKey(CKTCalculator::kClearEntry),
    };
    for (auto _ : state) {
        // The 13 keys go round 7,692 times and 4 keys are left over, so an iteration ends after "1
        // 2 + 3" and the next begins at "1" with that entry still pending.
        for (int i = 0; i < kKeys; ++i)
            calculator.OnSendCommand(calculator.KeyAt(keys[i % int(sizeof keys / sizeof keys[0])]));
        benchmark::DoNotOptimize(calculator.GetValue());
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
    calculator.DestroyWindow();
    host.DestroyWindow();
}
BENCHMARK(BM_CalculatorKeys)->Unit(benchmark::kMillisecond);

void BM_PaintCalculatorPopup(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{800, 600};
    // This setting is static and outlives the benchmark, so it is set back at the end.
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 400), nullptr, 0);
    CKTEdit edit;
    edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "12.5", WS_CHILD | WS_VISIBLE, CRect(20, 20, 200, 44), &host, 100);
    edit.EnableCalculatorButton();
    marlevo::testkit::PumpAppUntilIdle();
    // The button rectangle is in client coordinates and must be converted, as the click is made at
    // a screen position.
    CRect button = edit.GetButtonRect();
    edit.ClientToScreen(button);
    marlevo::testkit::ClickAt(button.CenterPoint());
    marlevo::testkit::PumpAppUntilIdle();
    CWnd* popup = edit.GetCalculatorPopup();
    for (auto _ : state) {
        // RDW_UPDATENOW makes the painting happen inside the call; without it the invalid areas
        // would merge and not be painted once per step. The null test covers a popup that did not
        // open.
        for (int i = 0; popup != nullptr && i < kPaints; ++i)
            popup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    state.SetItemsProcessed(state.iterations() * kPaints);
    // The popup is closed and the queue emptied before the edit field it belongs to is destroyed.
    if (popup != nullptr) popup->SendMessage(WM_CLOSE);
    marlevo::testkit::PumpAppUntilIdle();
    edit.DestroyWindow();
    host.DestroyWindow();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
}
BENCHMARK(BM_PaintCalculatorPopup)->Unit(benchmark::kMillisecond);

}  // namespace
