/*
 * Dims the application's frame with a layered popup while a light-box dialog is up. CreateLayer
 * finds the frame, makes the window, disables the frame's children, registers the dialog as close
 * handler, hides floating windows, and only then places and shows the layer. The windows it
 * touched are recorded in m_disabled and m_hidden, which OnLayerDestroy walks to undo the work.
 * Painting and clicks read their settings from the dialog through m_pDialog, so each of them copes
 * with a null pointer once the dialog has gone.
 */
#include "toolkit/dialogs/KTLightBoxShadow.h"

#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/WindowDc.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/user/Layered.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTLightBoxDialog.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/KTTopLevelFrame.h"
#include "toolkit/graphics/KTShadowRenderer.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"

namespace {

// The depth before scaling for the window's DPI; DrawShadow scales it and shrinks it during the
// show animation.
constexpr int kShadowDepth = 8;
constexpr int kLightLayerIntensity = 20;
constexpr int kDarkLayerIntensity = 50;
constexpr double kShadowDarkening = 0.3;  // the layer colour darkened by 30 %
constexpr int kDepthShown = 2;            // shallower shadows are not drawn
constexpr int kSquareCornerType = 1;

// Clamping comes before the cast because the cast alone would wrap: 256 would turn into 0, a fully
// transparent layer.
BYTE LayerAlpha(int opacity)
{
    return static_cast<BYTE>(std::clamp(opacity, 1, 255));
}

// Null means a frame without the toolkit's implementation object; callers take that as nothing to
// register with, not as an error.
CKTFrameImpl* ToolkitFrameImpl(CFrameWnd* frame)
{
    if (auto* toolkit = dynamic_cast<CKTFrameWnd*>(frame)) return &toolkit->Impl();
    if (auto* mdi = dynamic_cast<CKTMDIFrameWnd*>(frame)) return &mdi->Impl();
    return nullptr;
}

}  // namespace

CKTLightBoxShadow::CKTLightBoxShadow(BOOL coversWholeWindow) : m_bCoversWholeWindow(coversWholeWindow) {}

CKTLightBoxShadow::~CKTLightBoxShadow() = default;

CFrameWnd* CKTLightBoxShadow::FindFrame()
{
    // A recorded top-level frame wins over the application's main window.
    if (CFrameWnd* recorded = KTGetTopLevelFrameRecord()) return recorded;
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr || main->GetSafeHwnd() == nullptr) return nullptr;
    if (auto* frame = dynamic_cast<CFrameWnd*>(main)) return frame;
    return main->GetTopLevelFrame();
}

BOOL CKTLightBoxShadow::CreateLayer(CKTLightBoxDialog* dialog)
{
    m_pFrame = FindFrame();
    if (m_pFrame == nullptr || dialog == nullptr) return FALSE;
    m_hFrame = m_pFrame->GetSafeHwnd();
    m_pDialog = dialog;
    const CString windowClass = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW));
    // The window starts empty and without WS_VISIBLE, so nothing appears until Reposition has
    // given it a place. The frame is its owner, which keeps the layer above the frame.
    if (!CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW, windowClass, "", WS_POPUP, CRect(0, 0, 0, 0), m_pFrame, 0))
        return FALSE;
    ::SetLayeredWindowAttributes(GetSafeHwnd(), 0, LayerAlpha(dialog->GetLightBoxParams().nLayerOpacity), LWA_ALPHA);
    DisableChildren();
    if (!RegisterWithFrame(dialog)) {
        // With the pointer cleared first, OnLayerDestroy leaves the dialog and the frame's close
        // handler alone and only enables the children again.
        m_pDialog = nullptr;
        DestroyWindow();  // gives the children back; the caller deletes the object
        return FALSE;
    }
    HideFloatingWindows();
    Reposition();
    ShowWindow(SW_SHOWNOACTIVATE);
    // Set last: on the failure paths above PostNcDestroy must not delete the object, since the
    // caller still does. From here on, destroying the window frees it.
    m_bDeleteWhenDestroyed = TRUE;
    return TRUE;
}

BOOL CKTLightBoxShadow::RegisterWithFrame(CKTLightBoxDialog* dialog)
{
    // A frame without a toolkit implementation counts as success; only a refusal by
    // SetCloseHandler makes this FALSE.
    CKTFrameImpl* impl = ToolkitFrameImpl(m_pFrame);
    return impl == nullptr || impl->SetCloseHandler(dialog);
}

void CKTLightBoxShadow::UnregisterFromFrame()
{
    // The handle is tested before m_pFrame is used, because the frame may already have been
    // destroyed.
    if (!::IsWindow(m_hFrame) || m_pDialog == nullptr) return;
    CKTFrameImpl* impl = ToolkitFrameImpl(m_pFrame);
    // The handler is cleared only while it is still this dialog, so another dialog's registration
    // survives.
    if (impl != nullptr && impl->GetCloseHandler() == m_pDialog) impl->SetCloseHandler(nullptr);
}

