// The toolkit's property sheet: construction, options, the page list, the
// initialisation and the window messages.
#include "toolkit/dialogs/sheet/KTPropertySheet.h"

#include <algorithm>

#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/WindowEnd.h"
#include "platform/controls/CommCtrl.h"
#include "toolkit/controls/KTControlsLayout.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTLightBoxDialog.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"
#include "toolkit/frames/KTShadowManager.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

// Runs a property sheet whose pages are chosen through tabs, a list, a tree, an Outlook-style pane
// or wizard buttons, with the themed dialog work handed to m_impl. Options set beforehand are
// stored in members; HandleInitDialog reads them, builds the navigation, lays out the pages,
// records the sizes and finally sets m_bResizeReady, which OnDestroy clears again. Window messages
// enter at WindowProc, which asks HandleMessage and through it HandleToolkitMessage, and passes on
// to the platform sheet what neither takes. Posted input passes FilterMessage first. Changes made
// to the sheet are copied to its toolkit pages, while plain platform pages are left as they are.
IMPLEMENT_DYNAMIC(CKTPropertySheet, CPropertySheet)

namespace {

constexpr DWORD kSheetDisableResize = 0x0002;  // the system's resizing of a dialog on a DPI change
constexpr UINT kSheetThemeChanged = 0x031A;
constexpr UINT kSheetCompositionChanged = 0x031E;
constexpr UINT kSheetCaptionRedraw = 0xAE;
constexpr UINT kSheetFrameRedraw = 0xAF;

// The casts to short keep the sign, because a screen left of or above the primary one has negative
// coordinates: a low word of 0xFFF6 becomes -10, not 65526.
CPoint SheetPointOf(LPARAM lParam) { return CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))); }

}  // namespace

CKTPropertySheet::CKTPropertySheet() : m_impl(*this) { Construct(); }

CKTPropertySheet::CKTPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(captionId, parent, selectPage), m_impl(*this)
{
    Construct();
}

CKTPropertySheet::CKTPropertySheet(LPCSTR caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage), m_impl(*this)
{
    Construct();
}

CKTPropertySheet::~CKTPropertySheet()
{
    // The window goes while the members it reaches still exist.
    AfxDestroyWindowInDestructor(this);
}

void CKTPropertySheet::Construct()
{
    // A default shared by all constructors; SetPageTransitionEffect replaces it.
    m_duration = 300;
}

// Guards the settings shared by the whole process: only the sheet that is the application's main
// window may change the global direction, colours and system settings.
BOOL CKTPropertySheet::IsMainWindow() const { return AfxGetMainWnd() == this; }

int CKTPropertySheet::Scale(int value) const { return globalUtils.ScaleIntForWindow(value, GetSafeHwnd()); }

// ---------------------------------------------------------------- options

void CKTPropertySheet::SetLook(int look, int navigationWidth, BOOL glassAllowed, BOOL textMetrics)
{
    m_nLook = look;
    m_nNavigationWidth = navigationWidth;
    m_bGlassAllowed = glassAllowed;
    m_bTextMetrics = textMetrics;
    // The platform needs wizard mode before the sheet window is created, so these two looks have
    // to be chosen by then.
    if (look == LookWizard || look == LookWizardBand) SetWizardMode();
    if (look != LookTabs) EnableStackedTabs(FALSE);
    if (look == LookWizardBand) {
        // The Back button is kept out of the themed controls because this look has its own images
        // for it. The Find stops a repeated SetLook from adding the id twice.
        if (m_impl.m_lstExcludedIds.Find(ID_WIZBACK) == nullptr) m_impl.m_lstExcludedIds.AddTail(ID_WIZBACK);
        // Without a window the images wait for HandleInitDialog, which loads them if there are
        // none yet.
        if (GetSafeHwnd() != nullptr) LoadBackButtonImages();
    }
}

void CKTPropertySheet::EnablePageHeader(int height, BOOL inBand, BOOL fullWidth)
{
    m_nPageHeaderHeight = height;
    m_bHeaderInBand = inBand;
    // Full width counts only together with the band: inBand FALSE with fullWidth TRUE still stores
    // FALSE.
    m_bFullWidthHeader = inBand && fullWidth;
}

