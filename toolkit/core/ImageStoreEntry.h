// What the draw manager needs from the toolbar image store, built later: the
// AlphaBlend entry it binds from msimg32. Until the store exists this answers
// as it does on this platform (the entry bound); tests clear it to reach the
// copy fallback.
#pragma once

#include <windows.h>

typedef BOOL (*KTAlphaBlendProc)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);

KTAlphaBlendProc KTImageStoreAlphaBlend();
void KTSetImageStoreAlphaBlend(KTAlphaBlendProc proc);
