#include "platform/user/AppBar.h"

UINT_PTR SHAppBarMessage(DWORD, PAPPBARDATA)
{
    // No edge has an auto-hide bar, the task bar has no state bits set, and
    // no bar is registered: every question answers 0.
    return 0;
}
