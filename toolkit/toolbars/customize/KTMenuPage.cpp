/*
 * Swaps the menu that the live menu bar shows, opens context menus as editable popups and stores
 * the edited buttons in the menu hash. The hash is keyed by menu handle, so buttons are saved
 * under the handle they belong to before another menu is loaded. m_hShownMenu is the menu being
 * edited, while m_hFrameMenu is the one the bar goes back to when the page is destroyed. Control
 * notices arrive through OnCommand, and WM_DESTROY leads to OnPageDestroy, which makes the last
 * saves, restores the bar and writes the options.
 */
#include "toolkit/toolbars/customize/KTMenuPage.h"

#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CMDIChildWnd.h"
#include "platform/afxframe/CMDIFrameWnd.h"
#include "platform/afxframe/CMultiDocTemplate.h"
#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CView.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/base/Sound.h"
#include "platform/controls/ComboBox.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/dialogs/KTThemedMessageBox.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTMenuHash.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBarMessages.h"
#include "toolkit/toolbars/customize/KTToolbarCustomize.h"

IMPLEMENT_DYNAMIC(CKTMenuPage, CKTPropertyPage)

namespace {

constexpr UINT kCannotCustomizeMenusText = 16007;
constexpr UINT kDefaultMenuName = 16106;
constexpr UINT kDefaultMenuDescription = 16107;
constexpr UINT kNoContextMenuLine = 16108;
constexpr UINT kResetMenuQuestion = 16113;
// The first four names stand at the index of their animation value, so only the last item needs
// translating to and from kSystemAnimation.
constexpr const char* kAnimationNames[] = {"None", "Unfold", "Slide", "Fade", "[Default]"};
constexpr int kDefaultAnimationItem = 4;
constexpr CDocTemplate::DocStringIndex kDescriptionString = CDocTemplate::DocStringIndex(6);

// The first live menu bar.
CKTMenuBar* FindMenuBar()
{
    const CObList& bars = CKTToolBar::GetAllToolBars();
    for (POSITION at = bars.GetHeadPosition(); at != nullptr;)
        if (auto* bar = dynamic_cast<CKTMenuBar*>(bars.GetNext(at)))
            if (bar->GetSafeHwnd() != nullptr) return bar;
    return nullptr;
}

}  // namespace

// Being static, the point outlives the page, so a page opened later puts its popup where the last
// one stood. The reference lets SaveContextPopup write it.
CPoint& CKTMenuPage::RememberedPoint()
{
    static CPoint point(100, 100);
    return point;
}

// The options are copied into members here, changed there by ReadOptions and written back in
// OnPageDestroy.
CKTMenuPage::CKTMenuPage(CFrameWnd* frame, BOOL listDocumentMenus)
    : CKTPropertyPage(kTemplateId),
      m_nAnimation(KTMenuOptions::Animation()),
      m_bShadows(KTMenuOptions::MenuShadows()),
      m_bListDocumentMenus(listDocumentMenus),
      m_pFrameToNotify(frame)
{
}

// The -1 for a missing control equals CB_ERR, so the callers' tests for a negative index cover a
// missing control as well as an empty selection.
LRESULT CKTMenuPage::SendTo(UINT id, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* control = GetDlgItem(int(id));
    return control != nullptr ? control->SendMessage(message, wParam, lParam) : LRESULT(-1);
}

// The data goes to the index that CB_ADDSTRING returns, which is right for a sorted combo too. Its
// error codes are negative and leave the data unset.
int CKTMenuPage::AddItem(UINT combo, LPCSTR text, DWORD_PTR data)
{
    const int index = int(SendTo(combo, CB_ADDSTRING, 0, LPARAM(text)));
    if (index >= 0) SendTo(combo, CB_SETITEMDATA, WPARAM(index), LPARAM(data));
    return index;
}

CString CKTMenuPage::SelectedText(UINT combo)
{
    CString text;
    const int index = int(SendTo(combo, CB_GETCURSEL));
    if (index < 0) return text;
    const int length = int(SendTo(combo, CB_GETLBTEXTLEN, WPARAM(index)));
    if (length <= 0) return text;
    // The length leaves out the closing zero, so a text of 5 characters needs a buffer of 6.
    // ReleaseBuffer then finds the string's length from that zero.
    SendTo(combo, CB_GETLBTEXT, WPARAM(index), LPARAM(text.GetBuffer(length + 1)));
    text.ReleaseBuffer();
    return text;
}

