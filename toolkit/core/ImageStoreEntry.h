// What the draw manager needs from neighbours built later: the AlphaBlend
// entry the toolbar image store binds from msimg32, and the global data's
// legacy-platform flag. Until those exist they answer as they do on this
// platform (the entry bound, the flag clear); tests switch them to reach the
// copy fallbacks.
#pragma once

#include <windows.h>

typedef BOOL (*KTAlphaBlendProc)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);

KTAlphaBlendProc KTImageStoreAlphaBlend();
void KTSetImageStoreAlphaBlend(KTAlphaBlendProc proc);
BOOL KTLegacyPlatformB();
void KTSetLegacyPlatformB(BOOL legacy);
