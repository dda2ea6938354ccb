// Menus and accelerator tables from compiled templates: the standard menu
// template (version 0) and the extended one (version 1), and accelerator
// resources (8-byte entries, the last one flagged 0x80).
#pragma once

#include "platform/base/Types.h"

// A menu bar whose popups are built from the template; null (last error
// ERROR_INVALID_DATA) for a template that ends early, nests too deeply or
// has an unknown version.
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
// The template is trusted to be whole (it carries no size).
HMENU LoadMenuIndirectA(const void* menuTemplate);
HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);

#define LoadMenu LoadMenuA
#define LoadMenuIndirect LoadMenuIndirectA
#define LoadAccelerators LoadAcceleratorsA
