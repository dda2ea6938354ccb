// What smart docking's markers look like: the central group's size and
// margin, the colour key, custom images (and their re-tinting), the central
// background and frame colours, and whether markers blend per pixel. One
// object for the process; the marker style follows from it, the docking
// mode's smart theme and the look.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

struct CKTSmartDockingParams {
    static constexpr COLORREF kNone = static_cast<COLORREF>(-1);
    // Image kinds, the index into the custom image ids.
    enum Kind { kLeft = 0, kRight, kTop, kBottom, kCentre, kKinds };

    CSize centralGroupSize{-1, -1};  // -1: 93 x 93 at the window's DPI
    int markerExtraSize = 0;         // added to each marker's region, right and bottom
    int centralGroupMargin = -1;     // inset of the diamond; -1: 5 at the window's DPI
    COLORREF transparent = RGB(255, 0, 255);
    COLORREF toneFrom = kNone, toneTo = kNone;            // re-tints custom images
    COLORREF toneFromHot = kNone, toneToHot = kNone;      // and custom highlighted ones
    UINT customImages[kKinds] = {};
    UINT customHotImages[kKinds] = {};
    UINT centralBackgroundImage = 0;
    COLORREF centralBackground = kNone, centralFrame = kNone;  // kNone: the look's
    BOOL useSystemColour = FALSE;  // the place marker in the highlight colour
    BOOL alphaMarkers = FALSE;     // per-pixel alpha even in style 1
    BOOL scaleWithDpi = FALSE;     // extra size and margin scaled to the DPI

    static CKTSmartDockingParams& Get();
    // Back to the defaults (tests, and an application that changes its mind).
    static void Reset();

    // 0 with custom images; else the docking mode's smart theme, else the
    // look's (1 in every look here).
    int MarkerStyle() const;
    // Markers blend per pixel (styles 2 to 4, or asked for).
    BOOL IsAlphaMode(int style) const { return style >= 2 || alphaMarkers; }
    // The resource id of a kind's default image in a style (0 for none).
    static UINT DefaultImageId(int style, int kind, BOOL highlighted);
    static UINT DefaultBackgroundId(int style);
};