void CKTPropertySheet::AddSheetPage(CPropertyPage* page)
{
    // A null page is ignored, so the page count and the navigation stay as they were.
    if (page == nullptr) return;
    AddPage(page);
    // Only toolkit pages take over the sheet's current theme, backstage and erase settings. A page
    // added after the sheet changed thus matches those that EnableThemedLook or EnterBackstageMode
    // reached earlier.
    if (auto* themed = dynamic_cast<CKTPropertyPage*>(page)) {
        themed->EnableThemedLook(IsThemedLook());
        if (m_bBackstage) themed->m_impl.m_bBackstageMode = TRUE;
        themed->m_impl.m_bEraseChildBackgrounds = m_impl.m_bEraseChildBackgrounds;
    }
    // A sheet that already has its window needs the navigation entry now; otherwise
    // HandleInitDialog creates the navigation later. The new page is the last one, so with three
    // pages its index is 2.
    if (GetSafeHwnd() != nullptr && (m_nLook != LookTabs || IsThemedLook()))
        AddPageToNavigation(GetPageCount() - 1, FALSE, -1);
}

void CKTPropertySheet::AddNavigationGroup(LPCSTR caption)
{
    // The two arrays run in parallel: entry i of one is the caption and entry i of the other the
    // first page of the same group. A null caption is stored as empty text, so they stay equally
    // long.
    m_arGroupCaptions.Add(CString(caption != nullptr ? caption : ""));
    // The start is the index the next added page will get: with two pages present it is 2. A group
    // must therefore be named before its pages are added.
    m_arGroupStarts.Add(GetPageCount());
}

void CKTPropertySheet::EnableThemedLook(BOOL enable, BOOL themedFrame)
{
    // Themed look and stacked tabs exclude each other. Switching the theme off does not bring
    // stacked tabs back.
    if (enable) EnableStackedTabs(FALSE);
    // The themed frame is never on without themed controls, whatever themedFrame says.
    m_impl.EnableThemedControls(enable, enable && themedFrame, nullptr);
    for (int i = 0; i < GetPageCount(); ++i) {
        if (auto* themed = dynamic_cast<CKTPropertyPage*>(GetPage(i))) themed->EnableThemedLook(enable);
    }
}

void CKTPropertySheet::AddClipStylesToPages()
{
    ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = GetPage(i);
        // A page has no window until the sheet first needs it, and a style can be changed only on
        // an existing window, so such pages are skipped.
        if (page->GetSafeHwnd() != nullptr) page->ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    }
}

void CKTPropertySheet::EnableLayout(BOOL enable, CRuntimeClass* layoutClass, BOOL sizeGrip, BOOL fromResource)
{
    m_impl.EnableLayout(enable, layoutClass, sizeGrip, fromResource);
    // If the layout is enabled before the window exists, OnCreate gives the sheet the clip styles
    // instead.
    if (enable && m_bClipChildren && GetSafeHwnd() != nullptr) AddClipStylesToPages();
}

void CKTPropertySheet::InitLayoutSize()
{
    CKTControlsLayout* layout = m_impl.GetLayout();
    if (layout == nullptr) return;
    CRect window;
    GetWindowRect(window);
    m_impl.m_sizeInitialWindow = window.Size();
    // The minimum is the last recorded client size, not the window size, so m_sizeLastClient must
    // be up to date before this is called.
    layout->SetMinSize(m_sizeLastClient);
    RepositionButtons(TRUE);
}

BOOL CKTPropertySheet::SetPageTransitionEffect(int effect, int duration, int flag, const double* parameters,
                                               BOOL animateFirstPage)
{
    m_effect = effect;
    m_duration = duration;
    m_animationKind = flag;
    // Null keeps the four values set earlier; otherwise the pointer must lead to at least four
    // doubles, which are copied.
    if (parameters != nullptr) {
        for (int i = 0; i < 4; ++i) m_animationParameters[i] = parameters[i];
    }
    m_animateFirstPage = animateFirstPage;
    return animateFirstPage;
}

// ---------------------------------------------------------------- overridable behaviour

void CKTPropertySheet::DrawPageHeader(CDC*, int, CRect) {}

BOOL CKTPropertySheet::ActivateNeighbourPage(CPropertyPage* page, BOOL next)
{
    const int index = GetPageIndex(page);
    // A page that does not belong to this sheet has no neighbour. The ends are not handled here:
    // going back from page 0 asks for -1, and the answer is then that of SetActivePageAnimated.
    if (index < 0) return FALSE;
    return SetActivePageAnimated(next ? index + 1 : index - 1);
}

