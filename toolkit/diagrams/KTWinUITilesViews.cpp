// Views of the tile board: a window opened over the tiles in place of them
// when an item with a view class is clicked, closed by the back button.
#include "platform/afxwin/CWnd.h"
#include "toolkit/diagrams/KTDiagramMessages.h"
#include "toolkit/diagrams/KTWinUITiles.h"

void CKTWinUITiles::DestroyViewWindow()
{
    CWnd* view = m_pWndView;
    m_pWndView = nullptr;
    if (view == nullptr) return;
    if (view->GetSafeHwnd() != nullptr) view->DestroyWindow();
    delete view;
}

void CKTWinUITiles::OpenView(CKTWinUIBaseObject* item)
{
    if (item == nullptr) return;
    if (m_pWndView != nullptr && m_pViewObject == item) return;
    // The new view is made first: when it cannot be made the board is left
    // as closing the view leaves it.
    CWnd* view = item->CreateView(this);
    if (view == nullptr || view->GetSafeHwnd() == nullptr) {
        delete view;
        if (m_pWndView != nullptr) CloseView();
        return;
    }
    DestroyViewWindow();
    m_pWndView = view;
    m_pViewObject = item;
    m_bViewFromSelected = item == m_pSelected;
    for (POSITION position = m_lstTiles.GetHeadPosition(); position != nullptr;)
        m_lstTiles.GetNext(position)->SetVisible(FALSE);
    if (!m_strCaption.IsEmpty()) m_strCaption = item->m_strViewTitle.IsEmpty() ? item->m_strName : item->m_strViewTitle;
    SetNavigationBackButton(TRUE);
    view->SetFocus();
    if (const HWND target = GetReportWindow())
        ::SendMessage(target, VIVI_ON_CREATE_WINUI_VIEW, 0, reinterpret_cast<LPARAM>(view));
    view->ShowWindow(SW_SHOWNOACTIVATE);
    SetDirty(TRUE, TRUE);
}

void CKTWinUITiles::CloseView()
{
    CKTWinUIBaseObject* item = m_pViewObject;
    const BOOL fromSelected = m_bViewFromSelected;
    DestroyViewWindow();
    for (POSITION position = m_lstTiles.GetHeadPosition(); position != nullptr;)
        m_lstTiles.GetNext(position)->SetVisible(TRUE);
    m_strCaption = m_strCaptionSaved;
    SetNavigationBackButton(FALSE);
    if (const HWND target = GetReportWindow()) ::SendMessage(target, VIVI_ON_CLOSE_WINUI_VIEW, 0, 0);
    if (fromSelected && item != nullptr) SelectObject(item);
    m_pViewObject = nullptr;
    SetDirty(TRUE, TRUE);
    if (fromSelected) {
        EnsureVisible(m_pSelected);
        m_bViewFromSelected = FALSE;
    }
}
