// The tile board's back button: 34 x 34 at the head of the caption bar,
// drawn with the second glyph of the navigation strip.
#pragma once

#include "toolkit/diagrams/KTWinUITilesCaptionButton.h"

class CKTWinUITilesNavigationButton : public CKTWinUITilesCaptionButton {
    DECLARE_DYNCREATE(CKTWinUITilesNavigationButton)

public:
    static constexpr double kSide = 34.0;

    void OnDraw(CKTWinUITiles* board, CKTGraphicsManager* gm, BOOL pressed, BOOL highlighted) override;
    CKTSize GetSize(CKTGraphicsManager*) override { return CKTSize(kSide, kSide); }
    BOOL IsRightAligned() const override { return FALSE; }
};
