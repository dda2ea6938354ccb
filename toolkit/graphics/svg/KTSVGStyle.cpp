#include "toolkit/graphics/svg/KTSVGStyle.h"

namespace {

constexpr CString CKTSVGStyle::* kSvgStyleProperties[] = {
    &CKTSVGStyle::m_fill,           &CKTSVGStyle::m_fillRule,        &CKTSVGStyle::m_opacity,
    &CKTSVGStyle::m_fillOpacity,    &CKTSVGStyle::m_stroke,          &CKTSVGStyle::m_strokeWidth,
    &CKTSVGStyle::m_strokeDashArray, &CKTSVGStyle::m_strokeDashOffset, &CKTSVGStyle::m_strokeOpacity,
    &CKTSVGStyle::m_strokeLineCap,  &CKTSVGStyle::m_strokeLineJoin,  &CKTSVGStyle::m_clipPath,
    &CKTSVGStyle::m_mask,           &CKTSVGStyle::m_fontFamily,      &CKTSVGStyle::m_fontSize,
    &CKTSVGStyle::m_fontWeight,     &CKTSVGStyle::m_fontStyle,       &CKTSVGStyle::m_textDecoration,
    &CKTSVGStyle::m_textAnchor,     &CKTSVGStyle::m_visibility,      &CKTSVGStyle::m_display,
    &CKTSVGStyle::m_markerStart,    &CKTSVGStyle::m_markerEnd,       &CKTSVGStyle::m_backgroundColor,
    &CKTSVGStyle::m_baselineShift,  &CKTSVGStyle::m_paintOrder,
};

}  // namespace

void CKTSVGStyle::MergeFrom(const CKTSVGStyle& other)
{
    for (CString CKTSVGStyle::*property : kSvgStyleProperties)
        if (!(other.*property).IsEmpty()) this->*property = other.*property;
}
