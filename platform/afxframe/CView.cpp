/*
 * Ties a window to a document for as long as the window lives. Creation adds the view to the
 * document in the create context, and the destructor removes it again. Painting calls OnPrepareDC
 * before OnDraw, while the initial update passes through OnUpdate, which by default invalidates
 * the window. A mouse click activates the view through its parent frame, and OnActivateView then
 * decides whether the focus moves.
 */
#include "platform/afxframe/CView.h"

#include "platform/afxframe/CCreateContext.h"
#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/WindowDc.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
    if (cs.style & WS_BORDER) {
        // A view's border is a sunken client edge.
        cs.style &= ~DWORD(WS_BORDER);
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
    return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // Both the context and its document are optional; without them the view is created unattached.
    if (auto* context = static_cast<CCreateContext*>(cs->lpCreateParams); context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    // The frame must let go of the active view while its window still exists, because
    // PostNcDestroy deletes the object afterwards.
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

void CView::PostNcDestroy()
{
    // The view owns itself, so it must be allocated with new and not touched after its window is
    // destroyed.
    delete this;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

// With GetMaxPage at 0xFFFF, page 1 continues and page 2 clears the flag.
void CView::OnPrepareDC(CDC*, CPrintInfo* info)
{
    // Without a known last page, one page is printed.
    if (info)
        info->m_bContinuePrinting = info->GetMaxPage() != 0xFFFF || info->m_nCurPage == 1;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView* sender, LPARAM, CObject*)
{
    // A view that sent the update is not repainted here; a null sender, as in OnInitialUpdate,
    // repaints it.
    if (sender != this)
        Invalidate(TRUE);
}

BOOL CView::IsSelected(const CObject*) const
{
    return FALSE;
}

void CView::OnActivateView(BOOL activate, CView*, CView*)
{
    if (!activate || !m_hWnd)
        return;
    // The view takes the focus when its frame is the active window.
    HWND top = m_hWnd;
    // The style test ends the climb at the first non-child window, since GetParent would return a
    // popup's owner.
    for (HWND up = ::GetParent(top); up && (::GetWindowLongA(top, GWL_STYLE) & WS_CHILD); up = ::GetParent(top))
        top = up;
    if (::GetActiveWindow() == top && ::GetFocus() != m_hWnd && !::IsChild(m_hWnd, ::GetFocus()))
        SetFocus();
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

int CView::OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message)
{
    const int result = CWnd::OnMouseActivate(desktop, hitTest, message);
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT)
        return result;
    if (CFrameWnd* frame = GetParentFrame()) {
        HWND focus = ::GetFocus();
        // When this view is already active but the focus lies outside it, OnActivateView is called
        // directly to take the focus back.
        if (frame->GetActiveView() == this && m_hWnd != focus && !::IsChild(m_hWnd, focus))
            OnActivateView(TRUE, this, this);
        else
            frame->SetActiveView(this);
    }
    return result;
}
