// The toolbar's buttons follow their commands' update handlers: on the
// frame's idle pass for every button, and for one button before and after
// it is clicked.
#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTUserToolsManager.h"
#include "toolkit/toolbars/OldToolCmdUI.h"

namespace {

// Commands the bar leaves alone: none, the system menu's and the
// framework's own from 0xFF00 up.
bool IsUpdated(const CKTToolbarButton& button)
{
    const UINT command = button.m_nID;
    return !button.IsSeparator() && command != 0 && command != 0xFFFFFFFFu && !(command >= 0xF000 && command <= 0xF1EF) &&
           command < 0xFF00;
}

}  // namespace

void CKTToolBar::UpdateButtonsCmdUI(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (target == nullptr) return;
    COldToolCmdUI state(*this);
    for (int index = 0; index < GetCount(); ++index) {
        const CKTToolbarButton* button = GetButton(index);
        if (!IsUpdated(*button)) continue;
        state.m_nIndexMax = UINT(GetCount());
        state.m_nIndex = UINT(index);
        state.m_nID = button->m_nID;
        state.DoUpdate(target, disableIfNoHandler && !IsUserToolCommand(button->m_nID));
    }
    UpdateDialogControls(target, disableIfNoHandler && m_bDisableIfNoHandler);
}

void CKTToolBar::UpdateButtonCmdUI(int index)
{
    const CKTToolbarButton* button = GetButton(index);
    CWnd* target = GetCommandTarget();
    if (button == nullptr || !IsUpdated(*button) || target == nullptr) return;
    const BOOL disableIfNoHandler = target->IsFrameWnd() && static_cast<CFrameWnd*>(target)->m_bAutoMenuEnable &&
                                    !IsUserToolCommand(button->m_nID);
    COldToolCmdUI state(*this);
    state.m_nIndexMax = UINT(GetCount());
    state.m_nIndex = UINT(index);
    state.m_nID = button->m_nID;
    state.DoUpdate(target, disableIfNoHandler);
}

void CKTToolBar::EnableAllButtons(BOOL customizing)
{
    m_iButtonCapture = m_iHighlighted = m_iSelected = -1;
    for (int index = 0; index < GetCount(); ++index) {
        CKTToolbarButton* button = GetButton(index);
        button->OnCancelMode();
        if (button->GetHwnd() != nullptr && (button->GetStyle() & CKTToolbarButton::kDisabled) == 0)
            button->EnableWindow(!customizing);
    }
}
