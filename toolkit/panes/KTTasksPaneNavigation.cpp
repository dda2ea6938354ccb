// The tasks pane's ways between pages: the navigation strip at the top, the
// caption buttons, the pages menu and the history steps.
#include "platform/controls/CommCtrl.h"
#include "platform/mfc/List.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/docking/KTToolInfo.h"
#include "toolkit/controls/KTCaptionMenuButton.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTMultiMiniFrameWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/panes/KTTasksPaneMenuButton.h"
#include "toolkit/panes/KTTasksPane.h"

BOOL CKTTasksPane::IsInMultiPaneFrame() const
{
    // With no parent mini frame the cast yields null, and the answer is FALSE.
    return dynamic_cast<CKTMultiMiniFrameWnd*>(GetParentMiniFrame()) != nullptr;
}

BOOL CKTTasksPane::IsInForeignFrame() const
{
    if (GetSafeHwnd() == nullptr) return FALSE;
    return GetParentTabbedPane() != nullptr || IsInMultiPaneFrame();
}

BOOL CKTTasksPane::HasNavigationStrip() const
{
    // Inside a tabbed pane or multi-pane frame the strip appears even with the toolbar switched
    // off. A single page never gets one, as there is nowhere to go.
    return (m_bNavigationToolbar || IsInForeignFrame()) && m_pages.size() > 1;
}

namespace {

constexpr UINT kBackButton = 23;
constexpr UINT kForwardButton = 24;
constexpr UINT kPagesButton = 25;
constexpr UINT kNavigationId = 1;
constexpr DWORD kToolbarStyle = 0x54402838;  // child, visible, tooltips, fly-by, bottom border, top
// This bit is part of kToolbarStyle, so CreateNavigationToolbar clears it again once the bar
// exists.
constexpr DWORD kGripperStyle = 0x00400000;
constexpr int kButtonMargin = 8;
constexpr UINT kNavigationMove = SWP_NOZORDER | SWP_NOACTIVATE;

}  // namespace

BOOL CKTTasksPane::CreateNavigation()
{
    // Only the toolbar is essential. The tab window and tooltips may be absent, and the code that
    // uses them tests their handles first.
    if (!CreateNavigationToolbar()) return FALSE;
    CreateTabWindow();
    CreateCaptionTips();
    return TRUE;
}

void CKTTasksPane::SetNavigationToolbarBitmap(UINT id, CSize image, CSize button)
{
    m_uiToolbarBitmap = id;
    m_sizeToolbarImage = image;
    m_sizeToolbarButton = button;
}

BOOL CKTTasksPane::CreateNavigationToolbar()
{
    if (!m_wndToolBar.CreateWithStyles(this, CKTToolBar::kFlatStyle, kToolbarStyle, CRect(1, 1, 1, 1), kNavigationId))
        return FALSE;
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() & ~kGripperStyle);
    m_wndToolBar.SetWindowText("TasksPane toolbar");
    m_wndToolBar.SetOwner(this);
    // The larger strip needs both the high colour setting and a display of more than 15 bits per
    // pixel.
    const BOOL highColour = globalData.bHighColorImages && globalData.nBitsPerPixel > 15;
    CSize image = highColour ? CSize(16, 16) : CSize(12, 12);
    // The margin is added once per dimension: a 16 pixel image gives a 24 pixel button, a 12 pixel
    // one gives 20.
    CSize button(image.cx + kButtonMargin, image.cy + kButtonMargin);
    UINT strip = highColour ? CKTTasksPaneToolBar::kBitmap16 : CKTTasksPaneToolBar::kBitmap12;
    if (m_uiToolbarBitmap != 0) {
        strip = m_uiToolbarBitmap;
        // A custom bitmap without a positive image size keeps the default 16 or 12 pixels. Without
        // a positive button size, the button is derived from the image: 24 by 24 becomes 32 by 32.
        if (m_sizeToolbarImage.cx > 0 && m_sizeToolbarImage.cy > 0) image = m_sizeToolbarImage;
        button = m_sizeToolbarButton.cx > 0 && m_sizeToolbarButton.cy > 0
                     ? m_sizeToolbarButton
                     : CSize(image.cx + kButtonMargin, image.cy + kButtonMargin);
    }
    // Only the button size is scaled here; LoadStrip gets the image size unscaled, because it
    // describes the bitmap.
    button = CSize(PaneScale(button.cx), PaneScale(button.cy));
    m_wndToolBar.LoadStrip(strip, image, button);
    m_wndToolBar.SetButtons(this, m_bHistoryMenus);
    // The bar stays hidden until LayOutNavigation finds that a strip is wanted and gives it a
    // place.
    m_wndToolBar.ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CKTTasksPane::CreateTabWindow()
{
    m_wndTabs.SetAutoHideScrollButtons(TRUE);
    if (!m_wndTabs.CreateTabs(CKTTabWnd::TabStyleStrip, CRect(0, 0, 0, 0), this, kNavigationId,
                              CKTTabWnd::LOCATION_TOP, FALSE))
        return FALSE;
    m_wndTabs.ShowWindow(SW_HIDE);
    m_wndTabs.SetWindowText("TasksPane TabControl");
    UpdateTabs();
    return TRUE;
}

