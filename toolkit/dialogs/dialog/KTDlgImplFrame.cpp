// The themed frame of a dialog-like window: under a look that draws dialog
// frames the caption, its buttons, the border, the window's region and its
// shadow are the toolkit's. The look is asked through the operations it
// offers every frame (caption ownership, region, button size and offset,
// activation) and through its caption-painting interface.
#include <afx.h>

#include <algorithm>

#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CMenu.h"
#include "platform/afxwin/WindowDc.h"
#include "toolkit/controls/KTControlsLayout.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/dialogs/dialog/KTDlgImpl.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/frames/KTShadowManager.h"
#include "toolkit/themes/KTFrameCaptionPainter.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBarClass.h"

namespace {

// These codes identify the caption buttons throughout. UpdateCaptionButtons creates the buttons
// with them, HitTestNonClient returns them as hit results, the hot and pressed members store them,
// and ReleaseCaptionButton turns them into system commands.
constexpr UINT kHitClose = 19;
constexpr UINT kHitMaximize = 26;
constexpr UINT kHitMinimize = 27;
constexpr UINT kHitHelp = 28;
constexpr int kShadowSize = 6;     // at 96 DPI
constexpr int kAutoHideStrip = 2;  // left free beside an auto-hidden taskbar
// Bits of maskAutoHideTaskbars. Several edges can be set at once, so they are tested separately.
constexpr int kAutoHideLeft = 1, kAutoHideRight = 2, kAutoHideTop = 4, kAutoHideBottom = 8;
// Selects who fills the band in DrawNonClientArea: the owner by message, the look, or the
// background image.
constexpr int kKindOwner = 0, kKindControlArea = 1, kKindFooter = 2, kKindImage = 3;

CKTVisualManager* Look() { return CKTVisualManager::Current(); }

// Null when the current look does not implement the painting interface. HandleNcPaint then reports
// the frame as unpainted, and LayoutCaptionButtons places the buttons itself.
CKTFrameCaptionPainter* Painter() { return dynamic_cast<CKTFrameCaptionPainter*>(CKTVisualManager::Current()); }

// A system measure at the window's DPI.
int Metric(HWND window, int index) { return globalUtils.GetSystemMetricsForWindow(window, index); }

BOOL IsMenuItemEnabled(CMenu* menu, UINT command)
{
    // A command missing from the menu comes back as -1 and counts as disabled.
    const UINT state = menu->GetMenuState(command, MF_BYCOMMAND);
    return state != UINT(-1) && (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

// The work and monitor rectangles of the monitor nearest a point; the
// system work area for both when the monitor cannot be asked.
void MonitorAreas(CPoint point, CRect& work, CRect& monitor)
{
    MONITORINFO info{};
    // The system rejects the structure unless its size is filled in.
    info.cbSize = sizeof info;
    if (::GetMonitorInfoA(::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info)) {
        work = info.rcWork;
        monitor = info.rcMonitor;
        return;
    }
    RECT area{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    work = area;
    // Left at zero, so that subtracting the monitor's corner in HandleGetMinMaxInfo changes
    // nothing.
    monitor = CRect(0, 0, 0, 0);
}

}  // namespace

BOOL CKTDlgImpl::s_bStandardFrameMetrics = FALSE;

// ---------------------------------------------------------------- terms

BOOL CKTDlgImpl::IsThemedFrameActive() const
{
    // The gate for nearly everything below. A window with a menu bar, or one in backstage mode,
    // keeps the system's frame whatever the look says.
    if (!IsOwnerAlive() || m_bBackstageMode || ::GetMenu(m_owner.GetSafeHwnd()) != nullptr) return FALSE;
    if (!m_bThemedControls || !m_bThemedFrame) return FALSE;
    return Look()->IsFrameCaptionOwnerDrawn(&m_owner);
}

BOOL CKTDlgImpl::KeepsStandardFrameMetrics() const
{
    // A dialog answers for itself. A property sheet, recognised by its runtime class name, follows
    // the static flag, so that all sheets share one setting. Other owners get FALSE.
    if (const auto* dialog = dynamic_cast<const CKTDialog*>(&m_owner)) return dialog->UsesStandardFrameMetrics();
    const CRuntimeClass* sheet = CRuntimeClass::FromName("CKTPropertySheet");
    return sheet != nullptr && m_owner.IsKindOf(sheet) && s_bStandardFrameMetrics;
}

BOOL CKTDlgImpl::HasStyle(DWORD bits) const { return (m_owner.GetStyle() & bits) != 0; }
BOOL CKTDlgImpl::IsMaximized() const { return ::IsZoomed(m_owner.GetSafeHwnd()); }
BOOL CKTDlgImpl::IsIconic() const { return ::IsIconic(m_owner.GetSafeHwnd()); }

CSize CKTDlgImpl::FrameBorder() const
{
    return globalUtils.CalcFrameBorderForStyle(m_owner.GetStyle(), globalUtils.GetWindowDpi(m_owner.GetSafeHwnd()));
}

int CKTDlgImpl::GetCaptionHeight() const
{
    if (!IsOwnerAlive()) return 0;
    // WS_CAPTION is two bits, one of them WS_BORDER, so the whole mask is compared.
    // ApplyBorderAndRegion may take WS_BORDER away, after which m_bHasCaption is what still tells
    // that there is a caption.
    if ((m_owner.GetStyle() & WS_CAPTION) != WS_CAPTION && !(m_bHasCaption && !KeepsStandardFrameMetrics())) return 0;
    const BOOL tool = (m_owner.GetExStyle() & WS_EX_TOOLWINDOW) != 0;
    return Metric(m_owner.GetSafeHwnd(), tool ? SM_CYSMCAPTION : SM_CYCAPTION);
}

// In window coordinates, with the origin at the window's top left corner. A window 400 wide with a
// border of 4 and a caption height of 23 gives (4, 4, 396, 27). Without a caption the result is
// empty.
CRect CKTDlgImpl::GetCaptionRect() const
{
    const int height = GetCaptionHeight();
    if (height == 0) return CRect(0, 0, 0, 0);
    const BOOL iconic = IsIconic();
    CSize border = FrameBorder();
    // A maximised window under the toolkit's metrics has its caption start at the very edge, with
    // no border taken off.
    if (iconic || (IsMaximized() && !KeepsStandardFrameMetrics())) border = CSize(0, 0);
    CRect window;
    m_owner.GetWindowRect(window);
    CRect caption(border.cx, border.cy, window.Width() - border.cx, border.cy + height);
    if (iconic) {
        caption.DeflateRect(Metric(m_owner.GetSafeHwnd(), SM_CXDLGFRAME), 0);
        // Centres the strip in the minimised window: at a window height of 40 and a caption height
        // of 23 it moves to y = 8.
        caption.OffsetRect(0, (window.Height() - height) / 2 - caption.top);
    }
    return caption;
}

// ---------------------------------------------------------------- applying the look

void CKTDlgImpl::ApplyNonClientLook()
{
    if (!IsOwnerAlive()) return;
    const HWND window = m_owner.GetSafeHwnd();
    // Frame, corners, shadow and region concern top-level windows only. Child windows just pass
    // the change on to their own children.
    if (!HasStyle(WS_CHILD)) {
        if (m_bThemedFrame) globalData.SetWindowNCRenderingPolicy(window, Look()->IsDwmCompositionUsed());
        // The result goes on to ApplyShadow, so the corners have to be settled before the shadow.
        const BOOL corners = globalData.ApplyWindowCornerPreference(window, globalData.nCornerTypeFrame);
        Look()->UpdateFrameBorderColor(&m_owner, -1);
        if (!m_bKeepShadow) ApplyShadow(corners);
        ApplyBorderAndRegion(IsMaximized());
    }
    for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // Only children with a permanent window object are told of the new look. Plain system
        // controls are skipped.
        if (CWnd::FromHandlePermanent(child) != nullptr) ::SendMessageA(child, VIVI_CHANGEVISUALMANAGER, 0, 0);
    }
}

// Chooses between a shadow manager, the system's drop shadow class style, and none. Corners
// already applied by the system rule out both shadows.
void CKTDlgImpl::ApplyShadow(BOOL cornersApplied)
{
    const BOOL wanted = !cornersApplied && Look()->IsFrameShadowAllowed() && m_bThemedFrame && IsThemedFrameActive();
    const HWND window = m_owner.GetSafeHwnd();
    if (wanted && globalData.bShadowsAllowed) {
        if (m_pShadowManager != nullptr) {
            // An existing manager is only repainted. Its size and its resizable setting stay as
            // they were when it was created.
            m_pShadowManager->Repaint(COLORREF(-1));
            return;
        }
        // A window with a layout counts as resizable even without a sizing border.
        const BOOL resizable = HasStyle(WS_THICKFRAME) || m_pLayout != nullptr;
        m_pShadowManager = std::make_unique<CKTShadowManager>(&m_owner, resizable);
        const int size = globalUtils.ScaleIntForWindow(kShadowSize, window);
        m_pShadowManager->Create(CSize(size, size), -1, -1, 0.0, 0.0);
        return;
    }
    if (wanted) {
        CKTGlobalUtils::SetDropShadowClassStyle(window, TRUE);
        return;
    }
    if (!globalData.bShadowsAllowed) CKTGlobalUtils::SetDropShadowClassStyle(window, FALSE);
    m_pShadowManager.reset();
}

void CKTDlgImpl::SetLookRegion()
{
    CRect window;
    m_owner.GetWindowRect(window);
    // Remembers whether the look really set a region, because ClearRegion acts only on that flag.
    m_bRegionSet = Look()->UpdateFrameRegion(&m_owner, window.Size(), TRUE);
}

void CKTDlgImpl::ClearRegion(BOOL redraw)
{
    if (!m_bRegionSet) return;
    ::SetWindowRgn(m_owner.GetSafeHwnd(), nullptr, redraw);
    m_bRegionSet = FALSE;
}

// Brings the window's border style and region in line with the look. With the toolkit's metrics
// WS_BORDER is removed while the themed frame is active and given back when it ends, but only for
// a window that had it (m_bHadBorder). With standard metrics the style is untouched and only the
// region changes.
void CKTDlgImpl::ApplyBorderAndRegion(BOOL maximized)
{
    const BOOL applies = IsThemedFrameActive();
    if (KeepsStandardFrameMetrics()) {
        if (!maximized && applies) SetLookRegion();
        else ClearRegion(TRUE);
        return;
    }
    if (applies) {
        BOOL removed = FALSE;
        if (HasStyle(WS_BORDER) && m_bHadBorder) {
            // Changing the style with SWP_FRAMECHANGED sends position messages before the call
            // returns. The guard makes UpdateFrameRegion ignore them while the style is in
            // transition.
            m_bStyleChangeGuard = TRUE;
            m_owner.ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
            m_bStyleChangeGuard = FALSE;
            removed = TRUE;
        }
        SetLookRegion();
        if (maximized && removed) {
            // Maximised again so that the system computes the new frame.
            m_owner.ShowWindow(Look()->IsOwnerDrawnFrame() ? SW_RESTORE : SW_MINIMIZE);
            m_owner.ShowWindow(SW_MAXIMIZE);
        }
    } else {
        BOOL restored = FALSE;
        if (!HasStyle(WS_BORDER) && m_bHadBorder) {
            // Guarded for the same reason as the removal above.
            m_bStyleChangeGuard = TRUE;
            m_owner.ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
            m_bStyleChangeGuard = FALSE;
            restored = TRUE;
        }
        ClearRegion(TRUE);
        CRect rect;
        m_owner.GetWindowRect(rect);
        if (maximized && restored) {
            // The system's border goes outside the work area again; the
            // caption stays inside it.
            m_owner.CalcWindowRect(rect, CWnd::adjustBorder);
            // Moves the top down by the caption's height after the rectangle has grown by the
            // border.
            rect.top += GetCaptionHeight();
            m_owner.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                 SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
            // One pixel larger and back again: setting the size the window already has would not
            // count as a size change, and the frame would not be laid out anew.
            m_owner.SetWindowPos(nullptr, 0, 0, rect.Width() + 1, rect.Height() + 1, flags);
            m_owner.SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), flags);
        }
    }
    // Buttons are rebuilt last, when the style and the region they depend on are final.
    UpdateCaptionButtons(TRUE, TRUE);
}

