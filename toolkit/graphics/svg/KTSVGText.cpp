/*
 * Reads a text element into its own string and a list of nested runs, and draws them one after
 * another. The constructor reads the position first and the child nodes second; a "tspan" child
 * constructs the same class again, so the runs nest by recursion within the limits the document
 * sets. Drawing shares one pen position, the layout point of the outermost text. A piece that is
 * drawn moves it on, so the own text has to come before the runs, and the runs in document order.
 */
#include "toolkit/graphics/svg/KTSVGText.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/graphics/svg/KTSVG.h"
#include "toolkit/graphics/svg/SvgPaintScope.h"
#include "toolkit/graphics/svg/SvgValues.h"
#include "toolkit/graphics/xml/KTXmlNodeList.h"

IMPLEMENT_DYNCREATE(CKTSVGText, CKTSVGBase)

void CKTSVGText::CopyFrom(const CKTSVGBase& other)
{
    CKTSVGBase::CopyFrom(other);
    const auto* text = dynamic_cast<const CKTSVGText*>(&other);
    // A copy onto itself must stop here, as clearing m_runs would destroy the very runs to be
    // copied. A source of another class gives only its base part.
    if (text == nullptr || text == this) return;
    m_runs.clear();
    m_text = text->m_text;
    m_xSet = text->m_xSet;
    m_ySet = text->m_ySet;
    m_dy = text->m_dy;
    m_yInEm = text->m_yInEm;
    m_dyInEm = text->m_dyInEm;
    for (const auto& run : text->m_runs) {
        // The raw pointer from Clone belongs to this loop: a text moves into m_runs, anything else
        // is deleted.
        CKTSVGBase* copy = run->Clone(this);
        if (auto* textRun = dynamic_cast<CKTSVGText*>(copy)) m_runs.emplace_back(textRun);
        else delete copy;
    }
}

namespace {

// Removes a trailing "em" (any case) from a value of three or more characters.
bool SvgTakeEmUnit(CString& text)
{
    // A bare "em" has no number before it and is left alone. "1.5em" becomes "1.5" and gives true;
    // "12px" stays unchanged and gives false.
    if (text.GetLength() < 3) return false;
    CString unit = text.Right(2);
    unit.MakeLower();
    if (unit != "em") return false;
    text = text.Left(text.GetLength() - 2);
    return true;
}

// Counts the ancestors along the parent links, 0 without a parent, so m_parent has to be set
// before the call.
int SvgTextDepth(const CKTSVGBase& element)
{
    int depth = 0;
    for (const CKTSVGBase* ancestor = element.m_parent; ancestor != nullptr; ancestor = ancestor->m_parent) ++depth;
    return depth;
}

}  // namespace

CKTSVGText::CKTSVGText(CKTSVGBase* parent, CKTXmlNode& node)
{
    // Set before anything is read, because the percentages of "y" and the depth check in ReadRuns
    // go through the parent.
    m_parent = parent;
    m_elementName = "text";
    ReadStyleAttributes(node, FALSE);
    ReadPosition(node);
    ReadRuns(node);
    // ReadRuns may gather nothing, for instance when the depth limit stops it. The node's whole
    // text then serves, but only with at most one child.
    if (m_text.IsEmpty() && m_runs.empty()) {
        CKTXmlNodeList children;
        if (node.GetChildNodes(children) && children.GetLength() <= 1) m_text = node.GetText();
    }
    // ReadRuns only trims the own text; line breaks inside it become spaces here.
    m_text = NormalizeWhitespace(m_text);
}

// Keeps presence apart from value: m_xSet and m_ySet tell Draw whether a coordinate is its own or
// follows from the layout point. Em values stay unscaled beside a flag, since Draw multiplies them
// by the font size.
void CKTSVGText::ReadPosition(CKTXmlNode& node)
{
    m_xSet = 1;
    m_ySet = 1;
    m_dy = 0;
    m_yInEm = 0;
    m_dyInEm = 0;
    if (node.GetAttributeText("x").IsEmpty()) {
        m_position.x = 0;
        m_xSet = 0;
    } else {
        m_position.x = ReadLength(node, "x", TRUE, FALSE, DBL_MAX);
    }
    m_position.x += ReadLength(node, "dx", TRUE, TRUE, 0);
    CString y = node.GetAttributeText("y");
    if (y.IsEmpty()) {
        m_ySet = 0;
    } else {
        // The unit has to go before the number is parsed: "2em" leaves 2 with the flag set, which
        // Draw turns into 24 at a font size of 12.
        m_yInEm = SvgTakeEmUnit(y) ? 1 : 0;
        double value = SvgParseLength(y, 0);
        // The parent resolves a percentage against its height; with no parent, or when that fails,
        // y falls back to 0.
        if (y.Find('%') >= 0 && value != 0 && (m_parent == nullptr || !m_parent->ResolvePercent(value, FALSE, TRUE)))
            value = 0;
        m_position.y = value;
    }
    CString dy = node.GetAttributeText("dy");
    if (!dy.IsEmpty()) {
        m_dyInEm = SvgTakeEmUnit(dy) ? 1 : 0;
        m_dy = SvgParseLength(dy, 0);
    }
}

