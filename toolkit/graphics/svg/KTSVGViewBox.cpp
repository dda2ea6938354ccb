#include "toolkit/graphics/svg/KTSVGViewBox.h"

IMPLEMENT_DYNCREATE(CKTSVGViewBox, CKTSVGGroup)

namespace {
constexpr double kSvgViewBoxPercent = 100.0;
}

CKTRect CKTSVGViewBox::GetBounds()
{
    return HasViewBox() ? m_viewBox : GetChildrenBounds();
}

BOOL CKTSVGViewBox::ResolvePercent(double& value, BOOL horizontal, BOOL size)
{
    if (HasViewBox()) {
        const double extent = horizontal ? m_viewBox.Width() : m_viewBox.Height();
        value = extent / kSvgViewBoxPercent * value;
        if (!size) value += horizontal ? m_viewBox.left : m_viewBox.top;
        return TRUE;
    }
    if (m_width != 0 && m_height != 0) {
        value = (horizontal ? m_width : m_height) / kSvgViewBoxPercent * value;
        return TRUE;
    }
    if (m_parent != nullptr) return m_parent->ResolvePercent(value, horizontal, size);
    value = 0;
    return TRUE;
}

void CKTSVGViewBox::CopyFrom(const CKTSVGBase& other)
{
    CKTSVGGroup::CopyFrom(other);
    const auto* box = dynamic_cast<const CKTSVGViewBox*>(&other);
    if (box == nullptr || box == this) return;
    m_viewBox = box->m_viewBox;
    m_preserveAspect = box->m_preserveAspect;
    m_width = box->m_width;
    m_height = box->m_height;
    m_scaleX = box->m_scaleX;
    m_scaleY = box->m_scaleY;
    m_sourceText = box->m_sourceText;
    m_mirror = box->m_mirror;
}
