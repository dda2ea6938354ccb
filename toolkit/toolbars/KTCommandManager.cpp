/*
 * A set of maps keyed by command id, in three groups: toolbar images, menu image settings and
 * badges. A missing key has a meaning of its own, which the getters turn into -1, 0 or the default
 * colour through LookupOr. The registry holds only the menu settings, and Cleanup spares the
 * badges, which last until RemoveBadge or the destructor. TheCommandManager gives out the shared
 * instance.
 */
#include "toolkit/toolbars/KTCommandManager.h"

#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspace.h"

namespace {

constexpr const char* kKeyFormat = "%sRUDCommandManager";
constexpr const char* kWithoutImagesValue = "CommandsWithoutImages";
constexpr const char* kMenuUserImagesValue = "MenuUserImages";

// Windows menus use 0 for separators and UINT(-1) for items that open a sub-menu, so neither value
// identifies a command.
BOOL IsRealCommand(UINT command) { return command != 0 && command != 0xFFFFFFFFu; }

// The fallback is returned explicitly, so the result does not depend on what a failed Lookup
// leaves in value.
template <class Map, class Value>
Value LookupOr(const Map& map, UINT command, Value fallback)
{
    Value value = fallback;
    return map.Lookup(command, value) ? value : fallback;
}

void RemoveFromList(CList<UINT, UINT>& list, UINT command)
{
    // The search starts again from the head because the removed position is no longer valid;
    // looping also takes out duplicates.
    for (POSITION at = list.Find(command); at != nullptr; at = list.Find(command)) list.RemoveAt(at);
}

}  // namespace

CKTCommandManager::~CKTCommandManager()
{
    Cleanup();
    m_badgeCounters.RemoveAll();
    m_badgeColors.RemoveAll();
    m_badgeOwners.RemoveAll();
}

int CKTCommandManager::GetCmdImage(UINT command, BOOL userImage) const
{
    return LookupOr(userImage ? m_userImages : m_standardImages, command, -1);
}

void CKTCommandManager::SetCmdImage(UINT command, int image, BOOL userImage)
{
    if (!IsRealCommand(command)) return;
    // Keeps a command's image in one map at a time. If command 100 has user image 3, setting
    // standard image 7 does nothing until ClearUserCmdImage(100) has run. Within the same map a
    // new index replaces the old one. A stored -1 counts as no image.
    if (GetCmdImage(command, !userImage) != -1) return;
    (userImage ? m_userImages : m_standardImages)[command] = image;
}

void CKTCommandManager::ClearUserCmdImage(UINT command) { m_userImages.RemoveKey(command); }

BOOL CKTCommandManager::IsMenuItemWithoutImage(UINT command) const
{
    return m_commandsWithoutImages.Find(command) != nullptr;
}

int CKTCommandManager::GetMenuUserImage(UINT command) const { return LookupOr(m_menuUserImages, command, -1); }

void CKTCommandManager::EnableMenuItemImage(UINT command, BOOL enable, int userImage)
{
    // Enabling with the default index of -1 clears both settings, which puts the command back to
    // having no menu entry of its own here.
    if (enable) {
        RemoveFromList(m_commandsWithoutImages, command);
        if (userImage >= 0)
            m_menuUserImages[command] = userImage;
        else
            m_menuUserImages.RemoveKey(command);
        return;
    }
    m_menuUserImages.RemoveKey(command);
    if (!IsMenuItemWithoutImage(command)) m_commandsWithoutImages.AddTail(command);
}

int CKTCommandManager::GetBadgeCounter(UINT command) const { return LookupOr(m_badgeCounters, command, 0); }

DWORD CKTCommandManager::GetBadgeColor(UINT command) const
{
    return LookupOr(m_badgeColors, command, kDefaultBadgeColor);
}

ULONGLONG CKTCommandManager::GetBadgeOwner(UINT command) const
{
    // The template takes its value type from the fallback; a plain 0 would make it int, which does
    // not fit the map's ULONGLONG.
    return LookupOr(m_badgeOwners, command, ULONGLONG{0});
}

void CKTCommandManager::SetBadge(UINT command, int counter, DWORD color, ULONGLONG owner)
{
    // A counter of 0 is stored as well, so HasBadgeEntry answers TRUE after any SetBadge until
    // RemoveBadge.
    m_badgeCounters[command] = counter;
    m_badgeColors[command] = color;
    // An owner of 0 is kept as a missing key, which GetBadgeOwner reads back as 0.
    if (owner != 0)
        m_badgeOwners[command] = owner;
    else
        m_badgeOwners.RemoveKey(command);
}

void CKTCommandManager::RemoveBadge(UINT command)
{
    m_badgeCounters.RemoveKey(command);
    m_badgeColors.RemoveKey(command);
    m_badgeOwners.RemoveKey(command);
}

BOOL CKTCommandManager::HasBadgeEntry(UINT command) const
{
    int counter = 0;
    ULONGLONG owner = 0;
    return m_badgeCounters.Lookup(command, counter) || m_badgeOwners.Lookup(command, owner);
}

CString CKTCommandManager::KeyPath(LPCSTR profile)
{
    CString key;
    key.Format(kKeyFormat, MakeRegistryPath(kSection, profile).GetString());
    return key;
}

BOOL CKTCommandManager::RestoreState(LPCSTR profile)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    if (!registry.Open(KeyPath(profile))) return FALSE;
    // From here the settings in memory are being replaced and are not put back on failure. If the
    // list does not read, the menu user images still keep their earlier content.
    m_commandsWithoutImages.RemoveAll();
    if (!registry.Read(kWithoutImagesValue, m_commandsWithoutImages)) return FALSE;
    m_menuUserImages.RemoveAll();
    return registry.Read(kMenuUserImagesValue, m_menuUserImages);
}

BOOL CKTCommandManager::StoreState(LPCSTR profile)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    if (!registry.CreateKey(KeyPath(profile))) return FALSE;
    // The first result is kept aside so that the second value is written even when the first write
    // fails; TRUE needs both.
    const BOOL listWritten = registry.Write(kWithoutImagesValue, m_commandsWithoutImages);
    return registry.Write(kMenuUserImagesValue, m_menuUserImages) && listWritten;
}

void CKTCommandManager::Cleanup()
{
    m_standardImages.RemoveAll();
    m_userImages.RemoveAll();
    m_commandsWithoutImages.RemoveAll();
    m_menuUserImages.RemoveAll();
}

CKTCommandManager* TheCommandManager()
{
    // Made at the first call and destroyed at process exit, so the pointer is never null.
    static CKTCommandManager manager;
    return &manager;
}

int CommandImageIndex(UINT command, BOOL userImage) { return TheCommandManager()->GetCmdImage(command, userImage); }

void CommandManagerCleanup(CKTCommandManager* manager)
{
    if (manager != nullptr) manager->Cleanup();
}
