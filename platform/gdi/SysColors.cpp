// The system colour table of the default profile (the reference system's
// standard scheme) and the brushes that follow it.
#include <array>
#include <memory>
#include <mutex>

#include "platform/gdi/GdiObjects.h"

using namespace marlevo::gdi;

namespace {

constexpr int kColorCount = COLOR_MENUBAR + 1;

constexpr COLORREF Rgb(int r, int g, int b)
{
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}

constexpr std::array<COLORREF, kColorCount> kDefaultColors = {
    Rgb(200, 200, 200), Rgb(0, 0, 0),       Rgb(153, 180, 209), Rgb(191, 205, 219), Rgb(240, 240, 240),
    Rgb(255, 255, 255), Rgb(100, 100, 100), Rgb(0, 0, 0),       Rgb(0, 0, 0),       Rgb(0, 0, 0),
    Rgb(180, 180, 180), Rgb(244, 247, 252), Rgb(171, 171, 171), Rgb(0, 120, 215),   Rgb(255, 255, 255),
    Rgb(240, 240, 240), Rgb(160, 160, 160), Rgb(109, 109, 109), Rgb(0, 0, 0),       Rgb(0, 0, 0),
    Rgb(255, 255, 255), Rgb(105, 105, 105), Rgb(227, 227, 227), Rgb(0, 0, 0),       Rgb(255, 255, 225),
    Rgb(0, 0, 0),       Rgb(0, 102, 204),   Rgb(185, 209, 234), Rgb(215, 228, 242), Rgb(51, 153, 255),
    Rgb(240, 240, 240)};

// Thread contract: any thread may read or change the table; the brushes are
// created together on first use, marked stock, and recoloured in place.
struct SysColorTable {
    std::mutex lock;
    std::array<COLORREF, kColorCount> colors = kDefaultColors;
    std::array<HBRUSH, kColorCount> brushes{};
    bool brushesMade = false;

    void makeBrushes()
    {
        if (brushesMade)
            return;
        for (int i = 0; i < kColorCount; ++i) {
            auto brush = std::make_unique<BrushObject>();
            brush->style = BS_SOLID;
            brush->color = colors[size_t(i)];
            brush->markStock();
            brushes[size_t(i)] = static_cast<HBRUSH>(Register(std::move(brush)));
        }
        brushesMade = true;
    }
};

SysColorTable& Table()
{
    static SysColorTable table;
    return table;
}

bool ValidIndex(int index)
{
    // 25 is unused in the scheme: it answers as an unknown index does.
    return index >= 0 && index < kColorCount && index != 25;
}

}  // namespace

DWORD GetSysColor(int nIndex)
{
    if (!ValidIndex(nIndex))
        return 0;
    SysColorTable& t = Table();
    std::lock_guard guard(t.lock);
    return t.colors[size_t(nIndex)];
}

HBRUSH GetSysColorBrush(int nIndex)
{
    if (!ValidIndex(nIndex))
        return nullptr;
    SysColorTable& t = Table();
    std::lock_guard guard(t.lock);
    t.makeBrushes();
    return t.brushes[size_t(nIndex)];
}

BOOL SetSysColors(int cElements, const INT* lpaElements, const COLORREF* lpaRgbValues)
{
    if (cElements < 0 || (cElements > 0 && (!lpaElements || !lpaRgbValues)))
        return FALSE;
    SysColorTable& t = Table();
    std::lock_guard guard(t.lock);
    for (int i = 0; i < cElements; ++i) {
        const int index = lpaElements[i];
        if (!ValidIndex(index))
            continue;
        t.colors[size_t(index)] = lpaRgbValues[i] & 0x00FFFFFFu;
        if (t.brushesMade) {
            if (auto* brush = Lookup<BrushObject>(t.brushes[size_t(index)], OBJ_BRUSH))
                brush->color = t.colors[size_t(index)];
        }
    }
    return TRUE;
}
