/*
 * Makes the tile board, then hands it to the base control as owner.
 */
#include "toolkit/visualctrl/KTWinUITilesCtrl.h"

#include "toolkit/diagrams/KTWinUITiles.h"

IMPLEMENT_DYNCREATE(CKTWinUITilesCtrl, CKTVisualCtrl)

CKTWinUITilesCtrl::CKTWinUITilesCtrl() : m_pTiles(new CKTWinUITiles)
{
    SetVisualObject(m_pTiles, TRUE);
}
