// Reading and writing a visual description of 10,000 hosted elements; a
// description of N elements (10^2 .. 10^4) built into a container and a
// container of N objects collected into one; a visual container of N objects:
// hit testing per mouse move, recalculating its scroll bars and one paint
// through the GDI back end into a memory DC, each with its complexity (linear
// expected).
#include <benchmark/benchmark.h>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/graphics/gdi/KTGraphicsManagerGDI.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/description/KTVisualInfo.h"
#include "toolkit/visual/description/KTVisualInfoIndicators.h"
#include "toolkit/visual/description/KTVisualInfoNumeric.h"
#include "toolkit/visualctrl/description/KTVisualCollector.h"
#include "toolkit/visualctrl/description/KTVisualConstructor.h"

namespace {

// Number of elements in the read and write benchmarks, and also their items per iteration, so the
// reported rate is per element.
constexpr int kElements = 10000;

// Cycles through three element kinds by i % 3, so the description holds 3,334 edits, 3,333 grids
// and 3,333 plain hosts, in mixed order.
void Fill(CKTVisualInfo& info)
{
    for (int i = 0; i < kElements; ++i) {
        CKTVisualInfo::XElement* element = nullptr;
        if (i % 3 == 0) {
            auto* edit = new CKTVisualInfo::XElementControlEdit;
            edit->m_strText.Format("value %d", i);
            // The remainder keeps the channel within a byte: element 300 gets red 44.
            edit->m_Colors.textColor = RGB(i % 256, 0, 0);
            element = edit;
        } else if (i % 3 == 1) {
            auto* grid = new CKTVisualInfo::XElementControlGrid;
            grid->m_Colors.evenColors.fillColor = RGB(0, i % 256, 0);
            element = grid;
        } else {
            element = new CKTVisualInfo::XElementControlHost;
        }
        element->m_ID.m_Value = i;
        element->m_rect = CRect(i, i, i + 20, i + 10);
        info.GetContainer().m_arElements.Add(element);
    }
}

void BM_WriteDescription(benchmark::State& state)
{
    CKTVisualInfo info;
    Fill(info);
    for (auto _ : state) {
        // A new string per iteration makes each write start from empty text, so its allocation and
        // release are part of the timing.
        CString text;
        info.WriteToXml(text);
        benchmark::DoNotOptimize(text.GetLength());
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_WriteDescription)->Unit(benchmark::kMillisecond);

void BM_ReadDescription(benchmark::State& state)
{
    CKTVisualInfo info;
    Fill(info);
    CString text;
    // The text is produced once, outside the loop, so just the reading is timed.
    info.WriteToXml(text);
    for (auto _ : state) {
        // Reads into a new description each time, so no elements carry over from the previous
        // pass; building and destroying it is timed too.
        CKTVisualInfo read;
        benchmark::DoNotOptimize(read.ReadFromXml(text));
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_ReadDescription)->Unit(benchmark::kMillisecond);

// N gauge records of three kinds (text, numeric, linear with a pointer) on a
// grid of 100 columns.
void FillGauges(CKTVisualInfo& info, int count)
{
    for (int i = 0; i < count; ++i) {
        CKTVisualInfo::XElement* element = nullptr;
        if (i % 3 == 0) {
            auto* text = new CKTVisualInfo::XElementText;
            text->m_strText.Format("output %d", i);
            element = text;
        } else if (i % 3 == 1) {
            auto* numeric = new CKTVisualInfo::XElementNumeric;
            numeric->m_dblValue = i;
            element = numeric;
        } else {
            auto* linear = new CKTVisualInfo::XElementLinear;
            auto* pointer = new CKTVisualInfo::XLinearPointer;
            // The value stays within 0 to 99 whatever the count, for example 51 for record 251.
            pointer->m_dblValue = i % 100;
            linear->m_arPointers.Add(pointer);
            element = linear;
        }
        // Column is i % 100 and row is i / 100, in cells of 60 by 30. Record 250 lands in column
        // 50 of row 2, at x 3000 and y 60, and ends at 3050 and 84, so neighbours never overlap.
        const int x = (i % 100) * 60, y = (i / 100) * 30;
        element->m_rect = CRect(x, y, x + 50, y + 24);
        info.GetContainer().m_arElements.Add(element);
    }
}

void BM_BuildDescription(benchmark::State& state)
{
    CKTVisualInfo info;
    FillGauges(info, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CKTVisualContainer container;
        // The container is created inside the loop, so each build starts from an empty one and its
        // destruction counts in the time.
        benchmark::DoNotOptimize(CKTVisualConstructor(info).Build(container));
    }
    // Passes N to the library, which needs it for every size to fit the linear curve asked for by
    // Complexity.
    state.SetComplexityN(state.range(0));
}
// Runs at N of 100, 1,000 and 10,000.
BENCHMARK(BM_BuildDescription)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_CollectContainer(benchmark::State& state)
{
    CKTVisualInfo built;
    FillGauges(built, static_cast<int>(state.range(0)));
    CKTVisualContainer container;
    // The container is filled through the constructor once, before timing, so the loop measures
    // collecting alone.
    CKTVisualConstructor(built).Build(container);
    for (auto _ : state) {
        CKTVisualInfo info;
        CKTVisualCollector(info, CKTVisualCollector::kEverything).Collect(container);
        benchmark::DoNotOptimize(info.GetContainer().m_arElements.GetSize());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CollectContainer)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// A visual object that fills its rectangle: the container's work per object.
class FilledObject : public CKTBaseVisualObject {
public:
    explicit FilledObject(const CKTRect& rect) { SetRect(rect, FALSE); }
    // The clip rectangle and the flags are ignored, so each call costs one fill wherever the
    // object lies.
    void OnDraw(CKTGraphicsManager* gm, const CKTRect&, DWORD) override { gm->FillRectangle(GetRect(), m_brush); }

private:
    // Held as a member so that the brush is set up once per object and not at each draw.
    CKTBrush m_brush{CKTColor::FromColorRef(RGB(30, 144, 255))};
};

// N objects of 16 x 16 on a grid of 100 columns, with scroll bars.
void FillContainer(CKTVisualContainer& container, int count)
{
    // CKTRect takes left, right, top, bottom, unlike CRect with its left, top, right, bottom. This
    // is 800 wide and 600 high.
    container.SetRect(CKTRect(0, 800, 0, 600));
    container.EnableScrollBars(TRUE);
    for (int i = 0; i < count; ++i) {
        // Cells are 20 apart and squares 16 wide, leaving gaps of 4. A full row ends at 1996, well
        // past the container's 800.
        const double x = (i % 100) * 20.0;
        const double y = (i / 100) * 20.0;
        container.Add(new FilledObject(CKTRect(x, x + 16, y, y + 16)));
    }
}

void BM_ContainerHitTest(benchmark::State& state)
{
    CKTVisualContainer container;
    FillContainer(container, static_cast<int>(state.range(0)));
    int step = 0;
    for (auto _ : state) {
        // The multipliers spread the points over the area while the remainders keep them inside
        // the 800 x 600 rectangle: step 100 gives (700, 120). With 100 objects there is just one
        // row, at y 0 to 16, so most moves hit nothing.
        container.OnMouseMove(CKTPoint((step * 7) % 790, (step * 13) % 590));
        ++step;
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ContainerHitTest)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

void BM_ContainerRecalcScrollBars(benchmark::State& state)
{
    CKTVisualContainer container;
    FillContainer(container, static_cast<int>(state.range(0)));
    // Nothing changes between calls, so each iteration repeats the same calculation over the same
    // objects.
    for (auto _ : state) container.RecalcScrollBars(FALSE);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ContainerRecalcScrollBars)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

void BM_ContainerPaintGdi(benchmark::State& state)
{
    CKTVisualContainer container;
    FillContainer(container, static_cast<int>(state.range(0)));
    void* bits = nullptr;
    HBITMAP bitmap = CKTDrawManager::CreateDibSection32(CSize(800, 600), &bits);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(bitmap);
    CKTGraphicsManagerGDI gm(&dc, FALSE);
    // Closes drawing on the new manager before the loop, where each pass has its own BindDC,
    // BeginDraw and EndDraw.
    gm.EndDraw();
    // Covers the full grid of 10,000 objects, whose last square ends at 1996, and not just the 800
    // x 600 bitmap. A smaller clip could let objects be skipped, and the time would no longer
    // follow N.
    const CKTRect clip(0, 2000, 0, 2000);  // every object is painted
    for (auto _ : state) {
        gm.BindDC(&dc, CRect(0, 0, 800, 600));
        gm.BeginDraw();
        container.OnDraw(&gm, clip);
        gm.EndDraw();
    }
    // The bitmap must be out of the DC before DeleteObject, as GDI does not delete a bitmap that
    // is still selected.
    dc.SelectObject(old);
    DeleteObject(bitmap);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ContainerPaintGdi)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

}  // namespace
