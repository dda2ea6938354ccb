// A container control of 1,000 objects on the headless desktop: the
// repaint after one object changed, and 100 mouse moves through the
// control's message filter (hit testing and tip updates).
#include <benchmark/benchmark.h>

#include "platform/afxwin/CWnd.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visualctrl/KTVisualContainerCtrl.h"

namespace {

constexpr int kObjects = 1000;

// A visual object that fills its rectangle and has a tip.
class TippedObject : public CKTBaseVisualObject {
public:
    explicit TippedObject(const CKTRect& rect, int index) : m_index(index) { SetRect(rect, FALSE); }
    void OnDraw(CKTGraphicsManager* gm, const CKTRect&, DWORD) override
    {
        CKTRect area = GetRect();
        // Moves a local copy from content to view coordinates, leaving the object's own rectangle
        // alone: with a vertical offset of 100, a square at y 160 is painted at 60.
        area.Offset(-GetScrollOffset().x, -GetScrollOffset().y);
        gm->FillRectangle(area, m_brush);
    }
    // The point is ignored, so the tip is the same all over an object but differs between objects
    // through the index.
    BOOL GetToolTip(const CKTPoint&, CString& tip, CString& description) override
    {
        tip.Format("object %d", m_index);
        description = "a filled square";
        return TRUE;
    }

private:
    CKTBrush m_brush{CKTColor::FromColorRef(RGB(30, 144, 255))};
    int m_index;
};

// The control, 800 x 600, with 1,000 squares of 16 pixels in 50 columns.
struct Scene {
    // Declared first, so it is constructed before the spy and the control and destroyed after
    // them.
    marlevo::testkit::HeadlessDesktop desktop{1024, 768};
    marlevo::testkit::MessageSpy spy;
    HWND parent = nullptr;
    CKTVisualContainerCtrl ctrl;

    Scene()
    {
        KTStartToolkitWindows();
        parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 820, 620);
        ctrl.m_bIsTooltip = TRUE;
        ctrl.Create(CRect(0, 0, 800, 600), CWnd::FromHandle(parent), 1);
        ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
        for (int i = 0; i < kObjects; ++i) {
            // Squares are 14 wide in cells of 16. Object 73 sits in column 23 of row 1, at (368,
            // 16). The 20 rows end within 320, so all objects fit in the control.
            const double x = (i % 50) * 16.0;
            const double y = (i / 50) * 16.0;
            ctrl.GetVisualContainer()->Add(new TippedObject(CKTRect(x, x + 14, y, y + 14), i));
        }
        // Handles any pending paint now, so that it does not fall into the first timed iteration.
        ctrl.UpdateWindow();
    }
    ~Scene()
    {
        // Goes before the parent, because destroying a parent window also destroys its children.
        ctrl.DestroyWindow();
        ::DestroyWindow(parent);
    }
};

void BM_RepaintAfterOneObjectChanged(benchmark::State& state)
{
    Scene scene;
    CKTVisualContainer& container = *scene.ctrl.GetVisualContainer();
    int index = 0;
    for (auto _ : state) {
        CKTBaseVisualObject* object = container.GetAt(index % kObjects);
        // The loop has no UpdateWindow, so the repaint timed is whatever this call itself brings
        // about.
        object->SetDirty(TRUE, TRUE);
        ++index;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RepaintAfterOneObjectChanged)->Unit(benchmark::kMicrosecond);

void BM_HundredMouseMoves(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        for (int step = 0; step < 100; ++step) {
            MSG msg{};
            msg.hwnd = scene.ctrl.GetSafeHwnd();
            msg.message = WM_MOUSEMOVE;
            // Keeps y below 310, within the rows of squares. Step 9 gives (333, 167), which lies
            // on object 520.
            msg.lParam = MAKELPARAM((step * 37) % 790, (step * 53) % 310);
            // Calls the filter directly, so no message queue or dispatch is timed.
            scene.ctrl.PreTranslateMessage(&msg);
        }
    }
    // Counts single moves, while the reported time is for a hundred.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_HundredMouseMoves)->Unit(benchmark::kMicrosecond);

}  // namespace
