/*
 * Holds the one hook table, created with empty entries on first use.
 */
#include "toolkit/toolbars/KTToolbarFrameHooks.h"

KTToolbarFrameHooks& ToolbarFrameHooks()
{
    static KTToolbarFrameHooks hooks;
    return hooks;
}
