#include "toolkit/graphics/svg/SvgIdTable.h"

#include <vector>

#include "toolkit/graphics/svg/KTSVGGroup.h"

namespace {

// Whether the tree's search reaches the element: only groups look into
// their children (a text element's runs are not searched).
bool SvgIsSearched(const CKTSVGBase& element)
{
    for (const CKTSVGBase* ancestor = element.m_parent; ancestor != nullptr; ancestor = ancestor->m_parent)
        if (dynamic_cast<const CKTSVGGroup*>(ancestor) == nullptr) return false;
    return true;
}

}  // namespace

void KTSvgIdTable::BeginReading()
{
    m_elements.clear();
    m_reading = true;
    m_valid = true;
}

void KTSvgIdTable::EndReading()
{
    m_reading = false;
    m_valid = false;
}

void KTSvgIdTable::Note(CKTSVGBase& element)
{
    if (!m_reading || !m_valid || element.m_id.IsEmpty() || !SvgIsSearched(element)) return;
    m_elements.emplace(element.m_id.str(), &element);
}

void KTSvgIdTable::TreeChanged(bool removed)
{
    // Reading appends what the table took already; a removal while reading
    // may leave it naming elements that are gone, so it is not used again
    // until the reading ends.
    if (!m_reading || removed) m_valid = false;
}

CKTSVGBase* KTSvgIdTable::Find(CKTSVGGroup& root, const CString& id)
{
    if (id.IsEmpty()) return nullptr;
    if (!m_valid) {
        if (m_reading) return root.CKTSVGGroup::FindById(id, FALSE);
        Build(root);
    }
    const auto found = m_elements.find(id.str());
    if (found == m_elements.end()) return nullptr;
    if (found->second->m_id == id) return found->second;
    // An element read again under another id: the tree decides.
    return root.CKTSVGGroup::FindById(id, FALSE);
}

void KTSvgIdTable::Build(CKTSVGGroup& root)
{
    m_elements.clear();
    // Depth first in document order, as the tree's search goes; without
    // recursion, whatever the depth.
    std::vector<CKTSVGBase*> pending{&root};
    while (!pending.empty()) {
        CKTSVGBase* element = pending.back();
        pending.pop_back();
        if (!element->m_id.IsEmpty()) m_elements.emplace(element->m_id.str(), element);
        if (auto* group = dynamic_cast<CKTSVGGroup*>(element))
            for (auto child = group->m_children.rbegin(); child != group->m_children.rend(); ++child)
                pending.push_back(child->get());
    }
    m_valid = true;
}
