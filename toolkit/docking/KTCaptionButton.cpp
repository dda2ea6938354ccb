/*
 * Sizes caption buttons, picks their glyphs and has the current visual manager paint them. The
 * owner sets position and state flags; LookState packs these with rectangle and glyph for the
 * manager. CaptionButtonAt asks the same GetRect, so a button is hit where it is painted. A hidden
 * button is neither painted nor hit.
 */
#include "toolkit/docking/KTCaptionButton.h"

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr int kGlyphCell = 9;  // the menu glyphs' cell at 96 DPI
constexpr int kMargin = 4;

HWND OwnerWindow(CWnd* owner) { return owner != nullptr ? owner->GetSafeHwnd() : nullptr; }

}  // namespace

CKTCaptionButton::CKTCaptionButton(CWnd* owner) : m_pOwner(owner) {}

CKTCaptionButton::CKTCaptionButton(UINT hitCode, BOOL leftAligned, CWnd* owner)
    : m_bLeftAlign(leftAligned), m_nHit(hitCode), m_pOwner(owner)
{
}

CSize CKTCaptionButton::CalcSize(CWnd* owner)
{
    const HWND window = OwnerWindow(owner);
    const int glyph = globalUtils.ScaleIntForWindow(kGlyphCell, window);
    const int margin = globalUtils.ScaleIntForWindow(kMargin, window);
    const CSize extra = CKTVisualManager::Current()->GetCaptionButtonExtraSize();
    // At 96 DPI with no extra size this is 9 + 2 * 4 = 17 pixels each way. Glyph and margin are
    // scaled separately, so rounding applies to each.
    return CSize(glyph + extra.cx + 2 * margin, glyph + extra.cy + 2 * margin);
}

void CKTCaptionButton::GetRect(CRect& rect) const
{
    // A hidden button keeps its position but takes no room, so an owner adding up widths needs no
    // special case.
    const CSize size = m_bHidden ? CSize(0, 0) : CalcSize(m_pOwner);
    rect = CRect(m_position, size);
}

int CKTCaptionButton::GetIconId(BOOL pressedLook, int stateValue) const
{
    switch (m_nHit) {
    case kCaptionMenu:
        // LookState passes FALSE for pressedLook, so a menu button painted through it gets 13 or
        // 7, not these two.
        if (pressedLook) return stateValue != 0 ? 9 : 1;
        return stateValue != 0 ? 13 : 7;
    case kCaptionPin: return stateValue != 0 ? 15 : 16;
    case kCaptionClose:
    case kCaptionCloseFrame: return 5;
    case 23: return 27;
    case 24: return 28;
    case kCaptionMiniFrameMenu: return 13;
    case 26: return 6;
    case 27: return 4;
    case kScrollUp: return 24;
    case kScrollDown: return 13;
    case kScrollLeft: return 17;
    case kScrollRight: return 14;
    default: return -1;
    }
}

CKTLookCaptionButtonState CKTCaptionButton::LookState(int stateValue) const
{
    CKTLookCaptionButtonState state;
    GetRect(state.rect);
    state.pushed = m_bPushed;
    state.highlighted = m_bFocused;
    state.dropped = m_bDroppedDown;
    state.glyphColor = m_clrForeground;
    state.glyph = GetIconId(FALSE, stateValue);
    state.owner = m_pOwner;
    return state;
}

// The look paints the button: its face by state and the button's own glyph.
void CKTCaptionButton::Draw(CDC* dc, BOOL active, BOOL, int stateValue, BOOL disabled)
{
    if (m_bHidden || dc == nullptr) return;
    // Either the caller or the button's own flag is enough to disable it.
    CKTVisualManager::Current()->DrawCaptionButton(dc, LookState(stateValue), active, disabled || !m_bEnabled, -1);
}

CKTFrameCaptionButton::CKTFrameCaptionButton(UINT hitCode, CWnd* owner) : CKTCaptionButton(owner)
{
    // The base constructor used here leaves the hit code at 0, so it is set afterwards.
    m_nHit = hitCode;
}

void CKTDockingBarScrollButton::Draw(CDC* dc, BOOL, BOOL, int stateValue, BOOL)
{
    // An empty rectangle means the owner has given the button no place.
    if (m_bHidden || m_rect.IsRectEmpty() || dc == nullptr) return;
    CKTVisualManager::Current()->DrawDockingBarScrollButton(dc, LookState(stateValue));
}

CKTCaptionButton* CaptionButtonAt(const std::vector<CKTCaptionButton*>& buttons, const CRect& window,
                                  CPoint screenPoint)
{
    for (CKTCaptionButton* button : buttons) {
        if (button->m_bHidden) continue;
        CRect rect;
        button->GetRect(rect);
        // Window coordinates become screen ones: with the window at (100, 50), a button at (180,
        // 4) is tested from (280, 54). If buttons overlap, the first in the list wins.
        rect.OffsetRect(window.TopLeft());
        if (rect.PtInRect(screenPoint)) return button;
    }
    return nullptr;
}