void CKTMenuPage::ShowControl(UINT id, BOOL show)
{
    if (CWnd* control = GetDlgItem(int(id))) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

BOOL CKTMenuPage::OnInitDialog()
{
    const BOOL result = CKTPropertyPage::OnInitDialog();
    for (const char* name : kAnimationNames) AddItem(kAnimations, name);
    SendTo(kAnimations, CB_SETCURSEL,
           WPARAM(m_nAnimation == KTMenuOptions::kSystemAnimation ? kDefaultAnimationItem : m_nAnimation));
    SendTo(kShadows, BM_SETCHECK, m_bShadows ? BST_CHECKED : BST_UNCHECKED);
    m_pMenuBar = FindMenuBar();
    // Only the frame menu controls depend on the bar; context menus and options work without it.
    if (m_pMenuBar == nullptr) {
        GetDlgItem(int(kFrameMenus))->EnableWindow(FALSE);
        GetDlgItem(int(kResetFrame))->EnableWindow(FALSE);
        m_strDescription = KTLoadToolkitString(kCannotCustomizeMenusText);
        SetDlgItemText(int(kDescription), m_strDescription);
    } else {
        m_pMenuBar->SetMenuPage(this);
        // The menu on show at opening is the one to go back to, and its buttons are saved before
        // FillFrameMenus can switch the bar to another.
        m_hFrameMenu = m_pMenuBar->GetMenu();
        m_pMenuBar->SetHotButton(-1);
        TheMenuHash().SaveMenuBar(m_hFrameMenu, m_pMenuBar);
        FillFrameMenus();
    }
    FillContextMenus();
    const CKTToolbarCustomize* sheet = CKTToolbarCustomize::Active();
    const UINT flags = sheet != nullptr ? sheet->GetFlags() : CKTToolbarCustomize::kDefaultFlags;
    // A hidden control keeps its state and still answers messages, so ReadOptions reads back the
    // value set above.
    if ((flags & CKTToolbarCustomize::kMenuShadows) == 0) ShowControl(kShadows, FALSE);
    if ((flags & CKTToolbarCustomize::kMenuAnimations) == 0) {
        ShowControl(kAnimationLabel, FALSE);
        ShowControl(kAnimations, FALSE);
    }
    return result;
}

// Lists the multi-document templates that have a shared menu, with the template pointer as item
// data, and last the default menu with data 0. The item whose menu the bar shows is selected, or
// the default if none matches.
void CKTMenuPage::FillFrameMenus()
{
    int selected = -1;
    CWinApp* app = AfxGetApp();
    if (m_bListDocumentMenus && app != nullptr && app->m_pDocManager != nullptr) {
        CList<UINT, UINT> listed;
        for (POSITION at = app->GetFirstDocTemplatePosition(); at != nullptr;) {
            auto* multi = dynamic_cast<CMultiDocTemplate*>(app->GetNextDocTemplate(at));
            // Templates with the same resource id get one item: two document types built on id 130
            // appear once, under the name of the first.
            if (multi == nullptr || multi->m_hMenuShared == nullptr || listed.Find(multi->GetResourceId()) != nullptr)
                continue;
            listed.AddTail(multi->GetResourceId());
            CString name;
            multi->GetDocString(name, CDocTemplate::fileNewName);
            const int index = AddItem(kFrameMenus, name, DWORD_PTR(multi));
            if (multi->m_hMenuShared == m_hFrameMenu) selected = index;
        }
    }
    const int defaultItem = AddItem(kFrameMenus, KTLoadToolkitString(kDefaultMenuName), 0);
    if (selected < 0) {
        selected = defaultItem;
        // Tells OnResetFrameMenu that the bar's menu matched no template when the list was filled.
        m_bDefaultMenuSelected = TRUE;
    }
    // Must be set before the handler below runs, as that first saves the bar's buttons under
    // m_hShownMenu.
    m_hShownMenu = m_hFrameMenu;
    SendTo(kFrameMenus, CB_SETCURSEL, WPARAM(selected));
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the handler is called by hand.
    OnSelChangeFrameMenu();
}

void CKTMenuPage::FillContextMenus()
{
    // Item 0 means no context menu. OnSelChangeContextMenu opens nothing for it, and
    // CloseContextMenu returns to it.
    AddItem(kContextMenus, KTLoadToolkitString(kNoContextMenuLine));
    SendTo(kContextMenus, CB_SETCURSEL, 0);
    if (g_pContextMenuManager == nullptr) {
        for (UINT id : {kContextLabel, kContextMenus, kHint, kContextGroup, kResetContext}) ShowControl(id, FALSE);
        return;
    }
    CStringList names;
    g_pContextMenuManager->GetMenuNames(names);
    for (POSITION at = names.GetHeadPosition(); at != nullptr;) AddItem(kContextMenus, names.GetNext(at));
    const BOOL any = !names.IsEmpty();
    GetDlgItem(int(kContextLabel))->EnableWindow(any);
    GetDlgItem(int(kContextMenus))->EnableWindow(any);
    // A reset works on an open popup, so the button waits until OnSelChangeContextMenu has made
    // one.
    GetDlgItem(int(kResetContext))->EnableWindow(FALSE);
}

// Has to run before the bar loads another menu, or the edits on it are lost. A null m_hShownMenu
// means that the buttons are not to be saved.
void CKTMenuPage::SaveShownMenu()
{
    if (m_pMenuBar == nullptr || m_hShownMenu == nullptr) return;
    m_pMenuBar->SetHotButton(-1);
    TheMenuHash().SaveMenuBar(m_hShownMenu, m_pMenuBar);
}

void CKTMenuPage::OnSelChangeFrameMenu()
{
    if (m_pMenuBar == nullptr) return;
    SaveShownMenu();
    const int index = int(SendTo(kFrameMenus, CB_GETCURSEL));
    if (index < 0) {
        SetDlgItemText(int(kDescription), "");
        SendTo(kIcon, STM_SETICON, 0);
        // Later saves do nothing until a menu is chosen again.
        m_hShownMenu = nullptr;
        return;
    }
    auto* documentTemplate = reinterpret_cast<CDocTemplate*>(SendTo(kFrameMenus, CB_GETITEMDATA, WPARAM(index)));
    HMENU menu = nullptr;
    HICON icon = nullptr;
    // The default menu's item data is 0, and a cast of null gives null, so that item takes the
    // else branch.
    if (auto* multi = dynamic_cast<CMultiDocTemplate*>(documentTemplate)) {
        multi->GetDocString(m_strDescription, kDescriptionString);
        icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(multi->GetResourceId()));
        // A template id with no icon of its own gets the system's standard application icon.
        if (icon == nullptr) icon = ::LoadIcon(nullptr, IDI_APPLICATION);
        menu = multi->m_hMenuShared;
    } else {
        m_strDescription = KTLoadToolkitString(kDefaultMenuDescription);
        CWnd* main = AfxGetMainWnd();
        if (main != nullptr && main->GetSafeHwnd() != nullptr)
            icon = reinterpret_cast<HICON>(::GetClassLongPtr(main->GetSafeHwnd(), GCLP_HICON));
        menu = m_pMenuBar->GetDefaultMenu();
    }
    // A menu the bar shows already (the frame showed it) keeps its buttons.
    if (m_pMenuBar->GetMenu() != menu) m_pMenuBar->CreateFromMenu(menu, FALSE, TRUE);
    SendTo(kIcon, STM_SETICON, WPARAM(icon));
    SetDlgItemText(int(kDescription), m_strDescription);
    m_hShownMenu = menu;
}

