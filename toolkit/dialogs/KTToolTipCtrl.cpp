/*
 * Sizes, places and orders a themed tooltip around the common control's show and pop
 * notifications. SetDescription and SetRibbonElement store what the next tip is to say; OnShow
 * then refreshes the look, finds the toolbar button under the cursor, measures label, description,
 * hint and image, and moves the window. OnPop clears this per-show state, so callers supply it
 * anew for each tip, while the parameter record and the fixed widths stay. Delays and the balloon
 * style belong to the window, so they are applied when it is created and again when the record
 * changes.
 */
#include "toolkit/dialogs/KTToolTipCtrl.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/core/KTBoundFunction.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMDIFrameHandles.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

IMPLEMENT_DYNCREATE(CKTToolTipCtrl, CToolTipCtrl)

BEGIN_MESSAGE_MAP(CKTToolTipCtrl, CToolTipCtrl)
ON_WM_CREATE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_NOTIFY_REFLECT(TTN_SHOW, OnShow)
ON_NOTIFY_REFLECT(TTN_POP, OnPop)
END_MESSAGE_MAP()

namespace {

constexpr int kTipMarginX = 6;  // at 96 DPI, before the record's extra margins
constexpr int kTipMarginY = 4;
constexpr int kTipLargeImage = 32;
constexpr int kTipAnyType = -1;  // the record the look gives for any type
// Marks that no location was asked for, so this very point cannot serve as a fixed location.
const CPoint kTipNoFixedLocation(-1, -1);

// A delay of 0 means that the record leaves it to the control.
bool TipRecordSetsDelays(const CKTToolTipParams& params)
{
    return params.autoPopDelay != 0 || params.initialDelay != 0 || params.reshowDelay != 0 ||
           params.automaticDelay != 0;
}

// The Outlook bar's pane hosts toolbar buttons but draws no tooltip images:
// it is known by its class's name (or a base's).
bool IsOutlookBarPaneClass(const CObject& window)
{
    for (const CRuntimeClass* kind = window.GetRuntimeClass(); kind != nullptr; kind = kind->m_pBaseClass)
        if (std::strcmp(kind->m_lpszClassName, "CKTOutlookBarPane") == 0) return true;
    return false;
}

// The monitor calls are bound by name: a system without them (or a failing
// query) leaves the system's work area.
CRect TipWorkAreaNear(CPoint point)
{
    using MonitorFromPointCall = HMONITOR (*)(POINT, DWORD);
    using GetMonitorInfoCall = BOOL (*)(HMONITOR, LPMONITORINFO);
    const HMODULE user = ::GetModuleHandleA("user32.dll");
    const auto monitorFromPoint =
        KTBoundFunction<MonitorFromPointCall>(user != nullptr ? ::GetProcAddress(user, "MonitorFromPoint") : nullptr);
    const auto getMonitorInfo =
        KTBoundFunction<GetMonitorInfoCall>(user != nullptr ? ::GetProcAddress(user, "GetMonitorInfoA") : nullptr);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitorFromPoint != nullptr && getMonitorInfo != nullptr) {
        // The nearest monitor is taken, so a point outside every screen still gets a work area.
        if (HMONITOR monitor = monitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
            monitor != nullptr && getMonitorInfo(monitor, &info))
            return CRect(info.rcWork);
    }
    // This is the primary monitor's work area, whichever monitor the point is on.
    CRect work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

}  // namespace

int CKTToolTipCtrl::OnCreate(LPCREATESTRUCT create)
{
    if (CToolTipCtrl::OnCreate(create) == -1) return -1;
    // The permanent map yields just windows that have a lasting C++ object, so the pointer kept is
    // no temporary wrapper. Any other parent leaves it null, and no button is then looked for.
    auto* bar = dynamic_cast<CKTToolBar*>(CWnd::FromHandlePermanent(create->hwndParent));
    m_pToolBar = bar != nullptr && !IsOutlookBarPaneClass(*bar) ? bar : nullptr;
    ModifyStyle(WS_BORDER, m_params.balloon ? TTS_BALLOON : 0);
    // A record given before the window existed could not set its delays, since ApplyDelays does
    // nothing without a handle; they are set now.
    ApplyDelays();
    return 0;
}

// ---- the record ------------------------------------------------------------------------------

