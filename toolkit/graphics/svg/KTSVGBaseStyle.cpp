// CKTSVGBase: where an element's presentation state comes from: its
// attributes, its "style" attribute and the rules of "style" elements.
#include <cctype>
#include <cstring>
#include <string>

#include "toolkit/graphics/svg/KTSVG.h"
#include "toolkit/graphics/svg/SvgValues.h"
#include "toolkit/graphics/xml/KTXmlNode.h"

namespace {

// Fills an element's presentation state from rules, attributes and "style" text, with precedence
// decided mostly by the order of calls. Rules and "style" text both end in ApplyStyle, where an
// empty field leaves the element's value alone. A rule found while reading is applied before the
// attributes. An element that got none keeps its selector and name, and ApplyCssRules later
// applies the collected rules from the root down to it. Paint order works the other way round: the
// first value stored stays.
constexpr double kSvgPercentOf = 100.0;

// A missing or empty attribute leaves the brush as it was, so a paint set by a rule survives.
void SvgReadPaintAttribute(CKTXmlNode& node, LPCSTR name, CKTSVGBrush& brush)
{
    const CString text = node.GetAttributeText(name);
    if (!text.IsEmpty()) SvgParsePaint(text, brush);
}

CString SvgWithoutWhitespace(const CString& text)
{
    CString result;
    for (int i = 0; i < text.GetLength(); ++i)
        if (std::strchr(kSvgWhitespace, text[i]) == nullptr) result += text[i];
    return result;
}

// The search resumes behind the inserted letter, so replaced text is not scanned again and the
// loop ends even if the letter occurs in the word.
void SvgReplaceAll(std::string& text, const std::string& word, const std::string& letter)
{
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + letter.size()))
        text.replace(at, word.size(), letter);
}

}  // namespace

void CKTSVGBase::ReadStyleAttributes(CKTXmlNode& node, BOOL append)
{
    m_id = node.GetAttributeText("id");
    // The id must be stored first, as NoteReadId is handed only the element.
    if (auto* document = dynamic_cast<CKTSVG*>(GetRoot()); document != nullptr && !m_id.IsEmpty())
        document->NoteReadId(*this);
    m_title = node.GetAttributeText("title");
    m_description = node.GetAttributeText("desc");

    const CString classes = node.GetAttributeText("class");
    // A class takes precedence over an id: class "a" with id "b" gives ".a". Several classes stay
    // in one string, so "a b" gives ".a b", which ApplyOwnClassStyles splits.
    if (!classes.IsEmpty()) m_classSelector = "." + classes;
    else if (!m_id.IsEmpty()) m_classSelector = "#" + m_id;
    else m_classSelector.Empty();
    const auto* document = dynamic_cast<const CKTSVG*>(GetRoot());
    // The lookup is skipped when the document is known to have no rules. A root that is not a
    // CKTSVG cannot tell, so it is asked anyway.
    if (!m_classSelector.IsEmpty() && (document == nullptr || document->m_hasRules != 0)) {
        CKTSVGStyle rule;
        if (GetRoot()->FindStyle(m_classSelector, rule)) {
            ApplyStyle(rule);
            // Styled while read: the rule pass after the document leaves it alone.
            m_classSelector.Empty();
            // The name has to go as well: with only the selector cleared, ApplyOwnClassStyles
            // would fall back to the element-name rule and overwrite attributes read below.
            m_elementName.Empty();
        }
    }

    SvgReadPaintAttribute(node, "stroke", m_stroke);
    SvgReadPaintAttribute(node, "fill", m_fill);
    SvgReadPaintAttribute(node, "color", m_color);
    m_fillRule = node.GetAttributeText("fill-rule");
    // Empty means unset to GetFillRule, which then goes on to the parent, and that is what
    // "inherit" asks for.
    if (m_fillRule == "inherit") m_fillRule.Empty();
    m_startMarker = SvgResolveUrlReference(node.GetAttributeText("marker-start"));
    m_endMarker = SvgResolveUrlReference(node.GetAttributeText("marker-end"));
    m_strokeWidth = node.ReadNumber("stroke-width", m_strokeWidth);
    m_opacity = node.ReadNumber("opacity", m_opacity);
    m_fillOpacity = node.ReadNumber("fill-opacity", m_fillOpacity);
    m_strokeOpacity = node.ReadNumber("stroke-opacity", m_strokeOpacity);
    const bool hidden =
        node.GetAttributeText("visibility") == "hidden" || node.GetAttributeText("display") == "none";
    // Set before the "style" text is applied, since a visibility or display declared there may
    // overwrite it.
    m_visible = hidden ? 0 : 1;

    // Comes after the paint attributes so that it wins over them: fill="blue" with
    // style="fill:red" ends up red.
    ReadStyleAttribute(node, "style");
    ReadTransform(node, "transform", append);
    ReadStrokeStyleAttributes(node);
    const CString clipPath = node.GetAttributeText("clip-path");
    if (!clipPath.IsEmpty()) SetClipPathReference(clipPath);
    const CString mask = node.GetAttributeText("mask");
    if (!mask.IsEmpty()) SetMaskReference(mask);
    ReadFontAttributes(node);
    // SetPaintOrder keeps the first value it stored, so an order from a rule or the "style" text
    // wins over this attribute.
    const CString paintOrder = node.GetAttributeText("paint-order");
    if (!paintOrder.IsEmpty()) SetPaintOrder(paintOrder);
}