// ---------------------------------------------------------------- hit test and sizes

UINT CKTDlgImpl::HitTestNonClient(CPoint screen) const
{
    if (!IsOwnerAlive()) return 0;
    const BOOL iconic = IsIconic();
    const BOOL maximized = IsMaximized();
    const BOOL child = HasStyle(WS_CHILD);
    CPoint client = screen;
    m_owner.ScreenToClient(&client);
    // The grip sits in the other corner of a mirrored window, so the sizing direction changes with
    // it.
    if (!m_rectSizeGrip.IsRectEmpty() && !iconic && !maximized && m_rectSizeGrip.PtInRect(client))
        return (m_owner.GetExStyle() & WS_EX_LAYOUTRTL) != 0 ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
    if (m_bDragByClientArea && !child && !iconic && !maximized) {
        CRect area;
        m_owner.GetClientRect(area);
        CString text, description;
        BOOL clickable = FALSE;
        // Only bare dialog surface drags the window. A child control, another window on top or an
        // info tip glyph at that point keeps its click.
        if (area.PtInRect(client) && ::WindowFromPoint(screen) == m_owner.GetSafeHwnd() &&
            HitTestInfoTip(client, text, description, clickable) == nullptr)
            return HTCAPTION;
    }
    if (!IsThemedFrameActive()) return 0;

    // The buttons and the caption are placed, and drawn, in the window's
    // own coordinates; a fixed dialog's padded border is part of them.
    CRect window;
    m_owner.GetWindowRect(window);
    const CPoint inWindow(screen.x - window.left, screen.y - window.top);
    for (const auto& button : m_captionButtons) {
        CRect rect;
        button->GetRect(rect);
        if (!rect.PtInRect(inWindow)) continue;
        // Where the system offers snap layouts it shows them over the
        // maximise button of a top-level window.
        if (button->GetHit() == kHitMaximize && !child && globalData.bIsWindows11) return HTMAXBUTTON;
        // Returned for a disabled button as well. TrackCaptionButtons is what keeps such a button
        // from becoming hot.
        return button->GetHit();
    }
    const CRect rect = GetCaptionRect();
    if (!rect.PtInRect(inWindow)) return 0;
    if (HasStyle(WS_SYSMENU) && (m_owner.GetExStyle() & WS_EX_TOOLWINDOW) == 0) {
        int icon = Metric(m_owner.GetSafeHwnd(), SM_CXSMICON) + 2;
        // The maximised caption rectangle starts at the window's edge, so the border is added to
        // the icon's zone: a 16 pixel icon gives 18, and with a border of 8 it gives 26.
        if (maximized) icon += FrameBorder().cx;
        if (inWindow.x < rect.left + icon) return HTSYSMENU;
    }
    return HTCAPTION;
}

