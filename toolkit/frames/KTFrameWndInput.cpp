// The SDI frame's input before translation (system keys and the mouse), its
// menu characters, prompts, standard menu and command search, all handed on
// to the frame implementation.
#include <afx.h>

#include "platform/afxwin/AfxMsg.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTSmartDockingManager.h"
#include "toolkit/frames/KTFrameForwarding.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"

namespace {

// Ids from here on are the toolkit's own, without a class-library prompt.
constexpr UINT kFirstToolkitPromptId = 0xFFFFFF88u;

}  // namespace

LRESULT CKTFrameWnd::OnMenuChar(UINT character, UINT flags, CMenu* menu)
{
    if (m_Impl.ProcessMenuChar(character)) return KTFrameForward::kMenuCharTaken;
    return CFrameWnd::OnMenuChar(character, flags, menu);
}

void CKTFrameWnd::GetMessageString(UINT id, CString& message) const
{
    message.Empty();
    if (id < kFirstToolkitPromptId) CFrameWnd::GetMessageString(id, message);
    if (message.IsEmpty()) m_Impl.GetCommandPrompt(id, message);
}

void CKTFrameWnd::OnUpdateFrameMenu(HMENU menuAlt)
{
    CFrameWnd::OnUpdateFrameMenu(menuAlt);
    CKTMenuBar* bar = m_Impl.GetMenuBar();
    if (bar == nullptr || !::IsWindow(bar->GetSafeHwnd())) return;
    if (bar->IsWindowVisible() || bar->IsShownOnDemand()) ::SetMenu(GetSafeHwnd(), nullptr);
}

void CKTFrameWnd::SearchCommands(const CStringList& words, CKTSearchResults& results, int limit)
{
    m_Impl.SearchCommands(words, results, limit);
}

void CKTFrameWnd::OnEnable(BOOL enable)
{
    // A modal window takes over: an open popup goes.
    if (!enable && !KTToolBarClass::IsCustomizeMode()) {
        CKTPopupMenu* popup = CKTPopupMenu::GetActiveMenu();
        if (popup != nullptr && ::IsWindow(popup->GetSafeHwnd())) popup->SendMessage(WM_CLOSE);
    }
    CFrameWnd::OnEnable(enable);
}

BOOL CKTFrameWnd::PreTranslateMouse(const MSG& msg)
{
    switch (msg.message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return KTFrameForward::MouseClick(m_Impl, msg);
    case WM_MOUSEMOVE:
        return KTFrameForward::MouseMove(m_Impl, msg);
    case WM_MOUSEWHEEL:
        return m_Impl.ProcessMouseWheel(msg.wParam, msg.lParam);
    default:
        return FALSE;
    }
}
