// The draw-on-glass flag: set while a CKTDrawOnGlass scope object exists.
// Fills, frames and lines then go through the draw manager, which writes
// opaque alpha, instead of plain GDI, which would leave the pixels
// transparent on glass.
// Thread contract: user-interface thread only.
#pragma once

#include <windows.h>

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/Geometry.h"

class CKTDrawOnGlass {
public:
    explicit CKTDrawOnGlass(BOOL set = TRUE);
    ~CKTDrawOnGlass();
    CKTDrawOnGlass(const CKTDrawOnGlass&) = delete;
    CKTDrawOnGlass& operator=(const CKTDrawOnGlass&) = delete;

    static BOOL IsDrawOnGlass();

private:
    BOOL m_previous;
};

// Fills the rectangle with the toolkit's background (the button face its
// window classes erase with); on glass through the draw manager, so the
// pixels come out opaque.
void FillRectForGlass(CDC* dc, const CRect& rect);
