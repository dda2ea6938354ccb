/*
 * Ignores the frame passed in, so the pane's handlers decide the buttons' state.
 */
#include "ui/log/LogToolBar.h"

void CLogToolBar::OnUpdateCmdUI(CFrameWnd*, BOOL disableIfNoHandler)
{
    CWnd* target = GetOwner() != nullptr ? GetOwner() : GetParent();
    if (target != nullptr)
        UpdateButtonsCmdUI(target, disableIfNoHandler);
}
