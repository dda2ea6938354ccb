/*
 * Makes a bar out of a dialog template, with the created dialog's size as the bar's size. Create
 * measures the window once, and CalcFixedLayout answers later layouts from that measurement rather
 * than from the window. Commands and notifications are offered to the base class first and go to
 * the owner when the base leaves them unhandled.
 */
#include "platform/afxframe/CDialogBar.h"

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/DialogChild.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

CDialogBar::CDialogBar()
{
    m_cxLeftBorder = m_cxRightBorder = 6;
    m_cyTopBorder = m_cyBottomBorder = 0;
}

CDialogBar::~CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* parent, UINT templateId, UINT style, UINT id)
{
    return Create(parent, MAKEINTRESOURCE(templateId), style, id);
}

BOOL CDialogBar::Create(CWnd* parent, LPCSTR templateName, UINT style, UINT id)
{
    if (!parent)
        return FALSE;
    m_dwStyle = style & CBRS_ALL;  // before the window: its creation joins the frame's bars
    if (!AfxCreateDialogChild(this, templateName, parent))
        return FALSE;
    SetDlgCtrlID(int(id));
    CRect rect;
    GetWindowRect(&rect);
    // Must be taken before the SetWindowPos below, which shrinks the window to nothing.
    m_sizeDefault = rect.Size();
    ModifyStyle(0, WS_CLIPSIBLINGS);
    ExecuteDlgInit(templateName);
    // Sized by the frame's next layout.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    if (!stretch)
        return m_sizeDefault;
    // The stretched direction asks for 32767 and the other keeps the dialog's size: 300 by 40
    // gives 32767 by 40 horizontally.
    return horizontal ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    UpdateDialogControls(target, disableIfNoHandler);
}

BOOL CDialogBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    return CControlBar::OnCommand(wParam, lParam) || AfxForwardCommandToOwner(this, wParam, lParam);
}

BOOL CDialogBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return CControlBar::OnNotify(wParam, lParam, result) || AfxForwardNotifyToOwner(this, wParam, lParam, result);
}
