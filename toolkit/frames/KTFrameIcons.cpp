// The frame's icon strip: the images docking panes take their window icons
// from, loaded when the frame is created and again for a pane whose DPI is
// not the strip's; and the shell's icons of recent files.
#include <afx.h>

#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/shell/FileInfo.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/graphics/KTToolBarImages.h"

// Reuses one strip object and clears it before each load. A strip id of 0 counts as success, so
// UpdateWindowIcon still goes on and sends the pane its icon message.
BOOL CKTFrameImpl::LoadFrameIcons(CWnd* window)
{
    if (m_pFrameIcons == nullptr) m_pFrameIcons = std::make_unique<CKTToolBarImages>();
    CKTToolBarImages& strip = *m_pFrameIcons;
    strip.Clear();
    if (m_nIconStripId == 0) return TRUE;
    strip.SetImageSize(m_sizeIcon);
    // Compared before the new colour is set, because the result is needed again after the load,
    // when the two colours would already be equal.
    const BOOL newColor = strip.GetTransparentColor() != m_clrIconTransparent;
    if (newColor) strip.SetTransparentColor(m_clrIconTransparent);
    if (!strip.LoadById(m_nIconStripId)) return FALSE;
    if (newColor) {
        strip.BuildDerivedBitmap(CKTToolBarImages::kLightStrip);
        strip.BuildDerivedBitmap(CKTToolBarImages::kShadowStrip);
    }
    if (m_bScaleIcons) {
        const HWND handle = window != nullptr ? window->GetSafeHwnd() : nullptr;
        const double scale = globalData.GetDpiScale(handle);
        if (scale != 1.0) {
            if (strip.GetBitsPerPixel() < 24) strip.ConvertTo32Bit();
            strip.ScaleBy(scale);
        }
        // Recorded even when the scale is 1.0, or UpdateWindowIcon would load the strip again for
        // each pane. With scaling off it stays unset, and UpdateWindowIcon does not look at it
        // then.
        m_nIconsDpi = KTGetGlobalUtils().GetWindowDpi(handle);
    }
    return TRUE;
}

void CKTFrameImpl::UpdateWindowIcon(int dpi, CWnd* pane)
{
    if (pane == nullptr || !::IsWindow(pane->GetSafeHwnd())) return;
    // A pane without an icon index keeps the icon it was given elsewhere.
    if (!pane->IsKindOf(RUNTIME_CLASS(CKTDockingControlBar))) return;
    auto* docking = static_cast<CKTDockingControlBar*>(pane);
    if (docking->GetIconIndex() < 0) return;
    // A strip loaded for 96 DPI is loaded again for a pane at 144. With scaling off, one strip
    // serves every DPI.
    const BOOL stripFits = m_pFrameIcons != nullptr && (m_nIconsDpi == dpi || !m_bScaleIcons);
    if (!stripFits && !LoadFrameIcons(pane)) return;
    const int index = docking->GetIconIndex();
    // An index at or past the count gives a null icon, and WM_SETICON with null takes the pane's
    // small icon away.
    HICON icon = index < m_pFrameIcons->GetCount() ? m_pFrameIcons->ExtractIcon(index) : nullptr;
    if (icon != nullptr) m_paneIcons.push_back(icon);
    // WM_SETICON returns the icon it replaces and does not destroy it, so an icon made here would
    // leak unless the frame destroys it.
    auto old = reinterpret_cast<HICON>(pane->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
    // An icon this frame made before goes; any other is its maker's.
    auto made = std::find(m_paneIcons.begin(), m_paneIcons.end(), old);
    if (old != nullptr && old != icon && made != m_paneIcons.end()) {
        m_paneIcons.erase(made);
        ::DestroyIcon(old);
    }
}

void CKTFrameImpl::DestroyPaneIcons()
{
    // The panes' windows may still refer to these handles, so this is for the end of the frame's
    // life; the destructor calls it.
    for (HICON icon : m_paneIcons) ::DestroyIcon(icon);
    m_paneIcons.clear();
}

HICON CKTFrameImpl::GetFileShellIcon(LPCSTR path)
{
    SHFILEINFOA info{};
    if (path == nullptr ||
        ::SHGetFileInfoA(path, 0, &info, sizeof info, SHGFI_ICON | SHGFI_SHELLICONSIZE) == 0)
        return nullptr;
    return info.hIcon;
}

HICON CKTFrameWnd::GetRecentFileIcon(LPCSTR path) { return CKTFrameImpl::GetFileShellIcon(path); }

void CKTFrameWnd::UpdateWindowIcon(CWnd* pane)
{
    if (pane == nullptr) return;
    m_Impl.UpdateWindowIcon(KTGetGlobalUtils().GetWindowDpi(pane->GetSafeHwnd()), pane);
}

LRESULT CKTFrameWnd::OnChangeBackstagePropHighlighting(WPARAM, LPARAM)
{
    m_Impl.CancelBackstageMode();
    return 0;
}

LRESULT CKTFrameWnd::OnControlBarDpiChanged(WPARAM wParam, LPARAM lParam)
{
    // The message carries the new DPI in wParam and the pane's object, not its window handle, in
    // lParam. The object must stay alive during the call.
    m_Impl.UpdateWindowIcon(static_cast<int>(wParam), reinterpret_cast<CWnd*>(lParam));
    return 0;
}
