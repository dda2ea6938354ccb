#include "toolkit/core/ToolkitResources.h"

// Defined by the source the resource compiler generates for res/toolkit.
HINSTANCE MarlevoResources_toolkit();

HINSTANCE KTGetResourceModule() { return MarlevoResources_toolkit(); }
