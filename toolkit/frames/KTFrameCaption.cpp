// The frame's own caption and borders when the current look draws frames:
// the look is applied to the frame's styles and region, the caption
// buttons (close, maximise or restore, minimise) are laid out, hit-tested,
// pressed and released by the toolkit, and the client rectangle leaves room
// for the painted caption. With a look that does not draw frames every
// operation declines and the system's frame stays.
#include <afx.h>

#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CMenu.h"
#include "toolkit/core/KTFrameSwitches.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/themes/KTFrameCaptionPainter.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

// Switches a frame between borders and caption painted by the current look and those of the
// system. UpdateNonClientLook is the central step: it changes styles and region, rebuilds the
// caption buttons and caches which look it applied, so that the next call can tell what changed.
// The caption rectangle, the button rectangles and the hit test share window coordinates, with the
// origin at the frame's top left corner. Mouse messages turn into a hot and a pressed button code,
// and a release over the pressed button posts a WM_SYSCOMMAND.
UINT g_preCloseFrame = RegisterWindowMessageA("VIVI_PRECLOSEFRAME");

CKTVisualManager* Look() { return CKTVisualManager::Current(); }

// The window's DPI when the process follows each monitor's DPI; else 0
// (the system's measures).
int DpiOf(const CWnd* window)
{
    if (window == nullptr || !globalData.IsPerMonitorDpiAware()) return 0;
    return globalData.GetWindowDpi(window->GetSafeHwnd());
}

// A system measure at the window's DPI.
int Metric(const CWnd* window, int index)
{
    const int dpi = DpiOf(window);
    return dpi != 0 ? globalData.GetSystemMetricsForDpi(index, dpi) : ::GetSystemMetrics(index);
}

// Null when the current look does not implement the caption painter. UpdateCaptionButtons then
// lays the buttons out itself, and OnNcPaint declines.
CKTFrameCaptionPainter* Painter() { return dynamic_cast<CKTFrameCaptionPainter*>(CKTVisualManager::Current()); }

BOOL IsWindowObject(const CWnd* window) { return window != nullptr && ::IsWindow(window->GetSafeHwnd()); }

BOOL CALLBACK SendPreClose(HWND window, LPARAM)
{
    // Only the toolkit's own (permanent) windows hear it.
    if (CWnd::FromHandlePermanent(window) != nullptr) ::SendMessageA(window, g_preCloseFrame, 0, 0);
    // TRUE keeps EnumChildWindows going, so a skipped window does not cut off the ones after it.
    return TRUE;
}

}  // namespace

// ---- terms ----------------------------------------------------------------------------------

BOOL CKTFrameImpl::KeepsStandardCaption() const
{
    if (m_pFrame == nullptr) return FALSE;
    // The answer belongs to the frame's own class, so the frame is cast to whichever of the two
    // kinds it is. A frame of another kind counts as not keeping the caption.
    if (m_pFrame->IsKindOf(RUNTIME_CLASS(CKTFrameWnd))) return static_cast<CKTFrameWnd*>(m_pFrame)->KeepsStandardCaption();
    if (m_pFrame->IsKindOf(RUNTIME_CLASS(CKTMDIFrameWnd)))
        return static_cast<CKTMDIFrameWnd*>(m_pFrame)->KeepsStandardCaption();
    return FALSE;
}

// The gate for the operations below. It also proves that m_pFrame is set and has a window, so code
// behind it uses the frame without testing again.
BOOL CKTFrameImpl::IsCustomLookActive() const
{
    if (m_bNcDrawingDisabled || m_bHasStandardMenu || !IsWindowObject(m_pFrame)) return FALSE;
    return Look()->IsFrameCaptionOwnerDrawn(m_pFrame);
}

// Asks only the look, never the frame's state. Callers that need the custom look to be in force on
// this frame must also test IsCustomLookActive.
BOOL CKTFrameImpl::DrawsThinFrame() const { return Look()->IsOwnerDrawnFrame() && !Look()->IsDwmCompositionUsed(); }

