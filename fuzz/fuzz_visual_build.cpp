// Visual descriptions built into live objects: any input is read as a
// container description, built into a container without a window, painted
// once through the GDI back end into a small memory DC, collected and
// written back; and read as a tile board's stored layout, restored into a
// board and stored again. Neither may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <windows.h>

#include "platform/afxgdi/Dc.h"
#include "toolkit/graphics/gdi/KTGraphicsManagerGDI.h"
#include "toolkit/diagrams/KTWinUITiles.h"
#include "toolkit/visualctrl/KTVisualCtrlQueries.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/KTVisualQueries.h"
#include "toolkit/visual/description/KTVisualInfo.h"
#include "toolkit/visualctrl/description/KTVisualCollector.h"

namespace {

constexpr int kCanvas = 128;
constexpr size_t kMaxText = 1 << 18;

struct Canvas {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = nullptr;
    Canvas()
    {
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kCanvas, -kCanvas, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(dc, bitmap);
        KTInstallVisualQueries();
    }
};

void BuildPaintAndCollect(const CString& text, HDC target)
{
    CKTVisualContainer container;
    container.SetRect(CKTRect(0, kCanvas, 0, kCanvas), FALSE, FALSE);
    if (!container.LoadFromBuffer(text)) return;
    CDC dc;
    dc.Attach(target);
    {
        CKTGraphicsManagerGDI gm(&dc, FALSE);
        gm.BeginDraw();
        container.OnDraw(&gm, CKTRect(0, kCanvas, 0, kCanvas));
        gm.EndDraw();
    }
    dc.Detach();
    CKTVisualInfo info;
    CKTVisualCollector(info, CKTVisualCollector::kEverything).Collect(container);
    CString written;
    info.WriteToXml(written);
}

void RestoreBoard(const CString& text)
{
    CKTWinUITiles board;
    if (!KTGetVisualQueries().ApplyTileBoard(board, text)) return;
    CString stored;
    KTGetVisualQueries().CollectTileBoard(board, stored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Canvas canvas;
    if (size > kMaxText) return 0;
    const CString text(std::string_view(reinterpret_cast<const char*>(data), size));
    BuildPaintAndCollect(text, canvas.dc);
    RestoreBoard(text);
    return 0;
}
