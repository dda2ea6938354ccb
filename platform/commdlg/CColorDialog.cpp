/*
 * Wraps ChooseColorA: the constructor fills m_cc, DoModal adds the owner window and shows the
 * dialog, and the chosen colour is read back from m_cc.
 */
#include "platform/commdlg/CColorDialog.h"

#include "platform/afxwin/CWinApp.h"

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : m_cc{}
{
    m_pParentWnd = parent;
    m_cc.lStructSize = sizeof m_cc;
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.Flags = flags;
    m_cc.rgbResult = initial;
    // Black is 0, also the default argument, so it cannot be told from no choice.
    if (initial != 0) m_cc.Flags |= CC_RGBINIT;
}

COLORREF* CColorDialog::GetSavedCustomColors()
{
    static COLORREF saved[marlevo::commdlg::kCustomColourCount] = {
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
    return saved;
}

INT_PTR CColorDialog::DoModal()
{
    // Without a parent the main window owns the dialog; with neither, the owner handle is null.
    CWnd* owner = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
    m_cc.hwndOwner = owner != nullptr ? owner->m_hWnd : nullptr;
    return ::ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}