int CKTFrameImpl::CaptionHeight() const
{
    const BOOL tool = (m_pFrame->GetExStyle() & WS_EX_TOOLWINDOW) != 0;
    return Metric(m_pFrame, tool ? SM_CYSMCAPTION : SM_CYCAPTION);
}

// The system's border of the frame's styles, without a caption.
CSize CKTFrameImpl::FrameBorder() const
{
    // The system's frame, whatever the window's DPI, is the one the
    // default client rectangle leaves.
    CRect rect(0, 0, 0, 0);
    ::AdjustWindowRectEx(rect, m_pFrame->GetStyle() & ~WS_BORDER, FALSE, m_pFrame->GetExStyle() & ~WS_EX_CLIENTEDGE);
    // An empty rectangle grows outwards, so left and top come back negative: -8 and -8 mean a
    // border of 8 by 8. WS_CAPTION needs both WS_BORDER and WS_DLGFRAME, so masking out WS_BORDER
    // keeps the caption height out of the result.
    return CSize(-rect.left, -rect.top);
}

// ---- applying the look ----------------------------------------------------------------------

void CKTFrameImpl::ForceNonClientRecalc()
{
    CRect window;
    m_pFrame->GetWindowRect(window);
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    // Without SWP_FRAMECHANGED the system computes the client area again only when the size really
    // changes. The frame therefore goes one pixel wider and back, for example 800, 801, 800.
    m_pFrame->SetWindowPos(nullptr, 0, 0, window.Width() + 1, window.Height(), flags);
    m_pFrame->SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), flags);
}

