/*
 * Runs dialogs made from a template, modally or as windows beside the program's others. Each way
 * of creating one ends in CreateFromTemplate, with the template looked up by name or id or given
 * as bytes in memory. Initialisation passes through HandleInitDialog, which calls the overridable
 * steps in a fixed order and then considers centring. OK and Cancel arrive as commands and close
 * through EndDialog, OK only once the data exchange has succeeded.
 */
#include "platform/afxdlg/CDialog.h"

#include <afx.h>

#include "platform/afxdlg/DialogShared.h"
#include "platform/afxgdi/TemporaryWrappers.h"
#include "platform/dialog/DialogInternal.h"
#include "platform/dialog/DialogTemplate.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_MESSAGE(WM_SETFONT, HandleSetFont)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCEA(templateId)), m_nIDHelp(templateId), m_pParentWnd(parent)
{
}

CDialog::CDialog(LPCSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent)
{
}

CDialog::~CDialog()
{
    // The window must not outlive the object that handles its messages. Derived parts are already
    // destroyed here, so their overrides no longer hear the messages of this destruction.
    if (m_hWnd)
        DestroyWindow();
}

bool CDialog::FindTemplate(const void** data, size_t* size, HINSTANCE* instance) const
{
    // A template in memory wins over a name. Its length is not known, so an upper limit is passed
    // in place of the size.
    if (m_lpDialogTemplate) {
        *data = m_lpDialogTemplate;
        *size = marlevo::dialog::kMaxUnsizedTemplateBytes;
        *instance = AfxGetResourceHandle();
        return true;
    }
    if (!m_lpszTemplateName)
        return false;
    *instance = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    return marlevo::dialog::FindDialogTemplate(*instance, m_lpszTemplateName, data, size);
}

BOOL CDialog::CreateFromTemplate(const void* data, size_t size, HWND owner, HINSTANCE instance)
{
    return marlevo::afxdlg::CreateDialogWindow(*this, data, size, owner, instance);
}

BOOL CDialog::Create(LPCSTR templateName, CWnd* parent)
{
    m_lpszTemplateName = templateName;
    // Only a numeric template id can double as the help id, and a help id set earlier is kept.
    if (IS_INTRESOURCE(templateName) && m_nIDHelp == 0)
        m_nIDHelp = UINT(reinterpret_cast<UINT_PTR>(templateName));
    m_pParentWnd = parent;
    const void* data = nullptr;
    size_t size = 0;
    HINSTANCE instance = nullptr;
    if (!FindTemplate(&data, &size, &instance))
        return FALSE;
    HWND owner = parent ? parent->m_hWnd : (AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : nullptr);
    return CreateFromTemplate(data, size, owner, instance);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    return Create(MAKEINTRESOURCEA(templateId), parent);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parent, HINSTANCE instance)
{
    m_pParentWnd = parent;
    HWND owner = parent ? parent->m_hWnd : (AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : nullptr);
    return CreateFromTemplate(dialogTemplate, marlevo::dialog::kMaxUnsizedTemplateBytes, owner,
                              instance ? instance : AfxGetResourceHandle());
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parent)
{
    m_lpDialogTemplate = dialogTemplate;
    m_pParentWnd = parent;
    return dialogTemplate != nullptr;
}

INT_PTR CDialog::DoModal()
{
    const void* data = nullptr;
    size_t size = 0;
    HINSTANCE instance = nullptr;
    if (!FindTemplate(&data, &size, &instance))
        return -1;
    // The creation step captures the template's location by reference, so it has to run before
    // this method returns.
    return marlevo::afxdlg::RunModalWindow(*this, m_pParentWnd, &m_hWndTop, [&](HWND owner) {
        return CreateFromTemplate(data, size, owner, instance);
    });
}

void CDialog::EndDialog(int result)
{
    // A running modal loop gets its result first; ::EndDialog then follows in either case, for
    // modeless dialogs too.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(result);
    ::EndDialog(m_hWnd, result);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    // Taken before any initialisation, because comparing it afterwards is how
    // CenterOverDisabledOwner learns whether an override moved the dialog.
    RECT before{};
    ::GetWindowRect(m_hWnd, &before);
    PreInitDialog();
    const LRESULT result = OnInitDialog();
    CenterOverDisabledOwner(before);
    return result;
}

void CDialog::CenterOverDisabledOwner(const RECT& before)
{
    // A modal dialog that starts hidden and that its initialisation left
    // where it was created opens over its owner; one that placed itself
    // keeps its place.
    if (!::IsWindow(m_hWnd) || (GetStyle() & (WS_VISIBLE | WS_CHILD)) != 0)
        return;
    RECT after{};
    ::GetWindowRect(m_hWnd, &after);
    const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    // Any difference counts, size included: a dialog that only grew during its initialisation is
    // not centred either.
    if (!::EqualRect(&before, &after) || owner == nullptr || ::IsWindowEnabled(owner))
        return;
    CenterWindow();
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM)
{
    auto font = reinterpret_cast<HGDIOBJ>(wParam);
    OnSetFont(font ? marlevo::afxgdi::Temporary<CFont>(font) : nullptr);
    return Default();
}

void CDialog::PreInitDialog() {}

void CDialog::OnSetFont(CFont*) {}

BOOL CDialog::OnInitDialog()
{
    // Items that come with the template, then the data out.
    if (m_lpszTemplateName)
        ExecuteDlgInit(m_lpszTemplateName);
    // A selection can only be set once the list has its items, hence this order. FALSE moves data
    // from the members to the controls; OnOK uses TRUE for the way back.
    UpdateData(FALSE);
    // TRUE lets the dialog manager put the focus on the first control; an override that sets the
    // focus itself returns FALSE.
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;  // stays open on the field that failed
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    // TRUE as the last argument says that a window handle is passed. With FALSE, as in the two
    // methods below, 0 means the next control and 1 the previous. Unlike a bare SetFocus, the
    // message also keeps the default button's look in step.
    if (control)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}

void CDialog::NextDlgCtrl() const
{
    SendMessage(WM_NEXTDLGCTL, 0, FALSE);
}

void CDialog::PrevDlgCtrl() const
{
    SendMessage(WM_NEXTDLGCTL, 1, FALSE);
}

void CDialog::SetDefID(UINT id)
{
    SendMessage(DM_SETDEFID, id);
}

DWORD CDialog::GetDefID() const
{
    // The whole reply is returned: the id is in the low word, and the high word holds DC_HASDEFID
    // when there is a default button.
    return DWORD(SendMessage(DM_GETDEFID));
}

void CDialog::MapDialogRect(LPRECT rect) const
{
    ::MapDialogRect(m_hWnd, rect);
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // Keys navigate the dialog; everything else takes the usual road.
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return FALSE;
    // TRUE means the key has been dealt with and must not be dispatched again.
    return ::IsDialogMessageA(m_hWnd, msg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Commands the dialog leaves go to the application (not control notifications).
    if ((nCode != int(CN_COMMAND) && nCode != int(CN_UPDATE_COMMAND_UI)) || nID == 0 || nID >= 0xF000)
        return FALSE;
    // Only ids from 1 to 0xEFFF get this far. Without a thread object the command counts as
    // unhandled.
    CWinThread* thread = AfxGetThread();
    return thread && thread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
