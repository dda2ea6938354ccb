// The themed edit's browse actions: a dialog dropped down in a popup, the
// file dialog started from the text, the report of an illegal file name,
// and the focus for every other mode.
#include "toolkit/controls/KTEdit.h"

#include <algorithm>
#include <string>

#include "platform/base/Files.h"
#include "platform/controls/EditMessages.h"
#include "platform/res/Resource.h"
#include "platform/user/MessageBox.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/dialogs/KTThemedMessageBox.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/dialogs/file/KTFileDialogChoice.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"
#include "toolkit/toolbars/KTDlgPopupMenu.h"
#include "toolkit/toolbars/KTDowncast.h"

namespace {

constexpr UINT kIllegalFileNameString = 61696;  // "Incorrect filename."
constexpr const char* kIllegalFileChars = "*?<>|";

bool IsFolder(const CString& path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The folder and file name the file dialog starts with: an existing folder
// alone, else the text split at its last separator (either slash).
void SplitBrowsePath(const CString& text, CString& folder, CString& file)
{
    folder.Empty();
    file.Empty();
    if (!text.IsEmpty() && IsFolder(text)) {
        folder = text;
        return;
    }
    const int slash = std::max(text.ReverseFind('\\'), text.ReverseFind('/'));
    if (slash < 0) {
        file = text;
        return;
    }
    folder = text.Left(slash);
    file = text.Mid(slash + 1);
    if (folder.IsEmpty()) folder = text.Left(1);  // the root itself
}

std::basic_string<WCHAR> Wide(const CString& text)
{
    std::basic_string<WCHAR> wide(size_t(text.GetLength()) + 1, WCHAR(0));
    wide.resize(size_t(CKTGlobalUtils::CopyToWideBuffer(text, wide.data(), int(wide.size()))));
    return wide;
}

}  // namespace

namespace editbrowsefolder {
namespace {

// The folder browser of the shell services from the text (or the default
// folder); a chosen folder other than the text (case counts) becomes the text.
void BrowseEditFolder(CKTEdit& edit)
{
    CString text;
    edit.GetWindowText(text);
    const CString initial = text.IsEmpty() ? edit.m_strDefaultFolder : text;
    CString path;
    const LPCSTR title = edit.m_strFolderBrowseTitle.IsEmpty() ? nullptr : static_cast<LPCSTR>(edit.m_strFolderBrowseTitle);
    if (g_pShellItemHelper->BrowseForFolder(path, &edit, initial, title, edit.m_ulBrowseFolderFlags, nullptr,
                                            edit.m_nFolderDialogKind) &&
        path.Compare(text) != 0) {
        edit.SetWindowText(path);
        edit.SendMessage(EM_SETMODIFY, TRUE);
        edit.OnAfterUpdate();
    }
    edit.SetFocus();
}

}  // namespace
}  // namespace editbrowsefolder

void CKTEdit::OnBrowse()
{
    if (GetSafeHwnd() == nullptr) return;
    if (m_nBrowseMode == BrowseMode_PopupDialog) {
        if (m_pPopupDialog != nullptr) ClosePopupDialog();
        else OpenPopupDialog();
        return;
    }
    if (ClearSearchText()) return;
    if (m_nBrowseMode == BrowseMode_Calculator) {
        if (m_pCalcPopup != nullptr) m_pCalcPopup->SendMessage(WM_CLOSE);
        else OpenCalculator();
        return;
    }
    if (m_nBrowseMode == BrowseMode_File) {
        BrowseForFile();
        return;
    }
    if (m_nBrowseMode == BrowseMode_Folder && g_pShellItemHelper != nullptr) {
        editbrowsefolder::BrowseEditFolder(*this);
        return;
    }
    // Modes 1 and 6, and the folder mode without the shell services, give the edit the focus.
    SetFocus();
}

void CKTEdit::ClosePopupDialog()
{
    if (m_pPopupDialog != nullptr) {
        // Only the popup that hosts the dialog is closed, never another frame.
        CFrameWnd* frame = m_pPopupDialog->GetSafeHwnd() != nullptr ? m_pPopupDialog->GetParentFrame() : nullptr;
        if (DYNAMIC_DOWNCAST(CKTDlgPopupMenu, frame) != nullptr) frame->PostMessage(WM_CLOSE);
        m_pPopupDialog = nullptr;
    }
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CKTEdit::OpenPopupDialog()
{
    auto* popup = new CKTDlgPopupMenu(this, m_pPopupDialogClass, m_nPopupDialogTemplate);
    // The dialog's own size becomes the least size; any positive start does.
    if (m_bPopupResizable) popup->SetResizable(CSize(1, 1));
    popup->m_bRightAlign = m_bPopupRightAligned;
    if (CKTPopupMenu* other = CKTPopupMenu::ActivePopup(); other != nullptr) other->SendMessage(WM_CLOSE);
    OnPreparePopupDialog(popup->GetDialog());
    CRect window;
    GetWindowRect(window);
    const int x = m_bPopupRightAligned ? window.right : window.left - 1;
    if (!popup->CreatePopup(this, x, window.bottom, nullptr)) {
        // A popup that failed is not a window: nothing else deletes it.
        if (popup->GetSafeHwnd() == nullptr) delete popup;
        m_pPopupDialog = nullptr;
        return;
    }
    m_pPopupDialog = popup->GetDialog();
    RedrawFrame();
}

void CKTEdit::BrowseForFile()
{
    CString text;
    GetWindowText(text);
    if (text.FindOneOf(kIllegalFileChars) >= 0 && !OnIllegalFileName(text)) {
        SetFocus();
        return;
    }
    CString folder, file;
    SplitBrowsePath(text, folder, file);
    if (folder.IsEmpty()) folder = m_strDefaultFolder;
    KTFileDialogRequest request;
    request.open = m_bOpenFileDialog;
    request.defaultExtension = m_strDefExt.IsEmpty() ? nullptr : LPCSTR(m_strDefExt);
    request.fileName = file;
    request.flags = m_dwFileDialogFlags;
    request.filter = m_strFilter.IsEmpty() ? nullptr : LPCSTR(m_strFilter);
    request.parent = GetParent();
    request.initialFolder = folder;
    CString chosen;
    // Names differing only in case are other files here: only the same path changes nothing.
    if (KTRunFileDialog(m_bUseExtendedFileDialog, request, chosen) == IDOK && chosen.Compare(text) != 0) {
        SetWindowText(chosen);
        SetModify(TRUE);
        OnAfterUpdate();
    }
    if (CWnd* parent = GetParent(); parent != nullptr)
        parent->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if (GetSafeHwnd() != nullptr) SetFocus();
}

BOOL CKTEdit::OnIllegalFileName(CString& fileName)
{
    char message[256] = {};
    if (::LoadStringA(KTGetResourceModule(), kIllegalFileNameString, message, int(sizeof message)) <= 0)
        message[0] = '\0';
    const std::basic_string<WCHAR> title = Wide(message), text = Wide(fileName);
    if (ShowBalloonTip(title.c_str(), text.c_str(), TTI_ERROR)) return FALSE;
    CString boxText;
    boxText.Format("%s\r\n%s", LPCSTR(fileName), message);
    if (m_bVisualManagerStyle) ShowThemedMessageBoxForActive(boxText, MB_OK | MB_ICONEXCLAMATION);
    else AfxMessageBox(boxText, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}
