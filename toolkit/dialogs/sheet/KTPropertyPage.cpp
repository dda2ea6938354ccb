/*
 * Runs a property page inside its sheet: messages enter at WindowProc, HandleMessage offers them
 * to m_impl and the page's own handlers, and what remains goes to the platform page. At
 * initialisation the page takes its look and header height from the sheet, moves its controls
 * below the header and records the content size that scrolling later uses. m_rectHeader holds the
 * header's current place; sizing and scrolling refresh it, and background painting reads it.
 * Outside a toolkit sheet GetParentSheet gives null and the sheet-dependent steps are skipped or
 * use defaults.
 */
#include "toolkit/dialogs/sheet/KTPropertyPage.h"

#include <algorithm>

#include "platform/afxwin/WindowEnd.h"
#include "platform/controls/CommCtrl.h"
#include "toolkit/controls/KTControlsLayout.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/sheet/KTPropertySheet.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNAMIC(CKTPropertyPage, CPropertyPage)

namespace {

BOOL PageHighContrast() { return globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast; }

}  // namespace

CKTPropertyPage::CKTPropertyPage() : m_impl(*this) {}

CKTPropertyPage::CKTPropertyPage(UINT templateId, UINT captionId)
    : CPropertyPage(templateId, captionId), m_impl(*this)
{
}

CKTPropertyPage::CKTPropertyPage(LPCSTR templateName, UINT captionId)
    : CPropertyPage(templateName, captionId), m_impl(*this)
{
}

CKTPropertyPage::~CKTPropertyPage()
{
    // This runs in the destructor's body because m_impl is still alive here; members are destroyed
    // once the body ends.
    AfxDestroyWindowInDestructor(this);
}

CKTPropertySheet* CKTPropertyPage::GetParentSheet() const
{
    // The result is null before the window is created and also when the parent is another kind of
    // window, so callers must test it.
    return dynamic_cast<CKTPropertySheet*>(GetSafeHwnd() != nullptr ? GetParent() : nullptr);
}

void CKTPropertyPage::EnableThemedLook(BOOL enable, const CList<UINT, UINT>* excludedIds)
{
    m_impl.EnableThemedControls(enable, FALSE, excludedIds);
}

void CKTPropertyPage::EnableLayout(BOOL enable, CRuntimeClass* layoutClass, BOOL fromResource)
{
    m_impl.EnableLayout(enable, layoutClass, FALSE, fromResource);
}

void CKTPropertyPage::StoreOptionBeforeCreate(BOOL value)
{
    // Once the window exists the call changes nothing.
    if (GetSafeHwnd() == nullptr) m_impl.m_bGroupBoxesOnBackground = value;
}

BOOL CKTPropertyPage::UsesOwnerDrawnListControls() const
{
    if (CKTPropertySheet* sheet = GetParentSheet()) return sheet->UsesOwnerDrawnListControls();
    return globalData.bOwnerDrawnListControls;
}

BOOL CKTPropertyPage::GetClipChildrenOption() const
{
    if (CKTPropertySheet* sheet = GetParentSheet()) return sheet->GetClipChildren();
    return TRUE;
}

// ---------------------------------------------------------------- initialisation

