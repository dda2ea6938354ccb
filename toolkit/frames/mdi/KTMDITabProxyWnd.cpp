/*
 * Renders an MDI child for the taskbar and passes the taskbar's window messages on to that child.
 * WindowProc is the entry point: a bitmap request first lets the child supply its own picture,
 * then falls back to CreatePreviewBitmap, which asks the preview window to draw itself and
 * otherwise calls DrawSource. A live preview also needs LivePreviewOffset to place the bitmap
 * within the frame. Activation, system commands and closing go through the related child, so
 * SetRelatedMDIChild has to come first; until then they are swallowed.
 */
#include "toolkit/frames/mdi/KTMDITabProxyWnd.h"

#include <algorithm>

#include "platform/afxframe/CFormView.h"
#include "platform/afxframe/CScrollView.h"
#include "platform/afxframe/CView.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/WindowEnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowClass.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

IMPLEMENT_DYNAMIC(CKTMDITabProxyWnd, CWnd)

KTRegisteredMessage VIVI_ON_PREPARE_TASKBAR_PREVIEW{"VIVI_ON_PREPARE_TASKBAR_PREVIEW"};
KTRegisteredMessage VIVI_ON_AFTER_TASKBAR_ACTIVATE{"VIVI_ON_AFTER_TASKBAR_ACTIVATE"};

namespace {

constexpr UINT kSendIconicThumbnail = 0x323;
constexpr UINT kSendIconicLivePreview = 0x326;
// The tool-window style keeps the proxy from getting a taskbar button of its own.
constexpr DWORD kProxyExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
constexpr DWORD kProxyStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// Keeps the divisors of the preview's scale factor above zero when the window is empty.
constexpr int kMinimalSide = 5;
constexpr LPARAM kPrintAll = PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN;

}  // namespace

CKTMDITabProxyWnd::~CKTMDITabProxyWnd()
{
    AfxDestroyWindowInDestructor(this);
}

BOOL CKTMDITabProxyWnd::CreateProxy(LPCSTR text)
{
    // Ten by ten pixels far off the desktop, with neither parent nor owner.
    return CreateEx(kProxyExStyle, RegisterToolkitWindowClass("DAVI_TASKBAR_TAB"), text, kProxyStyle,
                    CRect(-32000, -32000, -31990, -31990), nullptr, 0);
}

BOOL CKTMDITabProxyWnd::IsActiveChildOfShownFrame() const
{
    if (m_pRelatedMDIChild == nullptr) return FALSE;
    CMDIFrameWnd* frame = m_pRelatedMDIChild->GetMDIFrame();
    if (frame == nullptr || frame->IsIconic()) return FALSE;
    return frame->MDIGetActive() == m_pRelatedMDIChild;
}

// ---- the preview bitmap ------------------------------------------------------------------------

namespace {

// A scroll view draws its visible part, scrolled as it shows it, into a
// picture of its client area that then goes back over the source.
BOOL DrawScrollView(CScrollView& view, CDC& dc)
{
    CRect client;
    view.GetClientRect(client);
    // FALSE sends the caller on to WM_PRINT instead.
    if (client.IsRectEmpty()) return FALSE;
    HBITMAP picture = CKTDrawManager::CreateDibSection32(client.Size(), nullptr);
    if (picture == nullptr) return FALSE;
    CDC copy;
    copy.CreateCompatibleDC(&dc);
    HGDIOBJ old = ::SelectObject(copy.GetSafeHdc(), picture);
    // Starts from what the target already holds, so parts that OnDraw leaves unpainted keep their
    // background.
    copy.BitBlt(0, 0, client.Width(), client.Height(), &dc, 0, 0, SRCCOPY);
    // OnPrepareDC shifts the origin by the scroll position; restoring the state afterwards lets
    // the final copy read from (0, 0) again.
    const int saved = copy.SaveDC();
    copy.SetViewportOrg(0, 0);
    copy.SetWindowOrg(0, 0);
    copy.SetMapMode(MM_TEXT);
    view.OnPrepareDC(&copy, nullptr);
    view.OnDraw(&copy);
    copy.RestoreDC(saved);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &copy, 0, 0, SRCCOPY);
    ::SelectObject(copy.GetSafeHdc(), old);
    ::DeleteObject(picture);
    return TRUE;
}

}  // namespace