// Turns the proposed window rectangle into the client rectangle by taking off the caption. The
// result is not a success flag: a themed window that is not maximised has its rectangle changed
// and still gets FALSE.
BOOL CKTDlgImpl::HandleNcCalcSize(RECT& rect)
{
    if (KeepsStandardFrameMetrics() || !IsThemedFrameActive()) return FALSE;
    const BOOL maximized = IsMaximized();
    // Applies to a captioned window that cannot be resized, neither by a sizing border nor through
    // a layout.
    if (!IsIconic() && !maximized && !HasStyle(WS_THICKFRAME) && m_pLayout == nullptr && m_bHasCaption &&
        CKTGlobalUtils::GetGlassDrawingFlag() == 0) {
        // Negative inflation shrinks the rectangle on all four sides: a padded border of 4 and a
        // border of 1 take off 5 each.
        const int pad = Metric(m_owner.GetSafeHwnd(), SM_CXPADDEDBORDER) + Metric(m_owner.GetSafeHwnd(), SM_CXBORDER);
        ::InflateRect(&rect, -pad, -pad);
    }
    rect.top += GetCaptionHeight();
    return maximized;
}

void CKTDlgImpl::HandleGetMinMaxInfo(MINMAXINFO* info)
{
    if (info == nullptr || !IsOwnerAlive()) return;
    const DWORD style = m_owner.GetStyle();
    // Without the full caption style the system would maximise the window over the whole monitor,
    // taskbar included, so the work area is filled in here.
    if (!KeepsStandardFrameMetrics() && ((style & WS_CAPTION) == 0 || (style & WS_BORDER) == 0)) {
        CRect rect;
        if (IsIconic() || IsMaximized()) {
            WINDOWPLACEMENT placement{};
            placement.length = sizeof placement;
            m_owner.GetWindowPlacement(&placement);
            // The current rectangle of a minimised or maximised window does not tell where it
            // normally lives, so the restored position picks the monitor.
            rect = placement.rcNormalPosition;
        } else {
            m_owner.GetWindowRect(rect);
        }
        CRect work;
        CRect monitor;
        MonitorAreas(rect.CenterPoint(), work, monitor);
        // Looked up once and kept in the global data. Later calls use the stored mask.
        if (!globalData.bAutoHideTaskbarsChecked) {
            globalData.DetectAutoHideTaskbars();
            globalData.bAutoHideTaskbarsChecked = TRUE;
        }
        const int hidden = globalData.maskAutoHideTaskbars;
        CRect area = work;
        // The maximised position is relative to the monitor, not the desktop. A work area from
        // 1920 to 3840 on a monitor that starts at 1920 becomes 0 to 1920.
        area.OffsetRect(-monitor.left, -monitor.top);
        // An auto-hidden taskbar takes nothing from the work area, so a strip is left free for the
        // pointer to call it up.
        if (hidden & kAutoHideLeft) area.left += kAutoHideStrip;
        if (hidden & kAutoHideTop) area.top += kAutoHideStrip;
        if (hidden & kAutoHideRight) area.right -= kAutoHideStrip;
        if (hidden & kAutoHideBottom) area.bottom -= kAutoHideStrip;
        info->ptMaxPosition = CPoint(area.left, area.top);
        info->ptMaxSize = CPoint(area.Width(), area.Height());
    }
    if (m_pLayout != nullptr && m_sizeInitialWindow.cx > 0 && m_sizeInitialWindow.cy > 0) {
        const double factor = m_pLayout->GetScale(globalUtils.GetWindowDpi(m_owner.GetSafeHwnd()));
        CSize size = m_sizeInitialWindow;
        // Rounded to the nearest pixel: 403 at a factor of 1.5 is 604.5 and becomes 605.
        if (factor != 1.0) size = CSize(int(size.cx * factor + 0.5), int(size.cy * factor + 0.5));
        // On a screen smaller than that the layout gives way: the dialog fits
        // the work area, its buttons on it.
        CRect window, work, monitor;
        m_owner.GetWindowRect(window);
        MonitorAreas(window.CenterPoint(), work, monitor);
        if (!work.IsRectEmpty()) size = CSize(std::min(int(size.cx), work.Width()), std::min(int(size.cy), work.Height()));
        info->ptMinTrackSize = CPoint(size.cx, size.cy);
    }
}

