// The anchors of a customisation page's controls in a resizable sheet.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <initializer_list>

class CKTPropertyPage;

struct KTPageAnchor {
    UINT id;
    int moveType;  // CKTStaticLayout's kNone, kHorizontal, kVertical, kBoth
    int sizeType;
    int moveRatioX = 100, moveRatioY = 100, sizeRatioX = 100, sizeRatioY = 100;
};

// Anchors the page's controls when the page has a layout. A control that
// cannot be anchored drops the page's layout, since half a layout would
// push the other controls over it; FALSE then, and without a layout.
BOOL KTAnchorPageControls(CKTPropertyPage& page, std::initializer_list<KTPageAnchor> anchors);
