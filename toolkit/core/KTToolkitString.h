// A string of the toolkit's own resource module, empty when the module has
// none with that id.
#pragma once

#include "platform/mfc/CString.h"

CString KTLoadToolkitString(UINT id);