// ---------------------------------------------------------------- painting and activation

BOOL CKTDlgImpl::HandleNcPaint()
{
    if (!IsThemedFrameActive() || globalData.bInUpdateSysMetrics) return FALSE;
    CKTFrameCaptionPainter* painter = Painter();
    return painter != nullptr && painter->DrawFrameCaption(&m_owner, CaptionButtons(), m_rectCaptionRepaint);
}

void CKTDlgImpl::RedrawFrame(UINT flags)
{
    if (IsOwnerAlive()) m_owner.RedrawWindow(nullptr, nullptr, flags);
}

// Takes the activation by reference: a disabled window is turned to inactive for the caller too.
void CKTDlgImpl::HandleNcActivate(BOOL& active)
{
    if (!IsOwnerAlive()) return;
    const BOOL stayActive = (m_owner.m_nFlags & WF_STAYACTIVE) != 0;
    // Taken off while the look is told and the frame redrawn, then put back before SetFrameActive,
    // which reads it.
    m_owner.m_nFlags &= ~WF_STAYACTIVE;
    if (!m_owner.IsWindowEnabled()) active = FALSE;
    if (IsThemedFrameActive()) {
        Look()->OnNcActivate(&m_owner, active);
        UINT flags = IsMaximized() ? RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME
                                   : RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW | RDW_FRAME;
        if (KeepsStandardFrameMetrics() && GetCaptionHeight() > 0 && globalData.IsPerMonitorDpiAware()) {
            const HDC screen = ::GetDC(nullptr);
            const int screenDpi = ::GetDeviceCaps(screen, LOGPIXELSX);
            ::ReleaseDC(nullptr, screen);
            // A window at a lower DPI than the screen, such as 96 against 144, has its children
            // repainted as well.
            if (globalUtils.GetWindowDpi(m_owner.GetSafeHwnd()) < screenDpi)
                flags = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;
        }
        RedrawFrame(flags);
    }
    if (stayActive) m_owner.m_nFlags |= WF_STAYACTIVE;
    SetFrameActive(active);
}