void CKTSVGBase::ReadStrokeStyleAttributes(CKTXmlNode& node)
{
    m_strokeStyle.Destroy(TRUE);
    const CString cap = node.GetAttributeText("stroke-linecap");
    if (!cap.IsEmpty()) SvgParseLineCap(cap, m_strokeStyle);
    const CString join = node.GetAttributeText("stroke-linejoin");
    if (!join.IsEmpty()) SvgParseLineJoin(join, m_strokeStyle);
    const CString dashes = node.GetAttributeText("stroke-dasharray");
    if (!dashes.IsEmpty()) SvgParseDashArray(dashes, m_strokeStyle);
    const CString offset = node.GetAttributeText("stroke-dashoffset");
    if (!offset.IsEmpty()) SvgParseDashOffset(offset, m_strokeStyle);
}

void CKTSVGBase::ReadFontAttributes(CKTXmlNode& node)
{
    const CString family = node.GetAttributeText("font-family");
    if (!family.IsEmpty()) {
        // EnsureOwnTextFormat goes before each write to m_textFormat, and runs only when there is
        // something to write, so an element without font attributes leaves its format alone.
        EnsureOwnTextFormat();
        m_textFormat.SetFontFamily(family);
    }
    const CString size = node.GetAttributeText("font-size");
    if (!size.IsEmpty()) {
        EnsureOwnTextFormat();
        m_textFormat.SetFontSize(static_cast<float>(SvgParseLength(size, 0.0)));
    }
    using Setter = void (CKTSVGBase::*)(const CString&);
    // Pairs each attribute with its setter. A further keyword that takes plain text needs only a
    // new row.
    static constexpr struct {
        LPCSTR name;
        Setter setter;
    } kKeywords[] = {
        {"text-anchor", &CKTSVGBase::SetTextAnchor},         {"font-weight", &CKTSVGBase::SetFontWeight},
        {"font-style", &CKTSVGBase::SetFontStyle},           {"text-decoration", &CKTSVGBase::SetTextDecoration},
        {"baseline-shift", &CKTSVGBase::SetBaselineShift},
    };
    for (const auto& keyword : kKeywords) {
        const CString text = node.GetAttributeText(keyword.name);
        if (text.IsEmpty()) continue;
        EnsureOwnTextFormat();
        (this->*keyword.setter)(text);
    }
}

