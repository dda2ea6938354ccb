/*
 * Runs the caption buttons of a floating frame that holds a tasks pane. SetCaptionButtons builds
 * the set, UpdatePaneButtons copies the pane's page and history state onto the three extra
 * buttons, and each non-client paint refreshes that state before drawing. Clicks come in through
 * RunCaptionButton, which passes them to the pane or to the base frame.
 */
#include "toolkit/panes/KTTaskPaneMiniFrameWnd.h"

#include "platform/afxwin/AfxMsg.h"
#include "toolkit/controls/KTCaptionMenuButton.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/panes/KTTasksPane.h"

IMPLEMENT_SERIAL(CKTTaskPaneMiniFrameWnd, CKTMiniFrameWnd, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CKTTaskPaneMiniFrameWnd, CKTMiniFrameWnd)
    ON_WM_NCPAINT()
END_MESSAGE_MAP()

namespace {

constexpr int kFrameBorder = 3;
constexpr DWORD kPaneButtonBits = 0x70;

}  // namespace

// Null when the frame holds no bar or a bar of another kind, so callers must check.
CKTTasksPane* CKTTaskPaneMiniFrameWnd::HeldPane() const { return dynamic_cast<CKTTasksPane*>(GetControlBar()); }

// Rebuilds the whole button set. The order of the calls below fixes the order of m_buttons, with
// the pane's three buttons last whatever the bits say.
void CKTTaskPaneMiniFrameWnd::SetCaptionButtons(DWORD bits)
{
    DeleteCaptionButtons();
    CKTDockManager* manager = GetDockManager();
    // Without a dock manager that allows it, a floating pane gets no maximize button.
    if (manager == nullptr || !manager->m_bFloatingPanesMaximize) bits &= ~kMiniFrameMaximize;
    CKTBaseControlBar* bar = GetControlBar();
    if ((bits & kMiniFrameClose) != 0 && bar != nullptr && bar->CanBeClosed()) AddCaptionButton(kCaptionCloseFrame);
    if ((bits & kMiniFrameMaximize) != 0) AddCaptionButton(kCaptionMaximize);
    if ((bits & kMiniFramePin) != 0) AddCaptionButton(kCaptionPin);
    if ((bits & kMiniFramePinAlt) != 0) AddCaptionButton(kCaptionMenu);
    for (UINT hit : {kBackButton, kForwardButton}) {
        auto* button = new CKTCaptionButton(hit, TRUE, this);
        button->m_bIsMiniFrameButton = TRUE;
        m_buttons.push_back(button);
    }
    CKTCaptionMenuButton* pages = CKTTasksPane::MakePagesCaptionButton(this);
    pages->m_bIsMiniFrameButton = TRUE;
    m_buttons.push_back(pages);
    m_dwCaptionButtons = bits | kPaneButtonBits;
    // The old buttons are gone, so no hit code may stay hot or pressed.
    m_nHotButton = m_nPressedButton = 0;
    // Visibility has to be known before the buttons are arranged, and their places before the
    // tooltips are rebuilt.
    UpdatePaneButtons();
    ArrangeCaptionButtons();
    RebuildTooltips(TRUE);
    if (GetSafeHwnd() != nullptr) SendMessage(WM_NCPAINT);
}

void CKTTaskPaneMiniFrameWnd::GetBorderSize(CRect& rect) const
{
    rect.SetRect(kFrameBorder, kFrameBorder, kFrameBorder, kFrameBorder);
}

// Back needs an earlier history entry and Forward a later one: with three entries, index 1 enables
// both, while a single entry disables both. Without a tasks pane the buttons keep their state.
void CKTTaskPaneMiniFrameWnd::UpdatePaneButtons()
{
    CKTTasksPane* pane = HeldPane();
    if (pane == nullptr) return;
    const BOOL hide = pane->GetPagesCount() <= 1 || pane->IsNavigationToolbarShown() || pane->IsTabWindowShown();
    const int last = pane->GetHistoryCount() - 1;
    for (CKTCaptionButton* button : m_buttons) {
        const UINT hit = button->GetHit();
        if (hit != kBackButton && hit != kForwardButton && hit != kPagesButton) continue;
        button->m_bHidden = hide;
        if (hit == kBackButton) button->m_bEnabled = pane->GetHistoryIndex() > 0;
        if (hit == kForwardButton) button->m_bEnabled = pane->GetHistoryIndex() < last;
    }
}

void CKTTaskPaneMiniFrameWnd::OnNcPaint()
{
    // Remembers whether the pane buttons were hidden, so the caption is arranged again only when
    // that changes and not on every paint.
    const BOOL hiddenBefore = FindButton(kBackButton) != nullptr && FindButton(kBackButton)->m_bHidden;
    UpdatePaneButtons();
    if (FindButton(kBackButton) != nullptr && FindButton(kBackButton)->m_bHidden != hiddenBefore)
        ArrangeCaptionButtons();
    UpdateTooltipRects();
    CKTMiniFrameWnd::OnNcPaint();
}

// Drawn as in an inactive frame, so their own enabled states show.
void CKTTaskPaneMiniFrameWnd::DrawCaptionButtons(CDC* dc)
{
    for (CKTCaptionButton* button : m_buttons) {
        // A pinned pin button is drawn in state 0, and everything else in state 1.
        const int state = button->GetHit() == kCaptionPin && m_bPinned ? 0 : 1;
        button->Draw(dc, FALSE, TRUE, state, FALSE);
        button->m_clrForeground = COLORREF(-1);
    }
}

void CKTTaskPaneMiniFrameWnd::TrackCaptionButtons(CPoint screenPoint)
{
    // While the pages menu is open the hot button is frozen, so moving over the caption does not
    // change it.
    if (!m_bMenuOpen) CKTMiniFrameWnd::TrackCaptionButtons(screenPoint);
}

void CKTTaskPaneMiniFrameWnd::ResetCaptionButtons()
{
    if (!m_bMenuOpen) CKTMiniFrameWnd::ResetCaptionButtons();
}

// Without a tasks pane each click goes to the base frame. The pane's three buttons are handled
// here and the rest passed on.
void CKTTaskPaneMiniFrameWnd::RunCaptionButton(UINT hit)
{
    CKTTasksPane* pane = HeldPane();
    if (pane == nullptr) {
        CKTMiniFrameWnd::RunCaptionButton(hit);
        return;
    }
    switch (hit) {
    case kBackButton: pane->OnPressBackButton(); break;
    case kForwardButton: pane->OnPressForwardButton(); break;
    case kPagesButton:
        // Holds TrackCaptionButtons and ResetCaptionButtons still for as long as the pane's menu
        // call runs.
        m_bMenuOpen = TRUE;
        pane->OnPressOtherButton(dynamic_cast<CKTCaptionMenuButton*>(FindButton(kPagesButton)), this);
        m_bMenuOpen = FALSE;
        break;
    default: CKTMiniFrameWnd::RunCaptionButton(hit); break;
    }
    // The command may have closed the frame, so the window is tested before it is repainted.
    if (::IsWindow(GetSafeHwnd())) SendMessage(WM_NCPAINT);
}

CString CKTTaskPaneMiniFrameWnd::GetButtonTooltip(const CKTCaptionButton& button) const
{
    switch (button.GetHit()) {
    case kBackButton: return "Back";
    case kForwardButton: return "Forward";
    case kPagesButton: return "Other Tasks Pane";
    default: return CKTMiniFrameWnd::GetButtonTooltip(button);
    }
}
