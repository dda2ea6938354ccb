#include "toolkit/graphics/svg/KTSVGGroup.h"

#include "toolkit/graphics/svg/KTSVGPolygon.h"

IMPLEMENT_DYNCREATE(CKTSVGGroup, CKTSVGBase)

namespace {

bool SvgIsValidRect(const CKTRect& rect)
{
    return rect.left < rect.right && rect.bottom > rect.top;
}

}  // namespace

CKTSVGGroup::~CKTSVGGroup()
{
    DeleteChildren();
    m_rules.clear();
}

CKTSVGBase* CKTSVGGroup::AddChild(CKTSVGBase* child)
{
    if (child == nullptr) return nullptr;
    child->m_parent = this;
    m_children.emplace_back(child);
    return child;
}

void CKTSVGGroup::DeleteChildren()
{
    m_children.clear();
}

CKTSVGBase* CKTSVGGroup::FindById(const CString& id, BOOL defsOnly)
{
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
    if (group == nullptr || group == this) return;
    DeleteChildren();
    for (const auto& child : group->m_children) {
        CKTSVGBase* copy = child->Clone(this);
        if (copy != nullptr) {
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
}

void CKTSVGGroup::VisitColorOperation(const KTSvgColorOperation& operation, std::set<CKTSVGBase*>& done,
                                      bool forced)
{
    ChangeOwnColors(operation, done, forced);
    for (const auto& child : m_children) child->VisitColorOperation(operation, done, forced);
}
