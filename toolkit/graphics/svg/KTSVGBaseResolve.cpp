// CKTSVGBase: the values drawing asks for, resolved from the element
// towards the root: paints with their opacity, stroke width and style,
// text format, fill rule and paint order.
#include <algorithm>

#include "toolkit/graphics/svg/KTSVG.h"
#include "toolkit/graphics/svg/KTSVGBase.h"
#include "toolkit/graphics/svg/KTSVGGradient.h"

// Resolves drawing values by walking from the element to the root and taking the nearest one that
// is set; group opacity differs, as it multiplies along the whole path. GetPaintBrush finds the
// paint, follows a gradient reference and sets the resolved opacity on that brush, which may
// belong to another element. RestorePaintOpacities must therefore run on the same element after
// painting, to put the saved values back. An alpha pass fills a separate effective brush instead,
// unless s_preparingMask is nonzero.
int CKTSVGBase::s_preparingMask = 0;

namespace {

// A paint with something to draw: a colour, stops, an image or a reference.
bool SvgHasContent(const CKTSVGBrush& brush)
{
    return !brush.IsEmpty() || !brush.m_paintReference.IsEmpty();
}

// What stops the search for an inherited paint.
bool SvgEndsInheritance(const CKTSVGBrush& brush)
{
    // "none" draws nothing but must still end the walk, or an ancestor's colour would show up in
    // its place.
    return SvgHasContent(brush) || brush.m_none != 0;
}

}  // namespace

// The result refers to a live brush, perhaps an ancestor's fill, stroke or colour, so a change
// made through it reaches that element too.
CKTSVGBrush& CKTSVGBase::FindPaintSource(BOOL fill, BOOL withDefault)
{
    CKTSVGBrush& own = fill ? m_fill : m_stroke;
    // One walk up the tree: the nearest paint that says something wins.
    for (CKTSVGBase* element = this; element != nullptr; element = element->m_parent) {
        CKTSVGBrush& paint = fill ? element->m_fill : element->m_stroke;
        if (SvgEndsInheritance(paint)) return paint;
        if (paint.m_currentColor == 0) continue;
        // currentColor is looked up from the element that declared it, not from the one being
        // drawn: a child's own colour does not affect a currentColor inherited from its group.
        for (CKTSVGBase* holder = element; holder != nullptr; holder = holder->m_parent)
            if (SvgHasContent(holder->m_color)) return holder->m_color;
        if (element == this) return own;  // currentColor without a colour: nothing
    }
    if (fill && withDefault) {
        auto* root = dynamic_cast<CKTSVG*>(GetRoot());
        // The default goes into the element's own brush because the caller receives a reference. A
        // stroke has no default and stays empty.
        own.SetColor(root != nullptr ? root->m_defaultFillColor : CKTColor(0, 0, 0, 1.0), 1.0);
    }
    return own;
}

CKTSVGBrush& CKTSVGBase::GetPaintBrush(BOOL fill, BOOL withDefault)
{
    CKTSVGBrush* paint = &FindPaintSource(fill, withDefault);
    // A reference that finds no gradient leaves the paint's own fallback
    // (a colour, "none" or, without one, nothing).
    if (!paint->m_paintReference.IsEmpty()) {
        auto* gradient = dynamic_cast<CKTSVGGradient*>(GetRoot()->FindById(paint->m_paintReference, FALSE));
        if (gradient != nullptr) paint = &gradient->m_brush;
    }
    // Opacity is resolved from the element being drawn, even when the paint was found on an
    // ancestor.
    const double opacity = fill ? GetFillOpacity() : GetStrokeOpacity();
    if (IsAlphaPass() != 0 && s_preparingMask == 0) {
        // The alpha pass paints coverage: white at the paint's opacity.
        CKTSVGBrush& effective = fill ? m_effectiveFill : m_effectiveStroke;
        effective.CopyPaintFrom(*paint);
        // Set by hand because CopyPaintFrom leaves this flag alone. The shared paint is not
        // touched on this path, so there is nothing to restore.
        effective.m_userSpace = paint->m_userSpace;
        effective.ApplyOpacityToStops(opacity);
        return effective;
    }
    if (opacity >= 0) {
        // A negative saved value means none is held. Saving only then keeps a second call before
        // the restore from recording the override as the brush's own opacity, and lists the brush
        // once.
        if (paint->m_savedOpacity < 0) {
            paint->m_savedOpacity = paint->GetOpacity();
            m_opacityChanged.push_back(paint);
        }
        paint->SetOpacity(opacity);
    }
    return *paint;
}

void CKTSVGBase::RestorePaintOpacities()
{
    for (CKTSVGBrush* brush : m_opacityChanged) {
        if (brush->m_savedOpacity < 0) continue;
        brush->SetOpacity(brush->m_savedOpacity);
        brush->m_savedOpacity = -1;
    }
    m_opacityChanged.clear();
}

