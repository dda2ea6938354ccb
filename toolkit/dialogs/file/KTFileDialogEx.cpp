/*
 * Hosts the file pane in a dialog and carries the OPENFILENAMEA record between caller and pane.
 * The constructor copies the pane's record out for the caller to fill, OnInitDialog copies it back
 * before the pane's window is created, and OnOK copies the results out once the pane has resolved
 * the choice. Changes made to m_ofn after initialisation therefore do not reach the pane.
 */
#include "toolkit/dialogs/file/KTFileDialogEx.h"

#include <algorithm>

#include "platform/afxwin/CWinApp.h"
#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/dialogs/file/KTFileDialogIds.h"

IMPLEMENT_DYNAMIC(CKTFileDialogEx, CKTDialog)

CKTFileDialogEx::CKTFileDialogEx(BOOL openFileDialog, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags,
                                 LPCSTR filter, CWnd* parent, DWORD, BOOL, const CKTFileDialogExParams* params,
                                 UINT templateId)
    : CKTDialog(templateId != 0 ? templateId : kTemplateId, parent),
      m_wndPane(openFileDialog, defaultExtension, fileName, flags, filter, this, params)
{
    if (templateId == 0) SetUseToolkitResources(TRUE);
    EnableThemedLook(TRUE, TRUE);
    EnableLayout(TRUE, nullptr, TRUE);
    m_impl.m_bPlacementPersistence = TRUE;
    m_ofn = m_wndPane.m_ofn;
}

CKTFileDialogEx::~CKTFileDialogEx()
{
    // Done here while the pane member is still whole; members are destroyed after this body.
    if (m_wndPane.GetSafeHwnd() != nullptr) m_wndPane.DestroyWindow();
}

// Later sources win: the template's texts, then the folder or save strings, then the record's
// title, then the caller's parameters. A save dialog with lpstrTitle "Export" is titled "Export"
// but keeps the save string on its button.
void CKTFileDialogEx::SetTitles()
{
    CString title, button;
    GetWindowText(title);
    if (CWnd* ok = GetDlgItem(IDOK)) ok->GetWindowText(button);
    if (m_wndPane.IsPickingFolders()) {
        title = button = KTLoadToolkitString(KTFileDialogIds::kSelectFolder);
    } else if (!m_wndPane.IsOpenDialog()) {
        title = KTLoadToolkitString(KTFileDialogIds::kSaveAs);
        button = KTLoadToolkitString(KTFileDialogIds::kSave);
    }
    if (m_ofn.lpstrTitle != nullptr && m_ofn.lpstrTitle[0] != '\0') title = m_ofn.lpstrTitle;
    if (!m_wndPane.m_params.m_strTitle.IsEmpty()) title = m_wndPane.m_params.m_strTitle;
    if (!m_wndPane.m_params.m_strOKText.IsEmpty()) button = m_wndPane.m_params.m_strOKText;
    SetWindowText(title);
    FitOKButton(button);
}

void CKTFileDialogEx::FitOKButton(const CString& text)
{
    CWnd* ok = GetDlgItem(IDOK);
    if (ok == nullptr || text.IsEmpty()) return;
    CClientDC dc(ok);
    CFont* previous = dc.SelectObject(ok->GetFont());
    const int textWidth = dc.GetTextExtent(text).cx;
    // The old font goes back in before the device context is released.
    dc.SelectObject(previous);
    CRect rect;
    ok->GetWindowRect(rect);
    ScreenToClient(rect);
    const int wanted = textWidth + KTGetGlobalUtils().ScaleIntForWindow(kButtonTextPadding, GetSafeHwnd());
    if (wanted > rect.Width()) {
        // The button grows to the left, its right edge fixed. At 96 DPI an 80 pixel text wants
        // 110; a 75 wide button at 300 moves to 265. The left edge stops at 0, even if the text
        // then has less room.
        rect.left = std::max(0L, long(rect.left - (wanted - rect.Width())));
        ok->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ok->SetWindowText(text);
}

BOOL CKTFileDialogEx::OnInitDialog()
{
    CKTDialog::OnInitDialog();
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetSafeHwnd() != nullptr) {
        BOOL created = FALSE;
        if (HICON icon = KTGetGlobalUtils().GetWindowIcon(main->GetSafeHwnd(), created, TRUE))
            SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    m_wndPane.m_ofn = m_ofn;
    m_wndPane.AdoptCallerRecord();
    CWnd* pane = SubstituteDlgControl(this, GetPlaceholderId(), GetPlaceholderId(), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                      FALSE, nullptr, m_wndPane);
    if (pane == nullptr || !m_wndPane.IsSetUp()) {
        // a pane without its controls would resolve names on missing windows
        EndDialog(IDCANCEL);
        return FALSE;
    }
    SetTitles();
    // With a layout of another kind no anchors are added here.
    if (auto* layout = dynamic_cast<CKTStaticLayout*>(m_impl.GetLayout())) {
        layout->AddAnchor(m_wndPane.GetSafeHwnd(), CKTStaticLayout::kNone, CKTStaticLayout::kBoth);
        for (int id : {IDOK, IDCANCEL})
            if (CWnd* button = GetDlgItem(id)) layout->AddAnchor(button->GetSafeHwnd(), CKTStaticLayout::kBoth, CKTStaticLayout::kNone);
    }
    // On a screen smaller than the dialog it comes wholly onto the work area,
    // its layout giving the pane what is left: the buttons stay in reach.
    CRect window;
    GetWindowRect(window);
    // Follows the anchors, so that this resize is already laid out with them.
    const CRect inside = CKTGlobalUtils::PullRectInside(window, CKTGlobalUtils::GetWorkAreaOfWindow(GetSafeHwnd()));
    if (inside != window)
        SetWindowPos(nullptr, inside.left, inside.top, inside.Width(), inside.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CKTFileDialogEx::OnOK()
{
    // When the pane cannot resolve the choice the dialog stays open and m_ofn is unchanged.
    if (m_wndPane.GetSafeHwnd() == nullptr || !m_wndPane.IsSetUp() || !m_wndPane.ResolveChoice()) return;
    m_ofn = m_wndPane.m_ofn;
    EndDialog(IDOK);
}

BOOL CKTFileDialogEx::PreTranslateMessage(MSG* msg)
{
    // The pane gets key presses before the base class, so a key it takes has no further effect in
    // the dialog.
    if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && m_wndPane.GetSafeHwnd() != nullptr &&
        m_wndPane.PreTranslateMessage(msg))
        return TRUE;
    return CKTDialog::PreTranslateMessage(msg);
}
