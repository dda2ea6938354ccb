// Recording DCs: an in-memory enhanced metafile. Drawing on the DC is drawn
// on its frame-sized surface and kept as a list of calls with their resolved
// arguments; the closed metafile plays them back onto any DC, scaled from
// its frame to the rectangle given. Included through Gdi.h.
#pragma once

#include "platform/base/Types.h"

MARLEVO_DECLARE_HANDLE(HENHMETAFILE);

// Only memory metafiles: a file name answers null. The frame is in .01 mm
// (null: the reference DC's size); the description is kept, not used.
HDC CreateEnhMetaFileA(HDC hdcRef, LPCSTR lpFilename, const RECT* lprc, LPCSTR lpDesc);
#define CreateEnhMetaFile CreateEnhMetaFileA
HENHMETAFILE CloseEnhMetaFile(HDC hdc);
BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE hmf, const RECT* lprect);
BOOL DeleteEnhMetaFile(HENHMETAFILE hmf);