// Declared values overwrite the element's state directly, so when several styles are applied in
// turn the last one wins, except for paint order.
void CKTSVGBase::ApplyStyle(const CKTSVGStyle& style)
{
    if (!style.m_fill.IsEmpty()) SvgParsePaint(style.m_fill, m_fill);
    if (!style.m_fillRule.IsEmpty()) m_fillRule = style.m_fillRule;
    if (!style.m_opacity.IsEmpty()) m_opacity = SvgParseLength(style.m_opacity, 0.0);
    if (!style.m_fillOpacity.IsEmpty()) m_fillOpacity = SvgParseLength(style.m_fillOpacity, 0.0);
    if (!style.m_strokeOpacity.IsEmpty()) m_strokeOpacity = SvgParseLength(style.m_strokeOpacity, 0.0);
    if (!style.m_stroke.IsEmpty()) SvgParsePaint(style.m_stroke, m_stroke);
    if (!style.m_strokeWidth.IsEmpty()) m_strokeWidth = SvgParseLength(style.m_strokeWidth, 0.0);
    if (!style.m_strokeDashArray.IsEmpty()) SvgParseDashArray(style.m_strokeDashArray, m_strokeStyle);
    if (!style.m_strokeDashOffset.IsEmpty()) SvgParseDashOffset(style.m_strokeDashOffset, m_strokeStyle);
    if (!style.m_strokeLineCap.IsEmpty()) SvgParseLineCap(style.m_strokeLineCap, m_strokeStyle);
    if (!style.m_strokeLineJoin.IsEmpty()) SvgParseLineJoin(style.m_strokeLineJoin, m_strokeStyle);
    if (!style.m_clipPath.IsEmpty()) SetClipPathReference(style.m_clipPath);
    if (!style.m_mask.IsEmpty()) SetMaskReference(style.m_mask);
    ApplyFontStyle(style);
    ApplyVisibility(style.m_visibility, style.m_display);
    if (!style.m_markerStart.IsEmpty()) m_startMarker = SvgResolveUrlReference(style.m_markerStart);
    if (!style.m_markerEnd.IsEmpty()) m_endMarker = SvgResolveUrlReference(style.m_markerEnd);
    if (!style.m_backgroundColor.IsEmpty()) SetBackgroundColor(SvgParseColor(style.m_backgroundColor));
    if (!style.m_paintOrder.IsEmpty()) SetPaintOrder(style.m_paintOrder);
}

void CKTSVGBase::ApplyFontStyle(const CKTSVGStyle& style)
{
    if (!style.m_fontFamily.IsEmpty()) {
        EnsureOwnTextFormat();
        m_textFormat.SetFontFamily(style.m_fontFamily);
    }
    if (!style.m_fontSize.IsEmpty()) {
        EnsureOwnTextFormat();
        double size = SvgParseLength(style.m_fontSize, 0.0);
        const bool percent = style.m_fontSize.Right(1) == "%";
        // A percentage is taken of the parent's resolved size: 150 with a parent size of 20 gives
        // 150 * 20 / 100 = 30. Without a parent there is no base, so the size is left unchanged.
        // The test also guards the use of m_parent below.
        if (!percent || m_parent != nullptr) {
            if (percent) size = size * m_parent->GetTextFormat().GetSize() / kSvgPercentOf;
            m_textFormat.SetFontSize(static_cast<float>(size));
        }
    }
    const std::pair<const CString*, void (CKTSVGBase::*)(const CString&)> keywords[] = {
        {&style.m_fontWeight, &CKTSVGBase::SetFontWeight},
        {&style.m_fontStyle, &CKTSVGBase::SetFontStyle},
        {&style.m_textDecoration, &CKTSVGBase::SetTextDecoration},
        {&style.m_textAnchor, &CKTSVGBase::SetTextAnchor},
        {&style.m_baselineShift, &CKTSVGBase::SetBaselineShift},
    };
    for (const auto& [text, setter] : keywords) {
        if (text->IsEmpty()) continue;
        EnsureOwnTextFormat();
        (this->*setter)(*text);
    }
}