BOOL CKTLightBoxShadow::IsCaptionRibbon(HWND window) const
{
    // FromHandlePermanent finds only windows that have a lasting C++ object, so a plain child
    // window gives null here. Status bars can pass the ribbon cast too and are ruled out
    // separately.
    auto* ribbon = dynamic_cast<CKTRibbonBar*>(CWnd::FromHandlePermanent(window));
    return ribbon != nullptr && dynamic_cast<CKTRibbonStatusBar*>(ribbon) == nullptr &&
           ribbon->IsReplaceFrameCaption();
}

void CKTLightBoxShadow::DisableChildren()
{
    DisableChildrenOf(m_hFrame);
}

void CKTLightBoxShadow::DisableChildrenOf(HWND parent)
{
    for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // Children that are already disabled are not recorded, so the layer never enables
        // something the application had disabled itself. It also makes repeated calls harmless: a
        // child disabled earlier is not listed twice.
        if (child == GetSafeHwnd() || !::IsWindowVisible(child) || !::IsWindowEnabled(child)) continue;
        if (IsCaptionRibbon(child)) {
            // The ribbon's caption stays usable: only the ribbon's own children go grey.
            m_hRibbon = child;
            DisableChildrenOf(child);
            continue;
        }
        ::EnableWindow(child, FALSE);
        m_disabled.push_back(child);
    }
}

void CKTLightBoxShadow::HideFloatingWindows()
{
    auto* toolkit = dynamic_cast<CKTFrameWnd*>(m_pFrame);
    CKTDockManager* manager = toolkit != nullptr ? toolkit->Impl().DockManager() : nullptr;
    if (manager == nullptr) return;
    for (CKTMiniFrameWnd* floating : manager->MiniFrames()) {
        const HWND window = floating->GetSafeHwnd();
        // Only visible windows are recorded; one that was hidden beforehand must not pop up when
        // the layer goes.
        if (window == nullptr || !::IsWindowVisible(window)) continue;
        ::ShowWindow(window, SW_HIDE);
        m_hidden.push_back(window);
    }
}

void CKTLightBoxShadow::Reposition()
{
    if (GetSafeHwnd() == nullptr || !::IsWindow(m_hFrame) || ::IsIconic(m_hFrame)) return;
    CRect rect;
    if (m_bCoversWholeWindow) {
        ::GetWindowRect(m_hFrame, &rect);
    } else {
        ::GetClientRect(m_hFrame, &rect);
        ::ClientToScreen(m_hFrame, &rect.TopLeft());
        ::ClientToScreen(m_hFrame, &rect.BottomRight());
        auto* ribbon = dynamic_cast<CKTRibbonBar*>(CWnd::FromHandlePermanent(m_hRibbon));
        if (ribbon != nullptr && ::IsWindow(m_hRibbon) && !ribbon->IsMinimized()) {
            CRect bar;
            ::GetWindowRect(m_hRibbon, &bar);
            // The layer starts below the ribbon: with a client area from 100 to 700 and a ribbon
            // 150 high, the top becomes 250. A ribbon taller than the client area gives a height
            // of zero, not a negative one.
            rect.top = std::min(rect.bottom, rect.top + bar.Height());
        }
    }
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    // A maximised frame has square corners; otherwise the layer follows the frame's own preference
    // so that the outlines match.
    const int corners = ::IsZoomed(m_hFrame) ? kSquareCornerType
                                             : globalData.GetWindowCornerPreference(m_hFrame);
    globalData.ApplyWindowCornerPreference(GetSafeHwnd(), corners);
    // Children the ribbon made meanwhile go grey as well.
    if (::IsWindow(m_hRibbon)) DisableChildrenOf(m_hRibbon);
}

void CKTLightBoxShadow::SetOpacity(int opacity)
{
    if (GetSafeHwnd() != nullptr) ::SetLayeredWindowAttributes(GetSafeHwnd(), 0, LayerAlpha(opacity), LWA_ALPHA);
}

// Colour and shadow are composed in a memory bitmap and copied in one step, which avoids flicker.
void CKTLightBoxShadow::Paint(CDC& dc)
{
    CRect client;
    GetClientRect(client);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    // At least one pixel each way, since a zero size would not give a bitmap in the device's
    // colour format.
    bitmap.CreateCompatibleBitmap(&dc, std::max(1, client.Width()), std::max(1, client.Height()));
    CBitmap* previous = memory.SelectObject(&bitmap);
    const COLORREF layer = m_pDialog != nullptr ? m_pDialog->GetLightBoxParams().clrLayer : DAVI_LIGHTBOXPARAMS().clrLayer;
    memory.FillSolidRect(client, layer);
    DrawShadow(memory);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    // The bitmap must be out of the device context before its destructor runs, because GDI does
    // not delete a selected bitmap.
    memory.SelectObject(previous);
}

