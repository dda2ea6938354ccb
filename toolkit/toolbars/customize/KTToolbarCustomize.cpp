/*
 * Runs the modeless customisation sheet: it builds the pages, makes the window and keeps the
 * toolbars in customise mode while the window lives. The sheet has to be on the heap, because
 * PostNcDestroy deletes it once Create has succeeded. The window's creation records the sheet as
 * the active one, which Active hands to other code, and PostNcDestroy clears that again. Create
 * and PostNcDestroy form a pair around EnableCustomizeMode, which disables and enables the rest of
 * the frame. The layout helpers place Help by where the Close button stands, which is the Cancel
 * button under another text.
 */
#include "toolkit/toolbars/customize/KTToolbarCustomize.h"

#include <algorithm>

#include "platform/afxframe/CDockBar.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CView.h"
#include "platform/afxwin/CWinApp.h"
#include "toolkit/controls/customize/KTCustomizePage.h"
#include "toolkit/controls/customize/KTImageEditDlg.h"
#include "toolkit/controls/customize/KTKeyboardPage.h"
#include "toolkit/controls/customize/KTMousePage.h"
#include "toolkit/controls/customize/KTOptionsPage.h"
#include "toolkit/controls/customize/KTToolbarsPage.h"
#include "toolkit/controls/customize/KTToolsPage.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTReBar.h"
#include "toolkit/frames/KTFrameForwarding.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTMouseManager.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarMessages.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"
#include "toolkit/toolbars/KTUserToolsManager.h"
#include "toolkit/toolbars/customize/KTMenuPage.h"

IMPLEMENT_DYNAMIC(CKTToolbarCustomize, CKTPropertySheet)