void CKTTasksPane::UpdateTabs()
{
    if (m_wndTabs.GetSafeHwnd() == nullptr) return;
    // Tabs are rebuilt in page order, so a tab's index equals its page's index. SelectActiveTab
    // and OnChangeActiveTab pass indexes across without translation and depend on this.
    m_wndTabs.RemoveAllTabs();
    int position = 0;
    for (const auto& page : m_pages) {
        m_wndTabs.AddTab(this, page->m_strName, m_bTabIcons ? position : -1, TRUE);
        ++position;
    }
    SelectActiveTab();
}

void CKTTasksPane::SetTabIcons(BOOL on)
{
    m_bTabIcons = on;
    UpdateTabs();
}

void CKTTasksPane::SelectActiveTab()
{
    const int active = GetActivePage();
    // No tab is touched when there is no active page or when the right tab is already active.
    if (m_wndTabs.GetSafeHwnd() != nullptr && active >= 0 && m_wndTabs.GetActiveTab() != active)
        m_wndTabs.ActivateTab(active);
}

LRESULT CKTTasksPane::OnChangeActiveTab(WPARAM wParam, LPARAM lParam)
{
    // The sender is compared as a CKTBaseTabWnd pointer, because a base pointer can differ in
    // value from the derived one. Messages from other tab windows are ignored.
    if (lParam != reinterpret_cast<LPARAM>(static_cast<CKTBaseTabWnd*>(&m_wndTabs))) return 0;
    if (int(wParam) >= 0) SetActivePage(int(wParam));
    return 0;
}

// ---- the caption buttons' tooltips ----

namespace {

// The order Back, Forward, pages menu must agree in three places: these IDs, the hits array in
// UpdateCaptionTips and the texts array in OnNotify.
constexpr UINT_PTR kFirstCaptionTool = 4;  // Back, Forward, pages menu: 4, 5, 6

}  // namespace

