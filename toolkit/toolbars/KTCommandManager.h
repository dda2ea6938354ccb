// The process-wide register of command images: which image of the
// toolbars' shared standard and user image sets belongs to a command, which
// commands show no image in menus, which user image a menu shows for a
// command, and the badge maps that buttons read. Buttons record their images
// here as they are made; the workspace loads and saves the two menu
// settings with its state.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/mfc/List.h"
#include "platform/mfc/Map.h"

class CKTCommandManager {
public:
    // The registry section that holds the state.
    static constexpr const char* kSection = "RUDToolBars";
    static constexpr DWORD kDefaultBadgeColor = 0xFF000000;

    CKTCommandManager() = default;
    virtual ~CKTCommandManager();
    CKTCommandManager(const CKTCommandManager&) = delete;
    CKTCommandManager& operator=(const CKTCommandManager&) = delete;

    // The image index in the user or the standard map; -1 without an entry.
    int GetCmdImage(UINT command, BOOL userImage) const;
    // Ids 0 and 0xFFFFFFFF are ignored, and so is a command that already has
    // an image in the other map.
    void SetCmdImage(UINT command, int image, BOOL userImage);
    void ClearUserCmdImage(UINT command);

    BOOL IsMenuItemWithoutImage(UINT command) const;
    // The menu's user image for the command; -1 without one.
    int GetMenuUserImage(UINT command) const;
    // Enabling takes the command off the no-image list and sets its menu
    // user image (a negative index removes it); disabling removes the menu
    // user image and lists the command once among those without image.
    void EnableMenuItemImage(UINT command, BOOL enable, int userImage = -1);

    // Badge lookups: 0 without a counter, kDefaultBadgeColor without a
    // colour, 0 without an owner.
    int GetBadgeCounter(UINT command) const;
    DWORD GetBadgeColor(UINT command) const;
    ULONGLONG GetBadgeOwner(UINT command) const;
    void SetBadge(UINT command, int counter, DWORD color = kDefaultBadgeColor, ULONGLONG owner = 0);
    void RemoveBadge(UINT command);
    // Whether the command has a badge counter or a badge owner.
    BOOL HasBadgeEntry(UINT command) const;

    // "<section path>RUDCommandManager": "CommandsWithoutImages" and
    // "MenuUserImages". Restoring answers TRUE only when both values read;
    // a missing key changes nothing.
    BOOL RestoreState(LPCSTR profile);
    BOOL StoreState(LPCSTR profile);
    // Empties the image maps, the no-image list and the menu user images.
    void Cleanup();

    const CList<UINT, UINT>& CommandsWithoutImages() const { return m_commandsWithoutImages; }

private:
    static CString KeyPath(LPCSTR profile);

    CMap<UINT, UINT, int, int> m_standardImages{10};
    CMap<UINT, UINT, int, int> m_userImages{10};
    CList<UINT, UINT> m_commandsWithoutImages{10};
    CMap<UINT, UINT, int, int> m_menuUserImages{10};
    CMap<UINT, UINT, int, int> m_badgeCounters{10};
    CMap<UINT, UINT, DWORD, DWORD> m_badgeColors{10};
    CMap<UINT, UINT, ULONGLONG, ULONGLONG> m_badgeOwners{10};
};

CKTCommandManager* TheCommandManager();
// GetCmdImage of the process-wide manager.
int CommandImageIndex(UINT command, BOOL userImage);
void CommandManagerCleanup(CKTCommandManager* manager);