// FALSE reports that nothing was drawn; a derived sheet overrides this to draw its own image.
BOOL CKTPropertySheet::OnDrawNavigationImage(CDC*, int, CImageList*, int, CRect) { return FALSE; }

// No look carries page-marker images, and the pages of this system have no markers.
void CKTPropertySheet::DrawPageMarker(CDC*, CRect, int, int, COLORREF) {}

CSize CKTPropertySheet::GetPageMarkerSize(int, int, CSize defaultSize) const { return defaultSize; }

BOOL CKTPropertySheet::IsPlainPainting() const { return globalData.bPlainPainting; }

BOOL CKTPropertySheet::UsesOwnerDrawnListControls() const { return globalData.bOwnerDrawnListControls; }

void CKTPropertySheet::SetRightToLeft(BOOL rightToLeft)
{
    // The direction is kept in global data and in the toolbar images, which all windows share, so
    // a sheet that is not the main window must leave it alone.
    if (!IsMainWindow()) return;
    globalData.bIsRTL = rightToLeft;
    CKTToolBarImages::SetRightToLeft(rightToLeft);
}

BOOL CKTPropertySheet::ApplyPlacement(const WINDOWPLACEMENT& placement)
{
    const BOOL applied = m_impl.ApplyPlacement(placement);
    if (m_impl.GetLayout() != nullptr && GetSafeHwnd() != nullptr) {
        CRect window;
        GetWindowRect(window);
        // A window set to the size it already has gets no WM_SIZE, so the layout would not run.
        // Widening it by one pixel and back, say 600 to 601 to 600, forces the controls to be
        // arranged for the new placement.
        SetWindowPos(nullptr, 0, 0, window.Width() + 1, window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return applied;
}

// ---------------------------------------------------------------- initialisation

void CKTPropertySheet::PreSubclassWindow()
{
    CPropertySheet::PreSubclassWindow();
}

// The navigation and the pages may have widened the sheet after it was
// centred: it comes back wholly onto its work area. On a screen smaller than
// the sheet it takes the work area's size, its buttons on it, and the pages
// scroll their controls.
void CKTPropertySheet::FitOntoWorkArea()
{
    // A child sheet lies inside its parent and has no place of its own on the screen.
    if (IsChildSheet()) return;
    CRect window;
    GetWindowRect(window);
    const CRect work = CKTGlobalUtils::GetWorkAreaOfWindow(GetSafeHwnd());
    if (work.IsRectEmpty()) return;
    // Each side is limited by itself: a sheet of 900 by 1100 on a work area of 1366 by 728 becomes
    // 900 by 728.
    const CSize size(std::min(window.Width(), work.Width()), std::min(window.Height(), work.Height()));
    const CRect inside = CKTGlobalUtils::PullRectInside(CRect(window.TopLeft(), size), work);
    if (inside == window) return;
    // Set only when the sheet really shrank. A sheet that was merely moved keeps its page layout
    // and leaves at the test below.
    if (size != window.Size()) m_bFittedOntoWorkArea = TRUE;
    SetWindowPos(nullptr, inside.left, inside.top, inside.Width(), inside.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (!m_bFittedOntoWorkArea) return;
    // The active page is laid out again for the smaller sheet before scrolling is switched on, so
    // that its scrolling starts from the room it now has.
    if (CPropertyPage* active = GetActivePage()) OnActivatePage(active);
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CKTPropertyPage*>(GetPage(i)); page != nullptr && page->GetSafeHwnd() != nullptr)
            page->EnableContentScroll();
}

BOOL CKTPropertySheet::HandleInitDialog()
{
    // Covers a look chosen before the window existed; the count keeps images that are already
    // loaded from being loaded again.
    if (m_nLook == LookWizardBand && m_imgBackLook.GetCount() == 0) LoadBackButtonImages();
    // The flag is cleared only if the system accepts the request to stop resizing the dialog
    // itself; on refusal m_bSystemDpiResize keeps its value.
    if (globalData.IsPerMonitorDpiAware() && m_nLook != LookWizardBand &&
        globalData.SetDialogDpiChangeBehavior(GetSafeHwnd(), kSheetDisableResize, kSheetDisableResize))
        m_bSystemDpiResize = FALSE;
    // WM_CLOSE is sent, not posted, so an open popup menu has handled it before the sheet goes on
    // with its initialisation.
    if (CKTPopupMenu* active = CKTPopupMenu::GetActiveMenu();
        active != nullptr && active->GetSafeHwnd() != nullptr && active->IsClosedByDialogInit())
        active->SendMessage(WM_CLOSE);
    if (IsMainWindow()) SetRightToLeft((GetExStyle() & WS_EX_LAYOUTRTL) != 0);
    // The page header is made as high as one list item, so the list has to be created before its
    // item height can be asked for.
    if (m_bListHeaderOption && m_nLook == LookList && CreateNavigationList())
        m_nPageHeaderHeight = int(m_wndList.SendMessage(LB_GETITEMHEIGHT, 0, 0));

    CPropertySheet::OnInitDialog();

    m_impl.m_bHadBorder = (GetStyle() & WS_BORDER) != 0;
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. Comparing with the whole mask
    // keeps a window that has only a border from counting as one with a caption.
    m_impl.m_bHasCaption = (GetStyle() & WS_CAPTION) == WS_CAPTION;
    CWnd* navigation = CreateNavigation();
    if (IsThemedLook()) {
        // The class must be excluded before the controls are themed below, or the static texts of
        // a Wizard97 sheet would be themed as well.
        if ((m_psh.dwFlags & PSH_WIZARD97) != 0) m_impl.ExcludeClass("Static");
        m_impl.EnableThemedControls(TRUE, m_impl.m_bThemedFrame, nullptr);
    }
    // Only this look has a band to hold the header; with the flag cleared, the control colour
    // messages also keep the platform's brush.
    if (m_nLook != LookWizardBand) m_bHeaderInBand = FALSE;
    if (m_nPageHeaderHeight == 0 && IsWizard() && (m_psh.dwFlags & PSH_WIZARD97) == 0 && IsThemedLook())
        m_nPageHeaderHeight = 1;
    LayoutNavigationAndPages(navigation, TRUE);

    CRect client;
    GetClientRect(client);
    m_sizeLastClient = client.Size();
    // What the client area has beyond the active page: a fitted wizard page
    // keeps these margins as the sheet grows or shrinks.
    m_sizeWizardMargins = client.Size();
    // A client area of 500 by 400 with a page of 480 by 330 gives margins of 20 and 70. If the
    // page rectangle is empty, the whole client size stays as the margin.
    if (const CRect page = ActivePageRect(); !page.IsRectEmpty())
        m_sizeWizardMargins = CSize(m_sizeWizardMargins.cx - page.Width(), m_sizeWizardMargins.cy - page.Height());
    if (CKTControlsLayout* layout = m_impl.GetLayout()) {
        m_impl.ApplyDeferredSettings();
        CRect window;
        GetWindowRect(window);
        m_impl.m_sizeInitialWindow = window.Size();
        layout->SetMinSize(m_sizeLastClient);
        if (m_impl.m_bSizeGrip) RepositionButtons(TRUE);
    }
    // Posted so that the first animation starts from the message loop, after the initialisation
    // has finished.
    if (m_effect != kNone && IsThemedLook() && m_animateFirstPage)
        PostMessage(UM_SHEET_ANIMATE_TO_PAGE, WPARAM(GetActiveIndex()));
    m_nDpi = globalUtils.GetWindowDpi(GetSafeHwnd());
    // Set before FitOntoWorkArea, whose SetWindowPos sends WM_SIZE at once, so that message
    // already finds the sheet ready.
    m_bResizeReady = TRUE;
    FitOntoWorkArea();
    return TRUE;
}

// ---------------------------------------------------------------- commands and filter

BOOL CKTPropertySheet::HandleCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // The list must exist before the handles are compared: a menu or accelerator command has
    // lParam 0, which would equal the null handle of a missing list. Every notification of the
    // list ends here, though only a selection change acts.
    if (m_wndList.GetSafeHwnd() != nullptr && reinterpret_cast<HWND>(lParam) == m_wndList.GetSafeHwnd()) {
        if (code == LBN_SELCHANGE) OnListSelChange();
        return TRUE;
    }
    // The second press of a fast double click is swallowed, so it reaches neither the animated
    // step nor the platform.
    if (code == BN_DOUBLECLICKED && (id == ID_WIZBACK || id == ID_WIZNEXT)) return TRUE;
    // Only a click from a real button, which carries its window in lParam, is animated. A command
    // sent with lParam 0 takes the ordinary way below.
    if (m_effect != kNone && code == BN_CLICKED && (id == ID_WIZBACK || id == ID_WIZNEXT) && lParam != 0) {
        WizardStepAnimated(id == ID_WIZNEXT);
        return TRUE;
    }
    if (m_impl.HandleCommand(wParam, lParam)) return TRUE;
    return CPropertySheet::OnCommand(wParam, lParam);
}

BOOL CKTPropertySheet::FilterMessage(MSG* msg)
{
    if (m_impl.FilterMessage(msg)) return TRUE;
    // The light box around a child sheet is closed in the sheet's place. Closing may take this
    // sheet with it, so the method returns at once without touching a member.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && IsChildSheet()) {
        if (auto* lightBox = dynamic_cast<CKTLightBoxDialog*>(GetParent())) {
            lightBox->SendMessage(WM_CLOSE);
            return TRUE;
        }
    }
    // Posted, so the buttons are refreshed after the key itself has been processed.
    if (msg->message == WM_SYSKEYDOWN && m_btnBack.GetSafeHwnd() != nullptr)
        PostMessage(UM_SHEET_REFRESH_BUTTONS, 1);
    if (m_impl.m_bDragByClientArea && msg->message == WM_LBUTTONDOWN) {
        CWnd* navigation = GetNavigationControl();
        if (navigation == nullptr && m_wndTab.GetSafeHwnd() != nullptr) navigation = &m_wndTab;
        // In the Outlook look the press lands on the pane inside the bar.
        if (navigation == &m_wndOutlookBar) navigation = &m_wndPane;
        if (navigation != nullptr && msg->hwnd == navigation->GetSafeHwnd()) {
            const CPoint point = SheetPointOf(msg->lParam);
            // Starts as TRUE, so a kind of navigation not tested below keeps its press and does
            // not drag the sheet.
            BOOL onItem = TRUE;
            if (navigation == &m_wndList) {
                // The answer holds the nearest item in its low word and a flag in its high word.
                // The low word names an item even for a press beside the items, so only the flag
                // can tell the two apart.
                const DWORD hit = DWORD(m_wndList.SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y)));
                onItem = HIWORD(hit) == 0;
            } else if (navigation == &m_wndTree) {
                TVHITTESTINFO info{};
                info.pt = point;
                // The tree returns the item under the point, or null over empty space.
                onItem = m_wndTree.SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)) != 0;
            } else if (navigation == &m_wndTab) {
                onItem = m_wndTab.TabFromPoint(point) >= 0;
            } else if (navigation == &m_wndPane) {
                onItem = m_wndPane.HitTestButton(point) >= 0;
            }
            if (!onItem) {
                CPoint screen = point;
                navigation->ClientToScreen(&screen);
                // Non-client messages carry screen coordinates, hence the conversion. The press is
                // handed on as one on the caption, which starts the system's window move, and TRUE
                // keeps it from the navigation control.
                SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
                return TRUE;
            }
        }
    }
    // When these messages are posted they pass this filter before they take effect. The refresh is
    // posted behind them, so it sees the new button states and text.
    if ((msg->message == PSM_SETWIZBUTTONS || msg->message == PSM_SETFINISHTEXT) &&
        (IsThemedLook() || m_btnBack.GetSafeHwnd() != nullptr))
        PostMessage(UM_SHEET_REFRESH_BUTTONS);
    return CPropertySheet::PreTranslateMessage(msg);
}