void CKTTasksPane::CreateCaptionTips()
{
    // The handle test makes a repeated call harmless. A pane without a caption gets no tooltip
    // window.
    if (!m_bHasCaption || m_hCaptionTips != nullptr || GetSafeHwnd() == nullptr) return;
    m_hCaptionTips = ::CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0,
                                       0, GetSafeHwnd(), nullptr, nullptr, nullptr);
    if (m_hCaptionTips == nullptr) return;
    for (UINT_PTR id = kFirstCaptionTool; id < kFirstCaptionTool + 3; ++id) {
        TOOLINFOA tool = KTDocking::ToolOf(GetSafeHwnd(), id);
        // The callback value makes the tooltip ask for its text through TTN_GETDISPINFOA, which
        // OnNotify answers.
        tool.lpszText = LPSTR_TEXTCALLBACKA;
        ::SendMessage(m_hCaptionTips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void CKTTasksPane::UpdateCaptionTips()
{
    if (m_hCaptionTips == nullptr) return;
    CRect window;
    GetWindowRect(window);
    const UINT hits[] = {kBackButton, kForwardButton, kPagesButton};
    for (UINT_PTR n = 0; n < 3; ++n) {
        TOOLINFOA tool = KTDocking::ToolOf(GetSafeHwnd(), kFirstCaptionTool + n);
        CRect rect;
        const CKTCaptionButton* button = FindCaptionButton(hits[n]);
        // A missing or hidden button leaves the rectangle empty, so its tool cannot be hit and
        // shows no tip.
        if (button != nullptr && !button->m_bHidden) {
            button->GetRect(rect);
            // Button rectangles are relative to the window's corner, while tooltips want client
            // coordinates, so the path goes through the screen. The caption lies above the client
            // area, which makes the result negative in y: a button at y 3 in a window at 200, with
            // the client starting at 222, ends at -19.
            rect.OffsetRect(window.TopLeft());
            ScreenToClient(rect);
        }
        tool.rect = rect;
        ::SendMessage(m_hCaptionTips, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

BOOL CKTTasksPane::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // The ID range test also guards the index into texts below; ID 5, for example, picks entry 1,
    // the Forward command.
    if (header == nullptr || m_hCaptionTips == nullptr || header->hwndFrom != m_hCaptionTips ||
        header->code != TTN_GETDISPINFOA || header->idFrom < kFirstCaptionTool || header->idFrom > kFirstCaptionTool + 2)
        return CKTDockingControlBar::OnNotify(wParam, lParam, result);
    const UINT texts[] = {kBackCommand, kForwardCommand, kPagesCommand};
    // The answer must outlive this call: the tooltip copies it at once.
    static CString s_text;
    s_text = KTLoadToolkitString(texts[header->idFrom - kFirstCaptionTool]);
    reinterpret_cast<NMTTDISPINFOA*>(lParam)->lpszText = const_cast<LPSTR>(s_text.GetString());
    if (result != nullptr) *result = 0;
    return TRUE;
}

void CKTTasksPane::DestroyNavigation()
{
    // The tooltip is owned by the pane's window and may have gone with it, hence the IsWindow
    // test. Clearing both handles lets this run twice.
    if (m_hCaptionTips != nullptr && ::IsWindow(m_hCaptionTips)) ::DestroyWindow(m_hCaptionTips);
    m_hCaptionTips = nullptr;
    if (m_hPagesMenu != nullptr) ::DestroyMenu(m_hPagesMenu);
    m_hPagesMenu = nullptr;
}

void CKTTasksPane::ShowNavigationToolbar(BOOL show, BOOL adjustLayout)
{
    m_bNavigationToolbar = show;
    // The caption is refreshed too, since its own navigation buttons give way while the toolbar is
    // on. A caller that passes FALSE for adjustLayout has to lay the pane out itself.
    UpdateCaption();
    UpdateNavigation();
    if (adjustLayout) AdjustLayout();
}

void CKTTasksPane::ShowTabWindow(BOOL show, BOOL adjustLayout)
{
    m_bTabWindow = show;
    UpdateNavigation();
    if (adjustLayout) AdjustLayout();
}

void CKTTasksPane::LayOutNavigation(CRect& rect)
{
    // The caller's rectangle is cut from the top by what is placed here, and m_rectNavigation
    // records the area taken. With a toolbar 26 high and tabs 20 high in a rectangle starting at
    // 0, m_rectNavigation spans 0 to 46 and rect.top ends at 46.
    m_rectNavigation.SetRectEmpty();
    if (m_wndToolBar.GetSafeHwnd() != nullptr) {
        if (HasNavigationStrip()) {
            const int height = m_wndToolBar.CalcFixedLayout(FALSE, TRUE).cy;
            m_rectNavigation = CRect(rect.left, rect.top, rect.right, rect.top + height);
            m_wndToolBar.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), height,
                                      kNavigationMove | SWP_SHOWWINDOW);
            m_wndToolBar.LayoutButtons();
            rect.top = m_rectNavigation.bottom;
        } else {
            m_wndToolBar.ShowWindow(SW_HIDE);
        }
    }
    if (m_wndTabs.GetSafeHwnd() == nullptr) return;
    if (m_bTabWindow && m_pages.size() > 1) {
        const int height = m_wndTabs.GetTabsHeight() + m_wndTabs.ButtonsAreaExtent();
        const CRect tabs(rect.left, rect.top, rect.right, rect.top + height);
        // The union with an empty rectangle is just the tabs, so this also holds when the toolbar
        // is not shown.
        m_rectNavigation.UnionRect(m_rectNavigation, tabs);
        m_wndTabs.SetWindowPos(nullptr, tabs.left, tabs.top, tabs.Width(), tabs.Height(),
                               kNavigationMove | SWP_SHOWWINDOW);
        rect.top = tabs.bottom;
    } else {
        m_wndTabs.ShowWindow(SW_HIDE);
    }
}

HMENU CKTTasksPane::BuildPagesMenu(UINT firstCommand, BOOL sameCommand) const
{
    // The caller owns the returned menu and must destroy it. With sameCommand the items share
    // firstCommand and are told apart by position; otherwise page n gets firstCommand + n.
    HMENU menu = ::CreatePopupMenu();
    for (size_t n = 0; n < m_pages.size(); ++n)
        ::AppendMenuA(menu, MF_STRING, sameCommand ? firstCommand : firstCommand + UINT(n), m_pages[n]->m_strName);
    const int active = GetActivePage();
    // The check mark is set by position because the command IDs may all be equal.
    if (active >= 0) ::CheckMenuItem(menu, UINT(active), MF_BYPOSITION | MF_CHECKED);
    return menu;
}

void CKTTasksPane::RebuildPagesMenu()
{
    // The pane owns this menu. It is replaced here and finally freed in DestroyNavigation.
    if (m_hPagesMenu != nullptr) ::DestroyMenu(m_hPagesMenu);
    m_hPagesMenu = BuildPagesMenu(kPagesCommand, TRUE);
    UpdateHistoryButtons();
    UpdateCaptionButtons();
}

void CKTTasksPane::UpdateHistoryButtons()
{
    if (m_wndToolBar.GetSafeHwnd() != nullptr) m_wndToolBar.UpdateHistoryButtons(this);
}

void CKTTasksPane::CreateCaptionButtons()
{
    CKTDockingControlBar::CreateCaptionButtons();
    m_buttons.push_back(new CKTCaptionButton(kBackButton, TRUE, this));
    m_buttons.push_back(new CKTCaptionButton(kForwardButton, TRUE, this));
    m_buttons.push_back(MakePagesCaptionButton(this));
}

CKTCaptionMenuButton* CKTTasksPane::MakePagesCaptionButton(CWnd* owner)
{
    auto* pages = new CKTCaptionMenuButton(kPagesButton, TRUE, owner);
    // With the toolkit's popup, OnPressOtherButton can read the choice back through
    // GetChosenCommand.
    pages->m_bOSMenu = FALSE;  // the toolkit's popup menu reports the chosen page
    return pages;
}

void CKTTasksPane::OnNcMouseMove(UINT hit, CPoint point)
{
    // OnCustomCaptionButton sets this flag while the pages menu is up, and mouse moves over the
    // caption are dropped until it closes.
    if (m_bCaptionMenuOpen) return;
    CKTDockingControlBar::OnNcMouseMove(hit, point);
}

void CKTTasksPane::UpdateCaptionButtons()
{
    // The caption buttons are a substitute: they go when there is nothing to navigate or when the
    // toolbar or the tabs are switched on.
    const BOOL hide = m_pages.size() <= 1 || m_bNavigationToolbar || m_bTabWindow;
    // Buttons this pane hid come back where the caption has room for them,
    // without waiting for the pane's next resize.
    if (m_bCaptionNavigationHidden && !hide && GetSafeHwnd() != nullptr) {
        CRect window;
        GetWindowRect(window);
        PlaceCaptionButtons(window.Size());
    }
    // Store the new state only after the test above, which needs the old one to notice the change
    // from hidden to shown.
    m_bCaptionNavigationHidden = hide;
    for (CKTCaptionButton* button : m_buttons) {
        const UINT hit = button->GetHit();
        if (hit != kBackButton && hit != kForwardButton && hit != kPagesButton) continue;
        // Buttons are only ever hidden here, never shown, so one hidden for lack of room stays
        // hidden.
        if (hide) button->m_bHidden = TRUE;
        if (hit == kBackButton) button->m_bEnabled = m_nCurrentHistory > 0;
        // The cast to int matters for an empty history: size minus 1 is then -1, not a huge
        // unsigned number. With three entries, Forward is enabled at 0 and 1 but not at 2.
        if (hit == kForwardButton) button->m_bEnabled = m_nCurrentHistory < int(m_history.size()) - 1;
    }
}

void CKTTasksPane::DrawCaption(CDC* dc, CRect caption)
{
    // States and placement come first, because the tooltip rectangles are taken from the buttons
    // and the base class then paints them.
    UpdateCaptionButtons();
    UpdateCaptionTips();
    CKTDockingControlBar::DrawCaption(dc, caption);
}

void CKTTasksPane::OnCustomCaptionButton(UINT hit)
{
    switch (hit) {
    case kBackButton: OnPressBackButton(); break;
    case kForwardButton: OnPressForwardButton(); break;
    case kPagesButton:
        if (auto* menu = dynamic_cast<CKTCaptionMenuButton*>(FindCaptionButton(kPagesButton))) {
            m_bCaptionMenuOpen = TRUE;
            OnPressOtherButton(menu, this);
            m_bCaptionMenuOpen = FALSE;
        }
        break;
    default: break;
    }
}

void CKTTasksPane::OnPressOtherButton(CKTCaptionMenuButton* button, CWnd* parent)
{
    if (button == nullptr) return;
    // The shown menu numbers its items from 1 so the choice names the page.
    HMENU menu = BuildPagesMenu(1, FALSE);
    button->ShowMenu(menu, parent);
    ::DestroyMenu(menu);
    // Numbering from 1 keeps 0 free for no choice, which becomes -1 and changes nothing. The third
    // page has command 3 and gives index 2.
    const int index = button->GetChosenCommand() - 1;
    if (index >= 0) SetActivePage(index);
}

void CKTTasksPane::OnUpdateBack(CCmdUI* ui) { ui->Enable(m_nCurrentHistory >= 1); }

void CKTTasksPane::OnUpdateForward(CCmdUI* ui) { ui->Enable(m_nCurrentHistory < int(m_history.size()) - 1); }

void CKTTasksPane::OnUpdateClose(CCmdUI* ui) { ui->Enable(CanBeClosed()); }

void CKTTasksPane::OnCloseCommand() { OnHideCommand(); }

void CKTTasksPane::UpdateNavigation()
{
    UpdateCaptionButtons();
    // The caption is outside the client area, so invalidating the client would not redraw it.
    if (GetSafeHwnd() != nullptr && m_bHasCaption) SendMessage(WM_NCPAINT);
}

void CKTTasksPane::UpdateMenuButtonText()
{
    CKTTasksPaneMenuButton* menu = m_wndToolBar.GetSafeHwnd() != nullptr ? m_wndToolBar.GetMenuButton() : nullptr;
    const CKTTasksPanePage* page = GetActivePagePtr();
    if (menu == nullptr || page == nullptr) return;
    menu->m_strText = page->m_strName;
    // A new caption can change the button's width, so the bar is laid out again before it is
    // repainted.
    m_wndToolBar.LayoutButtons();
    m_wndToolBar.Invalidate();
}