// A view draws itself; any other window prints itself with its children.
void CKTMDITabProxyWnd::DrawSource(CWnd& source, CDC& dc)
{
    auto* view = dynamic_cast<CView*>(&source);
    auto* scroll = dynamic_cast<CScrollView*>(view);
    // OnDraw paints the view's own surface but not its child windows, so a plain view that has
    // children goes to WM_PRINT below.
    if (view != nullptr && scroll == nullptr && view->GetWindow(GW_CHILD) == nullptr) {
        view->OnPrepareDC(&dc, nullptr);
        view->OnDraw(&dc);
        return;
    }
    // A form view's content is its controls, not its OnDraw, so it is printed with its children.
    if (scroll != nullptr && dynamic_cast<CFormView*>(scroll) == nullptr && DrawScrollView(*scroll, dc)) return;
    source.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), kPrintAll);
}

HBITMAP CKTMDITabProxyWnd::CreatePreviewBitmap(int width, int height, BOOL thumbnail)
{
    CWnd* source = m_pRelatedMDIChild != nullptr ? m_pRelatedMDIChild->GetTaskbarPreviewWnd() : nullptr;
    if (source == nullptr || source->GetSafeHwnd() == nullptr) return nullptr;
    CRect rect;
    source->GetWindowRect(rect);
    rect.OffsetRect(-rect.TopLeft());
    rect.right = std::max(static_cast<int>(rect.right), kMinimalSide);
    rect.bottom = std::max(static_cast<int>(rect.bottom), kMinimalSide);
    // The smaller ratio wins, so the whole window fits and keeps its proportions: 800 by 600 into
    // 200 by 200 gives min(0.25, 0.33) = 0.25, a bitmap of 200 by 150.
    const double factor = std::min(static_cast<double>(std::max(width, kMinimalSide)) / rect.Width(),
                                   static_cast<double>(std::max(height, kMinimalSide)) / rect.Height());
    const CSize target(static_cast<int>(rect.Width() * factor), static_cast<int>(rect.Height() * factor));

    CDC targetDC;
    CDC sourceDC;
    targetDC.CreateCompatibleDC(nullptr);
    sourceDC.CreateCompatibleDC(nullptr);
    HBITMAP targetBitmap = CKTDrawManager::CreateDibSection32(target, nullptr);
    void* bits = nullptr;
    HBITMAP sourceBitmap = CKTDrawManager::CreateDibSection32(rect.Size(), &bits);
    // Either bitmap may be the one that failed, so the other is released here before giving up.
    if (targetBitmap == nullptr || sourceBitmap == nullptr || bits == nullptr) {
        if (targetBitmap != nullptr) ::DeleteObject(targetBitmap);
        if (sourceBitmap != nullptr) ::DeleteObject(sourceBitmap);
        return nullptr;
    }
    HGDIOBJ oldTarget = ::SelectObject(targetDC.GetSafeHdc(), targetBitmap);
    HGDIOBJ oldSource = ::SelectObject(sourceDC.GetSafeHdc(), sourceBitmap);
    ::FillRect(sourceDC.GetSafeHdc(), &rect, static_cast<HBRUSH>(globalData.brBtnFace.GetSafeHandle()));

    KTTaskbarPreviewRequest request{thumbnail, rect, FALSE, target};
    // The window may draw straight into the source bitmap; a zero answer means it did not, and any
    // scaled flag it left is cleared before the default drawing at full size.
    if (source->SendMessage(VIVI_ON_PREPARE_TASKBAR_PREVIEW, reinterpret_cast<WPARAM>(sourceDC.GetSafeHdc()),
                            reinterpret_cast<LPARAM>(&request)) == 0) {
        request.scaled = FALSE;
        DrawSource(*source, sourceDC);
    }
    ::GdiFlush();
    auto* pixels = static_cast<BYTE*>(bits);
    // GDI drawing generally leaves the alpha byte at 0, which composition would show as
    // transparent. The flush above finishes batched drawing before the bits are touched directly;
    // 32-bit rows have no padding, so one running index covers the picture.
    for (int i = 0; i < rect.Width() * rect.Height(); ++i) pixels[i * 4 + 3] = 255;

    if (request.scaled) {
        targetDC.BitBlt(0, 0, target.cx, target.cy, &sourceDC, 0, 0, SRCCOPY);
    } else {
        // Averaging pixels pays off when both sides shrink; otherwise the default stretch mode
        // stays.
        if (target.cx < rect.Width() && target.cy < rect.Height()) targetDC.SetStretchBltMode(HALFTONE);
        targetDC.StretchBlt(0, 0, target.cx, target.cy, &sourceDC, 0, 0, rect.Width(), rect.Height(), SRCCOPY);
    }
    ::SelectObject(sourceDC.GetSafeHdc(), oldSource);
    ::SelectObject(targetDC.GetSafeHdc(), oldTarget);
    ::DeleteObject(sourceBitmap);
    return targetBitmap;
}