void CKTToolTipCtrl::ApplyParams(const CKTToolTipParams* params)
{
    // The old balloon style and delays are read before the record is overwritten, as the steps
    // below act on the difference.
    const BOOL wasBalloon = m_params.balloon;
    const bool hadDelays = TipRecordSetsDelays(m_params);
    m_params = params != nullptr ? *params : CKTToolTipParams{};
    // ApplyDelays skips zero delays, so going from an initial delay of 200 to a record with none
    // would otherwise leave 200 in force.
    if (hadDelays && !TipRecordSetsDelays(m_params)) m_delaysReset = TRUE;
    if (wasBalloon != m_params.balloon && GetSafeHwnd() != nullptr)
        ModifyStyle(m_params.balloon ? 0 : TTS_BALLOON, m_params.balloon ? TTS_BALLOON : 0);
    ApplyDelays();
}

void CKTToolTipCtrl::ApplyDelays()
{
    if (GetSafeHwnd() == nullptr) return;
    if (m_delaysReset) {
        // A time of -1 brings back the control's default delays.
        SetDelayTime(TTDT_AUTOMATIC, -1);
        m_delaysReset = FALSE;
        return;
    }
    // The automatic delay wins over the three single ones, because the control derives them all
    // from it: 500 gives an initial delay of 500, a reshow delay of 100 and a display time of
    // 5000.
    if (m_params.automaticDelay != 0) {
        SetDelayTime(TTDT_AUTOMATIC, m_params.automaticDelay);
        return;
    }
    if (m_params.autoPopDelay != 0) SetDelayTime(TTDT_AUTOPOP, m_params.autoPopDelay);
    if (m_params.initialDelay != 0) SetDelayTime(TTDT_INITIAL, m_params.initialDelay);
    if (m_params.reshowDelay != 0) SetDelayTime(TTDT_RESHOW, m_params.reshowDelay);
}

// ---- per-show state --------------------------------------------------------------------------

void CKTToolTipCtrl::SetDescription(const CString& description)
{
    FindHotToolbarButton();
    m_description = description;
    m_description.Replace("\t", "    ");
}

void CKTToolTipCtrl::SetRibbonElement(CKTBaseRibbonElement* element, LPCSTR hint)
{
    // The element is not owned, just pointed to until OnPop or the next call. A hint is kept only
    // along with an element; a null element clears both.
    m_pRibbonElement = element;
    m_hint.Empty();
    if (element != nullptr && hint != nullptr) m_hint = hint;
}

BOOL CKTToolTipCtrl::HasDescription() const
{
    if (!m_params.drawDescription || m_description.IsEmpty()) return FALSE;
    // Compares with the window's text, which is the label, so a tip does not say the same thing
    // twice. MeasureContent relies on this answer too: a hidden description adds neither height
    // nor the fixed width.
    if (m_params.hideDuplicateDescription && GetSafeHwnd() != nullptr) {
        CString label;
        GetWindowText(label);
        if (label == m_description) return FALSE;
    }
    return TRUE;
}

void CKTToolTipCtrl::SetFixedWidth(int smallImages, int largeImages)
{
    m_fixedWidthSmall = smallImages;
    m_fixedWidthLarge = largeImages;
}

int CKTToolTipCtrl::GetFixedWidth() const
{
    // An image exactly 32 scaled pixels wide still counts as small; at 96 DPI the large width
    // starts at 33. With no image the small width applies.
    return m_imageSize.cx > Scaled(kTipLargeImage) ? m_fixedWidthLarge : m_fixedWidthSmall;
}

void CKTToolTipCtrl::FindHotToolbarButton()
{
    // Cleared first, so that each early return below leaves no button or images from an earlier
    // tip. A ribbon element takes precedence over the toolbar.
    m_pHotButton = nullptr;
    m_pHotImages = nullptr;
    if (m_pRibbonElement != nullptr || m_pToolBar == nullptr || !::IsWindow(m_pToolBar->GetSafeHwnd())) return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // The hit test takes the toolbar's client coordinates, while the cursor comes in screen ones.
    m_pToolBar->ScreenToClient(&cursor);
    CKTToolbarButton* button = m_pToolBar->GetButton(m_pToolBar->HitTestButton(cursor));
    if (button == nullptr || button->IsSeparator()) return;
    m_pHotButton = button;
    BOOL usesDisabled = FALSE;
    m_pHotImages = m_pToolBar->ChooseButtonImages(*button, FALSE, usesDisabled);
}

CWnd* CKTToolTipCtrl::OwnerWindow() const
{
    // A popup's owner is asked for first, then its parent. The result may be a temporary wrapper,
    // so use it at once and do not store it.
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (owner == nullptr) owner = ::GetParent(m_hWnd);
    return owner != nullptr ? CWnd::FromHandle(owner) : nullptr;
}

