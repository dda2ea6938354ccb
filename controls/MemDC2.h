// CMemDC2: an off-screen DC for flicker-free painting. A paint handler opens
// it over its paint DC, draws at the target's own logical coordinates, and
// the destructor copies the painted rectangle to the target in one block
// copy. Over a printer DC it draws straight into the target instead.
// Thread contract: user-interface thread only; lives for one paint pass.
#pragma once

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxgdi/Geometry.h"

class CMemDC2 : public CDC {
public:
    // rect: the area to paint in the target's logical units; null takes the target's clip box.
    explicit CMemDC2(CDC* target, const CRect* rect = nullptr);
    ~CMemDC2() override;
    CMemDC2(const CMemDC2&) = delete;
    CMemDC2& operator=(const CMemDC2&) = delete;

    CMemDC2* operator->() { return this; }
    operator CMemDC2*() { return this; }

    BOOL IsPrinting() const override { return m_printing; }
    BOOL UsesMemoryDC() const { return m_memDC; }
    const CRect& PaintRect() const { return m_rect; }

private:
    static bool TargetIsPrinting(CDC* target);
    void OpenMemory();
    void ShareTarget();

    CBitmap m_bitmap;                  // backs the memory DC, sized to the rectangle
    CBitmap* m_oldBitmap = nullptr;    // selected before ours, put back at the end
    CDC* m_target;                     // not owned
    CRect m_rect;                      // logical coordinates of the target
    BOOL m_memDC = TRUE;               // FALSE: drawing goes straight to the (printing) target
    BOOL m_printing = FALSE;
};
