// A function bound by name at run time, as its documented type: through the
// generic function pointer type, which any function pointer converts to and
// from without a warning about incompatible types.
#pragma once

#include <windows.h>

template <typename Function>
Function KTBoundFunction(FARPROC proc)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}
