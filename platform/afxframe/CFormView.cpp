/*
 * Builds a scrolling view out of a dialog template and lets it take part in the frame's creation
 * and message flow like other views. Create makes the dialog, with OnCreate running inside that
 * call, then fits styles, id, scroll range and position to what the caller asked.
 * PreTranslateMessage later offers each message to the frames before dialog navigation.
 */
#include "platform/afxframe/CFormView.h"

#include "platform/afxframe/CCreateContext.h"
#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/DialogChild.h"

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

BEGIN_MESSAGE_MAP(CFormView, CScrollView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CFormView::CFormView(UINT templateId) : m_lpszTemplateName(MAKEINTRESOURCE(templateId)) {}

// The pointer is stored, not the text, so the name must stay valid until Create has used it.
CFormView::CFormView(LPCSTR templateName) : m_lpszTemplateName(templateName) {}

CFormView::~CFormView() = default;

BOOL CFormView::Create(LPCSTR, LPCSTR, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       CCreateContext* context)
{
    if (!parent)
        return FALSE;
    // Held only while the dialog is being made, so that OnCreate can pick it up; cleared
    // afterwards because the context belongs to the caller.
    m_pCreateContext = context;
    const BOOL created = AfxCreateDialogChild(this, m_lpszTemplateName, parent);
    m_pCreateContext = nullptr;
    if (!created)
        return FALSE;  // a view that was made and destroyed deleted itself
    // The template's style, with the border the caller asked for.
    ModifyStyle(WS_BORDER | WS_CAPTION, style & WS_BORDER);
    if (style & WS_BORDER)
        ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    SetDlgCtrlID(int(id));
    CRect templateRect;
    // Measured before SetWindowPos below: at this point the window still has the template's size,
    // which becomes the scroll range.
    GetWindowRect(&templateRect);
    SetScrollSizes(MM_TEXT, templateRect.Size());
    ExecuteDlgInit(m_lpszTemplateName);
    SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (style & WS_VISIBLE)
        ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

int CFormView::OnCreate(LPCREATESTRUCT cs)
{
    // The dialog manager's creation parameter is its own: the context comes from Create.
    CREATESTRUCT withContext = *cs;
    // Changed in a copy, leaving the dialog manager's structure as it was.
    withContext.lpCreateParams = m_pCreateContext;
    return CScrollView::OnCreate(&withContext);
}

void CFormView::OnInitialUpdate()
{
    // Puts the members' values into the controls before the base class runs its first update.
    UpdateData(FALSE);
    CScrollView::OnInitialUpdate();
}

BOOL CFormView::PreTranslateMessage(MSG* msg)
{
    // The frames' accelerators first: dialog navigation would eat them.
    for (CFrameWnd* frame = GetParentFrame(); frame; frame = frame->GetParentFrame()) {
        if (frame->PreTranslateMessage(msg))
            return TRUE;
    }
    if (!::GetWindow(m_hWnd, GW_CHILD))
        return FALSE;  // an empty form navigates nothing
    const bool input = (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) ||
                       (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST);
    // Other messages, and input meant for windows outside the form, take the normal route.
    if (!input || (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)))
        return FALSE;
    // TRUE means the dialog code has already processed the message, so it must not be dispatched
    // again.
    return ::IsDialogMessageA(m_hWnd, msg);
}