int CKTToolTipCtrl::Scaled(int value) const
{
    return globalUtils.ScaleIntForWindow(value, m_hWnd);
}

CString CKTToolTipCtrl::Shown(CString text) const
{
    // With mnemonics stripped, a doubled ampersand is an escaped one: "Save && Exit" is shown as
    // "Save & Exit". Literal text keeps both. The text is a copy, so the caller's stays as it was.
    if (globalUtils.bStripMnemonics && !m_literalText) text.Replace("&&", "&");
    return text;
}

CSize CKTToolTipCtrl::GetIconSize()
{
    if (CWnd* owner = OwnerWindow()) {
        CSize size(0, 0);
        // The owner is asked before the toolbar; a nonzero answer means it filled in the size.
        // That size is used as it comes, whereas the toolbar's image size is scaled below.
        if (owner->SendMessage(VIVI_GET_TOOLTIP_IMAGE_SIZE, 0, reinterpret_cast<LPARAM>(&size)) != 0) {
            m_imageFromOwner = TRUE;
            return size;
        }
    }
    // A ribbon element's image: the ribbon answers no image yet.
    if (m_pHotButton == nullptr || m_pHotButton->GetImage() < 0 || m_pHotImages == nullptr ||
        m_pHotImages->GetCount() == 0)
        return CSize(0, 0);
    const HWND owner = m_pToolBar != nullptr ? m_pToolBar->GetSafeHwnd() : m_hWnd;
    return globalUtils.ScaleSizeForWindow(m_pHotImages->GetImageSize(TRUE), owner);
}

// ---- showing ---------------------------------------------------------------------------------

void CKTToolTipCtrl::OnShow(NMHDR*, LRESULT* result)
{
    *result = 0;
    // GetIconSize only ever sets this flag, so each show has to clear it.
    m_imageFromOwner = FALSE;
    if (m_params.useLookColors) {
        // The look gives the appearance; the balloon style stays the window's own.
        const BOOL balloon = m_params.balloon;
        CKTVisualManager::Current()->GetTooltipParams(m_params, UINT(kTipAnyType));
        // The look fills the whole record, this switch included; without restoring it the next
        // show might no longer ask the look.
        m_params.useLookColors = TRUE;
        m_params.balloon = balloon;
    }
    // A balloon keeps the control's own size and position: the result stays 0 and nothing is
    // measured.
    if (IsBalloon()) return;
    FindHotToolbarButton();
    m_imageSize = m_params.drawIcon ? GetIconSize() : CSize(0, 0);
    // The margins need the record as the look left it, and both MeasureContent and Place use them,
    // so they are settled in between. A result of 1 tells the control that the tip has chosen its
    // own position.
    m_margins = CSize(Scaled(kTipMarginX) + m_params.marginX, Scaled(kTipMarginY) + m_params.marginY);
    *result = Place(MeasureContent()) ? 1 : 0;
    m_cornerSize = CKTVisualManager::Current()->GetToolTipCornerSize(this);
    SetZOrder();
}

// The draw methods are called with an empty rectangle and TRUE to get sizes. Example with margins
// 6 and 4, an image of 32 by 32, a label of 100 by 16, a description of 150 by 30, and no hint or
// fixed width: the text is 150 by 16 + 30 + 8 = 54, and the width 150 + 32 + 6 + 12 = 200. The
// result is 200 by 54; the outer vertical margins are left to Place.
CSize CKTToolTipCtrl::MeasureContent()
{
    CKTClientDC dc(this);
    const CRect none(0, 0, 0, 0);
    const CSize label = OnDrawLabel(&dc, none, TRUE);
    int width = label.cx;
    int textHeight = label.cy;
    const BOOL described = HasDescription();
    if (described) {
        const CSize description = OnDrawDescription(&dc, none, TRUE);
        width = std::max(width, int(description.cx));
        textHeight = label.cy + description.cy + 2 * m_margins.cy;
    }
    // Image and text stand side by side, so the taller one counts; the hint comes below both and
    // adds its height.
    int height = std::max(int(m_imageSize.cy), textHeight);
    if (!m_hint.IsEmpty()) {
        const CSize hint = OnDrawHint(&dc, none, TRUE);
        width = std::max(width, int(hint.cx));
        height += hint.cy + m_margins.cy;
    }
    if (m_imageSize.cx > 0) width += m_imageSize.cx + m_margins.cx;
    width += 2 * m_margins.cx;
    const int fixed = GetFixedWidth();
    // The fixed width can only widen a tip, and only one with a description; wider content keeps
    // its own width.
    if (described && fixed > 0 && fixed > width) width = fixed;
    return CSize(width, height);
}

