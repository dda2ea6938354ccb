// Animated page switching, the end of a transition and the wizard's Back and
// Next through transitions.
#include <afx.h>

#include <algorithm>
#include <vector>

#include "platform/controls/CommCtrl.h"
#include "toolkit/controls/KTControlsLayout.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"
#include "toolkit/dialogs/sheet/KTPropertySheet.h"

// Only templates given by number can match: a template's name string is a real pointer, which
// IS_INTRESOURCE rules out. If pages share a template the first one wins, and -1 makes
// WizardStepAnimated stay where it is.
int CKTPropertySheet::PageOfTemplate(LRESULT templateId) const
{
    for (int i = 0; i < GetPageCount(); ++i) {
        LPCSTR name = GetPage(i)->m_psp.pszTemplate;
        if (name != nullptr && IS_INTRESOURCE(name) && LRESULT(reinterpret_cast<UINT_PTR>(name)) == templateId) return i;
    }
    return -1;
}

void CKTPropertySheet::RemoveClipStyles()
{
    if (m_bClipChildren && m_impl.GetLayout() != nullptr) ModifyStyle(WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0);
}

// Keep the condition the same as in RemoveClipStyles, or a sheet could lose its clip styles for
// good.
void CKTPropertySheet::RestoreClipStyles()
{
    if (m_bClipChildren && m_impl.GetLayout() != nullptr) ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
}

BOOL CKTPropertySheet::SetActivePageAnimated(int index)
{
    CPropertyPage* active = GetActivePage();
    if (GetSafeHwnd() == nullptr || active == nullptr || active->GetSafeHwnd() == nullptr)
        return BOOL(SendMessage(PSM_SETCURSEL, WPARAM(index)));
    const BOOL animated = m_effect != kNone && IsThemedLook() && (!IsWizard() || IsWindowsAnimationAvailable());
    if (!animated) return BOOL(SendMessage(PSM_SETCURSEL, WPARAM(index)));
    // A second request during a run is refused: the freeze flags and m_nTargetPage describe one
    // transition only.
    if (IsTransitionRunning()) return FALSE;
    if (index < 0 || index >= GetPageCount()) return FALSE;
    const int current = GetActiveIndex();
    if (index == current) return TRUE;
    CWnd* navigation = GetNavigationControl();
    int offset = 0;
    if (navigation != nullptr) {
        CRect rect;
        navigation->GetWindowRect(rect);
        offset = rect.Width();
    }
    // Windows lets only one window at a time be locked by LockWindowUpdate; the other sheets are
    // frozen with WM_SETREDRAW. m_bTransitionLocked records which way was taken, since each has
    // its own undo.
    m_bTransitionLocked = IsMainWindow() && !IsChildSheet();
    if (m_bTransitionLocked) ::LockWindowUpdate(GetSafeHwnd());
    else SendMessage(WM_SETREDRAW, FALSE);
    m_bTransitionFrozen = TRUE;

    const int low = std::min(current, index);
    const int high = std::max(current, index);
    std::vector<int> indexes;
    // Slides take the pages in between as well, other effects just the two ends: from page 1 to
    // page 4 a slide uses 1, 2, 3, 4 and a zoom 1 and 4. The order is ascending in both
    // directions, so the direction is passed to StartTransition separately.
    for (int i = low; i <= high; ++i) {
        if (m_effect == kSlide || m_effect == kSlideVertical || i == low || i == high) indexes.push_back(i);
    }
    std::vector<HWND> windows;
    for (int i : indexes) {
        CPropertyPage* page = GetPage(i);
        // Selecting a page that has no window yet makes the sheet create it. With a layout, pages
        // that already have a window are selected too.
        if (page->GetSafeHwnd() == nullptr || m_impl.GetLayout() != nullptr) {
            const BOOL layoutFlag = m_bInLayout;
            if (m_wndList.GetSafeHwnd() != nullptr) m_bInLayout = TRUE;
            SendMessage(PSM_SETCURSEL, WPARAM(i));
            m_bInLayout = layoutFlag;
            if (IsWizard() && m_impl.GetLayout() != nullptr) OnFitWizardPage(0);
        }
        if (page->GetSafeHwnd() != nullptr) windows.push_back(page->GetSafeHwnd());
    }
    // The switches made for preparation leave the old page active again.
    if (GetActiveIndex() != current) {
        const BOOL layoutFlag = m_bInLayout;
        m_bInLayout = TRUE;
        SendMessage(PSM_SETCURSEL, WPARAM(current));
        m_bInLayout = layoutFlag;
    }
    if (GetActivePage()->GetSafeHwnd() != nullptr) GetActivePage()->ShowWindow(SW_HIDE);
    RemoveClipStyles();
    const CSize margins(m_effect == kZoom ? 0 : offset, 0);
    const BOOL started = StartTransition(GetSafeHwnd(), windows, IsBackwardTransition(current, index), margins, CSize(0, 0));
    // The old page is still the active one here. OnPageTransitionFinished makes the real switch
    // from m_nTargetPage, so TRUE means started, not switched.
    if (started) {
        if (m_wndTab.GetSafeHwnd() != nullptr) m_wndTab.RedrawWindow();
        m_nTargetPage = index;
        return TRUE;
    }
    // No transition runs, so the clip styles, the freeze and the hidden page are all undone here
    // before a plain switch.
    RestoreClipStyles();
    if (m_bTransitionLocked) ::LockWindowUpdate(nullptr);
    else SendMessage(WM_SETREDRAW, TRUE);
    m_bTransitionFrozen = FALSE;
    m_bTransitionLocked = FALSE;
    if (GetActivePage()->GetSafeHwnd() != nullptr) GetActivePage()->ShowWindow(SW_SHOWNA);
    const BOOL switched = BOOL(SendMessage(PSM_SETCURSEL, WPARAM(index)));
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return switched;
}