BOOL CKTMenuPage::AskReset(const CString& name)
{
    CString question;
    question.Format(KTLoadToolkitString(kResetMenuQuestion), name.GetString());
    constexpr UINT kStyle = MB_YESNO | MB_ICONQUESTION;
    const int answer = IsThemed() ? ShowThemedMessageBox(this, question, nullptr, kStyle)
                                      : AfxMessageBox(question, kStyle);
    return answer == IDYES;
}

// Moves the members that hold the old menu handle to the fresh one before the old menu is
// discarded, since they serve later as hash keys and for restoring the bar.
void CKTMenuPage::OnResetFrameMenu()
{
    if (m_pMenuBar == nullptr) return;
    const int index = int(SendTo(kFrameMenus, CB_GETCURSEL));
    if (index < 0 || !AskReset(SelectedText(kFrameMenus))) return;
    auto* documentTemplate = reinterpret_cast<CDocTemplate*>(SendTo(kFrameMenus, CB_GETITEMDATA, WPARAM(index)));
    auto* multi = dynamic_cast<CMultiDocTemplate*>(documentTemplate);
    // A null template stands for the default menu and passes; a template of another kind has no
    // shared menu to reload.
    if (documentTemplate != nullptr && multi == nullptr) return;
    const HMENU oldMenu = m_pMenuBar->ReloadMenu(multi, m_pFrameToNotify);
    // A null result ends the reset with both handles unchanged.
    if (oldMenu == nullptr) return;
    const HMENU fresh = multi != nullptr ? multi->m_hMenuShared : m_pMenuBar->GetDefaultMenu();
    if (m_hShownMenu == oldMenu) m_hShownMenu = fresh;
    // The second test is for a bar whose menu matched no template: resetting the default menu then
    // makes the fresh one the menu to go back to, even if m_hFrameMenu was a different handle.
    if (m_hFrameMenu == oldMenu || (multi == nullptr && m_bDefaultMenuSelected)) m_hFrameMenu = fresh;
    if (m_pFrameToNotify != nullptr && m_pFrameToNotify->GetSafeHwnd() != nullptr)
        m_pFrameToNotify->OnUpdateFrameMenu(nullptr);
    // Comes after the members have changed and the frame has been notified.
    CKTMenuBar::DiscardMenu(oldMenu);
    m_pMenuBar->Invalidate();
}