BOOL CKTPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Both id and window are compared, since a control on the sheet could carry the same id as the
    // tree.
    if (header != nullptr && header->idFrom == kTreeId && m_wndTree.GetSafeHwnd() != nullptr &&
        header->hwndFrom == m_wndTree.GetSafeHwnd()) {
        if (header->code == TVN_SELCHANGEDA || header->code == TVN_SELCHANGEDW) {
            OnTreeSelChanged(header);
            *result = 0;
            return TRUE;
        }
        if (header->code == TVN_GETDISPINFOA || header->code == TVN_GETDISPINFOW) {
            // Pages carry no images of their own: the items show none.
            auto* info = reinterpret_cast<NMTVDISPINFOA*>(lParam);
            // Only the fields named in the mask are asked for. The mask and image fields lie at
            // the same place in the ANSI and the wide structure, so one cast serves both codes.
            if ((info->item.mask & TVIF_IMAGE) != 0) info->item.iImage = -1;
            if ((info->item.mask & TVIF_SELECTEDIMAGE) != 0) info->item.iSelectedImage = -1;
            *result = 0;
            return TRUE;
        }
    }
    if (header != nullptr && header->code == TTN_NEEDTEXTA && m_impl.HandleInfoTipNeedText(header)) {
        *result = TRUE;
        return TRUE;
    }
    return CPropertySheet::OnNotify(wParam, lParam, result);
}