// Brings styles, region, borders and buttons in line with the current look. It decides what to do
// by comparing with the flags cached by the previous call, so those are written only after the
// branches below. A child frame skips the style and region work but still gets its buttons and
// cached flags refreshed.
void CKTFrameImpl::UpdateNonClientLook()
{
    if (!IsWindowObject(m_pFrame)) return;
    // Stays set through the messages that the style, size and show calls below send back into the
    // frame.
    m_bApplyingLook = TRUE;
    // Taken before the flag is cleared, because UpdateShadowManager needs the earlier value at the
    // end.
    const BOOL stylesRemoved = m_bStylesRemoved;
    ApplyCompositionPolicy();
    m_bStylesRemoved = FALSE;
    // The ribbon measures its panels, fonts and heights in the new look; a
    // layout measured in the old one no longer fits what it draws.
    if (m_pRibbonBar != nullptr && ::IsWindow(m_pRibbonBar->GetSafeHwnd())) m_pRibbonBar->OnChangeVisualManager();
    const BOOL isChild = (m_pFrame->GetStyle() & WS_CHILD) != 0;
    if (IsPlainFullScreen() && !isChild) {
        // Full screen keeps the frame bare: only its borders are computed again.
        ForceNonClientRecalc();
    } else if (IsCustomLookActive() && !isChild) {
        BOOL borderRemoved = FALSE;
        // Only a border the frame had to begin with is taken away, and ApplyClassicLook gives it
        // back under the same condition.
        if ((m_pFrame->GetStyle() & WS_BORDER) != 0 && m_bHadBorder) {
            // ModifyStyle sends its style and size messages before it returns. The guard makes
            // OnStyleChanged and OnSize ignore them, as the look is only half applied here.
            m_bStyleChangeGuard = TRUE;
            m_pFrame->ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
            m_bStyleChangeGuard = FALSE;
            borderRemoved = TRUE;
        }
        CRect window;
        m_pFrame->GetWindowRect(window);
        const BOOL hadRegion = m_bRegionSet;
        m_bRegionSet = Look()->UpdateFrameRegion(m_pFrame, window.Size(), TRUE);
        // A look that composes sets none: the region of the one before goes.
        if (hadRegion && !m_bRegionSet) ::SetWindowRgn(m_pFrame->GetSafeHwnd(), nullptr, TRUE);
        // True on the first pass with a custom look, or when the look has just started to draw its
        // own thin border.
        const BOOL outOfDate = !m_bCustomLookCached || (DrawsThinFrame() && !m_bThinFrameCached);
        if (m_pFrame->IsZoomed() && m_pFrame->IsWindowVisible() && (borderRemoved || outOfDate)) {
            // Maximised again with the new borders (a frame still being
            // made is maximised by its creation afterwards).
            m_pFrame->ShowWindow(DrawsThinFrame() ? SW_RESTORE : SW_MINIMIZE);
            // The call before has left the maximised state, so this is a real transition and the
            // size is worked out afresh with the new borders. On a frame that is still maximised
            // it would have nothing to change.
            m_pFrame->ShowWindow(SW_MAXIMIZE);
        } else if (!borderRemoved && m_bCustomLookCached && DrawsThinFrame() != m_bThinFrameCached) {
            // The border changed between the look's own and the system's
            // (composition went on or off): the client area follows.
            m_pFrame->SetWindowPos(nullptr, 0, 0, 0, 0,
                                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        }
    } else if (!isChild) {
        ApplyClassicLook();
    }
    // UpdateCaptionButtons creates buttons only into an empty list. Clearing it makes the new set
    // follow the frame's present styles.
    m_captionButtons.clear();
    UpdateCaptionButtons();
    // Written after the branches above, which compare against the values of the previous call.
    m_bCustomLookCached = IsCustomLookActive();
    m_bThinFrameCached = DrawsThinFrame();
    UpdateShadowManager(stylesRemoved);
    m_bApplyingLook = FALSE;
}

// Undoes the custom branch of UpdateNonClientLook: the border style returns if the frame had one,
// and the region goes. A frame that is still maximised when its border returns also needs a new
// window rectangle, worked out at the end.
void CKTFrameImpl::ApplyClassicLook()
{
    BOOL borderBack = FALSE;
    if ((m_pFrame->GetStyle() & WS_BORDER) == 0 && m_bHadBorder) {
        // As when the border is removed, the messages sent by ModifyStyle must not reach OnSize
        // and OnStyleChanged as if they were ordinary changes.
        m_bStyleChangeGuard = TRUE;
        m_pFrame->ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
        m_bStyleChangeGuard = FALSE;
        borderBack = TRUE;
    }
    const BOOL regionDropped = m_bRegionSet;
    if (m_bRegionSet) {
        ::SetWindowRgn(m_pFrame->GetSafeHwnd(), nullptr, TRUE);
        m_bRegionSet = FALSE;
    }
    if (!(m_pFrame->IsZoomed() && borderBack)) {
        // Only a frame the look had changed needs its borders computed again.
        if (borderBack || regionDropped) ForceNonClientRecalc();
        return;
    }
    // Still maximised: the system's borders go outside the work area
    // again, the caption stays inside it.
    CRect rect;
    m_pFrame->GetWindowRect(rect);
    ::AdjustWindowRectEx(rect, m_pFrame->GetStyle(), FALSE, m_pFrame->GetExStyle() & ~WS_EX_CLIENTEDGE);
    // AdjustWindowRectEx has added border and caption above the old top. Adding the caption height
    // back leaves only the border outside: with a border of 8 and a caption of 23, a top of 0
    // becomes -31 and then -8.
    if ((m_pFrame->GetStyle() & WS_CAPTION) == WS_CAPTION) rect.top += ::GetSystemMetrics(SM_CYCAPTION);
    m_pFrame->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- caption and buttons --------------------------------------------------------------------

CRect CKTFrameImpl::GetCaptionRect() const
{
    if (!IsWindowObject(m_pFrame)) return CRect(0, 0, 0, 0);
    const DWORD style = m_pFrame->GetStyle();
    // Without any caption style there is still a caption to paint if the frame once had one and
    // does not keep the standard caption, because the style may have been removed in favour of the
    // painted one.
    if ((style & WS_CAPTION) == 0 && (KeepsStandardCaption() || !m_bHadCaption)) return CRect(0, 0, 0, 0);
    const BOOL minimized = m_pFrame->IsIconic();
    const BOOL maximized = m_pFrame->IsZoomed();
    CSize border = FrameBorder();
    // In these states the caption starts at the window's edge. OnNcHitTest makes the same
    // allowance, and the two must agree or clicks land beside the painted buttons.
    if (minimized || (maximized && !KeepsStandardCaption())) {
        border = CSize(0, 0);
    } else if (DrawsThinFrame()) {
        border = Look()->GetOwnerDrawnFrameBorderSize(m_pFrame);
    }
    CRect window;
    m_pFrame->GetWindowRect(window);
    const int height = CaptionHeight();
    // In window coordinates: a window 800 wide with a border of 8 by 8 and a caption height of 23
    // gives left 8, top 8, right 792, bottom 31.
    CRect caption(border.cx, border.cy, window.Width() - border.cx, border.cy + height);
    if (minimized) {
        const int side = Metric(m_pFrame, SM_CXFIXEDFRAME);
        caption.DeflateRect(side, 0);
        // Centres the caption in the minimised window. With a window height of 31 and a caption
        // height of 23 the top moves from 0 to 4.
        caption.OffsetRect(0, (window.Height() - height) / 2 - caption.top);
    }
    return caption;
}

// The pointers are borrowed from m_captionButtons. They die when UpdateNonClientLook or
// OnStyleChanged clears that list, so they must not be kept.
std::vector<CKTFrameCaptionButton*> CKTFrameImpl::CaptionButtons() const
{
    std::vector<CKTFrameCaptionButton*> buttons;
    for (const auto& button : m_captionButtons) buttons.push_back(button.get());
    return buttons;
}

CKTFrameCaptionButton* CKTFrameImpl::FindCaptionButton(UINT code) const
{
    // OnNcHitTest answers HTMAXBUTTON for the maximise button where snap layouts are on, while the
    // button itself stores kCaptionButtonMaximize. Without this mapping the button would never
    // become hot there.
    if (code == HTMAXBUTTON) code = kCaptionButtonMaximize;
    for (const auto& button : m_captionButtons) {
        if (button->GetHit() == code) return button.get();
    }
    return nullptr;
}

// Creates the buttons if there are none, lays them out, refreshes the close button's state and
// repaints. Existing buttons are kept and only placed again, so a change of the box styles must
// clear the list first.
void CKTFrameImpl::UpdateCaptionButtons()
{
    if (!IsCustomLookActive()) return;
    const DWORD style = m_pFrame->GetStyle();
    // Without a system menu no buttons are created.
    CMenu* systemMenu = (style & WS_SYSMENU) != 0 ? m_pFrame->GetSystemMenu(FALSE) : nullptr;
    if (m_captionButtons.empty() && systemMenu != nullptr) {
        // Close comes first because the layout below places the buttons from right to left in list
        // order.
        m_captionButtons.push_back(std::make_unique<CKTFrameCaptionButton>(kCaptionButtonClose, m_pFrame));
        if (style & WS_MAXIMIZEBOX)
            m_captionButtons.push_back(std::make_unique<CKTFrameCaptionButton>(kCaptionButtonMaximize, m_pFrame));
        if (style & WS_MINIMIZEBOX)
            m_captionButtons.push_back(std::make_unique<CKTFrameCaptionButton>(kCaptionButtonMinimize, m_pFrame));
    }
    const CRect caption = GetCaptionRect();
    CKTFrameCaptionPainter* painter = Painter();
    // The look's painter gets the first chance to place the buttons. The plain layout serves when
    // there is no painter or it declines.
    if (!caption.IsRectEmpty() && !m_captionButtons.empty() &&
        (painter == nullptr || !painter->LayoutFrameCaptionButtons(m_pFrame, CaptionButtons(), caption))) {
        CSize size = Look()->GetFrameCaptionButtonSize(m_pFrame);
        if (size == CSize(0, 0)) size = CSize(Metric(m_pFrame, SM_CXSIZE), Metric(m_pFrame, SM_CYSIZE));
        const int height = CaptionHeight();
        // Capped two pixels below the caption height, so a tall button does not fill the caption
        // from edge to edge.
        size.cy = std::min<int>(size.cy, height - 2);
        const CSize offset = Look()->GetCaptionButtonsOffset(m_pFrame);
        int left = caption.right - size.cx + offset.cx;
        int top = caption.top + offset.cy;
        // Centred in the caption unless the frame is maximised, where the buttons stay at the top.
        // A caption of 23 and a button of 18 give an offset of 2.
        if (!m_pFrame->IsZoomed()) top += std::max(0, (height - static_cast<int>(size.cy)) / 2);
        for (const auto& button : m_captionButtons) {
            button->SetRect(CRect(CPoint(left, top), size));
            // With a caption right of 792, a button width of 30 and no offset, the left edges are
            // 762, 732 and 702.
            left -= size.cx;
        }
    }
    if (CKTFrameCaptionButton* close = FindCaptionButton(kCaptionButtonClose)) {
        const UINT state = systemMenu != nullptr ? systemMenu->GetMenuState(SC_CLOSE, MF_BYCOMMAND) : 0;
        // GetMenuState returns -1 when the menu has no close item, and that counts as enabled. It
        // is tested first because -1 has all bits set and would otherwise read as greyed.
        close->m_bEnabled = state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED)) == 0;
    }
    // Sent once the buttons have their rectangles and state, but before the repaint, so changes
    // made by the receiver are still in time for it.
    m_pFrame->SendMessage(VIVI_ONAFTERUPDATECAPTION);
    m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN | RDW_UPDATENOW);
}

