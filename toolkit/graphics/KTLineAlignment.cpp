/*
 * Keeps the switch file-local, starting as TRUE; the last value set wins.
 */
#include "toolkit/graphics/KTLineAlignment.h"

namespace {

BOOL g_alignLinesToPixels = TRUE;

}  // namespace

BOOL KTGetAlignLinesToPixels()
{
    return g_alignLinesToPixels;
}

void KTSetAlignLinesToPixels(BOOL align)
{
    g_alignLinesToPixels = align;
}
