/*
 * Owns a container's children and the CSS rules read inside it, and answers searches, bounds,
 * copies and colour changes by recursion through the children. Changes to children or rules are
 * reported to the root if that is a document. Style sheets only fill m_rules or style the group
 * itself; ApplyCssRules is the separate step that gathers the rules of the whole tree and applies
 * them to this subtree.
 */
#include "toolkit/graphics/svg/KTSVGGroup.h"

#include <algorithm>
#include <cstring>

#include "toolkit/graphics/svg/KTSVG.h"
#include "toolkit/graphics/svg/KTSVGPolygon.h"
#include "toolkit/graphics/svg/SvgValues.h"

IMPLEMENT_DYNCREATE(CKTSVGGroup, CKTSVGBase)

namespace {

bool SvgIsValidRect(const CKTRect& rect)
{
    return rect.left < rect.right && rect.bottom > rect.top;
}

}  // namespace

CKTSVGGroup::~CKTSVGGroup()
{
    // Done here by hand because DeleteChildren still needs this group's members and parent link to
    // report the change.
    DeleteChildren();
    m_rules.clear();
}

void CKTSVGGroup::NoteTreeChange(bool removed)
{
    // A root being destroyed is no longer a document: nothing to tell.
    if (auto* document = dynamic_cast<CKTSVG*>(GetRoot())) document->NoteTreeChange(removed);
}

void CKTSVGGroup::NoteRulesChange()
{
    if (auto* document = dynamic_cast<CKTSVG*>(GetRoot())) document->NoteRulesChange();
}

CKTSVGBase* CKTSVGGroup::AddChild(CKTSVGBase* child)
{
    // ReadChildren passes on whatever CreateChild returns, which is null for "title", "desc" and
    // "style".
    if (child == nullptr) return nullptr;
    child->m_parent = this;
    m_children.emplace_back(child);
    NoteTreeChange(false);
    if (child->HasRules()) NoteRulesChange();
    return child;
}

void CKTSVGGroup::DeleteChildren()
{
    // An empty group reports nothing, so clearing a freshly made one causes no notice.
    if (m_children.empty()) return;
    m_children.clear();
    NoteTreeChange(true);
    NoteRulesChange();
}

CKTSVGBase* CKTSVGGroup::FindById(const CString& id, BOOL defsOnly)
{
    // The flag restricts this group alone: one that is neither "defs" nor the root answers null,
    // while children are searched with FALSE.
    if (defsOnly && m_defs == 0 && m_parent != nullptr) return nullptr;
    if (!m_id.IsEmpty() && m_id == id) return this;
    for (const auto& child : m_children)
        if (CKTSVGBase* found = child->FindById(id, FALSE)) return found;
    return nullptr;
}

BOOL CKTSVGGroup::FindStyle(const CString& selector, CKTSVGStyle& style)
{
    if (selector.IsEmpty()) return FALSE;
    const auto rule = m_rules.find(selector);
    if (rule != m_rules.end()) {
        style = rule->second;
        return TRUE;
    }
    for (const auto& child : m_children)
        if (child->FindStyle(selector, style)) return TRUE;
    return FALSE;
}

CKTRect CKTSVGGroup::GetChildrenBounds()
{
    CKTRect bounds;
    for (const auto& child : m_children) {
        const CKTRect childBounds = child->GetBounds();
        if (SvgIsNullRect(childBounds)) continue;
        // Bounds without area last only until the next child with non-null bounds replaces them.
        // Zero-height bounds followed by a 10 by 10 rectangle leave just the rectangle; after a
        // valid rectangle, zero-height bounds are ignored.
        if (!SvgIsValidRect(bounds)) {
            bounds = childBounds;
        } else if (SvgIsValidRect(childBounds)) {
            bounds.left = std::min(bounds.left, childBounds.left);
            bounds.right = std::max(bounds.right, childBounds.right);
            bounds.top = std::min(bounds.top, childBounds.top);
            bounds.bottom = std::max(bounds.bottom, childBounds.bottom);
        }
    }
    return bounds;
}

CKTRect CKTSVGGroup::GetBounds()
{
    return GetChildrenBounds();
}

void CKTSVGGroup::CopyFrom(const CKTSVGBase& other)
{
    CKTSVGBase::CopyFrom(other);
    const auto* group = dynamic_cast<const CKTSVGGroup*>(&other);
    // The test for itself must come before DeleteChildren, which would otherwise destroy the
    // children about to be copied.
    if (group == nullptr || group == this) return;
    DeleteChildren();
    for (const auto& child : group->m_children) {
        CKTSVGBase* copy = child->Clone(this);
        if (copy != nullptr) {
            // Stored directly, not through AddChild, so that the document is told once after the
            // loop instead of once per child.
            m_children.emplace_back(copy);
            continue;
        }
        if (CStringArray* messages = GetMessageList()) {
            CString message;
            message.Format("CKTSVGGroup: cannot create copy of element: %s", static_cast<LPCSTR>(child->m_id));
            messages->Add(message);
        }
    }
    m_defs = group->m_defs;
    m_rules = group->m_rules;
    NoteTreeChange(false);
    if (!m_rules.empty()) NoteRulesChange();
}