// ---------------------------------------------------------------- messages

LRESULT CKTPropertySheet::OnCreate(WPARAM wParam, LPARAM lParam)
{
    m_impl.m_bKeepShadow = FALSE;
    // The platform goes first, as m_impl needs a sheet that was created. A -1 from either step
    // makes the creation of the window fail.
    if (CPropertySheet::WindowProc(WM_CREATE, wParam, lParam) == -1) return -1;
    if (m_impl.HandleCreate() == -1) return -1;
    // This is where a layout enabled before the window existed gets its clip styles.
    if (m_bClipChildren && m_impl.GetLayout() != nullptr) ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    return 0;
}

LRESULT CKTPropertySheet::OnDestroy()
{
    // A transition still running stops first: its snapshots go, frozen
    // drawing is released and no finishing step reaches this window.
    if (IsTransitionRunning() || m_bTransitionFrozen) {
        m_nTargetPage = -1;
        StopTransition(FALSE);
        // Drawing was frozen in one of two ways and must be released in the same way.
        // LockWindowUpdate holds one window for the whole desktop, so a lock left behind would
        // outlast this sheet.
        if (m_bTransitionLocked) ::LockWindowUpdate(nullptr);
        else if (m_bTransitionFrozen) SendMessage(WM_SETREDRAW, TRUE);
        m_bTransitionFrozen = FALSE;
        m_bTransitionLocked = FALSE;
    }
    // Cleared before the teardown, so a size change arriving during it no longer finds the sheet
    // ready.
    m_bResizeReady = FALSE;
    m_impl.HandleDestroy();
    return CPropertySheet::WindowProc(WM_DESTROY, 0, 0);
}

