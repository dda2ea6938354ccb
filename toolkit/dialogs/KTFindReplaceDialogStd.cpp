/*
 * Creates the class library's find dialog with the flags PrepareCreate returns, so the base class
 * sees the adjusted set.
 */
#include "toolkit/dialogs/KTFindReplaceDialogStd.h"

IMPLEMENT_DYNAMIC(CKTFindReplaceDialogStd, CFindReplaceDialog)

BOOL CKTFindReplaceDialogStd::Create(BOOL findOnly, LPCSTR findText, LPCSTR replaceText, DWORD flags, CWnd* owner)
{
    flags = PrepareCreate(findOnly, findText, replaceText, flags, owner);
    return CFindReplaceDialog::Create(findOnly, findText, replaceText, flags, owner);
}