void CKTSVGBase::ApplyVisibility(const CString& visibility, const CString& display)
{
    // With neither property declared the flag must stay, or any unrelated style would make a
    // hidden element visible again.
    if (visibility.IsEmpty() && display.IsEmpty()) return;
    // One declared property is enough to rewrite the flag: visibility "visible" alone sets 1, even
    // after an earlier "hidden".
    m_visible = (visibility == "hidden" || display == "none") ? 0 : 1;
}

void CKTSVGBase::ApplyStyleText(const CString& text)
{
    if (text.IsEmpty()) return;
    CKTSVGStyle style;
    SvgParseStyleDeclarations(style, text);
    ApplyStyle(style);
}

void CKTSVGBase::ReadStyleAttribute(CKTXmlNode& node, const CString& name)
{
    ApplyStyleText(node.GetAttributeText(name));
}

void CKTSVGBase::SetClipPathReference(const CString& value)
{
    // Whitespace is dropped first, so "url( #a )" is resolved as "url(#a)". A blank value keeps
    // the earlier reference.
    const CString compact = SvgWithoutWhitespace(value);
    if (!compact.IsEmpty()) m_clipReference = SvgResolveUrlReference(compact);
}

void CKTSVGBase::SetMaskReference(const CString& value)
{
    const CString compact = SvgWithoutWhitespace(value);
    if (!compact.IsEmpty()) m_maskReference = SvgResolveUrlReference(compact);
}

// Reduces the order to one letter per layer, whose positions GetFillOrderIndex and
// GetStrokeOrderIndex compare. "stroke" becomes "s" and then "sfm"; "markers fill" becomes "m f",
// "mf" and then "mfs". Lower-casing comes first because the word replacement is case-sensitive.
void CKTSVGBase::SetPaintOrder(const CString& order)
{
    if (!m_paintOrder.IsEmpty()) return;
    std::string code(static_cast<LPCSTR>(order));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (code.empty() || code == "normal") return;
    SvgReplaceAll(code, "fill", "f");
    SvgReplaceAll(code, "stroke", "s");
    SvgReplaceAll(code, "markers", "m");
    std::erase(code, ' ');
    // Layers not named follow in the default order: fill, stroke, markers.
    for (char letter : {'f', 's', 'm'})
        if (code.find(letter) == std::string::npos) code += letter;
    m_paintOrder = code.c_str();
}

void CKTSVGBase::ApplyCssRules()
{
    ApplyClassStyles();
}

void CKTSVGBase::ApplyClassStyles()
{
    std::map<CString, CKTSVGStyle> rules;
    GetRoot()->CollectRules(rules);
    if (rules.empty()) return;
    std::vector<CKTSVGBase*> chain;
    for (CKTSVGBase* element = this; element != nullptr; element = element->m_parent) chain.push_back(element);
    // The chain was built from the element upwards, so it is walked backwards. Ancestors must be
    // styled first because a percentage font size is computed from the parent's resolved size.
    for (auto element = chain.rbegin(); element != chain.rend(); ++element) (*element)->ApplyOwnClassStyles(rules);
}

void CKTSVGBase::ApplyOwnClassStyles(const std::map<CString, CKTSVGStyle>& rules)
{
    // The pointer refers into the caller's map, so it is valid only while that map lives; null
    // means no rule.
    auto find = [&rules](const CString& key) {
        const auto rule = rules.find(key);
        return rule != rules.end() ? &rule->second : nullptr;
    };
    CString selector = m_classSelector;
    selector.Trim(kSvgWhitespace);
    std::vector<CString> pieces;
    SvgSplitTokens(selector, "", pieces);
    bool matched = false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // The first piece already carries its "." or "#", the others need a ".": ".a b" looks up
        // ".a" and then ".b". Both are applied, and where they declare the same property ".b"
        // wins.
        const CKTSVGStyle* rule = find(i == 0 ? pieces[i] : "." + pieces[i]);
        if (rule == nullptr) continue;
        ApplyStyle(*rule);
        matched = true;
    }
    // The element-name rule is a fallback, used only when no class or id rule matched.
    if (matched || m_elementName.IsEmpty()) return;
    if (const CKTSVGStyle* rule = find(m_elementName)) ApplyStyle(*rule);
}
