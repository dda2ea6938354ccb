// The toolkit's own window classes: one class a base name, with double
// clicks, the arrow cursor and the button-face background, registered the
// first time it is asked for.
// Thread contract: user-interface thread only.
#pragma once

#include <windows.h>

// The class name made from the base name ("<base>:<instance>:<style>:
// <cursor>:<brush>" in hex); registers it when the system does not know it
// yet. A failed registration throws the resource exception.
LPCSTR RegisterToolkitWindowClass(LPCSTR baseName);
