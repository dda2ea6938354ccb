// Drawing interface shared by the graphics back ends. The base holds what
// all back ends share: the registry of resources whose native objects this
// manager made, and the parent link of off-screen managers.
//
// The manager never owns resources. It tracks every resource that remembers
// it (linked or released) so that its destruction can make them forget it.
// Thread contract: user-interface thread only.
#pragma once

#include <cstddef>
#include <list>
#include <unordered_set>

#include <afx.h>

#include "toolkit/core/KTGeometryTypes.h"

class CKTGraphicsResource;
class CKTBrush;
class CKTGeometry;
class CKTImage;
class CKTStrokeStyle;
class CKTTextFormat;

class CKTGraphicsManager {
public:
    CKTGraphicsManager() = default;
    CKTGraphicsManager(const CKTGraphicsManager&) = delete;
    CKTGraphicsManager& operator=(const CKTGraphicsManager&) = delete;
    // Makes every resource that still remembers this manager forget it. The
    // back ends release their native objects first (ReleaseResources in
    // their own destructors: the destroy operations are theirs).
    virtual ~CKTGraphicsManager();

    // Release the native objects of a resource and detach it
    // (CKTGraphicsResource::AttachToManager with no manager).
    virtual void DestroyBrush(CKTBrush& brush) = 0;
    virtual void DestroyGeometry(CKTGeometry& geometry) = 0;
    virtual void DestroyImage(CKTImage& image) = 0;
    virtual void DestroyStrokeStyle(CKTStrokeStyle& strokeStyle) = 0;
    virtual void DestroyTextFormat(CKTTextFormat& textFormat) = 0;

    // Nothing for an unmanaged resource or one not listed.
    void UnregisterResource(CKTGraphicsResource* resource);
    // Destroys every listed resource. Works from a detached copy of the list,
    // so resources that unregister themselves or others meanwhile are safe;
    // a resource deleted during the walk is skipped.
    void ReleaseResources(BOOL detach);
    BOOL IsRegistered(const CKTGraphicsResource* resource) const;
    std::size_t GetResourceCount() const { return m_resources.size(); }

    CKTGraphicsManager* GetParentManager() const { return m_parent; }

    // Hit test on the flattened outline: each figure of three or more
    // points counts, open ones included; crossing parity over the figures.
    virtual BOOL IsPointInGeometry(const CKTGeometry& geometry, const CKTPoint& point);

protected:
    // Resources made through an off-screen manager register with the parent.
    void SetParentManager(CKTGraphicsManager* parent) { m_parent = parent; }

private:
    friend class CKTGraphicsResource;
    void RegisterResource(CKTGraphicsResource* resource);
    void AddRememberer(CKTGraphicsResource* resource);
    void RemoveRememberer(CKTGraphicsResource* resource);

    std::list<CKTGraphicsResource*> m_resources;
    std::unordered_set<CKTGraphicsResource*> m_rememberers;
    CKTGraphicsManager* m_parent = nullptr;
};
