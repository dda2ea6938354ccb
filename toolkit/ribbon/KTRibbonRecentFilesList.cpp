/*
 * Builds the recent files as a column of elements: a caption, the pinned files, then those recent
 * files that aren't listed yet. UpdateAfterLayout fills the list only while it holds no elements
 * and then stacks them, while GetRegularSize measures just what is there. Clicks from the keyboard
 * find their entry through the ampersand that EntryCaption put into its text.
 */
#include "toolkit/ribbon/KTRibbonRecentFilesList.h"

#include <windows.h>

#include <algorithm>

#include "platform/afxwin/CWinApp.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/ribbon/KTRecentFileLabel.h"
#include "toolkit/toolbars/KTKeyboardManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonRecentFilesList, CKTRibbonButtonsGroup)

namespace {

// The first recent file's command; the n-th file's is this + n.
constexpr UINT kFirstRecentFileCommand = 57616;
// The entries start this far below the list's top.
constexpr int kListTopGap = 2;
constexpr int kPathBuffer = 260;

CString CurrentFolderWithBackslash()
{
    char buffer[kPathBuffer + 1] = {};
    const DWORD length = ::GetCurrentDirectoryA(kPathBuffer, buffer);
    // A result above the buffer size is the length a longer path would need, and the buffer then
    // holds no folder. The empty string returned makes FillList show pinned paths in full.
    if (length == 0 || length > kPathBuffer) return CString();
    CString folder(buffer);
    folder += '\\';
    return folder;
}

}  // namespace

CKTRibbonRecentFilesList::CKTRibbonRecentFilesList(LPCSTR label, BOOL showPins) : m_bShowPins(showPins)
{
    m_strText = label != nullptr ? label : "";
}

CString CKTRibbonRecentFilesList::EntryCaption(int n, const CString& path)
{
    CString caption;
    if (n < 9)
        caption.Format("&%d %s", n + 1, static_cast<LPCSTR>(path));
    else if (n == 9)
        caption.Format("1&0 %s", static_cast<LPCSTR>(path));
    else
        caption = path;
    return caption;
}

void CKTRibbonRecentFilesList::FillList()
{
    RemoveAll();
    AddElement(new CKTRecentFileLabel(m_strText));
    const CString folder = CurrentFolderWithBackslash();
    // One count runs through pinned and recent entries, so with two pinned files the first recent
    // one gets the number 3. It advances only when an entry is made, so skipped files leave no
    // gap.
    int n = 0;
    CKTWorkspace* workspace = CurrentWorkspace();
    if (workspace != nullptr && m_bShowPins) {
        const CStringArray& pinned = workspace->GetPinnedList(TRUE);
        for (INT_PTR i = 0; i < pinned.GetSize(); ++i) {
            const CString& path = pinned[i];
            CString shown = path;
            if (!folder.IsEmpty() && path.Left(folder.GetLength()) == folder) shown = path.Mid(folder.GetLength());
            AddElement(new CKTRecentFileButton(CKTRecentFileButton::kPinnedFileId, EntryCaption(n++, shown), path,
                                               TRUE, TRUE));
        }
    }
    if (AfxGetApp() == nullptr || workspace == nullptr) return;
    for (int index = 0; index < workspace->GetRecentFileCount(); ++index) {
        CString name;
        // The folder without its closing backslash.
        const int folderLength = std::max(0, folder.GetLength() - 1);
        if (!workspace->GetRecentFileDisplayName(name, index, folder, folderLength, TRUE) || name.IsEmpty())
            continue;
        const CString path = workspace->GetRecentFilePath(index);
        BOOL shown = FALSE;
        // Compared without regard to case with the elements made so far, which keeps a pinned file
        // from coming up again as a recent one.
        for (const CKTBaseRibbonElement* item : m_items)
            if (item->m_strToolTip.CompareNoCase(path) == 0) shown = TRUE;
        if (shown) continue;
        // The command follows the index in the workspace's list, not the place shown: index 2
        // gives 57618 even if index 1 was skipped.
        AddElement(new CKTRecentFileButton(kFirstRecentFileCommand + UINT(index), EntryCaption(n++, name), path,
                                           m_bShowPins, FALSE));
    }
}

CSize CKTRibbonRecentFilesList::GetRegularSize(CDC* dc)
{
    int width = kWidth;
    const double scale = globalUtils.GetDpiScaleForWindow(GetHostHwnd());
    // At a scale of 1.5 the width of 300 becomes 450.
    if (scale != 1.0) width = int(width * scale);
    int height = kListTopGap * 2;
    for (CKTBaseRibbonElement* item : m_items) {
        item->OnCalcTextSize(dc);
        height += item->GetSize(dc).cy;
    }
    return CSize(width, height);
}

void CKTRibbonRecentFilesList::UpdateAfterLayout(CDC* dc)
{
    if (m_items.empty()) FillList();
    int y = m_rect.top + kListTopGap;
    for (CKTBaseRibbonElement* item : m_items) {
        item->SetParentMenuBar(m_pParentMenuBar);
        item->OnCalcTextSize(dc);
        const int height = item->GetSize(dc).cy;
        item->SetRect(CRect(m_rect.left + 1, y, m_rect.right - 1, y + height));
        item->UpdateAfterLayout(dc);
        y += height;
    }
}

void CKTRibbonRecentFilesList::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTRibbonButtonsGroup::CopyFrom(other);
    if (const auto* list = dynamic_cast<const CKTRibbonRecentFilesList*>(&other)) m_bShowPins = list->m_bShowPins;
}

void CKTRibbonRecentFilesList::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    for (CKTBaseRibbonElement* item : m_items) item->OnDraw(dc);
}

BOOL CKTRibbonRecentFilesList::OnMnemonic(UINT character)
{
    const UINT wanted = CKTKeyboardManager::KeyToUpperChar(character);
    for (CKTBaseRibbonElement* item : m_items) {
        auto* button = dynamic_cast<CKTRibbonButton*>(item);
        if (button == nullptr || button->IsDisabled()) continue;
        const CString& text = button->GetText();
        const int amp = text.Find('&');
        // An ampersand at the very end has no character after it and counts as no mnemonic.
        if (amp < 0 || amp + 1 >= text.GetLength()) continue;
        // The cast to BYTE keeps a character above 127 from being sign-extended to a huge UINT
        // that could never match.
        if (CKTKeyboardManager::KeyToUpperChar(UINT(BYTE(text[amp + 1]))) != wanted) continue;
        button->OnClick(button->GetRect().TopLeft());
        return TRUE;
    }
    return FALSE;
}
