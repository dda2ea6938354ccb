/*
 * Builds, places and closes a popup menu window and links it to the popup that opened it.
 * CreatePopup makes the window; OnCreate, running inside that call, makes the bar and shadow, and
 * BuildItems fills the rows, announces the popup to dialog and frame and lays it out.
 * LayoutAndPosition works from the opening point through a chain of placing and fitting steps that
 * share m_DropDirection and m_ptLocation. m_pParentBtn ties a popup to its opener, and
 * m_pActivePopupMenu is the innermost tracking popup. Closing runs CloseMenu, OnDestroy,
 * PostNcDestroy; the links must be read before OnDestroy clears them.
 */
#include "toolkit/toolbars/KTPopupMenu.h"

#include <algorithm>
#include <string>

#include "platform/afxwin/CWinApp.h"
#include "platform/base/Files.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/controls/KTBreadcrumb.h"
#include "toolkit/core/KTDockingQueries.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/dialogs/dialog/KTDlgImpl.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/frames/KTFrameForwarding.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/toolbars/customize/KTMenuPage.h"
#include "toolkit/frames/KTOleInPlaceFrame.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTMenuHash.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTMenuSound.h"
#include "toolkit/toolbars/KTShadowWnd.h"
#include "toolkit/toolbars/KTShowAllButton.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"
#include "toolkit/toolbars/KTUserTool.h"
#include "toolkit/toolbars/KTUserToolsManager.h"
#include "toolkit/toolbars/KTWorkArea.h"

