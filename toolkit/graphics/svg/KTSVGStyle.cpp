/*
 * Merges, tests and parses style values by walking one table that pairs property names with string
 * fields. An empty string stands for a property that is not set, and this is what lets one style
 * be laid over another. A new property needs a field and a table row; without the row it would be
 * neither parsed, merged nor counted.
 */
#include "toolkit/graphics/svg/KTSVGStyle.h"

#include "toolkit/graphics/svg/SvgValues.h"

namespace {

struct SvgStyleProperty {
    LPCSTR name;
    // A pointer to member, so one row works for whichever style object it is applied to.
    CString CKTSVGStyle::*field;
};

constexpr SvgStyleProperty kSvgStyleProperties[] = {
    {"fill", &CKTSVGStyle::m_fill},
    {"fill-rule", &CKTSVGStyle::m_fillRule},
    {"opacity", &CKTSVGStyle::m_opacity},
    {"fill-opacity", &CKTSVGStyle::m_fillOpacity},
    {"stroke", &CKTSVGStyle::m_stroke},
    {"stroke-width", &CKTSVGStyle::m_strokeWidth},
    {"stroke-dasharray", &CKTSVGStyle::m_strokeDashArray},
    {"stroke-dashoffset", &CKTSVGStyle::m_strokeDashOffset},
    {"stroke-opacity", &CKTSVGStyle::m_strokeOpacity},
    {"stroke-linecap", &CKTSVGStyle::m_strokeLineCap},
    {"stroke-linejoin", &CKTSVGStyle::m_strokeLineJoin},
    {"clip-path", &CKTSVGStyle::m_clipPath},
    {"mask", &CKTSVGStyle::m_mask},
    {"font-family", &CKTSVGStyle::m_fontFamily},
    {"font-size", &CKTSVGStyle::m_fontSize},
    {"font-weight", &CKTSVGStyle::m_fontWeight},
    {"font-style", &CKTSVGStyle::m_fontStyle},
    {"text-decoration", &CKTSVGStyle::m_textDecoration},
    {"text-anchor", &CKTSVGStyle::m_textAnchor},
    {"visibility", &CKTSVGStyle::m_visibility},
    {"display", &CKTSVGStyle::m_display},
    {"marker-start", &CKTSVGStyle::m_markerStart},
    {"marker-end", &CKTSVGStyle::m_markerEnd},
    {"background-color", &CKTSVGStyle::m_backgroundColor},
    {"baseline-shift", &CKTSVGStyle::m_baselineShift},
    {"paint-order", &CKTSVGStyle::m_paintOrder},
};

}  // namespace

void CKTSVGStyle::MergeFrom(const CKTSVGStyle& other)
{
    // Values set in the other style win, and empty ones change nothing: a fill of red survives a
    // merge with a style whose fill is empty.
    for (const SvgStyleProperty& property : kSvgStyleProperties)
        if (!(other.*property.field).IsEmpty()) this->*property.field = other.*property.field;
}

BOOL CKTSVGStyle::IsEmpty() const
{
    for (const SvgStyleProperty& property : kSvgStyleProperties)
        if (!(this->*property.field).IsEmpty()) return FALSE;
    return TRUE;
}

void SvgParseStyleDeclarations(CKTSVGStyle& style, const CString& text)
{
    // Every listed field is assigned, whatever it held before. To combine declarations with an
    // existing style, parse them into a separate one and use MergeFrom.
    for (const SvgStyleProperty& property : kSvgStyleProperties)
        style.*property.field = SvgFindDeclaration(text, property.name);
}
