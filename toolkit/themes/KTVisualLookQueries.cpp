/*
 * Forwards the questions of visual objects to whichever look is current. Each method fetches the
 * look anew and keeps nothing, so a change of look shows at the next call. The colour methods fill
 * the caller's variables only when they return true.
 */
#include "toolkit/themes/KTVisualLookQueries.h"

#include "platform/afxgdi/Dc.h"
#include "toolkit/controls/KTScrollBar.h"
#include "toolkit/themes/KTVisualManager.h"

bool CKTLookVisualQueries::DrawLookScrollBar(CDC& dc, const KTLookScrollBarParts& parts)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    if (look == nullptr) return false;
    CKTScrollBar bar;
    look->DrawScrollBarTrack(&dc, &bar, parts.bar, parts.horizontal, FALSE, FALSE, TRUE, FALSE);
    // A button counts as pressed only while it is also hot, so one held down with the mouse moved
    // off it is drawn at rest. The TRUE marks the first button.
    look->DrawScrollBarButton(&dc, &bar, parts.previous, parts.horizontal, parts.previousHot,
                              parts.previousHot && parts.previousPressed, TRUE, FALSE);
    look->DrawScrollBarButton(&dc, &bar, parts.next, parts.horizontal, parts.nextHot,
                              parts.nextHot && parts.nextPressed, FALSE, FALSE);
    // Unlike the buttons, the thumb stays pressed without being hot, as in a drag that leaves it.
    // It comes after the track, which would otherwise paint over it.
    look->DrawScrollBarThumb(&dc, &bar, parts.thumb, parts.horizontal, parts.thumbHot, parts.thumbPressed, FALSE);
    return true;
}

BOOL CKTLookVisualQueries::IsAutoHideScrollBar()
{
    CKTVisualManager* look = CKTVisualManager::Current();
    return look != nullptr && look->IsAutoHideScrollBar();
}

bool CKTLookVisualQueries::GetTilesColors(CKTTilesColors& colors)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    if (look == nullptr) return false;
    look->GetTilesColors(colors);
    return true;
}

bool CKTLookVisualQueries::GetTagCloudColors(COLORREF& text, COLORREF& window, COLORREF& highlighted)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    if (look == nullptr) return false;
    text = look->GetWindowTextColor();
    window = look->GetWindowColor();
    // A push button without a window, in its highlighted state.
    highlighted = look->GetButtonTextColor(nullptr, TRUE);
    return true;
}