// ---- non-client messages --------------------------------------------------------------------

BOOL CKTFrameImpl::IsRibbonCaption() const
{
    if (m_pRibbonBar == nullptr || !::IsWindow(m_pRibbonBar->GetSafeHwnd()) || !m_pRibbonBar->IsReplaceFrameCaption())
        return FALSE;
    // IsWindowVisible is also false for a visible child of a hidden parent. While the frame itself
    // is hidden, the ribbon's own answer therefore says nothing and the ribbon counts as painting
    // the caption.
    return m_pRibbonBar->IsWindowVisible() || IsFullScreen() || !m_pFrame->IsWindowVisible();
}

CKTRibbonStatusBar* CKTFrameImpl::RibbonStatusBar() const
{
    auto* frame = dynamic_cast<CKTFrameWnd*>(m_pFrame);
    auto* bar = frame != nullptr ? dynamic_cast<CKTRibbonStatusBar*>(frame->GetRibbonStatusBar()) : nullptr;
    if (bar == nullptr || !::IsWindow(bar->GetSafeHwnd())) return nullptr;
    // The same allowance for a hidden frame as in IsRibbonCaption.
    return bar->IsWindowVisible() || !m_pFrame->IsWindowVisible() ? bar : nullptr;
}

void CKTFrameImpl::ExtendStatusBarIntoBorder(RECT& client, BOOL maximized)
{
    CKTRibbonStatusBar* bar = RibbonStatusBar();
    if (bar == nullptr) return;
    const BOOL extend = IsCustomLookActive() && Look()->ExtendStatusBarIntoFrame() && !maximized;
    // Moves the client area's bottom edge down over the border, so that the status bar can cover
    // it.
    if (extend) client.bottom += DrawsThinFrame() ? Look()->GetOwnerDrawnFrameBorderSize(m_pFrame).cy : FrameBorder().cy;
    // This runs on each client area calculation, so the bar is laid out again only when its state
    // changes.
    if (extend == bar->IsBottomFrame()) return;
    bar->SetBottomFrame(extend);
    bar->RecalcLayout();
}

