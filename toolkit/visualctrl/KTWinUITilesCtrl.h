// The control window of one tile board: the board is its object (made
// with the control, deleted with it). Once the board has caption buttons
// the control asks for every key (dialog code 4), so Tab and the arrows
// reach the board.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/visualctrl/KTVisualCtrl.h"

class CKTWinUITiles;

class CKTWinUITilesCtrl : public CKTVisualCtrl {
    DECLARE_DYNCREATE(CKTWinUITilesCtrl)

public:
    CKTWinUITilesCtrl();

    CKTWinUITiles* GetTiles() const { return m_pTiles; }
    int GetVisualHostKind() const override { return kTileBoardHost; }

private:
    CKTWinUITiles* m_pTiles = nullptr;  // the control's object
};
