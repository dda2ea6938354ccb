#include "toolkit/toolbars/KTMenuOptions.h"

#include "toolkit/toolbars/CmdUsageCount.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

BOOL g_recentlyUsedMenus = FALSE;
BOOL g_menuShadows = TRUE;
BOOL g_showAllCommands = FALSE;
BOOL g_showAllAfterDelay = TRUE;

}  // namespace

namespace KTMenuOptions {

BOOL IsRecentlyUsedMenus() { return g_recentlyUsedMenus; }
void SetRecentlyUsedMenus(BOOL on) { g_recentlyUsedMenus = on; }
BOOL IsMenuShadows() { return g_menuShadows; }
void SetMenuShadows(BOOL on) { g_menuShadows = on; }
BOOL IsShowAllAfterDelay() { return g_showAllAfterDelay; }
void SetShowAllAfterDelay(BOOL on) { g_showAllAfterDelay = on; }
BOOL IsShowAllCommands() { return g_showAllCommands; }
void SetShowAllCommands(BOOL on) { g_showAllCommands = on; }

BOOL IsFilteringRarelyUsed()
{
    return g_recentlyUsedMenus && !g_showAllCommands && CKTToolBar::UsageCounter().HasEnoughInformation();
}

}  // namespace KTMenuOptions
