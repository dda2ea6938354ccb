/*
 * Draws one square glyph of the board's navigation image, centred in the button and faded by
 * state, with pressed taking priority over highlighted. Layout must have set m_rect first, since
 * an empty one draws nothing.
 */
#include "toolkit/diagrams/KTWinUITilesNavigationButton.h"

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/diagrams/KTWinUITiles.h"

IMPLEMENT_DYNCREATE(CKTWinUITilesNavigationButton, CKTWinUITilesCaptionButton)

namespace {

constexpr double kPressedOpacity = 0.5;
constexpr double kHotOpacity = 0.8;

}  // namespace

void CKTWinUITilesNavigationButton::OnDraw(CKTWinUITiles* board, CKTGraphicsManager* gm, BOOL pressed,
                                           BOOL highlighted)
{
    if (board == nullptr || gm == nullptr || m_rect.IsEmpty()) return;
    const double opacity = pressed ? kPressedOpacity : highlighted ? kHotOpacity : 1.0;
    const CKTImage& strip = board->GetNavigationImage();
    const CKTLocalResource local;  // the strip is the toolkit's own resource
    // The strip's height serves as the side of each glyph. A strip 60 wide and 30 high gives g of
    // 30 and a source from 30 to 60; one 50 wide fails the test below.
    const double g = gm->GetImageSize(strip).cy;
    // The second glyph; a strip too short for it draws nothing.
    if (g > 0.0 && gm->GetImageSize(strip).cx >= 2.0 * g) {
        const CKTPoint centre = m_rect.CenterPoint();
        gm->DrawImage(strip, CKTPoint(centre.x - g / 2.0, centre.y - g / 2.0), CKTSize(g, g), opacity, 0,
                      CKTRect(g, 2.0 * g, 0.0, g));
    }
    if (board->GetSelected() == this)
        board->DrawFocusRect(gm, CKTRect(m_rect.left + 0.5, m_rect.right - 0.5, m_rect.top + 0.5, m_rect.bottom - 0.5));
}
