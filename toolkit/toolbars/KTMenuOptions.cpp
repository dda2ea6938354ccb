/*
 * Keeps each popup menu option in a function-local static returned by reference, so that callers
 * read and write it through one accessor. Reset repeats the start values, and a changed default
 * must be changed in both places.
 */
#include "toolkit/toolbars/KTMenuOptions.h"

#include "toolkit/toolbars/CmdUsageCount.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace KTMenuOptions {

int& Animation()
{
    static int animation = kSystemAnimation;
    return animation;
}

BOOL& RecentlyUsedMenus()
{
    static BOOL on = TRUE;
    return on;
}

BOOL& MenuShadows()
{
    static BOOL on = TRUE;
    return on;
}

BOOL& ShowAllMenusAfterDelay()
{
    static BOOL on = TRUE;
    return on;
}

BOOL& ShowAllCommands()
{
    static BOOL on = FALSE;
    return on;
}

CString MenuItemText(const CString& label)
{
    if (!ShowAmpersands()) return label;
    CString text = label;
    // Existing pairs are parked as two control characters while single ampersands are doubled, so
    // "A&&B&C" becomes "A&&B&&C" and not "A&&&&B&&C".
    text.Replace("&&", "\x01\x01");
    text.Replace("&", "&&");
    text.Replace("\x01\x01", "&&");
    return text;
}

BOOL& ShowAmpersands()
{
    static BOOL on = FALSE;
    return on;
}

void Reset()
{
    Animation() = kSystemAnimation;
    RecentlyUsedMenus() = TRUE;
    MenuShadows() = TRUE;
    ShowAllMenusAfterDelay() = TRUE;
    ShowAllCommands() = FALSE;
    ShowAmpersands() = FALSE;
}

BOOL IsFilteringRarelyUsed()
{
    return RecentlyUsedMenus() && !ShowAllCommands() && CKTToolBar::UsageCounter().HasEnoughInformation();
}

}  // namespace KTMenuOptions
