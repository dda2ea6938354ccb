// The toolkit's own resource module: the strings, dialog templates, cursors,
// icons and images compiled from res/toolkit. Toolkit code loads them through
// the class library's resource lookup (AfxFindResourceHandle searches every
// module); this handle names the module directly, and asking for it is what
// links the module into a program.
#pragma once

#include <windows.h>

HINSTANCE KTGetResourceModule();
