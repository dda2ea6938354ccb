/*
 * Paints a group's caption text, lightened while pressed or highlighted, and adds the board's
 * focus rectangle when the caption is selected. The box behind the group is painted by the board,
 * before the tiles.
 */
#include "toolkit/diagrams/KTWinUITilesGroupCaption.h"

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/diagrams/KTWinUITiles.h"

IMPLEMENT_DYNCREATE(CKTWinUITilesGroupCaption, CKTWinUIBaseObject)

void CKTWinUITilesGroupCaption::OnDraw(CKTWinUITiles* board, CKTGraphicsManager* gm, BOOL pressed,
                                       BOOL highlighted)
{
    if (board == nullptr || gm == nullptr || m_rect.IsEmpty()) return;
    CKTColor color = TextColorOr(board->GetCaptionTextBrush().GetColor());
    if (pressed || highlighted) color.MakeLighter(0.1);
    gm->DrawText(m_strName, m_rect, board->GetGroupCaptionFormat(), CKTBrush(color));
    // The inset of one unit keeps the focus frame inside the clip that the board sets to m_rect.
    if (board->GetSelected() == this)
        board->DrawFocusRect(gm, CKTRect(m_rect.left + 1, m_rect.right - 1, m_rect.top + 1, m_rect.bottom - 1));
}