// ---- the composition's requests -----------------------------------------------------------------

LRESULT CKTMDITabProxyWnd::OnSendThumbnail(int width, int height)
{
    if (m_pRelatedMDIChild != nullptr) {
        HBITMAP bitmap = m_pRelatedMDIChild->CreateTaskbarThumbnail(width, height);
        if (bitmap == nullptr) bitmap = CreatePreviewBitmap(width, height, TRUE);
        if (bitmap != nullptr) {
            globalData.DwmSetIconicThumbnail(GetSafeHwnd(), bitmap, 0);
            ::DeleteObject(bitmap);
        }
    }
    // The default handler gets the request with its size packed as it arrived: height in the low
    // word, width in the high word.
    return CWnd::WindowProc(kSendIconicThumbnail, 0, MAKELPARAM(height, width));
}

// Starts from the preview window's corner in the frame's client coordinates and adds the frame
// parts above and left of it that the look requires. The caller must have checked that a child is
// set.
CPoint CKTMDITabProxyWnd::LivePreviewOffset(CWnd& preview) const
{
    CKTMDIFrameWnd* frame = m_pRelatedMDIChild->GetToolkitMDIFrame();
    CRect rect;
    preview.GetWindowRect(rect);
    if (frame == nullptr) return CPoint(0, 0);
    frame->ScreenToClient(rect);
    CPoint offset = rect.TopLeft();
    const HWND child = m_pRelatedMDIChild->GetSafeHwnd();
    if (frame->GetMenu() != nullptr) offset.y += globalUtils.GetSystemMetricsForWindow(child, SM_CYMENU);
    if (CKTVisualManager::Current()->IsDwmCompositionUsed()) return offset;
    const BOOL keepsCaption = frame->KeepsStandardCaption();
    // A maximised frame without the standard caption adds neither border nor caption height.
    if (keepsCaption || !frame->IsZoomed()) {
        // A look that draws the frame has borders of its own thickness; a
        // kept caption of a maximised or minimised frame has the system's.
        CKTVisualManager* look = CKTVisualManager::Current();
        const BOOL systemBorder =
            !look->IsOwnerDrawnFrame() || (keepsCaption && (frame->IsZoomed() || frame->IsIconic()));
        const CSize border = systemBorder ? globalUtils.GetFrameBorderSize(frame->GetSafeHwnd())
                                          : look->GetOwnerDrawnFrameBorderSize(frame);
        offset += CPoint(border.cx, border.cy);
        CKTRibbonBar* ribbon = frame->GetRibbonBar();
        // A hidden frame makes its ribbon report invisible too, so the ribbon still counts then; a
        // ribbon that replaces the caption leaves no system caption height to add.
        const BOOL ribbonCaption = ribbon != nullptr && (ribbon->IsWindowVisible() || !frame->IsWindowVisible()) &&
                                   ribbon->IsReplaceFrameCaption();
        if (!ribbonCaption) offset.y += globalUtils.GetSystemMetricsForWindow(child, SM_CYCAPTION);
    }
    return offset;
}

