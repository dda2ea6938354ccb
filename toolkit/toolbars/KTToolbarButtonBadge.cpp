// A toolbar button's badge: a counter the look draws, or an object of the
// owning frame that draws itself, in a corner of the button.
#include <afx.h>

#include <algorithm>

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTToolbarButton.h"

// Scales the default square badge to the window's DPI and keeps it only if it is strictly smaller
// than two thirds of the button on both axes. Otherwise the badge becomes a square on the shorter
// limit: a 24 by 21 button gives limits of 16 and 14, so a 16-pixel badge shrinks to 14. The clamp
// to zero keeps an inverted button rectangle from producing a negative side.
CSize CKTToolbarButton::LookBadgeSize(CSize buttonSize, HWND window)
{
    const CSize badge = globalUtils.ScaleSizeForWindow(CSize(kDefaultBadgeSide, kDefaultBadgeSide), window);
    const CSize limit(buttonSize.cx * 2 / 3, buttonSize.cy * 2 / 3);
    if (badge.cx < limit.cx && badge.cy < limit.cy) return badge;
    const int side = std::max(0, std::min(limit.cx, limit.cy));
    return CSize(side, side);
}

// A positive counter takes precedence, so the frame is asked only when there is none. A size of
// (0, 0) means no badge, while (-1, -1) from the frame's hook asks for the look's own size.
CSize CKTToolbarButton::GetBadgeSize() const
{
    const HWND window = m_pWndParent != nullptr ? m_pWndParent->GetSafeHwnd() : nullptr;
    const CKTCommandManager& commands = *TheCommandManager();
    if (commands.GetBadgeCounter(m_nID) > 0) return LookBadgeSize(m_rect.Size(), window);
    const ULONGLONG owner = commands.GetBadgeOwner(m_nID);
    CKTFrameWnd* frame = GetOwningFrame();
    if (owner == 0 || frame == nullptr) return CSize(0, 0);
    const CSize size = frame->GetBadgeSizeHook(m_nID, owner, *this);
    return size == CSize(-1, -1) ? LookBadgeSize(m_rect.Size(), window) : size;
}

CRect CKTToolbarButton::GetBadgeRect() const
{
    const CSize size = GetBadgeSize();
    // The empty rectangle is what makes DrawBadge return without drawing.
    if (size.cx <= 0 || size.cy <= 0) return CRect(0, 0, 0, 0);
    // With text below the image, the bottom of the button holds the label, so the badge moves to
    // the top right corner.
    const bool top = m_bTextBelow && m_bHorz;
    const int y = top ? m_rect.top : m_rect.bottom - size.cy;
    return CRect(CPoint(m_rect.right - size.cx, y), size);
}

void CKTToolbarButton::DrawBadge(CDC* dc)
{
    const CRect rect = GetBadgeRect();
    if (dc == nullptr || rect.IsRectEmpty()) return;
    const CKTCommandManager& commands = *TheCommandManager();
    const int counter = commands.GetBadgeCounter(m_nID);
    if (counter > 0) {
        CKTVisualManager::Current()->DrawBadge(dc, rect, counter, commands.GetBadgeColor(m_nID));
        return;
    }
    if (CKTFrameWnd* frame = GetOwningFrame()) frame->OnDrawBadge(dc, rect, *this, m_nID, commands.GetBadgeOwner(m_nID));
}
