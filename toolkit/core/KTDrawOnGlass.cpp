/*
 * Keeps one process-wide glass flag that scope objects set and put back, and fills rectangles
 * according to it. Each object remembers the value it found, so nested scopes must end in reverse
 * order.
 */
#include "toolkit/core/KTDrawOnGlass.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"

namespace {
BOOL g_drawOnGlass = FALSE;
}  // namespace

CKTDrawOnGlass::CKTDrawOnGlass(BOOL set) : m_previous(g_drawOnGlass)
{
    g_drawOnGlass = set;
}

CKTDrawOnGlass::~CKTDrawOnGlass()
{
    g_drawOnGlass = m_previous;
}

BOOL CKTDrawOnGlass::IsDrawOnGlass()
{
    return g_drawOnGlass;
}

void FillRectForGlass(CDC* dc, const CRect& rect)
{
    if (dc == nullptr || rect.IsRectEmpty())
        return;
    CBrush& background = globalData.brBtnFace;
    if (!CKTDrawOnGlass::IsDrawOnGlass()) {
        dc->FillRect(rect, &background);
        return;
    }
    // The glass path needs a colour, not a brush; without a readable brush it takes the
    // button-face colour.
    LOGBRUSH description{};
    const COLORREF colour = background.GetSafeHandle() != nullptr && background.GetLogBrush(&description) != 0
                                ? description.lbColor
                                : globalData.clrBtnFace;
    CKTDrawManager(*dc).PaintFrameRect(rect, colour, static_cast<COLORREF>(-1));
}
