/*
 * Reads and draws an element with a viewport of its own. Reading runs from the view box to the
 * width and height, for which it supplies defaults, then to the scales made from both, and last to
 * the styles, children and references. Drawing turns the stored position, scales and mirror flag
 * into transforms around the children. A document without a parent also opens and closes its
 * reading state here.
 */
#include "toolkit/graphics/svg/KTSVGViewBox.h"

#include <algorithm>
#include <vector>

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/graphics/svg/KTSVG.h"
#include "toolkit/graphics/svg/SvgValues.h"
#include "toolkit/graphics/xml/KTXmlNode.h"

IMPLEMENT_DYNCREATE(CKTSVGViewBox, CKTSVGGroup)

BOOL CKTSVGViewBox::s_keepSource = FALSE;

namespace {
constexpr double kSvgViewBoxPercent = 100.0;
}

CKTRect CKTSVGViewBox::GetBounds()
{
    return HasViewBox() ? m_viewBox : GetChildrenBounds();
}

// Takes the nearest extent there is: the view box, then the own width and height, then whatever
// the parent answers. With none of them the value becomes 0.
BOOL CKTSVGViewBox::ResolvePercent(double& value, BOOL horizontal, BOOL size)
{
    if (HasViewBox()) {
        const double extent = horizontal ? m_viewBox.Width() : m_viewBox.Height();
        value = extent / kSvgViewBoxPercent * value;
        // A position also starts at the box's edge, a size does not: in a box from 10 to 210, 25
        // percent is 50 as a size and 60 as a position.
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

CKTSVGViewBox::CKTSVGViewBox(CKTSVGBase* parent, CKTXmlNode& node)
{
    // Has to be set before ReadViewBox, which treats an element without a parent differently.
    m_parent = parent;
    // One reading: attributes, viewport and children together.
    ReadViewBox(node, FALSE);
}

int CKTSVGViewBox::ReadViewBox(CKTXmlNode& node, BOOL applyCss)
{
    // A nested view box gets null here and so leaves the limits and the id table of the reading
    // under way alone.
    auto* document = m_parent == nullptr ? dynamic_cast<CKTSVG*>(this) : nullptr;
    if (document != nullptr) {
        document->ResetReadLimits();
        // What a document read before held goes first, so that the id
        // table of this reading never names it.
        DeleteChildren();
        document->BeginReading();
    }
    if (s_keepSource) node.GetXml(m_sourceText);

    std::vector<CString> numbers;
    SvgSplitNumbers(node.GetAttributeText("viewBox"), ",", numbers);
    double values[4] = {};
    INT_PTR index = 0;
    bool read = numbers.size() == 4;
    // It is all or nothing: unless there are exactly four readable numbers, the view box, its
    // default sizes and the aspect flag keep their values.
    for (double& value : values) read = read && SvgReadNumberToken(numbers, index, value, FALSE);
    if (read) {
        // CKTRect takes left, right, top, bottom, so "10,20,100,50" becomes 10, 110, 20, 70.
        m_viewBox = CKTRect(values[0], values[0] + values[2], values[1], values[1] + values[3]);
        m_width = values[2];
        m_height = values[3];
        m_preserveAspect = node.GetAttributeText("preserveAspectRatio") == "none" ? 0 : 1;
    }
    m_position.x = ReadLength(node, "x", TRUE, FALSE, 0);
    m_position.y = ReadLength(node, "y", FALSE, FALSE, 0);
    m_width = ReadLength(node, "width", TRUE, TRUE, m_width);
    m_height = ReadLength(node, "height", FALSE, TRUE, m_height);
    // A box of 100 by 50 in a viewport of 300 by 100 gives the scales 3 and 2; with the aspect
    // kept both become 2, so the whole box fits. HasViewBox rules out a zero divisor.
    if (m_width != 0 && m_height != 0 && HasViewBox()) {
        m_scaleX = m_width / m_viewBox.Width();
        m_scaleY = m_height / m_viewBox.Height();
        if (m_preserveAspect != 0) m_scaleX = m_scaleY = std::min(m_scaleX, m_scaleY);
    }
    ReadStyleAttributes(node, FALSE);
    ReadStyleAttribute(node, "style");
    ReadChildren(node);
    // Comes after the children, so that a reference can name an element that follows it.
    ResolveReferences();
    if (applyCss) ApplyCssRules();
    if (document != nullptr) document->EndReading();
    return 1;
}

int CKTSVGViewBox::Draw(CKTGraphicsManager& manager)
{
    const double scaleX = GetScaleX() * m_scaleX;
    const double scaleY = GetScaleY() * m_scaleY;
    const double minX = m_viewBox.left;
    const double minY = m_viewBox.top;
    const bool moved = m_position.x != 0 || m_position.y != 0 || m_position.z != 0;
    const bool mirrored = m_mirror != 0 && m_viewBox.Width() > 0;
    // The same flag decides on the push and on the last pop, which keeps the transform stack
    // balanced.
    const bool viewport = minX != 0 || minY != 0 || scaleX != 1 || scaleY != 1 || moved || m_mirror != 0;
    if (viewport) {
        manager.PushTransform();
        // The transform added last acts on a point first: the box's origin moves to zero, then the
        // scale applies, then the position. With origin 10, scale 2 and position 5, the point 30
        // lands at (30 - 10) * 2 + 5 = 45.
        if (moved) manager.Translate(CKTSize(m_position.x, m_position.y));
        if (scaleX != 1 || scaleY != 1) manager.Scale(CKTSize(scaleX, scaleY), CKTPoint(-1, -1));
        if (minX != 0 || minY != 0) manager.Translate(CKTSize(-minX, -minY));
        if (mirrored) {
            // Together with the scale of -1 this maps x to left + right - x, so the box covers the
            // same place: in a box from 10 to 110, 30 goes to 90.
            manager.Translate(CKTSize(minX + m_viewBox.right, 0));
            manager.Scale(CKTSize(-1, 1), CKTPoint(-1, -1));
        }
    }
    // Nested view boxes have their transforms applied by their parent group.
    const BOOL transformed = m_parent == nullptr ? ApplyTransforms(manager) : FALSE;
    DrawChildren(manager);
    if (transformed) manager.PopTransform();
    if (viewport) manager.PopTransform();
    return 1;
}
