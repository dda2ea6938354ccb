// The GDI+ graphics back end on a full-HD frame (1920 x 1080, a 32-bit DIB):
// the scenes shared by the back ends' tests, each stretched over the whole
// frame, per second, and single text lines of 80 characters per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <windows.h>

#include "GraphicsScenes.h"
#include "platform/afxgdi/Dc.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/graphics/gdiplus/KTGraphicsManagerGdiPlus.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kLineHeight = 18;

// A memory DC over a full-HD section with a GDI+ manager drawing on it.
class Frame {
public:
    Frame()
    {
        m_bitmap = CKTDrawManager::CreateDibSection32(CSize(kWidth, kHeight), nullptr);
        m_memory = CreateCompatibleDC(nullptr);
        m_previous = SelectObject(m_memory, m_bitmap);
        m_dc.Attach(m_memory);
        manager = std::make_unique<CKTGraphicsManagerGdiPlus>(&m_dc, FALSE);
    }
    ~Frame()
    {
        manager.reset();
        m_dc.Detach();
        SelectObject(m_memory, m_previous);
        DeleteDC(m_memory);
        DeleteObject(m_bitmap);
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    std::unique_ptr<CKTGraphicsManagerGdiPlus> manager;

private:
    HBITMAP m_bitmap = nullptr;
    HDC m_memory = nullptr;
    HGDIOBJ m_previous = nullptr;
    CDC m_dc;
};

void BM_SharedScenesAtFullHd(benchmark::State& state)
{
    Frame frame;
    for (auto _ : state) {
        for (const GraphicsScene& scene : GraphicsScenes()) {
            frame.manager->PushTransform();
            frame.manager->Scale(CKTSize(double(kWidth) / scene.width, double(kHeight) / scene.height),
                                 CKTPoint(-1, -1));
            scene.draw(*frame.manager);
            frame.manager->PopTransform();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(GraphicsScenes().size()));
}
BENCHMARK(BM_SharedScenesAtFullHd)->Unit(benchmark::kMillisecond);

void BM_TextLinesOf80Characters(benchmark::State& state)
{
    Frame frame;
    const CString line(std::string(80, 'x').replace(0, 40, "The quick brown fox jumps over the lazy ").c_str());
    CKTTextFormat format("DejaVu Sans", 12.0f);
    const CKTBrush ink(CKTColor(0, 0, 0));
    int row = 0;
    for (auto _ : state) {
        const double top = (row++ % (kHeight / kLineHeight)) * kLineHeight;
        frame.manager->DrawText(line, CKTRect(0, kWidth, top, top + kLineHeight), format, ink);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextLinesOf80Characters);

}  // namespace
