/*
 * Builds the base file dialog with the initial folder as its third argument, then switches it to
 * folders once the base part exists.
 */
#include "toolkit/dialogs/file/KTFolderPickerDialog.h"

IMPLEMENT_DYNAMIC(CKTFolderPickerDialog, CKTFileDialogEx)

CKTFolderPickerDialog::CKTFolderPickerDialog(LPCSTR initialFolder, DWORD flags, CWnd* parent, DWORD unused1,
                                             BOOL unused2, const CKTFileDialogExParams* params, UINT templateId)
    : CKTFileDialogEx(TRUE, nullptr, initialFolder, flags, nullptr, parent, unused1, unused2, params, templateId)
{
    SetPickFolders();
}