void CKTPropertySheet::OnPageTransitionFinished()
{
    // A sheet whose window is gone hears nothing more.
    if (GetSafeHwnd() == nullptr || !::IsWindow(GetSafeHwnd())) return;
    const BOOL frozen = m_bTransitionFrozen;
    if (m_bTransitionLocked) ::LockWindowUpdate(nullptr);
    else if (frozen) SendMessage(WM_SETREDRAW, TRUE);
    m_bTransitionFrozen = FALSE;
    m_bTransitionLocked = FALSE;
    if (m_nTargetPage >= 0) {
        // Taken and cleared before the switch, so a nested call during PSM_SETCURSEL finds no
        // target and cannot switch again.
        const int target = m_nTargetPage;
        m_nTargetPage = -1;
        const BOOL visible = IsWindowVisible();
        // WM_SETREDRAW with TRUE also marks a window as visible, so a hidden sheet must be left
        // out of this pair.
        if (visible) SendMessage(WM_SETREDRAW, FALSE);
        // A refused switch leaves the old page active, and the navigation has to show that page
        // again.
        if (!SendMessage(PSM_SETCURSEL, WPARAM(target))) SyncNavigationToActivePage();
        if (visible) SendMessage(WM_SETREDRAW, TRUE);
    }
    if (CPropertyPage* active = GetActivePage(); active != nullptr && active->GetSafeHwnd() != nullptr) {
        if (!active->IsWindowVisible()) active->ShowWindow(SW_SHOWNA);
        if (frozen) active->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    RestoreClipStyles();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    if (m_wndTab.GetSafeHwnd() != nullptr) m_wndTab.RedrawWindow();
    else if (m_wndTree.GetSafeHwnd() != nullptr) m_wndTree.RedrawWindow();
    else if (m_wndList.GetSafeHwnd() != nullptr) m_wndList.RedrawWindow();
    else if (m_wndOutlookBar.GetSafeHwnd() != nullptr)
        m_wndOutlookBar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    if (m_impl.GetLayout() != nullptr) {
        if (IsWizard()) {
            PostMessage(UM_SHEET_FIT_WIZARD_PAGE);
        } else if (IsChildSheet()) {
            CRect window;
            GetWindowRect(window);
            PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(window.Width(), window.Height()));
        }
    }
}

void CKTPropertySheet::WizardStepAnimated(BOOL next)
{
    CPropertyPage* active = GetActivePage();
    if (active == nullptr || active->GetSafeHwnd() == nullptr) return;
    const LRESULT answer = next ? active->OnWizardNext() : active->OnWizardBack();
    int target = -1;
    // An answer of 0 means the neighbouring page, a positive one is a template id, and a negative
    // one stays put. Back on page 0 gives -1 and so does nothing.
    if (answer == 0) target = GetActiveIndex() + (next ? 1 : -1);
    else if (answer > 0) target = PageOfTemplate(answer);
    if (target >= 0) SetActivePageAnimated(target);
}
