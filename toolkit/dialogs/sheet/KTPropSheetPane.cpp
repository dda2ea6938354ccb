/*
 * Turns clicks in the navigation column into page changes of the sheet and keeps the wanted button
 * in view. A button's index in the pane is its page number, which is how clicks and image drawing
 * find their page. The sheet pointer may still be null, so the handlers that need the sheet test
 * it first.
 */
#include "toolkit/dialogs/sheet/KTPropSheetPane.h"

#include "platform/gdi/ImageList.h"
#include "toolkit/dialogs/sheet/KTPropertySheet.h"
#include "toolkit/panes/KTOutlookButton.h"

IMPLEMENT_DYNAMIC(CKTPropSheetPane, CKTOutlookBarPane)

CKTPropSheetPane::CKTPropSheetPane()
{
    SetTriStateOption(2);  // the look decides
}

BOOL CKTPropSheetPane::HandleButtonClick(CKTToolbarButton& button)
{
    const int page = ButtonToIndex(&button);
    // A click that needs no page change, such as one on the active page's button, still counts as
    // handled.
    if (m_pParent == nullptr || page < 0 || page == m_pParent->GetActiveIndex()) return TRUE;
    if (m_pParent->m_effect != CKTPageTransitionManager::kNone && m_pParent->IsThemedLook()) {
        m_pParent->SetActivePageAnimated(page);
        CancelTracking();
        return TRUE;
    }
    HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    m_pParent->SetActivePage(page);
    ::SetCursor(previous);
    // A plain platform page does not report its activation, and a refused
    // change reports none: the pane follows the page that is active, once
    // the click is done with the button.
    m_pParent->m_nSelectedPaneButton = m_pParent->GetActiveIndex();
    m_pParent->PostMessage(UM_SHEET_SELECT_PANE_BUTTON, WPARAM(m_pParent->GetActiveIndex()));
    return TRUE;
}

BOOL CKTPropSheetPane::DrawButtonImage(CDC* dc, CKTOutlookButton* button, CKTToolBarImages*)
{
    if (m_pParent == nullptr || button == nullptr) return FALSE;
    const int page = ButtonToIndex(button);
    return m_pParent->OnDrawNavigationImage(dc, page, &m_pParent->m_imgNavigation, button->GetImage(),
                                            button->GetImageRect());
}

BOOL CKTPropSheetPane::DrawButtonOverlay(CDC*, CKTOutlookButton*, const CRect&)
{
    return FALSE;  // the pages carry no markers
}

void CKTPropSheetPane::EnsureButtonVisible(int index)
{
    if (GetSafeHwnd() == nullptr || index < 0 || index >= GetCount()) return;
    CRect client;
    GetClientRect(client);
    CRect button;
    GetItemRect(index, button);
    if (button.Height() >= client.Height()) return;
    // Every step moves the buttons, so the rectangle is read again on each pass. The loop ends
    // when the button fits, when the offset stops changing, or after GetCount() + 1 steps at the
    // latest.
    for (int step = 0; step < GetCount() + 1; ++step) {
        GetItemRect(index, button);
        const int before = GetScrollOffset();
        if (button.top < client.top) ScrollBackStep();
        else if (button.bottom > client.bottom) ScrollForwardStep();
        else return;
        if (GetScrollOffset() == before) return;
    }
}

void CKTPropSheetPane::TakeImages(CImageList& images)
{
    int width = 0, height = 0;
    // A list without a handle or a readable image size leaves the present images untouched.
    if (images.GetSafeHandle() == nullptr || !ImageList_GetIconSize(images.GetSafeHandle(), &width, &height)) return;
    m_ownImageList.Clear();
    m_ownImageList.SetImageSize(CSize(width, height));
    m_ownImageList.LoadFromImageList(images);
    m_ownImageSize = CSize(width, height);
    // Before the window exists the images are only stored, as there is nothing to lay out or
    // repaint yet.
    if (GetSafeHwnd() == nullptr) return;
    LayoutButtons();
    Invalidate();
}
