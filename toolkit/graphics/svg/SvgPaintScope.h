// What one element draws with while it is drawn: its fill and stroke
// brushes (carrying the effective opacities), stroke width and scaled stroke
// style; gradients in user-space units get the document's viewport as the
// manager's fill bounds. Everything is put back when the scope ends.
#pragma once

#include <memory>

#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTStrokeStyle.h"

class CKTGraphicsManager;
class CKTSVGBase;
class CKTSVGBrush;

class KTSvgPaintScope {
public:
    KTSvgPaintScope(CKTSVGBase& element, CKTGraphicsManager& manager);
    ~KTSvgPaintScope();
    KTSvgPaintScope(const KTSvgPaintScope&) = delete;
    KTSvgPaintScope& operator=(const KTSvgPaintScope&) = delete;

    const CKTSVGBrush& Fill() const { return *m_fill; }
    const CKTSVGBrush& Stroke() const { return *m_stroke; }
    double Width() const { return m_width; }
    const CKTStrokeStyle* Style() const { return m_style; }
    CKTGraphicsManager& Manager() const { return m_manager; }

private:
    void SetUserSpaceBounds();

    CKTSVGBase& m_element;
    CKTGraphicsManager& m_manager;
    CKTSVGBrush* m_fill;
    CKTSVGBrush* m_stroke;
    double m_width;
    std::unique_ptr<CKTStrokeStyle> m_ownedStyle;
    const CKTStrokeStyle* m_style;
    CKTRect m_savedBounds;
    bool m_boundsSet = false;
};