// Returns 0 once a bitmap was handed over and 1 when none could be made. The child's own picture
// brings its own offset; the computed one serves the fallback.
LRESULT CKTMDITabProxyWnd::OnSendLivePreview()
{
    if (m_pRelatedMDIChild == nullptr) return CWnd::WindowProc(kSendIconicLivePreview, 0, 0);
    CPoint offset(0, 0);
    HBITMAP bitmap = m_pRelatedMDIChild->CreateTaskbarLivePreview(IsActiveChildOfShownFrame(), offset);
    if (bitmap == nullptr) {
        CWnd* preview = m_pRelatedMDIChild->GetTaskbarPreviewWnd();
        if (preview == nullptr) return 1;
        offset = LivePreviewOffset(*preview);
        CRect rect;
        preview->GetWindowRect(rect);
        // Asking for the window's own size gives a factor of 1, so nothing is shrunk.
        bitmap = CreatePreviewBitmap(rect.Width(), rect.Height(), FALSE);
        if (bitmap == nullptr) return 1;
    }
    globalData.DwmSetIconicLivePreviewBitmap(GetSafeHwnd(), bitmap, &offset, 0);
    ::DeleteObject(bitmap);
    // An open popup menu is closed once the preview has been handed over.
    if (CKTPopupMenu* popup = CKTPopupMenu::GetActiveMenu(); popup != nullptr && ::IsWindow(popup->GetSafeHwnd()))
        popup->SendMessage(WM_CLOSE);
    return 0;
}

LRESULT CKTMDITabProxyWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // The width travels in the high word and the height in the low word.
    case kSendIconicThumbnail: return OnSendThumbnail(HIWORD(lParam), LOWORD(lParam));
    case kSendIconicLivePreview: return OnSendLivePreview();
    case WM_ACTIVATE:
        if (m_pRelatedMDIChild != nullptr)
            m_pRelatedMDIChild->OnTaskbarTabActivate(LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam) != 0);
        return 0;
    case WM_MOUSEACTIVATE:
        return m_pRelatedMDIChild != nullptr
                   ? m_pRelatedMDIChild->OnTaskbarTabMouseActivate(reinterpret_cast<HWND>(wParam), LOWORD(lParam),
                                                                   HIWORD(lParam))
                   : 0;
    case WM_SYSCOMMAND: {
        if (m_pRelatedMDIChild == nullptr) return 0;
        // The system uses the low four bits of a WM_SYSCOMMAND value internally, so they are
        // masked off before comparing.
        const UINT command = static_cast<UINT>(wParam) & 0xFFF0;
        // Default handling turns this into WM_CLOSE, which comes back to the case below and closes
        // the child rather than the frame.
        if (command == SC_CLOSE) break;
        // Minimising skips the activation; other commands, such as restore or maximise, bring the
        // child forward before the frame carries them out.
        if (command != SC_MINIMIZE) m_pRelatedMDIChild->ActivateFromTaskbar();
        if (CKTMDIFrameWnd* frame = m_pRelatedMDIChild->GetToolkitMDIFrame()) frame->SendMessage(WM_SYSCOMMAND, wParam, lParam);
        return 0;
    }
    case WM_CLOSE:
        // Not passing this on keeps the default handler from destroying the proxy; the child
        // decides what closing means.
        if (m_pRelatedMDIChild != nullptr) m_pRelatedMDIChild->OnTaskbarTabClose();
        return 0;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
