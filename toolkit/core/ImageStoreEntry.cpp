#include "toolkit/core/ImageStoreEntry.h"

namespace {
// Written once at start-up or by tests; read by painting on the UI thread.
KTAlphaBlendProc g_alphaBlend = &::AlphaBlend;
BOOL g_legacyPlatformB = FALSE;
}  // namespace

KTAlphaBlendProc KTImageStoreAlphaBlend()
{
    return g_alphaBlend;
}

void KTSetImageStoreAlphaBlend(KTAlphaBlendProc proc)
{
    g_alphaBlend = proc;
}

BOOL KTLegacyPlatformB()
{
    return g_legacyPlatformB;
}

void KTSetLegacyPlatformB(BOOL legacy)
{
    g_legacyPlatformB = legacy;
}
