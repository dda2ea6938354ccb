/*
 * Builds and lays out the navigation buttons of a tasks pane. LoadStrip sets the images and the
 * two sizes that the size getters hand to the layout; SetButtons then creates the buttons in a
 * fixed order and fills the history lists. LayoutButtons corrects the base layout by stretching
 * the pages drop-down over the place of Close. Idle command updates are answered here and go to
 * the owner window, or to the parent when there is no owner.
 */
#include "toolkit/panes/KTTasksPaneToolBar.h"

#include <algorithm>

#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/panes/KTTasksPane.h"
#include "toolkit/panes/KTTasksPaneHistoryButton.h"
#include "toolkit/panes/KTTasksPaneMenuButton.h"
#include "toolkit/panes/KTTasksPaneNavigateButton.h"
#include "toolkit/toolbars/KTToolbarButton.h"

IMPLEMENT_DYNCREATE(CKTTasksPaneToolBar, CKTToolBar)

namespace {

// Strip pixels of exactly this grey are treated as transparent.
constexpr COLORREF kStripKey = RGB(192, 192, 192);

}  // namespace

CKTTasksPaneToolBar::CKTTasksPaneToolBar()
{
    SetLocked(TRUE);
    m_bRouteToFrame = FALSE;
}

BOOL CKTTasksPaneToolBar::LoadStrip(UINT id, CSize image, CSize button)
{
    m_sizeImage = image;
    m_sizeButton = button;
    CKTToolBarImages& images = OwnImages(kNormal);
    images.Clear();
    images.SetImageSize(image);
    images.SetTransparentColor(kStripKey);
    // The two built-in ids are looked up in the toolkit's own module, any other id in the
    // application's current resource module.
    return images.LoadById(id, id == kBitmap16 || id == kBitmap12 ? KTGetResourceModule() : AfxGetResourceHandle());
}

CSize CKTTasksPaneToolBar::CurrentButtonSize(BOOL) const { return m_sizeButton; }
CSize CKTTasksPaneToolBar::CurrentImageSize() const { return m_sizeImage; }

// Replaces the present buttons, so it can be called again. The pane may be null: the drop-down
// then gets no menu and the history lists are left alone.
void CKTTasksPaneToolBar::SetButtons(CKTTasksPane* pane, BOOL history)
{
    RemoveAllButtons();
    const auto navigate = [&](UINT command, int image) {
        const CString text = KTLoadToolkitString(command);
        CKTToolbarButton* button = nullptr;
        if (history && (command == CKTTasksPane::kBackCommand || command == CKTTasksPane::kForwardCommand))
            button = new CKTTasksPaneHistoryButton(command, image, text, pane);
        else
            button = new CKTTasksPaneNavigateButton(command, image, text);
        // A negative index means the bar did not take the button, so it is still owned here and
        // must be deleted.
        if (InsertButtonObject(button) < 0) delete button;
    };
    navigate(CKTTasksPane::kBackCommand, kBackImage);
    navigate(CKTTasksPane::kForwardCommand, kForwardImage);
    navigate(CKTTasksPane::kHomeCommand, kHomeImage);
    InsertSeparatorAt();
    auto* menu = new CKTTasksPaneMenuButton(pane != nullptr ? pane->GetPagesMenu() : nullptr, pane);
    menu->m_strText = KTLoadToolkitString(CKTTasksPane::kDefaultCaptionId);
    if (InsertButtonObject(menu) < 0) delete menu;
    navigate(CKTTasksPane::kCloseCommand, kCloseImage);
    // Comes last, as it looks for the history buttons among those just inserted.
    UpdateHistoryButtons(pane);
}

CKTTasksPaneMenuButton* CKTTasksPaneToolBar::GetMenuButton() const
{
    for (int index = 0; index < GetCount(); ++index)
        if (auto* menu = dynamic_cast<CKTTasksPaneMenuButton*>(GetButton(index))) return menu;
    return nullptr;
}

void CKTTasksPaneToolBar::UpdateHistoryButtons(CKTTasksPane* pane)
{
    for (int index = 0; index < GetCount(); ++index) {
        auto* button = dynamic_cast<CKTTasksPaneHistoryButton*>(GetButton(index));
        // The cast gives null for Home, Close, the drop-down and the separator, and for Back and
        // Forward made without history.
        if (button == nullptr || button->GetPane() == nullptr || pane == nullptr) continue;
        CStringList names;
        if (button->m_nID == CKTTasksPane::kBackCommand) pane->GetBackList(names);
        else pane->GetForwardList(names);
        button->SetNames(names);
    }
}

void CKTTasksPaneToolBar::LayoutButtons()
{
    CKTToolBar::LayoutButtons();
    CKTTasksPaneMenuButton* menu = GetMenuButton();
    if (menu == nullptr || GetSafeHwnd() == nullptr) return;
    CRect client;
    GetClientRect(client);
    CRect rect = menu->Rect();
    // With a left edge of 80 and a height of 22 the minimum right edge is 80 + 66 = 146. A client
    // width of 200 gives 199; a width of 120 gives 146, past the bar's end.
    rect.right = std::max<LONG>(client.right - 1, rect.left + 3 * rect.Height());
    menu->SetRect(rect);
    menu->m_bHiddenByLayout = FALSE;
    const int close = CommandToIndex(CKTTasksPane::kCloseCommand);
    if (CKTToolbarButton* button = GetButton(close)) {
        button->m_bHiddenByLayout = TRUE;
        // Close shrinks to an empty rectangle at the drop-down's top right corner, so no point can
        // hit it.
        button->SetRect(CRect(rect.right, rect.top, rect.right, rect.top));
    }
    // The tips belong to button rectangles, which have changed since the base laid them out.
    RebuildTooltips(TRUE);
}

void CKTTasksPaneToolBar::RecalcLayout()
{
    if (GetSafeHwnd() == nullptr) return;
    LayoutButtons();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CKTTasksPaneToolBar::AdjustDockingLayout(HDWP batch)
{
    CKTToolBar::AdjustDockingLayout(batch);
    if (auto* pane = dynamic_cast<CKTTasksPane*>(GetParent())) pane->AdjustLayout(TRUE, TRUE);
}

BOOL CKTTasksPaneToolBar::GetButtonTooltipText(const CKTToolbarButton& button, CString& text) const
{
    if (dynamic_cast<const CKTTasksPaneMenuButton*>(&button) != nullptr) {
        // The drop-down's own text is not used as its tip; it gets the string of the pages
        // command.
        text = KTLoadToolkitString(CKTTasksPane::kPagesCommand);
        return TRUE;
    }
    text = button.m_strText;
    return !text.IsEmpty();
}

CWnd* CKTTasksPaneToolBar::GetCommandTarget() const
{
    CWnd* owner = GetOwner();
    return owner != nullptr ? owner : GetParent();
}

LRESULT CKTTasksPaneToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_IDLEUPDATECMDUI) {
        // Tests the bar's own style bit and not IsWindowVisible, which would also be false while a
        // parent is hidden.
        if ((GetStyle() & WS_VISIBLE) == 0) return 0;
        CWnd* target = GetCommandTarget();
        if (target != nullptr) UpdateButtonsCmdUI(target, BOOL(wParam));
        return 0;
    }
    return CKTToolBar::WindowProc(message, wParam, lParam);
}
