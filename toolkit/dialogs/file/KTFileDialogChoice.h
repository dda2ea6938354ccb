// Which file dialog a toolkit place opens, and running it.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/mfc/CString.h"

class CWnd;

// The toolkit's own file dialog serves when the application object is a
// toolkit application with its file-dialog option on; otherwise the platform's.
BOOL KTUsesToolkitFileDialog();

// What a caller asks of a file dialog.
struct KTFileDialogRequest {
    BOOL open = TRUE;
    LPCSTR defaultExtension = nullptr;
    LPCSTR fileName = nullptr;
    DWORD flags = 0;
    LPCSTR filter = nullptr;  // "description|pattern|...|"
    CWnd* parent = nullptr;
    LPCSTR initialFolder = nullptr;
};

// Runs the toolkit's dialog (toolkitDialog) or the platform's; the dialog's
// answer, with the chosen path after IDOK.
INT_PTR KTRunFileDialog(BOOL toolkitDialog, const KTFileDialogRequest& request, CString& path);