void CKTDlgImpl::SetFrameActive(BOOL active)
{
    if (!IsOwnerAlive()) return;
    // A window marked to stay active keeps its active border and shadow after losing the
    // activation, as long as it is enabled.
    const BOOL state = active || ((m_owner.m_nFlags & WF_STAYACTIVE) != 0 && m_owner.IsWindowEnabled());
    if (m_pShadowManager != nullptr) m_pShadowManager->Enable(state);
    Look()->UpdateFrameBorderColor(&m_owner, state);
}

// ---------------------------------------------------------------- caption buttons

std::vector<CKTFrameCaptionButton*> CKTDlgImpl::CaptionButtons() const
{
    // The pointers are borrowed from m_captionButtons and must not be kept: a rebuild, or the loss
    // of WS_SYSMENU, destroys the buttons.
    std::vector<CKTFrameCaptionButton*> buttons;
    for (const auto& button : m_captionButtons) buttons.push_back(button.get());
    return buttons;
}

CKTFrameCaptionButton* CKTDlgImpl::FindCaptionButton(UINT hit) const
{
    // HitTestNonClient may report the maximise button under the system's own code, which is mapped
    // back here. A code of 0 or one without a button gives null.
    if (hit == HTMAXBUTTON) hit = kHitMaximize;
    for (const auto& button : m_captionButtons) {
        if (button->GetHit() == hit) return button.get();
    }
    return nullptr;
}

