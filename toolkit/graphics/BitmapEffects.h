// Colour effects on bitmaps, in place, and bitmaps made from others.
//
// The effects take a transparent colour and, where they have one, an opaque
// flag. A 32-bit bitmap without the opaque flag is taken as premultiplied:
// pixels with alpha 0 are left alone, the transparent colour is not
// consulted, and every changed pixel is clamped to its alpha
// (ClampPixelToLevel). With the flag, or for 24 bits, pixels equal to the
// transparent colour are skipped. Bitmaps whose bits cannot be reached go
// pixel by pixel through a memory DC. Effects answer FALSE for a missing
// bitmap, an unreadable description or an unsupported depth, and then
// change nothing.
#pragma once

#include <windows.h>

// Three tables of 256 entries, blue, green, red: channel value v becomes table[v].
constexpr int kChannelTableBytes = 768;

BYTE* InitIdentityChannelTables(BYTE* tables);
// Recolours the tables towards the base colour's hue: grey 0 stays black,
// mid grey becomes the base's luminance, white stays white. Nothing for a
// strength of 0 or less; above 100 % counts as 100.
void BuildColorizeChannelTables(BYTE* tables, COLORREF base, int strengthPercent);

BOOL BitmapApplyChannelTables(HBITMAP bitmap, COLORREF transparent, BOOL opaque, const BYTE* tables, BOOL grey);
// Factors above 1 move towards white (2 = white), below towards black; negative changes nothing.
BOOL BitmapAdjustBrightness(HBITMAP bitmap, COLORREF transparent, BOOL opaque, double factor);
BOOL BitmapToGrayscale(HBITMAP bitmap, COLORREF transparent, BOOL opaque, double factor);
// FALSE when the bits cannot be reached.
BOOL BitmapInvertColors(HBITMAP bitmap, COLORREF transparent);
BOOL BitmapScaleLightness(HBITMAP bitmap, COLORREF transparent, double factor);

// Keeps a premultiplied pixel (blue, green, red, alpha) valid: no colour above alpha.
void ClampPixelToLevel(BYTE* pixel, BYTE alpha);

// A new bitmap turned a quarter, as seen on screen: clockwise with the flag,
// counter-clockwise without. The caller deletes it; null on failure.
HBITMAP RotateBitmap90(HBITMAP bitmap, BOOL clockwise);

// A new 32-bit bottom-up bitmap of the icon with premultiplied alpha (an
// icon without alpha takes it from its mask); null on failure.
HBITMAP IconToPremultipliedBitmap(HICON icon);