BOOL CKTFrameImpl::OnNcCalcSize(RECT& client)
{
    const BOOL maximized = m_pFrame->IsZoomed();
    const BOOL ribbonCaption = IsRibbonCaption();
    ExtendStatusBarIntoBorder(client, maximized);
    // The ribbon paints the caption inside the client area: only the border stays outside it.
    if (ribbonCaption) return maximized && IsCustomLookActive();
    if (!IsCustomLookActive()) return FALSE;
    // With WS_BORDER removed the system leaves no room for a caption, so the painted one gets its
    // height here.
    if (m_bHadCaption) client.top += CaptionHeight();
    if (DrawsThinFrame() && !maximized && !m_bHasStandardMenu && m_bHadBorder) {
        // The look's thinner border instead of the system's.
        const CSize system = FrameBorder();
        // The default client rectangle already leaves the system's border. Only the difference is
        // given back: with 8 for the system and 4 for the look, the client area grows by 4 on each
        // side.
        const CSize inset = Look()->GetOwnerDrawnFrameBorderSize(m_pFrame);
        client.left -= system.cx - inset.cx;
        client.right += system.cx - inset.cx;
        client.bottom += system.cy - inset.cy;
        client.top -= system.cy - inset.cy;
    }
    return maximized;
}

// Returns a hit code for the buttons, the system menu icon and the caption, and 0 for other
// points, the sizing borders included.
UINT CKTFrameImpl::OnNcHitTest(CPoint point)
{
    // Full screen under a ribbon caption: the system's own answer.
    if (IsFullScreen() && IsRibbonCaption()) return 0;
    if (!IsCustomLookActive()) return 0;
    const BOOL minimized = m_pFrame->IsIconic();
    const BOOL maximized = m_pFrame->IsZoomed();
    CSize border = FrameBorder();
    if (minimized) {
        border = CSize(0, 0);
    } else if (DrawsThinFrame() && !(KeepsStandardCaption() && maximized)) {
        border = Look()->GetOwnerDrawnFrameBorderSize(m_pFrame);
    }
    CPoint inWindow = point;
    m_pFrame->ScreenToClient(&inWindow);
    // Turns client coordinates into window coordinates. With a border of 8 and a caption of 23,
    // client point 0, 0 becomes 8, 31.
    inWindow.Offset(border.cx, border.cy + (minimized ? 0 : CaptionHeight()));
    // Takes the border out again, since GetCaptionRect leaves it out for a maximised frame of this
    // kind.
    if (maximized && !KeepsStandardCaption()) inWindow.Offset(-border.cx, -border.cy);
    if (minimized) {
        // A minimised frame has no client area: its window is all caption.
        CRect window;
        m_pFrame->GetWindowRect(window);
        inWindow = CPoint(point.x - window.left, point.y - window.top);
    }
    for (const auto& button : m_captionButtons) {
        CRect rect;
        button->GetRect(rect);
        if (!rect.PtInRect(inWindow)) continue;
        // Where the system offers snap layouts it shows them over the
        // maximise button of a top-level frame.
        const BOOL topLevel = (m_pFrame->GetStyle() & WS_CHILD) == 0;
        if (button->GetHit() == kCaptionButtonMaximize && topLevel && KTIsSnapLayoutsOn()) return HTMAXBUTTON;
        return button->GetHit();
    }
    const CRect caption = GetCaptionRect();
    if (!caption.PtInRect(inWindow)) return 0;
    if ((m_pFrame->GetStyle() & WS_SYSMENU) == 0) return HTCAPTION;
    const int icon = Metric(m_pFrame, SM_CXSMICON) + 2 + (maximized ? border.cx : 0);
    // The icon's zone reaches from the caption's left edge over the small icon plus 2 pixels, so
    // 18 for an icon of 16. A maximised frame adds the border width.
    if (inWindow.x < caption.left + icon) return HTSYSMENU;
    return HTCAPTION;
}

