#include "toolkit/graphics/svg/KTSVGViewBox.h"

#include <algorithm>
#include <vector>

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

CKTSVGViewBox::CKTSVGViewBox(CKTSVGBase* parent, CKTXmlNode& node)
{
    m_parent = parent;
    // One reading: attributes, viewport and children together.
    ReadViewBox(node, FALSE);
}

int CKTSVGViewBox::ReadViewBox(CKTXmlNode& node, BOOL applyCss)
{
    auto* document = dynamic_cast<CKTSVG*>(this);
    if (m_parent == nullptr && document != nullptr) document->ResetReadLimits();
    if (s_keepSource) node.GetXml(m_sourceText);

    std::vector<CString> numbers;
    SvgSplitNumbers(node.GetAttributeText("viewBox"), ",", numbers);
    double values[4] = {};
    INT_PTR index = 0;
    bool read = numbers.size() == 4;
    for (double& value : values) read = read && SvgReadNumberToken(numbers, index, value, FALSE);
    if (read) {
        m_viewBox = CKTRect(values[0], values[0] + values[2], values[1], values[1] + values[3]);
        m_width = values[2];
        m_height = values[3];
        m_preserveAspect = node.GetAttributeText("preserveAspectRatio") == "none" ? 0 : 1;
    }
    m_position.x = ReadLength(node, "x", TRUE, FALSE, 0);
    m_position.y = ReadLength(node, "y", FALSE, FALSE, 0);
    m_width = ReadLength(node, "width", TRUE, TRUE, m_width);
    m_height = ReadLength(node, "height", FALSE, TRUE, m_height);
    if (m_width != 0 && m_height != 0 && HasViewBox()) {
        m_scaleX = m_width / m_viewBox.Width();
        m_scaleY = m_height / m_viewBox.Height();
        if (m_preserveAspect != 0) m_scaleX = m_scaleY = std::min(m_scaleX, m_scaleY);
    }
    ReadStyleAttributes(node, FALSE);
    ReadStyleAttribute(node, "style");
    ReadChildren(node);
    ResolveReferences();
    if (applyCss) ApplyCssRules();
    return 1;
}
