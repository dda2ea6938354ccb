#include "toolkit/core/KTGraphicsManager.h"

#include <algorithm>
#include <vector>

#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGeometryRoutines.h"
#include "toolkit/core/KTGraphicsResource.h"

CKTGraphicsManager::~CKTGraphicsManager()
{
    // Work from a copy: forgetting does not call back, but keep the walk
    // independent of the set anyway.
    const std::vector<CKTGraphicsResource*> rememberers(m_rememberers.begin(), m_rememberers.end());
    for (CKTGraphicsResource* resource : rememberers) resource->ForgetManager();
    m_rememberers.clear();
    m_resources.clear();
}

void CKTGraphicsManager::RegisterResource(CKTGraphicsResource* resource)
{
    if (resource == nullptr || resource->IsUnmanaged() || IsRegistered(resource)) return;
    m_resources.push_back(resource);
}

void CKTGraphicsManager::UnregisterResource(CKTGraphicsResource* resource)
{
    if (resource == nullptr || resource->IsUnmanaged()) return;
    m_resources.remove(resource);
}

BOOL CKTGraphicsManager::IsRegistered(const CKTGraphicsResource* resource) const
{
    return std::find(m_resources.begin(), m_resources.end(), resource) != m_resources.end() ? TRUE : FALSE;
}

void CKTGraphicsManager::ReleaseResources(BOOL detach)
{
    // A resource's Destroy may unregister (or delete) others: walk a detached
    // list and skip whatever no longer remembers this manager.
    std::list<CKTGraphicsResource*> detached;
    detached.swap(m_resources);
    for (CKTGraphicsResource* resource : detached) {
        if (!m_rememberers.contains(resource)) continue;
        resource->Destroy(detach);
    }
}

void CKTGraphicsManager::AddRememberer(CKTGraphicsResource* resource)
{
    m_rememberers.insert(resource);
}

void CKTGraphicsManager::RemoveRememberer(CKTGraphicsResource* resource)
{
    m_rememberers.erase(resource);
}

BOOL CKTGraphicsManager::IsPointInGeometry(const CKTGeometry& geometry, const CKTPoint& point)
{
    constexpr int kMinPolygonPoints = 3;
    KTFlattenedOutline outline;
    if (!geometry.GetFlattenedPoints(outline)) return FALSE;
    bool inside = false;
    std::size_t offset = 0;
    std::vector<CKTPoint> figure;
    for (const int count : outline.counts) {
        figure.clear();
        for (int i = 0; i < count; ++i) {
            const POINT& p = outline.points[offset + static_cast<std::size_t>(i)];
            figure.emplace_back(p.x, p.y);
        }
        offset += static_cast<std::size_t>(count);
        if (count >= kMinPolygonPoints && PointInPolygon(figure.data(), count, point)) inside = !inside;
    }
    return inside ? TRUE : FALSE;
}