BOOL CKTFrameImpl::OnNcPaint()
{
    if (KTGetFrameSwitches().bSuspendFramePainting || !IsCustomLookActive()) return FALSE;
    CKTFrameCaptionPainter* painter = Painter();
    // m_rectCaptionRedraw names the single button to paint while RedrawCaptionButton is at work.
    return painter != nullptr && painter->DrawFrameCaption(m_pFrame, CaptionButtons(), m_rectCaptionRedraw);
}

BOOL CKTFrameImpl::OnNcActivate(BOOL active)
{
    // A ribbon that paints the caption draws it active or inactive.
    if (m_pRibbonBar != nullptr && ::IsWindow(m_pRibbonBar->GetSafeHwnd()) && m_pRibbonBar->IsReplaceFrameCaption())
        m_pRibbonBar->SetFrameActive(active);
    if (m_bNcDrawingDisabled || !IsWindowObject(m_pFrame)) return FALSE;
    BOOL painted = FALSE;
    if (!m_pFrame->IsWindowVisible()) {
        if (!m_bLoading) Look()->OnFrameDeactivated(m_pFrame);
    } else {
        painted = Look()->OnNcActivate(m_pFrame, active);
        if (IsCustomLookActive())
            m_pFrame->RedrawWindow(CRect(0, 0, 0, 0), nullptr,
                                   RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_NOCHILDREN);
    }
    ShowShadowOnActivate(active);
    // Under composition the answer is FALSE even if the look has painted.
    return painted && !Look()->IsDwmCompositionUsed();
}