// Creates the buttons if needed, places them and optionally redraws the frame. A rebuild destroys
// the button objects, but the hot and pressed members hold codes, not pointers, so they do not
// dangle.
void CKTDlgImpl::UpdateCaptionButtons(BOOL redraw, BOOL rebuild)
{
    if (!IsThemedFrameActive()) return;
    if (rebuild) m_captionButtons.clear();
    const DWORD style = m_owner.GetStyle();
    if ((rebuild || m_captionButtons.empty()) && (style & WS_SYSMENU) != 0 && m_owner.GetSystemMenu(FALSE) != nullptr) {
        auto add = [this](UINT hit) { m_captionButtons.push_back(std::make_unique<CKTFrameCaptionButton>(hit, &m_owner)); };
        // The order of creation is the order on screen from right to left, because
        // LayoutCaptionButtons starts at the right end.
        add(kHitClose);
        if ((m_owner.GetExStyle() & WS_EX_TOOLWINDOW) == 0) {
            if (style & WS_MAXIMIZEBOX) add(kHitMaximize);
            if (style & WS_MINIMIZEBOX) add(kHitMinimize);
            // Help appears only when the window has neither a maximise nor a minimise box.
            if ((style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) == 0 && (m_owner.GetExStyle() & WS_EX_CONTEXTHELP) != 0)
                add(kHitHelp);
        }
    }
    LayoutCaptionButtons();
    // UpdateCaptionButtonStates sends the after-update message itself, so it is sent here only
    // when that call is left out.
    if (rebuild) UpdateCaptionButtonStates(FALSE);
    else m_owner.SendMessage(VIVI_ONAFTERUPDATECAPTION, 0, 0);
    if (redraw) RedrawFrame(RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW | RDW_FRAME);
}

void CKTDlgImpl::LayoutCaptionButtons()
{
    const CRect caption = GetCaptionRect();
    CKTFrameCaptionPainter* painter = Painter();
    // A look with its own arrangement finishes the job. The rest is the default layout.
    if (painter != nullptr && painter->LayoutFrameCaptionButtons(&m_owner, CaptionButtons(), caption)) return;
    CSize size = Look()->GetFrameCaptionButtonSize(&m_owner);
    if (size == CSize(0, 0))
        size = CSize(Metric(m_owner.GetSafeHwnd(), SM_CXSIZE), Metric(m_owner.GetSafeHwnd(), SM_CYSIZE));
    const int height = GetCaptionHeight();
    // Keeps the button two pixels lower than the caption: for a height of 23 at most 21, which the
    // centring below places one pixel from the top.
    size.cy = std::min<int>(size.cy, height - 2);
    const CSize offset = Look()->GetCaptionButtonsOffset(&m_owner);
    const int top = caption.top + offset.cy + std::max(0, (caption.Height() - int(size.cy)) / 2);
    // With a right edge of 400, buttons 30 wide and no offset, the first one starts at 370, the
    // next at 340 and the third at 310.
    int left = caption.right - size.cx + offset.cx;
    for (const auto& button : m_captionButtons) {
        button->SetRect(CRect(CPoint(left, top), size));
        left -= size.cx;
    }
}

// The system menu decides which buttons are enabled, so a command disabled there shows in the
// caption as well. Without WS_SYSMENU the buttons go, along with the hot and pressed codes that
// referred to them.
void CKTDlgImpl::UpdateCaptionButtonStates(BOOL redraw)
{
    if (!IsOwnerAlive()) return;
    CMenu* menu = m_owner.GetSystemMenu(FALSE);
    if (!HasStyle(WS_SYSMENU)) {
        m_captionButtons.clear();
        m_nHotCaptionButton = m_nPressedCaptionButton = 0;
    } else if (menu != nullptr) {
        for (const auto& button : m_captionButtons) {
            switch (button->GetHit()) {
            case kHitClose: button->m_bEnabled = IsMenuItemEnabled(menu, SC_CLOSE); break;
            case kHitMaximize: button->m_bEnabled = IsMenuItemEnabled(menu, SC_MAXIMIZE); break;
            // On a minimised window this button restores, so it follows the state of that command.
            case kHitMinimize: button->m_bEnabled = IsMenuItemEnabled(menu, IsIconic() ? SC_RESTORE : SC_MINIMIZE); break;
            default: break;
            }
        }
    }
    m_owner.SendMessage(VIVI_ONAFTERUPDATECAPTION, 0, 0);
    if (redraw) RedrawFrame(RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW | RDW_FRAME);
}

// Repaints one button by way of HandleNcPaint. The paint message has no room for the button's
// rectangle, so it travels in m_rectCaptionRepaint.
void CKTDlgImpl::RedrawCaptionButton(CKTFrameCaptionButton* button)
{
    if (button == nullptr || !IsOwnerAlive()) return;
    button->GetRect(m_rectCaptionRepaint);
    m_owner.SendMessage(WM_NCPAINT, 0, 0);
    // Emptied once the synchronous paint is over, so that a later full frame paint is not handed
    // this button's rectangle.
    m_rectCaptionRepaint.SetRectEmpty();
    m_owner.UpdateWindow();
}

