#include "toolkit/core/ImageStoreEntry.h"

namespace {
// Written once at start-up or by tests; read by painting on the UI thread.
KTAlphaBlendProc g_alphaBlend = &::AlphaBlend;
}  // namespace

KTAlphaBlendProc KTImageStoreAlphaBlend()
{
    return g_alphaBlend;
}

void KTSetImageStoreAlphaBlend(KTAlphaBlendProc proc)
{
    g_alphaBlend = proc;
}
