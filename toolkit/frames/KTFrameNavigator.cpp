// The frame's side of the windows navigator: the switch and its commands,
// opening the popup over the owner frame on Ctrl+Tab, and closing it.
#include <afx.h>

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/frames/KTFrameForwarding.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTWindowsNavigator.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"

// Keeps the navigator switch with its two command ids and, when asked, shows the navigator popup
// centred over a frame. The popup's window handle marks it as open: opening stores it in the owner
// frame's implementation as well as in the one that was asked, and a later request that finds a
// live window there creates nothing.
void CKTFrameImpl::EnableWindowsNavigator(BOOL enable, UINT nextCommand, UINT previousCommand)
{
    m_bNavigatorEnabled = enable;
    m_nNavigatorNextCommand = nextCommand;
    m_nNavigatorPreviousCommand = previousCommand;
}

void CKTFrameImpl::CopyWindowsNavigatorSettings(const CKTFrameImpl& other)
{
    EnableWindowsNavigator(other.m_bNavigatorEnabled, other.m_nNavigatorNextCommand, other.m_nNavigatorPreviousCommand);
}

BOOL CKTFrameImpl::OpenWindowsNavigator(BOOL backwards)
{
    if (IsPrintPreviewMode()) return FALSE;
    CFrameWnd* owner = m_pFrame;
    // An embedded frame borrows the main window's top-level frame, so the direction and the handle
    // go to that frame's implementation.
    if (m_bEmbedded) {
        CWnd* main = AfxGetMainWnd();
        owner = main != nullptr ? main->GetTopLevelFrame() : nullptr;
    }
    CKTFrameImpl* ownerImpl = owner != nullptr ? KTFrameImplOf(owner) : nullptr;
    if (owner == nullptr || ownerImpl == nullptr || owner->GetSafeHwnd() == nullptr) return FALSE;
    if (IsMenuBarFocused()) owner->SetFocus();
    // An open navigator counts as success and keeps the direction it was opened with.
    if (::IsWindow(ownerImpl->m_hNavigatorWnd)) return TRUE;

    ownerImpl->m_bNavigatorBackwards = backwards;
    auto* popup = new CKTPopupWindow;
    popup->SetAnimationType(CKTPopupWindow::kAnimationNone);
    popup->SetTransparency(255);
    popup->SetAutoCloseTime(0);
    // The caption carries the highlighted item's label and icon; no buttons.
    popup->SetSmallCaption(FALSE);
    popup->SetCloseButton(FALSE);
    popup->SetPinButton(FALSE);
    if (!popup->CreateFromResource(owner, CKTWindowsNavigator::kTemplateId, nullptr, CKTPopupWindow::kCentredPosition,
                                   RUNTIME_CLASS(CKTWindowsNavigator), ownerImpl)) {
        delete popup;
        return FALSE;
    }
    ownerImpl->m_hNavigatorWnd = popup->GetSafeHwnd();
    m_hNavigatorWnd = ownerImpl->m_hNavigatorWnd;
    return TRUE;
}

BOOL CKTFrameImpl::OpenWindowsNavigatorForCommand(UINT command)
{
    if (!m_bNavigatorEnabled || m_nNavigatorNextCommand == 0 || m_nNavigatorPreviousCommand == 0) return FALSE;
    if (command != m_nNavigatorNextCommand && command != m_nNavigatorPreviousCommand) return FALSE;
    // The result is dropped: one of the two commands counts as handled even when no popup could
    // open, as in print preview.
    OpenWindowsNavigator(command == m_nNavigatorPreviousCommand);
    return TRUE;
}

void CKTFrameImpl::DestroyNavigator()
{
    // The member is cleared first, so code that runs during the destruction finds no navigator
    // here.
    const HWND navigator = std::exchange(m_hNavigatorWnd, nullptr);
    if (navigator != nullptr && ::IsWindow(navigator)) ::DestroyWindow(navigator);
}