BOOL CKTPropertyPage::HandleInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Theming chosen before the window existed is applied now that the dialog's controls are there
    // to receive it.
    if (IsThemed()) m_impl.EnableThemedControls(TRUE, FALSE, nullptr);
    if (m_impl.m_bBackstageMode) m_impl.EnableBackstageMode();
    m_impl.ApplyDeferredSettings();
    CKTPropertySheet* sheet = GetParentSheet();
    if (sheet == nullptr) return TRUE;

    m_bLook5 = sheet->GetLook() == CKTPropertySheet::LookWizard;
    m_bHeaderBand = sheet->GetHeaderBandHeight() > 0;
    // In high contrast a page under a header band gets themed controls even if it did not ask for
    // them.
    if (m_bHeaderBand && PageHighContrast() && !IsThemed()) m_impl.EnableThemedControls(TRUE, FALSE, nullptr);
    if (!m_impl.m_bBackstageMode) m_impl.m_bLightBackstagePage = m_bHeaderBand && !PageHighContrast();
    // dy is the height the page must free at its top; a header drawn in the sheet's band takes no
    // room on the page.
    const int dy = m_bHeaderBand && sheet->IsHeaderInBand() ? 0 : sheet->GetPageHeaderHeight();
    if (CKTControlsLayout* layout = m_impl.GetLayout()) {
        CRect client;
        GetClientRect(client);
        CSize minimum = client.Size();
        // Outside the tabs look the header's height comes off the minimum: a client area 200 high
        // with a dy of 40 gives 160.
        if (sheet->GetLook() != CKTPropertySheet::LookTabs) minimum.cy -= dy;
        layout->SetMinSize(minimum);
    }
    const BOOL clip = GetClipChildrenOption() && m_impl.GetLayout() != nullptr;
    if (dy > 1 || clip) {
        for (HWND child = ::GetWindow(GetSafeHwnd(), GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (clip) {
                char className[16] = {};
                ::GetClassNameA(child, className, sizeof className);
                // The button type is a value within BS_TYPEMASK, not a single flag, so it is
                // masked before the comparison. The transparent style has a group box painted
                // after the siblings beneath it, which matters when the parent clips its children.
                if (CString(className).CompareNoCase("BUTTON") == 0 && (::GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX)
                    ::SetWindowLongA(child, GWL_EXSTYLE, ::GetWindowLongA(child, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
            }
            if (dy > 1) {
                CRect rect;
                ::GetWindowRect(child, &rect);
                // SetWindowPos expects a child's position in the parent's client coordinates.
                // SWP_NOZORDER also keeps the sibling chain intact while the loop walks it.
                ScreenToClient(&rect);
                ::SetWindowPos(child, nullptr, rect.left, rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }
    // The layout resource is loaded after the controls have moved, so it meets them at their final
    // places.
    m_impl.LoadLayoutResource(m_lpszTemplateName);
    // The template's size with the header the controls moved below.
    CRect client;
    GetClientRect(client);
    const CSize extent = CKTContentScroller::MeasureContent(GetSafeHwnd(), CSize(0, 0));
    // The larger value wins in each direction: a 300 by 200 client area, a dy of 40 and controls
    // reaching 280 by 260 give 300 by 260.
    m_sizeContent = CSize(std::max(client.Width(), int(extent.cx)), std::max(client.Height() + std::max(dy, 0), int(extent.cy)));
    if (sheet->IsFittedOntoWorkArea()) EnableContentScroll();
    return TRUE;
}

void CKTPropertyPage::EnableContentScroll()
{
    // A second call does nothing, so the scroller is attached at most once. m_sizeContent must be
    // set by then, as HandleInitDialog does before it calls this.
    if (GetSafeHwnd() == nullptr || m_impl.ContentScroller().IsAttached()) return;
    m_impl.EnableContentScroll(m_sizeContent);
    m_rectHeader = ComputeHeaderRect();
}

// ---------------------------------------------------------------- notifications and commands

BOOL CKTPropertyPage::OnSetActive()
{
    // The sheet is told and the controls are laid out before the platform page runs its own
    // activation, whose answer is returned.
    if (CKTPropertySheet* sheet = GetParentSheet()) sheet->OnActivatePage(this);
    AdjustControlsLayout();
    return CPropertyPage::OnSetActive();
}

BOOL CKTPropertyPage::HandleKillActive()
{
    // A sheet whose pages are put away leaves them without checking them.
    if (CKTPropertySheet* sheet = GetParentSheet(); sheet != nullptr && !sheet->ArePagesActive()) return TRUE;
    m_impl.BroadcastToChildren(0, 0);
    return CPropertyPage::OnKillActive();
}

BOOL CKTPropertyPage::OnApply()
{
    const BOOL applied = CPropertyPage::OnApply();
    // The refresh is posted whether or not the page accepted, and it runs only after this call has
    // returned to the sheet.
    if (CKTPropertySheet* sheet = GetParentSheet();
        sheet != nullptr && (sheet->IsThemedLook() || sheet->GetBackButton().GetSafeHwnd() != nullptr))
        sheet->PostMessage(UM_SHEET_REFRESH_BUTTONS);
    return applied;
}

BOOL CKTPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    CKTPropertySheet* sheet = GetParentSheet();
    // The sender is compared with the sheet so that the same code from another window is not
    // swallowed. A result of 0 lets the page be left.
    if (header != nullptr && header->code == PSN_KILLACTIVE && sheet != nullptr && header->hwndFrom == sheet->GetSafeHwnd() &&
        !sheet->IsResizeReady()) {
        // The sheet is still setting itself up: nothing is validated yet.
        *result = 0;
        return TRUE;
    }
    if (header != nullptr && header->code == TTN_NEEDTEXTA && m_impl.HandleInfoTipNeedText(const_cast<NMHDR*>(header))) {
        *result = TRUE;
        return TRUE;
    }
    const BOOL handled = CPropertyPage::OnNotify(wParam, lParam, result);
    // The platform page answers the wizard button first; fitting is posted so that it runs after
    // the notification is over.
    if (header != nullptr && (header->code == PSN_WIZNEXT || header->code == PSN_WIZBACK) && sheet != nullptr &&
        sheet->IsWizard() && sheet->Impl().GetLayout() != nullptr)
        sheet->PostMessage(UM_SHEET_FIT_WIZARD_PAGE, WPARAM(sheet->GetActiveIndex() + 1));
    return handled;
}

BOOL CKTPropertyPage::HandleCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_impl.HandleCommand(wParam, lParam)) return TRUE;
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CKTPropertyPage::FilterMessage(MSG* msg)
{
    if (m_impl.FilterMessage(msg)) return TRUE;
    return CPropertyPage::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- header and painting

CRect CKTPropertyPage::ComputeHeaderRect() const
{
    CKTPropertySheet* sheet = GetParentSheet();
    // An empty rectangle means that the page draws no header itself.
    if (sheet == nullptr || sheet->GetPageHeaderHeight() <= 0 || (m_bHeaderBand && sheet->IsHeaderInBand()))
        return CRect(0, 0, 0, 0);
    CRect header;
    GetClientRect(header);
    header.bottom = header.top + sheet->GetPageHeaderHeight();
    // The header scrolls with the controls below it.
    header.OffsetRect(0, -m_impl.m_scroller.GetOffset().y);
    const int look = sheet->GetLook();
    if (look == CKTPropertySheet::LookOutlookPane || look == CKTPropertySheet::LookTree ||
        look == CKTPropertySheet::LookList) {
        // In the looks with a navigation column the header runs on to the inner edge of the
        // sheet's frame, not just to the page's own right side. The sheet's corner is therefore
        // converted to page coordinates and the frame width taken off.
        CRect window;
        sheet->GetWindowRect(window);
        CPoint right(window.right, window.top);
        ScreenToClient(&right);
        const int dpi = globalUtils.GetWindowDpi(sheet->GetSafeHwnd());
        // A sheet with a layout is measured with the sizing frame, one without with the fixed
        // dialog frame.
        const int frameMetric = sheet->Impl().GetLayout() != nullptr ? SM_CXFRAME : SM_CXDLGFRAME;
        int edge = right.x - globalData.GetSystemMetricsForDpi(frameMetric, dpi);
        // For example, a right edge at 500 with a frame of 4 gives 496; without composition,
        // padding of 4 and a border of 1 bring it to 491.
        if (!CKTVisualManager::Current()->IsDwmCompositionUsed())
            edge -= globalData.GetSystemMetricsForDpi(SM_CXPADDEDBORDER, dpi) + globalData.GetSystemMetricsForDpi(SM_CXBORDER, dpi);
        header.right = edge;
    }
    return header;
}

void CKTPropertyPage::EraseTail(CDC* dc, const CRect& client)
{
    // The order is the stacking order: the image lies lowest, then the header, group boxes and
    // info tip marks on top.
    m_impl.DrawBackgroundImage(dc, client);
    if (m_rectHeader.Height() > 1) {
        if (CKTPropertySheet* sheet = GetParentSheet()) sheet->DrawPageHeader(dc, sheet->GetPageIndex(this), m_rectHeader);
    }
    m_impl.DrawGroupBoxesOnBackground(dc);
    m_impl.DrawControlInfoTips(dc);
}

BOOL CKTPropertyPage::OnEraseBackground(CDC* dc)
{
    CRect client;
    GetClientRect(client);
    if (IsThemed() && m_impl.m_bBackstageMode) {
        // The backstage look has several layers, so they are composed in memory and copied at once
        // to avoid flicker.
        CDC memory;
        memory.CreateCompatibleDC(dc);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(dc, client.Width(), client.Height());
        CBitmap* previous = memory.SelectObject(&bitmap);
        CKTVisualManager::Current()->FillBackstagePageBackground(&memory, this, client);
        if (m_pBackstageImage != nullptr && !m_rectBackstageReserved.IsRectEmpty() && !PageHighContrast())
            m_pBackstageImage->DrawInRect(memory.GetSafeHdc(), m_rectBackstageReserved, 0, 0, 0, CRect(), 255);
        EraseTail(&memory, client);
        dc->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
        // The bitmap leaves the DC before both are destroyed at the end of the block.
        memory.SelectObject(previous);
        return TRUE;
    }
    if (IsThemed()) {
        // If the visual manager declines to fill, the platform page does it. The base WindowProc
        // is called directly, since the page's own would lead back here.
        if (!CKTVisualManager::Current()->FillDialogBackground(dc, this, client))
            CPropertyPage::WindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), 0);
    } else if (m_bHeaderBand && !PageHighContrast()) {
        dc->FillSolidRect(client, RGB(255, 255, 255));
    } else {
        CPropertyPage::WindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), 0);
    }
    EraseTail(dc, client);
    return TRUE;
}

// ---------------------------------------------------------------- messages

LRESULT CKTPropertyPage::OnCreate(WPARAM wParam, LPARAM lParam)
{
    // -1 tells Windows to abandon the creation, so nothing further is set up.
    if (CPropertyPage::WindowProc(WM_CREATE, wParam, lParam) == -1) return -1;
    auto* sheet = dynamic_cast<CKTPropertySheet*>(GetParent());
    if (sheet != nullptr && sheet->Impl().GetLayout() != nullptr) {
        // The page takes over the sheet's layout class and resource setting, so both resize by the
        // same kind of layout.
        m_impl.EnableLayout(TRUE, sheet->Impl().GetLayout()->GetRuntimeClass(), FALSE, sheet->Impl().m_bLayoutFromResource);
        if (GetClipChildrenOption()) ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    }
    return m_impl.HandleCreate();
}

LRESULT CKTPropertyPage::OnSize(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CPropertyPage::WindowProc(WM_SIZE, wParam, lParam);
    CKTPropertySheet* sheet = GetParentSheet();
    // While the sheet is still setting itself up the controls stay put; a page without a sheet
    // lays them out every time.
    if (sheet == nullptr || sheet->IsResizeReady()) AdjustControlsLayout();
    m_impl.ContentScroller().Update();
    // The header depends on the scroll offset, so it is computed after the scroller's update.
    const CRect header = ComputeHeaderRect();
    m_impl.UpdateInfoTipRects(FALSE);
    // The comparison needs the old rectangle, so m_rectHeader is assigned afterwards. The posted
    // message is handled later and then invalidates the new one.
    if (!header.IsRectEmpty() && header != m_rectHeader) PostMessage(UM_PAGE_REPAINT_HEADER);
    m_rectHeader = header;
    return result;
}

bool CKTPropertyPage::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Scroll handling comes before everything else. When it takes a message the content may have
    // moved, so the header and info tip rectangles are computed again.
    if (m_impl.HandleContentScrollMessage(message, wParam, lParam, result)) {
        m_rectHeader = ComputeHeaderRect();
        m_impl.UpdateInfoTipRects(FALSE);
        return true;
    }
    switch (message) {
    case WM_CREATE: result = OnCreate(wParam, lParam); return true;
    case WM_DESTROY:
        // m_impl cleans up first, while the window and its children still exist.
        m_impl.HandleDestroy();
        result = CPropertyPage::WindowProc(message, wParam, lParam);
        return true;
    case WM_SIZE: result = OnSize(wParam, lParam); return true;
    case UM_PAGE_REPAINT_HEADER:
        InvalidateRect(m_rectHeader);
        UpdateWindow();
        result = 0;
        return true;
    case WM_ERASEBKGND: result = OnEraseBackground(CDC::FromHandle(reinterpret_cast<HDC>(wParam))); return true;
    case WM_NCPAINT:
        // A themed page draws no frame of its own; scroll bars it has are drawn.
        if (!IsThemed() || m_impl.m_scroller.HasBar(SB_VERT) || m_impl.m_scroller.HasBar(SB_HORZ))
            result = CPropertyPage::WindowProc(message, wParam, lParam);
        return true;
    case WM_ACTIVATE:
    case WM_NCACTIVATE:
        if (message == WM_ACTIVATE) m_impl.HandleActivate(LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
        result = CPropertyPage::WindowProc(message, wParam, lParam);
        return true;
    case WM_LBUTTONDOWN: {
        CKTPropertySheet* sheet = GetParentSheet();
        // The casts keep the sign: a low word of 0xFFF6 means -10, not 65526.
        const CPoint point(short(LOWORD(lParam)), short(HIWORD(lParam)));
        CString text, description;
        BOOL clickable = FALSE;
        // A press on an info tip is left out of dragging, so that its release can still count as a
        // click on the tip.
        if (sheet != nullptr && sheet->Impl().m_bDragByClientArea &&
            m_impl.HitTestInfoTip(point, text, description, clickable) == nullptr) {
            CPoint screen = point;
            ClientToScreen(&screen);
            // The sheet is told that its caption was pressed, which starts the system's own window
            // move. That message carries screen coordinates.
            sheet->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
            result = 0;
            return true;
        }
        return false;
    }
    case WM_LBUTTONUP:
        if (m_impl.HandleInfoTipClick(CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))))) {
            result = 0;
            return true;
        }
        // False hands the release on to the platform page through WindowProc.
        return false;
    case WM_SETCURSOR:
        result = m_impl.HandleInfoTipSetCursor() ? TRUE : CPropertyPage::WindowProc(message, wParam, lParam);
        return true;
    case WM_DPICHANGED_AFTERPARENT:
        // The platform page adapts to the new DPI first, then m_impl follows with the value read
        // from the window.
        result = CPropertyPage::WindowProc(message, wParam, lParam);
        m_impl.HandleDpiChange(globalUtils.GetWindowDpi(GetSafeHwnd()));
        return true;
    default: break;
    }
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        // The platform page sets the DC's colours first; its brush stands unless m_impl supplies
        // another.
        result = CPropertyPage::WindowProc(message, wParam, lParam);
        if (IsThemed() || m_bHeaderBand) {
            // The subtraction turns the message into the CTLCOLOR_ index: WM_CTLCOLORSTATIC,
            // 0x0138, less 0x0132 gives 6, CTLCOLOR_STATIC.
            if (HBRUSH brush = m_impl.HandleCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                                     CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),
                                                     message - WM_CTLCOLORMSGBOX))
                result = reinterpret_cast<LRESULT>(brush);
        }
        return true;
    }
    if (message == VIVI_CHANGEVISUALMANAGER) {
        if (IsThemed()) m_impl.ApplyNonClientLook();
        result = 0;
        return true;
    }
    if (message == VIVI_UPDATETOOLTIPS) {
        // Only the lowest bit of wParam matters, so 1 and 3 both create the info tips again while
        // 2 leaves them alone.
        if ((wParam & 1) != 0) m_impl.CreateInfoTips();
        result = 0;
        return true;
    }
    if (message == VIVI_ONERASECHILDCONTROLBACKGROUND) {
        // A themed page under a header band answers 0 without erasing, except in high contrast,
        // where m_impl erases as usual.
        if (IsThemed() && m_bHeaderBand && !PageHighContrast()) {
            result = 0;
        } else {
            result = m_impl.EraseChildBackground(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                                 CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
        }
        return true;
    }
    return false;
}

LRESULT CKTPropertyPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // A handled message ends here with its result, so handlers that also need the platform page's
    // work call it themselves.
    if (HandleMessage(message, wParam, lParam, result)) return result;
    return CPropertyPage::WindowProc(message, wParam, lParam);
}
