/*
 * Keeps both values in file-local variables, so code elsewhere reaches them only through these
 * getters and setters.
 */
#include "toolkit/graphics/KTDrawingSwitches.h"

namespace {

BOOL g_gdiDrawFlag = FALSE;
BOOL g_alignLinesToPixels = TRUE;

}  // namespace

BOOL KTGetGdiDrawFlag()
{
    return g_gdiDrawFlag;
}

void KTSetGdiDrawFlag(BOOL on)
{
    g_gdiDrawFlag = on;
}

BOOL KTGetAlignLinesToPixels()
{
    return g_alignLinesToPixels;
}

void KTSetAlignLinesToPixels(BOOL align)
{
    g_alignLinesToPixels = align;
}