namespace {

constexpr UINT kCustomizeCaptionText = 16103;    // "Customize"
constexpr UINT kCustomizeCloseText = 16105;      // "Close"
constexpr UINT kAllCommandsCategoryText = 16110;
constexpr UINT kNewMenuCategoryText = 16014;     // "New Menu"
constexpr UINT kSheetHelpButton = 9;
constexpr UINT kSheetHelpContextPopup = 8;
constexpr UINT kHelpImageAlpha = 17067;
constexpr UINT kHelpImageKeyed = 16131;
// Bits per pixel from which HelpImageId may choose the image with alpha.
constexpr int kLowestAlphaDepth = 16;
// The bottom buttons' distance from the sides, and Cancel's step down.
constexpr int kBottomButtonMargin = 8;
constexpr int kCancelStepDown = 4;
constexpr int kBelowCancel = 16;

CKTToolbarCustomize* g_activeCustomizeSheet = nullptr;

// The kinds of child that stay enabled while the bars are customised.
bool StaysEnabledWhileCustomizing(CWnd* child)
{
    // A child with no permanent C++ object arrives as null, fails all the casts and is therefore
    // disabled.
    return dynamic_cast<CDockBar*>(child) != nullptr || dynamic_cast<CKTDockBar*>(child) != nullptr ||
           dynamic_cast<CKTOutlookBar*>(child) != nullptr || dynamic_cast<CKTReBar*>(child) != nullptr ||
           dynamic_cast<CKTToolBar*>(child) != nullptr;
}

// The constructor's flags as the sheet keeps them: never "no New", and the
// 2000 look offered only where the look can switch to it.
UINT SheetFlags(UINT flags)
{
    flags &= ~CKTToolbarCustomize::kNoNew;
    if ((flags & CKTToolbarCustomize::kLook2000) != 0 && !CKTVisualManager::Current()->IsLook2000Allowed())
        flags &= ~CKTToolbarCustomize::kLook2000;
    return flags;
}

CRect ChildRectIn(const CWnd& parent, const CWnd& child)
{
    CRect rect;
    child.GetWindowRect(rect);
    parent.ScreenToClient(rect);
    return rect;
}

// The Help button left of the sheet's bottom edge, level with Close; a
// button taller than Close (its picture at a high DPI) is raised so that it
// ends inside the sheet.
void PlaceHelpButton(CWnd& sheet, CWnd& help, int closeTop)
{
    CRect client;
    sheet.GetClientRect(client);
    const int height = ChildRectIn(sheet, help).Height();
    // With Close at 300, a client bottom of 330 and a button 40 high, top is min(300, 289) = 289.
    const int top = std::min(closeTop, int(client.bottom) - height - 1);
    help.SetWindowPos(nullptr, client.left + kBottomButtonMargin, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

CKTToolbarCustomize* CKTToolbarCustomize::Active() { return g_activeCustomizeSheet; }

CKTToolbarCustomize::CKTToolbarCustomize(CFrameWnd* frame, BOOL autoSetFromMenus, UINT flags,
                                         const CList<CRuntimeClass*, CRuntimeClass*>* customPages)
    : CKTPropertySheet("", frame),
      m_bAutoSetFromMenus(autoSetFromMenus),
      m_uiFlags(SheetFlags(flags)),
      m_bKeepMnemonics((flags & kKeepMnemonics) != 0),
      m_pParentFrame(frame)
{
    EnableThemedLook(KTGetGlobalData().bDialogsThemed, KTGetGlobalData().bDialogsThemed);
    // Changes apply at once: the sheet has Close and no Apply.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    if ((m_uiFlags & kResizable) != 0) {
        EnableLayout(TRUE, nullptr, TRUE);
        if ((m_uiFlags & kRememberPlacement) != 0) {
            Impl().m_bPlacementPersistence = TRUE;
            Impl().m_strPlacementKey.Empty();  // the key comes from the sheet's class
        }
    }
    m_strAllCommands = KTLoadToolkitString(kAllCommandsCategoryText);
    AddPages(autoSetFromMenus, customPages);
    SetTitle(KTLoadToolkitString(kCustomizeCaptionText));
    // AddPages makes the customise and keyboard pages whatever the flags and managers, so both
    // pointers can be used here unchecked.
    m_pCustomizePage->SetAllCommandsText(m_strAllCommands);
    m_pKeyboardPage->SetAllCommandsText(m_strAllCommands);
    if (autoSetFromMenus) SetupFromMenus();
    const CString newMenu = KTLoadToolkitString(kNewMenuCategoryText);
    CKTToolbarMenuButton newMenuButton(0, nullptr, -1, newMenu);
    AddButton(newMenu, newMenuButton);
}

// Deletes the pages the sheet made, including those that were never added to it. Under kNoTools
// there is no tools page, and deleting a null pointer does nothing.
CKTToolbarCustomize::~CKTToolbarCustomize()
{
    DeleteCategories();
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{m_pCustomizePage, m_pToolbarsPage, m_pToolsPage,
                                                                    m_pKeyboardPage, m_pMenuPage, m_pMousePage,
                                                                    m_pOptionsPage})
        delete page;
    for (POSITION at = m_customPages.GetHeadPosition(); at != nullptr;) delete m_customPages.GetNext(at);
}

// Makes the pages but adds to the sheet only those that have something to work on; the rest exist
// without a tab. The order of the AddSheetPage calls is the order of the tabs.
void CKTToolbarCustomize::AddPages(BOOL autoSetFromMenus, const CList<CRuntimeClass*, CRuntimeClass*>* customPages)
{
    CKTLocalResource scope;
    CKTFrameImpl* impl = KTFrameImplOf(m_pParentFrame);
    if (impl != nullptr) m_uiExcludedCommand = impl->m_nBarsMenuCommand;
    const BOOL hasMenuBar = impl != nullptr && impl->GetMenuBar() != nullptr;
    m_pCustomizePage = new CKTCustomizePage;
    AddSheetPage(m_pCustomizePage);
    m_pToolbarsPage = new CKTToolbarsPage(m_pParentFrame);
    AddSheetPage(m_pToolbarsPage);
    if ((m_uiFlags & kNoTools) == 0) {
        m_pToolsPage = new CKTToolsPage;
        if (g_pUserToolsManager != nullptr) AddSheetPage(m_pToolsPage);
    }
    m_pKeyboardPage = new CKTKeyboardPage(m_pParentFrame, autoSetFromMenus);
    // The keyboard page needs both a manager and an accelerator table on the frame.
    if (g_pKeyboardManager != nullptr && m_pParentFrame != nullptr && m_pParentFrame->m_hAccelTable != nullptr)
        AddSheetPage(m_pKeyboardPage);
    m_pMenuPage = new CKTMenuPage(m_pParentFrame, autoSetFromMenus);
    // Either one is enough, as the page itself disables or hides the half that has nothing to
    // show.
    if (g_pContextMenuManager != nullptr || hasMenuBar) AddSheetPage(m_pMenuPage);
    m_pMousePage = new CKTMousePage;
    if (g_pMouseManager != nullptr) AddSheetPage(m_pMousePage);
    if (customPages != nullptr)
        for (POSITION at = customPages->GetHeadPosition(); at != nullptr;) {
            CObject* made = customPages->GetNext(at)->CreateObject();
            auto* page = dynamic_cast<CPropertyPage*>(made);
            if (page == nullptr) {
                // An object that is no property page is dropped and the next class tried. A null
                // from CreateObject takes the same way harmlessly.
                delete made;
                continue;
            }
            m_customPages.AddTail(page);
            AddSheetPage(page);
        }
    m_pOptionsPage = new CKTOptionsPage(hasMenuBar);
    AddSheetPage(m_pOptionsPage);
}

BOOL CKTToolbarCustomize::Create()
{
    {
        CKTLocalResource scope;
        // A frame laid out from right to left gets a sheet mirrored in the same way.
        const DWORD exStyle =
            m_pParentFrame != nullptr && (m_pParentFrame->GetExStyle() & WS_EX_LAYOUTRTL) != 0 ? WS_EX_LAYOUTRTL : 0;
        if (!CKTPropertySheet::Create(m_pParentFrame, DWORD(-1), exStyle)) return FALSE;
    }
    // Set only now, so a PostNcDestroy that runs during a failed creation does not delete the
    // object its caller still holds.
    m_bWindowMade = TRUE;
    EnableCustomizeMode(TRUE);
    return TRUE;
}

// Entering disables the frame's direct children other than bars, so that the bars can be edited
// but the rest of the frame cannot be used. Leaving walks the same children and enables them
// again. Without a frame window only the toolbars' mode changes.
void CKTToolbarCustomize::EnableCustomizeMode(BOOL enter)
{
    CFrameWnd* frame = m_pParentFrame;
    if (frame != nullptr && frame->GetSafeHwnd() != nullptr) {
        for (HWND child = ::GetWindow(frame->GetSafeHwnd(), GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT))
            if (!StaysEnabledWhileCustomizing(CWnd::FromHandlePermanent(child))) ::EnableWindow(child, enter ? FALSE : TRUE);
        CKTFrameImpl* impl = KTFrameImplOf(frame);
        if (impl != nullptr && impl->DockManager() != nullptr)
            for (CKTMiniFrameWnd* mini : impl->DockManager()->MiniFrames())
                if (dynamic_cast<CKTBaseToolBar*>(mini->GetControlBar()) == nullptr) mini->EnableWindow(!enter);
        ::LockWindowUpdate(frame->GetSafeHwnd());
    }
    // The frame's drawing is locked while the toolbars change mode and released after the frame
    // has been told, so the changes appear together.
    CKTToolBar::SetCustomizeMode(enter);
    if (frame != nullptr && frame->GetSafeHwnd() != nullptr) {
        frame->SendMessage(REVODUVEVE_CUSTOMIZE, enter);
        ::LockWindowUpdate(nullptr);
        // Posted and not sent, so the view handles it only after the sheet's destruction has run
        // its course.
        if (!enter)
            if (CView* view = frame->GetActiveView()) view->PostMessage(WM_SETFOCUS);
    }
}

// CButtonAppearanceDlg::RunImageEditor comes here while a sheet is active. The result is TRUE only
// when the editor is closed with OK, and the caller drops the bitmap otherwise.
BOOL CKTToolbarCustomize::OnEditToolbarMenuImage(CWnd* parent, CBitmap& bitmap, int bitsPerPixel)
{
    CKTImageEditDlg editor(&bitmap, parent, bitsPerPixel);
    return editor.RunModal() == IDOK;
}

LRESULT CKTToolbarCustomize::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CKTPropertySheet::WindowProc(message, wParam, lParam);
        // A result of -1 makes the creation fail, so such a sheet is not recorded as active.
        if (result == -1) return result;
        if ((m_uiFlags & kContextHelp) != 0) ModifyStyleEx(0, WS_EX_CONTEXTHELP);
        g_activeCustomizeSheet = this;
        return result;
    }
    case WM_HELP:
        // A missing HELPINFO, or a request that ShowControlHelp declines, goes to the frame
        // instead.
        if (lParam == 0 || !ShowControlHelp(*reinterpret_cast<const HELPINFO*>(lParam))) SendHelpRequest();
        return TRUE;
    case WM_SIZE: {
        const LRESULT result = CKTPropertySheet::WindowProc(message, wParam, lParam);
        // Waits for the base class to handle the new size, since Help is placed by where Cancel
        // stands then.
        PlaceBottomButtons(FALSE);
        return result;
    }
    case WM_DPICHANGED: {
        const LRESULT result = CKTPropertySheet::WindowProc(message, wParam, lParam);
        LoadHelpImage();
        if (CWnd* help = GetDlgItem(kSheetHelpButton); help != nullptr && help->IsWindowVisible())
            help->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return result;
    }
    case WM_CONTEXTMENU:
        if ((m_uiFlags & kContextHelp) != 0 && CurrentWorkspace() != nullptr) {
            CWnd* window = CWnd::FromHandle(reinterpret_cast<HWND>(wParam));
            // Pairs of control id and help id, ended by a pair of zeros: control 100 gives 100,
            // kHelpIdBase + 100, 0, 0.
            const DWORD ids[] = {DWORD(window->GetDlgCtrlID()), kHelpIdBase + DWORD(window->GetDlgCtrlID()), 0, 0};
            CurrentWorkspace()->OnContextHelp(window, ids);
            return 0;
        }
        break;
    default:
        break;
    }
    return CKTPropertySheet::WindowProc(message, wParam, lParam);
}

