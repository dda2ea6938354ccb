/*
 * Gives a tab window its style, navigation buttons, options and activation. The style decides
 * which buttons exist; CreateTabButtons makes them as child windows that delete themselves, and
 * UpdateButtonGlyphs fits their arrows and auto-repeat to the reading direction and the Active
 * Files mode. Most option setters store a value and run RecalcTabLayout, after CalcTabAreaHeight
 * where the row's height is worked out again and before EnsureVisible where the active tab must
 * stay in view. ActivateTab asks for permission, switches the windows and then notifies. Button
 * clicks arrive in OnCommand and go on to OnButtonCommand.
 */
#include "toolkit/docking/KTTabWnd.h"

#include <algorithm>

#include "platform/user/Gesture.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTTabButton.h"
#include "toolkit/docking/KTTabbedControlBar.h"

IMPLEMENT_DYNCREATE(CKTTabWnd, CKTBaseTabWnd)

BEGIN_MESSAGE_MAP(CKTTabWnd, CKTBaseTabWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_MBUTTONUP()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_SETFOCUS()
    ON_WM_TIMER()
    ON_WM_HSCROLL()
    ON_WM_SETCURSOR()
    ON_WM_SETTINGCHANGE()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_CAPTURECHANGED()
    ON_MESSAGE(WM_DPICHANGED_AFTERPARENT, OnDpiChangedAfterParent)
    ON_REGISTERED_MESSAGE(VIVI_POSTDPICHANGED, OnPostDpiChanged)
    ON_REGISTERED_MESSAGE(VIVI_UPDATETOOLTIPS, OnUpdateToolTips)
    ON_MESSAGE(WM_GESTURE, OnGesture)
END_MESSAGE_MAP()

int CKTTabWnd::TabTextMargin = 4;
int CKTTabWnd::TabImageMargin = 4;
// While FALSE, ActivateTab changes the tab but leaves the keyboard focus where it is.
BOOL CKTTabWnd::FocusOnActivate = TRUE;

namespace {

// Navigation buttons at creation, by style.
constexpr BOOL kButtonsAtCreation[CKTTabWnd::kStyleCount] = {FALSE, TRUE, TRUE, TRUE, TRUE, TRUE,
                                                             FALSE, TRUE, TRUE, FALSE, TRUE};
// After a style change the divider style loses them.
constexpr BOOL kButtonsAfterChange[CKTTabWnd::kStyleCount] = {FALSE, TRUE, TRUE, TRUE, TRUE, TRUE,
                                                              FALSE, TRUE, TRUE, FALSE, FALSE};
// Menu glyphs of the navigation buttons.
constexpr int kGlyphFirst = 18;
constexpr int kGlyphLast = 19;
constexpr int kGlyphScrollLeft = 21;
constexpr int kGlyphScrollLeftOpen = 23;
constexpr int kGlyphScrollRight = 20;
constexpr int kGlyphScrollRightOpen = 22;
constexpr int kGlyphLargeLeft = 17;
constexpr int kGlyphLargeRight = 14;
constexpr int kGlyphClose = 5;
// Passed as the second glyph of buttons that have no separate glyph for the disabled state.
constexpr int kNoGlyph = -1;
// Colour variants of the glyphs: the strip's black, or dark grey.
constexpr int kOptionBlack = 0;
constexpr int kOptionDarkGray = 4;
constexpr int kRepeatPeriod = 50;  // milliseconds between repeated scroll clicks

constexpr UINT IDS_KT_CLOSE = 16032;
constexpr UINT IDS_KT_SCROLL_LEFT = 16034;
constexpr UINT IDS_KT_SCROLL_RIGHT = 16035;
constexpr UINT IDS_KT_ACTIVE_FILES = 17043;
constexpr int kGlyphActiveFiles = 13;

}  // namespace

CKTTabWnd::CKTTabWnd() = default;
CKTTabWnd::~CKTTabWnd() = default;

BOOL CKTTabWnd::IsClassicStyle() const
{
    // Only TabStyle3D (0) and TabStyle3DScroll (3) pass every test. A new style would count as
    // classic until it is excluded here.
    return !IsFlatTab() && !IsSlantedStyle() && !IsSlantedCompactStyle() && !IsOverlappedStyle() &&
           !IsStripStyle() && !IsButtonsStyle() && !IsDividerStyle();
}

BOOL CKTTabWnd::CreateTabs(int style, const RECT& rect, CWnd* parent, UINT id, int location, BOOL closeButton)
{
    // An unknown style falls back to 3D here, whereas SetTabStyle refuses it. The members must be
    // set before CWnd::Create, because OnCreate runs inside that call and already builds the
    // buttons and the row height from them.
    if (style < 0 || style >= kStyleCount) style = TabStyle3D;
    m_style = style;
    m_navigationButtons = kButtonsAtCreation[style];
    m_hotTracking = style == TabStyleSlanted;
    // Every value other than LOCATION_TOP counts as bottom.
    m_location = location == LOCATION_TOP ? LOCATION_TOP : LOCATION_BOTTOM;
    m_closeRequested = closeButton;
    return CWnd::Create(KTDocking::WindowClass("DAVITabWnd"), "",
                        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent, id);
}

BOOL CKTTabWnd::SetTabStyle(int style, BOOL recreate)
{
    if (style < 0 || style >= kStyleCount) return FALSE;
    m_style = style;
    m_hotTracking = style == TabStyleSlanted;
    // Without recreate, the existing buttons and the m_navigationButtons flag stay, and the caller
    // has to bring the layout up to date; only glyphs and row height follow the new style.
    if (recreate) {
        m_navigationButtons = kButtonsAfterChange[style];
        if (GetSafeHwnd() != nullptr) CreateTabButtons();
    }
    // Must come after CreateTabButtons, which makes the arrows for a left-to-right row without
    // looking at the layout direction.
    UpdateButtonGlyphs();
    CalcTabAreaHeight();
    if (recreate) RecalcTabLayout();
    return TRUE;
}

void CKTTabWnd::UpdateButtonGlyphs()
{
    // In a right-to-left layout the row starts at the right: the arrows swap.
    const bool rightToLeft = GetSafeHwnd() != nullptr && (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    const BOOL slanted = IsSlantedStyle() || IsSlantedCompactStyle();
    const int option = slanted || IsOverlappedStyle() ? kOptionBlack : kOptionDarkGray;
    if (IsFlatTab()) {
        if (m_firstButton != nullptr) m_firstButton->SetGlyph(rightToLeft ? kGlyphLast : kGlyphFirst, kOptionBlack, kNoGlyph);
        if (m_lastButton != nullptr) m_lastButton->SetGlyph(rightToLeft ? kGlyphFirst : kGlyphLast, kOptionBlack, kNoGlyph);
    }
    if (m_scrollLeft != nullptr) {
        m_scrollLeft->SetGlyph(rightToLeft ? kGlyphScrollRight : kGlyphScrollLeft, option,
                               rightToLeft ? kGlyphScrollRightOpen : kGlyphScrollLeftOpen);
    }
    // In Active Files mode the button is no arrow, so its glyph does not swap and the same glyph
    // serves the disabled state.
    if (m_scrollRight != nullptr && m_activeFiles) {
        m_scrollRight->SetGlyph(kGlyphActiveFiles, option, kGlyphActiveFiles);
    } else if (m_scrollRight != nullptr) {
        m_scrollRight->SetGlyph(rightToLeft ? kGlyphScrollLeft : kGlyphScrollRight, option,
                                rightToLeft ? kGlyphScrollLeftOpen : kGlyphScrollRightOpen);
    }
    if (m_closeButton != nullptr) m_closeButton->SetGlyph(kGlyphClose, option, kNoGlyph);
    // Both slanted styles scroll tab by tab: a held button would skip tabs
    // unseen; a held Active Files button would open its menu again and again.
    const int period = slanted || m_activeFiles ? 0 : kRepeatPeriod;
    // Either pointer may be null: the style may have no navigation buttons, or making one may have
    // failed.
    for (CKTTabButton* button : {m_scrollLeft, m_scrollRight}) {
        if (button != nullptr) button->SetAutoRepeatDelay(period);
    }
}

void CKTTabWnd::OnRTLChanged(bool)
{
    UpdateButtonGlyphs();
}

void CKTTabWnd::CreateTabButtons()
{
    // Destroying a window makes its button delete itself in PostNcDestroy, so there is no delete
    // here, and the list and the five pointers are dropped right afterwards because they dangle.
    for (CKTTabButton* button : m_buttons) {
        if (button->GetSafeHwnd() != nullptr) button->DestroyWindow();
    }
    m_buttons.clear();
    m_firstButton = m_scrollLeft = m_scrollRight = m_lastButton = m_closeButton = nullptr;
    // Stands before the early return, so it also runs for styles without navigation buttons.
    CreateSharedScrollBar();
    if (!m_navigationButtons) return;
    const BOOL flat = IsFlatTab();
    const BOOL slanted = IsSlantedStyle() || IsSlantedCompactStyle();
    const int option = flat || slanted ? kOptionBlack : kOptionDarkGray;
    auto make = [this](int glyph, int glyphOption, int secondGlyph) -> CKTTabButton* {
        auto* button = new CKTTabButton;
        // A button that could not be created never reaches m_buttons. Its pointer stays null,
        // which is why users of these pointers test them first.
        if (!button->Make(this, glyph, glyphOption, secondGlyph)) {
            delete button;
            return nullptr;
        }
        m_buttons.push_back(button);
        return button;
    };
    if (flat) m_firstButton = make(kGlyphFirst, option, kNoGlyph);
    m_scrollLeft = flat ? make(kGlyphLargeLeft, option, kNoGlyph) : make(kGlyphScrollLeft, option, kGlyphScrollLeftOpen);
    m_scrollRight =
        flat ? make(kGlyphLargeRight, option, kNoGlyph) : make(kGlyphScrollRight, option, kGlyphScrollRightOpen);
    if (flat) m_lastButton = make(kGlyphLast, option, kNoGlyph);
    m_closeButton = make(kGlyphClose, option, kNoGlyph);
    for (CKTTabButton* button : {m_scrollLeft, m_scrollRight}) {
        if (button != nullptr) button->SetAutoRepeatDelay(slanted ? 0 : kRepeatPeriod);
    }
    // The flat styles get no tooltips on their navigation buttons.
    if (flat) return;
    const std::pair<CKTTabButton*, UINT> tips[] = {
        {m_scrollLeft, IDS_KT_SCROLL_LEFT},
        {m_scrollRight, m_activeFiles ? IDS_KT_ACTIVE_FILES : IDS_KT_SCROLL_RIGHT},
        {m_closeButton, IDS_KT_CLOSE}};
    for (const auto& [button, id] : tips) {
        if (button != nullptr) button->SetTooltipText(KTLoadToolkitString(id));
    }
}

BOOL CKTTabWnd::EnableActiveFilesButton(BOOL enable, int glyphStyle)
{
    if (IsFlatTab() || !m_navigationButtons) return FALSE;
    m_activeFiles = enable;
    m_activeFilesGlyphStyle = glyphStyle == 1 || glyphStyle == 2 ? glyphStyle : 0;
    if (m_scrollRight != nullptr && m_scrollRight->GetSafeHwnd() != nullptr)
        m_scrollRight->SetTooltipText(KTLoadToolkitString(enable ? IDS_KT_ACTIVE_FILES : IDS_KT_SCROLL_RIGHT));
    UpdateButtonGlyphs();
    RecalcTabLayout();
    // The offset counted for the former button arrangement is dropped, and EnsureVisible then
    // scrolls only as far as the active tab needs.
    m_scrollOffset = 0;
    m_firstShownTab = 0;
    EnsureVisible(m_active);
    return TRUE;
}

// ---- options ----

void CKTTabWnd::SetTabCloseButtonMode(int mode)
{
    // Modes outside 0 to 4 are pulled to the nearest end: 7 becomes 4 and -1 becomes 0.
    m_closeMode = std::clamp(mode, 0, 4);
    RecalcTabLayout();
    EnsureVisible(m_active);
}

void CKTTabWnd::SetActiveTabBold(BOOL bold)
{
    // The flat styles store FALSE whatever was asked, so a later change to another style does not
    // bring the bold tab back by itself.
    m_boldActive = IsFlatTab() ? FALSE : bold;
    RecalcTabLayout();
}

void CKTTabWnd::SetTabGroupBoldActive(BOOL bold)
{
    m_groupBold = bold;
    RecalcTabLayout();
}

BOOL CKTTabWnd::IsActiveTabDrawnBold() const
{
    if (!m_boldActive || ValidCustomFont() != nullptr || m_largeFont) return FALSE;
    return !IsMDITabs() || m_groupBold;
}

void CKTTabWnd::SetTabExtraMargin(int pixels)
{
    // Negative margins are stored as 0. The row height is worked out before the layout that uses
    // it.
    m_extraMargin = std::max(0, pixels);
    CalcTabAreaHeight();
    RecalcTabLayout();
}

void CKTTabWnd::ShowTabButtons(BOOL show)
{
    m_showNavigation = show;
    RecalcTabLayout();
}

void CKTTabWnd::SetAutoHideScrollButtons(BOOL hide)
{
    m_autoHideScrollButtons = hide;
    RecalcTabLayout();
}

void CKTTabWnd::SetHideWhenNoTabs(BOOL hide)
{
    m_hideWhenNoTabs = hide;
    RecalcTabLayout();
}

void CKTTabWnd::SetTabMaxWidth(int width)
{
    m_maxTabWidth = std::max(0, width);
    RecalcTabLayout();
}

void CKTTabWnd::SetTabMinWidth(int width)
{
    m_minTabWidth = std::max(0, width);
    RecalcTabLayout();
}

void CKTTabWnd::ShowNewTabButton(BOOL show, LPCSTR label)
{
    // The pseudo-tab is recognised by its flag on the last record, so showing it twice adds no
    // second one and keeps the first label.
    const BOOL present = !m_tabs.empty() && m_tabs.back()->m_newTabPseudoTab;
    if (show && !present) {
        auto* pseudo = new CKTTabInfo(CString(label), -1, nullptr, m_nextId++, FALSE);
        pseudo->m_newTabPseudoTab = TRUE;
        m_tabs.push_back(pseudo);
    } else if (!show && present) {
        delete m_tabs.back();
        m_tabs.pop_back();
    }
    m_newTabShown = show;
    m_displayOrder.clear();
    RecalcTabLayout();
}

// ---- activation ----

void CKTTabWnd::SizeTabWindow(CWnd* window, BOOL twice)
{
    if (!m_sizeWindows || window == nullptr || window->GetSafeHwnd() == nullptr) return;
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE;
    // One pixel wider first, so the window always receives a size change.
    if (twice) window->SetWindowPos(nullptr, 0, 0, m_windowsArea.Width() + 1, m_windowsArea.Height(), flags);
    // With twice set, an area 300 wide gives 301 and then 300; without the first step a window
    // already 300 wide would get no WM_SIZE.
    window->SetWindowPos(nullptr, 0, 0, m_windowsArea.Width(), m_windowsArea.Height(), flags);
}

BOOL CKTTabWnd::ActivateTab(int tab)
{
    if (!IsValidTab(tab)) return FALSE;
    // Activating the active tab again counts as success without any notification; in MDI groups
    // the child is still re-activated.
    if (tab == m_active) {
        if (IsMDITabs()) ActivateMDITab(tab);
        return TRUE;
    }
    StopMarkerAnimation();
    if (m_newTabShown && m_tabs.back()->m_newTabPseudoTab) {
        if (GetTabsNum() < 2) return FALSE;
        // A request for the pseudo-tab goes to the tab before it: with four records, index 3
        // becomes 2. If 2 is already active, nothing more happens.
        if (tab == GetTabsNum() - 1) --tab;
        if (tab == m_active) return TRUE;
    }
    // The listener can veto here, while m_active and the windows are still unchanged.
    if (FireChangingActiveTab(tab)) return FALSE;
    CWnd* window = m_tabs[tab]->m_window;
    // A tab without a window is refused before anything changes.
    if (window == nullptr || window->GetSafeHwnd() == nullptr) return FALSE;
    StopTabHighlight(tab, FALSE);

    const BOOL hadActive = m_active >= 0;
    const int previous = m_active;
    // Has to run before m_active is overwritten, since it hides the window of the tab being left.
    if (m_hideInactive && hadActive) ShowTabWindow(m_tabs[m_active]->m_window, FALSE);
    m_active = tab;
    if (!m_selectorMode) window->ShowWindow(SW_SHOWNOACTIVATE);
    // When inactive windows stay visible, showing the new one is not enough: it must also be
    // raised above its siblings.
    if (!m_hideInactive && !m_selectorMode) {
        window->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    SizeTabWindow(window, TRUE);
    EnsureVisible(m_active);
    if (IsFlatTab()) UpdateSharedScrollBar();
    // These settings can make the layout depend on which tab is active, so the tabs are laid out
    // again and the scroll position is checked against the new rectangles.
    if (m_boldActive || m_closeMode != 0 || m_extraMargin != 0) {
        RecalcTabLayout();
        EnsureVisible(m_active);
    }
    AnimateMarkerFrom(previous);
    if (GetSafeHwnd() != nullptr) {
        Invalidate();
        UpdateWindow();
    }
    // The very first activation leaves the focus alone, so filling a new tab window does not pull
    // it away from the user.
    if (hadActive && FocusOnActivate && !m_selectorMode) SetFocusToTabWnd(window);
    if (m_closeButton != nullptr && m_closeButton->GetSafeHwnd() != nullptr) {
        HMENU menu = ::GetSystemMenu(window->GetSafeHwnd(), FALSE);
        BOOL enable = TRUE;
        if (menu != nullptr) {
            const UINT state = ::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND);
            // GetMenuState gives -1 when the menu has no Close item, which disables the button
            // just as a greyed item does. A window without a system menu leaves it enabled.
            enable = state != static_cast<UINT>(-1) && (state & (MF_DISABLED | MF_GRAYED)) == 0;
        }
        m_closeButton->EnableWindow(enable);
    }
    // Sent once the new window is shown and sized, so a listener that asks for the active tab gets
    // the new one.
    FireChangeActiveTab(m_active);
    if (!m_selectorMode) FollowRollUp(window);
    return TRUE;
}

BOOL CKTTabWnd::SetImageListFromResource(UINT resourceId, int width, UINT colourOption)
{
    // Refused before the base class loads anything, so an image list already set stays as it was.
    if (IsFlatTab()) return FALSE;
    const BOOL loaded = CKTBaseTabWnd::SetImageListFromResource(resourceId, width, colourOption);
    if (GetSafeHwnd() != nullptr) RecalcTabLayout();
    return loaded;
}

void CKTTabWnd::FollowRollUp(CWnd* window)
{
    auto* tabbed = dynamic_cast<CKTTabbedControlBar*>(GetParent());
    auto* bar = dynamic_cast<CKTBaseControlBar*>(window);
    if (tabbed == nullptr || bar == nullptr || bar->GetSafeHwnd() == nullptr) return;
    const DWORD rollUp = bar->GetBarStyle() & kBarAutoRollUp;
    // Only the roll-up bit is copied from the active bar; the tabbed pane's other style bits are
    // kept. The timer calls below apply only while the pane sits in a mini-frame.
    tabbed->SetBarStyle((tabbed->GetBarStyle() & ~kBarAutoRollUp) | rollUp);
    if (CKTMiniFrameWnd* frame = tabbed->GetParentMiniFrame()) {
        if (rollUp != 0) frame->OnSetRollUpTimer();
        else frame->OnKillRollUpTimer();
    }
}

void CKTTabWnd::SwapTabs(int first, int second)
{
    CKTBaseTabWnd::SwapTabs(first, second);
    // The scroll position refers to the old order, so these styles start again from the first tab.
    // No layout is made here, unlike in MoveTab.
    if (IsSlantedStyle() || IsSlantedCompactStyle() || IsOverlappedStyle()) m_scrollOffset = m_firstShownTab = 0;
}

void CKTTabWnd::MoveTab(int from, int to)
{
    CKTBaseTabWnd::MoveTab(from, to);
    if (IsSlantedStyle() || IsSlantedCompactStyle() || IsOverlappedStyle()) {
        m_scrollOffset = m_firstShownTab = 0;
        RecalcTabLayout();
        EnsureVisible(m_active);
    }
}

// ---- messages ----

int CKTTabWnd::OnCreate(LPCREATESTRUCT cs)
{
    // Returning -1 makes the window's creation fail, so nothing of this class is built on a failed
    // base.
    if (CKTBaseTabWnd::OnCreate(cs) == -1) return -1;
    CreateTabButtons();
    CalcTabAreaHeight();
    return 0;
}

void CKTTabWnd::OnDestroy()
{
    // Drags, the rename edit and the timer are ended while the window handle still exists; the
    // base class comes last.
    StopMarkerAnimation();
    FinishGroupStripDrag(TRUE);
    ShowPlaceMarker(CRect());
    EndRename();
    if (m_animatingTabs > 0) KillTimer(kAnimationTimer);
    m_animatingTabs = 0;
    // Only the pointers are forgotten: Windows destroys the child windows after this message, and
    // each button then deletes itself.
    m_buttons.clear();
    m_firstButton = m_scrollLeft = m_scrollRight = m_lastButton = m_closeButton = nullptr;
    DestroySharedScrollBar();
    CKTBaseTabWnd::OnDestroy();
}

void CKTTabWnd::OnSize(UINT type, int cx, int cy)
{
    CKTBaseTabWnd::OnSize(type, cx, cy);
    // The shared bar's width must be known before the layout below divides the row.
    if (HasSharedScrollBar()) CalcSharedScrollWidth(cx);
    if (IsSlantedStyle() || IsSlantedCompactStyle() || IsOverlappedStyle()) m_scrollOffset = m_firstShownTab = 0;
    RecalcTabLayout();
    EnsureVisible(m_active);
    UpdateSharedScrollBar();
}

LRESULT CKTTabWnd::OnDpiChangedAfterParent(WPARAM, LPARAM)
{
    Default();
    // Posted rather than called, so the new sizes are worked out after the current DPI message has
    // been handled.
    PostMessage(VIVI_POSTDPICHANGED);
    return 0;
}

LRESULT CKTTabWnd::OnPostDpiChanged(WPARAM, LPARAM)
{
    // Heights, widths and buttons follow the window's new DPI.
    RefitIconImageSize();
    UpdateButtonGlyphs();
    CalcTabAreaHeight();
    RecalcTabLayout();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return 0;
}

LRESULT CKTTabWnd::OnUpdateToolTips(WPARAM types, LPARAM)
{
    if ((types & KT_TOOLTIP_TAB) != 0) RemakeTooltips();
    return 0;
}

LRESULT CKTTabWnd::OnGesture(WPARAM wParam, LPARAM lParam)
{
    const HWND active = ::GetActiveWindow();
    // The test against m_hWnd keeps the window from sending the gesture to itself without end.
    if (active != nullptr && active != m_hWnd) return ::SendMessage(active, WM_GESTURE, wParam, lParam);
    return Default();
}

void CKTTabWnd::OnSettingChange(UINT flags, LPCTSTR section)
{
    // System fonts and metrics may have changed, so the height is measured again before the tabs
    // are laid out.
    CKTBaseTabWnd::OnSettingChange(flags, section);
    CalcTabAreaHeight();
    RecalcTabLayout();
}

BOOL CKTTabWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    HWND from = reinterpret_cast<HWND>(lParam);
    for (CKTTabButton* button : m_buttons) {
        // Menu and accelerator commands carry a null lParam; without the null test they would
        // match a button that has no window.
        if (button->GetSafeHwnd() == from && from != nullptr) {
            OnButtonCommand(button);
            return TRUE;
        }
    }
    return CKTBaseTabWnd::OnCommand(wParam, lParam);
}