// Moves the highlight to the button with this code, where 0 means none. FALSE reports that nothing
// changed, which spares TrackCaptionButtons further work on every mouse move.
BOOL CKTDlgImpl::SetCaptionButtonHot(UINT hit)
{
    if (hit == m_nHotCaptionButton) return FALSE;
    CKTFrameCaptionButton* previous = FindCaptionButton(m_nHotCaptionButton);
    // Stored before either button is redrawn, so that painting already sees the new state.
    m_nHotCaptionButton = hit;
    if (CKTFrameCaptionButton* hot = FindCaptionButton(hit)) {
        hot->m_bFocused = TRUE;
        RedrawCaptionButton(hot);
    }
    if (previous != nullptr) {
        previous->m_bFocused = FALSE;
        RedrawCaptionButton(previous);
    }
    return TRUE;
}

void CKTDlgImpl::TrackCaptionButtons(CPoint screen)
{
    if (!IsThemedFrameActive()) return;
    // No highlighting while a popup menu is active, except in customize mode.
    if (CKTPopupMenu::GetActiveMenu() != nullptr && !KTToolBarClass::IsCustomizeMode()) return;
    CKTFrameCaptionButton* button = FindCaptionButton(HitTestNonClient(screen));
    // A disabled button counts as no button, so it can be neither hot nor, in consequence,
    // pressed.
    const UINT hit = button != nullptr && button->m_bEnabled ? button->GetHit() : 0;
    const UINT before = m_nHotCaptionButton;
    if (!SetCaptionButtonHot(hit)) return;
    // Leave tracking is asked for only on the way from no button to one, and not while an earlier
    // request is pending. ResetCaptionButtons clears the pending flag.
    if (m_nPressedCaptionButton == 0 && before == 0 && hit != 0 && !m_bTrackingNcLeave) {
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE | TME_NONCLIENT;
        track.hwndTrack = m_owner.GetSafeHwnd();
        track.dwHoverTime = HOVER_DEFAULT;
        m_bTrackingNcLeave = ::TrackMouseEvent(&track);
    }
}

// Acts on the button that is already hot, so TrackCaptionButtons must have seen the pointer first.
void CKTDlgImpl::PressCaptionButton()
{
    CKTFrameCaptionButton* hot = FindCaptionButton(m_nHotCaptionButton);
    if (hot == nullptr) return;
    m_nPressedCaptionButton = m_nHotCaptionButton;
    hot->m_bPushed = TRUE;
    RedrawCaptionButton(hot);
}