IMPLEMENT_DYNCREATE(CKTPopupMenu, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CKTPopupMenu, CMiniFrameWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_MOUSEACTIVATE()
ON_WM_KEYDOWN()
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_SETCURSOR()
ON_WM_NCHITTEST()
ON_WM_NCLBUTTONDOWN()
ON_WM_MOUSEWHEEL()
ON_WM_ACTIVATEAPP()
ON_WM_WINDOWPOSCHANGED()
ON_WM_ERASEBKGND()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

CKTPopupMenu* CKTPopupMenu::m_pActivePopupMenu = nullptr;
// While this is null, FindFlaggedPopup answers null without walking the chain.
CKTPopupMenu* CKTPopupMenu::s_pMiniToolbar = nullptr;
// Mirrors a popup whose parent is not mirrored; unlike a mirrored parent, it does not switch the
// animation off.
BOOL CKTPopupMenu::m_bForceRTL = FALSE;
BOOL CKTPopupMenu::m_bShadowsOutsideFrame = TRUE;
// Has no effect in customize mode, where CreatePopup leaves the topmost style out.
BOOL CKTPopupMenu::m_bAlwaysOnTop = FALSE;
// Matters when no user tools are defined: the tools placeholder row then stays instead of being
// removed.
BOOL CKTPopupMenu::m_bKeepToolsPlaceholder = FALSE;
// A floor that OnCreate applies to the bar's own minimum width; the larger of the two counts.
int CKTPopupMenu::m_nMinWidth = 0;
int CKTPopupMenu::m_nRequestedCornerType = 0;

namespace {

constexpr UINT kMenuBarId = 1;
constexpr int kDefaultOffset = 5;  // from the parent's client origin
constexpr UINT kLastRecentFileCommand = 0xE11F;
constexpr int kTearOffStripHeight = 10;
// Gripper heights before scaling: the first when the popup has a minimum resize width, the second
// when it has none.
constexpr int kGripperBoth = 12, kGripperVertical = 9;
constexpr UINT kRecentFile11 = 0xE11A;
constexpr int kSystemCornersMargin = 4;
constexpr UINT kCaptionMenuButton = 25;  // a floating frame's caption menu

CWnd* ActivePopupMenu() { return CKTPopupMenu::GetActiveMenu(); }

// The vertical menu bar the button lies on; null for any other place.
const CKTMenuBar* VerticalMenuBarOf(const CKTToolbarMenuButton* button)
{
    const auto* bar = button != nullptr ? DYNAMIC_DOWNCAST(CKTMenuBar, button->m_pWndParent) : nullptr;
    return bar != nullptr && bar->GetSafeHwnd() != nullptr && !bar->IsHorizontal() ? bar : nullptr;
}

// The current folder, of any length.
CString CurrentFolder()
{
    // Asked with no buffer, the call returns the size needed including the terminator, so no fixed
    // path limit applies.
    const DWORD needed = ::GetCurrentDirectoryA(0, nullptr);
    if (needed == 0) return CString();
    std::string buffer(needed + 1, '\0');
    const DWORD length = ::GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    // Another thread may change the folder between the two calls. A length that does not fit the
    // buffer means nothing usable was written, and the answer is an empty string.
    return length > 0 && length < buffer.size() ? CString(buffer.c_str()) : CString();
}

}  // namespace

// Registers the query as a callback, so that the docking code can ask for the active menu without
// depending on this class.
void KTInstallPopupMenuQuery() { KTSetActivePopupMenuQuery(ActivePopupMenu); }

// Delegates with a bar made on the heap. The member reference is bound to it first, and the body
// then gives that same bar an owner.
CKTPopupMenu::CKTPopupMenu() : CKTPopupMenu(*new CKTPopupMenuBar)
{
    m_pOwnMenuBar.reset(&m_wndMenuBar);
}

// A bar handed in is held by reference and not owned: it has to stay alive as long as the popup's
// window uses it.
CKTPopupMenu::CKTPopupMenu(CKTPopupMenuBar& bar) : m_wndMenuBar(bar)
{
    // A remote display never animates menus, for good.
    if (::GetSystemMetrics(SM_REMOTESESSION) != 0) m_AnimationType = kNoAnimation;
    const int bitsPerPixel = KTGetGlobalData().nBitsPerPixel;
    // A depth of 0 counts as deep colour, as 16 or 32 do; 1 to 8 do not.
    const BOOL deepColour = bitsPerPixel == 0 || bitsPerPixel > 8;
    // A display of 8 bits per pixel or fewer never fades, for good.
    if (!deepColour && EffectiveAnimationType() == kFade) m_AnimationType = kNoAnimation;
    if (KTMenuOptions::MenuShadows() && !KTToolBarClass::IsCustomizeMode() && deepColour)
        m_iShadowSize = CKTVisualManager::Current()->m_nMenuShadowDepth;
    // Read after both tests above, since each of them can switch the animation off.
    m_bAnimationIsDone = EffectiveAnimationType() == kNoAnimation;
    if (KTGetGlobalData().bAccessibility) EnableActiveAccessibility();
}

CKTPopupMenu::~CKTPopupMenu()
{
    // The tip and the shadow's window normally went in OnDestroy; this covers a popup that got no
    // window and frees the shadow object itself.
    CKTTooltipManager::DeleteTooltip(m_pTearOffTip);
    delete m_pShadowWnd;
    for (HBITMAP image : {m_bmpScreen, m_bmpMenu, m_bmpBlend})
        if (image != nullptr) ::DeleteObject(image);
    // A menu that goes away is no longer the open one.
    if (m_pActivePopupMenu == this) m_pActivePopupMenu = nullptr;
    // The button may have opened another popup since, so it is told only while it still points at
    // this one. After OnDestroy the pointer is null and the button is not told twice.
    if (m_pParentBtn != nullptr && m_pParentBtn->GetPopupMenu() == this) m_pParentBtn->OnPopupGone();
    // Without m_bDestroyMenu the menu handle stays the caller's.
    if (m_bDestroyMenu && m_hMenu != nullptr) ::DestroyMenu(m_hMenu);
}

// ---- creation ----

BOOL CKTPopupMenu::CreatePopup(CWnd* parent, int x, int y, HMENU menu, BOOL locked, BOOL ownMessageWindow)
{
    if (parent == nullptr) return FALSE;
    PlayMenuSound(2);
    // Stored before anything can fail below: with m_bDestroyMenu set, the destructor frees the
    // handle even when the window was not made.
    m_hMenu = menu;
    // The pair (-1, -1) asks for the default place. With the parent's client area starting at
    // (100, 200) on the screen, the popup opens at (105, 205).
    if (x == -1 && y == -1) {
        CRect client;
        parent->GetClientRect(client);
        parent->ClientToScreen(client);
        x = client.left + kDefaultOffset;
        y = client.top + kDefaultOffset;
    }
    // Layout overwrites m_ptLocation with its result; the initial point is kept because
    // PlaceBesideFloatingMenuBar computes from where the popup was opened.
    m_ptLocation = m_ptLocationInitial = CPoint(x, y);

    DWORD exStyle = 0;
    if (m_bForceRTL || (parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0) exStyle |= WS_EX_LAYOUTRTL;
    if ((parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0) {
        m_bDisableAnimation = TRUE;
        m_bAnimationIsDone = TRUE;
    }
    if (m_bAlwaysOnTop && !KTToolBarClass::IsCustomizeMode()) exStyle |= WS_EX_TOPMOST;
    const CKTPopupMenu* parentPopup = nullptr;
    if (m_pParentBtn != nullptr) {
        if (CKTPopupMenuBar* bar = m_pParentBtn->GetParentPopupBar()) parentPopup = bar->GetPopupMenu();
    }
    // A sub-menu of a tracking popup tracks too. ActivatePopupMenu records just tracking popups as
    // the active one, so the chain depends on this being passed down.
    if (parentPopup != nullptr) m_bTrackMode = m_bTrackMode || parentPopup->m_bTrackMode;
    // Commands of a sub-menu go to the same window as those of the popup above it, unless the
    // caller claims them for the parent. A root popup keeps the window set beforehand.
    m_pMessageWnd = ownMessageWindow ? parent : (parentPopup != nullptr ? parentPopup->m_pMessageWnd : m_pMessageWnd);

    CWnd* owner = parent->GetOwner();
    // CS_SAVEBITS lets the system keep the covered pixels and put them back when this short-lived
    // window goes.
    LPCSTR className = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
    // A window that fails while being made leaves the object to the caller.
    m_bInCreatePopup = TRUE;
    // OnCreate runs inside this call, so on success the rows exist and m_FinalSize is known. On
    // failure the window still passes through PostNcDestroy, where m_bInCreatePopup prevents the
    // object from deleting itself. The empty rectangle is a starting point that layout replaces.
    const BOOL created = CMiniFrameWnd::CreateEx(exStyle, className, "", WS_POPUP, CRect(x, y, x, y),
                                                 owner != nullptr ? owner : parent, 0);
    m_bInCreatePopup = FALSE;
    if (!created || GetSafeHwnd() == nullptr) return FALSE;
    // The width is known only now, so the popup is shifted and laid out again. x becomes the last
    // pixel column: x = 500 with a width of 120 gives a left edge of 381.
    if (m_bRightAlign) {
        m_ptLocation.x = x - m_FinalSize.cx + 1;
        m_ptLocationInitial = m_ptLocation;
        LayoutAndPosition();
    }
    GetMenuBar()->SetLocked(locked);
    if (WillAnimate()) {
        const int type = EffectiveAnimationType();
        // The size of the first animation step. Unfolding starts from one button by one row,
        // sliding from the full width and one row; the other types start at the full size with the
        // shadow strip.
        m_AnimSize = CSize(m_FinalSize.cx + m_iShadowSize, m_FinalSize.cy + m_iShadowSize);
        if (type == kUnfold) m_AnimSize = CSize(GetMenuBar()->ButtonWidth(), GetMenuBar()->GetRowHeight());
        if (type == kSlide) m_AnimSize.cy = GetMenuBar()->GetRowHeight();
        if (type == kFade && m_iShadowSize == 0) m_AnimSize = m_FinalSize;
        SetTimer(kAnimationTimer, static_cast<UINT>(m_AnimationSpeed), nullptr);
        m_dwStartTick = ::GetTickCount();
    }
    FitShadowToFrame();
    // Shown without activation, so the application's window stays active while the menu is open.
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The shadow follows once the popup is visible; otherwise it would stand on the screen beside
    // nothing.
    if (m_pShadowWnd != nullptr && !ShadowWaitsForAnimation()) m_pShadowWnd->UpdatePosition();
    return TRUE;
}

// Any -1 here makes CreatePopup answer FALSE. The bar's modes, the corners and the shadow have to
// be settled before BuildItems, because the layout at its end uses all of them.
int CKTPopupMenu::OnCreate(LPCREATESTRUCT create)
{
    if (CMiniFrameWnd::OnCreate(create) == -1) return -1;
    GetMenuBar()->m_bTrackMode = m_bTrackMode;
    // A palette takes its row count from the button and has no gutter, so these are set before the
    // rows are measured.
    if (m_pParentBtn != nullptr && m_pParentBtn->m_bMenuPaletteMode) {
        GetMenuBar()->m_bPaletteMode = TRUE;
        GetMenuBar()->m_bNoGutter = TRUE;
        GetMenuBar()->m_nPaletteRows = m_pParentBtn->m_nPaletteRows;
    }
    // With an animation to come the bar starts hidden, so its rows do not appear before the first
    // step.
    if (!GetMenuBar()->CreateToolBar(this, WS_CHILD | (WillAnimate() ? 0 : WS_VISIBLE), kMenuBarId)) return -1;
    // Rounded corners drawn by the system come with its shadow: the popup
    // draws none and its rows keep clear of the corners.
    if (KTGetGlobalData().ApplyWindowCornerPreference(GetSafeHwnd(), GetRequestedCornerType())) {
        // Zero here also skips the shadow window below.
        m_iShadowSize = 0;
        m_bSystemCorners = TRUE;
        GetMenuBar()->m_nExtraBorder = KTGetGlobalUtils().ScaleIntForWindow(kSystemCornersMargin, GetSafeHwnd());
    }
    // With layered windows such a popup's shadow is its shadow window's or
    // none at all; without them the popup draws its own.
    if (m_iShadowSize > 0 && UsesShadowWindow() && KTGetGlobalData().pfnUpdateLayeredWindow != nullptr) {
        auto* shadow = new CKTShadowWnd(this, m_iShadowSize);
        if (shadow->Create())
            m_pShadowWnd = shadow;
        else
            delete shadow;
        // Cleared whether or not the shadow window could be made: layout, animation size and
        // parent repainting then reserve no strip inside the popup's own window.
        m_iShadowSize = 0;
    }
    GetMenuBar()->m_iMinWidth = std::max(GetMenuBar()->m_iMinWidth, m_nMinWidth);
    // For a WS_POPUP window GetParent gives the owner, so the bar's owner lies outside the popup.
    GetMenuBar()->SetOwner(GetParent());
    // While this is set, a frame that refuses the popup makes BuildItems fail; ActivatePopupMenu
    // does not close a window that is still being made.
    m_bCreating = TRUE;
    const BOOL built = BuildItems();
    m_bCreating = FALSE;
    return built ? 0 : -1;
}

BOOL CKTPopupMenu::IsRecentlyUsedFilterAllowed() const
{
    // The opening button decides. A popup opened without one, such as a context menu, is not
    // filtered.
    return m_pParentBtn != nullptr && m_pParentBtn->IsRecentlyUsedFilterAllowed();
}

BOOL CKTPopupMenu::BuildItems()
{
    // Without a menu handle the rows already put into the bar are used as they are.
    if (m_hMenu != nullptr) {
        const BOOL filter =
            !m_bShowAllItems && KTMenuOptions::IsFilteringRarelyUsed() && IsRecentlyUsedFilterAllowed();
        // A customised copy of the menu, when one is kept, stands for it.
        if (!TheMenuHash().LoadMenuBar(m_hMenu, GetMenuBar()) && !GetMenuBar()->ImportFromMenu(m_hMenu, !filter))
            return FALSE;
    }
    // In customize mode the placeholders stay: UpdateParentButtonItems copies the rows back to the
    // button, which would otherwise receive the expanded files and tools as items.
    if (!KTToolBarClass::IsCustomizeMode()) {
        InsertRecentFiles();
        InsertUserTools();
    }
    UpdateCommandUI();
    if (!ActivatePopupMenu(NotifyFrame(), this)) return FALSE;
    // Last, because ActivatePopupMenu may have added the show-all row, which counts in the size.
    LayoutAndPosition();
    return TRUE;
}

void CKTPopupMenu::UpdateCommandUI()
{
    CKTPopupMenuBar* bar = GetMenuBar();
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return;
    CWnd* commands = bar->GetCommandTarget();
    // Handlers are asked through the bar's command target when that is a frame. Otherwise the
    // popup stands in, and its OnCmdMsg passes the question on to the message window.
    CFrameWnd* target = commands != nullptr && commands->IsFrameWnd() ? static_cast<CFrameWnd*>(commands) : this;
    // Only what the handlers say counts here: a command without a handler
    // may still be handed back by tracking or handled by its receiver.
    bar->UpdateButtonsCmdUI(target, FALSE);
}

BOOL CKTPopupMenu::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The frame's own routing comes first and the message window is the fallback. The test against
    // this keeps the popup from calling itself without end when it is its own message window.
    if (CMiniFrameWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    CWnd* messages = m_pMessageWnd;
    return messages != nullptr && messages != this && messages->GetSafeHwnd() != nullptr &&
           messages->OnCmdMsg(id, code, extra, handlerInfo);
}

void CKTPopupMenu::InsertRecentFiles()
{
    // Expands the first placeholder row into one row per recent file. On the way there it drops
    // the number prefix of rows whose commands are those of the eleventh to the sixteenth file.
    CKTPopupMenuBar& bar = *GetMenuBar();
    for (int index = 0; index < bar.GetCount(); ++index) {
        CKTToolbarButton* row = bar.GetButton(index);
        // Cuts three characters, so "&1 report" becomes "report". A text that starts with "&&"
        // shows a real ampersand and is left alone.
        if (row->m_nID > kRecentFile11 - 1 && row->m_nID <= kLastRecentFileCommand && row->m_strText.GetLength() > 2 &&
            row->m_strText[0] == '&' && row->m_strText[1] != '&')
            row->m_strText = row->m_strText.Mid(3);
        // The command alone is not enough: the first file's row has the same one, so the text has
        // to match too.
        if (row->m_nID != kFirstRecentFileCommand || row->m_strText != "Recent File") continue;
        // The files go in after the placeholder, which then leaves; without
        // files the separators around it fall together.
        const CKTWorkspace* workspace = CurrentWorkspace();
        const int count = workspace != nullptr ? workspace->GetRecentFileCount() : 0;
        const CString folder = CurrentFolder();
        const CString folderWithSlash = folder + "\\";
        int shown = 0;
        for (int file = 0; file < count; ++file) {
            CString name;
            // A file without a name is skipped, after which number and command differ: with file 0
            // skipped, file 1 is shown as "&1" but keeps its own command, the first one plus 1.
            if (!workspace->GetRecentFileDisplayName(name, file, folderWithSlash, folder.GetLength(), TRUE) ||
                name.IsEmpty())
                continue;
            ++shown;
            CString text;
            // The tenth file gets the digit 0 (10 % 10); later ones have no digit left and show
            // just the name.
            if (shown <= 10)
                text.Format("&%d %s", shown % 10, name.GetString());
            else
                text = name;
            bar.InsertButtonObject(new CKTToolbarMenuButton(kFirstRecentFileCommand + file, nullptr, -1, text),
                                   index + shown);
        }
        // Removed after the insertions, which counted from its index. With the placeholder at 4
        // the files went to 5, 6 and on, and now move up by one.
        bar.RemoveButtonAt(index);
        return;
    }
}

void CKTPopupMenu::InsertUserTools()
{
    // Replaces the tools placeholder with one row per user tool, set off by separators. Repeated
    // separators are removed in the same pass, wherever in the menu they stand.
    const CKTUserToolsManager* tools = g_pUserToolsManager;
    if (tools == nullptr) return;
    const CObList& list = tools->GetUserTools();
    if (list.IsEmpty() && m_bKeepToolsPlaceholder) return;
    CKTPopupMenuBar& bar = *GetMenuBar();
    BOOL inserted = FALSE;
    // The index moves on only past a row that stays; after a removal the same index holds the next
    // row.
    for (int index = 0; index < bar.GetCount();) {
        CKTToolbarButton* row = bar.GetButton(index);
        // Without tools, a separator at 3, a placeholder at 4 and a separator at 5 leave two
        // separators side by side once the placeholder is gone; the second is dropped here.
        if (row->IsSeparator() && index > 0 && bar.GetButton(index - 1)->IsSeparator()) {
            bar.RemoveButtonAt(index);
            continue;
        }
        if (row->m_nID != tools->GetToolsEntryCmd()) {
            ++index;
            continue;
        }
        bar.RemoveButtonAt(index);
        // The tools go in once; further placeholders are just removed.
        if (inserted) continue;
        inserted = TRUE;
        // A separator is added only where none stands and not at the top of the menu. The index
        // steps past it, so the tools follow it.
        if (!list.IsEmpty() && index > 0 && !bar.GetButton(index - 1)->IsSeparator()) bar.InsertSeparatorAt(index++);
        for (POSITION at = list.GetHeadPosition(); at != nullptr;) {
            const auto* tool = static_cast<const CKTUserTool*>(list.GetNext(at));
            const int image = TheCommandManager()->GetCmdImage(tool->GetCommandId(), TRUE);
            bar.InsertButtonObject(new CKTToolbarMenuButton(tool->GetCommandId(), nullptr, image >= 0 ? image : 0,
                                                            tool->m_strLabel, image >= 0),
                                   index++);
        }
        // The same rule at the other end: no separator after the last row and no second one beside
        // an existing one.
        if (!list.IsEmpty() && index < bar.GetCount() && !bar.GetButton(index)->IsSeparator())
            bar.InsertSeparatorAt(index++);
    }
}

// ---- the chain ----

int CKTPopupMenu::ParentButtonIndex() const
{
    // Finds the button by its address in the toolbar's list. -1 stands for no button, a button
    // that is not on a toolbar and one that is no longer in the list.
    if (m_pParentBtn == nullptr) return -1;
    const auto* bar = DYNAMIC_DOWNCAST(CKTToolBar, m_pParentBtn->m_pWndParent);
    if (bar == nullptr) return -1;
    int index = 0;
    for (POSITION at = bar->Buttons().GetHeadPosition(); at != nullptr; ++index)
        if (bar->Buttons().GetNext(at) == m_pParentBtn) return index;
    return -1;
}

CWnd* CKTPopupMenu::GetParentArea(CRect& rect) const
{
    CWnd* window = m_pParentBtn != nullptr ? m_pParentBtn->m_pWndParent : nullptr;
    // On null the rectangle is left untouched. On success it is in the window's client
    // coordinates, and callers convert it to the screen themselves.
    if (window == nullptr || window->GetSafeHwnd() == nullptr) return nullptr;
    rect = m_pParentBtn->Rect();
    return window;
}

CKTBreadcrumb* CKTPopupMenu::ShownForBreadcrumb() const
{
    CWnd* shownFor = m_pMessageWnd;
    return shownFor != nullptr && ::IsWindow(shownFor->GetSafeHwnd()) ? dynamic_cast<CKTBreadcrumb*>(shownFor)
                                                                       : nullptr;
}

CKTToolBar* CKTPopupMenu::GetParentToolBar() const
{
    return m_pParentBtn != nullptr ? DYNAMIC_DOWNCAST(CKTToolBar, m_pParentBtn->m_pWndParent) : nullptr;
}

CKTPopupMenu* CKTPopupMenu::GetParentPopupMenu(const CKTPopupMenu* popup)
{
    // Null marks the root of a chain: a popup opened from a frame's toolbar, or without a button.
    // The loops and the recursion that climb the chain end on it.
    if (popup == nullptr) return nullptr;
    // The window the opening button or ribbon element sits on.
    CWnd* host = popup->m_pParentBtn != nullptr ? popup->m_pParentBtn->m_pWndParent : nullptr;
    const auto* ribbon = dynamic_cast<const CKTRibbonPanelMenu*>(popup);
    if (const CKTBaseRibbonElement* element = ribbon != nullptr ? ribbon->GetParentRibbonElement() : nullptr;
        element != nullptr && host == nullptr) {
        // An element of a popup sits on the popup's menu bar.
        CKTRibbonPanelMenuBar* menuBar = element->GetParentMenuBar();
        host = menuBar != nullptr ? static_cast<CWnd*>(menuBar) : element->GetParentWnd();
    }
    auto* bar = dynamic_cast<CKTPopupMenuBar*>(host);
    return bar != nullptr ? bar->GetPopupMenu() : nullptr;
}

CKTPopupMenu* CKTPopupMenu::FindFlaggedPopup()
{
    if (s_pMiniToolbar == nullptr) return nullptr;
    // Climbs from the innermost popup towards the root, so the nearest flagged and visible one is
    // found.
    for (CKTPopupMenu* popup = m_pActivePopupMenu; popup != nullptr; popup = GetParentPopupMenu(popup)) {
        if (popup->m_bOpenedForMiniToolbar && ::IsWindow(popup->GetSafeHwnd()) && popup->IsWindowVisible())
            return popup;
    }
    return nullptr;
}

CKTPopupMenu* CKTPopupMenu::ActivePopup()
{
    CKTPopupMenu* popup = m_pActivePopupMenu;
    // The recorded popup may not be shown yet or may have lost its window; either counts as none
    // open.
    return popup != nullptr && ::IsWindow(popup->GetSafeHwnd()) && popup->IsWindowVisible() ? popup : nullptr;
}

CFrameWnd* CKTPopupMenu::NotifyFrame() const
{
    // An active in-place frame of a server owns the toolbars and answers first.
    CFrameWnd* inPlace = KTGetLastInPlaceFrame();
    if (inPlace != nullptr && ::IsWindow(inPlace->GetSafeHwnd()) && inPlace != this) return inPlace;
    CFrameWnd* frame = GetSafeHwnd() != nullptr ? GetTopLevelFrame() : nullptr;
    // A popup with no frame above it is its own top-level frame; null keeps it from notifying
    // itself.
    return frame != this ? frame : nullptr;
}

BOOL CKTPopupMenu::ActivatePopupMenu(CFrameWnd* frame, CKTPopupMenu* popup)
{
    // The dialog learns of the popup before the frame is asked. If the frame refuses, OnDestroy
    // takes the entry back. A null popup tells the frame that none is open any more.
    if (popup != nullptr) SetDialogActivePopup(popup, TRUE);
    CKTFrameImpl* impl = KTFrameImplOf(frame);
    if (impl != nullptr && !impl->OnShowPopupMenu(popup)) {
        // A popup still being created fails its creation instead.
        if (popup != nullptr && !popup->m_bIsClosing && !popup->m_bCreating) CloseMenu(popup, FALSE);
        return FALSE;
    }
    if (impl != nullptr) impl->NotifyPopupShown(popup);
    // Has to come before the layout in BuildItems, which measures this row with the others.
    if (popup != nullptr) popup->AddShowAllRow();
    // A null popup does not reset the pointer; OnDestroy of the popup it names does that.
    if (popup != nullptr && popup->m_bTrackMode) m_pActivePopupMenu = popup;
    return TRUE;
}

void CKTPopupMenu::AddShowAllRow()
{
    CKTPopupMenuBar& bar = *GetMenuBar();
    if (bar.AreAllCommandsShown() || m_pParentBtn == nullptr) return;
    const int count = bar.GetCount();
    // ActivatePopupMenu runs again for a parent popup each time one of its sub-menus is closed by
    // CloseMenu, so the row may already be there.
    if (count > 0 && DYNAMIC_DOWNCAST(CKTShowAllButton, bar.GetButton(count - 1)) != nullptr) return;
    auto* row = new CKTShowAllButton;
    // A negative index means the bar did not take the row, which then still belongs to this
    // method.
    if (bar.InsertButtonObject(row) < 0) delete row;
}

void CKTPopupMenu::CloseMenu(CKTPopupMenu* popup, BOOL returnFocus)
{
    if (popup == nullptr || popup->GetSafeHwnd() == nullptr) return;
    // Set before the frame is told, because ActivatePopupMenu checks it to avoid closing this
    // popup again.
    popup->m_bIsClosing = TRUE;
    popup->UpdateParentButtonItems();
    CFrameWnd* frame = popup->NotifyFrame();
    if (CKTPopupMenu* parent = GetParentPopupMenu(popup)) {
        // Closes this level alone: with the flag left on, OnDestroy would close the parent popup
        // as well. The parent becomes the active popup again.
        popup->m_bAutoDestroyParent = FALSE;
        ActivatePopupMenu(frame, parent);
    } else {
        ActivatePopupMenu(frame, nullptr);
        SetDialogActivePopup(popup, FALSE);
        CKTToolBar* toolbar = popup->GetParentToolBar();
        if (returnFocus && toolbar != nullptr && toolbar->GetSafeHwnd() != nullptr) toolbar->SetFocus();
    }
    // Sent, not posted: the window is destroyed, and normally the object deleted, before this
    // returns. The popup must not be used afterwards.
    popup->SendMessage(WM_CLOSE);
}

BOOL CKTPopupMenu::SetDialogActivePopup(CKTPopupMenu* popup, BOOL set)
{
    // TRUE means that a dialog was found, not that its entry changed.
    if (popup == nullptr) return FALSE;
    CKTDialog* dialog = nullptr;
    CWnd* messages = popup->m_pMessageWnd;
    if (messages != nullptr && ::IsWindow(messages->GetSafeHwnd())) {
        // Climbs from the message window to the nearest enclosing dialog. The main window is tried
        // only when the popup has no live message window.
        for (CWnd* window = messages; window != nullptr && dialog == nullptr; window = window->GetParent())
            dialog = dynamic_cast<CKTDialog*>(window);
    } else {
        dialog = dynamic_cast<CKTDialog*>(AfxGetMainWnd());
    }
    if (dialog == nullptr) return FALSE;
    if (set)
        dialog->SetActivePopupMenu(popup);
    else if (CKTDlgImpl::GetActivePopupMenu() == popup)
        dialog->SetActivePopupMenu(nullptr);
    return TRUE;
}

void CKTPopupMenu::SuspendRecentlyUsed()
{
    // A second call would save the FALSE set by the first, and the user's setting would be lost.
    if (m_bRecentlyUsedSuspended) return;
    m_bSavedRecentlyUsed = KTMenuOptions::RecentlyUsedMenus();
    KTMenuOptions::RecentlyUsedMenus() = FALSE;
    m_bRecentlyUsedSuspended = TRUE;
}

void CKTPopupMenu::RestoreRecentlyUsed()
{
    // Does nothing without a suspension, so OnDestroy can call it for any popup.
    if (!m_bRecentlyUsedSuspended) return;
    KTMenuOptions::RecentlyUsedMenus() = m_bSavedRecentlyUsed;
    m_bRecentlyUsedSuspended = FALSE;
    // The caption menu of a floating frame that opened this popup pops up again.
    auto* floating = dynamic_cast<CKTMiniFrameWnd*>(GetParent());
    CKTCaptionButton* captionMenu = floating != nullptr ? floating->FindButton(kCaptionMenuButton) : nullptr;
    if (captionMenu == nullptr) return;
    captionMenu->m_bPushed = FALSE;
    captionMenu->m_bDroppedDown = FALSE;
    // The caption button lies in the frame's non-client area, which this message repaints.
    floating->SendMessage(WM_NCPAINT);
}

void CKTPopupMenu::LeaveParentMenuMode(HWND toolbarWindow)
{
    // The highlight stays while another popup is open, which is why OnDestroy clears
    // m_pActivePopupMenu before it calls this.
    if (KTToolBarClass::IsCustomizeMode() || NotifyFrame() == nullptr || ActivePopup() != nullptr) return;
    if (toolbarWindow == nullptr || !::IsWindow(toolbarWindow) || ::GetFocus() == toolbarWindow) return;
    // The bar of a parent popup keeps its highlight for the keyboard; a
    // toolbar with the focus still takes keys.
    auto* toolbar = dynamic_cast<CKTToolBar*>(CWnd::FromHandlePermanent(toolbarWindow));
    if (toolbar == nullptr || DYNAMIC_DOWNCAST(CKTPopupMenuBar, toolbar) != nullptr) return;
    toolbar->Deactivate();
}

BOOL CKTPopupMenu::PostCommand(UINT command)
{
    if (m_pMessageWnd == nullptr || m_pMessageWnd->GetSafeHwnd() == nullptr) return FALSE;
    // Commands from 0xF000 to 0xF1EF, such as SC_CLOSE, are window menu commands and go out as
    // WM_SYSCOMMAND. Posting lets the popup finish closing before the handler runs.
    const BOOL system = command >= 0xF000 && command < 0xF1F0;
    return m_pMessageWnd->PostMessage(system ? WM_SYSCOMMAND : WM_COMMAND, command, 0);
}

void CKTPopupMenu::CancelItemsMode()
{
    // Each row drops its own state; rows with an open sub-menu close it this way when the popup is
    // destroyed.
    for (POSITION at = GetMenuBar()->Buttons().GetHeadPosition(); at != nullptr;)
        static_cast<CKTToolbarButton*>(GetMenuBar()->Buttons().GetNext(at))->OnCancelMode();
}

int CKTPopupMenu::InsertItem(const CKTToolbarMenuButton& button, int index)
{
    return GetMenuBar()->InsertButtonCopy(button, index);
}

int CKTPopupMenu::InsertSeparator(int index) { return GetMenuBar()->InsertSeparatorAt(index); }

BOOL CKTPopupMenu::RemoveItemByIndex(int index) { return GetMenuBar()->RemoveButtonAt(index); }

void CKTPopupMenu::RemoveAllItems() { GetMenuBar()->RemoveAllButtons(); }

CKTToolbarMenuButton* CKTPopupMenu::ButtonAt(int index) const
{
    // Null for a row of another class, so callers have to test the answer.
    return DYNAMIC_DOWNCAST(CKTToolbarMenuButton, const_cast<CKTPopupMenu*>(this)->GetMenuBar()->GetButton(index));
}

int CKTPopupMenu::GetItemCount() const { return GetMenuBar()->GetCount(); }

void CKTPopupMenu::UpdateParentButtonItems()
{
    // A palette shows its button's items in a grid of its own: they stay as they are.
    if (m_pParentBtn == nullptr || !KTToolBarClass::IsCustomizeMode() || GetMenuBar()->GetSafeHwnd() == nullptr ||
        m_pParentBtn->m_bMenuPaletteMode)
        return;
    // The button's list is rebuilt from copies in row order, so the popup and the button do not
    // share row objects.
    m_pParentBtn->RemoveAllItems();
    for (POSITION at = GetMenuBar()->Buttons().GetHeadPosition(); at != nullptr;) {
        const auto* item = static_cast<const CKTToolbarButton*>(GetMenuBar()->Buttons().GetNext(at));
        // Made through the runtime class, the copy keeps the row's derived class; a class that
        // cannot be created this way is left out.
        auto* copy = static_cast<CKTToolbarButton*>(item->GetRuntimeClass()->CreateObject());
        if (copy == nullptr) continue;
        copy->CopyFrom(*item);
        m_pParentBtn->AddItem(copy);
    }
    // The popup above holds a copy of this menu in its own item: it follows.
    if (CKTPopupMenu* parent = GetParentPopupMenu(this)) parent->UpdateParentButtonItems();
}

// ---- layout ----

int CKTPopupMenu::GetBorderSize() const { return CKTVisualManager::Current()->GetMenuBorderSize(); }

BOOL CKTPopupMenu::IsRightToLeft() const { return GetSafeHwnd() != nullptr && (GetExStyle() & WS_EX_LAYOUTRTL) != 0; }

void CKTPopupMenu::RecalcLayout(BOOL /*notify*/) { LayoutAndPosition(); }

int CKTPopupMenu::GripperHeight() const
{
    return KTGetGlobalUtils().ScaleIntForWindow(m_sizeMinResize.cx > 0 ? kGripperBoth : kGripperVertical,
                                                GetSafeHwnd());
}

// Measures the rows, adds strips and gripper, places the popup and fits it to the work area, then
// moves the window. In right-to-left layout x is the popup's right edge until the final move,
// which explains the mirrored sums in the helpers. The result is stored in m_ptLocation, where the
// next layout starts.
void CKTPopupMenu::LayoutAndPosition()
{
    if (GetSafeHwnd() == nullptr || GetMenuBar()->GetSafeHwnd() == nullptr || GetMenuBar()->m_bLayoutLocked) return;
    const int border = GetBorderSize();
    // Below (or above) its button a popup with system corners keeps a pixel
    // clear of it, so the corners do not cut into the button.
    const int gap = m_nLayoutCount == 0 && m_bSystemCorners && m_pParentBtn != nullptr
                        ? KTGetGlobalUtils().ScaleIntForWindow(1, GetSafeHwnd())
                        : 0;
    int x = m_ptLocation.x, y = m_ptLocation.y;
    CRect work = KTWorkAreaAt(CPoint(x, y));
    work.top += m_nExtraTopMargin;
    // The shadow drawn in the window's own strip beside and below the menu
    // is part of the window: the menu is fitted so that it stays on the work
    // area too (left of the menu in right-to-left layout).
    if (!KTToolBarClass::IsCustomizeMode() && m_iShadowSize > 0) {
        if (IsRightToLeft())
            work.left += m_iShadowSize;
        else
            work.right -= m_iShadowSize;
        work.bottom -= m_iShadowSize;
    }
    if (m_bFitToWorkArea) {
        x = std::max<int>(work.left, std::min<int>(x, work.right));
        // With a parent button y is left as it is, so that FitVertically can place the popup above
        // or below that button.
        if (m_pParentBtn == nullptr) y = std::max<int>(work.top, std::min<int>(y, work.bottom));
    }
    const CKTGlobalUtils& utils = KTGetGlobalUtils();
    const BOOL tearOff = m_pParentBtn != nullptr && m_pParentBtn->IsTearOffMenu() && !KTToolBarClass::IsCustomizeMode();
    if (m_bIsResizing) {
        // The user size is the whole window (borders and gripper included):
        // it may reach the work area's edge, not stop short of it.
        m_sizeCurrent.cx = std::min<int>(m_sizeCurrent.cx, IsRightToLeft() ? x - work.left : work.right - x);
        m_sizeCurrent.cy = std::min<int>(m_sizeCurrent.cy, work.bottom - y);
    }
    int cx = 0, cy = 0;
    // A list's scroll bar stands beside its rows instead of taking their room.
    BOOL scrollBarWidthAdded = FALSE;
    // A size set by the user already includes borders and gripper and is taken unchanged.
    // Otherwise the rows give it: 100 by 200 with a border of 2 makes 104 by 204.
    if (m_bIsResizing || m_bWasResized) {
        cx = m_sizeCurrent.cx;
        cy = m_sizeCurrent.cy;
    } else {
        const CSize barSize = GetMenuBar()->CalcSize();
        cx = barSize.cx + 2 * border;
        cy = barSize.cy + 2 * border;
        if (IsListMode() && m_bScrollable && GetMenuBar()->m_iMinWidth < barSize.cx) {
            cx += ::GetSystemMetrics(SM_CXVSCROLL);
            scrollBarWidthAdded = TRUE;
        }
        // A strip at the left or right widens the popup; at any other side it adds to the height.
        if (m_iSideStripSide == kStripLeft || m_iSideStripSide == kStripRight)
            cx += m_iSideStripWidth;
        else
            cy += m_iSideStripWidth;
    }
    if (tearOff) {
        const int strip = utils.ScaleIntForWindow(kTearOffStripHeight, GetSafeHwnd());
        m_rectTearOffCaption = CRect(border, border, cx - border, border + strip);
        cy += strip;
        UpdateTearOffTip();
    } else {
        m_rectTearOffCaption.SetRectEmpty();
    }
    if (m_iMaxHeight > 0 && cy > m_iMaxHeight) {
        // At least 1, as the height is divided by it below.
        const int row = std::max(GetMenuBar()->GetRowHeight(), 1);
        // Cuts the height down to whole rows. With a limit of 300, a border of 2 and rows of 22,
        // 296 % 22 is 10 and the result 292: 13 rows, both borders and 2 pixels.
        cy = m_iMaxHeight + 2 - ((m_iMaxHeight - 2 * border) % row);
        if (!m_bIsResizing) m_bHeightLimited = TRUE;
        m_bScrollable = TRUE;
    }
    if (m_bIsResizable && !m_bIsResizing && !m_bWasResized) cy += GripperHeight();
    // The order matters: this step may set the drop direction, which AlignWithParentItem reads to
    // choose a side, and the fitting steps then correct the result.
    PlaceBesideFloatingMenuBar(work, x, y, cx, cy);
    AlignWithParentItem(x, y, cx);
    if (m_bFitToWorkArea) {
        FitHorizontally(work, x, cx);
        if (y + cy > work.bottom) FitVertically(work, y, cy);
        // After the vertical fit, which may have moved the popup above the work area's top.
        FitBelowWorkAreaTop(work, y, cy);
    }
    if (m_DropDirection == kDropDown) y += gap;
    if (m_DropDirection == kDropUp) y -= gap;
    // A height cut by the limit or the fitting may have turned scrolling on just now, so the
    // scroll bar's width is added here unless it was before.
    if (IsListMode() && m_bScrollable && !m_bIsResizing && !scrollBarWidthAdded &&
        GetMenuBar()->m_iMinWidth < cx - 2 * border)
        cx += ::GetSystemMetrics(SM_CXVSCROLL);
    if (m_bIsResizable) {
        const int gripper = GripperHeight();
        m_rectResize = m_bResizeTop ? CRect(border, border, cx - border, border + gripper)
                                    : CRect(border, cy - border - gripper, cx - border, cy - border);
    }
    m_ptLocation = CPoint(x, y);
    // Without the shadow strip: m_FinalSize is the menu alone, and CreatePopup adds the shadow for
    // the animation.
    m_FinalSize = CSize(cx, cy);
    if (!KTToolBarClass::IsCustomizeMode()) {
        cx += m_iShadowSize;
        cy += m_iShadowSize;
    }
    // Counted before the move: a layout the move itself starts is no longer
    // the first (the gap is kept once, not twice).
    ++m_nLayoutCount;
    // Turns the right edge into a left one in right-to-left layout: x = 500 with a width of 120
    // starts at 380.
    SetWindowPos(nullptr, IsRightToLeft() ? x - cx : x, y, cx, cy, SWP_NOACTIVATE | SWP_NOZORDER);
    RepaintParentUnderShadow(CRect(CPoint(IsRightToLeft() ? x - cx : x, y), CSize(cx, cy)));
}

void CKTPopupMenu::RepaintParentUnderShadow(const CRect& window)
{
    // Redraws at once the parts of the opening button that lie under the popup's own shadow
    // strips. With a shadow window the size is 0 and nothing is done.
    if (KTToolBarClass::IsCustomizeMode() || m_iShadowSize <= 0) return;
    CRect button;
    CWnd* parent = GetParentArea(button);
    if (parent == nullptr) return;
    parent->ClientToScreen(button);
    // The strip beside the popup (left of it in right-to-left layout) and the one below it.
    const int depth = m_iShadowSize;
    const BOOL rtl = IsRightToLeft();
    // A window from (0, 0) to (104, 204) with a depth of 4 gives the strip (100, 4) to (104, 204)
    // beside it and (4, 200) to (104, 204) below.
    const CRect beside = rtl ? CRect(window.left, window.top + depth, window.left + depth, window.bottom)
                             : CRect(window.right - depth, window.top + depth, window.right, window.bottom);
    const CRect below(window.left + (rtl ? 0 : depth), window.bottom - depth, window.right - (rtl ? depth : 0),
                      window.bottom);
    for (const CRect& strip : {beside, below}) {
        CRect overlap;
        if (!overlap.IntersectRect(strip, button)) continue;
        parent->ScreenToClient(overlap);
        parent->RedrawWindow(overlap, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void CKTPopupMenu::PlaceBesideFloatingMenuBar(const CRect& work, int& x, int& y, int cx, int cy)
{
    // Applies to buttons of a floating menu bar; the button's row position there gives the side to
    // open on. Each place is computed from the initial point, so repeated layouts do not drift.
    const auto* menuBar = m_pParentBtn != nullptr ? DYNAMIC_DOWNCAST(CKTMenuBar, m_pParentBtn->m_pWndParent) : nullptr;
    if (menuBar == nullptr || !menuBar->IsFloating()) return;
    const int direction = menuBar->GetRowPosition(m_pParentBtn);
    const CSize button = m_pParentBtn->Rect().Size();
    const BOOL rtl = IsRightToLeft();
    const CPoint start = m_ptLocationInitial;
    switch (direction) {
    case kDropUp:
        // With the opening point at the button's bottom, y = 300, a button 20 high and a popup 100
        // high give 181: the popup's end at 281 overlaps the button's top edge by a pixel.
        y = start.y - button.cy - cy + 1;
        break;
    case kDropRight:
        x = rtl ? start.x - button.cx : start.x + button.cx;
        y = start.y - button.cy + 1;
        break;
    case kDropLeft:
        x = rtl ? start.x + cx : start.x - cx;
        y = start.y - button.cy + 1;
        break;
    case kDropDown:
        break;
    default:
        return;
    }
    m_DropDirection = direction;
    if (m_bFitToWorkArea && (x < work.left || x > work.right)) {
        x = std::max<int>(work.left, std::min<int>(x, work.right));
        // Pushed back onto the work area, the popup no longer stands against its button, so no
        // direction holds.
        m_DropDirection = kDropNone;
    }
}

void CKTPopupMenu::AlignWithParentItem(int& x, int& y, int cx)
{
    m_bAlignedWithItem = FALSE;
    CKTPopupMenu* parentPopup = GetParentPopupMenu(this);
    // Besides the look and the button agreeing, the parent popup must have its recently-used
    // setting suspended and this one must not.
    if (parentPopup == nullptr || !CKTVisualManager::Current()->AlignsSubMenusWithParentItem() ||
        !m_pParentBtn->AlignsSubMenuWithItem() || !parentPopup->IsRecentlyUsedSuspended() || IsRecentlyUsedSuspended())
        return;
    CWnd* bar = m_pParentBtn->m_pWndParent;
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return;
    const BOOL rtl = IsRightToLeft();
    if (!rtl) parentPopup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    m_rectParentItem = m_pParentBtn->Rect();
    bar->ClientToScreen(m_rectParentItem);
    // The tops are level and the popup touches the item's side. In right-to-left layout x is again
    // the right edge, hence the added width.
    y = m_rectParentItem.top;
    if (m_DropDirection == kDropLeft)
        x = rtl ? m_rectParentItem.left : m_rectParentItem.left - cx;
    else
        x = rtl ? m_rectParentItem.right + cx : m_rectParentItem.right;
    m_bAlignedWithItem = TRUE;
}

void CKTPopupMenu::FitHorizontally(const CRect& work, int& x, int cx)
{
    const CKTPopupMenu* parentPopup = GetParentPopupMenu(this);
    const BOOL rtl = IsRightToLeft();
    const BOOL leftwards = rtl || m_bRightAlign;
    const BOOL parentFlipped = parentPopup != nullptr && parentPopup->m_bFlipped;
    // Moves a popup that would cross the work area's edge, and also one whose parent was moved, so
    // that a cascade keeps running in one direction. A right-aligned popup in left-to-right layout
    // stays where it is.
    const BOOL move = (rtl && (x - cx < work.left || parentFlipped)) || (!leftwards && (x + cx > work.right || parentFlipped));
    if (!move) return;
    if (parentPopup != nullptr && parentPopup->GetSafeHwnd() != nullptr) {
        CRect parentRect;
        parentPopup->GetWindowRect(parentRect);
        // To the parent popup's other side: with the parent's left edge at 400 and a width of 150,
        // x becomes 250.
        x = rtl ? parentRect.right + cx : parentRect.left - cx;
        m_DropDirection = rtl ? kDropRight : kDropLeft;
    } else if (const CKTMenuBar* menuBar = VerticalMenuBarOf(m_pParentBtn)) {
        // Beside a vertical menu bar the popup moves to the button's other side.
        CRect area = m_pParentBtn->Rect();
        menuBar->ClientToScreen(area);
        x = rtl ? area.right + cx : area.left - cx;
        if (x + cx >= work.right) x = work.right - cx - 1;
        m_DropDirection = kDropLeft;
    } else {
        // Nothing to stand beside, so it is pushed in from the edge: a right edge of 1000 and a
        // width of 150 give 849.
        x = rtl ? work.left + 1 + cx : (m_bRightAlign ? work.left + 1 : work.right - cx - 1);
        m_DropDirection = kDropNone;
    }
    const int clamped = std::max<int>(work.left, std::min<int>(x, work.right));
    if (clamped != x) m_DropDirection = kDropNone;
    x = clamped;
    // Moved to the left, the unfold grows from the right edge.
    if (!m_bDisableAnimation) m_bGrowsFromLeft = FALSE;
    // Sub-menus read this through their parent popup and turn the same way.
    m_bFlipped = TRUE;
}

BOOL CKTPopupMenu::ParentOnHorizontalBar(BOOL menuBarOnly) const
{
    const CKTToolBar* bar = GetParentToolBar();
    // Rows of another popup do not count as a bar here, although a popup's bar is a toolbar too.
    if (bar == nullptr || DYNAMIC_DOWNCAST(CKTPopupMenuBar, m_pParentBtn->m_pWndParent) != nullptr) return FALSE;
    if (menuBarOnly && DYNAMIC_DOWNCAST(CKTMenuBar, m_pParentBtn->m_pWndParent) == nullptr) return FALSE;
    return bar->IsHorizontal();
}

void CKTPopupMenu::FitVertically(const CRect& work, int& y, int& cy)
{
    // Above its parent the popup grows upwards from its bottom edge and keeps
    // its gripper at the top, next to where it opened.
    const auto growUpwards = [this](BOOL upwards) {
        m_bGrowsFromTop = !upwards;
        if (m_bIsResizable) m_bResizeTop = upwards;
    };
    // Assumed first; the branch that keeps the popup below its button takes it back.
    growUpwards(TRUE);
    const BOOL sideways = m_DropDirection == kDropRight || m_DropDirection == kDropLeft;
    CRect area;
    CWnd* parentWindow = GetParentArea(area);
    if (parentWindow != nullptr && !sideways) {
        parentWindow->ClientToScreen(area);
        const BOOL mayShrinkUpwards =
            !m_bScrollable || (ParentOnHorizontalBar() && GetParentPopupMenu(this) == nullptr);
        // The whole popup goes above the button: a button top of 700 and a height of 300 give y =
        // 400. A result above the work area's top is left to FitBelowWorkAreaTop.
        if (area.top - cy >= 0) {
            y = area.top - cy;
            m_DropDirection = ParentOnHorizontalBar(TRUE) ? kDropUp : kDropNone;
            return;
        }
        // Neither side has room for all rows, so the larger one is used. For a work area from 0 to
        // 1000, a button top of 600 and a height of 800, there are 400 below against 600 above: y
        // is 0 and the height 600.
        if (work.bottom - area.top < area.top - work.top && mayShrinkUpwards) {
            // Exactly the room between the work area's top and the button.
            y = work.top;
            cy = area.top - work.top;
            m_DropDirection = kDropNone;
        } else {
            // Stays below the button with what room is left: y = 300 and a bottom of 1000 give
            // 700.
            cy = work.bottom - y;
            growUpwards(FALSE);
        }
        // Cut short in either case, so the rows have to scroll.
        m_bHeightLimited = m_bScrollable = TRUE;
        return;
    }
    if (m_bAlignedWithItem) {
        // Level with the parent item's bottom instead.
        y = m_rectParentItem.bottom - cy - 1;
    } else {
        y -= cy;
        // Lowers a sub-menu by a row and its borders, to end near the row that opened it: y = 900,
        // a height of 200, rows of 22 and a border of 2 give 726, ending at 926.
        if (GetParentPopupMenu(this) != nullptr) y += GetMenuBar()->GetRowHeight() + 2 * GetBorderSize();
    }
    if (y < work.top) {
        y = work.top;
        m_DropDirection = kDropNone;
    }
    // The move down to the work area's top may have pushed the end past the bottom; the remainder
    // scrolls.
    if (y + cy > work.bottom) {
        cy = work.bottom - y;
        m_bHeightLimited = m_bScrollable = TRUE;
    }
}

void CKTPopupMenu::FitBelowWorkAreaTop(const CRect& work, int& y, int& cy)
{
    if (y >= work.top) return;
    CRect area;
    CWnd* parentWindow = GetParentArea(area);
    // Sub-menus and popups without a button simply start at the top of the work area.
    if (parentWindow == nullptr || GetParentPopupMenu(this) != nullptr) {
        y = work.top;
    } else {
        // Opens below its button instead.
        parentWindow->ClientToScreen(area);
        y = area.bottom;
        m_DropDirection = ParentOnHorizontalBar(TRUE) ? kDropDown : kDropNone;
        m_bGrowsFromTop = TRUE;
        if (m_bIsResizable) m_bResizeTop = FALSE;
    }
    // No room below the button either: the popup starts at the top, may cover the button and is
    // cut to the work area's height only if it is taller.
    if (y + cy > work.bottom) {
        y = work.top;
        if (cy > work.Height()) {
            cy = work.Height();
            m_bHeightLimited = m_bScrollable = TRUE;
        }
        m_DropDirection = kDropNone;
    }
}

// ---- messages ----

void CKTPopupMenu::OnSize(UINT type, int cx, int cy)
{
    CMiniFrameWnd::OnSize(type, cx, cy);
    // Size messages also arrive while the window is being made, before the bar exists.
    if (GetMenuBar()->GetSafeHwnd() == nullptr) return;
    RecalcScrollLayout(TRUE);
    if (m_iSideStripWidth > 0) {
        InvalidateRect(SideStripRect());
        UpdateWindow();
    }
}

// A click is still delivered, but it does not make the popup the active window.
int CKTPopupMenu::OnMouseActivate(CWnd* /*desktop*/, UINT /*hitTest*/, UINT /*message*/) { return MA_NOACTIVATE; }

// Reports the background as done, so it is not filled before painting and does not flash.
BOOL CKTPopupMenu::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

// The order is deliberate: whatever needs m_pParentBtn is looked up or copied before that pointer
// is cleared, and the frame is told while the window still exists.
void CKTPopupMenu::OnDestroy()
{
    CKTTooltipManager::DeleteTooltip(m_pTearOffTip);
    if (m_pShadowWnd != nullptr && m_pShadowWnd->GetSafeHwnd() != nullptr) {
        m_pShadowWnd->ShowWindow(SW_HIDE);
        // Just the window goes here; the shadow object is deleted with the popup.
        m_pShadowWnd->DestroyWindow();
    }
    RestoreRecentlyUsed();
    // Sub-menus close through their buttons.
    if (GetMenuBar()->GetSafeHwnd() != nullptr) CancelItemsMode();
    // A row dragged out of the popup as a move leaves it with the popup.
    if (KTToolBarClass::IsCustomizeMode()) GetMenuBar()->EndButtonDrag(!GetMenuBar()->IsCopyDrag());
    // Looked up now, since the way to the parent popup leads through m_pParentBtn, which is
    // cleared below.
    CKTPopupMenu* parentPopup = GetParentPopupMenu(this);
    // The bar is looked up again by its window at the end: closing the
    // parents below may take it with them.
    CKTToolBar* parentToolBar = GetParentToolBar();
    const HWND parentToolBarWindow = parentToolBar != nullptr ? parentToolBar->GetSafeHwnd() : nullptr;
    if (m_pParentBtn != nullptr) {
        UpdateParentButtonItems();
        CKTToolbarMenuButton* button = m_pParentBtn;
        // Cleared before the call, so neither PostNcDestroy nor the destructor reports to the
        // button again.
        m_pParentBtn = nullptr;
        button->OnPopupGone();
        // Closes the whole chain: each parent popup does the same in its own OnDestroy. CloseMenu
        // turns the flag off to stop after one level.
        if (parentPopup != nullptr && m_bAutoDestroyParent && !KTToolBarClass::IsCustomizeMode())
            parentPopup->SendMessage(WM_CLOSE);
    } else {
        // A popup without a button ends the state in which all commands are shown.
        KTMenuOptions::ShowAllCommands() = FALSE;
    }
    if (CKTMenuPage* page = m_pCustomizePage) {
        // Cleared first, so a call that comes back here cannot notify the page twice.
        m_pCustomizePage = nullptr;
        page->CloseContextMenu();
    }
    SetDialogActivePopup(this, FALSE);
    if (CKTFrameImpl* impl = KTFrameImplOf(NotifyFrame())) impl->OnClosePopupMenu(this);
    // Before LeaveParentMenuMode, which does nothing while a visible popup is still recorded as
    // active.
    if (m_pActivePopupMenu == this) m_pActivePopupMenu = nullptr;
    LeaveParentMenuMode(parentToolBarWindow);
    CMiniFrameWnd::OnDestroy();
}

void CKTPopupMenu::PostNcDestroy()
{
    // Catches a button that is still linked when the window is gone, so it does not keep a pointer
    // to a popup about to be deleted.
    if (m_pParentBtn != nullptr) {
        CKTToolbarMenuButton* button = m_pParentBtn;
        m_pParentBtn = nullptr;
        button->OnPopupGone();
    }
    if (m_bInCreatePopup) return;  // CreatePopup answers FALSE; the caller deletes
    // The base class deletes the object here, so no member may be touched afterwards.
    CMiniFrameWnd::PostNcDestroy();
}
