/*
 * Checks the links between a graphics manager and its resources: a resource points back to its
 * manager, and the manager lists its resources in a registry. The tests attach a TestResource
 * through RecordingManager::Create, then destroy, release, move or delete one side and look at
 * what the other side still knows. The two links are separate, because an unmanaged or released
 * resource keeps its back pointer without being in the registry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTGraphicsResource.h"

namespace {

class RecordingManager : public RecordingGraphicsManager {
public:
    void Create(CKTGraphicsResource& resource) { AttachNative(resource); }
};

class OffscreenManager : public RecordingManager {
public:
    explicit OffscreenManager(CKTGraphicsManager& parent) { MakeChildOf(parent); }
};

class TestResource : public CKTGraphicsResource {
public:
    // Destroy has to be called from here: once the base destructor runs, a virtual call no longer
    // reaches this override, and the manager would be left with a pointer to a dead resource.
    ~TestResource() override { Destroy(TRUE); }
    void Destroy(BOOL unregister) override
    {
        CKTGraphicsManager* const manager = GetManager();
        // Without a manager there is nothing to detach, so a second Destroy does nothing and does
        // not run the callback again.
        if (manager == nullptr) return;
        if (unregister) manager->UnregisterResource(this);
        // With unregister set, the callback runs after this resource has left the registry but
        // before its native object goes, so a test can change the registry in the middle of a
        // release.
        if (onDestroy) onDestroy();
        static_cast<RecordingGraphicsManager*>(manager)->DestroyNative(*this, "Test");
    }
    std::function<void()> onDestroy;
};

TEST(KTGraphicsManager, AttachRegistersAndDestroyDetaches)
{
    RecordingManager manager;
    TestResource resource;
    EXPECT_TRUE(resource.IsEmpty());
    manager.Create(resource);
    EXPECT_FALSE(resource.IsEmpty());
    EXPECT_EQ(resource.GetManager(), &manager);
    EXPECT_TRUE(manager.IsRegistered(&resource));
    manager.Create(resource);
    EXPECT_EQ(manager.GetResourceCount(), 1u) << "registered once";
    resource.Destroy(TRUE);
    EXPECT_EQ(resource.GetManager(), nullptr);
    EXPECT_TRUE(resource.IsEmpty());
    EXPECT_EQ(manager.GetResourceCount(), 0u);
}

TEST(KTGraphicsManager, UnmanagedResourceIsNeverRegistered)
{
    RecordingManager manager;
    TestResource resource;
    resource.SetUnmanaged(TRUE);
    manager.Create(resource);
    EXPECT_EQ(resource.GetManager(), &manager);
    EXPECT_EQ(manager.GetResourceCount(), 0u);
}

TEST(KTGraphicsManager, ReleaseBackEndKeepsManagerButLeavesRegistry)
{
    RecordingManager manager;
    TestResource resource;
    manager.Create(resource);
    resource.ReleaseBackEnd();
    EXPECT_TRUE(resource.IsEmpty());
    EXPECT_EQ(resource.GetManager(), &manager) << "released: the manager is remembered";
    EXPECT_FALSE(manager.IsRegistered(&resource));
}

TEST(KTGraphicsManager, AttachingElsewhereLeavesTheOldRegistry)
{
    RecordingManager first, second;
    TestResource resource;
    first.Create(resource);
    second.Create(resource);
    EXPECT_FALSE(first.IsRegistered(&resource));
    EXPECT_TRUE(second.IsRegistered(&resource));
}

TEST(KTGraphicsManager, OffscreenManagerRegistersWithItsParent)
{
    RecordingManager parent;
    OffscreenManager offscreen(parent);
    TestResource resource;
    offscreen.Create(resource);
    EXPECT_EQ(resource.GetManager(), &parent);
    EXPECT_TRUE(parent.IsRegistered(&resource));
    EXPECT_EQ(offscreen.GetResourceCount(), 0u);
}

TEST(KTGraphicsManager, DestroyedManagerIsForgottenByLinkedAndReleasedResources)
{
    TestResource linked, released, unmanaged;
    unmanaged.SetUnmanaged(TRUE);
    {
        RecordingManager manager;
        manager.Create(linked);
        manager.Create(released);
        manager.Create(unmanaged);
        // This takes the resource out of the registry, so a manager that cleared only its
        // registered resources on destruction would leave a dangling back pointer here.
        released.ReleaseBackEnd();
    }
    // Under ASan any call into the dead manager would be a use after free.
    for (TestResource* resource : {&linked, &released, &unmanaged}) {
        EXPECT_EQ(resource->GetManager(), nullptr);
        EXPECT_TRUE(resource->IsEmpty());
        resource->ReleaseBackEnd();
        resource->Destroy(TRUE);
    }
    RecordingManager next;
    next.Create(linked);
    EXPECT_TRUE(next.IsRegistered(&linked)) << "resources live on with the next manager";
}

TEST(KTGraphicsManager, DeletedResourceLeavesTheManager)
{
    RecordingManager manager;
    {
        TestResource resource;
        manager.Create(resource);
        resource.ReleaseBackEnd();
        TestResource registered;
        manager.Create(registered);
    }
    EXPECT_EQ(manager.GetResourceCount(), 0u);
    // Both resources are dead by now, so a pointer left in the registry would be followed here.
    manager.ReleaseResources(TRUE);
}

TEST(KTGraphicsManager, ReleaseResourcesSurvivesResourcesThatUnregisterOthers)
{
    for (BOOL detach : {FALSE, TRUE}) {
        RecordingManager manager;
        auto a = std::make_unique<TestResource>();
        auto b = std::make_unique<TestResource>();
        auto c = std::make_unique<TestResource>();
        manager.Create(*a);
        manager.Create(*b);
        manager.Create(*c);
        // The first resource takes the second out of the registry and
        // deletes the third while the manager walks its list.
        a->onDestroy = [&] {
            // Here b leaves the registry but stays allocated, while c is freed outright, so a list
            // of pointers saved before the walk would hold one stale and one dangling entry.
            b->Destroy(TRUE);
            c.reset();
        };
        manager.ReleaseResources(detach);
        EXPECT_EQ(manager.GetResourceCount(), 0u);
        EXPECT_TRUE(a->IsEmpty());
        EXPECT_TRUE(b->IsEmpty());
        // A null manager also makes Destroy return early in a's destructor. The callback must not
        // run then, because b and c, which it captures by reference, are destroyed before a.
        EXPECT_EQ(a->GetManager(), nullptr);
    }
}

}  // namespace
