// What the draw manager reads from the toolkit's global data before that
// object exists: the draw-on-glass flag (set while painting into a glass
// area, where drawings must write opaque alpha) and the bar edge colours.
// The seam answers as the global data does on this platform (glass off,
// the system's 3-D colours) and lets tests change both.
#pragma once

#include <windows.h>

BOOL KTDrawOnGlass();
void KTSetDrawOnGlass(BOOL onGlass);

struct KTBarEdgeColors {
    COLORREF highlight;
    COLORREF shadow;
    COLORREF light;
    COLORREF darkShadow;
};
KTBarEdgeColors KTGetBarEdgeColors();
void KTSetBarEdgeColors(const KTBarEdgeColors& colors);

// The button face colour, the key of toolbar bitmaps that name no key of their own.
COLORREF KTGetButtonFaceColor();

// The button highlight colour that disabled and faded images are blended toward.
COLORREF KTGetButtonHighlightColor();