// The member pointer selects fill or stroke opacity. The nearest such value counts alone, while
// every m_opacity on the path multiplies in, each capped at 1. With 0.5 here, and 0.2 plus a group
// opacity of 0.5 on the parent, the result is 0.5 * 0.5 = 0.25. When nothing is set, -1 tells
// GetPaintBrush to keep the brush's opacity.
double CKTSVGBase::GetEffectiveOpacity(double CKTSVGBase::*own) const
{
    double paintOpacity = -1;
    double groupOpacity = 1;
    bool anySet = false;
    for (const CKTSVGBase* element = this; element != nullptr; element = element->m_parent) {
        if (paintOpacity < 0 && element->*own >= 0) {
            paintOpacity = std::min(element->*own, 1.0);
            anySet = true;
        }
        if (element->m_opacity >= 0) {
            groupOpacity *= std::min(element->m_opacity, 1.0);
            anySet = true;
        }
    }
    if (!anySet) return -1;
    return (paintOpacity < 0 ? 1.0 : paintOpacity) * groupOpacity;
}

double CKTSVGBase::GetFillOpacity()
{
    return GetEffectiveOpacity(&CKTSVGBase::m_fillOpacity);
}

double CKTSVGBase::GetStrokeOpacity()
{
    return GetEffectiveOpacity(&CKTSVGBase::m_strokeOpacity);
}

double CKTSVGBase::GetStrokeWidth(BOOL withDefault)
{
    // Negative means unset, so an explicit width of 0 ends the walk.
    for (const CKTSVGBase* element = this; element != nullptr; element = element->m_parent)
        if (element->m_strokeWidth >= 0) return element->m_strokeWidth;
    return withDefault ? 1.0 : -1.0;
}

const CKTStrokeStyle* CKTSVGBase::GetStrokeStyle()
{
    static const CKTStrokeStyle kDefaultStyle;
    for (const CKTSVGBase* element = this; element != nullptr; element = element->m_parent)
        if (!element->m_strokeStyle.IsEqual(kDefaultStyle)) return &element->m_strokeStyle;
    return nullptr;
}

// The result points either at an element's own style or into scaledCopy, so the caller must keep
// scaledCopy alive while using it. It is null when no style is set.
const CKTStrokeStyle* CKTSVGBase::GetScaledStrokeStyle(double width, std::unique_ptr<CKTStrokeStyle>& scaledCopy)
{
    scaledCopy.reset();
    const CKTStrokeStyle* style = GetStrokeStyle();
    // This also keeps zero and the -1 of an unset width out of the divisions below.
    if (style == nullptr || width <= 1.0) return style;
    if (style->GetDashes().empty() && style->GetDashOffset() == 0) return style;
    // SVG measures dashes in user units, the back ends in stroke widths.
    scaledCopy = std::make_unique<CKTStrokeStyle>(*style);
    std::vector<float> dashes = style->GetDashes();
    // A dash of 10 units at width 4 becomes 2.5 stroke widths.
    for (float& dash : dashes) dash = static_cast<float>(dash / width);
    if (!dashes.empty()) scaledCopy->SetCustomDashes(dashes);
    scaledCopy->SetDashOffset(static_cast<float>(style->GetDashOffset() / width));
    return scaledCopy.get();
}

const CKTTextFormat& CKTSVGBase::GetTextFormat()
{
    for (CKTSVGBase* element = this; element != nullptr; element = element->m_parent) {
        const CKTTextFormat& format = element->m_textFormat;
        // A format counts only as a whole: one without its own font flag, family or size is passed
        // over, not merged with an ancestor's.
        if (element->m_ownFont != 0 && !format.GetFamily().IsEmpty() && format.GetSize() != 0) return format;
    }
    if (auto* root = dynamic_cast<CKTSVG*>(GetRoot())) return root->GetDefaultTextFormat();
    return m_textFormat;
}

CString CKTSVGBase::GetFillRule() const
{
    for (const CKTSVGBase* element = this; element != nullptr; element = element->m_parent)
        if (!element->m_fillRule.IsEmpty()) return element->m_fillRule;
    return CString();
}

BOOL CKTSVGBase::IsNonZeroFillRule() const
{
    return GetFillRule() == "evenodd" ? FALSE : TRUE;
}

CString CKTSVGBase::GetPaintOrder() const
{
    for (const CKTSVGBase* element = this; element != nullptr; element = element->m_parent)
        if (!element->m_paintOrder.IsEmpty()) return element->m_paintOrder;
    return CString();
}

int CKTSVGBase::GetFillOrderIndex() const
{
    const CString order = GetPaintOrder();
    // SetPaintOrder appends missing letters, so the orders it stores contain both 'f' and 's'.
    return order.IsEmpty() ? 0 : order.Find('f');
}

int CKTSVGBase::GetStrokeOrderIndex() const
{
    const CString order = GetPaintOrder();
    return order.IsEmpty() ? 1 : order.Find('s');
}