// Answers only for controls, not for menu items, and only with context help switched on. FALSE
// makes WindowProc send the frame a help request instead.
BOOL CKTToolbarCustomize::ShowControlHelp(const HELPINFO& info)
{
    if ((m_uiFlags & kContextHelp) == 0 || info.iContextType != HELPINFO_WINDOW) return FALSE;
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return FALSE;
    app->WinHelp(kHelpIdBase + DWORD(info.iCtrlId), kSheetHelpContextPopup);
    return TRUE;
}

// The index of the active page goes along, so the frame can tell which tab the user wants help on.
void CKTToolbarCustomize::SendHelpRequest()
{
    if (m_pParentFrame != nullptr && m_pParentFrame->GetSafeHwnd() != nullptr)
        m_pParentFrame->SendMessage(REVODUVEVE_CUSTOMIZEHELP, WPARAM(GetActiveIndex()), LPARAM(this));
}

// Turns the standard OK and Cancel buttons into a single Close, then fits the sheet around it.
// Close keeps the id IDCANCEL, so the Escape key ends in the same branch of OnCommand.
BOOL CKTToolbarCustomize::OnInitDialog()
{
    const BOOL result = CKTPropertySheet::OnInitDialog();
    if (CWnd* ok = GetDlgItem(IDOK)) {
        ok->ShowWindow(SW_HIDE);
        // OK gives up the default button style here and Cancel takes it over below, so Enter does
        // not go to a hidden button.
        ok->ModifyStyle(BS_DEFPUSHBUTTON, 0);
    }
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) {
        cancel->ShowWindow(SW_SHOW);
        cancel->EnableWindow(TRUE);
        // The sheet ends a margin below Cancel, which moves to the right edge and a little down.
        const CRect place = ChildRectIn(*this, *cancel);
        CRect window;
        CRect client;
        GetWindowRect(window);
        GetClientRect(client);
        // Cancel's bottom is in client coordinates, so the borders and caption, window less client
        // height, are added. With Cancel ending at 400, a window 440 high and a client area 410
        // high, the height is 400 + 30 + 16 = 446.
        int height = place.bottom + (window.Height() - client.Height()) + kBelowCancel;
        if (Impl().IsThemedFrameActive())
            height -= globalUtils.GetSystemMetricsForWindow(GetSafeHwnd(), SM_CYCAPTION);
        SetWindowPos(nullptr, 0, 0, window.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        InitLayoutSize();
        // Read again because the resize has changed it. With a right edge of 500 and a button 75
        // wide, Cancel goes to 500 - 75 - 8 = 417.
        GetClientRect(client);
        cancel->SetWindowPos(nullptr, client.right - place.Width() - kBottomButtonMargin, place.top + kCancelStepDown,
                             0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        cancel->ModifyStyle(0, BS_DEFPUSHBUTTON);
        cancel->SetWindowText(KTLoadToolkitString(kCustomizeCloseText));
    }
    if (CWnd* help = GetDlgItem(kSheetHelpButton)) SetUpHelpButton(help);
    if (m_nLook == LookList || m_nLook == LookTree) {
        // The navigation lays itself out on a change of size.
        CRect window;
        GetWindowRect(window);
        // One pixel wider and back again, because setting the size it already has would bring no
        // WM_SIZE.
        SetWindowPos(nullptr, 0, 0, window.Width() + 1, window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        LayoutNavigationAndPages(nullptr, FALSE);
        PlaceBottomButtons(TRUE);
    }
    return result;
}

// Hides Help under kNoHelp; otherwise gives it its picture, fits it to that and places it level
// with Close. The placing comes last, as it depends on the button's final height.
void CKTToolbarCustomize::SetUpHelpButton(CWnd* help)
{
    if ((m_uiFlags & kNoHelp) != 0) {
        help->ShowWindow(SW_HIDE);
        help->EnableWindow(FALSE);
        return;
    }
    CKTButton* button = dynamic_cast<CKTButton*>(CWnd::FromHandlePermanent(help->GetSafeHwnd()));
    // A plain system button is subclassed by m_btnHelp so that it can carry an image; one that
    // already has a toolkit object is used as it is.
    if (button == nullptr && m_btnHelp.SubclassWindow(help->GetSafeHwnd())) button = &m_btnHelp;
    if (button == nullptr) return;
    // Shown before LoadHelpImage runs, since that skips a button without WS_VISIBLE.
    button->ShowWindow(SW_SHOW);
    button->EnableWindow(TRUE);
    button->ScaleImagesForDpi();
    LoadHelpImage();
    // Emptied before the sizing, so that no room is left for a caption.
    button->SetWindowText("");
    button->SizeToContent();
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) PlaceHelpButton(*this, *button, ChildRectIn(*this, *cancel).top);
}

UINT CKTToolbarCustomize::HelpImageId()
{
    return globalData.bUseAlphaIcons && globalData.nBitsPerPixel >= kLowestAlphaDepth ? kHelpImageAlpha
                                                                                        : kHelpImageKeyed;
}

void CKTToolbarCustomize::LoadHelpImage()
{
    CWnd* help = GetDlgItem(kSheetHelpButton);
    auto* button = help != nullptr ? dynamic_cast<CKTButton*>(CWnd::FromHandlePermanent(help->GetSafeHwnd())) : nullptr;
    if (button == nullptr || (button->GetStyle() & WS_VISIBLE) == 0) return;
    CKTLocalResource scope;
    button->SetImageFromResource(HelpImageId());
}

// Moves Help to the level of Cancel. After the initial layout it first moves Cancel itself into
// the bottom right corner.
void CKTToolbarCustomize::PlaceBottomButtons(BOOL afterInit)
{
    CWnd* help = GetDlgItem(kSheetHelpButton);
    CWnd* cancel = GetDlgItem(IDCANCEL);
    // WM_SIZE can arrive before the buttons exist, hence the null tests. The style bit is read
    // because IsWindowVisible would also be false while the sheet itself is still hidden.
    if (help == nullptr || cancel == nullptr || (help->GetStyle() & WS_VISIBLE) == 0) return;
    CRect client;
    GetClientRect(client);
    CRect place = ChildRectIn(*this, *cancel);
    if (afterInit) {
        // A client area of 500 by 400 and a button of 75 by 23 give (417, 373).
        place.MoveToXY(client.Width() - place.Width() - kBottomButtonMargin,
                       client.Height() - place.Height() - kCancelStepDown);
        cancel->SetWindowPos(nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    PlaceHelpButton(*this, *help, place.top);
}

BOOL CKTToolbarCustomize::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDCANCEL:
        // The sheet stays open while the check of the user tools fails, and the tools page comes
        // to the front. The check is left out when that page is not in the sheet.
        if (g_pUserToolsManager != nullptr && m_pToolsPage != nullptr && GetPageIndex(m_pToolsPage) >= 0 &&
            !CheckToolsBeforeClose(g_pUserToolsManager->GetUserTools())) {
            if (GetActivePage() != m_pToolsPage) SetActivePage(m_pToolsPage);
            return TRUE;
        }
        // PostNcDestroy deletes the sheet during this call, so no member may be touched after it.
        DestroyWindow();
        return TRUE;
    case kSheetHelpButton:
        SendHelpRequest();
        return TRUE;
    default:
        return CKTPropertySheet::OnCommand(wParam, lParam);
    }
}

void CKTToolbarCustomize::PostNcDestroy()
{
    // Cleared before customise mode ends, so code that runs on leaving the mode finds no active
    // sheet. The test spares another sheet that has since become active.
    if (g_activeCustomizeSheet == this) g_activeCustomizeSheet = nullptr;
    EnableCustomizeMode(FALSE);
    // A window that failed to be made leaves the sheet to its maker.
    if (m_bWindowMade) delete this;
}

// Passes the state on to the check mark on the toolbars page, for callers that have shown or
// hidden a toolbar.
void CKTToolbarCustomize::ShowToolBar(CKTToolBar* toolbar, BOOL shown)
{
    if (m_pToolbarsPage != nullptr) m_pToolbarsPage->SetToolbarCheck(toolbar, shown);
}