// Finishes a click. The command is issued only if the pointer is still on the button that was
// pressed, so moving off before the release cancels it.
void CKTDlgImpl::ReleaseCaptionButton(CPoint client)
{
    if (HandleInfoTipClick(client) || !IsThemedFrameActive()) return;
    const UINT pressed = m_nPressedCaptionButton;
    if (pressed != kHitClose && pressed != kHitMaximize && pressed != kHitMinimize && pressed != kHitHelp) return;
    // Compared before the reset, which sets both codes to zero.
    const BOOL stillHot = m_nHotCaptionButton == pressed;
    ResetCaptionButtons();
    if (!stillHot) return;
    UINT command = SC_CLOSE;
    switch (pressed) {
    case kHitMaximize: command = HasStyle(WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE; break;
    case kHitMinimize: command = IsIconic() ? SC_RESTORE : SC_MINIMIZE; break;
    case kHitHelp: command = SC_CONTEXTHELP; break;
    default: break;
    }
    // Posted, not sent, so that a close command runs after this method and its callers have
    // returned.
    m_owner.PostMessage(WM_SYSCOMMAND, command, 0);
}

// TRUE tells FilterMessage to eat the message. A release counts only if a press was recorded
// before it, and a press only if a button is hot.
BOOL CKTDlgImpl::ClickCaptionButton(CPoint screen, BOOL up)
{
    if (!IsThemedFrameActive()) return FALSE;
    CPoint client = screen;
    m_owner.ScreenToClient(&client);
    if (!up) {
        if (m_nHotCaptionButton == 0) return FALSE;
        PressCaptionButton();
        return TRUE;
    }
    if (m_nPressedCaptionButton == 0) return FALSE;
    ReleaseCaptionButton(client);
    return TRUE;
}

void CKTDlgImpl::ResetCaptionButtons()
{
    CKTFrameCaptionButton* pressed = FindCaptionButton(m_nPressedCaptionButton);
    // Each code is cleared before its button is redrawn, as is the button's own flag, so the
    // repaint shows the normal state.
    m_nPressedCaptionButton = 0;
    if (pressed != nullptr) {
        pressed->m_bPushed = FALSE;
        RedrawCaptionButton(pressed);
    }
    CKTFrameCaptionButton* hot = FindCaptionButton(m_nHotCaptionButton);
    m_nHotCaptionButton = 0;
    if (hot != nullptr) {
        hot->m_bFocused = FALSE;
        RedrawCaptionButton(hot);
    }
    m_bTrackingNcLeave = FALSE;
}

// ---------------------------------------------------------------- region, commands, frame areas

void CKTDlgImpl::UpdateFrameRegion(const WINDOWPOS& pos)
{
    // Ignores position messages caused by a style or region change that is still in progress.
    if (m_bStyleChangeGuard) return;
    // The region depends on the size, so a plain move needs no new one.
    if ((pos.flags & SWP_NOSIZE) != 0 && (pos.flags & SWP_FRAMECHANGED) == 0) return;
    if (!IsThemedFrameActive()) return;
    // Setting a window region sends position messages in turn, and without the guard they would
    // lead back here.
    m_bStyleChangeGuard = TRUE;
    if (!KeepsStandardFrameMetrics() || !IsMaximized()) {
        m_bRegionSet = Look()->UpdateFrameRegion(&m_owner, CSize(pos.cx, pos.cy), TRUE);
    } else {
        ClearRegion(FALSE);
    }
    m_bStyleChangeGuard = FALSE;
}

void CKTDlgImpl::HandleSysCommand(UINT command)
{
    // The system uses the low four bits of the command itself, so they are masked off: 0xF022
    // still counts as SC_MINIMIZE, 0xF020.
    if (m_pShadowManager != nullptr && (command & 0xFFF0) == SC_MINIMIZE) m_pShadowManager->ShowOrHide(FALSE);
}

// Continues a band along the top or bottom of the client area into the frame around it, so that
// its fill does not stop at the client's edge. Returns FALSE without painting when the look has no
// extra border or the band touches neither edge.
BOOL CKTDlgImpl::DrawNonClientArea(CRect band, int kind)
{
    if (band.IsRectEmpty() || !IsThemedFrameActive() || !m_bThemedControls) return FALSE;
    // Skipped at 256 colours or fewer and under high contrast.
    if (globalData.nBitsPerPixel <= 8 || (globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast)) return FALSE;
    if (kind == kKindImage && m_nBackgroundLocation != BACKGR_TILE) return FALSE;
    const CSize extent = Look()->GetFrameBorderExtra(&m_owner);
    if (extent.cx <= 0 || extent.cy <= 0) return FALSE;
    CRect client;
    m_owner.GetClientRect(client);
    const bool top = band.top == client.top;
    if (!top && band.bottom != client.bottom) return FALSE;

    CRect window;
    m_owner.GetWindowRect(window);
    CRect clientInWindow = client;
    m_owner.ClientToScreen(clientInWindow);
    // Has to come before the window rectangle is moved to the origin, since it needs the old
    // screen position.
    clientInWindow.OffsetRect(-window.left, -window.top);
    window.OffsetRect(-window.left, -window.top);
    CRect area(extent.cx, 0, window.right - extent.cx, 0);
    if (top) {
        // Starting at the client's top keeps the band out of the caption. Without a caption it
        // begins just inside the border.
        area.top = m_bHasCaption ? clientInWindow.top : extent.cy;
        area.bottom = kind == kKindImage ? window.bottom - extent.cy : area.top + band.Height();
    } else {
        const int bottomBorder = window.bottom - clientInWindow.bottom;
        area.bottom = window.bottom - extent.cy;
        // In a window 400 by 300 with the client at (8, 31, 392, 292), an extra of 2 and a band of
        // 40, the area becomes (2, 252, 398, 298).
        area.top = window.bottom - band.Height() - bottomBorder;
    }

    CWindowDC dc(&m_owner);
    CRgn clip;
    clip.CreateRectRgnIndirect(area);
    CRgn inner;
    inner.CreateRectRgnIndirect(clientInWindow);
    // Cutting out the client leaves only the frame part of the area: in that example, 6 pixels at
    // each side and 6 below.
    clip.CombineRgn(&clip, &inner, RGN_DIFF);
    dc.SelectClipRgn(&clip);
    switch (kind) {
    // The device context and the rectangle are valid only during this synchronous call. The
    // receiver must not keep them.
    case kKindOwner: m_owner.SendMessage(VIVI_ONDRAWNCSPECIALAREA, WPARAM(dc.GetSafeHdc()), LPARAM(&area)); break;
    case kKindControlArea: Look()->FillMessageBoxButtonArea(&dc, &m_owner, area); break;
    case kKindFooter: Look()->FillDialogBottomArea(&dc, &m_owner, area); break;
    case kKindImage:
        m_ptBackgroundOffset = CPoint(0, 0);
        DrawBackgroundImage(&dc, area);
        // Records where the image's origin lies relative to the client's, for example -6
        // horizontally when the area starts at 2 and the client at 8.
        m_ptBackgroundOffset = CPoint(area.left - clientInWindow.left, area.top - clientInWindow.top);
        break;
    default: break;
    }
    dc.SelectClipRgn(nullptr);
    return TRUE;
}
