/*
 * Joins the message-box part to a real dialog window. OnInitDialog has the part build the box and
 * then fits the button area to the client rectangle. WindowProc hands painting, help,
 * default-button and command messages to the part, and passes the rest to CKTDialog.
 */
#include "toolkit/dialogs/KTMessageBox.h"

#include "platform/afxwin/AfxMsg.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/dialogs/KTButtonMB.h"

IMPLEMENT_DYNCREATE(CKTMessageBox, CKTDialog)

namespace {

constexpr UINT kLastCommandId = 0xFFFE;
constexpr WORD kAcceleratorCode = 1;

}  // namespace

CKTMessageBox::CKTMessageBox() : CKTDialog(kTemplateId), CKTMessageBoxImpl(this, nullptr) {}

CKTMessageBox::CKTMessageBox(const DAVI_MSGBOXPARAMS* params)
    : CKTDialog(kTemplateId), CKTMessageBoxImpl(this, params)
{
}

BOOL CKTMessageBox::ContinueModal()
{
    // The modal loop also stops once the window is gone.
    return CKTDialog::ContinueModal() && ::IsWindow(GetSafeHwnd());
}

BOOL CKTMessageBox::OnInitDialog()
{
    const BOOL result = CKTMessageBoxImpl::InitBox();
    StretchButtonArea();
    return result;
}

void CKTMessageBox::StretchButtonArea()
{
    CRect client;
    GetClientRect(client);
    CKTMessageBoxImpl::StretchButtonArea(client);
}

BOOL CKTMessageBox::PreTranslateMessage(MSG* msg)
{
    // The message goes on to the dialog's filter afterwards, whether or not it caused a copy.
    CopyToClipboard(msg);
    return CKTDialog::FilterMessage(msg);
}

LRESULT CKTMessageBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        CPaintDC dc(this);
        PaintContent(&dc);
        return 0;
    }
    case WM_ERASEBKGND: {
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        // The themed background goes first; the part then draws over it and supplies the answer.
        if (IsThemedLook()) CKTDialog::OnEraseBackground(dc);
        return EraseBackground(dc);
    }
    case WM_HELP: OnBoxHelp(reinterpret_cast<const HELPINFO*>(lParam)); return TRUE;
    case DM_GETDEFID: return OnGetDefId();
    case DM_SETDEFID: OnSetDefId(UINT(wParam)); return TRUE;
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        const WORD code = HIWORD(wParam);
        // Other notification codes go to the base class and never end the box.
        if (id >= 1 && id <= kLastCommandId && (code == BN_CLICKED || code == kAcceleratorCode)) {
            OnBoxCommand(id);
            return 0;
        }
        break;
    }
    case WM_DPICHANGED: {
        // The base class handles the change before the part adapts to the new DPI.
        const LRESULT result = CKTDialog::WindowProc(message, wParam, lParam);
        OnBoxDpiChanged(HIWORD(wParam));
        return result;
    }
    case WM_KICKIDLE: {
        const LRESULT result = CKTDialog::WindowProc(message, wParam, lParam);
        // lParam counts idle rounds, so the answerer is asked once per wait.
        if (lParam == 0) AskAnswerer();
        return result;
    }
    default: break;
    }
    return CKTDialog::WindowProc(message, wParam, lParam);
}