// Needs the popup's window, from which both the place and the edited buttons are taken. The menu
// is looked up by id, and a menu no longer registered is not saved.
void CKTMenuPage::SaveContextPopup()
{
    if (m_pContextPopup == nullptr || m_pContextPopup->GetSafeHwnd() == nullptr) return;
    CRect rect;
    m_pContextPopup->GetWindowRect(rect);
    RememberedPoint() = rect.TopLeft();
    if (g_pContextMenuManager != nullptr) {
        HMENU menu = g_pContextMenuManager->GetMenuById(m_uiContextMenuId);
        if (menu != nullptr) TheMenuHash().SaveMenuBar(menu, m_pContextPopup->GetMenuBar());
    }
}

void CKTMenuPage::CloseContextMenu()
{
    if (m_pContextPopup == nullptr) return;
    SaveContextPopup();
    CKTPopupMenu* popup = m_pContextPopup;
    // The member is cleared and the page detached before WM_CLOSE, because the popup deletes
    // itself with its window and must not be reached through this page meanwhile.
    m_pContextPopup = nullptr;
    popup->SetCustomizePage(nullptr);
    if (popup->GetSafeHwnd() != nullptr) popup->SendMessage(WM_CLOSE);
    SendTo(kContextMenus, CB_SETCURSEL, 0);
    if (CWnd* reset = GetDlgItem(int(kResetContext))) reset->EnableWindow(FALSE);
    m_uiContextMenuId = 0;
}

// Saves and closes the open popup whatever was chosen, then opens the selected menu.
// CloseContextMenu would not do here, as it sets the combo back to item 0 before the selection is
// read.
void CKTMenuPage::OnSelChangeContextMenu()
{
    // Switched off first, so that each early return leaves it off.
    GetDlgItem(int(kResetContext))->EnableWindow(FALSE);
    if (g_pContextMenuManager == nullptr) return;
    if (m_pContextPopup != nullptr) {
        SaveContextPopup();
        CKTPopupMenu* popup = m_pContextPopup;
        m_pContextPopup = nullptr;
        popup->SetCustomizePage(nullptr);
        if (popup->GetSafeHwnd() != nullptr) popup->SendMessage(WM_CLOSE);
    }
    const int index = int(SendTo(kContextMenus, CB_GETCURSEL));
    if (index <= 0) return;
    const CString name = SelectedText(kContextMenus);
    UINT id = 0;
    HMENU menu = g_pContextMenuManager->GetMenuByName(name, &id);
    if (menu == nullptr) {
        ::MessageBeep(UINT(-1));
        return;
    }
    m_uiContextMenuId = id;
    auto* popup = new CKTPopupMenu;  // deletes itself with its window
    popup->KeepMenuHandle();
    CWnd* owner = GetTopLevelFrame() != nullptr ? static_cast<CWnd*>(GetTopLevelFrame()) : GetParent();
    const CPoint at = RememberedPoint();
    // The popup is filled from the first submenu, while saves use the handle of the registered
    // menu itself as the key.
    if (!popup->CreatePopup(owner, at.x, at.y, ::GetSubMenu(menu, 0), FALSE, TRUE)) {
        // No window was made to take the object with it, so it is deleted here.
        delete popup;
        AfxMessageBox("Can't create context menu!");
        return;
    }
    popup->SetWindowText(name);
    popup->SetCustomizePage(this);
    m_pContextPopup = popup;
    GetDlgItem(int(kResetContext))->EnableWindow(TRUE);
}