void CKTSVGGroup::VisitColorOperation(const KTSvgColorOperation& operation, std::set<CKTSVGBase*>& done,
                                      bool forced)
{
    ChangeOwnColors(operation, done, forced);
    for (const auto& child : m_children) child->VisitColorOperation(operation, done, forced);
}

void CKTSVGGroup::CollectRules(std::map<CString, CKTSVGStyle>& rules) const
{
    // emplace keeps an entry already there, so the outer or earlier group wins for a repeated
    // selector, the same order in which FindStyle searches.
    for (const auto& [selector, style] : m_rules) rules.emplace(selector, style);
    for (const auto& child : m_children) child->CollectRules(rules);
}

bool CKTSVGGroup::HasRules() const
{
    return !m_rules.empty() || std::any_of(m_children.begin(), m_children.end(),
                                           [](const auto& child) { return child->HasRules(); });
}

namespace {

void SvgApplyRulesBelow(CKTSVGGroup& group, const std::map<CString, CKTSVGStyle>& rules)
{
    for (const auto& child : group.m_children) {
        child->ApplyOwnClassStyles(rules);
        if (auto* inner = dynamic_cast<CKTSVGGroup*>(child.get())) SvgApplyRulesBelow(*inner, rules);
    }
}

}  // namespace

void CKTSVGGroup::ApplyCssRules()
{
    // The document's rules are gathered once: looking each selector up in
    // the whole tree for every element would take quadratic time.
    std::map<CString, CKTSVGStyle> rules;
    GetRoot()->CollectRules(rules);
    if (rules.empty()) return;
    ApplyOwnClassStyles(rules);
    SvgApplyRulesBelow(*this, rules);
}

namespace {

// The scan of a style sheet: selector and declaration buffers, the brace
// depth and whether the scan is inside a value (whitespace kept).
struct SvgSheetScanner {
    CString selector;
    CString declarations;
    int depth = 0;
    bool inValue = false;
};

}  // namespace

void CKTSVGGroup::ReadStyleSheet(const CString& text)
{
    m_rules.clear();
    if (auto* document = dynamic_cast<CKTSVG*>(GetRoot())) document->m_hasRules = 1;
    NoteRulesChange();
    SvgSheetScanner scan;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        // Whitespace is dropped outside values: ".a, .b { fill: red; }" yields the selector
        // ".a,.b" and the declarations "fill: red;".
        if (!scan.inValue && std::strchr(kSvgWhitespace, c) != nullptr) continue;
        if (c == '{') {
            ++scan.depth;
            continue;
        }
        if (c == '}') {
            if (scan.depth > 0) --scan.depth;
            // Only a return to depth 0 stores a rule. Nested braces are dropped and their contents
            // run together in the declarations.
            if (scan.depth == 0) {
                StoreRule(scan.selector, scan.declarations);
                scan.selector.Empty();
                scan.declarations.Empty();
            }
            continue;
        }
        if (c == ':') scan.inValue = true;
        else if (c == ';') scan.inValue = false;
        if (scan.depth < 1) scan.selector += c;
        else scan.declarations += c;
    }
    if (m_rules.empty()) ApplyStyleText(text);
}

void CKTSVGGroup::StoreRule(const CString& selector, const CString& declarations)
{
    if (selector.IsEmpty() || declarations.IsEmpty()) return;
    // Matches only when "svg" stands alone; in a list such as "svg,.a" it becomes an ordinary key.
    if (selector == "svg") {
        ApplyStyleText(declarations);
        return;
    }
    CKTSVGStyle style;
    SvgParseStyleDeclarations(style, declarations);
    // For ".a,.b" the first pass finds the comma at 2 and takes ".a"; the second starts at 3,
    // finds no comma, ends at 5 and takes ".b"; start is then 6 and the loop stops. A trailing
    // comma gives an empty key, which is skipped.
    for (int start = 0; start <= selector.GetLength();) {
        int end = selector.Find(',', start);
        if (end < 0) end = selector.GetLength();
        CString key = selector.Mid(start, end - start);
        start = end + 1;
        // A last declaration without ";" leaves the scan inside a value, so the next selector can
        // arrive with whitespace around it.
        key.Trim(kSvgWhitespace);
        if (key.IsEmpty()) continue;
        const auto stored = m_rules.find(key);
        if (stored != m_rules.end()) stored->second.MergeFrom(style);
        else m_rules.emplace(key, style);
    }
}
