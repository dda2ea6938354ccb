// The toolkit's file dialog set to choose a folder.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/dialogs/file/KTFileDialogEx.h"

class CKTFolderPickerDialog : public CKTFileDialogEx {
    DECLARE_DYNAMIC(CKTFolderPickerDialog)

public:
    // The two values after the parent are kept for the callers' sake and not used.
    explicit CKTFolderPickerDialog(LPCSTR initialFolder = nullptr, DWORD flags = 0, CWnd* parent = nullptr,
                                   DWORD unused1 = 0, BOOL unused2 = TRUE,
                                   const CKTFileDialogExParams* params = nullptr, UINT templateId = 0);
};
