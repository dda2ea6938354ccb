/*
 * Chooses between the toolkit's file dialog and the platform's, and runs either one from the same
 * request. Both branches fill the dialog, run it modally and hand back its answer.
 */
#include "toolkit/dialogs/file/KTFileDialogChoice.h"

#include "platform/commdlg/CFileDialog.h"
#include "toolkit/dialogs/file/KTFileDialogEx.h"
#include "toolkit/frames/workspace/KTWinApp.h"

BOOL KTUsesToolkitFileDialog()
{
    const CKTWinApp* app = CKTWinApp::FromApp();
    return app != nullptr && app->UsesToolkitFileDialog();
}

INT_PTR KTRunFileDialog(BOOL toolkitDialog, const KTFileDialogRequest& request, CString& path)
{
    if (toolkitDialog) {
        CKTFileDialogEx dialog(request.open, request.defaultExtension, request.fileName, request.flags, request.filter,
                               request.parent, 0, TRUE, nullptr, 0);
        // Only the pointer is stored, so the caller's string must live until DoModal returns. A
        // null or empty folder leaves the dialog's own setting alone.
        if (request.initialFolder != nullptr && request.initialFolder[0] != '\0')
            dialog.m_ofn.lpstrInitialDir = request.initialFolder;
        const INT_PTR answer = dialog.DoModal();
        if (answer == IDOK) path = dialog.GetSelectedPath();
        return answer;
    }
    CFileDialog dialog(request.open, request.defaultExtension, request.fileName, request.flags, request.filter,
                       request.parent);
    if (request.initialFolder != nullptr && request.initialFolder[0] != '\0')
        dialog.m_ofn.lpstrInitialDir = request.initialFolder;
    const INT_PTR answer = dialog.DoModal();
    // On other answers the caller's path keeps its former value.
    if (answer == IDOK) path = dialog.GetPathName();
    return answer;
}
