/*
 * Holds what the items of a tile board share: the accessible name and state, showing and hiding,
 * and opening a view window. SetView only records the run-time class, description id and title;
 * CreateView later builds the window from the first two and returns it, or deletes the object and
 * returns null.
 */
#include "toolkit/diagrams/KTWinUIBaseObject.h"

#include "platform/afxwin/CWnd.h"
#include "toolkit/diagrams/KTWinUITiles.h"
#include "toolkit/visual/KTVisualHelpers.h"
#include "toolkit/visual/KTVisualQueries.h"

IMPLEMENT_DYNAMIC(CKTWinUIBaseObject, CObject)

namespace {

constexpr LONG kStateItem = 0x300000;          // focusable, selectable
constexpr LONG kStateItemSelected = 0x300006;  // and focused, selected

}  // namespace

CString CKTWinUIBaseObject::GetAccName() const
{
    return m_strName.IsEmpty() ? m_strToolTip : m_strName;
}

LONG CKTWinUIBaseObject::GetAccState() const
{
    return m_pOwner != nullptr && m_pOwner->GetSelected() == this ? kStateItemSelected : kStateItem;
}

void CKTWinUIBaseObject::SetView(CRuntimeClass* viewClass, UINT descriptionId, LPCSTR title)
{
    m_pRTIView = viewClass;
    m_nViewResID = descriptionId;
    m_strViewTitle = title != nullptr ? title : "";
}

void CKTWinUIBaseObject::SetVisible(BOOL visible)
{
    m_bIsVisible = visible;
    // Until the next layout the old rectangle would still stand; a tile with an empty one draws
    // nothing.
    m_rect = CKTRect();
    if (m_pOwner != nullptr) m_pOwner->SetDirty(TRUE, FALSE);
}

CWnd* CKTWinUIBaseObject::CreateView(CKTWinUITiles* board)
{
    if (m_pRTIView == nullptr || board == nullptr) return nullptr;
    CWnd* host = board->GetParentWnd();
    if (host == nullptr || host->GetSafeHwnd() == nullptr) return nullptr;
    CObject* object = m_pRTIView->CreateObject();
    auto* view = dynamic_cast<CWnd*>(object);
    if (view == nullptr) {
        delete object;
        return nullptr;
    }
    const CRect rect = KTVisualTruncatedRect(board->GetTilesRect());
    const int made = KTGetVisualQueries().CreateVisualCtrlView(*view, host->GetSafeHwnd(), rect,
                                                               CKTWinUITiles::kViewControlId, m_nViewResID);
    // A view that is not a container control goes to the board's hook, which may create the window
    // itself, so the handle test below decides and not the result alone.
    if (made == kViewNotVisualCtrl) board->OnCreateCustomView(view, this);
    if (made == kViewFailed || view->GetSafeHwnd() == nullptr) {
        delete view;
        return nullptr;
    }
    return view;
}
