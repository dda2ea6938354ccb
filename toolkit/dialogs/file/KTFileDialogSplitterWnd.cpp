/*
 * Sends KTM_CHANGE_CURRENT_FOLDER on to the splitter's parent and answers 0, parent or not; other
 * messages take the base class's path.
 */
#include "toolkit/dialogs/file/KTFileDialogSplitterWnd.h"

#include "toolkit/controls/KTControlMessages.h"

IMPLEMENT_DYNAMIC(CKTFileDialogSplitterWnd, CKTSplitterWnd)

LRESULT CKTFileDialogSplitterWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == KTM_CHANGE_CURRENT_FOLDER) {
        if (CWnd* parent = GetParent()) parent->SendMessage(message, wParam, lParam);
        return 0;
    }
    return CKTSplitterWnd::WindowProc(message, wParam, lParam);
}
