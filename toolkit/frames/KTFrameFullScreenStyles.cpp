// The styles full-screen mode takes from a frame and gives back, and what
// the frame's own caption remembers of them meanwhile.
#include <afx.h>

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/frames/KTFrameImpl.h"

namespace {

// Bits of the which argument of SetFullScreenStyles. They may be combined, so 3 takes both groups.
constexpr int kTakeCaption = 1;
constexpr int kTakeBorder = 2;

}  // namespace

// Taking adds to the record in m_dwRemovedStyles and restoring empties it, so a second restore in
// a row does nothing. With both bits set, a frame with WS_CAPTION, WS_SYSMENU and WS_THICKFRAME
// records 0x00CC0000, and restoring sets those bits again.
void CKTFrameImpl::SetFullScreenStyles(BOOL restore, int which)
{
    if (m_pFrame == nullptr || !::IsWindow(m_pFrame->GetSafeHwnd())) return;
    if (restore) {
        if (m_dwRemovedStyles == 0) return;
        m_bStylesRemoved = TRUE;
        const DWORD removed = m_dwRemovedStyles;
        m_dwRemovedStyles = 0;
        m_pFrame->ModifyStyle(0, removed, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
        return;
    }
    const DWORD style = m_pFrame->GetStyle();
    DWORD take = 0;
    if ((which & kTakeBorder) != 0) {
        // The toolkit's caption had taken WS_BORDER already: it counts as there.
        if ((style & WS_BORDER) != 0 || m_bHadBorder) take |= WS_BORDER;
        take |= style & WS_THICKFRAME;
    }
    if ((which & kTakeCaption) != 0) {
        if ((style & WS_CAPTION) == WS_CAPTION || m_bHadCaption) take |= WS_CAPTION;
        take |= style & WS_SYSMENU;
    }
    if (take == 0) return;
    // Set before ModifyStyle, which sends WM_STYLECHANGING before it returns: OnStyleChanging
    // ignores a change while this flag is off.
    m_bStylesRemoved = TRUE;
    m_dwRemovedStyles |= take;
    m_pFrame->ModifyStyle(take, 0, SWP_FRAMECHANGED);
}

BOOL CKTFrameImpl::OnStyleChanging(int kind, STYLESTRUCT* styles)
{
    // A style change made while the look is being applied, or on a frame with a standard menu,
    // leaves the remembered caption and border as they are.
    if (kind != GWL_STYLE || styles == nullptr || !m_bStylesRemoved || m_bApplyingLook || m_bHasStandardMenu)
        return FALSE;
    if ((m_pFrame->GetStyle() & WS_CHILD) != 0) return FALSE;
    const BOOL hadCaption = (styles->styleNew & WS_CAPTION) != 0;
    const BOOL hadBorder = (styles->styleNew & WS_BORDER) != 0;
    const BOOL changed = hadCaption != m_bHadCaption || hadBorder != m_bHadBorder;
    m_bHadCaption = hadCaption;
    m_bHadBorder = hadBorder;
    return changed;
}
