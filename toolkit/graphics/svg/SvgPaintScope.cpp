/*
 * Collects an element's brushes and stroke on construction and undoes its changes on destruction,
 * so scopes that overlap on one manager have to end in reverse order.
 */
#include "toolkit/graphics/svg/SvgPaintScope.h"

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/graphics/svg/KTSVGViewBox.h"

// Members are initialised in the order of their declaration, so m_width and m_ownedStyle have to
// stay declared before m_style.
KTSvgPaintScope::KTSvgPaintScope(CKTSVGBase& element, CKTGraphicsManager& manager)
    : m_element(element),
      m_manager(manager),
      m_fill(&element.GetPaintBrush(TRUE, TRUE)),
      m_stroke(&element.GetPaintBrush(FALSE, TRUE)),
      m_width(element.GetStrokeWidth(TRUE)),
      m_style(element.GetScaledStrokeStyle(m_width, m_ownedStyle))
{
    if (m_fill->m_userSpace != 0) SetUserSpaceBounds();
}

KTSvgPaintScope::~KTSvgPaintScope()
{
    m_element.RestorePaintOpacities();
    if (m_boundsSet) m_manager.SetFillBounds(m_savedBounds);
}

void KTSvgPaintScope::SetUserSpaceBounds()
{
    const auto* root = dynamic_cast<CKTSVGViewBox*>(m_element.GetRoot());
    if (root == nullptr) return;
    double width = root->m_viewBox.Width();
    double height = root->m_viewBox.Height();
    // A root without a view box size offers its width and height; if one is zero, the bounds stay
    // and nothing is restored later.
    if (width == 0 || height == 0) {
        width = root->m_width;
        height = root->m_height;
    }
    if (width == 0 || height == 0) return;
    m_savedBounds = m_manager.GetFillBounds();
    m_boundsSet = true;
    const CKTPoint& origin = root->m_position;
    m_manager.SetFillBounds(CKTRect(origin.x, origin.x + width, origin.y, origin.y + height));
}
