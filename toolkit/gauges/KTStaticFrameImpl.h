// A filled rectangle with an outline, optionally with rounded corners: the
// simplest static indicator. The outline width is m_dblFrameSize times the
// scale ratio; on the GDI back end the outline is drawn a second time one
// unit inside, which doubles the visible line.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/gauges/KTStaticGaugeImpl.h"

class CKTStaticFrameImpl : public CKTStaticGaugeImpl {
    DECLARE_DYNCREATE(CKTStaticFrameImpl)

public:
    CKTStaticFrameImpl();

    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override;
    void CopyFrom(const CKTBaseVisualObject& source) override;
    CKTSize GetDefaultSize() override { return CKTSize(100, 100); }

    void SetStrokeStyle(const CKTStrokeStyle& style, BOOL redraw = FALSE);
    const CKTStrokeStyle& GetStrokeStyle() const { return m_strokeStyle; }
    void SetFrameSize(double size, BOOL redraw = FALSE);
    double GetFrameSizeDouble() const { return m_dblFrameSize; }

protected:
    CKTStrokeStyle m_strokeStyle;
    double m_dblFrameSize = 1.0;
};
