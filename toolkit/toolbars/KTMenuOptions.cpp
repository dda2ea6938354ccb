#include "toolkit/toolbars/KTMenuOptions.h"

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

void Reset()
{
    Animation() = kSystemAnimation;
    RecentlyUsedMenus() = TRUE;
    MenuShadows() = TRUE;
    ShowAllMenusAfterDelay() = TRUE;
}

}  // namespace KTMenuOptions