// The first text piece becomes m_text while no run exists; later pieces become anonymous runs.
// Text "a", a "tspan" with "b" and text "c" give m_text "a" and the runs "b" and "c".
void CKTSVGText::ReadRuns(CKTXmlNode& node)
{
    auto* root = dynamic_cast<CKTSVG*>(GetRoot());
    // The runs would sit one level below this element, so that level is what the document is asked
    // for.
    if (root != nullptr && !root->MayNestAt(SvgTextDepth(*this) + 1)) return;
    CKTXmlNodeList children;
    if (!node.GetChildNodes(children)) return;
    const long count = children.GetLength();
    for (long i = 0; i < count; ++i) {
        CKTXmlNode child;
        if (!children.GetItem(i, child)) continue;
        const CString name = child.GetName();
        if (name == "tspan") {
            // A run is counted against the document's limit before it is built. On refusal reading
            // stops here, and the runs read so far stay.
            if (root != nullptr && !root->ReserveElements(1)) return;
            m_runs.push_back(std::make_unique<CKTSVGText>(this, child));
            continue;
        }
        if (name != "#text") continue;
        CString text = child.GetText();
        text.Trim(kSvgWhitespace);
        // Pure whitespace, such as the indentation between two "tspan" children, makes no run.
        if (text.IsEmpty()) continue;
        if (m_text.IsEmpty() && m_runs.empty()) {
            m_text = text;
        } else {
            if (root != nullptr && !root->ReserveElements(1)) return;
            AddAnonymousRun(text);
        }
    }
}

// There is no node to read from, so the fields are set by hand. Both flags default to 1 and have
// to be cleared, or the run would be drawn at its own position instead of following the piece
// before it.
void CKTSVGText::AddAnonymousRun(const CString& text)
{
    auto run = std::make_unique<CKTSVGText>();
    run->m_parent = this;
    run->m_text = NormalizeWhitespace(text);
    run->m_xSet = 0;
    run->m_ySet = 0;
    m_runs.push_back(std::move(run));
}

CString CKTSVGText::NormalizeWhitespace(const CString& text)
{
    CString result;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c == '\r') continue;
        if (c != '\n') {
            result += c;
            continue;
        }
        // Only whitespace after a line feed collapses: a line feed and three spaces become one
        // space, while two spaces within a line stay two.
        result += ' ';
        while (i + 1 < text.GetLength() && std::strchr(kSvgWhitespace, text[i + 1]) != nullptr) ++i;
    }
    result.Trim(kSvgWhitespace);
    return result;
}

int CKTSVGText::Draw(CKTGraphicsManager& manager)
{
    CKTSVGText* outermost = this;
    while (auto* enclosing = dynamic_cast<CKTSVGText*>(outermost->m_parent)) outermost = enclosing;
    // Reset at the start of each drawing, or a second one would begin where the first ended.
    if (outermost == this) m_layoutPoint = m_position;
    const CKTTextFormat& format = GetTextFormat();
    // With no family, size or text the layout point stays where it is, but the runs below are
    // still drawn.
    if (!format.GetFamily().IsEmpty() && format.GetSize() != 0 && !m_text.IsEmpty()) {
        const CKTSize size = manager.GetTextSize(m_text, format);
        const double fontSize = std::fabs(format.GetSize());
        const double dy = m_dy * (m_dyInEm != 0 ? fontSize : 1.0);
        const double x = m_xSet != 0 ? m_position.x : outermost->m_layoutPoint.x;
        double y = m_position.y * (m_yInEm != 0 ? fontSize : 1.0) + dy;
        // The layout point's y already holds the dy of the piece before, so that shift carries
        // over to runs without their own "y".
        if (m_ySet == 0) y += outermost->m_layoutPoint.y;
        const int alignment = format.GetTextAlignment();
        // Alignment 1 ends the text at x and 2 centres it: a width of 40 at x 100 spans 60 to 100,
        // or 80 to 120.
        const double anchor = alignment == 1 ? -size.cx : alignment == 2 ? -size.cx / 2 : 0.0;
        const CKTRect rect(x + anchor, x + anchor + size.cx, y + m_baselineShift - size.cy, y + m_baselineShift);
        {
            // Ends right after the text is drawn, so that opacities and fill bounds are back
            // before the runs open scopes of their own.
            const KTSvgPaintScope scope(*this, manager);
            manager.DrawText(m_text, rect, format, scope.Fill());
        }
        // Runs without their own place follow after a fixed gap.
        outermost->m_layoutPoint = CKTPoint(x + anchor + size.cx + manager.GetTextSize("-", format).cx, y, 0);
    }
    for (const auto& run : m_runs) {
        run->ApplyClassStyles();
        run->Draw(manager);
    }
    return 1;
}