void CKTLightBoxShadow::DrawShadow(CDC& dc)
{
    if (m_pDialog == nullptr || !m_pDialog->GetLightBoxParams().bDropShadow || m_rectDialog.IsRectEmpty()) return;
    double depth = globalUtils.ScaleIntForWindow(kShadowDepth, GetSafeHwnd());
    // The shadow grows with the animation: at a depth of 8, a value of 0.5 gives 4, while 0.25
    // gives 2, which is not drawn.
    if (m_pDialog->IsShowAnimationRunning()) depth *= m_pDialog->GetAnimationValue();
    const int shadowDepth = static_cast<int>(depth);
    if (shadowDepth <= kDepthShown) return;
    const COLORREF layer = m_pDialog->GetLightBoxParams().clrLayer;
    const int intensity = CKTDrawManager::IsLightColor(layer) ? kLightLayerIntensity : kDarkLayerIntensity;
    CKTShadowRenderer renderer;
    if (!renderer.BuildShadow(shadowDepth, CKTDrawManager::DarkenColor(layer, kShadowDarkening, FALSE), 0,
                              intensity, FALSE, 1.0, 0.25))
        return;
    CRect shadow = m_rectDialog;
    DWORD sides = CKTControlRenderer::kAllSides;
    // A dialog docked to an edge casts its shadow only on the opposite side: docked left and 300
    // wide, with depth 8, the shadow rectangle ends at 308.
    switch (m_pDialog->GetLightBoxParams().nPosition) {
    case 1: sides = CKTControlRenderer::kRight; shadow.right += shadowDepth; break;
    case 2: sides = CKTControlRenderer::kLeft; shadow.left -= shadowDepth; break;
    case 3: sides = CKTControlRenderer::kBottom; shadow.bottom += shadowDepth; break;
    case 4: sides = CKTControlRenderer::kTop; shadow.top -= shadowDepth; break;
    default:
        // A centred dialog's shadow reaches twice as far right and down as left and up: 8 against
        // 4 at depth 8.
        shadow.InflateRect(shadowDepth / 2, shadowDepth / 2, shadowDepth, shadowDepth);
        break;
    }
    renderer.SetSideFlags(sides);
    // The dialog covers its own rectangle: only the shadow around it is drawn.
    const int saved = dc.SaveDC();
    dc.ExcludeClipRect(m_rectDialog);
    renderer.DrawFrame(&dc, shadow, 0, 255);
    dc.RestoreDC(saved);
}

void CKTLightBoxShadow::OnLayerClick()
{
    if (m_pDialog == nullptr || m_pDialog->GetSafeHwnd() == nullptr) {
        // Destroying the window also deletes this object once the layer stands, so no member may
        // be touched afterwards.
        DestroyWindow();
        return;
    }
    if (m_pDialog->IsShowAnimationRunning() || !m_pDialog->GetLightBoxParams().bCloseOnLayerClick) {
        const HWND focus = ::GetFocus();
        // Focus moves only when it lies outside the dialog, so a control inside that already has
        // it keeps it.
        if (focus != m_pDialog->GetSafeHwnd() && !::IsChild(m_pDialog->GetSafeHwnd(), focus)) m_pDialog->SetFocus();
        return;
    }
    // This is a synchronous call that may end the dialog and this layer with it; WindowProc
    // therefore returns straight after OnLayerClick.
    m_pDialog->SendMessage(WM_COMMAND, IDCANCEL);
}

void CKTLightBoxShadow::OnLayerDestroy()
{
    CKTLightBoxDialog* dialog = m_pDialog;
    if (dialog != nullptr && dialog->GetLayer() == this) dialog->ForgetLayer();
    // The close handler and the floating windows are given back only when the dialog is closing
    // with a result. m_pDialog must still be set here, as UnregisterFromFrame compares against it.
    if (dialog != nullptr && dialog->GetClosingResult() != 0) {
        UnregisterFromFrame();
        for (HWND window : m_hidden)
            if (::IsWindow(window)) ::ShowWindow(window, SW_SHOWNOACTIVATE);
        m_hidden.clear();
    }
    // The children are enabled again whatever the dialog's result.
    for (HWND window : m_disabled)
        if (::IsWindow(window)) ::EnableWindow(window, TRUE);
    m_disabled.clear();
    m_pDialog = nullptr;
}

LRESULT CKTLightBoxShadow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        CPaintDC dc(this);
        Paint(dc);
        return 0;
    }
    // No erasing is needed because Paint fills the whole client area.
    case WM_ERASEBKGND: return TRUE;
    // The click still arrives as WM_LBUTTONDOWN, but activation stays where it was.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_LBUTTONDOWN: OnLayerClick(); return 0;
    case WM_DESTROY: OnLayerDestroy(); break;
    default: break;
    }
    return CKTWnd::WindowProc(message, wParam, lParam);
}

void CKTLightBoxShadow::PostNcDestroy()
{
    if (m_bDeleteWhenDestroyed) delete this;
}
