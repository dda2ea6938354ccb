// A scroll arrow of a stand-alone legend: back (up or left) or forward.
#pragma once

#include "platform/base/Types.h"
#include "toolkit/core/KTGeometryTypes.h"

class CKTChartLegendVisualObject;
class CKTGraphicsManager;

class CKTLegendScrollButton {
public:
    static const CKTSize m_sizeButton;  // before scaling

    explicit CKTLegendScrollButton(BOOL back) : m_bBack(back) {}
    virtual ~CKTLegendScrollButton() = default;

    // Placed at the table's edge when the content does not fit, else empty.
    void UpdateRect(CKTGraphicsManager* gm, CKTChartLegendVisualObject& legend);
    virtual void OnDraw(CKTGraphicsManager* gm, const CKTChartLegendVisualObject& legend);
    BOOL IsShown() const { return m_rect.Width() > 0.0 && m_rect.Height() > 0.0; }
    // Edges included.
    BOOL Contains(const CKTPoint& point) const;

    CKTRect m_rect;
    BOOL m_bPressed = 0;
    BOOL m_bBack = 0;
};