void CKTPropertySheet::EnterBackstageMode()
{
    // AddSheetPage reads this flag too, so pages added later also get the backstage mode.
    m_bBackstage = TRUE;
    m_bSeparator = FALSE;
    m_impl.m_bBackstageMode = TRUE;
    if (m_wndList.GetSafeHwnd() != nullptr) m_wndList.SendMessage(VIVI_ONSETCONTROBACKSTAGEMMODE);
    for (int i = 0; i < GetPageCount(); ++i) {
        if (auto* themed = dynamic_cast<CKTPropertyPage*>(GetPage(i))) {
            themed->m_impl.m_bBackstageMode = TRUE;
            // A page without a window gets only the flag set above.
            if (themed->GetSafeHwnd() != nullptr) themed->m_impl.EnableBackstageMode();
        }
    }
}

bool CKTPropertySheet::HandleToolkitMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    if (message == VIVI_CHANGEVISUALMANAGER) {
        CKTVisualManager::Current()->UpdateColors();
        m_impl.ApplyNonClientLook();
        RelayoutNavigationPane();
        UpdateListFont();
    } else if (message == VIVI_ONSETCONTROBACKSTAGEMMODE) {
        EnterBackstageMode();
    } else if (message == VIVI_ONUPDATECAPTION) {
        m_impl.UpdateCaptionButtons(TRUE, FALSE);
    } else if (message == VIVI_UPDATETOOLTIPS) {
        if ((wParam & 1) != 0) m_impl.CreateInfoTips();
    } else if (message == VIVI_ONERASECHILDCONTROLBACKGROUND) {
        result = m_impl.EraseChildBackground(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                             CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
    } else {
        // False tells WindowProc to pass the message on to the platform sheet.
        return false;
    }
    return true;
}