BOOL CKTFrameImpl::OnUahDrawCaption() { return IsCustomLookActive() && !Look()->IsDwmCompositionUsed(); }

void CKTFrameImpl::OnSetText()
{
    if (IsCustomLookActive()) m_pFrame->SendMessage(WM_NCPAINT);
}

// ---- the mouse on the caption ---------------------------------------------------------------

BOOL CKTFrameImpl::OnNcMouseMove(CPoint point)
{
    // An open popup menu has the mouse.
    if (!IsCustomLookActive() || CKTPopupMenu::GetActiveMenu() != nullptr) return FALSE;
    CKTFrameCaptionButton* hot = FindCaptionButton(OnNcHitTest(point));
    // A disabled button counts as no button, so it is neither highlighted nor pressed.
    if (hot != nullptr && !hot->m_bEnabled) hot = nullptr;
    const UINT code = hot != nullptr ? hot->GetHit() : 0;
    if (code == m_nHotCaptionButton) return FALSE;
    CKTFrameCaptionButton* previous = FindCaptionButton(m_nHotCaptionButton);
    const BOOL fromNone = m_nHotCaptionButton == 0;
    // Stored before the redraws, which send WM_NCPAINT and so run paint code before they return.
    m_nHotCaptionButton = code;
    if (previous != nullptr) {
        previous->m_bFocused = FALSE;
        RedrawCaptionButton(previous);
    }
    if (hot != nullptr) {
        hot->m_bFocused = TRUE;
        RedrawCaptionButton(hot);
        // A leave request serves for one WM_NCMOUSELEAVE only. The flag avoids asking twice, and
        // OnNcMouseLeave clears it so that the next entry asks again.
        if (fromNone && !m_bTrackingNcLeave) {
            TRACKMOUSEEVENT track{};
            track.cbSize = sizeof track;
            track.dwFlags = TME_LEAVE | TME_NONCLIENT;
            track.hwndTrack = m_pFrame->GetSafeHwnd();
            track.dwHoverTime = HOVER_DEFAULT;
            m_bTrackingNcLeave = ::TrackMouseEvent(&track);
        }
    }
    return FALSE;
}

void CKTFrameImpl::OnNcMouseLeave()
{
    ResetCaptionButtons();
    m_bTrackingNcLeave = FALSE;
}

BOOL CKTFrameImpl::OnNcButton(CPoint point, BOOL up)
{
    if (!IsCustomLookActive()) return FALSE;
    if (!up) {
        // Brings the hot button up to date for this very point, since a press may arrive without a
        // move before it.
        OnNcMouseMove(point);
        if (m_nHotCaptionButton == 0) return FALSE;
        m_nPressedCaptionButton = m_nHotCaptionButton;
        if (CKTFrameCaptionButton* pressed = FindCaptionButton(m_nPressedCaptionButton)) {
            pressed->m_bPushed = TRUE;
            RedrawCaptionButton(pressed);
        }
        return TRUE;
    }
    if (m_nPressedCaptionButton == 0) return FALSE;
    // The hot button must match the release point, because ReleaseCaptionButton compares it with
    // the pressed one.
    OnNcMouseMove(point);
    ReleaseCaptionButton();
    return TRUE;
}

