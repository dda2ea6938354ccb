/*
 * Keeps the flag file-local; the last value set is returned.
 */
#include "toolkit/graphics/KTGdiDrawFlag.h"

namespace {

BOOL g_gdiDrawFlag = FALSE;

}  // namespace

BOOL KTGetGdiDrawFlag()
{
    return g_gdiDrawFlag;
}

void KTSetGdiDrawFlag(BOOL on)
{
    g_gdiDrawFlag = on;
}
