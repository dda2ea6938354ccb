/*
 * Builds a clip region from the geometries of the children, which are collected once, kept, and
 * put into a new group for each request.
 */
#include "toolkit/graphics/svg/KTSVGClipPath.h"

#include "toolkit/graphics/xml/KTXmlNode.h"

IMPLEMENT_DYNCREATE(CKTSVGClipPath, CKTSVGGroup)

CKTSVGClipPath::~CKTSVGClipPath()
{
    // Child geometries may refer to the children's own geometries: they go first.
    m_childGeometries.clear();
    DeleteChildren();
}

CKTGeometry* CKTSVGClipPath::CreateGeometry()
{
    // Empty also stands for not yet collected, so children that yield nothing are asked again on
    // the next call.
    if (m_childGeometries.empty())
        for (const auto& child : m_children)
            if (CKTGeometry* geometry = child->CreateGeometry()) m_childGeometries.emplace_back(geometry);
    if (m_childGeometries.empty()) return nullptr;
    auto* group = new CKTGeometryGroup;
    // The members stay owned by m_childGeometries; the group only gets their pointers.
    for (const auto& geometry : m_childGeometries) group->AddGeometry(geometry.get());
    return group;
}

void CKTSVGClipPath::CopyFrom(const CKTSVGBase& other)
{
    // Geometries collected before the copy must not be served after it.
    m_childGeometries.clear();
    CKTSVGGroup::CopyFrom(other);
    const auto* clip = dynamic_cast<const CKTSVGClipPath*>(&other);
    if (clip != nullptr && clip != this) m_userSpaceUnits = clip->m_userSpaceUnits;
}

CKTSVGClipPath::CKTSVGClipPath(CKTSVGBase* parent, CKTXmlNode& node) : CKTSVGGroup(parent, node, 0)
{
    // A missing or unknown value means user space.
    m_userSpaceUnits = node.GetAttributeText("clipPathUnits") == "objectBoundingBox" ? 0 : 1;
}