void CKTFrameImpl::ReleaseCaptionButton()
{
    const UINT released = m_nPressedCaptionButton;
    if (released != kCaptionButtonClose && released != kCaptionButtonMaximize && released != kCaptionButtonMinimize)
        return;
    // Compared before ResetCaptionButtons sets both codes to 0. Releasing the mouse away from the
    // pressed button cancels the command.
    const BOOL stillHot = released == m_nHotCaptionButton;
    ResetCaptionButtons();
    if (!stillHot) return;
    UINT command = 0;
    switch (released) {
    case kCaptionButtonClose:
        ::EnumChildWindows(m_pFrame->GetSafeHwnd(), SendPreClose, 0);
        command = SC_CLOSE;
        break;
    case kCaptionButtonMaximize: command = m_pFrame->IsZoomed() ? SC_RESTORE : SC_MAXIMIZE; break;
    default: command = m_pFrame->IsIconic() ? SC_RESTORE : SC_MINIMIZE; break;
    }
    // Posted rather than sent, so the command runs after this mouse message is finished and a
    // close does not destroy the frame beneath it.
    m_pFrame->PostMessage(WM_SYSCOMMAND, command);
}

void CKTFrameImpl::ResetCaptionButtons()
{
    for (const auto& button : m_captionButtons) {
        const BOOL changed = button->m_bPushed || button->m_bFocused;
        button->m_bPushed = FALSE;
        button->m_bFocused = FALSE;
        if (changed) RedrawCaptionButton(button.get());
    }
    m_nHotCaptionButton = 0;
    m_nPressedCaptionButton = 0;
}

void CKTFrameImpl::RedrawCaptionButton(CKTFrameCaptionButton* button)
{
    if (button == nullptr || !IsWindowObject(m_pFrame)) return;
    // The member carries the rectangle to OnNcPaint. This works only because SendMessage returns
    // after the painting is done; a posted message would find the rectangle empty again.
    button->GetRect(m_rectCaptionRedraw);
    m_pFrame->SendMessage(WM_NCPAINT);
    m_rectCaptionRedraw.SetRectEmpty();
    m_pFrame->UpdateWindow();
}

// ---- size and styles ------------------------------------------------------------------------

void CKTFrameImpl::OnSize(const WINDOWPOS& position)
{
    if (m_bStyleChangeGuard || m_bNcDrawingDisabled || !IsWindowObject(m_pFrame)) return;
    UpdateCornersOnZoom();
    // Skips a plain move, which has SWP_NOSIZE without SWP_FRAMECHANGED. With both flags set the
    // borders may have changed, so the region is set again.
    if ((position.flags & (SWP_NOSIZE | SWP_FRAMECHANGED)) != SWP_NOSIZE && IsCustomLookActive()) {
        // Setting a window region sends position messages of its own, which would lead back into
        // this method.
        m_bStyleChangeGuard = TRUE;
        CRect window;
        m_pFrame->GetWindowRect(window);
        if (!KeepsStandardCaption() || !m_pFrame->IsZoomed()) {
            m_bRegionSet = Look()->UpdateFrameRegion(m_pFrame, window.Size(), TRUE);
        } else if (m_bRegionSet) {
            ::SetWindowRgn(m_pFrame->GetSafeHwnd(), nullptr, TRUE);
            m_bRegionSet = FALSE;
        }
        m_bStyleChangeGuard = FALSE;
    }
    m_bLastZoomed = m_pFrame->IsZoomed();
}

BOOL CKTFrameImpl::OnStyleChanged(int kind, const STYLESTRUCT* styles)
{
    if (kind != GWL_STYLE || styles == nullptr || m_bStyleChangeGuard || !IsCustomLookActive()) return FALSE;
    constexpr DWORD kButtonStyles = WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // The exclusive or leaves just the bits that changed. Adding WS_MAXIMIZEBOX passes, while a
    // change of WS_VISIBLE alone does not.
    if (((styles->styleOld ^ styles->styleNew) & kButtonStyles) == 0) return FALSE;
    m_captionButtons.clear();
    // The codes refer to buttons that are now gone, so a press begun on one of them is dropped
    // too.
    m_nHotCaptionButton = 0;
    m_nPressedCaptionButton = 0;
    UpdateCaptionButtons();
    return TRUE;
}
