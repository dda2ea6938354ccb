/*
 * Builds the command bar in a fixed order: the two text buttons, the menu button, then docking at
 * the frame's top. A bar, style menu or "Style" button that cannot be made ends CreateOn with
 * FALSE before anything is docked.
 */
#include "ui/frame/CommandToolBar.h"

#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxwin/CMenu.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

constexpr UINT kTopDockBar = AFX_IDW_DOCKBAR_TOP;

}  // namespace

void CCommandToolBar::AddTextButton(UINT command, const char* text)
{
    const int index = InsertButtonObject(new CKTToolbarButton(command, -1, text));
    if (index >= 0)
        SetButtonDisplayMode(index, text, TRUE, FALSE);
}

BOOL CCommandToolBar::CreateOn(CFrameWnd* frame)
{
    // A frame outside the toolkit is refused before the bar's window is made, since docking goes
    // through the toolkit frame.
    auto* toolkitFrame = CKTFrameWnd::FromWindow(frame);
    if (toolkitFrame == nullptr || !CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kBarId))
        return FALSE;
    SetWindowText("Commands");
    AddTextButton(kCommandStartProcessor, "Start Processor");
    AddTextButton(kCommandStopProcessor, "Stop Processor");
    CMenu styles;
    if (!styles.LoadMenu(kStyleMenu))
        return FALSE;
    auto* style = new CKTToolbarMenuButton(kStyleButtonCommand, ::GetSubMenu(styles.GetSafeHmenu(), 0), -1, "Style");
    const int index = InsertButtonObject(style);
    // A button the bar did not take still belongs to this method.
    if (index < 0) {
        delete style;
        return FALSE;
    }
    SetButtonDisplayMode(index, "Style", TRUE, FALSE);
    EnableDocking(CBRS_ALIGN_ANY);
    toolkitFrame->DockBarAt(this, kTopDockBar);
    return TRUE;
}