bool CKTPropertySheet::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_CREATE: result = OnCreate(wParam, lParam); return true;
    case WM_DESTROY: result = OnDestroy(); return true;
    case WM_SIZE: HandleSizeChange(UINT(wParam), short(LOWORD(lParam)), short(HIWORD(lParam))); result = 0; return true;
    case WM_GETMINMAXINFO:
        m_impl.HandleGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        result = CPropertySheet::WindowProc(message, wParam, lParam);
        return true;
    case WM_ACTIVATE:
        result = CPropertySheet::WindowProc(message, wParam, lParam);
        m_impl.HandleActivate(LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
        return true;
    case WM_ENABLE: {
        result = CPropertySheet::WindowProc(message, wParam, lParam);
        BOOL enabled = BOOL(wParam);
        m_impl.HandleNcActivate(enabled);
        return true;
    }
    case WM_NCACTIVATE: {
        // The default procedure is called directly, past the platform sheet. A zero answer means
        // the change of activation was refused, so m_impl follows only a non-zero one.
        result = ::DefWindowProcA(GetSafeHwnd(), message, wParam, 0);
        BOOL active = BOOL(wParam);
        if (result != 0) m_impl.HandleNcActivate(active);
        return true;
    }
    case WM_NCPAINT:
        // When m_impl has painted the frame, result keeps the 0 that WindowProc started with.
        if (!m_impl.HandleNcPaint()) result = CPropertySheet::WindowProc(message, wParam, lParam);
        return true;
    case WM_NCCALCSIZE: {
        // With wParam non-zero lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the
        // proposed window; otherwise it points to a plain rectangle. Both are changed in place.
        RECT* rect = wParam != 0 ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
        result = rect != nullptr && m_impl.HandleNcCalcSize(*rect) ? 0 : CPropertySheet::WindowProc(message, wParam, lParam);
        return true;
    }
    case WM_NCHITTEST: {
        const UINT hit = m_impl.HitTestNonClient(SheetPointOf(lParam));
        // Zero means that m_impl claims no part of the frame at this point, so the platform
        // decides.
        result = hit != 0 ? LRESULT(hit) : CPropertySheet::WindowProc(message, wParam, lParam);
        return true;
    }
    case WM_NCMOUSEMOVE:
    case WM_MOUSEMOVE: {
        CPoint point = SheetPointOf(lParam);
        // WM_MOUSEMOVE brings client coordinates and WM_NCMOUSEMOVE screen ones; after this step
        // the caption buttons are tracked in screen coordinates in both cases.
        if (message == WM_MOUSEMOVE) ClientToScreen(&point);
        m_impl.TrackCaptionButtons(point);
        result = CPropertySheet::WindowProc(message, wParam, lParam);
        return true;
    }
    case WM_LBUTTONDOWN: {
        const CPoint point = SheetPointOf(lParam);
        // The header band moves the window like a caption. With a band height of 80 the rows 0 to
        // 79 drag; without a band the first test fails and the press goes on as usual.
        if (m_nHeaderBandHeight > 0 && point.y >= 0 && point.y < m_nHeaderBandHeight) {
            CPoint screen = point;
            ClientToScreen(&screen);
            SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
            result = 0;
            return true;
        }
        m_impl.PressCaptionButton();
        result = CPropertySheet::WindowProc(message, wParam, lParam);
        return true;
    }
    case WM_LBUTTONUP:
        m_impl.ReleaseCaptionButton(SheetPointOf(lParam));
        result = CPropertySheet::WindowProc(message, wParam, lParam);
        return true;
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE: m_impl.ResetCaptionButtons(); result = 0; return true;
    case kSheetCaptionRedraw:
    case kSheetFrameRedraw:
        // With the toolkit's frame in use these messages are swallowed, so the system does not
        // draw its own caption or frame over it.
        result = m_impl.IsFrameLookApplied() ? 0 : CPropertySheet::WindowProc(message, wParam, lParam);
        return true;
    case WM_ERASEBKGND: result = OnEraseBackground(CDC::FromHandle(reinterpret_cast<HDC>(wParam))); return true;
    case WM_PAINT:
        // Without a transition to paint, false sends the message on for ordinary painting.
        if (!OnPaintTransition()) return false;
        result = 0;
        return true;
    case WM_SHOWWINDOW: result = OnShowWindow(wParam, lParam); return true;
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        // The frame region is brought up to date before the platform handles the new position, and
        // the shadows follow only afterwards, when the window is in place.
        if (pos != nullptr && (pos->flags & SWP_FRAMECHANGED) != 0) m_impl.UpdateFrameRegion(*pos);
        result = CPropertySheet::WindowProc(message, wParam, lParam);
        if (CKTShadowManager* shadow = m_impl.GetShadowManager()) shadow->UpdateShadows();
        return true;
    }
    case WM_STYLECHANGED: {
        const auto* change = reinterpret_cast<const STYLESTRUCT*>(lParam);
        result = CPropertySheet::WindowProc(message, wParam, lParam);
        // The exclusive or leaves only the bits that changed, so the direction is set again only
        // when the right-to-left bit itself flipped.
        if (wParam == WPARAM(GWL_EXSTYLE) && change != nullptr &&
            ((change->styleOld ^ change->styleNew) & WS_EX_LAYOUTRTL) != 0)
            SetRightToLeft((change->styleNew & WS_EX_LAYOUTRTL) != 0);
        m_impl.UpdateCaptionButtons(TRUE, TRUE);
        return true;
    }
    case WM_SYSCOMMAND:
        // The system uses the low four bits of wParam itself, so they are masked off: 0xF182 still
        // counts as SC_CONTEXTHELP, 0xF180. The descendants are told of the help mode before the
        // platform call and of its end after it.
        if ((wParam & 0xFFF0) == SC_CONTEXTHELP) SendMessageToDescendants(VIVI_ONCCONTEXTHELPMODE, 1, 0);
        m_impl.HandleSysCommand(UINT(wParam));
        result = CPropertySheet::WindowProc(message, wParam, lParam);
        if ((wParam & 0xFFF0) == SC_CONTEXTHELP) SendMessageToDescendants(VIVI_ONCCONTEXTHELPMODE, 0, 0);
        return true;
    case WM_SETTEXT:
        result = CPropertySheet::WindowProc(message, wParam, lParam);
        // The new text stands in the frame, which a change of text alone need not repaint when the
        // toolkit draws it, so the frame is redrawn at once.
        RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_INVALIDATE);
        return true;
    case WM_SYSCOLORCHANGE:
        result = CPropertySheet::WindowProc(message, wParam, lParam);
        // The colours are global data, so the main window alone refreshes them for all.
        if (IsMainWindow()) {
            globalData.UpdateSysColors();
            CKTVisualManager::Current()->UpdateColors();
        }
        return true;
    case WM_SETTINGCHANGE:
        result = CPropertySheet::WindowProc(message, wParam, lParam);
        if (IsMainWindow()) globalData.OnSettingChange(reinterpret_cast<LPCSTR>(lParam));
        UpdateListFont();
        return true;
    case kSheetThemeChanged:
        result = CPropertySheet::WindowProc(message, wParam, lParam);
        CKTVisualManager::Current()->UpdateColors();
        m_impl.ApplyNonClientLook();
        RelayoutNavigationPane();
        UpdateListFont();
        return true;
    case kSheetCompositionChanged: m_impl.RefreshLook(); result = 0; return true;
    case WM_DPICHANGED: HandleDpiChange(wParam, lParam); result = 0; return true;
    case WM_SETCURSOR:
        result = m_impl.HandleInfoTipSetCursor() ? TRUE : CPropertySheet::WindowProc(message, wParam, lParam);
        return true;
    case UM_SHEET_SELECT_PANE_BUTTON:
        SelectPaneButton(int(wParam));
        if (m_wndList.GetSafeHwnd() != nullptr) m_wndList.RedrawWindow();
        result = 0;
        return true;
    case UM_SHEET_REFRESH_BUTTONS: OnRefreshButtons(wParam); result = 0; return true;
    case UM_SHEET_FIT_WIZARD_PAGE: OnFitWizardPage(wParam); result = 0; return true;
    case UM_SHEET_ANIMATE_TO_PAGE:
        // Set before the switch, so SetActivePageAnimated can tell the opening animation from a
        // later change of page.
        m_firstShowMode = TRUE;
        result = SetActivePageAnimated(int(wParam));
        return true;
    default: break;
    }
    // The control colour messages are numbered without gaps, so one range test covers all seven.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        const LRESULT answer = CPropertySheet::WindowProc(message, wParam, lParam);
        // The platform's brush stands unless the header lies in the band and m_impl supplies one
        // of its own.
        result = answer;
        if (m_bHeaderInBand) {
            // The difference gives the platform's control type, counted from 0 for a message box
            // to 6 for a static text.
            if (HBRUSH brush = m_impl.HandleCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                                     CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),
                                                     message - WM_CTLCOLORMSGBOX))
                result = reinterpret_cast<LRESULT>(brush);
        }
        return true;
    }
    return HandleToolkitMessage(message, wParam, lParam, result);
}

LRESULT CKTPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (HandleMessage(message, wParam, lParam, result)) return result;
    return CPropertySheet::WindowProc(message, wParam, lParam);
}