BOOL CKTToolTipCtrl::Place(CSize size)
{
    CRect window;
    GetWindowRect(window);
    // Starts from where the control has put the window; positioned turns TRUE once this method
    // chooses another place.
    CPoint at = window.TopLeft();
    BOOL positioned = FALSE;
    const bool fixed = m_fixedLocation != kTipNoFixedLocation;
    if (fixed) {
        at = m_fixedLocation;
        positioned = TRUE;
    }
    const CRect work = TipWorkAreaNear(at);
    const int height = size.cy + 2 * m_margins.cy;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    const int cursorHeight = ::GetSystemMetricsForDpi(SM_CYCURSOR, UINT(globalUtils.GetWindowDpi(m_hWnd)));
    // Also counts the room for a tip hanging below the cursor. With a work area ending at 1040, a
    // height of 62, the tip at 1000 and the cursor at 985, the tip's bottom is past the edge, so
    // it moves above the cursor to 985 - 62 - 1 = 922.
    const int bottom = std::max(at.y + height + 2, cursor.y + cursorHeight + height);
    if (bottom > work.bottom) {
        CWnd* owner = OwnerWindow();
        // A ribbon tip with a fixed location goes above the whole owner window instead of above
        // the cursor.
        if (m_pRibbonElement != nullptr && fixed && owner != nullptr) {
            CRect ownerRect;
            owner->GetWindowRect(ownerRect);
            at.y = ownerRect.top - height;
        } else {
            at.y = cursor.y - height - 1;
        }
        positioned = TRUE;
    }
    if (at.x + size.cx + 2 > work.right) {
        // A tip already moved or fixed goes left of the cursor, any other just back inside the
        // edge. With a width of 200 and a right edge of 1920, a tip at 1800 goes to 1719, or to
        // 1589 if positioned with the cursor at 1790.
        at.x = positioned ? cursor.x - size.cx - 1 : work.right - size.cx - 1;
        positioned = TRUE;
    }
    // The size is set in every case, but an unpositioned tip keeps the control's place, matching
    // the FALSE returned.
    SetWindowPos(nullptr, at.x, at.y, size.cx, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | (positioned ? 0u : UINT(SWP_NOMOVE)));
    return positioned;
}

void CKTToolTipCtrl::SetZOrder()
{
    constexpr UINT kFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    // Behind a live MDI frame of the toolkit when one is recorded.
    const KTMDIFrameHandles& frames = KTGetMDIFrameHandles();
    const HWND recorded = frames.first != nullptr ? frames.first : frames.second;
    if (recorded != nullptr && ::IsWindow(recorded) &&
        dynamic_cast<CKTMDIFrameWnd*>(CWnd::FromHandlePermanent(recorded)) != nullptr) {
        ::SetWindowPos(m_hWnd, recorded, 0, 0, 0, 0, kFlags);
    } else {
        // Above the application's windows while its main frame is the active one.
        CWnd* main = AfxGetMainWnd();
        // This is null while another application is active, so with a main window present the tip
        // is not raised over foreign windows; the return below also skips the region reset.
        const HWND active = ::GetActiveWindow();
        const HWND activeTop = active != nullptr ? ::GetAncestor(active, GA_ROOT) : nullptr;
        if (main != nullptr && activeTop != main->GetSafeHwnd()) return;
        SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, kFlags);
    }
    ::SetWindowRgn(m_hWnd, nullptr, FALSE);
}

void CKTToolTipCtrl::OnPop(NMHDR*, LRESULT* result)
{
    // A hidden tip leaves no command for F1 to ask help for (the element
    // lives while the window it shows on does).
    const HWND owner = ::GetParent(m_hWnd);
    if (m_pRibbonElement != nullptr && owner != nullptr && ::IsWindow(owner))
        if (CKTRibbonBar* ribbon = m_pRibbonElement->GetOwnerRibbonBar()) ribbon->SetHelpTargetElement(nullptr);
    // All of this describes the tip just hidden; left in place, it would show up in the next one
    // or leave a pointer to an element or button that may be gone.
    m_hint.Empty();
    m_pHotButton = nullptr;
    m_pHotImages = nullptr;
    m_description.Empty();
    m_pRibbonElement = nullptr;
    m_ribbonImageData = 0;
    m_fixedLocation = kTipNoFixedLocation;
    *result = 0;
}