// Refills the open popup from the registered menu, lets the frame adjust it, saves the result and
// opens the popup anew.
void CKTMenuPage::OnResetContextMenu()
{
    if (g_pContextMenuManager == nullptr || m_pContextPopup == nullptr) return;
    const CString name = SelectedText(kContextMenus);
    if (!AskReset(name)) return;
    UINT id = 0;
    HMENU menu = g_pContextMenuManager->GetMenuByName(name, &id);
    if (menu == nullptr) {
        ::MessageBeep(UINT(-1));
        return;
    }
    CKTPopupMenuBar* bar = m_pContextPopup->GetMenuBar();
    bar->ImportFromMenu(::GetSubMenu(menu, 0));
    if (m_pFrameToNotify != nullptr && m_pFrameToNotify->GetSafeHwnd() != nullptr)
        m_pFrameToNotify->SendMessage(REVODUVEVE_RESETCONTEXTMENU, id, LPARAM(m_pContextPopup));
    // Saved after the frame has had its turn, so that its changes to the popup are kept too.
    TheMenuHash().SaveMenuBar(menu, bar);
    // The selection is unchanged, so this closes the popup and opens the same menu again; bar must
    // not be used afterwards.
    OnSelChangeContextMenu();
}

void CKTMenuPage::SelectFrameMenu(CDocTemplate* documentTemplate, BOOL keepShown)
{
    const int count = int(SendTo(kFrameMenus, CB_GETCOUNT));
    int found = -1;
    for (int index = 0; index < count && found < 0; ++index)
        if (reinterpret_cast<CDocTemplate*>(SendTo(kFrameMenus, CB_GETITEMDATA, WPARAM(index))) == documentTemplate)
            found = index;
    if (found < 0) return;
    SendTo(kFrameMenus, CB_SETCURSEL, WPARAM(found));
    // With no shown menu SaveShownMenu does nothing, so the buttons now on the bar are not stored
    // under the former handle.
    if (!keepShown) m_hShownMenu = nullptr;
    // The menu on the bar at this moment becomes the one to go back to when the page closes.
    if (m_pMenuBar != nullptr) m_hFrameMenu = m_pMenuBar->GetMenu();
    OnSelChangeFrameMenu();
}

void CKTMenuPage::OnPageDestroy()
{
    KTMenuOptions::Animation() = m_nAnimation;
    // The bar is let go only if it still belongs to this page.
    if (m_pMenuBar != nullptr && m_pMenuBar->GetMenuPage() == this) m_pMenuBar->SetMenuPage(nullptr);
    if (m_pMenuBar != nullptr && m_hShownMenu != nullptr) {
        // The save comes first because CreateFromMenu replaces the buttons that are to be saved.
        SaveShownMenu();
        m_pMenuBar->CreateFromMenu(m_hFrameMenu, FALSE, TRUE);
    }
    if (m_pContextPopup != nullptr) {
        CKTPopupMenu* popup = m_pContextPopup;
        // Ends a mouse capture or similar mode in the popup's bar before its buttons are saved.
        popup->GetMenuBar()->SendMessage(WM_CANCELMODE);
        SaveContextPopup();
        m_pContextPopup = nullptr;
        popup->SetCustomizePage(nullptr);
        if (popup->GetSafeHwnd() != nullptr) popup->SendMessage(WM_CLOSE);
    }
    KTMenuOptions::MenuShadows() = m_bShadows;
}

void CKTMenuPage::ReadOptions()
{
    // Read as the user changes them: while the sheet closes the controls
    // may answer no more.
    const int animation = int(SendTo(kAnimations, CB_GETCURSEL));
    // A negative answer keeps the former value. Item 2 gives animation 2, item 4 gives
    // kSystemAnimation.
    if (animation >= 0)
        m_nAnimation = animation == kDefaultAnimationItem ? KTMenuOptions::kSystemAnimation : animation;
    const LRESULT shadows = SendTo(kShadows, BM_GETCHECK);
    if (shadows != LRESULT(-1)) m_bShadows = shadows == BST_CHECKED;
}

BOOL CKTMenuPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == kFrameMenus && code == CBN_SELCHANGE) OnSelChangeFrameMenu();
    else if (id == kContextMenus && code == CBN_SELCHANGE) OnSelChangeContextMenu();
    else if (id == kResetFrame && code == BN_CLICKED) OnResetFrameMenu();
    else if (id == kResetContext && code == BN_CLICKED) OnResetContextMenu();
    else if ((id == kAnimations && code == CBN_SELCHANGE) || (id == kShadows && code == BN_CLICKED)) ReadOptions();
    else return CKTPropertyPage::OnCommand(wParam, lParam);
    return TRUE;
}

LRESULT CKTMenuPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Runs ahead of the base class, so the menus are saved and the bar restored while the page's
    // window and controls still exist.
    if (message == WM_DESTROY) OnPageDestroy();
    return CKTPropertyPage::WindowProc(message, wParam, lParam);
}
